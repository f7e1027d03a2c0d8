/*
 * Stores SVG colours and paints and writes them back as CSS text. A paint is a colour with a paint
 * type on top: the paint type picks the text first, and what it does not handle itself falls to
 * the colour, which writes something only when its own colour type is the RGB one. Colour names go
 * through one helper, so constructors and setters accept the same texts.
 */
#include "css/svg_css_value_impl.h"

#include <cmath>

namespace DOM {

namespace {

QColor namedColor(const DOMString& text)
{
    const QString name = text.string();
    return QColor::isValidColor(name) ? QColor(name) : QColor();
}

} // namespace

SVGColorImpl::SVGColorImpl(unsigned short colorType)
    : m_colorType(colorType)
{
}

SVGColorImpl::SVGColorImpl(const DOMString& text)
    : m_colorType(SVG_COLORTYPE_RGBCOLOR)
    , m_color(namedColor(text))
{
}

SVGColorImpl::SVGColorImpl(const QColor& color)
    : m_colorType(SVG_COLORTYPE_RGBCOLOR)
    , m_color(color)
{
}

// Alpha is written in thousandths. For alpha 100, 100 * 1000 / 255 is 392.16, rounded up to 393
// and written as 0.393; reading back gives 0.393 * 255 = 100.2, truncated to 100. Rounding to the
// nearest, 0.392, would give 99.96 and so 99.
DOMString SVGColorImpl::colorText(const QColor& color)
{
    if (!color.isValid())
        return DOMString();
    if (color.alpha() == 255)
        return DOMString(color.name());
    // Alpha is written rounded up so that reading it back (which truncates) gives the same byte.
    return DOMString(QStringLiteral("rgba(%1, %2, %3, %4)")
                         .arg(color.red())
                         .arg(color.green())
                         .arg(color.blue())
                         .arg(QString::number(std::ceil(color.alpha() * 1000 / 255.0) / 1000, 'g', 3)));
}

DOMString SVGColorImpl::cssText() const
{
    return m_colorType == SVG_COLORTYPE_RGBCOLOR ? colorText(m_color) : DOMString();
}

// The code is written only on failure, so the caller must set it to 0 beforehand.
void SVGColorImpl::setRGBColor(const DOMString& text, int& exceptionCode)
{
    const QColor color = namedColor(text);
    if (!color.isValid()) {
        exceptionCode = SVGWrongTypeError;
        return;
    }
    m_color = color;
}

SVGPaintImpl::SVGPaintImpl(int paintType)
    : m_paintType(paintType)
{
}

SVGPaintImpl::SVGPaintImpl(const DOMString& uri)
    : m_paintType(SVG_PAINTTYPE_URI_RGBCOLOR)
    , m_uri(uri)
{
}

SVGPaintImpl::SVGPaintImpl(const QColor& color)
    : SVGColorImpl(color)
    , m_paintType(SVG_PAINTTYPE_RGBCOLOR)
{
}

SVGPaintImpl::SVGPaintImpl(const DOMString& uri, const QColor& color)
    : SVGColorImpl(color)
    , m_paintType(SVG_PAINTTYPE_URI_RGBCOLOR)
    , m_uri(uri)
{
}

SVGPaintImpl::SVGPaintImpl(int paintType, const DOMString& uri, const DOMString& colorText, const DOMString&)
    : SVGColorImpl(colorText)
    , m_paintType(paintType)
    , m_uri(uri)
{
}

DOMString SVGPaintImpl::cssText() const
{
    switch (m_paintType) {
    case SVG_PAINTTYPE_NONE:
        return DOMString("none");
    case SVG_PAINTTYPE_CURRENTCOLOR:
        return DOMString("currentColor");
    case SVG_PAINTTYPE_URI:
    case SVG_PAINTTYPE_URI_NONE:
    case SVG_PAINTTYPE_URI_CURRENTCOLOR:
        return m_uri;
    default:
        return SVGColorImpl::cssText();
    }
}

// Switching to none or currentColor changes the type alone: the old colour and URI stay stored,
// but cssText does not write them. The last argument is not used.
void SVGPaintImpl::setPaint(int paintType, const DOMString& uri, const DOMString& colorText, const DOMString&)
{
    m_paintType = paintType;
    if (paintType == SVG_PAINTTYPE_RGBCOLOR) {
        const QColor color = namedColor(colorText);
        if (color.isValid()) {
            m_color = color;
            // A paint made from a type alone has an unknown colour type, with which cssText would
            // write nothing for the new colour.
            m_colorType = SVG_COLORTYPE_RGBCOLOR;
        }
    } else if (paintType == SVG_PAINTTYPE_URI) {
        m_uri = uri;
    }
}

SVGPaintImpl* SVGPaintImpl::defaultFill()
{
    static SVGPaintImpl* paint = [] {
        auto* p = new SVGPaintImpl(QColor(Qt::black));
        // This reference is never given back, so users that take and drop their own cannot bring
        // the count to zero.
        p->ref();
        return p;
    }();
    return paint;
}

SVGPaintImpl* SVGPaintImpl::defaultStroke()
{
    static SVGPaintImpl* paint = [] {
        auto* p = new SVGPaintImpl(SVG_PAINTTYPE_NONE);
        p->ref();
        return p;
    }();
    return paint;
}

} // namespace DOM
