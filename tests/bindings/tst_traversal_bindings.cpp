// Node iterators, tree walkers and script filters as a page's scripts see them: which nodes a function or
// an object filter lets through, a throwing filter's value reaching the calling script, the window's
// NodeFilter constants, and a filter that outlives its wrapper or runs over a document no component shows.

#include "binding_test_support.h"
#include "bindings/dom_node.h"
#include "bindings/dom_traversal_objects.h"
#include "bound_page.h"
#include "core/dom_implementation_impl.h"
#include "core/ref_ptr.h"

#include <QTest>

using namespace Sarv;

namespace {

// The markup has no white space between tags, so the subtree of root holds just the nodes the rows
// name. In document order its elements are DIV, P, P, I, the sequence most expectations are built
// from; the comment and the text nodes are there for the rows that pass other whatToShow masks.
const char s_page[] = "<html><body><div id='root'><p id='a'>A</p><!--c--><p id='b'>B<i id='i'>I</i></p></div>"
                      "</body></html>";

const char s_helpers[] = "var root = window.root, a = window.a, b = window.b, log = [];"
                         "function names(walk) { var out = [], n; while ((n = walk()) !== null) out.push(n.nodeName);"
                         "  return out.join(); }"
                         "function codeOf(f) { try { var v = f(); return 'none ' + v; } catch (e) {"
                         "  return (e instanceof TypeError ? 'TypeError' : Object.prototype.toString.call(e).slice(8, "
                         "-1)) + ' ' + e.code; } }";

// makeIterator(root, whatToShow, filter) and makeWalker(...) as the document's factories will make them,
// NodeFilterObject as the window's NodeFilter, foreignRoot() a document no component shows.
struct TraversalPage : BoundPage {
    // Everything the rows rely on is put in place here, before a test evaluates its own script:
    // the three native functions, the constants object and the script helpers with their shared
    // log array.
    TraversalPage()
        : BoundPage(QString::fromLatin1(s_page))
    {
        define("makeIterator", [](ExecState* exec, const List& args) {
            // An argument that is no node gives null here, and the script then gets null in place
            // of an iterator; the root is not used before this check.
            DOM::NodeImpl* root = toNode(args[0]);
            if (!root)
                return jsNull();
            // The last argument is what scripts read back as expandEntityReferences, which the
            // attribute row expects to be false. args[1] goes through toUInt32, so SHOW_ALL,
            // 4294967295, keeps all its 32 bits.
            return wrapNodeIterator(
                exec, new DOM::NodeIteratorImpl(root, args[1].toUInt32(exec), nodeFilterFromValue(args[2]), false));
        });
        define("makeWalker", [](ExecState* exec, const List& args) {
            DOM::NodeImpl* root = toNode(args[0]);
            if (!root)
                return jsNull();
            // Takes the same arguments as the iterator's factory, so one script filter can be
            // handed to both and the two results compared.
            return wrapTreeWalker(
                exec, new DOM::TreeWalkerImpl(root, args[1].toUInt32(exec), nodeFilterFromValue(args[2]), false));
        });
        // The document is made at the first call and kept, so later calls wrap the same one. The
        // lambda captures this because the pointer lives in the page object.
        define("foreignRoot", [this](ExecState* exec, const List&) {
            if (!m_foreign) {
                m_foreign = document()->implementation()->createHTMLDocument(QStringLiteral("elsewhere"));
                // The page holds its own reference, so the document stays alive whatever the
                // collector does with the script's wrappers. The destructor gives this reference
                // back.
                m_foreign->ref();
            }
            return getDOMNode(exec, m_foreign);
        });
        EntryScope scope;
        setGlobal("NodeFilterObject", JSValue(NodeFilterConstructor::self(exec())));
        // The helpers are only declarations, so a script that ran to its end evaluates to
        // undefined; a syntax error or an exception would give something else. QCOMPARE returns
        // from the function it stands in when it fails, which skips nothing here because it is the
        // last statement.
        QCOMPARE(evaluate(QString::fromLatin1(s_helpers)), QStringLiteral("undefined"));
    }
    // The body of this destructor runs before the one of BoundPage, so the reference is dropped
    // while the base part of the page still exists. The pointer is null in tests that never call
    // foreignRoot().
    ~TraversalPage()
    {
        if (m_foreign)
            m_foreign->deref();
    }

    // Null until foreignRoot() is first called, then a counted reference owned by this page.
    DOM::DocumentImpl* m_foreign = nullptr;
};

} // namespace

// Each test function builds its own TraversalPage, and a data-driven one does so for each row, so
// globals such as log, f and it never carry over from one row to the next.
class TraversalBindingsTest : public QObject {
    Q_OBJECT

private slots:
    void filters_data();
    void filters();
    void walkerResults_data();
    void walkerResults();
    void throwingFilter_data();
    void throwingFilter();
    void attributesAndCodes_data();
    void attributesAndCodes();
    void nodeFilterObject();
    void documentWithoutComponentRunsNoScript();
    void filterRunsInTheShowingComponentsInterpreter();
    void filterOutlivingItsWrapperRejectsEveryNode();
};

// The filter column is a script statement that assigns f. The nodes column is what the iterator
// hands out, joined by commas, and calls is the content of log after the iterator's walk, so a row
// can tell a filter that rejected from one that was never called.
void TraversalBindingsTest::filters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("nodes");
    QTest::addColumn<QString>("calls");
    // Each log entry joins the node name, whether this is the function itself, and the argument
    // count: "DIV", true and 1 make "DIVtrue1".
    QTest::newRow("function, called with itself as this") << "f = function (n) { log.push(n.nodeName + (this === f)"
                                                             " + arguments.length); return 1; }"
                                                          << "DIV,P,P,I"
                                                          << "DIVtrue1,Ptrue1,Ptrue1,Itrue1";
    QTest::newRow("object with acceptNode") << "f = { acceptNode: function (n) { log.push(n.nodeName + (this === f));"
                                               " return n.nodeName == 'P' ? 1 : 3; } }"
                                            << "P,P"
                                            << "DIVtrue,Ptrue,Ptrue,Itrue";
    // An object whose acceptNode cannot be called is still a filter, one that lets nothing
    // through. The empty log shows that its accept method was not tried instead.
    QTest::newRow("object without acceptNode") << "f = { accept: function () { log.push('called'); return 1; } }"
                                               << ""
                                               << "";
    QTest::newRow("acceptNode not a function") << "f = { acceptNode: 1 }"
                                               << ""
                                               << "";
    // The answer undefined is no accept value, so all four elements are offered and none is handed
    // out.
    QTest::newRow("function answering nothing") << "f = function (n) { log.push(n.nodeName); }"
                                                << ""
                                                << "DIV,P,P,I";
    // The answer is converted to a number before it is compared, so the text '1' counts as accept.
    QTest::newRow("function answering text") << "f = function (n) { return '1'; }"
                                             << "DIV,P,P,I"
                                             << "";
    QTest::newRow("function answering skip") << "f = function (n) { return n.nodeName == 'I' ? 1 : 3; }"
                                             << "I"
                                             << "";
    // 65537 is 65536 + 1, so a conversion that kept only the low 16 bits would turn it into 1 and
    // accept every node. The empty result shows that it must not be cut down that way.
    QTest::newRow("function answering an out-of-range number") << "f = function (n) { return 65537; }"
                                                               << ""
                                                               << "";
    // A primitive is not taken as a filter at all: the walk is unfiltered and all four elements
    // come out, unlike the object without acceptNode, which blocks everything.
    QTest::newRow("no object: no filter") << "f = 5"
                                          << "DIV,P,P,I"
                                          << "";
    QTest::newRow("null: no filter") << "f = null"
                                     << "DIV,P,P,I"
                                     << "";
}

// Every row runs an iterator and a walker over the elements of the root with the same filter; only
// elements reach the filter.
void TraversalBindingsTest::filters()
{
    QFETCH(QString, filter);
    QFETCH(QString, nodes);
    QFETCH(QString, calls);
    TraversalPage page;
    // f is declared as a global, so the filters can compare this with it while they run, and the
    // later evaluations on the same page can still reach it.
    page.evaluate(QStringLiteral("var f; ") + filter);
    QCOMPARE(page.evaluate(QStringLiteral("var it = makeIterator(root, NodeFilterObject.SHOW_ELEMENT, f);"
                                          " names(function () { return it.nextNode(); })")),
        nodes);
    // This has to be read before the walker is made: the walker calls the same filter and would
    // add its own entries to log.
    QCOMPARE(page.evaluate(QStringLiteral("log.join()")), calls);
    // The filter attribute gives back the very object that was passed, or null for a primitive.
    // With f = null, typeof says 'object', so f itself is compared, and that is null as well.
    QCOMPARE(page.evaluate(QStringLiteral("it.filter === (typeof f == 'object' || typeof f == 'function' ? f : null)")),
        QStringLiteral("true"));
    // The walker starts at the root, which it never hands out again.
    page.evaluate(QStringLiteral("log = []"));
    // The mask 1 is SHOW_ELEMENT, as for the iterator. Comparing the two filter attributes covers
    // both the object rows and the rows where both are null.
    QCOMPARE(page.evaluate(QStringLiteral("var w = makeWalker(root, 1, f); w.filter === it.filter")),
        QStringLiteral("true"));
    const QString walked = page.evaluate(QStringLiteral("names(function () { return w.nextNode(); })"));
    // The iterator starts before its root and can hand it out, the walker starts on it.
    // "DIV,P,P,I" therefore becomes "P,P,I" after the four characters of "DIV," are cut, while a
    // result without the root, such as "P,P", must be the same for both.
    QCOMPARE(walked, nodes.startsWith(QLatin1String("DIV,")) ? nodes.mid(4) : nodes);
}

// The answer column is what the filter returns for b alone; other nodes are accepted. The forward
// column lists the nodes met by nextNode, and children those met by firstChild followed by
// nextSibling.
void TraversalBindingsTest::walkerResults_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("forward");
    QTest::addColumn<QString>("children");
    // The walker tells skip from reject: the children of a skipped node stay visible.
    QTest::newRow("accept") << "1"
                            << "P,P,I"
                            << "P,P";
    QTest::newRow("skip") << "3"
                          << "P,I"
                          << "P,I";
    QTest::newRow("reject") << "2"
                            << "P"
                            << "P";
}

void TraversalBindingsTest::walkerResults()
{
    QFETCH(QString, answer);
    QFETCH(QString, forward);
    QFETCH(QString, children);
    TraversalPage page;
    // The comparison is by identity because both paragraphs have the node name P; only b gets the
    // answer under test.
    page.evaluate(QStringLiteral("var f = function (n) { return n === b ? %1 : 1; }").arg(answer));
    QCOMPARE(
        page.evaluate(QStringLiteral("var w = makeWalker(root, 1, f); names(function () { return w.nextNode(); })")),
        forward);
    // The first walk left the walker on the last node it accepted, so currentNode is set back to
    // root. The closure calls firstChild once and nextSibling from then on, until null ends
    // names().
    QCOMPARE(
        page.evaluate(QStringLiteral("w.currentNode = root; var first = true; names(function () {"
                                     " var n = first ? w.firstChild() : w.nextSibling(); first = false; return n; })")),
        children);
}

void TraversalBindingsTest::throwingFilter_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // The filter throws once, at the I element.
    QTest::newRow("iterator: nextNode, then again from the same place")
        << "var it = makeIterator(root, 1, f); it.nextNode(); it.nextNode(); it.nextNode();"
           " var caught = codeOf(function () { return it.nextNode(); }) == 'Object undefined' && thrown === err;"
           " caught + ' ' + it.nextNode().nodeName + ' ' + it.nextNode()"
        << "true I null";
    QTest::newRow("iterator: previousNode")
        << "throwOnce = false; var it = makeIterator(root, 1, f); while (it.nextNode());"
           " throwOnce = true;"
           " var caught = codeOf(function () { return it.previousNode(); });"
           " caught + ' ' + (thrown === err) + ' ' + it.previousNode().nodeName"
        << "Object undefined true I";
    QTest::newRow("walker: nextNode") << "var w = makeWalker(root, 1, f); w.currentNode = b;"
                                         " var caught = codeOf(function () { return w.nextNode(); });"
                                         " caught + ' ' + (thrown === err) + ' ' + w.currentNode.nodeName"
                                      << "Object undefined true P";
    QTest::newRow("walker: firstChild") << "var w = makeWalker(root, 1, f); w.currentNode = b;"
                                           " var caught = codeOf(function () { return w.firstChild(); });"
                                           " caught + ' ' + (thrown === err) + ' ' + w.firstChild().nodeName"
                                        << "Object undefined true I";
    // The exception comes from looking up acceptNode, before there is a function to call. It has
    // to reach the script just as one thrown by the filter itself does.
    QTest::newRow("acceptNode getter") << "var g = {}; Object.defineProperty(g, 'acceptNode', { get: function () {"
                                          " throw err; } }); var it = makeIterator(root, 1, g);"
                                          " var caught = codeOf(function () { return it.nextNode(); });"
                                          " caught + ' ' + (thrown === err)"
                                       << "Object undefined true";
}

// The filter clears throwOnce before it throws, so the second offer of the same node is accepted.
// codeOf is assigned anew, which makes the rows' calls go to the version that also stores the
// caught value.
void TraversalBindingsTest::throwingFilter()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    TraversalPage page;
    // codeOf keeps what it caught in thrown, so the very object can be compared.
    page.evaluate(
        QStringLiteral("var thrown, err = { toString: function () { return 'boom'; } }, throwOnce = true;"
                       "var f = function (n) { if (n.nodeName == 'I' && throwOnce) { throwOnce = false;"
                       " throw err; } return 1; };"
                       "codeOf = function (g) { try { var v = g(); return 'none ' + v; } catch (e) {"
                       " thrown = e; return Object.prototype.toString.call(e).slice(8, -1) + ' ' + e.code; } }"));
    // The rows compare thrown with err by identity, so an exception that was copied or turned into
    // text on its way through the native walk would not pass.
    QCOMPARE(page.evaluate(code), expected);
    // The filter's exception stays with the script that called the walk: the page goes on normally.
    QCOMPARE(page.evaluate(QStringLiteral("1 + 1")), QStringLiteral("2"));
}

// Rows that join several values in an array show null as an empty entry, so a trailing comma in
// the expected text stands for a null filter or a null result.
void TraversalBindingsTest::attributesAndCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("iterator attributes")
        << "var it = makeIterator(b, NodeFilterObject.SHOW_ALL, null);"
           " [it.root === b, it.whatToShow, it.expandEntityReferences, it.filter].join()"
        << "true,4294967295,false,";
    // Assigning to these attributes raises no error in such a script; the values just stay as they
    // were.
    QTest::newRow("iterator attributes are read-only")
        << "var it = makeIterator(b, 1, null); it.root = a; it.whatToShow = 4;"
           " [it.root === b, it.whatToShow].join()"
        << "true,1";
    QTest::newRow("every node with SHOW_ALL") << "var it = makeIterator(b, NodeFilterObject.SHOW_ALL, null);"
                                                 " names(function () { return it.nextNode(); })"
                                              << "P,#text,I,#text";
    QTest::newRow("comments only") << "var it = makeIterator(root, NodeFilterObject.SHOW_COMMENT, null);"
                                      " names(function () { return it.nextNode(); })"
                                   << "#comment";
    // The mask 5 is SHOW_ELEMENT, 1, plus SHOW_TEXT, 4. After detach() the moves throw, but root
    // and whatToShow can still be read.
    QTest::newRow("detach, then nextNode") << "var it = makeIterator(b, 5, null); it.detach();"
                                              " codeOf(function () { return it.nextNode(); }) + ' ' + (it.root === b)"
                                              " + ' ' + it.whatToShow"
                                           << "DOMException 11 true 5";
    QTest::newRow("detach, then previousNode") << "var it = makeIterator(b, 5, null); it.detach();"
                                                  " codeOf(function () { return it.previousNode(); })"
                                               << "DOMException 11";
    QTest::newRow("walker attributes") << "var w = makeWalker(b, 5, null);"
                                          " [w.root === b, w.whatToShow, w.currentNode === b, w.filter].join()"
                                       << "true,5,true,";
    // The failed assignment must not move the walker, which is why currentNode is compared with b
    // afterwards.
    QTest::newRow("currentNode = null")
        << "var w = makeWalker(b, 1, null);"
           " codeOf(function () { w.currentNode = null; }) + ' ' + (w.currentNode === b)"
        << "DOMException 9 true";
    // An object that is no node is refused with the same code as null.
    QTest::newRow("currentNode = a non-node") << "var w = makeWalker(b, 1, null);"
                                                 " codeOf(function () { w.currentNode = {}; })"
                                              << "DOMException 9";
    QTest::newRow("currentNode = a node moves the walker") << "var w = makeWalker(root, 1, null); w.currentNode = a;"
                                                              " [w.currentNode === a, w.nextSibling() === b].join()"
                                                           << "true,true";
    // The entries are evaluated from left to right and each move starts where the one before
    // ended: root to b, to I, up to b, back to a, back to root. The last parentNode() may not
    // leave the root, so it gives null and an empty entry.
    QTest::newRow("walker moves") << "var w = makeWalker(root, 1, null); [w.lastChild() === b, w.firstChild().nodeName,"
                                     " w.parentNode() === b, w.previousSibling() === a, w.previousNode() === root,"
                                     " w.parentNode()].join()"
                                  << "true,I,true,true,true,";
    // The method checks the type of this before it walks: a walker has a nextNode of its own, but
    // it is no iterator.
    QTest::newRow("iterator method on a walker") << "codeOf(function () { var it = makeIterator(b, 1, null);"
                                                    " return it.nextNode.call(makeWalker(b, 1, null)); })"
                                                 << "TypeError undefined";
    // The message names the expected class first and then the class of the object the method was
    // called on, here the paragraph b.
    QTest::newRow("type error message") << "try { makeWalker(b, 1, null).nextNode.call(b) } catch (e) { e.message }"
                                        << "Attempt at calling a function that expects a TreeWalker on a HTMLParagraphElement";
}

void TraversalBindingsTest::attributesAndCodes()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    TraversalPage page;
    QCOMPARE(page.evaluate(code), expected);
}

void TraversalBindingsTest::nodeFilterObject()
{
    TraversalPage page;
    // N stays a global of the page, and the evaluations below go on using it. SHOW_ALL must come
    // out unsigned, as 4294967295 and not as -1.
    QCOMPARE(page.evaluate(QStringLiteral("var N = NodeFilterObject; [N.FILTER_ACCEPT, N.FILTER_REJECT, N.FILTER_SKIP,"
                                          " N.SHOW_ALL, N.SHOW_ELEMENT, N.SHOW_TEXT, N.SHOW_COMMENT,"
                                          " N.SHOW_DOCUMENT_FRAGMENT, N.SHOW_NOTATION].join()")),
        QStringLiteral("1,2,3,4294967295,1,4,128,1024,2048"));
    QCOMPARE(page.evaluate(QStringLiteral("N.SHOW_ALL = 0; N.SHOW_ALL")), QStringLiteral("4294967295"));
    // The object only carries constants. Without a prototype it cannot stand on the right of
    // instanceof, and it cannot be called either; both attempts must give a TypeError.
    QCOMPARE(page.evaluate(QStringLiteral("'prototype' in N")), QStringLiteral("false"));
    QCOMPARE(
        page.evaluate(QStringLiteral("try { ({}) instanceof N; 'no error' } catch (e) { e instanceof TypeError }")),
        QStringLiteral("true"));
    QCOMPARE(page.evaluate(QStringLiteral("try { N(); 'called' } catch (e) { e instanceof TypeError }")),
        QStringLiteral("true"));
    // Three FILTER constants, SHOW_ALL and one SHOW constant for each of the twelve node types
    // make 16, and Object.keys counts them only if they are enumerable.
    QCOMPARE(page.evaluate(QStringLiteral("Object.keys(N).length")), QStringLiteral("16"));
}

void TraversalBindingsTest::documentWithoutComponentRunsNoScript()
{
    TraversalPage page;
    // Both walks give null, which join() writes as nothing, and log stays empty: ",,0". The
    // function was not called, and every node counted as rejected.
    QCOMPARE(page.evaluate(QStringLiteral("var d = foreignRoot(), it = makeIterator(d, NodeFilterObject.SHOW_ALL,"
                                          " function (n) { log.push(n.nodeName); return 1; });"
                                          " [it.nextNode(), it.nextNode(), log.length].join()")),
        QStringLiteral(",,0"));
    // The same document's nodes without a filter are there to be walked.
    QCOMPARE(page.evaluate(QStringLiteral("var it = makeIterator(d, 1, null); it.nextNode().nodeName.toUpperCase()")),
        QStringLiteral("HTML"));
    // The walker gets an object filter this time. A call would have pushed to log, which is still
    // empty from the walk before.
    QCOMPARE(
        page.evaluate(QStringLiteral("var w = makeWalker(d, 1, { acceptNode: function () { log.push(1); return 1; } });"
                                     " [w.firstChild(), log.length].join()")),
        QStringLiteral(",0"));
}

// A walk over another component's document: the filter is called there, with that interpreter's node
// wrappers, and what it throws still reaches the script that walked.
void TraversalBindingsTest::filterRunsInTheShowingComponentsInterpreter()
{
    TraversalPage page;
    // A second page with its own component and interpreter. It has to stay in scope while page
    // walks its nodes, since the lambda below holds only a plain pointer to one of them.
    BoundPage shown(QStringLiteral("<div id='r'><p id='x'>x</p></div>"));
    DOM::NodeImpl* shownRoot = shown.element("r");
    page.define("shownRoot", [shownRoot](ExecState* exec, const List&) { return getDOMNode(exec, shownRoot); });
    // One DIV has two wrappers: first belongs to the interpreter of the walking script, seen to
    // the one the filter was given. They differ although the node is the same, while first ===
    // shownRoot() holds because a single interpreter keeps one wrapper for a node.
    QCOMPARE(page.evaluate(QStringLiteral("var calls = 0, seen, err = {}, thrown;"
                                          " var it = makeIterator(shownRoot(), 1, function (n) { ++calls; seen = n;"
                                          "   if (n.nodeName == 'P') throw err; return 1; });"
                                          " var first = it.nextNode(); [first !== seen, first.nodeName, seen.nodeName,"
                                          " first === shownRoot()].join()")),
        QStringLiteral("true,DIV,DIV,true"));
    // The filter throws at the paragraph, the second node it is asked about, and the walking
    // script must catch the very object err.
    QCOMPARE(page.evaluate(QStringLiteral("try { it.nextNode(); 'no throw' } catch (e) { e === err }")),
        QStringLiteral("true"));
    QCOMPARE(page.evaluate(QStringLiteral("calls")), QStringLiteral("2"));
    // With scripting off there, the filter rejects without a call.
    shown.part->setJScriptEnabled(false);
    // The walk ends in null and calls is still 2, so the filter was not entered again.
    QCOMPARE(page.evaluate(QStringLiteral("[it.nextNode(), calls].join()")), QStringLiteral(",2"));
}

void TraversalBindingsTest::filterOutlivingItsWrapperRejectsEveryNode()
{
    TraversalPage page;
    // Holds the native iterator beyond the life of its script wrapper. Both lambdas refer to this
    // variable, so it has to exist before they are defined.
    VirelBase::RefPtr<DOM::NodeIteratorImpl> kept;
    page.define("keep", [&kept](ExecState*, const List& args) {
        JSObject* object = args[0].getObject();
        // The class is checked before the cast. Any other argument leaves kept empty, which the
        // check after the script reports.
        if (object && object->inherits(&DOMNodeIterator::info))
            kept = static_cast<DOMNodeIterator*>(object)->impl();
        return jsUndefined();
    });
    page.define("rewrap", [&kept](ExecState* exec, const List&) { return wrapNodeIterator(exec, kept.get()); });
    // The iterator and its filter are locals of a function called at once, so no global refers to
    // them when it returns. calls is global, so the count can still be read later; this first step
    // brings it to 1.
    QCOMPARE(page.evaluate(QStringLiteral("var calls = 0; (function () { var it = makeIterator(root, 1, function (n) {"
                                          " ++calls; return 1; }); keep(it); return it.nextNode().nodeName; })()")),
        QStringLiteral("DIV"));
    QVERIFY(kept);
    // The wrapper, and with it the only holder of the function, goes.
    QTRY_VERIFY_WITH_TIMEOUT((collectAll(), !page.interpreter()->cachedWrapper(kept.get())), 2000);

    int code = 0;
    int exception = 0;
    {
        EntryScope scope;
        // The iterator is now walked directly, without a script calling it. It must give null with
        // both codes still 0: losing the function means rejection, not an error.
        QVERIFY(!kept->nextNode(code, exception));
    }
    QCOMPARE(code, 0);
    QCOMPARE(exception, 0);
    // Still the one call made before the wrapper went, so the native walk above did not reach the
    // function.
    QCOMPARE(page.evaluate(QStringLiteral("calls")), QStringLiteral("1"));
    // A new wrapper of the same iterator cannot bring the function back.
    QCOMPARE(page.evaluate(QStringLiteral("var again = rewrap(); [again.filter, again.nextNode(), calls].join()")),
        QStringLiteral(",,1"));
}

QTEST_MAIN(TraversalBindingsTest)

#include "tst_traversal_bindings.moc"
