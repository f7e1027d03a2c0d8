/*
 * Runs scripts against two interpreters, each with a test window as its global object, and checks
 * what script and C++ see of the same names. Before a test, the two windows are linked to each
 * other as frameA and frameB, and the value stack heights are noted; most tests end by checking
 * that the heights are unchanged. Later tests enter one interpreter from natives of the other,
 * which brings in helper threads, and the last one shows the Duktape rule behind them on a bare
 * heap.
 */
#include "platform/sarv/global_object.h"
#include "platform/sarv/heap_p.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/list.h"

#include "sarv_test_support.h"
#include "test_window.h"

#include <QEventLoop>
#include <QTimer>
#include <QtTest>

using namespace Sarv;

namespace {

// The value stack of an interpreter's realm thread, which every entry must leave as it found it.
int stackTop(Interpreter& interpreter)
{
    return int(duk_get_top(interpreter.d_func()->thread));
}

// Thrown values are marked in the text, so a script that throws cannot be mistaken for one that
// returns the same words.
QString completionText(Interpreter& interpreter, const Completion& completion)
{
    ExecState* exec = interpreter.globalExec();
    if (completion.type == Throw)
        return QStringLiteral("<throw: %1>").arg(completion.value.toString(exec).qstring());
    if (completion.type == Interrupted)
        return QStringLiteral("<interrupted>");
    return completion.value.toString(exec).qstring();
}

// Runs code in interpreter from inside a native and gives its completion as a string.
JSValue evaluateFromNative(Interpreter& interpreter, const List& args, ExecState* exec)
{
    // The argument is converted with the caller's exec, but the code runs in the given
    // interpreter, which may belong to the other frame.
    const QString code = args.at(0).toString(exec).qstring();
    // The result crosses over as plain text, so no object of one realm leaks into the other, and a
    // nested error arrives as a marked string instead of a pending exception.
    return jsString(completionText(interpreter, interpreter.evaluate(UString("nested.js"), 1, UString(code))));
}

// A host object with nothing of its own, to be kept under a hidden name.
class Kept : public JSObject {
public:
    // A null prototype means nothing can be found on the object by inheritance.
    Kept()
        : JSObject(jsNull())
    {
    }
};

} // namespace

// The window as a global: declarations land where the engine puts them, and the window's table and dynamic
// names stay visible until script declares over them.
class SarvGlobalObjectTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each test and each data row, so every row starts with
    // two new windows and no globals left by an earlier one.
    void init();
    void cleanup();
    void globalsAsScriptsSeeThem_data();
    void globalsAsScriptsSeeThem();
    void redeclarationInALaterScriptWins();
    void guardedWindowAnswersForItsOwnProperties_data();
    void guardedWindowAnswersForItsOwnProperties();
    void layerReadOnlyGlobalIgnoresScriptWrites();
    void cppAndScriptAgree();
    void clearAndNewRealm();
    void hiddenObjectFollowsItsSlot_data();
    void hiddenObjectFollowsItsSlot();
    void functionOfAnotherRealmResolvesItsGlobals_data();
    void functionOfAnotherRealmResolvesItsGlobals();
    void reentryThroughAHelperThread();
    void nestedLoopEntryDuringANative();
    void busyThreadRefusesADirectCall();

private:
    struct Frame {
        // A plain pointer that does not keep the window alive; it is usable while the interpreter
        // built on it exists.
        TestWindow* window = nullptr;
        std::unique_ptr<Interpreter> interpreter;
    };
    void makeFrame(Frame& frame);
    void checkBalanced();

    Frame m_a;
    Frame m_b;
    // Stack heights noted once the frames are set up; checkBalanced compares against them.
    int m_topA = 0;
    int m_topB = 0;
};

// The window comes first because the interpreter takes it as its global object.
void SarvGlobalObjectTest::makeFrame(Frame& frame)
{
    EntryScope scope;
    frame.window = new TestWindow;
    frame.interpreter = std::make_unique<Interpreter>(frame.window);
}

void SarvGlobalObjectTest::init()
{
    // Both frames have to exist before either can be given a reference to the other.
    makeFrame(m_a);
    makeFrame(m_b);
    EntryScope scope;
    ExecState* exec = m_a.interpreter->globalExec();
    // Each frame reaches the other by name, as frames reach each other through the window.
    m_a.window->put(exec, Identifier("frameB"), JSValue(m_b.window));
    m_b.window->put(m_b.interpreter->globalExec(), Identifier("frameA"), JSValue(m_a.window));
    // Taken after the puts above, so the baseline is the resting height that tests must return to.
    // A test that replaces the realm has to take it again.
    m_topA = stackTop(*m_a.interpreter);
    m_topB = stackTop(*m_b.interpreter);
}

// A failing comparison returns from this helper alone; the calling test still goes on to its next
// statement.
void SarvGlobalObjectTest::checkBalanced()
{
    QCOMPARE(stackTop(*m_a.interpreter), m_topA);
    QCOMPARE(stackTop(*m_b.interpreter), m_topB);
    QCOMPARE(EngineHeap::current()->entryDepth(), 0);
}

void SarvGlobalObjectTest::cleanup()
{
    // The interpreters go before the heap is shut down, and the window pointers are cleared in
    // between so that nothing refers to a window past that point.
    m_a.interpreter.reset();
    m_b.interpreter.reset();
    m_a.window = m_b.window = nullptr;
    Heap::shutdown();
}

void SarvGlobalObjectTest::globalsAsScriptsSeeThem_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");

    QTest::newRow("table method before any declaration") << "open()"
                                                         << "the table's open";
    // The declaration makes an own property, and own properties are asked before the table, so the
    // bare name and the property access both find the new function.
    QTest::newRow("declaring a table method") << "function open() { return 'mine'; } [open(), this.open()].join()"
                                              << "mine,mine";
    QTest::newRow("frame name before any declaration") << "myFrame"
                                                       << "the frame";
    QTest::newRow("declaring a frame name") << "function myFrame() { return 'mine'; } myFrame()"
                                            << "mine";
    QTest::newRow("declaring a named item") << "function myItem() { return 'mine'; } this.myItem()"
                                            << "mine";
    // String() is needed because join would render undefined as an empty string. A declared
    // variable cannot be deleted, so both deletes give false and the name stays present.
    QTest::newRow("a var reads undefined and stays")
        << "var v; [String(v), delete v, 'v' in this, delete this.v].join()"
        << "undefined,false,true,false";
    QTest::newRow("a var over a table value") << "var status = 'own'; status"
                                              << "own";
    // With no own property of that name the write goes to the window's C++ member, and the read
    // comes back through the table's getter.
    QTest::newRow("table value written through the table") << "status = 'shown'; status"
                                                           << "shown";
    // A global made by plain assignment can be deleted, unlike a declared one, and reading it
    // afterwards must throw instead of giving a remembered value.
    QTest::newRow("deleted implicit global")
        << "x = 1; var gone = delete x; try { x; 'no error'; } catch (e) { gone + ',' + e.name; }"
        << "true,ReferenceError";
    QTest::newRow("implicit global again after deletion") << "x = 1; delete x; x = 2; x"
                                                          << "2";
    // The same assignment has to create the variable anew on each pass. The sum is 0 + 1 + 2 = 3,
    // and the last delete leaves nothing to read.
    QTest::newRow("global deleted inside a loop")
        << "var n = 0; for (var i = 0; i < 3; i++) { y = i; n += y; delete y; }"
           " try { y; 'no error'; } catch (e) { n + ',' + e.name; }"
        << "3,ReferenceError";
    // Holding undefined is not the same as being absent, so the name must still be found.
    QTest::newRow("global set to undefined stays") << "z = 1; z = undefined; ['z' in this, typeof z].join()"
                                                   << "true,undefined";
    // Functions declared through eval are deletable, so delete gives true here where a declaration
    // in the program itself would give false.
    QTest::newRow("eval declares globally")
        << "eval('function f() { return 7; }'); [f(), this.f === f, delete f, typeof f].join()"
        << "7,true,true,undefined";
    QTest::newRow("this.x and x agree both ways") << "this.a = 1; var b = 2; [a, this.b, 'a' in this].join()"
                                                  << "1,2,true";
    // The list holds frameB from init, the script's own names including the loop variable k, and
    // the two table entries. The frame and item names are missing because the window does not
    // enumerate them. Sorting keeps the result independent of listing order.
    QTest::newRow("for-in lists declared globals, not built-ins")
        << "function g() {} var h = 1; var seen = []; for (var k in this) seen.push(k); seen.sort().join()"
        << "frameB,g,h,k,open,seen,status";
    QTest::newRow("Object.keys agrees") << "var h = 1; Object.keys(this).sort().join()"
                                        << "frameB,h,open,status";
    QTest::newRow("enumeration follows deletions")
        << "x = 1; var before = []; for (var k in this) before.push(k); delete x; var after = [];"
           "for (var k in this) after.push(k); [before.indexOf('x') >= 0, after.indexOf('x') >= 0].join()"
        << "true,false";
    // The flag is changed on an existing property, so the second listing must not reuse what the
    // first one found: -1 before, present after.
    QTest::newRow("enumeration follows enumerability")
        << "Object.defineProperty(this, 'q', {value: 1, enumerable: false, configurable: true});"
           "var hidden = Object.keys(this).indexOf('q'); Object.defineProperty(this, 'q', {enumerable: true});"
           "[hidden, Object.keys(this).indexOf('q') >= 0].join()"
        << "-1,true";
    QTest::newRow("descriptor of a declared variable")
        << "var v = 1; var d = Object.getOwnPropertyDescriptor(this, 'v');"
           "[d.value, d.writable, d.enumerable, d.configurable].join()"
        << "1,true,true,false";
    QTest::newRow("descriptor of a standard constant")
        << "var d = Object.getOwnPropertyDescriptor(this, 'NaN'); [d.writable, d.enumerable, d.configurable].join()"
        << "false,false,false";
    // The window answers for its table and dynamic names as its own, so hasOwnProperty is true for
    // them although script never stored them.
    QTest::newRow("own names against table and dynamic names")
        << "var v; var has = Object.prototype.hasOwnProperty; [has.call(this, 'v'), has.call(this, 'open'),"
           " has.call(this, 'myFrame'), has.call(this, 'nothing'), 'myItem' in this, 'nothing' in this].join()"
        << "true,true,true,false,true,false";
    // typeof gives "undefined" for a name that does not resolve instead of throwing, so one
    // expression can probe the whole list.
    QTest::newRow("the engine's own globals stay hidden")
        << "[typeof Proxy, typeof Duktape, typeof globalThis, typeof Reflect, typeof Symbol, typeof CBOR,"
           " typeof TextEncoder, typeof performance, typeof ArrayBuffer, typeof Uint8Array].join()"
        << "undefined,undefined,undefined,undefined,undefined,undefined,undefined,undefined,undefined,undefined";
    QTest::newRow("the standard globals are there")
        << "[typeof Array, typeof JSON, typeof Math, typeof parseInt, typeof escape, typeof decodeURIComponent,"
           " typeof URIError, typeof NaN, [] instanceof Array].join()"
        << "function,object,object,function,function,function,function,number,true";
    // Outside strict mode, writes to read-only properties are ignored without an error, so the
    // script runs on and the constants keep their values.
    QTest::newRow("standard constants are read-only and permanent")
        << "undefined = 5; NaN = 1; Infinity = 0; [typeof undefined, isNaN(NaN), Infinity > 0, delete NaN].join()"
        << "undefined,true,true,false";
    QTest::newRow("standard functions may be replaced") << "parseInt = function() { return 'x'; }; parseInt('1')"
                                                        << "x";
    QTest::newRow("built-ins keep their later methods") << "['ab'.startsWith('a'), typeof Object.assign].join()"
                                                        << "true,function";
    QTest::newRow("accessor on the window reads with the window as this")
        << "var self = this; Object.defineProperty(this, 'acc', {get: function() { return this === self; },"
           " configurable: true}); acc"
        << "true";
    // With no getter the property reads as undefined, so the 3 can be seen only through the
    // variable that the setter filled.
    QTest::newRow("setter on the window")
        << "var seen; Object.defineProperty(this, 's', {set: function(v) { seen = v; }, configurable: true}); s = 3;"
           " [seen, typeof s].join()"
        << "3,undefined";
    // The declaration must replace the accessor with a data property. Were the getter still there,
    // the call would hit the string "getter" and throw.
    QTest::newRow("function declared over an accessor")
        << "Object.defineProperty(this, 'both', {get: function() { return 'getter'; }, configurable: true});"
           "eval('function both() { return \"fn\"; }'); both()"
        << "fn";
    // Reads and writes of global variables are answered from the window's own store where that is exactly
    // what the window would answer; these are the cases where it is not, or only partly.
    QTest::newRow("a with statement over the window binds this")
        << "var self = this, v = 1; function who() { 'use strict'; return this === self; }"
           " with (this) { [v, who()].join(); }"
        << "1,true";
    // The assignment shadows the dynamic name with an own property. Deleting it uncovers the item,
    // so the name must not be treated as gone.
    QTest::newRow("a named item shows again once the global over it is deleted")
        << "myItem = 'mine'; var before = myItem; delete myItem; [before, myItem, 'myItem' in this].join()"
        << "mine,the item,true";
    QTest::newRow("in and typeof follow a deleted global")
        << "gone = 1; var was = ['gone' in this, typeof gone].join(); delete gone;"
           " [was, 'gone' in this, typeof gone].join()"
        << "true,number,false,undefined";
    // The getter lives on the prototype but has to run with the window as this. The name is found
    // with "in" but is not an own property.
    QTest::newRow("a getter on the window's prototype reads with the window as this")
        << "var self = this, proto = {}; Object.defineProperty(proto, 'inherited',"
           " {get: function() { return this === self; }, configurable: true}); this.__proto__ = proto;"
           " [inherited, 'inherited' in this, this.hasOwnProperty('inherited'), typeof inheritedNot].join()"
        << "true,true,false,undefined";
    // The status member holds text, so the additions join strings: "0", then "00", "001" and
    // "0012". A separate variable would have given the number 3.
    QTest::newRow("a table value declared as a variable stays the table's")
        << "var status = 0; for (var i = 0; i < 3; i++) status = status + i; [status, typeof status].join()"
        << "0012,string";
    // The property access this.__proto__ works, as an earlier row uses it, but the bare name must
    // not resolve to it.
    QTest::newRow("the prototype link is no variable") << "try { __proto__; 'no error'; } catch (e) { e.name; }"
                                                       << "ReferenceError";
    QTest::newRow("strict assignment to an undeclared name")
        << "(function() { 'use strict'; try { undeclared = 1; return 'no error'; } catch (e) { return e.name; } })()"
        << "ReferenceError";
    // Goes to the other frame and back through the links made in init, so the window must keep one
    // identity across both realms.
    QTest::newRow("program this is the window") << "this === frameB.frameA"
                                                << "true";
}

void SarvGlobalObjectTest::globalsAsScriptsSeeThem()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(evaluateToString(*m_a.interpreter, code), expected);
    checkBalanced();
}

void SarvGlobalObjectTest::redeclarationInALaterScriptWins()
{
    // keep holds on to the first function, so the last step can tell a replaced global from a
    // changed function: f gives 2 while keep still gives 1.
    QCOMPARE(evaluateToString(*m_a.interpreter, "function f() { return 1; } var keep = f; f()"), QStringLiteral("1"));
    QCOMPARE(evaluateToString(*m_a.interpreter, "function f() { return 2; } f()"), QStringLiteral("2"));
    QCOMPARE(evaluateToString(*m_a.interpreter, "[f(), keep(), delete f].join()"), QStringLiteral("2,1,false"));
    checkBalanced();
}

void SarvGlobalObjectTest::guardedWindowAnswersForItsOwnProperties_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("whileGuarded");
    QTest::addColumn<QString>("afterwards");
    QTest::addColumn<QString>("expected");

    // Reads and writes of names the window holds itself go through the window while it checks its caller.
    QTest::newRow("declared variable read") << "var v = 1;"
                                            << "v"
                                            << "v"
                                            << "guarded|1";
    // The write is dropped without an error, so the script still reaches 'written' and the
    // variable keeps its old 1.
    QTest::newRow("declared variable written") << "var v = 1;"
                                               << "v = 5; 'written'"
                                               << "v"
                                               << "written|1";
    // The inner read gives "guarded" and the write of "guarded!" is dropped, so the following read
    // is "guarded" again and the stored value stays "mine".
    QTest::newRow("implicit global read and written") << "w = 'mine';"
                                                      << "w = w + '!'; w"
                                                      << "w"
                                                      << "guarded|mine";
    QTest::newRow("declared but unset variable read") << "var u;"
                                                      << "u"
                                                      << "typeof u"
                                                      << "guarded|undefined";
    // typeof sees the guard's text, so it reports a string although a function is stored.
    QTest::newRow("function declaration read") << "function f() { return 'f'; }"
                                               << "typeof f"
                                               << "f()"
                                               << "string|f";
    QTest::newRow("read inside a function") << "var v = 2;"
                                            << "(function() { return v; })()"
                                            << "(function() { return v; })()"
                                            << "guarded|2";
}

void SarvGlobalObjectTest::guardedWindowAnswersForItsOwnProperties()
{
    QFETCH(QString, setup);
    QFETCH(QString, whileGuarded);
    QFETCH(QString, afterwards);
    QFETCH(QString, expected);
    // The trailing string gives every setup script a known completion value, whatever its
    // declarations complete with.
    QCOMPARE(evaluateToString(*m_a.interpreter, setup + " 'set up'"), QStringLiteral("set up"));
    m_a.window->guarded = true;
    // The result is kept in a variable so that the guard can be lifted before the second script
    // runs.
    const QString guardedResult = evaluateToString(*m_a.interpreter, whileGuarded);
    m_a.window->guarded = false;
    QCOMPARE(guardedResult + QLatin1Char('|') + evaluateToString(*m_a.interpreter, afterwards), expected);
    checkBalanced();
}

void SarvGlobalObjectTest::layerReadOnlyGlobalIgnoresScriptWrites()
{
    ExecState* exec = m_a.interpreter->globalExec();
    {
        EntryScope scope;
        // The attribute is given from C++, and a script must respect it just as it does one set by
        // script.
        m_a.window->put(exec, Identifier("fixed"), jsNumber(1), ReadOnly);
        m_a.window->put(exec, Identifier("free"), jsNumber(1));
    }
    QCOMPARE(evaluateToString(*m_a.interpreter, "fixed = 2; free = 2; [fixed, free].join()"), QStringLiteral("1,2"));
    // Repeats the writes from the same places in the code. The loop leaves free at 2 and fixed at
    // 1, so the sum is 3; a write getting through to fixed would make it 4.
    QCOMPARE(evaluateToString(*m_a.interpreter, "for (var i = 0; i < 3; i++) { fixed = i; free = i; } fixed + free"),
        QStringLiteral("3"));
    checkBalanced();
}

void SarvGlobalObjectTest::cppAndScriptAgree()
{
    ExecState* exec = m_a.interpreter->globalExec();
    EntryScope scope;
    m_a.window->put(exec, Identifier("fromCpp"), jsNumber(4));
    QCOMPARE(evaluateToString(*m_a.interpreter, "var fromScript = fromCpp * 2; status = 'set'; fromScript"),
        QStringLiteral("8"));
    QCOMPARE(m_a.window->get(exec, Identifier("fromScript")).toNumber(exec), 8.0);
    QCOMPARE(m_a.window->status, QStringLiteral("set"));
    QVERIFY(m_a.window->hasProperty(exec, Identifier("fromScript")));
    // The script declared this one with var, so it cannot be deleted, while the property put from
    // C++ with plain attributes can.
    QVERIFY(!m_a.window->deleteProperty(exec, Identifier("fromScript")));
    QVERIFY(m_a.window->deleteProperty(exec, Identifier("fromCpp")));
    QCOMPARE(evaluateToString(*m_a.interpreter, "typeof fromCpp"), QStringLiteral("undefined"));

    // Hidden names live apart from script globals.
    const Identifier hidden = Identifier::hidden("[[TestWindow.kept]]");
    // The script looks for the same text as an ordinary name and must not find it, although C++
    // reads the value back through the hidden identifier.
    m_a.window->putDirect(hidden, jsNumber(1), DontEnum | Internal);
    QCOMPARE(m_a.window->getDirect(hidden).toNumber(exec), 1.0);
    QCOMPARE(evaluateToString(*m_a.interpreter, "Object.getOwnPropertyNames(this).indexOf('[[TestWindow.kept]]')"),
        QStringLiteral("-1"));
    checkBalanced();
}

void SarvGlobalObjectTest::clearAndNewRealm()
{
    Interpreter& a = *m_a.interpreter;
    ExecState* exec = a.globalExec();
    QCOMPARE(evaluateToString(
                 a, "var old = 1; function oldFn() {} Array.prototype.extra = 1; status = 'kept'; typeof [].extra"),
        QStringLiteral("number"));
    // The other realm keeps its own reference to the window, to show later that the window object
    // outlives the change of page.
    QCOMPARE(evaluateToString(*m_b.interpreter, "var held = frameA; held.old"), QStringLiteral("1"));
    {
        EntryScope scope;
        m_a.window->putDirect(Identifier::hidden("[[TestWindow.kept]]"), jsNumber(1), DontEnum | Internal);
    }

    // Clearing comes first: it empties the window, and the setup that follows then puts fresh
    // built-ins on the same object.
    m_a.window->clearProperties();
    a.initGlobalObject();

    // Array.prototype.extra is checked as well as the globals, because it lives on a built-in
    // object and goes away only if the built-ins themselves are new.
    QCOMPARE(evaluateToString(a, "[typeof old, typeof oldFn, typeof [].extra, typeof Array.prototype.extra].join()"),
        QStringLiteral("undefined,undefined,undefined,undefined"));
    QVERIFY(m_a.window->getDirect(Identifier::hidden("[[TestWindow.kept]]")).isUndefined());
    // The table and its C++ state belong to the window, not to the page's globals.
    QCOMPARE(evaluateToString(a, "[status, open(), typeof parseInt, typeof Proxy].join()"),
        QStringLiteral("kept,the table's open,function,undefined"));
    QCOMPARE(evaluateToString(a, "function open() { return 'redeclared'; } var fresh = 'new'; open()"),
        QStringLiteral("redeclared"));
    // Another realm's reference to the window reaches the new page's globals.
    QCOMPARE(evaluateToString(*m_b.interpreter, "[held.fresh, typeof held.old, held === frameA].join()"),
        QStringLiteral("new,undefined,true"));
    QCOMPARE(a.globalObject(), static_cast<JSObject*>(m_a.window));
    Q_UNUSED(exec);
    // The earlier height belongs to the realm that was just replaced, so the baseline is read
    // again before comparing.
    m_topA = stackTop(a);
    checkBalanced();

    // A new document from inside the page's own script (a navigation the script starts): the running code
    // finishes on the realm it began in, which lives until it returns, and sees the cleared globals.
    TestNative::install(a, "renew", [this, &a](ExecState*, const List&) {
        m_a.window->clearProperties();
        a.initGlobalObject();
        return jsUndefined();
    });
    // After renew the global is cleared, so before is gone, but array literals in the running code
    // still use the old Array.prototype with its mark. The assignment to collectGarbage, an
    // ordinary variable here, lands on the cleared window.
    QCOMPARE(evaluateToString(a,
                 "var before = 1; Array.prototype.mark = 1; renew(); collectGarbage = 1;"
                 "[typeof before, typeof [].mark, collectGarbage].join()"),
        QStringLiteral("undefined,number,1"));
    a.collect();
    // A new script runs on the new realm, so the mark is gone. The variable assigned after renew
    // survives, while the renew function went with the other globals.
    QCOMPARE(evaluateToString(a, "[typeof before, typeof [].mark, typeof collectGarbage, typeof renew].join()"),
        QStringLiteral("undefined,undefined,number,undefined"));
    m_topA = stackTop(a);
    checkBalanced();
}

void SarvGlobalObjectTest::hiddenObjectFollowsItsSlot_data()
{
    // How the slot changes after its object was read once, and whether the replacement is read back.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("replaced");

    QTest::newRow("set again") << "setHiddenSlot" << true;
    QTest::newRow("put by the layer") << "put" << true;
    QTest::newRow("own map write") << "putDirect" << true;
    QTest::newRow("emptied") << "empty" << false;
    QTest::newRow("properties cleared for a new page") << "clearProperties" << false;
}

void SarvGlobalObjectTest::hiddenObjectFollowsItsSlot()
{
    QFETCH(QString, change);
    QFETCH(bool, replaced);
    ExecState* exec = m_a.interpreter->globalExec();
    const Identifier name = Identifier::hidden("[[TestWindow.prototype]]");
    EntryScope scope;
    JSObject* first = new Kept;
    m_a.window->setHiddenSlot(name, JSValue(first));
    // Read twice so that a repeated lookup is covered as well as the first one, before the slot
    // changes.
    QCOMPARE(m_a.window->hiddenObject(name), first);
    QCOMPARE(m_a.window->hiddenObject(name), first);
    // Another frame's global keeps its own objects under the same name.
    QVERIFY(!m_b.window->hiddenObject(name));

    // A different object from the first, so an answer remembered from before the change would show
    // up as a mismatch.
    JSObject* second = new Kept;
    if (change == QLatin1String("setHiddenSlot"))
        m_a.window->setHiddenSlot(name, JSValue(second));
    else if (change == QLatin1String("put"))
        m_a.window->put(exec, name, JSValue(second), DontEnum | Internal);
    else if (change == QLatin1String("putDirect"))
        m_a.window->putDirect(name, JSValue(second), DontEnum);
    else if (change == QLatin1String("empty"))
        m_a.window->setHiddenSlot(name, JSValue());
    else
        m_a.window->clearProperties();
    // The lookup for the object and the raw slot have to agree after each kind of change; when the
    // slot was emptied or cleared, both give null.
    QCOMPARE(m_a.window->hiddenObject(name), replaced ? second : nullptr);
    QCOMPARE(m_a.window->getHiddenSlot(name).getObject(), replaced ? second : nullptr);
    checkBalanced();
}

void SarvGlobalObjectTest::functionOfAnotherRealmResolvesItsGlobals_data()
{
    QTest::addColumn<QString>("codeInB");
    QTest::addColumn<QString>("codeInA");
    QTest::addColumn<QString>("expected");

    // The two frames hold different values under one name, so the answer shows whose globals the
    // function reads: B, where it was written.
    QTest::newRow("globals of the function's own realm") << "var who = 'B'; function whoami() { return who; }"
                                                         << "var who = 'A'; frameB.whoami()"
                                                         << "B";
    // The variable is declared in B, so the assignment finds that binding and nothing appears
    // under the name in A.
    QTest::newRow("assignments to its globals land in the function's realm")
        << "var memo; function remember(v) { memo = v; }"
        << "frameB.remember(3); [typeof memo, frameB.memo].join()"
        << "undefined,3";
    // An implicit global has no binding to find, so the engine makes it on the running thread's global.
    QTest::newRow("an implicit global of a direct call lands in the caller's realm")
        << "function implicit(v) { madeUp = v; }"
        << "frameB.implicit(3); [madeUp, typeof frameB.madeUp].join()"
        << "3,undefined";
    // Objects made inside the other realm's function, called directly, get the caller's prototypes.
    QTest::newRow("objects made in a direct call belong to the caller") << "function make() { return []; }"
                                                                        << "frameB.make() instanceof Array"
                                                                        << "true";
}

void SarvGlobalObjectTest::functionOfAnotherRealmResolvesItsGlobals()
{
    QFETCH(QString, codeInB);
    QFETCH(QString, codeInA);
    QFETCH(QString, expected);
    // B runs first because A's code calls into it. Its scripts hold nothing but declarations, so
    // their completion value is undefined.
    QCOMPARE(evaluateToString(*m_b.interpreter, codeInB), QStringLiteral("undefined"));
    QCOMPARE(evaluateToString(*m_a.interpreter, codeInA), expected);
    checkBalanced();
}

void SarvGlobalObjectTest::reentryThroughAHelperThread()
{
    Interpreter& a = *m_a.interpreter;
    Interpreter& b = *m_b.interpreter;
    // Each frame gets a native that evaluates text in the other, so nested strings of script can
    // build entries of the wanted depth.
    TestNative::install(
        b, "enterA", [&a](ExecState* exec, const List& args) { return evaluateFromNative(a, args, exec); });
    TestNative::install(
        a, "enterB", [&b](ExecState* exec, const List& args) { return evaluateFromNative(b, args, exec); });

    // A native of A entering B while A runs is an ordinary entry: B's thread is free.
    QCOMPARE(evaluateToString(a, "enterB('var declared = 1; typeof declared')"), QStringLiteral("number"));
    QCOMPARE(evaluateToString(b, "typeof declared"), QStringLiteral("number"));
    QCOMPARE(evaluateToString(a, "typeof declared"), QStringLiteral("undefined"));

    // B -> A -> B: B's thread is busy below A's, so the inner entry runs on a helper sharing B's globals.
    QCOMPARE(evaluateToString(b,
                 "var outer = 'B'; enterA(\"enterB('var nested = outer + 1; [nested, [] instanceof Array].join()')\")"),
        QStringLiteral("B1,true"));
    // The variable declared on the helper must be on B's global once the nesting has unwound, and
    // not on A's.
    QCOMPARE(evaluateToString(b, "nested"), QStringLiteral("B1"));
    QCOMPARE(evaluateToString(a, "typeof nested"), QStringLiteral("undefined"));

    // C++ calls with B's global exec pick a helper too, and errors come back as pending exceptions.
    TestNative::install(a, "callB", [&b](ExecState*, const List& args) {
        // B's exec is used for the call, not the one handed to the native, so that is where the
        // exception is pending.
        ExecState* exec = b.globalExec();
        JSObject* function = args.at(0).getObject();
        const JSValue result = function->call(exec, nullptr, List {jsNumber(2)});
        if (exec->hadException()) {
            const JSValue exception = exec->exception();
            // Cleared before the value is turned into text, so the conversion starts without a
            // pending error and B's exec is left clean for the outer scripts.
            exec->clearException();
            return jsString("<throw: " + exception.toString(exec).qstring() + ">");
        }
        return result;
    });
    // 2 is not greater than 2, so the function does not throw and returns 2 * 2 = 4.
    QCOMPARE(evaluateToString(b,
                 "function twice(x) { if (x > 2) throw new Error('big'); return x * 2; }"
                 "enterA('callB(frameB.twice)')"),
        QStringLiteral("4"));
    // Reading a missing property of the window gives undefined, while the bare undeclared name in
    // the next check throws a ReferenceError.
    QCOMPARE(evaluateToString(b, "enterA('callB(function(x) { return frameB.undefinedName; })')"),
        QStringLiteral("undefined"));
    QCOMPARE(evaluateToString(b, "enterA('callB(function(x) { return undeclaredName; })')"),
        QStringLiteral("<throw: ReferenceError: identifier 'undeclaredName' undefined>"));
    QCOMPARE(evaluateToString(b, "enterA('callB(function(x) { throw new TypeError(\"inner\"); })')"),
        QStringLiteral("<throw: TypeError: inner>"));
    // The helpers are kept for the next nesting; a second round reuses them.
    const std::size_t helpers = b.d_func()->helpers.size();
    QVERIFY(helpers >= 1);
    QCOMPARE(evaluateToString(b, "enterA(\"enterB('1 + 1')\")"), QStringLiteral("2"));
    // The count is unchanged after a further nested entry, so that entry did not add another
    // helper.
    QCOMPARE(b.d_func()->helpers.size(), helpers);
    checkBalanced();
}

void SarvGlobalObjectTest::nestedLoopEntryDuringANative()
{
    Interpreter& a = *m_a.interpreter;
    Interpreter& b = *m_b.interpreter;
    // A native that waits in an event loop, as a dialog or a synchronous request does, while a timer runs
    // script of both frames.
    QString fromA;
    QString fromB;
    // Capturing by reference works because the native runs inside the evaluate call below, while
    // these locals are still in scope.
    TestNative::install(a, "waitForTimers", [&](ExecState*, const List&) {
        QEventLoop loop;
        // The timer cannot fire until the loop runs, so its scripts start while the outer script
        // is suspended inside this native. The quit at the end is what lets the native return.
        QTimer::singleShot(0, &loop, [&] {
            fromA = evaluateToString(a, "var fromLoop = 'loop'; [fromLoop, typeof beforeWait].join()");
            fromB = evaluateToString(b, "frameA.fromLoop + '/' + frameA.beforeWait");
            loop.quit();
        });
        loop.exec();
        return jsUndefined();
    });
    // fromLoop is declared by the timer's script and read by the outer one after the wait, so a
    // lookup must see globals that appeared in the middle of a running script.
    QCOMPARE(evaluateToString(a, "var beforeWait = 'a'; waitForTimers(); fromLoop"), QStringLiteral("loop"));
    // beforeWait was assigned before the wait started, so the nested scripts of both frames
    // already see its value.
    QCOMPARE(fromA, QStringLiteral("loop,string"));
    QCOMPARE(fromB, QStringLiteral("loop/a"));
    checkBalanced();
}

namespace {

// Kept in statics because a Duktape C function receives just its context and captures nothing. The
// -1 start values match neither execution result, so a callback that did not run is noticed.
duk_context* s_threadA = nullptr;
duk_context* s_threadB = nullptr;
int s_busyResult = -1;
int s_currentResult = -1;

duk_ret_t doNothing(duk_context*)
{
    return 0;
}

duk_ret_t onB(duk_context*)
{
    // A is running below B but is not the current thread.
    duk_push_c_function(s_threadA, &doNothing, 0);
    // The protected call turns the refusal into a return code. Either way it leaves one value on
    // the stack, a result or an error, which the pop removes.
    s_busyResult = duk_pcall(s_threadA, 0);
    duk_pop(s_threadA);
    duk_push_c_function(s_threadB, &doNothing, 0);
    // The same empty function on the current thread is the control: it shows that the refusal
    // comes from the thread's state and not from the function.
    s_currentResult = duk_pcall(s_threadB, 0);
    duk_pop(s_threadB);
    return 0;
}

duk_ret_t onA(duk_context*)
{
    // Calling on B from within A makes B the current thread and leaves A busy beneath it, which is
    // the state onB needs.
    duk_push_c_function(s_threadB, &onB, 0);
    duk_pcall(s_threadB, 0);
    duk_pop(s_threadB);
    return 0;
}

} // namespace

// The engine refuses calls into a thread that runs lower on the stack without being current; this is what
// makes helper threads necessary.
void SarvGlobalObjectTest::busyThreadRefusesADirectCall()
{
    duk_context* heap = duk_create_heap(nullptr, nullptr, nullptr, nullptr, nullptr);
    // Each new thread stays on the stack of the heap's first context, which keeps it reachable for
    // the garbage collector while the test uses the raw pointers.
    duk_push_thread(heap);
    s_threadA = duk_get_context(heap, -1);
    duk_push_thread(heap);
    s_threadB = duk_get_context(heap, -1);
    duk_push_c_function(s_threadA, &onA, 0);
    QCOMPARE(duk_pcall(s_threadA, 0), DUK_EXEC_SUCCESS);
    duk_pop(s_threadA);
    QCOMPARE(s_busyResult, int(DUK_EXEC_ERROR));
    QCOMPARE(s_currentResult, int(DUK_EXEC_SUCCESS));
    // Frees the threads along with the heap, so the static pointers must not be used after this.
    duk_destroy_heap(heap);
}

QTEST_GUILESS_MAIN(SarvGlobalObjectTest)

#include "tst_global_object.moc"
