#ifndef ORVEL_CORE_DOM_EVENT_H
#define ORVEL_CORE_DOM_EVENT_H

#include "core/dom_string.h"

#include <QtGlobal>

namespace DOM {

class EventImpl;
class NodeImpl;

// The public handle of an event: one reference on the implementation. The listener registry
// hands listeners this handle; the public interface adds exceptions on top (code 11 on an
// empty handle), which the engine itself never throws.
class Event {
public:
    Event() = default;
    explicit Event(EventImpl* impl);
    Event(const Event& other);
    Event& operator=(const Event& other);
    virtual ~Event();

    EventImpl* handle() const { return m_impl; }
    bool isNull() const { return !m_impl; }

    DOMString type() const;
    NodeImpl* target() const;
    NodeImpl* currentTarget() const;
    unsigned short eventPhase() const;
    bool bubbles() const;
    bool cancelable() const;
    quint64 timeStamp() const;
    void stopPropagation();
    void preventDefault();
    void initEvent(const DOMString& type, bool canBubble, bool cancelable);

private:
    EventImpl* m_impl = nullptr;
};

} // namespace DOM

#endif
