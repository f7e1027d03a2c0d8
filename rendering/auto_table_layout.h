#ifndef ORVEL_RENDERING_AUTO_TABLE_LAYOUT_H
#define ORVEL_RENDERING_AUTO_TABLE_LAYOUT_H

#include "core/length.h"
#include "rendering/table_layout.h"

#include <QVector>

namespace orvel {

class RenderTableCell;

// The width algorithm of every table that does not use the fixed one: column widths from every
// cell and column element, spanning cells spread over their columns, then the table's width
// shared out by kind (percent, fixed, relative, auto) and taken back when it runs short.
class AutoTableLayout : public TableLayout {
public:
    explicit AutoTableLayout(RenderTable* table);

    void computeMinMaxWidths() override;
    void layout() override;
    bool absorbsCellWidths(const RenderTableCell* cell, int oldMinimum, int oldMaximum) const override;
    bool takeCellWidths(const RenderTableCell* cell, int oldMinimum, int oldMaximum) override;
    void forgetGatheredCells() override { m_gathered.clear(); }

    struct ColumnInfo {
        Length width;
        Length effectiveWidth;
        qint32 minWidth = 1;
        qint32 maxWidth = 1;
        qint32 effectiveMinWidth = 0;
        qint32 effectiveMaxWidth = 0;
        qint32 assignedWidth = 0;
        bool contentless = true;
    };
    const QVector<ColumnInfo>& columns() const { return m_columns; }

private:
    void rebuildColumnInfo();
    // The table's minimum and maximum widths from the gathered columns.
    void finishMinMaxWidths();
    // The effective column of a cell that absorbsCellWidths and takeCellWidths can judge by its
    // widths alone, or -1.
    int judgedColumnOf(const RenderTableCell* cell) const;
    void gatherColumnWidths(int column);
    void addSpanningCell(RenderTableCell* cell);
    int spreadSpanningCells();
    bool percentagesScale() const;

    // What gathering the cells gave each column, as the last computeMinMaxWidths left it.
    struct GatheredColumn {
        qint32 minWidth = 0;
        qint32 maxWidth = 0;
        bool autoWidth = false;
        bool contentless = true;
    };

    QVector<ColumnInfo> m_columns;
    QVector<GatheredColumn> m_gathered;
    QVector<RenderTableCell*> m_multiColumnCells;
    bool m_sawPercentCell = false;
    bool m_spreadPending = true;
    // The cells are being gathered: what they report meanwhile is what the gathering reads.
    bool m_gathering = false;
};

} // namespace orvel

#endif
