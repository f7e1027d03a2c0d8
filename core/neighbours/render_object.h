#ifndef ORVEL_CORE_NEIGHBOURS_RENDER_OBJECT_H
#define ORVEL_CORE_NEIGHBOURS_RENDER_OBJECT_H

#include "style/render_style.h"

#include <QString>

class QWidget;

namespace DOM {
class EventImpl;
class MouseEventImpl;
} // namespace DOM

// What the document model calls on render objects. The render tree owns the class; until it
// lands this declaration is the whole of it and tests supply their own implementation.

namespace orvel {

class MediaPlayer;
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

    // What form controls ask of their render objects.
    // Re-reads the element's state (value, selection, disabled state) into the object and its widget.
    virtual void refreshFromElement() { }
    virtual bool isWidgetRenderer() const { return false; }
    // Marks this object and its containers for recomputing their minimum and maximum widths.
    virtual void markMinMaxDirty() { }
    virtual void markNeedsLayout(bool needsLayout, bool markContainers)
    {
        Q_UNUSED(needsLayout);
        Q_UNUSED(markContainers);
    }

    // What the HTML elements ask of the render objects they make and update.
    virtual bool needsLayout() const { return false; }
    // A class name such as "RenderPartObject", for the few callers that must know the kind.
    virtual QString renderName() const { return QString(); }
    virtual int contentWidth() const { return 0; }
    virtual int contentHeight() const { return 0; }
    virtual bool isTable() const { return false; }
    // Tables: the padding of cells whose own padding is auto.
    virtual void setCellPadding(int padding) { Q_UNUSED(padding); }
    // Objects that host a widget (frames, plug-ins, media players).
    virtual QWidget* widget() const { return nullptr; }
    virtual void setWidget(QWidget* widget) { Q_UNUSED(widget); }
    // Hands a DOM event to the hosted widget; true when the widget consumed it.
    virtual bool forwardEvent(DOM::EventImpl* event)
    {
        Q_UNUSED(event);
        return false;
    }
    virtual bool isOrvelWidgetActive() const { return false; }
    // Framesets: dragging the borders between frames.
    virtual void userResize(DOM::MouseEventImpl* event) { Q_UNUSED(event); }
    // Media: the player whose widget the object shows; null for none.
    virtual void setMediaPlayer(MediaPlayer* player) { Q_UNUSED(player); }
};

} // namespace orvel

#endif
