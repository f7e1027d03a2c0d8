#ifndef ORVEL_CORE_LENGTH_H
#define ORVEL_CORE_LENGTH_H

#include <QtGlobal>

namespace orvel {

enum LengthType { Auto = 0, Relative = 1, Percent = 2, Fixed = 3 };

// A CSS or HTML length packed into one 32-bit word: the type in bits 0 to 2, a quirk flag
// in bit 3 and the signed value in bits 4 to 31. Percentages are kept in 1/128 percent,
// so a percentage resolves as base * value / 12800. Values too large for 28 bits wrap.
class Length {
public:
    Length() = default;
    Length(int value, LengthType type, bool quirk = false)
        : m_packed(qint32((quint32(value) << 4) | (quirk ? 8u : 0u) | (quint32(type) & 7u)))
    {
    }

    static Length fromPacked(qint32 packed)
    {
        Length l;
        l.m_packed = packed;
        return l;
    }

    qint32 packed() const { return m_packed; }
    LengthType type() const { return LengthType(m_packed & 7); }
    int value() const { return m_packed >> 4; }
    bool isQuirk() const { return m_packed & 8; }

    bool isAuto() const { return type() == Auto; }
    bool isRelative() const { return type() == Relative; }
    bool isPercent() const { return type() == Percent; }
    bool isFixed() const { return type() == Fixed; }

    bool operator==(const Length& other) const { return m_packed == other.m_packed; }
    bool operator!=(const Length& other) const { return m_packed != other.m_packed; }

private:
    qint32 m_packed = 0;
};

} // namespace orvel

#endif
