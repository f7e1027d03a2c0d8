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

// The public handle of a node. Handles are values: each holds one reference on its node and
// forwards to it; copies share the node. A handle on a node without parent keeps the node
// (and its subtree) alive; once the node is in a tree, the tree keeps it.
class Node {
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

    DOMString nodeName() const;
    DOMString nodeValue() const;
    void setNodeValue(const DOMString& value);
    unsigned short nodeType() const;
    Node parentNode() const;
    NodeList childNodes() const;
    Node firstChild() const;
    Node lastChild() const;
    Node previousSibling() const;
    Node nextSibling() const;
    NamedNodeMap attributes() const;
    Document ownerDocument() const;
    Node insertBefore(const Node& newChild, const Node& refChild);
    Node replaceChild(const Node& newChild, const Node& oldChild);
    Node removeChild(const Node& oldChild);
    Node appendChild(const Node& newChild);
    bool hasAttributes();
    bool hasChildNodes();
    Node cloneNode(bool deep);
    void normalize();
    // Answers without a node too.
    bool isSupported(const DOMString& feature, const DOMString& version) const;
    DOMString namespaceURI() const;
    DOMString prefix() const;
    void setPrefix(const DOMString& prefix);
    DOMString localName() const;

    void addEventListener(const DOMString& type, EventListener* listener, const bool useCapture);
    void removeEventListener(const DOMString& type, EventListener* listener, bool useCapture);
    // True unless a listener prevented the default action.
    bool dispatchEvent(const Event& evt);

    DOMString textContent() const;
    void setTextContent(const DOMString& text);
    unsigned compareDocumentPosition(const Node& other);

    // The node's name id: the tag id of elements, 109 for text, 110 for comments.
    unsigned elementId() const;
    // The number of previous siblings.
    unsigned index() const;
    QString toHTML();
    void applyChanges();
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
class NodeList {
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
class NamedNodeMap {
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
