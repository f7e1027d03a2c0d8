#include "style_fixture.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "style/css_style_selector.h"
#include "style/render_style.h"

#include <QtTest>

using orvel::RenderStyle;

// The cascade end to end: default, user and author sheets, inline style and presentational
// attributes ordered by origin, importance, specificity and order.
class CascadeTest : public QObject {
    Q_OBJECT
private slots:
    void order_data();
    void order();
    void presentationalAttributeBelowAuthor();
    void fontPropertiesFirst();
    void quirksSheetOnlyInQuirksMode();
    void firstLinePseudoStyle();
    void placeholderWhileSheetsPending();
    void equalSelectorsWithDifferentNegations();
};

void CascadeTest::order_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("colour");

    const QString p = QStringLiteral("<p id=x %1>text</p>");
    QTest::newRow("user important above author") << "p { color: blue !important }"
                                                 << "p { color: red }"
                                                 << ""
                                                 << "#0000ff";
    QTest::newRow("author above user") << "p { color: blue }"
                                       << "p { color: red }"
                                       << ""
                                       << "#ff0000";
    QTest::newRow("id above tag") << ""
                                  << "#x { color: blue } p { color: red }"
                                  << ""
                                  << "#0000ff";
    QTest::newRow("inline above id") << ""
                                     << "#x { color: blue } p { color: red }"
                                     << "style='color: green'"
                                     << "#008000";
    QTest::newRow("important id above inline") << ""
                                               << "#x { color: blue !important }"
                                               << "style='color: green'"
                                               << "#0000ff";
    QTest::newRow("inline important above author important") << ""
                                                             << "#x { color: blue !important }"
                                                             << "style='color: green !important'"
                                                             << "#008000";
    QTest::newRow("later of equal specificity") << ""
                                                << "p { color: red } p { color: blue }"
                                                << ""
                                                << "#0000ff";
    QTest::newRow("earlier of higher specificity") << ""
                                                   << "p.c { color: red } p { color: blue }"
                                                   << "class=c"
                                                   << "#ff0000";
    QTest::newRow("class list") << ""
                                << ".a.b { color: blue } .a { color: red }"
                                << "class='b a'"
                                << "#0000ff";
    QTest::newRow("universal bucket") << ""
                                      << "* { color: blue }"
                                      << ""
                                      << "#0000ff";
    QTest::newRow("no rule: the default black") << ""
                                                << ""
                                                << ""
                                                << "#000000";
}

void CascadeTest::order()
{
    QFETCH(QString, user);
    QFETCH(QString, author);
    QFETCH(QString, attributes);
    QFETCH(QString, colour);
    StyledPage page(
        QStringLiteral("<!DOCTYPE html><style>%1</style><p id=x %2>text</p>").arg(author, attributes), user);
    RenderStyle* style = page.style(QStringLiteral("x"));
    QVERIFY(style);
    QCOMPARE(style->color().name(), colour);
}

void CascadeTest::presentationalAttributeBelowAuthor()
{
    // The attribute does colour the element on its own, and an author rule still wins over it.
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>font.b { color: blue }</style>"
                                   "<font id=plain color=red>a</font><font id=ruled class=b color=red>b</font>"));
    RenderStyle* plain = page.style(QStringLiteral("plain"));
    RenderStyle* ruled = page.style(QStringLiteral("ruled"));
    QVERIFY(plain && ruled);
    QCOMPARE(plain->color().name(), QStringLiteral("#ff0000"));
    QCOMPARE(ruled->color().name(), QStringLiteral("#0000ff"));
}

void CascadeTest::fontPropertiesFirst()
{
    // width comes after font-size in the rule, and before it in the cascade's second pass.
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>div { width: 10em; font-size: 2em }</style>"
                                   "<div id=d>x</div>"));
    RenderStyle* style = page.style(QStringLiteral("d"));
    QVERIFY(style);
    QCOMPARE(int(style->fontData().size), 32);
    QCOMPARE(style->width(), orvel::Length(320, orvel::Fixed));
}

void CascadeTest::quirksSheetOnlyInQuirksMode()
{
    // The quirks sheet gives tables a font size reset in quirks mode only.
    const QString body = QStringLiteral("<style>body { font-size: 30px }</style><table id=t><tr><td>x</table>");
    StyledPage quirks(body, QString(), StyledPage::Quirks);
    StyledPage strict(QStringLiteral("<!DOCTYPE html>") + body);
    QVERIFY(quirks.style(QStringLiteral("t")));
    QVERIFY(strict.style(QStringLiteral("t")));
    QCOMPARE(int(strict.style(QStringLiteral("t"))->fontData().size), 30);
    QVERIFY(int(quirks.style(QStringLiteral("t"))->fontData().size) != 30);
}

void CascadeTest::firstLinePseudoStyle()
{
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>p::first-line { color: red } p { color: blue }</style>"
                                   "<p id=p>x</p>"));
    RenderStyle* style = page.style(QStringLiteral("p"));
    QVERIFY(style);
    QCOMPARE(style->color().name(), QStringLiteral("#0000ff"));
    RenderStyle* firstLine = style->findPseudoStyle(orvel::FirstLine);
    QVERIFY(firstLine);
    QCOMPARE(firstLine->color().name(), QStringLiteral("#ff0000"));
    QVERIFY(!style->findPseudoStyle(orvel::Before));
}

void CascadeTest::placeholderWhileSheetsPending()
{
    StyledPage page(QStringLiteral("<!DOCTYPE html><p id=a>x</p><p id=b>y</p>"));
    page.document()->setPendingSheetCount(1);
    DOM::ElementImpl* a = page.element(QStringLiteral("a"));
    RenderStyle* first = page.styles().selector()->computeElementStyle(a, nullptr);
    RenderStyle* second = page.styles().selector()->computeElementStyle(page.element(QStringLiteral("b")), nullptr);
    QCOMPARE(first, second);
    QCOMPARE(first, orvel::CSSStyleSelector::placeholderStyle());
    QVERIFY(first->isDisplayNone());
    page.document()->setPendingSheetCount(0);
}

void CascadeTest::equalSelectorsWithDifferentNegations()
{
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>p:not(.a) { color: red } p:not(.b) { color: blue }</style>"
                                   "<p id=p class=b>x</p>"));
    QVERIFY(page.style(QStringLiteral("p")));
    QCOMPARE(page.style(QStringLiteral("p"))->color().name(), QStringLiteral("#ff0000"));
}

QTEST_MAIN(CascadeTest)
#include "tst_cascade.moc"
