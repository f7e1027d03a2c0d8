/*
 * Runs short scripts against host objects and compares the text of their results, with further
 * checks through the C++ calls on the same objects. QtTest calls init before each test function
 * and each data row, so every script starts with a new interpreter and fresh globals, and changes
 * to a prototype or an expando never reach the next row. The _data slots supply scripts with their
 * expected text, and the slot of the same name runs one row. The other slots mix script and C++
 * calls, where a failed call leaves its exception on the ExecState, to be read and cleared there.
 */
#include "platform/sarv/function.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/list.h"

#include "sarv_test_support.h"
#include "test_binding.h"

#include <QtTest>

using namespace Sarv;

namespace {

// Answers what its this is: "global" for the exec's global object, the class name of host objects, and the
// string value of other objects.
class WhoAmI : public InternalFunctionImp {
public:
    // The function prototype comes from the exec's own interpreter; whoAmI.call(...) in the rows
    // is found through it.
    explicit WhoAmI(ExecState* exec)
        : InternalFunctionImp(exec->interpreter()->builtinFunctionPrototype(), Identifier("whoAmI"))
    {
    }
    JSValue callAsFunction(ExecState* exec, JSObject* thisObj, const List&) override
    {
        // This test must come first, since the last line calls methods on thisObj.
        if (!thisObj)
            return jsString("none");
        // Compared by identity before the isHostObject test, so the global object answers "global"
        // whatever kind of object it is.
        if (thisObj == exec->interpreter()->globalObject())
            return jsString("global");
        // A primitive this arrives here as an object: whoAmI.call(5) gives "object 5".
        return jsString(thisObj->isHostObject() ? thisObj->className() : "object " + thisObj->toString(exec));
    }
};

} // namespace

// Host objects as scripts see them, through the test binding: w is a TestNode wrapper, v one whose
// defaultValue answers itself, list a callable list of three items.
class SarvHostObjectsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scriptSeesHostObjects_data();
    void scriptSeesHostObjects();
    void pendingExceptionIsCaughtByScript();
    void innermostErrorReachesTheOuterCaller();
    void indexAndNameKeys_data();
    void indexAndNameKeys();
    void prototypeLinkMatchesCpp();
    void withScopeResolvesInnermostFirst();
    void engineBehaviourPins_data();
    void engineBehaviourPins();

private:
    // Owned here, but cleanup resets it by hand, because the count of live implementations is
    // checked before the test object itself is destroyed.
    std::unique_ptr<Interpreter> m_interpreter;
    // A counted reference, not an owner to delete: init takes it with ref() and cleanup gives it
    // back with deref(). The same holds for m_implB.
    TestImpl* m_implA = nullptr;
    TestImpl* m_implB = nullptr;
};

// The binding has to be installed before the script in the last line runs, because makeList comes
// from it. The globals set here are the names that the rows use without declaring them.
void SarvHostObjectsTest::init()
{
    m_interpreter = std::make_unique<Interpreter>();
    installTestBinding(*m_interpreter);
    ExecState* exec = m_interpreter->globalExec();
    EntryScope scope;
    m_implA = new TestImpl("a");
    // The test's own reference keeps the implementation alive even if its wrapper is collected
    // during a script, so cleanup can still use the pointer.
    m_implA->ref();
    m_implB = new TestImpl("b");
    m_implB->ref();
    JSObject* global = m_interpreter->globalObject();
    global->put(exec, Identifier("w"), wrapTestImpl(exec, m_implA));
    // The third argument makes the difference between v and w: with it, '' + v gives "value of b"
    // and v * 2 gives 84.
    global->put(exec, Identifier("v"), wrapTestImpl(exec, m_implB, true));
    global->put(exec, Identifier("whoAmI"), JSValue(new WhoAmI(exec)));
    // Both setup and check: the var creates the global list that later rows read, and typeof shows
    // that the host object counts as callable.
    QCOMPARE(evaluateToString(*m_interpreter, "var list = makeList(3); typeof list"), QStringLiteral("function"));
}

// The order matters. The wrapper map is cleared while the interpreter it belongs to still exists,
// then the interpreter goes, and only then are the test's own references dropped.
void SarvHostObjectsTest::cleanup()
{
    clearTestWrappers(m_interpreter.get());
    m_interpreter.reset();
    m_implA->deref();
    m_implB->deref();
    // The count covers implementations made by scripts too, such as the one behind TestMaker('m').
    // It reaches zero only if the wrappers have given up their references as well, so a leaked
    // wrapper shows up here after the row that caused it.
    QCOMPARE(TestImpl::alive(), 0);
}

// The value of a script's last expression is what gets compared. Many rows pack several facts into
// one array and join it; join writes null and undefined as empty text, so rows that must tell them
// apart use String() or typeof.
void SarvHostObjectsTest::scriptSeesHostObjects_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");

    // The title is built from the label: the implementation was made with "a", so it reads "title
    // of a", and it follows when the label changes.
    QTest::newRow("table value") << "w.title"
                                 << "title of a";
    QTest::newRow("read-only write, sloppy") << "w.title = 'x'; w.title"
                                             << "title of a";
    // An ordinary read-only property would throw a TypeError in strict code. For a name in the
    // host table the write is dropped silently, so the return is still reached.
    QTest::newRow("read-only write, strict") << "(function() { 'use strict'; w.title = 'x'; return w.title; })()"
                                             << "title of a";
    // The title changes along with the label, which shows that the write reached the
    // implementation and was not stored as an expando over the table name.
    QTest::newRow("writable table name goes to C++") << "w.label = 'renamed'; w.label + ',' + w.title"
                                                     << "renamed,title of renamed";
    QTest::newRow("expando") << "w.extra = 5; w.extra + 1"
                             << "6";
    QTest::newRow("expando keeps an object's identity")
        << "var o = {}; w.obj = o; [w.obj === o, w.obj === w.obj].join()"
        << "true,true";
    // String(a) is needed because join would write a null as empty text, the same as an undefined.
    QTest::newRow("expando rewritten and removed") << "w.n = 'one'; w.n = null; var a = w.n; delete w.n;"
                                                      " [String(a), typeof w.n].join()"
                                                   << "null,undefined";
    // The own function wins the normal lookup, while the prototype's method is still there and,
    // called on w, still finds its implementation: "node a y".
    QTest::newRow("expando shadows a prototype method")
        << "w.describe = function() { return 'own'; };"
           " [w.describe(), Object.getPrototypeOf(w).describe.call(w, 'y')].join()"
        << "own,node a y";
    QTest::newRow("value kept on the prototype reaches the wrapper")
        << "var p = Object.getPrototypeOf(w); p.shared = {k: 1}; [w.shared === p.shared, w.shared.k].join()"
        << "true,1";
    // Writes the engine hands to the layer without a call of the set trap, once the target holds an own
    // property (the expando) and while it holds none.
    QTest::newRow("writes around an expando on the target")
        << "var before = [w.label = 'p', w.label].join(); w.extra = 1; w.label = 'q'; w.extra = 2;"
           " [before, w.label, w.extra, w.title].join()"
        << "p,p,q,2,title of q";
    // One key is written as a number and read as a string, the other the reverse, so both forms
    // must end up at the same property.
    QTest::newRow("index keys are written as names") << "w[3] = 'three'; w['4'] = 'four'; [w['3'], w[4]].join()"
                                                     << "three,four";
    // The setter has to run with the wrapper as this, not some inner object, and the -1 shows that
    // no own property was made beside it.
    QTest::newRow("setter on the host prototype gets the write")
        << "var seen; Object.defineProperty(Object.getPrototypeOf(w), 'viaProto', {set: function(x) {"
           " seen = [this === w, x].join(); }, configurable: true});"
           " w.viaProto = 5; [seen, Object.keys(w).indexOf('viaProto')].join()"
        << "true,5,-1";
    // The inherited read-only value blocks the write and no expando appears over it. As with table
    // names, strict code gets no error.
    QTest::newRow("read-only name on the host prototype, strict")
        << "Object.defineProperty(Object.getPrototypeOf(w), 'ro', {value: 1, configurable: true});"
           " (function() { 'use strict'; w.ro = 2; return w.ro; })()"
        << "1";
    // Symbol keys are written by the trap, onto the target.
    QTest::newRow("symbol-keyed write") << "var k = Symbol('k'); w[k] = 'sym'; [w[k], k in w].join()"
                                        << "sym,true";
    // The middle part is empty because the deleted name reads as undefined.
    QTest::newRow("delete expando") << "w.gone = 1; [delete w.gone, w.gone, 'gone' in w].join()"
                                    << "true,,false";
    QTest::newRow("delete DontDelete, sloppy") << "[delete w.title, w.title].join()"
                                               << "false,title of a";
    // Unlike a read-only write, a refused delete does throw in strict code; sloppy code gets
    // false, as in the row before.
    QTest::newRow("delete DontDelete, strict")
        << "(function() { 'use strict'; try { delete w.title; return 'no error'; } catch (e) { return e.name; } })()"
        << "TypeError";
    // Table names come first in table order, then expandos. The hidden names secret and kind are
    // left out here, and getOwnPropertyNames below lists them in their places.
    QTest::newRow("for-in") << "w.x = 1; var names = []; for (var k in w) names.push(k); names.join()"
                            << "title,label,x";
    QTest::newRow("Object.keys") << "w.x = 1; Object.keys(w).join()"
                                 << "title,label,x";
    QTest::newRow("getOwnPropertyNames") << "w.x = 1; Object.getOwnPropertyNames(w).join()"
                                         << "title,secret,label,kind,x";
    QTest::newRow("JSON.stringify") << "w.x = 1; JSON.stringify(w)"
                                    << "{\"title\":\"title of a\",\"label\":\"a\",\"x\":1}";
    // The string "hidden" plus the number 7 joins as text, so one result covers both hidden names.
    QTest::newRow("DontEnum still readable") << "w.secret + w.kind"
                                             << "hidden7";
    // The method describe lives on the prototype, so it is not an own property although w.describe
    // works.
    QTest::newRow("hasOwnProperty") << "[w.hasOwnProperty('title'), w.hasOwnProperty('describe'),"
                                       " w.hasOwnProperty('nothing')].join()"
                                    << "true,false,false";
    QTest::newRow("propertyIsEnumerable")
        << "[w.propertyIsEnumerable('title'), w.propertyIsEnumerable('secret')].join()"
        << "true,false";
    QTest::newRow("getOwnPropertyDescriptor of a table name")
        << "var d = Object.getOwnPropertyDescriptor(w, 'title');"
           "[d.value, d.writable, d.enumerable, d.configurable].join()"
        << "title of a,false,true,false";
    QTest::newRow("getOwnPropertyDescriptor of a hidden name")
        << "var d = Object.getOwnPropertyDescriptor(w, 'kind'); [d.writable, d.enumerable].join()"
        << "false,false";
    QTest::newRow("getOwnPropertyDescriptor of nothing") << "typeof Object.getOwnPropertyDescriptor(w, 'nope')"
                                                         << "undefined";
    // Attributes left out of the descriptor default to false, so the write is ignored, the delete
    // gives false and the name is not enumerable (-1). The script is sloppy, otherwise the write
    // or the delete could throw.
    QTest::newRow("defineProperty value")
        << "Object.defineProperty(w, 'fixed', {value: 3});"
           "w.fixed = 4; [w.fixed, delete w.fixed, Object.keys(w).indexOf('fixed')].join()"
        << "3,false,-1";
    // The getter's answer stays true after the write: the 9 went to the setter and did not replace
    // the accessor.
    QTest::newRow("defineProperty accessor") << "var seen; Object.defineProperty(w, 'acc', {get: function() {"
                                                " return this === w; }, set: function(x) { seen = x; },"
                                                " configurable: true});"
                                                "w.acc = 9; [w.acc, seen].join()"
                                             << "true,9";
    QTest::newRow("__defineGetter__ and __lookupGetter__")
        << "w.__defineGetter__('g', function() { return 'got'; }); [w.g, typeof w.__lookupGetter__('g')].join()"
        << "got,function";
    QTest::newRow("getter on the host prototype sees the wrapper")
        << "Object.defineProperty(Object.getPrototypeOf(w), 'self', {get: function() { return this; },"
           " configurable: true}); w.self === w"
        << "true";
    QTest::newRow("method from the prototype table") << "w.describe('x')"
                                                     << "node a x";
    // Two reads must give the same function object. If each read made a new one, the comparison
    // would fail and properties set on a method would be lost.
    QTest::newRow("method object made once") << "w.describe === w.describe"
                                             << "true";
    QTest::newRow("method length") << "var d = Object.getOwnPropertyDescriptor(w.sum, 'length');"
                                      "[w.sum.length, d.writable, d.enumerable, d.configurable].join()"
                                   << "2,false,false,false";
    QTest::newRow("method name") << "w.sum.name"
                                 << "sum";
    // The method tests its this before using it, so a plain object leads to a TypeError and not to
    // a call on the wrong kind of object.
    QTest::newRow("method on the wrong this") << "try { w.describe.call({}, 1) } catch (e) { e.name }"
                                              << "TypeError";
    // A table method can be overwritten on the prototype, and the wrapper's lookup then finds the
    // script's function.
    QTest::newRow("script replaces a method") << "Object.getPrototypeOf(w).sum = function() { return 'mine'; };"
                                                 " w.sum(1, 2)"
                                              << "mine";
    QTest::newRow("instanceof pseudo-constructor") << "w instanceof TestNode"
                                                   << "true";
    QTest::newRow("instanceof, other object") << "({}) instanceof TestNode"
                                              << "false";
    // A constructor object without an instance test makes instanceof throw; it does not answer
    // false.
    QTest::newRow("instanceof without instance test")
        << "try { w instanceof NoInstance; 'no error' } catch (e) { e.name }"
        << "TypeError";
    QTest::newRow("instanceof Object") << "w instanceof Object"
                                       << "true";
    QTest::newRow("pseudo-constructor prototype") << "var d = Object.getOwnPropertyDescriptor(TestNode, 'prototype');"
                                                     "[TestNode.prototype === Object.getPrototypeOf(w),"
                                                     " d.writable, d.configurable].join()"
                                                  << "true,false,false";
    // The inner function returns the error's name so that typeof and the failed call fit into one
    // result.
    QTest::newRow("pseudo-constructor is not callable")
        << "[typeof TestNode, (function() { try { TestNode(); } catch (e) { return e.name; } })()].join()"
        << "object,TypeError";
    QTest::newRow("typeof") << "[typeof w, typeof list, typeof TestMaker, typeof w.sum].join()"
                            << "object,function,function,function";
    // Item n of the list holds ten times n, and calling the list with n reads that item, so
    // list(2) gives 20.
    QTest::newRow("call") << "list(2)"
                          << "20";
    // No this, null and undefined all become the global object, even when the caller is strict
    // code. A host object is passed as itself, and the number 5 is turned into an object first.
    QTest::newRow("this of a host function")
        << "[whoAmI(), whoAmI.call(null), whoAmI.call(undefined), whoAmI.call(w), whoAmI.call(5),"
           " (function() { 'use strict'; return whoAmI(); })()].join()"
        << "global,global,global,TestNode,object 5,global";
    QTest::newRow("apply") << "list.apply(null, [1])"
                           << "10";
    QTest::newRow("call on the plain face") << "TestMaker('m').label"
                                            << "m";
    // The same object answers a plain call in the row above and new here, and both give a wrapper
    // with the label passed in.
    QTest::newRow("new on the plain face") << "var m = new TestMaker('n'); [m.label, m instanceof TestNode].join()"
                                           << "n,true";
    QTest::newRow("new on a non-constructor") << "try { new list(1); 'no error' } catch (e) { e.name }"
                                              << "TypeError";
    QTest::newRow("new on a method") << "try { new w.sum(1, 2); 'no error' } catch (e) { e.name }"
                                     << "TypeError";
    // For new Sized(2), s.length is 2 and s[1] is 10. Sized.length is the constructor's own
    // argument count, 1, and has nothing to do with the instance. The typeof of call shows that it
    // inherits from Function.prototype.
    QTest::newRow("callable constructor with a table")
        << "var s = new Sized(2); [typeof Sized, Sized.BYTES_PER_ELEMENT, s.length, s[1], Sized instanceof Function,"
           " Sized.length, typeof Sized.call].join()"
        << "function,4,2,10,true,1,function";
    QTest::newRow("Object.prototype.toString") << "Object.prototype.toString.call(w)"
                                               << "[object TestNode]";
    QTest::newRow("String with a C++ toString") << "String(w)"
                                                << "node:a";
    QTest::newRow("concatenation with a C++ toString") << "'' + w"
                                                       << "node:a";
    QTest::newRow("concatenation with a defaultValue override") << "'' + v"
                                                                << "value of b";
    // The same override answers 42 when a number is wanted, hence 84, but text when it is
    // concatenated.
    QTest::newRow("number with a defaultValue override") << "v * 2"
                                                         << "84";
    QTest::newRow("a script toString wins") << "w.toString = function() { return 'script'; }; '' + w"
                                            << "script";
    QTest::newRow("Function.prototype.toString of a callable host") << "Function.prototype.toString.call(list)"
                                                                    << "function TestList() { [native code] }";
    // The freeze neither throws nor takes hold: an expando can still be added afterwards.
    QTest::newRow("freeze does nothing to host objects") << "Object.freeze(w); w.later = 1; w.later"
                                                         << "1";
    // The lookup through o does not reach the table of w, so title is undefined there, although w
    // is its prototype. String() keeps that visible, as join would write it as empty text.
    QTest::newRow("an object inheriting from a wrapper is not the wrapper")
        << "var o = Object.create(w); [String(o.title), Object.prototype.hasOwnProperty.call(o, 'title'),"
           " Object.getPrototypeOf(o) === w].join()"
        << "undefined,false,true";
    // The engine takes no proxy as the target of another.
    QTest::newRow("a script proxy over a wrapper") << "try { new Proxy(w, {}); 'no error' } catch (e) { e.name }"
                                                   << "TypeError";
    // Each round passes through script and C++ frames: down calls callBack, which calls down
    // again. The recursion has to end in an error that script can catch, not by running out of the
    // native stack.
    QTest::newRow("deep recursion through a host function")
        << "function down() { return w.callBack(down); } try { down(); 'no error' } catch (e) { e.name }"
        << "RangeError";
    QTest::newRow("list length from the table") << "list.length"
                                                << "3";
    // Indexes come before names. The name length is missing here although the next row finds it
    // with in, so it is present but not enumerable.
    QTest::newRow("list keys") << "Object.keys(list).join()"
                               << "0,1,2,name";
    // With three items the last index is 2, so 3 is the first one that is absent.
    QTest::newRow("list in") << "[0 in list, 3 in list, 'length' in list].join()"
                             << "true,false,true";
}

void SarvHostObjectsTest::scriptSeesHostObjects()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(evaluateToString(*m_interpreter, code), expected);
}

void SarvHostObjectsTest::pendingExceptionIsCaughtByScript()
{
    QCOMPARE(evaluateToString(*m_interpreter, "try { w.fail(); 'no error' } catch (e) { e.name + ': ' + e.message }"),
        QStringLiteral("RangeError: fail was called"));
    // Uncaught, it ends the evaluation as its thrown value, blamed on the script's line.
    const Completion completion = m_interpreter->evaluate(UString("page.js"), 20, UString("\nw.fail();"));
    QCOMPARE(completion.type, Throw);
    QCOMPARE(propertyText(*m_interpreter, completion.value, "lineNumber"), QStringLiteral("21"));
}

// The path is call() into outer, which calls callBack in C++, which calls inner, which throws.
// Each C++ level must stop and pass the pending error on without replacing it.
void SarvHostObjectsTest::innermostErrorReachesTheOuterCaller()
{
    // C++ -> script -> C++ -> script: the innermost script's error passes both C++ levels.
    ExecState* exec = m_interpreter->globalExec();
    EntryScope scope;
    // Only defines outer; the typeof gives the evaluation a value to check before the function is
    // fetched from the global object.
    QCOMPARE(evaluateToString(*m_interpreter,
                 "function outer() { return w.callBack(function inner(text) { throw new URIError(text); }); }"
                 "typeof outer"),
        QStringLiteral("function"));
    const JSValue outer = m_interpreter->globalObject()->get(exec, Identifier("outer"));
    QVERIFY(outer.isObject());
    const JSValue result = outer.getObject()->call(exec, nullptr, List());
    // The call reports failure through the exec, and the returned value is just undefined, so a
    // caller has to ask hadException() and not judge by the result.
    QVERIFY(exec->hadException());
    QCOMPARE(propertyText(*m_interpreter, exec->exception(), "name"), QStringLiteral("URIError"));
    // The text is the argument callBack handed to inner, which proves that this is the innermost
    // error and not one made on the way out.
    QCOMPARE(propertyText(*m_interpreter, exec->exception(), "message"), QStringLiteral("from C++"));
    QVERIFY(result.isUndefined());
    // Cleared so that the evaluation below starts with no exception pending.
    exec->clearException();
    // And script catching it between the levels ends it there.
    QCOMPARE(evaluateToString(*m_interpreter,
                 "w.callBack(function() { try { w.fail(); } catch (e) { return 'caught ' + e.name; } })"),
        QStringLiteral("caught RangeError"));
}

// The lookup column is the kind of key followed by the key itself, as TestList records it. A
// string counts as an index only if it is the exact decimal form of that number: '1' is one, '01'
// and '00' are names.
void SarvHostObjectsTest::indexAndNameKeys_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("lookup");
    QTest::newRow("number") << "list[0]"
                            << "0"
                            << "index 0";
    QTest::newRow("index string") << "list['1']"
                                  << "10"
                                  << "index 1";
    QTest::newRow("leading zero is a name") << "list['01']"
                                            << "undefined"
                                            << "name 01";
    QTest::newRow("double zero is a name") << "list['00']"
                                           << "undefined"
                                           << "name 00";
    // An index beyond the last item is still asked for as an index, and it is the list that finds
    // nothing there.
    QTest::newRow("past the end") << "list[7]"
                                  << "undefined"
                                  << "index 7";
    QTest::newRow("fraction is a name") << "list[1.5]"
                                        << "undefined"
                                        << "name 1.5";
}

void SarvHostObjectsTest::indexAndNameKeys()
{
    QFETCH(QString, code);
    QFETCH(QString, value);
    QFETCH(QString, lookup);
    // The record is static and outlives a row, so it has to be emptied before the script runs;
    // otherwise an earlier lookup would be taken for this one.
    TestList::s_lastLookup.clear();
    // The String() around the code turns an undefined into text that can be compared.
    QCOMPARE(evaluateToString(*m_interpreter, "String(" + code + ")"), value);
    // The first own lookup on the list is the one the key asked for (later ones walk the prototypes).
    QVERIFY2(TestList::s_lastLookup.startsWith(lookup.section(' ', 0, 0)), qPrintable(TestList::s_lastLookup));
    // The check before this one compares just the kind, "index" out of "index 7", and prints the
    // record if it differs; this one compares the key as well.
    QCOMPARE(TestList::s_lastLookup, lookup);
}

void SarvHostObjectsTest::prototypeLinkMatchesCpp()
{
    ExecState* exec = m_interpreter->globalExec();
    EntryScope scope;
    // The value stays in wValue to the end of the function because the raw pointer taken from it
    // is used until the last checks.
    const JSValue wValue = m_interpreter->globalObject()->get(exec, Identifier("w"));
    JSObject* w = wValue.getObject();
    QVERIFY(w);
    QCOMPARE(evaluateToString(*m_interpreter, "w.__proto__ === Object.getPrototypeOf(w)"), QStringLiteral("true"));
    QCOMPARE(
        evaluateToString(*m_interpreter, "Object.getPrototypeOf(w) === TestNode.prototype"), QStringLiteral("true"));
    QCOMPARE(evaluateToString(*m_interpreter, "TestNode.prototype.isPrototypeOf(w)"), QStringLiteral("true"));
    QCOMPARE(evaluateToString(*m_interpreter, "Object.prototype.isPrototypeOf(w)"), QStringLiteral("true"));
    // Script and C++ must see one and the same prototype object, the one that belongs to this
    // interpreter.
    QCOMPARE(w->prototype().getObject(), TestNodeProto::self(exec));

    // A new prototype set by script is the C++ link, and reads follow it.
    QCOMPARE(evaluateToString(*m_interpreter,
                 "var p = {greet: 'hi'}; Object.setPrototypeOf(w, p); [w.greet, Object.getPrototypeOf(w) === p,"
                 " w instanceof TestNode].join()"),
        QStringLiteral("hi,true,false"));
    // Assigning to __proto__ is the second way to set the link; q is fetched below to compare the
    // C++ side with it.
    QCOMPARE(evaluateToString(*m_interpreter, "var q = {}; w.__proto__ = q; Object.getPrototypeOf(w) === q"),
        QStringLiteral("true"));
    const JSValue q = m_interpreter->globalObject()->get(exec, Identifier("q"));
    QCOMPARE(w->prototype().getObject(), q.getObject());

    // A cycle through host objects is refused.
    QCOMPARE(evaluateToString(*m_interpreter,
                 "var l2 = makeList(1); Object.setPrototypeOf(w, l2);"
                 "try { Object.setPrototypeOf(l2, w); 'no error' } catch (e) { e.name }"),
        QStringLiteral("TypeError"));
    // An object as its own prototype is the shortest cycle. From C++ the refusal arrives as an
    // exception on the exec, which has to be cleared before the next evaluation.
    w->setPrototype(exec, JSValue(w));
    QVERIFY(exec->hadException());
    exec->clearException();

    // No prototype at all, for host and script objects alike, from script and from C++.
    QCOMPARE(
        evaluateToString(*m_interpreter,
            "var plain = {}; Object.setPrototypeOf(w, null); w.__proto__ = null; Object.setPrototypeOf(plain, null);"
            "[Object.getPrototypeOf(w), w instanceof Object, w.title, Object.getPrototypeOf(plain)].join()"),
        QStringLiteral(",false,title of a,"));
    // In the text above, the null prototypes appear only as empty parts at both ends, because join
    // writes null as nothing. This checks the null itself.
    QVERIFY(w->prototype().isNull());
    // The link of plain is already null, and setting it to null once more from C++ must not raise
    // an error.
    m_interpreter->globalObject()->get(exec, Identifier("plain")).getObject()->setPrototype(exec, jsNull());
    QVERIFY(!exec->hadException());
}

void SarvHostObjectsTest::withScopeResolvesInnermostFirst()
{
    ExecState* exec = m_interpreter->globalExec();
    EntryScope scope;
    // The global c is there to be hidden: the handler has to find the c of outerScope before it.
    QCOMPARE(
        evaluateToString(*m_interpreter,
            "var outerScope = {a: 'outer a', b: 'outer b', c: 'outer c'}; var middle = {a: 'middle a', b: 'middle b'};"
            "var c = 'global c'; 1"),
        QStringLiteral("1"));
    FunctionConstructor* constructor = m_interpreter->builtinFunction();
    // As with the Function constructor, the last item is the body and those before it are
    // parameter names. The body is strict, where a with statement is not allowed, so the scope
    // objects have to be put around the function from outside.
    List args {jsString("event"), jsString("'use strict'; return [a, b, c, label, event, arguments.length].join();")};
    JSObject* handler = constructor->construct(exec, args, Identifier("onclick"), UString("page.html"), 5);
    QVERIFY(handler);
    // Guards the static_cast to FunctionImp below, which makes no check of its own.
    QVERIFY(handler->inherits(&FunctionImp::info));
    ScopeChain chain;
    // The order of the pushes is the order of the scopes: the first object is the outermost, and
    // the last one pushed is searched first.
    chain.push(m_interpreter->globalObject()->get(exec, Identifier("outerScope")).getObject());
    chain.push(m_interpreter->globalObject()->get(exec, Identifier("middle")).getObject());
    chain.push(m_interpreter->globalObject()->get(exec, Identifier("w")).getObject());
    JSObject* scoped = static_cast<FunctionImp*>(handler)->withScope(exec, chain);
    QVERIFY(!exec->hadException());
    QVERIFY(scoped);
    // The names a and b are in both script objects and come from middle, the inner one; c is only
    // in outerScope. The parameter event beats every scope object, and arguments still counts the
    // one value passed.
    const JSValue result = scoped->call(exec, nullptr, List {jsString("ev")});
    QVERIFY(!exec->hadException());
    // The wrapper is innermost ("label" from its table), then middle, then the outermost object.
    QCOMPARE(result.toString(exec).qstring(), QStringLiteral("middle a,middle b,outer c,a,ev,1"));

    // Lines stay document lines in the recompiled function.
    List failing {jsString("event"), jsString("\nnoSuchName();")};
    JSObject* bad = constructor->construct(exec, failing, Identifier("onload"), UString("page.html"), 30);
    JSObject* badScoped = static_cast<FunctionImp*>(bad)->withScope(exec, chain);
    badScoped->call(exec, nullptr, List());
    QVERIFY(exec->hadException());
    QCOMPARE(propertyText(*m_interpreter, exec->exception(), "lineNumber"), QStringLiteral("31"));
    exec->clearException();
}

// Apart from the first row, these scripts use plain objects and proxies made by script, not host
// objects, so a failure here points to a change in the engine's own behaviour.
void SarvHostObjectsTest::engineBehaviourPins_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // Built-ins the layer does not patch read a proxy's raw table: the target's.
    QTest::newRow("non-trap operations use the raw table")
        << "Reflect.getOwnPropertyDescriptor(w, 'title') === undefined"
        << "true";
    // for-in and Object.keys keep only names the target has: a listed name without a stand-in vanishes.
    QTest::newRow("enumeration keeps target-present names")
        << "var t = {}; var p = new Proxy(t, {ownKeys: function() { return ['a', 'b']; }});"
           "Object.defineProperty(t, 'a', {value: 1, enumerable: true, configurable: true});"
           "Object.keys(p).join()"
        << "a";
    QTest::newRow("instanceof walks proxy targets")
        << "function F() {} var t = Object.create(F.prototype); new Proxy(t, {}) instanceof F"
        << "true";
    // By the language standard the lookup through the chain would call the get trap and give
    // 'trap'. Here the proxy's raw table is read, which is also why an object inheriting from a
    // wrapper does not see its table names.
    QTest::newRow("chains read proxies raw")
        << "var o = Object.create(new Proxy({}, {get: function() { return 'trap'; }})); String(o.x)"
        << "undefined";
    // Writes to proxies of other kinds still call their set trap and take the engine's checks of it.
    QTest::newRow("a script proxy's set trap sees every write")
        << "var log = []; var p = new Proxy({}, {set: function(t, k, v, r) { log.push(k + '=' + v + (r === p));"
           " t[k] = v; return true; }}); p.a = 1; p[2] = 'b'; [log.join(), p.a].join()"
        << "a=1true,2=btrue,1";
    // The same refusal is silent in the sloppy function and a TypeError in the strict one.
    QTest::newRow("a script proxy refusing a write, sloppy and strict")
        << "var p = new Proxy({}, {set: function() { return false; }});"
           " [(function() { p.a = 1; return 'ignored'; })(),"
           " (function() { 'use strict'; try { p.a = 1; return 'no error'; } catch (e) { return e.name; } })()].join()"
        << "ignored,TypeError";
    // The trap claims success for every write. For p.f = 1 that agrees with the fixed value 1; for
    // p.f = 2 it contradicts a property that can be neither written nor reconfigured, so the
    // engine throws.
    QTest::newRow("a script proxy's write against a fixed target property")
        << "var t = {}; Object.defineProperty(t, 'f', {value: 1}); var p = new Proxy(t, {set: function() {"
           " return true; }}); var same = (p.f = 1, 'same'); try { p.f = 2; [same, 'no error'].join() }"
           " catch (e) { [same, e.name].join() }"
        << "same,TypeError";
    // Every lookup gives undefined, so String(p) tries Symbol.toPrimitive, toString and valueOf in
    // turn and then throws. The class tag and the instance test each ask for one more symbol. The
    // try blocks keep those errors from ending the script before the log is joined.
    QTest::newRow("the get trap is asked for the well-known symbols")
        << "var asked = []; var p = new Proxy({}, {get: function(t, k) { asked.push(String(k)); }});"
           "try { String(p); } catch (e) {} Object.prototype.toString.call(p);"
           "try { ({}) instanceof p; } catch (e) {} asked.join()"
        << "Symbol(Symbol.toPrimitive),toString,valueOf,Symbol(Symbol.toStringTag),Symbol(Symbol.hasInstance)";
}

void SarvHostObjectsTest::engineBehaviourPins()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(evaluateToString(*m_interpreter, code), expected);
}

// The main function made here needs no GUI. The moc file must be included after the class, because
// a Q_OBJECT class defined in a source file has its generated code compiled along with it.
QTEST_GUILESS_MAIN(SarvHostObjectsTest)
#include "tst_host_objects.moc"
