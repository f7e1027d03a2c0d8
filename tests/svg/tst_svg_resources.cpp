/*
 * Checks how SVG paint servers and clippers find the elements that use them, prepare a painter,
 * and draw. Tests that need a document build a small page with drawing(), hang a hand-made
 * resource on a test element, then paint or update the page and look at client counts, layout
 * flags or pixels. Others drive a server or clipper directly on a QPainter or read the QGradient
 * it makes. Slots ending in _data supply the rows that the slot of the same name fetches by column
 * name. The TestSVGElement switches are static, so init() sets them before each run of a test and
 * cleanup() puts them back.
 */
#include "svg_fixture.h"

#include "core/local_name_ids.h"
#include "css/svg_css_value_impl.h"
#include "style/render_style.h"
#include "style/svg_style_block.h"
#include "svg/render_path.h"
#include "svg/svg_paint_server.h"
#include "svg/svg_resource.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QtTest>

using namespace Virel;

namespace {

// Wraps the body in a 100 x 100 root whose id is root, which clientLeavesWithItsRenderer() uses to
// remove a child. The body goes in through a single arg() call, so a percent sign inside it is
// left alone.
QString drawing(const QString& body)
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' id='root' width='100' height='100'>%1</svg>")
        .arg(body);
}

// The casts are unchecked: the id must name an element that really is an SVGStyledElement, as the
// rects in these tests are.
SVGStyledElement* styled(const SVGPage& page, const char* id)
{
    return static_cast<SVGStyledElement*>(static_cast<SVGElement*>(page.byId(QString::fromLatin1(id))));
}

// Keeps the order of the list and neither sorts nor clamps the offsets, so a test controls exactly
// what the server receives.
VirelBase::Vector<GradientStop> stops(std::initializer_list<std::pair<float, QColor>> list)
{
    VirelBase::Vector<GradientStop> made;
    for (const auto& stop : list)
        made.append(GradientStop {stop.first, stop.second});
    return made;
}

// A gradient server handed to the test element of the given id.
template <class Server> Server* feedServer(const SVGPage& page, const char* id)
{
    // Red to blue is only a starting value; a test that cares about the colours calls setStops()
    // again, which replaces the list. The raw pointer is returned so that the test can inspect the
    // same server the page uses.
    auto* server = new Server;
    server->setStops(stops({{0, Qt::red}, {1, Qt::blue}}));
    page.testElement(QString::fromLatin1(id))->testResource = server;
    return server;
}

// Within a few steps of the colour in every channel: gradients are sampled at pixel centres.
bool near(QRgb pixel, const QColor& colour)
{
    // A horizontal gradient over 40 pixels has its first centre at 0.5 / 40 = 0.0125, so a red to
    // blue fill starts about 3 steps off pure red. The limit of 12 leaves room for that and for
    // rounding. Alpha is not compared.
    return qAbs(qRed(pixel) - colour.red()) <= 12 && qAbs(qGreen(pixel) - colour.green()) <= 12
        && qAbs(qBlue(pixel) - colour.blue()) <= 12;
}

// Puts a paint into one of the two slots of a style, for fill or for stroke.
void setPaint(orvel::RenderStyle* style, bool fill, DOM::SVGPaintImpl* paint)
{
    // The paint arrives straight from new, so a reference is held across the setter. After the
    // matching deref() the paint lives on through whatever reference the style holds.
    paint->ref();
    if (fill)
        style->accessSvgStyle().setFillPaint(paint);
    else
        style->accessSvgStyle().setStrokePaint(paint);
    paint->deref();
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, not just around each slot, so rows do
// not see each other's pages or switches.
class SVGResourcesTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The flag goes up before the tags are installed, and cleanup() takes the two down in the
        // opposite order.
        TestSVGElement::svgRenderers = true;
        TestSVGElement::install({DOM::SVG_LINEARGRADIENT, DOM::SVG_RADIALGRADIENT, DOM::SVG_CLIPPATH, DOM::SVG_STOP});
    }
    void cleanup()
    {
        // The tag list has to match the one in init(); a tag left out here would stay installed
        // for the tests that follow.
        TestSVGElement::install(
            {DOM::SVG_LINEARGRADIENT, DOM::SVG_RADIALGRADIENT, DOM::SVG_CLIPPATH, DOM::SVG_STOP}, false);
        TestSVGElement::svgRenderers = false;
    }

    // A client that goes leaves the resource: invalidating it afterwards touches nothing freed
    // (the arena poisons freed renderers, and a freed element is caught by the sanitizer).
    void clientLeavesWithItsRenderer_data()
    {
        // Two ways for a client to go: the whole element leaves the tree, or it stays and only
        // loses its renderer.
        QTest::addColumn<bool>("removeElement");
        QTest::newRow("element removed") << true;
        QTest::newRow("renderer gone, element kept") << false;
    }
    void clientLeavesWithItsRenderer()
    {
        QFETCH(bool, removeElement);
        // The rect refers backwards to the gradient and forwards to the clip path, so both
        // directions of reference are covered in one page.
        SVGPage page(drawing(QStringLiteral(
            "<linearGradient id='g'/><rect id='r' width='50' height='50' fill='url(#g)' clip-path='url(#c)'/>"
            "<clipPath id='c'/>")));
        auto* server = feedServer<SVGPaintServerLinearGradient>(page, "g");
        auto* clipper = new SVGResourceClipper;
        clipper->addClipData(VectorPath::makeRect(FloatRect(0, 0, 10, 10)), 0, false);
        page.testElement(QStringLiteral("c"))->testResource = clipper;
        // Painting is what resolves the two references here, so the counts below are taken after
        // it. One rect makes one client for each resource.
        page.paint();
        SVGStyledElement* rect = styled(page, "r");
        QCOMPARE(server->clientCount(), 1);
        QCOMPARE(clipper->clientCount(), 1);
        QCOMPARE(SVGResource::resourceOfClient(rect, SVGResource::PaintServerType), server);

        int code = 0;
        if (removeElement) {
            page.byId(QStringLiteral("root"))->removeChild(rect, code);
        } else {
            // With display: none the element stays in the tree without a renderer. The change
            // takes effect in updateRendering(), so the renderer is checked after that call.
            rect->setAttribute(DOM::DOMString("style"), DOM::DOMString("display: none"), code);
            page.document->updateRendering();
            QVERIFY(!rect->renderer());
            QVERIFY(!SVGResource::resourceOfClient(rect, SVGResource::PaintServerType));
        }
        QCOMPARE(code, 0);
        // Both registrations must be gone, whichever way the client left, before the resources are
        // invalidated below.
        QCOMPARE(server->clientCount(), 0);
        QCOMPARE(clipper->clientCount(), 0);
        server->invalidate();
        clipper->invalidate();
    }

    // The registry keeps one server per client: the new reference replaces the old one.
    void shapeSwitchingGradientsIsClientOfTheNewOne()
    {
        SVGPage page(drawing(QStringLiteral(
            "<linearGradient id='a'/><linearGradient id='b'/><rect id='r' width='50' height='50' fill='url(#a)'/>")));
        // Both servers exist from the start, so the switch is a change of reference alone and not
        // the arrival of a new resource.
        auto* first = feedServer<SVGPaintServerLinearGradient>(page, "a");
        auto* second = feedServer<SVGPaintServerLinearGradient>(page, "b");
        page.paint();
        SVGStyledElement* rect = styled(page, "r");
        QVERIFY(first->hasClient(rect));

        int code = 0;
        rect->setAttribute(DOM::DOMString("fill"), DOM::DOMString("url(#b)"), code);
        page.document->updateRendering();
        // The second paint makes the rect look up its fill again, which is when it moves from one
        // server to the other.
        page.paint();
        QVERIFY(!first->hasClient(rect));
        QVERIFY(second->hasClient(rect));

        // The attribute change may leave layout pending. Settling clears that, so a layout flag
        // seen below can only come from invalidate().
        page.settle();
        // The old server is invalidated first: once the new one has marked the rect for layout,
        // the check that the old one leaves it alone would mean nothing.
        first->invalidate();
        QVERIFY(!rect->renderer()->needsLayout());
        second->invalidate();
        QVERIFY(rect->renderer()->needsLayout());
    }

    // A stop's new style rebuilds the gradient it stands in: the gradient's clients lay out again.
    void stopStyleInvalidatesItsGradient()
    {
        SVGPage page(drawing(QStringLiteral("<linearGradient id='g'><stop id='s' offset='0'/></linearGradient>"
                                            "<rect id='r' width='50' height='50' fill='url(#g)'/>")));
        feedServer<SVGPaintServerLinearGradient>(page, "g");
        // Establishes that both the stop and the gradient have renderers, although neither draws
        // anything by itself, before the test depends on a style change of the stop.
        QCOMPARE(page.rendererById(QStringLiteral("s"))->debugClassName(), "RenderSVGGradientStop");
        QCOMPARE(page.rendererById(QStringLiteral("g"))->debugClassName(), "RenderSVGHiddenContainer");
        // The paint registers the rect with the gradient and settle() finishes pending layout.
        // Without the first there would be no client to notify, and without the second the final
        // check could pass for the wrong reason.
        page.paint();
        page.settle();
        int code = 0;
        // Only the stop is touched. The rect's own attributes stay as they are, so its need for
        // layout must have come by way of the gradient.
        page.byId(QStringLiteral("s"))->setAttribute(DOM::DOMString("stop-color"), DOM::DOMString("lime"), code);
        page.document->updateRendering();
        QVERIFY(page.rendererById(QStringLiteral("r"))->needsLayout());
    }

    void resourceLookUp_data()
    {
        // The reference is a bare id without a leading #, and the second column says whether a
        // clipper should be found under it.
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("clipper");
        QTest::newRow("clip path") << "c" << true;
        QTest::newRow("gradient is no clip path") << "g" << false;
        QTest::newRow("element without a resource") << "r" << false;
        QTest::newRow("missing id") << "missing" << false;
        QTest::newRow("empty id") << "" << false;
    }
    void resourceLookUp()
    {
        QFETCH(QString, reference);
        SVGPage page(drawing(QStringLiteral("<linearGradient id='g'/><clipPath id='c'/><rect id='r'/>")));
        feedServer<SVGPaintServerLinearGradient>(page, "g");
        page.testElement(QStringLiteral("c"))->testResource = new SVGResourceClipper;
        // A match needs both an existing resource and the right type: g does have a resource, but
        // a paint server, so the result for it must be null.
        SVGResourceClipper* found = SVGResourceClipper::clipperById(page.document, DOM::DOMString(reference));
        QFETCH(bool, clipper);
        QCOMPARE(found != nullptr, clipper);
        // Shows that g is found by the untyped look-up, so the null result in the gradient row
        // comes from its type and not from a failed search. The cast gives QCOMPARE two operands
        // of the same type.
        QCOMPARE(SVGResource::resourceById(page.document, DOM::DOMString("g"))->resourceType(),
            int(SVGResource::PaintServerType));
    }

    void paintLookUp_data()
    {
        // The type column picks the SVGPaintImpl constructor in paintLookUp(), and colour stays
        // invalid in rows whose paint carries none.
        QTest::addColumn<bool>("fill");
        QTest::addColumn<int>("type");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("expected"); // invalid: no server
        // A default-constructed QColor is invalid, which lets one column say both whether a server
        // is expected and which colour it has.
        const QColor none;
        QTest::newRow("fill none") << true << 101 << QColor() << none;
        QTest::newRow("stroke none") << false << 101 << QColor() << none;
        // This row and the next differ only in the target: with a missing reference and no
        // fallback, fill turns black while stroke gets no server. The invalid colour rows at the
        // end follow the same split.
        QTest::newRow("fill missing uri is black") << true << 107 << QColor() << QColor(Qt::black);
        QTest::newRow("stroke missing uri draws nothing") << false << 107 << QColor() << none;
        QTest::newRow("missing uri with a colour") << false << 105 << QColor(Qt::green) << QColor(Qt::green);
        // The fallbacks a reference names: nothing, the current colour, a colour with an ICC colour.
        QTest::newRow("fill missing uri, none") << true << 103 << QColor() << none;
        QTest::newRow("stroke missing uri, none") << false << 103 << QColor() << none;
        QTest::newRow("fill missing uri, current colour") << true << 104 << QColor() << QColor(Qt::magenta);
        QTest::newRow("stroke missing uri, current colour") << false << 104 << QColor() << QColor(Qt::magenta);
        QTest::newRow("missing uri, colour and ICC colour") << true << 106 << QColor(Qt::green) << QColor(Qt::green);
        QTest::newRow("fill current colour") << true << 102 << QColor() << QColor(Qt::magenta);
        QTest::newRow("stroke current colour") << false << 102 << QColor() << QColor(Qt::magenta);
        QTest::newRow("fill colour") << true << 1 << QColor(Qt::red) << QColor(Qt::red);
        QTest::newRow("fill invalid colour is black") << true << 1 << QColor() << QColor(Qt::black);
        QTest::newRow("stroke invalid colour draws nothing") << false << 1 << QColor() << none;
    }
    void paintLookUp()
    {
        QFETCH(bool, fill);
        QFETCH(int, type);
        QFETCH(QColor, colour);
        // Magenta appears nowhere else in the rows' inputs, so a result of magenta can only be the
        // element's current colour and not the black default or a given colour.
        SVGPage page(drawing(QStringLiteral("<rect id='r' width='10' height='10' style='color: magenta'/>")));
        orvel::RenderObject* rect = page.rendererById(QStringLiteral("r"));
        // The paint is set on a copy, which leaves the style held by the renderer unchanged. The
        // copy is referenced here and released at the end of the test.
        auto* style = new orvel::RenderStyle(*rect->style());
        style->ref();
        // The order of the conditions matters: 107, 105 and 1 are taken out first, so the branch
        // for 103 and up sees only 103, 104 and 106, and the last one only 101 and 102. For 106
        // the green colour is passed as its name, #00ff00; for 103 and 104 the name is empty.
        DOM::SVGPaintImpl* paint = type == 107 ? new DOM::SVGPaintImpl(DOM::DOMString("url(#missing)"))
            : type == 105                      ? new DOM::SVGPaintImpl(DOM::DOMString("url(#missing)"), colour)
            : type == 1                        ? new DOM::SVGPaintImpl(colour)
            : type >= 103                      ? new DOM::SVGPaintImpl(type, DOM::DOMString("url(#missing)"),
                                       DOM::DOMString(colour.isValid() ? colour.name() : QString()), DOM::DOMString())
                                               : new DOM::SVGPaintImpl(type);
        setPaint(style, fill, paint);
        SVGPaintServer* server = fill ? SVGPaintServer::paintServerForFill(style, rect)
                                      : SVGPaintServer::paintServerForStroke(style, rect);
        QFETCH(QColor, expected);
        // An invalid expected colour means that the server must be null.
        QCOMPARE(server != nullptr, expected.isValid());
        if (server) {
            // The kind is compared before the cast below, since QCOMPARE leaves the function on a
            // mismatch and the cast itself checks nothing.
            QCOMPARE(server->serverKind(), int(SVGPaintServer::SolidKind));
            QCOMPARE(static_cast<SVGPaintServerSolid*>(server)->colour(), expected);
        }
        style->deref();
    }

    void strokePen_data()
    {
        // The column types match what the QPen getters return, or the int casts in strokePen(),
        // because QTEST fetches a column as the type of the actual value.
        QTest::addColumn<QString>("declarations");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("cap");
        QTest::addColumn<int>("join");
        QTest::addColumn<double>("miterLimit");
        // A default QPen has a square cap, a bevel join and a miter limit of 2, so flat, miter and
        // 4 show that the style's values were written to the pen.
        QTest::newRow("initial") << "" << 1.0 << int(Qt::FlatCap) << int(Qt::SvgMiterJoin) << 4.0;
        // A QPen of width 0 is not invisible in Qt but a line one device pixel wide at any scale,
        // so the expected 1 is a real width that scales with the painter.
        QTest::newRow("width 0 gives 1") << "stroke-width: 0" << 1.0 << int(Qt::FlatCap) << int(Qt::SvgMiterJoin)
                                         << 4.0;
        // The unit is dropped: 3em becomes 3, not three times the font size.
        QTest::newRow("width in em is its number")
            << "stroke-width: 3em" << 3.0 << int(Qt::FlatCap) << int(Qt::SvgMiterJoin) << 4.0;
        QTest::newRow("round") << "stroke-linecap: round; stroke-linejoin: round" << 1.0 << int(Qt::RoundCap)
                               << int(Qt::RoundJoin) << 4.0;
        QTest::newRow("square and bevel") << "stroke-linecap: square; stroke-linejoin: bevel; stroke-miterlimit: 9"
                                          << 1.0 << int(Qt::SquareCap) << int(Qt::BevelJoin) << 9.0;
    }
    void strokePen()
    {
        QFETCH(QString, declarations);
        // The declarations are filled in before drawing() sees the string, so its own arg() has
        // just the one placeholder to replace.
        SVGPage page(
            drawing(QStringLiteral("<rect id='r' width='10' height='10' stroke='red' style='%1'/>").arg(declarations)));
        orvel::RenderObject* rect = page.rendererById(QStringLiteral("r"));
        SVGPaintServer* server = SVGPaintServer::paintServerForStroke(rect->style(), rect);
        QVERIFY(server);
        // The image only gives the painter a device; no pixel of it is read.
        QImage image(10, 10, QImage::Format_RGB32);
        QPainter painter(&image);
        // A plain colour needs no bounding box, so the path may be null here. After prepare() the
        // pen is set on the painter, where the checks below read it.
        QVERIFY(server->prepare(&painter, nullptr, rect, SVGPaintServer::StrokeTarget, false));
        const QPen pen = painter.pen();
        QTEST(pen.widthF(), "width");
        QTEST(int(pen.capStyle()), "cap");
        QTEST(int(pen.joinStyle()), "join");
        QTEST(pen.miterLimit(), "miterLimit");
        QCOMPARE(pen.style(), Qt::SolidLine);
        QCOMPARE(pen.color(), QColor(Qt::red));
    }

    // Geometry of the default gradients on a 100 x 50 box at (10, 10): the brush maps the
    // gradient's own coordinates into user space.
    void gradientGeometry_data()
    {
        // The expected points are in user space. For the box units, (x, y) maps to (10 + 100x, 10
        // + 50y), so the linear end (1, 0) lands on (110, 10) and the radial centre (0.5, 0.5) on
        // (60, 35).
        QTest::addColumn<bool>("radial");
        QTest::addColumn<bool>("boundingBox");
        QTest::addColumn<QPointF>("from"); // start, or the centre
        QTest::addColumn<QPointF>("to"); // end, or the point one radius to the right
        // One radius to the right and one down are 50 and 25 units in the box. A circle would give
        // equal distances, so without this point the test could not tell the two shapes apart.
        // Linear rows leave it empty.
        QTest::addColumn<QPointF>("below"); // radial: one radius down
        QTest::newRow("linear, bounding box") << false << true << QPointF(10, 10) << QPointF(110, 10) << QPointF();
        QTest::newRow("linear, user space") << false << false << QPointF(0, 0) << QPointF(1, 0) << QPointF();
        // An ellipse with the box's proportions, not a circle of 55.9.
        QTest::newRow("radial, bounding box") << true << true << QPointF(60, 35) << QPointF(110, 35) << QPointF(60, 60);
        QTest::newRow("radial, user space") << true << false << QPointF(0.5, 0.5) << QPointF(1, 0.5) << QPointF(0.5, 1);
    }
    void gradientGeometry()
    {
        QFETCH(bool, radial);
        QFETCH(bool, boundingBox);
        const VectorPath path = VectorPath::makeRect(FloatRect(10, 10, 100, 50));
        SVGPaintServerLinearGradient linear;
        linear.setEnd(FloatPoint(1, 0));
        SVGPaintServerRadialGradient circle;
        circle.setCentre(FloatPoint(0.5, 0.5));
        circle.setFocalPoint(FloatPoint(0.5, 0.5));
        circle.setRadius(0.5);
        // The cast gives both arms a common base type, so server is a reference to one of the two
        // locals and no copy is made.
        SVGPaintServerGradient& server = radial ? static_cast<SVGPaintServerGradient&>(circle) : linear;
        server.setBoundingBoxUnits(boundingBox);
        // The gradient keeps its own coordinates, and the box enters through brushTransform(). The
        // two are therefore tested as a pair, by mapping the points of one through the other.
        const QGradient gradient = server.makeQtGradient(nullptr, &path);
        const AffineMatrix brush = server.brushTransform(&path);
        QPointF from;
        QPointF to;
        QPointF below;
        if (radial) {
            // Qt's gradient classes add no data of their own to QGradient, which is why the value
            // returned as the base can be read as the derived type here.
            const auto& g = static_cast<const QRadialGradient&>(gradient);
            // With focus and centre set to the same point, clamping must not move the focus.
            QCOMPARE(g.focalPoint(), g.center());
            from = g.center();
            to = g.center() + QPointF(g.radius(), 0);
            below = g.center() + QPointF(0, g.radius());
        } else {
            const auto& g = static_cast<const QLinearGradient&>(gradient);
            from = g.start();
            to = g.finalStop();
        }
        QTEST(brush.transformPoint(from), "from");
        QTEST(brush.transformPoint(to), "to");
        if (radial)
            QTEST(brush.transformPoint(below), "below");
    }

    void focalPointClamp_data()
    {
        // The circle is centred on (50, 50) with radius 10. A focus outside is pulled in to 0.99
        // of the radius along its own direction: 50 + 9.9 = 59.9 on the right and 50 - 9.9 = 40.1
        // on the left or above. The point (52, 53) is about 3.6 from the centre and stays.
        QTest::addColumn<QPointF>("focus");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("outside to the right") << QPointF(80, 50) << QPointF(59.9, 50);
        QTest::newRow("outside to the left") << QPointF(20, 50) << QPointF(40.1, 50);
        QTest::newRow("outside above") << QPointF(50, 0) << QPointF(50, 40.1);
        QTest::newRow("inside stays") << QPointF(52, 53) << QPointF(52, 53);
    }
    void focalPointClamp()
    {
        QFETCH(QPointF, focus);
        SVGPaintServerRadialGradient server;
        // In user space the numbers are taken as they stand, so no path is needed and
        // makeQtGradient() gets null for it.
        server.setBoundingBoxUnits(false);
        server.setCentre(FloatPoint(50, 50));
        server.setRadius(10);
        server.setFocalPoint(FloatPoint(focus));
        const QGradient gradient = server.makeQtGradient(nullptr, nullptr);
        const QPointF focal = static_cast<const QRadialGradient&>(gradient).focalPoint();
        QFETCH(QPointF, expected);
        // The server takes float points, so the comparison allows for their rounding; the margin
        // is still far smaller than the 0.1 between the clamped focus and the circle.
        QVERIFY2(qAbs(focal.x() - expected.x()) < 1e-4 && qAbs(focal.y() - expected.y()) < 1e-4,
            qPrintable(QStringLiteral("%1, %2").arg(focal.x()).arg(focal.y())));
    }

    void stopsAsQtTakesThem_data()
    {
        // The offsets go to the server as listed; expected holds the positions Qt should have
        // afterwards, which can be fewer.
        QTest::addColumn<QVector<double>>("offsets");
        QTest::addColumn<float>("factor");
        QTest::addColumn<QVector<double>>("expected");
        // Which stop of the list each of Qt's stops takes its colour from.
        QTest::addColumn<QVector<int>>("sources");
        QTest::addColumn<int>("alpha");
        // The gap that keeps stops at one offset apart. QGradient::setColorAt() replaces a stop
        // already at the same position, so equal offsets would lose a colour and turn a hard edge
        // into a blend.
        const double hair = 1e-6;
        QTest::newRow("in order") << QVector<double> {0, 0.5, 1} << 1.0f << QVector<double> {0, 0.5, 1}
                                  << QVector<int> {0, 1, 2} << 255;
        // The offsets -0.5 and 1.5 become 0 and 1, and each stop keeps its colour.
        QTest::newRow("outside 0 to 1 clamped")
            << QVector<double> {-0.5, 1.5} << 1.0f << QVector<double> {0, 1} << QVector<int> {0, 1} << 255;
        // The 0.2 follows 0.5, so it is first raised to 0.5 and then moved one hair further, to
        // 0.500001. It is not sorted to the front.
        QTest::newRow("decreasing kept in order, a hard edge")
            << QVector<double> {0.5, 0.2, 1} << 1.0f << QVector<double> {0.5, 0.5 + hair, 1} << QVector<int> {0, 1, 2}
            << 255;
        QTest::newRow("two at one offset, a hard edge")
            << QVector<double> {0, 0.7, 0.7, 1} << 1.0f << QVector<double> {0, 0.7, 0.7 + hair, 1}
            << QVector<int> {0, 1, 2, 3} << 255;
        QTest::newRow("three at one offset")
            << QVector<double> {0, 0.5, 0.5, 0.5, 1} << 1.0f << QVector<double> {0, 0.5, 0.5 + hair, 0.5 + 2 * hair, 1}
            << QVector<int> {0, 1, 2, 3, 4} << 255;
        QTest::newRow("two at the start")
            << QVector<double> {0, 0, 1} << 1.0f << QVector<double> {0, hair, 1} << QVector<int> {0, 1, 2} << 255;
        // Nothing may lie beyond 1, so here the earlier stop gives way downwards to 1 - hair and
        // the last one keeps 1.
        QTest::newRow("two at the end") << QVector<double> {0, 1, 1} << 1.0f << QVector<double> {0, 1 - hair, 1}
                                        << QVector<int> {0, 1, 2} << 255;
        // There is room for two stops at the end. Stop 1 moves to 1 - hair, stops 2 and 3 both
        // land on 1, and the later one wins, which leaves the sources 0, 1 and 3.
        QTest::newRow("three at the end, the last two merge")
            << QVector<double> {0, 1, 1, 1} << 1.0f << QVector<double> {0, 1 - hair, 1} << QVector<int> {0, 1, 3}
            << 255;
        // Half of 255 is 127.5, and the expected alpha is that value cut down to 127.
        QTest::newRow("opacity scales the alpha")
            << QVector<double> {0, 1} << 0.5f << QVector<double> {0, 1} << QVector<int> {0, 1} << 127;
    }
    void stopsAsQtTakesThem()
    {
        QFETCH(QVector<double>, offsets);
        QFETCH(float, factor);
        SVGPaintServerLinearGradient server;
        VirelBase::Vector<GradientStop> list;
        // The red channel carries the index of the stop, so the colour read back from Qt tells
        // which input it came from even when stops were moved or merged.
        for (int i = 0; i < offsets.size(); ++i)
            list.append(GradientStop {float(offsets[i]), QColor(i, 0, 0)});
        server.setStops(list);
        QLinearGradient gradient;
        server.addStops(gradient, factor);
        QFETCH(QVector<double>, expected);
        QFETCH(QVector<int>, sources);
        // The sizes are compared first because the loop below indexes Qt's stops by the expected
        // count.
        QCOMPARE(gradient.stops().size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            // The margin covers the trip through float but is smaller than the hair of 1e-6, so a
            // stop that was not moved apart still fails.
            QVERIFY2(qAbs(gradient.stops()[i].first - expected[i]) < 2e-7,
                qPrintable(QStringLiteral("stop %1 at %2").arg(i).arg(gradient.stops()[i].first, 0, 'g', 12)));
            QCOMPARE(gradient.stops()[i].second.red(), sources[i]);
            QTEST(gradient.stops()[i].second.alpha(), "alpha");
        }
    }

    // Many sub-paths under a wide pen are stroked one by one: the picture is the one stroke Qt
    // draws of the whole path, with overlaps laid on once also for a pen that is not opaque.
    void wideStrokeOfManySubpaths_data()
    {
        QTest::addColumn<QPen>("pen");
        QTest::addColumn<qreal>("scale");
        QPen opaque(QColor(20, 40, 200), 60);
        opaque.setCapStyle(Qt::RoundCap);
        // With a width of 60 and columns 18 apart, each stroke covers several neighbours, which is
        // where drawing sub-paths separately could differ from a single stroke.
        QTest::newRow("opaque, round caps") << opaque << qreal(1);
        QPen translucent(QColor(200, 0, 0, 128), 60);
        translucent.setCapStyle(Qt::RoundCap);
        QTest::newRow("translucent, round caps") << translucent << qreal(1);
        QPen square(QColor(0, 120, 0, 200), 15);
        square.setCapStyle(Qt::SquareCap);
        square.setJoinStyle(Qt::RoundJoin);
        // The pen is 15 wide, but the painter scales by 4, so it covers 60 device pixels. The row
        // exercises a pen that is wide only after the transform.
        QTest::newRow("translucent, scaled up to wide") << square << qreal(4);
        QLinearGradient gradient(0, 0, 200, 0);
        // The alpha runs from 100 to 255 across the picture, so both the colour and the
        // transparency of the pen vary from place to place.
        gradient.setColorAt(0, QColor(255, 0, 0, 100));
        gradient.setColorAt(1, QColor(0, 0, 255, 255));
        QPen shaded(QBrush(gradient), 50);
        shaded.setCapStyle(Qt::RoundCap);
        QTest::newRow("gradient") << shaded << qreal(1);
        QTest::newRow("narrow: one stroke") << QPen(QColor(0, 0, 0, 100), 3) << qreal(1);
    }
    void wideStrokeOfManySubpaths()
    {
        QFETCH(QPen, pen);
        QFETCH(qreal, scale);
        QPainterPath path;
        // Sixty small V shapes in ten columns and six rows. The integer division gives the row: i
        // = 23 is column 3 of row 2 and starts at (64, 70).
        for (int i = 0; i < 60; ++i) {
            path.moveTo((i % 10) * 18 + 10, (i / 10) * 30 + 10);
            path.lineTo((i % 10) * 18 + 12, (i / 10) * 30 + 15);
            path.lineTo((i % 10) * 18 + 14, (i / 10) * 30 + 10);
        }
        // Both pictures use the same background, antialiasing and scale, so the stroking call is
        // the only difference between them.
        const auto draw = [&](bool ours) {
            QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.scale(scale, scale);
            if (ours)
                SVGPaintServer::strokeWithPen(&painter, path, pen);
            else
                painter.strokePath(path, pen);
            return image;
        };
        const QImage mine = draw(true);
        const QImage reference = draw(false);
        int differing = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                const QRgb a = mine.pixel(x, y);
                const QRgb b = reference.pixel(x, y);
                // Painting an overlap twice would show clearly: with the red pen of alpha 128 on
                // white, green drops to about 127 after one layer and to about 63 after two, far
                // more than the 8 steps allowed.
                if (qAbs(qRed(a) - qRed(b)) > 8 || qAbs(qGreen(a) - qGreen(b)) > 8 || qAbs(qBlue(a) - qBlue(b)) > 8)
                    ++differing;
            }
        }
        // Edges may round a shade apart where antialiased strokes meet.
        QVERIFY2(differing < 200, qPrintable(QString::number(differing)));
    }

    // What a gradient fill draws on a 40 x 40 rect, by its stops.
    void gradientFill_data()
    {
        // The left and right columns are the colours expected at the first and last pixel column
        // of the rect.
        QTest::addColumn<QVector<QColor>>("colours");
        QTest::addColumn<QColor>("left");
        QTest::addColumn<QColor>("right");
        QTest::newRow("no stops paints nothing") << QVector<QColor> {} << QColor(Qt::white) << QColor(Qt::white);
        QTest::newRow("one stop paints its colour")
            << QVector<QColor> {Qt::green} << QColor(Qt::green) << QColor(Qt::green);
        QTest::newRow("two stops") << QVector<QColor> {Qt::red, Qt::blue} << QColor(Qt::red) << QColor(Qt::blue);
    }
    void gradientFill()
    {
        QFETCH(QVector<QColor>, colours);
        SVGPage page(drawing(QStringLiteral("<linearGradient id='g'/>"
                                            "<rect id='r' x='10' y='10' width='40' height='40' fill='url(#g)'/>")));
        auto* server = feedServer<SVGPaintServerLinearGradient>(page, "g");
        // The end at (1, 0) makes the gradient run from left to right across the box, so the
        // samples at both ends show different stops.
        server->setEnd(FloatPoint(1, 0));
        VirelBase::Vector<GradientStop> list;
        // Offsets are spread evenly from 0 to 1, so two colours get 0 and 1. A single colour gets
        // 0 directly, because dividing by size - 1 would then be a division by zero.
        for (int i = 0; i < colours.size(); ++i)
            list.append(GradientStop {colours.size() > 1 ? float(i) / (colours.size() - 1) : 0.f, colours[i]});
        server->setStops(list);
        const QImage image = page.paint();
        QFETCH(QColor, left);
        QFETCH(QColor, right);
        // The rect covers x from 10 up to but not including 50, so 10 and 49 are its outermost
        // columns, and y = 30 is halfway down.
        QVERIFY2(near(image.pixel(10, 30), left), qPrintable(pixelName(image, 10, 30)));
        QVERIFY2(near(image.pixel(49, 30), right), qPrintable(pixelName(image, 49, 30)));
        // A point to the right of the rect must keep the page's white, so the fill stays within
        // the shape.
        QCOMPARE(pixelName(image, 60, 30), QStringLiteral("#ffffff"));
    }

    void fillOpacityScalesGradientStops()
    {
        SVGPage page(drawing(QStringLiteral("<linearGradient id='g'/><rect x='0' y='0' width='40' height='40' "
                                            "fill='url(#g)' fill-opacity='0.5'/>")));
        auto* server = feedServer<SVGPaintServerLinearGradient>(page, "g");
        // Both stops are blue, so the position of the sample does not matter and only the opacity
        // can change the result.
        server->setStops(stops({{0, Qt::blue}, {1, Qt::blue}}));
        server->setEnd(FloatPoint(1, 0));
        const QColor painted(page.paint().pixel(20, 20));
        // Half-opaque blue on white leaves red at about 127 and blue at 255. Full opacity would
        // give a red of 0.
        QVERIFY2(qAbs(painted.red() - 127) <= 2 && painted.blue() == 255, qPrintable(painted.name()));
    }

    // The owning gradient element writes its stops into the server before every use.
    void prepareAsksTheOwnerFirst()
    {
        struct Owner : SVGPaintServerGradient::Owner {
            void updatePaintServer() override
            {
                ++updates;
                server->setStops(stops({{0, Qt::green}}));
            }
            SVGPaintServerGradient* server = nullptr;
            int updates = 0;
        } owner;
        SVGPaintServerLinearGradient server(&owner);
        // The two objects point at each other, so this link is made after construction. It has to
        // be set before prepare(), because updatePaintServer() uses it without a check.
        owner.server = &server;
        SVGPage page(drawing(QStringLiteral("<rect id='r' width='10' height='10'/>")));
        const VectorPath path = VectorPath::makeRect(FloatRect(0, 0, 10, 10));
        QImage image(10, 10, QImage::Format_RGB32);
        QPainter painter(&image);
        QVERIFY(
            server.prepare(&painter, &path, page.rendererById(QStringLiteral("r")), SVGPaintServer::FillTarget, false));
        // One prepare() asks the owner once. The server had no stops of its own, so the green
        // brush below can only come from that call.
        QCOMPARE(owner.updates, 1);
        QCOMPARE(painter.brush().color(), QColor(Qt::green));
        // A new QPainter has a solid pen, which would outline the shape; preparing for a fill has
        // to turn it off.
        QCOMPARE(painter.pen().style(), Qt::NoPen);
    }

    // The clipper alone, on a painter of a 100 x 100 image.
    void applyClip_data()
    {
        // The shapes and rules columns run in parallel, one rule for each shape. An outside point
        // with a negative x means that the row has none to check.
        QTest::addColumn<QVector<QRectF>>("shapes");
        QTest::addColumn<QVector<int>>("rules");
        QTest::addColumn<bool>("boundingBox");
        QTest::addColumn<QPoint>("inside");
        QTest::addColumn<QPoint>("outside");
        QTest::newRow("no shapes leaves it unclipped")
            << QVector<QRectF> {} << QVector<int> {} << false << QPoint(95, 95) << QPoint(-1, -1);
        QTest::newRow("user space") << QVector<QRectF> {QRectF(0, 0, 50, 100)} << QVector<int> {0} << false
                                    << QPoint(25, 50) << QPoint(75, 50);
        // The left half of the box (20, 20, 60, 60).
        QTest::newRow("bounding box: left half")
            << QVector<QRectF> {QRectF(0, 0, 0.5, 1)} << QVector<int> {0} << true << QPoint(40, 50) << QPoint(60, 50);
        // Two overlapping squares: even-odd from the first leaves their overlap out.
        QTest::newRow("first shape's rule, evenodd")
            << QVector<QRectF> {QRectF(0, 0, 60, 60), QRectF(40, 40, 60, 60)} << QVector<int> {1, 0} << false
            << QPoint(20, 20) << QPoint(50, 50);
        // The same squares with the rules swapped: now the overlap at (50, 50) is painted, and
        // (20, 90) lies in neither square. If the second shape's rule counted, the overlap would
        // stay white.
        QTest::newRow("first shape's rule, nonzero")
            << QVector<QRectF> {QRectF(0, 0, 60, 60), QRectF(40, 40, 60, 60)} << QVector<int> {0, 1} << false
            << QPoint(50, 50) << QPoint(20, 90);
    }
    void applyClip()
    {
        QFETCH(QVector<QRectF>, shapes);
        QFETCH(QVector<int>, rules);
        QFETCH(bool, boundingBox);
        SVGResourceClipper clipper;
        for (int i = 0; i < shapes.size(); ++i)
            clipper.addClipData(VectorPath::makeRect(FloatRect(shapes[i])), rules[i], boundingBox);
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The box matters only for shapes added with bounding box units: there (0, 0, 0.5, 1)
        // becomes x from 20 to 50 and y from 20 to 80, which holds (40, 50) but not (60, 50).
        clipper.applyClip(&painter, FloatRect(20, 20, 60, 60));
        if (shapes.isEmpty())
            QVERIFY(!painter.hasClipping());
        // The fill covers the whole image, so what turns black is exactly what the clip lets
        // through.
        painter.fillRect(image.rect(), Qt::black);
        // Painting is ended before the pixels are read, so that everything drawn has reached the
        // image.
        painter.end();
        QFETCH(QPoint, inside);
        QFETCH(QPoint, outside);
        QCOMPARE(pixelName(image, inside.x(), inside.y()), QStringLiteral("#000000"));
        if (outside.x() >= 0)
            QCOMPARE(pixelName(image, outside.x(), outside.y()), QStringLiteral("#ffffff"));
    }

    // The clip joins the clip the painter had; it does not replace it.
    void applyClipIntersects()
    {
        SVGResourceClipper clipper;
        clipper.addClipData(VectorPath::makeRect(FloatRect(0, 0, 50, 100)), 0, false);
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The painter's own clip keeps the top 30 rows and the clipper keeps the left 50 columns,
        // so only the 50 x 30 corner may be painted.
        painter.setClipRect(QRect(0, 0, 100, 30));
        // The box can be empty because the shape was added in user space units.
        clipper.applyClip(&painter, FloatRect());
        painter.fillRect(image.rect(), Qt::black);
        painter.end();
        QCOMPARE(pixelName(image, 25, 10), QStringLiteral("#000000"));
        // This pixel lies in the clipper's shape but below the painter's own clip, so it would
        // turn black if the clip were replaced. The next one is the reverse case and would turn
        // black if the clipper had no effect.
        QCOMPARE(pixelName(image, 25, 60), QStringLiteral("#ffffff"));
        QCOMPARE(pixelName(image, 75, 10), QStringLiteral("#ffffff"));
    }
};

// The class with Q_OBJECT is defined in a source file, so the generated moc code is included below
// it, where the class is already known.
QTEST_MAIN(SVGResourcesTest)
#include "tst_svg_resources.moc"
