/*
 * Gives the CSS object model its answers while no other services are installed, and holds the one
 * pointer that decides who answers. cssomServices() returns the installed object, or
 * defaultServices while that pointer is null, so a question reaches either an override or the
 * plain method here. An installed subclass inherits these answers for whatever it does not
 * override. Apart from the pointer the defaults keep no state, so they can be asked in any order.
 */
#include "css/cssom_services.h"

#include "style/render_style.h"

#include "core/document_impl.h"
#include "core/node_impl.h"
#include "rendering/render_utilities.h"

namespace DOM {

namespace {
CSSOMServices defaultServices;
// Borrowed, not owned: it must be replaced or reset through setCSSOMServices() before the object
// it points to is destroyed.
CSSOMServices* installedServices = nullptr;
} // namespace

DocumentImpl* CSSOMServices::documentOf(NodeImpl* node)
{
    // A null node gives a null document, which isHTMLDocument() accepts in turn.
    return node ? node->document() : nullptr;
}

bool CSSOMServices::isHTMLDocument(DocumentImpl* document)
{
    return document && document->isHTMLDocument();
}

// The answers for objects without a document: strict mode, no base URL, no change notices and
// no loader. The document installs the services it answers for itself.

bool CSSOMServices::inQuirksMode(DocumentImpl*)
{
    return false;
}

QUrl CSSOMServices::documentURL(DocumentImpl*)
{
    return QUrl();
}

PageOrigin* CSSOMServices::documentOrigin(DocumentImpl*)
{
    return nullptr;
}

QUrl CSSOMServices::documentBaseURL(DocumentImpl*)
{
    return QUrl();
}

void CSSOMServices::updateStyleSelector(DocumentImpl*, bool) { }

bool CSSOMServices::styleSheetListNeedsRebuild(DocumentImpl*)
{
    return false;
}

void CSSOMServices::rebuildStyleSheetList(DocumentImpl*, bool) { }

bool CSSOMServices::sheetLoadedTest(NodeImpl*)
{
    // requestStyleSheet() below starts no load, so there is none to wait for.
    return true;
}

bool CSSOMServices::pendingSheetNotice(NodeImpl*)
{
    return true;
}

void CSSOMServices::markStyleChanged(ElementImpl*) { }

void CSSOMServices::setInlineStyleChanged(ElementImpl*) { }

orvel::CachedCSSStyleSheet* CSSOMServices::requestStyleSheet(DocumentImpl*, const QString&, const DOMString&)
{
    return nullptr;
}

orvel::CachedFont* CSSOMServices::requestFont(DocumentImpl*, const QString&)
{
    return nullptr;
}

void CSSOMServices::addFontClient(orvel::CachedFont*, orvel::CachedObjectClient*) { }

void CSSOMServices::removeFontClient(orvel::CachedFont*, orvel::CachedObjectClient*) { }

void CSSOMServices::webFontsChanged(DocumentImpl*) { }

DOMString CSSOMServices::imageURL(orvel::CachedImage*)
{
    return DOMString();
}

void CSSOMServices::updateLayoutForQuery(NodeImpl*) { }

orvel::RenderStyle* CSSOMServices::styleForQuery(NodeImpl*)
{
    return nullptr;
}

CSSLayoutBox CSSOMServices::layoutBox(NodeImpl*)
{
    // The default box has exists false, so its zero sizes stand for a missing render object, not
    // for an empty box.
    return CSSLayoutBox();
}

orvel::CachedImage* CSSOMServices::requestImage(DocumentImpl*, const QString&)
{
    return nullptr;
}

void CSSOMServices::addImageClient(orvel::CachedImage*, orvel::CachedObjectClient*) { }

void CSSOMServices::removeImageClient(orvel::CachedImage*, orvel::CachedObjectClient*) { }

CSSFontMetrics CSSOMServices::fontMetrics(const orvel::RenderStyle* style)
{
    // The style's font size with the usual proportions; 16 pixels for a style without a size.
    const int size = style && style->fontData().size ? style->fontData().size : 16;
    CSSFontMetrics metrics;
    metrics.pixelSize = size;
    // A size of 15 gives an xHeight of 7.5 but a zeroWidth of 7, because the second division is
    // between integers. A positive size cannot give the -1 that marks a missing glyph.
    metrics.xHeight = size / 2.0;
    metrics.zeroWidth = size / 2;
    return metrics;
}

void CSSOMServices::registerSelectorNames(DocumentImpl*, ParsedSelector*) { }

bool CSSOMServices::printing()
{
    return orvel::printingPainter();
}

CSSOMServices* cssomServices()
{
    return installedServices ? installedServices : &defaultServices;
}

void setCSSOMServices(CSSOMServices* services)
{
    installedServices = services;
}

} // namespace DOM
