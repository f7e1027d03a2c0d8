#ifndef ORVEL_BINDINGS_DOM_CORE_OBJECTS_H
#define ORVEL_BINDINGS_DOM_CORE_OBJECTS_H

// The DOM core objects that are not nodes: the DOM implementation, named-node maps and the collection
// other bindings give when a name matches several nodes; the cached factories of their wrappers; and the
// cross-frame check that other bindings run before they hand a script a node of another document.

#include "bindings/dom_wrapper_object.h"

#include <QVector>

namespace DOM {
class DOMImplementationImpl;
class DocumentImpl;
class NamedNodeMapImpl;
class NodeImpl;
} // namespace DOM

namespace Sarv {

class DOMDOMImplementation : public DOMWrapperObject<DOM::DOMImplementationImpl> {
public:
    enum {
        HasFeature = 0,
        CreateDocumentType = 1,
        CreateDocument = 2,
        CreateCSSStyleSheet = 3,
        CreateHTMLDocument = 4
    };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMDOMImplementation(ExecState* exec, DOM::DOMImplementationImpl* implementation);
    static JSValue callMethod(
        ExecState* exec, DOMDOMImplementation* self, int token, const List& args, int& exceptionCode);
};

class DOMDOMImplementationProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMDOMImplementationProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

// An attribute map, or the entities or notations of a document type. Its own names: "length", then the
// names of its items, then the indices below its length, so an item named "length" is not reachable by
// name and one named "0" hides the first item.
class DOMNamedNodeMap : public DOMWrapperObject<DOM::NamedNodeMapImpl> {
public:
    enum {
        GetNamedItem = 0,
        SetNamedItem = 1,
        RemoveNamedItem = 2,
        Item = 3,
        // The class record's own entry, which no lookup reaches.
        Length = 4,
        GetNamedItemNS = 5,
        SetNamedItemNS = 6,
        RemoveNamedItemNS = 7,
    };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMNamedNodeMap(ExecState* exec, DOM::NamedNodeMapImpl* map);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    static JSValue callMethod(ExecState* exec, DOMNamedNodeMap* self, int token, const List& args, int& exceptionCode);
};

class DOMNamedNodeMapProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMNamedNodeMapProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

// A snapshot of several nodes: "length" and the indices, nothing else (no item method). Not cached: each
// one is a new object.
class DOMNamedNodesCollection : public DOMObject {
public:
    enum { Length = 0 };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMNamedNodesCollection(ExecState* exec, const QVector<DOM::NodeImpl*>& nodes);
    ~DOMNamedNodesCollection() override;
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    const QVector<DOM::NodeImpl*>& nodes() const { return m_nodes; }

private:
    QVector<DOM::NodeImpl*> m_nodes;
};

// The one wrapper of each object in the executing interpreter; the script null for none.
JSValue wrapNamedNodeMap(ExecState* exec, DOM::NamedNodeMapImpl* map);
JSValue wrapDOMImplementation(ExecState* exec, DOM::DOMImplementationImpl* implementation);

// Whether the running script may reach node: true for no node; a document shown by no component belongs to
// the origin its maker gave it (see below); false when the component has no window; true from that window's
// own component; else the window's cross-frame check decides.
bool mayAccessNode(ExecState* exec, DOM::NodeImpl* node);

// Whether the running script may reach a document that no component shows: one a script made answers to
// the scripts of the origin its maker gave it, and to those alone; any other (a frame's document once the
// frame is gone, one the host made) to none.
bool mayAccessUnshownDocument(ExecState* exec, DOM::DocumentImpl* document);

} // namespace Sarv

#endif
