// The boxes of a line: which boxes of a wrapped inline carry its edges, vertical alignment, the
// ellipsis, hit testing, and the break each line stores.

#include "line_fixture.h"

#include "core/element_impl.h"
#include "rendering/bidi.h"
#include "rendering/render_box.h"
#include "rendering/render_text.h"

#include <QtTest>

using orvel::InlineBox;
using orvel::InlineFlowBox;
using orvel::RenderBlock;
using orvel::RootInlineBox;

namespace {

const QString pageCss = QStringLiteral("body { margin: 0 } p { margin: 0; font-size: 10px; width: 100px }");
const QString strictDoctype
    = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">");

// The flow boxes of the object with the given id, line by line, as "LR" edge marks ("-" off).
QString edgesOf(RenderPage& page, const QString& id)
{
    auto* flow = static_cast<orvel::RenderFlow*>(page.rendererById(id));
    QStringList edges;
    for (orvel::InlineRunBox* box = flow->firstLineBox(); box; box = box->objectNextBox()) {
        auto* flowBox = static_cast<InlineFlowBox*>(box);
        edges << QStringLiteral("%1%2")
                     .arg(flowBox->leftEdgeShown() ? 'L' : '-')
                     .arg(flowBox->rightEdgeShown() ? 'R' : '-');
    }
    return edges.join(QLatin1Char(' '));
}

InlineBox* firstTextBoxOf(RenderPage& page, const QString& id)
{
    orvel::RenderObject* element = page.rendererById(id);
    for (orvel::RenderObject* o = element; o; o = o->nextInTreeOrder()) {
        if (o->isTextObject() && !o->isLineBreakObject())
            return static_cast<orvel::RenderText*>(o)->firstTextBox();
    }
    return nullptr;
}

} // namespace

class InlineBoxTest : public QObject {
    Q_OBJECT

private slots:
    void edgesOverThreeLines_data();
    void edgesOverThreeLines();
    void edgesOfTwoBoxesOnOneLine_data();
    void edgesOfTwoBoxesOnOneLine();
    void edgesAndHorizontalPlacement();
    void verticalAlignment_data();
    void verticalAlignment();
    void lineBoxesOfBlocks_data();
    void lineBoxesOfBlocks();
    void flowBoxesAndTheirTexts_data();
    void flowBoxesAndTheirTexts();
    void nestedShiftsOnFirstLine_data();
    void nestedShiftsOnFirstLine();
    void textShiftsOnFirstAndLaterLines_data();
    void textShiftsOnFirstAndLaterLines();
    void emptySpanQuirksAndStrict();
    void ellipsis();
    void hitTesting();
    void breakInfoAndForgetting();
    void detachAndReattach();
};

void InlineBoxTest::edgesOverThreeLines_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("edges");
    QTest::newRow("left to right") << "ltr"
                                   << "aa <span id=s>bbbbbbb cccccccc dddddd</span>"
                                   << "L- -- -R";
    QTest::newRow("right to left") << "rtl"
                                   << "\u05d0\u05d0 <span id=s>\u05d1\u05d1\u05d1\u05d1\u05d1\u05d1\u05d1 "
                                      "\u05d2\u05d2\u05d2\u05d2\u05d2\u05d2\u05d2\u05d2 "
                                      "\u05d3\u05d3\u05d3\u05d3\u05d3\u05d3</span>"
                                   << "-R -- L-";
}

// An inline split over three lines: only its first box carries the opening edge and only the
// last the closing one.
void InlineBoxTest::edgesOverThreeLines()
{
    QFETCH(QString, dir);
    QFETCH(QString, content);
    QFETCH(QString, edges);
    RenderPage page(QStringLiteral("<p id=p dir=%1>%2</p>").arg(dir, content), pageCss);
    layOut(page);
    QCOMPARE(linesOf(blockById(page, QStringLiteral("p"))).size(), 3);
    QCOMPARE(edgesOf(page, QStringLiteral("s")), edges);
}

void InlineBoxTest::edgesOfTwoBoxesOnOneLine_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("edges");
    QTest::newRow("left to right") << "<p id=p><span id=s>a \u05d0</span>\u05d1 b</p>"
                                   << "L- -R";
    QTest::newRow("right to left") << "<p id=p dir=rtl><span id=s>\u05d0 a</span>b \u05d1</p>"
                                   << "L- -R";
}

// The direction runs put a letter of the paragraph's own between the span's two runs, so the span
// has two boxes on the one line: each decides its edges knowing the other is on the same line.
void InlineBoxTest::edgesOfTwoBoxesOnOneLine()
{
    QFETCH(QString, markup);
    QFETCH(QString, edges);
    RenderPage page(markup, pageCss);
    layOut(page);
    QCOMPARE(linesOf(blockById(page, QStringLiteral("p"))).size(), 1);
    QCOMPARE(edgesOf(page, QStringLiteral("s")), edges);
}

void InlineBoxTest::edgesAndHorizontalPlacement()
{
    {
        // The span ends where the line breaks and the next line starts outside it: it shows its
        // right edge, and its padding and border move what follows.
        RenderPage page(QStringLiteral("<p id=p><span id=s style='padding:0 5px;border-left:2px solid'>aaa</span> "
                                       "bbbbbbbbb</p>"),
            pageCss);
        layOut(page);
        QCOMPARE(linesText(blockById(page, QStringLiteral("p"))), QStringLiteral("aaa|bbbbbbbbb"));
        QCOMPARE(edgesOf(page, QStringLiteral("s")), QStringLiteral("LR"));
        InlineBox* text = firstTextBoxOf(page, QStringLiteral("s"));
        QCOMPARE(text->x(), 7);
        QCOMPARE(text->parentFlow()->width(), 2 + 5 + 30 + 5);
    }
    {
        // A margin is carried outside the box.
        RenderPage page(QStringLiteral("<p id=p>a<span id=s style='margin-left:20px'>b</span>c</p>"), pageCss);
        layOut(page);
        InlineBox* inner = firstTextBoxOf(page, QStringLiteral("s"));
        QCOMPARE(inner->parentFlow()->x(), 30);
        QCOMPARE(inner->x(), 30);
        QCOMPARE(blockById(page, QStringLiteral("p"))->firstLineBox()->width(), 50);
    }
}

// (markup, css, the box of #t: y, height, baseline; the block's height)
void InlineBoxTest::verticalAlignment_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("css");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("blockHeight");
    // The line grows its descent so that ascent + descent equals the tall box.
    QTest::newRow("tall top-aligned box") << "aaa<span id=t class=b style='vertical-align:top;height:50px'></span>"
                                          << "" << 0 << 50 << 50;
    QTest::newRow("tall bottom-aligned box")
        << "aaa<span id=t class=b style='vertical-align:bottom;height:50px'></span>"
        << "" << 0 << 50 << 50;
    // The text keeps its baseline and shrinks to its font's line spacing inside a 40 px line.
    QTest::newRow("line-height 40 with a 20 px font")
        << "<span id=t>aaa</span>"
        << "p { font-size: 20px; line-height: 40px; width: 400px }" << 10 << 20 << 40;
    // The replaced box is aligned with its margins, then starts below its top margin.
    QTest::newRow("atomic inline with a top margin")
        << "aaa<span id=t class=b style='height:20px;margin-top:10px'></span>"
        << "" << 10 << 20 << 32;
}

void InlineBoxTest::verticalAlignment()
{
    QFETCH(QString, markup);
    QFETCH(QString, css);
    QFETCH(int, y);
    QFETCH(int, height);
    QFETCH(int, blockHeight);
    RenderPage page(strictDoctype + QStringLiteral("<p id=p>%1</p>").arg(markup),
        pageCss + QStringLiteral(" .b { display: inline-block; width: 10px }") + css);
    layOut(page);
    orvel::RenderObject* target = page.rendererById(QStringLiteral("t"));
    QVERIFY(target);
    InlineBox* box = target->isBoxObject() && static_cast<orvel::RenderBox*>(target)->placeholderBox()
        ? static_cast<orvel::RenderBox*>(target)->placeholderBox()
        : firstTextBoxOf(page, QStringLiteral("t"));
    QVERIFY(box);
    QCOMPARE(box->y(), y);
    QCOMPARE(box->height(), height);
    QCOMPARE(blockById(page, QStringLiteral("p"))->boxHeight(), blockHeight);
}

// The root boxes of the lines of block #b and the box of the text the line starts with, with the
// test font (ascent 0.8 em, descent 0.2 em, no leading), as "y/height/baseline y/height/baseline"
// line by line: (markup, css, the lines, the block's height). A line's box and the boxes of the
// block's own text take the height and baseline of the block's line height, then shrink to the font.
void InlineBoxTest::lineBoxesOfBlocks_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<int>("blockHeight");
    QTest::newRow("plain block") << "<p id=b>aaa</p>"
                                 << ""
                                 << "0/10/8 0/10/8" << 10;
    // The 20 px of leading go half above the font, which the box shrinks to.
    QTest::newRow("line height taller than the font") << "<p id=b style='line-height:30px'>aaa</p>"
                                                      << ""
                                                      << "10/10/8 10/10/8" << 30;
    // "aaa bbb" in the 20 px first-line font is wider than the block: the second line is in the
    // block's own 10 px font.
    QTest::newRow("first-line font") << "<p id=b>aaa bbb</p>"
                                     << "p::first-line { font-size: 20px }"
                                     << "0/20/16 0/20/16, 20/10/8 20/10/8" << 30;
    QTest::newRow("first-line line height") << "<p id=b>aaa bbb</p>"
                                            << "p::first-line { font-size: 20px; line-height: 40px }"
                                            << "10/20/16 10/20/16, 40/10/8 40/10/8" << 50;
    // The lines of an atomic inline and of a cell measure by the same rule as any block's.
    QTest::newRow("inline-block") << "<p>aa<span id=b style='display:inline-block; line-height:30px'>x</span></p>"
                                  << ""
                                  << "10/10/8 10/10/8" << 30;
    QTest::newRow("table cell") << "<table style='border-spacing:0'><tr><td id=b style='padding:0; font-size:10px; "
                                   "line-height:30px; vertical-align:top'>x</td></tr></table>"
                                << ""
                                << "10/10/8 10/10/8" << 30;
}

void InlineBoxTest::lineBoxesOfBlocks()
{
    QFETCH(QString, markup);
    QFETCH(QString, css);
    QFETCH(QString, lines);
    QFETCH(int, blockHeight);
    RenderPage page(strictDoctype + markup, pageCss + QLatin1Char(' ') + css);
    layOut(page);
    RenderBlock* block = blockById(page, QStringLiteral("b"));
    QVERIFY(block);
    auto describe = [](const InlineBox* box) {
        return QStringLiteral("%1/%2/%3").arg(box->y()).arg(box->height()).arg(box->baseline());
    };
    QStringList placed;
    for (const RootInlineBox* line : linesOf(block)) {
        const InlineBox* text = line->firstChildBox();
        QVERIFY(text && text->isTextBox());
        placed << describe(line) + QLatin1Char(' ') + describe(text);
    }
    QCOMPARE(placed.join(QStringLiteral(", ")), lines);
    QCOMPARE(block->boxHeight(), blockHeight);
}

// The flow box of the span #t and the box of its text, on the block's only line, with the test
// font (ascent 0.8 em, descent 0.2 em, no leading): (markup, css, the flow box's y, height and
// baseline, the text box's y, height and baseline, the block's height)
void InlineBoxTest::flowBoxesAndTheirTexts_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("css");
    QTest::addColumn<int>("flowY");
    QTest::addColumn<int>("flowHeight");
    QTest::addColumn<int>("flowBaseline");
    QTest::addColumn<int>("textY");
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<int>("textBaseline");
    QTest::addColumn<int>("blockHeight");
    // Borders and paddings stretch the flow box around its text and leave the line as it is.
    QTest::newRow("borders and fixed paddings")
        << "aaa<span id=t style='padding: 3px 0 5px; border-top: 2px solid; border-bottom: 1px solid'>bbb</span>"
        << "" << -5 << 21 << 13 << 0 << 10 << 8 << 10;
    QTest::newRow("paddings in em") << "aaa<span id=t style='padding: 0.5em 0 1em'>bbb</span>"
                                    << "" << -5 << 25 << 13 << 0 << 10 << 8 << 10;
    QTest::newRow("borders, no paddings")
        << "aaa<span id=t style='border-top: 2px solid; border-bottom: 1px solid'>bbb</span>"
        << "" << -2 << 13 << 10 << 0 << 10 << 8 << 10;
    // Percentages of the 100 px block.
    QTest::newRow("percentage paddings") << "aaa<span id=t style='padding: 10% 0 5%'>bbb</span>"
                                         << "" << -10 << 25 << 18 << 0 << 10 << 8 << 10;
    QTest::newRow("a percentage padding above, none below") << "aaa<span id=t style='padding-top: 10%'>bbb</span>"
                                                            << "" << -10 << 20 << 18 << 0 << 10 << 8 << 10;
    // A 30 px line-height: the half-leading of 5 px goes above and below the 20 px font, and
    // both boxes then shrink to the font.
    QTest::newRow("own font and line height") << "aaa<span id=t style='font-size: 20px; line-height: 30px'>bbb</span>"
                                              << "" << 5 << 20 << 16 << 5 << 20 << 16 << 30;
    QTest::newRow("own font and line height, padded")
        << "aaa<span id=t style='font-size: 20px; line-height: 30px; padding-top: 4px'>bbb</span>"
        << "" << 1 << 24 << 20 << 5 << 20 << 16 << 30;
    // The text of a nested span and the texts around it, all in the span's style.
    QTest::newRow("texts around a nested span") << "aaa<span id=t style='font-size: 20px'>b<i>c</i>d</span>"
                                                << "" << 0 << 20 << 16 << 0 << 20 << 16 << 20;
}

void InlineBoxTest::flowBoxesAndTheirTexts()
{
    QFETCH(QString, markup);
    QFETCH(QString, css);
    QFETCH(int, flowY);
    QFETCH(int, flowHeight);
    QFETCH(int, flowBaseline);
    QFETCH(int, textY);
    QFETCH(int, textHeight);
    QFETCH(int, textBaseline);
    QFETCH(int, blockHeight);
    RenderPage page(strictDoctype + QStringLiteral("<p id=p>%1</p>").arg(markup), pageCss + QLatin1Char(' ') + css);
    layOut(page);
    QCOMPARE(linesOf(blockById(page, QStringLiteral("p"))).size(), 1);
    auto* span = static_cast<orvel::RenderFlow*>(page.rendererById(QStringLiteral("t")));
    InlineFlowBox* flow = span ? span->firstLineBox() : nullptr;
    QVERIFY(flow);
    InlineBox* text = firstTextBoxOf(page, QStringLiteral("t"));
    QVERIFY(text);
    QCOMPARE(QList<int>({flow->y(), flow->height(), flow->baseline()}), QList<int>({flowY, flowHeight, flowBaseline}));
    QCOMPARE(QList<int>({text->y(), text->height(), text->baseline()}), QList<int>({textY, textHeight, textBaseline}));
    QCOMPARE(blockById(page, QStringLiteral("p"))->boxHeight(), blockHeight);
}

// Subscripts nested on a block's first line: each level sits 10 / 5 + 1 = 3 px below the one
// around it, as deep as the nest goes and whichever level's shift was worked out first.
void InlineBoxTest::nestedShiftsOnFirstLine_data()
{
    QTest::addColumn<int>("depth");
    QTest::newRow("a few levels") << 4;
    QTest::newRow("a deep nest") << 40;
}

void InlineBoxTest::nestedShiftsOnFirstLine()
{
    QFETCH(int, depth);
    QString markup;
    for (int level = 0; level < depth; ++level)
        markup += QStringLiteral("<span id=s%1 style='vertical-align:sub'>x").arg(level);
    markup += QString(QStringLiteral("</span>")).repeated(depth);
    RenderPage page(QStringLiteral("<p id=p style='width:2000px'>a%1</p>").arg(markup), pageCss);
    layOut(page);
    QVERIFY(blockById(page, QStringLiteral("p"))->firstLineBox()->onFirstLine());
    for (int level = 1; level < depth; ++level) {
        InlineBox* outer = firstTextBoxOf(page, QStringLiteral("s%1").arg(level - 1));
        InlineBox* inner = firstTextBoxOf(page, QStringLiteral("s%1").arg(level));
        QVERIFY(outer && inner);
        QCOMPARE(inner->root(), outer->root());
        QCOMPARE(inner->y() - outer->y(), 3);
    }
}

// How far below the block's own text the text of #s (on the first line) and of #t (on the
// second) has its baseline: a text sits on its parent's baseline, which adds the shifts of the
// inline parents around it that are not aligned to the line's top or bottom.
void InlineBoxTest::textShiftsOnFirstAndLaterLines_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("later");
    // 10 px text: sub is 10 / 5 + 1 below the baseline, super 10 / 3 + 1 above.
    QTest::newRow("sub") << ""
                         << "<span id=%1 style='vertical-align:sub'>"
                         << "</span>" << 3 << 3;
    QTest::newRow("super") << ""
                           << "<span id=%1 style='vertical-align:super'>"
                           << "</span>" << -4 << -4;
    QTest::newRow("baseline inside sub") << ""
                                         << "<span style='vertical-align:sub'><span id=%1>"
                                         << "</span></span>" << 3 << 3;
    QTest::newRow("sub inside sub") << ""
                                    << "<span style='vertical-align:sub'><span id=%1 style='vertical-align:sub'>"
                                    << "</span></span>" << 6 << 6;
    QTest::newRow("baseline inside a bold inside super") << ""
                                                         << "<span style='vertical-align:super'><b><span id=%1>"
                                                         << "</span></b></span>" << -4 << -4;
    // A parent aligned to the line's top lends no baseline shift to what it holds.
    QTest::newRow("sub inside a top-aligned span")
        << ""
        << "<span style='vertical-align:top'><span id=%1 style='vertical-align:sub'>"
        << "</span></span>" << 3 << 3;
    // The first line's shift follows the font of the block's first-line style.
    QTest::newRow("sub under a first-line font") << "p::first-line { font-size: 20px }"
                                                 << "<span id=%1 style='vertical-align:sub'>"
                                                 << "</span>" << 5 << 3;
    QTest::newRow("baseline inside sub under a first-line font") << "p::first-line { font-size: 20px }"
                                                                 << "<span style='vertical-align:sub'><span id=%1>"
                                                                 << "</span></span>" << 5 << 3;
}

void InlineBoxTest::textShiftsOnFirstAndLaterLines()
{
    QFETCH(QString, css);
    QFETCH(QString, open);
    QFETCH(QString, close);
    QFETCH(int, first);
    QFETCH(int, later);
    RenderPage page(strictDoctype
            + QStringLiteral("<p id=p>aaa %1bb%2<br>ccc %3dd%2</p>")
                  .arg(open.arg(QLatin1String("s")), close, open.arg(QLatin1String("t"))),
        pageCss + QStringLiteral(" p { width: 400px } ") + css);
    layOut(page);
    QCOMPARE(linesOf(blockById(page, QStringLiteral("p"))).size(), 2);
    auto baselineBelowBlockText = [&](const QString& id) {
        InlineBox* text = firstTextBoxOf(page, id);
        InlineBox* blockText = text ? text->root()->firstLeaf() : nullptr;
        if (!blockText || blockText->object()->parent() != blockById(page, QStringLiteral("p")))
            return 1000;
        return text->y() + text->baseline() - blockText->y() - blockText->baseline();
    };
    QVERIFY(firstTextBoxOf(page, QStringLiteral("s"))->onFirstLine());
    QVERIFY(!firstTextBoxOf(page, QStringLiteral("t"))->onFirstLine());
    QCOMPARE(baselineBelowBlockText(QStringLiteral("s")), first);
    QCOMPARE(baselineBelowBlockText(QStringLiteral("t")), later);
}

// An empty span with a larger font counts for the line in strict mode; in quirks mode it does
// not and is clamped into the line.
void InlineBoxTest::emptySpanQuirksAndStrict()
{
    const QString markup = QStringLiteral("<p id=p>aaa<span id=s style='font-size:40px'></span></p>");
    RenderPage strict(strictDoctype + markup, pageCss);
    strict.document->resetParseModes();
    strict.document->changeModes(3, 1);
    strict.document->updateRendering();
    blockById(strict, QStringLiteral("p"))->markNeedsLayout(true);
    layOut(strict);
    RenderPage quirks(markup, pageCss);
    layOut(quirks);
    QCOMPARE(blockById(quirks, QStringLiteral("p"))->boxHeight(), 10);
    QCOMPARE(strict.document->parseMode(), 3);
    QVERIFY(blockById(strict, QStringLiteral("p"))->boxHeight() >= 40);
    auto* quirkySpan = static_cast<orvel::RenderFlow*>(quirks.rendererById(QStringLiteral("s")));
    InlineFlowBox* box = quirkySpan->firstLineBox();
    QVERIFY(box);
    QVERIFY(box->y() >= 0);
    QVERIFY(box->y() + box->height() <= 10);
}

void InlineBoxTest::ellipsis()
{
    const QString css = pageCss
        + QStringLiteral(" p { width: 50px; overflow: hidden; text-overflow: ellipsis; white-space: nowrap }");
    {
        RenderPage page(QStringLiteral("<p id=p>aaaaaaaaaa</p>"), css);
        layOut(page);
        RootInlineBox* line = blockById(page, QStringLiteral("p"))->firstLineBox()->root();
        QVERIFY(line->ellipsis());
        // The text is cut at the last character that fits before the block's edge less the
        // ellipsis, and the ellipsis follows right after it.
        QVERIFY(line->ellipsis()->width() > 0);
        const int edge = 50 - line->ellipsis()->width();
        QCOMPARE(line->ellipsis()->x(), edge / 10 * 10);
        QCOMPARE(line->ellipsis()->ellipsisText().string(), QString(QChar(0x2026)));
        // A relayout takes the old ellipsis away before placing a new one.
        blockById(page, QStringLiteral("p"))->markNeedsLayout(true);
        layOut(page);
        QVERIFY(blockById(page, QStringLiteral("p"))->firstLineBox()->root()->ellipsis());
    }
    {
        // A line that fits gets none.
        RenderPage page(QStringLiteral("<p id=p>aaa</p>"), css);
        layOut(page);
        QVERIFY(!blockById(page, QStringLiteral("p"))->firstLineBox()->root()->ellipsis());
    }
    {
        // An image is never covered: a line of only an image crossing the edge gets none.
        RenderPage page(QStringLiteral("<p id=p><img src='' style='width:80px;height:10px'></p>"), css);
        layOut(page);
        RootInlineBox* line = blockById(page, QStringLiteral("p"))->firstLineBox()->root();
        QVERIFY(line);
        QVERIFY(!line->ellipsis());
    }
}

void InlineBoxTest::hitTesting()
{
    RenderPage page(QStringLiteral("<p id=p>aa<span id=s style='padding:0 10px'>bb</span>cc</p>"), pageCss);
    layOut(page);
    RootInlineBox* line = blockById(page, QStringLiteral("p"))->firstLineBox()->root();
    // The span's padding belongs to the span.
    orvel::HitTestRecord inPadding;
    QVERIFY(line->hitBox(inPadding, 25, 5, 0, 0));
    QCOMPARE(inPadding.innerNode, static_cast<DOM::NodeImpl*>(page.byId(QStringLiteral("s"))));
    orvel::HitTestRecord below;
    QVERIFY(!line->hitBox(below, 25, 15, 0, 0));
    // leafAtX: before the line, inside and past its end.
    QCOMPARE(line->leafAtX(-5, 0), line->firstLeaf());
    QCOMPARE(line->leafAtX(500, 0), line->lastLeaf());
    InlineBox* middle = line->leafAtX(35, 0);
    QVERIFY(middle && middle->isTextBox());
    QCOMPARE(middle->object()->parent(), page.rendererById(QStringLiteral("s")));
}

// Each line stores where the next starts; removing that object clears the break and makes the
// earlier lines that ended there stale.
void InlineBoxTest::breakInfoAndForgetting()
{
    RenderPage page(QStringLiteral("<p id=p>aaa bbb<br>ccc<b id=b>ddd</b></p>"), pageCss);
    layOut(page);
    RenderBlock* block = blockById(page, QStringLiteral("p"));
    const QList<RootInlineBox*> lines = linesOf(block);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0]->endsAtHardBreak());
    QVERIFY(!lines[1]->endsAtHardBreak());
    QVERIFY(lines[0]->breakObject() && lines[0]->breakObject()->isTextObject());
    QCOMPARE(lines[0]->breakOffset(), 0);
    QVERIFY(!lines[1]->breakObject());
    QCOMPARE(lines[0]->blockHeightAfter(), 10);
    QCOMPARE(lines[1]->blockHeightAfter(), 20);
    const orvel::DirectionStatus status = lines[0]->breakStatusUnpacked();
    QCOMPARE(
        int(lines[0]->breakStatus() & 0x7fff), int(status.end) | int(status.lastStrong) << 5 | int(status.last) << 10);

    orvel::RenderObject* cText = lines[0]->breakObject();
    lines[1]->forgetBreakObject(cText);
    QVERIFY(!lines[0]->breakObject());
    QCOMPARE(int(lines[0]->breakStatus() & 0x7fff), int(RootInlineBox::clearedBreakStatus));
    QVERIFY(lines[0]->isStale());
}

void InlineBoxTest::detachAndReattach()
{
    RenderPage page(QStringLiteral("<p id=p>aa <span id=s>bbbbbbb cccccccc</span> <span id=i "
                                   "style='display:inline-block;width:10px;height:10px'></span></p>"),
        pageCss);
    layOut(page);
    RenderBlock* block = blockById(page, QStringLiteral("p"));
    auto* span = static_cast<orvel::RenderFlow*>(page.rendererById(QStringLiteral("s")));
    auto* image = static_cast<orvel::RenderBox*>(page.rendererById(QStringLiteral("i")));
    const QList<RootInlineBox*> lines = linesOf(block);
    QCOMPARE(lines.size(), 2);
    InlineBox* holder = image->placeholderBox();
    QVERIFY(holder && holder->root() == lines[1]);
    InlineFlowBox* spanOnSecond = static_cast<InlineFlowBox*>(span->lastLineBox());

    lines[1]->detachFromObject();
    QCOMPARE(block->lastLineBox(), static_cast<InlineFlowBox*>(lines[0]));
    QCOMPARE(span->lastLineBox(), span->firstLineBox());
    QVERIFY(!image->placeholderBox());
    QVERIFY(lines[1]->isDetached() && spanOnSecond->isDetached() && holder->isDetached());

    lines[1]->reattachToObject();
    QCOMPARE(block->lastLineBox(), static_cast<InlineFlowBox*>(lines[1]));
    QCOMPARE(span->lastLineBox(), spanOnSecond);
    QCOMPARE(image->placeholderBox(), holder);
    QVERIFY(!lines[1]->isDetached() && !holder->isDetached());
}

QTEST_MAIN(InlineBoxTest)
#include "tst_inline_box.moc"
