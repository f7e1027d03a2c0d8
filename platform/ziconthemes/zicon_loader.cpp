/*
 * Finds an icon by name and returns it as a pixmap for a size and state. loadIcon() tries image
 * files through findFile() first, then the desktop icon theme, and finally a drawn placeholder or
 * a null pixmap. File images and the placeholder get their state look from inState(), while theme
 * icons are requested in the right mode directly.
 */
#include "platform/ziconthemes/zicon_loader.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QStandardPaths>

namespace {

// Drawn rather than loaded, so that it exists on any machine: a framed white page with a red cross.
QPixmap missingIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const int inset = qMax(1, size / 8);
    // The outline adds a pixel to the right and bottom, hence the extra 1. For size 32 the inset
    // is 4 and the page is 23 by 31.
    const QRect page(inset, 0, size - 2 * inset - 1, size - 1);
    painter.setPen(QColor(96, 96, 96));
    painter.setBrush(Qt::white);
    painter.drawRect(page);
    QPen cross(QColor(204, 0, 0));
    cross.setWidth(qMax(1, size / 10));
    painter.setPen(cross);
    const QRect inner = page.adjusted(inset, inset, -inset, -inset);
    painter.drawLine(inner.topLeft(), inner.bottomRight());
    painter.drawLine(inner.topRight(), inner.bottomLeft());
    return pixmap;
}

QIcon::Mode modeForState(int state)
{
    switch (state) {
    case ZIconLoader::ActiveState:
        return QIcon::Active;
    case ZIconLoader::DisabledState:
        return QIcon::Disabled;
    case ZIconLoader::SelectedState:
        return QIcon::Selected;
    // An unknown state is shown as normal.
    default:
        return QIcon::Normal;
    }
}

QPixmap inState(const QPixmap& pixmap, int size, int state)
{
    if (state == ZIconLoader::DefaultState)
        return pixmap;
    // QIcon derives the disabled, active or selected look from the single pixmap it is given.
    return QIcon(pixmap).pixmap(size, modeForState(state));
}

} // namespace

ZIconLoader::ZIconLoader(const QString& appName, const QStringList& extraSearchPaths, QObject* parent)
    : QObject(parent)
    , m_appName(appName)
    , m_searchPaths(extraSearchPaths)
{
}

ZIconLoader::~ZIconLoader() = default;

int ZIconLoader::defaultSize(Group group)
{
    switch (group) {
    case Toolbar:
    case MainToolbar:
        return 22;
    case Small:
        return 16;
    case Panel:
        return 48;
    case Desktop:
    case Dialog:
    default:
        return 32;
    }
}

QString ZIconLoader::findFile(const QString& name) const
{
    // An absolute path is taken as it is, without adding ".png" or searching any folder.
    if (QDir::isAbsolutePath(name))
        return QFileInfo::exists(name) ? name : QString();
    // Icon names are names, not paths: "../" must not walk out of the icon folders.
    if (name.contains(QLatin1Char('/')))
        return QString();
    const QString file = name.endsWith(QLatin1String(".png")) ? name : name + QLatin1String(".png");
    // The first match wins, so earlier folders override later ones, and all of them override the
    // application's own icons.
    for (const QString& dir : m_searchPaths) {
        const QString path = dir + QLatin1Char('/') + file;
        if (QFileInfo::exists(path))
            return path;
    }
    if (!m_appName.isEmpty())
        return QStandardPaths::locate(QStandardPaths::GenericDataLocation, m_appName + QLatin1String("/icons/") + file);
    return QString();
}

QPixmap ZIconLoader::loadIcon(const QString& name, Group group, int size, int state, const QStringList& overlays,
    QString* pathStore, bool canReturnNull) const
{
    Q_UNUSED(overlays); // FIXME: overlay emblems are not drawn.
    if (size <= 0)
        size = defaultSize(group);
    // Cleared up front, so it stays empty when the result is a theme icon, the placeholder or
    // null.
    if (pathStore)
        pathStore->clear();

    if (!name.isEmpty()) {
        const QString path = findFile(name);
        if (!path.isEmpty()) {
            QPixmap pixmap(path);
            // A file that exists but cannot be read as an image falls through to the theme.
            if (!pixmap.isNull()) {
                if (pathStore)
                    *pathStore = path;
                // Keeps the proportions, so the result may be smaller than a square: a 64 by 32
                // image at size 22 becomes 22 by 11.
                if (pixmap.width() != size || pixmap.height() != size)
                    pixmap = pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                return inState(pixmap, size, state);
            }
        }
        // An absolute path is never looked up in the theme.
        if (!QDir::isAbsolutePath(name) && QIcon::hasThemeIcon(name)) {
            const QPixmap pixmap = QIcon::fromTheme(name).pixmap(size, modeForState(state));
            if (!pixmap.isNull())
                return pixmap;
        }
    }
    if (canReturnNull)
        return QPixmap();
    return inState(missingIcon(size), size, state);
}
