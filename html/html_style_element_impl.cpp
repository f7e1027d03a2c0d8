#include "html/html_style_element_impl.h"

#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/media_list_impl.h"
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
    if (m_sheet) {
        m_sheet->clearOwnerNode();
        m_sheet->deref();
        m_sheet = nullptr;
    }
    m_loading = false;
    DocumentImpl* doc = document();
    if (m_type.isEmpty() || m_type == "text/css") {
        auto* media = new MediaListImpl(nullptr, DOMString(m_media), true);
        media->ref();
        if (orvel::MediaMatcher("screen", true).matches(media) || orvel::MediaMatcher("print", true).matches(media)) {
            addPendingSheet();
            m_loading = true;
            m_sheet = new CSSStyleSheetImpl(this);
            m_sheet->ref();
            m_sheet->parseString(DOMString(text), doc->parseMode() != 1);
            m_sheet->setMedia(media);
            m_sheet->setTitle(getAttribute(makeCombinedId(emptyNamespace, ID_TITLE)));
            m_loading = false;
        }
        media->deref();
    }
    // Without a sheet there is nothing to wait for either: a count an earlier sheet still held goes too.
    if (!m_loading && (!m_sheet || !m_sheet->isLoading()))
        releasePendingSheet();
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
