/*
 * Checks how cached style sheets and scripts turn bytes into text and how their clients are told
 * about it. The network tests put a body on a local HTTP server through serve(), request it
 * through a DocLoader that has neither part nor document, add a RecordingClient and spin the event
 * loop until loading ends. The decoding tests are tables of rows that set byte order marks,
 * charset rules, transfer headers and hints against each other. The static Cache and one
 * OrvelGlobal are shared by the tests, so the recording clients, which live on the stack, are
 * taken off their objects before a test returns.
 */
#include "tests/common/http_fixture.h"
#include "loader_test_support.h"

#include "loader/cache.h"
#include "loader/cached_css_style_sheet.h"
#include "loader/cached_script.h"
#include "loader/doc_loader.h"
#include "loader/loader.h"
#include "platform/rulo/network_access.h"
#include "settings/orvel_global.h"

#include <QNetworkDiskCache>
#include <QNetworkProxy>
#include <QStandardPaths>
#include <QTest>
#include <QTextCodec>

#include <memory>

using orvel::Cache;
using orvel::CachedObject;
using orvel::DocLoader;
using Request = HttpFixture::Request;
using Response = HttpFixture::Response;

// Qt Test runs the private slots in the order declared, with initTestCase() first and
// cleanupTestCase() last. A slot ending in _data fills the table for the slot of the same name,
// which then runs once per row.
class TestCachedText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void styleSheetDecoding_data();
    void styleSheetDecoding();
    void scriptDecoding_data();
    void scriptDecoding();
    void hebrewIsReadInLogicalOrder();
    void persistentObjects();
    void lateClientsAreToldAtOnce();
    void clientRemovedByAnotherIsNotCalled();
    void cssMimeTypes_data();
    void cssMimeTypes();

private:
    QUrl serve(const QByteArray& body, const QByteArray& charset);
    HttpFixture m_server;
    std::unique_ptr<OrvelGlobal> m_global;
    // Counts up over the whole run and is raised before use, so the first body is served at /text1
    // and the next at /text2.
    int m_count = 0;
};

void TestCachedText::initTestCase()
{
    // Comes before OrvelGlobal is built, because test mode affects only standard paths looked up
    // after this call.
    QStandardPaths::setTestModeEnabled(true);
    // The test server is local, so a proxy configured on the machine must not get between it and
    // the requests.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    m_global.reset(new OrvelGlobal);
    QVERIFY(m_server.start());
}

void TestCachedText::cleanupTestCase()
{
    // Empties the cache while OrvelGlobal still exists; the next line destroys it.
    Cache::flush(true);
    m_global.reset();
}

// A fresh address for every body, so that nothing comes out of a cache.
QUrl TestCachedText::serve(const QByteArray& body, const QByteArray& charset)
{
    const QString path = QStringLiteral("/text%1").arg(++m_count);
    // Captures by value: the handler runs later from the event loop, when the arguments of
    // serve(), often temporaries, are gone.
    m_server.route(path, [=](const Request&) {
        Response r;
        // An empty charset leaves the parameter out altogether. That is how a row says that the
        // transfer names no encoding.
        r.header("Content-Type", charset.isEmpty() ? QByteArray("text/plain") : "text/plain; charset=" + charset);
        r.body = body;
        return r;
    });
    return m_server.url(path);
}

static QByteArray utf8(const char* text)
{
    return QByteArray(text);
}
static QByteArray utf16le(const QString& text)
{
    // Both lengths are given explicitly because UTF-16 text contains zero bytes, at which a plain
    // C string constructor would stop.
    return QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}
static QByteArray utf16be(const QString& text)
{
    QByteArray bytes("\xFE\xFF", 2);
    // Splits each code unit by hand, high byte first, so the result does not depend on the
    // machine's byte order: U+00E9 becomes 00 E9.
    for (QChar c : text)
        bytes += char(c.unicode() >> 8), bytes += char(c.unicode() & 0xff);
    return bytes;
}

void TestCachedText::styleSheetDecoding_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("transferCharset");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("text");
    // The charset name expected to reach the client. An empty value makes styleSheetDecoding()
    // skip that comparison.
    QTest::addColumn<QString>("charset");

    // Two bytes whose decoding shows which codec was used: one character U+00E9 as UTF-8, but
    // U+00C3 U+00A9 as ISO 8859-1 and U+0446 U+2558 as KOI8-R.
    const QByteArray e = utf8("\xC3\xA9"); // é in UTF-8
    // A name taken from the rule or from the transfer is reported as it was spelled there, here in
    // lower case; a name that comes from the hint or the fallback appears in the codec's own
    // spelling, as in the later "UTF-8" row.
    QTest::newRow("charset rule beats the transfer")
        << QByteArray("@charset \"utf-8\"; p{content:\"" + e + "\"}") << QByteArray("iso-8859-1") << QString()
        << QStringLiteral("@charset \"utf-8\"; p{content:\"\u00E9\"}") << QStringLiteral("utf-8");
    QTest::newRow("single quotes are no charset rule")
        << QByteArray("@charset 'utf-8'; p{}" + e) << QByteArray() << QString()
        << QStringLiteral("@charset 'utf-8'; p{}\u00C3\u00A9") << QStringLiteral("ISO-8859-1");
    QTest::newRow("leading space: no charset rule")
        << QByteArray(" @charset \"utf-8\";" + e) << QByteArray() << QString()
        << QStringLiteral(" @charset \"utf-8\";\u00C3\u00A9") << QStringLiteral("ISO-8859-1");
    // The body is exactly at the limit: 8 bytes for @charset, one space and 3 for the quoted x
    // make 12.
    QTest::newRow("12 bytes are never searched") << QByteArray("@charset \"x\"") << QByteArray() << QString()
                                                 << QStringLiteral("@charset \"x\"") << QStringLiteral("ISO-8859-1");
    // Without a closing quote there is no name to take, so the choice passes on to the hint, and
    // the two bytes come out as KOI8-R.
    QTest::newRow("unclosed charset rule")
        << QByteArray("@charset \"utf-8; p{}" + e) << QByteArray() << QStringLiteral("koi8-r")
        << QStringLiteral("@charset \"utf-8; p{}\u0446\u2558") << QStringLiteral("KOI8-R");
    QTest::newRow("nothing known: ISO 8859-1")
        << e << QByteArray() << QString() << QStringLiteral("\u00C3\u00A9") << QStringLiteral("ISO-8859-1");
    QTest::newRow("hint when nothing else")
        << e << QByteArray() << QStringLiteral("utf-8") << QStringLiteral("\u00E9") << QStringLiteral("UTF-8");
    // The byte C1 is U+0430 in KOI8-R but cannot stand alone in UTF-8, so following the hint would
    // give other text.
    QTest::newRow("transfer beats hint") << QByteArray("\xC1") << QByteArray("koi8-r") << QStringLiteral("utf-8")
                                         << QStringLiteral("\u0430") << QStringLiteral("koi8-r");
    QTest::newRow("UTF-8 mark beats hint") << QByteArray("\xEF\xBB\xBF" + e) << QByteArray() << QStringLiteral("koi8-r")
                                           << QStringLiteral("\u00E9") << QStringLiteral("UTF-8");
    QTest::newRow("UTF-16 mark beats hint")
        << utf16le(QStringLiteral("p{}\u00E9")) << QByteArray() << QStringLiteral("iso-8859-1")
        << QStringLiteral("p{}\u00E9") << QString(); // the codec's name varies with the Qt build
    QTest::newRow("mark dropped under the transfer's charset")
        << QByteArray("\xEF\xBB\xBF" + e) << QByteArray("utf-8") << QString() << QStringLiteral("\u00E9")
        << QStringLiteral("utf-8");
    // The unknown name is still what the client is told, although another codec decodes the body.
    // The body is plain ASCII, so the row does not pin down which one.
    QTest::newRow("unknown charset falls back") << QByteArray("p{}") << QByteArray("x-no-such-charset") << QString()
                                                << QStringLiteral("p{}") << QStringLiteral("x-no-such-charset");
}

void TestCachedText::styleSheetDecoding()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, transferCharset);
    QFETCH(QString, hint);
    QFETCH(QString, text);
    QFETCH(QString, charset);
    DocLoader docLoader(nullptr, nullptr);
    orvel::CachedCSSStyleSheet* sheet
        = docLoader.requestStyleSheet(DOM::DOMString(serve(body, transferCharset).toString()), hint);
    QVERIFY(sheet);
    RecordingClient client;
    // Added before the event loop has run, so the client hears of the load when it ends, and
    // exactly once.
    sheet->addClient(&client);
    QTRY_VERIFY_WITH_TIMEOUT(!sheet->isLoading(), 5000);
    // The sheet is delivered although the server labels it text/plain; the type is passed on to
    // the client with the notification.
    QCOMPARE(client.events, QStringList {QStringLiteral("sheet text/plain")});
    QCOMPARE(client.sheet, text);
    QCOMPARE(sheet->sheet().string(), text);
    if (!charset.isEmpty())
        QCOMPARE(client.charset, charset);
    // The size counts the bytes received, not the decoded characters: in the row with only a UTF-8
    // hint it is 2 for a text of length 1.
    QCOMPARE(sheet->size(), body.size());
    sheet->removeClient(&client);
}

void TestCachedText::scriptDecoding_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("transferCharset");
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("text");

    const QByteArray e = utf8("\xC3\xA9");
    // For scripts the mark wins even over an explicit transfer charset, and it does not appear in
    // the decoded text.
    QTest::newRow("UTF-16 mark beats the transfer")
        << utf16be(QStringLiteral("f('\u00E9')")) << QByteArray("iso-8859-1") << QString()
        << QStringLiteral("f('\u00E9')");
    // The literal is split after the mark because f is a hex digit and would otherwise be read as
    // part of the last escape.
    QTest::newRow("UTF-8 mark beats the requester") << QByteArray("\xEF\xBB\xBF"
                                                                  "f('"
        + e + "')") << QByteArray() << QStringLiteral("koi8-r")
                                                    << QStringLiteral("f('\u00E9')");
    QTest::newRow("transfer beats the requester")
        << QByteArray("\xC1") << QByteArray("koi8-r") << QStringLiteral("utf-8") << QStringLiteral("\u0430");
    QTest::newRow("requester when the transfer is silent")
        << e << QByteArray() << QStringLiteral("utf-8") << QStringLiteral("\u00E9");
    QTest::newRow("nothing known: ISO 8859-1") << e << QByteArray() << QString() << QStringLiteral("\u00C3\u00A9");
    // The first byte matches a UTF-8 mark but the next two do not, so all three must stay in the
    // text, one character per byte.
    QTest::newRow("EF without the rest of a mark")
        << QByteArray("\xEF\xBF\xBE") << QByteArray() << QString() << QStringLiteral("\u00EF\u00BF\u00BE");
}

void TestCachedText::scriptDecoding()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, transferCharset);
    QFETCH(QString, requested);
    QFETCH(QString, text);
    DocLoader docLoader(nullptr, nullptr);
    orvel::CachedScript* script
        = docLoader.requestScript(DOM::DOMString(serve(body, transferCharset).toString()), requested);
    QVERIFY(script);
    RecordingClient client;
    script->addClient(&client);
    QTRY_VERIFY_WITH_TIMEOUT(!script->isLoading(), 5000);
    QCOMPARE(client.events, QStringList {QStringLiteral("finished")});
    QCOMPARE(script->script().string(), text);
    QCOMPARE(script->size(), body.size());
    script->removeClient(&client);
}

void TestCachedText::hebrewIsReadInLogicalOrder()
{
    QTextCodec* visual = QTextCodec::codecForName("iso-8859-8");
    if (!visual || !QTextCodec::codecForName("iso8859-8-i"))
        QSKIP("this Qt has no Hebrew codecs");
    // The plain name means visual order, yet the lookup must answer with the logical-order codec.
    QCOMPARE(orvel::codecForCharsetName(QStringLiteral("iso-8859-8")), QTextCodec::codecForName("iso8859-8-i"));
    // The byte is not a mark, so the given name decides, and the same replacement has to happen on
    // this path.
    QCOMPARE(orvel::codecForCachedText(QByteArray("\xE0"), QStringLiteral("iso-8859-8")),
        QTextCodec::codecForName("iso8859-8-i"));
}

void TestCachedText::persistentObjects()
{
    const QString text = QStringLiteral("p { color: \u00E9 }");
    Cache::preloadStyleSheet(QStringLiteral("http://a.test/user.css"), text);
    auto* sheet
        = static_cast<orvel::CachedCSSStyleSheet*>(Cache::objectForURL(QStringLiteral("http://a.test/user.css")));
    QCOMPARE(sheet->status(), CachedObject::Persistent);
    // The text has 14 characters, while its UTF-8 form would take 15 bytes because of the é.
    QCOMPARE(sheet->size(), text.length()); // characters, not bytes
    QCOMPARE(sheet->cachePolicy(), 2);
    RecordingClient client;
    sheet->addClient(&client);
    // Compared without running the event loop: the object is complete from the start, so
    // addClient() itself must deliver the text.
    QCOMPARE(client.sheet, text);
    sheet->removeClient(&client);

    Cache::preloadScript(QStringLiteral("http://a.test/init.js"), QStringLiteral("init()"));
    CachedObject* script = Cache::objectForURL(QStringLiteral("http://a.test/init.js"));
    script->addClient(&client);
    // The client was already used for the sheet, so only the last event belongs to the script.
    QCOMPARE(client.events.last(), QStringLiteral("finished"));
    script->removeClient(&client);
    // These objects sit in the shared cache under fixed addresses; they are taken out after their
    // client is gone.
    Cache::removeObject(sheet);
    Cache::removeObject(script);
}

void TestCachedText::lateClientsAreToldAtOnce()
{
    DocLoader docLoader(nullptr, nullptr);
    orvel::CachedCSSStyleSheet* sheet
        = docLoader.requestStyleSheet(DOM::DOMString(serve("p{}", "utf-8").toString()), QString());
    RecordingClient early;
    sheet->addClient(&early);
    // Nothing can have arrived yet, since control has not returned to the event loop since the
    // request.
    QVERIFY(early.events.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!sheet->isLoading(), 5000);
    RecordingClient late;
    sheet->addClient(&late);
    // The late client gets the same events as the early one, before addClient() returns.
    QCOMPARE(late.events, early.events);
    QCOMPARE(late.charset, QStringLiteral("utf-8"));
    sheet->removeClient(&early);
    sheet->removeClient(&late);
}

// A notification that removes another client keeps that client from being called.
void TestCachedText::clientRemovedByAnotherIsNotCalled()
{
    DocLoader docLoader(nullptr, nullptr);
    orvel::CachedScript* script = docLoader.requestScript(DOM::DOMString(serve("x()", "").toString()), QString());
    RecordingClient a, b;
    // Each client removes the other, so the test holds whichever is notified first: one event in
    // total and one client left.
    a.onNotify = [&] { script->removeClient(&b); };
    b.onNotify = [&] { script->removeClient(&a); };
    script->addClient(&a);
    script->addClient(&b);
    QTRY_VERIFY_WITH_TIMEOUT(!script->isLoading(), 5000);
    QCOMPARE(a.events.size() + b.events.size(), 1);
    QCOMPARE(script->clients().size(), 1);
    // One of the two is already gone, so this also needs removeClient() to accept a client that is
    // no longer registered.
    script->removeClient(&a);
    script->removeClient(&b);
}

void TestCachedText::cssMimeTypes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("css");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("text/css") << "text/css" << true;
    // This placeholder for an undetermined type counts as CSS, just as an empty type does.
    QTest::newRow("unknown") << "application/x-unknown-content-type" << true;
    QTest::newRow("html") << "text/html" << false;
    // The comparison is case-sensitive, so a caller has to pass the type in lower case to have it
    // recognised.
    QTest::newRow("upper case") << "TEXT/CSS" << false;
}

void TestCachedText::cssMimeTypes()
{
    QFETCH(QString, type);
    QFETCH(bool, css);
    QCOMPARE(orvel::isCSSMimeType(DOM::DOMString(type)), css);
}

QTEST_MAIN(TestCachedText)
#include "tst_cached_text.moc"
