/*
 * Checks the colours, gradients and patterns that a canvas takes as fill and stroke styles. Some
 * tests read values straight from the style objects; others paint, then compare single pixels with
 * positions worked out by hand. Slots ending in _data fill a table, and Qt Test runs the slot of
 * the same name without that ending once per row. Tests that need a context build their own
 * TestCanvas, so no drawing state passes from one test or row to the next. Failures are reported
 * through an int passed by reference, which is set back to 0 wherever a fresh result must be told
 * from an earlier one.
 */
#include "canvas_fixture.h"

#include "html/canvas_style_base_impl.h"

#include <QGradient>
#include <QtTest>

#include <limits>

using DOM::CanvasColorImpl;
using DOM::CanvasContext2DImpl;
using DOM::CanvasGradientImpl;
using DOM::CanvasPatternImpl;
using DOM::DOMString;
using DOM::HTMLElementImpl;
using DOM::HTMLImageElementImpl;

// Qt Test finds the tests through the meta-object, so a new test has to be declared under private
// slots, and its table must carry the same name plus _data.
class TestCanvasStyles : public QObject {
    Q_OBJECT

private slots:
    void parseColor_data();
    void parseColor();
    void systemColors();
    void colorToString_data();
    void colorToString();
    void fillStyleAssignment();
    void linearGradientPixels();
    void radialGradientStops();
    void colorStops();
    void colorStopErrors_data();
    void colorStopErrors();
    void patternRepetition_data();
    void patternRepetition();
    void patternSources();
    void noRepeatPatternTile();
    void repeatXPatternRow();
    void gradientAndPatternStrokes();
};

// Text, then the colour it gives as 0xAARRGGBB, or 0 with valid false.
void TestCanvasStyles::parseColor_data()
{
    // Column types must match both the streamed values and the QFETCH types exactly, hence the u
    // suffix on the colours. The valid column is needed because 0 is also a real result:
    // transparent is a valid colour with all four bytes zero.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<uint>("argb");
    QTest::newRow("keyword") << "red" << true << 0xFFFF0000u;
    QTest::newRow("keyword any case") << "ReD" << true << 0xFFFF0000u;
    QTest::newRow("keyword table orange") << "orange" << true << 0xFFFFA500u;
    QTest::newRow("transparent") << "transparent" << true << 0x00000000u;
    QTest::newRow("other colour name") << "lightblue" << true << 0xFFADD8E6u;
    QTest::newRow("grey through the names") << "grey" << true << 0xFF808080u;
    QTest::newRow("white space around") << "  blue\t" << true << 0xFF0000FFu;
    QTest::newRow("six digits") << "#00ff00" << true << 0xFF00FF00u;
    QTest::newRow("six digits upper") << "#ABCDEF" << true << 0xFFABCDEFu;
    // Each digit is doubled: f, 8, 0 become ff, 88, 00.
    QTest::newRow("three digits") << "#f80" << true << 0xFFFF8800u;
    QTest::newRow("five digits") << "#00ff0" << false << 0u;
    QTest::newRow("not hex") << "#ggg" << false << 0u;
    QTest::newRow("hex without hash") << "00ff00" << false << 0u;
    QTest::newRow("identifier abc") << "abc" << false << 0u;
    QTest::newRow("rgb") << "rgb(1, 2, 3)" << true << 0xFF010203u;
    QTest::newRow("rgb upper name") << "RGB(1,2,3)" << true << 0xFF010203u;
    // 50% of 255 is 127.5 and is expected to round up to 0x80. An alpha of 0.5 in the rgba row
    // goes the other way, to 0x7F, so the two conversions must not be merged.
    QTest::newRow("rgb percent") << "rgb(50%, 100%, 0%)" << true << 0xFF80FF00u;
    // Out-of-range numbers are clamped rather than rejected: 300 becomes 255 and -20 becomes 0.
    // Fractions, units and mixed kinds, in the rows below, make the whole colour invalid.
    QTest::newRow("rgb clamped") << "rgb(300, -20, 0)" << true << 0xFFFF0000u;
    QTest::newRow("rgb fraction") << "rgb(255, 0.5, 0)" << false << 0u;
    QTest::newRow("rgb mixed kinds") << "rgb(50%, 0, 0)" << false << 0u;
    QTest::newRow("rgb without commas") << "rgb(1 2 3)" << false << 0u;
    QTest::newRow("rgb slash") << "rgb(1 / 2, 3)" << false << 0u;
    QTest::newRow("rgb four values") << "rgb(1, 2, 3, 4)" << false << 0u;
    QTest::newRow("rgb unit") << "rgb(1px, 2, 3)" << false << 0u;
    QTest::newRow("rgba") << "rgba(0, 0, 255, 0.5)" << true << 0x7F0000FFu;
    QTest::newRow("rgba alpha clamped") << "rgba(0, 0, 255, 2)" << true << 0xFF0000FFu;
    QTest::newRow("rgba three values") << "rgba(0, 0, 255)" << false << 0u;
    QTest::newRow("hsl") << "hsl(120, 100%, 50%)" << true << 0xFF00FF00u;
    // Hue wraps around the circle: -240 + 360 = 120, the same green as the row above.
    QTest::newRow("hsl negative hue") << "hsl(-240, 100%, 50%)" << true << 0xFF00FF00u;
    QTest::newRow("hsl degrees") << "hsl(120deg, 100%, 50%)" << false << 0u;
    QTest::newRow("hsl fraction") << "hsl(120.5, 100%, 50%)" << false << 0u;
    QTest::newRow("hsla") << "hsla(0, 100%, 50%, 0.5)" << true << 0x7FFF0000u;
    QTest::newRow("unknown function") << "cmyk(1, 2, 3)" << false << 0u;
    QTest::newRow("empty") << "" << false << 0u;
    QTest::newRow("two values") << "red blue" << false << 0u;
    QTest::newRow("inherit") << "inherit" << false << 0u;
    QTest::newRow("currentcolor has no colour") << "currentcolor" << false << 0u;
    QTest::newRow("invert") << "invert" << false << 0u;
    QTest::newRow("number") << "123456" << false << 0u;
}

void TestCanvasStyles::parseColor()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(uint, argb);
    const QColor color = CanvasColorImpl::parseColor(text);
    QCOMPARE(color.isValid(), valid);
    // In invalid rows argb is only a filler, so it is not compared. Comparing base 16 strings
    // makes a failure print readable colour values.
    if (valid)
        QCOMPARE(QString::number(color.rgba(), 16), QString::number(argb, 16));
}

void TestCanvasStyles::systemColors()
{
    // Expected values come from the running application's palette, so the test holds under
    // whatever theme the platform supplies.
    const QPalette palette = QGuiApplication::palette();
    QCOMPARE(CanvasColorImpl::parseColor(DOMString("buttonface")),
        palette.brush(QPalette::Active, QPalette::Button).color());
    // Grey text comes from the Disabled group, not from a role of its own; the mixed case also
    // shows that system names ignore case.
    QCOMPARE(
        CanvasColorImpl::parseColor(DOMString("GrayText")), palette.brush(QPalette::Disabled, QPalette::Text).color());
    // The name window maps to the Base role, the background of text entry areas, and not to
    // QPalette::Window.
    QCOMPARE(CanvasColorImpl::parseColor(DOMString("window")), palette.brush(QPalette::Active, QPalette::Base).color());
}

void TestCanvasStyles::colorToString_data()
{
    QTest::addColumn<uint>("argb");
    QTest::addColumn<QString>("text");
    // Fully opaque colours are written as six digits with leading zeros kept; a lower alpha
    // switches to the rgba form.
    QTest::newRow("opaque red") << 0xFFFF0000u << "#ff0000";
    QTest::newRow("opaque mixed") << 0xFF0A0B0Cu << "#0a0b0c";
    // 128 / 255 = 0.50196..., written with six decimals. A zero alpha is written as 0.0, and the
    // colour channels under it are kept, as the last row shows.
    QTest::newRow("alpha 128") << 0x80000000u << "rgba(0, 0, 0, 0.501961)";
    QTest::newRow("transparent") << 0x00000000u << "rgba(0, 0, 0, 0.0)";
    QTest::newRow("transparent colour") << 0x00102030u << "rgba(16, 32, 48, 0.0)";
}

void TestCanvasStyles::colorToString()
{
    QFETCH(uint, argb);
    QFETCH(QString, text);
    // fromRgba is needed here because the QColor constructor taking a QRgb ignores the alpha byte.
    QCOMPARE(CanvasColorImpl::colorToString(QColor::fromRgba(argb)).string(), text);
}

void TestCanvasStyles::fillStyleAssignment()
{
    TestCanvas canvas(10, 10);
    CanvasContext2DImpl* c = canvas.context();
    c->setFillStyle(CanvasColorImpl::fromString(DOMString("red")));
    // A borrowed pointer: until the ref() further down, only the context keeps this object alive.
    DOM::CanvasStyleBaseImpl* red = c->fillStyle();
    // A text that is no colour gives no object: the style stays.
    QVERIFY(!CanvasColorImpl::fromString(DOMString("nonsense")));
    // The argument is null here. Comparing pointers afterwards shows that the very same object
    // stayed, not an equal copy.
    c->setFillStyle(CanvasColorImpl::fromString(DOMString("nonsense")));
    QCOMPARE(c->fillStyle(), red);
    QCOMPARE(CanvasColorImpl::colorToString(static_cast<CanvasColorImpl*>(c->fillStyle())->color()).string(),
        QStringLiteral("#ff0000"));
    // A style shared by a script survives the state that drops it.
    red->ref();
    c->setFillStyle(CanvasColorImpl::fromString(DOMString("blue")));
    // The one reference left is the test's own, so the context has released its share on replacing
    // the style. After the deref below, red must not be used.
    QCOMPARE(red->refCount(), 1);
    red->deref();
}

void TestCanvasStyles::linearGradientPixels()
{
    TestCanvas canvas(100, 10);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    Held<CanvasGradientImpl> gradient(c->createLinearGradient(0, 0, 100, 0));
    gradient->addColorStop(0, DOMString("black"), code);
    gradient->addColorStop(1, DOMString("white"), code);
    QCOMPARE(code, 0);
    c->setFillStyle(gradient.get());
    c->fillRect(0, 0, 100, 10, code);
    // Pixels are sampled at their centres, so pixel 50 lies at 50.5 / 100 of the ramp and pixel 99
    // at 99.5 / 100. Neither gives exactly the grey or white named here.
    QVERIFY(near(canvas.pixel(0, 5), 0xFF000000, 4));
    QVERIFY(near(canvas.pixel(50, 5), 0xFF808080, 4));
    QVERIFY(near(canvas.pixel(99, 5), 0xFFFFFFFF, 4));

    // Gradients follow user space: after a translation the ramp moves with it.
    TestCanvas moved(100, 10);
    CanvasContext2DImpl* m = moved.context();
    m->translate(50, 0);
    m->setFillStyle(gradient.get());
    // In user space the rectangle runs from -50 to 50, which covers the whole canvas. Pixel 50 is
    // then user x 0.5, nearly black, and pixel 99 is user x 49.5, about mid grey; without the
    // shift they would be grey and white.
    m->fillRect(-50, 0, 100, 10, code);
    QVERIFY(near(moved.pixel(50, 5), 0xFF000000, 4));
    QVERIFY(near(moved.pixel(99, 5), 0xFF808080, 6));
}

void TestCanvasStyles::radialGradientStops()
{
    TestCanvas canvas;
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    // A negative radius gives no gradient and code 1.
    QVERIFY(!c->createRadialGradient(0, 0, -1, 0, 0, 5, code));
    QCOMPARE(code, 1);

    code = 0;
    // With equal radii there is no distance to spread the stops over, so every stop is expected at
    // 1, whatever its offset.
    Held<CanvasGradientImpl> equal(c->createRadialGradient(0, 0, 5, 10, 10, 5, code));
    equal->addColorStop(0, DOMString("red"), code);
    equal->addColorStop(0.5, DOMString("blue"), code);
    for (const QGradientStop& stop : equal->gradient()->stops())
        QVERIFY(qFuzzyCompare(stop.first, 1.0));

    Held<CanvasGradientImpl> zero(c->createRadialGradient(0, 0, 0, 0, 0, 0, code));
    zero->addColorStop(0.25, DOMString("red"), code);
    // With both radii zero the offset is mirrored: 1 - 0.25 = 0.75. These values are exact in
    // binary, so no tolerance is needed.
    QCOMPARE(zero->gradient()->stops().first().first, 0.75);

    // Circles r0 = 10 inside r1 = 40: position 0 lies on the small circle, a quarter of the way out.
    Held<CanvasGradientImpl> normal(c->createRadialGradient(50, 50, 10, 50, 50, 40, code));
    // Stops are stored relative to the larger radius: offset 0 becomes (10 + 0 * 30) / 40 = 0.25
    // and offset 1 becomes 1.
    normal->addColorStop(0, DOMString("red"), code);
    normal->addColorStop(1, DOMString("blue"), code);
    QCOMPARE(normal->gradient()->stops().first().first, 0.25);
    TestCanvas pixels(100, 100);
    CanvasContext2DImpl* p = pixels.context();
    p->setFillStyle(normal.get());
    p->fillRect(0, 0, 100, 100, code);
    // This pixel is about 2.5 from the centre, inside the small circle, and takes the first
    // colour. The next is about 45.5 away, beyond the large circle, and takes the last.
    QVERIFY(near(pixels.pixel(52, 50), 0xFFFF0000, 4));
    QVERIFY(near(pixels.pixel(95, 50), 0xFF0000FF, 4));
}

void TestCanvasStyles::colorStops()
{
    TestCanvas canvas;
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    Held<CanvasGradientImpl> gradient(c->createLinearGradient(0, 0, 1, 0));
    gradient->addColorStop(0, DOMString("red"), code);
    QCOMPARE(gradient->gradient()->stops().size(), 1);
    QCOMPARE(gradient->gradient()->stops().first().first, 0.0);
    // Five stops are added but four remain. QGradient replaces a stop set at an existing position,
    // so the second stop at 0.5 is stored at 0.50001 to keep both sides of a hard edge. At 1 there
    // is no room above, and the later colour wins.
    gradient->addColorStop(0.5, DOMString("red"), code);
    gradient->addColorStop(0.5, DOMString("blue"), code);
    gradient->addColorStop(1, DOMString("red"), code);
    gradient->addColorStop(1, DOMString("lime"), code);
    const QGradientStops stops = gradient->gradient()->stops();
    QCOMPARE(stops.size(), 4);
    QCOMPARE(stops[1].first, 0.5);
    // The tolerance has to stay below the shift of 0.00001, or an unshifted stop would pass too.
    QVERIFY(qAbs(stops[2].first - 0.50001) < 1e-6);
    QCOMPARE(stops[2].second, QColor(Qt::blue));
    QCOMPARE(stops[3].first, 1.0);
    // Qt::green is full green, 00ff00, which CSS calls lime.
    QCOMPARE(stops[3].second, QColor(Qt::green));
}

void TestCanvasStyles::colorStopErrors_data()
{
    QTest::addColumn<float>("offset");
    QTest::addColumn<QString>("color");
    QTest::addColumn<int>("code");
    QTest::newRow("above 1") << 1.5f << "red" << 1;
    QTest::newRow("below 0") << -0.1f << "red" << 1;
    // NaN has its own row because every ordered comparison with it is false: a test for below 0 or
    // above 1 alone would let it through.
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << "red" << 1;
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << "red" << 1;
    QTest::newRow("no colour") << 0.5f << "bogus" << 12;
    QTest::newRow("fine") << 0.5f << "#fff" << 0;
}

void TestCanvasStyles::colorStopErrors()
{
    QFETCH(float, offset);
    QFETCH(QString, color);
    QFETCH(int, code);
    TestCanvas canvas;
    Held<CanvasGradientImpl> gradient(canvas.context()->createLinearGradient(0, 0, 1, 0));
    int actual = 0;
    gradient->addColorStop(offset, color, actual);
    QCOMPARE(actual, code);
}

void TestCanvasStyles::patternRepetition_data()
{
    QTest::addColumn<QString>("repetition");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("repeatX");
    QTest::addColumn<bool>("repeatY");
    QTest::newRow("repeat") << "repeat" << 0 << true << true;
    QTest::newRow("empty") << "" << 0 << true << true;
    QTest::newRow("repeat-x") << "repeat-x" << 0 << true << false;
    QTest::newRow("repeat-y") << "repeat-y" << 0 << false << true;
    QTest::newRow("no-repeat") << "no-repeat" << 0 << false << false;
    // Repetition names are case-sensitive, unlike colour keywords. In failing rows the two bools
    // are fillers and are not read.
    QTest::newRow("Repeat") << "Repeat" << 12 << false << false;
    QTest::newRow("other") << "both" << 12 << false << false;
}

void TestCanvasStyles::patternRepetition()
{
    QFETCH(QString, repetition);
    QFETCH(int, code);
    QFETCH(bool, repeatX);
    QFETCH(bool, repeatY);
    TestCanvas canvas;
    HTMLImageElementImpl* image = canvas.page().appendImage(solidImage(4, 4, Qt::red));
    int actual = 0;
    Held<CanvasPatternImpl> pattern(canvas.context()->createPattern(image, repetition, actual));
    QCOMPARE(actual, code);
    // A pattern exists exactly when the code is 0, so callers may test either one.
    QCOMPARE(bool(pattern), code == 0);
    if (pattern) {
        QCOMPARE(pattern->repeatX(), repeatX);
        QCOMPARE(pattern->repeatY(), repeatY);
        QCOMPARE(pattern->type(), DOM::CanvasStyleBaseImpl::Pattern);
    }
}

void TestCanvasStyles::patternSources()
{
    TestCanvas canvas;
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    HTMLImageElementImpl* loading = canvas.page().appendFetchedImage(
        QStringLiteral("http://example.org/loading.png"), solidImage(4, 4, Qt::red), CanvasPage::Delivery::Partial);
    // An image whose data has only partly arrived is refused with 11, while a wrong element or
    // null, below, gives 17.
    QVERIFY(!c->createPattern(loading, DOMString("repeat"), code));
    QCOMPARE(code, 11);
    HTMLElementImpl* div = canvas.page().append("div");
    code = 0;
    QVERIFY(!c->createPattern(imageSourceOf(div), DOMString("repeat"), code));
    QCOMPARE(code, 17);
    code = 0;
    QVERIFY(!c->createPattern(nullptr, DOMString("repeat"), code));
    QCOMPARE(code, 17);

    // A foreign pattern taints the canvas only once it becomes a style.
    HTMLImageElementImpl* foreign
        = canvas.page().appendFetchedImage(QStringLiteral("http://elsewhere.example/a.png"), solidImage(4, 4, Qt::red));
    code = 0;
    Held<CanvasPatternImpl> pattern(c->createPattern(foreign, DOMString("repeat"), code));
    // The pattern carries the mark from its creation; the canvas takes it over on setStrokeStyle,
    // before anything is painted.
    QVERIFY(pattern->isOriginUnclean());
    QVERIFY(!canvas.isOriginUnclean());
    c->setStrokeStyle(pattern.get());
    QVERIFY(canvas.isOriginUnclean());
}

void TestCanvasStyles::noRepeatPatternTile()
{
    TestCanvas canvas(100, 100);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    HTMLImageElementImpl* image = canvas.page().appendImage(solidImage(10, 10, Qt::red));
    Held<CanvasPatternImpl> pattern(c->createPattern(image, DOMString("no-repeat"), code));
    c->translate(50, 50);
    c->setFillStyle(pattern.get());
    // The fill covers the whole canvas, but the single tile starts at the translated origin and
    // spans 50 to 60 on both axes. The empty pixels lie before it, right of it and below it.
    c->fillRect(-50, -50, 100, 100, code);
    QVERIFY(near(canvas.pixel(55, 55), 0xFFFF0000));
    QCOMPARE(canvas.pixel(45, 45), 0u);
    QCOMPARE(canvas.pixel(65, 55), 0u);
    QCOMPARE(canvas.pixel(55, 65), 0u);
    // The same with a shadow goes through the layer and keeps the tile.
    TestCanvas shadowed(100, 100);
    CanvasContext2DImpl* s = shadowed.context();
    s->translate(50, 50);
    s->setFillStyle(pattern.get());
    s->setShadowColor(DOMString("blue"));
    s->setShadowOffsetX(20);
    // The shadow must follow the tile, not the filled rectangle: it spans x 70 to 80 and y 50 to
    // 60. A shadow of the whole rectangle would colour (55, 65) as well.
    s->fillRect(-50, -50, 100, 100, code);
    QVERIFY(near(shadowed.pixel(55, 55), 0xFFFF0000));
    QVERIFY(near(shadowed.pixel(75, 55), 0xFF0000FF));
    QCOMPARE(shadowed.pixel(55, 65), 0u);
}

void TestCanvasStyles::repeatXPatternRow()
{
    TestCanvas canvas(50, 50);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    QImage tile(2, 5, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::green);
    HTMLImageElementImpl* image = canvas.page().appendImage(tile);
    Held<CanvasPatternImpl> pattern(c->createPattern(image, DOMString("repeat-x"), code));
    c->setFillStyle(pattern.get());
    // Only rows 0 to 4 are painted, across the full width; row 10 lies below the tile's height and
    // stays empty.
    c->fillRect(0, 0, 50, 50, code);
    QVERIFY(near(canvas.pixel(1, 2), 0xFF00FF00));
    QVERIFY(near(canvas.pixel(45, 2), 0xFF00FF00));
    QCOMPARE(canvas.pixel(10, 10), 0u);
}

void TestCanvasStyles::gradientAndPatternStrokes()
{
    TestCanvas canvas(100, 20);
    CanvasContext2DImpl* c = canvas.context();
    int code = 0;
    Held<CanvasGradientImpl> gradient(c->createLinearGradient(0, 0, 100, 0));
    gradient->addColorStop(0, DOMString("red"), code);
    gradient->addColorStop(1, DOMString("blue"), code);
    c->setStrokeStyle(gradient.get());
    c->setLineWidth(4);
    c->moveTo(0, 10);
    c->lineTo(100, 10);
    c->stroke();
    // The line is 4 wide around y 10 and covers 8 to 12. Pixel 1 sits at 1.5 / 100 of the ramp,
    // about 4 levels off pure red, so more leeway is given.
    QVERIFY(near(canvas.pixel(1, 10), 0xFFFF0000, 8));
    QVERIFY(near(canvas.pixel(98, 10), 0xFF0000FF, 8));
    QCOMPARE(canvas.pixel(50, 2), 0u);

    // A stroke with a pattern paints the tile's pixels along the line.
    TestCanvas patterned(20, 20);
    CanvasContext2DImpl* p = patterned.context();
    HTMLImageElementImpl* image = patterned.page().appendImage(solidImage(3, 3, Qt::green));
    Held<DOM::CanvasPatternImpl> pattern(p->createPattern(image, DOMString("repeat"), code));
    p->setStrokeStyle(pattern.get());
    p->setLineWidth(4);
    // Half of the width falls on each side of the outline, so the left edge covers x 3 to 7, while
    // the middle of the rectangle stays unpainted.
    p->strokeRect(5, 5, 10, 10, code);
    QVERIFY(near(patterned.pixel(5, 10), 0xFF00FF00));
    QCOMPARE(patterned.pixel(10, 10), 0u);
}

QTEST_MAIN(TestCanvasStyles)
#include "tst_canvas_styles.moc"
