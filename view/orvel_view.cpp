#include "view/orvel_view.h"

#include "part/orvel_part.h"

#include <QScrollBar>

OrvelView::OrvelView(OrvelPart* part, QWidget* parent)
    : QScrollArea(parent)
    , m_part(part)
{
    setFrameStyle(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
}

OrvelView::~OrvelView() = default;

OrvelPart* OrvelView::part() const
{
    return m_part.data();
}

void OrvelView::setPart(OrvelPart* part)
{
    m_part = part;
}

int OrvelView::contentsX() const
{
    return horizontalScrollBar()->value();
}

int OrvelView::contentsY() const
{
    return verticalScrollBar()->value();
}

void OrvelView::revertTransforms(int& x, int& y) const
{
    x += contentsX();
    y += contentsY();
}

void OrvelView::contentsToViewport(int x, int y, int& viewportX, int& viewportY) const
{
    viewportX = x - contentsX();
    viewportY = y - contentsY();
}

void OrvelView::setContentsPos(int x, int y)
{
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

void OrvelView::resizeContents(int width, int height)
{
    m_contentsWidth = width;
    m_contentsHeight = height;
    horizontalScrollBar()->setRange(0, qMax(0, width - visibleWidth()));
    verticalScrollBar()->setRange(0, qMax(0, height - visibleHeight()));
}

int OrvelView::visibleWidth() const
{
    return viewport()->width();
}

int OrvelView::visibleHeight() const
{
    return viewport()->height();
}

void OrvelView::clear()
{
    ++m_recorded.clears;
    m_recorded.relayouts = 0;
    m_recorded.repaints.clear();
    m_recorded.updates.clear();
    m_recorded.staticObjects[0] = m_recorded.staticObjects[1] = 0;
    m_recorded.staticBackground = false;
    resizeContents(0, 0);
    setContentsPos(0, 0);
    emit cleared();
}

void OrvelView::complete(bool pendingAction)
{
    ++m_recorded.completions;
    m_recorded.lastPendingAction = pendingAction;
    // The real view waits for its last layout and repaint; with nothing to lay out the page is
    // shown at once.
    if (m_part)
        static_cast<Vessa::ReadOnlyPart*>(m_part.data())->emitCompleted(pendingAction);
}

void OrvelView::setZoomLevel(int percent)
{
    m_zoomLevel = percent;
}

void OrvelView::setSmoothScrollingModeDefault(int mode)
{
    m_recorded.smoothScrollingMode = mode;
}

void OrvelView::paint(QPainter* painter, const QRect& rect, int top, bool* more)
{
    Q_UNUSED(painter);
    Q_UNUSED(rect);
    Q_UNUSED(top);
    if (more)
        *more = false;
}
