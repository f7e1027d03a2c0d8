#ifndef ORVEL_CORE_NEIGHBOURS_RENDER_OBJECT_H
#define ORVEL_CORE_NEIGHBOURS_RENDER_OBJECT_H

#include "core/neighbours/position.h"
#include "style/render_style.h"

// What the document model calls on render objects. The render tree owns the class; until it
// lands this declaration is the whole of it and tests supply their own implementation.

namespace orvel {

class RenderArena;

class RenderObject {
public:
    virtual ~RenderObject() = default;
    // The node detaches or dies: frees this object and its descendants into the arena.
    virtual void destroy() = 0;
    // The node's end was parsed.
    virtual void close() = 0;
    virtual void setMouseInside(bool inside) = 0;
    virtual bool childAllowed() const = 0;
    // Inserts child before beforeChild; appends when beforeChild is null.
    virtual void addChild(RenderObject* child, RenderObject* beforeChild) = 0;
    virtual void setStyle(RenderStyle* style) = 0;
    virtual RenderStyle* style() const = 0;

    virtual bool isBlockFlow() const = 0;
    // False when the object cannot tell its position (it is not laid out in a positioned tree).
    virtual bool absolutePosition(int& x, int& y) const = 0;
    virtual int xPos() const = 0;
    virtual int yPos() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The extra vertical extents that table cells report above and below their box.
    virtual int borderTopExtra() const = 0;
    virtual int borderBottomExtra() const = 0;
    virtual long caretMinOffset() const = 0;
    virtual long caretMaxOffset() const = 0;
    virtual unsigned long caretMaxRenderedOffset() const = 0;

    // What the white-space rule of text nodes asks about the render tree.
    virtual bool isTableOrSectionOrRow() const { return false; }
    virtual bool isInlineFlow() const { return false; }
    virtual bool isInline() const { return false; }
    virtual bool childrenInline() const { return false; }
    virtual bool isFloatingOrPositioned() const { return false; }
    virtual RenderObject* firstChild() const { return nullptr; }
    virtual RenderObject* nextSibling() const { return nullptr; }

    // What the node's editing and scrolling queries ask: the render tree around this object, its kind,
    // and the editing position under a point.
    virtual RenderObject* parent() const { return nullptr; }
    virtual RenderObject* lastChild() const { return nullptr; }
    virtual RenderObject* previousSibling() const { return nullptr; }
    virtual RenderObject* containingBlock() const { return nullptr; }
    virtual bool isReplaced() const { return false; }
    virtual bool isText() const { return false; }
    virtual DOM::Position positionForCoordinates(int x, int y) const
    {
        (void)x;
        (void)y;
        return DOM::Position();
    }
};

} // namespace orvel

#endif
