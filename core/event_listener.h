#ifndef ORVEL_CORE_EVENT_LISTENER_H
#define ORVEL_CORE_EVENT_LISTENER_H

#include "core/dom_shared.h"
#include "core/dom_string.h"

namespace DOM {

class Event;

// What a host or the script layer derives from to receive events. Attribute listeners answer
// "_orvel_HTMLEventListener" from eventListenerType, script listeners "_orvel_JSEventListener".
class EventListener : public DomShared {
public:
    EventListener() = default;
    ~EventListener() override = default;
    virtual void handleEvent(Event& event);
    virtual DOMString eventListenerType();
};

} // namespace DOM

#endif
