#include "rendering/render_counter_base.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderCounterBase);

RenderCounterBase::RenderCounterBase(DOM::NodeImpl* node, const DOM::DOMString& text)
    : RenderText(node, text)
{
}

} // namespace orvel
