// The document's load events: DOMContentLoaded's default action, the queue of image load events,
// and whether the document is ready for its first layout.

#include "core/document_impl.h"

#include "core/element_impl.h"
#include "core/event_impl.h"
#include "core/local_name_ids.h"
#include "rendering/render_object.h"

#include <QTimerEvent>

namespace DOM {

// Runs the content-loaded step as a default event action, sends image load events later from a
// zero-delay timer, and answers whether layout can begin. Images wait in one list and move to a
// second when a flush starts, so an image queued by a load handler waits for another flush.
// Forgetting an image clears it from both lists, which also works while handlers are running.
void DocumentImpl::defaultEventHandler(EventImpl* event)
{
    if (event->id() == DOMCONTENTLOADED_EVENT && !event->propagationStopped() && !event->defaultPrevented())
        contentLoaded();
}

// ---- Image load events ----

void DocumentImpl::dispatchImageLoadEventSoon(ElementImpl* image)
{
    if (!image)
        return;
    m_imageLoadEventsSoon.append(image);
    if (!m_imageLoadEventTimer)
        m_imageLoadEventTimer = startTimer(0, Qt::CoarseTimer);
}

void DocumentImpl::forgetImageLoadEvents(ElementImpl* image)
{
    // An image may be queued more than once, so every copy goes.
    m_imageLoadEventsSoon.removeAll(image);
    m_imageLoadEventsDispatching.removeAll(image);
    if (m_imageLoadEventsSoon.isEmpty() && m_imageLoadEventTimer) {
        killTimer(m_imageLoadEventTimer);
        m_imageLoadEventTimer = 0;
    }
}

void DocumentImpl::flushImageLoadEvents()
{
    // A handler that calls back in here while images are still waiting must not swap the lists.
    // The timer is left running, so newly queued images still get their turn.
    if (!m_imageLoadEventsDispatching.isEmpty())
        return;
    if (m_imageLoadEventTimer) {
        killTimer(m_imageLoadEventTimer);
        m_imageLoadEventTimer = 0;
    }
    m_imageLoadEventsDispatching.swap(m_imageLoadEventsSoon);
    // Handlers may destroy the document's last outside hold.
    nodeRef();
    while (!m_imageLoadEventsDispatching.isEmpty()) {
        ElementImpl* image = m_imageLoadEventsDispatching.takeFirst();
        image->dispatchLoadEvent();
    }
    // This may release the last hold, so no member may be touched after it.
    nodeDeref();
}

void DocumentImpl::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_imageLoadEventTimer)
        flushImageLoadEvents();
}

// ---- Readiness ----

bool DocumentImpl::isReadyForLayout() const
{
    if (!renderer() || (m_pendingSheetCount > 0 && !m_ignorePendingSheets))
        return false;
    if (!isHTMLDocument())
        return true;
    NodeImpl* root = documentElement();
    if (!root)
        return false;
    NodeImpl* body = nullptr;
    for (NodeImpl* child = root->firstChild(); child; child = child->nextSibling()) {
        if (!child->isElementNode())
            continue;
        // A frameset wins over any body, even one found earlier; among several bodies the last one
        // counts.
        if (child->id() == makeCombinedId(xhtmlNamespace, ID_FRAMESET)) {
            body = child;
            break;
        }
        if (child->id() == makeCombinedId(xhtmlNamespace, ID_BODY))
            body = child;
    }
    return body && body->renderer();
}

} // namespace DOM
