/*
 * Checks how errors and results cross between script and C++. Most tests evaluate a snippet in a
 * fresh interpreter and inspect the returned completion, whose value is the thrown object when its
 * type is Throw. Others call a function or conversion from C++, where a failure is left pending on
 * the exec instead and has to be cleared before the next step. Line expectations follow from the
 * base line handed to the evaluation plus the line breaks ahead of the failing code.
 */
#include "platform/sarv/error.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/list.h"
#include "platform/sarv/native_object.h"

#include "sarv_test_support.h"

#include <QtTest>

using namespace Sarv;

// Errors in both directions, with the document lines and URLs the error dialog reports.
class SarvErrorsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row,
    // so the two names must change together.
    void errorsReportDocumentLines_data();
    void errorsReportDocumentLines();
    void functionCalledLaterReportsItsOwnScript();
    void scriptErrorComesBackPending();
    void pendingErrorIsCaughtByScript();
    void errorKinds_data();
    void errorKinds();
    void functionFromHandlerText();
    void thisValue();
    void completionValues();
};

void SarvErrorsTest::errorsReportDocumentLines_data()
{
    QTest::addColumn<int>("baseLine");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lineNumber");

    // The expected line is the base line plus the line breaks before the failing statement, so
    // code on its first line reports the base line itself: 41 stays 41.
    QTest::newRow("undefined function") << 41 << "undefinedFn()"
                                        << "ReferenceError" << 41;
    // Two line breaks precede the bad statement, so 11 + 2 gives 13. The whole text fails to
    // compile, yet the error must still name the line within it.
    QTest::newRow("syntax error on the third line") << 11 << "var a = 1;\nvar b = 2;\nvar c = ;"
                                                    << "SyntaxError" << 13;
    QTest::newRow("built-in native on line 2") << 1 << "var x = 1;\nJSON.parse('{');"
                                               << "SyntaxError" << 2;
    QTest::newRow("engine type error on line 2") << 1 << "var x = null;\nx.property;"
                                                 << "TypeError" << 2;
    // The leading empty lines count too: 100 + 2 gives 102.
    QTest::newRow("thrown by script") << 100 << "\n\nthrow new RangeError('r');"
                                      << "RangeError" << 102;
    QTest::newRow("base line 1") << 1 << "undefinedFn()"
                                 << "ReferenceError" << 1;
}

void SarvErrorsTest::errorsReportDocumentLines()
{
    QFETCH(int, baseLine);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(int, lineNumber);

    Interpreter interpreter;
    const UString url("http://example.test/page.html");
    // An uncaught error does not surface as a pending exception here; it comes back as the
    // completion's value, and the property checks below read from that object.
    const Completion completion = interpreter.evaluate(url, baseLine, UString(code));
    QCOMPARE(completion.type, Throw);
    QCOMPARE(propertyText(interpreter, completion.value, "name"), name);
    QCOMPARE(propertyText(interpreter, completion.value, "fileName"), url.qstring());
    QCOMPARE(propertyText(interpreter, completion.value, "lineNumber"), QString::number(lineNumber));
    // The error dialog reads "sourceURL" and prints "line + 1".
    QCOMPARE(propertyText(interpreter, completion.value, "sourceURL"), url.qstring());
    QCOMPARE(propertyText(interpreter, completion.value, "line"), QString::number(lineNumber - 1));
    // Neither accessor shows up when the error is listed.
    interpreter.globalObject()->put(interpreter.globalExec(), Identifier("err"), completion.value);
    // The error is first put on the global as err, because the enumeration has to be done by
    // script. An indexOf result of -1 means the loop did not meet the key.
    QCOMPARE(evaluateToString(interpreter, "var keys = []; for (var k in err) keys.push(k); keys.indexOf('line')"),
        QStringLiteral("-1"));
}

void SarvErrorsTest::functionCalledLaterReportsItsOwnScript()
{
    Interpreter interpreter;
    // Only the declaration runs here, so the completion is normal although the body would fail.
    // The body's second line is 5 + 1 = 6 in a.js.
    QCOMPARE(interpreter.evaluate(UString("a.js"), 5, UString("function f() {\n  undefinedThing();\n}")).type, Normal);
    const Completion completion = interpreter.evaluate(UString("b.js"), 100, UString("f()"));
    QCOMPARE(completion.type, Throw);
    QCOMPARE(propertyText(interpreter, completion.value, "fileName"), QStringLiteral("a.js"));
    QCOMPARE(propertyText(interpreter, completion.value, "lineNumber"), QStringLiteral("6"));
}

void SarvErrorsTest::scriptErrorComesBackPending()
{
    Interpreter interpreter;
    ExecState* exec = interpreter.globalExec();
    // The parentheses make the function an expression, so it becomes the completion value and can
    // be called from C++ without a global name.
    const Completion made = interpreter.evaluate(
        UString("thrower.js"), 1, UString("(function(x) { if (x) throw new RangeError('boom'); return 3; })"));
    JSObject* function = made.value.getObject();
    QVERIFY(function && function->implementsCall());

    // The same function first returns normally, which shows that a successful call leaves nothing
    // pending before the throwing call is tried.
    QCOMPARE(function->call(exec, nullptr, List {jsBoolean(false)}).toNumber(exec), 3.0);
    QVERIFY(!exec->hadException());

    const JSValue result = function->call(exec, nullptr, List {jsBoolean(true)});
    // A failed call returns undefined, which a successful one may also return, so callers have to
    // ask hadException to tell the two apart.
    QVERIFY(result.isUndefined());
    QVERIFY(exec->hadException());
    QCOMPARE(propertyText(interpreter, exec->exception(), "name"), QStringLiteral("RangeError"));
    QCOMPARE(propertyText(interpreter, exec->exception(), "message"), QStringLiteral("boom"));
    // The exception stays on the exec until it is cleared. Left in place, it would make the later
    // hadException checks pass without a new error.
    exec->clearException();

    // A conversion that runs throwing script gives its fallback with the error pending.
    const Completion object = interpreter.evaluate(UString("thrower.js"), 1,
        UString("({ valueOf: function() { throw 'no number'; },"
                "   toString: function() { throw 'no string'; } })"));
    // The fallbacks differ by conversion: NaN for a number, a null string for text and 0 for an
    // integer. A result of 0 alone therefore does not show that the conversion worked.
    QVERIFY(std::isnan(object.value.toNumber(exec)));
    QCOMPARE(exec->exception().toString(exec), UString("no number"));
    exec->clearException();
    QVERIFY(object.value.toString(exec).isNull());
    QCOMPARE(exec->exception().toString(exec), UString("no string"));
    exec->clearException();
    QCOMPARE(object.value.toInt32(exec), 0);
    QVERIFY(exec->hadException());
    exec->clearException();
}

void SarvErrorsTest::pendingErrorIsCaughtByScript()
{
    // An error C++ makes belongs to the realm of the exec and is an ordinary value for script.
    Interpreter interpreter;
    ExecState* exec = interpreter.globalExec();
    EntryScope scope;
    // The error is both returned and left pending, and the two must be the same object.
    JSObject* error = throwError(exec, TypeError, UString("from C++"));
    QVERIFY(error);
    QVERIFY(exec->hadException());
    QCOMPARE(exec->exception().getObject(), error);
    // The object is stored before the pending state is cleared, so script can rethrow it later
    // from an ordinary variable.
    interpreter.globalObject()->put(exec, Identifier("made"), exec->exception());
    exec->clearException();
    QCOMPARE(
        evaluateToString(interpreter, "try { throw made; } catch (e) { (e instanceof TypeError) + ':' + e.message }"),
        QStringLiteral("true:from C++"));
}

void SarvErrorsTest::errorKinds_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");

    // The cast to int lets the enum value travel through an int column; the test casts it back to
    // ErrorType.
    QTest::newRow("0 general") << int(GeneralError) << "Error";
    QTest::newRow("1 eval") << int(EvalError) << "EvalError";
    QTest::newRow("2 range") << int(RangeError) << "RangeError";
    QTest::newRow("3 reference") << int(ReferenceError) << "ReferenceError";
    QTest::newRow("4 syntax") << int(SyntaxError) << "SyntaxError";
    QTest::newRow("5 type") << int(TypeError) << "TypeError";
    QTest::newRow("6 URI") << int(URIError) << "URIError";
}

void SarvErrorsTest::errorKinds()
{
    QFETCH(int, type);
    QFETCH(QString, name);

    Interpreter interpreter;
    Interpreter otherRealm;
    ExecState* exec = interpreter.globalExec();
    EntryScope scope;
    // Creating an error, unlike throwError, must leave nothing pending.
    const JSValue error(Error::create(exec, ErrorType(type), UString("message text")));
    QVERIFY(!exec->hadException());
    QCOMPARE(propertyText(interpreter, error, "name"), name);
    QCOMPARE(propertyText(interpreter, error, "message"), QStringLiteral("message text"));
    // Comparing prototype objects by identity proves the realm; the name alone would match in
    // either interpreter.
    QCOMPARE(error.getObject()->prototype().getObject(), interpreter.builtinErrorPrototype(ErrorType(type)));
    // Of this realm, not another's.
    QVERIFY(error.getObject()->prototype().getObject() != otherRealm.builtinErrorPrototype(ErrorType(type)));
}

void SarvErrorsTest::functionFromHandlerText()
{
    Interpreter interpreter;
    ExecState* exec = interpreter.globalExec();
    EntryScope scope;
    FunctionConstructor* constructor = interpreter.builtinFunction();

    // The last string in the list is the body and those before it are parameter names. This body
    // ends in a line comment, which would swallow a closing brace put on the same line, so getting
    // 41 + 1 = 42 shows that the body is closed properly.
    JSObject* handler = constructor->construct(exec, List {jsString("event"), jsString("return event + 1; // done")},
        Identifier("onclick"), UString("page.html"), 7);
    QVERIFY(handler);
    QVERIFY(!exec->hadException());
    QCOMPARE(handler->call(exec, nullptr, List {jsNumber(41)}).toNumber(exec), 42.0);
    QCOMPARE(handler->get(exec, Identifier("name")).toString(exec), UString("onclick"));

    // The body's lines are document lines, at run time and at compile time.
    JSObject* failing = constructor->construct(exec, List {jsString("event"), jsString("var a;\nundefinedFn();")},
        Identifier("onload"), UString("page.html"), 7);
    QVERIFY(failing);
    failing->call(exec, nullptr, List());
    QVERIFY(exec->hadException());
    QCOMPARE(propertyText(interpreter, exec->exception(), "lineNumber"), QStringLiteral("8"));
    QCOMPARE(propertyText(interpreter, exec->exception(), "fileName"), QStringLiteral("page.html"));
    exec->clearException();

    // Text that does not compile gives a null function with the error pending, so a caller must
    // check the result before using it.
    QCOMPARE(
        constructor->construct(exec, List {jsString("if (")}, Identifier("onclick"), UString("page.html"), 3), nullptr);
    QVERIFY(exec->hadException());
    QCOMPARE(propertyText(interpreter, exec->exception(), "name"), QStringLiteral("SyntaxError"));
    exec->clearException();
}

void SarvErrorsTest::thisValue()
{
    Interpreter interpreter;
    ExecState* exec = interpreter.globalExec();
    EntryScope scope;
    JSObject* object = interpreter.constructEmptyObject(exec);
    const JSValue held(object);
    object->put(exec, Identifier("tag"), jsString("node"));
    // Passing an object as the last argument changes what `this` means for the program but not
    // where its declarations go.
    const Completion completion
        = interpreter.evaluate(UString("this.js"), 1, UString("var declared = 1; this.tag"), held);
    QCOMPARE(completion.type, Normal);
    QCOMPARE(completion.value.toString(exec), UString("node"));
    // Program code still declares on the global.
    QVERIFY(interpreter.globalObject()->hasProperty(exec, Identifier("declared")));
    QVERIFY(!object->hasProperty(exec, Identifier("declared")));
    // Without a this, the global object is this.
    QCOMPARE(evaluateToString(interpreter, "this === Function('return this')()"), QStringLiteral("true"));
}

void SarvErrorsTest::completionValues()
{
    Interpreter interpreter;
    // The completion value is that of the last expression statement run, even inside a block, so
    // the branch taken supplies it.
    QCOMPARE(evaluateToString(interpreter, "var x = 3; if (x) { 'then'; } else { 'else'; }"), QStringLiteral("then"));
    const Completion empty = interpreter.evaluate(UString("empty.js"), 1, UString(""));
    // A program with no statements still completes normally, with undefined as its value.
    QCOMPARE(empty.type, Normal);
    QVERIFY(empty.value.isUndefined());
    // A thrown primitive is the completion's value.
    const Completion thrown = interpreter.evaluate(UString("throw.js"), 1, UString("throw 42"));
    QCOMPARE(thrown.type, Throw);
    QCOMPARE(thrown.value.toNumber(interpreter.globalExec()), 42.0);
    // Many leading lines compile without trouble.
    const Completion far = interpreter.evaluate(UString("far.js"), 100000, UString("undefinedFn()"));
    QCOMPARE(propertyText(interpreter, far.value, "lineNumber"), QStringLiteral("100000"));
}

// Runs without a GUI application. The moc output is included after it because the Q_OBJECT class
// is declared in this source file.
QTEST_GUILESS_MAIN(SarvErrorsTest)
#include "tst_errors.moc"
