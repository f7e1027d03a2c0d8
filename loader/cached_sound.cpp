/*
 * Loads a sound in one piece and tells its clients when the load ends; a client that joins later
 * is told at once, from within addClient.
 */
#include "loader/cached_sound.h"

#include "loader/cache.h"
#include "loader/loader.h"

#include <QBuffer>

namespace orvel {

CachedSound::CachedSound(DocLoader* docLoader, const DOM::DOMString& url, int cachePolicy)
    : CachedObject(url, Sound, cachePolicy, 0)
{
    setAccept(QStringLiteral("*/*"));
    // Not incremental, so dataReceived gets the bytes once, when they are complete.
    Cache::loader()->load(docLoader, this, false, 2);
    setLoading(true);
}

void CachedSound::dataReceived(QBuffer& buffer, bool atEnd)
{
    if (!atEnd)
        return;
    buffer.close();
    m_data = buffer.buffer();
    setSize(m_data.size());
    setLoading(false);
    forEachClient([this](CachedObjectClient* c) { c->notifyFinished(this); });
}

void CachedSound::loadFailed(int, const char*)
{
    // Clients hear of a failure through the same call as of a success; m_data is not filled.
    setLoading(false);
    forEachClient([this](CachedObjectClient* c) { c->notifyFinished(this); });
}

void CachedSound::addClient(CachedObjectClient* client)
{
    CachedObject::addClient(client);
    if (!isLoading())
        client->notifyFinished(this);
}

} // namespace orvel
