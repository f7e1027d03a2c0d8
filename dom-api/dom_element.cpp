/*
 * Implements the element and attribute handles by casting the node pointer they store and
 * forwarding to the engine. Calls that can fail pass an exception code starting at 0, put the
 * result in a local variable and then hand the code to throwIfFailed(). Two free functions here
 * run selector queries on a bare node, and Document, DocumentFragment and Element share them after
 * making their own null test. Null handles throw in most accessors, but searches return null lists
 * and yes-or-no tests return false.
 */
#include "dom-api/dom_element.h"

#include "core/attr_impl.h"
#include "core/element_impl.h"
#include "core/node_list_impl.h"
#include "core/xml_names.h"
#include "dom-api/dom_handle_support.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_generic_form_element_impl.h"

namespace DOM {

namespace {

// Takes a Node so that it serves both an Attr argument and *this inside Attr's own methods. The
// cast is unchecked and keeps null as null.
AttrImpl* attrOf(const Node& node)
{
    return static_cast<AttrImpl*>(node.handle());
}

} // namespace

ORVEL_NODE_HANDLE(Element, Node, ElementImpl)

bool Element::accepts(const NodeImpl* node)
{
    return node->isElementNode();
}

ElementImpl* Element::element() const
{
    // The result may be used only after impl has been tested, since a null handle gives a null
    // pointer here.
    return static_cast<ElementImpl*>(impl);
}

DOMString Element::tagName() const
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return element()->tagName();
}

DOMString Element::getAttribute(const DOMString& name)
{
    // A null name counts as an error and is not treated as a missing attribute.
    if (!impl || name.isNull())
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return element()->getAttribute(name);
}

void Element::setAttribute(const DOMString& name, const DOMString& value)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    element()->setAttribute(name, value, exceptionCode);
    throwIfFailed(exceptionCode);
}

void Element::removeAttribute(const DOMString& name)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    element()->removeAttribute(name, exceptionCode);
    // NOT_FOUND_ERR is dropped, other codes are passed on. Removing an absent attribute sets that
    // code, skips the throw and returns normally; with code 0 throwIfFailed() is called and has
    // nothing to throw.
    if (exceptionCode != DOMException::NOT_FOUND_ERR)
        throwIfFailed(exceptionCode);
}

Attr Element::getAttributeNode(const DOMString& name)
{
    if (!impl || name.isNull())
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return Attr(element()->getAttributeNode(name));
}

Attr Element::setAttributeNode(const Attr& newAttr)
{
    if (!impl || newAttr.isNull())
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    // get() only lends the pointer owned by the returned smart pointer. The Node handle is
    // therefore built in the same statement, before that temporary is destroyed and can let go of
    // the attribute.
    Attr replaced(Node(element()->setAttributeNode(attrOf(newAttr), exceptionCode).get()));
    throwIfFailed(exceptionCode);
    return replaced;
}

Attr Element::removeAttributeNode(const Attr& oldAttr)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    Attr removed(Node(element()->removeAttributeNode(attrOf(oldAttr), exceptionCode).get()));
    throwIfFailed(exceptionCode);
    return removed;
}

NodeList Element::getElementsByTagName(const DOMString& name)
{
    return impl ? NodeList(impl->getElementsByTagName(name)) : NodeList();
}

NodeList Element::getElementsByTagNameNS(const DOMString& namespaceURI, const DOMString& localName)
{
    return impl ? NodeList(impl->getElementsByTagNameNS(namespaceURI, localName)) : NodeList();
}

NodeList Element::getElementsByClassName(const DOMString& classNames)
{
    return impl ? NodeList(impl->getElementsByClassName(classNames)) : NodeList();
}

DOMString Element::getAttributeNS(const DOMString& namespaceURI, const DOMString& localName)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    // The value is held in a local because the exception code has to be checked before anything is
    // returned.
    const DOMString value = element()->getAttributeNS(namespaceURI, localName, exceptionCode);
    throwIfFailed(exceptionCode);
    return value;
}

void Element::setAttributeNS(const DOMString& namespaceURI, const DOMString& qualifiedName, const DOMString& value)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    element()->setAttributeNS(namespaceURI, qualifiedName, value, exceptionCode);
    throwIfFailed(exceptionCode);
}

void Element::removeAttributeNS(const DOMString& namespaceURI, const DOMString& localName)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    element()->removeAttributeNS(namespaceURI, localName, exceptionCode);
    // Unlike removeAttribute(), no code is filtered out here, so a NOT_FOUND_ERR from the engine
    // would reach the caller.
    throwIfFailed(exceptionCode);
}

Attr Element::getAttributeNodeNS(const DOMString& namespaceURI, const DOMString& localName)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    Attr attr(element()->getAttributeNodeNS(namespaceURI, localName, exceptionCode));
    throwIfFailed(exceptionCode);
    return attr;
}

Attr Element::setAttributeNodeNS(const Attr& newAttr)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    Attr replaced(Node(element()->setAttributeNodeNS(attrOf(newAttr), exceptionCode).get()));
    throwIfFailed(exceptionCode);
    return replaced;
}

bool Element::hasAttribute(const DOMString& name)
{
    return impl && element()->hasAttribute(name);
}

bool Element::hasAttributeNS(const DOMString& namespaceURI, const DOMString& localName)
{
    return impl && element()->hasAttributeNS(namespaceURI, localName);
}

bool Element::isHTMLElement() const
{
    return impl && impl->isHTMLElement();
}

Element Element::form() const
{
    // The type test guards the cast below, which checks nothing itself: a div, for example, leaves
    // here with a null Element and is never treated as a form control.
    if (!impl || !impl->isGenericFormElement())
        return Element();
    return Element(static_cast<HTMLGenericFormElementImpl*>(impl)->form());
}

Element Element::firstElementChild() const
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return Element(element()->firstElementChild());
}

Element Element::lastElementChild() const
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return Element(element()->lastElementChild());
}

Element Element::previousElementSibling() const
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return Element(element()->previousElementSibling());
}

Element Element::nextElementSibling() const
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return Element(element()->nextElementSibling());
}

unsigned long Element::childElementCount() const
{
    // Since a null handle throws, a returned 0 comes from a real element.
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return element()->childElementCount();
}

// Shared by three handle types, so it takes the bare node and leaves the choice of null-handle
// error to them. The node must not be null.
Element querySelectorOf(NodeImpl* node, const DOMString& selectors)
{
    int exceptionCode = 0;
    // The result is in a handle before the code is checked, so it is not left as a bare pointer if
    // throwIfFailed() throws.
    Element element = adoptTemporary<Element>(node->querySelector(selectors, exceptionCode));
    throwIfFailed(exceptionCode);
    return element;
}

NodeList querySelectorAllOf(NodeImpl* node, const DOMString& selectors)
{
    int exceptionCode = 0;
    NodeList list = adoptTemporary<NodeList>(node->querySelectorAll(selectors, exceptionCode));
    throwIfFailed(exceptionCode);
    return list;
}

Element Element::querySelector(const DOMString& selectors) const
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return querySelectorOf(impl, selectors);
}

NodeList Element::querySelectorAll(const DOMString& selectors) const
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return querySelectorAllOf(impl, selectors);
}

// The name checks are static and need no element; a bad name gives an answer, not an exception.
bool Element::orvelValidAttrName(const DOMString& name)
{
    return isValidAttrName(name);
}

bool Element::orvelValidPrefix(const DOMString& name)
{
    return isValidPrefix(name);
}

bool Element::orvelValidQualifiedName(const DOMString& name)
{
    return isValidQualifiedName(name);
}

bool Element::orvelMalformedQualifiedName(const DOMString& name)
{
    // Asks a separate engine check and is not computed as the opposite of
    // orvelValidQualifiedName(), so one must not be replaced by negating the other.
    return isMalformedQualifiedName(name);
}

bool Element::orvelMalformedPrefix(const DOMString& name)
{
    return isMalformedPrefix(name);
}

// Attr

ORVEL_NODE_HANDLE(Attr, Node, AttrImpl)

bool Attr::accepts(const NodeImpl* node)
{
    return node->isAttributeNode();
}

DOMString Attr::name() const
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return attrOf(*this)->name();
}

bool Attr::specified() const
{
    // The pointer converts to bool: true for a handle on an attribute, false for a null handle.
    return impl;
}

Element Attr::ownerElement() const
{
    return impl ? Element(attrOf(*this)->ownerElement()) : Element();
}

DOMString Attr::value() const
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    // Reading uses the general node value, while setValue() goes through AttrImpl because it needs
    // the exception code.
    return impl->nodeValue();
}

void Attr::setValue(const DOMString& value)
{
    // Setting on a null handle is silently ignored, although reading the name or value of one
    // throws.
    if (!impl)
        return;
    int exceptionCode = 0;
    attrOf(*this)->setValue(value, exceptionCode);
    throwIfFailed(exceptionCode);
}

} // namespace DOM
