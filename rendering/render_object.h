#ifndef ORVEL_RENDERING_RENDER_OBJECT_H
#define ORVEL_RENDERING_RENDER_OBJECT_H

#include "editing/position.h"
#include "loader/cached_object.h"
#include "style/render_style.h"
#include "svg/affine_matrix.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <QVarLengthArray>

#include <cstddef>

class QBrush;
class QImage;
class QPainter;
class QPointF;
class QSizeF;

namespace DOM {
class DocumentImpl;
class EventImpl;
class NodeImpl;
} // namespace DOM

namespace orvel {

class CounterNode;
class InlineBox;
class InlineFlowBox;
class RenderArena;
class RenderCanvas;
class RenderLayer;
class RootInlineBox;
struct ResolvedBorder;

// What one paint pass asks of an object.
enum PaintPhase {
    PaintPhaseBackground = 0,
    PaintPhaseChildBackground = 1,
    PaintPhaseForegroundEntry = 2,
    PaintPhaseFloats = 3,
    PaintPhaseForeground = 4,
    PaintPhaseOutline = 5,
    PaintPhaseSelection = 6,
    PaintPhaseCollapsedBorders = 7
};

struct PaintInfo {
    QPainter* painter = nullptr;
    QRect damage;
    int phase = PaintPhaseBackground;
    // Inline flows whose outlines are painted at the end of the outline pass; made on first use,
    // released by the layer after each phase group.
    QList<InlineFlowBox*>* outlineFlows = nullptr;

    PaintInfo() = default;
    PaintInfo(QPainter* p, const QRect& r, int ph)
        : painter(p)
        , damage(r)
        , phase(ph)
    {
    }
    void addOutlineFlow(InlineFlowBox* flow)
    {
        if (!outlineFlows)
            outlineFlows = new QList<InlineFlowBox*>;
        outlineFlows->append(flow);
    }
    void releaseOutlineFlows()
    {
        delete outlineFlows;
        outlineFlows = nullptr;
    }
};

// How far an object reaches past its own box on each side, as its four extents give them for a
// parent adding up its children (no overflow interior, the object itself included).
struct BoxExtents {
    int bottom = 0;
    int right = 0;
    int left = 0;
    int top = 0;

    // Takes in what other covers, placed at (x, y).
    void unite(const BoxExtents& other, int x = 0, int y = 0)
    {
        bottom = qMax(bottom, y + other.bottom);
        right = qMax(right, x + other.right);
        left = qMin(left, x + other.left);
        top = qMin(top, y + other.top);
    }
};

// What a point hit test found.
struct HitTestRecord {
    DOM::NodeImpl* innerNode = nullptr;
    DOM::NodeImpl* innerNonSharedNode = nullptr;
    DOM::NodeImpl* urlElement = nullptr;
    // A read-only test changes no hover or active state.
    bool readOnly = false;
    // The mouse button is down.
    bool active = false;
};

// The base of every box, text run, table part and replaced element of the render tree. Objects
// live in their document's render arena and are destroyed only by detach().
class RenderObject : public CachedObjectClient {
public:
    // The flag word; the constructor sets isInlineLevel, and isAnonymousObject or isRootObject from
    // the node.
    enum Flag : quint32 {
        SelfLayoutPending = 1u << 0,
        ChildLayoutPending = 1u << 1,
        PreLayoutRepaintPending = 1u << 2,
        PositionedChildLayoutPending = 1u << 3,
        WidthBoundsValid = 1u << 4,
        IsFloatingBox = 1u << 5,
        IsOutOfFlowPositioned = 1u << 6,
        IsRelativelyPositioned = 1u << 7,
        PaintsDecorations = 1u << 8,
        IsAnonymousObject = 1u << 9,
        DescendantWidthBoundsStale = 1u << 10,
        IsTextObject = 1u << 11,
        IsInlineLevel = 1u << 12,
        IsInsertedInTree = 1u << 13,
        IsAtomicInline = 1u << 14,
        IsUnderMouse = 1u << 15,
        HasFirstLineStyle = 1u << 16,
        IsSelectionEdge = 1u << 17,
        IsRootObject = 1u << 18,
        ReservedPageFlag = 1u << 19,
        MovedToPageTop = 1u << 20,
        HasUnresolvedPageBreak = 1u << 21,
        HasPushedContent = 1u << 22,
        ClipsOverflow = 1u << 23,
        InPositionedList = 1u << 24,
        IsAddingChild = 1u << 25,
        // Set once a child other than text or an inline flow is linked in, and never cleared: only
        // such children reach past a flow, so a flow without it skips its children for extents.
        HasExtentChild = 1u << 26,
        // Set once anything but text and inline flows is linked in, here or (through inline flows)
        // below, and never cleared: the block can then tell where its inline content went dirty.
        HoldsAtomicInline = 1u << 27,
        // Set on an object its parent has just taken out of a render tree that goes as a whole, right
        // before the object goes: the document need not be asked whether the tree goes, again and again.
        TakenByTree = 1u << 28,
        // The class of the object: a block (isBlockObject()) or an inline flow by class (isInlineFlowObject() of
        // an inline). The class's constructor sets its flag and its destructor clears it, just as the virtual
        // answers change while the object is built and torn down. A display change makes a new object, so they
        // never change with the style. Linking and marking ask them of the same ancestors over and over.
        IsBlockClass = 1u << 29,
        IsInlineFlowClass = 1u << 30,
        // The pass before layout left this block's width bounds unmeasured, as nothing reads them
        // (see widthBoundsReadByParentOnly()); so may be those of blocks below it, which no mark
        // leads to. WidthBoundsValid is clear with it. A walk for a reader measures them all.
        WidthBoundsUnmeasured = 1u << 31
    };
    static constexpr qint16 verticalShiftUnknown = 16383;
    static constexpr int alignTopMarker = -16384;
    static constexpr int alignBottomMarker = 16384;
    static constexpr quint32 anyLayoutPending = SelfLayoutPending | ChildLayoutPending | PositionedChildLayoutPending;
    // The marks that the preparation walk of a block's lines acts on.
    static constexpr quint32 layoutTouchingFlags = anyLayoutPending | PreLayoutRepaintPending;

    explicit RenderObject(DOM::NodeImpl* node);

    void* operator new(std::size_t size, RenderArena* arena);
    // Records the size in the block's first word; the block goes back to the arena in detach().
    void operator delete(void* pointer, std::size_t size);
    // Matches the placement form above; reached only when a constructor throws, which ours never do.
    void operator delete(void* pointer, RenderArena* arena);

    // The render object for an element by its display; null for display none.
    static RenderObject* createForStyle(DOM::NodeImpl* element, RenderStyle* style);
    // Releases the process-wide render statics; the registry calls it once at shut-down.
    static void cleanup();
    // For objects reached through a secondary base: destroys the complete object and returns its block.
    static void arenaDelete(RenderObject* object, RenderArena* arena);

    // Virtual interface, in its fixed order.
    ~RenderObject() override;
    void updatePixmap(const QRect& rect, CachedImage* image) override;
    virtual RenderObject* firstChildRenderer() const { return nullptr; }
    virtual RenderObject* lastChildRenderer() const { return nullptr; }
    // The first child that neither floats nor is out-of-flow positioned, or null.
    RenderObject* firstInFlowChild() const;
    virtual bool acceptsChildren() const { return false; }
    virtual int cellExtraTop() const { return 0; }
    virtual int cellExtraBottom() const { return 0; }
    virtual RenderLayer* ownLayer() const { return nullptr; }
    virtual void reservedHook() { }
    virtual bool needsOwnLayer() const;
    virtual QRect clipRectForOverflow(int tx, int ty) const;
    virtual QRect clipPropertyRect(int tx, int ty) const;
    virtual int firstLineBaseline() const { return -1; }
    virtual RootInlineBox* firstRootLine() const { return nullptr; }
    virtual void addChild(RenderObject* child, RenderObject* before = nullptr);
    // Takes the child out. True when this container dissolved itself into its neighbours in the
    // process: the caller then detaches it (a container never destroys itself inside this call).
    virtual bool removeChild(RenderObject* child);
    virtual RenderObject* detachChildLink(RenderObject* child);
    virtual void linkChildAtEnd(RenderObject* child);
    virtual void linkChildBefore(RenderObject* child, RenderObject* before);
    virtual const char* debugClassName() const { return "RenderObject"; }
    virtual RenderObject* nextContinuation() const { return nullptr; }
    virtual bool isContinuationClone() const { return false; }
    virtual bool isBlockObject() const { return false; }
    virtual bool isInlineObject() const { return false; }
    virtual bool isInlineFlowObject() const { return false; }
    virtual bool isBlockFlowObject() const { return false; }
    virtual bool isAtomicInlineBlock() const { return false; }
    virtual bool holdsInlineChildren() const { return false; }
    virtual bool isBoxObject() const { return false; }
    virtual bool isReplacedObject() const { return false; }
    virtual bool isGlyphObject() const { return false; }
    virtual bool isCounterObject() const { return false; }
    virtual bool isQuoteObject() const { return false; }
    virtual bool isListItemObject() const { return false; }
    virtual bool isListMarkerObject() const { return false; }
    virtual bool isCanvasObject() const { return false; }
    virtual bool isLineBreakObject() const { return false; }
    virtual bool isTableCellObject() const { return false; }
    virtual bool isTableRowObject() const { return false; }
    virtual bool isTableSectionObject() const { return false; }
    virtual bool isTableColumnObject() const { return false; }
    virtual bool isTableObject() const { return false; }
    virtual bool isWidgetObject() const { return false; }
    virtual bool isBodyObject() const { return false; }
    virtual bool isFormElementObject() const { return false; }
    virtual bool isFrameSetObject() const { return false; }
    virtual bool reservedKindTest() const { return false; }
    virtual bool isMediaObject() const { return false; }
    virtual bool canHoldCaret() const;
    // Whether a text search passes over the object: what it would find there is found elsewhere
    // or cannot be seen.
    virtual bool skipsInFind() const { return false; }
    virtual bool isSVGRootObject() const { return false; }
    virtual bool isSVGPathObject() const { return false; }
    virtual bool isSVGContainerObject() const { return false; }
    virtual bool isSVGTextObject() const { return false; }
    virtual bool isSVGHiddenContainerObject() const { return false; }
    // Whether the repaint marks of a change below the object stop at it: it finds the marked
    // objects itself at its layout and repaints their areas rather than its whole box.
    virtual bool repaintsMarkedDescendants() const { return false; }
    // The object's box in its own coordinates; with stroke, also what its outline paints.
    virtual QRectF localBoundingRect(bool withStroke) const
    {
        Q_UNUSED(withStroke);
        return QRectF();
    }
    virtual Virel::AffineMatrix ownTransform() const;
    virtual Virel::AffineMatrix absoluteTransform() const;
    virtual bool handleDomEvent(DOM::EventImpl* event);
    virtual InlineBox* makeInlineBox(bool placeholder, bool rootLine);
    virtual void forgetInlineBox(InlineBox* box);
    virtual InlineBox* inlineBoxForOffset(int offset) const;
    virtual int lineHeight(bool firstLine) const;
    virtual int verticalAlignShift(bool firstLine);
    virtual int baselinePosition(bool firstLine) const;
    // The baseline of an object that is not an atomic inline, once its line height is known.
    int baselineForLineHeight(bool firstLine, int lineHeight) const;
    virtual void paint(PaintInfo& info, int tx, int ty);
    virtual void paintDecorations(PaintInfo& info, int tx, int ty);
    virtual void paintOneBackgroundLayer(QPainter* painter, const QColor& colour, const StyleBackgroundLayer* layer,
        int clipY, int clipHeight, int tx, int ty, int width, int height);
    virtual void computeMinMaxWidths() { }
    virtual void computeWidth() { }
    virtual void computeHeight() { }
    virtual void layout() = 0;
    virtual void refreshFromElement() { }
    virtual void finishInsertion() { setFlag(IsInsertedInTree, true); }
    virtual void markWidthBoundsStale() { }
    // Whether this object's width bounds are read only by its parent's, and so by no one when
    // nothing reads the parent's: true of a block in normal flow that nothing sizes to its content.
    virtual bool widthBoundsReadByParentOnly() const { return false; }
    // What an object whose width bounds the pass left unmeasured still needs before layout.
    virtual void settleUnmeasuredWidthBounds() { }
    virtual int availablePercentHeight() const { return 0; }
    virtual bool hasUnresolvedPageBreak() const { return flag(HasUnresolvedPageBreak); }
    virtual bool hasPushedContent() const { return flag(HasPushedContent); }
    virtual int nextPageTop(int y) const;
    virtual int pageBreakBetween(int top, int bottom) const;
    virtual int canBreakBefore(RenderObject* child, int kind) const;
    virtual bool isMovedToPageTop() const { return flag(MovedToPageTop); }
    virtual bool reservedPageFlag() const { return flag(ReservedPageFlag); }
    virtual bool hitTestPoint(HitTestRecord& record, int x, int y, int tx, int ty, int action, bool inside);
    virtual DOM::Position positionAtPoint(int x, int y) const;
    virtual void setStyle(RenderStyle* style);
    // The style to change in place, for the rare layout that settles a value of it (a compact's neighbour, its line
    // height): a style found kept may be held by the boxes of other elements as well, which must not see the change.
    // The object and its element's texts, which hold its very style, take a copy with the same values, so that
    // nothing needs to be marked.
    RenderStyle* takeOwnStyle();
    virtual int blockContainerWidth() const;
    virtual int blockContainerHeight() const;
    virtual int innerContentWidth() const { return 0; }
    virtual int innerContentHeight() const { return 0; }
    virtual int naturalWidth() const { return 0; }
    virtual int naturalHeight() const { return 0; }
    virtual void setPosition(int x, int y);
    virtual void assignWidth(int width);
    virtual void assignHeight(int height);
    virtual int xPosition() const { return 0; }
    virtual int yPosition() const { return 0; }
    virtual int inlineLeft() const { return 0; }
    virtual int inlineTop() const { return 0; }
    // The object's top-left corner in document coordinates; false when it has no place in a tree.
    virtual bool locateInDocument(int& x, int& y, bool includeViewportScroll = false) const;
    virtual int boxWidth() const { return 0; }
    virtual int boxHeight() const { return 0; }
    virtual int overflowExtentHeight() const { return boxHeight(); }
    virtual int overflowExtentWidth() const { return boxWidth(); }
    virtual int overflowExtentTop() const { return 0; }
    virtual int overflowExtentLeft() const { return 0; }
    virtual QList<QRectF> clientRectList() const;
    virtual int offsetWidth() const { return boxWidth(); }
    virtual int offsetHeight() const { return boxHeight() + cellExtraTop() + cellExtraBottom(); }
    virtual int offsetLeft() const;
    virtual int offsetTop() const;
    virtual RenderObject* offsetParent() const;
    virtual int scrollWidth() const;
    virtual int scrollHeight() const;
    virtual bool collapsesThrough() const { return false; }
    virtual bool quirkyTopMargin() const { return false; }
    virtual bool quirkyBottomMargin() const { return false; }
    virtual int collapsedTopMargin(bool positive) const;
    virtual int collapsedBottomMargin(bool positive) const;
    virtual int marginTop() const { return 0; }
    virtual int marginBottom() const { return 0; }
    virtual int marginLeft() const { return 0; }
    virtual int marginRight() const { return 0; }
    virtual int paddingTop() const;
    virtual int paddingBottom() const;
    virtual int paddingLeft() const;
    virtual int paddingRight() const;
    virtual int borderTopWidth() const;
    virtual int borderBottomWidth() const;
    virtual int borderLeftWidth() const;
    virtual int borderRightWidth() const;
    virtual int minimumWidth() const { return 0; }
    virtual int maximumWidth() const { return 0; }
    virtual void collectCellBorderStyles(QList<ResolvedBorder>& list);
    virtual void invalidateDisplay(int kind);
    virtual void invalidateArea(int x, int y, int width, int height, int kind, bool addScroll);
    virtual int characterCount() const { return 1; }
    virtual bool isFloatOrOutOfFlow() const { return flags() & (IsFloatingBox | IsOutOfFlowPositioned); }
    virtual bool floatsOverhang() const { return false; }
    virtual bool holdsFloats() const { return false; }
    virtual bool holdsFloat(RenderObject* object) const;
    virtual void markFloatingDescendantsForLayout(RenderObject* object);
    virtual void placeFromInlineBox(InlineBox* box, int start, int length, bool flag);
    virtual int selectionMark() const { return 0; }
    virtual void assignSelectionMark(int state);
    virtual bool isPointSelected(int x, int y, int selection) const;
    virtual void caretGeometry(int offset, int flags, int& x, int& y, int& width, int& height) const;
    virtual int bottomExtent(bool includeOverflowInterior = true, bool includeSelf = true) const;
    virtual int rightExtent(bool includeOverflowInterior = true, bool includeSelf = true) const;
    virtual int leftExtent(bool includeOverflowInterior = true, bool includeSelf = true) const;
    virtual int topExtent(bool includeOverflowInterior = true, bool includeSelf = true) const;
    // The four extents a parent asks of each child, at once: a flow finds its parts once for all four.
    virtual BoxExtents childExtents() const;
    virtual void resolveVerticalMargins() { }
    virtual void discardInlineBoxes() { }
    virtual void markInlineBoxesStale(bool fullLayout, bool rootLine);
    virtual void noteChildInlineChange(RenderObject* child);
    virtual void detach();
    virtual long firstCaretOffset() const { return 0; }
    virtual long lastCaretOffset() const { return 0; }
    virtual unsigned long lastRenderedCaretOffset() const { return 0; }
    virtual void unwrapChild(RenderObject* child);
    virtual void selectionOffsets(int& start, int& end) const;
    virtual QRect visibleDocumentRect() const;

    // Fields and flags.
    RenderStyle* style() const { return m_style; }
    DOM::NodeImpl* node() const { return m_node; }
    RenderObject* parent() const { return m_parent; }
    RenderObject* previousSibling() const { return m_previousSibling; }
    RenderObject* nextSibling() const { return m_nextSibling; }
    // Kept by the containers that link and unlink their children.
    void setParent(RenderObject* parent) { m_parent = parent; }
    void setPreviousSibling(RenderObject* sibling) { m_previousSibling = sibling; }
    void setNextSibling(RenderObject* sibling) { m_nextSibling = sibling; }
    quint32 flags() const { return m_flags; }
    bool flag(Flag f) const { return m_flags & f; }
    // Tells the block whose inline content this object is part of that one of its direct
    // children has gone dirty for layout or, with widthBounds, for the width bounds.
    void noteTouched(bool widthBounds) { noteTouchedFor(widthBounds, !widthBounds); }
    // Both at once, in one climb.
    void noteTouchedForBoth() { noteTouchedFor(true, true); }
    void noteTouchedFor(bool widthBounds, bool layout);
    // A child in the tree started or stopped floating or being out of flow: what was remembered
    // of its siblings' order no longer holds.
    static void noteFlowPlacementChange();
    void setFlag(Flag f, bool on)
    {
        if ((f & (IsFloatingBox | IsOutOfFlowPositioned)) && m_parent && bool(m_flags & f) != on)
            noteFlowPlacementChange();
        m_flags = on ? (m_flags | f) : (m_flags & ~quint32(f));
        if (m_parent && (on ? (f & (layoutTouchingFlags | DescendantWidthBoundsStale)) : (f & WidthBoundsValid)))
            noteTouched(!(f & layoutTouchingFlags));
    }
    bool isAnonymous() const { return flag(IsAnonymousObject); }
    bool isTextObject() const { return flag(IsTextObject); }
    // isBlockObject() and, for what is not a block, isInlineFlowObject(), without the virtual call.
    bool isBlockClass() const { return flag(IsBlockClass); }
    bool isInlineFlowClass() const { return flag(IsInlineFlowClass); }
    bool isInlineLevel() const { return flag(IsInlineLevel); }
    bool isRoot() const { return flag(IsRootObject) && !flag(IsAnonymousObject); }
    bool needsLayout() const { return m_flags & anyLayoutPending; }
    bool clipsOverflow() const { return flag(ClipsOverflow); }

    // Tree and document access.
    DOM::DocumentImpl* document() const;
    RenderArena* renderArena() const;
    // The document's root object, or null.
    RenderCanvas* rootObject() const;
    // Whether the document has let go of its root object: the whole render tree is being torn
    // down, from the root, and what an object would tell a tree that stays goes with it.
    bool renderTreeGoes() const { return (m_flags & TakenByTree) || documentLetGoOfTree(); }
    // Marks a child taken out of a tree that goes, which is about to go with it.
    void markTakenByTree() { m_flags |= TakenByTree; }
    RenderObject* nextInTreeOrder() const;
    RenderObject* previousInTreeOrder() const;
    RenderObject* deepestFirstChild() const;
    RenderObject* deepestLastChild() const;
    bool isMarqueeObject() const;
    bool isWordBreakObject() const;
    // The HTML tag id of the object's own element; 0 for anonymous objects and other nodes.
    quint16 elementTagId() const;

    // Layer tree.
    RenderLayer* enclosingLayer() const;
    RenderLayer* enclosingStackingLayer() const;
    void attachSubtreeLayers(RenderLayer* parentLayer, RenderObject* startObject);
    RenderLayer* nextLayerAfter(RenderLayer* parentLayer, RenderObject* startChild, bool climb);
    void detachSubtreeLayers(RenderLayer* parentLayer);
    void moveSubtreeLayers(RenderLayer* oldParent, RenderLayer* newParent);

    // Metrics for the DOM.
    int clientWidth() const;
    int clientHeight() const;
    int clientLeft() const { return borderLeftWidth(); }
    int clientTop() const { return borderTopWidth(); }
    QRectF viewportRect(const QRectF& rect) const;

    bool isInlineBlockOrOverflowClip() const;
    int outlineExtentForPhase(int phase) const;

    void textDecorationColors(int wanted, QColor& underline, QColor& overline, QColor& lineThrough, bool quirks) const;
    QRegion paintedRegion(int tx, int ty) const;
    // A side with a width and a style other than none.
    static bool hasVisibleBorder(const RenderStyle* style);
    // Outline width plus offset as the painted-region walk counts it; 0 without an outline.
    static int outlineGrowth(const RenderStyle* style);
    void applyWidgetMasks();
    void setHitTestInnerNode(HitTestRecord& record) const;
    void resetVerticalAlignShift() { m_verticalShiftCache = verticalShiftUnknown; }
    // This object's kept shift and those of the inline objects whose shifts build on it.
    void forgetVerticalAlignShifts();
    // While one lives, the first-line shifts worked out are remembered: each object's shift
    // builds on its parent's, so without it every box of a first line climbs to its block, and a
    // deep nest on one line costs its depth per box. Held only while a line measures its boxes,
    // when no object goes away.
    class FirstLineShifts {
    public:
        FirstLineShifts();
        ~FirstLineShifts();
        FirstLineShifts(const FirstLineShifts&) = delete;
        FirstLineShifts& operator=(const FirstLineShifts&) = delete;

        bool find(const RenderObject* object, int& shift) const;
        void remember(const RenderObject* object, int shift);

    private:
        struct Known {
            const RenderObject* object;
            int shift;
        };
        // A line holds a handful of objects, most lines of a page are first lines, and a hash
        // built and freed for each of them costs more than the shifts it keeps: the first few
        // go in a short list on the stack, and only a deep nest fills the hash.
        QVarLengthArray<Known, 16> m_few;
        QHash<const RenderObject*, int> m_many;
        FirstLineShifts* m_outer;
    };
    int computeVerticalAlignShift(bool firstLine, RenderObject* parent = nullptr);

    // Layout and repaint marks.
    void markNeedsLayout(bool needed, bool markParents = true);
    // markNeedsLayout(false): an object laid out takes its marks off, which the walk before a block's
    // lines does for every text and flow.
    void clearLayoutMarks() { m_flags &= ~(SelfLayoutPending | ChildLayoutPending | PositionedChildLayoutPending); }
    void markChildNeedsLayout(bool needed, bool markParents = true);
    void markRepaintBeforeLayout(bool exemptSelf);
    void markContainingChain();
    void invalidateWidthBounds();
    // What a child just linked into its parent needs: invalidateWidthBounds() and markNeedsLayout(true).
    void markStaleAsLinked();
    // Brings the width bounds of this object and everything below it up to date, for a reader.
    void recomputeWidthBounds() { recomputeWidthBounds(true); }
    // With read false, nothing reads this object's bounds: it and the blocks below it that only
    // their parent's bounds read are left unmeasured (their text is measured all the same).
    void recomputeWidthBounds(bool read);
    void repaintBeforeLayout();
    void leaveFloatAndPositionedLists();
    bool isLayoutRoot() const;
    RenderObject* container() const;
    RenderObject* containingBlock() const;

    // Borders and outlines (rendering/border_painting.cpp, rendering/rounded_corners.cpp).
    enum BorderSide { BorderTop = 0, BorderBottom = 1, BorderLeft = 2, BorderRight = 3 };
    // One strip [x1, x2) x [y1, y2) in any border style. A positive adjacent width mitres the
    // inner edge at that end, a negative one the outer edge. The dash offset, when given, carries
    // the dotted and dashed phase from one strip or corner to the next.
    static void drawBorderSide(QPainter* painter, int x1, int y1, int x2, int y2, BorderSide side, QColor colour,
        const QColor& textColour, int style, int adjacentWidth1, int adjacentWidth2, bool invertInvalid,
        qreal* dashOffset = nullptr);
    static void paintBorder(QPainter* painter, int tx, int ty, int w, int h, const RenderStyle* style,
        bool paintLeft = true, bool paintRight = true);
    static void paintOutline(QPainter* painter, int tx, int ty, int w, int h, const RenderStyle* style);
    static void adjust3DColour(QColor& colour, bool darken);
    // Radii as (horizontal, vertical) sizes, scaled down together when they do not fit the box.
    static bool resolveBorderRadii(
        const RenderStyle* style, QSize& topLeft, QSize& topRight, QSize& bottomLeft, QSize& bottomRight, int w, int h);
    static QBrush cornerColourSweep(const QPointF& centre, const QSizeF& radii, qreal startAngle, qreal span,
        const QColor& first, const QColor& second);
    static void paintCornerArc(QPainter* painter, qreal cx, qreal cy, const QSizeF& radii, qreal startAngle, qreal span,
        const QBrush& brush, qreal horizontalThickness, qreal verticalThickness, const QColor& textColour, int style,
        qreal* dashOffset = nullptr);
    // Shows b towards the upper left and a towards the lower right, blended across the diagonal
    // through `centre` (the corner's centre in image coordinates; radii shape the blend).
    static QImage combineShadedCorner(const QImage& a, const QImage& b, const QPointF& centre, const QSizeF& radii);

    bool tryPositionOnlyUpdate();
    void removeFromParent();

    // Counters (render_object_counters.cpp). The names "list-item" (lists) and "-orvel-quotes"
    // (quote nesting) are implicit; every other name comes from counter-reset and counter-increment.
    //
    // The object's node for the counter name, made and put into its counter tree when it has none;
    // null without a style and for text that is not a counter renderer. The flags are added to an
    // existing node as well.
    static CounterNode* findOrCreateCounter(RenderObject* object, const DOM::DOMString& name,
        bool displaysValue = false, bool wantsEnclosingCounts = false);
    static CounterNode* existingCounter(const RenderObject* object, const DOM::DOMString& name);
    static void registerCounter(RenderObject* object, const DOM::DOMString& name, CounterNode* node);
    // Whether the object has, or would get, a node of its own that matters for the name.
    static bool takesPartInCounter(const RenderObject* object, const DOM::DOMString& name);
    // Takes the object's nodes out of their trees and deletes them.
    void releaseCounters();
    // Deletes every node of the document's objects at once, none recounted: for a render tree that
    // goes as a whole.
    static void releaseAllCounters(DOM::DocumentImpl* doc);
    // After a style change that may move counts: the trees of the names the old or the new style's
    // counter-reset and counter-increment name are dropped whole, and everything that shows one
    // of them is marked, so that its next layout builds the tree again from the styles as they are.
    void recountAfterCounterListsChange(const RenderStyle* oldStyle);

protected:
    // What the style-aware classes below use in their own setStyle.
    bool sizeDependsOnContent() const;
    // setStyle() for the first style of an object not yet linked, when that style is the very one the holder, a block
    // or an inline flow, holds. What the style says of backgrounds, borders and the first line was worked out when
    // the holder took it through setStyle(), and is taken from the holder's flags; a holder that paints decorations
    // (which a background image does) and a fixed style take the whole way.
    void setFirstStyleHeldBy(RenderStyle* newStyle, const RenderObject* holder);
    // Sets the flags that say how the object is placed (none of them marks anything stale) to their new values at
    // once; a change of floating or being out of flow is told as setFlag() tells it.
    void assignPlacementFlags(quint32 flags)
    {
        if (m_parent && ((m_flags ^ flags) & (IsFloatingBox | IsOutOfFlowPositioned)))
            noteFlowPlacementChange();
        m_flags = flags;
    }

private:
    // Whether the document has let go of its root object.
    bool documentLetGoOfTree() const;
    // The parts of setStyle() that the first style of every object goes through.
    void settleZIndex(RenderStyle* newStyle) const;
    void noteOutlineExtentOf(const RenderStyle* newStyle) const;
    void setPreLayoutRepaintUpward(bool exemptSelf);
    // The ancestors' half of the above: the object's own mark is made.
    void markPreLayoutRepaintAbove(bool exemptSelf);
    void repaintOldArea(int kind);
    void syncImageClients(const RenderStyle* oldStyle, const RenderStyle* newStyle);
    void registerStaticObjects(const RenderStyle* oldStyle, const RenderStyle* newStyle);
    // lineHeight of an atomic inline, of the first line's style or without a style.
    int specialLineHeight(bool firstLine) const;

    RenderStyle* m_style = nullptr;
    DOM::NodeImpl* m_node = nullptr;
    RenderObject* m_parent = nullptr;
    RenderObject* m_previousSibling = nullptr;
    RenderObject* m_nextSibling = nullptr;
    qint16 m_verticalShiftCache = verticalShiftUnknown;
    quint32 m_flags = 0;
};

// The font a style asks for, as line heights and carets measure it.
QFont styleFont(const RenderStyle* style);

// Every render class lives in the arena's recycled sizes; a class that outgrows them would leak
// its blocks until the document goes.
#define ORVEL_ARENA_CLASS_FITS(Class)                                                                                  \
    static_assert(sizeof(Class) < 400, #Class " must stay below the arena's recycling limit")

} // namespace orvel

#endif
