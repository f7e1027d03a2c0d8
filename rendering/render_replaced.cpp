#include "rendering/render_replaced.h"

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
    setFlag(IsAtomicInline, true);
}

void RenderReplaced::layout()
{
    // FIXME: the replaced width and height rules land with replaced content; the box takes its
    // natural size until then.
    assignWidth(naturalWidth());
    assignHeight(naturalHeight());
    markNeedsLayout(false);
}

void RenderReplaced::computeMinMaxWidths()
{
    // FIXME: replaced width rules.
}

DOM::Position RenderReplaced::positionAtPoint(int x, int y) const
{
    return RenderBox::positionAtPoint(x, y);
}

int RenderReplaced::classifySelectionPoint(int, int, int, int, DOM::NodeImpl*& node, int& offset) const
{
    node = nullptr;
    offset = 0;
    return PointInside;
}

} // namespace orvel
