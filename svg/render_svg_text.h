#ifndef ORVEL_SVG_RENDER_SVG_TEXT_H
#define ORVEL_SVG_RENDER_SVG_TEXT_H

#include "rendering/render_block.h"
#include "svg/affine_matrix.h"
#include "svg/float_geometry.h"

#include <QList>

namespace Virel {

class SVGTextElement;

// A block whatever its style says: SVG text is laid out by the block and line machinery and
// then placed glyph by glyph, and it never floats, is never positioned and takes no layer.
class RenderSVGBlock : public orvel::RenderBlock {
public:
    explicit RenderSVGBlock(DOM::NodeImpl* node);

    void setStyle(orvel::RenderStyle* style) override;
};

// The renderer of a "text" element: one line of SVG boxes, placed from the first x and y of the
// element, under the element's own transform.
class RenderSVGText final : public RenderSVGBlock {
public:
    explicit RenderSVGText(SVGTextElement* element);

    // The renderer of a text element (the SVG inline text answers the SVG text kind test too).
    static bool isSVGTextRenderer(const orvel::RenderObject* object);

    bool needsOwnLayer() const override { return false; }
    const char* debugClassName() const override { return "RenderSVGText"; }
    bool isSVGTextObject() const override { return true; }
    // In the text's parent's user space.
    QRectF localBoundingRect(bool withStroke) const override { return relativeBoundingBox(withStroke).toQRectF(); }
    AffineMatrix ownTransform() const override { return m_localTransform; }
    orvel::InlineFlowBox* makeLineBox(orvel::RenderArena* arena) override;
    void paint(orvel::PaintInfo& info, int tx, int ty) override;
    void layout() override;
    // SVG text keeps one line, however narrow the box around it: no width limit breaks it.
    int availableLineWidth(int y, bool* canClear = nullptr) const override;
    // The text repaints as a whole, where its last layout put it: its line boxes may be gone by
    // the time a change inside asks, and its children's boxes stand where the glyph placement
    // moved them from. The area of a child is thus the text's.
    void invalidateDisplay(int kind) override;
    void invalidateArea(int x, int y, int width, int height, int kind, bool fixed) override;

    // The union of the boxes of the text's line, moved by the block's position; with the stroke,
    // grown by the stroke width on every side when there is a stroke.
    FloatRect relativeBoundingBox(bool withStroke) const;
    // The bounding box with the stroke through the absolute transform, one pixel wider around.
    PixelRect absoluteRepaintRect() const;
    // The rectangles of the boxes of the line in the document, under the absolute transform;
    // nothing outside SVG content.
    void absoluteContentRects(QList<PixelRect>& rects) const;
    // The repaint rectangle of the last layout.
    PixelRect cachedRepaintRect() const { return m_cachedRepaintRect; }

private:
    SVGTextElement* textElement() const;

    AffineMatrix m_localTransform;
    PixelRect m_cachedRepaintRect;
    // The rectangle of the last layout in the outermost root's box; empty before the first, when
    // nothing is painted yet. Not known: the whole root box repaints.
    QRect m_rootRepaintRect;
    bool m_rootRepaintKnown = true;
};

} // namespace Virel

#endif
