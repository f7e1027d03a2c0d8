#ifndef ORVEL_PLATFORM_ZCONFIG_ZCONFIG_GROUP_H
#define ORVEL_PLATFORM_ZCONFIG_ZCONFIG_GROUP_H

#include "platform/zconfig/zconfig_base.h"

#include <QColor>
#include <QExplicitlySharedDataPointer>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

class ZConfig;
class ZSharedConfig;

// A named group of a configuration, possibly nested ("[Group][Sub]" in the file). A group is a
// light handle: copy it freely. A group made from a shared configuration keeps it alive.
//
// Typed reading: an absent key gives the default; a present value is converted, and a value
// that does not convert reads as false, 0 or an invalid colour, not as the default. Booleans
// accept true/false, yes/no, on/off and 1/0 in any letter case. Colours are written "r,g,b" (or
// "r,g,b,a"); "#rrggbb" and colour names are read too.
class ZConfigGroup : public ZConfigBase {
public:
    ZConfigGroup();
    ZConfigGroup(ZConfigBase* master, const QString& name);
    ZConfigGroup(const ZConfigBase* master, const QString& name);
    ZConfigGroup(const QExplicitlySharedDataPointer<ZSharedConfig>& master, const QString& name);
    ZConfigGroup(const ZConfigGroup& other);
    ZConfigGroup& operator=(const ZConfigGroup& other);
    ~ZConfigGroup() override;

    bool isValid() const;
    // The last component of the name ("Sub" for "[Group][Sub]"); "" for the default group.
    QString name() const;
    ZConfig* config() const;

    // True when the group or one of its subgroups holds an entry.
    bool exists() const;
    bool hasKey(const QString& key) const;
    QStringList keyList() const;
    // Every entry of the group as text, in key order.
    QMap<QString, QString> entryMap() const;

    QStringList groupList() const override;

    QString readEntry(const QString& key, const char* aDefault = nullptr) const;
    // Defined for bool, int, unsigned, qint64, double, QString, QStringList, QColor and QUrl.
    template <typename T> T readEntry(const QString& key, const T& aDefault) const
    {
        static_assert(sizeof(T) == 0, "ZConfigGroup::readEntry: unsupported value type");
        Q_UNUSED(key);
        return aDefault;
    }

    // A path: "~" at the start and $NAME or ${NAME} are expanded from the environment
    // ($HOME falls back to the home folder; "$$" is a literal "$").
    QString readPathEntry(const QString& key, const QString& aDefault) const;
    // An XDG list: items ended by ";" (the last ";" may be missing), "\;" inside an item.
    QStringList readXdgListEntry(const QString& key, const QStringList& aDefault = QStringList()) const;

    void writeEntry(const QString& key, const QString& value, WriteConfigFlags flags = Normal);
    void writeEntry(const QString& key, const char* value, WriteConfigFlags flags = Normal);
    void writeEntry(const QString& key, bool value, WriteConfigFlags flags = Normal);
    void writeEntry(const QString& key, int value, WriteConfigFlags flags = Normal);
    void writeEntry(const QString& key, unsigned value, WriteConfigFlags flags = Normal);
    void writeEntry(const QString& key, qint64 value, WriteConfigFlags flags = Normal);
    void writeEntry(const QString& key, double value, WriteConfigFlags flags = Normal);
    void writeEntry(const QString& key, const QStringList& value, WriteConfigFlags flags = Normal);
    void writeEntry(const QString& key, const QColor& value, WriteConfigFlags flags = Normal);
    void writeEntry(const QString& key, const QUrl& value, WriteConfigFlags flags = Normal);

    // Removes the entry; the next sync takes it out of the local file too.
    void deleteEntry(const QString& key);

    // Writes the configuration the group belongs to.
    bool sync() override;

protected:
    ZConfigGroup groupImpl(const QString& name) override;
    const ZConfigGroup groupImpl(const QString& name) const override;

private:
    ZConfigGroup(ZConfig* config, const QExplicitlySharedDataPointer<ZSharedConfig>& owner, const QString& key);
    static ZConfigGroup childOf(const ZConfigBase* master, const QString& name);
    bool readRaw(const QString& key, QString* raw) const;
    void writeRaw(const QString& key, const QString& raw, WriteConfigFlags flags);

    ZConfig* m_config = nullptr;
    QExplicitlySharedDataPointer<ZSharedConfig> m_owner;
    QString m_key; // the joined names of the group and its parents
};

template <> bool ZConfigGroup::readEntry<bool>(const QString& key, const bool& aDefault) const;
template <> int ZConfigGroup::readEntry<int>(const QString& key, const int& aDefault) const;
template <> unsigned ZConfigGroup::readEntry<unsigned>(const QString& key, const unsigned& aDefault) const;
template <> qint64 ZConfigGroup::readEntry<qint64>(const QString& key, const qint64& aDefault) const;
template <> double ZConfigGroup::readEntry<double>(const QString& key, const double& aDefault) const;
template <> QString ZConfigGroup::readEntry<QString>(const QString& key, const QString& aDefault) const;
template <> QStringList ZConfigGroup::readEntry<QStringList>(const QString& key, const QStringList& aDefault) const;
template <> QColor ZConfigGroup::readEntry<QColor>(const QString& key, const QColor& aDefault) const;
template <> QUrl ZConfigGroup::readEntry<QUrl>(const QString& key, const QUrl& aDefault) const;

#endif
