#include "data/data_directories.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace orvel {

QStringList installedDataDirectories()
{
    QStringList directories;
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&installedDataDirectories), &info) && info.dli_fname) {
        const QString module = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
        if (!module.isEmpty()) {
            directories << QDir::cleanPath(
                QFileInfo(module).absolutePath() + QLatin1Char('/') + QStringLiteral(ORVEL_DATA_FROM_LIBRARY));
        }
    }
    const QString configured = QDir::cleanPath(QStringLiteral(ORVEL_INSTALL_DATA_DIR));
    if (!directories.contains(configured))
        directories << configured;
    return directories;
}

QString builtInDataDirectory()
{
    return QStringLiteral(":/orvel");
}

} // namespace orvel
