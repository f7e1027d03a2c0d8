// The view's relayout and repaint timers, the pending repaint region and the hand-off of the
// component's completion signal, which goes out only after the pending layout and repaint.

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "html/html_document_impl.h"
#include "part/orvel_part.h"
#include "rendering/render_object.h"
#include "view/orvel_view.h"
#include "view/orvel_view_state.h"

#include <QScrollBar>
#include <QTimerEvent>

namespace {

// The first layout waits for a document that can show something, but not for long.
constexpr int kFirstLayoutDelay = 280;
constexpr int kDeferredLayoutBase = 200;
constexpr int kDeferredLayoutStep = 20;
constexpr int kMaximumDeferrals = 3;
// While the document is parsed, layouts grow rarer as they pile up.
constexpr int kParsingLayoutBase = 320;
constexpr int kParsingLayoutStep = 60;
constexpr int kParsingLayoutCap = 2000;
constexpr int kLoadingRepaintDelay = 150;
constexpr int kLoadedRepaintDelay = 20;
constexpr int kRepaintDelay = 80;

// Whether the document can show something worth a first layout.
bool allowsFirstLayout(DOM::DocumentImpl* document)
{
    if (!document->renderer())
        return false;
    if (document->pendingSheetCount() > 0 && !document->ignorePendingSheets())
        return false;
    if (!document->isHTMLDocument())
        return true;
    DOM::ElementImpl* body = document->body();
    return body && body->renderer();
}

} // namespace

void OrvelView::scheduleRelayout(orvel::RenderObject* object)
{
    Q_UNUSED(object);
    if (!d->flag(OrvelViewState::RelayoutSchedulingEnabled) || d->relayoutTimer)
        return;
    // Layouts during the parse show the page's progress; where nobody watches they only cost,
    // and a large page paid for each of them again. The request waits for the view to be shown
    // or for the load to complete; what needs a layout sooner (a script reading sizes) lays out
    // the document itself.
    if (!isVisible() && documentParsing()) {
        d->setFlag(OrvelViewState::RelayoutHeld, true);
        return;
    }
    startRelayoutTimer();
}

void OrvelView::startRelayoutTimer()
{
    int delay = 0;
    if (d->flag(OrvelViewState::FirstLayoutPending)) {
        delay = d->firstLayoutDeferrals == 0 ? kFirstLayoutDelay
                                             : kDeferredLayoutBase + kDeferredLayoutStep * d->firstLayoutDeferrals;
    } else if (documentParsing()) {
        delay = qMin(kParsingLayoutCap, kParsingLayoutBase + kParsingLayoutStep * d->timerLayouts);
    }
    d->relayoutTimer = startTimer(delay, Qt::CoarseTimer);
}

void OrvelView::unscheduleRelayout()
{
    if (!d->relayoutTimer)
        return;
    killTimer(d->relayoutTimer);
    d->relayoutTimer = 0;
}

bool OrvelView::hasLayoutPending() const
{
    return d->relayoutTimer && !d->flag(OrvelViewState::FirstLayoutPending);
}

void OrvelView::scheduleRepaint(int x, int y, int width, int height, bool asap)
{
    const bool loading = !viewDocument() || documentParsing();
    int delay;
    if (loading && !d->flag(OrvelViewState::FirstLayoutPending))
        delay = kLoadingRepaintDelay;
    else if (asap)
        delay = 0;
    else
        delay = d->flag(OrvelViewState::LoadComplete) ? kLoadedRepaintDelay : kRepaintDelay;

    d->pendingRepaint += QRect(QPoint(x, y), QPoint(x + width - 1, y + height - 1));
    if (!loading && asap && d->repaintTimer) {
        killTimer(d->repaintTimer);
        d->repaintTimer = 0;
    }
    if (!d->repaintTimer)
        d->repaintTimer = startTimer(delay, Qt::CoarseTimer);
}

void OrvelView::unscheduleRepaint()
{
    if (!d->repaintTimer)
        return;
    killTimer(d->repaintTimer);
    d->repaintTimer = 0;
}

void OrvelView::complete(bool pendingAction)
{
    ++m_recorded.completions;
    m_recorded.lastPendingAction = pendingAction;
    d->setFlag(OrvelViewState::LoadComplete, true);
    const int mode = pendingAction ? 2 : 1;
    // The layout held back while nobody watched the parse runs now, before the host is told.
    if (d->flag(OrvelViewState::RelayoutHeld)) {
        d->setFlag(OrvelViewState::RelayoutHeld, false);
        if (!d->relayoutTimer && d->flag(OrvelViewState::RelayoutSchedulingEnabled))
            d->relayoutTimer = startTimer(0, Qt::CoarseTimer);
    }
    if (d->relayoutTimer) {
        killTimer(d->relayoutTimer);
        d->relayoutTimer = startTimer(0, Qt::CoarseTimer);
        d->completionMode = mode;
    }
    if (d->repaintTimer) {
        killTimer(d->repaintTimer);
        d->repaintTimer = startTimer(0, Qt::CoarseTimer);
        d->completionMode = mode;
        return;
    }
    // A relayout is pending: the flush after it tells the host.
    if (d->completionMode)
        return;
    if (OrvelPart* component = part())
        static_cast<Vessa::ReadOnlyPart*>(component)->emitCompleted(pendingAction);
}

void OrvelView::timerEvent(QTimerEvent* event)
{
    const int id = event->timerId();
    if (id == d->keyScrollTimer) {
        if (d->flag(OrvelViewState::KeyScrollPaused))
            return;
        const int direction = int(d->viewFlags & OrvelViewState::KeyScrollDirectionMask);
        if (direction > 3)
            return;
        const int step = d->keyScrollStep;
        bool atEdge = false;
        switch (direction) {
        case 0:
            atEdge = contentsX() <= 0;
            if (!atEdge)
                horizontalScrollBar()->setValue(horizontalScrollBar()->value() - step);
            break;
        case 1:
            atEdge = contentsX() + visibleWidth() >= contentsWidth();
            if (!atEdge)
                horizontalScrollBar()->setValue(horizontalScrollBar()->value() + step);
            break;
        case 2:
            atEdge = contentsY() <= 0;
            if (!atEdge)
                verticalScrollBar()->setValue(verticalScrollBar()->value() - step);
            break;
        default:
            atEdge = contentsY() + visibleHeight() >= contentsHeight();
            if (!atEdge)
                verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
            break;
        }
        if (atEdge)
            stopKeyScroll();
        return;
    }
    if (id == d->wheelSettleTimer) {
        killTimer(d->wheelSettleTimer);
        d->wheelSettleTimer = 0;
        repaintFlush();
        return;
    }
    if (id == d->relayoutTimer) {
        DOM::DocumentImpl* document = viewDocument();
        if (!d->flag(OrvelViewState::FirstLayoutPending) || d->firstLayoutDeferrals > kMaximumDeferrals
            || (document && allowsFirstLayout(document))) {
            layout();
            ++d->timerLayouts;
            if (d->flag(OrvelViewState::FirstLayoutPending)) {
                d->setFlag(OrvelViewState::FirstLayoutPending, false);
                horizontalScrollBar()->setEnabled(true);
                verticalScrollBar()->setEnabled(true);
            }
            repaintFlush();
        } else {
            ++d->firstLayoutDeferrals;
            killTimer(d->relayoutTimer);
            d->relayoutTimer = 0;
            scheduleRelayout(nullptr);
        }
        return;
    }
    repaintFlush();
}

void OrvelView::repaintFlush()
{
    d->traversalFlags &= ~OrvelViewState::HoverUpdate;
    DOM::DocumentImpl* document = viewDocument();
    if (document && document->renderer() && document->renderer()->needsLayout()) {
        // The region waits for the flush that follows the layout.
        unscheduleRepaint();
        scheduleRelayout(nullptr);
        return;
    }
    unscheduleRepaint();
    const QVector<QRect> rects(d->pendingRepaint.begin(), d->pendingRepaint.end());
    d->pendingRepaint = QRegion();

    // Neighbouring rectangles of about one height are painted as one band; a rectangle that
    // would make the band much taller starts a new one.
    QRect band;
    for (int i = 0; i < rects.size(); ++i) {
        if (i == 0) {
            band = rects.at(0);
            continue;
        }
        const QRect bounds = band.united(rects.at(i));
        if (2 * bounds.height() <= 3 * band.height()) {
            band = bounds;
        } else {
            repaintContents(band);
            band = rects.at(i);
        }
    }
    if (!band.isNull())
        repaintContents(band);

    // After a layout, embedded widgets that the new layout put out of sight are parked.
    if (d->flag(OrvelViewState::CheckWidgetsAfterRepaint) && !d->visibleWidgets.isEmpty())
        checkExternalWidgetsPosition();
    d->setFlag(OrvelViewState::CheckWidgetsAfterRepaint, false);
    emit repaintAccessKeys();
    if (d->completionMode) {
        const bool pendingAction = d->completionMode == 2;
        d->completionMode = 0;
        if (OrvelPart* component = part())
            static_cast<Vessa::ReadOnlyPart*>(component)->emitCompleted(pendingAction);
    }
}
