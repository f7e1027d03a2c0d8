#ifndef ORVEL_PLATFORM_ZCONFIG_ZCONFIG_BASE_H
#define ORVEL_PLATFORM_ZCONFIG_ZCONFIG_BASE_H

#include <QString>
#include <QStringList>

class ZConfigGroup;

// What a configuration file and a group of it have in common: both hold named groups.
class ZConfigBase {
public:
    // Flags of writeEntry. Entries written without Persistent live in memory only and are never
    // written by sync().
    enum WriteConfigFlag { Persistent = 0x01, Normal = Persistent };
    Q_DECLARE_FLAGS(WriteConfigFlags, WriteConfigFlag)

    virtual ~ZConfigBase() = default;

    // The named child group; an empty name is the default group (the keys before any header).
    ZConfigGroup group(const QString& name);
    const ZConfigGroup group(const QString& name) const;

    virtual QStringList groupList() const = 0;
    bool hasGroup(const QString& name) const;

    virtual bool sync() = 0;

protected:
    virtual ZConfigGroup groupImpl(const QString& name) = 0;
    virtual const ZConfigGroup groupImpl(const QString& name) const = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ZConfigBase::WriteConfigFlags)

#endif
