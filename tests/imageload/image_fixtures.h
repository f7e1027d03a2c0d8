#ifndef ORVEL_TESTS_IMAGELOAD_IMAGE_FIXTURES_H
#define ORVEL_TESTS_IMAGELOAD_IMAGE_FIXTURES_H

#include "imageload/decoded_image.h"
#include "imageload/image_clock.h"
#include "imageload/image_owner.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <QVector>

#include <memory>

namespace orvelImLoad {
class RawImagePlane;
class DisplayFrame;
} // namespace orvelImLoad

// Records every owner callback as a line of text, in order.
class RecordingOwner : public orvelImLoad::ImageOwner {
public:
    void sizeKnown(orvelImLoad::DecodedImage*, int width, int height) override;
    void areaChanged(orvelImLoad::DecodedImage*, const QRect& area) override;
    void decodeFailed(orvelImLoad::DecodedImage*) override;
    void decodeFinished(orvelImLoad::DecodedImage*) override;

    int count(const QString& prefix) const;

    QStringList events;
    QVector<QRect> areas;
};

// A clock the test moves by hand; installed for the lifetime of the object.
class FakeClock : public orvelImLoad::ImageClock {
public:
    FakeClock();
    ~FakeClock() override;
    qint64 nowMs() const override { return now; }
    void advance(qint64 ms) { now += ms; }

    qint64 now = 100000;
};

// An owner and its image, decoding one byte string.
struct Decoding {
    Decoding();
    ~Decoding();
    // Feeds the bytes in chunks of the given size (0: one chunk); returns the last receiveData answer.
    bool feed(const QByteArray& data, int chunk = 0);
    // Feeds and ends the data.
    void load(const QByteArray& data, int chunk = 0);

    RecordingOwner owner;
    std::unique_ptr<orvelImLoad::DecodedImage> image;
};

orvelImLoad::RawImagePlane* rawPlane(orvelImLoad::DisplayFrame* frame);
// The versions of the lines of a frame (one entry a line).
QVector<int> lineVersions(orvelImLoad::DisplayFrame* frame);
// Flushes the updater's queued images (ten ticks reach every bucket).
void runUpdater();
// Paints the whole image at the given display size over the background colour.
QImage paintImage(orvelImLoad::DecodedImage* image, const QSize& size, QColor background = Qt::magenta);

// Test images.
QImage testPattern(int width, int height, bool alpha = false);
QByteArray writeWithQt(const QImage& image, const char* format);
QByteArray encodeJpeg(const QImage& image, bool progressive, bool grey = false, int quality = 90);
// Rewrites the frame size of the first SOF marker.
QByteArray patchJpegSize(QByteArray jpeg, int width, int height);

struct PngParams {
    int width = 8;
    int height = 8;
    int colorType = 2; // the PNG colour type
    int bitDepth = 8;
    bool interlaced = false;
    bool transparency = false; // a tRNS chunk
};
QByteArray encodePng(const PngParams& params);
// The straight 0xAARRGGBB colour encodePng gives the pixel.
QRgb pngPixel(const PngParams& params, int x, int y);

struct GifFrameParams {
    QRect geometry;
    int delayHundredths = -1; // -1: no graphic control block
    int disposal = 0;
    int transparentIndex = -1;
    bool interlaced = false;
    // Colour index of each pixel, row by row in display order.
    QByteArray indices;
};
struct GifParams {
    int width = 8;
    int height = 8;
    int backgroundIndex = 0;
    QVector<QRgb> palette; // the global colour table, padded to a power of two
    int loopCount = -1; // >= 0: an application block with a loop count
    QVector<GifFrameParams> frames;
};
QByteArray encodeGif(const GifParams& params);
GifFrameParams solidGifFrame(const QRect& geometry, int index, int delayHundredths = 10, int disposal = 0);

#endif
