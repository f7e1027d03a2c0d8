#ifndef ORVEL_BINDINGS_DOM_NODE_LIST_H
#define ORVEL_BINDINGS_DOM_NODE_LIST_H

// The script face of node lists: the list wrapper, which answers its length, its indices and the elements
// its items' ids and names give, and can be called like a function; its prototype with item and
// namedItem; and the window's NodeList object.

#include "bindings/dom_object.h"

namespace DOM {
class NodeImpl;
class NodeListImpl;
} // namespace DOM

namespace Sarv {

class DOMNodeList : public DOMObject {
public:
    enum { Item = 1, NamedItem = 2 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMNodeList(ExecState* exec, DOM::NodeListImpl* list);
    ~DOMNodeList() override;

    bool toBoolean(ExecState*) const override { return true; }
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    void getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode) override;

    // list(x): the item at x when x reads as an unsigned decimal number, else the list's property x.
    bool implementsCall() const override { return true; }
    JSValue callAsFunction(ExecState* exec, JSObject* thisObj, const List& args) override;

    static JSValue callMethod(ExecState* exec, DOMNodeList* self, int token, const List& args, int& exceptionCode);

    DOM::NodeListImpl* impl() const { return m_impl; }
    // The first element of the list whose id, or failing that whose name, is name; null when none.
    DOM::NodeImpl* namedItem(const DOM::DOMString& name) const;

private:
    DOM::NodeListImpl* m_impl;
};

class DOMNodeListProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMNodeListProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

class NodeListPseudoCtor : public DOMConstructorObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit NodeListPseudoCtor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

// The one wrapper of list in the executing interpreter; the script null for no list. A list that nobody
// held yet is freed with its wrapper.
JSValue wrapNodeList(ExecState* exec, DOM::NodeListImpl* list);

} // namespace Sarv

#endif
