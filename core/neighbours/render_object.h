#ifndef ORVEL_CORE_NEIGHBOURS_RENDER_OBJECT_H
#define ORVEL_CORE_NEIGHBOURS_RENDER_OBJECT_H

#include "core/shared.h"

// What the document model calls on render objects and computed styles. The render tree and
// style subsystems own these classes; until they land these declarations are the whole of
// them and tests supply their own implementations.

namespace orvel {

class RenderArena;

class RenderStyle : public Shared<RenderStyle> {
public:
    enum Display { Inline = 0, Block = 1, DisplayNone = 16 };

    virtual ~RenderStyle() = default;
    // 5-bit display value; 16 and above mean none.
    virtual int display() const = 0;
    // 0 static, 1 relative, 2 absolute, 3 fixed.
    virtual int position() const = 0;
    virtual bool equals(const RenderStyle& other) const = 0;
    virtual bool inheritedEquals(const RenderStyle& other) const = 0;
    virtual bool hasContent() const = 0;
    // The style must follow changes of inherited values.
    virtual bool inheritsChangesOfParent() const = 0;
    // Cached style of a pseudo-element kind (1 to 7), or null.
    virtual RenderStyle* findPseudoStyle(int kind) const = 0;
    // white-space is pre, pre-wrap or pre-line.
    virtual bool preservesNewline() const { return false; }
};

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
};

} // namespace orvel

#endif
