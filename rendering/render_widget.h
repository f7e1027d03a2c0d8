#ifndef ORVEL_RENDERING_RENDER_WIDGET_H
#define ORVEL_RENDERING_RENDER_WIDGET_H

#include "rendering/render_replaced.h"

class QWidget;

namespace orvel {

// A replaced box that hosts a Qt widget (frames, plug-ins, form controls). The box only keeps the
// widget it was given; it does not own it.
// FIXME: placing, painting and masking the widget and forwarding events land with replaced content.
class RenderWidget : public RenderReplaced {
public:
    explicit RenderWidget(DOM::NodeImpl* node, const char* className = "RenderWidget");

    bool isWidgetObject() const override { return true; }

    virtual QWidget* widget() const { return m_widget; }
    virtual void setWidget(QWidget* widget) { m_widget = widget; }
    // Hands the event to the widget; true when the widget consumed it.
    virtual bool forwardEvent(DOM::EventImpl* event);
    // The hosted widget is one of the engine's own widgets in its active state.
    virtual bool isOrvelWidgetActive() const { return false; }
    // Called when focus leaves the node of such an active widget.
    virtual void deactivateOrvelWidget() { }

private:
    QWidget* m_widget = nullptr;
};

} // namespace orvel

#endif
