/*
 * Stores an element's attributes as a compact list of entries and tells the element and the
 * document's id map when they change. An entry starts as name ids plus a text and turns into an
 * AttrImpl node the first time someone asks for the node; its accessors hide which form it has.
 * Lookups go through findIndex, which scans a short list and indexes a long one by local name.
 * Changes follow a fixed pattern: update the id map, store the entry, then call handleAttribute
 * and attributeIdChanged, during which the map itself may change.
 */
#include "core/named_attr_map_impl.h"

#include <new>

#include "core/attr_impl.h"
#include "core/class_name_list.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/name_id_triple.h"
#include "core/restyle_tracker.h"

#include <algorithm>

namespace DOM {

namespace {

// Every attribute of a page takes references on three ids when it is made and lets them go with its
// element: the table is read from its pointer here, and the call through nameTable's choice of kind is
// left for the first use.
template <NameTableKind Kind> NameIdTable* tableOf()
{
    NameIdTable* const table = Kind == NameTableKind::LocalName ? localNameTable
        : Kind == NameTableKind::Prefix                         ? prefixTable
                                                                : namespaceTable;
    // nameTable builds the table if its pointer is still null, so the result can be used without a
    // check.
    return Q_LIKELY(table) ? table : nameTable(Kind);
}

template <NameTableKind Kind> void refId(quint16 id)
{
    if (id != NameIdTable::noId)
        tableOf<Kind>()->refId(id);
}

template <NameTableKind Kind> void derefId(quint16 id)
{
    if (id != NameIdTable::noId)
        tableOf<Kind>()->derefId(id);
}

bool isNonEmpty(const DOMStringImpl* value)
{
    return value && value->length();
}

// Whether value is the text a value-form entry holds now, in another body.
bool holdsText(const AttributeEntry& entry, const DOMStringImpl* value)
{
    const DOMStringImpl* held = entry.value();
    // The very same body answers false. NamedAttrMapImpl::setValue then goes on to
    // AttributeEntry::setValue, which returns at once for an identical pointer and sends no
    // notices.
    if (!held || !value || held == value || held->length() != value->length())
        return false;
    return std::equal(value->unicode(), value->unicode() + value->length(), held->unicode());
}

} // namespace

// AttributeEntry

AttributeEntry::AttributeEntry(quint16 localNameId, quint16 namespaceId, quint16 prefixId, DOMStringImpl* value)
    : m_localNameId(localNameId)
    , m_namespaceId(namespaceId)
    , m_prefixId(prefixId)
{
    // Local id 0 marks the node form, so an entry made with it would take its text pointer for a
    // node.
    Q_ASSERT(localNameId != 0);
    refIds();
    m_value = value;
    if (m_value)
        m_value->ref();
}

// The real ids are read from the node. The ids set here are placeholders, yet they are referenced
// like real ones so that the destructor can release them without asking for the form.
AttributeEntry::AttributeEntry(AttrImpl* node)
    : m_localNameId(0)
    , m_namespaceId(emptyNamespace)
    , m_prefixId(emptyPrefix)
{
    refIds();
    m_attr = node;
    m_attr->ref();
}

AttributeEntry::AttributeEntry(const AttributeEntry& other)
    : m_localNameId(other.m_localNameId)
    , m_namespaceId(other.m_namespaceId)
    , m_prefixId(other.m_prefixId)
{
    refIds();
    // A copied node-form entry shares the same AttrImpl with its source. copyFrom clones the node
    // instead, because a node has just one owner element.
    if (isNodeForm()) {
        m_attr = other.m_attr;
        if (m_attr)
            m_attr->ref();
    } else {
        m_value = other.m_value;
        if (m_value)
            m_value->ref();
    }
}

AttributeEntry::AttributeEntry(AttributeEntry&& other) noexcept
    : m_localNameId(other.m_localNameId)
    , m_namespaceId(other.m_namespaceId)
    , m_prefixId(other.m_prefixId)
{
    // This one assignment carries the content of either form, which counts on m_value and m_attr
    // sharing their storage. The references move along uncounted.
    m_value = other.m_value;
    // A local id of 0xFFFF, not 0, leaves the source in value form with a null text, so its
    // destructor has nothing to release.
    other.m_localNameId = other.m_namespaceId = other.m_prefixId = NameIdTable::noId;
    other.m_value = nullptr;
}

AttributeEntry& AttributeEntry::operator=(AttributeEntry&& other) noexcept
{
    if (this != &other) {
        // The old content goes first, while m_localNameId still tells which form it has. For a
        // node this also clears its owner element.
        releaseContent();
        derefIds();
        m_localNameId = other.m_localNameId;
        m_namespaceId = other.m_namespaceId;
        m_prefixId = other.m_prefixId;
        m_value = other.m_value;
        other.m_localNameId = other.m_namespaceId = other.m_prefixId = NameIdTable::noId;
        other.m_value = nullptr;
    }
    return *this;
}

AttributeEntry::~AttributeEntry()
{
    releaseContent();
    derefIds();
}

void AttributeEntry::refIds() const
{
    refId<NameTableKind::LocalName>(m_localNameId);
    refId<NameTableKind::Namespace>(m_namespaceId);
    refId<NameTableKind::Prefix>(m_prefixId);
}

void AttributeEntry::derefIds() const
{
    derefId<NameTableKind::LocalName>(m_localNameId);
    derefId<NameTableKind::Namespace>(m_namespaceId);
    derefId<NameTableKind::Prefix>(m_prefixId);
}

quint32 AttributeEntry::id() const
{
    if (isNodeForm())
        return m_attr ? m_attr->id() : 0;
    // The namespace goes in the high half: namespace 1 with local name 7 gives 0x00010007.
    return makeCombinedId(m_namespaceId, m_localNameId);
}

quint16 AttributeEntry::localNameId() const
{
    if (isNodeForm())
        return m_attr ? m_attr->localNameId() : 0;
    return m_localNameId;
}

quint16 AttributeEntry::namespaceId() const
{
    if (isNodeForm())
        return m_attr ? m_attr->namespaceId() : NameIdTable::noId;
    return m_namespaceId;
}

quint16 AttributeEntry::prefixId() const
{
    if (isNodeForm())
        return m_attr ? m_attr->prefixId() : NameIdTable::noId;
    return m_prefixId;
}

DOMStringImpl* AttributeEntry::value() const
{
    if (isNodeForm())
        return m_attr ? m_attr->valueImpl() : nullptr;
    return m_value;
}

DOMString AttributeEntry::name() const
{
    if (isNodeForm())
        return m_attr ? m_attr->name() : DOMString();
    const DOMString local = nameTable(NameTableKind::LocalName)->nameOf(m_localNameId);
    // Without a prefix id the prefix is null and the local name stands alone. The table is not
    // asked for 0xFFFF, whose slot may hold the fallback text.
    const DOMString prefix
        = m_prefixId == NameIdTable::noId ? DOMString() : nameTable(NameTableKind::Prefix)->nameOf(m_prefixId);
    return prefix.isEmpty() ? local : prefix + DOMString(":") + local;
}

void AttributeEntry::setPrefixId(quint16 prefixId)
{
    // The new id is referenced first, so setting the prefix the entry already has cannot drop its
    // last reference. In node form prefixId() reads from the node, so this would not change the
    // visible prefix.
    refId<NameTableKind::Prefix>(prefixId);
    derefId<NameTableKind::Prefix>(m_prefixId);
    m_prefixId = prefixId;
}

void AttributeEntry::setValue(DOMStringImpl* value, ElementImpl* owner)
{
    if (isNodeForm()) {
        int code = 0;
        // A node keeps its own text, so the write goes to it, and the exception code it may set is
        // dropped.
        m_attr->setValue(DOMString(value), code);
        return;
    }
    if (value == m_value)
        return;
    // The id map is keyed by the text, so the old text is taken out while m_value still holds it.
    // Null and empty texts are not registered and so are not removed either.
    const bool isId = id() == idAttributeId;
    if (owner && isId && owner->inDocument()) {
        if (isNonEmpty(m_value))
            owner->removeIdFromDocument(DOMString(m_value));
        if (isNonEmpty(value))
            owner->addIdToDocument(DOMString(value));
    }
    if (value)
        value->ref();
    if (m_value)
        m_value->deref();
    m_value = value;
    // The element is told after the new text is in place, so a handler that reads the entry sees
    // the new value. Without an owner the text changes and nobody is told.
    if (owner) {
        owner->handleAttribute(this);
        owner->attributeIdChanged(id());
    }
}

// Changes the text without touching the document's id map or calling the element, so a caller that
// changes an id attribute this way has to keep the map right itself.
void AttributeEntry::setValueSilently(DOMStringImpl* value)
{
    if (isNodeForm()) {
        m_attr->setValueSilently(DOMString(value));
        return;
    }
    if (value == m_value)
        return;
    if (value)
        value->ref();
    if (m_value)
        m_value->deref();
    m_value = value;
}

// Turns a value-form entry into node form for good and returns the same node on later calls. The
// entry owns the reference; a caller that keeps the node beyond the entry needs its own.
AttrImpl* AttributeEntry::attrNode(ElementImpl* owner, DocumentImpl* document)
{
    if (isNodeForm())
        return m_attr;
    // Must come before the text is released and the local id becomes 0, since the node is built
    // from both.
    AttrImpl* node = new AttrImpl(owner, document, m_namespaceId, m_localNameId, m_prefixId, m_value);
    if (owner)
        node->setFlag(NodeImpl::HTMLNamesFlag, owner->flag(NodeImpl::HTMLNamesFlag));
    node->ref();
    if (m_value)
        m_value->deref();
    m_attr = node;
    derefId<NameTableKind::LocalName>(m_localNameId);
    // From here on the entry reads as a node. Id 0 is referenced like any other id, to match the
    // release in derefIds.
    m_localNameId = 0;
    refId<NameTableKind::LocalName>(m_localNameId);
    return node;
}

void AttributeEntry::releaseContent()
{
    if (isNodeForm()) {
        if (AttrImpl* node = m_attr) {
            // The field is emptied before the calls, so code that runs during the release finds no
            // node here. The owner is cleared because others may still hold the node after the
            // entry lets go.
            m_attr = nullptr;
            node->setOwnerElement(nullptr);
            node->deref();
        }
    } else if (m_value) {
        DOMStringImpl* value = m_value;
        m_value = nullptr;
        value->deref();
    }
}

// AttributeEntryList

AttributeEntryList::~AttributeEntryList()
{
    clear();
    // The first entries live inside the list object itself, and only a buffer from operator new
    // may be deleted.
    if (m_data != inlineEntries())
        ::operator delete(m_data);
}

void AttributeEntryList::reserve(size_t count)
{
    if (count <= m_capacity)
        return;
    // Raw memory, so no entry is constructed until one is moved in. Moving hands over the
    // references, and destroying the emptied source then releases nothing.
    auto* data = static_cast<AttributeEntry*>(::operator new(count * sizeof(AttributeEntry)));
    for (unsigned i = 0; i < m_size; ++i) {
        new (data + i) AttributeEntry(std::move(m_data[i]));
        m_data[i].~AttributeEntry();
    }
    if (m_data != inlineEntries())
        ::operator delete(m_data);
    m_data = data;
    m_capacity = unsigned(count);
}

// The entry must not be an element of this list: growing moves the elements out of the old buffer
// before the reference is read.
void AttributeEntryList::push_back(AttributeEntry&& entry)
{
    if (m_size == m_capacity)
        reserve(size_t(m_capacity) * 2);
    new (m_data + m_size) AttributeEntry(std::move(entry));
    ++m_size;
}

void AttributeEntryList::erase(size_t index)
{
    // Each move assignment releases what the slot held. Erasing index 0 of A, B, C releases A,
    // puts B and C in slots 0 and 1, and leaves slot 2 empty for the destructor below.
    for (size_t i = index + 1; i < m_size; ++i)
        m_data[i - 1] = std::move(m_data[i]);
    m_data[--m_size].~AttributeEntry();
}

void AttributeEntryList::clear()
{
    // In order, as the entries were made.
    for (unsigned i = 0; i < m_size; ++i)
        m_data[i].~AttributeEntry();
    m_size = 0;
}

// NamedAttrMapImpl

NamedAttrMapImpl::NamedAttrMapImpl(ElementImpl* owner)
    : m_owner(owner)
{
}

NamedAttrMapImpl::~NamedAttrMapImpl()
{
    m_positions.reset();
    m_entries.clear();
}

bool NamedAttrMapImpl::caseFoldsNames() const
{
    return m_owner && m_owner->flag(NodeImpl::HTMLNamesFlag);
}

bool NamedAttrMapImpl::ownerInDocument() const
{
    return m_owner && m_owner->inDocument();
}

// Adding and removing share the same conditions, an owner in the document and a non-empty text, so
// what one call adds the other can take out.
void NamedAttrMapImpl::registerId(DOMStringImpl* value, bool add) const
{
    if (!ownerInDocument() || !isNonEmpty(value))
        return;
    if (add)
        m_owner->addIdToDocument(DOMString(value));
    else
        m_owner->removeIdFromDocument(DOMString(value));
}

void NamedAttrMapImpl::registerIds(bool add) const
{
    for (const AttributeEntry& entry : m_entries) {
        if (entry.id() == idAttributeId)
            registerId(entry.value(), add);
    }
}

// A namespace-aware match ignores the prefix, and the other kind ignores the namespace. A
// namespace half of 0xFFFF matches every namespace: 0xFFFF0007 finds local name 7 wherever it
// belongs.
bool NamedAttrMapImpl::matches(const AttributeEntry& entry, quint32 id, quint16 prefixId, bool namespaceAware)
{
    const quint16 local = localNamePart(id);
    // Local id 0 marks the node form; no attribute has the empty local name.
    if (!local || entry.localNameId() != local)
        return false;
    if (namespaceAware) {
        const quint16 ns = namespacePart(id);
        return ns == NameIdTable::noId || entry.namespaceId() == ns;
    }
    return entry.prefixId() == prefixId;
}

int NamedAttrMapImpl::findIndex(quint32 id, quint16 prefixId, bool namespaceAware) const
{
    constexpr size_t indexedSize = 32;
    if (m_entries.size() < indexedSize) {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (matches(m_entries[i], id, prefixId, namespaceAware))
                return int(i);
        }
        return -1;
    }
    // From 32 entries on, an index from local name id to positions is built at the first lookup.
    // Positions are listed in ascending order, so a search finds the same first match as the scan
    // above.
    if (!m_positions) {
        m_positions.reset(new QHash<quint16, QVector<int>>);
        for (size_t i = 0; i < m_entries.size(); ++i)
            (*m_positions)[m_entries[i].localNameId()].append(int(i));
    }
    const auto positions = m_positions->constFind(localNamePart(id));
    if (positions == m_positions->constEnd())
        return -1;
    for (int i : *positions) {
        // The index knows local names only, so namespace or prefix still has to be checked here.
        if (matches(m_entries[size_t(i)], id, prefixId, namespaceAware))
            return i;
    }
    return -1;
}

DOMStringImpl* NamedAttrMapImpl::getValue(quint32 id, quint16 prefixId, bool namespaceAware) const
{
    const int index = findIndex(id, prefixId, namespaceAware);
    return index < 0 ? nullptr : m_entries[size_t(index)].value();
}

void NamedAttrMapImpl::append(AttributeEntry&& entry)
{
    // The local name must be read before the entry is moved away. The size before the push is the
    // new entry's position.
    if (m_positions)
        (*m_positions)[entry.localNameId()].append(int(m_entries.size()));
    m_entries.push_back(std::move(entry));
}

void NamedAttrMapImpl::erase(int index)
{
    // Entries behind the erased one move down by one, which makes the recorded positions wrong.
    // The next lookup builds the index again if the list is still long enough.
    m_positions.reset();
    m_entries.erase(size_t(index));
}

void NamedAttrMapImpl::setValue(quint32 id, DOMStringImpl* value, quint16 prefixId, bool namespaceAware)
{
    // An entry with local id 0 would read as a node; such names are refused outright.
    if (!id || !localNamePart(id))
        return;
    // Writing null means removal. A missing attribute or a read-only map only sets the local code,
    // so the caller hears nothing of it.
    if (!value) {
        int code = 0;
        removeNamedItemById(id, prefixId, namespaceAware, code);
        return;
    }
    const int index = findIndex(id, prefixId, namespaceAware);
    if (index >= 0) {
        AttributeEntry& entry = m_entries[size_t(index)];
        if (AttrImpl* node = entry.attr()) {
            // A lookup by namespace can find an entry with another prefix, and the prefix of this
            // write wins. In node form the prefix is the node's to change.
            if (node->prefixId() != prefixId) {
                int code = 0;
                node->setPrefix(nameTable(NameTableKind::Prefix)->nameOf(prefixId), code);
            }
        } else {
            const bool samePrefix = entry.prefixId() == prefixId;
            entry.setPrefixId(prefixId);
            if (samePrefix && m_owner && holdsText(entry, value)) {
                // The same text again: the stored text stays and the element hears of the write as
                // ever, but nothing that reads only names and texts is told of a change. The id map
                // keeps its record: taking the text out and putting it back would give the same answers.
                ElementImpl* owner = m_owner;
                // Read before the callback, because handleAttribute may change the list and leave
                // the entry reference pointing at something else.
                const quint32 attributeId = entry.id();
                owner->handleAttribute(&entry);
                const RestatedAttributeScope restated(owner, attributeId);
                owner->attributeIdChanged(attributeId);
                return;
            }
        }
        entry.setValue(value, m_owner);
        return;
    }
    append(AttributeEntry(localNamePart(id), namespacePart(id), prefixId, value));
    if (!m_owner)
        return;
    // The handlers may drop the last other reference to the element, so it is held until the
    // notices are done.
    const NodeRef keepOwner(m_owner);
    if (id == idAttributeId)
        registerId(value, true);
    const size_t last = m_entries.size() - 1;
    m_owner->handleAttribute(&m_entries[last]);
    m_owner->attributeIdChanged(id);
}

void NamedAttrMapImpl::setValueSilently(quint32 id, DOMStringImpl* value)
{
    if (!id || !localNamePart(id))
        return;
    // Unlike in setValue, null does not remove the attribute; an entry is still stored. The local
    // DOMString also holds the body until the entry has its own reference.
    const DOMString stored = value ? DOMString(value) : DOMString("");
    const int index = findIndex(id, emptyPrefix, true);
    if (index >= 0) {
        m_entries[size_t(index)].setValueSilently(stored.implementation());
        return;
    }
    append(AttributeEntry(localNamePart(id), namespacePart(id), emptyPrefix, stored.implementation()));
}

// Asking for the node has a lasting effect: a value-form entry becomes a node-form one. The
// returned pointer is borrowed from the entry, and a map without an owner makes no nodes.
NodeImpl* NamedAttrMapImpl::getNamedItemById(quint32 id, quint16 prefixId, bool namespaceAware)
{
    if (!m_owner)
        return nullptr;
    const int index = findIndex(id, prefixId, namespaceAware);
    if (index < 0)
        return nullptr;
    return m_entries[size_t(index)].attrNode(m_owner, m_owner->document());
}

NodeImpl* NamedAttrMapImpl::getNamedItemByName(const NameIdTriple& name)
{
    return getNamedItemById(name.id(), name.prefixId(), true);
}

NodeImpl* NamedAttrMapImpl::item(unsigned index)
{
    if (!m_owner || index >= m_entries.size())
        return nullptr;
    return m_entries[index].attrNode(m_owner, m_owner->document());
}

// Sets code 8 without an owner or a matching attribute and 7 for a read-only map. Success leaves
// the code as it was, so the caller must clear it beforehand.
NodeRef NamedAttrMapImpl::removeNamedItemById(quint32 id, quint16 prefixId, bool namespaceAware, int& exceptionCode)
{
    if (!m_owner) {
        exceptionCode = 8;
        return NodeRef();
    }
    if (isReadOnly()) {
        exceptionCode = 7;
        return NodeRef();
    }
    const int index = findIndex(id, prefixId, namespaceAware);
    if (index < 0) {
        exceptionCode = 8;
        return NodeRef();
    }
    AttributeEntry& entry = m_entries[size_t(index)];
    // Even an attribute that never had a node gets one here, since the caller is handed the
    // removed attribute as a node.
    return removeAttrNode(entry.attrNode(m_owner, m_owner->document()));
}

AttributeEntry* NamedAttrMapImpl::entryForNode(const AttrImpl* node)
{
    for (AttributeEntry& entry : m_entries) {
        // Value-form entries have a null attr(), so a null node has to be ruled out or it would
        // match the first of them.
        if (node && entry.attr() == node)
            return &entry;
    }
    return nullptr;
}

NodeRef NamedAttrMapImpl::removeAttrNode(AttrImpl* node)
{
    if (!node || !m_owner)
        return NodeRef();
    int index = -1;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].attr() == node) {
            index = int(i);
            break;
        }
    }
    if (index < 0)
        return NodeRef();
    const NodeRef keepOwner(m_owner);
    ElementImpl* owner = m_owner;
    const quint32 id = node->id();
    // Must run before the entry is erased and while the owner is still set, or the document would
    // keep an id for an attribute that is gone.
    if (id == idAttributeId)
        registerId(node->valueImpl(), false);
    // Holds the node for the caller, as releaseContent drops the entry's reference and clears the
    // node's owner.
    NodeRef removed(node);
    const quint16 prefixId = node->prefixId();
    m_entries[size_t(index)].releaseContent();
    erase(index);
    // The entry is already gone, so the element gets a temporary one with the same name and a null
    // text, which tells it of the removal.
    AttributeEntry removal(localNamePart(id), namespacePart(id), prefixId, nullptr);
    owner->handleAttribute(&removal);
    owner->attributeIdChanged(id);
    return removed;
}

// Returns the node that was replaced, a null reference if the name was new, or the node itself if
// it already belongs to this element. The lookup uses the node's own prefix, not the one passed
// in.
NodeRef NamedAttrMapImpl::setNamedItemById(NodeImpl* node, quint16 prefixId, bool namespaceAware, int& exceptionCode)
{
    Q_UNUSED(prefixId);
    if (!m_owner || !node) {
        exceptionCode = 8;
        return NodeRef();
    }
    if (isReadOnly()) {
        exceptionCode = 7;
        return NodeRef();
    }
    if (node->document() != m_owner->document()) {
        exceptionCode = 4;
        return NodeRef();
    }
    if (!node->isAttributeNode()) {
        exceptionCode = 3;
        return NodeRef();
    }
    AttrImpl* attr = static_cast<AttrImpl*>(node);
    if (attr->ownerElement() == m_owner)
        return NodeRef(attr);
    // A node has one owner element, so one in use elsewhere is refused with code 10 and must be
    // removed there first.
    if (attr->ownerElement()) {
        exceptionCode = 10;
        return NodeRef();
    }
    // Neither local id 0 nor 0xFFFF names an attribute, and matches() could never find an entry
    // with 0.
    if (!attr->localNameId() || attr->localNameId() == NameIdTable::noId) {
        exceptionCode = 8;
        return NodeRef();
    }
    const NodeRef keepOwner(m_owner);
    const NodeRef keepNode(attr);
    const quint32 id = attr->id();
    const int index = findIndex(id, attr->prefixId(), namespaceAware);
    if (index >= 0) {
        AttributeEntry& entry = m_entries[size_t(index)];
        if (id == idAttributeId) {
            registerId(entry.value(), false);
            registerId(attr->valueImpl(), true);
        }
        // The old attribute becomes a node so it can be returned. This reference keeps it alive
        // when the assignment below releases the entry's content.
        NodeRef old(entry.attrNode(m_owner, m_owner->document()));
        entry = AttributeEntry(attr);
        attr->setOwnerElement(m_owner);
        m_owner->handleAttribute(&entry);
        m_owner->attributeIdChanged(id);
        return old;
    }
    append(AttributeEntry(attr));
    attr->setOwnerElement(m_owner);
    if (id == idAttributeId)
        registerId(attr->valueImpl(), true);
    m_owner->handleAttribute(&m_entries.back());
    m_owner->attributeIdChanged(id);
    return NodeRef();
}

void NamedAttrMapImpl::copyFrom(const NamedAttrMapImpl& other)
{
    // Copying onto itself would clear the entries before they were read.
    if (&other == this)
        return;
    // The old ids leave the document first, while the entries still hold their texts.
    registerIds(false);
    m_positions.reset();
    m_entries.clear();
    m_entries.reserve(other.m_entries.size());
    for (const AttributeEntry& source : other.m_entries) {
        if (AttrImpl* node = source.attr()) {
            AttrImpl* clone = static_cast<AttrImpl*>(node->cloneNode(true));
            m_entries.push_back(AttributeEntry(clone));
            // The clone comes with one reference, which is given back now that the entry has its
            // own.
            clone->deref();
            clone->setOwnerElement(m_owner);
        } else {
            m_entries.push_back(AttributeEntry(source));
        }
    }
    m_positions.reset();
    if (!m_owner)
        return;
    const NodeRef keepOwner(m_owner);
    // Notifications may change the map; walk by index and stop at its current end.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // Read before handleAttribute, which may remove or replace this entry. The size check
        // after it skips the second notice if the list no longer reaches this far.
        const quint32 id = m_entries[i].id();
        if (id == idAttributeId)
            registerId(m_entries[i].value(), true);
        m_owner->handleAttribute(&m_entries[i]);
        if (i < m_entries.size())
            m_owner->attributeIdChanged(id);
    }
}

// Passes the new owner on to existing nodes but neither registers ids nor notifies anyone.
// registerId works through the current owner, so ids have to be taken out before the owner
// changes.
void NamedAttrMapImpl::setOwnerElement(ElementImpl* element)
{
    m_owner = element;
    for (AttributeEntry& entry : m_entries) {
        if (AttrImpl* node = entry.attr())
            node->setOwnerElement(element);
    }
}

void NamedAttrMapImpl::detachFromElement()
{
    // Cleared first, so the map has no element to notify while its entries go. registerIds(false)
    // does nothing after this point, so it has to run earlier if the ids are registered.
    m_owner = nullptr;
    m_positions.reset();
    m_entries.clear();
    m_classNames.clear();
}

void NamedAttrMapImpl::updateClassNames(const DOMString& classValue)
{
    if (!m_owner)
        return;
    if (m_owner->flag(NodeImpl::HasClassFlag)) {
        DocumentImpl* document = m_owner->document();
        // Class names are folded to lower case only with parse mode 1 and an HTML mode other than
        // 2. Without a document they keep their case.
        const bool lowerCase = document && document->parseMode() == 1 && document->htmlMode() != 2;
        m_classNames.assign(classValue, lowerCase);
        m_hasClassNames = true;
    } else {
        m_classNames.clear();
    }
}

} // namespace DOM
