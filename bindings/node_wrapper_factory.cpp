/*
 * Makes the script objects that stand for nodes and collections, and turns such an object back
 * into its node. Both factories go through the interpreter's wrapper cache, which builds a wrapper
 * only when it holds none for that implementation object, so repeated reads give a page the same
 * object. The way back relies on the class info, whose address tells a node wrapper from other
 * objects.
 */
#include "bindings/node_wrapper_factory.h"

#include "bindings/dom_wrapper_object.h"
#include "bindings/script_interpreter.h"
#include "core/node_impl.h"
#include "html/html_collection_impl.h"
#include "platform/sarv/interpreter.h"

namespace Sarv {

namespace {

class NodeWrapper : public DOMWrapperObject<DOM::NodeImpl> {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    NodeWrapper(ExecState* exec, DOM::NodeImpl* node)
        : DOMWrapperObject<DOM::NodeImpl>(exec->interpreter()->builtinObjectPrototype(), node)
    {
    }
};

const ClassInfo NodeWrapper::info = {"Node", nullptr, nullptr, nullptr};

class CollectionWrapper : public DOMWrapperObject<DOM::HTMLCollectionImpl> {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    CollectionWrapper(ExecState* exec, DOM::HTMLCollectionImpl* collection)
        : DOMWrapperObject<DOM::HTMLCollectionImpl>(exec->interpreter()->builtinObjectPrototype(), collection)
    {
    }

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override
    {
        // Tested ahead of the object's own properties and asked of the collection on each lookup,
        // so a value a script stores under this name does not hide the real length.
        if (name == ExecState::propertyNames().length) {
            slot.setValueSlot(this, jsNumber(double(impl()->length())));
            return true;
        }
        return DOMObject::getOwnPropertySlot(exec, name, slot);
    }
    using DOMObject::getOwnPropertySlot;
};

const ClassInfo CollectionWrapper::info = {"HTMLCollection", nullptr, nullptr, nullptr};

} // namespace

JSValue getDOMNode(ExecState* exec, DOM::NodeImpl* node)
{
    return ScriptInterpreter::cacheWrapper<NodeWrapper>(exec, node);
}

JSValue wrapCollection(ExecState* exec, DOM::HTMLCollectionImpl* collection)
{
    return ScriptInterpreter::cacheWrapper<CollectionWrapper>(exec, collection);
}

DOM::NodeImpl* toNode(const JSValue& value)
{
    JSObject* object = value.isObject() ? value.getObject() : nullptr;
    // This must precede the static cast, which is valid only for a NodeWrapper; primitives and
    // collection wrappers give null.
    if (!object || !object->inherits(&NodeWrapper::info))
        return nullptr;
    return static_cast<NodeWrapper*>(object)->impl();
}

} // namespace Sarv
