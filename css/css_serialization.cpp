/*
 * Turns text into CSS source one UTF-16 unit at a time, raw where the syntax allows it and
 * otherwise as a backslash form or a hex escape. The identifier and string writers share the
 * escape helpers, and the URL writer wraps the string writer's quoted output.
 */
#include "css/css_serialization.h"

namespace DOM {

namespace {

// The closing space ends the escape, so a hex digit that follows is not read into it: a line feed
// before "b" becomes "\a b".
void appendCodeEscape(QString& out, ushort code)
{
    out += QLatin1Char('\\');
    out += QString::number(code, 16);
    out += QLatin1Char(' ');
}

bool isControl(ushort c)
{
    return (c >= 0x1 && c <= 0x1F) || c == 0x7F;
}

} // namespace

QString serializeCSSIdentifier(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const int length = text.size();
    for (int i = 0; i < length; ++i) {
        const ushort c = text.at(i).unicode();
        if (c == 0) {
            out += QChar(0xFFFD);
        } else if (isControl(c)) {
            appendCodeEscape(out, c);
        } else if (c >= '0' && c <= '9' && (i == 0 || (i == 1 && text.at(0) == QLatin1Char('-')))) {
            // A digit here would start a number, so "1a" becomes "\31 a" and "-1" becomes "-\31 ".
            appendCodeEscape(out, c);
        } else if (i == 0 && c == '-' && length == 1) {
            out += QLatin1String("\\-");
        } else if (c >= 0x80 || c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')
            || (c >= 'A' && c <= 'Z')) {
            out += QChar(c);
        } else {
            out += QLatin1Char('\\');
            out += QChar(c);
        }
    }
    return out;
}

QString serializeCSSString(const QString& text, QChar quote)
{
    QString out;
    out.reserve(text.size() + 2);
    out += quote;
    for (const QChar ch : text) {
        const ushort c = ch.unicode();
        if (c == 0)
            out += QChar(0xFFFD);
        else if (isControl(c))
            appendCodeEscape(out, c);
        else if (ch == quote || c == '\\') {
            out += QLatin1Char('\\');
            out += ch;
        } else
            out += ch;
    }
    out += quote;
    return out;
}

QString serializeCSSURL(const QString& text)
{
    return QLatin1String("url(") + serializeCSSString(text) + QLatin1Char(')');
}

} // namespace DOM
