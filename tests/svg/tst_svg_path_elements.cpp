/*
 * Loads small documents through SVGPage and checks the path, polygon and polyline elements from
 * attribute text to segments or points, then outline, renderer and pixels. Tests that need a
 * document make their own, so no state passes from one test to the next. Several start from an
 * element with valid content and then change an attribute, because the list objects must be
 * refilled and not replaced. The tables record how the two kinds treat bad text: a path keeps the
 * segments before the error, a point list ends up empty.
 */
#include "svg_fixture.h"

#include "core/local_name_ids.h"
#include "rendering/render_object.h"
#include "svg/svg_names.h"
#include "svg/svg_path_element.h"
#include "svg/svg_poly_element.h"

#include <QtTest>

using namespace Virel;

namespace {

// Wraps the markup in an svg of 100 x 100. Without a viewBox one user unit is one pixel, so the
// tests that read pixels use the coordinates of the markup directly.
QString drawing(const QString& body)
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' id='root' width='100' height='100'>%1</svg>")
        .arg(body);
}

// The list as its segments' texts, joined by commas.
QString listText(const SVGPathSegList* list)
{
    QStringList texts;
    for (unsigned i = 0; i < list->itemCount(); ++i)
        texts << list->itemAt(i)->text().string();
    return texts.join(QLatin1Char(','));
}

// The command letters alone, for rows where the curves' computed control points would make the
// full text awkward to state.
QString letters(const SVGPathSegList* list)
{
    QString text;
    for (unsigned i = 0; i < list->itemCount(); ++i)
        text += list->itemAt(i)->segmentLetter().string();
    return text;
}

// Whole coordinates print without decimals, so the point 10,20 comes out as "10 20".
QString pointsText(const SVGPointList* list)
{
    QStringList texts;
    for (unsigned i = 0; i < list->itemCount(); ++i)
        texts << QStringLiteral("%1 %2").arg(list->valueAt(i).x()).arg(list->valueAt(i).y());
    return texts.join(QLatin1Char(','));
}

// A failure here is recorded, but it returns from this helper alone, and the calling test runs on.
void setAttribute(DOM::ElementImpl* element, const char* name, const QString& value)
{
    int code = 0;
    element->setAttribute(DOM::DOMString(name), DOM::DOMString(value), code);
    QCOMPARE(code, 0);
}

} // namespace

class SVGPathElementsTest : public QObject {
    Q_OBJECT
private slots:
    void factoryAndRenderers()
    {
        SVGPage page(drawing(QStringLiteral("<path id='p' d='M0 0 L10 10'/><polygon id='pg' points='0,0 10,0 10,10'/>"
                                            "<polyline id='pl' points='0,0 10,0'/>")));
        // The dynamic casts prove which class the factory chose for each tag. The static casts in
        // the loop below are unchecked and rely on them.
        QVERIFY(dynamic_cast<SVGPathElement*>(page.byId(QStringLiteral("p"))));
        QVERIFY(dynamic_cast<SVGPolygonElement*>(page.byId(QStringLiteral("pg"))));
        QVERIFY(dynamic_cast<SVGPolylineElement*>(page.byId(QStringLiteral("pl"))));
        for (const char* id : {"p", "pg", "pl"}) {
            auto* element = static_cast<SVGStyledElement*>(static_cast<SVGElement*>(page.byId(QLatin1String(id))));
            QVERIFY(element->isTransformableKind());
            QVERIFY(element->acceptsMarkers());
            QVERIFY(element->renderer());
            // The three elements differ in how they build their outline and share one renderer
            // class.
            QCOMPARE(element->renderer()->debugClassName(), "RenderPath");
        }
    }

    // The list holds what the parser made of the text, not the commands as written: absolute
    // moves, lines, cubics and closes.
    void pathData_data()
    {
        QTest::addColumn<QString>("d");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("text"); // empty: not compared
        QTest::newRow("error keeps what came before") << "M 10 10 L 20 20 Q"
                                                      << "ML"
                                                      << "M 10 10,L 20 20";
        // Relative steps are added to the current point: h10 goes to 10 0, v10 to 10 10 and h-10
        // to 0 10. The missing coordinate of each h or v comes from the point before.
        QTest::newRow("h and v become absolute lines") << "M0 0 h10 v10 h-10 z"
                                                       << "MLLLZ"
                                                       << "M 0 0,L 10 0,L 10 10,L 0 10,Z";
        // The end points are 10 apart, the diameter of a circle of radius 5, so the arc is half a
        // turn, kept as two cubics.
        QTest::newRow("an arc becomes two cubics") << "M0 0 A 5 5 0 0 1 10 0"
                                                   << "MCC" << QString();
        // The smooth cubic, the quadratic and the smooth quadratic give one cubic each, hence
        // three letters C after the move and the line.
        QTest::newRow("relative, smooth and quadratic become absolute cubics") << "m1 1 l2 0 s1 1 2 2 q1 1 2 0 t2 0"
                                                                               << "MLCCC" << QString();
        QTest::newRow("empty") << ""
                               << "" << QString();
        QTest::newRow("white space only") << " \t\n "
                                          << "" << QString();
        QTest::newRow("garbage") << "hello"
                                 << "" << QString();
    }
    void pathData()
    {
        QFETCH(QString, d);
        // Three segments are there beforehand, so a refill that appended, or that kept them on bad
        // text, would show in the letters.
        SVGPage page(drawing(QStringLiteral("<path id='p' d='M5 5 L6 6 L7 7'/>")));
        auto* path = static_cast<SVGPathElement*>(page.byId(QStringLiteral("p")));
        SVGPathSegList* list = path->segmentList();
        QCOMPARE(list->itemCount(), 3u);
        // A second "d" refills the same list object.
        setAttribute(path, "d", d);
        // A script or other caller may hold on to the list, so its address has to survive the
        // change of the attribute.
        QCOMPARE(path->segmentList(), list);
        QTEST(letters(list), "letters");
        QFETCH(QString, text);
        if (!text.isEmpty())
            QCOMPARE(listText(list), text);
        // The rows leave either no segment or at least two, so the limit of 2 separates an empty
        // outline from a drawn one.
        QCOMPARE(path->shapePath().isEmpty(), list->itemCount() < 2);
        // Clipping uses the same outline as drawing.
        QCOMPARE(path->clipShapePath().qpath(), path->shapePath().qpath());
    }

    // What comes before an error is drawn; the cubics of an arc reach its end point.
    void pathDraws()
    {
        // The first path is a square from 10 to 60 followed by a Q without coordinates. Its inside
        // is sampled at 30,30 and the background at 70,30.
        SVGPage page(drawing(QStringLiteral("<path id='p' d='M10 10 H60 V60 H10 Z Q' fill='black'/>"
                                            "<path id='arc' d='M10 80 A 10 10 0 0 1 30 80' fill='none'/>")));
        const QImage image = page.paint();
        QCOMPARE(QColor(image.pixel(30, 30)), QColor(Qt::black));
        QCOMPARE(QColor(image.pixel(70, 30)), QColor(Qt::white));
        const VectorPath arc = static_cast<SVGPathElement*>(page.byId(QStringLiteral("arc")))->shapePath();
        const FloatRect bounds = arc.bounds();
        // The arc is half a circle of radius 10 around 20,80, so its box starts at x 10, is 20
        // wide and has its top at y 70.
        QVERIFY2(qAbs(bounds.x() - 10) < 0.01 && qAbs(bounds.width() - 20) < 0.01 && qAbs(bounds.y() - 70) < 0.05,
            qPrintable(QStringLiteral("%1 %2 %3 %4")
                           .arg(bounds.x())
                           .arg(bounds.y())
                           .arg(bounds.width())
                           .arg(bounds.height())));
    }

    // Segments are counted from 0 with the move included, so the first line is 1 and the second is
    // 2.
    void measuring_data()
    {
        QTest::addColumn<float>("distance");
        QTest::addColumn<QPointF>("expected");
        QTest::addColumn<unsigned>("segment");
        QTest::newRow("on the first line") << 5.0f << QPointF(5, 0) << 1u;
        QTest::newRow("on the second line") << 15.0f << QPointF(10, 5) << 2u;
        // Past the end the point stays at the last one, while the segment index falls back to 0
        // and not to the last segment.
        QTest::newRow("past the end") << 30.0f << QPointF(10, 10) << 0u;
    }
    void measuring()
    {
        SVGPage page(drawing(QStringLiteral("<path id='p' d='M0 0 L10 0 L10 10'/>")));
        auto* path = static_cast<SVGPathElement*>(page.byId(QStringLiteral("p")));
        QCOMPARE(path->totalLength(), 20.0f);
        QFETCH(float, distance);
        const FloatPoint point = path->pointAtDistance(distance);
        QFETCH(QPointF, expected);
        // Measuring along the outline leaves small rounding errors, so the point is rounded to
        // thousandths before it is compared.
        QCOMPARE(QPointF(qRound(point.x() * 1000) / 1000.0, qRound(point.y() * 1000) / 1000.0), expected);
        QTEST(path->segmentIndexAtDistance(distance), "segment");
    }

    // pathLength is kept and reported, and changes nothing in drawing or measuring.
    void pathLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("stored");
        QTest::newRow("ten") << "10" << 10.0f;
        QTest::newRow("negative is kept") << "-1" << -1.0f;
        // Text that is no number stores 0, the same value as a path without the attribute has.
        QTest::newRow("not a number") << "abc" << 0.0f;
    }
    void pathLength()
    {
        QFETCH(QString, text);
        SVGPage page(drawing(QStringLiteral("<path id='p' d='M0 0 L10 0 L10 10'/>")));
        auto* path = static_cast<SVGPathElement*>(page.byId(QStringLiteral("p")));
        QCOMPARE(path->pathLength(), 0.0f);
        setAttribute(path, "pathLength", text);
        QTEST(path->pathLength(), "stored");
        QTEST(path->pathLengthBaseValue(), "stored");
        // The outline is two lines of 10, and its measured length stays 20 even when the attribute
        // says 10.
        QCOMPARE(path->totalLength(), 20.0f);
    }

    // The nineteen factories make segments of their classes with the values given.
    void segmentFactories()
    {
        QStringList made;
        // The arguments differ in their values so that a swapped pair would show in the text.
        made << SVGPathElement::createClosePath()->text().string()
             << SVGPathElement::createMovetoAbs(1, 2)->text().string()
             << SVGPathElement::createMovetoRel(1, 2)->text().string()
             << SVGPathElement::createLinetoAbs(1, 2)->text().string()
             << SVGPathElement::createLinetoRel(1, 2)->text().string()
             << SVGPathElement::createCurvetoCubicAbs(1, 2, 3, 4, 5, 6)->text().string()
             << SVGPathElement::createCurvetoCubicRel(1, 2, 3, 4, 5, 6)->text().string()
             << SVGPathElement::createCurvetoQuadraticAbs(1, 2, 3, 4)->text().string()
             << SVGPathElement::createCurvetoQuadraticRel(1, 2, 3, 4)->text().string()
             << SVGPathElement::createArcAbs(1, 2, 3, 4, 5, true, false)->segmentLetter().string()
             << SVGPathElement::createArcRel(1, 2, 3, 4, 5, false, true)->segmentLetter().string()
             << SVGPathElement::createLinetoHorizontalAbs(1)->segmentLetter().string()
             << SVGPathElement::createLinetoHorizontalRel(1)->segmentLetter().string()
             << SVGPathElement::createLinetoVerticalAbs(1)->segmentLetter().string()
             << SVGPathElement::createLinetoVerticalRel(1)->segmentLetter().string()
             << SVGPathElement::createCurvetoCubicSmoothAbs(1, 2, 3, 4)->text().string()
             << SVGPathElement::createCurvetoCubicSmoothRel(1, 2, 3, 4)->text().string()
             << SVGPathElement::createCurvetoQuadraticSmoothAbs(1, 2)->text().string()
             << SVGPathElement::createCurvetoQuadraticSmoothRel(1, 2)->text().string();
        // The factories take the end point first, while the text puts it last, as path data does:
        // the arguments 1 to 6 become "C 3 4 5 6 1 2". Arcs and horizontal and vertical lines are
        // compared by letter alone, so the checks below look at values of an arc and of a vertical
        // line.
        QCOMPARE(made,
            QStringList({"Z", "M 1 2", "m 1 2", "L 1 2", "l 1 2", "C 3 4 5 6 1 2", "c 3 4 5 6 1 2", "Q 3 4 1 2",
                "q 3 4 1 2", "A", "a", "H", "h", "V", "v", "S 3 4 1 2", "s 3 4 1 2", "T 1 2", "t 1 2"}));
        const auto arc = SVGPathElement::createArcAbs(1, 2, 3, 4, 5, true, false);
        QCOMPARE(arc->segmentType(), int(SVGPathSeg::ArcAbs));
        QVERIFY(arc->largeArc());
        QVERIFY(!arc->sweep());
        QCOMPARE(arc->r2(), 4.0f);
        // The single argument of a vertical line is its y.
        QCOMPARE(SVGPathElement::createLinetoVerticalRel(7)->y(), 7.0f);
    }

    // Reading is all or nothing: an odd count, a trailing comma or a bad token leaves no points,
    // even when good pairs came before it.
    void points_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("points");
        QTest::newRow("three pairs") << "10,20 30,40 50,60"
                                     << "10 20,30 40,50 60";
        QTest::newRow("spaces and a comma between pairs") << "10 20, 30 40"
                                                          << "10 20,30 40";
        QTest::newRow("commas only") << "10,20,30,40"
                                     << "10 20,30 40";
        QTest::newRow("odd count leaves none") << "10,20 30"
                                               << "";
        QTest::newRow("trailing comma leaves none") << "10,20 30,40,"
                                                    << "";
        QTest::newRow("not a number leaves none") << "10,20 x,40"
                                                  << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("white space only") << "  \t "
                                          << "";
        QTest::newRow("one point") << "5,6"
                                   << "5 6";
    }
    void points()
    {
        QFETCH(QString, text);
        QFETCH(QString, points);
        // Both elements start with two points, so the rows that expect none show that bad text
        // clears the list and does not leave the old points.
        SVGPage page(
            drawing(QStringLiteral("<polygon id='pg' points='1,1 2,2'/><polyline id='pl' points='1,1 2,2'/>")));
        for (const char* id : {"pg", "pl"}) {
            auto* poly = static_cast<SVGPolyElement*>(page.byId(QLatin1String(id)));
            SVGPointList* list = poly->pointList();
            QCOMPARE(list->itemCount(), 2u);
            // A second "points" refills the same list.
            setAttribute(poly, "points", text);
            QCOMPARE(poly->pointList(), list);
            // There is no separate animated list: the call answers null, and callers have to use
            // pointList.
            QVERIFY(!poly->animatedPointList());
            QCOMPARE(pointsText(list), points);
        }
    }

    // The polygon closes its outline, the polyline leaves it open; one point is a move.
    void polyPaths_data()
    {
        QTest::addColumn<QString>("points");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("elements"); // m move, l line, closing line as l too
        // The polygon's three points give a move, two lines and the closing line back to the first
        // point. The polyline stops after the two lines.
        QTest::newRow("polygon") << "10,20 30,40 50,60" << true << "mlll";
        QTest::newRow("polyline") << "10,20 30,40 50,60" << false << "mll";
        // Closing a lone move adds nothing to the painter path.
        QTest::newRow("polygon of one point") << "10,20" << true << "m";
        QTest::newRow("polyline of one point") << "10,20" << false << "m";
        QTest::newRow("polygon without points") << "" << true << "";
    }
    void polyPaths()
    {
        QFETCH(QString, points);
        QFETCH(bool, closed);
        SVGPage page(drawing(QStringLiteral("<%1 id='s' points='%2'/>")
                                 .arg(closed ? QStringLiteral("polygon") : QStringLiteral("polyline"), points)));
        auto* poly = static_cast<SVGPolyElement*>(page.byId(QStringLiteral("s")));
        const VectorPath shape = poly->shapePath();
        const QPainterPath& path = shape.qpath();
        QString elements;
        for (int i = 0; i < path.elementCount(); ++i)
            elements += path.elementAt(i).isMoveTo() ? QLatin1Char('m') : QLatin1Char('l');
        QTEST(elements, "elements");
        // The letters do not tell where the last line ends, so this checks that it returns to the
        // first point. A lone move has no closing line to check.
        if (path.elementCount() > 1 && closed)
            QCOMPARE(QPointF(path.elementAt(path.elementCount() - 1)), QPointF(path.elementAt(0)));
    }

    // The slanted side of the triangle runs where x + y is 100, so 20,20 lies inside and 80,80
    // outside. The stroke of width 2 around y 95 covers 94 to 96, which takes in the whole pixel
    // row 95.
    void polygonDraws()
    {
        SVGPage page(drawing(QStringLiteral("<polygon points='10,10 90,10 10,90' fill='black'/>"
                                            "<polyline points='10,95 90,95' fill='none' stroke='black' "
                                            "stroke-width='2'/>")));
        const QImage image = page.paint();
        QCOMPARE(QColor(image.pixel(20, 20)), QColor(Qt::black));
        QCOMPARE(QColor(image.pixel(80, 80)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(50, 95)), QColor(Qt::black));
    }

    // Like every other shape, a path, polygon or polyline under content of another kind draws
    // nothing.
    void noRendererUnderOtherContent_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::newRow("path") << "path";
        QTest::newRow("polygon") << "polygon";
        QTest::newRow("polyline") << "polyline";
    }
    void noRendererUnderOtherContent()
    {
        QFETCH(QString, tag);
        // The markup carries both d and points, so whichever tag is put in has an outline, and the
        // missing renderer cannot be put down to empty geometry.
        SVGPage page(QStringLiteral("<html xmlns='http://www.w3.org/1999/xhtml'><body><div>"
                                    "<%1 xmlns='http://www.w3.org/2000/svg' id='s' d='M0 0 L9 9' points='0,0 9,9'/>"
                                    "</div></body></html>")
                         .arg(tag),
            false);
        DOM::ElementImpl* shape = page.byId(QStringLiteral("s"));
        // The element is still an SVG element here; what keeps it from getting a renderer is the
        // kind of its parent.
        QVERIFY(shape && shape->isSVGElement());
        QVERIFY(!shape->renderer());
    }

    // A change of an attribute the element claims marks its renderer for layout; others do not.
    void layoutMarks_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("marks");
        // These attributes give the same answer for a path and a polygon. The rows after the loop
        // cover the geometry attributes, which count for the tag that reads them and not for the
        // other.
        for (const char* tag : {"path", "polygon"}) {
            const QString t = QLatin1String(tag);
            QTest::addRow("%s fill", tag) << t << "fill" << true;
            QTest::addRow("%s transform", tag) << t << "transform" << true;
            QTest::addRow("%s requiredFeatures", tag) << t << "requiredFeatures" << true;
            QTest::addRow("%s onclick", tag) << t << "onclick" << false;
        }
        QTest::newRow("path d") << "path"
                                << "d" << true;
        QTest::newRow("path pathLength") << "path"
                                         << "pathLength" << true;
        QTest::newRow("polygon points") << "polygon"
                                        << "points" << true;
        QTest::newRow("polygon d") << "polygon"
                                   << "d" << false;
        QTest::newRow("path points") << "path"
                                     << "points" << false;
    }
    void layoutMarks()
    {
        QFETCH(QString, tag);
        QFETCH(QString, name);
        SVGPage page(drawing(QStringLiteral("<%1 id='s' d='M0 0 L9 9' points='0,0 9,9'/>").arg(tag)));
        // Loading leaves renderers marked, so the page is laid out and settled first. The check
        // below confirms the flag is clear, without which the rows expecting a mark would prove
        // nothing.
        page.layOut();
        page.settle();
        DOM::ElementImpl* shape = page.byId(QStringLiteral("s"));
        QVERIFY(shape->renderer() && !shape->renderer()->needsLayout());
        // The same value goes to every attribute, and "1 1" is no valid path data or colour. The
        // mark therefore depends on which attribute changed and not on whether its text could be
        // used.
        setAttribute(shape, name.toLatin1().constData(), QStringLiteral("1 1"));
        QTEST(shape->renderer()->needsLayout(), "marks");
    }
};

QTEST_MAIN(SVGPathElementsTest)
#include "tst_svg_path_elements.moc"
