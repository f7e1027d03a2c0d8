#include "style_fixture.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/neighbours/html_document_impl.h"
#include "core/node_list_impl.h"
#include "core/restyle_tracker.h"
#include "platform/vessa/history_provider.h"
#include "style/css_style_selector.h"
#include "style/render_style.h"

#include <QtTest>

using orvel::CSSStyleSelector;

// Selector matching, seen through the selector queries of the node base: which elements of a
// small page each selector finds.
class SelectorMatchingTest : public QObject {
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
    void nthPositions_data();
    void nthPositions();
    void quirksChildSkipsImpliedElements();
    void quirksBareHoverOnlyOnLinks();
    void queryStartsAtTheReceiver();
    void queryErrors();
    void visitedLinksStyleColoursOnly();
    void recordsRestyleDependencies();
};

namespace {

// The ids of the elements a query finds, space-separated in document order.
QString idsOf(DOM::StaticNodeListImpl* list)
{
    QStringList ids;
    for (unsigned long i = 0; list && i < list->length(); ++i)
        ids << static_cast<DOM::ElementImpl*>(list->item(i))->getAttribute(DOM::DOMString("id")).string();
    return ids.join(QLatin1Char(' '));
}

QString query(const StyledPage& page, const QString& selector)
{
    int code = 0;
    DOM::StaticNodeListImpl* list = page.document()->querySelectorAll(DOM::DOMString(selector), code);
    const QString ids = idsOf(list);
    if (list)
        list->deref();
    return code ? QStringLiteral("code %1").arg(code) : ids;
}

} // namespace

void SelectorMatchingTest::matches_data()
{
    QTest::addColumn<bool>("quirks");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("found");

    const QString list = QStringLiteral("<ul id=u><li id=a>1<li id=b class='x y'>2<li id=c>3<li id=d>4<li id=e>5</ul>");
    QTest::newRow("tag") << false << list << "li"
                         << "a b c d e";
    QTest::newRow("id") << false << list << "#c"
                        << "c";
    QTest::newRow("class, either order") << false << list << ".y.x"
                                         << "b";
    QTest::newRow("descendant") << false << list << "ul li.x"
                                << "b";
    QTest::newRow("descendant rejected by ancestor tag") << false << list << "ol li"
                                                         << "";
    QTest::newRow("child") << false << list << "ul > #d"
                           << "d";
    QTest::newRow("direct adjacent") << false << list << "#b + li"
                                     << "c";
    QTest::newRow("indirect adjacent") << false << list << "#c ~ li"
                                       << "d e";
    QTest::newRow("first-child") << false << list << "li:first-child"
                                 << "a";
    QTest::newRow("last-child") << false << list << "li:last-child"
                                << "e";
    QTest::newRow("nth-child 2n+1") << false << list << "li:nth-child(2n+1)"
                                    << "a c e";
    QTest::newRow("nth-child -n+3") << false << list << "li:nth-child(-n+3)"
                                    << "a b c";
    QTest::newRow("nth-last-child 2") << false << list << "li:nth-last-child(2)"
                                      << "d";
    QTest::newRow("only-child") << false << "<p id=p><b id=q>x</b></p><p><i>y</i><i>z</i></p>"
                                << "p > :only-child"
                                << "q";
    QTest::newRow("of-type") << false << "<div id=r><b id=s>1</b><i id=t>2</i><b id=v>3</b></div>"
                             << "b:first-of-type, i:last-of-type, b:nth-last-of-type(1)"
                             << "s t v";
    QTest::newRow("empty") << false << "<p id=p></p><p id=q><!--c--></p><p id=r> </p>"
                           << "p:empty"
                           << "p q";
    QTest::newRow("negation") << false << list << "li:not(.x):not(#a)"
                              << "c d e";
    QTest::newRow("root") << false << list << ":root"
                          << "";
    QTest::newRow("lang from an ancestor, any case")
        << false << "<div lang=FR-ca><p id=p>x</p></div><p id=q lang=fre>y</p>"
        << "p:lang(fr)"
        << "p";
    QTest::newRow("contains") << false << "<p id=p>hello</p><p id=q>Hello</p>"
                              << "p:contains(hell)"
                              << "p";

    const QString attrs = QStringLiteral("<p id=p title='Home page' lang=en-US align=LEFT class='a b'>x</p>"
                                         "<p id=q title=home lang=eng align=left>y</p>");
    QTest::newRow("set") << false << attrs << "[title]"
                         << "p q";
    QTest::newRow("exact: title keeps case") << false << attrs << "[title=home]"
                                             << "q";
    QTest::newRow("exact: align ignores case") << false << attrs << "[align=left]"
                                               << "p q";
    QTest::newRow("list") << false << attrs << "[title~=page]"
                          << "p";
    QTest::newRow("list with a blank never matches") << false << attrs << "[title~='Home page']"
                                                     << "";
    QTest::newRow("hyphen") << false << attrs << "[lang|=en]"
                            << "p";
    QTest::newRow("begin") << false << attrs << "[title^=Ho]"
                           << "p";
    QTest::newRow("end") << false << attrs << "[title$=age]"
                         << "p";
    QTest::newRow("contain") << false << attrs << "[title*='e p']"
                             << "p";
    QTest::newRow("empty value never matches") << false << attrs << "[title^=''], [title$=''], [title*='']"
                                               << "";

    const QString quirksTable = QStringLiteral("<table id=t><tr id=r><td id=c>x</table>");
    QTest::newRow("strict: child sees the implied row group") << false << quirksTable << "table > tr > td"
                                                              << "";
    QTest::newRow("quirks: class without case") << true << "<p id=p class=Bar>x</p>"
                                                << ".bar"
                                                << "p";
    QTest::newRow("quirks: id without case, below an ancestor") << true << "<div id=Outer><p id=p>x</p></div>"
                                                                << "#outer p"
                                                                << "p";
    QTest::newRow("strict: id with case") << false << "<div id=Outer><p id=p>x</p></div>"
                                          << "#outer p"
                                          << "";
}

void SelectorMatchingTest::matches()
{
    QFETCH(bool, quirks);
    QFETCH(QString, body);
    QFETCH(QString, selector);
    QFETCH(QString, found);
    StyledPage page((quirks ? QString() : QStringLiteral("<!DOCTYPE html>")) + body, QString(),
        quirks ? StyledPage::Quirks : StyledPage::FromDocument);
    QCOMPARE(query(page, selector), found);
}

void SelectorMatchingTest::nthPositions_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("positions"); // of 1 to 6

    QTest::newRow("2n+1") << "2n+1"
                          << "1 3 5";
    QTest::newRow("odd") << "odd"
                         << "1 3 5";
    QTest::newRow("even") << "even"
                          << "2 4 6";
    QTest::newRow("-n+3") << "-n+3"
                          << "1 2 3";
    QTest::newRow("n") << "n"
                       << "1 2 3 4 5 6";
    QTest::newRow("3") << " 3 "
                       << "3";
    QTest::newRow("0n+0") << "0n+0"
                          << "";
    QTest::newRow("0") << "0"
                       << "";
    QTest::newRow("capital N") << "2N+1"
                               << "";
    QTest::newRow("sign without digits") << "n+"
                                         << "";
    QTest::newRow("blanks around the sign") << "3n - 1"
                                            << "2 5";
    QTest::newRow("junk before n") << "xn"
                                   << "";
    QTest::newRow("empty") << ""
                           << "";
}

void SelectorMatchingTest::nthPositions()
{
    QFETCH(QString, argument);
    QFETCH(QString, positions);
    QStringList got;
    for (int p = 1; p <= 6; ++p) {
        if (CSSStyleSelector::nthPositionMatches(p, argument))
            got << QString::number(p);
    }
    QCOMPARE(got.join(QLatin1Char(' ')), positions);
}

void SelectorMatchingTest::quirksChildSkipsImpliedElements()
{
    // Old pages write table > tr > td for a table whose row group the parser supplied.
    StyledPage page(QStringLiteral("<table id=t><tr id=r><td id=c>x</table>"), QString(), StyledPage::Quirks);
    DOM::NodeImpl* rowGroup = page.element(QStringLiteral("r"))->parentNode();
    QVERIFY(rowGroup && rowGroup != page.element(QStringLiteral("t")));
    rowGroup->setFlag(DOM::NodeImpl::ImplicitFlag, true);
    QCOMPARE(query(page, QStringLiteral("table > tr > td")), QStringLiteral("c"));
}

void SelectorMatchingTest::quirksBareHoverOnlyOnLinks()
{
    const QString body = QStringLiteral("<div id=d>x</div><a id=a href=x>y</a>");
    StyledPage quirks(body, QString(), StyledPage::Quirks);
    StyledPage strict(QStringLiteral("<!DOCTYPE html>") + body);
    for (StyledPage* page : {&quirks, &strict}) {
        page->element(QStringLiteral("d"))->setHovered(true);
        page->element(QStringLiteral("a"))->setHovered(true);
    }
    QCOMPARE(query(quirks, QStringLiteral(":hover")), QStringLiteral("a"));
    QCOMPARE(query(quirks, QStringLiteral("div:hover")), QStringLiteral("d"));
    QCOMPARE(query(strict, QStringLiteral("body :hover")), QStringLiteral("d a"));
}

void SelectorMatchingTest::queryStartsAtTheReceiver()
{
    StyledPage page(QStringLiteral("<!DOCTYPE html><div id=o class=k><p id=i class=k>x</p></div>"));
    int code = -1;
    DOM::ElementImpl* outer = page.element(QStringLiteral("o"));
    DOM::ElementImpl* first = outer->querySelector(DOM::DOMString(".k"), code);
    QCOMPARE(code, 0);
    QCOMPARE(first, outer);
    first->deref();
    DOM::StaticNodeListImpl* none = outer->querySelectorAll(DOM::DOMString("span"), code);
    QVERIFY(none);
    QCOMPARE(none->length(), 0ul);
    none->deref();
}

void SelectorMatchingTest::queryErrors()
{
    StyledPage page(QStringLiteral("<!DOCTYPE html><p id=p>x</p>"));
    QCOMPARE(query(page, QString()), QStringLiteral("code 12"));
    QCOMPARE(query(page, QStringLiteral("p[")), QStringLiteral("code 12"));
    QCOMPARE(query(page, QStringLiteral("p:no-such-class")), QStringLiteral("code 12"));

    // A document nobody styles cannot answer.
    auto* document = new DOM::HTMLDocumentImpl(nullptr);
    document->ref();
    int code = 0;
    QVERIFY(!document->querySelectorAll(DOM::DOMString("p"), code));
    QCOMPARE(code, 11);
    document->deref();
}

void SelectorMatchingTest::visitedLinksStyleColoursOnly()
{
    Vessa::HistoryProvider::self()->insert(QStringLiteral("http://example.com/dir/seen.html"));
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>a:visited { color: red; font-size: 40px }"
                                   "a:link { color: blue }</style>"
                                   "<a id=v href=seen.html>v</a><a id=n href=other.html>n</a>"));
    Vessa::HistoryProvider::self()->remove(QStringLiteral("http://example.com/dir/seen.html"));
    orvel::RenderStyle* visited = page.style(QStringLiteral("v"));
    orvel::RenderStyle* unvisited = page.style(QStringLiteral("n"));
    QVERIFY(visited && unvisited);
    // Painting uses the real state, but only for colours.
    QCOMPARE(visited->color().name(), QStringLiteral("#ff0000"));
    QCOMPARE(visited->fontData().size, unvisited->fontData().size);
    QCOMPARE(unvisited->color().name(), QStringLiteral("#0000ff"));

    // Queries and computed-style reads see every link as unvisited.
    Vessa::HistoryProvider::self()->insert(QStringLiteral("http://example.com/dir/seen.html"));
    QCOMPARE(query(page, QStringLiteral(":visited")), QString());
    QCOMPARE(query(page, QStringLiteral("a:link")), QStringLiteral("v n"));
    orvel::RenderStyle* read = page.styles().queryStyleOf(page.element(QStringLiteral("v")));
    QVERIFY(read);
    QCOMPARE(read->color().name(), QStringLiteral("#0000ff"));
    Vessa::HistoryProvider::self()->remove(QStringLiteral("http://example.com/dir/seen.html"));
}

void SelectorMatchingTest::recordsRestyleDependencies()
{
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>div:hover p { color: red } li:first-child { color: blue }"
                                   "</style><div id=d><p id=p>x</p></div><ul id=u><li id=l>y</ul>"));
    DOM::RestyleTracker* tracker = page.document()->restyleTracker();
    QVERIFY(tracker);
    DOM::RestyleTracker::NodeList dependents;
    tracker->collectDependents(page.element(QStringLiteral("d")), DOM::RestyleTracker::Hover, dependents);
    QVERIFY(dependents.contains(page.element(QStringLiteral("p"))));
    dependents.clear();
    tracker->collectDependents(page.element(QStringLiteral("u")), DOM::RestyleTracker::StructureFromStart, dependents);
    QVERIFY(dependents.contains(page.element(QStringLiteral("l"))));

    // Hovering the div now matches, as a restyle of the dependents would see it.
    page.element(QStringLiteral("d"))->setHovered(true);
    orvel::RenderStyle* style = page.styles().selector()->computeElementStyle(
        page.element(QStringLiteral("p")), page.style(QStringLiteral("d")));
    style->ref();
    QCOMPARE(style->color().name(), QStringLiteral("#ff0000"));
    style->deref();
}

QTEST_MAIN(SelectorMatchingTest)
#include "tst_selector_matching.moc"
