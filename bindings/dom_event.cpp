/*
 * Lets scripts read, write and call DOM events, and converts between events and their script
 * wrappers. wrapEvent and wrapCreatedEvent ask ScriptInterpreter for a cached wrapper and pass
 * makeEventWrapper, which picks the class when one has to be made. The wrapper holds a reference
 * to its event from construction to destruction. Property names go through static tables to
 * getValueProperty, putValueProperty and callMethod, while toEvent leads from a script value back
 * to the event. The remaining objects supply the prototype, the constants and the constructors,
 * and are created on demand by their self functions.
 */
#include "bindings/dom_event.h"

#include "bindings/binding_conversions.h"
#include "bindings/dom_mutation_event.h"
#include "bindings/dom_node.h"
#include "bindings/dom_ui_event.h"
#include "bindings/script_interpreter.h"
#include "bindings/window.h"
#include "bindings/xml_http_request.h"
#include "core/document_impl.h"
#include "core/event_impl.h"
#include "core/event_target_impl.h"
#include "core/node_impl.h"
#include "part/orvel_part.h"
#include "platform/sarv/list.h"

#include "event.table.h"
#include "event_constants.table.h"
#include "event_exception_constants.table.h"
#include "event_proto.table.h"
#include "keyboard_event_constants.table.h"
#include "mutation_event_constants.table.h"

namespace Sarv {

// toEvent recognises wrappers by this info, so a derived event class has to link its own info to
// it or its wrappers would not be accepted as events.
const ClassInfo DOMEvent::info = {"Event", nullptr, &DOMEventTable, nullptr};
const ClassInfo DOMEventProto::info = {"DOMEvent", nullptr, &DOMEventProtoTable, nullptr};
const ClassInfo EventConstants::info = {"EventConstants", nullptr, &EventConstantsTable, nullptr};
const ClassInfo EventConstructor::info = {"EventConstructor", nullptr, nullptr, nullptr};
const ClassInfo EventExceptionConstructor::info
    = {"EventExceptionConstructor", nullptr, &EventExceptionConstructorTable, nullptr};
const ClassInfo KeyboardEventConstructor::info
    = {"KeyboardEventConstructor", nullptr, &KeyboardEventConstructorTable, nullptr};
const ClassInfo MutationEventConstructor::info
    = {"MutationEventConstructor", nullptr, &MutationEventConstructorTable, nullptr};

// ---- Event ----

DOMEvent::DOMEvent(ExecState* exec, DOM::EventImpl* event)
    : DOMEvent(DOMEventProto::self(exec), event)
{
}

// The public constructor delegates here, and derived wrappers can pass their own prototype. The
// reference taken here is the one the destructor gives back.
DOMEvent::DOMEvent(JSObject* prototype, DOM::EventImpl* event)
    : DOMObject(prototype)
    , m_impl(event)
{
    if (m_impl)
        m_impl->ref();
}

DOMEvent::~DOMEvent()
{
    // The map entries go before the event, so no map ever points to a dead wrapper.
    ScriptInterpreter::forgetDOMObject(m_impl, this);
    // This may be the last reference, in which case the event is destroyed here. Nothing after
    // this point may use m_impl.
    if (m_impl)
        m_impl->deref();
}

bool DOMEvent::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // Names that the event table lacks are looked up in DOMObject.
    return getStaticValueSlot<DOMEvent, DOMObject>(exec, &DOMEventTable, this, name, slot);
}

void DOMEvent::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    // lookupPut returns false when the table does not handle the name, and the value is then
    // stored as an ordinary property. That is how a page can attach its own data to an event.
    if (!lookupPut<DOMEvent>(exec, name, value, attr, &DOMEventTable, this))
        DOMObject::put(exec, name, value, attr);
}

void DOMEvent::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    addTableNames(&DOMEventTable, names, mode);
    DOMObject::getOwnPropertyNames(exec, names, mode);
}

// Used when a script converts the event to a primitive, for instance by joining it to a string. An
// error event with a message yields that text whatever the hint is; other events, and an error
// event whose message is null, convert like plain objects.
JSValue DOMEvent::defaultValue(ExecState* exec, JSType hint) const
{
    if (m_impl->id() == DOM::ERROR_EVENT && !m_impl->message().isNull())
        return jsString(UString(m_impl->message()));
    return DOMObject::defaultValue(exec, hint);
}

JSValue DOMEvent::getValueProperty(ExecState* exec, int token) const
{
    DOM::EventImpl& event = *m_impl;
    switch (token) {
    case Type:
        // An event never initialised has no name; its type reads as the empty string.
        return jsString(UString(event.type()));
    // Two names for one value: srcElement reads the same target as target.
    case Target:
    case SrcElement:
        return eventTargetValue(exec, event.target());
    case CurrentTarget:
        return eventTargetValue(exec, event.currentTarget());
    case EventPhase:
        return jsNumber(event.eventPhase());
    case Bubbles:
        return jsBoolean(event.bubbles());
    case Cancelable:
        return jsBoolean(event.cancelable());
    case TimeStamp:
        return jsNumber(double(event.timeStamp()));
    // The inverse of the stored flag: returnValue is true until the default action has been
    // prevented, then false.
    case ReturnValue:
        return jsBoolean(!event.defaultPrevented());
    case CancelBubble:
        return jsBoolean(event.propagationStopped());
    }
    return jsUndefined();
}

// Handles the two writable legacy attributes. Other tokens are ignored, so a write to them changes
// nothing in the event.
void DOMEvent::putValueProperty(ExecState* exec, int token, const JSValue& value, int)
{
    DOM::EventImpl& event = *m_impl;
    switch (token) {
    case CancelBubble:
        // False lets propagation go on again, also after stopPropagation.
        event.setPropagationStopped(value.toBoolean(exec));
        break;
    case ReturnValue:
        // An event that is not cancelable ignores the write. On a cancelable one, returnValue =
        // false sets defaultPrevented to true, and a later returnValue = true clears it again,
        // which preventDefault cannot do.
        if (event.cancelable())
            event.setDefaultPrevented(!value.toBoolean(exec));
        break;
    }
}

// The exception code parameter is unnamed because none of the three methods reports a DOM error.
// All of them return undefined.
JSValue DOMEvent::callMethod(ExecState* exec, DOMEvent* self, int token, const List& args, int&)
{
    DOM::EventImpl& event = *self->impl();
    switch (token) {
    case StopPropagation:
        event.stopPropagation();
        break;
    case PreventDefault:
        event.preventDefault();
        break;
    case InitEvent:
        // The name table copies a name it does not know yet, so the type is read in place.
        event.initEvent(BorrowedDOMString(exec, args[0]), args[1].toBoolean(exec), args[2].toBoolean(exec));
        break;
    }
    return jsUndefined();
}

// ---- Prototype, constants and constructor objects ----

DOMEventProto::DOMEventProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* DOMEventProto::self(ExecState* exec)
{
    // The identifier is built on the first call and kept for later ones. It is the key of the
    // cached prototype, so another class must not reuse it.
    static const Identifier name = Identifier::hidden("DOMEvent.prototype");
    return cacheGlobalObject<DOMEventProto>(exec, name);
}

bool DOMEventProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // Functions found here run through DOMEvent::callMethod, so the table's tokens must agree with
    // the method enumerators of DOMEvent.
    return getStaticFunctionSlot<DOMMethod<DOMEvent>, DOMObject>(exec, &DOMEventProtoTable, this, name, slot);
}

// A plain object holding constants, with the ordinary object prototype behind it.
EventConstants::EventConstants(ExecState* exec)
    : DOMConstantTableObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* EventConstants::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("EventConstants.constant_table");
    return cacheGlobalObject<EventConstants>(exec, name);
}

// The second argument is the prototype that event wrappers get, the third the object's own
// prototype. Through the third, a script can read the constants on Event itself.
EventConstructor::EventConstructor(ExecState* exec)
    : DOMConstructorObject(exec, DOMEventProto::self(exec), EventConstants::self(exec))
{
}

JSObject* EventConstructor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("EventConstructor.constructor");
    return cacheGlobalObject<EventConstructor>(exec, name);
}

// Built on the constant table base instead of DOMConstructorObject, as are the keyboard and
// mutation objects below. It therefore names no wrapper prototype.
EventExceptionConstructor::EventExceptionConstructor(ExecState* exec)
    : DOMConstantTableObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* EventExceptionConstructor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("eventException.constructor");
    return cacheGlobalObject<EventExceptionConstructor>(exec, name);
}

KeyboardEventConstructor::KeyboardEventConstructor(ExecState* exec)
    : DOMConstantTableObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* KeyboardEventConstructor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("keyboardEvent.constructor");
    return cacheGlobalObject<KeyboardEventConstructor>(exec, name);
}

MutationEventConstructor::MutationEventConstructor(ExecState* exec)
    : DOMConstantTableObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* MutationEventConstructor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("mutationEvent.constructor");
    return cacheGlobalObject<MutationEventConstructor>(exec, name);
}

// ---- Factories ----

namespace {

// Gives the wrapper constructors one common form that returns the base pointer, so
// makeEventWrapper can return any of the classes.
template <class Wrapper> DOMObject* makeEvent(ExecState* exec, DOM::EventImpl* event)
{
    return new Wrapper(exec, event);
}

// Text, keyboard and mouse events are UI events too, so the UI test comes after theirs.
DOMObject* makeEventWrapper(ExecState* exec, void* impl)
{
    // The pointer comes through void*, so the cast is right only if an EventImpl* was passed in.
    // Both wrap functions do that; a pointer to a derived event class would have to be converted
    // to EventImpl* first.
    DOM::EventImpl* event = static_cast<DOM::EventImpl*>(impl);
    if (event->isTextInputEvent())
        return makeEvent<DOMTextEvent>(exec, event);
    if (event->isKeyboardEvent())
        return makeEvent<DOMKeyboardEvent>(exec, event);
    if (event->isMouseEvent())
        return makeEvent<DOMMouseEvent>(exec, event);
    if (event->isUIEvent())
        return makeEvent<DOMUIEvent>(exec, event);
    if (event->isMutationEvent())
        return makeEvent<DOMMutationEvent>(exec, event);
    if (event->isMessageEvent())
        return makeEvent<DOMMessageEvent>(exec, event);
    if (event->isHashChangeEvent())
        return makeEvent<DOMHashChangeEvent>(exec, event);
    // An event that matches none of the tests gets the base wrapper, so there is a wrapper for new
    // kinds too, though without attributes of their own.
    return makeEvent<DOMEvent>(exec, event);
}

} // namespace

JSValue wrapEvent(ExecState* exec, DOM::EventImpl* event)
{
    if (!event)
        return jsNull();
    // Going through the cache gives repeated calls for one event the same wrapper. Identity
    // comparisons and properties that a script has set on the event depend on this.
    return ScriptInterpreter::cacheWrapper(exec, event, &makeEventWrapper);
}

JSValue wrapCreatedEvent(ExecState* exec, DOM::EventImpl* event)
{
    if (!event)
        return jsNull();
    // Nothing but the script reaches the event before it hands the wrapper back for a dispatch, so the
    // recent objects would only keep a made and forgotten event alive, with its wrapper, for thousands of
    // makings more: a page making events in a loop would spread them over ever new memory.
    return ScriptInterpreter::cacheWrapperForCaller(exec, event, &makeEventWrapper);
}

DOM::EventImpl* toEvent(const JSValue& value)
{
    // Primitive values have no object to inspect, so they end up as null just like objects of
    // other classes.
    JSObject* object = value.isObject() ? value.getObject() : nullptr;
    // The inherits test must come before the cast below, which checks nothing itself. It follows
    // the info links, so wrappers of derived event classes pass as well.
    if (!object || !object->inherits(&DOMEvent::info))
        return nullptr;
    return static_cast<DOMEvent*>(object)->impl();
}

JSValue eventTargetValue(ExecState* exec, DOM::EventTargetImpl* target)
{
    if (!target)
        return jsNull();
    // The kind decides which downcast is valid, so a target class must report the kind that
    // matches its real type. A kind without a case falls out of the switch and reads as null.
    switch (target->eventTargetKind()) {
    case DOM::EventTargetImpl::NodeKind:
        return getDOMNode(exec, static_cast<DOM::NodeImpl*>(target));
    case DOM::EventTargetImpl::WindowKind: {
        // The core's window target knows only its document: its window is that of the document's part.
        DOM::DocumentImpl* document = static_cast<DOM::WindowEventTargetImpl*>(target)->document();
        // A window target can outlive its document's connection: with no document, or no window
        // found for the part, the script sees null.
        Window* window = document ? Window::retrieveWindow(document->part()) : nullptr;
        return window ? JSValue(window) : jsNull();
    }
    case DOM::EventTargetImpl::XMLHttpRequestKind:
        // A request is its own script object.
        return JSValue(static_cast<XMLHttpRequest*>(target));
    }
    return jsNull();
}

} // namespace Sarv
