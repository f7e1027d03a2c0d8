/*
 * Keeps a table section's cells in a grid of rows and column slots, fits and positions the rows,
 * and paints and hit-tests them. Cells enter through placeCell() as they are added; changes it
 * cannot follow mark the grid dirty until rebuildCells() fills it again from the children. A
 * layout then needs applyColumnWidths() first, as cell heights depend on widths, then
 * computeRowEdges(), then positionRows(), which also spreads extra height and gathers the cells'
 * reach. Much of the state remembers the last layout, so that a small change walks few rows;
 * forgetSettledRows() gives it up when cells are placed.
 */
#include "rendering/render_table_section.h"

#include "core/document_impl.h"
#include "rendering/render_arena.h"
#include "rendering/render_canvas.h"
#include "rendering/render_table.h"
#include "rendering/render_table_cell.h"
#include "rendering/render_table_col.h"
#include "rendering/render_table_row.h"

#include <QPainter>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderTableSection);

namespace {

bool alignsOnBaseline(const RenderTableCell* cell)
{
    // A cell without a style counts as baseline aligned. placeRowCells() groups the same values in
    // its own switch; the two lists have to agree, or a row would leave room for a baseline that
    // its cells are not moved to.
    switch (cell->style() ? cell->style()->verticalAlign() : RenderStyle::Baseline) {
    case RenderStyle::Baseline:
    case RenderStyle::Sub:
    case RenderStyle::Super:
    case RenderStyle::TextTop:
    case RenderStyle::TextBottom:
        return true;
    default:
        return false;
    }
}

// A cell's baseline counts only when it lies below the top of its content box.
bool hasContentBaseline(const RenderTableCell* cell)
{
    return cell->baselinePosition(true) > cell->borderTopWidth() + cell->paddingTop();
}

bool isAnonymousBlockChild(const RenderObject* o)
{
    return o->isAnonymous() && o->style() && o->style()->display() == RenderStyle::Block && o->node()
        && o->node()->isDocumentNode();
}

} // namespace

RenderTableSection::RenderTableSection(DOM::NodeImpl* node)
    : RenderBox(node)
{
    setFlag(IsInlineLevel, false);
}

RenderTableSection::~RenderTableSection()
{
    releaseRows();
}

RenderTable* RenderTableSection::table() const
{
    RenderObject* p = parent();
    return p && p->isTableObject() ? static_cast<RenderTable*>(p) : nullptr;
}

void RenderTableSection::setStyle(RenderStyle* newStyle)
{
    if (newStyle) {
        // The first style settles whether this is a header, footer or plain row group. A later
        // style takes over the display already held, so restyling cannot turn one kind into
        // another.
        if (style())
            newStyle->setDisplay(style()->display());
        else if (newStyle->display() != RenderStyle::TableHeaderGroup
            && newStyle->display() != RenderStyle::TableFooterGroup)
            newStyle->setDisplay(RenderStyle::TableRowGroup);
    }
    RenderBox::setStyle(newStyle);
    RenderTableCell::forgetCollapsedBorders();
    setFlag(IsInlineLevel, false);
}

int RenderTableSection::borderTopWidth() const
{
    // While the table collapses borders the section's own border takes no room, here and in the
    // three methods below. The first row edge and the cells' x positions are built on these
    // values.
    const RenderTable* t = table();
    return t && t->collapsesBorders() ? 0 : RenderBox::borderTopWidth();
}

int RenderTableSection::borderBottomWidth() const
{
    const RenderTable* t = table();
    return t && t->collapsesBorders() ? 0 : RenderBox::borderBottomWidth();
}

int RenderTableSection::borderLeftWidth() const
{
    const RenderTable* t = table();
    return t && t->collapsesBorders() ? 0 : RenderBox::borderLeftWidth();
}

int RenderTableSection::borderRightWidth() const
{
    const RenderTable* t = table();
    return t && t->collapsesBorders() ? 0 : RenderBox::borderRightWidth();
}

void RenderTableSection::forgetSettledRows()
{
    // The rows' own settled flags stay as they are: without a known fit keepsSettledRows() is
    // false, so the next computeRowEdges() and positionRows() go through every row whatever the
    // flags say.
    m_fitKnown = false;
    m_widthsApplied = false;
    m_edgesAsPositioned = false;
    m_allRowsKeepable = false;
}

void RenderTableSection::unsettleRows(int first, int count)
{
    // A span of 0 counts as one row, and the range is cut to the grid: a first row of -1 with a
    // count of 1 gives 0 to 0, so nothing is marked.
    const int begin = qMax(0, first);
    const int end = qMin(first + qMax(1, count), int(m_rowEntries.size()));
    for (int r = begin; r < end; ++r)
        m_rowEntries[r].settled = false;
    if (begin < end) {
        m_firstUnsettledRow = qMin(m_firstUnsettledRow, begin);
        m_lastUnsettledRow = qMax(m_lastUnsettledRow, end - 1);
        noteRowsUnsteady(begin, end - 1);
    }
}

void RenderTableSection::noteRowsUnsteady(int first, int last)
{
    if (!m_rowRuns)
        return;
    const int runs = int(m_rowRuns->runs.size());
    for (int k = first / RowRuns::length; k <= last / RowRuns::length && k < runs; ++k) {
        RowRuns::Run& run = m_rowRuns->runs[size_t(k)];
        if (!run.unsteady) {
            run.unsteady = true;
            m_rowRuns->unsteadyRuns.push_back(k);
        }
    }
}

void RenderTableSection::makeRowRuns()
{
    m_rowRuns = std::make_unique<RowRuns>();
    std::vector<RowRuns::Run>& runs = m_rowRuns->runs;
    // Sized by the edges, which are one more than the rows, so that the bottom edge has a run as
    // well. When the rows fill their runs exactly, the last run holds that edge alone.
    runs.resize(size_t((m_rowEdges.size() - 1) / RowRuns::length + 1));
    for (RowRuns::Run& run : runs)
        run.shift = new PositionShift;
    // The shifts start at nothing: the edges stand as they are, and each row joins where it is.
    const int rows = m_rowEntries.size();
    for (int r = 0; r < rows; ++r) {
        const TableRowEntry& entry = m_rowEntries.at(r);
        // From here on a row's position follows the shift of its run, which is what lets
        // shiftSettledRows() move many rows with one addition.
        if (entry.rowObject)
            entry.rowObject->joinShift(runs[size_t(r / RowRuns::length)].shift.get());
        if (!entry.settled || !entry.keepable)
            noteRowsUnsteady(r, r);
    }
}

void RenderTableSection::dropRowRuns()
{
    if (!m_rowRuns)
        return;
    // The shifts are added into the stored edges, so an edge reads the same before and after. Code
    // that works on m_rowEdges directly needs this done first: the raw numbers leave out what a
    // run has moved.
    int* edges = m_rowEdges.data();
    const int count = m_rowEdges.size();
    for (int i = 0; i < count; ++i)
        edges[i] += m_rowRuns->shiftOf(i);
    // The shifts go with the runs: the rows leave them first, where they are.
    RenderBox::childrenLeaveShifts(this);
    m_rowRuns.reset();
}

QVector<int> RenderTableSection::rowEdges() const
{
    QVector<int> edges(m_rowEdges.size());
    for (int i = 0; i < edges.size(); ++i)
        edges[i] = rowEdge(i);
    return edges;
}

RenderTableSection::FitInputs RenderTableSection::currentFitInputs() const
{
    FitInputs inputs;
    const RenderTable* t = table();
    if (!t)
        return inputs;
    // These are the values outside the rows that placeRowCells() depends on. positionRows()
    // compares them with those of the last layout and fits the cells again if one differs, so a
    // new dependency there needs a field here as well.
    inputs.verticalSpacing = t->verticalSpacing();
    inputs.horizontalSpacing = t->horizontalSpacing();
    inputs.borderTop = borderTopWidth();
    inputs.borderLeft = borderLeftWidth();
    inputs.width = boxWidth();
    inputs.rightToLeft = style() && style()->rightToLeft();
    inputs.tableHasHeight = t->style() && !t->style()->height().isAuto();
    inputs.columnEdges = t->columnEdges();
    return inputs;
}

bool RenderTableSection::keepsSettledRows() const
{
    const RenderTable* t = table();
    RenderCanvas* root = rootObject();
    // Collapsed borders are resolved from the neighbours, which a change may alter without
    // laying them out; printing moves rows to pages.
    return m_fitKnown && t && !t->collapsesBorders() && !(root && root->isPrinting()) && !m_cellsDirty
        && m_rowEdges.size() == m_rowEntries.size() + 1;
}

void RenderTableSection::markCellsDirty()
{
    RenderTableCell::forgetCollapsedBorders();
    m_cellsDirty = true;
    forgetCellReach();
    forgetSettledRows();
    if (RenderTable* t = table())
        t->markSectionsDirty();
}

void RenderTableSection::noteRowTouched(RenderObject* row, bool widthBounds)
{
    if (!m_markedRows || !m_markedRows->known[widthBounds])
        return;
    QVector<RenderObject*>& rows = m_markedRows->rows[widthBounds];
    if (rows.contains(row))
        return;
    // Past the limit the list is emptied and marked unknown, which makes takeMarkedRows() return
    // false and the caller visit every row. The limit also bounds the linear search above.
    if (rows.size() >= MarkedRows::limit) {
        m_markedRows->known[widthBounds] = false;
        rows.clear();
        return;
    }
    rows.append(row);
}

bool RenderTableSection::takeMarkedRows(bool widthBounds, QVector<RenderObject*>& rows)
{
    if (!m_markedRows)
        m_markedRows = std::make_unique<MarkedRows>();
    const bool known = m_markedRows->known[widthBounds];
    rows.clear();
    if (known)
        rows.swap(m_markedRows->rows[widthBounds]);
    // What is marked from here on is recorded for the next walk.
    m_markedRows->rows[widthBounds].clear();
    // True means that the list is complete from now on. That holds because the caller is about to
    // deal with every row marked so far, either from the list or, when false is returned, by
    // visiting all the children.
    m_markedRows->known[widthBounds] = true;
    return known;
}

void RenderTableSection::linkChildAtEnd(RenderObject* child)
{
    // The list is dropped when a child is linked or unlinked, so that it misses no row that came
    // in and keeps no pointer to one that left.
    forgetMarkedRows();
    RenderBox::linkChildAtEnd(child);
}

void RenderTableSection::linkChildBefore(RenderObject* child, RenderObject* before)
{
    forgetMarkedRows();
    RenderBox::linkChildBefore(child, before);
}

void RenderTableSection::layout()
{
    RenderCanvas* root = rootObject();
    QVector<RenderObject*> rows;
    // The list is taken first, even when printing, so that recording starts afresh before the rows
    // are laid out. A false result, or printing, calls for the full walk over the children.
    if (!takeMarkedRows(false, rows) || (root && root->isPrinting())) {
        RenderBox::layout();
        return;
    }
    // A row that is not marked carries no page-break flag the section has not already taken.
    for (RenderObject* child : rows) {
        if (child->parent() == this)
            layOutChild(child);
    }
    markNeedsLayout(false);
}

void RenderTableSection::addChild(RenderObject* child, RenderObject* before)
{
    RenderTableCell::forgetCollapsedBorders();
    if (!child)
        return;
    if (!child->isTableRowObject()) {
        if (isTableFormElement(child)) {
            forgetCellReach();
            RenderBox::addChild(child, before);
            return;
        }
        // Loose content joins an anonymous row where it can: the child at the insertion point
        // itself, or, when that lies inside anonymous boxes, the row found by climbing out of
        // them. The climb stops at a row, at a parent that is not anonymous, or at the section's
        // own child.
        RenderObject* p = before ? before : lastChild();
        if (p) {
            if (p->isAnonymous() && p->isTableRowObject()) {
                p->addChild(child);
                return;
            }
            while (p->parent() && p->parent() != this && p->parent()->isAnonymous() && !p->isTableRowObject())
                p = p->parent();
            if (p->isAnonymous() && p->isTableRowObject()) {
                p->addChild(child, before);
                return;
            }
        }
        RenderArena* arena = renderArena();
        DOM::DocumentImpl* doc = document();
        auto* row = arena && doc ? new (arena) RenderTableRow(doc) : nullptr;
        if (!row)
            return;
        giveAnonymousTablePartStyle(row, this, RenderStyle::TableRow);
        addChild(row, before);
        row->addChild(child);
        return;
    }

    auto* row = static_cast<RenderTableRow*>(child);
    forgetCellReach();
    // The grid assumes rows arrive at the end, empty, and cells after them.
    if (before || row->firstChild())
        markCellsDirty();
    // The entry goes at the end of the grid even when the row is inserted before another; the
    // dirty mark set above has the order put right when the grid is built again.
    ++m_fillRow;
    m_fillColumn = 0;
    growRows(m_fillRow + 1);
    m_rowEntries[m_fillRow].rowObject = row;
    if (!before) {
        const Length h = row->style() ? row->style()->height() : Length();
        m_rowEntries[m_fillRow].heightLength = h.isRelative() ? Length() : h;
    }
    RenderBox::addChild(child, before);
}

RenderObject* RenderTableSection::detachChildLink(RenderObject* child)
{
    markCellsDirty();
    forgetMarkedRows();
    return RenderBox::detachChildLink(child);
}

void RenderTableSection::detach()
{
    if (RenderTable* t = table())
        t->markSectionsDirty();
    RenderBox::detach();
}

void RenderTableSection::growRows(int count)
{
    const RenderTable* t = table();
    // Rows get a slot for each effective column the table has now, or one without a table. The
    // grid gains rows here and loses them only in rebuildCells(), which starts from an empty one.
    const int columns = t ? t->effectiveColumnCount() : 1;
    if (m_rowEntries.size() < count) {
        forgetSettledRows();
        RenderTableCell::forgetCollapsedBorders();
    }
    while (m_rowEntries.size() < count) {
        TableRowEntry entry;
        entry.cellSlots.resize(columns);
        m_rowEntries.append(entry);
    }
}

void RenderTableSection::releaseRows()
{
    RenderTableCell::forgetCollapsedBorders();
    for (int r = m_rowEntries.size() - 1; r >= 0; --r)
        m_rowEntries[r].cellSlots.clear();
}

int RenderTableSection::occupiedColumnCount() const
{
    int last = 0;
    for (const TableRowEntry& entry : m_rowEntries) {
        // Each row is searched from its right end down to the best column so far. Rows filled up
        // to slots 1 and 3 give 3, so the answer is 4; a section with no cells still answers 1.
        for (int c = entry.cellSlots.size() - 1; c > last; --c) {
            if (!entry.cellSlots.at(c).isEmpty()) {
                last = c;
                break;
            }
        }
    }
    return last + 1;
}

bool RenderTableSection::isRowEmpty(int row) const
{
    // Empty and covered slots do not count. A cell spanning down from above does, as placeCell()
    // puts it in its first slot in the rows it spans.
    for (const TableSlot& slot : m_rowEntries.at(row).cellSlots) {
        if (slot.cell())
            return false;
    }
    return true;
}

RenderTableCell* RenderTableSection::cellCovering(int row, int column) const
{
    if (row < 0 || row >= m_rowEntries.size())
        return nullptr;
    const QVector<TableSlot>& rowSlots = m_rowEntries.at(row).cellSlots;
    if (column < 0 || column >= rowSlots.size())
        return nullptr;
    // A covered slot belongs to the cell to its left: for a cell over slots 1 to 3, asking for
    // slot 3 steps back to 1. An empty slot gives null.
    while (column > 0 && rowSlots.at(column).isCovered())
        --column;
    return rowSlots.at(column).cell();
}

void RenderTableSection::columnDivided(int position)
{
    RenderTableCell::forgetCollapsedBorders();
    forgetSettledRows();
    for (TableRowEntry& entry : m_rowEntries) {
        QVector<TableSlot>& rowSlots = entry.cellSlots;
        if (position >= rowSlots.size())
            continue;
        // A cell that held the whole column now holds both halves, so the new slot is covered; an
        // empty column gives two empty ones. The copy is taken first, as insert() moves the slots.
        const TableSlot at = rowSlots.at(position);
        rowSlots.insert(position + 1, at.isEmpty() ? TableSlot() : TableSlot::covered());
    }
    if (m_fillColumn > position)
        ++m_fillColumn;
}

void RenderTableSection::columnAppended()
{
    RenderTableCell::forgetCollapsedBorders();
    forgetSettledRows();
    for (TableRowEntry& entry : m_rowEntries)
        entry.cellSlots.append(TableSlot());
}

void RenderTableSection::widenRows(int columns)
{
    RenderTableCell::forgetCollapsedBorders();
    for (TableRowEntry& entry : m_rowEntries) {
        if (entry.cellSlots.size() < columns)
            entry.cellSlots.resize(columns);
    }
}

void RenderTableSection::rebuildCells()
{
    // The fill position starts before the first row, as each row found steps it on. The open spans
    // are emptied too: they hold cells by their place in the old grid and would cover slots of the
    // new one.
    m_fillRow = -1;
    m_fillColumn = 0;
    releaseRows();
    m_rowEntries.clear();
    m_openColumnSpans.clear();
    m_openRowSpans.clear();
    for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
        if (!child->isTableRowObject())
            continue;
        auto* row = static_cast<RenderTableRow*>(child);
        ++m_fillRow;
        m_fillColumn = 0;
        growRows(m_fillRow + 1);
        m_rowEntries[m_fillRow].rowObject = row;
        for (RenderObject* c = row->firstChild(); c; c = c->nextSibling()) {
            if (!c->isTableCellObject())
                continue;
            auto* cell = static_cast<RenderTableCell*>(c);
            // Spans grown by earlier placements (a span of 0) start again from the element.
            cell->readSpansFromElement();
            placeCell(cell, row);
        }
    }
    m_cellsDirty = false;
    RenderTableCell::forgetCollapsedBorders();
    forgetSettledRows();
    markNeedsLayout(true);
}

// Cells with a column span of 0 that started in earlier rows widen to the table's new columns.
void RenderTableSection::coverOpenColumnSpans(int n)
{
    const RenderTable* t = table();
    // The keys are effective columns in rising order, so the loop ends at the first cell that
    // already reaches n. A cell keyed 2 with n at 4, one table column each, covers slots 2 and 3
    // where free, grows its span by 2 and is keyed 4.
    while (!m_openColumnSpans.empty()) {
        auto first = m_openColumnSpans.begin();
        const int k = first->first;
        if (k >= n)
            break;
        std::vector<RenderTableCell*> cells;
        for (auto it = m_openColumnSpans.begin(); it != m_openColumnSpans.end() && it->first == k;)
            cells.push_back(it->second), it = m_openColumnSpans.erase(it);
        for (RenderTableCell* cell : cells) {
            const int row = cell->firstRow();
            if (row >= 0 && row < m_rowEntries.size()) {
                QVector<TableSlot>& rowSlots = m_rowEntries[row].cellSlots;
                for (int c = k; c < n && c < rowSlots.size(); ++c) {
                    if (rowSlots.at(c).isEmpty())
                        rowSlots[c] = TableSlot::covered();
                }
            }
            // Spans count table columns: the growth is what effective columns k to n stand for.
            cell->setSpannedColumns(cell->spannedColumns() + t->absoluteColumnOf(n) - t->absoluteColumnOf(k));
            m_openColumnSpans.emplace(n, cell);
        }
    }
}

// Cells with a row span of 0 from the rows above take their columns in the row being filled.
void RenderTableSection::enterOpenRowSpans(QVector<bool>& reserved)
{
    // Each key is the next row a cell will enter. The cells move on to the following row's key
    // below, so of the calls placeCell() makes for one row, the first finds them and the later
    // ones find none.
    auto range = m_openRowSpans.equal_range(m_fillRow);
    std::vector<RenderTableCell*> cells;
    for (auto it = range.first; it != range.second; ++it)
        cells.push_back(it->second);
    m_openRowSpans.erase(range.first, range.second);
    const RenderTable* t = table();
    QVector<TableSlot>& rowSlots = m_rowEntries[m_fillRow].cellSlots;
    for (RenderTableCell* cell : cells) {
        if (cell->spannedColumns() != 0 && t) {
            // The cell's first column is an HTML column number: it is turned into a slot through
            // the spans, and its columns stop at the row's end.
            const int start = t->effectiveIndexOf(cell->firstColumn());
            const int end = t->effectiveIndexOf(cell->firstColumn() + cell->spannedColumns());
            // A slot already in use is left alone, but the column is reserved either way, and step
            // 8 of placeCell() passes over reserved columns.
            for (int c = start; c < end && c < rowSlots.size(); ++c) {
                if (rowSlots.at(c).isEmpty())
                    rowSlots[c] = c == start ? TableSlot(cell) : TableSlot::covered();
                if (c >= reserved.size())
                    reserved.resize(c + 1);
                reserved[c] = true;
            }
        }
        cell->setSpannedRows(cell->spannedRows() + 1);
        m_openRowSpans.emplace(m_fillRow + 1, cell);
    }
}

// The columns a cell with a column span of 0 gets from the column element it starts in: what
// the element covers, less what earlier cells of the row already take of it.
int RenderTableSection::spanFromColumnElement()
{
    const RenderTable* t = table();
    // A result of -1 tells placeCell() that no column element decides, and the cell's span stays
    // open instead.
    if (!t || !t->hasColumnElements())
        return -1;
    const int absolute = t->absoluteColumnOf(m_fillColumn);
    int elementFirst = 0;
    RenderTableCol* col = TableColumnWalk::find(t, absolute, &elementFirst);
    if (!col)
        return -1;
    // Step from the element's first column to the fill column over what the row holds there: a
    // cell counts its span, a covered or empty slot one column.
    const QVector<TableSlot>& rowSlots = m_rowEntries.at(m_fillRow).cellSlots;
    int taken = 0;
    int c = t->effectiveIndexOf(elementFirst);
    while (c < m_fillColumn && c < rowSlots.size()) {
        RenderTableCell* other = rowSlots.at(c).cell();
        const int step = other ? qMax(1, int(other->spannedColumns())) : 1;
        taken += step;
        c += other ? qMax(1, t->effectiveIndexOf(other->firstColumn() + step) - c) : 1;
    }
    // For an element over columns 2 to 5, a row with a single-column cell at 2 and the fill column
    // at 3 gives 4 less 1, so a span of 3. The result is at least 1 even when earlier cells took
    // the lot.
    return qMax(1, col->span() - taken);
}

void RenderTableSection::placeCell(RenderTableCell* cell, RenderTableRow* row)
{
    // Cells have to arrive in row order with their row already entered, since the slot is found
    // from m_fillRow and m_fillColumn alone. A negative m_fillRow means that no row has been
    // entered, and nothing is placed.
    RenderTable* t = table();
    if (!t || !cell || m_fillRow < 0)
        return;
    forgetSettledRows();
    int n = t->effectiveColumnCount();
    // 1. The next free slot of the row.
    {
        const QVector<TableSlot>& rowSlots = m_rowEntries.at(m_fillRow).cellSlots;
        while (m_fillColumn < n && m_fillColumn < rowSlots.size() && !rowSlots.at(m_fillColumn).isEmpty())
            ++m_fillColumn;
    }
    int rs = cell->spannedRows();
    int cs = cell->spannedColumns();

    // 2. A sized cell of one row raises the row's specified height.
    if (rs == 1 && cell->style()) {
        // The largest fixed height wins among fixed ones, and a percentage replaces a fixed height
        // but not the other way round. Cells of 20, 50% and 80 leave the row at 50%.
        const Length h = cell->style()->height();
        Length& rowHeight = m_rowEntries[m_fillRow].heightLength;
        if (h.value() > 0 && h.isFixed()) {
            if (rowHeight.isAuto() || rowHeight.isRelative() || (rowHeight.isFixed() && rowHeight.value() < h.value()))
                rowHeight = h;
        } else if (h.value() > 0 && h.isPercent()) {
            if (!rowHeight.isPercent() || rowHeight.value() < h.value())
                rowHeight = h;
        }
    }

    // 3.
    growRows(m_fillRow + (rs == 0 ? 1 : rs));
    m_rowEntries[m_fillRow].rowObject = row;
    const int start = m_fillColumn;

    // 4. Open column spans.
    if (!m_openColumnSpans.empty() && m_openColumnSpans.begin()->first < m_fillColumn) {
        if (m_fillColumn >= n) {
            t->appendEffectiveColumn(qMax(1, cs));
            n = t->effectiveColumnCount();
        }
        coverOpenColumnSpans(n);
    }

    // 5. Open row spans.
    QVector<bool> reserved;
    enterOpenRowSpans(reserved);

    // 6. A column span of 0.
    if (cs == 0) {
        // A column element settles the span. Without one the cell takes the rest of the table and
        // stays open: at column 2 of 5 single columns it gets a span of 3 under the key 5.
        const int fromElement = spanFromColumnElement();
        if (fromElement > 0) {
            cs = fromElement;
        } else {
            // Keyed with the first column the cell does not cover yet, so that it grows by exactly
            // the columns added after it.
            cs = qMax(1, t->absoluteColumnOf(n) - t->absoluteColumnOf(m_fillColumn));
            m_openColumnSpans.emplace(qMax(n, m_fillColumn + 1), cell);
        }
        cell->setSpannedColumns(cs);
    }

    // 7. A row span of 0.
    if (rs == 0) {
        cell->setSpannedRows(1);
        m_openRowSpans.emplace(m_fillRow + 1, cell);
        rs = 1;
    }

    // 8. Cover the columns.
    TableSlot value(cell);
    // Each turn takes one effective column, dividing it when the cell needs less than it stands
    // for. With a span of 3 over two columns of 2, the first is taken whole, then the second is
    // divided and its first half covered. The first slot gets the cell itself, the later ones are
    // marked covered.
    while (cs != 0) {
        int f;
        if (m_fillColumn < n) {
            if (cs < t->spanOfColumn(m_fillColumn))
                t->divideColumn(m_fillColumn, cs);
            f = t->spanOfColumn(m_fillColumn);
        } else {
            t->appendEffectiveColumn(cs);
            f = cs;
        }
        n = t->effectiveColumnCount();
        while (m_fillColumn < reserved.size() && reserved.at(m_fillColumn))
            ++m_fillColumn;
        // The rows below get the same slot contents, which is how endsInRow() and the painting
        // tell that the cell goes on. A slot already taken by another cell keeps it.
        for (int r = m_fillRow; r < m_fillRow + rs && r < m_rowEntries.size(); ++r) {
            QVector<TableSlot>& rowSlots = m_rowEntries[r].cellSlots;
            if (m_fillColumn < rowSlots.size() && rowSlots.at(m_fillColumn).isEmpty())
                rowSlots[m_fillColumn] = value;
        }
        ++m_fillColumn;
        if (cs <= f)
            break;
        cs -= f;
        value = TableSlot::covered();
    }

    // 9.
    cell->setFirstRow(m_fillRow);
    cell->setFirstColumn(t->absoluteColumnOf(start));
}

bool RenderTableSection::endsInRow(int row, int column) const
{
    // A cell ends where the slot below differs, or at the last row even if its span says more.
    // Fitting goes by this, so a spanning cell is measured and aligned in its last row.
    if (row + 1 >= m_rowEntries.size())
        return true;
    const QVector<TableSlot>& next = m_rowEntries.at(row + 1).cellSlots;
    return column >= next.size() || next.at(column) != m_rowEntries.at(row).cellSlots.at(column);
}

bool RenderTableSection::relayoutPercentHeightChildren(RenderTableCell* cell)
{
    if (!cell)
        return false;
    // The children are only marked, both themselves and the boxes above them up to the cell; the
    // caller has to give the cell a height and lay it out.
    bool changed = false;
    for (RenderObject* child = cell->firstChildRenderer(); child; child = child->nextSibling()) {
        if (!child->isTextObject() && child->style() && child->style()->height().isPercent()) {
            child->markNeedsLayout(true, false);
            cell->markChildNeedsLayout(true, false);
            changed = true;
        } else if (isAnonymousBlockChild(child)) {
            // The same search one level down, with the anonymous block in the cell's place.
            bool inner = false;
            for (RenderObject* g = child->firstChildRenderer(); g; g = g->nextSibling()) {
                if (!g->isTextObject() && g->style() && g->style()->height().isPercent()) {
                    g->markNeedsLayout(true, false);
                    child->markChildNeedsLayout(true, false);
                    inner = true;
                }
            }
            if (inner) {
                cell->markChildNeedsLayout(true, false);
                // Lets computeRowEdges() reach through the anonymous blocks when it takes the
                // imposed height back.
                cell->setHasNestedPercentHeight(true);
                changed = true;
            }
        }
    }
    return changed;
}

void RenderTableSection::computeRowEdges()
{
    const RenderTable* t = table();
    const int vs = t ? t->verticalSpacing() : 0;
    RenderCanvas* root = rootObject();
    const bool printing = root && root->isPrinting();
    const int rows = m_rowEntries.size();
    // A settled row's height follows from the edge above it as the last layout found it.
    const bool keep
        = keepsSettledRows() && m_fitInputs.verticalSpacing == vs && m_fitInputs.borderTop == borderTopWidth();
    // While every row keeps its height and the edges are those the rows were positioned at, the
    // edges above the first unsettled row stand, and so do those below the last one once an
    // edge there comes out as it was: only the rows between are walked.
    const bool narrow = keep && m_edgesAsPositioned && m_allRowsKeepable;
    // Any other walk works every edge out: the runs would only slow it down.
    if (!narrow)
        dropRowRuns();
    if (!keep)
        m_rowEdges.fill(0, rows + 1);
    // The first row starts below the section's border and one spacing: a border of 2 and a spacing
    // of 3 put it at 5.
    setRowEdge(0, borderTopWidth() + vs);
    const int from = narrow ? qMin(m_firstUnsettledRow, rows) : 0;
    m_changedRowsFrom = from;
    m_changedRowsTo = rows;
    m_changedRowsKnown = narrow;
    m_shiftedRowsFrom = rows;
    m_shiftDelta = 0;
    bool allKeepable = true;

    for (int r = from; r < rows; ++r) {
        TableRowEntry& entry = m_rowEntries[r];
        if (keep && entry.settled && entry.keepable) {
            const int edge = rowEdge(r) + entry.ownHeight;
            if (narrow && r > m_lastUnsettledRow) {
                const int below = rowEdge(r + 1);
                if (edge == below) {
                    m_changedRowsTo = r + 1;
                    break;
                }
                // Every row from here on keeps its height: they all move by the same amount, and
                // their cells stay where they are inside them.
                if (shiftSettledRows(r, edge - below)) {
                    // Rows from here on are left to the shift that shiftSettledRows() recorded: an
                    // edge that was 130 and is now 150 moves them by 20. When it refuses, the walk
                    // goes on row by row.
                    m_changedRowsTo = r;
                    break;
                }
            }
            setRowEdge(r + 1, edge);
            continue;
        }
        bool keepable = true;
        const int rowSpacing = entry.rowObject ? vs : 0;
        const int top = rowEdge(r);
        entry.baseline = 0;
        entry.hasSizedCell = false;
        // Percent heights count as 0 here; distributeExtraHeight() deals with them once there is
        // height to give. A top of 5, a height of 20 and a spacing of 3 put the bottom at 28 at
        // least.
        const int specified = entry.heightLength.isFixed() ? entry.heightLength.value() : 0;
        int bottom = qMax(0, top + specified + rowSpacing);

        int largestBaseline = 0;
        int largestDescent = 0;
        for (int c = 0; c < entry.cellSlots.size(); ++c) {
            RenderTableCell* cell = entry.cellSlots.at(c).cell();
            if (!cell || !endsInRow(r, c))
                continue;
            const int first = qMax(0, r - cell->spannedRows() + 1);
            // The height left for this row depends on where the spanned rows above begin, so it
            // cannot be kept from one layout to the next.
            if (first != r)
                keepable = false;
            // The last layout forced this height on the cell for its percent-height children. It
            // is taken off so that the cell shows its natural height again; otherwise the row
            // would be measured by its own former height.
            if (cell->imposedContentHeight() >= 0) {
                keepable = false;
                cell->setImposedContentHeight(-1);
                cell->markChildNeedsLayout(true, false);
                if (cell->hasNestedPercentHeight()) {
                    for (RenderObject* child = cell->firstChildRenderer(); child; child = child->nextSibling()) {
                        if (isAnonymousBlockChild(child))
                            child->markChildNeedsLayout(true, false);
                    }
                }
            }
            if (printing)
                cell->markNeedsLayout(true);
            if (cell->needsLayout())
                cell->layout();

            const Length cellHeight = cell->style() ? cell->style()->height() : Length();
            int h = cellHeight.isFixed()                          ? cellHeight.value()
                : (cellHeight.isAuto() || cellHeight.isPercent()) ? 0
                                                                  : -1;
            h = qMax(h, cell->boxHeight());
            if (!cellHeight.isAuto())
                entry.hasSizedCell = true;
            // A spanning cell is measured from the top of its first row. Starting at 0 with a
            // height of 50, it needs an edge of 52 here with a spacing of 2; if the rows above
            // already take 30, this row supplies the rest.
            const int firstTop = first == r ? top : rowEdge(first);
            bottom = qMax(bottom, firstTop + h + rowSpacing);

            if (alignsOnBaseline(cell) && hasContentBaseline(cell)) {
                const int baseline = cell->baselinePosition(true);
                largestBaseline = qMax(largestBaseline, baseline);
                // The descent contains the row's top, so baseline plus descent is an edge, not a
                // height. At top 100, cells of height 40 and 30 with baselines at 30 and 10 give
                // descents of 110 and 120, so the bottom is at least 150 before spacing: 30 above
                // the common baseline and 20 below.
                largestDescent = qMax(largestDescent, firstTop + h - baseline);
            }
        }
        if (largestBaseline != 0) {
            bottom = qMax(bottom, largestBaseline + largestDescent + rowSpacing);
            entry.baseline = largestBaseline;
        }
        // Keeps the edges from descending, which the bisection in paintRange() counts on.
        bottom = qMax(bottom, top);
        setRowEdge(r + 1, bottom);
        entry.ownHeight = bottom - top;
        entry.keepable = keepable;
        if (!keepable)
            noteRowsUnsteady(r, r);
        allKeepable = allKeepable && keepable;
    }
    // A walk over every row tells whether all of them keep; a narrow one can only lose that.
    m_allRowsKeepable
        = (from == 0 && m_changedRowsTo == rows && !narrow) ? allKeepable : m_allRowsKeepable && allKeepable;
}

int RenderTableSection::gridRowOf(const RenderObject* row)
{
    for (const RenderObject* child = row->firstChildRenderer(); child; child = child->nextSibling()) {
        if (child->isTableCellObject())
            return static_cast<const RenderTableCell*>(child)->firstRow();
    }
    return -1;
}

int RenderTableSection::firstRowMovedByRun(int first) const
{
    // The runs after first's own move as a whole once there is a whole one of them; the rows
    // before that, and all of them in a short section, are moved one by one.
    const int rows = m_rowEntries.size();
    // The run that holds first is moved row by row even if first begins it. If runs held 10 rows,
    // a shift from row 13 would use runs from row 20 on in a section of 35 rows, but in one of 25
    // it would move the rows one by one.
    const int wholeFrom = (first / RowRuns::length + 1) * RowRuns::length;
    return wholeFrom + RowRuns::length <= rows ? wholeFrom : rows;
}

bool RenderTableSection::shiftSettledRows(int first, int delta)
{
    const int rows = m_rowEntries.size();
    const int wholeFrom = firstRowMovedByRun(first);
    const bool byRuns = wholeFrom < rows;
    const TableRowEntry* entries = m_rowEntries.constData();
    // The rows are checked before an edge is changed, so a refusal leaves the edges as the walk
    // set them.
    for (int r = first; r < wholeFrom; ++r) {
        if (!entries[r].settled || !entries[r].keepable)
            return false;
    }
    if (byRuns) {
        if (!m_rowRuns)
            makeRowRuns();
        if (!runsSteadyFrom(wholeFrom / RowRuns::length))
            return false;
#ifndef QT_NO_DEBUG
        // A run moves its rows and edges alike: each row must stand at its edge already.
        for (int r = wholeFrom; r < rows; ++r) {
            const RenderTableRow* row = entries[r].rowObject;
            Q_ASSERT_X(!row
                    || (row->positionShift() == m_rowRuns->runs[size_t(r / RowRuns::length)].shift.get()
                        && row->yPosition() == rowEdge(r)),
                "RenderTableSection", "a row of a run is not at its edge");
        }
#endif
    }
    // The edge of first is the walk's already; the bottom edge moves with the last row.
    int* edges = m_rowEdges.data();
    for (int e = first + 1; e < (byRuns ? wholeFrom : rows + 1); ++e)
        edges[e] += delta;
    if (byRuns) {
        std::vector<RowRuns::Run>& runs = m_rowRuns->runs;
        // One addition per run moves its rows and edges together, as rowEdge() and the joined rows
        // both take the shift into account.
        for (size_t k = size_t(wholeFrom / RowRuns::length); k < runs.size(); ++k)
            runs[k].shift.get()->delta += delta;
    }
    m_shiftedRowsFrom = first;
    m_shiftDelta = delta;
    return true;
}

bool RenderTableSection::runsSteadyFrom(int firstRun)
{
    const int rows = m_rowEntries.size();
    const TableRowEntry* entries = m_rowEntries.constData();
    std::vector<int>& marked = m_rowRuns->unsteadyRuns;
    // Runs off the list are taken as steady, so code that unsettles a row has to report it through
    // noteRowsUnsteady(). Runs before firstRun stay listed for a later call.
    for (size_t i = 0; i < marked.size();) {
        const int k = marked[i];
        if (k < firstRun) {
            ++i;
            continue;
        }
        const int end = qMin((k + 1) * RowRuns::length, rows);
        for (int r = k * RowRuns::length; r < end; ++r) {
            if (!entries[r].settled || !entries[r].keepable)
                return false;
        }
        m_rowRuns->runs[size_t(k)].unsteady = false;
        marked[i] = marked.back();
        marked.pop_back();
    }
    return true;
}

void RenderTableSection::distributeExtraHeight(int extra)
{
    // Every edge moves apart from the others.
    dropRowRuns();
    // The rows no longer have the heights their cells gave them, so the next walk must not take
    // these edges as a base.
    m_edgesAsPositioned = false;
    const int rows = m_rowEntries.size();
    int remaining = extra;
    // Heights before the distribution.
    QVector<int> heights(rows);
    for (int r = 0; r < rows; ++r)
        heights[r] = m_rowEdges.at(r + 1) - m_rowEdges.at(r);

    int percentTotal = 0;
    int autoRows = 0;
    for (int r = 0; r < rows; ++r) {
        const Length h = m_rowEntries.at(r).heightLength;
        if (h.isPercent())
            percentTotal += h.value();
        else if (h.isAuto() && !isRowEmpty(r))
            ++autoRows;
    }

    if (percentTotal != 0) {
        // Percent values are measured against 12800 here. The sum runs down row by row, and once
        // it is used up later percent rows get nothing.
        percentTotal = qMin(percentTotal, 12800);
        const qint64 total = qint64(m_rowEdges.at(rows)) + extra;
        int add = 0;
        for (int r = 0; r < rows; ++r) {
            const Length h = m_rowEntries.at(r).heightLength;
            if (h.isPercent() && percentTotal > 0) {
                // With a final height of 300, a row of 6400 wants 150; if it is 90 high it grows
                // by 60, or by what remains. A row already higher than it wants keeps its height.
                // The product is worked out in 64 bits.
                const int want = int(h.value() * total / 12800) - heights.at(r);
                const int grow = qMax(0, qMin(remaining, want));
                remaining -= grow;
                add += grow;
                percentTotal -= h.value();
            }
            m_rowEdges[r + 1] += add;
        }
    }

    if (autoRows != 0) {
        // Even shares, rounded down: 100 over three auto rows gives 33 each and leaves 1 for the
        // steps below.
        const int share = remaining / autoRows;
        int add = 0;
        for (int r = 0; r < rows; ++r) {
            const Length h = m_rowEntries.at(r).heightLength;
            if (h.isAuto() && !isRowEmpty(r))
                add += share;
            m_rowEdges[r + 1] += add;
        }
        remaining -= add;
    }

    if (remaining > 0 && m_rowEdges.at(rows) != 0) {
        const qint64 total = m_rowEdges.at(rows);
        const int given = remaining;
        // Measured again, as the steps above may have moved the edges. The total still holds the
        // border and the spacing above the first row: heights 30 and 60 in a total of 100 share 10
        // as 3 and 6, and 1 remains.
        for (int r = 0; r < rows; ++r)
            heights[r] = m_rowEdges.at(r + 1) - m_rowEdges.at(r);
        int add = 0;
        for (int r = 0; r < rows; ++r) {
            add += int(qint64(heights.at(r)) * given / total);
            m_rowEdges[r + 1] += add;
        }
        remaining -= add;
    }

    // More than one unit for each row is left: it is handed out evenly, and the rest is then less
    // than the number of rows.
    if (remaining > rows) {
        const int share = remaining / rows;
        int add = 0;
        for (int r = 0; r < rows; ++r) {
            add += share;
            m_rowEdges[r + 1] += add;
        }
        remaining -= rows * share;
    }

    // The first rows take one unit each until the rest is gone: with 2 left over five rows, the
    // first two grow by 1 and the others just move down.
    if (remaining > 0) {
        int add = 0;
        for (int r = 0; r < rows; ++r) {
            if (add < remaining)
                ++add;
            m_rowEdges[r + 1] += add;
        }
    }
}

// Fits every cell that ends in the row to the row's height and aligns it vertically.
void RenderTableSection::placeRowCells(int r)
{
    const RenderTable* t = table();
    const int vs = t ? t->verticalSpacing() : 0;
    const int hs = t ? t->horizontalSpacing() : 0;
    TableRowEntry& entry = m_rowEntries[r];
    const bool rightToLeft = style() && style()->rightToLeft();
    const bool tableHasHeight = t && t->style() && !t->style()->height().isAuto();
    for (int c = 0; c < entry.cellSlots.size(); ++c) {
        RenderTableCell* cell = entry.cellSlots.at(c).cell();
        if (!cell || !endsInRow(r, c))
            continue;
        const int first = qMax(0, r - cell->spannedRows() + 1);
        // Runs from the top of the cell's first row to the bottom of this one, less the spacing
        // under it: edges 5, 35 and 70 with a spacing of 5 give a cell over both rows 60.
        const int rowHeight = rowEdge(r + 1) - rowEdge(first) - vs;

        cell->setHasNestedPercentHeight(false);
        // Percent heights inside a cell can be worked out only once the row's height is known. The
        // cell then gets a content height that fills the row and is laid out a second time.
        if ((entry.hasSizedCell || (tableHasHeight && cell->boxHeight() != rowHeight))
            && relayoutPercentHeightChildren(cell)) {
            // The next computeRowEdges() has to take the imposed height off and measure again, so
            // the row cannot stand as it is.
            entry.keepable = false;
            noteRowsUnsteady(r, r);
            cell->setImposedContentHeight(qMax(0,
                rowHeight - cell->borderTopWidth() - cell->paddingTop() - cell->borderBottomWidth()
                    - cell->paddingBottom()));
            if (cell->needsLayout())
                cell->layout();
            if (alignsOnBaseline(cell) && hasContentBaseline(cell))
                entry.baseline = qMax(entry.baseline, cell->baselinePosition(true));
        }

        int topSpace = 0;
        // In a row of 60 a cell of 40 gets 10 above it for middle, 20 for bottom and none for top.
        // A baseline cell is lowered by what its baseline lacks to the row's: 30 against 12 gives
        // 18.
        switch (cell->style() ? cell->style()->verticalAlign() : RenderStyle::Baseline) {
        case RenderStyle::Baseline:
        case RenderStyle::Sub:
        case RenderStyle::Super:
        case RenderStyle::TextTop:
        case RenderStyle::TextBottom:
            topSpace = qMax(0, entry.baseline - cell->baselinePosition(true));
            break;
        case RenderStyle::Middle:
            topSpace = qMax(0, (rowHeight - cell->boxHeight()) / 2);
            break;
        case RenderStyle::Bottom:
            topSpace = qMax(0, rowHeight - cell->boxHeight());
            break;
        default:
            break;
        }
        // Alignment goes into the space above and below, not into the position, so box and both
        // spaces together fill the row height.
        cell->setAlignPadTop(topSpace);
        cell->setAlignPadBottom(rowHeight - (topSpace + cell->boxHeight()));

        int x = 0;
        if (t && !rightToLeft) {
            x = t->columnEdges().value(c) + borderLeftWidth() + hs;
        } else if (t) {
            const int n = entry.cellSlots.size();
            // Right to left, x is the distance from the cell's end edge to the last column edge:
            // with edges 0, 50, 120 and 200 a cell in column 0 alone starts at 150, before border
            // and spacing.
            const int e = qMin(n, t->effectiveIndexOf(cell->firstColumn() + cell->spannedColumns()));
            x = t->columnEdges().value(n) - t->columnEdges().value(e) + borderLeftWidth() + hs;
        }
        if (x != cell->xPosition())
            if (RenderTableRow* row = cell->row())
                row->noteCellChanged(cell);
        cell->setPosition(x, 0);
    }
}

int RenderTableSection::positionRows(int extra)
{
    RenderTable* t = table();
    const int vs = t ? t->verticalSpacing() : 0;
    assignWidth(t ? t->innerContentWidth() : 0);
    if (flag(PreLayoutRepaintPending)) {
        repaintBeforeLayout();
        setFlag(PreLayoutRepaintPending, false);
    }
    const int rows = m_rowEntries.size();
    if (m_rowEdges.size() != rows + 1)
        computeRowEdges();
    if (extra != 0 && rows > 0 && (rowEdge(rows) != 0 || (t && t->lastChild() == this)))
        distributeExtraHeight(extra);

    // A settled row whose height stays keeps its cells where they are: a small change fits the
    // cells of its own rows again and only moves the rows below.
    FitInputs inputs = currentFitInputs();
    const bool keep = keepsSettledRows() && inputs == m_fitInputs;
    // Rows outside the walked range stand where they were positioned, fitted as they were.
    const bool narrow = keep && m_changedRowsKnown && extra == 0;
    const int from = narrow ? m_changedRowsFrom : 0;
    const int to = narrow ? qMin(m_changedRowsTo, rows) : rows;
    // Below them, rows that only moved: those of the runs that moved with them stand already.
    const int shiftedFrom = narrow ? qMin(m_shiftedRowsFrom, rows) : rows;
    const int shiftedTo = shiftedFrom < rows ? firstRowMovedByRun(shiftedFrom) : rows;
    const int shiftDelta = shiftedFrom < rows ? m_shiftDelta : 0;
    m_changedRowsKnown = false;
    m_shiftedRowsFrom = rows;
    m_shiftDelta = 0;
    // What placement below marks unsettled is taken up by the next layout.
    m_firstUnsettledRow = rows;
    m_lastUnsettledRow = -1;
    for (int r = from; r < to; ++r) {
        TableRowEntry& entry = m_rowEntries[r];
        const int top = rowEdge(r);
        const int height = rowEdge(r + 1) - top;
        if (RenderTableRow* row = entry.rowObject) {
            row->setPosition(0, top);
            row->assignWidth(boxWidth());
            // An edge lies below the spacing that follows its row, so the row's own box is shorter
            // by that much.
            row->assignHeight(height - vs);
        }
        if (keep && entry.settled && entry.keepable && entry.fittedHeight == height)
            continue;
        placeRowCells(r);
        m_rowEntries[r].fittedHeight = height;
        // Set after placeRowCells(), as a cell moved there unsettles its rows through
        // noteCellChanged().
        m_rowEntries[r].settled = true;
        if (!m_rowEntries.at(r).keepable)
            m_allRowsKeepable = false;
    }
    const TableRowEntry* entries = m_rowEntries.constData();
    for (int r = shiftedFrom; r < shiftedTo; ++r) {
        if (RenderTableRow* row = entries[r].rowObject)
            row->setPosition(0, rowEdge(r));
    }
    m_fitInputs = std::move(inputs);
    RenderCanvas* root = rootObject();
    m_fitKnown = !(root && root->isPrinting());
    // Distributed extra height left other edges than the rows' own heights give.
    m_edgesAsPositioned = m_fitKnown && (extra == 0 || m_edgesAsPositioned);
    assignHeight(rowEdge(rows));
    gatherCellReach(from, to, narrow, shiftedFrom, shiftDelta);
    return boxHeight();
}

// The extents of the section ask every cell; the rows keep their cells' reach until a cell
// changes, so after a small change only the changed rows ask their cells again. When the rows
// positioned again (from to to, the others standing where they were) hold none of the sides of
// the last reach, the others' part of it is the last reach itself, and only those rows are asked.
void RenderTableSection::gatherCellReach(int from, int to, bool narrow, int shiftedFrom, int shiftDelta)
{
    RenderCanvas* root = rootObject();
    if (root && root->isPrinting()) {
        // Printing moves rows after they were positioned.
        forgetCellReach();
        return;
    }
    enum { Bottom, Right, Left, Top };
    ReachHolders holders;
    auto addRow = [&holders](RowCellReach& reach, const RenderObject* child, const RowCellReach& own) {
        const int y = child->yPosition();
        // A row without cells has its reach at the integer limits. The tests against them come
        // first, since adding y to a limit could overflow.
        if ((own.top != std::numeric_limits<int>::max() && own.top < 0)
            || (own.bottom != std::numeric_limits<int>::min() && own.bottom > child->boxHeight()))
            holders.withinRows = false;
        if (own.bottom != std::numeric_limits<int>::min() && y + own.bottom > reach.bottom) {
            reach.bottom = y + own.bottom;
            holders.rows[Bottom] = child;
        }
        if (own.top != std::numeric_limits<int>::max() && y + own.top < reach.top) {
            reach.top = y + own.top;
            holders.rows[Top] = child;
        }
        if (own.right > reach.right) {
            reach.right = own.right;
            holders.rows[Right] = child;
        }
        if (own.left < reach.left) {
            reach.left = own.left;
            holders.rows[Left] = child;
        }
    };

    if (narrow && m_reachHolders) {
        holders = *m_reachHolders;
        bool holderMoves = false;
        // A holder among the rows positioned again may reach less than before, and which other row
        // comes next is not known, so the full walk below is needed.
        for (int r = from; r < to && !holderMoves; ++r) {
            const RenderObject* row = m_rowEntries.at(r).rowObject;
            for (const RenderObject* holder : holders.rows)
                holderMoves = holderMoves || (row && row == holder);
        }
        RowCellReach reach = m_cellReach;
        if (!holderMoves && shiftDelta != 0) {
            // The rows that moved all moved alike. A side stays known when its holder moved with
            // them away from the others (its reach moves as far), or stayed while they moved back
            // from it; otherwise another row may have taken it over.
            const int rows = m_rowEntries.size();
            for (int side : {Bottom, Top}) {
                const RenderObject* holder = holders.rows[side];
                if (!holder)
                    continue;
                const int index = gridRowOf(holder);
                if (index < 0 || index >= rows) {
                    holderMoves = true;
                    break;
                }
                // With the lower rows moved down by 20, a bottom held by one of them goes from 300
                // to 320 and a top held above them stays. A bottom held above them might now be
                // passed by a moved row, so the section is walked in full.
                const bool moved = index >= shiftedFrom;
                const bool away = side == Bottom ? shiftDelta > 0 : shiftDelta < 0;
                // While every row's cells stay inside the row, no row above the moved ones reaches
                // below the top of the first of them, nor does a moved one reach above it: rows
                // moving up keep a bottom that moved with them and a top that stayed.
                const bool keptInside = holders.withinRows && shiftDelta < 0 && moved == (side == Bottom);
                if (moved != away && !keptInside) {
                    holderMoves = true;
                    break;
                }
                if (moved)
                    (side == Bottom ? reach.bottom : reach.top) += shiftDelta;
            }
        }
        if (!holderMoves) {
            for (int r = from; r < to; ++r) {
                if (RenderTableRow* row = m_rowEntries.at(r).rowObject)
                    addRow(reach, row, row->cellReach());
            }
            m_cellReach = reach;
            m_cellReachKnown = true;
            *m_reachHolders = holders;
            return;
        }
        holders = ReachHolders();
    }

    RowCellReach reach;
    bool rowsOnly = true;
    for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
        if (child->isTableRowObject()) {
            addRow(reach, child, static_cast<RenderTableRow*>(child)->cellReach());
            continue;
        }
        // A child that is no row may hold cells too. It cannot be a recorded holder, so with such
        // a child present the holders are dropped and the next gathering takes the full walk.
        rowsOnly = false;
        for (RenderObject* cell = child->firstChildRenderer(); cell; cell = cell->nextSibling()) {
            if (!cell->isTableCellObject())
                continue;
            reach.bottom = qMax(reach.bottom, child->yPosition() + cell->bottomExtent(false, true));
            reach.right = qMax(reach.right, cell->xPosition() + cell->rightExtent(false, true));
            reach.left = qMin(reach.left, cell->xPosition() + cell->leftExtent(false, true));
            reach.top = qMin(reach.top, child->yPosition() + cell->topExtent(false, true));
        }
    }
    m_cellReach = reach;
    m_cellReachKnown = true;
    if (rowsOnly)
        m_reachHolders = std::make_unique<ReachHolders>(holders);
    else
        m_reachHolders.reset();
}

void RenderTableSection::applyColumnWidths()
{
    RenderTable* t = table();
    if (!t)
        return;
    const QVector<int>& edges = t->columnEdges();
    const int hs = t->horizontalSpacing();
    // Only the columns give cells their widths: while they and the grid stay, so do the widths.
    if (m_widthsApplied && !m_cellsDirty && hs == m_appliedSpacing && edges == m_appliedColumnEdges)
        return;
    m_appliedColumnEdges = edges;
    m_appliedSpacing = hs;
    m_widthsApplied = true;
    for (int r = 0; r < m_rowEntries.size(); ++r) {
        const QVector<TableSlot>& rowSlots = m_rowEntries.at(r).cellSlots;
        const int n = rowSlots.size();
        for (int c = 0; c < n; ++c) {
            RenderTableCell* cell = rowSlots.at(c).cell();
            // A cell spanning rows stands in the slots of each; its first row alone gives it the
            // width.
            if (!cell || cell->firstRow() != r)
                continue;
            // The cell's span is consumed by the spans of the effective columns from its own.
            int span = cell->spannedColumns();
            int e = c;
            while (e < n && e < t->effectiveColumnCount()) {
                const int s = t->spanOfColumn(e);
                ++e;
                if (span <= s)
                    break;
                span -= s;
            }
            // The column edges include the spacing: over edges 0, 50 and 120 a cell of both
            // columns gets 115 with a spacing of 5.
            const int width = edges.value(e) - edges.value(c) - hs;
            if (width != cell->boxWidth()) {
                cell->markNeedsLayout(true);
                cell->assignWidth(width);
            }
        }
    }
}

int RenderTableSection::canBreakBefore(RenderObject*, int kind) const
{
    return parent() ? parent()->canBreakBefore(const_cast<RenderTableSection*>(this), kind) : 0;
}

void RenderTableSection::shiftRowEdges(int y, int delta)
{
    dropRowRuns();
    const int rows = m_rowEntries.size();
    for (int r = 0; r < rows && r < m_rowEdges.size(); ++r) {
        // The test is strict: with edges 0, 40 and 80, a y of 1 and a delta of 25 give 0, 65 and
        // 105. The last edge has no row and is moved after the loop.
        if (m_rowEdges.at(r) > y) {
            m_rowEdges[r] += delta;
            if (RenderTableRow* row = m_rowEntries.at(r).rowObject)
                row->setPosition(0, m_rowEdges.at(r));
        }
    }
    if (!m_rowEdges.isEmpty() && m_rowEdges.last() > y)
        m_rowEdges.last() += delta;
    if (!m_rowEdges.isEmpty())
        assignHeight(m_rowEdges.last());
    setFlag(HasPushedContent, true);
    forgetCellReach();
    m_edgesAsPositioned = false;
}

void RenderTableSection::paintCellBackdrop(RenderTableCell* cell, PaintInfo& info, int x, int y, RenderObject* source)
{
    if (!source || !cell || !cell->style() || cell->style()->visibility() != RenderStyle::Visible)
        return;
    const int width = cell->boxWidth();
    // The backdrop covers the alignment space too, so it fills the row height and not just the
    // box.
    const int height = cell->boxHeight() + cell->alignPadTop() + cell->alignPadBottom();
    // For another source x and y are the row's origin and the cell's offset is added; for the cell
    // itself they already point at it.
    if (source != cell) {
        x += cell->xPosition();
        y += cell->boxYPosition();
    }
    const RenderTable* t = table();
    const bool clipToCell = (source == cell || source == cell->parent()) && source->ownLayer() && t
        && t->collapsesBorders() && info.painter;
    // Keeps the backdrop of a layered cell or row inside the collapsed borders. The painter's
    // state is saved here and restored after painting, so the clip does not reach later drawing.
    if (clipToCell) {
        info.painter->save();
        const QRect inner(x + cell->borderLeftWidth(), y + cell->borderTopWidth(),
            width - cell->borderLeftWidth() - cell->borderRightWidth(),
            height - cell->borderTopWidth() - cell->borderBottomWidth());
        info.painter->setClipRect(inner, Qt::IntersectClip);
    }
    paintTableBackdrop(source, info, x, y, width, height);
    if (clipToCell)
        info.painter->restore();
}

void RenderTableSection::paint(PaintInfo& info, int tx, int ty)
{
    RenderTable* t = table();
    if (!t || m_rowEdges.size() != m_rowEntries.size() + 1)
        return;
    tx += xPosition();
    ty += yPosition();
    if (info.phase == PaintPhaseOutline && style())
        paintOutline(info.painter, tx, ty, boxWidth(), boxHeight(), style());

    int half1 = 0;
    int half2 = 0;
    const ResolvedBorder* painting = t->paintingBorder();
    if (painting && painting->edge && painting->edge->width() > 0 && painting->edge->style() != StyleBorderEdge::None) {
        half1 = painting->edge->width() / 2;
        half2 = (painting->edge->width() + 1) / 2;
    }
    const int o = 2 * outlineExtentForPhase(info.phase);
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;
    if (!paintRange(info.damage, tx, ty, o, half1, half2, firstRow, lastRow, firstColumn, lastColumn))
        return;

    const int vs = t->verticalSpacing();
    for (int r = firstRow; r <= lastRow; ++r) {
        const TableRowEntry& entry = m_rowEntries.at(r);
        if (info.phase == PaintPhaseOutline && entry.rowObject && entry.rowObject->style())
            paintOutline(info.painter, tx, ty + rowEdge(r), boxWidth(), rowEdge(r + 1) - rowEdge(r) - vs,
                entry.rowObject->style());
        // The first column in range may be covered by a cell that starts further left; stepping
        // back finds that cell, which would otherwise be left out.
        int c = qMin(firstColumn, entry.cellSlots.size() - 1);
        while (c > 0 && entry.cellSlots.at(c).isCovered())
            --c;
        for (; c <= lastColumn && c < entry.cellSlots.size(); ++c) {
            RenderTableCell* cell = entry.cellSlots.at(c).cell();
            if (!cell)
                continue;
            // A cell that spans into the next painted row is painted there, in its last row in range.
            if (r < lastRow && m_rowEntries.at(r + 1).cellSlots.value(c) == TableSlot(cell))
                continue;
            RenderTableRow* row = cell->row();
            const int cx = tx + (row ? row->xPosition() : 0);
            const int cy = ty + (row ? row->yPosition() : 0);
            if (info.phase == PaintPhaseBackground || info.phase == PaintPhaseChildBackground) {
                // Backdrops are drawn from the back forward: column group, column, section, row.
                // The cell's own paint follows. A row with a layer draws its own backdrop in its
                // paint().
                RenderTableCol* col = t->columnElementFor(cell->firstColumn());
                if (col && col->parent() && col->parent()->isTableColumnObject()
                    && static_cast<RenderTableCol*>(col->parent())->isColumnGroup())
                    paintCellBackdrop(cell, info, cx, cy, col->parent());
                paintCellBackdrop(cell, info, cx, cy, col);
                paintCellBackdrop(cell, info, cx, cy, this);
                if (row && !row->ownLayer())
                    paintCellBackdrop(cell, info, cx, cy, row);
            }
            const bool layered = cell->ownLayer() || (row && row->ownLayer());
            if (!layered || info.phase == PaintPhaseCollapsedBorders)
                cell->paint(info, cx, cy);
        }
    }
}

bool RenderTableSection::paintRange(const QRect& damage, int tx, int ty, int o, int half1, int half2, int& firstRow,
    int& lastRow, int& firstColumn, int& lastColumn) const
{
    const int rows = m_rowEntries.size();
    if (rows == 0)
        return false;
    // The last row whose top edge lies at or above the limit, by bisection over the edges.
    auto lastRowAtOrAbove = [this, rows](int limit) {
        // Needs edges that do not descend. If none qualifies, -1 is returned: for the top limit
        // that becomes row 0, for the bottom limit it means that the damage ends above the
        // section.
        int low = 0;
        int high = rows - 1;
        int found = -1;
        while (low <= high) {
            const int mid = (low + high) / 2;
            if (rowEdge(mid) <= limit) {
                found = mid;
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
        return found;
    };
    // The limits are widened by the outline and half a border: in a section at 0, damage starting
    // at 100 with a half of 3 and no outline gives 97, and a row starting at 97 is the first one
    // painted.
    const int topLimit = damage.top() - ty - o - qMax(o, half2);
    const int bottomLimit = damage.bottom() - ty + o + 1 + qMax(o, half1);
    firstRow = qMax(0, lastRowAtOrAbove(topLimit));
    lastRow = lastRowAtOrAbove(bottomLimit);
    if (lastRow < firstRow)
        return false;

    const RenderTable* t = table();
    const QVector<int>& edges = t->columnEdges();
    const int columns = t->effectiveColumnCount();
    // Right to left, the columns are not narrowed down, as the edges run the other way from the
    // cells' positions; each is painted.
    if (style() && style()->rightToLeft()) {
        firstColumn = 0;
        lastColumn = columns - 1;
        return columns > 0;
    }
    firstColumn = -1;
    lastColumn = -1;
    for (int c = 0; c < columns; ++c) {
        // The first column whose right edge passes the damage's left side, and the last whose left
        // edge comes before its right side. With no such pair the method returns false.
        if (firstColumn < 0 && edges.value(c + 1) + tx + qMax(half2, o) > damage.left() - o)
            firstColumn = c;
        if (edges.value(c) + tx - qMax(half1, o) < damage.right() + o + 1)
            lastColumn = c;
    }
    return firstColumn >= 0 && lastColumn >= firstColumn;
}

bool RenderTableSection::hitTestPoint(HitTestRecord& record, int x, int y, int tx, int ty, int action, bool inside)
{
    Q_UNUSED(inside);
    tx += xPosition();
    ty += yPosition();
    // From last to first, so that the later of two overlapping rows is hit. Rows with a layer are
    // passed over here.
    for (RenderObject* child = lastChild(); child; child = child->previousSibling()) {
        if (child->isTableRowObject() && !child->ownLayer() && child->hitTestPoint(record, x, y, tx, ty, action, false))
            return true;
    }
    return false;
}

// The reach of the cells past one side: each cell's own extents (its box included, without its
// overflow interior) moved by its row's y for the vertical sides or by its x for the horizontal ones.
int RenderTableSection::walkCellsExtent(int own, CellReach reach, bool vertical, bool largest) const
{
    int extent = own;
    for (RenderObject* row = firstChild(); row; row = row->nextSibling()) {
        for (RenderObject* cell = row->firstChildRenderer(); cell; cell = cell->nextSibling()) {
            if (!cell->isTableCellObject())
                continue;
            const int reached = (vertical ? row->yPosition() : cell->xPosition()) + (cell->*reach)(false, true);
            extent = largest ? qMax(extent, reached) : qMin(extent, reached);
        }
    }
    return extent;
}

// The kept reach while the section stands as its last layout left it, else the walk (which debug
// builds also take to check the kept one).
int RenderTableSection::cellsExtent(
    int own, bool includeOverflowInterior, CellReach reach, int RowCellReach::*side, bool vertical, bool largest) const
{
    // What the cells overflow is cut off, so they add nothing to the section's own extent.
    if (!includeOverflowInterior && clipsOverflow())
        return own;
    if (!m_cellReachKnown || m_cellsDirty || needsLayout())
        return walkCellsExtent(own, reach, vertical, largest);
    // The section's own extent is taken into account here rather than in the kept reach. With no
    // cells the kept side is an integer limit and loses to it.
    const int kept = largest ? qMax(own, m_cellReach.*side) : qMin(own, m_cellReach.*side);
    Q_ASSERT_X(kept == walkCellsExtent(own, reach, vertical, largest), "RenderTableSection",
        "the cells' kept reach went stale");
    return kept;
}

// The four extents differ in the method that asks a cell, the field that keeps the same side, and
// whether the largest or smallest value counts. The first two have to name the same side.
int RenderTableSection::bottomExtent(bool includeOverflowInterior, bool includeSelf) const
{
    return cellsExtent(RenderBox::bottomExtent(includeOverflowInterior, includeSelf), includeOverflowInterior,
        &RenderObject::bottomExtent, &RowCellReach::bottom, true, true);
}

int RenderTableSection::rightExtent(bool includeOverflowInterior, bool includeSelf) const
{
    return cellsExtent(RenderBox::rightExtent(includeOverflowInterior, includeSelf), includeOverflowInterior,
        &RenderObject::rightExtent, &RowCellReach::right, false, true);
}

int RenderTableSection::leftExtent(bool includeOverflowInterior, bool includeSelf) const
{
    return cellsExtent(RenderBox::leftExtent(includeOverflowInterior, includeSelf), includeOverflowInterior,
        &RenderObject::leftExtent, &RowCellReach::left, false, false);
}

int RenderTableSection::topExtent(bool includeOverflowInterior, bool includeSelf) const
{
    return cellsExtent(RenderBox::topExtent(includeOverflowInterior, includeSelf), includeOverflowInterior,
        &RenderObject::topExtent, &RowCellReach::top, true, false);
}

} // namespace orvel
