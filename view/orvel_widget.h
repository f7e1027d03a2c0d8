#ifndef ORVEL_VIEW_ORVEL_WIDGET_H
#define ORVEL_VIEW_ORVEL_WIDGET_H

// The small base the engine's own widgets carry next to their Qt base, so that a hosted widget
// finds its render object and can be painted by the page instead of by Qt. A widget is
// recognised as one by a dynamic cast from QWidget.

#include "core/orvel_export.h"

#include <QPoint>

class OrvelView;
class QPixmap;
class QWidget;

namespace orvel {

class RenderWidget;
struct PaintInfo;

struct OrvelWidgetState {
    RenderWidget* renderWidget = nullptr;
    // Parked out of sight and painted into the page.
    bool offscreen = false;
    // The widget's place in document coordinates while no render widget hosts it (the layer
    // code keeps its scroll bars' positions here).
    QPoint storedPosition;
    // 0 a widget Qt places and paints; 1 a child widget placed and painted by the engine.
    int engineMode = 0;
    // Clearing the flag of a hosted widget ends its offscreen hosting: Qt paints it again.
    void setOffscreen(bool on);
};

class ORVEL_EXPORT OrvelWidget {
public:
    OrvelWidget()
        : m_state(new OrvelWidgetState)
    {
    }
    ~OrvelWidget();
    OrvelWidget(const OrvelWidget&) = delete;
    OrvelWidget& operator=(const OrvelWidget&) = delete;

    OrvelWidgetState* widgetState() const { return m_state; }
    static void setEngineMode(OrvelWidget* widget, int mode)
    {
        if (widget)
            widget->m_state->engineMode = mode;
    }
    // Polishes a widget the engine has made and set up, and takes off the queue the request to polish
    // it that Qt posted when it was made. A widget destroyed with an event still queued searches the
    // thread's whole queue for it, and a page drops its widgets by the hundred at once: with their
    // requests still queued, a quadratic teardown. The widget is left as the request would leave it.
    static void polishNow(QWidget* widget);

private:
    OrvelWidgetState* m_state;
};

// The widget's content origin in document coordinates: its render widget's, else the stored
// position.
QPoint widgetContentPosition(const OrvelWidgetState* state);
// The point in the widget coordinates of the returned view: the content position taken through
// the host view's zoom and scroll, and on up through every offscreen view to the first view Qt
// shows. Without a render widget or widget the point is (0, 0) and the result null.
OrvelView* widgetTopLevelPosition(const OrvelWidgetState* state, QPoint& point);

// Paints a child widget into the record's painter with its top-left corner at (x, y), through a
// pixmap the caller keeps between paints (made or resized here as the widget needs).
void paintChildWidget(PaintInfo& info, QWidget* widget, int x, int y, QPixmap*& holder);

} // namespace orvel

#endif
