/*
 * Exercises the script heap from outside through memory limits, lifetime, pins, shutdown and
 * collection. The heap is static state shared by all interpreters in the process, so each test has
 * to leave it as it found it: the cap restored and no interpreter or pinned value left behind.
 * Most checks run a script and inspect its completion or text result. The missing-anchor check
 * needs a process that dies, so the executable starts itself again and main() picks the child's
 * path from an environment variable.
 */
#include "platform/sarv/collector.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/object.h"

#include "sarv_test_support.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

using namespace Sarv;

namespace {
const char* const childModeVariable = "SARV_HEAP_TEST_CHILD";
}

// The one heap: its memory cap, its lifetime and the rule that nothing C++ makes goes unanchored.
class SarvHeapTest : public QObject {
    Q_OBJECT

private slots:
    void allocationPastTheCapIsARangeError();
    void deepRecursionIsARangeError();
    // QtTest runs the slots in declaration order, and this one begins by requiring that no heap
    // exists, so interpreters and values of the earlier tests must be gone by then.
    void heapGoesWithItsLastUser();
    void shutdownLogsLeakedPinsAndDetaches();
    void objectWithoutScopeFailsTheAssertion();
    void collectAnswersWhetherItFreedSomething();
};

void SarvHeapTest::allocationPastTheCapIsARangeError()
{
    Interpreter interpreter;
    const std::size_t cap = Heap::memoryCap();
    // The cap is set relative to what is already allocated, leaving 16 * 1024 * 1024 = 16777216
    // bytes of headroom whatever the interpreter's own setup took.
    Heap::setMemoryCap(Heap::allocatedBytes() + 16 * 1024 * 1024);
    // Every pushed string is 999 x's plus the current length, and hoard keeps it reachable, so
    // collecting cannot make room and the endless loop has to hit the cap.
    const Completion completion = interpreter.evaluate(UString("hog.js"), 1,
        UString("var hoard = []; for (;;) hoard.push(new Array(1000).join('x') + hoard.length);"));
    // Restored before the first check, because a failing QCOMPARE returns at once and would leave
    // the small cap to the later tests.
    Heap::setMemoryCap(cap);
    QCOMPARE(completion.type, Throw);
    QCOMPARE(propertyText(interpreter, completion.value, "name"), QStringLiteral("RangeError"));
    // The process and the interpreter live on.
    QCOMPARE(evaluateToString(interpreter, "hoard = null; 1 + 1"), QStringLiteral("2"));
    QCOMPARE(Heap::memoryCap(), Heap::defaultMemoryCap);
}

void SarvHeapTest::deepRecursionIsARangeError()
{
    Interpreter interpreter;
    // Script recursion and recursion through the engine's natives both end in a RangeError.
    QCOMPARE(evaluateToString(interpreter,
                 "function down(n) { return 1 + down(n + 1); }"
                 "try { down(0); 'no error' } catch (e) { e.name }"),
        QStringLiteral("RangeError"));
    // String(o) calls toString, which calls String(o) again, so the recursion passes through the
    // native conversion on every round.
    QCOMPARE(evaluateToString(interpreter,
                 "var o = {}; o.toString = function() { return String(o); };"
                 "try { String(o); 'no error' } catch (e) { e.name }"),
        QStringLiteral("RangeError"));
}

void SarvHeapTest::heapGoesWithItsLastUser()
{
    QVERIFY(!Heap::exists());
    // Declared outside the block so that it outlives the interpreter and is the only thing left
    // holding the heap.
    JSValue kept;
    {
        Interpreter interpreter;
        QVERIFY(Heap::exists());
        kept = interpreter.evaluate(UString("keep.js"), 1, UString("({ kept: true })")).value;
        QVERIFY(kept.isObject());
    }
    // A pin holds the heap past its interpreter.
    QVERIFY(Heap::exists());
    kept = JSValue();
    QVERIFY(!Heap::exists());
}

void SarvHeapTest::shutdownLogsLeakedPinsAndDetaches()
{
    auto* interpreter = new Interpreter;
    // Stays in scope to the end of the function; locals are destroyed in reverse order, so this
    // value goes after the interpreter of the second heap.
    const JSValue leaked = interpreter->evaluate(UString("leak.js"), 1, UString("({ leaked: true })")).value;
    QVERIFY(leaked.isObject());
    // Must precede the shutdown: it swallows the expected warning, and the test fails if that
    // warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("pinned script objects still held"));
    Heap::shutdown();
    QVERIFY(!Heap::exists());
    // What outlives the heap is detached: it answers, but runs nothing.
    QCOMPARE(interpreter->evaluate(UString("after.js"), 1, UString("1")).type, Interrupted);
    QVERIFY(leaked.getObject()->get(interpreter->globalExec(), Identifier("leaked")).isUndefined());
    delete interpreter;
    QVERIFY(!Heap::exists());
    // A new heap comes with the next user.
    Interpreter next;
    QCOMPARE(evaluateToString(next, "'fresh'"), QStringLiteral("fresh"));
}

void SarvHeapTest::objectWithoutScopeFailsTheAssertion()
{
#ifdef QT_NO_DEBUG
    QSKIP("the anchoring assertion exists in debug builds only");
#else
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childModeVariable), QStringLiteral("unanchored"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    // Also false if the child could not start; the limit is 120000 ms, two minutes.
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY2(child.readAllStandardError().contains("not anchored"), "the assertion names the missing anchor");
#endif
}

void SarvHeapTest::collectAnswersWhetherItFreedSomething()
{
    Interpreter interpreter;
    QCOMPARE(evaluateToString(interpreter, "var a = {}, b = {}; a.b = b; b.a = a; a = b = null; 'ok'"),
        QStringLiteral("ok"));
    // The cycle goes on the first run; repeated runs settle on false.
    QVERIFY(interpreter.collect());
    int runs = 0;
    // Stops at the first false; if collect() kept answering true, runs would reach 10 and the
    // check below would fail.
    while (interpreter.collect() && runs < 10)
        ++runs;
    QVERIFY(runs < 10);
    QVERIFY(!Collector::collect());
}

// The child of the assertion test: creates an object with no scope open.
static int runUnanchoredChild()
{
    Interpreter interpreter;
    interpreter.constructEmptyObject(interpreter.globalExec());
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Decided before QtTest starts, so the child runs only the unanchored allocation and never the
    // tests, which would spawn further children.
    if (qEnvironmentVariable(childModeVariable) == QLatin1String("unanchored"))
        return runUnanchoredChild();
    SarvHeapTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_heap.moc"
