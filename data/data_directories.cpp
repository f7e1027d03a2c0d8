#include "data/data_directories.h"

#include "settings/orvel_logging.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace orvel {

QStringList installedDataDirectories()
{
    QStringList directories;
    const auto add = [&directories](const QString& directory) {
        const QString clean = QDir::cleanPath(directory);
        if (!directories.contains(clean))
            directories << clean;
    };
    Dl_info info;
    QString module;
    if (dladdr(reinterpret_cast<void*>(&installedDataDirectories), &info) && info.dli_fname)
        module = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
    if (module.isEmpty())
        return directories;
    // The library lives in the library folder of its prefix; the tools carry the engine themselves
    // and live in the program folder. Each way leads to the prefix's data folder.
    const QString folder = QFileInfo(module).absolutePath() + QLatin1Char('/');
    add(folder + QStringLiteral(ORVEL_DATA_FROM_LIBRARY));
    add(folder + QStringLiteral(ORVEL_DATA_FROM_PROGRAMS));
    // Code run from the tree it was built in has no installation: its data is in the source tree.
    // Every output folder of the build tree has CMake's own folder beside the programs; an
    // installation, even one made inside the build tree, has none.
    const QString buildTree = QFileInfo(QStringLiteral(ORVEL_BUILD_TREE)).canonicalFilePath();
    if (!buildTree.isEmpty() && module.startsWith(buildTree + QLatin1Char('/'))
        && QFileInfo(folder + QStringLiteral("CMakeFiles")).isDir())
        add(QStringLiteral(ORVEL_SOURCE_DATA_DIR));
    return directories;
}

QString builtInDataDirectory()
{
    return QStringLiteral(":/orvel");
}

QString locateDataFile(const QString& relativePath, const QStringList& directories)
{
    for (const QString& directory : directories) {
        const QFileInfo info(QDir(directory), relativePath);
        if (info.isFile())
            return info.absoluteFilePath();
    }
    qCCritical(orvelLoggingCategory, "The data file %s was not found in %s. Check your installation.",
        qPrintable(relativePath),
        qPrintable(directories.isEmpty() ? QStringLiteral("any folder") : directories.join(QLatin1String(", "))));
    return QString();
}

} // namespace orvel
