// A host's road: a part created as a host creates it loads pages from files, from a local HTTP
// server and from generated error pages.

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/event_listener.h"
#include "core/event_name_ref.h"
#include "core/named_attr_map_impl.h"
#include "dom-api/dom_event.h"
#include "html/html_document_impl.h"
#include "tests/common/http_fixture.h"
#include "part/orvel_page_cache.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "platform/rulo/job.h"
#include "view/orvel_view.h"

#include <QApplication>
#include <QDataStream>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

#include <memory>

// The chunks column of pageKeepsItsText holds this list type, and addColumn and QFETCH work only
// with types known to Qt's meta type system.
Q_DECLARE_METATYPE(QList<QByteArray>)

namespace {

// Counts the events of one type that reach it.
class CountingListener : public DOM::EventListener {
public:
    // The counter belongs to the caller and is not copied, so it must live for as long as events
    // can reach the listener.
    explicit CountingListener(int* count)
        : m_count(count)
    {
    }
    // Does not look at the event: which type is counted is decided where the listener is
    // registered.
    void handleEvent(DOM::Event&) override { ++*m_count; }
    DOM::DOMString eventListenerType() override { return DOM::DOMString(""); }

private:
    int* m_count;
};

// A part that remembers what it asked its transfer jobs for.
class RecordingPart : public OrvelPart {
public:
    // The defaults allow a plain top-level part. Passing another part as parent makes a child
    // frame, as openMetaData does.
    explicit RecordingPart(QWidget* parentWidget = nullptr, QObject* parent = nullptr, GUIProfile profile = DefaultGUI)
        : OrvelPart(parentWidget, parent, profile)
    {
    }
    // Holds the metadata of the latest job only, while the counter below covers all jobs since the
    // part was made.
    QMap<QString, QString> jobMetaData;
    int jobs = 0;

protected:
    // Copies the metadata at the moment the job is created, so a test can read it as soon as
    // openUrl returns, without waiting for an answer.
    void jobCreatedHook(Rulo::Job* job) override
    {
        ++jobs;
        jobMetaData = job->outgoingMetaData();
    }
};

// The count is looked at first because a load may complete inside openUrl. Waiting on the spy
// alone would then wait for a second signal and time out. For the same reason the spy must be
// created before the load is started.
bool waitForCompleted(OrvelPart* part, QSignalSpy& spy, int milliseconds = 10000)
{
    Q_UNUSED(part);
    return spy.count() > 0 || spy.wait(milliseconds);
}

// Joins all text below the root element, including the title, with nothing in between. Without a
// document or a root element it gives a null string, so callers need no check of their own.
QString textOf(DOM::DocumentImpl* document)
{
    return document && document->documentElement() ? document->documentElement()->textContent().string() : QString();
}

QString attributeOf(DOM::ElementImpl* element, const char* name)
{
    return element->getAttribute(DOM::DOMString(name)).string();
}

} // namespace

// The server and the directory serve all tests, while parts are made anew in each one. The page
// cache is a single instance for the process, so entries can outlive the part that made them.
class PartLoadingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void freshPartIsComplete();
    void loadsFileEndToEnd();
    void loadsChunkedHttpPage();
    void pageKeepsItsText_data();
    void pageKeepsItsText();
    void sourceReadAnewWithoutCacheCopy_data();
    void sourceReadAnewWithoutCacheCopy();
    void followsRedirect();
    void errorAnswerWithBodyFinishes();
    void unreachableHostShowsErrorPage();
    void errorUrlEscapesHostileText();
    void openMetaData_data();
    void openMetaData();
    void waitsForLinkedSheetBeforeCompleting();
    void imageWrapperBuildsElementThroughDom();
    void jumpWithinPageDoesNotFetch();
    void closingSendsUnloadOnce();
    void streamInterfaceBuildsDocument();
    void writeWithoutDocumentIsIgnored();
    void stringWritesAreStrictUnlessDoctypeHonoured();
    void restoreUrlReplaysPageCache();
    void cachedPageReadsWholeAfterLoad_data();
    void cachedPageReadsWholeAfterLoad();

private:
    // Its request counts run on through all tests. A test that shares a route with others has to
    // take the count first and compare with that.
    HttpFixture server;
    QTemporaryDir files;
};

// Sets up the routes that several tests use. A test that needs an answer of its own adds its route
// itself, as pageKeepsItsText does.
void PartLoadingTest::initTestCase()
{
    QVERIFY(server.start());
    QVERIFY(files.isValid());
    server.route(QStringLiteral("/chunked"), [](const HttpFixture::Request&) {
        HttpFixture::Response response;
        response.header("Content-Type", "text/html; charset=utf-8");
        // The cuts fall in the middle of both paragraphs, so the parser has to carry an open
        // element and its text from one piece to the next.
        response.chunks = {"<!DOCTYPE html><html><head><title>Chunks</title></head><body><p id=one>first ",
            "half</p><p id=two>second ", "half \xc3\xa9t\xc3\xa9</p></body></html>"};
        return response;
    });
    server.route(QStringLiteral("/old"), [](const HttpFixture::Request&) {
        HttpFixture::Response response;
        response.status = 302;
        response.reason = "Found";
        // A location without a host: followsRedirect expects it to be resolved against the
        // server's address.
        response.header("Location", "/new");
        return response;
    });
    server.route(QStringLiteral("/new"), [](const HttpFixture::Request&) {
        HttpFixture::Response response;
        response.header("Content-Type", "text/html");
        // Only a fragment of markup, with no doctype, html or body, so the parser has to supply
        // the rest. The id is also the target of the jump in jumpWithinPageDoesNotFetch.
        response.body = "<p id=moved>Moved here</p>";
        return response;
    });
    server.route(QStringLiteral("/missing"), [](const HttpFixture::Request&) {
        HttpFixture::Response response;
        response.status = 404;
        response.reason = "Not Found";
        response.header("Content-Type", "text/html");
        response.body = "<html><body><p id=gone>Not here</p></body></html>";
        return response;
    });
    server.route(QStringLiteral("/styled"), [](const HttpFixture::Request&) {
        HttpFixture::Response response;
        response.header("Content-Type", "text/html");
        response.body = "<html><head><link rel=stylesheet href=/slow.css></head><body><p>x</p></body></html>";
        return response;
    });
    server.route(QStringLiteral("/slow.css"), [](const HttpFixture::Request&) {
        HttpFixture::Response response;
        response.header("Content-Type", "text/css");
        response.chunks = {"p { color: red }", " body { margin: 0 }"};
        // The sheet comes in two pieces with a pause, so the short page that links to it has been
        // received long before its sheet is finished.
        response.chunkDelayMs = 300;
        return response;
    });
}

// A part that has loaded nothing counts as complete, with its load event already sent. It has a
// view from the start, but no document.
void PartLoadingTest::freshPartIsComplete()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    QVERIFY(part.isComplete());
    QVERIFY(part.internals()->loadEventSent);
    QVERIFY(!part.xmlDocImpl());
    QVERIFY(part.view());
    QCOMPARE(part.view()->part(), &part);
    QCOMPARE(part.widget()->objectName(), QStringLiteral("orvel_part_widget"));
}

void PartLoadingTest::loadsFileEndToEnd()
{
    const QString path = files.filePath(QStringLiteral("page.html"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<!DOCTYPE html><html><head><title>File</title></head><body><p id=x>Hello from a file</p>"
               "<form><input name=q value=a></form></body></html>");
    file.close();

    OrvelPart part(static_cast<QWidget*>(nullptr));
    QSignalSpy started(&part, &Vessa::ReadOnlyPart::started);
    // The signal is overloaded, so the string form names the variant without arguments. A plain
    // member pointer would be ambiguous.
    QSignalSpy completed(&part, SIGNAL(completed()));
    QSignalSpy created(&part, &OrvelPart::docCreated);
    QVERIFY(part.openUrl(QUrl::fromLocalFile(path)));
    // The started signal comes from within openUrl, but completion does not: the data arrives only
    // once the event loop runs, which the wait below takes care of.
    QCOMPARE(started.count(), 1);
    QVERIFY(!part.isComplete());
    QVERIFY(waitForCompleted(&part, completed));
    QCOMPARE(completed.count(), 1);
    QCOMPARE(created.count(), 1);

    DOM::DocumentImpl* document = part.xmlDocImpl();
    QVERIFY(document);
    QVERIFY(document->isHTMLDocument());
    QVERIFY(!document->parsing());
    // The page has a doctype. The same value is expected in
    // stringWritesAreStrictUnlessDoctypeHonoured for strict parsing.
    QCOMPARE(document->parseMode(), 3);
    QCOMPARE(document->url(), QUrl::fromLocalFile(path));
    QVERIFY(document->getElementById(DOM::DOMString("x")));
    QVERIFY(part.isComplete());
    QVERIFY(part.internals()->loadEventSent);
    // The URL being loaded is emptied at the end of a load, so a leftover value would mean that
    // the load was not wound up.
    QVERIFY(part.internals()->loadingUrl.isEmpty());
    QVERIFY(part.view()->recorded().completions >= 1);
    // Kept in the page cache for history, but a local file's source is read from the file.
    QVERIFY(OrvelPageCache::instance()->entryComplete(part.pageCacheId()));
}

void PartLoadingTest::loadsChunkedHttpPage()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    QSignalSpy completed(&part, SIGNAL(completed()));
    part.openUrl(server.url(QStringLiteral("/chunked")));
    QVERIFY(waitForCompleted(&part, completed));
    DOM::DocumentImpl* document = part.xmlDocImpl();
    QVERIFY(document);
    // The title runs straight into the first paragraph because text content is joined without
    // separators. The accented letters show that the charset from the header was used.
    QCOMPARE(textOf(document), QString::fromUtf8("Chunksfirst halfsecond half \xc3\xa9t\xc3\xa9"));
    QCOMPARE(part.encoding().toLower(), QStringLiteral("utf-8"));
    // The source comes back from the page cache, as the server sent it.
    QVERIFY(part.documentSource().contains(QString::fromUtf8("second half \xc3\xa9t\xc3\xa9")));
    // Loading the page and then reading its source took a single request. The exact number holds
    // because no test that runs before this one asks for this route; a new one placed earlier
    // would break it.
    QCOMPARE(server.requestCount(QStringLiteral("/chunked")), 1);
}

// Pages read from a file and over HTTP go through the part's decoder: bytes that are UTF-8 keep their
// text when nothing names an encoding, and a named encoding (HTTP header, meta tag, the user's
// choice) is kept even where the bytes would read as UTF-8.
void PartLoadingTest::pageKeepsItsText_data()
{
    // The content type matters only for the HTTP rows, as a file has no header. The chunks are
    // sent one by one over HTTP but joined in a file.
    QTest::addColumn<bool>("http");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("userEncoding");
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoding");

    // Contains three characters outside ASCII that take three, two and three bytes in UTF-8.
    // Reading them in a one-byte encoding would give a longer and different text.
    const QByteArray page("<p>Apple\xe2\x80\x99s caf\xc3\xa9 \xe2\x82\xac</p>");
    const QString kept = QString::fromUtf8("Apple\xe2\x80\x99s caf\xc3\xa9 \xe2\x82\xac");
    const QByteArray html("text/html");
    QTest::newRow("undeclared UTF-8 file")
        << false << html << QString() << QList<QByteArray> {page} << kept << QStringLiteral("utf-8");
    QTest::newRow("undeclared UTF-8 over HTTP")
        << true << html << QString() << QList<QByteArray> {page} << kept << QStringLiteral("utf-8");
    // The apostrophe is the three bytes e2 80 99. The second chunk ends after e2 80, so the
    // decoder must hold these two back until 99 arrives. The first chunk is plain ASCII and must
    // not settle the encoding on its own.
    QTest::newRow("undeclared UTF-8 over HTTP after the body, cut inside a character")
        << true << html << QString()
        << QList<QByteArray> {"<html><body>", "<p>Apple\xe2\x80", "\x99s caf\xc3\xa9 \xe2\x82\xac</p></body></html>"}
        << kept << QStringLiteral("utf-8");
    // Here e9 is followed by a space and e8 by a letter, which is not valid UTF-8, so the decoder
    // has to fall back to Latin-1.
    QTest::newRow("undeclared Latin-1 file")
        << false << html << QString() << QList<QByteArray> {"<p>caf\xe9 cr\xe8me</p>"}
        << QString::fromLatin1("caf\xe9 cr\xe8me") << QStringLiteral("iso-8859-1");
    // The bytes c3 a9 would be one letter in UTF-8. As the header names Latin-1 they must stay two
    // characters, and the next two rows ask the same of the meta tag and of the user's choice.
    QTest::newRow("charset from HTTP kept")
        << true << QByteArray("text/html; charset=iso-8859-1") << QString() << QList<QByteArray> {"<p>caf\xc3\xa9</p>"}
        << QString::fromLatin1("caf\xc3\xa9") << QStringLiteral("iso-8859-1");
    QTest::newRow("charset from the meta tag kept")
        << false << html << QString() << QList<QByteArray> {"<meta charset=iso-8859-1><p>caf\xc3\xa9</p>"}
        << QString::fromLatin1("caf\xc3\xa9") << QStringLiteral("iso-8859-1");
    QTest::newRow("user's choice kept") << false << html << QStringLiteral("iso-8859-1")
                                        << QList<QByteArray> {"<p>caf\xc3\xa9</p>"}
                                        << QString::fromLatin1("caf\xc3\xa9") << QStringLiteral("iso-8859-1");
}

void PartLoadingTest::pageKeepsItsText()
{
    QFETCH(bool, http);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, userEncoding);
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QString, text);
    QFETCH(QString, encoding);

    QUrl url;
    if (http) {
        // The hash of the row's name gives each row its own address, so no row meets the route or
        // a stored answer of another.
        const QString path
            = QStringLiteral("/text-") + QString::number(qHash(QString::fromUtf8(QTest::currentDataTag())));
        // Captured by value because the server outlives this function, and references to the
        // fetched row data would dangle once it returns.
        server.route(path, [contentType, chunks](const HttpFixture::Request&) {
            HttpFixture::Response response;
            response.header("Content-Type", contentType);
            response.chunks = chunks;
            return response;
        });
        url = server.url(path);
    } else {
        const QString path = files.filePath(QStringLiteral("text.html"));
        QFile file(path);
        // All file rows write to the same name, so the content of the previous row has to be cut
        // off.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QByteArray& chunk : chunks)
            file.write(chunk);
        file.close();
        url = QUrl::fromLocalFile(path);
    }

    OrvelPart part(static_cast<QWidget*>(nullptr));
    // Set before the load starts, so that it already applies to the first bytes decoded.
    if (!userEncoding.isEmpty())
        QVERIFY(part.setEncoding(userEncoding, true));
    QSignalSpy completed(&part, SIGNAL(completed()));
    QVERIFY(part.openUrl(url));
    QVERIFY(waitForCompleted(&part, completed, 30000));
    QCOMPARE(textOf(part.xmlDocImpl()), text);
    // Goes through the codec's own name, so that two spellings of one encoding, such as latin1 and
    // iso-8859-1, count as equal.
    QCOMPARE(QString::fromLatin1(QTextCodec::codecForName(part.encoding().toLatin1())->name()).toLower(), encoding);
}

// A local file, and a page the cache no longer holds, give their source from a fresh copy.
void PartLoadingTest::sourceReadAnewWithoutCacheCopy_data()
{
    QTest::addColumn<bool>("local");
    QTest::newRow("local file, changed since it was shown") << true;
    QTest::newRow("http page dropped from the cache") << false;
}

// The local row changes the file after it was shown; the HTTP row removes the cached copy. In both
// cases the source must come from a new read, not from what the part loaded first.
void PartLoadingTest::sourceReadAnewWithoutCacheCopy()
{
    QFETCH(bool, local);
    const QString path = files.filePath(QStringLiteral("source.html"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html><body>first version</body></html>");
    file.close();

    OrvelPart part(static_cast<QWidget*>(nullptr));
    QSignalSpy completed(&part, SIGNAL(completed()));
    part.openUrl(local ? QUrl::fromLocalFile(path) : server.url(QStringLiteral("/chunked")));
    QVERIFY(waitForCompleted(&part, completed));
    // Taken after the load, so that it includes the request for the page itself and only the later
    // fetch is measured.
    const int requests = server.requestCount(QStringLiteral("/chunked"));
    if (local) {
        // Opening for writing alone empties the file first, so nothing of the first version can be
        // left in it.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body>second version</body></html>");
        file.close();
        QCOMPARE(part.documentSource(), QStringLiteral("<html><body>second version</body></html>"));
    } else {
        // With the entry gone, documentSource has to fetch the page once more before it returns,
        // which the extra request below confirms.
        OrvelPageCache::instance()->dropEntry(part.pageCacheId());
        QVERIFY(part.documentSource().contains(QString::fromUtf8("second half \xc3\xa9t\xc3\xa9")));
        QCOMPARE(server.requestCount(QStringLiteral("/chunked")), requests + 1);
    }
}

void PartLoadingTest::followsRedirect()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    QSignalSpy completed(&part, SIGNAL(completed()));
    part.openUrl(server.url(QStringLiteral("/old")));
    QVERIFY(waitForCompleted(&part, completed));
    // After a redirect the part reports the address that delivered the page, not the one it was
    // asked for.
    QCOMPARE(part.url(), server.url(QStringLiteral("/new")));
    QVERIFY(part.xmlDocImpl()->getElementById(DOM::DOMString("moved")));
}

// An error status that comes with a body is shown like any other page: the load completes, nothing
// is canceled, and the body goes into the page cache as a finished entry.
void PartLoadingTest::errorAnswerWithBodyFinishes()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    QSignalSpy completed(&part, SIGNAL(completed()));
    QSignalSpy canceled(&part, &Vessa::ReadOnlyPart::canceled);
    part.openUrl(server.url(QStringLiteral("/missing")));
    QVERIFY(waitForCompleted(&part, completed));
    QCOMPARE(canceled.count(), 0);
    QVERIFY(part.xmlDocImpl()->getElementById(DOM::DOMString("gone")));
    QVERIFY(!part.xmlDocImpl()->parsing());
    QVERIFY(part.internals()->loadingUrl.isEmpty());
    QVERIFY(OrvelPageCache::instance()->entryComplete(part.pageCacheId()));
}

void PartLoadingTest::unreachableHostShowsErrorPage()
{
    // A port nothing listens on.
    QTcpServer closed;
    // Listening without naming a port lets the system pick a free one. Once the socket is closed a
    // connection to that port is refused at once, with no need to wait for a timeout.
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    const QUrl target(QStringLiteral("http://127.0.0.1:%1/page").arg(port));

    OrvelPart part(static_cast<QWidget*>(nullptr));
    QSignalSpy completed(&part, SIGNAL(completed()));
    QSignalSpy canceled(&part, &Vessa::ReadOnlyPart::canceled);
    part.openUrl(target);
    QVERIFY(waitForCompleted(&part, completed));
    // A failed load gives both signals: canceled for the transfer, and completed for the error
    // page shown in its place.
    QCOMPARE(canceled.count(), 1);
    QVERIFY(part.xmlDocImpl());
    // The part keeps the address that was asked for, not that of the generated page, so a reload
    // or a bookmark refers to the real target.
    QCOMPARE(part.url(), target);
    const QString text = textOf(part.xmlDocImpl());
    QVERIFY2(text.contains(QStringLiteral("The requested operation could not be completed")), qPrintable(text));
    QVERIFY(text.contains(target.toDisplayString()));
    // The error page runs no script for as long as it is shown.
    QVERIFY(!part.jScriptEnabled());
}

void PartLoadingTest::errorUrlEscapesHostileText()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    QSignalSpy completed(&part, SIGNAL(completed()));
    // An error URL carries the error number and text in its query and the address that failed in
    // its fragment. Both can hold markup from elsewhere, so the generated page must show them as
    // plain text.
    QUrl url(QStringLiteral("error:/"));
    url.setQuery(QStringLiteral("error=111&errText=<img src=x onerror=alert(1)>TEXT DIRECTION"));
    url.setFragment(QStringLiteral("http://example.com/<b>bold</b>"));
    part.openUrl(url);
    // Not waited for: completion has to come from within openUrl, since nothing is fetched over
    // the network. The parser may still have work left, which the retrying check below allows for.
    QVERIFY(completed.count() >= 1);
    DOM::DocumentImpl* document = part.xmlDocImpl();
    QVERIFY(document);
    QTRY_VERIFY(!document->parsing());
    QVERIFY(part.internals()->errorPageShown);
    const QString markup = document->toMarkup().string();
    // The markup is written out from the finished tree. A real element would appear with its
    // attribute values in quotes, while escaped text appears as entities, so these searches only
    // match if an element was built.
    QVERIFY2(!markup.contains(QLatin1String("<img src=\"x\"")), qPrintable(markup));
    QVERIFY(!markup.contains(QLatin1String("<b>bold")));
    QVERIFY(!markup.contains(QLatin1String("onerror=\"")));
    const QString text = textOf(document);
    // The other half of the check: the text must still be there in full, character by character,
    // and not merely be stripped.
    QVERIFY2(text.contains(QStringLiteral("<img src=x onerror=alert(1)>TEXT DIRECTION")), qPrintable(text));
    // Escaped once: what the user reads is the URL, not its entity text.
    QVERIFY(!text.contains(QStringLiteral("&amp;")));
    QVERIFY(!text.contains(QStringLiteral("&lt;")));
    // The address comes from the fragment of the error URL, so the part shows the page that
    // failed.
    QCOMPARE(part.url().host(), QStringLiteral("example.com"));
}

void PartLoadingTest::openMetaData_data()
{
    QTest::addColumn<bool>("child");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // This row and the next differ only in whether the requesting part has a parent part; the key
    // must tell the two apart.
    QTest::newRow("main frame") << false << "main_frame_request"
                                << "TRUE";
    QTest::newRow("child frame") << true << "main_frame_request"
                                 << "FALSE";
    QTest::newRow("propagate headers") << false << "PropagateHttpHeader"
                                       << "true";
    QTest::newRow("ssl not in use") << false << "ssl_was_in_use"
                                    << "FALSE";
    QTest::newRow("ssl warnings") << false << "ssl_activate_warnings"
                                  << "TRUE";
    QTest::newRow("cache") << false << "cache"
                           << "verify";
}

void PartLoadingTest::openMetaData()
{
    QFETCH(bool, child);
    QFETCH(QString, key);
    QFETCH(QString, value);
    // Declared before the child so that it is destroyed after it. The other way round, the parent
    // would delete its child first and the smart pointer would then delete it a second time.
    RecordingPart top;
    std::unique_ptr<RecordingPart> frame;
    RecordingPart* part = &top;
    if (child) {
        frame.reset(new RecordingPart(nullptr, &top));
        part = frame.get();
    }
    part->openUrl(server.url(QStringLiteral("/new")));
    // The job is created within openUrl, so its metadata can be checked without running the event
    // loop or waiting for the server.
    QCOMPARE(part->jobs, 1);
    QCOMPARE(part->jobMetaData.value(key), value);
    // The value is the URL of the top part in both cases, also when the child makes the request.
    QCOMPARE(part->jobMetaData.value(QStringLiteral("cross-domain")), top.url().toString());
    // Ends the transfer that was started, as this test never waits for it to finish.
    part->closeUrl();
}

void PartLoadingTest::waitsForLinkedSheetBeforeCompleting()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    // Starts at a value that no count can have, so a signal that never came cannot pass for zero
    // pending sheets.
    int pendingAtCompletion = -1;
    int cssRequestsAtCompletion = -1;
    // The state is recorded inside the signal. Read after the wait, it could include a sheet that
    // arrived only after completion, and the test would miss a signal sent too early.
    connect(&part, QOverload<>::of(&OrvelPart::completed), this, [&] {
        pendingAtCompletion = part.xmlDocImpl() ? part.xmlDocImpl()->pendingSheetCount() : -1;
        cssRequestsAtCompletion = server.requestCount(QStringLiteral("/slow.css"));
    });
    // Connected after the recording lambda, and Qt calls receivers in the order of connection, so
    // both numbers are set by the time the spy has counted the signal.
    QSignalSpy completed(&part, SIGNAL(completed()));
    part.openUrl(server.url(QStringLiteral("/styled")));
    QVERIFY(waitForCompleted(&part, completed));
    // An exact count works here because only /styled links to this sheet and only this test opens
    // that page.
    QCOMPARE(cssRequestsAtCompletion, 1);
    QCOMPARE(pendingAtCompletion, 0);
}

void PartLoadingTest::imageWrapperBuildsElementThroughDom()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    Vessa::OpenUrlArguments arguments;
    // With the type given in advance the part knows that it will show an image, and it has built
    // the wrapping document by the time openUrl returns.
    arguments.setMimeType(QStringLiteral("image/png"));
    part.setArguments(arguments);
    // The quotes in this address would end the src value and start a new attribute if the wrapper
    // were put together as markup text. Set through the DOM, they remain part of the value.
    const QUrl url(QStringLiteral("http://example.com/a\"onerror=\"alert(1)\".png"));
    part.openUrl(url);
    DOM::DocumentImpl* document = part.xmlDocImpl();
    QVERIFY(document);
    DOM::ElementImpl* body = document->body();
    QVERIFY(body);
    QCOMPARE(body->childNodeCount(), 1u);
    auto* image = static_cast<DOM::ElementImpl*>(body->firstChild());
    QCOMPARE(image->nodeName().string().toLower(), QStringLiteral("img"));
    QCOMPARE(attributeOf(image, "src"), url.toString());
    // A single attribute means that src took the whole address and no onerror attribute came of
    // it.
    QCOMPARE(image->attributes(true)->length(), 1u);
}

void PartLoadingTest::jumpWithinPageDoesNotFetch()
{
    RecordingPart part;
    QSignalSpy completed(&part, SIGNAL(completed()));
    part.openUrl(server.url(QStringLiteral("/new")));
    QVERIFY(waitForCompleted(&part, completed));
    QCOMPARE(part.jobs, 1);
    // Created after the first load, so it counts only the jump, whereas the completed spy has been
    // there from the start and reaches two.
    QSignalSpy started(&part, &Vessa::ReadOnlyPart::started);
    QUrl jump = server.url(QStringLiteral("/new"));
    jump.setFragment(QStringLiteral("moved"));
    // Differs from the loaded address only in its fragment. The part moves within its document,
    // starts no job, and still sends started and completed before openUrl returns, so the host
    // sees an ordinary load.
    part.openUrl(jump);
    QCOMPARE(part.jobs, 1);
    QCOMPARE(started.count(), 1);
    QCOMPARE(completed.count(), 2);
    QCOMPARE(part.url(), jump);
    QVERIFY(part.isComplete());
}

// The first close sends the unload event to the page. A second close, which a host may well make
// before deleting the part, must not send it again.
void PartLoadingTest::closingSendsUnloadOnce()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    QSignalSpy completed(&part, SIGNAL(completed()));
    part.openUrl(server.url(QStringLiteral("/new")));
    QVERIFY(waitForCompleted(&part, completed));
    int unloads = 0;
    part.xmlDocImpl()->addWindowListener(DOM::UNLOAD_EVENT, new CountingListener(&unloads), false);
    part.closeUrl();
    QCOMPARE(unloads, 1);
    part.closeUrl();
    QCOMPARE(unloads, 1);
}

void PartLoadingTest::streamInterfaceBuildsDocument()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    // The stream interface refuses a type that it cannot build a document from, and the refusal
    // must not get in the way of the next call.
    QVERIFY(!part.openStream(QStringLiteral("image/png"), QUrl(QStringLiteral("http://example.com/"))));
    QVERIFY(part.openStream(QStringLiteral("text/html"), QUrl(QStringLiteral("http://example.com/"))));
    part.writeStream("<p id=streamed>in ");
    part.writeStream("pieces</p>");
    part.closeStream();
    // Closing the stream does not mean that parsing is over; the check runs the event loop until
    // the parser is done or the time limit is reached.
    QTRY_VERIFY(part.xmlDocImpl() && !part.xmlDocImpl()->parsing());
    QVERIFY(part.xmlDocImpl()->getElementById(DOM::DOMString("streamed")));
    QCOMPARE(textOf(part.xmlDocImpl()), QStringLiteral("in pieces"));
}

// Writing or ending without a begin must neither crash nor create a document, for raw bytes and
// for strings alike.
void PartLoadingTest::writeWithoutDocumentIsIgnored()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.write("<p>lost</p>", -1);
    part.write(QStringLiteral("<p>lost</p>"));
    part.end();
    QVERIFY(!part.xmlDocImpl());
}

// The text has no doctype. Written as a string it is parsed as strict, mode 3, unless the part is
// told to honour doctypes always; then the missing doctype counts and the mode is 1.
void PartLoadingTest::stringWritesAreStrictUnlessDoctypeHonoured()
{
    for (const bool honour : {false, true}) {
        OrvelPart part(static_cast<QWidget*>(nullptr));
        // Must be set before the text is written, as the write is what takes the flag into
        // account.
        part.setAlwaysHonourDoctype(honour);
        QCOMPARE(part.internals()->stringWritesStrict, !honour);
        part.begin(QUrl(QStringLiteral("http://example.com/")));
        part.write(QStringLiteral("<html><body><p>no doctype</p></body></html>"));
        part.end();
        QTRY_VERIFY(!part.xmlDocImpl()->parsing());
        QCOMPARE(part.xmlDocImpl()->parseMode(), honour ? 1 : 3);
    }
}

void PartLoadingTest::restoreUrlReplaysPageCache()
{
    OrvelPart first(static_cast<QWidget*>(nullptr));
    QSignalSpy firstCompleted(&first, SIGNAL(completed()));
    first.openUrl(server.url(QStringLiteral("/chunked")));
    QVERIFY(waitForCompleted(&first, firstCompleted));
    const qint64 id = first.pageCacheId();
    QVERIFY(OrvelPageCache::instance()->entryComplete(id));
    const int requests = server.requestCount(QStringLiteral("/chunked"));

    OrvelPart restored(static_cast<QWidget*>(nullptr));
    // Gives the new part the number of the entry that the first one filled, which is all it needs
    // to find the stored page.
    restored.internals()->pageCacheId = id;
    QSignalSpy completed(&restored, SIGNAL(completed()));
    restored.restoreURL(server.url(QStringLiteral("/chunked")));
    QVERIFY(waitForCompleted(&restored, completed));
    // Unchanged since before the restore, so the page came from the cache and the server was not
    // asked.
    QCOMPARE(server.requestCount(QStringLiteral("/chunked")), requests);
    QVERIFY(restored.xmlDocImpl()->getElementById(DOM::DOMString("two")));
    // Replaying reads the existing entry and must not put a new one in its place.
    QCOMPARE(restored.pageCacheId(), id);
}

void PartLoadingTest::cachedPageReadsWholeAfterLoad_data()
{
    QTest::addColumn<bool>("partGone");
    QTest::newRow("part alive") << false;
    QTest::newRow("part gone") << true;
}

// The entry of a large page is read back whole the moment the load has completed, and still once
// the part that loaded it has gone.
void PartLoadingTest::cachedPageReadsWholeAfterLoad()
{
    QFETCH(bool, partGone);
    // Megabytes that cost the parser next to nothing: a comment.
    QByteArray page = "<!DOCTYPE html><html><body><p id=top>top</p><!--";
    // Fills the comment up to 4 << 20 = 4194304 bytes. The numbers jump about, 0, 7919, 15838 and
    // so on, so a lost or swapped block would show in the comparison. The 64-bit product is needed
    // because an int would overflow from about i = 271182, well before the size is reached.
    for (int i = 0; page.size() < (4 << 20); ++i)
        page += " line " + QByteArray::number(qint64(i) * 7919 % 100003);
    page += " --><p id=end>end</p></body></html>";
    const QString path = files.filePath(QStringLiteral("large.html"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(page);
    file.close();

    OrvelPageCache* cache = OrvelPageCache::instance();
    // Held by a smart pointer so that the part can be destroyed in the middle of the test.
    auto part = std::make_unique<OrvelPart>(static_cast<QWidget*>(nullptr));
    QSignalSpy completed(part.get(), SIGNAL(completed()));
    part->openUrl(QUrl::fromLocalFile(path));
    QVERIFY(waitForCompleted(part.get(), completed));
    QVERIFY(part->xmlDocImpl()->getElementById(DOM::DOMString("end")));
    // Read before the part may be destroyed, since the number is the only way to the entry
    // afterwards.
    const qint64 id = part->pageCacheId();
    if (partGone)
        part.reset();
    // Checked at once, with no further wait: the entry has to be whole as soon as the load has
    // completed, even if its part is already gone.
    QVERIFY(cache->entryComplete(id));
    QByteArray saved;
    QDataStream stream(&saved, QIODevice::WriteOnly);
    cache->saveData(id, &stream);
    // Equal sizes show that the stream holds the bare page, without a length or header in front.
    // Comparing them first also makes a shortened entry easy to tell from a damaged one.
    QCOMPARE(saved.size(), page.size());
    QVERIFY(saved == page);
    // The cache lives as long as the process, so these megabytes would otherwise stay in it for
    // the rest of the run.
    cache->dropEntry(id);
}

QTEST_MAIN(PartLoadingTest)

#include "tst_part_loading.moc"
