/*
 * Implements an element known by its name ids alone, which stay referenced in the name tables from
 * construction to destruction. A change of the id attribute sets a flag and raises the document's
 * tree version; other attributes have no effect here.
 */
#include "core/xml_element_impl.h"

#include "core/document_impl.h"
#include "core/named_attr_map_impl.h"

namespace DOM {

XMLElementImpl::XMLElementImpl(DocumentImpl* document, quint16 namespaceId, quint16 localNameId, quint16 prefixId)
    : ElementImpl(document)
    , m_localNameId(localNameId)
    , m_namespaceId(namespaceId)
{
    if (m_localNameId != NameIdTable::noId)
        nameTable(NameTableKind::LocalName)->refId(m_localNameId);
    if (m_namespaceId != NameIdTable::noId)
        nameTable(NameTableKind::Namespace)->refId(m_namespaceId);
    setPrefixId(prefixId);
    // The document finds its sheets by element name: an XHTML body made generic still counts.
    if (isStyleSheetOwnerTag(m_namespaceId, m_localNameId))
        markStyleSheetOwner();
}

XMLElementImpl::~XMLElementImpl()
{
    // Mirrors the constructor's noId tests, so that each refId is matched by exactly one derefId.
    if (m_localNameId != NameIdTable::noId)
        nameTable(NameTableKind::LocalName)->derefId(m_localNameId);
    if (m_namespaceId != NameIdTable::noId)
        nameTable(NameTableKind::Namespace)->derefId(m_namespaceId);
}

void XMLElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->id() != idAttributeId)
        return;
    setFlag(HasIdFlag, true);
    if (DocumentImpl* doc = document())
        doc->incDOMTreeVersion(1);
}

NodeImpl* XMLElementImpl::cloneNode(bool deep)
{
    XMLElementImpl* clone = new XMLElementImpl(document(), m_namespaceId, m_localNameId, prefixId());
    // Taken before finishClone so the clone is held while it is filled; the caller receives this
    // reference.
    clone->ref();
    finishClone(clone, deep);
    return clone;
}

} // namespace DOM
