/*
 * Sizes a box that has no children and maps points on the page to a place before or after it. Such
 * a box offers two caret offsets, 0 and 1, so both point methods come down to choosing a side. The
 * sizing works from the natural size, so a subclass that measures its own has to set it before
 * calling layout() here.
 */
#include "rendering/render_replaced.h"

#include "rendering/inline_box.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderReplaced);

RenderReplaced::RenderReplaced(DOM::NodeImpl* node, const char* className)
    : RenderBox(node)
    , m_className(className)
{
    setFlag(IsAtomicInline, true);
}

void RenderReplaced::setStyle(RenderStyle* newStyle)
{
    RenderBox::setStyle(newStyle);
    // Set again after the base call so that the box stays atomic inline whatever the new style
    // brings.
    setFlag(IsAtomicInline, true);
}

void RenderReplaced::layout()
{
    // The box's replaced width and height rules: the style's sizes, else the natural size.
    computeWidth();
    computeHeight();
    markNeedsLayout(false);
}

void RenderReplaced::computeMinMaxWidths()
{
    const int width = replacedContentWidth() + horizontalBordersPaddings();
    assignWidth(width);
    const RenderStyle* s = style();
    // A percentage lets the box shrink to nothing in a narrow container.
    const bool shrinks = s
        && (s->width().isPercent() || s->height().isPercent() || s->minWidth().isPercent() || s->minHeight().isPercent()
            || s->maxWidth().isPercent() || s->maxHeight().isPercent());
    // Content 300 wide with 4 of borders and paddings gives 304 for both bounds, or 0 and 304 with
    // a percentage.
    setIntrinsicWidths(shrinks ? 0 : width, width);
    setFlag(WidthBoundsValid, true);
}

int RenderReplaced::classifySelectionPoint(int x, int y, int tx, int ty, DOM::NodeImpl*& node, int& offset) const
{
    node = isAnonymous() ? nullptr : this->node();
    offset = 0;
    const int left = tx + xPosition();
    const int top = ty + yPosition();
    if (y < top)
        return PointBefore;
    if (y > top + boxHeight()) {
        offset = 1;
        return PointAfter;
    }
    if (x > left + boxWidth()) {
        offset = 1;
        return PointAfterInLine;
    }
    if (x < left)
        return PointBeforeInLine;
    // With a width of 100, x = left + 50 still gives 0 and left + 51 gives 1.
    offset = x > left + boxWidth() / 2 ? 1 : 0;
    return PointInside;
}

DOM::Position RenderReplaced::positionAtPoint(int x, int y) const
{
    DOM::NodeImpl* element = isAnonymous() ? nullptr : node();
    InlineBox* box = placeholderBox();
    RootInlineBox* line = box ? box->root() : nullptr;
    if (!line)
        return DOM::Position(element, 0);
    int cx = 0;
    int cy = 0;
    if (const RenderObject* block = containingBlock())
        block->locateInDocument(cx, cy);
    const auto* next = static_cast<const RootInlineBox*>(line->objectNextBox());
    const int lineTop = line->visualTop();
    // The line reaches down to the top of the next one, so a point in a gap between them belongs
    // to this line.
    const int lineBottom = next ? next->visualTop() : line->visualBottom();
    if (y < cy + lineTop)
        return DOM::Position(element, firstCaretOffset());
    if (y >= cy + lineBottom)
        return DOM::Position(element, lastCaretOffset());
    if (!element)
        return RenderBox::positionAtPoint(x, y);
    return DOM::Position(element, x > cx + xPosition() + boxWidth() / 2 ? 1 : 0);
}

} // namespace orvel
