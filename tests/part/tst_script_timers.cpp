// The actions a page schedules with setTimeout and setInterval: ids, the minimum interval, repeats,
// clearing, pauses around dialogs, scripts switched off, long intervals and the time-limit question. The
// clock is the test's, and the timer handler is called directly, so nothing depends on real time; one
// test lets the real Qt timers run.

#include "bindings/window.h"
#include "bindings/window_qobject.h"
#include "part/orvel_part.h"
#include "part_fixture.h"
#include "platform/sarv/function.h"
#include "platform/sarv/global_object.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/list.h"
#include "questioning_interpreter.h"

#include <QTest>

#include <functional>

using namespace Sarv;

namespace {

qint64 s_now = 0;
QStringList s_messages;

// "advanceClock(ms)": a timer function that takes that long, as far as the timers can tell.
class AdvanceClock : public InternalFunctionImp {
public:
    AdvanceClock()
        : InternalFunctionImp(nullptr, Identifier("advanceClock"), 1)
    {
    }
    JSValue callAsFunction(ExecState* exec, JSObject*, const List& args) override
    {
        s_now += args.at(0).toInt32(exec);
        return JSValue();
    }
};

// A part whose scripts can be switched off without the new script environment that switching brings.
class SwitchablePart : public RecordingPart {
public:
    bool scriptsOff = false;
    bool jScriptEnabled() const override { return !scriptsOff && RecordingPart::jScriptEnabled(); }
};

QString run(OrvelPart* part, const QString& code)
{
    return part->executeScript(code).toString();
}

} // namespace

class ScriptTimersTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void idsCountFromOnePerDocument();
    void minimumInterval_data();
    void minimumInterval();
    void lateRepeatCatchesUpFromItsDueTime();
    void intervalClearedInsideItsOwnRun();
    void dueActionsRunByDueTime_data();
    void dueActionsRunByDueTime();
    void pausesNestAndShiftDueTimes_data();
    void pausesNestAndShiftDueTimes();
    void scriptsSwitchedOffDropTheAction();
    void longIntervalIsThatLong();
    void blockedEngineDefersTheRun();
    void timerMethods_data();
    void timerMethods();
    void timerErrorsAreReported();
    void realTimersRun();

private:
    WindowQObject* owner() const;
    // Moves the clock to the time and lets the timer handler run what is due.
    void fireAt(qint64 time);

    SwitchablePart* m_part = nullptr;
};

void ScriptTimersTest::init()
{
    s_now = 1000;
    WindowQObject::setClock([] { return s_now; });
    m_part = new SwitchablePart;
    loadPage(m_part, QStringLiteral("http://a.example.org/"));
    run(m_part, QStringLiteral("var log = [];"));
    Window* window = Window::retrieveWindow(m_part);
    QVERIFY(window);
    EntryScope scope;
    window->put(window->interpreter()->globalExec(), Identifier("advanceClock"), JSValue(new AdvanceClock), Internal);
}

void ScriptTimersTest::cleanup()
{
    delete m_part;
    m_part = nullptr;
    WindowQObject::setClock(WindowQObject::Clock());
}

WindowQObject* ScriptTimersTest::owner() const
{
    Window* window = Window::retrieveWindow(m_part);
    return window ? window->timerOwner() : nullptr;
}

void ScriptTimersTest::fireAt(qint64 time)
{
    s_now = time;
    owner()->timerEvent(nullptr);
}

void ScriptTimersTest::idsCountFromOnePerDocument()
{
    QCOMPARE(run(m_part, QStringLiteral("setTimeout('log.push(1)', 50)")), QStringLiteral("1"));
    QCOMPARE(run(m_part, QStringLiteral("setInterval('log.push(2)', 50)")), QStringLiteral("2"));
    QCOMPARE(run(m_part, QStringLiteral("clearTimeout(1); setTimeout('log.push(3)', 50)")), QStringLiteral("3"));
    // A new document has a new owner: ids start again, and the old page's actions are gone.
    loadPage(m_part, QStringLiteral("http://a.example.org/next"));
    QVERIFY(owner()->scheduledActions().isEmpty());
    QCOMPARE(run(m_part, QStringLiteral("var log = []; setTimeout('log.push(4)', 50)")), QStringLiteral("1"));
    fireAt(s_now + 50);
    QCOMPARE(run(m_part, QStringLiteral("log.join()")), QStringLiteral("4"));
}

void ScriptTimersTest::minimumInterval_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("effective");
    QTest::newRow("0") << 0 << 10;
    QTest::newRow("negative") << -50 << 10;
    QTest::newRow("10") << 10 << 10;
    QTest::newRow("11") << 11 << 11;
}

void ScriptTimersTest::minimumInterval()
{
    QFETCH(int, requested);
    QFETCH(int, effective);
    run(m_part, QStringLiteral("setTimeout(function () { log.push('ran') }, %1)").arg(requested));
    QCOMPARE(owner()->armedDelay(), effective);
    const qint64 start = s_now;
    fireAt(start + effective - 1);
    QCOMPARE(run(m_part, QStringLiteral("log.length")), QStringLiteral("0"));
    // Not yet due, so the owner armed the rest of the wait.
    QCOMPARE(owner()->armedDelay(), 1);
    fireAt(start + effective);
    QCOMPARE(run(m_part, QStringLiteral("log.join()")), QStringLiteral("ran"));
    QVERIFY(owner()->scheduledActions().isEmpty());
    QCOMPARE(owner()->armedDelay(), -1);
}

void ScriptTimersTest::lateRepeatCatchesUpFromItsDueTime()
{
    // Each run takes 150 ms of a 100 ms interval.
    const qint64 start = s_now;
    run(m_part, QStringLiteral("setInterval(function () { log.push(1); advanceClock(150); }, 100)"));
    fireAt(start + 100);
    QCOMPARE(owner()->scheduledActions().first()->dueTime(), start + 200);
    // Already due: the next handler run comes at once and runs it again.
    QCOMPARE(owner()->armedDelay(), 0);
    owner()->timerEvent(nullptr);
    QCOMPARE(run(m_part, QStringLiteral("log.length")), QStringLiteral("2"));
    QCOMPARE(owner()->scheduledActions().first()->dueTime(), start + 300);
}

void ScriptTimersTest::intervalClearedInsideItsOwnRun()
{
    run(m_part, QStringLiteral("var n = 0, id = setInterval(function () { if (++n == 3) clearInterval(id); }, 10);"));
    for (int i = 1; i <= 5; ++i)
        fireAt(s_now + 10);
    QCOMPARE(run(m_part, QStringLiteral("n")), QStringLiteral("3"));
    // The action went once its own run was over (the sanitizers watch that nothing reads it afterwards).
    QVERIFY(owner()->scheduledActions().isEmpty());
}

void ScriptTimersTest::dueActionsRunByDueTime_data()
{
    // The page schedules and then stays busy (advanceClock) past every due time, so that one handler
    // run finds them all due at once.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("logged");
    QTest::newRow("set later, due sooner") << "setTimeout(function () { log.push('a') }, 20);"
                                              "setTimeout(function () { log.push('b') }, 10); advanceClock(50)"
                                           << "b,a";
    QTest::newRow("ties in the order of setting") << "setTimeout(function () { log.push('a') }, 30);"
                                                     "setTimeout(function () { log.push('b') }, 30);"
                                                     "setTimeout(function () { log.push('c') }, 30); advanceClock(50)"
                                                  << "a,b,c";
    // Both come due at 20: the one set first runs first, though its requested delay was 0.
    QTest::newRow("minimum interval ties with its equal") << "setTimeout(function () { log.push('ten') }, 10);"
                                                             "advanceClock(10);"
                                                             "setTimeout(function () { log.push('zero') }, 0);"
                                                             "advanceClock(40)"
                                                          << "ten,zero";
    QTest::newRow("code and functions alike") << "setTimeout(\"log.push('code')\", 40);"
                                                 "setInterval(function () { log.push('interval') }, 25);"
                                                 "setTimeout(function () { log.push('soon') }, 15); advanceClock(45)"
                                              << "soon,interval,code";
    // Scheduled while the page was busy: due times count from when each call was made.
    QTest::newRow("set during the busy time") << "setTimeout(function () { log.push('first') }, 40); advanceClock(5);"
                                                 "setTimeout(function () { log.push('second') }, 10); advanceClock(50)"
                                              << "second,first";
}

void ScriptTimersTest::dueActionsRunByDueTime()
{
    QFETCH(QString, code);
    QFETCH(QString, logged);
    run(m_part, code);
    owner()->timerEvent(nullptr);
    QCOMPARE(run(m_part, QStringLiteral("log.join()")), logged);
}

void ScriptTimersTest::pausesNestAndShiftDueTimes_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("pauseAt");
    QTest::addColumn<int>("resumeAt");
    QTest::addColumn<int>("due");
    // Times from the scheduling call.
    QTest::newRow("due after the pause, shifted by its length") << 50 << 20 << 200 << 230;
    QTest::newRow("came due during the pause: 5 ms after it") << 10 << 50 << 60 << 65;
    QTest::newRow("shifted exactly to the floor") << 10 << 5 << 10 << 15;
}

void ScriptTimersTest::pausesNestAndShiftDueTimes()
{
    QFETCH(int, interval);
    QFETCH(int, pauseAt);
    QFETCH(int, resumeAt);
    QFETCH(int, due);
    const qint64 start = s_now;
    run(m_part, QStringLiteral("setTimeout(function () { log.push('ran') }, %1)").arg(interval));
    s_now = start + pauseAt;
    owner()->pauseTimers();
    owner()->pauseTimers();
    // Paused: nothing runs and nothing is armed.
    fireAt(start + resumeAt);
    QCOMPARE(owner()->armedDelay(), -1);
    owner()->resumeTimers();
    // The inner dialog closed; the outer is still open.
    QCOMPARE(owner()->scheduledActions().first()->dueTime(), start + interval);
    owner()->resumeTimers();
    QCOMPARE(owner()->scheduledActions().first()->dueTime(), start + due);
    QCOMPARE(run(m_part, QStringLiteral("log.length")), QStringLiteral("0"));
    fireAt(start + due - 1);
    QCOMPARE(run(m_part, QStringLiteral("log.length")), QStringLiteral("0"));
    fireAt(start + due);
    QCOMPARE(run(m_part, QStringLiteral("log.join()")), QStringLiteral("ran"));
}

void ScriptTimersTest::scriptsSwitchedOffDropTheAction()
{
    run(m_part, QStringLiteral("setInterval(function () { log.push('ran') }, 10)"));
    m_part->scriptsOff = true;
    fireAt(s_now + 10);
    QVERIFY(owner()->scheduledActions().isEmpty());
    m_part->scriptsOff = false;
    QCOMPARE(run(m_part, QStringLiteral("log.length")), QStringLiteral("0"));
}

void ScriptTimersTest::longIntervalIsThatLong()
{
    const qint64 hour = 3600 * 1000;
    const qint64 start = s_now;
    run(m_part, QStringLiteral("setInterval(function () { log.push(1) }, 25 * 3600 * 1000)"));
    QCOMPARE(owner()->armedDelay(), int(25 * hour));
    fireAt(start + 24 * hour);
    fireAt(start + 25 * hour - 1);
    QCOMPARE(run(m_part, QStringLiteral("log.length")), QStringLiteral("0"));
    fireAt(start + 25 * hour);
    QCOMPARE(run(m_part, QStringLiteral("log.length")), QStringLiteral("1"));
    QCOMPARE(owner()->scheduledActions().first()->dueTime(), start + 50 * hour);
}

void ScriptTimersTest::blockedEngineDefersTheRun()
{
    run(m_part, QStringLiteral("setTimeout(function () { log.push('ran') }, 10)"));
    s_now += 10;
    bool asked = false;
    bool ranWhileAsked = true;
    int delayWhileAsked = -1;
    QuestioningInterpreter busy;
    busy.whileAsking = [&] {
        asked = true;
        owner()->timerEvent(nullptr);
        ranWhileAsked = owner()->scheduledActions().isEmpty();
        delayWhileAsked = owner()->armedDelay();
    };
    busy.setTimeoutTime(50);
    busy.startTimeoutCheck();
    QCOMPARE(busy.evaluate(UString("busy.js"), 1, UString("while (true) {}")).type, Interrupted);
    busy.stopTimeoutCheck();
    QVERIFY(asked);
    QVERIFY(!ranWhileAsked);
    QCOMPARE(delayWhileAsked, 100);
    // Once the question is answered the action runs.
    owner()->timerEvent(nullptr);
    QCOMPARE(run(m_part, QStringLiteral("log.join()")), QStringLiteral("ran"));
}

void ScriptTimersTest::timerMethods_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("answer");
    // The interval of each scheduled action, then what the actions logged once they were all due.
    QTest::addColumn<QList<int>>("intervals");
    QTest::addColumn<QString>("logged");
    QTest::newRow("no arguments") << "typeof setTimeout()"
                                  << "undefined" << QList<int> {} << "";
    QTest::newRow("code string alone") << "setTimeout(\"log.push('code')\")"
                                       << "1" << QList<int> {10} << "code";
    // The function alone gets no arguments, not the interval.
    QTest::newRow("function alone") << "setTimeout(function () { log.push(arguments.length) })"
                                    << "1" << QList<int> {10} << "0";
    QTest::newRow("interval with the function alone runs once")
        << "setInterval(function () { log.push('once:' + arguments.length) })"
        << "1" << QList<int> {10} << "once:0";
    QTest::newRow("function with extra arguments")
        << "setTimeout(function (a, b) { log.push(a + b, arguments.length) }, 20, 'x', 'y')"
        << "1" << QList<int> {20} << "xy,2";
    QTest::newRow("string object schedules nothing") << "typeof setTimeout(new String('log.push(1)'), 10)"
                                                     << "undefined" << QList<int> {} << "";
    QTest::newRow("plain object schedules nothing") << "typeof setInterval({}, 10)"
                                                    << "undefined" << QList<int> {} << "";
    QTest::newRow("interval string is converted") << "setInterval(\"log.push('i')\", '30')"
                                                  << "1" << QList<int> {30} << "i";
    QTest::newRow("clearTimeout of an unknown id") << "var t = setTimeout('log.push(1)', 10); clearTimeout(t + 5);"
                                                      " clearTimeout(); clearInterval('x'); t"
                                                   << "1" << QList<int> {10} << "1";
    QTest::newRow("clearInterval clears a timeout") << "clearInterval(setTimeout('log.push(1)', 10)); 'none'"
                                                    << "none" << QList<int> {} << "";
}

void ScriptTimersTest::timerMethods()
{
    QFETCH(QString, code);
    QFETCH(QString, answer);
    QFETCH(QList<int>, intervals);
    QFETCH(QString, logged);
    QCOMPARE(run(m_part, code), answer);
    QList<int> scheduled;
    for (const ScheduledAction* action : owner()->scheduledActions())
        scheduled.append(action->interval());
    QCOMPARE(scheduled, intervals);
    fireAt(s_now + 1000);
    QCOMPARE(run(m_part, QStringLiteral("log.join()")), logged);
}

void ScriptTimersTest::timerErrorsAreReported()
{
    run(m_part,
        QStringLiteral("setTimeout(function () { null.x }, 10); setTimeout('missingName()', 20);"
                       "setTimeout(function () { log.push('after') }, 30)"));
    s_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { s_messages.append(message); });
    fireAt(s_now + 30);
    qInstallMessageHandler(previous);
    QCOMPARE(run(m_part, QStringLiteral("log.join()")), QStringLiteral("after"));
    // The code's error and the function's throw are each reported as any evaluation's error, in the
    // order the timers ran, and the timers after them run.
    const QStringList reported = s_messages.filter(QStringLiteral("Script error"));
    QCOMPARE(reported.size(), 2);
    QVERIFY2(reported[0].contains(QStringLiteral("TypeError")), qPrintable(reported[0]));
    QVERIFY2(reported[1].contains(QStringLiteral("missingName")), qPrintable(reported[1]));
}

void ScriptTimersTest::realTimersRun()
{
    WindowQObject::setClock(WindowQObject::Clock());
    run(m_part,
        QStringLiteral("setTimeout(\"log.push('timeout')\", 0);"
                       "var n = 0, id = setInterval(function () { log.push('interval'); if (++n == 3)"
                       " clearInterval(id); }, 15);"));
    QTRY_COMPARE(run(m_part, QStringLiteral("log.length")), QStringLiteral("4"));
    QCOMPARE(run(m_part, QStringLiteral("log.join()")), QStringLiteral("timeout,interval,interval,interval"));
    QVERIFY(owner()->scheduledActions().isEmpty());
}

QTEST_MAIN(ScriptTimersTest)

#include "tst_script_timers.moc"
