#ifndef ORVEL_IMAGELOAD_JPEG_LOADER_H
#define ORVEL_IMAGELOAD_JPEG_LOADER_H

#include "imageload/image_loader.h"

#include <memory>

namespace orvelImLoad {

struct JPEGDecodeState;

class JPEGLoaderProvider : public ImageLoaderProvider {
public:
    int group() const override { return Native; }
    ImageLoader* sniff(const QByteArray& buffered) override;
};

// Decodes JPEG data as it arrives. Baseline images show line by line; progressive ones show as
// successive whole-image passes, at most about every 500 ms while data keeps coming; images
// over the decoding limit are decoded at 1/2, 1/4 or 1/8 of their size.
class JPEGLoader : public ImageLoader {
public:
    // The most libjpeg may allocate for one image (the full-size coefficients of a progressive
    // image of the largest size decoded, with room to spare).
    static constexpr long maxWorkingMemory = 256L * 1024 * 1024;

    JPEGLoader();
    ~JPEGLoader() override;

    int consume(const unsigned char* data, int length) override;
    int endOfData() override;

    // The number of output passes completed so far.
    int passes() const;

private:
    std::unique_ptr<JPEGDecodeState> m_state;
};

} // namespace orvelImLoad

#endif
