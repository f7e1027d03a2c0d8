/*
 * Sizes the columns of a table from their contents, in two phases. computeMinMaxWidths() gathers
 * each column's width, minimum and maximum from col elements and one-column cells, spreads the
 * spanning cells over effective copies of those values, and sets the table's intrinsic bounds from
 * the sums. layout() then starts each column at its effective minimum and hands out the rest of
 * the table's width, or takes back an excess, by kind of width. m_gathered keeps the values from
 * before the spreading, so that takeCellWidths() can update one column without visiting the other
 * cells. After a rebuild the spreading has to run before widths are assigned, which
 * m_spreadPending records.
 */
#include "rendering/auto_table_layout.h"

#include "rendering/render_table.h"
#include "rendering/render_table_cell.h"
#include "rendering/render_table_col.h"
#include "rendering/render_table_section.h"

#include <QtDebug>

namespace orvel {

namespace {

constexpr int maximumWidth = 32767;
// Percent widths count in parts of this whole: 3200 is a quarter, and in a table of 400 gives 100.
constexpr int fullPercent = 12800;
// The kind the layout counts like auto.
constexpr int kindFour = 4;

int kindOf(const Length& length)
{
    return length.packed() & 7;
}

// A length of the kind with the value, keeping the quirk bit of the length it replaces.
Length withValue(const Length& old, int value, LengthType type)
{
    return Length(value, type, old.isQuirk());
}

// Kind and quirk bit stay. A negative width becomes 0, which gatherColumnWidths() passes over for
// percent and fixed widths.
Length clampedValue(const Length& w)
{
    return Length(qBound(0, w.value(), maximumWidth), w.type(), w.isQuirk());
}

// A cell without children still counts as filled if it has a border or padding. A column where no
// cell passes this test stays contentless and gets no auto share in layout(), unless a spanning
// cell clears the mark.
bool hasContent(const RenderTableCell* cell)
{
    if (cell->firstChildRenderer())
        return true;
    const RenderStyle* s = cell->style();
    if (!s)
        return false;
    for (int side = RenderStyle::LeftSide; side <= RenderStyle::BottomSide; ++side) {
        const StyleBorderEdge& edge = s->border(RenderStyle::Side(side));
        if (edge.storedWidth() != 0 && edge.style() != StyleBorderEdge::None)
            return true;
    }
    return s->paddingLeft().value() || s->paddingRight().value() || s->paddingTop().value()
        || s->paddingBottom().value();
}

void bringWidthsUpToDate(RenderTableCell* cell)
{
    if (cell->flag(RenderObject::DescendantWidthBoundsStale))
        cell->recomputeWidthBounds();
    if (!cell->flag(RenderObject::WidthBoundsValid))
        cell->computeMinMaxWidths();
}

RenderTableSection* asSection(RenderObject* o)
{
    return o && o->isTableSectionObject() ? static_cast<RenderTableSection*>(o) : nullptr;
}

} // namespace

AutoTableLayout::AutoTableLayout(RenderTable* table)
    : TableLayout(table)
{
}

// ---- Rebuilding the column records ----

void AutoTableLayout::rebuildColumnInfo()
{
    m_sawPercentCell = false;
    m_spreadPending = true;
    const int n = m_table->effectiveColumnCount();
    m_columns.fill(ColumnInfo(), n);
    m_gathered.fill(GatheredColumn(), n);
    m_multiColumnCells.fill(nullptr);

    int column = 0;
    for (TableColumnWalk walk(m_table, TableColumnWalk::StopAtCaption); walk.column(); walk.advance()) {
        Length w = walk.layoutWidth();
        // A zero percentage or fixed width says nothing, so the column counts as auto.
        if ((w.isPercent() || w.isFixed()) && w.value() == 0)
            w = Length();
        const int effective = m_table->effectiveIndexOf(walk.firstColumn());
        // A col element's width is used only if the element covers one column and the effective
        // column stands for just that one; otherwise the width would belong to several columns but
        // land on one record.
        if (!w.isAuto() && walk.column()->span() == 1 && effective < n && m_table->spanOfColumn(effective) == 1) {
            m_columns[effective].width = w;
            if (w.isFixed() && w.value() > m_columns.at(effective).maxWidth)
                m_columns[effective].maxWidth = w.value();
        }
        column += walk.column()->span();
    }
    Q_UNUSED(column);
    // While this is set judgedColumnOf() answers -1, so a cell whose widths change during the
    // gathering is not compared with half-filled records.
    m_gathering = true;
    for (int c = 0; c < n; ++c)
        gatherColumnWidths(c);
    m_gathering = false;
}

void AutoTableLayout::gatherColumnWidths(int c)
{
    // Noted before the cells can change the width: a column with a width from a col element stays
    // non-auto for judgedColumnOf(), even if the quirks rule below drops that width.
    m_gathered[c].autoWidth = m_columns.at(c).width.isAuto();
    ColumnInfo& info = m_columns[c];
    RenderTableCell* maxCell = nullptr;
    RenderTableCell* fixedCell = nullptr;
    for (RenderObject* child = m_table->firstChild(); child; child = child->nextSibling()) {
        RenderTableSection* section = asSection(child);
        if (!section)
            continue;
        for (int r = 0; r < section->rowCount(); ++r) {
            if (c >= section->rowEntry(r).cellSlots.size())
                continue;
            RenderTableCell* cell = section->cellSlot(r, c).cell();
            if (!cell)
                continue;
            if (hasContent(cell))
                info.contentless = false;
            if (cell->spannedColumns() == 1) {
                bringWidthsUpToDate(cell);
                info.minWidth = qMax<int>(info.minWidth, cell->minimumWidth());
                if (cell->maximumWidth() > info.maxWidth) {
                    info.maxWidth = cell->maximumWidth();
                    maxCell = cell;
                }
                const Length w = clampedValue(cell->widthFromStyleOrColumn());
                switch (kindOf(w)) {
                case Relative:
                    if (w.value() > info.width.value())
                        info.width = w;
                    break;
                case Percent:
                    m_sawPercentCell = true;
                    // A percentage replaces any other kind, and among percentages the largest
                    // wins: 20% after 30% changes nothing.
                    if (w.value() >= 1 && !(info.width.isPercent() && info.width.value() >= w.value()))
                        info.width = w;
                    break;
                case Fixed:
                    if (w.value() >= 1 && !info.width.isPercent()) {
                        const int v = cell->adjustWidthForBoxSizing(w.value());
                        if (info.width.isFixed()) {
                            // The largest fixed width wins. On a tie the cell with the largest
                            // maximum becomes fixedCell, which matters for the quirks rule after
                            // the loops.
                            if (info.width.value() < v || (info.width.value() == v && cell == maxCell)) {
                                info.width = withValue(info.width, v, Fixed);
                                fixedCell = cell;
                            }
                        } else {
                            info.width = withValue(info.width, v, Fixed);
                            fixedCell = cell;
                        }
                    }
                    break;
                default:
                    break;
                }
            } else {
                // Queued in its first effective column only.
                const bool first = c == 0 || section->cellSlot(r, c - 1).cell() != cell;
                if (first)
                    addSpanningCell(cell);
            }
        }
    }
    // In quirks mode a fixed width below the column's maximum holds only if the widest cell set
    // it. With one cell fixed at 50 and another whose maximum is 120, the column becomes auto.
    if (info.width.isFixed() && m_table->style() && m_table->style()->quirksDocument()
        && info.width.value() < info.maxWidth && fixedCell != maxCell)
        info.width = Length();
    // Stored before the maximum is raised to the minimum, so that takeCellWidths() compares a cell
    // with the raw values.
    GatheredColumn& gathered = m_gathered[c];
    gathered.autoWidth = gathered.autoWidth && info.width.isAuto();
    gathered.minWidth = info.minWidth;
    gathered.maxWidth = info.maxWidth;
    gathered.contentless = info.contentless;
    info.maxWidth = qMax<int>(info.maxWidth, info.minWidth);
}

// A cell of one column whose widths stay inside what its column already takes from the other
// cells changes nothing the table computed: the column keeps its largest minimum and maximum.
// Only columns without a width of their own, from an element or a cell, are judged so: there
// the widest cell decides nothing but the widths.
int AutoTableLayout::judgedColumnOf(const RenderTableCell* cell) const
{
    // During gathering or with a spread pending the records do not match the table yet. An empty
    // cell, like a contentless column below, is refused because the change may also affect the
    // contentless mark, which the widths do not show.
    if (m_gathering || m_gathered.size() != m_columns.size() || m_spreadPending || cell->spannedColumns() != 1
        || cell->firstColumn() < 0 || !cell->style() || !cell->style()->width().isAuto() || !hasContent(cell))
        return -1;
    const int c = m_table->effectiveIndexOf(cell->firstColumn());
    if (c < 0 || c >= m_gathered.size() || m_table->spanOfColumn(c) != 1)
        return -1;
    const GatheredColumn& column = m_gathered.at(c);
    if (!column.autoWidth || column.contentless)
        return -1;
    return c;
}

bool AutoTableLayout::absorbsCellWidths(const RenderTableCell* cell, int oldMinimum, int oldMaximum) const
{
    const int c = judgedColumnOf(cell);
    if (c < 0)
        return false;
    const GatheredColumn& column = m_gathered.at(c);
    const int newMinimum = cell->minimumWidth();
    const int newMaximum = cell->maximumWidth();
    // The column's value stays when the cell neither reaches it nor was the one (or one of those)
    // that reached it.
    const auto stays = [](int gathered, int before, int after) {
        // With a gathered maximum of 100, a cell going from 60 to 80 changes nothing. One going
        // from 100 to 80 may have been the only one at 100, so the answer is no.
        return after == before || (after <= gathered && before < gathered);
    };
    return stays(column.minWidth, oldMinimum, newMinimum) && stays(column.maxWidth, oldMaximum, newMaximum);
}

// The column's largest minimum and maximum are known again without the other cells when the cell
// reaches them or did not hold them before; only a cell that held one and falls below it leaves
// the column to be gathered anew.
bool AutoTableLayout::takeCellWidths(const RenderTableCell* cell, int oldMinimum, int oldMaximum)
{
    const int c = judgedColumnOf(cell);
    if (c < 0)
        return false;
    GatheredColumn& column = m_gathered[c];
    const int newMinimum = cell->minimumWidth();
    const int newMaximum = cell->maximumWidth();
    const auto known
        = [](int gathered, int before, int after) { return after >= gathered || before < gathered || after == before; };
    // Both values are tested before either is written, so a refusal leaves the records untouched.
    // At a maximum of 100, a cell going from 100 to 120 makes it 120; from 100 to 80 the next
    // largest is unknown.
    if (!known(column.minWidth, oldMinimum, newMinimum) || !known(column.maxWidth, oldMaximum, newMaximum))
        return false;
    column.minWidth = qMax<int>(column.minWidth, newMinimum);
    column.maxWidth = qMax<int>(column.maxWidth, newMaximum);
    ColumnInfo& info = m_columns[c];
    info.minWidth = column.minWidth;
    info.maxWidth = qMax<int>(column.maxWidth, column.minWidth);
    finishMinMaxWidths();
    return true;
}

void AutoTableLayout::addSpanningCell(RenderTableCell* cell)
{
    if (!cell || cell->spannedColumns() == 1)
        return;
    // The cells stand at the front and the tail is null. The queue grows when its last slot is
    // taken, so the removeLast() after the insertion drops an empty slot and not a cell.
    if (m_multiColumnCells.isEmpty() || m_multiColumnCells.last())
        m_multiColumnCells.resize(m_multiColumnCells.size() + 10);
    const int span = cell->spannedColumns();
    int position = 0;
    // Narrow spans come first, so that wider cells are spread over what the narrower ones already
    // raised. A new cell goes before those of equal span.
    while (position < m_multiColumnCells.size() && m_multiColumnCells.at(position)
        && m_multiColumnCells.at(position)->spannedColumns() < span)
        ++position;
    m_multiColumnCells.insert(position, cell);
    m_multiColumnCells.removeLast();
}

// ---- Minimum and maximum widths ----

bool AutoTableLayout::percentagesScale() const
{
    // Tells whether percentages may widen the table's maximum. The answer is no for a table
    // without a fixed width inside a cell, if its own width is a percentage, the cell spans
    // columns, or the outer table is auto. The loop climbs from table to outer table until one of
    // the blocks decides.
    const RenderTable* table = m_table;
    for (;;) {
        const RenderStyle* ts = table->style();
        if (!ts)
            return true;
        const Length tw = ts->width();
        if ((!tw.isAuto() && !tw.isPercent()) || ts->isPositioned())
            return true;
        const RenderObject* found = nullptr;
        // Finds the nearest block that settles the width: the canvas, a table cell, or one with a
        // width or position of its own. A block that is its own containing block ends the search.
        for (const RenderObject* cb = table->containingBlock(); cb; cb = cb->containingBlock()) {
            const RenderStyle* cs = cb->style();
            if (cb->isCanvasObject() || cb->isTableCellObject() || (cs && !cs->width().isAuto())
                || (cs && cs->isPositioned())) {
                found = cb;
                break;
            }
            if (cb == cb->containingBlock())
                break;
        }
        if (!found)
            return true;
        const Length fw = found->style() ? found->style()->width() : Length();
        if (!found->isTableCellObject() || (!fw.isAuto() && !fw.isPercent()))
            return true;
        const auto* cell = static_cast<const RenderTableCell*>(found);
        if (tw.isPercent() || cell->spannedColumns() > 1)
            return false;
        const RenderObject* outer
            = cell->parent() && cell->parent()->parent() ? cell->parent()->parent()->parent() : nullptr;
        if (!outer || !outer->isTableObject())
            return true;
        const auto* outerTable = static_cast<const RenderTable*>(outer);
        if (!outerTable->style() || outerTable->style()->width().isAuto())
            return false;
        // The outer table has a width, but that may depend on a table further out, so the same
        // questions are asked of it.
        table = outerTable;
    }
}

void AutoTableLayout::computeMinMaxWidths()
{
    rebuildColumnInfo();
    finishMinMaxWidths();
}

void AutoTableLayout::finishMinMaxWidths()
{
    const int spanMax = spreadSpanningCells();

    qint64 minSum = 0;
    qint64 maxSum = 0;
    qint64 percentMax = 0;
    qint64 otherMax = 0;
    int remaining = fullPercent;
    for (const ColumnInfo& info : qAsConst(m_columns)) {
        minSum += info.effectiveMinWidth;
        maxSum += info.effectiveMaxWidth;
        if (info.effectiveWidth.isPercent()) {
            // Percentages past 100% are cut: after 80%, a column of 50% counts as 20%. Each
            // implies a table width, so a maximum of 100 at 25% needs 400. The divisor is held at
            // 1 or more for when nothing remains.
            const int p = qMin(info.effectiveWidth.value(), remaining);
            percentMax = qMax<qint64>(percentMax, qint64(info.effectiveMaxWidth) * fullPercent / qMax(p, 1));
            remaining -= p;
        } else {
            otherMax += info.effectiveMaxWidth;
        }
    }
    // The other columns have to fit in what the percentages leave: with 25% taken, 300 for the
    // rest needs 300 * 12800 / 9600 = 400.
    if (percentagesScale())
        maxSum = qMax(qMax(maxSum, otherMax * fullPercent / qMax(remaining, 1)), percentMax);
    const qint64 max = qMax<qint64>(spanMax, maxSum);
    const int extra = chromeWidth();

    qint64 minWidth = extra + minSum;
    qint64 maxWidth;
    const Length styleWidth = m_table->style() ? m_table->style()->width() : Length();
    // A fixed table width sets both bounds, but the content's minimum wins: with a minimum of 210
    // and a width of 150, both become 210.
    if (styleWidth.isFixed() && styleWidth.value() >= 1) {
        const int t = m_table->adjustWidthForBoxSizing(styleWidth.value());
        minWidth = qMax<qint64>(minWidth, t);
        maxWidth = minWidth;
    } else {
        maxWidth = extra + max;
    }
    m_table->setIntrinsicWidths(int(qMin<qint64>(minWidth, maximumWidth)), int(qMin<qint64>(maxWidth, maximumWidth)));
    m_table->setFlag(RenderObject::WidthBoundsValid, true);
}

// ---- Spreading the spanning cells ----

int AutoTableLayout::spreadSpanningCells()
{
    // Starting over from the columns' own values keeps a repeated run from adding to the shares of
    // an earlier one.
    for (ColumnInfo& info : m_columns) {
        info.effectiveWidth = info.width;
        info.effectiveMinWidth = info.minWidth;
        info.effectiveMaxWidth = info.maxWidth;
    }
    const int spacing = m_table->horizontalSpacing();
    int result = 0;
    const int n = m_columns.size();

    for (RenderTableCell* cell : qAsConst(m_multiColumnCells)) {
        if (!cell)
            break;
        Length w = cell->widthFromStyleOrColumn();
        if (!(w.isRelative() || w.packed() >= 16))
            w = Length();

        const int first = m_table->effectiveIndexOf(cell->firstColumn());
        if (first >= n)
            continue;
        int span = cell->spannedColumns();
        qint64 totalPercent = 0;
        qint64 fixedSum = 0;
        qint64 minSum = 0;
        qint64 maxSum = 0;
        bool haveAuto = false;
        bool allFixed = true;
        bool allPercent = true;
        bool allEmpty = true;
        int end = first;
        // Sums up the effective columns under the cell. span counts the table's columns, and an
        // effective column may stand for several, so fewer steps than the span can be enough.
        while (end < n && span > 0) {
            ColumnInfo& info = m_columns[end];
            const int kind = kindOf(info.width);
            if (kind == Auto || (kind == Fixed && info.width.value() < 1)) {
                haveAuto = true;
            }
            if (kind == Percent) {
                totalPercent += info.width.value();
                allFixed = false;
            } else if (kind == Fixed && info.width.value() >= 1) {
                fixedSum += info.width.value();
                allPercent = false;
            } else {
                // A percentage that a narrower spanning cell gave this column counts like its own.
                // Otherwise the effective width goes back to auto, so a relative column loses its
                // share here.
                if (info.effectiveWidth.isPercent()) {
                    totalPercent += info.effectiveWidth.value();
                    allFixed = false;
                } else {
                    info.effectiveWidth = Length();
                    allFixed = false;
                    allPercent = false;
                }
            }
            minSum += info.effectiveMinWidth;
            maxSum += info.effectiveMaxWidth;
            allEmpty = allEmpty && info.contentless;
            span -= m_table->spanOfColumn(end);
            ++end;
        }
        const int k = end - first;
        bringWidthsUpToDate(cell);
        // The spacing between the k columns lies inside the cell: a minimum of 110 over three
        // columns with a spacing of 5 needs 100 from them.
        qint64 cellMin = cell->minimumWidth() - qint64(k - 1) * spacing;
        qint64 cellMax = cell->maximumWidth() - qint64(k - 1) * spacing;

        // Percentage cells.
        if (w.isPercent()) {
            // Columns that already hold more than the cell's percentage, or are all percentages,
            // leave nothing to hand out, and the cell is treated as auto.
            if (w.value() < totalPercent || allPercent) {
                w = Length();
            } else {
                // The table width at which the cell gets its maximum: 200 at 50% gives 400.
                result = int(qMin<qint64>(
                    qMax<qint64>(result, qMax(cellMax, maxSum) * fullPercent / qMax(w.value(), 1)), maximumWidth));
                qint64 missing = w.value() - totalPercent;
                qint64 rest = 0;
                for (int c = first; c < end; ++c) {
                    if (!m_columns.at(c).width.isPercent())
                        rest += m_columns.at(c).effectiveMaxWidth;
                }
                // The missing percentage goes to the other columns by their maximums. A 50% cell
                // over a column of 20% and two with maximums 100 and 300 has 3840 missing, which
                // gives them 960 and 2880. Totals shrink at each step, so the last column takes
                // the rounding remainder.
                for (int c = first; c < end && rest > 0; ++c) {
                    ColumnInfo& info = m_columns[c];
                    if (info.width.isPercent())
                        continue;
                    const qint64 share = info.effectiveMaxWidth * missing / rest;
                    rest -= info.effectiveMaxWidth;
                    missing -= share;
                    info.effectiveWidth = share < 1 ? Length() : withValue(info.effectiveWidth, int(share), Percent);
                }
            }
        }

        // Minimum widths.
        if (minSum < cellMin) {
            if (allFixed) {
                // Fixed columns grow in proportion to their widths: 50 and 150 under a cell
                // minimum of 300 get 75 and 225.
                for (int c = first; c < end && fixedSum >= 1; ++c) {
                    ColumnInfo& info = m_columns[c];
                    const qint64 share
                        = qMax<qint64>(qint64(info.width.value()) * cellMin / fixedSum, info.effectiveMinWidth);
                    fixedSum -= info.width.value();
                    cellMin -= share;
                    info.effectiveMinWidth = int(qMin<qint64>(share, maximumWidth));
                }
            } else if (allPercent) {
                const qint64 cellMin0 = cellMin;
                const qint64 totalPercent0 = totalPercent;
                for (int c = first; c < end && maxSum >= 1; ++c) {
                    ColumnInfo& info = m_columns[c];
                    if (!info.effectiveWidth.isPercent() || info.effectiveWidth.value() < 1)
                        continue;
                    qint64 share
                        = qMax<qint64>(qint64(info.effectiveWidth.value()) * cellMin0 / qMax<qint64>(totalPercent0, 1),
                            info.effectiveMinWidth);
                    // This limit leaves the later columns their minimums. With 25% and 75%,
                    // minimums 20 and 100 and a cell minimum of 200, the first gets 50, below its
                    // limit of 200 - 120 + 20 = 100, and the second 150.
                    share = qMin<qint64>(share, cellMin - minSum + info.effectiveMinWidth);
                    maxSum -= info.effectiveMaxWidth;
                    minSum -= info.effectiveMinWidth;
                    cellMin -= share;
                    info.effectiveMinWidth = int(qMin<qint64>(share, maximumWidth));
                }
            } else {
                auto fixedUnderFirstPass = [&](const ColumnInfo& info) {
                    return info.width.isFixed() && info.width.value() >= 1 && haveAuto && fixedSum <= cellMin;
                };
                // If an auto column can take the rest and the fixed widths fit, fixed columns are
                // settled at their width first. Fixed 80 (minimum 30, maximum 80) beside auto (20
                // and 60) under a cell minimum of 200 gives 80 and 120.
                for (int c = first; c < end && maxSum >= 1; ++c) {
                    ColumnInfo& info = m_columns[c];
                    if (!fixedUnderFirstPass(info))
                        continue;
                    const qint64 share = qMax<qint64>(info.width.value(), info.effectiveMinWidth);
                    fixedSum -= info.width.value();
                    minSum -= info.effectiveMinWidth;
                    maxSum -= info.effectiveMaxWidth;
                    cellMin -= share;
                    info.effectiveMinWidth = int(qMin<qint64>(share, maximumWidth));
                }
                // The rest is shared by maximum width, within the same limits as above. Fixed
                // columns take part if the first pass did not apply to them.
                for (int c = first; c < end && maxSum >= 1 && minSum < cellMin; ++c) {
                    ColumnInfo& info = m_columns[c];
                    if (fixedUnderFirstPass(info))
                        continue;
                    qint64 share = qMax<qint64>(info.effectiveMaxWidth * cellMin / maxSum, info.effectiveMinWidth);
                    share = qMin<qint64>(share, cellMin - minSum + info.effectiveMinWidth);
                    maxSum -= info.effectiveMaxWidth;
                    minSum -= info.effectiveMinWidth;
                    cellMin -= share;
                    info.effectiveMinWidth = int(qMin<qint64>(share, maximumWidth));
                }
            }
        }

        // Maximum widths.
        if (!w.isPercent() && maxSum >= 1 && cellMax > maxSum) {
            for (int c = first; c < end && maxSum >= 1; ++c) {
                ColumnInfo& info = m_columns[c];
                const qint64 share = qMax<qint64>(info.effectiveMaxWidth * cellMax / maxSum, info.effectiveMaxWidth);
                maxSum -= info.effectiveMaxWidth;
                cellMax -= share;
                info.effectiveMaxWidth = qint32(qMin<qint64>(share, maximumWidth));
            }
        }

        // The auto sharing in layout() would pass over these empty columns, so under a spanning
        // cell they count as filled. Only m_columns changes; m_gathered keeps what the cells said.
        if (allEmpty) {
            for (int c = first; c < end; ++c)
                m_columns[c].contentless = false;
        }
    }
    m_spreadPending = false;
    return result;
}

// ---- Layout ----

void AutoTableLayout::layout()
{
    const int tableWidth = m_table->boxWidth() - chromeWidth();
    int available = tableWidth;
    const int n = m_table->effectiveColumnCount();
    // This check comes before the spread because a rebuild sets m_spreadPending and leaves the
    // effective values unset.
    if (n != m_columns.size()) {
        qWarning("WARNING: nEffCols is not equal to layoutstruct!");
        rebuildColumnInfo();
    }
    if (m_spreadPending)
        spreadSpanningCells();

    int numAuto = 0;
    int numEmptyAuto = 0;
    int numFixed = 0;
    qint64 totalAuto = 0;
    qint64 totalFixed = 0;
    qint64 totalPercent = 0;
    qint64 totalRelative = 0;
    qint64 autoMinSum = 0;
    bool havePercent = false;
    bool haveRelative = false;
    for (ColumnInfo& info : m_columns) {
        // Each column starts at its effective minimum. If the minimums alone exceed the table,
        // available is negative and the steps below hand out nothing.
        info.assignedWidth = info.effectiveMinWidth;
        available -= info.assignedWidth;
        switch (kindOf(info.effectiveWidth)) {
        case Auto:
        case kindFour:
            if (!info.contentless) {
                ++numAuto;
                totalAuto += info.effectiveMaxWidth;
                autoMinSum += info.effectiveMinWidth;
            } else {
                ++numEmptyAuto;
            }
            break;
        case Relative:
            haveRelative = true;
            totalRelative += info.effectiveWidth.value();
            break;
        case Percent:
            havePercent = true;
            totalPercent += info.effectiveWidth.value();
            break;
        case Fixed:
            ++numFixed;
            totalFixed += info.effectiveMaxWidth;
            break;
        default:
            break;
        }
    }

    // Percentages.
    if (available > 0 && havePercent) {
        for (ColumnInfo& info : m_columns) {
            if (!info.effectiveWidth.isPercent())
                continue;
            // The percentage is of the whole table, not of what is left: 25% of 400 is 100, unless
            // the minimum is larger.
            const int w
                = qMax<int>(qint64(info.effectiveWidth.value()) * tableWidth / fullPercent, info.effectiveMinWidth);
            available += info.assignedWidth - w;
            info.assignedWidth = w;
        }
        // Above 100% the last columns give way first: two columns of 60% in a table of 400 start
        // at 240 each, and the 80 too much leave 240 and 160.
        if (totalPercent > fullPercent) {
            qint64 excess = (totalPercent - fullPercent) * tableWidth / fullPercent;
            for (int c = n - 1; c >= 0 && excess > 0; --c) {
                ColumnInfo& info = m_columns[c];
                if (!info.effectiveWidth.isPercent())
                    continue;
                const qint64 cut = qMin<qint64>(excess, info.assignedWidth);
                excess -= cut;
                const int width = qMax<int>(int(info.assignedWidth - cut), info.effectiveMinWidth);
                available += info.assignedWidth - width;
                info.assignedWidth = width;
            }
        }
    }

    // Fixed columns.
    if (available > 0 && numFixed > 0) {
        // Fixed columns are raised even past what is available; the shrinking at the end deals
        // with the overdraft.
        for (ColumnInfo& info : m_columns) {
            if (info.effectiveWidth.isFixed() && info.assignedWidth < info.effectiveWidth.value()) {
                available += info.assignedWidth - info.effectiveWidth.value();
                info.assignedWidth = info.effectiveWidth.value();
            }
        }
    }

    // Relative columns.
    if (available > 0 && haveRelative) {
        for (ColumnInfo& info : m_columns) {
            if (!info.effectiveWidth.isRelative() || info.effectiveWidth.value() == 0)
                continue;
            // This is a share of the whole table width as well: 1 and 3 in a table of 400 ask for
            // 100 and 300, whatever the other columns hold.
            const int w = int(qint64(info.effectiveWidth.value()) * tableWidth / qMax<qint64>(totalRelative, 1));
            available += info.assignedWidth - w;
            info.assignedWidth = w;
        }
    }

    // Auto columns.
    if (available > 0 && numAuto > 0) {
        // The minimums go back into the pool, because each share replaces its column's minimum.
        // Minimums 20 and 40 with maximums 100 and 300 in a table of 600 leave 540, pooled to 600
        // and shared as 150 and 450. A minimum above its share wins and can take available below
        // zero.
        available += int(autoMinSum);
        for (ColumnInfo& info : m_columns) {
            if (totalAuto == 0)
                break;
            if (kindOf(info.effectiveWidth) != Auto || info.contentless)
                continue;
            const int w = qMax<int>(int(info.effectiveMaxWidth * available / totalAuto), info.assignedWidth);
            available -= w;
            totalAuto -= info.effectiveMaxWidth;
            info.assignedWidth = w;
        }
    }

    // Spread to fixed columns.
    if (available > 0 && numFixed > 0) {
        for (ColumnInfo& info : m_columns) {
            if (!info.effectiveWidth.isFixed() || totalFixed == 0)
                continue;
            // Shares follow the maximums: 50 and 150 split a remaining 100 as 25 and 75.
            const int share = int(info.effectiveMaxWidth * available / totalFixed);
            available -= share;
            totalFixed -= info.effectiveMaxWidth;
            info.assignedWidth += share;
        }
    }

    // Spread to percentage columns.
    if (available > 0 && m_sawPercentCell && totalPercent < fullPercent) {
        for (ColumnInfo& info : m_columns) {
            if (available <= 0 || totalPercent <= 0)
                break;
            if (!info.effectiveWidth.isPercent())
                continue;
            // Columns of 20% and 30% split a remaining 100 as 40 and 60.
            const int share = int(qint64(info.effectiveWidth.value()) * available / totalPercent);
            available -= share;
            totalPercent -= info.effectiveWidth.value();
            info.assignedWidth += share;
        }
    }

    // Equal spread over the columns that take part.
    if (available > 0 && numEmptyAuto < n) {
        auto skipped = [](const ColumnInfo& info) { return info.width.isAuto() && info.contentless; };
        int divisor = 0;
        for (const ColumnInfo& info : qAsConst(m_columns)) {
            if (!skipped(info))
                ++divisor;
        }
        // The divisor falls with each column, so the rounding remainder is used up: 10 over three
        // columns gives 3, 3 and 4, from last to first.
        for (int c = n - 1; c >= 0 && divisor > 0; --c) {
            ColumnInfo& info = m_columns[c];
            if (skipped(info))
                continue;
            const int share = available / divisor;
            info.assignedWidth += share;
            available -= share;
            --divisor;
        }
    }

    // Shrinking, kind by kind, when too much was handed out.
    if (available < 0) {
        // Takes back what one kind holds above its effective minimums, in proportion. available is
        // negative, so r is too: at -30, columns 40 and 20 above their minimums give up 20 and 10.
        // What one kind cannot cover is left to the next, and a remainder after the last kind
        // leaves the columns wider than the table.
        auto shrink = [&](auto inKind) {
            qint64 excess = 0;
            for (const ColumnInfo& info : qAsConst(m_columns)) {
                if (inKind(info))
                    excess += info.assignedWidth - info.effectiveMinWidth;
            }
            if (excess <= 0)
                return;
            for (int c = n - 1; c >= 0 && excess > 0; --c) {
                ColumnInfo& info = m_columns[c];
                if (!inKind(info))
                    continue;
                const qint64 d = info.assignedWidth - info.effectiveMinWidth;
                const int r = int(d * available / excess);
                info.assignedWidth += r;
                available -= r;
                if (available >= 0)
                    return;
                excess -= d;
            }
        };
        // Auto columns give way first and percentages last.
        shrink([](const ColumnInfo& info) { return kindOf(info.effectiveWidth) == Auto; });
        if (available < 0 && haveRelative)
            shrink([](const ColumnInfo& info) { return info.effectiveWidth.isRelative(); });
        if (available < 0 && numFixed > 0)
            shrink([](const ColumnInfo& info) { return info.effectiveWidth.isFixed(); });
        if (available < 0 && havePercent)
            shrink([](const ColumnInfo& info) { return info.effectiveWidth.isPercent(); });
    }

    QVector<int> widths(n);
    for (int c = 0; c < n; ++c)
        widths[c] = m_columns.at(c).assignedWidth;
    writeColumnEdges(widths);
}

} // namespace orvel
