/*
 * Runs a browser's "fetch, find the type, then show, save or open" path against a local HTTP
 * server and a private desktop. TestRun stands in for the browser and notes what the run reports,
 * while BrowserRunTest installs hooks that answer the open-or-save question, choose the save path
 * and swallow message boxes, so nothing waits for a user. Tests set the answer after creating a
 * run and before the event loop turns, because the question is asked from inside foundMimeType().
 * The outcome is then read from the run, the download folder, the recorder's file and the server's
 * request count.
 */
#include "desktop_fixture.h"
#include "tests/common/http_fixture.h"

#include "platform/rulo/file_copy_job.h"
#include "platform/rulo/job.h"
#include "platform/vessa/browser_open_or_save_question.h"
#include "platform/vessa/browser_run.h"
#include "platform/vessa/part.h"
#include "platform/zwidgetsaddons/zmessage_box.h"

#include <QApplication>
#include <QFile>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using Request = HttpFixture::Request;
using Response = HttpFixture::Response;
using Vessa::BrowserOpenOrSaveQuestion;
using Vessa::BrowserRun;

namespace {

// A browser's run: records the type; for a type it cannot show it goes through the
// save-or-open handling, opening with the chosen application as a browser would.
class TestRun : public BrowserRun {
    Q_OBJECT
public:
    TestRun(const QUrl& url, const Vessa::BrowserArguments& browserArguments = Vessa::BrowserArguments(),
        bool hideErrorDialog = true)
        : BrowserRun(url, Vessa::OpenUrlArguments(), browserArguments, nullptr, nullptr, false, false, hideErrorDialog)
    {
        // The tests keep their runs on the stack and read them after they finish, so a run must
        // not delete itself.
        setAutoDelete(false);
    }
    bool embeds = true;
    QString type;
    bool jobSuspended = false;
    int result = -1;
    QString service;

protected:
    // With embeds set, the run ends here as if the browser showed the page. Otherwise
    // handleNonEmbeddable() decides: Handled ends the run, NotHandled with a service passes the
    // type on to ZRun to start that application, and NotHandled without one just ends it. Delayed
    // matches no branch on purpose: the run is still busy and finishes by itself.
    void foundMimeType(const QString& mimeType) override
    {
        type = mimeType;
        // Sampled before the run is finished or handed on, since those steps may change the job.
        // No job counts as not suspended.
        jobSuspended = job() && job()->isSuspended();
        if (embeds) {
            setFinished(true);
            return;
        }
        ZService::Ptr selected;
        result = handleNonEmbeddable(mimeType, &selected);
        service = selected ? selected->desktopEntryName() : QString();
        if (result == Handled) {
            setFinished(true);
        } else if (result == NotHandled && selected) {
            setPreferredService(selected->desktopEntryName());
            // Calls ZRun directly, stepping over BrowserRun, and needs the preferred service set
            // first.
            ZRun::foundMimeType(mimeType);
        } else if (result == NotHandled) {
            setFinished(true);
        }
    }
};

} // namespace

class BrowserRunTest : public QObject {
    Q_OBJECT
public:
    explicit BrowserRunTest(DesktopFixture* desktop)
        : m_desktop(desktop)
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void htmlIsFoundWithTheTransferWaiting();
    void unknownTypeSaved();
    void cancelled();
    void openedWithChosenApplication();
    void postedAnswerOpenedByTheRun();
    void errors_data();
    void errors();
    void saveUrlUsingRuloSendsMetaData();

private:
    bool waitForRun(TestRun& run);

    // Borrowed from main(), which keeps it alive longer than the test object.
    DesktopFixture* m_desktop;
    HttpFixture m_server;
    QList<BrowserOpenOrSaveQuestion::Request> m_questions;
    // Read by the question hook at the moment of asking, so a test can still set it after its run
    // is constructed.
    BrowserOpenOrSaveQuestion::Answer m_answer;
    QStringList m_messages;
    QTemporaryDir m_downloads;
};

void BrowserRunTest::initTestCase()
{
    // Keeps a proxy configured on the machine from catching requests meant for the local server.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY(m_server.start());
    m_server.route(QStringLiteral("/page"), [](const Request&) {
        Response r;
        r.header("Content-Type", "text/html; charset=utf-8");
        r.body = "<p>hello</p>";
        return r;
    });
    m_server.route(QStringLiteral("/report"), [](const Request& request) {
        Response r;
        r.header("Content-Type", "application/x-orvel-unknown")
            .header("Content-Disposition", "attachment; filename=\"report.bin\"");
        // Echoes method and body, so a test can tell how the report was fetched: a GET without a
        // body gives "report body GET " with a trailing space, a POST of a=1 gives "report body
        // POST a=1".
        r.body = "report body " + request.method + ' ' + request.body;
        return r;
    });
    m_desktop->installRecorder(QStringLiteral("recorder"));
    BrowserOpenOrSaveQuestion::setTestHook([this](const BrowserOpenOrSaveQuestion::Request& request) {
        m_questions.append(request);
        return m_answer;
    });
    // Saves land in the temporary folder under the suggested name, so a wrong suggestion shows up
    // as a missing file.
    BrowserRun::setSaveDestinationTestHook([this](const QUrl&, const QString& suggested) {
        return QUrl::fromLocalFile(m_downloads.filePath(suggested.isEmpty() ? QStringLiteral("unnamed") : suggested));
    });
    ZMessageBox::setTestHook([this](const ZMessageBox::Request& request) {
        m_messages.append(request.text);
        return ZMessageBox::Answer();
    });
}

void BrowserRunTest::init()
{
    m_questions.clear();
    m_messages.clear();
    m_answer = BrowserOpenOrSaveQuestion::Answer();
    m_server.clearRequests();
    // Tests take the existence of this file as proof that the application was started, so one left
    // by an earlier test would mislead them.
    QFile::remove(m_desktop->recordPath(QStringLiteral("recorder")));
}

void BrowserRunTest::cleanup()
{
    for (const QString& name : QDir(m_downloads.path()).entryList(QDir::Files))
        QFile::remove(m_downloads.filePath(name));
}

// Returns true for a finished run and for a failed one, so callers check hasError() or result
// themselves. The spies see only signals sent from now on; call it before the event loop has had a
// chance to run.
bool BrowserRunTest::waitForRun(TestRun& run)
{
    QSignalSpy finished(&run, &ZRun::finished);
    QSignalSpy failed(&run, &ZRun::error);
    return QTest::qWaitFor([&] { return finished.count() + failed.count() > 0; }, 10000);
}

void BrowserRunTest::htmlIsFoundWithTheTransferWaiting()
{
    TestRun run(m_server.url(QStringLiteral("/page")));
    QSignalSpy finished(&run, &ZRun::finished);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(run.type, QStringLiteral("text/html"));
    // The type is known while the transfer is held back, which leaves the body for whoever shows
    // the page.
    QVERIFY(run.jobSuspended);
    QVERIFY(!run.hasError());
    QVERIFY(m_questions.isEmpty());
}

void BrowserRunTest::unknownTypeSaved()
{
    TestRun run(m_server.url(QStringLiteral("/report")));
    run.embeds = false;
    m_answer.result = BrowserOpenOrSaveQuestion::Save;
    QVERIFY(waitForRun(run));
    QCOMPARE(run.result, int(BrowserRun::Handled));
    QCOMPARE(m_questions.size(), 1);
    QCOMPARE(m_questions.first().mimeType, QStringLiteral("application/x-orvel-unknown"));
    QCOMPARE(m_questions.first().suggestedFileName, QStringLiteral("report.bin"));
    QVERIFY(m_questions.first().serverSuggestsSave);
    QVERIFY(run.serverSuggestsSave());

    const QString saved = m_downloads.filePath(QStringLiteral("report.bin"));
    const auto contents = [&saved] {
        QFile file(saved);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The run counts as finished once the save is handed over, while the copy may still be
    // writing. Until the file can be opened the lambda gives an empty array, and the comparison is
    // retried.
    QTRY_COMPARE(contents(), QByteArray("report body GET "));
    QVERIFY(!QFile::exists(m_desktop->recordPath(QStringLiteral("recorder"))));
}

void BrowserRunTest::cancelled()
{
    TestRun run(m_server.url(QStringLiteral("/report")));
    run.embeds = false;
    m_answer.result = BrowserOpenOrSaveQuestion::Cancel;
    QVERIFY(waitForRun(run));
    QCOMPARE(run.result, int(BrowserRun::Handled));
    QCOMPARE(m_questions.size(), 1);
    // Gives a save or an application started by mistake time to leave its trace before the checks
    // for absence.
    QTest::qWait(200);
    QVERIFY(QDir(m_downloads.path()).entryList(QDir::Files).isEmpty());
    QVERIFY(!QFile::exists(m_desktop->recordPath(QStringLiteral("recorder"))));
}

void BrowserRunTest::openedWithChosenApplication()
{
    TestRun run(m_server.url(QStringLiteral("/report")));
    run.embeds = false;
    m_answer.result = BrowserOpenOrSaveQuestion::Open;
    m_answer.application = QStringLiteral("recorder");
    QVERIFY(waitForRun(run));
    QCOMPARE(run.result, int(BrowserRun::NotHandled));
    QCOMPARE(run.service, QStringLiteral("recorder"));
    QVERIFY(!run.hasError());

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_desktop->recordPath(QStringLiteral("recorder"))), 10000);
    const auto record = m_desktop->record(QStringLiteral("recorder"));
    // One argument gives three entries: the file's path, its permission bits and its contents.
    // Mode 600 means that the temporary copy can be read and written by its owner alone.
    QCOMPARE(record.size(), 3);
    QVERIFY(record.at(0).second.endsWith(QStringLiteral("/report.bin")));
    QVERIFY(record.at(0).second.contains(QStringLiteral("/zrun-")));
    QCOMPARE(record.at(1).second, QStringLiteral("600"));
    QCOMPARE(record.at(2).second, QStringLiteral("report body GET "));
    // The application got the body the run was holding: it was not fetched a second time.
    QCOMPARE(m_server.requestCount(QStringLiteral("/report")), 1);
}

// For a posted answer the base class returns Delayed and opens the application itself, so TestRun
// does nothing more. The count of one shows that the form was not sent again to get the file.
void BrowserRunTest::postedAnswerOpenedByTheRun()
{
    Vessa::BrowserArguments post;
    post.setDoPost(true);
    post.setPostData("a=1");
    post.setContentType(QStringLiteral("Content-Type: application/x-www-form-urlencoded"));
    TestRun run(m_server.url(QStringLiteral("/report")), post);
    run.embeds = false;
    m_answer.result = BrowserOpenOrSaveQuestion::Open;
    m_answer.application = QStringLiteral("recorder");
    QVERIFY(waitForRun(run));
    QCOMPARE(run.result, int(BrowserRun::Delayed));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_desktop->recordPath(QStringLiteral("recorder"))), 10000);
    // value(2) yields an empty pair when the record is too short, so the comparison fails instead
    // of reading out of range.
    QCOMPARE(m_desktop->record(QStringLiteral("recorder")).value(2).second, QStringLiteral("report body POST a=1"));
    QCOMPARE(m_server.requestCount(QStringLiteral("/report")), 1);
}

void BrowserRunTest::errors_data()
{
    QTest::addColumn<bool>("hideErrorDialog");
    QTest::newRow("dialog hidden") << true;
    QTest::newRow("dialog shown") << false;
}

void BrowserRunTest::errors()
{
    QFETCH(bool, hideErrorDialog);
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    // The port has to be read before close(); afterwards nothing listens there and the connection
    // is refused.
    const quint16 port = closed.serverPort();
    closed.close();
    TestRun run(QUrl(QStringLiteral("http://127.0.0.1:%1/gone").arg(port)), Vessa::BrowserArguments(), hideErrorDialog);
    QSignalSpy failed(&run, &ZRun::error);
    QTRY_COMPARE(failed.count(), 1);
    QVERIFY(run.hasError());
    QVERIFY(run.type.isEmpty());
    // A failed run reports error() in both rows; the flag decides only whether a message box is
    // asked for as well.
    QCOMPARE(m_messages.size(), hideErrorDialog ? 0 : 1);
}

void BrowserRunTest::saveUrlUsingRuloSendsMetaData()
{
    const QString destination = m_downloads.filePath(QStringLiteral("page.html"));
    Rulo::FileCopyJob* job
        = BrowserRun::saveUrlUsingRulo(m_server.url(QStringLiteral("/page")), QUrl::fromLocalFile(destination), nullptr,
            {{QStringLiteral("referrer"), QStringLiteral("http://ref.example/")}});
    QSignalSpy result(job, &ZJob::result);
    QTRY_COMPARE(result.count(), 1);
    // The "referrer" metadata key has to come out as the HTTP header, which is spelled "Referer".
    QCOMPARE(m_server.lastRequest().header("Referer"), QByteArray("http://ref.example/"));
    QFile saved(destination);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("<p>hello</p>"));
}

// Locals are destroyed in reverse order, so the test and the application are gone before the
// desktop they use.
int main(int argc, char** argv)
{
    DesktopFixture desktop;
    QApplication app(argc, argv);
    BrowserRunTest test(&desktop);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_browser_run.moc"
