#ifndef ORVEL_RENDERING_RENDER_CANVAS_H
#define ORVEL_RENDERING_RENDER_CANVAS_H

#include "rendering/render_block.h"

#include <QList>

class OrvelView;

namespace orvel {

// The root render object of a document: it answers for the viewport, keeps the selection and the
// static objects, and hands relayouts and repaints to the view.
// FIXME: the root's own layout, document size and selection painting land with the root object.
class RenderCanvas : public RenderBlock {
public:
    RenderCanvas(DOM::NodeImpl* document, OrvelView* view);

    const char* debugClassName() const override { return "RenderCanvas"; }
    bool isCanvasObject() const override { return true; }
    void layout() override;
    bool locateInDocument(int& x, int& y, bool includeViewportScroll = false) const override;
    void invalidateDisplay(int kind) override;
    void invalidateArea(int x, int y, int width, int height, int kind, bool addScroll) override;
    QRect visibleDocumentRect() const override;
    void selectionOffsets(int& start, int& end) const override;

    OrvelView* view() const { return m_view; }

    void setSelection(RenderObject* start, int startOffset, RenderObject* end, int endOffset);
    void clearSelection(bool repaint = true);
    RenderObject* selectionStart() const { return m_selectionStart; }
    RenderObject* selectionEnd() const { return m_selectionEnd; }

    // Kind 0 fixed background, 1 fixed position.
    void addStaticObject(RenderObject* object, int kind);
    void removeStaticObject(RenderObject* object, int kind);
    int staticObjectCount(int kind) const { return m_staticObjects[kind & 1].size(); }
    void noteMovedPositioned(RenderObject* object, bool right, bool down);

    bool isPrinting() const { return m_printing; }
    int pageTop() const { return m_pageTop; }
    int pageBottom() const { return m_pageBottom; }
    int pageHeight() const { return m_pageBottom - m_pageTop; }
    bool fullRepaintPending() const { return flag(PreLayoutRepaintPending); }
    bool widgetMaskingOn() const { return m_widgetMasking; }
    int largestOutlineExtent() const { return m_largestOutlineExtent; }
    void noteOutlineExtent(int extent);
    // The objects that repaint again after layout.
    void addRepaintAfterLayout(RenderObject* object);
    void forgetObject(RenderObject* object);

private:
    OrvelView* m_view;
    RenderObject* m_selectionStart = nullptr;
    RenderObject* m_selectionEnd = nullptr;
    int m_selectionStartOffset = 0;
    int m_selectionEndOffset = 0;
    QList<RenderObject*> m_staticObjects[2];
    QList<RenderObject*> m_repaintAfterLayout;
    int m_largestOutlineExtent = 0;
    int m_pageTop = 0;
    int m_pageBottom = 0;
    bool m_printing = false;
    bool m_widgetMasking = false;
};

// The body element's block.
class RenderBody : public RenderBlock {
public:
    explicit RenderBody(DOM::NodeImpl* node);

    const char* debugClassName() const override { return "RenderBody"; }
    bool isBodyObject() const override { return true; }
};

} // namespace orvel

#endif
