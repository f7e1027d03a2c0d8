/*
 * Holds the size limits of the image library and hands out its shared objects. The limit checks
 * are plain arithmetic without state. The shared objects are function-local statics made on first
 * call and not deleted, so no destructor of theirs runs at exit. Only the clock can be swapped
 * while the process runs.
 */
#include "imageload/image_registry.h"

#include "imageload/anim_timer.h"
#include "imageload/image_clock.h"
#include "imageload/image_owner.h"
#include "imageload/loader_database.h"
#include "imageload/tile_lru_list.h"
#include "imageload/updater.h"

#include <QElapsedTimer>

namespace orvelImLoad {

namespace {

const unsigned maxDecodeDimension = 16384;
const quint64 maxDecodePixels = 24000000;
const unsigned maxScaleDimension = 32768;
// Four single images' worth: room for long animations of moderate size, while a file of many
// large frames is refused before its rasters are allocated.
const qint64 maxTotalPixels = 4 * qint64(maxDecodePixels);

class MonotonicClock : public ImageClock {
public:
    // Time counts from construction, that is, from the first call of clock().
    MonotonicClock() { m_timer.start(); }
    qint64 nowMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

const ImageClock* g_clock = nullptr;

} // namespace

bool ImageRegistry::isSizeAllowed(int width, int height)
{
    // A negative size turns into a huge unsigned value and fails the first check. The pixel limit
    // applies as well: at width 16384, the greatest height is 1464.
    const unsigned w = unsigned(width);
    const unsigned h = unsigned(height);
    if (w > maxDecodeDimension || h > maxDecodeDimension)
        return false;
    return quint64(w) * quint64(h) <= maxDecodePixels;
}

bool ImageRegistry::isScaleSizeAllowed(int width, int height)
{
    return unsigned(width) <= maxScaleDimension && unsigned(height) <= maxScaleDimension;
}

bool ImageRegistry::isTotalPixelCountAllowed(qint64 pixels)
{
    return pixels >= 0 && pixels <= maxTotalPixels;
}

qint64 ImageRegistry::framePixelCost(int width, int height)
{
    // Widened to 64 bits before multiplying. 100x100 costs 10000, while 1x1 and empty or negative
    // sizes cost 4096.
    return qMax<qint64>(qint64(qMax(width, 0)) * qMax(height, 0), 64 * 64);
}

qint64 ImageRegistry::maxTotalPixelCount()
{
    return maxTotalPixels;
}

int ImageRegistry::imageTileCacheSize()
{
    return 2048;
}

int ImageRegistry::pixmapTileCacheSize()
{
    return 4096;
}

LoaderDatabase* ImageRegistry::loaderDatabase()
{
    static LoaderDatabase* database = new LoaderDatabase;
    return database;
}

Updater* ImageRegistry::updater()
{
    static Updater* updater = new Updater;
    return updater;
}

AnimTimer* ImageRegistry::animTimer()
{
    static AnimTimer* timer = new AnimTimer;
    return timer;
}

TrivialImageOwner* ImageRegistry::trivialOwner()
{
    static TrivialImageOwner* owner = new TrivialImageOwner;
    return owner;
}

TileLruList* ImageRegistry::imageTileCache()
{
    static TileLruList* cache = new TileLruList(imageTileCacheSize());
    return cache;
}

TileLruList* ImageRegistry::pixmapTileCache()
{
    static TileLruList* cache = new TileLruList(pixmapTileCacheSize());
    return cache;
}

const ImageClock* ImageRegistry::clock()
{
    static const MonotonicClock* monotonic = new MonotonicClock;
    return g_clock ? g_clock : monotonic;
}

// The clock must stay alive until it is replaced. Times taken from one clock cannot be compared
// with those of another, as their starting points differ.
void ImageRegistry::setClock(const ImageClock* clock)
{
    g_clock = clock;
}

} // namespace orvelImLoad
