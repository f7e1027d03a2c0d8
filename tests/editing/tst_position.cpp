/*
 * Checks how DOM::Position, a node plus an offset, steps through a page, finds word and caret
 * stops, and moves to equivalent places. Each test builds its own small EditPage from markup, so
 * no state passes between tests or table rows. Table rows name a node as a string; nodeOf turns
 * the name into the node, the test builds a Position on it, and nameOf turns most results back
 * into a string such as "ab:0". Elements are looked up by id but come back under their tag name,
 * so the div with id d reads as "div:3". QtTest pairs each _data function with the test of the
 * same name.
 */
#include "editing_fixture.h"

#include "core/element_impl.h"
#include "editing/position.h"
#include "part/part_internals.h"

#include <QtTest>

using DOM::NodeImpl;
using DOM::Position;

namespace {

// A node of the page: an element by id, else the first text with that data.
NodeImpl* nodeOf(const EditPage& page, const QString& name)
{
    // The id wins over the text, so markup in which an id equals the data of a text would make
    // that text unreachable from a table row.
    if (NodeImpl* element = page.byId(name))
        return element;
    return page.text(name);
}

} // namespace

class TestPosition : public QObject {
    Q_OBJECT
private slots:
    void holdsItsNode();
    void steps_data();
    void steps();
    void treeEdges();
    void wordStops_data();
    void wordStops();
    void caretStops();
    void equivalents_data();
    void equivalents();
    void rangeBoundary_data();
    void rangeBoundary();
    void leafEquivalent_data();
    void leafEquivalent();
    void lineTests();
    void sameEditingRoot_data();
    void sameEditingRoot();
    void debugForm();
};

void TestPosition::holdsItsNode()
{
    EditPage page(QStringLiteral("<p>a</p>"));
    NodeImpl* text = page.text(QStringLiteral("a"));
    const int before = text->refCount();
    {
        // Each live Position accounts for one reference on its node. position and copy add two,
        // and the assignment further down makes other the third holder.
        Position position(text, 1);
        Position copy = position;
        QCOMPARE(text->refCount(), before + 2);
        Position other(page.document->body(), 0);
        other = copy;
        QCOMPARE(other.node(), text);
        QCOMPARE(text->refCount(), before + 3);
        other = other; // self-assignment keeps the reference
        QCOMPARE(text->refCount(), before + 3);
    }
    // The end of the block destroyed all three positions, so the count must be back at its first
    // value. A reference lost or released twice would show here.
    QCOMPARE(text->refCount(), before);
    // A null position is a valid value: stepping from it gives null again, and it has no nearest
    // element.
    QVERIFY(Position().isNull());
    QVERIFY(Position().stepForward().isNull());
    QVERIFY(!Position().nearestElement());
    // The nearest element of a text position is the parent that holds the text, here the p.
    QCOMPARE(Position(text, 0).nearestElement()->nodeName().string().toLower(), QStringLiteral("p"));
}

// <p>ab<img id=img>cd<span style=display:none>hidden</span>ef</p>
void TestPosition::steps_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("result");
    QTest::newRow("back inside a text") << "ab" << 1 << false << "ab:0";
    // Crossing into another node uses up the step. From cd:0 the walk lands on img:1, the far side
    // of the image, and needs a further step to reach img:0.
    QTest::newRow("back from a text onto the image") << "cd" << 0 << false << "img:1";
    QTest::newRow("forward from the image") << "img" << 1 << true << "cd:0";
    // The mirror case: ab:2 is the last offset of a two-character text, so the next step enters
    // the image at 0.
    QTest::newRow("forward from a text onto the image") << "ab" << 2 << true << "img:0";
    // A text without a text renderer has no steps of its own: one stop at 0, then on.
    QTest::newRow("onto a text without renderer") << "cd" << 2 << true << "hidden:0";
    // "hidden" has six characters, yet one step from offset 0 leaves it, since offsets inside an
    // unrendered text are not visited.
    QTest::newRow("off a text without renderer") << "hidden" << 0 << true << "ef:0";
}

void TestPosition::steps()
{
    QFETCH(QString, node);
    QFETCH(int, offset);
    QFETCH(bool, forward);
    QFETCH(QString, result);
    EditPage page(QStringLiteral("<p>ab<img id=img>cd<span style=display:none>hidden</span>ef</p>"));
    const Position position(nodeOf(page, node), offset);
    // A row naming a node that the markup lacks fails here, before its result is compared.
    QVERIFY(position.node());
    QCOMPARE(nameOf(forward ? position.stepForward() : position.stepBackward()), result);
}

void TestPosition::treeEdges()
{
    EditPage page(QStringLiteral("<p>ab</p>"));
    // The start of the tree is the deepest first leaf of the document, not the paragraph, so the
    // loop goes down until a node has no children.
    NodeImpl* first = page.document->firstChild();
    while (first->firstChild())
        first = first->firstChild();
    const Position start(first, 0);
    QVERIFY(start.isAtTreeStart());
    // At an edge a step returns the position unchanged. Code that steps in a loop must therefore
    // test for the edge or for an unchanged result.
    QCOMPARE(start.stepBackward(), start);
    // The text has two characters, so offset 2 lies behind the last one, and no node follows it in
    // the tree.
    const Position end(page.text(QStringLiteral("ab")), 2);
    QVERIFY(end.isAtTreeEnd());
    QCOMPARE(end.stepForward(), end);
    QVERIFY(!Position(page.text(QStringLiteral("ab")), 1).isAtTreeEnd());
    // A null position counts as being at both edges, which ends a walk that runs until an edge at
    // once.
    QVERIFY(Position().isAtTreeStart());
    QVERIFY(Position().isAtTreeEnd());
    // An offset past the last step cannot step further: it is at the end, and the walks that
    // look for an equivalent stop there instead of spinning.
    const Position past(page.text(QStringLiteral("ab")), 5);
    QVERIFY(past.isAtTreeEnd());
    QCOMPARE(past.stepForward(), past);
    QVERIFY(past.forwardEquivalent().notEmpty());
}

// "hello world" and "a, b": runs of white space and punctuation are words of their own.
void TestPosition::wordStops_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("result");
    // In "hello world" the runs are 0-5, 5-6 and 6-11. Going back from 6 crosses only the space
    // and stops at 5, not at the start of "hello".
    QTest::newRow("back from the second word's start") << "hello world" << 6 << false << 5;
    QTest::newRow("back from the space") << "hello world" << 5 << false << 0;
    // Offset 8 is inside "world", so the stop is the start of that same word, 6.
    QTest::newRow("back from inside a word") << "hello world" << 8 << false << 6;
    QTest::newRow("forward from the start") << "hello world" << 0 << true << 5;
    QTest::newRow("forward from the space") << "hello world" << 5 << true << 6;
    // The comma is a run from 1 to 2, so the stop is 2, in front of the space that follows.
    QTest::newRow("punctuation") << "a, b" << 1 << true << 2;
}

void TestPosition::wordStops()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(bool, forward);
    QFETCH(int, result);
    // The text serves both as the paragraph's content and as the key that finds its node again, so
    // it must reach the tree unchanged.
    EditPage page(QStringLiteral("<p>") + text + QStringLiteral("</p>"));
    const Position position(page.text(text), offset);
    const Position stop = forward ? position.nextWordStop() : position.previousWordStop();
    // The node is checked before the offset, because an equal offset in another text would mean
    // nothing.
    QCOMPARE(stop.node(), position.node());
    QCOMPARE(stop.offset(), qint64(result));
}

void TestPosition::caretStops()
{
    EditPage page(QStringLiteral("<p>ab<span style=display:none>hidden</span></p>"
                                 "<div id=e contenteditable=true>cd</div><p>gh</p>"));
    const Position inText(page.text(QStringLiteral("ab")), 1);
    QCOMPARE(nameOf(inText.previousCaretStop()), QStringLiteral("ab:0"));
    QCOMPARE(nameOf(inText.nextCaretStop()), QStringLiteral("ab:2"));
    // Not rendered: no stop is ever found, the position comes back.
    const Position hidden(page.text(QStringLiteral("hidden")), 2);
    QCOMPARE(hidden.nextCaretStop(), hidden);
    QCOMPARE(hidden.previousCaretStop(), hidden);
    // Stops stay inside the editing root.
    const Position editableEnd(page.text(QStringLiteral("cd")), 2);
    // The text "gh" follows in the tree, but it lies outside the contenteditable div, so the end
    // of "cd" has no next stop. The start of "cd" is likewise cut off from "ab".
    QCOMPARE(editableEnd.nextCaretStop(), editableEnd);
    QCOMPARE(nameOf(Position(page.text(QStringLiteral("cd")), 0).previousCaretStop()), QStringLiteral("cd:0"));
    QVERIFY(Position().nextCaretStop().isNull());
}

void TestPosition::equivalents_data()
{
    // The backward column chooses the call: true runs backwardEquivalent, false forwardEquivalent.
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<QString>("result");
    // The offset behind a br is accepted as it is, and so is the one before an image in the next
    // row; neither is moved into a neighbouring text.
    QTest::newRow("after a line break") << "<p>a<br id=br>b</p>"
                                        << "br" << 1 << true << "br:1";
    QTest::newRow("before an image") << "<p>a<img id=img>b</p>"
                                     << "img" << 0 << false << "img:0";
    QTest::newRow("inside a text") << "<p>abc</p>"
                                   << "abc" << 2 << true << "abc:2";
    // cd:0 and ab:2 are the same place on the line. Looking backward prefers the end of the
    // earlier text, and the next row shows the forward counterpart, which prefers the start of the
    // later one.
    QTest::newRow("start of a text after another on the line") << "<p><b>ab</b>cd</p>"
                                                               << "cd" << 0 << true << "ab:2";
    QTest::newRow("end of a text before another on the line") << "<p>ab<b>cd</b></p>"
                                                              << "ab" << 2 << false << "cd:0";
    // A width of 1px forces a wrap at the space, so the two texts are on different lines. The end
    // of the first is then no equivalent and cd:0 stays.
    QTest::newRow("start of a text after a line break") << "<p style='width:1px'>ab <b>cd</b></p>"
                                                        << "cd" << 0 << true << "cd:0";
}

void TestPosition::equivalents()
{
    QFETCH(QString, markup);
    QFETCH(QString, node);
    QFETCH(int, offset);
    QFETCH(bool, backward);
    QFETCH(QString, result);
    EditPage page(markup);
    const Position position(nodeOf(page, node), offset);
    QCOMPARE(nameOf(backward ? position.backwardEquivalent() : position.forwardEquivalent()), result);
}

void TestPosition::rangeBoundary_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("result");
    // The children of p are a, b, img, br and "cdef", with indexes 0 to 4. Behind the image is 2 +
    // 1 = 3, and before the br is 3 + 0 = 3, so this row and the next name the same gap.
    QTest::newRow("after the third child, an image") << "img" << 1 << "p:3";
    QTest::newRow("before a line break") << "br" << 0 << "p:3";
    // Texts and ordinary containers can hold a range boundary themselves, so these positions come
    // back unchanged.
    QTest::newRow("in a text") << "cdef" << 4 << "cdef:4";
    QTest::newRow("in a container") << "p" << 1 << "p:1";
}

void TestPosition::rangeBoundary()
{
    QFETCH(QString, node);
    QFETCH(int, offset);
    QFETCH(QString, result);
    EditPage page(QStringLiteral("<p id=p>a<b>b</b><img id=img><br id=br>cdef</p>"));
    QCOMPARE(nameOf(Position(nodeOf(page, node), offset).rangeBoundary()), result);
}

void TestPosition::leafEquivalent_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("result");
    // The offset is counted through the leaves: "abc" takes 3 of the 4, which leaves 1 in "def".
    QTest::newRow("(div, 4) over abc and def") << "<div id=d>abc<span>def</span></div>" << 4 << "def:1";
    // An offset equal to a leaf's length still belongs to that leaf, so 3 gives abc:3 and not
    // def:0.
    QTest::newRow("at the end of the first leaf") << "<div id=d>abc<span>def</span></div>" << 3 << "abc:3";
    QTest::newRow("past every leaf") << "<div id=d>abc</div>" << 9 << "div:9";
    // "ab" uses 2 of the 3, and the remaining 1 would fall into "cd". That text is in a block of
    // its own, so the search gives up and returns the original position.
    QTest::newRow("a leaf of another block stops") << "<div id=d>ab<p>cd</p></div>" << 3 << "div:3";
    QTest::newRow("without renderer") << "<div id=d style=display:none>abc</div>" << 1 << "div:1";
}

void TestPosition::leafEquivalent()
{
    QFETCH(QString, markup);
    QFETCH(int, offset);
    QFETCH(QString, result);
    EditPage page(markup);
    QCOMPARE(nameOf(Position(page.byId(QStringLiteral("d")), offset).leafEquivalent()), result);
}

void TestPosition::lineTests()
{
    EditPage page(QStringLiteral("<p>ab<br id=br>cd</p><p>ef</p>"));
    NodeImpl* br = page.byId(QStringLiteral("br"));
    // A line break ends its line whatever follows on the line box.
    QVERIFY(Position(br, 0).endsLine());
    // No element has this id, so the position has no node, and such a position ends no line.
    QVERIFY(!Position(page.byId(QStringLiteral("nothing")), 0).endsLine());
    QVERIFY(Position(page.text(QStringLiteral("ef")), 2).endsParagraph());
    QVERIFY(!Position(page.text(QStringLiteral("cd")), 1).endsParagraph());
    QVERIFY(Position(page.text(QStringLiteral("ab")), 0).isFirstRendered());
    // cd:0 begins a line, but "ab" is rendered before it in the same paragraph.
    QVERIFY(!Position(page.text(QStringLiteral("cd")), 0).isFirstRendered());
    QVERIFY(Position(page.text(QStringLiteral("ef")), 0).startsParagraph());
    QVERIFY(!Position(page.text(QStringLiteral("ef")), 1).startsParagraph());
    QVERIFY(Position(page.text(QStringLiteral("ab")), 0).onSameLineAs(Position(page.text(QStringLiteral("ab")), 2)));
    QVERIFY(!Position(page.text(QStringLiteral("ab")), 0).onSameLineAs(Position(page.text(QStringLiteral("ef")), 0)));
    // Two null positions are not on the same line, although they are equal: there is no line to
    // share.
    QVERIFY(!Position().onSameLineAs(Position()));
}

void TestPosition::sameEditingRoot_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("caretMode");
    QTest::addColumn<bool>("same");
    QTest::newRow("one editable area") << "x"
                                       << "y" << false << true;
    QTest::newRow("two editable areas") << "x"
                                        << "z" << false << false;
    QTest::newRow("editable and not") << "x"
                                      << "w" << false << false;
    // Two nodes outside editable content count as having the same root, even though they sit in
    // different paragraphs.
    QTest::newRow("neither editable") << "w"
                                      << "v" << false << true;
    // An empty name in column b is passed on as a null node by the test.
    QTest::newRow("a null node") << "x"
                                 << "" << false << false;
    QTest::newRow("caret mode: the whole body") << "x"
                                                << "w" << true << true;
}

void TestPosition::sameEditingRoot()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, caretMode);
    QFETCH(bool, same);
    EditPage page(QStringLiteral("<div contenteditable=true><p>x</p><p>y</p></div>"
                                 "<div contenteditable=true>z</div><p>w</p><p>v</p>"));
    // The flag has to be set before the call, since inSameEditingRoot is given only the two nodes
    // and reads the mode from their page.
    page.part().internals()->caretBrowsing = caretMode;
    QCOMPARE(DOM::inSameEditingRoot(page.text(a), b.isEmpty() ? nullptr : page.text(b)), same);
}

void TestPosition::debugForm()
{
    EditPage page(QStringLiteral("<p id=p>a</p>"));
    QString text;
    // The temporary QDebug is destroyed at the end of this statement, so its output is complete in
    // text before the match.
    QDebug(&text) << Position(page.byId(QStringLiteral("p")), 4);
    QVERIFY2(QRegularExpression(QStringLiteral("^Position\\( 0x[0-9a-f]+ P : 4 \\) ?$")).match(text).hasMatch(),
        qPrintable(text));
    text.clear();
    QDebug(&text) << Position();
    QVERIFY2(text.startsWith(QStringLiteral("Position( 0x0  : 0 )")), qPrintable(text));
}

QTEST_MAIN(TestPosition)
#include "tst_position.moc"
