#include "html/presentational_attribute.h"

#include <algorithm>

namespace orvel {

bool isAttributeSpace(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x85 || u == 0xA0 || c.isSpace();
}

namespace {

bool isDecimalDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c.category() == QChar::Number_DecimalDigit;
}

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

} // namespace

QString lengthAttributeText(const QString& text, bool numberOnly, bool multiLength)
{
    const int length = text.length();
    int pos = 0;
    while (pos < length && isAttributeSpace(text.at(pos)))
        ++pos;
    if (pos == length)
        return QString();
    if (text.at(pos) == QLatin1Char('+') || text.at(pos) == QLatin1Char('-'))
        ++pos;
    const int digitsStart = pos;
    while (pos < length && isDecimalDigit(text.at(pos)))
        ++pos;
    if (pos == digitsStart)
        return QString();

    // The leading blanks and the sign go into the conversion too; digits it cannot read (other scripts, or more
    // than fit) count as 0, as they always have.
    bool ok = false;
    qlonglong value = text.left(pos).trimmed().toLongLong(&ok);
    if (!ok)
        value = 0;
    value = std::clamp<qlonglong>(value, -8192, 8191);

    QString unit = QStringLiteral("px");
    if (!numberOnly || multiLength) {
        for (int i = pos; i < length; ++i) {
            const QChar c = text.at(i);
            if (multiLength && c == QLatin1Char('*')) {
                unit.clear();
                break;
            }
            if (c == QLatin1Char('%')) {
                unit = QStringLiteral("%");
                break;
            }
        }
    }
    if (numberOnly)
        unit.clear();
    return QString::number(value) + unit;
}

QString legacyColorText(const QString& text)
{
    QString digits = text;
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    const int n = digits.length();
    if (n < 4)
        return QString();

    // Three runs of c characters; positions past the end read as 0 and characters that are no hex digit add 0.
    // Only the last eight digits of a run fit the component, as they always did.
    const int c = (n + 2) / 3;
    quint32 components[3] = {0, 0, 0};
    int m = c - 1;
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < c; ++i) {
            const int at = k * c + i;
            const int digit = at < n ? hexValue(digits.at(at)) : -1;
            components[k] <<= 4;
            if (digit > 0) {
                components[k] += quint32(digit);
                m = std::min(m, i);
            }
        }
    }

    // Keep the two digits after the leading zeros common to all three components. When the non-zero digits all
    // sit in the last place (c - m == 1) those are the last two digits of each run; shifting by a negative
    // amount there used to make every such colour black.
    const int shift = std::max(0, ((c - m) * 4 - 8)) % 32;
    QString result = QStringLiteral("#");
    for (quint32 component : components)
        result += QString::number((component >> shift) & 0xFF, 16).rightJustified(2, QLatin1Char('0'));
    return result;
}

} // namespace orvel
