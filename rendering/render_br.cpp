/*
 * Builds a line break as text holding one line feed; a point on it maps to offset 0 of its node,
 * or nowhere if anonymous.
 */
#include "rendering/render_br.h"

#include "rendering/inline_box.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderBR);

RenderBR::RenderBR(DOM::NodeImpl* node)
    : RenderText(node, DOM::DOMString(QStringLiteral("\n")))
{
    setTextFlag(HasHardBreak, true);
}

InlineBox* RenderBR::inlineBoxForOffset(int) const
{
    return firstTextBox();
}

DOM::Position RenderBR::positionAtPoint(int, int) const
{
    if (isAnonymous())
        return DOM::Position();
    return DOM::Position(node(), 0);
}

} // namespace orvel
