#ifndef ORVEL_BINDINGS_DOM_ELEMENT_H
#define ORVEL_BINDINGS_DOM_ELEMENT_H

// The script face of elements: the element wrapper with its attribute table, the Element prototype with
// the attribute, query, focus and client-rectangle methods, and the window's "Element". The HTML element
// wrappers derive from these, so every member here is one of every HTML element too.

#include "bindings/dom_node.h"

namespace DOM {
class ElementImpl;
}

namespace Sarv {

class DOMElement : public DOMNode {
public:
    enum {
        // Attributes.
        TagName = 0,
        Style = 1,
        FirstElementChild = 2,
        LastElementChild = 3,
        PreviousElementSibling = 4,
        NextElementSibling = 5,
        ChildElementCount = 6,
        // Methods.
        GetAttribute = 7,
        SetAttribute = 8,
        RemoveAttribute = 9,
        GetAttributeNode = 10,
        SetAttributeNode = 11,
        RemoveAttributeNode = 12,
        GetElementsByTagName = 13,
        GetAttributeNS = 14,
        SetAttributeNS = 15,
        RemoveAttributeNS = 16,
        GetAttributeNodeNS = 17,
        SetAttributeNodeNS = 18,
        GetElementsByTagNameNS = 19,
        HasAttribute = 20,
        HasAttributeNS = 21,
        GetElementsByClassName = 22,
        Blur = 23,
        Focus = 24,
        QuerySelector = 25,
        QuerySelectorAll = 26,
        GetClientRects = 27,
        GetBoundingClientRect = 28,
    };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMElement(ExecState* exec, DOM::ElementImpl* element);

    // Writes go through the node's put: a write to a name of this table becomes a plain property that the
    // table keeps hidden on reads.
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMNode::getOwnPropertySlot;
    void getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode) override;

    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, DOMElement* self, int token, const List& args, int& exceptionCode);

    DOM::ElementImpl* element() const;

protected:
    DOMElement(JSObject* prototype, DOM::ElementImpl* element);
};

class DOMElementProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMElementProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

// The window's "Element".
class ElementPseudoCtor : public DOMConstructorObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit ElementPseudoCtor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

} // namespace Sarv

#endif
