/*
 * Checks path segment objects, the list that holds them and what is worked out from that list.
 * Segments come straight from the create functions or from SVGPathSegListBuilder, which parses a
 * string into a list the test owns, and are read back as text. The later tests ask the list for a
 * drawing path or for the segment at a distance. Their strings are normalized on the way in, apart
 * from one that shows a relative move drawing nothing.
 */
#include "svg/svg_path_builders.h"
#include "svg/svg_path_seg.h"

#include <QPainterPath>
#include <QtTest>

using namespace Virel;
using VirelBase::RefPtr;

// Lets a test table carry the pointer in a column. The row holds a reference of its own, so the
// segment outlives the create call. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(VirelBase::RefPtr<Virel::SVGPathSeg>)

namespace {

QStringList textsOf(const SVGPathSegList& list)
{
    QStringList texts;
    for (unsigned i = 0; i < list.itemCount(); ++i)
        texts << list.itemAt(i)->text().string();
    return texts;
}

// The painter path's elements as "M x y", "L x y", "C x y" (one line per element, curve data
// included), enough to compare drawing paths.
QStringList elementsOf(const VectorPath& path)
{
    // Indexed by QPainterPath::ElementType, 0 to 3: move, line, curve, curve data. A cubic takes
    // three elements, so it gives one "C" line and two "c" lines.
    static const char* const kinds = "MLCc";
    QStringList elements;
    for (int i = 0; i < path.qpath().elementCount(); ++i) {
        const QPainterPath::Element& e = path.qpath().elementAt(i);
        elements << QStringLiteral("%1 %2 %3").arg(QLatin1Char(kinds[e.type])).arg(e.x).arg(e.y);
    }
    return elements;
}

} // namespace

class SVGPathSegmentsTest : public QObject {
    Q_OBJECT
private slots:
    void segmentTexts_data();
    void segmentTexts();
    void arcFlagsShareOneByte();
    void listBuilderKeepsSegmentsBeforeAnError();
    void buildPathDrawsAbsoluteSegmentsOnly();
    void segmentIndexAtDistance_data();
    void segmentIndexAtDistance();
};

// The create functions take the end point first, while text() writes it last, as path data does:
// end point 3 4 with control point 1 2 gives "Q 1 2 3 4". From 2 on, even types are absolute and
// the odd number after each is its relative form.
void SVGPathSegmentsTest::segmentTexts_data()
{
    QTest::addColumn<RefPtr<SVGPathSeg>>("segment");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("text");
    QTest::newRow("close") << RefPtr<SVGPathSeg>(createClosePath().get()) << 1 << "Z"
                           << "Z";
    QTest::newRow("move") << RefPtr<SVGPathSeg>(createMovetoAbs(0.5f, 20).get()) << 2 << "M"
                          << "M 0.5 20";
    // Numbers are written with six significant digits and get an exponent when large: 1234567
    // becomes 1.23457e+06, while the 0.0001 below stays plain.
    QTest::newRow("relative move") << RefPtr<SVGPathSeg>(createMovetoRel(1234567, -3).get()) << 3 << "m"
                                   << "m 1.23457e+06 -3";
    QTest::newRow("line") << RefPtr<SVGPathSeg>(createLinetoAbs(1, 2).get()) << 4 << "L"
                          << "L 1 2";
    QTest::newRow("relative line") << RefPtr<SVGPathSeg>(createLinetoRel(0.0001f, 2).get()) << 5 << "l"
                                   << "l 0.0001 2";
    QTest::newRow("cubic") << RefPtr<SVGPathSeg>(createCurvetoCubicAbs(3, 4, 0.5f, 1, 1e-7f, 2).get()) << 6 << "C"
                           << "C 0.5 1 1e-07 2 3 4";
    QTest::newRow("relative cubic") << RefPtr<SVGPathSeg>(createCurvetoCubicRel(3, 4, 5, 6, 7, 8).get()) << 7 << "c"
                                    << "c 5 6 7 8 3 4";
    QTest::newRow("quadratic") << RefPtr<SVGPathSeg>(createCurvetoQuadraticAbs(3, 4, 1, 2).get()) << 8 << "Q"
                               << "Q 1 2 3 4";
    QTest::newRow("relative quadratic") << RefPtr<SVGPathSeg>(createCurvetoQuadraticRel(3, 4, 1, 2).get()) << 9 << "q"
                                        << "q 1 2 3 4";
    // End 10 0, radii 5 5, angle 0, large arc on and sweep off; the flags are written as 1 and 0.
    QTest::newRow("arc") << RefPtr<SVGPathSeg>(createArcAbs(10, 0, 5, 5, 0, true, false).get()) << 10 << "A"
                         << "A 5 5 0 1 0 10 0";
    QTest::newRow("relative arc") << RefPtr<SVGPathSeg>(createArcRel(1, 2, 3, 4, 45, false, true).get()) << 11 << "a"
                                  << "a 3 4 45 0 1 1 2";
    QTest::newRow("horizontal") << RefPtr<SVGPathSeg>(createLinetoHorizontalAbs(7).get()) << 12 << "H"
                                << "H 7";
    QTest::newRow("relative horizontal") << RefPtr<SVGPathSeg>(createLinetoHorizontalRel(-7).get()) << 13 << "h"
                                         << "h -7";
    QTest::newRow("vertical") << RefPtr<SVGPathSeg>(createLinetoVerticalAbs(8).get()) << 14 << "V"
                              << "V 8";
    QTest::newRow("relative vertical") << RefPtr<SVGPathSeg>(createLinetoVerticalRel(8).get()) << 15 << "v"
                                       << "v 8";
    QTest::newRow("smooth cubic") << RefPtr<SVGPathSeg>(createCurvetoCubicSmoothAbs(3, 4, 1, 2).get()) << 16 << "S"
                                  << "S 1 2 3 4";
    QTest::newRow("relative smooth cubic")
        << RefPtr<SVGPathSeg>(createCurvetoCubicSmoothRel(3, 4, 1, 2).get()) << 17 << "s"
        << "s 1 2 3 4";
    QTest::newRow("smooth quadratic") << RefPtr<SVGPathSeg>(createCurvetoQuadraticSmoothAbs(3, 4).get()) << 18 << "T"
                                      << "T 3 4";
    QTest::newRow("relative smooth quadratic")
        << RefPtr<SVGPathSeg>(createCurvetoQuadraticSmoothRel(3, 4).get()) << 19 << "t"
        << "t 3 4";
}

void SVGPathSegmentsTest::segmentTexts()
{
    QFETCH(RefPtr<SVGPathSeg>, segment);
    QTEST(segment->segmentType(), "type");
    QTEST(segment->segmentLetter().string(), "letter");
    QTEST(segment->text().string(), "text");
}

void SVGPathSegmentsTest::arcFlagsShareOneByte()
{
    RefPtr<SVGPathSegArcAbs> arc = createArcAbs(1, 2, 3, 4, 5, true, false);
    // Each setter must change its own flag and leave the other: sweep goes on while large arc
    // stays on, then large arc goes off while sweep stays on.
    arc->setSweep(true);
    QVERIFY(arc->largeArc() && arc->sweep());
    arc->setLargeArc(false);
    QVERIFY(!arc->largeArc() && arc->sweep());
    QCOMPARE(arc->text().string(), QStringLiteral("A 3 4 5 0 1 1 2"));
    arc->setX(9);
    arc->setR2(8);
    QCOMPARE(arc->text().string(), QStringLiteral("A 3 8 5 0 1 9 2"));
}

void SVGPathSegmentsTest::listBuilderKeepsSegmentsBeforeAnError()
{
    RefPtr<SVGPathSegList> list(new SVGPathSegList);
    // The unknown X fails the build, but the four segments before it stay in the list, with h, q
    // and a still relative because normalize is false.
    QVERIFY(!SVGPathSegListBuilder::build(list.get(), DOM::DOMString("M1 2 h3 q 1 2 3 4 a 1 1 0 1 0 5 5 X"), false));
    QCOMPARE(textsOf(*list), (QStringList {"M 1 2", "h 3", "q 1 2 3 4", "a 1 1 0 1 0 5 5"}));
    // The builder keeps no reference: the list's and the one itemAt hands out.
    QCOMPARE(list->itemAt(0)->refCount(), 2);
    RefPtr<SVGPathSegList> normalized(new SVGPathSegList);
    // Normalized, h3 from 1 2 becomes an absolute line to 4 2.
    QVERIFY(SVGPathSegListBuilder::build(normalized.get(), DOM::DOMString("M1 2 h3 z"), true));
    QCOMPARE(textsOf(*normalized), (QStringList {"M 1 2", "L 4 2", "Z"}));
}

void SVGPathSegmentsTest::buildPathDrawsAbsoluteSegmentsOnly()
{
    RefPtr<SVGPathSegList> list(new SVGPathSegList);
    QVERIFY(SVGPathSegListBuilder::build(list.get(), DOM::DOMString("M0 0 H10 V10 Z"), true));
    // The close shows up as a line back to 0 0.
    QCOMPARE(elementsOf(list->buildPath()), (QStringList {"M 0 0", "L 10 0", "L 10 10", "L 0 0"}));

    RefPtr<SVGPathSegList> relative(new SVGPathSegList);
    // The build succeeds, yet the relative move adds nothing to the drawing path: a list has to be
    // normalized to be drawn in full.
    QVERIFY(SVGPathSegListBuilder::build(relative.get(), DOM::DOMString("m 5 5"), false));
    QVERIFY(relative->buildPath().isEmpty());
    QVERIFY(RefPtr<SVGPathSegList>(new SVGPathSegList)->buildPath().isEmpty());

    RefPtr<SVGPathSegList> curve(new SVGPathSegList);
    QVERIFY(SVGPathSegListBuilder::build(curve.get(), DOM::DOMString("M0 0 C 1 2 3 4 5 6"), true));
    QCOMPARE(elementsOf(curve->buildPath()), (QStringList {"M 0 0", "C 1 2", "c 3 4", "c 5 6"}));
}

void SVGPathSegmentsTest::segmentIndexAtDistance_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<float>("distance");
    QTest::addColumn<unsigned>("index");
    // Index 0 is the move. The first line covers distances 0 to 10 and the second 10 to 20, so 15
    // lies in segment 2. A distance right at a joint belongs to the segment that starts there, and
    // one past the end gives 0.
    QTest::newRow("second line") << "M0 0 L10 0 L10 10" << 15.0f << 2u;
    QTest::newRow("first line") << "M0 0 L10 0 L10 10" << 5.0f << 1u;
    QTest::newRow("exactly at a joint") << "M0 0 L10 0 L10 10" << 10.0f << 2u;
    QTest::newRow("beyond the end") << "M0 0 L10 0 L10 10" << 25.0f << 0u;
    // The lines measure 3 and 4 and the close 5, from 3 4 back to 0 0; distance 8 is one unit into
    // the close.
    QTest::newRow("close measures back to the start") << "M0 0 L3 0 L3 4 Z" << 8.0f << 3u;
}

void SVGPathSegmentsTest::segmentIndexAtDistance()
{
    QFETCH(QString, path);
    QFETCH(float, distance);
    RefPtr<SVGPathSegList> list(new SVGPathSegList);
    QVERIFY(SVGPathSegListBuilder::build(list.get(), DOM::DOMString(path), true));
    // QTEST needs the result's type to match the column's, here unsigned, which is why the rows
    // write 2u.
    QTEST(list->segmentIndexAtDistance(distance), "index");
}

QTEST_GUILESS_MAIN(SVGPathSegmentsTest)
#include "tst_svg_path_segments.moc"
