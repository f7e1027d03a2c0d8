/*
 * Shows a canvas element's bitmap as a replaced box. The element owns the drawing state: painting
 * first flushes its 2D context, then fetches the current bitmap and scales it to the content box.
 * When the element changes, refreshFromElement either requests a new layout or just a repaint.
 */
#include "rendering/render_html_canvas.h"

#include "html/canvas_context_2d_impl.h"
#include "html/html_canvas_element_impl.h"
#include "imageload/decoded_image.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderCanvasImage);

RenderCanvasImage::RenderCanvasImage(DOM::HTMLCanvasElementImpl* element)
    : RenderReplaced(element, "RenderCanvasImage")
    , m_imagePainter(element->canvasImage())
{
    setNaturalSize(element->width(), element->height());
}

DOM::HTMLCanvasElementImpl* RenderCanvasImage::canvasElement() const
{
    return isAnonymous() ? nullptr : dynamic_cast<DOM::HTMLCanvasElementImpl*>(node());
}

void RenderCanvasImage::paint(PaintInfo& info, int tx, int ty)
{
    const RenderStyle* s = style();
    if (!s || !info.painter)
        return;
    tx += xPosition();
    ty += yPosition();
    // Decorations are painted ahead of the phase test below, so they do not depend on there being
    // a bitmap.
    if (info.phase != PaintPhaseOutline && flag(PaintsDecorations))
        paintDecorations(info, tx, ty);
    if (info.phase == PaintPhaseOutline) {
        if (outlineGrowth(s) > 0 && s->visibility() == RenderStyle::Visible)
            paintOutline(info.painter, tx, ty, boxWidth(), boxHeight(), s);
        return;
    }
    if (info.phase != PaintPhaseForeground && (info.phase != PaintPhaseSelection || m_selectionPart == 0))
        return;
    DOM::HTMLCanvasElementImpl* element = canvasElement();
    if (!element)
        return;
    // The flush comes before the bitmap is fetched, so that drawing still pending in the context
    // is part of what is shown.
    if (DOM::CanvasContext2DImpl* context = element->getContext2D())
        context->flush();
    // A resized canvas draws into a new bitmap; the painter follows it.
    orvelImLoad::DecodedImage* image = element->canvasImage();
    // The painter is replaced even when the new bitmap is null, so it does not hold on to the old
    // one.
    if (m_imagePainter.image() != image)
        m_imagePainter = orvelImLoad::SizedImagePainter(image);
    if (!image)
        return;
    const int cw = boxWidth() - horizontalBordersPaddings();
    const int ch = boxHeight() - verticalBordersPaddings();
    // Each side falls back on its own when the content box has no extent: 0 by 80 is painted as
    // 300 by 80.
    m_imagePainter.setSize(QSize(cw ? cw : 300, ch ? ch : 150));
    m_imagePainter.paint(tx + borderLeftWidth() + paddingLeft(), ty + borderTopWidth() + paddingTop(), info.painter);
}

void RenderCanvasImage::refreshFromElement()
{
    DOM::HTMLCanvasElementImpl* element = canvasElement();
    if (!element)
        return;
    // A new element size changes the natural size, so the cached width bounds and the layout are
    // both out of date.
    if (element->width() != naturalWidth() || element->height() != naturalHeight()) {
        setNaturalSize(element->width(), element->height());
        invalidateWidthBounds();
        markNeedsLayout(true);
    }
    // With a layout pending, no separate repaint is requested here.
    if (!needsLayout())
        invalidateDisplay(2);
}

void RenderCanvasImage::layout()
{
    computeWidth();
    computeHeight();
    markNeedsLayout(false);
}

} // namespace orvel
