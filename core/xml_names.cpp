/*
 * Checks names unit by unit against XML character classes, and separately checks where the colon
 * stands. The two tests are independent, so "a:" is a valid name yet a malformed qualified one.
 */
#include "core/xml_names.h"

namespace DOM {

namespace {

bool isAsciiLetter(ushort u)
{
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool isExtender(ushort u)
{
    switch (u) {
    case 0x00B7:
    case 0x02D0:
    case 0x02D1:
    case 0x0387:
    case 0x0640:
    case 0x0E46:
    case 0x0EC6:
    case 0x3005:
    case 0x309D:
    case 0x309E:
        return true;
    default:
        return (u >= 0x3031 && u <= 0x3035) || (u >= 0x30FC && u <= 0x30FE);
    }
}

// ASCII is decided by explicit lists, other units by Unicode category; what neither admits can
// still pass as an extender.
bool isNameUnit(QChar c)
{
    const ushort u = c.unicode();
    if (isAsciiLetter(u))
        return true;
    if (u < 0x80) {
        if ((u >= '0' && u <= '9') || u == '-' || u == '.' || u == ':' || u == '_')
            return true;
    } else {
        if (c.isLetter())
            return true;
        const QChar::Category category = c.category();
        if (category == QChar::Number_DecimalDigit || category == QChar::Mark_SpacingCombining)
            return true;
    }
    return isExtender(u);
}

} // namespace

bool isValidAttrName(const DOMString& name)
{
    if (name.isEmpty())
        return false;
    const QChar* units = name.unicode();
    const ushort first = units[0].unicode();
    if (first < 0x80) {
        if (!isAsciiLetter(first) && first != '_' && first != ':')
            return false;
    } else if (!units[0].isLetter()) {
        return false;
    }
    // Starts at 0 again, harmlessly: whatever passed the stricter first-unit test passes this one
    // too.
    for (unsigned i = 0; i < name.length(); ++i) {
        if (!isNameUnit(units[i]))
            return false;
    }
    return true;
}

bool isMalformedQualifiedName(const DOMString& name)
{
    if (name.isNull())
        return true;
    // For "a:" the colon is at 1 and the last index is 1, so it is malformed; "a:b" gives 1 and 2.
    // An empty name has no colon and answers false.
    const int colon = name.find(QLatin1Char(':'));
    return colon == 0 || (colon >= 0 && unsigned(colon) == name.length() - 1);
}

} // namespace DOM
