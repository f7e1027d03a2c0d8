// The 2D canvas context as page scripts use it: its properties and their conversions, the argument
// tests of the drawing methods with the codes they raise, gradients, patterns and image data with the
// pixel array, the conversions of script values to image data and pixel components, and the window's
// constructor objects. Pixels are read back through getImageData.

#include "bindings/canvas_context_2d.h"
#include "bindings/canvas_objects.h"
#include "bindings/dom_node.h"
#include "bound_page.h"

#include <QTest>

using namespace Sarv;

namespace {

// Canvas c is 8 by 4, so px(7, 3) is its bottom right pixel, and c2 is a 2 by 2 source for
// patterns and drawImage. The img has no src and therefore no picture to draw, and p is an element
// that is no image at all. Rows below depend on these sizes and ids.
const char s_page[] = "<!DOCTYPE html><html><body><canvas id='c' width='8' height='4'></canvas>"
                      "<canvas id='c2' width='2' height='2'></canvas><img id='img'><p id='p'>x</p></body></html>";

// ctx: the context of canvas c; px(x, y): that pixel's components read back through getImageData;
// outcome(f): "none <value>", "TypeError <message>" or "DOM <code>" for what f does.
const char s_helpers[]
    = "function context2d(canvas) { return canvas.getContext('2d'); }"
      "var c = document.getElementById('c'), ctx = context2d(c), ctx2 = context2d(document.getElementById('c2'));"
      "function px(x, y) { var d = ctx.getImageData(x, y, 1, 1).data; return [d[0], d[1], d[2], d[3]].join(','); }"
      "function outcome(f) { try { return 'none ' + f(); } catch (e) {"
      "  if (e instanceof TypeError) return 'TypeError ' + e.message; return 'DOM ' + e.code; } }";

// A bound page with the script helpers already defined, so that each row can use ctx, ctx2, px and
// outcome straight away.
struct CanvasPage : BoundPage {
    CanvasPage()
        : BoundPage(QString::fromLatin1(s_page))
    {
        // The helpers are only declarations, whose completion value is undefined; any other text
        // means that the script failed, for instance because an id was not found. On a mismatch
        // QCOMPARE records the failure and leaves the constructor early.
        QCOMPARE(evaluate(QString::fromLatin1(s_helpers)), QStringLiteral("undefined"));
    }
};

} // namespace

// Qt Test pairs slots by name: a slot ending in _data fills the table, and the slot without that
// ending runs once for each row of it.
class CanvasBindingsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every data row, not just every test function. Each row
    // thus starts with a blank canvas, default context state and fresh globals, which is why rows
    // can reuse names such as g and d and can expect untouched pixels to be 0,0,0,0.
    void init() { m_page.reset(new CanvasPage); }
    void cleanup() { m_page.reset(); }

    void scriptResults_data();
    void scriptResults();
    void argumentTests_data();
    void argumentTests();
    void pixelComponents_data();
    void pixelComponents();
    void imageDataFromValues_data();
    void imageDataFromValues();
    void droppedImageDataIsCollected();
    void imageDataClonesForAnotherInterpreter();

private:
    // Set from init to cleanup only, so objects of its interpreter must not be kept from one row
    // to the next.
    std::unique_ptr<CanvasPage> m_page;
};

void CanvasBindingsTest::scriptResults_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // Both texts go through fromLatin1, so scripts and expected values must stay within Latin-1.
    auto row = [](const char* name, const char* code, const char* expected) {
        QTest::newRow(name) << QString::fromLatin1(code) << QString::fromLatin1(expected);
    };

    // Identity, class and constructor objects.
    row("one wrapper per context", "ctx === context2d(c)", "true");
    row("string and truth", "String(ctx) + ' ' + !!ctx", "[object CanvasRenderingContext2D] true");
    row("canvas", "ctx.canvas === c", "true");
    // The assignment is ignored without an exception; if it threw, the row would never reach the
    // comparison.
    row("canvas is read-only", "ctx.canvas = null; ctx.canvas === c", "true");
    row("instanceof",
        "[ctx instanceof CanvasRenderingContext2D, ctx instanceof SVGAngle,"
        " CanvasRenderingContext2D.prototype === Object.getPrototypeOf(ctx)].join()",
        "true,false,true");
    // A shared prototype would give "false", and a fillRect reachable from SVGAngle would give
    // "function"; "undefined" therefore covers both halves of the condition.
    row("SVGAngle has a prototype of its own",
        "SVGAngle.prototype !== CanvasRenderingContext2D.prototype"
        " && typeof SVGAngle.prototype.fillRect",
        "undefined");
    row("method lengths", "[ctx.translate.length, ctx.rotate.length, ctx.arcTo.length, ctx.drawImage.length].join()",
        "1,2,5,3");
    // The message names the class expected and the class of the object given, here a plain Object.
    // The whole text is compared, so rewording the message breaks this row and the addColorStop
    // one.
    row("a wrong this", "outcome(function () { return ctx.fillRect.call({}, 0, 0, 1, 1); })",
        "TypeError Attempt at calling a function that expects a CanvasRenderingContext2D on a Object");
    // Assigning to a method's name makes an own property that hides the prototype's method on this
    // wrapper.
    row("a method name as own property", "var o = context2d(document.getElementById('c2')); o.fill = 5; o.fill", "5");

    // Properties and their conversions.
    row("red as a name", "ctx.fillStyle = 'red'; ctx.fillStyle", "#ff0000");
    // An opaque colour reads back as #rrggbb, any other as rgba(). A zero alpha is written "0.0",
    // not "0".
    row("red with alpha 0", "ctx.fillStyle = 'rgba(255, 0, 0, 0)'; ctx.fillStyle", "rgba(255, 0, 0, 0.0)");
    // 0.2 times 255 is exactly 51, so this alpha would survive being held in eight bits and still
    // print as 0.2.
    row("half alpha", "ctx.strokeStyle = 'rgba(0, 0, 255, 0.2)'; ctx.strokeStyle", "rgba(0, 0, 255, 0.2)");
    row("invalid colour keeps the old", "ctx.fillStyle = '#123456'; ctx.fillStyle = 'no colour'; ctx.fillStyle",
        "#123456");
    row("gradient reads back identical",
        "var g = ctx.createLinearGradient(0, 0, 8, 0); ctx.fillStyle = g; ctx.fillStyle === g", "true");
    row("pattern reads back identical",
        "var p = ctx.createPattern(document.getElementById('c2'), null); ctx.strokeStyle = p; ctx.strokeStyle === p",
        "true");
    // The width is held in single precision: the float nearest to 0.1, widened to a double again,
    // prints as 0.10000000149011612.
    row("lineWidth as a float", "ctx.lineWidth = 0.1; ctx.lineWidth", "0.10000000149011612");
    // 1e39 is finite as a script number but beyond the float range, which ends near 3.4e38, so it
    // is refused just as Infinity is. Each bad value leaves the earlier 2 in place.
    row("lineWidth refuses bad values",
        "ctx.lineWidth = 2; ctx.lineWidth = 0; ctx.lineWidth = -1; ctx.lineWidth = NaN; ctx.lineWidth = Infinity;"
        " ctx.lineWidth = 1e39; ctx.lineWidth",
        "2");
    // A value out of range is ignored, not clamped: clamping 2 would read back as 1.
    row("globalAlpha range", "ctx.globalAlpha = 0.5; ctx.globalAlpha = 2; ctx.globalAlpha", "0.5");
    row("composite names",
        "ctx.globalCompositeOperation = 'xor'; ctx.globalCompositeOperation = 'bogus';"
        " ctx.globalCompositeOperation",
        "xor");
    row("line cap and join",
        "ctx.lineCap = 'round'; ctx.lineJoin = 'bevel'; ctx.lineCap = 'x';"
        " ctx.lineCap + ' ' + ctx.lineJoin",
        "round bevel");
    // The negative blur is dropped, which leaves the default 0, and the colour name reads back in
    // its hex form.
    row("shadow",
        "ctx.shadowOffsetX = 3; ctx.shadowBlur = -1; ctx.shadowColor = 'blue';"
        " [ctx.shadowOffsetX, ctx.shadowBlur, ctx.shadowColor].join()",
        "3,0,#0000ff");
    row("state belongs to the context", "ctx.miterLimit = 4; var w = context2d(c); w.miterLimit", "4");

    // Drawing, read back.
    row("fillRect draws", "ctx.fillStyle = 'lime'; ctx.fillRect(0, 0, 2, 2); px(1, 1) + ' ' + px(3, 3)",
        "0,255,0,255 0,0,0,0");
    row("fillRect with NaN draws nothing",
        "ctx.fillStyle = 'red'; var r = ctx.fillRect(0, 0, NaN, 4); String(r) + ' ' + px(0, 0)", "undefined 0,0,0,0");
    // Both stops are red, so the result does not depend on how colours between stops are
    // interpolated.
    row("gradient fill",
        "var g = ctx.createLinearGradient(0, 0, 8, 0); g.addColorStop(0, 'red');"
        " g.addColorStop(1, 'red'); ctx.fillStyle = g; ctx.fillRect(0, 0, 8, 4); px(4, 2)",
        "255,0,0,255");
    // The tile is 2 by 2, so pixel (7, 3) is blue only if the pattern repeats in both directions.
    row("pattern fill",
        "ctx2.fillStyle = 'blue'; ctx2.fillRect(0, 0, 2, 2);"
        " ctx.fillStyle = ctx.createPattern(document.getElementById('c2'), 'repeat'); ctx.fillRect(0, 0, 8, 4);"
        " px(7, 3)",
        "0,0,255,255");
    // Alpha is 255 so that the other components come back unchanged; with a lower alpha,
    // premultiplied storage could round them.
    row("putImageData of image data",
        "var d = ctx.createImageData(1, 1); d.data[0] = 10; d.data[1] = 20; d.data[2] = 30; d.data[3] = 255;"
        " ctx.putImageData(d, 5, 1); px(5, 1)",
        "10,20,30,255");
    // Placed at (6, 2), the 2 by 2 source covers columns 6 and 7 and rows 2 and 3, so (7, 3) is
    // its last pixel.
    row("drawImage of a canvas",
        "ctx2.fillStyle = '#00ff00'; ctx2.fillRect(0, 0, 2, 2);"
        " ctx.drawImage(document.getElementById('c2'), 6, 2); px(7, 3)",
        "0,255,0,255");
    row("isPointInPath",
        "ctx.beginPath(); ctx.rect(0, 0, 4, 4); [ctx.isPointInPath(1, 1), ctx.isPointInPath(6, 1),"
        " ctx.isPointInPath(NaN, 1)].join()",
        "true,false,false");

    // Gradients and patterns.
    row("gradient wrapper",
        "var g = ctx.createRadialGradient(0, 0, 1, 4, 4, 2);"
        " [String(g), !!g, Object.keys(g).length].join()",
        "[object CanvasGradient],true,0");
    row("pattern wrapper",
        "var p = ctx.createPattern(document.getElementById('c2'), '');"
        " [String(p), !!p, Object.keys(p).length].join()",
        "[object CanvasPattern],true,0");
    // The codes are those of DOM exceptions: 1 for an offset outside 0 to 1, 12 for a colour that
    // does not parse, 9 for a missing argument. 1e39 counts as an offset out of range and gives 1,
    // whereas the same number gives createLinearGradient a 9.
    row("addColorStop codes",
        "var g = ctx.createLinearGradient(0, 0, 1, 1);"
        " [outcome(function () { g.addColorStop(1.5, 'red'); }), outcome(function () { g.addColorStop(0.5, 'nope'); }),"
        " outcome(function () { g.addColorStop(0.5); }), outcome(function () { g.addColorStop(1e39, 'red'); })]"
        ".join()",
        "DOM 1,DOM 12,DOM 9,DOM 1");
    row("addColorStop on a pattern",
        "var g = ctx.createLinearGradient(0, 0, 1, 1),"
        " p = ctx.createPattern(document.getElementById('c2'), null);"
        " outcome(function () { g.addColorStop.call(p, 0, 'red'); })",
        "TypeError Attempt at calling a function that expects a CanvasGradient on a CanvasPattern");

    // Image data.
    row("new image data is transparent black",
        "var d = ctx.createImageData(2, 3); [d.width, d.height,"
        " d.data.length, d.data[0], d.data[23], d.data[24]].join()",
        "2,3,24,0,0,");
    // Array.prototype.join is borrowed because it needs only a length and indexed reads. The two
    // pixels give eight components: the opaque blue one, then the untouched one.
    row("image data reads",
        "ctx.fillStyle = 'rgba(0, 0, 255, 1)'; ctx.fillRect(0, 0, 1, 1);"
        " var d = ctx.getImageData(0, 0, 2, 1); Array.prototype.join.call(d.data)",
        "0,0,255,255,0,0,0,0");
    // data must return the same object at every read, since scripts write pixels through d.data[i]
    // and expect to find them there again.
    row("image data is read-only",
        "var d = ctx.createImageData(1, 1), a = d.data; d.width = 5; d.height = 5;"
        " d.data = null; a.length = 0; [d.width, d.height, d.data === a, a.length].join()",
        "1,1,true,4");
    // A 1 by 1 image has components 0 to 3. Index 4 is no component, so the write makes an
    // ordinary property and the length stays 4.
    row("index at the length is a plain property",
        "var d = ctx.createImageData(1, 1); d.data[4] = 77;"
        " d.data[0] = 9; [d.data[4], d.data[0], d.data.length].join()",
        "77,9,4");
    row("alpha reads back as stored",
        "var d = ctx.createImageData(1, 1); d.data[3] = 255; var a = d.data[3];"
        " d.data[3] = 0; a + ' ' + d.data[3]",
        "255 0");
    row("string of image data", "String(ctx.createImageData(1, 1))", "[object ImageData]");
    // Zero and 16385 are refused for one side alone, 10000 by 10000 for its hundred million
    // pixels. A negative size counts by its magnitude, so -2 gives a width of 2.
    row("createImageData sizes",
        "[outcome(function () { return ctx.createImageData(0, 1); }),"
        " outcome(function () { return ctx.createImageData(16385, 1); }),"
        " outcome(function () { return ctx.createImageData(10000, 10000); }),"
        " outcome(function () { return ctx.createImageData(-2, 1).width; })].join()",
        "DOM 1,DOM 1,DOM 1,none 2");
}

void CanvasBindingsTest::scriptResults()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    // evaluate hands back the result as text, so booleans and numbers are compared in their string
    // form.
    QCOMPARE(m_page->evaluate(code), expected);
}

void CanvasBindingsTest::argumentTests_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("expected");
    // The call itself serves as the row's name, so a failure shows the script that caused it.
    auto row = [](const char* call, const char* expected) {
        QTest::newRow(call) << QString::fromLatin1(call) << QString::fromLatin1(expected);
    };
    // Kind A: NaN and too few are 9, infinities pass.
    row("ctx.scale(Infinity, 1)", "none undefined");
    row("ctx.scale(NaN, 1)", "DOM 9");
    row("ctx.scale(2)", "DOM 9");
    // As a float 1e39 becomes infinity, which this kind lets through.
    row("ctx.translate(1e39, 0)", "none undefined");
    row("ctx.transform(1, 0, 0, 1, 0)", "DOM 9");
    row("ctx.setTransform(1, 0, 0, 1, 0, NaN)", "DOM 9");
    // Kind B: any non-finite number or too few is 9.
    row("ctx.createLinearGradient(0, 0, Infinity, 0)", "DOM 9");
    // The finiteness test applies after narrowing to float, so 1e39 fails here although it is a
    // finite double.
    row("ctx.createLinearGradient(0, 0, 1e39, 0)", "DOM 9");
    row("ctx.createLinearGradient(0, 0, 1)", "DOM 9");
    row("ctx.createRadialGradient(0, 0, -1, 0, 0, 1)", "DOM 1");
    row("ctx.getImageData(0, 0, NaN, 1)", "DOM 9");
    row("ctx.getImageData(0, 0, 0, 1)", "DOM 1");
    row("ctx.createImageData(1)", "DOM 9");
    // Kind C: too few is 9, a non-finite number ends the call quietly.
    row("ctx.fillRect(0, 0, 1)", "DOM 9");
    row("ctx.fillRect(0, 0, NaN, 1)", "none undefined");
    row("ctx.rotate()", "DOM 9");
    row("ctx.rotate(NaN)", "none undefined");
    row("ctx.moveTo(Infinity, 0)", "none undefined");
    row("ctx.arc(1, 1, 1, 0, 1)", "DOM 9");
    row("ctx.arc(1, 1, 0, 0, 1, false)", "DOM 1");
    // The non-finite test has to come before the radius test: a NaN radius ends the call quietly,
    // while the zero radius above raises 1.
    row("ctx.arc(1, 1, NaN, 0, 1, false)", "none undefined");
    row("ctx.arcTo(0, 0, 1, 1, -1)", "DOM 1");
    row("ctx.isPointInPath(1)", "DOM 9");
    // Images.
    row("ctx.drawImage()", "DOM 17");
    row("ctx.drawImage({}, 0, 0)", "DOM 17");
    // The image is tested before the number of arguments: no argument at all gives 17, and a valid
    // canvas without coordinates gives 9.
    row("ctx.drawImage(document.getElementById('c2'))", "DOM 9");
    row("ctx.drawImage(document.getElementById('p'), 0, 0)", "DOM 17");
    row("ctx.drawImage(document.getElementById('c2'), 0, NaN)", "none undefined");
    row("ctx.drawImage(document.getElementById('c2'), 0, 0, 1, 1, 0, 0, 1, 1)", "none undefined");
    // The element is of an accepted kind, but without a loaded picture the call raises 11, the
    // invalid state code.
    row("ctx.drawImage(document.getElementById('img'), 0, 0)", "DOM 11");
    row("ctx.createPattern(document.getElementById('c2'))", "DOM 9");
    row("ctx.createPattern({}, 'repeat')", "DOM 17");
    row("String(ctx.createPattern(document.getElementById('c2'), null))", "none [object CanvasPattern]");
    // Passing undefined is not the same as leaving the argument out: a missing repetition gives 9,
    // an explicit undefined gives 12 like any unknown word, and null is accepted.
    row("ctx.createPattern(document.getElementById('c2'), undefined)", "DOM 12");
    row("ctx.createPattern(document.getElementById('c2'), 'sideways')", "DOM 12");
    row("ctx.putImageData(ctx.createImageData(1, 1), 0)", "DOM 9");
    row("ctx.putImageData(ctx.createImageData(1, 1), 0, Infinity)", "DOM 9");
    row("ctx.putImageData(null, 0, 0)", "DOM 17");
}

void CanvasBindingsTest::argumentTests()
{
    QFETCH(QString, call);
    QFETCH(QString, expected);
    // The call is placed after return inside a function, so it must be a single expression, and
    // outcome catches whatever it throws.
    QCOMPARE(m_page->evaluate(QStringLiteral("outcome(function () { return %1; })").arg(call)), expected);
}

void CanvasBindingsTest::pixelComponents_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("in range") << QStringLiteral("200") << 200;
    QTest::newRow("above") << QStringLiteral("300") << 255;
    QTest::newRow("below") << QStringLiteral("-5") << 0;
    QTest::newRow("half rounds up") << QStringLiteral("1.5") << 2;
    // Together with 1.5 giving 2, this fixes halves as rounding up; rounding halves to even would
    // turn 2.5 into 2.
    QTest::newRow("two and a half") << QStringLiteral("2.5") << 3;
    QTest::newRow("just below the top") << QStringLiteral("254.5") << 255;
    QTest::newRow("string") << QStringLiteral("'12'") << 12;
    QTest::newRow("undefined") << QStringLiteral("undefined") << 0;
    QTest::newRow("null") << QStringLiteral("null") << 0;
    QTest::newRow("NaN") << QStringLiteral("NaN") << 0;
    QTest::newRow("true") << QStringLiteral("true") << 1;
    QTest::newRow("object with valueOf") << QStringLiteral("({valueOf: function () { return 7; }})") << 7;
}

void CanvasBindingsTest::pixelComponents()
{
    QFETCH(QString, value);
    QFETCH(int, expected);
    // The component is first set to 99, so an expected 0 proves that the write took place and was
    // not just ignored.
    QCOMPARE(
        m_page->evaluate(
            QStringLiteral("var d = ctx.createImageData(1, 1); d.data[1] = 99; d.data[1] = %1; d.data[1]").arg(value)),
        QString::number(expected));
}

void CanvasBindingsTest::imageDataFromValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain 1x1") << QStringLiteral("{width: 1, height: 1, data: [255, 0, 0, 255]}")
                               << QStringLiteral("none undefined 255,0,0,255");
    // Elements convert as in a write to the pixel array: 300 clamps to 255, '7' becomes 7, -1
    // becomes 0 and 254.5 rounds up to 255.
    QTest::newRow("components clamped") << QStringLiteral("{width: 1, height: 1, data: [300, '7', -1, 254.5]}")
                                        << QStringLiteral("none undefined 255,7,0,255");
    QTest::newRow("typed array data") << QStringLiteral("{width: 1, height: 1, data: new Uint8Array([1, 2, 3, 255])}")
                                      << QStringLiteral("none undefined 1,2,3,255");
    // The data must supply width times height times 4 elements, here 4, so three are refused and
    // nothing is drawn.
    QTest::newRow("three elements") << QStringLiteral("{width: 1, height: 1, data: [255, 0, 0]}")
                                    << QStringLiteral("DOM 17 0,0,0,0");
    QTest::newRow("width 0") << QStringLiteral("{width: 0, height: 1, data: []}") << QStringLiteral("DOM 17 0,0,0,0");
    // The length 65540 is 16385 times 4, so it agrees with the size and the width alone causes the
    // refusal.
    QTest::newRow("width 16385") << QStringLiteral("{width: 16385, height: 1, data: {length: 65540}}")
                                 << QStringLiteral("DOM 17 0,0,0,0");
    QTest::newRow("area above the limit")
        << QStringLiteral("{width: 16384, height: 16384, data: {length: 0}}") << QStringLiteral("DOM 17 0,0,0,0");
    // Width and height must be real numbers; a numeric string is not converted here, although it
    // is for the elements of data.
    QTest::newRow("string width") << QStringLiteral("{width: '1', height: 1, data: [1, 1, 1, 1]}")
                                  << QStringLiteral("DOM 17 0,0,0,0");
    QTest::newRow("no data") << QStringLiteral("{width: 1, height: 1}") << QStringLiteral("DOM 17 0,0,0,0");
    QTest::newRow("a number") << QStringLiteral("5") << QStringLiteral("DOM 17 0,0,0,0");
    // An exception from reading a size reaches the caller. The thrown string has no code property,
    // so outcome reports "DOM undefined", which the test rewrites to "DOM x".
    QTest::newRow("throwing width") << QStringLiteral("{get width() { throw 'x'; }, height: 1, data: [1, 1, 1, 1]}")
                                    << QStringLiteral("DOM x 0,0,0,0");
    // An exception from reading an element is swallowed instead: that component becomes 0, and the
    // call goes on with 5, 6 and 255.
    QTest::newRow("throwing element") << QStringLiteral(
        "{width: 1, height: 1, data: {length: 4, get 0() { throw 'x'; }, 1: 5, 2: 6, 3: 255}}")
                                      << QStringLiteral("none undefined 0,5,6,255");
}

void CanvasBindingsTest::imageDataFromValues()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // The canvas is cleared first and pixel (2, 2), where the data is put, is read afterwards. A
    // refused value must therefore show both its code and 0,0,0,0.
    const QString code
        = QStringLiteral("ctx.clearRect(0, 0, 8, 4); var o = outcome(function () {"
                         " return ctx.putImageData(%1, 2, 2); }); o.replace('DOM undefined', 'DOM x') + ' ' + px(2, 2)")
              .arg(value);
    QCOMPARE(m_page->evaluate(code), expected);
}

void CanvasBindingsTest::droppedImageDataIsCollected()
{
    // Image data carries no own properties, so an interpreter does not keep the wrappers it handed out:
    // reading pixels every frame must not pile them up.
    const int before = m_page->interpreter()->wrapperMap().keyCount();
    // The loop drops a thousand wrappers, while the global kept holds one more. Its component is
    // set to 5 to show later that the same pixel array survived, and the closing 0 keeps the
    // script's result from being an image data wrapper.
    QCOMPARE(m_page->evaluate(QStringLiteral("for (var i = 0; i < 1000; ++i) ctx.getImageData(0, 0, 8, 4).data[0];"
                                             " var kept = ctx.getImageData(0, 0, 1, 1); kept.data[0] = 5; 0")),
        QStringLiteral("0"));
    // Collection repeats until collect() returns false, with ten passes as the limit so that the
    // test ends in any case.
    for (int i = 0; i < 10 && m_page->interpreter()->collect(); ++i) { }
    // The one extra key allowed is the wrapper held by kept.
    QVERIFY2(m_page->interpreter()->wrapperMap().keyCount() <= before + 1,
        qPrintable(QString::number(m_page->interpreter()->wrapperMap().keyCount())));
    // The one still referred to lives on with its pixel array.
    QCOMPARE(m_page->evaluate(QStringLiteral("kept.data[0] + ' ' + kept.data.length + ' ' + kept.width")),
        QStringLiteral("5 4 1"));
}

void CanvasBindingsTest::imageDataClonesForAnotherInterpreter()
{
    BoundPage other(QStringLiteral("<!DOCTYPE html><html><body></body></html>"), nullptr,
        QUrl(QStringLiteral("http://b.example.org/")));
    // The scope is opened before the interpreter is called directly; page evaluate() would return
    // only text, and the object itself is needed here.
    EntryScope scope;
    // The trailing d makes the image data the completion value of the script.
    const Completion made = m_page->interpreter()->evaluate(
        UString("test.js"), 1, UString("var d = ctx.createImageData(1, 1); d.data[0] = 42; d"));
    QCOMPARE(int(made.type), int(Normal));
    JSObject* source = made.value.getObject();
    // getObject() may give null when the value is no object, so the pointer is tested before the
    // class.
    QVERIFY(source && source->inherits(&CanvasImageData::info));
    JSObject* copy = source->valueClone(other.interpreter());
    // The clone has to be a new object of the same class, made for the other page's interpreter.
    QVERIFY(copy && copy != source && copy->inherits(&CanvasImageData::info));
    other.setGlobal("copy", JSValue(copy));
    // Writing 7 into the copy must leave the source's 42 alone, which shows that the pixels were
    // copied and are not shared between the two interpreters.
    QCOMPARE(
        other.evaluate(QStringLiteral("copy.data[0] = 7; [copy.width, copy.data[0]].join()")), QStringLiteral("1,7"));
    QCOMPARE(m_page->evaluate(QStringLiteral("d.data[0]")), QStringLiteral("42"));
}

// Supplies main(), which creates the application object and runs the slots. The moc output is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(CanvasBindingsTest)

#include "tst_canvas_bindings.moc"
