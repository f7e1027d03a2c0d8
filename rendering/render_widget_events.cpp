// Input between a hosted widget and its page. The widget's own key and focus events become DOM
// events first (eventFilter); a DOM event dispatched at the element comes back as the matching Qt
// event delivered straight to the right widget (handleDomEvent). Offscreen widgets sit far above
// their boxes and get mouse input only this second way.

#include "rendering/render_widget.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/event_name_ref.h"
#include "core/key_event_impl.h"
#include "core/mouse_event_modifiers.h"
#include "part/orvel_part.h"
#include "platform/rulo/zurl_requester.h"
#include "view/orvel_view.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace orvel {

namespace {

// Set while the filter hands a focus event to the widget itself, so that it lets that one pass.
bool s_forwardingFocusEvent = false;

// Reaches the protected handlers of any widget; the calls stay virtual.
class HandlerAccess : public QWidget {
public:
    using QWidget::contextMenuEvent;
    using QWidget::event;
    using QWidget::focusInEvent;
    using QWidget::focusOutEvent;
    using QWidget::keyPressEvent;
    using QWidget::keyReleaseEvent;
    using QWidget::mouseDoubleClickEvent;
    using QWidget::mouseMoveEvent;
    using QWidget::mousePressEvent;
    using QWidget::mouseReleaseEvent;
    using QWidget::wheelEvent;
};

// The cast to Event is unchecked: the caller must pair each handler with the event class that Qt
// uses for that event type.
template <class Event> void callHandler(QWidget* widget, void (QWidget::*handler)(Event*), QEvent* event)
{
    (widget->*handler)(static_cast<Event*>(event));
}

// Enter and hover events go through sendEvent because deliverToWidgetHandler has no case for them.
// Hover events follow only for widgets with WA_Hover; the old position (-1, -1) lies outside the
// widget and the new one (0, 0) inside, so it reads as an entry.
void sendEnter(QWidget* widget)
{
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(widget, &enter);
    if (widget && widget->testAttribute(Qt::WA_Hover)) {
        QHoverEvent hover(QEvent::HoverEnter, QPointF(0, 0), QPointF(-1, -1));
        QCoreApplication::sendEvent(widget, &hover);
    }
}

// Mirror of sendEnter: the positions are swapped, so the hover goes from (0, 0) inside to (-1, -1)
// outside.
void sendLeave(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
    if (widget && widget->testAttribute(Qt::WA_Hover)) {
        QHoverEvent hover(QEvent::HoverLeave, QPointF(-1, -1), QPointF(0, 0));
        QCoreApplication::sendEvent(widget, &hover);
    }
}

// DOM numbers the buttons 0, 1, 2 for left, middle, right, while Qt's values are bit flags, so the
// index can't simply be cast. Any other index gives NoButton.
Qt::MouseButton buttonForDomIndex(int index)
{
    switch (index) {
    case 0:
        return Qt::LeftButton;
    case 1:
        return Qt::MiddleButton;
    case 2:
        return Qt::RightButton;
    default:
        return Qt::NoButton;
    }
}

} // namespace

// Calling the handler directly matters because this object is itself an event filter on the hosted
// widget: a key sent with sendEvent would enter eventFilter and be dispatched to the DOM again. It
// also means that nothing passes an ignored event on to the parent widget; forwardMouseEvent does
// that climb itself. A type without a case here is dropped and its accepted flag stays as it was.
void RenderWidget::deliverToWidgetHandler(QWidget* widget, QEvent* event)
{
    if (!widget || !event)
        return;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        callHandler<QMouseEvent>(widget, &HandlerAccess::mousePressEvent, event);
        break;
    case QEvent::MouseButtonRelease:
        callHandler<QMouseEvent>(widget, &HandlerAccess::mouseReleaseEvent, event);
        break;
    case QEvent::MouseButtonDblClick:
        callHandler<QMouseEvent>(widget, &HandlerAccess::mouseDoubleClickEvent, event);
        break;
    case QEvent::MouseMove:
        callHandler<QMouseEvent>(widget, &HandlerAccess::mouseMoveEvent, event);
        break;
    case QEvent::KeyPress:
        callHandler<QKeyEvent>(widget, &HandlerAccess::keyPressEvent, event);
        break;
    case QEvent::KeyRelease:
        // A line edit finishes some keys (its completion and shortcuts) in event(), not in the
        // release handler.
        if (qobject_cast<QLineEdit*>(widget))
            (widget->*(&HandlerAccess::event))(event);
        else
            callHandler<QKeyEvent>(widget, &HandlerAccess::keyReleaseEvent, event);
        break;
    case QEvent::FocusIn:
        callHandler<QFocusEvent>(widget, &HandlerAccess::focusInEvent, event);
        break;
    case QEvent::FocusOut:
        callHandler<QFocusEvent>(widget, &HandlerAccess::focusOutEvent, event);
        break;
    case QEvent::Wheel:
        callHandler<QWheelEvent>(widget, &HandlerAccess::wheelEvent, event);
        break;
    case QEvent::ContextMenu:
        callHandler<QContextMenuEvent>(widget, &HandlerAccess::contextMenuEvent, event);
        break;
    default:
        break;
    }
}

// Returning true stops Qt from delivering the event to the widget, false lets it through. Key
// events are stopped when dispatchKeyEvent says so; focus events always are, since the widget has
// already had them by then.
bool RenderWidget::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* widget = m_hostedWidget;
    // A child view handles its own input; an offscreen widget's comes through the page.
    if (qobject_cast<OrvelView*>(widget) || isOrvelWidgetActive())
        return false;
    DOM::NodeImpl* element = isAnonymous() ? nullptr : node();
    // With no element there is nothing to dispatch to, and the event is stopped here.
    if (!element)
        return true;
    if (s_forwardingFocusEvent)
        return false;

    // What the event runs may remove the element and this object; both stay valid until the
    // references are released below.
    ref();
    // The element needs its own reference because the code after the switch still uses it,
    // whatever the dispatch removed from the document.
    element->ref();
    bool result = false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        result = element->dispatchKeyEvent(static_cast<QKeyEvent*>(event), false);
        break;
    // The widget handles the focus event first, through a nested sendEvent that passes this
    // filter, and only then does the document learn of its new focus node. The true result
    // prevents a second delivery.
    case QEvent::FocusIn:
        s_forwardingFocusEvent = true;
        QCoreApplication::sendEvent(watched, event);
        s_forwardingFocusEvent = false;
        if (DOM::DocumentImpl* doc = element->document())
            doc->setFocusNode(element);
        result = true;
        break;
    case QEvent::FocusOut:
        s_forwardingFocusEvent = true;
        QCoreApplication::sendEvent(watched, event);
        s_forwardingFocusEvent = false;
        // A pop-up, such as the widget's own menu, takes the focus only for a while, so the edit
        // isn't treated as finished.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            commitChange();
        result = true;
        break;
    case QEvent::Wheel: {
        OrvelView* host = m_hostView;
        QWidget* contents = host ? host->QScrollArea::widget() : nullptr;
        if (host && widget && widget->parentWidget() == contents) {
            // Only a purely sideways turn counts as horizontal: a delta of (120, 0) does, (120,
            // 120) is judged by the vertical extent.
            const bool horizontal = static_cast<QWheelEvent*>(event)->angleDelta().x() != 0
                && static_cast<QWheelEvent*>(event)->angleDelta().y() == 0;
            const bool canScroll = horizontal ? host->contentsWidth() > host->visibleWidth()
                                              : host->contentsHeight() > host->visibleHeight();
            // While a wheel scroll of the page is under way, a widget that slides under the
            // pointer must not capture it, so the event goes to the host view instead of the
            // widget. If the page has no room to scroll in that direction, the widget gets the
            // wheel as usual.
            if (canScroll && host->isScrollingFromMouseWheel()) {
                event->ignore();
                QCoreApplication::sendEvent(host, event);
                result = true;
            }
        }
        break;
    }
    default:
        break;
    }
    element->deref();
    // The count must be read before deref(), which may destroy this object; no member may be
    // touched after it. Normally the count is 2 here, one for the tree and one for this filter. If
    // a script detached the object during the event, the tree's share is gone, the count is 1 and
    // deref() destroys it. True is then returned, so that Qt doesn't go on to deliver to a widget
    // that may be deleted.
    const bool lastReference = refCount() == 1;
    deref();
    return result || lastReference;
}

// The events built here live on the stack, except for key events, which use the Qt event that the
// DOM event carries. The result is the event's accepted flag where a handler can refuse it;
// entering and leaving never count as consumed.
bool RenderWidget::handleDomEvent(DOM::EventImpl* event)
{
    QWidget* widget = m_hostedWidget;
    if (!widget || !event)
        return false;
    switch (event->id()) {
    case DOM::DOMFOCUSIN_EVENT:
    case DOM::DOMFOCUSOUT_EVENT: {
        QFocusEvent focus(
            event->id() == DOM::DOMFOCUSIN_EVENT ? QEvent::FocusIn : QEvent::FocusOut, Qt::OtherFocusReason);
        // This runs the focus handler only; Qt's own record of the focus widget doesn't change. A
        // widget with a focus proxy has its proxy do the focus work, so the proxy gets the event.
        deliverToWidgetHandler(widget->focusProxy() ? widget->focusProxy() : widget, &focus);
        return focus.isAccepted();
    }
    case DOM::MOUSEOVER_EVENT:
        sendEnter(widget);
        if (DOM::DocumentImpl* doc = document(); doc && doc->part())
            doc->part()->resetHoverText();
        return false;
    case DOM::MOUSEOUT_EVENT: {
        // The pointer may have been over an inner child, which is then the one that has to hear of
        // the leave. The QPointer reads null if that child has died, and the hosted widget gets
        // the event instead.
        QWidget* receiver = m_widgetUnderMouse ? m_widgetUnderMouse.data() : widget;
        sendLeave(receiver);
        m_widgetUnderMouse = nullptr;
        return false;
    }
    case DOM::KEYUP_EVENT:
    case DOM::KEYPRESS_EVENT: {
        // The event id alone doesn't prove the class, so the kind is checked before the
        // static_cast below.
        if (!event->isKeyboardEvent() && !event->isTextInputEvent())
            return false;
        auto* keyEvent = static_cast<DOM::KeyEventBaseImpl*>(event);
        if (keyEvent->isSynthetic() && !acceptsScriptKeyEvents())
            return false;
        QKeyEvent* key = keyEvent->qKeyEvent();
        if (!key)
            return false;
        if (event->id() == DOM::KEYUP_EVENT) {
            // The flag is set first because handlers refuse by calling ignore(), as QWidget's
            // default key handlers do; whatever is still accepted afterwards counts as consumed.
            key->accept();
            deliverToWidgetHandler(widget, key);
            return key->isAccepted();
        }
        // The handler for the extra release below can delete the widget, so the guard is tested
        // before the press is delivered.
        QPointer<QWidget> guard(widget);
        if (key->isAutoRepeat()) {
            // Widgets expect a release before each repeated press.
            QKeyEvent release(
                QEvent::KeyRelease, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
            deliverToWidgetHandler(widget, &release);
            if (!guard)
                return false;
        }
        key->accept();
        // A compound widget keeps its keyboard focus in an inner child, which focusWidget() names;
        // the press goes there.
        deliverToWidgetHandler(widget->focusWidget() ? widget->focusWidget() : widget, key);
        return key->isAccepted();
    }
    case DOM::MOUSEDOWN_EVENT:
    case DOM::MOUSEUP_EVENT:
    case DOM::MOUSEMOVE_EVENT:
    case DOM::MOUSESCROLL_EVENT:
        // The isMouseEvent test has to come first, since forwardMouseEvent casts without checking.
        return event->isMouseEvent() && forwardMouseEvent(event);
    default:
        return false;
    }
}

// Works in stages: take the buttons and modifiers from the Qt event or the DOM fields, convert the
// position to widget coordinates, update which child is under the pointer, choose the receiver,
// then deliver and let ignored events climb. A press records its receiver in the host view as the
// mouse target, and later moves and the release follow that target.
bool RenderWidget::forwardMouseEvent(DOM::EventImpl* domEvent)
{
    auto* mouse = static_cast<DOM::MouseEventImpl*>(domEvent);
    QWidget* widget = m_hostedWidget;
    OrvelView* host = m_hostView;
    if (!widget || !host)
        return false;
    const int id = domEvent->id();

    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    Qt::Orientation orientation = Qt::Vertical;
    if (QMouseEvent* source = mouse->qEvent()) {
        // The type is the Qt event's own, which may be finer than the DOM id: a double click stays
        // a double click.
        type = source->type();
        button = source->button();
        buttons = source->buttons();
        modifiers = source->modifiers();
    } else {
        // Made by a script: everything comes from the DOM fields.
        button = buttonForDomIndex(mouse->button());
        buttons = button;
        if (id == DOM::MOUSEDOWN_EVENT) {
            type = QEvent::MouseButtonPress;
        } else if (id == DOM::MOUSEUP_EVENT) {
            type = QEvent::MouseButtonRelease;
        } else {
            type = QEvent::MouseMove;
            // Qt reports a move with NoButton as its button and shows held buttons only in the
            // buttons set, which keeps its value here.
            button = Qt::NoButton;
        }
        if (mouse->orientation() == 1)
            orientation = Qt::Horizontal;
        modifiers = DOM::qtModifiersOf(*mouse);
    }

    const QPoint origin = widgetContentOrigin();
    // Client coordinates are relative to the visible part of the page; adding the scroll offset
    // makes them document coordinates, and subtracting the content origin makes them the widget's.
    // With clientY 50, a scroll offset of 300 and an origin at 320, y is 30.
    QPoint point(
        int(mouse->clientX()) + host->contentsX() - origin.x(), int(mouse->clientY()) + host->contentsY() - origin.y());
    if (id == DOM::MOUSEMOVE_EVENT && host->mouseEventsTarget()) {
        // A drag that left the widget keeps feeding it at its edges.
        point.setX(qBound(0, point.x(), widget->width()));
        // qBound includes the upper limit: in a widget 20 high, a y of 35 becomes 20, one past the
        // last pixel row.
        point.setY(qBound(0, point.y(), widget->height()));
    }

    // childAt finds the innermost visible child, or null when the point hits only the widget
    // itself.
    QWidget* child = widget->childAt(point);
    if (child)
        point = child->mapFrom(widget, point);

    // Only inner children are tracked here; the hosted widget's own enter and leave come from the
    // mouseover and mouseout cases of handleDomEvent. Moving from a child to bare widget area
    // therefore sends one leave and no enter.
    if (child != m_widgetUnderMouse.data() && id != DOM::MOUSESCROLL_EVENT) {
        if (m_widgetUnderMouse)
            sendLeave(m_widgetUnderMouse.data());
        if (child)
            sendEnter(child);
        m_widgetUnderMouse = child;
    }

    // A QPointer, because each handler called below can delete the receiver.
    QPointer<QWidget> receiver;
    if (id == DOM::MOUSEDOWN_EVENT) {
        // Line edits and file choosers keep buttons and editors as children that take the click.
        const bool childTakesPress = child
            && (qobject_cast<QScrollBar*>(child) || qobject_cast<ZUrlRequester*>(widget)
                || qobject_cast<QLineEdit*>(widget));
        receiver = childTakesPress ? child : widget;
        host->setMouseEventsTarget(receiver);
    } else if (QWidget* target = host->mouseEventsTarget()) {
        // Another widget holds the mouse, for instance during a drag that started there, so this
        // one must not react.
        if (target != widget && !widget->isAncestorOf(target))
            return false;
        receiver = target;
    } else {
        receiver = widget;
    }

    bool accepted = false;
    if (id == DOM::MOUSESCROLL_EVENT) {
        const bool pageCanScroll = orientation == Qt::Horizontal ? host->contentsWidth() > host->visibleWidth()
                                                                 : host->contentsHeight() > host->visibleHeight();
        if (pageCanScroll) {
            // The page is in the middle of a wheel scroll; refusing the event leaves the wheel to
            // the page.
            if (host->isScrollingFromMouseWheel())
                return false;
            if (qobject_cast<QComboBox*>(widget)) {
                // A combo box takes the wheel only while its element has the focus.
                DOM::DocumentImpl* doc = document();
                DOM::NodeImpl* focus = doc ? doc->focusNode() : nullptr;
                if (!focus || focus->renderer() != this)
                    return false;
            }
        }
        // The DOM detail counts lines, positive for down, while Qt's angle delta is 120 for a
        // usual wheel notch and negative for down. A detail of 3 gives -120.
        const int delta = int(mouse->detail()) * -40;
        const QPoint angle = orientation == Qt::Horizontal ? QPoint(delta, 0) : QPoint(0, delta);
        QWheelEvent wheel(QPointF(point), QPointF(widget->mapToGlobal(point)), QPoint(), angle, buttons, modifiers,
            Qt::NoScrollPhase, false);
        // An ignored event goes on to the parent widget, ending at the hosted widget at the
        // latest, so it never climbs into the page's own view. The loop also ends when a handler
        // has deleted the receiver.
        for (;;) {
            deliverToWidgetHandler(receiver, &wheel);
            if (wheel.isAccepted() || !receiver || receiver == widget || !receiver->parentWidget())
                break;
            receiver = receiver->parentWidget();
        }
        accepted = wheel.isAccepted();
    } else {
        QMouseEvent event(type, QPointF(point), button, buttons, modifiers);
        for (;;) {
            deliverToWidgetHandler(receiver, &event);
            if (event.isAccepted() || !receiver || receiver == widget || !receiver->parentWidget())
                break;
            receiver = receiver->parentWidget();
        }
        // Saved now because the context menu and hover events that may follow don't affect the
        // result.
        accepted = event.isAccepted();
        if (receiver) {
            // Handlers called directly get none of the follow-up events that Qt adds for real
            // input, so the context menu for a right press and the hover for a move are made here.
            // They go to the widget where the climb ended.
            if (type == QEvent::MouseButtonPress && button == Qt::RightButton) {
                QContextMenuEvent menu(QContextMenuEvent::Mouse, point);
                deliverToWidgetHandler(receiver, &menu);
            } else if (type == QEvent::MouseMove && receiver->testAttribute(Qt::WA_Hover)) {
                QHoverEvent hover(QEvent::HoverMove, QPointF(point), QPointF(point));
                QCoreApplication::sendEvent(receiver, &hover);
            }
        }
    }
    // The release ends the drag, and the next event chooses its receiver afresh.
    if (id == DOM::MOUSEUP_EVENT)
        host->setMouseEventsTarget(nullptr);
    return accepted;
}

} // namespace orvel
