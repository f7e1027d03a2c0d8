#ifndef ORVEL_PLATFORM_RULO_PIXMAP_FOR_URL_H
#define ORVEL_PLATFORM_RULO_PIXMAP_FOR_URL_H

#include "platform/ziconthemes/zicon_loader.h"

#include <QPixmap>
#include <QString>
#include <QUrl>

#include <sys/types.h>

namespace Rulo {

// The icon name for a URL: that of its MIME type as guessed from the name (a folder for a
// directory mode or a path ending in '/'), "text-html" for a web site's root.
QString iconNameForUrl(const QUrl& url, mode_t mode = 0);

// The icon for a URL at the size (0: the group's usual size). `path` receives the file the
// icon came from, when there was one.
QPixmap pixmapForUrl(const QUrl& url, mode_t mode = 0, ZIconLoader::Group group = ZIconLoader::Desktop,
    int forceSize = 0, int state = 0, QString* path = nullptr);

} // namespace Rulo

#endif
