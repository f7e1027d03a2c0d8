#include "rendering/render_widget.h"

#include "core/document_impl.h"
#include "rendering/render_arena.h"
#include "view/orvel_view.h"

#include <QWidget>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderWidget);

RenderWidget::RenderWidget(DOM::NodeImpl* node, const char* className)
    : RenderReplaced(node, className)
{
    ref();
    DOM::DocumentImpl* doc = node ? node->document() : nullptr;
    m_hostView = doc ? doc->view() : nullptr;
    m_arenaRef = doc ? doc->renderArena() : nullptr;
    if (m_arenaRef)
        m_arenaRef->ref();
}

RenderWidget::~RenderWidget()
{
    // FIXME: widget release and buffers.
    if (m_arenaRef)
        m_arenaRef->deref();
}

bool RenderWidget::event(QEvent* event)
{
    return QObject::event(event);
}

bool RenderWidget::eventFilter(QObject*, QEvent*)
{
    return false;
}

void RenderWidget::setStyle(RenderStyle* style)
{
    RenderReplaced::setStyle(style);
}

void RenderWidget::paint(PaintInfo& info, int tx, int ty)
{
    RenderReplaced::paint(info, tx, ty);
}

void RenderWidget::detach()
{
    RenderReplaced::detach();
}

void RenderWidget::layout()
{
    RenderReplaced::layout();
}

void RenderWidget::refreshFromElement() { }

bool RenderWidget::handleDomEvent(DOM::EventImpl*)
{
    return false;
}

void RenderWidget::paintDecorations(PaintInfo& info, int tx, int ty)
{
    RenderReplaced::paintDecorations(info, tx, ty);
}

int RenderWidget::borderTopWidth() const
{
    return 0;
}
int RenderWidget::borderBottomWidth() const
{
    return 0;
}
int RenderWidget::borderLeftWidth() const
{
    return 0;
}
int RenderWidget::borderRightWidth() const
{
    return 0;
}

void RenderWidget::installWidget(QWidget* widget)
{
    m_hostedWidget = widget;
}

void RenderWidget::resizeHostedWidget(int, int) { }

bool RenderWidget::isOrvelWidgetActive() const
{
    return false;
}

bool RenderWidget::forwardEvent(DOM::EventImpl* event)
{
    return handleDomEvent(event);
}

void RenderWidget::deref() { }

void RenderWidget::deliverToWidgetHandler(QWidget*, QEvent*) { }

void RenderWidget::renderWidgetInto(PaintInfo&, QWidget*, int, int, QPixmap* [2]) { }

void RenderWidget::renderWidgetRegion(const QRect&, QPainter*, QWidget*, int, int, QPixmap*) { }

void RenderWidget::markWidgetTreePainting(QWidget*, bool, bool) { }

bool RenderWidget::paintingOffscreenWidgets()
{
    return false;
}

void RenderWidget::slotWidgetDestructed()
{
    m_hostedWidget = nullptr;
}

QPoint RenderWidget::widgetContentOrigin() const
{
    return QPoint();
}

} // namespace orvel
