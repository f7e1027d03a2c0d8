/*
 * Evaluates XPath expressions against small documents parsed from strings and checks the selected
 * nodes, converted values, error codes and expected warnings. The two big tables feed runners that
 * build the same XML fixture for every row, pick a context node by id and compare one line of text
 * from evaluateToText. The remaining tests call the expression, result, resolver and value classes
 * directly, where text alone would not show ownership, iterator state or sharing. Each test builds
 * its own documents, so the tests do not depend on the order in which they run.
 */
#include "xpath_fixture.h"

#include "core/character_data_impl.h"
#include "core/element_impl.h"
#include "core/node_list_impl.h"
#include "xpath/xpath_nodes.h"

#include <QtTest>

using namespace orvel::XPath;

namespace {

// The pieces join without whitespace between tags, so there are no stray text nodes to upset
// positions or string values. Both tables rely on this exact shape: e1 sits three elements deep
// under r, c1 and d1, a2 mixes CDATA, text, a comment and two processing instructions, and f1
// overrides the xml:lang that b1 inherits from r. Adding an element or an id here changes expected
// values in many rows.
const char* const fixture = "<r id='r' xml:lang='en-US'>"
                            "<a id='a1' k='1'><b id='b1'>x</b><b id='b2'>y</b></a>"
                            "<a id='a2' k='2'><![CDATA[cd]]>t<!--c--><?x data?><?y?></a>"
                            "<c id='c1'><d id='d1'><e id='e1'/></d></c>"
                            "<f id='f1' xml:lang='en-US-x'>5</f>"
                            "</r>";

} // namespace

// QtTest finds tests through the meta-object, so a test has to be a private slot to run at all. A
// slot whose name ends in _data fills the table for the slot with the same name, which then runs
// once per row.
class TestXPathEvaluation : public QObject {
    Q_OBJECT
private slots:
    void axesAndPredicates_data();
    void axesAndPredicates();
    void functionsAndConversions_data();
    void functionsAndConversions();
    void errors_data();
    void errors();
    void caseFolding();
    void absolutePathFromDetachedNode();
    void idAtTheDocument();
    void firstErrorWins();
    void results();
    void iteratorStateFollowsTheDocument();
    void contextChecks();
    void reentrantResolver();
    void valueConversions();
};

// An empty context means the document node; otherwise it is the id of an element in the fixture.
// Expected text lists the nodes separated by spaces: name#id for elements, @name for attributes,
// text(data) for text. An empty expected text stands for an empty node set.
void TestXPathEvaluation::axesAndPredicates_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");

    // On a reverse axis positions count outwards from the context node. The ancestors of e1 are
    // d1, c1 and r in that order, so [1] is d1 and, in the next row, [last()] is r.
    QTest::newRow("nearest ancestor") << "e1"
                                      << "ancestor::*[1]"
                                      << "d#d1";
    QTest::newRow("outermost ancestor") << "e1"
                                        << "ancestor::*[last()]"
                                        << "r#r";
    // The axis walks b1, a1, r, but the result is listed in document order. Positions inside a
    // step and the order of the finished set are separate things, and both must hold.
    QTest::newRow("ancestor-or-self in document order") << "b1"
                                                        << "ancestor-or-self::*"
                                                        << "r#r a#a1 b#b1";
    // c1 has the preceding siblings a1 and a2. Counting from the nearest gives a2; counting from
    // the start of the parent would give a1.
    QTest::newRow("nearest preceding sibling") << "c1"
                                               << "preceding-sibling::*[1]"
                                               << "a#a2";
    QTest::newRow("nearest following sibling") << "a1"
                                               << "following-sibling::*[1]"
                                               << "a#a2";
    QTest::newRow("following siblings") << "a1"
                                        << "following-sibling::*"
                                        << "a#a2 c#c1 f#f1";
    // In reverse document order the nodes before e1 are a2, b2, b1 and a1, so the first is a2. The
    // enclosing d1, c1 and r began earlier too, but they are ancestors and do not count.
    QTest::newRow("preceding nearest first") << "e1"
                                             << "preceding::*[1]"
                                             << "a#a2";
    QTest::newRow("preceding excludes ancestors") << "e1"
                                                  << "preceding::*"
                                                  << "a#a1 b#b1 b#b2 a#a2";
    // The axis starts after the whole subtree of b2 and then descends into later elements, which
    // is why d1 and e1 appear and the ancestors a1 and r do not.
    QTest::newRow("following") << "b2"
                               << "following::*"
                               << "a#a2 c#c1 d#d1 e#e1 f#f1";
    // In document order an attribute comes before the children of its element, and those children
    // are not its descendants. So b1 and b2 follow @k, although they would not follow a1 itself.
    QTest::newRow("following from an attribute") << "a1"
                                                 << "@k/following::*"
                                                 << "b#b1 b#b2 a#a2 c#c1 d#d1 e#e1 f#f1";
    QTest::newRow("attribute's parent") << "a1"
                                        << "@k/parent::*"
                                        << "a#a1";
    // The DOM keeps an attribute's value in child text nodes, but the XPath data model gives
    // attributes no children. Walking the DOM children here would wrongly produce a text node.
    QTest::newRow("attribute has no children") << "a1"
                                               << "@k/child::node() | @k/descendant::node()"
                                               << "";
    QTest::newRow("attribute has no siblings") << "a1"
                                               << "@k/following-sibling::node() | @k/preceding-sibling::node()"
                                               << "";
    // The axis yields nothing, yet the expression still has to compile and run without an error,
    // since the runner also checks for code 0.
    QTest::newRow("namespace axis is empty") << "a1"
                                             << "namespace::*"
                                             << "";
    QTest::newRow("attributes in map order") << "a1"
                                             << "@*"
                                             << "@id @k";
    QTest::newRow("text skips CDATA") << "a2"
                                      << "text()"
                                      << "text(t)";
    // This pins the labels of the other node kinds: a CDATA section and a comment appear under
    // their DOM node names, a processing instruction under its target, whether or not it has data.
    QTest::newRow("node takes everything") << "a2"
                                           << "node()"
                                           << "#cdata-section text(t) #comment x y";
    QTest::newRow("comments") << "a2"
                              << "comment()"
                              << "#comment";
    // The literal is compared with the target, not with the content: the instruction x carries the
    // text "data", and y is left out.
    QTest::newRow("pi by target") << "a2"
                                  << "processing-instruction('x')"
                                  << "x";
    QTest::newRow("any pi") << "a2"
                            << "processing-instruction()"
                            << "x y";
    // The predicate belongs to the child step behind //, so positions restart for each parent.
    // Both b elements share the parent a1, which makes b2 the second.
    QTest::newRow("second b") << ""
                              << "//b[2]"
                              << "b#b2";
    // The parentheses turn //b into one set before the predicate runs, so last() is the size of
    // the whole set, here 2, whatever the parents are.
    QTest::newRow("last of a filter") << ""
                                      << "(//b)[last()]"
                                      << "b#b2";
    QTest::newRow("predicate position in a filter") << ""
                                                    << "(//b)[position() = 2]"
                                                    << "b#b2";
    QTest::newRow("predicate 2.0") << ""
                                   << "(//b)[2.0]"
                                   << "b#b2";
    // A numeric predicate is compared with the position and not rounded. 2.0 equals position 2 in
    // the row above, while 2.5 equals no position and leaves nothing.
    QTest::newRow("predicate 2.5") << ""
                                   << "(//b)[2.5]"
                                   << "";
    // A predicate that is not a number is converted to a boolean. The non-empty string 'x' is true
    // for each node, so nothing is filtered out.
    QTest::newRow("string predicate keeps all") << ""
                                                << "(//b)['x']"
                                                << "b#b1 b#b2";
    // The text of @k becomes a number for the comparison, so "2" equals 2 and only a2 passes. The
    // step after the predicate then moves on to its id attribute.
    QTest::newRow("attribute compared") << ""
                                        << "//a[@k = 2]/@id"
                                        << "@id";
    QTest::newRow("self tests") << ""
                                << "//*[self::b or self::e]"
                                << "b#b1 b#b2 e#e1";
    QTest::newRow("root from a deep node") << "e1"
                                           << "/"
                                           << "#document";
    QTest::newRow("absolute from a node") << "e1"
                                          << "/r/c"
                                          << "c#c1";
    // The operands are written out of document order and //a appears twice. The union has to sort
    // its nodes and drop the duplicates.
    QTest::newRow("union in document order") << ""
                                             << "//e | //a | //a"
                                             << "a#a1 a#a2 e#e1";
    QTest::newRow("path after a filter") << ""
                                         << "(//a)/b"
                                         << "b#b1 b#b2";
    // The left operand walks from a1 to b1, back to a1 and on to its id. The right operand must
    // start at a1 again; if the context stayed on the last node visited, @k would find nothing.
    QTest::newRow("context restored after a step") << "a1"
                                                   << "b[1]/../@id | @k"
                                                   << "@id @k";
}

// Runs one row on a freshly parsed fixture. A failing check returns from the function at once, so
// the code is only compared when the text already matches.
void TestXPathEvaluation::axesAndPredicates()
{
    QFETCH(QString, context);
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    XPathDocument document(XPathDocument::XML, QLatin1String(fixture));
    DOM::NodeImpl* node = context.isEmpty() ? document.get() : document.byId(context);
    // Catches a mistyped context id in a row before a null node reaches the evaluation.
    QVERIFY(node);
    // Starting from a value that is not 0 means the last check passes only if the evaluation
    // really stored success.
    int code = -1;
    QCOMPARE(evaluateToText(node, expression, code), expected);
    QCOMPARE(code, 0);
}

// Uses the same columns as the axes table, but the expected text here is mostly the string form of
// a number, string or boolean.
void TestXPathEvaluation::functionsAndConversions_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");

    // Characters count from 1, and one is kept when its position is at least round(start) and
    // below round(start) + round(length). Here that is 2 <= p < 5, giving positions 2 to 4.
    QTest::newRow("substring 2 3") << ""
                                   << "substring('12345', 2, 3)"
                                   << "234";
    // Both arguments are rounded before they are added: round(1.5) is 2 and round(2.6) is 3, so
    // again 2 <= p < 5. Truncating them would give 1 and 2, and so "12".
    QTest::newRow("substring rounded bounds") << ""
                                              << "substring('12345', 1.5, 2.6)"
                                              << "234";
    // Position 0 holds no character but still uses up length: 0 <= p < 3 leaves only positions 1
    // and 2.
    QTest::newRow("substring from 0") << ""
                                      << "substring('12345', 0, 3)"
                                      << "12";
    QTest::newRow("substring from -3") << ""
                                       << "substring('12345', -3)"
                                       << "12345";
    QTest::newRow("substring negative length") << ""
                                               << "substring('12345', 2, -1)"
                                               << "";
    // Each comparison with NaN is false, so no position qualifies. Converting the start to an
    // integer first would lose this.
    QTest::newRow("substring NaN start") << ""
                                         << "substring('12345', 0 div 0, 3)"
                                         << "";
    QTest::newRow("substring infinite length") << ""
                                               << "substring('12345', -42, 1 div 0)"
                                               << "12345";
    QTest::newRow("substring past the end") << ""
                                            << "substring('12345', 6)"
                                            << "";
    // The end bound is -Infinity + Infinity, which is NaN, so nothing is kept. In the infinite
    // length row the sum -42 + Infinity is still Infinity and everything is kept.
    QTest::newRow("substring -inf +inf") << ""
                                         << "substring('12345', -1 div 0, 1 div 0)"
                                         << "";
    QTest::newRow("round half up") << ""
                                   << "round(2.5)"
                                   << "3";
    // Ties go towards positive infinity, so -1.5 becomes -1. Rounding halves away from zero, as
    // C's round() does, would give -2.
    QTest::newRow("round -1.5") << ""
                                << "round(-1.5)"
                                << "-1";
    QTest::newRow("round -0.5 is positive zero") << ""
                                                 << "1 div round(-0.5)"
                                                 << "Infinity";
    // The value does not fit in 32 bits, so rounding by way of an int would break it.
    QTest::newRow("round large") << ""
                                 << "round(10000000000)"
                                 << "10000000000";
    QTest::newRow("round NaN") << ""
                               << "round(0 div 0)"
                               << "NaN";
    QTest::newRow("floor and ceiling") << ""
                                       << "concat(floor(-1.5), ' ', ceiling(-1.5), ' ', floor(1 div 0))"
                                       << "-2 -1 Infinity";
    // Each character found in the second argument is replaced by the one at the same index in the
    // third: b becomes B, a becomes A, and r is not listed and stays.
    QTest::newRow("translate") << ""
                               << "translate('bar', 'abc', 'ABC')"
                               << "BAr";
    // A listed character with no counterpart in the third argument is removed, so only r survives.
    QTest::newRow("translate drops") << ""
                                     << "translate('bar', 'abc', '')"
                                     << "r";
    // When the second argument repeats a character, its first index decides: a maps to x and the y
    // is never used.
    QTest::newRow("translate first occurrence") << ""
                                                << "translate('aa', 'aa', 'xy')"
                                                << "xx";
    QTest::newRow("contains empty") << ""
                                    << "contains('abc', '')"
                                    << "true";
    QTest::newRow("starts-with empty") << ""
                                       << "starts-with('abc', '')"
                                       << "true";
    // The empty string is found at the very start of a string. Nothing stands before it and the
    // whole string stands after it, which also explains the contains, starts-with and
    // substring-after rows.
    QTest::newRow("substring-before empty") << ""
                                            << "substring-before('abc', '')"
                                            << "";
    QTest::newRow("substring-after empty") << ""
                                           << "substring-after('abc', '')"
                                           << "abc";
    QTest::newRow("substring-before") << ""
                                      << "substring-before('1999/04/01', '/')"
                                      << "1999";
    // Only the first separator splits the text; the second slash stays in the result.
    QTest::newRow("substring-after") << ""
                                     << "substring-after('1999/04/01', '/')"
                                     << "04/01";
    QTest::newRow("count once per node") << ""
                                         << "count(//b | //b)"
                                         << "2";
    // The union drops duplicates before adding, so the sum is 1 + 2 = 3 and not 6. The count row
    // above gives 2 and not 4 for the same reason.
    QTest::newRow("sum once per node") << ""
                                       << "sum(//@k | //@k)"
                                       << "3";
    QTest::newRow("string-length outside the BMP") << "" << QString::fromUtf8("string-length('😀')") << "2";
    QTest::newRow("string-length of the context") << "b1"
                                                  << "string-length()"
                                                  << "1";
    // The C++ escape puts a real tab into the expression. Mixed runs of spaces and tabs shrink to
    // one space, and both ends are trimmed.
    QTest::newRow("normalize-space") << ""
                                     << "normalize-space('  a \t  b  ')"
                                     << "a b";
    QTest::newRow("concat") << ""
                            << "concat('a', 'b', 'c')"
                            << "abc";
    // lang() takes the nearest xml:lang on the node or its ancestors, en-US from r in this case.
    // It matches without regard to case if the argument equals the value or is a prefix of it
    // followed by '-'.
    QTest::newRow("lang of the language") << "b1"
                                          << "lang('en')"
                                          << "true";
    QTest::newRow("lang exact") << "b1"
                                << "lang('en-us')"
                                << "true";
    QTest::newRow("lang other") << "b1"
                                << "lang('fr')"
                                << "false";
    // f1 has its own en-US-x, which begins with en-us followed by '-'. The same argument also
    // matches b1, but as an exact match with the inherited value.
    QTest::newRow("lang deeper sub-language") << "f1"
                                              << "lang('en-us')"
                                              << "true";
    // The prefix rule works one way only: en-US is shorter than the argument, so it does not
    // match.
    QTest::newRow("lang longer argument") << "b1"
                                          << "lang('en-us-x')"
                                          << "false";
    // An attribute carries no language of its own, so the search has to go up through its element
    // a1 to reach r.
    QTest::newRow("lang from an attribute") << "a1"
                                            << "@k[lang('EN')]"
                                            << "@k";
    QTest::newRow("local-name") << ""
                                << "local-name(//b)"
                                << "b";
    QTest::newRow("local-name of a pi") << "a2"
                                        << "local-name(processing-instruction())"
                                        << "x";
    QTest::newRow("local-name of a number") << ""
                                            << "local-name(1)"
                                            << "";
    QTest::newRow("local-name of nothing") << ""
                                           << "local-name(//nothing)"
                                           << "";
    QTest::newRow("name of the context") << "e1"
                                         << "name()"
                                         << "e";
    // Converting a node set to a string uses only its first node in document order, so the result
    // is the text of b1 and not "xy".
    QTest::newRow("string of a node set") << ""
                                          << "string(//b)"
                                          << "x";
    QTest::newRow("string of an element") << "a1"
                                          << "string()"
                                          << "xy";
    // The string value joins the text below the node in document order: x and y from a1, cd and t
    // from a2, 5 from f1. CDATA content counts; comments and processing instructions add nothing.
    QTest::newRow("string of the document") << ""
                                            << "string(/)"
                                            << "xycdt5";
    QTest::newRow("unbound variable") << ""
                                      << "concat('[', $nothing, ']')"
                                      << "[]";
    QTest::newRow("filter over a number") << ""
                                          << "(5)[1]"
                                          << "5";

    // Numbers as text.
    QTest::newRow("a million") << ""
                               << "string(1000000)"
                               << "1000000";
    QTest::newRow("six decimals") << ""
                                  << "string(123.456789)"
                                  << "123.456789";
    // Numbers are written without an exponent, however small. A general purpose format such as %g
    // would print 1e-05.
    QTest::newRow("small") << ""
                           << "string(0.00001)"
                           << "0.00001";
    QTest::newRow("tenth") << ""
                           << "string(0.1)"
                           << "0.1";
    // These are the fewest digits that read back as the same double. Fixed output with 17
    // significant digits would give 0.33333333333333331 here and 0.10000000000000001 for the
    // tenth.
    QTest::newRow("third") << ""
                           << "string(1 div 3)"
                           << "0.3333333333333333";
    QTest::newRow("hundred") << ""
                             << "string(100)"
                             << "100";
    // The sign of zero is not shown in text; dividing by the zero reveals it, as the "1 div -0"
    // row does.
    QTest::newRow("negative zero") << ""
                                   << "string(-0)"
                                   << "0";
    QTest::newRow("negative fraction") << ""
                                       << "string(-2.5)"
                                       << "-2.5";
    // The product is 1e21, beyond the 64-bit integer range. Whole numbers therefore cannot be
    // printed by casting to an integer, and an exponent is not allowed here either.
    QTest::newRow("huge integer") << ""
                                  << "string(1000000 * 1000000 * 1000000 * 1000)"
                                  << "1000000000000000000000";
    QTest::newRow("infinity") << ""
                              << "string(1 div 0)"
                              << "Infinity";
    QTest::newRow("negative infinity") << ""
                                       << "string(-1 div 0)"
                                       << "-Infinity";
    QTest::newRow("NaN") << ""
                         << "string(0 div 0)"
                         << "NaN";

    // Text as numbers.
    QTest::newRow("spaced number") << ""
                                   << "number(' 12 ')"
                                   << "12";
    QTest::newRow("exponent") << ""
                              << "number('1e3')"
                              << "1000";
    QTest::newRow("letters") << ""
                             << "number('abc')"
                             << "NaN";
    // Whitespace is accepted around a number but not inside it, so the reader must consume the
    // whole text and not stop after the 1.
    QTest::newRow("two numbers") << ""
                                 << "number('1 2')"
                                 << "NaN";
    QTest::newRow("empty") << ""
                           << "number('')"
                           << "NaN";
    QTest::newRow("node text") << ""
                               << "number(//f)"
                               << "5";
    // The literal is converted while the expression is parsed and the string while it is
    // evaluated. Both ways must yield the same double, or this equality fails in the last bit.
    QTest::newRow("literal equals the reader") << ""
                                               << "0.1 = number('0.1')"
                                               << "true";

    // Arithmetic.
    QTest::newRow("5 mod 3") << ""
                             << "5 mod 3"
                             << "2";
    // The remainder takes the sign of the dividend, as C's fmod does: -5 mod 3 is -2, and 5 mod -2
    // in the next row is 1.
    QTest::newRow("-5 mod 3") << ""
                              << "-5 mod 3"
                              << "-2";
    QTest::newRow("5 mod -2") << ""
                              << "5 mod -2"
                              << "1";
    // Operands stay floating point: 5.5 - 2 * 2 is 1.5. Integer remainders would lose the fraction
    // and would also trap on the zero divisor in the next row.
    QTest::newRow("5.5 mod 2") << ""
                               << "5.5 mod 2"
                               << "1.5";
    QTest::newRow("1 mod 0") << ""
                             << "1 mod 0"
                             << "NaN";
    // Unary minus must produce a real negative zero. Computing it as 0 - 0 would give positive
    // zero and the answer Infinity.
    QTest::newRow("1 div -0") << ""
                              << "1 div -0"
                              << "-Infinity";
    QTest::newRow("NaN div 0") << ""
                               << "(0 div 0) div 0"
                               << "NaN";

    // Comparisons.
    QTest::newRow("set = string") << ""
                                  << "//b = 'y'"
                                  << "true";
    // A comparison with a set is true if at least one node satisfies it. So = and != both hold
    // here: b2 equals 'y' and b1 differs from it.
    QTest::newRow("set != string") << ""
                                   << "//b != 'y'"
                                   << "true";
    QTest::newRow("empty set = string") << ""
                                        << "//nothing = 'x'"
                                        << "false";
    // With no nodes there is none that could satisfy the comparison, so != is false just like =.
    // Computing != as the negation of = would break this row.
    QTest::newRow("empty set != string") << ""
                                         << "//nothing != 'x'"
                                         << "false";
    // Against a boolean the set is converted as a whole instead of node by node. An empty set is
    // false, so it equals false().
    QTest::newRow("empty set = false()") << ""
                                         << "//nothing = false()"
                                         << "true";
    QTest::newRow("set = true()") << ""
                                  << "//b = true()"
                                  << "true";
    QTest::newRow("set = number") << ""
                                  << "//@k = 2"
                                  << "true";
    // For < both sides become numbers, and one matching pair is enough: 1 from the first @k is
    // below 5 from f1.
    QTest::newRow("sets compared as numbers") << ""
                                              << "//@k < //f"
                                              << "true";
    QTest::newRow("boolean below a number") << ""
                                            << "true() < 2"
                                            << "true";
    // true() counts as 1 in an ordering, and 1 is not below 1. The row above is true because 1 is
    // below 2.
    QTest::newRow("number below a boolean") << ""
                                            << "1 < true()"
                                            << "false";
    QTest::newRow("NaN not equal") << ""
                                   << "(0 div 0) != (0 div 0)"
                                   << "true";
    // If one side is a boolean, the other is converted to a boolean as well. '0' is a non-empty
    // string and therefore true, unlike the number 0.
    QTest::newRow("boolean equality first") << ""
                                            << "'0' = false()"
                                            << "false";
    // With a number on one side and no boolean, the string is read as a number. Compared as text,
    // '1.0' and '1' would differ.
    QTest::newRow("number equality next") << ""
                                          << "'1.0' = 1"
                                          << "true";
    // count(1) is an error when evaluated, as the errors table shows. The runner's check for code
    // 0 proves that the right operand was never run.
    QTest::newRow("or short-circuits") << ""
                                       << "true() or count(1)"
                                       << "true";
}

void TestXPathEvaluation::functionsAndConversions()
{
    QFETCH(QString, context);
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    XPathDocument document(XPathDocument::XML, QLatin1String(fixture));
    DOM::NodeImpl* node = context.isEmpty() ? document.get() : document.byId(context);
    QVERIFY(node);
    int code = -1;
    QCOMPARE(evaluateToText(node, expression, code), expected);
    QCOMPARE(code, 0);
}

// There is no context column because all rows run at the document. The expected text is the
// fallback that is still produced after a failure: NaN for count, 0 for sum, nothing for a union.
void TestXPathEvaluation::errors_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("expected");

    QTest::newRow("count of a number") << "count(1)"
                                       << "count() expects <nodeset>"
                                       << "NaN";
    QTest::newRow("sum of a string") << "sum('1')"
                                     << "sum() expects <nodeset>"
                                     << "0";
    QTest::newRow("union with a number") << "//b | 1"
                                         << "Union operator '|' works only with nodesets."
                                         << "";
    // An error inside a step's predicate fails the evaluation instead of answering an empty set.
    QTest::newRow("error in a step predicate") << "//b[1 | 2]"
                                               << "Union operator '|' works only with nodesets."
                                               << "";
    QTest::newRow("error in a filter predicate") << "(//b)[1 | 2]"
                                                 << "Union operator '|' works only with nodesets."
                                                 << "";
}

// Each row must give its warning, its fallback text and code 4051 together.
void TestXPathEvaluation::errors()
{
    QFETCH(QString, expression);
    QFETCH(QString, warning);
    QFETCH(QString, expected);
    XPathDocument document(XPathDocument::XML, QLatin1String(fixture));
    // Must come before the evaluation: it swallows the warning and makes the test fail if the
    // warning never arrives. The text is escaped because it contains parentheses and '|', which a
    // regular expression would interpret.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
    int code = 0;
    QCOMPARE(evaluateToText(document.get(), expression, code), expected);
    QCOMPARE(code, 4051);
}

// In an HTML document element and attribute names match without regard to case, while in XML they
// match exactly.
void TestXPathEvaluation::caseFolding()
{
    XPathDocument html(XPathDocument::HTML, QStringLiteral("<p id=a>1</p><P id=b>2</P><div><p id=c>3</p></div>"));
    int code = 0;
    QCOMPARE(evaluateToText(html.get(), QStringLiteral("//P"), code), QStringLiteral("P#a P#b P#c"));
    QCOMPARE(evaluateToText(html.get(), QStringLiteral("//DIV/p"), code), QStringLiteral("P#c"));
    QCOMPARE(evaluateToText(html.get(), QStringLiteral("//p/@ID"), code), QStringLiteral("@id @id @id"));
    // The argument is split at whitespace, and the repeated a does not list its element twice.
    QCOMPARE(evaluateToText(html.get(), QStringLiteral("id('a b a')"), code), QStringLiteral("P#a P#b"));
    // Given a node set, id() reads the text of its nodes as ids. //p[2] is the second paragraph,
    // whose text is "2", and no element has that id. Its own id b plays no part.
    QCOMPARE(evaluateToText(html.get(), QStringLiteral("id(//p[2])"), code), QStringLiteral(""));

    // The same step object re-analyses its test for a context of the other kind.
    XPathDocument xml(XPathDocument::XML, QStringLiteral("<r><a/><A/><s:a xmlns:s='http://www.w3.org/2000/svg'/></r>"));
    QCOMPARE(evaluateToText(xml.get(), QStringLiteral("//A"), code), QStringLiteral("A"));
    // An unprefixed name test matches the local name in any namespace.
    QCOMPARE(evaluateToText(xml.get(), QStringLiteral("//a"), code), QStringLiteral("a s:a"));

    // The expression's prefix svg and the document's prefix s differ but stand for the same URI.
    // Prefixed tests must compare the resolved URI and the local name, never the prefix as
    // written.
    Held<TableResolver> svg(
        QHash<QString, QString> {{QStringLiteral("svg"), QStringLiteral("http://www.w3.org/2000/svg")}});
    QCOMPARE(evaluateToText(xml.get(), QStringLiteral("//svg:a"), code, svg.get()), QStringLiteral("s:a"));
    QCOMPARE(evaluateToText(xml.get(), QStringLiteral("//svg:*"), code, svg.get()), QStringLiteral("s:a"));
    QCOMPARE(evaluateToText(xml.get(), QStringLiteral("namespace-uri(//svg:*)"), code, svg.get()),
        QStringLiteral("http://www.w3.org/2000/svg"));
}

// Checks that absolute paths start at the top of the tree the context is in, even if that is a
// plain element.
void TestXPathEvaluation::absolutePathFromDetachedNode()
{
    XPathDocument document(XPathDocument::XML, QLatin1String(fixture));
    int code = 0;
    DOM::ElementImpl* top = document->createElement(DOM::DOMString("top"), &code);
    // Nothing in the document refers to this element, so the test holds its own reference until
    // the last evaluation is done.
    top->ref();
    DOM::ElementImpl* inner = document->createElement(DOM::DOMString("inner"), &code);
    top->appendChild(inner, code);
    // The root of the node's own tree, not the document it was made by.
    QCOMPARE(evaluateToText(inner, QStringLiteral("/"), code), QStringLiteral("top"));
    QCOMPARE(evaluateToText(inner, QStringLiteral("/inner"), code), QStringLiteral("inner"));
    // The owner document has two b elements; the count is 0 because the search stays inside the
    // detached tree.
    QCOMPARE(evaluateToText(inner, QStringLiteral("count(//b)"), code), QStringLiteral("0"));
    top->deref();
}

// The context is the document itself, whose ownerDocument is null in the DOM. id() must therefore
// handle this case apart from finding the document through an ordinary node.
void TestXPathEvaluation::idAtTheDocument()
{
    XPathDocument html(XPathDocument::HTML, QStringLiteral("<p id=x>a</p>"));
    int code = 0;
    QCOMPARE(evaluateToText(html.get(), QStringLiteral("id('x')"), code), QStringLiteral("P#x"));
    QCOMPARE(evaluateToText(html.get(), QStringLiteral("id('nothing')"), code), QStringLiteral(""));
}

// Puts two failing operands in one union and swaps them. The left operand runs first and its code
// is the one kept: 14 for the prefix that no longer resolves, 4051 for the union of numbers. The
// warning is expected in both halves, so the right operand is still evaluated after the left one
// has failed.
void TestXPathEvaluation::firstErrorWins()
{
    XPathDocument document(XPathDocument::XML, QLatin1String(fixture));
    // Knows the prefix while the expression is compiled, then forgets it.
    class ForgetfulResolver : public orvel::XPathNSResolverImpl {
    public:
        // The first call, made during compilation, answers a URI; later calls answer a null
        // string. Failing on the first call would stop the expression at compile time, before the
        // operands could compete.
        DOM::DOMString lookupNamespaceURI(const DOM::DOMString&) override
        {
            return calls++ ? DOM::DOMString() : DOM::DOMString("urn:x");
        }
        int resolverKind() const override { return 1; }
        int calls = 0;
    };
    QTest::ignoreMessage(QtWarningMsg, "Union operator '|' works only with nodesets.");
    Held<ForgetfulResolver> first;
    int code = 0;
    evaluateToText(document.get(), QStringLiteral("x:a | (1 | 2)"), code, first.get());
    QCOMPARE(code, 14);

    QTest::ignoreMessage(QtWarningMsg, "Union operator '|' works only with nodesets.");
    // A new resolver is needed because the call counter has to start at 0 again for the second
    // compilation.
    Held<ForgetfulResolver> second;
    evaluateToText(document.get(), QStringLiteral("(1 | 2) | x:a"), code, second.get());
    QCOMPARE(code, 4051);
}

// Type numbers are those of the DOM's XPathResult: 0 lets the value decide, 1 is a number, 2 a
// string, 4 and 5 are iterators, 6 and 7 snapshots, 9 the first ordered node. The caller owns each
// result and deletes it.
void TestXPathEvaluation::results()
{
    XPathDocument document(XPathDocument::XML, QLatin1String(fixture));
    int code = 0;
    // The expression is destroyed when the lambda returns, so a result has to remain usable
    // without it. The shared code is reset before each evaluation, but the readers called later
    // write to it as well.
    auto evaluate = [&](const char* text, quint16 type) {
        orvel::XPathExpressionImpl expression(DOM::DOMString(text), nullptr);
        code = 0;
        return expression.evaluate(document.get(), type, nullptr, code);
    };

    orvel::XPathResultImpl* result = evaluate("count(//b)", 0);
    QCOMPARE(result->resultType(), quint16(1));
    QCOMPARE(result->numberValue(code), 2.0);
    // A reader of the wrong type sets 52's internal code and answers its fallback.
    QVERIFY(result->stringValue(code).isNull());
    QCOMPARE(code, 4052);
    delete result;

    // count gives 2, and 2 div 4 is 0.5. The requested type 2 then converts that number to its
    // string form.
    result = evaluate("count(//b) div 4", 2);
    QCOMPARE(result->resultType(), quint16(2));
    QCOMPARE(result->stringValue(code).string(), QStringLiteral("0.5"));
    delete result;

    result = evaluate("//@k", 1);
    QCOMPARE(result->numberValue(code), 1.0);
    delete result;

    // First node in document order, whatever order the union listed them in.
    result = evaluate("//b | //a", 9);
    QCOMPARE(result->singleNodeValue(code), document.byId(QStringLiteral("a1")));
    QCOMPARE(code, 0);
    delete result;

    result = evaluate("//b", 4);
    QCOMPARE(result->iterateNext(code), document.byId(QStringLiteral("b1")));
    QCOMPARE(result->iterateNext(code), document.byId(QStringLiteral("b2")));
    // Reading past the end answers null, and does so again on a second call, without counting as
    // an error.
    QVERIFY(!result->iterateNext(code));
    QVERIFY(!result->iterateNext(code));
    QCOMPARE(code, 0);
    // An iterator has no snapshot length: the reader answers 0 and reports the wrong type through
    // the code.
    QCOMPARE(result->snapshotLength(code), quint64(0));
    QCOMPARE(code, 4052);
    delete result;

    result = evaluate("//b", 7);
    code = 0;
    QCOMPARE(result->snapshotLength(code), quint64(2));
    QCOMPARE(result->snapshotItem(1, code), document.byId(QStringLiteral("b2")));
    // Valid indexes are 0 and 1. An index past the end gives null and leaves the code at 0, unlike
    // a reader of the wrong type.
    QVERIFY(!result->snapshotItem(2, code));
    QCOMPARE(code, 0);
    QVERIFY(!result->booleanValue(code));
    QCOMPARE(code, 4052);
    delete result;

    // Conversions that cannot be made.
    result = evaluate("'text'", 0);
    code = 0;
    // The type numbers end at 9, so 10 names no type. Type 5 below exists, but a string cannot
    // become a node set.
    result->coerceTo(10, code);
    QCOMPARE(code, 4052);
    code = 0;
    result->coerceTo(5, code);
    QCOMPARE(code, 4052);
    // A refused conversion leaves the result as it was, still a string.
    QCOMPARE(result->resultType(), quint16(2));
    delete result;
    // When the requested type cannot be produced, evaluate returns null, so there is nothing to
    // delete.
    QVERIFY(!evaluate("'text'", 4));
    QCOMPARE(code, 4052);

    // A failed evaluation: null for a requested type, a NaN number for type 0.
    QTest::ignoreMessage(QtWarningMsg, "count() expects <nodeset>");
    QVERIFY(!evaluate("count(1)", 7));
    // The requested snapshot cannot be made from the NaN that count leaves behind, and the code
    // seen is that of the failed conversion. With type 0 below no conversion is needed and the
    // evaluation's own 4051 remains.
    QCOMPARE(code, 4052);
    QTest::ignoreMessage(QtWarningMsg, "count() expects <nodeset>");
    result = evaluate("count(1)", 0);
    QVERIFY(result);
    QCOMPARE(code, 4051);
    QCOMPARE(result->resultType(), quint16(1));
    QVERIFY(qIsNaN(result->numberValue(code)));
    delete result;
}

// One expression is evaluated twice to get an iterator (5) and a snapshot (6) of the same nodes.
// Changing the document must invalidate the first and leave the second alone.
void TestXPathEvaluation::iteratorStateFollowsTheDocument()
{
    XPathDocument document(XPathDocument::XML, QLatin1String(fixture));
    int code = 0;
    orvel::XPathExpressionImpl expression(DOM::DOMString("//b"), nullptr);
    orvel::XPathResultImpl* iterator = expression.evaluate(document.get(), 5, nullptr, code);
    orvel::XPathResultImpl* snapshot = expression.evaluate(document.get(), 6, nullptr, code);
    QVERIFY(!iterator->invalidIteratorState());
    QVERIFY(!snapshot->invalidIteratorState());

    DOM::NodeImpl* b2 = document.byId(QStringLiteral("b2"));
    // This removal is the change that the iterator has to notice.
    b2->parentNode()->removeChild(b2, code);
    QVERIFY(iterator->invalidIteratorState());
    QVERIFY(!snapshot->invalidIteratorState());
    // Results are snapshots: the removed node is still handed out.
    QCOMPARE(snapshot->snapshotLength(code), quint64(2));
    delete iterator;
    delete snapshot;
}

// Covers which nodes may serve as context, and what the default resolver answers for a node
// outside the tree.
void TestXPathEvaluation::contextChecks()
{
    XPathDocument document(XPathDocument::XML, QStringLiteral("<!DOCTYPE r><r>t</r>"));
    orvel::XPathExpressionImpl expression(DOM::DOMString("."), nullptr);
    int code = 0;
    QVERIFY(!expression.evaluate(nullptr, 0, nullptr, code));
    QCOMPARE(code, 9);
    // The doctype is written before the root element, so it is the first child and r is the last.
    DOM::NodeImpl* doctype = document->firstChild();
    QCOMPARE(doctype->nodeType(), quint16(DOM::NodeImpl::DOCUMENT_TYPE_NODE));
    // Reset so that the 9 below must come from this call and not from the null context before it.
    code = 0;
    QVERIFY(!expression.evaluate(doctype, 0, nullptr, code));
    QCOMPARE(code, 9);
    QVERIFY(!isUsableContextNode(doctype));
    QVERIFY(isUsableContextNode(document->lastChild()->firstChild()));

    // The document's resolver knows "xml" even at a detached node.
    DOM::CommentImpl* text = document->createComment(DOM::DOMString("x"));
    // The comment has no parent, so there is no ancestor whose declarations could be searched. The
    // ref and deref pair keeps the resolver alive just for these checks.
    auto* resolver = new orvel::DefaultXPathNSResolverImpl(text);
    resolver->ref();
    QCOMPARE(resolver->lookupNamespaceURI(DOM::DOMString("xml")).string(),
        QStringLiteral("http://www.w3.org/XML/1998/namespace"));
    QVERIFY(resolver->lookupNamespaceURI(DOM::DOMString("nothing")).isNull());
    QCOMPARE(resolver->resolverKind(), 0);
    resolver->deref();
}

// Parser and evaluator must keep no state that a nested run could overwrite. a2 has no element
// children, so the p:* operand is empty and the outer answer is b2 from the right operand.
void TestXPathEvaluation::reentrantResolver()
{
    XPathDocument document(XPathDocument::XML, QLatin1String(fixture));
    Held<TableResolver> resolver(QHash<QString, QString> {{QStringLiteral("p"), QStringLiteral("")}});
    QStringList inner;
    // Every lookup compiles and evaluates another expression, in the middle of the outer parse
    // and of the outer evaluation.
    resolver->onLookup = [&] {
        int code = 0;
        // No resolver is passed here, so the inner run cannot trigger this hook again. It yields
        // true because 2 + 1 = 3 and the string "2" is not empty.
        inner << evaluateToText(document.get(), QStringLiteral("count(//b) + 1 = 3 and string(//a[2]/@k)"), code);
        QCOMPARE(code, 0);
    };
    int code = 0;
    const QString outer
        = evaluateToText(document.get(), QStringLiteral("//a[@k = 2]/p:*[1] | //b[last()]"), code, resolver.get());
    QCOMPARE(code, 0);
    QCOMPARE(outer, QStringLiteral("b#b2"));
    // At least one lookup is expected while parsing and one while evaluating, so both kinds of
    // nesting have been exercised.
    QVERIFY(inner.size() >= 2);
    for (const QString& answer : qAsConst(inner))
        QCOMPARE(answer, QStringLiteral("true"));
}

// Tests the value class without going through an expression, including what holders of the same
// node set see.
void TestXPathEvaluation::valueConversions()
{
    XPathDocument document(XPathDocument::XML, QStringLiteral("<r><a> 3 </a><b/></r>"));
    DOM::NodeImpl* a = document->lastChild()->firstChild();
    DOM::NodeImpl* b = a->nextSibling();

    // Converting a node set reorders its shared list for every holder.
    auto* list = new DOM::StaticNodeListImpl;
    // The nodes go in out of document order and with b twice. Conversion sorts them and removes
    // the duplicate, leaving a and b, so a supplies the number 3.
    list->append(b);
    list->append(a);
    list->append(b);
    Value value(list);
    // Copied before the conversions on purpose: the checks below find the sorted list of two nodes
    // through the copy too, because both values share one list.
    Value copy = value;
    QCOMPARE(value.asNumber(), 3.0);
    // The string form keeps the spaces around the 3; only the conversion to a number ignores them.
    QCOMPARE(value.asString().string(), QStringLiteral(" 3 "));
    QVERIFY(value.asBoolean());
    QCOMPARE(copy.asNodeSet()->length(), 2ul);
    QCOMPARE(copy.asNodeSet()->item(0), a);

    Value empty(new DOM::StaticNodeListImpl);
    // With no first node, the string is empty and the number NaN, the same as reading an empty
    // string as a number.
    QCOMPARE(empty.asString().string(), QString());
    QVERIFY(qIsNaN(empty.asNumber()));
    QVERIFY(!empty.asBoolean());

    // A default constructed value is the number NaN, which counts as false. Infinity is true, like
    // other numbers that are neither zero nor NaN.
    Value nan;
    QVERIFY(!nan.asBoolean());
    QCOMPARE(nan.asString().string(), QStringLiteral("NaN"));
    QVERIFY(Value(qInf()).asBoolean());
    QVERIFY(!Value(DOM::DOMString()).asBoolean());
    QCOMPARE(Value(true).debugText(), QStringLiteral("<value type=\"boolean\">true</value>"));

    QTest::ignoreMessage(QtWarningMsg, "Cannot convert anything to a nodeset.");
    Value number(2.0);
    QVERIFY(!number.asNodeSet());
    // The failed request for a node set returns null with a warning, and the stored number is
    // still intact.
    QCOMPARE(number.asNumber(), 2.0);

    // Strings read as numbers.
    QCOMPARE(stringToNumber(QStringLiteral(" 12 ")), 12.0);
    QCOMPARE(stringToNumber(QStringLiteral("1e3")), 1000.0);
    QVERIFY(qIsNaN(stringToNumber(QStringLiteral("1 2"))));
    QVERIFY(qIsNaN(stringToNumber(QString())));
}

// Supplies main(). The class is declared in this source file and not in a header, so the moc
// output has to be included after it for the meta-object code to see the class.
QTEST_MAIN(TestXPathEvaluation)
#include "tst_xpath_evaluation.moc"
