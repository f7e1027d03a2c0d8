/*
 * Feeds encoded files to a DecodedImage in small pieces and checks what its owner is told, and
 * when: the files that decode here cause no event while bytes arrive, and report size and
 * completion only once receiveEnd() is called. Inputs are written by Qt or spelled out as text, so
 * the expected pixels are known beforehand. The remaining tests register services with the shared
 * ZServiceTypeTrader and check which MIME types are derived from them. That list is cached between
 * calls, so each test relies on cleanup() having emptied both the trader and the cache.
 */
#include "image_fixtures.h"

#include "imageload/decoded_image.h"
#include "imageload/display_frame.h"
#include "imageload/image_plane.h"
#include "imageload/qimage_io_loader.h"
#include "platform/zservice/zservice_type_trader.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <QtTest>

#include <cstring>

using namespace orvelImLoad;

namespace {

QByteArray monoBmp()
{
    // A width of 13 is not a multiple of 8, so each row ends in a partly used byte. The
    // checkerboard puts index 0 at (0, 0), which the colour table makes opaque black, the top-left
    // value the BMP row expects.
    QImage mono(13, 7, QImage::Format_Mono);
    mono.setColorTable({0xFF000000u, 0xFFFFFFFFu});
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            mono.setPixel(x, y, uint((x + y) & 1));
    return writeWithQt(mono, "bmp");
}

const char svg[] = "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                   "<rect width='20' height='10' fill='#00ff00'/></svg>";

// The header string reads 3 wide, 2 high, 2 colours, 1 character per pixel. The first row "aba"
// starts with red, hence 0xFFFF0000 as the expected top-left pixel.
const char xpm[] = "/* XPM */\n"
                   "static const char *x[] = {\n"
                   "\"3 2 2 1\",\n"
                   "\"a c #FF0000\",\n"
                   "\"b c #0000FF\",\n"
                   "\"aba\",\n"
                   "\"bab\"};\n";

// The MIME type doubles as the service's name. Formats go in as a list property; a format stored
// as a plain string has to be registered by hand, as pluginMimeTypes() does.
void registerPlugin(
    const QStringList& formats, const QString& mimeType, const QString& serviceType = QStringLiteral("QImageIOPlugins"))
{
    ZServiceTypeTrader::self()->registerService(
        ZService::Ptr(new ZService(mimeType, QStringLiteral("plugin"), {serviceType},
            {{QStringLiteral("X-Zamo-ImageFormat"), formats}, {QStringLiteral("X-Zamo-MimeType"), mimeType}})));
}

} // namespace

class QImageIOLoaderTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Both of the following steps are needed: a list that has been computed survives
        // unregisterAll(), so without forgetting it the next test would see this test's types.
        runUpdater();
        ZServiceTypeTrader::self()->unregisterAll();
        QImageIOLoaderProvider::forgetPluginMimeTypes();
    }

    void acceptedFormats_data();
    void acceptedFormats();
    void decodesAtTheEndOfTheData_data();
    void decodesAtTheEndOfTheData();
    void formatOutsideTheListFailsAfter4097Bytes();
    void announcedOversizeFailsBeforeReading();
    void vectorImageIsDrawnWhenFirstUsed_data();
    void vectorImageIsDrawnWhenFirstUsed();
    void pluginMimeTypes();
    void pluginMimeTypesAreRecomputedWhileEmpty();
};

void QImageIOLoaderTest::acceptedFormats_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("bmp") << QByteArray("bmp") << true;
    // The mixed-case rows show that the comparison ignores case.
    QTest::newRow("SVGZ") << QByteArray("SVGZ") << true;
    QTest::newRow("Tiff") << QByteArray("Tiff") << true;
    QTest::newRow("pbm") << QByteArray("pbm") << true;
    QTest::newRow("pgm") << QByteArray("pgm") << true;
    QTest::newRow("ppm") << QByteArray("ppm") << true;
    QTest::newRow("webp") << QByteArray("webp") << false;
    QTest::newRow("png is native") << QByteArray("png") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void QImageIOLoaderTest::acceptedFormats()
{
    QFETCH(QByteArray, format);
    QFETCH(bool, accepted);
    QCOMPARE(QImageIOLoaderProvider::isAcceptedFormat(format), accepted);
}

void QImageIOLoaderTest::decodesAtTheEndOfTheData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    // The format travels as int, so the enumerators are cast and need no meta-type registration to
    // be stored in the table.
    QTest::addColumn<int>("format");
    QTest::addColumn<QRgb>("topLeft");
    QTest::newRow("32-bit BMP") << writeWithQt(testPattern(20, 12), "bmp") << QSize(20, 12) << int(Rgb)
                                << testPattern(20, 12).pixel(0, 0);
    QTest::newRow("1-bit BMP becomes a palette") << monoBmp() << QSize(13, 7) << int(Palette8) << 0xFF000000u;
    QTest::newRow("XPM") << QByteArray(xpm) << QSize(3, 2) << int(Palette8) << 0xFFFF0000u;
    // What Qt detects for a portable any-map is "ppm" (or "pbm", "pgm"), never "pnm".
    QTest::newRow("PPM") << writeWithQt(testPattern(6, 4), "ppm") << QSize(6, 4) << int(Rgb)
                         << testPattern(6, 4).pixel(0, 0);
    QTest::newRow("SVG") << QByteArray(svg) << QSize(20, 10) << int(ArgbPremultiplied) << 0xFF00FF00u;
}

void QImageIOLoaderTest::decodesAtTheEndOfTheData()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    QFETCH(int, format);
    QFETCH(QRgb, topLeft);
    // In this table only the SVG row expects ArgbPremultiplied, so the format is enough to tell
    // which row depends on an optional Qt plug-in.
    if (format == ArgbPremultiplied && !QImageReader::supportedImageFormats().contains("svg"))
        QSKIP("no SVG image plug-in");
    Decoding d;
    QVERIFY(d.feed(data, 100));
    // All bytes are in by now, yet nothing has been reported: a loader exists, but the image
    // learns its size only in receiveEnd().
    QVERIFY(d.owner.events.isEmpty());
    QVERIFY(d.image->loader());
    d.image->receiveEnd();
    // The whole event list is compared, so a repeated size, a second "finished" or a stray
    // "failed" would show up too.
    QCOMPARE(
        d.owner.events, (QStringList {QStringLiteral("size %1x%2").arg(size.width()).arg(size.height()), "finished"}));
    QCOMPARE(d.image->frameCount(), 1);
    RawImagePlane* plane = rawPlane(d.image->firstFrame());
    QCOMPARE(plane->format, format);
    QCOMPARE(plane->pixels().pixel(0, 0), topLeft);
    // Each line must carry version 1, the mark painting goes by to tell delivered lines from
    // missing ones.
    QCOMPARE(lineVersions(d.image->firstFrame()), QVector<int>(size.height(), 1));
    // The changed area is looked at only after the updater has run; its last entry has to cover
    // the full image.
    runUpdater();
    QCOMPARE(d.owner.areas.last(), QRect(QPoint(0, 0), size));
}

void QImageIOLoaderTest::formatOutsideTheListFailsAfter4097Bytes()
{
    // Qt's JPEG reader claims anything starting with the start-of-image marker; the native
    // decoder wants a third marker byte. Qt's "jpeg" is not on the list, so nobody takes it.
    QByteArray foreign("\xFF\xD8", 2);
    foreign.append(QByteArray(5000, '\x01'));
    QBuffer buffer(&foreign);
    buffer.open(QIODevice::ReadOnly);
    QCOMPARE(QImageReader::imageFormat(&buffer), QByteArray("jpeg"));
    QVERIFY(foreign.size() > 4097);
    Decoding d;
    // Four pieces of 1024 bytes stay just within the limit: the data is still accepted and no
    // failure is reported. The single byte at offset 4096 is the 4097th, and receiveData() answers
    // it with false.
    QVERIFY(d.feed(foreign.left(4096), 1024));
    QVERIFY(d.owner.events.isEmpty());
    QVERIFY(!d.image->receiveData(reinterpret_cast<const unsigned char*>(foreign.constData()) + 4096, 1));
    QCOMPARE(d.owner.events, QStringList {"failed"});
}

void QImageIOLoaderTest::announcedOversizeFailsBeforeReading()
{
    QByteArray bmp = writeWithQt(testPattern(4, 4), "bmp");
    // In a BMP the 14-byte file header and the 4-byte info header size put the width at offset 18
    // and the height at 22, both little-endian. The file now announces 400 million pixels but
    // still holds data for 16.
    qToLittleEndian<qint32>(20000, bmp.data() + 18);
    qToLittleEndian<qint32>(20000, bmp.data() + 22);
    Decoding d;
    d.load(bmp);
    // The list holds no size event either, so the image is refused before its size reaches the
    // owner and before a frame is made.
    QCOMPARE(d.owner.events, QStringList {"failed"});
    QVERIFY(!d.image->firstFrame());
}

void QImageIOLoaderTest::vectorImageIsDrawnWhenFirstUsed_data()
{
    QTest::addColumn<QString>("use");
    QTest::addColumn<QSize>("paintedSize");
    QTest::newRow("painted at its size") << QStringLiteral("paint") << QSize(30, 18);
    // 17 x 40 shrinks the width of 30 and stretches the height of 18, so both directions of
    // scaling are covered. The rows that do not paint leave the size invalid because it is not
    // read.
    QTest::newRow("painted scaled") << QStringLiteral("paint") << QSize(17, 40);
    QTest::newRow("its pixels read") << QStringLiteral("pixels") << QSize();
    QTest::newRow("a line copied") << QStringLiteral("line") << QSize();
}

// A vector image is complete, with its size, before it is drawn; when its pixels are first used
// they are those Qt's reader makes of the file at once.
void QImageIOLoaderTest::vectorImageIsDrawnWhenFirstUsed()
{
    QFETCH(QString, use);
    QFETCH(QSize, paintedSize);
    if (!QImageReader::supportedImageFormats().contains("svg"))
        QSKIP("no SVG image plug-in");
    // Partly transparent, with edges that are not on whole pixels, so that a format or alpha
    // slip shows in the compared pixels.
    const QByteArray file("<svg xmlns='http://www.w3.org/2000/svg' width='30' height='18'>"
                          "<rect x='0.5' y='0.5' width='29' height='17' fill='#0000ff' fill-opacity='0.5'/>"
                          "<circle cx='11.3' cy='9.2' r='6.6' fill='#ff8000'/></svg>");
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    const QImage expected = QImageReader(&buffer, "svg").read();
    QCOMPARE(expected.size(), QSize(30, 18));

    Decoding d;
    d.load(file, 40);
    QCOMPARE(d.owner.events, (QStringList {"size 30x18", "finished"}));
    QVERIFY(d.image->isComplete());
    QVERIFY(d.image->hasAlpha());
    RawImagePlane* plane = rawPlane(d.image->firstFrame());
    QCOMPARE(plane->format, int(ArgbPremultiplied));
    // The lines already count as delivered while the pixels are still pending, so line versions
    // alone do not tell whether a vector plane has been drawn.
    QVERIFY(plane->hasDeferredPixels());
    QCOMPARE(lineVersions(d.image->firstFrame()), QVector<int>(18, 1));

    if (use == QLatin1String("paint")) {
        // The same frame delivered drawn, as an image decoded at once has it.
        RecordingOwner owner;
        DecodedImage drawn(&owner);
        drawn.reportSize(30, 18);
        drawn.beginFrame(30, 18, FrameFormat(ArgbPremultiplied));
        drawn.deliverImage(1, expected);
        QCOMPARE(paintImage(d.image.get(), paintedSize), paintImage(&drawn, paintedSize));
    } else if (use == QLatin1String("pixels")) {
        QCOMPARE(*d.image->frameQImage(), expected);
    } else {
        // Premultiplied ARGB takes 4 bytes per pixel, so one line of 30 pixels fills 120 bytes.
        QVector<uchar> line(30 * 4);
        d.image->copyLine(9, line.data());
        QVERIFY(std::memcmp(line.constData(), expected.constScanLine(9), size_t(line.size())) == 0);
    }
    // Checked before pixels() is called below, so that it is the use above, not this comparison,
    // that is shown to have drawn the image.
    QVERIFY(!plane->hasDeferredPixels());
    QCOMPARE(plane->pixels(), expected);
}

void QImageIOLoaderTest::pluginMimeTypes()
{
    // Nothing registered: no plug-in types, and Qt's own readers are not listed in their place.
    QVERIFY(QImageIOLoaderProvider::pluginMimeTypes().isEmpty());

    // Each registration tries one rule. "webp" is not an accepted format; "bmp" is accepted but
    // has no MIME type to offer; "tiff" is enough to let its service in although "jpeg" is not
    // accepted; "ICO" would pass, but belongs to another service type.
    registerPlugin({"svg"}, "image/svg+xml");
    registerPlugin({"webp"}, "image/webp");
    registerPlugin({"xbm", "bmp"}, "");
    registerPlugin({"jpeg", "tiff"}, "image/tiff");
    registerPlugin(QStringList {"ICO"}, "image/x-icon", QStringLiteral("KImageIOPlugins"));
    // A single format given as plain text counts as a list of one.
    ZServiceTypeTrader::self()->registerService(
        ZService::Ptr(new ZService(QStringLiteral("xpm"), QStringLiteral("xpm"), {QStringLiteral("QImageIOPlugins")},
            {{QStringLiteral("X-Zamo-ImageFormat"), QStringLiteral("XPM")},
                {QStringLiteral("X-Zamo-MimeType"), QStringLiteral("image/x-xpixmap")}})));
    QCOMPARE(
        QImageIOLoaderProvider::pluginMimeTypes(), (QStringList {"image/svg+xml", "image/tiff", "image/x-xpixmap"}));

    // Computed once: a plug-in registered later is not seen until the list is forgotten.
    registerPlugin({"pnm"}, "image/x-portable-anymap");
    QCOMPARE(QImageIOLoaderProvider::pluginMimeTypes().size(), 3);
}

void QImageIOLoaderTest::pluginMimeTypesAreRecomputedWhileEmpty()
{
    registerPlugin({"webp"}, "image/webp");
    // An empty result is not kept, so the service registered next is found without forgetting
    // anything. Once the list has an entry it stays as it is, even after its service is
    // unregistered.
    QVERIFY(QImageIOLoaderProvider::pluginMimeTypes().isEmpty());
    registerPlugin({"ICO"}, "image/x-icon");
    QCOMPARE(QImageIOLoaderProvider::pluginMimeTypes(), QStringList {"image/x-icon"});
    ZServiceTypeTrader::self()->unregisterAll();
    QCOMPARE(QImageIOLoaderProvider::pluginMimeTypes(), QStringList {"image/x-icon"});
}

QTEST_MAIN(QImageIOLoaderTest)
#include "tst_qimage_io_loader.moc"
