#ifndef ORVEL_DOM_API_DOM_DOCUMENT_H
#define ORVEL_DOM_API_DOM_DOCUMENT_H

#include "dom-api/dom_node.h"

class OrvelView;

namespace DOM {

class AbstractView;
class Attr;
class CDATASection;
class Comment;
class DOMImplementationImpl;
class DocumentFragment;
class DocumentFragmentImpl;
class DocumentImpl;
class DocumentType;
class DocumentTypeImpl;
class Element;
class EntityReference;
class NodeFilter;
class NodeIterator;
class ProcessingInstruction;
class Range;
class Text;
class TreeWalker;

// The factory of documents and document types that belong to no document yet.
class ORVEL_EXPORT DOMImplementation {
public:
    DOMImplementation()
        : impl(nullptr)
    {
    }
    DOMImplementation(DOMImplementationImpl* impl);
    DOMImplementation(const DOMImplementation& other);
    DOMImplementation& operator=(const DOMImplementation& other);
    ~DOMImplementation();

    bool hasFeature(const DOMString& feature, const DOMString& version);
    DocumentType createDocumentType(
        const DOMString& qualifiedName, const DOMString& publicId, const DOMString& systemId);
    // Null handle: NOT_FOUND_ERR. INVALID_CHARACTER_ERR or NAMESPACE_ERR for a bad name, WRONG_DOCUMENT_ERR for a
    // doctype already in use, and NOT_SUPPORTED_ERR while the process has no QGuiApplication.
    Document createDocument(const DOMString& namespaceURI, const DOMString& qualifiedName, const DocumentType& doctype);
    // Another handle on the same object; the name is not looked at.
    DOMImplementation getInterface(const DOMString& feature) const;

    DOMImplementationImpl* handle() const { return impl; }
    bool isNull() const { return !impl; }

private:
    DOMImplementationImpl* impl;
};

// The document node. The handle holds the document's node interface, which is not the
// first base of the document object; the document methods convert back.
class ORVEL_EXPORT Document : public Node {
public:
    // A new, empty document that belongs to no view; a null handle, with a message, while the
    // process has no QGuiApplication.
    Document();
    // As Document() when create is true; a null handle otherwise.
    explicit Document(bool create);
    Document(const Document& other);
    Document(const Node& other);
    Document(DocumentImpl* impl);
    // The document when the node is one, else a null handle. Without it a node pointer would
    // convert to bool and make a new document.
    Document(NodeImpl* node);
    Document& operator=(const Node& other);
    Document& operator=(const Document& other);
    ~Document() override;

    DocumentType doctype() const;
    DOMImplementation implementation() const;
    Element documentElement() const;
    Element createElement(const DOMString& tagName);
    Element createElementNS(const DOMString& namespaceURI, const DOMString& qualifiedName);
    DocumentFragment createDocumentFragment();
    Text createTextNode(const DOMString& data);
    Comment createComment(const DOMString& data);
    CDATASection createCDATASection(const DOMString& data);
    ProcessingInstruction createProcessingInstruction(const DOMString& target, const DOMString& data);
    Attr createAttribute(const DOMString& name);
    Attr createAttributeNS(const DOMString& namespaceURI, const DOMString& qualifiedName);
    EntityReference createEntityReference(const DOMString& name);
    Element getElementById(const DOMString& elementId) const;
    NodeList getElementsByTagName(const DOMString& tagname);
    NodeList getElementsByTagNameNS(const DOMString& namespaceURI, const DOMString& localName);
    NodeList getElementsByClassName(const DOMString& classNames);
    Node importNode(const Node& importedNode, bool deep);
    bool isHTMLDocument() const;
    Range createRange();
    NodeIterator createNodeIterator(
        Node root, unsigned long whatToShow, NodeFilter filter, bool entityReferenceExpansion);
    TreeWalker createTreeWalker(Node root, unsigned long whatToShow, NodeFilter filter, bool entityReferenceExpansion);
    Event createEvent(const DOMString& eventType);
    AbstractView defaultView() const;
    DOMString preferredStylesheetSet();
    DOMString selectedStylesheetSet();
    void setSelectedStylesheetSet(const DOMString& aString);
    OrvelView* view() const;
    // Resolved against the document's base URL; on a null handle the argument unchanged.
    DOMString completeURL(const DOMString& url) const;
    // The markup of each child, in order.
    DOMString toString() const;
    void updateRendering();

    // Loading of XML documents: asynchronous unless switched off; only same-origin URLs load.
    bool async() const;
    void setAsync(bool async);
    void abort();
    void load(const DOMString& uri);
    void loadXML(const DOMString& source);

    bool designMode() const;
    void setDesignMode(bool enable);

    // The named editing commands of the document.
    bool execCommand(const DOMString& command, bool userInterface, const DOMString& value);
    bool queryCommandEnabled(const DOMString& command);
    bool queryCommandIndeterm(const DOMString& command);
    bool queryCommandState(const DOMString& command);
    bool queryCommandSupported(const DOMString& command);
    DOMString queryCommandValue(const DOMString& command);

    // The first element the selectors match, and a static list of all of them.
    Element querySelector(const DOMString& selectors) const;
    NodeList querySelectorAll(const DOMString& selectors) const;

private:
    friend class Range;
    // The document object behind the stored node interface.
    DocumentImpl* documentHandle() const;
    static bool accepts(const NodeImpl* node);
};

class ORVEL_EXPORT DocumentFragment : public Node {
public:
    DocumentFragment();
    DocumentFragment(const DocumentFragment& other);
    DocumentFragment(const Node& other);
    DocumentFragment(DocumentFragmentImpl* impl);
    DocumentFragment& operator=(const Node& other);
    DocumentFragment& operator=(const DocumentFragment& other);
    ~DocumentFragment() override;

    Element querySelector(const DOMString& selectors) const;
    NodeList querySelectorAll(const DOMString& selectors) const;

private:
    static bool accepts(const NodeImpl* node);
};

class ORVEL_EXPORT DocumentType : public Node {
public:
    DocumentType();
    DocumentType(const DocumentType& other);
    DocumentType(const Node& other);
    DocumentType(DocumentTypeImpl* impl);
    DocumentType& operator=(const Node& other);
    DocumentType& operator=(const DocumentType& other);
    ~DocumentType() override;

    DOMString name() const;
    NamedNodeMap entities() const;
    NamedNodeMap notations() const;
    DOMString publicId() const;
    DOMString systemId() const;
    DOMString internalSubset() const;

private:
    static bool accepts(const NodeImpl* node);
};

} // namespace DOM

#endif
