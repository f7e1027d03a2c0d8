/*
 * Tests and combines float rectangles and converts them to whole pixels. The pixel conversion
 * widens to double, rounds outward and goes through the saturating helpers, so extreme input ends
 * at the int limits instead of overflowing.
 */
#include "svg/float_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Virel {

int saturatedInt(double value)
{
    // NaN would slip past both range checks below, and casting it or an out-of-range double to int
    // is undefined.
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

int saturatedFloor(double value)
{
    return saturatedInt(std::floor(value));
}

int saturatedCeil(double value)
{
    return saturatedInt(std::ceil(value));
}

bool FloatRect::intersects(const FloatRect& other) const
{
    if (isEmpty() || other.isEmpty())
        return false;
    return m_x < other.right() && other.m_x < right() && m_y < other.bottom() && other.m_y < bottom();
}

bool FloatRect::contains(const FloatRect& other) const
{
    return m_x <= other.m_x && right() >= other.right() && m_y <= other.m_y && bottom() >= other.bottom();
}

void FloatRect::unite(const FloatRect& other)
{
    // An empty rectangle adds nothing, not even its position.
    if (other.isEmpty())
        return;
    if (isEmpty()) {
        *this = other;
        return;
    }
    // The far edges depend on the old origin and size, so all four edges are computed before any
    // member is written.
    const float left = std::min(m_x, other.m_x);
    const float top = std::min(m_y, other.m_y);
    const float farRight = std::max(right(), other.right());
    const float farBottom = std::max(bottom(), other.bottom());
    m_x = left;
    m_y = top;
    m_width = farRight - left;
    m_height = farBottom - top;
}

PixelRect FloatRect::toPixelRect() const
{
    // In double, so that the far edge of a rectangle near the float range stays finite, and the
    // differences in 64 bits before they saturate.
    const int left = saturatedFloor(double(m_x));
    const int top = saturatedFloor(double(m_y));
    // With x 1.5 and width 2, left is 1 and farRight is ceil(3.5) = 4, giving a width of 3.
    const long long farRight = saturatedCeil(double(m_x) + double(m_width));
    const long long farBottom = saturatedCeil(double(m_y) + double(m_height));
    const long long width = std::max(0LL, farRight - left);
    const long long height = std::max(0LL, farBottom - top);
    return PixelRect(left, top, int(std::min<long long>(width, INT_MAX)), int(std::min<long long>(height, INT_MAX)));
}

} // namespace Virel
