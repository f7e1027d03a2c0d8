/*
 * Drives DOM exceptions from both sides: C++ calls raiseDOMException() and inspects the pending
 * exception on the ExecState, while scripts call a sample object's raise() and inspect what they
 * catch. Most checks reduce a script's result to one string, so a single comparison covers several
 * properties. The data-driven tests take their cases from the matching _data functions. Test
 * functions build their own ScriptFrame, so globals and prototypes don't carry over between cases.
 * A pending exception stays on its ExecState until cleared, so tests that raise from C++ clear it
 * before going on.
 */
#include "binding_test_support.h"

#include "bindings/binding_conversions.h"
#include "bindings/dom_exception_objects.h"
#include "platform/sarv/error.h"
#include "platform/sarv/heap.h"

#include <QtTest>

using namespace Sarv;

// What a page catches: DOM error codes raised as exceptions of their family, the exception objects'
// constants and pseudo-constructors.
class DOMExceptionsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest pairs a slot with the one of the same name plus _data and runs it once per row, so
    // the two names must change together.
    void raisedCodes_data();
    void raisedCodes();
    void pendingExceptionIsKept();
    void raisedFromAMethodReachesScript();
    void constantsAndInstanceof_data();
    void constantsAndInstanceof();
    void constructorsCannotBeCalled_data();
    void constructorsCannotBeCalled();
    void objectsAreMadeOncePerInterpreter();
};

// Raw codes carry their family as an offset, and script sees the code with that offset taken off:
// 2001 becomes 1 in the 2000 range, 4051 becomes 51 in the 4000 range. Plain DOM codes stay as
// they are.
void DOMExceptionsTest::raisedCodes_data()
{
    // Column names and types must match the QFETCH calls in raisedCodes(), and each row streams
    // its values in this order.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("familyCode");
    QTest::addColumn<QString>("className");
    QTest::newRow("DOM") << 8 << "DOM Exception"
                         << "NOT_FOUND_ERR" << 8 << "DOMException";
    QTest::newRow("DOM, last code") << 26 << "DOM Exception"
                                    << "ENCODING_ERR" << 26 << "DOMException";
    QTest::newRow("range") << 2001 << "DOM Range Exception"
                           << "BAD_BOUNDARYPOINTS_ERR" << 1 << "RangeException";
    // The first code of a family comes out as 0 (1000 - 1000). That is still a real exception,
    // unlike a raw code of 0, which raises nothing.
    QTest::newRow("CSS") << 1000 << "CSS Exception"
                         << "SYNTAX_ERR" << 0 << "Error";
    QTest::newRow("events") << 3000 << "DOM Events Exception"
                            << "UNSPECIFIED_EVENT_TYPE_ERR" << 0 << "Error";
    QTest::newRow("XPath") << 4051 << "XPath Exception"
                           << "INVALID_EXPRESSION_ERR" << 51 << "Error";
    // A number without a name still raises an exception: the message falls back to a fixed text,
    // and the number and family are kept. 77 lies past the last DOM code, 26.
    QTest::newRow("unknown") << 77 << "DOM Exception"
                             << "(unknown exception code)" << 77 << "DOMException";
    QTest::newRow("unknown range") << 2500 << "DOM Range Exception"
                                   << "(unknown exception code)" << 500 << "RangeException";
}

void DOMExceptionsTest::raisedCodes()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(int, familyCode);
    QFETCH(QString, className);
    ScriptFrame script;
    ExecState* exec = script.exec();
    EntryScope scope;
    raiseDOMException(exec, code);
    QVERIFY(exec->hadException());
    JSObject* error = exec->exception().getObject();
    QVERIFY(error);
    // The error is held in a local by now. Left pending, it would also make the final check for
    // code 0 fail.
    exec->clearException();
    script.setGlobal("caught", JSValue(error));
    // The class name shows only in the default toString text, so the error is passed through a
    // script global to read it there.
    QCOMPARE(script.evaluate("Object.prototype.toString.call(caught)"), "[object " + className + "]");
    script.evaluate("caught = null");
    QCOMPARE(error->get(exec, Identifier("name")).toString(exec).qstring(), name);
    QCOMPARE(error->get(exec, Identifier("message")).toString(exec).qstring(), message);
    const JSValue codeValue = error->get(exec, Identifier("code"));
    // getNumber() is only meaningful on a number, so the type is checked first. The expected int
    // is then cast because QCOMPARE wants both sides to have the same type.
    QVERIFY(codeValue.isNumber());
    QCOMPARE(codeValue.getNumber(), double(familyCode));
    // The families without an object of their own are errors of this realm.
    if (className == QLatin1String("Error"))
        QCOMPARE(error->prototype().getObject(), script.interpreter->builtinErrorPrototype(GeneralError));
    // Nothing for 0.
    raiseDOMException(exec, 0);
    QVERIFY(!exec->hadException());
}

// The first exception wins, whether it is an ordinary TypeError or a DOM one. Comparing pointers
// shows that the very same object is still pending, not an equal copy.
void DOMExceptionsTest::pendingExceptionIsKept()
{
    ScriptFrame script;
    ExecState* exec = script.exec();
    EntryScope scope;
    JSObject* first = throwError(exec, TypeError, UString("first"));
    raiseDOMException(exec, 8);
    QCOMPARE(exec->exception().getObject(), first);
    // Without this, 2002 would be dropped as well, range would equal first, and the second half
    // would pass without testing a pending DOM exception.
    exec->clearException();
    raiseDOMException(exec, 2002);
    JSObject* range = exec->exception().getObject();
    raiseDOMException(exec, 1000);
    QCOMPARE(exec->exception().getObject(), range);
    exec->clearException();
}

void DOMExceptionsTest::raisedFromAMethodReachesScript()
{
    ScriptFrame script;
    const SampleRef sample("s");
    {
        EntryScope scope;
        script.setGlobal("s", wrapSample(script.exec(), sample.impl));
    }
    QCOMPARE(script.evaluate("try { s.raise(3); 'no' } catch (e) {"
                             " [e instanceof DOMException, e.name, e.message, e.code,"
                             "  e.code === DOMException.HIERARCHY_REQUEST_ERR].join() }"),
        QStringLiteral("true,DOM Exception,HIERARCHY_REQUEST_ERR,3,true"));
    // 2002 gives code 2, the value of INVALID_NODE_TYPE_ERR, which the caught object itself can
    // reach. The two families are unrelated: a RangeException is no DOMException.
    QCOMPARE(script.evaluate("try { s.raise(2002) } catch (e) {"
                             " [e instanceof RangeException, e instanceof DOMException, e.code,"
                             "  e.INVALID_NODE_TYPE_ERR].join() }"),
        QStringLiteral("true,false,2,2"));
    // A CSS error has no constructor of its own to test against, so it is checked as a plain
    // Error. Its string form is the name, a colon and the message.
    QCOMPARE(script.evaluate("try { s.raise(1001) } catch (e) {"
                             " [e instanceof Error, e.name, e.message, e.code, String(e)].join('|') }"),
        QStringLiteral("true|CSS Exception|INVALID_MODIFICATION_ERR|1|CSS Exception: INVALID_MODIFICATION_ERR"));
    // The error was made while the script ran: it blames the script, not C++.
    QCOMPARE(script.evaluate("try { s.raise(4052) } catch (e) { e.fileName + ':' + e.lineNumber }"),
        QStringLiteral("test.js:1"));
    // A code of 0 raises nothing and the member's result stands.
    QCOMPARE(script.evaluate("s.raise(0)"), QStringLiteral("ignored"));
    // Locals are destroyed in reverse order, so sample goes before script. The global lets go of
    // the wrapper while both still exist.
    script.evaluate("s = null");
}

void DOMExceptionsTest::constantsAndInstanceof_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first and last DOM constants through the constructor")
        << "[DOMException.INDEX_SIZE_ERR, DOMException.ENCODING_ERR, DOMException.prototype.NOT_FOUND_ERR].join()"
        << "1,26,8";
    QTest::newRow("range constants") << "[RangeException.BAD_BOUNDARYPOINTS_ERR, RangeException.INVALID_NODE_TYPE_ERR]"
                                        ".join()"
                                     << "1,2";
    QTest::newRow("caught object reaches the constants")
        << "try { s.raise(1) } catch (e) { [e.INDEX_SIZE_ERR, e.ENCODING_ERR, e instanceof DOMException].join() }"
        << "1,26,true";
    // The writes and deletes are silently ignored because this is not strict code. They go to the
    // prototype and the reads through the constructor, which inherits from it, so a change that
    // took effect would show.
    QTest::newRow("constants are read-only and permanent")
        << "DOMException.prototype.INDEX_SIZE_ERR = 5; delete DOMException.prototype.INDEX_SIZE_ERR;"
           " RangeException.prototype.BAD_BOUNDARYPOINTS_ERR = 9; [DOMException.INDEX_SIZE_ERR,"
           " RangeException.BAD_BOUNDARYPOINTS_ERR].join()"
        << "1,1";
    // Had the assignment worked, SYNTAX_ERR would be looked up on an empty object and typeof would
    // give "undefined".
    QTest::newRow("prototype is read-only")
        << "DOMException.prototype = {}; delete DOMException.prototype; typeof DOMException.prototype.SYNTAX_ERR"
        << "number";
    QTest::newRow("other objects are no instances")
        << "[{} instanceof DOMException, new Error() instanceof RangeException, s instanceof DOMException].join()"
        << "false,false,false";
    // Object.keys returns own enumerable names only. Sorting keeps the row independent of property
    // order.
    QTest::newRow("constants are listed") << "Object.keys(RangeException.prototype).sort().join()"
                                          << "BAD_BOUNDARYPOINTS_ERR,INVALID_NODE_TYPE_ERR";
    QTest::newRow("class names") << "[Object.prototype.toString.call(DOMException), String(DOMException)].join()"
                                 << "[object DOMException],[object DOMException]";
    // At top level, this is the global object. The row counts its own property names that contain
    // a dot, enumerable or not, and expects none.
    QTest::newRow("hidden names stay hidden")
        << "Object.getOwnPropertyNames(this).filter(function(n) { return n.indexOf('.') >= 0 }).length"
        << "0";
}

void DOMExceptionsTest::constantsAndInstanceof()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    ScriptFrame script;
    const SampleRef sample("s");
    {
        EntryScope scope;
        script.setGlobal("s", wrapSample(script.exec(), sample.impl));
    }
    QCOMPARE(script.evaluate(code), expected);
    script.evaluate("s = null");
}

void DOMExceptionsTest::constructorsCannotBeCalled_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("call DOMException") << "DOMException(1)";
    QTest::newRow("construct DOMException") << "new DOMException(1)";
    QTest::newRow("call RangeException") << "RangeException()";
    QTest::newRow("construct RangeException") << "new RangeException()";
}

void DOMExceptionsTest::constructorsCannotBeCalled()
{
    QFETCH(QString, code);
    ScriptFrame script;
    // If the call returned normally, the result would be 'no error'; an exception of another type
    // would give "false". Both differ from "true".
    QCOMPARE(script.evaluate("try { " + code + "; 'no error' } catch (e) { e instanceof TypeError }"),
        QStringLiteral("true"));
}

void DOMExceptionsTest::objectsAreMadeOncePerInterpreter()
{
    ScriptFrame a;
    ScriptFrame b;
    EntryScope scope;
    QCOMPARE(DOMExceptionProto::self(a.exec()), DOMExceptionProto::self(a.exec()));
    QCOMPARE(DOMExceptionPseudoCtor::self(a.exec()), DOMExceptionPseudoCtor::self(a.exec()));
    // Two frames must not share these objects, or a script in one could affect the other and
    // instanceof would accept foreign exceptions.
    QVERIFY(DOMExceptionProto::self(a.exec()) != DOMExceptionProto::self(b.exec()));
    QVERIFY(RangeExceptionPseudoCtor::self(a.exec()) != RangeExceptionPseudoCtor::self(b.exec()));
    // Each frame's exceptions come with that frame's prototype.
    raiseDOMException(b.exec(), 5);
    QCOMPARE(b.exec()->exception().getObject()->prototype().getObject(), DOMExceptionProto::self(b.exec()));
    b.exec()->clearException();
    // The constructor's own prototype link leads to the constants, its "prototype" is that object.
    JSObject* constructor = DOMExceptionPseudoCtor::self(a.exec());
    // Two separate links: the inherited one lets DOMException.INDEX_SIZE_ERR resolve, while the
    // "prototype" property is what instanceof looks for in an object's chain.
    QCOMPARE(constructor->prototype().getObject(), DOMExceptionProto::self(a.exec()));
    QCOMPARE(constructor->get(a.exec(), Identifier("prototype")).getObject(), DOMExceptionProto::self(a.exec()));
}

// Supplies a main() that runs the slots without a GUI application. The moc include after it is
// needed because the Q_OBJECT class is declared in a source file, not a header.
QTEST_GUILESS_MAIN(DOMExceptionsTest)

#include "tst_dom_exceptions.moc"
