#ifndef ORVEL_VIEW_ORVEL_WIDGET_H
#define ORVEL_VIEW_ORVEL_WIDGET_H

// The small base the engine's own widgets carry next to their Qt base, so that a hosted widget
// finds its render object and can be painted by the page instead of by Qt. A widget is
// recognised as one by a dynamic cast from QWidget.

#include <QPoint>

namespace orvel {

class RenderWidget;

struct OrvelWidgetState {
    RenderWidget* renderWidget = nullptr;
    // Parked out of sight and painted into the page.
    bool offscreen = false;
    QPoint storedPosition;
    void setOffscreen(bool on) { offscreen = on; }
};

class OrvelWidget {
public:
    OrvelWidget()
        : m_state(new OrvelWidgetState)
    {
    }
    ~OrvelWidget() { delete m_state; }
    OrvelWidget(const OrvelWidget&) = delete;
    OrvelWidget& operator=(const OrvelWidget&) = delete;

    OrvelWidgetState* widgetState() const { return m_state; }

private:
    OrvelWidgetState* m_state;
};

} // namespace orvel

#endif
