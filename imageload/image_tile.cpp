/*
 * Ties tiles to the two tile caches: a tile that has a cache node removes its own entry when
 * destroyed.
 */
#include "imageload/image_tile.h"

#include "imageload/image_registry.h"
#include "imageload/tile_lru_list.h"

#include <QPixmap>

#include <cstring>

namespace orvelImLoad {

Tile::Tile()
{
    std::memset(versions, 0, sizeof(versions));
}

Tile::~Tile() = default;

ImageTile::~ImageTile()
{
    if (cacheNode) {
        releasePixels();
        ImageRegistry::imageTileCache()->removeEntry(this);
    }
}

void ImageTile::releasePixels()
{
    image = QImage();
}

PixmapTile::~PixmapTile()
{
    if (cacheNode)
        ImageRegistry::pixmapTileCache()->removeEntry(this);
    // Runs even without a cache node, since the pixmap is held by raw pointer.
    releasePixels();
}

void PixmapTile::releasePixels()
{
    delete pixmap;
    pixmap = nullptr;
}

} // namespace orvelImLoad
