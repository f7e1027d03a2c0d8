// Painting hosted widgets into the page. A plain widget is moved over its box and Qt draws it; an
// offscreen engine widget stays parked above its box and the damaged part of it is rendered
// through a pixmap with the page's painter, so that it takes part in the page's paint order,
// clipping and scrolling.

#include "rendering/render_widget.h"

#include "platform/rulo/zurl_requester.h"
#include "view/orvel_view.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

namespace orvel {

namespace {

bool s_paintingOffscreenWidgets = false;

// The buffer holds exactly the size asked for; a buffer of another size is replaced.
void fitBuffer(QPixmap*& buffer, const QSize& size)
{
    if (buffer && buffer->size() == size)
        return;
    delete buffer;
    buffer = new QPixmap(size);
}

} // namespace

bool RenderWidget::paintingOffscreenWidgets()
{
    return s_paintingOffscreenWidgets;
}

void RenderWidget::paint(PaintInfo& info, int tx, int ty)
{
    const RenderStyle* s = style();
    if (!s || s->visibility() != RenderStyle::Visible || yPosition() <= parkedY)
        return;
    tx += xPosition();
    ty += yPosition();
    const int m = outlineExtentForPhase(info.phase);
    const QRect& damage = info.damage;
    if (ty - m > damage.bottom() || damage.top() >= ty + m + boxHeight() || damage.left() >= tx + m + boxWidth()
        || tx - m > damage.right())
        return;

    if ((info.phase == PaintPhaseChildBackground || info.phase == PaintPhaseForegroundEntry) && flag(PaintsDecorations)
        && !qobject_cast<ZUrlRequester*>(m_hostedWidget))
        paintDecorations(info, tx, ty);

    if (info.phase == PaintPhaseOutline && s->outline().storedWidth() != 0
        && s->outline().style() > StyleBorderEdge::Hidden)
        paintOutline(info.painter, tx, ty, boxWidth(), boxHeight(), s);

    if (info.phase != PaintPhaseForeground || !m_hostedWidget || !m_hostView)
        return;
    int x = tx + borderLeftWidth() + paddingLeft();
    int y = ty + borderTopWidth() + paddingTop();
    placeLargeHostedView(x, y);
    m_hostView->setWidgetVisible(this, true);
    QWidget* widget = m_hostedWidget;
    if (!hostsOffscreenWidget()) {
        m_hostView->addChild(widget, x, y);
        widget->show();
        return;
    }
    m_hostView->addChild(widget, x, y + parkedY);
    widget->show();
    prepareBuffers();
    renderWidgetInto(info, widget, x, y, m_offscreenBuffers);
}

void RenderWidget::placeLargeHostedView(int& x, int& y)
{
    auto* view = qobject_cast<OrvelView*>(m_hostedWidget);
    if (!view || (view->width() != maxWidgetWidth && view->height() != maxWidgetHeight))
        return;
    // The view cannot be as large as its box: it shows the slice of its document under the
    // visible part of the host, kept within the box.
    const int h = view->height();
    const QPoint p = view->pos();
    const int cy = m_hostView->contentsY();
    const int vh = m_hostView->visibleHeight();
    int target = p.y();
    if (h == maxWidgetHeight && (p.y() + maxWidgetHeight < cy + vh || cy < p.y()))
        target = cy + (vh - maxWidgetHeight) / 2;
    target = qMax(y, qMin(target, y + boxHeight() - h));
    if (target == p.y() && x == p.x())
        return;
    if (view->contentsHeight() < target - y + h)
        view->resizeContents(view->contentsWidth(), target - y + h);
    view->setContentsPos(0, target - y);
    y = target;
}

void RenderWidget::prepareBuffers()
{
    QWidget* widget = m_hostedWidget;
    if (auto* view = qobject_cast<OrvelView*>(widget)) {
        // A hosted view draws its document directly; only its scroll bars go through buffers.
        QScrollBar* bars[2] = {view->verticalScrollBar(), view->horizontalScrollBar()};
        for (int i = 0; i < 2; ++i) {
            if (bars[i]->isVisible())
                fitBuffer(m_offscreenBuffers[i], bars[i]->size());
        }
        return;
    }
    fitBuffer(m_offscreenBuffers[0], widget->size());
}

void RenderWidget::paintDecorations(PaintInfo& info, int tx, int ty)
{
    const RenderStyle* s = style();
    if (!s || !info.painter)
        return;
    const QRect r = QRect(tx, ty, boxWidth(), boxHeight()) & info.damage;
    const bool cssBorders = cssBordersApply();
    const bool hasImage = s->backgroundLayers().image;
    const QColor background = s->backgroundColor();
    // Other widgets draw their own background.
    if (qobject_cast<QAbstractScrollArea*>(m_hostedWidget)
        || (hostsOffscreenWidget() && (hasImage || (background.isValid() && background.alpha() != 0 && cssBorders))))
        paintBackgroundLayers(info.painter, background, &s->backgroundLayers(), r, tx, ty, boxWidth(), boxHeight());
    if (cssBorders && hasVisibleBorder(s))
        paintBorder(info.painter, tx, ty, boxWidth(), boxHeight(), s);
}

void RenderWidget::renderWidgetInto(PaintInfo& info, QWidget* widget, int x, int y, QPixmap* buffers[2])
{
    if (!widget || !info.painter)
        return;
    s_paintingOffscreenWidgets = true;
    const QRect r = info.damage.translated(-x, -y) & QRect(0, 0, widget->width(), widget->height());
    if (auto* view = qobject_cast<OrvelView*>(widget)) {
        QScrollBar* bars[2] = {view->verticalScrollBar(), view->horizontalScrollBar()};
        for (int i = 0; i < 2; ++i) {
            QScrollBar* bar = bars[i];
            if (!bar->isVisible())
                continue;
            const QPoint at = bar->mapTo(view, QPoint());
            const QRect part = QRect(at, bar->size()) & r;
            if (!part.isEmpty())
                renderWidgetRegion(part.translated(-at), info.painter, bar, x + at.x(), y + at.y(), buffers[i]);
        }
        // The view paints viewport rectangles; the part is in view coordinates.
        QWidget* port = view->viewport();
        const QPoint portOrigin = port->mapTo(view, QPoint());
        const QRect part = QRect(portOrigin, port->size()) & r;
        if (!part.isEmpty())
            view->render(info.painter, part.translated(-portOrigin), QPoint(x, y) + portOrigin);
    } else {
        renderWidgetRegion(r, info.painter, widget, x, y, buffers[0]);
    }
    s_paintingOffscreenWidgets = false;
}

void RenderWidget::renderWidgetRegion(
    const QRect& rect, QPainter* painter, QWidget* widget, int x, int y, QPixmap* buffer)
{
    if (!widget || !buffer || !painter || rect.isEmpty() || widget->width() < 0 || widget->height() < 0)
        return;
    if (buffer->isNull())
        return;
    // A transparent control shows the page behind it, never what the buffer held before.
    if (buffer->hasAlphaChannel()) {
        QPainter clear(buffer);
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        clear.fillRect(rect, Qt::transparent);
    } else {
        buffer->fill(Qt::transparent);
    }
    markWidgetTreePainting(widget, false, true);
    widget->render(buffer, rect.topLeft(), QRegion(rect),
        QWidget::RenderFlags(QWidget::DrawWindowBackground | QWidget::DrawChildren));
    markWidgetTreePainting(widget, true, true);
    painter->drawPixmap(QPoint(x + rect.left(), y + rect.top()), *buffer, rect);
}

void RenderWidget::markWidgetTreePainting(QWidget* widget, bool on, bool recurse)
{
    if (!widget)
        return;
    widget->setAttribute(Qt::WA_WState_InPaintEvent, on);
    if (!recurse)
        return;
    if (auto* view = qobject_cast<OrvelView*>(widget)) {
        markWidgetTreePainting(view->QScrollArea::widget(), on, false);
        markWidgetTreePainting(view->horizontalScrollBar(), on, false);
        markWidgetTreePainting(view->verticalScrollBar(), on, false);
        return;
    }
    for (QObject* child : widget->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow() && !w->testAttribute(Qt::WA_ShowModal) && w->windowModality() != Qt::ApplicationModal)
            markWidgetTreePainting(w, on, true);
    }
}

} // namespace orvel
