/*
 * Implements the root of the render tree, sized by the view's viewport on screen and by an
 * assigned page size in print, and the renderer of the body. A layout sizes the canvas, lays out
 * its children, measures how far the content reaches, hands that size to the view and the root
 * layer, and then replays the repaints queued for it. The canvas also keeps state for the objects
 * below it: the selection edges, the lists of static objects and the repaint queue. These are
 * plain pointers, so forgetObject() has to run for an object before it is destroyed. The body
 * passes its text colour to the document and its palette to the view's scroll bars.
 */
#include "rendering/render_canvas.h"

#include "core/document_impl.h"
#include "imageload/decoded_image.h"
#include "loader/cached_image.h"
#include "rendering/render_layer.h"
#include "rendering/render_text.h"
#include "rendering/render_widget.h"
#include "settings/orvel_logging.h"
#include "view/orvel_view.h"

#include <QPainter>
#include <QScrollBar>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderCanvas);
ORVEL_ARENA_CLASS_FITS(RenderBody);

namespace {

// The background-attachment value of a tile that stays put on the viewport.
constexpr int fixedAttachment = 1;

// An image that has completely arrived, and not one the cache shows in place of a blocked or
// failed one.
bool showsArrivedImage(const CachedImage* image)
{
    return image && !image->hasFailed() && !image->isBlocked() && image->decodedImage()
        && image->decodedImage()->isComplete();
}

// The next object after o in pre-order: its first child, else the next sibling of o or of its
// nearest ancestor that has one.
RenderObject* nextInPreOrder(RenderObject* o)
{
    if (RenderObject* child = o->firstChildRenderer())
        return child;
    // The climb is not confined to the subtree where a walk began: it ends only above the topmost
    // ancestor. A caller that wants part of the tree has to test for its own stop object.
    for (; o; o = o->parent()) {
        if (o->nextSibling())
            return o->nextSibling();
    }
    return nullptr;
}

// The zoomed size of a document size.
int zoomed(int size, int zoom)
{
    // The product is formed in 64 bits because it can pass the range of int when the result does
    // not: 30,000,000 at zoom 150 gives 4,500,000,000 before the division and 45,000,000 after it.
    // The division drops any fraction.
    return int(qint64(size) * zoom / 100);
}

} // namespace

RenderCanvas::RenderCanvas(DOM::NodeImpl* document, OrvelView* view)
    : RenderBlock(document)
    , m_view(view)
{
    setFlag(IsInlineLevel, false);
    setFlag(IsOutOfFlowPositioned, true);
    setChildrenInline(false);
}

void RenderCanvas::computeWidth()
{
    if (!m_printing && m_view) {
        RenderBox::assignWidth(m_view->visibleWidth());
        const RenderStyle* s = style();
        // Only fixed margins count here; a percentage or automatic margin becomes 0. The print
        // branch leaves the margins as they are.
        setMarginLeft(s && s->marginLeft().isFixed() ? s->marginLeft().value() : 0);
        setMarginRight(s && s->marginRight().isFixed() ? s->marginRight().value() : 0);
    } else {
        RenderBox::assignWidth(m_printWidth);
    }
}

void RenderCanvas::computeHeight()
{
    if (!m_printing && m_view)
        RenderBox::assignHeight(m_view->visibleHeight());
    else
        RenderBox::assignHeight(m_printHeight);
}

void RenderCanvas::computeMinMaxWidths()
{
    RenderBlock::computeMinMaxWidths();
    // The maximum is pulled down to the minimum, so both bounds of the canvas are equal whatever
    // the block computation found for the maximum.
    setIntrinsicWidths(minimumWidth(), minimumWidth());
    setFlag(WidthBoundsValid, true);
}

// Block layout moves the height as its cursor: the print size, which percentages of the page
// resolve against while the children are laid out, is what was assigned before.
void RenderCanvas::assignWidth(int width)
{
    if (!m_inLayout)
        m_printWidth = width;
    RenderBox::assignWidth(width);
}

void RenderCanvas::assignHeight(int height)
{
    if (!m_inLayout)
        m_printHeight = height;
    RenderBox::assignHeight(height);
}

void RenderCanvas::layout()
{
    // While this is set, assignWidth() and assignHeight() move only the box and leave the print
    // size alone. It must be set before block layout starts and dropped at the end, or later print
    // sizes would not be recorded.
    m_inLayout = true;
    if (m_printing)
        setIntrinsicWidths(boxWidth(), maximumWidth());
    m_fullRepaintPending = flag(PreLayoutRepaintPending) || !m_view || m_view->needsFullRepaint() || m_printing;

    // The canvas and its direct children are marked whether or not anything below them changed, so
    // that block layout descends into them on every call.
    markChildNeedsLayout(true);
    invalidateWidthBounds();
    for (RenderObject* child = firstChildRenderer(); child; child = child->nextSibling())
        child->markChildNeedsLayout(true);

    // The old size has to be read before the box is assigned below: the comparison of the two
    // tells block layout whether the canvas was resized.
    const int oldWidth = boxWidth();
    const int oldHeight = boxHeight();
    // -1 stands for a size not yet measured. Without this reset updateContentsSize() would get the
    // sizes of the previous layout back from the compute methods.
    m_documentWidth = -1;
    m_documentHeight = -1;
    if (!m_printing && m_view) {
        m_viewportWidth = m_view->visibleWidth();
        m_viewportHeight = m_view->visibleHeight();
        RenderBox::assignWidth(m_viewportWidth);
        RenderBox::assignHeight(m_viewportHeight);
    } else {
        RenderBox::assignWidth(m_printWidth);
        RenderBox::assignHeight(m_printHeight);
    }
    // Only printing reads the page's own bounds, and through them those of every block.
    if (flag(DescendantWidthBoundsStale)) {
        // The sharing object lives until the end of this block, so it spans exactly the one
        // recomputation of the bounds.
        const RenderText::WidthBoundsSharing sharing;
        recomputeWidthBounds(m_printing);
    }

    doBlockLayout(oldWidth != boxWidth() || oldHeight != boxHeight());

    // The content can be measured only now that the children have their final places, and the
    // layer needs its scroll size before its positions are refreshed.
    updateContentsSize();
    if (RenderLayer* layer = ownLayer()) {
        layer->refreshPositionsAfterLayout(m_fullRepaintPending || m_printing);
        if (!m_printing && m_widgetMasking)
            layer->computeWidgetMaskRegions(layer);
    }
    // Queued objects are repainted one by one only if no full repaint is due. The queue is emptied
    // in either case, so nothing is carried over to the next layout.
    if (!m_fullRepaintPending && !m_printing) {
        for (RenderObject* object : qAsConst(m_pendingRepaints))
            object->invalidateDisplay(1);
    }
    m_pendingRepaints.clear();
    m_pendingRepaintSet.clear();
    markNeedsLayout(false);
    m_inLayout = false;
}

// Returns the stored height if there is one, else measures without storing; the callers store the
// result. Only the first child is measured directly, along with the out-of-flow objects and the
// canvas's own layer.
int RenderCanvas::computeDocumentHeight() const
{
    if (m_documentHeight != -1)
        return m_documentHeight;
    // On screen the measure starts at 0, not at the box height, so the box height is no lower
    // limit by itself. In print, or without a view, the page is the least height.
    int height = m_printing || !m_view ? boxHeight() : 0;
    if (const RenderObject* c = firstChildRenderer()) {
        // An overflow extent of 900 with margins of 8 above and below reaches 916. The largest of
        // the candidates wins, so a positioned object at 1200 would raise the result to 1200.
        int reach = c->overflowExtentHeight() + c->marginTop() + c->marginBottom();
        reach = qMax(reach, c->bottomExtent(false, true));
        reach = qMax(reach, outOfFlowBottom());
        height = qMax(height, reach);
    }
    if (const RenderLayer* layer = ownLayer())
        height = qMax(height, layer->y() + layer->extentHeight());
    return height;
}

bool RenderCanvas::paintsOpaqueBackground(const QRect& damage) const
{
    // The conditions under which the root layer's background pass reaches the canvas's
    // decorations for damage, each as the layer and block painters test it; when in doubt, no.
    const RenderLayer* layer = ownLayer();
    const RenderStyle* s = style();
    if (damage.isEmpty() || !layer || !s || s->opacity() != 1.0f || s->visibility() != RenderStyle::Visible
        || !flag(PaintsDecorations) || layer->layerFlag(RenderLayer::ContentVisibilityDirty)
        || !layer->hasVisibleContent())
        return false;
    // With a clip in force the damage must lie wholly inside the layer's extent, since nothing is
    // painted for the part outside it.
    if ((clipsOverflow() || (s->isPositioned() && s->hasClip()))
        && !QRect(0, 0, layer->extentWidth(), layer->extentHeight()).contains(damage))
        return false;
    const int ty = cellExtraTop();
    // QRect::bottom() is the last row inside the rectangle: damage from 0 with a height of 10 ends
    // at 9, so it misses an overflow area that starts at 10. Damage wholly above or below that
    // area gets no background.
    if (s->position() == RenderStyle::StaticPosition
        && (damage.bottom() < ty + overflowExtentTop() || damage.top() >= ty + overflowExtentHeight()))
        return false;
    // The box check also makes the cast below valid. Any other first child gives no answer about
    // the background, hence false.
    const RenderObject* first = firstChildRenderer();
    if (!first || !first->isRoot() || !first->isBoxObject())
        return false;
    return static_cast<const RenderBox*>(first)->rootBackgroundCovers(
        damage, first->xPosition(), ty + first->yPosition());
}

int RenderCanvas::computeDocumentWidth() const
{
    if (m_documentWidth != -1)
        return m_documentWidth;
    int width = m_printing || !m_view ? boxWidth() : 0;
    // Unlike the height, the width takes the plain box width of a child that clips its overflow,
    // so content hidden inside that child does not widen the document.
    if (const RenderObject* c = firstChildRenderer()) {
        int reach
            = (c->clipsOverflow() ? c->boxWidth() : c->overflowExtentWidth()) + c->marginLeft() + c->marginRight();
        reach = qMax(reach, c->rightExtent(false, true));
        reach = qMax(reach, outOfFlowRight());
        width = qMax(width, reach);
    }
    if (const RenderLayer* layer = ownLayer())
        width = qMax(width, layer->x() + layer->extentWidth());
    return width;
}

void RenderCanvas::updateContentsSize()
{
    // Both sizes are stored here, and the compute methods return them until someone sets them back
    // to -1. A caller that has already stored a larger size keeps it.
    m_documentHeight = computeDocumentHeight();
    m_documentWidth = computeDocumentWidth();
    if (!m_printing && m_view) {
        const int z = m_view->zoomLevel();
        const int W = zoomed(m_documentWidth, z);
        const int H = zoomed(m_documentHeight, z);
        const QSize maximum = m_view->maximumViewportSize();
        const int maxW = maximum.width();
        const int maxH = maximum.height();
        const int vbw = m_view->verticalScrollBar()->sizeHint().width();
        const int hbh = m_view->horizontalScrollBar()->sizeHint().height();
        const Qt::ScrollBarPolicy hPolicy = m_view->horizontalScrollBarPolicy();
        const Qt::ScrollBarPolicy vPolicy = m_view->verticalScrollBarPolicy();
        const bool hAsNeeded = hPolicy == Qt::ScrollBarAsNeeded;
        const bool vAsNeeded = vPolicy == Qt::ScrollBarAsNeeded;

        // Works out the room left once the needed bars are shown. The height comes first because a
        // horizontal bar can make a vertical one necessary: with a maximum of 800 by 600, bars of
        // 16 and contents of 1000 by 590, the height left is 584, which is less than 590, so the
        // width left becomes 784.
        int availH = maxH;
        if (!(maxW >= W || (!hAsNeeded && W != 0)))
            availH -= hbh;
        int availW = maxW;
        if (!(availH >= H || (!vAsNeeded && H != 0)))
            availW -= vbw;

        // Fit the contents exactly to the viewport when a bar would only appear because of the
        // other bar, so that showing one does not make the layout oscillate.
        const bool vHidden = !m_view->verticalScrollBar()->isVisible();
        const bool hHidden = !m_view->horizontalScrollBar()->isVisible();
        // With a box 800 wide, a hidden vertical bar of 16, 784 left and contents of 795, the
        // width becomes 784. Contents wider than the box keep their real width, as they need a
        // horizontal bar anyway.
        int w = W;
        if (vHidden && boxWidth() - vbw == availW && availW <= W && W <= boxWidth())
            w = availW;
        int h = H;
        if (hHidden && boxHeight() - hbh == availH && availH <= H && H <= boxHeight())
            h = availH;
        // Applies while the vertical bar is showing. With 800 left and 784 visible, contents of
        // 790 do not fit beside the bar and are reported as 801, while contents of 780 do fit and
        // stay 780. The height follows the same rule.
        if (!vHidden && w < availW)
            w = m_view->visibleWidth() < w ? availW + 1 : w;
        if (!hHidden && h < availH)
            h = m_view->visibleHeight() < h ? availH + 1 : h;
        // An axis whose bar policy is not as-needed gets the plain zoomed size, without the
        // adjustments above, unless that size is 0.
        m_view->resizeContents(!hAsNeeded && W != 0 ? W : w, !vAsNeeded && H != 0 ? H : h);
    }
    if (RenderLayer* layer = ownLayer()) {
        // The layer gets unzoomed sizes, never smaller than the canvas box, whereas the view was
        // given zoomed ones.
        layer->setScrollSize(qMax(m_documentWidth, int(boxWidth())), qMax(m_documentHeight, boxHeight()));
    }
}

// Updates the document size after a positioned object moved without a layout. If a layout is due
// anyway, that layout measures everything, so nothing is done.
void RenderCanvas::noteMovedPositioned(RenderObject* object, bool movedRight, bool movedDown)
{
    if (needsLayout())
        return;
    int x = 0;
    int y = 0;
    object->locateInDocument(x, y);
    if (movedRight) {
        // The reset forces a fresh measure, which is then widened to the object: a document of 800
        // with an object at 700 reaching 200 to the right becomes 900. updateContentsSize() finds
        // that value stored and keeps it; an axis left at -1 it measures itself.
        m_documentWidth = -1;
        m_documentWidth = qMax(computeDocumentWidth(), x + object->rightExtent(false, true));
    } else {
        m_documentWidth = -1;
    }
    if (movedDown) {
        m_documentHeight = -1;
        m_documentHeight = qMax(computeDocumentHeight(), y + object->bottomExtent(false, true));
    } else {
        m_documentHeight = -1;
    }
    updateContentsSize();
}

// The canvas is the origin of document coordinates, so the answer is 0, 0 unless the scroll offset
// is asked for. In print the top of the current page takes the place of that offset.
bool RenderCanvas::locateInDocument(int& x, int& y, bool includeViewportScroll) const
{
    x = y = 0;
    if (!includeViewportScroll)
        return true;
    if (m_printing) {
        y = m_pageTop;
    } else if (m_view) {
        x = m_view->contentsX();
        y = m_view->contentsY();
    }
    return true;
}

QRect RenderCanvas::visibleDocumentRect() const
{
    if (m_printing) {
        // Equal page edges mean that no page range is set; the rectangle is then one box height
        // long, starting at the page top.
        const int bottom = m_pageTop == m_pageBottom ? m_pageTop + boxHeight() : m_pageBottom;
        return QRect(0, m_pageTop, boxWidth(), bottom - m_pageTop);
    }
    if (!m_view)
        return QRect(0, 0, m_printWidth, m_printHeight);
    const int z = m_view->zoomLevel();
    // Turns a zoomed offset back into a document one: 300 at zoom 200 is 150. A zoom of 0 yields
    // 0, which avoids a division by zero.
    auto unzoom = [z](int v) { return z == -1 ? -100 * v : (z == 0 ? 0 : v * 100 / z); };
    return QRect(
        unzoom(m_view->contentsX()), unzoom(m_view->contentsY()), m_view->visibleWidth(), m_view->visibleHeight());
}

// Kind 3 updates the view directly and takes back a scheduled repaint, and kind 2 schedules an
// urgent one. Other kinds schedule an ordinary repaint.
void RenderCanvas::invalidateDisplay(int kind)
{
    if (!m_view || m_repaintsSuppressed)
        return;
    const QRect visible(m_view->contentsX(), m_view->contentsY(), m_view->visibleWidth(), m_view->visibleHeight());
    if (kind == 3) {
        m_view->unscheduleRepaint();
        // With a layout due, the present positions are stale, so a relayout is scheduled in place
        // of the update.
        if (needsLayout())
            m_view->scheduleRelayout(this);
        else
            m_view->updateContents(visible.x(), visible.y(), visible.width(), visible.height());
        return;
    }
    m_view->scheduleRepaint(visible.x(), visible.y(), visible.width(), visible.height(), kind == 2);
}

void RenderCanvas::invalidateArea(int x, int y, int width, int height, int kind, bool addScroll)
{
    if (!m_view || m_repaintsSuppressed)
        return;
    // Brings viewport coordinates into the coordinates of the contents. This has to come before
    // the visibility test, which compares against a rectangle that already includes the scroll
    // offset.
    if (addScroll) {
        if (m_printing) {
            y += m_pageTop;
        } else {
            x += m_view->contentsX();
            y += m_view->contentsY();
        }
    }
    if (!QRect(x, y, width, height).intersects(visibleDocumentRect()))
        return;
    if (kind == 3)
        m_view->updateContents(x, y, width, height);
    else
        m_view->scheduleRepaint(x, y, width, height, kind == 2);
}

// Goes straight to the view: neither the suppression of repaints nor the visible area is looked at
// here, unlike in invalidateArea().
void RenderCanvas::scheduleViewRepaint(int x, int y, int width, int height, bool urgent)
{
    if (m_view)
        m_view->scheduleRepaint(x, y, width, height, urgent);
}

// Both offsets are -1 after clearSelection().
void RenderCanvas::selectionOffsets(int& start, int& end) const
{
    start = m_selectionStartOffset;
    end = m_selectionEndOffset;
}

// Pages are counted from document position 0. With pages of 1000, y 250 gives 1000 and y 1000
// gives 2000, so the result lies strictly below a y that is not negative. Without a page range it
// is 0.
int RenderCanvas::nextPageTop(int y) const
{
    const int h = m_pageBottom - m_pageTop;
    if (h == 0)
        return 0;
    return (y / h + 1) * h;
}

// Returns a page number counted from 1, not a position: with pages of 1000, a span from 900 to
// 1100 gives 2. The bottom is exclusive, so a span from 900 to 1000 stays on its page and gives 0.
int RenderCanvas::pageBreakBetween(int top, int bottom) const
{
    const int h = m_pageBottom - m_pageTop;
    if (h == 0 || top / h == (bottom - 1) / h)
        return 0;
    return (bottom - 1) / h + 1;
}

// Covers the whole containing block of the object rather than the object alone. The result is a
// null rectangle when there is no containing block, which callers test before updating the view.
QRect RenderCanvas::selectionRepaintRect(const RenderObject* object) const
{
    const RenderObject* cb = object ? object->containingBlock() : nullptr;
    if (!cb)
        return QRect();
    int x = 0;
    int y = 0;
    cb->locateInDocument(x, y);
    const int extras = cb->cellExtraTop() + cb->cellExtraBottom();
    if (cb->clipsOverflow())
        return QRect(x, y, cb->boxWidth(), cb->boxHeight() + extras);
    // The overflow extents are edges, not sizes, so the left and top ones are subtracted: from -10
    // to 300 the area is 310 wide.
    return QRect(x + cb->overflowExtentLeft(), y + cb->overflowExtentTop(),
        cb->overflowExtentWidth() - cb->overflowExtentLeft(),
        qMax(cb->overflowExtentHeight() - cb->overflowExtentTop(), cb->boxHeight() + extras));
}

// Moves the selection and repaints just what changed. The end must not precede the start in
// pre-order, as the walk between them would then run on to the end of the tree. A missing edge
// leaves the old selection in place.
void RenderCanvas::setSelection(RenderObject* start, int startOffset, RenderObject* end, int endOffset)
{
    if (!start || !end) {
        // Only which edge is missing: object addresses have no place in a log.
        qCWarning(orvelLoggingCategory, "RenderCanvas::setSelection() called with a null %s",
            !start && !end ? "start and end" : (!start ? "start" : "end"));
        return;
    }
    if (start == m_selectionStart && end == m_selectionEnd && startOffset == m_selectionStartOffset
        && endOffset == m_selectionEndOffset)
        return;
    const bool objectsChanged = start != m_selectionStart || end != m_selectionEnd;
    RenderObject* oldStart = m_selectionStart;
    RenderObject* oldEnd = m_selectionEnd;
    const int oldStartOffset = m_selectionStartOffset;
    const int oldEndOffset = m_selectionEndOffset;

    // The old inner objects must be gathered before clearSelection() wipes their marks and the
    // stored edges.
    QList<RenderObject*> oldList;
    for (RenderObject* o = oldStart; o && o != oldEnd; o = nextInPreOrder(o)) {
        if (o->selectionMark() == 2)
            oldList.append(o);
    }
    if (objectsChanged)
        clearSelection(false);

    // The edges are moved down to leaves, the start to the first and the end to the last. Since
    // leaves are what is stored, passing a container again does not match the early exit above and
    // goes through the full update.
    while (start->firstChildRenderer())
        start = start->firstChildRenderer();
    while (end->lastChildRenderer())
        end = end->lastChildRenderer();
    // The old edges are unflagged before the new ones are flagged, because one object can be both.
    // After clearSelection() they are null and there is nothing to unflag.
    if (m_selectionStart)
        m_selectionStart->setFlag(IsSelectionEdge, false);
    if (m_selectionEnd)
        m_selectionEnd->setFlag(IsSelectionEdge, false);
    start->setFlag(IsSelectionEdge, true);
    end->setFlag(IsSelectionEdge, true);
    m_selectionStart = start;
    m_selectionEnd = end;
    m_selectionStartOffset = startOffset;
    m_selectionEndOffset = endOffset;

    QList<RenderObject*> newList;
    for (RenderObject* o = start; o && o != end; o = nextInPreOrder(o)) {
        // The mark is read back after it is set, so an object that does not take it stays off the
        // list.
        o->assignSelectionMark(2);
        if (o->selectionMark() == 2)
            newList.append(o);
    }
    // Marks: 1 is the start, 2 an object in between, 3 the end and 4 a single object that is both
    // edges. The start was given 2 by the walk, so its final mark has to be set afterwards.
    start->assignSelectionMark(1);
    end->assignSelectionMark(3);
    if (start == end)
        start->assignSelectionMark(4);

    if (!m_view)
        return;
    // The edges are compared by their offsets further down, so they are kept out of the comparison
    // of inner objects.
    newList.removeAll(start);
    newList.removeAll(end);
    // Only the difference between the lists is repainted: if B and C were inside and now C and D
    // are, the areas of B and D are updated and C is left alone.
    QRect gone;
    for (RenderObject* o : qAsConst(oldList)) {
        if (!newList.contains(o))
            gone |= selectionRepaintRect(o);
    }
    if (!gone.isNull())
        m_view->updateContents(gone.x(), gone.y(), gone.width(), gone.height());
    QRect came;
    for (RenderObject* o : qAsConst(newList)) {
        if (!oldList.contains(o))
            came |= selectionRepaintRect(o);
    }
    if (!came.isNull())
        m_view->updateContents(came.x(), came.y(), came.width(), came.height());

    auto update = [this](const RenderObject* o) {
        const QRect r = selectionRepaintRect(o);
        if (!r.isNull())
            m_view->updateContents(r.x(), r.y(), r.width(), r.height());
    };
    // If the old selection lay within one object, a move of either offset changes what that object
    // shows, so both are compared. Otherwise the start is affected by its own offset alone.
    const bool offsetsChanged = oldStart == oldEnd ? (oldStartOffset != startOffset || oldEndOffset != endOffset)
                                                   : oldStartOffset != startOffset;
    if (start != oldStart || offsetsChanged)
        update(start);
    if (oldStart && oldStart != start)
        update(oldStart);
    if (end != oldEnd || oldEndOffset != endOffset)
        update(end);
    if (oldEnd && oldEnd != end)
        update(oldEnd);
}

// Resets marks, edges and offsets. The walk stops short of the end object, which is therefore
// handled separately.
void RenderCanvas::clearSelection(bool repaint)
{
    for (RenderObject* o = m_selectionStart; o && o != m_selectionEnd; o = nextInPreOrder(o)) {
        // Inner objects repaint only when the caller asks: a new selection repaints what changed.
        if (repaint && o->selectionMark() != 0)
            o->invalidateDisplay(1);
        o->assignSelectionMark(0);
    }
    if (m_selectionEnd) {
        m_selectionEnd->assignSelectionMark(0);
        if (repaint)
            m_selectionEnd->invalidateDisplay(1);
    }
    // The flags must go before the pointers are nulled, as the edges could not be reached
    // afterwards.
    if (m_selectionStart)
        m_selectionStart->setFlag(IsSelectionEdge, false);
    if (m_selectionEnd)
        m_selectionEnd->setFlag(IsSelectionEdge, false);
    m_selectionStart = m_selectionEnd = nullptr;
    m_selectionStartOffset = m_selectionEndOffset = -1;
}

void RenderCanvas::addStaticObject(RenderObject* object, int kind)
{
    if (!object || !object->isBoxObject())
        return;
    // Only the lowest bit of kind counts, so the index is 0 or 1 for any value passed in.
    QList<RenderObject*>& list = m_staticObjects[kind & 1];
    // A repeated object is ignored, so the view is told once for each entry and
    // removeStaticObject() can match that with one removal.
    if (list.contains(object))
        return;
    list.append(object);
    if (m_view)
        m_view->addStaticObject(kind & 1);
}

void RenderCanvas::removeStaticObject(RenderObject* object, int kind)
{
    if (!object || !object->isBoxObject() || !m_staticObjects[kind & 1].removeOne(object))
        return;
    if (m_view)
        m_view->removeStaticObject(kind & 1);
}

// Joins the areas of fixed-position layers with those of fixed background tiles. Only list 0 of
// the static objects is read here.
QRegion RenderCanvas::staticRegion() const
{
    QRegion region;
    if (const QVector<RenderObject*>* list = outOfFlowList()) {
        for (const RenderObject* object : *list) {
            if (object->style() && object->style()->position() == RenderStyle::FixedPosition && object->ownLayer())
                region |= object->ownLayer()->coverageRegion(ownLayer());
        }
    }
    for (const RenderObject* object : m_staticObjects[0]) {
        const RenderStyle* s = object->style();
        int x = 0;
        int y = 0;
        if (!s || !object->locateInDocument(x, y))
            continue;
        const auto* box = static_cast<const RenderBox*>(object);
        // The tile sits on the visible document, but shows only inside the box.
        const QRect boxArea(x, y, box->boxWidth(), box->boxHeight());
        // Each background layer is judged separately, so one whose image has not fully arrived
        // adds nothing while the others still count.
        for (const StyleBackgroundLayer* layer = &s->backgroundLayers(); layer; layer = layer->next) {
            if (layer->attachment() != fixedAttachment || !showsArrivedImage(layer->image))
                continue;
            int offsetX = 0;
            int offsetY = 0;
            int tileWidth = 0;
            int tileHeight = 0;
            region |= box->fixedBackgroundGeometry(layer, offsetX, offsetY, tileWidth, tileHeight) & boxArea;
        }
    }
    return region;
}

void RenderCanvas::setWidgetMasking(bool on)
{
    // An unchanged value returns early, so the hosting frame element is marked for layout only on
    // a real switch to masking.
    if (m_widgetMasking == on)
        return;
    m_widgetMasking = on;
    if (!on || !m_view)
        return;
    // A view painted into its parent's page cannot mask the real widgets it now hosts: it becomes
    // a widget that Qt shows, and the frame element hosting it is placed again.
    OrvelWidgetState* state = m_view->widgetState();
    if (!state->offscreen)
        return;
    state->setOffscreen(false);
    if (state->renderWidget)
        state->renderWidget->markNeedsLayout(true);
}

// The value only grows: after 3 and then 2 it stays 3.
void RenderCanvas::noteOutlineExtent(int extent)
{
    m_largestOutlineExtent = qMax(m_largestOutlineExtent, extent);
}

// The set answers quickly whether an object is queued and the list keeps the order of the
// repaints. The two must be changed together.
void RenderCanvas::addPendingRepaint(RenderObject* object)
{
    if (!m_pendingRepaintSet.contains(object)) {
        m_pendingRepaintSet.insert(object);
        m_pendingRepaints.append(object);
    }
}

// Has to run while the object is still linked into the tree: if it is a selection edge,
// clearSelection() follows the links from the start, and a cut link would leave marks on the
// objects behind it.
void RenderCanvas::forgetObject(RenderObject* object)
{
    if (m_pendingRepaintSet.remove(object))
        m_pendingRepaints.removeOne(object);
    for (int kind = 0; kind < 2; ++kind)
        removeStaticObject(object, kind);
    if (object == m_selectionStart || object == m_selectionEnd)
        clearSelection(false);
}

// Visits everything below the canvas but not the canvas itself. The reloaded mark of a font is
// read and left set.
void RenderCanvas::markTextForFontChange()
{
    // A font that was rebuilt for a font that arrived keeps its identity, so only the width
    // bounds and the lines of the objects that use it are stale.
    for (RenderObject* o = firstChildRenderer(); o; o = nextInPreOrder(o)) {
        const RenderStyle* style = o->style();
        if (style && style->fontData().sharedFont()->reloaded) {
            o->invalidateWidthBounds();
            o->markNeedsLayout(true);
        }
    }
}

RenderBody::RenderBody(DOM::NodeImpl* node)
    : RenderBlock(node)
{
}

// The base class goes first, so that style() below already returns the new style whose colour is
// handed to the document.
void RenderBody::setStyle(RenderStyle* newStyle)
{
    RenderBlock::setStyle(newStyle);
    if (DOM::DocumentImpl* doc = document(); doc && style())
        doc->setTextColor(style()->color());
    // A new style can bring another palette, so the next layout has to apply it again.
    m_scrollbarPaletteApplied = false;
}

void RenderBody::layout()
{
    // In a quirks document the height is worked out before the base layout runs, so it is already
    // there when the children are laid out.
    if (style() && style()->quirksDocument())
        computeHeight();
    RenderBlock::layout();
    RenderCanvas* root = rootObject();
    // The palette is applied once for each style change. Without a view the flag stays false, and
    // a later layout tries again.
    if (!m_scrollbarPaletteApplied && root && root->view()) {
        // The page's scroll-bar colours are declared on the body and shown on the view's bars.
        if (const RenderStyle* s = style()) {
            root->view()->horizontalScrollBar()->setPalette(s->palette());
            root->view()->verticalScrollBar()->setPalette(s->palette());
        }
        m_scrollbarPaletteApplied = true;
    }
}

void RenderBody::paintDecorations(PaintInfo& info, int tx, int ty)
{
    const RenderObject* rootBox = parent();
    const RenderStyle* rootStyle = rootBox ? rootBox->style() : nullptr;
    const RenderStyle* s = style();
    if (!s || !info.painter)
        return;
    // The root element's box paints the body's background unless it has one of its own.
    const bool rootHasBackground = rootStyle
        && ((rootStyle->backgroundColor().isValid() && rootStyle->backgroundColor().alpha() > 0)
            || rootStyle->backgroundLayers().image);
    // The extra space above and below lies outside the box height, so the area starts higher and
    // is longer by both: at ty 100 with a height of 50 and extras of 5 and 7 it runs from 95 for
    // 62.
    const QRect area(tx, ty - cellExtraTop(), boxWidth(), boxHeight() + cellExtraTop() + cellExtraBottom());
    if (rootHasBackground)
        paintBackgroundLayers(info.painter, s->backgroundColor(), &s->backgroundLayers(), area & info.damage, area.x(),
            area.y(), area.width(), area.height());
    if (borderTopWidth() || borderBottomWidth() || borderLeftWidth() || borderRightWidth())
        paintBorder(info.painter, area.x(), area.y(), area.width(), area.height(), s);
}

// The body's background can be painted by the root element's box, beyond the body's own area, so
// the request goes to the containing block. The test against this object prevents endless
// recursion.
void RenderBody::invalidateDisplay(int kind)
{
    if (RenderObject* cb = containingBlock(); cb && cb != this)
        cb->invalidateDisplay(kind);
}

// Takes the body's fixed margins off the height that percentages resolve against: 600 with margins
// of 8 and 8 leaves 584. Other margin types are ignored, and large margins give 0 rather than a
// negative height.
int RenderBody::availablePercentHeight() const
{
    const RenderStyle* s = style();
    int height = RenderBlock::availablePercentHeight();
    if (s) {
        if (s->marginTop().isFixed())
            height -= s->marginTop().value();
        if (s->marginBottom().isFixed())
            height -= s->marginBottom().value();
    }
    return qMax(0, height);
}

} // namespace orvel
