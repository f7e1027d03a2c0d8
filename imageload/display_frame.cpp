/*
 * Paints a frame from a grid of pixmap tiles that are built when a paint first needs them.
 * paintTiles clips the request, finds the tiles it touches, has the plane refresh stale ones and
 * draws the lines received so far. discardPixmaps empties the grid again, and deleting a frame
 * also deletes the frames that follow it.
 */
#include "imageload/display_frame.h"

#include "imageload/anim_provider.h"
#include "imageload/image_plane.h"
#include "imageload/image_registry.h"
#include "imageload/tile_lru_list.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace orvelImLoad {

// The grid is sized from columns and rows, so those members must stay declared before pixmapTiles.
DisplayFrame::DisplayFrame(int width_, int height_, ImagePlane* plane_)
    : width(width_)
    , height(height_)
    , columns(ImagePlane::tileCount(width_))
    , rows(ImagePlane::tileCount(height_))
    , plane(plane_)
    , pixmapTiles(new PixmapTile[size_t(columns) * size_t(rows)])
{
}

DisplayFrame::~DisplayFrame()
{
    delete animProvider;
    delete plane;
    // Long animations make long chains: unlink them one by one instead of recursing.
    DisplayFrame* rest = next;
    // Each follower is deleted with its own next already cleared, so its destructor finds no chain
    // to walk.
    next = nullptr;
    while (rest) {
        DisplayFrame* following = rest->next;
        rest->next = nullptr;
        delete rest;
        rest = following;
    }
}

void DisplayFrame::discardPixmaps()
{
    plane->discardCachedPixels();
    const int count = columns * rows;
    for (int i = 0; i < count; ++i) {
        PixmapTile& tile = pixmapTiles[i];
        if (tile.pixmap) {
            // The tile leaves the cache's list before its pixels go, so the cache holds no entry
            // for an empty tile.
            ImageRegistry::pixmapTileCache()->removeEntry(&tile);
            tile.releasePixels();
        }
    }
}

void DisplayFrame::paintTiles(int dx, int dy, QPainter* painter, int sx, int sy, int sw, int sh)
{
    if (sw == 0 || sh == 0 || !plane)
        return;
    // Negative source offsets clip the left or top of the request.
    if (sx < 0) {
        // A size of -1 still means up to the edge and is not reduced. With sx -10, sw 50 and dx
        // 100, the request becomes sx 0, sw 40 and dx 110.
        if (sw != -1) {
            sw += sx;
            if (sw <= 0)
                return;
        }
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        if (sh != -1) {
            sh += sy;
            if (sh <= 0)
                return;
        }
        dy -= sy;
        sy = 0;
    }
    if (sy >= height || sx >= width)
        return;

    const int lastLine = std::min(height - 1, sh < 0 ? height - 1 : sy + sh - 1);
    const int lastColumn = std::min(width - 1, sw < 0 ? width - 1 : sx + sw - 1);
    const int firstRow = sy / TileSize;
    const int lastRow = lastLine / TileSize;
    const int firstCol = sx / TileSize;
    const int lastCol = lastColumn / TileSize;

    for (int row = firstRow; row <= lastRow; ++row) {
        const int m = row == firstRow ? sy % TileSize : 0;
        const int lineCount = (row == lastRow ? lastLine % TileSize : TileSize - 1) - m + 1;
        int x = dx;
        for (int col = firstCol; col <= lastCol; ++col) {
            const int u = col == firstCol ? sx % TileSize : 0;
            const int tileWidth = (col == lastCol ? lastColumn % TileSize : TileSize - 1) - u + 1;
            PixmapTile* tile = pixmapTile(col, row);
            if (!plane->pixmapTileIsCurrent(col, row, tile))
                plane->refreshPixmapTile(col, row, tile);
            if (tile->pixmap) {
                int received = 0;
                // Counts the unbroken run of received lines from m on; drawing stops at the first
                // gap.
                while (m + received < TileSize && tile->versions[m + received] != 0)
                    ++received;
                if (received > 0)
                    painter->drawPixmap(
                        QPoint(x, dy), *tile->pixmap, QRect(u, m, tileWidth, std::min(received, lineCount)));
            }
            // Advances even when nothing was drawn, so the tiles to the right keep their place.
            x += tileWidth;
        }
        dy += lineCount;
    }
}

} // namespace orvelImLoad
