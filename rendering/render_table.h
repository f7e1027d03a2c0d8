#ifndef ORVEL_RENDERING_RENDER_TABLE_H
#define ORVEL_RENDERING_RENDER_TABLE_H

#include "rendering/render_block.h"

namespace orvel {

// The table render objects. Each takes the children it may hold directly and wraps the others
// into the anonymous parts the table model needs (section, row, cell).
// FIXME: table layout lands with the table subsystem.
class RenderTable : public RenderBlock {
public:
    explicit RenderTable(DOM::NodeImpl* node);

    const char* debugClassName() const override { return "RenderTable"; }
    bool isTableObject() const override { return true; }
    void addChild(RenderObject* child, RenderObject* before = nullptr) override;

    // The padding of cells whose own padding is auto (22 bits).
    int cellPadding() const { return m_cellPadding; }
    void setCellPadding(int padding) { m_cellPadding = quint32(padding) & 0x3fffff; }

private:
    quint32 m_cellPadding = 0;
};

class RenderTableSection : public RenderBox {
public:
    explicit RenderTableSection(DOM::NodeImpl* node);

    const char* debugClassName() const override { return "RenderTableSection"; }
    bool isTableSectionObject() const override { return true; }
    void addChild(RenderObject* child, RenderObject* before = nullptr) override;
};

class RenderTableRow : public RenderBox {
public:
    explicit RenderTableRow(DOM::NodeImpl* node);

    const char* debugClassName() const override { return "RenderTableRow"; }
    bool isTableRowObject() const override { return true; }
    bool needsOwnLayer() const override { return false; }
    void addChild(RenderObject* child, RenderObject* before = nullptr) override;
};

class RenderTableCol : public RenderBox {
public:
    explicit RenderTableCol(DOM::NodeImpl* node);

    const char* debugClassName() const override { return "RenderTableCol"; }
    bool isTableColumnObject() const override { return true; }
    bool needsOwnLayer() const override { return false; }
    bool acceptsChildren() const override;
};

class RenderTableCell : public RenderBlock {
public:
    explicit RenderTableCell(DOM::NodeImpl* node);

    const char* debugClassName() const override { return "RenderTableCell"; }
    bool isTableCellObject() const override { return true; }
    bool needsOwnLayer() const override { return false; }
    void setStyle(RenderStyle* style) override;
};

} // namespace orvel

#endif
