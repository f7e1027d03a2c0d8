#include "platform/zwidgetsaddons/zcursor.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace ZCursor {

namespace {

const char filterName[] = "ZCursorAutoHide";

// Watches the widget (and its viewport) and swaps the blank cursor in and out.
class AutoHider : public QObject {
public:
    AutoHider(QWidget* widget, QWidget* surface)
        : QObject(widget)
        , m_widget(widget)
        , m_surface(surface)
    {
        setObjectName(QLatin1String(filterName));
        widget->installEventFilter(this);
        if (surface != widget)
            surface->installEventFilter(this);
    }

    ~AutoHider() override { show(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        Q_UNUSED(watched);
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            hide();
            break;
        case QEvent::MouseMove:
        case QEvent::Leave:
        case QEvent::FocusOut:
        case QEvent::WindowDeactivate:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            show();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void hide()
    {
        if (m_hidden || !m_surface || !m_surface->underMouse())
            return;
        m_hadCursor = m_surface->testAttribute(Qt::WA_SetCursor);
        m_cursor = m_surface->cursor();
        m_surface->setCursor(Qt::BlankCursor);
        m_hidden = true;
    }

    void show()
    {
        if (!m_hidden || !m_surface)
            return;
        if (m_hadCursor)
            m_surface->setCursor(m_cursor);
        else
            m_surface->unsetCursor();
        m_hidden = false;
    }

    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_surface;
    QCursor m_cursor;
    bool m_hadCursor = false;
    bool m_hidden = false;
};

} // namespace

void setAutoHideCursor(QWidget* widget, bool enable, bool customEventFilter)
{
    Q_UNUSED(customEventFilter);
    if (!widget)
        return;
    QObject* existing = widget->findChild<QObject*>(QLatin1String(filterName), Qt::FindDirectChildrenOnly);
    if (!enable) {
        delete existing;
        return;
    }
    if (existing)
        return;
    QWidget* surface = widget;
    if (auto area = qobject_cast<QAbstractScrollArea*>(widget))
        surface = area->viewport();
    new AutoHider(widget, surface);
}

} // namespace ZCursor
