#include "rendering/inline_box.h"

#include "rendering/render_arena.h"
#include "rendering/render_object.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RootInlineBox);

InlineBox::InlineBox(RenderObject* object)
    : m_object(object)
{
}

void* InlineBox::operator new(std::size_t size, RenderArena* arena)
{
    return arena ? arena->allocate(size) : nullptr;
}

void InlineBox::operator delete(void* pointer, std::size_t size)
{
    // The arena takes the block back by size; discard() reads it from here.
    *static_cast<std::size_t*>(pointer) = size;
}

void InlineBox::operator delete(void*, RenderArena*) { }

void InlineBox::discard(RenderArena* arena, bool keepInParent)
{
    // A box never outlives its links: its parent forgets it here, and a discarded flow box
    // clears its children's parent, so either may go first.
    if (m_parent)
        m_parent->removeChild(this, !keepInParent);
    delete this;
    if (arena)
        arena->free(*reinterpret_cast<std::size_t*>(this), this);
}

void InlineBox::markStale()
{
    for (InlineBox* box = this; box; box = box->m_parent)
        box->m_stale = true;
}

RootInlineBox* InlineBox::root()
{
    InlineBox* box = this;
    while (box->m_parent)
        box = box->m_parent;
    return box->isRootBox() ? static_cast<RootInlineBox*>(box) : nullptr;
}

void InlineBox::paint(PaintInfo&, int, int) { }

bool InlineBox::hitTest(HitTestRecord&, int x, int y, int tx, int ty)
{
    return x >= tx + m_x && x < tx + m_x + m_width && y >= ty + m_y && y < ty + m_y + m_height;
}

void InlineFlowBox::discard(RenderArena* arena, bool keepInParent)
{
    // The children belong to their own objects, which discard them; here they only lose their parent.
    releaseChildren();
    InlineBox::discard(arena, keepInParent);
}

bool InlineFlowBox::hitTest(HitTestRecord& record, int x, int y, int tx, int ty)
{
    for (InlineBox* child = m_lastChild; child; child = child->prevOnLine()) {
        if (child->hitTest(record, x, y, tx, ty))
            return true;
    }
    return InlineBox::hitTest(record, x, y, tx, ty);
}

void InlineFlowBox::appendChild(InlineBox* child)
{
    child->setParentBox(this);
    child->setPrevOnLine(m_lastChild);
    child->setNextOnLine(nullptr);
    if (m_lastChild)
        m_lastChild->setNextOnLine(child);
    else
        m_firstChild = child;
    m_lastChild = child;
}

void InlineFlowBox::removeChild(InlineBox* child, bool markLineStale)
{
    if (child->parentBox() != this)
        return;
    if (child->prevOnLine())
        child->prevOnLine()->setNextOnLine(child->nextOnLine());
    else
        m_firstChild = child->nextOnLine();
    if (child->nextOnLine())
        child->nextOnLine()->setPrevOnLine(child->prevOnLine());
    else
        m_lastChild = child->prevOnLine();
    child->setParentBox(nullptr);
    child->setPrevOnLine(nullptr);
    child->setNextOnLine(nullptr);
    if (markLineStale)
        markStale();
}

void InlineFlowBox::releaseChildren()
{
    while (m_firstChild) {
        InlineBox* child = m_firstChild;
        m_firstChild = child->nextOnLine();
        child->setParentBox(nullptr);
        child->setPrevOnLine(nullptr);
        child->setNextOnLine(nullptr);
    }
    m_lastChild = nullptr;
}

} // namespace orvel
