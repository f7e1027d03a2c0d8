#ifndef ORVEL_RENDERING_RENDER_BOX_H
#define ORVEL_RENDERING_RENDER_BOX_H

#include "core/ref_ptr.h"
#include "core/shared.h"
#include "rendering/render_container.h"

#include <QPainterPath>

namespace orvel {

// A run of sibling boxes that their parent moves as one when only what is above them changed
// height: each box keeps its y less the run's shift, so that moving a run of any length is one
// addition. Only the parent holds references (copies of its records may share one): a box leaves
// its run when it leaves its parent and when the parent gives its runs up, which it does before
// it lets go of a shift, so that no box points at a shift that went.
struct PositionShift : Shared<PositionShift> {
    int delta = 0;
};

// The parent's reference to the shift of one of its runs.
using ShiftRef = VirelBase::RefPtr<PositionShift>;

// The shift of every box in no run. It never moves: a box's y is then read with one addition and no
// test, and boxes are placed nearly everywhere layout goes.
extern PositionShift noPositionShift;

// The render object of every CSS box. Geometry is 32-bit: x, widths, horizontal margins and the
// intrinsic widths as much as y and heights, so that content wider than 32,767 px (a long word, a
// line that does not wrap) keeps its width and the place of what follows it.
class RenderBox : public RenderContainer {
public:
    // What resolveWidthLength resolves.
    enum WidthLength { WidthOfBox = 0, MinWidthOfBox = 1, MaxWidthOfBox = 2 };

    explicit RenderBox(DOM::NodeImpl* node);

    const char* debugClassName() const override { return "RenderBox"; }
    bool isBoxObject() const override { return true; }
    RenderLayer* ownLayer() const override { return m_layer; }

    // Geometry fields.
    void setPosition(int x, int y) override;
    void assignWidth(int width) override { m_boxWidth = width; }
    void assignHeight(int height) override { m_boxHeight = height; }
    void setStaticLeft(int x) { m_staticLeft = x; }
    void setStaticTop(int y) { m_staticTop = y; }
    int staticLeft() const { return m_staticLeft; }
    int staticTop() const { return m_staticTop; }
    int xPosition() const override { return m_boxX; }
    int yPosition() const override { return boxY(); }
    int boxY() const { return m_boxY + m_shift->delta; }
    // Moves the box into a run of siblings moved as one (or out of any, with null), where it is.
    void joinShift(PositionShift* shift);
    // The box children of parent leave their runs, where they are: for a parent giving its runs up.
    static void childrenLeaveShifts(const RenderObject* parent);
    PositionShift* positionShift() const { return m_shift == &noPositionShift ? nullptr : m_shift; }
    int boxWidth() const override { return m_boxWidth; }
    int boxHeight() const override { return m_boxHeight; }
    int marginTop() const override { return m_marginTop; }
    int marginBottom() const override { return m_marginBottom; }
    int marginLeft() const override { return m_marginLeft; }
    int marginRight() const override { return m_marginRight; }
    int minimumWidth() const override { return m_cachedMinWidth; }
    int maximumWidth() const override { return m_cachedMaxWidth; }
    void setMarginTop(int v) { m_marginTop = qint16(v); }
    void setMarginBottom(int v) { m_marginBottom = qint16(v); }
    void setMarginLeft(int v) { m_marginLeft = v; }
    void setMarginRight(int v) { m_marginRight = v; }
    // The subclasses that measure their content store its intrinsic widths here.
    void setIntrinsicWidths(int minWidth, int maxWidth)
    {
        m_cachedMinWidth = minWidth;
        m_cachedMaxWidth = maxWidth;
    }
    InlineBox* placeholderBox() const { return m_placeholderBox; }
    // Takes the placeholder off its line and frees it.
    // withTree: the render tree goes as a whole, the box's line with it (InlineBox::discardWithTree).
    void discardPlaceholder(bool withTree = false);

    // Sizes from the style and the containing block.
    void computeWidth() override;
    void computeHeight() override;
    void resolveVerticalMargins() override;
    void computeHorizontalMargins(Length marginLeft, Length marginRight, int containerWidth);
    // shrinks: what shrinksToContent() answers, asked once by the caller for the three lengths.
    int resolveWidthLength(int which, int containerWidth, LengthType& type, bool shrinks) const;
    bool shrinksToContent() const;
    int blockContainerWidth() const override { return blockContainerWidth(nullptr); }
    // The width the box is laid out against in cb (null: its containing block).
    int blockContainerWidth(const RenderObject* cb) const;
    int innerContentWidth() const override;
    int innerContentHeight() const override;
    int resolveHeightAgainstContainer(Length length) const;
    int availablePercentHeight() const override;
    int specifiedContentWidth() const;
    int heightFromOffsets() const;
    virtual int replacedContentWidth() const;
    virtual int replacedContentHeight() const;
    int replacedWidthFromLength(int which) const;
    int replacedHeightFromLength(int which) const;
    int adjustWidthForBoxSizing(int width) const;
    int adjustHeightForBoxSizing(int height) const;
    virtual int contentWidthForSpecified(int width) const;
    virtual int contentHeightForSpecified(int height) const;
    // A box beside floats is laid out against the line width its block leaves at its y; blocks
    // answer these once floats land.
    virtual bool narrowsForFloats() const { return false; }
    virtual int availableLineWidthAt(int y) const;
    // The height table layout forces on a cell; -1 outside tables.
    virtual int forcedCellHeight() const { return -1; }

    // Out-of-flow geometry.
    void resolveOutOfFlowWidth();
    void resolveOutOfFlowReplacedWidth();
    void resolveOutOfFlowHeight();
    void resolveOutOfFlowReplacedHeight();
    struct HorizontalSolution {
        int width = 0;
        int marginLeft = 0;
        int marginRight = 0;
        int x = 0;
    };
    struct VerticalSolution {
        int height = 0;
        int marginTop = 0;
        int marginBottom = 0;
        int y = 0;
    };
    HorizontalSolution solveOutOfFlowHorizontal(Length width, const RenderObject* container, bool rightToLeft,
        int containerWidth, int bordersPaddings, Length left, Length right, Length marginLeft,
        Length marginRight) const;
    VerticalSolution solveOutOfFlowVertical(Length height, const RenderObject* container, int containerHeight,
        int bordersPaddings, Length top, Length bottom, Length marginTop, Length marginBottom) const;

    // Style, placement and invalidation.
    void setStyle(RenderStyle* style) override;
    void restoreInFlowPlacement();
    InlineBox* makeInlineBox(bool placeholder, bool rootLine) override;
    void discardInlineBoxes() override;
    void markInlineBoxesStale(bool fullLayout, bool rootLine) override;
    void forgetInlineBox(InlineBox* box) override;
    // A kept line's box becomes the place-holder again (the one it replaces goes).
    void adoptPlaceholderBox(InlineBox* box);
    void placeFromInlineBox(InlineBox* box, int start, int length, bool flag) override;
    bool locateInDocument(int& x, int& y, bool includeViewportScroll = false) const override;
    void relativeShift(int& dx, int& dy) const;
    // The relative shift of a relatively positioned box; (0, 0) for the others.
    QPoint relativeOffset() const;
    QRect clipRectForOverflow(int tx, int ty) const override;
    QRect clipPropertyRect(int tx, int ty) const override;
    void invalidateDisplay(int kind) override;
    void invalidateArea(int x, int y, int width, int height, int kind, bool fixed) override;
    void markWidthBoundsStale() override;
    void caretGeometry(int offset, int flags, int& x, int& y, int& width, int& height) const override;
    int bottomExtent(bool includeOverflowInterior = true, bool includeSelf = true) const override;
    int rightExtent(bool includeOverflowInterior = true, bool includeSelf = true) const override;
    int leftExtent(bool includeOverflowInterior = true, bool includeSelf = true) const override;
    int topExtent(bool includeOverflowInterior = true, bool includeSelf = true) const override;
    int nextPageTop(int y) const override;
    int pageBreakBetween(int top, int bottom) const override;
    bool removeChild(RenderObject* child) override;
    void detach() override;
    void destroyChildren();

    // Box painting and the scrolling keys and wheel (render_box_paint.cpp).
    void paint(PaintInfo& info, int tx, int ty) override;
    void paintDecorations(PaintInfo& info, int tx, int ty) override;
    // The layer painter's name for the box's own decorations.
    void paintBoxDecorations(PaintInfo& info, int tx, int ty) { RenderBox::paintDecorations(info, tx, ty); }
    void paintRootBackground(PaintInfo& info, int tx, int ty);
    // The root object's decorations: the document element's background, or the view's base colour.
    void paintCanvasBackground(PaintInfo& info, int tx, int ty);
    // Whether the canvas background this box paints as the document element's box at (tx, ty)
    // lays one opaque colour over all of damage, so that nothing painted before it there shows.
    bool rootBackgroundCovers(const QRect& damage, int tx, int ty) const;
    void rootBackground(int tx, int ty, QColor& colour, const StyleBackgroundLayer*& layers, QRect& area) const;
    // clip is the damage-clipped area; first is the top layer of the chain.
    void paintBackgroundLayers(QPainter* painter, const QColor& colour, const StyleBackgroundLayer* first,
        const QRect& clip, int tx, int ty, int w, int h);
    virtual void paintBackgroundLayer(QPainter* painter, const QColor& colour, const StyleBackgroundLayer* layer,
        const QRect& clip, int tx, int ty, int w, int h);
    // The colour is painted only for the bottom layer of the chain.
    virtual void paintOneBackgroundLayer(QPainter* painter, const QColor& colour, const StyleBackgroundLayer* layer,
        const QRect& clip, int tx, int ty, int w, int h, int borderLeft, int borderRight, int paddingLeft,
        int paddingRight, int borderTop, int borderBottom, int paddingTop, int paddingBottom);
    void paintOneBackgroundLayer(QPainter* painter, const QColor& colour, const StyleBackgroundLayer* layer, int clipY,
        int clipHeight, int tx, int ty, int width, int height) override;
    QPainterPath backgroundClipPath(const StyleBackgroundLayer* layer, int tx, int ty, int w, int h, int borderLeft,
        int borderRight, int paddingLeft, int paddingRight, int borderTop, int borderBottom, int paddingTop,
        int paddingBottom) const;
    // (width, height) arrive as the positioning area and leave as the tile size, at least 1 x 1.
    void backgroundTileSize(const StyleBackgroundLayer* layer, int& width, int& height) const;
    QRect fixedBackgroundGeometry(
        const StyleBackgroundLayer* layer, int& offsetX, int& offsetY, int& tileWidth, int& tileHeight) const;
    bool handleDomEvent(DOM::EventImpl* event) override;

protected:
    // The block whose children are being stacked, and its inner content width once a child asked:
    // each child is laid out against it, and it holds still while they are.
    struct StackingWidth {
        const RenderObject* block = nullptr;
        bool known = false;
        int width = 0;
    };
    static StackingWidth s_stackingWidth;

    int horizontalBordersPaddings() const;
    int verticalBordersPaddings() const;
    bool contentBoxSizing() const;
    // The style's outline width plus offset; 0 without a visible outline.
    int outlineExtent() const;
    // Takes the box's layer out of the layer tree and frees it, for boxes that leave the render
    // tree without RenderBox::detach; the box must still be alive, since the layer reads it.
    void destroyLayer();

private:
    bool isReplacedSized() const;
    int resolveOwnHeightLength(Length length) const;
    void substituteStaticHorizontal(
        const RenderObject* container, bool rightToLeft, int containerWidth, Length& left, Length& right) const;
    Length staticTopLength(const RenderObject* container) const;
    void applyHorizontal(const HorizontalSolution& solution);
    void applyVertical(const VerticalSolution& solution);
    // The container of an out-of-flow box, the direction that solves it and its padding box.
    struct OutOfFlowContext {
        const RenderObject* container = nullptr;
        bool rightToLeft = false;
        int width = 0;
        int height = 0;
    };
    OutOfFlowContext outOfFlowContext() const;
    void moveIntoContainerCoordinates(int& x, int& y) const;

    qint32 m_boxHeight = 0;
    qint32 m_boxY = 0;
    qint32 m_boxWidth = 0;
    qint32 m_boxX = 0;
    qint16 m_marginTop = 0;
    qint16 m_marginBottom = 0;
    qint32 m_marginLeft = 0;
    qint32 m_marginRight = 0;
    qint32 m_cachedMinWidth = -1;
    qint32 m_cachedMaxWidth = -1;
    qint32 m_staticLeft = 0;
    qint32 m_staticTop = 0;
    RenderLayer* m_layer = nullptr;
    InlineBox* m_placeholderBox = nullptr;
    PositionShift* m_shift = &noPositionShift;
};

} // namespace orvel

#endif
