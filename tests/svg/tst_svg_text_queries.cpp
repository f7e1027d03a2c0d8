/*
 * Checks the character queries of SVG text elements: counts, lengths, start and end points,
 * rotations, extents, substrings and the character at a point. Some tests query what the layout
 * produced, while others replace the line's placements with known ones so that the expected
 * numbers follow from simple arithmetic. Those clear the line, add one placement per character and
 * then add chunks that tie ranges of text boxes to the placements. The queries read that shared
 * line state through the element, so it must be complete before the first query.
 */
#include "svg_text_fixture.h"

#include "svg/svg_text_positioning_element.h"

#include <QtTest>

using namespace Virel;

namespace {

// The test font at 20 px: every glyph 20 wide, ascent 16, descent 4.
const QString textStyle = QStringLiteral("font-size: 20px");

SVGTextContentElement* contentElement(const SVGTextPage& page, const QString& id)
{
    // Null when the id is missing or names another kind of element. The tests use the result
    // directly, so the id has to name a text or tspan.
    return dynamic_cast<SVGTextContentElement*>(page.byId(id));
}

// Five placements 20 apart from (10, 50) in one chunk over the line's one text box: the layout of
// "Hello" that the chunk layout makes.
void placeHello(SVGRootInlineBox* line)
{
    // The layout has already filled the line, so its placements must go before the known ones are
    // added.
    clearPlacements(line);
    // The x positions are 10, 30, 50, 70 and 90. Only the second character is rotated, by 45
    // degrees.
    for (int i = 0; i < 5; ++i)
        addPlacement(line, 10 + 20 * i, 50, i == 1 ? 45 : 0);
    // The chunk starts at placement 0 and covers characters 0 up to, but not including, 5 of the
    // box.
    addChunk(line, 0, {{svgTextBoxesOf(line).value(0), 0, 5}});
}

} // namespace

class SVGTextQueriesTest : public QObject {
    Q_OBJECT
private slots:
    void lineHoldsSVGBoxes()
    {
        SVGTextPage page(QStringLiteral("<text id='t' style='%1'>He<tspan id='s'>llo</tspan></text>").arg(textStyle));
        SVGRootInlineBox* line = svgLineOf(page.byId(QStringLiteral("t")));
        QVERIFY(line);
        const QList<SVGInlineTextBox*> boxes = svgTextBoxesOf(line);
        // One box for "He" and one for the tspan's "llo". The count is checked before boxes[1] is
        // used.
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[1]->length(), 3);
        QVERIFY(dynamic_cast<SVGInlineFlowBox*>(boxes[1]->parentFlow()));
        // The tspan's box sits inside a flow box, yet it must still find the line it belongs to.
        QCOMPARE(boxes[1]->svgRootBox(), line);
    }

    // Without characters every query answers its initial value.
    void emptyText()
    {
        SVGTextPage page(QStringLiteral("<text id='t'></text>"));
        SVGTextContentElement* text = contentElement(page, QStringLiteral("t"));
        QCOMPARE(text->countCharacters(), 0);
        QCOMPARE(text->measureTextLength(), 0.f);
        // 0 is also the index of a first character, so this result alone does not show that
        // something was found.
        QCOMPARE(text->characterAtPoint(FloatPoint(1, 1)), 0);
        int code = 0;
        text->startPointOfCharacter(0, code);
        // With no characters, index 0 is already out of range, and the query reports that through
        // the code.
        QCOMPARE(code, 1);
    }

    // The queries on the layout's own placements: "He" at x 10, "llo" in a tspan moved down by
    // its dy and rotated, in a second chunk from its x.
    void laidOutText()
    {
        SVGTextPage page(QStringLiteral("<text id='t' x='10' y='50' style='%1'>He<tspan id='s' x='100' dy='10' "
                                        "rotate='90 0'>llo</tspan></text>")
                             .arg(textStyle));
        SVGTextContentElement* text = contentElement(page, QStringLiteral("t"));
        SVGTextContentElement* span = contentElement(page, QStringLiteral("s"));
        QCOMPARE(text->countCharacters(), 5);
        QCOMPARE(span->countCharacters(), 3);
        // Five advances of 20. The jump from the end of "He" at 50 to the tspan at 100 is not part
        // of the length.
        QCOMPARE(text->measureTextLength(), 100.f);
        int code = 0;
        QCOMPARE(text->startPointOfCharacter(1, code), FloatPoint(30, 50));
        // The tspan sets x to 100 and has no y, so its dy of 10 is added to the text's 50.
        QCOMPARE(text->startPointOfCharacter(2, code), FloatPoint(100, 60));
        // An index counts within the element asked: 1 in the tspan is character 3 of the whole
        // text.
        QCOMPARE(span->startPointOfCharacter(1, code), FloatPoint(120, 60));
        QCOMPARE(text->rotationOfCharacter(2, code), 90.f);
        // The second value of the rotate list ends the turn that the first gave to character 2.
        QCOMPARE(text->rotationOfCharacter(3, code), 0.f);
        // The extent starts at the ascent, 60 - 16 = 44, and is 16 + 4 high.
        QCOMPARE(text->extentOfCharacter(4, code), FloatRect(140, 44, 20, 20));
        QCOMPARE(code, 0);
        // The middle of the last glyph: 140 + 10 across and 44 + 10 down.
        QCOMPARE(int(text->characterAtPoint(FloatPoint(150, 54))), 4);
        QCOMPARE(int(text->characterAtPoint(FloatPoint(20, 44))), 0);
    }

    void measures()
    {
        SVGTextPage page(QStringLiteral("<text id='t' style='%1'>Hello</text>").arg(textStyle));
        placeHello(svgLineOf(page.byId(QStringLiteral("t"))));
        SVGTextContentElement* text = contentElement(page, QStringLiteral("t"));
        QCOMPARE(text->countCharacters(), 5);
        QCOMPARE(text->measureTextLength(), 100.f);
        int code = 0;
        QCOMPARE(text->startPointOfCharacter(0, code), FloatPoint(10, 50));
        // The start 30 plus the advance 20. The character is rotated by 45 degrees, but its end
        // point still lies on the unrotated line.
        QCOMPARE(text->endPointOfCharacter(1, code), FloatPoint(50, 50));
        QCOMPARE(text->rotationOfCharacter(1, code), 45.f);
        QCOMPARE(text->extentOfCharacter(4, code), FloatRect(90, 34, 20, 20));
        QCOMPARE(code, 0);
        // The rotated glyph's extent is its cell turned about its origin.
        const FloatRect turned = text->extentOfCharacter(1, code);
        // A 20 by 20 cell turned by 45 degrees needs a bounding box of about 28.3 on each side.
        QVERIFY(turned.width() > 20 && turned.height() > 20);
    }

    void measureSubstring_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<float>("length");
        QTest::addColumn<int>("code");
        // The first index must name an existing character even when the count is 0, so 0 with 0 is
        // accepted while 5 with 0 is an error.
        QTest::newRow("nothing at the start") << 0 << 0 << 0.f << 0;
        QTest::newRow("two inside") << 1 << 2 << 40.f << 0;
        QTest::newRow("the whole text") << 0 << 5 << 100.f << 0;
        QTest::newRow("nothing at the end") << 5 << 0 << 0.f << 1;
        // 4 + 2 goes beyond the 5 characters. The range is not cut down to the one that is left:
        // the length is 0 and the code is set.
        QTest::newRow("past the end") << 4 << 2 << 0.f << 1;
        QTest::newRow("negative first") << -1 << 1 << 0.f << 1;
        QTest::newRow("negative count") << 0 << -1 << 0.f << 1;
    }
    void measureSubstring()
    {
        QFETCH(int, first);
        QFETCH(int, count);
        SVGTextPage page(QStringLiteral("<text id='t' style='%1'>Hello</text>").arg(textStyle));
        placeHello(svgLineOf(page.byId(QStringLiteral("t"))));
        int code = 0;
        QTEST(contentElement(page, QStringLiteral("t"))->measureSubstring(first, count, code), "length");
        QTEST(code, "code");
    }

    void characterIndexErrors_data()
    {
        QTest::addColumn<int>("character");
        QTest::addColumn<int>("code");
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("last") << 4 << 0;
        QTest::newRow("one past") << 5 << 1;
        QTest::newRow("negative") << -1 << 1;
    }
    void characterIndexErrors()
    {
        QFETCH(int, character);
        QFETCH(int, code);
        SVGTextPage page(QStringLiteral("<text id='t' style='%1'>Hello</text>").arg(textStyle));
        placeHello(svgLineOf(page.byId(QStringLiteral("t"))));
        SVGTextContentElement* text = contentElement(page, QStringLiteral("t"));
        // One code per query, so that an error from one cannot stand in for another that failed to
        // report it.
        int codes[5] = {0, 0, 0, 0, 0};
        const FloatPoint start = text->startPointOfCharacter(character, codes[0]);
        const FloatPoint end = text->endPointOfCharacter(character, codes[1]);
        const FloatRect extent = text->extentOfCharacter(character, codes[2]);
        text->rotationOfCharacter(character, codes[3]);
        // A count of 1 keeps the last character valid, as 4 + 1 just reaches the end.
        text->selectCharacters(character, 1, codes[4]);
        for (int got : codes)
            QCOMPARE(got, code);
        // A query that fails must also return the default point or an empty rectangle, not a stale
        // or partial result.
        if (code) {
            QCOMPARE(start, FloatPoint());
            QCOMPARE(end, FloatPoint());
            QVERIFY(extent.isEmpty());
        }
    }

    // Vertical text advances by the glyph height.
    void verticalAdvance()
    {
        SVGTextPage page(QStringLiteral("<text id='t' style='writing-mode: tb; font-size: 10px'>Hello</text>"));
        placeHello(svgLineOf(page.byId(QStringLiteral("t"))));
        SVGTextContentElement* text = contentElement(page, QStringLiteral("t"));
        int code = 0;
        // At 10 px the glyph is 10 high, so the end is 50 + 10 down with x unchanged. The length
        // of 5 x 10 comes from the glyph heights, not from the placements, which are 20 apart
        // across.
        QCOMPARE(text->endPointOfCharacter(0, code), FloatPoint(10, 60));
        QCOMPARE(text->measureTextLength(), 50.f);
    }

    // A tspan asks the text around it and counts its own characters, however deeply nested.
    void ownCharacters_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("count");
        QTest::addColumn<float>("firstX");
        QTest::newRow("text") << "t" << 6 << 10.f;
        // The tspan owns "llo!" including the nested element's two characters. Its first is
        // character 2 of the text, at 10 + 2 x 20 = 50. The nested one begins at character 4, at
        // 90.
        QTest::newRow("tspan") << "s" << 4 << 50.f;
        QTest::newRow("nested tspan") << "n" << 2 << 90.f;
    }
    void ownCharacters()
    {
        QFETCH(QString, id);
        SVGTextPage page(
            QStringLiteral("<text id='t' style='%1'>He<tspan id='s'>ll<tspan id='n'>o!</tspan></tspan></text>")
                .arg(textStyle));
        SVGRootInlineBox* line = svgLineOf(page.byId(QStringLiteral("t")));
        const QList<SVGInlineTextBox*> boxes = svgTextBoxesOf(line);
        // Three boxes are needed before the ranges below can name them.
        QCOMPARE(boxes.size(), 3);
        clearPlacements(line);
        for (int i = 0; i < 6; ++i)
            addPlacement(line, 10 + 20 * i, 50);
        // One chunk runs over all three boxes. Each range counts from the start of its own box,
        // and together they cover the six placements in order.
        addChunk(line, 0, {{boxes[0], 0, 2}, {boxes[1], 0, 2}, {boxes[2], 0, 2}});
        SVGTextContentElement* element = contentElement(page, id);
        QTEST(int(element->countCharacters()), "count");
        int code = 0;
        QTEST(element->startPointOfCharacter(0, code).x(), "firstX");
        // The element's own count is the first invalid index. For the outer tspan that is 4, which
        // must fail although the whole text has six characters.
        element->startPointOfCharacter(element->countCharacters(), code);
        QCOMPARE(code, 1);
    }

    // "abc" placed at x 10, 50 and 90: one text box in three chunks. The answer is the nearest
    // glyph over all of them, counted over the whole text.
    void characterAtPoint_data()
    {
        QTest::addColumn<float>("x");
        QTest::addColumn<bool>("firstHidden");
        QTest::addColumn<int>("character");
        // The glyph centres are at x 20, 60 and 100. 40 is equally far from a and b and goes to b,
        // while 200 has no glyph near it and still gives c.
        QTest::newRow("on a, in the first chunk") << 18.f << false << 0;
        QTest::newRow("on b") << 62.f << false << 1;
        QTest::newRow("past c") << 200.f << false << 2;
        QTest::newRow("between a and b, the later wins") << 40.f << false << 1;
        QTest::newRow("a hidden: b is nearest") << 18.f << true << 1;
    }
    void characterAtPoint()
    {
        QFETCH(float, x);
        QFETCH(bool, firstHidden);
        SVGTextPage page(QStringLiteral("<text id='t' style='%1'>abc</text>").arg(textStyle));
        SVGRootInlineBox* line = svgLineOf(page.byId(QStringLiteral("t")));
        SVGInlineTextBox* box = svgTextBoxesOf(line).value(0);
        clearPlacements(line);
        for (int i = 0; i < 3; ++i) {
            addPlacement(line, 10 + 40 * i, 50);
            // Chunk i starts at placement i and covers only character i, so the single box is
            // split over three chunks.
            addChunk(line, i, {{box, i, i + 1}});
        }
        if (firstHidden) {
            // The hidden flag belongs to the path placement, so one has to be attached before it
            // can be set.
            line->placements()[0].pathPlacement = new SVGCharacterPathPlacement;
            line->placements()[0].pathPlacement->hidden = true;
        }
        SVGTextContentElement* text = contentElement(page, QStringLiteral("t"));
        QCOMPARE(text->countCharacters(), 3);
        int code = 0;
        QCOMPARE(text->startPointOfCharacter(2, code), FloatPoint(90, 50));
        // y 44 is the middle of the glyphs, 50 - 16 + 10, so the rows differ only by the distance
        // along x.
        QTEST(int(text->characterAtPoint(FloatPoint(x, 44))), "character");
    }

    // A chunk's matrix moves its glyphs for the point query.
    void characterAtPointThroughChunkMatrix()
    {
        SVGTextPage page(QStringLiteral("<text id='t' style='%1'>ab</text>").arg(textStyle));
        SVGRootInlineBox* line = svgLineOf(page.byId(QStringLiteral("t")));
        SVGInlineTextBox* box = svgTextBoxesOf(line).value(0);
        clearPlacements(line);
        addPlacement(line, 10, 50);
        addPlacement(line, 30, 50);
        addChunk(line, 0, {{box, 0, 2}});
        // The centres of a and b move from 20 and 40 to 220 and 240. The placements keep their
        // values, as the shift is in the matrix alone.
        line->textChunks()[0].chunkMatrix.translate(200, 0);
        SVGTextContentElement* text = contentElement(page, QStringLiteral("t"));
        QCOMPARE(text->characterAtPoint(FloatPoint(240, 44)), 1);
        QCOMPARE(text->characterAtPoint(FloatPoint(0, 44)), 0);
    }

    // Boxes that went with a removed child are not walked: until the text is laid out again the
    // queries answer as for a text never laid out.
    void removedChildBeforeRelayout()
    {
        SVGTextPage page(QStringLiteral("<text id='t' style='%1'>He<tspan id='s'>llo</tspan></text>").arg(textStyle));
        SVGRootInlineBox* line = svgLineOf(page.byId(QStringLiteral("t")));
        const QList<SVGInlineTextBox*> boxes = svgTextBoxesOf(line);
        clearPlacements(line);
        for (int i = 0; i < 5; ++i)
            addPlacement(line, 10 + 20 * i, 50);
        // The chunk refers to the boxes of both elements, so it still names the tspan's box when
        // that element is removed below.
        addChunk(line, 0, {{boxes[0], 0, 2}, {boxes[1], 0, 3}});
        DOM::ElementImpl* text = page.byId(QStringLiteral("t"));
        int code = 0;
        text->removeChild(page.byId(QStringLiteral("s")), code);
        QCOMPARE(code, 0);
        // The answer is 0 and not 2, although "He" is still in the document: the characters count
        // again only after a new layout.
        QCOMPARE(contentElement(page, QStringLiteral("t"))->countCharacters(), 0);
    }
};

// The test class is defined in a .cpp file, so its moc output is included here, after the class.
QTEST_MAIN(SVGTextQueriesTest)
#include "tst_svg_text_queries.moc"
