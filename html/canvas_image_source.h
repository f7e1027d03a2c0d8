#ifndef ORVEL_HTML_CANVAS_IMAGE_SOURCE_H
#define ORVEL_HTML_CANVAS_IMAGE_SOURCE_H

#include <QImage>
#include <QUrl>

namespace DOM {

class CanvasElementInterface;
class PageOrigin;

// An element that drawImage and createPattern can take pixels from: a canvas element (which
// answers sourceCanvas) or an image element (which answers isImageSource). Any other element is
// no source at all; the binding hands such elements over as null.
class CanvasImageSource {
public:
    virtual ~CanvasImageSource() = default;

    virtual CanvasElementInterface* sourceCanvas() { return nullptr; }

    virtual bool isImageSource() const { return false; }
    // Whether the image has received all its data.
    virtual bool isSourceComplete() const { return false; }
    // The first frame of the image; only asked for when complete.
    virtual QImage sourceCurrentImage() const { return QImage(); }
    // The image element's own cross-origin flag.
    virtual bool isSourceCrossOrigin() const { return false; }
    // The address the image's bytes finally came from, after every redirect, and the origin of
    // the document the element belongs to. The context judges the two itself, so that an image
    // asked for on the page's own host but redirected elsewhere still marks the canvas.
    virtual QUrl sourceFinalUrl() const { return QUrl(); }
    virtual PageOrigin* sourceOrigin() const { return nullptr; }
};

} // namespace DOM

#endif
