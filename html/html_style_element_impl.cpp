#include "html/html_style_element_impl.h"

#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/media_list_impl.h"
#include "html/inline_style_sheet.h"
#include "style/media_matcher.h"

namespace DOM {

HTMLStyleElementImpl::HTMLStyleElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
    markStyleSheetOwner();
    hearChildrenChanged();
}

HTMLStyleElementImpl::~HTMLStyleElementImpl()
{
    if (m_sheet) {
        m_sheet->clearOwnerNode();
        m_sheet->deref();
    }
    m_pendingCount.giveBack(document(), true);
}

quint32 HTMLStyleElementImpl::id() const
{
    return ID_STYLE;
}

bool HTMLStyleElementImpl::sheetIsLoading() const
{
    if (m_loading)
        return true;
    return m_sheet && m_sheet->isLoading();
}

bool HTMLStyleElementImpl::notePendingSheet()
{
    if (sheetIsLoading())
        return false;
    addPendingSheet();
    return true;
}

bool HTMLStyleElementImpl::noteSheetDone()
{
    if (sheetIsLoading())
        return false;
    releasePendingSheet();
    return true;
}

void HTMLStyleElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() != emptyNamespace) {
        HTMLElementImpl::handleAttribute(entry);
        return;
    }
    const DOMString value(entry->value());
    switch (entry->localNameId()) {
    case ID_TITLE: // the attribute shares the tag's name id
        if (m_sheet)
            m_sheet->setTitle(value);
        return;
    case ATTR_MEDIA:
        // Takes effect at the next rebuild.
        m_media = value.string().toLower();
        return;
    case ATTR_TYPE:
        m_type = value.lower();
        return;
    default:
        HTMLElementImpl::handleAttribute(entry);
    }
}

void HTMLStyleElementImpl::rebuildSheet()
{
    QString text;
    for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        const unsigned short type = child->nodeType();
        if (type == TEXT_NODE || type == CDATA_SECTION_NODE || type == COMMENT_NODE)
            text += child->nodeValue().string();
    }
    rebuildInlineSheet(this, text, document()->parseMode() != 1, m_type, m_media, m_sheet, m_loading, m_pendingCount);
}

void HTMLStyleElementImpl::insertedIntoDocument()
{
    HTMLElementImpl::insertedIntoDocument();
    if (!firstChild())
        rebuildSheet();
    if (m_sheet)
        document()->updateStyleSelector(false);
}

void HTMLStyleElementImpl::removedFromDocument()
{
    HTMLElementImpl::removedFromDocument();
    releasePendingSheet();
    if (m_sheet)
        document()->updateStyleSelector(false);
}

void HTMLStyleElementImpl::childrenChanged()
{
    HTMLElementImpl::childrenChanged();
    rebuildSheet();
}

} // namespace DOM
