/*
 * Loads small SVG documents and checks how gradient elements read their attributes, gather stops,
 * follow href chains and fill their paint servers. Most tests wrap markup with drawing(), load it
 * into an SVGPage and fetch the element with gradient(). Tests of the effective values then call
 * refilled(), which updates the server from the element before it is read. The last tests go
 * further down the path: they paint a rectangle filled by the gradient and compare pixels, or
 * change the gradient and look for a layout request on that rectangle.
 */
#include "svg_fixture.h"

#include "core/local_name_ids.h"
#include "rendering/render_object.h"
#include "svg/svg_gradient_element.h"
#include "svg/svg_names.h"
#include "svg/svg_paint_server.h"

#include <QtTest>

using namespace Virel;

namespace {

// 200 by 100, so that user-space percentages of x and y differ.
QString drawing(const QString& body)
{
    // The xlink prefix is declared here because the bodies use xlink:href. The body is inserted by
    // a single arg() call, so percent signs in it, as in x1='50%', are left alone.
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                          "id='root' width='200' height='100'>%1</svg>")
        .arg(body);
}

// Returns null both for an unknown id and for an element that is not a gradient. Several tests use
// the result directly, so their markup must contain the id.
SVGGradientElement* gradient(const SVGPage& page, const char* id)
{
    DOM::ElementImpl* element = page.byId(QString::fromLatin1(id));
    return element ? dynamic_cast<SVGGradientElement*>(element) : nullptr;
}

// The server of the gradient, refilled from the element and its chain as a paint would.
SVGPaintServerGradient* refilled(SVGGradientElement* element)
{
    // The element keeps one server for its lifetime in these tests, so the pointer taken before
    // the update shows the refilled contents. The cast relies on a gradient's resource being a
    // gradient server.
    auto* server = static_cast<SVGPaintServerGradient*>(element->resource());
    element->updatePaintServer();
    return server;
}

void setAttribute(DOM::ElementImpl* element, const char* name, const QString& value)
{
    int code = 0;
    element->setAttribute(DOM::DOMString(name), DOM::DOMString(value), code);
    // A failed QCOMPARE returns from this helper only. The test is marked as failed, but its
    // caller carries on with the next statement.
    QCOMPARE(code, 0);
}

// Compares red, green and blue with a margin of 40 and ignores alpha. The margin is needed because
// the probes sit slightly inside the box: pixel 22 is about 2.5 / 80 along it, which already
// shifts red by some 8 levels.
bool near(QRgb pixel, const QColor& colour)
{
    return qAbs(qRed(pixel) - colour.red()) <= 40 && qAbs(qGreen(pixel) - colour.green()) <= 40
        && qAbs(qBlue(pixel) - colour.blue()) <= 40;
}

} // namespace

class SVGGradientElementsTest : public QObject {
    Q_OBJECT
private slots:
    void factoryAndRenderers()
    {
        SVGPage page(drawing(QStringLiteral("<linearGradient id='l'><stop id='s' offset='0'/></linearGradient>"
                                            "<radialGradient id='r'/>")));
        // Each cast fails unless the parser created the specific class for the tag, so these lines
        // check the element factory.
        QVERIFY(dynamic_cast<SVGLinearGradientElement*>(page.byId(QStringLiteral("l"))));
        QVERIFY(dynamic_cast<SVGRadialGradientElement*>(page.byId(QStringLiteral("r"))));
        QVERIFY(dynamic_cast<SVGStopElement*>(page.byId(QStringLiteral("s"))));
        QCOMPARE(page.rendererById(QStringLiteral("l"))->debugClassName(), "RenderSVGHiddenContainer");
        QCOMPARE(page.rendererById(QStringLiteral("s"))->debugClassName(), "RenderSVGGradientStop");
        // One server per element, of the element's kind, kept from the first request on.
        SVGResource* linear = gradient(page, "l")->resource();
        // QCOMPARE wants both sides of one type, so the enumerator is turned into an int.
        QCOMPARE(static_cast<SVGPaintServer*>(linear)->serverKind(), int(SVGPaintServer::LinearGradientKind));
        QCOMPARE(gradient(page, "l")->resource(), linear);
        QCOMPARE(static_cast<SVGPaintServer*>(gradient(page, "r")->resource())->serverKind(),
            int(SVGPaintServer::RadialGradientKind));
    }

    void stopOffsets_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<float>("offset");
        QTest::newRow("percent") << "offset='50%'" << 0.5f;
        QTest::newRow("number") << "offset='0.5'" << 0.5f;
        // Offsets outside 0 to 1 pass through the element and collectStops() unclamped, so code
        // reading the stops must expect values such as 1.5 or -1.
        QTest::newRow("above 100 percent kept") << "offset='150%'" << 1.5f;
        QTest::newRow("negative kept") << "offset='-1'" << -1.0f;
        // Text that does not parse gives 0, the same as a missing attribute.
        QTest::newRow("not a number") << "offset='abc'" << 0.0f;
        QTest::newRow("a lone percent sign") << "offset='%'" << 0.0f;
        QTest::newRow("no offset") << "" << 0.0f;
    }
    void stopOffsets()
    {
        QFETCH(QString, attribute);
        SVGPage page(
            drawing(QStringLiteral("<linearGradient id='g'><stop id='s' %1/></linearGradient>").arg(attribute)));
        auto* stop = dynamic_cast<SVGStopElement*>(page.byId(QStringLiteral("s")));
        QVERIFY(stop && stop->isStopKind());
        QTEST(stop->offset(), "offset");
        // The offset is checked a second time in the collected stops, to show that nothing alters
        // it on the way from the element.
        const VirelBase::Vector<GradientStop> stops = gradient(page, "g")->collectStops();
        QCOMPARE(int(stops.size()), 1);
        QTEST(stops[0].offset, "offset");
    }

    // Only direct child stops count, in document order, unsorted; the alpha is the opacity times 255,
    // truncated, and the stop colour's own alpha is not used.
    void collectStops()
    {
        // The stop inside the g is a grandchild and the rect is no stop, so three of the five
        // candidates remain. The first has the largest offset and must stay first.
        SVGPage page(drawing(QStringLiteral(
            "<linearGradient id='g'><stop offset='0.8' stop-color='red' stop-opacity='0.5'/>"
            "<g><stop offset='0.5'/></g><rect/><stop offset='0.2' style='stop-color: rgba(0, 0, 255, 0.1)'/>"
            "<stop offset='0.2' stop-opacity='0'/></linearGradient>")));
        const VirelBase::Vector<GradientStop> stops = gradient(page, "g")->collectStops();
        QCOMPARE(int(stops.size()), 3);
        QCOMPARE(stops[0].offset, 0.8f);
        // 0.5 * 255 = 127.5, cut to 127.
        QCOMPARE(stops[0].colour, QColor(255, 0, 0, 127));
        QCOMPARE(stops[1].offset, 0.2f);
        // The 0.1 inside rgba() is dropped. With no stop-opacity the opacity is 1, hence 255.
        QCOMPARE(stops[1].colour, QColor(0, 0, 255, 255));
        QCOMPARE(stops[2].offset, 0.2f);
        // Without a stop-color the colour is black, here with an opacity of 0.
        QCOMPARE(stops[2].colour, QColor(0, 0, 0, 0));
    }

    // A stop that is not attached has no style: it is skipped, not read.
    void unattachedStopIsSkipped()
    {
        // The empty drawing supplies the document that creates the elements and, later, a root to
        // attach them to.
        SVGPage page(drawing(QString()));
        int code = 0;
        const DOM::DOMString svg(DOM::SVG_NAMESPACE);
        DOM::ElementImpl* element = page.document->createElementNS(svg, DOM::DOMString("linearGradient"), &code);
        // The test holds its own reference while it uses the raw pointer, both before the element
        // has a parent and after. The deref() at the end pairs with it.
        element->ref();
        DOM::ElementImpl* stop = page.document->createElementNS(svg, DOM::DOMString("stop"), &code);
        element->appendChild(stop, code);
        QCOMPARE(code, 0);
        auto* detached = dynamic_cast<SVGGradientElement*>(element);
        QVERIFY(detached);
        QVERIFY(detached->collectStops().isEmpty());
        // Attached, the same stop counts.
        page.byId(QStringLiteral("root"))->appendChild(element, code);
        // collectStops() reads the stop's style, and this update is what gives the newly attached
        // stop one.
        page.document->updateRendering();
        QCOMPARE(int(detached->collectStops().size()), 1);
        element->deref();
    }

    // Spread values are 0 for unset, 1 pad, 2 reflect and 3 repeat; units are 1 for user space and
    // 2 for the bounding box. Each row sets one attribute, so the other column holds that
    // attribute's default. Keywords match by case: "Pad" and "userspaceonuse" leave the defaults
    // in place.
    void keywords_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("spreadMethod");
        QTest::addColumn<int>("units");
        QTest::newRow("pad") << "spreadMethod"
                             << "pad" << 1 << 2;
        QTest::newRow("reflect") << "spreadMethod"
                                 << "reflect" << 2 << 2;
        QTest::newRow("repeat") << "spreadMethod"
                                << "repeat" << 3 << 2;
        QTest::newRow("capital spread ignored") << "spreadMethod"
                                                << "Pad" << 0 << 2;
        QTest::newRow("user space") << "gradientUnits"
                                    << "userSpaceOnUse" << 0 << 1;
        QTest::newRow("bounding box") << "gradientUnits"
                                      << "objectBoundingBox" << 0 << 2;
        QTest::newRow("lower-case units ignored") << "gradientUnits"
                                                  << "userspaceonuse" << 0 << 2;
    }
    void keywords()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        SVGPage page(drawing(QStringLiteral("<linearGradient id='g'/>")));
        SVGGradientElement* element = gradient(page, "g");
        // An element without the attribute reports 0, not pad. The paint server receives 1 in that
        // case, as the default rows of hrefChain_data() show.
        QCOMPARE(element->spreadMethod(), 0);
        QCOMPARE(element->gradientUnits(), 2);
        setAttribute(element, name.toLatin1().constData(), value);
        QTEST(element->spreadMethod(), "spreadMethod");
        QTEST(element->gradientUnits(), "units");
        // An unknown keyword later keeps what was accepted.
        setAttribute(element, name.toLatin1().constData(), QStringLiteral("bogus"));
        QTEST(element->spreadMethod(), "spreadMethod");
        QTEST(element->gradientUnits(), "units");
    }

    void gradientTransformText()
    {
        SVGPage page(drawing(QStringLiteral("<linearGradient id='g' gradientTransform='translate(1) scale(2)'/>")));
        SVGGradientElement* element = gradient(page, "g");
        // The raw pointer is kept to check that a new attribute value is parsed into the same list
        // object rather than into a replacement.
        SVGTransformList* list = element->gradientTransform().get();
        QCOMPARE(list->itemCount(), 2u);
        setAttribute(element, "gradientTransform", QStringLiteral("rotate(90)"));
        QCOMPARE(element->gradientTransform().get(), list);
        QCOMPARE(list->itemCount(), 1u);
        setAttribute(element, "gradientTransform", QStringLiteral("rotate(90) nonsense"));
        // One bad part discards everything: the valid rotate(90) before it is not kept either.
        QCOMPARE(list->itemCount(), 0u);
    }

    // The effective parameters along the href chain, as the server receives them. Lengths resolve
    // in the units the chain ends up with: fractions and plain numbers in bounding-box units, user
    // units (percentages of the 200 by 100 viewport) in user space.
    void hrefChain_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QVector<double>>("geometry"); // x1 y1 x2 y2, or cx cy r fx fy
        QTest::addColumn<bool>("boundingBox");
        QTest::addColumn<int>("spreadMethod");
        QTest::addColumn<int>("stops");
        QTest::addColumn<QPointF>("mappedOne"); // (1, 0) through the gradient transform
        // Two stops are enough to fill the server. Rows expecting 0 stops end early in
        // hrefChain(), so their remaining columns are not compared.
        const QString two = QStringLiteral("<stop offset='0'/><stop offset='1'/>");
        const QVector<double> linearDefault {0, 0, 1, 0};
        const QVector<double> radialDefault {0.5, 0.5, 0.5, 0.5, 0.5};
        const QPointF one(1, 0);
        // A percentage radius refers to sqrt((w * w + h * h) / 2) of the viewport: about 158.11
        // for 200 by 100, so the default 50% gives about 79.06.
        const double diagonalHalf = std::sqrt((200.0 * 200 + 100.0 * 100) / 2) / 2;

        QTest::newRow("linear defaults") << QStringLiteral("<linearGradient id='g'>%1</linearGradient>").arg(two)
                                         << linearDefault << true << 1 << 2 << one;
        // The default x2 is 100%, which becomes the viewport width of 200 here and 1 in
        // bounding-box units.
        QTest::newRow("linear defaults in user space")
            << QStringLiteral("<linearGradient id='g' gradientUnits='userSpaceOnUse'>%1</linearGradient>").arg(two)
            << QVector<double> {0, 0, 200, 0} << false << 1 << 2 << one;
        // Bounding-box units drop the cm and keep the bare number, while a percentage becomes a
        // fraction.
        QTest::newRow("bounding box: 2cm is 2, 50% is 0.5")
            << QStringLiteral("<linearGradient id='g' x1='2cm' y1='50%'>%1</linearGradient>").arg(two)
            << QVector<double> {2, 0.5, 1, 0} << true << 1 << 2 << one;
        // 2cm is 2 * 96 / 2.54, about 75.59. y1 takes half of the height, 50, and x2 a quarter of
        // the width, also 50.
        QTest::newRow("user space: 2cm in user units, percentages of the viewport")
            << QStringLiteral("<linearGradient id='g' gradientUnits='userSpaceOnUse' x1='2cm' y1='50%' x2='25%'>%1"
                              "</linearGradient>")
                   .arg(two)
            << QVector<double> {2 * 96 / 2.54, 50, 50, 0} << false << 1 << 2 << one;
        QTest::newRow("radial defaults") << QStringLiteral("<radialGradient id='g'>%1</radialGradient>").arg(two)
                                         << radialDefault << true << 1 << 2 << one;
        QTest::newRow("radial defaults in user space")
            << QStringLiteral("<radialGradient id='g' gradientUnits='userSpaceOnUse'>%1</radialGradient>").arg(two)
            << QVector<double> {100, 50, diagonalHalf, 100, 50} << false << 1 << 2 << one;
        // A missing fx takes the value of cx, 0.3, and a missing fy that of cy, 0.5.
        QTest::newRow("focal x from cx")
            << QStringLiteral("<radialGradient id='g' cx='30%'>%1</radialGradient>").arg(two)
            << QVector<double> {0.3, 0.5, 0.5, 0.3, 0.5} << true << 1 << 2 << one;
        QTest::newRow("given fx wins")
            << QStringLiteral("<radialGradient id='g' cx='30%' fx='0.1'>%1</radialGradient>").arg(two)
            << QVector<double> {0.3, 0.5, 0.5, 0.1, 0.5} << true << 1 << 2 << one;
        // The focal point falls back after the chain has been followed, so it copies the inherited
        // 0.2 and not the default 0.5.
        QTest::newRow("focal x from an inherited cx")
            << QStringLiteral("<radialGradient id='a' cx='0.2'>%1</radialGradient>"
                              "<radialGradient id='g' xlink:href='#a'/>")
                   .arg(two)
            << QVector<double> {0.2, 0.5, 0.5, 0.2, 0.5} << true << 1 << 2 << one;
        // Each value is looked up on its own: x1 comes from g, x2, y2 and the spread from a, and
        // y1, given by neither, stays 0.
        QTest::newRow("inherited stops and geometry, own values first")
            << QStringLiteral("<linearGradient id='a' x1='0.9' x2='0.5' y2='0.25' spreadMethod='repeat'>%1"
                              "</linearGradient><linearGradient id='g' xlink:href='#a' x1='0.1'/>")
                   .arg(two)
            << QVector<double> {0.1, 0, 0.5, 0.25} << true << 3 << 2 << one;
        // A radial gradient hands its units, spread, transform and stops to a linear one, but cx
        // has no use there. The scale acts before the translation, so (1, 0) goes to 1 * 2 + 5 =
        // 7.
        QTest::newRow("no geometry across kinds")
            << QStringLiteral("<radialGradient id='a' gradientUnits='userSpaceOnUse' spreadMethod='reflect' "
                              "gradientTransform='translate(5) scale(2)' cx='10'>%1</radialGradient>"
                              "<linearGradient id='g' xlink:href='#a' x1='3'/>")
                   .arg(two)
            << QVector<double> {3, 0, 200, 0} << false << 2 << 2 << QPointF(7, 0);
        // The units must be settled along the whole chain before any length is resolved. x1='50%'
        // sits on g, yet a's user space turns it into 100 rather than 0.5.
        QTest::newRow("the referenced units decide how own lengths read")
            << QStringLiteral("<linearGradient id='a' gradientUnits='userSpaceOnUse'>%1</linearGradient>"
                              "<linearGradient id='g' xlink:href='#a' x1='50%'/>")
                   .arg(two)
            << QVector<double> {100, 0, 200, 0} << false << 1 << 2 << one;
        // The attribute counts as given even though its text is unknown, so a's bounding-box units
        // are not inherited and the result is user space.
        QTest::newRow("an unrecognised units text is user space")
            << QStringLiteral("<linearGradient id='a' gradientUnits='objectBoundingBox'>%1</linearGradient>"
                              "<linearGradient id='g' gradientUnits='bogus' xlink:href='#a'/>")
                   .arg(two)
            << QVector<double> {0, 0, 200, 0} << false << 1 << 2 << one;
        // Here too the mere presence of the attribute blocks the inherited repeat. The server gets
        // 0, not the 1 it gets when no gradient in the chain sets a spread.
        QTest::newRow("an unrecognised spread text is 0")
            << QStringLiteral("<linearGradient id='a' spreadMethod='repeat'>%1</linearGradient>"
                              "<linearGradient id='g' spreadMethod='Pad' xlink:href='#a'/>")
                   .arg(two)
            << linearDefault << true << 0 << 2 << one;
        // A loop loses even the gradient's own stops: g has two in its markup, and the server
        // still ends up with none.
        QTest::newRow("a gradient naming itself has no stops")
            << QStringLiteral("<linearGradient id='g' xlink:href='#g' x1='0.3'>%1</linearGradient>").arg(two)
            << linearDefault << true << 1 << 0 << one;
        QTest::newRow("two gradients naming each other have no stops")
            << QStringLiteral("<radialGradient id='a' xlink:href='#g'>%1</radialGradient>"
                              "<radialGradient id='g' xlink:href='#a'>%1</radialGradient>")
                   .arg(two)
            << QVector<double> {0.5, 0.5, 0.5, 0, 0} << true << 1 << 0 << one;
        // The fragment matches an id in this document, but the file name in front of it rules out
        // a local lookup.
        QTest::newRow("a reference into another file finds nothing")
            << QStringLiteral("<linearGradient id='a'>%1</linearGradient>"
                              "<linearGradient id='g' xlink:href='other.svg#a'/>")
                   .arg(two)
            << linearDefault << true << 1 << 0 << one;
        // A target that is no gradient is ignored, unlike a loop, so g keeps its own two stops.
        QTest::newRow("a reference to a shape ends the chain")
            << QStringLiteral("<rect id='a'/><linearGradient id='g' xlink:href='#a'>%1</linearGradient>").arg(two)
            << linearDefault << true << 1 << 2 << one;
        // The reference works without the leading '#'. The stop needs no offset to be counted.
        QTest::newRow("a bare id is taken as the id")
            << QStringLiteral("<linearGradient id='a'><stop/></linearGradient><linearGradient id='g' xlink:href='a'/>")
            << linearDefault << true << 1 << 1 << one;
    }
    void hrefChain()
    {
        QFETCH(QString, body);
        QFETCH(QVector<double>, geometry);
        SVGPage page(drawing(body));
        SVGGradientElement* element = gradient(page, "g");
        QVERIFY(element);
        SVGPaintServerGradient* server = refilled(element);
        QTEST(int(server->stops().size()), "stops");
        if (server->stops().isEmpty())
            return; // nothing else is handed over
        QTEST(server->boundingBoxUnits(), "boundingBox");
        QTEST(server->spreadMethod(), "spreadMethod");
        QTEST(server->gradientTransform().transformPoint(QPointF(1, 0)), "mappedOne");
        QVector<double> got;
        // The cast tells the two server kinds apart. The values are listed in the column's order:
        // four for a linear gradient, five for a radial one.
        if (auto* linear = dynamic_cast<SVGPaintServerLinearGradient*>(server)) {
            got << linear->start().x() << linear->start().y() << linear->end().x() << linear->end().y();
        } else {
            auto* radial = static_cast<SVGPaintServerRadialGradient*>(server);
            got << radial->centre().x() << radial->centre().y() << radial->radius() << radial->focalPoint().x()
                << radial->focalPoint().y();
        }
        // Checked before the loop because the loop indexes geometry with got's positions.
        QCOMPARE(got.size(), geometry.size());
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(qAbs(got[i] - geometry[i]) < 1e-3,
                qPrintable(QStringLiteral("value %1: %2, expected %3").arg(i).arg(got[i]).arg(geometry[i])));
    }

    // The transform taken from a gradient leaves its list holding the one combined transform.
    void takenTransformIsCollapsed()
    {
        SVGPage page(drawing(QStringLiteral(
            "<linearGradient id='g' gradientTransform='translate(5) scale(2)'><stop/></linearGradient>")));
        SVGGradientElement* element = gradient(page, "g");
        // Must be read before refilled(), since the refill is what folds the two transforms into
        // one.
        QCOMPARE(element->gradientTransform()->itemCount(), 2u);
        refilled(element);
        QCOMPARE(element->gradientTransform()->itemCount(), 1u);
        // The single matrix must act as both did together: 1 * 2 + 5 = 7.
        QCOMPARE(element->gradientTransform()->valueAt(0).matrixValue().transformPoint(QPointF(1, 0)), QPointF(7, 0));
    }

    // A chain that stops yielding stops empties the server rather than leaving the old ones.
    void lostStopsEmptyTheServer()
    {
        SVGPage page(drawing(QStringLiteral("<linearGradient id='g'><stop id='s'/></linearGradient>")));
        SVGGradientElement* element = gradient(page, "g");
        // The server is filled once first, so that the empty list checked at the end can only come
        // from the second refill.
        QCOMPARE(int(refilled(element)->stops().size()), 1);
        int code = 0;
        element->removeChild(page.byId(QStringLiteral("s")), code);
        QCOMPARE(code, 0);
        QVERIFY(refilled(element)->stops().isEmpty());
    }

    void negativeRadiusIsKept()
    {
        SVGPage page(drawing(QStringLiteral("<radialGradient id='g' r='-10'><stop/></radialGradient>")));
        auto* radial = static_cast<SVGRadialGradientElement*>(gradient(page, "g"));
        // Neither the element nor the server clamps the radius or takes its absolute value, so
        // code using it has to cope with -10.
        QCOMPARE(radial->r().value(), -10.0f);
        QCOMPARE(static_cast<SVGPaintServerRadialGradient*>(refilled(radial))->radius(), -10.0f);
    }

    void painting_data()
    {
        QTest::addColumn<QString>("gradient");
        QTest::addColumn<QColor>("left");
        QTest::addColumn<QColor>("right");
        // The background is white, so white at both probes means that the rectangle was not
        // filled.
        const QColor none(Qt::white);
        QTest::newRow("red to blue across the box")
            << "<linearGradient id='g'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/>"
               "</linearGradient>"
            << QColor(Qt::red) << QColor(Qt::blue);
        // The ramp runs from x 20 to 60, and pad carries its last colour on to 100, so the right
        // probe reads blue.
        QTest::newRow("user space, ending at the box's middle, padded")
            << "<linearGradient id='g' gradientUnits='userSpaceOnUse' x1='20' x2='60'>"
               "<stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/></linearGradient>"
            << QColor(Qt::red) << QColor(Qt::blue);
        // In box units x2='50%' is the middle, x 60. The second half runs the ramp backwards and
        // is red again at x 100.
        QTest::newRow("reflected back to red")
            << "<linearGradient id='g' x2='50%' spreadMethod='reflect'><stop offset='0' stop-color='red'/>"
               "<stop offset='1' stop-color='blue'/></linearGradient>"
            << QColor(Qt::red) << QColor(Qt::red);
        // Qt::green is full green, 0 255 0, which CSS calls lime.
        QTest::newRow("one stop paints solid") << "<linearGradient id='g'><stop stop-color='lime'/></linearGradient>"
                                               << QColor(Qt::green) << QColor(Qt::green);
        QTest::newRow("no stops paint nothing") << "<linearGradient id='g'/>" << none << none;
        // Each gradient has a stop of its own, but the loop leaves the server without any, and the
        // rectangle stays unpainted.
        QTest::newRow("a loop paints nothing")
            << "<linearGradient id='g' xlink:href='#h'><stop stop-color='red'/></linearGradient>"
               "<linearGradient id='h' xlink:href='#g'><stop stop-color='red'/></linearGradient>"
            << none << none;
        // Both probes lie at y 40, the middle of the box's height, close to the ends of the
        // radius, where the last stop's blue is reached.
        QTest::newRow("radial: the centre's colour in the middle")
            << "<radialGradient id='g'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/>"
               "</radialGradient>"
            << QColor(Qt::blue) << QColor(Qt::blue);
    }
    void painting()
    {
        // This variable hides the gradient() helper inside the function.
        QFETCH(QString, gradient);
        QFETCH(QColor, left);
        QFETCH(QColor, right);
        // The box spans x 20 to 100; probes just inside each end.
        SVGPage page(drawing(gradient + QStringLiteral("<rect x='20' y='20' width='80' height='40' fill='url(#g)'/>")));
        const QImage image = page.paint();
        QVERIFY2(near(image.pixel(22, 40), left), qPrintable(pixelName(image, 22, 40)));
        QVERIFY2(near(image.pixel(97, 40), right), qPrintable(pixelName(image, 97, 40)));
    }

    // Changes that feed the server repaint its clients: attributes, children and stop styles.
    void invalidation_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("marks");
        QTest::newRow("x1") << "g"
                            << "x1"
                            << "0.5" << true;
        QTest::newRow("spreadMethod") << "g"
                                      << "spreadMethod"
                                      << "reflect" << true;
        QTest::newRow("gradientTransform") << "g"
                                           << "gradientTransform"
                                           << "scale(2)" << true;
        QTest::newRow("href") << "g"
                              << "xlink:href"
                              << "#other" << true;
        QTest::newRow("unclaimed attribute") << "g"
                                             << "onclick"
                                             << "x" << false;
        QTest::newRow("stop colour") << "s"
                                     << "stop-color"
                                     << "lime" << true;
        // Changing only the offset attribute touches no style property, and this row expects no
        // layout request from it. A stop-color change does reach the rectangle.
        QTest::newRow("stop offset alone") << "s"
                                           << "offset"
                                           << "0.5" << false;
        // An empty name tells invalidation() to append a stop instead of setting an attribute.
        QTest::newRow("a new stop") << "g"
                                    << ""
                                    << "" << true;
    }
    void invalidation()
    {
        QFETCH(QString, target);
        QFETCH(QString, name);
        QFETCH(QString, value);
        SVGPage page(drawing(QStringLiteral("<linearGradient id='g'><stop id='s' offset='0'/></linearGradient>"
                                            "<rect id='r' width='50' height='50' fill='url(#g)'/>")));
        // Painting and settling come before the change, so that the flag read at the end stems
        // from the change and not from the first layout.
        page.paint();
        page.settle();
        DOM::ElementImpl* element = page.byId(target);
        int code = 0;
        if (name.isEmpty()) {
            element->appendChild(
                page.document->createElementNS(DOM::DOMString(DOM::SVG_NAMESPACE), DOM::DOMString("stop"), &code),
                code);
        } else if (name.startsWith(QLatin1String("xlink:"))) {
            // The href has to be set in the XLink namespace, which setAttribute() with a prefixed
            // name would not do.
            element->setAttributeNS(
                DOM::DOMString("http://www.w3.org/1999/xlink"), DOM::DOMString(name), DOM::DOMString(value), code);
        } else {
            element->setAttribute(DOM::DOMString(name), DOM::DOMString(value), code);
        }
        QCOMPARE(code, 0);
        // Lets changed styles and the new child take effect before the flag is read. In the rows
        // that expect a mark, the rectangle is still waiting for layout afterwards.
        page.document->updateRendering();
        QTEST(page.rendererById(QStringLiteral("r"))->needsLayout(), "marks");
    }
};

// These tests render pages and paint them, so unlike the geometry tests they run with a full
// application object.
QTEST_MAIN(SVGGradientElementsTest)
#include "tst_svg_gradient_elements.moc"
