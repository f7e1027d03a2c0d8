#ifndef ORVEL_STYLE_PROPERTY_APPLICATION_HELPERS_H
#define ORVEL_STYLE_PROPERTY_APPLICATION_HELPERS_H

// What the property branches of the style selector share: keyword tables and the common
// inherit and initial handling.

#include "css/css_value_impl.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace orvel {

// The stored value of a keyword from a table of (value id, stored value); otherwise when the
// keyword is not listed.
inline int mapKeywordOr(int valueId, std::initializer_list<std::pair<int, int>> table, int otherwise)
{
    for (const auto& row : table) {
        if (row.first == valueId)
            return row.second;
    }
    return otherwise;
}

inline int mapKeyword(int valueId, std::initializer_list<std::pair<int, int>> table)
{
    return mapKeywordOr(valueId, table, -1);
}

// A number held within [lowest, highest] (a NaN goes to highest) and cut toward zero.
inline int clampedInt(double value, double lowest = -2147483647.0, double highest = 2147483647.0)
{
    return int(std::max(lowest, std::min(highest, value)));
}

// The largest magnitude a Length holds (its value has 28 bits); larger values are clamped to it
// before they are packed, so that they cannot wrap.
constexpr int lengthValueLimit = (1 << 27) - 1;

inline int clampedLengthValue(double value)
{
    return clampedInt(value, -double(lengthValueLimit), double(lengthValueLimit));
}

// Primitive types that are lengths (font-relative ones included) and those of them that are
// absolute.
inline bool isLengthUnit(unsigned short type)
{
    return type >= DOM::CSSPrimitiveValueImpl::CSS_EMS && type <= DOM::CSSPrimitiveValueImpl::CSS_PC;
}

inline bool isAbsoluteUnit(unsigned short type)
{
    return type >= DOM::CSSPrimitiveValueImpl::CSS_PX && type <= DOM::CSSPrimitiveValueImpl::CSS_PC;
}

} // namespace orvel

// Inside a branch of CSSStyleSelector with the style being built in s: inherit copies the
// parent's value (setting the explicit-inherit bit when flag is true), initial writes the
// initial one; both end the branch.
#define ORVEL_INHERIT_INITIAL(getter, setter, initialValue, flag)                                                      \
    if (m_isInherit) {                                                                                                 \
        s->setter(m_parentStyle->getter());                                                                            \
        if (flag)                                                                                                      \
            markExplicitInherit();                                                                                     \
        return;                                                                                                        \
    }                                                                                                                  \
    if (m_isInitial) {                                                                                                 \
        s->setter(initialValue);                                                                                       \
        return;                                                                                                        \
    }

#endif
