#include "css/cssom_services.h"

namespace DOM {

namespace {
CSSOMServices defaultServices;
CSSOMServices* installedServices = nullptr;
} // namespace

// FIXME: the document and element classes do not offer these services yet; until they do, the
// style objects behave as if they had no document.
DocumentImpl* CSSOMServices::documentOf(NodeImpl*)
{
    return nullptr;
}

bool CSSOMServices::isHTMLDocument(DocumentImpl*)
{
    return false;
}

bool CSSOMServices::inQuirksMode(DocumentImpl*)
{
    return false;
}

QUrl CSSOMServices::documentURL(DocumentImpl*)
{
    return QUrl();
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

orvel::CachedImage* CSSOMServices::requestImage(DocumentImpl*, const QString&)
{
    return nullptr;
}

CSSFontMetrics CSSOMServices::fontMetrics(const orvel::RenderStyle*)
{
    // The default font: 16 pixels, with the usual proportions.
    CSSFontMetrics metrics;
    metrics.pixelSize = 16;
    metrics.xHeight = 8;
    metrics.zeroWidth = 8;
    return metrics;
}

bool CSSOMServices::printing()
{
    return false;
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
