/*
 * Maps DOM positions onto the layout and back: it snaps a position to one that is shown, finds the
 * inline box that shows it, and compares or moves positions by box, caret rectangle and line. Text
 * offsets are converted between DOM and rendered counting on the way, while a line break has a
 * single place, offset 0. The comparisons and the line move all start from inlineBox and the
 * rendered offset it returns. No result is kept, so each answer holds only for the renderers and
 * boxes present at the call.
 */
#include "rendering/rendered_node_position.h"

#include "core/node_impl.h"
#include "editing/rendered_view.h"
#include "rendering/inline_box.h"
#include "rendering/render_text.h"

#include <algorithm>
#include <climits>

namespace orvel {

RenderedNodePosition::RenderedNodePosition(DOM::NodeImpl* node, qint64 renderedOffset)
    : m_position(node, node ? renderedToDomOffset(node->renderer(), renderedOffset) : 0)
{
}

RenderedNodePosition::RenderedNodePosition(const DOM::Position& position)
    : m_position(position)
{
}

RenderedNodePosition RenderedNodePosition::toRenderedPosition() const
{
    DOM::NodeImpl* n = node();
    const RenderObject* renderer = n ? n->renderer() : nullptr;
    if (!renderer)
        return {};
    if (renderer->isLineBreakObject()) {
        // A line break without a box, or any offset in it but 0, counts as not shown.
        return offset() == 0 && renderer->inlineBoxForOffset(0) ? RenderedNodePosition(DOM::Position(n, 0))
                                                                : RenderedNodePosition();
    }
    if (!renderer->isTextObject())
        return *this;
    if (!hasTextBoxes(renderer))
        return {};
    // Going to the rendered offset and back makes DOM offsets that share one rendered offset end
    // up as the same position.
    return RenderedNodePosition(
        DOM::Position(n, renderedToDomOffset(renderer, domToRenderedOffset(renderer, offset()))));
}

InlineBox* RenderedNodePosition::inlineBox(qint64& renderedOffset) const
{
    renderedOffset = 0;
    const RenderObject* renderer = node() ? node()->renderer() : nullptr;
    if (!renderer)
        return nullptr;
    if (renderer->isLineBreakObject()) {
        renderedOffset = offset();
        return renderer->inlineBoxForOffset(0);
    }
    if (renderer->isTextObject()) {
        const auto* text = static_cast<const RenderText*>(renderer);
        // An offset at a box's end shows at the start of the next box (the caret goes to the next
        // line at a wrap); only the last box answers its own end.
        const qint64 c = domToRenderedOffset(renderer, offset());
        // The walk relies on the boxes coming in ascending order of start. With boxes holding 0 to
        // 4 and 6 to 9, offset 5 is past the first and below the second's start, so it answers the
        // second box at 6; offset 10 answers the second box at its end, 6 + 4.
        for (InlineTextBox* box = text->firstTextBox(); box; box = static_cast<InlineTextBox*>(box->objectNextBox())) {
            if (c < box->start()) {
                renderedOffset = box->start();
                return box;
            }
            // The floor of 0 lets an empty box answer for its own start.
            if (c <= box->start() + std::max(box->length() - 1, 0)) {
                renderedOffset = c;
                return box;
            }
            if (!box->objectNextBox()) {
                renderedOffset = box->start() + box->length();
                return box;
            }
        }
        return nullptr;
    }
    renderedOffset = offset();
    // Only the lookup is clamped to the int range; the caller still gets the offset unclamped.
    return renderer->inlineBoxForOffset(int(qBound<qint64>(0, renderedOffset, INT_MAX)));
}

bool RenderedNodePosition::isVisuallyDifferent(const RenderedNodePosition& other) const
{
    if (*this == other || !node() || !other.node() || !node()->renderer() || !other.node()->renderer())
        return false;
    qint64 offsetA = 0;
    qint64 offsetB = 0;
    InlineBox* boxA = inlineBox(offsetA);
    InlineBox* boxB = other.inlineBox(offsetB);
    // This also catches two positions that both have no box and equal offsets.
    if (boxA == boxB && offsetA == offsetB)
        return false;
    // Different boxes or offsets can still put the caret in the same place, so its rectangle
    // decides.
    int ax, ay, aw, ah, bx, by, bw, bh;
    node()->renderer()->caretGeometry(int(offsetA), 0, ax, ay, aw, ah);
    other.node()->renderer()->caretGeometry(int(offsetB), 0, bx, by, bw, bh);
    return ax != bx || ay != by || aw != bw || ah != bh;
}

bool RenderedNodePosition::sharesLine(const RenderedNodePosition& other) const
{
    if (*this == other)
        return true;
    if (!node() || !other.node() || node()->renderer() != other.node()->renderer())
        return false;
    qint64 offsetA = 0;
    qint64 offsetB = 0;
    InlineBox* boxA = inlineBox(offsetA);
    InlineBox* boxB = other.inlineBox(offsetB);
    if (!boxA || !boxB)
        return false;
    return boxA == boxB || boxA->root() == boxB->root();
}

RenderedNodePosition RenderedNodePosition::positionOnOtherLine(int x, bool previous) const
{
    DOM::NodeImpl* start = node();
    const RenderObject* renderer = start ? start->renderer() : nullptr;
    if (!renderer)
        return *this;
    qint64 boxOffset = 0;
    InlineBox* box = inlineBox(boxOffset);
    RootInlineBox* line = box ? box->root() : nullptr;
    // Without a box there is no line to step from, and the search goes straight to the
    // neighbouring leaves.
    InlineRunBox* other = line ? (previous ? line->objectPrevBox() : line->objectNextBox()) : nullptr;
    if (other) {
        int ax = 0;
        int ay = 0;
        if (const RenderObject* block = renderer->containingBlock())
            block->locateInDocument(ax, ay);
        RootInlineBox* otherLine = static_cast<RootInlineBox*>(other);
        InlineBox* leaf = otherLine->leafAtX(x, ax);
        if (!leaf || !leaf->object())
            return *this;
        return RenderedNodePosition(leaf->object()->positionAtPoint(x, ay + otherLine->visualTop()));
    }
    // The first (last) line of the block: the nearest rendered editable leaf of another block.
    DOM::NodeImpl* const block = start->enclosingBlockFlowElement();
    DOM::NodeImpl* leaf = start;
    // The first step is taken before the test, because the start itself lies in the block to be
    // left.
    do {
        leaf = previous ? leaf->previousEditableLeafNode() : leaf->nextEditableLeafNode();
    } while (leaf && leaf->enclosingBlockFlowElement() == block);
    // x plays no part here: going back lands on the leaf's last caret offset, going forward on its
    // first.
    for (; leaf; leaf = previous ? leaf->previousEditableLeafNode() : leaf->nextEditableLeafNode()) {
        const RenderObject* leafRenderer = leaf->renderer();
        if (!leafRenderer)
            continue;
        const RenderedNodePosition candidate(
            DOM::Position(leaf, previous ? leafRenderer->lastCaretOffset() : leafRenderer->firstCaretOffset()));
        const RenderedNodePosition shown = candidate.toRenderedPosition();
        if (!shown.node() || !shown.node()->renderer())
            continue;
        // The first leaf that is shown settles the matter: if it belongs to another editing root,
        // the search does not look past it.
        if (!DOM::inSameEditingRoot(leaf, start))
            return *this;
        return previous ? shown : candidate;
    }
    return *this;
}

} // namespace orvel
