#include "svg/svg_repaint.h"

#include "core/document_impl.h"
#include "rendering/render_object.h"
#include "style/render_style.h"
#include "style/svg_style_block.h"
#include "svg/render_svg_container.h"
#include "svg/render_svg_root.h"
#include "svg/render_svg_text.h"

#include <cmath>

namespace Virel {

namespace {

// Antialiased edges reach into the pixels around the geometry.
constexpr int kAntialiasingSlack = 1;

// The kind test alone does not make the class: stand-ins for the root answer it too.
const RenderSVGRoot* asSVGRoot(const orvel::RenderObject* renderer)
{
    return renderer->isSVGRootObject() ? dynamic_cast<const RenderSVGRoot*>(renderer) : nullptr;
}

bool isFiniteRect(const QRectF& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height());
}

// A map that a rectangle can go through and come back from.
bool isUsable(const AffineMatrix& m)
{
    for (double v : {m.a(), m.b(), m.c(), m.d(), m.e(), m.f()}) {
        if (!std::isfinite(v))
            return false;
    }
    return m.isInvertible();
}

// A filter or a marker draws outside the renderer's box, by an extent only it knows.
bool paintsOutsideItsBox(const orvel::RenderObject* renderer)
{
    const orvel::RenderStyle* style = renderer->style();
    if (!style)
        return false;
    const SVGStyleBlock& svg = style->svgStyle();
    if (!svg.filter.isEmpty())
        return true;
    return renderer->isSVGPathObject()
        && (!svg.markerStart.isEmpty() || !svg.markerMid.isEmpty() || !svg.markerEnd.isEmpty());
}

// The map of a renderer's coordinates into its parent's, as paint applies it.
AffineMatrix toParent(const orvel::RenderObject* renderer)
{
    if (renderer->isSVGContainerObject())
        return static_cast<const RenderSVGContainer*>(renderer)->viewportTransform() * renderer->ownTransform();
    return renderer->ownTransform();
}

// What the renderer paints, in its parent's coordinates; false when that cannot be told. A
// container's own bounding box leaves out nested roots, whose content it paints all the same, so
// its children are asked here one by one.
bool paintedBoxInParent(const orvel::RenderObject* renderer, QRectF& box)
{
    box = QRectF();
    if (renderer->isSVGHiddenContainerObject())
        return true;
    if (paintsOutsideItsBox(renderer))
        return false;
    if (const RenderSVGRoot* nested = asSVGRoot(renderer)) {
        box = nested->placedContentClip();
        return isFiniteRect(box);
    }
    const AffineMatrix matrix = toParent(renderer);
    if (!isUsable(matrix))
        return false;
    QRectF own;
    if (renderer->isSVGContainerObject()) {
        for (const orvel::RenderObject* child = renderer->firstChildRenderer(); child; child = child->nextSibling()) {
            QRectF childBox;
            if (!paintedBoxInParent(child, childBox))
                return false;
            if (!childBox.isEmpty())
                own = own.isEmpty() ? childBox : own.united(childBox);
        }
    } else {
        own = renderer->localBoundingRect(true);
    }
    if (own.isEmpty())
        return true;
    box = matrix.transformRect(own);
    return isFiniteRect(box);
}

} // namespace

RenderSVGRoot* outermostSVGRoot(const orvel::RenderObject* renderer)
{
    for (const orvel::RenderObject* up = renderer; up; up = up->parent()) {
        const RenderSVGRoot* root = asSVGRoot(up);
        if (root && !root->isNested())
            return const_cast<RenderSVGRoot*>(root);
    }
    return nullptr;
}

bool repaintRectInRootBox(const orvel::RenderObject* renderer, QRect& rect, RenderSVGRoot*& root)
{
    rect = QRect();
    root = nullptr;
    if (!renderer)
        return false;
    // What lies inside SVG text repaints with the text: the text's layout places its boxes.
    const orvel::RenderObject* painter = renderer;
    for (const orvel::RenderObject* up = renderer; up && !up->isSVGRootObject(); up = up->parent()) {
        if (RenderSVGText::isSVGTextRenderer(up)) {
            painter = up;
            break;
        }
    }
    if (painter->isSVGRootObject() && (!asSVGRoot(painter) || !asSVGRoot(painter)->isNested()))
        return false;
    QRectF box;
    if (!paintedBoxInParent(painter, box))
        return false;
    for (const orvel::RenderObject* up = painter->parent(); up; up = up->parent()) {
        if (up->isSVGRootObject()) {
            const RenderSVGRoot* svg = asSVGRoot(up);
            if (!svg)
                return false;
            const AffineMatrix matrix = svg->placedContentTransform();
            if (!isUsable(matrix))
                return false;
            // Each root clips its content to its viewport.
            if (!box.isEmpty())
                box = matrix.transformRect(box).intersected(svg->placedContentClip());
            if (!svg->isNested()) {
                if (!isFiniteRect(box))
                    return false;
                root = const_cast<RenderSVGRoot*>(svg);
                if (!box.isEmpty())
                    rect = box.toAlignedRect().adjusted(
                        -kAntialiasingSlack, -kAntialiasingSlack, kAntialiasingSlack, kAntialiasingSlack);
                return true;
            }
        } else if (up->isSVGHiddenContainerObject()) {
            // Nothing under it is painted.
            box = QRectF();
            continue;
        } else if (up->isSVGContainerObject()) {
            const AffineMatrix matrix = toParent(up);
            if (!isUsable(matrix))
                return false;
            if (!box.isEmpty())
                box = matrix.transformRect(box);
        } else {
            return false;
        }
        if (paintsOutsideItsBox(up))
            return false;
    }
    return false;
}

void repaintInRootBox(const orvel::RenderObject* renderer, const QRect& rect, RenderSVGRoot* root, int kind)
{
    if (root) {
        if (!rect.isEmpty())
            root->invalidateArea(rect.x(), rect.y(), rect.width(), rect.height(), kind, false);
        return;
    }
    if (RenderSVGRoot* outermost = outermostSVGRoot(renderer))
        outermost->invalidateDisplay(kind);
}

void repaintSVGRenderer(const orvel::RenderObject* renderer, int kind)
{
    QRect rect;
    RenderSVGRoot* root = nullptr;
    // Without a rectangle the root stays null, and the whole box is repainted.
    repaintRectInRootBox(renderer, rect, root);
    repaintInRootBox(renderer, rect, root, kind);
}

void repaintLeavingChild(orvel::RenderObject* child)
{
    DOM::DocumentImpl* document = child ? child->document() : nullptr;
    if (document && document->renderer())
        child->invalidateDisplay(1);
}

} // namespace Virel
