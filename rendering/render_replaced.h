#ifndef ORVEL_RENDERING_RENDER_REPLACED_H
#define ORVEL_RENDERING_RENDER_REPLACED_H

#include "rendering/render_box.h"

namespace orvel {

// A replaced element's box: atomic inline, no children, a natural size.
// FIXME: images, widgets, frames and media draw their content once replaced content lands; until
// then the box keeps the natural size it was made with.
class RenderReplaced : public RenderBox {
public:
    static constexpr int defaultNaturalWidth = 300;
    static constexpr int defaultNaturalHeight = 150;

    explicit RenderReplaced(DOM::NodeImpl* node, const char* className = "RenderReplaced");

    const char* debugClassName() const override { return m_className; }
    bool acceptsChildren() const override { return false; }
    bool isReplacedObject() const override { return true; }
    int naturalWidth() const override { return m_naturalWidth; }
    int naturalHeight() const override { return m_naturalHeight; }
    long firstCaretOffset() const override { return 0; }
    long lastCaretOffset() const override { return 1; }
    unsigned long lastRenderedCaretOffset() const override { return 1; }
    void setStyle(RenderStyle* style) override;
    void layout() override;

    void setNaturalSize(int width, int height)
    {
        m_naturalWidth = width;
        m_naturalHeight = height;
    }

private:
    const char* m_className;
    int m_naturalWidth = defaultNaturalWidth;
    int m_naturalHeight = defaultNaturalHeight;
};

} // namespace orvel

#endif
