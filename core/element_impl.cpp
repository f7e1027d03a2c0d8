/*
 * Gives DOM elements their names, their attribute operations and their walks over element
 * children. Attribute names given as text are first turned into interned ids; a namespace id and a
 * local name id are then combined into the single number by which the attribute map is searched.
 * That map is made on demand, so a null map stands for an element without attributes. The style
 * attribute can lag behind its declaration, so synchronizeStyleAttribute runs ahead of map reads
 * that could meet it. Values of id attributes are entered in the document's table on insertion and
 * taken out on removal.
 */
#include "core/element_impl.h"

#include "core/attr_impl.h"
#include "core/document_impl.h"
#include "core/dom_implementation_impl.h"
#include "core/element_mapping_cache.h"
#include "core/name_id_triple.h"
#include "core/named_attr_map_impl.h"
#include "core/qualified_name.h"
#include "core/restyle_tracker.h"
#include "settings/orvel_logging.h"

namespace DOM {

ElementImpl::ElementImpl(DocumentImpl* document)
    : NodeBaseImpl(document)
    , m_prefixId(emptyPrefix)
{
    // Even the empty prefix is counted, so that the derefId in setPrefixId or in the destructor
    // has a reference to give back.
    nameTable(NameTableKind::Prefix)->refId(m_prefixId);
    setRemovalNotice(RemovalNotice::ElementIds);
}

ElementImpl::~ElementImpl()
{
    // The tracker holds plain pointers: nothing may be left that names this element. With nothing recorded
    // there is nothing to purge, and the flags of an element going away need no clearing.
    if (DocumentImpl* doc = document()) {
        RestyleTracker* tracker = doc->restyleTracker();
        if (tracker && !tracker->isEmpty())
            tracker->purge(this);
    }
    if (m_attributes) {
        // The map is reference counted and may outlive the element, so it is cut loose from the
        // element before this reference is dropped.
        m_attributes->detachFromElement();
        m_attributes->deref();
        m_attributes = nullptr;
    }
    releaseStyleDecls();
    removeExtraData();
    nameTable(NameTableKind::Prefix)->derefId(m_prefixId);
}

// The id covers both namespace and local name, so two integer comparisons decide the match and no
// text is read.
bool ElementImpl::hasQualifiedName(const NameIdTriple& name) const
{
    return id() == name.id() && m_prefixId == name.prefixId();
}

bool ElementImpl::hasAttributes() const
{
    synchronizeStyleAttribute();
    return m_attributes && m_attributes->length();
}

DOMString ElementImpl::localName() const
{
    return nameTable(NameTableKind::LocalName)->nameOf(localNamePart(id()));
}

DOMString ElementImpl::prefix() const
{
    return nameTable(NameTableKind::Prefix)->nameOf(m_prefixId);
}

DOMString ElementImpl::namespaceURI() const
{
    const quint16 ns = namespacePart(id());
    // An element without a namespace reports a null string; the table is not asked about noId.
    if (ns == NameIdTable::noId)
        return DOMString();
    return nameTable(NameTableKind::Namespace)->nameOf(ns);
}

void ElementImpl::setPrefixId(quint16 prefixId)
{
    // The new id is referenced before the old one is released. When both are the same id with a
    // count of 1, the count goes 1, 2, 1 and never touches zero.
    nameTable(NameTableKind::Prefix)->refId(prefixId);
    nameTable(NameTableKind::Prefix)->derefId(m_prefixId);
    m_prefixId = prefixId;
}

void ElementImpl::setPrefix(const DOMString& newPrefix, int& exceptionCode)
{
    exceptionCode = 0;
    if (!checkSetPrefix(newPrefix, exceptionCode))
        return;
    const quint16 prefixId = nameTable(NameTableKind::Prefix)->addName(newPrefix, NameIdTable::Exact);
    setPrefixId(prefixId);
    // Balances the reference that came with addName. setPrefixId has taken one for the element, so
    // one is left over from this call.
    nameTable(NameTableKind::Prefix)->derefId(prefixId);
}

DOMString ElementImpl::qualifiedTagName() const
{
    const DOMString prefixText = prefix();
    const DOMString local = localName();
    return prefixText.isEmpty() ? local : prefixText + DOMString(":") + local;
}

// Only the local part is upper-cased, and only for HTML names: prefix x with local name div gives
// x:DIV, where qualifiedTagName gives x:div. Code that needs the stored spelling must use the
// latter.
DOMString ElementImpl::tagName() const
{
    DOMString local = localName();
    if (flag(HTMLNamesFlag))
        local = local.upper();
    const DOMString prefixText = prefix();
    return prefixText.isEmpty() ? local : prefixText + DOMString(":") + local;
}

// Lists the kinds that may stand below an element; other kinds, such as attribute and document
// nodes, are refused.
bool ElementImpl::childTypeAllowed(unsigned short type) const
{
    switch (type) {
    case ELEMENT_NODE:
    case TEXT_NODE:
    case COMMENT_NODE:
    case PROCESSING_INSTRUCTION_NODE:
    case CDATA_SECTION_NODE:
    case ENTITY_REFERENCE_NODE:
        return true;
    default:
        return false;
    }
}

void ElementImpl::attributeEntryChanged(AttributeEntry* entry)
{
    attributeIdChanged(entry->id());
}

// The table counts carriers and ignores empty values. With two elements of id a, the second add
// makes the count 2 and clears the remembered element, since neither is known to be the one.
void ElementImpl::addIdToDocument(const DOMString& value)
{
    if (DocumentImpl* doc = document())
        doc->elementsById().add(value, this);
}

// Must pair with an earlier addIdToDocument of the same value. The table lowers its count
// whichever element is passed, so an unmatched call would use up the registration of another
// element with that id.
void ElementImpl::removeIdFromDocument(const DOMString& value)
{
    if (DocumentImpl* doc = document())
        doc->elementsById().remove(value, this);
}

void ElementImpl::insertedIntoDocument()
{
    NodeBaseImpl::insertedIntoDocument();
    // Every id attribute is registered as the map would have registered it had the element
    // been in the document all along; removal undoes exactly that, whatever the has-id flag says.
    if (m_attributes)
        m_attributes->registerIds(true);
}

void ElementImpl::removedFromDocument()
{
    forgetIdsOnRemoval();
}

void ElementImpl::forgetIdsOnRemoval()
{
    // The ids go before the base class handles the removal, the reverse of insertion: the table
    // holds plain element pointers, so an entry must not outlast the element's stay in the
    // document.
    if (m_attributes)
        m_attributes->registerIds(false);
    NodeBaseImpl::removedFromDocument();
}

NamedAttrMapImpl* ElementImpl::attributes(bool readOnly) const
{
    // Whoever reads the map reads the style attribute as the declaration has it now.
    synchronizeStyleAttribute();
    // With readOnly true the result may be null; otherwise a missing map is made, and the caller
    // gets a map even if it is empty.
    if (!readOnly && !m_attributes)
        createAttributeMap();
    return m_attributes;
}

// The element keeps one reference to the map, given back in the destructor or in setAttributeMap.
// Nothing is synchronized here, so callers that depend on the style attribute's text do that
// beforehand.
NamedAttrMapImpl* ElementImpl::createAttributeMap() const
{
    if (!m_attributes) {
        m_attributes = new NamedAttrMapImpl(const_cast<ElementImpl*>(this));
        m_attributes->ref();
    }
    return m_attributes;
}

void ElementImpl::splitName(const DOMString& name, quint16& prefixId, quint16& localNameId, int colon) const
{
    splitPrefixLocalName(name, prefixId, localNameId, flag(HTMLNamesFlag), colon);
}

DOMString ElementImpl::getAttribute(const DOMString& name) const
{
    ScopedNameIds ids;
    splitName(name, ids.prefixId, ids.localNameId);
    if (!ids.localNameId)
        return DOMString();
    // Only a lookup of style itself pays for the write-back; asking for title, say, leaves a stale
    // style attribute as it is.
    if (makeCombinedId(emptyNamespace, ids.localNameId) == styleAttributeId)
        synchronizeStyleAttribute();
    if (!m_attributes)
        return DOMString();
    return DOMString(m_attributes->getValue(makeCombinedId(emptyNamespace, ids.localNameId), ids.prefixId, false));
}

DOMString ElementImpl::getAttribute(quint32 id, quint16 prefixId, bool namespaceAware) const
{
    if (id == styleAttributeId)
        synchronizeStyleAttribute();
    return m_attributes ? DOMString(m_attributes->getValue(id, prefixId, namespaceAware)) : DOMString();
}

void ElementImpl::setAttribute(const DOMString& name, const DOMString& value, int& exceptionCode)
{
    // The empty namespace as a text, made once: a new one per call was most of what the check cost.
    static const DOMString noNamespace("");
    int colon = -1;
    if (!validateNameAndNamespace(name, noNamespace, &colon, false, false, &exceptionCode))
        return;
    ScopedNameIds ids;
    // The colon position found by the validation is reused. A negative one is passed as -1, which
    // keeps it distinct from splitName's default of -2, used by callers that have not validated
    // the name.
    splitName(name, ids.prefixId, ids.localNameId, colon < 0 ? -1 : colon);
    setAttribute(makeCombinedId(emptyNamespace, ids.localNameId), ids.prefixId, false, value, exceptionCode);
}

// The methods that set by name without a namespace or by id end here. exceptionCode is written
// only on refusal, so a caller that tests it must set it to zero first, as setAttributeById does.
void ElementImpl::setAttribute(
    quint32 id, quint16 prefixId, bool namespaceAware, const DOMString& value, int& exceptionCode)
{
    if (isReadOnly()) {
        exceptionCode = 7;
        return;
    }
    synchronizeStyleAttribute();
    createAttributeMap()->setValue(id, value.implementation(), prefixId, namespaceAware);
}

void ElementImpl::setAttributeById(quint32 id, const DOMString& value)
{
    // The code stays local: a read-only element keeps its old value and the caller is not told.
    int code = 0;
    setAttribute(id, emptyPrefix, false, value, code);
}

// The state is carried by the attribute's presence: on stores the text 1, off removes the
// attribute instead of storing a 0.
void ElementImpl::setBooleanAttributeById(quint32 id, bool on)
{
    if (on) {
        setAttributeById(id, DOMString("1"));
    } else {
        int code = 0;
        removeAttributeById(id, code);
    }
}

void ElementImpl::removeAttributeById(quint32 id, int& exceptionCode)
{
    if (!m_attributes)
        return;
    m_attributes->removeNamedItemById(id, emptyPrefix, false, exceptionCode);
    // Code 8 from the map counts as success here and in removeAttribute, while other codes pass
    // through. removeAttributeNS hands 8 on to its caller.
    if (exceptionCode == 8)
        exceptionCode = 0;
}

void ElementImpl::setAttributeNS(
    const DOMString& namespaceURI, const DOMString& qualifiedName, const DOMString& value, int& exceptionCode)
{
    // Read-only is tested before the name, so a bad name on a read-only element yields 7. The
    // overload without a namespace validates first and reports the name's error instead.
    if (isReadOnly()) {
        exceptionCode = 7;
        return;
    }
    int colon = -1;
    if (!validateNameAndNamespace(qualifiedName, namespaceURI, &colon, false, false, &exceptionCode))
        return;
    ScopedNameIds ids;
    splitName(qualifiedName, ids.prefixId, ids.localNameId, colon < 0 ? -1 : colon);
    ids.namespaceId = internNamespace(namespaceURI);
    synchronizeStyleAttribute();
    createAttributeMap()->setValue(
        makeCombinedId(ids.namespaceId, ids.localNameId), value.implementation(), ids.prefixId, true);
}

void ElementImpl::removeAttribute(const DOMString& name, int& exceptionCode)
{
    ScopedNameIds ids;
    splitName(name, ids.prefixId, ids.localNameId);
    synchronizeStyleAttribute();
    createAttributeMap()->removeNamedItemById(
        makeCombinedId(emptyNamespace, ids.localNameId), ids.prefixId, false, exceptionCode);
    if (exceptionCode == 8)
        exceptionCode = 0;
}

void ElementImpl::removeAttributeNS(const DOMString& namespaceURI, const DOMString& localName, int& exceptionCode)
{
    if (localName.isNull()) {
        exceptionCode = 8;
        return;
    }
    ScopedNameIds ids;
    // HTML names are interned in lower case, as splitName does with the same flag, so onClick
    // finds an attribute stored as onclick. Elsewhere the case must match exactly.
    const NameIdTable::CaseMode mode = flag(HTMLNamesFlag) ? NameIdTable::LowerCase : NameIdTable::Exact;
    ids.localNameId = nameTable(NameTableKind::LocalName)->addName(localName, mode);
    ids.namespaceId = internNamespace(namespaceURI);
    synchronizeStyleAttribute();
    createAttributeMap()->removeNamedItemById(
        makeCombinedId(ids.namespaceId, ids.localNameId), emptyPrefix, true, exceptionCode);
}

bool ElementImpl::hasAttribute(const DOMString& name) const
{
    ScopedNameIds ids;
    splitName(name, ids.prefixId, ids.localNameId);
    synchronizeStyleAttribute();
    if (!ids.localNameId || !m_attributes)
        return false;
    // Presence is judged by the value converted to bool, so a null value from the map means the
    // attribute is absent.
    return m_attributes->getValue(makeCombinedId(emptyNamespace, ids.localNameId), ids.prefixId, false);
}

bool ElementImpl::hasAttributeNS(const DOMString& namespaceURI, const DOMString& localName) const
{
    synchronizeStyleAttribute();
    // Tested before the names are interned, so an element without attributes costs no table
    // lookups.
    if (!m_attributes)
        return false;
    ScopedNameIds ids;
    const NameIdTable::CaseMode mode = flag(HTMLNamesFlag) ? NameIdTable::LowerCase : NameIdTable::Exact;
    ids.localNameId = nameTable(NameTableKind::LocalName)->addName(localName, mode);
    ids.namespaceId = internNamespace(namespaceURI);
    return m_attributes->getValue(makeCombinedId(ids.namespaceId, ids.localNameId), emptyPrefix, true);
}

DOMString ElementImpl::getAttributeNS(
    const DOMString& namespaceURI, const DOMString& localName, int& exceptionCode) const
{
    if (localName.isNull()) {
        exceptionCode = 8;
        return DOMString();
    }
    ScopedNameIds ids;
    const NameIdTable::CaseMode mode = flag(HTMLNamesFlag) ? NameIdTable::LowerCase : NameIdTable::Exact;
    ids.localNameId = nameTable(NameTableKind::LocalName)->addName(localName, mode);
    ids.namespaceId = internNamespace(namespaceURI);
    // This overload brings the style attribute up to date when the id asks for it, so nothing is
    // synchronized above.
    return getAttribute(makeCombinedId(ids.namespaceId, ids.localNameId), emptyPrefix, true);
}

AttrImpl* ElementImpl::getAttributeNode(const DOMString& name)
{
    ScopedNameIds ids;
    splitName(name, ids.prefixId, ids.localNameId);
    synchronizeStyleAttribute();
    if (!ids.localNameId || !m_attributes)
        return nullptr;
    // The map is known to exist at this point, so createAttributeMap only returns it.
    return static_cast<AttrImpl*>(
        createAttributeMap()->getNamedItemById(makeCombinedId(emptyNamespace, ids.localNameId), ids.prefixId, false));
}

AttrImpl* ElementImpl::getAttributeNodeNS(const DOMString& namespaceURI, const DOMString& localName, int& exceptionCode)
{
    if (localName.isNull()) {
        exceptionCode = 8;
        return nullptr;
    }
    synchronizeStyleAttribute();
    if (!m_attributes)
        return nullptr;
    ScopedNameIds ids;
    const NameIdTable::CaseMode mode = flag(HTMLNamesFlag) ? NameIdTable::LowerCase : NameIdTable::Exact;
    ids.localNameId = nameTable(NameTableKind::LocalName)->addName(localName, mode);
    ids.namespaceId = internNamespace(namespaceURI);
    return static_cast<AttrImpl*>(
        createAttributeMap()->getNamedItemById(makeCombinedId(ids.namespaceId, ids.localNameId), emptyPrefix, true));
}

NodeRef ElementImpl::setAttributeNode(AttrImpl* node, int& exceptionCode)
{
    if (!node) {
        exceptionCode = 8;
        return NodeRef();
    }
    synchronizeStyleAttribute();
    // A separate code tells a refusal by the map from whatever the caller's variable held before;
    // the caller's is written only on failure.
    int code = 0;
    NodeRef replaced = createAttributeMap()->setNamedItemById(node, emptyPrefix, true, code);
    if (code) {
        exceptionCode = code;
        return NodeRef();
    }
    // Set only once the map has accepted the node, so a refused node keeps the owner it had.
    // removeAttributeNode relies on this link to recognise its own nodes.
    node->setOwnerElement(this);
    return replaced;
}

NodeRef ElementImpl::removeAttributeNode(AttrImpl* node, int& exceptionCode)
{
    // Ownership is tested before read-only, so a null node or one of another element yields 8 even
    // when this element is read-only.
    if (!node || node->ownerElement() != this) {
        exceptionCode = 8;
        return NodeRef();
    }
    if (isReadOnly()) {
        exceptionCode = 7;
        return NodeRef();
    }
    if (!m_attributes) {
        exceptionCode = 8;
        return NodeRef();
    }
    synchronizeStyleAttribute();
    return m_attributes->removeAttrNode(node);
}

void ElementImpl::setAttributeMap(NamedAttrMapImpl* map)
{
    // Installing the present map again must do nothing: the release below could otherwise drop its
    // last reference just before it is put back.
    if (map == m_attributes)
        return;
    // Keeps the element alive through the handler calls below, which may run subclass code that
    // drops other references to it.
    const NodeRef self(this);
    if (m_attributes) {
        m_attributes->registerIds(false);
        m_attributes->detachFromElement();
        m_attributes->deref();
        m_attributes = nullptr;
    }
    if (!map)
        return;
    map->ref();
    m_attributes = map;
    map->setOwnerElement(this);
    map->registerIds(true);
    // A handler may replace the map or change its length, so both are checked again on each round,
    // and the loop stops once this map is no longer the element's.
    for (unsigned i = 0; m_attributes == map && i < map->length(); ++i) {
        // Read before handleAttribute runs, because the entry at i may be a different one, or
        // gone, afterwards.
        const quint32 id = map->idAt(i);
        handleAttribute(&map->entryAt(i));
        attributeIdChanged(id);
    }
}

NodeImpl* ElementImpl::cloneNode(bool deep)
{
    DocumentImpl* doc = document();
    if (!doc)
        return nullptr;
    // Created from the stored name, because tagName would supply the upper-cased form for HTML
    // names.
    ElementImpl* clone = doc->createElementNS(namespaceURI(), qualifiedTagName());
    if (!clone)
        return nullptr;
    // Taken before the copying, so that a passing reference inside finishClone cannot destroy the
    // clone. It is still held on return, and the caller has to give it back.
    clone->ref();
    finishClone(clone, deep);
    return clone;
}

void ElementImpl::finishClone(ElementImpl* clone, bool deep)
{
    // A stale inline style is written back first, so the copied attributes carry it.
    synchronizeStyleAttribute();
    if (m_attributes) {
        // Any pending style text of the clone is settled before the copy, so that it is not left
        // to be written over the copied attributes later.
        clone->synchronizeStyleAttribute();
        clone->createAttributeMap()->copyFrom(*m_attributes);
    }
    copyStyleInto(clone);
    clone->copyStateFrom(this);
    if (deep)
        copyChildrenInto(clone);
    // Gives the clone the same treatment of case as this element, both in tagName and in attribute
    // lookups by name.
    clone->setFlag(HTMLNamesFlag, flag(HTMLNamesFlag));
}

// Text, comments and other non-element children are stepped over. For the children text, b,
// comment, i this returns b, lastElementChild returns i and childElementCount returns 2.
ElementImpl* ElementImpl::firstElementChild() const
{
    for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        if (child->isElementNode())
            return static_cast<ElementImpl*>(child);
    }
    return nullptr;
}

ElementImpl* ElementImpl::lastElementChild() const
{
    for (NodeImpl* child = lastChild(); child; child = child->previousSibling()) {
        if (child->isElementNode())
            return static_cast<ElementImpl*>(child);
    }
    return nullptr;
}

ElementImpl* ElementImpl::previousElementSibling() const
{
    for (NodeImpl* node = previousSibling(); node; node = node->previousSibling()) {
        if (node->isElementNode())
            return static_cast<ElementImpl*>(node);
    }
    return nullptr;
}

// Like previousElementSibling, starts beside this node, so the element itself is never returned;
// null means that no element follows.
ElementImpl* ElementImpl::nextElementSibling() const
{
    for (NodeImpl* node = nextSibling(); node; node = node->nextSibling()) {
        if (node->isElementNode())
            return static_cast<ElementImpl*>(node);
    }
    return nullptr;
}

// Counted anew by walking all children on each call, so a loop should keep the result instead of
// asking again.
unsigned ElementImpl::childElementCount() const
{
    unsigned count = 0;
    for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        if (child->isElementNode())
            ++count;
    }
    return count;
}

void ElementImpl::scrollIntoView(bool)
{
    qCWarning(orvelLoggingCategory) << "non-standard scrollIntoView() not implemented";
}

} // namespace DOM
