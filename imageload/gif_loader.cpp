/*
 * Decodes a complete GIF held in memory and hands its images to a DecodedImage as frames, line by
 * line. Bytes pile up through consume; endOfData starts decode, which opens giflib on the buffer,
 * and giflib pulls the bytes back through readCallback and readFromBuffer. The work runs in two
 * steps: readImages collects all images as records, checking sizes on the way, and only then does
 * decode turn the records into frames. A failure in the first step therefore leaves the image
 * untouched. With two or more images, the list of frame entries goes to a GIFAnimProvider.
 */
#include "imageload/gif_loader.h"

#include "imageload/decoded_image.h"
#include "imageload/display_frame.h"
#include "imageload/gif_anim_provider.h"
#include "imageload/image_registry.h"
#include "settings/orvel_logging.h"

#include <gif_lib.h>

#include <cstring>
#include <memory>
#include <vector>

namespace orvelImLoad {

namespace {

// One image of the file as read, before it becomes a frame.
struct GifImageRecord {
    QRect geometry;
    bool interlaced = false;
    QVector<QRgb> localColors;
    bool hasLocalColors = false;
    int packed = 0;
    // -1 when no graphic control block came before the image; decode then keeps the default delay
    // of the entry.
    int delayHundredths = -1;
    int transparentIndex = -1;
    QByteArray raster;
};

int readCallback(GifFileType* gif, GifByteType* out, int requested)
{
    return static_cast<GIFLoader*>(gif->UserData)->readFromBuffer(out, requested);
}

// The colours are copied because giflib owns the map and frees it. A missing map gives an empty
// table, which decode pads.
QVector<QRgb> colorsOf(const ColorMapObject* map)
{
    QVector<QRgb> colors;
    if (!map || !map->Colors)
        return colors;
    const int count = qMin(map->ColorCount, 256);
    colors.reserve(256);
    for (int i = 0; i < count; ++i) {
        const GifColorType& c = map->Colors[i];
        colors.append(0xFF000000u | (unsigned(c.Red) << 16) | (unsigned(c.Green) << 8) | unsigned(c.Blue));
    }
    return colors;
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

using GifFile = std::unique_ptr<GifFileType, GifCloser>;

// Reads every image of the file in stored row order. giflib's slurp would allocate every raster
// before anyone could look at the sizes; reading image by image lets the total be refused first.
bool readImages(GifFileType* gif, std::vector<GifImageRecord>& images)
{
    qint64 totalPixels = 0;
    int packed = 0;
    int delay = -1;
    int transparent = -1;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    do {
        // A file that stops before its terminator record fails here, and the images already read
        // are dropped with it.
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return false;
        switch (type) {
        case IMAGE_DESC_RECORD_TYPE: {
            if (DGifGetImageDesc(gif) == GIF_ERROR)
                return false;
            const GifImageDesc& desc = gif->Image;
            if (!ImageRegistry::isSizeAllowed(desc.Width, desc.Height))
                return false;
            // Added up before the raster below is allocated. Small frames count 4096 pixels each,
            // so a long run of 1x1 images meets the limit too: 23437 of them pass and the next is
            // refused.
            totalPixels += ImageRegistry::framePixelCost(desc.Width, desc.Height);
            if (!ImageRegistry::isTotalPixelCountAllowed(totalPixels)) {
                qCWarning(orvelLoggingCategory)
                    << "GIF frames exceed" << ImageRegistry::maxTotalPixelCount() << "pixels";
                return false;
            }
            GifImageRecord record;
            record.geometry = QRect(desc.Left, desc.Top, desc.Width, desc.Height);
            record.interlaced = desc.Interlace;
            record.hasLocalColors = desc.ColorMap != nullptr;
            record.localColors = colorsOf(desc.ColorMap);
            record.packed = packed;
            record.delayHundredths = delay;
            record.transparentIndex = transparent;
            // A graphic control block governs only the image after it. Without this reset, an
            // image that has no block would inherit the delay, disposal and transparency of an
            // earlier one.
            packed = 0;
            delay = -1;
            transparent = -1;
            record.raster.resize(desc.Width * desc.Height);
            auto* rows = reinterpret_cast<GifPixelType*>(record.raster.data());
            for (int y = 0; y < desc.Height; ++y) {
                if (DGifGetLine(gif, rows + qint64(y) * desc.Width, desc.Width) == GIF_ERROR)
                    return false;
            }
            images.push_back(std::move(record));
            break;
        }
        case EXTENSION_RECORD_TYPE: {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                return false;
            // block[0] is the length, so the data starts at block[1]: flags, delay low byte, delay
            // high byte, transparent index. For example 0x09 0x19 0x00 0x05 gives disposal method
            // 2, 25 hundredths of a second and transparent index 5.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                packed = block[1];
                delay = block[2] | (block[3] << 8);
                transparent = (packed & 0x01) ? block[4] : -1;
            }
            // Other blocks (comments, the application block with a loop count) are skipped:
            // how often an animation loops follows the animation policy alone.
            while (block) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return false;
            }
            break;
        }
        default:
            break;
        }
    } while (type != TERMINATE_RECORD_TYPE);
    return true;
}

} // namespace

ImageLoader* GIFLoaderProvider::sniff(const QByteArray& buffered)
{
    if (buffered.size() < 6)
        return nullptr;
    const char* b = buffered.constData();
    if (b[0] != 'G' || b[1] != 'I' || b[2] != 'F' || b[3] != '8' || (b[4] != '7' && b[4] != '9') || b[5] != 'a')
        return nullptr;
    return new GIFLoader;
}

int GIFLoader::consume(const unsigned char* data, int length)
{
    m_file.append(reinterpret_cast<const char*>(data), length);
    return length;
}

int GIFLoader::readFromBuffer(unsigned char* out, int requested)
{
    // giflib may ask for more than is left: with 10 bytes remaining, a request for 16 gets 10, and
    // later requests get 0. giflib takes such a short count as a failed read.
    const int count = qMax(0, qMin(requested, m_file.size() - m_readPosition));
    std::memcpy(out, m_file.constData() + m_readPosition, size_t(count));
    m_readPosition += count;
    return count;
}

int GIFLoader::endOfData()
{
    return decode();
}

int GIFLoader::decode()
{
    int error = 0;
    m_readPosition = 0;
    GifFile gif(DGifOpen(this, readCallback, &error));
    if (!gif)
        return DecodeError;

    std::vector<GifImageRecord> images;
    if (!readImages(gif.get(), images))
        return DecodeError;

    const bool animated = images.size() > 1;
    if (animated) {
        if (!ImageRegistry::isSizeAllowed(gif->SWidth, gif->SHeight))
            return DecodeError;
        // An animation takes the size of the logical screen, a single image its own size, reported
        // in the loop below.
        m_image->reportSize(gif->SWidth, gif->SHeight);
    }

    QColor background(Qt::black);
    {
        // Without a global map, the local map of the last image read stands in, if it has one. An
        // index outside the map leaves the background black.
        const ColorMapObject* map = gif->SColorMap ? gif->SColorMap : gif->Image.ColorMap;
        if (map && map->Colors && gif->SBackGroundColor < map->ColorCount) {
            const GifColorType& c = map->Colors[gif->SBackGroundColor];
            background = QColor(c.Red, c.Green, c.Blue);
        }
    }
    const QVector<QRgb> globalColors = colorsOf(gif->SColorMap);

    QVector<GifFrameEntry> entries;
    std::vector<unsigned char> line;
    for (size_t i = 0; i < images.size(); ++i) {
        const GifImageRecord& record = images[i];
        const int width = record.geometry.width();
        const int height = record.geometry.height();
        if (!animated)
            m_image->reportSize(width, height);

        GifFrameEntry entry;
        if (record.delayHundredths >= 0) {
            // Hundredths become milliseconds with a floor of 100: a stored 5 is 50 ms and becomes
            // 100, a stored 25 becomes 250.
            const int ms = record.delayHundredths * 10;
            entry.delay = ms <= 100 ? 100 : ms;
        }
        entry.disposal = record.packed & 0x1C;
        const bool transparent = record.transparentIndex >= 0;
        // Only the first image decides this. It has to happen before the entry copies the
        // background, so that every entry and the provider get the same colour.
        if (transparent && i == 0)
            background = QColor(Qt::transparent);

        QVector<QRgb> colors = record.hasLocalColors ? record.localColors : globalColors;
        // Raster bytes index this table unchecked, so it needs an entry for each of the 256 byte
        // values. The write at transparentIndex relies on the full length too.
        while (colors.size() < 256)
            colors.append(0xFF000000u);
        if (transparent)
            colors[record.transparentIndex] = 0;

        // The transparent entry is 0 and the others are fully opaque, so the table's values are
        // already premultiplied and can be written as pixels unchanged.
        const int format = transparent ? ArgbPremultiplied : Palette8;
        m_image->beginFrame(width, height, FrameFormat(format, colors));
        if (m_image->isFailed())
            return DecodeError;
        entry.hasAlpha = transparent;
        entry.background = background;
        entry.geometry = record.geometry;
        entries.append(entry);

        const auto* raster = reinterpret_cast<const unsigned char*>(record.raster.constData());
        // Four bytes a pixel is room enough for either format; the interlaced branch also uses
        // this buffer for copyLine.
        line.assign(size_t(width) * 4, 0);
        auto deliverRaster = [&](unsigned char version, const unsigned char* indices) {
            if (format == Palette8) {
                m_image->deliverLine(version, indices);
                return;
            }
            auto* pixels = reinterpret_cast<quint32*>(line.data());
            for (int x = 0; x < width; ++x)
                pixels[x] = colors[indices[x]];
            m_image->deliverLine(version, line.data());
        };

        if (!record.interlaced) {
            for (int y = 0; y < height; ++y)
                deliverRaster(1, raster + qint64(y) * width);
            continue;
        }
        static const int passStart[4] = {0, 4, 2, 1};
        static const int passStep[4] = {8, 8, 4, 2};
        int rasterRow = 0;
        // The raster holds interlaced rows in pass order, so rasterRow runs straight on while y
        // jumps. With height 10 the passes place rows 0 8, then 4, then 2 6, then 1 3 5 7 9.
        for (int pass = 0; pass < 4; ++pass) {
            // Versions rise from 1 to 4 with the passes, which is how the planes' tiles notice
            // lines that changed since they were last drawn.
            const auto version = (unsigned char)(pass + 1);
            for (int y = 0; y < height; ++y) {
                if (y >= passStart[pass] && (y - passStart[pass]) % passStep[pass] == 0 && rasterRow < height) {
                    deliverRaster(version, raster + qint64(rasterRow) * width);
                    ++rasterRow;
                } else {
                    // Rows outside this pass are delivered unchanged, so every pass covers the frame.
                    m_image->copyLine(y, line.data());
                    m_image->deliverLine(version, line.data());
                }
            }
        }
    }

    // Done last because the provider is given the finished list of entries.
    if (animated) {
        DisplayFrame* first = m_image->frameForSize(m_image->size());
        if (first)
            first->animProvider = new GIFAnimProvider(first, m_image, entries, background);
    }
    return DecodeDone;
}

} // namespace orvelImLoad
