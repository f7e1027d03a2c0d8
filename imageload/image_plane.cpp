/*
 * Keeps a frame's pixels and turns them into pixmap tiles, at natural size or scaled. A raw plane
 * holds the decoded image with a version byte per line; a scaled plane samples that image into its
 * own image tiles on demand. Both finish in copyIntoPixmapTile, which compares line versions to
 * find what must be redrawn. Callers can ask pixmapTileIsCurrent first and refresh only stale
 * tiles. Pixmap tiles and scaled image tiles are entered in two separate process-wide LRU lists.
 */
#include "imageload/image_plane.h"

#include "imageload/image_registry.h"
#include "imageload/tile_lru_list.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cstring>

namespace orvelImLoad {

Plane::Plane(int width_, int height_, int format_, QVector<QRgb> colorTable_)
    : width(width_)
    , height(height_)
    , tileColumns(tileCount(width_))
    , tileRows(tileCount(height_))
    , format(format_)
    , colorTable(std::move(colorTable_))
{
}

Plane::~Plane() = default;

// The last column takes what the others leave: width 150 has three columns of 64, 64 and 22, while
// width 128 has two full ones.
int Plane::tileWidth(int column) const
{
    return column == tileColumns - 1 ? width - TileSize * (tileColumns - 1) : TileSize;
}

int Plane::tileHeight(int row) const
{
    return row == tileRows - 1 ? height - TileSize * (tileRows - 1) : TileSize;
}

ImagePlane::~ImagePlane() = default;

QImage::Format ImagePlane::qtFormat(int format)
{
    switch (format) {
    case Rgb:
        return QImage::Format_RGB32;
    case ArgbPremultiplied:
        return QImage::Format_ARGB32_Premultiplied;
    case Argb:
        return QImage::Format_ARGB32;
    case Palette8:
        return QImage::Format_Indexed8;
    default:
        return QImage::Format_Invalid;
    }
}

// The caller's format is changed too: its colour table comes back with exactly 256 entries for
// Palette8. Padding entries are 0, that is, fully transparent, so a padded table makes
// hasAlphaChannel true for the image.
QImage ImagePlane::createImage(int width, int height, FrameFormat& format)
{
    const QImage::Format wanted = qtFormat(format.format);
    if (wanted == QImage::Format_Invalid)
        return QImage();
    QImage image(width, height, wanted);
    if (format.format == Palette8) {
        if (format.colorTable.size() > 256)
            format.colorTable.resize(256);
        while (format.colorTable.size() < 256)
            format.colorTable.append(0);
        image.setColorTable(format.colorTable);
    }
    // Lines never received are not painted, but scaling samples a neighbour line too.
    if (!image.isNull())
        image.fill(0);
    return image;
}

void ImagePlane::copyIntoPixmapTile(PixmapTile* tile, int column, int row, const QImage& source, int sourceX,
    int sourceY, const unsigned char* sourceVersions)
{
    const int tw = tileWidth(column);
    const int th = tileHeight(row);
    int first = 0;
    int last = th - 1;
    if (tile->pixmap) {
        ImageRegistry::pixmapTileCache()->touchEntry(tile);
        first = -1;
        for (int k = 0; k < th; ++k) {
            if (tile->versions[k] < sourceVersions[k]) {
                if (first < 0)
                    first = k;
                last = k;
            }
        }
    } else {
        tile->pixmap = new QPixmap(tw, th);
        ImageRegistry::pixmapTileCache()->setEntry(tile);
    }
    // All 64 versions are taken over, even with nothing to draw, because the raw plane compares
    // all 64 to decide whether a tile is current.
    std::memcpy(tile->versions, sourceVersions, TileSize);
    if (first < 0)
        return;

    // When the source is exactly this tile and the span reaches its last line, the pixmap is
    // replaced outright instead of painted.
    if (sourceX == 0 && sourceY == 0 && first == 0 && source.height() == last + 1
        && tile->pixmap->width() == source.width() && tile->pixmap->height() == source.height()) {
        *tile->pixmap = QPixmap::fromImage(source);
        return;
    }
    // Translucent pixels drawn over the old ones would blend with them, so the tile is cleared and
    // redrawn whole, not just the changed span.
    if (source.hasAlphaChannel()) {
        const QImage copy = source.copy(sourceX, sourceY, tw, th);
        tile->pixmap->fill(Qt::transparent);
        QPainter painter(tile->pixmap);
        painter.drawImage(0, 0, copy);
        return;
    }
    QPainter painter(tile->pixmap);
    painter.drawImage(QPoint(0, first), source, QRect(sourceX, sourceY + first, tw, last - first + 1));
}

// The version array is rounded up to whole tiles, so that 64 entries can be read from any tile
// row: height 70 gives 128 entries.
RawImagePlane::RawImagePlane(const QImage& image_, const FrameFormat& format)
    : ImagePlane(image_.width(), image_.height(), format.format, format.colorTable)
    , lineVersions(size_t(tileRows) * TileSize, 0)
    , m_pixels(image_)
{
}

RawImagePlane::~RawImagePlane() = default;

void RawImagePlane::deferPixels(std::function<QImage()> draw)
{
    m_pixels = QImage();
    m_draw = std::move(draw);
}

void RawImagePlane::drawDeferredPixels()
{
    // The function is taken out and cleared before it runs, so a call to pixels() during the
    // drawing does not start it again.
    const std::function<QImage()> draw = std::move(m_draw);
    m_draw = nullptr;
    m_pixels = draw();
    if (m_pixels.size() == QSize(width, height) && m_pixels.format() == qtFormat(format))
        return;
    // A drawing that came out otherwise than promised leaves the frame cleared, as a frame whose
    // lines never came, rather than of another size or format than its tiles are cut for.
    FrameFormat frameFormat(format, colorTable);
    m_pixels = createImage(width, height, frameFormat);
}

void RawImagePlane::discardCachedPixels() { }

// The column does not matter, since a version covers a whole line across all columns.
bool RawImagePlane::pixmapTileIsCurrent(int, int row, PixmapTile* tile)
{
    if (!tile->pixmap)
        return false;
    return std::memcmp(tile->versions, &lineVersions[size_t(row) * TileSize], TileSize) == 0;
}

// pixels() runs a deferred drawing here if there still is one.
void RawImagePlane::refreshPixmapTile(int column, int row, PixmapTile* tile)
{
    copyIntoPixmapTile(
        tile, column, row, pixels(), TileSize * column, TileSize * row, &lineVersions[size_t(row) * TileSize]);
}

// The steps are source pixels per target pixel in 1/256 units: 300 scaled to 150 gives 512, or
// 2.0. Rounding down keeps each sampled position inside the source. The source is not owned and
// must outlive this plane.
ScaledImagePlane::ScaledImagePlane(RawImagePlane* source, int width_, int height_)
    : ImagePlane(width_, height_, source->format, source->colorTable)
    , m_source(source)
    , m_tiles(new ImageTile[size_t(tileColumns) * size_t(tileRows)])
    , m_xStep(width_ > 0 ? (source->width << 8) / width_ : 0)
    , m_yStep(height_ > 0 ? (source->height << 8) / height_ : 0)
{
}

ScaledImagePlane::~ScaledImagePlane() = default;

void ScaledImagePlane::discardCachedPixels()
{
    const int count = tileColumns * tileRows;
    for (int i = 0; i < count; ++i) {
        ImageTile& tile = m_tiles[i];
        if (!tile.image.isNull()) {
            tile.releasePixels();
            ImageRegistry::imageTileCache()->removeEntry(&tile);
        }
    }
}

bool ScaledImagePlane::pixmapTileIsCurrent(int, int row, PixmapTile* tile)
{
    if (!tile->pixmap)
        return false;
    const int lines = tileHeight(row);
    for (int k = 0; k < lines; ++k) {
        if (tile->versions[k] < m_source->lineVersions[sourceLine(TileSize * row + k)])
            return false;
    }
    return true;
}

void ScaledImagePlane::refreshPixmapTile(int column, int row, PixmapTile* pixmapTile)
{
    ImageTile* tile = imageTile(column, row);
    if (tile->image.isNull()) {
        FrameFormat frameFormat(format, colorTable);
        tile->image = createImage(tileWidth(column), tileHeight(row), frameFormat);
        ImageRegistry::imageTileCache()->setEntry(tile);
        // rescaleTile sets versions only for lines the tile has, but all 64 are copied on, so the
        // rest must start at 0.
        std::memset(tile->versions, 0, TileSize);
    } else {
        ImageRegistry::imageTileCache()->touchEntry(tile);
    }
    if (tile->image.isNull())
        return;
    rescaleTile(column, row, tile);
    copyIntoPixmapTile(pixmapTile, column, row, tile->image, 0, 0, tile->versions);
}

namespace {

// Average of each of the four bytes, rounded down.
inline quint32 average(quint32 p, quint32 q)
{
    return (((p ^ q) >> 1) & 0x7F7F7F7F) + (p & q);
}

} // namespace

void ScaledImagePlane::rescaleTile(int column, int row, ImageTile* tile)
{
    const int tw = tileWidth(column);
    const int th = tileHeight(row);
    const QImage& source = m_source->pixels();
    if (source.isNull())
        return;
    const int hx = m_xStep / 2;
    const int hy = m_yStep / 2;
    const int x0 = TileSize * column;
    for (int i = 0; i < th; ++i) {
        const int y = (TileSize * row + i) * m_yStep;
        const int r = y >> 8;
        tile->versions[i] = m_source->lineVersions[r];
        // Palette indices cannot be averaged, since the mean of two indices is an unrelated
        // colour, so the nearest source pixel is taken.
        if (format == Palette8) {
            const uchar* in = source.constScanLine(r);
            uchar* out = tile->image.scanLine(i);
            for (int j = 0; j < tw; ++j)
                out[j] = in[((x0 + j) * m_xStep) >> 8];
            continue;
        }
        const int s = std::min((y + hy) >> 8, source.height() - 1);
        const quint32* rowR = reinterpret_cast<const quint32*>(source.constScanLine(r));
        const quint32* rowS = reinterpret_cast<const quint32*>(source.constScanLine(s));
        quint32* out = reinterpret_cast<quint32*>(tile->image.scanLine(i));
        // Blends four samples, at the position and half a step further in both directions. At step
        // 512, column 3 reads source columns 6 and 7; at step 256 both fall on the same pixel,
        // which is copied unchanged.
        for (int j = 0; j < tw; ++j) {
            const int x = (x0 + j) * m_xStep;
            const int a = x >> 8;
            const int b = (x + hx) >> 8;
            out[j] = average(average(rowR[a], rowS[b]), average(rowR[b], rowS[a]));
        }
    }
}

} // namespace orvelImLoad
