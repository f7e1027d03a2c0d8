#include "rendering/scroll_bar_widget.h"

#include "rendering/render_canvas.h"
#include "rendering/render_layer.h"

#include <QTimer>

namespace orvel {

ScrollBarWidget::ScrollBarWidget(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
}

ScrollBarWidget::~ScrollBarWidget() = default;

RenderScrollMediator::RenderScrollMediator(RenderLayer* layer)
    : m_layer(layer)
{
}

void RenderScrollMediator::slotValueChanged()
{
    const RenderCanvas* root = m_layer->renderer()->rootObject();
    if (root && root->isInLayout()) {
        const bool wasPending = m_pending;
        m_pending = true;
        if (!wasPending)
            QTimer::singleShot(0, this, &RenderScrollMediator::deliverDeferred);
        return;
    }
    m_pending = false;
    m_layer->followScrollbars();
}

void RenderScrollMediator::deliverDeferred()
{
    // Cleared first, so that a layout still running when the timer fires posts a new one instead
    // of dropping the change.
    m_pending = false;
    slotValueChanged();
}

} // namespace orvel
