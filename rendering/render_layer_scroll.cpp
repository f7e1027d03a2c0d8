#include "rendering/render_layer.h"

#include "core/element_impl.h"
#include "core/event_name_ref.h"
#include "rendering/render_block.h"
#include "rendering/render_canvas.h"
#include "rendering/scroll_bar_widget.h"
#include "view/orvel_view.h"
#include "view/orvel_widget.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace orvel {

namespace {

// Single steps of both bars; page steps keep this much of the previous page in view.
constexpr int scrollbarSingleStep = 10;
constexpr int pageStepOverlap = 40;

int pageStepFor(int clientExtent)
{
    return clientExtent < pageStepOverlap ? clientExtent : clientExtent - pageStepOverlap;
}

bool scrollsOrAuto(int overflow)
{
    return overflow == RenderStyle::OverflowScroll || overflow == RenderStyle::OverflowAuto;
}

int barExtent(const QScrollBar* bar)
{
    return bar ? bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar) : 0;
}

bool isRightToLeft(const QWidget* bar)
{
    return bar && bar->layoutDirection() == Qt::RightToLeft;
}

void deletePixmap(QPixmap*& pixmap)
{
    delete pixmap;
    pixmap = nullptr;
}

// A layer's bar as the page has it: a child of the contents widget that the engine places and
// paints, shown out of sight.
ScrollBarWidget* newLayerScrollbar(Qt::Orientation orientation, QWidget* parent)
{
    auto* bar = new ScrollBarWidget(orientation, parent);
    OrvelWidget::setEngineMode(bar, 1);
    bar->move(0, -50000);
    bar->setAttribute(Qt::WA_NoSystemBackground);
    bar->show();
    // Shown, and so polished: the request Qt queued for that goes too.
    OrvelWidget::polishNow(bar);
    return bar;
}

// A bar may wait without its widget where the widget would take the application's style as it
// is, with no style sheet to make it a style of its own, and would start at value 0.
bool barMayWait(const QWidget* parent)
{
    return parent && !parent->testAttribute(Qt::WA_StyleSheet) && qApp->styleSheet().isEmpty()
        && parent->layoutDirection() == Qt::LeftToRight;
}

// The extent of a waiting bar: measured once for each style and orientation on a bar made as the
// layer makes its own, so that it is the extent the bar will have.
int waitingBarExtent(Qt::Orientation orientation, QWidget* parent)
{
    struct Measured {
        QPointer<QStyle> style;
        int extent = 0;
    };
    static Measured measured[2];
    Measured& entry = measured[orientation == Qt::Horizontal ? 0 : 1];
    QStyle* style = QApplication::style();
    if (entry.style != style) {
        ScrollBarWidget* bar = newLayerScrollbar(orientation, parent);
        entry.extent = barExtent(bar);
        entry.style = style;
        delete bar;
    }
    return entry.extent;
}

} // namespace

ScrollBarWidget* RenderLayer::horizontalScrollbar() const
{
    // Whoever asks for the bar gets the widget: it is made now if it was waiting.
    return const_cast<RenderLayer*>(this)->realizeScrollbar(Qt::Horizontal);
}

ScrollBarWidget* RenderLayer::verticalScrollbar() const
{
    return const_cast<RenderLayer*>(this)->realizeScrollbar(Qt::Vertical);
}

int RenderLayer::verticalScrollbarWidth() const
{
    return scrollbarExtent(Qt::Vertical);
}

int RenderLayer::horizontalScrollbarHeight() const
{
    return scrollbarExtent(Qt::Horizontal);
}

bool RenderLayer::hasRightToLeftScrollbar() const
{
    return scrollbarRightToLeft(Qt::Vertical);
}

QPointer<ScrollBarWidget>& RenderLayer::barOf(Qt::Orientation orientation)
{
    return orientation == Qt::Horizontal ? m_horizontalBar : m_verticalBar;
}

const ScrollBarWidget* RenderLayer::barOf(Qt::Orientation orientation) const
{
    return (orientation == Qt::Horizontal ? m_horizontalBar : m_verticalBar).data();
}

RenderLayer::WaitingScrollbar& RenderLayer::waitingBarOf(Qt::Orientation orientation)
{
    return orientation == Qt::Horizontal ? m_waitingHorizontalBar : m_waitingVerticalBar;
}

const RenderLayer::WaitingScrollbar& RenderLayer::waitingBarOf(Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? m_waitingHorizontalBar : m_waitingVerticalBar;
}

bool RenderLayer::hasScrollbar(Qt::Orientation orientation) const
{
    return barOf(orientation) || waitingBarOf(orientation).parent;
}

bool RenderLayer::scrollbarEnabled(Qt::Orientation orientation) const
{
    if (const ScrollBarWidget* bar = barOf(orientation))
        return bar->isEnabled();
    const WaitingScrollbar& waiting = waitingBarOf(orientation);
    // A widget is enabled only while its parent is.
    return waiting.parent && waiting.enabled && waiting.parent->isEnabled();
}

void RenderLayer::setScrollbarEnabled(Qt::Orientation orientation, bool enabled)
{
    if (ScrollBarWidget* bar = barOf(orientation).data())
        bar->setEnabled(enabled);
    else
        waitingBarOf(orientation).enabled = enabled;
}

void RenderLayer::setScrollbarSteps(Qt::Orientation orientation, int singleStep, int pageStep, int maximum)
{
    if (ScrollBarWidget* bar = barOf(orientation).data()) {
        bar->setSingleStep(singleStep);
        bar->setPageStep(pageStep);
        bar->setRange(0, maximum);
        return;
    }
    WaitingScrollbar& waiting = waitingBarOf(orientation);
    // As the slider keeps them: steps never negative, a maximum never below the minimum 0.
    waiting.singleStep = qAbs(singleStep);
    waiting.pageStep = qAbs(pageStep);
    waiting.maximum = qMax(0, maximum);
}

int RenderLayer::scrollbarExtent(Qt::Orientation orientation) const
{
    if (const ScrollBarWidget* bar = barOf(orientation))
        return barExtent(bar);
    const WaitingScrollbar& waiting = waitingBarOf(orientation);
    if (!waiting.parent)
        return 0;
    // A style sheet or direction that came since the bar began to wait is the widget's to answer.
    if (!barMayWait(waiting.parent))
        return barExtent(const_cast<RenderLayer*>(this)->realizeScrollbar(orientation));
    return waitingBarExtent(orientation, waiting.parent);
}

bool RenderLayer::scrollbarRightToLeft(Qt::Orientation orientation) const
{
    if (const ScrollBarWidget* bar = barOf(orientation))
        return isRightToLeft(bar);
    // The widget would follow its parent's direction.
    return isRightToLeft(waitingBarOf(orientation).parent.data());
}

ScrollBarWidget* RenderLayer::realizeScrollbar(Qt::Orientation orientation)
{
    QPointer<ScrollBarWidget>& bar = barOf(orientation);
    WaitingScrollbar& waiting = waitingBarOf(orientation);
    if (bar || !waiting.parent)
        return bar.data();
    const WaitingScrollbar settings = waiting;
    waiting = WaitingScrollbar();
    bar = newLayerScrollbar(orientation, settings.parent);
    if (!m_scrollMediator)
        m_scrollMediator = new RenderScrollMediator(this);
    QObject::connect(bar.data(), &QScrollBar::valueChanged, m_scrollMediator, &RenderScrollMediator::slotValueChanged);
    // At value 0 none of these moves the value, so none is heard of.
    bar->setEnabled(settings.enabled);
    bar->setSingleStep(settings.singleStep);
    bar->setPageStep(settings.pageStep);
    bar->setRange(0, settings.maximum);
    return bar.data();
}

void RenderLayer::releaseScrollbars()
{
    delete m_horizontalBar.data();
    delete m_verticalBar.data();
    // A bar waits only while it has a parent; its settings are set afresh when it next waits.
    m_waitingHorizontalBar.parent.clear();
    m_waitingVerticalBar.parent.clear();
    deletePixmap(m_horizontalBarPixmap);
    deletePixmap(m_verticalBarPixmap);
    // Any deferred value change dies with the mediator's timer.
    delete m_scrollMediator;
    m_scrollMediator = nullptr;
}

QWidget* RenderLayer::scrollbarParent() const
{
    const RenderCanvas* root = m_renderer->rootObject();
    OrvelView* view = root ? root->view() : nullptr;
    if (!view)
        return nullptr;
    // A view without a contents widget still keeps the bars inside itself, never as windows.
    QWidget* contents = view->QScrollArea::widget();
    return contents ? contents : view->viewport();
}

void RenderLayer::showScrollbar(Qt::Orientation orientation, bool show)
{
    WaitingScrollbar& waiting = waitingBarOf(orientation);
    if (show && !hasScrollbar(orientation)) {
        QWidget* parent = scrollbarParent();
        if (!parent)
            return;
        // Most boxes of a long page are never scrolled, and most are never even painted: their
        // bars take their room in the layout without a widget until one is needed.
        waiting = WaitingScrollbar();
        waiting.parent = parent;
        if (!barMayWait(parent))
            realizeScrollbar(orientation);
    } else if (!show && hasScrollbar(orientation)) {
        delete barOf(orientation).data();
        waiting.parent.clear();
        deletePixmap(orientation == Qt::Horizontal ? m_horizontalBarPixmap : m_verticalBarPixmap);
    }
}

bool RenderLayer::isMarqueeScroller() const
{
    const RenderStyle* s = m_renderer->style();
    return s && s->overflowX() == RenderStyle::OverflowMarquee && m_renderer->clipsOverflow();
}

int RenderLayer::horizontalBarValueFor(int x) const
{
    // One rule for right-to-left bars everywhere: the bar's own layout direction.
    if (const ScrollBarWidget* bar = m_horizontalBar.data())
        return isRightToLeft(bar) ? bar->maximum() - x : x;
    return scrollbarRightToLeft(Qt::Horizontal) ? m_waitingHorizontalBar.maximum - x : x;
}

void RenderLayer::refreshScrollbarsAfterLayout()
{
    RenderObject* r = m_renderer;
    const RenderStyle* s = r->style();
    if (!s)
        return;
    const int rightmost = r->rightExtent(true, false);
    const int lowest = r->bottomExtent(true, false);
    m_scrollWidth = qMax(r->clientWidth(), rightmost - r->borderLeftWidth());
    m_scrollHeight = qMax(r->clientHeight(), lowest - r->borderTopWidth());
    m_scrollOriginX = 0;

    const bool clips = r->clipsOverflow();
    const int boxWidth = clips ? r->boxWidth() : qMax(r->boxWidth(), r->overflowExtentWidth());
    const int boxHeight = r->boxHeight() + r->cellExtraTop() + r->cellExtraBottom();
    const int height = clips ? boxHeight : qMax(boxHeight, r->overflowExtentHeight());
    const bool horizontalOverflow = boxWidth < rightmost;
    const bool verticalOverflow = height < lowest;

    if (clips) {
        if (hasScrollbar(Qt::Horizontal) && s->overflowX() == RenderStyle::OverflowScroll)
            setScrollbarEnabled(Qt::Horizontal, horizontalOverflow);
        if (hasScrollbar(Qt::Vertical) && s->overflowY() == RenderStyle::OverflowScroll)
            setScrollbarEnabled(Qt::Vertical, verticalOverflow);
    }
    const bool removeHorizontal = hasScrollbar(Qt::Horizontal) && !(clips && scrollsOrAuto(s->overflowX()));
    const bool removeVertical = hasScrollbar(Qt::Vertical) && !(clips && scrollsOrAuto(s->overflowY()));
    const bool horizontalEnabled = scrollbarEnabled(Qt::Horizontal);
    const bool verticalEnabled = scrollbarEnabled(Qt::Vertical);
    const bool autoChanged = clips
        && ((s->overflowX() == RenderStyle::OverflowAuto && horizontalEnabled != horizontalOverflow)
            || (s->overflowY() == RenderStyle::OverflowAuto && verticalEnabled != verticalOverflow));

    if ((autoChanged || removeHorizontal || removeVertical) && !layerFlag(InScrollbarRefresh)) {
        const int verticalBarWidth = verticalScrollbarWidth();
        if (clips && s->overflowX() == RenderStyle::OverflowAuto) {
            showScrollbar(Qt::Horizontal, horizontalOverflow);
            if (hasScrollbar(Qt::Horizontal))
                setScrollbarEnabled(Qt::Horizontal, true);
            else
                moveScrollOffset(0, scrollY(), false, false, false);
        }
        if (clips && s->overflowY() == RenderStyle::OverflowAuto) {
            showScrollbar(Qt::Vertical, verticalOverflow);
            if (hasScrollbar(Qt::Vertical))
                setScrollbarEnabled(Qt::Vertical, true);
            else
                moveScrollOffset(scrollX(), 0, false, false, false);
        }
        if (removeHorizontal) {
            showScrollbar(Qt::Horizontal, false);
            moveScrollOffset(0, scrollY(), false, false, false);
        }
        if (removeVertical) {
            showScrollbar(Qt::Vertical, false);
            moveScrollOffset(scrollX(), 0, false, false, false);
        }
        // The bars took or gave back room: one more layout fits the content to it, and the flag
        // keeps that layout's own refresh from coming back here. A horizontal bar only takes room
        // below the content: while the vertical one keeps its width, lines keep their width too,
        // and the block's lines are kept (the layout measures only its last line again) while its
        // height and what hangs on it follow the bar.
        RenderBlock* block = r->isBlockObject() ? static_cast<RenderBlock*>(r) : nullptr;
        const bool linesKeepWidth = block && block->inlineContent() && verticalScrollbarWidth() == verticalBarWidth;
        r->markNeedsLayout(!linesKeepWidth, false);
        setLayerFlag(InScrollbarRefresh, true);
        if (block)
            block->doBlockLayout(!linesKeepWidth);
        else
            r->layout();
        setLayerFlag(InScrollbarRefresh, false);
        return;
    }

    setLayerFlag(InScrollbarRefresh, false);
    if (hasScrollbar(Qt::Horizontal)) {
        const int client = r->clientWidth();
        setScrollbarSteps(
            Qt::Horizontal, scrollbarSingleStep, pageStepFor(client), horizontalOverflow ? m_scrollWidth - client : 0);
        if (scrollbarRightToLeft(Qt::Horizontal)) {
            ScrollBarWidget* bar = realizeScrollbar(Qt::Horizontal);
            bar->setValue(horizontalBarValueFor(m_scrollX));
        }
    }
    if (hasScrollbar(Qt::Vertical)) {
        const int client = r->clientHeight();
        setScrollbarSteps(
            Qt::Vertical, scrollbarSingleStep, pageStepFor(client), verticalOverflow ? m_scrollHeight - client : 0);
    }
}

void RenderLayer::placeScrollbars(const QRect& bounds)
{
    // Painted bars are real ones.
    realizeScrollbar(Qt::Horizontal);
    realizeScrollbar(Qt::Vertical);
    const RenderObject* r = m_renderer;
    ScrollBarWidget* horizontal = m_horizontalBar.data();
    ScrollBarWidget* vertical = m_verticalBar.data();
    if (!horizontal && !vertical)
        return;
    const int bl = r->borderLeftWidth();
    const int br = r->borderRightWidth();
    const int bt = r->borderTopWidth();
    const int bb = r->borderBottomWidth();
    const bool clips = r->clipsOverflow();
    const int w = clips ? r->boxWidth() : qMax(r->boxWidth(), r->overflowExtentWidth());
    const int boxHeight = r->boxHeight() + r->cellExtraTop() + r->cellExtraBottom();
    const int h = clips ? boxHeight : qMax(boxHeight, r->overflowExtentHeight());
    if (w - bl - br < 1 || h - bt - bb < 1)
        return;
    QScrollBar* reference = horizontal ? static_cast<QScrollBar*>(horizontal) : vertical;
    const int e = barExtent(reference);
    const bool rtl = isRightToLeft(reference);

    if (vertical) {
        vertical->setContentPosition(QPoint(bounds.x() + (rtl ? bl : w - br - e), bounds.y() + bt));
        vertical->resize(e, h - bt - bb - (horizontal ? e : 0));
    }
    if (horizontal) {
        horizontal->setContentPosition(QPoint(bounds.x() + bl + (rtl && vertical ? e : 0), bounds.y() + h - bb - e));
        horizontal->resize(w - bl - br - (vertical ? e : 0), e);
    }
}

void RenderLayer::drawScrollbars(PaintInfo& info)
{
    if (!info.painter || m_renderer->isAnonymous() || !m_renderer->node())
        return;
    auto draw = [&info](ScrollBarWidget* bar, QPixmap*& pixmap) {
        if (!bar)
            return;
        const QPoint position = bar->contentPosition();
        paintChildWidget(info, bar, position.x(), position.y(), pixmap);
    };
    draw(realizeScrollbar(Qt::Horizontal), m_horizontalBarPixmap);
    draw(realizeScrollbar(Qt::Vertical), m_verticalBarPixmap);
}

void RenderLayer::moveScrollOffset(int x, int y, bool updateBars, bool repaint, bool sendEvent)
{
    RenderObject* r = m_renderer;
    if (!isMarqueeScroller()) {
        // Before the first layout and refresh the sizes are not known yet (a box still 0 wide
        // has a negative client width once it has borders): the offsets then stay at 0.
        x = qMin(qMax(x, 0), qMax(0, scrollWidth() - qMax(0, r->clientWidth())));
        y = qMin(qMax(y, 0), qMax(0, scrollHeight() - qMax(0, r->clientHeight())));
    }
    if (m_scrollX + m_scrollOriginX == x && m_scrollY == y)
        return;
    m_scrollX = x - m_scrollOriginX;
    m_scrollY = y;

    for (RenderLayer* child = m_firstChild; child; child = child->m_nextSibling)
        child->refreshPositionsAfterLayout(false, false);
    if (repaint)
        r->invalidateDisplay(1);
    if (updateBars) {
        // A waiting bar is at 0 and stays waiting while it would stay there.
        const int horizontalValue = horizontalBarValueFor(m_scrollX + m_scrollOriginX);
        if (m_horizontalBar || (hasScrollbar(Qt::Horizontal) && horizontalValue != 0))
            realizeScrollbar(Qt::Horizontal)->setValue(horizontalValue);
        if (m_verticalBar || (hasScrollbar(Qt::Vertical) && m_scrollY != 0))
            realizeScrollbar(Qt::Vertical)->setValue(m_scrollY);
    }
    if (sendEvent && !r->isAnonymous() && r->node() && r->node()->isElementNode())
        r->node()->dispatchHTMLEvent(DOM::SCROLL_EVENT, false, false);
}

void RenderLayer::followScrollbars()
{
    const ScrollBarWidget* horizontal = m_horizontalBar.data();
    const ScrollBarWidget* vertical = m_verticalBar.data();
    // A waiting bar is at 0.
    const int x
        = hasScrollbar(Qt::Horizontal) ? horizontalBarValueFor(horizontal ? horizontal->value() : 0) : scrollX();
    const int y = hasScrollbar(Qt::Vertical) ? (vertical ? vertical->value() : 0) : scrollY();
    if (x == scrollX() && y == scrollY())
        return;
    moveScrollOffset(x, y, false, true, true);
}

} // namespace orvel
