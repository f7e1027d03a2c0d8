/*
 * Answers editing's questions about what shows on the screen by reading the render tree. The
 * offset and text box functions work on a renderer directly, after sorting real text from line
 * breaks and other renderers. The rest wrap each DOM position in a RenderedNodePosition, put the
 * question to that, and unwrap the answer where it is a position. No state is kept here between
 * calls.
 */
#include "editing/rendered_view.h"

#include "core/node_impl.h"
#include "rendering/inline_box.h"
#include "rendering/render_text.h"
#include "rendering/rendered_node_position.h"

#include <algorithm>
#include <climits>

namespace orvel {

namespace {

// Null for a null renderer and for a line break, which is left out even when it reports itself as
// a text object.
const RenderText* textRenderer(const RenderObject* renderer)
{
    return renderer && renderer->isTextObject() && !renderer->isLineBreakObject()
        ? static_cast<const RenderText*>(renderer)
        : nullptr;
}

} // namespace

qint64 domToRenderedOffset(const RenderObject* renderer, qint64 domOffset)
{
    // Offsets in a line break collapse to 0.
    if (renderer && renderer->isLineBreakObject())
        return 0;
    const RenderText* text = textRenderer(renderer);
    // Clamped before the cast to int: -1 becomes 0, and a value above INT_MAX becomes INT_MAX
    // instead of wrapping. Without a text renderer the offset goes back as it came, unclamped.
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
        // A box with start 4 and length 3 shows 5 to 7 backward and 4 to 6 forward. An empty box
        // at 4 has end - 1 = 3, so std::max lifts the limit to 4 and the box still shows 4
        // forward.
        if (backward ? start < renderedOffset && renderedOffset <= end
                     : start <= renderedOffset && renderedOffset <= std::max(start, end - 1))
            return true;
    }
    return false;
}

// The position questions are the render tree's own (RenderedNodePosition); these keep the DOM
// position interface editing works with.

DOM::Position toRenderedPosition(const DOM::Position& position)
{
    return RenderedNodePosition(position).toRenderedPosition().position();
}

InlineBox* inlineBoxFor(const DOM::Position& position, qint64& offsetInBox)
{
    return RenderedNodePosition(position).inlineBox(offsetInBox);
}

bool isVisuallyDifferent(const DOM::Position& a, const DOM::Position& b)
{
    return RenderedNodePosition(a).isVisuallyDifferent(RenderedNodePosition(b));
}

bool isOnSameLine(const DOM::Position& a, const DOM::Position& b)
{
    return RenderedNodePosition(a).sharesLine(RenderedNodePosition(b));
}

DOM::Position positionOnLineAbove(const DOM::Position& position, int x)
{
    return RenderedNodePosition(position).positionOnPreviousLine(x).position();
}

DOM::Position positionOnLineBelow(const DOM::Position& position, int x)
{
    return RenderedNodePosition(position).positionOnNextLine(x).position();
}

} // namespace orvel
