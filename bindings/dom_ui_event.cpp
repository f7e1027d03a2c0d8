#include "bindings/dom_ui_event.h"

namespace Sarv {

const ClassInfo DOMUIEvent::info = {"UIEvent", &DOMEvent::info, nullptr, nullptr};
const ClassInfo DOMUIEventProto::info = {"DOMUIEvent", nullptr, nullptr, nullptr};
const ClassInfo DOMMouseEvent::info = {"MouseEvent", &DOMUIEvent::info, nullptr, nullptr};
const ClassInfo DOMMouseEventProto::info = {"DOMMouseEvent", nullptr, nullptr, nullptr};
const ClassInfo DOMKeyEventBase::info = {"KeyEventBase", &DOMUIEvent::info, nullptr, nullptr};
const ClassInfo DOMTextEvent::info = {"TextEvent", &DOMKeyEventBase::info, nullptr, nullptr};
const ClassInfo DOMTextEventProto::info = {"DOMTextEvent", nullptr, nullptr, nullptr};
const ClassInfo DOMKeyboardEvent::info = {"KeyboardEvent", &DOMKeyEventBase::info, nullptr, nullptr};
const ClassInfo DOMKeyboardEventProto::info = {"DOMKeyboardEvent", nullptr, nullptr, nullptr};

DOMUIEvent::DOMUIEvent(ExecState* exec, DOM::EventImpl* event)
    : DOMEvent(DOMUIEventProto::self(exec), event)
{
}

DOMUIEvent::DOMUIEvent(JSObject* prototype, DOM::EventImpl* event)
    : DOMEvent(prototype, event)
{
}

DOMUIEventProto::DOMUIEventProto(ExecState* exec)
    : DOMObject(JSValue(DOMEventProto::self(exec)))
{
}

JSObject* DOMUIEventProto::self(ExecState* exec)
{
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

} // namespace Sarv
