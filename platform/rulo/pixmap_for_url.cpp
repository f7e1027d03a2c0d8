/*
 * Picks a themed icon for a URL from its name and mode alone, without opening the resource. The
 * pixmap lookup asks for the icon name first and turns to the MIME type's generic icon when the
 * loader returns a null pixmap.
 */
#include "platform/rulo/pixmap_for_url.h"

#include <QMimeDatabase>

#include <sys/stat.h>

namespace Rulo {

QString iconNameForUrl(const QUrl& url, mode_t mode)
{
    // A mode of 0 means not known, so only a trailing slash on a local URL can then mark a folder.
    if ((mode != 0 && S_ISDIR(mode)) || (url.isLocalFile() && url.path().endsWith(QLatin1Char('/'))))
        return QStringLiteral("folder");
    const QString fileName = url.fileName();
    if (fileName.isEmpty() && url.scheme().startsWith(QLatin1String("http")))
        return QStringLiteral("text-html");
    const QMimeDatabase db;
    // A non-web URL without a file name gets the icon of unspecified binary data.
    const QMimeType type = fileName.isEmpty() ? db.mimeTypeForName(QStringLiteral("application/octet-stream"))
                                              : db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    QString name = type.iconName();
    return name.isEmpty() ? QStringLiteral("unknown") : name;
}

QPixmap pixmapForUrl(const QUrl& url, mode_t mode, ZIconLoader::Group group, int forceSize, int state, QString* path)
{
    const ZIconLoader loader;
    const QString name = iconNameForUrl(url, mode);
    QPixmap pixmap = loader.loadIcon(name, group, forceSize, state, QStringList(), path, true);
    if (pixmap.isNull()) {
        // The theme may know only the generic icon of the type's family.
        const QMimeType type = QMimeDatabase().mimeTypeForFile(url.fileName(), QMimeDatabase::MatchExtension);
        pixmap = loader.loadIcon(type.genericIconName(), group, forceSize, state, QStringList(), path, false);
    }
    return pixmap;
}

} // namespace Rulo
