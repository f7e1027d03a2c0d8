/*
 * Checks how offsets in a text node's data relate to what layout shows of it: collapsed white
 * space, line wraps, caret moves between lines and caret limits. Tests build a RenderPage, lay it
 * out when they need text boxes, and query the text of an element through a RenderedNodePosition
 * or the text node itself. Expected offsets count characters of the data, not of the shown string.
 * The wrap cases depend on the glyph width set by the shared markup prefix.
 */
#include "render_fixture.h"

#include "core/character_data_impl.h"
#include "core/element_impl.h"
#include "rendering/inline_box.h"
#include "rendering/render_block.h"
#include "rendering/render_text.h"
#include "rendering/rendered_node_position.h"

#include <QtTest>

using orvel::RenderedNodePosition;

namespace {

// 15 px glyphs: a 75 px block wraps "hello world" at its space.
const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0; font-size: 15px'>");

// The id must exist in the page and the text must be the element's first child, as in each markup
// used here.
DOM::NodeImpl* textOf(const RenderPage& page, const QString& id)
{
    return page.byId(id)->firstChild();
}

} // namespace

class RenderedPositionTest : public QObject {
    Q_OBJECT

private slots:
    void normalisesCollapsedWhiteSpace_data();
    void normalisesCollapsedWhiteSpace();
    void positionsAcrossCollapsedSpaceLookAlike();
    void boxLookupAtAWrap_data();
    void boxLookupAtAWrap();
    void textWithoutBoxesIsNotRendered();
    void lineMoves_data();
    void lineMoves();
    void caretOffsetsOfText_data();
    void caretOffsetsOfText();
};

void RenderedPositionTest::normalisesCollapsedWhiteSpace_data()
{
    // The data has a at 0, spaces at 1 to 3, b at 4 and its end at 5.
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("shown");
    // "a   b" renders as "a b": every offset after the kept space up to the b shows before the b,
    // and moves to the first of them.
    QTest::newRow("before a") << 0 << 0;
    // The kept space lies between this offset and the b, so it is a place of its own and stays as
    // it is.
    QTest::newRow("before the spaces") << 1 << 1;
    QTest::newRow("after the kept space") << 2 << 2;
    // Offsets 2, 3 and 4 have nothing visible between them; 2 is the first, so all three become 2.
    QTest::newRow("inside the run") << 3 << 2;
    QTest::newRow("before b") << 4 << 2;
    // The result is still a data offset: 5, not the 3 that the end has in the shown "a b".
    QTest::newRow("end") << 5 << 5;
}

void RenderedPositionTest::normalisesCollapsedWhiteSpace()
{
    QFETCH(int, offset);
    QFETCH(int, shown);
    RenderPage page(standards + "<div id=t>a   b</div>");
    page.root()->layout();
    const RenderedNodePosition p(DOM::Position(textOf(page, QStringLiteral("t")), offset));
    const RenderedNodePosition r = p.toRenderedPosition();
    // Only the offset may move; the position stays in the same text node.
    QCOMPARE(r.node(), p.node());
    QCOMPARE(int(r.offset()), shown);
}

void RenderedPositionTest::positionsAcrossCollapsedSpaceLookAlike()
{
    RenderPage page(standards + "<div id=t>a   b</div>");
    page.root()->layout();
    DOM::NodeImpl* text = textOf(page, QStringLiteral("t"));
    // Going through DOM::Position keeps the data offset as given, unlike the constructor that
    // takes a node and a number, tested further down.
    const RenderedNodePosition inRun(DOM::Position(text, 2));
    const RenderedNodePosition beforeB(DOM::Position(text, 4));
    QVERIFY(!inRun.isVisuallyDifferent(beforeB));
    QVERIFY(inRun.sharesLine(beforeB));
    QVERIFY(RenderedNodePosition(DOM::Position(text, 1)).isVisuallyDifferent(beforeB));
    // The constructor takes a rendered offset: the end of "a b" is the end of the data.
    QCOMPARE(int(RenderedNodePosition(text, 3).offset()), 5);
    // Nothing has collapsed before the first space, so rendered and data offsets still agree at 1.
    QCOMPARE(int(RenderedNodePosition(text, 1).offset()), 1);
}

// Five 15 px glyphs fill the 75 px line, so "hello" takes data 0 to 4 and "world" 6 to 10. The
// space at 5 belongs to neither box. The box column is 0 for the first line and 1 for the second.
void RenderedPositionTest::boxLookupAtAWrap_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("boxOffset");
    QTest::newRow("start") << 0 << 0 << 0;
    QTest::newRow("last letter of line one") << 4 << 0 << 4;
    // Offset 5 is right after the "o" but is shown at the start of the next line, so it becomes 6.
    // Box offsets count from the start of the data, hence 6 and not 0.
    QTest::newRow("end of line one shows on line two") << 5 << 1 << 6;
    QTest::newRow("start of line two") << 6 << 1 << 6;
    QTest::newRow("end of the text") << 11 << 1 << 11;
}

void RenderedPositionTest::boxLookupAtAWrap()
{
    QFETCH(int, offset);
    QFETCH(int, box);
    QFETCH(int, boxOffset);
    RenderPage page(standards + "<div id=t style='width: 75px'>hello world</div>");
    page.root()->layout();
    DOM::NodeImpl* node = textOf(page, QStringLiteral("t"));
    auto* text = static_cast<orvel::RenderText*>(node->renderer());
    orvel::InlineTextBox* first = text->firstTextBox();
    // These checks pin the wrap itself, so that a change in font or line breaking fails here
    // rather than as a puzzling offset below.
    QVERIFY(first && first->objectNextBox());
    QCOMPARE(first->start(), 0);
    QCOMPARE(first->length(), 5);
    auto* second = static_cast<orvel::InlineTextBox*>(first->objectNextBox());
    QCOMPARE(second->start(), 6);
    QCOMPARE(second->length(), 5);

    // No row expects -1, so a lookup that leaves the offset unset fails.
    qint64 found = -1;
    orvel::InlineBox* shown = RenderedNodePosition(DOM::Position(node, offset)).inlineBox(found);
    QCOMPARE(shown, box ? static_cast<orvel::InlineBox*>(second) : first);
    QCOMPARE(int(found), boxOffset);
    // Offset 0 is on line one, so the two share a line exactly when the box is the first. For
    // offset 5 the answer is no, in keeping with the box lookup.
    QCOMPARE(RenderedNodePosition(DOM::Position(node, 0)).sharesLine(RenderedNodePosition(DOM::Position(node, offset))),
        box == 0);
}

// There is no layout() call here on purpose: the text has no boxes yet, so even a valid offset has
// no rendered position.
void RenderedPositionTest::textWithoutBoxesIsNotRendered()
{
    RenderPage page(standards + "<div id=t>text</div>");
    const RenderedNodePosition p(DOM::Position(textOf(page, QStringLiteral("t")), 1));
    QVERIFY(p.toRenderedPosition().isNull());
    qint64 offset = -1;
    QVERIFY(!p.inlineBox(offset));
    QVERIFY(RenderedNodePosition().toRenderedPosition().isNull());
    // A null position is neither different from another nor on its line, so one answer cannot be
    // derived by negating the other.
    QVERIFY(!RenderedNodePosition().isVisuallyDifferent(p));
    QVERIFY(!RenderedNodePosition().sharesLine(p));
    QCOMPARE(RenderedNodePosition().positionOnPreviousLine(0), RenderedNodePosition());
}

void RenderedPositionTest::lineMoves_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("targetOffset");

    // The caret sits in the text of #t at offset; x is the left edge of the text's block + 20 px.
    QTest::newRow("up within a wrapped block")
        << "<div id=t style='width: 75px'>hello world</div>" << 7 << true << "t" << 1;
    // At 20 px the nearest gap between 15 px glyphs is the one at 15 px, one letter in. On line
    // two that is 6 + 1 = 7; going up it is 0 + 1 = 1.
    QTest::newRow("down within a wrapped block")
        << "<div id=t style='width: 75px'>hello world</div>" << 1 << false << "t" << 7;
    // Here x plays no part: 20 px would give offset 1 in "abc", but the caret lands at its end, 3.
    QTest::newRow("up from a first line leaves the block for the end of the leaf before")
        << "<div contenteditable=true><p id=a>abc</p><p id=t>def</p></div>" << 1 << true << "a" << 3;
    // Likewise the caret goes to 0, not to the offset 1 that lies nearest to x.
    QTest::newRow("down from a last line goes to the start of the next leaf")
        << "<div contenteditable=true><p id=t>abc</p><p id=a>def</p></div>" << 1 << false << "a" << 0;
    // The paragraph above belongs to a different editable root, so the move returns the position
    // it started from.
    QTest::newRow("another editable root stops the caret")
        << "<div contenteditable=true><p id=a>abc</p></div><div contenteditable=true><p id=t>def</p></div>" << 1 << true
        << "t" << 1;
}

void RenderedPositionTest::lineMoves()
{
    QFETCH(QString, markup);
    QFETCH(int, offset);
    QFETCH(bool, up);
    QFETCH(QString, target);
    QFETCH(int, targetOffset);
    RenderPage page(standards + markup);
    page.root()->layout();
    DOM::NodeImpl* node = textOf(page, QStringLiteral("t"));
    int bx = 0;
    int by = 0;
    // The moves take x in document coordinates, so the block's left edge is looked up first. Only
    // bx is used afterwards.
    node->renderer()->containingBlock()->locateInDocument(bx, by);
    const RenderedNodePosition from(DOM::Position(node, offset));
    const RenderedNodePosition to = up ? from.positionOnPreviousLine(bx + 20) : from.positionOnNextLine(bx + 20);
    QCOMPARE(to.node(), textOf(page, target));
    QCOMPARE(int(to.offset()), targetOffset);
}

// The caret offsets of a text node are data offsets: collapsed white space at the ends does not
// count; its rendered text is the renderer's string.
void RenderedPositionTest::caretOffsetsOfText_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("minOffset");
    QTest::addColumn<int>("maxOffset");
    QTest::addColumn<QString>("rendered");
    // The upper limit 4 is the data offset right after the b. That the rendered string also has
    // four characters is a coincidence.
    QTest::newRow("collapsed spaces at both ends") << "<div id=t>  ab  </div>" << 1 << 4 << " ab ";
    // Nothing collapses under pre, so the limits span all six characters.
    QTest::newRow("preserved spaces") << "<div id=t style='white-space: pre'>  ab  </div>" << 0 << 6 << "  ab  ";
    // The transform changes the string but not the offsets, which still count the two characters
    // of the data.
    QTest::newRow("text transform") << "<div id=t style='text-transform: uppercase'>ab</div>" << 0 << 2 << "AB";
    // The "a" is rendered apart from the rest, so the string is only "bc", yet the offsets still
    // run over all three characters.
    QTest::newRow("after a first letter") << "<p id=t class=fl>abc</p>" << 0 << 3 << "bc";
    // With no renderer to ask, the data itself serves as the text and its full length as the
    // range.
    QTest::newRow("no renderer") << "<div id=t style='display: none'>  ab  </div>" << 0 << 6 << "  ab  ";
}

// The display: none row has no block for #t, so the lookup before the layout may give null and the
// marking is then skipped. In the other rows the block must be marked before layout(), or the
// first letter might not be split off in time.
void RenderedPositionTest::caretOffsetsOfText()
{
    QFETCH(QString, markup);
    QFETCH(int, minOffset);
    QFETCH(int, maxOffset);
    QFETCH(QString, rendered);
    RenderPage page(standards + markup, QStringLiteral(".fl::first-letter { color: red }"));
    // The first letter is split off when the block measures its content.
    if (orvel::RenderBlock* block = page.blockById(QStringLiteral("t")))
        block->markWidthBoundsStale();
    page.root()->layout();
    auto* text = static_cast<DOM::TextImpl*>(textOf(page, QStringLiteral("t")));
    // QCOMPARE needs both sides to have the same type, hence the conversion to long.
    QCOMPARE(text->caretMinOffset(), long(minOffset));
    QCOMPARE(text->caretMaxOffset(), long(maxOffset));
    QCOMPARE(text->renderedText().string(), rendered);
}

QTEST_MAIN(RenderedPositionTest)
#include "tst_rendered_position.moc"
