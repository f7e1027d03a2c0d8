#ifndef ORVEL_IMAGELOAD_IMAGE_TILE_H
#define ORVEL_IMAGELOAD_IMAGE_TILE_H

#include <QImage>

class QPixmap;

namespace orvelImLoad {

struct TileLruNode;

const int TileSize = 64;

// A 64 x 64 piece of a plane. It remembers the versions of the lines it was built from, so a
// refresh copies only what grew; its pixels may be dropped by a tile cache at any time.
class Tile {
public:
    Tile();
    virtual ~Tile();
    virtual void releasePixels() = 0;

    unsigned char versions[TileSize];
    TileLruNode* cacheNode = nullptr;

    Tile(const Tile&) = delete;
    Tile& operator=(const Tile&) = delete;
};

// Scaled pixels of a scaled plane; lives in the image-tile cache while it holds pixels.
class ImageTile : public Tile {
public:
    ~ImageTile() override;
    void releasePixels() override;

    QImage image;
};

// What is put on screen; lives in the pixmap-tile cache while it holds a pixmap.
class PixmapTile : public Tile {
public:
    ~PixmapTile() override;
    void releasePixels() override;

    QPixmap* pixmap = nullptr;
};

} // namespace orvelImLoad

#endif
