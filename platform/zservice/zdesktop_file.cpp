/*
 * Reads and writes a desktop entry through a ZConfig opened on a fixed absolute path. The path is
 * settled once in the constructor; the readers go through desktopGroup(), and sync() writes back
 * to the same file.
 */
#include "platform/zservice/zdesktop_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QLatin1String desktopGroupName("Desktop Entry");

QString absolutePath(const QString& fileName)
{
    if (QDir::isAbsolutePath(fileName))
        return fileName;
    // For example, "a/b.desktop" becomes that path under the user's own writable data folder, even
    // when a system folder holds a file of the same name.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + fileName;
}

} // namespace

// m_config is built from m_path, so m_path has to stay declared before it in the class.
ZDesktopFile::ZDesktopFile(const QString& fileName)
    : m_path(absolutePath(fileName))
    , m_config(m_path, ZConfig::SimpleConfig)
{
}

ZConfigGroup ZDesktopFile::desktopGroup()
{
    return m_config.group(desktopGroupName);
}

const ZConfigGroup ZDesktopFile::desktopGroup() const
{
    return m_config.group(desktopGroupName);
}

QString ZDesktopFile::readName() const
{
    return desktopGroup().readEntry(QStringLiteral("Name"), QString());
}

QString ZDesktopFile::readType() const
{
    return desktopGroup().readEntry(QStringLiteral("Type"), QString());
}

bool ZDesktopFile::sync()
{
    // The folder may not exist yet for a new file. The result reported is that of the
    // configuration's own sync().
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    return m_config.sync();
}

QString ZDesktopFile::locateApplication(const QString& desktopName)
{
    // A desktop name is one file name; anything that could climb out of the folder is refused.
    if (desktopName.isEmpty() || desktopName.contains(QLatin1Char('/')) || desktopName.startsWith(QLatin1Char('.')))
        return QString();
    // The suffix is added here, so callers pass "name" and not "name.desktop".
    return QStandardPaths::locate(
        QStandardPaths::ApplicationsLocation, desktopName + QLatin1String(".desktop"), QStandardPaths::LocateFile);
}
