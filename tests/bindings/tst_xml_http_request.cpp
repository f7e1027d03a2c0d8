#include "bound_page.h"

#include "bindings/dom_node.h"
#include "bindings/xml_http_request.h"
#include "core/dom_implementation_impl.h"
#include "tests/common/http_fixture.h"

#include <QTcpServer>
#include <QTest>

namespace {

using Response = HttpFixture::Response;

Response text(const QByteArray& body, const QByteArray& type = "text/plain")
{
    Response response;
    if (!type.isEmpty())
        response.header("Content-Type", type);
    response.body = body;
    return response;
}

// The request the page keeps under name.
Sarv::XMLHttpRequest* requestNamed(const BoundPage& page, const char* name)
{
    Sarv::EntryScope scope;
    const Sarv::JSValue value = page.interpreter()->globalObject()->get(page.exec(), Sarv::Identifier(name));
    Sarv::JSObject* object = value.getObject();
    return object && object->inherits(&Sarv::XMLHttpRequest::info) ? static_cast<Sarv::XMLHttpRequest*>(object)
                                                                   : nullptr;
}

// A port nothing listens on: the server that had it is gone again.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// Logs every ready state, and "load", into the page's `log` as the request's listeners see them.
const char s_logging[] = "var log = [];"
                         "var r = new XMLHttpRequest();"
                         "r.onreadystatechange = function (e) { log.push(r.readyState); };"
                         "r.onload = function (e) { log.push('load'); };";

} // namespace

// Script requests against the loopback server: open's origin and method rules, request headers and the
// metadata the job gets, the ready states and events of both paths, failures, decoding, response headers
// and documents.
class XMLHttpRequestTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void newRequest();
    void open_data();
    void open();
    void openFromALocalFile();
    void requestHeaders_data();
    void requestHeaders();
    void requestReachesTheServer();
    void readyStates_data();
    void readyStates();
    void secondSendIsRefused();
    void abortOfARequest_data();
    void abortOfARequest();
    void sendNeedsHttp();
    void failedTransfer_data();
    void failedTransfer();
    void charsetFromContentType_data();
    void charsetFromContentType();
    void decoding_data();
    void decoding();
    void statusLineRewrite_data();
    void statusLineRewrite();
    void responseHeaders();
    void cookiesAreHidden();
    void responseXML_data();
    void responseXML();
    void methodChecks_data();
    void methodChecks();
    void ownerDestroyedDuringSynchronousSend();

private:
    HttpFixture m_server;
};

void XMLHttpRequestTest::initTestCase()
{
    QVERIFY(m_server.start());
    m_server.route(QStringLiteral("/text"), [](const HttpFixture::Request&) { return text("hello"); });
    m_server.route(QStringLiteral("/empty"), [](const HttpFixture::Request&) { return text(""); });
    m_server.route(QStringLiteral("/echo"),
        [](const HttpFixture::Request& request) { return text(request.method + ' ' + request.body); });
    m_server.route(QStringLiteral("/here"), [this](const HttpFixture::Request&) {
        Response response;
        response.status = 302;
        response.reason = "Found";
        response.header("Location", m_server.url(QStringLiteral("/text")).toEncoded());
        return response;
    });
    m_server.route(QStringLiteral("/away"), [this](const HttpFixture::Request&) {
        Response response;
        response.status = 302;
        response.reason = "Found";
        // The same server under another host name: another origin.
        response.header("Location", QByteArray("http://localhost:") + QByteArray::number(m_server.port()) + "/text");
        return response;
    });
}

void XMLHttpRequestTest::newRequest()
{
    BoundPage page(QStringLiteral("<p>x</p>"));
    QCOMPARE(page.evaluate(QStringLiteral(
                 "var r = new XMLHttpRequest();"
                 "[r.readyState, '[' + r.responseText + ']', r.status, '[' + r.statusText + ']', r.responseXML,"
                 " r.onload, r.onreadystatechange, String(r), !!r].join()")),
        QStringLiteral("0,[],0,[],,,,[object XMLHttpRequest],true"));
    // A new constructor object on every read, whose prototype is the one of every request.
    QCOMPARE(page.evaluate(QStringLiteral("[XMLHttpRequest === XMLHttpRequest,"
                                          " XMLHttpRequest.prototype === Object.getPrototypeOf(r),"
                                          " delete XMLHttpRequest.prototype].join()")),
        QStringLiteral("false,true,false"));
    // Each of those constructors knows every request as its instance, and nothing else.
    QCOMPARE(page.evaluate(QStringLiteral("var C = XMLHttpRequest;"
                                          "[r instanceof XMLHttpRequest, r instanceof C, new C() instanceof"
                                          " XMLHttpRequest, ({}) instanceof XMLHttpRequest, 5 instanceof C].join()")),
        QStringLiteral("true,true,true,false,false"));
    // Read-only values ignore writes; assigning something that is no function removes a handler.
    QCOMPARE(page.evaluate(QStringLiteral("r.readyState = 3; r.onload = function () {}; var had = typeof r.onload;"
                                          " r.onload = 5; [r.readyState, had, r.onload].join()")),
        QStringLiteral("0,function,"));
}

void XMLHttpRequestTest::open_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("url");
    // "GET" and the like: the stored method; a number: the exception code.
    QTest::addColumn<QString>("expected");

    QTest::newRow("get") << "get"
                         << "data.txt"
                         << "GET";
    QTest::newRow("Patch kept") << "Patch"
                                << "data.txt"
                                << "Patch";
    QTest::newRow("delete") << "Delete"
                            << "data.txt"
                            << "DELETE";
    QTest::newRow("track") << "track"
                           << "data.txt"
                           << "18";
    QTest::newRow("CONNECT") << "CONNECT"
                             << "data.txt"
                             << "18";
    QTest::newRow("TrAcE") << "TrAcE"
                           << "data.txt"
                           << "18";
    QTest::newRow("a space in the method") << "GET /x HTTP/1.0"
                                           << "data.txt"
                                           << "12";
    QTest::newRow("CR LF in the method") << "GET\r\nX-Injected: 1"
                                         << "data.txt"
                                         << "12";
    QTest::newRow("a separator in the method") << "GE(T"
                                               << "data.txt"
                                               << "12";
    QTest::newRow("empty method") << ""
                                  << "data.txt"
                                  << "12";
    QTest::newRow("host in other letter case") << "GET"
                                               << "http://A.EXAMPLE.org/x"
                                               << "GET";
    QTest::newRow("spaces around the URL") << "GET"
                                           << "  /x  "
                                           << "GET";
    QTest::newRow("explicit port 80") << "GET"
                                      << "http://a.example.org:80/x"
                                      << "18";
    QTest::newRow("https") << "GET"
                           << "https://a.example.org/x"
                           << "18";
    QTest::newRow("another host") << "GET"
                                  << "http://b.example.org/x"
                                  << "18";
    QTest::newRow("a file") << "GET"
                            << "file:///etc/hostname"
                            << "18";
}

void XMLHttpRequestTest::open()
{
    QFETCH(QString, method);
    QFETCH(QString, url);
    QFETCH(QString, expected);
    BoundPage page(QStringLiteral("<p>x</p>"), nullptr, QUrl(QStringLiteral("http://a.example.org/dir/page.html")));
    page.setGlobal("method", Sarv::jsString(Sarv::UString(method)));
    page.setGlobal("url", Sarv::jsString(Sarv::UString(url)));
    const QString result = page.evaluate(QStringLiteral(
        "var states = []; var r = new XMLHttpRequest(); r.onreadystatechange = function () { states.push(r.readyState) "
        "};"
        "try { r.open(method, url); 'ok ' + states } catch (e) { e.code + ' ' + r.readyState + ' ' + states }"));
    Sarv::XMLHttpRequest* request = requestNamed(page, "r");
    QVERIFY(request);
    bool isCode = false;
    expected.toInt(&isCode);
    if (isCode) {
        QCOMPARE(result, expected + QStringLiteral(" 0 "));
        return;
    }
    // A new request announces only state 1.
    QCOMPARE(result, QStringLiteral("ok 1"));
    QCOMPARE(request->requestMethod(), expected);
    QVERIFY(request->requestUrl().toString().startsWith(QLatin1String("http://")));
    // Opening again announces the new state alone.
    QCOMPARE(page.evaluate(QStringLiteral("states = []; r.open('GET', 'other'); String(states)")), QStringLiteral("1"));
}

// A local file's origin is its own: it reaches no network address and no other file.
void XMLHttpRequestTest::openFromALocalFile()
{
    BoundPage page(QStringLiteral("<p>x</p>"), nullptr, QUrl(QStringLiteral("file:///tmp/page.html")));
    for (const char* url : {"http://a.example.org/", "file:///tmp/other.txt", "page.html", "ftp://a.example.org/x"}) {
        page.setGlobal("url", Sarv::jsString(Sarv::UString(QString::fromLatin1(url))));
        QCOMPARE(page.evaluate(QStringLiteral("var r = new XMLHttpRequest();"
                                              "try { r.open('GET', url); 'opened' } catch (e) { e.code }")),
            QStringLiteral("18"));
    }
}

void XMLHttpRequestTest::requestHeaders_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("body");
    // The job's metadata as key=value lines; {page} is the page's address without user info.
    QTest::addColumn<QStringList>("metaData");

    const QString base = QStringLiteral("CustomHTTPMethod=%1");
    const QStringList tail = {QStringLiteral("PropagateHttpHeader=true"), QStringLiteral("referrer={page}")};
    QTest::newRow("none") << "r.open('GET', 'x');" << QString() << (QStringList {base.arg("GET")} + tail);
    QTest::newRow("merged in the letter case of the first")
        << "r.open('GET', 'x'); r.setRequestHeader('X-A', '1'); r.setRequestHeader('x-a', '  2 ');" << QString()
        << (QStringList {base.arg("GET"), "customHTTPHeader=X-A: 1, 2"} + tail);
    QTest::newRow("lines joined by CR LF")
        << "r.open('GET', 'x'); r.setRequestHeader('X-B', 'b'); r.setRequestHeader('X-A', 'a');" << QString()
        << (QStringList {base.arg("GET"), "customHTTPHeader=X-A: a\r\nX-B: b"} + tail);
    QTest::newRow("content type twice")
        << "r.open('POST', 'x'); r.setRequestHeader('Content-Type', 'text/a'); r.setRequestHeader('content-type', "
           "'text/b');"
        << "data" << (QStringList {base.arg("POST"), "content-type=Content-type: text/b"} + tail);
    QTest::newRow("a body without a type")
        << "r.open('PUT', 'x');"
        << "data" << (QStringList {base.arg("PUT"), "content-type=Content-type: text/plain"} + tail);
    QTest::newRow("accept alone") << "r.open('GET', 'x'); r.setRequestHeader('Accept', 'text/x');" << QString()
                                  << (QStringList {base.arg("GET"), "accept=text/x", "customHTTPHeader="} + tail);
    QTest::newRow("accept among others")
        << "r.open('GET', 'x'); r.setRequestHeader('X-C', 'c'); r.setRequestHeader('accept', 'a/b');" << QString()
        << (QStringList {base.arg("GET"), "accept=a/b", "customHTTPHeader=X-C: c"} + tail);
    QTest::newRow("refused names")
        << "r.open('GET', 'x'); r.setRequestHeader('Cookie', 'a=b'); r.setRequestHeader('Sec-Fetch', '1');"
           "r.setRequestHeader('PROXY-Authorization', 'x'); r.setRequestHeader('Referer', 'http://e/');"
           "r.setRequestHeader('Keep-Alive', '1');"
        << QString() << (QStringList {base.arg("GET")} + tail);
}

void XMLHttpRequestTest::requestHeaders()
{
    QFETCH(QString, setup);
    QFETCH(QString, body);
    QFETCH(QStringList, metaData);
    BoundPage page(QStringLiteral("<p>x</p>"), nullptr, QUrl(QStringLiteral("http://user:secret@a.example.org/p")));
    QCOMPARE(page.evaluate(QStringLiteral("var r = new XMLHttpRequest();") + setup + QStringLiteral("'set'")),
        QStringLiteral("set"));
    Sarv::XMLHttpRequest* request = requestNamed(page, "r");
    QVERIFY(request);
    QStringList found;
    for (const auto& entry : request->requestMetaData(body))
        found << entry.first + QLatin1Char('=') + entry.second;
    metaData.replaceInStrings(QStringLiteral("{page}"), QStringLiteral("http://a.example.org/p"));
    QCOMPARE(found, metaData);

    // What a header call refuses with an exception.
    QCOMPARE(page.evaluate(QStringLiteral("var codes = [];"
                                          "function t(n, v) { try { r.setRequestHeader(n, v); codes.push(0) }"
                                          " catch (e) { codes.push(e.code) } }"
                                          "t('X Y', '1'); t('X-Y', 'a\\nb'); t('X-Y', 'a\\rb'); t('', 'v');"
                                          "t('X:Y', 'v'); t('X-Ok', 'v');"
                                          "new XMLHttpRequest().setRequestHeader.call(r, 'X-Ok', 'v');"
                                          "var fresh = new XMLHttpRequest();"
                                          "try { fresh.setRequestHeader('X-Ok', 'v') } catch (e) { codes.push(e.code) }"
                                          "String(codes)")),
        QStringLiteral("12,12,12,12,12,0,11"));
}

// What the server receives: the verb, the body, its type, the script's headers and the referrer.
void XMLHttpRequestTest::requestReachesTheServer()
{
    BoundPage page(QStringLiteral("<p>x</p>"), nullptr, m_server.url(QStringLiteral("/page.html")));
    m_server.clearRequests();
    QCOMPARE(page.evaluate(QStringLiteral("var r = new XMLHttpRequest(); r.open('PUT', '/echo', false);"
                                          "r.setRequestHeader('X-Test', 'one'); r.setRequestHeader('Accept', 'a/b');"
                                          "r.send('body text'); r.status + ' ' + r.responseText")),
        QStringLiteral("200 PUT body text"));
    HttpFixture::Request sent = m_server.lastRequest();
    QCOMPARE(sent.method, QByteArray("PUT"));
    QCOMPARE(sent.header("X-Test"), QByteArray("one"));
    QCOMPARE(sent.header("Accept"), QByteArray("a/b"));
    QCOMPARE(sent.header("Content-Type"), QByteArray("text/plain"));
    QCOMPARE(sent.header("Referer"), m_server.url(QStringLiteral("/page.html")).toEncoded());

    // GET carries no body, whatever the script passes to send.
    QCOMPARE(page.evaluate(QStringLiteral("r.open('GET', '/echo', false); r.send('ignored'); r.responseText")),
        QStringLiteral("GET "));
    sent = m_server.lastRequest();
    QVERIFY(sent.body.isEmpty());
    QVERIFY(sent.header("Content-Type").isEmpty());

    // A document body is sent as its markup.
    QCOMPARE(page.evaluate(QStringLiteral("r.open('POST', '/echo', false);"
                                          "r.send(new DOMParser().parseFromString('<a><b/></a>', 'text/xml'));"
                                          "r.responseText")),
        QStringLiteral("POST <a><b /></a>"));
}

void XMLHttpRequestTest::readyStates_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("async");
    QTest::addColumn<QString>("extra");
    // The log once the request is over, and what the request reads then.
    QTest::addColumn<QString>("expected");

    QTest::newRow("asynchronous") << "/text" << true << QString() << "1,2,3,4,load|200 OK hello";
    QTest::newRow("synchronous") << "/text" << false << QString() << "1,2,3,4,load|200 OK hello";
    QTest::newRow("empty body, asynchronous") << "/empty" << true << QString() << "1,2,4,load|200 OK ";
    QTest::newRow("empty body, synchronous") << "/empty" << false << QString() << "1,2,4,load|200 OK ";
    // Done, then unsent without a word and without the response.
    QTest::newRow("abort at 4 suppresses load") << "/text" << true
                                                << "r.onreadystatechange = function () { log.push(r.readyState);"
                                                   " if (r.readyState == 4) r.abort(); };"
                                                << "1,2,3,4|0  ";
    QTest::newRow("same-origin redirection followed") << "/here" << true << QString() << "1,2,3,4,load|200 OK hello";
    QTest::newRow("same-origin redirection, synchronous")
        << "/here" << false << QString() << "1,2,3,4,load|200 OK hello";
    QTest::newRow("cross-origin redirection refused") << "/away" << true << QString() << "1,0|0  ";
    QTest::newRow("cross-origin redirection, synchronous") << "/away" << false << QString() << "1,0|0  ";
}

void XMLHttpRequestTest::readyStates()
{
    QFETCH(QString, path);
    QFETCH(bool, async);
    QFETCH(QString, extra);
    QFETCH(QString, expected);
    BoundPage page(QStringLiteral("<p>x</p>"), nullptr, m_server.url(QStringLiteral("/page.html")));
    page.setGlobal("path", Sarv::jsString(Sarv::UString(path)));
    page.setGlobal("async", Sarv::jsBoolean(async));
    const QString sent = page.evaluate(
        QString::fromLatin1(s_logging) + extra + QStringLiteral("r.open('GET', path, async); r.send(); String(log)"));
    const QString expectedLog = expected.section(QLatin1Char('|'), 0, 0);
    // The synchronous path dispatches everything before send returns; the other one nothing but state 1.
    QCOMPARE(sent, async ? QStringLiteral("1") : expectedLog);
    const QString settled = QStringLiteral("1,0|1,2,4,load|1,2,3,4,load|1,2,3,4");
    QTRY_VERIFY(settled.split(QLatin1Char('|')).contains(page.evaluate(QStringLiteral("String(log)"))));
    QCOMPARE(page.evaluate(QStringLiteral("String(log) + '|' + r.status + ' ' + r.statusText + ' ' + r.responseText")),
        expected);
    // Nothing more arrives once the request is over.
    QTest::qWait(50);
    QCOMPARE(page.evaluate(QStringLiteral("String(log)")), expectedLog);
}

void XMLHttpRequestTest::secondSendIsRefused()
{
    BoundPage page(QStringLiteral("<p>x</p>"), nullptr, m_server.url(QStringLiteral("/page.html")));
    m_server.clearRequests();
    QCOMPARE(page.evaluate(QString::fromLatin1(s_logging)
                 + QStringLiteral("r.open('GET', '/text'); r.send();"
                                  "try { r.send(); 'sent twice' } catch (e) { e.code }")),
        QStringLiteral("11"));
    QTRY_COMPARE(page.evaluate(QStringLiteral("String(log)")), QStringLiteral("1,2,3,4,load"));
    QCOMPARE(m_server.requestCount(QStringLiteral("/text")), 1);
    QCOMPARE(
        page.evaluate(QStringLiteral("try { r.send(); 'sent again' } catch (e) { e.code }")), QStringLiteral("11"));
    QCOMPARE(page.evaluate(QStringLiteral("try { new XMLHttpRequest().send(); 'sent' } catch (e) { e.code }")),
        QStringLiteral("11"));
}

void XMLHttpRequestTest::abortOfARequest_data()
{
    QTest::addColumn<QString>("code");
    // The log and what the request reads once the abort returned.
    QTest::addColumn<QString>("expected");
    QTest::newRow("under way: done, then unsent") << "r.open('GET', '/text'); r.send(); r.abort();"
                                                  << "1,4 0 0 [] []";
    QTest::newRow("opened and not sent: stays opened") << "r.open('GET', '/text'); r.abort();"
                                                       << "1 1 0 [] []";
    QTest::newRow("new: stays unsent") << "r.abort();"
                                       << " 0 0 [] []";
    QTest::newRow("a listener that opens again keeps the new state")
        << "r.open('GET', '/text'); r.send(); r.onreadystatechange = function () { log.push(r.readyState);"
           " if (r.readyState == 4) r.open('GET', '/text'); }; r.abort();"
        << "1,4,1 1 0 [] []";
    QTest::newRow("and it may be sent again") << "r.open('GET', '/text'); r.send(); r.abort(); r.open('GET', '/text');"
                                                 " r.send();"
                                              << "1,4,1 1 0 [] []";
}

void XMLHttpRequestTest::abortOfARequest()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    BoundPage page(QStringLiteral("<p>x</p>"), nullptr, m_server.url(QStringLiteral("/page.html")));
    QCOMPARE(page.evaluate(QString::fromLatin1(s_logging) + code
                 + QStringLiteral("[String(log), r.readyState, r.status, '[' + r.statusText + ']',"
                                  " '[' + r.responseText + ']'].join(' ')")),
        expected);
    // Nothing of an aborted transfer arrives later; a request sent again completes.
    if (expected.startsWith(QLatin1String("1,4,1")) && code.endsWith(QLatin1String("r.send();")))
        QTRY_COMPARE(page.evaluate(QStringLiteral("String(log)")), QStringLiteral("1,4,1,2,3,4,load"));
    QTest::qWait(50);
    QVERIFY(!page.evaluate(QStringLiteral("String(log)")).contains(QLatin1String("load"))
        || code.endsWith(QLatin1String("r.send();")));
}

// A page of another scheme may open its own addresses, but only HTTP and WebDAV are sent.
void XMLHttpRequestTest::sendNeedsHttp()
{
    BoundPage page(QStringLiteral("<p>x</p>"), nullptr, QUrl(QStringLiteral("ftp://a.example.org/page.html")));
    QCOMPARE(page.evaluate(QString::fromLatin1(s_logging)
                 + QStringLiteral("r.open('GET', 'data.txt'); try { r.send(); 'sent' } catch (e) {"
                                  " e.code + ' ' + r.readyState + ' ' + log }")),
        QStringLiteral("15 0 1,0"));
    Sarv::XMLHttpRequest* request = requestNamed(page, "r");
    QVERIFY(request && !request->transferJob());
}

void XMLHttpRequestTest::failedTransfer_data()
{
    QTest::addColumn<bool>("async");
    QTest::newRow("asynchronous") << true;
    QTest::newRow("synchronous") << false;
}

// A refused connection ends alike on both paths: done, with one readystatechange, no load and no response.
void XMLHttpRequestTest::failedTransfer()
{
    QFETCH(bool, async);
    const QUrl nowhere(QStringLiteral("http://127.0.0.1:%1/page.html").arg(closedPort()));
    BoundPage page(QStringLiteral("<p>x</p>"), nullptr, nowhere);
    page.setGlobal("async", Sarv::jsBoolean(async));
    QCOMPARE(page.evaluate(
                 QString::fromLatin1(s_logging) + QStringLiteral("r.open('GET', '/data', async); r.send(); 'sent'")),
        QStringLiteral("sent"));
    QTRY_COMPARE(page.evaluate(QStringLiteral("String(log)")), QStringLiteral("1,4"));
    QCOMPARE(page.evaluate(QStringLiteral("[r.status, '[' + r.statusText + ']', '[' + r.responseText + ']',"
                                          " r.responseXML, typeof r.getAllResponseHeaders(),"
                                          " typeof r.getResponseHeader('Content-Type')].join()")),
        QStringLiteral("0,[],[],,undefined,undefined"));
    QTest::qWait(50);
    QCOMPARE(page.evaluate(QStringLiteral("String(log)")), QStringLiteral("1,4"));
}

void XMLHttpRequestTest::charsetFromContentType_data()
{
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QString>("charset");
    QTest::newRow("plain") << "text/html; charset=ISO-8859-1"
                           << "ISO-8859-1";
    QTest::newRow("spaces and letter case") << "text/html ;  CharSet = koi8-r "
                                            << "koi8-r";
    QTest::newRow("quoted") << "text/plain; charset=\"iso-8859-1\""
                            << "iso-8859-1";
    QTest::newRow("other parameters") << "text/plain; format=flowed; charset=iso-8859-1"
                                      << "iso-8859-1";
    QTest::newRow("charset first") << "text/plain; charset=utf-8; format=flowed"
                                   << "utf-8";
    QTest::newRow("no charset parameter") << "text/plain; format=flowed" << QString();
    QTest::newRow("no parameters") << "text/plain" << QString();
    QTest::newRow("a name ending in charset") << "text/plain; xcharset=koi8-r" << QString();
}

void XMLHttpRequestTest::charsetFromContentType()
{
    QFETCH(QString, contentType);
    QFETCH(QString, charset);
    const QString found = Sarv::charsetFromContentType(contentType);
    QCOMPARE(found, charset);
    QCOMPARE(found.isNull(), charset.isNull());
}

void XMLHttpRequestTest::decoding_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("override");
    QTest::addColumn<QByteArray>("body");
    // The character codes of responseText.
    QTest::addColumn<QString>("codes");

    QTest::newRow("header charset") << QByteArray("text/plain; charset=iso-8859-1") << QString() << QByteArray("\xE9")
                                    << "233";
    QTest::newRow("quoted header charset")
        << QByteArray("text/plain; charset=\"iso-8859-1\"") << QString() << QByteArray("\xE9") << "233";
    QTest::newRow("other parameters") << QByteArray("text/plain; format=flowed; charset=iso-8859-1") << QString()
                                      << QByteArray("\xE9") << "233";
    QTest::newRow("no charset: UTF-8") << QByteArray("text/plain") << QString() << QByteArray("\xC3\xA9") << "233";
    QTest::newRow("override wins") << QByteArray("text/plain; charset=utf-8") << "text/plain; charset=iso-8859-1"
                                   << QByteArray("\xC3\xA9") << "195,169";
    QTest::newRow("x-user-defined keeps every byte")
        << QByteArray("text/plain; charset=x-user-defined") << QString() << QByteArray("\xE9\x80\x01") << "233,128,1";
    QTest::newRow("x-user-defined keeps a zero byte")
        << QByteArray("text/plain; charset=x-user-defined") << QString() << QByteArray("a\0b", 3) << "97,0,98";
}

void XMLHttpRequestTest::decoding()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QString, override);
    QFETCH(QByteArray, body);
    QFETCH(QString, codes);
    m_server.route(QStringLiteral("/decoded"), [=](const HttpFixture::Request&) { return text(body, contentType); });
    BoundPage page(QStringLiteral("<p>x</p>"), nullptr, m_server.url(QStringLiteral("/page.html")));
    page.setGlobal("override", Sarv::jsString(Sarv::UString(override)));
    for (const char* async : {"true", "false"}) {
        QCOMPARE(page.evaluate(QStringLiteral("var r = new XMLHttpRequest(); r.open('GET', '/decoded', %1);"
                                              "if (override) r.overrideMimeType(override); r.send(); 'sent'")
                                   .arg(QLatin1String(async))),
            QStringLiteral("sent"));
        QTRY_COMPARE(page.evaluate(QStringLiteral("r.readyState")), QStringLiteral("4"));
        QCOMPARE(page.evaluate(QStringLiteral("var c = []; for (var i = 0; i < r.responseText.length; ++i)"
                                              " c.push(r.responseText.charCodeAt(i)); String(c)")),
            codes);
    }
}

void XMLHttpRequestTest::statusLineRewrite_data()
{
    QTest::addColumn<bool>("async");
    QTest::addColumn<QString>("expected");
    // Only the asynchronous path turns a 304 into the entry it revalidated.
    QTest::newRow("asynchronous") << true << "299 Code 200 OK|304";
    QTest::newRow("synchronous") << false << "299 Code 304 Here|304";
}

void XMLHttpRequestTest::statusLineRewrite()
{
    QFETCH(bool, async);
    QFETCH(QString, expected);
    m_server.route(QStringLiteral("/code"), [](const HttpFixture::Request&) {
        Response response = text("body");
        response.status = 299;
        response.reason = "Code 304 Here";
        // Digits in a later line are no status.
        response.header("X-Code", "304");
        return response;
    });
    BoundPage page(QStringLiteral("<p>x</p>"), nullptr, m_server.url(QStringLiteral("/page.html")));
    page.setGlobal("async", Sarv::jsBoolean(async));
    QCOMPARE(page.evaluate(QStringLiteral("var r = new XMLHttpRequest(); r.open('GET', '/code', async); r.send();"
                                          "'sent'")),
        QStringLiteral("sent"));
    QTRY_COMPARE(page.evaluate(QStringLiteral("r.readyState")), QStringLiteral("4"));
    QCOMPARE(
        page.evaluate(QStringLiteral("r.status + ' ' + r.statusText + '|' + r.getResponseHeader('x-code')")), expected);
}

void XMLHttpRequestTest::responseHeaders()
{
    m_server.route(QStringLiteral("/headers"),
        [](const HttpFixture::Request&) { return text("body", "text/html").header("X-Spaced", "  padded  "); });
    BoundPage page(QStringLiteral("<p>x</p>"), nullptr, m_server.url(QStringLiteral("/page.html")));
    QCOMPARE(page.evaluate(QStringLiteral(
                 "var r = new XMLHttpRequest(); var seen = [];"
                 "r.onreadystatechange = function () { if (r.readyState == 2) {"
                 " try { r.getAllResponseHeaders(); seen.push('read') } catch (e) { seen.push(e.code) }"
                 " try { r.getResponseHeader('X-Spaced'); seen.push('read') } catch (e) { seen.push(e.code) } } };"
                 "r.open('GET', '/headers'); r.send(); 'sent'")),
        QStringLiteral("sent"));
    QTRY_COMPARE(page.evaluate(QStringLiteral("r.readyState")), QStringLiteral("4"));
    QCOMPARE(page.evaluate(QStringLiteral("String(seen)")), QStringLiteral("11,11"));
    QCOMPARE(page.evaluate(
                 QStringLiteral("[r.getResponseHeader('content-type'), '[' + r.getResponseHeader('X-SPACED') + ']',"
                                " r.getResponseHeader('X-Absent'), '[' + r.getResponseHeader('Bad Name') + ']'"
                                "].join('|')")),
        QStringLiteral("text/html|[padded]||[]"));
    const QString all = page.evaluate(QStringLiteral("r.getAllResponseHeaders()"));
    QVERIFY2(!all.startsWith(QLatin1String("HTTP/")), qPrintable(all));
    QVERIFY2(all.endsWith(QLatin1Char('\n')) && !all.endsWith(QLatin1String("\n\n")), qPrintable(all));
    QVERIFY2(all.contains(QLatin1String("Content-Type: text/html\n")), qPrintable(all));
}

void XMLHttpRequestTest::cookiesAreHidden()
{
    m_server.route(QStringLiteral("/cookies"), [](const HttpFixture::Request&) {
        return text("body").header("Set-Cookie", "a=b; HttpOnly").header("set-cookie2", "c=d").header("X-After", "1");
    });
    BoundPage page(QStringLiteral("<p>x</p>"), nullptr, m_server.url(QStringLiteral("/page.html")));
    QCOMPARE(
        page.evaluate(QStringLiteral("var r = new XMLHttpRequest(); r.open('GET', '/cookies', false); r.send();"
                                     "[r.getResponseHeader('Set-Cookie'), r.getResponseHeader('SET-COOKIE'),"
                                     " r.getResponseHeader('Set-Cookie2'), r.getResponseHeader('X-After')].join()")),
        QStringLiteral(",,,1"));
    const QString all = page.evaluate(QStringLiteral("r.getAllResponseHeaders()"));
    QVERIFY2(!all.contains(QLatin1String("cookie"), Qt::CaseInsensitive), qPrintable(all));
    QVERIFY2(all.contains(QLatin1String("X-After: 1\n")), qPrintable(all));
}

void XMLHttpRequestTest::responseXML_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("override");
    QTest::addColumn<QString>("expected");
    QTest::newRow("application/xml with a charset") << QByteArray("application/xml; charset=utf-8") << QString() << "a";
    QTest::newRow("text/xml") << QByteArray("text/xml") << QString() << "a";
    QTest::newRow("application/xhtml+xml") << QByteArray("application/xhtml+xml") << QString() << "a";
    QTest::newRow("no type") << QByteArray() << QString() << "a";
    QTest::newRow("text/html") << QByteArray("text/html") << QString() << "null";
    QTest::newRow("letter case counts") << QByteArray("Text/XML") << QString() << "null";
    QTest::newRow("override taken whole") << QByteArray("text/xml") << "application/xml; charset=utf-8"
                                          << "null";
    QTest::newRow("override makes XML") << QByteArray("text/html") << "text/xml"
                                        << "a";
}

void XMLHttpRequestTest::responseXML()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QString, override);
    QFETCH(QString, expected);
    m_server.route(
        QStringLiteral("/doc"), [=](const HttpFixture::Request&) { return text("<a><b>t</b></a>", contentType); });
    BoundPage page(QStringLiteral("<p>x</p>"), nullptr, m_server.url(QStringLiteral("/page.html")));
    page.setGlobal("override", Sarv::jsString(Sarv::UString(override)));
    QCOMPARE(page.evaluate(QStringLiteral("var r = new XMLHttpRequest(); r.open('GET', '/doc', false);"
                                          "if (override) r.overrideMimeType(override); r.send();"
                                          "var x = r.responseXML; x ? x.documentElement.nodeName : String(x)")),
        expected);
    if (expected == QLatin1String("null"))
        return;
    // Made once per response; its address is the request's, and it belongs to no view.
    QCOMPARE(page.evaluate(QStringLiteral("r.responseXML === x")), QStringLiteral("true"));
    Sarv::EntryScope scope;
    DOM::NodeImpl* node = Sarv::toNode(page.interpreter()->globalObject()->get(page.exec(), Sarv::Identifier("x")));
    QVERIFY(node && node->isDocumentNode());
    auto* document = static_cast<DOM::DocumentImpl*>(node);
    QCOMPARE(document->url(), m_server.url(QStringLiteral("/doc")));
    QVERIFY(!document->view());
}

void XMLHttpRequestTest::methodChecks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("this of another class")
        << "try { new XMLHttpRequest().open.call({}, 'GET', 'x') } catch (e) { (e instanceof TypeError) + '[' + "
           "e.message + ']' }"
        << "true[]";
    QTest::newRow("open with one argument")
        << "try { new XMLHttpRequest().open('GET') } catch (e) { e.name + ': ' + e.message }"
        << "SyntaxError: Not enough arguments";
    QTest::newRow("setRequestHeader with one argument")
        << "var r = new XMLHttpRequest(); r.open('GET', 'x'); try { r.setRequestHeader('X') } catch (e) { e.name }"
        << "SyntaxError";
    QTest::newRow("getResponseHeader without argument")
        << "try { new XMLHttpRequest().getResponseHeader() } catch (e) { e.name }"
        << "SyntaxError";
    QTest::newRow("overrideMimeType without argument")
        << "try { new XMLHttpRequest().overrideMimeType() } catch (e) { e.name }"
        << "SyntaxError";
    QTest::newRow("headers before any response")
        << "try { new XMLHttpRequest().getAllResponseHeaders() } catch (e) { e.code }"
        << "11";
    QTest::newRow("method lengths")
        << "var r = new XMLHttpRequest(); [r.abort.length, r.open.length, r.send.length, r.setRequestHeader.length]"
           ".join()"
        << "0,5,1,2";
}

void XMLHttpRequestTest::methodChecks()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    BoundPage page(QStringLiteral("<p>x</p>"));
    QCOMPARE(page.evaluate(code), expected);
}

// The server answers only once the request's document is gone: after the nested loop the request must find
// it missing, stop, and refuse every further call.
void XMLHttpRequestTest::ownerDestroyedDuringSynchronousSend()
{
    BoundPage page(QStringLiteral("<p>x</p>"), nullptr, m_server.url(QStringLiteral("/page.html")));
    int code = 0;
    DOM::DocumentImpl* owner = page.document()->implementation()->createDocument(
        DOM::DOMString(""), DOM::DOMString(""), nullptr, nullptr, code);
    QVERIFY(owner);
    owner->ref();
    owner->setURL(m_server.url(QStringLiteral("/owner.xml")));
    {
        Sarv::EntryScope scope;
        page.setGlobal("r", Sarv::JSValue(new Sarv::XMLHttpRequest(page.exec(), owner)));
    }
    bool destroyed = false;
    m_server.route(QStringLiteral("/late"), [&](const HttpFixture::Request&) {
        owner->deref();
        destroyed = true;
        return text("late");
    });
    QCOMPARE(page.evaluate(QStringLiteral("r.open('GET', '/late', false); r.send(); 'returned'")),
        QStringLiteral("returned"));
    QVERIFY(destroyed);
    Sarv::XMLHttpRequest* request = requestNamed(page, "r");
    QVERIFY(request && !request->ownerDocument());
    QVERIFY(!request->transferJob());
    QCOMPARE(page.evaluate(QStringLiteral("'[' + r.responseText + ']'")), QStringLiteral("[]"));
    QCOMPARE(page.evaluate(QStringLiteral("try { r.open('GET', '/text'); 'opened' } catch (e) { e.code }")),
        QStringLiteral("11"));
}

QTEST_MAIN(XMLHttpRequestTest)
#include "tst_xml_http_request.moc"
