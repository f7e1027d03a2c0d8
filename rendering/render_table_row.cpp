/*
 * Lets a table row pass its cells on to the section's grid, lays them out and keeps how far they
 * reach. addChild() has the section place a cell before linking it, or wraps loose content in an
 * anonymous cell. Changes that the grid cannot follow mark it to be built again through
 * markGridDirty(), while noteCellChanged() only has the touched rows fitted anew. The section sets
 * the row's height and position from the laid-out cells; at paint time it also draws the cells
 * unless the row has a layer.
 */
#include "rendering/render_table_row.h"

#include "core/document_impl.h"
#include "rendering/render_arena.h"
#include "rendering/render_canvas.h"
#include "rendering/render_table.h"
#include "rendering/render_table_cell.h"
#include "rendering/render_table_section.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderTableRow);

RenderTableRow::RenderTableRow(DOM::NodeImpl* node)
    : RenderBox(node)
{
    setFlag(IsInlineLevel, false);
}

RenderTableSection* RenderTableRow::section() const
{
    RenderObject* p = parent();
    return p && p->isTableSectionObject() ? static_cast<RenderTableSection*>(p) : nullptr;
}

RenderTable* RenderTableRow::table() const
{
    RenderTableSection* s = section();
    return s ? s->table() : nullptr;
}

bool RenderTableRow::needsOwnLayer() const
{
    return style() && style()->opacity() < 1.0f;
}

void RenderTableRow::markGridDirty()
{
    // A grid rebuilt settles every row again; only the reach needs telling.
    m_cellReachStale = true;
    if (RenderTableSection* s = section())
        s->markCellsDirty();
}

void RenderTableRow::noteCellChanged(const RenderTableCell* cell)
{
    m_cellReachStale = true;
    RenderTableSection* s = section();
    if (!s)
        return;
    // The rows whose cells changed are unsettled below, and positioned again at the next layout.
    s->forgetRowReach();
    if (cell) {
        s->unsettleRows(cell->firstRow(), cell->spannedRows());
        return;
    }
    for (RenderObject* child = firstChildRenderer(); child; child = child->nextSibling()) {
        if (child->isTableCellObject()) {
            const auto* c = static_cast<const RenderTableCell*>(child);
            s->unsettleRows(c->firstRow(), c->spannedRows());
        }
    }
}

const RowCellReach& RenderTableRow::cellReach()
{
    if (!m_cellReachStale)
        return m_cellReach;
    // Starts at the opposite integer limits, so a row without cells keeps them; the section tests
    // for them before adding a row's y. The vertical extents need no cell offset, as the section
    // places cells at y 0 in their row.
    RowCellReach reach;
    for (RenderObject* cell = firstChildRenderer(); cell; cell = cell->nextSibling()) {
        if (!cell->isTableCellObject())
            continue;
        reach.bottom = qMax(reach.bottom, cell->bottomExtent(false, true));
        reach.right = qMax(reach.right, cell->xPosition() + cell->rightExtent(false, true));
        reach.left = qMin(reach.left, cell->xPosition() + cell->leftExtent(false, true));
        reach.top = qMin(reach.top, cell->topExtent(false, true));
    }
    m_cellReach = reach;
    m_cellReachStale = false;
    return m_cellReach;
}

void RenderTableRow::setStyle(RenderStyle* newStyle)
{
    if (newStyle) {
        // Compared before RenderBox::setStyle() replaces the old style. Without a former style or
        // a section there is no placed height to go stale.
        if (style() && section() && style()->height() != newStyle->height())
            markGridDirty();
        newStyle->setDisplay(RenderStyle::TableRow);
    }
    RenderBox::setStyle(newStyle);
    RenderTableCell::forgetCollapsedBorders();
    setFlag(IsInlineLevel, false);
}

void RenderTableRow::addChild(RenderObject* child, RenderObject* before)
{
    if (!child)
        return;
    if (child->isTableCellObject()) {
        // A placed cell makes the section work every row out again; the reach is the row's own.
        m_cellReachStale = true;
        RenderTableSection* s = section();
        if (s) {
            s->forgetCellReach();
            s->placeCell(static_cast<RenderTableCell*>(child), this);
        }
        RenderBox::addChild(child, before);
        // Placement assumed the cell goes at the end of the last row.
        if (s && (before || nextSibling()))
            s->markCellsDirty();
        return;
    }
    if (isTableFormElement(child)) {
        RenderBox::addChild(child, before);
        return;
    }
    // When the insertion point, or the last child if there is none, is an anonymous cell, it takes
    // the content, so that a run of loose content shares one cell.
    RenderObject* ref = before ? before : lastChild();
    if (ref && ref->isAnonymous() && ref->isTableCellObject()) {
        ref->addChild(child);
        return;
    }
    // A non-cell inside an anonymous cell of this row: the child goes next to it. A non-cell that
    // is this row's own child (a form in the table) gets a cell of its own instead: handing it
    // back to this row would recurse for ever.
    if (ref && !ref->isTableCellObject() && ref->parent() && ref->parent() != this && ref->parent()->isAnonymous()) {
        ref->parent()->addChild(child, ref);
        return;
    }
    RenderArena* arena = renderArena();
    DOM::DocumentImpl* doc = document();
    auto* cell = arena && doc ? new (arena) RenderTableCell(doc) : nullptr;
    if (!cell)
        return;
    giveAnonymousTablePartStyle(cell, this, RenderStyle::TableCell);
    // This call takes the cell branch above, so the nesting ends there. The cell joins the row,
    // and with it the grid, before its content goes in.
    addChild(cell, before);
    cell->addChild(child);
}

RenderObject* RenderTableRow::detachChildLink(RenderObject* child)
{
    markGridDirty();
    return RenderBox::detachChildLink(child);
}

void RenderTableRow::detach()
{
    // The section is found through the parent link, so it is told before the row is detached.
    markGridDirty();
    RenderBox::detach();
}

void RenderTableRow::layout()
{
    RenderCanvas* root = rootObject();
    const bool printing = root && root->isPrinting();
    for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
        if (!child->isTableCellObject())
            continue;
        auto* cell = static_cast<RenderTableCell*>(child);
        if (printing) {
            cell->markNeedsLayout(true);
            const int before = cell->boxHeight();
            cell->layout();
            // A cell 40 high that grows to 65 as its content is pushed adds 25 to the row and to
            // the edges below it. The row's own top stays, as shiftRowEdges() moves just the edges
            // beyond the given y, here one past the top. A first layout, with a height of 0
            // before, shifts nothing.
            if (before > 0 && cell->hasPushedContent() && cell->boxHeight() != before) {
                const int delta = cell->boxHeight() - before;
                assignHeight(boxHeight() + delta);
                if (RenderTableSection* s = section())
                    s->shiftRowEdges(yPosition() + 1, delta);
                noteCellChanged(cell);
            }
            continue;
        }
        if (!cell->needsLayout())
            continue;
        if (flag(PreLayoutRepaintPending))
            cell->setFlag(PreLayoutRepaintPending, true);
        cell->resolveVerticalMargins();
        cell->layout();
        // The old alignment space belongs to the former height; the section sets it again when it
        // fits the cell to the row.
        cell->setAlignPadTop(0);
        cell->setAlignPadBottom(0);
        if (cell->hasPushedContent())
            setFlag(HasPushedContent, true);
    }
    setFlag(PreLayoutRepaintPending, false);
    markNeedsLayout(false);
}

void RenderTableRow::paint(PaintInfo& info, int tx, int ty)
{
    // Without a layer the section paints the cells, and painting them here too would draw them
    // twice.
    if (!ownLayer())
        return;
    RenderTableSection* s = section();
    for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
        if (!child->isTableCellObject())
            continue;
        auto* cell = static_cast<RenderTableCell*>(child);
        // Just the row's own backdrop is drawn here; those of the columns and the section come
        // from the section's paint, which leaves out the row's when it has a layer.
        if (s && (info.phase == PaintPhaseBackground || info.phase == PaintPhaseChildBackground))
            s->paintCellBackdrop(cell, info, tx + xPosition(), ty + yPosition(), this);
        if (!cell->ownLayer())
            cell->paint(info, tx + xPosition(), ty + yPosition());
    }
}

bool RenderTableRow::hitTestPoint(HitTestRecord& record, int x, int y, int tx, int ty, int action, bool inside)
{
    Q_UNUSED(inside);
    // Last to first, the reverse of the painting order in paint(), so that the later of two
    // overlapping cells is hit.
    for (RenderObject* child = lastChild(); child; child = child->previousSibling()) {
        if (child->ownLayer())
            continue;
        if (child->hitTestPoint(record, x, y, tx + xPosition(), ty + yPosition(), action, false))
            return true;
    }
    return false;
}

namespace {

RenderTableCell* firstCell(const RenderTableRow* row)
{
    for (RenderObject* child = row->firstChild(); child; child = child->nextSibling()) {
        if (child->isTableCellObject())
            return static_cast<RenderTableCell*>(child);
    }
    return nullptr;
}

RenderTableCell* lastCell(const RenderTableRow* row)
{
    for (RenderObject* child = row->lastChild(); child; child = child->previousSibling()) {
        if (child->isTableCellObject())
            return static_cast<RenderTableCell*>(child);
    }
    return nullptr;
}

} // namespace

// The four offset values come from the cells rather than the row's box, and are 0 for a row
// without cells.
int RenderTableRow::offsetWidth() const
{
    RenderTableCell* first = firstCell(this);
    RenderTableCell* last = lastCell(this);
    if (!first)
        return 0;
    return last->xPosition() + last->boxWidth() - first->xPosition();
}

int RenderTableRow::offsetHeight() const
{
    RenderTableCell* first = firstCell(this);
    return first ? first->offsetHeight() : 0;
}

int RenderTableRow::offsetLeft() const
{
    RenderTableCell* first = firstCell(this);
    return first ? first->offsetLeft() : 0;
}

int RenderTableRow::offsetTop() const
{
    RenderTableCell* first = firstCell(this);
    return first ? first->offsetTop() - first->alignPadTop() : 0;
}

} // namespace orvel
