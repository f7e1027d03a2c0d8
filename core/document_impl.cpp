#include "core/document_impl.h"

#include "core/abstract_view_impl.h"
#include "core/dom_implementation_impl.h"
#include "core/element_impl.h"
#include "core/event_impl.h"
#include "core/key_event_impl.h"
#include "core/named_attr_map_impl.h"
#include "core/neighbours/orvel_part.h"
#include "core/neighbours/orvel_view.h"
#include "core/qualified_name.h"
#include "core/render_arena.h"
#include "core/xml_element_impl.h"

namespace DOM {

namespace {

// Documents with pending style or rendering changes; holds no references.
QList<DocumentImpl*>* g_changedDocuments = nullptr;

} // namespace

DocumentImpl::DocumentImpl(OrvelView* view)
    : QObject(nullptr)
    , NodeBaseImpl(nullptr)
    , m_view(view)
{
    m_document = this;
    setFlag(HTMLNamesFlag, false);
    m_defaultView = new AbstractViewImpl(this);
    m_defaultView->ref();
    setFlag(InDocumentFlag, true);
    m_windowTarget = new WindowEventTargetImpl(this);
    m_windowTarget->ref();
}

DocumentImpl::~DocumentImpl()
{
    // Nodes that die with the document must not try to delete it again.
    m_destroying = true;
    if (g_changedDocuments && m_inChangedList)
        g_changedDocuments->removeAll(this);
    m_inChangedList = false;

    if (m_documentElementCache) {
        m_documentElementCache->deref();
        m_documentElementCache = nullptr;
    }
    m_defaultView->clearDocument();
    m_defaultView->deref();
    m_windowTarget->clearDocument();
    m_windowTarget->deref();
    removeChildren();
    if (m_renderArena) {
        m_renderArena->deref();
        m_renderArena = nullptr;
    }
    m_document = nullptr;
}

void DocumentImpl::deleteSelf()
{
    if (!m_ownNodeRefCount) {
        delete this;
        return;
    }
    // The document's own nodes still refer to it: break the cycle by dropping the tree, and
    // stay alive while an outside holder keeps one of the nodes.
    ++m_ownNodeRefCount;
    if (m_documentElementCache) {
        m_documentElementCache->deref();
        m_documentElementCache = nullptr;
    }
    removeChildren();
    --m_ownNodeRefCount;
    if (!m_ownNodeRefCount && !refCount())
        delete this;
}

void DocumentImpl::nodeDeref()
{
    if (m_ownNodeRefCount)
        --m_ownNodeRefCount;
    if (!m_ownNodeRefCount && !refCount() && !m_destroying)
        delete this;
}

bool DocumentImpl::childTypeAllowed(unsigned short type) const
{
    return childTypeAllowedReplacing(type, nullptr);
}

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

NodeImpl* DocumentImpl::cloneNode(bool deep)
{
    DocumentImpl* clone = new DocumentImpl(nullptr);
    clone->ref();
    if (deep)
        copyChildrenInto(clone);
    return clone;
}

void DocumentImpl::childrenChanged()
{
    if (m_documentElementCache) {
        m_documentElementCache->deref();
        m_documentElementCache = nullptr;
    }
}

NodeImpl* DocumentImpl::documentElement() const
{
    if (!m_documentElementCache) {
        for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
            if (child->nodeType() == ELEMENT_NODE) {
                m_documentElementCache = child;
                child->ref();
                break;
            }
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
    if (arena)
        arena->ref();
    if (m_renderArena)
        m_renderArena->deref();
    m_renderArena = arena;
}

void DocumentImpl::setDocumentChanged(bool changed)
{
    if (changed && !m_inChangedList) {
        if (!g_changedDocuments)
            g_changedDocuments = new QList<DocumentImpl*>;
        g_changedDocuments->append(this);
        m_inChangedList = true;
    }
    setFlag(ChangedFlag, changed);
}

void DocumentImpl::updateRendering()
{
    // FIXME: style recalculation comes with the style update; until then the marks are cleared.
    setFlag(ChangedFlag, false);
    setFlag(HasChangedChildFlag, false);
}

void DocumentImpl::updateDocumentsRendering()
{
    if (!g_changedDocuments)
        return;
    while (!g_changedDocuments->isEmpty()) {
        DocumentImpl* document = g_changedDocuments->takeFirst();
        // Out of the list means out of the list: later changes must be able to schedule it again.
        document->m_inChangedList = false;
        document->updateRendering();
    }
}

const QList<DocumentImpl*>& DocumentImpl::changedDocuments()
{
    static const QList<DocumentImpl*> none;
    return g_changedDocuments ? *g_changedDocuments : none;
}

EventImpl* DocumentImpl::createEvent(const DOMString& eventType, int& exceptionCode)
{
    exceptionCode = 0;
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
    if (eventType == "HTMLEvents" || eventType == "Events" || eventType == "HTMLEvent" || eventType == "Event")
        return new EventImpl();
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
            record->element = element;
            return element;
        }
    }
    return nullptr;
}

ElementImpl* DocumentImpl::createElementNS(
    const DOMString& namespaceURI, const DOMString& qualifiedName, int* exceptionCode)
{
    int colon = -1;
    if (exceptionCode && !validateNameAndNamespace(qualifiedName, namespaceURI, &colon, false, false, exceptionCode))
        return nullptr;
    if (!exceptionCode)
        colon = qualifiedName.find(QLatin1Char(':'));
    quint16 prefixId = NameIdTable::noId;
    quint16 localNameId = NameIdTable::noId;
    splitPrefixLocalName(qualifiedName, prefixId, localNameId, false, colon < 0 ? -1 : colon);
    const quint16 namespaceId = namespaceURI.isEmpty()
        ? quint16(emptyNamespace)
        : nameTable(NameTableKind::Namespace)->addName(namespaceURI, NameIdTable::Exact);
    ElementImpl* element = new XMLElementImpl(this, namespaceId, localNameId, prefixId);
    if (namespaceId != emptyNamespace)
        nameTable(NameTableKind::Namespace)->derefId(namespaceId);
    nameTable(NameTableKind::LocalName)->derefId(localNameId);
    nameTable(NameTableKind::Prefix)->derefId(prefixId);
    return element;
}

} // namespace DOM
