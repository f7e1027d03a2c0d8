/*
 * Lays out short SVG texts with a test font of fixed metrics and compares the geometry with
 * numbers worked out by hand. A test builds a page, fetches the root line box of the element with
 * id t, and reads from it the placement of each character, the chunks and the box rectangles. Two
 * helpers turn placements and chunks into short strings, so that a whole line is compared at once
 * and a failure shows the values. The line belongs to one layout, so it has to be fetched again
 * after another.
 */
#include "svg_text_fixture.h"

#include "rendering/render_object.h"

#include <QtTest>

using namespace Virel;

// The test font at 20 px: every glyph 20 wide, ascent 16, descent 4.

namespace {

// Every markup in these tests must give its text the id t. Callers check the result before use,
// since a text that was not laid out has no line to show.
SVGRootInlineBox* lineOf(const SVGTextPage& page)
{
    return svgLineOf(page.byId(QStringLiteral("t")));
}

// The placeholders are filled by position: style, attributes, content, which is not the order of
// the parameters. One arg() call replaces all three in a single pass, so a percent sign inside a
// value is not taken for a placeholder.
QString text(const QString& attributes, const QString& content, const QString& style = QString())
{
    return QStringLiteral("<text id='t' style='font-size: 20px; %1' %2>%3</text>").arg(style, attributes, content);
}

// The placements as "x,y" or "x,y@angle", a hidden one as "-".
QStringList placementsOf(const SVGRootInlineBox* line)
{
    QStringList out;
    for (const SVGCharacterPlacement& p : line->placements()) {
        // A hidden character still takes an entry, so the index in the list stays the index of the
        // character.
        if (p.isHidden()) {
            out << QStringLiteral("-");
            continue;
        }
        // Numbers are written with six significant digits, which is why a row expects 36.6667 or
        // 126.667 and not the full fraction.
        QString s = QStringLiteral("%1,%2").arg(double(p.x)).arg(double(p.y));
        if (p.angle != 0)
            s += QStringLiteral("@%1").arg(double(p.angle));
        out << s;
    }
    return out;
}

// Every chunk as "start-end", with ":box.start.end" per range (box counted in line order).
QStringList chunksOf(SVGRootInlineBox* line)
{
    // Gives each box its index in line order, since a pointer cannot be written into an expected
    // string.
    const QList<SVGInlineTextBox*> boxes = svgTextBoxesOf(line);
    QStringList out;
    for (const SVGTextChunkRecord& chunk : line->textChunks()) {
        // The end is exclusive. Start and end count the characters of the whole line, while the
        // offsets of a range count within its own box: "2-5:1.0.2:2.0.1" is characters 2 to 4, two
        // in box 1 and one in box 2.
        QString s = QStringLiteral("%1-%2").arg(chunk.start).arg(chunk.end);
        for (const SVGTextChunkBoxRange& range : chunk.boxRanges)
            s += QStringLiteral(":%1.%2.%3").arg(boxes.indexOf(range.box)).arg(range.startOffset).arg(range.endOffset);
        out << s;
    }
    return out;
}

} // namespace

class SVGTextLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void placements_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QStringList>("expected");
        // When the list runs out the pen carries on: the third glyph starts at 90 and is 20 wide,
        // so the next ones are at 110 and 130.
        QTest::newRow("three x values on five characters")
            << text("x='10 50 90' y='30'", "abcde") << QStringList {"10,30", "50,30", "90,30", "110,30", "130,30"};
        // The text's list is counted over all its characters, those of the tspan included. The d
        // is the fourth character and so takes 40; the 20 and 30 are passed over.
        QTest::newRow("a tspan's x list hands back to the text's") << text("x='10 20 30 40 50' y='30'",
            "a<tspan x='100 120'>bc</tspan>de") << QStringList {"10,30", "100,30", "120,30", "40,30", "50,30"};
        QTest::newRow("a nested tspan without lists keeps its parent's") << text("y='30'",
            "<tspan x='10 40 70 100'>a<tspan>b</tspan>cd</tspan>") << QStringList {"10,30", "40,30", "70,30", "100,30"};
        // The single dx applies to the first character, and the others follow because the pen has
        // moved: 10 + 5, then 20 more each time.
        QTest::newRow("dx 5 moves the pen")
            << text("x='10' y='30' dx='5'", "abc") << QStringList {"15,30", "35,30", "55,30"};
        // The shifts add up: 30 + 0, then 35, then back to 30.
        QTest::newRow("dy list") << text("x='10' y='30' dy='0 5 -5'", "abc") << QStringList {"10,30", "30,35", "50,30"};
        // The last angle goes on to the b but ends with the tspan, so c is upright. The advance
        // stays 20 along the line whatever the angle.
        QTest::newRow("rotate 30 kept to the end of its flow box")
            << text("x='10' y='30'", "<tspan rotate='30'>ab</tspan>c") << QStringList {"10,30@30", "30,30@30", "50,30"};
        QTest::newRow("rotate list") << text("x='10' y='30' rotate='10 20'", "abc")
                                     << QStringList {"10,30@10", "30,30@20", "50,30@20"};
        // Four glyphs are 80 wide; half of that before the anchor puts the start at 100 - 40 = 60.
        QTest::newRow("anchor middle") << text("x='100' y='30' text-anchor='middle'", "abcd")
                                       << QStringList {"60,30", "80,30", "100,30", "120,30"};
        QTest::newRow("anchor end") << text("x='100' y='30' text-anchor='end'", "abcd")
                                    << QStringList {"20,30", "40,30", "60,30", "80,30"};
        // Each absolute x starts a chunk that is anchored alone: a is 20 wide and starts at 80, bc
        // is 40 wide and starts at 160.
        QTest::newRow("anchor per chunk")
            << text("x='100 200' y='30' text-anchor='end'", "abc") << QStringList {"80,30", "160,30", "180,30"};
        // The missing 100 - 80 = 20 is shared by the three gaps, 6.6667 each. The last glyph
        // starts at 90 and ends at 110, just 100 from the start.
        QTest::newRow("textLength spacing reaches the length") << text(
            "x='10' y='30' textLength='100'", "abcd") << QStringList {"10,30", "36.6667,30", "63.3333,30", "90,30"};
        // One character has no gap to widen, and dividing by the number of gaps would mean
        // dividing by zero.
        QTest::newRow("textLength spacing on one character changes nothing")
            << text("x='10' y='30' textLength='100'", "a") << QStringList {"10,30"};
        // Spacing comes before anchoring: the chunk is 100 long when it is anchored, so it starts
        // at 200 - 100. Anchoring by the natural 80 would start it at 120.
        QTest::newRow("textLength and anchor end: the stretched chunk ends at the anchor")
            << text("x='200' y='30' textLength='100' text-anchor='end'", "abcd")
            << QStringList {"100,30", "126.667,30", "153.333,30", "180,30"};
        // The stretching is kept in the chunk's matrix instead, which spacingAndGlyphsMatrix()
        // checks.
        QTest::newRow("spacingAndGlyphs leaves the positions")
            << text("x='10' y='30' textLength='100' lengthAdjust='spacingAndGlyphs'", "abcd")
            << QStringList {"10,30", "30,30", "50,30", "70,30"};
        // The font height is 16 + 4 = 20, so the shift is 10 upwards, towards smaller y. It ends
        // with the tspan: c is back at 30.
        QTest::newRow("baseline-shift super raises by half the font height") << text("x='10' y='30'",
            "a<tspan style='baseline-shift: super'>b</tspan>c") << QStringList {"10,30", "30,20", "50,30"};
        QTest::newRow("baseline-shift sub") << text("x='10' y='30'", "a<tspan style='baseline-shift: sub'>b</tspan>c")
                                            << QStringList {"10,30", "30,40", "50,30"};
        QTest::newRow("baseline-shift length")
            << text("x='10' y='30'", "<tspan style='baseline-shift: 5px'>ab</tspan>") << QStringList {"10,25", "30,25"};
        // A glyph 20 wide is centred on x 50 and starts at 40. Its baseline is one ascent below
        // the pen, 10 + 16 = 26, and the next follows 20 further down.
        QTest::newRow("vertical text advances by the glyph height, centred on the pen")
            << text("x='50' y='10'", "ab", "writing-mode: tb") << QStringList {"40,26", "40,46"};
        QTest::newRow("glyph-orientation-vertical 90 in tb")
            << text("x='50' y='10'", "ab", "writing-mode: tb; glyph-orientation-vertical: 90")
            << QStringList {"30,14@90", "30,34@90"};
        QTest::newRow("glyph-orientation-horizontal 180") << text("x='10' y='30'", "ab",
            "glyph-orientation-horizontal: 180") << QStringList {"20,30@180", "40,30@180"};
        // The hanging baseline is taken at eight tenths of the ascent, so the glyph moves down by
        // 12.8 to 42.8.
        QTest::newRow("alignment-baseline hanging") << text("x='10' y='30'", "a", "alignment-baseline: hanging")
                                                    << QStringList {QStringLiteral("10,%1").arg(30 + 16 * 8 / 10.)};
        QTest::newRow("alignment-baseline before-edge")
            << text("x='10' y='30'", "a", "alignment-baseline: before-edge") << QStringList {"10,46"};
        QTest::newRow("no x: the text starts at 0") << text("", "ab") << QStringList {"0,0", "20,0"};
    }
    void placements()
    {
        QFETCH(QString, markup);
        SVGTextPage page(markup, 800, true);
        SVGRootInlineBox* line = lineOf(page);
        QVERIFY(line);
        QTEST(placementsOf(line), "expected");
    }

    void textPath_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("offset");
        // A placement on a path is the glyph's midpoint. With 50% of 200 the text starts at 100
        // and the first midpoint is 110; the sixth would be at 210, past the end, and is hidden.
        QTest::addColumn<QStringList>("expected");
        // The path runs along y 50 from x 0 to 200; glyph midpoints are what lies on it.
        QTest::newRow("start offset 50%: the last glyphs past the end are hidden")
            << "p"
            << "50%" << QStringList {"110,50", "130,50", "150,50", "170,50", "190,50", "-", "-"};
        QTest::newRow("plain start offset")
            << "p"
            << "20" << QStringList {"30,50", "50,50", "70,50", "90,50", "110,50", "130,50", "150,50"};
        // A plain number up to 1 is read as a fraction of the path, while 20 above is a distance.
        // The text starts at 200, so even the first midpoint, at 210, is off the path.
        QTest::newRow("start offset 1 means the end of the path")
            << "p"
            << "1" << QStringList {"-", "-", "-", "-", "-", "-", "-"};
        QTest::newRow("an href to a rect hides all") << "r"
                                                     << "0" << QStringList {"-", "-", "-", "-", "-", "-", "-"};
        QTest::newRow("an href to nothing hides all") << "missing"
                                                      << "0" << QStringList {"-", "-", "-", "-", "-", "-", "-"};
    }
    void textPath()
    {
        QFETCH(QString, target);
        QFETCH(QString, offset);
        SVGTextPage page(QStringLiteral("<defs><path id='p' d='M 0 50 L 200 50'/><rect id='r' width='10' height='10'/>"
                                        "</defs><text id='t' style='font-size: 20px'><textPath xlink:href='#%1' "
                                        "startOffset='%2'>abcdefg</textPath></text>")
                             .arg(target, offset),
            800, true);
        SVGRootInlineBox* line = lineOf(page);
        QVERIFY(line);
        QTEST(placementsOf(line), "expected");
        for (const SVGCharacterPlacement& p : line->placements()) {
            // Hidden characters carry path data as well, so this holds in each row, including
            // those without a usable path.
            QVERIFY(p.pathPlacement);
            // Half the glyph's advance, back from the midpoint on the path to where the glyph
            // starts.
            QCOMPARE(p.pathPlacement->xShift, -10.f);
        }
        QCOMPARE(line->textChunks().size(), std::size_t(1));
        QVERIFY(line->textChunks()[0].onTextPath);
    }

    // A path going up: the glyphs turn with it.
    void textPathAngle()
    {
        SVGTextPage page(QStringLiteral("<defs><path id='p' d='M 10 200 L 10 0'/></defs><text id='t' style='font-size: "
                                        "20px'><textPath xlink:href='#p'>ab</textPath></text>"),
            800, true);
        SVGRootInlineBox* line = lineOf(page);
        QVERIFY(line);
        // The path runs up from y 200, so midpoints 10 and 30 along it are at y 190 and 170. With
        // y growing downwards, pointing up is an angle of -90.
        QCOMPARE(placementsOf(line), (QStringList {"10,190@-90", "10,170@-90"}));
    }

    // textLength on a text path spreads its missing length between the glyphs along the path.
    void textPathSpacing()
    {
        SVGTextPage page(QStringLiteral("<defs><path id='p' d='M 0 50 L 200 50'/></defs><text id='t' style='font-size: "
                                        "20px'><textPath xlink:href='#p' textLength='100'>abcd</textPath></text>"),
            800, true);
        SVGRootInlineBox* line = lineOf(page);
        QVERIFY(line);
        const QStringList got = placementsOf(line);
        // Makes sure that there is a fourth placement before it is read by index below.
        QCOMPARE(got.size(), 4);
        QCOMPARE(got.first(), QStringLiteral("10,50"));
        // The missing 20 is split over three gaps as in plain text, so the last midpoint is at 10
        // + 3 * 26.667 = 90. The first glyph does not move.
        QCOMPARE(line->placements()[3].x, 10.f + 3 * (20 + 20.f / 3));
    }

    void chunkRanges_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one chunk") << text("x='10' y='30'", "abc") << QStringList {"0-3:0.0.3"};
        QTest::newRow("three x values: chunks inside one box")
            << text("x='10 50 90' y='30'", "abcde") << QStringList {"0-1:0.0.1", "1-2:0.1.2", "2-5:0.2.5"};
        QTest::newRow("a new chunk on a box's last character")
            << text("x='10 50'", "ab") << QStringList {"0-1:0.0.1", "1-2:0.1.2"};
        QTest::newRow("a chunk across boxes")
            << text("x='10' y='30'", "ab<tspan>cd</tspan>e") << QStringList {"0-5:0.0.2:1.0.2:2.0.1"};
        // The x on the tspan ends the first chunk at the box border. The e after the tspan has no
        // position of its own and stays in the second chunk.
        QTest::newRow("a chunk starting at a box")
            << text("x='10' y='30'", "ab<tspan x='100'>cd</tspan>e") << QStringList {"0-2:0.0.2", "2-5:1.0.2:2.0.1"};
        // The first chunk runs on through the c into box 1. The two x values then cut the
        // innermost box, which appears in two chunks with one character each.
        QTest::newRow("a chunk starting inside a nested box")
            << text("x='10' y='30'", "ab<tspan>c<tspan x='100 200'>de</tspan></tspan>")
            << QStringList {"0-3:0.0.2:1.0.1", "3-4:2.0.1", "4-5:2.1.2"};
    }
    void chunkRanges()
    {
        QFETCH(QString, markup);
        SVGTextPage page(markup, 800, true);
        SVGRootInlineBox* line = lineOf(page);
        QVERIFY(line);
        QTEST(chunksOf(line), "expected");
    }

    void chunkProperties()
    {
        SVGTextPage page(text("x='10 100' y='30' textLength='90' lengthAdjust='spacingAndGlyphs'",
                             "a<tspan text-anchor='middle'>bcd</tspan>"),
            800, true);
        SVGRootInlineBox* line = lineOf(page);
        QVERIFY(line);
        // Guards the two index accesses that follow. The second x value belongs to b, so the new
        // chunk begins with the tspan's first character.
        QCOMPARE(line->textChunks().size(), std::size_t(2));
        const SVGTextChunkRecord& first = line->textChunks()[0];
        QCOMPARE(first.anchor, int(SVGTextChunkRecord::AnchorStart));
        QCOMPARE(first.textLength, 90.f);
        // The second chunk starts in the tspan: its anchor and its textLength (none) are the tspan's.
        const SVGTextChunkRecord& second = line->textChunks()[1];
        QCOMPARE(second.anchor, int(SVGTextChunkRecord::AnchorMiddle));
        QCOMPARE(second.textLength, 0.f);
        // The text asks for spacingAndGlyphs, but this chunk has no length to reach and so must
        // not be scaled.
        QVERIFY(second.chunkMatrix.isIdentity());
    }

    // "spacingAndGlyphs" scales the chunk by textLength over its measure, about its first character.
    void spacingAndGlyphsMatrix()
    {
        SVGTextPage page(text("x='10' y='30' textLength='100' lengthAdjust='spacingAndGlyphs'", "abcd"), 800, true);
        SVGRootInlineBox* line = lineOf(page);
        QVERIFY(line);
        const AffineMatrix& m = line->textChunks()[0].chunkMatrix;
        // 100 / 80 = 1.25 along the line, while the height keeps its scale of 1. The shift of -2.5
        // holds x 10 in place: 10 * 1.25 - 2.5 = 10, and the end goes from 90 to 110.
        QCOMPARE(m.a(), 1.25);
        QCOMPARE(m.d(), 1.0);
        QCOMPARE(m.e(), -2.5);
        QCOMPARE(m.transformPoint(FloatPoint(10, 30)), FloatPoint(10, 30));
        QCOMPARE(m.transformPoint(FloatPoint(90, 30)), FloatPoint(110, 30));
    }

    // The renderer sits at the floor of the top left placement; the boxes hold the glyphs.
    void boxesFitTheGlyphs()
    {
        SVGTextPage page(text("x='10.5' y='30'", "ab<tspan dy='10'>cd</tspan>"), 800, true);
        SVGRootInlineBox* line = lineOf(page);
        QVERIFY(line);
        orvel::RenderObject* renderer = line->object();
        // The floor of 10.5. The y is the baseline at 30, not the top of the glyphs, so the boxes
        // have negative y values.
        QCOMPARE(renderer->xPosition(), 10);
        QCOMPARE(renderer->yPosition(), 30);
        const QList<SVGInlineTextBox*> boxes = svgTextBoxesOf(line);
        QCOMPARE(boxes.size(), 2);
        // "ab": glyph cells from (10.5, 14) 40 wide and 20 high, in whole pixels about the renderer.
        QCOMPARE(QRect(boxes[0]->x(), boxes[0]->y(), boxes[0]->width(), boxes[0]->height()), QRect(0, -16, 41, 20));
        // About the renderer, cd covers x 40.5 to 80.5, which takes whole pixels 40 to 81; dy 10
        // lowers the top from -16 to -6. Rounding outwards makes the two boxes overlap by one
        // pixel.
        QCOMPARE(QRect(boxes[1]->x(), boxes[1]->y(), boxes[1]->width(), boxes[1]->height()), QRect(40, -6, 41, 20));
        orvel::InlineBox* flow = boxes[1]->parentFlow();
        QCOMPARE(QRect(flow->x(), flow->y(), flow->width(), flow->height()), QRect(40, -6, 41, 20));
        // The union of both boxes: x 0 to 81, y -16 to 14.
        QCOMPARE(QRect(line->x(), line->y(), line->width(), line->height()), QRect(0, -16, 81, 30));
        QCOMPARE(boxes[0]->baseline(), 16);
    }

    // Nothing visible: the renderer stays at its origin and every box is empty. Runs clean under
    // the sanitizers, which stop on a float-to-int overflow.
    void everyGlyphHidden()
    {
        SVGTextPage page(QStringLiteral("<defs><rect id='r' width='10' height='10'/></defs><text id='t' x='50' y='50' "
                                        "style='font-size: 20px'><textPath xlink:href='#r'>ab</textPath></text>"),
            800, true);
        SVGRootInlineBox* line = lineOf(page);
        QVERIFY(line);
        // The x and y of 50 on the text do not count here: with no visible glyph there is no top
        // left placement to take the position from.
        QCOMPARE(line->object()->xPosition(), 0);
        QCOMPARE(line->object()->yPosition(), 0);
        QCOMPARE(QRect(line->x(), line->y(), line->width(), line->height()), QRect());
        for (SVGInlineTextBox* box : svgTextBoxesOf(line))
            QCOMPARE(QRect(box->x(), box->y(), box->width(), box->height()), QRect());
    }

    // Coordinates past the 16-bit line geometry are clamped, never wrapped.
    void clampedGeometry_data()
    {
        QTest::addColumn<QString>("x");
        QTest::addColumn<int>("position");
        QTest::newRow("x 40000") << "40000" << 32767;
        QTest::newRow("x -40000") << "-40000" << -32768;
        // Beyond the range of an int as well. Converting such a float is undefined in C++, so the
        // value has to be clamped before it is converted.
        QTest::newRow("x 1e30") << "1e30" << 32767;
    }
    void clampedGeometry()
    {
        QFETCH(QString, x);
        SVGTextPage page(text(QStringLiteral("x='%1' y='30'").arg(x), "ab"), 800, true);
        SVGRootInlineBox* line = lineOf(page);
        QVERIFY(line);
        QTEST(line->object()->xPosition(), "position");
        for (SVGInlineTextBox* box : svgTextBoxesOf(line)) {
            QVERIFY(box->x() >= -32768 && box->x() <= 32767);
            // A width wrapped to 16 bits could turn negative, which is what the lower bound
            // catches.
            QVERIFY(box->width() >= 0 && box->width() <= 32767);
        }
        QVERIFY(line->width() >= 0);
    }

    // Every layout starts afresh: a changed list replaces the old placements.
    void relayoutRebuilds()
    {
        SVGTextPage page(text("x='10 50' y='30'", "abc"), 800, true);
        SVGRootInlineBox* line = lineOf(page);
        QVERIFY(line);
        QCOMPARE(line->textChunks().size(), std::size_t(2));
        int code = 0;
        page.byId(QStringLiteral("t"))->setAttribute(DOM::DOMString("x"), DOM::DOMString("20"), code);
        page.layOut();
        // Fetched again, because the layout may have replaced the line that the old pointer refers
        // to.
        line = lineOf(page);
        QVERIFY(line);
        // With a single x the rest follows the pen, 20 apart. A leftover of the old list would
        // keep b at 50 and the second chunk alive.
        QCOMPARE(placementsOf(line), (QStringList {"20,30", "40,30", "60,30"}));
        QCOMPARE(line->textChunks().size(), std::size_t(1));
    }
};

QTEST_MAIN(SVGTextLayoutTest)
#include "tst_svg_text_layout.moc"
