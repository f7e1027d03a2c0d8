#ifndef ORVEL_HTML_ELEMENT_DOCUMENT_SERVICES_H
#define ORVEL_HTML_ELEMENT_DOCUMENT_SERVICES_H

#include "core/dom_string.h"

#include <QString>

namespace DOM {
class DocumentImpl;
class HTMLImageElementImpl;
class HTMLMapElementImpl;
} // namespace DOM

namespace orvel {

// What the image, map, frame and object elements need of their document beyond the core document:
// the queue of image load events, the table of image maps, the frame URL policy and a synchronous
// layout. The default implementation hands them to the document: the queue to the core document, the
// map table to the HTML document (other documents keep none). Tests may install their own.
class ElementDocumentServices {
public:
    virtual ~ElementDocumentServices();

    // Queues the element's load or error event; a 0 ms timer dispatches the queue in request order.
    virtual void dispatchImageLoadEventSoon(DOM::DocumentImpl* document, DOM::HTMLImageElementImpl* image);
    // Takes every queued entry of the element out; called before the element goes away.
    virtual void removeImageFromLoadEventLists(DOM::DocumentImpl* document, DOM::HTMLImageElementImpl* image);
    // Dispatches every queued event of the document now.
    virtual void flushImageLoadEvents(DOM::DocumentImpl* document);

    // The image maps of an HTML document by key. Other documents keep none: adding does nothing there.
    virtual void addMap(DOM::DocumentImpl* document, const QString& key, DOM::HTMLMapElementImpl* map);
    // Takes the entry out only while it still points to this map: another map of the same name keeps its own.
    virtual void removeMap(DOM::DocumentImpl* document, const QString& key, DOM::HTMLMapElementImpl* map);
    // The map for a use-map reference: the text after the first "#", or all of it, matched exactly.
    virtual DOM::HTMLMapElementImpl* findMap(DOM::DocumentImpl* document, const DOM::DOMString& useMap) const;

    // Whether a frame or object of the document may load the URL: the document's frame policy (never
    // without a component, nor an ad, a local file from a remote page or a second level of a page).
    virtual bool isURLAllowed(DOM::DocumentImpl* document, const QString& url) const;
    // Brings style and layout of the document up to date.
    virtual void updateLayout(DOM::DocumentImpl* document);

    // Never null. setInstance does not take ownership; null restores the default.
    static ElementDocumentServices* instance();
    static void setInstance(ElementDocumentServices* services);
};

} // namespace orvel

#endif
