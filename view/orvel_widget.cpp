#include "view/orvel_widget.h"

#include "part/orvel_part.h"
#include "rendering/render_object.h"
#include "rendering/render_widget.h"
#include "view/orvel_view.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace orvel {

void OrvelWidgetState::setOffscreen(bool on)
{
    offscreen = on;
    QWidget* widget = renderWidget ? renderWidget->widget() : nullptr;
    if (on || !widget)
        return;
    // Qt paints the widget again from now on.
    RenderWidget::markWidgetTreePainting(widget, false, true);
    widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
    if (OrvelView* host = renderWidget->hostView())
        widget->removeEventFilter(host);
}

OrvelWidget::~OrvelWidget()
{
    // The render widget hosting this one keeps this part of it; what is left of the widget while
    // its Qt base is destroyed, events and all, is a plain widget.
    if (RenderWidget* host = m_state->renderWidget)
        host->forgetEngineWidget(this);
    delete m_state;
}

void OrvelWidget::polishNow(QWidget* widget)
{
    if (!widget)
        return;
    widget->ensurePolished();
    QCoreApplication::removePostedEvents(widget, QEvent::PolishRequest);
}

QPoint widgetContentPosition(const OrvelWidgetState* state)
{
    if (!state)
        return QPoint();
    return state->renderWidget ? state->renderWidget->widgetContentOrigin() : state->storedPosition;
}

OrvelView* widgetTopLevelPosition(const OrvelWidgetState* state, QPoint& point)
{
    point = QPoint();
    if (!state || !state->renderWidget || !state->renderWidget->widget())
        return nullptr;
    point = widgetContentPosition(state);
    OrvelView* reached = nullptr;
    for (OrvelView* view = state->renderWidget->hostView(); view;) {
        int x = point.x();
        int y = point.y();
        int width = 0;
        int height = 0;
        view->applyTransforms(x, y, width, height);
        point = QPoint(x, y);
        reached = view;
        const OrvelWidgetState* own = view->widgetState();
        if (!own->offscreen)
            break;
        // A view painted into its parent's page: on into the parent view's coordinates.
        point += widgetContentPosition(own);
        OrvelPart* component = view->part();
        OrvelPart* parent = component ? component->parentPart() : nullptr;
        view = parent ? parent->view() : nullptr;
    }
    return reached;
}

void paintChildWidget(PaintInfo& info, QWidget* widget, int x, int y, QPixmap*& holder)
{
    if (!info.painter || !widget || widget->width() <= 0 || widget->height() <= 0)
        return;
    // Only the part inside the damage is drawn: the bar of a box as tall as a long page would
    // otherwise take a pixmap of its whole length, for every such box.
    const QRect place(x, y, widget->width(), widget->height());
    const QRect part = info.damage.isValid() ? place & info.damage : place;
    if (part.isEmpty())
        return;
    if (!holder || holder->size() != part.size()) {
        delete holder;
        holder = new QPixmap(part.size());
    }
    if (holder->isNull())
        return;
    holder->fill(Qt::transparent);
    widget->render(holder, QPoint(), QRegion(part.translated(-x, -y)), QWidget::DrawChildren);
    info.painter->drawPixmap(part.topLeft(), *holder);
}

} // namespace orvel
