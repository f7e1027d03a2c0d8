#include "rendering/render_widget.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderWidget);
ORVEL_ARENA_CLASS_FITS(RenderFrameSet);

RenderWidget::RenderWidget(DOM::NodeImpl* node, const char* className)
    : RenderReplaced(node, className)
{
}

bool RenderWidget::forwardEvent(DOM::EventImpl*)
{
    return false;
}

RenderFrameSet::RenderFrameSet(DOM::NodeImpl* node)
    : RenderBox(node)
{
    setFlag(IsInlineLevel, false);
}

} // namespace orvel
