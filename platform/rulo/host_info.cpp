#include "platform/rulo/host_info.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QSet>

namespace Rulo {

namespace {

struct CacheEntry {
    QHostInfo info;
    qint64 storedMs = 0;
    qint64 lastUseMs = 0;
};

struct HostCache {
    QHash<QString, CacheEntry> entries;
    QSet<QString> pending;
    int maxSize = 100;
    int ttlSecs = 60;
};

HostCache& hostCache()
{
    static HostCache cache;
    return cache;
}

QString keyFor(const QString& hostName)
{
    return hostName.trimmed().toLower();
}

void evictIfFull(HostCache& cache)
{
    while (cache.entries.size() > cache.maxSize && !cache.entries.isEmpty()) {
        auto oldest = cache.entries.begin();
        for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it) {
            if (it->lastUseMs < oldest->lastUseMs)
                oldest = it;
        }
        cache.entries.erase(oldest);
    }
}

void storeEntry(const QString& key, const QHostInfo& info)
{
    HostCache& cache = hostCache();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    CacheEntry entry;
    entry.info = info;
    if (entry.info.lookupId() == -1)
        entry.info.setLookupId(0); // -1 means "nothing cached" to callers
    entry.storedMs = now;
    entry.lastUseMs = now;
    cache.entries.insert(key, entry);
    evictIfFull(cache);
}

} // namespace

void HostInfo::prefetchHost(const QString& hostName)
{
    const QString key = keyFor(hostName);
    if (key.isEmpty())
        return;
    HostCache& cache = hostCache();
    if (cache.pending.contains(key) || lookupCachedHostInfoFor(key).lookupId() != -1)
        return;
    cache.pending.insert(key);
    QHostInfo::lookupHost(key, QCoreApplication::instance(), [key](const QHostInfo& info) {
        hostCache().pending.remove(key);
        // Kept under the name asked for: the answer may carry another (canonical) name.
        if (info.error() == QHostInfo::NoError && !info.addresses().isEmpty())
            storeEntry(key, info);
    });
}

QHostInfo HostInfo::lookupCachedHostInfoFor(const QString& hostName)
{
    HostCache& cache = hostCache();
    auto it = cache.entries.find(keyFor(hostName));
    if (it == cache.entries.end())
        return QHostInfo(-1);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - it->storedMs > qint64(cache.ttlSecs) * 1000) {
        cache.entries.erase(it);
        return QHostInfo(-1);
    }
    it->lastUseMs = now;
    return it->info;
}

void HostInfo::cacheLookup(const QHostInfo& info)
{
    const QString key = keyFor(info.hostName());
    if (key.isEmpty() || info.addresses().isEmpty())
        return;
    storeEntry(key, info);
}

void HostInfo::setCacheSize(int size)
{
    HostCache& cache = hostCache();
    cache.maxSize = qMax(0, size);
    evictIfFull(cache);
}

void HostInfo::setTTL(int seconds)
{
    hostCache().ttlSecs = qMax(0, seconds);
}

int HostInfo::cacheSize()
{
    return hostCache().maxSize;
}

int HostInfo::ttl()
{
    return hostCache().ttlSecs;
}

void HostInfo::clearCache()
{
    hostCache().entries.clear();
}

} // namespace Rulo
