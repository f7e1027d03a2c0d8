#ifndef ORVEL_IMAGELOAD_FRAME_FORMAT_H
#define ORVEL_IMAGELOAD_FRAME_FORMAT_H

#include <QRgb>
#include <QVector>

namespace orvelImLoad {

// How a decoder hands over the pixels of a frame. The values are stored in planes and compared
// as integers, so they stay a plain enum.
enum PixelFormat {
    Rgb = 0, // RGB32; a line holds 0xFFRRGGBB pixels
    ArgbPremultiplied = 1, // ARGB32 premultiplied; a line holds straight 0xAARRGGBB, premultiplied on delivery
    Argb = 2, // ARGB32; a line holds straight 0xAARRGGBB, stored as delivered
    Palette8 = 3 // Indexed8; a line holds one colour-table index a pixel
};

struct FrameFormat {
    FrameFormat() = default;
    FrameFormat(int pixelFormat, QVector<QRgb> table = QVector<QRgb>())
        : format(pixelFormat)
        , colorTable(std::move(table))
    {
    }

    int format = Rgb;
    QVector<QRgb> colorTable;
};

} // namespace orvelImLoad

#endif
