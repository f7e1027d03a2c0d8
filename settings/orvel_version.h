#ifndef ORVEL_SETTINGS_ORVEL_VERSION_H
#define ORVEL_SETTINGS_ORVEL_VERSION_H

// The engine's version, in one place: the about data, the creator text of printed documents and
// the image viewer all show it.

#include <QString>

namespace orvel {

constexpr int versionMajor = 5;
constexpr int versionMinor = 111;
constexpr int versionRelease = 0;

// "5.111.0".
inline QString versionString()
{
    return QStringLiteral("%1.%2.%3").arg(versionMajor).arg(versionMinor).arg(versionRelease);
}

} // namespace orvel

#endif
