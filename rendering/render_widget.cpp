#include "rendering/render_widget.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderWidget);

RenderWidget::RenderWidget(DOM::NodeImpl* node, const char* className)
    : RenderReplaced(node, className)
{
}

bool RenderWidget::forwardEvent(DOM::EventImpl*)
{
    return false;
}

} // namespace orvel
