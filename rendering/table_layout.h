#ifndef ORVEL_RENDERING_TABLE_LAYOUT_H
#define ORVEL_RENDERING_TABLE_LAYOUT_H

#include "style/render_style.h"

#include <QList>
#include <QVector>
#include <QtGlobal>

namespace orvel {

class RenderTable;
class RenderTableCell;

// The width algorithm of a table: it sets the table's minimum and maximum widths and, at layout,
// spreads the table's width over the effective columns and writes the table's column edges (it
// may divide or append effective columns while it does so).
class TableLayout {
public:
    explicit TableLayout(RenderTable* table)
        : m_table(table)
    {
    }
    virtual ~TableLayout() = default;
    TableLayout(const TableLayout&) = delete;
    TableLayout& operator=(const TableLayout&) = delete;

    virtual void computeMinMaxWidths() = 0;
    virtual void layout() = 0;
    // Whether a cell's new minimum and maximum widths leave the table's own ones and its columns
    // as the last computeMinMaxWidths made them, so that they need not be computed again.
    virtual bool absorbsCellWidths(const RenderTableCell*, int, int) const { return false; }
    // Whether a cell's new minimum and maximum widths, which change its column only by widening it
    // to them, could be taken into the columns without gathering the other cells again; the
    // table's own minimum and maximum widths then follow from the columns.
    virtual bool takeCellWidths(const RenderTableCell*, int, int) { return false; }
    // A change that absorbsCellWidths cannot judge by the widths alone (a cell's width style).
    virtual void forgetGatheredCells() { }

    RenderTable* table() const { return m_table; }

    // The algorithm a table gets from its style: fixed for table-layout fixed with a width, else
    // automatic. Tests install their own maker; setFactory answers the one it replaces.
    using Factory = TableLayout* (*)(RenderTable* table, bool fixed);
    static TableLayout* create(RenderTable* table, bool fixed);
    static Factory setFactory(Factory factory);

protected:
    // What the table's borders, and with separate borders its paddings and spacing, take of its
    // width.
    int chromeWidth() const;
    // Column edges from the columns' widths: edge 0 at 0, each next one a width and a spacing on.
    void writeColumnEdges(const QVector<int>& widths);

    RenderTable* m_table;
};

// One effective column: it stands for `span` table columns as HTML numbers them.
struct EffectiveColumn {
    quint16 span = 1;
};

// One slot of a section's grid: empty, covered by a cell that starts in an earlier effective
// column, or the cell that starts there. The covered marker is all ones, which no cell address
// can be, so the slot is as wide as a pointer.
class TableSlot {
public:
    TableSlot() = default;
    explicit TableSlot(RenderTableCell* cell)
        : m_value(reinterpret_cast<quintptr>(cell))
    {
    }
    static TableSlot covered()
    {
        TableSlot slot;
        slot.m_value = coveredValue;
        return slot;
    }

    bool isEmpty() const { return m_value == 0; }
    bool isCovered() const { return m_value == coveredValue; }
    // The cell that starts here, or null for an empty or covered slot.
    RenderTableCell* cell() const { return isCovered() ? nullptr : reinterpret_cast<RenderTableCell*>(m_value); }

    bool operator==(const TableSlot& other) const { return m_value == other.m_value; }
    bool operator!=(const TableSlot& other) const { return m_value != other.m_value; }

private:
    static constexpr quintptr coveredValue = ~quintptr(0);
    quintptr m_value = 0;
};

// The border value that wins one side of a cell and where it comes from: 6 a cell, 5 a row,
// 4 a section, 3 a column element, 2 a column group, 1 the table; 0 with no border.
struct ResolvedBorder {
    const StyleBorderEdge* edge = nullptr;
    int rank = 0;

    bool isNull() const { return !edge; }
    // The same width, style, colour and rank; two null results are the same too.
    bool sameValue(const ResolvedBorder& other) const
    {
        if (!edge || !other.edge)
            return !edge && !other.edge;
        return rank == other.rank && *edge == *other.edge;
    }
};

// Adds a border value to a table's list of distinct border values, which runs from the weakest
// to the strongest so that stronger borders are painted later, over the joints of weaker ones.
// Null borders and values already in the list are not added.
void insertBorderValue(QList<ResolvedBorder>& list, const StyleBorderEdge* edge, int rank);

} // namespace orvel

#endif
