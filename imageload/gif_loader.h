#ifndef ORVEL_IMAGELOAD_GIF_LOADER_H
#define ORVEL_IMAGELOAD_GIF_LOADER_H

#include "imageload/image_loader.h"

#include <QColor>
#include <QRect>

namespace orvelImLoad {

// What the animation needs to know of one frame of a GIF file.
struct GifFrameEntry {
    bool hasAlpha = false;
    QColor background;
    // Position on the logical screen.
    QRect geometry;
    int delay = 100;
    // The disposal bits of the graphic control block kept in place: method m is stored as m << 2.
    int disposal = 0;
};

class GIFLoaderProvider : public ImageLoaderProvider {
public:
    int group() const override { return Native; }
    ImageLoader* sniff(const QByteArray& buffered) override;
};

// Keeps the whole file and decodes it at the end of the data: every image of the file becomes
// one frame; files of two or more frames get an animation provider.
class GIFLoader : public ImageLoader {
public:
    int consume(const unsigned char* data, int length) override;
    int endOfData() override;

    // giflib's input function.
    int readFromBuffer(unsigned char* out, int requested);

private:
    int decode();

    QByteArray m_file;
    int m_readPosition = 0;
};

} // namespace orvelImLoad

#endif
