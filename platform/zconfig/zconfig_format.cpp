#include "platform/zconfig/zconfig_format.h"

namespace ZConfigFormat {

namespace {

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

void appendHex(QString& out, QChar c)
{
    static const char digits[] = "0123456789abcdef";
    const ushort u = c.unicode();
    out += QLatin1String("\\x");
    out += QLatin1Char(digits[(u >> 4) & 0xf]);
    out += QLatin1Char(digits[u & 0xf]);
}

// Escapes control characters, backslashes and the characters in `extra`; a leading or trailing
// space becomes \s so that trimming on reading keeps it.
QString escape(const QString& text, const QString& extra, const QString& listSeparators)
{
    QString out;
    out.reserve(text.size() + 8);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            continue;
        case '\n':
            out += QLatin1String("\\n");
            continue;
        case '\t':
            out += QLatin1String("\\t");
            continue;
        case '\r':
            out += QLatin1String("\\r");
            continue;
        case ' ':
            if (i == 0 || i == text.size() - 1)
                out += QLatin1String("\\s");
            else
                out += c;
            continue;
        default:
            break;
        }
        if (listSeparators.contains(c)) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f || extra.contains(c)) {
            appendHex(out, c);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString unescape(const QString& raw)
{
    if (!raw.contains(QLatin1Char('\\')))
        return raw;
    QString out;
    out.reserve(raw.size());
    for (int i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c != QLatin1Char('\\') || i + 1 == raw.size()) {
            out += c;
            continue;
        }
        const QChar n = raw.at(i + 1);
        switch (n.unicode()) {
        case '\\':
            out += QLatin1Char('\\');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case 's':
            out += QLatin1Char(' ');
            break;
        case ',':
        case ';':
            out += n;
            break;
        case 'x': {
            const int hi = i + 2 < raw.size() ? hexValue(raw.at(i + 2)) : -1;
            const int lo = i + 3 < raw.size() ? hexValue(raw.at(i + 3)) : -1;
            if (hi < 0 || lo < 0) {
                out += c;
                out += n;
                break;
            }
            out += QChar(hi * 16 + lo);
            i += 2;
            break;
        }
        default:
            out += c;
            out += n;
            break;
        }
        ++i;
    }
    return out;
}

QString escapeValue(const QString& value)
{
    return escape(value, QString(), QString());
}

QString escapeKey(const QString& key)
{
    QString out = escape(key, QStringLiteral("=[]"), QString());
    // A key written with a leading "#" would read back as a comment.
    if (out.startsWith(QLatin1Char('#')))
        out.replace(0, 1, QStringLiteral("\\x23"));
    return out;
}

QString groupHeader(const QString& groupKey)
{
    QString out;
    const QStringList names = groupKey.split(groupSeparator());
    for (const QString& name : names) {
        out += QLatin1Char('[');
        out += escape(name, QStringLiteral("[]"), QString());
        out += QLatin1Char(']');
    }
    return out;
}

QStringList splitList(const QString& raw, QChar separator)
{
    QStringList items;
    QString current;
    for (int i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == QLatin1Char('\\') && i + 1 < raw.size()) {
            // Keep the escape for unescape(), which also turns "\," and "\;" into the plain character.
            current += c;
            current += raw.at(i + 1);
            ++i;
        } else if (c == separator) {
            items << unescape(current);
            current.clear();
        } else {
            current += c;
        }
    }
    items << unescape(current);
    return items;
}

QString joinList(const QStringList& items)
{
    QStringList escaped;
    escaped.reserve(items.size());
    for (const QString& item : items)
        escaped << escape(item, QString(), QStringLiteral(","));
    return escaped.join(QLatin1Char(','));
}

Line parseLine(const QString& text)
{
    Line line;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return line;
    if (trimmed.startsWith(QLatin1Char('#'))) {
        line.kind = Line::Comment;
        return line;
    }
    if (trimmed.startsWith(QLatin1Char('['))) {
        QStringList names;
        int pos = 0;
        while (pos < trimmed.size() && trimmed.at(pos) == QLatin1Char('[')) {
            const int close = trimmed.indexOf(QLatin1Char(']'), pos + 1);
            if (close < 0)
                break;
            names << unescape(trimmed.mid(pos + 1, close - pos - 1));
            pos = close + 1;
        }
        if (pos != trimmed.size() || names.isEmpty() || names.contains(QString())) {
            line.kind = Line::Invalid;
            return line;
        }
        line.kind = Line::Group;
        line.group = names.join(groupSeparator());
        return line;
    }
    const int eq = trimmed.indexOf(QLatin1Char('='));
    const QString key = eq < 0 ? QString() : trimmed.left(eq).trimmed();
    if (key.isEmpty()) {
        line.kind = Line::Invalid;
        return line;
    }
    line.kind = Line::Entry;
    line.key = unescape(key);
    line.raw = trimmed.mid(eq + 1).trimmed();
    return line;
}

} // namespace ZConfigFormat
