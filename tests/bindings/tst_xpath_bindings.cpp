// XPath as page scripts reach it: the document's createExpression, createNSResolver and evaluate, the
// result types and their errors, the constants, and resolvers given as functions, objects and the
// document's own wrappers, including one whose script object outlives its caller.

#include "bindings/xpath_objects.h"
#include "bound_page.h"

#include <QTest>

using namespace Sarv;

namespace {

// The span stands between the second and third paragraph, so document order, p1 p2 s p3, differs
// from listing one element name after the other. All four are direct children of d, which relative
// paths such as p[2] rely on.
const char s_page[] = "<!DOCTYPE html><html><body><div id='d'><p id='p1'>one</p><p id='p2'>two</p>"
                      "<span id='s'>three</span><p id='p3'>four</p></div></body></html>";

// ids(r): the ids of an iterator's nodes; outcome(f): the class and code of what f throws, else
// "none" and its value.
const char s_helpers[] = "var d = document.getElementById('d');"
                         "function ids(r) { var out = []; for (var n = r.iterateNext(); n; n = r.iterateNext())"
                         "  out.push(n.getAttribute('id')); return out.join(' '); }"
                         "function outcome(f) { try { return 'none ' + f(); } catch (e) {"
                         "  if (e instanceof TypeError) return 'TypeError ' + e.message;"
                         "  return (e.name || 'error') + ' ' + e.code; } }";

// A page with the script helpers already defined. They consist of declarations, so evaluating them
// yields undefined; other text would mean that they failed to load.
struct XPathPage : BoundPage {
    XPathPage()
        : BoundPage(QString::fromLatin1(s_page))
    {
        QCOMPARE(evaluate(QString::fromLatin1(s_helpers)), QStringLiteral("undefined"));
    }
};

} // namespace

// The table rows compare script results as text. The two resolver tests after it are about
// lifetime, so they run the collector between evaluations.
class XPathBindingsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each data row as well as each plain test, so no
    // row sees variables or properties left by another.
    void init() { m_page.reset(new XPathPage); }
    void cleanup() { m_page.reset(); }

    void scriptResults_data();
    void scriptResults();
    void scriptResolverKeptByItsExpression();
    void scriptResolverGoneWithItsExpression();

private:
    // Not yet set while scriptResults_data() runs, because init() comes after it; the table has to
    // be built without the page.
    std::unique_ptr<XPathPage> m_page;
};

void XPathBindingsTest::scriptResults_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // Takes plain literals and converts all three texts to QString, the code and the expected text
    // as Latin-1, so rows must stay within that character set.
    auto row = [](const char* name, const char* code, const char* expected) {
        QTest::newRow(name) << QString::fromLatin1(code) << QString::fromLatin1(expected);
    };

    // The constants can be read from the constructor and from a result alike. The result's own
    // type has no bearing on this: count() gives a number, yet r still offers the snapshot
    // constant 7.
    row("constants on the constructor and on results",
        "var r = document.evaluate('count(//p)', document, null, 0, null);"
        "[XPathResult.ANY_TYPE, XPathResult.ORDERED_NODE_SNAPSHOT_TYPE, XPathResult.FIRST_ORDERED_NODE_TYPE,"
        " r.ORDERED_NODE_SNAPSHOT_TYPE, r.NUMBER_TYPE].join()",
        "0,7,9,7,1");
    // The assignments are dropped without an exception. resultType stays 1 because the expression
    // is a number, and hasOwnProperty is false because r finds STRING_TYPE through its prototype
    // chain.
    row("constants are read-only",
        "var r = document.evaluate('1', document, null, 0, null); XPathResult.ANY_TYPE = 5; r.STRING_TYPE = 5;"
        " r.resultType = 3; [XPathResult.ANY_TYPE, r.STRING_TYPE, r.resultType, "
        "r.hasOwnProperty('STRING_TYPE')].join()",
        "0,2,1,false");
    row("instanceof",
        "var r = document.evaluate('1', document, null, 0, null), x = document.createExpression('1', null),"
        " n = document.createNSResolver(d);"
        "[r instanceof XPathResult, x instanceof XPathExpression, n instanceof XPathNSResolver,"
        " r instanceof XPathExpression].join()",
        "true,true,true,false");
    row("class names",
        "[String(document.evaluate('1', document, null, 0, null)), String(document.createExpression('1', null)),"
        " String(document.createNSResolver(d))].join()",
        "[object XPathResult],[object XPathExpression],[object XPathNSResolver]");

    // Natural result types.
    row("any type on a path iterates in document order",
        "var r = document.evaluate('//span | //p', document, null, XPathResult.ANY_TYPE, null);"
        "r.resultType + ' ' + ids(r) + ' ' + r.iterateNext()",
        "4 p1 p2 s p3 null");
    // With 0 as the requested type the result takes the type that the expression has by itself: 1
    // for a number here, then 2 for a string and 3 for a boolean in the next rows.
    row("any type on a number",
        "var r = document.evaluate('count(//p)', d, null, 0, null);"
        "r.resultType + ' ' + r.numberValue",
        "1 3");
    row("any type on a string",
        "var r = document.evaluate('string(//span)', d, null, 0, null);"
        "r.resultType + ' ' + r.stringValue",
        "2 three");
    row("any type on a boolean",
        "var r = document.evaluate('count(//p) > 2', d, null, 0, null);"
        "r.resultType + ' ' + r.booleanValue",
        "3 true");
    // The path starts at d, so p[2] is the second paragraph among its children.
    row("relative to the context node", "ids(document.evaluate('p[2]', d, null, 0, null))", "p2");

    // Requested types.
    row("snapshot",
        "var r = document.evaluate('//p', document, null, XPathResult.ORDERED_NODE_SNAPSHOT_TYPE, null);"
        "[r.resultType, r.snapshotLength, r.snapshotItem(0).getAttribute('id'), r.snapshotItem(2).getAttribute('id'), "
        "r.snapshotItem(3),"
        " r.snapshotItem(-1), r.snapshotItem('x').getAttribute('id')].join()",
        "7,3,p1,p3,,,p1");
    // With a length of 0 even index 0 is out of range, and 'x' converts to 0 as well; the three
    // nulls join as empty text. In the row above the same 'x' reaches p1, the item at 0.
    row("empty snapshot",
        "var r = document.evaluate('//table', document, null, 7, null);"
        "[r.snapshotLength, r.snapshotItem(-1), r.snapshotItem(0), r.snapshotItem('x')].join('|')",
        "0|||");
    row("first node",
        "var r = document.evaluate('//p', document, null, 9, null);"
        "r.resultType + ' ' + r.singleNodeValue.getAttribute('id')",
        "9 p1");
    // No match is a null node, not an error.
    row("first node of nothing", "String(document.evaluate('//table', document, null, 9, null).singleNodeValue)",
        "null");
    // The requested type converts the value: the count 3 becomes a string and is read through
    // stringValue.
    row("number as string",
        "document.evaluate('count(//p)', document, null, XPathResult.STRING_TYPE, null)"
        ".stringValue",
        "3");
    // 65537 is 65536 + 1, so its low 16 bits leave 1 and the result is a number.
    row("type cut to 16 bits", "document.evaluate('1', document, null, 65537, null).resultType", "1");

    // Errors.
    row("wrong read raises TYPE_ERR",
        "var r = document.evaluate('//p', document, null, 0, null); outcome(function () { return r.snapshotLength; })",
        "XPath Exception 52");
    // Reading a result does not convert it: type 0 left this one a string, so numberValue raises.
    // To get another type, a script has to request it in evaluate(), as the count() row above
    // does.
    row("number of a string result",
        "var r = document.evaluate('\"x\"', document, null, 0, null); outcome(function () { return r.numberValue; })",
        "XPath Exception 52");
    // Type 4 asks for nodes, which a number cannot become. The error comes from evaluate() itself
    // and not from a later read.
    row("a node set asked of a number",
        "outcome(function () { return document.evaluate('1', document, null, 4, null); })", "XPath Exception 52");
    // The string 'd' is not looked up as an id; it fails with the same code as a null context in
    // the next row.
    row("string as context", "outcome(function () { return document.evaluate('//p', 'd', null, 0, null); })",
        "DOM Exception 9");
    row("no context", "outcome(function () { return document.evaluate('//p', null, null, 0, null); })",
        "DOM Exception 9");
    row("syntax error", "outcome(function () { return document.createExpression('//p[', null); })",
        "XPath Exception 51");
    // outcome() tests for TypeError before anything else and reports its message, where other
    // exceptions are reported by name and code.
    row("method on a plain object", "outcome(function () { return XPathResult.prototype.iterateNext.call({}); })",
        "TypeError Attempt at calling a function that expects a XPathResult on a Object");
    row("evaluate on a result",
        "var r = document.evaluate('1', document, null, 0, null);"
        "outcome(function () { return XPathExpression.prototype.evaluate.call(r, d); })",
        "TypeError Attempt at calling a function that expects a XPathExpression on a XPathResult");

    // Expressions.
    row("expression evaluated twice",
        "var x = document.createExpression('count(p)', null);"
        "x.evaluate(d, 0).numberValue + ' ' + x.evaluate(document.getElementById('s'), 1).numberValue",
        "3 0");
    // An expression checks its context as document.evaluate() does: a string gives the same code
    // 9.
    row("expression with a string as context",
        "var x = document.createExpression('p', null); outcome(function () { return x.evaluate('d'); })",
        "DOM Exception 9");

    // Resolvers.
    row("function resolver",
        "var asked = []; var r = document.evaluate('//x:p', document, function (prefix) { asked.push(prefix);"
        " return 'http://www.w3.org/1999/xhtml'; }, 7, null); r.snapshotLength + ' ' + asked[0]",
        "3 x");
    // An object is asked through its lookupNamespaceURI method. The page's HTML elements match in
    // the XHTML namespace that h maps to, so the one span is counted.
    row("object resolver",
        "var resolver = { lookupNamespaceURI: function (prefix) { return prefix == 'h' ?"
        " 'http://www.w3.org/1999/xhtml' : null; } };"
        "document.evaluate('count(//h:span)', document, resolver, 0, null).numberValue",
        "1");
    // The resolver's own exception does not reach the caller: 'no' is dropped and the evaluation
    // fails with code 14, just as when the resolver returns undefined.
    row("throwing resolver",
        "outcome(function () { return document.evaluate('//x:p', document, function () { throw 'no'; }, 7, null); })",
        "DOM Exception 14");
    row("undefined-returning resolver",
        "outcome(function () { return document.evaluate('//x:p', document, function () {}, 7, null); })",
        "DOM Exception 14");
    row("object without the method",
        "outcome(function () { return document.evaluate('//x:p', document, {}, 7, null); })", "DOM Exception 14");
    row("no object is no resolver",
        "outcome(function () { return document.evaluate('//x:p', document, 'x', 7, null); })", "DOM Exception 14");
    // The unknown prefix gives null, which join() writes as the empty text after the bar.
    row("document resolver",
        "var n = document.createNSResolver(d); [n.lookupNamespaceURI('xml'), "
        "n.lookupNamespaceURI('nothing')].join('|')",
        "http://www.w3.org/XML/1998/namespace|");
    // The property set on the wrapper hides the built-in method and would throw if it were called.
    // A count still comes back, so the lookup does not go through the script property; it is 0
    // because the paragraphs are not in the xml namespace.
    row("document resolver used without a script call",
        "var n = document.createNSResolver(d); n.lookupNamespaceURI = function () { throw 'not called'; };"
        "document.evaluate('count(//xml:p)', document, n, 0, null).numberValue",
        "0");
    // The resolver starts a second evaluation while the first is still under way. The two must not
    // share state, or the outer count of 3 and the inner count of 1 would disturb each other.
    row("resolver that evaluates XPath itself",
        "var inner; var r = document.evaluate('count(//x:p)', document, function (prefix) {"
        " inner = document.evaluate('count(//span)', document, null, 0, null).numberValue;"
        " return 'http://www.w3.org/1999/xhtml'; }, 0, null); r.numberValue + ' ' + inner",
        "3 1");
    row("resolver wrapper is cached per object", "var n = document.createNSResolver(d); n === n", "true");
}

void XPathBindingsTest::scriptResults()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(m_page->evaluate(code), expected);
}

// The call count of 1 straight after createExpression() shows that the prefix is looked up when
// the expression is made, not put off until it is evaluated.
void XPathBindingsTest::scriptResolverKeptByItsExpression()
{
    // Only the expression refers to the resolver function; collections must not take it away, and the
    // expression keeps resolving through it.
    QCOMPARE(m_page->evaluate(
                 QStringLiteral("var calls = 0; var kept = document.createExpression('//h:p', function (prefix) {"
                                " ++calls; return prefix == 'h' ? 'http://www.w3.org/1999/xhtml' : null; }); calls")),
        QStringLiteral("1"));
    // Collects until collect() returns false, but at most five times, so the loop ends in either
    // case. The script variable kept refers to the expression throughout.
    for (int i = 0; i < 5 && m_page->interpreter()->collect(); ++i) { }
    // The three paragraphs match only if h still stands for the XHTML namespace after the
    // collections.
    QCOMPARE(
        m_page->evaluate(QStringLiteral("var r = kept.evaluate(document, 7); r.snapshotLength + ' ' + (calls > 0)")),
        QStringLiteral("3 true"));
}

// The expression is evaluated once while its wrapper lives and once after. The first success shows
// that the later failure comes from the wrapper's going and not from the expression itself.
void XPathBindingsTest::scriptResolverGoneWithItsExpression()
{
    // The implementation outlives the wrapper here (the test holds it); once the wrapper is collected,
    // the resolver must answer nothing rather than call a script object that may be gone.
    orvel::XPathExpressionImpl* expression = nullptr;
    {
        EntryScope scope;
        // The expression is just the value of the script and is stored in no script variable, so
        // no variable keeps its wrapper from being collected later.
        const Completion made = m_page->interpreter()->evaluate(UString("test.js"), 1,
            UString(
                "document.createExpression('//h:p', function (prefix) { return 'http://www.w3.org/1999/xhtml'; })"));
        QCOMPARE(int(made.type), int(Normal));
        JSObject* wrapper = made.value.getObject();
        // The class is checked before the cast on the next line; a failed QVERIFY returns and
        // never gets that far.
        QVERIFY(wrapper && wrapper->inherits(&XPathExpression::info));
        expression = static_cast<XPathExpression*>(wrapper)->impl();
        // Taken while the wrapper still exists. Without it, collecting the wrapper could destroy
        // the implementation and leave this pointer dangling.
        expression->ref();
        int code = 0;
        // 7 is the ordered snapshot type, so snapshotLength() is a valid read below. The caller
        // owns the returned result and deletes it.
        orvel::XPathResultImpl* result = expression->evaluate(m_page->document(), 7, nullptr, code);
        QCOMPARE(code, 0);
        QCOMPARE(result->snapshotLength(code), quint64(3));
        delete result;
    }
    for (int i = 0; i < 5 && m_page->interpreter()->collect(); ++i) { }
    // Confirms that the wrapper really was collected; if it were still there, the evaluation below
    // would not test a resolver that has gone.
    QVERIFY(!m_page->interpreter()->cachedWrapper(expression));
    // The prefix is unknown now: the evaluation fails instead of calling out.
    int code = 0;
    orvel::XPathResultImpl* result = expression->evaluate(m_page->document(), 7, nullptr, code);
    // Released before the checks, since a failing QVERIFY returns at once and would skip it.
    expression->deref();
    QVERIFY(code != 0);
    // A failed evaluation reports through code and returns null, so there is no result to delete
    // here.
    QVERIFY(!result);
}

// As the test class is defined in this source file, its moc output has to be included here as
// well.
QTEST_MAIN(XPathBindingsTest)

#include "tst_xpath_bindings.moc"
