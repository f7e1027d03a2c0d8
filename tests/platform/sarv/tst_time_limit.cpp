#include "platform/sarv/function.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/list.h"

#include "sarv_test_support.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <time.h>

using namespace Sarv;

// The time limit, lowered to a few tens of milliseconds, with a test answer in place of the question.
class SarvTimeLimitTest : public QObject {
    Q_OBJECT

private slots:
    void endlessLoopIsInterrupted_data();
    void endlessLoopIsInterrupted();
    void continueAsksAgainAfterAnotherLimit();
    void scriptWithinTheLimitIsNotAsked();
    void innerStoppedEntryLetsOuterOneGoOn();
    void outerEntryHasItsLimitAnewAfterAnInnerStop();
    void listenerStoppedInsideAScriptLetsTheScriptGoOn();
    void blockedDispatcherTimeDoesNotCount();
    void workBeforeTheEntryDoesNotCount();
    void scriptRunInsideTheDispatchersWaitCounts();
    void entriesAreRefusedWhileTheQuestionIsOpen();
};

namespace {

// A host function that runs its argument as a listener is run: armed with a short limit of its own. It
// answers whether the call was stopped.
class ArmedCaller : public InternalFunctionImp {
public:
    explicit ArmedCaller(ExecState* exec)
        : InternalFunctionImp(exec->interpreter()->builtinFunctionPrototype(), Identifier("armed"), 1)
    {
    }
    JSValue callAsFunction(ExecState* exec, JSObject*, const List& args) override
    {
        Interpreter* interpreter = exec->interpreter();
        JSObject* listener = args.at(0).getObject();
        if (!listener)
            return JSValue();
        const unsigned outerLimit = interpreter->timeoutTime();
        interpreter->setTimeoutTime(50);
        interpreter->startTimeoutCheck();
        listener->call(exec, nullptr, List());
        interpreter->stopTimeoutCheck();
        interpreter->setTimeoutTime(outerLimit);
        const bool stopped = exec->completionType() == Interrupted;
        exec->clearCompletionType();
        return jsString(stopped ? "stopped" : "ran");
    }
};

} // namespace

static Completion runArmed(TestInterpreter& interpreter, const char* code, unsigned limit = 50)
{
    interpreter.setTimeoutTime(limit);
    interpreter.startTimeoutCheck();
    const Completion completion = interpreter.evaluate(UString("loop.js"), 1, UString(code));
    interpreter.stopTimeoutCheck();
    return completion;
}

void SarvTimeLimitTest::endlessLoopIsInterrupted_data()
{
    QTest::addColumn<QString>("code");

    QTest::newRow("bare loop") << "while (true) {}";
    QTest::newRow("inside try/catch") << "for (;;) { try { while (true) {} } catch (e) {} }";
    QTest::newRow("catch loops on") << "try { while (true) {} } catch (e) { while (true) {} }";
    QTest::newRow("inside finally") << "try { while (true) {} } finally { while (true) {} }";
    QTest::newRow("in a called function") << "function spin() { for (var i = 0; ; ++i) {} } spin();";
}

void SarvTimeLimitTest::endlessLoopIsInterrupted()
{
    QFETCH(QString, code);

    TestInterpreter interpreter;
    QElapsedTimer clock;
    clock.start();
    const Completion completion = runArmed(interpreter, code.toUtf8().constData());
    QCOMPARE(completion.type, Interrupted);
    QVERIFY(completion.value.isUndefined());
    QCOMPARE(interpreter.asked, 1);
    // Both clocks count whole milliseconds, so the limit can end up to one short on this one.
    QVERIFY(clock.elapsed() >= 50 - 1);
    QVERIFY(!interpreter.globalExec()->hadException());
    // The interpreter is usable at once afterwards, and the stopped state is gone.
    QCOMPARE(
        evaluateToString(interpreter, "var n = 0; for (var i = 0; i < 1000; ++i) n += i; n"), QStringLiteral("499500"));
}

void SarvTimeLimitTest::continueAsksAgainAfterAnotherLimit()
{
    TestInterpreter interpreter;
    interpreter.answer = [](int round) { return round >= 3; };
    QElapsedTimer clock;
    clock.start();
    const Completion completion = runArmed(interpreter, "while (true) {}", 40);
    QCOMPARE(completion.type, Interrupted);
    QCOMPARE(interpreter.asked, 3);
    // Each "continue" granted a whole new limit.
    QVERIFY(clock.elapsed() >= 3 * (40 - 1));
}

void SarvTimeLimitTest::scriptWithinTheLimitIsNotAsked()
{
    TestInterpreter interpreter;
    const Completion completion = runArmed(interpreter, "var s = 0; for (var i = 0; i < 100000; ++i) s += i; s", 10000);
    QCOMPARE(completion.type, Normal);
    QCOMPARE(completion.value.toNumber(interpreter.globalExec()), 4999950000.0);
    QCOMPARE(interpreter.asked, 0);
}

void SarvTimeLimitTest::innerStoppedEntryLetsOuterOneGoOn()
{
    TestInterpreter outer;
    TestInterpreter inner;
    outer.setTimeoutTime(60000);
    outer.startTimeoutCheck();
    QCOMPARE(evaluateToString(outer, "var before = 1; before"), QStringLiteral("1"));
    // A listener-like call armed in its turn, stopped by its own limit.
    const Completion stopped = runArmed(inner, "while (true) {}");
    QCOMPARE(stopped.type, Interrupted);
    QCOMPARE(inner.asked, 1);
    // The outer entry still has time: it goes on.
    const Completion goesOn = outer.evaluate(UString("outer.js"), 1, UString("before + 1"));
    outer.stopTimeoutCheck();
    QCOMPARE(goesOn.type, Normal);
    QCOMPARE(goesOn.value.toNumber(outer.globalExec()), 2.0);
    QCOMPARE(outer.asked, 0);
}

void SarvTimeLimitTest::outerEntryHasItsLimitAnewAfterAnInnerStop()
{
    TestInterpreter outer;
    TestInterpreter inner;
    outer.setTimeoutTime(200);
    outer.startTimeoutCheck();
    // The inner script runs past the outer limit before it is stopped.
    QCOMPARE(runArmed(inner, "while (true) {}", 300).type, Interrupted);
    QCOMPARE(inner.asked, 1);
    // The outer script is not asked about at once for the time the stopped one took.
    const Completion goesOn
        = outer.evaluate(UString("outer.js"), 1, UString("var t = Date.now(); while (Date.now() - t < 50) {} 'done'"));
    outer.stopTimeoutCheck();
    QCOMPARE(goesOn.type, Normal);
    QCOMPARE(outer.asked, 0);
}

void SarvTimeLimitTest::listenerStoppedInsideAScriptLetsTheScriptGoOn()
{
    TestInterpreter interpreter;
    {
        EntryScope scope;
        interpreter.globalObject()->put(
            interpreter.globalExec(), Identifier("armed"), JSValue(new ArmedCaller(interpreter.globalExec())));
    }
    interpreter.setTimeoutTime(60000);
    interpreter.startTimeoutCheck();
    // Script -> C++ -> script: the inner armed call is stopped, the outer script goes on.
    const Completion completion = interpreter.evaluate(
        UString("page.js"), 1, UString("var r = armed(function() { while (true) {} }); r + ' then ' + (1 + 1)"));
    interpreter.stopTimeoutCheck();
    QCOMPARE(completion.type, Normal);
    QCOMPARE(completion.value.toString(interpreter.globalExec()).qstring(), QStringLiteral("stopped then 2"));
    QCOMPARE(interpreter.asked, 1);
}

void SarvTimeLimitTest::blockedDispatcherTimeDoesNotCount()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QVERIFY(dispatcher);
    const char* busyLoop = "var t = Date.now(); while (Date.now() - t < 150) {} 'done'";

    // Waiting that the dispatcher reports as blocked (a dialog, a synchronous request) is not counted.
    {
        TestInterpreter interpreter;
        interpreter.answer = [](int) { return false; };
        interpreter.setTimeoutTime(300);
        interpreter.startTimeoutCheck();
        emit dispatcher->aboutToBlock();
        QThread::msleep(400);
        emit dispatcher->awake();
        const Completion completion = interpreter.evaluate(UString("busy.js"), 1, UString(busyLoop));
        interpreter.stopTimeoutCheck();
        QCOMPARE(completion.type, Normal);
        QCOMPARE(interpreter.asked, 0);
    }
    // Nor does the same wait unreported: the limit counts the time the thread works.
    {
        TestInterpreter interpreter;
        interpreter.answer = [](int) { return false; };
        interpreter.setTimeoutTime(300);
        interpreter.startTimeoutCheck();
        QThread::msleep(400);
        const Completion completion = interpreter.evaluate(UString("busy.js"), 1, UString(busyLoop));
        interpreter.stopTimeoutCheck();
        QCOMPARE(completion.type, Normal);
        QCOMPARE(interpreter.asked, 0);
    }
}

// The thread works outside any script, as layout or parsing does between two listener calls: the entry
// armed afterwards is charged from its own start, not from an earlier reading of the processor time.
void SarvTimeLimitTest::workBeforeTheEntryDoesNotCount()
{
    TestInterpreter interpreter;
    interpreter.answer = [](int) { return false; };
    QCOMPARE(runArmed(interpreter, "1").type, Normal);
    auto busyMs = [] {
        timespec used {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
        return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
    };
    const qint64 start = busyMs();
    volatile unsigned sink = 0;
    while (busyMs() - start < 120)
        sink = sink + 1;
    // Some 20 ms of the entry's own, past many checks, against a limit of 50.
    const Completion completion
        = runArmed(interpreter, "var t = Date.now(); while (Date.now() - t < 20) {} 'done'", 50);
    QCOMPARE(completion.type, Normal);
    QCOMPARE(interpreter.asked, 0);
}

// The glib dispatcher announces its wait, then runs the timers and input it found, and reports awake only
// after them: a script it runs that way is running, not waiting.
void SarvTimeLimitTest::scriptRunInsideTheDispatchersWaitCounts()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QVERIFY(dispatcher);
    TestInterpreter interpreter;
    interpreter.answer = [](int) { return false; };
    emit dispatcher->aboutToBlock();
    const Completion completion
        = runArmed(interpreter, "var t = Date.now(); while (Date.now() - t < 300) {} 'done'", 50);
    emit dispatcher->awake();
    QCOMPARE(completion.type, Normal);
    QVERIFY(interpreter.asked >= 1);
}

void SarvTimeLimitTest::entriesAreRefusedWhileTheQuestionIsOpen()
{
    TestInterpreter interpreter;
    TestInterpreter other;
    ComplType nested = Normal;
    ComplType nestedOther = Normal;
    bool blocked = false;
    interpreter.whileAsking = [&] {
        blocked = Interpreter::isScriptBlocked();
        nested = interpreter.evaluate(UString("nested.js"), 1, UString("1 + 1")).type;
        nestedOther = other.evaluate(UString("nested.js"), 1, UString("1 + 1")).type;
    };
    QVERIFY(!Interpreter::isScriptBlocked());
    QCOMPARE(runArmed(interpreter, "while (true) {}").type, Interrupted);
    QVERIFY(blocked);
    QCOMPARE(nested, Interrupted);
    QCOMPARE(nestedOther, Interrupted);
    // Afterwards everything runs.
    QVERIFY(!Interpreter::isScriptBlocked());
    QCOMPARE(evaluateToString(interpreter, "1 + 1"), QStringLiteral("2"));
    QCOMPARE(evaluateToString(other, "2 + 2"), QStringLiteral("4"));
}

QTEST_GUILESS_MAIN(SarvTimeLimitTest)
#include "tst_time_limit.moc"
