/*
 * Parses short path strings and checks both the parser's verdict and the calls it makes on the
 * way. The recorder is itself a parser: it inherits parse() and overrides the drawing methods, so
 * each command comes back to it as a call and is stored as a line of text. Two tables feed such
 * recorders, one comparing the lines and the other counting cubic curves. Further tests reach the
 * limit on calls and follow a path through PathBuilder into a QPainterPath.
 */
#include "svg/svg_path_builders.h"
#include "svg/svg_path_parser.h"

#include <QPainterPath>
#include <QtTest>

using namespace Virel;

namespace {

// Writes every builder call as one line, numbers as %g.
class RecordingBuilder : public SVGPathParser {
public:
    // Without keepAll only the count and the last call are kept.
    explicit RecordingBuilder(bool keepAll = true)
        : m_keepAll(keepAll)
    {
    }
    QStringList calls;
    // Counts calls in both modes, which the list's size cannot do once the list is cut to one
    // entry.
    int count = 0;
    int cubics = 0;

protected:
    static QString n(double v) { return QString::number(v, 'g', 7); }
    static QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }
    void moveTo(bool closed, bool absolute, double x, double y) override
    {
        // The first digit is closed, the second absolute: a relative move that is not normalized
        // gives "M10 10 20", an absolute one "M11 10 20".
        record(QStringLiteral("M%1%2 %3 %4").arg(flag(closed), flag(absolute), n(x), n(y)));
    }
    void lineTo(bool absolute, double x, double y) override
    {
        record(QStringLiteral("L%1 %2 %3").arg(flag(absolute), n(x), n(y)));
    }
    void lineToHorizontal(bool absolute, double x) override
    {
        record(QStringLiteral("H%1 %2").arg(flag(absolute), n(x)));
    }
    void lineToVertical(bool absolute, double y) override
    {
        record(QStringLiteral("V%1 %2").arg(flag(absolute), n(y)));
    }
    void curveToCubic(bool absolute, double x1, double y1, double x2, double y2, double x, double y) override
    {
        ++cubics;
        record(QStringLiteral("C%1 %2 %3 %4 %5 %6 %7").arg(flag(absolute), n(x1), n(y1), n(x2), n(y2), n(x), n(y)));
    }
    void curveToCubicSmooth(bool absolute, double x2, double y2, double x, double y) override
    {
        record(QStringLiteral("S%1 %2 %3 %4 %5").arg(flag(absolute), n(x2), n(y2), n(x), n(y)));
    }
    void curveToQuadratic(bool absolute, double x1, double y1, double x, double y) override
    {
        record(QStringLiteral("Q%1 %2 %3 %4 %5").arg(flag(absolute), n(x1), n(y1), n(x), n(y)));
    }
    void curveToQuadraticSmooth(bool absolute, double x, double y) override
    {
        record(QStringLiteral("T%1 %2 %3").arg(flag(absolute), n(x), n(y)));
    }
    void arcTo(
        bool largeArc, bool sweep, bool absolute, double x, double y, double r1, double r2, double angle) override
    {
        // The end point comes before the radii and the angle, unlike in path data: "A 10 10 0 0 1
        // 20 0" is written as "A011 20 0 10 10 0".
        record(QStringLiteral("A%1%2%3 %4 %5 %6 %7 %8")
                   .arg(flag(largeArc), flag(sweep), flag(absolute), n(x), n(y), n(r1), n(r2), n(angle)));
    }
    void closePath() override { record(QStringLiteral("Z")); }

private:
    void record(const QString& call)
    {
        ++count;
        // A new list of one replaces the old, so a run as long as the cap does not pile up
        // strings.
        if (m_keepAll)
            calls << call;
        else
            calls = QStringList {call};
    }
    bool m_keepAll;
};

} // namespace

class SVGPathParserTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void arcSegmentCounts_data();
    void arcSegmentCounts();
    void builderCallsAreCapped();
    void pathBuilderDrawsSubpaths();
};

// With normalize false the expected calls mirror the commands as written. With it true,
// coordinates are absolute and just moves, lines, cubics and closes remain. Rows that fail still
// list the calls made before the error.
void SVGPathParserTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("normalize");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("implicit line after move")
        << "M 10 20 30 40" << false << true << QStringList {"M11 10 20", "L1 30 40"};
    QTest::newRow("relative normalized") << "m 10 20 30 40" << true << true << QStringList {"M11 10 20", "L1 40 60"};
    QTest::newRow("relative as read") << "m 10 20 30 40" << false << true << QStringList {"M10 10 20", "L0 30 40"};
    QTest::newRow("repeated line") << "M10,10 L20,20 .5,.5" << false << true
                                   << QStringList {"M11 10 10", "L1 20 20", "L1 0.5 0.5"};
    QTest::newRow("sign separates") << "M10-5" << false << true << QStringList {"M11 10 -5"};
    // A close takes no numbers, and leaving out a letter cannot repeat it, so the 5 is an error.
    // The two calls before it stay.
    QTest::newRow("number after close") << "M 0 0 z 5 5" << false << false << QStringList {"M11 0 0", "Z"};
    QTest::newRow("move after close") << "M 0 0 z M 5 5" << false << true << QStringList {"M11 0 0", "Z", "M11 5 5"};
    QTest::newRow("white space after close") << "M 0 0 z  \n" << false << true << QStringList {"M11 0 0", "Z"};
    QTest::newRow("must start with a move") << "L 10 10" << false << false << QStringList {};
    QTest::newRow("move alone") << "M" << false << false << QStringList {};
    QTest::newRow("white space only") << "   " << false << false << QStringList {};
    // Each cubic control point lies two thirds of the way from an end to the quadratic's control
    // point: 2/3 * 10 = 6.666667 and 20 - 2/3 * 10 = 13.33333.
    QTest::newRow("quadratic as cubic") << "M0 0 Q 10 10 20 0" << true << true
                                        << QStringList {"M11 0 0", "C1 6.666667 6.666667 13.33333 6.666667 20 0"};
    // The previous control point, 10 10, is mirrored in the current point, 10 0, which gives 10
    // -10.
    QTest::newRow("smooth reflects a cubic") << "M0 0 C 0 10 10 10 10 0 S 20 -10 20 0" << true << true
                                             << QStringList {"M11 0 0", "C1 0 10 10 10 10 0", "C1 10 -10 20 -10 20 0"};
    QTest::newRow("smooth does not reflect a quadratic")
        << "M0 0 Q 10 10 20 0 S 30 10 40 0" << true << true
        << QStringList {"M11 0 0", "C1 6.666667 6.666667 13.33333 6.666667 20 0", "C1 20 0 30 10 40 0"};
    // A flag is one character, 0 or 1: minified data runs the flags and the next number together.
    QTest::newRow("flags run together") << "M0 0 A 10 10 0 0110 10" << false << true
                                        << QStringList {"M11 0 0", "A011 10 10 10 10 0"};
    QTest::newRow("flags run into the end point")
        << "M20 50a40 40 0 1080 0" << false << true << QStringList {"M11 20 50", "A100 80 0 40 40 0"};
    QTest::newRow("flags between commas")
        << "M0 0 A10,10,0,1,0,20,0" << false << true << QStringList {"M11 0 0", "A101 20 0 10 10 0"};
    // A negative radius loses its sign even when the path is not normalized.
    QTest::newRow("arc as read") << "M0 0 a -10 10 30 1 1 20 0" << false << true
                                 << QStringList {"M11 0 0", "A110 20 0 10 10 30"};
    // After the flag 1 the other flag must follow, and "." is none. The line command behind the
    // broken arc is not reported either.
    QTest::newRow("flag written as a number stops the path")
        << "M0 0 a 10 10 30 1.0 1 20 0 l 5 5" << false << false << QStringList {"M11 0 0"};
    QTest::newRow("flag other than 0 or 1 stops the path")
        << "M0 0 A 10 10 0 2 1 20 0" << false << false << QStringList {"M11 0 0"};
    QTest::newRow("signed flag stops the path")
        << "M0 0 A 10 10 0 +1 1 20 0" << true << false << QStringList {"M11 0 0"};
    // Each half turn of radius 5 becomes two quarter curves with control points 5 * 0.5522847 =
    // 2.761424 from their ends. Numbers such as 3.381769e-16 are rounding residue of an exact 0.
    // Text is compared, so a change in the order of the arithmetic can alter them and fail this
    // row.
    QTest::newRow("commands after minified arcs go on")
        << "M0 0a5 5 0 1010 0a5 5 0 0110 0l1 1" << true << true
        << QStringList {"M11 0 0", "C1 3.381769e-16 2.761424 2.238576 5 5 5", "C1 7.761424 5 10 2.761424 10 0",
               "C1 10 -2.761424 12.23858 -5 15 -5", "C1 17.76142 -5 20 -2.761424 20 -1.224647e-15", "L1 21 1"};
    QTest::newRow("arc without a radius is a line")
        << "M0 0 A 0 10 0 0 1 20 0 l 5 5" << true << true << QStringList {"M11 0 0", "L1 20 0", "L1 25 5"};
    QTest::newRow("relative arc without a radius")
        << "M10 10 a 5 0 0 0 0 -10 20" << true << true << QStringList {"M11 10 10", "L1 0 30"};
    QTest::newRow("arc ending where it starts draws nothing")
        << "M5 5 A 10 10 0 0 1 5 5 L 6 6" << true << true << QStringList {"M11 5 5", "L1 6 6"};
    QTest::newRow("unknown letter") << "M 0 0 X" << false << false << QStringList {"M11 0 0"};
    QTest::newRow("comma after command") << "M,10 10" << false << false << QStringList {};
    QTest::newRow("horizontal and vertical")
        << "M1 2 h 3 V 4" << true << true << QStringList {"M11 1 2", "L1 4 2", "L1 4 4"};
    // After the close the current point is 1 2 again, not 5 5, so the relative line ends at 2 3.
    QTest::newRow("close returns to the subpath start")
        << "M1 2 L 5 5 z l 1 1" << true << true << QStringList {"M11 1 2", "L1 5 5", "Z", "L1 2 3"};
    QTest::newRow("coordinate beyond float saturates")
        << "M 1e39 0" << false << true << QStringList {"M11 3.402823e+38 0"};
}

void SVGPathParserTest::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, normalize);
    QFETCH(bool, ok);
    RecordingBuilder builder;
    QCOMPARE(builder.parse(DOM::DOMString(text), normalize), ok);
    QTEST(builder.calls, "calls");
}

void SVGPathParserTest::arcSegmentCounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cubics");
    // A cubic covers at most a quarter turn. The chord of 20 equals two radii, so this arc is a
    // half turn and takes two.
    QTest::newRow("half turn") << "M0 0 A 10 10 0 0 1 20 0" << 2;
    QTest::newRow("large half turn") << "M0 0 A 10 10 0 1 1 20 0" << 2;
    QTest::newRow("zero radius") << "M0 0 A 0 10 0 0 1 20 0" << 0;
    QTest::newRow("end at the current point") << "M5 5 A 10 10 0 0 1 5 5" << 0;
    QTest::newRow("quarter turn") << "M0 0 a 10 10 0 0 1 10 10" << 1;
    // No circle of radius 1 spans a chord of 100, so the radius grows to 50 and the arc is a half
    // turn.
    QTest::newRow("radii scaled up") << "M0 0 A 1 1 0 0 1 100 0" << 2;
}

void SVGPathParserTest::arcSegmentCounts()
{
    QFETCH(QString, text);
    RecordingBuilder builder;
    // Normalizing is what turns arcs into cubics; without it they would arrive in arcTo() and the
    // counter would stay at 0.
    QVERIFY(builder.parse(DOM::DOMString(text), true));
    QTEST(builder.cubics, "cubics");
}

// One attribute of 50 MB would otherwise make millions of segments: the parser stops as at an
// error after its cap of builder calls and keeps what it made.
void SVGPathParserTest::builderCallsAreCapped()
{
    const int cap = SVGPathParser::maxBuilderCalls;
    QString atCap = QStringLiteral("M0 0");
    // The move and cap - 1 implicit lines make exactly cap calls, which must still succeed.
    atCap += QStringLiteral(" 1 1").repeated(cap - 1);
    RecordingBuilder exact(false);
    QVERIFY(exact.parse(DOM::DOMString(atCap), false));
    QCOMPARE(exact.count, cap);

    RecordingBuilder over(false);
    // The first extra pair would be call cap + 1, so the parse fails and neither pair reaches the
    // recorder.
    QVERIFY(!over.parse(DOM::DOMString(atCap + QStringLiteral(" 2 2 3 3")), false));
    QCOMPARE(over.count, cap);
    QCOMPARE(over.calls.last(), QStringLiteral("L1 1 1"));

    // Arcs spend one call per cubic: the cap cuts one short.
    QString arcs = QStringLiteral("M0 0");
    // The move and cap - 2 lines leave room for one call, but the arc, a half turn from 1 1 to 21
    // 1, needs two cubics.
    arcs += QStringLiteral(" 1 1").repeated(cap - 2) + QStringLiteral(" A 10 10 0 0 1 21 1");
    RecordingBuilder arcBuilder(false);
    QVERIFY(!arcBuilder.parse(DOM::DOMString(arcs), true));
    QCOMPARE(arcBuilder.count, cap);
    QCOMPARE(arcBuilder.cubics, 1);
}

void SVGPathParserTest::pathBuilderDrawsSubpaths()
{
    VectorPath path;
    QVERIFY(PathBuilder::build(path, DOM::DOMString("M0 0 L10 10 z M20 20 L30 30")));
    const QPainterPath& qpath = path.qpath();
    QCOMPARE(qpath.toSubpathPolygons().size(), 2);
    QVERIFY(qpath.toSubpathPolygons().first().isClosed());
    QCOMPARE(qpath.currentPosition(), QPointF(30, 30));

    VectorPath partial;
    QVERIFY(!PathBuilder::build(partial, DOM::DOMString("M0 0 L10 10 X")));
    // The move and the line before the unknown X stay in the path although build() returns false.
    QCOMPARE(partial.qpath().elementCount(), 2);
    QCOMPARE(partial.qpath().currentPosition(), QPointF(10, 10));
}

QTEST_GUILESS_MAIN(SVGPathParserTest)
#include "tst_svg_path_parser.moc"
