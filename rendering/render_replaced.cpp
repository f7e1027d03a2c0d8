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

} // namespace orvel
