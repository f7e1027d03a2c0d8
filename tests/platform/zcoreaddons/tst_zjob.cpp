/*
 * Runs a small timer-driven job through the ways a job can end: on its own with or without an
 * error, by a quiet kill, and by a kill that reports a result. Signal spies count the result and
 * finished signals, and a guarded pointer shows when the job has deleted itself. The last test
 * checks that the window recorded for a job is forgotten once that window is destroyed.
 */
#include "platform/zcoreaddons/zjob.h"
#include "platform/zjobwidgets/zjob_widgets.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

// Ends after a short timer with the given error code.
class TimerJob : public ZJob {
    Q_OBJECT
public:
    explicit TimerJob(int errorCode = 0, int delayMs = 10)
        : m_errorCode(errorCode)
        , m_delayMs(delayMs)
    {
    }
    // The timer can fire only while an event loop runs, so a test that calls kill() straight after
    // start() always gets there first.
    void start() override { m_timer = startTimer(m_delayMs); }
    void finishTwice()
    {
        emitResult();
        emitResult();
    }
    bool killed = false;

protected:
    void timerEvent(QTimerEvent*) override
    {
        // QObject timers repeat until stopped, so without this a later event could end the job
        // again.
        killTimer(m_timer);
        setError(m_errorCode);
        // The text is left empty for code 0, as execReportsSuccess() expects an empty
        // errorString() on success.
        setErrorText(m_errorCode ? QStringLiteral("went wrong") : QString());
        emitResult();
    }
    bool doKill() override
    {
        killed = true;
        killTimer(m_timer);
        return true;
    }

private:
    int m_errorCode;
    int m_delayMs;
    int m_timer = 0;
};

} // namespace

class TestZJob : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void execReportsSuccess_data();
    void execReportsSuccess();
    void resultOnlyOnce();
    void quietKillSendsNoResult();
    void killWithResult();
    void killAfterFinishChangesNothing();
    void suspendNeedsSupport();
    void windowIsRecordedWeakly();
};

void TestZJob::execReportsSuccess_data()
{
    QTest::addColumn<int>("error");
    QTest::newRow("success") << 0;
    QTest::newRow("failure") << 150;
}

void TestZJob::execReportsSuccess()
{
    QFETCH(int, error);
    auto* job = new TimerJob(error);
    QPointer<TimerJob> guard(job);
    QSignalSpy results(job, &ZJob::result);
    QCOMPARE(job->exec(), error == 0);
    // Still readable after exec; deleted by the event loop afterwards.
    QVERIFY(guard);
    QCOMPARE(job->error(), error);
    QCOMPARE(job->errorString().isEmpty(), error == 0);
    QCOMPARE(results.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 1000);
}

void TestZJob::resultOnlyOnce()
{
    auto* job = new TimerJob;
    QSignalSpy results(job, &ZJob::result);
    QSignalSpy finished(job, &ZJob::finished);
    job->finishTwice();
    QCOMPARE(results.count(), 1);
    QCOMPARE(finished.count(), 1);
    QVERIFY(job->isFinished());
}

void TestZJob::quietKillSendsNoResult()
{
    auto* job = new TimerJob(0, 20);
    QPointer<TimerJob> guard(job);
    QSignalSpy results(job, &ZJob::result);
    QSignalSpy finished(job, &ZJob::finished);
    job->start();
    QVERIFY(job->kill()); // quietly is the default
    QVERIFY(job->killed);
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 1000);
    // Checked after the job is gone, so a late result would have been counted too.
    QCOMPARE(results.count(), 0);
    QCOMPARE(finished.count(), 1);
}

void TestZJob::killWithResult()
{
    auto* job = new TimerJob(0, 1000);
    QSignalSpy results(job, &ZJob::result);
    job->start();
    QVERIFY(job->kill(ZJob::EmitResult));
    // No event loop runs in this test, so the signal has to come from inside kill().
    QCOMPARE(results.count(), 1);
    QCOMPARE(job->error(), int(ZJob::KilledJobError));
}

void TestZJob::killAfterFinishChangesNothing()
{
    auto* job = new TimerJob;
    QSignalSpy results(job, &ZJob::result);
    // Has to come before exec(): the finished job is used again below and deleted by hand.
    job->setAutoDelete(false);
    QVERIFY(job->exec());
    QVERIFY(job->kill(ZJob::EmitResult));
    QCOMPARE(results.count(), 1);
    QCOMPARE(job->error(), 0);
    // doKill() is not reached for a job that has already finished.
    QVERIFY(!job->killed);
    delete job;
}

void TestZJob::suspendNeedsSupport()
{
    TimerJob job;
    // The job lives on the stack, so it must not delete itself.
    job.setAutoDelete(false);
    QVERIFY(!job.suspend());
    QVERIFY(!job.isSuspended());
    QVERIFY(!job.resume());
}

void TestZJob::windowIsRecordedWeakly()
{
    TimerJob job;
    job.setAutoDelete(false);
    QCOMPARE(ZJobWidgets::window(&job), static_cast<QWidget*>(nullptr));
    auto* window = new QWidget;
    ZJobWidgets::setWindow(&job, window);
    QCOMPARE(ZJobWidgets::window(&job), window);
    delete window;
    QCOMPARE(ZJobWidgets::window(&job), static_cast<QWidget*>(nullptr));
    ZJobWidgets::setWindow(nullptr, nullptr); // no job: nothing to record
}

// The offscreen platform plugin of Qt 5.15 leaks its screen at exit, which the leak checker
// reports; a job's window needs no more than the minimal platform.
int main(int argc, char** argv)
{
    // Qt reads this variable while the application object is constructed, so it has to be set
    // first.
    qputenv("QT_QPA_PLATFORM", "minimal");
    QApplication app(argc, argv);
    TestZJob test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_zjob.moc"
