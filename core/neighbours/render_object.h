#ifndef ORVEL_CORE_NEIGHBOURS_RENDER_OBJECT_H
#define ORVEL_CORE_NEIGHBOURS_RENDER_OBJECT_H

#include "core/neighbours/position.h"
#include "style/render_style.h"

#include <QString>

class OrvelView;
class QWidget;

namespace DOM {
class DocumentImpl;
class EventImpl;
class MouseEventImpl;
class NodeImpl;
} // namespace DOM

// What the document model calls on render objects. The render tree owns the class; until it
// lands this declaration is the whole of it and tests supply their own implementation.

namespace orvel {

class MediaPlayer;
class RenderArena;

// A point the document asks the render layers about, and what they found there.
struct NodeHitTest {
    int x = 0;
    int y = 0;
    // A read-only test changes no hover or active state.
    bool readOnly = false;
    // The mouse button is down (a press).
    bool active = false;
    DOM::NodeImpl* innerNode = nullptr;
    DOM::NodeImpl* innerNonSharedNode = nullptr;
    // The enclosing link element, if any.
    DOM::NodeImpl* urlElement = nullptr;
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

    // Layout marks: the minimum and maximum widths are unknown again (for this object and its
    // ancestors), and the object needs layout (markParents passes the mark up the chain).
    virtual void setMinMaxUnknown() { }
    virtual void markNeedsLayout(bool needs, bool markParents)
    {
        Q_UNUSED(needs);
        Q_UNUSED(markParents);
    }
    // Any of the needs-layout marks is set.
    virtual bool needsLayout() const { return false; }

    // The box clips its overflow (a scrollable box when overflow is scroll or auto).
    virtual bool hasOverflowClip() const { return false; }
    // Key and wheel events the box handles itself (scrolling); true when it did.
    virtual bool handleEvent(DOM::EventImpl* event)
    {
        Q_UNUSED(event);
        return false;
    }

    // Render objects that host a widget (form controls, frames, plug-ins, media players): the
    // widget itself (widget(), below) and whether this object is such a one.
    virtual bool isWidgetRenderer() const { return false; }
    // The hosted widget is one of the engine's own widgets in its active state.
    virtual bool isOrvelWidgetActive() const { return false; }
    // Called when focus leaves the node of such an active widget.
    virtual void deactivateOrvelWidget() { }

    // The root render object of a document: its selection and the hit test through its layer.
    virtual void setSelection(RenderObject* start, long startOffset, RenderObject* end, long endOffset)
    {
        Q_UNUSED(start);
        Q_UNUSED(startOffset);
        Q_UNUSED(end);
        Q_UNUSED(endOffset);
    }
    virtual void clearSelection() { }
    virtual bool layerHitTest(NodeHitTest& test)
    {
        Q_UNUSED(test);
        return false;
    }

    // What form controls ask of their render objects.
    // Re-reads the element's state (value, selection, disabled state) into the object and its widget.
    virtual void refreshFromElement() { }
    // What the HTML elements ask of the render objects they make and update.
    // A class name such as "RenderPartObject", for the few callers that must know the kind.
    virtual QString renderName() const { return QString(); }
    virtual int contentWidth() const { return 0; }
    virtual int contentHeight() const { return 0; }
    virtual bool isTable() const { return false; }
    // Tables: the padding of cells whose own padding is auto.
    virtual void setCellPadding(int padding) { Q_UNUSED(padding); }
    // The hosted widget, or null.
    virtual QWidget* widget() const { return nullptr; }
    virtual void setWidget(QWidget* widget) { Q_UNUSED(widget); }
    // Hands a DOM event to the hosted widget; true when the widget consumed it.
    virtual bool forwardEvent(DOM::EventImpl* event)
    {
        Q_UNUSED(event);
        return false;
    }
    // Framesets: dragging the borders between frames.
    virtual void userResize(DOM::MouseEventImpl* event) { Q_UNUSED(event); }
    // Media: the player whose widget the object shows; null for none.
    virtual void setMediaPlayer(MediaPlayer* player) { Q_UNUSED(player); }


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
        Q_UNUSED(x);
        Q_UNUSED(y);
        return DOM::Position();
    }

    // The render-object factory of the render tree: the document's root object, a block for a
    // node, and whatever the style of a node asks for. Null while no render tree is installed.
    static RenderObject* createCanvas(DOM::DocumentImpl* document, OrvelView* view, RenderArena* arena);
    static RenderObject* createBlock(DOM::NodeImpl* node, RenderArena* arena);
    static RenderObject* createForStyle(DOM::NodeImpl* node, RenderStyle* style, RenderArena* arena);
};

// What the render tree installs to build its objects (tests install doubles).
class RenderObjectFactory {
public:
    virtual ~RenderObjectFactory() = default;
    virtual RenderObject* createCanvas(DOM::DocumentImpl* document, OrvelView* view, RenderArena* arena) = 0;
    virtual RenderObject* createBlock(DOM::NodeImpl* node, RenderArena* arena) = 0;
    virtual RenderObject* createForStyle(DOM::NodeImpl* node, RenderStyle* style, RenderArena* arena) = 0;

    // Not owned; returns the previous one.
    static RenderObjectFactory* setInstance(RenderObjectFactory* factory);
    static RenderObjectFactory* instance();
};

} // namespace orvel

#endif
