/*
 * Drives an image decoder from memory and produces the bytes it decodes. Decoding passes a byte
 * string to a DecodedImage whose callbacks land in a RecordingOwner as text, so a test can compare
 * the whole sequence with a list of strings. The encoders turn a QImage or a parameter struct into
 * JPEG, PNG or GIF bytes. encodePng and pngPixel draw on the same small sample functions, which is
 * what makes the expected colour match the encoded one, so a formula has to change for both
 * together. FakeClock and runUpdater act on the global ImageRegistry, not on one image.
 */
#include "image_fixtures.h"

#include "imageload/display_frame.h"
#include "imageload/image_plane.h"
#include "imageload/image_registry.h"
#include "imageload/sized_image_painter.h"
#include "imageload/updater.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <cstdio>
#include <cstring>
#include <vector>

extern "C" {
#include <jpeglib.h>
}
#include <gif_lib.h>
#include <png.h>

using namespace orvelImLoad;

// The exact wording of these event strings is a contract: tests compare them literally, for
// example "size 8x8".
void RecordingOwner::sizeKnown(DecodedImage*, int width, int height)
{
    events << QStringLiteral("size %1x%2").arg(width).arg(height);
}

// The rectangle is kept twice, as a QRect for geometry checks and as text so that its place among
// the other events is visible.
void RecordingOwner::areaChanged(DecodedImage*, const QRect& area)
{
    areas << area;
    events << QStringLiteral("area %1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
}

void RecordingOwner::decodeFailed(DecodedImage*)
{
    events << QStringLiteral("failed");
}

void RecordingOwner::decodeFinished(DecodedImage*)
{
    events << QStringLiteral("finished");
}

// Matches by prefix, so "area" counts the area events whatever their coordinates, and an empty
// prefix counts all events.
int RecordingOwner::count(const QString& prefix) const
{
    int n = 0;
    for (const QString& e : events)
        n += e.startsWith(prefix) ? 1 : 0;
    return n;
}

// The registry is given a plain pointer to this object, and the destructor clears it without
// restoring an earlier clock, so keep one FakeClock alive at a time.
FakeClock::FakeClock()
{
    ImageRegistry::setClock(this);
}

FakeClock::~FakeClock()
{
    ImageRegistry::setClock(nullptr);
}

// The owner is declared before the image, so it is built first and destroyed last, and the pointer
// given to the image stays valid for the image's whole life.
Decoding::Decoding()
    : image(new DecodedImage(&owner))
{
}

Decoding::~Decoding() = default;

bool Decoding::feed(const QByteArray& data, int chunk)
{
    // qMax keeps the step positive for empty data. The loop then runs zero times and the answer
    // stays true.
    if (chunk <= 0)
        chunk = qMax(1, data.size());
    bool more = true;
    // Feeding goes on after a false answer, so later chunks also exercise an image that has
    // already stopped. With 207 bytes and a chunk of 13 there are 15 full calls and a last one of
    // 12 bytes.
    for (int offset = 0; offset < data.size(); offset += chunk) {
        const int n = qMin(chunk, data.size() - offset);
        more = image->receiveData(reinterpret_cast<const unsigned char*>(data.constData()) + offset, n);
    }
    return more;
}

// The end is signalled whatever feed answered, so failed and already finished images receive it
// too.
void Decoding::load(const QByteArray& data, int chunk)
{
    feed(data, chunk);
    image->receiveEnd();
}

RawImagePlane* rawPlane(DisplayFrame* frame)
{
    // The cast is unchecked: the caller must know that the frame holds a RawImagePlane. A null
    // frame gives null.
    return frame ? static_cast<RawImagePlane*>(frame->plane) : nullptr;
}

QVector<int> lineVersions(DisplayFrame* frame)
{
    QVector<int> versions;
    RawImagePlane* plane = rawPlane(frame);
    // A missing frame or plane stops the loop before frame is dereferenced and gives an empty
    // vector.
    for (int y = 0; plane && y < frame->height; ++y)
        versions << plane->lineVersions[size_t(y)];
    return versions;
}

// Calls pushUpdates once per bucket directly, so tests need no event loop and no real waiting.
void runUpdater()
{
    for (int i = 0; i < Updater::BucketCount; ++i)
        ImageRegistry::updater()->pushUpdates();
}

QImage paintImage(DecodedImage* image, const QSize& size, QColor background)
{
    QImage target(size, QImage::Format_ARGB32);
    // The fill comes before painting so that transparent or undecoded parts show the background
    // instead of uninitialised pixels.
    target.fill(background);
    QPainter painter(&target);
    SizedImagePainter sized(image, size);
    sized.paint(0, 0, &painter);
    return target;
}

// Red rises from left to right, green from top to bottom, and blue alternates between 0 and 255 in
// 8 pixel squares, so swapped axes or channels show up.
QImage testPattern(int width, int height, bool alpha)
{
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Alpha wraps at 256: in row 0 it climbs by 16 a pixel to 240 at x = 15 and is 0 again
            // at x = 16.
            const int a = alpha ? (x * 16 + y * 4) & 0xFF : 255;
            // qMax avoids a division by zero for images one pixel wide or high. At width 8, x = 7
            // gives 7 * 255 / 7 = 255.
            line[x] = qRgba(
                (x * 255) / qMax(1, width - 1), (y * 255) / qMax(1, height - 1), ((x / 8 + y / 8) & 1) * 255, a);
        }
    }
    return image;
}

QByteArray writeWithQt(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes;
}

QByteArray encodeJpeg(const QImage& source, bool progressive, bool grey, int quality)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    // The error manager has to be in place before jpeg_create_compress, which can already report
    // errors through it.
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // With a null buffer libjpeg allocates and grows the output itself, and the caller must
    // release it with free.
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space and overwrite earlier settings, so this call stands
    // after the colour space and before quality and progression.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // Sized for three channels in both cases. Grey uses only the first third.
    std::vector<unsigned char> row(size_t(image.width()) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(int(cinfo.next_scanline)));
        for (int x = 0; x < image.width(); ++x) {
            if (grey) {
                row[size_t(x)] = (unsigned char)qGray(in[x]);
            } else {
                row[size_t(3 * x)] = (unsigned char)qRed(in[x]);
                row[size_t(3 * x + 1)] = (unsigned char)qGreen(in[x]);
                row[size_t(3 * x + 2)] = (unsigned char)qBlue(in[x]);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // Finishing flushes the last data and settles out and outSize, so the copy below has to come
    // after it and before free.
    jpeg_finish_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(out), int(outSize));
    jpeg_destroy_compress(&cinfo);
    free(out);
    return bytes;
}

// Lets a test claim a size the pixel data does not have. Data without a matching marker comes back
// unchanged.
QByteArray patchJpegSize(QByteArray jpeg, int width, int height)
{
    // Starts behind the two byte start marker. The bound keeps every index used below inside the
    // array.
    for (int i = 2; i + 9 < jpeg.size(); ++i) {
        const auto marker = (unsigned char)jpeg[i + 1];
        if ((unsigned char)jpeg[i] == 0xFF && (marker == 0xC0 || marker == 0xC1 || marker == 0xC2)) {
            // After the marker come two length bytes and one precision byte, then height and
            // width, high byte first. A width of 20000 is stored as 0x4E, 0x20; bits above the
            // lowest 16 are dropped.
            jpeg[i + 5] = char((height >> 8) & 0xFF);
            jpeg[i + 6] = char(height & 0xFF);
            jpeg[i + 7] = char((width >> 8) & 0xFF);
            jpeg[i + 8] = char(width & 0xFF);
            return jpeg;
        }
    }
    return jpeg;
}

namespace {

// The io pointer is the QByteArray that encodePng registered with png_set_write_fn.
void pngWrite(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), int(length));
}

// Every write is appended at once, so nothing is left to flush.
void pngFlush(png_structp) { }

int sampleMax(const PngParams& params)
{
    return (1 << params.bitDepth) - 1;
}

// Sample values of the pattern at full bit depth.
int greySample(const PngParams& params, int x, int y)
{
    // The modulus keeps the sample within the bit depth: pixel 1,0 is 37 at 8 bits, 5 at 4 bits
    // and 1 at 1 bit. Pixel 0,0 is 0 at every depth.
    return ((x + 3 * y) * 37) % (sampleMax(params) + 1);
}

// The modulus matches the 16 palette entries, so no index can point past the table.
int paletteIndex(int x, int y)
{
    return (x + 2 * y) % 16;
}

// Entry 15, for example, is red 240, green 15 and blue 600 & 0xFF = 88.
QRgb paletteColour(int i)
{
    return qRgb(i * 16, 255 - i * 16, (i * 40) & 0xFF);
}

// Spreads the 16 entries over the full range: entry 0 is fully transparent, entry 15 is 255.
int paletteAlpha(int i)
{
    return i * 17;
}

// The offset of 83 keeps the channels apart: pixel 0,0 is 0, 83, 166.
int rgbSample(int channel, int x, int y)
{
    return (x * 29 + y * 11 + channel * 83) % 256;
}

int alphaSample(int x, int y)
{
    return (x * 13 + y * 7) % 256;
}

} // namespace

QRgb pngPixel(const PngParams& params, int x, int y)
{
    switch (params.colorType) {
    case PNG_COLOR_TYPE_GRAY: {
        const int v = greySample(params, x, y);
        // 16 bit samples keep their high byte; lower depths are stretched to 0..255. At 4 bits,
        // sample 5 becomes 5 * 255 / 15 = 85.
        const int g = params.bitDepth == 16 ? v >> 8 : v * 255 / sampleMax(params);
        // A tRNS key is a colour, not a position, so every pixel with the sample of 0,0 is
        // transparent. At 4 bits that includes pixel 1,5, where 16 * 37 % 16 is 0.
        const bool keyed = params.transparency && v == greySample(params, 0, 0);
        return qRgba(g, g, g, keyed ? 0 : 255);
    }
    case PNG_COLOR_TYPE_PALETTE: {
        const int i = paletteIndex(x, y);
        const QRgb c = paletteColour(i);
        return qRgba(qRed(c), qGreen(c), qBlue(c), params.transparency ? paletteAlpha(i) : 255);
    }
    case PNG_COLOR_TYPE_GRAY_ALPHA: {
        const int g = rgbSample(0, x, y);
        return qRgba(g, g, g, alphaSample(x, y));
    }
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return qRgba(rgbSample(0, x, y), rgbSample(1, x, y), rgbSample(2, x, y), alphaSample(x, y));
    default: {
        // The key is the colour of pixel 0,0. In the default 8 by 8 image no other pixel repeats
        // it, as x * 29 + y * 11 is divisible by 256 only there.
        const bool keyed = params.transparency && x == 0 && y == 0;
        return qRgba(rgbSample(0, x, y), rgbSample(1, x, y), rgbSample(2, x, y), keyed ? 0 : 255);
    }
    }
}

QByteArray encodePng(const PngParams& params)
{
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &bytes, pngWrite, pngFlush);
    png_set_IHDR(png, info, png_uint_32(params.width), png_uint_32(params.height), params.bitDepth, params.colorType,
        params.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    png_byte paletteTrans[16];
    png_color_16 keyColour;
    std::memset(&keyColour, 0, sizeof(keyColour));
    if (params.colorType == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < 16; ++i) {
            const QRgb c = paletteColour(i);
            palette[i].red = png_byte(qRed(c));
            palette[i].green = png_byte(qGreen(c));
            palette[i].blue = png_byte(qBlue(c));
            paletteTrans[i] = png_byte(paletteAlpha(i));
        }
        png_set_PLTE(png, info, palette, 16);
        if (params.transparency)
            png_set_tRNS(png, info, paletteTrans, 16, nullptr);
    } else if (params.transparency && params.colorType == PNG_COLOR_TYPE_GRAY) {
        keyColour.gray = png_uint_16(greySample(params, 0, 0));
        png_set_tRNS(png, info, nullptr, 0, &keyColour);
    } else if (params.transparency && params.colorType == PNG_COLOR_TYPE_RGB) {
        // Must match the factor used for the rows below, or the key would equal no pixel.
        // Multiplying by 257 repeats the byte: 83 becomes 21331, or 0x5353.
        const int scale = params.bitDepth == 16 ? 257 : 1;
        keyColour.red = png_uint_16(rgbSample(0, 0, 0) * scale);
        keyColour.green = png_uint_16(rgbSample(1, 0, 0) * scale);
        keyColour.blue = png_uint_16(rgbSample(2, 0, 0) * scale);
        png_set_tRNS(png, info, nullptr, 0, &keyColour);
    }
    // Palette and transparency have to be set before this call writes their chunks. The two row
    // transformations below are set after it.
    png_write_info(png, info);
    // Lets the rows hold one byte per sample at 1, 2 and 4 bits, and libpng packs them.
    if (params.bitDepth < 8)
        png_set_packing(png);
    // The rows store 16 bit samples low byte first, while PNG wants the high byte first.
    if (params.bitDepth == 16)
        png_set_swap(png);

    const int channels = params.colorType == PNG_COLOR_TYPE_RGB ? 3
        : params.colorType == PNG_COLOR_TYPE_RGB_ALPHA          ? 4
        : params.colorType == PNG_COLOR_TYPE_GRAY_ALPHA         ? 2
                                                                : 1;
    const int bytesPerSample = params.bitDepth == 16 ? 2 : 1;
    // All rows stay in memory until png_write_image, because interlacing reads them in several
    // passes. The outer vector is sized once, so the collected row pointers stay valid.
    std::vector<std::vector<png_byte>> rows(size_t(params.height));
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < params.height; ++y) {
        std::vector<png_byte>& row = rows[size_t(y)];
        row.assign(size_t(params.width * channels * bytesPerSample), 0);
        for (int x = 0; x < params.width; ++x) {
            int samples[4] = {0, 0, 0, 0};
            switch (params.colorType) {
            case PNG_COLOR_TYPE_GRAY:
                samples[0] = greySample(params, x, y);
                break;
            case PNG_COLOR_TYPE_PALETTE:
                samples[0] = paletteIndex(x, y);
                break;
            case PNG_COLOR_TYPE_GRAY_ALPHA:
                samples[0] = rgbSample(0, x, y);
                samples[1] = alphaSample(x, y);
                break;
            default:
                for (int c = 0; c < 3; ++c)
                    samples[c] = rgbSample(c, x, y);
                // Also computed for plain RGB, where channels is 3 and the copy loop leaves it
                // out.
                samples[3] = alphaSample(x, y);
                break;
            }
            for (int c = 0; c < channels; ++c) {
                int v = samples[c];
                // Grey samples already use the 16 bit range. The others are 8 bit values, widened
                // so that their high byte is still the value pngPixel returns.
                if (params.bitDepth == 16 && !(params.colorType == PNG_COLOR_TYPE_GRAY))
                    v *= 257;
                if (bytesPerSample == 2) {
                    row[size_t((x * channels + c) * 2)] = png_byte(v & 0xFF);
                    row[size_t((x * channels + c) * 2 + 1)] = png_byte(v >> 8);
                } else {
                    row[size_t(x * channels + c)] = png_byte(v);
                }
            }
        }
        rowPointers.push_back(row.data());
    }
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

namespace {

// giflib takes a count other than length as a failed write, so the full length is returned.
int gifWrite(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

} // namespace

QByteArray encodeGif(const GifParams& params)
{
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, gifWrite, &error);
    // Selects GIF89a, the version that defines the extension blocks written below.
    EGifSetGifVersion(gif, true);
    QVector<QRgb> palette = params.palette;
    // A GIF colour table has a power of two entries, and GifMakeMapObject refuses other counts.
    // Five colours are padded with black to eight.
    int size = 2;
    while (size < palette.size())
        size *= 2;
    while (palette.size() < size)
        palette.append(qRgb(0, 0, 0));
    std::vector<GifColorType> colours(size_t(palette.size()));
    for (int i = 0; i < palette.size(); ++i) {
        colours[size_t(i)].Red = GifByteType(qRed(palette[i]));
        colours[size_t(i)].Green = GifByteType(qGreen(palette[i]));
        colours[size_t(i)].Blue = GifByteType(qBlue(palette[i]));
    }
    ColorMapObject* map = GifMakeMapObject(palette.size(), colours.data());
    EGifPutScreenDesc(gif, params.width, params.height, 8, params.backgroundIndex, map);
    if (params.loopCount >= 0) {
        // The count is stored low byte first: 300 becomes 44, 1. A count of 0 conventionally means
        // endless looping.
        const GifByteType loop[3] = {1, GifByteType(params.loopCount & 0xFF), GifByteType(params.loopCount >> 8)};
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
        EGifPutExtensionBlock(gif, 3, loop);
        EGifPutExtensionTrailer(gif);
    }
    for (const GifFrameParams& frame : params.frames) {
        // Transparency or a disposal also needs this block, so it can appear while delayHundredths
        // is -1; the delay is then written as 0.
        if (frame.delayHundredths >= 0 || frame.transparentIndex >= 0 || frame.disposal) {
            const int delay = qMax(0, frame.delayHundredths);
            // The disposal sits above the transparency flag in bit 0: disposal 2 with a
            // transparent index gives 2 * 4 + 1 = 9.
            const GifByteType control[4] = {GifByteType((frame.disposal << 2) | (frame.transparentIndex >= 0 ? 1 : 0)),
                GifByteType(delay & 0xFF), GifByteType(delay >> 8),
                GifByteType(frame.transparentIndex >= 0 ? frame.transparentIndex : 0)};
            // A graphic control block applies to the image that follows, so it has to precede the
            // image descriptor.
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
        }
        const QRect g = frame.geometry;
        EGifPutImageDesc(gif, g.x(), g.y(), g.width(), g.height(), frame.interlaced, nullptr);
        QVector<int> order;
        if (frame.interlaced) {
            // The four GIF interlace passes. A frame 10 lines high is written in the order 0, 8,
            // 4, 2, 6, 1, 3, 5, 7, 9.
            const int start[4] = {0, 4, 2, 1};
            const int step[4] = {8, 8, 4, 2};
            for (int p = 0; p < 4; ++p)
                for (int y = start[p]; y < g.height(); y += step[p])
                    order << y;
        } else {
            for (int y = 0; y < g.height(); ++y)
                order << y;
        }
        for (int y : order) {
            // Takes the line from its display position, so indices must hold width * height bytes.
            // The copy gives EGifPutLine the writable buffer it asks for.
            QByteArray line = frame.indices.mid(y * g.width(), g.width());
            EGifPutLine(gif, reinterpret_cast<GifPixelType*>(line.data()), g.width());
        }
    }
    // Closing writes the trailer byte through gifWrite, so bytes is complete only after this.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return bytes;
}

// Repeats one colour index over the whole rectangle. The frame stays opaque and not interlaced
// unless the caller changes those fields.
GifFrameParams solidGifFrame(const QRect& geometry, int index, int delayHundredths, int disposal)
{
    GifFrameParams frame;
    frame.geometry = geometry;
    frame.delayHundredths = delayHundredths;
    frame.disposal = disposal;
    frame.indices = QByteArray(geometry.width() * geometry.height(), char(index));
    return frame;
}
