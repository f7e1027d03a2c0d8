#ifndef ORVEL_PLATFORM_RULO_ZPROTOCOL_MANAGER_H
#define ORVEL_PLATFORM_RULO_ZPROTOCOL_MANAGER_H

#include "platform/rulo/rulo_global.h"

#include <QString>

// Process-wide transfer settings: the default cache policy and the user agent sent to hosts.
class ZProtocolManager {
public:
    // The cache policy of a normal page load: CC_Verify unless set otherwise.
    static Rulo::CacheControl cacheControl();
    static void setCacheControl(Rulo::CacheControl policy);

    // The user agent for a host ("localhost" for local files); the same for every host unless
    // a host was given its own.
    static QString userAgentForHost(const QString& host);
    static QString defaultUserAgent();
    // An empty agent removes the host's own entry (or restores the built-in default).
    static void setUserAgentForHost(const QString& host, const QString& userAgent);
    static void setDefaultUserAgent(const QString& userAgent);
};

#endif
