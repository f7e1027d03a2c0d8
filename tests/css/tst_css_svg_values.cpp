/*
 * Checks how SVG style properties are parsed, stored and written back as text. Each parsing test
 * feeds declarations to a Block, which reports whether they were accepted, and then reads either
 * the block's whole text or the value object of one property. The last two tests build colour and
 * paint objects directly or take the shared defaults, with no parser block involved. Colours are
 * compared as QRgb numbers with alpha in the top byte, so a lost alpha shows up as a different
 * number.
 */
#include "css/css_names.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/css_text_parser.h"
#include "css/css_value_impl.h"
#include "css/svg_css_value_impl.h"

#include "declaration_block.h"

#include <QtTest>

using namespace DOM;

namespace {

// Declarations build up in one block over several set() calls here.
struct Block : DeclarationBlock {
    // Strict parsing is the default, and the tests here all use it.
    explicit Block(bool strict = true)
        : DeclarationBlock(strict, "http://example.test/a.css")
    {
    }
    // True does not mean that every declaration in the text was kept:
    // invalidPaintKeepsEarlierValue() gets true for a text in which two of four are dropped.
    bool set(const QString& text) { return add(text); }
};

} // namespace

class TestSVGValues : public QObject {
    Q_OBJECT

private slots:
    void declarations_data();
    void declarations();
    void paints_data();
    void paints();
    void colorsKeepAlpha_data();
    void colorsKeepAlpha();
    void invalidPaintKeepsEarlierValue();
    void colorObject();
    void defaultPaints();
};

// The expected column does two jobs: its text is compared with the block, and its being empty says
// that set() must return false.
void TestSVGValues::declarations_data()
{
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<QString>("expected"); // empty: rejected

    // A bare number is taken as pixels even in strict mode, and the unit appears in the written
    // text.
    QTest::newRow("stroke-width number in strict mode") << "stroke-width: 2"
                                                        << "stroke-width: 2px;";
    QTest::newRow("stroke-width negative") << "stroke-width: -2px"
                                           << "stroke-width: -2px;";
    QTest::newRow("stroke-width keyword") << "stroke-width: thick"
                                          << "";
    // Negative values are refused here, while the stroke-width row above accepts -2px.
    QTest::newRow("stroke-miterlimit negative") << "stroke-miterlimit: -1"
                                                << "";
    QTest::newRow("stroke-miterlimit") << "stroke-miterlimit: 4"
                                       << "stroke-miterlimit: 4;";
    // Commas and blanks both separate entries on input; the written list uses a comma and a blank
    // throughout.
    QTest::newRow("dash list") << "stroke-dasharray: 5, 10 15"
                               << "stroke-dasharray: 5px, 10px, 15px;";
    QTest::newRow("dash list negative") << "stroke-dasharray: 5 -1"
                                        << "";
    // One bad entry rejects the whole list, not just that entry.
    QTest::newRow("dash list keyword inside") << "stroke-dasharray: 5 auto"
                                              << "";
    QTest::newRow("dash list commas without spaces") << "stroke-dasharray: 5%,1.5"
                                                     << "stroke-dasharray: 5%, 1.5px;";
    QTest::newRow("dash none") << "stroke-dasharray: none"
                               << "stroke-dasharray: none;";
    // none stands alone and cannot be an entry in a list.
    QTest::newRow("dash none with more") << "stroke-dasharray: none 5"
                                         << "";
    // A bare number becomes an angle in degrees. The keyword auto is valid for the vertical
    // property but not for the horizontal one, as the next rows show.
    QTest::newRow("glyph-orientation-vertical number") << "glyph-orientation-vertical: 90"
                                                       << "glyph-orientation-vertical: 90deg;";
    QTest::newRow("glyph-orientation-vertical auto") << "glyph-orientation-vertical: auto"
                                                     << "glyph-orientation-vertical: auto;";
    QTest::newRow("glyph-orientation-horizontal auto") << "glyph-orientation-horizontal: auto"
                                                       << "";
    QTest::newRow("baseline-shift sub") << "baseline-shift: sub"
                                        << "baseline-shift: sub;";
    QTest::newRow("baseline-shift percent") << "baseline-shift: 10%"
                                            << "baseline-shift: 10%;";
    QTest::newRow("baseline-shift middle") << "baseline-shift: middle"
                                           << "";
    QTest::newRow("baseline-shift auto") << "baseline-shift: auto"
                                         << "";
    // The percentage is stored as written and is not clamped to 100% at parse time.
    QTest::newRow("fill-opacity percent") << "fill-opacity: 150%"
                                          << "fill-opacity: 150%;";
    QTest::newRow("fill-rule") << "fill-rule: evenodd"
                               << "fill-rule: evenodd;";
    QTest::newRow("fill-rule wrong keyword") << "fill-rule: round"
                                             << "";
    QTest::newRow("shape-rendering") << "shape-rendering: crispEdges"
                                     << "shape-rendering: crispEdges;";
    QTest::newRow("writing-mode") << "writing-mode: tb-rl"
                                  << "writing-mode: tb-rl;";
    QTest::newRow("pointer-events") << "pointer-events: visiblePainted"
                                    << "pointer-events: visiblePainted;";
    QTest::newRow("kerning percent") << "kerning: 5%"
                                     << "";
    QTest::newRow("kerning negative") << "kerning: -1px"
                                      << "kerning: -1px;";
    QTest::newRow("font-stretch") << "font-stretch: wider"
                                  << "";
    QTest::newRow("clip-path url") << "clip-path: url(#c)"
                                   << "clip-path: url(\"#c\");";
    // The shorthand is stored as its three longhands, each with the same value, so the block's
    // text never shows marker itself. It takes a single value, which is why the two-value row
    // below is refused.
    QTest::newRow("marker shorthand") << "marker: url(#m)"
                                      << "marker-start: url(\"#m\"); marker-mid: url(\"#m\"); marker-end: url(\"#m\");";
    QTest::newRow("marker none") << "marker: none"
                                 << "marker-start: none; marker-mid: none; marker-end: none;";
    QTest::newRow("marker two values") << "marker: url(#m) none"
                                       << "";
    QTest::newRow("flood-color inherit") << "flood-color: inherit"
                                         << "flood-color: inherit;";
    QTest::newRow("stop-color unknown") << "stop-color: foo"
                                        << "";
    // The declaration is accepted, but a currentColor stop colour has no text of its own, so
    // nothing stands between the colon and the semicolon.
    QTest::newRow("stop-color currentColor") << "stop-color: currentColor"
                                             << "stop-color: ;";
    QTest::newRow("stop-color trailing value") << "stop-color: red blue"
                                               << "";
    QTest::newRow("fill unknown") << "fill: foo"
                                  << "";
    QTest::newRow("fill url and junk") << "fill: url(#g) foo"
                                       << "";
    // With a fallback colour the text shows only the colour. The reference is still held by the
    // value, as the "url with fallback" row of paints_data() checks.
    QTest::newRow("fill url and colour") << "fill: url(#g) red"
                                         << "fill: #ff0000;";
    QTest::newRow("fill url and none") << "fill: url(#g) none"
                                       << "fill: #g;";
    QTest::newRow("fill three values") << "fill: url(#g) red blue"
                                       << "";
}

void TestSVGValues::declarations()
{
    QFETCH(QString, declaration);
    QFETCH(QString, expected);
    Block b;
    QCOMPARE(b.set(declaration), !expected.isEmpty());
    QCOMPARE(b.text(), expected);
}

// The paintType numbers are those of the SVGPaint interface in the SVG DOM: 1 for a plain colour,
// 101 for none, 107 for a lone reference. The rgba column is compared only for types 1 and 105; in
// other rows its 0u is a filler.
void TestSVGValues::paints_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("paintType");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<uint>("rgba");
    QTest::addColumn<QString>("text");

    QTest::newRow("none") << "none" << 101 << "" << 0u << "none";
    QTest::newRow("currentColor") << "currentColor" << 102 << "" << 0u << "currentColor";
    QTest::newRow("url") << "url(#g)" << 107 << "#g" << 0u << "#g";
    QTest::newRow("url with fallback") << "url(#g) red" << 105 << "#g" << 0xFFFF0000u << "#ff0000";
    QTest::newRow("url with none") << "url(#g) none" << 103 << "#g" << 0u << "#g";
    QTest::newRow("url with currentColor") << "url(#g) currentColor" << 104 << "#g" << 0u << "#g";
    QTest::newRow("colour") << "#0000ff" << 1 << "" << 0xFF0000FFu << "#0000ff";
    // Half of 255 is 127.5, kept as 127 or 0x7F. The text says 0.499 because 0.499 × 255 = 127.2
    // cuts back to 127, whereas 0.498 × 255 = 126.99 would cut to 126 and lose a step on each
    // round trip.
    QTest::newRow("translucent colour") << "rgba(0, 128, 0, 0.5)" << 1 << "" << 0x7F008000u << "rgba(0, 128, 0, 0.499)";
    QTest::newRow("transparent") << "transparent" << 1 << "" << 0u << "rgba(0, 0, 0, 0)";
}

void TestSVGValues::paints()
{
    QFETCH(QString, value);
    QFETCH(int, paintType);
    QFETCH(QString, uri);
    QFETCH(uint, rgba);
    QFETCH(QString, text);
    Block b;
    QVERIFY(b.set(QStringLiteral("fill: ") + value));
    CSSValueImpl* v = b.value(CSS_PROP_FILL);
    QVERIFY(v);
    // static_cast checks nothing at run time, so the value's kind is confirmed here and by
    // isSVGPaint() before the object is used as a paint.
    QCOMPARE(v->cssValueType(), quint16(CSSValueImpl::CSS_SVG_VALUE));
    auto* svg = static_cast<SVGCSSValueImpl*>(v);
    QVERIFY(svg->isSVGPaint());
    auto* paint = static_cast<SVGPaintImpl*>(v);
    QCOMPARE(paint->paintType(), paintType);
    // A null and an empty QString compare equal, so this accepts either when no reference is
    // expected. colorObject() checks for null itself.
    QCOMPARE(paint->uri().string(), uri);
    if (paintType == 1 || paintType == 105)
        QCOMPARE(paint->rgbColor(), QRgb(rgba));
    QCOMPARE(paint->cssText().string(), text);
}

void TestSVGValues::colorsKeepAlpha_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<uint>("rgba");
    QTest::newRow("opaque") << "red" << 0xFFFF0000u;
    QTest::newRow("half red") << "rgba(255, 0, 0, 0.5)" << 0x7FFF0000u;
    QTest::newRow("transparent") << "transparent" << 0x00000000u;
    // Fully transparent, yet the green channel stays: the number is 0x0000FF00, not 0. The text
    // must therefore keep the channels too, or the second parse below would give plain transparent
    // black.
    QTest::newRow("hsla") << "hsla(120, 100%, 50%, 0)" << 0x0000FF00u;
}

// A translucent stop colour must not come back as an opaque one.
void TestSVGValues::colorsKeepAlpha()
{
    QFETCH(QString, value);
    QFETCH(uint, rgba);
    Block b;
    QVERIFY(b.set(QStringLiteral("stop-color: ") + value));
    auto* color = static_cast<SVGColorImpl*>(b.value(CSS_PROP_STOP_COLOR));
    // stop-color must produce a plain SVG colour, not the paint type that fill uses.
    QVERIFY(color && color->isSVGColor() && !color->isSVGPaint());
    QCOMPARE(color->colorType(), quint16(SVGColorImpl::SVG_COLORTYPE_RGBCOLOR));
    QCOMPARE(color->rgbColor(), QRgb(rgba));
    // The text parses back to the same colour.
    Block again;
    QVERIFY(again.set(QStringLiteral("stop-color: ") + color->cssText().string()));
    QCOMPARE(static_cast<SVGColorImpl*>(again.value(CSS_PROP_STOP_COLOR))->rgbColor(), QRgb(rgba));
}

// An invalid declaration is dropped and the valid one before it stays.
void TestSVGValues::invalidPaintKeepsEarlierValue()
{
    Block b;
    // Each property gets a valid value first and an invalid one second. The bad stroke starts with
    // a valid reference, so a parser that stored it before reading bogus would overwrite the red.
    QVERIFY(b.set(QStringLiteral("fill: blue; fill: foo; stroke: red; stroke: url(#a) bogus")));
    QCOMPARE(b.text(), QStringLiteral("fill: #0000ff; stroke: #ff0000;"));
}

void TestSVGValues::colorObject()
{
    SVGColorImpl color(DOMString("#102030"));
    QCOMPARE(color.colorType(), quint16(1));
    QCOMPARE(color.cssText().string(), QStringLiteral("#102030"));
    int code = 0;
    // An unknown colour name reports 301 through code and leaves the earlier #102030 in place.
    color.setRGBColor(DOMString("nosuchcolour"), code);
    QCOMPARE(code, 301);
    QCOMPARE(color.rgbColor(), qRgb(0x10, 0x20, 0x30));
    // Without this reset the 301 from the failed call could still be there, and the check for 0
    // would depend on the setter clearing it.
    code = 0;
    color.setRGBColor(DOMString("lime"), code);
    QCOMPARE(code, 0);
    QCOMPARE(color.rgbColor(), qRgb(0, 255, 0));
    SVGColorImpl current(SVGColorImpl::SVG_COLORTYPE_CURRENTCOLOR);
    QVERIFY(current.cssText().isNull());

    SVGPaintImpl paint;
    // The type decides which arguments count: for a plain colour the reference "#x" is ignored, so
    // uri() stays null.
    paint.setPaint(SVGPaintImpl::SVG_PAINTTYPE_RGBCOLOR, DOMString("#x"), DOMString("navy"), DOMString());
    QCOMPARE(paint.cssText().string(), QStringLiteral("#000080"));
    QVERIFY(paint.uri().isNull());
    // The same object is used again, so the navy from the call before must no longer show in the
    // text.
    paint.setPaint(SVGPaintImpl::SVG_PAINTTYPE_URI, DOMString("#p"), DOMString(), DOMString());
    QCOMPARE(paint.cssText().string(), QStringLiteral("#p"));
    // This type keeps both parts: the text gives the colour and uri() the reference. The last
    // string does not appear in the text.
    SVGPaintImpl full(SVGPaintImpl::SVG_PAINTTYPE_URI_RGBCOLOR, DOMString("#u"), DOMString("red"), DOMString("icc"));
    QCOMPARE(full.cssText().string(), QStringLiteral("#ff0000"));
    QCOMPARE(full.uri().string(), QStringLiteral("#u"));
}

void TestSVGValues::defaultPaints()
{
    // Both calls must return the same pointer, so the default is one shared object and not a new
    // one per call.
    QCOMPARE(SVGPaintImpl::defaultFill(), SVGPaintImpl::defaultFill());
    // The defaults match the initial values in SVG: fill is opaque black and stroke is none. A
    // paint of none carries no colour, hence the colour type of 0 below.
    QCOMPARE(SVGPaintImpl::defaultFill()->paintType(), 1);
    QCOMPARE(SVGPaintImpl::defaultFill()->rgbColor(), qRgb(0, 0, 0));
    QCOMPARE(SVGPaintImpl::defaultStroke()->paintType(), 101);
    QCOMPARE(SVGPaintImpl::defaultStroke()->colorType(), quint16(0));
}

QTEST_GUILESS_MAIN(TestSVGValues)
#include "tst_css_svg_values.moc"
