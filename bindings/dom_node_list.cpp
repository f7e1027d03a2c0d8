#include "bindings/dom_node_list.h"

#include "bindings/dom_node.h"
#include "bindings/script_interpreter.h"
#include "core/element_impl.h"
#include "core/node_list_impl.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"
#include "platform/sarv/property_slot.h"

#include "node_list_proto.table.h"

namespace Sarv {

const ClassInfo DOMNodeList::info = {"NodeList", nullptr, nullptr, nullptr};
const ClassInfo DOMNodeListProto::info = {"DOMNodeList", nullptr, &DOMNodeListProtoTable, nullptr};
const ClassInfo NodeListPseudoCtor::info = {"NodeList", nullptr, nullptr, nullptr};

namespace {

JSValue listIndexGetter(ExecState* exec, JSObject*, const Identifier&, const PropertySlot& slot)
{
    return getDOMNode(exec, static_cast<DOMNodeList*>(slot.slotBase())->impl()->item(slot.index()));
}

} // namespace

DOMNodeList::DOMNodeList(ExecState* exec, DOM::NodeListImpl* list)
    : DOMObject(JSValue(DOMNodeListProto::self(exec)), ObjectFace::ExoticCallable)
    , m_impl(list)
{
    if (m_impl)
        m_impl->ref();
}

DOMNodeList::~DOMNodeList()
{
    ScriptInterpreter::forgetDOMObject(m_impl, this);
    if (m_impl)
        m_impl->deref();
}

bool DOMNodeList::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    if (name == ExecState::propertyNames().length) {
        slot.setValueSlot(this, jsNumber(double(m_impl->length())));
        return true;
    }
    // The prototype's members win over items: an element whose id is "item" leaves list.item a method.
    const JSValue proto = prototype();
    if (proto.isObject() && proto.getObject()->hasProperty(exec, name))
        return false;
    bool isIndex = false;
    const uint32_t index = name.toStrictUInt32(&isIndex);
    if (isIndex && index != 0xFFFFFFFFu && index < m_impl->length()) {
        slot.setCustomIndex(this, index, &listIndexGetter);
        return true;
    }
    if (DOM::NodeImpl* element = namedItem(name.ustring().domString())) {
        slot.setValueSlot(this, getDOMNode(exec, element));
        return true;
    }
    return DOMObject::getOwnPropertySlot(exec, name, slot);
}

void DOMNodeList::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    const unsigned long length = m_impl->length();
    for (unsigned long i = 0; i < length; ++i)
        names.add(Identifier::from(unsigned(i)));
    names.add(ExecState::propertyNames().length);
    DOMObject::getOwnPropertyNames(exec, names, mode);
}

DOM::NodeImpl* DOMNodeList::namedItem(const DOM::DOMString& name) const
{
    const unsigned long length = m_impl->length();
    for (unsigned long i = 0; i < length; ++i) {
        DOM::NodeImpl* node = m_impl->item(i);
        if (!node || !node->isElementNode())
            continue;
        const auto* element = static_cast<const DOM::ElementImpl*>(node);
        if (element->getAttribute(DOM::DOMString("id")) == name
            || element->getAttribute(DOM::DOMString("name")) == name)
            return node;
    }
    return nullptr;
}

JSValue DOMNodeList::callAsFunction(ExecState* exec, JSObject*, const List& args)
{
    const UString text = args[0].toString(exec);
    if (exec->hadException())
        return JSValue();
    bool isNumber = false;
    const uint index = text.qstring().toUInt(&isNumber, 10);
    if (isNumber)
        return getDOMNode(exec, m_impl->item(index));
    return get(exec, Identifier(text));
}

JSValue DOMNodeList::callMethod(ExecState* exec, DOMNodeList* self, int token, const List& args, int&)
{
    switch (token) {
    case Item: {
        const int32_t index = args[0].toInt32(exec);
        return getDOMNode(exec, index < 0 ? nullptr : self->impl()->item(unsigned(index)));
    }
    case NamedItem:
        return getDOMNode(exec, self->namedItem(args[0].toString(exec).domString()));
    }
    return jsUndefined();
}

DOMNodeListProto::DOMNodeListProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* DOMNodeListProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DOMNodeList.prototype");
    return cacheGlobalObject<DOMNodeListProto>(exec, name);
}

bool DOMNodeListProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<DOMMethod<DOMNodeList>, DOMObject>(exec, &DOMNodeListProtoTable, this, name, slot);
}

NodeListPseudoCtor::NodeListPseudoCtor(ExecState* exec)
    : DOMConstructorObject(exec, DOMNodeListProto::self(exec))
{
}

JSObject* NodeListPseudoCtor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("NodeList.constructor");
    return cacheGlobalObject<NodeListPseudoCtor>(exec, name);
}

JSValue wrapNodeList(ExecState* exec, DOM::NodeListImpl* list)
{
    if (!list)
        return jsNull();
    // Held across the lookup: a fresh list with no owner yet goes when no wrapper takes it.
    list->ref();
    const JSValue result = ScriptInterpreter::cacheWrapper<DOMNodeList>(exec, list);
    list->deref();
    return result;
}

} // namespace Sarv
