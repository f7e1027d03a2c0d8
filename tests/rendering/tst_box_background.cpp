/*
 * Checks how a box paints its background layers, colour and border by laying out a small page,
 * supplying generated images and painting the box's decorations into a white image. Most tests
 * state their expectation as a string of pixel probes relative to the box's origin, which one
 * helper parses and compares. The order is fixed: layout comes first, since it gives the box its
 * size, then the images, then painting. Some tests paint the whole layer tree, or ask the view for
 * its background state or the root for the region that cannot be scrolled, because the background
 * influences those as well.
 */
#include "image_fixture.h"
#include "render_fixture.h"
#include "widget_fixture.h"

#include "loader/cached_image.h"
#include "rendering/render_box.h"
#include "rendering/render_layer.h"

#include <QPainter>
#include <QtTest>

using orvel::RenderBox;

namespace {

// The doctype selects standards mode, and the zero margin keeps the body from moving the boxes.
// The body stays open so that a test can append its own markup.
const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0'>");
// qRgb() sets full alpha, and so does QImage::pixel() for an RGB32 image, so the values can be
// compared directly.
const QRgb white = qRgb(255, 255, 255);
const QRgb red = qRgb(255, 0, 0);
const QRgb blue = qRgb(0, 0, 255);
const QRgb green = qRgb(0, 128, 0);
const QRgb yellow = qRgb(255, 255, 0);

// Gives every image layer of the box a decoded red/blue image of the given size.
void deliverLayerImages(RenderBox* box, const QSize& size)
{
    // The layers form a linked list whose first entry is stored in the style itself. A layer
    // without an image, such as one with just a colour, is passed over.
    for (const orvel::StyleBackgroundLayer* layer = &box->style()->backgroundLayers(); layer; layer = layer->next) {
        // The left half of the picture is red and the right half blue, so a probe shows both
        // whether a tile is there and how it is shifted: at 50 pixels wide, columns 0 to 24 are
        // red and 25 to 49 blue.
        if (layer->image)
            deliverImage(layer->image, halvesPng(size.width(), size.height()));
    }
}

RenderBox* laidOutBox(RenderPage& page, const QString& id)
{
    // Layout has to run before the box is used, since painting depends on its size.
    page.root()->layout();
    orvel::RenderObject* object = page.rendererById(id);
    // The type is checked before the cast. An unknown id or a renderer that is no box gives null,
    // which most callers test with QVERIFY.
    return object && object->isBoxObject() ? static_cast<RenderBox*>(object) : nullptr;
}

// The box's decorations painted at `origin` into a white image, inside the damage rectangle
// (the whole image when it is null).
QImage paintDecorations(RenderBox* box, const QSize& size, const QPoint& origin, const QRect& damage = QRect())
{
    // The format has no alpha, so what is left unpainted stays white and translucent colours show
    // up blended with white.
    QImage image(size, QImage::Format_RGB32);
    image.fill(white);
    QPainter painter(&image);
    orvel::PaintInfo info;
    info.painter = &painter;
    // A null rectangle stands for the whole image. The painter itself gets no clip, so it is the
    // box that has to respect the damage.
    info.damage = damage.isNull() ? image.rect() : damage;
    // The origin is chosen by the test and need not be the box's place in the page.
    box->paintDecorations(info, origin.x(), origin.y());
    painter.end();
    return image;
}

QString colourName(QRgb rgb)
{
    return QColor(rgb).name();
}

// "x,y=#rrggbb x,y=#rrggbb ..." relative to the box origin.
void checkProbes(const QImage& image, const QPoint& origin, const QString& probes)
{
    // The format is strict: single items are separated by spaces, and the colour must be
    // lower-case #rrggbb, since the comparison is one of strings.
    for (const QString& probe : probes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = probe.split(QLatin1Char('='));
        const QStringList xy = parts[0].split(QLatin1Char(','));
        // Coordinates may be negative to look at pixels outside the box, provided the origin
        // leaves room for them.
        const QPoint at = origin + QPoint(xy[0].toInt(), xy[1].toInt());
        // A probe outside the image is an error of the table and is reported as such. The QtTest
        // macros return from this helper only, so the calling test goes on, but it is counted as
        // failed.
        QVERIFY2(image.rect().contains(at), qPrintable(probe));
        const QString seen = colourName(image.pixel(at));
        if (seen != parts[1])
            QFAIL(qPrintable(QStringLiteral("at %1: %2 instead of %3").arg(parts[0], seen, parts[1])));
    }
}

} // namespace

// The slots with the suffix _data fill the tables; the slots of the same name without it run once
// per row.
class BoxBackgroundTest : public QObject {
    Q_OBJECT

private slots:
    void layerGeometry_data();
    void layerGeometry();
    void tileSize_data();
    void tileSize();
    void firstLayerIsOnTop();
    void roundedCornersClipTheColour_data();
    void roundedCornersClipTheColour();
    void rootAndBodyBackgrounds_data();
    void rootAndBodyBackgrounds();
    void rootBackgroundLiesUnderNegativeLayers();
    void translucentRootOfAHostedPage_data();
    void translucentRootOfAHostedPage();
    void failedImagePaintsColourOnly();
    void localAttachmentFollowsScrollOffset();
    void damageLimitsPainting();
    void fixedTilesJoinTheStaticRegion_data();
    void fixedTilesJoinTheStaticRegion();
};

void BoxBackgroundTest::layerGeometry_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<QString>("probes");

    const QString box = QStringLiteral("width: 200px; height: 100px; ");
    const QString image = QStringLiteral("background-image: url(tile.png); ");
    // A percentage applies to the space left over: 200 - 50 = 150 and 100 - 50 = 50. The red half
    // covers columns 150 to 174, the blue one 175 to 199.
    QTest::newRow("100% 100% no-repeat is drawn at (150, 50)")
        << box + image + "background-repeat: no-repeat; background-position: 100% 100%" << QSize(50, 50)
        << "150,50=#ff0000 174,99=#ff0000 175,50=#0000ff 199,99=#0000ff 149,50=#ffffff 150,49=#ffffff";
    // The tile spans -20 to 29, so its first 20 columns are cut off and 5 red ones remain, 0 to 4.
    QTest::newRow("negative position starts inside the tile at the left edge")
        << box + image + "background-repeat: no-repeat; background-position: -20px 0" << QSize(50, 50)
        << "0,0=#ff0000 4,0=#ff0000 5,0=#0000ff 29,49=#0000ff 30,0=#ffffff 0,50=#ffffff";
    // Besides the tile at 10 there is one at -40, whose blue half ends at column 9. The last one
    // starts at 160 and is cut by the box at 199.
    QTest::newRow("repeat-x repeats from the position both ways, not down")
        << box + image + "background-repeat: repeat-x; background-position: 10px 0" << QSize(50, 50)
        << "0,0=#0000ff 9,0=#0000ff 10,0=#ff0000 35,0=#0000ff 60,0=#ff0000 199,49=#0000ff 0,50=#ffffff";
    QTest::newRow("repeat-y repeats vertically only") << box + image + "background-repeat: repeat-y" << QSize(50, 50)
                                                      << "0,0=#ff0000 0,99=#ff0000 25,60=#0000ff 50,0=#ffffff";
    // Column 125 lies in the tile that starts at 100, exactly at its blue half; column 150 starts
    // the next tile.
    QTest::newRow("repeat fills the box")
        << box + image << QSize(50, 50) << "0,0=#ff0000 199,99=#0000ff 125,75=#0000ff 150,75=#ff0000";
    // The box is painted at (7, 9); a fixed tile ignores that and sits on the visible document.
    QTest::newRow("fixed attachment is placed against the visible document")
        << box + image + "background-repeat: no-repeat; background-attachment: fixed; background-position: 10px 20px"
        << QSize(50, 50) << "3,11=#ff0000 27,11=#ff0000 28,11=#0000ff 2,11=#ffffff 3,10=#ffffff 53,11=#ffffff";
    // The factor is the smaller of 300 / 100 and 300 / 50, so 3. The probes at 145 and 155 keep a
    // distance from the seam at 150, where scaling may blend the colours.
    QTest::newRow("contain: 100 x 50 in 300 x 300 gives 300 x 150")
        << "width: 300px; height: 300px; " + image + "background-repeat: no-repeat; background-size: contain"
        << QSize(100, 50) << "0,0=#ff0000 145,0=#ff0000 155,0=#0000ff 299,149=#0000ff 0,150=#ffffff";
    // The larger factor, 6, makes the tile 600 wide. At 100% it starts at 300 - 600 = -300, so the
    // box shows the blue half alone.
    QTest::newRow("cover: 100 x 50 in 300 x 300 gives 600 x 300") << "width: 300px; height: 300px; " + image
            + "background-repeat: no-repeat; background-size: cover; background-position: 100% 0"
                                                                  << QSize(100, 50) << "5,0=#0000ff 299,299=#0000ff";
    // Border and padding add up to 5 + 10 = 15, where the tile must start; the padding before it
    // stays white.
    QTest::newRow("origin content-box places the tile inside border and padding") << box + image
            + "background-repeat: no-repeat; background-origin: content-box; border: 5px solid green; "
              "padding: 10px" << QSize(50, 50) << "15,15=#ff0000 14,15=#ffffff 15,14=#ffffff 2,2=#008000";
    QTest::newRow("origin border-box places the tile under the border")
        << box + image + "background-repeat: no-repeat; background-origin: border-box; border: 5px dotted green"
        << QSize(50, 50) << "6,6=#ff0000";
    // The transparent border makes visible what lies beneath it. The padding box covers columns 10
    // to 209 and rows 10 to 109.
    QTest::newRow("clip padding-box keeps the colour out of the border")
        << box + "background-color: yellow; background-clip: padding-box; border: 10px solid rgba(0, 0, 0, 0)"
        << QSize() << "5,50=#ffffff 10,50=#ffff00 209,109=#ffff00 209,115=#ffffff 215,50=#ffffff";
    // The clip does not move the tiles: they still start at the padding edge, 0, and are merely
    // cut. Column 180 is 30 into the tile from 150 and so blue; tiles starting at the content
    // edge, 10, would show red there.
    QTest::newRow("clip content-box keeps colour and image inside the padding")
        << box + image + "background-color: yellow; background-clip: content-box; padding: 10px" << QSize(50, 50)
        << "5,5=#ffffff 10,10=#ff0000 180,60=#0000ff 219,119=#ffffff 215,60=#ffffff";
    // Same transparent border, but here the colour must reach under it.
    QTest::newRow("clip border-box paints the colour under the border")
        << box + "background-color: yellow; border: 10px solid rgba(0, 0, 0, 0)" << QSize()
        << "1,50=#ffff00 110,60=#ffff00";
    QTest::newRow("border is painted over the background") << box + "background-color: yellow; border: 4px solid green"
                                                           << QSize() << "0,0=#008000 3,50=#008000 4,50=#ffff00";
}

void BoxBackgroundTest::layerGeometry()
{
    QFETCH(QString, css);
    QFETCH(QSize, imageSize);
    QFETCH(QString, probes);

    RenderPage page(standards + "<div id=box></div>", "#box { " + css + " }");
    RenderBox* box = laidOutBox(page, QStringLiteral("box"));
    QVERIFY(box);
    // QSize() is invalid and marks the rows that test a colour without an image.
    if (imageSize.isValid())
        deliverLayerImages(box, imageSize);
    // An origin other than (0, 0) reveals a position that ignores it. The fixed tile is meant to:
    // placed at (10, 20) in the document, it is probed at (3, 11).
    const QPoint origin(7, 9);
    // The largest box is 300 pixels, which at this origin ends at 309 and fits into 340.
    const QImage image = paintDecorations(box, QSize(340, 340), origin);
    checkProbes(image, origin, probes);
}

void BoxBackgroundTest::tileSize_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("tile");

    // A null string leaves the background-size declaration out of the style sheet altogether.
    QTest::newRow("not given: the image's own size") << QString() << QSize(40, 30) << QSize(300, 300) << QSize(40, 30);
    QTest::newRow("contain, wide image") << "contain" << QSize(100, 50) << QSize(300, 300) << QSize(300, 150);
    QTest::newRow("cover, wide image") << "cover" << QSize(100, 50) << QSize(300, 300) << QSize(600, 300);
    // The width limits the scale: 100 / 100 = 1 is smaller than 400 / 50 = 8, so the image keeps
    // its size.
    QTest::newRow("contain, tall area") << "contain" << QSize(100, 50) << QSize(100, 400) << QSize(100, 50);
    // The missing height follows from the image's ratio: 60 * 20 / 40 = 30.
    QTest::newRow("width only keeps the ratio") << "60px" << QSize(40, 20) << QSize(300, 300) << QSize(60, 30);
    // Half of 300 is a height of 150, and the width follows as 150 * 40 / 20 = 300.
    QTest::newRow("auto width from the height") << "auto 50%" << QSize(40, 20) << QSize(300, 300) << QSize(300, 150);
    QTest::newRow("percent of the area") << "50% 25%" << QSize(40, 20) << QSize(200, 100) << QSize(100, 25);
    // A tile without extent could not be repeated, as the step from one to the next would be zero,
    // so each side is at least 1 pixel.
    QTest::newRow("0 becomes 1") << "0px 0px" << QSize(40, 20) << QSize(200, 100) << QSize(1, 1);
    QTest::newRow("1 stays 1") << "1px 1px" << QSize(40, 20) << QSize(200, 100) << QSize(1, 1);
    // Fitting into an empty area scales the image to nothing, which the same lower limit catches.
    QTest::newRow("contain in an empty area") << "contain" << QSize(40, 20) << QSize(0, 0) << QSize(1, 1);
}

void BoxBackgroundTest::tileSize()
{
    QFETCH(QString, size);
    QFETCH(QSize, imageSize);
    QFETCH(QSize, area);
    QFETCH(QSize, tile);

    QString css = QStringLiteral("#box { background-image: url(tile.png)");
    if (!size.isEmpty())
        css += "; background-size: " + size;
    RenderPage page(standards + "<div id=box></div>", css + " }");
    RenderBox* box = laidOutBox(page, QStringLiteral("box"));
    QVERIFY(box);
    // The image comes before the size is asked for, since its dimensions supply the default size
    // and the ratio.
    deliverLayerImages(box, imageSize);
    int width = area.width();
    int height = area.height();
    // The two integers serve both ways: they go in as the positioning area and come back as the
    // tile's size.
    box->backgroundTileSize(&box->style()->backgroundLayers(), width, height);
    QCOMPARE(QSize(width, height), tile);
}

void BoxBackgroundTest::firstLayerIsOnTop()
{
    // Two no-repeat layers: the first (top) one at the origin, the second at 100% 0, and the colour
    // under both; only where no layer is does the colour show.
    RenderPage page(standards + "<div id=box></div>",
        "#box { width: 200px; height: 50px; background-color: yellow; background-repeat: no-repeat;"
        " background-image: url(top.png), url(bottom.png); background-position: 0 0, 30px 0 }");
    RenderBox* box = laidOutBox(page, QStringLiteral("box"));
    QVERIFY(box);
    const orvel::StyleBackgroundLayer* top = &box->style()->backgroundLayers();
    // Both layers must exist and have an image before they are dereferenced below.
    QVERIFY(top->next && top->next->image && top->image);
    // Each layer gets a plain colour of its own, so a probe names the layer it hits.
    deliverImage(top->image, halvesPng(50, 50, red, red));
    deliverImage(top->next->image, halvesPng(50, 50, blue, blue));
    const QImage image = paintDecorations(box, QSize(220, 60), QPoint());
    // The second tile covers 30 to 79. In the overlap, up to column 49, the first layer must win;
    // from 50 the second shows, and from 80 the colour.
    checkProbes(image, QPoint(), QStringLiteral("0,0=#ff0000 49,0=#ff0000 50,0=#0000ff 79,0=#0000ff 80,0=#ffff00"));
}

void BoxBackgroundTest::roundedCornersClipTheColour_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QString>("probes");

    // With a radius of half the side the box is a circle: the corners stay white, while the points
    // next to the middle of an edge are filled.
    QTest::newRow("a circle at the origin")
        << "width: 100px; height: 100px; border-radius: 50px; background-color: yellow" << QSize(100, 100) << QPoint()
        << "1,1=#ffffff 98,98=#ffffff 98,1=#ffffff 1,98=#ffffff 50,50=#ffff00 50,1=#ffff00 1,50=#ffff00";
    // Away from the origin the path must not reach back to (0, 0): the whole box is filled but the
    // very corners, and nothing outside it.
    const QString wide = QStringLiteral(
        "width: 600px; height: 100px; background: yellow; border: 1px solid blue; border-radius: 3px; ");
    // With its borders the box measures 602 x 102, so column 601 is the last one of the border.
    // The negative probes and those at 105 and 605 lie outside the box and must remain white.
    const QString wideProbes = QStringLiteral("-10,-10=#ffffff 3,3=#ffff00 598,3=#ffff00 3,98=#ffff00 598,98=#ffff00 "
                                              "300,50=#ffff00 590,10=#ffff00 10,90=#ffff00 601,50=#0000ff "
                                              "300,-5=#ffffff 300,105=#ffffff 605,50=#ffffff");
    QTest::newRow("small radii on a wide box away from the origin")
        << wide << QSize(640, 130) << QPoint(20, 20) << wideProbes;
    // Clipping the content must not change how the box's own background is drawn, hence the same
    // probes.
    QTest::newRow("with overflow hidden")
        << wide + "overflow: hidden" << QSize(640, 130) << QPoint(20, 20) << wideProbes;
    // The probes in the colour all lie inside the border, so they hold for this smaller clip too.
    QTest::newRow("clipped to the padding box")
        << wide + "background-clip: padding-box" << QSize(640, 130) << QPoint(20, 20) << wideProbes;
    // The radius of one corner must not affect the others: (98, 1), (98, 58) and (1, 58) are
    // filled to within a pixel or so of the edge.
    QTest::newRow("one rounded corner")
        << "width: 100px; height: 60px; background: yellow; border-top-left-radius: 20px" << QSize(140, 100)
        << QPoint(30, 30) << "1,1=#ffffff 98,1=#ffff00 98,58=#ffff00 1,58=#ffff00 50,30=#ffff00 -1,30=#ffffff";
}

void BoxBackgroundTest::roundedCornersClipTheColour()
{
    QFETCH(QString, css);
    QFETCH(QSize, canvas);
    QFETCH(QPoint, origin);
    QFETCH(QString, probes);

    RenderPage page(standards + "<div id=box></div>", "#box { " + css + " }");
    RenderBox* box = laidOutBox(page, QStringLiteral("box"));
    QVERIFY(box);
    checkProbes(paintDecorations(box, canvas, origin), origin, probes);
}

void BoxBackgroundTest::rootAndBodyBackgrounds_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QSize>("rootImage");
    QTest::addColumn<QString>("canvasProbes");
    // The margin doubles as the origin at which the body is painted, and the body's probes count
    // from there.
    QTest::addColumn<int>("bodyMargin");
    QTest::addColumn<QString>("bodyProbes");

    // The html element has no background of its own, so the body's one moves up to the canvas and
    // fills it beyond the body's 50 pixels of height. The body itself must then leave its pixels
    // white.
    QTest::newRow("the body's background covers the canvas and is not painted again")
        << "<!DOCTYPE html><html id=html><body id=body style='margin: 20px; height: 50px; background-color: blue'>"
        << QSize() << "0,0=#0000ff 299,199=#0000ff 25,25=#0000ff" << 20 << "0,0=#ffffff 10,10=#ffffff";
    // The transparent root colour becomes the painter's background colour, opaque.
    QTest::newRow("a root image with a transparent colour keeps the body's own colour")
        << "<!DOCTYPE html><html id=html style='background: transparent url(r.png) no-repeat'><body id=body "
           "style='margin: 60px; height: 20px; background-color: yellow'>"
        << QSize(40, 40) << "0,0=#ff0000 20,0=#0000ff 41,0=#ffffff 100,100=#ffffff" << 60
        << "0,0=#ffff00 100,10=#ffff00";
}

void BoxBackgroundTest::rootAndBodyBackgrounds()
{
    QFETCH(QString, markup);
    QFETCH(QSize, rootImage);
    QFETCH(QString, canvasProbes);
    QFETCH(int, bodyMargin);
    QFETCH(QString, bodyProbes);

    RenderPage page(markup);
    page.root()->layout();
    RenderBox* html = static_cast<RenderBox*>(page.rendererById(QStringLiteral("html")));
    // The cast above is unchecked; this makes sure that the renderer exists and is the root
    // element's before it is used.
    QVERIFY(html && html->isRoot());
    if (rootImage.isValid())
        deliverLayerImages(html, rootImage);

    // The canvas paints the document element's background; the element's own box paints nothing.
    checkProbes(paintDecorations(page.root(), QSize(300, 200), QPoint()), QPoint(), canvasProbes);
    // A background painted by the canvas and again by the element would show here as something
    // other than white.
    checkProbes(paintDecorations(html, QSize(300, 200), QPoint()), QPoint(), QStringLiteral("0,0=#ffffff"));

    RenderBox* body = static_cast<RenderBox*>(page.rendererById(QStringLiteral("body")));
    const QPoint origin(bodyMargin, bodyMargin);
    checkProbes(paintDecorations(body, QSize(300, 200), origin), origin, bodyProbes);
}

void BoxBackgroundTest::rootBackgroundLiesUnderNegativeLayers()
{
    RenderPage page(QStringLiteral("<!DOCTYPE html><html style='background: yellow'><body style='margin: 0'>"
                                   "<div style='position: absolute; left: 10px; top: 10px; width: 20px; "
                                   "height: 20px; z-index: -1; background: red'></div>"));
    page.root()->layout();
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(white);
    QPainter painter(&image);
    // Paints through the root's layer and not through a single box, because the order between
    // layers is what counts here.
    page.root()->ownLayer()->paint(&painter, image.rect());
    painter.end();
    // The red box covers 10 to 29 in both directions. If the root's background were painted after
    // the layers with a negative z-index, (15, 15) would be yellow.
    checkProbes(image, QPoint(), QStringLiteral("5,5=#ffff00 15,15=#ff0000 50,50=#ffff00"));
}

// A translucent root colour: a page of its own paints it opaque; a page its parent paints (an
// iframe's) keeps it, so the frame element shows through, and scrolls by repainting unless what
// shows through is one opaque colour.
void BoxBackgroundTest::translucentRootOfAHostedPage_data()
{
    QTest::addColumn<bool>("hosted");
    QTest::addColumn<QString>("hostStyle");
    QTest::addColumn<bool>("opaque");
    // The enumeration value travels as an int, which needs no registration as a column type.
    QTest::addColumn<int>("backgroundState");
    QTest::newRow("page of its own") << false << QString() << true << int(OrvelView::NormalBackground);
    QTest::newRow("host with an opaque colour")
        << true << QStringLiteral("background: rgb(255, 255, 0)") << false << int(OrvelView::NormalBackground);
    // Nothing opaque lies behind the page, so what shows through may change with scrolling and the
    // view has to repaint.
    QTest::newRow("transparent host") << true << QString() << false << int(OrvelView::StaticBackground);
    QTest::newRow("host with an image") << true << QStringLiteral("background: rgb(255, 255, 0) url(h.png)") << false
                                        << int(OrvelView::StaticBackground);
}

void BoxBackgroundTest::translucentRootOfAHostedPage()
{
    QFETCH(bool, hosted);
    QFETCH(QString, hostStyle);
    QFETCH(bool, opaque);
    QFETCH(int, backgroundState);
    // The outer page holds the host element and is declared first, so it is destroyed after the
    // inner page whose view refers to it for a while.
    RenderPage outer(standards + "<div id=o></div>");
    TestHost* host = addHost(outer, QStringLiteral("o"), hostStyle);
    QVERIFY(host);
    RenderPage page(QStringLiteral("<!DOCTYPE html><html style='background: rgba(0, 0, 255, 0.5)'>"
                                   "<body style='margin: 0'>"));
    page.root()->layout();
    orvel::OrvelWidgetState* state = page.view.widgetState();
    if (hosted) {
        // Linking the view to a host and marking it offscreen puts it in the position of a page
        // painted by its parent.
        state->renderWidget = host;
        state->offscreen = true;
    }
    const QImage painted = paintDecorations(page.root(), QSize(50, 50), QPoint());
    // Unlinks the view from the host right after painting and before any check can leave the
    // function. The background state read below was thus settled while the page was still hosted.
    state->renderWidget = nullptr;
    // An opaque root gives pure blue; a colour kept at half strength blends with the white image
    // into a lighter one.
    QCOMPARE(painted.pixel(10, 10) == blue, opaque);
    // Something has to be painted in either case, so a root that draws nothing does not pass as
    // translucent.
    QVERIFY(painted.pixel(10, 10) != white);
    QCOMPARE(int(page.view.backgroundState()), backgroundState);
}

void BoxBackgroundTest::failedImagePaintsColourOnly()
{
    RenderPage page(
        standards + "<div id=box></div>", "#box { width: 50px; height: 50px; background: yellow url(missing.png) }");
    RenderBox* box = laidOutBox(page, QStringLiteral("box"));
    QVERIFY(box);
    orvel::CachedImage* image = box->style()->backgroundLayers().image;
    QVERIFY(image);
    // Covers two failures in a row: data that cannot be decoded, then a load error. Neither may
    // keep the colour from being painted.
    deliverImage(image, QByteArray("not an image at all"));
    image->loadFailed(404, "not found");
    const QImage painted = paintDecorations(box, QSize(60, 60), QPoint());
    checkProbes(painted, QPoint(), QStringLiteral("0,0=#ffff00 49,49=#ffff00 50,50=#ffffff"));
}

void BoxBackgroundTest::localAttachmentFollowsScrollOffset()
{
    // The child is larger than the box, which leaves 300 pixels to scroll in each direction;
    // overflow: hidden lets the box scroll from code.
    RenderPage page(standards + "<div id=box><div style='width: 400px; height: 400px'></div></div>",
        "#box { width: 100px; height: 100px; overflow: hidden; background: url(t.png) repeat-x local }");
    RenderBox* box = laidOutBox(page, QStringLiteral("box"));
    // The scroll offset is kept by the box's layer, so the test needs the box to have one.
    QVERIFY(box && box->ownLayer());
    deliverLayerImages(box, QSize(50, 50));
    const QImage before = paintDecorations(box, QSize(100, 100), QPoint());
    checkProbes(before, QPoint(), QStringLiteral("0,0=#ff0000 25,0=#0000ff 0,49=#ff0000 0,50=#ffffff"));

    box->ownLayer()->moveScrollOffset(25, 20, false, false, false);
    // Confirms that the offset was taken over unclamped, as the probes below are worked out from
    // it.
    QCOMPARE(box->ownLayer()->scrollX(), 25);
    QCOMPARE(box->ownLayer()->scrollY(), 20);
    // The tile row moves up and left with the content; it does not wrap round at the bottom.
    const QImage after = paintDecorations(box, QSize(100, 100), QPoint());
    // Scrolling by (25, 20) puts the tile at (-25, -20): the blue half covers columns 0 to 24, the
    // next tile's red half starts at 25, and the row of tiles ends at 50 - 20 = 30.
    checkProbes(after, QPoint(), QStringLiteral("0,0=#0000ff 24,0=#0000ff 25,0=#ff0000 0,29=#0000ff 0,30=#ffffff"));
}

void BoxBackgroundTest::damageLimitsPainting()
{
    RenderPage page(standards + "<div id=box></div>", "#box { width: 100px; height: 100px; background: yellow }");
    RenderBox* box = laidOutBox(page, QStringLiteral("box"));
    QVERIFY(box);
    // The damage covers 10 to 29 in both directions, so the probes on either side of its edges
    // must differ.
    const QImage image = paintDecorations(box, QSize(100, 100), QPoint(), QRect(10, 10, 20, 20));
    checkProbes(image, QPoint(), QStringLiteral("9,10=#ffffff 10,10=#ffff00 29,29=#ffff00 30,29=#ffffff"));
}

// What the view must repaint rather than scroll: a fixed tile where it shows inside its box.
void BoxBackgroundTest::fixedTilesJoinTheStaticRegion_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<QRegion>("region");
    const QString fixedTile = QStringLiteral("background: url(tile.png) no-repeat fixed 10px 20px");
    // The tile at (10, 20) of the viewport, 50 x 50, cut by the box from y 50 down.
    QTest::newRow("fixed tile") << fixedTile << true << QRegion(10, 50, 50, 20);
    // Until the image has arrived there is no tile to see, so nothing needs repainting.
    QTest::newRow("image not arrived yet") << fixedTile << false << QRegion();
    // The region is not one tile but the whole strip across the box, 200 wide, from row 60 to 109.
    QTest::newRow("tile repeated along the box")
        << QStringLiteral("background: url(tile.png) repeat-x fixed 0 60px") << true << QRegion(0, 60, 200, 50);
    // A tile that moves with the content can be scrolled along with it and adds nothing to the
    // region.
    QTest::newRow("scrolling tile") << QStringLiteral("background: url(tile.png) no-repeat 10px 20px") << true
                                    << QRegion();
}

void BoxBackgroundTest::fixedTilesJoinTheStaticRegion()
{
    QFETCH(QString, background);
    QFETCH(bool, delivered);
    QFETCH(QRegion, region);
    // The margin places the box at rows 50 to 149. The fixed tile spans rows 20 to 69 of the
    // viewport, so rows 50 to 69 are what the first row of the table expects.
    RenderPage page(
        standards + "<div id=b style='margin-top: 50px; width: 200px; height: 100px; " + background + "'></div>");
    RenderBox* box = laidOutBox(page, QStringLiteral("b"));
    QVERIFY(box);
    if (delivered)
        deliverLayerImages(box, QSize(50, 50));
    // The region is asked from the root without painting first, so it has to follow from layout
    // and the delivered images alone.
    QCOMPARE(page.root()->staticRegion(), region);
}

QTEST_MAIN(BoxBackgroundTest)
#include "tst_box_background.moc"
