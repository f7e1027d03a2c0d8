#ifndef ORVEL_IMAGELOAD_SIZED_IMAGE_PAINTER_H
#define ORVEL_IMAGELOAD_SIZED_IMAGE_PAINTER_H

#include <QSize>

#include <memory>

class QPainter;

namespace orvelImLoad {

class DecodedImage;

// Paints one image at one display size. While it paints at a size other than the natural one
// it holds a reference on the image's scaled chain of that size.
class SizedImagePainter {
public:
    explicit SizedImagePainter(DecodedImage* image);
    SizedImagePainter(DecodedImage* image, const QSize& size);
    SizedImagePainter(const SizedImagePainter& other);
    SizedImagePainter& operator=(const SizedImagePainter& other);
    ~SizedImagePainter();

    void setSize(const QSize& size);
    QSize size() const { return m_size; }
    // nullptr once the image is gone.
    DecodedImage* image() const { return m_image ? *m_image : nullptr; }
    bool holdsReference() const { return m_holdsReference; }

    // Draws the source rectangle (-1 as width or height: the full extent) of the image at this
    // size with its top-left at the destination.
    void paint(int dx, int dy, QPainter* painter, int sx = 0, int sy = 0, int sw = -1, int sh = -1);

private:
    void releaseReference();

    std::shared_ptr<DecodedImage*> m_image;
    QSize m_size;
    bool m_holdsReference = false;
};

} // namespace orvelImLoad

#endif
