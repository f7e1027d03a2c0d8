/*
 * Loads small pages through StyledPage and checks the effect of attributes on their elements. The
 * focus tests ask the DOM directly, for one element or for the order in which the document steps
 * through several. The background test reads computed style instead, so it covers the whole way
 * from the attribute to the resolved value.
 */
#include "style_fixture.h"

#include "core/document_impl.h"
#include "core/element_impl.h"

#include <QtTest>

// What the element keeps for the cascade and for focus: the tab index of its attribute and the
// presentational declarations its attributes fill, through the element base that every element
// class shares.
class ElementDeclarationsTest : public QObject {
    Q_OBJECT
private slots:
    void tabIndex_data();
    void tabIndex();
    void tabOrder();
    void backgroundFromAttributes_data();
    void backgroundFromAttributes();
};

namespace {
const QUrl s_fileUrl(QStringLiteral("file:///nonexistent/dir/page.html"));
}

void ElementDeclarationsTest::tabIndex_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<bool>("byPointer");
    QTest::addColumn<bool>("byTab");
    QTest::addColumn<int>("index");

    // The rows use div, span and p, which take no focus by themselves, so the attribute alone
    // decides. An index of 0 is expected with and without it; the two flags tell these cases
    // apart.
    QTest::newRow("no tabindex") << "<div id=a>x</div>" << false << false << 0;
    QTest::newRow("tabindex 0") << "<div id=a tabindex=0>x</div>" << true << true << 0;
    QTest::newRow("positive") << "<span id=a tabindex=3>x</span>" << true << true << 3;
    QTest::newRow("negative: pointer only") << "<p id=a tabindex=-1>x</p>" << true << false << -1;
    // An unparsable value still counts as an explicit index of 0, unlike a missing attribute.
    QTest::newRow("not a number") << "<div id=a tabindex=x>x</div>" << true << true << 0;
}

void ElementDeclarationsTest::tabIndex()
{
    QFETCH(QString, markup);
    QFETCH(bool, byPointer);
    QFETCH(bool, byTab);
    QFETCH(int, index);
    StyledPage page(QStringLiteral("<!DOCTYPE html>") + markup);
    DOM::ElementImpl* a = page.element(QStringLiteral("a"));
    QVERIFY(a);
    QCOMPARE(a->isFocusable(0), byPointer);
    QCOMPARE(a->isFocusable(2), byTab);
    QCOMPARE(int(a->tabIndex()), index);

    // Removing the attribute takes the explicit index away again.
    int code = 0;
    a->removeAttribute(DOM::DOMString("tabindex"), code);
    // Holds for each row only because none of the elements is focusable without the attribute.
    QVERIFY(!a->isFocusable(0));
    QVERIFY(!a->hasExplicitTabIndex());
}

void ElementDeclarationsTest::tabOrder()
{
    StyledPage page(QStringLiteral("<!DOCTYPE html><div id=a tabindex=2></div><div id=b tabindex=1></div>"
                                   "<span id=c tabindex=0></span><p id=d tabindex=-1></p><div id=e tabindex=1></div>"));
    // Positive indexes come first in ascending order, with ties in document order: b and e (1),
    // then a (2). The 0 of c follows, and d with -1 is skipped.
    QStringList order;
    DOM::NodeImpl* node = nullptr;
    // Starting from null gives the first stop, and each result is the start for the next call. The
    // limit of 10 turns an order that wraps round into a failed comparison instead of an endless
    // loop.
    while ((node = page.document()->nextFocusNode(node)) && order.size() < 10)
        order << static_cast<DOM::ElementImpl*>(node)->getAttribute(DOM::DOMString("id")).string();
    QCOMPARE(order.join(QLatin1Char(' ')), QStringLiteral("b e a c"));
}

// The attribute's url() parses in the element's presentational declaration and reaches the
// computed style; the address is written as a CSS string, so a quote cannot end it.
void ElementDeclarationsTest::backgroundFromAttributes_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("image");

    QTest::newRow("body") << "<body id=a background=bg.png>x"
                          << "url(\"file:///nonexistent/dir/bg.png\")";
    QTest::newRow("table") << "<table id=a background=t.png><tr><td>x</table>"
                           << "url(\"file:///nonexistent/dir/t.png\")";
    QTest::newRow("cell") << "<table><tr><td id=a background=../c.png>x</table>"
                          << "url(\"file:///nonexistent/c.png\")";
    // Put unescaped into a single-quoted url(), this address would end it and add a color
    // declaration.
    QTest::newRow("quote in the address") << "<body id=a background=\"q'); color: red; x('.png\">x"
                                          << "url(\"file:///nonexistent/dir/q'); color: red; x('.png\")";
}

void ElementDeclarationsTest::backgroundFromAttributes()
{
    QFETCH(QString, markup);
    QFETCH(QString, image);
    StyledPage page(QStringLiteral("<!DOCTYPE html>") + markup, QString(), StyledPage::FromDocument, s_fileUrl);
    QCOMPARE(page.computed(QStringLiteral("a"), QStringLiteral("background-image")), image);
    // Black is the expected default; red would mean that part of the address was parsed as a
    // declaration.
    QCOMPARE(page.computed(QStringLiteral("a"), QStringLiteral("color")), QStringLiteral("rgb(0, 0, 0)"));
}

QTEST_MAIN(ElementDeclarationsTest)
#include "tst_element_declarations.moc"
