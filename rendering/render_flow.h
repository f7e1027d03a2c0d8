#ifndef ORVEL_RENDERING_RENDER_FLOW_H
#define ORVEL_RENDERING_RENDER_FLOW_H

#include "rendering/render_box.h"

namespace orvel {

// A box whose content flows: blocks and inline flows, with their continuation.
// FIXME: line-box lists come with line layout.
class RenderFlow : public RenderBox {
public:
    explicit RenderFlow(DOM::NodeImpl* node);

    // A block or an inline flow for the style's display, allocated in the node's arena.
    static RenderFlow* makeFlowFor(DOM::NodeImpl* node, RenderStyle* style, RenderArena* arena);

    const char* debugClassName() const override { return "RenderFlow"; }
    RenderObject* nextContinuation() const override { return m_continuation; }
    void finishInsertion() override;
    void setStyle(RenderStyle* style) override;
    void noteChildInlineChange(RenderObject* child) override;
    void detach() override;

    void setContinuation(RenderFlow* continuation) { m_continuation = continuation; }

private:
    RenderFlow* m_continuation = nullptr;
};

} // namespace orvel

#endif
