/*
 * Checks the canvas 2D context by drawing on small bitmaps and reading single pixels back, next to
 * direct checks of the state getters. A test builds its own TestCanvas, sets styles and state on
 * the context, draws, then compares pixels inside and outside the expected shape. Probes are
 * placed so that a wrong offset, width or mode changes at least one of them. Drawing calls report
 * errors through an int passed by reference, which several tests compare with the expected value.
 * Table-driven tests take their rows from the slot of the same name ending in _data.
 */
#include "canvas_fixture.h"

#include "html/canvas_style_base_impl.h"
#include "imageload/decoded_image.h"

#include <QtTest>

#include <cmath>
#include <limits>

using DOM::CanvasColorImpl;
using DOM::CanvasContext2DImpl;
using DOM::DOMString;

namespace {

// QRgb packs alpha, red, green and blue from the top byte down. Comparing with clear through
// QCOMPARE demands zero in all four channels, so even a faint trace of paint fails, whereas opaque
// results go through near().
const QRgb red = 0xFFFF0000;
const QRgb green = 0xFF00FF00;
const QRgb blue = 0xFF0000FF;
const QRgb clear = 0x00000000;

// Parses the CSS colour text and hands the new colour object straight to the context; the helper
// keeps no reference. It changes the current state only, so a later restore() brings back the
// earlier fill.
void setFill(CanvasContext2DImpl* context, const char* color)
{
    context->setFillStyle(CanvasColorImpl::fromString(DOMString(color)));
}

void setStroke(CanvasContext2DImpl* context, const char* color)
{
    context->setStrokeStyle(CanvasColorImpl::fromString(DOMString(color)));
}

} // namespace

// Qt Test runs the private slots in the order of declaration and repeats a slot once for each row
// of its _data partner. A new table needs exactly that name pair, or the test runs without rows.
class TestCanvasContext : public QObject {
    Q_OBJECT

private slots:
    void freshContext();
    void stateSetters_data();
    void stateSetters();
    void saveRestore_data();
    void saveRestore();
    void restoreKeepsPath();
    void transforms();
    void invalidTransform();
    void fillRectangles();
    void strokeRectangles();
    void strokeFollowsTransform();
    void clearRectangles();
    void globalAlphaBlends();
    void compositing_data();
    void compositing();
    void shadowBlurRadius();
    void shadows();
    void resetClears();
    void sizeLimits_data();
    void sizeLimits();
    void flushAndNotification();
    void emptyCanvas();
    void contextOutlivesElement();
    void hugeGeometry();
};

void TestCanvasContext::freshContext()
{
    TestCanvas canvas;
    CanvasContext2DImpl* context = canvas.context();
    QCOMPARE(context->bitmapSize(), QSize(300, 150));
    QCOMPARE(context->globalAlpha(), 1.0f);
    QCOMPARE(context->globalCompositeOperation().string(), QStringLiteral("source-over"));
    QCOMPARE(context->lineCap().string(), QStringLiteral("butt"));
    QCOMPARE(context->lineJoin().string(), QStringLiteral("miter"));
    QCOMPARE(context->lineWidth(), 1.0f);
    QCOMPARE(context->miterLimit(), 10.0f);
    QCOMPARE(context->shadowColor().string(), QStringLiteral("rgba(0, 0, 0, 0.0)"));
    // The cast is unchecked. It holds here because nothing has yet put a gradient or a pattern in
    // place of the default colour.
    QCOMPARE(CanvasColorImpl::colorToString(static_cast<CanvasColorImpl*>(context->fillStyle())->color()).string(),
        QStringLiteral("#000000"));
    // Fresh states hold their own colour objects.
    QVERIFY(context->fillStyle() != context->strokeStyle());
    QCOMPARE(canvas.pixel(10, 10), clear);
    // The depth counts the current state itself, so a context without any save() reports 1, not 0.
    QCOMPARE(context->stateDepth(), 1);
}

// Property, value assigned, text read back afterwards.
void TestCanvasContext::stateSetters_data()
{
    // All three columns are text so that one table can serve numbers, keywords and colours. For a
    // value that is ignored, the expected text is the default of a fresh context.
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("alpha accepted") << "globalAlpha"
                                    << "0.25"
                                    << "0.25";
    QTest::newRow("alpha 0 accepted") << "globalAlpha"
                                      << "0"
                                      << "0";
    QTest::newRow("alpha above 1 ignored") << "globalAlpha"
                                           << "1.5"
                                           << "1";
    // This row tells ignoring from clamping: a clamp would read 0 here, while 1.5 in the row
    // before reads 1 either way.
    QTest::newRow("alpha below 0 ignored") << "globalAlpha"
                                           << "-0.1"
                                           << "1";
    QTest::newRow("lighter") << "globalCompositeOperation"
                             << "lighter"
                             << "lighter";
    QTest::newRow("copy") << "globalCompositeOperation"
                          << "copy"
                          << "copy";
    QTest::newRow("Copy is case-sensitive") << "globalCompositeOperation"
                                            << "Copy"
                                            << "source-over";
    QTest::newRow("unknown mode") << "globalCompositeOperation"
                                  << "darken"
                                  << "source-over";
    QTest::newRow("width") << "lineWidth"
                           << "3.5"
                           << "3.5";
    QTest::newRow("width 0 ignored") << "lineWidth"
                                     << "0"
                                     << "1";
    QTest::newRow("width negative ignored") << "lineWidth"
                                            << "-2"
                                            << "1";
    QTest::newRow("round cap") << "lineCap"
                               << "round"
                               << "round";
    QTest::newRow("square cap") << "lineCap"
                                << "square"
                                << "square";
    QTest::newRow("unknown cap") << "lineCap"
                                 << "Round"
                                 << "butt";
    QTest::newRow("bevel join") << "lineJoin"
                                << "bevel"
                                << "bevel";
    QTest::newRow("round join") << "lineJoin"
                                << "round"
                                << "round";
    // A near miss in spelling is an unknown keyword like any other and leaves the default in
    // place.
    QTest::newRow("unknown join") << "lineJoin"
                                  << "mitre"
                                  << "miter";
    QTest::newRow("miter limit") << "miterLimit"
                                 << "4"
                                 << "4";
    QTest::newRow("miter limit 0 ignored") << "miterLimit"
                                           << "0"
                                           << "10";
    QTest::newRow("shadow blur") << "shadowBlur"
                                 << "5"
                                 << "5";
    QTest::newRow("negative blur ignored") << "shadowBlur"
                                           << "-1"
                                           << "0";
    QTest::newRow("shadow offset negative") << "shadowOffsetX"
                                            << "-4"
                                            << "-4";
    QTest::newRow("shadow colour") << "shadowColor"
                                   << "red"
                                   << "#ff0000";
    // The alpha is held in 8 bits: 0.5 * 255 = 127.5 is kept as 127, and 127 / 255 prints as
    // 0.498039.
    QTest::newRow("shadow colour alpha") << "shadowColor"
                                         << "rgba(0, 0, 0, 0.5)"
                                         << "rgba(0, 0, 0, 0.498039)";
    // The default shadow colour is transparent black. Colours that are not opaque read back in the
    // rgba() form, opaque ones as #rrggbb, as the row for red shows.
    QTest::newRow("bad shadow colour ignored") << "shadowColor"
                                               << "nocolour"
                                               << "rgba(0, 0, 0, 0.0)";
}

void TestCanvasContext::stateSetters()
{
    QFETCH(QString, property);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    TestCanvas canvas;
    CanvasContext2DImpl* c = canvas.context();
    // Text that is no number converts to 0 without an error. That does no harm for keyword and
    // colour rows, since their branches pass on value itself.
    const float number = value.toFloat();
    // Stays null if no branch below knows the property. As no row expects empty text, a misspelt
    // property name fails the comparison instead of passing unnoticed.
    QString actual;
    if (property == QLatin1String("globalAlpha")) {
        c->setGlobalAlpha(number);
        // QString::number prints up to six significant digits, so 0.25 comes back as "0.25" and a
        // whole number without a decimal point, just as the table spells them.
        actual = QString::number(c->globalAlpha());
    } else if (property == QLatin1String("globalCompositeOperation")) {
        c->setGlobalCompositeOperation(value);
        actual = c->globalCompositeOperation().string();
    } else if (property == QLatin1String("lineWidth")) {
        c->setLineWidth(number);
        actual = QString::number(c->lineWidth());
    } else if (property == QLatin1String("lineCap")) {
        c->setLineCap(value);
        actual = c->lineCap().string();
    } else if (property == QLatin1String("lineJoin")) {
        c->setLineJoin(value);
        actual = c->lineJoin().string();
    } else if (property == QLatin1String("miterLimit")) {
        c->setMiterLimit(number);
        actual = QString::number(c->miterLimit());
    } else if (property == QLatin1String("shadowBlur")) {
        c->setShadowBlur(number);
        actual = QString::number(c->shadowBlur());
    } else if (property == QLatin1String("shadowOffsetX")) {
        c->setShadowOffsetX(number);
        actual = QString::number(c->shadowOffsetX());
    } else if (property == QLatin1String("shadowColor")) {
        c->setShadowColor(value);
        actual = c->shadowColor().string();
    }
    QCOMPARE(actual, expected);
}

// Operations run on a fresh context, then the state depth and the line width in force.
void TestCanvasContext::saveRestore_data()
{
    // A script is a list of steps separated by single blanks: S saves, R restores, and W with a
    // number sets the line width, so W2 means setLineWidth(2).
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("depth");
    QTest::addColumn<float>("lineWidth");
    QTest::newRow("restore alone") << "R" << 1 << 1.0f;
    // Two saves raise the depth to 3 and two restores bring it back to 1. The third restore finds
    // nothing saved and must leave the base state alone.
    QTest::newRow("save twice, restore three times") << "S S R R R" << 1 << 1.0f;
    QTest::newRow("restore brings back") << "W2 S W5 R" << 1 << 2.0f;
    // Traced: width 2, save (depth 2), width 3, save (depth 3), width 4, restore. That returns to
    // depth 2 and the width 3 that was current at the second save.
    QTest::newRow("nested") << "W2 S W3 S W4 R" << 2 << 3.0f;
    QTest::newRow("save keeps values") << "W2 S" << 2 << 2.0f;
}

void TestCanvasContext::saveRestore()
{
    QFETCH(QString, script);
    QFETCH(int, depth);
    QFETCH(float, lineWidth);
    TestCanvas canvas;
    CanvasContext2DImpl* c = canvas.context();
    // A step that matches none of the three forms is skipped silently, so a typing error in a
    // script shows only if it alters the final depth or width.
    for (const QString& step : script.split(QLatin1Char(' '))) {
        if (step == QLatin1String("S"))
            c->save();
        else if (step == QLatin1String("R"))
            c->restore();
        else if (step.startsWith(QLatin1Char('W')))
            c->setLineWidth(step.mid(1).toFloat());
    }
    QCOMPARE(c->stateDepth(), depth);
    QCOMPARE(c->lineWidth(), lineWidth);
}

void TestCanvasContext::restoreKeepsPath()
{
    TestCanvas canvas(20, 20);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    c->save();
    c->setGlobalAlpha(0.5f);
    setFill(c, "blue");
    c->setGlobalCompositeOperation(DOMString("copy"));
    // Added while the inner state is current. The path belongs to the context and not to the saved
    // state, which is what the fill after the restore relies on.
    c->rect(0, 0, 10, 10, code);
    c->restore();
    // The path survives the restore; style, alpha and mode come back, and the painter sees it.
    QCOMPARE(c->globalAlpha(), 1.0f);
    QCOMPARE(c->globalCompositeOperation().string(), QStringLiteral("source-over"));
    // The restore has also brought back the default black fill, so the colour is set anew. An
    // alpha of 0.5 still held by the painter would leave the pixel half transparent instead of
    // opaque red.
    setFill(c, "red");
    c->fill();
    QVERIFY(near(canvas.pixel(5, 5), red));
    QCOMPARE(canvas.pixel(15, 15), clear);
}

void TestCanvasContext::transforms()
{
    TestCanvas canvas(200, 200);
    CanvasContext2DImpl* c = canvas.context();
    c->translate(100, 0);
    // The newest transform applies to the point first: x = 1 is doubled to 2, then shifted by 100
    // to 102. The opposite order would give (1 + 100) * 2 = 202. The path stores the point already
    // transformed.
    c->transform(2, 0, 0, 2, 0, 0);
    c->moveTo(1, 0);
    QCOMPARE(c->currentPath().currentPosition(), QPointF(102, 0));

    // A rotation of a quarter turn turns x into y (clockwise on screen).
    c->setTransform(1, 0, 0, 1, 0, 0);
    // The float angle is only close to a quarter turn, so its cosine is not exactly 0. The point
    // (10, 0) lands near (0, 10), hence the tolerance in both checks.
    c->rotate(float(M_PI / 2));
    c->moveTo(10, 0);
    QVERIFY(qAbs(c->currentPath().currentPosition().x()) < 1e-4);
    QVERIFY(qAbs(c->currentPath().currentPosition().y() - 10) < 1e-4);

    // Pixels: scale then fill a unit square.
    c->setTransform(1, 0, 0, 1, 0, 0);
    c->scale(10, 10);
    // The shift is scaled as well: one unit is 10 pixels, so the unit square covers 10 to 20 on
    // both axes. That puts 15 inside, and 5 and 25 outside.
    c->translate(1, 1);
    // CSS lime is the full-strength 00FF00 that the constant green holds; the CSS name green means
    // the darker 008000.
    setFill(c, "lime");
    int code = 0;
    c->fillRect(0, 0, 1, 1, code);
    QVERIFY(near(canvas.pixel(15, 15), green));
    QCOMPARE(canvas.pixel(5, 5), clear);
    QCOMPARE(canvas.pixel(25, 25), clear);
}

void TestCanvasContext::invalidTransform()
{
    TestCanvas canvas(50, 50);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    c->scale(std::numeric_limits<float>::infinity(), 1);
    setFill(c, "red");
    setStroke(c, "red");
    c->fillRect(0, 0, 50, 50, code);
    c->moveTo(0, 0);
    c->lineTo(50, 50);
    c->stroke();
    c->fill();
    // The pixel lies inside the rectangle and on the diagonal, so either the fillRect or the
    // stroke would colour it if it got through.
    QCOMPARE(canvas.pixel(25, 25), clear);
    // Path building still proceeds, with the last valid transform.
    QCOMPARE(c->currentPath().elementCount(), 2);
    // Further transforms keep it poisoned; setTransform heals it.
    c->translate(1, 1);
    c->fillRect(0, 0, 50, 50, code);
    QCOMPARE(canvas.pixel(25, 25), clear);
    c->setTransform(1, 0, 0, 1, 0, 0);
    // Both the fill colour and the call are the same as before; only the transform has changed, so
    // the red pixel now is due to setTransform alone.
    c->fillRect(0, 0, 50, 50, code);
    QVERIFY(near(canvas.pixel(25, 25), red));

    // A restore to a state without the flag heals it too.
    TestCanvas other(10, 10);
    CanvasContext2DImpl* d = other.context();
    // The save has to come before the NaN rotation, since it is this saved copy, still with a
    // valid transform, that the restore returns to.
    d->save();
    d->rotate(std::numeric_limits<float>::quiet_NaN());
    d->restore();
    setFill(d, "red");
    d->fillRect(0, 0, 10, 10, code);
    QVERIFY(near(other.pixel(5, 5), red));
}

void TestCanvasContext::fillRectangles()
{
    TestCanvas canvas(20, 20);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    setFill(c, "red");
    // A rectangle without width covers no area and paints nothing. The probe at x = 0 sits where
    // its edge would leave a column if it were treated as a line.
    c->fillRect(0, 0, 0, 10, code);
    QCOMPARE(canvas.pixel(0, 5), clear);
    // The right and bottom edges are exclusive: 2 + 6 = 8, so pixels 2 to 7 are painted and 8 is
    // the first one left clear.
    c->fillRect(2, 2, 6, 6, code);
    QCOMPARE(code, 0);
    QVERIFY(near(canvas.pixel(2, 2), red));
    QVERIFY(near(canvas.pixel(7, 7), red));
    QCOMPARE(canvas.pixel(8, 8), clear);
    // Negative sizes grow the other way.
    c->fillRect(20, 20, -5, -5, code);
    // From 20 back by 5 gives the span 15 to 20 on both axes, so 17 is inside and 14 just outside.
    QVERIFY(near(canvas.pixel(17, 17), red));
    QCOMPARE(canvas.pixel(14, 14), clear);
}

void TestCanvasContext::strokeRectangles()
{
    TestCanvas canvas(20, 20);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    setStroke(c, "blue");
    c->setLineWidth(2);
    // The pen is centred on the outline: with width 2 the left edge covers x from 3 to 5 and the
    // right edge, at x = 14, covers 13 to 15. The inside at 9 and the outside at 1 stay untouched.
    c->strokeRect(4, 4, 10, 10, code);
    QVERIFY(near(canvas.pixel(4, 9), blue));
    QVERIFY(near(canvas.pixel(13, 9), blue));
    QCOMPARE(canvas.pixel(9, 9), clear);
    QCOMPARE(canvas.pixel(1, 1), clear);
    // A zero width still strokes a line; zero by zero does nothing.
    TestCanvas line(20, 20);
    CanvasContext2DImpl* l = line.context();
    setStroke(l, "blue");
    l->setLineWidth(2);
    // The outline collapses to a vertical line at x = 10, which the pen widens to the pixel
    // columns 9 and 10.
    l->strokeRect(10, 2, 0, 10, code);
    QVERIFY(near(line.pixel(10, 6), blue));
    // Placed away from the line drawn just before, so that a painted pixel could only come from
    // this call.
    l->strokeRect(5, 15, 0, 0, code);
    QCOMPARE(line.pixel(5, 15), clear);
}

void TestCanvasContext::strokeFollowsTransform()
{
    TestCanvas canvas(40, 40);
    CanvasContext2DImpl* c = canvas.context();
    setStroke(c, "red");
    c->scale(4, 1);
    c->setLineWidth(2);
    // The user coordinate 5 maps to the pixel position 20, the centre of the widened line.
    c->moveTo(5, 0);
    c->lineTo(5, 40);
    c->stroke();
    // The line's width of 2 user units becomes 8 pixels horizontally: x from 16 to 24.
    QVERIFY(near(canvas.pixel(17, 20), red));
    // A pen left out of the scaling would cover only 19 to 21, and the probes at 17 and 22 would
    // both stay clear.
    QVERIFY(near(canvas.pixel(22, 20), red));
    QCOMPARE(canvas.pixel(14, 20), clear);
    QCOMPARE(canvas.pixel(26, 20), clear);
}

void TestCanvasContext::clearRectangles()
{
    TestCanvas canvas(20, 20);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    setFill(c, "red");
    c->fillRect(0, 0, 20, 20, code);
    c->setShadowColor(DOMString("blue"));
    // The cleared square spans 5 to 10, so a shadow cast by clearRect would fall on x from 10 to
    // 15. The probe at (12, 7) sits there.
    c->setShadowOffsetX(5);
    c->clearRect(5, 5, 5, 5, code);
    QCOMPARE(canvas.pixel(7, 7), clear);
    // No shadow from clearRect.
    QVERIFY(near(canvas.pixel(12, 7), red));
    // The state's mode returns afterwards: a later fill composes source-over again.
    c->setShadowColor(DOMString("transparent"));
    // The shadow is switched off first, as blue beneath a half-transparent fill would shift the
    // blended colour.
    setFill(c, "rgba(0, 0, 255, 0.5)");
    c->fillRect(0, 0, 20, 20, code);
    // With the alpha kept as 127, blue contributes 127 and red keeps 255 * 128 / 255 = 128, one
    // off the expected value in each channel. An exact comparison would therefore fail.
    QVERIFY(near(canvas.pixel(15, 15), qRgba(127, 0, 128, 255), 3));
}

void TestCanvasContext::globalAlphaBlends()
{
    TestCanvas canvas(10, 10);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    setFill(c, "white");
    c->fillRect(0, 0, 10, 10, code);
    // The alpha scales the source only. Black at one half over opaque white leaves about 255 / 2 =
    // 128 in the colour channels, while the pixel's own alpha remains 255.
    c->setGlobalAlpha(0.5f);
    setFill(c, "black");
    c->fillRect(0, 0, 10, 10, code);
    QVERIFY(near(canvas.pixel(5, 5), qRgba(128, 128, 128, 255), 2));
}

// Destination: a red square at the left half; source: a blue square over the middle.
void TestCanvasContext::compositing_data()
{
    QTest::addColumn<QString>("mode");
    // The three colours are read at x = 15 where both squares lie, x = 5 where only red lies and x
    // = 25 where only blue lies.
    QTest::addColumn<uint>("overlap");
    QTest::addColumn<uint>("destinationOnly");
    QTest::addColumn<uint>("sourceOnly");
    QTest::newRow("source-over") << "source-over" << uint(blue) << uint(red) << uint(blue);
    QTest::newRow("destination-over") << "destination-over" << uint(red) << uint(red) << uint(blue);
    QTest::newRow("source-in") << "source-in" << uint(blue) << uint(clear) << uint(clear);
    QTest::newRow("source-out") << "source-out" << uint(clear) << uint(clear) << uint(blue);
    QTest::newRow("source-atop") << "source-atop" << uint(blue) << uint(red) << uint(clear);
    QTest::newRow("destination-in") << "destination-in" << uint(red) << uint(clear) << uint(clear);
    QTest::newRow("destination-out") << "destination-out" << uint(clear) << uint(red) << uint(clear);
    QTest::newRow("destination-atop") << "destination-atop" << uint(red) << uint(clear) << uint(blue);
    // Where both squares are opaque they cancel each other out, so the overlap becomes transparent
    // and each colour survives only on its own side.
    QTest::newRow("xor") << "xor" << uint(clear) << uint(red) << uint(blue);
    QTest::newRow("copy") << "copy" << uint(blue) << uint(clear) << uint(blue);
    // The channels are added and capped at 255: FF0000 plus 0000FF gives FF00FF, and two full
    // alphas stay FF.
    QTest::newRow("lighter") << "lighter" << uint(0xFFFF00FF) << uint(red) << uint(blue);
}

void TestCanvasContext::compositing()
{
    QFETCH(QString, mode);
    QFETCH(uint, overlap);
    QFETCH(uint, destinationOnly);
    QFETCH(uint, sourceOnly);
    TestCanvas canvas(30, 10);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    setFill(c, "red");
    // Red covers x from 0 to 20 and blue later 10 to 30. Red is drawn under the default mode;
    // setting the mode under test any earlier would apply it to the destination too.
    c->fillRect(0, 0, 20, 10, code);
    c->setGlobalCompositeOperation(mode);
    setFill(c, "blue");
    // Modes that clear outside the source only act inside the shape, as the painter composes
    // shapes; the canvas beyond both squares stays as it was.
    c->fillRect(10, 0, 20, 10, code);
    QVERIFY2(near(canvas.pixel(15, 5), overlap), qPrintable(QString::number(canvas.pixel(15, 5), 16)));
    // These five modes are the ones with clear in the destinationOnly column. The other six expect
    // red to the left of the source, and there it is compared.
    if (mode != QLatin1String("source-in") && mode != QLatin1String("destination-in") && mode != QLatin1String("copy")
        && mode != QLatin1String("source-out") && mode != QLatin1String("destination-atop"))
        QVERIFY2(near(canvas.pixel(5, 5), destinationOnly), qPrintable(QString::number(canvas.pixel(5, 5), 16)));
    QVERIFY2(near(canvas.pixel(25, 5), sourceOnly), qPrintable(QString::number(canvas.pixel(25, 5), 16)));
}

void TestCanvasContext::shadowBlurRadius()
{
    // The radius curve above 7: checked through the width of the blurred fringe. A blur of 27
    // gives a radius of about 15, of 10000 the cap of 127; both stay inside what the layers allow.
    TestCanvas canvas(100, 100);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    setFill(c, "black");
    c->setShadowColor(DOMString("red"));
    // Without an offset the blur spreads evenly around the square from 40 to 60. The probes lie
    // outside the square, so any alpha found there comes from the shadow.
    c->setShadowOffsetX(0);
    c->setShadowBlur(27);
    c->fillRect(40, 40, 20, 20, code);
    // Radius 15 reaches up to 15 pixels beyond the edge, fading.
    QVERIFY(qAlpha(canvas.pixel(30, 50)) > 0);
    // The square's edge is at 40, so x = 30 is 10 pixels away and within the radius of 15, while x
    // = 20 is 20 pixels away and beyond it.
    QCOMPARE(qAlpha(canvas.pixel(20, 50)), 0);
    c->setShadowBlur(10000);
    // The first drawing is still there but reaches no further than about x = 25, so alpha at x =
    // 5, which is 35 pixels from the edge, must come from this wider blur.
    c->fillRect(40, 40, 20, 20, code);
    QVERIFY(qAlpha(canvas.pixel(5, 50)) > 0);
}

void TestCanvasContext::shadows()
{
    TestCanvas canvas(40, 40);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    setFill(c, "red");
    c->setShadowColor(DOMString("blue"));
    c->setShadowOffsetX(10);
    c->setShadowOffsetY(10);
    // The shape covers 5 to 15 and its shadow 15 to 25 on both axes. The probe at (24, 16) tests
    // the shadow near its far corner, and (30, 30) is past it.
    c->fillRect(5, 5, 10, 10, code);
    QVERIFY(near(canvas.pixel(10, 10), red));
    QVERIFY(near(canvas.pixel(20, 20), blue));
    QVERIFY(near(canvas.pixel(24, 16), blue));
    QCOMPARE(canvas.pixel(30, 30), clear);

    // An opaque shadow with no offset and no blur sits exactly under the shape.
    TestCanvas same(20, 20);
    CanvasContext2DImpl* s = same.context();
    setFill(s, "rgba(255, 0, 0, 0.5)");
    s->setShadowColor(DOMString("blue"));
    s->fillRect(5, 5, 10, 10, code);
    // Blue shows through only because the shape is half transparent. If a shadow without offset
    // and blur were skipped, the blue channel would be 0 here.
    const QRgb both = same.pixel(10, 10);
    QVERIFY(qBlue(both) > 0 && qRed(both) > 0);
    QCOMPARE(same.pixel(2, 2), clear);

    // A shadow with blur spreads beyond the offset square and fades.
    TestCanvas blurred(60, 60);
    CanvasContext2DImpl* b = blurred.context();
    setFill(b, "black");
    b->setShadowColor(DOMString("black"));
    b->setShadowOffsetX(20);
    b->setShadowBlur(4);
    // The shape spans x from 10 to 20 and the unblurred shadow 30 to 40. The probes take its
    // middle at 35, one just past the edge at 41, and one ten pixels out at 50, where the blur has
    // ended.
    b->fillRect(10, 20, 10, 20, code);
    const int inside = qAlpha(blurred.pixel(35, 30));
    const int edge = qAlpha(blurred.pixel(41, 30));
    const int outside = qAlpha(blurred.pixel(50, 30));
    QVERIFY(inside > 200);
    QVERIFY(edge > 0 && edge < inside);
    QCOMPARE(outside, 0);

    // Strokes cast shadows too, and the clip cuts the shadow.
    TestCanvas clipped(40, 40);
    CanvasContext2DImpl* k = clipped.context();
    k->rect(0, 0, 20, 40, code);
    k->clip();
    // Drops the clip's rectangle from the current path. The clip itself stays in force, as the
    // last check of this test shows.
    k->beginPath();
    setFill(k, "red");
    k->setShadowColor(DOMString("blue"));
    k->setShadowOffsetX(10);
    // The shadow spans x from 15 to 25 and the clip ends at 20, so 17 shows the shadow and 22 lies
    // in the part cut off.
    k->fillRect(5, 5, 10, 10, code);
    QVERIFY(near(clipped.pixel(17, 10), blue));
    QCOMPARE(clipped.pixel(22, 10), clear);
}

void TestCanvasContext::resetClears()
{
    TestCanvas canvas(20, 20);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    setFill(c, "red");
    c->setLineWidth(5);
    // Left without a matching restore on purpose, so that a depth of 1 later proves that the reset
    // drops the whole stack and not just the current values.
    c->save();
    c->moveTo(1, 1);
    c->fillRect(0, 0, 20, 20, code);
    // The same size again still clears and resets the state.
    QVERIFY(canvas.setSize(20, 20));
    QCOMPARE(canvas.pixel(5, 5), clear);
    QCOMPARE(c->lineWidth(), 1.0f);
    QCOMPARE(c->stateDepth(), 1);
    QVERIFY(c->currentPath().isEmpty());
    QVERIFY(canvas.setSize(40, 10));
    QCOMPARE(c->bitmapSize(), QSize(40, 10));
    QCOMPARE(canvas.image().size(), QSize(40, 10));
}

// The canvas bitmap goes through the image size limit; a refused size keeps the previous bitmap.
void TestCanvasContext::sizeLimits_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("allowed");
    // The element's width once its attributes ask for the refused size: it keeps its own, except
    // that a width that is no positive number is no size at all and falls back to the default.
    QTest::addColumn<int>("elementWidth");
    // The limit for one side is inclusive: 16384 passes and 16385 in the next row does not.
    QTest::newRow("largest side") << 16384 << 10 << true << 16384;
    QTest::newRow("side too long") << 16385 << 10 << false << 20;
    QTest::newRow("pixel limit") << 6000 << 4000 << true << 6000;
    // 6000 * 4000 = 24000000 pixels are accepted and one more row of 6000 is refused, although
    // both sides are well within their own limit.
    QTest::newRow("over the pixel limit") << 6000 << 4001 << false << 20;
    QTest::newRow("100000 square") << 100000 << 100000 << false << 20;
    // 46341 is the smallest whole number whose square, 2147488281, exceeds the largest signed
    // 32-bit value of 2147483647. A size check in plain int arithmetic could wrap round and let it
    // pass.
    QTest::newRow("4 w h overflows") << 46341 << 46341 << false << 20;
    QTest::newRow("negative") << -5 << 10 << false << 300;
}

void TestCanvasContext::sizeLimits()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, allowed);
    QFETCH(int, elementWidth);
    TestCanvas canvas(20, 20);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    setFill(c, "red");
    c->fillRect(0, 0, 20, 20, code);
    // Only refused rows announce the warning, and before the call that prints it: Qt Test fails a
    // test whose announced message never arrives.
    if (!allowed)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Canvas size refused")));
    QCOMPARE(c->reset(width, height), allowed);
    if (allowed) {
        QCOMPARE(c->bitmapSize(), QSize(width, height));
        return;
    }
    // Refused: the bitmap, its pixels and the drawing state stay as they were.
    QCOMPARE(c->bitmapSize(), QSize(20, 20));
    QVERIFY(near(canvas.pixel(5, 5), red));
    // The element refuses the same sizes. The height goes first, so that the width's attribute is
    // the one that asks for the whole size.
    canvas.setAttribute("height", QString::number(height));
    // For 6000 by 4001 the height alone gives 20 by 4001, which fits. Only this call asks for the
    // full 6000 by 4001, so it is the width that stays at 20.
    canvas.setAttribute("width", QString::number(width));
    QVERIFY(QSize(canvas.width(), canvas.height()) != QSize(width, height));
    QCOMPARE(canvas.width(), elementWidth);
}

void TestCanvasContext::flushAndNotification()
{
    TestCanvas canvas(10, 10);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    // Drawing marks the shown element for a style update, so that its render object repaints.
    canvas.element()->attach();
    // Cleared after attach(), so that a set flag afterwards can only stem from the drawing.
    canvas.element()->setChanged(false);
    setFill(c, "red");
    c->fillRect(0, 0, 5, 5, code);
    QVERIFY(canvas.element()->changed());
    canvas.element()->detach();
    c->flush();
    // The bitmap the render object paints holds the pixels once flushed.
    QImage* image = c->bitmap()->frameQImage();
    QVERIFY(image);
    // The stored pixels have their colour multiplied by alpha. The conversion undoes that, so they
    // can be compared with a plain QRgb.
    QVERIFY(near(image->convertToFormat(QImage::Format_ARGB32).pixel(2, 2), red));
    QCOMPARE(image->format(), QImage::Format_ARGB32_Premultiplied);
}

void TestCanvasContext::emptyCanvas()
{
    // A 0 by 0 bitmap has nothing to paint on; every operation is harmless. The element never asks
    // for one (sizes of 0 fall back to 300 by 150), the context's reset takes it all the same.
    TestCanvas canvas(0, 0);
    QCOMPARE(QSize(canvas.width(), canvas.height()), QSize(300, 150));
    CanvasContext2DImpl* c = canvas.context();
    QVERIFY(c->reset(0, 0));
    int code = 0;
    c->fillRect(0, 0, 10, 10, code);
    // A visible shadow colour makes the stroke below ask for a shadow too, so that this path also
    // meets the empty bitmap.
    c->setShadowColor(DOMString("red"));
    c->moveTo(0, 0);
    c->lineTo(5, 5);
    c->stroke();
    c->flush();
    QCOMPARE(code, 0);
    QCOMPARE(c->bitmapSize(), QSize(0, 0));
}

void TestCanvasContext::contextOutlivesElement()
{
    CanvasContext2DImpl* context;
    {
        TestCanvas canvas(10, 10);
        // A raw pointer, valid after the inner scope only through the ref() that follows; the
        // deref() at the end of the test balances it.
        context = canvas.context();
        context->ref(); // a script wrapper
    }
    // The context must not keep pointing at the element that has gone. Drawing works without it,
    // since the bitmap is the context's to use.
    QVERIFY(!context->canvas());
    int code = 0;
    setFill(context, "red");
    context->fillRect(0, 0, 10, 10, code);
    QVERIFY(near(context->bitmapImage().convertToFormat(QImage::Format_ARGB32).pixel(5, 5), red));
    context->deref();
}

void TestCanvasContext::hugeGeometry()
{
    // Finite but enormous numbers from scripts: no overflow in the pixel boxes, and the visible
    // part still gets drawn.
    TestCanvas canvas(20, 20);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    setFill(c, "red");
    c->setShadowColor(DOMString("blue"));
    // Still finite, as a float reaches about 3.4e38, but adding two such values leaves the range.
    // Boxes built from offset and blur have to cope with infinity.
    c->setShadowOffsetX(3e38f);
    c->setShadowOffsetY(-3e38f);
    c->setShadowBlur(3e38f);
    // Spans -1e30 to 1e30 on both axes, far beyond any int pixel coordinate, yet it covers the
    // whole canvas, so the middle must turn red.
    c->fillRect(-1e30f, -1e30f, 2e30f, 2e30f, code);
    QVERIFY(near(canvas.pixel(10, 10), red));
    // A null image data object is reported through code and nothing is drawn.
    c->putImageData(nullptr, 0, 0, code);
    QCOMPARE(code, 17);
    QVERIFY(!c->isPointInPath(std::numeric_limits<float>::quiet_NaN(), 0));
}

// Supplies main(). The class is declared in a .cpp file, so the code that moc generates for it has
// to be included after it.
QTEST_MAIN(TestCanvasContext)
#include "tst_canvas_context.moc"
