// Line-break elements: the empty lines they leave, their clear value and the hard-break mark.

#include "line_fixture.h"

#include "core/element_impl.h"
#include "rendering/render_br.h"

#include <QtTest>

using orvel::RenderBlock;
using orvel::RootInlineBox;

namespace {

const QString pageCss = QStringLiteral(
    "body { margin: 0 } p { margin: 0; font-size: 10px; width: 100px } .f { float: left; width: 20px; height: 30px }");

} // namespace

class BRTest : public QObject {
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void object();
    void breakAfterOverwideStart();
};

// (markup, lines, the lines' tops, whether each ends at a line break, the block's height)
void BRTest::lines_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QList<int>>("tops");
    QTest::addColumn<QList<bool>>("hardBreaks");
    QTest::addColumn<int>("height");
    QTest::newRow("one break") << "aaa<br>bbb"
                               << "aaa|bbb" << QList<int> {0, 10} << QList<bool> {true, false} << 20;
    // Two breaks leave one line height of empty space without a line box.
    QTest::newRow("two breaks") << "aaa<br><br>bbb"
                                << "aaa|bbb" << QList<int> {0, 20} << QList<bool> {true, false} << 30;
    // The text before the break filled its line exactly: the break starts the next line and
    // still leaves one empty line.
    QTest::newRow("break after an exactly full line")
        << "aaaaaaaaaa <br>bbb"
        << "aaaaaaaaaa|bbb" << QList<int> {0, 20} << QList<bool> {false, false} << 30;
    QTest::newRow("break at the start of the block") << "<br>aaa"
                                                     << "aaa" << QList<int> {10} << QList<bool> {false} << 20;
    QTest::newRow("break at the end of the block") << "aaa<br>"
                                                   << "aaa" << QList<int> {0} << QList<bool> {true} << 10;
    // clear: both moves the next line below the float.
    QTest::newRow("clear both below a float") << "<span class=f></span>aaa<br style='clear:both'>bbb"
                                              << "aaa|bbb" << QList<int> {0, 30} << QList<bool> {true, false} << 40;
    QTest::newRow("break without clear beside a float")
        << "<span class=f></span>aaa<br>bbb"
        << "aaa|bbb" << QList<int> {0, 10} << QList<bool> {true, false} << 20;
}

void BRTest::lines()
{
    QFETCH(QString, markup);
    QFETCH(QString, lines);
    QFETCH(QList<int>, tops);
    QFETCH(QList<bool>, hardBreaks);
    QFETCH(int, height);
    RenderPage page(QStringLiteral("<p id=p>%1</p>").arg(markup), pageCss);
    layOut(page);
    RenderBlock* block = blockById(page, QStringLiteral("p"));
    QCOMPARE(linesText(block), lines);
    QList<int> actualTops;
    QList<bool> actualBreaks;
    for (RootInlineBox* line : linesOf(block)) {
        actualTops << line->y();
        actualBreaks << line->endsAtHardBreak();
    }
    QCOMPARE(actualTops, tops);
    QCOMPARE(actualBreaks, hardBreaks);
    QCOMPARE(block->boxHeight(), height);
}

void BRTest::object()
{
    RenderPage page(QStringLiteral("<p id=p>aaa<br id=b>bbb</p>"), pageCss);
    layOut(page);
    orvel::RenderObject* br = page.rendererById(QStringLiteral("b"));
    QVERIFY(br && br->isLineBreakObject());
    QCOMPARE(QString::fromLatin1(br->debugClassName()), QStringLiteral("RenderBR"));
    QCOMPARE(static_cast<orvel::RenderText*>(br)->text().string(), QStringLiteral("\n"));
    // No box of its own in a line, no size, and carets before and after it.
    QVERIFY(!static_cast<orvel::RenderText*>(br)->firstTextBox());
    QCOMPARE(br->boxWidth(), 0);
    QCOMPARE(br->boxHeight(), 0);
    QCOMPARE(br->minimumWidth(), 0);
    QCOMPARE(br->maximumWidth(), 0);
    QCOMPARE(br->firstCaretOffset(), 0L);
    QCOMPARE(br->lastCaretOffset(), 1L);
    QCOMPARE(static_cast<orvel::RenderText*>(br)->textWidth(0, 1, &br->style()->fontData()), 0);
    const DOM::Position position = br->positionAtPoint(500, 5);
    QCOMPARE(position.node(), static_cast<DOM::NodeImpl*>(page.byId(QStringLiteral("b"))));
    QCOMPARE(position.offset(), 0L);
}

// A line break after an inline edge already wider than the block ends that line before it; the
// layout still moves on and lays out what follows.
void BRTest::breakAfterOverwideStart()
{
    RenderPage page(
        QStringLiteral("<p id=p style='width:20px'><span style='padding-left:30px'></span><br>aa</p>"), pageCss);
    layOut(page);
    RenderBlock* block = blockById(page, QStringLiteral("p"));
    QVERIFY(linesText(block).endsWith(QStringLiteral("aa")));
}

QTEST_MAIN(BRTest)
#include "tst_br.moc"
