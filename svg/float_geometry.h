#ifndef ORVEL_SVG_FLOAT_GEOMETRY_H
#define ORVEL_SVG_FLOAT_GEOMETRY_H

#include <QPointF>
#include <QRectF>

namespace Virel {

class PixelRect;

// A point in single precision; built from numbers or Qt points by narrowing.
class FloatPoint {
public:
    FloatPoint() = default;
    FloatPoint(double x, double y)
        : m_x(float(x))
        , m_y(float(y))
    {
    }
    FloatPoint(const QPointF& point)
        : FloatPoint(point.x(), point.y())
    {
    }

    float x() const { return m_x; }
    float y() const { return m_y; }
    void setX(float x) { m_x = x; }
    void setY(float y) { m_y = y; }
    QPointF toQPointF() const { return QPointF(m_x, m_y); }

    bool operator==(const FloatPoint& other) const { return m_x == other.m_x && m_y == other.m_y; }
    bool operator!=(const FloatPoint& other) const { return !(*this == other); }

private:
    float m_x = 0;
    float m_y = 0;
};

// A width and height in single precision: radii and scale pairs.
class FloatExtent {
public:
    FloatExtent() = default;
    FloatExtent(double width, double height)
        : m_width(float(width))
        , m_height(float(height))
    {
    }

    float width() const { return m_width; }
    float height() const { return m_height; }
    void setWidth(float width) { m_width = width; }
    void setHeight(float height) { m_height = height; }

    bool operator==(const FloatExtent& other) const { return m_width == other.m_width && m_height == other.m_height; }

private:
    float m_width = 0;
    float m_height = 0;
};

// A rectangle of whole pixels.
class PixelRect {
public:
    PixelRect() = default;
    PixelRect(int x, int y, int width, int height)
        : m_x(x)
        , m_y(y)
        , m_width(width)
        , m_height(height)
    {
    }

    int x() const { return m_x; }
    int y() const { return m_y; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    bool operator==(const PixelRect& other) const
    {
        return m_x == other.m_x && m_y == other.m_y && m_width == other.m_width && m_height == other.m_height;
    }

private:
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
};

// A rectangle in single precision, origin first. Empty when its width or height is not above 0.
class FloatRect {
public:
    FloatRect() = default;
    FloatRect(double x, double y, double width, double height)
        : m_x(float(x))
        , m_y(float(y))
        , m_width(float(width))
        , m_height(float(height))
    {
    }
    FloatRect(const QRectF& rect)
        : FloatRect(rect.x(), rect.y(), rect.width(), rect.height())
    {
    }
    explicit FloatRect(const PixelRect& rect)
        : m_x(float(rect.x()))
        , m_y(float(rect.y()))
        , m_width(float(rect.width()))
        , m_height(float(rect.height()))
    {
    }

    float x() const { return m_x; }
    float y() const { return m_y; }
    float width() const { return m_width; }
    float height() const { return m_height; }
    float right() const { return m_x + m_width; }
    float bottom() const { return m_y + m_height; }
    void setX(float x) { m_x = x; }
    void setY(float y) { m_y = y; }
    void setWidth(float width) { m_width = width; }
    void setHeight(float height) { m_height = height; }
    FloatPoint origin() const { return FloatPoint(double(m_x), double(m_y)); }
    QRectF toQRectF() const { return QRectF(m_x, m_y, m_width, m_height); }

    // NaN sizes count as empty too.
    bool isEmpty() const { return !(m_width > 0) || !(m_height > 0); }
    // The open intervals overlap on both axes: rectangles that only touch do not intersect.
    bool intersects(const FloatRect& other) const;
    bool contains(const FloatRect& other) const;
    void unite(const FloatRect& other);
    // The smallest pixel rectangle covering this one: the origin floored, the far edges ceiled,
    // each saturated to the int range.
    PixelRect toPixelRect() const;

    bool operator==(const FloatRect& other) const
    {
        return m_x == other.m_x && m_y == other.m_y && m_width == other.m_width && m_height == other.m_height;
    }
    bool operator!=(const FloatRect& other) const { return !(*this == other); }

private:
    float m_x = 0;
    float m_y = 0;
    float m_width = 0;
    float m_height = 0;
};

// Converts to int rounding toward zero, saturating at the int range; NaN gives 0. Every
// float-to-int conversion of the SVG code goes through it or its floor and ceiling forms.
int saturatedInt(double value);
int saturatedFloor(double value);
int saturatedCeil(double value);

} // namespace Virel

#endif
