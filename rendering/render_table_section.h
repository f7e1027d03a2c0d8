#ifndef ORVEL_RENDERING_RENDER_TABLE_SECTION_H
#define ORVEL_RENDERING_RENDER_TABLE_SECTION_H

#include "rendering/render_box.h"

#include "rendering/render_table_row.h"
#include "rendering/table_layout.h"
#include <memory>

#include <QVector>

#include <limits>
#include <map>
#include <vector>

namespace orvel {

class RenderTable;
class RenderTableCell;
class RenderTableRow;

// One grid row of a section.
struct TableRowEntry {
    QVector<TableSlot> cellSlots;
    // The row that starts this grid row; null when cells from above only span into it.
    RenderTableRow* rowObject = nullptr;
    qint32 baseline = 0;
    Length heightLength;
    bool hasSizedCell = false;
    // Kept from the last layout while the row is settled (nothing in it changed since its cells
    // were fitted): the height the row's own cells give it and the height they were fitted to.
    qint32 ownHeight = 0;
    qint32 fittedHeight = -1;
    bool settled = false;
    // Every cell that ends in the row starts in it and none had a height imposed on it, so that
    // the row's height follows from its own cells and its settings alone.
    bool keepable = false;
};

// A row group: the grid of its rows and cells, row edges and heights, the placement of rows and
// cells, and the painting of the rows and cells that meet the damage rectangle.
class RenderTableSection : public RenderBox {
public:
    explicit RenderTableSection(DOM::NodeImpl* node);
    ~RenderTableSection() override;

    const char* debugClassName() const override { return "RenderTableSection"; }
    bool isTableSectionObject() const override { return true; }
    void addChild(RenderObject* child, RenderObject* before = nullptr) override;
    RenderObject* detachChildLink(RenderObject* child) override;
    int lineHeight(bool) const override { return 0; }
    void paint(PaintInfo& info, int tx, int ty) override;
    bool hitTestPoint(HitTestRecord& record, int x, int y, int tx, int ty, int action, bool inside) override;
    // A row or cell moves to the next page only with the whole section: the table is asked about
    // the section, so a cell of a section taller than a page pushes its content down itself.
    int canBreakBefore(RenderObject* child, int kind) const override;
    void setStyle(RenderStyle* style) override;
    int borderTopWidth() const override;
    int borderBottomWidth() const override;
    int borderLeftWidth() const override;
    int borderRightWidth() const override;
    void placeFromInlineBox(InlineBox*, int, int, bool) override { }
    void linkChildAtEnd(RenderObject* child) override;
    void linkChildBefore(RenderObject* child, RenderObject* before) override;
    // Every row that needs layout is laid out, as in every container; a small change visits only
    // the rows it marked.
    void layout() override;
    int bottomExtent(bool includeOverflowInterior = true, bool includeSelf = true) const override;
    int rightExtent(bool includeOverflowInterior = true, bool includeSelf = true) const override;
    int leftExtent(bool includeOverflowInterior = true, bool includeSelf = true) const override;
    int topExtent(bool includeOverflowInterior = true, bool includeSelf = true) const override;
    void detach() override;

    RenderTable* table() const;

    // The grid.
    int rowCount() const { return m_rowEntries.size(); }
    const TableRowEntry& rowEntry(int row) const { return m_rowEntries.at(row); }
    TableRowEntry& rowEntry(int row) { return m_rowEntries[row]; }
    // Row and column must lie inside the grid.
    TableSlot& cellSlot(int row, int column) { return m_rowEntries[row].cellSlots[column]; }
    TableSlot cellSlot(int row, int column) const { return m_rowEntries.at(row).cellSlots.at(column); }
    // The cell at an effective column of a row, moving left over covered slots; null for none.
    RenderTableCell* cellCovering(int row, int column) const;
    void growRows(int count);
    void placeCell(RenderTableCell* cell, RenderTableRow* row);
    void rebuildCells();
    void releaseRows();
    int occupiedColumnCount() const;
    bool isRowEmpty(int row) const;
    bool cellsDirty() const { return m_cellsDirty; }
    // Marks the grid for a rebuild before its next use, and the table's sections with it.
    void markCellsDirty();
    int fillColumn() const { return m_fillColumn; }
    // Column changes of the table that every grid follows.
    void columnDivided(int position);
    void columnAppended();
    // Gives every row at least that many slots: rows grown while the table had fewer columns (none,
    // once its last section went) would be shorter than the grid.
    void widenRows(int columns);

    // Layout.
    bool relayoutPercentHeightChildren(RenderTableCell* cell);
    void computeRowEdges();
    int positionRows(int extra);
    void applyColumnWidths();
    void shiftRowEdges(int y, int delta);
    // The top of grid row i, and past the last row the bottom of the rows (i up to rowCount()).
    int rowEdge(int i) const { return m_rowRuns ? m_rowEdges.at(i) + m_rowRuns->shiftOf(i) : m_rowEdges.at(i); }
    QVector<int> rowEdges() const;
    // The cells' reach kept since the rows were last positioned no longer holds.
    void forgetCellReach()
    {
        m_cellReachKnown = false;
        m_reachHolders.reset();
    }
    // The cells of one row changed (the row is among those positioned next): the kept reach no
    // longer holds, but what the other rows give of it does.
    void forgetRowReach() { m_cellReachKnown = false; }
    // Grid rows from first on over count whose cells changed: their heights and their cells'
    // places are worked out again at the next layout, the other rows' are kept.
    void unsettleRows(int first, int count);

    // Which rows may have gone dirty for layout or, with widthBounds, for the width bounds since
    // the last walk of that kind, so that a long section's walks visit only those. Told by the
    // rows themselves whenever they take a mark.
    void noteRowTouched(RenderObject* row, bool widthBounds);
    // Hands the rows to walk for that kind over to the walk, which starts a new record: false
    // when they are not known and every row must be visited.
    bool takeMarkedRows(bool widthBounds, QVector<RenderObject*>& rows);

    // Painting.
    void paintCellBackdrop(RenderTableCell* cell, PaintInfo& info, int x, int y, RenderObject* source);
    // The rows and effective columns painting visits for a damage rectangle at offsets (tx, ty)
    // (the section's own position included), widened by o and the collapsed-border halves; false
    // when nothing is in range.
    bool paintRange(const QRect& damage, int tx, int ty, int o, int half1, int half2, int& firstRow, int& lastRow,
        int& firstColumn, int& lastColumn) const;

private:
    bool endsInRow(int row, int column) const;
    void distributeExtraHeight(int extra);
    void placeRowCells(int row);
    void coverOpenColumnSpans(int columnCount);
    void enterOpenRowSpans(QVector<bool>& reserved);
    int spanFromColumnElement();
    using CellReach = int (RenderObject::*)(bool, bool) const;
    int cellsExtent(int own, bool includeOverflowInterior, CellReach reach, int RowCellReach::*side, bool vertical,
        bool largest) const;
    int walkCellsExtent(int own, CellReach reach, bool vertical, bool largest) const;
    void gatherCellReach(int from, int to, bool narrow, int shiftedFrom, int shiftDelta);
    // Moves the edges of the rows from first on by delta when every one of them keeps its height
    // and its cells' places; false, with nothing moved, when one does not. The rows of the runs
    // after first's own move with their edges; those before are left to positionRows.
    bool shiftSettledRows(int first, int delta);
    // When the rows from first on move, the first of them that moves with its run (none: the row count).
    int firstRowMovedByRun(int first) const;
    void setRowEdge(int i, int y) { m_rowEdges[i] = m_rowRuns ? y - m_rowRuns->shiftOf(i) : y; }
    // Grid rows from first to last may no longer keep their height and cells' places.
    void noteRowsUnsteady(int first, int last);
    void makeRowRuns();
    // Whether every row of the runs from firstRun on keeps its height and its cells' places.
    bool runsSteadyFrom(int firstRun);
    // Gives the edges back their own values, the rows leaving their shifts first.
    void dropRowRuns();
    // The grid row of a row object, told by a cell that starts in it; -1 for a row without cells.
    static int gridRowOf(const RenderObject* row);

    // The rows marked since the last walk of a kind, in the order they were marked; past a few,
    // or once children come or go, only a walk over every row is sure to meet them all. Kept
    // apart from the section, whose size the arena bounds; null while neither kind is known.
    struct MarkedRows {
        static constexpr int limit = 32;
        QVector<RenderObject*> rows[2];
        bool known[2] = {false, false};
    };
    void forgetMarkedRows() { m_markedRows.reset(); }

    // The edges in runs of `length` counted from the first, each run's kept less its shift, which
    // the rows of the run share: when a row changes height in a long section, the rows and edges
    // below it move a run at a time. Made the first time rows move that way, and given up when
    // every edge is worked out again. Kept apart from the section, as the marked rows are.
    struct RowRuns {
        static constexpr int length = 64;
        struct Run {
            ShiftRef shift;
            // Some row of the run may have lost its settled height since the run was last checked.
            bool unsteady = false;
        };
        std::vector<Run> runs;
        // The runs marked unsteady, for the check to visit without a walk over all of them.
        std::vector<int> unsteadyRuns;
        int shiftOf(int edge) const { return runs[size_t(edge / length)].shift.get()->delta; }
    };

    std::unique_ptr<MarkedRows> m_markedRows;
    std::unique_ptr<RowRuns> m_rowRuns;
    QVector<TableRowEntry> m_rowEntries;
    QVector<int> m_rowEdges;
    std::multimap<int, RenderTableCell*> m_openColumnSpans;
    std::multimap<int, RenderTableCell*> m_openRowSpans;
    qint32 m_fillRow = -1;
    qint32 m_fillColumn = 0;
    // What every row's fitting depends on besides its own cells, as the last positioning had it.
    struct FitInputs {
        int verticalSpacing = 0;
        int horizontalSpacing = 0;
        int borderTop = 0;
        int borderLeft = 0;
        int width = 0;
        bool rightToLeft = false;
        bool tableHasHeight = false;
        QVector<int> columnEdges;
        bool operator==(const FitInputs& o) const
        {
            return verticalSpacing == o.verticalSpacing && horizontalSpacing == o.horizontalSpacing
                && borderTop == o.borderTop && borderLeft == o.borderLeft && width == o.width
                && rightToLeft == o.rightToLeft && tableHasHeight == o.tableHasHeight && columnEdges == o.columnEdges;
        }
    };
    FitInputs currentFitInputs() const;
    // Whether settled rows may keep what the last layout gave them.
    bool keepsSettledRows() const;
    // The grid changed: every row is worked out again and every cell given its width again.
    void forgetSettledRows();

    FitInputs m_fitInputs;
    // The two flags share one word: the section is near the arena's size limit.
    bool m_cellsDirty = false;
    bool m_fitKnown = false;
    // The rows marked unsettled since the last positioning lie between these (none: first past last).
    int m_firstUnsettledRow = 0;
    int m_lastUnsettledRow = std::numeric_limits<int>::max();
    // The edges are those the rows were last positioned at, from the rows' own heights alone.
    bool m_edgesAsPositioned = false;
    // Every row takes its height from its own cells (none spanned into or had a height imposed).
    bool m_allRowsKeepable = false;
    // The rows the last computeRowEdges walked, for the positioning that follows it.
    bool m_changedRowsKnown = false;
    int m_changedRowsFrom = 0;
    int m_changedRowsTo = 0;
    // The rows from m_shiftedRowsFrom on only moved by m_shiftDelta in that walk (none: the row count).
    int m_shiftedRowsFrom = 0;
    int m_shiftDelta = 0;
    // The column edges and spacing the cells last got their widths from.
    QVector<int> m_appliedColumnEdges;
    int m_appliedSpacing = 0;
    bool m_widthsApplied = false;
    // The union of the rows' cell reaches at the rows' places, kept from the last positioning.
    RowCellReach m_cellReach;
    bool m_cellReachKnown = false;
    // The rows that gave the bottom, right, left and top of m_cellReach (null for a side none gave),
    // while no row came or went and no other child reached out since: a small change positions a
    // few rows again, and unless one of these is among them the other rows need no walk. Null
    // while not known.
    struct ReachHolders {
        const RenderObject* rows[4] = {nullptr, nullptr, nullptr, nullptr};
        // No row's cells reach above its top or below its bottom.
        bool withinRows = true;
    };
    std::unique_ptr<ReachHolders> m_reachHolders;
};

} // namespace orvel

#endif
