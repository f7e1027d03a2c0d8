#ifndef ORVEL_RENDERING_RENDER_BLOCK_H
#define ORVEL_RENDERING_RENDER_BLOCK_H

#include "rendering/render_flow.h"

#include <QList>
#include <QSet>
#include <QVector>

#include <limits>
#include <memory>
#include <vector>

namespace orvel {

class LineDirectionState;
struct FlowPosition;
struct FloatIndex;

// One float a block's content flows around: its own floating descendant or a copy of a float of a
// neighbouring block that reaches into it. Coordinates are the block's own (those of its children).
struct FloatEntry {
    static constexpr int notPlaced = -500000;

    RenderObject* floatBox = nullptr;
    qint32 topY = notPlaced;
    qint32 bottomY = notPlaced;
    qint32 leftX = 0;
    qint32 outerWidth = 0;
    // Bit 0 rightSide, bit 1 paintedElsewhere, bit 2 fromOtherLayer.
    quint8 bits = 0;

    enum Bit : quint8 { RightSide = 1, PaintedElsewhere = 2, FromOtherLayer = 4 };
    bool rightSide() const { return bits & RightSide; }
    bool paintedElsewhere() const { return bits & PaintedElsewhere; }
    bool fromOtherLayer() const { return bits & FromOtherLayer; }
    void setBit(Bit bit, bool on) { bits = on ? quint8(bits | bit) : quint8(bits & ~bit); }
    bool placed() const { return topY != notPlaced; }
};

// A block's floats in registration order. Floats leave in the order they came (a block gives up its
// children front to back), which a list takes off its front in constant time.
using FloatList = QList<FloatEntry*>;

// The margin-collapsing state that block-children layout keeps while it stacks the children.
struct CollapseState {
    enum Bit : quint16 {
        CollapsesWithChildren = 1u << 0,
        CanCollapseTop = 1u << 1,
        CanCollapseBottom = 1u << 2,
        DropsQuirkyMargins = 1u << 3,
        AtTop = 1u << 4,
        AtBottom = 1u << 5,
        ClearedSelfCollapsing = 1u << 6,
        TopMarginFromQuirk = 1u << 7,
        BottomMarginFromQuirk = 1u << 8,
        TopMarginQuirkSettled = 1u << 9
    };
    quint16 bits = AtTop;
    qint32 plusMargin = 0;
    qint32 minusMargin = 0;

    bool has(Bit bit) const { return bits & bit; }
    void set(Bit bit, bool on) { bits = on ? quint16(bits | bit) : quint16(bits & ~bit); }
    int margin() const { return plusMargin - minusMargin; }
    bool collapsesWithTop() const { return has(AtTop) && has(CanCollapseTop); }
    bool collapsesWithBottom() const { return has(CanCollapseBottom) && has(AtBottom); }
};

// What the stacking of a block's children had reached just before one child (or, with a null
// child, after the last one): enough to start the stacking there again on a later layout.
struct StackRecord {
    RenderObject* child = nullptr;
    CollapseState state;
    qint32 height = 0;
    // The largest child y + float bottom of the children before, at their final places.
    qint32 floatReach = 0;
    qint32 extentBottom = 0;
    qint32 extentRight = 0;
    qint32 extentLeft = 0;
    qint16 topPlusMargin = 0;
    qint16 topMinusMargin = 0;
    bool topMarginQuirky = false;
    // The union of the extents of the children before.
    ChildReach reach;
    // What the child itself added after it was stacked, for a later pass that only moves it down
    // or up: its extents and reach, with the vertical parts relative to its y.
    struct Own {
        bool movable = false;
        qint32 extentTop = 0;
        qint32 extentBottom = 0;
        qint32 extentLeft = 0;
        qint32 extentRight = 0;
        ChildReach reach;
    } own;
};

// The conditions one stacking pass started from; a pass may only take up records of a pass that
// started from the same ones.
struct StackStart {
    int top = 0;
    int bottom = 0;
    int leftEdge = 0;
    int rightEdge = 0;
    int extentRight = 0;
    int extentLeft = 0;
    CollapseState state;
    qint16 topPlusMargin = 0;
    qint16 topMinusMargin = 0;
    qint16 bottomPlusMargin = 0;
    qint16 bottomMinusMargin = 0;
    quint8 quirkFlags = 0;

    bool operator==(const StackStart& o) const
    {
        return top == o.top && bottom == o.bottom && leftEdge == o.leftEdge && rightEdge == o.rightEdge
            && extentRight == o.extentRight && extentLeft == o.extentLeft && state.bits == o.state.bits
            && state.plusMargin == o.state.plusMargin && state.minusMargin == o.state.minusMargin
            && topPlusMargin == o.topPlusMargin && topMinusMargin == o.topMinusMargin
            && bottomPlusMargin == o.bottomPlusMargin && bottomMinusMargin == o.bottomMinusMargin
            && quirkFlags == o.quirkFlags;
    }
    bool operator!=(const StackStart& o) const { return !(*this == o); }
};

// The block-level width walk split at one child: what the children before it gave (with the
// floats still open there) and what the ones after it gave on their own, so that when that child
// alone changes again its new widths are combined with the two without a walk.
struct WidthSplit {
    const RenderObject* child = nullptr;
    int minBefore = 0;
    int maxBefore = 0;
    int floatLeftBefore = 0;
    int floatRightBefore = 0;
    int minAfter = 0;
    int maxAfter = 0;
};

// The records of a block's last stacking pass, one per child in order while the children were
// plain enough to start again at (no float, positioned, compact or run-in child and no float
// in the block yet), then one with a null child when the pass got to the end that way.
struct StackRecords {
    StackStart start;
    std::vector<StackRecord> entries;
    // Entries from the first on that still describe the children as they are.
    int valid = 0;
    // How many entries were valid when a pass started again at a child: those after it still
    // describe the children the pass has not reached yet.
    int validBeforeResume = 0;
    // Whether the reach of the end entry is the children's as they are: a child moved by its
    // offsets alone changes it without a layout.
    bool reachFresh = false;
    // Kept here, beside the stacking, for blocks of block-level children.
    WidthSplit widthSplit;

    // The index of the entry of child among the valid ones, or -1.
    int indexOf(const RenderObject* child) const;
    mutable int lastFound = -1;
    // A child that leaves takes the entries from its own on with it.
    void forget(const RenderObject* child);

    // Entries from runsFrom to runsTo are in runs of shiftRun counted from the first entry: a run
    // keeps the vertical parts of its entries (height, float reach, extent bottom and reach
    // bottom) and its children's y less its shift, so that a pass that only moves every child after
    // a change moves a whole run by one addition. Runs are made the first time a pass could move
    // that way, and each later write of an entry among them keeps them true.
    static constexpr int shiftRun = 64;
    struct Run {
        ShiftRef shift;
        // The lowest top or extent top its children had, less the shift: a lower bound, as a child
        // that moves only takes its new place in.
        int lowestTop = std::numeric_limits<int>::max();
    };
    std::vector<Run> runs;
    int runsFrom = 0;
    int runsTo = 0;
    // The last run with a child that was not movable when its entry was written (-1: none).
    int lastImmovableRun = -1;
    // The end entry's reach as knownChildReach() last answered it.
    mutable ChildReach knownReach;

    bool inRuns(int i) const { return i >= runsFrom && i < runsTo; }
    int shiftOf(int i) const { return inRuns(i) ? runs[size_t(i / shiftRun)].shift.get()->delta : 0; }
    // The entry as it stands, its vertical parts with its run's shift.
    StackRecord at(int i) const;
    // Moves the vertical parts of a record by delta.
    static void shiftRecord(StackRecord& record, int delta);
    // A reach's bottom moved by delta; none, before anything reached anywhere, stays none.
    static int movedBottom(int bottom, int delta)
    {
        return bottom == std::numeric_limits<int>::min() ? bottom : bottom + delta;
    }
    // Takes the child of entry i (stacked at its place already) into the entry's run.
    void noteRunMember(int i, RenderBox* child, bool movable, int top);
    // Puts every entry from from (a run start) to to in runs.
    void makeRuns(int from, int to);
    // Gives the runs up, the children of block leaving them first.
    void dropRuns(const RenderObject* block);
};

// A compact child waiting to be seated beside the block after it (render_block_compact.cpp); both
// null when none is pending. Block-children layout keeps one for a pass over the children.
struct CompactSlot {
    RenderObject* compact = nullptr;
    RenderObject* neighbour = nullptr;
};

// The next page top in paged layout and whether the next child must start on a new page.
struct PageCursor {
    int pageTop = 0;
    bool forceBreak = false;
};

// A block box: stacks block children with margin collapsing or holds lines of inline children, and
// keeps the floats its content flows around and the positioned objects it contains.
class RenderBlock : public RenderFlow {
public:
    // The flag byte.
    enum BlockFlag : quint8 {
        InlineContent = 1u << 0,
        FirstLineActive = 1u << 1,
        PendingClearMask = 3u << 2,
        AvoidPageBreak = 1u << 4,
        TopMarginQuirky = 1u << 5,
        BottomMarginQuirky = 1u << 6,
        // The last width bounds read a length resolved against a width that layout sets.
        WidthBoundsFollowLayout = 1u << 7
    };
    // pendingClear values.
    enum ClearSide { ClearNone = 0, ClearLeft = 1, ClearRight = 2, ClearBoth = 3 };

    explicit RenderBlock(DOM::NodeImpl* node);
    ~RenderBlock() override;

    const char* debugClassName() const override;
    bool isBlockObject() const override { return true; }
    bool isInlineFlowObject() const override { return isInlineLevel() && !flag(IsAtomicInline); }
    bool isBlockFlowObject() const override { return !isTableObject(); }
    bool isAtomicInlineBlock() const override { return isInlineLevel() && flag(IsAtomicInline); }
    bool holdsInlineChildren() const override { return blockFlag(InlineContent); }
    bool widthBoundsReadByParentOnly() const override;

    // ---- Children, anonymous blocks and first letter (render_block_children.cpp) ----
    // A block holds only inline children or only block-level ones (floats and positioned objects
    // go with either); runs of inline children among blocks live in anonymous blocks.
    void insertIntoFlow(RenderObject* child, RenderObject* before) override;
    void wrapInlineRuns(RenderObject* insertionPoint);
    // Merges the anonymous blocks around a removed block, and joins an inline the removed block
    // had split. True when this block gave its content back and must now be detached by the caller.
    bool removeChild(RenderObject* child) override;
    // A block-level child that has come to float or be positioned no longer splits the inline
    // content around it: its run joins one anonymous block, or this block again when nothing
    // block-level is left.
    void rejoinInlineRunsAround(RenderObject* child);
    void setStyle(RenderStyle* style) override;
    void markWidthBoundsStale() override;
    void detach() override;
    void refreshFirstLetter();
    void dropAllLineBoxes();
    virtual void setInlineContent(bool on) { setBlockFlag(InlineContent, on); }

    // ---- Intrinsic widths (render_block_widths.cpp) ----
    void computeMinMaxWidths() override;
    void computeInlineMinMaxWidths(int& minWidth, int& maxWidth, bool& followsLayout) const;
    void computeBlockMinMaxWidths(int& minWidth, int& maxWidth);

    // Flag byte.
    bool blockFlag(BlockFlag f) const { return m_blockFlags & f; }
    void setBlockFlag(BlockFlag f, bool on)
    {
        m_blockFlags = on ? quint8(m_blockFlags | f) : quint8(m_blockFlags & ~f);
    }
    void setChildrenInline(bool on) { setBlockFlag(InlineContent, on); }
    bool inlineContent() const { return blockFlag(InlineContent); }
    bool firstLineActive() const { return blockFlag(FirstLineActive); }
    void setFirstLineActive(bool on) { setBlockFlag(FirstLineActive, on); }
    int pendingClear() const { return (m_blockFlags & PendingClearMask) >> 2; }
    void setPendingClear(int side) { m_blockFlags = quint8((m_blockFlags & ~PendingClearMask) | ((side & 3) << 2)); }

    // The direction runs of the line [start, end), in visual order (rendering/bidi.h).
    void resolveLineDirections(const FlowPosition& start, const FlowPosition& end, LineDirectionState& state);

    // Layout.
    void layout() override;
    void doBlockLayout(bool relayoutChildren);
    void stackBlockChildren(bool relayoutChildren);
    // Whether the last layout of the children started again at a child instead of the first
    // one, and at which (null: after the last child). For tests and debug checks.
    bool lastStackingResumed() const { return m_stackResumed; }
    // A descendant moved without a layout of this block, inside child: the children's reach is walked
    // again, and a stacking that starts after child would take up the reach from before the move.
    void forgetChildReach(const RenderObject* child);
    // The child starts or stops floating or being positioned: it takes a place of its own in the
    // stacking or leaves it, so what was recorded from it on no longer holds.
    void forgetStackFrom(const RenderObject* child);
    // The block's lines (line layout). breakBeforeLine: 0 ordinary, n > 0 the 1-based line that must
    // start on a new page, -1 no forced break.
    void layoutLineContent(bool relayoutChildren, int breakBeforeLine);
    // A child the subclass has already placed and block-children layout skips; null for a plain block.
    virtual RenderObject* placeLegend(bool relayoutChildren);
    bool collapsesThrough() const override;
    bool everyChildCollapsesThrough() const;
    bool quirkyTopMargin() const override { return blockFlag(TopMarginQuirky); }
    bool quirkyBottomMargin() const override { return blockFlag(BottomMarginQuirky); }
    int collapsedTopMargin(bool positive) const override { return positive ? m_topPlusMargin : m_topMinusMargin; }
    int collapsedBottomMargin(bool positive) const override
    {
        return positive ? m_bottomPlusMargin : m_bottomMinusMargin;
    }
    bool narrowsForFloats() const override;
    int availableLineWidthAt(int y) const override;

    // Baselines.
    int baselinePosition(bool firstLine) const override;
    int firstLineBaseline() const override;
    RootInlineBox* firstRootLine() const override;
    int lastLineBaseline() const;

    // Extents.
    int overflowExtentHeight() const override { return m_extentBottom; }
    int overflowExtentWidth() const override { return m_extentRight; }
    int overflowExtentTop() const override { return m_extentTop; }
    int overflowExtentLeft() const override { return m_extentLeft; }
    virtual void setExtentBottom(int v) { m_extentBottom = v; }
    virtual void setExtentRight(int v) { m_extentRight = v; }
    virtual void setExtentLeft(int v) { m_extentLeft = v; }
    virtual void setExtentTop(int v) { m_extentTop = v; }
    int bottomExtent(bool includeOverflowInterior = true, bool includeSelf = true) const override;
    int rightExtent(bool includeOverflowInterior = true, bool includeSelf = true) const override;
    int leftExtent(bool includeOverflowInterior = true, bool includeSelf = true) const override;
    int topExtent(bool includeOverflowInterior = true, bool includeSelf = true) const override;
    BoxExtents childExtents() const override;

    // Floats (render_block_floats.cpp).
    void registerFloat(RenderObject* object);
    void unregisterFloat(RenderObject* object);
    void placePendingFloats();
    void placePendingFloatsAfterMargin(const CollapseState& state);
    int leftEdgeAt(int y, int fixedLeft, bool applyIndent, int* remaining = nullptr, bool* canClear = nullptr) const;
    int rightEdgeAt(int y, int fixedRight, bool applyIndent, int* remaining = nullptr, bool* canClear = nullptr) const;
    int contentLeftEdge() const;
    int contentRightEdge() const;
    virtual int availableLineWidth(int y, bool* canClear = nullptr) const;
    int lowestFloatBottom() const;
    int lowestLeftFloatBottom() const;
    int lowestRightFloatBottom() const;
    int floatBottomAfter(int y) const;
    void applyPendingClear();
    bool holdsFloats() const override { return m_floatList != nullptr; }
    bool holdsFloat(RenderObject* object) const override;
    bool floatsOverhang() const override;
    void inheritFloats();
    void copyIntrudingFloats(RenderBlock* source, int xOffset, int yOffset, bool childMode);
    void markFloatingDescendantsForLayout(RenderObject* floatToRemove) override;
    const FloatList* floatList() const { return m_floatList; }

    // Positioned objects (render_block_positioned.cpp).
    void registerOutOfFlow(RenderObject* object);
    void unregisterOutOfFlow(RenderObject* object);
    void layoutOutOfFlowObjects(bool relayoutChildren);
    int outOfFlowBottom() const;
    int outOfFlowRight() const;
    int outOfFlowLeft() const;
    int outOfFlowTop() const;
    const QVector<RenderObject*>* outOfFlowList() const
    {
        settleOutOfFlowList();
        return m_outOfFlow ? &m_outOfFlow->objects : nullptr;
    }

    // Paged layout.
    int canBreakBefore(RenderObject* child, int level) const override;
    // Before printing: runs of siblings joined by page-break avoid go into keep-together blocks
    // (render_block_paged.cpp).
    void groupPageBreakAvoiders();
    void checkPageBreak(RenderObject* child, PageCursor& cursor);
    void pushToPageTop(RenderObject* child, int pageTop);

    // ---- Line layout (render_block_lines.cpp, line_breaker.cpp) ----
    // Where the line from start ends, which is where the next one starts; start may move past
    // leading white space or back onto positioned objects met in it.
    FlowPosition findLineEnd(FlowPosition& start, LineDirectionState& state);
    void setStaticPositionOf(RenderObject* object, bool& xOnLine, bool& yOnLine);
    // Moves the height cursor below floats until needed fits beside them (or no float is left).
    void dropBelowFloatsToFit(int needed, int& available);
    RootInlineBox* buildLine(const FlowPosition& start, const FlowPosition& end, RenderArena* arena);
    InlineFlowBox* boxChainFor(RenderObject* object, RenderArena* arena);
    void placeLineHorizontally(RootInlineBox* root, LineDirectionState& state);
    void placeLineVertically(RootInlineBox* root, bool paged);
    bool moveLineToNextPage(RootInlineBox* root);
    // Where the relayout resumes; keptLine is set to the last line it keeps, if any.
    RootInlineBox* locateFirstDirtyLine(
        bool fullLayout, FlowPosition& start, LineDirectionState& state, RootInlineBox*& keptLine);
    RootInlineBox* findCleanTail(RootInlineBox* from);
    void placeEllipses();
    // Adds the lines' visual extents to the block's, summing on from keptLine when it is given
    // (the last line the relayout kept).
    void linesExtent(RootInlineBox* keptLine);
    void removeLineTruncations();

    // Which direct children may have gone dirty since the lines, or the width bounds, were last
    // worked out, so that those walks can start at the first of them instead of the first child.
    // The children are known only while the content is text and inline flows.
    void noteChildTouched(RenderObject* child, bool widthBounds);
    // Both at once, for a child just linked: a block that knows nothing of its children takes it without a look, and
    // so does one whose records start at this child or that gets it as its last one (content grows at the end).
    void noteLinkedChildTouched(RenderObject* child)
    {
        noteChildTouchedQuickly(child, true);
        noteChildTouchedQuickly(child, false);
    }
    // For a child whose layout is newly marked.
    void noteChildLayoutTouched(RenderObject* child) { noteChildTouchedQuickly(child, false); }
    void noteChildLeaving(RenderObject* child);
    bool dirtyChildrenKnown(bool widthBounds) const
    {
        return !flag(HoldsAtomicInline) && m_dirtyChildren[widthBounds].state != DirtyChildren::Any;
    }
    // The same for the width bounds walk. Block-level children carry their own width marks, which
    // tell the block whatever is inside them.
    bool widthDirtyChildrenKnown() const
    {
        return inlineContent() ? dirtyChildrenKnown(true) : m_dirtyChildren[true].state != DirtyChildren::Any;
    }
    // The first child that may be dirty, or null when none is (only while dirtyChildrenKnown).
    RenderObject* firstDirtyChild(bool widthBounds) const { return m_dirtyChildren[widthBounds].from; }
    // That child when it is the only one that may be dirty, else null.
    RenderObject* onlyDirtyChild(bool widthBounds) const
    {
        const DirtyChildren& dirty = m_dirtyChildren[widthBounds];
        return dirty.state == DirtyChildren::From && dirty.onlyFrom ? dirty.from : nullptr;
    }
    // Whether no child after that one carries a mark that the walk would act on; with
    // unmeasuredClean, for a walk that leaves unread bounds unmeasured.
    bool cleanAfterOnlyDirtyChild(bool widthBounds, bool unmeasuredClean = false) const;
    // While one lives, width bounds worked out for the parent of child follow from its change alone.
    class WidthChangeScope {
    public:
        explicit WidthChangeScope(const RenderObject* child)
            : m_saved(s_widthChangedChild)
        {
            s_widthChangedChild = child;
        }
        ~WidthChangeScope() { s_widthChangedChild = m_saved; }
        WidthChangeScope(const WidthChangeScope&) = delete;
        WidthChangeScope& operator=(const WidthChangeScope&) = delete;

    private:
        const RenderObject* m_saved;
    };
    void forgetDirtyChildren(bool widthBounds) { m_dirtyChildren[widthBounds] = DirtyChildren {}; }
    // Whether no child before the first dirty one carries a mark that the walk would act on.
    bool cleanBeforeFirstDirtyChild(bool widthBounds, bool unmeasuredClean = false) const;

protected:
    // Tables lay themselves out outside the block driver and record their own margins here: each
    // margin goes into the positive or the negative field of its pair, the other becomes 0.
    void setCollapsedMargins(int top, int bottom)
    {
        m_topPlusMargin = qint16(qMax(0, top));
        m_topMinusMargin = qint16(qMax(0, -top));
        m_bottomPlusMargin = qint16(qMax(0, bottom));
        m_bottomMinusMargin = qint16(qMax(0, -bottom));
    }
    // For a block that places its children itself (a table): the children's reach as its layout
    // left them, known as a stacked block's is until something among them changes.
    void recordChildReach(const ChildReach& reach);
    // Whether the object keeps clear of floats: replaced, inline-block, overflow clip, tables.
    static bool keepsClearOfFloats(const RenderObject* object);
    bool startsFloatContext() const;

private:
    CollapseState buildCollapseState(int top, int bottom) const;
    StackStart currentStackStart(int top, int bottom, const CollapseState& state) const;
    // The child the stacking can start again at, with the record taken up into the block, or
    // false when it must start at the first child.
    bool resumeStacking(const StackStart& start, StackRecord& resume, int& index);
    // The height, extents and top margins the record was made with, back in the block.
    void takeUpStackRecord(const StackRecord& record);
    void stackFrom(const StackRecord& from, int index, int top, int bottom, bool relayoutChildren, RenderObject* legend,
        bool recording);
    const ChildReach* knownChildReach() const override;
#ifndef QT_NO_DEBUG
    void checkResumedStacking(bool relayoutChildren);
#endif
    RenderObject* takeSpecialChild(RenderObject* child, CollapseState& state, CompactSlot& slot, bool& handled);

    // Compact and run-in children (render_block_compact.cpp).
    RenderObject* compactCandidate(RenderObject* child) const;
    RenderObject* tryPlaceCompact(RenderObject* child, CompactSlot& slot, CollapseState& state, bool& handled);
    RenderObject* tryPlaceRunIn(RenderObject* child, bool& handled);
    // Seats the pending compact beside child when child is its neighbour; growForCompact then
    // grows the block for a compact taller than its neighbour and clears the slot.
    void seatCompact(RenderObject* child, CompactSlot& slot);
    void growForCompact(RenderObject* child, CompactSlot& slot);
    void assignStaticPosition(RenderObject* child, const CollapseState& state);
    int collapseChildMargins(RenderObject* child, CollapseState& state);
    int clearanceFor(RenderObject* child, int y);
    // start is the content edge the children start from (the left one, or the right one of a
    // right-to-left block), the same for every child of a pass.
    void placeChildHorizontally(RenderObject* child, int start);
    void finishBottomEdge(int top, int bottom, CollapseState& state);
    // Takes the child's extent box into the block's extents, and answers it.
    QRect addChildExtents(RenderObject* child);
    // The area a child's content covers, in this block's coordinates.
    static QRect childExtentBox(RenderObject* child);
    // Moves the clean children from child on by the change in height since the last pass, while
    // the stacking reaches each of them in the state it was recorded in; returns the first child
    // that must be stacked again (null after the last one).
    RenderObject* moveCleanChildren(
        RenderObject* child, int& index, CollapseState& state, int& floatReach, int& h, ChildReach& reach);
    // At a run start, with every child from there on clean and movable and the stacking there
    // moved by delta as a whole: moves the rest of the children run by run and takes up the end.
    bool moveRemainingRuns(int index, int end, int delta, CollapseState& state, int& floatReach, ChildReach& reach);
    int horizontalScrollbarEdge() const;
    int floatBottom(int side) const;
    void clearFloatList();
    // The edge one side's floats make at y, and the entry that makes it (null for fixedEdge).
    const FloatEntry* floatEdgeAt(bool rightSide, int y, int fixedEdge, int& edge) const;
    FloatIndex& floatIndex() const;
    // The index with every placed entry up to the first unplaced one filed.
    FloatIndex& indexPlacedFloats() const;
    void appendFloatEntry(FloatEntry* entry);
    // A float is copied into every block it reaches, so a page of floats keeps thousands of small
    // entries: they live in the render arena, beside the objects they describe, which hands them
    // out and takes them back cheaper than the heap.
    FloatEntry* makeFloatEntry() const;
    void freeFloatEntry(FloatEntry* entry) const;
    void freeFloatEntries() const;
    void dropFloatIndex() const;
    // Takes the objects that left a long positioned list out of it, in one pass.
    void settleOutOfFlowList() const;

    qint32 m_extentBottom = 0;
    qint32 m_extentRight = 0;
    qint32 m_extentTop = 0;
    qint32 m_extentLeft = 0;
    FloatList* m_floatList = nullptr;
    // The placed entries of m_floatList by vertical position, built as the edges are asked for.
    mutable FloatIndex* m_floatIndex = nullptr;
    struct OutOfFlowList {
        QVector<RenderObject*> objects;
        // Objects that left a long list and are still in it: taking each out at once walked the
        // whole list for each of them, and a page of N boxes torn down cost N times N.
        QSet<const RenderObject*> gone;
    };
    mutable OutOfFlowList* m_outOfFlow = nullptr;
    quint8 m_blockFlags = InlineContent;
    qint16 m_topPlusMargin = 0;
    qint16 m_topMinusMargin = 0;
    qint16 m_bottomPlusMargin = 0;
    qint16 m_bottomMinusMargin = 0;
    // Set while the block destroys its children: nothing merges or rejoins during teardown.
    bool m_tearingDown = false;
    // Whether every in-flow child collapsed through when the children were last stacked, while the
    // block needs no layout (a child that changes marks the block): without it an empty block
    // would walk its whole subtree each time a parent asks.
    enum class ChildrenCollapse : quint8 { Unknown, No, Yes };
    ChildrenCollapse m_childrenCollapse = ChildrenCollapse::Unknown;
    struct DirtyChildren {
        enum State : quint8 { None, From, Any };
        RenderObject* from = nullptr;
        State state = None;
        // No child but from was touched.
        bool onlyFrom = false;
    };
    // For the lines, then for the width bounds; a new block knows nothing of its children yet.
    DirtyChildren m_dirtyChildren[2] = {{nullptr, DirtyChildren::Any}, {nullptr, DirtyChildren::Any}};
    // What noteChildTouched() settles at once, in place.
    void noteChildTouchedQuickly(RenderObject* child, bool widthBounds)
    {
        DirtyChildren& dirty = m_dirtyChildren[widthBounds];
        if (dirty.state == DirtyChildren::Any)
            return;
        if (dirty.state == DirtyChildren::From && (child == dirty.from || child == lastChild())) {
            if (child != dirty.from)
                dirty.onlyFrom = false;
            return;
        }
        noteChildTouched(child, widthBounds);
    }
    std::unique_ptr<StackRecords> m_stackRecords;
    bool m_stackResumed = false;
    // The child whose change the width bounds being worked out follow alone (one walk at a time:
    // the GUI thread's, like the line layout state).
    static const RenderObject* s_widthChangedChild;
    // Off while a debug build stacks every child again to check a resumed pass.
    bool m_moveCleanChildren = true;

public:
    // ---- Painting, hit testing and positions (render_block_paint.cpp) ----
    void paint(PaintInfo& info, int tx, int ty) override;
    // One phase of the block at its own origin: decorations, content, floats, outline and caret.
    void paintContents(PaintInfo& info, int tx, int ty, bool paintOutline);
    void paintFloatEntries(PaintInfo& info, int tx, int ty, bool selectionOnly);
    // What the floats this block paints cover, at the block's origin (tx, ty).
    QRegion floatCoverage(int tx, int ty) const;
    bool hitTestPoint(HitTestRecord& record, int x, int y, int tx, int ty, int action, bool inside) override;
    // Whether the point lies on one of the block's own scroll bars; (tx, ty) is the block's origin.
    bool scrollbarAtPoint(int x, int y, int tx, int ty) const;
    DOM::Position positionAtPoint(int x, int y) const override;
    DOM::Position positionAtLineEdge(InlineBox* leaf, bool start) const;

private:
    void paintCaretIfOwned(PaintInfo& info) const;
};

} // namespace orvel

#endif
