#ifndef ORVEL_DATA_DATA_DIRECTORIES_H
#define ORVEL_DATA_DATA_DIRECTORIES_H

#include <QString>
#include <QStringList>

namespace orvel {

// The "fenwa/orvel" data folders of an installation, most specific first: the one beside the
// library that holds this code (so a moved or unpacked installation still finds its files), then
// the one of the prefix the library was built for. Folders need not exist.
QStringList installedDataDirectories();

// The Qt resource folder with the copy of the default style sheets built into the library: what
// the engine falls back on when the installed base sheet is missing or of another version.
QString builtInDataDirectory();

} // namespace orvel

#endif
