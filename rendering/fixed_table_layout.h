#ifndef ORVEL_RENDERING_FIXED_TABLE_LAYOUT_H
#define ORVEL_RENDERING_FIXED_TABLE_LAYOUT_H

#include "core/length.h"
#include "rendering/table_layout.h"

#include <QVector>

namespace orvel {

// The width algorithm of a table with a fixed layout and a width: only the column elements and
// the cells of the first row count, so the table can be laid out before its later rows exist.
class FixedTableLayout : public TableLayout {
public:
    using TableLayout::TableLayout;

    void computeMinMaxWidths() override;
    void layout() override;

    // Fills the column widths and answers the width their fixed parts claim.
    int collectColumnWidths();
    const QVector<Length>& columnWidths() const { return m_columnWidths; }

private:
    QVector<Length> m_columnWidths;
};

} // namespace orvel

#endif
