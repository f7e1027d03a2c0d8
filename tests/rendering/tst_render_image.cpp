/*
 * Drives image boxes through loading, layout, painting, selection, hit testing and changes of
 * source, and compares the outcome with sizes and pixels worked out by hand. A RenderPage is built
 * from markup and laid out to give the RenderImage; where a loading state matters, its CachedImage
 * is then fed data or told of a failure directly, without a real transfer. Such a change only
 * marks the box, so the root is laid out again before a size is read. Painting goes to a white
 * canvas through paintImage, and the colour checks rest on test pictures that are red in the left
 * half and blue in the right.
 */
#include "image_fixture.h"
#include "render_fixture.h"

#include "core/element_impl.h"
#include "editing/position.h"
#include "editing/selection.h"
#include "html/html_image_element_impl.h"
#include "html/html_map_element_impl.h"
#include "loader/cached_image.h"
#include "rendering/render_image.h"

#include <QBuffer>
#include <QPainter>
#include <QtTest>

using orvel::RenderImage;

namespace {

// The doctype asks for standards mode, and the zero margin puts the first box at the page's
// corner, so pixel positions in the tests can be counted from (0, 0).
const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0'>");
// qRgb sets full alpha, which is also what QImage::pixel gives for an RGB32 canvas, so these
// values can be compared with painted pixels directly.
const QRgb red = qRgb(255, 0, 0);
const QRgb blue = qRgb(0, 0, 255);
const QRgb white = qRgb(255, 255, 255);

// The state travels through the test tables as an int and is cast back with ImageState(state),
// which spares the enum a registration as a metatype.
enum ImageState { Loading, Loaded, Broken };

// Loading changes nothing: the image stays as the page's request left it. The box has its new size
// only after the caller lays out the root again.
void bringTo(orvel::CachedImage* image, ImageState state)
{
    // The sizing rows count on these 100 x 50 pixels, a ratio of 2 to 1.
    if (state == Loaded)
        deliverImage(image, halvesPng(100, 50));
    else if (state == Broken)
        image->loadFailed(404, "not found");
}

// Lays out the root before looking the box up. The result is null when the element has no render
// object or one of another kind, so the cast also serves as a check of the type.
RenderImage* laidOutImage(RenderPage& page, const QString& id = QStringLiteral("i"))
{
    page.root()->layout();
    return dynamic_cast<RenderImage*>(page.rendererById(id));
}

// The image painted in the foreground phase into a white canvas, the painter transformed first.
QImage paintImage(RenderImage* image, const QSize& size, const QTransform& transform = QTransform(),
    int phase = orvel::PaintPhaseForeground)
{
    // The canvas has no alpha channel, so whatever is painted ends up mixed with the white fill,
    // and an untouched pixel equals white exactly.
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(white);
    QPainter painter(&canvas);
    painter.setTransform(transform);
    // The rectangle is far larger than the canvases used here, so it cuts nothing off the
    // painting.
    orvel::PaintInfo info(&painter, QRect(0, 0, 10000, 10000), phase);
    // paint() takes the position of the parent, and the image adds its own offset within it.
    // Passing the image's own position would count that offset twice.
    const QPoint origin = documentPosition(image->parent());
    image->paint(info, origin.x(), origin.y());
    return canvas;
}

// QRect's right() and bottom() lie inside the rectangle, hence the <= in both loops: a QRect(0, 0,
// 40, 20) visits x 0 to 39 and y 0 to 19, 800 pixels. The area has to lie within the image,
// because pixel() has no valid answer outside it.
int countPixels(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    }
    return n;
}

} // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills the table for the slot
// without that ending, which then runs once for each row and builds a page of its own each time.
class RenderImageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sizing_data();
    void sizing();
    void sizeKnownBeforeTheObjectJoins_data();
    void sizeKnownBeforeTheObjectJoins();
    void brokenImageGrowsToItsAltText();
    void changedAreaRepaintsScaled();
    void unfinishedFrame_data();
    void unfinishedFrame();
    void missingAndBrokenImagesPaint();
    void loadedImagePaints_data();
    void loadedImagePaints();
    void decorationsAtTheBox();
    void printingWithoutImagesKeepsDecorations_data();
    void printingWithoutImagesKeepsDecorations();
    void selectionHighlight_data();
    void selectionHighlight();
    void pointOnASelectedImage_data();
    void pointOnASelectedImage();
    void imageMapHits_data();
    void imageMapHits();
    void brokenObjectImageShowsFallback();
    void generatedContentImage();
    void changedSourceTakesNewImage();
};

void RenderImageTest::sizing_data()
{
    // The attributes are pasted into the img tag as they stand, so a row can give presentation
    // attributes, a style or both.
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<int>("state");
    QTest::addColumn<QSize>("expected");

    // The image is 100 x 50.
    QTest::newRow("width only, loaded") << "width=200" << int(Loaded) << QSize(200, 100);
    // The missing dimension follows from the picture's ratio: 100 high times 100 / 50 makes 200
    // wide.
    QTest::newRow("height only, loaded") << "height=100" << int(Loaded) << QSize(200, 100);
    QTest::newRow("both, loaded") << "width=30 height=40" << int(Loaded) << QSize(30, 40);
    QTest::newRow("none, loaded") << "" << int(Loaded) << QSize(100, 50);
    QTest::newRow("none, loading") << "" << int(Loading) << QSize(0, 0);
    // Without data no ratio is known, so the height that was not given is 0 and not scaled from
    // the 200.
    QTest::newRow("width only, loading") << "width=200" << int(Loading) << QSize(200, 0);
    QTest::newRow("both, loading") << "width=30 height=40" << int(Loading) << QSize(30, 40);
    // Given dimensions also hold for a broken image; it grows to its icon or text only where a
    // size is left open.
    QTest::newRow("both, broken") << "width=30 height=40" << int(Broken) << QSize(30, 40);
    // The height follows the used width, not the asked one.
    QTest::newRow("min-width wins over max-width")
        << "width=200 style='min-width: 120px; max-width: 60px'" << int(Loaded) << QSize(120, 60);
    // A limit on one dimension scales the other with it (the image sits in a 300 px block).
    QTest::newRow("max-width keeps the ratio") << "style='max-width: 40px'" << int(Loaded) << QSize(40, 20);
    // The percentage is taken of the 300 px block: 20% is 60, and the height follows as 60 * 50 /
    // 100 = 30.
    QTest::newRow("max-width with height auto")
        << "style='max-width: 20%; height: auto'" << int(Loaded) << QSize(60, 30);
    // The asked 600 is cut to the block's 300, and the height comes from the width used, so it is
    // 150 and not 300.
    QTest::newRow("a wide image narrowed to its block")
        << "width=600 style='max-width: 100%'" << int(Loaded) << QSize(300, 150);
    QTest::newRow("a wide image narrowed to its block, height auto")
        << "width=600 style='max-width: 100%; height: auto'" << int(Loaded) << QSize(300, 150);
    // A limit that is not reached changes nothing; in particular the image is not stretched to the
    // 300 px.
    QTest::newRow("max-width that the image fits") << "style='max-width: 100%'" << int(Loaded) << QSize(100, 50);
    QTest::newRow("max-height keeps the ratio") << "style='max-height: 10px'" << int(Loaded) << QSize(20, 10);
    QTest::newRow("min-width keeps the ratio") << "style='min-width: 200px'" << int(Loaded) << QSize(200, 100);
    QTest::newRow("min-height keeps the ratio") << "style='min-height: 100px'" << int(Loaded) << QSize(200, 100);
    // The height allows a factor of 10 / 50 = 0.2 and the width one of 50 / 100 = 0.5. The smaller
    // factor holds for both dimensions, giving 20 x 10.
    QTest::newRow("both maxima, the height limits more")
        << "style='max-width: 50px; max-height: 10px'" << int(Loaded) << QSize(20, 10);
    // Here the width allows 0.1 and the height 0.8, so 0.1 holds and gives 10 x 5.
    QTest::newRow("both maxima, the width limits more")
        << "style='max-width: 10px; max-height: 40px'" << int(Loaded) << QSize(10, 5);
    // Scaling to the maximum width alone would give 50 x 25, which is below the minimum height.
    // The height is raised to 40 and the width stays at its limit, so the ratio is given up.
    QTest::newRow("a maximum width with a minimum height")
        << "style='max-width: 50px; min-height: 40px'" << int(Loaded) << QSize(50, 40);
    // The height is cut from 100 to 30 first, and the width is worked out from the 30: 30 * 100 /
    // 50 = 60.
    QTest::newRow("a fixed height under max-height, width auto")
        << "height=100 style='max-height: 30px'" << int(Loaded) << QSize(60, 30);
    // The width is cut to 20, but the height was given as well and keeps its 40.
    QTest::newRow("both fixed ignore the ratio")
        << "width=30 height=40 style='max-width: 20px'" << int(Loaded) << QSize(20, 40);
    QTest::newRow("no ratio while loading") << "style='min-width: 20px'" << int(Loading) << QSize(20, 0);
}

void RenderImageTest::sizing()
{
    QFETCH(QString, attributes);
    QFETCH(int, state);
    QFETCH(QSize, expected);
    // The block of 300 px gives the percentages of the table a fixed base, whatever the width of
    // the view.
    RenderPage page(
        standards + QStringLiteral("<div style='width: 300px'><img id=i src=a.png %1></div>").arg(attributes));
    RenderImage* image = laidOutImage(page);
    QVERIFY(image);
    QVERIFY(image->cachedImage());
    bringTo(image->cachedImage(), ImageState(state));
    // The first layout ran while the image was still loading. This one takes in the state just
    // reached.
    page.root()->layout();
    QCOMPARE(QSize(image->boxWidth(), image->boxHeight()), expected);
}

void RenderImageTest::sizeKnownBeforeTheObjectJoins_data()
{
    QTest::addColumn<bool>("half"); // whether only the first half of the file arrives before the image is shown
    QTest::addColumn<bool>("finished");

    // A PNG file has its dimensions in its first chunk, so half of the file is enough to tell the
    // size.
    QTest::newRow("half the file, still loading") << true << false;
    QTest::newRow("the whole file, still loading") << false << false;
    QTest::newRow("the whole file, finished") << false << true;
}

// While a page's sheets are pending its elements have no render objects; the image they asked
// for may learn its size then. The object made afterwards still takes that size.
void RenderImageTest::sizeKnownBeforeTheObjectJoins()
{
    QFETCH(bool, half);
    QFETCH(bool, finished);
    RenderPage page(standards + "<img id=i src=a.png style='display: none'>");
    page.root()->layout();
    auto* element = static_cast<DOM::HTMLImageElementImpl*>(page.byId(QStringLiteral("i")));
    // The test needs exactly this situation: no render object yet, but the image already asked
    // for.
    QVERIFY(element && !element->renderer() && element->cachedImage());
    const QByteArray data = halvesPng(100, 50);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Each delivery hands over the buffer with everything received up to then, and not just the
    // new bytes, which is why the same buffer can be passed again below.
    buffer.write(half ? data.left(data.size() / 2) : data);
    element->cachedImage()->dataReceived(buffer, false);
    // To finish, the full data goes in once more marked as complete, and only then is the image
    // told that loading has ended.
    if (finished) {
        element->cachedImage()->dataReceived(buffer, true);
        element->cachedImage()->finish();
    }
    // Makes sure that the size was known before any box existed; otherwise the box could have
    // learnt it later by the usual notification.
    QCOMPARE(element->cachedImage()->imageSize(), QSize(100, 50));

    int code = 0;
    // Replacing the style attribute removes display: none. The render object comes with
    // updateRendering(), so the order is attribute, update, layout.
    element->setAttribute(DOM::DOMString("style"), DOM::DOMString("display: inline"), code);
    page.document->updateRendering();
    page.root()->layout();
    RenderImage* image = laidOutImage(page);
    QVERIFY(image);
    QCOMPARE(QSize(image->boxWidth(), image->boxHeight()), QSize(100, 50));
    // Joining an image of known size must not leave the box waiting for another layout.
    QVERIFY(!image->needsLayout());
}

void RenderImageTest::brokenImageGrowsToItsAltText()
{
    // Twelve times 31 characters make 372, far too many for one line of 1024 pixels, so the text
    // has to wrap.
    const QString alt = QStringLiteral("a rather long alternative text ").repeated(12);
    RenderPage page(standards + QStringLiteral("<img id=i src=a.png alt='%1'><img id=plain src=b.png>").arg(alt));
    RenderImage* image = laidOutImage(page);
    QVERIFY(image);
    image->cachedImage()->loadFailed(404, "not found");
    auto* plain = dynamic_cast<RenderImage*>(page.rendererById(QStringLiteral("plain")));
    plain->cachedImage()->loadFailed(404, "not found");
    page.root()->layout();

    // Without alternative text and without a given size, a broken image is 8 pixels larger than
    // its icon in each dimension.
    const QSize icon = RenderImage::brokenIcon().size() + QSize(8, 8);
    QCOMPARE(QSize(plain->boxWidth(), plain->boxHeight()), icon);
    QVERIFY(image->imageBroken());
    // Word-wrapped within 1024 pixels: wider than the icon, several lines high, never past the limit.
    QVERIFY2(
        image->boxWidth() > icon.width() && image->boxWidth() <= 1024, qPrintable(QString::number(image->boxWidth())));
    // Measured with the font of the image's own style; more than two line heights means that the
    // text did wrap.
    QVERIFY(image->boxHeight() > 2 * QFontMetrics(orvel::styleFont(image->style())).height());
}

void RenderImageTest::changedAreaRepaintsScaled()
{
    RenderPage page(standards + "<img id=i src=a.png width=200 style='border: 3px solid; padding: 2px'>");
    RenderImage* image = laidOutImage(page);
    deliverImage(image->cachedImage(), halvesPng(100, 50));
    page.root()->layout();
    // 200 for the content, plus 3 of border and 2 of padding on each side: 200 + 2 * 5 = 210.
    QCOMPARE(image->boxWidth(), 210);
    page.settle();
    // The changed area is given in the picture's own pixels. Times two it is (20, 40, 60, 20), and
    // past the 5 pixels of border and padding it lies at (25, 45) on the page. The size is
    // unchanged, so a repaint is enough and no layout may follow.
    image->updatePixmap(QRect(10, 20, 30, 10), image->cachedImage());
    QVERIFY(!image->needsLayout());
    // Scaled by two into the content box, which starts past the border and the padding.
    QString seen;
    // The list of repaints is written out for the failure message; the temporary QDebug passes its
    // text on at the end of this statement.
    QDebug(&seen) << page.view.repaints;
    QVERIFY2(page.view.repaints.contains(QRect(5 + 20, 5 + 40, 60, 20)), qPrintable(seen));
}

void RenderImageTest::unfinishedFrame_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QList<QRgb>>("frameColours");

    // The frame's colour depends on the background behind it, so each row lists the colours that
    // it accepts.
    QTest::newRow("white page") << "white" << QList<QRgb> {QColor(Qt::gray).rgb()};
    // This background is the very colour of Qt::gray, on which a grey frame could not be seen, so
    // white or black is expected.
    QTest::newRow("grey page") << "#a0a0a4" << QList<QRgb> {QColor(Qt::white).rgb(), QColor(Qt::black).rgb()};
}

void RenderImageTest::unfinishedFrame()
{
    QFETCH(QString, background);
    QFETCH(QList<QRgb>, frameColours);
    RenderPage page(standards + "<img id=i src=a.png width=60 height=40>",
        QStringLiteral("body { background: %1 }").arg(background));
    RenderImage* image = laidOutImage(page);
    QVERIFY(image);
    image->setFrameUnfinished(true);
    const QImage painted = paintImage(image, QSize(100, 60));
    const QRgb frame = painted.pixel(0, 20);
    QVERIFY2(frameColours.contains(frame), qPrintable(QColor(frame).name()));
    // Samples of the left, top and right edges must agree. The frame covers columns 0 to 58 of the
    // 60 pixel box, so column 59 stays white; the page's background is not painted here, since
    // only the image is asked to paint.
    QCOMPARE(painted.pixel(30, 0), frame);
    QCOMPARE(painted.pixel(58, 20), frame);
    QCOMPARE(painted.pixel(59, 20), white);
    // The placeholder icon sits 4 pixels in.
    const QImage icon = RenderImage::placeholderIcon().toImage();
    QCOMPARE(icon.size(), QSize(14, 16));
    const QRect iconArea(4, 4, 14, 16);
    // Fewer than half of the 14 * 16 = 224 pixels may be white, which shows that the icon was
    // really drawn there.
    QVERIFY(countPixels(painted, iconArea, white) < iconArea.width() * iconArea.height() / 2);
    // This area lies inside the frame and beyond the icon, which ends at column 17 and row 19, so
    // all of its 30 * 10 pixels are untouched.
    QCOMPARE(countPixels(painted, QRect(20, 22, 30, 10), white), 300);

    // Complete images draw no frame.
    deliverImage(image->cachedImage(), halvesPng(60, 40));
    page.root()->layout();
    const QImage loaded = paintImage(image, QSize(100, 60));
    // The test has not taken the unfinished mark back, yet the edges now show the picture: red
    // where the left edge of the frame was, blue where the right one was.
    QCOMPARE(loaded.pixel(0, 20), red);
    QCOMPARE(loaded.pixel(58, 20), blue);
}

void RenderImageTest::missingAndBrokenImagesPaint()
{
    // The line breaks put the three images below each other, and each has a given size, so failing
    // to load moves none of them.
    RenderPage page(standards
            + "<img id=none width=80 height=40><br><img id=i src=a.png width=80 height=40 alt='XX'><br>"
              "<img id=quiet src=b.png width=80 height=40>",
        "img { color: rgb(0, 128, 0); font-size: 10px }");
    page.root()->layout();
    auto* none = dynamic_cast<RenderImage*>(page.rendererById(QStringLiteral("none")));
    RenderImage* broken = laidOutImage(page);
    QVERIFY(none && broken);
    broken->cachedImage()->loadFailed(404, "not found");
    page.root()->layout();

    // No image at all: a sunken panel, its top-left edge darker than its bottom-right one.
    const QImage panel = paintImage(none, QSize(100, 50));
    QVERIFY(panel.pixel(0, 20) != white);
    QVERIFY(qGray(panel.pixel(0, 20)) < qGray(panel.pixel(79, 20)) || panel.pixel(79, 20) != panel.pixel(0, 20));

    // Broken: the icon at 2 pixels in, and the alternative text in the text colour over it.
    auto* quiet = dynamic_cast<RenderImage*>(page.rendererById(QStringLiteral("quiet")));
    // This image has no alternative text, so its icon can be measured without letters over it.
    quiet->cachedImage()->loadFailed(404, "not found");
    page.root()->layout();
    const QImage icon = RenderImage::brokenIcon().toImage();
    QVERIFY(!icon.isNull());
    const QImage iconPainted = paintImage(quiet, QSize(100, 150));
    const QPoint iconAt = documentPosition(quiet) + QPoint(2, 2);
    // The icon may have transparent parts. Drawn on white it leaves the same marks as on the
    // canvas, so the painted bounds of both can be compared once the reference is moved to the
    // icon's place.
    QImage iconOnWhite(icon.size(), QImage::Format_RGB32);
    iconOnWhite.fill(white);
    QPainter(&iconOnWhite).drawImage(0, 0, icon);
    QCOMPARE(paintedArea(iconPainted), paintedArea(iconOnWhite).translated(iconAt));
    const QImage painted = paintImage(broken, QSize(100, 150));
    const QPoint origin = documentPosition(broken);
    const QRgb green = qRgb(0, 128, 0);
    // Two characters of 10 px cover 20 x 10 = 200 pixels; more than 50 in the text colour show
    // that the text is there without fixing the shape of its letters.
    QVERIFY(countPixels(painted, QRect(origin + QPoint(2, 3), QSize(20, 10)), green) > 50);
}

// The red and blue points lie next to the middle of the picture, and the outside point just past
// its edge. In the rotated row (30, 10) comes from the box's point (10, 10), which is red, (30,
// 30) from (30, 10), which is blue, and (30, 45) from x = 45, beyond the 40 pixels.
void RenderImageTest::loadedImagePaints_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<QPoint>("redPoint");
    QTest::addColumn<QPoint>("bluePoint");
    QTest::addColumn<QPoint>("outside");

    // Laid out 40 x 20 at (0, 0): red on the left, blue on the right.
    QTest::newRow("layout size") << QTransform() << QPoint(19, 10) << QPoint(20, 10) << QPoint(40, 10);
    // The middle moves from 20 to 40 and the right edge from 40 to 80, so columns 39 and 40 must
    // still differ sharply.
    QTest::newRow("zoomed twice") << QTransform::fromScale(2, 2) << QPoint(39, 20) << QPoint(40, 20) << QPoint(80, 20);
    QTest::newRow("moved") << QTransform::fromTranslate(30, 20) << QPoint(49, 30) << QPoint(50, 30) << QPoint(70, 30);
    // As a scrolled, zoomed view paints: (x, y) lands at (2x - 10, 2y - 4).
    QTest::newRow("scrolled and zoomed") << QTransform().translate(-10, -4).scale(2, 2) << QPoint(28, 16)
                                         << QPoint(30, 16) << QPoint(70, 16);
    // (x, y) lands at (40 - y, x).
    QTest::newRow("rotated") << QTransform().translate(40, 0).rotate(90) << QPoint(30, 10) << QPoint(30, 30)
                             << QPoint(30, 45);
}

void RenderImageTest::loadedImagePaints()
{
    QFETCH(QTransform, transform);
    QFETCH(QPoint, redPoint);
    QFETCH(QPoint, bluePoint);
    QFETCH(QPoint, outside);
    RenderPage page(standards + "<img id=i src=a.png width=40 height=20>");
    RenderImage* image = laidOutImage(page);
    // The picture is half the size of its box, so it is scaled by two even without a transform.
    deliverImage(image->cachedImage(), halvesPng(20, 10));
    page.root()->layout();
    const QImage painted = paintImage(image, QSize(120, 60), transform);
    QCOMPARE(painted.pixel(redPoint), red);
    QCOMPARE(painted.pixel(bluePoint), blue);
    QCOMPARE(painted.pixel(outside), white);
}

void RenderImageTest::decorationsAtTheBox()
{
    RenderPage page(standards
        + "<span style='font-size: 10px'>XX</span><img id=i src=a.png width=40 height=20 "
          "style='border: 2px solid rgb(0, 128, 0); background: rgb(255, 255, 0)'>");
    RenderImage* image = laidOutImage(page);
    QVERIFY(image);
    const QPoint at = documentPosition(image);
    // Two characters of 10 px stand before the image. This gives the box an offset within its
    // parent, which an image at the corner would not test.
    QCOMPARE(at.x(), 20);
    const QImage painted = paintImage(image, QSize(100, 60));
    // The painted area is the border box, 40 + 2 * 2 by 20 + 2 * 2. The span's text is missing
    // from it, since only the image paints.
    QCOMPARE(paintedArea(painted), QRect(at, QSize(44, 24)));
    QCOMPARE(painted.pixel(at + QPoint(0, 10)), qRgb(0, 128, 0));
    QCOMPARE(painted.pixel(at + QPoint(30, 15)), qRgb(255, 255, 0));
}

void RenderImageTest::printingWithoutImagesKeepsDecorations_data()
{
    QTest::addColumn<int>("state");
    QTest::newRow("loaded image") << int(Loaded);
    QTest::newRow("broken image with alternative text") << int(Broken);
    QTest::newRow("image still loading") << int(Loading);
}

void RenderImageTest::printingWithoutImagesKeepsDecorations()
{
    QFETCH(int, state);
    RenderPage page(standards
        + "<img id=i src=a.png width=60 height=30 alt='Alt text' "
          "style='border: 2px solid rgb(0, 128, 0); background: rgb(255, 255, 0); font-size: 10px'>");
    RenderImage* image = laidOutImage(page);
    QVERIFY(image);
    bringTo(image->cachedImage(), ImageState(state));
    page.root()->layout();
    // The switch belongs to the root, so it is turned off just for this one painting and on again
    // afterwards.
    page.root()->setImageDrawing(false);
    const QImage painted = paintImage(image, QSize(100, 60));
    page.root()->setImageDrawing(true);
    const QPoint at = documentPosition(image);
    QCOMPARE(painted.pixel(at + QPoint(0, 10)), qRgb(0, 128, 0));
    // Only the background shows inside the border: no image, icon, frame or text.
    const QRect content(at + QPoint(2, 2), QSize(60, 30));
    // Each of the 1800 pixels must be background; a single one of an icon or a letter would make
    // the count fall short.
    QCOMPARE(countPixels(painted, content, qRgb(255, 255, 0)), 60 * 30);
}

void RenderImageTest::selectionHighlight_data()
{
    QTest::addColumn<int>("endOffset");
    QTest::addColumn<bool>("endInOther");
    QTest::addColumn<bool>("highlighted");

    // An image counts as one position long in a selection: from 0 to 1 covers it, from 0 to 0
    // covers nothing.
    QTest::newRow("image selected whole") << 1 << false << true;
    QTest::newRow("start and end without a range") << 0 << false << false;
    QTest::newRow("selection starts at the image") << 0 << true << true;
}

void RenderImageTest::selectionHighlight()
{
    QFETCH(int, endOffset);
    QFETCH(bool, endInOther);
    QFETCH(bool, highlighted);
    // The highlight differs from both colours of the picture, the blue half included, so
    // highlighted pixels can be told apart from image pixels.
    RenderPage page(standards + "<img id=i src=a.png width=40 height=20><span id=t>text</span>",
        "::selection { background: rgb(0, 0, 200) }");
    RenderImage* image = laidOutImage(page);
    deliverImage(image->cachedImage(), halvesPng(20, 10));
    page.root()->layout();
    const QImage before = paintImage(image, QSize(60, 30), QTransform(), orvel::PaintPhaseSelection);
    orvel::RenderObject* other = page.rendererById(QStringLiteral("t"))->firstChildRenderer();
    page.root()->setSelection(image, 0, endInOther ? other : image, endOffset);
    const QImage after = paintImage(image, QSize(60, 30), QTransform(), orvel::PaintPhaseSelection);
    // A stipple: half of the pixels take the highlight, the image shows through the others.
    const int changed
        = 800 - countPixels(after, QRect(0, 0, 40, 20), red) - countPixels(after, QRect(0, 0, 40, 20), blue);
    // The selection phase draws the image even with nothing selected: the left half gives 20 * 20
    // = 400 red pixels to compare with.
    QCOMPARE(countPixels(before, QRect(0, 0, 20, 20), red), 400);
    if (highlighted) {
        // Half of the 40 * 20 pixels is 400; the margin of 100 on each side leaves room for the
        // pattern.
        QVERIFY2(changed >= 300 && changed <= 500, qPrintable(QString::number(changed)));
    } else {
        QCOMPARE(changed, 0);
    }
}

// An image at the start of the selection asks its node whether the point lies in the range the
// part shows.
void RenderImageTest::pointOnASelectedImage_data()
{
    QTest::addColumn<bool>("range");
    QTest::newRow("range from the image into the text") << true;
    QTest::newRow("caret before the image") << false;
}

void RenderImageTest::pointOnASelectedImage()
{
    QFETCH(bool, range);
    RenderPage page(standards + "<img id=i src=a.png width=40 height=20><span id=t>text</span>");
    RenderImage* image = laidOutImage(page);
    QVERIFY(image);
    DOM::NodeImpl* text = page.byId(QStringLiteral("t"))->firstChild();
    const DOM::Position start(page.byId(QStringLiteral("i")), 0);
    // The part's selection and the marks on the render objects are set separately. The marks are
    // the same in both rows, so a different answer can only come from the part's range.
    page.view.part()->setCaret(range ? DOM::Selection(start, DOM::Position(text, 3)) : DOM::Selection(start));
    page.root()->setSelection(image, 0, text->renderer(), 3);
    QCOMPARE(image->selectionMark(), 1);
    const QPoint at = documentPosition(image) + QPoint(5, 5);
    QCOMPARE(image->isPointSelected(at.x(), at.y(), 0), range);
}

void RenderImageTest::imageMapHits_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("area");

    // The rows test a point in (0, 0) to (10, 10), one in (30, 10) to (40, 20), and one inside the
    // image but in neither; an empty name stands for no hit.
    QTest::newRow("first area") << QPoint(5, 5) << "a1";
    QTest::newRow("second area") << QPoint(35, 15) << "a2";
    QTest::newRow("outside every area") << QPoint(20, 15) << "";
}

void RenderImageTest::imageMapHits()
{
    QFETCH(QPoint, point);
    QFETCH(QString, area);
    RenderPage page(standards
        + "<img id=i src=a.png width=40 height=20 usemap='#m'>"
          "<map name=m><area id=a1 shape=rect coords='0,0,10,10' href=one>"
          "<area id=a2 shape=rect coords='30,10,40,20' href=two></map>");
    RenderImage* image = laidOutImage(page);
    QVERIFY(image);
    const QPoint origin = documentPosition(image->parent());
    const QPoint at = documentPosition(image) + point;
    orvel::HitTestRecord record;
    // As in painting, the offset passed is the parent's, while the point is in document
    // coordinates.
    const bool hit = image->hitTestPoint(record, at.x(), at.y(), origin.x(), origin.y(), 0, false);
    QCOMPARE(hit, !area.isEmpty());
    // The image itself is recorded in every row, even when no area is hit and the test reports
    // false. The area goes into innerNode.
    QCOMPARE(record.innerNonSharedNode, static_cast<DOM::NodeImpl*>(page.byId(QStringLiteral("i"))));
    if (!area.isEmpty())
        QCOMPARE(record.innerNode, static_cast<DOM::NodeImpl*>(page.byId(area)));
}

void RenderImageTest::brokenObjectImageShowsFallback()
{
    RenderPage page(standards + "<object id=o data=a.png type='image/png'><span id=fb>fallback</span></object>");
    // The object finds its content an image and renders again, once.
    QTRY_VERIFY(dynamic_cast<RenderImage*>(page.rendererById(QStringLiteral("o"))));
    page.root()->layout();
    auto* image = static_cast<RenderImage*>(page.rendererById(QStringLiteral("o")));
    // While the image is shown, the content between the object's tags has no render objects.
    QVERIFY(!page.rendererById(QStringLiteral("fb")));
    image->cachedImage()->loadFailed(404, "not found");
    // The switch is queued, never done inside the image's notification.
    QVERIFY(dynamic_cast<RenderImage*>(page.rendererById(QStringLiteral("o"))));
    // Runs the event loop until the queued switch has happened. From here on the image pointer
    // must not be used, as the object no longer has that render object.
    QTRY_VERIFY(page.rendererById(QStringLiteral("fb")));
    QVERIFY(!dynamic_cast<RenderImage*>(page.rendererById(QStringLiteral("o"))));
}

void RenderImageTest::generatedContentImage()
{
    RenderPage page(standards + "<div id=d></div>", "#d::before { content: url(g.png) }");
    page.root()->layout();
    orvel::RenderObject* div = page.rendererById(QStringLiteral("d"));
    QVERIFY(div);
    RenderImage* image = nullptr;
    // Generated content has no element and so no id to look it up by. The walk goes through the
    // boxes in tree order and stops at the first image.
    for (orvel::RenderObject* o = div->firstChildRenderer(); o && !image; o = o->nextInTreeOrder())
        image = dynamic_cast<RenderImage*>(o);
    QVERIFY(image);
    QVERIFY(image->cachedImage());
    deliverImage(image->cachedImage(), halvesPng(30, 12));
    page.root()->layout();
    QCOMPARE(QSize(image->boxWidth(), image->boxHeight()), QSize(30, 12));
}

void RenderImageTest::changedSourceTakesNewImage()
{
    RenderPage page(standards + "<img id=i src=a.png alt=first>");
    RenderImage* image = laidOutImage(page);
    QVERIFY(image);
    // Kept for comparing the pointers only; it is not followed again after the source has changed.
    orvel::CachedImage* first = image->cachedImage();
    QVERIFY(first);
    QCOMPARE(image->altText().string(), QStringLiteral("first"));
    int code = 0;
    // The spaces around the address are dropped before it is resolved. The render object stays the
    // same and takes the new image at once, without a layout in between.
    page.byId(QStringLiteral("i"))->setAttribute(DOM::DOMString("src"), DOM::DOMString(" b.png "), code);
    page.byId(QStringLiteral("i"))->setAttribute(DOM::DOMString("alt"), DOM::DOMString("second"), code);
    QVERIFY(image->cachedImage() && image->cachedImage() != first);
    QVERIFY(image->cachedImage()->url().string().endsWith(QLatin1String("/b.png")));
    QCOMPARE(image->altText().string(), QStringLiteral("second"));
    // An empty source keeps what is shown.
    orvel::CachedImage* second = image->cachedImage();
    // A source of spaces alone counts as empty once they are dropped.
    page.byId(QStringLiteral("i"))->setAttribute(DOM::DOMString("src"), DOM::DOMString("  "), code);
    QCOMPARE(image->cachedImage(), second);
}

// The class with Q_OBJECT is defined in this source file, so its moc code is included below, after
// the definition it needs.
QTEST_MAIN(RenderImageTest)
#include "tst_render_image.moc"
