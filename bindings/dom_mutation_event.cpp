#include "bindings/dom_mutation_event.h"

namespace Sarv {

const ClassInfo DOMMutationEvent::info = {"MutationEvent", &DOMEvent::info, nullptr, nullptr};
const ClassInfo DOMMutationEventProto::info = {"DOMMutationEvent", nullptr, nullptr, nullptr};
const ClassInfo DOMMessageEvent::info = {"MessageEvent", &DOMEvent::info, nullptr, nullptr};
const ClassInfo DOMMessageEventProto::info = {"DOMMessageEvent", nullptr, nullptr, nullptr};
const ClassInfo DOMHashChangeEvent::info = {"HashChangeEvent", &DOMEvent::info, nullptr, nullptr};
const ClassInfo DOMHashChangeEventProto::info = {"DOMHashChangeEvent", nullptr, nullptr, nullptr};

DOMMutationEvent::DOMMutationEvent(ExecState* exec, DOM::EventImpl* event)
    : DOMEvent(DOMMutationEventProto::self(exec), event)
{
}

DOMMutationEvent::DOMMutationEvent(JSObject* prototype, DOM::EventImpl* event)
    : DOMEvent(prototype, event)
{
}

DOMMutationEventProto::DOMMutationEventProto(ExecState* exec)
    : DOMObject(JSValue(DOMEventProto::self(exec)))
{
}

JSObject* DOMMutationEventProto::self(ExecState* exec)
{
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

const ClassInfo MessageEventPseudoCtor::info = {"DOMMessageEvent", nullptr, nullptr, nullptr};
const ClassInfo HashChangeEventPseudoCtor::info = {"DOMHashChangeEvent", nullptr, nullptr, nullptr};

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

} // namespace Sarv
