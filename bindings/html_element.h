#ifndef ORVEL_BINDINGS_HTML_ELEMENT_H
#define ORVEL_BINDINGS_HTML_ELEMENT_H

// The script wrapper of HTML elements: the class record and prototype chosen by tag, the lookup order
// (embedded components, form and select indices, named form controls, the kind's table, the HTMLElement
// table, then the Element and Node tables), the properties bound straight to attributes, the properties
// every HTML element has, writes, string conversion, the scope of inline handlers and the method object
// of every element kind. Each kind's own properties and methods are filled into getValueProperty,
// putValueProperty and HTMLElementFunction by the kinds' code.

#include "bindings/dom_element.h"

#include <QtGlobal>

namespace DOM {
class DOMString;
class HTMLElementImpl;
class HTMLFormElementImpl;
} // namespace DOM

namespace Sarv {

// A property served by one attribute (or one collection) with no code of its own. Keyed by token; the
// element id only says which tag the record was written for.
struct AttributeBinding {
    enum Kind : quint32 {
        String = 0, // the attribute value, "" when absent
        StringOrNull = 1, // null when absent
        Boolean = 2, // presence
        Integer = 3, // the value parsed as an integer
        Url = 4, // trimmed and completed against the document's base URL
        Reserved = 5, // always "", writes accepted and dropped
        Collection = 6, // a new live collection of the type in attributeId, rooted at the element
        ReadOnlyBinding = 0x80, // only reads go through the binding
    };
    static constexpr quint32 SeveralTags = 0x0FFFFFFF;

    quint32 elementId;
    quint32 token;
    quint32 kind;
    quint32 attributeId; // combined attribute id, the collection type, or SeveralTags when reserved
};

class HTMLElement : public DOMElement {
public:
    // The tokens of the HTMLElement table and its prototype's method; the kinds' tokens lie below 351.
    enum {
        InnerHTML = 351,
        Title = 352,
        Id = 353,
        Dir = 354,
        Lang = 355,
        ClassName = 356,
        InnerText = 357,
        Document = 358,
        Children = 359,
        ContentEditable = 360,
        IsContentEditable = 361,
        All = 362,
        ScrollIntoView = 363,
        TabIndex = 364,
    };

    // The record "HTMLElement"; every kind's record names it as its parent.
    static const ClassInfo info;
    const ClassInfo* classInfo() const override;

    HTMLElement(ExecState* exec, DOM::HTMLElementImpl* element);

    UString toString(ExecState* exec) const override;
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMElement::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using DOMElement::put;
    // The document, then the element's form, then the element: the element is searched first.
    void extendHandlerScope(ExecState* exec, ScopeChain& scope) const override;

    JSValue getValueProperty(ExecState* exec, int token) const;
    void putValueProperty(ExecState* exec, int token, const JSValue& value, int attr);
    // A form's control or a select's option at index, null past the end; undefined for other kinds.
    JSValue indexGetter(ExecState* exec, unsigned index) const;

    // The attribute-bound properties: false when the token has no record (or, for writes, when the
    // record serves reads only or is a collection).
    bool getBoundProperty(ExecState* exec, int token, JSValue& result) const;
    bool putBoundProperty(ExecState* exec, int token, const JSValue& value);
    // The attribute trimmed and completed against the document's base URL; null when absent.
    DOM::DOMString completeUrlAttribute(quint32 attributeId) const;

    // The window-level handler of an event (body and frameset handlers): null without a part, a window or
    // a handler, undefined when the calling script may not reach that window.
    JSValue getWindowEventHandler(ExecState* exec, unsigned eventId) const;
    void putWindowEventHandler(ExecState* exec, unsigned eventId, const JSValue& value);

    // Slot getters of the lookup.
    static JSValue valueGetter(ExecState* exec, JSObject*, const Identifier&, const PropertySlot& slot);
    static JSValue indexSlotGetter(ExecState* exec, JSObject*, const Identifier&, const PropertySlot& slot);
    static JSValue formNamedItemGetter(ExecState* exec, JSObject*, const Identifier& name, const PropertySlot& slot);

    // The record for a tag id: the kind's for the tabled tags 1 to 104, "HTMLElement" for every other.
    static const ClassInfo* classInfoForTag(unsigned tagId);
    // Built on first use, never freed.
    static const AttributeBinding* attributeBinding(int token);

    DOM::HTMLElementImpl* htmlElement() const;

private:
    unsigned tagId() const;
    DOM::HTMLFormElementImpl* handlerScopeForm() const;
};

// The method object of every HTML element kind.
class HTMLElementFunction : public DOMFunction {
public:
    HTMLElementFunction(ExecState* exec, const Identifier& name, int token, int params);
    JSValue callAsFunction(ExecState* exec, JSObject* thisObj, const List& args) override;
};

// The getter of a method entry: the holder's method object of that name, made once and kept in the
// holder's own map; a value a script stored there under the name wins.
template <class FuncImp>
JSValue methodObjectGetter(ExecState* exec, JSObject* originalObject, const Identifier& name, const PropertySlot& slot)
{
    return methodGetter<FuncImp>(exec, originalObject, name, slot);
}

} // namespace Sarv

#endif
