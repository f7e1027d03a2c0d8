#include "html/html_link_element_impl.h"

#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/media_list_impl.h"
#include "loader/cached_css_style_sheet.h"
#include "loader/doc_loader.h"
#include "part/orvel_part.h"
#include "style/media_matcher.h"

namespace DOM {

namespace {

DOMString attributeOf(const ElementImpl* element, quint16 localNameId)
{
    return element->getAttribute(makeCombinedId(emptyNamespace, localNameId));
}

// "icon" as a word of its own: "shortcut icon" names it, "apple-touch-icon" does not.
bool hasIconToken(const QString& rel)
{
    const QLatin1String icon("icon");
    int from = 0;
    for (;;) {
        const int at = rel.indexOf(icon, from);
        if (at < 0)
            return false;
        const int end = at + icon.size();
        const bool startsWord = at == 0 || rel.at(at - 1).isSpace();
        const bool endsWord = end == rel.size() || rel.at(end).isSpace();
        if (startsWord && endsWord)
            return true;
        from = at + 5;
    }
}

// Whether a sheet for this media text could apply on any medium the engine renders for.
bool mediaMayApply(const QString& media)
{
    // What nearly every link says: no media, or one medium the engine renders for. Those apply without a list
    // parsed for them.
    const QString medium = media.trimmed();
    if (medium.isEmpty() || medium == QLatin1String("screen") || medium == QLatin1String("print")
        || medium == QLatin1String("all"))
        return true;
    auto* list = new MediaListImpl(nullptr, DOMString(media), true);
    list->ref();
    const bool applies = orvel::MediaMatcher(true).matches(list) || orvel::MediaMatcher("screen", true).matches(list)
        || orvel::MediaMatcher("print", true).matches(list);
    list->deref();
    return applies;
}

} // namespace

HTMLLinkElementImpl::HTMLLinkElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
    markStyleSheetOwner();
}

HTMLLinkElementImpl::~HTMLLinkElementImpl()
{
    dropCachedSheet();
    releaseSheet();
    m_pendingCount.giveBack(document(), true);
}

quint32 HTMLLinkElementImpl::id() const
{
    return ID_LINK;
}

// ---------------------------------------------------------------------------------------------------------------
// Pending-sheet bookkeeping: at most one count per link, given back exactly once.

bool HTMLLinkElementImpl::sheetIsLoading() const
{
    if (m_loading)
        return true;
    return m_sheet && m_sheet->isLoading();
}

bool HTMLLinkElementImpl::notePendingSheet()
{
    if (m_loading || m_disabled || m_alternate || (m_sheet && m_sheet->isLoading()))
        return false;
    addPendingSheet();
    return true;
}

bool HTMLLinkElementImpl::noteSheetDone()
{
    if (m_loading || m_disabled || m_alternate || (m_sheet && m_sheet->isLoading()))
        return false;
    releasePendingSheet();
    return true;
}

void HTMLLinkElementImpl::releaseSheet()
{
    if (!m_sheet)
        return;
    CSSStyleSheetImpl* sheet = m_sheet;
    m_sheet = nullptr;
    // Scripts or hosts may still hold the sheet: it is no longer this element's.
    sheet->clearOwnerNode();
    sheet->deref();
}

void HTMLLinkElementImpl::dropCachedSheet()
{
    if (!m_cachedSheet)
        return;
    orvel::CachedCSSStyleSheet* cached = m_cachedSheet;
    m_cachedSheet = nullptr;
    cached->removeClient(this);
}

// ---------------------------------------------------------------------------------------------------------------
// Attributes

void HTMLLinkElementImpl::handleAttribute(AttributeEntry* entry)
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
        m_media = value.string().toLower();
        loadLinkedResource();
        return;
    case ATTR_REL:
    case ATTR_TYPE:
        loadLinkedResource();
        return;
    case ATTR_HREF: {
        const QString href = value.string().trimmed();
        if (!href.isEmpty())
            m_href = DOMString(document()->completeURL(href));
        loadLinkedResource();
        return;
    }
    case ATTR_DISABLED:
        setDisabledAttribute(!value.isNull());
        return;
    default:
        HTMLElementImpl::handleAttribute(entry);
    }
}

void HTMLLinkElementImpl::setDisabledAttribute(bool disabled)
{
    if (disabled == m_disabled)
        return;
    const bool busy = sheetIsLoading();
    m_disabled = disabled;
    if (!disabled) {
        // An enabled link is no alternate any more; a load still running now holds the page back.
        if (busy)
            addPendingSheet();
        m_alternate = false;
    } else {
        if (busy)
            releasePendingSheet();
        if (!m_alternate) {
            const QString rel = attributeOf(this, ATTR_REL).string().toLower();
            const QString type = attributeOf(this, ATTR_TYPE).string().toLower();
            if (type.contains(QLatin1String("text/css")) || rel.contains(QLatin1String("stylesheet")))
                m_alternate = rel.contains(QLatin1String("alternate"));
        }
    }
    if (m_loading)
        return;
    if (m_sheet) {
        if (!m_sheet->isLoading())
            document()->updateStyleSelector(false);
        return;
    }
    if (m_disabled)
        document()->updateStyleSelector(false);
    else
        loadLinkedResource();
}

void HTMLLinkElementImpl::loadLinkedResource()
{
    if (!inDocument())
        return;
    DocumentImpl* doc = document();
    const QString rel = attributeOf(this, ATTR_REL).string().toLower();
    OrvelPart* component = doc->part();

    if (hasIconToken(rel) && !m_href.isEmpty() && component && !component->parentPart()) {
        component->setPageIconUrl(QUrl(m_href.string()));
        return;
    }

    if (rel.contains(QLatin1String("stylesheet")) && !m_href.isEmpty() && !m_disabled) {
        if (!mediaMayApply(m_media))
            return;
        m_alternate = rel.contains(QLatin1String("alternate"));
        QString charset = attributeOf(this, ATTR_CHARSET).string();
        if (charset.isEmpty() && component)
            charset = component->encoding();
        // The count of an earlier request still running passes to this one; an alternate sheet counts for nothing, so
        // its request gives back what the earlier one took.
        if (m_alternate)
            releasePendingSheet();
        else
            addPendingSheet();
        dropCachedSheet();
        m_loading = true;
        orvel::DocLoader* loader = doc->docLoader();
        // The href was completed when it was set.
        orvel::CachedCSSStyleSheet* cached
            = loader ? loader->requestCompletedStyleSheet(QUrl(m_href.string()), charset) : nullptr;
        if (!cached) {
            m_loading = false;
            releasePendingSheet();
            return;
        }
        m_requested = true;
        m_cachedSheet = cached;
        // The cache may hand over a sheet it holds right here; the flags above are already set for it.
        cached->addClient(this);
        return;
    }

    if (m_sheet) {
        releaseSheet();
        m_requested = false;
        doc->updateStyleSelector(false);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Loading

void HTMLLinkElementImpl::setStyleSheet(
    const DOMString& url, const DOMString& sheetText, const DOMString& charset, const DOMString& mimetype)
{
    releaseSheet();
    DocumentImpl* doc = document();
    const bool quirks = doc->parseMode() == 1;
    const QUrl finalUrl = m_cachedSheet ? m_cachedSheet->finalUrl() : QUrl(url.string());
    const DOMString text
        = orvel::mayParseAsStyleSheet(mimetype, quirks, doc->origin(), finalUrl) ? sheetText : DOMString("");
    m_sheet = new CSSStyleSheetImpl(this, url);
    m_sheet->ref();
    m_sheet->setCharset(charset);
    m_sheet->parseString(text, !quirks);
    m_sheet->setTitle(attributeOf(this, ID_TITLE));
    auto* media = new MediaListImpl(nullptr, DOMString(m_media), false);
    m_sheet->setMedia(media);
    finishLoading();
}

void HTMLLinkElementImpl::error(int, const QString&)
{
    finishLoading();
}

void HTMLLinkElementImpl::finishLoading()
{
    m_loading = false;
    if (!m_sheet || !m_sheet->isLoading())
        releasePendingSheet();
    if (m_alternate && !m_disabled)
        document()->updateStyleSelector(false);
}

// ---------------------------------------------------------------------------------------------------------------
// Tree

void HTMLLinkElementImpl::insertedIntoDocument()
{
    HTMLElementImpl::insertedIntoDocument();
    loadLinkedResource();
}

void HTMLLinkElementImpl::removedFromDocument()
{
    HTMLElementImpl::removedFromDocument();
    // A sheet outside the page holds nothing back.
    releasePendingSheet();
    document()->updateStyleSelector(false);
}

} // namespace DOM
