#include "rendering/render_canvas.h"

#include "view/orvel_view.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderCanvas);
ORVEL_ARENA_CLASS_FITS(RenderBody);

RenderCanvas::RenderCanvas(DOM::NodeImpl* document, OrvelView* view)
    : RenderBlock(document)
    , m_view(view)
{
    setFlag(IsInlineLevel, false);
    setFlag(IsOutOfFlowPositioned, true);
    setChildrenInline(false);
}

void RenderCanvas::layout()
{
    // FIXME: the root lays out against the view's visible width and fits the contents size once
    // the root object's own layout lands; until then it only runs its children's layout.
    if (flag(DescendantWidthBoundsStale))
        recomputeWidthBounds();
    if (m_view)
        assignWidth(m_view->visibleWidth());
    RenderBlock::layout();
    setFlag(PreLayoutRepaintPending, false);
    for (RenderObject* object : qAsConst(m_repaintAfterLayout))
        object->invalidateDisplay(1);
    m_repaintAfterLayout.clear();
}

bool RenderCanvas::locateInDocument(int& x, int& y, bool includeViewportScroll) const
{
    x = y = 0;
    if (includeViewportScroll && m_view) {
        x = m_view->contentsX();
        y = m_view->contentsY();
    }
    return true;
}

void RenderCanvas::invalidateDisplay(int kind)
{
    if (m_view)
        invalidateArea(
            0, 0, qMax(boxWidth(), m_view->contentsWidth()), qMax(boxHeight(), m_view->contentsHeight()), kind, false);
}

void RenderCanvas::invalidateArea(int x, int y, int width, int height, int kind, bool)
{
    if (!m_view || m_printing)
        return;
    if (kind == 3)
        m_view->updateContents(x, y, width, height);
    else
        m_view->scheduleRepaint(x, y, width, height, kind == 2);
}

QRect RenderCanvas::visibleDocumentRect() const
{
    if (!m_view)
        return QRect();
    return QRect(m_view->contentsX(), m_view->contentsY(), m_view->visibleWidth(), m_view->visibleHeight());
}

void RenderCanvas::selectionOffsets(int& start, int& end) const
{
    start = m_selectionStartOffset;
    end = m_selectionEndOffset;
}

void RenderCanvas::setSelection(RenderObject* start, int startOffset, RenderObject* end, int endOffset)
{
    clearSelection(false);
    m_selectionStart = start;
    m_selectionEnd = end;
    m_selectionStartOffset = startOffset;
    m_selectionEndOffset = endOffset;
    if (start)
        start->setFlag(IsSelectionEdge, true);
    if (end)
        end->setFlag(IsSelectionEdge, true);
    // FIXME: the selection states of the objects in between and the selection repaint land with
    // the root object's selection.
}

void RenderCanvas::clearSelection(bool repaint)
{
    if (m_selectionStart)
        m_selectionStart->setFlag(IsSelectionEdge, false);
    if (m_selectionEnd)
        m_selectionEnd->setFlag(IsSelectionEdge, false);
    const bool had = m_selectionStart || m_selectionEnd;
    m_selectionStart = m_selectionEnd = nullptr;
    m_selectionStartOffset = m_selectionEndOffset = 0;
    if (had && repaint)
        invalidateDisplay(1);
}

void RenderCanvas::addStaticObject(RenderObject* object, int kind)
{
    QList<RenderObject*>& list = m_staticObjects[kind & 1];
    if (list.contains(object))
        return;
    list.append(object);
    if (m_view)
        m_view->addStaticObject(kind & 1);
}

void RenderCanvas::removeStaticObject(RenderObject* object, int kind)
{
    if (!m_staticObjects[kind & 1].removeOne(object))
        return;
    if (m_view)
        m_view->removeStaticObject(kind & 1);
}

void RenderCanvas::noteMovedPositioned(RenderObject* object, bool, bool)
{
    // FIXME: the document size follows moved positioned objects once the root object's layout lands.
    object->invalidateDisplay(2);
}

void RenderCanvas::noteOutlineExtent(int extent)
{
    m_largestOutlineExtent = qMax(m_largestOutlineExtent, extent);
}

void RenderCanvas::addRepaintAfterLayout(RenderObject* object)
{
    if (!m_repaintAfterLayout.contains(object))
        m_repaintAfterLayout.append(object);
}

void RenderCanvas::forgetObject(RenderObject* object)
{
    m_repaintAfterLayout.removeAll(object);
    for (int kind = 0; kind < 2; ++kind)
        removeStaticObject(object, kind);
    if (object == m_selectionStart || object == m_selectionEnd)
        clearSelection(false);
}

RenderBody::RenderBody(DOM::NodeImpl* node)
    : RenderBlock(node)
{
}

} // namespace orvel
