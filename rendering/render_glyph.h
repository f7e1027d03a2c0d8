#ifndef ORVEL_RENDERING_RENDER_GLYPH_H
#define ORVEL_RENDERING_RENDER_GLYPH_H

#include "rendering/render_box.h"

class QPolygon;

namespace orvel {

// A list bullet drawn for a counter of generated content whose list-style type is a glyph (disc,
// circle, square, box, diamond) or none; it takes the size of the letter x in its font.
class RenderGlyph : public RenderBox {
public:
    RenderGlyph(DOM::NodeImpl* node, int glyphType);

    const char* debugClassName() const override { return "RenderGlyph"; }
    bool isGlyphObject() const override { return true; }
    void setStyle(RenderStyle* style) override;
    void computeMinMaxWidths() override;
    int lineHeight(bool firstLine) const override;
    int baselinePosition(bool firstLine) const override;
    void paint(PaintInfo& info, int tx, int ty) override;
    void placeFromInlineBox(InlineBox* box, int start, int length, bool flag) override;
    // Keeps the size of the letter x; the line reads it back.
    void computeWidth() override { }
    void layout() override;

    int glyphType() const { return m_glyphType; }

    // Draws the bullet of a list-style type (disc, circle, square, box, diamond) in colour: shapes
    // in square, the diamond as the given polygon. False for every other type, which has no shape.
    static bool paintBullet(
        QPainter* painter, int type, const QRect& square, const QPolygon& diamond, const QColor& colour);

private:
    qint32 m_glyphType;
};

} // namespace orvel

#endif
