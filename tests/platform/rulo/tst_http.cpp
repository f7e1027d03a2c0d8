/*
 * Exercises HTTP transfers end to end against a server in the same process: signal order,
 * metadata, redirects, cookies, caching, killing, suspending and transport failures. A typical
 * test registers a handler for a path, starts a job, wraps it in a JobRecorder before the event
 * loop turns, waits for the result and compares the recorded events and values with what the
 * server saw. Jobs, server and test share one thread, so nothing moves until a wait or exec()
 * spins the loop. The cache, the cookie store and the request log are shared by the whole process,
 * and init() empties them before each test.
 */
#include "tests/common/http_fixture.h"
#include "job_recorder.h"

#include "platform/cookies/zcookie_server.h"
#include "platform/rulo/network_access.h"
#include "platform/rulo/scheduler.h"
#include "platform/rulo/stat_job.h"
#include "platform/rulo/transfer_job.h"
#include "platform/rulo/zprotocol_manager.h"

#include <QNetworkDiskCache>
#include <QNetworkProxy>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using Response = HttpFixture::Response;
using Request = HttpFixture::Request;

class TestHttp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void signalOrderAndHeaders();
    // Qt Test pairs a function with the one of the same name ending in _data and runs it once per
    // row, with init() before each row.
    void statusCodes_data();
    void statusCodes();
    void charset_data();
    void charset();
    void mimeTypeGuessedWithoutContentType_data();
    void mimeTypeGuessedWithoutContentType();
    void expireDate_data();
    void expireDate();
    void contentDisposition_data();
    void contentDisposition();
    void redirects_data();
    void redirects();
    void redirectToFileRefused();
    void redirectLoopFails();
    void killInRedirectionKeepsDataAway();
    void chunkedBodyArrivesIncrementally();
    void compression_data();
    void compression();
    void cookiesSharedWithDocuments();
    void quietKillSendsNoResult();
    void killWithResultReportsKilled();
    void suspendHoldsDataUntilResume();
    void requestMetaData();
    void storedJobsRunToCompletion();
    void statOverHttp();
    void cacheControl_data();
    void cacheControl();
    void transportErrors();

private:
    // Routes stay registered from one test to the next. Data-driven tests register the same path
    // again for each row and count on the newest handler answering.
    HttpFixture m_server;
};

void TestHttp::initTestCase()
{
    // Sends Qt's standard writable folders to test locations, so the user's own cache and settings
    // are not touched.
    QStandardPaths::setTestModeEnabled(true);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY(m_server.start());
    m_server.route(QStringLiteral("/page"), [](const Request&) {
        Response r;
        r.header("Content-Type", "text/html; charset=utf-8").header("X-Test", "yes");
        r.body = "<p>hello</p>";
        return r;
    });
    m_server.route(QStringLiteral("/final"), [](const Request& req) {
        Response r;
        r.header("Content-Type", "text/plain");
        // Echoes method and body; the redirect tests use this to see whether a POST arrived as a
        // POST or as a GET.
        r.body = "final " + req.method + ' ' + req.body;
        return r;
    });
}

void TestHttp::init()
{
    // There may be no cache at all, hence the check. Without the clearing, a copy stored by one
    // row could answer the next and the request counts would be wrong.
    if (QNetworkDiskCache* cache = Rulo::NetworkAccess::cache())
        cache->clear();
    ZCookieServer::instance()->clear();
    m_server.clearRequests();
}

void TestHttp::signalOrderAndHeaders()
{
    JobRecorder rec(Rulo::get(m_server.url(QStringLiteral("/page")), Rulo::NoReload, Rulo::HideProgressInfo));
    QVERIFY(rec.waitForResult());
    // The type is announced before any data. The 12 bytes of "<p>hello</p>" come in one block, and
    // an empty block marks the end of the body before the result.
    QCOMPARE(rec.events,
        QStringList() << QStringLiteral("mimetype text/html") << QStringLiteral("data 12") << QStringLiteral("data 0")
                      << QStringLiteral("result 0"));
    QCOMPARE(rec.body, QByteArray("<p>hello</p>"));
    QVERIFY(!rec.errorPage);
    QCOMPARE(rec.metaData.value(QStringLiteral("responsecode")), QStringLiteral("200"));
    // The metadata keeps the raw header block, starting with the status line and using bare
    // newlines between lines. The search for "\nX-Test" relies on that, as does the check that no
    // carriage return is left.
    const QString headers = rec.metaData.value(QStringLiteral("HTTP-Headers"));
    QVERIFY2(headers.startsWith(QLatin1String("HTTP/1.1 200 OK\n")), qPrintable(headers));
    QVERIFY(headers.contains(QLatin1String("\nX-Test: yes")));
    QVERIFY(!headers.contains(QLatin1Char('\r')));
    QVERIFY(rec.metaData.contains(QStringLiteral("expire-date")));
    QVERIFY(rec.metaData.contains(QStringLiteral("cache-creation-date")));
    QCOMPARE(rec.metaData.value(QStringLiteral("ssl_in_use")), QStringLiteral("FALSE"));
    // The job deletes itself after its result.
    QTRY_VERIFY_WITH_TIMEOUT(rec.job.isNull(), 1000);
}

// An error status that brings a page is a successful transfer with errorPage set, so the page can
// be shown. Without a body there is nothing to show and the status becomes a job error: 404, 403
// and 503 each map to their own code.
void TestHttp::statusCodes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("errorPage");

    QTest::newRow("200") << 200 << QByteArray("ok") << 0 << false;
    QTest::newRow("200 empty") << 200 << QByteArray() << 0 << false;
    QTest::newRow("404 with page") << 404 << QByteArray("<h1>missing</h1>") << 0 << true;
    QTest::newRow("500 with page") << 500 << QByteArray("oops") << 0 << true;
    QTest::newRow("404 empty") << 404 << QByteArray() << int(Rulo::ERR_DOES_NOT_EXIST) << true;
    QTest::newRow("403 empty") << 403 << QByteArray() << int(Rulo::ERR_ACCESS_DENIED) << true;
    QTest::newRow("503 empty") << 503 << QByteArray() << int(Rulo::ERR_INTERNAL_SERVER) << true;
    // An answer without content is reported as an error so that the caller keeps what it has, yet
    // it is not an error page.
    QTest::newRow("204") << 204 << QByteArray() << int(Rulo::ERR_NO_CONTENT) << false;
}

void TestHttp::statusCodes()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, error);
    QFETCH(bool, errorPage);
    // Captured by value, because the handler stays in the server after this function's locals are
    // gone.
    m_server.route(QStringLiteral("/status"), [=](const Request&) {
        Response r;
        r.status = status;
        r.reason = "Reason";
        r.header("Content-Type", "text/html");
        r.body = body;
        return r;
    });
    JobRecorder rec(Rulo::get(m_server.url(QStringLiteral("/status"))));
    QVERIFY(rec.waitForResult());
    QCOMPARE(rec.error, error);
    QCOMPARE(rec.errorPage, errorPage);
    // The body is compared only for transfers that end without error; the status code has to be in
    // the metadata either way.
    if (error == 0)
        QCOMPARE(rec.body, body);
    QCOMPARE(rec.metaData.value(QStringLiteral("responsecode")), QString::number(status));
}

// The type is expected in lower case and without parameters. The charset loses its quotes but
// keeps the spelling the server used, is found after other parameters and under any case of its
// name, and reads as empty when it was not given.
void TestHttp::charset_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QString>("charset");

    QTest::newRow("latin1") << QByteArray("text/html; charset=ISO-8859-1") << "text/html"
                            << "ISO-8859-1";
    QTest::newRow("none") << QByteArray("text/html") << "text/html"
                          << "";
    QTest::newRow("quoted") << QByteArray("text/css;charset=\"utf-8\"") << "text/css"
                            << "utf-8";
    QTest::newRow("upper case") << QByteArray("TEXT/HTML; Charset=koi8-r") << "text/html"
                                << "koi8-r";
    QTest::newRow("other parameter first") << QByteArray("text/plain; format=flowed; charset=utf-16") << "text/plain"
                                           << "utf-16";
}

void TestHttp::charset()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QString, mimeType);
    QFETCH(QString, charset);
    m_server.route(QStringLiteral("/ct"), [=](const Request&) {
        Response r;
        r.header("Content-Type", contentType);
        r.body = "x";
        return r;
    });
    JobRecorder rec(Rulo::get(m_server.url(QStringLiteral("/ct"))));
    QVERIFY(rec.waitForResult());
    QCOMPARE(rec.mimeType, mimeType);
    QCOMPARE(rec.metaData.value(QStringLiteral("charset")), charset);
}

// Three ways to a type when the server names none: from the markup in the body, from the extension
// in the URL, and, for 4000 letters without either hint, plain text.
void TestHttp::mimeTypeGuessedWithoutContentType_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("mimeType");
    QTest::newRow("html") << "/guess" << QByteArray("<!DOCTYPE html><html><head><title>t</title></head></html>")
                          << "text/html";
    QTest::newRow("by file name") << "/guess.css" << QByteArray("p { color: red }") << "text/css";
    QTest::newRow("large body") << "/guess" << QByteArray(4000, 'a') << "text/plain";
}

void TestHttp::mimeTypeGuessedWithoutContentType()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, mimeType);
    m_server.route(path, [=](const Request&) {
        Response r;
        r.body = body;
        return r;
    });
    JobRecorder rec(Rulo::get(m_server.url(path)));
    QVERIFY(rec.waitForResult());
    QCOMPARE(rec.mimeType, mimeType);
    // Guessing needs some of the body first, yet the type must still be announced before the data,
    // and the bytes that were looked at must be delivered too; the body comparison below checks
    // that none are lost.
    QCOMPARE(rec.events.first(), QStringLiteral("mimetype ") + mimeType);
    QCOMPARE(rec.body, body);
}

// Each row gives the response headers and how many seconds from now the answer should expire.
// Dates are built from one clock reading taken here, before the rows run.
void TestHttp::expireDate_data()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QTest::addColumn<QList<QByteArray>>("headers");
    QTest::addColumn<qint64>("expectedOffset");

    QTest::newRow("max-age") << QList<QByteArray> {"Cache-Control: max-age=3600"} << qint64(3600);
    QTest::newRow("expires") << QList<QByteArray> {"Expires: " + Rulo::formatHttpDate(now.addSecs(7200))}
                             << qint64(7200);
    // Max-age is preferred to the date: 100 seconds, not 7200.
    QTest::newRow("max-age wins over expires") << QList<QByteArray> {
        "Expires: " + Rulo::formatHttpDate(now.addSecs(7200)),
        "Cache-Control: public, max-age=100"} << qint64(100);
    // No-store overrides the max-age beside it, so the offset is 0 and not 100.
    QTest::newRow("no-store") << QList<QByteArray> {"Cache-Control: no-store, max-age=100"} << qint64(0);
    // A date that cannot be parsed counts as already expired, not as missing; a missing one would
    // give the 60 seconds of the next row.
    QTest::newRow("unreadable expires") << QList<QByteArray> {"Expires: 0"} << qint64(0);
    QTest::newRow("nothing") << QList<QByteArray> {} << qint64(60);
    // With only a modification time, the lifetime is a tenth of the age, up to one day. A tenth of
    // 100 days would be 10 days, so the limit of 86400 seconds applies; an age of 3600 seconds
    // gives 360.
    QTest::newRow("last-modified long ago")
        << QList<QByteArray> {"Last-Modified: " + Rulo::formatHttpDate(now.addDays(-100))} << qint64(24 * 3600);
    QTest::newRow("last-modified an hour ago")
        << QList<QByteArray> {"Last-Modified: " + Rulo::formatHttpDate(now.addSecs(-3600))} << qint64(360);
}

void TestHttp::expireDate()
{
    QFETCH(QList<QByteArray>, headers);
    QFETCH(qint64, expectedOffset);
    m_server.route(QStringLiteral("/exp"), [=](const Request&) {
        Response r;
        for (const QByteArray& h : headers) {
            // Splits at the first colon, so the colons in a time of day stay in the value. Adding
            // 2 skips the colon and one space: in "Expires: 0" the colon is at 7 and the value
            // starts at 9. The rows must therefore keep exactly one space there.
            const int colon = h.indexOf(':');
            r.header(h.left(colon), h.mid(colon + 2));
        }
        r.body = "x";
        return r;
    });
    JobRecorder rec(Rulo::get(m_server.url(QStringLiteral("/exp"))));
    QVERIFY(rec.waitForResult());
    bool ok = false;
    const qint64 expire = rec.metaData.value(QStringLiteral("expire-date")).toLongLong(&ok);
    QVERIFY(ok);
    // The clock is read after the transfer, later than when the headers were built. The 3 seconds
    // allowed below cover that gap and the rounding to whole seconds.
    const qint64 expected = QDateTime::currentSecsSinceEpoch() + expectedOffset;
    QVERIFY2(qAbs(expire - expected) <= 3, qPrintable(QStringLiteral("%1 vs %2").arg(expire).arg(expected)));
}

// The name comes from the server, so only its last path component may survive, with both kinds of
// slash counted as separators. A name that is nothing but ".." leaves an empty string.
void TestHttp::contentDisposition_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("filename");
    QTest::newRow("plain") << QByteArray("attachment; filename=\"report.pdf\"") << "report.pdf";
    QTest::newRow("path stripped") << QByteArray("attachment; filename=\"../../.profile\"") << ".profile";
    QTest::newRow("windows path") << QByteArray("inline; filename=C:\\temp\\a.png") << "a.png";
    // The extended form is percent-decoded and then read as UTF-8: the bytes C3 AF become the
    // single letter ï.
    QTest::newRow("extended") << QByteArray("attachment; filename*=UTF-8''na%C3%AFve.txt")
                              << QString::fromUtf8("naïve.txt");
    // Inside quotes a semicolon does not end the value, and a backslash makes the next character
    // literal, so the name is a;b "c".txt and the size parameter is left out.
    QTest::newRow("quoted semicolon") << QByteArray("attachment; filename=\"a;b \\\"c\\\".txt\"; size=3")
                                      << "a;b \"c\".txt";
    QTest::newRow("dot dot only") << QByteArray("attachment; filename=\"..\"") << "";
}

void TestHttp::contentDisposition()
{
    QFETCH(QByteArray, header);
    QFETCH(QString, filename);
    m_server.route(QStringLiteral("/cd"), [=](const Request&) {
        Response r;
        r.header("Content-Type", "image/png").header("Content-Disposition", header);
        r.body = "x";
        return r;
    });
    JobRecorder rec(Rulo::get(m_server.url(QStringLiteral("/cd"))));
    QVERIFY(rec.waitForResult());
    QCOMPARE(rec.metaData.value(QStringLiteral("content-disposition-filename")), filename);
}

// After 302 and 303 a POST goes on as a GET without its body, while 307 and 308 repeat both method
// and body.
void TestHttp::redirects_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("post");
    QTest::addColumn<QByteArray>("finalBody");
    QTest::newRow("301 get") << 301 << false << QByteArray("final GET ");
    QTest::newRow("302 post becomes get") << 302 << true << QByteArray("final GET ");
    QTest::newRow("303 post becomes get") << 303 << true << QByteArray("final GET ");
    QTest::newRow("307 post stays post") << 307 << true << QByteArray("final POST body");
    QTest::newRow("308 post stays post") << 308 << true << QByteArray("final POST body");
}

void TestHttp::redirects()
{
    QFETCH(int, status);
    QFETCH(bool, post);
    QFETCH(QByteArray, finalBody);
    m_server.route(QStringLiteral("/moved"), [=](const Request&) {
        Response r;
        r.status = status;
        r.reason = "Moved";
        // A relative location: the job has to resolve it against the first URL, as the absolute
        // address in the redirection event shows.
        r.header("Location", "/final");
        r.body = "moved body that must not be delivered";
        return r;
    });
    const QUrl start = m_server.url(QStringLiteral("/moved"));
    Rulo::TransferJob* job = post ? Rulo::http_post(start, "body") : Rulo::get(start);
    JobRecorder rec(job);
    QVERIFY(rec.waitForResult());
    QCOMPARE(rec.error, 0);
    const QUrl final = m_server.url(QStringLiteral("/final"));
    QCOMPARE(rec.events.first(), QStringLiteral("redirection ") + final.toString());
    // An exact match, so text from the redirecting answer's own body would make it fail.
    QCOMPARE(rec.body, finalBody);
    // The job keeps the URL it was started with in url() and gives the final address in
    // redirectUrl().
    QCOMPARE(rec.redirectUrl, final);
    QCOMPARE(rec.url, start);
}

void TestHttp::redirectToFileRefused()
{
    m_server.route(QStringLiteral("/tofile"), [](const Request&) {
        Response r;
        r.status = 302;
        r.header("Location", "file:///etc/passwd");
        return r;
    });
    JobRecorder rec(Rulo::get(m_server.url(QStringLiteral("/tofile"))));
    QVERIFY(rec.waitForResult());
    QCOMPARE(rec.error, int(Rulo::ERR_ACCESS_DENIED));
    // The result is the sole event: a remote page must not lead a job to a local file, and the
    // refused target is not even announced as a redirection.
    QCOMPARE(rec.events, QStringList() << QStringLiteral("result %1").arg(int(Rulo::ERR_ACCESS_DENIED)));
    QVERIFY(rec.body.isEmpty());
}

void TestHttp::redirectLoopFails()
{
    m_server.route(QStringLiteral("/loop"), [](const Request&) {
        Response r;
        r.status = 302;
        r.header("Location", "/loop");
        return r;
    });
    JobRecorder rec(Rulo::get(m_server.url(QStringLiteral("/loop"))));
    QVERIFY(rec.waitForResult());
    QCOMPARE(rec.error, int(Rulo::ERR_TOO_MANY_REDIRECTS));
    // At most 21 requests, which is the first one plus 20 followed redirects. The loop has to be
    // ended by a limit, not by the recorder's timeout.
    QVERIFY(m_server.requestCount(QStringLiteral("/loop")) <= 21);
}

void TestHttp::killInRedirectionKeepsDataAway()
{
    m_server.route(QStringLiteral("/elsewhere"), [](const Request&) {
        Response r;
        r.status = 302;
        r.header("Location", "/final");
        return r;
    });
    QPointer<Rulo::TransferJob> job = Rulo::get(m_server.url(QStringLiteral("/elsewhere")));
    JobRecorder rec(job);
    // Connected after the recorder, and Qt calls slots in the order of connection, so the
    // redirection is logged before the job is killed.
    connect(
        job.data(), &Rulo::TransferJob::redirection, this, [](Rulo::Job* j, const QUrl&) { j->kill(ZJob::Quietly); });
    // The QPointer becomes null when the killed job has deleted itself. The short wait after it
    // lets any stray signal reach the recorder, which must still hold just the one event.
    QTRY_VERIFY_WITH_TIMEOUT(job.isNull(), 3000);
    QTest::qWait(50);
    QCOMPARE(rec.events.size(), 1);
    QVERIFY(rec.events.first().startsWith(QLatin1String("redirection")));
    QVERIFY(!rec.gotResult);
}

void TestHttp::chunkedBodyArrivesIncrementally()
{
    m_server.route(QStringLiteral("/chunked"), [](const Request&) {
        Response r;
        r.header("Content-Type", "text/plain");
        // The pause of 40 ms keeps the pieces apart on the wire. If the job gathered the body
        // first, fewer than three blocks would arrive; more than three are accepted.
        r.chunks = {"first,", "second,", "third"};
        r.chunkDelayMs = 40;
        return r;
    });
    JobRecorder rec(Rulo::get(m_server.url(QStringLiteral("/chunked"))));
    QVERIFY(rec.waitForResult());
    QCOMPARE(rec.error, 0);
    QCOMPARE(rec.body, QByteArray("first,second,third"));
    // Each chunk was handed over when it arrived, not held until the end.
    QVERIFY2(rec.chunks.size() >= 3, qPrintable(rec.events.join(QLatin1Char(','))));
}

void TestHttp::compression_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::newRow("gzip") << QByteArray("gzip");
    QTest::newRow("deflate") << QByteArray("deflate");
}

// The handler supplies the plain text and names the coding to use. The job must have offered that
// coding in its request and must deliver the text already decoded.
void TestHttp::compression()
{
    QFETCH(QByteArray, encoding);
    QByteArray text;
    for (int i = 0; i < 500; ++i)
        text += "line " + QByteArray::number(i) + " of compressible text\n";
    m_server.route(QStringLiteral("/z"), [=](const Request&) {
        Response r;
        r.header("Content-Type", "text/plain");
        r.body = text;
        r.encoding = encoding;
        return r;
    });
    JobRecorder rec(Rulo::get(m_server.url(QStringLiteral("/z"))));
    QVERIFY(rec.waitForResult());
    QCOMPARE(rec.error, 0);
    QCOMPARE(rec.body, text);
    QVERIFY(m_server.lastRequest().header("Accept-Encoding").contains(encoding));
}

void TestHttp::cookiesSharedWithDocuments()
{
    m_server.route(QStringLiteral("/login"), [](const Request&) {
        Response r;
        // Two Set-Cookie headers in one answer; both cookies have to be stored, as the next
        // request shows.
        r.header("Set-Cookie", "sid=secret; HttpOnly; Path=/").header("Set-Cookie", "theme=dark; Path=/");
        r.body = "ok";
        return r;
    });
    m_server.route(QStringLiteral("/next"), [](const Request&) { return Response(); });

    JobRecorder first(Rulo::get(m_server.url(QStringLiteral("/login"))));
    QVERIFY(first.waitForResult());
    JobRecorder second(Rulo::get(m_server.url(QStringLiteral("/next"))));
    QVERIFY(second.waitForResult());
    const QByteArray sent = m_server.lastRequest().header("Cookie");
    QVERIFY2(sent.contains("sid=secret") && sent.contains("theme=dark"), sent.constData());

    // The document sees the same store, but not the HttpOnly cookie.
    const QString page = m_server.url(QStringLiteral("/index.html")).toString();
    QCOMPARE(ZCookieServer::instance()->findDOMCookies(page, 0), QStringLiteral("theme=dark"));

    // A cookie a document sets goes out with the next request.
    ZCookieServer::instance()->addCookies(page, "Set-Cookie: fromscript=1\n", 0);
    JobRecorder third(Rulo::get(m_server.url(QStringLiteral("/next"))));
    QVERIFY(third.waitForResult());
    QVERIFY(m_server.lastRequest().header("Cookie").contains("fromscript=1"));

    // "cookies" "none" keeps the store out of a request.
    Rulo::TransferJob* job = Rulo::get(m_server.url(QStringLiteral("/next")));
    // Metadata can still be added after get() has returned, because the request does not go out
    // before the event loop runs. It has to be set before the first wait.
    job->addMetaData(QStringLiteral("cookies"), QStringLiteral("none"));
    JobRecorder fourth(job);
    QVERIFY(fourth.waitForResult());
    QVERIFY(m_server.lastRequest().header("Cookie").isEmpty());
}

void TestHttp::quietKillSendsNoResult()
{
    m_server.route(QStringLiteral("/slow"), [](const Request&) {
        Response r;
        r.header("Content-Type", "text/plain");
        r.chunks = {"a", "b", "c", "d"};
        r.chunkDelayMs = 30;
        return r;
    });
    QPointer<Rulo::TransferJob> job = Rulo::get(m_server.url(QStringLiteral("/slow")));
    JobRecorder rec(job);
    QSignalSpy finished(job.data(), &ZJob::finished);
    // The recorder's slot was connected first, so the block that triggers the kill is still
    // counted: that is the one chunk expected below.
    connect(job.data(), &Rulo::TransferJob::data, this, [](Rulo::Job* j, const QByteArray& d) {
        if (!d.isEmpty())
            j->kill(ZJob::Quietly);
    });
    QTRY_VERIFY_WITH_TIMEOUT(job.isNull(), 3000);
    // The three remaining chunks would take about 90 ms at 30 ms each, so 150 ms is long enough to
    // notice data or a result sent after the kill.
    QTest::qWait(150);
    QVERIFY(!rec.gotResult);
    // A quiet kill leaves out result() but still sends finished(), so code that only tracks a
    // job's lifetime is told.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(rec.chunks.size(), 1);
}

void TestHttp::killWithResultReportsKilled()
{
    m_server.route(QStringLiteral("/slow2"), [](const Request&) {
        Response r;
        r.header("Content-Type", "text/plain");
        r.chunks = {"a", "b"};
        // A long gap, so that the job is still running when the first chunk has been seen and the
        // kill comes before the second.
        r.chunkDelayMs = 200;
        return r;
    });
    QPointer<Rulo::TransferJob> job = Rulo::get(m_server.url(QStringLiteral("/slow2")));
    JobRecorder rec(job);
    QTRY_VERIFY_WITH_TIMEOUT(!rec.chunks.isEmpty(), 3000);
    QVERIFY2(job, qPrintable(rec.events.join(QLatin1Char(','))));
    QVERIFY(job->kill(ZJob::EmitResult));
    // Checked without returning to the event loop: kill() has to deliver the result before it
    // returns. The count below makes sure that it is not sent again as the job winds down.
    QVERIFY(rec.gotResult);
    QCOMPARE(rec.error, int(ZJob::KilledJobError));
    QCOMPARE(rec.events.filter(QStringLiteral("result")).size(), 1);
}

// The slot spins an event loop of its own while the job is suspended, and the other chunks reach
// the socket during those 100 ms. They have to be held and delivered in order after resume(),
// never by calling the slot again while it is still running.
void TestHttp::suspendHoldsDataUntilResume()
{
    m_server.route(QStringLiteral("/three"), [](const Request&) {
        Response r;
        r.header("Content-Type", "text/plain");
        r.chunks = {"1", "2", "3"};
        r.chunkDelayMs = 10;
        return r;
    });
    Rulo::TransferJob* job = Rulo::get(m_server.url(QStringLiteral("/three")));
    JobRecorder rec(job);
    bool inSlot = false;
    bool reentered = false;
    bool first = true;
    connect(job, &Rulo::TransferJob::data, this, [&](Rulo::Job* j, const QByteArray&) {
        // True here means that a block was delivered from within the nested wait.
        if (inSlot)
            reentered = true;
        if (!first)
            return;
        first = false;
        inSlot = true;
        // As the component does on its first chunk: suspend, build the document, resume.
        j->suspend();
        // Far longer than the 10 ms between chunks, so there is something to hold back.
        QTest::qWait(100);
        j->resume();
        inSlot = false;
    });
    QVERIFY(rec.waitForResult());
    QVERIFY(!reentered);
    QCOMPARE(rec.body, QByteArray("123"));
    QCOMPARE(rec.events.last(), QStringLiteral("result 0"));
}

void TestHttp::requestMetaData()
{
    m_server.route(QStringLiteral("/echo"), [](const Request&) { return Response(); });

    Rulo::TransferJob* job = Rulo::http_post(m_server.url(QStringLiteral("/echo")), "payload");
    // Replaces the method name only; the payload given to http_post() is still sent.
    job->addMetaData(QStringLiteral("CustomHTTPMethod"), QStringLiteral("PUT"));
    // The value carries the header's name in front, and that prefix must not end up in the header
    // sent.
    job->addMetaData(QStringLiteral("content-type"), QStringLiteral("Content-type: text/plain"));
    job->addMetaData(QStringLiteral("accept"), QStringLiteral("application/json"));
    // Several headers in one string, split at line ends. X-One and X-Two go out; the
    // Content-Length given here must not, since the real length is the 7 bytes of "payload"; and
    // the line without a colon must not spoil the others.
    job->addMetaData(QStringLiteral("customHTTPHeader"),
        QStringLiteral("X-One: 1\r\nX-Two: two words\r\nContent-Length: 99\r\nbroken line"));
    // User name, password and fragment must be cut from what the server receives, although the
    // job's own metadata keeps the full string.
    job->addMetaData(QStringLiteral("referrer"), QStringLiteral("http://user:pw@127.0.0.1/doc.html#frag"));
    Rulo::Scheduler::setJobPriority(job, 1);
    JobRecorder rec(job);
    QVERIFY(rec.waitForResult());
    // Kept as a copy, because later requests in this test replace the last one and clearRequests()
    // empties the log.
    const Request req = m_server.lastRequest();
    QCOMPARE(req.method, QByteArray("PUT"));
    QCOMPARE(req.body, QByteArray("payload"));
    QCOMPARE(req.header("Content-Type"), QByteArray("text/plain"));
    QCOMPARE(req.header("Accept"), QByteArray("application/json"));
    QCOMPARE(req.header("X-One"), QByteArray("1"));
    QCOMPARE(req.header("X-Two"), QByteArray("two words"));
    QCOMPARE(req.header("Content-Length"), QByteArray("7"));
    QCOMPARE(req.header("Referer"), QByteArray("http://127.0.0.1/doc.html"));
    QCOMPARE(req.header("User-Agent"), ZProtocolManager::userAgentForHost(QStringLiteral("127.0.0.1")).toLatin1());

    // A host's own agent goes to that host only.
    ZProtocolManager::setUserAgentForHost(QStringLiteral("127.0.0.1"), QStringLiteral("Special/1.0"));
    JobRecorder special(Rulo::get(m_server.url(QStringLiteral("/echo"))));
    QVERIFY(special.waitForResult());
    // Removes the entry again. It is done ahead of the comparison because QCOMPARE leaves the
    // function on failure, and the setting would otherwise carry over into later tests.
    ZProtocolManager::setUserAgentForHost(QStringLiteral("127.0.0.1"), QString());
    QCOMPARE(m_server.lastRequest().header("User-Agent"), QByteArray("Special/1.0"));
    QVERIFY(ZProtocolManager::userAgentForHost(QStringLiteral("127.0.0.1")) != QLatin1String("Special/1.0"));
    // The referrer the job was given comes back with the answer.
    QCOMPARE(rec.metaData.value(QStringLiteral("referrer")), QStringLiteral("http://user:pw@127.0.0.1/doc.html#frag"));

    // A method that is not a token never reaches the wire.
    Rulo::TransferJob* bad = Rulo::get(m_server.url(QStringLiteral("/echo")));
    // The line break in this value would let it add lines to the request, so the job must fail
    // before anything is sent.
    bad->addMetaData(QStringLiteral("CustomHTTPMethod"), QStringLiteral("GET /x HTTP/1.1\r\nX: y"));
    // Empties the log of the requests made above, so that a count of zero speaks for the bad job
    // alone.
    m_server.clearRequests();
    JobRecorder badRec(bad);
    QVERIFY(badRec.waitForResult());
    QCOMPARE(badRec.error, int(Rulo::ERR_UNSUPPORTED_ACTION));
    QCOMPARE(m_server.requests().size(), 0);

    // No referrer from a secure page to an insecure one.
    Rulo::TransferJob* down = Rulo::get(m_server.url(QStringLiteral("/echo")));
    // The request goes to plain http, so even the address of the secure page has to be held back.
    down->addMetaData(QStringLiteral("referrer"), QStringLiteral("https://secure.example/page"));
    JobRecorder downRec(down);
    QVERIFY(downRec.waitForResult());
    QVERIFY(m_server.lastRequest().header("Referer").isEmpty());
}

void TestHttp::storedJobsRunToCompletion()
{
    m_server.route(QStringLiteral("/reflect"), [](const Request& req) {
        Response r;
        r.header("Content-Type", "text/plain");
        r.body = req.method + ':' + req.body;
        return r;
    });
    Rulo::StoredTransferJob* get = Rulo::storedGet(m_server.url(QStringLiteral("/reflect")));
    QPointer<Rulo::StoredTransferJob> guard(get);
    // exec() runs an event loop until the job ends and returns whether it succeeded. The job's
    // deletion is deferred, so its data can be read right after the call, but not once the event
    // loop has run again; the guard shows it disappearing.
    QVERIFY(get->exec());
    QCOMPARE(get->data(), QByteArray("GET:"));
    QVERIFY(get->queryMetaData(QStringLiteral("HTTP-Headers")).startsWith(QLatin1String("HTTP/1.1 200")));
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 1000);

    Rulo::StoredTransferJob* post
        = Rulo::storedHttpPost("a=1&b=2", m_server.url(QStringLiteral("/reflect")), Rulo::HideProgressInfo);
    QSignalSpy results(post, &ZJob::result);
    QVERIFY(post->exec());
    QCOMPARE(post->data(), QByteArray("POST:a=1&b=2"));
    // Running through exec() must still send result(), and exactly once.
    QCOMPARE(results.count(), 1);

    // There is no handler for this scheme: exec() returns false, and the message names the scheme
    // so that the user can see what was wrong.
    Rulo::StoredTransferJob* failing = Rulo::storedGet(QUrl(QStringLiteral("gopher://127.0.0.1/")));
    QVERIFY(!failing->exec());
    QCOMPARE(failing->error(), int(Rulo::ERR_UNSUPPORTED_PROTOCOL));
    QVERIFY(failing->errorString().contains(QLatin1String("gopher")));
}

void TestHttp::statOverHttp()
{
    m_server.route(QStringLiteral("/sheet.css"), [](const Request&) {
        Response r;
        r.header("Content-Type", "text/css").header("Last-Modified", "Sun, 06 Nov 1994 08:49:37 GMT");
        r.body = "p { color: red }";
        return r;
    });
    Rulo::StatJob* job = Rulo::stat(m_server.url(QStringLiteral("/sheet.css")), Rulo::HideProgressInfo);
    QVERIFY(job->exec());
    // A stat asks for the headers alone. Type, size and modification time below therefore come
    // from them and not from a body.
    QCOMPARE(m_server.lastRequest().method, QByteArray("HEAD"));
    const Rulo::UDSEntry entry = job->statResult();
    QVERIFY(entry.isFile());
    QCOMPARE(entry.stringValue(Rulo::UDSEntry::UDS_MIME_TYPE), QStringLiteral("text/css"));
    // "p { color: red }" is 16 bytes long; the next value is the Last-Modified time in seconds
    // since the epoch, read as UTC.
    QCOMPARE(entry.numberValue(Rulo::UDSEntry::UDS_SIZE), qint64(16));
    QCOMPARE(entry.numberValue(Rulo::UDSEntry::UDS_MODIFICATION_TIME), qint64(784111777));

    // No handler is registered for this path, and the missing resource has to come back as an
    // error of the job.
    Rulo::StatJob* missing = Rulo::stat(m_server.url(QStringLiteral("/no-such-sheet.css")));
    QVERIFY(!missing->exec());
    QCOMPARE(missing->error(), int(Rulo::ERR_DOES_NOT_EXIST));
}

// What each cache policy does with a copy that one earlier "verify" fetch stored (fresh for an
// hour, with an entity tag), or with none: how many requests reach the server in all, and whether
// the last one asked conditionally.
void TestHttp::cacheControl_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("markedNoCache");
    QTest::addColumn<QString>("policy");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("conditional");
    QTest::newRow("first fetch") << false << false << "verify" << 0 << 1 << false;
    QTest::newRow("verify takes a fresh copy") << true << false << "verify" << 0 << 1 << false;
    QTest::newRow("cache takes a fresh copy") << true << false << "cache" << 0 << 1 << false;
    // Two requests in all: the one that filled the cache and one that sends the entity tag. Reload
    // also makes two, but its second asks for the whole body and sends no tag.
    QTest::newRow("refresh revalidates") << true << false << "refresh" << 0 << 2 << true;
    QTest::newRow("reload fetches anew") << true << false << "reload" << 0 << 2 << false;
    // The copy is still within its hour, yet the mark forces a check with the server before it is
    // used.
    QTest::newRow("no-cache revalidated under verify") << true << true << "verify" << 0 << 2 << true;
    // No request at all: this policy must fail rather than go to the network.
    QTest::newRow("cacheonly of a URL never loaded")
        << false << false << "cacheonly" << int(Rulo::ERR_DOES_NOT_EXIST_IN_CACHE) << 0 << false;
}

void TestHttp::cacheControl()
{
    QFETCH(bool, stored);
    QFETCH(bool, markedNoCache);
    QFETCH(QString, policy);
    QFETCH(int, error);
    QFETCH(int, requests);
    QFETCH(bool, conditional);
    if (!Rulo::NetworkAccess::cache())
        QSKIP("no cache folder");
    m_server.route(QStringLiteral("/cached"), [](const Request& req) {
        Response r;
        r.header("Cache-Control", "max-age=3600").header("ETag", "\"v1\"").header("Content-Type", "text/plain");
        // The tag matches, so the answer has no body. Text that reaches the job after this must
        // come from the cache.
        if (req.header("If-None-Match") == "\"v1\"") {
            r.status = 304;
            r.reason = "Not Modified";
            return r;
        }
        r.body = "cached body";
        return r;
    });
    const QUrl url = m_server.url(QStringLiteral("/cached"));
    // Returns the error and the body of one fetch. The wait's outcome is not checked here: after a
    // timeout the error is still the recorder's initial -1, which does not match the 0 of a
    // successful fetch.
    auto fetch = [&](const QString& cachePolicy) {
        Rulo::TransferJob* job = Rulo::get(url);
        job->addMetaData(QStringLiteral("cache"), cachePolicy);
        JobRecorder rec(job);
        rec.waitForResult();
        return qMakePair(rec.error, rec.body);
    };
    if (stored)
        QCOMPARE(fetch(QStringLiteral("verify")), qMakePair(0, QByteArray("cached body")));
    // Changes the stored entry without contacting the server, so it must follow the fetch that
    // stored it and adds nothing to the request count.
    if (markedNoCache)
        Rulo::http_update_cache(url, true, QDateTime::fromSecsSinceEpoch(0, Qt::UTC));

    // A 304 answer serves the stored body.
    QCOMPARE(fetch(policy), qMakePair(error, error ? QByteArray() : QByteArray("cached body")));
    QCOMPARE(m_server.requestCount(QStringLiteral("/cached")), requests);
    // With no requests expected there is no last request to look at.
    if (requests > 0)
        QCOMPARE(!m_server.lastRequest().header("If-None-Match").isEmpty(), conditional);
}

void TestHttp::transportErrors()
{
    // Nothing listens on a port just released.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    // Read while the socket still listens; close() gives the port back.
    const quint16 closedPort = probe.serverPort();
    probe.close();
    JobRecorder refused(Rulo::get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort))));
    QVERIFY(refused.waitForResult());
    QCOMPARE(refused.error, int(Rulo::ERR_CANNOT_CONNECT));

    // A server that does not speak TLS: the handshake fails and so does the job.
    QTcpServer plain;
    QVERIFY(plain.listen(QHostAddress::LocalHost, 0));
    // Replies to the client's handshake with plain HTTP text and hangs up. The loop ends when no
    // connection is pending and nextPendingConnection() returns null.
    connect(&plain, &QTcpServer::newConnection, this, [&plain] {
        while (QTcpSocket* s = plain.nextPendingConnection()) {
            s->setParent(&plain);
            s->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
            s->disconnectFromHost();
        }
    });
    // A server that accepts and then says nothing: the transfer timeout ends the job.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    // The timeout is shared by the whole process. It is lowered before the job starts and put back
    // before the first check, since a failing QVERIFY returns at once; the wait's outcome is kept
    // in a variable for that reason.
    const int savedTimeout = Rulo::NetworkAccess::transferTimeout();
    Rulo::NetworkAccess::setTransferTimeout(200);
    JobRecorder hung(Rulo::get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()))));
    // Waits 3 seconds for a timeout of 200 ms, so a false result means that the job did not end by
    // itself.
    const bool ended = hung.waitForResult(3000);
    Rulo::NetworkAccess::setTransferTimeout(savedTimeout);
    QVERIFY(ended);
    QCOMPARE(hung.error, int(Rulo::ERR_SERVER_TIMEOUT));

    JobRecorder tls(Rulo::get(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(plain.serverPort()))));
    QVERIFY(tls.waitForResult());
    // Both codes are accepted, because the failure can surface as a bad handshake or as a
    // connection that closed early. What matters is that the job fails and that no byte of the
    // plain answer is passed on as data.
    QVERIFY2(tls.error == int(Rulo::ERR_SSL_FAILED) || tls.error == int(Rulo::ERR_CONNECTION_BROKEN),
        qPrintable(QString::number(tls.error)));
    QVERIFY(tls.body.isEmpty());
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
