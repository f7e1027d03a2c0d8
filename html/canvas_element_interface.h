#ifndef ORVEL_HTML_CANVAS_ELEMENT_INTERFACE_H
#define ORVEL_HTML_CANVAS_ELEMENT_INTERFACE_H

#include "html/canvas_image_source.h"

namespace DOM {

class CanvasContext2DImpl;

// What the 2D drawing context needs of its canvas element. The context keeps a plain back pointer
// to it; the element calls CanvasContext2DImpl::clearCanvas from its destructor before it
// releases its reference, so the pointer never dangles.
class CanvasElementInterface : public CanvasImageSource {
public:
    ~CanvasElementInterface() override = default;

    // The size the element's attributes give the bitmap.
    virtual int canvasWidth() const = 0;
    virtual int canvasHeight() const = 0;

    // Set once content from another origin reached the bitmap; never cleared.
    virtual bool isOriginUnclean() const = 0;
    virtual void setOriginUnclean() = 0;

    // The bitmap's pixels or size changed: the element schedules a style update so that its render
    // object repaints.
    virtual void canvasContentChanged() = 0;

    // The element's context, created on first use.
    virtual CanvasContext2DImpl* canvasContext2D() = 0;

    CanvasElementInterface* sourceCanvas() override { return this; }
};

} // namespace DOM

#endif
