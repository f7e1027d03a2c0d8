/*
 * Checks what a parsed CSS selector reports about its text, specificity, pseudo kind and equality.
 * Every test goes through selector(), which turns a string into an owned ParsedSelector, and then
 * puts its questions to that object. The table-driven tests read their rows from the matching
 * _data() slot. The order of the questions matters, because asking for pseudoType() can change
 * what selectorText() and specificity() answer afterwards.
 */
#include "cssom_test_support.h"

#include "css/parsed_selector.h"

#include <QtTest>

#include <memory>

using namespace DOM;

namespace {

// The unique_ptr takes over the parser's raw pointer, so the selector is freed even when a failing
// QVERIFY or QCOMPARE returns early from a test. Callers check for null before they use the
// result.
std::unique_ptr<ParsedSelector> selector(const QString& text)
{
    return std::unique_ptr<ParsedSelector>(TestCSSParser::parseSelector(text));
}

} // namespace

// Qt Test runs the private slots as tests, while a slot ending in _data only fills the table for
// the slot it is named after. A new table test needs both slots declared here with matching names.
class CSSSelectorsTest : public QObject {
    Q_OBJECT
private slots:
    void textAndSpecificity_data();
    void textAndSpecificity();
    void pseudoTypes_data();
    void pseudoTypes();
    void firstLineBecomesPseudoElement();
    void namesSeenAgainKeepTheirKind();
    void equality_data();
    void equality();
    void longChainIsSafe();
};

// Specificity is one number: an id adds 0x10000, a class, attribute or pseudo-class adds 0x100,
// and an element name adds 1.
void CSSSelectorsTest::textAndSpecificity_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("specificity");

    // div and p give 2, .x and :hover give 0x100 each, so the sum is 0x202. The combinator adds
    // nothing.
    QTest::newRow("child, class, pseudo-class") << "div > p.x:hover"
                                                << "div > p.x:hover" << 0x202;
    QTest::newRow("id") << "#a"
                        << "#a" << 0x10000;
    QTest::newRow("universal") << "*"
                               << "*" << 0;
    QTest::newRow("attribute set") << "a[href]"
                                   << "a[href]" << 0x101;
    // Single quotes also come back as double quotes, because the written text has one form for
    // attribute values. The unquoted values in the operators row gain double quotes in the same
    // way.
    QTest::newRow("attribute value, blanks dropped") << "a[ href = 'x' ]"
                                                     << "a[href=\"x\"]" << 0x101;
    QTest::newRow("two classes") << ".a.b"
                                 << ".a.b" << 0x200;
    QTest::newRow("descendant") << "ul li"
                                << "ul li" << 2;
    QTest::newRow("sibling combinators") << "a + b ~ c"
                                         << "a + b ~ c" << 3;
    QTest::newRow("operators") << "[a~=x][b|=y][c^=z][d$=w][e*=v]"
                               << "[a~=\"x\"][b|=\"y\"][c^=\"z\"][d$=\"w\"][e*=\"v\"]" << 0x500;
    QTest::newRow("nth-child") << "li:nth-child(2n+1)"
                               << "li:nth-child(2n+1)" << 0x101;
    QTest::newRow("lang") << ":lang(en)"
                          << ":lang(en)" << 0x100;
    // The escaped quote keeps the string open, so the first closing parenthesis belongs to the
    // string and must not end the function.
    QTest::newRow("contains with quote") << "p:contains(\"a\\\")b\")"
                                         << "p:contains(\"a\\\")b\")" << 0x101;
    // The negation counts its argument, not itself.
    QTest::newRow("not element") << ":not(p)"
                                 << ":not(p)" << 1;
    QTest::newRow("not class") << ":not(.x)"
                               << ":not(.x)" << 0x100;
    // p adds 1 and the #x inside the negation adds 0x10000.
    QTest::newRow("not id") << "p:not(#x)"
                            << "p:not(#x)" << 0x10001;
    // A pseudo-element weighs as an element name.
    QTest::newRow("pseudo-element") << "p::before"
                                    << "p::before" << 2;
    // Values from outside are escaped so that the text reads back as the same selector.
    QTest::newRow("quote in attribute value") << "[title='a\"]{color:red}']"
                                              << "[title=\"a\\\"]{color:red}\"]" << 0x100;
    // In CSS the value is a, a backslash, b, a newline and c. The blank after \a ends the escape;
    // without it the following c, itself a hex digit, would be read as part of the code.
    QTest::newRow("backslash and newline in value") << "[t='a\\\\b\\a c']"
                                                    << "[t=\"a\\\\b\\a c\"]" << 0x100;
    // The class is named 1a. A name cannot start with a bare digit, so the 1 is written as its hex
    // code 31, and the blank keeps the a from joining that code.
    QTest::newRow("class starting with a digit") << ".\\31 a"
                                                 << ".\\31 a" << 0x100;
    // Without the backslash the text would read back as the id a followed by a pseudo-class b.
    QTest::newRow("colon in id") << "#a\\:b"
                                 << "#a\\:b" << 0x10000;
    QTest::newRow("brace in class") << ".x\\{y"
                                    << ".x\\{y" << 0x100;
}

void CSSSelectorsTest::textAndSpecificity()
{
    QFETCH(QString, input);
    QFETCH(QString, text);
    QFETCH(int, specificity);

    auto s = selector(input);
    QVERIFY(s);
    QCOMPARE(s->selectorText().string(), text);
    QCOMPARE(int(s->specificity()), specificity);

    // The written text reads back as an equal selector with the same text.
    auto again = selector(text);
    QVERIFY(again);
    // Comparing the selectors as well as their texts catches a difference that the written text
    // does not show.
    QVERIFY(again->isSameSelector(s.get()));
    QCOMPARE(again->selectorText().string(), text);
}

// The value column holds the name in lower case without its colons. A function keeps its opening
// parenthesis there but not its argument, so :lang(en) gives "lang(".
void CSSSelectorsTest::pseudoTypes_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("match");
    QTest::addColumn<QString>("value");

    QTest::newRow("hover") << ":hover" << int(ParsedSelector::PseudoHover) << int(ParsedSelector::PseudoClass)
                           << "hover";
    QTest::newRow("upper case function") << ":NTH-CHILD(2n+1)" << int(ParsedSelector::PseudoNthChild)
                                         << int(ParsedSelector::PseudoClass) << "nth-child(";
    // This name is known only with two colons. With one it stays a pseudo-class of type
    // PseudoOther, unlike :before, which one colon is enough to make a pseudo-element.
    QTest::newRow("one-colon selection is unknown")
        << ":selection" << int(ParsedSelector::PseudoOther) << int(ParsedSelector::PseudoClass) << "selection";
    QTest::newRow("two-colon selection") << "::selection" << int(ParsedSelector::PseudoSelection)
                                         << int(ParsedSelector::PseudoElement) << "selection";
    // Type and match are separate answers: the name still gives PseudoHover, while the two colons
    // make the match PseudoElement.
    QTest::newRow("class name with two colons")
        << "::hover" << int(ParsedSelector::PseudoHover) << int(ParsedSelector::PseudoElement) << "hover";
    QTest::newRow("marker") << "::-orvel-marker" << int(ParsedSelector::PseudoMarker)
                            << int(ParsedSelector::PseudoElement) << "-orvel-marker";
    QTest::newRow("unknown") << ":nosuch" << int(ParsedSelector::PseudoOther) << int(ParsedSelector::PseudoClass)
                             << "nosuch";
    QTest::newRow("first name") << "::-orvel-replaced" << int(ParsedSelector::PseudoReplaced)
                                << int(ParsedSelector::PseudoElement) << "-orvel-replaced";
    QTest::newRow("last name") << ":visited" << int(ParsedSelector::PseudoVisited) << int(ParsedSelector::PseudoClass)
                               << "visited";
    QTest::newRow("before every name") << ":-a" << int(ParsedSelector::PseudoOther) << int(ParsedSelector::PseudoClass)
                                       << "-a";
    QTest::newRow("after every name") << ":zoom" << int(ParsedSelector::PseudoOther) << int(ParsedSelector::PseudoClass)
                                      << "zoom";
    // A lookup that accepted a partial match would go wrong here, since first begins first-child
    // and first-line. The next row tries the reverse, a known name with extra letters.
    QTest::newRow("prefix of a name") << ":first" << int(ParsedSelector::PseudoOther)
                                      << int(ParsedSelector::PseudoClass) << "first";
    QTest::newRow("name and more") << ":hovered" << int(ParsedSelector::PseudoOther) << int(ParsedSelector::PseudoClass)
                                   << "hovered";
    QTest::newRow("neighbouring names") << ":read-write" << int(ParsedSelector::PseudoReadWrite)
                                        << int(ParsedSelector::PseudoClass) << "read-write";
    QTest::newRow("function") << ":lang(en)" << int(ParsedSelector::PseudoLang) << int(ParsedSelector::PseudoClass)
                              << "lang(";
    QTest::newRow("upper case name") << ":First-Child" << int(ParsedSelector::PseudoFirstChild)
                                     << int(ParsedSelector::PseudoClass) << "first-child";
    QTest::newRow("upper case one-colon element")
        << ":BEFORE" << int(ParsedSelector::PseudoBefore) << int(ParsedSelector::PseudoElement) << "before";
    // The Kelvin sign lower-cases to an ASCII k.
    QTest::newRow("name outside ASCII folding into it")
        << QStringLiteral(":lin\u212A") << int(ParsedSelector::PseudoLink) << int(ParsedSelector::PseudoClass)
        << "link";
}

void CSSSelectorsTest::pseudoTypes()
{
    QFETCH(QString, input);
    QFETCH(int, type);
    QFETCH(int, match);
    QFETCH(QString, value);

    auto s = selector(input);
    QVERIFY(s);
    // Asked before match() on purpose, since working out the type may also settle whether a
    // one-colon name is a pseudo-element.
    QCOMPARE(int(s->pseudoType()), type);
    QCOMPARE(int(s->match()), match);
    QCOMPARE(s->value().string(), value);
    // A second call must give the same type, even if the first one changed the selector's state.
    QCOMPARE(int(s->pseudoType()), type);
}

// Before pseudoType() is called, the selector still counts as written: p adds 1 and the one-colon
// name 0x100, giving 0x101. The call recognises first-line as a pseudo-element, so the text gains
// a second colon and the weight drops to 1 + 1 = 2. Moving the pseudoType() check up would break
// the two checks before it.
void CSSSelectorsTest::firstLineBecomesPseudoElement()
{
    auto s = selector(QStringLiteral("p:first-line"));
    QVERIFY(s);
    QCOMPARE(s->selectorText().string(), QStringLiteral("p:first-line"));
    QCOMPARE(int(s->specificity()), 0x101);
    QCOMPARE(int(s->pseudoType()), int(ParsedSelector::PseudoFirstLine));
    QCOMPARE(s->selectorText().string(), QStringLiteral("p::first-line"));
    QCOMPARE(int(s->specificity()), 2);
}

// The same name read again, with one colon or two, right after itself and after so many other names
// that it was looked up long ago: each time its own component's colons decide, as for a name read first.
void CSSSelectorsTest::namesSeenAgainKeepTheirKind()
{
    using P = ParsedSelector;
    struct Case {
        const char* input;
        P::PseudoType type;
        P::Match match;
    };
    const Case oneColonSelection {":selection", P::PseudoOther, P::PseudoClass};
    const Case twoColonSelection {"::selection", P::PseudoSelection, P::PseudoElement};
    const Case oneColonBefore {":before", P::PseudoBefore, P::PseudoElement};
    const Case upperCaseHover {":HOVER", P::PseudoHover, P::PseudoClass};
    const Case unknown {":nosuch", P::PseudoOther, P::PseudoClass};
    // Neighbours differ in colons or repeat exactly, so an answer remembered from the previous
    // lookup is put to the test at once. The last five entries return to earlier names after the
    // ten others; if more names come to be kept, more fillers are needed in between.
    const Case sequence[] = {twoColonSelection, oneColonSelection, twoColonSelection, oneColonBefore,
        {"::before", P::PseudoBefore, P::PseudoElement}, oneColonBefore, upperCaseHover,
        {"::hover", P::PseudoHover, P::PseudoElement}, upperCaseHover, unknown, unknown,
        // Enough other names to push the ones above out of those kept.
        {":link", P::PseudoLink, P::PseudoClass}, {":visited", P::PseudoVisited, P::PseudoClass},
        {":focus", P::PseudoFocus, P::PseudoClass}, {":active", P::PseudoActive, P::PseudoClass},
        {":target", P::PseudoTarget, P::PseudoClass}, {":root", P::PseudoRoot, P::PseudoClass},
        {":empty", P::PseudoEmpty, P::PseudoClass}, {":checked", P::PseudoChecked, P::PseudoClass},
        {":enabled", P::PseudoEnabled, P::PseudoClass}, {":disabled", P::PseudoDisabled, P::PseudoClass},
        oneColonSelection, twoColonSelection, oneColonBefore, upperCaseHover, unknown};
    for (const Case& c : sequence) {
        auto s = selector(QString::fromLatin1(c.input));
        // The loop has no data row to name a failure, so the message carries the input.
        QVERIFY2(s, c.input);
        QCOMPARE(int(s->pseudoType()), int(c.type));
        QCOMPARE(int(s->match()), int(c.match));
    }
}

void CSSSelectorsTest::equality_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");

    QTest::newRow("equal compounds") << "p.x"
                                     << "p.x" << true;
    QTest::newRow("different class") << "p.x"
                                     << "p.y" << false;
    QTest::newRow("different negations") << "p:not(.a)"
                                         << "p:not(.b)" << false;
    QTest::newRow("equal negations") << "p:not(.a)"
                                     << "p:not(.a)" << true;
    QTest::newRow("negation against none") << "p:not(.a)"
                                           << "p:not(*)" << false;
    // Both selectors contain the compound p, so only the extra div tells them apart.
    QTest::newRow("longer chain") << "div p"
                                  << "p" << false;
    QTest::newRow("different combinator") << "div > p"
                                          << "div p" << false;
    QTest::newRow("different argument") << "li:nth-child(2n)"
                                        << "li:nth-child(odd)" << false;
}

void CSSSelectorsTest::equality()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);

    auto first = selector(a);
    auto second = selector(b);
    QVERIFY(first && second);
    QCOMPARE(first->isSameSelector(second.get()), same);
    // Asked in both directions, because a comparison that stops at the end of one chain could
    // accept "div p" against "p" one way round and refuse it the other.
    QCOMPARE(second->isSameSelector(first.get()), same);
}

void CSSSelectorsTest::longChainIsSafe()
{
    // Deleting and writing a very long chain must not recurse per compound.
    QStringList parts;
    for (int i = 0; i < 5000; ++i)
        parts << QStringLiteral("a");
    auto s = selector(parts.join(QLatin1Char(' ')));
    QVERIFY(s);
    // 5000 letters and the 4999 blanks between them make 9999 characters.
    QCOMPARE(s->selectorText().length(), unsigned(5000 * 2 - 1));
    // 5000 is 0x1388, more than the low eight bits can hold. The count is not capped at 0xFF but
    // runs on into the bits where classes are added.
    QCOMPARE(int(s->specificity()), 5000);
}

// The guiless main needs no display. The moc file is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(CSSSelectorsTest)
#include "tst_css_selectors.moc"
