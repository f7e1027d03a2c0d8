// Mouse input: every press, double click, move and release is hit-tested against the document,
// dispatched as DOM events (with "mouseout"/"mouseover" when the node under the mouse changes and
// a synthetic "click"), and, unless the page consumed it, handed to the component as a part-level
// event. Also here: click counting with the triple-click timer, layer scroll bars being dragged,
// focus on press, the cursor, middle-button panning and the selection auto-scroll step.

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "dom-api/dom_node.h"
#include "forms/html_generic_form_element_impl.h"
#include "html/html_frameset_element_impl.h"
#include "part/orvel_part.h"
#include "platform/zconfig/zconfig.h"
#include "platform/zconfig/zshared_config.h"
#include "rendering/render_canvas.h"
#include "rendering/render_frames.h"
#include "rendering/render_layer.h"
#include "rendering/render_object.h"
#include "rendering/render_widget.h"
#include "settings/orvel_settings.h"
#include "style/render_style.h"
#include "view/orvel_view.h"
#include "view/orvel_view_mouse_event.h"
#include "view/orvel_view_state.h"
#include "view/part_mouse_events.h"

#include <QApplication>
#include <QBitmap>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextEdit>
#include <QTimer>

#include <cmath>

namespace {

// Takes Qt mouse events for one view and runs them through the same steps: convert the position to
// document coordinates, hit-test, dispatch through dispatchMouseEvent, then call
// sendPartMouseEvent if that returned false. The handlers share state in d: the click position and
// count decide whether a release also makes a click, mouseEventsTarget holds a scroll bar captured
// by a press until the release, and the existence of mouseScrollTimer marks middle-button panning.
// Listeners can run during a dispatch, so nodes needed afterwards are held by counted references.
// The count has to be updated before a press is dispatched, because the event carries it.
constexpr int kIndicatorSize = 48;
// Serves twice: startMousePanning shifts the indicator by it to centre it on the press, and
// panningSpeed takes it as the neutral point, since distances are measured from the indicator's
// top left corner.
constexpr int kIndicatorHalf = 24;
constexpr int kPanningTickMs = 20;

// DOM button numbers; any other button is -1 as a 16-bit value.
unsigned short domButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 0;
    case Qt::MiddleButton:
        return 1;
    case Qt::RightButton:
        return 2;
    default:
        // A move has no button and ends up here, which dispatchMouseEvent relies on when it tests
        // for button numbers up to 2.
        return 0xffff;
    }
}

QPoint roundedLocal(const QMouseEvent* event)
{
    return QPoint(qRound(event->localPos().x()), qRound(event->localPos().y()));
}

// Panning speed along one axis from the pointer's distance to the indicator's edge: still within
// 24 pixels of the centre, then growing with the square of the distance.
qint16 panningSpeed(int distance)
{
    // The distance counts from the indicator's top left, so 24 is the centre. The floor keeps the
    // speed at 0 until the pointer is 30 pixels from the centre: 53 gives 29/30 and speed 0, 54
    // gives 1, 84 gives 60/30 squared, which is 4, and -36 gives -4.
    const double offset = std::abs(distance - kIndicatorHalf) / 30.0;
    double speed = std::floor(offset * offset);
    if (distance <= kIndicatorHalf)
        speed = -speed;
    // Clamped while still a double, because converting an out-of-range value to 16 bits would not
    // give a usable speed.
    return qint16(qBound(-32768.0, speed, 32767.0));
}

// The cursor the style asks for: 0 auto, 1 default, 2 context-menu ... 30 all-scroll, 31 none.
enum CssCursor {
    // The numbers are compared with the plain int from the style, so the order is part of the
    // contract. An enumerator inserted in the middle would shift those after it; CursorEResize,
    // for instance, has to stay 16.
    CursorAuto = 0,
    CursorDefault,
    CursorContextMenu,
    CursorHelp,
    CursorPointer,
    CursorProgress,
    CursorWait,
    CursorCell,
    CursorCrosshair,
    CursorText,
    CursorVerticalText,
    CursorAlias,
    CursorCopy,
    CursorMove,
    CursorNoDrop,
    CursorNotAllowed,
    CursorEResize,
    CursorNResize,
    CursorNEResize,
    CursorNWResize,
    CursorSResize,
    CursorSEResize,
    CursorSWResize,
    CursorWResize,
    CursorEWResize,
    CursorNSResize,
    CursorNESWResize,
    CursorNWSEResize,
    CursorColResize,
    CursorRowResize,
    CursorAllScroll,
    CursorNone,
};

// The shape of a style cursor other than auto and pointer.
Qt::CursorShape shapeOfCssCursor(int cursor)
{
    // updateMouseCursor handles auto and pointer before calling this; if passed here, they would
    // fall through to the arrow.
    switch (cursor) {
    case CursorHelp:
        return Qt::WhatsThisCursor;
    case CursorProgress:
        return Qt::BusyCursor;
    case CursorWait:
        return Qt::WaitCursor;
    case CursorCrosshair:
        return Qt::CrossCursor;
    case CursorText:
        return Qt::IBeamCursor;
    case CursorMove:
    case CursorAllScroll:
        return Qt::SizeAllCursor;
    case CursorNotAllowed:
    case CursorNone:
        return Qt::ForbiddenCursor;
    // Qt's resize shapes point both ways, so opposite edges share one shape, as do opposite
    // corners below.
    case CursorEResize:
    case CursorWResize:
    case CursorEWResize:
        return Qt::SizeHorCursor;
    case CursorNResize:
    case CursorSResize:
    case CursorNSResize:
        return Qt::SizeVerCursor;
    case CursorNEResize:
    case CursorSWResize:
    case CursorNESWResize:
        return Qt::SizeBDiagCursor;
    case CursorNWResize:
    case CursorSEResize:
    case CursorNWSEResize:
        return Qt::SizeFDiagCursor;
    case CursorColResize:
        return Qt::SplitHCursor;
    case CursorRowResize:
        return Qt::SplitVCursor;
    default:
        // default, context-menu, cell, vertical-text, alias, copy, no-drop
        return Qt::ArrowCursor;
    }
}

// A control's own parts keep the arrow: a line edit's clear button, a text edit's scroll bars.
bool overControlChrome(QWidget* widget)
{
    // The widget's class picks the test. Both branches ask Qt which child the pointer is over, so
    // the result depends on the live pointer and not on the coordinates of the event being
    // handled.
    if (auto* lineEdit = qobject_cast<QLineEdit*>(widget)) {
        const QList<QWidget*> children = lineEdit->findChildren<QWidget*>(QStringLiteral("ZLineEditButton"));
        for (const QWidget* child : children) {
            if (child->underMouse())
                return true;
        }
    } else if (auto* textEdit = qobject_cast<QTextEdit*>(widget)) {
        return textEdit->verticalScrollBar()->underMouse() || textEdit->horizontalScrollBar()->underMouse();
    }
    return false;
}

OrvelView* topLevelView(OrvelView* view)
{
    OrvelPart* component = view->part();
    // Climbs from part to parent part until one has no parent. A view without a part, or a topmost
    // part without a view, yields the view passed in, so the result is non-null for a non-null
    // argument.
    while (component && component->parentPart())
        component = component->parentPart();
    OrvelView* top = component ? component->view() : nullptr;
    return top ? top : view;
}

// The scroll bar of the page a drag started on, when it is still there.
QScrollBar* draggedLayerScrollBar(QWidget* target)
{
    // Both casts must succeed: the caller sends Qt events to the bar and also reads its
    // widgetState(). A null target, or a scroll bar that is not an OrvelWidget, gives null, and
    // the event then takes the normal DOM path.
    auto* bar = qobject_cast<QScrollBar*>(target);
    return bar && dynamic_cast<orvel::OrvelWidget*>(bar) ? bar : nullptr;
}

} // namespace

QPoint OrvelView::mouseDocumentPoint(const QMouseEvent* event) const
{
    const QPoint p = roundedLocal(event);
    // Scrolling is added before the zoom is divided out, because the contents offset is in zoomed
    // pixels. At zoom 200, a local x of 50 with contentsX 30 gives 80 * 100 / 200 = 40. The zoom
    // level must not be zero.
    return QPoint((p.x() + contentsX()) * 100 / d->zoomLevel, (p.y() + contentsY()) * 100 / d->zoomLevel);
}

void OrvelView::countClick(int x, int y)
{
    // Distance is the sum of both axes, measured from the first click of the series and not from
    // the latest one. With a drag distance of 10, presses at (100,100) and (103,104) are 7 apart
    // and count 1, 2; a third at (106,106) is 12 from the first and starts again at 1.
    if (d->clickCount < 1 || qAbs(d->clickY - y) + qAbs(d->clickX - x) > QApplication::startDragDistance()) {
        d->clickX = x;
        d->clickY = y;
        d->clickCount = 1;
        return;
    }
    ++d->clickCount;
}

// Returns true when the event is used up: a listener prevented or handled it, the target is a
// disabled form control, or a captured scroll bar took it. The callers then skip the part event.
// Hover events go out first, so they are sent even when the main event is not.
bool OrvelView::dispatchMouseEvent(int eventId, DOM::NodeImpl* targetNode, DOM::NodeImpl* targetNonSharedNode,
    bool cancelable, int detail, QMouseEvent* event, bool updateHover, int kind, int orientation)
{
    // Text nodes are not event targets here; their parent is. A text node without a parent leaves
    // the target null, which is handled after the hover step.
    if (targetNode && targetNode->isTextNode())
        targetNode = targetNode->parentNode();
    // Counted references: a listener may remove the nodes while the events run.
    d->nodeUnderMouse = targetNode;
    d->nonSharedNodeUnderMouse = targetNonSharedNode;
    // The view's references above are overwritten by the next call, possibly one nested in a
    // listener, so this local one keeps the target for the rest of the function.
    const DOM::NodeRef target(targetNode);

    const QPoint local = roundedLocal(event);
    const QPoint page((local.x() + contentsX()) * 100 / d->zoomLevel, (local.y() + contentsY()) * 100 / d->zoomLevel);
    const QPoint client = page - QPoint(contentsX(), contentsY());
    const QPoint screen(qRound(event->screenPos().x()), qRound(event->screenPos().y()));
    const unsigned short button = domButton(event->button());
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool meta = modifiers & Qt::MetaModifier;

    // Pressing, releasing or clicking one of the three known buttons cancels pending access keys.
    // A plain move maps to 0xffff and leaves them armed.
    if (accessKeysEnabled() && accessKeysArmed() && button <= 2)
        setAccessKeysArmed(false);

    DOM::DocumentImpl* document = viewDocument();
    // Whether a page script prevented the default of the last event dispatched.
    bool prevented = false;
    // Shared by the hover events and the main one, so they carry the same coordinates, modifiers
    // and button. Each run overwrites prevented; since the main event goes last, the focus step
    // below sees its value.
    auto dispatchOne = [&](DOM::NodeImpl* at, quint16 id, bool eventCancelable, qint64 eventDetail,
                           DOM::NodeImpl* related, QMouseEvent* qtEvent, bool doubleClick, int eventOrientation) {
        auto* domEvent = new DOM::MouseEventImpl(id, true, eventCancelable,
            at->document() ? at->document()->defaultView() : nullptr, eventDetail, screen.x(), screen.y(), client.x(),
            client.y(), page.x(), page.y(), ctrl, alt, shift, meta, button, related, qtEvent, doubleClick,
            eventOrientation);
        // Held across the dispatch, because the flags are read afterwards and the event could
        // otherwise be freed once its last listener is done.
        domEvent->ref();
        int exceptionCode = 0;
        at->dispatchEvent(domEvent, exceptionCode, true);
        // Two different answers: the return value also counts events a control handled itself,
        // while prevented covers just the page's refusal. The focus step needs the second.
        const bool swallowed = domEvent->defaultPrevented() || domEvent->defaultHandled();
        prevented = domEvent->defaultPrevented();
        domEvent->deref();
        return swallowed;
    };

    if (updateHover && d->previousNodeUnderMouse.get() != target.get()) {
        // A node left over from another document gets no mouseout, though the new target still
        // gets its mouseover.
        const DOM::NodeRef previous(d->previousNodeUnderMouse.get());
        if (previous && previous->document() == document)
            dispatchOne(previous, DOM::MOUSEOUT_EVENT, true, 0, target, nullptr, false, 0);
        if (target)
            dispatchOne(target, DOM::MOUSEOVER_EVENT, true, 0, previous, nullptr, false, 0);
        // Stored also when the target is null, so leaving for an empty spot sends one mouseout and
        // the next such move sends nothing.
        d->previousNodeUnderMouse = target.get();
    }

    if (!target)
        return false;
    // Reported as used up, so a disabled control produces neither the DOM event nor the part
    // event.
    if (target->isGenericFormElement() && static_cast<DOM::HTMLGenericFormElementImpl*>(target.get())->disabled())
        return true;

    // A press on a page's scroll bar makes it the target of the input until the release.
    if ((!d->mouseEventsTarget || !d->mouseEventsTarget.data()) && eventId == DOM::MOUSEDOWN_EVENT) {
        // Captured on a press when nothing is captured yet, so pressing a second button during a
        // drag does not switch the target.
        if (auto* bar = qobject_cast<QWidget*>(orvel::RenderLayer::scrollbarUnderPointer()))
            d->mouseEventsTarget = bar;
    }
    // While a bar is captured, its moves and its release come here wherever the pointer is within
    // the document, and the page does not see them as DOM events. This keeps a drag going after
    // the pointer slips off the bar.
    if (QScrollBar* bar = draggedLayerScrollBar(d->mouseEventsTarget.data())) {
        // The bar's own coordinates: from the position of the box that hosts it.
        const QPoint host = orvel::widgetContentPosition(dynamic_cast<orvel::OrvelWidget*>(bar)->widgetState());
        // With the page point at (500,120) and the hosting box at (490,100), the bar receives
        // (10,20).
        const QPoint at = page - host;
        QMouseEvent forwarded(event->type(), at, event->button(), event->buttons(), event->modifiers());
        QCoreApplication::sendEvent(bar, &forwarded);
        // A right press ends the capture at once instead of at the release: an open menu can take
        // that release for itself, and later moves would then keep going to the bar.
        if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::RightButton) {
            // The position the menu acts on is the hosting box's, as no finer one is known.
            QContextMenuEvent menu(QContextMenuEvent::Mouse, host, event->globalPos(), event->modifiers());
            QCoreApplication::sendEvent(bar, &menu);
            d->mouseEventsTarget = nullptr;
        }
        return true;
    }

    // True for the click that mouseReleaseEvent builds after a double-click press; the Qt type of
    // that made-up event is what carries the information here.
    const bool doubleClick = eventId == DOM::CLICK_EVENT && event->type() == QEvent::MouseButtonDblClick;
    // A wheel event passes its orientation and no Qt mouse event, while other kinds pass the Qt
    // event and orientation 0.
    const bool swallowed = dispatchOne(target, quint16(eventId), cancelable, detail, nullptr,
        kind == MouseWheel ? nullptr : event, doubleClick, kind == MouseWheel ? orientation : 0);

    // A press moves the focus unless the page prevented it; a control that took the press
    // itself (a text field placing its cursor) still gets the focus, or the keys typed next
    // would go elsewhere.
    if (eventId == DOM::MOUSEDOWN_EVENT && !prevented && document) {
        DOM::NodeImpl* focusable = target;
        // Looks for the nearest ancestor, the target included, that can take focus, so pressing
        // the text inside a focusable element focuses that element.
        while (focusable && !focusable->isFocusable(0))
            focusable = focusable->parentNode();
        // Three outcomes: a node that also passes isFocusable(1) gets the focus; one that passes
        // just isFocusable(0) keeps the focus if it has it; otherwise the focus is cleared, as
        // when pressing plain content.
        if (focusable && focusable->isFocusable(1))
            document->setFocusNode(focusable);
        else if (!focusable || document->focusNode() != focusable)
            document->setFocusNode(nullptr);
    }
    return swallowed;
}

void OrvelView::sendPartMouseEvent(int kind, QMouseEvent* event, const QPoint& point, const MouseEvent& hit)
{
    OrvelPart* component = part();
    if (!component)
        return;
    DOM::NodeImpl* inner = hit.innerNode.get();
    // The event lives on the stack and is delivered synchronously, so the component may use it
    // just during the call. An unlisted kind is sent as a release.
    switch (kind) {
    case MousePress: {
        orvel::MousePressEvent partEvent(event, point.x(), point.y(), hit.url, hit.target, inner);
        QCoreApplication::sendEvent(component, &partEvent);
        break;
    }
    case MouseDoubleClick: {
        orvel::MouseDoubleClickEvent partEvent(event, point.x(), point.y(), hit.url, hit.target, inner, d->clickCount);
        QCoreApplication::sendEvent(component, &partEvent);
        break;
    }
    case MouseMove: {
        orvel::MouseMoveEvent partEvent(event, point.x(), point.y(), hit.url, hit.target, inner);
        QCoreApplication::sendEvent(component, &partEvent);
        break;
    }
    default: {
        orvel::MouseReleaseEvent partEvent(event, point.x(), point.y(), hit.url, hit.target, inner);
        QCoreApplication::sendEvent(component, &partEvent);
        break;
    }
    }
}

void OrvelView::mousePressEvent(QMouseEvent* event)
{
    DOM::DocumentImpl* document = viewDocument();
    if (!document)
        return;
    // Qt reports the third press of a triple click as an ordinary press. Within the time window it
    // is treated as a double click, which raises the count to 3 instead of starting a new series.
    if (d->flag(OrvelViewState::PossibleTripleClick) && event->button() == Qt::LeftButton) {
        mouseDoubleClickEvent(event);
        return;
    }
    // Cleared after the triple-click check, so a third press keeps it true. mouseReleaseEvent
    // reads it to choose the type of the click it builds.
    d->lastPressWasDoubleClick = false;
    const QPoint point = mouseDocumentPoint(event);
    MouseEvent hit;
    hit.button = event->button();
    hit.kind = MousePress;
    document->prepareMouseEvent(false, point.x(), point.y(), &hit);

    OrvelPart* component = part();
    const OrvelSettings* settings = component ? component->settings() : nullptr;
    DOM::NodeImpl* inner = hit.innerNode.get();
    const bool onInput
        = inner && inner->isElementNode() && static_cast<DOM::ElementImpl*>(inner)->id() == DOM::ID_INPUT;
    // Panning starts when the middle button does not open links by setting, no panning is running,
    // and the press is on neither a link nor an input element. Missing settings count as the
    // option being off. The press then ends here, without click counting or a DOM event.
    if (event->button() == Qt::MiddleButton && !(settings && settings->isOpenMiddleClickEnabled())
        && !d->mouseScrollTimer && hit.url.isNull() && !onInput) {
        startMousePanning(event->pos());
        return;
    }
    // Any press that gets this far ends panning and is then processed as a normal press.
    if (d->mouseScrollTimer)
        stopMousePanning();

    // Has to come before the dispatch, which passes the count on as the event's detail.
    countClick(point.x(), point.y());
    const bool swallowed = dispatchMouseEvent(
        DOM::MOUSEDOWN_EVENT, inner, hit.innerNonSharedNode.get(), true, d->clickCount, event, true, MousePress);
    if (swallowed)
        return;
    if (component)
        emit component->nodeActivated(DOM::Node(hit.innerNode.get()));
    sendPartMouseEvent(MousePress, event, point, hit);
}

void OrvelView::mouseDoubleClickEvent(QMouseEvent* event)
{
    DOM::DocumentImpl* document = viewDocument();
    if (!document)
        return;
    // Entered from Qt for the second press and from mousePressEvent for a third one, so it must
    // not assume the count is 2.
    d->lastPressWasDoubleClick = true;
    const QPoint point = mouseDocumentPoint(event);
    MouseEvent hit;
    hit.button = event->button();
    hit.kind = MouseDoubleClick;
    document->prepareMouseEvent(false, point.x(), point.y(), &hit);
    countClick(point.x(), point.y());
    const bool swallowed = dispatchMouseEvent(DOM::MOUSEDOWN_EVENT, hit.innerNode.get(), hit.innerNonSharedNode.get(),
        true, d->clickCount, event, true, MouseDoubleClick);
    if (!swallowed)
        sendPartMouseEvent(MouseDoubleClick, event, point, hit);
    // The window opens even if the page consumed the press, because counting does not depend on
    // what the page does.
    d->setFlag(OrvelViewState::PossibleTripleClick, true);
    QTimer::singleShot(QApplication::doubleClickInterval(), this, &OrvelView::tripleClickTimeout);
}

void OrvelView::tripleClickTimeout()
{
    // Closes the series: after counts 1, 2 and perhaps 3, the next press starts at 1 even on the
    // same spot.
    d->setFlag(OrvelViewState::PossibleTripleClick, false);
    d->clickCount = 0;
}

void OrvelView::mouseReleaseEvent(QMouseEvent* event)
{
    DOM::DocumentImpl* document = viewDocument();
    const QPoint point = mouseDocumentPoint(event);
    MouseEvent hit;
    hit.button = event->button();
    hit.kind = MouseRelease;
    // Stays false without a document, so the component still hears of the release, with an empty
    // hit.
    bool swallowed = false;
    if (document) {
        document->prepareMouseEvent(false, point.x(), point.y(), &hit);
        DOM::NodeImpl* target = hit.innerNode.get();
        DOM::NodeImpl* focus = document->focusNode();
        // During a capture a focused form widget gets the release in place of the node under the
        // pointer, so a drag begun in a control also ends there. mouseMoveEvent applies the same
        // rule.
        if (d->mouseEventsTarget && focus && focus->renderer() && focus->renderer()->isWidgetObject())
            target = focus;
        const DOM::NodeRef targetRef(target);
        swallowed = dispatchMouseEvent(
            DOM::MOUSEUP_EVENT, target, hit.innerNonSharedNode.get(), true, d->clickCount, event, false, MouseRelease);
        // Cleared after the mouseup, which the captured bar must still receive, and before the
        // click, which would otherwise be forwarded to the bar as well.
        d->mouseEventsTarget = nullptr;

        // A click needs the release close to the counted press. A count of 0 means the pointer was
        // dragged away in between, even if it has come back.
        if (d->clickCount > 0
            && qAbs(d->clickY - point.y()) + qAbs(d->clickX - point.x()) <= QApplication::startDragDistance()) {
            QMouseEvent click(d->lastPressWasDoubleClick ? QEvent::MouseButtonDblClick : QEvent::MouseButtonRelease,
                roundedLocal(event), event->screenPos(), event->button(), event->buttons(), event->modifiers());
            // The result is dropped: whether the component gets the release depends on the mouseup
            // alone.
            dispatchMouseEvent(DOM::CLICK_EVENT, hit.innerNode.get(), hit.innerNonSharedNode.get(), true, d->clickCount,
                &click, true, MouseRelease);
        }
        // Over an embedded widget the event is left unaccepted, so Qt can offer it to the parent
        // widget. The counted reference matters here, as listeners have already run.
        if (targetRef && targetRef->renderer() && targetRef->renderer()->isWidgetObject())
            event->ignore();
    }
    if (!swallowed)
        sendPartMouseEvent(MouseRelease, event, point, hit);
}

void OrvelView::mouseMoveEvent(QMouseEvent* event)
{
    // A pan started at (200,200) puts the indicator at (176,176). With the pointer at (260,200)
    // the distance is (84,24), giving speeds 4 and 0. The timer is first started here, and it
    // rests while both speeds are 0; the object itself stays, as it marks panning as active.
    if (d->mouseScrollTimer && d->mouseScrollIndicator) {
        const QPoint distance = event->pos() - d->mouseScrollIndicator->pos();
        d->mouseScrollSpeedX = panningSpeed(distance.x());
        d->mouseScrollSpeedY = panningSpeed(distance.y());
        if (d->mouseScrollSpeedX == 0 && d->mouseScrollSpeedY == 0)
            d->mouseScrollTimer->stop();
        else if (!d->mouseScrollTimer->isActive())
            d->mouseScrollTimer->start(kPanningTickMs);
    }
    DOM::DocumentImpl* document = viewDocument();
    if (!document)
        return;
    const QPoint point = mouseDocumentPoint(event);
    MouseEvent hit;
    // Uses the held buttons, because a move has no single button that caused it.
    hit.button = event->buttons();
    hit.kind = MouseMove;
    document->prepareMouseEvent(event->buttons() != Qt::NoButton, point.x(), point.y(), &hit);
    DOM::NodeImpl* target = hit.innerNode.get();
    DOM::NodeImpl* focus = document->focusNode();
    if (d->mouseEventsTarget && focus && focus->renderer() && focus->renderer()->isWidgetObject())
        target = focus;
    const DOM::NodeRef targetRef(target);
    const bool swallowed = dispatchMouseEvent(
        DOM::MOUSEMOVE_EVENT, target, hit.innerNonSharedNode.get(), false, 0, event, true, MouseMove);

    // Leaving the drag distance ends the click series for good: the release makes no click, and
    // the next press counts as 1.
    if (d->clickCount > 0
        && qAbs(d->clickY - point.y()) + qAbs(d->clickX - point.x()) > QApplication::startDragDistance())
        d->clickCount = 0;

    // Done even when the page consumed the move, so the cursor keeps following the pointer.
    updateMouseCursor(point, hit, targetRef.get());
    if (targetRef && targetRef->renderer() && targetRef->renderer()->isWidgetObject())
        event->ignore();
    if (!swallowed)
        sendPartMouseEvent(MouseMove, event, point, hit);
}

void OrvelView::updateMouseCursor(const QPoint& point, const MouseEvent& hit, DOM::NodeImpl* target)
{
    if (target && target->isTextNode())
        target = target->parentNode();
    orvel::RenderObject* renderer = target ? target->renderer() : nullptr;
    const int styleCursor = renderer && renderer->style() ? renderer->style()->cursor() : int(CursorAuto);
    QWidget* hosted
        = renderer && renderer->isWidgetObject() ? static_cast<orvel::RenderWidget*>(renderer)->widget() : nullptr;
    // A frame's view sets its own cursor, unless the frame element's style names one.
    auto* frameView = qobject_cast<OrvelView*>(hosted);
    // Returning leaves the cursor untouched; setting one here would override the choice of the
    // frame's own view.
    if (frameView && frameView->widgetState()->offscreen && styleCursor == CursorAuto)
        return;

    OrvelPart* component = part();
    QCursor cursor(Qt::ArrowCursor);
    // Order of precedence: control parts, then a cursor named by the style, then the automatic
    // choice. Within the automatic one, a link overrides the text beam, and a resizable frame set
    // overrides both.
    if (hosted && overControlChrome(hosted)) {
        cursor = QCursor(Qt::ArrowCursor);
    } else if (styleCursor == CursorPointer) {
        if (component)
            cursor = component->urlCursor();
    } else if (styleCursor != CursorAuto) {
        cursor = QCursor(shapeOfCssCursor(styleCursor));
    } else {
        // The text under the pointer reads as selectable unless it is already selected.
        orvel::RenderObject* hitRenderer = hit.innerNode ? hit.innerNode->renderer() : nullptr;
        if (hitRenderer && hitRenderer->isTextObject()) {
            const bool extending = component && component->isExtendingSelection();
            // While a selection is being extended the beam stays, even over text that is already
            // selected.
            if (extending || !hitRenderer->isPointSelected(point.x(), point.y(), 0))
                cursor = QCursor(Qt::IBeamCursor);
        }
        const OrvelSettings* settings = component ? component->settings() : nullptr;
        if (!hit.url.isNull() && settings && settings->changeCursor() && component)
            cursor = component->urlCursor();
        // Over a border between frames the frame set has already chosen its resize cursor.
        if (renderer && renderer->isFrameSetObject()) {
            auto* frameSet = static_cast<orvel::RenderFrameSet*>(renderer);
            const DOM::HTMLFrameSetElementImpl* element = frameSet->frameSetElement();
            if (element && !element->noResize())
                cursor = QCursor(Qt::CursorShape(frameSet->resizeCursor()));
        }
    }

    OrvelView* top = topLevelView(this);
    QWidget* topViewport = top->viewport();
    // Avoids setting the same shape again on each move. Bitmap cursors are excluded, since two
    // different images share that one shape.
    if (topViewport->testAttribute(Qt::WA_SetCursor) && cursor.shape() != Qt::BitmapCursor
        && topViewport->cursor().shape() == cursor.shape())
        return;
    if (cursor.shape() == Qt::ArrowCursor) {
        // The arrow is shown by removing cursors, from this view up through its parents; a cursor
        // left on one level would otherwise still show.
        for (OrvelView* view = this; view;) {
            view->viewport()->unsetCursor();
            OrvelPart* owner = view->part();
            OrvelPart* parentComponent = owner ? owner->parentPart() : nullptr;
            view = parentComponent ? parentComponent->view() : nullptr;
        }
        return;
    }
    topViewport->setCursor(cursor);
}

void OrvelView::startMousePanning(const QPoint& viewPosition)
{
    d->mouseScrollSpeedX = 0;
    d->mouseScrollSpeedY = 0;
    // Created but not started, so nothing scrolls until the pointer has moved far enough from the
    // press.
    d->mouseScrollTimer = new QTimer(this);
    connect(d->mouseScrollTimer.data(), &QTimer::timeout, this, &OrvelView::slotMouseScrollTimer);

    static QPixmap* pixmap = nullptr;
    if (!d->mouseScrollIndicator) {
        // Painted once and shared by the views. An existing indicator implies the pixmap exists,
        // which the mask code below depends on.
        if (!pixmap) {
            pixmap = new QPixmap(kIndicatorSize, kIndicatorSize);
            pixmap->fill(QColor::fromRgba(0x7f7f7f7f));
            QPainter painter(pixmap);
            QStyleOption option;
            const struct {
                QStyle::PrimitiveElement arrow;
                // Corner points are inclusive, so 16 to 31 is 16 pixels: the arrows occupy the
                // middle cells of a 3 by 3 grid in the 48 pixel square.
                QRect rect;
            } arrows[] = {{QStyle::PE_IndicatorArrowUp, QRect(QPoint(16, 0), QPoint(31, 15))},
                {QStyle::PE_IndicatorArrowLeft, QRect(QPoint(0, 16), QPoint(15, 31))},
                {QStyle::PE_IndicatorArrowDown, QRect(QPoint(16, 32), QPoint(31, 47))},
                {QStyle::PE_IndicatorArrowRight, QRect(QPoint(32, 16), QPoint(47, 31))}};
            for (const auto& arrow : arrows) {
                option.rect = arrow.rect;
                QApplication::style()->drawPrimitive(arrow.arrow, &option, &painter);
            }
            painter.drawEllipse(23, 23, 2, 2);
        }
        auto* indicator = new QWidget(this);
        indicator->setFixedSize(kIndicatorSize, kIndicatorSize);
        QPalette palette = indicator->palette();
        palette.setBrush(indicator->backgroundRole(), QBrush(*pixmap));
        indicator->setPalette(palette);
        indicator->setAutoFillBackground(true);
        indicator->hide();
        d->mouseScrollIndicator = indicator;
    }
    QWidget* indicator = d->mouseScrollIndicator.data();
    indicator->move(viewPosition.x() - kIndicatorHalf, viewPosition.y() - kIndicatorHalf);

    // An axis can scroll when the contents exceed the visible size. With both or neither
    // scrollable, the four-way cursor and all four arrows stay.
    const bool horizontal = visibleWidth() < contentsWidth();
    const bool vertical = visibleHeight() < contentsHeight();
    Qt::CursorShape shape = Qt::SizeAllCursor;
    if (horizontal && !vertical)
        shape = Qt::SizeHorCursor;
    else if (vertical && !horizontal)
        shape = Qt::SizeVerCursor;

    const ZConfigGroup group(ZSharedConfig::openConfig(), "HTML Settings");
    if (group.readEntry("ShowMouseScrollIndicator", true)) {
        indicator->show();
        indicator->unsetCursor();
        QBitmap mask = pixmap->createHeuristicMask();
        if (horizontal != vertical) {
            // The painter goes out of scope with this block, so it has finished with the mask
            // before setMask uses it.
            QPainter painter(&mask);
            // Arrows of the axis that cannot scroll are cut out of the indicator.
            painter.setCompositionMode(QPainter::CompositionMode_Clear);
            if (horizontal) {
                painter.fillRect(QRect(QPoint(16, 0), QPoint(31, 15)), Qt::color0);
                painter.fillRect(QRect(QPoint(16, 32), QPoint(31, 47)), Qt::color0);
            } else {
                painter.fillRect(QRect(QPoint(0, 16), QPoint(15, 31)), Qt::color0);
                painter.fillRect(QRect(QPoint(32, 16), QPoint(47, 31)), Qt::color0);
            }
        }
        indicator->setMask(mask);
        // Set on the indicator because it lies under the pointer and would hide the viewport's
        // cursor.
        indicator->setCursor(shape);
    } else {
        // With the indicator turned off by configuration the widget still exists, hidden but
        // positioned, because mouseMoveEvent measures the speed from it.
        viewport()->setCursor(shape);
    }
}

void OrvelView::stopMousePanning()
{
    // Deleting the timer ends the panning mode, while the indicator is just hidden and reused next
    // time. Deleting is harmless when there is no timer.
    delete d->mouseScrollTimer.data();
    d->mouseScrollTimer = nullptr;
    if (d->mouseScrollIndicator)
        d->mouseScrollIndicator->hide();
}

void OrvelView::doAutoScroll()
{
    QPoint offset;
    OrvelView* view = showingView(offset);
    QPoint p = view->viewport()->mapFromGlobal(QCursor::pos()) - offset;
    const QPoint inViewport = p - view->viewport()->pos();
    // Nothing scrolls while the pointer is inside the visible area, edges included.
    if (inViewport.x() >= 0 && inViewport.x() <= visibleWidth() && inViewport.y() >= 0
        && inViewport.y() <= visibleHeight())
        return;
    ensureVisible(p.x() + contentsX(), p.y() + contentsY(), 0, 5);

    OrvelPart* component = part();
    DOM::DocumentImpl* document = viewDocument();
    orvel::RenderObject* root = document ? document->renderer() : nullptr;
    if (!component || !component->isExtendingSelection() || !root || !root->ownLayer())
        return;
    // Computed after ensureVisible, so contentsX() and contentsY() reflect the new scroll
    // position: a pointer held still outside the view reaches further content at each step, and
    // the selection grows with it.
    const int x = (p.x() + contentsX()) * 100 / d->zoomLevel;
    const int y = (p.y() + contentsY()) * 100 / d->zoomLevel;
    orvel::HitTestRecord record;
    record.readOnly = true;
    root->ownLayer()->hitTest(record, x, y);
    if (record.innerNode && record.innerNode->renderer())
        component->extendSelectionTo(x, y, record.innerNode);
}
