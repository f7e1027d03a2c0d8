/*
 * Tests the clip path element from its parsed attributes to the pixels it lets through. Each test
 * wraps a snippet in a 100 by 100 drawing, loads it as a page and finds the clip path by the id
 * 'c', which the snippets therefore have to use. One group inspects the records that resource()
 * puts into the clipper, another paints the page and samples points, and the last changes the clip
 * path after a first paint to see whether the shape using it is marked for layout. Expected
 * geometry is in user units throughout.
 */
#include "svg_fixture.h"

#include "core/local_name_ids.h"
#include "rendering/render_object.h"
#include "svg/svg_clip_path_element.h"
#include "svg/svg_names.h"
#include "svg/svg_resource.h"

#include <QtTest>

using namespace Virel;

namespace {

// The root has a fixed size and no viewBox, so a user unit is one pixel and the sample points can
// be read straight off the shapes' coordinates.
QString drawing(const QString& body)
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' id='root' width='100' height='100'>%1</svg>")
        .arg(body);
}

// Gives null both when no element has the id 'c' and when the one found is of another class, so a
// non-null result also proves that the right class was created.
SVGClipPathElement* clipPath(const SVGPage& page)
{
    DOM::ElementImpl* element = page.byId(QStringLiteral("c"));
    return element ? dynamic_cast<SVGClipPathElement*>(element) : nullptr;
}

// Any deviation from opaque white counts as painted, even a faint antialiased edge. Sample points
// should therefore keep clear of the outlines of shapes and clips.
bool painted(const QImage& image, const QPoint& p)
{
    return image.pixel(p) != QColor(Qt::white).rgb();
}

} // namespace

class SVGClipPathElementTest : public QObject {
    Q_OBJECT
private slots:
    void noRenderer()
    {
        SVGPage page(drawing(QStringLiteral("<clipPath id='c'><rect width='10' height='10'/></clipPath>")));
        QVERIFY(clipPath(page));
        // The element counts as transformable although it gets no renderer, so being of that kind
        // does not imply that renderer() is set.
        QVERIFY(clipPath(page)->isTransformableKind());
        QVERIFY(!clipPath(page)->renderer());
    }

    // The entries the clipper is rebuilt with: each shown child shape's outline through its own
    // transform, with its own clip rule.
    void entries_data()
    {
        QTest::addColumn<QString>("clipPath");
        QTest::addColumn<QVector<QRectF>>("bounds");
        // 0 goes with the default rule and 1 with evenodd; the zero-size entry carries 1 as well.
        QTest::addColumn<int>("windRule"); // of every entry
        QTest::addColumn<bool>("boundingBox"); // of every entry
        const QVector<QRectF> square {QRectF(5, 5, 10, 10)};
        // One record with an empty rectangle, not an empty list: a clip path without usable
        // children still has to produce an entry.
        const QVector<QRectF> zero {QRectF()};
        QTest::newRow("one rect") << "<clipPath id='c'><rect x='5' y='5' width='10' height='10'/></clipPath>" << square
                                  << 0 << false;
        // The outline is stored already transformed: the left edge moves from 5 to 15.
        QTest::newRow("the child's transform")
            << "<clipPath id='c'><rect x='5' y='5' width='10' height='10' transform='translate(10, 0)'/></clipPath>"
            << QVector<QRectF> {QRectF(15, 5, 10, 10)} << 0 << false;
        // Had translate(30) been applied to the record, its left edge would be at 35 instead of 5.
        QTest::newRow("the clip path's own transform takes no part")
            << "<clipPath id='c' transform='translate(30)'><rect x='5' y='5' width='10' height='10'/></clipPath>"
            << square << 0 << false;
        QTest::newRow("clip-rule on the clip path is not inherited")
            << "<clipPath id='c' clip-rule='evenodd'><rect x='5' y='5' width='10' height='10'/></clipPath>" << square
            << 0 << false;
        QTest::newRow("clip-rule on the child")
            << "<clipPath id='c'><rect x='5' y='5' width='10' height='10' clip-rule='evenodd'/></clipPath>" << square
            << 1 << false;
        // Each shape keeps a record of its own, in document order, and overlapping outlines are
        // not merged. The triangle spans 0 to 4 both ways.
        QTest::newRow("two shapes, a path among them")
            << "<clipPath id='c'><rect x='5' y='5' width='10' height='10'/><path d='M0 0 H4 V4 Z'/></clipPath>"
            << QVector<QRectF> {QRectF(5, 5, 10, 10), QRectF(0, 0, 4, 4)} << 0 << false;
        // None of the four children contributes: a g is not searched for shapes inside it, and a
        // rect without a size has no outline. Together they leave a single fallback entry, not one
        // each.
        QTest::newRow("display none, empty text, g and empty shapes: the zero-size entry")
            << "<clipPath id='c'><rect width='10' height='10' display='none'/><text> </text>"
               "<g><rect width='10' height='10'/></g><rect/></clipPath>"
            << zero << 1 << false;
        // A text gives its glyphs' outlines: the test font's glyphs are boxes a full em wide, 0.8
        // em above the baseline to 0.2 below.
        QTest::newRow("a text's glyphs")
            << "<clipPath id='c'><text x='5' y='20' style='font: 10px Orvel Test'>ab</text></clipPath>"
            << QVector<QRectF> {QRectF(5, 12, 20, 10)} << 0 << false;
        // The whole text is one record. "a" is 20 wide and "b" 10, so ending at x=50 the text
        // starts at 20. "a" reaches from 40-16=24 to 44; "b", with its baseline at 50, from 42 to
        // 52. The union is 24 to 52, a height of 28.
        QTest::newRow("a text's font from the clip path's ancestors, with its tspans and anchor")
            << "<g style='font-family: Orvel Test; font-size: 20px'><clipPath id='c'><text x='50' y='40' "
               "text-anchor='end'>a<tspan dy='10' font-size='10'>b</tspan></text></clipPath></g>"
            << QVector<QRectF> {QRectF(20, 24, 30, 28)} << 0 << false;
        QTest::newRow("a text in display none")
            << "<clipPath id='c'><text display='none'>ab</text></clipPath>" << zero << 1 << false;
        QTest::newRow("no children") << "<clipPath id='c'/>" << zero << 1 << false;
        // The path keeps its raw numbers and only the flag is set, since the record is made
        // without knowing the box of the shape to be clipped.
        QTest::newRow("bounding-box units") << "<clipPath id='c' clipPathUnits='objectBoundingBox'>"
                                               "<rect x='5' y='5' width='10' height='10'/></clipPath>"
                                            << square << 0 << true;
        QTest::newRow("bounding-box units on the zero-size entry")
            << "<clipPath id='c' clipPathUnits='objectBoundingBox'/>" << zero << 1 << true;
    }
    void entries()
    {
        QFETCH(QString, clipPath);
        QFETCH(QVector<QRectF>, bounds);
        SVGPage page(drawing(clipPath));
        // The fetched string hides the function of the same name, hence the explicit global scope.
        SVGClipPathElement* element = ::clipPath(page);
        QVERIFY(element);
        SVGResource* resource = element->resource();
        // The type has to be confirmed before the static_cast below, which checks nothing itself.
        QVERIFY(resource && resource->resourceType() == SVGResource::ClipperType);
        auto* clipper = static_cast<SVGResourceClipper*>(resource);
        for (int pass = 0; pass < 2; ++pass) { // a second request gives the same, in the same object
            QCOMPARE(element->resource(), resource);
            // A rebuild that appended to the old records would show up here in the second pass.
            // The check also returns on a mismatch, which keeps the indexing below in range.
            QCOMPARE(int(clipper->clipData().size()), bounds.size());
            for (int i = 0; i < bounds.size(); ++i) {
                const ClipDataRecord& record = clipper->clipData()[i];
                // Glyph outlines are scaled from a larger size: within a thousandth of a unit.
                const QRectF got = record.path.bounds().toQRectF();
                QVERIFY2(qAbs(got.left() - bounds[i].left()) < 1e-3 && qAbs(got.top() - bounds[i].top()) < 1e-3
                        && qAbs(got.right() - bounds[i].right()) < 1e-3
                        && qAbs(got.bottom() - bounds[i].bottom()) < 1e-3,
                    qPrintable(
                        QStringLiteral("%1,%2 %3x%4").arg(got.x()).arg(got.y()).arg(got.width()).arg(got.height())));
                // QTEST compares with the current row's column of that name, so windRule and
                // boundingBox need no QFETCH.
                QTEST(record.windRule, "windRule");
                QTEST(record.boundingBoxUnits, "boundingBox");
            }
        }
    }

    void unitsKeywords()
    {
        SVGPage page(drawing(QStringLiteral("<clipPath id='c'/>")));
        SVGClipPathElement* element = clipPath(page);
        QCOMPARE(element->clipPathUnits(), 1);
        int code = 0;
        element->setAttribute(DOM::DOMString("clipPathUnits"), DOM::DOMString("objectBoundingBox"), code);
        QCOMPARE(element->clipPathUnits(), 2);
        // The keyword is case-sensitive, and an unknown one leaves the current value alone.
        // Starting from 2 makes this visible, as a fall back to the default would give 1.
        element->setAttribute(DOM::DOMString("clipPathUnits"), DOM::DOMString("userspaceonuse"), code);
        QCOMPARE(element->clipPathUnits(), 2);
        element->setAttribute(DOM::DOMString("clipPathUnits"), DOM::DOMString("userSpaceOnUse"), code);
        QCOMPARE(element->clipPathUnits(), 1);
    }

    void clipsWhatItIsAppliedTo_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QVector<QPoint>>("points");
        // One letter per point, in the same order; the two columns must have equal length.
        QTest::addColumn<QString>("colours"); // p painted, w white
        QTest::newRow("a shape") << "<clipPath id='c'><rect width='30' height='100'/></clipPath>"
                                    "<rect width='100' height='100' clip-path='url(#c)'/>"
                                 << QVector<QPoint> {{20, 50}, {40, 50}} << "pw";
        // Both inner points are 10 from the centre of a circle of radius 20 but lie in different
        // rects, so the clip has to cover the group as a whole.
        QTest::newRow("a group") << "<clipPath id='c'><circle cx='50' cy='50' r='20'/></clipPath>"
                                    "<g clip-path='url(#c)'><rect width='100' height='50'/>"
                                    "<rect y='50' width='100' height='50'/></g>"
                                 << QVector<QPoint> {{50, 40}, {50, 60}, {10, 10}, {90, 90}} << "ppww";
        QTest::newRow("a union of shapes") << "<clipPath id='c'><rect width='20' height='20'/>"
                                              "<polygon points='80,80 100,80 100,100 80,100'/></clipPath>"
                                              "<rect width='100' height='100' clip-path='url(#c)'/>"
                                           << QVector<QPoint> {{10, 10}, {90, 90}, {50, 50}} << "ppw";
        // The box runs from 20 to 60, so half its width ends the clip at x=40: 30 is inside and 50
        // outside.
        QTest::newRow("bounding-box units")
            << "<clipPath id='c' clipPathUnits='objectBoundingBox'><rect width='0.5' height='1'/></clipPath>"
               "<rect x='20' y='20' width='40' height='40' clip-path='url(#c)'/>"
            << QVector<QPoint> {{30, 40}, {50, 40}} << "pw";
        QTest::newRow("nothing usable hides everything")
            << "<clipPath id='c'><text>t</text></clipPath><rect width='100' height='100' clip-path='url(#c)'/>"
            << QVector<QPoint> {{10, 10}, {50, 50}} << "ww";
    }
    void clipsWhatItIsAppliedTo()
    {
        QFETCH(QString, body);
        QFETCH(QVector<QPoint>, points);
        QFETCH(QString, colours);
        SVGPage page(drawing(body));
        const QImage image = page.paint();
        for (int i = 0; i < points.size(); ++i)
            QVERIFY2(painted(image, points[i]) == (colours[i] == QLatin1Char('p')),
                qPrintable(QStringLiteral("(%1, %2) %3")
                               .arg(points[i].x())
                               .arg(points[i].y())
                               .arg(pixelName(image, points[i].x(), points[i].y()))));
    }

    // Changes to the clip path repaint its clients; a change inside a child shows at the next
    // rebuild.
    void invalidation_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("marks");
        QTest::newRow("units") << "clipPathUnits" << true;
        // The test sets the same text for every attribute row, which is no transform at all; the
        // change alone is enough to mark the client.
        QTest::newRow("transform") << "transform" << true;
        QTest::newRow("unclaimed attribute") << "onclick" << false;
        QTest::newRow("a new child") << "child" << true;
    }
    void invalidation()
    {
        QFETCH(QString, change);
        SVGPage page(drawing(QStringLiteral("<clipPath id='c'><rect id='in' width='30' height='30'/></clipPath>"
                                            "<rect id='r' width='50' height='50' clip-path='url(#c)'/>")));
        // Painting and settling first gets the initial layout out of the way, so that the flag
        // checked below reflects the change alone.
        page.paint();
        page.settle();
        int code = 0;
        if (change == QLatin1String("child"))
            clipPath(page)->appendChild(
                page.document->createElementNS(DOM::DOMString(DOM::SVG_NAMESPACE), DOM::DOMString("rect"), &code),
                code);
        else
            clipPath(page)->setAttribute(DOM::DOMString(change), DOM::DOMString("objectBoundingBox"), code);
        QCOMPARE(code, 0);
        QTEST(page.rendererById(QStringLiteral("r"))->needsLayout(), "marks");

        // The child's own change needs no notice: the next paint takes its new size.
        int code2 = 0;
        page.byId(QStringLiteral("in"))->setAttribute(DOM::DOMString("width"), DOM::DOMString("45"), code2);
        // The units row left the clip path at objectBoundingBox, where 45 would mean 45 times the
        // client's box. Back in user space it is 45 units in every row.
        clipPath(page)->setAttribute(DOM::DOMString("clipPathUnits"), DOM::DOMString("userSpaceOnUse"), code2);
        const QImage image = page.paint();
        // x=40 lies beyond the old width of 30 and within the new 45, so it is painted only if the
        // clip was rebuilt. The second point is outside both the new width and the unchanged
        // height.
        QVERIFY(painted(image, QPoint(40, 10)));
        QVERIFY(!painted(image, QPoint(48, 40)));
    }
};

// The class is declared in a source file, so the moc output has to be included here, after the
// declaration it refers to.
QTEST_MAIN(SVGClipPathElementTest)
#include "tst_svg_clip_path_element.moc"
