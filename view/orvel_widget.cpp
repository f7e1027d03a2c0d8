#include "view/orvel_widget.h"

#include "rendering/render_object.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace orvel {

void OrvelWidgetState::setOffscreen(bool on)
{
    offscreen = on;
}

QPoint widgetContentPosition(const OrvelWidgetState* state)
{
    return state ? state->storedPosition : QPoint();
}

OrvelView* widgetTopLevelPosition(const OrvelWidgetState*, QPoint& point)
{
    point = QPoint();
    return nullptr;
}

void paintChildWidget(PaintInfo& info, QWidget* widget, int x, int y, QPixmap*& holder)
{
    if (!info.painter || !widget || widget->width() <= 0 || widget->height() <= 0)
        return;
    if (!holder || holder->size() != widget->size()) {
        delete holder;
        holder = new QPixmap(widget->size());
    }
    if (holder->isNull())
        return;
    holder->fill(Qt::transparent);
    widget->render(holder, QPoint(), QRegion(), QWidget::DrawChildren);
    info.painter->drawPixmap(x, y, *holder);
}

} // namespace orvel
