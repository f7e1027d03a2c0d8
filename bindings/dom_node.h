#ifndef ORVEL_BINDINGS_DOM_NODE_H
#define ORVEL_BINDINGS_DOM_NODE_H

// The script face of DOM nodes: the node wrapper with its attribute table, the Node prototype with the
// tree methods, the node-type constants every node sees, the attribute wrapper, and the one factory that
// picks a node's wrapper class.

#include "bindings/dom_object.h"

namespace DOM {
class AttrImpl;
class ElementImpl;
class NodeImpl;
} // namespace DOM

namespace Sarv {

class DOMNode : public DOMObject {
public:
    enum {
        // Attributes.
        NodeName = 0,
        NodeValue = 1,
        NodeType = 2,
        ParentNode = 3,
        ParentElement = 4,
        ChildNodes = 5,
        FirstChild = 6,
        LastChild = 7,
        PreviousSibling = 8,
        NextSibling = 9,
        Attributes = 10,
        NamespaceURI = 11,
        Prefix = 12,
        LocalName = 13,
        OwnerDocument = 14,
        // The event-handler attributes, onabort through onunload.
        Onabort = 29,
        Onblur = 30,
        Onchange = 31,
        Onclick = 32,
        Ondblclick = 33,
        Ondragdrop = 34,
        Onerror = 35,
        Onfocus = 36,
        Onkeydown = 37,
        Onkeypress = 38,
        Onkeyup = 39,
        Onload = 40,
        Onmousedown = 41,
        Onmousemove = 42,
        Onmouseout = 43,
        Onmouseover = 44,
        Onmouseup = 45,
        Onmove = 46,
        Onreset = 47,
        Onresize = 48,
        Onscroll = 49,
        Onselect = 50,
        Onsubmit = 51,
        Onunload = 52,
        OffsetLeft = 53,
        OffsetTop = 54,
        OffsetWidth = 55,
        OffsetHeight = 56,
        OffsetParent = 57,
        ClientLeft = 58,
        ClientTop = 59,
        ClientWidth = 60,
        ClientHeight = 61,
        ScrollLeft = 62,
        ScrollTop = 63,
        ScrollWidth = 64,
        ScrollHeight = 65,
        SourceIndex = 66,
        TextContent = 67,
        // Methods.
        InsertBefore = 15,
        ReplaceChild = 16,
        RemoveChild = 17,
        AppendChild = 18,
        HasAttributes = 19,
        HasChildNodes = 20,
        CloneNode = 21,
        Normalize = 22,
        IsSupported = 23,
        AddEventListener = 24,
        RemoveEventListener = 25,
        DispatchEvent = 26,
        Contains = 27,
        InsertAdjacentHTML = 28,
        CompareDocumentPosition = 68,
    };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMNode(ExecState* exec, DOM::NodeImpl* node);
    ~DOMNode() override;

    JSValue toPrimitive(ExecState* exec, JSType preferredType = UnspecifiedType) const override;
    bool toBoolean(ExecState* exec) const override;
    UString toString(ExecState* exec) const override;

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using DOMObject::put;
    void getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode) override;

    // Adds the objects an attribute event handler of this node sees to its scope; none for plain nodes.
    virtual void extendHandlerScope(ExecState* exec, ScopeChain& scope) const;

    JSValue getValueProperty(ExecState* exec, int token) const;
    void putValueProperty(ExecState* exec, int token, const JSValue& value, int attr);
    static JSValue callMethod(ExecState* exec, DOMNode* self, int token, const List& args, int& exceptionCode);

    DOM::NodeImpl* impl() const { return m_impl; }

protected:
    DOMNode(JSObject* prototype, DOM::NodeImpl* node);

private:
    static void insertAdjacentHTML(
        DOM::NodeImpl& node, const QString& position, const DOM::DOMString& markup, int& exceptionCode);
    JSValue rendererMetric(ExecState* exec, int token) const;
    void scrollTo(int token, int value) const;

    DOM::NodeImpl* m_impl;
};

// The Node methods; its prototype is the constants object, its "constructor" the Node constructor.
class DOMNodeProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMNodeProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

class DOMNodeConstants : public DOMConstantTableObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMNodeConstants(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

class DOMAttr : public DOMNode {
public:
    enum { Name = 0, Specified = 1, ValueProperty = 2, OwnerElement = 3 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMAttr(ExecState* exec, DOM::AttrImpl* attr);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMNode::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using DOMNode::put;

    JSValue getValueProperty(ExecState* exec, int token) const;
    void putValueProperty(ExecState* exec, int token, const JSValue& value, int attr);
};

// The one wrapper of node in the executing interpreter, made on demand; the script null for no node.
JSValue getDOMNode(ExecState* exec, DOM::NodeImpl* node);
// The node, element or attribute a node wrapper holds, else null.
DOM::NodeImpl* toNode(const JSValue& value);
DOM::ElementImpl* toElement(const JSValue& value);
DOM::AttrImpl* toAttr(const JSValue& value);

} // namespace Sarv

#endif
