/*
 * Checks that parsing real style sheets is stable: a sheet is parsed, its rules are written out as
 * text, and that text is parsed again and must give the same rules in the same order. A data row
 * pairs a file path with the fewest rules it may yield, so a parser that drops much of a sheet
 * fails even when both passes agree. A file that cannot be opened skips its row instead of failing
 * it.
 */
#include "css/css_rule_impl.h"
#include "css/css_style_sheet_impl.h"

#include <QtTest>

using namespace DOM;

// Real style sheets shipped by the packages of scripts/test-data-packages.txt.
class TestCSSCorpus : public QObject {
    Q_OBJECT

private slots:
    void parseAndReparse_data();
    void parseAndReparse();
};

namespace {

QStringList ruleTexts(CSSStyleSheetImpl* sheet)
{
    QStringList texts;
    for (unsigned i = 0; i < sheet->length(); ++i)
        texts << static_cast<CSSRuleImpl*>(sheet->item(i))->cssText().string();
    return texts;
}

// The sheet is reference counted, so the rule texts are collected before deref() gives up the
// reference taken here.
QStringList parsedTexts(const QString& css)
{
    auto* sheet = new CSSStyleSheetImpl(static_cast<StyleBaseImpl*>(nullptr));
    sheet->ref();
    sheet->parseString(DOMString(css), true);
    const QStringList texts = ruleTexts(sheet);
    sheet->deref();
    return texts;
}

} // namespace

void TestCSSCorpus::parseAndReparse_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("minimumRules");

    QTest::newRow("bootstrap") << "/usr/share/nodejs/bootstrap/dist/css/bootstrap.css" << 1000;
    QTest::newRow("bootstrap minified") << "/usr/share/nodejs/bootstrap/dist/css/bootstrap.min.css" << 1000;
    QTest::newRow("bootstrap grid") << "/usr/share/nodejs/bootstrap/dist/css/bootstrap-grid.css" << 200;
    QTest::newRow("bootstrap reboot") << "/usr/share/nodejs/bootstrap/dist/css/bootstrap-reboot.css" << 30;
    QTest::newRow("jquery-ui") << "/usr/share/javascript/jquery-ui/themes/base/jquery-ui.css" << 200;
    QTest::newRow("jquery-ui theme") << "/usr/share/javascript/jquery-ui/themes/base/theme.css" << 80;
}

void TestCSSCorpus::parseAndReparse()
{
    QFETCH(QString, path);
    QFETCH(int, minimumRules);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        QSKIP(qPrintable(
            QStringLiteral("%1 is missing: install the packages of scripts/test-data-packages.txt").arg(path)));
    const QString css = QString::fromUtf8(file.readAll());

    QElapsedTimer timer;
    timer.start();
    const QStringList first = parsedTexts(css);
    // The limit is in milliseconds and covers the first parse only.
    QVERIFY2(timer.elapsed() < 20000, "parsing took too long");
    QVERIFY2(first.size() >= minimumRules, qPrintable(QString::number(first.size())));

    // What the parser kept, written back, parses to the same rules.
    const QStringList second = parsedTexts(first.join(QLatin1Char('\n')));
    // A mismatch in size leaves the function here, which keeps second.at(i) within range in the
    // loop.
    QCOMPARE(second.size(), first.size());
    for (int i = 0; i < first.size(); ++i)
        QCOMPARE(second.at(i), first.at(i));
}

QTEST_GUILESS_MAIN(TestCSSCorpus)
#include "tst_css_corpus.moc"
