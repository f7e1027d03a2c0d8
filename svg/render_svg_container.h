#ifndef ORVEL_SVG_RENDER_SVG_CONTAINER_H
#define ORVEL_SVG_RENDER_SVG_CONTAINER_H

#include "rendering/render_container.h"
#include "svg/affine_matrix.h"
#include "svg/float_geometry.h"

class QPainter;

namespace Virel {

// The renderer of an SVG element that groups others. It takes no space in CSS layout and no
// layer: it lays out every child again at each of its own layouts, and paints them inside its
// transform and clip path, through the paint walk of the boxes above the SVG content.
class RenderSVGContainer : public orvel::RenderContainer {
public:
    explicit RenderSVGContainer(DOM::NodeImpl* node);

    bool acceptsChildren() const override { return true; }
    bool needsOwnLayer() const override { return false; }
    // Children are linked as they come: no table part wraps SVG content.
    void addChild(orvel::RenderObject* child, orvel::RenderObject* before = nullptr) override;
    bool removeChild(orvel::RenderObject* child) override;
    const char* debugClassName() const override { return "RenderSVGContainer"; }
    bool isSVGContainerObject() const override { return true; }
    // The children's boxes united in this container's coordinates.
    QRectF localBoundingRect(bool withStroke) const override;
    AffineMatrix ownTransform() const override { return m_localTransform; }
    int lineHeight(bool firstLine) const override;
    int baselinePosition(bool firstLine) const override;
    void paint(orvel::PaintInfo& info, int tx, int ty) override;
    void computeMinMaxWidths() override { setFlag(WidthBoundsValid, true); }
    void layout() override;
    int boxWidth() const override { return m_width; }
    int boxHeight() const override { return m_height; }
    // What the children paint, in the outermost root's box.
    void invalidateDisplay(int kind) override;

    // Takes the element's transform; true when it changed.
    virtual bool refreshLocalTransform() { return false; }
    // The map of the children's coordinates into this container's, after the local transform.
    virtual AffineMatrix viewportTransform() const { return AffineMatrix(); }
    void applyLocalTransformToPainter(orvel::PaintInfo& info) const;

    // Moves child out of the container it is in and appends it here, its subtree with it; the child of
    // an ancestor of this container, or the container itself, stays where it is.
    void takeOverChild(orvel::RenderObject* child);

    bool drawsContents() const { return m_drawsContents; }
    void setDrawsContents(bool on) { m_drawsContents = on; }

protected:
    void setLocalTransform(const AffineMatrix& matrix) { m_localTransform = matrix; }
    // Laid out without marking the ancestors: they are being laid out already, and a mark that
    // climbed would schedule another layout of the view.
    void layoutChildren(bool markAll);

private:
    void computeSizeFromStyle();

    int m_width = 0;
    int m_height = 0;
    bool m_drawsContents = true;
    AffineMatrix m_localTransform;
};

// "g" and the other grouping elements: the element's own transform.
class RenderSVGTransformableContainer final : public RenderSVGContainer {
public:
    explicit RenderSVGTransformableContainer(DOM::NodeImpl* node);

    const char* debugClassName() const override { return "RenderSVGTransformableContainer"; }
    bool refreshLocalTransform() override;
};

// "defs" and gradients: children are kept and laid out, nothing is painted.
class RenderSVGHiddenContainer final : public RenderSVGContainer {
public:
    explicit RenderSVGHiddenContainer(DOM::NodeImpl* node);

    const char* debugClassName() const override { return "RenderSVGHiddenContainer"; }
    bool isSVGHiddenContainerObject() const override { return true; }
    QRectF localBoundingRect(bool) const override { return QRectF(); }
    AffineMatrix ownTransform() const override { return AffineMatrix(); }
    AffineMatrix absoluteTransform() const override { return AffineMatrix(); }
    int lineHeight(bool) const override { return 0; }
    int baselinePosition(bool) const override { return 0; }
    void paint(orvel::PaintInfo&, int, int) override { }
    void layout() override;
    // Nothing of it is painted.
    void invalidateDisplay(int) override { }
};

// The clip path the renderer's style names, applied to the painter with the given bounding box
// for clip paths in bounding-box units; the renderer's element becomes a client of the clipper.
// Nothing happens when the name finds no clip path.
void clipRenderer(orvel::RenderObject* renderer, QPainter* painter, const FloatRect& boundingBox);

// Links an SVG renderer's child straight into its list, as the SVG containers and root do.
void linkSVGChild(orvel::RenderContainer* parent, orvel::RenderObject* child, orvel::RenderObject* before);

} // namespace Virel

#endif
