#ifndef ORVEL_SVG_RENDER_SVG_ROOT_H
#define ORVEL_SVG_RENDER_SVG_ROOT_H

#include "rendering/render_replaced.h"
#include "svg/affine_matrix.h"
#include "svg/float_geometry.h"

namespace Virel {

class SVGSVGElement;

// The box of an "svg" element. The outermost one stands in the CSS layout like an image (300 x 150
// unless the style sizes it, or the document element's own lengths do) and draws its content in its content box,
// shifted by the pan offset and fitted by the viewBox, clipped to that box. A nested one is an SVG renderer like the
// others: it takes no layer, float or positioning, sits at its element's x and y in its parent's user space and clips
// to its viewport.
class RenderSVGRoot final : public orvel::RenderReplaced {
public:
    explicit RenderSVGRoot(SVGSVGElement* element);

    bool acceptsChildren() const override { return true; }
    // Children are linked as they come: no table part wraps SVG content.
    void addChild(orvel::RenderObject* child, orvel::RenderObject* before = nullptr) override;
    bool isSVGRootObject() const override { return true; }
    bool needsOwnLayer() const override;
    QRectF localBoundingRect(bool) const override { return QRectF(); }
    AffineMatrix ownTransform() const override { return AffineMatrix(); }
    // The map of the root's user space into document coordinates; the one paint uses.
    AffineMatrix absoluteTransform() const override;
    void paint(orvel::PaintInfo& info, int tx, int ty) override;
    void layout() override;
    // Only a percentage width, or an auto width with a percentage height, lets the box shrink to
    // nothing in a narrow container.
    void computeMinMaxWidths() override;
    void setStyle(orvel::RenderStyle* style) override;
    // The svg element that is a document of its own fills the view it is shown in: its width and
    // height (100 % when absent) are taken of the view's visible size. Any other outermost one
    // keeps the size of an image without one.
    int naturalWidth() const override;
    int naturalHeight() const override;
    // A nested root repaints its viewport through the outermost one, whose box holds everything
    // SVG paints.
    void invalidateDisplay(int kind) override;
    // The outermost root repaints what changed inside it, not its whole box.
    bool repaintsMarkedDescendants() const override { return !isNested(); }
    // A child's area is repainted as it goes: nothing marks it once it is out of the tree.
    bool removeChild(orvel::RenderObject* child) override;

    // The element's size: (0, 0, width, height) in its parent's user space.
    void computeViewportRect();
    FloatRect viewport() const { return m_viewport; }
    // Under another SVG element rather than in CSS content.
    bool isNested() const;
    // The map of the user space into the coordinates of the box's content origin (outermost) or of
    // the parent's user space (nested), and the clip rectangle in those coordinates.
    AffineMatrix contentTransform() const;
    QRectF contentClip() const;
    // The two as the content was last laid out and painted, for repaints: a nested root's element
    // may have changed since, and its content stays where it was until the next layout. The
    // outermost root's are always the current ones: a change to them repaints its whole box.
    AffineMatrix placedContentTransform() const;
    QRectF placedContentClip() const;

private:
    SVGSVGElement* svgElement() const;
    // The element when it is its document's document element, else null.
    SVGSVGElement* documentRootElement() const;
    void paintContent(orvel::PaintInfo& info);
    // Repaints where the renderers marked below were painted, and once laid out where they are.
    void repaintMarkedContent();

    FloatRect m_viewport;
    AffineMatrix m_placedTransform;
    QRectF m_placedClip;
};

} // namespace Virel

#endif
