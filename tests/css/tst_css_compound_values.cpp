/*
 * Parses CSS declarations whose values have several parts and checks which longhand entries they
 * leave in a declaration block, and that the block's own text can be parsed again. A row of
 * declaration text goes through DeclarationBlock::set() into the real text parser, and entries()
 * turns the stored properties back into strings for comparison. One test compares these strings
 * with a fixed list, or with an empty list for rejected input. The other feeds the block's cssText
 * to a second block and compares the two. Each row builds its own blocks, so no state passes
 * between rows.
 */
#include "css/css_names.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/css_text_parser.h"
#include "css/css_value_impl.h"

#include "declaration_block.h"

#include <QtTest>

using namespace DOM;

namespace {

using Block = DeclarationBlock;

} // namespace

// QtTest runs the private slots as tests and pairs a slot with its rows by name: expansion() gets
// the rows of expansion_data(). Rename the two together, or the test loses its data.
class TestCompoundValues : public QObject {
    Q_OBJECT

private slots:
    void expansion_data();
    void expansion();
    void textReadsBack_data();
    void textReadsBack();
};

void TestCompoundValues::expansion_data()
{
    // The column names and types must match the QFETCH lines in expansion().
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<QStringList>("entries"); // empty: rejected

    // The entries are compared in stored order, so the family comes first although it is written
    // last. Parts the text omits, here style and variant, are still stored, as normal.
    QTest::newRow("font") << "font: bold 12px/1.5 Arial, serif" << true
                          << QStringList {"font-family: Arial, serif", "font-style: normal", "font-variant: normal",
                                 "font-weight: bold", "font-size: 12px", "line-height: 1.5"};
    QTest::newRow("font numeric weight and style")
        << "font: italic 700 small-caps 10% 'Times New Roman'" << true
        << QStringList {"font-family: 'Times New Roman'", "font-style: italic", "font-variant: small-caps",
               "font-weight: 700", "font-size: 10%", "line-height: normal"};
    // A size without a family is not a complete font value, so nothing is stored, not even the
    // size.
    QTest::newRow("font size only") << "font: 12px" << true << QStringList();
    QTest::newRow("font weight only") << "font: bold" << true << QStringList();
    QTest::newRow("font two weights") << "font: bold bold 12px a" << true << QStringList();
    // A system font keyword is kept as one entry under the shorthand itself and is not split into
    // longhands.
    QTest::newRow("font system") << "font: menu" << true << QStringList {"font: menu"};
    QTest::newRow("font slash without height") << "font: 12px / a" << true << QStringList();
    // Identifiers up to the comma are joined with spaces into one family name, which is written
    // back quoted; a generic name standing alone stays bare.
    QTest::newRow("font-family run of identifiers")
        << "font-family: Times New Roman, serif" << true << QStringList {"font-family: 'Times New Roman', serif"};
    QTest::newRow("font-family generic then identifier")
        << "font-family: serif Bold" << true << QStringList {"font-family: 'serif Bold'"};
    QTest::newRow("list-style none") << "list-style: none" << true
                                     << QStringList {"list-style-type: none", "list-style-position: outside",
                                            "list-style-image: none"};
    // Since none fits both the type and the image, its meaning depends on the other values: disc
    // takes the type, which leaves none for the image.
    QTest::newRow("list-style none disc")
        << "list-style: none disc" << true
        << QStringList {"list-style-type: disc", "list-style-position: outside", "list-style-image: none"};
    // Here disc takes the type and the URL takes the image, so none has no place left and the
    // whole declaration fails.
    QTest::newRow("list-style none disc image") << "list-style: none disc url(a.png)" << true << QStringList();
    QTest::newRow("list-style quote style") << "list-style: -orvel-open-quote" << true << QStringList();
    QTest::newRow("list-style four values") << "list-style: disc inside none none" << true << QStringList();
    QTest::newRow("content") << "content: 'a' counter(x, upper-roman) attr(title)" << true
                             << QStringList {"content: 'a', counter(x, upper-roman), attr(title)"};
    QTest::newRow("content attr dash") << "content: attr(-x)" << true << QStringList();
    QTest::newRow("content keyword") << "content: open-quote" << true << QStringList {"content: open-quote"};
    QTest::newRow("content other keyword") << "content: bold" << true << QStringList();
    QTest::newRow("content counters") << "content: counters(item, '.')" << true
                                      << QStringList {"content: counters(item, '.')"};
    QTest::newRow("counter with quote style") << "content: counter(x, -orvel-open-quote)" << true << QStringList();
    // A counter without a number gets 0 in counter-reset, so "a b 2" becomes the pairs a 0 and b
    // 2.
    QTest::newRow("counter-reset") << "counter-reset: a b 2" << true << QStringList {"counter-reset: a 0 b 2"};
    // The number wraps at 16 bits: 70000 - 65536 = 4464.
    QTest::newRow("counter-increment 16 bits")
        << "counter-increment: a 70000" << true << QStringList {"counter-increment: a 4464"};
    QTest::newRow("counter-reset none") << "counter-reset: none" << true << QStringList {"counter-reset: none"};
    // The colour may stand before or after the lengths and is written first in both cases, but it
    // may not split them.
    QTest::newRow("shadow colour first") << "text-shadow: red 1px 2px 3px" << true
                                         << QStringList {"text-shadow: red 1px 2px 3px"};
    QTest::newRow("shadow list") << "text-shadow: 1px 2px 3px red, 4px 5px" << true
                                 << QStringList {"text-shadow: red 1px 2px 3px, 4px 5px"};
    QTest::newRow("shadow colour between") << "text-shadow: 1px red 2px" << true << QStringList();
    QTest::newRow("shadow colour alone") << "text-shadow: red" << true << QStringList();
    QTest::newRow("shadow one length") << "text-shadow: 1px" << true << QStringList();
    QTest::newRow("shadow four lengths") << "text-shadow: 1px 2px 3px 4px" << true << QStringList();
    QTest::newRow("rect commas") << "clip: rect(1px, 2px, 3px, 4px)" << true
                                 << QStringList {"clip: rect(1px 2px 3px 4px)"};
    QTest::newRow("rect spaces") << "clip: rect(1px 2px 3px auto)" << true
                                 << QStringList {"clip: rect(1px 2px 3px auto)"};
    // The separators must be all commas or all spaces. Both accepted forms are written back with
    // spaces.
    QTest::newRow("rect mixed separators") << "clip: rect(1px, 2px 3px, 4px)" << true << QStringList();
    QTest::newRow("rect percentage") << "clip: rect(10%, 0, 0, 0)" << true << QStringList();
    // The first side of each group is stored as explicit and the other three as implicit copies.
    // The colour the text leaves out is reset through a single implicit border-color entry.
    QTest::newRow("border") << "border: 1px solid" << true
                            << QStringList {"border-top-width: 1px", "border-right-width: 1px (implicit)",
                                   "border-bottom-width: 1px (implicit)", "border-left-width: 1px (implicit)",
                                   "border-top-style: solid", "border-right-style: solid (implicit)",
                                   "border-bottom-style: solid (implicit)", "border-left-style: solid (implicit)",
                                   "border-color: initial (implicit)"};
    QTest::newRow("border twice the same") << "border: solid solid" << true << QStringList();
    // Missing sides copy the opposite one: bottom takes 1px from top and left takes 2px from
    // right, both marked implicit.
    QTest::newRow("margin two") << "margin: 1px 2px" << true
                                << QStringList {"margin-top: 1px", "margin-right: 2px", "margin-bottom: 1px (implicit)",
                                       "margin-left: 2px (implicit)"};
    // The relative URL is resolved against the sheet URL that DeclarationBlock sets, so the
    // expected text depends on that default argument.
    QTest::newRow("font-face sources")
        << "src: url( a.woff ) format('woff'), local(Foo)" << true
        << QStringList {"src: url(\"http://example.test/a/a.woff\") format(\"woff\"), local(\"Foo\")"};
    QTest::newRow("format after local") << "src: local(Foo) format('woff')" << true << QStringList();
    QTest::newRow("sources trailing comma") << "src: local(Foo)," << true << QStringList();
    QTest::newRow("margin five") << "margin: 1px 2px 3px 4px 5px" << true << QStringList();
}

void TestCompoundValues::expansion()
{
    QFETCH(QString, declaration);
    QFETCH(bool, strict);
    QFETCH(QStringList, entries);
    Block b(strict);
    // An empty list doubles as the sign for rejection: set() must then return false, and the next
    // check shows that the failed parse left no entries behind.
    QCOMPARE(b.set(declaration), !entries.isEmpty());
    QCOMPARE(b.entries(), entries);
}

void TestCompoundValues::textReadsBack_data()
{
    // These rows have no expected text, so each must be a declaration the parser accepts; a
    // rejected one fails at the first QVERIFY.
    QTest::addColumn<QString>("declaration");
    QTest::newRow("font") << "font: italic bold 12px/30px Georgia, 'Times New Roman', serif";
    QTest::newRow("content with an identifier-like string") << "content: 'abc' '\\2014' attr(x)";
    QTest::newRow("shadows") << "text-shadow: 1px 1px red, 0 0 2px blue";
    QTest::newRow("counter-increment") << "counter-increment: x -2 y";
    QTest::newRow("counter functions") << "content: counter(a, lower-roman) counters(b, '.') counters(c, '-', disc)";
    QTest::newRow("rect") << "clip: rect(0 auto 3px -1px)";
    // The first parse makes the URL absolute, so the second one must leave an absolute URL as it
    // is.
    QTest::newRow("list-style") << "list-style: square inside url(m.png)";
}

// What a declaration writes is parsed back to the same entries.
void TestCompoundValues::textReadsBack()
{
    QFETCH(QString, declaration);
    Block b;
    QVERIFY(b.set(declaration));
    const QStringList first = b.entries();
    const QString text = b.text();
    // A fresh block makes sure the entries come from the written text alone. The comparison covers
    // the implicit marks too, but entries() does not show priority.
    Block again;
    QVERIFY2(again.set(text), qPrintable(text));
    QCOMPARE(again.entries(), first);
}

// Runs without a GUI application object. The moc file is included below because the Q_OBJECT class
// is declared in this source file.
QTEST_GUILESS_MAIN(TestCompoundValues)
#include "tst_css_compound_values.moc"
