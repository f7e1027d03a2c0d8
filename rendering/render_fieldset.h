#ifndef ORVEL_RENDERING_RENDER_FIELDSET_H
#define ORVEL_RENDERING_RENDER_FIELDSET_H

#include "rendering/render_block.h"

namespace orvel {

// A fieldset: a block whose legend child sits on the top border, with border and background
// painted around the legend. In quirks mode it reports a width wide enough for its legend.
class RenderFieldset : public RenderBlock {
public:
    explicit RenderFieldset(DOM::NodeImpl* element);

    const char* debugClassName() const override { return "RenderFieldSet"; }
    void computeMinMaxWidths() override;
    // Its legend's bounds set the width it reports.
    bool widthBoundsReadByParentOnly() const override { return false; }
    // Places the legend on the top border before block layout stacks the other children.
    RenderObject* placeLegend(bool relayoutChildren) override;
    void paintDecorations(PaintInfo& info, int tx, int ty) override;
    void setStyle(RenderStyle* style) override;
    // Quirks mode: the width the legend needs (0 in standards mode).
    int naturalWidth() const override { return qint16(m_legendMinWidth); }

    // The first child that is not anonymous, floating or positioned and whose element is a legend.
    RenderObject* legendChild() const;

private:
    void paintBorderWithLegendGap(
        QPainter* painter, int tx, int ty, int w, int h, int g, int legendX, int legendWidth, int legendBottom);

    int m_legendMinWidth = 0;
};

// A legend: an ordinary block of its own class.
class RenderLegend : public RenderBlock {
public:
    explicit RenderLegend(DOM::NodeImpl* element);

    const char* debugClassName() const override { return "RenderLegend"; }
    // It shrinks to its content.
    bool widthBoundsReadByParentOnly() const override { return false; }
};

} // namespace orvel

#endif
