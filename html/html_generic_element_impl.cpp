#include "html/html_generic_element_impl.h"

#include "core/document_impl.h"
#include "core/name_id_table.h"

namespace DOM {

HTMLGenericElementImpl::HTMLGenericElementImpl(DocumentImpl* document, quint16 tagId)
    : HTMLElementImpl(document)
    , m_tagId(tagId)
{
    if (m_tagId != 0xFFFF)
        nameTable(NameTableKind::LocalName)->refId(m_tagId);
    if (isStyleSheetOwnerTag(xhtmlNamespace, m_tagId))
        markStyleSheetOwner();
}

HTMLGenericElementImpl::~HTMLGenericElementImpl()
{
    if (m_tagId != 0xFFFF)
        nameTable(NameTableKind::LocalName)->derefId(m_tagId);
}

NodeImpl* HTMLGenericElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLGenericElementImpl>(deep, m_tagId);
}

} // namespace DOM
