#ifndef ORVEL_RENDERING_RENDER_HTML_CANVAS_H
#define ORVEL_RENDERING_RENDER_HTML_CANVAS_H

#include "imageload/sized_image_painter.h"
#include "rendering/render_replaced.h"

namespace DOM {
class HTMLCanvasElementImpl;
}

namespace orvel {

// The box of a canvas element: shows the bitmap its 2D context draws into, at the box's content size.
// (The root object of the view is RenderCanvas; this one is the HTML canvas element's.)
class RenderCanvasImage : public RenderReplaced {
public:
    explicit RenderCanvasImage(DOM::HTMLCanvasElementImpl* element);

    void paint(PaintInfo& info, int tx, int ty) override;
    void layout() override;
    // Takes a new element size and repaints; scripts reach it after drawing or resizing.
    void refreshFromElement() override;
    int selectionMark() const override { return m_selectionPart; }
    void assignSelectionMark(int state) override { m_selectionPart = state; }

private:
    DOM::HTMLCanvasElementImpl* canvasElement() const;

    orvelImLoad::SizedImagePainter m_imagePainter;
    int m_selectionPart = 0;
};

} // namespace orvel

#endif
