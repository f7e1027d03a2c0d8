#ifndef ORVEL_BINDINGS_DOM_UI_EVENT_H
#define ORVEL_BINDINGS_DOM_UI_EVENT_H

// The wrapper classes of the user-interface events (UI, mouse, text and keyboard) and their prototypes,
// in the class tree scripts see: the text and keyboard prototypes skip the key-event base and sit on the
// UI-event prototype.
//
// FIXME: the attribute tables and methods of these interfaces come with their own bindings; until then
// their wrappers answer the Event attributes and methods only.

#include "bindings/dom_event.h"

namespace Sarv {

class DOMUIEvent : public DOMEvent {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMUIEvent(ExecState* exec, DOM::EventImpl* event);

protected:
    DOMUIEvent(JSObject* prototype, DOM::EventImpl* event);
};

class DOMUIEventProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMUIEventProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

class DOMMouseEvent : public DOMUIEvent {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMMouseEvent(ExecState* exec, DOM::EventImpl* event);

protected:
    DOMMouseEvent(JSObject* prototype, DOM::EventImpl* event);
};

class DOMMouseEventProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMMouseEventProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

class DOMKeyEventBase : public DOMUIEvent {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

protected:
    DOMKeyEventBase(JSObject* prototype, DOM::EventImpl* event);
};

class DOMTextEvent : public DOMKeyEventBase {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMTextEvent(ExecState* exec, DOM::EventImpl* event);

protected:
    DOMTextEvent(JSObject* prototype, DOM::EventImpl* event);
};

class DOMTextEventProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMTextEventProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

class DOMKeyboardEvent : public DOMKeyEventBase {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMKeyboardEvent(ExecState* exec, DOM::EventImpl* event);

protected:
    DOMKeyboardEvent(JSObject* prototype, DOM::EventImpl* event);
};

class DOMKeyboardEventProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMKeyboardEventProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

} // namespace Sarv

#endif
