#ifndef ORVEL_PLATFORM_TUNBEL_MEDIA_SOURCE_H
#define ORVEL_PLATFORM_TUNBEL_MEDIA_SOURCE_H

#include <QUrl>

namespace Tunbel {

// What a media object plays: a URL, or nothing. An empty source unloads whatever was loaded.
class MediaSource {
public:
    MediaSource() = default;
    explicit MediaSource(const QUrl& url)
        : m_url(url)
    {
    }

    QUrl url() const { return m_url; }
    // An invalid or empty URL makes an empty source.
    bool isEmpty() const { return !m_url.isValid() || m_url.isEmpty(); }

    bool operator==(const MediaSource& other) const { return m_url == other.m_url; }
    bool operator!=(const MediaSource& other) const { return !(*this == other); }

private:
    QUrl m_url;
};

} // namespace Tunbel

#endif
