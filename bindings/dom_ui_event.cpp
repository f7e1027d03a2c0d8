/*
 * Lets scripts read and initialise the core's user interface events: general, mouse, text and
 * keyboard ones. A property name is looked up in the wrapper's own table and, if it is not there,
 * in that of the parent class, up to DOMEvent; the table's token then selects a getter on the core
 * event. The init methods sit on separate prototype objects and come back to the wrapper's
 * callMethod, which converts the script arguments before it passes them to the core. The casts to
 * the core event types are unchecked, so each wrapper class must be made only for an event of its
 * own kind.
 */
#include "bindings/dom_ui_event.h"

#include "bindings/abstract_view.h"
#include "bindings/dom_node.h"
#include "core/document_impl.h"
#include "core/event_impl.h"
#include "core/event_target_impl.h"
#include "core/key_event_impl.h"
#include "core/node_impl.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/list.h"
#include "rendering/render_canvas.h"
#include "rendering/render_object.h"

#include <cmath>
#include <limits>

#include "key_event_base.table.h"
#include "keyboard_event.table.h"
#include "keyboard_event_proto.table.h"
#include "mouse_event.table.h"
#include "mouse_event_proto.table.h"
#include "text_event.table.h"
#include "text_event_proto.table.h"
#include "ui_event.table.h"
#include "ui_event_proto.table.h"

namespace Sarv {

// The second field is the parent class, and for the event wrappers it follows the same path as the
// property lookups: a keyboard event goes through DOMKeyEventBase to DOMUIEvent and DOMEvent. The
// prototypes name no parent here; their chain is built from objects in their constructors.
const ClassInfo DOMUIEvent::info = {"UIEvent", &DOMEvent::info, &DOMUIEventTable, nullptr};
const ClassInfo DOMUIEventProto::info = {"DOMUIEvent", nullptr, &DOMUIEventProtoTable, nullptr};
const ClassInfo DOMMouseEvent::info = {"MouseEvent", &DOMUIEvent::info, &DOMMouseEventTable, nullptr};
const ClassInfo DOMMouseEventProto::info = {"DOMMouseEvent", nullptr, &DOMMouseEventProtoTable, nullptr};
const ClassInfo DOMKeyEventBase::info = {"KeyEventBase", &DOMUIEvent::info, &DOMKeyEventBaseTable, nullptr};
const ClassInfo DOMTextEvent::info = {"TextEvent", &DOMKeyEventBase::info, &DOMTextEventTable, nullptr};
const ClassInfo DOMTextEventProto::info = {"DOMTextEvent", nullptr, &DOMTextEventProtoTable, nullptr};
const ClassInfo DOMKeyboardEvent::info = {"KeyboardEvent", &DOMKeyEventBase::info, &DOMKeyboardEventTable, nullptr};
const ClassInfo DOMKeyboardEventProto::info = {"DOMKeyboardEvent", nullptr, &DOMKeyboardEventProtoTable, nullptr};

namespace {

// The engine's integer conversion, kept within a signed 64-bit integer (NaN gives 0).
qint64 toInt64(ExecState* exec, const JSValue& value)
{
    const double number = value.toInteger(exec);
    // NaN fails both range tests below, and converting it to an integer is undefined, so it has to
    // leave first.
    if (std::isnan(number))
        return 0;
    // As a double this constant is 2 to the 63rd, one more than the largest qint64. The test
    // therefore needs the equal sign: that value itself does not fit, while the next smaller
    // double does. Positive infinity ends here too.
    if (number >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    // This limit is exact as a double, and equals the smallest qint64.
    if (number <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(number);
}

// Old pages written for the compatibility mode number the buttons as bits: left 1, right 2, middle 4.
int buttonFor(ExecState* exec, unsigned short button)
{
    // The mode belongs to the interpreter that is running, not to the event, so the same event can
    // give different numbers to different readers. Outside mode 1 the core's number passes
    // unchanged.
    if (exec->dynamicInterpreter()->compatibilityMode() != 1)
        return button;
    // The core counts left 0, middle 1, right 2, so a middle click reads as 4 and a right click
    // stays 2.
    switch (button) {
    case 0:
        return 1;
    case 1:
        return 4;
    case 2:
        return 2;
    }
    // A button beyond the first three has no bit in this numbering.
    return 0;
}

// The position relative to the target node's box: undefined for a target that is not a node, the client
// position for an event without target.
JSValue offsetOf(const DOM::MouseEventImpl& event, bool horizontal)
{
    DOM::EventTargetImpl* target = event.target();
    // Without a target there is no box to measure from.
    if (!target)
        return jsNumber(double(horizontal ? event.clientX() : event.clientY()));
    if (target->eventTargetKind() != DOM::EventTargetImpl::NodeKind)
        return jsUndefined();
    auto* node = static_cast<DOM::NodeImpl*>(target);
    // Layout has to be current before the box is measured. The renderer is fetched only after
    // this, since an update may give the node another one or take it away.
    if (DOM::DocumentImpl* document = node->document())
        document->updateRendering();
    qint32 x = qint32(event.clientX());
    qint32 y = qint32(event.clientY());
    // A node without a renderer, such as one that is not displayed, skips both corrections and
    // gives the plain client position.
    if (orvel::RenderObject* renderer = node->renderer()) {
        int left = 0;
        int top = 0;
        // The position is subtracted only if it could be determined; otherwise left and top say
        // nothing useful. Example: with clientX 120, a box at 300 in the document and a horizontal
        // scroll of 250, x becomes 120 - 300 = -180 here and -180 + 250 = 70 below.
        if (renderer->locateInDocument(left, top, false)) {
            x -= left;
            y -= top;
        }
        // The client position is the viewport's; the scroll offset takes it into the document.
        if (orvel::RenderCanvas* root = renderer->rootObject()) {
            int scrollX = 0;
            int scrollY = 0;
            root->locateInDocument(scrollX, scrollY, true);
            x += scrollX;
            y += scrollY;
        }
    }
    return jsNumber(double(horizontal ? x : y));
}

// Through the UString constructor a null DOM string becomes the empty string, so a script reads ""
// and not null for an attribute that was never set.
JSValue stringValue(const DOM::DOMString& string)
{
    return jsString(UString(string));
}

} // namespace

// For a plain UI event, which gets this class's own prototype. The overload below lets a derived
// wrapper pass its own prototype up to DOMEvent instead.
DOMUIEvent::DOMUIEvent(ExecState* exec, DOM::EventImpl* event)
    : DOMEvent(DOMUIEventProto::self(exec), event)
{
}

DOMUIEvent::DOMUIEvent(JSObject* prototype, DOM::EventImpl* event)
    : DOMEvent(prototype, event)
{
}

// Building a prototype asks for its parent first, so creating the one for mouse events also
// creates those for UI events and events if they do not exist yet. The parent lets a mouse event
// find the UI event methods too.
DOMUIEventProto::DOMUIEventProto(ExecState* exec)
    : DOMObject(JSValue(DOMEventProto::self(exec)))
{
}

JSObject* DOMUIEventProto::self(ExecState* exec)
{
    // The key is made once for the process, while the prototype object is found or created through
    // exec.
    static const Identifier name = Identifier::hidden("DOMUIEvent.prototype");
    return cacheGlobalObject<DOMUIEventProto>(exec, name);
}

DOMMouseEvent::DOMMouseEvent(ExecState* exec, DOM::EventImpl* event)
    : DOMUIEvent(DOMMouseEventProto::self(exec), event)
{
}

DOMMouseEvent::DOMMouseEvent(JSObject* prototype, DOM::EventImpl* event)
    : DOMUIEvent(prototype, event)
{
}

DOMMouseEventProto::DOMMouseEventProto(ExecState* exec)
    : DOMObject(JSValue(DOMUIEventProto::self(exec)))
{
}

JSObject* DOMMouseEventProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DOMMouseEvent.prototype");
    return cacheGlobalObject<DOMMouseEventProto>(exec, name);
}

// There is only the constructor that takes a prototype: this class serves as a shared base for
// text and keyboard events and has no prototype of its own.
DOMKeyEventBase::DOMKeyEventBase(JSObject* prototype, DOM::EventImpl* event)
    : DOMUIEvent(prototype, event)
{
}

DOMTextEvent::DOMTextEvent(ExecState* exec, DOM::EventImpl* event)
    : DOMKeyEventBase(DOMTextEventProto::self(exec), event)
{
}

DOMTextEvent::DOMTextEvent(JSObject* prototype, DOM::EventImpl* event)
    : DOMKeyEventBase(prototype, event)
{
}

// The parent is the UI event prototype directly. The key event base adds attributes to the
// wrappers but no step to the prototype chain, and the keyboard prototype below does the same.
DOMTextEventProto::DOMTextEventProto(ExecState* exec)
    : DOMObject(JSValue(DOMUIEventProto::self(exec)))
{
}

JSObject* DOMTextEventProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DOMTextEvent.prototype");
    return cacheGlobalObject<DOMTextEventProto>(exec, name);
}

DOMKeyboardEvent::DOMKeyboardEvent(ExecState* exec, DOM::EventImpl* event)
    : DOMKeyEventBase(DOMKeyboardEventProto::self(exec), event)
{
}

DOMKeyboardEvent::DOMKeyboardEvent(JSObject* prototype, DOM::EventImpl* event)
    : DOMKeyEventBase(prototype, event)
{
}

DOMKeyboardEventProto::DOMKeyboardEventProto(ExecState* exec)
    : DOMObject(JSValue(DOMUIEventProto::self(exec)))
{
}

JSObject* DOMKeyboardEventProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DOMKeyboardEvent.prototype");
    return cacheGlobalObject<DOMKeyboardEventProto>(exec, name);
}

// ---- Lookups, attributes and methods ----

bool DOMUIEvent::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // The second template argument is the class that is asked when the name is not in this table.
    // It must be the direct base, or the attributes of a class in between would be lost.
    return getStaticValueSlot<DOMUIEvent, DOMEvent>(exec, &DOMUIEventTable, this, name, slot);
}

JSValue DOMUIEvent::getValueProperty(ExecState* exec, int token) const
{
    const auto& event = static_cast<const DOM::UIEventImpl&>(*impl());
    // The legacy values are the event kind's own: a keyboard event computes its keyCode, a mouse event
    // its page position.
    switch (token) {
    case View:
        // An event without a view reads as null, and nothing is wrapped for it.
        return event.view() ? wrapAbstractView(exec, event.view()) : jsNull();
    case Detail:
        return jsNumber(double(event.detail()));
    case KeyCode:
        return jsNumber(double(event.keyCode()));
    case CharCode:
        return jsNumber(double(event.charCode()));
    case LayerX:
        return jsNumber(double(event.layerX()));
    case LayerY:
        return jsNumber(double(event.layerY()));
    case PageX:
        return jsNumber(double(event.pageX()));
    case PageY:
        return jsNumber(double(event.pageY()));
    case Which:
        return jsNumber(double(event.which()));
    }
    return jsUndefined();
}

JSValue DOMUIEvent::callMethod(ExecState* exec, DOMUIEvent* self, int token, const List& args, int&)
{
    // The string goes through UString::domString, which checks the page's memory budget: a type
    // that is too long raises a RangeError and reaches the core as the null string. The call
    // itself still goes ahead.
    if (token == InitUIEvent) {
        static_cast<DOM::UIEventImpl*>(self->impl())
            ->initUIEvent(args[0].toString(exec).domString(), args[1].toBoolean(exec), args[2].toBoolean(exec),
                toAbstractView(args[3]), toInt64(exec, args[4]));
    }
    return jsUndefined();
}

bool DOMMouseEvent::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMMouseEvent, DOMUIEvent>(exec, &DOMMouseEventTable, this, name, slot);
}

JSValue DOMMouseEvent::getValueProperty(ExecState* exec, int token) const
{
    const auto& event = static_cast<const DOM::MouseEventImpl&>(*impl());
    // The two legacy attributes below turn on this. When the pointer moves from A to B, mouseout
    // is sent to A with B as related target, and mouseover to B with A as related target; both
    // must read A as fromElement and B as toElement.
    const bool isMouseOut = event.id() == DOM::MOUSEOUT_EVENT;
    switch (token) {
    case ScreenX:
        return jsNumber(double(event.screenX()));
    case ScreenY:
        return jsNumber(double(event.screenY()));
    case ClientX:
    // X and Y are other names for the client position and share its cases.
    case X:
        return jsNumber(double(event.clientX()));
    case ClientY:
    case Y:
        return jsNumber(double(event.clientY()));
    case OffsetX:
    case OffsetY:
        // Both axes use one function, and the flag picks the horizontal one. Reading either may
        // bring the layout up to date, unlike the stored values around it.
        return offsetOf(event, token == OffsetX);
    case CtrlKey:
        return jsBoolean(event.ctrlKey());
    case ShiftKey:
        return jsBoolean(event.shiftKey());
    case AltKey:
        return jsBoolean(event.altKey());
    case MetaKey:
        return jsBoolean(event.metaKey());
    case Button:
        return jsNumber(double(buttonFor(exec, event.button())));
    case RelatedTarget:
        return eventTargetValue(exec, event.relatedTarget());
    case FromElement:
        // An event other than mouseout is treated like mouseover: it comes from the related target
        // and goes to its target.
        return eventTargetValue(exec, isMouseOut ? event.target() : event.relatedTarget());
    case ToElement:
        return eventTargetValue(exec, isMouseOut ? event.relatedTarget() : event.target());
    }
    return jsUndefined();
}

JSValue DOMMouseEvent::callMethod(ExecState* exec, DOMMouseEvent* self, int token, const List& args, int&)
{
    // The arguments are handed on in the order the script gave them. Numbers 4 to 8 are held
    // within 64 bits by toInt64, while the button keeps only the low 16 bits of its 32-bit value,
    // so 65537 arrives as 1.
    if (token != InitMouseEvent)
        return jsUndefined();
    // Script initialisation always clears the wheel orientation.
    static_cast<DOM::MouseEventImpl*>(self->impl())
        ->initMouseEvent(args[0].toString(exec).domString(), args[1].toBoolean(exec), args[2].toBoolean(exec),
            toAbstractView(args[3]), toInt64(exec, args[4]), toInt64(exec, args[5]), toInt64(exec, args[6]),
            toInt64(exec, args[7]), toInt64(exec, args[8]), args[9].toBoolean(exec), args[10].toBoolean(exec),
            args[11].toBoolean(exec), args[12].toBoolean(exec), static_cast<unsigned short>(args[13].toInt32(exec)),
            toNode(args[14]), 0);
    return jsUndefined();
}

bool DOMKeyEventBase::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMKeyEventBase, DOMUIEvent>(exec, &DOMKeyEventBaseTable, this, name, slot);
}

JSValue DOMKeyEventBase::getValueProperty(ExecState*, int token) const
{
    const auto& event = static_cast<const DOM::KeyEventBaseImpl&>(*impl());
    // Key events keep their modifiers as one set of Qt flags, where a mouse event has a separate
    // getter for each key. Testing one flag gives a non-zero value, and so true, whatever other
    // keys are held.
    const unsigned modifiers = event.modifiers();
    switch (token) {
    case KeyVal:
        return jsNumber(double(event.keyVal()));
    case VirtKeyVal:
        return jsNumber(double(event.virtKeyVal()));
    case CtrlKey:
        return jsBoolean(modifiers & Qt::ControlModifier);
    case ShiftKey:
        return jsBoolean(modifiers & Qt::ShiftModifier);
    case AltKey:
        return jsBoolean(modifiers & Qt::AltModifier);
    case MetaKey:
        return jsBoolean(modifiers & Qt::MetaModifier);
    }
    return jsUndefined();
}

bool DOMTextEvent::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMTextEvent, DOMKeyEventBase>(exec, &DOMTextEventTable, this, name, slot);
}

JSValue DOMTextEvent::getValueProperty(ExecState*, int token) const
{
    // Only the data is answered here; the key values and modifiers are found through the parent's
    // table and its own getValueProperty.
    if (token == Data)
        return stringValue(static_cast<const DOM::TextEventImpl&>(*impl()).data());
    return jsUndefined();
}

JSValue DOMTextEvent::callMethod(ExecState* exec, DOMTextEvent* self, int token, const List& args, int&)
{
    if (token == InitTextEvent) {
        // Both the type and the text pass the page's memory budget, each on its own, and either
        // can arrive as the null string.
        static_cast<DOM::TextEventImpl*>(self->impl())
            ->initTextEvent(args[0].toString(exec).domString(), args[1].toBoolean(exec), args[2].toBoolean(exec),
                toAbstractView(args[3]), args[4].toString(exec).domString());
    }
    return jsUndefined();
}

bool DOMKeyboardEvent::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMKeyboardEvent, DOMKeyEventBase>(exec, &DOMKeyboardEventTable, this, name, slot);
}

JSValue DOMKeyboardEvent::getValueProperty(ExecState*, int token) const
{
    const auto& event = static_cast<const DOM::KeyboardEventImpl&>(*impl());
    switch (token) {
    case KeyIdentifier:
        return stringValue(event.keyIdentifier());
    case KeyLocation:
        return jsNumber(double(event.keyLocation()));
    }
    return jsUndefined();
}

JSValue DOMKeyboardEvent::callMethod(ExecState* exec, DOMKeyboardEvent* self, int token, const List& args, int&)
{
    // Both methods below need the keyboard event, so the cast is made once, before the token is
    // known.
    auto* event = static_cast<DOM::KeyboardEventImpl*>(self->impl());
    switch (token) {
    case GetModifierState:
        return jsBoolean(event->getModifierState(args[0].toString(exec).domString()));
    case InitKeyboardEvent: {
        // A negative location is the standard one.
        const double location = args[5].toInteger(exec);
        // Tested as a double before the conversion, because converting a value out of range is
        // undefined. 2 stays 2 and 4294967295 is the largest one kept; -1, 4294967296, NaN and
        // infinity all give 0.
        const qint64 keyLocation = location > 0 && location < 4294967296.0 ? qint64(location) : 0;
        event->initKeyboardEvent(args[0].toString(exec).domString(), args[1].toBoolean(exec), args[2].toBoolean(exec),
            toAbstractView(args[3]), args[4].toString(exec).domString(), keyLocation,
            args[6].toString(exec).domString());
        // Initialising returns nothing, so it leaves the switch for the undefined below, while
        // getModifierState has already returned its answer.
        break;
    }
    }
    return jsUndefined();
}

// ---- Prototype lookups ----

bool DOMUIEventProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // The table holds this class's methods, and a miss looks only at the object's own properties
    // through DOMObject. Methods of the parent event classes are reached by the prototype chain
    // set up in the constructors, not by the second template argument as with the wrappers.
    return getStaticFunctionSlot<DOMMethod<DOMUIEvent>, DOMObject>(exec, &DOMUIEventProtoTable, this, name, slot);
}

bool DOMMouseEventProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<DOMMethod<DOMMouseEvent>, DOMObject>(exec, &DOMMouseEventProtoTable, this, name, slot);
}

bool DOMTextEventProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<DOMMethod<DOMTextEvent>, DOMObject>(exec, &DOMTextEventProtoTable, this, name, slot);
}

bool DOMKeyboardEventProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // DOMMethod ties the entry to DOMKeyboardEvent, whose static callMethod receives the token and
    // the wrapper it was called on.
    return getStaticFunctionSlot<DOMMethod<DOMKeyboardEvent>, DOMObject>(
        exec, &DOMKeyboardEventProtoTable, this, name, slot);
}

} // namespace Sarv
