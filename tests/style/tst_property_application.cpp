/*
 * Loads small pages through StyledPage and checks the style that the selector computes for a span
 * "c" inside a div "p". The same style is read in two ways: as text through the computed-style
 * declaration, and as raw values from RenderStyle, its font data and its SVG block. Most tests are
 * tables whose rows give the inline styles of parent and child, which pageWith() turns into a
 * page. A few tests call the selector directly, to change the font scale, to act as a printed page
 * or to apply single declarations to a style made by hand. Those hold their own reference on each
 * such style and release it at the end.
 */
#include "style_fixture.h"

#include "core/element_impl.h"
#include "css/css_names.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_value_impl.h"
#include "css/render_style_declaration_impl.h"
#include "html/html_element_impl.h"
#include "style/css_style_selector.h"
#include "style/render_style.h"

#include <QtTest>

using orvel::Length;
using orvel::RenderStyle;

// Property application per family, read back through the computed-style declaration: values,
// inherit and initial, with a parent whose own declarations the child may inherit.
class PropertyApplicationTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest pairs each test slot with the slot of the same name plus _data, and runs the test
    // once per row of that table.
    void readBack_data();
    void readBack();
    void packedValues_data();
    void packedValues();
    void fontWeights_data();
    void fontWeights();
    void fontSizes_data();
    void fontSizes();
    void fontScaleAndZoom();
    void rootEmAgainstRootDefault();
    void backgroundLayers();
    void generatedContentAndCounters();
    void svgProperties_data();
    void svgProperties();
    void svgWriteLeavesSharedBlock();
    void svgBlockEquality();
    void positiveNumberOr_data();
    void positiveNumberOr();
    void mediaResults();
};

namespace {

// The parent's and the child's inline style; a sheet rule gives the child declarations that
// the inline ones come after.
QString pageWith(const QString& parent, const QString& child, const QString& earlier = QString())
{
    // The doctype puts the page in standards mode, which the list-item rows depend on. All three
    // strings go in with one arg() call, so a percent sign in a value such as "50%" is not taken
    // for another placeholder. The styles sit inside single quotes, so a row must not contain one.
    return QStringLiteral("<!DOCTYPE html><style>#c { %3 }</style><div id=p style='%1'><span id=c style='%2'>x</span>"
                          "</div>")
        .arg(parent, child, earlier);
}

QString computed(StyledPage& styled, const QString& id, const QString& property)
{
    return styled.computed(id, property);
}

} // namespace

// The child's last accepted declaration of a property wins. An empty parent or child style leaves
// that element with what it inherits and with the defaults.
void PropertyApplicationTest::readBack_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");

    // Box and layout.
    QTest::newRow("display") << ""
                             << "display: block"
                             << "display"
                             << "block";
    QTest::newRow("display none") << ""
                                  << "display: none"
                                  << "display"
                                  << "none";
    // Display is not inherited on its own; the keyword has to copy the parent's value onto the
    // span.
    QTest::newRow("display inherit") << "display: table-cell"
                                     << "display: inherit"
                                     << "display"
                                     << "table-cell";
    // The first declaration moves the value away from the initial one, so the row shows that
    // "initial" really writes inline.
    QTest::newRow("display initial") << ""
                                     << "display: block; display: initial"
                                     << "display"
                                     << "inline";
    // Floating turns many display types into block. A list item is left alone, or it would lose
    // its marker.
    QTest::newRow("a floating list item stays one in standards mode") << ""
                                                                      << "display: list-item; float: left"
                                                                      << "display"
                                                                      << "list-item";
    QTest::newRow("float center is no float") << ""
                                              << "display: list-item; float: center"
                                              << "display"
                                              << "list-item";
    // "center" is accepted and replaces the earlier "left", yet the result is no float. Were it
    // dropped as unknown, the value would still be left.
    QTest::newRow("float center after left floats nothing") << ""
                                                            << "float: left; float: center"
                                                            << "float"
                                                            << "none";
    QTest::newRow("margin quirk-free length") << ""
                                              << "margin-top: 10px"
                                              << "margin-top"
                                              << "10px";
    // The em is taken from the element's own new font size: 2 * 20 = 40. Against the inherited 16
    // pixels it would be 32, so the font has to be settled before lengths are resolved.
    QTest::newRow("margin em of the element's font") << ""
                                                     << "font-size: 20px; margin-left: 2em"
                                                     << "margin-left"
                                                     << "40px";
    QTest::newRow("margin inherit") << "margin-top: 7px"
                                    << "margin-top: inherit"
                                    << "margin-top"
                                    << "7px";
    // The shorthand keyword must reach each side; the bottom one is read as a sample.
    QTest::newRow("margin shorthand inherit") << "margin: 3px"
                                              << "margin: inherit"
                                              << "margin-bottom"
                                              << "3px";
    // The start side follows the element's direction: left for left-to-right text, and right in
    // the next row.
    QTest::newRow("start margin ltr") << ""
                                      << "-orvel-margin-start: 10px"
                                      << "margin-left"
                                      << "10px";
    QTest::newRow("start margin rtl") << ""
                                      << "direction: rtl; -orvel-margin-start: 10px"
                                      << "margin-right"
                                      << "10px";
    // A nonzero number without a unit is no length, so the padding keeps its initial value.
    QTest::newRow("padding number ignored") << ""
                                            << "padding-left: 0.5"
                                            << "padding-left"
                                            << "0px";
    // Reported as the percentage that was specified, not as a width in pixels.
    QTest::newRow("width percent") << ""
                                   << "width: 50%"
                                   << "width"
                                   << "50%";
    QTest::newRow("max-width none") << ""
                                    << "max-width: 10px; max-width: none"
                                    << "max-width"
                                    << "none";
    // First the child takes the parent's 10px, then "auto", which max-width does not accept, has
    // to leave that value in place.
    QTest::newRow("max-width auto ignored") << "max-width: 10px"
                                            << "max-width: inherit; max-width: auto"
                                            << "max-width"
                                            << "10px";
    QTest::newRow("z-index truncated") << ""
                                       << "position: relative; z-index: 3"
                                       << "z-index"
                                       << "3";
    // The parent has no z-index. Inheriting must carry over the auto state itself, not a number
    // such as 0.
    QTest::newRow("z-index inherit of auto") << ""
                                             << "z-index: inherit"
                                             << "z-index"
                                             << "auto";
    // Values outside 0 to 1 are pulled to the nearer end: 1.5 gives 1 and, in the next row, -1
    // gives 0.
    QTest::newRow("opacity clamped above") << ""
                                           << "opacity: 1.5"
                                           << "opacity"
                                           << "1";
    QTest::newRow("opacity clamped below") << ""
                                           << "opacity: -1"
                                           << "opacity"
                                           << "0";
    QTest::newRow("overflow both axes") << ""
                                        << "overflow: hidden"
                                        << "overflow-y"
                                        << "hidden";
    // Left and always are not told apart once stored, so the more general keyword is reported.
    QTest::newRow("page-break-after left is always") << ""
                                                     << "page-break-after: left"
                                                     << "page-break-after"
                                                     << "always";
    QTest::newRow("cursor") << ""
                            << "cursor: pointer"
                            << "cursor"
                            << "pointer";
    // Empty child style: the cursor reaches the child by ordinary inheritance. The visibility and
    // text-align rows with an empty child check the same.
    QTest::newRow("cursor inherited") << "cursor: move"
                                      << ""
                                      << "cursor"
                                      << "move";
    QTest::newRow("visibility inherited") << "visibility: hidden"
                                          << ""
                                          << "visibility"
                                          << "hidden";
    QTest::newRow("vertical-align keyword") << ""
                                            << "vertical-align: text-top"
                                            << "vertical-align"
                                            << "text-top";
    // The two lengths are horizontal and vertical. Reading the vertical one shows that the keyword
    // copies both, not just the first.
    QTest::newRow("border-spacing inherit") << "border-spacing: 4px 6px"
                                            << "border-spacing: inherit"
                                            << "-orvel-border-vertical-spacing"
                                            << "6px";

    // Text and font.
    QTest::newRow("color currentcolor is the parent's") << "color: red"
                                                        << "color: blue; color: currentcolor"
                                                        << "color"
                                                        << "rgb(255, 0, 0)";
    // Initial is a fixed black and not the parent's red, although colour is inherited by default.
    QTest::newRow("color initial is black") << "color: red"
                                            << "color: initial"
                                            << "color"
                                            << "rgb(0, 0, 0)";
    // Relative weights are worked out from the parent. The table of fontWeights_data() follows
    // these steps in detail, together with the weight used to match a face.
    QTest::newRow("bolder from 600") << "font-weight: 600"
                                     << "font-weight: bolder"
                                     << "font-weight"
                                     << "900";
    QTest::newRow("lighter from normal") << ""
                                         << "font-weight: lighter"
                                         << "font-weight"
                                         << "100";
    // Oblique is reported as such although it is drawn with the italic face, so the style has to
    // remember which of the two words was used.
    QTest::newRow("font-style oblique") << ""
                                        << "font-style: oblique"
                                        << "font-style"
                                        << "oblique";
    QTest::newRow("font-style oblique inherited") << "font-style: oblique"
                                                  << "font-style: inherit"
                                                  << "font-style"
                                                  << "oblique";
    // The child starts with the parent's oblique, so setting italic must also clear what marks the
    // style as oblique.
    QTest::newRow("font-style italic after oblique") << "font-style: oblique"
                                                     << "font-style: italic"
                                                     << "font-style"
                                                     << "italic";
    // 150% of the element's own 12 pixels is 18; the percentage is resolved for the report.
    QTest::newRow("line-height percent of the font") << ""
                                                     << "font-size: 12px; line-height: 150%"
                                                     << "line-height"
                                                     << "18px";
    QTest::newRow("text-decoration list") << ""
                                          << "text-decoration: underline overline"
                                          << "text-decoration"
                                          << "underline overline";
    QTest::newRow("text-decoration blink") << ""
                                           << "text-decoration: blink"
                                           << "text-decoration"
                                           << "blink";
    // The report has a fixed order, so underline comes first even though blink was written first.
    QTest::newRow("text-decoration underline blink") << ""
                                                     << "text-decoration: blink underline"
                                                     << "text-decoration"
                                                     << "underline blink";
    QTest::newRow("text-decoration none") << ""
                                          << "text-decoration: underline; text-decoration: none"
                                          << "text-decoration"
                                          << "none";
    QTest::newRow("text-align justify") << ""
                                        << "text-align: justify"
                                        << "text-align"
                                        << "justify";
    QTest::newRow("text-align inherited") << "text-align: right"
                                          << ""
                                          << "text-align"
                                          << "right";
    QTest::newRow("text-transform") << ""
                                    << "text-transform: uppercase"
                                    << "text-transform"
                                    << "uppercase";
    QTest::newRow("white-space pre-wrap") << ""
                                          << "white-space: pre-wrap"
                                          << "white-space"
                                          << "pre-wrap";
    QTest::newRow("letter-spacing") << ""
                                    << "letter-spacing: 3px"
                                    << "letter-spacing"
                                    << "3px";
    // Normal is reported by its keyword, not as a length of 0px.
    QTest::newRow("letter-spacing normal") << ""
                                           << "letter-spacing: 3px; letter-spacing: normal"
                                           << "letter-spacing"
                                           << "normal";
    QTest::newRow("list-style-type") << ""
                                     << "list-style-type: lower-roman"
                                     << "list-style-type"
                                     << "lower-roman";
    QTest::newRow("list-style-type none") << ""
                                          << "list-style-type: none"
                                          << "list-style-type"
                                          << "none";
    // The shadow would come down from the parent, so "none" has to write an empty value rather
    // than do nothing.
    QTest::newRow("text-shadow none") << "text-shadow: 1px 1px red"
                                      << "text-shadow: none"
                                      << "text-shadow"
                                      << "none";

    // Background, border and outline.
    QTest::newRow("background-color") << ""
                                      << "background-color: red"
                                      << "background-color"
                                      << "rgb(255, 0, 0)";
    // A background is not inherited by itself, so only the keyword can bring the parent's lime
    // here.
    QTest::newRow("background-color inherit") << "background-color: lime"
                                              << "background-color: inherit"
                                              << "background-color"
                                              << "rgb(0, 255, 0)";
    // The "solid" in the shorthand matters: without a border style the width is reported as 0
    // whatever was set.
    QTest::newRow("border width keywords") << ""
                                           << "border-left: thick solid"
                                           << "border-left-width"
                                           << "5px";
    // Very thin borders are decided by a threshold between 0.02 and 0.03 pixels: 0.03 still
    // becomes a visible 1px line, while 0.02 in the next row becomes 0.
    QTest::newRow("hairline rounds up") << ""
                                        << "border-top-style: solid; border-top-width: 0.03px"
                                        << "border-top-width"
                                        << "1px";
    QTest::newRow("thinner than a hairline") << ""
                                             << "border-top-style: solid; border-top-width: 0.02px"
                                             << "border-top-width"
                                             << "0px";
    // Cut off at 4095. If the width merely wrapped around at 4096, 5000 would turn into 904.
    QTest::newRow("border width clamped, not wrapped") << ""
                                                       << "border-top-style: solid; border-top-width: 5000px"
                                                       << "border-top-width"
                                                       << "4095px";
    // The parent sets no border colour of its own, so its border has its text colour, and that red
    // is what the child inherits.
    QTest::newRow("border colour inherits the parent's colour") << "color: red"
                                                                << "border-top-color: inherit"
                                                                << "border-top-color"
                                                                << "rgb(255, 0, 0)";
    // For a border, currentcolor means the element's own colour, here blue. For the color property
    // itself it means the parent's colour, as the first text row checks.
    QTest::newRow("border colour currentcolor is the own colour") << "color: red"
                                                                  << "color: blue; border-top-color: currentcolor"
                                                                  << "border-top-color"
                                                                  << "rgb(0, 0, 255)";
    // The parent's border has no style, so its effective width is 0 and that is what gets
    // inherited. The child's solid style must not bring the 7px back.
    QTest::newRow("border width inherit of a style none") << "border-top-width: 7px"
                                                          << "border-top-width: inherit; border-top-style: solid"
                                                          << "border-top-width"
                                                          << "0px";
    QTest::newRow("outline style") << ""
                                   << "outline-style: dashed"
                                   << "outline-style"
                                   << "dashed";
    // Horizontal and vertical radius are kept apart, each with its own unit.
    QTest::newRow("radius pair") << ""
                                 << "border-top-right-radius: 10px 50%"
                                 << "border-top-right-radius"
                                 << "10px 50%";
}

// Each row loads a page of its own, so nothing carries over from one row to the next.
void PropertyApplicationTest::readBack()
{
    QFETCH(QString, parent);
    QFETCH(QString, child);
    QFETCH(QString, property);
    QFETCH(QString, value);
    StyledPage styled(pageWith(parent, child));
    QCOMPARE(computed(styled, QStringLiteral("c"), property), value);
}

// Covers values that are easier to check as stored than as text. "earlier" goes into the sheet
// rule for the child, which the inline style overrides; "field" must be a key of the table in
// packedValues().
void PropertyApplicationTest::packedValues_data()
{
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("field");
    QTest::addColumn<qint64>("value");

    // Rows for keywords compare plain enum numbers, so they have to be changed together with the
    // enum.
    QTest::newRow("cursor none") << ""
                                 << "cursor: none"
                                 << "cursor" << qint64(31);
    QTest::newRow("text-align -orvel-center") << ""
                                              << "text-align: -orvel-center"
                                              << "textAlign" << qint64(7);
    // The lines are flags that add up: 6 is 2 + 4 for the two lines named. Blink is a flag of its
    // own, 8.
    QTest::newRow("text-decoration list") << ""
                                          << "text-decoration: overline line-through"
                                          << "textDecoration" << qint64(6);
    QTest::newRow("text-decoration blink") << ""
                                           << "text-decoration: blink"
                                           << "textDecoration" << qint64(8);
    // The other half of the font-style rows: the font data asks for an italic face even though the
    // computed value says oblique.
    QTest::newRow("oblique is drawn italic") << ""
                                             << "font-style: oblique"
                                             << "italic" << qint64(1);
    QTest::newRow("vertical-align length") << ""
                                           << "vertical-align: 3px"
                                           << "verticalAlignLength" << qint64(Length(3, orvel::Fixed).packed());
    // A plain number is stored as a percentage of the font size: 1.5 becomes 150, and the Length
    // holds 150 * 128 = 19200.
    QTest::newRow("line-height number") << ""
                                        << "line-height: 1.5"
                                        << "lineHeight" << qint64(Length(150 * 128, orvel::Percent).packed());
    QTest::newRow("text-indent") << ""
                                 << "text-indent: 2px"
                                 << "textIndent" << qint64(Length(2, orvel::Fixed).packed());
    QTest::newRow("marquee increment small") << ""
                                             << "-orvel-marquee-increment: small"
                                             << "marqueeIncrement" << qint64(Length(1, orvel::Fixed).packed());
    // The sheet rule sets another size first, so the 6 has to come from "medium" being applied and
    // not from a value that was never touched.
    QTest::newRow("marquee increment medium") << "-orvel-marquee-increment: large"
                                              << "-orvel-marquee-increment: medium"
                                              << "marqueeIncrement" << qint64(Length(6, orvel::Fixed).packed());
    // Stored in milliseconds: 2 seconds give 2000.
    QTest::newRow("marquee speed in seconds") << ""
                                              << "-orvel-marquee-speed: 2s"
                                              << "marqueeSpeed" << qint64(2000);
    // The order is top, right, bottom, left, so the second entry is the right edge. Its auto is a
    // default Length, different from a fixed 0.
    QTest::newRow("clip rect") << ""
                               << "position: absolute; clip: rect(1px, auto, 3px, 4px)"
                               << "clipRight" << qint64(Length().packed());
    QTest::newRow("clip rect top") << ""
                                   << "position: absolute; clip: rect(1px, auto, 3px, 4px)"
                                   << "clipTop" << qint64(Length(1, orvel::Fixed).packed());
    // The sheet rule has set a clip, and auto must remove it altogether, not only reset its edges.
    QTest::newRow("clip auto clears") << "clip: rect(1px, 2px, 3px, 4px)"
                                      << "clip: auto"
                                      << "hasClip" << qint64(0);
    // A negative offset is invalid, so the sheet rule's 3 stays in force.
    QTest::newRow("outline offset negative ignored") << "outline-offset: 3px"
                                                     << "outline-offset: -2px"
                                                     << "outlineOffset" << qint64(3);
    // The reset from the sheet rule must be gone, so asking for the counter "item" gives 0 and not
    // 2.
    QTest::newRow("counter-reset none cancels") << "counter-reset: item 2"
                                                << "counter-reset: none"
                                                << "counterReset" << qint64(0);
    QTest::newRow("counter-reset list") << ""
                                        << "counter-reset: item 2"
                                        << "counterReset" << qint64(2);
    // The quote keyword must leave the square of the sheet rule in place; 2 is its enum number.
    QTest::newRow("list-style-type quote keywords are no marker") << "list-style-type: square"
                                                                  << "list-style-type: -orvel-open-quote"
                                                                  << "listStyleType" << qint64(2);
    QTest::newRow("box-sizing initial changes nothing") << "box-sizing: border-box"
                                                        << "box-sizing: initial"
                                                        << "boxSizing" << qint64(0);
    // Height is not inherited by default, so taking it from the parent is noted on the style.
    // Visibility, in the next row, is inherited anyway and sets no such mark.
    QTest::newRow("explicit inherit flag") << ""
                                           << "height: inherit"
                                           << "explicitInherit" << qint64(1);
    QTest::newRow("no explicit inherit for visibility") << ""
                                                        << "visibility: inherit"
                                                        << "explicitInherit" << qint64(0);
}

void PropertyApplicationTest::packedValues()
{
    QFETCH(QString, earlier);
    QFETCH(QString, child);
    QFETCH(QString, field);
    QFETCH(qint64, value);
    StyledPage styled(pageWith(QString(), child, earlier));
    // No reference is taken here, so the style is used only while the page object is alive.
    RenderStyle* s = styled.style(QStringLiteral("c"));
    QVERIFY(s);
    // The getters for all fields are called in every row and one result is picked by name. The
    // counter is looked up as "item", so rows about counters have to use that name.
    const QHash<QString, qint64> fields {{QStringLiteral("cursor"), s->cursor()},
        {QStringLiteral("textAlign"), s->textAlign()}, {QStringLiteral("textDecoration"), s->textDecoration()},
        {QStringLiteral("marqueeIncrement"), s->marquee().increment.packed()},
        {QStringLiteral("marqueeSpeed"), s->marquee().speed}, {QStringLiteral("clipRight"), s->clipRight().packed()},
        {QStringLiteral("clipTop"), s->clipTop().packed()}, {QStringLiteral("hasClip"), s->hasClip()},
        {QStringLiteral("outlineOffset"), s->outlineOffset()},
        {QStringLiteral("counterReset"), s->counterResetFor(DOM::DOMString("item"))},
        {QStringLiteral("listStyleType"), s->listStyleType()}, {QStringLiteral("boxSizing"), s->boxSizing()},
        {QStringLiteral("explicitInherit"), s->explicitInherit()},
        {QStringLiteral("verticalAlignLength"), s->verticalAlignLength().packed()},
        {QStringLiteral("lineHeight"), s->lineHeight().packed()},
        {QStringLiteral("textIndent"), s->textIndent().packed()}, {QStringLiteral("italic"), s->fontData().italic()}};
    // Catches a misspelt field name. Without it the lookup would return 0 for an unknown key, and
    // rows that expect 0 would pass without checking anything.
    QVERIFY(fields.contains(field));
    QCOMPARE(fields.value(field), value);
}

// The face is matched with the QFont weight the weight keywords map to; the computed value reports the
// weight as specified, also where several of them match the same face.
void PropertyApplicationTest::fontWeights_data()
{
    // "reported" is the computed text and "matched" the number in the font data, on the QFont
    // scale of 0 to 99, where 50 is normal and 75 bold.
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("reported");
    QTest::addColumn<int>("matched");

    // Several weights share a face: 100 to 300 match 25, 400 and 500 match 50, and 800 and 900
    // match 87. The text still tells them apart.
    QTest::newRow("100") << ""
                         << "font-weight: 100"
                         << "100" << 25;
    QTest::newRow("200") << ""
                         << "font-weight: 200"
                         << "200" << 25;
    QTest::newRow("300") << ""
                         << "font-weight: 300"
                         << "300" << 25;
    // 400 and 700 are reported by their keywords, normal and bold; the other weights are reported
    // as numbers.
    QTest::newRow("400") << ""
                         << "font-weight: 400"
                         << "normal" << 50;
    QTest::newRow("500") << ""
                         << "font-weight: 500"
                         << "500" << 50;
    QTest::newRow("600") << ""
                         << "font-weight: 600"
                         << "600" << 63;
    QTest::newRow("700") << ""
                         << "font-weight: 700"
                         << "bold" << 75;
    QTest::newRow("800") << ""
                         << "font-weight: 800"
                         << "800" << 87;
    QTest::newRow("900") << ""
                         << "font-weight: 900"
                         << "900" << 87;
    // The two values move separately: the text goes from normal to bold, while the matched weight
    // takes one step from 50 to 63 and does not reach the 75 of a specified bold.
    QTest::newRow("bolder on normal") << ""
                                      << "font-weight: bolder"
                                      << "bold" << 63;
    QTest::newRow("bolder on 300") << "font-weight: 300"
                                   << "font-weight: bolder"
                                   << "normal" << 50;
    QTest::newRow("bolder on bold") << "font-weight: bold"
                                    << "font-weight: bolder"
                                    << "900" << 87;
    // The parent reports bold but is matched at 63, so one step leads to 75. The row before it
    // also has a parent that reports bold, but that one is matched at 75 and leads to 87. The step
    // therefore starts from the matched weight.
    QTest::newRow("bolder on bolder") << "font-weight: bolder"
                                      << "font-weight: bolder"
                                      << "900" << 75;
    // One matched step down from 87 is 75, and the text goes from 900 to bold.
    QTest::newRow("lighter on 900") << "font-weight: 900"
                                    << "font-weight: lighter"
                                    << "bold" << 75;
    // Down from 63 to 50, with the text going straight from 600 to normal.
    QTest::newRow("lighter on 600") << "font-weight: 600"
                                    << "font-weight: lighter"
                                    << "normal" << 50;
    // Inheriting copies both values. Rebuilding the text from the matched 87 could not tell 800
    // from 900.
    QTest::newRow("inherit of 800") << "font-weight: 800"
                                    << "font-weight: inherit"
                                    << "800" << 87;
    // The 200 before it makes sure that "initial" writes normal instead of leaving the weight
    // alone.
    QTest::newRow("initial after 200") << ""
                                       << "font-weight: 200; font-weight: initial"
                                       << "normal" << 50;
    QTest::newRow("font shorthand") << ""
                                    << "font: 200 12px serif"
                                    << "200" << 25;
}

void PropertyApplicationTest::fontWeights()
{
    QFETCH(QString, parent);
    QFETCH(QString, child);
    QFETCH(int, matched);
    StyledPage styled(pageWith(parent, child));
    // QTEST takes the expected value from the named column itself, which is why "reported" is not
    // fetched above.
    QTEST(computed(styled, QStringLiteral("c"), QStringLiteral("font-weight")), "reported");
    RenderStyle* s = styled.style(QStringLiteral("c"));
    QVERIFY(s);
    QCOMPARE(s->fontData().weight(), matched);
}

// Sizes are whole pixels in the child's font data. The parent's size is what relative sizes start
// from; an empty parent has the default of 16.
void PropertyApplicationTest::fontSizes_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("child");
    QTest::addColumn<int>("pixels");

    // The table at 96 dpi and zoom 100 with the default settings (medium 12pt, minimum 7pt) is
    // 10 12 14 16 19 24 32 48, the minimum 9 pixels.
    QTest::newRow("medium") << ""
                            << "font-size: medium" << 16;
    // Two entries above medium in the table: 16, 19, 24.
    QTest::newRow("x-large") << ""
                             << "font-size: x-large" << 24;
    // A parent size found in the table moves to the neighbouring entry: 14 goes up to 16, and in
    // the next row 24 goes down to 19.
    QTest::newRow("larger from a table size") << "font-size: 14px"
                                              << "font-size: larger" << 16;
    QTest::newRow("smaller from a table size") << "font-size: 24px"
                                               << "font-size: smaller" << 19;
    // 20 lies between the entries 19 and 24, so larger takes the upper one and smaller, in the
    // next row, the lower one.
    QTest::newRow("larger between entries") << "font-size: 20px"
                                            << "font-size: larger" << 24;
    QTest::newRow("smaller between entries") << "font-size: 20px"
                                             << "font-size: smaller" << 19;
    // There is no entry beyond 48, so the size is scaled instead: 60 * 1.2 = 72.
    QTest::newRow("larger above the table") << "font-size: 60px"
                                            << "font-size: larger" << 72;
    QTest::newRow("smaller from the second entry") << "font-size: 12px"
                                                   << "font-size: smaller" << 10;
    // Below the first entry the size is divided: 9 / 1.2 = 7.5, cut to 7. The result is also not
    // raised to the minimum of 9, unlike the absolute 5px further down.
    QTest::newRow("smaller below the table") << "font-size: 9px"
                                             << "font-size: smaller" << 7;
    // 9 is under the table, so the next larger size is its first entry, 10.
    QTest::newRow("larger below the table") << "font-size: 9px"
                                            << "font-size: larger" << 10;
    QTest::newRow("percent of the parent") << "font-size: 20px"
                                           << "font-size: 150%" << 30;
    // Half of 20 is 10, just above the minimum, so the row checks the em alone.
    QTest::newRow("em of the parent") << "font-size: 20px"
                                      << "font-size: 0.5em" << 10;
    // An absolute size below the minimum of 9 is raised to it.
    QTest::newRow("raised to the minimum") << ""
                                           << "font-size: 5px" << 9;
    // Zero is exempt from the minimum, so text can still be hidden this way.
    QTest::newRow("zero stays zero") << ""
                                     << "font-size: 0px" << 0;
    // 12 * 96 / 72 = 16 pixels.
    QTest::newRow("points at 96 dpi") << ""
                                      << "font-size: 12pt" << 16;
    QTest::newRow("inherit") << "font-size: 22px"
                             << "font-size: inherit" << 22;
    // Initial is the medium size, 16, and not the parent's 22.
    QTest::newRow("initial") << "font-size: 22px"
                             << "font-size: initial" << 16;
}

void PropertyApplicationTest::fontSizes()
{
    QFETCH(QString, parent);
    QFETCH(QString, child);
    QFETCH(int, pixels);
    StyledPage styled(pageWith(parent, child));
    QVERIFY(styled.style(QStringLiteral("c")));
    QCOMPARE(int(styled.style(QStringLiteral("c"))->fontData().pixelSize), pixels);
}

void PropertyApplicationTest::fontScaleAndZoom()
{
    // The component's font scale applies to absolute sizes only, and to line heights in them.
    StyledPage styled(pageWith(QString(), QStringLiteral("font-size: 12pt; line-height: 10px")));
    // Changed after the page was styled, so the style has to be computed anew below; the one from
    // loading was made without this scale.
    styled.view.hostPart().fontScale = 150;
    orvel::CSSStyleSelector* selector = styled.styles().selector();
    RenderStyle* scaled = selector->computeElementStyle(styled.element(QStringLiteral("c")), nullptr);
    // Held by the test while it reads the style, and released by the matching deref().
    scaled->ref();
    // 12pt is 16 pixels, and 150 percent of that is 24.
    QCOMPARE(int(scaled->fontData().pixelSize), 24);
    // The line height is an absolute length as well, so 10 becomes 15.
    QCOMPARE(scaled->lineHeight(), Length(15, orvel::Fixed));
    scaled->deref();

    // The keyword table follows the zoom.
    const QList<int> zoomed = orvel::CSSStyleSelector::fontSizeTable(12, 9, 96, 200, nullptr);
    // Twice the zoom does not mean twice each rounded entry: the first is 19, not 2 * 10 = 20. The
    // zoom has to go in before the rounding to whole pixels.
    QCOMPARE(zoomed, (QList<int> {19, 24, 28, 32, 38, 48, 64, 96}));

    // A printed page takes neither the settings nor the scale.
    struct Printing : orvelTools::PageStyleServices {
        using PageStyleServices::PageStyleServices;
        // The object is not used by name again, so it has to take effect through its construction
        // and must stay alive for the checks that follow.
        bool printing() override { return true; }
    } printing(&styled.styles());
    // The table is built in advance and does not notice the change to printing, so it has to be
    // computed again before it is read.
    selector->computeFontSizes(96, 150);
    // Medium, the fourth entry, is 12 here against 16 on the screen, and the 150 passed in leaves
    // no trace in the sizes.
    QCOMPARE(selector->fontSizes(), (QList<int> {9, 10, 11, 12, 14, 18, 24, 36}));
    QCOMPARE(selector->minFontSize(), 6);
    RenderStyle* printed = selector->computeElementStyle(styled.element(QStringLiteral("c")), nullptr);
    printed->ref();
    // The part's font scale is still 150, yet 12pt gives the plain 16 pixels and not the 24 seen
    // above.
    QCOMPARE(int(printed->fontData().pixelSize), 16);
    printed->deref();
}

void PropertyApplicationTest::rootEmAgainstRootDefault()
{
    // The root's own rem is the initial font's; once its font size is applied, the root's
    // later lengths see its own font.
    StyledPage styled(
        QStringLiteral("<!DOCTYPE html><html id=h style='font-size: 2rem; width: 1rem'><body>x</body></html>"));
    QVERIFY(styled.style(QStringLiteral("h")));
    // The rem starts from the initial font: 2 * 16 = 32.
    QCOMPARE(int(styled.style(QStringLiteral("h"))->fontData().pixelSize), 32);
    // 1rem is now 32, not 16: by the time the width is resolved, the root's font size has already
    // been applied.
    QCOMPARE(styled.style(QStringLiteral("h"))->width(), Length(32, orvel::Fixed));
}

void PropertyApplicationTest::backgroundLayers()
{
    // Applied directly, before the adjustment drops layers without an image.
    StyledPage styled(pageWith(QStringLiteral("background-clip: padding-box"),
        QStringLiteral("background-repeat: no-repeat, repeat-x; background-clip: inherit")));
    auto* child = static_cast<DOM::HTMLElementImpl*>(styled.element(QStringLiteral("c")));
    orvel::CSSStyleSelector* selector = styled.styles().selector();
    RenderStyle* parent = styled.style(QStringLiteral("p"));
    // Made by hand and held with one reference until the end of the checks. It inherits from the
    // parent first, as a computed style would, so that "inherit" has something to copy.
    auto* s = new RenderStyle();
    s->ref();
    s->inheritFrom(parent);
    // The order matters: the repeat list creates the second layer, and the clip is then applied to
    // a style that already has two.
    for (int id : {DOM::CSS_PROP_BACKGROUND_REPEAT, DOM::CSS_PROP_BACKGROUND_CLIP}) {
        DOM::CSSValueImpl* value = child->inlineStyleDecls()->getPropertyCSSValue(id);
        QVERIFY(value);
        // Keeps the value alive while the selector uses it, also if the declaration block creates
        // it just for this call.
        value->ref();
        selector->applyDeclarationTo(s, parent, child, id, value);
        value->deref();
    }
    const orvel::StyleBackgroundLayer& first = s->backgroundLayers();
    // The numbers are enum values: 3 for no-repeat in the first layer and 1 for repeat-x in the
    // second.
    QCOMPARE(first.repeat(), 3);
    QVERIFY(first.next);
    QCOMPARE(first.next->repeat(), 1);
    QVERIFY(first.next->isSet(orvel::StyleBackgroundLayer::RepeatSet));
    // The parent has a single layer, so only the first one here receives its padding-box and is
    // marked as set. The second must stay unset, even though it exists.
    QCOMPARE(first.clip(), 1);
    QVERIFY(first.isSet(orvel::StyleBackgroundLayer::ClipSet));
    QVERIFY(!first.next->isSet(orvel::StyleBackgroundLayer::ClipSet));
    // Background data starts out shared with the default style. A write without a copy first would
    // add the second layer there, and so to every later style.
    QVERIFY(!RenderStyle::defaultStyle()->backgroundLayers().next);
    s->deref();

    StyledPage initial(
        pageWith(QString(), QStringLiteral("background: initial"), QStringLiteral("background-color: red")));
    // The shorthand keyword must also reset the colour that the sheet rule set; an invalid colour
    // means that there is none.
    QVERIFY(!initial.style(QStringLiteral("c"))->backgroundColor().isValid());
}

void PropertyApplicationTest::generatedContentAndCounters()
{
    // Four pieces of content, the last naming an attribute that the element does not have.
    StyledPage styled(QStringLiteral("<!DOCTYPE html><style>#c::before { content: \"a\" \"b\" attr(title) "
                                     "attr(missing) }</style><p id=c title=T>x</p>"));
    RenderStyle* s = styled.style(QStringLiteral("c"));
    QVERIFY(s);
    // The pseudo-element's style hangs on the style of its element and may be absent, so it is
    // checked before use.
    RenderStyle* before = s->findPseudoStyle(orvel::Before);
    QVERIFY(before);
    QVERIFY(before->contentList());
    // Neighbouring pieces of text are joined into one entry: "a", "b" and the title "T". The
    // missing attribute adds nothing, and the next check makes sure that it leaves no empty entry
    // behind.
    QCOMPARE(before->contentList()->text.string(), QStringLiteral("abT"));
    QVERIFY(!before->contentList()->next);
}

// "field" picks a branch in svgProperties(), and "value" is the text that branch produces. Paints
// and dash arrays are reported by whether the child shares the parent's, not by content.
void PropertyApplicationTest::svgProperties_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");

    QTest::newRow("fill-opacity percent") << ""
                                          << "fill-opacity: 50%"
                                          << "fillOpacity"
                                          << "0.5";
    // A miter limit is a plain number, so the percentage is dropped and the initial 4 stays.
    QTest::newRow("miterlimit ignores percent") << ""
                                                << "stroke-miterlimit: 50%"
                                                << "miterLimit"
                                                << "4";
    QTest::newRow("clip-rule evenodd") << ""
                                       << "clip-rule: evenodd"
                                       << "clipRule"
                                       << "1";
    // The earlier "auto" moves the value off its default, so the 1 has to be written by "initial".
    QTest::newRow("colour interpolation initial") << ""
                                                  << "color-interpolation: auto; color-interpolation: initial"
                                                  << "colorInterpolation"
                                                  << "1";
    QTest::newRow("stop-color inherit") << "stop-color: red"
                                        << "stop-color: inherit"
                                        << "stopColor"
                                        << "#ff0000";
    QTest::newRow("flood-color inherit") << "flood-color: red"
                                         << "flood-color: inherit"
                                         << "floodColor"
                                         << "#ff0000";
    // The child must hold the parent's paint itself; an equal colour in a paint of its own would
    // not show that.
    QTest::newRow("fill inherit shares the paint") << "fill: red"
                                                   << "fill: inherit"
                                                   << "fill"
                                                   << "parent";
    // Dash arrays are inherited by default, as the next row checks, so "none" has to clear the
    // pointer that came from the parent.
    QTest::newRow("dasharray none clears") << "stroke-dasharray: 1 2"
                                           << "stroke-dasharray: none"
                                           << "dashArray"
                                           << "null";
    QTest::newRow("dasharray inherited") << "stroke-dasharray: 1 2"
                                         << ""
                                         << "dashArray"
                                         << "parent";
    // The child takes the parent's 5 for tb, and the unsupported tb-lr after it must not disturb
    // that.
    QTest::newRow("writing-mode tb-lr changes nothing") << "writing-mode: tb"
                                                        << "writing-mode: inherit; writing-mode: tb-lr"
                                                        << "writingMode"
                                                        << "5";
    // Angles are stored as quarter turns, 0 to 3, rounded to the nearest: 300 / 90 is about 3.3
    // and gives 3.
    QTest::newRow("glyph orientation 300deg") << ""
                                              << "glyph-orientation-vertical: 300deg"
                                              << "glyphVertical"
                                              << "3";
    // Negative angles are first brought into one full turn: -45 is 315, halfway between 3 and 4
    // quarters, and the tie goes to the lower one.
    QTest::newRow("glyph orientation -45deg") << ""
                                              << "glyph-orientation-vertical: -45deg"
                                              << "glyphVertical"
                                              << "3";
    // A length is no opacity, so the value inherited from the parent stays.
    QTest::newRow("fill-opacity in pixels changes nothing") << "fill-opacity: 0.5"
                                                            << "fill-opacity: 5px"
                                                            << "fillOpacity"
                                                            << "0.5";
    // -100 is 260 degrees, about 2.9 quarters, rounded to 3.
    QTest::newRow("glyph orientation -100deg") << ""
                                               << "glyph-orientation-horizontal: -100deg"
                                               << "glyphHorizontal"
                                               << "3";
    // -10 is 350 degrees, about 3.9 quarters. That rounds to 4, a full turn, which has to be
    // stored as 0.
    QTest::newRow("glyph orientation -10deg") << ""
                                              << "glyph-orientation-vertical: -10deg"
                                              << "glyphVertical"
                                              << "0";
    // 100 / 90 is about 1.1, so one quarter turn.
    QTest::newRow("glyph orientation 100deg") << ""
                                              << "glyph-orientation-vertical: 100deg"
                                              << "glyphVertical"
                                              << "1";
}

void PropertyApplicationTest::svgProperties()
{
    QFETCH(QString, parent);
    QFETCH(QString, child);
    QFETCH(QString, field);
    QFETCH(QString, value);
    StyledPage styled(pageWith(parent, child));
    QVERIFY(styled.style(QStringLiteral("c")));
    const Virel::SVGStyleBlock& svg = styled.style(QStringLiteral("c"))->svgStyle();
    // The parent's block, for telling a shared value from a separate one. For the fill, the
    // parent's paint must also differ from that of a fresh block. Otherwise two elements that both
    // kept the initial paint would pass as inheritance.
    const Virel::SVGStyleBlock& up = styled.style(QStringLiteral("p"))->svgStyle();
    // Stays empty if no branch knows the field. No row expects an empty text, so a misspelt name
    // fails the comparison.
    QString got;
    if (field == QLatin1String("fillOpacity"))
        got = QString::number(svg.fillOpacity);
    else if (field == QLatin1String("miterLimit"))
        got = QString::number(svg.strokeMiterLimit);
    else if (field == QLatin1String("clipRule"))
        got = QString::number(svg.inherited(Virel::SVGStyleBlock::ClipRule));
    else if (field == QLatin1String("colorInterpolation"))
        got = QString::number(svg.inherited(Virel::SVGStyleBlock::ColorInterpolation));
    else if (field == QLatin1String("writingMode"))
        got = QString::number(svg.inherited(Virel::SVGStyleBlock::WritingMode));
    else if (field == QLatin1String("glyphVertical"))
        got = QString::number(svg.glyphOrientationVertical());
    else if (field == QLatin1String("glyphHorizontal"))
        got = QString::number(svg.inherited(Virel::SVGStyleBlock::GlyphOrientationHorizontal));
    else if (field == QLatin1String("stopColor"))
        got = svg.stopColor.name();
    else if (field == QLatin1String("floodColor"))
        got = svg.floodColor.name();
    else if (field == QLatin1String("fill"))
        got = svg.fillPaint == up.fillPaint && up.fillPaint != Virel::SVGStyleBlock().fillPaint ? "parent" : "other";
    else if (field == QLatin1String("dashArray"))
        got = !svg.strokeDashArray ? "null" : (svg.strokeDashArray == up.strokeDashArray ? "parent" : "other");
    QCOMPARE(got, value);
}

// A style starts with an SVG block that others may share. Setting a property must give the child a
// copy of its own, or the parent and the default style would change with it.
void PropertyApplicationTest::svgWriteLeavesSharedBlock()
{
    StyledPage styled(pageWith(QString(), QStringLiteral("fill-opacity: 0.25")));
    // 0.25 has an exact float value, so comparing for equality is sound.
    QCOMPARE(styled.style(QStringLiteral("c"))->svgStyle().fillOpacity, 0.25f);
    QCOMPARE(styled.style(QStringLiteral("p"))->svgStyle().fillOpacity, 1.0f);
    QCOMPARE(RenderStyle::defaultStyle()->svgStyle().fillOpacity, 1.0f);
}

void PropertyApplicationTest::svgBlockEquality()
{
    const Virel::SVGStyleBlock& initial = RenderStyle::defaultStyle()->svgStyle();
    Virel::SVGStyleBlock fresh;
    // A newly built block must equal the default style's block field by field, or untouched styles
    // would look changed.
    QVERIFY(fresh == initial);
    QVERIFY(!fresh.inheritedDiffers(initial));
    // pointer-events is inherited: a block that differs in it differs in what children inherit.
    StyledPage styled(pageWith(QString(), QStringLiteral("pointer-events: none")));
    const Virel::SVGStyleBlock& child = styled.style(QStringLiteral("c"))->svgStyle();
    // "none" is stored as 0, which differs from the initial value; otherwise the two comparisons
    // after this could not notice it.
    QCOMPARE(child.inherited(Virel::SVGStyleBlock::PointerEvents), 0);
    QVERIFY(child != initial);
    // Both comparisons have to look at this field: one covers the whole block, the other only what
    // children take over.
    QVERIFY(child.inheritedDiffers(initial));
}

void PropertyApplicationTest::positiveNumberOr_data()
{
    // The text of a stroke-width declaration, and the number expected back. An empty text means
    // that no width is declared.
    QTest::addColumn<QString>("width");
    QTest::addColumn<float>("expected");
    // Zero and negative widths are not positive, so the fallback of 1 is returned.
    QTest::newRow("zero") << "0" << 1.0f;
    QTest::newRow("negative") << "-1" << 1.0f;
    // The stored number whatever its unit, as stroke widths are read.
    QTest::newRow("3em is 3") << "3em" << 3.0f;
    QTest::newRow("pixels") << "2.5px" << 2.5f;
    // Without a declaration there is no stored number to read, and the fallback answers again.
    QTest::newRow("none") << "" << 1.0f;
}

void PropertyApplicationTest::positiveNumberOr()
{
    QFETCH(QString, width);
    // An empty width must leave out the whole declaration, since "stroke-width: " with nothing
    // after it would test the parser instead.
    StyledPage styled(pageWith(QString(), width.isEmpty() ? QString() : QStringLiteral("stroke-width: ") + width));
    const Virel::SVGStyleBlock& svg = styled.style(QStringLiteral("c"))->svgStyle();
    // The second argument is the fallback. The expected value is read from the table by QTEST.
    QTEST(Virel::positiveNumberOr(svg.strokeWidth, 1), "expected");
}

void PropertyApplicationTest::mediaResults()
{
    StyledPage styled(QStringLiteral("<!DOCTYPE html><style>@media (max-width: 100000px) { p { color: red } }"
                                     "</style><p id=p>x</p>"));
    orvel::CSSStyleSelector* selector = styled.styles().selector();
    // The sheet's single width condition leaves one recorded result, which the selector keeps to
    // find out later whether the view's size now gives other answers.
    QCOMPARE(selector->mediaResultCount(), 1);
    // The view has not been resized since, so evaluating the condition again gives the same
    // answer.
    QVERIFY(!selector->mediaResultsChanged());
}

// Supplies main() with an application object, which the fonts and views need. The moc output is
// included after it because the test class is declared in a source file, not in a header.
QTEST_MAIN(PropertyApplicationTest)
#include "tst_property_application.moc"
