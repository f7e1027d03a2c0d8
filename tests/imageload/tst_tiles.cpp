/*
 * Checks how decoded lines reach the screen: an image's pixels are cut into tiles of 64 x 64,
 * painting turns them into pixmaps, and a shared LRU list keeps track of those pixmaps.
 * SizedImagePainter asks the image for a frame of its size; sizes other than the natural one get a
 * scaled chain, built by the first paint and counted by references. Line versions decide whether a
 * tile is out of date, except in writable images, where the drawing code must discard tiles
 * itself. Most tests paint into a QImage filled with magenta, so any pixel still magenta was not
 * painted.
 */
#include "image_fixtures.h"

#include "imageload/decoded_image.h"
#include "imageload/display_frame.h"
#include "imageload/image_plane.h"
#include "imageload/image_registry.h"
#include "imageload/placeholder_images.h"
#include "imageload/sized_image_painter.h"
#include "imageload/tile_lru_list.h"

#include <QPainter>
#include <QtTest>

using namespace orvelImLoad;

namespace {

// Stands in for a pixmap tile, so that the list's evictions can be counted without any pixels
// being involved.
class CountingTile : public Tile {
public:
    void releasePixels() override { ++released; }
    int released = 0;
};

// An image of the given size and format whose lines are all delivered with version 1.
std::unique_ptr<DecodedImage> deliveredImage(RecordingOwner* owner, const QImage& pixels, int format)
{
    // The image keeps reporting to the owner, so the owner has to be declared before the image and
    // outlive it. The size comes first, then the frame, then the lines from top to bottom, each
    // taken as raw bytes; the QImage's pixel layout must therefore match the format passed.
    // receiveEnd() is not called, so the frame has all its lines but the image is not finished.
    auto image = std::make_unique<DecodedImage>(owner);
    image->reportSize(pixels.width(), pixels.height());
    FrameFormat frameFormat(format, pixels.colorTable());
    image->beginFrame(pixels.width(), pixels.height(), frameFormat);
    for (int y = 0; y < pixels.height(); ++y)
        image->deliverLine(1, pixels.constScanLine(y));
    return image;
}

// Compares full ARGB values, alpha included. An image of zero width counts as matching.
bool rowIs(const QImage& image, int y, QRgb colour)
{
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != colour)
            return false;
    }
    return true;
}

} // namespace

class TilesTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { runUpdater(); }

    void tileGeometry_data();
    void tileGeometry();
    void createImagePadsThePalette();

    void partialJpegPaintsOnlyReceivedLines();
    void newerLineVersionsRefreshThePixmap();
    void paintingWithSourceOutsideDrawsNothing();
    void paintsASourceRectangle();

    void painterOfRefusedSizePaintsNatural();
    void paintersOfOneSizeShareOneChain();
    void painterAssignmentAndResize();
    void painterOutlivingItsImageDoesNothing();
    void paletteScaledToHalfPicksEverySecondPixel();
    void colourScalingAveragesFourSamples();

    void lruEvictsTheOldestAndRecyclesNodes();
    void destroyedTilesLeaveTheCache();
    void evictedTileIsRebuiltOnTheNextPaint();

    void writableImageStartsComplete();
    void writableImageShowsDrawingOnlyAfterDiscard();
    void resizedWritableImageFeedsScaledPainters();
    void emptyWritableImagePaintsNothing();

    void placeholderImages();
};

void TilesTest::tileGeometry_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("lastWidth");
    QTest::addColumn<int>("lastHeight");
    // Tiles are 64 pixels wide and high, and the last column and row take what is left: 100 = 64 +
    // 36 and 70 = 64 + 6. For the tall case 300 = 4 * 64 + 44 gives five rows.
    QTest::newRow("100 x 70") << 100 << 70 << 2 << 2 << 36 << 6;
    QTest::newRow("one tile") << 64 << 64 << 1 << 1 << 64 << 64;
    QTest::newRow("one pixel over") << 65 << 1 << 2 << 1 << 1 << 1;
    QTest::newRow("tall") << 3 << 300 << 1 << 5 << 3 << 44;
}

void TilesTest::tileGeometry()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, lastWidth);
    QFETCH(int, lastHeight);
    RawImagePlane plane(QImage(width, height, QImage::Format_RGB32), FrameFormat(Rgb));
    QCOMPARE(plane.tileColumns, columns);
    QCOMPARE(plane.tileRows, rows);
    QCOMPARE(plane.tileWidth(columns - 1), lastWidth);
    QCOMPARE(plane.tileHeight(rows - 1), lastHeight);
    // Versions are kept for whole tiles, so a height of 70 has 128 entries, more than there are
    // lines.
    QCOMPARE(int(plane.lineVersions.size()), rows * 64);
    // The display side must split the same size into the same grid, because its tiles are filled
    // from the plane's tiles.
    DisplayFrame frame(width, height, nullptr);
    QCOMPARE(frame.columns, columns);
    QCOMPARE(frame.rows, rows);
}

void TilesTest::createImagePadsThePalette()
{
    FrameFormat format(Palette8, {0xFF112233u, 0xFF445566u});
    const QImage image = ImagePlane::createImage(3, 2, format);
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    // The table in the caller's format is padded as well, not only the one in the image. With 256
    // entries any index byte has a colour; those beyond the two given are 0, fully transparent.
    QCOMPARE(format.colorTable.size(), 256);
    QCOMPARE(image.colorTable().size(), 256);
    QCOMPARE(image.color(1), 0xFF445566u);
    QCOMPARE(image.color(2), 0u);
    // A format number that is not known yields a null image, so callers have to check for it.
    FrameFormat unknown(9);
    QVERIFY(ImagePlane::createImage(3, 2, unknown).isNull());
}

void TilesTest::partialJpegPaintsOnlyReceivedLines()
{
    const QByteArray jpeg = encodeJpeg(testPattern(100, 160), false, false, 95);
    Decoding d;
    // Roughly half of the data: libjpeg decodes what arrived and waits for the rest.
    QVERIFY(d.feed(jpeg.left(jpeg.size() / 2), 700));
    const QVector<int> versions = lineVersions(d.image->firstFrame());
    const int received = versions.count(1);
    QVERIFY2(received > 0 && received < 160, qPrintable(QString::number(received)));
    QCOMPARE(versions.indexOf(0), received);
    const QImage painted = paintImage(d.image.get(), d.image->size());
    // The last received line must show something other than the background, while all lines below
    // it stay untouched.
    QVERIFY(!rowIs(painted, received - 1, QColor(Qt::magenta).rgba()));
    for (int y = received; y < 160; ++y)
        QVERIFY(rowIs(painted, y, QColor(Qt::magenta).rgba()));
    // Ending the data early still completes the image; the lines that did arrive are kept.
    d.image->receiveEnd();
    QVERIFY(d.image->isComplete());
}

void TilesTest::newerLineVersionsRefreshThePixmap()
{
    RecordingOwner owner;
    DecodedImage image(&owner);
    image.reportSize(4, 3);
    image.beginFrame(4, 3, FrameFormat(Rgb));
    const quint32 red[4] = {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u};
    const quint32 blue[4] = {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu};
    for (int y = 0; y < 3; ++y)
        image.deliverLine(1, reinterpret_cast<const unsigned char*>(red));
    // This paint is needed to build the pixmap from version 1. Without it the second paint would
    // have no old pixmap to refresh, and the test would prove nothing.
    QVERIFY(rowIs(paintImage(&image, image.size()), 1, 0xFFFF0000u));
    // A second pass: line 1 arrives again, newer.
    image.deliverLine(2, reinterpret_cast<const unsigned char*>(red));
    image.deliverLine(2, reinterpret_cast<const unsigned char*>(blue));
    const QImage painted = paintImage(&image, image.size());
    QVERIFY(rowIs(painted, 1, 0xFF0000FFu));
    QVERIFY(rowIs(painted, 2, 0xFFFF0000u));
}

void TilesTest::paintingWithSourceOutsideDrawsNothing()
{
    RecordingOwner owner;
    auto image = deliveredImage(&owner, testPattern(20, 10), Rgb);
    QImage target(20, 10, QImage::Format_ARGB32);
    target.fill(Qt::magenta);
    QPainter painter(&target);
    SizedImagePainter sized(image.get());
    // The three calls each miss in a different way: x = 25 lies beyond the width of 20, y = 10 is
    // the first row below the image, and the last asks for a width of 0.
    sized.paint(0, 0, &painter, 25, 0, -1, -1);
    sized.paint(0, 0, &painter, 0, 10, -1, -1);
    sized.paint(0, 0, &painter, 0, 0, 0, 5);
    painter.end();
    for (int y = 0; y < 10; ++y)
        QVERIFY(rowIs(target, y, QColor(Qt::magenta).rgba()));
}

void TilesTest::paintsASourceRectangle()
{
    RecordingOwner owner;
    const QImage pattern = testPattern(150, 100);
    auto image = deliveredImage(&owner, pattern, Rgb);
    QImage target(60, 50, QImage::Format_RGB32);
    target.fill(Qt::magenta);
    QPainter painter(&target);
    SizedImagePainter(image.get()).paint(5, 5, &painter, 60, 40, 50, 40); // crosses tile borders
    painter.end();
    QCOMPARE(target.pixel(4, 4), QColor(Qt::magenta).rgb());
    // The 50 x 40 rectangle covers target pixels 5 to 54 and 5 to 44. Its last pixel comes from
    // source (60 + 49, 40 + 39) = (109, 79), and one pixel further out on either corner must still
    // be background. The tile borders crossed are at x = 64 and y = 64.
    QCOMPARE(target.pixel(5, 5), pattern.pixel(60, 40));
    QCOMPARE(target.pixel(54, 44), pattern.pixel(109, 79));
    QCOMPARE(target.pixel(55, 45), QColor(Qt::magenta).rgb());
}

void TilesTest::painterOfRefusedSizePaintsNatural()
{
    RecordingOwner owner;
    auto image = deliveredImage(&owner, testPattern(20, 10), Rgb);
    // A width of 40000 is refused, and the painter falls back to the natural size, so painting
    // makes no scaled chain.
    SizedImagePainter sized(image.get(), QSize(40000, 10));
    QCOMPARE(sized.size(), QSize(20, 10));
    QImage target(20, 10, QImage::Format_RGB32);
    QPainter painter(&target);
    sized.paint(0, 0, &painter);
    QCOMPARE(image->scaledChainCount(), 0);
    sized.setSize(QSize(10, 5));
    sized.paint(0, 0, &painter);
    QCOMPARE(image->scaledChainCount(), 1);
    // Changing to a refused size also gives up the 10 x 5 chain. This painter held the only
    // reference, so the chain goes at once, without waiting for a paint.
    sized.setSize(QSize(10, 40000));
    QCOMPARE(sized.size(), QSize(20, 10));
    QCOMPARE(image->scaledChainCount(), 0);
}

void TilesTest::paintersOfOneSizeShareOneChain()
{
    RecordingOwner owner;
    auto image = deliveredImage(&owner, testPattern(20, 10), Rgb);
    QImage target(20, 10, QImage::Format_RGB32);
    QPainter painter(&target);
    auto first = std::make_unique<SizedImagePainter>(image.get(), QSize(10, 5));
    auto second = std::make_unique<SizedImagePainter>(image.get(), QSize(10, 5));
    QCOMPARE(image->scaledChainCount(), 0); // chains are built by painting
    first->paint(0, 0, &painter);
    second->paint(0, 0, &painter);
    QCOMPARE(image->scaledChainCount(), 1);
    DisplayFrame* chain = image->frameForSize(QSize(10, 5));
    QVERIFY(chain && chain != image->firstFrame());
    // Each painter took its own reference when it painted. The chain outlives the first painter
    // and is removed with the second, after which frameForSize() finds nothing for that size.
    QCOMPARE(chain->references, 2);
    QCOMPARE(chain->width, 10);
    first.reset();
    QCOMPARE(image->scaledChainCount(), 1);
    second.reset();
    QCOMPARE(image->scaledChainCount(), 0);
    QVERIFY(!image->frameForSize(QSize(10, 5)));
}

void TilesTest::painterAssignmentAndResize()
{
    RecordingOwner owner;
    auto image = deliveredImage(&owner, testPattern(20, 10), Rgb);
    QImage target(20, 10, QImage::Format_RGB32);
    QPainter painter(&target);
    SizedImagePainter a(image.get(), QSize(10, 5));
    a.paint(0, 0, &painter);
    QVERIFY(a.holdsReference());
    // Copying takes over the size but not the reference; the copy gets one of its own when it
    // paints. Were the flag copied along, one reference would be given back twice.
    SizedImagePainter copy(a);
    QVERIFY(!copy.holdsReference());
    QCOMPARE(copy.size(), QSize(10, 5));
    SizedImagePainter natural(image.get());
    a = natural; // drops the reference on the 10 x 5 chain
    QVERIFY(!a.holdsReference());
    // The copy has the same size but has not painted yet, so it does not keep the chain alive.
    QCOMPARE(image->scaledChainCount(), 0);
    copy.paint(0, 0, &painter);
    copy.setSize(QSize(10, 5)); // unchanged: keeps its reference
    QVERIFY(copy.holdsReference());
    copy.setSize(QSize(5, 5));
    QVERIFY(!copy.holdsReference());
    QCOMPARE(image->scaledChainCount(), 0);
}

void TilesTest::painterOutlivingItsImageDoesNothing()
{
    RecordingOwner owner;
    auto image = deliveredImage(&owner, testPattern(20, 10), Rgb);
    QImage target(20, 10, QImage::Format_RGB32);
    target.fill(Qt::magenta);
    QPainter painter(&target);
    SizedImagePainter scaled(image.get(), QSize(10, 5));
    scaled.paint(0, 0, &painter);
    QVERIFY(scaled.holdsReference());
    // A failed load replaces the image while render objects still hold painters of it.
    image.reset();
    QVERIFY(!scaled.image());
    // Wipes what the first paint left, so that the check below sees only the paint made after the
    // image is gone.
    target.fill(Qt::magenta);
    scaled.paint(0, 0, &painter);
    scaled.setSize(QSize(4, 4));
    painter.end();
    QVERIFY(rowIs(target, 0, QColor(Qt::magenta).rgba()));
}

void TilesTest::paletteScaledToHalfPicksEverySecondPixel()
{
    QImage pixels(8, 8, QImage::Format_Indexed8);
    QVector<QRgb> table;
    // The red values 0, 4, ... 252 make all 64 colours distinct, so a wrongly picked pixel cannot
    // pass by chance.
    for (int i = 0; i < 64; ++i)
        table << qRgb(i * 4, 255 - i * 4, (i * 37) & 0xFF);
    pixels.setColorTable(table);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.setPixel(x, y, uint(x + 8 * y));
    RecordingOwner owner;
    auto image = deliveredImage(&owner, pixels, Palette8);
    const QImage painted = paintImage(image.get(), QSize(4, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            QCOMPARE(painted.pixel(x, y), table[2 * x + 16 * y]);
}

void TilesTest::colourScalingAveragesFourSamples()
{
    QImage pixels(2, 2, QImage::Format_RGB32);
    pixels.setPixel(0, 0, 0xFF102030u);
    pixels.setPixel(1, 0, 0xFF305071u);
    pixels.setPixel(0, 1, 0xFF000000u);
    pixels.setPixel(1, 1, 0xFFFFFFFFu);
    RecordingOwner owner;
    auto image = deliveredImage(&owner, pixels, Rgb);
    // Half steps sample (0,0), (1,0), (0,1) and (1,1): avg(avg(R0, S1), avg(R1, S0)), rounded down.
    const auto avg = [](quint32 p, quint32 q) { return (((p ^ q) >> 1) & 0x7F7F7F7Fu) + (p & q); };
    const quint32 expected = avg(avg(0xFF102030u, 0xFFFFFFFFu), avg(0xFF305071u, 0xFF000000u));
    QCOMPARE(paintImage(image.get(), QSize(1, 1)).pixel(0, 0), expected);
}

void TilesTest::lruEvictsTheOldestAndRecyclesNodes()
{
    TileLruList list(3);
    CountingTile tiles[5];
    for (int i = 0; i < 3; ++i)
        list.setEntry(&tiles[i]);
    QCOMPARE(list.count(), 3);
    // The order from oldest to newest is now 1, 2, 0. Adding tile 3 to the full list evicts 1 and
    // leaves 2, 0, 3.
    list.touchEntry(&tiles[0]); // 1 is now the oldest
    list.setEntry(&tiles[3]);
    QCOMPARE(tiles[1].released, 1);
    // An evicted tile must lose its node pointer, because the node goes on to serve another tile.
    QVERIFY(!tiles[1].cacheNode);
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.oldest(), &tiles[2]);
    list.removeEntry(&tiles[2]);
    QCOMPARE(list.count(), 2);
    list.setEntry(&tiles[4]); // reuses the freed node, no eviction
    QCOMPARE(tiles[0].released + tiles[3].released + tiles[4].released, 0);
    QCOMPARE(list.oldest(), &tiles[0]);
    // Tiles 1 and 2 have already left the list, so this also requires removeEntry() to accept a
    // tile without a node.
    for (CountingTile& t : tiles)
        list.removeEntry(&t);
    QCOMPARE(list.count(), 0);
}

void TilesTest::destroyedTilesLeaveTheCache()
{
    TileLruList* cache = ImageRegistry::pixmapTileCache();
    // The cache is shared by all images, so counts are compared with what was there before rather
    // than with zero.
    const int before = cache->count();
    {
        RecordingOwner owner;
        auto image = deliveredImage(&owner, testPattern(130, 70), Rgb);
        paintImage(image.get(), image->size());
        // 130 x 70 needs 3 columns and 2 rows, hence 6 tiles.
        QCOMPARE(cache->count(), before + 6);
        paintImage(image.get(), QSize(65, 35)); // a scaled chain: 2 x 1 more
        QCOMPARE(cache->count(), before + 6); // released with the painter
    }
    QCOMPARE(cache->count(), before);
}

void TilesTest::evictedTileIsRebuiltOnTheNextPaint()
{
    RecordingOwner owner;
    const QImage pattern = testPattern(100, 70);
    auto image = deliveredImage(&owner, pattern, Rgb);
    paintImage(image.get(), image->size());
    // In a 100 x 70 image this tile covers x from 64 to 99 and y from 64 to 69. The two pixels
    // compared at the end are its opposite corners.
    PixmapTile* tile = image->firstFrame()->pixmapTile(1, 1);
    QVERIFY(tile->pixmap && tile->cacheNode);
    // What a full cache does to its oldest entry.
    ImageRegistry::pixmapTileCache()->removeEntry(tile);
    // Eviction frees the pixels but not the tile object, so the pointer stays valid and the next
    // paint fills the same tile again.
    tile->releasePixels();
    const QImage painted = paintImage(image.get(), image->size());
    QVERIFY(tile->pixmap && tile->cacheNode);
    QCOMPARE(painted.pixel(99, 69), pattern.pixel(99, 69));
    QCOMPARE(painted.pixel(64, 64), pattern.pixel(64, 64));
}

void TilesTest::writableImageStartsComplete()
{
    DecodedImage image(300, 150);
    QVERIFY(image.isComplete());
    QVERIFY(image.hasAlpha());
    QCOMPARE(image.size(), QSize(300, 150));
    // A writable image has no loader and refuses encoded data, even when it starts with a valid
    // GIF signature.
    QVERIFY(!image.receiveData(reinterpret_cast<const unsigned char*>("GIF89a"), 6));
    QVERIFY(image.frameQImage());
    QCOMPARE(image.frameQImage()->format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(lineVersions(image.firstFrame()).count(1), 150);
    QVERIFY(!image.loader());
}

void TilesTest::writableImageShowsDrawingOnlyAfterDiscard()
{
    DecodedImage image(100, 50);
    image.frameQImage()->fill(Qt::red);
    image.discardDisplayTiles();
    QCOMPARE(paintImage(&image, image.size()).pixel(70, 40), 0xFFFF0000u);
    image.frameQImage()->fill(Qt::green);
    // Line versions never change: the old tiles stay on screen until discarded.
    QCOMPARE(paintImage(&image, image.size()).pixel(70, 40), 0xFFFF0000u);
    image.discardDisplayTiles();
    QCOMPARE(paintImage(&image, image.size()).pixel(70, 40), 0xFF00FF00u);
}

void TilesTest::resizedWritableImageFeedsScaledPainters()
{
    DecodedImage image(300, 150);
    image.frameQImage()->fill(Qt::red);
    image.discardDisplayTiles();
    QImage target(300, 150, QImage::Format_ARGB32);
    QPainter painter(&target);
    // At this point 300 x 150 is the natural size, so this painter uses the image's own frame and
    // only the half-size one adds a chain.
    SizedImagePainter sized(&image, QSize(300, 150));
    SizedImagePainter half(&image, QSize(150, 75));
    sized.paint(0, 0, &painter);
    half.paint(0, 0, &painter);
    QCOMPARE(image.scaledChainCount(), 1);

    image.resizeWritable(600, 300);
    QCOMPARE(image.size(), QSize(600, 300));
    // The QImage is fetched again after the resize instead of reusing an earlier pointer.
    QImage* pixels = image.frameQImage();
    pixels->fill(Qt::transparent);
    QPainter canvas(pixels);
    // Blue fills the left 300 of 600 columns. Shown at 300 x 150 that is x below 150, so (140,
    // 140) is blue and (160, 10) is not.
    canvas.fillRect(0, 0, 300, 300, Qt::blue);
    canvas.end();
    target.fill(Qt::magenta);
    sized.paint(0, 0, &painter); // the old natural size is now a scaled one
    painter.end();
    QCOMPARE(target.pixel(10, 10), 0xFF0000FFu);
    QCOMPARE(target.pixel(140, 140), 0xFF0000FFu);
    QVERIFY(target.pixel(160, 10) != 0xFF0000FFu);
    // One chain belongs to the half-size painter, which kept its reference across the resize; the
    // other was made by the paint above.
    QCOMPARE(image.scaledChainCount(), 2);
    QImage halfTarget = paintImage(&image, QSize(150, 75), Qt::magenta);
    // The half-size chain was painted red before the resize. Blue here shows that resizeWritable()
    // makes old scaled tiles unusable without a call to discardDisplayTiles().
    QCOMPARE(halfTarget.pixel(10, 10), 0xFF0000FFu);
}

void TilesTest::emptyWritableImagePaintsNothing()
{
    DecodedImage image(0, 0);
    // Even without any pixels there is one frame, so code asking for the first frame need not
    // treat an empty writable image as a special case.
    QCOMPARE(image.frameCount(), 1);
    QVERIFY(image.isComplete());
    QImage target(4, 4, QImage::Format_ARGB32);
    target.fill(Qt::magenta);
    QPainter painter(&target);
    SizedImagePainter(&image).paint(0, 0, &painter);
    // Scaling up from 0 x 0 must also draw nothing, although the requested size itself is not
    // empty.
    SizedImagePainter(&image, QSize(4, 4)).paint(0, 0, &painter);
    painter.end();
    QVERIFY(rowIs(target, 0, QColor(Qt::magenta).rgba()));
}

void TilesTest::placeholderImages()
{
    const QImage blocked = PlaceholderImages::blocked();
    QCOMPARE(blocked.size(), QSize(64, 64));
    QVERIFY(blocked.hasAlphaChannel());
    // The corner has to be fully transparent and a point inside the picture has to be visible, so
    // a blank or a completely filled image would fail.
    QCOMPARE(qAlpha(blocked.pixel(0, 0)), 0);
    QVERIFY(qAlpha(blocked.pixel(32, 16)) > 0);
    const QImage broken = PlaceholderImages::broken();
    QCOMPARE(broken.size(), QSize(16, 16));
    QVERIFY(broken.hasAlphaChannel());
}

QTEST_MAIN(TilesTest)
#include "tst_tiles.moc"
