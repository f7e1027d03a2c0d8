/*
 * Implements the handles for HTML elements, collections and documents that the typed element
 * handles build on. Element properties funnel through a few attribute accessors, which turn a
 * local id into a combined one and read or write the attribute on the implementation object.
 * Assigning from a general Node tests its kind first and leaves the handle null on a mismatch, and
 * the unchecked downcasts in htmlElement() and htmlDocument() depend on that. Operations that can
 * fail pass an int code down and throw from it afterwards, while on a null handle most setters do
 * nothing.
 */
#include "dom-api/html_element.h"

#include "core/document_impl.h"
#include "core/dom_implementation_impl.h"
#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "css/css_names.h"
#include "css/css_style_declaration_impl.h"
#include "dom-api/dom_handle_support.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_generic_form_element_impl.h"
#include "html/html_collection_impl.h"
#include "html/html_document_impl.h"
#include "html/html_element_impl.h"
#include "html/html_image_element_impl.h"

namespace DOM {

namespace {

// Builds the combined id, in the empty namespace, that getAttribute() and setAttributeById() are
// called with. The parameter is an unsigned short although the accessors take an unsigned, so they
// must be given local ids such as ATTR_ID; higher bits would be lost.
inline unsigned attr(unsigned short localId)
{
    return makeCombinedId(emptyNamespace, localId);
}

// Collection types passed as plain ints to the HTMLCollection constructor, so the values must
// agree with what HTMLCollectionImpl understands by them.
enum { AllBelow = 16, ElementChildren = 17 };

} // namespace

// ---- HTMLCollection

HTMLCollection::HTMLCollection()
    : impl(nullptr)
{
}

ORVEL_COUNTED_HANDLE(HTMLCollection, HTMLCollectionImpl)

HTMLCollection::HTMLCollection(NodeImpl* base, int type)
    : impl(new HTMLCollectionImpl(base, type))
{
    // This constructor creates the object itself, so it must take the handle's reference by hand;
    // the destructor gives one up.
    impl->ref();
}

unsigned long HTMLCollection::length() const
{
    return impl ? impl->length() : 0;
}

Node HTMLCollection::item(unsigned long index) const
{
    return Node(impl ? impl->item(index) : nullptr);
}

Node HTMLCollection::namedItem(const DOMString& name) const
{
    return Node(impl ? impl->namedItem(name) : nullptr);
}

Node HTMLCollection::firstItem() const
{
    return Node(impl ? impl->firstItem() : nullptr);
}

// Const although it advances the cursor: the position is kept in the shared implementation object,
// and the handle's own pointer does not change.
Node HTMLCollection::nextItem() const
{
    return Node(impl ? impl->nextItem() : nullptr);
}

Node HTMLCollection::nextNamedItem(const DOMString& name) const
{
    return Node(impl ? impl->nextNamedItem(name) : nullptr);
}

Node HTMLCollection::base() const
{
    return Node(impl ? impl->rootNode() : nullptr);
}

// ---- HTMLFormCollection

HTMLFormCollection::HTMLFormCollection(NodeImpl* form)
    : HTMLCollection(static_cast<HTMLFormElementImpl*>(form)->elements())
{
}

// ---- HTMLElement

HTMLElement::HTMLElement() = default;

HTMLElement::HTMLElement(const HTMLElement& other)
    : Element(other)
{
}

// The cast selects Element's pointer constructor. No test is needed, as the parameter type already
// says that the node is an HTML element.
HTMLElement::HTMLElement(HTMLElementImpl* i)
    : Element(static_cast<ElementImpl*>(i))
{
}

HTMLElement& HTMLElement::operator=(const HTMLElement& other)
{
    // The other handle's type vouches for its node, so the test made in the overload for Node is
    // skipped.
    Node::operator=(other);
    return *this;
}

HTMLElement& HTMLElement::operator=(const Node& other)
{
    NodeImpl* node = other.handle();
    if (node && node->isHTMLElement()) {
        Node::operator=(other);
    } else {
        // A rejected node clears the handle instead of leaving the old node in it, so isNull()
        // after an assignment tells whether the node was taken.
        Node::operator=(Node());
    }
    return *this;
}

HTMLElement::~HTMLElement() = default;

void HTMLElement::assignOther(const Node& other, int tagId)
{
    // The sign is tested first because the comparison is unsigned: with 32-bit ints a tagId of -1
    // would turn into 4294967295 and could be compared as if it were a real id.
    if (tagId >= 0 && other.elementId() == unsigned(tagId))
        Node::operator=(other);
    else
        Node::operator=(Node());
}

// Unchecked cast, valid because the constructors and assignments let in only HTML elements. It
// passes a null impl through, so callers test impl before using the result.
HTMLElementImpl* HTMLElement::htmlElement() const
{
    return static_cast<HTMLElementImpl*>(impl);
}

DOMString HTMLElement::stringAttribute(unsigned id) const
{
    return impl ? htmlElement()->getAttribute(attr(id)) : DOMString();
}

// A null value takes the attribute away, while an empty one leaves it present; setBoolAttribute()
// builds on this difference.
void HTMLElement::setStringAttribute(unsigned id, const DOMString& value)
{
    if (impl)
        htmlElement()->setAttributeById(attr(id), value);
}

bool HTMLElement::boolAttribute(unsigned id) const
{
    // Presence alone counts, not the text: an attribute written as disabled="false" still reads as
    // true.
    return impl && !htmlElement()->getAttribute(attr(id)).isNull();
}

void HTMLElement::setBoolAttribute(unsigned id, bool value)
{
    // Present with the empty value, or absent.
    if (impl)
        htmlElement()->setAttributeById(attr(id), value ? DOMString("") : DOMString());
}

long HTMLElement::longAttribute(unsigned id) const
{
    // A result of 0 is ambiguous, since a null handle gives the same answer as an attribute
    // holding "0".
    return impl ? htmlElement()->getAttribute(attr(id)).toInt() : 0;
}

void HTMLElement::setLongAttribute(unsigned id, long value)
{
    // The number is stored as decimal text, so 12 becomes "12" and longAttribute() can read it
    // back.
    if (impl)
        htmlElement()->setAttributeById(attr(id), DOMString(QString::number(value)));
}

DOMString HTMLElement::urlAttribute(unsigned id) const
{
    if (!impl)
        return DOMString();
    const DOMString trimmed = htmlElement()->getAttribute(attr(id)).trimSpaces();
    // An absent attribute leaves here as null and never reaches completeURL(), so a caller can
    // tell it from one that is present but empty.
    if (trimmed.isNull())
        return trimmed;
    DocumentImpl* document = impl->document();
    // An element without a document has nothing to resolve against, so its trimmed text is
    // returned as it stands.
    return document ? DOMString(document->completeURL(trimmed.string())) : trimmed;
}

DOMString HTMLElement::id() const
{
    return stringAttribute(ATTR_ID);
}

void HTMLElement::setId(const DOMString& value)
{
    setStringAttribute(ATTR_ID, value);
}

DOMString HTMLElement::title() const
{
    return stringAttribute(ID_TITLE);
}

void HTMLElement::setTitle(const DOMString& value)
{
    setStringAttribute(ID_TITLE, value);
}

DOMString HTMLElement::lang() const
{
    return stringAttribute(ATTR_LANG);
}

void HTMLElement::setLang(const DOMString& value)
{
    setStringAttribute(ATTR_LANG, value);
}

DOMString HTMLElement::dir() const
{
    return stringAttribute(ID_DIR);
}

void HTMLElement::setDir(const DOMString& value)
{
    setStringAttribute(ID_DIR, value);
}

DOMString HTMLElement::className() const
{
    return stringAttribute(ATTR_CLASS);
}

void HTMLElement::setClassName(const DOMString& value)
{
    setStringAttribute(ATTR_CLASS, value);
}

DOMString HTMLElement::innerHTML() const
{
    return impl ? htmlElement()->innerHTML() : DOMString();
}

void HTMLElement::setInnerHTML(const DOMString& html)
{
    if (!impl)
        return;
    int exceptionCode = 0;
    htmlElement()->setInnerHTML(html, exceptionCode);
    throwIfFailed(exceptionCode);
}

DOMString HTMLElement::innerText() const
{
    return impl ? htmlElement()->innerText() : DOMString();
}

void HTMLElement::setInnerText(const DOMString& text)
{
    if (!impl)
        return;
    int exceptionCode = 0;
    htmlElement()->setInnerText(text, exceptionCode);
    throwIfFailed(exceptionCode);
}

HTMLCollection HTMLElement::children() const
{
    // Each call creates a new collection over this element, so the cursor of one result is
    // independent of that of another.
    return impl ? HTMLCollection(impl, ElementChildren) : HTMLCollection();
}

HTMLCollection HTMLElement::all() const
{
    return impl ? HTMLCollection(impl, AllBelow) : HTMLCollection();
}

namespace {

int propertyIdOf(const DOMString& property)
{
    // Lower-casing lets "Color" and "color" find the same property. An empty name skips the lookup
    // and gives 0, the value both callers treat as no such property.
    const QByteArray name = property.string().toLower().toLatin1();
    return name.isEmpty() ? 0 : lookupCSSProperty(name.constData(), unsigned(name.size()));
}

} // namespace

void HTMLElement::addCSSProperty(const DOMString& property, const DOMString& value)
{
    // One id covers three cases: a null handle, an empty name and an unknown name all end up as 0
    // and return before the element is touched.
    const int id = impl ? propertyIdOf(property) : 0;
    if (!id)
        return;
    // The inline style block tells its element that its style changed.
    htmlElement()->inlineStyleDecls()->setProperty(id, value, false);
}

void HTMLElement::removeCSSProperty(const DOMString& property)
{
    // Uses the same lookup as addCSSProperty(), so a property can be removed under any letter case
    // it was added with.
    const int id = impl ? propertyIdOf(property) : 0;
    if (!id)
        return;
    htmlElement()->inlineStyleDecls()->removeProperty(id);
}

bool HTMLElement::isContentEditable() const
{
    return impl && impl->isContentEditable();
}

DOMString HTMLElement::contentEditable() const
{
    // Unlike the other text getters, a null handle answers with a word here and not with a null
    // string.
    return impl ? htmlElement()->contentEditable() : DOMString("inherit");
}

void HTMLElement::setContentEditable(const DOMString& enabled)
{
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    htmlElement()->setContentEditable(enabled);
}

// ---- HTMLDocument

HTMLDocument::HTMLDocument()
    : Document(DOMImplementationImpl::createHTMLDocumentForView(nullptr))
{
}

// The default constructor goes through the same factory with a null view; here the document is
// created for the given one.
HTMLDocument::HTMLDocument(OrvelView* view)
    : Document(DOMImplementationImpl::createHTMLDocumentForView(view))
{
}

HTMLDocument::HTMLDocument(const HTMLDocument& other)
    : Document(other)
{
}

HTMLDocument::HTMLDocument(HTMLDocumentImpl* i)
    : Document(static_cast<DocumentImpl*>(i))
{
}

HTMLDocument& HTMLDocument::operator=(const HTMLDocument& other)
{
    Document::operator=(other);
    return *this;
}

HTMLDocument& HTMLDocument::operator=(const Node& other)
{
    // The node type has to be asked first, since the cast to DocumentImpl is valid only for a
    // document node. That same call is what throws for a null node, before the assignment has
    // changed this handle.
    if (other.nodeType() == Node::DOCUMENT_NODE && static_cast<DocumentImpl*>(other.handle())->isHTMLDocument())
        Node::operator=(other);
    else
        Node::operator=(Node());
    return *this;
}

HTMLDocument::~HTMLDocument() = default;

HTMLDocumentImpl* HTMLDocument::htmlDocument() const
{
    return static_cast<HTMLDocumentImpl*>(impl);
}

DOMString HTMLDocument::title() const
{
    return impl ? htmlDocument()->title() : DOMString();
}

void HTMLDocument::setTitle(const DOMString& value)
{
    if (impl)
        htmlDocument()->setTitle(value);
}

DOMString HTMLDocument::referrer() const
{
    return impl ? htmlDocument()->referrer() : DOMString();
}

DOMString HTMLDocument::domain() const
{
    return impl ? htmlDocument()->domain() : DOMString();
}

DOMString HTMLDocument::lastModified() const
{
    return impl ? htmlDocument()->lastModified() : DOMString();
}

DOMString HTMLDocument::URL() const
{
    return impl ? DOMString(htmlDocument()->url().toString()) : DOMString();
}

DOMString HTMLDocument::completeURL(const DOMString& url) const
{
    if (!impl)
        return url;
    return DOMString(htmlDocument()->completeURL(url.trimSpaces().string()));
}

HTMLElement HTMLDocument::body() const
{
    // The cast takes the implementation's word that the body is an HTML element; a document
    // without a body gives a null handle.
    return HTMLElement(impl ? static_cast<HTMLElementImpl*>(htmlDocument()->body()) : nullptr);
}

void HTMLDocument::setBody(const HTMLElement& body)
{
    if (!impl)
        return;
    int exceptionCode = 0;
    // A null body handle is passed on as a null pointer, leaving the implementation to judge it
    // and report through the code.
    htmlDocument()->setBody(static_cast<ElementImpl*>(body.handle()), exceptionCode);
    throwIfFailed(exceptionCode);
}

// The name is used for both the handle's method and the implementation's, so renaming either one
// breaks the expansion. A null document yields a null collection, not an empty one.
#define ORVEL_DOCUMENT_COLLECTION(name)                                                                                \
    HTMLCollection HTMLDocument::name() const                                                                          \
    {                                                                                                                  \
        return HTMLCollection(impl ? htmlDocument()->name() : nullptr);                                                \
    }

ORVEL_DOCUMENT_COLLECTION(images)
ORVEL_DOCUMENT_COLLECTION(applets)
ORVEL_DOCUMENT_COLLECTION(scripts)
ORVEL_DOCUMENT_COLLECTION(links)
ORVEL_DOCUMENT_COLLECTION(forms)
ORVEL_DOCUMENT_COLLECTION(layers)
ORVEL_DOCUMENT_COLLECTION(anchors)
ORVEL_DOCUMENT_COLLECTION(all)

#undef ORVEL_DOCUMENT_COLLECTION

DOMString HTMLDocument::cookie() const
{
    return impl ? htmlDocument()->cookie() : DOMString();
}

void HTMLDocument::setCookie(const DOMString& value)
{
    if (impl)
        htmlDocument()->setCookie(value);
}

void HTMLDocument::open()
{
    if (impl)
        htmlDocument()->open(true);
}

void HTMLDocument::close()
{
    if (impl)
        htmlDocument()->close();
}

void HTMLDocument::write(const DOMString& text)
{
    if (impl)
        htmlDocument()->writeText(text);
}

void HTMLDocument::writeln(const DOMString& text)
{
    if (impl)
        htmlDocument()->writeLine(text);
}

NodeList HTMLDocument::getElementsByName(const DOMString& elementName)
{
    return NodeList(impl ? htmlDocument()->getElementsByName(elementName) : nullptr);
}

} // namespace DOM
