/*
 * Declares a cached object that holds a sound's bytes for its clients to fetch once the transfer
 * has ended.
 */
#ifndef ORVEL_LOADER_CACHED_SOUND_H
#define ORVEL_LOADER_CACHED_SOUND_H

#include "loader/cached_object.h"

#include <QByteArray>

namespace orvel {

class DocLoader;

// A sound file, kept as received.
class CachedSound : public CachedObject {
public:
    static constexpr Type staticType = Sound;

    CachedSound(DocLoader* docLoader, const DOM::DOMString& url, int cachePolicy);

    void dataReceived(QBuffer& buffer, bool atEnd) override;
    void loadFailed(int code, const char* text) override;
    void addClient(CachedObjectClient* client) override;

    // Empty until the last data has arrived, so read it from notifyFinished on.
    QByteArray sound() const { return m_data; }

private:
    QByteArray m_data;
};

} // namespace orvel

#endif
