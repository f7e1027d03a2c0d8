#ifndef ORVEL_BINDINGS_DOM_EVENT_H
#define ORVEL_BINDINGS_DOM_EVENT_H

// The script face of DOM events: the event wrapper with its attributes and legacy writes, the Event
// prototype with its three methods, the one factory that picks an event's wrapper class, the way back
// from a script value to its event, and the event constructor objects the window shows.

#include "bindings/dom_object.h"

namespace DOM {
class EventImpl;
class EventTargetImpl;
} // namespace DOM

namespace Sarv {

class DOMEvent : public DOMObject {
public:
    enum {
        // Attributes.
        Type = 0,
        Target = 1,
        CurrentTarget = 2,
        EventPhase = 3,
        Bubbles = 4,
        Cancelable = 5,
        TimeStamp = 6,
        SrcElement = 10,
        ReturnValue = 11,
        CancelBubble = 12,
        // Methods.
        StopPropagation = 7,
        PreventDefault = 8,
        InitEvent = 9,
    };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMEvent(ExecState* exec, DOM::EventImpl* event);
    ~DOMEvent() override;

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using DOMObject::put;
    void getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode) override;
    // A load-error event converts to the transfer error's text.
    JSValue defaultValue(ExecState* exec, JSType hint) const override;

    JSValue getValueProperty(ExecState* exec, int token) const;
    void putValueProperty(ExecState* exec, int token, const JSValue& value, int attr);
    static JSValue callMethod(ExecState* exec, DOMEvent* self, int token, const List& args, int& exceptionCode);

    DOM::EventImpl* impl() const { return m_impl; }

protected:
    DOMEvent(JSObject* prototype, DOM::EventImpl* event);

private:
    DOM::EventImpl* m_impl;
};

class DOMEventProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMEventProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

// The phase and legacy event-mask constants; the prototype of the window's Event object only.
class EventConstants : public DOMConstantTableObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit EventConstants(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

// The window's "Event": every event wrapper is an instance of it.
class EventConstructor : public DOMConstructorObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit EventConstructor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

// The window's "EventException", "KeyboardEvent" and "MutationEvent" carry constants only. Old pages
// knew them as plain objects, so they have no instance test and instanceof with them is a type error.
class EventExceptionConstructor : public DOMConstantTableObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit EventExceptionConstructor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

class KeyboardEventConstructor : public DOMConstantTableObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit KeyboardEventConstructor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

class MutationEventConstructor : public DOMConstantTableObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit MutationEventConstructor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

// The one wrapper of event in the executing interpreter, of the class its kind asks for; null for none.
JSValue wrapEvent(ExecState* exec, DOM::EventImpl* event);
// The same for an event just made for the calling script (createEvent), which gets the wrapper first.
JSValue wrapCreatedEvent(ExecState* exec, DOM::EventImpl* event);
// The event an event wrapper holds, else null.
DOM::EventImpl* toEvent(const JSValue& value);
// What scripts see of an event target: a node's wrapper, the window of a window target, null for none.
JSValue eventTargetValue(ExecState* exec, DOM::EventTargetImpl* target);

} // namespace Sarv

#endif
