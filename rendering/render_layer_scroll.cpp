#include "rendering/render_layer.h"

#include "core/element_impl.h"
#include "core/event_name_ref.h"
#include "rendering/render_block.h"
#include "rendering/render_canvas.h"
#include "rendering/scroll_bar_widget.h"
#include "view/orvel_view.h"
#include "view/orvel_widget.h"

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

} // namespace

ScrollBarWidget* RenderLayer::horizontalScrollbar() const
{
    return m_horizontalBar.data();
}

ScrollBarWidget* RenderLayer::verticalScrollbar() const
{
    return m_verticalBar.data();
}

int RenderLayer::verticalScrollbarWidth() const
{
    return barExtent(m_verticalBar.data());
}

int RenderLayer::horizontalScrollbarHeight() const
{
    return barExtent(m_horizontalBar.data());
}

bool RenderLayer::hasRightToLeftScrollbar() const
{
    return isRightToLeft(m_verticalBar.data());
}

void RenderLayer::releaseScrollbars()
{
    delete m_horizontalBar.data();
    delete m_verticalBar.data();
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
    QPointer<ScrollBarWidget>& bar = orientation == Qt::Horizontal ? m_horizontalBar : m_verticalBar;
    if (show && !bar) {
        QWidget* parent = scrollbarParent();
        if (!parent)
            return;
        bar = new ScrollBarWidget(orientation, parent);
        // Placed and painted by the engine, like the page's other child widgets.
        OrvelWidget::setEngineMode(bar, 1);
        bar->move(0, -50000);
        bar->setAttribute(Qt::WA_NoSystemBackground);
        bar->show();
        // Shown, and so polished: the request Qt queued for that goes too.
        OrvelWidget::polishNow(bar);
        if (!m_scrollMediator)
            m_scrollMediator = new RenderScrollMediator(this);
        QObject::connect(
            bar.data(), &QScrollBar::valueChanged, m_scrollMediator, &RenderScrollMediator::slotValueChanged);
    } else if (!show && bar) {
        delete bar.data();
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
    ScrollBarWidget* bar = m_horizontalBar.data();
    return isRightToLeft(bar) ? bar->maximum() - x : x;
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
        if (m_horizontalBar && s->overflowX() == RenderStyle::OverflowScroll)
            m_horizontalBar->setEnabled(horizontalOverflow);
        if (m_verticalBar && s->overflowY() == RenderStyle::OverflowScroll)
            m_verticalBar->setEnabled(verticalOverflow);
    }
    const bool removeHorizontal = m_horizontalBar && !(clips && scrollsOrAuto(s->overflowX()));
    const bool removeVertical = m_verticalBar && !(clips && scrollsOrAuto(s->overflowY()));
    const bool horizontalEnabled = m_horizontalBar && m_horizontalBar->isEnabled();
    const bool verticalEnabled = m_verticalBar && m_verticalBar->isEnabled();
    const bool autoChanged = clips
        && ((s->overflowX() == RenderStyle::OverflowAuto && horizontalEnabled != horizontalOverflow)
            || (s->overflowY() == RenderStyle::OverflowAuto && verticalEnabled != verticalOverflow));

    if ((autoChanged || removeHorizontal || removeVertical) && !layerFlag(InScrollbarRefresh)) {
        const int verticalBarWidth = verticalScrollbarWidth();
        if (clips && s->overflowX() == RenderStyle::OverflowAuto) {
            showScrollbar(Qt::Horizontal, horizontalOverflow);
            if (m_horizontalBar)
                m_horizontalBar->setEnabled(true);
            else
                moveScrollOffset(0, scrollY(), false, false, false);
        }
        if (clips && s->overflowY() == RenderStyle::OverflowAuto) {
            showScrollbar(Qt::Vertical, verticalOverflow);
            if (m_verticalBar)
                m_verticalBar->setEnabled(true);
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
    if (ScrollBarWidget* bar = m_horizontalBar.data()) {
        const int client = r->clientWidth();
        bar->setSingleStep(scrollbarSingleStep);
        bar->setPageStep(pageStepFor(client));
        bar->setRange(0, horizontalOverflow ? m_scrollWidth - client : 0);
        if (isRightToLeft(bar))
            bar->setValue(horizontalBarValueFor(m_scrollX));
    }
    if (ScrollBarWidget* bar = m_verticalBar.data()) {
        const int client = r->clientHeight();
        bar->setSingleStep(scrollbarSingleStep);
        bar->setPageStep(pageStepFor(client));
        bar->setRange(0, verticalOverflow ? m_scrollHeight - client : 0);
    }
}

void RenderLayer::placeScrollbars(const QRect& bounds)
{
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
    draw(m_horizontalBar.data(), m_horizontalBarPixmap);
    draw(m_verticalBar.data(), m_verticalBarPixmap);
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
        if (ScrollBarWidget* bar = m_horizontalBar.data())
            bar->setValue(horizontalBarValueFor(m_scrollX + m_scrollOriginX));
        if (ScrollBarWidget* bar = m_verticalBar.data())
            bar->setValue(m_scrollY);
    }
    if (sendEvent && !r->isAnonymous() && r->node() && r->node()->isElementNode())
        r->node()->dispatchHTMLEvent(DOM::SCROLL_EVENT, false, false);
}

void RenderLayer::followScrollbars()
{
    const ScrollBarWidget* horizontal = m_horizontalBar.data();
    const ScrollBarWidget* vertical = m_verticalBar.data();
    const int x = horizontal ? horizontalBarValueFor(horizontal->value()) : scrollX();
    const int y = vertical ? vertical->value() : scrollY();
    if (x == scrollX() && y == scrollY())
        return;
    moveScrollOffset(x, y, false, true, true);
}

} // namespace orvel
