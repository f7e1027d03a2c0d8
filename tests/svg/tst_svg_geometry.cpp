/*
 * Checks the float geometry types, the affine matrix and the vector path against hand-computed
 * values. The functions ending in _data fill tables, and Qt Test runs the function of the same
 * name once per row. Path cases either call the VectorPath factories or parse path text with
 * PathBuilder::build(), then read back element counts, bounds, lengths and points. No state is
 * shared between tests, so each one builds its own rectangles and paths.
 */
#include "svg/affine_matrix.h"
#include "svg/float_geometry.h"
#include "svg/svg_path_builders.h"
#include "svg/vector_path.h"

#include <QElapsedTimer>
#include <QPainterPath>
#include <QtTest>

#include <cfloat>
#include <climits>

using namespace Virel;

// QFETCH and QTEST carry these types through QVariant, which needs them registered as metatypes.
// The macro must stand at global scope, hence the qualified names.
Q_DECLARE_METATYPE(Virel::FloatRect)
Q_DECLARE_METATYPE(Virel::PixelRect)

class SVGGeometryTest : public QObject {
    Q_OBJECT
private slots:
    void unite_data();
    void unite();
    void intersectsAndContains();
    void toPixelRect_data();
    void toPixelRect();
    void matrixMapsFloatGeometry();
    void roundedRectClampsEachRadius();
    void factoriesRefuseDegenerateShapes();
    void emptyMeansNoElements();
    void lengths_data();
    void lengths();
    void pointAndDirectionAlongThePath();
    void hugeCubicFinishes();
    void containsPointByFillRule();
    void copiesAreDeep();
};

void SVGGeometryTest::unite_data()
{
    QTest::addColumn<FloatRect>("a");
    QTest::addColumn<FloatRect>("b");
    QTest::addColumn<FloatRect>("united");
    const FloatRect box(1, 2, 3, 4);
    // A rectangle with no width or no height adds nothing to the union, not even its position: the
    // empty one at 50, 50 leaves box unchanged.
    QTest::newRow("empty this") << FloatRect(0, 0, 0, 10) << box << box;
    QTest::newRow("empty other") << box << FloatRect(50, 50, 10, 0) << box;
    // The boxes span x 1 to 4 and -1 to 1, y 2 to 6 and 5 to 15. Together that is x -1 to 4 and y
    // 2 to 15, so 5 wide and 13 high.
    QTest::newRow("both") << box << FloatRect(-1, 5, 2, 10) << FloatRect(-1, 2, 5, 13);
}

void SVGGeometryTest::unite()
{
    QFETCH(FloatRect, a);
    QFETCH(FloatRect, b);
    a.unite(b);
    QTEST(a, "united");
}

void SVGGeometryTest::intersectsAndContains()
{
    const FloatRect a(0, 0, 10, 10);
    QVERIFY(!a.intersects(FloatRect(10, 0, 5, 5))); // touching edges
    QVERIFY(!a.intersects(FloatRect(0, 10, 5, 5)));
    QVERIFY(a.intersects(FloatRect(9.5, 9.5, 5, 5)));
    QVERIFY(!a.intersects(FloatRect(2, 2, 0, 5)));
    QVERIFY(a.contains(FloatRect(0, 0, 10, 10)));
    QVERIFY(a.contains(FloatRect(5, 5, 0, 0))); // no emptiness test
    // Fails on the right edge alone: 5 + 6 = 11 passes 10.
    QVERIFY(!a.contains(FloatRect(5, 5, 6, 1)));
}

void SVGGeometryTest::toPixelRect_data()
{
    QTest::addColumn<FloatRect>("rect");
    QTest::addColumn<PixelRect>("pixels");
    // The edges are rounded outward, not the size: 0.6 floors to 0 and 1.6 rises to 2, so a 1.0
    // wide rectangle covers 2 pixels.
    QTest::newRow("fractional") << FloatRect(0.6, 0.6, 1.0, 1.0) << PixelRect(0, 0, 2, 2);
    QTest::newRow("whole") << FloatRect(2, 3, 4, 5) << PixelRect(2, 3, 4, 5);
    // Flooring keeps the row and column that truncation toward zero lost.
    QTest::newRow("negative") << FloatRect(-0.5, -1.5, 1, 1) << PixelRect(-1, -2, 2, 2);
    QTest::newRow("negative whole") << FloatRect(-3, -3, 2, 2) << PixelRect(-3, -3, 2, 2);
    // Each edge saturates before the size is taken. The width from INT_MIN to INT_MAX does not fit
    // an int and stops at INT_MAX, while top and bottom both land on INT_MAX, which leaves a
    // height of 0.
    QTest::newRow("huge saturates") << FloatRect(-1e30, 1e30, 3e30, 1e30) << PixelRect(INT_MIN, INT_MAX, INT_MAX, 0);
    QTest::newRow("float range") << FloatRect(0, 0, FLT_MAX, FLT_MAX) << PixelRect(0, 0, INT_MAX, INT_MAX);
    // A NaN edge becomes 0 and does not disturb the other axis, whose height stays 1.
    QTest::newRow("not a number") << FloatRect(qQNaN(), 0, qQNaN(), 1) << PixelRect(0, 0, 0, 1);
}

void SVGGeometryTest::toPixelRect()
{
    QFETCH(FloatRect, rect);
    QFETCH(PixelRect, pixels);
    const PixelRect result = rect.toPixelRect();
    QVERIFY2(result == pixels,
        qPrintable(
            QStringLiteral("%1 %2 %3 %4").arg(result.x()).arg(result.y()).arg(result.width()).arg(result.height())));
}

void SVGGeometryTest::matrixMapsFloatGeometry()
{
    AffineMatrix m;
    // The later call acts on the point first: (1, 1) is scaled to (2, 3) and then moved to (12,
    // 23).
    m.translate(10, 20).scale(2, 3);
    QCOMPARE(m.transformPoint(FloatPoint(1, 1)), FloatPoint(12, 23));
    // The rotation sends (x, y) to (-y, x), so the corner (2, 1) lands on (-1, 2) and the mapped
    // box starts at x -1.
    QCOMPARE(AffineMatrix().rotate(90).transformRect(FloatRect(0, 0, 2, 1)), FloatRect(-1, 0, 1, 2));
    QCOMPARE(FloatRect(PixelRect(1, 2, 3, 4)), FloatRect(1, 2, 3, 4));
}

void SVGGeometryTest::roundedRectClampsEachRadius()
{
    // rx beyond half the width: no horizontal straight segment; ry stays 2, so the vertical
    // ones remain.
    const VectorPath path = VectorPath::makeRoundedRect(FloatRect(0, 0, 10, 20), FloatExtent(100, 2));
    const QPainterPath& q = path.qpath();
    int lines = 0;
    for (int i = 0; i < q.elementCount(); ++i) {
        // A painter path starts with a move, so a line is never element 0 and the index i - 1
        // stays valid.
        if (q.elementAt(i).type == QPainterPath::LineToElement) {
            ++lines;
            QCOMPARE(q.elementAt(i).x, q.elementAt(i - 1).x); // vertical only
        }
    }
    QVERIFY(lines >= 2);
    QCOMPARE(path.bounds(), FloatRect(0, 0, 10, 20));
    QCOMPARE(q.elementAt(0).x, 5.0); // starts at x + the clamped rx
    QVERIFY(VectorPath::makeRoundedRect(FloatRect(0, 0, 0, 5), FloatExtent(1, 1)).isEmpty());
}

void SVGGeometryTest::factoriesRefuseDegenerateShapes()
{
    QVERIFY(VectorPath::makeLine(FloatPoint(3, 4), FloatPoint(3, 4)).isEmpty());
    QVERIFY(!VectorPath::makeLine(FloatPoint(3, 4), FloatPoint(3, 5)).isEmpty());
    QVERIFY(VectorPath::makeEllipse(FloatPoint(0, 0), 0, 5).isEmpty());
    QVERIFY(VectorPath::makeRect(FloatRect(0, 0, 5, -1)).isEmpty());
    const VectorPath circle = VectorPath::makeCircle(FloatPoint(10, 10), 5);
    QCOMPARE(circle.qpath().elementCount(), 101); // 100 vertices and the close
    QVERIFY(circle.containsPoint(FloatPoint(10, 10), 0));
    // The closing side counts towards the length: 2 * (3 + 4) = 14.
    QCOMPARE(VectorPath::makeRect(FloatRect(1, 2, 3, 4)).totalLength(), 14.0f);
}

void SVGGeometryTest::emptyMeansNoElements()
{
    VectorPath path;
    QVERIFY(path.isEmpty());
    path.moveTo(FloatPoint(1, 1));
    QVERIFY(!path.isEmpty()); // a lone move has an element, unlike the painter path's own test
}

void SVGGeometryTest::lengths_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("line") << "M0 0 L3 4" << 5.0 << 1e-6;
    QTest::newRow("straight cubic") << "M0 0 C 1 0 2 0 3 0" << 3.0 << 1e-5;
    // A quarter circle through its standard cubic: radius 100, length about 157.08.
    QTest::newRow("quarter circle") << "M100 0 C 100 55.228475 55.228475 100 0 100" << 157.08 << 0.05;
    // Z returns to 0,0 and the next line starts from there: 3 + 4 + 5 for the triangle, then 2.
    QTest::newRow("close then line") << "M0 0 L3 0 L3 4 Z L0 2" << 14.0 << 1e-5;
}

void SVGGeometryTest::lengths()
{
    QFETCH(QString, data);
    QFETCH(double, length);
    QFETCH(double, tolerance);
    VectorPath path;
    QVERIFY(PathBuilder::build(path, DOM::DOMString(data)));
    // The tolerance is relative once the expected length exceeds 1: 1e-5 on a length of 3 allows
    // 3e-5.
    QVERIFY2(qAbs(path.totalLength() - length) <= tolerance * qMax(1.0, length),
        qPrintable(QString::number(path.totalLength())));
}

void SVGGeometryTest::pointAndDirectionAlongThePath()
{
    VectorPath path;
    QVERIFY(PathBuilder::build(path, DOM::DOMString("M10 20 L10 30 L20 30")));
    bool found = false;
    QCOMPARE(path.pointAtDistance(0, found), FloatPoint(10, 20));
    QVERIFY(found);
    // The first segment uses up 10 of the 15, and the remaining 5 run along the second from x 10.
    QCOMPARE(path.pointAtDistance(15, found), FloatPoint(15, 30));
    QVERIFY(found);
    // Angles are in degrees with y growing downwards, so a segment towards larger y reads 90.
    QVERIFY(qAbs(path.directionAngleAtDistance(5, found) - 90.0f) < 1e-4f);
    QVERIFY(found);
    QCOMPARE(path.directionAngleAtDistance(15, found), 0.0f);
    // The whole path is 20 long, so 21 lies past its end.
    path.pointAtDistance(21, found);
    QVERIFY(!found);
    QCOMPARE(path.pointAtDistance(21, found), FloatPoint(20, 30)); // where the walk ended

    VectorPath curve;
    QVERIFY(PathBuilder::build(curve, DOM::DOMString("M0 0 C 10 0 20 0 30 0")));
    // Evenly spaced control points make x = 30t, so distance and x agree along this curve.
    const FloatPoint middle = curve.pointAtDistance(12, found);
    QVERIFY(found);
    QVERIFY(qAbs(middle.x() - 12) < 1e-3f && qAbs(middle.y()) < 1e-6f);
}

// Halving a curve near the float range never met an absolute flatness: the measurement must end,
// quickly, with a finite length.
void SVGGeometryTest::hugeCubicFinishes()
{
    VectorPath path;
    QVERIFY(PathBuilder::build(path, DOM::DOMString("M0 0 C 1e38 0 0 1e38 1e38 1e38")));
    QElapsedTimer timer;
    timer.start();
    const float length = path.totalLength();
    QVERIFY(qIsFinite(length) && length > 0);
    bool found = false;
    // The end points alone are about 1.41e38 apart, so 5e37 must fall on the curve.
    path.pointAtDistance(5e37f, found);
    QVERIFY(found);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
}

void SVGGeometryTest::containsPointByFillRule()
{
    VectorPath nested;
    // Both squares run in the same direction, so the centre has winding 2: nonzero counts it as
    // inside, evenodd does not.
    QVERIFY(PathBuilder::build(nested, DOM::DOMString("M0 0 H10 V10 H0 Z M2 2 H8 V8 H2 Z")));
    QVERIFY(nested.containsPoint(FloatPoint(5, 5), 0)); // nonzero: same winding inside
    QVERIFY(!nested.containsPoint(FloatPoint(5, 5), 1)); // evenodd: the hole
    QCOMPARE(nested.qpath().fillRule(), Qt::OddEvenFill); // the path's own rule is restored
    nested.applyMatrix(AffineMatrix().translate(100, 0));
    QCOMPARE(nested.bounds(), FloatRect(100, 0, 10, 10));
}

void SVGGeometryTest::copiesAreDeep()
{
    VectorPath a = VectorPath::makeLine(FloatPoint(0, 0), FloatPoint(1, 1));
    VectorPath b(a);
    b.lineTo(FloatPoint(5, 5));
    const VectorPath& alias = a;
    // Assigning a path to itself must keep its two elements.
    a = alias;
    QCOMPARE(a.qpath().elementCount(), 2);
    QCOMPARE(b.qpath().elementCount(), 3);
    // Now a holds three elements of its own, and closing b must not reach them.
    a = b;
    b.closeSubpath();
    QCOMPARE(a.qpath().elementCount(), 3);
}

// Painter paths need no GUI application, so a core one is enough. The moc include that follows is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(SVGGeometryTest)
#include "tst_svg_geometry.moc"
