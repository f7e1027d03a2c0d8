#ifndef ORVEL_RENDERING_RENDER_FRAMES_H
#define ORVEL_RENDERING_RENDER_FRAMES_H

#include "rendering/render_widget.h"

#include <memory>

class QPainter;

namespace DOM {
class HTMLFrameSetElementImpl;
class MouseEventImpl;
} // namespace DOM

namespace orvel {

// The grid of a frameset: row heights and column widths from the rows and cols attributes, the cells
// filled with the frames and nested framesets in order, and the borders between them dragged by the user.
class RenderFrameSet : public RenderBox {
public:
    enum Direction { Rows = 0, Columns = 1 };

    explicit RenderFrameSet(DOM::NodeImpl* node);

    const char* debugClassName() const override { return "RenderFrameSet"; }
    bool isFrameSetObject() const override { return true; }
    void layout() override;
    bool hitTestPoint(HitTestRecord& record, int x, int y, int tx, int ty, int action, bool inside) override;

    // The element's mouse events; true when the pointer is over a border between cells.
    bool handleResizeMouse(DOM::MouseEventImpl* event);
    // Positions and sizes the children after the grid sizes are known.
    void placeFrames();
    // Sets the pen and brush of the rules between cells; the view draws them.
    void prepareRulePainting(QPainter* painter, const QRect& rect) const;

    DOM::HTMLFrameSetElementImpl* frameSetElement() const;
    // The border drawn between cells: the element's border width while it shows frame borders.
    int borderExtent() const;

    // The grid of the last layout (empty before the first).
    int gridCount(Direction d) const { return m_gridCounts[d]; }
    int gridSize(Direction d, int index) const;
    int sizeAdjustment(Direction d, int index) const;
    // Whether the border after the entry may be dragged; false where no such border exists.
    bool borderMovable(Direction d, int index) const;
    int activeRowBorder() const { return m_activeRowBorder; }
    int activeColumnBorder() const { return m_activeColumnBorder; }
    int resizeCursor() const { return m_resizeCursor; }
    bool resizing() const { return m_resizing; }
    bool childResizing() const { return m_childResizing; }

private:
    void computeSizes(Direction d, int available);
    void makeBorderArrays();
    // The border under the point in one direction, movable or not; -1 when none. origin is the box's
    // left (or top) in the point's coordinates.
    int borderAt(Direction d, int position, int origin) const;
    void setAncestorsResizing(bool on);

    int m_gridCounts[2] = {-1, -1};
    std::unique_ptr<int[]> m_sizeAdjustments[2];
    std::unique_ptr<int[]> m_gridSizes[2];
    std::unique_ptr<bool[]> m_rowBorderMovable;
    std::unique_ptr<bool[]> m_columnBorderMovable;
    int m_activeRowBorder = -1;
    int m_activeColumnBorder = -1;
    int m_lastDragY = 0;
    int m_lastDragX = 0;
    bool m_resizing = false;
    bool m_childResizing = false;
    int m_resizeCursor = 0;
};

// Runs the widget host's layout for a box whose size its own layout (or its frame set) has set, and keeps that
// size: the host's layout would take the natural size again.
void layoutWidgetAtBoxSize(RenderWidget* box);

// The host of a child component's widget. The component owns the widget; this object only shows it.
class RenderPart : public RenderWidget {
    Q_OBJECT
public:
    explicit RenderPart(DOM::NodeImpl* node, const char* className = "RenderPart");

    // Installs the child component's widget.
    virtual void setPartWidget(QWidget* widget);
    // The elements hand their child widget over through this one.
    void setWidget(QWidget* widget) override { setPartWidget(widget); }
    int naturalWidth() const override { return 300; }
    int naturalHeight() const override { return 150; }

public Q_SLOTS:
    // Reapplies scrolling, margins and frame style after the child view was cleared for a new document.
    virtual void slotViewCleared() { }
};

// The widget of a frame cell: a real child widget sized by the frame set.
class RenderFrame : public RenderPart {
    Q_OBJECT
public:
    explicit RenderFrame(DOM::NodeImpl* node);

    bool hostsFrame() const override { return true; }
    void setStyle(RenderStyle* style) override;
    // The frame set has sized the box.
    void layout() override { layoutWidgetAtBoxSize(this); }
    int paddingTop() const override { return 0; }
    int paddingBottom() const override { return 0; }
    int paddingLeft() const override { return 0; }
    int paddingRight() const override { return 0; }

public Q_SLOTS:
    void slotViewCleared() override;
};

// The widget of an inline embedded component: iframe, object, embed and applet.
class RenderPartObject : public RenderPart {
    Q_OBJECT
public:
    explicit RenderPartObject(DOM::NodeImpl* node);

    bool acceptsCssBorders() const override { return true; }
    void layout() override;

public Q_SLOTS:
    void slotViewCleared() override;
};

} // namespace orvel

#endif
