#ifndef ORVEL_DATA_DATA_DIRECTORIES_H
#define ORVEL_DATA_DATA_DIRECTORIES_H

#include <QString>
#include <QStringList>

namespace orvel {

// The "fenwa/orvel" data folders of this engine, most specific first: the one of the installation
// that holds this code, found from the library's (or a tool's) own place, so that a moved or
// unpacked installation still finds its files; and, for code that runs from its build tree, the
// source tree's data folder. No folder of another installation is searched. Folders need not exist.
QStringList installedDataDirectories();

// The Qt resource folder with the copies of the data files built into the library: what the engine
// falls back on when an installed file is missing or of another version.
QString builtInDataDirectory();

// The absolute path of a data file ("css/html4.css", "error.html") in the first of the folders that
// has it. A file that none has gives an empty path and, the first time it is asked for, a critical
// message that names the file and every folder searched.
QString locateDataFile(const QString& relativePath, const QStringList& directories);

} // namespace orvel

#endif
