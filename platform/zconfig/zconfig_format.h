#ifndef ORVEL_PLATFORM_ZCONFIG_ZCONFIG_FORMAT_H
#define ORVEL_PLATFORM_ZCONFIG_ZCONFIG_FORMAT_H

#include <QString>
#include <QStringList>

// The text format of configuration files, shared by the reader and the writer.
//
//   # a comment line (kept when the file is written back)
//   key=value                 entries before any header belong to the default group ""
//   [Group]
//   key=value
//   [Group][Sub]              a nested group
//
// Keys and values are trimmed. Inside keys, values and group names a backslash starts an escape:
// \\ backslash, \n line feed, \t tab, \r carriage return, \s a space (written for leading or
// trailing spaces), \xHH any other character below U+0020 and the characters that would change
// the meaning of a line ("=" in keys, "[" and "]" in group names). In a list, items are separated
// by "," and a comma inside an item is written \,; in an XDG list items end with ";" and a semicolon
// inside an item is written \;. An unknown escape is kept as written.
namespace ZConfigFormat {

// Nested group names are held as one key: the names joined by this separator.
constexpr QChar groupSeparator()
{
    return QChar(0x1d);
}

struct Line {
    enum Kind { Blank, Comment, Group, Entry, Invalid };
    Kind kind = Blank;
    QString group; // Group: the joined group key
    QString key; // Entry: the unescaped key
    QString raw; // Entry: the value as written in the file
};

Line parseLine(const QString& line);

QString unescape(const QString& raw);
QString escapeValue(const QString& value);
QString escapeKey(const QString& key);
QString groupHeader(const QString& groupKey);

QStringList splitList(const QString& raw, QChar separator);
QString joinList(const QStringList& items);

} // namespace ZConfigFormat

#endif
