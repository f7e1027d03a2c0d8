// Where lines end: white-space modes, collapsing, soft hyphens, the Chinese and Japanese rules,
// floats met in a line and static positions of positioned objects. The test font makes every
// character 10 px wide at 10 px, so a 100 px paragraph holds ten.

#include "line_fixture.h"

#include "core/character_data_impl.h"
#include "core/element_impl.h"
#include "rendering/break_opportunity.h"
#include "rendering/render_box.h"
#include "style/render_style.h"

#include <QtTest>

using orvel::RenderBlock;
using orvel::RootInlineBox;

namespace {

const QString pageCss = QStringLiteral("body { margin: 0 } p { margin: 0; font-size: 10px; width: 100px }");

// Long enough for the width-bounds walk to keep the widths before its spaces, with words of
// many lengths: one line holds up to three of them, and one fills a line exactly.
const QString longText
    = QStringLiteral("aa bbbb c dddddd eee ffffffff gg hhhhh iiiiiii j kkkkkk llll mmmmmmmmm nn ooo pppp");
// Its lines in a paragraph of its own, after the first line.
const QString longTextRest
    = QStringLiteral("ffffffff:80|gg hhhhh:80|iiiiiii j:90|kkkkkk:60|llll:40|mmmmmmmmm:90|nn ooo:60|pppp:40");

} // namespace

class LineBreakingTest : public QObject {
    Q_OBJECT

private slots:
    void whiteSpaceModes_data();
    void whiteSpaceModes();
    void collapsing_data();
    void collapsing();
    void wholeTexts_data();
    void wholeTexts();
    void textsSpanningLines_data();
    void textsSpanningLines();
    void editedTextSpanningLines_data();
    void editedTextSpanningLines();
    void cjk_data();
    void cjk();
    void breakOpportunities_data();
    void breakOpportunities();
    void floatsInLines();
    void staticPositions_data();
    void staticPositions();
    void paddedInlineMakesLineNonEmpty();
};

// A table of (paragraph style, content, lines joined by "|").
void LineBreakingTest::whiteSpaceModes_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lines");
    QTest::newRow("normal wraps at spaces") << ""
                                            << "aaa bbb ccc ddd"
                                            << "aaa bbb|ccc ddd";
    QTest::newRow("normal fills exactly") << ""
                                          << "aaaaa bbbb cc"
                                          << "aaaaa bbbb|cc";
    QTest::newRow("pre ends lines only at line feeds") << "white-space:pre"
                                                       << "aaa bbb ccc ddd\nee"
                                                       << "aaa bbb ccc ddd|ee";
    QTest::newRow("nowrap keeps one line") << "white-space:nowrap"
                                           << "aaa bbb ccc ddd"
                                           << "aaa bbb ccc ddd";
    // Style sheets cannot ask for the engine's own mode; it is set on the computed styles below.
    QTest::newRow("-orvel-nowrap keeps one line") << "-orvel-nowrap"
                                                  << "aaa bbb ccc ddd"
                                                  << "aaa bbb ccc ddd";
    QTest::newRow("pre-wrap keeps both spaces and wraps") << "white-space:pre-wrap"
                                                          << "aaa  bbb ccc"
                                                          << "aaa  bbb| ccc";
    QTest::newRow("pre-line collapses spaces, ends at line feeds") << "white-space:pre-line"
                                                                   << "aaa   bbb\nccc"
                                                                   << "aaa bbb|ccc";
    QTest::newRow("a long word stays whole") << ""
                                             << "aaaaaaaaaaaaaa bb"
                                             << "aaaaaaaaaaaaaa|bb";
    QTest::newRow("break-word splits the first word") << "word-wrap:break-word"
                                                      << "aaaaaaaaaaaaaa"
                                                      << "aaaaaaaaaa|aaaa";
    QTest::newRow("break-word leaves fitting words alone") << "word-wrap:break-word"
                                                           << "aaa bbb ccc"
                                                           << "aaa bbb|ccc";
    QTest::newRow("a word-break element offers a break") << ""
                                                         << "aaaaaaaa<wbr>bbbbbbbb"
                                                         << "aaaaaaaa|bbbbbbbb";
    QTest::newRow("a word-break element where the line fits") << ""
                                                              << "aaa<wbr>bbb"
                                                              << "aaabbb";
    QTest::newRow("no-break space never breaks") << ""
                                                 << "aaa\u00a0bbb\u00a0ccc dd"
                                                 << "aaa\u00a0bbb\u00a0ccc|dd";
    // Spacing widens the parts of a text measured at each break.
    QTest::newRow("nine characters fit") << ""
                                         << "aaaa bbbb"
                                         << "aaaa bbbb";
    QTest::newRow("letter spacing moves a word down") << "letter-spacing:2px"
                                                      << "aaaa bbbb"
                                                      << "aaaa|bbbb";
    QTest::newRow("word spacing moves a word down") << "word-spacing:20px"
                                                    << "aaaa bbbb"
                                                    << "aaaa|bbbb";
    // Words are passed eight characters at a time: what ends one past the first eight still counts.
    QTest::newRow("a space after nine letters") << ""
                                                << "aaaaaaaaa bbb"
                                                << "aaaaaaaaa|bbb";
    QTest::newRow("a soft hyphen after nine letters") << ""
                                                      << "aaaaaaaaa\u00adbbbb"
                                                      << "aaaaaaaaa\u00ad|bbbb";
    QTest::newRow("ideographs after eight letters") << ""
                                                    << "aaaaaaaa\u4e00\u4e01\u4e02\u4e03"
                                                    << "aaaaaaaa\u4e00\u4e01|\u4e02\u4e03";
    QTest::newRow("a kept line feed after nine letters") << "white-space:pre-wrap"
                                                         << "aaaaaaaaa\nbb"
                                                         << "aaaaaaaaa|bb";
}

void LineBreakingTest::whiteSpaceModes()
{
    QFETCH(QString, style);
    QFETCH(QString, text);
    QFETCH(QString, lines);
    const bool engineMode = style == QLatin1String("-orvel-nowrap");
    RenderPage page(QStringLiteral("<p id=p style='%1'>%2</p>").arg(engineMode ? QString() : style, text), pageCss);
    RenderBlock* block = blockById(page, QStringLiteral("p"));
    QVERIFY(block);
    if (engineMode) {
        for (orvel::RenderObject* o = block; o; o = o->nextInTreeOrder())
            o->style()->setWhiteSpace(orvel::RenderStyle::OrvelNoWrap);
    }
    layOut(page);
    QCOMPARE(linesText(block), lines);
}

// Collapsed spaces leave the text boxes; a soft hyphen is drawn only where the line breaks.
void LineBreakingTest::collapsing_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<int>("firstLineWidth");
    QTest::newRow("double space keeps one") << ""
                                            << "aa  bb"
                                            << "aa bb" << 50;
    QTest::newRow("spaces at a line end disappear") << ""
                                                    << "aaa bbb   ccc ddd"
                                                    << "aaa bbb|ccc ddd" << 70;
    QTest::newRow("spaces across elements collapse") << ""
                                                     << "aa <b> bb</b>"
                                                     << "aa bb" << 50;
    QTest::newRow("trailing space at the end of content goes") << ""
                                                               << "aa bb "
                                                               << "aa bb" << 50;
    QTest::newRow("soft hyphen without a break is invisible") << ""
                                                              << "aaaa\u00adbbbb"
                                                              << "aaaabbbb" << 80;
    QTest::newRow("soft hyphen at the break is drawn") << "width:60px"
                                                       << "aaaa\u00adbbbb"
                                                       << "aaaa\u00ad|bbbb" << 40;
}

void LineBreakingTest::collapsing()
{
    QFETCH(QString, style);
    QFETCH(QString, markup);
    QFETCH(QString, lines);
    QFETCH(int, firstLineWidth);
    RenderPage page(QStringLiteral("<p id=p style='%1'>%2</p>").arg(style, markup), pageCss);
    layOut(page);
    RenderBlock* block = blockById(page, QStringLiteral("p"));
    QVERIFY(block && block->firstLineBox());
    QCOMPARE(linesText(block), lines);
    QCOMPARE(block->firstLineBox()->width(), firstLineWidth);
}

// Each line's text and width.
QString linesAndWidths(const RenderBlock* block)
{
    QStringList out;
    for (RootInlineBox* line : linesOf(block))
        out << QStringLiteral("%1:%2").arg(lineText(line)).arg(line->width());
    return out.join(QLatin1Char('|'));
}

// The row's markup in a paragraph, under the page's style and the row's, breaks into the row's
// lines with their widths.
void compareRowLines()
{
    QFETCH(QString, css);
    QFETCH(QString, markup);
    QFETCH(QString, lines);
    RenderPage page(QStringLiteral("<p id=p>%1</p>").arg(markup), pageCss + QLatin1Char(' ') + css);
    layOut(page);
    QCOMPARE(linesAndWidths(blockById(page, QStringLiteral("p"))), lines);
}

// Texts that a line takes whole, between elements: the last space in one is where the line may
// end, what follows that space still counts, and spaces collapse across the texts.
void LineBreakingTest::wholeTexts_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("lines");
    QTest::newRow("the line ends at the last space of a text before") << ""
                                                                      << "aaa <b>bb cc</b>dddddd"
                                                                      << "aaa bb:60|ccdddddd:80";
    QTest::newRow("the word after the last space counts") << ""
                                                          << "aa <b>b cccc</b>ddd"
                                                          << "aa b:40|ccccddd:70";
    QTest::newRow("a text without spaces continues a word") << ""
                                                            << "aaaa <b>bbb</b><i>ccc</i>d"
                                                            << "aaaa:40|bbbcccd:70";
    QTest::newRow("texts filling the line exactly") << ""
                                                    << "aaa <b>bb cc</b> d"
                                                    << "aaa bb cc:90|d:10";
    QTest::newRow("a text of one space between words") << ""
                                                       << "aa<b> </b>bb"
                                                       << "aa bb:50";
    QTest::newRow("a space alone makes no line") << ""
                                                 << "<b> </b>"
                                                 << "";
    QTest::newRow("a space starting a text after one ending it") << ""
                                                                 << "aa <b>bb </b> cc"
                                                                 << "aa bb cc:80";
    QTest::newRow("spaces in a row are collapsed") << ""
                                                   << "aa <b>bb  cc</b> dd"
                                                   << "aa bb cc:80|dd:20";
    QTest::newRow("a line feed in a text") << ""
                                           << "aa <b>bb\ncc</b> dd"
                                           << "aa bb cc:80|dd:20";
    QTest::newRow("a soft hyphen in a text") << ""
                                             << "aa <b>bb\u00adcc</b>dddd"
                                             << "aa bb\u00ad:50|ccdddd:60";
    // The bold text keeps its own font on the first line.
    QTest::newRow("the first line in its own font") << "p::first-line { font-size: 20px }"
                                                    << "aaa <b>bb</b> cc"
                                                    << "aaa bb:100|cc:20";
    QTest::newRow("beside a float") << ".f { float: left; width: 30px; height: 10px }"
                                    << "<span class=f></span>aa <b>bb cc</b> dd"
                                    << "aa bb:50|cc dd:50";
    QTest::newRow("pre texts side by side") << ".pre { white-space: pre }"
                                            << "<span class=pre>aa  bb</span><span class=pre>  cc dd</span>"
                                            << "aa  bb  cc dd:130";
    QTest::newRow("pre spaces before a normal space") << ".pre { white-space: pre }"
                                                      << "<span class=pre>aa  </span> bb"
                                                      << "aa bb:50";
    QTest::newRow("pre spaces after a normal space") << ".pre { white-space: pre }"
                                                     << "aa <span class=pre>  bb</span>"
                                                     << "aa   bb:70";
}

void LineBreakingTest::wholeTexts()
{
    compareRowLines();
}

// A text that goes on over several lines, from its start and from inside it, after other content
// on the line, beside floats, and where its words or the line leave no space to fit.
void LineBreakingTest::textsSpanningLines_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("lines");
    const QString lines = QStringLiteral("aa bbbb c:90|dddddd eee:100|") + longTextRest;
    QTest::newRow("a text alone") << "" << longText << lines;
    QTest::newRow("after a word of another text")
        << "" << QStringLiteral("xxxx <b>%1</b>").arg(longText)
        << QStringLiteral("xxxx aa:70|bbbb c:60|dddddd eee:100|") + longTextRest;
    QTest::newRow("starting with a space after a text ending with one")
        << "" << QStringLiteral("xxxx <b> %1</b>").arg(longText)
        << QStringLiteral("xxxx aa:70|bbbb c:60|dddddd eee:100|") + longTextRest;
    QTest::newRow("before a text on its last line") << "" << QStringLiteral("%1 <b>zz</b>").arg(longText)
                                                    << QStringLiteral("aa bbbb c:90|dddddd eee:100|")
            + QString(longTextRest).replace(QLatin1String("pppp:40"), QLatin1String("pppp zz:70"));
    QTest::newRow("inside an inline with a left padding")
        << "" << QStringLiteral("<span style='padding-left:30px'>%1</span>").arg(longText)
        << QStringLiteral("aa bbbb:100|c dddddd:80|eee:30|") + longTextRest;
    QTest::newRow("beside a float two lines high")
        << ".f { float: left; width: 30px; height: 20px }" << QStringLiteral("<span class=f></span>%1").arg(longText)
        << QStringLiteral("aa bbbb:70|c:10|dddddd eee:100|") + longTextRest;
    QTest::newRow("a first word wider than the space beside a float")
        << ".f { float: left; width: 30px; height: 10px }"
        << QStringLiteral("<span class=f></span>mmmmmmmmm %1").arg(longText) << QStringLiteral("mmmmmmmmm:90|") + lines;
    QTest::newRow("a first word wider than the line")
        << "" << QStringLiteral("qqqqqqqqqqqqqq %1").arg(longText) << QStringLiteral("qqqqqqqqqqqqqq:140|") + lines;
    QTest::newRow("a word wider than the line inside")
        << "" << QString(longText).replace(QLatin1String("ffffffff"), QLatin1String("qqqqqqqqqqqqqq"))
        << QString(lines).replace(QLatin1String("ffffffff:80"), QLatin1String("qqqqqqqqqqqqqq:140"));
    QTest::newRow("spaces in a row collapsed")
        << "" << QString(longText).replace(QLatin1String(" c "), QLatin1String("  c   ")) << lines;
    // The indent narrows the first line; a line's width leaves it out.
    QTest::newRow("a first line indented")
        << "p { text-indent: 20px }" << longText << QStringLiteral("aa bbbb:70|c dddddd:80|eee:30|") + longTextRest;
    QTest::newRow("in a right-to-left paragraph") << "p { direction: rtl }" << longText << lines;
    // The indent comes off the right edge there, and narrows the first line just as much.
    QTest::newRow("a first line indented in a right-to-left paragraph")
        << "p { direction: rtl; text-indent: 20px }" << longText
        << QStringLiteral("aa bbbb:70|c dddddd:80|eee:30|") + longTextRest;
    // Lines with a space between words are stretched to the full width, the last line not.
    QTest::newRow("justified") << "p { text-align: justify }" << longText
                               << QStringLiteral("aa bbbb c:100|dddddd eee:100|ffffffff:80|gg hhhhh:100|iiiiiii j:100|"
                                                 "kkkkkk:60|llll:40|mmmmmmmmm:90|nn ooo:100|pppp:40");
    QTest::newRow("nowrap") << "p { white-space: nowrap }" << longText
                            << longText + QStringLiteral(":%1").arg(longText.length() * 10);
    // Its first line in another font, then the text's own from inside it.
    QTest::newRow("the first line in its own font") << "p::first-line { font-size: 20px }" << longText
                                                    << QStringLiteral("aa:40|bbbb c:60|dddddd eee:100|") + longTextRest;
    QTest::newRow("letter spacing")
        << "p { letter-spacing: 1px }" << longText
        << QStringLiteral("aa bbbb c:99|dddddd:66|eee:33|ffffffff:88|gg hhhhh:88|iiiiiii j:99|kkkkkk:66|llll:44|"
                          "mmmmmmmmm:99|nn ooo:66|pppp:44");
}

void LineBreakingTest::textsSpanningLines()
{
    compareRowLines();
}

// A long text changed by script after it was laid out breaks as the same text on a new page: its
// width bounds are walked again only from near the change, and the lines found from them.
void LineBreakingTest::editedTextSpanningLines_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    const QString text = QStringList {longText, longText, longText, longText}.join(QLatin1Char(' '));
    const int spaceNearEnd = text.indexOf(QLatin1Char(' '), 300);
    QTest::newRow("a word typed near the end") << 300 << 0 << "xx ";
    QTest::newRow("a space deleted near the end") << spaceNearEnd << 1 << "";
    QTest::newRow("a second space typed near the end") << spaceNearEnd << 0 << " ";
    QTest::newRow("a letter beyond Latin-1 typed near the end") << 300 << 0 << "\u0101";
    QTest::newRow("a word typed at the start") << 0 << 0 << "xx ";
    QTest::newRow("shortened below the length kept for") << 40 << int(text.length()) - 40 << "";
    QTest::newRow("a long word in place of the end") << 290 << int(text.length()) - 290 << "qqqqqqqqqqqqqqqq";
}

void LineBreakingTest::editedTextSpanningLines()
{
    QFETCH(int, offset);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    const QString text = QStringList {longText, longText, longText, longText}.join(QLatin1Char(' '));
    RenderPage page(QStringLiteral("<p id=p>%1</p>").arg(text), pageCss);
    layOut(page);
    auto* node = static_cast<DOM::CharacterDataImpl*>(page.byId(QStringLiteral("p"))->firstChild());
    int exceptionCode = 0;
    node->deleteData(offset, removed, exceptionCode);
    node->insertData(offset, DOM::DOMString(inserted), exceptionCode);
    QCOMPARE(exceptionCode, 0);
    page.document->updateRendering();
    layOut(page);

    const QString edited = QString(text).replace(offset, removed, inserted);
    RenderPage fresh(QStringLiteral("<p id=p>%1</p>").arg(edited), pageCss);
    layOut(fresh);
    // The two pages' texts are different objects; where the lines break in them is compared.
    const auto geometry = [](const RenderPage& of) {
        return lineGeometry(blockById(of, QStringLiteral("p")))
            .replace(QRegularExpression(QStringLiteral("break [0-9a-f]+@")), QStringLiteral("break @"));
    };
    QCOMPARE(geometry(page), geometry(fresh));
    QVERIFY(linesOf(blockById(page, QStringLiteral("p"))).size() > 1);
}

// Ideographs break anywhere, except before closing and other punctuation and the characters
// that may not start a line, and after opening brackets and the characters that may not end one.
void LineBreakingTest::cjk_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("lines");
    QTest::newRow("between ideographs") << "\u4e00\u4e01\u4e02\u4e03" << 20 << "\u4e00\u4e01|\u4e02\u4e03";
    QTest::newRow("not before a full stop")
        << "\u4e00\u4e01\u4e02\u3002\u4e03\u4e04" << 30 << "\u4e00\u4e01|\u4e02\u3002\u4e03|\u4e04";
    QTest::newRow("not before a closing bracket") << "\u4e00\u4e01\u3009\u4e02" << 20 << "\u4e00|\u4e01\u3009|\u4e02";
    QTest::newRow("not after an opening bracket") << "\u4e00\u3008\u4e01\u4e02" << 20 << "\u4e00|\u3008\u4e01|\u4e02";
    QTest::newRow("not before a small kana") << "\u4e00\u4e01\u3041\u4e02" << 20 << "\u4e00|\u4e01\u3041|\u4e02";
    // The dollar sign itself offers no break before it (it is outside the ideograph ranges).
    QTest::newRow("not after a full-width dollar") << "\u4e00\uff04\u4e01\u4e02" << 20 << "\u4e00\uff04\u4e01|\u4e02";
}

void LineBreakingTest::cjk()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, lines);
    RenderPage page(QStringLiteral("<p id=p style='width:%1px'>%2</p>").arg(width).arg(text), pageCss);
    layOut(page);
    QCOMPARE(linesText(blockById(page, QStringLiteral("p"))), lines);
}

// Single characters: Latin-1 and the characters beyond it are answered by different paths.
void LineBreakingTest::breakOpportunities_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("opportunity");
    QTest::newRow("space") << "a b" << 1 << true;
    QTest::newRow("line feed") << "a\nb" << 1 << true;
    QTest::newRow("tab") << "a\tb" << 1 << false;
    QTest::newRow("no-break space") << "a\u00a0b" << 1 << false;
    QTest::newRow("last Latin-1 character") << "a\u00ffb" << 1 << false;
    QTest::newRow("first beyond Latin-1") << "a\u0100b" << 1 << false;
    QTest::newRow("en space") << "a\u2002b" << 1 << true;
    QTest::newRow("ideograph after an ideograph") << "\u4e00\u4e01" << 1 << true;
    QTest::newRow("ideograph at the start") << "\u4e00\u4e01" << 0 << false;
    QTest::newRow("space past the end") << "a " << 2 << false;
    QTest::newRow("before the start") << " a" << -1 << false;
}

void LineBreakingTest::breakOpportunities()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(bool, opportunity);
    QCOMPARE(orvel::isBreakOpportunity(text.constData(), index, text.length()), opportunity);
    QVERIFY(!orvel::isBreakOpportunity(nullptr, index, text.length()));
}

void LineBreakingTest::floatsInLines()
{
    const QString floatCss = pageCss + QStringLiteral(" .f { float: left; height: 10px }");
    {
        // A float that fits beside the line shortens it at once.
        RenderPage page(
            QStringLiteral("<p id=p>aaa <span class=f style='width:30px'></span>bbb ccc ddd</p>"), floatCss);
        layOut(page);
        RenderBlock* block = blockById(page, QStringLiteral("p"));
        QCOMPARE(linesText(block), QStringLiteral("aaa bbb|ccc ddd"));
        QCOMPARE(linesOf(block).first()->x(), 30);
        QCOMPARE(linesOf(block).at(1)->x(), 0);
    }
    {
        // One too wide for the rest of the line waits below it and the line keeps its width.
        RenderPage page(
            QStringLiteral("<p id=p>aaa bbb <span id=f class=f style='width:50px'></span>ccc dd ee</p>"), floatCss);
        layOut(page);
        RenderBlock* block = blockById(page, QStringLiteral("p"));
        QCOMPARE(linesText(block), QStringLiteral("aaa bbb|ccc|dd ee"));
        QCOMPARE(linesOf(block).first()->x(), 0);
        orvel::RenderObject* floatBox = page.rendererById(QStringLiteral("f"));
        QCOMPARE(floatBox->yPosition(), 10);
        QCOMPARE(linesOf(block).at(1)->x(), 50);
    }
    {
        // A first word wider than the room beside a float moves the line below it.
        RenderPage page(
            QStringLiteral("<p id=p><span class=f style='width:80px;height:20px'></span>aaaaa bb</p>"), floatCss);
        layOut(page);
        RenderBlock* block = blockById(page, QStringLiteral("p"));
        QCOMPARE(linesText(block), QStringLiteral("aaaaa bb"));
        QCOMPARE(linesOf(block).first()->y(), 20);
        QCOMPARE(linesOf(block).first()->x(), 0);
    }
}

// An absolutely positioned object with auto offsets takes the line's top at the line start and
// the line's bottom after content on it.
void LineBreakingTest::staticPositions_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("boxY");
    QTest::newRow("at the first line's start") << "<span id=a class=a></span>aaa bbb ccc" << 0;
    QTest::newRow("after text on the first line") << "aaa <span id=a class=a></span>bbb ccc" << 10;
    QTest::newRow("at the second line's start") << "aaa bbb<br><span id=a class=a></span>ccc" << 10;
    QTest::newRow("after text on the second line") << "aaa bbb<br>ccc <span id=a class=a></span>dd" << 20;
}

void LineBreakingTest::staticPositions()
{
    QFETCH(QString, markup);
    QFETCH(int, boxY);
    RenderPage page(QStringLiteral("<p id=p>%1</p>").arg(markup),
        pageCss + QStringLiteral(" .a { position: absolute; width: 5px; height: 5px }"));
    layOut(page);
    auto* positioned = static_cast<orvel::RenderBox*>(page.rendererById(QStringLiteral("a")));
    QVERIFY(positioned && positioned->placeholderBox());
    QCOMPARE(positioned->placeholderBox()->y(), boxY);
}

void LineBreakingTest::paddedInlineMakesLineNonEmpty()
{
    RenderPage page(
        QStringLiteral("<p id=p><span style='padding-left:30px'></span></p><p id=q><span></span></p>"), pageCss);
    layOut(page);
    QCOMPARE(linesOf(blockById(page, QStringLiteral("p"))).size(), 1);
    QCOMPARE(blockById(page, QStringLiteral("p"))->firstLineBox()->width(), 30);
    // Without an edge the empty inline takes no line and no height.
    QCOMPARE(linesOf(blockById(page, QStringLiteral("q"))).size(), 0);
    QCOMPARE(blockById(page, QStringLiteral("q"))->boxHeight(), 0);
}

QTEST_MAIN(LineBreakingTest)
#include "tst_line_breaking.moc"
