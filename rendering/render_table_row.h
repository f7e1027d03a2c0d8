#ifndef ORVEL_RENDERING_RENDER_TABLE_ROW_H
#define ORVEL_RENDERING_RENDER_TABLE_ROW_H

#include "rendering/render_box.h"

#include <limits>

namespace orvel {

class RenderTable;
class RenderTableCell;
class RenderTableSection;

// How far a row's cells reach past each side: the vertical sides from the row's top, the
// horizontal ones from the section's left (each cell's own extents, its box included).
struct RowCellReach {
    int bottom = std::numeric_limits<int>::min();
    int right = std::numeric_limits<int>::min();
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
};

// A table row: it feeds its cells into the section's grid and wraps other content into an
// anonymous cell. The section sizes and places it; it paints its cells only when it has a layer.
class RenderTableRow : public RenderBox {
public:
    explicit RenderTableRow(DOM::NodeImpl* node);

    bool needsOwnLayer() const override;
    void addChild(RenderObject* child, RenderObject* before = nullptr) override;
    RenderObject* detachChildLink(RenderObject* child) override;
    const char* debugClassName() const override { return "RenderTableRow"; }
    bool isTableRowObject() const override { return true; }
    int lineHeight(bool) const override { return 0; }
    void paint(PaintInfo& info, int tx, int ty) override;
    void layout() override;
    bool hitTestPoint(HitTestRecord& record, int x, int y, int tx, int ty, int action, bool inside) override;
    void setStyle(RenderStyle* style) override;
    int offsetWidth() const override;
    int offsetHeight() const override;
    int offsetLeft() const override;
    int offsetTop() const override;
    void placeFromInlineBox(InlineBox*, int, int, bool) override { }
    void detach() override;

    RenderTableSection* section() const;
    RenderTable* table() const;

    // The cells' reach, worked out again only after one of them changed (was laid out, placed,
    // restyled, moved or removed), so that a long section need not ask every cell after each layout.
    const RowCellReach& cellReach();
    // A cell of the row changed (null: some cell, or something inside one, moved): its reach is
    // worked out again, and the rows it lies in are fitted again at the next layout.
    void noteCellChanged(const RenderTableCell* cell);

private:
    void markGridDirty();

    RowCellReach m_cellReach;
    bool m_cellReachStale = true;
};

} // namespace orvel

#endif
