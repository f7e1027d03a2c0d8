#ifndef ORVEL_IMAGELOAD_IMAGE_REGISTRY_H
#define ORVEL_IMAGELOAD_IMAGE_REGISTRY_H

#include <QtGlobal>

namespace orvelImLoad {

class AnimTimer;
class ImageClock;
class LoaderDatabase;
class TileLruList;
class TrivialImageOwner;
class Updater;

// Process-wide state of the image library. Everything is created on first use and lives until
// the process ends.
class ImageRegistry {
public:
    // The decoding limit: at most 16384 x 16384 and 24,000,000 pixels. Negative sizes are refused.
    static bool isSizeAllowed(int width, int height);
    // The display-scaling limit: at most 32768 x 32768.
    static bool isScaleSizeAllowed(int width, int height);
    // The limit on all frames of one image together, so that an animation of many frames that each
    // pass isSizeAllowed cannot exhaust memory.
    static bool isTotalPixelCountAllowed(qint64 pixels);
    static qint64 maxTotalPixelCount();
    // What a frame of the given size counts toward that total: at least one tile, since every
    // frame costs its planes and tile grids however small it is.
    static qint64 framePixelCost(int width, int height);

    static int imageTileCacheSize();
    static int pixmapTileCacheSize();

    static LoaderDatabase* loaderDatabase();
    static Updater* updater();
    static AnimTimer* animTimer();
    static TrivialImageOwner* trivialOwner();
    static TileLruList* imageTileCache();
    static TileLruList* pixmapTileCache();

    static const ImageClock* clock();
    // Replaces the clock (not owned); nullptr puts the monotonic clock back.
    static void setClock(const ImageClock* clock);
};

} // namespace orvelImLoad

#endif
