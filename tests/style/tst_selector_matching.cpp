/*
 * Parses small pages and checks which elements each selector reaches. There are two roads: query()
 * asks querySelectorAll and compares a string of ids, while other tests read computed styles,
 * often a text-indent or margin-left set by the rule under test. A function ending in _data fills
 * the table for the function it is named after, which runs once a row and fetches the columns by
 * name. Several tests change the tree, an attribute or a state between two reads, so their steps
 * depend on order. The history of visited addresses is shared by the process, so a test that
 * inserts an address removes it again.
 */
#include "style_fixture.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/node_list_impl.h"
#include "core/restyle_tracker.h"
#include "css/css_names.h"
#include "css/render_style_declaration_impl.h"
#include "forms/html_input_element_impl.h"
#include "html/html_document_impl.h"
#include "platform/vessa/history_provider.h"
#include "style/css_style_selector.h"
#include "style/render_style.h"
#include "tools/common/page_parsing.h"

#include <QtTest>

#include <algorithm>
#include <memory>

using orvel::CSSStyleSelector;

// Selector matching, seen through the selector queries of the node base: which elements of a
// small page each selector finds.
class SelectorMatchingTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest finds the tests through the meta-object and runs the private slots in the order they
    // are declared. A new test needs its declaration here, and a table needs the exact name of its
    // test with _data added; otherwise the test runs without rows.
    void matches_data();
    void matches();
    void nthPositions_data();
    void nthPositions();
    void quirksChildSkipsImpliedElements();
    void quirksBareHoverOnlyOnLinks();
    void queryStartsAtTheReceiver();
    void queryErrors();
    void documentWithoutView();
    void formStates_data();
    void formStates();
    void visitedLinksStylePaintOnly();
    void linkAddresses_data();
    void linkAddresses();
    void linksOfOtherPagesAndProviders_data();
    void linksOfOtherPagesAndProviders();
    void recordsRestyleDependencies();
    void registersAttributeNames();
    void siblingWalksFollowChanges();
    void siblingWalksKeepTheirDependencies();
    void structuralPseudoClassesOnLongLists_data();
    void structuralPseudoClassesOnLongLists();
    void queryStylesFollowChanges();
    void targetIsTheDocumentsTarget();
    void rulesBelowAncestors_data();
    void rulesBelowAncestors();
    void ancestorChangesReachRules();
    void parentChangesBetweenSiblings();
    void ancestorAttributeChangesReachRules();
    void dependenciesBeforeAMissingAncestor();
    void repeatedMatchesRecordOwnStates_data();
    void repeatedMatchesRecordOwnStates();
    void ancestorsFollowAnyStylingOrder();
    void ancestorsFollowTreeChanges();
    void stateTestsOfTheSubject_data();
    void stateTestsOfTheSubject();
    void negationsInTheCascade_data();
    void negationsInTheCascade();
    void idRulesReachEveryElementWithAnId_data();
    void idRulesReachEveryElementWithAnId();
    void elementsAlikeInNames_data();
    void elementsAlikeInNames();
};

namespace {

// The ids of the elements a query finds, space-separated in document order.
QString idsOf(DOM::StaticNodeListImpl* list)
{
    // A null list gives an empty string through the loop's condition. An element without an id
    // adds an empty entry, not nothing, so an element that a test wants to see in the answer has
    // to carry an id in the markup.
    QStringList ids;
    for (unsigned long i = 0; list && i < list->length(); ++i)
        ids << static_cast<DOM::ElementImpl*>(list->item(i))->getAttribute(DOM::DOMString("id")).string();
    return ids.join(QLatin1Char(' '));
}

// Turns the outcome into one string a row can hold: the ids found, or "code N" when the call set
// an exception code. A failed query thus never looks like a query that found nothing, which gives
// an empty string.
QString query(const StyledPage& page, const QString& selector)
{
    int code = 0;
    DOM::StaticNodeListImpl* list = page.document()->querySelectorAll(DOM::DOMString(selector), code);
    const QString ids = idsOf(list);
    // The list arrives with a reference that belongs to the caller. The ids have been copied out
    // above, so the list may go away here.
    if (list)
        list->deref();
    return code ? QStringLiteral("code %1").arg(code) : ids;
}

} // namespace

// A row holds the parse mode, the body markup, the selector and the ids expected in document
// order. The markup leaves out the doctype, because matches() puts it in front of the rows that
// are not quirks.
void SelectorMatchingTest::matches_data()
{
    QTest::addColumn<bool>("quirks");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("found");

    // Five list items, a to e, of which b alone has classes. Most of the rows down to the one for
    // :root use this list, so a change to it shifts many expected answers at once.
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
    // With five items, n = 0, 1 and 2 give the places 1, 3 and 5, which are a, c and e. In the
    // next row -n+3 gives 3, 2 and 1 for the same values of n and then falls below the first
    // place.
    QTest::newRow("nth-child 2n+1") << false << list << "li:nth-child(2n+1)"
                                    << "a c e";
    QTest::newRow("nth-child -n+3") << false << list << "li:nth-child(-n+3)"
                                    << "a b c";
    // Places are counted from the end here: e is 1, so d is 2.
    QTest::newRow("nth-last-child 2") << false << list << "li:nth-last-child(2)"
                                      << "d";
    // The first paragraph has one element child, q. The second has two, so neither of those is an
    // only child.
    QTest::newRow("only-child") << false << "<p id=p><b id=q>x</b></p><p><i>y</i><i>z</i></p>"
                                << "p > :only-child"
                                << "q";
    // One list of three selectors. The b that is first of its type is s; t is the last i although
    // a b follows it, because other types do not count; and the first b from the end is v.
    QTest::newRow("of-type") << false << "<div id=r><b id=s>1</b><i id=t>2</i><b id=v>3</b></div>"
                             << "b:first-of-type, i:last-of-type, b:nth-last-of-type(1)"
                             << "s t v";
    // A comment is no content, so q still counts as empty. A single blank is a text node, so r
    // does not.
    QTest::newRow("empty") << false << "<p id=p></p><p id=q><!--c--></p><p id=r> </p>"
                           << "p:empty"
                           << "p q";
    // Both negations have to hold: b falls to the first because of its class x, and a to the
    // second because of its id.
    QTest::newRow("negation") << false << list << "li:not(.x):not(#a)"
                              << "c d e";
    // The root is the html element, which has no id in this markup, so its entry in the answer is
    // an empty string.
    QTest::newRow("root") << false << list << ":root"
                          << "";
    // FR-ca on the div serves fr: the case is ignored and the range may end at a hyphen. The value
    // fre on q starts with the same letters, but no hyphen follows them, so q stays out.
    QTest::newRow("lang from an ancestor, any case")
        << false << "<div lang=FR-ca><p id=p>x</p></div><p id=q lang=fre>y</p>"
        << "p:lang(fr)"
        << "p";
    // The control decides what takes typed text: a file input does, and so does an input of a type
    // it does not know, which is a text input.
    const QString controls = QStringLiteral("<input id=f type=file><input id=i type=image><input id=u type=Bogus>"
                                            "<input id=x type=TEXT readonly><textarea id=t></textarea>"
                                            "<select id=s><option>o</select><input id=k type=CheckBox checked>");
    QTest::newRow("read-write by the control") << false << controls << ":read-write"
                                               << "f u t";
    // x is a text input but has the readonly attribute; the image input, the select and the
    // checkbox take no typed text. The textarea t is not asked about, since the list names input
    // and select alone.
    QTest::newRow("read-only by the control") << false << controls << "input:read-only, select:read-only"
                                              << "i x s k";
    // The type is written CheckBox, so the control has to recognise its type whatever the case for
    // k to be found.
    QTest::newRow("checked by the control's type") << false << controls << ":checked"
                                                   << "k";
    // The text is compared with its case: "Hello" does not hold "hell".
    QTest::newRow("contains") << false << "<p id=p>hello</p><p id=q>Hello</p>"
                              << "p:contains(hell)"
                              << "p";

    // Both paragraphs have title, lang and align, and differ in the values: two words against one
    // in title, en-US against eng in lang, and LEFT against left in align. Each operator below is
    // decided by one of these differences.
    const QString attrs = QStringLiteral("<p id=p title='Home page' lang=en-US align=LEFT class='a b'>x</p>"
                                         "<p id=q title=home lang=eng align=left>y</p>");
    QTest::newRow("set") << false << attrs << "[title]"
                         << "p q";
    QTest::newRow("exact: title keeps case") << false << attrs << "[title=home]"
                                             << "q";
    // HTML has a set of attributes whose values selectors compare without case, and align is one
    // of them, so LEFT on p matches too. The title attribute is not in that set.
    QTest::newRow("exact: align ignores case") << false << attrs << "[align=left]"
                                               << "p q";
    QTest::newRow("list") << false << attrs << "[title~=page]"
                          << "p";
    // The operator compares with single words, and an attribute's words are split at blanks. A
    // wanted word that holds a blank can therefore equal none of them, although it is the whole
    // title of p.
    QTest::newRow("list with a blank never matches") << false << attrs << "[title~='Home page']"
                                                     << "";
    // en-US is en followed by a hyphen, so p matches. In eng the next character is a letter, so q
    // does not.
    QTest::newRow("hyphen") << false << attrs << "[lang|=en]"
                            << "p";
    // The title of q starts with a small h, so this row also shows that the beginning is compared
    // with its case.
    QTest::newRow("begin") << false << attrs << "[title^=Ho]"
                           << "p";
    QTest::newRow("end") << false << attrs << "[title$=age]"
                         << "p";
    QTest::newRow("contain") << false << attrs << "[title*='e p']"
                             << "p";
    // By plain string rules any title begins with, ends with and contains the empty string.
    // Selectors define these three operators to match nothing for an empty value, so the matcher
    // has to test for it before it compares.
    QTest::newRow("empty value never matches") << false << attrs << "[title^=''], [title$=''], [title*='']"
                                               << "";
    // Three cases a matcher could mix up: e has the attribute with an empty value, f has it with
    // text, and g lacks it. An empty value must still count as set and must equal the empty
    // string.
    const QString emptyTitles = QStringLiteral("<p id=e title=''>x</p><p id=f title=x>y</p><p id=g>z</p>");
    QTest::newRow("set, an empty value too") << false << emptyTitles << "[title]"
                                             << "e f";
    QTest::newRow("exact: an empty value") << false << emptyTitles << "[title='']"
                                           << "e";
    QTest::newRow("list: an empty word never matches") << false << emptyTitles << "[title~='']"
                                                       << "";

    const QString quirksTable = QStringLiteral("<table id=t><tr id=r><td id=c>x</table>");
    // The parser puts a tbody between table and tr, so tr is no child of table in strict mode.
    // quirksChildSkipsImpliedElements() runs the same markup in quirks mode, where the cell is
    // found.
    QTest::newRow("strict: child sees the implied row group") << false << quirksTable << "table > tr > td"
                                                              << "";
    QTest::newRow("quirks: class without case") << true << "<p id=p class=Bar>x</p>"
                                                << ".bar"
                                                << "p";
    // The id stands on the ancestor and not on the subject, so ignoring the case has to work on
    // the walk up the tree too. The next row has the same markup and selector in strict mode and
    // finds nothing.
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
    // Strict rows get a doctype and let the document decide its mode from it. Quirks rows leave
    // the doctype out and also ask the fixture for quirks mode, so the mode does not hang on the
    // markup alone.
    StyledPage page((quirks ? QString() : QStringLiteral("<!DOCTYPE html>")) + body, QString(),
        quirks ? StyledPage::Quirks : StyledPage::FromDocument);
    QCOMPARE(query(page, selector), found);
}

// These arguments go to the matcher as plain text with no CSS parser in between, so malformed ones
// reach it as well. For those the expected answer is no place at all, not an error.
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
    // The formula gives 0 for any n, and places start at 1, so nothing matches. The same holds for
    // the plain 0 below.
    QTest::newRow("0n+0") << "0n+0"
                          << "";
    QTest::newRow("0") << "0"
                       << "";
    // The matcher knows the small n alone. A caller that wants 2N+1 to work has to lower the case
    // before it gets here.
    QTest::newRow("capital N") << "2N+1"
                               << "";
    QTest::newRow("sign without digits") << "n+"
                                         << "";
    // n = 0 gives -1, which is no place; n = 1 gives 2 and n = 2 gives 5. The blanks on both sides
    // of the sign are accepted.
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
    // Places are counted from 1, as the pseudo-classes count them. Six of them are enough to show
    // two steps of the widest formula in the table, 3n - 1.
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
    // The markup goes straight from table to tr, so the parent of the row is the element the
    // parser supplied. These checks come before the query: if the row hung directly below the
    // table, the query would find the cell without skipping anything.
    DOM::NodeImpl* rowGroup = page.element(QStringLiteral("r"))->parentNode();
    QVERIFY(rowGroup && rowGroup != page.element(QStringLiteral("t")));
    // This flag is what tells a supplied element from a written one. In quirks mode the child
    // combinator passes over an element that has it.
    QVERIFY(rowGroup->flag(DOM::NodeImpl::ImplicitFlag));
    QCOMPARE(query(page, QStringLiteral("table > tr > td")), QStringLiteral("c"));

    // A row group written in the page is one the selector must name.
    StyledPage written(QStringLiteral("<table id=t><tbody><tr id=r><td id=c>x</table>"), QString(), StyledPage::Quirks);
    // The same tree shape as before, but the row group came from the page and has no flag.
    // Skipping by tag name instead of by flag would make the next query find c.
    QVERIFY(!written.element(QStringLiteral("r"))->parentNode()->flag(DOM::NodeImpl::ImplicitFlag));
    QCOMPARE(query(written, QStringLiteral("table > tr > td")), QString());
    QCOMPARE(query(written, QStringLiteral("table > tbody > tr > td")), QStringLiteral("c"));
}

void SelectorMatchingTest::quirksBareHoverOnlyOnLinks()
{
    const QString body = QStringLiteral("<div id=d>x</div><a id=a href=x>y</a>");
    StyledPage quirks(body, QString(), StyledPage::Quirks);
    StyledPage strict(QStringLiteral("<!DOCTYPE html>") + body);
    for (StyledPage* page : {&quirks, &strict}) {
        // Both elements are hovered in both pages, so the answers below differ because of the mode
        // and the selector, not because of the state.
        page->element(QStringLiteral("d"))->setHovered(true);
        page->element(QStringLiteral("a"))->setHovered(true);
    }
    // In quirks mode a compound that is :hover and nothing else applies to links alone, so d is
    // left out although it is hovered. The next line names the tag, and d is found.
    QCOMPARE(query(quirks, QStringLiteral(":hover")), QStringLiteral("a"));
    QCOMPARE(query(quirks, QStringLiteral("div:hover")), QStringLiteral("d"));
    // The same bare :hover in strict mode finds the div as well as the link.
    QCOMPARE(query(strict, QStringLiteral("body :hover")), QStringLiteral("d a"));
}

void SelectorMatchingTest::queryStartsAtTheReceiver()
{
    StyledPage page(QStringLiteral("<!DOCTYPE html><div id=o class=k><p id=i class=k>x</p></div>"));
    // The value -1 is one a successful call does not leave, so the comparison with 0 shows that
    // the call itself wrote the code.
    int code = -1;
    DOM::ElementImpl* outer = page.element(QStringLiteral("o"));
    // The element asked is itself a candidate and comes before what it contains: both o and i have
    // the class, and o is the answer. The result carries a reference, which is dropped below.
    DOM::ElementImpl* first = outer->querySelector(DOM::DOMString(".k"), code);
    QCOMPARE(code, 0);
    QCOMPARE(first, outer);
    first->deref();
    // Finding nothing gives an empty list, not null, and the empty list has to be released like
    // any other.
    DOM::StaticNodeListImpl* none = outer->querySelectorAll(DOM::DOMString("span"), code);
    QVERIFY(none);
    QCOMPARE(none->length(), 0ul);
    none->deref();
}

// Code 12 is the DOM's SYNTAX_ERR. An empty selector, one that breaks off inside an attribute test
// and one with an unknown pseudo-class all report it, and query() shows it as "code 12" instead of
// an empty answer.
void SelectorMatchingTest::queryErrors()
{
    StyledPage page(QStringLiteral("<!DOCTYPE html><p id=p>x</p>"));
    QCOMPARE(query(page, QString()), QStringLiteral("code 12"));
    QCOMPARE(query(page, QStringLiteral("p[")), QStringLiteral("code 12"));
    QCOMPARE(query(page, QStringLiteral("p:no-such-class")), QStringLiteral("code 12"));
}

// A document no view shows answers queries and computed-style reads from its own selector, built
// on first use from its sheets and rebuilt when they change.
void SelectorMatchingTest::documentWithoutView()
{
    auto* document = new DOM::HTMLDocumentImpl(nullptr);
    // This reference keeps the document, and with it the elements used below, until the deref at
    // the end of the test.
    document->ref();
    document->setHTMLRequested(true);
    document->chooseParseMode();
    orvelTools::parseHTMLPage(
        document, QStringLiteral("<!DOCTYPE html><style>.x { color: red }</style><p id=a class=x>a</p><p id=b>b</p>"));
    int code = -1;
    // One element is found by its class and the other by its id. The answer needs a selector, and
    // no view has made one for this document.
    DOM::StaticNodeListImpl* list = document->querySelectorAll(DOM::DOMString(".x, #b"), code);
    QCOMPARE(code, 0);
    QVERIFY(list);
    QCOMPARE(list->length(), 2ul);
    list->deref();

    DOM::ElementImpl* a = document->getElementById(DOM::DOMString("a"));
    {
        // The declaration lives in a block of its own, so it is gone before the sheet is added,
        // and the second read below goes through a new one.
        const orvel::RenderStyleDeclarationImpl declaration(a);
        QCOMPARE(declaration.getPropertyValue(DOM::CSS_PROP_COLOR).string(), QStringLiteral("rgb(255, 0, 0)"));
        // The page's sheet sets a colour only, and the initial value of display is inline. The
        // block therefore shows that the default sheet takes part as well.
        QCOMPARE(declaration.getPropertyValue(DOM::CSS_PROP_DISPLAY).string(), QStringLiteral("block"));
    }
    // A sheet added later is seen by the next read.
    DOM::ElementImpl* style = document->createElement(DOM::DOMString("style"), &code);
    // A new element has no owner yet. The reference holds it while its text is set and it is put
    // into the tree; after that the tree holds it, and the test's own reference can go.
    style->ref();
    style->setTextContent(DOM::DOMString("#a { color: lime }"), code);
    // The text was set beforehand, so the sheet arrives complete with this step. Its id rule
    // outranks the class rule of the first sheet, so a turns from red to lime.
    document->body()->appendChild(style, code);
    style->deref();
    QCOMPARE(code, 0);
    {
        const orvel::RenderStyleDeclarationImpl declaration(a);
        QCOMPARE(declaration.getPropertyValue(DOM::CSS_PROP_COLOR).string(), QStringLiteral("rgb(0, 255, 0)"));
    }
    document->deref();
}

// The form-state pseudo-classes read the controls' own state, which scripts and clicks change
// without touching the attributes; the control's style is recorded as depending on that state,
// so the control's change notice restyles it.
void SelectorMatchingTest::formStates_data()
{
    // A change is written as words: what to do, the id of the control and, for a click, an
    // optional third word. An empty change leaves the page as parsed. The last column names the
    // control whose recorded dependency is checked; when it is empty, that check is left out.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("restyled");

    QTest::newRow("checked as parsed") << ""
                                       << ":checked"
                                       << "r1"
                                       << "";
    QTest::newRow("default as parsed") << ""
                                       << ":default"
                                       << "r1"
                                       << "";
    QTest::newRow("disabled as parsed") << ""
                                        << ":disabled"
                                        << "d"
                                        << "";
    // h is a hidden input and is left out although it is not disabled; d is left out because it
    // is. The readonly input t stays in, since readonly does not disable a control.
    QTest::newRow("enabled skips hidden") << ""
                                          << "input:enabled"
                                          << "c r1 r2 t w"
                                          << "";
    // Disabled or not, a text control that is not read-only is read-write.
    QTest::newRow("read-write as parsed") << ""
                                          << ":read-write"
                                          << "w d"
                                          << "";
    QTest::newRow("checkbox checked by script") << "check c"
                                                << ":checked"
                                                << "c r1"
                                                << "c";
    QTest::newRow("checkbox checked by a click") << "click c"
                                                 << ":checked"
                                                 << "c r1"
                                                 << "c";
    // The second click takes the mark away again, so r1, which the markup checks, remains alone.
    QTest::newRow("checkbox clicked twice") << "click c twice"
                                            << ":checked"
                                            << "r1"
                                            << "c";
    // Both radio buttons are in the group g, so checking r2 unchecks r1.
    QTest::newRow("radio checked by script") << "check r2"
                                             << ":checked"
                                             << "r2"
                                             << "r2";
    // :default follows the checked attribute of the markup. setChecked changes the control's state
    // and leaves the attribute alone, so the answer stays r1 while :checked moves to r2.
    QTest::newRow("default stays with the attribute") << "check r2"
                                                      << ":default"
                                                      << "r1"
                                                      << "r2";
    QTest::newRow("radio checked by a click") << "click r2"
                                              << ":checked"
                                              << "r2"
                                              << "r2";
    QTest::newRow("control disabled by script") << "disable w"
                                                << ":disabled"
                                                << "w d"
                                                << "w";
    // w drops out once it is readonly. d stays, because a disabled text control still counts as
    // read-write here.
    QTest::newRow("control made read-only") << "read-only w"
                                            << ":read-write"
                                            << "d"
                                            << "w";
}

void SelectorMatchingTest::formStates()
{
    QFETCH(QString, change);
    QFETCH(QString, selector);
    QFETCH(QString, found);
    QFETCH(QString, restyled);
    // The sheet matters for its tests, not for its colour: matching these three pseudo-classes
    // while the page is styled is what makes a control's style depend on the control's state.
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>:checked, :disabled, :read-write { color: red }</style>"
                                   "<form><input id=c type=checkbox><input id=r1 type=radio name=g checked>"
                                   "<input id=r2 type=radio name=g><input id=t readonly><input id=w>"
                                   "<input id=d disabled><input id=h type=hidden></form>"));
    const QStringList words = change.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The control's style depends on its state: a change of it restyles the control.
    if (!restyled.isEmpty()) {
        // Looked at before the change is made, so that it shows what the first styling recorded.
        // The named control has to be among the dependents of its own state, or a change of that
        // state would not restyle it.
        DOM::RestyleTracker::NodeList dependents;
        page.document()->restyleTracker()->collectDependents(
            page.element(restyled), DOM::RestyleTracker::FocusAndFormState, dependents);
        QVERIFY(std::find(dependents.begin(), dependents.end(), page.element(restyled)) != dependents.end());
    }
    if (!words.isEmpty()) {
        // "click c twice" splits into the action at 0, the id at 1 and a third word whose presence
        // alone asks for the second click. A change that names no control would fail here, so rows
        // without one use an empty string.
        auto* input = static_cast<DOM::HTMLInputElementImpl*>(page.element(words.at(1)));
        QVERIFY(input);
        if (words.at(0) == QLatin1String("check")) {
            input->setChecked(true);
        } else if (words.at(0) == QLatin1String("click")) {
            input->click();
            if (words.size() > 2)
                input->click();
        } else if (words.at(0) == QLatin1String("disable")) {
            input->setDisabled(true);
        } else {
            // What is left is the read-only row. It sets an attribute, not a state, and an empty
            // value is enough because the presence of the attribute is what counts.
            int code = 0;
            input->setAttribute(DOM::DOMString("readonly"), DOM::DOMString(""), code);
        }
    }
    QCOMPARE(query(page, selector), found);
}

void SelectorMatchingTest::visitedLinksStylePaintOnly()
{
    // The address has to be in the history before the page is made, since the fixture styles it
    // then. It is what href=seen.html becomes on this page.
    Vessa::HistoryProvider::self()->insert(QStringLiteral("http://example.com/dir/seen.html"));
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>a:visited { color: red; font-size: 40px;"
                                   " text-decoration: underline }"
                                   "a:link { color: blue; text-decoration: overline }</style>"
                                   "<a id=v href=seen.html>v</a><a id=n href=other.html>n</a>"));
    Vessa::HistoryProvider::self()->remove(QStringLiteral("http://example.com/dir/seen.html"));
    orvel::RenderStyle* visited = page.style(QStringLiteral("v"));
    orvel::RenderStyle* unvisited = page.style(QStringLiteral("n"));
    QVERIFY(visited && unvisited);
    // Painting uses the real state, but only for colours.
    QCOMPARE(visited->color().name(), QStringLiteral("#ff0000"));
    // The visited rule also asks for 40px, yet both links have the same size. A size that followed
    // the real state could be measured by a script and would give away which addresses were
    // visited.
    QCOMPARE(visited->fontData().pixelSize, unvisited->fontData().pixelSize);
    QCOMPARE(unvisited->color().name(), QStringLiteral("#0000ff"));
    // The underline is painted only: a visited link keeps the one its rule gives it.
    QCOMPARE(visited->textDecoration(), int(orvel::RenderStyle::Underline));
    QCOMPARE(unvisited->textDecoration(), int(orvel::RenderStyle::Overline));

    // Queries and computed-style reads see every link as unvisited.
    Vessa::HistoryProvider::self()->insert(QStringLiteral("http://example.com/dir/seen.html"));
    // The address was put back just before, so the link is a visited one while these questions are
    // asked. The empty answer thus comes from the query itself, not from a history without the
    // address.
    QCOMPARE(query(page, QStringLiteral(":visited")), QString());
    QCOMPARE(query(page, QStringLiteral("a:link")), QStringLiteral("v n"));
    orvel::RenderStyle* read = page.styles().queryStyleOf(page.element(QStringLiteral("v")));
    QVERIFY(read);
    QCOMPARE(read->color().name(), QStringLiteral("#0000ff"));
    // Painting gave this link the underline of its visited rule. A read gives the overline of the
    // rule for unvisited links, so the two kinds of style must not be exchanged for each other.
    QCOMPARE(read->textDecoration(), int(orvel::RenderStyle::Overline));
    // The document's own computed-style answer, as scripts read it.
    const orvel::RenderStyleDeclarationImpl declaration(page.element(QStringLiteral("v")));
    QCOMPARE(declaration.getPropertyValue(DOM::CSS_PROP_COLOR).string(), QStringLiteral("rgb(0, 0, 255)"));
    // The size is neither the 40px of the visited rule nor a value that depends on the history.
    QCOMPARE(declaration.getPropertyValue(DOM::CSS_PROP_FONT_SIZE).string(), QStringLiteral("16px"));
    Vessa::HistoryProvider::self()->remove(QStringLiteral("http://example.com/dir/seen.html"));
}

void SelectorMatchingTest::linkAddresses_data()
{
    // A row holds the link as written, the one address put into the history and whether the link
    // should then count as visited. Rows with false hold an address close to the right one, to
    // show that near is not enough.
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("history");
    QTest::addColumn<bool>("visited");

    // The page is http://example.com/dir/page.html?q#f.
    QTest::newRow("relative name") << "seen.html"
                                   << "http://example.com/dir/seen.html" << true;
    // The query and fragment of the page's own address do not carry over: the new fragment is put
    // right behind page.html.
    QTest::newRow("fragment") << "#part"
                              << "http://example.com/dir/page.html#part" << true;
    QTest::newRow("absolute path") << "/top.html"
                                   << "http://example.com/top.html" << true;
    QTest::newRow("parent step") << "../up.html"
                                 << "http://example.com/up.html" << true;
    // The leading ./ is dropped and the doubled slash becomes one, so ./a//b.html is looked up as
    // a/b.html in the page's folder.
    QTest::newRow("current step and doubled slash") << "./a//b.html"
                                                    << "http://example.com/dir/a/b.html" << true;
    // A doubled slash behind the # stays as written, unlike one in the path in the row above.
    QTest::newRow("doubled slash in the fragment") << "#a//b"
                                                   << "http://example.com/dir/page.html#a//b" << true;
    QTest::newRow("folder named with a dot") << ".hidden/x.html"
                                             << "http://example.com/dir/.hidden/x.html" << true;
    QTest::newRow("dots inside names") << "a.b/c..d.html"
                                       << "http://example.com/dir/a.b/c..d.html" << true;
    // A link that ends with the host is looked up with a slash behind it. In the next row the link
    // has a path already, so an address with an extra slash at its end is a different one.
    QTest::newRow("host only, with the slash added") << "http://other.org"
                                                     << "http://other.org/" << true;
    QTest::newRow("a path gets no slash added") << "http://other.org/x"
                                                << "http://other.org/x/" << false;
    // The same file name, but in the parent of the page's folder.
    QTest::newRow("not in the history") << "seen.html"
                                        << "http://example.com/seen.html" << false;
    // Where the scheme's separator is looked for: anywhere in the link, up to its last character.
    QTest::newRow("separator in the query") << "go.html?to=http://x.org"
                                            << "go.html?to=http://x.org" << true;
    // Two of the three characters of the separator are there and the link ends, so it is a
    // relative name: the page's folder is put in front. Looking for the third character must not
    // read past the end.
    QTest::newRow("separator cut short at the end") << "a:/"
                                                    << "http://example.com/dir/a:/" << true;
    // Nothing stands before or behind the separator, and the link is still taken as an address of
    // its own and looked up unchanged.
    QTest::newRow("separator as the whole link") << "://"
                                                 << "://" << true;
    // With no name to add, what remains is the page's folder with its slash, not the page itself.
    QTest::newRow("empty link") << ""
                                << "http://example.com/dir/" << true;
    // Links are read eight characters at a time: a slash at the end of a step, at the start of the next, or past
    // two of them is found where it is.
    QTest::newRow("slash as the eighth character") << "abcdefg/x.html"
                                                   << "http://example.com/dir/abcdefg/x.html" << true;
    QTest::newRow("slash as the ninth character") << "abcdefgh/x.html"
                                                  << "http://example.com/dir/abcdefgh/x.html" << true;
    // The joined address is page.html#0123456789abcdef/../x. The parent step is acted on in the
    // fragment too and removes everything back to the slash behind dir, file name included, which
    // leaves /dir/x.
    QTest::newRow("parent step late in a fragment") << "#0123456789abcdef/../x"
                                                    << "http://example.com/dir/x" << true;
    QTest::newRow("long fragment without a slash")
        << "#a-fragment-of-many-characters"
        << "http://example.com/dir/page.html#a-fragment-of-many-characters" << true;
}

void SelectorMatchingTest::linkAddresses()
{
    QFETCH(QString, href);
    QFETCH(QString, history);
    QFETCH(bool, visited);
    Vessa::HistoryProvider::self()->insert(history);
    // The page's address has a query and a fragment of its own, so that a row would fail if either
    // got into the resolved link.
    StyledPage page(
        QStringLiteral("<!DOCTYPE html><style>a:visited { color: red }</style><a id=a href='%1'>x</a>").arg(href),
        QString(), StyledPage::FromDocument, QUrl(QStringLiteral("http://example.com/dir/page.html?q#f")));
    Vessa::HistoryProvider::self()->remove(history);
    QVERIFY(page.style(QStringLiteral("a")));
    // The page has one author rule, for visited links, and it sets red. An unvisited link has to
    // have some other colour; which one does not matter here.
    QCOMPARE(page.style(QStringLiteral("a"))->color() == QColor(Qt::red), visited);
}

namespace {

// A host's own record of visited addresses, answering from a list the engine does not see.
class HostHistory : public Vessa::HistoryProvider {
public:
    explicit HostHistory(const QString& held)
        : m_held(held)
    {
    }
    // Answers by exact comparison with the one address given at construction. Addresses inserted
    // into a provider are not consulted, so the engine has to ask this function to learn anything.
    bool contains(const QString& item) const override { return item == m_held; }

private:
    QString m_held;
};

} // namespace

void SelectorMatchingTest::linksOfOtherPagesAndProviders_data()
{
    // These rows also choose the page's address and who answers. With hostProvider false the
    // address goes into the default provider; with true it is held by a HostHistory.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("history");
    QTest::addColumn<bool>("hostProvider");
    QTest::addColumn<bool>("visited");

    const QString page = QStringLiteral("http://example.com/dir/page.html");
    // An address that the tidying shortens: it is found by what it becomes, not by its made-up length.
    QTest::newRow("page address with a doubled slash") << "http://example.com/a//dir/page.html"
                                                       << "seen.html"
                                                       << "http://example.com/a/dir/seen.html" << false << true;
    // The ./ inside the page's own address is taken out, so the link is looked up below /a/dir/.
    QTest::newRow("page address with a current step") << "http://example.com/a/./dir/page.html"
                                                      << "#f"
                                                      << "http://example.com/a/dir/page.html#f" << false << true;
    // A dot is a step only when a slash follows it. Here it begins a name and has to stay.
    QTest::newRow("name starting with a dot") << page << ".hidden"
                                              << "http://example.com/dir/.hidden" << false << true;
    // Two dots at the very end have no slash behind them and are not taken as a step up, so they
    // are kept in the address.
    QTest::newRow("two dots alone") << page << ".."
                                    << "http://example.com/dir/.." << false << true;
    // seen.html and xxxx.html have the same number of characters, so a test by length lets the
    // address through, and the characters have to decide.
    QTest::newRow("another address of the same length") << page << "seen.html"
                                                        << "http://example.com/dir/xxxx.html" << false << false;
    // The link has 19 characters and the address held has 18. A lookup that lost the last
    // character would wrongly find it.
    QTest::newRow("absolute link one longer than an address held") << page << "http://other.org/ab"
                                                                   << "http://other.org/a" << false << false;
    // A "://" anywhere makes the link an address of its own, even after a leading slash.
    QTest::newRow("leading slash before a scheme separator") << page << "/a://b"
                                                             << "/a://b" << false << true;
    // A host's provider answers from its own record, whatever lengths the engine's set holds.
    QTest::newRow("host's provider holds the link") << page << "seen.html"
                                                    << "http://example.com/dir/seen.html" << true << true;
    QTest::newRow("host's provider holds the fragment") << page << "#f"
                                                        << "http://example.com/dir/page.html#f" << true << true;
    // The slash behind a bare host is added before the provider is asked, so a host's provider
    // gets the same tidied address as the default one.
    QTest::newRow("host's provider holds an absolute link") << page << "http://other.org"
                                                            << "http://other.org/" << true << true;
    QTest::newRow("host's provider holds another address") << page << "seen.html"
                                                           << "http://example.com/other.html" << true << false;
}

void SelectorMatchingTest::linksOfOtherPagesAndProviders()
{
    QFETCH(QString, page);
    QFETCH(QString, href);
    QFETCH(QString, history);
    QFETCH(bool, hostProvider);
    QFETCH(bool, visited);
    // Declared ahead of the page, so it is destroyed after the page: the provider is there for as
    // long as the page can ask it.
    std::unique_ptr<HostHistory> host;
    if (hostProvider) {
        // The host's provider takes the place of the default one only while none exists.
        delete Vessa::HistoryProvider::self();
        // Constructing the object is what puts it in place, without a separate call. The
        // comparison proves that self() now gives this one, or the rows would test the default
        // provider unnoticed.
        host = std::make_unique<HostHistory>(history);
        QCOMPARE(Vessa::HistoryProvider::self(), host.get());
    } else {
        // Only this address's length is held: one that the made-up address shares by chance would
        // hide an answer taken from the wrong length.
        Vessa::HistoryProvider::self()->clear();
        Vessa::HistoryProvider::self()->insert(history);
    }
    StyledPage styled(
        QStringLiteral("<!DOCTYPE html><style>a:visited { color: red }</style><a id=a href='%1'>x</a>").arg(href),
        QString(), StyledPage::FromDocument, QUrl(page));
    // The default provider outlives this row, so the address has to be taken out of it. A host's
    // record goes away with its object at the end of the function.
    if (!hostProvider)
        Vessa::HistoryProvider::self()->remove(history);
    QVERIFY(styled.style(QStringLiteral("a")));
    QCOMPARE(styled.style(QStringLiteral("a"))->color() == QColor(Qt::red), visited);
}

void SelectorMatchingTest::recordsRestyleDependencies()
{
    // Neither rule is there for the look of the page. The first makes p depend on the hover state
    // of its ancestor, the second makes l depend on its place below u.
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>div:hover p { color: red } li:first-child { color: blue }"
                                   "</style><div id=d><p id=p>x</p></div><ul id=u><li id=l>y</ul>"));
    DOM::RestyleTracker* tracker = page.document()->restyleTracker();
    QVERIFY(tracker);
    DOM::RestyleTracker::NodeList dependents;
    // The div was not hovered when the page was styled, so the rule did not match. The dependency
    // has to be recorded all the same, since it is the failed test that a later hover would turn.
    tracker->collectDependents(page.element(QStringLiteral("d")), DOM::RestyleTracker::Hover, dependents);
    QVERIFY(dependents.contains(page.element(QStringLiteral("p"))));
    // Emptied so that the second check rests on the second call alone.
    dependents.clear();
    // A place test is recorded on the parent: inserting an element in front of l would change
    // which item is first, and that is a change to the children of u.
    tracker->collectDependents(page.element(QStringLiteral("u")), DOM::RestyleTracker::StructureFromStart, dependents);
    QVERIFY(dependents.contains(page.element(QStringLiteral("l"))));

    // Hovering the div now matches, as a restyle of the dependents would see it.
    page.element(QStringLiteral("d"))->setHovered(true);
    // The parent's style is handed in by the caller, not looked up. The result is held with a
    // reference while it is read and released afterwards, a pattern many tests below repeat.
    orvel::RenderStyle* style = page.styles().selector()->computeElementStyle(
        page.element(QStringLiteral("p")), page.style(QStringLiteral("d")));
    style->ref();
    QCOMPARE(style->color().name(), QStringLiteral("#ff0000"));
    style->deref();
}

void SelectorMatchingTest::registersAttributeNames()
{
    using DOM::RestyleTracker;
    // The page has one plain paragraph and no element with a title or a lang. The names are
    // therefore registered from the selectors of the sheet, whether or not a rule ever matches.
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>[title] + p { color: red } div [lang] p { color: blue }"
                                   "</style><p>x</p>"));
    const RestyleTracker* tracker = page.document()->restyleTracker();
    // The attribute stands left of a sibling combinator, so its change matters to siblings. In the
    // next line lang stands left of a descendant combinator, so its change matters to what lies
    // below.
    QVERIFY(tracker->isAttributeUsed(DOM::ID_TITLE, RestyleTracker::Sibling));
    QVERIFY(tracker->isAttributeUsed(DOM::ATTR_LANG, RestyleTracker::Ancestor));
    // The default sheets belong to no document; their names reach every document all the same.
    QVERIFY(tracker->isAttributeUsed(DOM::ATTR_TYPE, RestyleTracker::Subject));
}

// The walks over previous siblings for "~" reuse the walk of the sibling before, in either direction of the
// queries, and start over once the tree or an attribute changed.
// Every paragraph after an activatable sibling depends on it, also the many whose walk ended where an earlier
// paragraph's walk had started: without that dependency activating the sibling would leave them unstyled.
void SelectorMatchingTest::siblingWalksKeepTheirDependencies()
{
    // Thirty children in a row, with spans at 3 and 12 and paragraphs elsewhere. Each id carries
    // the index of its element, so being after a span is the same as having a larger number.
    QString siblings;
    for (int i = 0; i < 30; ++i)
        siblings += i == 3 || i == 12 ? QStringLiteral("<span id=s%1 class=t></span>").arg(i)
                                      : QStringLiteral("<p id=p%1>x</p>").arg(i);
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>.t:active ~ p { text-indent: 7px }</style><div>") + siblings
        + QStringLiteral("</div>"));
    DOM::RestyleTracker* tracker = page.document()->restyleTracker();
    QVERIFY(tracker);
    // For s3 the paragraphs from p4 on have to be recorded, for s12 those from p13 on. The
    // paragraphs before a span must not be, as "~" looks at earlier siblings alone.
    for (const int span : {3, 12}) {
        DOM::RestyleTracker::NodeList dependents;
        tracker->collectDependents(
            page.element(QStringLiteral("s%1").arg(span)), DOM::RestyleTracker::Active, dependents);
        for (int i = 0; i < 30; ++i) {
            if (i == 3 || i == 12)
                continue;
            const bool recorded
                = std::find(dependents.begin(), dependents.end(), page.element(QStringLiteral("p%1").arg(i)))
                != dependents.end();
            QVERIFY2(recorded == (i > span), qPrintable(QStringLiteral("p%1 after s%2").arg(i).arg(span)));
        }
    }
    // Nothing is active: no paragraph has the rule.
    QCOMPARE(page.style(QStringLiteral("p29"))->textIndent().value(), 0);
}

void SelectorMatchingTest::siblingWalksFollowChanges()
{
    // Forty children with the heading at 25 in place of a paragraph, so there is no p25. The
    // paragraphs after the heading are p26 to p39.
    QString siblings;
    for (int i = 0; i < 40; ++i)
        siblings += i == 25 ? QStringLiteral("<h2 id=h>") : QStringLiteral("<p id=p%1 class=c>").arg(i);
    StyledPage page(QStringLiteral("<!DOCTYPE html><div id=d>") + siblings + QStringLiteral("</div>"));
    QString after;
    for (int i = 26; i < 40; ++i)
        after += QStringLiteral(" p%1").arg(i);
    after = after.trimmed();
    // The same fourteen paragraphs asked for in three ways: by tag, by class, and with a child
    // combinator left of the sibling one. A walk reused from one question must not change the
    // answer to the next.
    QCOMPARE(query(page, QStringLiteral("h2 ~ p")), after);
    QCOMPARE(query(page, QStringLiteral("h2 ~ .c")), after);
    QCOMPARE(query(page, QStringLiteral("div > h2 ~ p.c")), after);

    // Styling runs the same walks in tree order: only the paragraphs after the heading get the rule.
    StyledPage styled(QStringLiteral("<!DOCTYPE html><style>h2 ~ p { text-indent: 7px }</style><div id=d>") + siblings
        + QStringLiteral("</div>"));
    // p24 and p26 stand right on either side of the heading, p0 and p39 at the ends of the list.
    for (int i : {0, 24, 26, 39})
        QCOMPARE(styled.style(QStringLiteral("p%1").arg(i))->textIndent().value(), i > 25 ? 7 : 0);

    int code = 0;
    DOM::ElementImpl* heading = page.element(QStringLiteral("h"));
    DOM::NodeImpl* parent = heading->parentNode();
    // The queries above walked over this heading. With it gone, a walk kept from then would still
    // find it, so an empty answer shows that the walks start over.
    parent->removeChild(heading, code);
    QCOMPARE(code, 0);
    QCOMPARE(query(page, QStringLiteral("h2 ~ p")), QString());
    DOM::ElementImpl* moved = page.element(QStringLiteral("p5"));
    DOM::ElementImpl* newHeading = page.document()->createElement(DOM::DOMString("h2"), &code);
    parent->insertBefore(newHeading, moved, code);
    QCOMPARE(code, 0);
    // The new heading stands before p5. Of forty numbers, one belonged to the old heading and
    // five, p0 to p4, lie before the new one, which leaves 34 paragraphs.
    QCOMPARE(query(page, QStringLiteral("h2 ~ p")).split(QLatin1Char(' ')).size(), 40 - 1 - 5);
    // A class taken off a sibling on the left side of the combinator.
    QCOMPARE(query(page, QStringLiteral(".c ~ #p39")), QStringLiteral("p39"));
    // Takes the class from p0 to p38 and passes over 25, which has no paragraph. p39 keeps its
    // class, but an element is not its own earlier sibling, so nothing is left for the selector to
    // find.
    for (int i = 0; i < 39; ++i) {
        if (i != 25)
            page.element(QStringLiteral("p%1").arg(i))->removeAttribute(DOM::DOMString("class"), code);
    }
    QCOMPARE(query(page, QStringLiteral(".c ~ #p39")), QString());
}

// Past a few siblings the structural pseudo-classes read the places from a table of the parent's children; it
// must give what counting would, and follow a change of the children.
void SelectorMatchingTest::structuralPseudoClassesOnLongLists_data()
{
    // Two answers for each selector: with the heading at index 25 among forty children, and after
    // it has been removed.
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("foundWithoutHeading");
    // Indexes start at 0 and places at 1, so p29 is at place 30. When the heading goes, what
    // follows it moves up by one and p30 takes that place.
    QTest::newRow("nth-child") << "p:nth-child(30)"
                               << "p29"
                               << "p30";
    // Counted from the end, p39, p38 and p37 are the places 1 to 3. The heading lies further in
    // front, so removing it changes nothing.
    QTest::newRow("nth-last-child") << "#d > :nth-last-child(3)"
                                    << "p37"
                                    << "p37";
    // Among paragraphs alone, p0 to p24 are the first 25 and p26 is the 26th, so the 30th is p30,
    // with or without the heading.
    QTest::newRow("nth-of-type") << "p:nth-of-type(30)"
                                 << "p30"
                                 << "p30";
    QTest::newRow("nth-last-of-type") << "p:nth-last-of-type(2)"
                                      << "p38"
                                      << "p38";
    QTest::newRow("first-of-type") << "#d > :first-of-type"
                                   << "p0 h"
                                   << "p0";
    // Each type has a last element of its own: h is the last h2, being the only one, and p39 is
    // the last p. The answer is in document order.
    QTest::newRow("last-of-type") << "#d > :last-of-type"
                                  << "h p39"
                                  << "p39";
    QTest::newRow("only-of-type") << "#d > :only-of-type"
                                  << "h"
                                  << "";
}

void SelectorMatchingTest::structuralPseudoClassesOnLongLists()
{
    QFETCH(QString, selector);
    QFETCH(QString, found);
    QFETCH(QString, foundWithoutHeading);
    QString siblings;
    for (int i = 0; i < 40; ++i)
        siblings += i == 25 ? QStringLiteral("<h2 id=h></h2>") : QStringLiteral("<p id=p%1></p>").arg(i);
    StyledPage page(QStringLiteral("<!DOCTYPE html><div id=d>") + siblings + QStringLiteral("</div>"));
    QCOMPARE(query(page, selector), found);
    int code = 0;
    // The first query has read the places of these children by now. The second must not use what
    // was kept for it, or the rows whose answer changes would repeat the old one.
    page.element(QStringLiteral("d"))->removeChild(page.element(QStringLiteral("h")), code);
    QCOMPARE(code, 0);
    QCOMPARE(query(page, selector), foundWithoutHeading);
}

// Computed-style queries keep the styles of the last element's ancestors while nothing changes, and see every
// change made since.
void SelectorMatchingTest::queryStylesFollowChanges()
{
    // Three rules for three kinds of change: a class on an ancestor, a new earlier sibling and a
    // state of the element itself.
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>.on p { color: red } h1 ~ p { text-indent: 5px }"
                                   " p:hover { color: blue }</style>"
                                   "<div id=d><p id=a>1</p><p id=b>2</p></div>"));
    CSSStyleSelector* selector = page.document()->styleSelector();
    QVERIFY(selector);
    // Takes a reference at once and gives it back through the deleter of the shared pointer. Two
    // answers can therefore be held side by side, as the end of the test does, without one going
    // away when the next is asked for.
    auto queried = [&](const char* id) {
        orvel::RenderStyle* style = selector->styleForQuery(page.element(QLatin1String(id)));
        style->ref();
        return std::shared_ptr<orvel::RenderStyle>(style, [](orvel::RenderStyle* s) { s->deref(); });
    };
    // Asks for b and then a, which have the same ancestors, so the ancestors' styles are likely
    // kept when the class is set on d below. The reads after it must not use them.
    QVERIFY(queried("b")->color() != QColor(Qt::red));
    QVERIFY(queried("a")->color() != QColor(Qt::red));
    QCOMPARE(queried("b")->textIndent().value(), 0);

    int code = 0;
    page.element(QStringLiteral("d"))->setAttribute(DOM::DOMString("class"), DOM::DOMString("on"), code);
    QCOMPARE(queried("b")->color().name(), QStringLiteral("#ff0000"));
    QCOMPARE(queried("a")->color().name(), QStringLiteral("#ff0000"));

    // The heading becomes the first child of d, in front of both paragraphs. No attribute has
    // changed and neither has b, so the tree change alone has to make the old answer invalid.
    DOM::ElementImpl* heading = page.document()->createElement(DOM::DOMString("h1"), &code);
    page.element(QStringLiteral("d"))->insertBefore(heading, page.element(QStringLiteral("a")), code);
    QCOMPARE(code, 0);
    QCOMPARE(queried("b")->textIndent().value(), 5);

    // p:hover and .on p have the same specificity, so the later rule wins and the colour turns
    // blue. When the hover ends, the red from the ancestor's class has to come back.
    page.element(QStringLiteral("b"))->setHovered(true);
    QCOMPARE(queried("b")->color().name(), QStringLiteral("#0000ff"));
    page.element(QStringLiteral("b"))->setHovered(false);
    QCOMPARE(queried("b")->color().name(), QStringLiteral("#ff0000"));

    // The same answer twice in a row, and the same as a fresh selector would give.
    const std::shared_ptr<orvel::RenderStyle> first = queried("b");
    const std::shared_ptr<orvel::RenderStyle> second = queried("b");
    QCOMPARE(first->color(), second->color());
    QCOMPARE(first->textIndent().value(), second->textIndent().value());
}

// The fragment's anchor, which the component makes the document's target, matches :target, also
// in an ancestor position; no other element does.
void SelectorMatchingTest::targetIsTheDocumentsTarget()
{
    // The first rule tests the subject itself, the second its parent. The b element ab is inside a
    // and so shows whether :target works left of a combinator too.
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>:target { color: red } :target > b { color: blue }</style>"
                                   "<div id=d><p id=a>1<b id=ab>x</b></p><p id=b>2</p></div>"));
    CSSStyleSelector* selector = page.document()->styleSelector();
    QVERIFY(selector);
    auto colourOf = [&](const char* id) {
        // The name of the colour is copied out before the style is released, since the style may
        // go away with that reference.
        orvel::RenderStyle* style = selector->styleForQuery(page.element(QLatin1String(id)));
        style->ref();
        const QString name = style->color().name();
        style->deref();
        return name;
    };
    QCOMPARE(query(page, QStringLiteral(":target")), QString());

    // The target is set directly on the document here; no address with a fragment is opened.
    page.document()->setTargetNode(page.element(QStringLiteral("a")));
    QCOMPARE(query(page, QStringLiteral(":target")), QStringLiteral("a"));
    QCOMPARE(colourOf("a"), QStringLiteral("#ff0000"));
    QCOMPARE(colourOf("ab"), QStringLiteral("#0000ff"));
    QVERIFY(colourOf("b") != QLatin1String("#ff0000"));

    // Moving the target has to take the match from the old element as well as give it to the new
    // one: ab must lose its blue because its parent is no target any more.
    page.document()->setTargetNode(page.element(QStringLiteral("b")));
    QCOMPARE(query(page, QStringLiteral(":target")), QStringLiteral("b"));
    QVERIFY(colourOf("ab") != QLatin1String("#0000ff"));
    page.document()->setTargetNode(nullptr);
    QCOMPARE(query(page, QStringLiteral(":target")), QString());
}

// Styling tests the tags, ids and classes a rule wants of the subject's ancestors against those the ancestors
// have before it matches anything: the rules still reach exactly the elements they match. Each row gives the
// elements with an id that get the rule.
void SelectorMatchingTest::rulesBelowAncestors_data()
{
    // The selector becomes a rule that sets text-indent. The last column lists the ids, in
    // document order, of the elements that have that indent afterwards.
    QTest::addColumn<bool>("quirks");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("styled");

    // The second list has the same tags and the same class, and lacks only the id at the top of
    // the chain.
    QTest::newRow("id, tags and a class up the chain")
        << false << "#c ul li.k a"
        << "<div id=c><ul><li class=k><a id=in>x</a></ul></div><ul><li class=k><a id=out>y</a></ul>"
        << "in";
    // The div with class x stands next to the paragraph and is no ancestor of the span. A test
    // that looked for div and x among the ancestors of the span would drop a rule that matches.
    QTest::newRow("the compound on the left of a sibling combinator is no ancestor's")
        << false << "div.x + p span"
        << "<div class=x id=d></div><p id=p><span id=s>x</span></p>"
        << "s";
    // The section is the parent of the h2 and so of its sibling p as well. It can therefore be
    // asked for among the ancestors of b, while the h2 cannot.
    QTest::newRow("a sibling's ancestor is the subject's")
        << false << "section > h2 ~ p b"
        << "<section id=t><h2 id=h>a</h2><p id=p><b id=b>x</b></p></section>"
        << "b";
    // The subject has no tag, id or class to sort the rule by. The i in the paragraph is a last
    // child too, but its parent is no td.
    QTest::newRow("a subject of only a place test below a child combinator")
        << false << "td > :last-child"
        << "<table><tr><td id=c><b id=a>1</b><i id=b>2</i></td></tr></table><p id=p><i id=i>3</i></p>"
        << "b";
    // q and n have the wanted ancestor, but one level too far up: their parents are a plain div
    // and an i. The names are found among the ancestors, and the child combinator still has to
    // reject them.
    QTest::newRow("the parent's id and class")
        << false << "#c > p, .k > b"
        << "<div id=c><p id=p>1</p><div><p id=q>2</p></div></div><span class=k><b id=b>x</b><i><b id=n>y</b></i></span>"
        << "p b";
    // The children of one parent share what the rules found of their ancestors: what one parent's children found
    // is not another's, and a nested block in between leaves the parent's as they were.
    QTest::newRow("the children of parents side by side")
        << false << ".k > p, #m p"
        << "<div class=k><p id=a>1</p><p id=b>2</p></div><div><p id=c>3</p><p id=d>4</p></div>"
           "<div id=m><p id=e>5</p></div><div><p id=f>6</p></div>"
        << "a b e";
    // b and c come after a nested section whose paragraph does not match, and still have to find
    // class x on their own parent. In the second part it is the other way round: d matches, and e
    // and f after it do not.
    QTest::newRow("a parent's children after a nested block")
        << false << ".x > p"
        << "<div class=x><section><p id=a>1</p></section><p id=b>2</p><p id=c>3</p></div>"
           "<section><div class=x><p id=d>4</p></div><p id=e>5</p><p id=f>6</p></section>"
        << "b c d";
    // The parents of the four paragraphs are divs without any attribute, so the difference lies
    // one level up. What was found for one such div must not serve for another.
    QTest::newRow("parents alike below other ancestors")
        << false << ".a p, #b > div > p"
        << "<div class=a><div><p id=a>1</p></div></div><div><div><p id=c>2</p></div></div>"
           "<div id=b><div><p id=e>3</p></div></div><div id=d><div><p id=f>4</p></div></div>"
        << "a e";
    // Parents alike in their first classes and told apart by a later one, past those a frame holds in place.
    QTest::newRow("ancestors with many classes")
        << false << ".f6 > p, .g5 p"
        << "<div class='a b c d e f6'><p id=a>1</p></div><div class='a b c d e f7'><p id=b>2</p></div>"
           "<div class='a b c d g5'><section><p id=c>3</p></section></div><div class='a b c d e'><p id=d>4</p></div>"
        << "a c";
    QTest::newRow("a child of a child") << false << "div.k > ul > li"
                                        << "<div class=k><ul><li id=a>1</ul></div><ul><li id=b>2</ul>"
                                        << "a";
    // p has one ancestor that is a first child and has the class. Above q the two are split: its
    // parent has the class but is a second child, and the outer div is a first child without the
    // class.
    QTest::newRow("an ancestor's class after its place test")
        << false << "div:first-child.a p"
        << "<div><div class=a id=f><p id=p>1</p></div><div class=a><p id=q>2</p></div></div>"
        << "p";
    // The class in a negation is one the ancestor must lack. Treated like the other names, as
    // something the ancestors have to have, it would drop the rule for q.
    QTest::newRow("an ancestor's negation of a class") << false << "div:not(.z) > p"
                                                       << "<div class=z><p id=p>1</p></div><div><p id=q>2</p></div>"
                                                       << "q";
    QTest::newRow("an attribute test before the ancestors")
        << false << "ul li[title]"
        << "<ul><li id=a title=t>1<li id=b>2</ul><ol><li id=c title=t>3</ol>"
        << "a";
    // An ancestor's attribute is looked for among all the ancestors' attributes first; the rule then decides.
    QTest::newRow("an ancestor's attribute over child combinators")
        << false << "table[border] > tbody > tr > td"
        << "<table border=1><tr><td id=a>1</table><table><tr><td id=b>2</table>"
           "<table><tbody><tr><td><table border><tr><td id=c>3</table></table>"
        << "a c";
    QTest::newRow("an ancestor's attribute value")
        << false << "table[border=\"0\"] td"
        << "<table border=0><tr><td id=a>1</table><table border=2><tr><td id=b>2</table><table><tr><td id=c>3</table>"
        << "a";
    // Three places for the attribute: two levels above a, on b itself, and nowhere above c. The
    // subject's own title must not count as an ancestor's.
    QTest::newRow("an ancestor's attribute far above, or the subject's own")
        << false << "div[title] p"
        << "<div title=t><section><p id=a>1</p></section></div><p id=b title=t>2</p><div><p id=c>3</p></div>"
        << "a";
    // Class and attribute have to be on the same ancestor. The second paragraph has the class
    // alone and the third the attribute alone.
    QTest::newRow("an ancestor's attribute after a class")
        << false << ".k[lang] span"
        << "<p class=k lang=en><span id=a>1</span></p><p class=k><span id=b>2</span></p>"
           "<p lang=en><span id=c>3</span></p>"
        << "a";
    QTest::newRow("quirks: an ancestor's attribute over the implied row group")
        << true << "table[border] > tr > td"
        << "<table border=1><tr><td id=a>1</table><table><tr><td id=b>2</table>"
        << "a";
    // Five rules with a different id each. The id a5 stands on two divs, and both count: matching
    // does not take an id to be unique. p1 lies two levels below its div, since the combinator is
    // a descendant one.
    QTest::newRow("ancestors' ids, more of them than rules asked about before")
        << false << "#a1 p, #a2 p, #a3 p, #a4 p, #a5 p"
        << "<div id=a5><p id=p5>1</p></div><div id=a1><section id=s><p id=p1>2</p></section></div>"
           "<div id=x><p id=q>3</p></div><div id=a3><p id=p3>4</p></div><div id=a5><p id=r5>5</p></div>"
        << "p5 p1 p3 r5";
    // Tags the engine knows by name and others are counted apart.
    QTest::newRow("ancestors of tags the engine does not know")
        << false << "x-box p, x-box x-item, div x-item"
        << "<x-box><section><p id=a>1</p><x-item id=b>2</x-item></section></x-box><p id=c>3</p>"
           "<x-item id=d>4</x-item><div><x-item id=e>5</x-item></div><x-other><p id=f>6</p></x-other>"
        << "a b e";
    QTest::newRow("quirks: an ancestor's id without case") << true << "#outer p"
                                                           << "<div id=Outer><p id=p>x</p></div>"
                                                           << "p";
    QTest::newRow("strict: an ancestor's id with case") << false << "#outer p"
                                                        << "<div id=Outer><p id=p>x</p></div>"
                                                        << "";
    // The subject's namespace is tested with its tag: the default sheets name the HTML one.
    QTest::newRow("any element of the HTML namespace") << false << "@namespace h url(http://www.w3.org/1999/xhtml); h|*"
                                                       << "<p id=p>x</p>"
                                                       << "p";
    // The tag p would fit by name, but the parser puts HTML elements into the HTML namespace, so
    // neither the star nor the named tag of the other namespace may match.
    QTest::newRow("any element or a tag of another namespace")
        << false << "@namespace v url(http://www.w3.org/2000/svg); v|*, v|p, v|*::before"
        << "<p id=p>x</p>"
        << "";
    QTest::newRow("quirks: a child combinator over the implied row group") << true << "table > tr, table > tr > td"
                                                                           << "<table><tr id=r><td id=c>x</table>"
                                                                           << "r c";
}

// text-indent is inherited, so an element with an id inside a styled one would be listed as well.
// Rows keep to this by putting no further id below an element that gets the rule.
void SelectorMatchingTest::rulesBelowAncestors()
{
    QFETCH(bool, quirks);
    QFETCH(QString, selector);
    QFETCH(QString, body);
    QFETCH(QString, styled);
    StyledPage page((quirks ? QString() : QStringLiteral("<!DOCTYPE html>")) + QStringLiteral("<style>") + selector
            + QStringLiteral(" { text-indent: 7px }</style>") + body,
        QString(), quirks ? StyledPage::Quirks : StyledPage::FromDocument);
    QStringList found;
    // The ids come from the page itself and not from the row. An element that gets the rule
    // without being meant to therefore shows up in the result and fails the comparison.
    for (const QString& id : query(page, QStringLiteral("body [id]")).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (page.style(id)->textIndent().value() == 7)
            found << id;
    }
    QCOMPARE(found.join(QLatin1Char(' ')), styled);
}

// An id or a class an ancestor takes after the page was styled reaches the rules that want it.
void SelectorMatchingTest::ancestorChangesReachRules()
{
    // The rule for the class sets the colour and the one for the id sets the indent, so the two
    // changes can be told apart in one style.
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>.on li p { color: red } #on li p { text-indent: 5px }"
                                   "</style><div id=d><ul><li><p id=p>x</p></ul></div>"));
    CSSStyleSelector* selector = page.document()->styleSelector();
    QVERIFY(selector);
    QVERIFY(page.style(QStringLiteral("p"))->color() != QColor(Qt::red));
    QCOMPARE(page.style(QStringLiteral("p"))->textIndent().value(), 0);

    int code = 0;
    // The pointer is taken before the changes, since the div is no longer to be found as d once
    // its id is "on".
    DOM::ElementImpl* div = page.element(QStringLiteral("d"));
    div->setAttribute(DOM::DOMString("class"), DOM::DOMString("on"), code);
    div->setAttribute(DOM::DOMString("id"), DOM::DOMString("on"), code);
    QCOMPARE(code, 0);
    orvel::RenderStyle* style = selector->styleForQuery(page.element(QStringLiteral("p")));
    style->ref();
    QCOMPARE(style->color().name(), QStringLiteral("#ff0000"));
    // The indent comes from the id rule alone. Together with the colour above it shows that both
    // new names were seen, although p itself did not change.
    QCOMPARE(style->textIndent().value(), 5);
    style->deref();

    // An element keeps its id flag when the id is taken away: the walk still tests the id.
    div->removeAttribute(DOM::DOMString("id"), code);
    QCOMPARE(code, 0);
    style = selector->styleForQuery(page.element(QStringLiteral("p")));
    style->ref();
    // With the id gone its rule no longer applies and the indent falls back to 0.
    QCOMPARE(style->textIndent().value(), 0);
    style->deref();
}

// What a parent's children found of their ancestors goes when the parent changes between two of them.
void SelectorMatchingTest::parentChangesBetweenSiblings()
{
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>.on > p { text-indent: 7px } #on p { margin-left: 3px }"
                                   "</style><div id=d><p id=a>1</p><p id=b>2</p></div>"));
    CSSStyleSelector* selector = page.document()->styleSelector();
    QVERIFY(selector);
    DOM::ElementImpl* div = page.element(QStringLiteral("d"));
    // Taken once, before any change, and handed in with each call below. The parent's own style is
    // thus not computed again in between, and what the selector kept of the parent has to be
    // dropped because of the attribute change alone.
    orvel::RenderStyle* parentStyle = page.style(QStringLiteral("d"));
    // Gives text-indent first and margin-left second. The values are copied out before the style
    // is released.
    auto indentAndMargin = [&](const char* id) {
        orvel::RenderStyle* style = selector->computeElementStyle(page.element(QLatin1String(id)), parentStyle);
        style->ref();
        const QPair<int, int> values(style->textIndent().value(), style->marginLeft().value());
        style->deref();
        return values;
    };
    // The calls alternate between a and b, so each read after a change is for the sibling of the
    // element styled last. The pairs go from 0 and 0 to 7 and 0 with the class, to 7 and 3 with
    // the id, and to 0 and 3 when the class is replaced.
    QCOMPARE(indentAndMargin("a"), qMakePair(0, 0));
    int code = 0;
    div->setAttribute(DOM::DOMString("class"), DOM::DOMString("on"), code);
    QCOMPARE(indentAndMargin("b"), qMakePair(7, 0));
    div->setAttribute(DOM::DOMString("id"), DOM::DOMString("on"), code);
    QCOMPARE(indentAndMargin("a"), qMakePair(7, 3));
    div->setAttribute(DOM::DOMString("class"), DOM::DOMString("off"), code);
    QCOMPARE(indentAndMargin("b"), qMakePair(0, 3));
    QCOMPARE(code, 0);
}

// An attribute an ancestor takes or loses after the page was styled reaches the rules that test it, for the
// next element styled below the same ancestors.
void SelectorMatchingTest::ancestorAttributeChangesReachRules()
{
    // The selector has to name the tbody the parser supplies, since a strict page does not pass
    // over it. The attribute it tests is three levels above the cells.
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>table[border] > tbody > tr > td { text-indent: 7px }"
                                   "</style><table id=t><tr id=r><td id=a>1<td id=b>2</table>"));
    CSSStyleSelector* selector = page.document()->styleSelector();
    QVERIFY(selector);
    // The row's style is fetched first, so that the calls below go straight from one cell to
    // another with nothing styled between them.
    orvel::RenderStyle* rowStyle = page.style(QStringLiteral("r"));
    auto indent = [&](const char* id) {
        orvel::RenderStyle* style = selector->computeElementStyle(page.element(QLatin1String(id)), rowStyle);
        style->ref();
        const int value = style->textIndent().value();
        style->deref();
        return value;
    };
    QCOMPARE(indent("a"), 0);
    DOM::ElementImpl* table = page.element(QStringLiteral("t"));
    int code = 0;
    table->setAttribute(DOM::DOMString("border"), DOM::DOMString("1"), code);
    QCOMPARE(code, 0);
    // b is asked first, having not been asked through the lambda yet, and then a, which gave 0
    // before the attribute was set. Both have to see the new attribute.
    QCOMPARE(indent("b"), 7);
    QCOMPARE(indent("a"), 7);
    table->removeAttribute(DOM::DOMString("border"), code);
    QCOMPARE(code, 0);
    // Taking the attribute away has to undo the match just as setting it made one.
    QCOMPARE(indent("b"), 0);
}

// Siblings alike take the match of the first, with what it recorded of the element's own states: each of them must
// carry the mark, or hovering or pressing it later would leave its style as it was.
void SelectorMatchingTest::repeatedMatchesRecordOwnStates_data()
{
    // The two booleans say which marks each paragraph has to carry after styling. No state is set
    // in this test: the marks come from testing for the state, not from being in it.
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("active");
    QTest::newRow("hover") << "p:hover { color: red }" << true << false;
    QTest::newRow("active") << "p:active { color: red }" << false << true;
    QTest::newRow("hover and active") << "div p:hover { color: red } p:active { color: blue }" << true << true;
    // The counterpart of the rows above: with no state test in the page's rules there must be no
    // mark, or elements would be restyled for nothing.
    QTest::newRow("neither") << "p { color: red }" << false << false;
}

void SelectorMatchingTest::repeatedMatchesRecordOwnStates()
{
    QFETCH(QString, rules);
    QFETCH(bool, hover);
    QFETCH(bool, active);
    // The paragraphs have the same tag, the same parent and no class. Their ids differ, but no
    // rule here tests an id, so b and c can take what was found for a.
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>%1</style><div><p id=a>1</p><p id=b>2</p><p id=c>3</p></div>")
                        .arg(rules));
    for (const QString& id : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
        QVERIFY(page.style(id));
        // The marks are flags on each element, so taking over the style of a is not enough: the
        // flags have to be set on b and c as well.
        QCOMPARE(page.element(id)->flag(DOM::NodeImpl::SelfDependencyFlag), hover);
        QCOMPARE(page.element(id)->flag(DOM::NodeImpl::SelfActiveDependencyFlag), active);
    }
}

// A rule that fails for want of an ancestor still records what it tested on the way there: a state test of
// the subject, or of an ancestor before the one missing.
void SelectorMatchingTest::dependenciesBeforeAMissingAncestor()
{
    // No element has the class gone, so neither rule can match. In the second rule the hover test
    // stands on the div, which is met before the search for the missing ancestor.
    StyledPage page(
        QStringLiteral("<!DOCTYPE html><style>.gone p:hover { color: red } .gone div:hover.a p { color: blue }"
                       "</style><div id=d class=a><p id=p>x</p></div>"));
    DOM::RestyleTracker* tracker = page.document()->restyleTracker();
    QVERIFY(tracker);
    // The paragraph's own hover state is kept as a flag of it.
    QVERIFY(page.element(QStringLiteral("p"))->flag(DOM::NodeImpl::SelfDependencyFlag));
    DOM::RestyleTracker::NodeList dependents;
    // The dependency on another element's state is kept by the tracker under that element, d, and
    // not as a flag of p.
    tracker->collectDependents(page.element(QStringLiteral("d")), DOM::RestyleTracker::Hover, dependents);
    QVERIFY(std::find(dependents.begin(), dependents.end(), page.element(QStringLiteral("p"))) != dependents.end());
}

// Styling keeps what it knows of the ancestors from one element to the next; elements styled out of tree order,
// in and out of nested blocks and back, still see their own ancestors only.
void SelectorMatchingTest::ancestorsFollowAnyStylingOrder()
{
    // i1 and i2 both lie below a and b, i2 with a paragraph in between that adds a margin. i3 has
    // an ancestor with a rule of its own, and i4 has none, so each of them has a different pair of
    // values.
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>.a .b i { text-indent: 7px } #c i { margin-left: 3px }"
                                   " p i { margin-left: 5px }"
                                   "</style><div class=a id=a><div class=b id=b><i id=i1></i><p id=p><i id=i2></i></p>"
                                   "</div></div><div id=c><i id=i3></i></div><div id=e><i id=i4></i></div>"));
    CSSStyleSelector* selector = page.document()->styleSelector();
    QVERIFY(selector);
    // The parents' styles first: taking them between the children would prepare the parents every time.
    QHash<QString, orvel::RenderStyle*> parentStyles;
    // Each pair is an element and its parent. The map spares the second loop a call to
    // page.style() between two elements.
    for (const auto& [child, parent] : {std::pair {"i1", "b"}, {"i2", "p"}, {"i3", "c"}, {"i4", "e"}, {"b", "a"}})
        parentStyles.insert(QLatin1String(child), page.style(QLatin1String(parent)));
    // The order jumps between branches, goes down and up again, asks i2 twice in a row and styles
    // the block b between its own descendants. Ancestors kept from the step before are wrong for
    // most of these steps.
    for (const char* id : {"i2", "i1", "i4", "i3", "i2", "i2", "b", "i1", "i3", "i1", "i4"}) {
        orvel::RenderStyle* style
            = selector->computeElementStyle(page.element(QLatin1String(id)), parentStyles.value(QLatin1String(id)));
        style->ref();
        // The rule wants an i below b, so the block b itself gets no indent although it lies
        // inside a.
        const bool inAB = id == QLatin1String("i1") || id == QLatin1String("i2");
        QVERIFY2(style->textIndent().value() == (inAB ? 7 : 0), id);
        // i2 has 5 from the paragraph around it and i3 has 3 from the id c. For i1, i4 and b no
        // margin rule applies.
        const int margin = id == QLatin1String("i3") ? 3 : id == QLatin1String("i2") ? 5 : 0;
        QVERIFY2(style->marginLeft().value() == margin, id);
        style->deref();
    }
}

// What styling keeps of the ancestors follows the tree as it changes between two stylings: a deep chain built one
// childless element at a time, each styled as it goes in; a subtree styled while it hung nowhere, then put in
// with what it holds; the last element styled put in alone and given a child; an element moved elsewhere.
void SelectorMatchingTest::ancestorsFollowTreeChanges()
{
    // A margin of 3 means the element was seen below a, 9 below z, and 0 below neither. Both rules
    // are for i, so the other elements give 0 wherever they are.
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>.a i { margin-left: 3px } .z i { margin-left: 9px }</style>"
                                   "<div class=a id=a></div><div class=z id=z></div><div id=plain></div>"));
    CSSStyleSelector* selector = page.document()->styleSelector();
    QVERIFY(selector);
    // The same parent's style is used for each element, wherever it hangs. margin-left is not
    // inherited, so the number read comes from the rules alone.
    orvel::RenderStyle* parentStyle = page.style(QStringLiteral("plain"));
    auto marginOf = [&](DOM::ElementImpl* element) {
        orvel::RenderStyle* style = selector->computeElementStyle(element, parentStyle);
        style->ref();
        const int margin = style->marginLeft().value();
        style->deref();
        return margin;
    };
    int code = 0;
    // Hands out the element with a reference that the caller has to give back. That keeps elements
    // alive while they are outside the tree.
    auto make = [&](const char* tag) {
        DOM::ElementImpl* element = page.document()->createElement(DOM::DOMString(tag), &code);
        element->ref();
        return element;
    };
    DOM::ElementImpl* a = page.element(QStringLiteral("a"));
    DOM::ElementImpl* z = page.element(QStringLiteral("z"));

    DOM::ElementImpl* level = a;
    // Each new div goes in as the only child of the last one and is styled at once, so what is
    // known of the ancestors grows by one level a time. The reference can go right after the
    // append, since the tree holds the element from then on.
    for (int i = 0; i < 300; ++i) {
        DOM::ElementImpl* child = make("div");
        level->appendChild(child, code);
        child->deref();
        QCOMPARE(marginOf(child), 0);
        level = child;
    }
    DOM::ElementImpl* deepest = make("i");
    level->appendChild(deepest, code);
    // Three hundred divs lie between this element and a, and the class at the top still has to be
    // found.
    QCOMPARE(marginOf(deepest), 3);
    deepest->deref();

    DOM::ElementImpl* loose = make("span");
    DOM::ElementImpl* inner = make("i");
    loose->appendChild(inner, code);
    // The span and its i hang nowhere, so they have no ancestor with a class. Both are styled in
    // this state, which leaves something behind that the next step makes wrong.
    QCOMPARE(marginOf(loose), 0);
    QCOMPARE(marginOf(inner), 0);
    // The span moves with its content: inner keeps its parent and gains ancestors further up.
    // Comparing the parent alone would not notice that.
    z->appendChild(loose, code);
    QCOMPARE(marginOf(inner), 9);

    DOM::ElementImpl* lone = make("b");
    // Styled while it hangs nowhere and is the last element styled, then put below a and given a
    // child, with no styling in between. The child has to find a through it.
    QCOMPARE(marginOf(lone), 0);
    a->appendChild(lone, code);
    DOM::ElementImpl* child = make("i");
    lone->appendChild(child, code);
    QCOMPARE(marginOf(child), 3);
    // Appending an element that is already in the tree moves it, here from a to z. The child
    // changes its margin from 3 to 9 although its parent is the same element.
    z->appendChild(lone, code);
    QCOMPARE(marginOf(child), 9);
    QCOMPARE(code, 0);
    // Gives back the four references still held. Those of the chain and of its last element were
    // given back above.
    for (DOM::ElementImpl* element : {loose, inner, lone, child})
        element->deref();
}

// A rule whose subject starts with a state test: styling the element records that it depends on its own state
// (focus needs no record: a focus change restyles the element anyway), also where the rest of the chain could
// not match, and a restyle in the state applies the rule where the rest matches.
void SelectorMatchingTest::stateTestsOfTheSubject_data()
{
    // A row says whether styling must leave the mark on the element, and, apart from that, whether
    // the rule applies once the element is in the state.
    QTest::addColumn<bool>("quirks");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<bool>("matchesInState");

    QTest::newRow("hover, then an ancestor") << false << "div a:hover"
                                             << "hover" << true << true;
    // The two answers part here: the page has no ul, so the rule never applies, but the hover test
    // comes first and its mark has to be left.
    QTest::newRow("hover, then an ancestor the page lacks") << false << "ul a:hover"
                                                            << "hover" << true << false;
    QTest::newRow("active, then a class") << false << "a:active.k"
                                          << "active" << true << true;
    // No mark is expected and the rule still applies: a row in which recorded is false does not
    // say that the state has no effect.
    QTest::newRow("focus, then the parent") << false << "#d > a:focus"
                                            << "focus" << false << true;
    QTest::newRow("strict: a bare hover on any element") << false << ":hover"
                                                         << "hover" << true << true;
    QTest::newRow("quirks: a bare hover on a link") << true << ":hover"
                                                    << "hover" << true << true;
    QTest::newRow("quirks: a hover of a tag") << true << "a:hover"
                                              << "hover" << true << true;
    // The third selector fails for want of a ul. The first two match, and one of them is enough
    // for the indent.
    QTest::newRow("several hover rules of the subject") << false << "a:hover, div a:hover, ul a:hover"
                                                        << "hover" << true << true;
    QTest::newRow("hover rules, then an active one") << false << "a:hover, div a:hover, a:active"
                                                     << "active" << true << true;
}

void SelectorMatchingTest::stateTestsOfTheSubject()
{
    QFETCH(bool, quirks);
    QFETCH(QString, selector);
    QFETCH(QString, state);
    QFETCH(bool, recorded);
    QFETCH(bool, matchesInState);
    StyledPage page((quirks ? QString() : QStringLiteral("<!DOCTYPE html>")) + QStringLiteral("<style>") + selector
            + QStringLiteral(" { text-indent: 7px }</style><div id=d><a id=t class=k href=x>y</a></div>"),
        QString(), quirks ? StyledPage::Quirks : StyledPage::FromDocument);
    DOM::ElementImpl* element = page.element(QStringLiteral("t"));
    QCOMPARE(page.style(QStringLiteral("t"))->textIndent().value(), 0);
    // The mark for active has a flag of its own. The focus row looks at the hover flag and expects
    // it to be unset.
    const DOM::NodeImpl::Flag flag = state == QLatin1String("active") ? DOM::NodeImpl::SelfActiveDependencyFlag
                                                                      : DOM::NodeImpl::SelfDependencyFlag;
    // Checked before the state is set, so it is what styling the page left and not something the
    // change of state added.
    QCOMPARE(element->flag(flag), recorded);

    if (state == QLatin1String("hover"))
        element->setHovered(true);
    else if (state == QLatin1String("active"))
        element->setActive(true);
    else
        element->setFocus(true);
    // Computed anew instead of waiting for a restyle of the page, so the test depends on matching
    // alone and not on when a restyle runs.
    orvel::RenderStyle* style
        = page.document()->styleSelector()->computeElementStyle(element, page.style(QStringLiteral("d")));
    style->ref();
    QCOMPARE(style->textIndent().value(), matchesInState ? 7 : 0);
    style->deref();
}

// A rule that is a negation alone applies to every element the negated test fails for, as the cascade
// computes styles (queries take another road). Negations of a place or a tag are there to show that only the
// plain attribute tests are answered at once.
void SelectorMatchingTest::negationsInTheCascade_data()
{
    // The last column lists which of the paragraphs a to d get the rule. Each of them has one
    // thing to negate: the classes x and y on a, a title on b, an align on c and the class Bar on
    // d.
    QTest::addColumn<bool>("quirks");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("styled");

    QTest::newRow("class") << false << ":not(.x)"
                           << "b c d";
    QTest::newRow("id") << false << ":not(#b)"
                        << "a c d";
    QTest::newRow("attribute set") << false << ":not([title])"
                                   << "a c d";
    // c has LEFT in capitals and is still left out, because the value of align is compared without
    // case inside a negation too.
    QTest::newRow("attribute value without case") << false << ":not([align=left])"
                                                  << "a b d";
    // Ignoring the case makes Bar equal to .bar, so d fails the negation. The strict row further
    // down has the same selector and keeps all four.
    QTest::newRow("quirks: class without case") << true << ":not(.bar)"
                                                << "a b c";
    QTest::newRow("quirks: id without case") << true << ":not(#B)"
                                             << "a c d";
    QTest::newRow("strict: class with case") << false << ":not(.bar)"
                                             << "a b c d";
    // All four are paragraphs, so none gets the rule. The div around them does, which the result
    // does not show.
    QTest::newRow("tag") << false << ":not(p)"
                         << "";
    QTest::newRow("place") << false << ":not(:first-child)"
                           << "b c d";
    // a fails the first negation and c the second, and either is enough to lose the rule.
    QTest::newRow("two negations") << false << ":not(.x):not(#c)"
                                   << "b d";
}

void SelectorMatchingTest::negationsInTheCascade()
{
    QFETCH(bool, quirks);
    QFETCH(QString, selector);
    QFETCH(QString, styled);
    // A bare negation names no tag, so the rule can reach the div around the paragraphs as well.
    // margin-left is not inherited, so a value of 7 on a paragraph is from its own match.
    StyledPage page((quirks ? QString() : QStringLiteral("<!DOCTYPE html>")) + QStringLiteral("<style>") + selector
            + QStringLiteral(" { margin-left: 7px }</style>"
                             "<div><p id=a class='x y'>1</p><p id=b title=T>2</p><p id=c align=LEFT>3</p>"
                             "<p id=d class=Bar>4</p></div>"),
        QString(), quirks ? StyledPage::Quirks : StyledPage::FromDocument);
    QStringList found;
    for (const QString& id : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}) {
        if (page.style(id)->marginLeft().value() == 7)
            found << id;
    }
    QCOMPARE(found.join(QLatin1Char(' ')), styled);
}

// An id rule is a candidate of the elements that carry the id, whatever gave it: the parser, for HTML and SVG
// elements alike, or a script after the element was first styled.
void SelectorMatchingTest::idRulesReachEveryElementWithAnId_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("givenLater"); // the id a script sets on the element #s before it is styled again

    // A null string means that no id is given later, and the test asks with isNull(). The
    // difference from a row with an id is thus made by QString() itself and needs no further
    // column.
    QTest::newRow("HTML element from the parser") << "<p id=t>x</p>" << QString();
    QTest::newRow("SVG element from the parser") << "<svg><rect id=t width=5 height=5 /></svg>" << QString();
    QTest::newRow("HTML element given the id later") << "<p id=s>x</p>"
                                                     << "t";
    // This element has a class where the one above has an id. No lookup by id finds it, and its
    // first id attribute arrives after it was styled.
    QTest::newRow("element without an id attribute until later") << "<p class=s>x</p>"
                                                                 << "t";
}

void SelectorMatchingTest::idRulesReachEveryElementWithAnId()
{
    QFETCH(QString, body);
    QFETCH(QString, givenLater);
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>#t { margin-left: 7px } div { margin-left: 1px }</style>"
                                   "<div id=d>")
        + body + QStringLiteral("</div>"));
    DOM::ElementImpl* element = nullptr;
    if (givenLater.isNull()) {
        element = page.element(QStringLiteral("t"));
    } else {
        element = page.element(QStringLiteral("s"));
        // The row whose element has no id comes here. The element is then reached as the first
        // child of the div around it, so its markup has to start with an element and not with
        // text.
        if (!element) {
            DOM::NodeImpl* child = page.element(QStringLiteral("d"))->firstChild();
            QVERIFY(child && child->isElementNode());
            element = static_cast<DOM::ElementImpl*>(child);
        }
        // Styles the element without the id t first, so that anything kept for it from then is in
        // place when the id arrives. The margin of 0 also shows that the 1px of the div is not
        // passed down.
        orvel::RenderStyle* before
            = page.document()->styleSelector()->computeElementStyle(element, page.style(QStringLiteral("d")));
        before->ref();
        const int marginBefore = before->marginLeft().value();
        before->deref();
        QCOMPARE(marginBefore, 0);
        int code = 0;
        element->setAttribute(DOM::DOMString("id"), DOM::DOMString(givenLater), code);
        QCOMPARE(code, 0);
    }
    QVERIFY(element);
    // Both branches end here. The 7 can come from the id rule alone, as the only other rule is for
    // div.
    orvel::RenderStyle* style
        = page.document()->styleSelector()->computeElementStyle(element, page.style(QStringLiteral("d")));
    style->ref();
    QCOMPARE(style->marginLeft().value(), 7);
    style->deref();
}

// Elements without ids that share tag, classes, attribute names and an ancestry alike in names are matched once
// and the others take that match, unless a rule could tell them apart: each row has such elements (class t, in
// document order) that some rule does tell apart, next to rules that cannot.
void SelectorMatchingTest::elementsAlikeInNames_data()
{
    // The last column gives the text-indent of each element with class t, in document order, so
    // its numbers line up with the numbers in the markup.
    QTest::addColumn<bool>("quirks");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("indents");

    // The first two have class a and a div above them, the third a section. All three are alike in
    // themselves, so it is their ancestors that must keep the third from taking the match of the
    // others.
    QTest::newRow("names only, ancestries apart")
        << false << ".a p, div > .t.t { text-indent: 5px } p:not(.u) { margin-left: 1px }"
        << "<div class=a><p class=t>1</p><p class=t>2</p></div><section><p class=t>3</p></section>"
        << "5 5 0";
    QTest::newRow("attribute value") << false << "p[title=a] { text-indent: 5px }"
                                     << "<p class=t title=a>1</p><p class=t title=b>2</p><p class=t title=a>3</p>"
                                     << "5 0 5";
    // The first paragraph has no title, the second has one with an empty value. The rule asks for
    // presence, and the second must not take the match of the first.
    QTest::newRow("attribute only a later element has") << false << "p[title] { text-indent: 5px }"
                                                        << "<p class=t>1</p><p class=t title>2</p>"
                                                        << "0 5";
    QTest::newRow("negated attribute") << false << "p:not([title=a]) { text-indent: 5px }"
                                       << "<p class=t title=a>1</p><p class=t title=b>2</p>"
                                       << "0 5";
    QTest::newRow("first child") << false << "p:first-child { text-indent: 5px }"
                                 << "<div><p class=t>1</p><p class=t>2</p></div>"
                                 << "5 0";
    // Each paragraph matches the class rule with 3. The place rule is more specific and gives 5 to
    // the first in each div. In the second div the pattern has to start again, not go on from the
    // last paragraph.
    QTest::newRow("place and names together")
        << false << ".t { text-indent: 3px } p.t:first-child { text-indent: 5px }"
        << "<div><p class=t>1</p><p class=t>2</p></div><div><p class=t>3</p><p class=t>4</p></div>"
        << "5 3 5 3";
    QTest::newRow("last child") << false << "p:last-child { text-indent: 5px }"
                                << "<div><p class=t>1</p><p class=t>2</p></div>"
                                << "0 5";
    QTest::newRow("nth child") << false << "p:nth-child(2) { text-indent: 5px }"
                               << "<div><p class=t>1</p><p class=t>2</p><p class=t>3</p></div>"
                               << "0 5 0";
    QTest::newRow("negated place") << false << "p:not(:first-child) { text-indent: 5px }"
                                   << "<div><p class=t>1</p><p class=t>2</p></div>"
                                   << "0 5";
    QTest::newRow("empty") << false << "p:empty { text-indent: 5px }"
                           << "<div><p class=t></p><p class=t>2</p></div>"
                           << "5 0";
    QTest::newRow("adjacent sibling") << false << "h2 + p { text-indent: 5px }"
                                      << "<div><h2>h</h2><p class=t>1</p><p class=t>2</p></div>"
                                      << "5 0";
    // Tag, class and parent are the same, and only the heading between the two tells them apart.
    QTest::newRow("general sibling") << false << "h2 ~ p { text-indent: 5px }"
                                     << "<div><p class=t>1</p><h2>h</h2><p class=t>2</p></div>"
                                     << "0 5";
    QTest::newRow("language from an ancestor") << false << "p:lang(fr) { text-indent: 5px }"
                                               << "<div lang=fr><p class=t>1</p></div><div><p class=t>2</p></div>"
                                               << "5 0";
    QTest::newRow("attribute of an ancestor") << false << "div[title] p { text-indent: 5px }"
                                              << "<div title=x><p class=t>1</p></div><div><p class=t>2</p></div>"
                                              << "5 0";
    QTest::newRow("place of an ancestor") << false << "div:first-child p { text-indent: 5px }"
                                          << "<section><div><p class=t>1</p></div><div><p class=t>2</p></div></section>"
                                          << "5 0";
    QTest::newRow("sibling of an ancestor")
        << false << "h2 + div p { text-indent: 5px }"
        << "<section><h2>h</h2><div><p class=t>1</p></div><div><p class=t>2</p></div></section>"
        << "5 0";
    // Both are inputs with a type attribute, so their attribute names are the same. The hidden one
    // does not count as enabled, which its type's value decides.
    QTest::newRow("form state") << false << "input:enabled { text-indent: 5px }"
                                << "<p><input class=t type=text><input class=t type=hidden></p>"
                                << "5 0";
    QTest::newRow("text content") << false << "p:contains(x) { text-indent: 5px }"
                                  << "<p class=t>x</p><p class=t>y</p>"
                                  << "5 0";
    // Cells of tables with and without the attribute take one memo; those the rule fails for take the style of
    // the last cell that took the memo's match alone.
    QTest::newRow("attribute of an ancestor over child combinators")
        << false << "table[border] > tbody > tr > td { text-indent: 5px }"
        << "<table border><tr><td class=t>1<td class=t>2</table><table><tr><td class=t>3<td class=t>4</table>"
           "<table border=1><tr><td class=t>5</table><table><tr><td class=t>6</table>"
        << "5 5 0 0 5 0";
    // Item 3 matches as the last of its list, and item 4 comes right after it and must not keep
    // the 5. Item 5 has to match anew.
    QTest::newRow("place rule matching again after the memo's style")
        << false << "li:last-child { text-indent: 5px }"
        << "<ul><li class=t>1<li class=t>2<li class=t>3</ul><ul><li class=t>4<li class=t>5</ul>"
        << "0 0 5 0 5";
    // An element whose id a rule tests takes no memo; one with another id, however alike, does.
    QTest::newRow("ids alike in length and last character")
        << false << "#x1 { text-indent: 5px }"
        << "<p class=t id=y1>1</p><p class=t id=x1>2</p><p class=t id=X1>3</p><p class=t id=x1x1>4</p>"
        << "0 5 0 0";
    // In quirks mode X1 and x1 are the same id for the rule, so both get the indent. The strict
    // row above gives it to x1 alone.
    QTest::newRow("quirks: ids without case") << true << "#x1 { text-indent: 5px }"
                                              << "<p class=t id=y1>1</p><p class=t id=X1>2</p><p class=t id=x1>3</p>"
                                              << "0 5 5";
    QTest::newRow("quirks: a child rule passes over implied elements")
        << true << "table > tr { text-indent: 5px }"
        << "<table><tr class=t><td>1</td></tr></table><table><tbody><tr class=t><td>2</td></tr></tbody></table>"
        << "5 0";
    // seen.html is in the history. The last anchor has no href but an attribute whose name shares its bit.
    QTest::newRow("visited and unvisited links, anchors")
        << false << "a:link { text-indent: 5px } a { margin-left: 1px }"
        << "<p><a class=t href=seen.html>1</a><a class=t href=x>2</a><a class=t>3</a><a class=t href=seen.html>4</a>"
           "<a class=t href=y>5</a><a class=t maxlength=1>6</a></p>"
        << "0 5 0 0 5 0";
}

void SelectorMatchingTest::elementsAlikeInNames()
{
    QFETCH(bool, quirks);
    QFETCH(QString, rules);
    QFETCH(QString, body);
    QFETCH(QString, indents);
    const QString seen = QStringLiteral("http://example.com/dir/seen.html");
    // Inserted for each row, though one table row alone has links to it. It has to be there while
    // the page is styled and is taken out right after.
    Vessa::HistoryProvider::self()->insert(seen);
    StyledPage page((quirks ? QString() : QStringLiteral("<!DOCTYPE html>")) + QStringLiteral("<style>") + rules
            + QStringLiteral("</style>") + body,
        QString(), quirks ? StyledPage::Quirks : StyledPage::FromDocument);
    Vessa::HistoryProvider::self()->remove(seen);
    int code = 0;
    DOM::StaticNodeListImpl* list = page.document()->querySelectorAll(DOM::DOMString(".t"), code);
    QVERIFY(list && !code);
    QStringList found;
    for (unsigned long i = 0; i < list->length(); ++i) {
        // Reads the style the page's own styling gave the element. Computing one afresh for each
        // element here would not show what elements took over from one another during that pass.
        orvel::RenderStyle* style = page.styles().styleOf(list->item(i));
        // An element without a style adds a word of its own, so the numbers behind it stay in line
        // with their elements.
        found << (style ? QString::number(style->textIndent().value()) : QStringLiteral("none"));
    }
    list->deref();
    QCOMPARE(found.join(QLatin1Char(' ')), indents);
}

QTEST_MAIN(SelectorMatchingTest)
#include "tst_selector_matching.moc"
