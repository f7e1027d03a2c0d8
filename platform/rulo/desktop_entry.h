#ifndef ORVEL_PLATFORM_RULO_DESKTOP_ENTRY_H
#define ORVEL_PLATFORM_RULO_DESKTOP_ENTRY_H

#include <QHash>
#include <QString>
#include <QStringList>

// The keys of a desktop file's main group ("[Desktop Entry]"), unlocalised, as the run and the
// URI filter read application and search-provider files. Values keep their escapes except
// that list values are split at unescaped ';' (or ',' for the keys that use it).
class DesktopEntry {
public:
    // An invalid entry when the file cannot be read or has no main group.
    static DesktopEntry read(const QString& path);

    bool isValid() const { return m_valid; }
    QString path() const { return m_path; }
    // The file name without folder and ".desktop".
    QString entryName() const;
    QString value(const QString& key) const { return m_values.value(key); }
    QStringList list(const QString& key, QChar separator = QLatin1Char(';')) const;
    bool boolValue(const QString& key) const;

    // The desktop files named `entryName` in the applications folders, the user's first.
    static QString locateApplication(const QString& entryName);
    // Every application file, one per entry name (the user's wins).
    static QStringList allApplications();

private:
    QString m_path;
    QHash<QString, QString> m_values;
    bool m_valid = false;
};

#endif
