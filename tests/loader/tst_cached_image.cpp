/*
 * Tests how an image in the cache goes from raw bytes to pixels, to notices for its clients and to
 * a cost charged to the cache. Some tests switch automatic loading off and push the bytes in by
 * hand through deliver(), which leaves the chunk borders under their control; others fetch from a
 * local HTTP server, so the bytes pass through the loader. The cache, its loader, the updater and
 * the decoder's clock are global, so cleanup() waits for the loader to go idle and then rebuilds
 * the cache before the next test. Area notices are batched, and tests that look at them call
 * runUpdater() first.
 */
#include "tests/common/http_fixture.h"
#include "loader_test_support.h"

#include "imageload/decoded_image.h"
#include "imageload/image_clock.h"
#include "imageload/image_registry.h"
#include "imageload/qimage_io_loader.h"
#include "imageload/sized_image_painter.h"
#include "imageload/updater.h"
#include "loader/cache.h"
#include "loader/cached_image.h"
#include "loader/doc_loader.h"
#include "loader/loader.h"
#include "platform/rulo/job.h"
#include "platform/rulo/network_access.h"
#include "platform/zservice/zservice_type_trader.h"
#include "settings/orvel_global.h"
#include "settings/orvel_settings.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QNetworkDiskCache>
#include <QNetworkProxy>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using orvel::Cache;
using orvel::CachedImage;
using orvel::CachedObject;
using orvel::DocLoader;
using Request = HttpFixture::Request;
using Response = HttpFixture::Response;

namespace {

// Opaque, or with a transparent left half.
QImage pattern(int width, int height, bool alpha = false)
{
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The condition groups as (alpha && x < width / 2). With alpha and a width of 10,
            // columns 0 to 4 are transparent and 5 to 9 opaque; an odd width of 5 makes only
            // columns 0 and 1 transparent.
            const int a = alpha && x < width / 2 ? 0 : 255;
            // Noisy enough that half of the compressed data holds about half of the lines.
            const int noise = ((x * 7919 + y * 104729) ^ (x * y * 31)) & 255;
            // The colour is written under transparent pixels too. Comparisons therefore go through
            // premultiplied(), which turns such pixels to plain zero whatever colour they carried.
            image.setPixel(x, y, qRgba(noise, (x * 7) & 255, (y * 5) & 255, a));
        }
    }
    return image;
}

QByteArray encode(const QImage& image, const char* format = "png")
{
    QByteArray bytes;
    // The buffer writes straight into bytes, so bytes is declared first and outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes;
}

QByteArray png(int width, int height, bool alpha = false)
{
    return encode(pattern(width, height, alpha));
}

// Hands the bytes to the image the way the transfer loader does for an incremental request:
// each chunk is written at the buffer's position and consumed up to it; the end comes with
// the buffer closed.
void deliver(CachedImage* image, const QByteArray& data, int chunk, bool end = true)
{
    // The chunk size must be above zero or the loop would not advance. 100 bytes in chunks of 37
    // go out as 37, 37 and 26, since mid() stops at the end. Empty data skips the loop, and the
    // image then hears only the end, with a buffer that was never opened.
    QBuffer buffer;
    for (int offset = 0; offset < data.size(); offset += chunk) {
        // The receiver closes the buffer once it has taken a chunk. Opening it again puts the
        // position back to 0, so the next chunk overwrites the previous one, and the position
        // tells how many bytes are new.
        if (!buffer.isOpen())
            buffer.open(QIODevice::WriteOnly);
        buffer.write(data.mid(offset, chunk));
        image->dataReceived(buffer, false);
    }
    if (end) {
        // The order matters: the end of the data lets the decoder conclude, and finish() then
        // moves the image on to the Cached status. With end set to false a test can stop in the
        // middle of a transfer and look at the state there.
        image->dataReceived(buffer, true);
        image->finish();
    }
}

// Brings both sides of a comparison to one format, because QImage's equality also compares
// formats.
QImage premultiplied(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Also keeps the rectangles of the pixmap notices.
class AreaClient : public RecordingClient {
public:
    // Stores the rectangle and then passes the call on, so events and rects describe the same
    // notices in the same order.
    void updatePixmap(const QRect& rect, orvel::CachedImage* image) override
    {
        rects << rect;
        RecordingClient::updatePixmap(rect, image);
    }
    QVector<QRect> rects;
};

// Time stands still unless a test changes now, which makes time-driven behaviour repeatable. An
// instance must be uninstalled from ImageRegistry before it goes out of scope, since the registry
// is given a bare pointer.
class ManualClock : public orvelImLoad::ImageClock {
public:
    qint64 nowMs() const override { return now; }
    qint64 now = 50000;
};

// Pushes once for each bucket, so a pending area is delivered whichever bucket it waits in. Tests
// thus get batched notices at once, without running the event loop.
void runUpdater()
{
    for (int i = 0; i < orvelImLoad::Updater::BucketCount; ++i)
        orvelImLoad::ImageRegistry::updater()->pushUpdates();
}

} // namespace

// QTest runs initTestCase() and cleanupTestCase() once, but init() and cleanup() around each test
// and each data row. The server and the global settings are therefore shared by all rows, while
// the cache contents are not.
class TestCachedImage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void constructionState();
    void sizesAndCost_data();
    void sizesAndCost();
    void clientsHearSizeAreasAndEnd();
    void progressiveJpegPassesFollowTheClock_data();
    void progressiveJpegPassesFollowTheClock();
    void lateClientIsToldAtOnce();
    void failedLoadKeepsPaintersSafe();
    void decodeFailureMidStreamIgnoresTheRest();
    void blockedImage();
    void scaledPixmap();
    void tiledPixmap_data();
    void tiledPixmap();
    void tiledPixmapIsKeptUntilSomethingChanges();
    void decodeFinishedTwiceTellsTwice();
    void animationPolicy();
    void requestImageAutoloading();
    void incrementalOverHttp();
    void errorPages_data();
    void errorPages();
    void errorPageWithPluginImageType();

private:
    // The tests that request such a URL switch automatic loading off first, so it serves as a
    // cache key and is never fetched.
    QString imageURL(const QString& name) const { return QStringLiteral("http://img.test/") + name; }
    void waitForIdle(DocLoader* docLoader);
    QTemporaryDir m_dir;
    HttpFixture m_server;
    std::unique_ptr<OrvelGlobal> m_global;
    FakeDocumentAccess m_access;
};

void TestCachedImage::initTestCase()
{
    // The shared settings read their ad filter from the engine's file in a private location.
    QVERIFY(m_dir.isValid());
    // Each variable gets a directory of its own name below the temporary one. This has to happen
    // before OrvelGlobal is created, or the settings would come from the user's own configuration.
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(var, QFile::encodeName(m_dir.path() + QLatin1Char('/') + QLatin1String(var)));
    // QFile does not create missing directories, so opening the settings file would fail without
    // this.
    QVERIFY(QDir().mkpath(m_dir.path() + QLatin1String("/XDG_CONFIG_HOME")));
    QFile rc(m_dir.path() + QLatin1String("/XDG_CONFIG_HOME/orvelrc"));
    QVERIFY(rc.open(QIODevice::WriteOnly));
    // One filter, matching any URL with /ads/ in it. blockedImage() relies on it, and the other
    // tests must keep that string out of their URLs.
    rc.write("[Filter Settings]\nEnabled=true\nFilter-0=/ads/\nCount=1\n");
    rc.close();

    // Requests to the local server must not be sent through a proxy configured on the machine.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // QSignalSpy can only record arguments of types known to the meta-type system;
    // requestImageAutoloading() reads a CachedObject pointer back out of a spy.
    qRegisterMetaType<orvel::DocLoader*>();
    qRegisterMetaType<orvel::CachedObject*>();
    m_global.reset(new OrvelGlobal);
    // Checks that the settings file was really picked up. Without this, a filter that was not read
    // would only show later, as a confusing failure in blockedImage().
    QVERIFY(OrvelGlobal::defaultHTMLSettings()->isAdFiltered(imageURL(QStringLiteral("ads/banner.png"))));
    QVERIFY(m_server.start());
}

void TestCachedImage::cleanupTestCase()
{
    m_global.reset();
}

void TestCachedImage::init()
{
    // There may be no disk cache at all. If there is one it is emptied, so that the request counts
    // show real fetches and not answers from disk.
    if (QNetworkDiskCache* cache = Rulo::NetworkAccess::cache())
        cache->clear();
    m_server.clearRequests();
}

void TestCachedImage::cleanup()
{
    // The wait comes before the cache is cleared, so that the loader is torn down only once it
    // reports no requests.
    waitForIdle(nullptr);
    // Every test starts from an empty cache, so that a URL is not served from an earlier one.
    Cache::clear();
    Cache::init();
}

void TestCachedImage::waitForIdle(DocLoader* docLoader)
{
    // Runs the event loop until the count is zero, for at most five seconds. On a timeout the
    // macro returns from this helper only, and the calling test goes on to its own checks.
    QTRY_COMPARE_WITH_TIMEOUT(Cache::loader()->numRequests(docLoader), 0, 5000);
}

void TestCachedImage::constructionState()
{
    DocLoader docLoader(nullptr, nullptr);
    // Without automatic loading the image object is created and cached but no transfer begins,
    // which is the state to be examined.
    docLoader.setAutoloadImages(false);
    CachedImage* image = docLoader.requestImage(DOM::DOMString(imageURL(QStringLiteral("state.png"))));
    QVERIFY(image);
    QCOMPARE(image->type(), CachedObject::Image);
    QCOMPARE(image->status(), CachedObject::Unrequested);
    // Loading here means that the end has not been heard yet, not that a transfer is running: the
    // image counts as loading although it has no request.
    QVERIFY(image->isLoading());
    QVERIFY(!image->hasFailed());
    QVERIFY(!image->isBlocked());
    QCOMPARE(
        image->accept(), QStringLiteral("image/png, image/jpeg, video/x-mng, image/jp2, image/gif;q=0.5,*/*;q=0.1"));
    // A decoded image exists before the first byte, so painters can be attached early; its size
    // stays 0x0 until a header has been read.
    QVERIFY(image->decodedImage());
    QCOMPARE(image->imageSize(), QSize(0, 0));
    QVERIFY(image->pixmap().isNull());
    QVERIFY(!image->request());
    QCOMPARE(Cache::objectForURL(imageURL(QStringLiteral("state.png"))), static_cast<CachedObject*>(image));
}

void TestCachedImage::sizesAndCost_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("chunk");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("failed");

    // The size column holds what the image must report at the end. For rows that fail it is 16x16,
    // the size of the placeholder shown for a broken image.
    const QByteArray full = png(100, 50);
    QTest::newRow("png whole") << full << full.size() << QSize(100, 50) << false;
    QTest::newRow("png in small chunks") << full << 37 << QSize(100, 50) << false;
    QTest::newRow("png with alpha") << png(30, 20, true) << 64 << QSize(30, 20) << false;
    QTest::newRow("bmp through Qt's reader") << encode(pattern(12, 9), "bmp") << 100 << QSize(12, 9) << false;
    // A PNG has 8 signature bytes, then the header chunk with 4 bytes of length, 4 of type and 13
    // of data, so its checksum is at bytes 29 to 32. Flipping byte 30 leaves width and height
    // readable but makes the chunk invalid.
    QByteArray badHeader = full;
    badHeader[30] = char(badHeader[30] ^ 0xff); // the header chunk's checksum
    QTest::newRow("png with a broken header") << badHeader << 64 << QSize(16, 16) << true;
    QTest::newRow("not an image") << QByteArray(5000, 'x') << 1000 << QSize(16, 16) << true;
    QTest::newRow("short unknown bytes") << QByteArray("hello") << 5 << QSize(16, 16) << true;
    // The chunk size of 1 only has to be positive here, as the delivery loop never runs. An image
    // that ends without a single byte must count as failed and not stay loading.
    QTest::newRow("empty body") << QByteArray() << 1 << QSize(16, 16) << true;
}

// What layout sees and what the cache charges: 2 x width x height, of the placeholder when the
// image failed.
void TestCachedImage::sizesAndCost()
{
    QFETCH(QByteArray, data);
    QFETCH(int, chunk);
    QFETCH(QSize, size);
    QFETCH(bool, failed);

    DocLoader docLoader(nullptr, nullptr);
    docLoader.setAutoloadImages(false);
    CachedImage* image = docLoader.requestImage(DOM::DOMString(imageURL(QStringLiteral("cost.png"))));
    RecordingClient client;
    image->addClient(&client);
    deliver(image, data, chunk);

    QCOMPARE(image->hasFailed(), failed);
    QVERIFY(!image->isLoading());
    QCOMPARE(image->status(), CachedObject::Cached);
    QCOMPARE(image->imageSize(), size);
    QCOMPARE(image->pixmap().size(), size);
    // For example 2 x 100 x 50 = 10000 for the first row, and 2 x 16 x 16 = 512 for a failed one.
    QCOMPARE(image->size(), 2 * size.width() * size.height());
    QCOMPARE(client.events.last(), failed ? QStringLiteral("finished failed") : QStringLiteral("finished"));
    if (failed) {
        QVERIFY(client.events.contains(QStringLiteral("pixmap 16x16")));
    } else {
        // Qt's own decoder supplies the reference, so this checks the pixels and not just the
        // size.
        QCOMPARE(premultiplied(image->pixmap().toImage()), premultiplied(QImage::fromData(data)));
    }

    // Once unused the image is charged to the cache at that cost.
    const int before = Cache::totalLRUSize();
    image->removeClient(&client);
    QCOMPARE(Cache::totalLRUSize(), before + image->size());
}

// Size first, then the changed lines (batched by the updater), then the end, to every client.
void TestCachedImage::clientsHearSizeAreasAndEnd()
{
    DocLoader docLoader(nullptr, nullptr);
    docLoader.setAutoloadImages(false);
    CachedImage* image = docLoader.requestImage(DOM::DOMString(imageURL(QStringLiteral("areas.png"))));
    AreaClient first;
    AreaClient second;
    image->addClient(&first);
    image->addClient(&second);
    QVERIFY(first.events.isEmpty());

    const QByteArray data = png(40, 30);
    // Only the first half arrives and no end is signalled, so the decoder has the size and some of
    // the lines.
    deliver(image, data.left(data.size() / 2), 50, false);
    // The size is announced at once, as a rectangle over the whole image. The decoded lines are
    // still held back by the updater, although several chunks have come in.
    QCOMPARE(first.rects, QVector<QRect> {QRect(0, 0, 40, 30)});
    runUpdater();
    // However many chunks brought new lines, a round of the updater adds a single rectangle that
    // joins them.
    QCOMPARE(first.rects.size(), 2);
    const QRect partial = first.rects.last();
    QCOMPARE(partial.top(), 0);
    QCOMPARE(partial.width(), 40);
    // The lines must be a true part of the image. This depends on the noise in pattern(): with
    // data that compresses very well, half of the bytes could already hold nearly all lines.
    QVERIFY(partial.height() > 0 && partial.height() < 30);
    QVERIFY(first.events.indexOf(QStringLiteral("finished")) < 0);

    QBuffer rest;
    rest.open(QIODevice::WriteOnly);
    // Starts at the same rounded-down half as left() above, so nothing is lost or repeated when
    // the size is odd: 101 bytes split into 50 and 51.
    rest.write(data.mid(data.size() / 2));
    image->dataReceived(rest, false);
    image->dataReceived(rest, true);
    // The end of the data alone gives Persistent; the image becomes Cached only with the finish()
    // call below.
    QCOMPARE(image->status(), CachedObject::Persistent);
    QCOMPARE(first.events.count(QStringLiteral("finished")), 1);
    image->finish();
    runUpdater();
    QRect changed;
    // Starts at 1 because the first rectangle is the size notice. It covers the whole image, and
    // including it would make the check below pass even if lines were missing.
    for (int i = 1; i < first.rects.size(); ++i)
        changed |= first.rects.at(i);
    QCOMPARE(changed, QRect(0, 0, 40, 30));
    QCOMPARE(second.events, first.events);
    QCOMPARE(second.rects, first.rects);
    image->removeClient(&first);
    image->removeClient(&second);
}

void TestCachedImage::progressiveJpegPassesFollowTheClock_data()
{
    QTest::addColumn<int>("advanceMs"); // how far the clock moves between chunks
    QTest::addColumn<bool>("passesBeforeTheEnd");

    // With time standing still no pass becomes due while data is missing, so the size notice is
    // the only one before the end. A step of one second is longer than the pass interval, so
    // passes show up early.
    QTest::newRow("clock stands still") << 0 << false;
    QTest::newRow("a second between chunks") << 1000 << true;
}

// A progressive image shows a coarse pass while the rest still arrives, at most one a pass
// interval; with all input in, the final pass comes at once.
void TestCachedImage::progressiveJpegPassesFollowTheClock()
{
    QFETCH(int, advanceMs);
    QFETCH(bool, passesBeforeTheEnd);

    // The inner block ends the writer and its buffer before data is read.
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        writer.setQuality(90);
        QVERIFY(writer.write(pattern(96, 64)));
    }
    ManualClock clock;
    // Installed before any data arrives, so that the decoder measures its intervals against this
    // clock from the start.
    orvelImLoad::ImageRegistry::setClock(&clock);

    DocLoader docLoader(nullptr, nullptr);
    docLoader.setAutoloadImages(false);
    CachedImage* image = docLoader.requestImage(DOM::DOMString(imageURL(QStringLiteral("progressive.jpg"))));
    AreaClient client;
    image->addClient(&client);
    QBuffer buffer;
    // Gives at most eight chunks. For 8000 bytes a chunk is 1001 bytes; the loop sends the seven
    // that start at 0 to 6006 and leaves the last 993 bytes for later, so the image is still
    // incomplete after it.
    const int chunk = data.size() / 8 + 1;
    for (int offset = 0; offset < data.size() - chunk; offset += chunk) {
        buffer.open(QIODevice::WriteOnly);
        buffer.write(data.mid(offset, chunk));
        image->dataReceived(buffer, false);
        // The image has to close the buffer after taking the chunk, as the next round opens it
        // again and opening an open device fails.
        QVERIFY(!buffer.isOpen());
        clock.now += advanceMs;
        runUpdater();
    }
    QCOMPARE(client.rects.first(), QRect(0, 0, 96, 64));
    // The first rectangle is the size notice, so only a second one shows that a pass was painted
    // before the end.
    QCOMPARE(client.rects.size() > 1, passesBeforeTheEnd);
    QVERIFY(image->isLoading());

    buffer.open(QIODevice::WriteOnly);
    // The integer division finds the start of the last chunk: for 8000 bytes, 7999 / 1001 * 1001 =
    // 7007, just where the loop stopped.
    buffer.write(data.mid((data.size() - 1) / chunk * chunk));
    image->dataReceived(buffer, false);
    image->dataReceived(buffer, true);
    image->finish();
    runUpdater();
    // The clock is a local object, while the image stays in the cache after this function returns.
    orvelImLoad::ImageRegistry::setClock(nullptr);
    QVERIFY(!image->hasFailed());
    // The decoder saw the end of the image in the data; hearing the end of the data as well, the
    // image still reports it once.
    QCOMPARE(client.events.count(QStringLiteral("finished")), 1);
    QVERIFY(client.rects.size() > 1);
    // The last pass is the whole image.
    const QImage expected = premultiplied(QImage::fromData(data));
    const QImage shown = premultiplied(image->pixmap().toImage());
    QCOMPARE(shown.size(), expected.size());
    int off = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            off = qMax(off, qAbs(qRed(shown.pixel(x, y)) - qRed(expected.pixel(x, y))));
    // JPEG decoders may round differently, so a small difference from Qt's result is accepted.
    // Only the red channel, which carries the noise of the pattern, is compared.
    QVERIFY2(off <= 8, qPrintable(QString::number(off)));
    image->removeClient(&client);
}

void TestCachedImage::lateClientIsToldAtOnce()
{
    DocLoader docLoader(nullptr, nullptr);
    docLoader.setAutoloadImages(false);
    CachedImage* image = docLoader.requestImage(DOM::DOMString(imageURL(QStringLiteral("late.png"))));

    // Before and while loading: nothing at once.
    RecordingClient early;
    image->addClient(&early);
    QVERIFY(early.events.isEmpty());
    const QByteArray data = png(20, 10);
    // 60 bytes go past the 33 bytes of signature and header, so the image has begun to decode. A
    // client that joins now still hears nothing from the act of joining.
    deliver(image, data.left(60), 60, false);
    RecordingClient during;
    image->addClient(&during);
    QVERIFY(during.events.isEmpty());

    QBuffer rest;
    rest.open(QIODevice::WriteOnly);
    rest.write(data.mid(60));
    // Here the last data and the end come in one call, with the buffer still open, unlike in
    // deliver().
    image->dataReceived(rest, true);
    image->finish();

    RecordingClient late;
    image->addClient(&late);
    QCOMPARE(late.events, (QStringList {QStringLiteral("pixmap 20x10"), QStringLiteral("finished")}));

    // A failed image tells a late client about the placeholder.
    image->loadFailed(0, nullptr);
    RecordingClient afterFailure;
    image->addClient(&afterFailure);
    QCOMPARE(afterFailure.events, (QStringList {QStringLiteral("pixmap 16x16"), QStringLiteral("finished failed")}));

    // The clients are locals and the image outlives them in the cache, so each must be taken off
    // before the function ends.
    for (RecordingClient* c : {&early, &during, &late, &afterFailure})
        image->removeClient(c);
}

// Render objects keep painters on the decoded image; a failure replaces the image under them.
void TestCachedImage::failedLoadKeepsPaintersSafe()
{
    DocLoader docLoader(nullptr, nullptr);
    docLoader.setAutoloadImages(false);
    CachedImage* image = docLoader.requestImage(DOM::DOMString(imageURL(QStringLiteral("painters.png"))));
    RecordingClient client;
    image->addClient(&client);
    const QByteArray data = png(64, 64);
    deliver(image, data.left(data.size() * 3 / 4), 100, false);
    // This pointer is good only until loadFailed() below, which replaces the decoded image.
    orvelImLoad::DecodedImage* decoded = image->decodedImage();
    QCOMPARE(decoded->size(), QSize(64, 64));

    // One painter draws at the natural size and the other at half of it. The second needs scaled
    // data and, once it has painted, holds a reference on it, so both ways of depending on the
    // image are covered.
    auto natural = std::make_unique<orvelImLoad::SizedImagePainter>(decoded);
    auto scaled = std::make_unique<orvelImLoad::SizedImagePainter>(decoded, QSize(32, 32));
    QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&canvas);
        natural->paint(0, 0, &painter);
        scaled->paint(0, 0, &painter);
    }
    QVERIFY(scaled->holdsReference());

    client.events.clear();
    image->loadFailed(404, "Not Found");
    QCOMPARE(client.events, (QStringList {QStringLiteral("pixmap 16x16"), QStringLiteral("finished failed")}));
    // The painters are detached instead of being moved to the replacement, so their image is null
    // from here on.
    QVERIFY(!natural->image());
    QVERIFY(!scaled->image());
    QVERIFY(image->decodedImage());
    {
        // Painting with a detached painter must do nothing and must not touch the image that is
        // gone.
        QPainter painter(&canvas);
        natural->paint(0, 0, &painter);
        scaled->paint(0, 0, &painter);
    }
    // The scaled painter held a reference when the image was replaced; destroying it now must not
    // try to give that reference back to a deleted object.
    scaled.reset();
    natural.reset();
    image->finish();
    QCOMPARE(image->imageSize(), QSize(16, 16));
    image->removeClient(&client);
}

// A decoder that gives up inside receiveData takes the image down with it; the chunks after
// that must not start a fresh decode.
void TestCachedImage::decodeFailureMidStreamIgnoresTheRest()
{
    DocLoader docLoader(nullptr, nullptr);
    docLoader.setAutoloadImages(false);
    CachedImage* image = docLoader.requestImage(DOM::DOMString(imageURL(QStringLiteral("corrupt.png"))));
    RecordingClient client;
    image->addClient(&client);
    QByteArray data = png(50, 50);
    // Damage the data after the header chunk: the chunk checksum fails.
    for (int i = 45; i < data.size() - 20; ++i)
        data[i] = char(data[i] ^ 0x5a);
    auto painter = std::make_unique<orvelImLoad::SizedImagePainter>(image->decodedImage());
    // No end is signalled, so the failure has to come out of the chunks alone.
    deliver(image, data, 40, false);
    QVERIFY(image->hasFailed());
    QVERIFY(!painter->image());
    QCOMPARE(client.events.count(QStringLiteral("finished failed")), 1);

    // What still arrives, a whole valid image even, changes nothing.
    deliver(image, png(8, 8), 1000);
    QVERIFY(image->hasFailed());
    QCOMPARE(image->imageSize(), QSize(16, 16));
    // The replacement is an empty decoded image. The 16x16 reported above belongs to the
    // placeholder, not to this object.
    QCOMPARE(image->decodedImage()->size(), QSize(0, 0));
    QCOMPARE(client.events.count(QStringLiteral("finished failed")), 1);
    // The count compares whole strings, so the entry "finished failed" is not counted here.
    QCOMPARE(client.events.count(QStringLiteral("finished")), 0);
    image->removeClient(&client);
}

void TestCachedImage::blockedImage()
{
    const QString url = m_server.url(QStringLiteral("/ads/banner.png")).toString();
    // The route would serve a good image, so that a fetch made by mistake succeeds and shows up in
    // the request count below.
    m_server.route(QStringLiteral("/ads/banner.png"), [](const Request&) {
        Response r;
        r.header("Content-Type", "image/png");
        r.body = png(10, 10);
        return r;
    });
    DocLoader docLoader(nullptr, nullptr);
    CachedImage* image = docLoader.requestImage(DOM::DOMString(url));
    QVERIFY(image);
    QVERIFY(image->isBlocked());
    // A blocked image is Cached and still counts as loading, with no request behind it. Code that
    // wants to know whether a transfer is running has to ask the loader.
    QVERIFY(image->isLoading());
    QCOMPARE(image->status(), CachedObject::Cached);
    QVERIFY(!image->request());
    QCOMPARE(Cache::loader()->numRequests(&docLoader), 0);

    // Layout gets the 64x64 substitute, while the scaled and tiled variants come back empty so
    // that nothing is drawn for a blocked background.
    QCOMPARE(image->imageSize(), QSize(64, 64));
    QCOMPARE(image->pixmap().size(), QSize(64, 64));
    QVERIFY(image->pixmap().hasAlpha());
    QCOMPARE(image->scaledPixmap(64, 64), Cache::nullPixmap());
    QVERIFY(image->tiledPixmap(Qt::white).isNull());

    RecordingClient client;
    image->addClient(&client);
    QCOMPARE(client.events, (QStringList {QStringLiteral("pixmap 64x64"), QStringLiteral("finished")}));

    // Turning automatic loading off and on again does not fetch it either.
    docLoader.setAutoloadImages(false);
    // Switching on starts images whose status is Unrequested; a blocked one has been Cached from
    // the beginning and is passed over.
    docLoader.setAutoloadImages(true);
    QCOMPARE(Cache::loader()->numRequests(&docLoader), 0);
    QCOMPARE(m_server.requestCount(QStringLiteral("/ads/banner.png")), 0);

    // The ad-filter run of the component may lift the block and say so.
    client.events.clear();
    image->setBlocked(false);
    image->notifyUpdate(QRect(0, 0, 64, 64));
    QCOMPARE(client.events, QStringList {QStringLiteral("pixmap 64x64")});
    // Once the block is lifted the size comes from the decoded image again, which has received no
    // data.
    QCOMPARE(image->imageSize(), QSize(0, 0));
    image->removeClient(&client);
}

void TestCachedImage::scaledPixmap()
{
    DocLoader docLoader(nullptr, nullptr);
    docLoader.setAutoloadImages(false);
    CachedImage* image = docLoader.requestImage(DOM::DOMString(imageURL(QStringLiteral("scaled.png"))));
    QCOMPARE(image->scaledPixmap(10, 10), Cache::nullPixmap());
    deliver(image, png(40, 20), 200);

    QPixmap* half = image->scaledPixmap(20, 10);
    QVERIFY(half && half != Cache::nullPixmap());
    QCOMPARE(half->size(), QSize(20, 10));
    // Asking again for the same size returns the very same pixmap, without scaling anew.
    QCOMPARE(image->scaledPixmap(20, 10), half);
    QCOMPARE(image->scaledPixmap(80, 40)->size(), QSize(80, 40));
    // Only one is kept, and it holds no scaled chain of the image once painted.
    QCOMPARE(image->decodedImage()->scaledChainCount(), 0);
    // A zero, negative or very large extent gives the shared null pixmap instead of a null
    // pointer, so callers can use the result without a check.
    for (const QSize& bad : {QSize(0, 10), QSize(-3, 4), QSize(40000, 10)})
        QCOMPARE(image->scaledPixmap(bad.width(), bad.height()), Cache::nullPixmap());
}

void TestCachedImage::tiledPixmap_data()
{
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<bool>("alpha");
    QTest::addColumn<QSize>("display"); // -1: the natural extent
    QTest::addColumn<QSize>("tile");

    // Small images are repeated a whole number of times, so the tile joins up with itself. A width
    // of 10 is used four times to reach 40, and one of 5 seven times to reach 35; 30 would be a
    // multiple of both but is not enough. Width and height are treated separately, so 40x10 only
    // grows downwards.
    QTest::newRow("10x10 enlarged") << QSize(10, 10) << false << QSize(-1, -1) << QSize(40, 40);
    QTest::newRow("40x10 taller only") << QSize(40, 10) << false << QSize(-1, -1) << QSize(40, 40);
    QTest::newRow("100x100 as is") << QSize(100, 100) << false << QSize(-1, -1) << QSize(100, 100);
    QTest::newRow("8 wide shown at 5") << QSize(8, 8) << false << QSize(5, 5) << QSize(35, 35);
    QTest::newRow("display of 8192 pixels") << QSize(10, 10) << false << QSize(128, 64) << QSize(128, 64);
    QTest::newRow("alpha on a colour") << QSize(10, 10) << true << QSize(-1, -1) << QSize(40, 40);
}

void TestCachedImage::tiledPixmap()
{
    QFETCH(QSize, natural);
    QFETCH(bool, alpha);
    QFETCH(QSize, display);
    QFETCH(QSize, tile);

    DocLoader docLoader(nullptr, nullptr);
    docLoader.setAutoloadImages(false);
    CachedImage* image = docLoader.requestImage(DOM::DOMString(imageURL(QStringLiteral("tile.png"))));
    const QImage source = pattern(natural.width(), natural.height(), alpha);
    deliver(image, encode(source), 4096);
    QVERIFY(!image->hasFailed());

    // An opaque image is given an invalid colour, meaning that there is nothing to paint behind
    // it.
    const QColor background = alpha ? QColor(Qt::green) : QColor();
    const QPixmap tiled = image->tiledPixmap(background, display.width(), display.height());
    QCOMPARE(tiled.size(), tile);
    const QImage pixels = premultiplied(tiled.toImage());
    const QImage expected = premultiplied(source);
    if (alpha) {
        // Transparent pixels show the colour; opaque ones the image, repeated across the tile.
        QCOMPARE(QColor(pixels.pixel(0, 0)), QColor(Qt::green));
        QCOMPARE(pixels.pixel(natural.width() - 1, 0), expected.pixel(natural.width() - 1, 0));
        // For a width of 10 this reads column 19 of the tile, the last column of the second copy,
        // which must equal column 9 of the source.
        QCOMPARE(pixels.pixel(2 * natural.width() - 1, 1), expected.pixel(natural.width() - 1, 1));
        QCOMPARE(image->backgroundColor(), QColor(Qt::green).rgba());
    } else {
        QCOMPARE(image->backgroundColor(), QRgb(0));
        // Only at the natural extent do tile pixels match source pixels one to one. In a 40x40
        // tile of a 10x10 image the last pixel (39, 39) comes from (9, 9).
        if (display.width() < 0) {
            const QPoint last(tile.width() - 1, tile.height() - 1);
            QCOMPARE(pixels.pixel(last), expected.pixel(last.x() % natural.width(), last.y() % natural.height()));
        }
    }
    QCOMPARE(image->backgroundTile()->size(), tile);
}

void TestCachedImage::tiledPixmapIsKeptUntilSomethingChanges()
{
    DocLoader docLoader(nullptr, nullptr);
    docLoader.setAutoloadImages(false);
    CachedImage* image = docLoader.requestImage(DOM::DOMString(imageURL(QStringLiteral("kept.png"))));
    deliver(image, png(10, 10, true), 4096);

    const QPixmap first = image->tiledPixmap(Qt::red);
    QCOMPARE(first.size(), QSize(40, 40));
    // The cache key identifies the pixel data of a pixmap, so an unchanged key shows that the tile
    // was reused and not painted again.
    const qint64 key = image->backgroundTile()->cacheKey();
    QCOMPARE(image->tiledPixmap(Qt::red).cacheKey(), key);

    // Another colour behind transparent pixels rebuilds it.
    const QPixmap blue = image->tiledPixmap(Qt::blue);
    QVERIFY(image->backgroundTile()->cacheKey() != key);
    QCOMPARE(QColor(blue.toImage().pixel(0, 0)), QColor(Qt::blue));

    // So does another size, and any change of the image's pixels drops it.
    image->tiledPixmap(Qt::blue, 20, 20);
    QCOMPARE(image->backgroundTile()->size(), QSize(40, 40));
    // Calls the decoder's notice by hand. The tile is dropped at once and built again only when it
    // is next asked for.
    image->areaChanged(image->decodedImage(), QRect(0, 0, 10, 10));
    QVERIFY(!image->backgroundTile());
}

void TestCachedImage::decodeFinishedTwiceTellsTwice()
{
    DocLoader docLoader(nullptr, nullptr);
    docLoader.setAutoloadImages(false);
    CachedImage* image = docLoader.requestImage(DOM::DOMString(imageURL(QStringLiteral("twice.png"))));
    RecordingClient client;
    image->addClient(&client);
    // Calls the decoder's callback directly, without any data. It does not filter repeats, so a
    // single "finished" depends on its being called once.
    image->decodeFinished(image->decodedImage());
    image->decodeFinished(image->decodedImage());
    QCOMPARE(client.events, (QStringList {QStringLiteral("finished"), QStringLiteral("finished")}));
    QCOMPARE(image->status(), CachedObject::Persistent);
    image->removeClient(&client);
}

void TestCachedImage::animationPolicy()
{
    DocLoader docLoader(nullptr, nullptr);
    docLoader.setAutoloadImages(false);
    // Set before anything is requested, so the first image must take the policy over when it is
    // created.
    docLoader.setShowAnimations(OrvelSettings::AnimateOnce);
    CachedImage* first = docLoader.requestImage(DOM::DOMString(imageURL(QStringLiteral("anim1.gif"))));
    QCOMPARE(first->decodedImage()->animationPolicy(), int(OrvelSettings::AnimateOnce));

    CachedImage* second = docLoader.requestImage(DOM::DOMString(imageURL(QStringLiteral("anim2.gif"))));
    // Set after both requests, so this time the change has to reach images that already exist.
    docLoader.setShowAnimations(OrvelSettings::AnimateNever);
    QCOMPARE(first->decodedImage()->animationPolicy(), int(OrvelSettings::AnimateNever));
    QCOMPARE(second->decodedImage()->animationPolicy(), int(OrvelSettings::AnimateNever));

    // Another document's loader changes only its own images.
    DocLoader other(nullptr, nullptr);
    other.setAutoloadImages(false);
    CachedImage* third = other.requestImage(DOM::DOMString(imageURL(QStringLiteral("anim3.gif"))));
    QCOMPARE(third->decodedImage()->animationPolicy(), int(OrvelSettings::AnimateAlways));
    other.setShowAnimations(OrvelSettings::AnimateOnce);
    QCOMPARE(third->decodedImage()->animationPolicy(), int(OrvelSettings::AnimateOnce));
    QCOMPARE(first->decodedImage()->animationPolicy(), int(OrvelSettings::AnimateNever));

    // A failure replaces the decoded image; the new one has the library's default.
    first->loadFailed(0, nullptr);
    QCOMPARE(first->decodedImage()->animationPolicy(), int(OrvelSettings::AnimateAlways));
}

void TestCachedImage::requestImageAutoloading()
{
    m_server.route(QStringLiteral("/auto.png"), [](const Request&) {
        Response r;
        r.header("Content-Type", "image/png");
        r.body = png(6, 4);
        return r;
    });
    m_server.route(QStringLiteral("/manual.png"), [](const Request&) {
        Response r;
        r.header("Content-Type", "image/png");
        r.body = png(3, 3);
        return r;
    });
    const QString autoURL = m_server.url(QStringLiteral("/auto.png")).toString();
    const QString manualURL = m_server.url(QStringLiteral("/manual.png")).toString();

    DocLoader off(nullptr, nullptr);
    off.setAutoloadImages(false);
    CachedImage* image = off.requestImage(DOM::DOMString(autoURL));
    CachedImage* other = off.requestImage(DOM::DOMString(manualURL));
    QCOMPARE(image->status(), CachedObject::Unrequested);
    QCOMPARE(Cache::loader()->numRequests(&off), 0);

    // Another document that loads images starts the shared one when it asks for it.
    DocLoader on(nullptr, nullptr);
    // Connected before the request is made, since the start is signalled during the call to
    // requestImage().
    QSignalSpy started(Cache::loader(), &orvel::Loader::requestStarted);
    // Both documents get the same object from the cache, so the load started here also serves the
    // first document.
    QCOMPARE(on.requestImage(DOM::DOMString(autoURL)), image);
    QCOMPARE(image->status(), CachedObject::Pending);
    QCOMPARE(started.count(), 1);
    // The job can be looked up only while it is in progress, so this comes before the wait.
    auto* job = qobject_cast<Rulo::Job*>(Cache::loader()->jobForURL(DOM::DOMString(autoURL)));
    QVERIFY(job);
    QCOMPARE(job->outgoingMetaData().value(QStringLiteral("accept")), image->accept());
    waitForIdle(&on);
    QCOMPARE(image->imageSize(), QSize(6, 4));
    QCOMPARE(image->status(), CachedObject::Cached);
    QCOMPARE(other->status(), CachedObject::Unrequested);

    // Switching automatic loading on starts exactly the never-requested images; requesting a
    // loaded one again fetches nothing.
    off.setAutoloadImages(true);
    QCOMPARE(started.count(), 2);
    // The second argument of the signal is the object being loaded. Finding the other image there
    // shows that the one already loaded was left alone.
    QCOMPARE(qvariant_cast<CachedObject*>(started.last().at(1)), static_cast<CachedObject*>(other));
    QCOMPARE(other->status(), CachedObject::Pending);
    QCOMPARE(off.requestImage(DOM::DOMString(autoURL)), image);
    QCOMPARE(started.count(), 2);

    // Switching it off stops nothing.
    off.setAutoloadImages(false);
    // This request was started for the first document, so the wait has to name that document's
    // loader.
    waitForIdle(&off);
    QCOMPARE(other->imageSize(), QSize(3, 3));
    QCOMPARE(m_server.requestCount(QStringLiteral("/auto.png")), 1);
    QCOMPARE(m_server.requestCount(QStringLiteral("/manual.png")), 1);
}

// The chunks reach the decoder as they arrive; the server's file name is kept.
void TestCachedImage::incrementalOverHttp()
{
    const QByteArray data = png(120, 80);
    // The data is captured by value, because the server keeps the handler after this function has
    // returned.
    m_server.route(QStringLiteral("/progressive.png"), [data](const Request&) {
        Response r;
        r.header("Content-Type", "image/png");
        r.header("Content-Disposition", "inline; filename=\"holiday picture.png\"");
        // Gives at most four chunks: 1000 bytes go out as 251, 251, 251 and 247.
        const int step = data.size() / 4 + 1;
        for (int offset = 0; offset < data.size(); offset += step)
            r.chunks << data.mid(offset, step);
        // The pause keeps the chunks apart, so that the test can look at the image between the
        // first and the last one.
        r.chunkDelayMs = 30;
        return r;
    });
    DocLoader docLoader(nullptr, nullptr);
    CachedImage* image
        = docLoader.requestImage(DOM::DOMString(m_server.url(QStringLiteral("/progressive.png")).toString()));
    QVERIFY(image);
    QCOMPARE(image->status(), CachedObject::Pending);
    RecordingClient client;
    QSize sizeWhileLoading;
    QSize sizeWhenFinished;
    // Overwritten at each call, so the value checked later is that of the last notice: the size
    // must already be known when clients are told.
    client.onNotify = [&] { sizeWhenFinished = image->imageSize(); };
    image->addClient(&client);
    // The event loop has not run since the request, so no data can have arrived yet.
    QVERIFY(client.events.isEmpty());

    QTRY_VERIFY_WITH_TIMEOUT(!client.events.isEmpty(), 5000);
    QCOMPARE(client.events.first(), QStringLiteral("pixmap 120x80"));
    // The size came with the first chunks, while the transfer still runs.
    QCOMPARE(Cache::loader()->numRequests(&docLoader), 1);
    QVERIFY(image->isLoading());
    sizeWhileLoading = image->imageSize();
    waitForIdle(&docLoader);

    QCOMPARE(sizeWhileLoading, QSize(120, 80));
    QCOMPARE(sizeWhenFinished, QSize(120, 80));
    QCOMPARE(client.events.count(QStringLiteral("finished")), 1);
    QCOMPARE(image->status(), CachedObject::Cached);
    QVERIFY(!image->hasFailed());
    QCOMPARE(image->suggestedFilename(), QStringLiteral("holiday picture.png"));
    QCOMPARE(image->size(), 2 * 120 * 80);
    QCOMPARE(image->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
        QImage::fromData(data).convertToFormat(QImage::Format_ARGB32));
    image->removeClient(&client);
}

void TestCachedImage::errorPages_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("failed");

    // The body is a valid PNG in both rows; only the content type decides whether the page is
    // taken as an image.
    QTest::newRow("supported image") << QByteArray("image/png") << false;
    QTest::newRow("html page") << QByteArray("text/html") << true;
}

// A server's error page that carries an image we show is shown; anything else is a failure.
void TestCachedImage::errorPages()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, failed);
    // Uses the character code of the tag's first letter: 115 for "supported image" and 104 for
    // "html page". Each row thus has its own URL, and a new row needs a tag with a different first
    // letter.
    const QString path = QStringLiteral("/missing-%1.png").arg(QString::number(QTest::currentDataTag()[0]));
    m_server.route(path, [type](const Request&) {
        Response r;
        r.status = 404;
        r.reason = "Not Found";
        r.header("Content-Type", type);
        r.body = png(9, 7);
        return r;
    });
    DocLoader docLoader(nullptr, nullptr);
    QSignalSpy done(Cache::loader(), &orvel::Loader::requestDone);
    QSignalSpy failures(Cache::loader(), &orvel::Loader::requestFailed);
    CachedImage* image = docLoader.requestImage(DOM::DOMString(m_server.url(path).toString()));
    RecordingClient client;
    image->addClient(&client);
    waitForIdle(&docLoader);
    QCOMPARE(image->hasFailed(), failed);
    QCOMPARE(image->imageSize(), failed ? QSize(16, 16) : QSize(9, 7));
    // A 404 that carries a usable image is reported as done, so exactly one of the two signals is
    // sent for each request.
    QCOMPARE(done.count(), failed ? 0 : 1);
    QCOMPARE(failures.count(), failed ? 1 : 0);
    QCOMPARE(client.events.last(), failed ? QStringLiteral("finished failed") : QStringLiteral("finished"));
    // The status is Cached after a failure as well; only hasFailed() tells the two outcomes apart.
    QCOMPARE(image->status(), CachedObject::Cached);
    image->removeClient(&client);
}

// The types the engine shows include those of the installed image plug-ins.
void TestCachedImage::errorPageWithPluginImageType()
{
    // Pretends that an image plug-in for this type is installed. The remembered list of types has
    // to be forgotten afterwards, or the new entry would not be seen.
    ZServiceTypeTrader::self()->registerService(
        ZService::Ptr(new ZService(QStringLiteral("ico"), QStringLiteral("qico"), {QStringLiteral("QImageIOPlugins")},
            {{QStringLiteral("X-Zamo-ImageFormat"), QStringList {QStringLiteral("ico")}},
                {QStringLiteral("X-Zamo-MimeType"), QStringLiteral("image/vnd.microsoft.icon")}})));
    orvelImLoad::QImageIOLoaderProvider::forgetPluginMimeTypes();
    // The transfer loader reads the list once, when it is created.
    Cache::clear();
    Cache::init();
    // The new loader has its own list by now, so the service can go again. Forgetting the types a
    // second time keeps this entry from reaching later readers, and cleanup() replaces the loader
    // itself.
    ZServiceTypeTrader::self()->unregisterAll();
    orvelImLoad::QImageIOLoaderProvider::forgetPluginMimeTypes();
    QVERIFY(Cache::loader()->supportedImageTypes().contains(QStringLiteral("image/vnd.microsoft.icon")));

    m_server.route(QStringLiteral("/missing.ico"), [](const Request&) {
        Response r;
        r.status = 404;
        r.reason = "Not Found";
        // Matches the type registered above, which is what lets this 404 page count as an image.
        r.header("Content-Type", "image/vnd.microsoft.icon");
        r.body = encode(pattern(16, 16), "ico");
        return r;
    });
    DocLoader docLoader(nullptr, nullptr);
    CachedImage* image
        = docLoader.requestImage(DOM::DOMString(m_server.url(QStringLiteral("/missing.ico")).toString()));
    waitForIdle(&docLoader);
    QVERIFY(!image->hasFailed());
    QCOMPARE(image->imageSize(), QSize(16, 16));
}

// QPixmap needs a GUI application, which this macro sets up before it runs the tests. The moc
// output is included below because the class with Q_OBJECT is declared in a source file and not in
// a header.
QTEST_MAIN(TestCachedImage)
#include "tst_cached_image.moc"
