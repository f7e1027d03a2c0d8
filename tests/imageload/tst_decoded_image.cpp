/*
 * Tests how a DecodedImage takes in bytes, picks a loader, stores lines and reports changes to its
 * owner. Data is buffered until a provider in the registry's database recognises it, then goes to
 * that loader, and stub loaders registered here provoke partial reads and refused sizes. Other
 * tests call beginFrame and deliverLine directly, without a loader. Area events arrive only when
 * the updater is flushed, while size, finished and failed are seen right after the calls that
 * cause them. The database and the updater are shared by all tests, so providers added by one
 * remain for the next.
 */
#include "image_fixtures.h"

#include "imageload/decoded_image.h"
#include "imageload/display_frame.h"
#include "imageload/image_loader.h"
#include "imageload/image_plane.h"
#include "imageload/image_registry.h"
#include "imageload/loader_database.h"
#include "imageload/png_loader.h"
#include "imageload/updater.h"

#include <QtTest>

using namespace orvelImLoad;

namespace {

// A loader for data starting with "ORVTEST" that takes bytes only on every second call, the way
// a decoder with a full input buffer answers 0, and remembers everything it took.
QByteArray g_taken;
// The database creates the loader, so a test cannot reach it directly; its state is global and
// must be reset before use.
int g_calls = 0;

class StingyLoader : public ImageLoader {
public:
    int consume(const unsigned char* data, int length) override
    {
        // Odd calls take nothing and even calls take up to five bytes, so the image regularly has
        // to keep bytes for later.
        if (++g_calls % 2 == 1)
            return 0;
        const int n = qMin(length, 5);
        g_taken.append(reinterpret_cast<const char*>(data), n);
        return n;
    }
    int endOfData() override { return DecodeDone; }
};

class StingyProvider : public ImageLoaderProvider {
public:
    int group() const override { return Native; }
    ImageLoader* sniff(const QByteArray& buffered) override
    {
        // Needs all seven bytes in the buffer. With fewer it declines and is asked again once more
        // data has come.
        return buffered.startsWith("ORVTEST") ? new StingyLoader : nullptr;
    }
};

// The pointer is valid only while the byte array lives unchanged.
const unsigned char* bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

} // namespace

class DecodedImageTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once for the whole class, so the shared database holds a single StingyProvider.
    void initTestCase() { ImageRegistry::loaderDatabase()->addProvider(new StingyProvider); }
    // Flushes the shared updater after every test, so that no queued update carries over into the
    // next one.
    void cleanup() { runUpdater(); }

    void registryLimits_data();
    void registryLimits();
    void builtinProvidersInOrder();

    void pngSplitAfterFiveBytesIsSniffedAgainFromTheStart();
    void unrecognisedDataFailsAfter4096Bytes();
    void largeUnrecognisedFirstChunkFailsAtOnce();
    void endWithoutDataFails();
    void bytesTheLoaderDidNotTakeAreFedFirstNextTime();
    void refusedSizeFailsWithWarningAndNoFrame_data();
    void refusedSizeFailsWithWarningAndNoFrame();
    void totalPixelsOfAllFramesAreCapped_data();
    void totalPixelsOfAllFramesAreCapped();

    void deliveredLinesWrapToTheTop();
    void premultipliesFormatOneOnDelivery();
    void copyLineReadsBackTheFrame();
    void baselineJpegInOneChunkReportsFinishedOnceThenOneArea();

    void updaterReportsManyLinesOnce();
    void updaterUsesTheNextBucket();
    void imageDestroyedWhileQueuedIsNeverFlushed();
};

void DecodedImageTest::registryLimits_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("decode");
    QTest::addColumn<bool>("scale");
    // 4898 * 4898 is 23,990,404, just below the limit of 24,000,000 pixels; a side of 4899 would
    // give 24,000,201.
    QTest::newRow("largest square") << 4898 << 4898 << true << true;
    QTest::newRow("24 million exactly") << 6000 << 4000 << true << true;
    // One more row than 4000 x 6000, so 24,004,000 pixels. Decoding is refused while scaling to
    // that size is still allowed.
    QTest::newRow("one pixel over 24 million") << 4000 << 6001 << false << true;
    // 4097 * 4096 is 16,781,312, above 2^24 = 16,777,216, and must still pass.
    QTest::newRow("2^24 is not the limit") << 4097 << 4096 << true << true;
    QTest::newRow("width 16384") << 16384 << 1 << true << true;
    // The area is tiny, so this row shows that the side length has a limit of its own.
    QTest::newRow("width 16385") << 16385 << 1 << false << true;
    QTest::newRow("scale 32768") << 32768 << 32768 << false << true;
    QTest::newRow("scale 32769") << 32769 << 10 << false << false;
    QTest::newRow("negative width") << -1 << 10 << false << false;
    QTest::newRow("negative height") << 10 << -5 << false << false;
    // Zero is allowed by both checks; only negative sides are refused.
    QTest::newRow("empty") << 0 << 0 << true << true;
}

void DecodedImageTest::registryLimits()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, decode);
    QFETCH(bool, scale);
    QCOMPARE(ImageRegistry::isSizeAllowed(width, height), decode);
    QCOMPARE(ImageRegistry::isScaleSizeAllowed(width, height), scale);
    QCOMPARE(ImageRegistry::imageTileCacheSize(), 2048);
    QCOMPARE(ImageRegistry::pixmapTileCacheSize(), 4096);
}

void DecodedImageTest::builtinProvidersInOrder()
{
    // A fresh database holds just the built-in providers. The shared one also contains the stubs
    // that this class adds.
    LoaderDatabase database;
    QCOMPARE(database.nativeProviders().size(), 3);
    QCOMPARE(database.pluginProviders().size(), 1);
    QVERIFY(dynamic_cast<PNGLoaderProvider*>(database.nativeProviders().at(1)));
    // JPEG wins over the Qt reader even though Qt reads JPEG too.
    const QByteArray jpeg = encodeJpeg(testPattern(8, 8), false);
    // findLoader hands over a new loader, which the caller has to delete.
    std::unique_ptr<ImageLoader> loader(database.findLoader(jpeg));
    QVERIFY(loader);
    // The name from typeid depends on the compiler and may be mangled, so only a part of it is
    // compared.
    QCOMPARE(QByteArray(typeid(*loader).name()).contains("JPEGLoader"), true);
    QVERIFY(!database.findLoader(QByteArray("plain text, not an image")));
}

void DecodedImageTest::pngSplitAfterFiveBytesIsSniffedAgainFromTheStart()
{
    const PngParams params;
    const QByteArray png = encodePng(params);
    Decoding d;
    // Five bytes are less than the eight byte PNG signature, so no loader can be chosen yet and
    // the bytes have to stay in the buffer.
    QVERIFY(d.image->receiveData(bytes(png), 5));
    QVERIFY(!d.image->loader());
    QCOMPARE(d.image->buffered(), png.left(5));
    // The loader must receive the five buffered bytes as well as these, or the signature would be
    // broken and decoding would fail.
    QVERIFY(d.image->receiveData(bytes(png) + 5, png.size() - 5));
    QVERIFY(d.image->loader());
    QVERIFY(d.image->buffered().isEmpty());
    d.image->receiveEnd();
    QVERIFY(d.image->isComplete());
    QCOMPARE(d.image->size(), QSize(8, 8));
    const QImage& frame = rawPlane(d.image->firstFrame())->pixels();
    // With the default RGB parameters this pixel is red 3 * 29 + 5 * 11 = 142, green 225 and blue
    // 308 % 256 = 52.
    QCOMPARE(frame.pixel(3, 5), pngPixel(params, 3, 5));
    QCOMPARE(d.owner.events.first(), QStringLiteral("size 8x8"));
}

void DecodedImageTest::unrecognisedDataFailsAfter4096Bytes()
{
    Decoding d;
    const QByteArray text(4096, 'x');
    // Sent as four chunks of 1000 and one of 96. Exactly 4096 unknown bytes are still accepted;
    // the next byte is one too many.
    QVERIFY(d.feed(text, 1000));
    QVERIFY(d.owner.events.isEmpty());
    QVERIFY(!d.image->receiveData(bytes("y"), 1));
    QCOMPARE(d.owner.events, QStringList {"failed"});
    // A failed image refuses more data, and neither that nor the end of the data may report the
    // failure again.
    QVERIFY(!d.image->receiveData(bytes("zzz"), 3));
    d.image->receiveEnd();
    QCOMPARE(d.owner.events, QStringList {"failed"});
}

void DecodedImageTest::largeUnrecognisedFirstChunkFailsAtOnce()
{
    Decoding d;
    // The limit also applies within a single call: 5000 bytes are already past 4096.
    QVERIFY(!d.feed(QByteArray(5000, '\0')));
    QCOMPARE(d.owner.events, QStringList {"failed"});
}

void DecodedImageTest::endWithoutDataFails()
{
    Decoding d;
    d.image->receiveEnd();
    QCOMPARE(d.owner.events, QStringList {"failed"});
    Decoding short_;
    // Four bytes are too few to be recognised, so the image is still waiting for a loader when the
    // data ends.
    short_.load(QByteArray("GIF8"));
    QCOMPARE(short_.owner.events, QStringList {"failed"});
}

void DecodedImageTest::bytesTheLoaderDidNotTakeAreFedFirstNextTime()
{
    g_taken.clear();
    g_calls = 0;
    QByteArray data("ORVTEST");
    // Changing letters make a skipped, repeated or reordered byte visible in the comparisons
    // below. The data is 207 bytes long.
    for (int i = 0; i < 200; ++i)
        data.append(char('a' + i % 26));
    Decoding d;
    QVERIFY(d.feed(data, 13));
    // Nothing was skipped: what the loader took is the start of the data, the rest waits in the buffer.
    QCOMPARE(g_taken, data.left(g_taken.size()));
    QCOMPARE(g_taken + d.image->buffered(), data);
    // Bytes must still be waiting here, otherwise the test would not have reached the case of a
    // loader that falls behind.
    QVERIFY(!d.image->buffered().isEmpty());
    d.image->receiveEnd();
    QCOMPARE(d.owner.events, QStringList {"finished"});
    QCOMPARE(g_taken, data.left(g_taken.size()));
}

void DecodedImageTest::refusedSizeFailsWithWarningAndNoFrame_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("viaFrame");
    QTest::newRow("reported 20000 x 10") << 20000 << 10 << false;
    QTest::newRow("frame 20000 x 10") << 20000 << 10 << true;
    QTest::newRow("frame negative") << -4 << 10 << true;
}

void DecodedImageTest::refusedSizeFailsWithWarningAndNoFrame()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, viaFrame);

    // A loader that skips its own size check: it reports the size on its first consume.
    class CarelessLoader : public ImageLoader {
    public:
        // The size and the path are fixed when the loader is built: m_frame chooses beginFrame,
        // otherwise reportSize is called.
        CarelessLoader(int w, int h, bool frame)
            : m_w(w)
            , m_h(h)
            , m_frame(frame)
        {
        }
        int consume(const unsigned char*, int length) override
        {
            if (m_frame)
                m_image->beginFrame(m_w, m_h, FrameFormat(Rgb));
            else
                m_image->reportSize(m_w, m_h);
            // Touches a member after the size was refused, so the image may delete the loader only
            // after consume has returned.
            ++consumed;
            return length;
        }
        int endOfData() override { return DecodeDone; }
        int m_w, m_h;
        bool m_frame;
        int consumed = 0;
    };

    Decoding d;
    auto* loader = new CarelessLoader(width, height, viaFrame);
    // Hand the loader in the way the record does after sniffing.
    class OneShot : public ImageLoaderProvider {
    public:
        int group() const override { return Native; }
        ImageLoader* sniff(const QByteArray& b) override
        {
            if (!b.startsWith("CARELESS") || !next)
                return nullptr;
            // Gives the loader away once and forgets it, so that a later sniff cannot return a
            // loader that has been deleted.
            ImageLoader* l = next;
            next = nullptr;
            return l;
        }
        ImageLoader* next = nullptr;
    };
    // Static because the shared database keeps the provider between data rows: it is added on the
    // first row, and later rows only set next.
    static OneShot* provider = nullptr;
    if (!provider) {
        provider = new OneShot;
        ImageRegistry::loaderDatabase()->addProvider(provider);
    }
    provider->next = loader;
    // Has to come before the call that warns. QTest also fails the test if the announced message
    // does not appear.
    QTest::ignoreMessage(QtWarningMsg, "ImageLoader somehow fed us an illegal size, killing it!");
    QVERIFY(!d.feed(QByteArray("CARELESS and more")));
    QCOMPARE(d.owner.events, QStringList {"failed"});
    QVERIFY(!d.image->firstFrame());
    QVERIFY(!d.image->loader());
    // The failure is final: later data is refused and the owner hears of it only once.
    QVERIFY(!d.image->receiveData(bytes("more"), 4));
    d.image->receiveEnd();
    QCOMPARE(d.owner.events, QStringList {"failed"});
}

void DecodedImageTest::totalPixelsOfAllFramesAreCapped_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // 16000 * 1500 is exactly 24,000,000, the largest frame that still passes the limit for a
    // single image.
    QTest::newRow("large frames") << 16000 << 1500;
    // A frame costs its planes and tiles however small it is: it counts as one tile at least.
    QTest::newRow("tiny frames") << 1 << 1;
}

void DecodedImageTest::totalPixelsOfAllFramesAreCapped()
{
    QFETCH(int, width);
    QFETCH(int, height);
    // Each frame passes the per-image limit; together they may not pass the total.
    RecordingOwner owner;
    DecodedImage image(&owner);
    // The division rounds down, so this many frames fit and one more goes over the total.
    const qint64 frames = ImageRegistry::maxTotalPixelCount() / ImageRegistry::framePixelCost(width, height);
    // At least two must fit, otherwise the failure could come from a single frame and not from the
    // sum.
    QVERIFY(frames >= 2);
    image.reportSize(width, height);
    for (qint64 i = 0; i < frames; ++i)
        image.beginFrame(width, height, FrameFormat(Palette8));
    QVERIFY(!image.isFailed());
    QCOMPARE(image.frameCount(), int(frames));
    QTest::ignoreMessage(QtWarningMsg, "ImageLoader somehow fed us an illegal size, killing it!");
    image.beginFrame(width, height, FrameFormat(Palette8));
    QVERIFY(image.isFailed());
    // The refused frame is not added, and the frames accepted earlier stay in place.
    QCOMPARE(image.frameCount(), int(frames));
}

void DecodedImageTest::deliveredLinesWrapToTheTop()
{
    RecordingOwner owner;
    DecodedImage image(&owner);
    image.reportSize(2, 3);
    image.beginFrame(2, 3, FrameFormat(Palette8));
    // Line i lands in row (i - 1) % 3 and carries i as both its pixel value and its version, so
    // each row shows which delivery wrote it last.
    for (int i = 1; i <= 7; ++i) {
        const unsigned char line[2] = {(unsigned char)i, (unsigned char)i};
        image.deliverLine((unsigned char)i, line);
    }
    const QImage& frame = rawPlane(image.firstFrame())->pixels();
    // Lines 0, 1, 2, 0, 1, 2, 0 were written.
    QCOMPARE(frame.pixelIndex(0, 0), 7);
    QCOMPARE(frame.pixelIndex(1, 1), 5);
    QCOMPARE(frame.pixelIndex(0, 2), 6);
    QCOMPARE(lineVersions(image.firstFrame()), (QVector<int> {7, 5, 6}));
    // The colour table is full from the start, although no palette was set.
    QCOMPARE(frame.colorCount(), 256);
}

void DecodedImageTest::premultipliesFormatOneOnDelivery()
{
    RecordingOwner owner;
    DecodedImage image(&owner);
    image.reportSize(2, 1);
    image.beginFrame(2, 1, FrameFormat(ArgbPremultiplied));
    QVERIFY(image.hasAlpha());
    // Memory order blue, green, red, alpha.
    const unsigned char line[8] = {0, 0, 255, 128, 10, 200, 100, 255};
    image.deliverLine(1, line);
    const QImage& frame = rawPlane(image.firstFrame())->pixels();
    QCOMPARE(frame.format(), QImage::Format_ARGB32_Premultiplied);
    const auto* pixels = reinterpret_cast<const quint32*>(frame.constScanLine(0));
    // Red 255 at alpha 128 becomes 255 * 128 / 255 = 128, or 0x80. The second pixel is opaque and
    // keeps its values: 100, 200, 10 are 0x64, 0xC8, 0x0A.
    QCOMPARE(pixels[0], 0x80800000u);
    QCOMPARE(pixels[1], 0xFF64C80Au);
}

void DecodedImageTest::copyLineReadsBackTheFrame()
{
    RecordingOwner owner;
    DecodedImage image(&owner);
    // The frame is begun without reporting a size first, which the image accepts.
    image.beginFrame(3, 2, FrameFormat(Argb));
    const quint32 line[3] = {0x11223344u, 0x55667788u, 0x99AABBCCu};
    image.deliverLine(1, reinterpret_cast<const unsigned char*>(line));
    quint32 back[3] = {0, 0, 0};
    image.copyLine(0, reinterpret_cast<unsigned char*>(back));
    QCOMPARE(back[2], 0x99AABBCCu);
    quint32 untouched[3] = {1, 2, 3};
    // The frame has rows 0 and 1. Reading row 2 must leave the caller's buffer as it was.
    image.copyLine(2, reinterpret_cast<unsigned char*>(untouched)); // beyond the frame
    QCOMPARE(untouched[0], 1u);
}

void DecodedImageTest::baselineJpegInOneChunkReportsFinishedOnceThenOneArea()
{
    const QByteArray jpeg = encodeJpeg(testPattern(40, 30), false);
    Decoding d;
    // The answer is false although decoding succeeded: the image is finished and wants no more
    // data.
    QVERIFY(!d.feed(jpeg));
    d.image->receiveEnd();
    // The end marker in the data finished the image; the end of the data adds nothing.
    QCOMPARE(d.owner.events, (QStringList {"size 40x30", "finished"}));
    runUpdater();
    // The area event waits in the updater, so it follows "finished" and covers all lines in one
    // rectangle.
    QCOMPARE(d.owner.events.mid(2), QStringList {"area 0,0 40x30"});
}

void DecodedImageTest::updaterReportsManyLinesOnce()
{
    RecordingOwner owner;
    DecodedImage image(&owner);
    image.reportSize(4, 500);
    image.beginFrame(4, 500, FrameFormat(Rgb));
    const quint32 line[4] = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
    for (int i = 0; i < 500; ++i)
        image.deliverLine(1, reinterpret_cast<const unsigned char*>(line));
    Updater* updater = ImageRegistry::updater();
    QVERIFY(updater->isTimerActive());
    QCOMPARE(updater->timerInterval(), 100);
    QVERIFY(image.isUpdatePending());
    runUpdater();
    QCOMPARE(owner.events, (QStringList {"size 4x500", "area 0,0 4x500"}));
    QVERIFY(!image.isUpdatePending());
    // The reset value is the largest int, so any line changed later becomes the new top.
    QCOMPARE(image.changedTop(), 2147483647);
    QVERIFY(!updater->isTimerActive());
}

void DecodedImageTest::updaterUsesTheNextBucket()
{
    RecordingOwner owner;
    DecodedImage image(&owner);
    image.reportSize(1, 10);
    image.beginFrame(1, 10, FrameFormat(Palette8));
    image.markLineChanged(7);
    image.markLineChanged(3);
    // A single push has to be enough, which shows that the image was queued in the bucket served
    // next.
    ImageRegistry::updater()->pushUpdates();
    QCOMPARE(owner.areas, QVector<QRect> {QRect(0, 3, 1, 5)});
    image.markLineChanged(9);
    ImageRegistry::updater()->pushUpdates();
    QCOMPARE(owner.areas.size(), 2);
    QCOMPARE(owner.areas.last(), QRect(0, 9, 1, 1));
}

void DecodedImageTest::imageDestroyedWhileQueuedIsNeverFlushed()
{
    RecordingOwner owner;
    auto* image = new DecodedImage(&owner);
    image->reportSize(1, 2);
    image->beginFrame(1, 2, FrameFormat(Palette8));
    image->markLineChanged(1);
    QVERIFY(ImageRegistry::updater()->isQueued(image));
    delete image;
    // Deleting the image has to take it out of the queue; the old pointer is used here only as a
    // key.
    QVERIFY(!ImageRegistry::updater()->isQueued(image));
    runUpdater();
    // No area event was recorded, so the flush did not reach the deleted image.
    QCOMPARE(owner.events, QStringList {"size 1x2"});
    QVERIFY(!ImageRegistry::updater()->isTimerActive());
}

QTEST_MAIN(DecodedImageTest)
#include "tst_decoded_image.moc"
