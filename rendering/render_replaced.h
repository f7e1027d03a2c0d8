#ifndef ORVEL_RENDERING_RENDER_REPLACED_H
#define ORVEL_RENDERING_RENDER_REPLACED_H

#include "rendering/render_box.h"

namespace orvel {

// A replaced element's box: atomic inline, no children, a natural size. Images, canvases, form
// controls, frames, embedded components and media stand in the layout as one opaque box of this
// kind; subclasses overwrite the natural size or answer it themselves.
class RenderReplaced : public RenderBox {
public:
    static constexpr int defaultNaturalWidth = 300;
    static constexpr int defaultNaturalHeight = 150;

    // Where a document point lies relative to the box (classifySelectionPoint).
    enum PointPlace { PointBefore = 0, PointAfter = 1, PointInside = 2, PointBeforeInLine = 3, PointAfterInLine = 4 };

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
    void computeMinMaxWidths() override;
    DOM::Position positionAtPoint(int x, int y) const override;

    // The point (x, y) against the box whose container sits at (tx, ty): the place, with node the
    // element (null for an anonymous object) and offset 0 before the box's middle, 1 after it.
    virtual int classifySelectionPoint(int x, int y, int tx, int ty, DOM::NodeImpl*& node, int& offset) const;
    // The widget palette then draws text transparent (push buttons that show only an image).
    virtual bool hidesText() const { return false; }

    void setNaturalSize(int width, int height)
    {
        m_naturalWidth = qint16(width);
        m_naturalHeight = qint16(height);
    }

private:
    const char* m_className;
    qint16 m_naturalWidth = defaultNaturalWidth;
    qint16 m_naturalHeight = defaultNaturalHeight;
};

} // namespace orvel

#endif
