#ifndef ORVEL_RENDERING_RENDER_FLOW_H
#define ORVEL_RENDERING_RENDER_FLOW_H

#include "rendering/render_box.h"

#include <limits>

namespace orvel {

class RenderBlock;

// The common base of block and inline flows: the list of the flow's line boxes (one root box per
// line of a block, one flow box per line fragment of an inline) and the continuation that joins
// the pieces of an inline split around a block.
// The union of a flow's in-flow children's extents, each child's taken at its place in the flow.
struct ChildReach : BoxExtents {
    ChildReach()
        : BoxExtents {std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
            std::numeric_limits<int>::max()}
    {
    }

    void add(const RenderObject* child) { unite(child->childExtents(), child->xPosition(), child->yPosition()); }
};

class RenderFlow : public RenderBox {
public:
    explicit RenderFlow(DOM::NodeImpl* node);

    // A block or an inline flow for the style's display, allocated in the arena, with the style.
    static RenderFlow* makeFlowFor(DOM::NodeImpl* node, RenderStyle* style, RenderArena* arena);
    // A new anonymous block whose style inherits from the source's, display block.
    static RenderBlock* makeAnonymousBlockFor(const RenderObject* source);
    RenderBlock* makeAnonymousBlock() const { return makeAnonymousBlockFor(this); }
    // A block made that way (generated content is anonymous too, but carries its element).
    static bool isAnonymousBlock(const RenderObject* object);

    const char* debugClassName() const override { return "RenderFlow"; }
    RenderObject* nextContinuation() const override { return m_continuationFlow; }
    void finishInsertion() override;
    void setStyle(RenderStyle* style) override;
    void detach() override;

    RenderFlow* continuation() const { return m_continuationFlow; }
    // The border and padding on one side of an inline flow's boxes, as borderLeftWidth() plus
    // paddingLeft() (or the right ones) would answer: no flow class has edges of its own, so they
    // come from the style, and only a percentage padding asks the object. Inline: the breaker asks
    // it of every flow it passes.
    int inlineSideEdge(bool left) const
    {
        const RenderStyle* s = style();
        if (!s)
            return 0;
        const RenderStyle::Side side = left ? RenderStyle::LeftSide : RenderStyle::RightSide;
        return s->border(side).width() + stylePadding(left ? s->paddingLeft() : s->paddingRight(), side);
    }
    // The style's padding on a side, as paddingLeft() and the others answer it for a flow: only a
    // percentage asks the object (it resolves against the containing block). An unset padding is
    // auto, which is 0 as much as a fixed 0 is.
    int stylePadding(const Length& padding, RenderStyle::Side side) const
    {
        if (padding.type() != Percent)
            return padding.isFixed() ? padding.value() : 0;
        return percentPadding(side);
    }
    void setContinuation(RenderFlow* continuation) { m_continuationFlow = continuation; }
    // stylePadding() of a percentage, out of line: nearly every padding is a length or unset.
    int percentPadding(RenderStyle::Side side) const;

    // Adds a child to this very flow; blocks and inlines place it by their own rules.
    virtual void insertIntoFlow(RenderObject* child, RenderObject* before);
    void addChild(RenderObject* child, RenderObject* before = nullptr) override;
    void addChildAcrossContinuations(RenderObject* child, RenderObject* before);
    // The piece of the continuation chain that a child added before before belongs to.
    RenderFlow* findContinuationFor(RenderObject* before);

    // The line-box list.
    InlineFlowBox* firstLineBox() const { return m_lineBoxHead; }
    InlineFlowBox* lastLineBox() const { return m_lineBoxTail; }
    InlineBox* makeInlineBox(bool placeholder, bool rootLine) override;
    // makeInlineBox with the document's arena at hand: the line builder asks for a box of every
    // inline flow on every line.
    InlineBox* makeInlineBoxIn(RenderArena* arena, bool placeholder, bool rootLine);
    // The box of a new line (root box, for a block) or line piece (flow box, for an inline flow);
    // makeInlineBox links it into the list. SVG text makes boxes of its own kinds here.
    virtual InlineFlowBox* makeLineBox(RenderArena* arena);
    void cutLineBoxesFrom(InlineFlowBox* box);
    void appendLineBoxChain(InlineFlowBox* box);
    void forgetInlineBox(InlineBox* box) override;
    void discardInlineBoxes() override { discardInlineBoxes(nullptr); }
    void discardInlineBoxes(RenderArena* arena);
    // For a render tree that goes as a whole (InlineBox::discardWithTree).
    void discardInlineBoxesWithTree();
    void markInlineBoxesStale(bool fullLayout, bool rootLine) override;
    virtual void dropLastLineBox(RenderArena* arena);
    void noteChildInlineChange(RenderObject* child) override;
    // Whether noteChildInlineChange() has lines to look at: not while a block's own layout is marked (its lines are
    // all built again), nor in an inline without boxes whose parent's own layout is marked. Most children are linked
    // into flows like that while a page loads.
    bool inlineChangeMayMarkLines() const
    {
        if (!parent())
            return false;
        if (isBlockClass() && flag(SelfLayoutPending) && (!isInlineLevel() || flag(IsAtomicInline)))
            return false;
        return m_lineBoxHead || (isInlineLevel() && !parent()->flag(SelfLayoutPending));
    }
    // Forgets the remembered looks over a container's children (back over boxless ones, forward
    // over floats); called when a child may have gained a box on the lines, the children changed
    // order, a child started or stopped floating or being positioned, or a container goes away.
    // Every new inline box calls it: inline, it is one increment.
    static void invalidateSiblingWalks() { ++s_siblingWalkEpoch; }
    // Moves whenever a walk over a flow's siblings remembered before may no longer hold.
    static quint64 siblingWalkEpoch() { return s_siblingWalkEpoch; }

    QList<QRectF> clientRectList() const override;
    void paintLineList(PaintInfo& info, int tx, int ty);
    bool hitTestLineList(HitTestRecord& record, int x, int y, int tx, int ty);
    void invalidateDisplay(int kind) override;
    int bottomExtent(bool includeOverflowInterior = true, bool includeSelf = true) const override;
    int rightExtent(bool includeOverflowInterior = true, bool includeSelf = true) const override;
    int leftExtent(bool includeOverflowInterior = true, bool includeSelf = true) const override;
    int topExtent(bool includeOverflowInterior = true, bool includeSelf = true) const override;
    BoxExtents childExtents() const override;

    // The first of the block's lines to have gone stale since its last line layout, or null when
    // none has; lines report here as they go stale, so a relayout finds where to resume without
    // walking every line before that one.
    RootInlineBox* firstStaleLine() const;
    void noteStaleLine(RootInlineBox* line);
    void forgetStaleLine(RootInlineBox* line);
    // Called when a line layout has left no stale line behind.
    void clearStaleLines()
    {
        m_firstStaleLine = nullptr;
        m_staleLinesUnknown = false;
    }

protected:
    bool contributesToExtents(const RenderObject* child) const;
    // The children's reach when the flow knows it without walking them, else null.
    virtual const ChildReach* knownChildReach() const { return nullptr; }

private:
    QList<QRectF> ownLineRects() const;
    // The nearest of start and the siblings before it with a box on the lines (found), or null.
    RenderObject* lastBoxedSiblingFrom(RenderObject* start, InlineBox*& found, bool& gaveUp);

    RenderFlow* m_continuationFlow = nullptr;
    InlineFlowBox* m_lineBoxHead = nullptr;
    InlineFlowBox* m_lineBoxTail = nullptr;
    RootInlineBox* m_firstStaleLine = nullptr;
    // Set when the line kept above went away: the next look walks the lines.
    bool m_staleLinesUnknown = false;

    static inline quint64 s_siblingWalkEpoch = 1;
};

} // namespace orvel

#endif
