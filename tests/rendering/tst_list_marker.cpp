/*
 * Lays out small HTML pages and checks the marker of a list item: where it stands in the render
 * tree, its text and size, what it paints, and how it follows later changes to the document. Most
 * checks are table driven: a slot ending in _data fills rows, and the slot of the same name builds
 * a RenderPage from each row, lays out its root and finds the items under test by id. Changes made
 * after the first layout go through the DOM, then updateRendering(), and a new layout() before
 * sizes or positions are read. Expected widths are whole multiples of the em, because every glyph
 * of the test font is as wide as the font size.
 */
#include "render_fixture.h"

#include "core/element_impl.h"
#include "loader/cached_image.h"
#include "rendering/render_list_item.h"
#include "rendering/render_list_marker.h"
#include "style/render_style.h"

#include <QtTest>

using orvel::RenderListItem;
using orvel::RenderListMarker;
using orvel::RenderObject;

namespace {

// Both prologues leave body open, so a test only appends its markup. They differ in the doctype
// alone, which is what selects standards or quirks layout. The zero margin lets positions be
// counted from the page's edge.
const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0; font-size: 15px'>");
const QString quirks = QStringLiteral("<body style='margin: 0; font-size: 15px'>");

// Glyphs of the test font are 1 em wide; at 15 px a character and the ". " separator are whole pixels.
constexpr int em = 15;
// Four fifths of the 15 px em. It is the height of every text marker here and also the content
// width of an outside disc.
constexpr int ascent = 12;

// Null when the id has no renderer or its renderer is no list item; the kind is checked before the
// cast, which does no check of its own.
RenderListItem* item(const RenderPage& page, const QString& id)
{
    RenderObject* o = page.rendererById(id);
    return o && o->isListItemObject() ? static_cast<RenderListItem*>(o) : nullptr;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a test slot once for each row of
// its _data slot. Every slot builds its own page, so no document state passes from one test to the
// next.
class ListMarkerTest : public QObject {
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void text_data();
    void text();
    void leadingZeroFollowsListLength_data();
    void leadingZeroFollowsListLength();
    void markerExistsOnlyWhenNeeded();
    void brokenImageFallsBack();
    void outsideDiscGeometry();
    void numberIsPaintedInTheMargin();
    void markerFollowsValueChanges();
    void markersFollowCounterStyleChanges();
    void numberWidthsInOtherFonts_data();
    void numberWidthsInOtherFonts();
    void boundsAfterLayoutFitTheContent_data();
    void boundsAfterLayoutFitTheContent();
    void markerStylesFollowTheirOwnItem_data();
    void markerStylesFollowTheirOwnItem();
};

// Each row puts the marker of item "t" to the test, even where the holder is another element. The
// last column is compared with debugClassName(), so it must be spelled as the renderer reports it.
void ListMarkerTest::placement_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("next");

    // holder: the element whose box holds the marker (directly, or through an anonymous block that
    // keeps it apart from block children); next: what follows the marker there.
    QTest::newRow("text goes on the item's line") << standards + "<ul><li id=t>text</li></ul>"
                                                  << "t"
                                                  << "RenderText";
    QTest::newRow("empty inline child: marker in the item before it")
        << standards + "<ul><li id=t><span></span></li></ul>"
        << "t"
        << "RenderInline";
    QTest::newRow("first block's line holds it")
        << standards + "<ul><li id=t><div id=h>text</div><div>more</div></li></ul>"
        << "h"
        << "RenderText";
    // The float comes first in the document but is out of the flow, so the marker must pass over
    // it and land in "h", the first block with a line in the flow.
    QTest::newRow("floats are skipped") << standards
            + "<ul><li id=t><div style='float: left'>f</div><div id=h>text</div></li></ul>"
                                        << "h"
                                        << "RenderText";
    QTest::newRow("a table first keeps it in the item")
        << standards + "<ul><li id=t><table><tr><td>x</td></tr></table></li></ul>"
        << "t"
        << "RenderTable";
    // This row and the next have the same nesting and differ in the doctype: in quirks mode the
    // marker stays in "t" with the nested list's block after it, in standards mode it moves down
    // to the nested item's line.
    QTest::newRow("quirks: a nested list first keeps it in the item")
        << quirks + "<ul><li id=t><ul id=n><li>x</li></ul></li></ul>"
        << "t"
        << "RenderBlock";
    // The nested item "h" has a marker too. What follows the marker of "t" must be the text, so a
    // marker of "h" on that line has to stand before it.
    QTest::newRow("standards: a nested list's line holds it")
        << standards + "<ul><li id=t><ul><li id=h>x</li></ul></li></ul>"
        << "h"
        << "RenderText";
}

void ListMarkerTest::placement()
{
    QFETCH(QString, markup);
    QFETCH(QString, holder);
    QFETCH(QString, next);
    RenderPage page(markup);
    page.root()->layout();
    RenderListItem* li = item(page, QStringLiteral("t"));
    // A failed QVERIFY returns from the slot, so the pointers used further down are known not to
    // be null.
    QVERIFY(li && li->markerObject());
    // Layout is what settles the marker's place; after it the item must no longer count its marker
    // as waiting for one.
    QVERIFY(!li->markerUnplaced());
    RenderListMarker* marker = li->markerObject();
    // The walk over the siblings starts at this parent's first child and must meet the marker.
    // Should the chain end first, the null check fails the test before anything is dereferenced.
    RenderObject* parent = marker->parent();
    QVERIFY(parent);
    // Only other markers (of enclosing items) may come before it.
    for (RenderObject* o = parent->firstChildRenderer(); o != marker; o = o->nextSibling())
        QVERIFY(o && o->isListMarkerObject());
    RenderObject* expected = page.rendererById(holder);
    // An anonymous block stands between the marker and the holder when the holder has block
    // children. The holder is then one level up, and what follows the marker is the sibling of the
    // anonymous block, not of the marker itself.
    if (parent != expected && parent->isAnonymous()) {
        QVERIFY(!parent->nextSibling() || parent->parent() == expected);
        QCOMPARE(parent->parent(), expected);
        QVERIFY(parent->nextSibling());
        QCOMPARE(QString::fromLatin1(parent->nextSibling()->debugClassName()), next);
        return;
    }
    QCOMPARE(parent, expected);
    QVERIFY(marker->nextSibling());
    QCOMPARE(QString::fromLatin1(marker->nextSibling()->debugClassName()), next);
}

// contentWidth is the room the number and its separator need, in any position. boxWidth is what
// the marker takes up on the line: 0 for an outside marker, the full content width for an inside
// one.
void ListMarkerTest::text_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("contentWidth");
    QTest::addColumn<int>("boxWidth");

    // The ". " after a number is two glyphs of 1 em, so 30 px.
    const int separator = 2 * em;
    // The items count 5, 6, 7. One digit and the separator give 15 + 30 = 45 px.
    QTest::newRow("third item of ol start=5") << "<ol start=5><li>a<li>b<li id=t>c</ol>"
                                              << "7" << em + separator << 0;
    QTest::newRow("value=10") << "<ol><li>a<li id=t value=10>b</ol>"
                              << "10" << 2 * em + separator << 0;
    // Guards against -1 being read as "no value given". The minus sign is a glyph like any other:
    // 2 * 15 + 30 = 60 px.
    QTest::newRow("value=-1 is a value") << "<ol><li id=t value=-1>a</ol>"
                                         << "-1" << 2 * em + separator << 0;
    QTest::newRow("item after value=-1 counts on") << "<ol><li value=-1>a<li id=t>b</ol>"
                                                   << "0" << em + separator << 0;
    QTest::newRow("lower-roman") << "<ol style='list-style-type: lower-roman'><li>a<li>b<li>c<li id=t>d</ol>"
                                 << "iv" << 2 * em + separator << 0;
    QTest::newRow("inside marker takes room on the line") << "<ol style='list-style-position: inside'><li id=t>a</ol>"
                                                          << "1" << em + separator << em + separator;
    QTest::newRow("list-item outside a list is inside")
        << "<div id=t style='display: list-item; list-style-type: decimal'>a</div>"
        << "1" << em + separator << em + separator;
    // A disc has no text, so its content width comes from the font's ascent, 12 px, and not from a
    // count of glyphs.
    QTest::newRow("outside disc: ascent wide, no room") << "<ul><li id=t>a</ul>"
                                                        << "" << ascent << 0;
    QTest::newRow("li in menu (no ol or ul) is inside") << "<menu><li id=t style='list-style-type: decimal'>a</menu>"
                                                        << "1" << em + separator << em + separator;
    // The separator is first needed at 30 px, where it is 60 px wide. The second list is back at
    // 15 px and must give 15 + 30 = 45, not 15 + 60 = 75.
    QTest::newRow("separator in the item's own font after a larger one")
        << "<ol style='font-size: 30px'><li>a</ol><ol><li id=t>b</ol>"
        << "1" << em + separator << 0;
    // A count kept in 16 signed bits would wrap after 32767. The expected marker has five digits:
    // 5 * 15 + 30 = 105 px.
    QTest::newRow("past 32767 counts on") << "<ol start=32767><li>a<li id=t>b</ol>"
                                          << "32768" << 5 * em + separator << 0;
}

void ListMarkerTest::text()
{
    QFETCH(QString, markup);
    QFETCH(QString, text);
    QFETCH(int, contentWidth);
    QFETCH(int, boxWidth);
    RenderPage page(standards + markup);
    page.root()->layout();
    RenderListItem* li = item(page, QStringLiteral("t"));
    QVERIFY(li && li->markerObject());
    RenderListMarker* marker = li->markerObject();
    QCOMPARE(marker->markerText(), text);
    QCOMPARE(marker->markerContentWidth(), contentWidth);
    QCOMPARE(marker->boxWidth(), boxWidth);
    // Holds for every row, the disc included: the marker is as high as the ascent, not as the
    // whole line.
    QCOMPARE(marker->boxHeight(), ascent);
}

// The padding follows the number of digits in the longest number, with at least two: 9 items give
// "07", 120 items give "007".
void ListMarkerTest::leadingZeroFollowsListLength_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("seventh");
    QTest::newRow("list of 9") << 9 << "07";
    QTest::newRow("list of 120") << 120 << "007";
}

void ListMarkerTest::leadingZeroFollowsListLength()
{
    QFETCH(int, items);
    QFETCH(QString, seventh);
    QString markup = standards + "<ol style='list-style-type: decimal-leading-zero'>";
    // Ids run from i1 to the last item, so a row needs at least 7 items for the lookup of i7
    // below.
    for (int i = 1; i <= items; ++i)
        markup += QStringLiteral("<li id=i%1>x").arg(i);
    markup += "</ol>";
    RenderPage page(markup);
    page.root()->layout();
    // The length of the list is known once every item has taken its place; the seventh is asked
    // again after that, as a relayout would.
    RenderListMarker* marker = item(page, QStringLiteral("i7"))->markerObject();
    // Asks the marker alone to build its text and widths again, without a second layout of the
    // page.
    marker->computeMinMaxWidths();
    QCOMPARE(marker->markerText(), seventh);
}

// The marker renderer is created and dropped with the style; an item whose list-style-type is none
// has no marker object at all, rather than an empty one.
void ListMarkerTest::markerExistsOnlyWhenNeeded()
{
    RenderPage page(standards + "<ul><li id=a style='list-style-type: none'>a<li id=b>b</ul>");
    page.root()->layout();
    QVERIFY(!item(page, QStringLiteral("a"))->markerObject());
    RenderListItem* b = item(page, QStringLiteral("b"));
    QVERIFY(b->markerObject());

    // A style without a marker drops the marker from the tree; a later one makes a new one.
    int code = 0;
    page.byId(QStringLiteral("b"))
        ->setAttribute(DOM::DOMString("style"), DOM::DOMString("list-style-type: none"), code);
    // Applies the changed style to the render tree. The marker must be gone after this step
    // already, before any layout.
    page.document->updateRendering();
    QVERIFY(!b->markerObject());
    QCOMPARE(describeRenderTree(b), QStringLiteral("RenderListItem(RenderText)"));
    page.byId(QStringLiteral("b"))
        ->setAttribute(DOM::DOMString("style"), DOM::DOMString("list-style-type: square"), code);
    page.document->updateRendering();
    // The new marker exists as soon as the style is applied, but its place in the tree is compared
    // only after the layout that follows.
    QVERIFY(b->markerObject());
    page.root()->layout();
    QCOMPARE(describeRenderTree(b), QStringLiteral("RenderListItem(~RenderListMarker,RenderText)"));
}

// Needs no layout: the marker already exists once the page is built, and its text and widths are
// asked for directly.
void ListMarkerTest::brokenImageFallsBack()
{
    RenderPage page(standards + "<ol><li id=t>a<li>b</ol>");
    RenderListItem* li = item(page, QStringLiteral("t"));
    RenderListMarker* marker = li->markerObject();
    QVERIFY(marker);
    auto* image = new orvel::CachedImage(nullptr, DOM::DOMString("http://127.0.0.1:1/broken.png"), 0);
    // Marks the image as failed by hand, so the test does not depend on a load ending in an error.
    image->setFailed(true);
    // A copy of the marker's style, so that the image is set for this marker and not in a style
    // others may share.
    orvel::RenderStyle* style = new orvel::RenderStyle(*marker->style());
    style->setListStyleImage(image);
    marker->setStyle(style);
    // The failed image stays attached to the marker. Only hasUsableImage() turns it down, and the
    // number "1" with its separator, 15 + 30 = 45 px, takes its place.
    QCOMPARE(marker->markerImage(), image);
    QVERIFY(!marker->hasUsableImage());
    marker->computeMinMaxWidths();
    QCOMPARE(marker->markerText(), QStringLiteral("1"));
    QCOMPARE(marker->markerContentWidth(), 3 * em);
    QCOMPARE(marker->boxHeight(), ascent);
    // The renderers go first, because the marker's style still points to the image. Deleting the
    // image before this would leave them with a dangling pointer until the page is destroyed.
    page.document->detach();
    delete image;
}

void ListMarkerTest::outsideDiscGeometry()
{
    RenderPage page(standards + "<ul style='margin: 0; padding-left: 40px'><li id=t style='color: black'>a</ul>");
    page.root()->layout();
    RenderListItem* li = item(page, QStringLiteral("t"));
    RenderListMarker* marker = li->markerObject();
    // The item holds plain text only, so its marker is a direct child and its vertical position is
    // that of the item's own line.
    QVERIFY(marker && marker->parent() == li);
    const QPoint itemAt = documentPosition(li);
    const QPoint markerAt = documentPosition(marker);
    QCOMPARE(itemAt.x(), 40);

    // The disc belongs to the foreground phase; nothing may be drawn in the background phase.
    QVERIFY(paintedArea(paintObject(marker, orvel::PaintPhaseBackground)).isNull());
    const QImage image = paintObject(marker, orvel::PaintPhaseForeground);
    // h = 8, s = 4: the disc fills the 4 px square 15 to 12 px left of the item, 6 px below the top.
    const QRect square(itemAt.x() - 15, markerAt.y() + 6, 4, 4);
    // The item starts at x 40, so the square covers the columns 25 to 28.
    QCOMPARE(paintedArea(image), square);
    QCOMPARE(image.pixel(square.center()), QColor(Qt::black).rgb());
    // Round, not a square: the corners are only touched by the disc's smoothed edge.
    for (const QPoint& corner : {square.topLeft(), square.topRight(), square.bottomLeft(), square.bottomRight()})
        QVERIFY(image.pixel(corner) != QColor(Qt::black).rgb());
}

// The marker has no width on the line, so its number has to be drawn to the left of the item,
// within the list's padding.
void ListMarkerTest::numberIsPaintedInTheMargin()
{
    RenderPage page(standards + "<ol style='margin: 0; padding-left: 100px'><li id=t style='color: black'>a</ol>");
    page.root()->layout();
    RenderListMarker* marker = item(page, QStringLiteral("t"))->markerObject();
    QVERIFY(marker);
    const QRect area = paintedArea(paintObject(marker, orvel::PaintPhaseForeground));
    // "1. " ends h / 2 = 4 px left of the item (x 100): the "1" box runs from 100 - 4 - 30 - 15.
    QCOMPARE(area.left(), 100 - 4 - 2 * em - em);
    // QRect::right() is the last column inside the area, so the 4 px gap from 96 to 99 must stay
    // empty.
    QVERIFY2(area.right() < 100 - 4, qPrintable(QString::number(area.right())));
}

void ListMarkerTest::markerFollowsValueChanges()
{
    RenderPage page(standards + "<ol><li id=a>a<li id=b>b<li id=c>c</ol>");
    page.root()->layout();
    QCOMPARE(item(page, QStringLiteral("c"))->markerObject()->markerText(), QStringLiteral("3"));
    // A new first item renumbers the markers that follow.
    DOM::ElementImpl* ol = static_cast<DOM::ElementImpl*>(page.byId(QStringLiteral("a"))->parentNode());
    int code = 0;
    DOM::ElementImpl* li = page.document->createElement(DOM::DOMString("li"));
    ol->insertBefore(li, page.byId(QStringLiteral("a")), code);
    // Gives the inserted item its renderer; the layout after it brings the later markers up to
    // date.
    page.document->updateRendering();
    page.root()->layout();
    // Two items after the insertion, the last marker goes from 3 to 4; the former first item goes
    // from 1 to 2.
    QCOMPARE(item(page, QStringLiteral("c"))->markerObject()->markerText(), QStringLiteral("4"));
    QCOMPARE(item(page, QStringLiteral("a"))->markerObject()->markerText(), QStringLiteral("2"));
}

// The list-item counter named in an item's style counts like any other: a change renumbers the item
// and the ones after it, and undoing it numbers them as before. A reset alone sets the count the
// item shows.
void ListMarkerTest::markersFollowCounterStyleChanges()
{
    RenderPage page(standards + "<ol><li id=a>a<li id=b>b<li id=c>c</ol>",
        ".skip { counter-increment: list-item 10 } .reset { counter-reset: list-item 20 }");
    page.root()->layout();
    // Looks the items up afresh at each call, so no renderer pointer is held across a change of
    // style.
    const auto markers = [&page]() {
        QStringList texts;
        for (const char* id : {"a", "b", "c"})
            texts << item(page, QString::fromLatin1(id))->markerObject()->markerText();
        return texts.join(QLatin1Char(' '));
    };
    QCOMPARE(markers(), QStringLiteral("1 2 3"));
    // The steps build on one another on the same page. With "skip", b adds 10 to 1 and shows 11,
    // and c goes on with 12. The empty class undoes that before "reset" is tried, where b shows
    // the 20 it sets, with no increment on top, and c shows 21.
    for (const auto& [cls, expected] : {std::pair {"skip", "1 11 12"}, {"", "1 2 3"}, {"reset", "1 20 21"}}) {
        int code = 0;
        page.byId(QStringLiteral("b"))->setAttribute(DOM::DOMString("class"), DOM::DOMString(cls), code);
        page.document->updateRendering();
        page.root()->layout();
        QCOMPARE(markers(), QString::fromLatin1(expected));
    }
}

void ListMarkerTest::numberWidthsInOtherFonts_data()
{
    // The second list's item "u" after the first list's item "t": a number measured once is not
    // the width of the same number in another font, nor of another number.
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("width"); // of u's marker: its number and the ". " after it
    QTest::newRow("same number, same font") << "<ol><li id=u>x</ol>" << 3 * em;
    // At 30 px the same three glyphs take 90 px, which is 6 em of the base font.
    QTest::newRow("same number, twice the size") << "<ol style='font-size: 30px'><li id=u>x</ol>" << 6 * em;
    // Two digits and the separator: 4 * 15 = 60 px.
    QTest::newRow("another number") << "<ol start=10><li id=u>x</ol>" << 4 * em;
    // The 30 px list between the two comes last before "u" is measured, so a width remembered from
    // it would show as 90 px instead of 45.
    QTest::newRow("same number again after another font")
        << "<ol style='font-size: 30px'><li>x</ol><ol><li id=u>x</ol>" << 3 * em;
}

void ListMarkerTest::numberWidthsInOtherFonts()
{
    QFETCH(QString, second);
    QFETCH(int, width);
    // Inside markers stand on the line as wide as their text.
    RenderPage page(standards + "<style>ol { list-style-position: inside }</style><ol><li id=t>x</ol>" + second);
    page.root()->layout();
    RenderListItem* t = item(page, QStringLiteral("t"));
    RenderListItem* u = item(page, QStringLiteral("u"));
    QVERIFY(t && t->markerObject() && u && u->markerObject());
    // The first list's marker must keep its 45 px whatever font or number the second list brings.
    QCOMPARE(t->markerObject()->boxWidth(), 3 * em);
    QCOMPARE(u->markerObject()->boxWidth(), width);
}

// The cases are those where the bounds kept from a layout could differ from the content: plain
// text as the base, content that changes size, and percentages, which depend on a width known only
// during layout.
void ListMarkerTest::boundsAfterLayoutFitTheContent_data()
{
    // The item's markup, and a style for its element "s" set after a first layout (none: no change).
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("change");
    QTest::newRow("text") << QStringLiteral("<ul><li id=t>some words here</ul>") << QString();
    // Setting the attribute replaces the whole inline style, so the change repeats the display
    // value. The box grows from 10 px to 200 px, and bounds kept from the first layout would be
    // too small.
    QTest::newRow("content grows after a layout")
        << QStringLiteral("<ul><li id=t>a <span id=s style='display: inline-block; width: 10px'></span></ul>")
        << QStringLiteral("display: inline-block; width: 200px");
    QTest::newRow("percentage text indent")
        << QStringLiteral("<ul><li id=t style='text-indent: 10%'>some words</ul>") << QString();
    QTest::newRow("percentage padding") << QStringLiteral("<ul><li id=t style='padding-left: 10%'>some words</ul>")
                                        << QString();
}

void ListMarkerTest::boundsAfterLayoutFitTheContent()
{
    QFETCH(QString, markup);
    QFETCH(QString, change);
    // In a float, whose width is read from the item's bounds (nothing reads those of a list in
    // normal flow).
    RenderPage page(standards + "<div style='float: left; width: 400px'>" + markup + "</div>");
    page.root()->layout();
    if (!change.isEmpty()) {
        int code = 0;
        page.byId(QStringLiteral("s"))->setAttribute(DOM::DOMString("style"), DOM::DOMString(change), code);
        page.document->updateRendering();
        page.root()->layout();
    }
    RenderListItem* li = item(page, QStringLiteral("t"));
    QVERIFY(li);
    // Without this the comparison would prove nothing: the test is about bounds that layout left
    // marked as valid.
    QVERIFY(li->flag(RenderObject::WidthBoundsValid));
    // Copied out now, because the computation below writes its results to the same item.
    const int minimum = li->minimumWidth();
    const int maximum = li->maximumWidth();
    // The bounds the item's content gives now, at the widths its layout left.
    li->setFlag(RenderObject::WidthBoundsValid, false);
    // The qualified name skips virtual dispatch and runs the block's own computation on the
    // content. The flag was cleared just before, so the earlier result does not count as current.
    li->RenderBlock::computeMinMaxWidths();
    QCOMPARE(minimum, li->minimumWidth());
    QCOMPARE(maximum, li->maximumWidth());
}

void ListMarkerTest::markerStylesFollowTheirOwnItem_data()
{
    // The items a, b and c of one list; a class given to b after a first layout (none: no change), and
    // what each marker then shows, as "text/colour".
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("classOfB");
    QTest::addColumn<QString>("expected");
    // Three items with nothing to tell their styles apart, the case in which markers are most
    // likely to share one style. The last two rows start from it and change b afterwards.
    const QString alike = QStringLiteral("<li id=a>a<li id=b>b<li id=c>c");
    QTest::newRow("items alike") << alike << QString() << "1/black 2/black 3/black";
    QTest::newRow("middle item of its own colour")
        << "<li id=a>a<li id=b class=red>b<li id=c>c" << QString() << "1/black 2/red 3/black";
    // Only the type changes, not the count: b is still the second item, so it shows "ii" and c
    // goes on with 3.
    QTest::newRow("middle item of its own type")
        << "<li id=a>a<li id=b class=roman>b<li id=c>c" << QString() << "1/black ii/black 3/black";
    // a and c are alike but b between them is not, and a comment and a block stand among the
    // items. A style taken from the wrong neighbour would give b red or c black.
    QTest::newRow("a comment and a paragraph between")
        << "<li id=a class=red>a<!-- x --> <li id=b>b <p>p</p><li id=c class=red>c" << QString()
        << "1/red 2/black 3/red";
    QTest::newRow("a colour given later") << alike << "red"
                                          << "1/black 2/red 3/black";
    QTest::newRow("a type given later") << alike << "roman"
                                        << "1/black ii/black 3/black";
}

// Items that inherit alike give their markers alike styles: a change to one item's style shows on its own marker
// and on no other.
void ListMarkerTest::markerStylesFollowTheirOwnItem()
{
    QFETCH(QString, items);
    QFETCH(QString, classOfB);
    QFETCH(QString, expected);
    RenderPage page(
        standards + "<ol>" + items + "</ol>", ".red { color: red } .roman { list-style-type: lower-roman }");
    page.root()->layout();
    // Rows without a change are checked after the first layout alone.
    if (!classOfB.isEmpty()) {
        int code = 0;
        page.byId(QStringLiteral("b"))->setAttribute(DOM::DOMString("class"), DOM::DOMString(classOfB), code);
        page.document->updateRendering();
        page.root()->layout();
    }
    QStringList shown;
    for (const char* id : {"a", "b", "c"}) {
        RenderListItem* li = item(page, QString::fromLatin1(id));
        QVERIFY(li && li->markerObject() && li->markerObject()->style());
        // Read from the marker's own style, not the item's, since the marker's is the one in
        // question.
        const QColor colour = li->markerObject()->style()->color();
        // Any other colour is shown by its hex name, so a failing comparison tells which one was
        // found.
        const QString name = colour == QColor(Qt::red) ? QStringLiteral("red")
            : colour == QColor(Qt::black)              ? QStringLiteral("black")
                                                       : colour.name();
        shown << li->markerObject()->markerText() + QLatin1Char('/') + name;
    }
    // One joined string compares all three markers at once, so a failure shows whether a neighbour
    // changed along with b.
    QCOMPARE(shown.join(QLatin1Char(' ')), expected);
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the moc output
// has to be included after it; without that its meta-object would be undefined at link time.
QTEST_MAIN(ListMarkerTest)
#include "tst_list_marker.moc"
