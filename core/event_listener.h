#ifndef ORVEL_CORE_EVENT_LISTENER_H
#define ORVEL_CORE_EVENT_LISTENER_H

#include "core/dom_shared.h"
#include "core/dom_string.h"

namespace DOM {

class Event;

// What a host or the script layer derives from to receive events. Attribute listeners answer
// "_orvel_HTMLEventListener" from eventListenerType, script listeners "_orvel_JSEventListener".
//
// Ownership: a listener is counted (DomShared), with no reference of its own after construction.
// Every registration holds one; when the last one goes (removeEventListener, or the node dying)
// the listener is deleted, unless deleteMe() answers false. So a listener made with new may be
// left to the engine; a listener the host owns itself (a member, one on the stack) must hold a
// reference of the host's (ref() once, before registering it) or override deleteMe() to answer
// false, and must outlive its registrations.
class ORVEL_EXPORT EventListener : public DomShared {
public:
    EventListener() = default;
    ~EventListener() override = default;
    virtual void handleEvent(Event& event);
    virtual DOMString eventListenerType();
    // Called by an event target when it lets this listener go as one of its attribute listeners
    // (replaced, removed, all listeners dropped, or the target destroyed), before it releases its
    // reference. A listener that remembers the node of its attribute forgets it here.
    virtual void releasedAsAttributeListener();
};

} // namespace DOM

#endif
