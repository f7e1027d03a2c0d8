/*
 * Reads SVG numbers, pairs and delimited items from UTF-16 text. One private grammar reader does
 * the parsing in double; a float reader and a double reader wrap it, and differ in the range they
 * accept and in how they treat a following separator. Both leave their output untouched on failure
 * and otherwise leave the cursor where the next call can go on, so a list is read by calling a
 * reader until the text ends or a call fails.
 */
#include "svg/svg_number_parser.h"

#include <cfloat>
#include <cmath>

namespace Virel {

namespace {

// Beyond this an exponent makes every non-zero mantissa overflow or vanish in double; digits past
// it are still consumed.
constexpr int maxExponent = 100000;

// ASCII digits only. QChar::isDigit also accepts the digits of other scripts, for which
// subtracting '0' would not give the digit's value.
inline bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The grammar of both readers. The mantissa accumulates in double, so no digit count can overflow
// it; the caller decides whether the value fits its precision.
bool readValue(const QChar*& cursor, const QChar* end, double& value)
{
    double sign = 1;
    if (cursor < end && (cursor->unicode() == '+' || cursor->unicode() == '-')) {
        if (cursor->unicode() == '-')
            sign = -1;
        ++cursor;
    }
    if (cursor == end || (!isDigit(*cursor) && cursor->unicode() != '.'))
        return false;
    double mantissa = 0;
    while (cursor < end && isDigit(*cursor)) {
        mantissa = mantissa * 10 + (cursor->unicode() - '0');
        ++cursor;
    }
    if (cursor < end && cursor->unicode() == '.') {
        ++cursor;
        // A point must be followed by a digit: "5." fails, with the cursor already past the point,
        // while ".5" is read as 0.5.
        if (cursor == end || !isDigit(*cursor))
            return false;
        double factor = 1;
        while (cursor < end && isDigit(*cursor)) {
            factor *= 0.1;
            mantissa += factor * (cursor->unicode() - '0');
            ++cursor;
        }
    }
    int exponent = 0;
    // Needs a code unit after the "e", so "1e" yields 1 and leaves the "e". In "2em" the "m" stops
    // it in the same way, while "2e+" is taken as an exponent and fails.
    if (cursor + 1 < end && (cursor->unicode() == 'e' || cursor->unicode() == 'E') && cursor[1].unicode() != 'm'
        && cursor[1].unicode() != 'x') {
        ++cursor;
        int exponentSign = 1;
        if (cursor->unicode() == '+' || cursor->unicode() == '-') {
            if (cursor->unicode() == '-')
                exponentSign = -1;
            ++cursor;
        }
        if (cursor == end || !isDigit(*cursor))
            return false;
        while (cursor < end && isDigit(*cursor)) {
            // Tested before multiplying, so the largest possible result is 99999 * 10 + 9 =
            // 999999, well inside int.
            if (exponent < maxExponent)
                exponent = exponent * 10 + (cursor->unicode() - '0');
            ++cursor;
        }
        exponent *= exponentSign;
    }
    // Zero is kept away from the power: 0 times an infinite power is NaN, and "0e999" would fail
    // instead of giving 0.
    value = mantissa == 0 ? 0.0 : sign * mantissa * std::pow(10.0, exponent);
    if (mantissa == 0 && sign < 0)
        value = -0.0;
    return std::isfinite(value);
}

} // namespace

bool skipSeparator(const QChar*& cursor, const QChar* end)
{
    if (cursor < end && (isSVGSpace(*cursor) || cursor->unicode() == ',')) {
        skipSVGSpaces(cursor, end);
        if (cursor < end && cursor->unicode() == ',')
            ++cursor;
        skipSVGSpaces(cursor, end);
    }
    return cursor < end;
}

bool readNumber(const QChar*& cursor, const QChar* end, float& number, bool skipSeparatorAfter)
{
    double value = 0;
    // The range is tested in double, before the cast, because converting a value too large for
    // float is undefined.
    if (!readValue(cursor, end, value) || std::fabs(value) > double(FLT_MAX))
        return false;
    number = float(value);
    if (skipSeparatorAfter)
        skipSeparator(cursor, end);
    return true;
}

bool readCoordinate(const QChar*& cursor, const QChar* end, double& number)
{
    double value = 0;
    if (!readValue(cursor, end, value))
        return false;
    number = value;
    skipSeparator(cursor, end);
    return true;
}

bool readNumberPair(const DOM::DOMString& text, float& first, float& second)
{
    if (text.isEmpty())
        return false;
    const QChar* cursor = text.unicode();
    const QChar* end = cursor + text.length();
    if (!readNumber(cursor, end, first, true))
        return false;
    if (cursor == end) {
        second = first;
        return true;
    }
    // No separator is skipped after the second number, so whatever follows it, even a space, makes
    // the pair fail.
    return readNumber(cursor, end, second, false) && cursor == end;
}

std::vector<DOM::DOMString> splitDelimitedList(const DOM::DOMString& text, QChar delimiter)
{
    std::vector<DOM::DOMString> items;
    const QChar* cursor = text.unicode();
    const QChar* end = cursor + text.length();
    skipSVGSpaces(cursor, end);
    while (cursor < end) {
        const QChar* start = cursor;
        while (cursor < end && *cursor != delimiter)
            ++cursor;
        // With ';' as delimiter, "a ; b;;c" gives "a" and "b": the second ';' starts an empty item
        // and "c" is not reached.
        if (cursor == start)
            break;
        const QChar* itemEnd = cursor;
        while (itemEnd > start && isSVGSpace(itemEnd[-1]))
            --itemEnd;
        items.emplace_back(start, unsigned(itemEnd - start));
        if (cursor == end)
            break;
        ++cursor;
        skipSVGSpaces(cursor, end);
    }
    return items;
}

} // namespace Virel
