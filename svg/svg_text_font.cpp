#include "svg/svg_text_font.h"

#include "rendering/font.h"
#include "style/render_style.h"
#include "style/svg_style_block.h"
#include "svg/affine_matrix.h"

#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

namespace Virel {

namespace {

// Past this a font is taken at this size and scaled up: glyphs that large look the same either way,
// and a font engine asked for an absurd size would build absurd glyph caches.
constexpr int kLargestPixelSize = 2048;

QFont fontAtPixelSize(const orvel::RenderStyle* style, int pixelSize)
{
    QFont font = style->fontData().qfont();
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

SVGTextFont::SVGTextFont(const orvel::RenderStyle* style, float scale)
    : m_metrics(QFont())
{
    if (!style)
        return;
    const double exact = double(style->svgStyle().fontSizeOr(style->fontData().pixelSize));
    const double onDevice = exact * double(scale);
    if (!(exact > 0) || !std::isfinite(onDevice))
        return;
    const int pixels = int(std::clamp(std::round(onDevice), 1.0, double(kLargestPixelSize)));
    m_font = fontAtPixelSize(style, pixels);
    m_metrics = QFontMetricsF(m_font);
    m_unitsPerPixel = exact / pixels;
    m_valid = true;
}

float SVGTextFont::scaleOf(const AffineMatrix& transform)
{
    const double area = std::fabs(double(transform.a()) * transform.d() - double(transform.b()) * transform.c());
    const double scale = std::sqrt(area);
    return std::isfinite(scale) && scale > 0 ? float(scale) : 1.0f;
}

float SVGTextFont::advance(const QChar* chars, int length) const
{
    if (!m_valid || length <= 0)
        return 0;
    return float(m_metrics.horizontalAdvance(QString::fromRawData(chars, length)) * m_unitsPerPixel);
}

void SVGTextFont::draw(QPainter* painter, float x, float y, const QString& text, bool rightToLeft) const
{
    if (!m_valid || !painter || text.isEmpty())
        return;
    // Within the range where a float still holds every whole number: the text drawing adds
    // advances to the position, which must not overflow.
    constexpr double limit = 1 << 24;
    const double at[2] = {std::isfinite(x) ? std::clamp(double(x), -limit, limit) : 0,
        std::isfinite(y) ? std::clamp(double(y), -limit, limit) : 0};
    painter->save();
    if (m_unitsPerPixel != 1)
        painter->scale(m_unitsPerPixel, m_unitsPerPixel);
    painter->setFont(m_font);
    painter->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    painter->drawText(QPointF(at[0] / m_unitsPerPixel, at[1] / m_unitsPerPixel), text);
    painter->restore();
}

} // namespace Virel
