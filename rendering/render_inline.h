#ifndef ORVEL_RENDERING_RENDER_INLINE_H
#define ORVEL_RENDERING_RENDER_INLINE_H

#include "rendering/render_flow.h"

namespace orvel {

// An inline flow: its content takes part in its block's lines.
// FIXME: continuations and line boxes land with inline flows.
class RenderInline : public RenderFlow {
public:
    explicit RenderInline(DOM::NodeImpl* node);

    const char* debugClassName() const override { return "RenderInline"; }
    bool needsOwnLayer() const override;
    bool isInlineObject() const override { return true; }
    bool isInlineFlowObject() const override { return true; }
    bool holdsInlineChildren() const override { return true; }
    bool isContinuationClone() const override { return m_isContinuationClone; }
    void setStyle(RenderStyle* style) override;

private:
    bool m_isContinuationClone = false;
};

} // namespace orvel

#endif
