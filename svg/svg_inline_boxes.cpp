#include "svg/svg_inline_boxes.h"

#include "rendering/font.h"
#include "rendering/render_object.h"
#include "rendering/render_text.h"
#include "style/render_style.h"
#include "svg/svg_text_chunk_walker.h"

#include <algorithm>

namespace Virel {

AffineMatrix SVGCharacterPlacement::glyphTransform() const
{
    // Each step works in the coordinate system the steps before it left, as on a painter.
    AffineMatrix matrix;
    matrix.translate(x, y);
    matrix.rotate(angle);
    if (pathPlacement) {
        matrix.scale(pathPlacement->xScale, pathPlacement->yScale);
        matrix.translate(pathPlacement->xShift, pathPlacement->yShift);
        matrix.rotate(pathPlacement->orientationAngle);
    }
    matrix.translate(double(orientationShiftX) - x, double(orientationShiftY) - y);
    return matrix;
}

// The root box.

SVGRootInlineBox::SVGRootInlineBox(orvel::RenderObject* block)
    : orvel::RootInlineBox(block)
{
}

void SVGRootInlineBox::paintBox(orvel::PaintInfo& info, int tx, int ty)
{
    Q_UNUSED(info);
    Q_UNUSED(tx);
    Q_UNUSED(ty);
}

void SVGRootInlineBox::layoutCharacters()
{
    m_placements.clear();
    m_chunks.clear();
}

int SVGRootInlineBox::placeBoxesHorizontally(int x, int& leftExtent, int& rightExtent)
{
    Q_UNUSED(x);
    leftExtent = 0;
    rightExtent = 0;
    return 0;
}

void SVGRootInlineBox::verticallyAlignBoxes(int& height)
{
    height = this->height();
}

void SVGRootInlineBox::walkChunks(SVGTextChunkWalkerBase& walker, const SVGInlineTextBox* box) const
{
    const int placementCount = int(m_placements.size());
    for (const SVGTextChunkRecord& chunk : m_chunks) {
        if (chunk.boxRanges.isEmpty())
            continue;
        int offset = 0;
        SVGInlineTextBox* started = nullptr;
        for (const SVGTextChunkBoxRange& range : chunk.boxRanges) {
            const int length = range.length();
            if (!range.box || (box && range.box != box)) {
                offset += length;
                continue;
            }
            if (!box) {
                if (!started) {
                    walker.start(range.box);
                } else if (range.box != started) {
                    walker.end(started);
                    walker.start(range.box);
                }
                started = range.box;
            }
            // A chunk recorded past the placements walks only the placements that exist.
            const int first = std::clamp(chunk.start + offset, 0, placementCount);
            const int last = std::clamp(first + std::max(length, 0), first, placementCount);
            const SVGCharacterPlacement* begin = m_placements.data() + first;
            const SVGCharacterPlacement* end = m_placements.data() + last;
            if (box) {
                walker.portion(range.box, range.startOffset, chunk.chunkMatrix, begin, end);
            } else {
                if (walker.setupFill(range.box))
                    walker.portion(range.box, range.startOffset, chunk.chunkMatrix, begin, end);
                if (walker.setupStroke(range.box))
                    walker.portion(range.box, range.startOffset, chunk.chunkMatrix, begin, end);
            }
            offset += length;
        }
        if (!box && started)
            walker.end(started);
    }
}

// The flow box.

void SVGInlineFlowBox::paintBox(orvel::PaintInfo& info, int tx, int ty)
{
    Q_UNUSED(info);
    Q_UNUSED(tx);
    Q_UNUSED(ty);
}

int SVGInlineFlowBox::placeBoxesHorizontally(int x, int& leftExtent, int& rightExtent)
{
    Q_UNUSED(x);
    Q_UNUSED(leftExtent);
    Q_UNUSED(rightExtent);
    return 0;
}

void SVGInlineFlowBox::verticallyAlignBoxes(int& height)
{
    Q_UNUSED(height);
}

// The text box.

SVGRootInlineBox* SVGInlineTextBox::svgRootBox() const
{
    return Virel::svgRootBox(this);
}

float SVGInlineTextBox::glyphWidth(const orvel::RenderStyle* style, int offset) const
{
    if (!style || !object() || !object()->isTextObject())
        return 0;
    const DOM::DOMString text = static_cast<const orvel::RenderText*>(object())->text();
    if (offset < 0 || offset >= int(text.length()))
        return 0;
    int consumed = 0;
    QString glyphName;
    return style->fontData().glyphRunWidth(text.unicode(), offset, 1, 0, consumed, glyphName);
}

float SVGInlineTextBox::glyphHeight(const orvel::RenderStyle* style) const
{
    if (!style)
        return 0;
    const orvel::Font* font = style->fontData().sharedFont();
    return font ? float(font->ascent + font->descent) : 0;
}

FloatRect SVGInlineTextBox::glyphBounds(
    const orvel::RenderStyle* style, int offset, const SVGCharacterPlacement& placement) const
{
    if (!style)
        return FloatRect();
    if (isRightToLeft())
        offset = 2 * start() + (length() - 1) - offset;
    const orvel::Font* font = style->fontData().sharedFont();
    const float ascent = font ? float(font->ascent) : 0;
    FloatRect rect(placement.x, placement.y - ascent, glyphWidth(style, offset), glyphHeight(style));
    const AffineMatrix matrix = placement.glyphTransform();
    if (!matrix.isIdentity())
        rect = matrix.transformRect(rect);
    return rect;
}

SVGRootInlineBox* svgRootBox(const orvel::InlineBox* box)
{
    for (const orvel::InlineBox* b = box; b; b = b->parentFlow()) {
        if (b->isRootBox())
            return b->isSvgRoot() ? static_cast<SVGRootInlineBox*>(const_cast<orvel::InlineBox*>(b)) : nullptr;
    }
    return nullptr;
}

orvel::RenderObject* nearestSVGRootRenderer(orvel::RenderObject* object)
{
    for (orvel::RenderObject* o = object; o; o = o->parent()) {
        if (o->isSVGRootObject())
            return o;
    }
    return nullptr;
}

} // namespace Virel
