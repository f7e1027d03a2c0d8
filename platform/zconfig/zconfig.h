#ifndef ORVEL_PLATFORM_ZCONFIG_ZCONFIG_H
#define ORVEL_PLATFORM_ZCONFIG_ZCONFIG_H

#include "platform/zconfig/zconfig_base.h"
#include "platform/zconfig/zconfig_group.h"

#include <QStandardPaths>

#include <memory>

class ZConfigPrivate;

// One configuration file, read with its cascade into memory.
//
// A bare file name is looked up in the folders of the resource type (normally the XDG
// configuration folders): with CascadeConfig every system copy is read, least important first,
// and the user's own copy in the writable folder last, so it wins. With IncludeGlobals the
// desktop-wide file "zdeglobals" is read first, below everything else. An absolute path names
// exactly one file. An empty name is the application's own file ("<application name>rc").
// Writes always go to the user's copy (or the absolute path); system copies are never touched.
//
// Missing or unreadable files give an empty configuration, never an error.
class ZConfig : public ZConfigBase {
public:
    enum OpenFlag {
        SimpleConfig = 0x00,
        IncludeGlobals = 0x01,
        CascadeConfig = 0x02,
        NoCascade = IncludeGlobals,
        NoGlobals = CascadeConfig,
        FullConfig = IncludeGlobals | CascadeConfig
    };
    Q_DECLARE_FLAGS(OpenFlags, OpenFlag)

    explicit ZConfig(const QString& file = QString(), OpenFlags mode = FullConfig,
        QStandardPaths::StandardLocation type = QStandardPaths::GenericConfigLocation);
    // Writes pending persistent changes, as sync() would.
    ~ZConfig() override;

    ZConfig(const ZConfig&) = delete;
    ZConfig& operator=(const ZConfig&) = delete;

    // The name the configuration was opened with.
    QString name() const;
    OpenFlags openFlags() const;
    QStandardPaths::StandardLocation locationType() const;
    // The file that sync() writes; empty for a configuration held in memory only.
    QString writablePath() const;

    QStringList groupList() const override;

    // Writes the persistent changes to the user's file atomically (a crash mid-write leaves the
    // old file). Comments and lines the reader did not understand are kept. Returns false when
    // the file cannot be written; the changes then stay pending.
    bool sync() override;
    bool isDirty() const;

    // Drops everything in memory, pending changes included, and reads the files again.
    void reparseConfiguration();

protected:
    ZConfigGroup groupImpl(const QString& name) override;
    const ZConfigGroup groupImpl(const QString& name) const override;

private:
    friend class ZConfigGroup;
    std::unique_ptr<ZConfigPrivate> d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ZConfig::OpenFlags)

#endif
