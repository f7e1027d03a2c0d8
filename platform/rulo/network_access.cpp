/*
 * Builds one network access manager on first demand, attaches a disk cache when a cache folder is
 * known, and edits the metadata of responses already cached. Both pointers are file-level state
 * without locking, so use has to stay on one thread. They are set and cleared together, since the
 * manager owns the cache.
 */
#include "platform/rulo/network_access.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkCacheMetaData>
#include <QNetworkDiskCache>
#include <QStandardPaths>

namespace Rulo {

namespace {

QNetworkAccessManager* s_manager = nullptr;
QNetworkDiskCache* s_cache = nullptr;

const qint64 maximumCacheSize = 50 * 1024 * 1024;
int s_transferTimeoutMs = 120 * 1000;

void destroyNetworkAccess()
{
    delete s_manager; // owns the cache
    // Cleared so that a later manager() call builds a new pair instead of returning a dangling
    // pointer.
    s_manager = nullptr;
    s_cache = nullptr;
}

} // namespace

QNetworkAccessManager* NetworkAccess::manager()
{
    if (s_manager)
        return s_manager;
    s_manager = new QNetworkAccessManager;
    // Redirections are followed by the transport itself, which must vet every hop.
    s_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!base.isEmpty()) {
        s_cache = new QNetworkDiskCache(s_manager);
        s_cache->setCacheDirectory(QDir(base).filePath(QStringLiteral("http")));
        s_cache->setMaximumCacheSize(maximumCacheSize);
        s_manager->setCache(s_cache);
    }
    // Reached once per manager created, because the early return above skips it; Qt runs the
    // routine when the application object is destroyed.
    qAddPostRoutine(destroyNetworkAccess);
    return s_manager;
}

QNetworkDiskCache* NetworkAccess::cache()
{
    // Called for its side effect, as s_cache is assigned only there.
    manager();
    return s_cache;
}

int NetworkAccess::transferTimeout()
{
    return s_transferTimeoutMs;
}

void NetworkAccess::setTransferTimeout(int milliseconds)
{
    s_transferTimeoutMs = milliseconds;
}

void NetworkAccess::updateCacheEntry(const QUrl& url, bool noCache, const QDateTime& expireDate)
{
    QNetworkDiskCache* diskCache = cache();
    if (!diskCache)
        return;
    QNetworkCacheMetaData meta = diskCache->metaData(url);
    // No entry is stored for this URL, so there is nothing to update.
    if (!meta.isValid())
        return;
    if (expireDate.isValid())
        meta.setExpirationDate(expireDate);
    if (noCache) {
        QNetworkCacheMetaData::RawHeaderList headers;
        // Existing Cache-Control headers are dropped in any letter case, so a stored max-age=600
        // cannot remain beside the no-cache added below.
        for (const auto& header : meta.rawHeaders()) {
            if (header.first.compare("cache-control", Qt::CaseInsensitive) != 0)
                headers.append(header);
        }
        headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("no-cache")));
        meta.setRawHeaders(headers);
    }
    diskCache->updateMetaData(meta);
}

void NetworkAccess::markStale(const QUrl& url)
{
    // The epoch is a valid date long past, so it passes the isValid() check and replaces the
    // expiry; the headers stay as they are.
    updateCacheEntry(url, false, QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
}

} // namespace Rulo
