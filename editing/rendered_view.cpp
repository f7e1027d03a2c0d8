#include "editing/rendered_view.h"

#include "core/node_impl.h"
#include "rendering/inline_box.h"
#include "rendering/render_text.h"

#include <algorithm>
#include <climits>

namespace orvel {

namespace {

const RenderText* textRenderer(const RenderObject* renderer)
{
    return renderer && renderer->isTextObject() && !renderer->isLineBreakObject()
        ? static_cast<const RenderText*>(renderer)
        : nullptr;
}

} // namespace

qint64 domToRenderedOffset(const RenderObject* renderer, qint64 domOffset)
{
    if (renderer && renderer->isLineBreakObject())
        return 0;
    const RenderText* text = textRenderer(renderer);
    return text ? text->renderedOffsetOf(int(qBound<qint64>(0, domOffset, INT_MAX))) : domOffset;
}

qint64 renderedToDomOffset(const RenderObject* renderer, qint64 renderedOffset)
{
    if (renderer && renderer->isLineBreakObject())
        return 0;
    const RenderText* text = textRenderer(renderer);
    return text ? text->domOffsetOf(int(qBound<qint64>(0, renderedOffset, INT_MAX))) : renderedOffset;
}

bool hasTextBoxes(const RenderObject* renderer)
{
    const RenderText* text = textRenderer(renderer);
    return text && text->firstTextBox();
}

bool textBoxesShow(const RenderObject* renderer, qint64 renderedOffset, bool backward)
{
    const RenderText* text = textRenderer(renderer);
    for (const InlineTextBox* box = text ? text->firstTextBox() : nullptr; box;
         box = static_cast<const InlineTextBox*>(box->objectNextBox())) {
        const qint64 start = box->start();
        const qint64 end = start + box->length();
        if (backward ? start < renderedOffset && renderedOffset <= end
                     : start <= renderedOffset && renderedOffset <= std::max(start, end - 1))
            return true;
    }
    return false;
}

DOM::Position toRenderedPosition(const DOM::Position& position)
{
    DOM::NodeImpl* node = position.node();
    const RenderObject* renderer = node ? node->renderer() : nullptr;
    if (!renderer)
        return DOM::Position();
    if (renderer->isLineBreakObject())
        return position.offset() == 0 && renderer->inlineBoxForOffset(0) ? DOM::Position(node, 0) : DOM::Position();
    if (!renderer->isTextObject())
        return position;
    if (!hasTextBoxes(renderer))
        return DOM::Position();
    return DOM::Position(node, renderedToDomOffset(renderer, domToRenderedOffset(renderer, position.offset())));
}

InlineBox* inlineBoxFor(const DOM::Position& position, qint64& offsetInBox)
{
    offsetInBox = 0;
    const RenderObject* renderer = position.node() ? position.node()->renderer() : nullptr;
    if (!renderer)
        return nullptr;
    if (renderer->isLineBreakObject()) {
        offsetInBox = position.offset();
        return renderer->inlineBoxForOffset(0);
    }
    if (const RenderText* text = textRenderer(renderer)) {
        // An offset at a box's end shows at the start of the next box (the caret goes to the next
        // line at a wrap); only the last box answers its own end.
        const qint64 c = domToRenderedOffset(renderer, position.offset());
        for (InlineTextBox* box = text->firstTextBox(); box; box = static_cast<InlineTextBox*>(box->objectNextBox())) {
            if (c < box->start()) {
                offsetInBox = box->start();
                return box;
            }
            if (c <= box->start() + std::max(box->length() - 1, 0)) {
                offsetInBox = c;
                return box;
            }
            if (!box->objectNextBox()) {
                offsetInBox = box->start() + box->length();
                return box;
            }
        }
        return nullptr;
    }
    offsetInBox = position.offset();
    return renderer->inlineBoxForOffset(int(qBound<qint64>(0, offsetInBox, INT_MAX)));
}

bool isVisuallyDifferent(const DOM::Position& a, const DOM::Position& b)
{
    if (a == b || !a.node() || !b.node() || !a.node()->renderer() || !b.node()->renderer())
        return false;
    qint64 offsetA = 0;
    qint64 offsetB = 0;
    InlineBox* boxA = inlineBoxFor(a, offsetA);
    InlineBox* boxB = inlineBoxFor(b, offsetB);
    if (boxA == boxB && offsetA == offsetB)
        return false;
    int ax, ay, aw, ah, bx, by, bw, bh;
    a.node()->renderer()->caretGeometry(int(offsetA), 0, ax, ay, aw, ah);
    b.node()->renderer()->caretGeometry(int(offsetB), 0, bx, by, bw, bh);
    return ax != bx || ay != by || aw != bw || ah != bh;
}

bool isOnSameLine(const DOM::Position& a, const DOM::Position& b)
{
    if (a == b)
        return true;
    if (!a.node() || !b.node() || a.node()->renderer() != b.node()->renderer())
        return false;
    qint64 offsetA = 0;
    qint64 offsetB = 0;
    InlineBox* boxA = inlineBoxFor(a, offsetA);
    InlineBox* boxB = inlineBoxFor(b, offsetB);
    if (!boxA || !boxB)
        return false;
    return boxA == boxB || boxA->root() == boxB->root();
}

namespace {

// The position on the neighbouring line of the position's block, or, past the block's first
// (last) line, at the end (start) of the nearest rendered leaf of another block in the same
// editing root; the position itself when there is none.
DOM::Position positionOnOtherLine(const DOM::Position& position, int x, bool above)
{
    DOM::NodeImpl* node = position.node();
    const RenderObject* renderer = node ? node->renderer() : nullptr;
    if (!renderer)
        return position;
    qint64 offset = 0;
    InlineBox* box = inlineBoxFor(position, offset);
    RootInlineBox* line = box ? box->root() : nullptr;
    InlineRunBox* other = line ? (above ? line->objectPrevBox() : line->objectNextBox()) : nullptr;
    if (other) {
        int ax = 0;
        int ay = 0;
        if (const RenderObject* block = renderer->containingBlock())
            block->locateInDocument(ax, ay);
        RootInlineBox* otherLine = static_cast<RootInlineBox*>(other);
        InlineBox* leaf = otherLine->leafAtX(x, ax);
        if (!leaf || !leaf->object())
            return position;
        return leaf->object()->positionAtPoint(x, ay + otherLine->visualTop());
    }
    DOM::NodeImpl* const block = node->enclosingBlockFlowElement();
    DOM::NodeImpl* leafNode = node;
    do {
        leafNode = above ? leafNode->previousEditableLeafNode() : leafNode->nextEditableLeafNode();
    } while (leafNode && leafNode->enclosingBlockFlowElement() == block);
    for (; leafNode; leafNode = above ? leafNode->previousEditableLeafNode() : leafNode->nextEditableLeafNode()) {
        const RenderObject* leafRenderer = leafNode->renderer();
        if (!leafRenderer)
            continue;
        const DOM::Position candidate(
            leafNode, above ? leafRenderer->lastCaretOffset() : leafRenderer->firstCaretOffset());
        const DOM::Position shown = toRenderedPosition(candidate);
        if (!shown.node() || !shown.node()->renderer())
            continue;
        if (!DOM::inSameEditingRoot(leafNode, node))
            return position;
        return above ? shown : candidate;
    }
    return position;
}

} // namespace

DOM::Position positionOnLineAbove(const DOM::Position& position, int x)
{
    return positionOnOtherLine(position, x, true);
}

DOM::Position positionOnLineBelow(const DOM::Position& position, int x)
{
    return positionOnOtherLine(position, x, false);
}

} // namespace orvel
