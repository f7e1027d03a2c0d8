#include "platform/zconfig/zconfig_group.h"

#include "platform/zconfig/zconfig.h"
#include "platform/zconfig/zconfig_format.h"
#include "platform/zconfig/zconfig_private.h"
#include "platform/zconfig/zshared_config.h"

#include <QDir>
#include <QProcessEnvironment>

namespace {

QString childKey(const QString& parent, const QString& name, bool parentIsGroup)
{
    if (!parentIsGroup)
        return name;
    return parent + ZConfigFormat::groupSeparator() + name;
}

bool toBool(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("on")
        || t == QLatin1String("1");
}

QString expandPath(const QString& path)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    auto variable = [&env](const QString& name) {
        if (name == QLatin1String("HOME") && !env.contains(name))
            return QDir::homePath();
        return env.value(name);
    };

    QString text = path;
    if (text == QLatin1String("~") || text.startsWith(QLatin1String("~/")))
        text.replace(0, 1, variable(QStringLiteral("HOME")));

    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('$') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar n = text.at(i + 1);
        if (n == QLatin1Char('$')) {
            out += c;
            ++i;
        } else if (n == QLatin1Char('{')) {
            const int close = text.indexOf(QLatin1Char('}'), i + 2);
            if (close < 0) {
                out += text.mid(i);
                break;
            }
            out += variable(text.mid(i + 2, close - i - 2));
            i = close;
        } else {
            int end = i + 1;
            while (end < text.size() && (text.at(end).isLetterOrNumber() || text.at(end) == QLatin1Char('_')))
                ++end;
            if (end == i + 1) {
                out += c;
                continue;
            }
            out += variable(text.mid(i + 1, end - i - 1));
            i = end - 1;
        }
    }
    return out;
}

} // namespace

ZConfigGroup::ZConfigGroup() = default;

ZConfigGroup::ZConfigGroup(
    ZConfig* config, const QExplicitlySharedDataPointer<ZSharedConfig>& owner, const QString& key)
    : m_config(config)
    , m_owner(owner)
    , m_key(key)
{
}

ZConfigGroup ZConfigGroup::childOf(const ZConfigBase* master, const QString& name)
{
    if (!master)
        return ZConfigGroup();
    if (auto group = dynamic_cast<const ZConfigGroup*>(master)) {
        if (!group->m_config)
            return ZConfigGroup();
        return ZConfigGroup(group->m_config, group->m_owner, childKey(group->m_key, name, true));
    }
    auto config = const_cast<ZConfig*>(dynamic_cast<const ZConfig*>(master));
    if (!config)
        return ZConfigGroup();
    // A group of a shared configuration keeps it alive; shared configurations only exist
    // behind a pointer, so taking one more reference here is safe.
    QExplicitlySharedDataPointer<ZSharedConfig> owner(dynamic_cast<ZSharedConfig*>(config));
    return ZConfigGroup(config, owner, name);
}

ZConfigGroup::ZConfigGroup(ZConfigBase* master, const QString& name)
    : ZConfigGroup(childOf(master, name))
{
}

ZConfigGroup::ZConfigGroup(const ZConfigBase* master, const QString& name)
    : ZConfigGroup(childOf(master, name))
{
}

ZConfigGroup::ZConfigGroup(const QExplicitlySharedDataPointer<ZSharedConfig>& master, const QString& name)
    : ZConfigGroup(master.data(), master, name)
{
}

ZConfigGroup::ZConfigGroup(const ZConfigGroup& other) = default;
ZConfigGroup& ZConfigGroup::operator=(const ZConfigGroup& other) = default;
ZConfigGroup::~ZConfigGroup() = default;

bool ZConfigGroup::isValid() const
{
    return m_config != nullptr;
}

QString ZConfigGroup::name() const
{
    return m_key.section(ZConfigFormat::groupSeparator(), -1);
}

ZConfig* ZConfigGroup::config() const
{
    return m_config;
}

bool ZConfigGroup::exists() const
{
    if (!m_config)
        return false;
    const auto& entries = m_config->d->entries;
    auto it = entries.constFind(m_key);
    if (it != entries.cend() && !it->isEmpty())
        return true;
    const QString prefix = m_key + ZConfigFormat::groupSeparator();
    for (it = entries.lowerBound(prefix); it != entries.cend() && it.key().startsWith(prefix); ++it) {
        if (!it->isEmpty())
            return true;
    }
    return false;
}

bool ZConfigGroup::hasKey(const QString& key) const
{
    return readRaw(key, nullptr);
}

QStringList ZConfigGroup::keyList() const
{
    if (!m_config)
        return {};
    return m_config->d->entries.value(m_key).keys();
}

QMap<QString, QString> ZConfigGroup::entryMap() const
{
    QMap<QString, QString> map;
    if (!m_config)
        return map;
    const QMap<QString, QString> raw = m_config->d->entries.value(m_key);
    for (auto it = raw.cbegin(); it != raw.cend(); ++it)
        map.insert(it.key(), ZConfigFormat::unescape(it.value()));
    return map;
}

QStringList ZConfigGroup::groupList() const
{
    QStringList groups;
    if (!m_config)
        return groups;
    const auto& entries = m_config->d->entries;
    const QString prefix = m_key.isEmpty() ? QString() : m_key + ZConfigFormat::groupSeparator();
    for (auto it = entries.lowerBound(prefix); it != entries.cend() && it.key().startsWith(prefix); ++it) {
        if (it->isEmpty() || it.key() == m_key)
            continue;
        const QString child = it.key().mid(prefix.size()).section(ZConfigFormat::groupSeparator(), 0, 0);
        if (!child.isEmpty() && !groups.contains(child))
            groups << child;
    }
    return groups;
}

bool ZConfigGroup::readRaw(const QString& key, QString* raw) const
{
    if (!m_config)
        return false;
    const auto& entries = m_config->d->entries;
    const auto group = entries.constFind(m_key);
    if (group == entries.cend())
        return false;
    const auto entry = group->constFind(key);
    if (entry == group->cend())
        return false;
    if (raw)
        *raw = entry.value();
    return true;
}

void ZConfigGroup::writeRaw(const QString& key, const QString& raw, WriteConfigFlags flags)
{
    if (!m_config)
        return;
    m_config->d->entries[m_key][key] = raw;
    if (flags & Persistent) {
        m_config->d->pending[m_key][key] = raw;
        m_config->d->deleted[m_key].remove(key);
        if (m_config->d->deleted[m_key].isEmpty())
            m_config->d->deleted.remove(m_key);
    }
}

void ZConfigGroup::deleteEntry(const QString& key)
{
    if (!m_config)
        return;
    m_config->d->entries[m_key].remove(key);
    m_config->d->pending[m_key].remove(key);
    if (m_config->d->pending[m_key].isEmpty())
        m_config->d->pending.remove(m_key);
    m_config->d->deleted[m_key].insert(key);
}

QString ZConfigGroup::readEntry(const QString& key, const char* aDefault) const
{
    return readEntry<QString>(key, QString::fromUtf8(aDefault));
}

template <> QString ZConfigGroup::readEntry<QString>(const QString& key, const QString& aDefault) const
{
    QString raw;
    if (!readRaw(key, &raw))
        return aDefault;
    return ZConfigFormat::unescape(raw);
}

template <> bool ZConfigGroup::readEntry<bool>(const QString& key, const bool& aDefault) const
{
    QString raw;
    if (!readRaw(key, &raw))
        return aDefault;
    return toBool(ZConfigFormat::unescape(raw));
}

template <> int ZConfigGroup::readEntry<int>(const QString& key, const int& aDefault) const
{
    QString raw;
    if (!readRaw(key, &raw))
        return aDefault;
    return ZConfigFormat::unescape(raw).trimmed().toInt();
}

template <> unsigned ZConfigGroup::readEntry<unsigned>(const QString& key, const unsigned& aDefault) const
{
    QString raw;
    if (!readRaw(key, &raw))
        return aDefault;
    return ZConfigFormat::unescape(raw).trimmed().toUInt();
}

template <> qint64 ZConfigGroup::readEntry<qint64>(const QString& key, const qint64& aDefault) const
{
    QString raw;
    if (!readRaw(key, &raw))
        return aDefault;
    return ZConfigFormat::unescape(raw).trimmed().toLongLong();
}

template <> double ZConfigGroup::readEntry<double>(const QString& key, const double& aDefault) const
{
    QString raw;
    if (!readRaw(key, &raw))
        return aDefault;
    return ZConfigFormat::unescape(raw).trimmed().toDouble();
}

template <> QStringList ZConfigGroup::readEntry<QStringList>(const QString& key, const QStringList& aDefault) const
{
    QString raw;
    if (!readRaw(key, &raw))
        return aDefault;
    // An empty value is an empty list (so a list of one empty item does not survive a round trip).
    if (raw.isEmpty())
        return {};
    return ZConfigFormat::splitList(raw, QLatin1Char(','));
}

template <> QColor ZConfigGroup::readEntry<QColor>(const QString& key, const QColor& aDefault) const
{
    QString raw;
    if (!readRaw(key, &raw))
        return aDefault;
    const QString text = ZConfigFormat::unescape(raw).trimmed();
    if (text.startsWith(QLatin1Char('#')) || (!text.isEmpty() && text.at(0).isLetter()))
        return QColor(text); // invalid when it does not parse
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3 && parts.size() != 4)
        return QColor();
    int channel[4] = {0, 0, 0, 255};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        channel[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok || channel[i] < 0 || channel[i] > 255)
            return QColor();
    }
    return QColor(channel[0], channel[1], channel[2], channel[3]);
}

template <> QUrl ZConfigGroup::readEntry<QUrl>(const QString& key, const QUrl& aDefault) const
{
    QString raw;
    if (!readRaw(key, &raw))
        return aDefault;
    return QUrl(ZConfigFormat::unescape(raw).trimmed());
}

QString ZConfigGroup::readPathEntry(const QString& key, const QString& aDefault) const
{
    QString raw;
    if (!readRaw(key, &raw))
        return aDefault;
    return expandPath(ZConfigFormat::unescape(raw));
}

QStringList ZConfigGroup::readXdgListEntry(const QString& key, const QStringList& aDefault) const
{
    QString raw;
    if (!readRaw(key, &raw))
        return aDefault;
    if (raw.isEmpty())
        return {};
    QStringList items = ZConfigFormat::splitList(raw, QLatin1Char(';'));
    // Every item ends with ";", so the last split part is the empty rest after it.
    if (items.constLast().isEmpty())
        items.removeLast();
    return items;
}

void ZConfigGroup::writeEntry(const QString& key, const QString& value, WriteConfigFlags flags)
{
    writeRaw(key, ZConfigFormat::escapeValue(value), flags);
}

void ZConfigGroup::writeEntry(const QString& key, const char* value, WriteConfigFlags flags)
{
    writeEntry(key, QString::fromUtf8(value), flags);
}

void ZConfigGroup::writeEntry(const QString& key, bool value, WriteConfigFlags flags)
{
    writeRaw(key, value ? QStringLiteral("true") : QStringLiteral("false"), flags);
}

void ZConfigGroup::writeEntry(const QString& key, int value, WriteConfigFlags flags)
{
    writeRaw(key, QString::number(value), flags);
}

void ZConfigGroup::writeEntry(const QString& key, unsigned value, WriteConfigFlags flags)
{
    writeRaw(key, QString::number(value), flags);
}

void ZConfigGroup::writeEntry(const QString& key, qint64 value, WriteConfigFlags flags)
{
    writeRaw(key, QString::number(value), flags);
}

void ZConfigGroup::writeEntry(const QString& key, double value, WriteConfigFlags flags)
{
    writeRaw(key, QString::number(value, 'g', 17), flags);
}

void ZConfigGroup::writeEntry(const QString& key, const QStringList& value, WriteConfigFlags flags)
{
    writeRaw(key, ZConfigFormat::joinList(value), flags);
}

void ZConfigGroup::writeEntry(const QString& key, const QColor& value, WriteConfigFlags flags)
{
    if (!value.isValid()) {
        writeRaw(key, QString(), flags);
        return;
    }
    QString text = QStringLiteral("%1,%2,%3").arg(value.red()).arg(value.green()).arg(value.blue());
    if (value.alpha() != 255)
        text += QLatin1Char(',') + QString::number(value.alpha());
    writeRaw(key, text, flags);
}

void ZConfigGroup::writeEntry(const QString& key, const QUrl& value, WriteConfigFlags flags)
{
    writeEntry(key, value.toString(), flags);
}

bool ZConfigGroup::sync()
{
    return m_config ? m_config->sync() : false;
}

ZConfigGroup ZConfigGroup::groupImpl(const QString& name)
{
    return ZConfigGroup(this, name);
}

const ZConfigGroup ZConfigGroup::groupImpl(const QString& name) const
{
    return ZConfigGroup(this, name);
}
