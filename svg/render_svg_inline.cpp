/*
 * Makes the line boxes of inline SVG text content, reports their rectangles in the document, and
 * finds the path that text on a path follows. The rectangles need line boxes under an SVG root
 * box; until those exist the caller's list is left as it was. The path lookup gives an empty path
 * as soon as one of its steps fails.
 */
#include "svg/render_svg_inline.h"

#include "core/document_impl.h"
#include "svg/svg_inline_boxes.h"
#include "svg/svg_styled_transformable_element.h"
#include "svg/svg_text_path_element.h"

namespace Virel {

void svgInlineContentRects(const orvel::RenderFlow* flow, QList<PixelRect>& rects)
{
    orvel::InlineFlowBox* first = flow->firstLineBox();
    SVGRootInlineBox* root = first ? svgRootBox(first) : nullptr;
    const orvel::RenderObject* text = root ? root->object() : nullptr;
    if (!text)
        return;
    const AffineMatrix matrix = flow->absoluteTransform();
    for (orvel::InlineRunBox* box = first; box; box = box->objectNextBox()) {
        // The offsets of text, flow and box are added before the matrix applies: 10, 0 and 5 give
        // an x of 15.
        const FloatRect rect(text->xPosition() + flow->xPosition() + box->x(),
            text->yPosition() + flow->yPosition() + box->y(), box->width(), box->height());
        rects.append(matrix.transformRect(rect).toPixelRect());
    }
}

RenderSVGInline::RenderSVGInline(DOM::NodeImpl* node)
    : orvel::RenderInline(node)
{
}

orvel::InlineFlowBox* RenderSVGInline::makeLineBox(orvel::RenderArena* arena)
{
    return new (arena) SVGInlineFlowBox(this);
}

RenderSVGTSpan::RenderSVGTSpan(DOM::NodeImpl* node)
    : RenderSVGInline(node)
{
}

void RenderSVGTSpan::absoluteContentRects(QList<PixelRect>& rects) const
{
    svgInlineContentRects(this, rects);
}

RenderSVGTextPath::RenderSVGTextPath(SVGTextPathElement* element)
    : RenderSVGInline(element)
{
}

void RenderSVGTextPath::absoluteContentRects(QList<PixelRect>& rects) const
{
    svgInlineContentRects(this, rects);
}

VectorPath RenderSVGTextPath::pathForLayout() const
{
    const auto* element = static_cast<const SVGTextPathElement*>(node());
    DOM::DocumentImpl* document = element ? element->document() : nullptr;
    if (!document)
        return VectorPath();
    const DOM::DOMString id = SVGURIReference::fragmentTarget(element->href(), document);
    if (id.isEmpty())
        return VectorPath();
    DOM::ElementImpl* target = document->getElementById(id);
    // Only a "path" element is accepted; a reference to another shape gives an empty path,
    // although that shape has an outline too.
    if (!target || !target->isSVGElement() || target->id() != SVGNames::pathTag.id())
        return VectorPath();
    const auto* svgTarget = static_cast<const SVGElement*>(target);
    if (!svgTarget->isTransformableKind())
        return VectorPath();
    const auto* path = static_cast<const SVGStyledTransformableElement*>(svgTarget);
    VectorPath geometry = path->shapePath();
    // Applied to the local copy, so the element's path stays as it is. A point at x 0 under a
    // translation of 20 comes out at 20.
    geometry.applyMatrix(path->ownTransform());
    return geometry;
}

float RenderSVGTextPath::startOffsetFraction() const
{
    const auto* element = static_cast<const SVGTextPathElement*>(node());
    return element ? element->startOffset().valueAsPercentage() : 0;
}

} // namespace Virel
