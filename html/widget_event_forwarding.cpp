/*
 * Picks the events for a hosted widget by a fixed list of ids; an id that is not listed in the
 * switch is not forwarded.
 */
#include "html/widget_event_forwarding.h"

#include "core/event_name_ref.h"

namespace DOM {

bool isForwardedToWidget(quint16 eventId)
{
    switch (eventId) {
    case DOMFOCUSIN_EVENT:
    case DOMFOCUSOUT_EVENT:
    case MOUSEDOWN_EVENT:
    case MOUSEUP_EVENT:
    case MOUSEOVER_EVENT:
    case MOUSEMOVE_EVENT:
    case MOUSEOUT_EVENT:
    case KEYDOWN_EVENT:
    case KEYUP_EVENT:
    case KEYPRESS_EVENT:
    case MOUSESCROLL_EVENT:
        return true;
    default:
        return false;
    }
}

} // namespace DOM
