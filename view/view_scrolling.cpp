// Everything that moves the contents: the wheel (zoom with Ctrl, hand-over to the parent frame at
// the edges), the scroll itself with fixed backgrounds and fixed-position objects, animated
// scrolling, the embedded widgets the page places, the steps of middle-button panning, and the
// focus and drop hooks.
//
// The contents widget never moves: a scroll blits its pixels with QWidget::scroll and repaints
// what became visible, while painting translates by the cached contents position.

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/event_name_ref.h"
#include "part/orvel_part.h"
#include "rendering/render_canvas.h"
#include "rendering/render_widget.h"
#include "view/orvel_view.h"
#include "view/orvel_view_mouse_event.h"
#include "view/orvel_view_state.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

namespace {

// A smooth-scroll tick is due every this many milliseconds; ticks the timer missed are caught up.
constexpr int kSmoothTickMs = 16;
// From rest an animation spreads over this many ticks.
constexpr int kSmoothSteps = 8;
// Pixels per tick, the least speed an animation is planned with. It also keeps the divisors in
// setupSmoothScrolling() above zero.
constexpr int kSmoothRestSpeed = 3;
// Twelve late ticks in a row give up animation in "when efficient" mode until the next clear.
constexpr int kMaxLateTicks = 11;
// Fixed-position regions cheaper than this still animate.
constexpr int kMaxAnimatedRects = 10;
// In square pixels, summed over the rectangles of the region.
constexpr qint64 kSmallFixedArea = 64000;
constexpr int kWheelSettleMs = 400;
// Where embedded widgets that left the view wait, out of sight.
const QPoint kParkedPosition(0, -500000);

// The part's step rule with the last pixels taken whole: a remainder the rule would never reach
// (1 pixel meets k = 2 and gives 0) ends the animation instead of keeping it alive.
int smoothStep(int remaining, int k)
{
    // Takes twice the even share, so steps shrink towards the end. With 80 pixels and k running
    // from 9 down to 2, the steps are 16, 16, 12, 12, 8, 8, 4 and 4. A remainder smaller than k
    // divides to 0 and is taken whole.
    int step = 2 * (remaining / k);
    if (qAbs(step) > qAbs(remaining) || step == 0)
        step = remaining;
    return step;
}

// Rounds up for values from 0 and divisors above 0: 20 by 3 gives 7, and 0 gives 0.
int ceilDiv(int value, int divisor)
{
    return (value + divisor - 1) / divisor;
}

} // namespace

// Wheel.

void OrvelView::setIgnoreWheelEvents(bool ignore)
{
    // The flag shares its byte with the background state, so only its own bit may change.
    if (ignore)
        d->backgroundFlags |= OrvelViewState::IgnoreWheel;
    else
        d->backgroundFlags &= ~OrvelViewState::IgnoreWheel;
}

bool OrvelView::wheelGoesToParent(const QWheelEvent* event) const
{
    // The larger axis decides, and a tie counts as vertical. wheelEvent() uses the same test, so
    // both judge the same direction.
    const bool horizontal = qAbs(event->angleDelta().x()) > qAbs(event->angleDelta().y());
    const int delta = horizontal ? event->angleDelta().x() : event->angleDelta().y();
    const QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    const int position = horizontal ? contentsX() : contentsY();
    // Zero or less when the contents fit the view. Both edges are then reached at once and either
    // direction goes to the parent; a delta of 0 never does.
    const int extent = horizontal ? contentsWidth() - visibleWidth() : contentsHeight() - visibleHeight();
    if ((d->backgroundFlags & OrvelViewState::IgnoreWheel) && !bar->isVisible())
        return true;
    return (delta > 0 && position < 1) || (delta < 0 && position >= extent);
}

void OrvelView::wheelEvent(QWheelEvent* event)
{
    const bool horizontal = qAbs(event->angleDelta().x()) > qAbs(event->angleDelta().y());
    const int delta = horizontal ? event->angleDelta().x() : event->angleDelta().y();

    // While wheel scrolling is still settling, the remembered pointer position follows the
    // pointer. Once the timer has gone it becomes (-1, -1), which ends the association.
    if (isScrollingFromMouseWheel() && QCursor::pos() != d->wheelPosition)
        d->wheelPosition = d->wheelSettleTimer ? QCursor::pos() : QPoint(-1, -1);
    if (accessKeysEnabled() && accessKeysArmed())
        setAccessKeysArmed(false);
    if (event->modifiers() & Qt::ControlModifier) {
        emit zoomView(-delta);
        event->accept();
        return;
    }
    // Before the first layout there is nothing to scroll, so the event is consumed here.
    if (d->flag(OrvelViewState::FirstLayoutPending)) {
        event->accept();
        return;
    }

    OrvelPart* component = part();
    OrvelPart* parentComponent = component ? component->parentPart() : nullptr;
    if (!widgetState()->offscreen && parentComponent && wheelGoesToParent(event)) {
        // Handed over here, so the event is done with: left ignored, Qt would offer it to the
        // frame's parent widgets, the parent view among them, which would scroll a second time.
        if (OrvelView* parentView = parentComponent->view())
            parentView->wheelEvent(event);
        event->accept();
        return;
    }

    // The document sees the wheel before the view scrolls, and a handler that swallows it prevents
    // the scroll. The hit test wants unzoomed document coordinates: at a zoom of 150, position 300
    // becomes 200.
    if (DOM::DocumentImpl* document = viewDocument()) {
        const QPoint position(int(event->position().x()), int(event->position().y()));
        int x = position.x() + contentsX();
        int y = position.y() + contentsY();
        if (d->zoomLevel != 100) {
            x = x * 100 / d->zoomLevel;
            y = y * 100 / d->zoomLevel;
        }
        MouseEvent hit;
        hit.kind = MouseWheel;
        document->prepareMouseEvent(false, x, y, &hit);
        QMouseEvent move(QEvent::MouseMove, event->position().toPoint(), event->globalPosition().toPoint(),
            Qt::NoButton, event->buttons(), event->modifiers());
        // The wheel position travels in a made-up mouse move. The amount has the opposite sign of
        // Qt's delta, so one notch of 120 up is passed as -3.
        const bool swallowed = dispatchMouseEvent(DOM::MOUSESCROLL_EVENT, hit.innerNode.get(),
            hit.innerNonSharedNode.get(), true, -delta / 40, &move, true, MouseWheel, horizontal ? 1 : 2);
        if (swallowed) {
            event->accept();
            return;
        }
    }

    d->traversalFlags |= OrvelViewState::FocusFromVisible;
    d->wheelPosition = QCursor::pos();
    // The scroll bars move inside the base class's wheelEvent() below, which leads to
    // scrollContentsBy(). The request must be set by then for the scroll to be animated.
    if (smoothScrollingMode() != SSMDisabled)
        d->setFlag(OrvelViewState::SmoothRequest, true);
    // Each wheel event starts the wait again, so timerEvent() flushes the repaint once, 400 ms
    // after the last event of a series.
    if (d->wheelSettleTimer)
        killTimer(d->wheelSettleTimer);
    d->wheelSettleTimer = startTimer(kWheelSettleMs);

    if (parentComponent) {
        // A frame at its edge keeps the wheel rather than letting the scroll area pass it on.
        const QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
        // Tests the bars, whereas wheelGoesToParent() tests the contents position. The two differ
        // during an animation: the bar is already at its end while the contents are still on their
        // way.
        if ((delta < 0 && bar->value() >= bar->maximum()) || (delta >= 0 && bar->value() <= bar->minimum())) {
            event->accept();
            return;
        }
    }
    QAbstractScrollArea::wheelEvent(event);
}

// The scroll.

bool OrvelView::animateScroll()
{
    // The value -1 marks that too many ticks in a row came late, and it is honoured only in the
    // "when efficient" mode.
    if (smoothScrollingMode() == SSMWhenEfficient && d->lateTicks == -1)
        return false;
    const BackgroundState state = backgroundState();
    // Only partly static pages reach the cost estimate below: nothing static can always be moved,
    // and a fully static background repaints everything at each step.
    if (state == NormalBackground || smoothScrollingMode() == SSMEnabled)
        return true;
    if (state == StaticBackground)
        return false;
    DOM::DocumentImpl* document = viewDocument();
    auto* root = document ? dynamic_cast<orvel::RenderCanvas*>(document->renderer()) : nullptr;
    const QRegion fixed = root ? root->staticRegion() : QRegion();
    if (fixed.rectCount() > kMaxAnimatedRects)
        return false;
    qint64 area = 0;
    for (const QRect& rect : fixed)
        area += qint64(rect.width()) * rect.height();
    // A region of 64000 or more still passes if it covers less than an eighth of the view. In a
    // view of 1000 by 800, a fixed bar of 1000 by 90 passes, one of 1000 by 120 does not.
    return area < kSmallFixedArea || 8 * area < qint64(visibleWidth()) * visibleHeight();
}

OrvelView* OrvelView::showingView(QPoint& offset)
{
    offset = QPoint(0, 0);
    // Walks outwards from an offscreen frame to the view whose widget really shows its pixels,
    // adding up each frame's place within its parent. A view that is not offscreen returns itself
    // with a zero offset, and a missing parent view ends the walk where it stands.
    OrvelView* view = this;
    while (view->widgetState()->offscreen && view->widgetState()->renderWidget) {
        OrvelPart* component = view->part();
        OrvelPart* parentComponent = component ? component->parentPart() : nullptr;
        OrvelView* parentView = parentComponent ? parentComponent->view() : nullptr;
        if (!parentView)
            break;
        offset += orvel::widgetContentPosition(view->widgetState())
            - QPoint(parentView->contentsX(), parentView->contentsY());
        view = parentView;
    }
    return view;
}

void OrvelView::scrollContentsBy(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    DOM::DocumentImpl* document = viewDocument();
    orvel::RenderObject* root = document ? document->renderer() : nullptr;

    if (!d->flag(OrvelViewState::LoadComplete) && !d->flag(OrvelViewState::FirstLayoutPending) && root
        && d->flag(OrvelViewState::RelayoutSchedulingEnabled) && root->needsLayout()) {
        // Still loading after the first layout: what scrolls into view must be laid out.
        unscheduleRelayout();
        layout();
    }

    // Nothing moves yet on this path: setupSmoothScrolling() books the distance, and scrollTick()
    // comes back here with a part of it and the request cleared. The bars already stand at their
    // new values.
    if (d->flag(OrvelViewState::SmoothRequest) && smoothScrollingMode() != SSMDisabled && root && animateScroll()) {
        setupSmoothScrolling(dx, dy);
        return;
    }

    if (underMouse() && QToolTip::isVisible())
        QToolTip::hideText();
    if (!d->scrollingToRect) {
        d->traversalFlags |= OrvelViewState::FocusFromVisible | OrvelViewState::HoverUpdate;
        // The rectangle is empty and adds nothing to the pending region. The call only makes sure
        // a repaintFlush() will come, which clears the HoverUpdate flag again.
        scheduleRepaint(0, 0, 0, 0, false);
    }
    if (document && document->documentElement())
        document->documentElement()->dispatchHTMLEvent(DOM::SCROLL_EVENT, true, false);

    // From right to left the contents position is maximum minus bar value, so a bar going from 100
    // to 120 gives a dx of -20 while the contents position falls by 20. The sign turns only after
    // the smooth branch, so remaining distances stay in the bar's direction and each step is
    // turned once.
    if (QApplication::isRightToLeft())
        dx = -dx;
    // During an animation the bars are ahead at the target, so the position is advanced by the
    // step. Reading the bars here would jump to the end at the first tick.
    if (d->flag(OrvelViewState::SmoothRunning)) {
        d->contentsX -= dx;
        d->contentsY -= dy;
    } else {
        const QScrollBar* horizontal = horizontalScrollBar();
        d->contentsX
            = QApplication::isRightToLeft() ? horizontal->maximum() - horizontal->value() : horizontal->value();
        d->contentsY = verticalScrollBar()->value();
    }

    QWidget* contents = contentsWidget();
    if (!contents)
        return;
    if (contents->pos() != QPoint(0, 0))
        contents->move(0, 0);

    QPoint offset;
    // An offscreen frame has no pixels of its own on screen, so the blit goes to the contents
    // widget of the view that shows it, at the frame's offset.
    OrvelView* shower = showingView(offset);
    QWidget* target = shower->contentsWidget() ? shower->contentsWidget() : contents;
    const bool redirected = shower != this;
    const QPoint delta(dx, dy);
    auto moveEmbeddedWidgets = [this, delta] {
        // Qt child widgets are not carried along when only a rectangle is scrolled, so they are
        // moved by hand. An entry may hold no widget.
        for (QWidget* widget : qAsConst(d->visibleWidgets)) {
            if (widget)
                widget->move(widget->pos() + delta);
        }
    };

    const BackgroundState state = backgroundState();
    if (state != NormalBackground) {
        // Must come before the widgets are moved: it parks those that the new position puts out of
        // view and drops them from the map, so that the move below does not shift them from their
        // parking place.
        if (!d->visibleWidgets.isEmpty())
            checkExternalWidgetsPosition();
        auto* canvas = dynamic_cast<orvel::RenderCanvas*>(root);
        if (state == StaticBackground || !canvas) {
            contents->update();
        } else {
            // The region is in document coordinates and is brought into the view's. Fixed parts
            // are repainted where they stand, and the rest of the view is blitted around them.
            const QRegion fixed = canvas->staticRegion().translated(-contentsX(), -contentsY());
            for (const QRect& rect : fixed)
                contents->update(rect);
            const QRegion moving = QRegion(0, 0, visibleWidth(), visibleHeight()) - fixed;
            for (const QRect& rect : moving)
                target->scroll(dx, dy, rect.translated(offset));
            moveEmbeddedWidgets();
        }
    } else if (redirected) {
        // The frame takes up its zoomed size in the showing view: 400 by 300 at a zoom of 150
        // covers 600 by 450. At a zoom other than 100 the area is repainted as well as shifted.
        const QRect rect(offset, QSize(d->zoomLevel * visibleWidth() / 100, d->zoomLevel * visibleHeight() / 100));
        target->scroll(dx, dy, rect);
        if (d->zoomLevel != 100)
            target->update(rect);
        moveEmbeddedWidgets();
    } else {
        contents->scroll(dx, dy, contents->rect() & viewport()->rect());
        moveEmbeddedWidgets();
    }

    if (accessKeysShown()) {
        // The access key labels are no entries of visibleWidgets, so moveEmbeddedWidgets() does
        // not reach them. They are found by object name.
        const QList<QLabel*> labels = contents->findChildren<QLabel*>(QStringLiteral("OrvelAccessKey"));
        for (QLabel* label : labels)
            label->move(label->pos() + delta);
    }
}

// Smooth scrolling.

void OrvelView::setupSmoothScrolling(int dx, int dy)
{
    int speedX = kSmoothRestSpeed;
    int speedY = kSmoothRestSpeed;
    // A scroll that arrives during an animation keeps at least the present pace: 48 pixels left in
    // 6 steps make 8 per tick. From rest, both axes start with the minimum.
    if (d->stepsLeft > 0) {
        speedX = qMax(kSmoothRestSpeed, qAbs(d->remainingDx) / d->stepsLeft);
        speedY = qMax(kSmoothRestSpeed, qAbs(d->remainingDy) / d->stepsLeft);
    }
    d->remainingDx += dx;
    d->remainingDy += dy;
    // An opposite scroll can cancel exactly what was left, and then there is nothing to animate.
    if (d->remainingDx == 0 && d->remainingDy == 0) {
        stopSmoothScrolling();
        return;
    }
    const int absX = qAbs(d->remainingDx);
    const int absY = qAbs(d->remainingDy);
    const int largest = qMax(absX, absY);
    // Eight steps are used unless the pace is already higher than that needs. From rest, 120
    // pixels give 15 per tick, above 3, so 8 steps; 20 pixels give only 2, so the minimum speed
    // decides and 7 steps result.
    if (qMax(speedX, speedY) > largest / kSmoothSteps)
        d->stepsLeft = qMax(1, qMax(ceilDiv(absX, speedX), ceilDiv(absY, speedY)));
    else
        d->stepsLeft = kSmoothSteps;

    d->smoothScrollStopwatch.restart();
    // A running animation simply picks up the new distance at its next tick. Only a fresh one
    // starts the timer and takes its first step at once, so the scroll answers without waiting for
    // a tick.
    if (d->flag(OrvelViewState::SmoothRunning))
        return;
    d->setFlag(OrvelViewState::SmoothRunning, true);
    d->smoothScrollTimer.start(kSmoothTickMs);
    d->setFlag(OrvelViewState::SmoothRequest, false);
    scrollTick();
}

void OrvelView::scrollTick()
{
    if (d->remainingDx == 0 && d->remainingDy == 0) {
        stopSmoothScrolling();
        return;
    }
    // Rounding may leave a pixel after the planned steps: 5 pixels at the last step move by 4. One
    // more step takes the rest, and the qBound() below needs an upper limit of at least 1.
    if (d->stepsLeft < 1)
        d->stepsLeft = 1;
    const qint64 elapsed = d->smoothScrollStopwatch.isValid() ? d->smoothScrollStopwatch.restart() : 0;
    // Steps for ticks the timer missed are made up in a single scroll: 50 ms count as 3 ticks, but
    // never more than the steps left.
    const int n = int(qBound<qint64>(1, elapsed / kSmoothTickMs, d->stepsLeft));
    int totalX = 0;
    int totalY = 0;
    for (int i = 0; i < n; ++i) {
        // Since n never exceeds stepsLeft, k stays at 2 or more.
        const int k = d->stepsLeft + 1 - i;
        const int stepX = smoothStep(d->remainingDx, k);
        const int stepY = smoothStep(d->remainingDy, k);
        d->remainingDx -= stepX;
        d->remainingDy -= stepY;
        totalX += stepX;
        totalY += stepY;
    }
    d->stepsLeft -= n;

    // With the request still set, scrollContentsBy() would hand this step back to
    // setupSmoothScrolling() and the distance would never shrink.
    d->setFlag(OrvelViewState::SmoothRequest, false);
    scrollContentsBy(totalX, totalY);

    // A tick on time resets the count, even from -1. Late ticks during parsing are not counted.
    if (n <= 1) {
        d->lateTicks = 0;
    } else if (d->lateTicks != -1 && !documentParsing()) {
        ++d->lateTicks;
        if (d->lateTicks > kMaxLateTicks)
            d->lateTicks = -1;
    }
    if (d->remainingDx == 0 && d->remainingDy == 0)
        stopSmoothScrolling();
}

void OrvelView::stopSmoothScrolling()
{
    // Anything still to go is dropped and the cached position is read from the bars again, so both
    // agree once SmoothRunning no longer keeps them apart.
    d->smoothScrollTimer.stop();
    d->remainingDx = 0;
    d->remainingDy = 0;
    d->stepsLeft = 0;
    const QScrollBar* horizontal = horizontalScrollBar();
    d->contentsX = QApplication::isRightToLeft() ? horizontal->maximum() - horizontal->value() : horizontal->value();
    d->contentsY = verticalScrollBar()->value();
    d->setFlag(OrvelViewState::SmoothRunning, false);
    d->setFlag(OrvelViewState::SmoothRequest, false);
}

bool OrvelView::isSmoothScrolling() const
{
    return d->flag(OrvelViewState::SmoothRunning);
}

void OrvelView::setSmoothScrollRequest(bool on)
{
    d->setFlag(OrvelViewState::SmoothRequest, on);
}

// Scroll-bar policies.

void OrvelView::restoreScrollBar()
{
    // Read before the policy changes: a vertical bar that appears or goes alters the width for the
    // contents, and only then is a new layout needed.
    const int width = visibleWidth();
    QScrollArea::setVerticalScrollBarPolicy(d->requestedVerticalPolicy);
    if (visibleWidth() != width)
        layout();
}

// Static background.

OrvelView::BackgroundState OrvelView::backgroundState() const
{
    return BackgroundState(
        (d->backgroundFlags & OrvelViewState::BackgroundStateMask) >> OrvelViewState::BackgroundStateShift);
}

namespace {

void storeBackgroundState(OrvelViewState& state, OrvelView::BackgroundState background, bool redirected)
{
    const auto current = OrvelView::BackgroundState(
        (state.backgroundFlags & OrvelViewState::BackgroundStateMask) >> OrvelViewState::BackgroundStateShift);
    // An inline frame's view is painted by its parent and always repaints fully once static.
    if (current == OrvelView::StaticBackground && redirected)
        return;
    // Replaces only the state's own bits, so the IgnoreWheel flag in the same byte survives.
    state.backgroundFlags = quint8((state.backgroundFlags & ~OrvelViewState::BackgroundStateMask)
        | (quint8(background) << OrvelViewState::BackgroundStateShift));
}

} // namespace

void OrvelView::setHasStaticBackground(bool partial)
{
    // Leaves the counts of static objects alone, so the next addStaticObject() or
    // removeStaticObject() may store another state.
    storeBackgroundState(*d, partial ? PartiallyStaticBackground : StaticBackground, widgetState()->offscreen);
}

void OrvelView::setHasNormalBackground()
{
    storeBackgroundState(*d, NormalBackground, widgetState()->offscreen);
}

void OrvelView::addStaticObject(int kind)
{
    // Kind 1 counts as a fixed-position object, any other value as a fixed background.
    // removeStaticObject() must be given the same kind, or the wrong count drops.
    if (kind == 1)
        ++d->fixedPositionCount;
    else
        ++d->fixedBackgroundCount;
    storeBackgroundState(*d, PartiallyStaticBackground, widgetState()->offscreen);
}

void OrvelView::removeStaticObject(int kind)
{
    int& count = kind == 1 ? d->fixedPositionCount : d->fixedBackgroundCount;
    // A removal without its addition must not push the count below 0 and pin the state.
    if (count > 0)
        --count;
    const bool none = d->fixedPositionCount == 0 && d->fixedBackgroundCount == 0;
    // The background is normal again only when both counts are 0. With one object of each kind,
    // removing the first keeps the state partly static and removing the second clears it.
    storeBackgroundState(*d, none ? NormalBackground : PartiallyStaticBackground, widgetState()->offscreen);
}

// Embedded widgets.

void OrvelView::setWidgetVisible(orvel::RenderWidget* renderWidget, bool visible)
{
    if (!renderWidget)
        return;
    // Only the bookkeeping changes here; the widget itself is neither moved nor hidden. Entries of
    // the map are what scrolling moves along and what checkExternalWidgetsPosition() examines.
    if (visible)
        d->visibleWidgets.insert(renderWidget, renderWidget->widget());
    else
        d->visibleWidgets.remove(renderWidget);
}

bool OrvelView::isWidgetVisible(orvel::RenderWidget* renderWidget) const
{
    return d->visibleWidgets.contains(renderWidget);
}

void OrvelView::setGoesWithPart(bool goes)
{
    d->setFlag(OrvelViewState::GoesWithPart, goes);
}

bool OrvelView::goesWithPart() const
{
    return d->flag(OrvelViewState::GoesWithPart);
}

void OrvelView::addChild(QWidget* child, int x, int y)
{
    if (!child)
        return;
    // Reparenting comes first, because setParent() puts a widget at (0, 0) of its new parent and
    // would undo the move. The coordinates are the document's: x at 500 with contentsX at 200
    // places the child at 300.
    QWidget* contents = contentsWidget();
    if (contents && child->parentWidget() != contents)
        child->setParent(contents);
    child->move(x - contentsX(), y - contentsY());
}

void OrvelView::checkExternalWidgetsPosition()
{
    const QRect visible(contentsX(), contentsY(), visibleWidth(), visibleHeight());
    for (auto it = d->visibleWidgets.begin(); it != d->visibleWidgets.end();) {
        int x = 0;
        int y = 0;
        QWidget* widget = it.value();
        // A widget that is visible in part stays. One whose place cannot be found is treated like
        // one out of view, and an entry without a widget is dropped.
        if (it.key()->locateInDocument(x, y) && widget && QRect(QPoint(x, y), widget->size()).intersects(visible)) {
            ++it;
            continue;
        }
        if (widget)
            widget->move(kParkedPosition);
        // erase() returns the next entry; stepping on from the erased iterator would be invalid.
        it = d->visibleWidgets.erase(it);
    }
}

// Middle-button panning.

void OrvelView::slotMouseScrollTimer()
{
    // setValue() keeps within the bar's range, so panning stops by itself at the edges, and a
    // speed of 0 leaves its axis alone. The contents follow through scrollContentsBy().
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + d->mouseScrollSpeedX);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + d->mouseScrollSpeedY);
}

// Focus and drag.

void OrvelView::focusInEvent(QFocusEvent* event)
{
    DOM::DocumentImpl* document = viewDocument();
    DOM::NodeImpl* focus = document ? document->focusNode() : nullptr;
    orvel::RenderObject* renderer = focus ? focus->renderer() : nullptr;
    // Keyboard focus coming back to the view is passed on to the embedded widget of the focused
    // node. Focus gained by a click is left out, so the click does not send it to the node focused
    // before.
    if (renderer && renderer->isWidgetObject() && event->reason() != Qt::MouseFocusReason) {
        if (QWidget* widget = static_cast<orvel::RenderWidget*>(renderer)->widget())
            widget->setFocus(Qt::OtherFocusReason);
    }
    if (OrvelPart* component = part())
        component->setSelectionVisible(true);
    QScrollArea::focusInEvent(event);
}

void OrvelView::focusOutEvent(QFocusEvent* event)
{
    // Auto-scrolling must not go on in a view without focus. The selection is only hidden, and
    // focusInEvent() shows it again.
    if (OrvelPart* component = part()) {
        component->stopAutoScroll();
        component->setSelectionVisible(false);
    }
    QScrollArea::focusOutEvent(event);
}

void OrvelView::dragEnterEvent(QDragEnterEvent* event)
{
    // Nothing is accepted here; this and dropEvent() pass directly to QAbstractScrollArea,
    // skipping QScrollArea.
    QAbstractScrollArea::dragEnterEvent(event);
}

void OrvelView::dropEvent(QDropEvent* event)
{
    QAbstractScrollArea::dropEvent(event);
}
