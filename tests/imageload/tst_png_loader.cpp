/*
 * Encodes PNGs of various kinds, feeds them to a Decoding in small pieces and compares every pixel
 * with the value pngPixel() gives for the same parameters. The expected plane format and line
 * version follow from colour type, transparency and interlacing: a plain image is written once, an
 * interlaced one in seven passes. The remaining tests cover refusal: an oversized or corrupt
 * header and a truncated file must end in "failed", and data after the end is turned down.
 */
#include "image_fixtures.h"

#include "imageload/decoded_image.h"
#include "imageload/display_frame.h"
#include "imageload/image_plane.h"
#include "imageload/png_loader.h"

#include <QSet>
#include <QtTest>

#include <png.h>

using namespace orvelImLoad;

namespace {

// Divides c * a by 255 with shifts. For c = 200, a = 128: t = 25600, plus 100 plus 128 is 25828,
// and the shift gives 100. With a = 255 and c = 255 it gives 255, and a = 0 gives 0. The result is
// compared exactly with the decoded pixels, so the rounding here must agree with the loader's to
// the last bit.
unsigned premultiplied(unsigned c, unsigned a)
{
    const unsigned t = c * a;
    return (t + (t >> 8) + 128) >> 8;
}

QRgb premultiplied(QRgb p)
{
    const unsigned a = qAlpha(p);
    return qRgba(premultiplied(qRed(p), a), premultiplied(qGreen(p), a), premultiplied(qBlue(p), a), a);
}

} // namespace

// Lets PngParams be stored in a QVariant, which addColumn() and QFETCH need for the data table.
Q_DECLARE_METATYPE(PngParams)

class PngLoaderTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { runUpdater(); }

    void sniffsTheWholeSignature();
    void colourTypesAndDepths_data();
    void colourTypesAndDepths();
    void interlacedPassesRaiseTheVersions();
    void oversizedHeaderFailsWithoutFrame();
    void dataAfterTheEndAnswersDone();
    void truncatedImageFails_data();
    void truncatedImageFails();
    void corruptDataFails();
};

void PngLoaderTest::sniffsTheWholeSignature()
{
    const QByteArray png = encodePng(PngParams());
    PNGLoaderProvider provider;
    // Seven matching bytes are not enough. The next line passes the complete signature of eight
    // and takes ownership of the loader.
    QVERIFY(!provider.sniff(png.left(7)));
    std::unique_ptr<ImageLoader> loader(provider.sniff(png.left(8)));
    QVERIFY(loader);
    // Only the last byte differs, 0x0b instead of 0x0a, so all eight bytes must be compared.
    QVERIFY(!provider.sniff(QByteArray("\x89PNG\r\n\x1a\x0b", 8)));
}

void PngLoaderTest::colourTypesAndDepths_data()
{
    QTest::addColumn<PngParams>("params");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("version");
    // A width of 11 makes packed rows end inside a byte: 11 bits at depth 1, 22 at depth 2 and 44
    // at depth 4. An 11x9 image also reaches past the 8x8 block in which interlacing repeats.
    const auto params = [](int colorType, int depth, bool interlaced = false, bool trns = false) {
        PngParams s;
        s.width = 11;
        s.height = 9;
        s.colorType = colorType;
        s.bitDepth = depth;
        s.interlaced = interlaced;
        s.transparency = trns;
        return s;
    };
    // Grey without transparency becomes Palette8 at every depth, 16 bits included. The last column
    // is the version that all lines must reach: 1 for a plain image, 7 for the seven interlace
    // passes.
    QTest::newRow("grey 1-bit") << params(PNG_COLOR_TYPE_GRAY, 1) << int(Palette8) << 1;
    QTest::newRow("grey 2-bit") << params(PNG_COLOR_TYPE_GRAY, 2) << int(Palette8) << 1;
    QTest::newRow("grey 4-bit") << params(PNG_COLOR_TYPE_GRAY, 4) << int(Palette8) << 1;
    QTest::newRow("grey 8-bit") << params(PNG_COLOR_TYPE_GRAY, 8) << int(Palette8) << 1;
    QTest::newRow("grey 16-bit") << params(PNG_COLOR_TYPE_GRAY, 16) << int(Palette8) << 1;
    QTest::newRow("grey with tRNS") << params(PNG_COLOR_TYPE_GRAY, 8, false, true) << int(ArgbPremultiplied) << 1;
    QTest::newRow("rgb 8-bit") << params(PNG_COLOR_TYPE_RGB, 8) << int(Rgb) << 1;
    QTest::newRow("rgb 16-bit stripped") << params(PNG_COLOR_TYPE_RGB, 16) << int(Rgb) << 1;
    QTest::newRow("rgb with tRNS") << params(PNG_COLOR_TYPE_RGB, 8, false, true) << int(ArgbPremultiplied) << 1;
    // Colour palettes are expanded to 32 bits, unlike grey; with tRNS the result also has alpha.
    QTest::newRow("palette") << params(PNG_COLOR_TYPE_PALETTE, 8) << int(Rgb) << 1;
    QTest::newRow("palette with tRNS") << params(PNG_COLOR_TYPE_PALETTE, 8, false, true) << int(ArgbPremultiplied) << 1;
    QTest::newRow("grey and alpha") << params(PNG_COLOR_TYPE_GRAY_ALPHA, 8) << int(ArgbPremultiplied) << 1;
    QTest::newRow("rgba 8-bit") << params(PNG_COLOR_TYPE_RGB_ALPHA, 8) << int(ArgbPremultiplied) << 1;
    QTest::newRow("rgba 16-bit") << params(PNG_COLOR_TYPE_RGB_ALPHA, 16) << int(ArgbPremultiplied) << 1;
    QTest::newRow("interlaced rgba stays straight") << params(PNG_COLOR_TYPE_RGB_ALPHA, 8, true) << int(Argb) << 7;
    QTest::newRow("interlaced palette") << params(PNG_COLOR_TYPE_PALETTE, 8, true) << int(Rgb) << 7;
    QTest::newRow("interlaced grey 2-bit") << params(PNG_COLOR_TYPE_GRAY, 2, true) << int(Palette8) << 7;
}

void PngLoaderTest::colourTypesAndDepths()
{
    QFETCH(PngParams, params);
    QFETCH(int, format);
    QFETCH(int, version);
    const QByteArray png = encodePng(params);
    Decoding d;
    // Pieces of 7 bytes split the 8-byte signature and the chunk headers, so the loader has to
    // carry state from one call to the next.
    d.feed(png, 7);
    d.image->receiveEnd();
    QVERIFY(d.image->isComplete());
    QCOMPARE(d.image->size(), QSize(params.width, params.height));
    RawImagePlane* plane = rawPlane(d.image->firstFrame());
    QCOMPARE(plane->format, format);
    QCOMPARE(lineVersions(d.image->firstFrame()).count(version), params.height);
    QCOMPARE(d.image->hasAlpha(), format == ArgbPremultiplied || format == Argb);
    const QImage& image = plane->pixels();
    for (int y = 0; y < params.height; ++y) {
        for (int x = 0; x < params.width; ++x) {
            const QRgb expected = pngPixel(params, x, y);
            QRgb actual;
            if (format == ArgbPremultiplied) {
                // Reads the stored word directly. QImage::pixel() would convert a premultiplied
                // pixel back to straight colour, and the rounding would spoil an exact comparison.
                actual = reinterpret_cast<const quint32*>(image.constScanLine(y))[x];
                QCOMPARE(actual, premultiplied(expected));
            } else {
                actual = image.pixel(x, y);
                QCOMPARE(actual, expected);
            }
        }
    }
}

void PngLoaderTest::interlacedPassesRaiseTheVersions()
{
    PngParams params;
    params.width = 64;
    params.height = 64;
    params.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    params.interlaced = true;
    const QByteArray png = encodePng(params);
    Decoding d;
    QSet<int> seen;
    // The small step gives a chance to look at the lines between passes. Until the header has been
    // read there is no frame, so those rounds check nothing.
    for (int offset = 0; offset < png.size(); offset += 40) {
        d.image->receiveData(
            reinterpret_cast<const unsigned char*>(png.constData()) + offset, qMin(40, png.size() - offset));
        if (d.image->firstFrame()) {
            const QVector<int> versions = lineVersions(d.image->firstFrame());
            // One pass at a time: the lines never differ by more than one pass.
            const int top = *std::max_element(versions.begin(), versions.end());
            const int bottom = *std::min_element(versions.begin(), versions.end());
            QVERIFY(top - bottom <= 1);
            seen << top;
        }
    }
    // Not all seven passes need to be observed, since one piece of data may complete more than
    // one; the last one must be.
    QVERIFY2(seen.size() >= 4, qPrintable(QString::number(seen.size())));
    QVERIFY(seen.contains(7));
}

void PngLoaderTest::oversizedHeaderFailsWithoutFrame()
{
    PngParams params;
    // 30000x10 is only 300,000 pixels, so it is the width and not the pixel count that is too
    // large.
    params.width = 30000;
    params.height = 10;
    params.colorType = PNG_COLOR_TYPE_GRAY;
    const QByteArray png = encodePng(params);
    Decoding d;
    // The failure comes from the header, before a size is announced or a frame is created.
    QVERIFY(!d.feed(png, 1000));
    QCOMPARE(d.owner.events, QStringList {"failed"});
    QVERIFY(!d.image->firstFrame());
}

void PngLoaderTest::dataAfterTheEndAnswersDone()
{
    const QByteArray png = encodePng(PngParams());
    Decoding d;
    // The call that delivers the end of the file still answers true; only data offered after it
    // gets false.
    QVERIFY(d.feed(png));
    QVERIFY(!d.image->receiveData(reinterpret_cast<const unsigned char*>("junk"), 4));
    QCOMPARE(d.owner.events.last(), QStringLiteral("finished"));
}

void PngLoaderTest::truncatedImageFails_data()
{
    QTest::addColumn<int>("percent");
    QTest::newRow("half the rows") << 50;
    // The end chunk has no data: 4 bytes of length, 4 of type and 4 of checksum make the 12
    // dropped here. All rows have arrived by then, and the image must still fail.
    QTest::newRow("all but the end chunk") << -12;
}

void PngLoaderTest::truncatedImageFails()
{
    QFETCH(int, percent);
    PngParams params;
    params.width = 40;
    params.height = 200;
    const QByteArray png = encodePng(params);
    // A positive figure keeps that share of the file, a negative one drops that many bytes.
    const int kept = percent > 0 ? png.size() * percent / 100 : png.size() + percent;
    Decoding d;
    d.load(png.left(kept));
    QVERIFY(!d.owner.events.contains(QStringLiteral("finished")));
    QCOMPARE(d.owner.events.last(), QStringLiteral("failed"));
    QVERIFY(!d.image->isComplete());
}

void PngLoaderTest::corruptDataFails()
{
    QByteArray png = encodePng(PngParams());
    // The signature takes 8 bytes and the chunk's length and type another 8, so the header data
    // starts at 16. Byte 20 is the first byte of the height, after the four of the width.
    png[20] = char(png[20] ^ 0x55); // inside the header chunk: its checksum fails
    Decoding d;
    QVERIFY(!d.feed(png));
    QCOMPARE(d.owner.events, QStringList {"failed"});
}

QTEST_MAIN(PngLoaderTest)
#include "tst_png_loader.moc"
