#ifndef ORVEL_DOM_API_DOM_NODE_H
#define ORVEL_DOM_API_DOM_NODE_H

#include "core/dom_string.h"

#include <QRect>
#include <QString>

namespace DOM {

class Document;
class Event;
class EventListener;
class NamedNodeMap;
class NamedNodeMapImpl;
class NodeImpl;
class NodeList;
class NodeListImpl;

// What a host of the handles must know:
// - The engine runs on the thread of the application object, inside its event loop. Documents
//   need a QGuiApplication (fonts, colours and images come from the GUI layer); making one under
//   a plain QCoreApplication, or with no application object, logs a message naming the
//   requirement and gives a null handle instead of a document.
// - Null handles: a default-constructed handle, or one a query returned for "none", never reaches
//   the engine. On a null handle getters answer a null handle, a null string, 0 or false; the
//   operations that need a node throw DOMException NOT_FOUND_ERR (8), and the state, event and
//   range operations INVALID_STATE_ERR (11), as noted per method.
// - Exceptions: only handles throw, by value (catch by reference). Node, list, map, document,
//   element, attribute, character-data, traversal and event handles throw DOMException with the
//   engine's code; Range throws RangeException for its own codes, the style handles CSSException.
//   An operation that throws has changed nothing but what the engine did before it failed.
// - Event listeners: see EventListener (core/event_listener.h) for who owns them.
//
// The public handle of a node. Handles are values: each holds one reference on its node and
// forwards to it; copies share the node. A handle on a node without parent keeps the node
// (and its subtree) alive; once the node is in a tree, the tree keeps it.
class ORVEL_EXPORT Node {
public:
    enum NodeType {
        ELEMENT_NODE = 1,
        ATTRIBUTE_NODE = 2,
        TEXT_NODE = 3,
        CDATA_SECTION_NODE = 4,
        ENTITY_REFERENCE_NODE = 5,
        ENTITY_NODE = 6,
        PROCESSING_INSTRUCTION_NODE = 7,
        COMMENT_NODE = 8,
        DOCUMENT_NODE = 9,
        DOCUMENT_TYPE_NODE = 10,
        DOCUMENT_FRAGMENT_NODE = 11,
        NOTATION_NODE = 12,
    };

    enum DocumentPosition {
        DOCUMENT_POSITION_DISCONNECTED = 0x01,
        DOCUMENT_POSITION_PRECEDING = 0x02,
        DOCUMENT_POSITION_FOLLOWING = 0x04,
        DOCUMENT_POSITION_CONTAINS = 0x08,
        DOCUMENT_POSITION_CONTAINED_BY = 0x10,
        DOCUMENT_POSITION_IMPLEMENTATION_SPECIFIC = 0x20,
    };

    Node()
        : impl(nullptr)
    {
    }
    Node(NodeImpl* impl);
    Node(const Node& other);
    Node& operator=(const Node& other);
    virtual ~Node();

    bool operator==(const Node& other) const { return impl == other.impl; }
    bool operator!=(const Node& other) const { return impl != other.impl; }

    // Null string on a null handle.
    DOMString nodeName() const;
    DOMString nodeValue() const;
    // Null handle: NOT_FOUND_ERR. NO_MODIFICATION_ALLOWED_ERR on a read-only node.
    void setNodeValue(const DOMString& value);
    // Null handle: NOT_FOUND_ERR, as for the tree links below; childNodes answers a null list.
    unsigned short nodeType() const;
    Node parentNode() const;
    NodeList childNodes() const;
    Node firstChild() const;
    Node lastChild() const;
    Node previousSibling() const;
    Node nextSibling() const;
    // A null map for every node but an element, and on a null handle.
    NamedNodeMap attributes() const;
    // Null for the document node itself and on a null handle.
    Document ownerDocument() const;
    // The tree mutations. Null handle: NOT_FOUND_ERR. They throw HIERARCHY_REQUEST_ERR for a child
    // the node may not hold (or one of its ancestors), WRONG_DOCUMENT_ERR for a child of another
    // document, NO_MODIFICATION_ALLOWED_ERR for a read-only node and NOT_FOUND_ERR for a reference
    // or old child that is not a child of this node.
    Node insertBefore(const Node& newChild, const Node& refChild);
    Node replaceChild(const Node& newChild, const Node& oldChild);
    Node removeChild(const Node& oldChild);
    Node appendChild(const Node& newChild);
    // Null handle: NOT_FOUND_ERR.
    bool hasAttributes();
    // On a null handle: false, a null clone and nothing.
    bool hasChildNodes();
    Node cloneNode(bool deep);
    void normalize();
    // Answers without a node too.
    bool isSupported(const DOMString& feature, const DOMString& version) const;
    DOMString namespaceURI() const;
    DOMString prefix() const;
    // Null handle: NOT_FOUND_ERR; INVALID_CHARACTER_ERR, NAMESPACE_ERR or
    // NO_MODIFICATION_ALLOWED_ERR for a prefix the node cannot take.
    void setPrefix(const DOMString& prefix);
    DOMString localName() const;

    // The node holds a reference on the listener while it is registered; when the last holder
    // lets go, a listener whose deleteMe() agrees (the default) is deleted. A host that keeps its
    // listener (on the stack, say) calls ref() on it once, or overrides deleteMe() to answer false.
    // Both do nothing on a null handle; a null listener is not registered.
    void addEventListener(const DOMString& type, EventListener* listener, const bool useCapture);
    void removeEventListener(const DOMString& type, EventListener* listener, bool useCapture);
    // True unless a listener prevented the default action. A null node handle throws
    // INVALID_STATE_ERR, a null event NOT_FOUND_ERR; other failures throw the engine's code.
    bool dispatchEvent(const Event& evt);

    // Null string on a null handle.
    DOMString textContent() const;
    // Null handle: NOT_FOUND_ERR; NO_MODIFICATION_ALLOWED_ERR on a read-only node.
    void setTextContent(const DOMString& text);
    // NOT_FOUND_ERR when either handle is null.
    unsigned compareDocumentPosition(const Node& other);

    // The node's name id: the tag id of elements, 109 for text, 110 for comments.
    unsigned elementId() const;
    // The number of previous siblings.
    unsigned index() const;
    QString toHTML();
    void applyChanges();
    // Null handle: NOT_FOUND_ERR.
    void getCursor(int offset, int& x, int& y, int& height);
    QRect getRect();

    bool isNull() const { return !impl; }
    NodeImpl* handle() const { return impl; }

protected:
    // The typed assignment of the derived handles: keeps other's node when accepts says it is
    // of the handle's kind, and becomes null otherwise (also when other is null).
    void assignTyped(const Node& other, bool (*accepts)(const NodeImpl*));

    NodeImpl* impl;
};

// A handle on a node list: child lists and the live lists of the name queries.
class ORVEL_EXPORT NodeList {
public:
    NodeList()
        : impl(nullptr)
    {
    }
    NodeList(const NodeListImpl* impl);
    NodeList(const NodeList& other);
    NodeList& operator=(const NodeList& other);
    ~NodeList();

    Node item(unsigned long index) const;
    unsigned long length() const;

    NodeListImpl* handle() const { return impl; }
    bool isNull() const { return !impl; }

private:
    NodeListImpl* impl;
};

// A handle on an attribute map or on the read-only entity and notation maps of a doctype.
class ORVEL_EXPORT NamedNodeMap {
public:
    NamedNodeMap()
        : impl(nullptr)
    {
    }
    NamedNodeMap(NamedNodeMapImpl* impl);
    NamedNodeMap(const NamedNodeMap& other);
    NamedNodeMap& operator=(const NamedNodeMap& other);
    ~NamedNodeMap();

    Node getNamedItem(const DOMString& name) const;
    Node setNamedItem(const Node& arg);
    Node removeNamedItem(const DOMString& name);
    Node item(unsigned long index) const;
    Node getNamedItemNS(const DOMString& namespaceURI, const DOMString& localName) const;
    Node setNamedItemNS(const Node& arg);
    Node removeNamedItemNS(const DOMString& namespaceURI, const DOMString& localName);
    unsigned long length() const;

    NamedNodeMapImpl* handle() const { return impl; }
    bool isNull() const { return !impl; }

private:
    NamedNodeMapImpl* impl;
};

} // namespace DOM

#endif
