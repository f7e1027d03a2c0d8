/*
 * Shows a component's document in a scroll area: it keeps the scroll offset and zoom, converts
 * coordinates, lays out the render tree and paints it into one contents widget. Nearly all state
 * sits in the record behind d, whose flags tie the steps together. A resize refreshes the scroll
 * bars and then lays out; a layout first settles the bar policies, then runs the render tree; a
 * paint may run an overdue layout before it draws. The flags for a running layout and a running
 * paint keep these steps from nesting, so they must be lowered on each way out. clear() returns
 * the record to its start values before the view takes another document.
 */
#include "view/orvel_view.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "html/html_part_container_element_impl.h"
#include "parser/tokenizer.h"
#include "part/child_frame.h"
#include "part/orvel_part.h"
#include "rendering/render_canvas.h"
#include "rendering/render_frames.h"
#include "rendering/render_layer.h"
#include "rendering/render_widget.h"
#include "settings/orvel_global.h"
#include "settings/orvel_settings.h"
#include "style/css_style_selector.h"
#include "style/render_style.h"
#include "view/draw_contents_event.h"
#include "view/form_completion_store.h"
#include "view/orvel_view_state.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

namespace {

// The lower bound keeps a level set through setZoomLevel() away from zero, which
// revertTransforms() and paintEvent() divide by.
constexpr int kMinimumZoom = 20;
constexpr int kMaximumZoom = 800;
// The contents widget that shows a document rectangle of the view, with the rectangle turned
// into its coordinates. A redirected frame is painted by the view that hosts it, so the request
// climbs to the view with a real contents widget.
QWidget* showingContents(OrvelView* view, int& x, int& y, int& width, int& height)
{
    view->applyTransforms(x, y, width, height);
    while (view->widgetState()->offscreen && view->widgetState()->renderWidget) {
        OrvelPart* component = view->part();
        OrvelPart* parentPart = component ? component->parentPart() : nullptr;
        OrvelView* parent = parentPart ? parentPart->view() : nullptr;
        if (!parent)
            break;
        // The rectangle is now relative to this view's visible corner; adding the host's content
        // position places it in the parent's document, ready for the parent's own zoom and scroll.
        // With no zoom, x = 50 in a frame scrolled by 20 becomes 30, a host at 100 makes it 130,
        // and a parent scrolled by 40 makes it 90.
        const QPoint host = orvel::widgetContentPosition(view->widgetState());
        x += host.x();
        y += host.y();
        parent->applyTransforms(x, y, width, height);
        view = parent;
    }
    // This can be null when the scroll area has no widget, so callers test the result before they
    // update or repaint it.
    return view->QScrollArea::widget();
}

} // namespace

OrvelViewState::OrvelViewState(OrvelView* owner)
    : view(owner)
{
    reset();
    // What differs at construction from a cleared record.
    viewFlags &= ~(OrvelViewState::SmoothModeMask | OrvelViewState::PossibleTripleClick);
    // reset() leaves the mode's bits alone, so they get their first value here. After a clear()
    // the last mode therefore stays in force, but it counts as a default again and
    // setSmoothScrollingModeDefault() may replace it.
    viewFlags |= 1u << OrvelViewState::SmoothModeShift;
    smoothScrollTimer.setParent(nullptr);
}

OrvelViewState::~OrvelViewState()
{
    delete mouseScrollTimer.data();
    delete mouseScrollIndicator.data();
}

// Returns the per-document state to its start values. The requested scroll bar policies and the
// scroll offset are not touched; clear() needs the policies afterwards to put them back on the
// scroll area.
void OrvelViewState::reset()
{
    nodeUnderMouse = nullptr;
    nonSharedNodeUnderMouse = nullptr;
    previousNodeUnderMouse = nullptr;
    traversalFlags = LastDirectionForward;
    backgroundFlags &= ~0x3eu;
    fixedBackgroundCount = 0;
    fixedPositionCount = 0;
    zoomLevel = 100;
    scrollMarginX = 30;
    scrollMarginY = 30;
    remainingDx = 0;
    remainingDy = 0;
    stepsLeft = 0;
    clickX = -1;
    clickY = -1;
    clickCount = 0;
    lastPressWasDoubleClick = false;
    pagedMode = false;
    scrollingToRect = false;
    // Setting a timer id to 0 only forgets the timer, it does not stop it. That is why clear()
    // also unregisters the view's timers with the event dispatcher.
    relayoutTimer = 0;
    postponedKeyRelease.reset();
    repaintTimer = 0;
    keyScrollTimer = 0;
    viewFlags &= ~(KeyScrollPaused | LoneShiftHeld | SmoothRunning | SmoothRequest | Frameset | LoadComplete | Painting
        | CheckWidgetsAfterRepaint | RelayoutHeld);
    viewFlags
        |= SmoothModeIsDefault | FirstLayoutPending | RelayoutSchedulingEnabled | NeedsFullRepaint | DialogsAllowed;
    lateTicks = 0;
    layoutCount = 0;
    // The invalid size matters as much as the -1 below: before the first layout layoutCount - 1 is
    // -1 too, so only the size, which no real widget has, keeps settleVerticalScrollBar() from
    // seeing a match. Reset them together.
    verticalBarNeededAt = QSize();
    verticalBarNeededLayout = -1;
    verticalBarKeptAt = QSize();
    firstLayoutDeferrals = 0;
    timerLayouts = 0;
    pendingRepaint = QRegion();
    completionMode = 0;
    // (-1, -1) marks that no wheel scroll is in progress; isScrollingFromMouseWheel() compares
    // with exactly this value.
    wheelPosition = QPoint(-1, -1);
    mouseEventsTarget = nullptr;
    clipHolder = nullptr;
}

OrvelView::OrvelView(OrvelPart* part, QWidget* parent)
    : QScrollArea(parent)
    , m_part(part)
    , d(new OrvelViewState(this))
{
    m_accessKeys.enabled = OrvelGlobal::defaultHTMLSettings()->accessKeysEnabled();
    setVerticalScrollBarPolicy(d->requestedVerticalPolicy);
    setHorizontalScrollBarPolicy(d->requestedHorizontalPolicy);
    // This has to come before the mouse tracking below, because it creates the contents widget.
    // With tracking on, Qt reports pointer moves even while no button is held.
    initWidget();
    contentsWidget()->setAttribute(Qt::WA_MouseTracking);
}

void OrvelView::initWidget()
{
    setFrameStyle(0);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setFocusProxy(this);
    // Starting from zero makes the first layout at a real size find a difference and ask for a
    // full repaint.
    m_layoutWidth = 0;
    m_layoutHeight = 0;
    m_marginWidth = -1;
    m_marginHeight = -1;
    installEventFilter(this);
    setAcceptDrops(true);
    if (!contentsWidget()) {
        // The scroll area would resize a widget set through setWidget to fit; the view sizes it.
        setWidgetResizable(false);
        setWidget(new QWidget);
    }
    QWidget* contents = contentsWidget();
    contents->setAttribute(Qt::WA_NoSystemBackground);
    contents->setAttribute(Qt::WA_OpaquePaintEvent);
    // The view filters the contents widget's events because it needs to hear of them itself:
    // resizeContents(), for one, counts on the filter to report the resize of a visible widget.
    contents->installEventFilter(this);
    horizontalScrollBar()->setCursor(Qt::ArrowCursor);
    verticalScrollBar()->setCursor(Qt::ArrowCursor);
    connect(&d->smoothScrollTimer, &QTimer::timeout, this, &OrvelView::scrollTick);
}

OrvelView::~OrvelView()
{
    // Modal dialogs are ended while the view is still whole. The document is then detached only if
    // this view is still the one it is shown in, since detaching a document that has moved to
    // another view would take the render tree from under that view.
    closeChildDialogs();
    DOM::DocumentImpl* document = viewDocument();
    if (document && document->view() == this && document->attached())
        document->detach();
}

OrvelPart* OrvelView::part() const
{
    return m_part.data();
}

void OrvelView::setPart(OrvelPart* part)
{
    m_part = part;
}

DOM::DocumentImpl* OrvelView::viewDocument() const
{
    OrvelPart* component = part();
    return component ? component->xmlDocImpl() : nullptr;
}

bool OrvelView::documentParsing() const
{
    DOM::DocumentImpl* document = viewDocument();
    return document && document->parsing();
}

OrvelView* OrvelView::parentFrameView() const
{
    OrvelPart* component = part();
    OrvelPart* parent = component ? component->parentPart() : nullptr;
    return parent ? parent->view() : nullptr;
}

// Geometry.

int OrvelView::contentsX() const
{
    return d->contentsX;
}

int OrvelView::contentsY() const
{
    return d->contentsY;
}

int OrvelView::contentsWidth() const
{
    return contentsWidget() ? contentsWidget()->width() : 0;
}

int OrvelView::contentsHeight() const
{
    return contentsWidget() ? contentsWidget()->height() : 0;
}

void OrvelView::resizeContents(int width, int height)
{
    QWidget* contents = contentsWidget();
    if (!contents)
        return;
    contents->resize(width, height);
    // A visible contents widget reports its resize through the event filter.
    if (!contents->isVisible())
        updateScrollBars();
}

void OrvelView::resizeContentsToViewport()
{
    resizeContents(viewport()->width(), viewport()->height());
}

void OrvelView::updateScrollBars()
{
    QWidget* contents = contentsWidget();
    if (!contents)
        return;
    const QSize contentsSize = contents->size();
    const QSize viewportSize = viewport()->size();
    const QSize maximum = maximumViewportSize();
    // Contents that fit the space available without bars are measured against that space, so that
    // two bars cannot keep each other alive. With 800x600 available and 785x585 left beside both
    // bars, contents of 800x600 would overflow by 15 each way only because of the bars; measured
    // against 800x600 both ranges are empty and as-needed bars can go.
    const QSize page
        = contentsSize.width() <= maximum.width() && contentsSize.height() <= maximum.height() ? maximum : viewportSize;
    // Contents smaller than the page give a negative maximum here, which Qt raises to the minimum,
    // so the range becomes 0 to 0.
    horizontalScrollBar()->setRange(0, contentsSize.width() - page.width());
    horizontalScrollBar()->setPageStep(page.width());
    verticalScrollBar()->setRange(0, contentsSize.height() - page.height());
    verticalScrollBar()->setPageStep(page.height());
    // While a smooth scroll runs, the offset is not taken over from the bars; at other times it
    // follows them. In a right-to-left layout the horizontal value is mirrored: with a maximum of
    // 300, a bar value of 300 means contentsX 0. setContentsPos() applies the same mirroring in
    // the other direction.
    if (!d->flag(OrvelViewState::SmoothRunning)) {
        const QScrollBar* horizontal = horizontalScrollBar();
        d->contentsX
            = QApplication::isRightToLeft() ? horizontal->maximum() - horizontal->value() : horizontal->value();
        d->contentsY = verticalScrollBar()->value();
    }
}

// A redirected frame takes its width from the box that hosts it, not from its own viewport: a box
// of 300 with borders of 2, no padding and a visible bar of 15 leaves 281. The result stops at
// zero for a box smaller than its borders, padding and bar. visibleHeight() works the same way.
int OrvelView::visibleWidth() const
{
    const orvel::RenderWidget* host = widgetState()->renderWidget;
    if (widgetState()->offscreen && host) {
        int width = host->boxWidth() - host->borderLeftWidth() - host->borderRightWidth() - host->paddingLeft()
            - host->paddingRight();
        if (verticalScrollBar()->isVisible())
            width -= verticalScrollBar()->sizeHint().width();
        return qMax(0, width);
    }
    return viewport()->width();
}

int OrvelView::visibleHeight() const
{
    const orvel::RenderWidget* host = widgetState()->renderWidget;
    if (widgetState()->offscreen && host) {
        int height = host->boxHeight() - host->borderTopWidth() - host->borderBottomWidth() - host->paddingTop()
            - host->paddingBottom();
        if (horizontalScrollBar()->isVisible())
            height -= horizontalScrollBar()->sizeHint().height();
        return qMax(0, height);
    }
    return viewport()->height();
}

// The bars clamp what they are given, so a position outside the contents ends at the nearest edge.
// For the same reason the ranges from updateScrollBars() must be current, or a valid position is
// cut short.
void OrvelView::setContentsPos(int x, int y)
{
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setValue(QApplication::isRightToLeft() ? horizontal->maximum() - x : x);
    verticalScrollBar()->setValue(y);
}

void OrvelView::scrollBy(int dx, int dy)
{
    stopKeyScroll();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

// Moves the rectangle into view with a margin around it, by at most one visible extent less the
// margin per call, and returns whether that was enough. At offset 0 with a visible height of 600
// and a margin of 30 the limit is 570: a rectangle from 1000 to 1050 needs 480 and gives true, one
// from 2000 to 2050 needs 1480, moves 570 and gives false, so another call is needed.
bool OrvelView::scrollTo(const QRect& rect)
{
    // The flag covers the bar changes made below. There is a single way out, which lowers it; an
    // early return added here would have to do the same.
    d->scrollingToRect = true;
    const int x1 = rect.left();
    const int y1 = rect.top();
    const int x2 = rect.right();
    const int y2 = rect.bottom();
    const int visibleH = visibleHeight();
    const int visibleW = visibleWidth();
    const int marginX = d->scrollMarginX;
    const int marginY = d->scrollMarginY;
    const int cx = contentsX();
    const int cy = contentsY();

    const int maxY = visibleH - marginY;
    // A rectangle too tall to fit is treated as if it ended where the view does, so its beginning
    // is shown rather than its end. With a height of 600, a margin of 30 and a top at 1000, bottom
    // becomes 1570 and the distance from offset 0 is 1570 + 30 - 600 = 1000, exactly the top.
    const int bottom = y2 - y1 <= maxY ? y2 : y1 + visibleH - marginY;
    const int maxX = visibleW - marginX;
    const int right = x2 - x1 <= maxX ? x2 : x1 + visibleW - marginX;

    int dx = 0;
    if (x1 < cx + marginX)
        dx = x1 - (cx + marginX);
    else if (right + marginX - (cx + visibleW) > 0)
        dx = right + marginX - (cx + visibleW);
    int dy = 0;
    if (y1 < cy + marginY)
        dy = y1 - (cy + marginY);
    else if (bottom + marginY - (cy + visibleH) > 0)
        dy = bottom + marginY - (cy + visibleH);

    // A step of at most a visible extent less the margin, kept inside the contents.
    int stepX = qBound(-maxX, dx, maxX);
    if (cx + stepX < 0)
        stepX = -cx;
    else if (stepX > contentsWidth() - cx - visibleW)
        stepX = contentsWidth() - cx - visibleW;
    int stepY = qBound(-maxY, dy, maxY);
    if (cy + stepY < 0)
        stepY = -cy;
    else if (stepY > contentsHeight() - cy - visibleH)
        stepY = contentsHeight() - cy - visibleH;

    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + stepX);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + stepY);
    d->scrollingToRect = false;
    return qAbs(dx) <= maxX && qAbs(dy) <= maxY;
}

void OrvelView::setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    // The request is recorded apart from the policy in force. Where the page's overflow or the bar
    // settling decides, the code calls QScrollArea's setter directly, so that the request survives
    // and can be restored.
    d->requestedVerticalPolicy = policy;
    QScrollArea::setVerticalScrollBarPolicy(policy);
}

void OrvelView::setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    d->requestedHorizontalPolicy = policy;
    QScrollArea::setHorizontalScrollBarPolicy(policy);
}

bool OrvelView::isScrollingFromMouseWheel() const
{
    return d->wheelPosition != QPoint(-1, -1);
}

void OrvelView::setMouseEventsTarget(QWidget* target)
{
    d->mouseEventsTarget = target;
}

QWidget* OrvelView::mouseEventsTarget() const
{
    return d->mouseEventsTarget.data();
}

void OrvelView::setClipHolder(QStack<QRegion>* holder)
{
    // Only the pointer is kept: reset() drops it without deleting, so the stack stays the property
    // of whoever set it and must outlive its use here.
    d->clipHolder = holder;
}

QStack<QRegion>* OrvelView::clipHolder() const
{
    return d->clipHolder;
}

DOM::NodeImpl* OrvelView::nodeUnderMouse() const
{
    return d->nodeUnderMouse.get();
}

DOM::NodeImpl* OrvelView::nonSharedNodeUnderMouse() const
{
    return d->nonSharedNodeUnderMouse.get();
}

void OrvelView::setNodesUnderMouse(DOM::NodeImpl* node, DOM::NodeImpl* nonSharedNode)
{
    d->nodeUnderMouse = node;
    d->nonSharedNodeUnderMouse = nonSharedNode;
}

int OrvelView::layoutCount() const
{
    return d->layoutCount;
}

int OrvelView::relayoutTimerId() const
{
    return d->relayoutTimer;
}

int OrvelView::repaintTimerId() const
{
    return d->repaintTimer;
}

// Coordinates.

QPoint OrvelView::viewportToContents(const QPoint& point) const
{
    return point + QPoint(contentsX(), contentsY());
}

void OrvelView::viewportToContents(int x, int y, int& cx, int& cy) const
{
    cx = x + contentsX();
    cy = y + contentsY();
}

QPoint OrvelView::contentsToViewport(const QPoint& point) const
{
    return point - QPoint(contentsX(), contentsY());
}

void OrvelView::contentsToViewport(int x, int y, int& viewportX, int& viewportY) const
{
    viewportX = x - contentsX();
    viewportY = y - contentsY();
}

void OrvelView::applyTransforms(int& x, int& y, int& width, int& height) const
{
    // Zoom comes before the scroll offset because the offset counts zoomed pixels: at 150 percent
    // and offset 40, x = 100 becomes 150 and then 110. revertTransforms() undoes the steps in the
    // opposite order, 110 to 150 to 100. Integer division drops fractions, so a round trip can
    // lose a pixel: at offset 0, 3 becomes 4 and comes back as 2.
    const int zoom = d->zoomLevel;
    if (zoom != 100) {
        x = x * zoom / 100;
        y = y * zoom / 100;
        width = width * zoom / 100;
        height = height * zoom / 100;
    }
    x -= contentsX();
    y -= contentsY();
}

void OrvelView::revertTransforms(int& x, int& y, int& width, int& height) const
{
    x += contentsX();
    y += contentsY();
    const int zoom = d->zoomLevel;
    if (zoom != 100) {
        x = x * 100 / zoom;
        y = y * 100 / zoom;
        width = width * 100 / zoom;
        height = height * 100 / zoom;
    }
}

void OrvelView::revertTransforms(int& x, int& y) const
{
    int width = 0;
    int height = 0;
    revertTransforms(x, y, width, height);
}

// Content updates.

void OrvelView::updateContents(int x, int y, int width, int height)
{
    // Recorded first, because showingContents() takes the four values by reference and changes
    // them; the record is to hold document coordinates.
    m_recorded.updates.append(QRect(x, y, width, height));
    if (QWidget* contents = showingContents(this, x, y, width, height))
        contents->update(x, y, width, height);
}

void OrvelView::updateContents(const QRect& rect)
{
    updateContents(rect.x(), rect.y(), rect.width(), rect.height());
}

void OrvelView::repaintContents(int x, int y, int width, int height)
{
    // Unlike update(), which merges requests and paints later from the event loop, repaint()
    // paints before it returns. These requests are not added to the recorded updates.
    if (QWidget* contents = showingContents(this, x, y, width, height))
        contents->repaint(x, y, width, height);
}

void OrvelView::repaintContents(const QRect& rect)
{
    repaintContents(rect.x(), rect.y(), rect.width(), rect.height());
}

// Zoom and smooth-scrolling mode.

void OrvelView::setZoomLevel(int percent)
{
    const int zoom = qBound(kMinimumZoom, percent, kMaximumZoom);
    if (zoom == d->zoomLevel)
        return;
    d->zoomLevel = zoom;
    // layout() keeps this flag down while it runs, so a zoom change arriving from inside a layout
    // only stores the new level instead of starting a nested one.
    if (d->flag(OrvelViewState::RelayoutSchedulingEnabled))
        layout();
    if (contentsWidget())
        contentsWidget()->update();
}

int OrvelView::zoomLevel() const
{
    return d->zoomLevel;
}

void OrvelView::setSmoothScrollingMode(SmoothScrollingMode mode)
{
    // The mask keeps an out-of-range mode from spilling into the neighbouring flags. Lowering
    // SmoothModeIsDefault afterwards marks the mode as explicitly chosen, which makes later calls
    // of setSmoothScrollingModeDefault() do nothing until the record is reset.
    d->viewFlags = (d->viewFlags & ~OrvelViewState::SmoothModeMask)
        | ((quint32(mode) << OrvelViewState::SmoothModeShift) & OrvelViewState::SmoothModeMask);
    d->setFlag(OrvelViewState::SmoothModeIsDefault, false);
    if (mode == SSMDisabled && isSmoothScrolling())
        stopSmoothScrolling();
}

void OrvelView::setSmoothScrollingModeDefault(int mode)
{
    if (!d->flag(OrvelViewState::SmoothModeIsDefault))
        return;
    d->viewFlags = (d->viewFlags & ~OrvelViewState::SmoothModeMask)
        | ((quint32(mode) << OrvelViewState::SmoothModeShift) & OrvelViewState::SmoothModeMask);
    if (mode == SSMDisabled && isSmoothScrolling())
        stopSmoothScrolling();
}

OrvelView::SmoothScrollingMode OrvelView::smoothScrollingMode() const
{
    return SmoothScrollingMode((d->viewFlags & OrvelViewState::SmoothModeMask) >> OrvelViewState::SmoothModeShift);
}

// Life.

void OrvelView::clear()
{
    // This has to run while the state still says the labels are shown; the assignment below wipes
    // that.
    if (m_accessKeys.enabled && m_accessKeys.shown)
        accessKeysTimeout();
    m_accessKeys = AccessKeyState();
    m_accessKeys.enabled = OrvelGlobal::defaultHTMLSettings()->accessKeysEnabled();
    viewport()->unsetCursor();
    // The scroll must be ended by its own call before the reset. reset() only lowers the running
    // flag and the step count, and the dispatcher call further down reaches timers started by the
    // view itself, not a separate QTimer object.
    stopSmoothScrolling();
    d->reset();
    ++m_recorded.clears;
    m_recorded.updates.clear();
    // No timer of the old document may fire into the new one.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->unregisterTimers(this);
    emit cleared();
    // Restores what was requested, in case the old page's overflow or the bar settling had forced
    // another policy.
    QScrollArea::setHorizontalScrollBarPolicy(d->requestedHorizontalPolicy);
    QScrollArea::setVerticalScrollBarPolicy(d->requestedVerticalPolicy);
    // The bars stay disabled until the first layout of the next document, which finds
    // FirstLayoutPending raised by reset() and enables them again.
    horizontalScrollBar()->setEnabled(false);
    verticalScrollBar()->setEnabled(false);
}

// Rejects the modal dialogs anywhere below the view, since findChildren() searches recursively,
// and leaves modeless ones open. Further dialogs are then refused through dialogsAllowed() until
// reset() raises the flag again.
void OrvelView::closeChildDialogs()
{
    const QList<QDialog*> dialogs = findChildren<QDialog*>();
    for (QDialog* dialog : dialogs) {
        if (dialog->testAttribute(Qt::WA_ShowModal))
            dialog->reject();
    }
    d->setFlag(OrvelViewState::DialogsAllowed, false);
}

bool OrvelView::dialogsAllowed() const
{
    if (!d->flag(OrvelViewState::DialogsAllowed))
        return false;
    // A frame may show dialogs only if each view above it may as well. The comparison with this
    // stops the recursion should a view turn out to be its own parent.
    const OrvelView* parent = parentFrameView();
    return !parent || parent == this || parent->dialogsAllowed();
}

void OrvelView::closeEvent(QCloseEvent* event)
{
    closeChildDialogs();
    QWidget::closeEvent(event);
}

void OrvelView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // From now on someone watches the load: what was held back is rendered and laid out on the
    // timer, unless the resize that came with showing has laid it out already.
    DOM::DocumentImpl* document = viewDocument();
    // Held nodes are attached first so that the needsLayout() test below sees the tree with them
    // in it.
    if (document)
        document->attachHeldNodes();
    if (d->flag(OrvelViewState::RelayoutHeld)) {
        d->setFlag(OrvelViewState::RelayoutHeld, false);
        if (document && document->renderer() && document->renderer()->needsLayout())
            scheduleRelayout(nullptr);
    }
}

void OrvelView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
}

void OrvelView::slotPaletteChanged()
{
    DOM::DocumentImpl* document = viewDocument();
    if (!document || !document->isHTMLDocument() || !document->renderer())
        return;
    // The page's default colours (its background where nothing paints one, the contrast checks)
    // come from the root's palette; it takes the application's, role by role.
    if (orvel::RenderStyle* rootStyle = document->renderer()->style()) {
        const QPalette application = QGuiApplication::palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (int role = 0; role < QPalette::NColorRoles; ++role)
                rootStyle->setPaletteBrushColor(
                    group, QPalette::ColorRole(role), application.color(group, QPalette::ColorRole(role)));
    }
    // The body's style is recalculated so that system colours follow.
    if (DOM::ElementImpl* body = document->body()) {
        body->setChanged(true);
        body->recalcStyle(4);
    }
}

// Layout and paint.

void OrvelView::applyOverflowPolicies()
{
    // The document is used without a null check: layout(), which calls this, has already made sure
    // of the document and its renderer.
    DOM::DocumentImpl* document = viewDocument();
    DOM::NodeImpl* root = document->documentElement();
    orvel::RenderObject* overflowSource = root ? root->renderer() : nullptr;
    if (document->isHTMLDocument()) {
        if (DOM::ElementImpl* body = document->body()) {
            if (body->renderer() && body->id() == DOM::ID_FRAMESET) {
                // A frameset page gets no bars of its own. The flag raised here tells paintEvent()
                // to prepare the rules between the frames.
                QScrollArea::setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                QScrollArea::setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                body->renderer()->markNeedsLayout(true);
                d->setFlag(OrvelViewState::Frameset, true);
                return;
            }
            // Only overflow-x decides whether the body's overflow is the page's.
            if (overflowSource && overflowSource->style()
                && overflowSource->style()->overflowX() == orvel::RenderStyle::OverflowVisible)
                overflowSource = body->renderer();
        }
    }
    if (!overflowSource || !overflowSource->style())
        return;
    // The page's overflow decides only where the request is as-needed: hidden then turns the bar
    // off and scroll turns it on, while under a fixed request both leave the current policy alone.
    // Other overflow values go back to the request, except for a vertical bar that
    // settleVerticalScrollBar() has decided to keep at this very size; without that exception each
    // layout would undo the decision.
    auto apply = [this](orvel::RenderStyle::Overflow overflow, Qt::ScrollBarPolicy requested, bool horizontal) {
        const Qt::ScrollBarPolicy current = horizontal ? horizontalScrollBarPolicy() : verticalScrollBarPolicy();
        Qt::ScrollBarPolicy wanted = current;
        if (overflow == orvel::RenderStyle::OverflowHidden) {
            if (requested == Qt::ScrollBarAsNeeded)
                wanted = Qt::ScrollBarAlwaysOff;
        } else if (overflow == orvel::RenderStyle::OverflowScroll) {
            if (requested == Qt::ScrollBarAsNeeded)
                wanted = Qt::ScrollBarAlwaysOn;
        } else if (!horizontal && requested == Qt::ScrollBarAsNeeded && d->verticalBarKeptAt == size()) {
            wanted = Qt::ScrollBarAlwaysOn;
        } else {
            wanted = requested;
        }
        if (wanted == current)
            return;
        if (horizontal)
            QScrollArea::setHorizontalScrollBarPolicy(wanted);
        else
            QScrollArea::setVerticalScrollBarPolicy(wanted);
    };
    const orvel::RenderStyle* style = overflowSource->style();
    apply(style->overflowX(), d->requestedHorizontalPolicy, true);
    apply(style->overflowY(), d->requestedVerticalPolicy, false);
}

// Lays the render tree out for the current visible size. Without a document only the width is
// noted; with a document that has no renderer the method returns at once and leaves a scheduled
// relayout in place.
void OrvelView::layout()
{
    DOM::DocumentImpl* document = viewDocument();
    if (!document) {
        m_layoutWidth = visibleWidth();
    } else {
        orvel::RenderObject* root = document->renderer();
        if (!root)
            return;
        // resizeEvent() and setZoomLevel() test this flag, so a bar that comes or goes during the
        // layout can resize the view without starting a second layout inside this one. An early
        // return added below would have to raise it again.
        d->setFlag(OrvelViewState::RelayoutSchedulingEnabled, false);
        d->setFlag(OrvelViewState::CheckWidgetsAfterRepaint, true);
        // Policies come first because a bar that appears or disappears changes the visible size,
        // which is compared and laid out against next.
        applyOverflowPolicies();

        d->setFlag(OrvelViewState::NeedsFullRepaint, d->flag(OrvelViewState::FirstLayoutPending));
        if (visibleHeight() != m_layoutHeight || visibleWidth() != m_layoutWidth) {
            d->setFlag(OrvelViewState::NeedsFullRepaint, true);
            m_layoutHeight = visibleHeight();
            m_layoutWidth = visibleWidth();
        }
        root->layout();
        // A held request is served.
        d->setFlag(OrvelViewState::RelayoutHeld, false);
        settleVerticalScrollBar();

        emit finishedLayout();
        if (d->flag(OrvelViewState::FirstLayoutPending)) {
            d->setFlag(OrvelViewState::FirstLayoutPending, false);
            horizontalScrollBar()->setEnabled(true);
            verticalScrollBar()->setEnabled(true);
        }
        // Counted only after settleVerticalScrollBar() has run, because that method compares the
        // count with the one it noted in the layout before.
        ++d->layoutCount;
        // The access-key labels follow the new layout.
        if (m_accessKeys.enabled && m_accessKeys.shown) {
            emit hideAccessKeys();
            displayAccessKeys();
        }
    }
    // The layout just done also answers whatever request was still waiting on the timer.
    unscheduleRelayout();
    d->setFlag(OrvelViewState::RelayoutSchedulingEnabled, true);
}

// A page may need the vertical bar at the width it has without the bar, and not at the width the
// bar leaves it (a width media query that the bar's width crosses): the bar would come, the page
// get short, the bar go, and so on for ever. At such a size the bar stays.
void OrvelView::settleVerticalScrollBar()
{
    // After a resize the kept size no longer matches and has no effect. Clearing it as well means
    // that a later return to the old size is tested afresh instead of bringing the bar back at
    // once.
    if (d->verticalBarKeptAt.isValid() && d->verticalBarKeptAt != size())
        d->verticalBarKeptAt = QSize();
    // Nothing can alternate unless the bar is as-needed both by request and in force; a bar fixed
    // by the page's overflow or already kept on is left alone.
    if (d->requestedVerticalPolicy != Qt::ScrollBarAsNeeded || verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded)
        return;
    const bool shown = verticalScrollBar()->isVisible();
    const bool tall = contentsHeight() > viewport()->height();
    if (!shown && tall) {
        // The bar comes with this layout; the next one runs at the width it leaves.
        d->verticalBarNeededAt = size();
        d->verticalBarNeededLayout = d->layoutCount;
        return;
    }
    // The bar is kept only if the layout directly before this one asked for it at the same size.
    // If layout 5 noted the need, layoutCount is 6 in the next one and 6 - 1 matches; the page has
    // become short merely because the bar took some width. A page that shrinks in a later layout
    // does not match, and its bar may go.
    if (shown && !tall && d->verticalBarNeededAt == size() && d->verticalBarNeededLayout == d->layoutCount - 1) {
        d->verticalBarKeptAt = size();
        QScrollArea::setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
}

bool OrvelView::needsFullRepaint() const
{
    return d->flag(OrvelViewState::NeedsFullRepaint);
}

void OrvelView::paintEvent(QPaintEvent* event)
{
    // Only the contents widget's paint events paint the page; the viewport behind it paints its
    // own background.
    QWidget* contents = contentsWidget();
    if (!contents || !contents->testAttribute(Qt::WA_WState_InPaintEvent))
        return;
    const int cx = contentsX();
    const int cy = contentsY();
    // The damage arrives relative to the visible corner; adding the scroll offset turns it into
    // zoomed document coordinates, limited to the part in view.
    QRect r = event->rect().translated(cx, cy).intersected(QRect(cx, cy, visibleWidth(), visibleHeight()));
    if (r.isEmpty())
        return;
    QPainter painter(contents);
    // The shift must precede the scaling below: the offset counts zoomed pixels, and a translation
    // made after scale() would itself be scaled.
    painter.translate(-cx, -cy);
    const int zoom = d->zoomLevel;
    if (zoom != 100) {
        painter.scale(zoom / 100.0, zoom / 100.0);
        // The damage in document coordinates, widened by a pixel for the rounding of the scale.
        const int x = r.left() * 100 / zoom;
        const int y = r.top() * 100 / zoom;
        // At 150 percent, damage starting at 300 and 150 wide maps to 200 with a width of 100. The
        // rectangle then runs from 199 to 300 inclusive, one pixel more on either side than the
        // exact 200 to 299.
        r = QRect(QPoint(x - 1, y - 1),
            QPoint(x + (r.right() - r.left() + 1) * 100 / zoom, y + (r.bottom() - r.top() + 1) * 100 / zoom));
    }
    painter.setClipRect(r);

    DOM::DocumentImpl* document = viewDocument();
    orvel::RenderObject* root = document ? document->renderer() : nullptr;
    if (!root) {
        painter.fillRect(r, palette().brush(QPalette::Active, QPalette::Base));
        return;
    }
    // Once loading is complete, an overdue layout is done on the spot so that no outdated
    // positions are painted. Before that the tree is painted as it stands, and the layout is left
    // to its own schedule.
    if (d->flag(OrvelViewState::LoadComplete) && root->needsLayout()) {
        unscheduleRelayout();
        layout();
    } else if (orvel::Tokenizer* tokenizer = document->tokenizer()) {
        // Once something is on screen the parser may take longer slices before it yields.
        tokenizer->useNormalSliceTime();
    }

    // A paint that arrives while another is under way stops here, so the render tree is never
    // painted recursively from this method. All code after the flag is raised must reach the line
    // that lowers it, or later paints would stop here too until the record is reset.
    if (d->flag(OrvelViewState::Painting))
        return;
    d->setFlag(OrvelViewState::Painting, true);
    // The contents widget is opaque without a system background: where the document paints
    // nothing the page shows the base colour, not what the buffer held. A root background that
    // covers the damage in one opaque colour would paint over that fill at once.
    if (!root->isCanvasObject() || !static_cast<orvel::RenderCanvas*>(root)->paintsOpaqueBackground(r))
        painter.fillRect(r, palette().brush(QPalette::Active, QPalette::Base));
    if (orvel::RenderLayer* layer = root->ownLayer())
        layer->paint(&painter, r, false);

    // The flag dates from the last layout and the body may have changed since, so element and
    // renderer are checked before the cast. If they no longer fit, the flag is lowered.
    if (d->flag(OrvelViewState::Frameset)) {
        DOM::ElementImpl* body = document->body();
        orvel::RenderObject* frameSet = body && body->id() == DOM::ID_FRAMESET ? body->renderer() : nullptr;
        if (frameSet && frameSet->isFrameSetObject())
            static_cast<orvel::RenderFrameSet*>(frameSet)->prepareRulePainting(&painter, r);
        else
            d->setFlag(OrvelViewState::Frameset, false);
    }
    if (OrvelPart* component = part()) {
        // The event is sent, not posted, because it refers to the painter on this stack, and it
        // goes out after the layers so that the component draws on top of the page.
        orvel::DrawContentsEvent drawEvent(&painter, r.x(), r.y(), r.width(), r.height());
        QCoreApplication::sendEvent(component, &drawEvent);
    }
    if ((d->traversalFlags & OrvelViewState::HoverUpdate) && !d->flag(OrvelViewState::SmoothRunning)
        && contents->testAttribute(Qt::WA_UnderMouse)) {
        // Hover state follows a scroll: a synthetic move where the pointer is.
        const QPoint local = contents->mapFromGlobal(QCursor::pos());
        // Posted so that the hover change is handled after this paint has finished; Qt's event
        // queue takes ownership of the event and deletes it.
        QCoreApplication::postEvent(contents,
            new QMouseEvent(QEvent::MouseMove, local, QCursor::pos(), Qt::NoButton, Qt::NoButton, Qt::NoModifier));
    }
    d->setFlag(OrvelViewState::Painting, false);
}

void OrvelView::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event);
    // A hidden view resized keeps the resize pending, and Qt delivers it when a form control of the
    // page is rendered into the page's picture: from inside the painting of the very tree a layout
    // would rebuild. The resize is taken up once the painting is over.
    if (orvel::RenderWidget::paintingOffscreenWidgets()) {
        // Giving the view as context object cancels the call if the view is destroyed before the
        // event loop gets to it. The repeated event carries the current size, so any size changes
        // in between are covered.
        QTimer::singleShot(0, this, [this] {
            QResizeEvent later(size(), size());
            resizeEvent(&later);
        });
        return;
    }
    updateScrollBars();
    DOM::DocumentImpl* document = viewDocument();
    if (!document)
        resizeContents(viewport()->width(), viewport()->height());
    else if (document->styleSelector() && document->styleSelector()->mediaResultsChanged())
        document->updateStyleSelector();
    if (d->flag(OrvelViewState::RelayoutSchedulingEnabled))
        layout();
    // Paints already posted for the viewport are delivered now, ahead of the resize event that the
    // page's handlers receive.
    QCoreApplication::sendPostedEvents(viewport(), QEvent::Paint);
    if (!part() || !document)
        return;
    OrvelPart* parentComponent = part()->parentPart();
    if (!parentComponent) {
        // Frames resize first, then the page hears of it.
        DOM::HTMLPartContainerElementImpl::flushFrameResizes();
        if (document->windowTarget())
            document->dispatchWindowEvent(DOM::RESIZE_EVENT, false, false);
        return;
    }
    // A frame's page hears of it through its frame element, once the event loop comes round.
    const orvel::ChildFrame* record = parentComponent->frame(part());
    if (record && record->element)
        record->element->postFrameResize();
}

// Falls back to the global defaults when there is no component or it has no settings, so callers
// use the result without a null test.
const OrvelSettings* OrvelView::viewSettings() const
{
    const OrvelSettings* settings = m_part ? m_part->settings() : nullptr;
    return settings ? settings : OrvelGlobal::defaultHTMLSettings();
}

// The store is created on first use, so views that never touch form completion do not cause one to
// be made.
FormCompletionStore& OrvelView::formCompletionStore() const
{
    if (!m_formCompletions)
        m_formCompletions.reset(new FormCompletionStore);
    return *m_formCompletions;
}

QStringList OrvelView::formCompletionItems(const QString& name) const
{
    // With completion switched off the answer is empty and the store is not even created;
    // addFormCompletionItem() likewise drops the value.
    if (!viewSettings()->isFormCompletionEnabled())
        return QStringList();
    return formCompletionStore().items(name);
}

void OrvelView::addFormCompletionItem(const QString& name, const QString& value)
{
    const OrvelSettings* settings = viewSettings();
    if (!settings->isFormCompletionEnabled())
        return;
    formCompletionStore().addItem(name, value, settings->maxFormCompletionItems());
}

void OrvelView::clearCompletionHistory(const QString& name)
{
    // Unlike reading and adding, clearing does not ask whether completion is enabled, so a history
    // can be removed after the feature was switched off.
    formCompletionStore().clearHistory(name);
}

void OrvelView::addNonPasswordStorableSite(const QString& host)
{
    // The list of hosts shares the store with the form entries, but none of its three methods
    // depends on the completion setting.
    formCompletionStore().addNonPasswordStorableSite(host);
}

void OrvelView::delNonPasswordStorableSite(const QString& host)
{
    formCompletionStore().delNonPasswordStorableSite(host);
}

bool OrvelView::nonPasswordStorableSite(const QString& host) const
{
    return formCompletionStore().nonPasswordStorableSite(host);
}
