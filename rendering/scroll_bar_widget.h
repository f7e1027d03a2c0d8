#ifndef ORVEL_RENDERING_SCROLL_BAR_WIDGET_H
#define ORVEL_RENDERING_SCROLL_BAR_WIDGET_H

#include "view/orvel_widget.h"

#include <QObject>
#include <QScrollBar>

namespace orvel {

class RenderLayer;

// A layer's scroll bar: a real Qt scroll bar living in the view's contents widget, placed and
// painted by the page through its engine widget base, which holds its document position.
class ScrollBarWidget : public QScrollBar, public OrvelWidget {
    Q_OBJECT
public:
    ScrollBarWidget(Qt::Orientation orientation, QWidget* parent);
    ~ScrollBarWidget() override;

    QPoint contentPosition() const { return widgetState()->storedPosition; }
    void setContentPosition(const QPoint& position) { widgetState()->storedPosition = position; }
};

// Follows the value changes of one layer's bars. Changes that arrive while the document is being
// laid out are delivered once, after it; the timer belongs to the mediator, so a layer destroyed
// in between never hears of them.
class RenderScrollMediator : public QObject {
    Q_OBJECT
public:
    explicit RenderScrollMediator(RenderLayer* layer);

    bool isPending() const { return m_pending; }

public Q_SLOTS:
    void slotValueChanged();

private:
    void deliverDeferred();

    RenderLayer* m_layer;
    bool m_pending = false;
};

} // namespace orvel

#endif
