// A block's intrinsic widths: the narrowest it lays out in without overflowing and its width with
// no line broken, from inline content or block children, adjusted by its own style. The test font
// gives every character (the space too) an advance of one em: 10 px here.

#include "line_fixture.h"
#include "table_fixture.h"

#include <QtTest>

class IntrinsicWidthsTest : public QObject {
    Q_OBJECT

private slots:
    void widths_data();
    void widths();
    void percentTableInQuirksMode_data();
    void percentTableInQuirksMode();
    void shrinkToFit();
};

void IntrinsicWidthsTest::widths_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("minWidth"); // of the element with id t
    QTest::addColumn<int>("maxWidth");
    QTest::newRow("words") << "<div id=t>aa bbb c</div>" << 30 << 80;
    QTest::newRow("trailing space not counted") << "<div id=t>aa bb </div>" << 20 << 50;
    QTest::newRow("nowrap") << "<div id=t style='white-space: nowrap'>aa bbb</div>" << 60 << 60;
    QTest::newRow("pre keeps its trailing space") << "<div id=t style='white-space: pre'>aa </div>" << 30 << 30;
    QTest::newRow("fixed width") << "<div id=t style='width: 50px'>aaaaaaaa</div>" << 50 << 50;
    QTest::newRow("fixed width plus padding and border")
        << "<div id=t style='width: 50px; padding: 0 5px; border-left: 3px solid'>aaaaaaaa</div>" << 63 << 63;
    QTest::newRow("border-box width") << "<div id=t style='width: 50px; padding: 0 5px; box-sizing: border-box'>a</div>"
                                      << 50 << 50;
    QTest::newRow("zero width ignored") << "<div id=t style='width: 0'>aa bbb</div>" << 30 << 60;
    QTest::newRow("min-width raises both") << "<div id=t style='min-width: 70px'>aa bbb</div>" << 70 << 70;
    QTest::newRow("max-width below min-width")
        << "<div id=t style='min-width: 80px; max-width: 40px'>aa</div>" << 40 << 40;
    QTest::newRow("text-indent on the first word") << "<div id=t style='text-indent: 20px'>aa bbb</div>" << 40 << 80;
    QTest::newRow("inline edges join the word")
        << "<div id=t>a<span style='padding-left: 10px; padding-right: 5px'>bb</span>c</div>" << 55 << 55;
    QTest::newRow("inline margins and borders")
        << "<div id=t>a <span style='margin-left: 4px; border-right: 2px solid'>bb</span></div>" << 26 << 46;
    QTest::newRow("line break") << "<div id=t>aaa<br>b c</div>" << 30 << 30;
    QTest::newRow("inline-block breaks the word line")
        << "<div id=t>aa<span style='display: inline-block; width: 30px'></span>bbbb</div>" << 40 << 90;
    QTest::newRow("inline-blocks side by side in nowrap")
        << "<div id=t style='white-space: nowrap'><span style='display: inline-block; width: 30px'></span>"
           "<span style='display: inline-block; width: 20px'></span></div>"
        << 50 << 50;
    QTest::newRow("float in a line") << "<div id=t>aa<span style='float: left; width: 40px'></span>bb</div>" << 40
                                     << 80;
    QTest::newRow("block child with a margin")
        << "<div id=t><div style='margin-left: 15px'>aaa</div></div>" << 45 << 45;
    QTest::newRow("widest block child") << "<div id=t><div>aa bb</div><div>cccc</div></div>" << 40 << 50;
    QTest::newRow("two left floats add up")
        << "<div id=t><div style='float: left; width: 30px'></div><div style='float: left; width: 20px'></div>"
           "<div style='float: left; width: 40px'></div></div>"
        << 40 << 90;
    QTest::newRow("clear: left starts a new row")
        << "<div id=t><div style='float: left; width: 30px'></div><div style='float: left; width: 20px'></div>"
           "<div style='float: left; clear: left; width: 40px'></div></div>"
        << 40 << 50;
    QTest::newRow("left and right floats share a row")
        << "<div id=t><div style='float: left; width: 30px'></div><div style='float: right; width: 20px'></div></div>"
        << 30 << 50;
    QTest::newRow("a block ends the float row")
        << "<div id=t><div style='float: left; width: 30px'></div><div>aa</div><div style='float: left; width: 25px'>"
           "</div></div>"
        << 30 << 30;
    QTest::newRow("overflow block beside floats")
        << "<div id=t><div style='float: left; width: 30px'></div><div style='overflow: hidden; width: 40px'></div>"
           "</div>"
        << 40 << 70;
    QTest::newRow("floating block measures its own lines")
        << "<div><div id=t style='float: left'>aa bbb c</div></div>" << 30 << 80;
    QTest::newRow("positioned child ignored")
        << "<div id=t><div style='position: absolute; width: 500px'></div><div>aa</div></div>" << 20 << 20;
}

void IntrinsicWidthsTest::widths()
{
    QFETCH(QString, markup);
    QFETCH(int, minWidth);
    QFETCH(int, maxWidth);
    RenderPage page(markup, QStringLiteral("body { margin: 0; font-size: 10px } div { margin: 0 }"));
    layOut(page);
    orvel::RenderObject* t = page.rendererById(QStringLiteral("t"));
    QVERIFY(t->flag(orvel::RenderObject::WidthBoundsValid));
    QCOMPARE(t->minimumWidth(), minWidth);
    QCOMPARE(t->maximumWidth(), maxWidth);
}

void IntrinsicWidthsTest::percentTableInQuirksMode_data()
{
    QTest::addColumn<QString>("doctype");
    QTest::addColumn<bool>("widest");
    QTest::newRow("quirks") << "" << true;
    QTest::newRow("strict") << "<!DOCTYPE html>" << false;
}

void IntrinsicWidthsTest::percentTableInQuirksMode()
{
    QFETCH(QString, doctype);
    QFETCH(bool, widest);
    // The block's rule is under test, not the table's width algorithm: an empty table of no
    // width.
    TestTableLayoutScope layout({0});
    RenderPage page(doctype + QStringLiteral("<div id=t><table style='width: 50%'></table></div>"));
    layOut(page);
    QCOMPARE(page.rendererById(QStringLiteral("t"))->maximumWidth() == 15000, widest);
}

void IntrinsicWidthsTest::shrinkToFit()
{
    // A float is as wide as its content asks (990 px for the second), up to the width there is.
    RenderPage page(QStringLiteral("<div id=t style='float: left'>aa bbb c</div><div id=u style='float: left'>"
                                   "%1</div>")
                        .arg(QStringLiteral("aaaa ").repeated(20).trimmed()),
        QStringLiteral("body { margin: 0; font-size: 10px }"));
    layOut(page);
    QCOMPARE(page.rendererById(QStringLiteral("t"))->boxWidth(), 80);
    QCOMPARE(page.rendererById(QStringLiteral("u"))->boxWidth(), 800);
}

QTEST_MAIN(IntrinsicWidthsTest)
#include "tst_intrinsic_widths.moc"
