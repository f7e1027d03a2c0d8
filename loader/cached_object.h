#ifndef ORVEL_LOADER_CACHED_OBJECT_H
#define ORVEL_LOADER_CACHED_OBJECT_H

#include "core/dom_string.h"

#include <QDateTime>
#include <QHash>
#include <QRect>
#include <QString>
#include <QUrl>

class QBuffer;

namespace orvel {

class CachedImage;
class CachedObject;
class LoadRequest;

// Whoever waits for a cached resource. Every notification is a plain synchronous call; a client
// must call removeClient on each object it registered with before it goes away.
class CachedObjectClient {
public:
    virtual ~CachedObjectClient();

    virtual void updatePixmap(const QRect& rect, CachedImage* image);
    virtual void setStyleSheet(const DOM::DOMString& url, const DOM::DOMString& sheet, const DOM::DOMString& charset,
        const DOM::DOMString& mimetype);
    virtual void notifyFinished(CachedObject* object);
    virtual void error(int code, const QString& text);
};

// A resource shared process-wide through the memory cache. The cache owns every object; it is
// deleted only by a flush that finds it unreferenced, or by clearing the cache.
class CachedObject {
public:
    enum Type { Image = 0, CSSStyleSheet = 1, Script = 2, Sound = 3, Font = 4 };
    // Value 1 is not used.
    enum Status { Unrequested = 0, Pending = 2, Persistent = 3, Cached = 4 };
    enum PreloadResult { Unreferenced = 0, FirstUseWhileLoading = 1, FirstUseOfPreload = 2, FirstUseWhenLoaded = 3 };

    CachedObject(const DOM::DOMString& url, Type type, int cachePolicy, int size);
    virtual ~CachedObject();

    CachedObject(const CachedObject&) = delete;
    CachedObject& operator=(const CachedObject&) = delete;

    // The transfer delivered data (all of it when atEnd); the object closes the buffer.
    virtual void dataReceived(QBuffer& buffer, bool atEnd) = 0;
    // The transfer failed; text is UTF-8.
    virtual void loadFailed(int code, const char* text) = 0;
    virtual void addClient(CachedObjectClient* client);
    virtual void removeClient(CachedObjectClient* client);
    virtual void setCharset(const QString& charset);
    virtual void finish();

    void setRequest(LoadRequest* request);
    void setSize(int bytes);
    bool isExpired() const;

    // True when the eviction lists must hold the object: nobody uses it and it may go.
    bool canDelete() const { return m_clients.isEmpty() && !m_request && !m_preloadCount; }
    bool isEligibleForLRU() const { return canDelete() && !m_inFreeList && m_status != Persistent; }

    const QHash<CachedObjectClient*, CachedObjectClient*>& clients() const { return m_clients; }
    bool hasClient(CachedObjectClient* client) const { return m_clients.contains(client); }
    const DOM::DOMString& url() const { return m_url; }
    // Where the data came from after every redirection: what origin checks must judge, since a
    // request to the page's own host may end on another one.
    QUrl finalUrl() const { return m_finalUrl.isEmpty() ? QUrl(m_url.string()) : m_finalUrl; }
    void setFinalUrl(const QUrl& url) { m_finalUrl = url; }
    QString accept() const { return m_accept; }
    QString mimetype() const { return m_mimetype; }
    void setMimetype(const QString& type) { m_mimetype = type; }
    LoadRequest* request() const { return m_request; }
    Type type() const { return m_type; }
    Status status() const { return m_status; }
    void setStatus(Status status) { m_status = status; }
    int accessCount() const { return m_accessCount; }
    int cachePolicy() const { return m_cachePolicy; }
    QDateTime expireDate() const { return m_expireDate; }
    void setExpireDate(const QDateTime& date) { m_expireDate = date; }
    int size() const { return m_size; }
    int preloadCount() const { return m_preloadCount; }
    void increasePreloadCount() { ++m_preloadCount; }
    void decreasePreloadCount() { --m_preloadCount; }

    PreloadResult preloadResult() const { return PreloadResult(m_preloadResult); }
    bool isLoading() const { return m_loading; }
    void setLoading(bool on) { m_loading = on; }
    bool isInFreeList() const { return m_inFreeList; }
    void setInFreeList() { m_inFreeList = true; }
    bool hasFailed() const { return m_failed; }
    void setFailed(bool on) { m_failed = on; }
    bool isBlocked() const { return m_blocked; }
    void setBlocked(bool on) { m_blocked = on; }
    bool isPreloaded() const { return m_preloaded; }
    void setPreloaded(bool on) { m_preloaded = on; }

    // Eviction links, kept by the cache.
    CachedObject* lruNext() const { return m_lruNext; }
    CachedObject* lruPrev() const { return m_lruPrev; }

protected:
    void setAccept(const QString& accept) { m_accept = accept; }
    // Calls f on every client registered when the loop starts that is still registered when its
    // turn comes: a notification may remove (and destroy) other clients.
    template <typename F> void forEachClient(F f)
    {
        const QList<CachedObjectClient*> snapshot = m_clients.keys();
        for (CachedObjectClient* client : snapshot) {
            if (m_clients.contains(client))
                f(client);
        }
    }

private:
    friend class Cache;

    QHash<CachedObjectClient*, CachedObjectClient*> m_clients;
    DOM::DOMString m_url;
    QUrl m_finalUrl;
    QString m_accept;
    QString m_mimetype;
    LoadRequest* m_request = nullptr;
    Type m_type;
    Status m_status = Pending;
    int m_accessCount = 0;
    int m_cachePolicy;
    QDateTime m_expireDate;
    int m_size;
    int m_preloadCount = 0;
    unsigned m_preloadResult : 3;
    unsigned m_reserved : 1;
    unsigned m_loading : 1;
    unsigned m_inFreeList : 1;
    unsigned m_failed : 1;
    unsigned m_blocked : 1;
    unsigned m_preloaded : 1;
    CachedObject* m_lruNext = nullptr;
    CachedObject* m_lruPrev = nullptr;
};

} // namespace orvel

#endif
