#ifndef ORVEL_RENDERING_RENDER_TABLE_CELL_H
#define ORVEL_RENDERING_RENDER_TABLE_CELL_H

#include "rendering/render_block.h"
#include "rendering/table_layout.h"

namespace orvel {

class RenderTable;
class RenderTableRow;
class RenderTableSection;

// A table cell: a block that knows its place and spans in the section's grid, carries the space
// vertical alignment puts above and below its content, and answers the layouts' width questions.
class RenderTableCell : public RenderBlock {
public:
    explicit RenderTableCell(DOM::NodeImpl* node);

    int cellExtraTop() const override { return m_alignPadTop; }
    int cellExtraBottom() const override { return m_alignPadBottom; }
    bool needsOwnLayer() const override;
    const char* debugClassName() const override { return "RenderTableCell"; }
    bool isTableCellObject() const override { return true; }
    bool widthBoundsReadByParentOnly() const override { return false; }
    int baselinePosition(bool firstLine) const override;
    void paint(PaintInfo& info, int tx, int ty) override;
    void paintDecorations(PaintInfo& info, int tx, int ty) override;
    void computeMinMaxWidths() override;
    void computeWidth() override { }
    void layout() override;
    void refreshFromElement() override;
    int nextPageTop(int y) const override;
    bool hitTestPoint(HitTestRecord& record, int x, int y, int tx, int ty, int action, bool inside) override;
    void setStyle(RenderStyle* style) override;
    void assignWidth(int width) override;
    int yPosition() const override { return RenderBlock::yPosition() + m_alignPadTop; }
    int paddingTop() const override;
    int paddingBottom() const override;
    int paddingLeft() const override;
    int paddingRight() const override;
    int borderTopWidth() const override;
    int borderBottomWidth() const override;
    int borderLeftWidth() const override;
    int borderRightWidth() const override;
    void collectCellBorderStyles(QList<ResolvedBorder>& list) override;
    void invalidateArea(int x, int y, int width, int height, int kind, bool fixed) override;
    void detach() override;
    int forcedCellHeight() const override { return m_imposedContentHeight; }

    // Grid place and spans.
    int firstRow() const { return m_firstRow; }
    int firstColumn() const { return m_firstColumn; }
    void setFirstRow(int row)
    {
        m_firstRow = row;
        forgetCollapsedBorders();
    }
    void setFirstColumn(int column)
    {
        m_firstColumn = column;
        forgetCollapsedBorders();
    }
    int spannedRows() const { return m_spannedRows; }
    int spannedColumns() const { return m_spannedColumns; }
    void setSpannedRows(int rows)
    {
        m_spannedRows = quint16(rows);
        forgetCollapsedBorders();
    }
    void setSpannedColumns(int columns)
    {
        m_spannedColumns = quint16(columns);
        forgetCollapsedBorders();
    }

    // Vertical alignment and the content height the section imposes.
    int alignPadTop() const { return m_alignPadTop; }
    int alignPadBottom() const { return m_alignPadBottom; }
    void setAlignPadTop(int pad) { m_alignPadTop = pad; }
    void setAlignPadBottom(int pad) { m_alignPadBottom = pad; }
    int imposedContentHeight() const { return m_imposedContentHeight; }
    void setImposedContentHeight(int height) { m_imposedContentHeight = height; }
    bool hasNestedPercentHeight() const { return m_hasNestedPercentHeight; }
    void setHasNestedPercentHeight(bool on) { m_hasNestedPercentHeight = on; }
    // The box y without the alignment space.
    int boxYPosition() const { return RenderBlock::yPosition(); }

    Length widthFromStyleOrColumn() const;
    // Takes the spans from the element without marking anything; false when they stay the same.
    bool readSpansFromElement();

    RenderTableRow* row() const;
    RenderTableSection* section() const;
    RenderTable* table() const;

    // The sides resolved in the collapsing border model.
    ResolvedBorder resolveTopBorder() const;
    ResolvedBorder resolveBottomBorder() const;
    ResolvedBorder resolveLeftBorder(bool rightToLeft) const;
    ResolvedBorder resolveRightBorder(bool rightToLeft) const;
    // Draws the sides of the cell's box (x, y, width, height) whose resolved border is the one
    // the table is painting now and that this cell owns.
    void drawCollapsedSides(PaintInfo& info, int x, int y, int width, int height);

    // A side's collapsed border comes from the cell's neighbours, its row, section, columns and
    // table; the layouts ask for its width many times over. The widths are kept until a style of
    // any table part or the grid of any table changes, which the parts report here.
    static void forgetCollapsedBorders() { ++s_collapsedBordersEpoch; }

private:
    enum CollapsedSide { CollapsedTop, CollapsedBottom, CollapsedLeft, CollapsedRight };
    bool knowsCollapsedSide(CollapsedSide side) const;
    int collapsedSideWidth(CollapsedSide side) const;
    void resolveCollapsedWidths() const;
    // The sides with `t` as tableWithCurrentGrids gave it, the cell's own section and row, and the
    // neighbour it finds on that side.
    ResolvedBorder resolveTopBorderIn(
        RenderTable* t, RenderTableSection* own, RenderTableRow* ownRow, RenderTableCell* above) const;
    ResolvedBorder resolveBottomBorderIn(
        RenderTable* t, RenderTableSection* own, RenderTableRow* ownRow, RenderTableCell* below) const;
    void markGridDirty();

    static quint64 s_collapsedBordersEpoch;

    qint32 m_firstRow = -1;
    qint32 m_firstColumn = -1;
    quint16 m_spannedRows = 1;
    quint16 m_spannedColumns = 1;
    qint32 m_alignPadTop = 0;
    qint32 m_alignPadBottom : 30;
    quint32 m_widthChanged : 1;
    quint32 m_hasNestedPercentHeight : 1;
    qint32 m_imposedContentHeight = -1;
    // The widths of the sides in bit i of m_collapsedKnown, resolved at m_collapsedEpoch.
    mutable quint64 m_collapsedEpoch = 0;
    mutable qint32 m_collapsedWidths[4] = {};
    mutable quint8 m_collapsedKnown = 0;
};

} // namespace orvel

#endif
