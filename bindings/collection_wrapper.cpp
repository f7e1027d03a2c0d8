/*
 * Gives scripts an object for an HTML collection: wrapCollection goes through the
 * ScriptInterpreter wrapper cache, and the wrapper answers "length" itself and leaves other names
 * to DOMObject.
 */
#include "bindings/collection_wrapper.h"

#include "bindings/dom_wrapper_object.h"
#include "bindings/script_interpreter.h"
#include "html/html_collection_impl.h"
#include "platform/sarv/interpreter.h"

namespace Sarv {

namespace {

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
        // The count is taken from the collection during the lookup and put in the slot as a
        // finished number, so a later lookup asks the collection again.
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

JSValue wrapCollection(ExecState* exec, DOM::HTMLCollectionImpl* collection)
{
    return ScriptInterpreter::cacheWrapper<CollectionWrapper>(exec, collection);
}

} // namespace Sarv
