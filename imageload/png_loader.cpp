#include "imageload/png_loader.h"

#include "imageload/decoded_image.h"
#include "imageload/image_registry.h"
#include "settings/orvel_logging.h"

#include <png.h>

#include <cstring>

namespace orvelImLoad {

namespace {

const unsigned char pngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

inline png_structp readerOf(void* p)
{
    return static_cast<png_structp>(p);
}

inline png_infop infoOf(void* p)
{
    return static_cast<png_infop>(p);
}

// Each loader is reached through libpng's progressive pointer rather than through a process-wide
// "current loader", so an owner callback that feeds another PNG cannot redirect these calls.
PNGLoader* loaderOf(png_structp png)
{
    return static_cast<PNGLoader*>(png_get_progressive_ptr(png));
}

void infoCallback(png_structp png, png_infop)
{
    loaderOf(png)->headerRead();
}

void rowCallback(png_structp png, png_bytep row, png_uint_32 rowNumber, int pass)
{
    loaderOf(png)->rowRead(row, rowNumber, pass);
}

void endCallback(png_structp png, png_infop)
{
    loaderOf(png)->imageEnded();
}

// Errors come back through the long jump; warnings are not worth more than a debug line.
void warningCallback(png_structp, png_const_charp message)
{
    qCDebug(orvelLoggingCategory) << "PNG:" << message;
}

void errorCallback(png_structp png, png_const_charp message)
{
    qCDebug(orvelLoggingCategory) << "PNG error:" << message;
    png_longjmp(png, 1);
}

} // namespace

ImageLoader* PNGLoaderProvider::sniff(const QByteArray& buffered)
{
    if (buffered.size() < 8 || std::memcmp(buffered.constData(), pngSignature, 8) != 0)
        return nullptr;
    return new PNGLoader;
}

PNGLoader::PNGLoader()
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, errorCallback, warningCallback);
    if (!png) {
        m_broken = true;
        return;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        m_broken = true;
        return;
    }
    m_reader = png;
    m_info = info;
    png_set_progressive_read_fn(png, this, infoCallback, rowCallback, endCallback);
}

PNGLoader::~PNGLoader()
{
    if (m_reader) {
        png_structp png = readerOf(m_reader);
        png_infop info = infoOf(m_info);
        png_destroy_read_struct(&png, &info, nullptr);
    }
}

int PNGLoader::endOfData()
{
    // Only the end chunk makes the image complete: data that stops before it is a failed load,
    // not a finished image with missing rows.
    return m_finished ? int(DecodeDone) : int(DecodeError);
}

int PNGLoader::consume(const unsigned char* data, int length)
{
    if (m_finished)
        return DecodeDone;
    if (m_broken)
        return DecodeError;
    if (!process(data, length) || m_broken) {
        m_broken = true;
        return DecodeError;
    }
    return length;
}

// Only this frame lives between the jump point and libpng: an error jumps back here.
bool PNGLoader::process(const unsigned char* data, int length)
{
    png_structp png = readerOf(m_reader);
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_process_data(png, infoOf(m_info), const_cast<png_bytep>(data), png_size_t(length));
    return true;
}

// Picks the transformations that turn the colour type into a frame format. Returns false for a
// colour type the image library has no format for.
bool PNGLoader::setUpTransformations()
{
    png_structp png = readerOf(m_reader);
    png_infop info = infoOf(m_info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlaceType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlaceType, nullptr, nullptr);
    if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu || !ImageRegistry::isSizeAllowed(int(width), int(height)))
        return false;
    m_width = int(width);
    m_height = int(height);

    if (bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (bitDepth > 8)
        png_set_strip_16(png);

    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    FrameFormat format;
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
        if (transparency) {
            png_set_tRNS_to_alpha(png);
            png_set_gray_to_rgb(png);
            png_set_bgr(png);
            format = FrameFormat(ArgbPremultiplied);
        } else {
            QVector<QRgb> greys(256);
            for (int g = 0; g < 256; ++g)
                greys[g] = 0xFF000000u | (unsigned(g) << 16) | (unsigned(g) << 8) | unsigned(g);
            format = FrameFormat(Palette8, greys);
        }
        break;
    case PNG_COLOR_TYPE_RGB:
        if (transparency) {
            png_set_tRNS_to_alpha(png);
            format = FrameFormat(ArgbPremultiplied);
        } else {
            png_set_filler(png, 255, PNG_FILLER_AFTER);
            format = FrameFormat(Rgb);
        }
        png_set_bgr(png);
        break;
    case PNG_COLOR_TYPE_PALETTE:
        if (transparency) {
            png_set_tRNS_to_alpha(png);
            png_set_palette_to_rgb(png);
            format = FrameFormat(ArgbPremultiplied);
        } else {
            png_set_palette_to_rgb(png);
            png_set_filler(png, 255, PNG_FILLER_AFTER);
            format = FrameFormat(Rgb);
        }
        png_set_bgr(png);
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        if (transparency)
            png_set_tRNS_to_alpha(png);
        png_set_gray_to_rgb(png);
        png_set_bgr(png);
        format = FrameFormat(ArgbPremultiplied);
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        if (transparency)
            png_set_tRNS_to_alpha(png);
        png_set_bgr(png);
        format = FrameFormat(ArgbPremultiplied);
        break;
    default:
        return false;
    }
    m_bytesPerPixel = format.format == Palette8 ? 1 : 4;

    if (interlaceType != PNG_INTERLACE_NONE) {
        m_interlaced = true;
        m_combineBuffer.assign(size_t(m_width) * size_t(m_bytesPerPixel), 0);
        png_set_interlace_handling(png);
        // Rows read back for combining must stay unpremultiplied.
        if (format.format == ArgbPremultiplied)
            format.format = Argb;
    }

    m_image->reportSize(m_width, m_height);
    m_image->beginFrame(m_width, m_height, format);
    return !m_image->isFailed();
}

void PNGLoader::headerRead()
{
    if (!setUpTransformations()) {
        // Stop libpng here rather than let it run on without row set-up; consume then fails.
        m_broken = true;
        png_longjmp(readerOf(m_reader), 1);
    }
    // May long-jump on a bad header; nothing with a destructor is alive in this frame.
    png_read_update_info(readerOf(m_reader), infoOf(m_info));
}

void PNGLoader::rowRead(unsigned char* row, unsigned rowNumber, int pass)
{
    if (m_broken)
        return;
    const unsigned char version = (unsigned char)(pass + 1);
    if (!m_interlaced) {
        if (row)
            m_image->deliverLine(version, row);
        return;
    }
    m_image->copyLine(int(rowNumber), m_combineBuffer.data());
    png_progressive_combine_row(readerOf(m_reader), m_combineBuffer.data(), row);
    m_image->deliverLine(version, m_combineBuffer.data());
}

} // namespace orvelImLoad
