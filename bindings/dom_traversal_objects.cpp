/*
 * Connects script to the core's node iterators and tree walkers, in both directions. Going down, a
 * property read or method call on a wrapper is looked up in a table and becomes a numeric token,
 * which getValueProperty or callMethod turns into a call on the core object. Coming up, the core
 * asks JSNodeFilter about a node during a walk, and that runs the script filter. A value the
 * filter throws crosses the core as a mere flag: acceptNode parks it in the filter, and
 * handBackException sets it on the calling script once the walk has returned.
 */
#include "bindings/dom_traversal_objects.h"

#include "bindings/binding_conversions.h"
#include "bindings/dom_node.h"
#include "bindings/script_interpreter.h"
#include "bindings/script_proxy.h"
#include "core/document_impl.h"
#include "core/node_impl.h"
#include "core/ref_ptr.h"
#include "part/orvel_part.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/list.h"

#include "node_filter_constructor.table.h"
#include "node_iterator.table.h"
#include "node_iterator_proto.table.h"
#include "tree_walker.table.h"
#include "tree_walker_proto.table.h"

#include <cstdint>
#include <limits>

namespace Sarv {

// The wrapper and its prototype carry different class names, "NodeIterator" and "DOMNodeIterator"
// here. None of these classes names a parent info.
const ClassInfo DOMNodeIterator::info = {"NodeIterator", nullptr, &DOMNodeIteratorTable, nullptr};
const ClassInfo DOMNodeIteratorProto::info = {"DOMNodeIterator", nullptr, &DOMNodeIteratorProtoTable, nullptr};
const ClassInfo DOMTreeWalker::info = {"TreeWalker", nullptr, &DOMTreeWalkerTable, nullptr};
const ClassInfo DOMTreeWalkerProto::info = {"DOMTreeWalker", nullptr, &DOMTreeWalkerProtoTable, nullptr};
const ClassInfo NodeFilterConstructor::info = {"NodeFilterConstructor", nullptr, &NodeFilterConstructorTable, nullptr};

// ---- Script filter ----

JSNodeFilter::JSNodeFilter(const JSValue& object)
    : m_pending(object)
{
}

// A DOMTraversalWrapper takes its reference before it registers and unregisters before it drops
// it, so no such wrapper is left in m_holders here.
JSNodeFilter::~JSNodeFilter() = default;

// holdBy writes under this key, and filterObject and DOMTraversalWrapper::filterValue read under
// it, so they must all get it from here.
const Identifier& JSNodeFilter::slotName()
{
    static const Identifier name = Identifier::hidden("nodeFilter.object");
    return name;
}

JSValue JSNodeFilter::filterObject() const
{
    // Before the first holdBy the object is still here; afterwards m_pending is undefined and the
    // holders are asked.
    if (!m_pending.isUndefined())
        return m_pending;
    // Each holder got the same object from holdBy, so the first one answers for all of them.
    return m_holders.isEmpty() ? JSValue() : m_holders.first()->getHiddenSlot(slotName());
}

void JSNodeFilter::holdBy(JSObject* wrapper)
{
    // For a second wrapper m_pending is already cleared, so this reads the object back from the
    // first holder's slot and both wrappers then keep it. With no object left the wrapper is not
    // recorded at all, and its later releaseHolder finds nothing to remove.
    const JSValue object = filterObject();
    if (!object.isObject())
        return;
    wrapper->setHiddenSlot(slotName(), object);
    m_holders.append(wrapper);
    // From here on only wrappers keep the object: a pin from here would keep the filter's closures, and
    // through them the wrapper itself, alive for good.
    m_pending = JSValue();
}

void JSNodeFilter::releaseHolder(JSObject* wrapper)
{
    // Runs from the wrapper's destructor, so the pointer is only compared and never followed.
    // Other holders still have the object in their own slots.
    m_holders.removeAll(wrapper);
}

JSValue JSNodeFilter::takeException()
{
    // Moves the value out, so that it is handed over once and a later walk cannot report it again.
    JSValue thrown = m_thrown;
    m_thrown = JSValue();
    return thrown;
}

// Each way of getting no answer rejects the node: no interpreter, no filter object, nothing
// callable, or a throw. Only the throw also sets exception, so in the other cases the walk simply
// goes on without the node.
short JSNodeFilter::acceptNode(DOM::NodeImpl* node, int& exception)
{
    // The script runs in the interpreter of the component that shows the node, whichever one called the
    // walk; a document no component shows, or one with scripting off, runs no script at all.
    DOM::DocumentImpl* document = node ? node->document() : nullptr;
    OrvelPart* part = document ? document->part() : nullptr;
    ScriptProxy* proxy = part ? part->jScript() : nullptr;
    ScriptInterpreter* interpreter = proxy ? proxy->interpreter() : nullptr;
    if (!interpreter)
        return Reject;

    EntryScope scope;
    // Undefined once the last wrapper is gone, which leaves no object below and so rejects the
    // node.
    const JSValue object = filterObject();
    JSObject* filter = object.getObject();
    if (!filter)
        return Reject;
    // This is the state of the interpreter showing the node, which need not be that of the script
    // that called the walk. An exception left on it would not reach that caller, hence the detour
    // through m_thrown.
    ExecState* exec = interpreter->globalExec();
    // What the script threw waits here for the traversal method; the filter's own state is left clean.
    const auto threw = [&] {
        if (!exec->hadException())
            return false;
        m_thrown = exec->exception();
        exec->clearException();
        exec->clearCompletionType();
        exception = 1;
        return true;
    };

    // A callable object is called itself, even if it also has an acceptNode property; the property
    // is read only from an object that cannot be called.
    JSValue callee = object;
    if (!filter->implementsCall())
        callee = filter->get(exec, Identifier("acceptNode"));
    JSObject* function = callee.getObject();
    // threw() has to come first: a getter for acceptNode may throw, and that exception must be
    // moved off exec even though no function was found.
    if (threw() || !function || !function->implementsCall())
        return Reject;

    List arguments;
    arguments.append(getDOMNode(exec, node));
    // The filter is passed as the this object in both forms, so a plain function sees itself as
    // this.
    const JSValue result = function->call(exec, filter, arguments);
    if (threw())
        return Reject;
    // Converting an object answer to a number can run script again, so a throw is checked for a
    // second time.
    const int32_t answer = result.toInt32(exec);
    if (threw())
        return Reject;
    // The core knows 1, 2 and 3; a number beyond 16 bits must not wrap into one of them.
    if (answer < std::numeric_limits<short>::min() || answer > std::numeric_limits<short>::max())
        return 0;
    // The range check makes this cast exact: 3 stays 3, while 65537, which would be cut to 1, has
    // already left as 0.
    return short(answer);
}

DOM::NodeFilterImpl* nodeFilterFromValue(const JSValue& value)
{
    // Whether the object can be called is not tested here; acceptNode finds out at each node and
    // rejects when it cannot.
    return value.isObject() ? new JSNodeFilter(value) : nullptr;
}

namespace {

// What a traversal method does once the core has returned: a value its script filter threw becomes the
// calling script's exception, before the dispatcher raises any code (which then stays silent).
bool handBackException(ExecState* exec, DOM::NodeFilterImpl* filter, int exception)
{
    if (!exception)
        return false;
    JSValue thrown;
    if (filter && filter->isScriptFilter())
        thrown = static_cast<JSNodeFilter*>(filter)->takeException();
    // An exception already set on the calling script wins. The filter's value was taken above all
    // the same, so it does not wait for the next walk.
    if (!exec->hadException())
        exec->setException(thrown);
    return true;
}

} // namespace

// ---- Node iterator ----

DOMNodeIterator::DOMNodeIterator(ExecState* exec, DOM::NodeIteratorImpl* iterator)
    : DOMTraversalWrapper<DOM::NodeIteratorImpl>(DOMNodeIteratorProto::self(exec), iterator)
{
}

bool DOMNodeIterator::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMNodeIterator, DOMObject>(exec, &DOMNodeIteratorTable, this, name, slot);
}

void DOMNodeIterator::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    addTableNames(&DOMNodeIteratorTable, names, mode);
    DOMObject::getOwnPropertyNames(exec, names, mode);
}

JSValue DOMNodeIterator::getValueProperty(ExecState* exec, int token) const
{
    // The reads below go to the core object each time; only the filter comes from the wrapper's
    // own slot.
    const DOM::NodeIteratorImpl& iterator = *impl();
    switch (token) {
    case Filter:
        return filterValue();
    case Root:
        return getDOMNode(exec, iterator.root());
    case WhatToShow:
        // Through uint32_t a mask with all 32 bits set reads as 4294967295 and not as -1.
        return jsNumber(double(uint32_t(iterator.whatToShow())));
    case ExpandEntityReferences:
        return jsBoolean(iterator.expandEntityReferences());
    }
    return jsUndefined();
}

// Two separate failures come back from a step: exceptionCode is the core's own and is left for the
// dispatcher to raise, while the local exception flag says that the filter threw.
JSValue DOMNodeIterator::callMethod(ExecState* exec, DOMNodeIterator* self, int token, const List&, int& exceptionCode)
{
    DOM::NodeIteratorImpl& iterator = *self->impl();
    // The walk may run script that drops the last other reference to the iterator.
    const VirelBase::RefPtr<DOM::NodeIteratorImpl> hold(&iterator);
    switch (token) {
    case NextNode:
    case PreviousNode: {
        int exception = 0;
        DOM::NodeImpl* node = token == NextNode ? iterator.nextNode(exceptionCode, exception)
                                                : iterator.previousNode(exceptionCode, exception);
        if (handBackException(exec, iterator.filter(), exception))
            return jsUndefined();
        return getDOMNode(exec, node);
    }
    case Detach:
        iterator.detach();
        return jsUndefined();
    }
    return jsUndefined();
}

DOMNodeIteratorProto::DOMNodeIteratorProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* DOMNodeIteratorProto::self(ExecState* exec)
{
    // The key is shared by all interpreters, but the prototype itself is looked up through exec.
    static const Identifier name = Identifier::hidden("DOMNodeIterator.prototype");
    return cacheGlobalObject<DOMNodeIteratorProto>(exec, name);
}

bool DOMNodeIteratorProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<DOMNodeIteratorProtoFunc, DOMObject>(
        exec, &DOMNodeIteratorProtoTable, this, name, slot);
}

JSValue wrapNodeIterator(ExecState* exec, DOM::NodeIteratorImpl* iterator)
{
    // Constructing the wrapper also moves a script filter's object out of m_pending, by way of
    // holdBy in the DOMTraversalWrapper constructor.
    return ScriptInterpreter::cacheWrapper<DOMNodeIterator>(exec, iterator);
}

// ---- Tree walker ----

DOMTreeWalker::DOMTreeWalker(ExecState* exec, DOM::TreeWalkerImpl* walker)
    : DOMTraversalWrapper<DOM::TreeWalkerImpl>(DOMTreeWalkerProto::self(exec), walker)
{
}

bool DOMTreeWalker::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMTreeWalker, DOMObject>(exec, &DOMTreeWalkerTable, this, name, slot);
}

void DOMTreeWalker::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    // A name missing from the table becomes an ordinary property of the wrapper, so scripts can
    // still add their own.
    if (!lookupPut<DOMTreeWalker>(exec, name, value, attr, &DOMTreeWalkerTable, this))
        DOMObject::put(exec, name, value, attr);
}

void DOMTreeWalker::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    addTableNames(&DOMTreeWalkerTable, names, mode);
    DOMObject::getOwnPropertyNames(exec, names, mode);
}

JSValue DOMTreeWalker::getValueProperty(ExecState* exec, int token) const
{
    const DOM::TreeWalkerImpl& walker = *impl();
    switch (token) {
    case Root:
        return getDOMNode(exec, walker.root());
    case WhatToShow:
        return jsNumber(double(uint32_t(walker.whatToShow())));
    case Filter:
        return filterValue();
    case ExpandEntityReferences:
        return jsBoolean(walker.expandEntityReferences());
    case CurrentNode:
        return getDOMNode(exec, walker.currentNode());
    }
    return jsUndefined();
}

void DOMTreeWalker::putValueProperty(ExecState* exec, int token, const JSValue& value, int)
{
    // Only the current node can be set; another token changes nothing and raises nothing.
    if (token != CurrentNode)
        return;
    int exceptionCode = 0;
    impl()->setCurrentNode(toNode(value), exceptionCode);
    // A put has no exceptionCode parameter to hand the core's code back through, as callMethod
    // has, so it is raised here.
    raiseDOMException(exec, exceptionCode);
}

JSValue DOMTreeWalker::callMethod(ExecState* exec, DOMTreeWalker* self, int token, const List&, int&)
{
    DOM::TreeWalkerImpl& walker = *self->impl();
    // walker.filter() is read after the walk, so the walker has to outlive the script that ran
    // during it.
    const VirelBase::RefPtr<DOM::TreeWalkerImpl> hold(&walker);
    int exception = 0;
    DOM::NodeImpl* node = nullptr;
    switch (token) {
    case ParentNode:
        node = walker.parentNode(exception);
        break;
    case FirstChild:
        node = walker.firstChild(exception);
        break;
    case LastChild:
        node = walker.lastChild(exception);
        break;
    case PreviousSibling:
        node = walker.previousSibling(exception);
        break;
    case NextSibling:
        node = walker.nextSibling(exception);
        break;
    case PreviousNode:
        node = walker.previousNode(exception);
        break;
    case NextNode:
        node = walker.nextNode(exception);
        break;
    default:
        // No step was made, so there is no exception to hand back.
        return jsUndefined();
    }
    handBackException(exec, walker.filter(), exception);
    return getDOMNode(exec, node);
}

DOMTreeWalkerProto::DOMTreeWalkerProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* DOMTreeWalkerProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DOMTreeWalker.prototype");
    return cacheGlobalObject<DOMTreeWalkerProto>(exec, name);
}

bool DOMTreeWalkerProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<DOMTreeWalkerProtoFunc, DOMObject>(exec, &DOMTreeWalkerProtoTable, this, name, slot);
}

JSValue wrapTreeWalker(ExecState* exec, DOM::TreeWalkerImpl* walker)
{
    return ScriptInterpreter::cacheWrapper<DOMTreeWalker>(exec, walker);
}

// ---- NodeFilter ----

namespace {

// SHOW_ALL is every bit of the 32-bit mask, so the table's values read unsigned.
JSValue unsignedConstantGetter(ExecState*, JSObject*, const Identifier&, const PropertySlot& slot)
{
    return jsNumber(double(uint32_t(slot.staticEntry()->value)));
}

} // namespace

NodeFilterConstructor::NodeFilterConstructor(ExecState* exec)
    : DOMConstantTableObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* NodeFilterConstructor::self(ExecState* exec)
{
    // The lower-case first letter is the key this object has always had; it is opaque to scripts.
    static const Identifier name = Identifier::hidden("nodeFilter.constructor");
    return cacheGlobalObject<NodeFilterConstructor>(exec, name);
}

bool NodeFilterConstructor::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    if (const HashEntry* entry = Lookup::findEntry(&NodeFilterConstructorTable, name)) {
        // The custom getter is what makes a constant stored as -1 read as 4294967295. A name not
        // in the table goes straight to DOMObject, past the direct base DOMConstantTableObject.
        slot.setStaticEntry(this, entry, &unsignedConstantGetter);
        return true;
    }
    return DOMObject::getOwnPropertySlot(exec, name, slot);
}

} // namespace Sarv
