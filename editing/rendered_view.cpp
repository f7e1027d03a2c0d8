#include "editing/rendered_view.h"

#include "core/node_impl.h"
#include "rendering/inline_box.h"
#include "rendering/render_text.h"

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
    // FIXME: until line layout makes text boxes, a text with a rendered string counts as shown
    // in one box holding the whole string, as the text renderer's own offsets already assume.
    const RenderText* text = textRenderer(renderer);
    return text && (text->inlineBoxForOffset(int(text->firstCaretOffset())) || text->lastRenderedCaretOffset() > 0);
}

bool textBoxesShow(const RenderObject* renderer, qint64 renderedOffset, bool backward)
{
    // FIXME: compares with each text box's start and length once line layout keeps them.
    const RenderText* text = textRenderer(renderer);
    if (!text || !hasTextBoxes(text))
        return false;
    const qint64 first = text->firstCaretOffset();
    const qint64 last = text->lastCaretOffset();
    return backward ? first < renderedOffset && renderedOffset <= last
                    : first <= renderedOffset && renderedOffset <= qMax(first, last - 1);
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
    if (renderer->isLineBreakObject())
        return renderer->inlineBoxForOffset(0);
    offsetInBox = domToRenderedOffset(renderer, position.offset());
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
    if (!boxA || !boxB) {
        // FIXME: without line boxes there are no caret rectangles to compare; each renderer
        // counts as one box and each offset in it as a place of its own.
        return a.node()->renderer() != b.node()->renderer() || offsetA != offsetB;
    }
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
    if (!boxA && !boxB)
        return hasTextBoxes(a.node()->renderer()); // FIXME: one box per text until line layout
    if (!boxA || !boxB)
        return false;
    return boxA == boxB || boxA->root() == boxB->root();
}

DOM::Position positionOnLineAbove(const DOM::Position& position, int x)
{
    // FIXME: walks to the line above (or the previous block's last rendered leaf) once line
    // boxes link their lines; until then there is no line to move to.
    Q_UNUSED(x);
    return position;
}

DOM::Position positionOnLineBelow(const DOM::Position& position, int x)
{
    // FIXME: the mirror of positionOnLineAbove.
    Q_UNUSED(x);
    return position;
}

} // namespace orvel
