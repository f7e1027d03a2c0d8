#ifndef ORVEL_SVG_SVG_NUMBER_PARSER_H
#define ORVEL_SVG_SVG_NUMBER_PARSER_H

#include "core/dom_string.h"

#include <QChar>

#include <vector>

namespace Virel {

// The low-level readers of SVG attribute text. They work on UTF-16 code units through a cursor
// and an end; a reader moves the cursor past what it consumed, and one that fails may have moved
// it. Failure is the boolean result: no reader reports a message or a position.

// SVG white space is exactly space, tab, line feed and carriage return (no form feed).
inline bool isSVGSpace(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r';
}

// Skips white space; true when something is left.
inline bool skipSVGSpaces(const QChar*& cursor, const QChar* end)
{
    while (cursor < end && isSVGSpace(*cursor))
        ++cursor;
    return cursor < end;
}

// After a number: white space, at most one comma, white space. Nothing is skipped unless the
// next code unit is white space or a comma.
bool skipSeparator(const QChar*& cursor, const QChar* end);

// One number: [sign] digits [. digits] [e [sign] digits], or the same starting at the point.
// The "e" of "em" and "ex" ends the number before the unit, and a trailing "e" is left unread.
// A value that is not finite as a float ("1e39") fails like any bad number.
bool readNumber(const QChar*& cursor, const QChar* end, float& number, bool skipSeparatorAfter = true);
// The same grammar in double precision, always consuming a separator after the number.
bool readCoordinate(const QChar*& cursor, const QChar* end, double& number);
// One number, or two with the second ending the text; one alone gives both.
bool readNumberPair(const DOM::DOMString& text, float& first, float& second);
// Items between the delimiters, leading white space skipped and trailing white space trimmed;
// an empty item ends the list.
std::vector<DOM::DOMString> splitDelimitedList(const DOM::DOMString& text, QChar delimiter);

} // namespace Virel

#endif
