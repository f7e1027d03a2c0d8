#ifndef ORVEL_SVG_RENDER_PATH_H
#define ORVEL_SVG_RENDER_PATH_H

#include "core/vector.h"
#include "rendering/render_object.h"
#include "svg/affine_matrix.h"
#include "svg/float_geometry.h"
#include "svg/vector_path.h"

class QPen;

namespace Virel {

class SVGStyledTransformableElement;

// The renderer of every SVG shape. At each layout it takes its element's path and transform; at
// paint it applies the transform and the clip path and lets the fill and stroke paint servers
// draw the path.
class RenderPath final : public orvel::RenderObject {
public:
    explicit RenderPath(SVGStyledTransformableElement* element);

    bool needsOwnLayer() const override { return false; }
    const char* debugClassName() const override { return "RenderPath"; }
    bool isSVGPathObject() const override { return true; }
    // The fill bounding box; with stroke, the bounds of the outline the stroke paints as well.
    QRectF localBoundingRect(bool withStroke) const override;
    AffineMatrix ownTransform() const override { return m_localTransform; }
    int lineHeight(bool firstLine) const override;
    int baselinePosition(bool firstLine) const override;
    // Only in the foreground phase.
    void paint(orvel::PaintInfo& info, int tx, int ty) override;
    void layout() override;
    // The shape's stroke box is kept as the old style painted it, for the repaint before the
    // layout the new one brings.
    void setStyle(orvel::RenderStyle* style) override;
    // The box the shape paints, in the outermost root's box, not that whole box.
    void invalidateDisplay(int kind) override;
    // The rectangle queries of the render tree (client rectangles) answer the box the shape covers,
    // through its fixed bounds rectangle; a renderer takes no CSS box of its own.
    QList<QRectF> clientRectList() const override;

    // Whether the point (in the renderer's own coordinates) lies in the path by the style's fill
    // rule; false for an empty path, and with fill required also when nothing fills it.
    bool fillContains(const FloatPoint& point, bool fillRequired) const;
    // The box with stroke in document coordinates, through the absolute transform.
    PixelRect fixedBoundsRect() const;
    void addFixedBoundsRect(VirelBase::Vector<PixelRect>& list) const;

    const VectorPath& path() const { return m_path; }

private:
    SVGStyledTransformableElement* shapeElement() const;
    // The pen the stroke paints with, for the bounds of the outline; false when nothing strokes.
    bool strokePen(QPen& pen) const;

    VectorPath m_path;
    // Caches, emptied whenever the path is replaced.
    mutable FloatRect m_fillBoundingBox;
    mutable FloatRect m_strokeBoundingBox;
    AffineMatrix m_localTransform;
};

} // namespace Virel

#endif
