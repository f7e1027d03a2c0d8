#include "loader_test_support.h"
#include "tests/common/http_fixture.h"

#include "loader/cache.h"
#include "loader/cached_css_style_sheet.h"
#include "loader/cached_font.h"
#include "loader/cached_script.h"
#include "loader/cached_sound.h"
#include "loader/doc_loader.h"
#include "loader/loader.h"
#include "platform/rulo/job.h"
#include "platform/rulo/network_access.h"
#include "settings/orvel_global.h"

#include <QNetworkDiskCache>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using orvel::Cache;
using orvel::CachedObject;
using orvel::DocLoader;
using orvel::Loader;
using Request = HttpFixture::Request;
using Response = HttpFixture::Response;

class TestLoader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void metadataSent();
    void priorities_data();
    void priorities();
    void referrer_data();
    void referrer();
    void referrerOfEachPageInTurn();
    void urlForLog_data();
    void urlForLog();
    void delivery_data();
    void delivery();
    void errorPages_data();
    void errorPages();
    void failedSheetTellsEveryClient();
    void errorTextKeepsItsCharacters();
    void expireDate();
    void expiredObjectIsFetchedOncePerDocument();
    void mimetypeWithoutSlash();
    void quietCancel();
    void cancelBeforeTheEventLoop();
    void unsafeTargetsAreNeverRequested();

private:
    void waitForIdle(DocLoader* docLoader);
    HttpFixture m_server;
    std::unique_ptr<OrvelGlobal> m_global;
    FakeDocumentAccess m_access;
};

static Response textResponse(const QByteArray& type, const QByteArray& body)
{
    Response r;
    r.header("Content-Type", type);
    r.body = body;
    return r;
}

void TestLoader::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    qRegisterMetaType<orvel::DocLoader*>();
    qRegisterMetaType<orvel::CachedObject*>();
    m_global.reset(new OrvelGlobal);
    QVERIFY(m_server.start());
    m_server.route(QStringLiteral("/style.css"), [](const Request&) { return textResponse("text/css", "p{}"); });
}

void TestLoader::cleanupTestCase()
{
    m_global.reset();
}

void TestLoader::init()
{
    if (QNetworkDiskCache* cache = Rulo::NetworkAccess::cache())
        cache->clear();
    m_server.clearRequests();
}

void TestLoader::cleanup()
{
    QTRY_COMPARE_WITH_TIMEOUT(Cache::loader()->numRequests(nullptr), 0, 5000);
    Cache::flush(true);
}

void TestLoader::waitForIdle(DocLoader* docLoader)
{
    QTRY_COMPARE_WITH_TIMEOUT(Cache::loader()->numRequests(docLoader), 0, 5000);
}

// Credentials and fragments of the page never leave with a request.
void TestLoader::metadataSent()
{
    FakeDocument document {QUrl(QStringLiteral("http://user:secret@www.a.test/dir/page.html#part"))};
    FakePart part;
    part.toplevelURL = QUrl(QStringLiteral("http://top:pw@top.test/frame.html#x"));
    DocLoader docLoader(asPart(&part), asDocument(&document));
    const QString url = m_server.url(QStringLiteral("/style.css")).toString();
    orvel::CachedCSSStyleSheet* sheet = docLoader.requestStyleSheet(DOM::DOMString(url), QString());
    QVERIFY(sheet);
    auto* job = qobject_cast<Rulo::Job*>(Cache::loader()->jobForURL(DOM::DOMString(url)));
    QVERIFY(job);
    const Rulo::MetaData meta = job->outgoingMetaData();
    QCOMPARE(meta.value(QStringLiteral("cache")), QStringLiteral("verify"));
    QCOMPARE(meta.value(QStringLiteral("accept")), QStringLiteral("text/css,*/*;q=0.1"));
    QCOMPARE(meta.value(QStringLiteral("referrer")), QStringLiteral("http://www.a.test/dir/page.html"));
    QCOMPARE(meta.value(QStringLiteral("cross-domain")), QStringLiteral("http://top.test/frame.html"));
    waitForIdle(&docLoader);
    const Request sent = m_server.lastRequest();
    QCOMPARE(sent.header("Accept"), QByteArray("text/css,*/*;q=0.1"));
    QCOMPARE(sent.header("Referer"), QByteArray("http://www.a.test/dir/page.html"));
    QCOMPARE(sheet->sheet().string(), QStringLiteral("p{}"));
    QCOMPARE(sheet->status(), CachedObject::Cached);
}

void TestLoader::priorities_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("priority");
    QTest::addColumn<QString>("accept");
    QTest::newRow("sheet") << "sheet" << -8 << "text/css,*/*;q=0.1";
    QTest::newRow("script") << "script" << -6 << "*/*";
    QTest::newRow("font") << "font" << -4 << "*/*";
    QTest::newRow("sound") << "sound" << 2 << "*/*";
}

void TestLoader::priorities()
{
    QFETCH(QString, kind);
    QFETCH(int, priority);
    QFETCH(QString, accept);
    DocLoader docLoader(nullptr, nullptr);
    const DOM::DOMString url(m_server.url(QStringLiteral("/any-") + kind).toString());
    CachedObject* object = nullptr;
    if (kind == QLatin1String("sheet"))
        object = docLoader.requestStyleSheet(url, QString());
    else if (kind == QLatin1String("script"))
        object = docLoader.requestScript(url, QString());
    else if (kind == QLatin1String("font"))
        object = docLoader.requestFont(url);
    else
        object = docLoader.requestSound(url);
    QVERIFY(object && object->isLoading());
    auto* job = qobject_cast<Rulo::SimpleJob*>(Cache::loader()->jobForURL(url));
    QVERIFY(job);
    QCOMPARE(job->priority(), priority);
    QCOMPARE(job->outgoingMetaData().value(QStringLiteral("accept")), accept);
    // Without a document there is nobody to name as the referrer.
    QVERIFY(!job->outgoingMetaData().contains(QStringLiteral("referrer")));
    waitForIdle(&docLoader);
}

void TestLoader::referrer_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("dest");
    QTest::addColumn<QString>("referrer");
    QTest::newRow("plain") << "http://a.test/p"
                           << "http://b.test/s"
                           << "http://a.test/p";
    QTest::newRow("user info and fragment") << "http://u:p@a.test/p?q=1#f"
                                            << "http://b.test/s"
                                            << "http://a.test/p?q=1";
    QTest::newRow("secure to insecure") << "https://a.test/p"
                                        << "http://b.test/s"
                                        << "";
    QTest::newRow("secure to secure") << "https://u@a.test/p#f"
                                      << "https://b.test/s"
                                      << "https://a.test/p";
    QTest::newRow("insecure to secure") << "http://a.test/p"
                                        << "https://b.test/s"
                                        << "http://a.test/p";
    QTest::newRow("no page") << ""
                             << "http://b.test/s"
                             << "";
}

void TestLoader::referrer()
{
    QFETCH(QString, page);
    QFETCH(QString, dest);
    QFETCH(QString, referrer);
    QCOMPARE(Loader::referrerFor(QUrl(page), QUrl(dest)), referrer);
}

// Requests from pages in turn, each page's referrer going out with its own requests only.
void TestLoader::referrerOfEachPageInTurn()
{
    struct Step {
        const char* page;
        const char* dest;
        const char* referrer;
    };
    const Step steps[] = {
        {"http://a.test/p", "http://127.0.0.1:1/s1.css", "http://a.test/p"},
        {"http://a.test/p", "http://127.0.0.1:1/s2.css", "http://a.test/p"},
        {"http://b.test/q#f", "http://127.0.0.1:1/s3.css", "http://b.test/q"},
        {"http://b.test/q#g", "http://127.0.0.1:1/s4.css", "http://b.test/q"},
        {"https://b.test/q", "http://127.0.0.1:1/s5.css", nullptr},
        {"https://b.test/q", "https://127.0.0.1:1/s6.css", "https://b.test/q"},
        {"http://a.test/p", "http://127.0.0.1:1/s7.css", "http://a.test/p"},
    };
    for (const Step& step : steps) {
        FakeDocument document {QUrl(QLatin1String(step.page))};
        DocLoader docLoader(nullptr, asDocument(&document));
        const DOM::DOMString url(QLatin1String(step.dest));
        QVERIFY(docLoader.requestStyleSheet(url, QString()));
        auto* job = qobject_cast<Rulo::Job*>(Cache::loader()->jobForURL(url));
        QVERIFY(job);
        const Rulo::MetaData meta = job->outgoingMetaData();
        QCOMPARE(meta.value(QStringLiteral("referrer")), step.referrer ? QLatin1String(step.referrer) : QString());
        QCOMPARE(meta.contains(QStringLiteral("referrer")), step.referrer != nullptr);
        waitForIdle(&docLoader);
    }
}

void TestLoader::urlForLog_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("logged");
    QTest::newRow("plain") << "http://a.test/s.css"
                           << "http://a.test/s.css";
    QTest::newRow("credentials") << "http://user:pw@a.test/s.css#f"
                                 << "http://a.test/s.css#f";
    QTest::newRow("user only") << "ftp://user@a.test/s.css"
                               << "ftp://a.test/s.css";
}

void TestLoader::urlForLog()
{
    QFETCH(QString, url);
    QFETCH(QString, logged);
    QCOMPARE(Loader::urlForLog(url), logged);
}

void TestLoader::delivery_data()
{
    QTest::addColumn<bool>("incremental");
    QTest::newRow("incremental") << true;
    QTest::newRow("whole body") << false;
}

// Incremental requests hand every chunk over exactly once, as it comes; the others hand the whole
// body over once at the end.
void TestLoader::delivery()
{
    QFETCH(bool, incremental);
    m_server.route(QStringLiteral("/chunks"), [](const Request&) {
        Response r;
        r.header("Content-Type", "image/png");
        r.chunks = {"first-", "second-", "third"};
        r.chunkDelayMs = 30;
        return r;
    });
    TestObject object(m_server.url(QStringLiteral("/chunks")).toString(), CachedObject::Image, 0);
    QSignalSpy started(Cache::loader(), &Loader::requestStarted);
    QSignalSpy done(Cache::loader(), &Loader::requestDone);
    Cache::loader()->load(nullptr, &object, incremental, 0);
    QCOMPARE(started.count(), 1);
    QVERIFY(object.request());
    QCOMPARE(object.status(), CachedObject::Pending);
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 5000);
    QCOMPARE(object.atEndCalls, 1);
    QCOMPARE(object.mimetype(), QStringLiteral("image/png"));
    if (incremental)
        QCOMPARE(object.chunks, (QList<QByteArray> {"first-", "second-", "third"}));
    else
        QCOMPARE(object.chunks, QList<QByteArray> {"first-second-third"});
    QVERIFY(!object.request());
    QCOMPARE(object.status(), CachedObject::Cached);
}

void TestLoader::errorPages_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<bool>("failed");
    QTest::newRow("sheet") << int(CachedObject::CSSStyleSheet) << QByteArray("text/css") << true;
    QTest::newRow("script") << int(CachedObject::Script) << QByteArray("text/javascript") << true;
    QTest::newRow("image of a shown type") << int(CachedObject::Image) << QByteArray("image/png") << false;
    QTest::newRow("image of a type not shown") << int(CachedObject::Image) << QByteArray("image/x-unknown") << true;
    QTest::newRow("image with a page") << int(CachedObject::Image) << QByteArray("text/html") << true;
}

void TestLoader::errorPages()
{
    QFETCH(int, type);
    QFETCH(QByteArray, contentType);
    QFETCH(bool, failed);
    m_server.route(QStringLiteral("/missing"), [=](const Request&) {
        Response r = textResponse(contentType, "not here");
        r.status = 404;
        r.reason = "Not Found";
        return r;
    });
    TestObject object(m_server.url(QStringLiteral("/missing")).toString(), CachedObject::Type(type), 0);
    QSignalSpy done(Cache::loader(), &Loader::requestDone);
    QSignalSpy failedSpy(Cache::loader(), &Loader::requestFailed);
    Cache::loader()->load(nullptr, &object, false, 0);
    QTRY_COMPARE_WITH_TIMEOUT(done.count() + failedSpy.count(), 1, 5000);
    QCOMPARE(failedSpy.count(), failed ? 1 : 0);
    QCOMPARE(object.failCode >= 0, failed);
    QCOMPARE(object.atEndCalls, failed ? 0 : 1);
    // finish runs after failures too.
    QCOMPARE(object.status(), CachedObject::Cached);
}

void TestLoader::failedSheetTellsEveryClient()
{
    m_server.route(QStringLiteral("/gone.css"), [](const Request&) {
        Response r;
        r.status = 404;
        r.reason = "Not Found";
        return r;
    });
    DocLoader docLoader(nullptr, nullptr);
    orvel::CachedCSSStyleSheet* sheet
        = docLoader.requestStyleSheet(DOM::DOMString(m_server.url(QStringLiteral("/gone.css")).toString()), QString());
    RecordingClient early;
    sheet->addClient(&early);
    QVERIFY(early.events.isEmpty());
    waitForIdle(&docLoader);
    QCOMPARE(early.events, QStringList {QStringLiteral("error %1").arg(int(Rulo::ERR_DOES_NOT_EXIST))});
    QVERIFY(sheet->hasFailed());
    RecordingClient late;
    sheet->addClient(&late);
    QCOMPARE(late.events, early.events);
    QCOMPARE(late.errorText, early.errorText);
    sheet->removeClient(&early);
    sheet->removeClient(&late);
}

// The transfer's error text names the file; it reaches the sheet's clients unchanged.
void TestLoader::errorTextKeepsItsCharacters()
{
    const QString name = QStringLiteral("/nonexistent-\u00FCber-\u0436\u0443\u043A.css");
    DocLoader docLoader(nullptr, nullptr);
    orvel::CachedCSSStyleSheet* sheet
        = docLoader.requestStyleSheet(DOM::DOMString(QUrl::fromLocalFile(name).toString()), QString());
    QVERIFY(sheet);
    RecordingClient client;
    sheet->addClient(&client);
    waitForIdle(&docLoader);
    QVERIFY(sheet->hasFailed());
    QVERIFY2(client.errorText.contains(name), qPrintable(client.errorText));
    QCOMPARE(sheet->errorText(), client.errorText);
    sheet->removeClient(&client);
}

void TestLoader::expireDate()
{
    m_server.route(QStringLiteral("/fresh.js"),
        [](const Request&) { return textResponse("text/javascript", "f()").header("Cache-Control", "max-age=3600"); });
    DocLoader docLoader(nullptr, nullptr);
    orvel::CachedScript* script
        = docLoader.requestScript(DOM::DOMString(m_server.url(QStringLiteral("/fresh.js")).toString()), QString());
    QVERIFY(script);
    QVERIFY(!script->expireDate().isValid());
    waitForIdle(&docLoader);
    const qint64 ahead = QDateTime::currentDateTime().secsTo(script->expireDate());
    QVERIFY2(ahead > 3500 && ahead <= 3600, qPrintable(QString::number(ahead)));
    QVERIFY(!script->isExpired());
    // Reused by the next document while fresh.
    DocLoader next(nullptr, nullptr);
    QCOMPARE(
        next.requestScript(DOM::DOMString(m_server.url(QStringLiteral("/fresh.js")).toString()), QString()), script);
    QCOMPARE(m_server.requestCount(QStringLiteral("/fresh.js")), 1);
}

void TestLoader::expiredObjectIsFetchedOncePerDocument()
{
    m_server.route(QStringLiteral("/stale.js"),
        [](const Request&) { return textResponse("text/javascript", "s()").header("Cache-Control", "max-age=0"); });
    const DOM::DOMString url(m_server.url(QStringLiteral("/stale.js")).toString());
    QSignalSpy started(Cache::loader(), &Loader::requestStarted);
    DocLoader first(nullptr, nullptr);
    orvel::CachedScript* old = first.requestScript(url, QString());
    waitForIdle(&first);
    QVERIFY(old->isExpired());

    DocLoader second(nullptr, nullptr);
    orvel::CachedScript* fresh = second.requestScript(url, QString());
    QVERIFY(fresh != old);
    QVERIFY(old->isInFreeList());
    waitForIdle(&second);
    QCOMPARE(second.requestScript(url, QString()), fresh);
    QCOMPARE(started.count(), 2);
}

void TestLoader::mimetypeWithoutSlash()
{
    m_server.route(QStringLiteral("/odd.css"), [](const Request&) { return textResponse("nonsense", "p{}"); });
    DocLoader docLoader(nullptr, nullptr);
    orvel::CachedCSSStyleSheet* sheet
        = docLoader.requestStyleSheet(DOM::DOMString(m_server.url(QStringLiteral("/odd.css")).toString()), QString());
    RecordingClient client;
    sheet->addClient(&client);
    waitForIdle(&docLoader);
    QVERIFY(sheet->mimetype().isEmpty());
    QCOMPARE(client.events, QStringList {QStringLiteral("sheet ")});
    sheet->removeClient(&client);
}

// Cancelling a document's requests says nothing to anybody and leaves no half-loaded object
// in the cache.
void TestLoader::quietCancel()
{
    m_server.route(QStringLiteral("/slow.css"), [](const Request&) {
        Response r;
        r.header("Content-Type", "text/css");
        r.chunks = {"p{", "}"};
        r.chunkDelayMs = 150;
        return r;
    });
    const QString url = m_server.url(QStringLiteral("/slow.css")).toString();
    QSignalSpy done(Cache::loader(), &Loader::requestDone);
    QSignalSpy failed(Cache::loader(), &Loader::requestFailed);
    DocLoader docLoader(nullptr, nullptr);
    orvel::CachedCSSStyleSheet* sheet = docLoader.requestStyleSheet(DOM::DOMString(url), QString());
    RecordingClient client;
    sheet->addClient(&client);
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/slow.css")), 1, 5000);
    Cache::loader()->cancelRequests(&docLoader);
    QCOMPARE(Cache::loader()->numRequests(&docLoader), 0);
    QVERIFY(!Cache::objectForURL(url));
    QVERIFY(sheet->isInFreeList());
    QVERIFY(!sheet->request());
    QTest::qWait(400);
    QCOMPARE(done.count() + failed.count(), 0);
    QVERIFY(client.events.isEmpty());
    sheet->removeClient(&client);

    // The next request starts afresh.
    orvel::CachedCSSStyleSheet* again = docLoader.requestStyleSheet(DOM::DOMString(url), QString());
    QVERIFY(again != sheet);
    waitForIdle(&docLoader);
    QCOMPARE(again->sheet().string(), QStringLiteral("p{}"));
}

// A page parsed and dropped before the event loop runs (one without a view) cancels requests whose
// transfers have not started: they count as running until then, and only the dropped page's go.
void TestLoader::cancelBeforeTheEventLoop()
{
    m_server.route(QStringLiteral("/dropped-a.css"), [](const Request&) { return textResponse("text/css", "a{}"); });
    m_server.route(QStringLiteral("/dropped-b.css"), [](const Request&) { return textResponse("text/css", "b{}"); });
    m_server.route(QStringLiteral("/kept.css"), [](const Request&) { return textResponse("text/css", "k{}"); });
    const QString droppedA = m_server.url(QStringLiteral("/dropped-a.css")).toString();
    const QString droppedB = m_server.url(QStringLiteral("/dropped-b.css")).toString();
    const QString keptURL = m_server.url(QStringLiteral("/kept.css")).toString();
    DocLoader dropped(nullptr, nullptr);
    DocLoader kept(nullptr, nullptr);
    orvel::CachedCSSStyleSheet* a = dropped.requestStyleSheet(DOM::DOMString(droppedA), QString());
    orvel::CachedCSSStyleSheet* sheet = kept.requestStyleSheet(DOM::DOMString(keptURL), QString());
    orvel::CachedCSSStyleSheet* b = dropped.requestStyleSheet(DOM::DOMString(droppedB), QString());
    QVERIFY(a && b && sheet);
    QCOMPARE(Cache::loader()->numRequests(&dropped), 2);
    QCOMPARE(Cache::loader()->numRequests(&kept), 1);
    QCOMPARE(a->status(), CachedObject::Pending);
    QVERIFY(a->request() && b->request());

    Cache::loader()->cancelRequests(&dropped);
    QCOMPARE(Cache::loader()->numRequests(&dropped), 0);
    QCOMPARE(Cache::loader()->numRequests(&kept), 1);
    QVERIFY(!Cache::objectForURL(droppedA) && !Cache::objectForURL(droppedB));
    QVERIFY(a->isInFreeList() && !a->request());
    QVERIFY(b->isInFreeList() && !b->request());

    waitForIdle(&kept);
    QCOMPARE(sheet->sheet().string(), QStringLiteral("k{}"));
    QCOMPARE(m_server.requestCount(QStringLiteral("/dropped-a.css")), 0);
    QCOMPARE(m_server.requestCount(QStringLiteral("/dropped-b.css")), 0);
}

void TestLoader::unsafeTargetsAreNeverRequested()
{
    FakeDocument document {m_server.url(QStringLiteral("/page.html"))};
    DocLoader docLoader(nullptr, asDocument(&document));
    QVERIFY(!docLoader.requestStyleSheet(DOM::DOMString("file:///etc/hostname"), QString()));
    QVERIFY(docLoader.requestStyleSheet(DOM::DOMString("relative.css?x=1"), QString()));
    waitForIdle(&docLoader);
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.lastRequest().target, QByteArray("/relative.css?x=1"));
}

QTEST_MAIN(TestLoader)
#include "tst_loader.moc"
