#ifndef ORVEL_IMAGELOAD_IMAGE_PLANE_H
#define ORVEL_IMAGELOAD_IMAGE_PLANE_H

#include "imageload/frame_format.h"
#include "imageload/image_tile.h"

#include <QImage>

#include <functional>
#include <memory>
#include <vector>

namespace orvelImLoad {

// Size, tile grid and pixel format shared by every plane.
class Plane {
public:
    Plane(int width, int height, int format, QVector<QRgb> colorTable);
    virtual ~Plane();

    static int tileCount(int extent) { return (extent + TileSize - 1) >> 6; }
    // Width of the tiles in a column (the last column may be narrower), height of a row's tiles.
    int tileWidth(int column) const;
    int tileHeight(int row) const;

    int width;
    int height;
    int tileColumns;
    int tileRows;
    int format;
    QVector<QRgb> colorTable;
};

// The pixels of one frame at one size, handed out as pixmap tiles.
class ImagePlane : public Plane {
public:
    using Plane::Plane;

    // Drops derived pixels that can be rebuilt.
    virtual void discardCachedPixels() = 0;
    virtual bool pixmapTileIsCurrent(int column, int row, PixmapTile* tile) = 0;
    virtual void refreshPixmapTile(int column, int row, PixmapTile* tile) = 0;
    ~ImagePlane() override;

    // A QImage of the size in the Qt format of the pixel format, cleared to 0. For Palette8 the
    // colour table is padded to 256 entries, in the given format as well. Null for other formats.
    static QImage createImage(int width, int height, FrameFormat& format);
    // The Qt format of a pixel format; Format_Invalid for an unknown one.
    static QImage::Format qtFormat(int format);

protected:
    // Brings the tile's pixmap up to date from the source image at (sourceX, sourceY), whose 64
    // lines carry the given versions; only lines whose version grew are copied.
    void copyIntoPixmapTile(PixmapTile* tile, int column, int row, const QImage& source, int sourceX, int sourceY,
        const unsigned char* sourceVersions);
};

// A frame at its natural size: the decoded QImage and one version byte a line.
class RawImagePlane : public ImagePlane {
public:
    RawImagePlane(const QImage& image, const FrameFormat& format);
    ~RawImagePlane() override;

    void discardCachedPixels() override;
    bool pixmapTileIsCurrent(int column, int row, PixmapTile* tile) override;
    void refreshPixmapTile(int column, int row, PixmapTile* tile) override;

    // The frame's pixels, drawn first if they were deferred.
    QImage& pixels()
    {
        if (m_draw)
            drawDeferredPixels();
        return m_pixels;
    }
    // Pixels that cost much to make and may never be shown (a vector image drawn at its natural
    // size) are made by draw the first time they are asked for; until then the plane holds none.
    // draw returns an image of the plane's size in the Qt format of its pixel format.
    void deferPixels(std::function<QImage()> draw);
    void setPixels(const QImage& image)
    {
        m_draw = nullptr;
        m_pixels = image;
    }
    bool hasDeferredPixels() const { return bool(m_draw); }

    // tileRows x 64 entries; entries below the last line stay 0.
    std::vector<unsigned char> lineVersions;

private:
    void drawDeferredPixels();

    QImage m_pixels;
    std::function<QImage()> m_draw;
};

// A frame scaled to one display size, built tile by tile from its raw plane on demand.
class ScaledImagePlane : public ImagePlane {
public:
    ScaledImagePlane(RawImagePlane* source, int width, int height);
    ~ScaledImagePlane() override;

    void discardCachedPixels() override;
    bool pixmapTileIsCurrent(int column, int row, PixmapTile* tile) override;
    void refreshPixmapTile(int column, int row, PixmapTile* tile) override;

    RawImagePlane* source() const { return m_source; }
    ImageTile* imageTile(int column, int row) { return &m_tiles[column + row * tileColumns]; }

private:
    int sourceLine(int line) const { return (line * m_yStep) >> 8; }
    void rescaleTile(int column, int row, ImageTile* tile);

    RawImagePlane* m_source;
    std::unique_ptr<ImageTile[]> m_tiles;
    int m_xStep;
    int m_yStep;
};

} // namespace orvelImLoad

#endif
