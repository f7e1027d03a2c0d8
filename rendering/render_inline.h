#ifndef ORVEL_RENDERING_RENDER_INLINE_H
#define ORVEL_RENDERING_RENDER_INLINE_H

#include "rendering/render_flow.h"

namespace orvel {

// An inline flow: its content takes part in its block's lines, one flow box per line. A block-level
// child splits it: the element then continues, after the block, in clones of the inline (its
// continuations).
class RenderInline : public RenderFlow {
public:
    explicit RenderInline(DOM::NodeImpl* node);

    // A new inline for the source's element that continues it after a block.
    static RenderInline* cloneForContinuation(const RenderInline* source);

    const char* debugClassName() const override;
    bool needsOwnLayer() const override;
    bool isInlineObject() const override { return true; }
    bool isInlineFlowObject() const override { return true; }
    bool holdsInlineChildren() const override { return true; }
    bool isContinuationClone() const override { return m_isContinuationClone; }
    void setStyle(RenderStyle* style) override;

    void insertIntoFlow(RenderObject* newChild, RenderObject* beforeChild) override;
    void splitAroundBlock(
        RenderObject* beforeChild, RenderBlock* newBlock, RenderObject* newChild, RenderFlow* oldContinuation);
    void moveTailToClones(RenderBlock* fromBlock, RenderBlock* toBlock, RenderBlock* middleBlock,
        RenderObject* beforeChild, RenderFlow* oldContinuation);

    void layout() override;
    void computeMinMaxWidths() override;
    void paint(PaintInfo& info, int tx, int ty) override;
    int boxWidth() const override;
    int boxHeight() const override;
    int inlineLeft() const override;
    int inlineTop() const override;
    int offsetLeft() const override;
    int offsetTop() const override;
    bool hitTestPoint(HitTestRecord& record, int x, int y, int tx, int ty, int action, bool inside) override;
    DOM::Position positionAtPoint(int x, int y) const override;
    void caretGeometry(int offset, int flags, int& x, int& y, int& width, int& height) const override;

private:
    bool m_isContinuationClone = false;
};

} // namespace orvel

#endif
