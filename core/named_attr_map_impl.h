#ifndef ORVEL_CORE_NAMED_ATTR_MAP_IMPL_H
#define ORVEL_CORE_NAMED_ATTR_MAP_IMPL_H

#include "core/class_name_list.h"
#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "core/named_node_map_impl.h"
#include "core/small_block_pool.h"

#include <memory>
#include <vector>

#include <QHash>
#include <QVector>

namespace DOM {

class AttrImpl;
class DocumentImpl;
class ElementImpl;
class NameIdTriple;

// The combined ids of the attributes the core itself looks at, in the empty namespace.
constexpr quint32 idAttributeId = (quint32(emptyNamespace) << 16) | ATTR_ID;
constexpr quint32 styleAttributeId = (quint32(emptyNamespace) << 16) | 90;

// One attribute of an element: three name ids and either the value (value form) or, once
// somebody asked for the attribute as a node, the AttrImpl (node form, local-name id 0).
// Every id other than 0xFFFF holds one reference in its table.
class AttributeEntry {
public:
    AttributeEntry() = default;
    // Value form; references the ids and the value.
    AttributeEntry(quint16 localNameId, quint16 namespaceId, quint16 prefixId, DOMStringImpl* value);
    // Node form; references the node.
    explicit AttributeEntry(AttrImpl* node);
    AttributeEntry(const AttributeEntry& other);
    AttributeEntry(AttributeEntry&& other) noexcept;
    AttributeEntry& operator=(const AttributeEntry&) = delete;
    AttributeEntry& operator=(AttributeEntry&& other) noexcept;
    ~AttributeEntry();

    bool isNodeForm() const { return m_localNameId == 0; }
    AttrImpl* attr() const { return isNodeForm() ? m_attr : nullptr; }

    quint32 id() const;
    quint16 localNameId() const;
    quint16 namespaceId() const;
    quint16 prefixId() const;
    // Null only for the temporary entry that announces a removal.
    DOMStringImpl* value() const;
    DOMString name() const;

    void setValue(DOMStringImpl* value, ElementImpl* owner);
    void setValueSilently(DOMStringImpl* value);
    void setPrefixId(quint16 prefixId);
    // The node of the attribute, made on demand; the entry is in node form afterwards.
    AttrImpl* attrNode(ElementImpl* owner, DocumentImpl* document);
    // Lets go of the value or of the node (which loses its owner first).
    void releaseContent();

private:
    void refIds() const;
    void derefIds() const;

    quint16 m_localNameId = NameIdTable::noId;
    quint16 m_namespaceId = NameIdTable::noId;
    quint16 m_prefixId = NameIdTable::noId;
    union {
        DOMStringImpl* m_value = nullptr;
        AttrImpl* m_attr;
    };
};

// The entries of one map in order: the first few inside the map itself, where nearly every element's
// attributes fit, so that an element's attributes cost no heap block of their own; more move to a
// buffer that doubles. Entries move (never copy) when they shift or change place.
class AttributeEntryList {
public:
    static constexpr unsigned inlineCapacity = 3;

    AttributeEntryList() = default;
    AttributeEntryList(const AttributeEntryList&) = delete;
    AttributeEntryList& operator=(const AttributeEntryList&) = delete;
    ~AttributeEntryList();

    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }
    bool empty() const { return !m_size; }
    AttributeEntry& operator[](size_t index) { return m_data[index]; }
    const AttributeEntry& operator[](size_t index) const { return m_data[index]; }
    AttributeEntry& back() { return m_data[m_size - 1]; }
    AttributeEntry* begin() { return m_data; }
    AttributeEntry* end() { return m_data + m_size; }
    const AttributeEntry* begin() const { return m_data; }
    const AttributeEntry* end() const { return m_data + m_size; }

    void reserve(size_t count);
    void push_back(AttributeEntry&& entry);
    void erase(size_t index);
    void clear();

private:
    AttributeEntry* inlineEntries() { return reinterpret_cast<AttributeEntry*>(m_inline); }

    AttributeEntry* m_data = inlineEntries();
    unsigned m_size = 0;
    unsigned m_capacity = inlineCapacity;
    alignas(AttributeEntry) unsigned char m_inline[inlineCapacity * sizeof(AttributeEntry)];
};

// The attributes of one element, in the order of their first insertion. Attributes are kept
// as ids and shared value strings; nodes are made only when asked for. The map is the one
// place that tells its element about every attribute change. A map without owner (one the
// parser fills before the element exists, or one its element let go) accepts values but
// hands out no nodes and refuses node changes.
class NamedAttrMapImpl : public NamedNodeMapImpl {
public:
    explicit NamedAttrMapImpl(ElementImpl* owner = nullptr);
    ~NamedAttrMapImpl() override;

    // One for nearly every element with attributes.
    static void* operator new(std::size_t size) { return orvel::SmallBlockPool::allocateShared(size); }
    static void operator delete(void* block) { orvel::SmallBlockPool::freeShared(block); }

    NodeImpl* getNamedItemById(quint32 id, quint16 prefixId, bool namespaceAware) override;
    NodeRef removeNamedItemById(quint32 id, quint16 prefixId, bool namespaceAware, int& exceptionCode) override;
    NodeRef setNamedItemById(NodeImpl* node, quint16 prefixId, bool namespaceAware, int& exceptionCode) override;
    NodeImpl* item(unsigned index) override;
    unsigned length() const override { return unsigned(m_entries.size()); }
    bool isReadOnly() const override { return false; }
    bool caseFoldsNames() const override;
    virtual NodeImpl* getNamedItemByName(const NameIdTriple& name);

    // The read path of every element class: no notification, no allocation.
    DOMStringImpl* getValue(quint32 id, quint16 prefixId = emptyPrefix, bool namespaceAware = false) const;
    // A null value removes the attribute.
    void setValue(quint32 id, DOMStringImpl* value, quint16 prefixId = emptyPrefix, bool namespaceAware = false);
    void setValue(quint32 id, const DOMString& value, quint16 prefixId = emptyPrefix, bool namespaceAware = false)
    {
        setValue(id, value.implementation(), prefixId, namespaceAware);
    }
    // Without telling the owner; a null value is stored as the empty string.
    void setValueSilently(quint32 id, DOMStringImpl* value);
    int findIndex(quint32 id, quint16 prefixId = emptyPrefix, bool namespaceAware = false) const;
    quint32 idAt(unsigned index) const { return m_entries[index].id(); }
    DOMStringImpl* valueAt(unsigned index) const { return m_entries[index].value(); }
    const AttributeEntry& entryAt(unsigned index) const { return m_entries[index]; }
    AttributeEntry& entryAt(unsigned index) { return m_entries[index]; }

    void copyFrom(const NamedAttrMapImpl& other);
    ElementImpl* ownerElement() const { return m_owner; }
    void setOwnerElement(ElementImpl* element);
    void detachFromElement();
    NodeRef removeAttrNode(AttrImpl* node);
    // The node-form entry holding node, or null.
    AttributeEntry* entryForNode(const AttrImpl* node);

    void updateClassNames(const DOMString& classValue);
    // Null until the owner first had a class attribute.
    const ClassNameList* classNames() const { return m_hasClassNames ? &m_classNames : nullptr; }

    // Registers or unregisters every non-empty id attribute with the owner's document.
    void registerIds(bool add) const;

private:
    static bool matches(const AttributeEntry& entry, quint32 id, quint16 prefixId, bool namespaceAware);
    void append(AttributeEntry&& entry);
    void erase(int index);
    void registerId(DOMStringImpl* value, bool add) const;
    bool ownerInDocument() const;

    ElementImpl* m_owner;
    AttributeEntryList m_entries;
    // Positions by local-name id, kept once a map is large, so that an element with many
    // attributes does not make every lookup a scan; dropped whenever entries move, rebuilt on
    // demand.
    mutable std::unique_ptr<QHash<quint16, QVector<int>>> m_positions;
    // Inside the map: nearly every element with attributes has a class on many pages, and the
    // list would otherwise be one more heap block per element.
    ClassNameList m_classNames;
    bool m_hasClassNames = false;
};

} // namespace DOM

#endif
