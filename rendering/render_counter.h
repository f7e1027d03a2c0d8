#ifndef ORVEL_RENDERING_RENDER_COUNTER_H
#define ORVEL_RENDERING_RENDER_COUNTER_H

#include "rendering/render_counter_base.h"

namespace DOM {
class CounterImpl;
}

namespace orvel {

// The text of counter() or counters() in generated content.
class RenderCounter : public RenderCounterBase {
public:
    // Holds a reference to the counter item.
    RenderCounter(DOM::NodeImpl* node, DOM::CounterImpl* counter);
    ~RenderCounter() override;

    const char* debugClassName() const override { return "RenderCounter"; }
    void generateContent() override;

    const DOM::CounterImpl* counterItem() const { return m_counterItem; }

private:
    DOM::CounterImpl* m_counterItem;
};

} // namespace orvel

#endif
