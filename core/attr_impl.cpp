/*
 * Keeps an attribute's value in two forms, a string and child nodes, and carries changes from the
 * children to the string. setValue() doesn't store its argument itself: it swaps the children, and
 * childrenChanged() joins their text into a new string, then tells the owner element. Without an
 * owner that last step is skipped, which setValueSilently() relies on. Names are kept as ids into
 * shared tables, with references taken at construction and given back at destruction.
 */
#include "core/attr_impl.h"

#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/named_attr_map_impl.h"

namespace DOM {

AttrImpl::AttrImpl(ElementImpl* owner, DocumentImpl* document, quint16 namespaceId, quint16 localNameId,
    quint16 prefixId, DOMStringImpl* value)
    : NodeBaseImpl(document)
    , m_localNameId(localNameId)
    , m_namespaceId(namespaceId)
    , m_prefixId(prefixId)
    , m_value(value ? value : new DOMStringImpl())
{
    hearChildrenChanged();
    m_value->ref();
    nameTable(NameTableKind::LocalName)->refId(m_localNameId);
    nameTable(NameTableKind::Namespace)->refId(m_namespaceId);
    nameTable(NameTableKind::Prefix)->refId(m_prefixId);
    if (m_value->length()) {
        // The child carries the value given; there is nothing to recompute or announce yet.
        m_building = true;
        // The child shares its string with m_value. Neither side edits it in place, so sharing
        // holds until one of them stores a new string.
        addChild(new TextImpl(document, m_value));
        m_building = false;
    }
    m_owner = owner;
}

AttrImpl::~AttrImpl()
{
    m_value->deref();
    nameTable(NameTableKind::LocalName)->derefId(m_localNameId);
    nameTable(NameTableKind::Namespace)->derefId(m_namespaceId);
    nameTable(NameTableKind::Prefix)->derefId(m_prefixId);
}

DOMString AttrImpl::localName() const
{
    return nameTable(NameTableKind::LocalName)->nameOf(m_localNameId);
}

DOMString AttrImpl::prefix() const
{
    return nameTable(NameTableKind::Prefix)->nameOf(m_prefixId);
}

DOMString AttrImpl::namespaceURI() const
{
    if (flag(HTMLNamesFlag) || m_namespaceId == NameIdTable::noId)
        return DOMString();
    return nameTable(NameTableKind::Namespace)->nameOf(m_namespaceId);
}

DOMString AttrImpl::name() const
{
    DOMString local = localName();
    // Lowercasing leaves the prefix alone: prefix X with local name HREF gives X:href.
    if (flag(HTMLNamesFlag))
        local = local.lower();
    const DOMString prefixText = prefix();
    return prefixText.isEmpty() ? local : prefixText + DOMString(":") + local;
}

void AttrImpl::setPrefix(const DOMString& newPrefix, int& exceptionCode)
{
    exceptionCode = 0;
    if (!checkSetPrefix(newPrefix, exceptionCode))
        return;
    // The new id is obtained before the old one is released, so setting the same prefix again
    // can't drop its last reference in between.
    const quint16 id = nameTable(NameTableKind::Prefix)->addName(newPrefix, NameIdTable::Exact);
    nameTable(NameTableKind::Prefix)->derefId(m_prefixId);
    m_prefixId = id;
}

void AttrImpl::setValue(const DOMString& value, int& exceptionCode)
{
    exceptionCode = 0;
    if (isReadOnly()) {
        exceptionCode = 7;
        return;
    }
    if (value.isNull()) {
        exceptionCode = 2;
        return;
    }
    // Compares pointers, not text: setValue(value()) stops here, while an equal string held
    // elsewhere still replaces the children.
    if (value.implementation() == m_value)
        return;
    const NodeRef self(this);
    removeChildren();
    int code = 0;
    appendChild(new TextImpl(document(), value.implementation()), code);
}

void AttrImpl::setValueSilently(const DOMString& value)
{
    ElementImpl* owner = m_owner;
    // With the owner hidden, childrenChanged() still recomputes the value but skips id
    // registration and attribute handling. A refused value changes nothing, and its error code is
    // dropped.
    m_owner = nullptr;
    int code = 0;
    setValue(value, code);
    m_owner = owner;
}

void AttrImpl::childrenChanged()
{
    NodeImpl::childrenChanged();
    if (m_building)
        return;
    DOMStringImpl* value = new DOMStringImpl();
    value->ref();
    for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        const DOMString data = child->nodeValue();
        if (data.implementation())
            value->append(data.implementation());
    }
    DOMStringImpl* old = m_value;
    // The new value is in place before the owner is told. The old string is kept until the end,
    // because the document's id entry is removed by its old text.
    m_value = value;
    if (ElementImpl* owner = m_owner) {
        const NodeRef keepOwner(owner);
        const NodeRef self(this);
        if (id() == idAttributeId && owner->inDocument()) {
            if (old->length())
                owner->removeIdFromDocument(DOMString(old));
            if (m_value->length())
                owner->addIdToDocument(DOMString(m_value));
        }
        NamedAttrMapImpl* map = owner->attributes(true);
        if (AttributeEntry* entry = map ? map->entryForNode(this) : nullptr)
            owner->handleAttribute(entry);
        owner->attributeIdChanged(id());
    }
    old->deref();
}

NodeImpl* AttrImpl::cloneNode(bool)
{
    // The clone has no owner, and its text child comes from the constructor whatever the deep
    // argument says. It is returned with one reference, which the caller must release.
    AttrImpl* clone = new AttrImpl(nullptr, document(), m_namespaceId, m_localNameId, m_prefixId, m_value);
    clone->setFlag(HTMLNamesFlag, flag(HTMLNamesFlag));
    clone->ref();
    return clone;
}

} // namespace DOM
