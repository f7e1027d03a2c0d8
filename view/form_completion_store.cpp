/*
 * Keeps both lists in one ZConfig file: completions in the unnamed group with one entry per field
 * name, hosts as a single list in a group of their own. The config object is created at first
 * access and shared by reads and writes after that. Adding a completion changes only this object,
 * while clearing a history or changing the hosts also syncs it to disk. Both places that sync call
 * protectFile first, so the permissions are settled before the contents are written.
 */
#include "view/form_completion_store.h"

#include "platform/zconfig/zconfig.h"
#include "settings/orvel_logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString& sitesGroup()
{
    static const QString name = QStringLiteral("NonPasswordStorableSites");
    return name;
}

const QString& sitesKey()
{
    static const QString name = QStringLiteral("Sites");
    return name;
}

const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions groupOrOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

FormCompletionStore::FormCompletionStore()
    : FormCompletionStore(defaultPath())
{
}

FormCompletionStore::FormCompletionStore(const QString& path)
    : m_path(path)
{
}

// A store that was never used has no config object, so destroying it neither opens nor creates the
// file.
FormCompletionStore::~FormCompletionStore()
{
    if (m_config && m_config->isDirty()) {
        protectFile();
        m_config->sync();
    }
}

QString FormCompletionStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QLatin1String("/orvel/formcompletions");
}

// One character outside the set is enough: "12 High St" passes at the "H", while "555-01 23" runs
// through the loop and is refused, as is an empty value.
bool FormCompletionStore::isRememberable(const QString& value)
{
    for (const QChar c : value) {
        if (!c.isNumber() && !c.isSpace() && c != QLatin1Char('-'))
            return true;
    }
    return false;
}

ZConfig& FormCompletionStore::config() const
{
    if (!m_config)
        m_config.reset(new ZConfig(m_path, ZConfig::FullConfig, QStandardPaths::GenericConfigLocation));
    return *m_config;
}

QStringList FormCompletionStore::items(const QString& name) const
{
    return config().group(QString()).readEntry(name, QStringList());
}

// With maxItems 3, a new x before a, b, c leaves x, a, b. Trimming also runs for a known value, so
// a lowered limit takes effect then; zero or a negative limit empties the list.
void FormCompletionStore::addItem(const QString& name, const QString& value, int maxItems)
{
    if (!isRememberable(value))
        return;
    QStringList list = items(name);
    if (!list.contains(value))
        list.prepend(value);
    while (list.size() > qMax(0, maxItems))
        list.removeLast();
    config().group(QString()).writeEntry(name, list, ZConfigBase::Persistent);
}

void FormCompletionStore::clearHistory(const QString& name)
{
    config().group(QString()).writeEntry(name, QString(), ZConfigBase::Persistent);
    save();
}

QStringList FormCompletionStore::sites() const
{
    return config().group(sitesGroup()).readEntry(sitesKey(), QStringList());
}

void FormCompletionStore::writeSites(const QStringList& sites)
{
    ZConfigGroup group = config().group(sitesGroup());
    group.writeEntry(sitesKey(), sites, ZConfigBase::Persistent);
    save();
}

void FormCompletionStore::addNonPasswordStorableSite(const QString& host)
{
    if (nonPasswordStorableSite(host))
        return;
    QStringList list = sites();
    list.append(host.toLower());
    writeSites(list);
}

// Removes every spelling of the host in one pass and writes only when the list got shorter, so an
// unknown host causes no save.
void FormCompletionStore::delNonPasswordStorableSite(const QString& host)
{
    QStringList list = sites();
    const int before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(),
                   [&host](const QString& site) { return site.compare(host, Qt::CaseInsensitive) == 0; }),
        list.end());
    if (list.size() != before)
        writeSites(list);
}

bool FormCompletionStore::nonPasswordStorableSite(const QString& host) const
{
    return sites().contains(host, Qt::CaseInsensitive);
}

void FormCompletionStore::protectFile() const
{
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return;
    if (!info.exists()) {
        // Created owner-only from the start, so not even the empty file is readable by others.
        const QByteArray native = QFile::encodeName(m_path);
        // O_EXCL makes the call fail, not open the file, if something appeared at the path after
        // the check above.
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
        return;
    }
    // Files written before the store kept itself private are closed up on their next save.
    if ((QFile::permissions(m_path) & groupOrOthers) && !QFile::setPermissions(m_path, ownerOnly))
        qCWarning(orvelLoggingCategory) << "cannot restrict the permissions of" << m_path;
}

void FormCompletionStore::save()
{
    protectFile();
    config().sync();
}
