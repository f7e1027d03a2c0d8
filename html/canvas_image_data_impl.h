#ifndef ORVEL_HTML_CANVAS_IMAGE_DATA_IMPL_H
#define ORVEL_HTML_CANVAS_IMAGE_DATA_IMPL_H

#include "core/shared.h"

#include <QColor>
#include <QImage>

namespace DOM {

// A block of pixels that scripts read and write (getImageData, createImageData), in 32-bit ARGB
// that is not premultiplied. Its size always passes the image library's size limit, so the byte
// count 4 * width * height fits in an int.
class CanvasImageDataImpl : public orvel::Shared<CanvasImageDataImpl> {
public:
    // The pixels are not cleared; a size beyond the image size limit gives an empty block.
    CanvasImageDataImpl(int width, int height);
    explicit CanvasImageDataImpl(const QImage& image);

    CanvasImageDataImpl* clone() const;

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    int byteLength() const { return 4 * width() * height(); }

    // Pixel i is at (i mod width, i div width). An index outside the block reads as transparent
    // black and is not written.
    QColor pixel(int i) const;
    void setPixel(int i, const QColor& color);
    // Channel 0 red, 1 green, 2 blue, any other alpha; the low 8 bits of the value are stored.
    void setChannel(int i, int channel, int value);

    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }

private:
    bool isValidIndex(int i) const;

    QImage m_image;
};

} // namespace DOM

#endif
