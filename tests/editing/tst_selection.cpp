/*
 * Checks how Selection orders its two ends, expands them to words and lines, moves or extends
 * them, turns them into a DOM range, and computes and paints the caret. Each test builds its own
 * page, makes a Selection from one or two Positions and reads the outcome through start and end,
 * which stand in document order whatever the order of base and extent. The tables pass state,
 * mode, direction and granularity as plain numbers. Caret geometry is worked out lazily: a new
 * selection starts out stale, and the geometry tests use HookedCaretBox so that the caret sits at
 * known coordinates.
 */
#include "editing_fixture.h"

#include "core/element_impl.h"
#include "core/range_impl.h"
#include "dom-api/dom_range.h"
#include "editing/selection.h"
#include "part/editing_context.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using DOM::NodeImpl;
using DOM::Position;
using DOM::Selection;

namespace {

// Joins both ends into one string, such as "abc:1-abc:3", so a single comparison covers nodes and
// offsets. A selection without ends reads "null-null".
QString ends(const Selection& selection)
{
    return nameOf(selection.start()) + QLatin1Char('-') + nameOf(selection.end());
}

} // namespace

class TestSelection : public QObject {
    Q_OBJECT
private slots:
    void validation_data();
    void validation();
    void treeOrder();
    void wordGranularity_data();
    void wordGranularity();
    void lineGranularity_data();
    void lineGranularity();
    void adjust_data();
    void adjust();
    void lineMoves_data();
    void lineMoves();
    void rememberedX();
    void toRange();
    void caretGeometry();
    void copiesKeepCurrentGeometryOnly();
};

// <div id=d>abc<span>def</span></div><p id=t>hello world</p><div id=h style=display:none><i>x</i></div>
void TestSelection::validation_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("baseOffset");
    QTest::addColumn<QString>("extent");
    QTest::addColumn<int>("extentOffset");
    QTest::addColumn<QString>("range");
    // In these rows state 0 means no selection, 1 a caret and 2 a range.
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("baseIsStart");
    // The position (d, 2) is moved down to the leaf that holds it, abc:2. Both ends are the same,
    // so the result is a caret.
    QTest::newRow("equal ends in a container") << "d" << 2 << "d" << 2 << "abc:2-abc:2" << 1 << true;
    // Base 5 lies behind extent 2, so the ends are swapped for start and end, while baseIsStart
    // records that the base is now the end.
    QTest::newRow("backwards in one text")
        << "hello world" << 5 << "hello world" << 2 << "hello world:2-hello world:5" << 2 << false;
    QTest::newRow("across nodes") << "abc" << 1 << "hello world" << 3 << "abc:1-hello world:3" << 2 << true;
    QTest::newRow("across nodes, backwards") << "hello world" << 3 << "abc" << 1 << "abc:1-hello world:3" << 2 << false;
    // Without a renderer the container stays; holding the extent it comes first whatever the offsets.
    QTest::newRow("ancestor base") << "h" << 5 << "x" << 0 << "div:5-x:0" << 2 << true;
    // When one end is missing the other stands in for it, which gives a caret in this row and the
    // next. Only with both missing is the selection empty.
    QTest::newRow("no base") << "" << 0 << "abc" << 1 << "abc:1-abc:1" << 1 << true;
    QTest::newRow("no extent") << "abc" << 2 << "" << 0 << "abc:2-abc:2" << 1 << true;
    QTest::newRow("nothing") << "" << 0 << "" << 0 << "null-null" << 0 << true;
}

void TestSelection::validation()
{
    QFETCH(QString, base);
    QFETCH(int, baseOffset);
    QFETCH(QString, extent);
    QFETCH(int, extentOffset);
    QFETCH(QString, range);
    QFETCH(int, state);
    QFETCH(bool, baseIsStart);
    EditPage page(QStringLiteral("<div id=d>abc<span>def</span></div><p id=t>hello world</p>"
                                 "<div id=h style=display:none><i>x</i></div>"));
    // An empty name must give a null node here, which the rows with a missing end depend on. Other
    // names are tried as an id first and then as the data of a text.
    const auto node = [&](const QString& name) -> NodeImpl* {
        if (name.isEmpty())
            return nullptr;
        if (NodeImpl* element = page.byId(name))
            return element;
        return page.text(name);
    };
    const Selection selection(Position(node(base), baseOffset), Position(node(extent), extentOffset));
    QCOMPARE(ends(selection), range);
    QCOMPARE(selection.state(), state);
    QCOMPARE(selection.baseIsStart(), baseIsStart);
    // Construction settles the ends but not the caret's coordinates; these wait until they are
    // asked for.
    QVERIFY(selection.caretGeometryStale());
}

void TestSelection::treeOrder()
{
    EditPage page(QStringLiteral("<p id=a><b id=b>1</b></p><p id=c>2</p>"));
    NodeImpl* a = page.byId(QStringLiteral("a"));
    NodeImpl* b = page.byId(QStringLiteral("b"));
    NodeImpl* c = page.byId(QStringLiteral("c"));
    // a holds b, and c follows both, so the three nodes cover order between siblings as well as
    // between a node and its ancestor.
    QVERIFY(Selection::isBeforeInTree(a, c));
    QVERIFY(!Selection::isBeforeInTree(c, b));
    QVERIFY(Selection::isBeforeInTree(b, a)); // one holds the other
    // A null second node counts as lying behind the first.
    QVERIFY(Selection::isBeforeInTree(a, nullptr));
    auto* detached = page.document->createHTMLElement(DOM::DOMString("i"), true);
    // The element is never inserted, so no parent keeps it alive. The test takes a reference for
    // the check and gives it up afterwards.
    detached->ref();
    // A node outside the tree is not before a node inside it.
    QVERIFY(!Selection::isBeforeInTree(detached, a));
    detached->deref();
}

void TestSelection::wordGranularity_data()
{
    QTest::addColumn<int>("baseOffset");
    QTest::addColumn<int>("extentOffset");
    QTest::addColumn<QString>("range");
    QTest::newRow("caret inside a word") << 2 << 2 << "hello  world:0-hello  world:5";
    // The text has two spaces, giving the runs 0-5, 5-7 and 7-12. Offset 6 is between the spaces,
    // so the whole run of white space is selected.
    QTest::newRow("caret on white space") << 6 << 6 << "hello  world:5-hello  world:7";
    // The base 9 grows to the end of its word, 12, and the extent 1 to the start of its word, 0,
    // so a backwards selection expands outwards as well.
    QTest::newRow("backwards over two words") << 9 << 1 << "hello  world:0-hello  world:12";
}

void TestSelection::wordGranularity()
{
    QFETCH(int, baseOffset);
    QFETCH(int, extentOffset);
    QFETCH(QString, range);
    // With white-space:pre both spaces are rendered. Under normal collapsing the second one would
    // not be, and the offsets in the table would not fit.
    EditPage page(QStringLiteral("<p style='white-space:pre'>hello  world</p>"));
    NodeImpl* text = page.text(QStringLiteral("hello  world"));
    Selection selection(Position(text, baseOffset), Position(text, extentOffset));
    QVERIFY(selection.expand(Selection::Word));
    QCOMPARE(ends(selection), range);
    // An empty selection has nothing to grow from, and expand reports that with false.
    QVERIFY(!Selection().expand(Selection::Word));
}

// A table of (markup, base text and offset, extent text and offset, line-expanded range).
void TestSelection::lineGranularity_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("baseOffset");
    QTest::addColumn<QString>("extent");
    QTest::addColumn<int>("extentOffset");
    QTest::addColumn<QString>("range");
    // The first line is made of two texts, "one " and "two", and the br ends it. Line expansion
    // must therefore cross from node to node: a caret in "one " ends up reaching two:3.
    const QString twoLines = QStringLiteral("<p>one <b>two</b><br>three four</p>");
    QTest::newRow("caret on the first line") << twoLines << "one " << 1 << "one " << 1 << "one :0-two:3";
    QTest::newRow("caret on the second line")
        << twoLines << "three four" << 7 << "three four" << 7 << "three four:0-three four:10";
    QTest::newRow("range over both lines") << twoLines << "two" << 1 << "three four" << 2 << "one :0-three four:10";
    // Swapping base and extent of the row above must give the same range.
    QTest::newRow("backwards over both lines") << twoLines << "three four" << 2 << "two" << 1 << "one :0-three four:10";
    // The second line of a wrapped text starts after the space the wrap swallowed.
    QTest::newRow("second line of a wrapped text") << "<p style='width:1px'>ab cd</p>"
                                                   << "ab cd" << 4 << "ab cd" << 4 << "ab cd:3-ab cd:5";
    // Boxes raised by a larger font are not on the line of the smaller text.
    QTest::newRow("a box at another height is left out") << "<p>ab <span style='font-size:40px'>cd</span> ef</p>"
                                                         << "cd" << 1 << "cd" << 1 << "cd:0-cd:2";
}

void TestSelection::lineGranularity()
{
    QFETCH(QString, markup);
    QFETCH(QString, base);
    QFETCH(int, baseOffset);
    QFETCH(QString, extent);
    QFETCH(int, extentOffset);
    QFETCH(QString, range);
    EditPage page(markup);
    // Texts are found by their exact data, so the space at the end of "one " belongs to the name
    // in the table.
    Selection selection(Position(page.text(base), baseOffset), Position(page.text(extent), extentOffset));
    QVERIFY(selection.expand(Selection::Line));
    QCOMPARE(ends(selection), range);
}

// On <p>hello world</p>: the selection (base, extent), then adjust (mode, direction, granularity).
void TestSelection::adjust_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("extent");
    // Mode 0 moves and mode 1 extends. Directions 0 and 2 go towards the end of the text, 1 and 3
    // towards its start. Granularity 0 is a character and 1 a word.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("granularity");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("range");
    // Moving a range by character only collapses it: 1-3 becomes 3-3, without a further step to 4.
    // The next row collapses to 1 in the same way.
    QTest::newRow("move right on a range collapses to its end") << 1 << 3 << 0 << 0 << 0 << true << "3-3";
    QTest::newRow("move left on a range collapses to its start") << 1 << 3 << 0 << 1 << 0 << true << "1-1";
    QTest::newRow("move right on a caret") << 1 << 1 << 0 << 0 << 0 << true << "2-2";
    QTest::newRow("move left on a caret") << 1 << 1 << 0 << 1 << 0 << true << "0-0";
    QTest::newRow("extend right") << 1 << 1 << 1 << 0 << 0 << true << "1-2";
    // Extending left makes the end, 4, the fixed side and moves the start from 2 to 1. Had the
    // base 2 stayed fixed, the extent would have gone from 4 to 3 and left 2-3.
    QTest::newRow("extend left from a range re-anchors at its end") << 2 << 4 << 1 << 1 << 0 << true << "1-4";
    QTest::newRow("word right") << 0 << 0 << 0 << 2 << 1 << true << "5-5";
    // Offset 8 is inside "world", which starts at 6, so the caret goes to the start of its own
    // word.
    QTest::newRow("word left") << 8 << 8 << 0 << 3 << 1 << true << "6-6";
    QTest::newRow("extend by word") << 0 << 0 << 1 << 0 << 1 << true << "0-5";
    // A refused direction, like the unknown granularity in the next row, returns false and leaves
    // the range as it was.
    QTest::newRow("direction 4 is refused") << 1 << 3 << 0 << 4 << 0 << false << "1-3";
    QTest::newRow("unknown granularity") << 1 << 3 << 0 << 0 << 7 << false << "1-3";
}

void TestSelection::adjust()
{
    QFETCH(int, base);
    QFETCH(int, extent);
    QFETCH(int, mode);
    QFETCH(int, direction);
    QFETCH(int, granularity);
    QFETCH(bool, result);
    QFETCH(QString, range);
    EditPage page(QStringLiteral("<p>hello world</p>"));
    NodeImpl* text = page.text(QStringLiteral("hello world"));
    Selection selection(Position(text, base), Position(text, extent));
    QCOMPARE(selection.adjust(mode, direction, granularity), result);
    QCOMPARE(QString::number(selection.start().offset()) + QLatin1Char('-') + QString::number(selection.end().offset()),
        range);
    // The mark is set only by an extend that succeeded. After a move or a refused call it stays
    // false.
    QCOMPARE(selection.extendAnchored(), result && mode == Selection::Extend);
}

// Lines of one monospace text each, so that a column is the same x on every line; below them a
// second paragraph, in the same editable root. Each row: the caret (text, offset), adjust (mode, direction), the range
// after.
void TestSelection::lineMoves_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("range");
    QTest::newRow("down keeps the column") << "abcdef" << 2 << 0 << 2 << "abc:2-abc:2";
    QTest::newRow("up keeps the column") << "abcdefgh" << 2 << 0 << 3 << "abc:2-abc:2";
    // "abc" has no column 5, so the caret stops at its end, offset 3.
    QTest::newRow("down past a shorter line's end") << "abcdef" << 5 << 0 << 2 << "abc:3-abc:3";
    QTest::newRow("up from the first line stays") << "abcdef" << 3 << 0 << 3 << "abcdef:3-abcdef:3";
    // Crossing into another block does not keep the column: column 6 becomes the start of "xyz".
    // Going up in the next row lands at the end of the last line, 8, and not at column 1.
    QTest::newRow("down from the last line enters the next block") << "abcdefgh" << 6 << 0 << 2 << "xyz:0-xyz:0";
    QTest::newRow("up from the next block lands at the end of the last line")
        << "xyz" << 1 << 0 << 3 << "abcdefgh:8-abcdefgh:8";
    QTest::newRow("extend down") << "abcdef" << 1 << 1 << 2 << "abcdef:1-abc:1";
    // The base stays at abc:1 and the extent goes up to abcdef:1. Start and end come out in
    // document order, so the range equals that of the row above.
    QTest::newRow("extend up") << "abc" << 1 << 1 << 3 << "abcdef:1-abc:1";
}

void TestSelection::lineMoves()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, mode);
    QFETCH(int, direction);
    QFETCH(QString, range);
    EditPage page(QStringLiteral(
        "<div contenteditable=true style='font: 16px monospace'><p>abcdef<br>abc<br>abcdefgh</p><p>xyz</p></div>"));
    Selection selection(Position(page.text(text), offset));
    // adjust returns true even where the caret cannot go further, as in the row that moves up from
    // the first line.
    QVERIFY(selection.adjust(mode, direction, Selection::Line));
    QCOMPARE(ends(selection), range);
}

void TestSelection::rememberedX()
{
    EditPage page(QStringLiteral("<p id=p>hello</p>"));
    HookedCaretBox hooked(page.byId(QStringLiteral("p")));
    const Selection selection(Position(page.byId(QStringLiteral("p")), 0));
    EditingContext* context = page.part().editorContext();
    // The context starts with a marker that stands for "no column yet", so the first call has to
    // take x from the caret and store it.
    QCOMPARE(context->verticalMoveX, EditingContext::noVerticalMoveX);
    QCOMPARE(selection.verticalMoveX(Selection::ExtentEnd, false), 10);
    QCOMPARE(context->verticalMoveX, 10);
    // The remembered column wins over where the caret is now until it is recalculated.
    context->verticalMoveX = 77;
    QCOMPARE(selection.verticalMoveX(Selection::StartEnd, false), 77);
    // Passing true ignores the stored 77 and takes x from the caret again, which gives 10.
    QCOMPARE(selection.verticalMoveX(Selection::StartEnd, true), 10);
    // Without a selection there is no caret to measure, and the answer is 0.
    QCOMPARE(Selection().verticalMoveX(Selection::StartEnd, true), 0);
}

void TestSelection::toRange()
{
    EditPage page(QStringLiteral("<p id=p>ab<img id=img>cd</p>"));
    NodeImpl* ab = page.text(QStringLiteral("ab"));
    NodeImpl* cd = page.text(QStringLiteral("cd"));
    NodeImpl* p = page.byId(QStringLiteral("p"));
    int code = 0;

    // A caret becomes a collapsed range whose container is the text itself, with the offset
    // unchanged.
    DOM::Range caret = Selection(Position(ab, 1)).toRange();
    QVERIFY(!caret.isNull());
    QCOMPARE(caret.handle()->startContainer(code), ab);
    QCOMPARE(caret.handle()->startOffset(code), 1L);
    QVERIFY(caret.handle()->collapsed(code));

    // Replaced content is no container: its ends become offsets in its parent.
    DOM::Range image = Selection(Position(page.byId(QStringLiteral("img")), 0), Position(cd, 1)).toRange();
    // The image is child 1 of p, behind "ab", so the place before it is (p, 1). The end lies in a
    // text and keeps its own container.
    QCOMPARE(image.handle()->startContainer(code), p);
    QCOMPARE(image.handle()->startOffset(code), 1L);
    QCOMPARE(image.handle()->endContainer(code), cd);
    QCOMPARE(image.handle()->endOffset(code), 1L);

    // An empty selection gives a null range, so callers must test isNull before using the handle.
    QVERIFY(Selection().toRange().isNull());
}

void TestSelection::caretGeometry()
{
    EditPage page(QStringLiteral("<p id=p>hello</p>"));
    HookedCaretBox hooked(page.byId(QStringLiteral("p")));
    Selection selection(Position(page.byId(QStringLiteral("p")), 0));
    // The caret covers x 10 and y 20 to 33, as its height is 14. The damage rectangle is one pixel
    // larger on each side: 9 to 11 and 19 to 34, with both corners included. Asking for it also
    // computes the geometry, which is why the stale flag is clear on the next line.
    QCOMPARE(selection.caretDamageRect(), QRect(QPoint(9, 19), QPoint(11, 34)));
    QVERIFY(!selection.caretGeometryStale());
    QCOMPARE(selection.caretX(), 10);
    QCOMPARE(selection.caretHeight(), 14);

    selection.repaintCaret();
    // Repainting the caret asks the view to update the damage rectangle, not just the caret's own
    // column.
    QVERIFY(page.view.recorded().updates.contains(QRect(QPoint(9, 19), QPoint(11, 34))));

    // One pixel wide, drawn in difference: white turns black in the caret's column only.
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        selection.paintCaret(&painter, QRect(0, 0, 40, 40));
    }
    QCOMPARE(QColor(image.pixel(10, 20)), QColor(Qt::black));
    // Row 33 is the caret's last, 20 + 14 - 1, so row 34 has to stay white. Column 11 checks the
    // width in the same way.
    QCOMPARE(QColor(image.pixel(10, 33)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(10, 34)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(11, 20)), QColor(Qt::white));
    // Outside the clip nothing is painted.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // This clip covers x 20 to 29 and misses the caret at x 10.
        selection.paintCaret(&painter, QRect(20, 0, 10, 10));
    }
    QCOMPARE(QColor(image.pixel(10, 20)), QColor(Qt::white));

    Selection none;
    // An empty selection acts like a caret of height 0 at (0, 0). Grown by one pixel it reaches
    // from -1 to 1 across and from -1 to 0 down.
    QCOMPARE(none.caretDamageRect(), QRect(QPoint(-1, -1), QPoint(1, 0)));
}

void TestSelection::copiesKeepCurrentGeometryOnly()
{
    EditPage page(QStringLiteral("<p id=p>hello</p>"));
    HookedCaretBox hooked(page.byId(QStringLiteral("p")));
    Selection current(Position(page.byId(QStringLiteral("p")), 0));
    // The geometry has to be computed before copying, as a copy takes over coordinates only from a
    // selection whose geometry is current.
    current.computeCaretGeometry();
    Selection copy(current);
    QVERIFY(!copy.caretGeometryStale());
    QCOMPARE(copy.caretY(), 20);
    QCOMPARE(copy, current);

    Selection stale(Position(page.text(QStringLiteral("hello")), 1));
    // target begins with valid coordinates so that the assignment from a stale selection has
    // something it could overwrite.
    Selection target = current;
    target = stale;
    // After the assignment the old numbers are still there, so the stale flag, and not the values,
    // tells whether they can be used.
    QVERIFY(target.caretGeometryStale());
    QCOMPARE(target.caretY(), 20); // left as it was
}

QTEST_MAIN(TestSelection)
#include "tst_selection.moc"
