/*
 * Turns calls on Node, NodeList and NamedNodeMap handles into calls on the counted engine objects
 * they hold. A method first settles what a null handle means, an empty answer or an exception,
 * since the engine pointer may not be followed before that. Calls that can fail then lend the
 * engine an int set to 0 and give it to throwIfFailed before returning, so engine codes become
 * exceptions at this boundary. Objects that come back are wrapped in new handles, which take their
 * own reference, and a null pointer becomes a null handle.
 */
#include "dom-api/dom_node.h"

#include "core/dom_implementation_impl.h"
#include "core/element_impl.h"
#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "core/named_attr_map_impl.h"
#include "core/node_impl.h"
#include "core/node_list_impl.h"
#include "dom-api/dom_document.h"
#include "dom-api/dom_event.h"
#include "dom-api/dom_handle_support.h"

namespace DOM {

// Supplies the pointer constructor, copy, assignment and destructor that keep the count. NodeList
// further down writes out the same set by hand, as its pointer constructor takes a const list.
ORVEL_COUNTED_HANDLE(Node, NodeImpl)

void Node::assignTyped(const Node& other, bool (*accepts)(const NodeImpl*))
{
    // The accepts functions in dom_text.cpp follow their argument without a null test, so they
    // rely on being asked about a real node only.
    shareIfAccepted(impl, other.impl, accepts);
}

DOMString Node::nodeName() const
{
    return impl ? impl->nodeName() : DOMString();
}

DOMString Node::nodeValue() const
{
    return impl ? impl->nodeValue() : DOMString();
}

void Node::setNodeValue(const DOMString& value)
{
    // Reading a null handle yields a null string, but a write has nowhere to go, so it throws
    // rather than losing the value silently.
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    impl->setNodeValue(value, exceptionCode);
    throwIfFailed(exceptionCode);
}

unsigned short Node::nodeType() const
{
    // NodeType runs from 1 to 12 and has no value for "no node", hence the exception.
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return impl->nodeType();
}

Node Node::parentNode() const
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    // A node without a parent gives a null handle, not an exception. A walk up the tree must test
    // isNull() before its next step, because parentNode() on that null handle throws.
    return Node(impl->parentNode());
}

NodeList Node::childNodes() const
{
    // The null list has length 0, so a loop over the children simply runs zero times.
    if (!impl)
        return NodeList();
    return NodeList(impl->childNodes());
}

Node Node::firstChild() const
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return Node(impl->firstChild());
}

Node Node::lastChild() const
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return Node(impl->lastChild());
}

Node Node::previousSibling() const
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return Node(impl->previousSibling());
}

Node Node::nextSibling() const
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return Node(impl->nextSibling());
}

NamedNodeMap Node::attributes() const
{
    // The kind test guards the static_cast below, which checks nothing itself: only an element may
    // be treated as an ElementImpl.
    if (!impl || !impl->isElementNode())
        return NamedNodeMap();
    ElementImpl* element = static_cast<ElementImpl*>(impl);
    // Has to run before the map is handed out, so that its readers find a style attribute that
    // matches the element's current style.
    element->synchronizeStyleAttribute();
    return NamedNodeMap(element->createAttributeMap());
}

Document Node::ownerDocument() const
{
    // Both branches give a DocumentImpl pointer, so a null handle and a node without an owner
    // document end in the same null Document.
    return Document(impl ? impl->ownerDocument() : nullptr);
}

Node Node::insertBefore(const Node& newChild, const Node& refChild)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    // Null child handles pass through as null pointers; what they mean is decided by the engine,
    // not here.
    NodeImpl* inserted = impl->insertBefore(newChild.impl, refChild.impl, exceptionCode);
    throwIfFailed(exceptionCode);
    return Node(inserted);
}

Node Node::replaceChild(const Node& newChild, const Node& oldChild)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    impl->replaceChild(newChild.impl, oldChild.impl, exceptionCode);
    throwIfFailed(exceptionCode);
    // Answers the node that was taken out, whereas insertBefore and appendChild answer the one
    // that was put in.
    return oldChild;
}

Node Node::removeChild(const Node& oldChild)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    // The caller's handle may be the removed node's last holder besides the tree: keep the
    // node for the result.
    Node removed(oldChild);
    int exceptionCode = 0;
    impl->removeChild(oldChild.impl, exceptionCode);
    throwIfFailed(exceptionCode);
    return removed;
}

Node Node::appendChild(const Node& newChild)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    NodeImpl* appended = impl->appendChild(newChild.impl, exceptionCode);
    throwIfFailed(exceptionCode);
    return Node(appended);
}

bool Node::hasAttributes()
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return impl->hasAttributes();
}

bool Node::hasChildNodes()
{
    return impl && impl->hasChildNodes();
}

Node Node::cloneNode(bool deep)
{
    if (!impl)
        return Node();
    // The clone has no parent, so the returned handle is what keeps it and its subtree alive;
    // ignoring the result discards the copy.
    return adoptTemporary<Node>(impl->cloneNode(deep));
}

void Node::normalize()
{
    if (impl)
        impl->normalize();
}

bool Node::isSupported(const DOMString& feature, const DOMString& version) const
{
    // The feature table is the implementation object's; it needs no document.
    DOMImplementationImpl* features = new DOMImplementationImpl;
    // This reference makes the method the holder for the length of the query. The answer is stored
    // before deref(), as the object may be gone after it.
    features->ref();
    const bool supported = features->hasFeature(feature, version);
    features->deref();
    return supported;
}

DOMString Node::namespaceURI() const
{
    return impl ? impl->namespaceURI() : DOMString();
}

DOMString Node::prefix() const
{
    return impl ? impl->prefix() : DOMString();
}

void Node::setPrefix(const DOMString& prefix)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    impl->setPrefix(prefix, exceptionCode);
    throwIfFailed(exceptionCode);
}

DOMString Node::localName() const
{
    return impl ? impl->localName() : DOMString();
}

void Node::addEventListener(const DOMString& type, EventListener* listener, const bool useCapture)
{
    if (!impl || !listener)
        return;
    // Adding and removing build the name the same way, so a listener registered under a type
    // string can be found again under an equal one.
    const EventNameRef id(type);
    impl->addEventListener(id, listener, useCapture);
}

void Node::removeEventListener(const DOMString& type, EventListener* listener, bool useCapture)
{
    if (!impl)
        return;
    const EventNameRef id(type);
    impl->removeEventListener(id, listener, useCapture);
}

bool Node::dispatchEvent(const Event& evt)
{
    // The node is tested before the event: with both null the caller sees INVALID_STATE_ERR (11),
    // not NOT_FOUND_ERR (8).
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    EventImpl* event = evt.handle();
    if (!event)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    impl->dispatchEvent(event, exceptionCode, false);
    throwIfFailed(exceptionCode);
    // Read only after the dispatch, because listeners set this flag while they run. A failed
    // dispatch throws above and gives no answer.
    return !event->defaultPrevented();
}

DOMString Node::textContent() const
{
    return impl ? impl->textContent() : DOMString();
}

void Node::setTextContent(const DOMString& text)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    impl->setTextContent(text, exceptionCode);
    throwIfFailed(exceptionCode);
}

unsigned Node::compareDocumentPosition(const Node& other)
{
    if (!impl || !other.impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    // The answer is a set of DocumentPosition bits, to be tested with & and not ==. By the DOM
    // rules a descendant of this node gives FOLLOWING | CONTAINED_BY, 0x04 + 0x10 = 0x14.
    return impl->compareDocumentPosition(other.impl);
}

unsigned Node::elementId() const
{
    return impl ? impl->id() : 0;
}

unsigned Node::index() const
{
    // The third child answers 2. A result of 0 can mean a first child or a null handle, so use
    // isNull() to tell them apart.
    return impl ? unsigned(impl->nodeIndex()) : 0;
}

QString Node::toHTML()
{
    return impl ? impl->toMarkup().string() : QString();
}

void Node::applyChanges()
{
    if (impl)
        impl->recalcStyle(2);
}

void Node::getCursor(int offset, int& x, int& y, int& height)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    // The engine reports a width too, which this interface does not pass on. On a null handle the
    // throw comes first and leaves x, y and height untouched.
    int width = 0;
    impl->getCursor(offset, x, y, width, height);
}

QRect Node::getRect()
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return impl->getRect();
}

// NodeList

NodeList::NodeList(const NodeListImpl* i)
    : impl(const_cast<NodeListImpl*>(i))
{
    // The count lives in the list, so the constructor casts const away to be able to change it.
    // The pointer may be null here, since copying a null handle also ends up in this constructor.
    acquireObject(impl);
}

NodeList::NodeList(const NodeList& other)
    : NodeList(other.impl)
{
}

NodeList& NodeList::operator=(const NodeList& other)
{
    // Nothing compares the two handles first, so self-assignment reaches this call as well.
    shareObject(impl, other.impl);
    return *this;
}

NodeList::~NodeList()
{
    // Gives back the one reference taken by the constructor or by the last assignment.
    releaseObject(impl);
}

Node NodeList::item(unsigned long index) const
{
    // Some lists are live, so an index below length() holds only until the tree changes; a loop
    // that removes nodes can walk from the end.
    return impl ? Node(impl->item(index)) : Node();
}

unsigned long NodeList::length() const
{
    return impl ? impl->length() : 0;
}

// NamedNodeMap

ORVEL_COUNTED_HANDLE(NamedNodeMap, NamedNodeMapImpl)

Node NamedNodeMap::getNamedItem(const DOMString& name) const
{
    // The engine answers with a smart pointer that lasts until the end of this statement. Node
    // takes its own reference within it, so the attribute stays alive afterwards.
    return impl ? Node(impl->getNamedItem(name).get()) : Node();
}

Node NamedNodeMap::setNamedItem(const Node& arg)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    // The handle is made before the error check on purpose: the smart pointer is gone by the next
    // line, and the replaced attribute may have no other holder.
    Node replaced(impl->setNamedItem(arg.handle(), exceptionCode).get());
    throwIfFailed(exceptionCode);
    return replaced;
}

Node NamedNodeMap::removeNamedItem(const DOMString& name)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    // As in setNamedItem, the handle must exist before the smart pointer ends, since the map no
    // longer holds the removed attribute.
    Node removed(impl->removeNamedItem(name, exceptionCode).get());
    throwIfFailed(exceptionCode);
    return removed;
}

Node NamedNodeMap::item(unsigned long index) const
{
    return impl ? Node(impl->item(unsigned(index))) : Node();
}

Node NamedNodeMap::getNamedItemNS(const DOMString& namespaceURI, const DOMString& localName) const
{
    return impl ? Node(impl->getNamedItemNS(namespaceURI, localName).get()) : Node();
}

Node NamedNodeMap::setNamedItemNS(const Node& arg)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    Node replaced(impl->setNamedItemNS(arg.handle(), exceptionCode).get());
    throwIfFailed(exceptionCode);
    return replaced;
}

Node NamedNodeMap::removeNamedItemNS(const DOMString& namespaceURI, const DOMString& localName)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    Node removed(impl->removeNamedItemNS(namespaceURI, localName, exceptionCode).get());
    throwIfFailed(exceptionCode);
    return removed;
}

unsigned long NamedNodeMap::length() const
{
    return impl ? impl->length() : 0;
}

} // namespace DOM
