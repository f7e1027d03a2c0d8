/*
 * Connects the style object model to the live document: requests go to the document, its loader,
 * its elements or its style selector, and null arguments mostly give a neutral answer instead of a
 * crash. One static object, put in place by install(), serves every document. Its only state is
 * the style handed out by the last query, which it keeps referenced until the next one replaces
 * it. Callers that want current values run updateLayoutForQuery() first, since styleForQuery() and
 * layoutBox() do not bring layout up to date themselves.
 */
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
    // An htmlMode() of 2 answers false whatever the parse mode is; a null or non-HTML document is
    // never in quirks mode.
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
    // A document without a base of its own resolves relative addresses against its own URL.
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
    // A sheet without an owner node has nobody to ask, so the answer is true, here and in
    // pendingSheetNotice().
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
    // Either the document or its loader may be absent, and both cases give null, so callers of the
    // three request methods must expect no object back.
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
    // Adding and removing test the same two pointers, so a pair of calls with a null image or
    // client does nothing on both sides and stays balanced.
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
    // The renderer is read again after the recalculation instead of being kept from before it, so
    // a root that was replaced or removed meanwhile is not touched.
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
    // The comparison is for the exact type: only the plain default services are replaced. A
    // derived object stays, including this one, so calling install() again changes nothing.
    if (typeid(*current) == typeid(CSSOMServices))
        setCSSOMServices(&services);
}

DocumentCSSOMServices::~DocumentCSSOMServices()
{
    // Drops the reference kept for the last queried style.
    if (m_queryStyle)
        m_queryStyle->deref();
}

orvel::RenderStyle* DocumentCSSOMServices::styleForQuery(NodeImpl* node)
{
    if (!node || !node->isElementNode())
        return nullptr;
    // The two early returns leave the previously held style alone; only a query that reaches the
    // selector ends its life.
    orvel::CSSStyleSelector* selector = node->document()->styleSelector();
    if (!selector)
        return nullptr;
    // Not the renderer's style: that one was matched with the real link states.
    orvel::RenderStyle* style = selector->styleForQuery(static_cast<ElementImpl*>(node));
    // The new style is referenced before the old one is released because both may be the same
    // object. With a count of 1 it goes to 2 and back to 1; in the other order it would reach 0
    // first and could be destroyed.
    if (style)
        style->ref();
    if (m_queryStyle)
        m_queryStyle->deref();
    // One slot serves all documents, so a query on another document also ends the earlier style's
    // validity. A null style is stored too and leaves nothing held. Callers that need a style
    // longer must take their own reference.
    m_queryStyle = style;
    return style;
}

void DocumentCSSOMServices::updateLayoutForQuery(NodeImpl* node)
{
    // A query from inside the style recalculation (an editing command run by it, say) reads the
    // tree as it stands: recalculating again from there would recurse.
    DocumentImpl* document = node ? node->document() : nullptr;
    if (document && !document->inStyleRecalc())
        document->updateLayout();
}

CSSLayoutBox DocumentCSSOMServices::layoutBox(NodeImpl* node)
{
    // A node without a render object returns the box with its defaults, and exists is what tells
    // that apart from a box whose sizes are all zero.
    CSSLayoutBox box;
    const orvel::RenderObject* object = node ? node->renderer() : nullptr;
    if (!object)
        return box;
    box.exists = true;
    // Only out-of-flow and relative positioning count here.
    box.positioned = object->flag(orvel::RenderObject::IsOutOfFlowPositioned)
        || object->flag(orvel::RenderObject::IsRelativelyPositioned);
    box.contentWidth = object->innerContentWidth();
    box.contentHeight = object->innerContentHeight();
    // Table layout keeps a mark of its own in a cell's vertical margins; a cell has none.
    const bool cell = object->isTableCellObject();
    // The three arrays share one order: top, right, bottom, left. A table cell with a padding of 4
    // on the left gives margin[3] = 0 and padding[3] = 4. A new array must keep this order, since
    // the loop below copies by index.
    const int margins[4] = {cell ? 0 : object->marginTop(), cell ? 0 : object->marginRight(),
        cell ? 0 : object->marginBottom(), cell ? 0 : object->marginLeft()};
    const int paddings[4]
        = {object->paddingTop(), object->paddingRight(), object->paddingBottom(), object->paddingLeft()};
    const int borders[4] = {
        object->borderTopWidth(), object->borderRightWidth(), object->borderBottomWidth(), object->borderLeftWidth()};
    for (int side = 0; side < 4; ++side) {
        box.margin[side] = margins[side];
        box.padding[side] = paddings[side];
        box.border[side] = borders[side];
    }
    return box;
}

void DocumentCSSOMServices::registerSelectorNames(DocumentImpl* document, ParsedSelector* selector)
{
    orvel::CSSStyleSelector::registerSelectorNames(document, selector);
}

} // namespace DOM
