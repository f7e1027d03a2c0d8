/*
 * Supplies do-nothing defaults, so a derived listener overrides only what it needs.
 */
#include "core/event_listener.h"

namespace DOM {

void EventListener::handleEvent(Event& event)
{
    Q_UNUSED(event);
}

void EventListener::releasedAsAttributeListener() { }

DOMString EventListener::eventListenerType()
{
    return DOMString("");
}

} // namespace DOM
