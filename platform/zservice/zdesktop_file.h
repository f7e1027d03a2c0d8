#ifndef ORVEL_PLATFORM_ZSERVICE_ZDESKTOP_FILE_H
#define ORVEL_PLATFORM_ZSERVICE_ZDESKTOP_FILE_H

#include "platform/zconfig/zconfig.h"

// A desktop entry file: a configuration file whose main group is "Desktop Entry". A relative
// name is taken in the generic data folder; the file need not exist (it is made on sync()).
class ZDesktopFile {
public:
    explicit ZDesktopFile(const QString& fileName);

    QString fileName() const { return m_path; }
    ZConfigGroup desktopGroup();
    const ZConfigGroup desktopGroup() const;
    QString readName() const;
    QString readType() const;
    bool sync();

    // The name's desktop file in the applications folders (the user's first), or empty.
    static QString locateApplication(const QString& desktopName);

private:
    QString m_path;
    ZConfig m_config;
};

#endif
