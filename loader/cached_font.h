#ifndef ORVEL_LOADER_CACHED_FONT_H
#define ORVEL_LOADER_CACHED_FONT_H

#include "loader/cached_object.h"

#include <QByteArray>

namespace orvel {

class DocLoader;

// A downloadable font. A transfer compression named by the MIME type is undone and a WOFF font
// becomes a plain sfnt font, so that clients get data they can install; they must test
// hasFailed() before using it.
class CachedFont : public CachedObject {
public:
    static constexpr Type staticType = Font;

    // The largest sfnt font a WOFF file may unpack to, in bytes and as a multiple of the WOFF
    // file's own length: the size comes from the file's header, and a small hostile file must
    // not make us allocate gigabytes.
    static constexpr quint32 maxSfntSize = 32 * 1024 * 1024;
    static constexpr quint32 maxSfntExpansion = 64;

    CachedFont(DocLoader* docLoader, const DOM::DOMString& url, int cachePolicy);

    void dataReceived(QBuffer& buffer, bool atEnd) override;
    void loadFailed(int code, const char* text) override;
    void addClient(CachedObjectClient* client) override;

    QByteArray font() const { return m_data; }

    // The sfnt font of a WOFF body; null (and ok false) when it is WOFF but broken or too large;
    // the body itself when it is not WOFF (ok false only when it is empty).
    static QByteArray sfntFromWebFont(const QByteArray& body, bool& ok);

private:
    // Unpacks a body sent with a compressed type into m_data; false when it unpacks beyond the cap.
    bool unpackCompressed(QBuffer& buffer);

    QByteArray m_data;
};

} // namespace orvel

#endif
