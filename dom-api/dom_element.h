/*
 * Declares the handles that client code uses for elements and attributes. Both derive from Node
 * and add no data members: they work on the pointer that Node stores, which is cast to the engine
 * class when a method needs it. The engine classes are only named here, so their definitions are
 * needed by the implementation and not by this header.
 */
#ifndef ORVEL_DOM_API_DOM_ELEMENT_H
#define ORVEL_DOM_API_DOM_ELEMENT_H

#include "dom-api/dom_node.h"

namespace DOM {

// Element's methods return Attr by value before the class is defined below; a forward declaration
// is enough to declare them.
class Attr;
class AttrImpl;
class ElementImpl;

class ORVEL_EXPORT Element : public Node {
public:
    Element();
    Element(const Element& other);
    // Not explicit, so a Node can be passed where an Element is expected.
    Element(const Node& other);
    Element(ElementImpl* impl);
    Element& operator=(const Node& other);
    Element& operator=(const Element& other);
    ~Element() override;

    DOMString tagName() const;
    DOMString getAttribute(const DOMString& name);
    void setAttribute(const DOMString& name, const DOMString& value);
    // Removing an attribute the element does not have is not an error.
    void removeAttribute(const DOMString& name);
    Attr getAttributeNode(const DOMString& name);
    // Returns the attribute that newAttr replaced.
    Attr setAttributeNode(const Attr& newAttr);
    Attr removeAttributeNode(const Attr& oldAttr);
    // On a null handle the three searches return a null list, while querySelectorAll() throws.
    NodeList getElementsByTagName(const DOMString& name);
    NodeList getElementsByTagNameNS(const DOMString& namespaceURI, const DOMString& localName);
    NodeList getElementsByClassName(const DOMString& classNames);
    DOMString getAttributeNS(const DOMString& namespaceURI, const DOMString& localName);
    void setAttributeNS(const DOMString& namespaceURI, const DOMString& qualifiedName, const DOMString& value);
    void removeAttributeNS(const DOMString& namespaceURI, const DOMString& localName);
    Attr getAttributeNodeNS(const DOMString& namespaceURI, const DOMString& localName);
    Attr setAttributeNodeNS(const Attr& newAttr);
    // False on a null handle, where getAttribute() would throw.
    bool hasAttribute(const DOMString& name);
    bool hasAttributeNS(const DOMString& namespaceURI, const DOMString& localName);
    bool isHTMLElement() const;
    // The form a form control belongs to; null for every other element.
    Element form() const;

    Element firstElementChild() const;
    Element lastElementChild() const;
    Element previousElementSibling() const;
    Element nextElementSibling() const;
    unsigned long childElementCount() const;

    Element querySelector(const DOMString& selectors) const;
    NodeList querySelectorAll(const DOMString& selectors) const;

    // The name checks of the engine's element, attribute and document-type factories. A
    // null or empty name is never valid.
    static bool orvelValidAttrName(const DOMString& name);
    static bool orvelValidPrefix(const DOMString& name);
    static bool orvelValidQualifiedName(const DOMString& name);
    static bool orvelMalformedQualifiedName(const DOMString& name);
    static bool orvelMalformedPrefix(const DOMString& name);

private:
    // Does no null test; callers make it first.
    ElementImpl* element() const;
    static bool accepts(const NodeImpl* node);
};

class ORVEL_EXPORT Attr : public Node {
public:
    Attr();
    Attr(const Attr& other);
    Attr(const Node& other);
    Attr(AttrImpl* impl);
    Attr& operator=(const Node& other);
    Attr& operator=(const Attr& other);
    ~Attr() override;

    DOMString name() const;
    // Every attribute counts as specified.
    bool specified() const;
    // A null Element when this handle is null.
    Element ownerElement() const;
    DOMString value() const;
    void setValue(const DOMString& value);

private:
    static bool accepts(const NodeImpl* node);
};

} // namespace DOM

#endif
