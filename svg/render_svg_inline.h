#ifndef ORVEL_SVG_RENDER_SVG_INLINE_H
#define ORVEL_SVG_RENDER_SVG_INLINE_H

#include "rendering/render_inline.h"
#include "svg/float_geometry.h"
#include "svg/vector_path.h"

#include <QList>

namespace Virel {

class SVGTextPathElement;

// An inline SVG child of a text (an "a" inside text): its boxes on the text's line are SVG flow
// boxes, which the text's root box places and paints.
class RenderSVGInline : public orvel::RenderInline {
public:
    explicit RenderSVGInline(DOM::NodeImpl* node);

    bool needsOwnLayer() const override { return false; }
    const char* debugClassName() const override { return "RenderSVGInline"; }
    orvel::InlineFlowBox* makeLineBox(orvel::RenderArena* arena) override;
};

// "tspan" and "altGlyph".
class RenderSVGTSpan : public RenderSVGInline {
public:
    explicit RenderSVGTSpan(DOM::NodeImpl* node);

    const char* debugClassName() const override { return "RenderSVGTSpan"; }
    // The rectangles of the element's boxes in the document, under the absolute transform;
    // nothing until the boxes sit on an SVG line.
    void absoluteContentRects(QList<PixelRect>& rects) const;
};

// "textPath": supplies the path its glyphs are laid along.
class RenderSVGTextPath final : public RenderSVGInline {
public:
    explicit RenderSVGTextPath(SVGTextPathElement* element);

    const char* debugClassName() const override { return "RenderSVGTextPath"; }
    void absoluteContentRects(QList<PixelRect>& rects) const;

    // The outline of the "path" element the reference names, through that element's own
    // transform; empty when it names no path element. Looked up afresh on every call.
    VectorPath pathForLayout() const;
    // A percentage as a fraction (50% gives 0.5), any other unit as its plain value.
    float startOffsetFraction() const;

    const VectorPath& layoutPath() const { return m_layoutPath; }
    void setLayoutPath(const VectorPath& path) { m_layoutPath = path; }

private:
    VectorPath m_layoutPath;
};

// The rectangles of the line boxes of an inline SVG renderer, for the two kinds above.
void svgInlineContentRects(const orvel::RenderFlow* flow, QList<PixelRect>& rects);

} // namespace Virel

#endif
