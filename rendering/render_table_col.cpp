/*
 * Gives column elements their spans and walks them in order, so that a table column can be traced
 * to the element that covers it. Spans are read when a renderer is made, when its element is
 * refreshed and after a style is set. A walk settles on its first leaf when it is built; advance()
 * then adds that leaf's span to the column count and settles on the next leaf, until column() is
 * null. Changes to the elements drop the cells' resolved collapsed borders.
 */
#include "rendering/render_table_col.h"

#include "core/local_name_ids.h"
#include "html/html_table_element_impl.h"
#include "rendering/render_arena.h"
#include "rendering/render_table.h"
#include "rendering/render_table_cell.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderTableCol);

RenderTableCol::RenderTableCol(DOM::NodeImpl* node)
    : RenderBox(node)
{
    setFlag(IsInlineLevel, true);
    refreshFromElement();
}

bool RenderTableCol::isColumnGroup() const
{
    return style() && style()->display() == RenderStyle::TableColumnGroup;
}

bool RenderTableCol::acceptsChildren() const
{
    return isColumnGroup();
}

void RenderTableCol::refreshFromElement()
{
    // Which column element covers a column decides the collapsed borders at its sides.
    RenderTableCell::forgetCollapsedBorders();
    const quint16 tag = elementTagId();
    if (!isAnonymous() && node() && (tag == DOM::ID_COL || tag == DOM::ID_COLGROUP)) {
        m_span = static_cast<DOM::HTMLTableColElementImpl*>(node())->span();
        return;
    }
    // A display group without its element covers no column itself, while a display column covers
    // one.
    m_span = isColumnGroup() ? 0 : 1;
}

void RenderTableCol::addChild(RenderObject* child, RenderObject* before)
{
    RenderTableCell::forgetCollapsedBorders();
    RenderBox::addChild(child, before);
}

RenderObject* RenderTableCol::detachChildLink(RenderObject* child)
{
    RenderTableCell::forgetCollapsedBorders();
    return RenderBox::detachChildLink(child);
}

void RenderTableCol::setStyle(RenderStyle* newStyle)
{
    RenderBox::setStyle(newStyle);
    // An element that is not a col or colgroup takes its span from its display, which the first
    // style gives it.
    refreshFromElement();
}

TableColumnWalk::TableColumnWalk(const RenderTable* table, Caption caption)
    : m_table(table)
    , m_caption(caption)
{
    settle(table ? table->firstChild() : nullptr);
}

Length TableColumnWalk::layoutWidth() const
{
    if (!m_column || !m_column->style())
        return Length();
    const Length own = m_column->style()->width();
    return own.isAuto() ? m_groupWidth : own;
}

// The walk's next object after o: its next sibling, else (leaving a group) the group's.
static RenderObject* nextInWalk(RenderObject* o, Length& groupWidth)
{
    if (o->nextSibling())
        return o->nextSibling();
    RenderObject* p = o->parent();
    if (p && p->isTableColumnObject()) {
        // A group's width must not carry over to the leaves after it.
        groupWidth = Length();
        return p->nextSibling();
    }
    return nullptr;
}

void TableColumnWalk::settle(RenderObject* o)
{
    m_column = nullptr;
    while (o) {
        if (o->isTableColumnObject()) {
            auto* col = static_cast<RenderTableCol*>(o);
            // A column object with children is not a leaf: its width is kept for the leaves inside
            // and the walk goes down.
            if (col->firstChild()) {
                m_groupWidth = col->style() ? col->style()->width() : Length();
                o = col->firstChild();
                continue;
            }
            m_column = col;
            return;
        }
        const bool caption = o->parent() == m_table && o->style() && o->style()->display() == RenderStyle::TableCaption;
        // Any other child, such as a section, ends the walk with no current leaf.
        if (!caption || m_caption == StopAtCaption)
            return;
        o = nextInWalk(o, m_groupWidth);
    }
}

void TableColumnWalk::advance()
{
    if (!m_column)
        return;
    // Leaves of spans 2 and 3 start at columns 0 and 2, so column 4 is found in the second, whose
    // range is 2 to 4.
    m_firstColumn += m_column->span();
    settle(nextInWalk(m_column, m_groupWidth));
}

RenderTableCol* TableColumnWalk::find(const RenderTable* table, int column, int* first)
{
    for (TableColumnWalk walk(table, StepOverCaption); walk.column(); walk.advance()) {
        if (column >= walk.firstColumn() && column < walk.firstColumn() + walk.column()->span()) {
            if (first)
                *first = walk.firstColumn();
            return walk.column();
        }
    }
    return nullptr;
}

} // namespace orvel
