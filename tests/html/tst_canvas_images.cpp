/*
 * Draws pictures, canvases and pixel blocks through a 2D context, then reads single pixels back to
 * see where they landed and whether the canvas became unclean. Context calls report failure
 * through a trailing int that starts at 0, and the tests compare it with the expected code.
 * Drawing failures, size limits and origin rules are table driven: a data function lists the rows
 * and its namesake runs once for each. Colours that went through blending or scaling are mostly
 * compared with a tolerance, while untouched pixels must be exactly 0. The origin tests follow one
 * flag from a foreign picture to the canvas, on to canvases drawn from it, and to the refusal to
 * read pixels back.
 */
#include "canvas_fixture.h"

#include "html/canvas_image_data_impl.h"
#include "html/canvas_style_base_impl.h"

#include <QtTest>

using DOM::CanvasColorImpl;
using DOM::CanvasContext2DImpl;
using DOM::CanvasImageDataImpl;
using DOM::CanvasImageSource;
using DOM::DOMString;
using DOM::HTMLElementImpl;
using DOM::HTMLImageElementImpl;

namespace {

// Both are opaque, in Qt's 0xAARRGGBB order, so a pixel of 0 is transparent and cannot be mistaken
// for either.
const QRgb red = 0xFFFF0000;
const QRgb blue = 0xFF0000FF;

// A 4 by 4 picture: red on the left half, blue on the right.
QImage halves()
{
    // A new QImage holds undefined pixels; the loops below write all sixteen, so no fill is
    // needed.
    QImage image(4, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, x < 2 ? red : blue);
    }
    return image;
}

} // namespace

// QtTest finds the tests through the private slots, so a function declared elsewhere in the class
// would not run. A slot ending in _data is not a test itself: it fills the table for the slot of
// the same name. The class has no fields, so any test can be run alone.
class TestCanvasImages : public QObject {
    Q_OBJECT

private slots:
    void drawImageForms();
    void drawImageErrors_data();
    void drawImageErrors();
    void drawCanvasOntoItself();
    void drawImageWithShadow();
    void drawImageTransformAndAlpha();
    void imageDataRoundTrip();
    void getImageDataOutside();
    void getImageDataSizes_data();
    void getImageDataSizes();
    void createImageData_data();
    void createImageData();
    void putImageDataOverwrites();
    void putImageDataNull();
    void imageDataAccess();
    void crossOrigin_data();
    void crossOrigin();
    void taintSticksWhenDrawFails();
    void taintFromCanvasSource();
    void contextWithoutElementIsUnclean();
};

void TestCanvasImages::drawImageForms()
{
    // The blocks below share this page's image, but each has a fresh canvas, so pixels from one
    // form cannot satisfy the checks of another.
    CanvasPage images;
    HTMLImageElementImpl* image = images.appendImage(halves());
    int code = 0;
    {
        TestCanvas canvas(10, 10);
        // The 4 by 4 picture at (2, 3) covers x 2 to 5 and y 3 to 6. So (5, 6) is its last pixel,
        // while (6, 3) and (1, 3) are the first ones outside on either side.
        canvas.context()->drawImage(image, 2, 3, code);
        QCOMPARE(code, 0);
        QVERIFY(near(canvas.pixel(2, 3), red));
        QVERIFY(near(canvas.pixel(5, 6), blue));
        QCOMPARE(canvas.pixel(6, 3), 0u);
        QCOMPARE(canvas.pixel(1, 3), 0u);
    }
    {
        // Scaled to 8 by 8.
        TestCanvas canvas(10, 10);
        // Each source column becomes two wide: red fills x 0 to 3 and blue 4 to 7. The samples at
        // 2 and 6 stay away from the seam, where smooth scaling may mix the colours.
        canvas.context()->drawImage(image, 0, 0, 8, 8, code);
        QVERIFY(near(canvas.pixel(2, 4), red));
        QVERIFY(near(canvas.pixel(6, 4), blue));
        QCOMPARE(canvas.pixel(9, 9), 0u);
    }
    {
        // Only the right half of the source, stretched over 4 by 4.
        TestCanvas canvas(10, 10);
        // The source rectangle comes first, then the destination. Source columns 2 and 3 are both
        // blue, so red at either corner would mean that the source offset was ignored.
        canvas.context()->drawImage(image, 2, 0, 2, 4, 0, 0, 4, 4, code);
        QVERIFY(near(canvas.pixel(0, 0), blue));
        QVERIFY(near(canvas.pixel(3, 3), blue));
        QCOMPARE(canvas.pixel(5, 0), 0u);
    }
    {
        // Negative destinations are fine.
        TestCanvas canvas(10, 10);
        // The two red columns fall off the left edge, and source column 2 lands on x 0.
        canvas.context()->drawImage(image, -2, 0, code);
        QVERIFY(near(canvas.pixel(0, 0), blue));
    }
}

// Form (3, 5 or 9 arguments), arguments, expected code, whether anything got drawn.
void TestCanvasImages::drawImageErrors_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QVector<float>>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("drawn");
    // The picture is 4 by 4 in all rows. Negative sizes and sources that leave the picture give
    // code 1, whereas an empty size is no error and merely draws nothing.
    QTest::newRow("negative width") << 5 << QVector<float> {0, 0, -1, 4} << 1 << false;
    QTest::newRow("zero width") << 5 << QVector<float> {0, 0, 0, 4} << 0 << false;
    // Above zero, but far too small to leave a mark on the pixel that is checked.
    QTest::newRow("tiny width") << 5 << QVector<float> {0, 0, 1e-7f, 4} << 0 << false;
    QTest::newRow("source one wider") << 9 << QVector<float> {0, 0, 5, 4, 0, 0, 4, 4} << 1 << false;
    // The height alone would fit; it is the sum 1 + 4 = 5 that passes the bottom edge at 4.
    QTest::newRow("source past the bottom") << 9 << QVector<float> {0, 1, 4, 4, 0, 0, 4, 4} << 1 << false;
    QTest::newRow("negative source x") << 9 << QVector<float> {-1, 0, 2, 2, 0, 0, 4, 4} << 1 << false;
    QTest::newRow("negative destination height") << 9 << QVector<float> {0, 0, 2, 2, 0, 0, 4, -4} << 1 << false;
    QTest::newRow("zero source width") << 9 << QVector<float> {0, 0, 0, 4, 0, 0, 4, 4} << 0 << false;
    // The counterpart to the wider source above: 0 + 4 reaches the edge exactly, which is allowed.
    // This row also shows that the sampled pixel does change when a draw succeeds.
    QTest::newRow("whole source") << 9 << QVector<float> {0, 0, 4, 4, 0, 0, 4, 4} << 0 << true;
}

void TestCanvasImages::drawImageErrors()
{
    QFETCH(int, form);
    QFETCH(QVector<float>, arguments);
    QFETCH(int, code);
    QFETCH(bool, drawn);
    CanvasPage images;
    HTMLImageElementImpl* image = images.appendImage(halves());
    TestCanvas canvas(10, 10);
    CanvasContext2DImpl* c = canvas.context();
    int actual = 0;
    const float* a = arguments.constData();
    // The form counts the image as an argument: 5 takes four numbers from the row, and any other
    // value takes eight, so the row must supply that many.
    if (form == 5)
        c->drawImage(image, a[0], a[1], a[2], a[3], actual);
    else
        c->drawImage(image, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], actual);
    QCOMPARE(actual, code);
    // One sample is enough because all rows put the destination's corner at (0, 0). Any alpha at
    // all counts as drawn.
    QCOMPARE(qAlpha(canvas.pixel(0, 0)) != 0, drawn);
}

void TestCanvasImages::drawCanvasOntoItself()
{
    TestCanvas canvas(20, 10);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    c->setFillStyle(CanvasColorImpl::fromString(DOMString("red")));
    // Only the left half is filled, so red at x 15 can come only from the copy: drawn at x 10, it
    // takes that pixel from (5, 5).
    c->fillRect(0, 0, 10, 10, code);
    // The painter is active here; drawing the canvas onto itself copies its current pixels.
    c->drawImage(canvas.element(), 10, 0, code);
    QCOMPARE(code, 0);
    QVERIFY(near(canvas.pixel(15, 5), red));

    TestCanvas other(20, 10);
    // Reading the canvas from a second one checks that the copied half is also part of what it
    // offers as an image source.
    other.context()->drawImage(canvas.element(), 0, 0, code);
    QVERIFY(near(other.pixel(15, 5), red));
}

void TestCanvasImages::drawImageWithShadow()
{
    CanvasPage images;
    HTMLImageElementImpl* image = images.appendImage(solidImage(4, 4, Qt::red));
    TestCanvas canvas(20, 20);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    c->setShadowColor(DOMString("blue"));
    c->setShadowOffsetX(6);
    // The picture covers x 2 to 5 and its shadow, six to the right, x 8 to 11. No blur is set, so
    // x 15 must stay clear.
    c->drawImage(image, 2, 2, 4, 4, code);
    QVERIFY(near(canvas.pixel(3, 3), red));
    QVERIFY(near(canvas.pixel(10, 3), blue));
    QCOMPARE(canvas.pixel(15, 3), 0u);
    // The source rectangle lands on the destination through the layer too.
    HTMLImageElementImpl* two = images.appendImage(halves());
    TestCanvas scaled(20, 20);
    CanvasContext2DImpl* s = scaled.context();
    s->setShadowColor(DOMString("lime"));
    s->setShadowOffsetY(10);
    // The blue half of the source, 2 by 4, is stretched to 8 by 8 at the origin, and its shadow
    // falls on rows 10 to 17. That makes (4, 14) pure shadow, and x 12 lies outside both.
    s->drawImage(two, 2, 0, 2, 4, 0, 0, 8, 8, code);
    // Smooth scaling of the tiled texture lets the neighbouring red column bleed in a little.
    QVERIFY(qBlue(scaled.pixel(1, 1)) > 200 && qRed(scaled.pixel(1, 1)) < 64);
    QVERIFY(qBlue(scaled.pixel(6, 6)) > 200 && qRed(scaled.pixel(6, 6)) < 64);
    QVERIFY(near(scaled.pixel(4, 14), 0xFF00FF00));
    QCOMPARE(scaled.pixel(12, 4), 0u);
}

void TestCanvasImages::drawImageTransformAndAlpha()
{
    CanvasPage images;
    HTMLImageElementImpl* image = images.appendImage(solidImage(2, 2, Qt::red));
    TestCanvas canvas(20, 20);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    // Translation comes first, so a point x ends up at 10 + 2x and the 2 by 2 picture covers 10 to
    // 13 on both axes. With the calls swapped it would start at 20, off the canvas.
    c->translate(10, 10);
    c->scale(2, 2);
    c->setGlobalAlpha(0.5f);
    c->drawImage(image, 0, 0, code);
    const QRgb p = canvas.pixel(12, 12);
    // Half of 255 is not a whole number, and blending rounds as well, hence the tolerance of 2
    // around alpha 128.
    QVERIFY(near(p, qRgba(255, 0, 0, 128), 2));
    QCOMPARE(canvas.pixel(9, 9), 0u);
    QCOMPARE(canvas.pixel(15, 15), 0u);
    // An invalid transform draws nothing.
    c->scale(std::numeric_limits<float>::infinity(), 1);
    c->setGlobalAlpha(1);
    // With the earlier transform alone this would cover 0 to 3, as 10 + 2 * -5 = 0, and at full
    // alpha it would be plain to see. A clear (1, 1) therefore shows that the infinite scale
    // stopped the draw.
    c->drawImage(image, -5, -5, code);
    QCOMPARE(canvas.pixel(1, 1), 0u);
}

void TestCanvasImages::imageDataRoundTrip()
{
    TestCanvas canvas(8, 8);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    Held<CanvasImageDataImpl> data(c->createImageData(8, 8, code));
    QCOMPARE(code, 0);
    // Opaque and half-transparent pixels; premultiplication keeps opaque values exact.
    for (int i = 0; i < 64; ++i)
        data->setPixel(i, QColor::fromRgba(qRgba(i * 4, 255 - i * 4, i, i % 2 ? 255 : 128)));
    // Odd indexes are opaque and even ones have alpha 128. The largest channel value is 63 * 4 =
    // 252, so none leaves the byte range.
    c->putImageData(data.get(), 0, 0, code);
    Held<CanvasImageDataImpl> back(c->getImageData(0, 0, 8, 8, code));
    QCOMPARE(code, 0);
    QCOMPARE(back->width(), 8);
    QCOMPARE(back->height(), 8);
    // Four bytes for each of the 64 pixels.
    QCOMPARE(back->byteLength(), 256);
    for (int i = 0; i < 64; ++i) {
        const QRgb expected = data->pixel(i).rgba();
        const QRgb actual = back->pixel(i).rgba();
        // Opaque pixels must return unchanged. Those with alpha 128 lose a little when colours are
        // multiplied by alpha and divided again, so they may be off by 2.
        QVERIFY2(near(actual, expected, qAlpha(expected) == 255 ? 0 : 2), qPrintable(QString::number(i)));
    }
    // An offset put and get line up.
    c->putImageData(data.get(), 3, 2, code);
    Held<CanvasImageDataImpl> part(c->getImageData(3, 2, 2, 2, code));
    // Pixels are numbered row by row at each block's own width. Index 1 of the 2 by 2 part is (1,
    // 0), also index 1 in the source; index 2 is (0, 1), which is index 8 in a block 8 wide. Index
    // 1 is opaque and compared exactly, while index 8 is half-transparent, so only its alpha is
    // compared.
    QCOMPARE(part->pixel(1).rgba(), data->pixel(1).rgba());
    QCOMPARE(part->pixel(2).rgba() & 0xFF000000u, data->pixel(8).rgba() & 0xFF000000u);
}

void TestCanvasImages::getImageDataOutside()
{
    TestCanvas canvas(10, 10);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    c->setFillStyle(CanvasColorImpl::fromString(DOMString("red")));
    c->fillRect(0, 0, 10, 10, code);
    // The rectangle spans x 8 to 11 and y -2 to 1, so only its lower left quarter lies on the
    // canvas. Overlapping an edge is no error: the rest comes back transparent and the block keeps
    // its full size.
    Held<CanvasImageDataImpl> data(c->getImageData(8, -2, 4, 4, code));
    QCOMPARE(code, 0);
    QCOMPARE(data->pixel(0).rgba(), 0u); // (8, -2): above the canvas
    QCOMPARE(data->pixel(2 * 4 + 0).rgba(), red); // (8, 0)
    QCOMPARE(data->pixel(2 * 4 + 2).rgba(), 0u); // (10, 0): right of it
    // Rounding of the rectangle: 2.5 rounds up, -2.5 toward it.
    Held<CanvasImageDataImpl> rounded(c->getImageData(-0.5f, 0, 2.5f, 1, code));
    QCOMPARE(rounded->width(), 3);
    // Red here means that x -0.5 became column 0; had it become -1, the first pixel would be
    // transparent.
    QCOMPARE(rounded->pixel(0).rgba(), red);
}

void TestCanvasImages::getImageDataSizes_data()
{
    QTest::addColumn<float>("w");
    QTest::addColumn<float>("h");
    QTest::addColumn<int>("code");
    QTest::newRow("zero width") << 0.0f << 10.0f << 1;
    QTest::newRow("rounds to zero") << 0.4f << 10.0f << 1;
    // Refused here, although createImageData accepts a negative size and uses its magnitude.
    QTest::newRow("negative") << -5.0f << 5.0f << 1;
    // Few pixels in total, but one side is longer than the 16384 that the last row allows.
    QTest::newRow("20000 by 10") << 20000.0f << 10.0f << 1;
    // Each side is within the limit by itself; the product, 256 million pixels, is what gets
    // refused.
    QTest::newRow("over the pixel limit") << 16000.0f << 16000.0f << 1;
    // Finite as a float but far outside int, where C++ leaves the conversion undefined, so the
    // size has to be judged before it is converted.
    QTest::newRow("huge") << 3e38f << 3e38f << 1;
    // The longest side allowed, and much wider than the 10 by 10 canvas: the size of the block is
    // not bound by that of the canvas.
    QTest::newRow("fine") << 16384.0f << 1.0f << 0;
}

void TestCanvasImages::getImageDataSizes()
{
    QFETCH(float, w);
    QFETCH(float, h);
    QFETCH(int, code);
    TestCanvas canvas(10, 10);
    int actual = 0;
    Held<CanvasImageDataImpl> data(canvas.context()->getImageData(0, 0, w, h, actual));
    QCOMPARE(actual, code);
    // A block comes back exactly when the code is 0, so callers have to expect null along with an
    // error.
    QCOMPARE(bool(data), code == 0);
}

void TestCanvasImages::createImageData_data()
{
    QTest::addColumn<float>("w");
    QTest::addColumn<float>("h");
    QTest::addColumn<int>("code");
    QTest::addColumn<QSize>("size");
    // -3.4 is turned into 3.4 and then rounded to 3.
    QTest::newRow("negative rounds from magnitude") << -3.4f << 2.0f << 0 << QSize(3, 2);
    QTest::newRow("rounds to zero") << 0.4f << 5.0f << 1 << QSize();
    QTest::newRow("zero height") << 5.0f << 0.0f << 1 << QSize();
    // This row and the next stand on either side of the limit for one side.
    QTest::newRow("largest side") << 16384.0f << 2.0f << 0 << QSize(16384, 2);
    QTest::newRow("side too long") << 16385.0f << 2.0f << 1 << QSize();
    QTest::newRow("100000 square") << 100000.0f << 100000.0f << 1 << QSize();
    // 46341 * 46341 is 2147488281, just above the largest 32-bit int. Times four, it would wrap
    // round to 18532, a harmless looking byte count for a far larger block.
    QTest::newRow("4 w h would overflow") << 46341.0f << 46341.0f << 1 << QSize();
    QTest::newRow("huge") << 3e38f << 1.0f << 1 << QSize();
}

void TestCanvasImages::createImageData()
{
    QFETCH(float, w);
    QFETCH(float, h);
    QFETCH(int, code);
    QFETCH(QSize, size);
    TestCanvas canvas(10, 10);
    int actual = 0;
    Held<CanvasImageDataImpl> data(canvas.context()->createImageData(w, h, actual));
    QCOMPARE(actual, code);
    QCOMPARE(bool(data), code == 0);
    // Refused rows carry an invalid QSize that is not looked at.
    if (data) {
        QCOMPARE(QSize(data->width(), data->height()), size);
        QCOMPARE(data->pixel(0).rgba(), 0u);
        // The last pixel is checked as well as the first, so a block cleared only in part would be
        // noticed.
        QCOMPARE(data->pixel(size.width() * size.height() - 1).rgba(), 0u);
    }
}

void TestCanvasImages::putImageDataOverwrites()
{
    TestCanvas canvas(10, 10);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    c->setFillStyle(CanvasColorImpl::fromString(DOMString("red")));
    // The fill has to come before the state changes below, or the clip and alpha would keep it
    // from covering the canvas in solid red.
    c->fillRect(0, 0, 10, 10, code);
    Held<CanvasImageDataImpl> data(c->createImageData(4, 4, code));
    // The other fifteen pixels stay transparent, which lets the test tell replacing from blending.
    data->setPixel(0, QColor(0, 0, 255));
    // Neither alpha, clip, mode, transform nor shadow apply; transparent pixels replace red.
    c->setGlobalAlpha(0.2f);
    c->setGlobalCompositeOperation(DOMString("destination-over"));
    c->translate(5, 5);
    // Under the translation this clip leaves just the pixel (5, 5), so a put that obeyed it could
    // not reach (2, 2).
    c->rect(0, 0, 1, 1, code);
    c->clip();
    c->setShadowColor(DOMString("lime"));
    c->setShadowOffsetX(3);
    c->putImageData(data.get(), 2, 2, code);
    QCOMPARE(code, 0);
    // An exact match: alpha 0.2 would give a mixture, and destination-over would keep the red. The
    // block covers 2 to 5 on both axes, so (3, 3) is cleared and (6, 6) is untouched.
    QCOMPARE(canvas.pixel(2, 2), blue);
    QCOMPARE(canvas.pixel(3, 3), 0u);
    QCOMPARE(canvas.pixel(6, 6), red);
    QCOMPARE(canvas.pixel(8, 2), red);
}

void TestCanvasImages::putImageDataNull()
{
    TestCanvas canvas(10, 10);
    int code = 0;
    // A missing block is reported through the code and must not crash.
    canvas.context()->putImageData(nullptr, 0, 0, code);
    QCOMPARE(code, 17);
}

void TestCanvasImages::imageDataAccess()
{
    CanvasImageDataImpl data(3, 2);
    // Later checks expect 0 in pixels that were not set, so the block starts from a known state.
    data.image().fill(0);
    // 0x1FF keeps 0xFF, so red becomes 255 rather than being clamped or spilling into another
    // channel.
    data.setChannel(4, 0, 0x1FF); // low 8 bits
    data.setChannel(4, 1, 7);
    data.setChannel(4, 2, 9);
    data.setChannel(4, 9, 200); // any other channel is alpha
    QCOMPARE(data.pixel(4).rgba(), qRgba(255, 7, 9, 200));
    // In a block 3 wide, index 4 is 1 * 3 + 1, the pixel (1, 1).
    QCOMPARE(data.image().pixel(1, 1), qRgba(255, 7, 9, 200));
    // Outside the block nothing is read or written.
    data.setPixel(6, Qt::red);
    data.setPixel(-1, Qt::red);
    data.setChannel(100, 0, 1);
    QCOMPARE(data.pixel(6).rgba(), 0u);
    QCOMPARE(data.pixel(-1).rgba(), 0u);
    Held<CanvasImageDataImpl> copy(data.clone());
    // Changed after cloning: the copy must keep its old pixel 0, which proves that the two do not
    // share pixels.
    data.setPixel(0, Qt::blue);
    QCOMPARE(copy->pixel(0).rgba(), 0u);
    QCOMPARE(copy->pixel(4).rgba(), qRgba(255, 7, 9, 200));
    // A block beyond the size limit stays empty rather than allocating it.
    CanvasImageDataImpl refused(100000, 100000);
    QCOMPARE(refused.width(), 0);
    QCOMPARE(refused.byteLength(), 0);
}

// Document and final image address, the element's own flag, and whether the canvas gets tainted.
// The page's address, an address the element showed before (its cross-origin flag stays from
// then), the image's src ("data:" for the picture as a data URL), where its bytes finally came
// from (after redirections), and whether the canvas gets tainted.
void TestCanvasImages::crossOrigin_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("image");
    QTest::addColumn<bool>("unclean");
    const QString page = QStringLiteral("http://example.org/a");
    const QString own = QStringLiteral("http://example.org/b.png");
    QTest::newRow("same origin") << page << QString() << own << own << false;
    // 80 is the default port of http, so writing it out does not make another origin.
    QTest::newRow("explicit default port") << page << QString() << "http://example.org:80/b.png"
                                           << "http://example.org:80/b.png" << false;
    QTest::newRow("other host") << page << QString() << "http://other.org/b.png"
                                << "http://other.org/b.png" << true;
    QTest::newRow("other port") << page << QString() << "http://example.org:8080/b.png"
                                << "http://example.org:8080/b.png" << true;
    QTest::newRow("other scheme") << page << QString() << "https://example.org/b.png"
                                  << "https://example.org/b.png" << true;
    // The requested address is the page's own; the address that finally delivered the bytes
    // decides.
    QTest::newRow("redirected elsewhere") << page << QString() << own << "http://cdn.other.net/b.png" << true;
    QTest::newRow("data URL") << page << QString() << "data:"
                              << "data:" << false;
    // The second load is from the page's own origin, yet the flag set by the first one stays on
    // the element.
    QTest::newRow("element flag") << page << "http://other.org/b.png" << own << own << true;
    // An empty address makes the test use AddresslessSource instead of an image element.
    QTest::newRow("no address") << page << QString() << QString() << QString() << true;
}

namespace {

// A complete picture that tells no address. No image element gets there: the address of its
// image is the one it was requested from, or where a redirection took it. The context must still
// not take such pixels for its own page's.
class AddresslessSource : public DOM::CanvasImageSource {
public:
    // The origin is only borrowed: it is neither copied nor deleted here, so the page it belongs
    // to must outlive this object.
    explicit AddresslessSource(DOM::PageOrigin* origin)
        : m_origin(origin)
    {
    }
    bool isImageSource() const override { return true; }
    bool isSourceComplete() const override { return true; }
    QImage sourceCurrentImage() const override { return solidImage(2, 2, Qt::red); }
    DOM::PageOrigin* sourceOrigin() const override { return m_origin; }

private:
    DOM::PageOrigin* m_origin;
};

} // namespace

void TestCanvasImages::crossOrigin()
{
    QFETCH(QString, document);
    QFETCH(QString, earlier);
    QFETCH(QString, requested);
    QFETCH(QString, image);
    QFETCH(bool, unclean);
    CanvasPage page {QString(), QUrl(document)};
    const QImage picture = solidImage(2, 2, Qt::red);
    // Declared after the page and so destroyed before it, which keeps the borrowed origin valid.
    AddresslessSource addressless(page.document()->origin());
    DOM::CanvasImageSource* source = &addressless;
    if (requested == QLatin1String("data:")) {
        source = page.appendImage(picture);
    } else if (!requested.isEmpty()) {
        // An empty URL stands for no redirection.
        const QUrl finalUrl = image == requested ? QUrl() : QUrl(image);
        // With an earlier address the element first loads from there, and the same element then
        // loads the requested one. That path passes no final address, so such a row must have the
        // same requested and final address.
        HTMLImageElementImpl* element = earlier.isEmpty()
            ? page.appendFetchedImage(requested, picture, CanvasPage::Delivery::Complete, finalUrl)
            : page.appendFetchedImage(earlier, picture);
        if (!earlier.isEmpty())
            page.fetchInto(element, requested, picture);
        QVERIFY(element->complete());
        QCOMPARE(element->sourceFinalUrl(), QUrl(image));
        // The element's own flag and the context's judgement agree.
        QCOMPARE(element->isCrossOrigin(), unclean);
        source = element;
    }
    TestCanvas canvas(10, 10);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    // Drawing a foreign picture succeeds with code 0. The price is paid later, when getImageData
    // refuses with code 15.
    c->drawImage(source, 0, 0, code);
    QCOMPARE(code, 0);
    QCOMPARE(canvas.isOriginUnclean(), unclean);
    QCOMPARE(c->isOriginUnclean(), unclean);
    Held<CanvasImageDataImpl> data(c->getImageData(0, 0, 2, 2, code));
    QCOMPARE(code, unclean ? 15 : 0);
    QCOMPARE(bool(data), !unclean);
}

void TestCanvasImages::taintSticksWhenDrawFails()
{
    CanvasPage images;
    const QString foreignUrl = QStringLiteral("http://other.org/x.png");
    HTMLImageElementImpl* loading
        = images.appendFetchedImage(foreignUrl, solidImage(2, 2, Qt::red), CanvasPage::Delivery::Partial);
    QVERIFY(!loading->complete());
    TestCanvas canvas(10, 10);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    c->drawImage(loading, 0, 0, code);
    QCOMPARE(code, 11);
    // The draw failed because the picture is incomplete, yet the canvas is marked all the same:
    // the origin counts even when no pixel arrives.
    QVERIFY(canvas.isOriginUnclean());

    CanvasPage others;
    HTMLImageElementImpl* foreign = others.appendFetchedImage(foreignUrl, solidImage(4, 4, Qt::red));
    TestCanvas second(10, 10);
    // Still 11 from the draw above, so it is cleared to show that the next code comes from its own
    // call.
    code = 0;
    // A source of 5 by 5 does not fit the 4 by 4 picture, so this fails for its arguments and
    // taints nonetheless.
    second.context()->drawImage(foreign, 0, 0, 5, 5, 0, 0, 1, 1, code);
    QCOMPARE(code, 1);
    QVERIFY(second.isOriginUnclean());
    // It stays: a reset does not clean the canvas.
    QVERIFY(second.setSize(10, 10));
    QVERIFY(second.isOriginUnclean());

    TestCanvas third(10, 10);
    HTMLElementImpl* div = third.page().append("div");
    code = 0;
    third.context()->drawImage(imageSourceOf(div), 0, 0, code);
    // A div is no image source at all, so there is no origin to judge and the canvas stays as it
    // was.
    QCOMPARE(code, 17);
    QVERIFY(!third.isOriginUnclean());
    // Nor does an img without a source: it has no pixels, from anywhere.
    HTMLElementImpl* empty = third.page().append("img");
    code = 0;
    third.context()->drawImage(imageSourceOf(empty), 0, 0, code);
    QCOMPARE(code, 11);
    QVERIFY(!third.isOriginUnclean());
}

void TestCanvasImages::taintFromCanvasSource()
{
    CanvasPage images;
    HTMLImageElementImpl* foreign
        = images.appendFetchedImage(QStringLiteral("http://other.org/x.png"), solidImage(2, 2, Qt::red));
    TestCanvas tainted(10, 10);
    int code = 0;
    tainted.context()->drawImage(foreign, 0, 0, code);
    TestCanvas canvas(10, 10);
    // The flag travels with the pixels: this canvas has not met the foreign picture directly.
    canvas.context()->drawImage(tainted.element(), 0, 0, code);
    QVERIFY(canvas.isOriginUnclean());
    // A pattern of a tainted canvas taints when it becomes a style.
    TestCanvas patterned(10, 10);
    Held<DOM::CanvasPatternImpl> pattern(patterned.context()->createPattern(tainted.element(), DOMString(), code));
    QVERIFY(!patterned.isOriginUnclean());
    // No fill follows; setting the pattern as a style is enough to mark the canvas.
    patterned.context()->setFillStyle(pattern.get());
    QVERIFY(patterned.isOriginUnclean());
}

void TestCanvasImages::contextWithoutElementIsUnclean()
{
    CanvasPage images;
    HTMLImageElementImpl* foreign
        = images.appendFetchedImage(QStringLiteral("http://other.org/x.png"), solidImage(2, 2, Qt::red));
    CanvasContext2DImpl* context;
    {
        TestCanvas canvas(10, 10);
        context = canvas.context();
        // The reference must be taken before the block ends, as the canvas goes away there and
        // could take the context with it.
        context->ref(); // a script keeps the context
    }
    // Drawing a foreign image now leaves no element to remember it: the context refuses to hand
    // out its pixels.
    int code = 0;
    context->drawImage(foreign, 0, 0, code);
    QCOMPARE(code, 0);
    QVERIFY(context->isOriginUnclean());
    // The draw itself succeeded, so the refusal comes from the context's own answer, with no
    // canvas element left to ask.
    QVERIFY(!context->getImageData(0, 0, 2, 2, code));
    QCOMPARE(code, 15);
    // The same image of the page's own origin: still refused, the context cannot tell.
    code = 0;
    // Nothing is drawn in between: a second, smaller read is refused as well, so the refusal is
    // not used up by the first.
    QVERIFY(!context->getImageData(0, 0, 1, 1, code));
    QCOMPARE(code, 15);
    // Balances the ref() above; the pointer must not be used after this.
    context->deref();
}

// Supplies main(). The class with Q_OBJECT is defined in a source file rather than a header, so
// its generated moc code has to be included here, below the class, or linking fails.
QTEST_MAIN(TestCanvasImages)
#include "tst_canvas_images.moc"
