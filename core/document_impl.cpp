/*
 * Builds, feeds and tears down a page's document node: it creates and imports nodes, answers
 * lookups such as body, doctype and id, resolves URLs, drives the tokenizer and acts on http-equiv
 * headers. Input flows from write() through open(), which empties the tree and makes a tokenizer,
 * to close(), which finishes it and has the component check for the load event. Elements come from
 * two process-wide maker tables, with generic classes as the fallback. Deletion waits for two
 * counts to reach zero, the ordinary reference count and the one for the document's own nodes.
 * Lazily filled members such as the document element, doctype and origin hold references, so
 * whatever invalidates one must also release it.
 */
#include "core/document_impl.h"

#include "core/abstract_view_impl.h"
#include "core/attr_impl.h"
#include "core/character_data_impl.h"
#include "core/document_access_impl.h"
#include "core/document_cssom_services.h"
#include "core/document_fragment_impl.h"
#include "core/document_type_impl.h"
#include "core/document_xml_environment.h"
#include "core/dom_implementation_impl.h"
#include "core/element_impl.h"
#include "core/event_impl.h"
#include "core/key_event_impl.h"
#include "core/name_id_triple.h"
#include "core/named_attr_map_impl.h"
#include "core/node_ref.h"
#include "core/page_origin.h"
#include "core/qualified_name.h"
#include "core/range_impl.h"
#include "core/restyle_tracker.h"
#include "core/traversal_impl.h"
#include "core/xml_element_impl.h"
#include "core/xml_names.h"
#include "css/css_style_sheet_impl.h"
#include "html/html_document_impl.h"
#include "html/html_element_factory.h"
#include "html/html_generic_element_impl.h"
#include "loader/doc_loader.h"
#include "parser/entity_impl.h"
#include "parser/processing_instruction_impl.h"
#include "parser/tokenizer.h"
#include "parser/xml_tokenizer.h"
#include "part/orvel_part.h"
#include "platform/rulo/transfer_job.h"
#include "rendering/render_arena.h"
#include "rendering/render_object.h"
#include "settings/orvel_global.h"
#include "settings/orvel_logging.h"
#include "style/css_style_selector.h"
#include "svg/svg_element_factory.h"
#include "view/orvel_view.h"

#include <QHash>
#include <utility>

namespace DOM {

namespace {

// The table is handed out by reference, so registrations edit the same entries that lookups read.
// The first call seeds it with the built-in makers before anything is inserted, so even an early
// registration replaces a built-in one.
QHash<quint16, DocumentImpl::HTMLElementMaker>& htmlElementMakers()
{
    // Built on first use, like every other table of the engine.
    static QHash<quint16, DocumentImpl::HTMLElementMaker> makers = builtInHTMLElementMakers();
    return makers;
}

QHash<quint16, DocumentImpl::SVGElementMaker>& svgElementMakers()
{
    static QHash<quint16, DocumentImpl::SVGElementMaker> makers = Virel::builtInSVGElementMakers();
    return makers;
}

// Shared by all documents of the process. While it is set, makeTokenizer() here uses it for HTML
// and XML documents alike.
DocumentImpl::TokenizerMaker g_tokenizerMaker = nullptr;

// Gives up a counted node member. A null pointer is accepted, so callers need no test of their
// own.
void releaseNode(NodeImpl*& node)
{
    if (NodeImpl* old = node) {
        // The member is emptied before the deref, because the deref may destroy the node and run
        // code that looks at this member again.
        node = nullptr;
        old->deref();
    }
}

} // namespace

// The helper objects made here are handed this document while it is still being built. The view is
// set in the initializer list because part(), used for the loader below, reads it.
DocumentImpl::DocumentImpl(OrvelView* view)
    : QObject(nullptr)
    , NodeBaseImpl(nullptr)
    , m_view(view)
    , m_restyleTracker(new RestyleTracker)
{
    // The base was built with a null document, since a document is its own owner; nodes and
    // helpers that ask for the document need this set first.
    m_document = this;
    hearChildrenChanged();
    OrvelGlobal::registerDocumentImpl(this);
    DocumentAccessImpl::install();
    DocumentCSSOMServices::install();
    DocumentXMLEnvironment::install();
    m_docLoader = new orvel::DocLoader(part(), this);
    setFlag(HTMLNamesFlag, false);
    if (m_view)
        m_paintDevice = m_view->paintDevice();
    m_defaultView = new AbstractViewImpl(this);
    // The document holds one counted reference each to the default view, the sheet list and the
    // window target; the destructor gives them back.
    m_defaultView->ref();
    m_styleSheets = new StyleSheetListImpl(this);
    m_styleSheets->ref();
    setFlag(InDocumentFlag, true);
    m_windowTarget = new WindowEventTargetImpl(this);
    m_windowTarget->ref();
}

DocumentImpl::~DocumentImpl()
{
    // Nodes that die with the document must not try to delete it again.
    m_destroying = true;
    // Takes the document out of the process-wide list of changed documents, so that a later
    // updateDocumentsRendering() does not reach a destroyed object.
    DocumentImpl::setDocumentChanged(false);
    releaseLoadRequest();
    if (m_imageLoadEventTimer)
        killTimer(m_imageLoadEventTimer);
    m_imageLoadEventTimer = 0;

    delete m_tokenizer;
    m_tokenizer = nullptr;
    delete m_styleSelector;
    m_styleSelector = nullptr;
    delete m_docLoader;
    m_docLoader = nullptr;
    releaseNode(m_docTypeCache);
    releaseInteractionNodes();
    if (m_documentElementCache) {
        m_documentElementCache->deref();
        m_documentElementCache = nullptr;
    }
    // The view, window target and sheet list are counted and may outlive the document in other
    // hands, so each loses its back pointer before the reference is dropped.
    m_defaultView->clearDocument();
    m_defaultView->deref();
    m_windowTarget->clearDocument();
    m_windowTarget->deref();
    m_styleSheets->clearDocument();
    m_styleSheets->deref();
    m_styleSheets = nullptr;
    if (m_addedStyleSheets) {
        m_addedStyleSheets->deref();
        m_addedStyleSheets = nullptr;
    }
    // Emptied before the children go, so the departing nodes find no entries left to remove one by
    // one.
    m_styleSheetOwners.clear();
    removeChildren();
    // After the tree: inline declarations of the elements that just went had it as parent.
    if (m_elementSheet) {
        m_elementSheet->deref();
        m_elementSheet = nullptr;
    }
    // Only now: the elements that just went purged their records.
    delete m_restyleTracker;
    m_restyleTracker = nullptr;
    if (m_implementation) {
        // Somebody else may still hold the implementation object; without this it would keep
        // pointing at the deleted document.
        m_implementation->setCreator(nullptr);
        m_implementation->deref();
    }
    if (m_renderArena) {
        m_renderArena->deref();
        m_renderArena = nullptr;
    }
    OrvelGlobal::deregisterDocumentImpl(this);
    if (m_origin)
        m_origin->deref();
    // Members are destroyed after this body and the base classes after them, so the base
    // destructors must not find a document whose own state is already gone.
    m_document = nullptr;
}

// Deletes at once when no node refers to the document, and otherwise takes the tree apart and
// leaves the deletion to the last node. For example, with three nodes, one of them held by a
// script, the count goes from 3 to 4 with the guard, to 2 as two nodes die, and to 1 when the
// guard is dropped. The document then lives on until the held node goes and lastNodeDeref() runs.
void DocumentImpl::deleteSelf()
{
    if (!m_ownNodeRefCount) {
        delete this;
        return;
    }
    // The document's own nodes still refer to it: break the cycle by dropping the tree, and
    // stay alive while an outside holder keeps one of the nodes.
    ++m_ownNodeRefCount;
    releaseNode(m_docTypeCache);
    releaseInteractionNodes();
    if (m_documentElementCache) {
        m_documentElementCache->deref();
        m_documentElementCache = nullptr;
    }
    // The registries of the tree's nodes go with it, at once: the nodes find nothing to remove as they go (each
    // would otherwise shrink and reallocate as it empties, among the thousands of small blocks the teardown frees).
    m_formControls.clear();
    m_elementsById.clear();
    m_namedElements.clear();
    m_styleSheetOwners.clear();
    removeChildrenAsDocumentGoes();
    // Done while the guard count is still held, so nodes the tokenizer lets go of cannot delete
    // the document in the middle of this method.
    delete m_tokenizer;
    m_tokenizer = nullptr;
    --m_ownNodeRefCount;
    // The reference count is tested as well, since code run by the teardown may have taken a new
    // reference to the document.
    if (!m_ownNodeRefCount && !refCount())
        delete this;
}

// The slow path of nodeDeref(), reached when the count is 1 or 0. The test for zero keeps the
// unsigned count from wrapping round.
void DocumentImpl::lastNodeDeref()
{
    if (m_ownNodeRefCount)
        --m_ownNodeRefCount;
    // m_destroying covers nodes released by the destructor itself: their last deref arrives here
    // too and would otherwise start a second deletion.
    if (!m_ownNodeRefCount && !refCount() && !m_destroying)
        delete this;
}

bool DocumentImpl::childTypeAllowed(unsigned short type) const
{
    return childTypeAllowedReplacing(type, nullptr);
}

// Says whether a child of this type may be put in, optionally in place of an existing child. With
// a root element present, another element is allowed when it replaces that root but refused when
// it replaces a comment. Text is refused, as it falls to the default.
bool DocumentImpl::childTypeAllowedReplacing(unsigned short type, NodeImpl* replacing) const
{
    switch (type) {
    case ELEMENT_NODE:
    case DOCUMENT_TYPE_NODE:
        // Only one of each; a child that is being replaced does not count.
        for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
            if (child->nodeType() == type && child != replacing)
                return false;
        }
        return true;
    case PROCESSING_INSTRUCTION_NODE:
    case COMMENT_NODE:
        return true;
    default:
        return false;
    }
}

// Makes an empty document through the implementation object and, for a deep clone, fills it child
// by child. Children that cannot be imported are left out and the cloning goes on.
NodeImpl* DocumentImpl::cloneNode(bool deep)
{
    int code = 0;
    DocumentImpl* clone = implementation()->createDocument(DOMString(""), DOMString(""), nullptr, nullptr, code);
    // This reference is still held when the clone is returned, unlike the nodes from the
    // factories, which come back with a count of 0.
    clone->ref();
    if (!deep)
        return clone;
    // The children belong to the new document: they are imported, not cloned in place.
    for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        NodeImpl* copy;
        if (child->nodeType() == DOCUMENT_TYPE_NODE) {
            copy = child->cloneNode(false);
            // importNode() refuses document types, so this child is cloned and moved over by hand.
            // Giving up the clone's reference without deleting it lets the ref and deref below
            // treat both branches alike.
            copy->setDocument(clone);
            copy->derefWithoutDeleting();
        } else {
            copy = clone->importNode(child, true);
        }
        if (!copy)
            continue;
        copy->ref();
        clone->appendChild(copy, code);
        copy->deref();
    }
    return clone;
}

// Drops both child caches with their references; doctype() and documentElement() search again on
// the next call. Any change of the direct children has to come through here, or they would go on
// returning a removed node.
void DocumentImpl::childrenChanged()
{
    releaseNode(m_docTypeCache);
    if (m_documentElementCache) {
        m_documentElementCache->deref();
        m_documentElementCache = nullptr;
    }
}

// Fills the cache that documentElement() reads and takes a reference for it. Without an element
// child the cache stays null, so each later call walks the children again.
NodeImpl* DocumentImpl::findDocumentElement() const
{
    for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        if (child->nodeType() == ELEMENT_NODE) {
            m_documentElementCache = child;
            child->ref();
            break;
        }
    }
    return m_documentElementCache;
}

OrvelPart* DocumentImpl::part() const
{
    return m_view ? m_view->part() : nullptr;
}

NodeImpl* DocumentImpl::ownerFrameElement() const
{
    OrvelPart* component = part();
    return component ? component->ownerFrameElement() : nullptr;
}

void DocumentImpl::setRenderArena(orvel::RenderArena* arena)
{
    // The new arena is referenced before the old one is released, so setting the same arena again
    // cannot destroy it in between.
    if (arena)
        arena->ref();
    if (m_renderArena)
        m_renderArena->deref();
    m_renderArena = arena;
}

RangeImpl* DocumentImpl::createRange()
{
    return new RangeImpl(this);
}

// On success the exception code is left as the caller passed it, so callers should clear it
// beforehand.
NodeIteratorImpl* DocumentImpl::createNodeIterator(
    NodeImpl* root, unsigned long whatToShow, NodeFilterImpl* filter, bool expandEntityReferences, int& exceptionCode)
{
    if (!root) {
        exceptionCode = 9;
        return nullptr;
    }
    return new NodeIteratorImpl(root, whatToShow, filter, expandEntityReferences);
}

TreeWalkerImpl* DocumentImpl::createTreeWalker(
    NodeImpl* root, unsigned long whatToShow, NodeFilterImpl* filter, bool expandEntityReferences, int& exceptionCode)
{
    if (!root) {
        exceptionCode = 9;
        return nullptr;
    }
    return new TreeWalkerImpl(root, whatToShow, filter, expandEntityReferences);
}

// Maps the interface name, in its singular or plural spelling where both are listed, to a new
// event object. An unlisted name gives null and code 9; the code is reset to 0 first, so the
// caller need not do it.
EventImpl* DocumentImpl::createEvent(const DOMString& eventType, int& exceptionCode)
{
    exceptionCode = 0;
    // The plain kinds first: pages ask for them far more than for any other.
    if (eventType == "HTMLEvents" || eventType == "Events" || eventType == "HTMLEvent" || eventType == "Event")
        return new EventImpl();
    if (eventType == "UIEvents" || eventType == "UIEvent")
        return new UIEventImpl();
    if (eventType == "MouseEvents" || eventType == "MouseEvent")
        return new MouseEventImpl();
    if (eventType == "TextEvent")
        return new TextEventImpl();
    if (eventType == "KeyboardEvent")
        return new KeyboardEventImpl();
    if (eventType == "MutationEvents" || eventType == "MutationEvent")
        return new MutationEventImpl();
    exceptionCode = 9;
    return nullptr;
}

void DocumentImpl::setWindowEventListener(quint16 id, EventListener* listener)
{
    m_windowTarget->setHTMLEventListener(id, listener);
}

EventListener* DocumentImpl::windowEventListener(quint16 id) const
{
    return m_windowTarget->htmlEventListener(id);
}

void DocumentImpl::addWindowListener(quint16 id, EventListener* listener, bool useCapture)
{
    // Straight into the registry: window listeners never set the mutation-listener mask.
    const quint16 mask = m_listenerKindMask;
    m_windowTarget->addEventListener(id, listener, useCapture);
    m_listenerKindMask = mask;
}

void DocumentImpl::removeWindowListener(quint16 id, EventListener* listener, bool useCapture)
{
    m_windowTarget->removeEventListener(id, listener, useCapture);
}

EventListener* DocumentImpl::createHTMLEventListener(const QString& code, const QString& name, NodeImpl* node)
{
    OrvelPart* component = part();
    return component ? component->createHTMLEventListener(code, name, node, false) : nullptr;
}

bool DocumentImpl::hasWindowListener(quint16 id) const
{
    return m_windowTarget->hasListenerFor(id);
}

// Looks the id up in the mapping first: no record means that no element carries the id, and the
// tree is not searched. A record without an element is resolved by a walk in document order, so
// among duplicates the first one wins.
ElementImpl* DocumentImpl::getElementById(const DOMString& id)
{
    ElementMappingCache::Record* record = m_elementsById.get(id);
    if (!record)
        return nullptr;
    if (record->element)
        return record->element;
    for (NodeImpl* node = firstChild(); node; node = node->traverseNextNode(this)) {
        if (!node->isElementNode())
            continue;
        ElementImpl* element = static_cast<ElementImpl*>(node);
        NamedAttrMapImpl* map = element->attributes(true);
        DOMStringImpl* value = map ? map->getValue(idAttributeId, emptyPrefix, false) : nullptr;
        if (value && DOMString(value).string() == id.string()) {
            // Kept in the record so that the next lookup of this id skips the walk. No reference
            // is taken, so the record has to be updated when the element leaves the tree or
            // changes its id.
            record->element = element;
            return element;
        }
    }
    return nullptr;
}

// Factories

void DocumentImpl::registerHTMLElementClass(quint16 tagId, HTMLElementMaker maker)
{
    if (maker)
        htmlElementMakers().insert(tagId, maker);
    else
        htmlElementMakers().remove(tagId);
}

void DocumentImpl::registerSVGElementClass(quint16 localNameId, SVGElementMaker maker)
{
    if (maker)
        svgElementMakers().insert(localNameId, maker);
    else
        svgElementMakers().remove(localNameId);
}

// Creates an element in no namespace. The name is checked only when the caller passes a code, so
// callers without one must bring a valid name.
ElementImpl* DocumentImpl::createElement(const DOMString& name, int* exceptionCode)
{
    if (exceptionCode && !isValidQualifiedName(name)) {
        *exceptionCode = 5;
        return nullptr;
    }
    // Mode 2 keeps names as written; in other modes they are folded to lower case, so "DIV" and
    // "div" give the same name id. The flag set on the element below records which of the two was
    // done.
    const bool lowerCase = htmlMode() != 2;
    ScopedNameIds ids;
    splitPrefixLocalName(name, ids.prefixId, ids.localNameId, lowerCase);
    ElementImpl* element = new XMLElementImpl(this, emptyNamespace, ids.localNameId, ids.prefixId);
    element->setFlag(HTMLNamesFlag, lowerCase);
    return element;
}

AttrImpl* DocumentImpl::createAttribute(const DOMString& name, int* exceptionCode)
{
    if (exceptionCode && !isValidAttrName(name)) {
        *exceptionCode = 5;
        return nullptr;
    }
    const bool lowerCase = htmlMode() != 2;
    ScopedNameIds ids;
    splitPrefixLocalName(name, ids.prefixId, ids.localNameId, lowerCase);
    if (!ids.localNameId)
        return nullptr; // no attribute has the empty local name
    AttrImpl* attr
        = new AttrImpl(nullptr, this, emptyNamespace, ids.localNameId, ids.prefixId, DOMString("").implementation());
    attr->setFlag(HTMLNamesFlag, lowerCase);
    return attr;
}

// Tries the SVG and HTML classes by namespace and otherwise makes a plain XML element. An SVG name
// without a maker also ends as a plain XML element, after a warning, whereas an unknown XHTML name
// gets the generic HTML element.
ElementImpl* DocumentImpl::createElementNS(
    const DOMString& namespaceURI, const DOMString& qualifiedName, int* exceptionCode)
{
    // Without an exception code nothing is validated and this value stays, which leaves finding
    // the colon to the split. With one, the position found by the validation is reused, and any
    // negative result becomes -1.
    int colon = searchForColon;
    if (exceptionCode) {
        if (!validateNameAndNamespace(qualifiedName, namespaceURI, &colon, false, false, exceptionCode))
            return nullptr;
        if (colon < 0)
            colon = -1;
    }
    DOMString prefix;
    DOMString localName;
    splitQualifiedNameText(qualifiedName.implementation(), prefix, localName, colon);

    if (namespaceURI == SVG_NAMESPACE) {
        const NameIdTriple triple(prefix, localName, namespaceURI);
        if (ElementImpl* element = createSVGElement(triple))
            return element;
        qCWarning(orvelLoggingCategory) << "svg element" << localName.string()
                                        << "either is not supported by orvel or it's not a proper svg element";
    } else if (namespaceURI == XHTML_NAMESPACE) {
        ElementImpl* element = createHTMLElement(localName, false);
        if (element && !prefix.isNull()) {
            int code = 0;
            element->setPrefix(prefix, code);
            if (code) {
                if (exceptionCode)
                    *exceptionCode = code;
                // The new element has a count of 0, so a ref followed by a deref is what destroys
                // it.
                element->ref();
                element->deref();
                return nullptr;
            }
        }
        return element;
    }
    ScopedNameIds ids;
    ids.prefixId = nameTable(NameTableKind::Prefix)->addName(prefix, NameIdTable::Exact);
    ids.localNameId = nameTable(NameTableKind::LocalName)->addName(localName, NameIdTable::Exact);
    ids.namespaceId = internNamespace(namespaceURI);
    return new XMLElementImpl(this, ids.namespaceId, ids.localNameId, ids.prefixId);
}

AttrImpl* DocumentImpl::createAttributeNS(
    const DOMString& namespaceURI, const DOMString& qualifiedName, int* exceptionCode)
{
    int colon = searchForColon;
    if (exceptionCode) {
        if (!validateNameAndNamespace(qualifiedName, namespaceURI, &colon, false, false, exceptionCode))
            return nullptr;
        if (colon < 0)
            colon = -1;
    }
    ScopedNameIds ids;
    splitPrefixLocalName(qualifiedName, ids.prefixId, ids.localNameId, false, colon);
    // An empty local name gives null here without setting the exception code, so callers have to
    // test the result as well as the code.
    if (!ids.localNameId)
        return nullptr;
    ids.namespaceId = internNamespace(namespaceURI);
    AttrImpl* attr
        = new AttrImpl(nullptr, this, ids.namespaceId, ids.localNameId, ids.prefixId, DOMString("").implementation());
    // The flag is limited to attributes without a namespace in documents whose mode is not 2; a
    // namespaced attribute does not get it even in an HTML page.
    attr->setFlag(HTMLNamesFlag, namespaceURI.isNull() && htmlMode() != 2);
    return attr;
}

// Interns the tag name, folded to lower case on request, and creates the element by the resulting
// id. The text id yields null, since it does not stand for an element.
ElementImpl* DocumentImpl::createHTMLElement(const DOMString& tagName, bool lowerCaseLookup)
{
    NameIdTable* names = nameTable(NameTableKind::LocalName);
    const quint16 id = names->addName(tagName, lowerCaseLookup ? NameIdTable::LowerCase : NameIdTable::Exact);
    ElementImpl* element = id != ID_TEXT ? createHTMLElementById(id) : nullptr;
    // The reference that addName() took is returned only after the element exists, so the id stays
    // held while the element is being constructed.
    if (id != NameIdTable::noId)
        names->derefId(id);
    return element;
}

ElementImpl* DocumentImpl::createHTMLElementById(quint16 tagId)
{
    // Makers are consulted for ids 1 to 108 only. Any other id, or one whose maker was removed,
    // gets the generic element, so a registration outside that range has no effect here.
    const HTMLElementMaker maker = tagId >= 1 && tagId <= 108 ? htmlElementMakers().value(tagId) : nullptr;
    if (!maker)
        return new HTMLGenericElementImpl(this, tagId);
    ElementImpl* element = maker(this, tagId);
    // A maker registered from outside may give the tag a class that does not know it brings sheets.
    if (element && isStyleSheetOwnerTag(xhtmlNamespace, tagId))
        element->markStyleSheetOwner();
    return element;
}

bool DocumentImpl::hasSVGRoot() const
{
    const NodeImpl* root = documentElement();
    // A combined id holds the namespace in the upper 16 bits and the local name in the lower 16,
    // so one comparison checks both. An svg element in another namespace does not match.
    return root && root->id() == ((quint32(svgNamespace) << 16) | SVG_SVG);
}

// Returns null when the name has no id or no maker; createElementNS() relies on that to fall back
// to a plain XML element.
ElementImpl* DocumentImpl::createSVGElement(const NameIdTriple& name)
{
    if (name.localNameId() == NameIdTable::noId)
        return nullptr;
    const SVGElementMaker maker = svgElementMakers().value(name.localNameId());
    return maker ? maker(this, name) : nullptr;
}

DocumentFragmentImpl* DocumentImpl::createDocumentFragment()
{
    return new DocumentFragmentImpl(this);
}

CommentImpl* DocumentImpl::createComment(const DOMString& data)
{
    return new CommentImpl(this, data);
}

CDATASectionImpl* DocumentImpl::createCDATASection(const DOMString& data, int* exceptionCode)
{
    if (isHTMLDocument()) {
        if (exceptionCode)
            *exceptionCode = 9;
        return nullptr;
    }
    return new CDATASectionImpl(this, data);
}

ProcessingInstructionImpl* DocumentImpl::createProcessingInstruction(const DOMString& target, const DOMString& data)
{
    return new ProcessingInstructionImpl(this, target, data);
}

EntityReferenceImpl* DocumentImpl::createEntityReference(const DOMString& name, int* exceptionCode)
{
    if (isHTMLDocument()) {
        if (exceptionCode)
            *exceptionCode = 9;
        return nullptr;
    }
    return new EntityReferenceImpl(this, name);
}

EditingTextImpl* DocumentImpl::createEditingTextNode(const DOMString& text)
{
    return new EditingTextImpl(this, text);
}

// Copies a node from any document into this one and returns the copy unreferenced. A null node
// gives code 8, and a type that cannot be imported, such as a document or a document type, gives
// code 9. In a deep import a failing child is skipped, so the result can be non-null while the
// code is set.
NodeImpl* DocumentImpl::importNode(NodeImpl* node, bool deep, int* exceptionCode)
{
    if (!node) {
        if (exceptionCode)
            *exceptionCode = 8;
        return nullptr;
    }
    auto refuse = [exceptionCode]() -> NodeImpl* {
        if (exceptionCode)
            *exceptionCode = 9;
        return nullptr;
    };
    NodeImpl* copy = nullptr;
    switch (node->nodeType()) {
    case ELEMENT_NODE: {
        ElementImpl* source = static_cast<ElementImpl*>(node);
        // Inline style may have changed without its attribute being rewritten; bringing it up to
        // date first lets the attribute loop below copy the current value.
        source->synchronizeStyleAttribute();
        ElementImpl* element = createElementNS(source->namespaceURI(), source->qualifiedTagName());
        if (!element)
            return nullptr;
        // Both sides must agree: the source was made with HTML names and this document uses them.
        // Importing into a mode 2 document therefore clears the flag.
        element->setFlag(HTMLNamesFlag, htmlMode() != 2 && source->flag(HTMLNamesFlag));
        copy = element;
        // Held while listeners of the attribute changes run; handed back unreferenced.
        element->ref();
        if (NamedAttrMapImpl* map = source->attributes(true)) {
            for (unsigned i = 0; i < map->length(); ++i) {
                AttrImpl* attr = static_cast<AttrImpl*>(map->item(i));
                int code = 0;
                element->setAttributeNS(attr->namespaceURI(), attr->name(), attr->value(), code);
                if (code) {
                    // The first attribute that fails ends the copying. The element is still
                    // returned, with the attributes set so far.
                    if (exceptionCode)
                        *exceptionCode = code;
                    break;
                }
            }
        }
        // A plain deref would bring the count back to 0 and destroy the copy before the caller
        // gets it.
        element->derefWithoutDeleting();
        break;
    }
    case TEXT_NODE:
        copy = new TextImpl(this, static_cast<CharacterDataImpl*>(node)->dataImpl());
        break;
    case CDATA_SECTION_NODE:
        if (isHTMLDocument())
            return refuse();
        copy = new CDATASectionImpl(this, static_cast<CharacterDataImpl*>(node)->dataImpl());
        break;
    case ENTITY_REFERENCE_NODE:
        if (isHTMLDocument())
            return refuse();
        copy = new EntityReferenceImpl(this, node->nodeName());
        break;
    case PROCESSING_INSTRUCTION_NODE:
        copy = createProcessingInstruction(node->nodeName(), node->nodeValue());
        break;
    case COMMENT_NODE:
        copy = new CommentImpl(this, static_cast<CharacterDataImpl*>(node)->dataImpl());
        break;
    case DOCUMENT_FRAGMENT_NODE:
        copy = createDocumentFragment();
        break;
    default:
        return refuse();
    }
    if (deep) {
        // Appending children touches the copy's count and may run code, so the copy is held until
        // all children are in.
        copy->ref();
        for (NodeImpl* child = node->firstChild(); child; child = child->nextSibling()) {
            NodeImpl* imported = importNode(child, true, exceptionCode);
            if (!imported)
                continue;
            int code = 0;
            copy->appendChild(imported, code);
            if (code) {
                if (exceptionCode)
                    *exceptionCode = code;
                // The copy's parent did not take the child, so nothing owns it; this pair frees
                // it.
                imported->ref();
                imported->deref();
            }
        }
        copy->derefWithoutDeleting();
    }
    return copy;
}

// Made once and kept until the document dies. It takes the base URL when there is one and the
// document URL otherwise, so relative references in inline styles have something to resolve
// against.
CSSStyleSheetImpl* DocumentImpl::elementSheet()
{
    if (!m_elementSheet) {
        const QUrl base = m_baseURL.isEmpty() ? m_url : m_baseURL;
        m_elementSheet = new CSSStyleSheetImpl(this, DOMString(base.toString()));
        m_elementSheet->setStrictParsing(false);
        m_elementSheet->ref();
    }
    return m_elementSheet;
}

// The document record

DOMImplementationImpl* DocumentImpl::implementation()
{
    if (!m_implementation) {
        m_implementation = new DOMImplementationImpl;
        m_implementation->ref();
        m_implementation->setCreator(this);
    }
    return m_implementation;
}

DocumentTypeImpl* DocumentImpl::doctype() const
{
    // A document without a doctype leaves the cache null and repeats this search on each call; a
    // found one is kept with a reference until childrenChanged() drops it.
    if (!m_docTypeCache) {
        for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
            if (child->nodeType() == DOCUMENT_TYPE_NODE) {
                m_docTypeCache = child;
                child->ref();
                break;
            }
        }
    }
    return static_cast<DocumentTypeImpl*>(m_docTypeCache);
}

// Looks only at the root's direct children. A frameset wins as soon as it is met, even after a
// body; otherwise the last body is returned, so of two bodies the second one counts.
ElementImpl* DocumentImpl::body() const
{
    NodeImpl* root = documentElement();
    if (!root)
        return nullptr;
    ElementImpl* lastBody = nullptr;
    for (NodeImpl* child = root->firstChild(); child; child = child->nextSibling()) {
        if (!child->isElementNode())
            continue;
        if (child->id() == makeCombinedId(xhtmlNamespace, ID_FRAMESET))
            return static_cast<ElementImpl*>(child);
        if (child->id() == makeCombinedId(xhtmlNamespace, ID_BODY))
            lastBody = static_cast<ElementImpl*>(child);
    }
    return lastBody;
}

void DocumentImpl::setURL(const QUrl& url)
{
    m_url = url;
    if (m_elementSheet)
        m_elementSheet->setHref(DOMString((url.isEmpty() ? m_baseURL : url).toString()));
    // The origin is derived from the URL, so it is dropped and built again on demand. One handed
    // in through setOrigin() goes too, so it must be set after the URL.
    if (m_origin) {
        m_origin->deref();
        m_origin = nullptr;
    }
}

QString DocumentImpl::completeURL(const QString& reference) const
{
    QUrl base = m_baseURL.isEmpty() ? m_url : m_baseURL;
    // A bare fragment stays on the base and replaces just its fragment: "#a%20b" is decoded to "a
    // b" before it is set. Everything else goes through normal URL resolution.
    if (reference.startsWith(QLatin1Char('#'))) {
        base.setFragment(QUrl::fromPercentEncoding(reference.mid(1).toUtf8()));
        return base.toString();
    }
    return base.resolved(QUrl(reference)).toString();
}

PageOrigin* DocumentImpl::origin()
{
    if (!m_origin) {
        m_origin = PageOrigin::create(m_url);
        m_origin->ref();
    }
    return m_origin;
}

void DocumentImpl::setOrigin(PageOrigin* origin)
{
    // Referenced before the old origin is released, so passing in the current origin is harmless.
    if (origin)
        origin->ref();
    if (m_origin)
        m_origin->deref();
    m_origin = origin;
}

void DocumentImpl::restyleDependentsOf(NodeImpl* element, int kind)
{
    if (m_restyleTracker)
        m_restyleTracker->restyleDependents(element, kind);
}

// Document input

DocumentImpl::TokenizerMaker DocumentImpl::setTokenizerMaker(TokenizerMaker maker)
{
    // The previous maker is returned so that a caller can put it back when it is done.
    const TokenizerMaker previous = g_tokenizerMaker;
    g_tokenizerMaker = maker;
    return previous;
}

orvel::Tokenizer* DocumentImpl::makeTokenizer()
{
    if (g_tokenizerMaker)
        return g_tokenizerMaker(this, m_view);
    // An HTML document without a registered maker gets no tokenizer from here; open() then
    // connects nothing and write() discards its text.
    return isHTMLDocument() ? nullptr : new orvel::XMLTokenizer(this, m_view);
}

void DocumentImpl::chooseParseMode()
{
    m_parseMode = 3;
    m_htmlMode = 2;
    setFlag(HTMLNamesFlag, false);
}

// Empties the document and starts a new tokenizer, detaching and reattaching the render tree
// around the removal. A call during parsing returns early and leaves the current input alone.
void DocumentImpl::open(bool clearWindowListeners)
{
    if (parsing())
        return;
    // close() finishes and usually deletes the old tokenizer, but keeps one that has scripts
    // pending or running; dropTokenizer() deals with what is left.
    if (m_tokenizer) {
        close();
        dropTokenizer();
    }
    // Remembered and set again after detach(), so the document is attached to the same view
    // whatever detaching did to the member.
    OrvelView* view = m_view;
    const bool wasAttached = attached();
    if (wasAttached)
        detach();
    removeChildren();
    childrenChanged();
    m_view = view;
    if (wasAttached)
        attach();
    if (clearWindowListeners)
        m_windowTarget->removeAllEventListeners();
    m_tokenizer = makeTokenizer();
    m_tokenizerEnded = false;
    m_renderersHeld = false;
    if (m_tokenizer) {
        connect(m_tokenizer, &orvel::Tokenizer::finishedParsing, this, [this] {
            m_tokenizerEnded = true;
            // The tree is complete: each node is styled and rendered once, before anyone hears of the
            // end, or once the sheets still on their way are in (styled without them, every node would
            // be styled and rendered again when they come).
            if (m_pendingSheetCount <= 0 || m_ignorePendingSheets)
                attachHeldNodes();
        });
        // Qt calls slots in the order they were connected, so this has to stay after the
        // connection above: listeners of the document's own signal then find the held nodes
        // already attached when no sheet is awaited.
        connect(m_tokenizer, &orvel::Tokenizer::finishedParsing, this, &DocumentImpl::finishedParsing);
        m_tokenizer->begin();
    }
}

void DocumentImpl::dropTokenizer()
{
    // The member is cleared first, so neither a new open() nor the destructor can delete this
    // tokenizer a second time.
    orvel::Tokenizer* tokenizer = std::exchange(m_tokenizer, nullptr);
    if (!tokenizer)
        return;
    if (!tokenizer->isRunningScript()) {
        delete tokenizer;
        return;
    }
    tokenizer->abortWrite();
    tokenizer->setPaused(true);
    // A late finishedParsing from the abandoned tokenizer must not reach the document, which may
    // already be reading new input.
    disconnect(tokenizer, nullptr, this, nullptr);
    // Balanced by the deref in the lambda, which runs when the event loop finally deletes the
    // tokenizer; that deref may be the one that ends the document.
    ref();
    connect(tokenizer, &QObject::destroyed, [document = this] { document->deref(); });
    tokenizer->deleteLater();
}

// Writing to a document without a tokenizer opens it first, which throws away the current tree and
// the window listeners. Later writes go on feeding the same tokenizer.
void DocumentImpl::write(const QString& text)
{
    if (!m_tokenizer) {
        open(true);
        if (OrvelPart* component = part())
            component->resetFromScript();
        // Lets close() end this input even while the document is parsing.
        m_openedByWrite = true;
    }
    if (!m_tokenizer)
        return;
    m_tokenizer->write(orvel::TokenizerInputString(text), false);
}

void DocumentImpl::writeLine(const DOMString& text)
{
    writeText(text);
    writeText(DOMString("\n"));
}

void DocumentImpl::close()
{
    // Input that came from the loader is not ended by a script's close(); it goes on until the
    // loader is finished. Only a document opened by write() may be closed while parsing.
    if (parsing()) {
        if (!m_openedByWrite || !m_tokenizer)
            return;
    } else if (!m_tokenizer) {
        return;
    }
    // The tokenizer holds the text after the last tag back until it hears that no more input comes;
    // deleting it unfinished would lose that text.
    if (!m_tokenizerEnded)
        m_tokenizer->finish();
    // Tested again because finish() can run code that drops the tokenizer. One with scripts
    // pending or running stays alive, since they still depend on it.
    if (m_tokenizer && !m_tokenizer->hasPendingScripts() && !m_tokenizer->isRunningScript()) {
        orvel::Tokenizer* tokenizer = m_tokenizer;
        m_tokenizer = nullptr;
        delete tokenizer;
    }
    if (OrvelPart* component = part())
        component->checkEmitLoadEvent();
}

void DocumentImpl::finishParsing()
{
    if (m_tokenizer)
        m_tokenizer->finish();
}

// Tries a date first, then a number of seconds counted from the creation time. "3600" gives an
// hour after creation, while "0" and unreadable text both give now, so the content expires at
// once.
QDateTime DocumentImpl::expiryFromHttpEquiv(const QString& content, const QDateTime& creation, const QDateTime& now)
{
    const QString text = content.trimmed();
    const QDateTime date = QDateTime::fromString(text, Qt::RFC2822Date);
    if (date.isValid())
        return date;
    bool ok = false;
    const qint64 seconds = text.toLongLong(&ok);
    if (ok && seconds)
        return creation.addSecs(seconds);
    return now;
}

namespace {

bool isRefreshSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c.isSpace();
}

} // namespace

// Header names are compared without regard to case, and each handled header returns at once. A
// refresh without a component, or with refreshes turned off, matches none of the later names and
// is ignored.
void DocumentImpl::processHttpEquiv(const DOMString& equiv, const DOMString& content)
{
    OrvelPart* component = part();
    if (!strcasecmp(equiv, "refresh") && component && component->metaRefreshEnabled()) {
        const QString text = content.string().trimmed();
        int position = -1;
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char(';') || text.at(i) == QLatin1Char(',')) {
                position = i;
                break;
            }
        }
        // A blank separates the delay from the target only when there is no semicolon or comma, so
        // "5 next.html" is split at index 1.
        if (position < 0) {
            for (int i = 0; i < text.size(); ++i) {
                if (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')) {
                    position = i;
                    break;
                }
            }
        }
        bool ok = false;
        int delay = content.implementation() ? content.implementation()->toInt(&ok) : 0;
        // A value such as ".5" that yields no whole number counts as a delay of 0 instead of being
        // rejected.
        if (!ok && text.startsWith(QLatin1Char('.'))) {
            ok = true;
            delay = 0;
        }
        if (delay < 0)
            delay = 0;
        // For "5; url=next.html" the separator is at 1 and the target starts at 3; removing "url"
        // leaves "=next.html", and removing the equals sign leaves "next.html".
        if (position >= 0) {
            int start = position + 1;
            while (start < text.size() && isRefreshSpace(text.at(start)))
                ++start;
            QString target = text.mid(start);
            if (target.startsWith(QLatin1String("url"), Qt::CaseInsensitive))
                target = target.mid(3);
            target = target.trimmed();
            if (target.startsWith(QLatin1Char('='))) {
                target = target.mid(1).trimmed();
            }
            while (target.endsWith(QLatin1Char(';')) || target.endsWith(QLatin1Char(',')))
                target.chop(1);
            target = DOMString(target).trimSpaces().string();
            const QString completed = completeURL(target);
            if (ok) {
                // Negative delays were raised to 0 above, so delays of 0 and 1 set the lock, as
                // does a page that refreshes to its own URL at any delay.
                const bool lock = delay <= 1 || completed == m_url.toString();
                component->scheduleRedirection(delay, completed, lock);
            }
        } else if (ok) {
            // A number with no target reloads the component's current page after the delay.
            component->scheduleRedirection(delay, component->url().toString(), true);
        }
        return;
    }
    if (!strcasecmp(equiv, "expires")) {
        if (m_docLoader) {
            m_docLoader->setExpireDate(
                expiryFromHttpEquiv(content.string(), m_docLoader->creationDate(), QDateTime::currentDateTime()));
        }
        return;
    }
    if (!strcasecmp(equiv, "pragma") || !strcasecmp(equiv, "cache-control")) {
        if (!component)
            return;
        const QString value = content.string().toLower().trimmed();
        const QUrl pageUrl = component->url();
        // The value must be exactly "no-cache"; a longer list of directives does not match. The
        // expiry is set to the start of 1970, which lies in the past, so the cached entry counts
        // as stale. The scheme test takes in https too.
        if (value == QLatin1String("no-cache") && pageUrl.scheme().startsWith(QLatin1String("http")))
            Rulo::http_update_cache(pageUrl, true, QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
        return;
    }
    if (!strcasecmp(equiv, "set-cookie")) {
        // Markup may set cookies only for pages that came over HTTP, and only as a script
        // could: the store refuses HttpOnly cookies from this side.
        // The cookie road is the HTML document's: an XHTML-namespace meta element can also stand
        // in a plain XML document, which has none.
        const QString scheme = m_url.scheme().toLower();
        auto* html = dynamic_cast<HTMLDocumentImpl*>(this);
        if (html && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
            html->HTMLDocumentImpl::setCookie(content);
        return;
    }
    if (!strcasecmp(equiv, "default-style")) {
        m_preferredSheetSet = content;
        // The choice of sheets depends on the preferred set, so the list is rebuilt here and not
        // just the selector.
        styleSheetsChanged(false);
        return;
    }
    if (!strcasecmp(equiv, "content-language"))
        m_contentLanguage = content;
}

} // namespace DOM
