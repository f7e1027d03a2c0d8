#ifndef ORVEL_RENDERING_RENDER_TABLE_H
#define ORVEL_RENDERING_RENDER_TABLE_H

#include "rendering/render_block.h"
#include "rendering/table_layout.h"

#include <QList>
#include <QVector>

#include <memory>

namespace orvel {

class RenderTableCell;
class RenderTableCol;
class RenderTableSection;

// The render object of a table or inline-table. Its children are at most one caption that
// counts, column elements and row groups; everything else is wrapped into anonymous sections.
// The table owns the column model all its sections share: the effective columns (each
// standing for a span of HTML columns) and the x edge of every one, written by the layout.
class RenderTable : public RenderBlock {
public:
    explicit RenderTable(DOM::NodeImpl* node);
    ~RenderTable() override;

    const char* debugClassName() const override { return "RenderTable"; }
    bool isTableObject() const override { return true; }
    bool widthBoundsReadByParentOnly() const override { return false; }
    void addChild(RenderObject* child, RenderObject* before = nullptr) override;
    RenderObject* detachChildLink(RenderObject* child) override;
    int lineHeight(bool firstLine) const override;
    int baselinePosition(bool firstLine) const override;
    void paint(PaintInfo& info, int tx, int ty) override;
    void paintDecorations(PaintInfo& info, int tx, int ty) override;
    void computeMinMaxWidths() override;
    // A cell's new widths changed the columns' without a new gathering: the table's minimum and
    // maximum widths were set from the columns, and the caption may still ask for more.
    void takeCaptionMinimum();
    void computeWidth() override;
    void layout() override;
    void markWidthBoundsStale() override;
    void setStyle(RenderStyle* style) override;
    QList<QRectF> clientRectList() const override;
    int paddingTop() const override;
    int paddingBottom() const override;
    int paddingLeft() const override;
    int paddingRight() const override;
    int borderTopWidth() const override;
    int borderBottomWidth() const override;
    int borderLeftWidth() const override;
    int borderRightWidth() const override;
    virtual void applyColumnWidthsToCells();

    // The column model.
    const QVector<EffectiveColumn>& effectiveColumns() const { return m_effectiveColumns; }
    int effectiveColumnCount() const { return m_effectiveColumns.size(); }
    int spanOfColumn(int column) const { return m_effectiveColumns.at(column).span; }
    // Entry i: the x of effective column i (before its left spacing); one entry more than columns.
    const QVector<int>& columnEdges() const { return m_columnEdges; }
    QVector<int>& columnEdges() { return m_columnEdges; }
    // Splits effective column `position` into spans firstSpan and the rest; every grid follows.
    void divideColumn(int position, int firstSpan);
    void appendEffectiveColumn(int span);
    // The effective column at which table column `column` starts: the number of entries whose
    // running span sum first reaches it (the count of entries when it never does).
    int effectiveIndexOf(int column) const;
    // The sum of the spans of effective columns [0, effective).
    int absoluteColumnOf(int effective) const;

    // Parts of the table, refreshed first when the sections are dirty.
    RenderObject* captionBox() const { return m_captionBox; }
    RenderTableSection* headSection() const { return m_headSection; }
    RenderTableSection* footSection() const { return m_footSection; }
    RenderTableSection* firstBodySection() const { return m_firstBodySection; }
    void refreshSections();
    bool sectionsDirty() const { return m_bits & SectionsDirtyBit; }
    // The grids change: the columns are computed again from every cell, since rows and sections
    // have no widths of their own that would tell the table so.
    void markSectionsDirty();
    bool hasColumnElements() const { return m_bits & ColumnElementsBit; }

    // The column element covering table column `column`, and whether the column is its first or last.
    RenderTableCol* columnElementFor(int column, bool* atStart = nullptr, bool* atEnd = nullptr) const;

    RenderTableSection* sectionBefore(const RenderTableSection* section, bool skipEmpty) const;
    RenderTableSection* sectionAfter(const RenderTableSection* section, bool skipEmpty) const;
    RenderTableCell* adjacentCellAbove(const RenderTableCell* cell) const;
    RenderTableCell* adjacentCellBelow(const RenderTableCell* cell) const;
    RenderTableCell* adjacentCellBefore(const RenderTableCell* cell) const;
    RenderTableCell* adjacentCellAfter(const RenderTableCell* cell) const;
    // All four at once, as resolving a cell's collapsed borders wants them: the section and the
    // effective columns are found once. `endColumn` is the effective column the cell ends before.
    struct CellNeighbours {
        RenderTableCell* above = nullptr;
        RenderTableCell* below = nullptr;
        RenderTableCell* before = nullptr;
        RenderTableCell* after = nullptr;
        int endColumn = 0;
    };
    CellNeighbours neighboursOf(const RenderTableCell* cell) const;
    // The same, with the cell's section known.
    CellNeighbours neighboursOf(const RenderTableCell* cell, const RenderTableSection* section) const;

    TableLayout* layoutAlgorithm() const { return m_layoutAlgorithm.get(); }
    // The border value painted in the collapsed-border phase; null outside it.
    const ResolvedBorder* paintingBorder() const { return m_paintingBorder; }

    // The padding of cells whose own padding is auto (22 bits), written by the table element.
    int cellPadding() const { return int(m_bits >> 2); }
    void setCellPadding(int padding) { m_bits = (m_bits & 3u) | ((quint32(padding) & 0x3fffff) << 2); }
    int horizontalSpacing() const { return m_horizontalSpacing; }
    int verticalSpacing() const { return m_verticalSpacing; }
    bool collapsesBorders() const { return style() && style()->borderCollapse(); }

private:
    enum Bit : quint32 { ColumnElementsBit = 1u << 0, SectionsDirtyBit = 1u << 1 };

    void refreshIfDirty() const;
    void addNonTablePart(RenderObject* child, RenderObject* before);
    bool comesBefore(const RenderObject* object, const RenderObject* before) const;
    void takeAsBody(RenderTableSection* section, const RenderObject* before);
    void placeCaption();
    void layoutSections(int& sectionSum);
    int targetHeight(int contentTop, int bottomSpace, int sectionSum);
    void collectSectionsInOrder(QVector<RenderTableSection*>& sections) const;
    RenderTableCell* cellInRow(const RenderTableSection* section, int row, int column) const;
    // The neighbours of a cell of `section` whose first effective column is `column` (or, for
    // the cell after, the effective column it ends before).
    RenderTableCell* cellAbove(const RenderTableSection* section, const RenderTableCell* cell, int column) const;
    RenderTableCell* cellBelow(const RenderTableSection* section, const RenderTableCell* cell, int column) const;
    RenderTableCell* cellBefore(const RenderTableSection* section, const RenderTableCell* cell, int column) const;
    RenderTableCell* cellAfter(const RenderTableSection* section, const RenderTableCell* cell, int endColumn) const;

    QVector<EffectiveColumn> m_effectiveColumns;
    // Entry i: the sum of the spans of effective columns [0, i), worked out as far as asked and
    // cut back where the columns change, so that finding a column does not walk the ones before.
    mutable QVector<int> m_columnStarts;
    QVector<int> m_columnEdges;
    RenderObject* m_captionBox = nullptr;
    RenderTableSection* m_headSection = nullptr;
    RenderTableSection* m_footSection = nullptr;
    RenderTableSection* m_firstBodySection = nullptr;
    std::unique_ptr<TableLayout> m_layoutAlgorithm;
    const ResolvedBorder* m_paintingBorder = nullptr;
    // Bit 0 hasColumnElements, bit 1 sectionsDirty, bits 2 to 23 the cell padding.
    quint32 m_bits = 0;
    quint16 m_horizontalSpacing = 0;
    qint16 m_verticalSpacing = 0;
};

// Walks a table's sections in display order: the head, the other sections in child order, the foot.
class TableSectionCursor {
public:
    TableSectionCursor(const RenderTable* table, bool fromEnd);
    RenderTableSection* section() const { return m_section; }
    void advance();
    void retreat();

private:
    const RenderTable* m_table;
    RenderTableSection* m_section = nullptr;
};

// The renderer of a form the tree builder found inside a table: it goes into tables, sections and
// rows as it is, unwrapped.
bool isTableFormElement(const RenderObject* object);
// Gives an anonymous section, row or cell made for parent a style of the display that inherits
// from the parent's.
void giveAnonymousTablePartStyle(RenderObject* part, RenderObject* parent, int display);
// Paints the background of source over the box (x, y, width, height), clipped vertically to the damage.
void paintTableBackdrop(RenderObject* source, PaintInfo& info, int x, int y, int width, int height);

} // namespace orvel

#endif
