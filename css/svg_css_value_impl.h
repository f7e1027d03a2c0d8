#ifndef ORVEL_CSS_SVG_CSS_VALUE_IMPL_H
#define ORVEL_CSS_SVG_CSS_VALUE_IMPL_H

#include "css/css_value_impl.h"

#include <QColor>

namespace DOM {

// The base of the values of the SVG presentation properties.
class SVGCSSValueImpl : public CSSValueImpl {
public:
    unsigned short cssValueType() const override { return CSS_SVG_VALUE; }
    virtual bool isSVGColor() const { return false; }
    virtual bool isSVGPaint() const { return false; }
};

// A colour of stop-color, flood-color or lighting-color. The colour keeps its alpha.
class SVGColorImpl : public SVGCSSValueImpl {
public:
    enum SVGColorType : unsigned short {
        SVG_COLORTYPE_UNKNOWN = 0,
        SVG_COLORTYPE_RGBCOLOR = 1,
        SVG_COLORTYPE_RGBCOLOR_ICCCOLOR = 2,
        SVG_COLORTYPE_CURRENTCOLOR = 3
    };
    enum { SVGWrongTypeError = 301 };

    SVGColorImpl() = default;
    explicit SVGColorImpl(unsigned short colorType);
    // A colour named by a text the platform colour class knows; invalid (of type 1) otherwise.
    explicit SVGColorImpl(const DOMString& text);
    explicit SVGColorImpl(const QColor& color);

    DOMString cssText() const override;
    bool isSVGColor() const override { return true; }

    unsigned short colorType() const { return m_colorType; }
    QColor color() const { return m_color; }
    QRgb rgbColor() const { return m_color.rgba(); }
    // Sets the colour from a name or "#" form; an unknown text changes nothing and reports 301.
    void setRGBColor(const DOMString& text, int& exceptionCode);

protected:
    // "#rrggbb" for an opaque colour, "rgba(r, g, b, a)" for a translucent one.
    static DOMString colorText(const QColor& color);

    unsigned short m_colorType = SVG_COLORTYPE_UNKNOWN;
    QColor m_color;
};

// A paint of fill or stroke.
class SVGPaintImpl : public SVGColorImpl {
public:
    enum SVGPaintType {
        SVG_PAINTTYPE_UNKNOWN = 0,
        SVG_PAINTTYPE_RGBCOLOR = 1,
        SVG_PAINTTYPE_RGBCOLOR_ICCCOLOR = 2,
        SVG_PAINTTYPE_NONE = 101,
        SVG_PAINTTYPE_CURRENTCOLOR = 102,
        SVG_PAINTTYPE_URI_NONE = 103,
        SVG_PAINTTYPE_URI_CURRENTCOLOR = 104,
        SVG_PAINTTYPE_URI_RGBCOLOR = 105,
        SVG_PAINTTYPE_URI_RGBCOLOR_ICCCOLOR = 106,
        SVG_PAINTTYPE_URI = 107
    };

    SVGPaintImpl() = default;
    explicit SVGPaintImpl(int paintType);
    explicit SVGPaintImpl(const DOMString& uri);
    explicit SVGPaintImpl(const QColor& color);
    SVGPaintImpl(const DOMString& uri, const QColor& color);
    SVGPaintImpl(int paintType, const DOMString& uri, const DOMString& colorText, const DOMString& iccText);

    DOMString cssText() const override;
    bool isSVGPaint() const override { return true; }

    int paintType() const { return m_paintType; }
    DOMString uri() const { return m_uri; }
    void setPaint(int paintType, const DOMString& uri, const DOMString& colorText, const DOMString& iccText);

    // Shared for the life of the process; callers must not change them.
    static SVGPaintImpl* defaultFill();
    static SVGPaintImpl* defaultStroke();

private:
    int m_paintType = SVG_PAINTTYPE_UNKNOWN;
    DOMString m_uri;
};

} // namespace DOM

#endif
