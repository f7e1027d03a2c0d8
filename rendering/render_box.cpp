#include "rendering/render_box.h"

#include "rendering/render_arena.h"
#include "rendering/render_layer.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderBox);

namespace {
int fixedOrZero(Length length)
{
    return length.isFixed() ? length.value() : 0;
}
} // namespace

RenderBox::RenderBox(DOM::NodeImpl* node)
    : RenderContainer(node)
{
}

void RenderBox::removeChild(RenderObject* child)
{
    detachChildLink(child);
}

void RenderBox::updateBoxFlags()
{
    const RenderStyle* s = style();
    if (!s)
        return;
    const int display = s->display();
    setFlag(IsInlineLevel,
        display == RenderStyle::Inline || display == RenderStyle::InlineBlock || display == RenderStyle::InlineTable);
    if (display == RenderStyle::InlineBlock || display == RenderStyle::InlineTable)
        setFlag(IsAtomicInline, true);
    setFlag(IsFloatingBox, s->isFloating() && !isTableCellObject());
    // The root object is always out of flow, which gives it the root layer.
    setFlag(IsOutOfFlowPositioned, s->isPositioned() || isRoot() || isCanvasObject());
    setFlag(IsRelativelyPositioned, s->position() == RenderStyle::RelativePosition);
    const RenderStyle::Overflow overflow = qMax(s->overflowX(), s->overflowY());
    setFlag(ClipsOverflow, overflow != RenderStyle::OverflowVisible && !isTableObject() && !isInlineObject());
    setMargins(fixedOrZero(s->marginTop()), fixedOrZero(s->marginBottom()), fixedOrZero(s->marginLeft()),
        fixedOrZero(s->marginRight()));

    RenderArena* arena = renderArena();
    if (needsOwnLayer()) {
        if (!m_layer && arena) {
            m_layer = new (arena) RenderLayer(this);
            if (m_layer && parent()) {
                if (RenderLayer* enclosing = parent()->enclosingLayer())
                    attachSubtreeLayers(enclosing, this);
            }
        }
    } else if (m_layer && arena) {
        RenderLayer* layer = m_layer;
        RenderLayer* parentLayer = layer->parent();
        m_layer = nullptr;
        // The children of the dropped layer move to the layer above.
        while (RenderLayer* child = layer->firstChild()) {
            layer->unlinkChild(child);
            if (parentLayer)
                parentLayer->linkChild(child);
        }
        layer->destroy(arena);
    }
}

void RenderBox::setMargins(int top, int bottom, int left, int right)
{
    m_marginTop = top;
    m_marginBottom = bottom;
    m_marginLeft = qint16(left);
    m_marginRight = qint16(right);
}

void RenderBox::setStyle(RenderStyle* newStyle)
{
    RenderContainer::setStyle(newStyle);
    updateBoxFlags();
}

void RenderBox::markWidthBoundsStale()
{
    invalidateWidthBounds();
    markNeedsLayout(true);
}

void RenderBox::setPosition(int x, int y)
{
    m_x = x;
    m_y = y;
}

bool RenderBox::locateInDocument(int& x, int& y, bool includeViewportScroll) const
{
    const bool placed = RenderObject::locateInDocument(x, y, includeViewportScroll);
    x += m_x;
    y += m_y;
    return placed;
}

int RenderBox::innerContentWidth() const
{
    return qMax(0, boxWidth() - borderLeftWidth() - borderRightWidth() - paddingLeft() - paddingRight());
}

int RenderBox::innerContentHeight() const
{
    return qMax(0, boxHeight() - borderTopWidth() - borderBottomWidth() - paddingTop() - paddingBottom());
}

void RenderBox::detach()
{
    RenderArena* arena = renderArena();
    detachChildren();
    if (m_layer && arena) {
        RenderLayer* layer = m_layer;
        m_layer = nullptr;
        layer->destroy(arena);
    }
    RenderObject::detach();
}

} // namespace orvel
