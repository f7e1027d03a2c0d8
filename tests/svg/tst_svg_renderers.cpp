/*
 * Renders small SVG drawings and XHTML pages with inline SVG and checks the renderers they get:
 * the tree, boxes and transforms after layout, repaints and pixels. Helpers wrap a fragment of
 * markup into a whole document, SVGPage loads it, and the tests look up renderers by id or paint
 * the page to an image and probe single points. Geometry is read after a layout, and tests that
 * watch repaints or leftover marks settle the page first, so that what they see comes from their
 * own change.
 */
#include "svg_fixture.h"

#include "core/local_name_ids.h"
#include "rendering/render_layer.h"
#include "svg/render_path.h"
#include "svg/render_svg_container.h"
#include "svg/render_svg_root.h"
#include "svg/svg_paint_server.h"
#include "svg/svg_resource.h"

#include <QtTest>

using namespace Virel;

namespace {

const char* const svgNamespace = "http://www.w3.org/2000/svg";

// A standalone drawing: the root svg is the document element, 100 x 100 unless said otherwise.
QString drawing(const QString& body, const QString& rootAttributes = QStringLiteral("width='100' height='100'"))
{
    // This form of arg() fills its places in one pass, so a "%" in the attributes, as in
    // width='50%', is not searched for further places.
    return QStringLiteral("<svg xmlns='%1' id='root' %2>%3</svg>")
        .arg(QLatin1String(svgNamespace), rootAttributes, body);
}

// An XHTML page read by the XML parser, without body margins.
QString xhtml(const QString& body)
{
    // With no margin, offsets in the markup are document coordinates, which lets probe points be
    // worked out from it.
    return QStringLiteral("<html xmlns='http://www.w3.org/1999/xhtml'><body style='margin: 0'>%1</body></html>")
        .arg(body);
}

QString inlineSVG(const QString& attributes, const QString& body)
{
    return QStringLiteral("<svg xmlns='%1' id='svg' %2>%3</svg>").arg(QLatin1String(svgNamespace), attributes, body);
}

bool painted(const QImage& image, int x, int y)
{
    // A pixel of any colour but pure white counts, a faintly tinted edge included, so a probe
    // should not sit on a shape's edge.
    return image.pixel(x, y) != QColor(Qt::white).rgb();
}

QRect united(const QList<QRect>& rects)
{
    // Starts null, which the union ignores. The result is one rectangle around the whole list, so
    // it can also contain ground that no single repaint covered.
    QRect all;
    for (const QRect& rect : rects)
        all |= rect;
    return all;
}

} // namespace

class SVGRenderersTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each row of a table as well as before each plain test. The switch is static, so
    // cleanup() puts it back afterwards, even when a check has failed.
    void init() { TestSVGElement::svgRenderers = true; }
    void cleanup() { TestSVGElement::svgRenderers = false; }

    void renderTree_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("tree");
        // Brackets hold a renderer's children. Groups become transformable containers, shapes
        // become RenderPath, and a nested svg gets the same RenderSVGRoot as the outermost.
        QTest::newRow("shapes, groups, nested svg")
            << "<g><rect/><g><circle/></g></g><svg><line/></svg>"
            << "RenderSVGRoot(RenderSVGTransformableContainer(RenderPath,RenderSVGTransformableContainer(RenderPath)),"
               "RenderSVGRoot(RenderPath))";
        // Table displays wrap nothing inside SVG content.
        QTest::newRow("table cell in a g") << "<g><rect style='display: table-cell'/></g>"
                                           << "RenderSVGRoot(RenderSVGTransformableContainer(RenderPath))";
        QTest::newRow("table row in the root") << "<rect style='display: table-row'/><circle/>"
                                               << "RenderSVGRoot(RenderPath,RenderPath)";
        // Unlike the rect in the defs below, an element with display none gets no renderer.
        QTest::newRow("display none") << "<rect style='display: none'/><circle/>"
                                      << "RenderSVGRoot(RenderPath)";
        // The rect has a renderer although the hidden container does not paint it, which the row
        // "defs are not painted" checks.
        QTest::newRow("defs keep their children") << "<defs><rect/></defs>"
                                                  << "RenderSVGRoot(RenderSVGHiddenContainer(RenderPath))";
        QTest::newRow("text between shapes has no renderer") << "text<rect/>more"
                                                             << "RenderSVGRoot(RenderPath)";
        // Outside text a link is a group of its own.
        QTest::newRow("a link around shapes")
            << "<a><rect/><circle/></a>"
            << "RenderSVGRoot(RenderSVGTransformableContainer(RenderPath,RenderPath))";
    }
    void renderTree()
    {
        QFETCH(QString, body);
        SVGPage page(drawing(body));
        QTEST(describeRenderTree(page.rendererById(QStringLiteral("root"))), "tree");
    }

    // Probes of pages painted 200 x 200 through the root layer.
    void pixels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("svgDocument");
        QTest::addColumn<QVector<QPoint>>("points");
        QTest::addColumn<QString>("colours"); // one letter a point: p painted, w white
        // The div above is 30 high and the margin 40 wide, so the svg covers x 40 to 90 and y 30
        // to 80. Two probes lie inside near opposite corners, and one lies past each side.
        QTest::newRow("svg at an offset in an XHTML page")
            << xhtml(QStringLiteral("<div style='height: 30px'/><div style='margin-left: 40px'>%1</div>")
                         .arg(inlineSVG(QStringLiteral("width='50' height='50' style='display: block'"),
                             QStringLiteral("<rect width='50' height='50'/>"))))
            << false << QVector<QPoint> {{45, 35}, {85, 75}, {35, 35}, {45, 25}, {95, 35}, {45, 85}} << "ppwwww";
        QTest::newRow("viewBox scales") << drawing(QStringLiteral("<rect width='5' height='5'/>"),
            QStringLiteral("width='100' height='100' viewBox='0 0 10 10'"))
                                        << true << QVector<QPoint> {{45, 45}, {55, 55}} << "pw";
        // The viewport spans 20 to 50 both ways. The rect inside would reach 120 and is cut at 50,
        // between the probes at 48 and 55.
        QTest::newRow("nested svg at its x and y, clipped to its viewport")
            << drawing(
                   QStringLiteral("<svg x='20' y='20' width='30' height='30'><rect width='100' height='100'/></svg>"))
            << true << QVector<QPoint> {{25, 25}, {48, 48}, {15, 25}, {25, 15}, {55, 55}} << "ppwww";
        QTest::newRow("nested svg with a viewBox") << drawing(QStringLiteral(
            "<svg x='20' y='20' width='40' height='40' viewBox='0 0 4 4'><rect width='2' height='2'/></svg>"))
                                                   << true << QVector<QPoint> {{25, 25}, {38, 38}, {45, 45}} << "ppw";
        QTest::newRow("outermost viewport clip")
            << drawing(QStringLiteral("<rect width='100' height='100'/>"), QStringLiteral("width='50' height='50'"))
            << true << QVector<QPoint> {{10, 10}, {60, 10}, {10, 60}} << "pww";
        QTest::newRow("transform") << drawing(
            QStringLiteral("<rect transform='translate(30, 30)' width='10' height='10'/>"))
                                   << true << QVector<QPoint> {{35, 35}, {5, 5}} << "pw";
        // The rect lands on x 10 to 20 and y 20 to 30, so the probe 15 15 is in its columns but
        // above it.
        QTest::newRow("group transform") << drawing(
            QStringLiteral("<g transform='translate(10, 20)'><rect width='10' height='10'/></g>"))
                                         << true << QVector<QPoint> {{15, 25}, {5, 5}, {15, 15}} << "pww";
        QTest::newRow("link transform") << drawing(
            QStringLiteral("<a transform='translate(10, 20)'><rect width='10' height='10'/></a>"))
                                        << true << QVector<QPoint> {{15, 25}, {5, 5}, {15, 15}} << "pww";
        // Qt's own default would be square caps: the stroke would pass the ends by half its width.
        QTest::newRow("butt caps") << drawing(
            QStringLiteral("<line x1='20' y1='50' x2='80' y2='50' stroke='black' stroke-width='20'/>"))
                                   << true << QVector<QPoint> {{50, 45}, {21, 55}, {15, 50}, {85, 50}} << "ppww";
        // Qt's default bevel would cut the outer corners along their diagonals.
        QTest::newRow("miter joins") << drawing(
            QStringLiteral("<rect x='20' y='20' width='60' height='60' fill='none' stroke='black' stroke-width='20'/>"))
                                     << true << QVector<QPoint> {{11, 11}, {88, 88}, {50, 50}} << "ppw";
        // A right-angled corner has a miter 1.414 times the stroke width, more than the limit of
        // 1, so it is cut from 10 20 to 20 10. The probe 11 11 lies in the piece cut off and 15 25
        // in the straight left side.
        QTest::newRow("miter limit bevels a sharp corner") << drawing(
            QStringLiteral("<rect x='20' y='20' width='60' height='60' fill='none' stroke='black' stroke-width='20' "
                           "stroke-miterlimit='1'/>")) << true
                                                           << QVector<QPoint> {{11, 11}, {15, 25}} << "wp";
        // The width attribute is 0 while CSS gives the box 50 pixels. The attribute decides:
        // neither the red background nor the rect appears.
        QTest::newRow("width 0 paints nothing, not even the background")
            << xhtml(inlineSVG(QStringLiteral("width='0' height='50' style='display: block; width: 50px; "
                                              "background: red'"),
                   QStringLiteral("<rect width='50' height='50'/>")))
            << false << QVector<QPoint> {{10, 10}, {40, 40}} << "ww";
        // A stroke along the empty rect's left edge would cover x 5 to 15, where both probes are;
        // a shape without width gets none.
        QTest::newRow("shape of width 0")
            << drawing(QStringLiteral("<rect x='10' y='10' width='0' height='50' stroke='black' stroke-width='10'/>"))
            << true << QVector<QPoint> {{10, 30}, {12, 30}} << "ww";
        QTest::newRow("clipped by an overflow: hidden div")
            << xhtml(QStringLiteral("<div style='width: 40px; height: 40px; overflow: hidden'>%1</div>")
                         .arg(inlineSVG(QStringLiteral("width='100' height='100' style='display: block'"),
                             QStringLiteral("<rect width='100' height='100'/>"))))
            << false << QVector<QPoint> {{20, 20}, {60, 20}, {20, 60}} << "pww";
        // Coordinates far beyond the device draw nothing, rather than what the painter's overflow makes of them.
        QTest::newRow("nested svg far outside") << drawing(QStringLiteral(
            "<svg x='1e38' width='1e38' height='1e38' viewBox='0 0 1e-38 1e-38'><circle r='1e38'/></svg>"))
                                                << true << QVector<QPoint> {{10, 10}, {30, 90}, {90, 90}} << "www";
        // The scale is 50 / 1e-38 = 5e39, beyond the largest float. The nested rect would end at
        // the viewport's left edge, so 10 10 stays white. The last rect must still appear: the
        // nested svg may not spoil what is painted after it.
        QTest::newRow("nested viewBox scaling past the device") << drawing(QStringLiteral(
            "<svg width='50' height='50' viewBox='0 0 1e-38 1e-38'><rect x='-1e-38' width='1e-38' height='1e-38'/>"
            "</svg><rect x='60' width='10' height='10'/>")) << true
                                                                << QVector<QPoint> {{10, 10}, {65, 5}} << "wp";
        QTest::newRow("defs are not painted") << drawing(QStringLiteral("<defs><rect width='50' height='50'/></defs>"))
                                              << true << QVector<QPoint> {{20, 20}} << "w";
        QTest::newRow("fill none, stroke none")
            << drawing(QStringLiteral("<rect width='50' height='50' fill='none' stroke='none'/>")) << true
            << QVector<QPoint> {{20, 20}, {0, 0}} << "ww";
        // The stroke would run from x 5 to 15. At 7 it would lie outside the fill, which starts at
        // 10, so that probe sees the stroke alone.
        QTest::newRow("missing fill server paints black, missing stroke server nothing")
            << drawing(QStringLiteral("<rect x='10' y='10' width='40' height='40' fill='url(#none)' "
                                      "stroke='url(#none)' stroke-width='10'/>"))
            << true << QVector<QPoint> {{30, 30}, {7, 30}} << "pw";
        // The id exists but names no clipPath. The reference is then ignored, not taken as an
        // empty clip, which would hide the rect.
        QTest::newRow("clip reference to a gradient clips nothing")
            << drawing(QStringLiteral("<linearGradient id='g'/><rect width='50' height='50' clip-path='url(#g)'/>"))
            << true << QVector<QPoint> {{5, 5}, {45, 45}} << "pp";
    }
    void pixels()
    {
        QFETCH(QString, text);
        QFETCH(bool, svgDocument);
        QFETCH(QVector<QPoint>, points);
        QFETCH(QString, colours);
        SVGPage page(text, svgDocument);
        const QImage image = page.paint();
        for (int i = 0; i < points.size(); ++i) {
            const QPoint p = points[i];
            // Letter i belongs to point i, so a row needs as many letters as points. The message
            // names the point and the colour found there.
            QVERIFY2(painted(image, p.x(), p.y()) == (colours[i] == QLatin1Char('p')),
                qPrintable(QStringLiteral("(%1, %2) is %3").arg(p.x()).arg(p.y()).arg(pixelName(image, p.x(), p.y()))));
        }
    }

    void fillAndStrokeOpacity()
    {
        SVGPage page(drawing(QStringLiteral("<rect x='10' y='10' width='40' height='40' fill='red' fill-opacity='0.5' "
                                            "stroke='blue' stroke-opacity='0.5' stroke-width='10'/>")));
        const QImage image = page.paint();
        // The stroke's inner edge is at 15, so 30 30 shows the fill alone: half red over white
        // leaves green at about 127, with 2 allowed for rounding.
        const QColor fill(image.pixel(30, 30));
        QVERIFY2(fill.red() == 255 && qAbs(fill.green() - 127) <= 2, qPrintable(fill.name()));
        // Outside the fill, the half-transparent stroke over white.
        const QColor stroke(image.pixel(7, 30));
        QVERIFY2(stroke.blue() == 255 && qAbs(stroke.red() - 127) <= 2, qPrintable(stroke.name()));
    }

    // Clip paths on shapes and groups, in both units.
    void clipPaths_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QVector<QPoint>>("points");
        QTest::addColumn<QString>("colours");
        QTest::newRow("user space on a rect") << "<clipPath id='a'><rect width='30' height='100'/></clipPath>"
                                                 "<rect width='100' height='100' clip-path='url(#a)'/>"
                                              << QVector<QPoint> {{20, 50}, {40, 50}} << "pw";
        // The rect's own box, (20, 20, 40, 40): its left half.
        QTest::newRow("bounding box units on a rect")
            << "<clipPath id='a' clipPathUnits='objectBoundingBox'><rect width='0.5' height='1'/></clipPath>"
               "<rect x='20' y='20' width='40' height='40' clip-path='url(#a)'/>"
            << QVector<QPoint> {{30, 40}, {50, 40}, {10, 40}} << "pww";
        // The edge at x 30 cuts both children, one in the upper half and one in the lower, so the
        // clip belongs to the group as a whole.
        QTest::newRow("a group clips its children together")
            << "<clipPath id='a'><rect width='30' height='100'/></clipPath><g clip-path='url(#a)'>"
               "<rect width='100' height='50'/><rect y='50' width='100' height='50'/></g>"
            << QVector<QPoint> {{20, 20}, {20, 80}, {40, 80}} << "ppw";
        // The group keeps x 0 to 50 and the rect x 25 to 100, which leaves 25 to 50. The probe at
        // 10 passes the outer clip alone and the one at 70 the inner clip alone.
        QTest::newRow("nested clips intersect")
            << "<clipPath id='a'><rect width='50' height='100'/></clipPath>"
               "<clipPath id='b'><rect x='25' width='75' height='100'/></clipPath><g clip-path='url(#a)'>"
               "<rect width='100' height='100' clip-path='url(#b)'/></g>"
            << QVector<QPoint> {{35, 50}, {10, 50}, {70, 50}} << "pww";
    }
    void clipPaths()
    {
        QFETCH(QString, body);
        QFETCH(QVector<QPoint>, points);
        QFETCH(QString, colours);
        SVGPage page(drawing(body));
        const QImage image = page.paint();
        for (int i = 0; i < points.size(); ++i) {
            const QPoint p = points[i];
            QVERIFY2(painted(image, p.x(), p.y()) == (colours[i] == QLatin1Char('p')),
                qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
        }
    }

    // A box on a line is painted in every phase of its line; the root draws its background once.
    void translucentBackgroundOnALineOnce()
    {
        SVGPage page(xhtml(QStringLiteral("<p style='margin: 0'>%1</p>")
                               .arg(inlineSVG(QStringLiteral("width='20' height='20' "
                                                             "style='background: rgba(0, 0, 255, 0.5)'"),
                                   QString()))),
            false);
        orvel::RenderObject* svg = page.rendererById(QStringLiteral("svg"));
        // Without display: block the svg sits on a line of text. The test means nothing unless it
        // does, so this is checked first.
        QVERIFY(svg && svg->isSVGRootObject() && svg->isInlineLevel());
        const QImage image = page.paint();
        const QPoint at = documentPosition(svg) + QPoint(10, 10);
        const QColor colour(image.pixel(at));
        // One coat of half blue takes red from 255 to about 127; a second would take it to about
        // 64 and fail here.
        QVERIFY2(qAbs(colour.red() - 127) <= 2 && colour.blue() == 255, qPrintable(colour.name()));
    }

    // Inside SVG content the nested root is an SVG renderer: CSS's positioning, floats and
    // layers do not apply.
    void nestedRootTakesNoLayer()
    {
        // On a CSS box this style would mean an offset of 30, a float and a layer for the opacity.
        // The checks below expect none of the three.
        SVGPage page(
            drawing(QStringLiteral("<svg id='inner' x='10' y='10' width='20' height='20' "
                                   "style='position: relative; left: 30px; top: 30px; float: left; opacity: 0.5'>"
                                   "<rect width='20' height='20'/></svg>")));
        orvel::RenderObject* inner = page.rendererById(QStringLiteral("inner"));
        QVERIFY(inner->isSVGRootObject());
        QVERIFY(!inner->ownLayer());
        QVERIFY(!inner->isFloatOrOutOfFlow());
        QVERIFY(!inner->flag(orvel::RenderObject::IsRelativelyPositioned));
        const QImage image = page.paint();
        // The svg covers 10 to 30, from its x and y. Moved by left and top it would cover 40 to 60
        // and show at 45 45.
        QVERIFY(painted(image, 15, 15));
        QVERIFY(painted(image, 28, 28));
        QVERIFY(!painted(image, 45, 45));
        // The outermost keeps CSS's rules.
        SVGPage outer(
            xhtml(inlineSVG(QStringLiteral("width='50' height='50' style='opacity: 0.5'"), QString())), false);
        QVERIFY(outer.rendererById(QStringLiteral("svg"))->ownLayer());
    }

    // The absolute transform maps user space into the document, as paint does.
    void absoluteTransform_data()
    {
        QTest::addColumn<QString>("around"); // the markup around the svg, with %1 for it
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<QPoint>("origin"); // where user space (0, 0) lies in the document
        // The margin of 20, border of 5 and padding of 3 give x 28; the height of 30 with the same
        // 8 gives y 38.
        QTest::newRow("in flow, with border and padding")
            << "<div style='height: 30px'/><div style='margin-left: 20px'>%1</div>" << QPoint() << QPoint(28, 38);
        QTest::newRow("relatively positioned div")
            << "<div style='position: relative; left: 7px; top: 5px'>%1</div>" << QPoint() << QPoint(15, 13);
        // The relative offset and the 8 of border and padding give 15 and 13. Scrolling down by 40
        // moves the content up, 13 - 40 = -27, while x keeps its 15.
        QTest::newRow("relatively positioned, scrolled div")
            << "<div id='box' style='position: relative; left: 7px; top: 5px; width: 100px; height: 60px; "
               "overflow: hidden'>%1</div>"
            << QPoint(0, 40) << QPoint(15, -27);
    }
    void absoluteTransform()
    {
        QFETCH(QString, around);
        QFETCH(QPoint, scroll);
        // 100 x 200 pixels for a viewBox of 50 x 100 scale by 2 on both axes, so the drawing fills
        // the content box exactly.
        const QString svg = inlineSVG(QStringLiteral("width='100' height='200' viewBox='0 0 50 100' "
                                                     "style='display: block; border: 5px solid black; padding: 3px'"),
            QStringLiteral("<rect id='r' x='5' y='10' width='10' height='10'/>"));
        SVGPage page(xhtml(around.arg(svg)), false);
        // This layout comes before the scroll: it gives the box its 60 pixels of height around an
        // svg of 216, so there is something to scroll.
        page.layOut();
        if (!scroll.isNull()) {
            orvel::RenderObject* box = page.rendererById(QStringLiteral("box"));
            QVERIFY(box && box->ownLayer());
            box->ownLayer()->moveScrollOffset(scroll.x(), scroll.y(), false, false, false);
        }
        page.layOut();
        auto* rect = static_cast<RenderPath*>(page.rendererById(QStringLiteral("r")));
        QFETCH(QPoint, origin);
        const AffineMatrix matrix = rect->absoluteTransform();
        // The viewBox scales by 2.
        QCOMPARE(matrix.transformPoint(QPointF(0, 0)), QPointF(origin));
        // A second point shows the scale, which the origin alone cannot: one unit is two pixels.
        QCOMPARE(matrix.transformPoint(QPointF(1, 1)), QPointF(origin + QPoint(2, 2)));
        QCOMPARE(rect->fixedBoundsRect(), PixelRect(origin.x() + 10, origin.y() + 20, 20, 20));
        // The client rectangles answer that box, as the view shows it.
        QCOMPARE(rect->clientRectList(), QList<QRectF> {QRectF(origin.x() + 10, origin.y() + 20, 20, 20)});

        // A moved shape repaints where it was and where it is, in the document.
        page.settle();
        int code = 0;
        // The page is settled first so that the repaints gathered below belong to this change. At
        // scale 2 the new x of 30 lies 60 pixels from the origin.
        page.byId(QStringLiteral("r"))->setAttribute(DOM::DOMString("x"), DOM::DOMString("30"), code);
        // The update applies the changed attribute and the layout moves the shape, so its new box
        // is read after both.
        page.document->updateRendering();
        page.root()->layout();
        const PixelRect moved = rect->fixedBoundsRect();
        QCOMPARE(moved, PixelRect(origin.x() + 60, origin.y() + 20, 20, 20));
        const QRect repainted = united(page.view.repaints);
        QVERIFY2(repainted.contains(QRect(origin.x() + 10, origin.y() + 20, 20, 20)),
            qPrintable(QStringLiteral("%1 %2 %3 %4")
                           .arg(repainted.x())
                           .arg(repainted.y())
                           .arg(repainted.width())
                           .arg(repainted.height())));
        QVERIFY(repainted.contains(QRect(moved.x(), moved.y(), moved.width(), moved.height())));
    }

    void nestedAbsoluteTransform()
    {
        SVGPage page(drawing(QStringLiteral("<g transform='translate(5, 0)'><svg x='10' y='20' width='40' "
                                            "height='40' viewBox='0 0 20 20'><rect id='r' width='1' height='1'/>"
                                            "</svg></g>")));
        page.layOut();
        const AffineMatrix matrix = page.rendererById(QStringLiteral("r"))->absoluteTransform();
        // The group's 5 and the svg's 10 add up to x 15, and y is the svg's 20. The viewBox then
        // scales by 40 / 20 = 2, so one unit further is 17 22.
        QCOMPARE(matrix.transformPoint(QPointF(0, 0)), QPointF(15, 20));
        QCOMPARE(matrix.transformPoint(QPointF(1, 1)), QPointF(17, 22));
    }

    // Inside a nested svg a repaint covers the outermost root's box, where the nested content is
    // painted, not the nested box's CSS place.
    void repaintInsideNestedSVG()
    {
        SVGPage page(xhtml(inlineSVG(QStringLiteral("width='100' height='100' style='display: block'"),
                         QStringLiteral("<svg x='50' y='50' width='40' height='40'>"
                                        "<rect id='r' width='10' height='10'/></svg>"))),
            false);
        page.layOut();
        page.settle();
        page.rendererById(QStringLiteral("r"))->invalidateDisplay(1);
        QVERIFY(united(page.view.repaints).contains(QRect(50, 50, 10, 10)));
    }

    // An embedded outermost svg of 50% in a 640-pixel view: a frame or object shows the document.
    void embeddedPercentageViewport()
    {
        SVGPage page(drawing(QString(), QStringLiteral("width='50%' height='100'")));
        SVGTestPart host;
        page.view.width = 640;
        page.view.testPart.parent = &host;
        auto* root = static_cast<RenderSVGRoot*>(page.rendererById(QStringLiteral("root")));
        // The view's width changed after the page was made, so the root is marked by hand to be
        // measured again.
        root->markNeedsLayout(true);
        page.root()->layout();
        QCOMPARE(root->viewport().width(), 320.f);
        QCOMPARE(root->viewport().height(), 100.f);
        // The host is declared after the page and so destroyed before it; the pointer is cleared
        // while both still exist.
        page.view.testPart.parent = nullptr;
    }

    // A drawing that is a document of its own fills its view: its width and height default to
    // 100 %, and the viewBox fits into what they give. Inline SVG without a size stays 300 x 150.
    void standaloneDrawingSize_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("standalone");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QPoint>("inside");
        QTest::addColumn<QPoint>("outside");
        // In a viewBox of 24 the circle nearly fills the drawing, from 2 to 22. Blue tells it from
        // the black a shape has by default.
        const QString circle = QStringLiteral("<circle cx='12' cy='12' r='10' fill='blue'/>");
        // The smaller scale wins: 480 / 24 = 20. The drawing is then 480 wide and centred, 80 from
        // the left, with the circle's middle at 320 240 and a radius of 200. The point 320 100 is
        // 140 from the middle and 60 240 is 260 away.
        QTest::newRow("no size, fitted by its viewBox")
            << drawing(circle, QStringLiteral("viewBox='0 0 24 24'")) << true << QSize(640, 480) << QPoint(320, 100)
            << QPoint(60, 240);
        // Without a viewBox one unit is one pixel, so the circle stays small in the top left
        // corner though the box fills the view.
        QTest::newRow("no size, no viewBox")
            << drawing(circle, QString()) << true << QSize(640, 480) << QPoint(12, 12) << QPoint(30, 30);
        QTest::newRow("percentages of the view")
            << drawing(circle, QStringLiteral("width='50%' height='25%' viewBox='0 0 24 24'")) << true
            << QSize(320, 120) << QPoint(160, 60) << QPoint(30, 60);
        // Here the width sets the scale: 240 / 24 = 10. The circle has radius 100 around 120 240,
        // and 120 100 is 140 above its middle.
        QTest::newRow("width given, height of the view")
            << drawing(circle, QStringLiteral("width='240' viewBox='0 0 24 24'")) << true << QSize(240, 480)
            << QPoint(120, 240) << QPoint(120, 100);
        // 300 x 150 scales by 6.25: radius 62.5 around 150 75, so 20 75 lies outside.
        QTest::newRow("inline in a page, no size") << xhtml(inlineSVG(QStringLiteral("viewBox='0 0 24 24'"), circle))
                                                   << false << QSize(300, 150) << QPoint(150, 75) << QPoint(20, 75);
    }
    void standaloneDrawingSize()
    {
        QFETCH(QString, page);
        QFETCH(bool, standalone);
        SVGPage drawn(page, standalone);
        drawn.view.width = 640;
        drawn.view.height = 480;
        drawn.root()->markNeedsLayout(true);
        drawn.layOut();
        orvel::RenderObject* svg = drawn.rendererById(standalone ? QStringLiteral("root") : QStringLiteral("svg"));
        QVERIFY(svg);
        QTEST(QSize(svg->boxWidth(), svg->boxHeight()), "box");
        const QImage image = drawn.paint(QSize(640, 480));
        QFETCH(QPoint, inside);
        QFETCH(QPoint, outside);
        QCOMPARE(pixelName(image, inside.x(), inside.y()), QStringLiteral("#0000ff"));
        QCOMPARE(pixelName(image, outside.x(), outside.y()), QStringLiteral("#ffffff"));
    }

    void widthBounds_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::newRow("fixed") << "width='60' height='40'" << 60 << 60;
        // A percentage can shrink to nothing, so the minimum is 0; the maximum is half of the 800
        // pixel div.
        QTest::newRow("percentage width") << "width='50%' height='40'" << 0 << 400;
        // The maximum is the width an svg falls back to when none is given.
        QTest::newRow("auto width, percentage height") << "style='height: 50%'" << 0 << 300;
        // Only the width and height count: a percentage minimum width does not shrink the box.
        QTest::newRow("percentage min-width") << "width='60' height='40' style='min-width: 10%'" << 80 << 80;
    }
    void widthBounds()
    {
        QFETCH(QString, attributes);
        // The div's fixed width is what percentages refer to: 50% gives 400, and a min-width of
        // 10% gives 80, which lifts a width of 60.
        SVGPage page(
            xhtml(QStringLiteral("<div style='width: 800px'>%1</div>").arg(inlineSVG(attributes, QString()))), false);
        page.layOut();
        orvel::RenderObject* svg = page.rendererById(QStringLiteral("svg"));
        QVERIFY(svg);
        svg->computeMinMaxWidths();
        QTEST(svg->minimumWidth(), "minimum");
        QTEST(svg->maximumWidth(), "maximum");
    }

    // Layout marks the SVG content it lays out without climbing: one layout settles the page.
    void oneLayoutSettles()
    {
        SVGPage page(drawing(QStringLiteral("<g><rect width='10' height='10'/><svg><circle r='5'/></svg></g>"
                                            "<defs><rect/></defs>")));
        // Starts from a page with nothing left to lay out, so marks found below come from the one
        // layout under test.
        page.settle();
        page.rendererById(QStringLiteral("root"))->markNeedsLayout(true);
        // Set to 0 after the root is marked, since that mark may itself ask for a layout. What
        // counts is a request made while laying out.
        page.view.relayouts = 0;
        page.root()->layout();
        // A repaint mark left behind would stop the next change's mark from climbing to the root.
        for (orvel::RenderObject* o = page.root(); o; o = o->nextInTreeOrder()) {
            QVERIFY2(!o->needsLayout(), o->debugClassName());
            QVERIFY2(!o->flag(orvel::RenderObject::PreLayoutRepaintPending), o->debugClassName());
        }
        QCOMPARE(page.view.relayouts, 0);
    }

    void boundingBoxes_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QRectF>("fill");
        QTest::addColumn<QRectF>("stroked");
        QTest::newRow("line, no stroke") << "<line id='o' x1='10' y1='10' x2='50' y2='30'/>" << QRectF(10, 10, 40, 20)
                                         << QRectF(10, 10, 40, 20);
        // Half the stroke width lies outside each edge: 10 - 2 = 8, and the size grows to 40 + 4 =
        // 44 by 20 + 4 = 24.
        QTest::newRow("rect with a stroke") << "<rect id='o' x='10' y='10' width='40' height='20' stroke='red' "
                                               "stroke-width='4'/>"
                                            << QRectF(10, 10, 40, 20) << QRectF(8, 8, 44, 24);
        // A rect without width has no box at all, and the stroke does not give it one.
        QTest::newRow("empty rect") << "<rect id='o' width='0' height='20' stroke='red'/>" << QRectF() << QRectF();
        QTest::newRow("empty group") << "<g id='o'/>" << QRectF() << QRectF();
        // The group's own translate is left out, but a child's counts: the second rect starts at
        // 30 + 5 = 35 and ends at 45. From 10 to 45 is 35 wide, and from 10 to 30 is 20 high.
        QTest::newRow("group of two rects, in its own coordinates")
            << "<g id='o' transform='translate(100, 100)'><rect x='10' y='10' width='10' height='10'/>"
               "<rect transform='translate(5, 0)' x='30' y='20' width='10' height='10'/></g>"
            << QRectF(10, 10, 35, 20) << QRectF(10, 10, 35, 20);
    }
    void boundingBoxes()
    {
        QFETCH(QString, body);
        SVGPage page(drawing(body));
        page.layOut();
        orvel::RenderObject* object = page.rendererById(QStringLiteral("o"));
        QTEST(object->localBoundingRect(false), "fill");
        QTEST(object->localBoundingRect(true), "stroked");
    }

    // A container takes a child over with its subtree: out of the other container's list, last in its own,
    // laid out and counted in its box there; a container that would take over its own ancestor keeps still.
    void containerTakesOverAChild()
    {
        SVGPage page(drawing(QStringLiteral("<g id='from'><rect id='r' x='10' y='10' width='10' height='10'/>"
                                            "<rect id='s' x='40' y='10' width='10' height='10'/></g>"
                                            "<g id='to' transform='translate(100, 0)'><g id='inner'/></g>")));
        page.layOut();
        auto* from = static_cast<Virel::RenderSVGContainer*>(page.rendererById(QStringLiteral("from")));
        auto* to = static_cast<Virel::RenderSVGContainer*>(page.rendererById(QStringLiteral("to")));
        orvel::RenderObject* rect = page.rendererById(QStringLiteral("r"));
        QVERIFY(from && to && rect);
        to->takeOverChild(rect);
        QCOMPARE(rect->parent(), to);
        QCOMPARE(to->lastChild(), rect);
        QCOMPARE(from->firstChild(), page.rendererById(QStringLiteral("s")));
        QCOMPARE(from->firstChild()->previousSibling(), nullptr);
        // The moved child has to be laid out again under its new parent, and the boxes below are
        // read after that layout.
        QVERIFY(rect->needsLayout());
        page.root()->layout();
        // Without r the first group shrinks to s. The second counts r in its own coordinates, so
        // its translate of 100 is not in the box.
        QCOMPARE(from->localBoundingRect(false), QRectF(40, 10, 10, 10));
        QCOMPARE(to->localBoundingRect(false), QRectF(10, 10, 10, 10));
        auto* inner = static_cast<Virel::RenderSVGContainer*>(page.rendererById(QStringLiteral("inner")));
        // The container inner is a child of to, so taking over its parent would close a loop in
        // the tree, and so would taking over itself. Both calls have to leave the tree as it was.
        inner->takeOverChild(to);
        inner->takeOverChild(inner);
        QCOMPARE(inner->parent(), to);
        QCOMPARE(inner->firstChild(), nullptr);
    }

    void fillContains_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("fillRequired");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("inside");
        // A point in the hole lies inside both squares. Even-odd counts two crossings and calls it
        // outside. Nonzero adds two turns in the same direction, 2, and calls it inside, which is
        // why both squares must run the same way round.
        QTest::newRow("evenodd, in the hole") << "fill-rule: evenodd" << true << QPointF(50, 50) << false;
        QTest::newRow("evenodd, in the ring") << "fill-rule: evenodd" << true << QPointF(10, 10) << true;
        QTest::newRow("nonzero, in the hole") << "fill-rule: nonzero" << true << QPointF(50, 50) << true;
        QTest::newRow("outside") << "" << false << QPointF(150, 50) << false;
        // With fillRequired set, a shape with no fill contains nothing; without it the geometry
        // alone decides.
        QTest::newRow("no fill, fill required") << "fill: none" << true << QPointF(10, 10) << false;
        QTest::newRow("no fill, not required") << "fill: none" << false << QPointF(10, 10) << true;
    }
    void fillContains()
    {
        QFETCH(QString, style);
        // A 100 x 100 square with a 50 x 50 hole in the middle, both drawn the same way round.
        SVGPage page(drawing(
            QStringLiteral("<path id='ring' d='M0 0 H100 V100 H0 Z M25 25 H75 V75 H25 Z' style='%1'/>").arg(style)));
        page.layOut();
        auto* ring = static_cast<RenderPath*>(page.rendererById(QStringLiteral("ring")));
        QVERIFY(ring && ring->isSVGPathObject());
        QFETCH(bool, fillRequired);
        QFETCH(QPointF, point);
        QTEST(ring->fillContains(FloatPoint(point), fillRequired), "inside");
    }

    // Only the foreground phase draws a shape.
    void pathPaintsInTheForegroundOnly()
    {
        SVGPage page(drawing(QStringLiteral("<rect id='r' width='50' height='50'/>")));
        page.layOut();
        orvel::RenderObject* rect = page.rendererById(QStringLiteral("r"));
        // Each of these phases is painted by itself; a null area means that it left no mark.
        for (int phase : {orvel::PaintPhaseBackground, orvel::PaintPhaseFloats, orvel::PaintPhaseOutline,
                 orvel::PaintPhaseSelection})
            QVERIFY(paintedArea(paintObject(rect, phase)).isNull());
        QCOMPARE(paintedArea(paintObject(rect, orvel::PaintPhaseForeground)), QRect(0, 0, 50, 50));
    }
};

// Pages are laid out and painted here, so this test runs with a full application, where the path
// tests make do with a core one.
QTEST_MAIN(SVGRenderersTest)
#include "tst_svg_renderers.moc"
