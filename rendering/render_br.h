#ifndef ORVEL_RENDERING_RENDER_BR_H
#define ORVEL_RENDERING_RENDER_BR_H

#include "rendering/render_text.h"

namespace orvel {

// The render object of a line-break element: a text of one line feed, so that it is a leaf of
// the inline walk with caret offsets before and after it, but with no width, no height and no
// paint of its own. The line breaker ends a line at it and it gets no inline box.
class RenderBR : public RenderText {
public:
    explicit RenderBR(DOM::NodeImpl* node);

    const char* debugClassName() const override { return "RenderBR"; }
    bool isLineBreakObject() const override { return true; }
    InlineBox* inlineBoxForOffset(int offset) const override;
    void paint(PaintInfo&, int, int) override { }
    // Always 0 wide, so its bounds are known as soon as they are asked for.
    void computeMinMaxWidths() override { setFlag(WidthBoundsValid, true); }
    DOM::Position positionAtPoint(int x, int y) const override;
    int boxHeight() const override { return 0; }
    int minimumWidth() const override { return 0; }
    int maximumWidth() const override { return 0; }
    long firstCaretOffset() const override { return 0; }
    long lastCaretOffset() const override { return 1; }
    unsigned long lastRenderedCaretOffset() const override { return 1; }
    int textWidth(int, int, const StyleFontData*) const override { return 0; }
    int textWidthForLine(int, int, bool) const override { return 0; }
};

} // namespace orvel

#endif
