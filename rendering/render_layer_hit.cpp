#include "rendering/render_layer.h"

#include "core/document_impl.h"
#include "core/node_impl.h"
#include "rendering/render_canvas.h"
#include "rendering/render_object.h"
#include "view/orvel_view.h"

#include <QPointer>
#include <QSet>

namespace orvel {

namespace {

// The layer scroll bar under the pointer, for the view's mouse dispatch. A guarded pointer: the bar
// goes with its layer, possibly before the next hit test clears the slot.
QPointer<QObject>& scrollbarSlot()
{
    static QPointer<QObject> slot;
    return slot;
}

// The next object up a hover chain: a block part of a split inline continues in its continuation.
RenderObject* hoverChainStep(const RenderObject* o)
{
    if (!o->isInlineLevel())
        if (RenderObject* continuation = o->nextContinuation())
            return continuation;
    return o->parent();
}

} // namespace

QObject* RenderLayer::scrollbarUnderPointer()
{
    return scrollbarSlot().data();
}

void RenderLayer::setScrollbarUnderPointer(QObject* bar)
{
    scrollbarSlot() = bar;
}

bool RenderLayer::hitTest(HitTestRecord& record, int x, int y)
{
    setScrollbarUnderPointer(nullptr);
    int ax = m_x;
    int ay = m_y;
    if (m_renderer->isCanvasObject()) {
        if (const RenderCanvas* canvas = m_renderer->rootObject(); canvas && canvas->view())
            canvas->view()->revertTransforms(ax, ay);
    }
    const QRect area(ax, ay, extentWidth(), extentHeight());
    const RenderLayer* hit = hitTestTree(this, record, x, y, area);

    if (!record.urlElement) {
        for (DOM::NodeImpl* n = record.innerNode; n; n = n->parentNode()) {
            if (n->flag(DOM::NodeImpl::LinkFlag)) {
                record.urlElement = n;
                break;
            }
        }
    }
    refreshHoverChain(record);
    return hit;
}

RenderLayer* RenderLayer::hitTestTree(RenderLayer* rootLayer, HitTestRecord& record, int x, int y, const QRect& area)
{
    QRect bounds;
    QRect backgroundClip;
    QRect foregroundClip;
    deriveClipRects(rootLayer, area, bounds, backgroundClip, foregroundClip);
    if (!stackingListsValid())
        rebuildStackingLists();
    rebuildOverflowList();

    // The reverse of the paint order: what is painted last is offered the point first.
    const auto tryList = [&](const QVector<RenderLayer*>* list) -> RenderLayer* {
        if (!list)
            return nullptr;
        for (int i = list->size() - 1; i >= 0; --i) {
            if (RenderLayer* hit = list->at(i)->hitTestTree(rootLayer, record, x, y, area))
                return hit;
        }
        return nullptr;
    };
    if (RenderLayer* hit = tryList(m_positiveList))
        return hit;
    if (RenderLayer* hit = tryList(m_overflowList))
        return hit;

    const int tx = bounds.x() - m_renderer->xPosition();
    const int ty = bounds.y() - m_renderer->yPosition() + m_renderer->cellExtraTop();
    const bool unclipped = paintsWithoutClipTests();
    if (unclipped || pointInArea(foregroundClip, x, y)) {
        // The layer's own element counts only in the background stage, after the negative list.
        if (m_renderer->hitTestPoint(record, x, y, tx, ty, 2, false) && record.innerNode
            && (m_renderer->isAnonymous() || record.innerNode != m_renderer->node()))
            return this;
    }

    if (RenderLayer* hit = tryList(m_negativeList))
        return hit;

    if (!unclipped && !pointInArea(backgroundClip, x, y))
        return nullptr;
    if (m_renderer->hitTestPoint(record, x, y, tx, ty, 1, false)) {
        // The object's own stage answers without naming a node; the layer's hit is its element.
        m_renderer->setHitTestInnerNode(record);
        return this;
    }
    return nullptr;
}

void RenderLayer::refreshHoverChain(HitTestRecord& record)
{
    // The root object stands for the document node and counts as anonymous, yet it is the layer
    // every hover test starts from; only other anonymous renderers have no document to update.
    if (record.readOnly || (!m_renderer->isCanvasObject() && (m_renderer->isAnonymous() || !m_renderer->node())))
        return;
    DOM::DocumentImpl* document = m_renderer->document();
    if (!document)
        return;
    DOM::NodeImpl* oldNode = document->hoverNode();
    DOM::NodeImpl* newNode = record.innerNode;
    if (oldNode == newNode && (!oldNode || oldNode->active() == record.active))
        return;

    // The document lets go of the old node below; it must outlive the walk of its chain.
    if (oldNode)
        oldNode->ref();
    document->setHoveredNode(newNode);
    document->setActivatedNode(record.active ? newNode : nullptr);

    RenderObject* oldObject = oldNode ? oldNode->renderer() : nullptr;
    RenderObject* newObject = newNode ? newNode->renderer() : nullptr;
    QSet<const RenderObject*> newChain;
    for (const RenderObject* o = newObject; o; o = hoverChainStep(o))
        newChain.insert(o);

    // Only the part of the old chain that the new one does not share loses its marks, so moving
    // between siblings leaves their common ancestors hovered.
    for (RenderObject* o = oldObject; o && !newChain.contains(o); o = hoverChainStep(o)) {
        o->setFlag(RenderObject::IsUnderMouse, false);
        if (!o->isAnonymous() && o->node()) {
            o->node()->setActive(false);
            o->node()->setHovered(false);
        }
    }
    for (RenderObject* o = newObject; o; o = hoverChainStep(o)) {
        o->setFlag(RenderObject::IsUnderMouse, true);
        if (!o->isAnonymous() && o->node()) {
            o->node()->setActive(record.active);
            o->node()->setHovered(true);
        }
    }
    if (oldNode)
        oldNode->deref();
}

} // namespace orvel
