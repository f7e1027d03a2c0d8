#ifndef ORVEL_RENDERING_RENDER_TABLE_ROW_H
#define ORVEL_RENDERING_RENDER_TABLE_ROW_H

#include "rendering/render_box.h"

namespace orvel {

class RenderTable;
class RenderTableSection;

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

private:
    void markGridDirty();
};

} // namespace orvel

#endif
