/*
 * Forwards calls on the public document, fragment, document type and implementation handles to the
 * engine objects they point at. A typical method tests the stored pointer, casts it to its
 * concrete class, calls the engine with an exception code that starts at 0, wraps the result in a
 * handle and lets throwIfFailed() turn a failure code into a DOMException. What a null handle does
 * differs from method to method: some return a null handle, false or an empty result, others throw
 * NOT_FOUND_ERR or INVALID_STATE_ERR. Selector queries go to querySelectorOf() and
 * querySelectorAllOf(), which Element uses too.
 */
#include "dom-api/dom_document.h"

#include "core/character_data_impl.h"
#include "core/document_fragment_impl.h"
#include "core/document_impl.h"
#include "core/document_type_impl.h"
#include "core/dom_implementation_impl.h"
#include "core/element_impl.h"
#include "core/event_impl.h"
#include "core/named_node_map_impl.h"
#include "core/range_impl.h"
#include "core/traversal_impl.h"
#include "dom-api/dom_element.h"
#include "dom-api/dom_event.h"
#include "dom-api/dom_handle_support.h"
#include "dom-api/dom_range.h"
#include "dom-api/dom_text.h"
#include "dom-api/dom_traversal.h"
#include "dom-api/dom_view.h"
#include "dom-api/dom_xml_nodes.h"
#include "parser/entity_impl.h"
#include "parser/processing_instruction_impl.h"

namespace DOM {

// DOMImplementation

ORVEL_COUNTED_HANDLE(DOMImplementation, DOMImplementationImpl)

bool DOMImplementation::hasFeature(const DOMString& feature, const DOMString& version)
{
    // The && stops at a null handle, which therefore reports false for a feature instead of
    // throwing as the factory methods below do.
    return impl && impl->hasFeature(feature, version);
}

DocumentType DOMImplementation::createDocumentType(
    const DOMString& qualifiedName, const DOMString& publicId, const DOMString& systemId)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    // The result goes into a handle before the code is checked, so the handle's destructor still
    // runs when throwIfFailed() throws.
    DocumentType doctype(impl->createDocumentType(qualifiedName, publicId, systemId, exceptionCode));
    throwIfFailed(exceptionCode);
    return doctype;
}

Document DOMImplementation::createDocument(
    const DOMString& namespaceURI, const DOMString& qualifiedName, const DocumentType& doctype)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    // A null doctype handle is allowed here: the cast keeps a null pointer null and the engine
    // receives it as such. The typed null after it means that the new document gets no view.
    DocumentImpl* document = impl->createDocument(namespaceURI, qualifiedName,
        static_cast<DocumentTypeImpl*>(doctype.handle()), static_cast<OrvelView*>(nullptr), exceptionCode);
    throwIfFailed(exceptionCode);
    return Document(document);
}

DOMImplementation DOMImplementation::getInterface(const DOMString& feature) const
{
    Q_UNUSED(feature);
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    // The new handle is built from the same pointer, so both handles refer to one implementation
    // object and a change made through one is seen through the other.
    return DOMImplementation(impl);
}

// Document

Document::Document()
    : Node(static_cast<NodeImpl*>(DOMImplementationImpl::createDocumentForView(nullptr)))
{
}

// The cast to NodeImpl moves the pointer to the node interface inside the document object. When no
// document could be made the pointer is null, and the cast leaves it null, so the handle is null
// too.
Document::Document(bool create)
    : Node(create ? static_cast<NodeImpl*>(DOMImplementationImpl::createDocumentForView(nullptr)) : nullptr)
{
}

// This must stay a real static_cast: the node interface lies at another address than the document
// object, so reinterpreting the pointer would store a wrong one.
Document::Document(DocumentImpl* i)
    : Node(static_cast<NodeImpl*>(i))
{
}

// The null test comes first because nodeType() is called through the pointer. An element node, for
// example, passes that test, fails the type comparison and leaves a null handle.
Document::Document(NodeImpl* node)
    : Node(node && node->nodeType() == DOCUMENT_NODE ? node : nullptr)
{
}

ORVEL_TYPED_HANDLE_CONVERSIONS(Document, Node, Node)

bool Document::accepts(const NodeImpl* node)
{
    // Calls through the pointer without a null test, so the caller must have ruled out null.
    return node->nodeType() == DOCUMENT_NODE;
}

DocumentImpl* Document::documentHandle() const
{
    // Undoes the constructor's conversion by moving from the node interface back to the whole
    // document object. Nothing is checked at run time: the cast is right only because the handle
    // holds document nodes. A null handle gives a null pointer, so methods test impl before they
    // call through the result.
    return static_cast<DocumentImpl*>(impl);
}

DocumentType Document::doctype() const
{
    return impl ? DocumentType(documentHandle()->doctype()) : DocumentType();
}

DOMImplementation Document::implementation() const
{
    return impl ? DOMImplementation(documentHandle()->implementation()) : DOMImplementation();
}

Element Document::documentElement() const
{
    // Passing through Node selects Element's converting constructor from Node rather than the one
    // that takes an ElementImpl pointer.
    return impl ? Element(Node(documentHandle()->documentElement())) : Element();
}

Element Document::createElement(const DOMString& tagName)
{
    // A null handle throws here, while createDocumentFragment(), createTextNode() and
    // createComment() return a null handle in the same case.
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    // This engine factory takes the address of the exception code. createNodeIterator(),
    // createTreeWalker() and createEvent() are given the variable itself, so the two call forms
    // are not interchangeable.
    Element element(documentHandle()->createElement(tagName, &exceptionCode));
    throwIfFailed(exceptionCode);
    return element;
}

Element Document::createElementNS(const DOMString& namespaceURI, const DOMString& qualifiedName)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    Element element(documentHandle()->createElementNS(namespaceURI, qualifiedName, &exceptionCode));
    throwIfFailed(exceptionCode);
    return element;
}

DocumentFragment Document::createDocumentFragment()
{
    return impl ? DocumentFragment(documentHandle()->createDocumentFragment()) : DocumentFragment();
}

Text Document::createTextNode(const DOMString& data)
{
    // The text node is constructed directly, with this document as its first argument, instead of
    // through an engine factory. No exception code is involved, so there is nothing to check
    // afterwards.
    return impl ? Text(new TextImpl(documentHandle(), data)) : Text();
}

Comment Document::createComment(const DOMString& data)
{
    return impl ? Comment(documentHandle()->createComment(data)) : Comment();
}

CDATASection Document::createCDATASection(const DOMString& data)
{
    // A null document yields a null section without an exception, whereas a refusal by the engine
    // throws below. Callers have to be ready for both outcomes.
    if (!impl)
        return CDATASection();
    int exceptionCode = 0;
    CDATASection section(documentHandle()->createCDATASection(data, &exceptionCode));
    throwIfFailed(exceptionCode);
    return section;
}

ProcessingInstruction Document::createProcessingInstruction(const DOMString& target, const DOMString& data)
{
    if (!impl)
        return ProcessingInstruction();
    // The engine call takes no exception code, so the result is returned without a throwIfFailed()
    // step.
    return ProcessingInstruction(documentHandle()->createProcessingInstruction(target, data));
}

Attr Document::createAttribute(const DOMString& name)
{
    // A null name is reported with the same code as a null handle, so the caller cannot tell the
    // two apart from the exception.
    if (!impl || name.isNull())
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    Attr attr(documentHandle()->createAttribute(name, &exceptionCode));
    throwIfFailed(exceptionCode);
    return attr;
}

Attr Document::createAttributeNS(const DOMString& namespaceURI, const DOMString& qualifiedName)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    // Tested after the handle, so a null document with a null name reports NOT_FOUND_ERR and only
    // a real document reports NAMESPACE_ERR. This differs from createAttribute(), which uses
    // NOT_FOUND_ERR for both.
    if (qualifiedName.isNull())
        throwDOMException(DOMException::NAMESPACE_ERR);
    int exceptionCode = 0;
    Attr attr(documentHandle()->createAttributeNS(namespaceURI, qualifiedName, &exceptionCode));
    throwIfFailed(exceptionCode);
    return attr;
}

EntityReference Document::createEntityReference(const DOMString& name)
{
    if (!impl)
        return EntityReference();
    int exceptionCode = 0;
    EntityReference reference(documentHandle()->createEntityReference(name, &exceptionCode));
    throwIfFailed(exceptionCode);
    return reference;
}

Element Document::getElementById(const DOMString& elementId) const
{
    return impl ? Element(documentHandle()->getElementById(elementId)) : Element();
}

NodeList Document::getElementsByTagName(const DOMString& tagname)
{
    // The search is called on the node interface, so no conversion through documentHandle() is
    // needed. Element runs its own searches the same way.
    return impl ? NodeList(impl->getElementsByTagName(tagname)) : NodeList();
}

NodeList Document::getElementsByTagNameNS(const DOMString& namespaceURI, const DOMString& localName)
{
    return impl ? NodeList(impl->getElementsByTagNameNS(namespaceURI, localName)) : NodeList();
}

NodeList Document::getElementsByClassName(const DOMString& classNames)
{
    return impl ? NodeList(impl->getElementsByClassName(classNames)) : NodeList();
}

Node Document::importNode(const Node& importedNode, bool deep)
{
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    int exceptionCode = 0;
    // The imported node is passed on as a bare pointer without a test here, so a null importedNode
    // reaches the engine as null.
    Node imported(documentHandle()->importNode(importedNode.handle(), deep, &exceptionCode));
    throwIfFailed(exceptionCode);
    return imported;
}

bool Document::isHTMLDocument() const
{
    return impl && documentHandle()->isHTMLDocument();
}

Range Document::createRange()
{
    return impl ? Range(documentHandle()->createRange()) : Range();
}

NodeIterator Document::createNodeIterator(
    Node root, unsigned long whatToShow, NodeFilter filter, bool entityReferenceExpansion)
{
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    int exceptionCode = 0;
    // root and filter are parameters taken by value, so these two handles exist until the method
    // returns and their pointers can be lent to the engine for the whole call.
    NodeIterator iterator(documentHandle()->createNodeIterator(
        root.handle(), whatToShow, filter.handle(), entityReferenceExpansion, exceptionCode));
    throwIfFailed(exceptionCode);
    return iterator;
}

TreeWalker Document::createTreeWalker(
    Node root, unsigned long whatToShow, NodeFilter filter, bool entityReferenceExpansion)
{
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    int exceptionCode = 0;
    TreeWalker walker(documentHandle()->createTreeWalker(
        root.handle(), whatToShow, filter.handle(), entityReferenceExpansion, exceptionCode));
    throwIfFailed(exceptionCode);
    return walker;
}

Event Document::createEvent(const DOMString& eventType)
{
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    int exceptionCode = 0;
    Event event(documentHandle()->createEvent(eventType, exceptionCode));
    throwIfFailed(exceptionCode);
    return event;
}

AbstractView Document::defaultView() const
{
    // Throws on a null handle, unlike view() below, which answers the same condition with a null
    // pointer.
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    return AbstractView(documentHandle()->defaultView());
}

DOMString Document::preferredStylesheetSet()
{
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    return documentHandle()->preferredStylesheetSet();
}

DOMString Document::selectedStylesheetSet()
{
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    return documentHandle()->selectedStylesheetSet();
}

void Document::setSelectedStylesheetSet(const DOMString& aString)
{
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    documentHandle()->setSelectedStylesheetSet(aString);
}

bool Document::async() const
{
    // Throwing keeps the result unambiguous: a returned false comes from a real document and never
    // stands for a null handle.
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    return documentHandle()->async();
}

void Document::setAsync(bool async)
{
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    documentHandle()->setAsync(async);
}

void Document::abort()
{
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    documentHandle()->abort();
}

void Document::load(const DOMString& uri)
{
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    // No result or exception code is passed back, so returning from here says nothing about
    // whether the document was loaded.
    documentHandle()->load(uri);
}

void Document::loadXML(const DOMString& source)
{
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    documentHandle()->loadXML(source);
}

bool Document::designMode() const
{
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    return documentHandle()->designMode();
}

void Document::setDesignMode(bool enable)
{
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    documentHandle()->setDesignMode(enable);
}

bool Document::execCommand(const DOMString& command, bool userInterface, const DOMString& value)
{
    // The editing commands report a null handle as NOT_FOUND_ERR, while the design mode and
    // loading methods above use INVALID_STATE_ERR.
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return documentHandle()->execCommand(command, userInterface, value);
}

bool Document::queryCommandEnabled(const DOMString& command)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return documentHandle()->queryCommandEnabled(command);
}

bool Document::queryCommandIndeterm(const DOMString& command)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return documentHandle()->queryCommandIndeterm(command);
}

bool Document::queryCommandState(const DOMString& command)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return documentHandle()->queryCommandState(command);
}

bool Document::queryCommandSupported(const DOMString& command)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return documentHandle()->queryCommandSupported(command);
}

DOMString Document::queryCommandValue(const DOMString& command)
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return documentHandle()->queryCommandValue(command);
}

Element Document::querySelector(const DOMString& selectors) const
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    // The helper calls through the node pointer at once, so the null test above has to stay in
    // front of it.
    return querySelectorOf(impl, selectors);
}

NodeList Document::querySelectorAll(const DOMString& selectors) const
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return querySelectorAllOf(impl, selectors);
}

OrvelView* Document::view() const
{
    return impl ? documentHandle()->view() : nullptr;
}

DOMString Document::completeURL(const DOMString& url) const
{
    if (!impl)
        return url;
    // The engine works on the plain string inside the DOMString, so the argument is unwrapped and
    // the answer wrapped again.
    return DOMString(documentHandle()->completeURL(url.string()));
}

DOMString Document::toString() const
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    DOMString markup("");
    // Walks the direct children only; what lies beneath each one is left to its own toMarkup().
    // For a doctype, a comment and a root element the result is those three pieces joined in that
    // order with no separator, and the document node adds no markup of its own.
    for (NodeImpl* child = impl->firstChild(); child; child = child->nextSibling())
        markup += child->toMarkup();
    return markup;
}

void Document::updateRendering()
{
    // On a null handle this does nothing and raises no error.
    if (impl)
        documentHandle()->updateRendering();
}

// DocumentFragment

ORVEL_NODE_HANDLE(DocumentFragment, Node, DocumentFragmentImpl)

Element DocumentFragment::querySelector(const DOMString& selectors) const
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return querySelectorOf(impl, selectors);
}

NodeList DocumentFragment::querySelectorAll(const DOMString& selectors) const
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return querySelectorAllOf(impl, selectors);
}

bool DocumentFragment::accepts(const NodeImpl* node)
{
    // Like the other accepts() functions, it needs a node that is not null.
    return node->nodeType() == DOCUMENT_FRAGMENT_NODE;
}

// DocumentType

ORVEL_NODE_HANDLE(DocumentType, Node, DocumentTypeImpl)

bool DocumentType::accepts(const NodeImpl* node)
{
    return node->nodeType() == DOCUMENT_TYPE_NODE;
}

namespace {

// Gives the DocumentType methods the concrete class behind the stored node pointer. The cast is
// unchecked, so it may only be given the pointer of a DocumentType handle, and that pointer must
// be tested for null before the result is used.
DocumentTypeImpl* doctypeOf(NodeImpl* node)
{
    return static_cast<DocumentTypeImpl*>(node);
}

} // namespace

DOMString DocumentType::name() const
{
    // name(), entities() and notations() treat a null handle as having nothing to report and
    // return a null value.
    return impl ? doctypeOf(impl)->name() : DOMString();
}

NamedNodeMap DocumentType::entities() const
{
    return impl ? NamedNodeMap(doctypeOf(impl)->entities()) : NamedNodeMap();
}

NamedNodeMap DocumentType::notations() const
{
    return impl ? NamedNodeMap(doctypeOf(impl)->notations()) : NamedNodeMap();
}

DOMString DocumentType::publicId() const
{
    // From here on a null handle throws instead, so code that reads publicId(), systemId() or
    // internalSubset() must test isNull() first, although name() does not require it.
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return doctypeOf(impl)->publicId();
}

DOMString DocumentType::systemId() const
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return doctypeOf(impl)->systemId();
}

DOMString DocumentType::internalSubset() const
{
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    return doctypeOf(impl)->internalSubset();
}

} // namespace DOM
