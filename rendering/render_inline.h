#ifndef ORVEL_RENDERING_RENDER_INLINE_H
#define ORVEL_RENDERING_RENDER_INLINE_H

#include "rendering/render_flow.h"

#include <QList>
#include <QPoint>
#include <QVector>

class QPainter;

namespace orvel {

// An inline flow: its content takes part in its block's lines, one flow box per line. A block-level
// child splits it: the element then continues, after the block, in clones of the inline (its
// continuations).
class RenderInline : public RenderFlow {
public:
    explicit RenderInline(DOM::NodeImpl* node);
    ~RenderInline() override;

    // A new inline for the source's element that continues it after a block.
    static RenderInline* cloneForContinuation(const RenderInline* source);

    const char* debugClassName() const override;
    bool needsOwnLayer() const override;
    bool isInlineObject() const override { return true; }
    bool isInlineFlowObject() const override { return true; }
    bool holdsInlineChildren() const override { return true; }
    bool isContinuationClone() const override { return m_isContinuationClone; }
    // The element was met at its first part already.
    bool skipsInFind() const override { return m_isContinuationClone; }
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

    // Outlines (rendering/render_inline_outline.cpp). The element's first part draws one closed
    // path around every run of its line boxes that overlap from line to line.
    void paintOutlinePath(QPainter* painter, int tx, int ty) const;
    // Those paths in the block's coordinates, each in drawing order and ending on its start point;
    // empty when no outline is drawn.
    QList<QVector<QPoint>> outlinePaths() const;
    // Appends point, folding away repeats, straight runs and turn-backs over the last point.
    static void appendOutlinePoint(QVector<QPoint>& path, const QPoint& point);
    // Each segment of the closed path drawn as one border side of width w.
    static void drawOutlinePath(QPainter* painter, const QVector<QPoint>& path, int w, int style, const QColor& colour,
        const QColor& textColour, int tx, int ty);

private:
    bool m_isContinuationClone = false;
};

} // namespace orvel

#endif
