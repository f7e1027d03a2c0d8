#include "canvas_fixture.h"

#include "html/canvas_style_base_impl.h"

#include <QtTest>

#include <cmath>

using DOM::CanvasColorImpl;
using DOM::CanvasContext2DImpl;
using DOM::DOMString;

namespace {

const QRgb red = 0xFFFF0000;

// The angle swept by a path made of one arc, from its curve elements' end points, in degrees.
double sweptDegrees(const QPainterPath& path, const QPointF& centre)
{
    double total = 0;
    QPointF previous = path.elementAt(0);
    for (int i = 1; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.type == QPainterPath::CurveToDataElement && i + 1 < path.elementCount()
            && path.elementAt(i + 1).type == QPainterPath::CurveToDataElement)
            continue;
        const QPointF point = e;
        if (e.type == QPainterPath::CurveToElement)
            continue;
        const double a0 = std::atan2(previous.y() - centre.y(), previous.x() - centre.x());
        const double a1 = std::atan2(point.y() - centre.y(), point.x() - centre.x());
        double d = (a1 - a0) * 180 / M_PI;
        while (d > 180)
            d -= 360;
        while (d < -180)
            d += 360;
        total += d;
        previous = point;
    }
    return total;
}

} // namespace

class TestCanvasPaths : public QObject {
    Q_OBJECT

private slots:
    void currentPoint();
    void pointsAreMappedWhenAdded();
    void arcSweeps_data();
    void arcSweeps();
    void arcErrors();
    void arcPixels();
    void arcJoinsCurrentPoint();
    void arcToCases();
    void arcToPixels();
    void curves();
    void clipping();
    void clipRestore();
    void pointInPath();
};

void TestCanvasPaths::currentPoint()
{
    TestCanvas canvas;
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    c->lineTo(10, 10);
    c->quadraticCurveTo(1, 1, 2, 2);
    c->bezierCurveTo(1, 1, 2, 2, 3, 3);
    QVERIFY(c->currentPath().isEmpty());
    c->rect(0, 0, 10, 10, code);
    const int afterRect = c->currentPath().elementCount();
    c->lineTo(50, 50); // rect set no current point
    QCOMPARE(c->currentPath().elementCount(), afterRect);
    c->moveTo(1, 1);
    c->lineTo(5, 5);
    QCOMPARE(c->currentPath().elementCount(), afterRect + 2);
    c->closePath();
    c->lineTo(6, 6); // closePath keeps the current point
    QCOMPARE(c->currentPath().currentPosition(), QPointF(6, 6));
    c->beginPath();
    QVERIFY(c->currentPath().isEmpty());
    c->lineTo(3, 3);
    QVERIFY(c->currentPath().isEmpty());
}

void TestCanvasPaths::pointsAreMappedWhenAdded()
{
    TestCanvas canvas(40, 40);
    CanvasContext2DImpl* c = canvas.context();
    c->setFillStyle(CanvasColorImpl::fromString(DOMString("red")));
    int code = 0;
    c->translate(20, 20);
    c->rect(0, 0, 10, 10, code);
    c->setTransform(1, 0, 0, 1, 0, 0); // does not move what was added
    c->fill();
    QVERIFY(near(canvas.pixel(25, 25), red));
    QCOMPARE(canvas.pixel(5, 5), 0u);
}

// Start and end angles in units of pi, the direction, and the sweep on screen in degrees
// (positive clockwise).
void TestCanvasPaths::arcSweeps_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<bool>("anticlockwise");
    QTest::addColumn<double>("sweep");
    QTest::newRow("full circle") << 0.0 << 2.0 << false << 360.0;
    QTest::newRow("two turns give one") << 0.0 << 4.0 << false << 360.0;
    QTest::newRow("one and a half turns") << 0.0 << 3.0 << false << 540.0;
    QTest::newRow("quarter clockwise") << 0.0 << 0.5 << false << 90.0;
    QTest::newRow("long way clockwise") << 0.5 << 0.0 << false << 270.0;
    QTest::newRow("short way anticlockwise") << 0.5 << 0.0 << true << -90.0;
    QTest::newRow("anticlockwise the long way") << 0.0 << 0.5 << true << -270.0;
    QTest::newRow("anticlockwise full") << 0.0 << 2.0 << true << -360.0;
}

void TestCanvasPaths::arcSweeps()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(bool, anticlockwise);
    QFETCH(double, sweep);
    TestCanvas canvas;
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    c->arc(50, 50, 20, float(start * M_PI), float(end * M_PI), anticlockwise, code);
    QCOMPARE(code, 0);
    const QPainterPath& path = c->currentPath();
    // The arc begins at the start angle on the circle.
    const QPointF first = path.elementAt(0);
    QVERIFY(qAbs(first.x() - (50 + 20 * std::cos(start * M_PI))) < 1e-3);
    QVERIFY(qAbs(first.y() - (50 + 20 * std::sin(start * M_PI))) < 1e-3);
    QVERIFY2(qAbs(sweptDegrees(path, QPointF(50, 50)) - sweep) < 0.5,
        qPrintable(QString::number(sweptDegrees(path, QPointF(50, 50)))));
}

void TestCanvasPaths::arcErrors()
{
    TestCanvas canvas;
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    c->arc(10, 10, 0, 0, 1, false, code);
    QCOMPARE(code, 1);
    QVERIFY(c->currentPath().isEmpty());
    code = 0;
    c->moveTo(0, 0);
    c->arcTo(10, 0, 10, 10, 0, code);
    QCOMPARE(code, 1);
    QCOMPARE(c->currentPath().elementCount(), 1); // not even the line to P1
    code = 0;
    c->arcTo(10, 0, 10, 10, -3, code);
    QCOMPARE(code, 1);
}

void TestCanvasPaths::arcPixels()
{
    TestCanvas canvas(40, 40);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    c->setFillStyle(CanvasColorImpl::fromString(DOMString("red")));
    c->arc(20, 20, 10, 0, float(2 * M_PI), false, code);
    c->fill();
    QVERIFY(near(canvas.pixel(20, 20), red));
    QVERIFY(near(canvas.pixel(20, 12), red));
    QCOMPARE(canvas.pixel(11, 11), 0u); // outside the circle, inside its box
    QCOMPARE(canvas.pixel(20, 32), 0u);

    // A half circle clockwise from 0 to pi is the lower half (y points down).
    TestCanvas half(40, 40);
    CanvasContext2DImpl* h = half.context();
    h->setFillStyle(CanvasColorImpl::fromString(DOMString("red")));
    h->arc(20, 20, 10, 0, float(M_PI), false, code);
    h->fill();
    QVERIFY(near(half.pixel(20, 26), red));
    QCOMPARE(half.pixel(20, 14), 0u);
}

void TestCanvasPaths::arcJoinsCurrentPoint()
{
    TestCanvas canvas;
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    c->moveTo(0, 0);
    c->arc(50, 50, 10, 0, float(M_PI / 2), false, code);
    const QPainterPath& path = c->currentPath();
    // The arc follows a line from the current point instead of starting a new subpath.
    QCOMPARE(path.elementAt(0).type, QPainterPath::MoveToElement);
    QCOMPARE(path.elementAt(1).type, QPainterPath::LineToElement);
    QCOMPARE(QPointF(path.elementAt(1)), QPointF(60, 50));
    for (int i = 1; i < path.elementCount(); ++i)
        QVERIFY(path.elementAt(i).type != QPainterPath::MoveToElement);
}

void TestCanvasPaths::arcToCases()
{
    int code = 0;
    {
        // Without a current point, only a subpath at P1 starts.
        TestCanvas canvas;
        CanvasContext2DImpl* c = canvas.context();
        c->arcTo(10, 20, 30, 40, 5, code);
        QCOMPARE(c->currentPath().elementCount(), 1);
        QCOMPARE(c->currentPath().currentPosition(), QPointF(10, 20));
    }
    {
        // P1 equal to P2: a line to P1.
        TestCanvas canvas;
        CanvasContext2DImpl* c = canvas.context();
        c->moveTo(0, 0);
        c->arcTo(10, 0, 10, 0, 5, code);
        QCOMPARE(c->currentPath().elementCount(), 2);
        QCOMPARE(c->currentPath().currentPosition(), QPointF(10, 0));
    }
    {
        // On a line with P1 in the middle: a line to P1.
        TestCanvas canvas;
        CanvasContext2DImpl* c = canvas.context();
        c->moveTo(0, 0);
        c->arcTo(10, 0, 20, 0, 5, code);
        QCOMPARE(c->currentPath().currentPosition(), QPointF(10, 0));
    }
    {
        // P2 beyond P1 on P0's side: a very long line from P0 away from P1.
        TestCanvas canvas;
        CanvasContext2DImpl* c = canvas.context();
        c->moveTo(0, 0);
        c->arcTo(10, 0, 5, 0, 5, code);
        QVERIFY(c->currentPath().currentPosition().x() < -1e9);
    }
    {
        // A corner: the line runs to the first tangent point, the arc ends on the second.
        TestCanvas canvas;
        CanvasContext2DImpl* c = canvas.context();
        c->moveTo(0, 0);
        c->arcTo(10, 0, 10, 10, 5, code);
        QCOMPARE(code, 0);
        const QPainterPath& path = c->currentPath();
        QCOMPARE(QPointF(path.elementAt(1)), QPointF(5, 0));
        QVERIFY(qAbs(path.currentPosition().x() - 10) < 1e-3);
        QVERIFY(qAbs(path.currentPosition().y() - 5) < 1e-3);
        // 45 degrees for the line from (0, 0) as seen from the centre (5, 5), 90 for the arc.
        QVERIFY(qAbs(sweptDegrees(path, QPointF(5, 5)) - 135) < 1);
    }
}

void TestCanvasPaths::arcToPixels()
{
    TestCanvas canvas(40, 40);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    c->setFillStyle(CanvasColorImpl::fromString(DOMString("red")));
    // A square with one rounded corner (top right, radius 15).
    c->moveTo(0, 0);
    c->arcTo(30, 0, 30, 30, 15, code);
    c->lineTo(30, 30);
    c->lineTo(0, 30);
    c->fill();
    QVERIFY(near(canvas.pixel(10, 10), red));
    QCOMPARE(canvas.pixel(29, 1), 0u); // cut away by the rounding
    QVERIFY(near(canvas.pixel(20, 5), red));
}

void TestCanvasPaths::curves()
{
    TestCanvas canvas;
    CanvasContext2DImpl* c = canvas.context();
    c->scale(2, 2);
    c->moveTo(0, 0);
    c->quadraticCurveTo(10, 0, 10, 10);
    QCOMPARE(c->currentPath().currentPosition(), QPointF(20, 20));
    c->bezierCurveTo(0, 10, 0, 20, 5, 20);
    QCOMPARE(c->currentPath().currentPosition(), QPointF(10, 40));
    QCOMPARE(c->currentPath().elementAt(4).type, QPainterPath::CurveToElement);
}

void TestCanvasPaths::clipping()
{
    TestCanvas canvas(40, 40);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    c->rect(0, 0, 20, 20, code);
    c->clip();
    c->beginPath();
    c->rect(10, 10, 20, 20, code);
    c->clip();
    c->setFillStyle(CanvasColorImpl::fromString(DOMString("red")));
    c->fillRect(0, 0, 40, 40, code);
    QVERIFY(near(canvas.pixel(15, 15), red));
    QCOMPARE(canvas.pixel(5, 5), 0u);
    QCOMPARE(canvas.pixel(25, 25), 0u);
    QCOMPARE(canvas.pixel(25, 5), 0u);
    // The current path is still the second rectangle.
    QVERIFY(c->isPointInPath(25, 25));
}

void TestCanvasPaths::clipRestore()
{
    TestCanvas canvas(40, 40);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    c->setFillStyle(CanvasColorImpl::fromString(DOMString("red")));
    c->save();
    c->rect(0, 0, 10, 10, code);
    c->clip();
    c->fillRect(0, 0, 40, 40, code);
    QCOMPARE(canvas.pixel(20, 20), 0u);
    c->restore();
    c->fillRect(0, 0, 40, 40, code);
    QVERIFY(near(canvas.pixel(20, 20), red));
}

void TestCanvasPaths::pointInPath()
{
    TestCanvas canvas;
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    c->translate(100, 100);
    c->rect(0, 0, 10, 10, code);
    QVERIFY(c->isPointInPath(105, 105));
    QVERIFY(!c->isPointInPath(5, 5));
    // Winding rule: a square inside a square drawn the same way is still inside.
    TestCanvas winding;
    CanvasContext2DImpl* w = winding.context();
    w->rect(0, 0, 30, 30, code);
    w->rect(10, 10, 10, 10, code);
    QVERIFY(w->isPointInPath(15, 15));
}

QTEST_MAIN(TestCanvasPaths)
#include "tst_canvas_paths.moc"
