/*
 * Sizes a table's columns from its column elements and the cells of one row, in two phases that
 * share m_columnWidths. computeMinMaxWidths has collectColumnWidths fill that list, one entry per
 * effective column, and turns the claimed pixels into the table's width bounds. layout reads the
 * list without refilling it, so collecting has to come first; it hands out the inner width to
 * fixed columns, then percentages, then auto columns, and spreads any rest.
 */
#include "rendering/fixed_table_layout.h"

#include "rendering/render_table.h"
#include "rendering/render_table_cell.h"
#include "rendering/render_table_col.h"
#include "rendering/render_table_section.h"

namespace orvel {

namespace {

constexpr int maximumClaim = 32760;
constexpr int maximumWidth = 32767;

// Entry c takes w's kind with value w.value × span, keeping the entry's quirk bit.
Length scaledWidth(const Length& entry, const Length& w, int span)
{
    return Length(w.value() * span, w.type(), entry.isQuirk());
}

// The section whose first row decides: the head, else the first body, else the foot.
RenderTableSection* decidingSection(const RenderTable* table)
{
    // A head without rows still decides: its first child is then null and no cell gives a width.
    if (RenderTableSection* head = table->headSection())
        return head;
    if (RenderTableSection* body = table->firstBodySection())
        return body;
    return table->footSection();
}

} // namespace

int FixedTableLayout::collectColumnWidths()
{
    m_columnWidths.fill(Length(), m_table->effectiveColumnCount());
    int used = 0;
    int c = 0;

    for (TableColumnWalk walk(m_table, TableColumnWalk::StopAtCaption); walk.column(); walk.advance()) {
        const Length w = walk.layoutWidth();
        const int claim = w.isFixed() && w.value() >= 1 ? qMin(w.value(), maximumClaim) : 0;
        int remaining = walk.column()->span();
        while (remaining > 0) {
            if (c < m_table->effectiveColumnCount()) {
                // A column element ending inside an effective column splits it, so that the width
                // stops where the element does. The new entry can go at the end of the list
                // because all entries after c are still auto.
                if (m_table->spanOfColumn(c) > remaining) {
                    m_table->divideColumn(c, remaining);
                    m_columnWidths.append(Length());
                }
            } else {
                m_table->appendEffectiveColumn(remaining);
                m_columnWidths.append(Length());
            }
            // Read only now, since a split or an append above changes what column c spans.
            const int span = m_table->spanOfColumn(c);
            if ((w.isPercent() || w.isFixed()) && w.value() >= 1) {
                m_columnWidths[c] = scaledWidth(m_columnWidths.at(c), w, span);
                used += span * claim;
            }
            ++c;
            remaining -= span;
        }
    }

    RenderTableSection* section = decidingSection(m_table);
    RenderObject* row = section ? section->firstChild() : nullptr;
    if (row && row->isTableRowObject()) {
        int position = 0;
        for (RenderObject* child = row->firstChildRenderer(); child; child = child->nextSibling()) {
            if (!child->isTableCellObject())
                continue;
            auto* cell = static_cast<RenderTableCell*>(child);
            const Length w = cell->widthFromStyleOrColumn();
            int claim = 0;
            if (w.isFixed() && w.value() >= 1)
                claim = qMin(w.value(), maximumClaim);
            else if (w.isPercent() && w.value() >= 1)
                claim = qMin(w.value() / 128, maximumClaim);
            int covered = 0;
            while (covered < cell->spannedColumns() && position < m_table->effectiveColumnCount()) {
                const int span = m_table->spanOfColumn(position);
                // Widths from column elements win: a cell only fills entries that are still auto.
                if (m_columnWidths.at(position).isAuto() && !w.isAuto()) {
                    m_columnWidths[position] = scaledWidth(m_columnWidths.at(position), w, span);
                    used += claim * span;
                }
                covered += span;
                ++position;
            }
        }
    }
    return used;
}

void FixedTableLayout::computeMinMaxWidths()
{
    const int extra = chromeWidth();
    const Length styleWidth = m_table->style() ? m_table->style()->width() : Length();
    const int tableWidth = styleWidth.isFixed() ? m_table->adjustWidthForBoxSizing(styleWidth.value()) : 0;
    const int width = qMin(qMax(extra + collectColumnWidths(), tableWidth), maximumWidth);
    int maxWidth = width;
    // Without a fixed table width, one percent or auto column lets the table grow without limit:
    // fixed columns of 100 and 200 give 300 plus chrome for both bounds, and an added auto column
    // raises only the maximum, to 32767.
    if (tableWidth == 0) {
        for (const Length& column : qAsConst(m_columnWidths)) {
            if (!column.isFixed()) {
                maxWidth = maximumWidth;
                break;
            }
        }
    }
    m_table->setIntrinsicWidths(width, maxWidth);
    m_table->setFlag(RenderObject::WidthBoundsValid, true);
}

void FixedTableLayout::layout()
{
    const int n = m_columnWidths.size();
    const int tableWidth = m_table->boxWidth() - chromeWidth();
    int available = tableWidth;
    // -1 marks a column that has no width yet; those still unset after sharing become 0.
    QVector<int> widths(n, -1);

    for (int i = 0; i < n; ++i) {
        if (m_columnWidths.at(i).isFixed()) {
            widths[i] = m_columnWidths.at(i).value();
            available -= widths.at(i);
        }
    }
    if (available > 0) {
        int percentTotal = 0;
        for (const Length& column : qAsConst(m_columnWidths)) {
            if (column.isPercent())
                percentTotal += column.value();
        }
        // Percentages are of the whole inner width but get no more than the fixed columns left:
        // with 400 inside, 100 of it fixed, two columns of 6400 ask for 400, are held to 300 and
        // get 150 each.
        const int base = int(qMin<qint64>(qint64(percentTotal) * tableWidth / 12800, available));
        for (int i = 0; i < n && available > 0; ++i) {
            if (!m_columnWidths.at(i).isPercent())
                continue;
            widths[i] = percentTotal ? int(qint64(m_columnWidths.at(i).value()) * base / percentTotal) : 0;
            available -= widths.at(i);
        }
        int autoColumns = 0;
        for (const Length& column : qAsConst(m_columnWidths)) {
            if (column.isAuto())
                ++autoColumns;
        }
        for (int i = 0; i < n && available > 0; ++i) {
            if (!m_columnWidths.at(i).isAuto())
                continue;
            // Dividing by the columns still to come leaves no rounding rest: 100 over three gives
            // 33, 33 and 34.
            const int share = available / autoColumns;
            widths[i] = share;
            available -= share;
            --autoColumns;
        }
    }
    for (int i = 0; i < n; ++i) {
        if (widths.at(i) < 0)
            widths[i] = 0;
    }
    // Space is left here only when no auto column took it. It widens every kind of column, fixed
    // ones too, from the last to the first: 5 over three adds 2, 2 and 1 in column order.
    for (int i = n - 1; i >= 0 && available > 0; --i) {
        const int share = available / (i + 1);
        widths[i] += share;
        available -= share;
    }

    writeColumnEdges(widths);
}

} // namespace orvel
