#ifndef ORVEL_BINDINGS_DOM_MUTATION_EVENT_H
#define ORVEL_BINDINGS_DOM_MUTATION_EVENT_H

// The wrapper classes of the mutation, message and hash-change events with their prototypes, and the
// window's MessageEvent and HashChangeEvent objects, whose instances their wrappers are.
//
// FIXME: the attribute tables and methods of these interfaces come with their own bindings; until then
// their wrappers answer the Event attributes and methods only.

#include "bindings/dom_event.h"

namespace Sarv {

class DOMMutationEvent : public DOMEvent {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMMutationEvent(ExecState* exec, DOM::EventImpl* event);

protected:
    DOMMutationEvent(JSObject* prototype, DOM::EventImpl* event);
};

class DOMMutationEventProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMMutationEventProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

class DOMMessageEvent : public DOMEvent {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMMessageEvent(ExecState* exec, DOM::EventImpl* event);

protected:
    DOMMessageEvent(JSObject* prototype, DOM::EventImpl* event);
};

class DOMMessageEventProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMMessageEventProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

class DOMHashChangeEvent : public DOMEvent {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMHashChangeEvent(ExecState* exec, DOM::EventImpl* event);

protected:
    DOMHashChangeEvent(JSObject* prototype, DOM::EventImpl* event);
};

class DOMHashChangeEventProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMHashChangeEventProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

class MessageEventPseudoCtor : public DOMConstructorObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit MessageEventPseudoCtor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

class HashChangeEventPseudoCtor : public DOMConstructorObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit HashChangeEventPseudoCtor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

} // namespace Sarv

#endif
