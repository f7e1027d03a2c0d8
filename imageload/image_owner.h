#ifndef ORVEL_IMAGELOAD_IMAGE_OWNER_H
#define ORVEL_IMAGELOAD_IMAGE_OWNER_H

#include <QRect>

namespace orvelImLoad {

class DecodedImage;

// The callbacks an image gives its owner. The owner must not delete the image from within
// sizeKnown or areaChanged.
class ImageOwner {
public:
    virtual ~ImageOwner() = default;
    virtual void sizeKnown(DecodedImage* image, int width, int height) = 0;
    virtual void areaChanged(DecodedImage* image, const QRect& area) = 0;
    virtual void decodeFailed(DecodedImage* image) = 0;
    virtual void decodeFinished(DecodedImage* image) = 0;
};

// The owner of images nobody listens to (the writable canvas image).
class TrivialImageOwner : public ImageOwner {
public:
    void sizeKnown(DecodedImage*, int, int) override { }
    void areaChanged(DecodedImage*, const QRect&) override { }
    void decodeFailed(DecodedImage*) override { }
    void decodeFinished(DecodedImage*) override { }
};

} // namespace orvelImLoad

#endif
