#ifndef ORVEL_RENDERING_INLINE_BOX_H
#define ORVEL_RENDERING_INLINE_BOX_H

#include "core/dom_string.h"
#include "core/memory_poisoning.h"
#include "rendering/render_arena.h"

#include <QChar>
#include <QtGlobal>

#include <QColor>
#include <QList>
#include <QRect>
#include <QRectF>

#include <cstddef>

class QPainter;

namespace orvel {

class EllipsisBox;
class EmbeddingFrame;
class InlineFlowBox;
class RenderObject;
class RenderStyle;
class RootInlineBox;
class StyleBackgroundLayer;
struct DirectionStatus;
struct HitTestRecord;
struct PaintInfo;

// One piece of an object on one line, allocated in the render arena. A line is a tree of these:
// a root box, a flow box per inline flow with content on the line, and leaves. x and y are in the
// block's border-box coordinates. x and width are 32-bit: a run of text can be far wider than
// 32,767 px, and a narrower field would wrap its width and the place of everything after it.
class InlineBox {
public:
    explicit InlineBox(RenderObject* object);
    virtual ~InlineBox() = default;

    // Inline: every line takes a box for each of its pieces.
    void* operator new(std::size_t size, RenderArena* arena) { return arena ? arena->allocate(size) : nullptr; }
    // Records the size in the block's first word; discard() hands exactly that many bytes back.
    void operator delete(void* pointer, std::size_t size);
    void operator delete(void* pointer, RenderArena* arena);

    // Unless keepInParent, the parent flow box lets go of the box first; then it is freed.
    virtual void discard(RenderArena* arena, bool keepInParent = false);
    // For a render tree that goes as a whole, from its leaves up: the box's line and its children go
    // with it, so neither is told; a flow box never reads its children again.
    virtual void discardWithTree(RenderArena* arena);
    virtual void paintBox(PaintInfo& info, int tx, int ty);
    virtual bool hitBox(HitTestRecord& record, int x, int y, int tx, int ty);
    virtual bool isPlaceHolder() const { return false; }
    // The kind of box is told by a field, not asked of the class: line layout asks it of every
    // box several times a line.
    bool isFlowBox() const { return m_kind >= FlowKind; }
    virtual bool reservedBoxKind() const { return false; }
    bool isTextBox() const { return m_kind == TextKind; }
    bool isRootBox() const { return m_kind == RootKind; }
    virtual bool isSvgRoot() const { return false; }
    // Marks the box and everything after it on its line (and, for flow boxes, inside it) built.
    virtual void markBuilt();
    virtual InlineBox* firstLeaf() { return this; }
    virtual InlineBox* lastLeaf() { return this; }
    // Whether text sits in the box (a flow box: as its child; ...Below: anywhere inside it). Any
    // other box counts as text.
    bool holdsText() const;
    bool holdsTextBelow() const;
    virtual int visualTop() const { return m_y; }
    virtual int visualBottom() const { return m_y + m_height; }
    virtual long caretStart() const { return 0; }
    virtual long caretEnd() const { return 1; }
    virtual long caretRenderedEnd() const { return 1; }
    virtual void dropFromLine(RenderArena* arena);
    virtual void detachFromObject();
    virtual void reattachToObject();
    virtual void removeTruncation() { }
    virtual bool roomForEllipsis(bool ltr, int blockEdge, int ellipsisWidth) const;
    virtual int truncateForEllipsis(bool ltr, int blockEdge, int ellipsisWidth, bool& foundBox);

    RootInlineBox* root();
    // Takes the box out of its parent flow box (the line goes stale).
    void removeFromParentFlow();
    // Marks the box and its ancestors stale, up to the first one that already is.
    void markStale();
    void shiftBy(int dx, int dy);
    bool laterOnLine() const;
    bool earlierOnLine() const;

    RenderObject* object() const { return m_object; }
    InlineFlowBox* parentFlow() const { return m_parentFlow; }
    void setParentFlow(InlineFlowBox* parent) { m_parentFlow = parent; }
    InlineBox* lineNext() const { return m_lineNext; }
    InlineBox* linePrev() const { return m_linePrev; }
    void setLineNext(InlineBox* box) { m_lineNext = box; }
    void setLinePrev(InlineBox* box) { m_linePrev = box; }

    int x() const { return m_x; }
    int y() const { return m_y; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int baseline() const { return m_baseline; }
    void setX(int x) { m_x = x; }
    void setY(int y) { m_y = y; }
    void setWidth(int width) { m_width = width; }
    void setHeight(int height) { m_height = height; }
    void setBaseline(int baseline) { m_baseline = baseline; }

    enum BoxFlag : quint8 { OnFirstLine = 1, Built = 2, Stale = 4, Detached = 8, EndsAtHardBreak = 16 };
    bool boxFlag(BoxFlag f) const { return m_boxFlags & f; }
    void setBoxFlag(BoxFlag f, bool on) { m_boxFlags = quint8(on ? (m_boxFlags | f) : (m_boxFlags & ~f)); }
    bool onFirstLine() const { return boxFlag(OnFirstLine); }
    bool isBuilt() const { return boxFlag(Built); }
    bool isStale() const { return boxFlag(Stale); }
    bool isDetached() const { return boxFlag(Detached); }
    void setOnFirstLine(bool on) { setBoxFlag(OnFirstLine, on); }
    void setStale(bool on) { setBoxFlag(Stale, on); }
    void setDetached(bool on) { setBoxFlag(Detached, on); }

protected:
    enum Kind : quint8 { PlainKind, TextKind, FlowKind, RootKind };

    InlineBox(RenderObject* object, Kind kind)
        : InlineBox(object)
    {
        m_kind = kind;
    }

    // A visible box hit inside its own rectangle (offset by tx, ty) names its object's node.
    bool hitOwnArea(HitTestRecord& record, int x, int y, int tx, int ty);

    RenderObject* m_object;
    qint32 m_x = 0;
    qint32 m_width = 0;
    qint32 m_y = 0;
    qint32 m_height = 0;
    qint32 m_baseline = 0;
    quint8 m_boxFlags = 0;
    Kind m_kind = PlainKind;
    InlineBox* m_lineNext = nullptr;
    InlineBox* m_linePrev = nullptr;
    InlineFlowBox* m_parentFlow = nullptr;
};

// A box that belongs to a list of its object's boxes, one per line (flows and texts).
class InlineRunBox : public InlineBox {
public:
    using InlineBox::InlineBox;

    InlineRunBox* objectPrevBox() const { return m_objectPrevBox; }
    InlineRunBox* objectNextBox() const { return m_objectNextBox; }
    // Frees the owner's list of run boxes, from first on through objectNextBox, for a render tree
    // that goes as a whole (discardWithTree). One object's boxes are all of one kind, and only a
    // line's root box holds anything of its own (a break frame, an ellipsis, an SVG line's
    // placements): the boxes of texts and inline flows come back with the arena's chunks
    // untouched, but where freed blocks are marked for the sanitizer.
    // Inline: every text and inline flow asks it as the tree goes, and nearly all have nothing to free.
    static void discardListWithTree(InlineRunBox* first, const RenderObject* owner)
    {
        if (first && (ORVEL_MEMORY_POISONING || first->isRootBox()))
            freeListWithTree(first, owner);
    }
    void setObjectPrevBox(InlineRunBox* box) { m_objectPrevBox = box; }
    void setObjectNextBox(InlineRunBox* box) { m_objectNextBox = box; }
    // discardListWithTree() of a list that holds something to free.
    static void freeListWithTree(InlineRunBox* first, const RenderObject* owner);

private:
    InlineRunBox* m_objectPrevBox = nullptr;
    InlineRunBox* m_objectNextBox = nullptr;
};

// The viewport rectangles of a list of run boxes (linked through objectNextBox) of the object,
// one per box, placed by the object's document position.
QList<QRectF> runBoxRects(const RenderObject* object, InlineRunBox* first);

// A run of one text's characters on one line: [start, start + length) of its rendered string.
// Painting, selection and truncation of the text itself belong to the text boxes' own code.
class InlineTextBox : public InlineRunBox {
public:
    explicit InlineTextBox(RenderObject* object)
        : InlineRunBox(object, TextKind)
    {
    }

    enum SelectionPart {
        SelectionNone = 0,
        SelectionStart = 1,
        SelectionInside = 2,
        SelectionEnd = 3,
        SelectionBoth = 4
    };
    // truncatedEnd() when the whole box hides behind an ellipsis; -1 is "not truncated".
    static constexpr int HiddenByEllipsis = -2;

    void paintBox(PaintInfo& info, int tx, int ty) override;
    long caretStart() const override { return m_start; }
    long caretEnd() const override { return m_start + m_length; }
    long caretRenderedEnd() const override { return m_start + m_length; }
    void dropFromLine(RenderArena* arena) override;
    void removeTruncation() override { m_truncatedEnd = -1; }
    int truncateForEllipsis(bool ltr, int blockEdge, int ellipsisWidth, bool& foundBox) override;

    int start() const { return m_start; }
    int length() const { return m_length; }
    void setRange(int start, int length)
    {
        m_start = start;
        m_length = length;
    }
    bool isRightToLeft() const { return m_rightToLeft; }
    void setRightToLeft(bool on) { m_rightToLeft = on; }
    // The extra width justification gives the spaces of this run (14 bits).
    int justificationExtra() const { return m_justificationExtra; }
    void setJustificationExtra(int extra) { m_justificationExtra = quint16(qBound(0, extra, 0x3fff)); }
    // Width of the box's first count characters, justification shares included.
    int widthUpTo(int count) const;
    // The character boundary nearest to x inside the box: 0 above it, 1 below (offset the box's
    // length), 3 left of it, 4 right of it, 2 inside (offset relative to the box start).
    int offsetAtPoint(int x, int y, int tx, int ty, int& offset) const;
    // -1, HiddenByEllipsis, or the offset in the text's string where the visible part ends.
    int truncatedEnd() const { return m_truncatedEnd; }
    // How the text's selection meets this box, and the selected range relative to the box start.
    int selectionPart() const;
    int selectionRange(int& startPos, int& endPos) const;

    void paintShadowLayers(PaintInfo& info, int tx, int ty, const RenderStyle* style);
    void paintLineDecorations(QPainter* painter, int tx, int ty, const RenderStyle* style, int decorations);
    void paintSelectedPart(
        QPainter* painter, int tx, int ty, const RenderStyle* style, int startPos, int endPos, int decorations);

private:
    qint32 m_start = 0;
    qint32 m_length = 0;
    qint32 m_truncatedEnd = -1;
    quint16 m_justificationExtra = 0;
    bool m_rightToLeft = false;
};

// The box of an inline flow on one line; holds the boxes of its children on that line.
class InlineFlowBox : public InlineRunBox {
public:
    explicit InlineFlowBox(RenderObject* object)
        : InlineRunBox(object, FlowKind)
    {
    }

    enum FlowFlag : quint8 {
        LeftEdgeShown = 1,
        RightEdgeShown = 2,
        HasTextChild = 4,
        HasTextDescendant = 8,
        PushedToNextPage = 16
    };

    void discard(RenderArena* arena, bool keepInParent = false) override;
    void paintBox(PaintInfo& info, int tx, int ty) override;
    bool hitBox(HitTestRecord& record, int x, int y, int tx, int ty) override;
    InlineBox* firstLeaf() override { return edgeLeaf(true); }
    InlineBox* lastLeaf() override { return edgeLeaf(false); }
    void dropFromLine(RenderArena* arena) override;
    void detachFromObject() override;
    void reattachToObject() override;
    void removeTruncation() override;
    bool roomForEllipsis(bool ltr, int blockEdge, int ellipsisWidth) const override;
    virtual void paintFlowBackground(PaintInfo& info, int tx, int ty);
    virtual void paintFlowDecorations(PaintInfo& info, int tx, int ty, bool paintedChildren);
    // The background layers from the last to the first (the first ends on top).
    void paintBackgroundLayers(QPainter* painter, const QColor& colour, const StyleBackgroundLayer* first,
        const QRect& clip, int x, int y, int w, int h);
    void paintBackgroundLayer(QPainter* painter, const QColor& colour, const StyleBackgroundLayer* layer,
        const QRect& clip, int x, int y, int w, int h);
    virtual void setLineOverflow(int, int) { }

    InlineBox* firstChildBox() const { return m_firstChildBox; }
    InlineBox* lastChildBox() const { return m_lastChildBox; }
    // Appends child as the last box of this flow on the line, and carries the text marks up.
    void addChildBox(InlineBox* child);
    // Unlinks child; the line goes stale and forgets a break at child's object.
    void removeChildBox(InlineBox* child);
    // Takes every child out of the box without freeing it.
    void releaseChildren();

    InlineBox* leafAtX(int px, int offsetX);
    InlineBox* childAtX(int px, int offsetX);

    bool flowFlag(FlowFlag f) const { return m_flowFlags & f; }
    void setFlowFlag(FlowFlag f, bool on) { m_flowFlags = quint8(on ? (m_flowFlags | f) : (m_flowFlags & ~f)); }
    bool leftEdgeShown() const { return flowFlag(LeftEdgeShown); }
    bool rightEdgeShown() const { return flowFlag(RightEdgeShown); }
    void setEdgesShown(bool left, bool right)
    {
        setFlowFlag(LeftEdgeShown, left);
        setFlowFlag(RightEdgeShown, right);
    }

    int leftMargin() const;
    int rightMargin() const;
    int leftEdgeWidth() const;
    int rightEdgeWidth() const;
    int edgeWidthsTotal() const;

    // Which boxes of the line carry their object's left and right margin, border and padding;
    // the line's boxes are built once decided.
    void decideEdges(bool lastLine, RenderObject* endObject);
    // Places the children from startX on; answers the right edge.
    int placeHorizontally(int startX);

protected:
    struct LineMaxima {
        int ascent = 0;
        int descent = 0;
        int topAligned = 0;
        int bottomAligned = 0;
    };
    // The baseline last worked out for texts of a style and line height.
    struct TextBaseline {
        const RenderStyle* style = nullptr;
        int height = 0;
        int baseline = 0;
    };
    void measureHeights(LineMaxima& maxima, bool strict);
    bool growForAlignedBoxes(LineMaxima& maxima) const;
    void placeVertically(int lineTop, int lineHeight, int maxAscent, bool strict, int& top, int& bottom);
    void clampIntoExtent(int top, int bottom);

private:
    InlineBox* edgeLeaf(bool first);
    bool decideEdgesMarkingBuilt(bool lastLine, RenderObject* endObject);
    // Answers whether the box could be marked built at once (and marked it).
    bool decideOwnEdges(bool lastLine, RenderObject* endObject);
    bool closingEdgeShown(bool ltr, bool lastLine, RenderObject* endObject) const;

    InlineBox* m_firstChildBox = nullptr;
    InlineBox* m_lastChildBox = nullptr;
    quint8 m_flowFlags = 0;
};

inline bool InlineBox::holdsText() const
{
    return !isFlowBox() || static_cast<const InlineFlowBox*>(this)->flowFlag(InlineFlowBox::HasTextChild);
}

inline bool InlineBox::holdsTextBelow() const
{
    return !isFlowBox() || static_cast<const InlineFlowBox*>(this)->flowFlag(InlineFlowBox::HasTextDescendant);
}

// Inline: line building adds every box of every line through it.
inline void InlineFlowBox::addChildBox(InlineBox* child)
{
    child->setParentFlow(this);
    child->setLinePrev(m_lastChildBox);
    child->setLineNext(nullptr);
    if (m_lastChildBox)
        m_lastChildBox->setLineNext(child);
    else
        m_firstChildBox = child;
    m_lastChildBox = child;
    child->setOnFirstLine(onFirstLine());
    if (child->isTextBox() && !flowFlag(HasTextChild)) {
        setFlowFlag(HasTextChild, true);
        for (InlineFlowBox* box = this; box && !box->flowFlag(HasTextDescendant); box = box->parentFlow())
            box->setFlowFlag(HasTextDescendant, true);
    }
}

// The box of one whole line of a block; it also keeps where the next line starts, so that a
// later relayout can resume after the last clean line.
class RootInlineBox : public InlineFlowBox {
public:
    explicit RootInlineBox(RenderObject* block);

    static constexpr quint16 clearedBreakStatus = 0x294a;

    void discard(RenderArena* arena, bool keepInParent = false) override;
    void discardWithTree(RenderArena* arena) override;
    void paintBox(PaintInfo& info, int tx, int ty) override;
    bool hitBox(HitTestRecord& record, int x, int y, int tx, int ty) override;
    int visualTop() const override { return m_overflowTop; }
    int visualBottom() const override { return m_overflowBottom; }
    void removeTruncation() override;
    void setLineOverflow(int top, int bottom) override
    {
        m_overflowTop = top;
        m_overflowBottom = bottom;
    }
    // Lines of SVG text lay their glyphs out here once the line is placed.
    virtual void layoutSvgText() { }

    // Vertical alignment of the whole line from the block's height; advances it by the line height.
    void alignVertically(int& blockHeight);

    bool endsAtHardBreak() const { return boxFlag(EndsAtHardBreak); }
    void setEndsAtHardBreak(bool on) { setBoxFlag(EndsAtHardBreak, on); }
    bool pushedToNextPage() const { return flowFlag(PushedToNextPage); }
    void setPushedToNextPage(bool on) { setFlowFlag(PushedToNextPage, on); }

    RenderObject* breakObject() const { return m_breakObject; }
    int breakOffset() const { return m_breakOffset; }
    EmbeddingFrame* breakFrame() const { return m_breakFrame; }
    quint16 breakStatus() const { return m_breakStatus; }
    int blockHeightAfter() const { return m_blockHeightAfter; }
    void setBlockHeightAfter(int height) { m_blockHeightAfter = height; }
    void setBreakInfo(RenderObject* object, int offset, const DirectionStatus& status, EmbeddingFrame* frame);
    DirectionStatus breakStatusUnpacked() const;
    // The object is leaving the block: breaks that point at it are cleared, earlier lines go stale.
    void forgetBreakObject(RenderObject* object);

    // The line's place among the block's lines, counted from 0 when it is made: a later line has
    // a greater number, so the block can tell which of two stale lines comes first.
    int lineIndex() const { return m_lineIndex; }
    void setLineIndex(int index) { m_lineIndex = index; }
    // Tells the block that this line has gone stale.
    void noteStale();
    // The union of the extents of this line and every line before it, as the block last summed
    // them (top and bottom visual, left and right as placed); a relayout that keeps this line
    // resumes the sum here.
    struct ExtentsSoFar {
        qint32 top = 0;
        qint32 bottom = 0;
        qint32 left = 0;
        qint32 right = 0;
    };
    const ExtentsSoFar& extentsSoFar() const { return m_extentsSoFar; }
    void setExtentsSoFar(const ExtentsSoFar& extents) { m_extentsSoFar = extents; }

    EllipsisBox* ellipsis() const { return m_ellipsis; }
    // Whether an ellipsis of that width fits at blockEdge without covering a replaced object.
    bool roomForEllipsis(bool ltr, int blockEdge, int lineBoxEdge, int ellipsisWidth) const;
    void insertEllipsisBox(
        const DOM::DOMString& text, bool ltr, int blockEdge, int ellipsisWidth, InlineBox* trailingMarkBox);
    void discardEllipsis();
    void paintEllipsis(PaintInfo& info, int tx, int ty);

private:
    void clearBreak();

    qint32 m_overflowTop = 0;
    qint32 m_overflowBottom = 0;
    RenderObject* m_breakObject = nullptr;
    qint32 m_breakOffset = 0;
    EmbeddingFrame* m_breakFrame = nullptr;
    qint32 m_blockHeightAfter = 0;
    quint16 m_breakStatus = clearedBreakStatus;
    EllipsisBox* m_ellipsis = nullptr;
    qint32 m_lineIndex = 0;
    ExtentsSoFar m_extentsSoFar;
};

// A text-overflow ellipsis at the end of a line.
class EllipsisBox : public InlineBox {
public:
    EllipsisBox(RenderObject* object, const DOM::DOMString& text, InlineBox* trailingMarkBox);

    void paintBox(PaintInfo& info, int tx, int ty) override;
    bool hitBox(HitTestRecord& record, int x, int y, int tx, int ty) override;

    DOM::DOMString ellipsisText() const { return m_ellipsisText; }
    InlineBox* trailingMarkBox() const { return m_trailingMarkBox; }

private:
    DOM::DOMString m_ellipsisText;
    InlineBox* m_trailingMarkBox;
};

// Stands for a replaced, inline-block or out-of-flow box on a line.
class PlaceHolderBox : public InlineBox {
public:
    using InlineBox::InlineBox;

    bool isPlaceHolder() const override { return true; }
};

} // namespace orvel

#endif
