/*
 * Keeps the state that cached resources share and moves an object in and out of the cache's
 * eviction lists as that state changes. Membership depends on clients, request, preload count and
 * status, so adding or removing a client and changing the request update the lists here. The
 * client callbacks do nothing unless overridden.
 */
#include "loader/cached_object.h"

#include "loader/cache.h"

namespace orvel {

CachedObjectClient::~CachedObjectClient() = default;

void CachedObjectClient::updatePixmap(const QRect&, CachedImage*) { }

void CachedObjectClient::setStyleSheet(
    const DOM::DOMString&, const DOM::DOMString&, const DOM::DOMString&, const DOM::DOMString&)
{
}

void CachedObjectClient::notifyFinished(CachedObject*) { }

void CachedObjectClient::error(int, const QString&) { }

CachedObject::CachedObject(const DOM::DOMString& url, Type type, int cachePolicy, int size)
    : m_url(url)
    , m_type(type)
    , m_cachePolicy(cachePolicy)
    , m_size(size)
    , m_preloadResult(Unreferenced)
    , m_reserved(0)
    , m_loading(0)
    , m_inFreeList(0)
    , m_failed(0)
    , m_blocked(0)
    , m_preloaded(0)
{
}

CachedObject::~CachedObject()
{
    // Out of the eviction list first, so that the cache's running total stays right.
    Cache::removeFromLRU(this);
}

void CachedObject::addClient(CachedObjectClient* client)
{
    // Only the first client decides the result; later ones find it already set.
    if (m_preloadResult == Unreferenced) {
        if (!m_loading)
            m_preloadResult = FirstUseWhenLoaded;
        else
            m_preloadResult = m_preloaded ? FirstUseOfPreload : FirstUseWhileLoading;
    }
    // Registering a client twice leaves one entry, so a single removeClient ends it.
    m_clients.insert(client, client);
    Cache::removeFromLRU(this);
    ++m_accessCount;
}

void CachedObject::removeClient(CachedObjectClient* client)
{
    // Flushing before the client goes keeps this object, which may just be losing its last
    // client, out of this flush's eviction.
    Cache::flush(false);
    m_clients.remove(client);
    if (isEligibleForLRU())
        Cache::insertInLRU(this);
}

void CachedObject::setCharset(const QString&) { }

void CachedObject::finish()
{
    m_status = Cached;
}

void CachedObject::setRequest(LoadRequest* request)
{
    if (request && !m_request)
        m_status = Pending;
    if (!m_clients.isEmpty()) {
        m_request = request;
        return;
    }
    // Eligibility depends on m_request, so the object leaves the lists under the old value and is
    // tested again under the new one.
    if (isEligibleForLRU())
        Cache::removeFromLRU(this);
    m_request = request;
    if (isEligibleForLRU())
        Cache::insertInLRU(this);
}

void CachedObject::setSize(int bytes)
{
    if (!Cache::isInLRU(this) || bytes == m_size || !m_clients.isEmpty()) {
        m_size = bytes;
        return;
    }
    // Taken out under the old size and put back under the new one, so the cache's total follows.
    Cache::removeFromLRU(this);
    m_size = bytes;
    Cache::insertInLRU(this);
}

bool CachedObject::isExpired() const
{
    // Without a valid date the object does not expire; the exact moment of the date already counts
    // as expired.
    return m_expireDate.isValid() && !(QDateTime::currentDateTime() < m_expireDate);
}

} // namespace orvel
