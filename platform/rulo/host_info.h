#ifndef ORVEL_PLATFORM_RULO_HOST_INFO_H
#define ORVEL_PLATFORM_RULO_HOST_INFO_H

#include <QHostInfo>
#include <QString>

namespace Rulo {

// Process-wide cache of host-name lookups, filled ahead of need.
class HostInfo {
public:
    // Starts a lookup of the name unless a fresh answer is cached or one is under way.
    static void prefetchHost(const QString& hostName);
    // The cached answer; an invalid QHostInfo (lookupId -1) when there is none or it expired.
    static QHostInfo lookupCachedHostInfoFor(const QString& hostName);
    static void cacheLookup(const QHostInfo& info);

    static void setCacheSize(int size);
    static void setTTL(int seconds);
    static int cacheSize();
    static int ttl();
    static void clearCache();
};

} // namespace Rulo

#endif
