#ifndef ORVEL_RENDERING_RENDER_TABLE_COL_H
#define ORVEL_RENDERING_RENDER_TABLE_COL_H

#include "rendering/render_box.h"

namespace orvel {

class RenderTable;

// A col or colgroup (or display table-column and table-column-group). It lays out and paints
// nothing; it carries a style and a span for the column-element walk.
class RenderTableCol : public RenderBox {
public:
    explicit RenderTableCol(DOM::NodeImpl* node);

    bool needsOwnLayer() const override { return false; }
    const char* debugClassName() const override { return "RenderTableCol"; }
    bool isTableColumnObject() const override { return true; }
    bool acceptsChildren() const override;
    void addChild(RenderObject* child, RenderObject* before = nullptr) override;
    RenderObject* detachChildLink(RenderObject* child) override;
    int lineHeight(bool) const override { return 0; }
    void layout() override { markNeedsLayout(false); }
    void refreshFromElement() override;
    void setStyle(RenderStyle* style) override;
    void placeFromInlineBox(InlineBox*, int, int, bool) override { }

    int span() const { return m_span; }
    bool isColumnGroup() const;

private:
    qint32 m_span = 1;
};

// The column-element walk over a table's children: leaves (a col, or a column group without
// cols) in order, each covering the next `span` table columns. The lookups of one column step
// over the caption; the table layouts stop there.
class TableColumnWalk {
public:
    enum Caption { StepOverCaption, StopAtCaption };
    TableColumnWalk(const RenderTable* table, Caption caption);

    // The current leaf, or null once the walk has ended.
    RenderTableCol* column() const { return m_column; }
    // The first table column the current leaf covers.
    int firstColumn() const { return m_firstColumn; }
    // The width the layouts use: the leaf's own when not auto, else its group's.
    Length layoutWidth() const;
    void advance();

    // The leaf covering table column `column`, or null.
    static RenderTableCol* find(const RenderTable* table, int column, int* first = nullptr);

private:
    void settle(RenderObject* from);

    const RenderTable* m_table;
    Caption m_caption;
    RenderTableCol* m_column = nullptr;
    Length m_groupWidth;
    int m_firstColumn = 0;
};

} // namespace orvel

#endif
