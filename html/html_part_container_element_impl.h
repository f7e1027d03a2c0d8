#ifndef ORVEL_HTML_HTML_PART_CONTAINER_ELEMENT_IMPL_H
#define ORVEL_HTML_HTML_PART_CONTAINER_ELEMENT_IMPL_H

#include "html/html_element_impl.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class OrvelPart;
class OrvelView;

namespace DOM {

// Base of the elements whose content another component shows (frames, iframes, objects, embeds, applets). It
// loads nothing itself: it decides when the content must be requested and asks the component, which hands the
// child's widget back through setChildWidget.
class HTMLPartContainerElementImpl : public QObject, public HTMLElementImpl {
    Q_OBJECT
public:
    // The posted event by which a child view's resize reaches its element.
    static constexpr int FrameResizeEventType = 12336;

    explicit HTMLPartContainerElementImpl(DocumentImpl* document);
    ~HTMLPartContainerElementImpl() override;

    bool event(QEvent* event) override;
    void recalcStyle(int change) override;
    void close() override;

    virtual void childWidgetChanged(QWidget* widget) = 0;
    virtual void childLoadFailed();
    virtual bool handlesTypeItself(const QString& mimeType);
    virtual void requestContent() = 0;

    void markContentPending();
    void requestContentIfPending();
    bool contentPending() const { return m_contentPending; }
    void setChildWidget(QWidget* widget);
    void releaseChildWidget();
    QWidget* childWidget() const { return m_childWidget; }

    void postFrameResize();
    static void flushFrameResizes();

    // The engine view hosted as the child widget, or null for a plug-in's widget or none.
    OrvelView* childView() const;

public Q_SLOTS:
    void slotEmitLoadEvent();

protected:
    // Events aimed at the element go to a hosted, active engine view first.
    void forwardToChildView(EventImpl* event);
    bool m_contentPending = true;

private:
    QPointer<QWidget> m_childWidget;
};

} // namespace DOM

#endif
