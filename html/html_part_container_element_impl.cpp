#include "html/html_part_container_element_impl.h"

#include "core/document_impl.h"
#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "html/widget_event_forwarding.h"
#include "part/orvel_part.h"
#include "rendering/render_widget.h"

#include <QCoreApplication>
#include <QEvent>

namespace DOM {

HTMLPartContainerElementImpl::HTMLPartContainerElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
}

HTMLPartContainerElementImpl::~HTMLPartContainerElementImpl()
{
    if (renderer())
        ElementImpl::detach();
    if (m_childWidget)
        m_childWidget->deleteLater();
}

bool HTMLPartContainerElementImpl::event(QEvent* event)
{
    if (event->type() == QEvent::Type(FrameResizeEventType)) {
        dispatchWindowEvent(RESIZE_EVENT, false, false);
        event->accept();
        return true;
    }
    return QObject::event(event);
}

void HTMLPartContainerElementImpl::recalcStyle(int change)
{
    requestContentIfPending();
    HTMLElementImpl::recalcStyle(change);
}

void HTMLPartContainerElementImpl::close()
{
    HTMLElementImpl::close();
    requestContentIfPending();
}

void HTMLPartContainerElementImpl::childLoadFailed()
{
    releaseChildWidget();
}

bool HTMLPartContainerElementImpl::handlesTypeItself(const QString& mimeType)
{
    Q_UNUSED(mimeType);
    return false;
}

void HTMLPartContainerElementImpl::markContentPending()
{
    m_contentPending = true;
    if (closed())
        setChanged(true);
}

void HTMLPartContainerElementImpl::requestContentIfPending()
{
    if (!m_contentPending)
        return;
    m_contentPending = false;
    requestContent();
}

void HTMLPartContainerElementImpl::setChildWidget(QWidget* widget)
{
    if (m_childWidget.data() == widget)
        return;
    QWidget* old = m_childWidget.data();
    m_childWidget = widget;
    if (widget)
        widget->hide();
    childWidgetChanged(widget);
    if (old) {
        old->hide();
        old->deleteLater();
    }
}

void HTMLPartContainerElementImpl::releaseChildWidget()
{
    setChildWidget(nullptr);
}

void HTMLPartContainerElementImpl::postFrameResize()
{
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(FrameResizeEventType)), 0);
}

void HTMLPartContainerElementImpl::flushFrameResizes()
{
    QCoreApplication::sendPostedEvents(nullptr, FrameResizeEventType);
}

void HTMLPartContainerElementImpl::slotEmitLoadEvent()
{
    dispatchHTMLEvent(LOAD_EVENT, false, false);
}

OrvelView* HTMLPartContainerElementImpl::childView() const
{
    OrvelPart* part = document() ? document()->part() : nullptr;
    return part && m_childWidget ? part->engineViewOfWidget(m_childWidget) : nullptr;
}

void HTMLPartContainerElementImpl::forwardToChildView(EventImpl* event)
{
    orvel::RenderObject* r = renderer();
    if (event->target() != static_cast<EventTargetImpl*>(this) || !r || !r->isWidgetObject())
        return;
    auto* box = static_cast<orvel::RenderWidget*>(r);
    if (!box->isOrvelWidgetActive() || !childView())
        return;
    if (isForwardedToWidget(event->id()) && box->forwardEvent(event))
        event->setDefaultHandled();
}

} // namespace DOM
