#ifndef ORVEL_RENDERING_INLINE_BOX_H
#define ORVEL_RENDERING_INLINE_BOX_H

#include <cstddef>

namespace orvel {

class InlineFlowBox;
class RenderArena;
class RenderObject;
class RootInlineBox;
struct HitTestRecord;
struct PaintInfo;

// One piece of an object on one line, allocated in the render arena. This is the part of the
// line boxes that the flows and boxes keep and hand around: geometry, the links of the line
// tree and of the object's own list, the stale and detached marks.
// FIXME: placing, painting and hit testing of the boxes' content come with line layout.
class InlineBox {
public:
    explicit InlineBox(RenderObject* object);
    virtual ~InlineBox() = default;

    void* operator new(std::size_t size, RenderArena* arena);
    void operator delete(void* pointer, std::size_t size);
    void operator delete(void* pointer, RenderArena* arena);

    // Takes the box out of its parent flow box, then frees it; keepInParent leaves the parent's
    // line unmarked (it goes away as well).
    virtual void discard(RenderArena* arena, bool keepInParent = false);
    // Marks the box and every flow box above it for relayout.
    void markStale();

    virtual bool isFlowBox() const { return false; }
    virtual bool isRootBox() const { return false; }
    virtual bool isPlaceHolderBox() const { return false; }
    virtual void paint(PaintInfo& info, int tx, int ty);
    virtual bool hitTest(HitTestRecord& record, int x, int y, int tx, int ty);

    RenderObject* object() const { return m_object; }
    InlineFlowBox* parentBox() const { return m_parent; }
    void setParentBox(InlineFlowBox* parent) { m_parent = parent; }
    // The root box of the line that holds the box (the box itself for a root box).
    RootInlineBox* root();

    InlineBox* objectPrevBox() const { return m_objectPrevBox; }
    InlineBox* objectNextBox() const { return m_objectNextBox; }
    void setObjectPrevBox(InlineBox* box) { m_objectPrevBox = box; }
    void setObjectNextBox(InlineBox* box) { m_objectNextBox = box; }
    InlineBox* nextOnLine() const { return m_nextOnLine; }
    InlineBox* prevOnLine() const { return m_prevOnLine; }
    void setNextOnLine(InlineBox* box) { m_nextOnLine = box; }
    void setPrevOnLine(InlineBox* box) { m_prevOnLine = box; }

    int x() const { return m_x; }
    int y() const { return m_y; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    void setGeometry(int x, int y, int width, int height)
    {
        m_x = x;
        m_y = y;
        m_width = width;
        m_height = height;
    }
    bool isStale() const { return m_stale; }
    void setStale(bool on) { m_stale = on; }
    bool isDetached() const { return m_detached; }
    void setDetached(bool on) { m_detached = on; }
    // Whether the box carries its object's left or right edge (its borders and paddings).
    bool carriesLeftEdge() const { return m_leftEdge; }
    bool carriesRightEdge() const { return m_rightEdge; }
    void setEdges(bool left, bool right)
    {
        m_leftEdge = left;
        m_rightEdge = right;
    }

private:
    RenderObject* m_object;
    InlineFlowBox* m_parent = nullptr;
    InlineBox* m_nextOnLine = nullptr;
    InlineBox* m_prevOnLine = nullptr;
    InlineBox* m_objectPrevBox = nullptr;
    InlineBox* m_objectNextBox = nullptr;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_stale = false;
    bool m_detached = false;
    bool m_leftEdge = true;
    bool m_rightEdge = true;
};

// The box of an inline flow on one line; holds the boxes of its children on that line.
class InlineFlowBox : public InlineBox {
public:
    using InlineBox::InlineBox;

    bool isFlowBox() const override { return true; }
    void discard(RenderArena* arena, bool keepInParent = false) override;
    bool hitTest(HitTestRecord& record, int x, int y, int tx, int ty) override;

    InlineBox* firstChild() const { return m_firstChild; }
    InlineBox* lastChild() const { return m_lastChild; }
    void appendChild(InlineBox* child);
    // Unlinks the child; the line is marked for relayout unless told otherwise.
    void removeChild(InlineBox* child, bool markLineStale = true);
    // Takes every child out of the box without freeing it.
    void releaseChildren();

private:
    InlineBox* m_firstChild = nullptr;
    InlineBox* m_lastChild = nullptr;
};

// The box of one whole line of a block; its visual extent is what painting and hit testing
// compare with the damage rectangle and the point.
class RootInlineBox : public InlineFlowBox {
public:
    using InlineFlowBox::InlineFlowBox;

    bool isRootBox() const override { return true; }
    int visualTop() const { return m_visualTop; }
    int visualBottom() const { return m_visualBottom; }
    void setVisualExtent(int top, int bottom)
    {
        m_visualTop = top;
        m_visualBottom = bottom;
    }

private:
    int m_visualTop = 0;
    int m_visualBottom = 0;
};

// Stands for a replaced, inline-block or out-of-flow box on a line.
class PlaceHolderBox : public InlineBox {
public:
    using InlineBox::InlineBox;

    bool isPlaceHolderBox() const override { return true; }
};

} // namespace orvel

#endif
