/*
 * Checks what CSS content, counters, quotes and list glyphs put into the render tree. A test
 * builds its own RenderPage from markup and a style sheet and lays it out. It then compares the
 * generated texts, a printed render tree, box sizes or painted pixels with expected values. Tests
 * of dynamic changes edit an element's class or insert a node, then run updateRendering() and
 * layout(), in that order, before they look again. No page is shared between tests or between the
 * rows of a table.
 */
#include "render_fixture.h"

#include "core/element_impl.h"
#include "rendering/numbering.h"
#include "rendering/render_arena.h"
#include "rendering/render_box.h"
#include "rendering/render_counter.h"
#include "rendering/render_glyph.h"
#include "rendering/render_quote.h"

#include <QtTest>

using orvel::RenderObject;

namespace {

// The doctype keeps the page in standards mode. The zero margin and the 15 px font give the fixed
// sizes that the pixel checks below count on. Body is left open, so markup appended to this string
// becomes its content.
const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0; font-size: 15px'>");

// Preorder step: first child, else the next sibling of the nearest node, itself included, that has
// one. The climb ends with null once it passes the root, which is what stops the loops of
// generated() and firstGlyph(). The argument must not be null.
const RenderObject* nextInTree(const RenderObject* o)
{
    if (o->firstChildRenderer())
        return o->firstChildRenderer();
    while (o && !o->nextSibling())
        o = o->parent();
    return o ? o->nextSibling() : nullptr;
}

// The generated counters, quotes and glyphs of the page in tree order: texts as they are, glyphs
// as "<glyph TYPE>".
QString generated(const RenderPage& page)
{
    QStringList parts;
    for (const RenderObject* o = page.root(); o; o = nextInTree(o)) {
        // Quotes have no branch of their own, so the quote rows of texts_data() need them to
        // answer isCounterObject() as well. An object with empty text still adds a part, which
        // shows up as nothing between two bars.
        if (o->isCounterObject())
            parts << static_cast<const orvel::RenderText*>(o)->text().string();
        else if (o->isGlyphObject())
            parts << QStringLiteral("<glyph %1>").arg(static_cast<const orvel::RenderGlyph*>(o)->glyphType());
    }
    return parts.join(QLatin1Char('|'));
}

// Gives the first glyph in tree order, or null if the page has none, so callers must check the
// result before using it.
const orvel::RenderGlyph* firstGlyph(const RenderPage& page)
{
    for (const RenderObject* o = page.root(); o; o = nextInTree(o)) {
        if (o->isGlyphObject())
            return static_cast<const orvel::RenderGlyph*>(o);
    }
    return nullptr;
}

} // namespace

// QtTest runs each private slot as a test, except the ones ending in _data. Such a slot fills the
// table for the slot of the same name without the suffix, which then runs once per row. Renaming
// one of a pair without the other breaks that link.
class GeneratedContentTest : public QObject {
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void elementContent_data();
    void elementContent();
    void contentOfChildlessElement_data();
    void contentOfChildlessElement();
    void elementContentFollowsStyleChanges();
    void beforeAndAfterFollowStyleChanges();
    void counterTextFollowsTreeChanges();
    void counterTextFollowsStyleChanges_data();
    void counterTextFollowsStyleChanges();
    void glyphTakesTheSizeOfX();
    void glyphPaintsOnlyInForeground_data();
    void glyphPaintsOnlyInForeground();
};

void GeneratedContentTest::texts_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("expected");

    // The %1 is filled by arg() in each row, so the rows differ only in what p::before shows.
    // Every p adds 1 to c before its own text is made, so the first p after a reset to 0 shows 1.
    const QString counted = QStringLiteral("p { counter-increment: c } p::before { content: %1 }");
    // The inner reset's scope also covers its following siblings.
    QTest::newRow("counter() shows the innermost count") << "div { counter-reset: c } " + counted.arg("counter(c)")
                                                         << "<div><p>a</p><div><p>b</p><p>c</p></div><p>d</p></div>"
                                                         << "1|1|2|3";
    // The inner list sits inside the first li, so its reset ends with that li: b and c show 1.1
    // and 1.2, and d returns to the outer level with 2.
    QTest::newRow("counters() joins the enclosing levels, never the root's")
        << "ol { counter-reset: item } li { display: block; counter-increment: item } "
           "li::before { content: counters(item, '.') }"
        << "<ol><li>a<ol><li>b<li>c</ol><li>d</ol>"
        << "1|1.1|1.2|2";
    QTest::newRow("counters() of the implicit list-item counter") << "li::before { content: counters(list-item, '.') }"
                                                                  << "<ol><li>a<ol><li>b<li>c</ol></ol>"
                                                                  << "1|1.1|1.2";
    // The reset puts c at 3 and each p adds 1 before it is shown, so the counts are 4 and 5,
    // written IV and V.
    QTest::newRow("list-style type of the counter")
        << "div { counter-reset: c 3 } " + counted.arg("counter(c, upper-roman)") << "<div><p>a</p><p>b</p></div>"
        << "IV|V";
    // Starting from 6 the counts are 7, 8 and 9, each padded to two digits.
    QTest::newRow("decimal-leading-zero, largest 9")
        << "div { counter-reset: c 6 } " + counted.arg("counter(c, decimal-leading-zero)")
        << "<div><p>a</p><p>b</p><p>c</p></div>"
        << "07|08|09";
    QTest::newRow("decimal-leading-zero, 1234 is not padded")
        << "div { counter-reset: c 1233 } " + counted.arg("counter(c, decimal-leading-zero)") << "<div><p>a</p></div>"
        << "1234";
    // One content list gives four objects in its own order. The number in a glyph entry is its
    // glyphType(). The last item is not a bullet type, so it stays text: with no reset, c starts
    // from 0, the p makes it 1, and 1 in lower-alpha is a.
    QTest::newRow("bullet types make glyphs")
        << counted.arg("counter(c, disc) counter(c, square) counter(c, -orvel-diamond) counter(c, lower-alpha)")
        << "<div><p>a</p></div>"
        << "<glyph 0>|<glyph 2>|<glyph 4>|a";

    // Each quote is the only generated content of an empty span, so document order is the order
    // of the spans.
    const QString quoted
        = QStringLiteral(".o::before { content: open-quote } .c::before { content: close-quote } "
                         ".no::before { content: no-open-quote } .nc::before { content: no-close-quote }");
    const QString o = QStringLiteral("<span class=o></span>");
    const QString c = QStringLiteral("<span class=c></span>");
    // In these rows + binds tighter than <<, so the joined spans form one column. An opening quote
    // uses the current depth and then raises it; a closing quote lowers it first. The four marks
    // are thus at depths 0, 1, 1 and 0.
    QTest::newRow("default quotes: double outside, single inside") << quoted << o + o + c + c << "\"|'|'|\"";
    QTest::newRow("default quotes at depth 3") << quoted << o + o + o + c + c + c << "\"|'|'|'|'|\"";
    // Depths past the last pair reuse that pair: depth 0 gives '<', depths 1 and 2 both give '['.
    // The closing marks run back through 2, 1 and 0.
    QTest::newRow("two pairs: the third level uses the second")
        << "body { quotes: '<' '>' '[' ']' } " + quoted << o + o + o + c + c + c << "<|[|[|]|]|>";
    // The silent open raises the depth to 1, so the next pair is single quotes. The silent close
    // brings it back to 0, so the last open is a double quote. Both silent items leave an empty
    // part, hence the leading bar and the double bar.
    QTest::newRow("no-open-quote shows nothing and nests")
        << quoted << "<span class=no></span>" + o + c + "<span class=nc></span>" + o << "|'|'||\"";
}

void GeneratedContentTest::texts()
{
    // QFETCH finds a column by the variable's name and needs the same type as in addColumn(), so
    // both must change together.
    QFETCH(QString, css);
    QFETCH(QString, markup);
    QFETCH(QString, expected);
    RenderPage page(standards + markup, css);
    page.root()->layout();
    QCOMPARE(generated(page), expected);
}

void GeneratedContentTest::elementContent_data()
{
    QTest::addColumn<QString>("css");
    // In these strings parentheses hold the children. A leading ~ stands on generated boxes and on
    // boxes put in as wrappers, not on the renderers of the page's own nodes.
    QTest::addColumn<QString>("expected"); // the render tree of the element with id e
    QTest::addColumn<int>("height"); // its height, 15 px a line

    const QString text = QStringLiteral("RenderBlock(RenderText)");
    // Only a lone image takes the place of an element's children; every other list is left unused.
    QTest::newRow("an empty string on the root") << "html { content: '' }"
                                                 << "RenderBlock(RenderBody(" + text + "))" << 15;
    QTest::newRow("a string") << "#e { content: 'zz' }" << text << 15;
    QTest::newRow("none") << "#e { content: none }" << text << 15;
    QTest::newRow("a counter") << "#e { content: counter(x) }" << text << 15;
    QTest::newRow("an attribute") << "#e { content: attr(id) }" << text << 15;
    QTest::newRow("a quote") << "#e { content: open-quote }" << text << 15;
    QTest::newRow("an image among other items") << "#e { content: url(a.png) 'zz' }" << text << 15;
    QTest::newRow("normal") << "#e { content: normal }" << text << 15;
    // The image is still loading: 0 high.
    QTest::newRow("a lone image replaces the children") << "#e { content: url(a.png) }"
                                                        << "RenderBlock(~RenderBlock (generated)(~RenderImage))" << 0;
    // The ::before is a block here, so the div's own text gets an anonymous block beside it. Two
    // blocks of one line each make 2 * 15 = 30 px.
    QTest::newRow("pseudo-elements keep every item")
        << "#e::before { content: 'zz' }"
        << "RenderBlock(~RenderBlock (generated)(~RenderTextFragment),~RenderBlock(RenderText))" << 30;
}

void GeneratedContentTest::elementContent()
{
    QFETCH(QString, css);
    QFETCH(QString, expected);
    QFETCH(int, height);
    // Only the row that styles html looks at the root element. The choice rests on the css text
    // beginning with that selector, so a new row for the root must begin with it too.
    const bool onRoot = css.startsWith(QLatin1String("html"));
    // The markup is written out in place of the shared string because the html element needs an id
    // to be found by. The rule added after the css sets only display, so ::before makes a box only
    // in the row that also gives it content.
    RenderPage page(QStringLiteral("<!DOCTYPE html><html id=h><body style='margin: 0; font-size: 15px'>"
                                   "<div id=e style='display: block'>text</div>"),
        css + " #e::before { display: block }");
    page.root()->layout();
    orvel::RenderObject* e = page.rendererById(onRoot ? QStringLiteral("h") : QStringLiteral("e"));
    QVERIFY(e);
    QCOMPARE(describeRenderTree(e), expected);
    // Guards the cast below, since boxHeight() is reached through RenderBox. QVERIFY leaves the
    // function on failure, so the cast is not reached for another kind of renderer.
    QVERIFY(e->isBoxObject());
    QCOMPARE(static_cast<orvel::RenderBox*>(e)->boxHeight(), height);
}

void GeneratedContentTest::contentOfChildlessElement_data()
{
    QTest::addColumn<QString>("markup"); // the element with id e, without children
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("expected"); // its render tree

    // An element without children gets its renderer before any child could ask for the generated content: the
    // content comes from the style alone, for each kind on its own.
    QTest::newRow("::before of a block") << "<div id=e></div>"
                                         << "#e::before { content: 'b' }"
                                         << "RenderBlock(~RenderInline(~RenderTextFragment))";
    QTest::newRow("::after of a block") << "<div id=e></div>"
                                        << "#e::after { content: 'a' }"
                                        << "RenderBlock(~RenderInline(~RenderTextFragment))";
    QTest::newRow("::after of an inline") << "<span id=e></span>"
                                          << "#e::after { content: 'a' }"
                                          << "RenderInline(~RenderInline(~RenderTextFragment))";
    QTest::newRow("both of an inline") << "<span id=e></span>"
                                       << "#e::before { content: 'b' } #e::after { content: 'a' }"
                                       << "RenderInline(~RenderInline(~RenderTextFragment),"
                                          "~RenderInline(~RenderTextFragment))";
    QTest::newRow("a lone image in place of no children") << "<div id=e></div>"
                                                          << "#e { content: url(a.png) }"
                                                          << "RenderBlock(~RenderBlock (generated)(~RenderImage))";
    QTest::newRow("neither") << "<div id=e></div>"
                             << "#e { color: red }"
                             << "RenderBlock";
}

void GeneratedContentTest::contentOfChildlessElement()
{
    QFETCH(QString, markup);
    QFETCH(QString, css);
    QFETCH(QString, expected);
    RenderPage page(standards + markup, css);
    page.root()->layout();
    const orvel::RenderObject* e = page.rendererById(QStringLiteral("e"));
    QVERIFY(e);
    QCOMPARE(describeRenderTree(e), expected);
}

void GeneratedContentTest::elementContentFollowsStyleChanges()
{
    // Gaining a lone image hides the children, losing it brings them back.
    RenderPage page(standards + "<div id=e>text</div>", ".img { content: url(a.png) } .str { content: 'zz' }");
    page.root()->layout();
    DOM::ElementImpl* e = page.byId(QStringLiteral("e"));
    const QString text = QStringLiteral("RenderBlock(RenderText)");
    QCOMPARE(describeRenderTree(page.rendererById(QStringLiteral("e"))), text);
    // The image is lost in two ways: to a string, which an element does not use as its content,
    // and to no content at all. The second img step shows that the swap also works again after it
    // has been undone.
    for (const char* cls : {"img", "str", "img", ""}) {
        int code = 0;
        e->setAttribute(DOM::DOMString("class"), DOM::DOMString(cls), code);
        page.document->updateRendering();
        page.root()->layout();
        const QString expected
            = qstrcmp(cls, "img") == 0 ? QStringLiteral("RenderBlock(~RenderBlock (generated)(~RenderImage))") : text;
        // The renderer is looked up by id again in each round, so the test does not depend on the
        // same renderer object living through a style change.
        QCOMPARE(describeRenderTree(page.rendererById(QStringLiteral("e"))), expected);
    }
}

// Generated children come and go with the styles of an element that has children of its own, and an element styled
// to want none before it has any gains them once its style wants them.
void GeneratedContentTest::beforeAndAfterFollowStyleChanges()
{
    // The same classes go to a div with text and to an empty span, which covers both cases:
    // generated children next to real ones, and generated children as the only ones.
    RenderPage page(standards + "<div id=e>text</div><span id=s></span>",
        ".b::before { content: 'x' } .a::after { content: 'y' } .ba::before { content: 'x' } .ba::after { content: 'y' "
        "}");
    page.root()->layout();
    // Within this test the local string hides the function generated().
    const QString generated = QStringLiteral("~RenderInline(~RenderTextFragment)");
    struct Step {
        const char* cls;
        QString div;
        QString span;
    };
    // The order matters, as each step starts from the tree the last one left. From b to ba an
    // ::after is added, from ba to a the ::before goes while the ::after stays, and the empty
    // class removes what is left.
    const QList<Step> steps {
        {"b", "RenderBlock(" + generated + ",RenderText)", "RenderInline(" + generated + ")"},
        {"ba", "RenderBlock(" + generated + ",RenderText," + generated + ")",
            "RenderInline(" + generated + "," + generated + ")"},
        {"a", "RenderBlock(RenderText," + generated + ")", "RenderInline(" + generated + ")"},
        {"", "RenderBlock(RenderText)", "RenderInline"},
    };
    QCOMPARE(describeRenderTree(page.rendererById(QStringLiteral("e"))), QStringLiteral("RenderBlock(RenderText)"));
    for (const Step& step : steps) {
        int code = 0;
        page.byId(QStringLiteral("e"))->setAttribute(DOM::DOMString("class"), DOM::DOMString(step.cls), code);
        page.byId(QStringLiteral("s"))->setAttribute(DOM::DOMString("class"), DOM::DOMString(step.cls), code);
        page.document->updateRendering();
        page.root()->layout();
        QCOMPARE(describeRenderTree(page.rendererById(QStringLiteral("e"))), step.div);
        QCOMPARE(describeRenderTree(page.rendererById(QStringLiteral("s"))), step.span);
    }
}

void GeneratedContentTest::counterTextFollowsTreeChanges()
{
    RenderPage page(standards + "<div id=d><p id=a>a</p><p>b</p></div>",
        "div { counter-reset: c } p { counter-increment: c } p::before { content: counters(c, '-') }");
    page.root()->layout();
    QCOMPARE(generated(page), QStringLiteral("1|2"));
    int code = 0;
    DOM::ElementImpl* p = page.document->createElement(DOM::DOMString("p"));
    // The new paragraph goes in ahead of both others and takes count 1, so the texts already on
    // the page must move from 1 and 2 to 2 and 3. Appending it would give the same string without
    // testing that. Only the div resets c, so counters() has one level and no '-' shows.
    page.byId(QStringLiteral("d"))->insertBefore(p, page.byId(QStringLiteral("a")), code);
    page.document->updateRendering();
    page.root()->layout();
    QCOMPARE(generated(page), QStringLiteral("1|2|3"));
}

// A counter's count follows the counter-reset and counter-increment of the element's current style,
// in both directions: the change and its undoing.
void GeneratedContentTest::counterTextFollowsStyleChanges_data()
{
    QTest::addColumn<QString>("sheet");
    // Picks the element to change, not the class to set: "blockquote" means the quotation block,
    // any other value the paragraph with id e. The class set is x in each row.
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("changed");

    const QString counted = QStringLiteral("div { counter-reset: c } p { counter-increment: c } "
                                           "p::before { content: counter(c) } ");
    // The class selector outranks p, and its value replaces the increment of 1 instead of adding
    // to it: 1 + 5 = 6, then 6 + 1 = 7.
    QTest::newRow("another increment") << counted + ".x { counter-increment: c 5 }"
                                       << "x"
                                       << "1|6|7";
    QTest::newRow("increment gone") << counted + ".x { counter-increment: none }"
                                    << "x"
                                    << "1|1|2";
    // Reset comes before increment on the same element, so e shows 10 + 1 = 11. The new scope also
    // covers the following sibling, which shows 12.
    QTest::newRow("a reset added") << counted + ".x { counter-reset: c 10 }"
                                   << "x"
                                   << "1|11|12";
    // The declaration replaces the whole property, so e now counts d and no longer c. It repeats
    // the 1, and the last paragraph shows 2.
    QTest::newRow("an increment of another counter") << counted + ".x { counter-increment: d }"
                                                     << "x"
                                                     << "1|1|2";
    // The block shows no count itself but raises c from 1 to 4 between the first two paragraphs,
    // so they go on with 5 and 6.
    QTest::newRow("an element that did not count starts to") << counted + "blockquote.x { counter-increment: c 3 }"
                                                             << "blockquote"
                                                             << "1|5|6";
    // The new scope nests in the div's, where c stands at 1, so both levels are joined: 4 + 1 = 5
    // gives 1.5, and the next paragraph gives 1.6.
    QTest::newRow("counters() under a new reset")
        << "div { counter-reset: c } p { counter-increment: c } p::before { content: counters(c, '.') } "
           ".x { counter-reset: c 4 }"
        << "x"
        << "1|1.5|1.6";
}

void GeneratedContentTest::counterTextFollowsStyleChanges()
{
    QFETCH(QString, sheet);
    QFETCH(QString, cls);
    QFETCH(QString, changed);
    RenderPage page(standards + "<div><p>a</p><blockquote id=s></blockquote><p id=e>b</p><p>c</p></div>", sheet);
    page.root()->layout();
    QCOMPARE(generated(page), QStringLiteral("1|2|3"));
    // One row changes the quotation block; the others the middle paragraph.
    DOM::ElementImpl* target
        = page.byId(cls == QLatin1String("blockquote") ? QStringLiteral("s") : QStringLiteral("e"));
    // Sets the class, takes it away and sets it again, so the counts must return to 1|2|3 in
    // between and not build on those of the step before.
    for (const char* step : {"x", "", "x"}) {
        int code = 0;
        target->setAttribute(DOM::DOMString("class"), DOM::DOMString(step), code);
        page.document->updateRendering();
        page.root()->layout();
        // An empty step has the terminating zero as its first character, so it selects the
        // unchanged counts.
        QCOMPARE(generated(page), *step ? changed : QStringLiteral("1|2|3"));
    }
}

void GeneratedContentTest::glyphTakesTheSizeOfX()
{
    // A counter shown with list-style-type none is a glyph that draws nothing; put in by hand as the
    // content builder would (the style sheet parser has no counter(c, none) yet). The test font's x
    // is a box filling the em.
    RenderPage page(standards + "<p id=p>a</p>");
    RenderObject* p = page.rendererById(QStringLiteral("p"));
    auto* glyph = new (page.document->renderArena()) orvel::RenderGlyph(page.document, orvel::Numbering::NoListStyle);
    // The flag and the style are set before addChild(), so the glyph enters the tree already
    // anonymous and with the paragraph's 15 px font, from which its size comes.
    glyph->setFlag(RenderObject::IsAnonymousObject, true);
    glyph->setStyle(p->style());
    // Inserted before the text, so the text becomes the glyph's next sibling; the check of
    // inlineLeft() below relies on that order.
    p->addChild(glyph, p->firstChildRenderer());
    page.root()->layout();
    QCOMPARE(glyph->boxWidth(), 15);
    QCOMPARE(glyph->boxHeight(), 15);
    // Minimum and maximum are equal because a glyph has one fixed width, with no point at which it
    // could break.
    QCOMPARE(glyph->minimumWidth(), 15);
    QCOMPARE(glyph->maximumWidth(), 15);
    // It takes its room on the line: the text starts after it.
    QCOMPARE(p->firstChildRenderer()->nextSibling()->inlineLeft(), 15);

    // The foreground is the phase in which the other glyph types paint, so an empty area here
    // shows that this type draws nothing although it takes up room.
    QVERIFY(paintedArea(paintObject(glyph, orvel::PaintPhaseForeground)).isNull());
}

void GeneratedContentTest::glyphPaintsOnlyInForeground_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("phase");
    // Tells whether the pixel at the shape's centre is black, not whether anything was drawn: the
    // circle has false here and still covers an area of 8 by 8.
    QTest::addColumn<bool>("painted");
    QTest::addColumn<int>("side");
    // d = 15: shapes start (d - 1) / 4 = 3 px below the glyph's top; squares and discs are
    // (d + 1) / 2 = 8 px, the diamond's points lie 2 * (d + 1) / 4 = 8 px apart (9 px covered).
    // Only the square fills its corners: discs and circles are round, however small.
    QTest::addColumn<bool>("solidCorner");
    // The phase is cast to int because QtTest checks each value against the type declared for its
    // column.
    QTest::newRow("square, foreground") << "square" << int(orvel::PaintPhaseForeground) << true << 8 << true;
    QTest::newRow("disc, foreground") << "disc" << int(orvel::PaintPhaseForeground) << true << 8 << false;
    QTest::newRow("circle, foreground") << "circle" << int(orvel::PaintPhaseForeground) << false << 8 << false;
    QTest::newRow("diamond, foreground") << "-orvel-diamond" << int(orvel::PaintPhaseForeground) << true << 9 << false;
    QTest::newRow("square, background") << "square" << int(orvel::PaintPhaseBackground) << false << 8 << false;
    QTest::newRow("square, outline") << "square" << int(orvel::PaintPhaseOutline) << false << 8 << false;
}

void GeneratedContentTest::glyphPaintsOnlyInForeground()
{
    QFETCH(QString, type);
    QFETCH(int, phase);
    QFETCH(bool, painted);
    QFETCH(int, side);
    QFETCH(bool, solidCorner);
    // The black text colour is inherited by ::before and so by the glyph, which lets the pixel
    // checks compare with plain black. The counter needs no reset or increment, as a bullet looks
    // the same for any count.
    RenderPage page(
        standards + "<p style='color: black'>a</p>", QStringLiteral("p::before { content: counter(c, %1) }").arg(type));
    page.root()->layout();
    const orvel::RenderGlyph* glyph = firstGlyph(page);
    QVERIFY(glyph);
    const QPoint at = documentPosition(glyph);
    const QImage image = paintObject(const_cast<orvel::RenderGlyph*>(glyph), phase);
    // The shape starts at the glyph's left edge and 3 px below its top. With the glyph at (0, 0) a
    // side of 8 covers x 0 to 7 and y 3 to 10, and center() rounds down to (3, 6).
    const QRect square(at.x(), at.y() + 3, side, side);
    // Outside the foreground phase nothing may be painted, so the area must equal a null QRect.
    // The side given in those rows then only places the two pixels tested below.
    QCOMPARE(paintedArea(image), phase == orvel::PaintPhaseForeground ? square : QRect());
    // A circle is hollow: its centre stays blank.
    QCOMPARE(image.pixel(square.center()) == QColor(Qt::black).rgb(), painted);
    QCOMPARE(image.pixel(square.topLeft()) == QColor(Qt::black).rgb(), solidCorner);
}

// Supplies main(), which runs the slots of the class. The moc file has to be included here because
// a class with Q_OBJECT is defined in a .cpp file; without it the class's meta-object code would
// be missing at link time.
QTEST_MAIN(GeneratedContentTest)
#include "tst_generated_content.moc"
