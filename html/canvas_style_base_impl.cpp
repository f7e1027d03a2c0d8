#include "html/canvas_style_base_impl.h"

#include "html/canvas_color_parser.h"

#include <QGradient>

#include <cmath>

namespace DOM {

QColor CanvasColorImpl::parseColor(const DOMString& text)
{
    return parseCanvasColorText(text.string());
}

DOMString CanvasColorImpl::colorToString(const QColor& color)
{
    if (color.alpha() == 255)
        return DOMString::format("#%02x%02x%02x", color.red(), color.green(), color.blue());
    const double alpha = color.alphaF();
    // A whole-number alpha (only 0 can occur) keeps a decimal point, as scripts expect a number
    // that reads as fractional.
    const char* suffix = alpha == std::floor(alpha) ? ".0)" : ")";
    return DOMString::format("rgba(%d, %d, %d, %.6g%s", color.red(), color.green(), color.blue(), alpha, suffix);
}

CanvasColorImpl* CanvasColorImpl::fromString(const DOMString& text)
{
    const QColor color = parseColor(text);
    return color.isValid() ? new CanvasColorImpl(color) : nullptr;
}

CanvasGradientImpl::CanvasGradientImpl(QGradient* gradient, float innerOffset, bool reversed)
    : m_gradient(gradient)
    , m_innerOffset(innerOffset)
    , m_reversed(reversed)
{
}

CanvasGradientImpl::~CanvasGradientImpl() = default;

QBrush CanvasGradientImpl::toBrush() const
{
    return QBrush(*m_gradient);
}

namespace {

bool fuzzyEqual(double a, double b)
{
    if (a == 0 || b == 0)
        return std::fabs(a - b) <= 1e-12;
    return std::fabs(a - b) * 1e12 <= qMin(std::fabs(a), std::fabs(b));
}

} // namespace

void CanvasGradientImpl::addColorStop(float offset, const DOMString& colorText, int& code)
{
    if (!std::isfinite(offset) || offset < 0 || offset > 1) {
        code = 1;
        return;
    }
    const QColor color = CanvasColorImpl::parseColor(colorText);
    if (!color.isValid()) {
        code = 12;
        return;
    }
    float t = offset;
    if (m_gradient->type() == QGradient::RadialGradient)
        t = (1 - m_innerOffset) * (m_reversed ? 1 - t : t) + m_innerOffset;
    // Two stops at one position would collapse into one; the later one moves a hair to the right
    // so that both colours meet there.
    // (A gradient without stops reports two default ones; they do not count.)
    const QGradientStops stops = m_hasStops ? m_gradient->stops() : QGradientStops();
    for (const QGradientStop& stop : stops) {
        if (fuzzyEqual(t, stop.first)) {
            t = qMin(t + 0.00001f, 1.0f);
            break;
        }
    }
    m_gradient->setColorAt(t, color);
    m_hasStops = true;
}

CanvasPatternImpl::CanvasPatternImpl(const QImage& image, bool repeatX, bool repeatY, bool originUnclean)
    : m_image(image)
    , m_repeatX(repeatX)
    , m_repeatY(repeatY)
    , m_originUnclean(originUnclean)
{
}

QBrush CanvasPatternImpl::toBrush() const
{
    // A texture brush of a null image paints garbage or nothing depending on the engine; an empty
    // source paints nothing.
    if (m_image.isNull())
        return QBrush(Qt::NoBrush);
    return QBrush(m_image);
}

} // namespace DOM
