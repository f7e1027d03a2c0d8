#include "platform/zconfig/zconfig.h"

#include "platform/zconfig/zconfig_format.h"
#include "platform/zconfig/zconfig_private.h"
#include "platform/zconfig/zshared_config.h"
#include "settings/orvel_logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>

using ZConfigFormat::Line;

namespace {

// The desktop-wide defaults that every application's configuration may fall back on.
const char globalsFileName[] = "zdeglobals";

QStringList readLines(QFile& file)
{
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QStringList lines;
    QString line;
    while (stream.readLineInto(&line))
        lines << line;
    return lines;
}

} // namespace

void ZConfigPrivate::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QStringList lines = readLines(file);
    QString group; // entries before any header belong to the default group
    bool skipping = false;
    for (const QString& text : lines) {
        const Line line = ZConfigFormat::parseLine(text);
        switch (line.kind) {
        case Line::Group:
            group = line.group;
            skipping = false;
            break;
        case Line::Invalid:
            // Entries below a broken group header belong to no group we could name: drop them
            // rather than file them under the previous group.
            if (text.trimmed().startsWith(QLatin1Char('[')))
                skipping = true;
            break;
        case Line::Entry:
            if (!skipping)
                entries[group][line.key] = line.raw;
            break;
        case Line::Blank:
        case Line::Comment:
            break;
        }
    }
}

QStringList ZConfigPrivate::cascade(const QString& fileName) const
{
    if (QDir::isAbsolutePath(fileName))
        return {fileName};
    const QString local = QStandardPaths::writableLocation(type) + QLatin1Char('/') + fileName;
    QStringList files;
    if (flags & ZConfig::CascadeConfig) {
        const QStringList dirs = QStandardPaths::standardLocations(type);
        // Least important first, so that later files override earlier ones.
        for (auto it = dirs.crbegin(); it != dirs.crend(); ++it) {
            const QString path = *it + QLatin1Char('/') + fileName;
            if (path != local)
                files << path;
        }
    }
    files << local;
    return files;
}

void ZConfigPrivate::load()
{
    entries.clear();
    pending.clear();
    deleted.clear();
    if (flags & ZConfig::IncludeGlobals) {
        for (const QString& path : cascade(QLatin1String(globalsFileName)))
            readFile(path);
    }
    if (mainFile.isEmpty())
        return;
    for (const QString& path : cascade(mainFile))
        readFile(path);
}

bool ZConfigPrivate::writeLocalFile()
{
    QStringList lines;
    QFile current(localPath);
    if (current.exists()) {
        // Merge with what is on disk now, so that comments, odd lines and changes made by others
        // to keys we did not touch survive. A file we cannot read must not be overwritten.
        if (!current.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qCWarning(orvelLoggingCategory) << "configuration file not readable, not written:" << localPath;
            return false;
        }
        lines = readLines(current);
        current.close();
    }

    // Where each group's section ends and where each entry stands in the file as it is.
    QHash<QString, int> lastLineOfGroup;
    QHash<QString, QHash<QString, int>> entryLine;
    int firstHeader = -1;
    {
        QString group;
        bool skipping = false; // below a broken header, as the reader does
        for (int i = 0; i < lines.size(); ++i) {
            const Line line = ZConfigFormat::parseLine(lines.at(i));
            if (line.kind == Line::Group) {
                group = line.group;
                skipping = false;
                if (firstHeader < 0)
                    firstHeader = i;
                lastLineOfGroup[group] = i;
            } else if (line.kind == Line::Invalid && lines.at(i).trimmed().startsWith(QLatin1Char('['))) {
                skipping = true;
                if (firstHeader < 0)
                    firstHeader = i;
            } else if (line.kind == Line::Entry && !skipping) {
                entryLine[group][line.key] = i;
                lastLineOfGroup[group] = i;
            }
        }
    }

    QMap<int, QStringList> insertAfter; // line index -> lines to insert after it; -1 is the start
    QStringList newSections;
    for (auto g = pending.cbegin(); g != pending.cend(); ++g) {
        const QString& group = g.key();
        QStringList added;
        for (auto e = g.value().cbegin(); e != g.value().cend(); ++e) {
            const QString text = ZConfigFormat::escapeKey(e.key()) + QLatin1Char('=') + e.value();
            const int at = entryLine.value(group).value(e.key(), -1);
            if (at >= 0)
                lines[at] = text;
            else
                added << text;
        }
        if (added.isEmpty())
            continue;
        if (lastLineOfGroup.contains(group)) {
            insertAfter[lastLineOfGroup.value(group)] += added;
        } else if (group.isEmpty()) {
            // The default group has to stand before the first header.
            int at = firstHeader < 0 ? lines.size() : firstHeader;
            while (at > 0 && lines.at(at - 1).trimmed().isEmpty())
                --at;
            insertAfter[at - 1] += added;
        } else {
            if (!newSections.isEmpty() || (!lines.isEmpty() && !lines.constLast().trimmed().isEmpty()))
                newSections << QString();
            newSections << ZConfigFormat::groupHeader(group);
            newSections += added;
        }
    }

    QSet<int> removedLines;
    for (auto g = deleted.cbegin(); g != deleted.cend(); ++g) {
        for (const QString& key : g.value()) {
            const int at = entryLine.value(g.key()).value(key, -1);
            if (at >= 0)
                removedLines.insert(at);
        }
    }

    QStringList out = insertAfter.value(-1);
    for (int i = 0; i < lines.size(); ++i) {
        if (!removedLines.contains(i))
            out << lines.at(i);
        out += insertAfter.value(i);
    }
    out += newSections;

    const QFileInfo info(localPath);
    if (!QDir().mkpath(info.absolutePath())) {
        qCWarning(orvelLoggingCategory) << "cannot create the folder of configuration file" << localPath;
        return false;
    }
    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qCWarning(orvelLoggingCategory) << "cannot write configuration file" << localPath << file.errorString();
        return false;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    for (const QString& line : qAsConst(out))
        stream << line << '\n';
    stream.flush();
    if (stream.status() != QTextStream::Ok || !file.commit()) {
        qCWarning(orvelLoggingCategory) << "cannot write configuration file" << localPath << file.errorString();
        return false;
    }
    return true;
}

ZConfig::ZConfig(const QString& file, OpenFlags mode, QStandardPaths::StandardLocation type)
    : d(new ZConfigPrivate)
{
    d->fileName = file;
    d->flags = mode;
    d->type = type;
    d->mainFile = file;
    if (d->mainFile.isEmpty() && QCoreApplication::instance() && !QCoreApplication::applicationName().isEmpty())
        d->mainFile = QCoreApplication::applicationName() + QLatin1String("rc");
    if (!d->mainFile.isEmpty()) {
        d->localPath = QDir::isAbsolutePath(d->mainFile)
            ? d->mainFile
            : QStandardPaths::writableLocation(type) + QLatin1Char('/') + d->mainFile;
    }
    d->load();
}

ZConfig::~ZConfig()
{
    // Persistent changes are not lost when the owner forgets to sync.
    if (d->localPath.isEmpty() || !d->hasPendingChanges())
        return;
    d->writeLocalFile();
}

QString ZConfig::name() const
{
    return d->fileName;
}

ZConfig::OpenFlags ZConfig::openFlags() const
{
    return d->flags;
}

QStandardPaths::StandardLocation ZConfig::locationType() const
{
    return d->type;
}

QString ZConfig::writablePath() const
{
    return d->localPath;
}

QStringList ZConfig::groupList() const
{
    QStringList groups;
    for (auto it = d->entries.cbegin(); it != d->entries.cend(); ++it) {
        if (it.value().isEmpty() || it.key().isEmpty())
            continue;
        const QString top = it.key().section(ZConfigFormat::groupSeparator(), 0, 0);
        if (groups.isEmpty() || groups.constLast() != top)
            groups << top;
    }
    groups.removeDuplicates();
    return groups;
}

bool ZConfig::sync()
{
    if (!d->hasPendingChanges())
        return true;
    if (d->localPath.isEmpty()) {
        d->pending.clear();
        d->deleted.clear();
        return true;
    }
    if (!d->writeLocalFile())
        return false;
    d->pending.clear();
    d->deleted.clear();
    return true;
}

bool ZConfig::isDirty() const
{
    return d->hasPendingChanges();
}

void ZConfig::reparseConfiguration()
{
    d->load();
}

ZConfigGroup ZConfig::groupImpl(const QString& name)
{
    return ZConfigGroup(this, name);
}

const ZConfigGroup ZConfig::groupImpl(const QString& name) const
{
    return ZConfigGroup(this, name);
}

ZConfigGroup ZConfigBase::group(const QString& name)
{
    return groupImpl(name);
}

const ZConfigGroup ZConfigBase::group(const QString& name) const
{
    return groupImpl(name);
}

bool ZConfigBase::hasGroup(const QString& name) const
{
    return group(name).exists();
}
