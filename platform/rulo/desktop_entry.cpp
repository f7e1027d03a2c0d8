#include "platform/rulo/desktop_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>

DesktopEntry DesktopEntry::read(const QString& path)
{
    DesktopEntry entry;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entry;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    bool inMainGroup = false;
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            entry.m_valid = entry.m_valid || inMainGroup;
            continue;
        }
        if (!inMainGroup)
            continue;
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // Localised keys ("Name[de]") are not needed by the callers.
        if (key.contains(QLatin1Char('[')))
            continue;
        entry.m_values.insert(key, line.mid(equals + 1).trimmed());
    }
    entry.m_path = path;
    return entry;
}

QString DesktopEntry::entryName() const
{
    QString name = QFileInfo(m_path).fileName();
    if (name.endsWith(QLatin1String(".desktop")))
        name.chop(8);
    return name;
}

QStringList DesktopEntry::list(const QString& key, QChar separator) const
{
    const QString text = value(key);
    QStringList result;
    QString current;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size() && text.at(i + 1) == separator) {
            current += separator;
            ++i;
        } else if (c == separator) {
            if (!current.trimmed().isEmpty())
                result.append(current.trimmed());
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        result.append(current.trimmed());
    return result;
}

bool DesktopEntry::boolValue(const QString& key) const
{
    return value(key).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString DesktopEntry::locateApplication(const QString& entryName)
{
    if (entryName.isEmpty() || entryName.contains(QLatin1Char('/')) || entryName.startsWith(QLatin1Char('.')))
        return QString();
    const QString fileName
        = entryName.endsWith(QLatin1String(".desktop")) ? entryName : entryName + QLatin1String(".desktop");
    const QString found = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, fileName);
    if (!found.isEmpty())
        return found;
    // Service records keep entry names in lower case.
    for (const QString& path : allApplications()) {
        if (QFileInfo(path).fileName().compare(fileName, Qt::CaseInsensitive) == 0)
            return path;
    }
    return QString();
}

QStringList DesktopEntry::allApplications()
{
    QStringList result;
    QSet<QString> seen;
    for (const QString& dirPath : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QDir dir(dirPath);
        for (const QString& name : dir.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
            if (seen.contains(name))
                continue;
            seen.insert(name);
            result.append(dir.filePath(name));
        }
    }
    return result;
}
