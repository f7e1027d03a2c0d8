#include "rendering/render_inline.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderInline);

RenderInline::RenderInline(DOM::NodeImpl* node)
    : RenderFlow(node)
{
}

bool RenderInline::needsOwnLayer() const
{
    return flag(IsRelativelyPositioned);
}

void RenderInline::setStyle(RenderStyle* newStyle)
{
    RenderFlow::setStyle(newStyle);
    // Inline flows neither float nor take the block's out-of-flow place.
    setFlag(IsInlineLevel, true);
}

} // namespace orvel
