#ifndef ORVEL_SVG_SVG_TEXT_FONT_H
#define ORVEL_SVG_SVG_TEXT_FONT_H

#include <QFont>
#include <QFontMetricsF>

class QChar;
class QPainter;
class QString;

namespace orvel {
class RenderStyle;
}

namespace Virel {

class AffineMatrix;

// The font SVG text is measured and drawn with. A drawing's user space is often scaled a long way
// onto the device (a viewBox 100 units wide drawn 1,000 pixels wide), and a font of the text's size
// in whole pixels, held to the minimum font size and advancing in whole pixels, would be that many
// times too coarse. So the text takes its font at the size it has on the device, its exact font
// size times the scale of its user space, measures in fractional units and hands its measures back
// in user units; drawing scales the painter back by the same factor.
class SVGTextFont {
public:
    SVGTextFont(const orvel::RenderStyle* style, float scale);

    // The scale of a user space onto the device: the square root of the transform's area factor, 1
    // when that is not a finite positive number.
    static float scaleOf(const AffineMatrix& transform);

    bool isValid() const { return m_valid; }
    // In user units.
    float advance(const QChar* chars, int length) const;
    float ascent() const { return m_valid ? float(m_metrics.ascent() * m_unitsPerPixel) : 0; }
    float descent() const { return m_valid ? float(m_metrics.descent() * m_unitsPerPixel) : 0; }
    float xHeight() const { return m_valid ? float(m_metrics.xHeight() * m_unitsPerPixel) : 0; }
    // Draws the text with its baseline's start at (x, y) of the painter's user space.
    void draw(QPainter* painter, float x, float y, const QString& text, bool rightToLeft) const;

private:
    QFont m_font;
    QFontMetricsF m_metrics;
    double m_unitsPerPixel = 1;
    bool m_valid = false;
};

} // namespace Virel

#endif
