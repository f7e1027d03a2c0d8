#ifndef ORVEL_RENDERING_RENDER_LAYER_H
#define ORVEL_RENDERING_RENDER_LAYER_H

#include "core/orvel_export.h"

#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QVector>

#include <cstddef>

class QObject;
class QPainter;
class QPixmap;
class QWidget;

namespace orvel {

class Marquee;
class RenderArena;
class RenderObject;
class RenderScrollMediator;
class ScrollBarWidget;
struct HitTestRecord;
struct PaintInfo;

// The stacking, clipping and scrolling unit of a box, in a tree of its own beside the render tree,
// with the z-order lists and the overflow list that painting and hit testing walk.
class RenderLayer {
public:
    enum LayerFlag : quint16 {
        StackingListsDirty = 1u << 0,
        OverflowListDirty = 1u << 1,
        NormalFlowClip = 1u << 2,
        RepaintPending = 1u << 3,
        HoldsMaskedWidgets = 1u << 4,
        ContentVisibilityDirty = 1u << 5,
        HasVisibleContent = 1u << 6,
        DescendantVisibilityDirty = 1u << 7,
        HasVisibleDescendant = 1u << 8,
        InScrollbarRefresh = 1u << 9,
        StackingContext = 1u << 10
    };

    explicit RenderLayer(RenderObject* renderer);
    ~RenderLayer();

    void* operator new(std::size_t size, RenderArena* arena);
    void operator delete(void* pointer, std::size_t size);
    void operator delete(void* pointer, RenderArena* arena);
    // Unlinks the layer and its children and returns its block to the arena.
    void destroy(RenderArena* arena);
    // The same for a render tree that goes as a whole, the layers above right after this one: the
    // layer only leaves its parent's list, nothing above is told what it stacked or showed.
    void destroyWithTree(RenderArena* arena);

    RenderObject* renderer() const { return m_renderer; }
    RenderLayer* parent() const { return m_parent; }
    RenderLayer* firstChild() const { return m_firstChild; }
    RenderLayer* lastChild() const { return m_lastChild; }
    RenderLayer* nextSibling() const { return m_nextSibling; }
    RenderLayer* previousSibling() const { return m_previousSibling; }
    bool layerFlag(LayerFlag f) const { return m_flags & f; }

    // Links child before before (appends when before is null).
    void linkChild(RenderLayer* child, RenderLayer* before = nullptr);
    void unlinkChild(RenderLayer* child);
    // Links a new layer into the tree and adopts the layers below its renderer.
    void attachToTree();
    // Removes this layer only: its children move up to its parent, in order.
    void dissolve();

    // The nearest layer up the chain whose renderer has a z-index or is the root object.
    RenderLayer* stackingRoot() const;
    RenderLayer* positionedAncestorLayer() const;
    // Moves an absolutely positioned object whose containing layer is this one, when this layer
    // belongs to a relatively positioned inline, to where the inline's lines put it.
    void inlineContainerShift(const RenderObject* object, int& x, int& y) const;
    RenderLayer* translucentAncestor() const;
    bool isTranslucent() const;
    bool isStackingContext() const { return layerFlag(StackingContext); }
    int zIndex() const;
    void invalidateStackingLists();
    void rebuildStackingLists();
    void invalidateOverflowList();
    void rebuildOverflowList();
    const QVector<RenderLayer*>* positiveList() const { return m_positiveList; }
    const QVector<RenderLayer*>* negativeList() const { return m_negativeList; }
    const QVector<RenderLayer*>* overflowList() const { return m_overflowList; }
    bool stackingListsValid() const { return !layerFlag(StackingListsDirty); }
    // The stable z-index sort of the lists, exposed for its own tests.
    static void sortByZIndex(QVector<RenderLayer*>& list, int start, int end);

    // Visibility.
    void refreshVisibilityFlags();
    void setContentVisible(bool visible);
    void invalidateContentVisibility();
    void invalidateDescendantVisibility();
    void noteChildVisibility(bool visible);
    bool hasVisibleContent() const { return layerFlag(HasVisibleContent); }
    bool hasVisibleDescendant() const { return layerFlag(HasVisibleDescendant); }

    // Geometry.
    int x() const { return m_x; }
    int y() const { return m_y; }
    void placeInParent();
    void accumulateOffsetTo(const RenderLayer* ancestor, int& x, int& y) const;
    // This layer and its ancestors, the topmost first, with the offset of each from the ancestor
    // as accumulateOffsetTo gives it; each offset is taken from the one of the layer it continues
    // from, so the whole chain costs one walk.
    void ancestryWithOffsets(
        const RenderLayer* ancestor, QVector<const RenderLayer*>& layers, QVector<QPoint>& offsets) const;
    int extentWidth() const;
    int extentHeight() const;
    void removeScrollShift(int& x, int& y) const;
    void addScrollShift(int& x, int& y) const;
    void refreshPositionsAfterLayout(bool fullRepaint, bool checkRepaint = true);
    // Repaints the layer's area and the areas of its children.
    void scheduleRepaintOfTree(int urgency, bool markPending);
    void applyStyle();

    // The animator of a box whose overflow is marquee (rendering/render_marquee.cpp); null otherwise.
    Marquee* marquee() const { return m_marquee; }
    // Stops the marquees of this layer and every layer below it.
    void haltMarquees();

    // Scroll offsets and scroll bars (rendering/render_layer_scroll.cpp). The bars are real Qt
    // scroll bars in the view's contents widget; the offsets change only through moveScrollOffset.
    // A bar that nobody has painted, hit or moved yet is kept as its settings alone, and becomes a
    // widget when first needed: horizontalScrollbar() and verticalScrollbar() make it.
    void showScrollbar(Qt::Orientation orientation, bool show);
    void refreshScrollbarsAfterLayout();
    // bounds: the layer's border box in root-layer coordinates.
    void placeScrollbars(const QRect& bounds);
    void drawScrollbars(PaintInfo& info);
    // x is the effective horizontal offset (scroll x plus its origin).
    void moveScrollOffset(int x, int y, bool updateBars, bool repaint, bool sendEvent);
    void followScrollbars();
    ScrollBarWidget* horizontalScrollbar() const;
    ScrollBarWidget* verticalScrollbar() const;
    RenderScrollMediator* scrollMediator() const { return m_scrollMediator; }
    int verticalScrollbarWidth() const;
    int horizontalScrollbarHeight() const;
    bool hasRightToLeftScrollbar() const;
    int scrollX() const { return m_scrollX + m_scrollOriginX; }
    int scrollY() const { return m_scrollY; }
    int scrollWidth() const;
    int scrollHeight() const;
    void setScrollSize(int width, int height)
    {
        m_scrollWidth = width;
        m_scrollHeight = height;
    }
    bool holdsMaskedWidgets() const { return layerFlag(HoldsMaskedWidgets); }
    void setHoldsMaskedWidgets(bool on) { setLayerFlag(HoldsMaskedWidgets, on); }

    // ---- Painting, clipping and hit testing (render_layer_paint.cpp, render_layer_hit.cpp) ----
    // Paints this layer as the root of the picture; damage is in document coordinates. With
    // selectionOnly each layer paints the selection phase alone.
    ORVEL_EXPORT void paint(QPainter* painter, const QRect& damage, bool selectionOnly = false);
    ORVEL_EXPORT void paintLayer(RenderLayer* rootLayer, QPainter* painter, const QRect& damage, bool selectionOnly);
    // The layer's bounds and the clips of its background and its foreground, in root coordinates.
    void deriveClipRects(const RenderLayer* rootLayer, const QRect& dirty, QRect& bounds, QRect& backgroundClip,
        QRect& foregroundClip) const;
    // Narrows the running clips by this layer and its ancestors, topmost first.
    void collectAncestorClips(const RenderLayer* rootLayer, QRect& normal, QRect& positioned, QRect& fixed) const;
    // The step of collectAncestorClips for this layer alone, at the given offset from the root.
    void narrowAncestorClips(const QPoint& offset, QRect& normal, QRect& positioned, QRect& fixed) const;
    bool needsOwnPaint(const QRect& bounds, const QRect& backgroundClip) const;
    void pushClip(QPainter* painter, const QRect& damage, const QRect& clip);
    void popClip(QPainter* painter, const QRect& damage, const QRect& clip);
    // What this layer and the layers below it can paint, in root coordinates.
    QRegion coverageRegion(const RenderLayer* rootLayer) const;
    void computeWidgetMaskRegions(RenderLayer* rootLayer);
    // The region outside which the widgets of this stacking context are visible; empty for none.
    const QRegion& widgetMaskRegion() const { return m_widgetMask; }

    // Hit test of a point in document coordinates on the root layer; moves the hover and active
    // marks unless the record is read only. True when some layer took the point.
    bool hitTest(HitTestRecord& record, int x, int y);
    RenderLayer* hitTestTree(RenderLayer* rootLayer, HitTestRecord& record, int x, int y, const QRect& area);
    static bool pointInArea(const QRect& area, int x, int y) { return area.contains(x, y); }
    void refreshHoverChain(HitTestRecord& record);
    // The layer scroll bar under the pointer: cleared by every hit test, set by a block whose own
    // bar holds the point, read by the view's mouse dispatch.
    static QObject* scrollbarUnderPointer();
    static void setScrollbarUnderPointer(QObject* bar);

private:
    bool paintsWithoutClipTests() const;
    // Rebuilds the dirty stacking and overflow lists and visibility flags before a walk.
    void refreshListsForWalk();

    void setLayerFlag(LayerFlag f, bool on) { m_flags = on ? quint16(m_flags | f) : quint16(m_flags & ~f); }
    void gatherIntoStackingLists(QVector<RenderLayer*>*& positive, QVector<RenderLayer*>*& negative);
    void dirtyStackingContextFrom(RenderLayer* start);
    void markAncestors(LayerFlag f, LayerFlag stopAt1, LayerFlag stopAt2);
    bool qualifiesAsNormalFlowClip() const;
    // The part of the layer a repaint covers: its bounds inside its background clip and the view.
    QRect visibleRepaintRect() const;
    // Scroll bars.
    void releaseScrollbars();
    QWidget* scrollbarParent() const;
    // The bar of an orientation, made or waiting.
    bool hasScrollbar(Qt::Orientation orientation) const;
    bool scrollbarEnabled(Qt::Orientation orientation) const;
    void setScrollbarEnabled(Qt::Orientation orientation, bool enabled);
    void setScrollbarSteps(Qt::Orientation orientation, int singleStep, int pageStep, int maximum);
    int scrollbarExtent(Qt::Orientation orientation) const;
    bool scrollbarRightToLeft(Qt::Orientation orientation) const;
    // Makes the widget of a waiting bar, with the settings it waited with; the made bar or null.
    ScrollBarWidget* realizeScrollbar(Qt::Orientation orientation);
    // The made bar and the waiting one of an orientation.
    QPointer<ScrollBarWidget>& barOf(Qt::Orientation orientation);
    const ScrollBarWidget* barOf(Qt::Orientation orientation) const;
    struct WaitingScrollbar;
    WaitingScrollbar& waitingBarOf(Qt::Orientation orientation);
    const WaitingScrollbar& waitingBarOf(Qt::Orientation orientation) const;
    int horizontalBarValueFor(int x) const;
    bool isMarqueeScroller() const;

    RenderObject* m_renderer;
    RenderLayer* m_parent = nullptr;
    RenderLayer* m_previousSibling = nullptr;
    RenderLayer* m_nextSibling = nullptr;
    RenderLayer* m_firstChild = nullptr;
    RenderLayer* m_lastChild = nullptr;
    qint32 m_x = 0;
    qint32 m_y = 0;
    qint32 m_scrollX = 0;
    qint32 m_scrollY = 0;
    qint32 m_scrollOriginX = 0;
    qint32 m_scrollWidth = 0;
    qint32 m_scrollHeight = 0;
    QVector<RenderLayer*>* m_positiveList = nullptr;
    QVector<RenderLayer*>* m_negativeList = nullptr;
    QVector<RenderLayer*>* m_overflowList = nullptr;
    quint16 m_flags = 0;
    QRect m_repaintRect;
    QRegion m_widgetMask;
    // Scroll bars. The contents widget owns the bars as their Qt parent, so the layer only
    // watches them: a view torn down first leaves null pointers, not dangling ones.
    QPointer<ScrollBarWidget> m_horizontalBar;
    QPointer<ScrollBarWidget> m_verticalBar;
    // A bar without its widget yet: the parent it will have (it waits only while that lives, as a
    // made bar would) and what the layout set on it. Its value is 0 until it is made: every other
    // value makes it first. The defaults are the scroll bar's own.
    struct WaitingScrollbar {
        QPointer<QWidget> parent;
        qint32 maximum = 99;
        qint32 singleStep = 1;
        qint32 pageStep = 10;
        bool enabled = true;
    };
    WaitingScrollbar m_waitingHorizontalBar;
    WaitingScrollbar m_waitingVerticalBar;
    QPixmap* m_horizontalBarPixmap = nullptr;
    QPixmap* m_verticalBarPixmap = nullptr;
    RenderScrollMediator* m_scrollMediator = nullptr;
    Marquee* m_marquee = nullptr;
};

} // namespace orvel

#endif
