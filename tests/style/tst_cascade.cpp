#include "style_fixture.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/ref_ptr.h"
#include "part/orvel_part.h"
#include "rendering/render_object.h"
#include "style/css_style_selector.h"
#include "style/render_style.h"

#include <QGuiApplication>
#include <QPalette>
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
    void standardsRules_data();
    void standardsRules();
    void equalStylesShareTheirGroups();
    void repeatedRulesKeepEachElementsInputs_data();
    void repeatedRulesKeepEachElementsInputs();
    void repeatedRulesKeepAttributeContent();
    void repeatedMatchesWithOwnDeclarations();
    void repeatedMatchesWithIds_data();
    void repeatedMatchesWithIds();
    void repeatedRulesFollowTheDocumentsTextColour();
    void repeatedMatchesFollowTheDocumentsTextColour();
    void repeatedMatchesFollowTheFontSizeTable_data();
    void repeatedMatchesFollowTheFontSizeTable();
    void repeatedMatchesFollowTheApplicationPalette_data();
    void repeatedMatchesFollowEachInput_data();
    void repeatedMatchesFollowEachInput();
    void repeatedMatchesFollowTheApplicationPalette();
    void repeatedMatchesUnderAnotherParent_data();
    void repeatedMatchesUnderAnotherParent();
    void repeatedMatchesWithACandidateMatchedAgain_data();
    void repeatedMatchesWithACandidateMatchedAgain();
    void repeatedMatchesOfPlaceRules_data();
    void repeatedMatchesOfPlaceRules();
    void repeatedRulesSharePseudoStyles_data();
    void repeatedRulesSharePseudoStyles();
    void rulesWithAttributesAndAncestors_data();
    void rulesWithAttributesAndAncestors();
    void bareFocusRule();
    void siblingsSharingAStyleDifferLater_data();
    void siblingsSharingAStyleDifferLater();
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
    QCOMPARE(int(style->fontData().pixelSize), 32);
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
    QCOMPARE(int(strict.style(QStringLiteral("t"))->fontData().pixelSize), 30);
    QVERIFY(int(quirks.style(QStringLiteral("t"))->fontData().pixelSize) != 30);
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

// Pages on which the cascade once disagreed with CSS 2.1: invalid selectors and priorities, a
// misplaced @charset, list numbering types, floats of positioned boxes and list items.
void CascadeTest::standardsRules_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");

    const QString styled = QStringLiteral("<style>p { color: blue } %1</style><p id=a>x</p>");
    const QString blue = QStringLiteral("rgb(0, 0, 255)");
    const QString red = QStringLiteral("rgb(255, 0, 0)");
    for (const char* group : {"#a, #a:wrong", "p, ::foo", "#a, #a::wrong", "#a, #a:nth-child(foo)", "#a, :not(:wrong)",
             "#a, #a:nth-child(2n+)"})
        QTest::newRow(group) << styled.arg(QLatin1String(group) + QLatin1String(" { color: red }")) << "color" << blue;
    QTest::newRow("valid nth argument") << styled.arg("#a, #a:nth-child(2n+1) { color: red }") << "color" << red;
    QTest::newRow("odd as nth argument") << styled.arg("#a:nth-child(odd) { color: red }") << "color" << red;
    QTest::newRow("rule after an invalid group")
        << styled.arg("#a:wrong { color: green } #a { color: red }") << "color" << red;

    QTest::newRow("!importantx") << styled.arg("#a { color: red !importantx }") << "color" << blue;
    QTest::newRow("!important twice") << styled.arg("#a { color: red !important !important }") << "color" << blue;
    QTest::newRow("declaration after an invalid priority")
        << styled.arg("#a { color: red !importantx; background-color: lime }") << "background-color"
        << "rgb(0, 255, 0)";
    QTest::newRow("last declaration with an invalid priority")
        << styled.arg("#a { background-color: lime; color: red ! important x }") << "background-color"
        << "rgb(0, 255, 0)";
    QTest::newRow("!important with space") << styled.arg("#a { color: red ! important }") << "color" << red;

    QTest::newRow("@charset in the middle") << styled.arg("@charset \"utf-8\"; #a { color: red }") << "color" << red;
    QTest::newRow("broken @charset in the middle") << styled.arg("@charset utf-8; #a { color: red }") << "color" << red;

    QTest::newRow("ol type a") << "<ol id=a type=a><li>x</ol>"
                               << "list-style-type"
                               << "lower-alpha";
    QTest::newRow("ol type A") << "<ol id=a type=A><li>x</ol>"
                               << "list-style-type"
                               << "upper-alpha";
    QTest::newRow("li type i") << "<ol><li id=a type=i>x</ol>"
                               << "list-style-type"
                               << "lower-roman";

    QTest::newRow("floating list item") << styled.arg("#a { display: list-item; float: left }") << "display"
                                        << "list-item";
    QTest::newRow("absolute box does not float") << styled.arg("#a { position: absolute; float: left }") << "float"
                                                 << "none";
    QTest::newRow("fixed box does not float") << styled.arg("#a { position: fixed; float: right }") << "float"
                                              << "none";
    QTest::newRow("relative box floats") << styled.arg("#a { position: relative; float: right }") << "float"
                                         << "right";
}

void CascadeTest::standardsRules()
{
    QFETCH(QString, markup);
    QFETCH(QString, property);
    QFETCH(QString, value);
    StyledPage page(QStringLiteral("<!DOCTYPE html>") + markup);
    QCOMPARE(page.computed(QStringLiteral("a"), property), value);
}

// Equal values are stored once: siblings with equal styles, their pseudo-element styles, and a pseudo-element
// style whose font is its element's. The values stay each element's own.
void CascadeTest::equalStylesShareTheirGroups()
{
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>*::before { box-sizing: border-box; content: 'x' }"
                                   " p { margin: 3px; font-family: serif } #c { margin: 5px }</style>"
                                   "<div><p id=a>1</p><p id=b>2</p><p id=c>3</p></div>"));
    RenderStyle* a = page.style(QStringLiteral("a"));
    RenderStyle* b = page.style(QStringLiteral("b"));
    RenderStyle* c = page.style(QStringLiteral("c"));
    QVERIFY(b->sharesGroupsWith(*a));
    QVERIFY(!c->sharesGroupsWith(*b));
    QCOMPARE(c->marginTop().value(), 5);
    QCOMPARE(b->marginTop().value(), 3);
    RenderStyle* beforeA = a->findPseudoStyle(orvel::Before);
    RenderStyle* beforeB = b->findPseudoStyle(orvel::Before);
    QVERIFY(beforeA && beforeB);
    QVERIFY(beforeB->sharesGroupsWith(*beforeA));
    QCOMPARE(&beforeA->fontData(), &a->fontData());
    QCOMPARE(page.computed(QStringLiteral("c"), QStringLiteral("margin-left")), QStringLiteral("5px"));
}

// The second element of each pair matches the same rules under the same kind of parent as the first, and
// differs in something else application reads: it must not get the first one's style.
void CascadeTest::repeatedRulesKeepEachElementsInputs_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    const QString sheet = QStringLiteral("<!DOCTYPE html><style>.s { margin-left: 2px }</style>");
    QTest::newRow("parent's inherited values") << sheet
            + QStringLiteral("<div style='color: red'><span class=s id=a>1</span></div>"
                             "<div style='color: blue'><span class=s id=b>2</span></div>")
                                               << "color"
                                               << "rgb(255, 0, 0)"
                                               << "rgb(0, 0, 255)";
    QTest::newRow("parent's font for ems") << QStringLiteral("<!DOCTYPE html><style>.s { width: 2em }</style>"
                                                             "<div style='font-size: 10px'><p class=s id=a>1</p></div>"
                                                             "<div style='font-size: 20px'><p class=s id=b>2</p></div>")
                                           << "width"
                                           << "20px"
                                           << "40px";
    QTest::newRow("inheriting from the parent") << QStringLiteral("<!DOCTYPE html><style>.s { border-left-style: "
                                                                  "solid; border-left-width: inherit }</style>"
                                                                  "<div style='border-left: 3px solid'>"
                                                                  "<p class=s id=a>1</p></div><div><p class=s id=b>2"
                                                                  "</p></div>")
                                                << "border-left-width"
                                                << "3px"
                                                << "0px";
    QTest::newRow("inline style") << sheet
            + QStringLiteral("<div><p class=s id=a>1</p><p class=s id=b style='margin-left: 7px'>2</p></div>")
                                  << "margin-left"
                                  << "2px"
                                  << "7px";
    QTest::newRow("presentational attribute") << QStringLiteral("<!DOCTYPE html><div><font id=a>1</font>"
                                                                "<font id=b color=red>2</font></div>")
                                              << "color"
                                              << "rgb(0, 0, 0)"
                                              << "rgb(255, 0, 0)";
    // Keywords of an element's own take part in the key: by value and by their place in the cascade.
    QTest::newRow("attribute keywords") << QStringLiteral("<!DOCTYPE html><div><div id=a align=center>1</div>"
                                                          "<div id=b align=right>2</div></div>")
                                        << "text-align"
                                        << "-orvel-center"
                                        << "-orvel-right";
    const QString justifiedBelowRight = QStringLiteral("<!DOCTYPE html><style>div div { text-align: right }</style>");
    QTest::newRow("keyword of an attribute, then inline") << justifiedBelowRight
            + QStringLiteral("<div><div id=a align=justify>1</div><div id=b style='text-align: justify'>2</div></div>")
                                                          << "text-align"
                                                          << "right"
                                                          << "justify";
    QTest::newRow("inline keyword, then of an attribute") << justifiedBelowRight
            + QStringLiteral("<div><div id=a style='text-align: justify'>1</div><div id=b align=justify>2</div></div>")
                                                          << "text-align"
                                                          << "justify"
                                                          << "right";
    QTest::newRow("attribute values besides keywords") << QStringLiteral("<!DOCTYPE html><div><font id=a color=red>1"
                                                                         "</font><font id=b color=blue>2</font></div>")
                                                       << "color"
                                                       << "rgb(255, 0, 0)"
                                                       << "rgb(0, 0, 255)";
    QTest::newRow("inline keyword, then an empty style") << QStringLiteral("<!DOCTYPE html><style>p { text-align: "
                                                                           "right }</style><div><p id=a style='text-"
                                                                           "align: justify'>1</p><p id=b style=''>2"
                                                                           "</p></div>")
                                                         << "text-align"
                                                         << "justify"
                                                         << "right";
}

void CascadeTest::repeatedRulesKeepEachElementsInputs()
{
    QFETCH(QString, markup);
    QFETCH(QString, property);
    QFETCH(QString, first);
    QFETCH(QString, second);
    StyledPage page(markup);
    QCOMPARE(page.computed(QStringLiteral("a"), property), first);
    QCOMPARE(page.computed(QStringLiteral("b"), property), second);
}

// Elements alike in their names take one match; the last style worked out from it is taken along with it only by
// elements without declarations of their own, and it is only the style of such an element.
void CascadeTest::repeatedMatchesWithOwnDeclarations()
{
    // Without ids, which no two elements share: an element with one takes no other's match.
    StyledPage page(QStringLiteral("<!DOCTYPE html><div id=p><span style=''>0</span><span style='text-align: "
                                   "justify'>1</span><span style=''>2</span><span style='text-align: justify'>3"
                                   "</span></div>"));
    QVector<int> aligns;
    for (DOM::NodeImpl* span = page.element(QStringLiteral("p"))->firstChild(); span; span = span->nextSibling())
        aligns.append(page.styles().styleOf(span)->textAlign());
    const int start = aligns.value(0);
    QVERIFY(start != RenderStyle::TextAlignJustify);
    QCOMPARE(aligns, QVector<int>({start, RenderStyle::TextAlignJustify, start, RenderStyle::TextAlignJustify}));
}

// Two elements alike in all but their ids, the second with the id a selector tests of its subject: the first
// leaves a match the second must not take.
void CascadeTest::repeatedMatchesWithIds_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("quirks");
    QTest::addColumn<bool>("firstRed");
    QTest::addColumn<bool>("secondRed");
    QTest::newRow("id first") << "#b { color: red }" << false << false << true;
    QTest::newRow("id after a class") << ".m#b { color: red }" << false << false << true;
    QTest::newRow("id in a negation") << ".m:not(#b) { color: red }" << false << true << false;
    QTest::newRow("id of another case, quirks") << ".m#B { color: red }" << true << false << true;
    QTest::newRow("id of another case, strict") << ".m#B { color: red }" << false << false << false;
}

void CascadeTest::repeatedMatchesWithIds()
{
    QFETCH(QString, sheet);
    QFETCH(bool, quirks);
    QFETCH(bool, firstRed);
    QFETCH(bool, secondRed);
    // Quirks mode from the document, which has the sheet read in that mode too.
    StyledPage page(QStringLiteral("%1<style>%2</style><div><span class=m id=a>1</span><span class=m id=b>2</span>"
                                   "</div>")
                        .arg(quirks ? QString() : QStringLiteral("<!DOCTYPE html>"), sheet));
    QCOMPARE(page.style(QStringLiteral("a"))->color() == QColor(Qt::red), firstRed);
    QCOMPARE(page.style(QStringLiteral("b"))->color() == QColor(Qt::red), secondRed);
}

static QString contentText(const RenderStyle* style)
{
    QString text;
    for (const orvel::StyleContentItem* item = style ? style->contentList() : nullptr; item; item = item->next)
        text += item->text.string();
    return text;
}

// Generated content that reads an attribute is each element's own, though the rules and the parent repeat.
void CascadeTest::repeatedRulesKeepAttributeContent()
{
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>p::before { content: '[' attr(title) ']' }"
                                   " p::after { content: '.' }</style>"
                                   "<div><p id=a title=one>1</p><p id=b title=two>2</p><p id=c title=two>3</p></div>"));
    QCOMPARE(contentText(page.style(QStringLiteral("a"))->findPseudoStyle(orvel::Before)), QStringLiteral("[one]"));
    QCOMPARE(contentText(page.style(QStringLiteral("b"))->findPseudoStyle(orvel::Before)), QStringLiteral("[two]"));
    QCOMPARE(contentText(page.style(QStringLiteral("c"))->findPseudoStyle(orvel::After)), QStringLiteral("."));
}

void CascadeTest::repeatedRulesFollowTheDocumentsTextColour()
{
    // "-orvel-text" is the document's text colour, which the body sets: a style worked out before it changed
    // is not handed to an element styled after.
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>p { color: -orvel-text }</style>"
                                   "<div id=d><p id=a>1</p><p id=b>2</p></div>"));
    orvel::CSSStyleSelector* selector = page.document()->styleSelector();
    orvel::RenderStyle* parent = page.style(QStringLiteral("d"));
    VirelBase::RefPtr<orvel::RenderStyle> before(
        selector->computeElementStyle(page.element(QStringLiteral("a")), parent));
    QCOMPARE(before->color(), QColor(Qt::black));
    page.document()->setTextColor(QColor(0, 128, 0));
    VirelBase::RefPtr<orvel::RenderStyle> after(
        selector->computeElementStyle(page.element(QStringLiteral("b")), parent));
    QCOMPARE(after->color(), QColor(0, 128, 0));
}

// Elements without an id take the match of the one before them, and with it the style kept for it: a change of
// what application reads in between must still be seen.
void CascadeTest::repeatedMatchesFollowTheDocumentsTextColour()
{
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>p { color: -orvel-text }</style>"
                                   "<div id=d><p>1</p><p>2</p></div>"));
    orvel::CSSStyleSelector* selector = page.document()->styleSelector();
    orvel::RenderStyle* parent = page.style(QStringLiteral("d"));
    DOM::ElementImpl* div = page.element(QStringLiteral("d"));
    VirelBase::RefPtr<orvel::RenderStyle> before(selector->computeElementStyle(div->firstElementChild(), parent));
    QCOMPARE(before->color(), QColor(Qt::black));
    page.document()->setTextColor(QColor(0, 128, 0));
    VirelBase::RefPtr<orvel::RenderStyle> after(selector->computeElementStyle(div->lastElementChild(), parent));
    QCOMPARE(after->color(), QColor(0, 128, 0));
}

// A keyword size is read from the selector's table, which the zoom sets: a style worked out with one table is
// not handed out under another, and a table worked out again the same changes nothing.
void CascadeTest::repeatedMatchesFollowTheFontSizeTable_data()
{
    QTest::addColumn<int>("zoom");
    QTest::newRow("a new table") << 200;
    QTest::newRow("the same table again") << 100;
}

void CascadeTest::repeatedMatchesFollowTheFontSizeTable()
{
    QFETCH(int, zoom);
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>p { font-size: large }</style>"
                                   "<div id=d><p>1</p><p>2</p></div>"));
    orvel::CSSStyleSelector* selector = page.document()->styleSelector();
    orvel::RenderStyle* parent = page.style(QStringLiteral("d"));
    DOM::ElementImpl* div = page.element(QStringLiteral("d"));
    selector->computeFontSizes(96, 100);
    const QList<int> table = selector->fontSizes();
    VirelBase::RefPtr<orvel::RenderStyle> before(selector->computeElementStyle(div->firstElementChild(), parent));
    QCOMPARE(int(before->fontData().pixelSize), table.at(4));
    selector->computeFontSizes(96, zoom);
    QCOMPARE(selector->fontSizes() == table, zoom == 100);
    VirelBase::RefPtr<orvel::RenderStyle> after(selector->computeElementStyle(div->lastElementChild(), parent));
    QCOMPARE(int(after->fontData().pixelSize), selector->fontSizes().at(4));
}

// A system colour is read from the application's palette, which the host may change between two elements: the
// second must not take the style kept for the first, whether it is found by its rules or by the match it repeats.
void CascadeTest::repeatedMatchesFollowTheApplicationPalette_data()
{
    QTest::addColumn<QString>("markup");
    QTest::newRow("rules found again") << "<div id=d><p id=a>1</p><p id=b>2</p></div>";
    QTest::newRow("match repeated") << "<div id=d><p>1</p><p>2</p></div>";
}

void CascadeTest::repeatedMatchesFollowTheApplicationPalette()
{
    QFETCH(QString, markup);
    const QPalette saved = QGuiApplication::palette();
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>p { color: ButtonText }</style>") + markup);
    orvel::CSSStyleSelector* selector = page.document()->styleSelector();
    orvel::RenderStyle* parent = page.style(QStringLiteral("d"));
    DOM::ElementImpl* div = page.element(QStringLiteral("d"));
    QPalette first = saved;
    first.setColor(QPalette::Active, QPalette::ButtonText, QColor(0, 0, 200));
    QGuiApplication::setPalette(first);
    VirelBase::RefPtr<orvel::RenderStyle> before(selector->computeElementStyle(div->firstElementChild(), parent));
    QPalette second = first;
    second.setColor(QPalette::Active, QPalette::ButtonText, QColor(0, 150, 0));
    QGuiApplication::setPalette(second);
    VirelBase::RefPtr<orvel::RenderStyle> after(selector->computeElementStyle(div->lastElementChild(), parent));
    QGuiApplication::setPalette(saved);
    QCOMPARE(before->color(), QColor(0, 0, 200));
    QCOMPARE(after->color(), QColor(0, 150, 0));
}

// Each input a kept style was worked out with besides its rules and parent, changed between two elements that
// repeat the same match: the second must be styled with the new value, whether a writer moves the stamp for it
// or it is compared itself.
void CascadeTest::repeatedMatchesFollowEachInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("document text colour") << "text colour"
                                          << "p { color: -orvel-text }" << 0x000000 << 0x008000;
    QTest::newRow("font scale of the host's part") << "font scale"
                                                   << "p { font-size: 10px }" << 10 << 15;
    QTest::newRow("font size table") << "table"
                                     << "p { font-size: large }" << 0 << 0;
}

void CascadeTest::repeatedMatchesFollowEachInput()
{
    QFETCH(QString, input);
    QFETCH(QString, sheet);
    QFETCH(int, before);
    QFETCH(int, after);
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>") + sheet + QStringLiteral("</style>")
        + QStringLiteral("<div id=d><p>1</p><p>2</p><p>3</p></div>"));
    orvel::CSSStyleSelector* selector = page.document()->styleSelector();
    orvel::RenderStyle* parent = page.style(QStringLiteral("d"));
    DOM::ElementImpl* div = page.element(QStringLiteral("d"));
    selector->computeFontSizes(96, 100);
    const auto valueOf = [&](const orvel::RenderStyle* style) {
        return input == QLatin1String("text colour") ? int(style->color().rgb() & 0xffffff)
                                                     : int(style->fontData().pixelSize);
    };
    if (input == QLatin1String("table"))
        before = selector->fontSizes().at(4);
    // The first element keeps its style; the second takes it from the kept ones, so that the third is sure to
    // be offered it.
    VirelBase::RefPtr<orvel::RenderStyle> first(selector->computeElementStyle(div->firstElementChild(), parent));
    VirelBase::RefPtr<orvel::RenderStyle> second(
        selector->computeElementStyle(div->firstElementChild()->nextElementSibling(), parent));
    QCOMPARE(valueOf(first.get()), before);
    QCOMPARE(valueOf(second.get()), before);
    if (input == QLatin1String("text colour")) {
        page.document()->setTextColor(QColor(0, 128, 0));
    } else if (input == QLatin1String("font scale")) {
        page.view.hostPart().fontScale = 150;
    } else {
        selector->computeFontSizes(96, 200);
        after = selector->fontSizes().at(4);
        QVERIFY(after != before);
    }
    VirelBase::RefPtr<orvel::RenderStyle> third(selector->computeElementStyle(div->lastElementChild(), parent));
    QCOMPARE(valueOf(third.get()), after);
}

// The child of each parent matches as the child of the other, and differs in what the parent passes on: it must
// get the rules' values under its own parent.
void CascadeTest::repeatedMatchesUnderAnotherParent_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // Parents alike in their names, so that the later children take the match of the first; the third is the
    // first to find the style the second was given, and must not take it.
    const QString parents
        = QStringLiteral("<section id=w><div style='color: red; font-size: 10px'><p class=s>1</p></div>"
                         "<div style='color: red; font-size: 10px'><p class=s>2</p></div>"
                         "<div style='color: blue; font-size: 20px'><p class=s>3</p></div></section>");
    const QString sheet = QStringLiteral("<!DOCTYPE html><style>.s { margin-left: 2px; width: 2em }</style>");
    QTest::newRow("inherited") << sheet + parents << "color"
                               << "#ff0000"
                               << "#0000ff";
    QTest::newRow("rule's own") << sheet + parents << "margin-left"
                                << "2"
                                << "2";
    QTest::newRow("rule's against the parent") << sheet + parents << "width"
                                               << "20"
                                               << "40";
    QTest::newRow("inheriting explicitly")
        << QStringLiteral("<!DOCTYPE html><style>.s { margin-left: inherit }</style>"
                          "<section id=w><div style='margin-left: 3px'><p class=s>1</p></div>"
                          "<div style='margin-left: 3px'><p class=s>2</p></div>"
                          "<div><p class=s>3</p></div></section>")
        << "margin-left"
        << "3"
        << "0";
}

static QString valueOf(const RenderStyle* style, const QString& property)
{
    if (!style)
        return QString();
    if (property == QLatin1String("color"))
        return style->color().name();
    return QString::number(property == QLatin1String("width") ? style->width().value() : style->marginLeft().value());
}

void CascadeTest::repeatedMatchesUnderAnotherParent()
{
    QFETCH(QString, markup);
    QFETCH(QString, property);
    QFETCH(QString, first);
    QFETCH(QString, second);
    StyledPage page(markup);
    // The styles of the pass from the root, which takes matches and kept styles; queries match in full.
    const orvelTools::PageStyles& styles = page.styles();
    DOM::ElementImpl* wrapper = page.element(QStringLiteral("w"));
    QCOMPARE(valueOf(styles.styleOf(wrapper->firstElementChild()->firstElementChild()), property), first);
    QCOMPARE(valueOf(styles.styleOf(wrapper->lastElementChild()->firstElementChild()), property), second);
}

// Siblings alike in their names take the first one's match, and the rule that tests their place is matched again
// for each: the items it fits and the items it does not each have the rules of both kinds, also items whose own
// declarations leave them no kept style to take.
void CascadeTest::repeatedMatchesWithACandidateMatchedAgain_data()
{
    QTest::addColumn<QString>("oddItem");
    QTest::newRow("nothing of their own") << QString();
    QTest::newRow("lengths of their own") << QStringLiteral(" style='margin-left: %1px'");
    QTest::newRow("a keyword of their own") << QStringLiteral(" style='float: left'");
}

void CascadeTest::repeatedMatchesWithACandidateMatchedAgain()
{
    QFETCH(QString, oddItem);
    QString items;
    for (int i = 1; i <= 6; ++i)
        items += QStringLiteral("<li%1>%2</li>").arg(i % 2 ? oddItem.arg(i) : QString()).arg(i);
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>li { color: red; margin-right: 3px }"
                                   " li:nth-child(2n) { color: green }</style><ul id=w>")
        + items + QStringLiteral("</ul>"));
    const orvelTools::PageStyles& styles = page.styles();
    QStringList found;
    for (DOM::ElementImpl* item = page.element(QStringLiteral("w"))->firstElementChild(); item;
         item = item->nextElementSibling()) {
        const RenderStyle* style = styles.styleOf(item);
        QVERIFY(style);
        found << style->color().name() + QLatin1Char('/') + QString::number(style->marginRight().value());
    }
    QCOMPARE(
        found.join(QLatin1Char(' ')), QStringLiteral("#ff0000/3 #008000/3 #ff0000/3 #008000/3 #ff0000/3 #008000/3"));
}

// Rules that test an element's place among its siblings are matched again for each element that takes an earlier
// one's match; what they test of the ancestors is the same for all of them, what they test of the siblings is not.
// Which of the children of #w (in every list named so) the rule fits, as 1 or 0 each.
void CascadeTest::repeatedMatchesOfPlaceRules_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("fits");
    QTest::newRow("last in a list with an id")
        << "#k li:last-child"
        << "<div id=k><ul id=w><li>1</li><li>2</li><li>3</li></ul></div><ul id=w><li>4</li><li>5</li></ul>"
        << "001 00";
    QTest::newRow("every second child of a class")
        << ".k > li:nth-child(2n)"
        << "<ul class=k id=w><li>1</li><li>2</li><li>3</li><li>4</li></ul><ul id=w><li>5</li><li>6</li></ul>"
        << "0101 00";
    QTest::newRow("after a heading, not first")
        << "h2 + p:not(:first-child)"
        << "<div id=w><p>1</p><h2>x</h2><p>2</p><p>3</p><h2>y</h2><p>4</p><p>5</p></div>"
        << "0010010";
}

void CascadeTest::repeatedMatchesOfPlaceRules()
{
    QFETCH(QString, rule);
    QFETCH(QString, markup);
    QFETCH(QString, fits);
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>* { color: blue } ") + rule
        + QStringLiteral(" { color: red }</style>") + markup);
    const orvelTools::PageStyles& styles = page.styles();
    QStringList lists;
    for (DOM::NodeImpl* node = page.document(); node; node = node->traverseNextNode()) {
        if (!node->isElementNode() || static_cast<DOM::ElementImpl*>(node)->getAttribute(DOM::ATTR_ID) != "w")
            continue;
        QString found;
        for (DOM::ElementImpl* child = static_cast<DOM::ElementImpl*>(node)->firstElementChild(); child;
             child = child->nextElementSibling()) {
            const RenderStyle* style = styles.styleOf(child);
            QVERIFY(style);
            found += style->color() == QColor(255, 0, 0) ? QLatin1Char('1') : QLatin1Char('0');
        }
        lists << found;
    }
    QCOMPARE(lists.join(QLatin1Char(' ')), fits);
}

// Elements styled from the same rules under the same parent hold the very same pseudo-element styles. A
// change that styles one of them again gives that one pseudo styles of its own and leaves the others' as
// they were, also once the changed element's style is gone.
void CascadeTest::repeatedRulesSharePseudoStyles_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("changedContent");
    QTest::newRow("class") << "class"
                           << "[on]";
    QTest::newRow("hover") << "hover"
                           << "[hover]";
    QTest::newRow("attribute read by generated content") << "title"
                                                         << "(changed)";
}

void CascadeTest::repeatedRulesSharePseudoStyles()
{
    QFETCH(QString, change);
    QFETCH(QString, changedContent);
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>p::before { content: '[x]'; color: green }"
                                   " p.on::before { content: '[on]' } p:hover::before { content: '[hover]' }"
                                   " p[title]::before { content: '(' attr(title) ')' } p::after { content: '.' }"
                                   "</style><div id=d><p id=a>1</p><p id=b>2</p><p id=c>3</p></div>"));
    orvel::CSSStyleSelector* selector = page.document()->styleSelector();
    RenderStyle* parent = page.style(QStringLiteral("d"));
    const auto styleOf = [&](const char* id) {
        return VirelBase::RefPtr<RenderStyle>(selector->computeElementStyle(page.element(QLatin1String(id)), parent));
    };
    VirelBase::RefPtr<RenderStyle> a = styleOf("a");
    VirelBase::RefPtr<RenderStyle> b = styleOf("b");
    RenderStyle* sharedBefore = a->findPseudoStyle(orvel::Before);
    QVERIFY(sharedBefore);
    QCOMPARE(b->findPseudoStyle(orvel::Before), sharedBefore);
    QCOMPARE(b->findPseudoStyle(orvel::After), a->findPseudoStyle(orvel::After));

    DOM::ElementImpl* changed = page.element(QStringLiteral("b"));
    int code = 0;
    if (change == QLatin1String("hover"))
        changed->setHovered(true);
    else if (change == QLatin1String("class"))
        changed->setAttribute(DOM::DOMString("class"), DOM::DOMString("on"), code);
    else
        changed->setAttribute(DOM::DOMString("title"), DOM::DOMString("changed"), code);
    QCOMPARE(code, 0);
    VirelBase::RefPtr<RenderStyle> restyled = styleOf("b");
    RenderStyle* changedBefore = restyled->findPseudoStyle(orvel::Before);
    QVERIFY(changedBefore && changedBefore != sharedBefore);
    QCOMPARE(contentText(changedBefore), changedContent);
    QCOMPARE(contentText(restyled->findPseudoStyle(orvel::After)), QStringLiteral("."));

    // The unchanged elements keep what they had, and one styled now still gets it.
    b = nullptr;
    restyled = nullptr;
    QCOMPARE(a->findPseudoStyle(orvel::Before), sharedBefore);
    QCOMPARE(contentText(sharedBefore), QStringLiteral("[x]"));
    QCOMPARE(sharedBefore->color(), QColor(0, 128, 0));
    VirelBase::RefPtr<RenderStyle> c = styleOf("c");
    QCOMPARE(contentText(c->findPseudoStyle(orvel::Before)), QStringLiteral("[x]"));
    a = nullptr;
    QCOMPARE(contentText(c->findPseudoStyle(orvel::Before)), QStringLiteral("[x]"));
    QCOMPARE(contentText(c->findPseudoStyle(orvel::After)), QStringLiteral("."));

    // A query reports what was worked out, from pseudo styles of its own.
    orvel::RenderStyle* queried = selector->styleForQuery(page.element(QStringLiteral("c")));
    QVERIFY(queried);
    VirelBase::RefPtr<RenderStyle> held(queried);
    QVERIFY(queried->findPseudoStyle(orvel::Before) != c->findPseudoStyle(orvel::Before));
    QCOMPARE(contentText(queried->findPseudoStyle(orvel::Before)), QStringLiteral("[x]"));
}

// Rules whose subject needs an attribute or whose next compound names an ancestor's tag or class: each element
// the rule fits, and only those, takes its colour (the others have one of their own, not their parent's).
void CascadeTest::rulesWithAttributesAndAncestors_data()
{
    QTest::addColumn<bool>("quirks");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("red");
    QTest::newRow("attribute present or not") << false
                                              << "<style>[title] { color: red }</style><p id=a title=x>1</p>"
                                                 "<p id=b>2</p><p id=c class=t>3</p><p id=d title=''>4</p>"
                                              << "a d";
    QTest::newRow("attribute after a class") << false
                                             << "<style>.t[lang|=en] { color: red }</style><p id=a class=t "
                                                "lang=en-GB>1</p><p id=b lang=en>2</p><p id=c class=t>3</p>"
                                                "<p id=d>4</p>"
                                             << "a";
    QTest::newRow("attribute after a pseudo-class") << false
                                                    << "<style>p:first-child[title] { color: red }</style>"
                                                       "<div><p id=a title=x>1</p><p id=b title=x>2</p></div>"
                                                       "<div><p id=c>3</p><p id=d>4</p></div>"
                                                    << "a";
    QTest::newRow("child of a class") << false
                                      << "<style>.k > * { color: red }</style><div class=k><p id=a>1<b id=b>2</b>"
                                         "</p></div><div><p id=c class=k>3</p></div><p id=d>4</p>"
                                      << "a";
    QTest::newRow("descendant of a class, children of another")
        << false
        << "<style>.k em { color: red }</style><div class=k><p id=a>1<em id=b>2</em></p></div>"
           "<div class=j><em id=c>3</em></div><em id=d class=k>4</em>"
        << "b";
    QTest::newRow("bare tag") << false
                              << "<style>em { color: red }</style><p id=a>1<em id=b>2</em></p><em id=c>3</em>"
                                 "<b id=d>4</b>"
                              << "b c";
    QTest::newRow("root") << false << "<style>:root { color: red }</style><html id=a><p id=b>1</p>"
                          << "a";
    QTest::newRow("child of a tag, through an implied row group")
        << true << "<style>table > tr { color: red }</style><table><tr id=a><td id=b>1</td></tr></table>"
        << "a";
    QTest::newRow("child of a tag, not through a written one")
        << false
        << "<style>table > tr { color: red }</style><table><tbody><tr id=a><td id=b>1</td></tr>"
           "</tbody></table><table id=c><tr id=d><td>2</td></tr></table>"
        << "";
}

void CascadeTest::rulesWithAttributesAndAncestors()
{
    QFETCH(bool, quirks);
    QFETCH(QString, markup);
    QFETCH(QString, red);
    StyledPage page((quirks ? QString() : QStringLiteral("<!DOCTYPE html>"))
            + QStringLiteral("<style>* { color: blue }</style>") + markup,
        QString(), quirks ? StyledPage::Quirks : StyledPage::FromDocument);
    QStringList found;
    for (const QString& id : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}) {
        if (page.element(id) && page.computed(id, QStringLiteral("color")) == QLatin1String("rgb(255, 0, 0)"))
            found << id;
    }
    QCOMPARE(found.join(QLatin1Char(' ')), red);
}

// A bare :focus follows the element's focus, whatever was worked out for an element with the same rules before.
void CascadeTest::bareFocusRule()
{
    StyledPage page(QStringLiteral("<!DOCTYPE html><style>:focus { color: red }</style>"
                                   "<p id=a>1</p><p id=b>2</p>"));
    orvel::CSSStyleSelector* selector = page.styles().selector();
    DOM::ElementImpl* b = page.element(QStringLiteral("b"));
    orvel::RenderStyle* parent = page.styles().styleOf(b->parentNode());
    QVERIFY(parent);
    const QColor red(255, 0, 0);
    QVERIFY(page.style(QStringLiteral("a"))->color() != red);
    b->setFocus(true);
    orvel::RenderStyle* focused = selector->computeElementStyle(b, parent);
    focused->ref();
    QCOMPARE(focused->color(), red);
    b->setFocus(false);
    orvel::RenderStyle* unfocused = selector->computeElementStyle(b, parent);
    unfocused->ref();
    QVERIFY(unfocused->color() != red);
    focused->deref();
    unfocused->deref();
}

// Siblings that match the same rules under the same parent get one style worked out once, whose data
// they share with the styles of their neighbours; most hold the very same style. A later change of one of them, one a
// rule or its own declarations see, is its own: the siblings around it keep what they had.
void CascadeTest::siblingsSharingAStyleDifferLater_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("heldAsIs");
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("colour");
    // Inline, block, list item and table cell boxes hold the kept style itself; a control, which its render object
    // changes, takes a copy.
    for (const char* tag : {"p", "li", "span", "td", "button"}) {
        const bool heldAsIs = qstrcmp(tag, "button") != 0;
        QTest::addRow("%s, hover", tag) << tag << heldAsIs << 0 << "#ff0000";
        QTest::addRow("%s, attribute a rule tests", tag) << tag << heldAsIs << 1 << "#0000ff";
        QTest::addRow("%s, inline style", tag) << tag << heldAsIs << 2 << "#800080";
    }
}

void CascadeTest::siblingsSharingAStyleDifferLater()
{
    QFETCH(QString, tag);
    QFETCH(bool, heldAsIs);
    QFETCH(int, change);
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.setJScriptEnabled(false);
    part.begin(QUrl(QStringLiteral("http://example.com/page.html")));
    // The siblings, each holding its number, in the container their tag belongs in.
    const QString around = tag == QLatin1String("li") ? QStringLiteral("<ul>%1</ul>")
        : tag == QLatin1String("td")                  ? QStringLiteral("<table><tr>%1</tr></table>")
                                                      : QStringLiteral("<div>%1</div>");
    part.write(QStringLiteral("<!DOCTYPE html><style>%1 { margin-left: 2px; color: green } %1:hover { color: red }"
                              " %1[title] { color: blue }</style>")
                   .arg(tag)
        + around.arg(QStringLiteral("<%1 id=a>1</%1><%1 id=b>2</%1><%1 id=c>3</%1><%1 id=d>4</%1>").arg(tag)));
    part.end();
    QTRY_VERIFY(part.xmlDocImpl() && !part.xmlDocImpl()->parsing());
    DOM::DocumentImpl* document = part.xmlDocImpl();
    document->updateRendering();
    const auto styleOf = [&](const char* id) -> RenderStyle* {
        DOM::ElementImpl* element = document->getElementById(DOM::DOMString(QString::fromLatin1(id)));
        return element && element->renderer() ? element->renderer()->style() : nullptr;
    };
    for (const char* id : {"a", "b", "c", "d"})
        QVERIFY(styleOf(id));
    QVERIFY(styleOf("b")->sharesGroupsWith(*styleOf("a")));
    QVERIFY(styleOf("d")->sharesGroupsWith(*styleOf("c")));
    QCOMPARE(styleOf("c") == styleOf("b"), heldAsIs);
    RenderStyle* const sharedBefore = styleOf("c");

    DOM::ElementImpl* b = document->getElementById(DOM::DOMString(QStringLiteral("b")));
    int code = 0;
    if (change == 0)
        b->setHovered(true);
    else if (change == 1)
        b->setAttribute(DOM::DOMString(QStringLiteral("title")), DOM::DOMString(QStringLiteral("t")), code);
    else
        b->setAttribute(DOM::DOMString(QStringLiteral("style")), DOM::DOMString(QStringLiteral("color: purple")), code);
    QCOMPARE(code, 0);
    document->updateRendering();

    QFETCH(QString, colour);
    QCOMPARE(styleOf("b")->color().name(), colour);
    QCOMPARE(styleOf("b")->marginLeft().value(), 2);
    for (const char* id : {"a", "c", "d"})
        QCOMPARE(styleOf(id)->color().name(), QStringLiteral("#008000"));
    QVERIFY(styleOf("d")->sharesGroupsWith(*styleOf("c")));
    QCOMPARE(styleOf("c"), sharedBefore);
    QCOMPARE(styleOf("d") == styleOf("c"), heldAsIs);
}

QTEST_MAIN(CascadeTest)
#include "tst_cascade.moc"
