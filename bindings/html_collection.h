#ifndef ORVEL_BINDINGS_HTML_COLLECTION_H
#define ORVEL_BINDINGS_HTML_COLLECTION_H

// The script face of live HTML collections (a document's images and forms, a form's elements, a table's
// rows, an element's children ...): "length", the items by index and by name, item, namedItem and tags on
// the prototype, and a call of the collection itself. One wrapper per collection and interpreter.

#include "bindings/dom_wrapper_object.h"

namespace DOM {
class HTMLCollectionImpl;
}

namespace Sarv {

class HTMLCollection : public DOMWrapperObject<DOM::HTMLCollectionImpl> {
public:
    enum { Item = 0, NamedItem = 1, Tags = 2 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    HTMLCollection(ExecState* exec, DOM::HTMLCollectionImpl* collection);

    // A hidden collection converts to false and asks C++ callers to treat it as undefined; its items stay
    // readable. Scripts never see one: where a collection is hidden the bindings give undefined instead.
    bool toBoolean(ExecState*) const override { return !m_hidden; }
    bool masqueradeAsUndefined() const override { return m_hidden; }
    virtual void hide() { m_hidden = true; }
    bool isHidden() const { return m_hidden; }

    bool implementsCall() const override { return true; }
    JSValue callAsFunction(ExecState* exec, JSObject* thisObj, const List& args) override;
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    void getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode) override;

    // The items matching name: undefined for none, the one item's wrapper, or a named-nodes collection.
    JSValue getNamedItems(ExecState* exec, const Identifier& name) const;
    static JSValue namedItemsOf(ExecState* exec, DOM::HTMLCollectionImpl* collection, const Identifier& name);

    static JSValue indexSlotGetter(ExecState* exec, JSObject*, const Identifier&, const PropertySlot& slot);
    static JSValue callMethod(ExecState* exec, HTMLCollection* self, int token, const List& args, int& exceptionCode);

protected:
    // For collections with a prototype of their own (a select's options).
    HTMLCollection(JSObject* prototype, DOM::HTMLCollectionImpl* collection);

private:
    bool m_hidden = false;
};

class HTMLCollectionProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit HTMLCollectionProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

using HTMLCollectionProtoFunc = DOMMethod<HTMLCollection>;

// The window's "HTMLCollection".
class HTMLCollectionPseudoCtor : public DOMConstructorObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit HTMLCollectionPseudoCtor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

// The wrapper of a collection, null for none; hide marks it hidden (it stays so for every later caller).
JSValue getHTMLCollection(ExecState* exec, DOM::HTMLCollectionImpl* collection, bool hide = false);

} // namespace Sarv

#endif
