/*
 * Encodes JPEGs in memory, feeds them to a Decoding in chosen pieces and checks the owner's
 * events, the pixels and the version stamped on each line. A line's version is the number of the
 * output pass that last wrote it, with 0 for a line not reached, so the versions show how far and
 * how often the loader has decoded. JPEG is decoded while the data arrives, and the end marker
 * itself finishes the image, so several tests judge the state before receiveEnd(). Lossy results
 * are compared within a tolerance of 3 per channel.
 */
#include "image_fixtures.h"

#include "imageload/decoded_image.h"
#include "imageload/display_frame.h"
#include "imageload/image_plane.h"
#include "imageload/jpeg_loader.h"

#include <QtTest>

#include <cstdio>
#include <cstring>
extern "C" {
#include <jpeglib.h>
}

using namespace orvelImLoad;

namespace {

// Walks the area of a, so b must be at least as large. QImage::pixel() resolves palettes, so
// images of different formats can be compared; alpha is left out.
int maxChannelDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = qMax(worst, qAbs(qRed(p) - qRed(q)));
            worst = qMax(worst, qAbs(qGreen(p) - qGreen(q)));
            worst = qMax(worst, qAbs(qBlue(p) - qBlue(q)));
        }
    }
    return worst;
}

// Gives -1 when the image has no JPEG loader at the moment, a value no real pass count can take.
int passesOf(const Decoding& d)
{
    auto* loader = dynamic_cast<JPEGLoader*>(d.image->loader());
    return loader ? loader->passes() : -1;
}

// Encodes one CMYK colour over the whole area, with the four bytes stored as given. Width must be
// at least 1, since the first sample of the row is addressed directly. The standard error manager
// ends the process on a fatal libjpeg error, so there is no failure value to check.
QByteArray encodeCmykJpeg(int width, int height, const unsigned char cmyk[4])
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    // The error manager must be in place before jpeg_create_compress(), which already reports its
    // own errors through it.
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // libjpeg allocates this buffer and replaces it as the output grows. The pointer and the size
    // are final only after jpeg_finish_compress().
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    // The defaults depend on in_color_space, so that has to be set first; the quality comes after,
    // or the defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(size_t(width) * 4);
    for (int x = 0; x < width; ++x)
        std::memcpy(&row[size_t(4 * x)], cmyk, 4);
    while (cinfo.next_scanline < cinfo.image_height) {
        // The same row is passed every time. jpeg_write_scanlines() advances next_scanline, which
        // is what ends the loop.
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Copies the data while the buffer is still there. jpeg_destroy_compress() does not release a
    // buffer made by jpeg_mem_dest(), so it is freed here by hand.
    QByteArray bytes(reinterpret_cast<const char*>(out), int(outSize));
    jpeg_destroy_compress(&cinfo);
    free(out);
    return bytes;
}

} // namespace

class JpegLoaderTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { runUpdater(); }

    void sniffsThreeBytes_data();
    void sniffsThreeBytes();
    void baselineInChunks_data();
    void baselineInChunks();
    void progressivePassesFollowTheClock_data();
    void progressivePassesFollowTheClock();
    void greyBecomesPalette();
    void cmykIsConverted();
    void oversizedImagesDecodeReduced_data();
    void oversizedImagesDecodeReduced();
    void truncatedImageEndsComplete();
    void dataAfterTheEndAnswersDone();
};

void JpegLoaderTest::sniffsThreeBytes_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("SOI alone") << QByteArray("\xFF\xD8", 2) << false;
    QTest::newRow("SOI and a marker byte") << QByteArray("\xFF\xD8\xFF", 3) << true;
    // Starts like a JPEG, but the second byte is D9, the end-of-image marker, instead of D8.
    QTest::newRow("not JPEG") << QByteArray("\xFF\xD9\xFF", 3) << false;
}

void JpegLoaderTest::sniffsThreeBytes()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, accepted);
    JPEGLoaderProvider provider;
    std::unique_ptr<ImageLoader> loader(provider.sniff(head));
    QCOMPARE(bool(loader), accepted);
    QCOMPARE(provider.group(), int(ImageLoaderProvider::Native));
}

void JpegLoaderTest::baselineInChunks_data()
{
    QTest::addColumn<int>("chunk");
    QTest::newRow("byte by byte") << 1;
    QTest::newRow("small chunks") << 333;
    QTest::newRow("larger than the input buffer") << 20000;
    // A chunk of 0 hands over the whole file in one call.
    QTest::newRow("one chunk") << 0;
}

void JpegLoaderTest::baselineInChunks()
{
    QFETCH(int, chunk);
    const QImage pattern = testPattern(320, 240);
    const QByteArray jpeg = encodeJpeg(pattern, false, false, 98);
    // The size matters for the chunked rows: above 8192 bytes, pieces of 333 make at least 25
    // calls.
    QVERIFY(jpeg.size() > 8192);
    Decoding d;
    d.feed(jpeg, chunk);
    QCOMPARE(passesOf(d), 1);
    d.image->receiveEnd();
    QVERIFY(d.image->isComplete());
    QCOMPARE(d.owner.events.first(), QStringLiteral("size 320x240"));
    // All 240 lines carry version 1, so the chunk borders caused no line to be skipped and no
    // second pass.
    QVERIFY(lineVersions(d.image->firstFrame()).count(1) == 240);
    const QImage& decoded = rawPlane(d.image->firstFrame())->pixels();
    QCOMPARE(decoded.format(), QImage::Format_RGB32);
    // The same library decodes for Qt: the pixels agree up to upsampling details.
    QVERIFY(maxChannelDifference(decoded, QImage::fromData(jpeg, "JPEG")) <= 3);
}

void JpegLoaderTest::progressivePassesFollowTheClock_data()
{
    QTest::addColumn<int>("chunk");
    QTest::addColumn<int>("advanceMs");
    QTest::addColumn<bool>("several");
    QTest::newRow("one chunk") << 0 << 0 << false;
    // 1500 bytes every 10 ms should still give a single pass, while 400 bytes every 600 ms leaves
    // time to show intermediate ones.
    QTest::newRow("fast connection") << 1500 << 10 << false;
    QTest::newRow("slow connection") << 400 << 600 << true;
}

void JpegLoaderTest::progressivePassesFollowTheClock()
{
    QFETCH(int, chunk);
    QFETCH(int, advanceMs);
    QFETCH(bool, several);
    // Time moves only through advance(), so the number of passes depends on the data row and not
    // on how fast the machine is.
    FakeClock clock;
    const QImage pattern = testPattern(200, 150);
    const QByteArray jpeg = encodeJpeg(pattern, true);
    Decoding d;
    const int step = chunk > 0 ? chunk : jpeg.size();
    QVector<int> passesSeen;
    bool more = true;
    for (int offset = 0; offset < jpeg.size() && more; offset += step) {
        more = d.image->receiveData(
            reinterpret_cast<const unsigned char*>(jpeg.constData()) + offset, qMin(step, jpeg.size() - offset));
        // Passes are counted only while the image still wants data; after the last piece the
        // loader may have nothing more to report.
        if (more)
            passesSeen << passesOf(d);
        clock.advance(advanceMs);
    }
    QVERIFY(!more); // the last output pass finished the image
    QVERIFY(d.image->isComplete());
    const QVector<int> versions = lineVersions(d.image->firstFrame());
    const int passes = versions.first();
    // Every pass rewrites every line, and the k-th pass stamps version k.
    QCOMPARE(versions.count(passes), 150);
    if (several)
        QVERIFY2(passes >= 2, qPrintable(QString::number(passes)));
    else
        QCOMPARE(passes, 1);
    for (int i = 1; i < passesSeen.size(); ++i)
        QVERIFY(passesSeen[i] >= passesSeen[i - 1]);
    d.image->receiveEnd();
    // However many passes were shown on the way, the final pixels must match a plain decode.
    QVERIFY(maxChannelDifference(rawPlane(d.image->firstFrame())->pixels(), QImage::fromData(jpeg, "JPEG")) <= 3);
}

void JpegLoaderTest::greyBecomesPalette()
{
    const QByteArray jpeg = encodeJpeg(testPattern(30, 20), false, true);
    Decoding d;
    d.load(jpeg);
    QVERIFY(d.image->isComplete());
    RawImagePlane* plane = rawPlane(d.image->firstFrame());
    QCOMPARE(plane->format, int(Palette8));
    QCOMPARE(plane->pixels().format(), QImage::Format_Indexed8);
    // The palette is a straight grey ramp, checked at both ends and in the middle: index 128 is
    // 0x80 in all three channels.
    QCOMPARE(plane->pixels().color(0), 0xFF000000u);
    QCOMPARE(plane->pixels().color(128), 0xFF808080u);
    QCOMPARE(plane->pixels().color(255), 0xFFFFFFFFu);
    QVERIFY(!d.image->hasAlpha());
}

void JpegLoaderTest::cmykIsConverted()
{
    const unsigned char cmyk[4] = {200, 100, 50, 150};
    Decoding d;
    d.load(encodeCmykJpeg(16, 16, cmyk));
    QVERIFY(d.image->isComplete());
    const QRgb pixel = rawPlane(d.image->firstFrame())->pixels().pixel(8, 8);
    // The samples count as inverted ink, so a larger C means more red: red is C * K / 255 = 200 *
    // 150 / 255 = 117, green 58 and blue 29. The tolerance covers JPEG loss and rounding.
    QVERIFY(qAbs(qRed(pixel) - 200 * 150 / 255) <= 3);
    QVERIFY(qAbs(qGreen(pixel) - 100 * 150 / 255) <= 3);
    QVERIFY(qAbs(qBlue(pixel) - 50 * 150 / 255) <= 3);
}

void JpegLoaderTest::oversizedImagesDecodeReduced_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("expected");
    QTest::newRow("20000 x 20000 at 1/8") << 20000 << 20000 << "size 2500x2500";
    QTest::newRow("16384 wide at full size") << 16384 << 8 << "size 16384x8";
    // libjpeg rounds the reduced size up: 32769 / 2 gives 16385, over the limit, so 1/4 it is.
    QTest::newRow("rounding at the boundary") << 32769 << 8 << "size 8193x2";
    // Even 1/8 leaves 8188x8188, about 67 million pixels. The side is well below the 16384
    // accepted above, so the width alone is not what refuses it.
    QTest::newRow("too large even at 1/8") << 65500 << 65500 << "failed";
}

void JpegLoaderTest::oversizedImagesDecodeReduced()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, expected);
    // Only the header matters; the scan data of the small image is cut off.
    const QByteArray jpeg = patchJpegSize(encodeJpeg(testPattern(8, 8), false), width, height);
    Decoding d;
    // The end of the data is not signalled, so the first event comes from the header alone.
    d.feed(jpeg.left(jpeg.size() - 40));
    QVERIFY(!d.owner.events.isEmpty());
    QCOMPARE(d.owner.events.first(), expected);
    // After an accepted size, no later failure may follow from the scan data seen so far.
    QVERIFY(!d.owner.events.contains(QStringLiteral("failed")) || expected == QLatin1String("failed"));
}

void JpegLoaderTest::truncatedImageEndsComplete()
{
    const QByteArray jpeg = encodeJpeg(testPattern(64, 128), false);
    Decoding d;
    d.load(jpeg.left(jpeg.size() * 2 / 3));
    QCOMPARE(d.owner.events.last(), QStringLiteral("finished"));
    QVERIFY(d.image->isComplete());
    const QVector<int> versions = lineVersions(d.image->firstFrame());
    // A cut-off JPEG still counts as finished. The lines that never arrived keep version 0, and
    // those decoded before the cut have version 1.
    QVERIFY(versions.count(0) > 0);
    QVERIFY(versions.count(1) > 0);
}

void JpegLoaderTest::dataAfterTheEndAnswersDone()
{
    const QByteArray jpeg = encodeJpeg(testPattern(16, 16), false);
    Decoding d;
    // feed() answers false because the end marker has already completed the image, before
    // receiveEnd() is called.
    QVERIFY(!d.feed(jpeg));
    QVERIFY(!d.image->receiveData(reinterpret_cast<const unsigned char*>("trailing"), 8));
    // The end marker finished the image once: neither trailing bytes nor the end of the data
    // announce it again.
    d.image->receiveEnd();
    QCOMPARE(d.owner.count(QStringLiteral("finished")), 1);
    QVERIFY(d.image->isComplete());
}

QTEST_MAIN(JpegLoaderTest)
#include "tst_jpeg_loader.moc"
