#ifndef ORVEL_PLATFORM_RULO_NETWORK_ACCESS_H
#define ORVEL_PLATFORM_RULO_NETWORK_ACCESS_H

#include <QDateTime>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkDiskCache;

namespace Rulo {

// The one network access manager of the process and its HTTP disk cache, kept in the user's
// cache folder. Both are made on first use on the GUI thread and go away with the application.
class NetworkAccess {
public:
    static QNetworkAccessManager* manager();
    // Null when the user has no writable cache folder.
    static QNetworkDiskCache* cache();

    // A transfer that moves no byte for this long is given up (ERR_SERVER_TIMEOUT), so that no
    // job, and no nested event loop waiting for one, hangs on a silent server.
    static int transferTimeout();
    static void setTransferTimeout(int milliseconds);

    static void updateCacheEntry(const QUrl& url, bool noCache, const QDateTime& expireDate);
    // Makes a cached entry stale, so that its next use asks the server first.
    static void markStale(const QUrl& url);
};

} // namespace Rulo

#endif
