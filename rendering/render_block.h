#ifndef ORVEL_RENDERING_RENDER_BLOCK_H
#define ORVEL_RENDERING_RENDER_BLOCK_H

#include "rendering/render_flow.h"

namespace orvel {

class LineDirectionState;
struct FlowPosition;

// A block box: stacks block children or holds lines of inline children.
// FIXME: block layout, floats and positioned lists land with block layout.
class RenderBlock : public RenderFlow {
public:
    explicit RenderBlock(DOM::NodeImpl* node);

    const char* debugClassName() const override;
    bool isBlockObject() const override { return true; }
    bool isInlineFlowObject() const override { return isInlineLevel() && !flag(IsAtomicInline); }
    bool isBlockFlowObject() const override { return !isTableObject(); }
    bool isAtomicInlineBlock() const override { return isInlineLevel() && flag(IsAtomicInline); }
    bool holdsInlineChildren() const override { return m_childrenInline; }
    void addChild(RenderObject* child, RenderObject* before = nullptr) override;
    void setStyle(RenderStyle* style) override;

    void setChildrenInline(bool on) { m_childrenInline = on; }
    // The direction runs of the line [start, end), in visual order (rendering/bidi.h).
    void resolveLineDirections(const FlowPosition& start, const FlowPosition& end, LineDirectionState& state);

private:
    bool m_childrenInline = true;
};

} // namespace orvel

#endif
