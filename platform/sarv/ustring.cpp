/*
 * Builds, joins, narrows and strictly parses the engine's strings on top of one QString, which
 * also carries the difference between null and empty.
 */
#include "platform/sarv/ustring.h"

#include <limits>

namespace Sarv {

UString::UString(const char* latin1)
    : m_string(latin1 ? QString::fromLatin1(latin1) : QString())
{
}

UString::UString(const QChar* units, int length)
    : m_string(units, length)
{
}

UString UString::from(int value)
{
    return UString(QString::number(value));
}

UString UString::from(unsigned value)
{
    return UString(QString::number(value));
}

UString& UString::append(const UString& other)
{
    // Null joined to null stays null; any other pair gives a non-null result, even when both are
    // empty.
    if (m_string.isNull() && other.m_string.isNull())
        return *this;
    if (m_string.isNull())
        m_string = QLatin1String("");
    m_string.append(other.m_string);
    return *this;
}

QByteArray UString::latin1() const
{
    return m_string.toLatin1();
}

QByteArray UString::ascii() const
{
    QByteArray out(m_string.size(), Qt::Uninitialized);
    for (int i = 0; i < m_string.size(); ++i) {
        const ushort unit = m_string.at(i).unicode();
        out[i] = unit < 0x80 ? char(unit) : '?';
    }
    return out;
}

uint32_t UString::toStrictUInt32(bool* ok) const
{
    if (ok)
        *ok = false;
    const int length = m_string.size();
    // 4294967295 has ten digits. The bound also keeps the 64-bit sum from overflowing, so the
    // range test can wait until after the loop: "4294967296" is refused only there.
    if (length == 0 || length > 10)
        return 0;
    const QChar* units = m_string.constData();
    if (units[0] == QLatin1Char('0') && length > 1)
        return 0;
    uint64_t value = 0;
    for (int i = 0; i < length; ++i) {
        const ushort unit = units[i].unicode();
        if (unit < '0' || unit > '9')
            return 0;
        value = value * 10 + (unit - '0');
    }
    if (value > std::numeric_limits<uint32_t>::max())
        return 0;
    if (ok)
        *ok = true;
    return uint32_t(value);
}

UString operator+(const UString& a, const UString& b)
{
    UString result(a);
    result.append(b);
    return result;
}

} // namespace Sarv
