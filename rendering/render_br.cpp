#include "rendering/render_br.h"

#include "rendering/inline_box.h"

#include <algorithm>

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

int RenderBR::boxWidth() const
{
    if (!firstTextBox())
        return 0;
    int left = firstTextBox()->x();
    int right = left + firstTextBox()->width();
    for (InlineRunBox* box = firstTextBox(); box; box = box->objectNextBox()) {
        left = std::min(left, box->x());
        right = std::max(right, box->x() + box->width());
    }
    return qint16(std::max(0, right - left));
}

} // namespace orvel
