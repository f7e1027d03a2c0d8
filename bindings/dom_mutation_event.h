/*
 * Each event kind is split in two: a wrapper that answers attribute reads, and a prototype through
 * which its init method is found. The enum in each wrapper joins them to the generated tables,
 * whose entries carry these values as tokens. getValueProperty takes the attribute tokens and the
 * static callMethod takes the init token, with the wrapper it acts on passed as self.
 */
#ifndef ORVEL_BINDINGS_DOM_MUTATION_EVENT_H
#define ORVEL_BINDINGS_DOM_MUTATION_EVENT_H

// The wrapper classes of the mutation, message and hash-change events with their prototypes, and the
// window's MessageEvent and HashChangeEvent objects, whose instances their wrappers are. Each wrapper
// searches its own table, then the Event table, then its own properties. A message event's data is the
// copy made when the event was initialised or posted: every read gives that same value.

#include "bindings/dom_event.h"

namespace Sarv {

class DOMMutationEvent : public DOMEvent {
public:
    // Tokens are numbered per class, so one has meaning just together with the table it came from:
    // 0 is AttrChange here but Data in DOMMessageEvent.
    enum {
        AttrChange = 0,
        RelatedNode = 1,
        AttrName = 2,
        PrevValue = 3,
        NewValue = 4,
        // A method token: callMethod tests for it, while getValueProperty would answer undefined.
        InitMutationEvent = 5,
    };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMMutationEvent(ExecState* exec, DOM::EventImpl* event);

    // The using line that follows keeps the base class overloads visible, which this declaration
    // would otherwise hide.
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMEvent::getOwnPropertySlot;
    JSValue getValueProperty(ExecState* exec, int token) const;
    // Static because the method is found on the prototype; the event it was called on comes in as
    // self.
    static JSValue callMethod(ExecState* exec, DOMMutationEvent* self, int token, const List& args, int& exceptionCode);

protected:
    // Lets a derived wrapper supply its own prototype while sharing this class's reads.
    DOMMutationEvent(JSObject* prototype, DOM::EventImpl* event);
};

class DOMMutationEventProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMMutationEventProto(ExecState* exec);
    // Gives the shared prototype for exec; wrappers and constructor objects go through it instead
    // of constructing one.
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

class DOMMessageEvent : public DOMEvent {
public:
    enum {
        Data = 0,
        Origin = 1,
        Source = 2,
        LastEventId = 3,
        // Comes after the attribute tokens and is handled by callMethod alone.
        InitMessageEvent = 4,
    };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMMessageEvent(ExecState* exec, DOM::EventImpl* event);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMEvent::getOwnPropertySlot;
    // Returns undefined for a token outside the attribute ones.
    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, DOMMessageEvent* self, int token, const List& args, int& exceptionCode);

protected:
    DOMMessageEvent(JSObject* prototype, DOM::EventImpl* event);
};

class DOMMessageEventProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMMessageEventProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

// The smallest of the three wrappers: two string attributes and one init method.
class DOMHashChangeEvent : public DOMEvent {
public:
    enum {
        NewURL = 0,
        OldURL = 1,
        InitHashChangeEvent = 2,
    };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMHashChangeEvent(ExecState* exec, DOM::EventImpl* event);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMEvent::getOwnPropertySlot;
    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(
        ExecState* exec, DOMHashChangeEvent* self, int token, const List& args, int& exceptionCode);

protected:
    DOMHashChangeEvent(JSObject* prototype, DOM::EventImpl* event);
};

// Its own prototype is the Event prototype, set in the constructor.
class DOMHashChangeEventProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMHashChangeEventProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

// Overrides no lookup, so property reads on it are left to DOMConstructorObject.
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
    // Counterpart of MessageEventPseudoCtor::self, cached under a hidden name of its own.
    static JSObject* self(ExecState* exec);
};

} // namespace Sarv

#endif
