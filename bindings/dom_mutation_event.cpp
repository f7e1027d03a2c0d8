/*
 * Backs script reads of mutation, message and hash-change events and the init methods that fill
 * them. A name found in a wrapper's static table yields a token, and getValueProperty turns that
 * token into a field of the engine event. The init methods are looked up on the prototypes instead
 * and arrive in callMethod, which converts the script arguments and passes them to the event in a
 * single call. Prototypes and window constructors are obtained through their self() methods, which
 * ask cacheGlobalObject for them under hidden names.
 */
#include "bindings/dom_mutation_event.h"

#include "bindings/dom_node.h"
#include "bindings/message_value.h"
#include "bindings/window.h"
#include "core/event_impl.h"
#include "core/ref_ptr.h"
#include "part/orvel_part.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/list.h"

#include "hash_change_event.table.h"
#include "hash_change_event_proto.table.h"
#include "message_event.table.h"
#include "message_event_proto.table.h"
#include "mutation_event.table.h"
#include "mutation_event_proto.table.h"

namespace Sarv {

// The second field names the parent class info, the chain that an inherits() test follows. The
// prototype infos leave it null; their link to the Event prototype is made in their constructors.
const ClassInfo DOMMutationEvent::info = {"MutationEvent", &DOMEvent::info, &DOMMutationEventTable, nullptr};
const ClassInfo DOMMutationEventProto::info = {"DOMMutationEvent", nullptr, &DOMMutationEventProtoTable, nullptr};
const ClassInfo DOMMessageEvent::info = {"MessageEvent", &DOMEvent::info, &DOMMessageEventTable, nullptr};
const ClassInfo DOMMessageEventProto::info = {"DOMMessageEvent", nullptr, &DOMMessageEventProtoTable, nullptr};
const ClassInfo DOMHashChangeEvent::info = {"HashChangeEvent", &DOMEvent::info, &DOMHashChangeEventTable, nullptr};
const ClassInfo DOMHashChangeEventProto::info = {"DOMHashChangeEvent", nullptr, &DOMHashChangeEventProtoTable, nullptr};

namespace {

// Ends in jsString, so attributes read this way have no null case of their own, unlike those that
// dom_node.cpp passes to jsStringOrNull.
JSValue stringValue(const DOM::DOMString& string)
{
    return jsString(UString(string));
}

// Converting an object can run its own toString in script, so this may leave an exception pending
// in exec.
DOM::DOMString stringArgument(ExecState* exec, const JSValue& value)
{
    return value.toString(exec).domString();
}

// The DOM's TYPE_MISMATCH_ERR, raised by initMessageEvent when its source argument gives no part.
const int TypeMismatchError = 17;

} // namespace

DOMMutationEvent::DOMMutationEvent(ExecState* exec, DOM::EventImpl* event)
    : DOMEvent(DOMMutationEventProto::self(exec), event)
{
}

// For subclasses, which pass a prototype of their own in place of the mutation one.
DOMMutationEvent::DOMMutationEvent(JSObject* prototype, DOM::EventImpl* event)
    : DOMEvent(prototype, event)
{
}

// Chaining to the Event prototype lets a mutation event find the general Event methods once its
// own table has no match.
DOMMutationEventProto::DOMMutationEventProto(ExecState* exec)
    : DOMObject(JSValue(DOMEventProto::self(exec)))
{
}

JSObject* DOMMutationEventProto::self(ExecState* exec)
{
    // The static identifier is built on the first call and shared by later ones; the prototype
    // itself is asked for with the caller's exec each time.
    static const Identifier name = Identifier::hidden("DOMMutationEvent.prototype");
    return cacheGlobalObject<DOMMutationEventProto>(exec, name);
}

DOMMessageEvent::DOMMessageEvent(ExecState* exec, DOM::EventImpl* event)
    : DOMEvent(DOMMessageEventProto::self(exec), event)
{
}

DOMMessageEvent::DOMMessageEvent(JSObject* prototype, DOM::EventImpl* event)
    : DOMEvent(prototype, event)
{
}

DOMMessageEventProto::DOMMessageEventProto(ExecState* exec)
    : DOMObject(JSValue(DOMEventProto::self(exec)))
{
}

JSObject* DOMMessageEventProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DOMMessageEvent.prototype");
    return cacheGlobalObject<DOMMessageEventProto>(exec, name);
}

DOMHashChangeEvent::DOMHashChangeEvent(ExecState* exec, DOM::EventImpl* event)
    : DOMEvent(DOMHashChangeEventProto::self(exec), event)
{
}

DOMHashChangeEvent::DOMHashChangeEvent(JSObject* prototype, DOM::EventImpl* event)
    : DOMEvent(prototype, event)
{
}

DOMHashChangeEventProto::DOMHashChangeEventProto(ExecState* exec)
    : DOMObject(JSValue(DOMEventProto::self(exec)))
{
}

JSObject* DOMHashChangeEventProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DOMHashChangeEvent.prototype");
    return cacheGlobalObject<DOMHashChangeEventProto>(exec, name);
}

// The null table means that neither constructor object has static properties declared here.
const ClassInfo MessageEventPseudoCtor::info = {"DOMMessageEvent", nullptr, nullptr, nullptr};
const ClassInfo HashChangeEventPseudoCtor::info = {"DOMHashChangeEvent", nullptr, nullptr, nullptr};

// Passes the same prototype object that the wrappers get from DOMMessageEventProto::self, so the
// constructor and its instances refer to one prototype.
MessageEventPseudoCtor::MessageEventPseudoCtor(ExecState* exec)
    : DOMConstructorObject(exec, DOMMessageEventProto::self(exec))
{
}

JSObject* MessageEventPseudoCtor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DOMMessageEvent.constructor");
    return cacheGlobalObject<MessageEventPseudoCtor>(exec, name);
}

HashChangeEventPseudoCtor::HashChangeEventPseudoCtor(ExecState* exec)
    : DOMConstructorObject(exec, DOMHashChangeEventProto::self(exec))
{
}

JSObject* HashChangeEventPseudoCtor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DOMHashChangeEvent.constructor");
    return cacheGlobalObject<HashChangeEventPseudoCtor>(exec, name);
}

// ---- Lookups, attributes and methods ----

bool DOMMutationEvent::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // The second template argument is the class whose lookup goes on when the name is not in this
    // table.
    return getStaticValueSlot<DOMMutationEvent, DOMEvent>(exec, &DOMMutationEventTable, this, name, slot);
}

JSValue DOMMutationEvent::getValueProperty(ExecState* exec, int token) const
{
    // The cast is unchecked: it relies on the wrapper having been made for an event of this very
    // class.
    const auto& event = static_cast<const DOM::MutationEventImpl&>(*impl());
    switch (token) {
    case AttrChange:
        return jsNumber(double(event.attrChange()));
    case RelatedNode:
        return getDOMNode(exec, event.relatedNode());
    case AttrName:
        return stringValue(event.attrName());
    case PrevValue:
        return stringValue(event.prevValue());
    case NewValue:
        return stringValue(event.newValue());
    }
    return jsUndefined();
}

JSValue DOMMutationEvent::callMethod(ExecState* exec, DOMMutationEvent* self, int token, const List& args, int&)
{
    // initMutationEvent is the one method handled here. The unnamed last parameter stays
    // untouched, so no DOM error code comes from this call.
    if (token != InitMutationEvent)
        return jsUndefined();
    // The change kind goes through a signed 32-bit integer, of which the event keeps the low 16 bits.
    const auto attrChange = static_cast<unsigned short>(quint32(args[7].toInt32(exec)) & 0xFFFFu);
    // With the mask above, an argument of 65537 reaches the event as 1 and -1 as 65535. That
    // conversion is finished before the ones written inside this call, whose order among
    // themselves C++ leaves open.
    static_cast<DOM::MutationEventImpl*>(self->impl())
        ->initMutationEvent(stringArgument(exec, args[0]), args[1].toBoolean(exec), args[2].toBoolean(exec),
            toNode(args[3]), stringArgument(exec, args[4]), stringArgument(exec, args[5]),
            stringArgument(exec, args[6]), attrChange);
    return jsUndefined();
}

bool DOMMessageEvent::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMMessageEvent, DOMEvent>(exec, &DOMMessageEventTable, this, name, slot);
}

JSValue DOMMessageEvent::getValueProperty(ExecState*, int token) const
{
    const auto& event = static_cast<const DOM::MessageEventImpl&>(*impl());
    switch (token) {
    case Data:
        return messageDataValue(event.data());
    case Origin:
        return stringValue(event.origin());
    case Source: {
        // qobject_cast gives null for a null source as well as for an object of another class, and
        // script reads null for both.
        auto* part = qobject_cast<OrvelPart*>(event.source());
        return part ? Window::retrieve(part) : jsNull();
    }
    case LastEventId:
        return stringValue(event.lastEventId());
    }
    return jsUndefined();
}

JSValue DOMMessageEvent::callMethod(ExecState* exec, DOMMessageEvent* self, int token, const List& args, int&)
{
    if (token != InitMessageEvent)
        return jsUndefined();
    // The source must be the window of a live engine part; anything else leaves the event as it was.
    JSObject* sourceObject = args[6].getObject();
    // Stays null if the argument is no object, is an object other than a window, or is a window
    // without a part. The inherits test has to come before the cast to Window.
    OrvelPart* sourcePart = nullptr;
    if (sourceObject && sourceObject->inherits(&Window::info))
        sourcePart = static_cast<Window*>(sourceObject)->part();
    if (!sourcePart) {
        // This return comes before the other arguments are converted, so none of their toString
        // methods has run.
        raiseDOMException(exec, TypeMismatchError);
        return jsUndefined();
    }
    // Separate statements fix the order: type, flags, data, origin, then last event id. A script
    // can observe it through its toString methods.
    const DOM::DOMString type = stringArgument(exec, args[0]);
    const bool canBubble = args[1].toBoolean(exec);
    const bool cancelable = args[2].toBoolean(exec);
    // A value that cannot be copied leaves its exception pending; the event is initialised without data.
    VirelBase::RefPtr<DOM::MessageEventImpl::Data> data(
        JSMessageData::create(exec, exec->dynamicInterpreter(), args[3]));
    // Saves whatever is pending by now, which includes an exception thrown while the type was
    // converted.
    const JSValue pending = exec->hadException() ? exec->exception() : JSValue();
    const bool failed = exec->hadException();
    // Cleared so that the two string conversions below start without a pending exception.
    if (failed)
        exec->clearException();
    const DOM::DOMString origin = stringArgument(exec, args[4]);
    const DOM::DOMString lastEventId = stringArgument(exec, args[5]);
    static_cast<DOM::MessageEventImpl*>(self->impl())
        ->initMessageEvent(type, canBubble, cancelable, data.get(), origin, lastEventId, sourcePart);
    // The saved exception is put back unless a later conversion threw one of its own. If the copy
    // fails and the toString of lastEventId throws too, script catches the second.
    if (failed && !exec->hadException())
        exec->setException(pending);
    return jsUndefined();
}

bool DOMHashChangeEvent::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMHashChangeEvent, DOMEvent>(exec, &DOMHashChangeEventTable, this, name, slot);
}

JSValue DOMHashChangeEvent::getValueProperty(ExecState*, int token) const
{
    // Like the other two wrappers, this one trusts that it was built around an event of the
    // matching class.
    const auto& event = static_cast<const DOM::HashChangeEventImpl&>(*impl());
    switch (token) {
    case NewURL:
        return stringValue(event.newURL());
    case OldURL:
        return stringValue(event.oldURL());
    }
    return jsUndefined();
}

JSValue DOMHashChangeEvent::callMethod(ExecState* exec, DOMHashChangeEvent* self, int token, const List& args, int&)
{
    // Argument 0 is the type, 1 and 2 are the bubbling and cancelable flags, and 3 and 4 are
    // passed on in that order as the two URL strings.
    if (token == InitHashChangeEvent) {
        static_cast<DOM::HashChangeEventImpl*>(self->impl())
            ->initHashChangeEvent(stringArgument(exec, args[0]), args[1].toBoolean(exec), args[2].toBoolean(exec),
                stringArgument(exec, args[3]), stringArgument(exec, args[4]));
    }
    return jsUndefined();
}

// ---- Prototype lookups ----

bool DOMMutationEventProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // The template argument ties the method found here to DOMMutationEvent::callMethod, which
    // receives the entry's token. Other names go on to DOMObject.
    return getStaticFunctionSlot<DOMMethod<DOMMutationEvent>, DOMObject>(
        exec, &DOMMutationEventProtoTable, this, name, slot);
}

bool DOMMessageEventProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // Finds initMessageEvent; attributes such as data are found on the wrapper and not here.
    return getStaticFunctionSlot<DOMMethod<DOMMessageEvent>, DOMObject>(
        exec, &DOMMessageEventProtoTable, this, name, slot);
}

bool DOMHashChangeEventProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<DOMMethod<DOMHashChangeEvent>, DOMObject>(
        exec, &DOMHashChangeEventProtoTable, this, name, slot);
}

} // namespace Sarv
