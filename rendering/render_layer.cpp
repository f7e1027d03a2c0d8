#include "rendering/render_layer.h"

#include "core/node_impl.h"
#include "rendering/render_arena.h"
#include "rendering/render_object.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderLayer);

RenderLayer::RenderLayer(RenderObject* renderer)
    : m_renderer(renderer)
{
}

void* RenderLayer::operator new(std::size_t size, RenderArena* arena)
{
    return arena ? arena->allocate(size) : nullptr;
}

void RenderLayer::operator delete(void* pointer, std::size_t size)
{
    *static_cast<std::size_t*>(pointer) = size;
}

void RenderLayer::operator delete(void*, RenderArena*) { }

void RenderLayer::destroy(RenderArena* arena)
{
    if (m_parent)
        m_parent->unlinkChild(this);
    while (m_firstChild)
        unlinkChild(m_firstChild);
    delete this;
    arena->free(*reinterpret_cast<std::size_t*>(this), this);
}

void RenderLayer::linkChild(RenderLayer* child, RenderLayer* before)
{
    if (before && before->m_parent != this)
        before = nullptr;
    child->m_parent = this;
    child->m_nextSibling = before;
    child->m_previousSibling = before ? before->m_previousSibling : m_lastChild;
    if (child->m_previousSibling)
        child->m_previousSibling->m_nextSibling = child;
    else
        m_firstChild = child;
    if (before)
        before->m_previousSibling = child;
    else
        m_lastChild = child;
    invalidateStackingLists();
}

void RenderLayer::unlinkChild(RenderLayer* child)
{
    if (child->m_parent != this)
        return;
    if (child->m_previousSibling)
        child->m_previousSibling->m_nextSibling = child->m_nextSibling;
    else
        m_firstChild = child->m_nextSibling;
    if (child->m_nextSibling)
        child->m_nextSibling->m_previousSibling = child->m_previousSibling;
    else
        m_lastChild = child->m_previousSibling;
    child->m_parent = child->m_previousSibling = child->m_nextSibling = nullptr;
    invalidateStackingLists();
}

RenderLayer* RenderLayer::stackingRoot() const
{
    for (RenderLayer* layer = m_parent; layer; layer = layer->m_parent) {
        const RenderObject* r = layer->renderer();
        if (r->isRoot() || (r->style() && !r->style()->hasAutoZIndex()))
            return layer;
    }
    return nullptr;
}

void RenderLayer::scheduleRepaintOfTree(int urgency, bool)
{
    m_renderer->invalidateDisplay(urgency);
    for (RenderLayer* child = m_firstChild; child; child = child->m_nextSibling)
        child->scheduleRepaintOfTree(urgency, false);
}

void RenderLayer::computeWidgetMaskRegions(RenderLayer*) { }

void RenderLayer::removeScrollShift(int& x, int& y) const
{
    x -= scrollX();
    y -= scrollY();
}

int RenderLayer::scrollWidth() const
{
    return m_renderer->overflowExtentWidth() - m_renderer->overflowExtentLeft();
}

int RenderLayer::scrollHeight() const
{
    return m_renderer->overflowExtentHeight() - m_renderer->overflowExtentTop();
}

bool RenderLayer::hitTest(HitTestRecord& record, int x, int y)
{
    // FIXME: z-order lists, clipping, and the hover and active marks land with layer hit testing;
    // until then child layers are tried last first, before the layer's own objects.
    for (RenderLayer* child = m_lastChild; child; child = child->m_previousSibling) {
        if (child->hitTest(record, x, y))
            return true;
    }
    int tx = 0;
    int ty = 0;
    if (RenderObject* parent = m_renderer->parent())
        parent->locateInDocument(tx, ty);
    const bool children = m_renderer->hitTestPoint(record, x, y, tx, ty, 2, false);
    const bool self = !children && m_renderer->hitTestPoint(record, x, y, tx, ty, 1, false);
    if (self)
        m_renderer->setHitTestInnerNode(record);
    if (!record.urlElement) {
        for (DOM::NodeImpl* n = record.innerNode; n; n = n->parentNode()) {
            if (n->flag(DOM::NodeImpl::LinkFlag)) {
                record.urlElement = n;
                break;
            }
        }
    }
    return children || self;
}

} // namespace orvel
