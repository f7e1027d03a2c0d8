#ifndef ORVEL_PLATFORM_ZCONFIG_ZCONFIG_PRIVATE_H
#define ORVEL_PLATFORM_ZCONFIG_ZCONFIG_PRIVATE_H

#include "platform/zconfig/zconfig.h"

#include <QMap>
#include <QSet>

class ZConfigPrivate {
public:
    void load();
    void readFile(const QString& path);
    QStringList cascade(const QString& fileName) const;
    bool writeLocalFile();

    QString fileName; // as opened
    QString mainFile; // the file name after the default was applied; empty when there is none
    QString localPath; // where sync() writes
    ZConfig::OpenFlags flags;
    QStandardPaths::StandardLocation type = QStandardPaths::GenericConfigLocation;

    // Group key -> key -> value as written in the file (escapes kept, so that a value can be read
    // as a string or split as a list).
    QMap<QString, QMap<QString, QString>> entries;
    // The persistent changes not yet written, in the same form.
    QMap<QString, QMap<QString, QString>> pending;
    // Keys deleted and not yet removed from the file, by group key.
    QMap<QString, QSet<QString>> deleted;

    bool hasPendingChanges() const { return !pending.isEmpty() || !deleted.isEmpty(); }
};

#endif
