/*
 * Carries out requests of elements against the document passed in with each call. A null document
 * is accepted throughout: actions do nothing and queries give null or false. The map calls go
 * through htmlDocument(), which also turns away documents that are not HTML. Callers reach the
 * object through instance(), whose target setInstance() can swap for the whole process.
 */
#include "html/element_document_services.h"

#include "core/document_impl.h"
#include "html/html_document_impl.h"
#include "html/html_image_element_impl.h"
#include "part/orvel_part.h"

namespace orvel {

namespace {

DOM::HTMLDocumentImpl* htmlDocument(DOM::DocumentImpl* document)
{
    // The cast is tried only when the document says it is HTML, and a failed cast gives null too,
    // so callers need a single null test.
    return document && document->isHTMLDocument() ? dynamic_cast<DOM::HTMLDocumentImpl*>(document) : nullptr;
}

ElementDocumentServices s_default;
// Starts at the built-in object, so instance() works without any setup.
ElementDocumentServices* s_current = &s_default;

} // namespace

ElementDocumentServices::~ElementDocumentServices() = default;

void ElementDocumentServices::dispatchImageLoadEventSoon(DOM::DocumentImpl* document, DOM::HTMLImageElementImpl* image)
{
    if (document)
        document->dispatchImageLoadEventSoon(image);
}

void ElementDocumentServices::removeImageFromLoadEventLists(
    DOM::DocumentImpl* document, DOM::HTMLImageElementImpl* image)
{
    if (document)
        document->forgetImageLoadEvents(image);
}

void ElementDocumentServices::flushImageLoadEvents(DOM::DocumentImpl* document)
{
    if (document)
        document->flushImageLoadEvents();
}

void ElementDocumentServices::addMap(DOM::DocumentImpl* document, const QString& key, DOM::HTMLMapElementImpl* map)
{
    if (DOM::HTMLDocumentImpl* html = htmlDocument(document))
        html->addMap(key, map);
}

void ElementDocumentServices::removeMap(DOM::DocumentImpl* document, const QString& key, DOM::HTMLMapElementImpl* map)
{
    if (DOM::HTMLDocumentImpl* html = htmlDocument(document))
        html->removeMap(key, map);
}

DOM::HTMLMapElementImpl* ElementDocumentServices::findMap(
    DOM::DocumentImpl* document, const DOM::DOMString& useMap) const
{
    DOM::HTMLDocumentImpl* html = htmlDocument(document);
    return html ? html->findMap(useMap) : nullptr;
}

bool ElementDocumentServices::isURLAllowed(DOM::DocumentImpl* document, const QString& url) const
{
    // Without a document there is no policy to ask, so the URL is refused.
    return document && document->isURLAllowed(url);
}

void ElementDocumentServices::updateLayout(DOM::DocumentImpl* document)
{
    // Style alone is not enough: an image's displayed size is read from its laid-out box.
    if (document)
        document->updateLayout();
}

ElementDocumentServices* ElementDocumentServices::instance()
{
    return s_current;
}

void ElementDocumentServices::setInstance(ElementDocumentServices* services)
{
    // Only the pointer is stored: an installed object must stay alive until another one, or null,
    // replaces it.
    s_current = services ? services : &s_default;
}

} // namespace orvel
