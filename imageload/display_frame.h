#ifndef ORVEL_IMAGELOAD_DISPLAY_FRAME_H
#define ORVEL_IMAGELOAD_DISPLAY_FRAME_H

#include "imageload/image_tile.h"

#include <memory>

class QPainter;

namespace orvelImLoad {

class AnimProvider;
class ImagePlane;

// One frame of an image at one display size, with its grid of pixmap tiles. Frames form a
// chain through next: the natural chain of an image, or one scaled chain a display size.
class DisplayFrame {
public:
    // Takes ownership of the plane.
    DisplayFrame(int width, int height, ImagePlane* plane);
    ~DisplayFrame();

    // Draws the source rectangle (-1 as width or height: to the frame's edge) with its top-left
    // at the destination. Lines never received are left undrawn.
    void paintTiles(int dx, int dy, QPainter* painter, int sx, int sy, int sw = -1, int sh = -1);
    // Drops every pixmap (and scaled image tile) so the next paint rebuilds from the pixels.
    void discardPixmaps();

    PixmapTile* pixmapTile(int column, int row) { return &pixmapTiles[column + row * columns]; }

    int width;
    int height;
    int columns;
    int rows;
    ImagePlane* plane;
    int references = 0;
    std::unique_ptr<PixmapTile[]> pixmapTiles;
    DisplayFrame* next = nullptr;
    AnimProvider* animProvider = nullptr;

    DisplayFrame(const DisplayFrame&) = delete;
    DisplayFrame& operator=(const DisplayFrame&) = delete;
};

} // namespace orvelImLoad

#endif
