#ifndef ORVEL_IMAGELOAD_IMAGE_LOADER_H
#define ORVEL_IMAGELOAD_IMAGE_LOADER_H

#include <QByteArray>

namespace orvelImLoad {

class DecodedImage;

// Results of ImageLoader::consume and ImageLoader::endOfData besides a byte count.
enum DecodeResult { DecodeError = -1, DecodeDone = -2 };

// An incremental decoder of one image. The image sets the back pointer right after the loader
// was sniffed and before the first consume.
class ImageLoader {
public:
    virtual ~ImageLoader() = default;
    // Returns the number of bytes taken (0 or more), DecodeError or DecodeDone.
    virtual int consume(const unsigned char* data, int length) = 0;
    // Returns DecodeDone, or any other value for a failure.
    virtual int endOfData() = 0;

    void setImage(DecodedImage* image) { m_image = image; }
    DecodedImage* image() const { return m_image; }

protected:
    DecodedImage* m_image = nullptr;
};

// Recognises one format from the first bytes of the data. Providers are stateless and live
// until the process ends.
class ImageLoaderProvider {
public:
    enum Group { Native = 0, Plugin = 1 };

    virtual ~ImageLoaderProvider() = default;
    virtual int group() const = 0;
    // A new loader when the buffered bytes are of this provider's format, else nullptr.
    virtual ImageLoader* sniff(const QByteArray& buffered) = 0;
};

} // namespace orvelImLoad

#endif
