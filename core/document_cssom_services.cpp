#include "core/document_cssom_services.h"

#include "loader/cached_font.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "loader/cached_image.h"
#include "loader/doc_loader.h"
#include "rendering/font.h"
#include "rendering/render_canvas.h"
#include "style/css_style_selector.h"
#include "style/render_style.h"

#include <typeinfo>

namespace DOM {

bool DocumentCSSOMServices::inQuirksMode(DocumentImpl* document)
{
    return document && document->isHTMLDocument() && document->htmlMode() != 2 && document->parseMode() == 1;
}

QUrl DocumentCSSOMServices::documentURL(DocumentImpl* document)
{
    return document ? document->url() : QUrl();
}

PageOrigin* DocumentCSSOMServices::documentOrigin(DocumentImpl* document)
{
    return document ? document->origin() : nullptr;
}

QUrl DocumentCSSOMServices::documentBaseURL(DocumentImpl* document)
{
    if (!document)
        return QUrl();
    return document->baseURL().isEmpty() ? document->url() : document->baseURL();
}

void DocumentCSSOMServices::updateStyleSelector(DocumentImpl* document, bool keepSheetList)
{
    if (document)
        document->updateStyleSelector(keepSheetList);
}

bool DocumentCSSOMServices::styleSheetListNeedsRebuild(DocumentImpl* document)
{
    return document && document->styleSheetListDirty();
}

void DocumentCSSOMServices::rebuildStyleSheetList(DocumentImpl* document, bool keep)
{
    if (document)
        document->rebuildStyleSheetList(keep);
}

bool DocumentCSSOMServices::sheetLoadedTest(NodeImpl* ownerNode)
{
    return !ownerNode || ownerNode->noteSheetDone();
}

bool DocumentCSSOMServices::pendingSheetNotice(NodeImpl* ownerNode)
{
    return !ownerNode || ownerNode->notePendingSheet();
}

void DocumentCSSOMServices::markStyleChanged(ElementImpl* element)
{
    if (element)
        element->setChanged(true);
}

void DocumentCSSOMServices::setInlineStyleChanged(ElementImpl* element)
{
    // The declaration is now the source: it is written back to the style attribute when read.
    if (element)
        element->setFlag(NodeImpl::InlineStyleStaleFlag, true);
}

orvel::CachedCSSStyleSheet* DocumentCSSOMServices::requestStyleSheet(
    DocumentImpl* document, const QString& url, const DOMString& charset)
{
    orvel::DocLoader* loader = document ? document->docLoader() : nullptr;
    return loader ? loader->requestStyleSheet(DOMString(url), charset.string()) : nullptr;
}

orvel::CachedImage* DocumentCSSOMServices::requestImage(DocumentImpl* document, const QString& url)
{
    orvel::DocLoader* loader = document ? document->docLoader() : nullptr;
    return loader ? loader->requestImage(DOMString(url)) : nullptr;
}

void DocumentCSSOMServices::addImageClient(orvel::CachedImage* image, orvel::CachedObjectClient* client)
{
    if (image && client)
        image->addClient(client);
}

void DocumentCSSOMServices::removeImageClient(orvel::CachedImage* image, orvel::CachedObjectClient* client)
{
    if (image && client)
        image->removeClient(client);
}

DOMString DocumentCSSOMServices::imageURL(orvel::CachedImage* image)
{
    return image ? image->url() : DOMString();
}

orvel::CachedFont* DocumentCSSOMServices::requestFont(DocumentImpl* document, const QString& url)
{
    orvel::DocLoader* loader = document ? document->docLoader() : nullptr;
    return loader ? loader->requestFont(DOMString(url)) : nullptr;
}

void DocumentCSSOMServices::addFontClient(orvel::CachedFont* font, orvel::CachedObjectClient* client)
{
    if (font && client)
        font->addClient(client);
}

void DocumentCSSOMServices::removeFontClient(orvel::CachedFont* font, orvel::CachedObjectClient* client)
{
    if (font && client)
        font->removeClient(client);
}

void DocumentCSSOMServices::webFontsChanged(DocumentImpl* document)
{
    // The styles name the arrived face only once they are computed again.
    if (document && document->renderer())
        document->recalcStyle(4);
    orvel::RenderObject* root = document ? document->renderer() : nullptr;
    if (root && root->isCanvasObject())
        static_cast<orvel::RenderCanvas*>(root)->markTextForFontChange();
    // The rebuilt fonts are marked until every document that uses them has been told; web fonts have
    // names of their own document, so this one was the last.
    orvel::Font::invalidateCachedFonts();
}

void DocumentCSSOMServices::install()
{
    static DocumentCSSOMServices services;
    CSSOMServices* current = cssomServices();
    if (typeid(*current) == typeid(CSSOMServices))
        setCSSOMServices(&services);
}

DocumentCSSOMServices::~DocumentCSSOMServices()
{
    if (m_queryStyle)
        m_queryStyle->deref();
}

orvel::RenderStyle* DocumentCSSOMServices::styleForQuery(NodeImpl* node)
{
    if (!node || !node->isElementNode())
        return nullptr;
    orvel::CSSStyleSelector* selector = node->document()->styleSelector();
    if (!selector)
        return nullptr;
    // Not the renderer's style: that one was matched with the real link states.
    orvel::RenderStyle* style = selector->styleForQuery(static_cast<ElementImpl*>(node));
    if (style)
        style->ref();
    if (m_queryStyle)
        m_queryStyle->deref();
    m_queryStyle = style;
    return style;
}

void DocumentCSSOMServices::registerSelectorNames(DocumentImpl* document, ParsedSelector* selector)
{
    orvel::CSSStyleSelector::registerSelectorNames(document, selector);
}

} // namespace DOM
