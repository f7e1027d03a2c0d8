#ifndef ORVEL_RENDERING_RENDER_LAYER_H
#define ORVEL_RENDERING_RENDER_LAYER_H

#include <cstddef>

namespace orvel {

class RenderArena;
class RenderObject;
struct HitTestRecord;

// The stacking, clipping and scrolling unit of a box. This is the layer tree's skeleton: the
// links and the calls the render objects make; painting, hit testing, z-order lists and scroll
// bars come with the layer code.
// FIXME: z-order lists, painting, hit testing and scrolling land with block layout.
class RenderLayer {
public:
    explicit RenderLayer(RenderObject* renderer);

    void* operator new(std::size_t size, RenderArena* arena);
    void operator delete(void* pointer, std::size_t size);
    void operator delete(void* pointer, RenderArena* arena);
    // Unlinks the layer and its children and returns its block to the arena.
    void destroy(RenderArena* arena);

    RenderObject* renderer() const { return m_renderer; }
    RenderLayer* parent() const { return m_parent; }
    RenderLayer* firstChild() const { return m_firstChild; }
    RenderLayer* nextSibling() const { return m_nextSibling; }

    // Links child before before (appends when before is null).
    void linkChild(RenderLayer* child, RenderLayer* before = nullptr);
    void unlinkChild(RenderLayer* child);

    // The nearest layer up the chain whose renderer has a z-index or is the root object.
    RenderLayer* stackingRoot() const;
    void invalidateStackingLists() { m_stackingListsValid = false; }
    bool stackingListsValid() const { return m_stackingListsValid; }
    void setContentVisible(bool visible) { m_contentVisible = visible; }
    void invalidateContentVisibility() { m_contentVisibilityValid = false; }
    bool hasVisibleContent() const { return m_contentVisible; }

    // Repaints the layer's area and the areas of its children.
    void scheduleRepaintOfTree(int urgency, bool markPending);
    void placeInParent() { }
    void refreshScrollbarsAfterLayout() { }
    void computeWidgetMaskRegions(RenderLayer* rootLayer);
    void removeScrollShift(int& x, int& y) const;
    int scrollX() const { return 0; }
    int scrollY() const { return 0; }
    int verticalScrollbarWidth() const { return 0; }
    int horizontalScrollbarHeight() const { return 0; }
    int scrollWidth() const;
    int scrollHeight() const;
    bool holdsMaskedWidgets() const { return m_holdsMaskedWidgets; }
    void setHoldsMaskedWidgets(bool on) { m_holdsMaskedWidgets = on; }

    // Hit test of a point from this layer down; the layer code fills the record.
    bool hitTest(HitTestRecord& record, int x, int y);

private:
    RenderObject* m_renderer;
    RenderLayer* m_parent = nullptr;
    RenderLayer* m_previousSibling = nullptr;
    RenderLayer* m_nextSibling = nullptr;
    RenderLayer* m_firstChild = nullptr;
    RenderLayer* m_lastChild = nullptr;
    bool m_stackingListsValid = false;
    bool m_contentVisible = false;
    bool m_contentVisibilityValid = false;
    bool m_holdsMaskedWidgets = false;
};

} // namespace orvel

#endif
