#ifndef ORVEL_BINDINGS_DOM_TRAVERSAL_OBJECTS_H
#define ORVEL_BINDINGS_DOM_TRAVERSAL_OBJECTS_H

// The script face of DOM traversal: node iterator and tree walker wrappers with their prototypes, the
// window's NodeFilter object with the filter results and what-to-show bits, and the core filter that
// calls a script function or an object's acceptNode for every node a walk considers.
//
// Who keeps the script filter alive: the iterator's or walker's wrapper, which holds it in a hidden slot
// the collector follows. The core filter only knows that wrapper, without a reference, and reads the
// object from it at each call; a cycle from the filter's closure back to the wrapper is then collectable,
// and once the wrapper is gone the filter rejects every node instead of calling freed script.

#include "bindings/dom_wrapper_object.h"
#include "core/traversal_impl.h"

#include <QVector>

namespace Sarv {

class JSNodeFilter : public DOM::NodeFilterImpl {
public:
    // object: a function, or an object with an acceptNode method. It is held until the first wrapper of an
    // iterator or walker takes it over (holdBy).
    explicit JSNodeFilter(const JSValue& object);
    ~JSNodeFilter() override;

    bool isScriptFilter() const override { return true; }
    // Runs the script in the interpreter of the component showing node's document. A throw rejects the
    // node and sets exception, which stops the core's walk; the thrown value waits in takeException.
    short acceptNode(DOM::NodeImpl* node, int& exception) override;

    // The script object, or undefined once no wrapper holds it.
    JSValue filterObject() const;
    // The value the last throwing call left, which the traversal method hands to its caller; undefined
    // when there is none.
    JSValue takeException();

    // A wrapper that keeps the object alive: it takes the object into its slot, and releases it (and
    // its claim here) in its destructor.
    void holdBy(JSObject* wrapper);
    void releaseHolder(JSObject* wrapper);

    // The hidden slot of a wrapper that holds its filter's script object.
    static const Identifier& slotName();

private:
    JSValue m_pending;
    QVector<JSObject*> m_holders;
    JSValue m_thrown;
};

// The base of both traversal wrappers: it holds the script filter of its implementation. It keeps the
// filter it registered with, so it unregisters from that one even if C++ code gives the walker another.
template <class T> class DOMTraversalWrapper : public DOMWrapperObject<T> {
public:
    ~DOMTraversalWrapper() override
    {
        if (m_heldFilter) {
            m_heldFilter->releaseHolder(this);
            m_heldFilter->deref();
        }
    }

    JSNodeFilter* scriptFilter() const
    {
        DOM::NodeFilterImpl* filter = this->impl() ? this->impl()->filter() : nullptr;
        return filter && filter->isScriptFilter() ? static_cast<JSNodeFilter*>(filter) : nullptr;
    }
    // The filter as scripts passed it; null without one or for a host filter.
    JSValue filterValue() const
    {
        const JSValue object = m_heldFilter && scriptFilter() == m_heldFilter
            ? this->getHiddenSlot(JSNodeFilter::slotName())
            : JSValue();
        return object.isObject() ? object : jsNull();
    }

protected:
    DOMTraversalWrapper(JSObject* prototype, T* impl)
        : DOMWrapperObject<T>(prototype, impl)
        , m_heldFilter(scriptFilter())
    {
        if (m_heldFilter) {
            m_heldFilter->ref();
            m_heldFilter->holdBy(this);
        }
    }

private:
    JSNodeFilter* m_heldFilter;
};

class DOMNodeIterator : public DOMTraversalWrapper<DOM::NodeIteratorImpl> {
public:
    enum {
        // Attributes.
        Filter = 0,
        Root = 1,
        WhatToShow = 2,
        ExpandEntityReferences = 3,
        // Methods.
        NextNode = 4,
        PreviousNode = 5,
        Detach = 6,
    };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMNodeIterator(ExecState* exec, DOM::NodeIteratorImpl* iterator);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    void getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode) override;

    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, DOMNodeIterator* self, int token, const List& args, int& exceptionCode);
};

using DOMNodeIteratorProtoFunc = DOMMethod<DOMNodeIterator>;

class DOMNodeIteratorProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMNodeIteratorProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

class DOMTreeWalker : public DOMTraversalWrapper<DOM::TreeWalkerImpl> {
public:
    enum {
        // Attributes.
        Root = 0,
        WhatToShow = 1,
        Filter = 2,
        ExpandEntityReferences = 3,
        CurrentNode = 4,
        // Methods.
        ParentNode = 5,
        FirstChild = 6,
        LastChild = 7,
        PreviousSibling = 8,
        NextSibling = 9,
        PreviousNode = 10,
        NextNode = 11,
    };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMTreeWalker(ExecState* exec, DOM::TreeWalkerImpl* walker);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using DOMObject::put;
    void getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode) override;

    JSValue getValueProperty(ExecState* exec, int token) const;
    void putValueProperty(ExecState* exec, int token, const JSValue& value, int attr);
    static JSValue callMethod(ExecState* exec, DOMTreeWalker* self, int token, const List& args, int& exceptionCode);
};

using DOMTreeWalkerProtoFunc = DOMMethod<DOMTreeWalker>;

class DOMTreeWalkerProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMTreeWalkerProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

// The window's NodeFilter: only its constants, read as unsigned numbers. No prototype, no instance test
// (instanceof with it is the engine's type error), not callable.
class NodeFilterConstructor : public DOMConstantTableObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit NodeFilterConstructor(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMConstantTableObject::getOwnPropertySlot;
};

// The one wrapper of an iterator or walker in the executing interpreter; the script null for none.
JSValue wrapNodeIterator(ExecState* exec, DOM::NodeIteratorImpl* iterator);
JSValue wrapTreeWalker(ExecState* exec, DOM::TreeWalkerImpl* walker);
// A new script filter for any object (function or not), unreferenced: the iterator or walker made with it
// takes it. Null for anything else.
DOM::NodeFilterImpl* nodeFilterFromValue(const JSValue& value);

} // namespace Sarv

#endif
