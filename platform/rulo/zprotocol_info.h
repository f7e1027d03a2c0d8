#ifndef ORVEL_PLATFORM_RULO_ZPROTOCOL_INFO_H
#define ORVEL_PLATFORM_RULO_ZPROTOCOL_INFO_H

#include <QString>

// What the transfer framework knows about a URL scheme.
class ZProtocolInfo {
public:
    // ":internet" for network schemes (http, https, ftp, webdav, webdavs), ":local" for file;
    // empty for any other scheme.
    static QString protocolClass(const QString& protocol);
    static bool isKnownProtocol(const QString& protocol);
};

#endif
