#ifndef ORVEL_IMAGELOAD_PNG_LOADER_H
#define ORVEL_IMAGELOAD_PNG_LOADER_H

#include "imageload/image_loader.h"

#include <vector>

namespace orvelImLoad {

class PNGLoaderProvider : public ImageLoaderProvider {
public:
    int group() const override { return Native; }
    ImageLoader* sniff(const QByteArray& buffered) override;
};

// Decodes PNG data with libpng's progressive reader as it arrives; interlaced images show pass
// by pass, each pass combined with the rows already shown.
class PNGLoader : public ImageLoader {
public:
    PNGLoader();
    ~PNGLoader() override;

    int consume(const unsigned char* data, int length) override;
    int endOfData() override;

    bool isInterlaced() const { return m_interlaced; }

    // libpng's progressive callbacks; public so the C callbacks can reach them.
    void headerRead();
    void rowRead(unsigned char* row, unsigned rowNumber, int pass);
    void imageEnded() { m_finished = true; }

private:
    bool process(const unsigned char* data, int length);
    bool setUpTransformations();

    void* m_reader = nullptr; // png_structp
    void* m_info = nullptr; // png_infop
    bool m_broken = false;
    bool m_finished = false;
    bool m_interlaced = false;
    int m_width = 0;
    int m_height = 0;
    int m_bytesPerPixel = 4;
    std::vector<unsigned char> m_combineBuffer;
};

} // namespace orvelImLoad

#endif
