/*
 * Checks a cookie store from its two sides, HTTP response headers and page script: cookies go in
 * through one of them, and the test then asks what a request or a page would get back. An empty
 * answer means that the cookie was refused, has expired or does not match. Servers built without a
 * path are used for the matching and limit tests, while those built with one write a file that a
 * second server reads back. Each test or data row starts with a fresh server, so order matters
 * only within a test.
 */
#include "platform/cookies/zcookie_server.h"
#include "platform/rulo/rulo_global.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestCookieServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void httpCookies_data();
    void httpCookies();
    void orderByPathThenAge();
    void scriptAccess_data();
    void scriptAccess();
    void scriptCannotTouchHttpOnly();
    void sizeLimits();
    void persistence();
    void savedSoonAfterAChange();
};

void TestCookieServer::httpCookies_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QList<QByteArray>>("setCookies");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("expected");

    using L = QList<QByteArray>;
    QTest::newRow("host only") << "http://a.example.com/" << L {"x=1"} << "http://a.example.com/p" << QByteArray("x=1");
    // Without a Domain attribute the cookie belongs to the exact host, so even a subdomain of it
    // gets nothing.
    QTest::newRow("host only, not for subdomain")
        << "http://a.example.com/" << L {"x=1"} << "http://sub.a.example.com/" << QByteArray();
    QTest::newRow("domain cookie") << "http://a.example.com/" << L {"x=1; Domain=.example.com"}
                                   << "http://b.example.com/" << QByteArray("x=1");
    QTest::newRow("domain not suffix of host")
        << "http://a.example.com/" << L {"x=1; Domain=other.com"} << "http://other.com/" << QByteArray();
    // The text "example.com" does end in "ample.com", but the character before the match is an x
    // and not a dot.
    QTest::newRow("domain suffix needs dot boundary")
        << "http://a.example.com/" << L {"x=1; Domain=ample.com"} << "http://ample.com/" << QByteArray();
    // The query goes to the host that set the cookie, so an empty answer shows that the cookie is
    // refused outright and not narrowed to that host.
    QTest::newRow("public suffix refused")
        << "http://a.example.com/" << L {"x=1; Domain=com"} << "http://a.example.com/" << QByteArray();
    // Here the suffix itself contains a dot, so a rule that merely asks for one in the domain
    // would let it through.
    QTest::newRow("two-label public suffix refused")
        << "http://www.example.co.uk/" << L {"x=1; Domain=co.uk"} << "http://www.example.co.uk/" << QByteArray();
    QTest::newRow("ip address domain refused")
        << "http://127.0.0.1/" << L {"x=1; Domain=0.0.1"} << "http://127.0.0.1/" << QByteArray();
    QTest::newRow("path attribute") << "http://h.example/" << L {"x=1; Path=/docs"} << "http://h.example/docs/a"
                                    << QByteArray("x=1");
    // "/docsx" starts with "/docs", but the next character is no slash, so it is a different path.
    QTest::newRow("path prefix needs slash")
        << "http://h.example/" << L {"x=1; Path=/docs"} << "http://h.example/docsx" << QByteArray();
    // Without a Path attribute the directory of the setting page applies: "/a/b/page.html" gives
    // "/a/b", which covers "/a/b/c" but, in the next row, not "/a".
    QTest::newRow("default path") << "http://h.example/a/b/page.html" << L {"x=1"} << "http://h.example/a/b/c"
                                  << QByteArray("x=1");
    QTest::newRow("default path, not above")
        << "http://h.example/a/b/page.html" << L {"x=1"} << "http://h.example/a" << QByteArray();
    QTest::newRow("secure only over https")
        << "https://h.example/" << L {"s=1; Secure"} << "http://h.example/" << QByteArray();
    QTest::newRow("secure over https") << "https://h.example/" << L {"s=1; Secure"} << "https://h.example/"
                                       << QByteArray("s=1");
    // The query uses https, where a stored secure cookie would be sent, so the empty answer means
    // it was never stored.
    QTest::newRow("secure set over http refused")
        << "http://h.example/" << L {"s=1; Secure"} << "https://h.example/" << QByteArray();
    // The second header has the same name, domain and path as the first, so it removes that cookie
    // and stores nothing in its place.
    QTest::newRow("max-age 0 deletes") << "http://h.example/" << L {"x=1", "x=2; Max-Age=0"} << "http://h.example/"
                                       << QByteArray();
    QTest::newRow("expired not stored") << "http://h.example/" << L {"x=1; Expires=Thu, 01 Jan 1970 00:00:01 GMT"}
                                        << "http://h.example/" << QByteArray();
    QTest::newRow("replace value") << "http://h.example/" << L {"x=1", "x=2"} << "http://h.example/"
                                   << QByteArray("x=2");
    QTest::newRow("no equals sign ignored")
        << "http://h.example/" << L {"novalue"} << "http://h.example/" << QByteArray();
    QTest::newRow("http-only goes to http")
        << "http://h.example/" << L {"sid=1; HttpOnly"} << "http://h.example/" << QByteArray("sid=1");
    QTest::newRow("file urls have no cookies")
        << "file:///home/u/a.html" << L {"x=1"} << "file:///home/u/a.html" << QByteArray();
}

void TestCookieServer::httpCookies()
{
    QFETCH(QString, from);
    QFETCH(QList<QByteArray>, setCookies);
    QFETCH(QString, query);
    QFETCH(QByteArray, expected);
    ZCookieServer server;
    server.addHttpCookies(QUrl(from), setCookies);
    QCOMPARE(server.findCookiesForHttp(QUrl(query)), expected);
}

void TestCookieServer::orderByPathThenAge()
{
    ZCookieServer server;
    const QUrl url(QStringLiteral("http://h.example/a/b/c"));
    // The longer path "/a/b" comes first although its cookie arrived second. The other two share a
    // path and keep their order of arrival, even though all three come in a single call.
    server.addHttpCookies(url, {"first=1; Path=/", "deep=2; Path=/a/b", "second=3; Path=/"});
    QCOMPARE(server.findCookiesForHttp(url), QByteArray("deep=2; first=1; second=3"));
}

// Script cookies arrive as a whole "Set-Cookie:" line with at most one line feed, at the very end.
// A line break anywhere else refuses the entire line, so not even the cookie before the break is
// kept.
void TestCookieServer::scriptAccess_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("visible");

    QTest::newRow("one line with final line feed") << QByteArray("Set-Cookie: a=1\n") << "a=1";
    QTest::newRow("without line feed") << QByteArray("Set-Cookie: a=1; Path=/") << "a=1";
    QTest::newRow("two header lines refused") << QByteArray("Set-Cookie: a=1\r\nSet-Cookie: b=2\n") << "";
    QTest::newRow("carriage return inside refused") << QByteArray("Set-Cookie: a=1\r; Domain=h.example\n") << "";
    QTest::newRow("line feed inside refused") << QByteArray("Set-Cookie: a=1\n; HttpOnly\n") << "";
    QTest::newRow("http-only refused") << QByteArray("Set-Cookie: a=1; HttpOnly\n") << "";
    QTest::newRow("not a set-cookie line") << QByteArray("Cookie: a=1\n") << "";
}

void TestCookieServer::scriptAccess()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, visible);
    ZCookieServer server;
    const QString page = QStringLiteral("http://h.example/index.html");
    server.addCookies(page, line, 42);
    QCOMPARE(server.findDOMCookies(page, 42), visible);
    // The store is counted as well, because an http-only cookie would be invisible to script even
    // if it had been stored.
    QCOMPARE(server.cookies().size(), visible.isEmpty() ? 0 : 1);
}

void TestCookieServer::scriptCannotTouchHttpOnly()
{
    ZCookieServer server;
    const QUrl url(QStringLiteral("http://h.example/"));
    server.addHttpCookies(url, {"sid=server; HttpOnly; Path=/", "pref=a; Path=/"});
    QCOMPARE(server.findDOMCookies(url.toString(), 0), QStringLiteral("pref=a"));

    // Script may neither overwrite the http-only cookie nor, in the next call, delete it with
    // Max-Age=0. The third call changes an ordinary cookie and shows that script writes do work
    // here.
    server.addCookies(url.toString(), "Set-Cookie: sid=forged; Path=/\n", 0);
    server.addCookies(url.toString(), "Set-Cookie: sid=gone; Path=/; Max-Age=0\n", 0);
    server.addCookies(url.toString(), "Set-Cookie: pref=b; Path=/\n", 0);
    QCOMPARE(server.findCookiesForHttp(url), QByteArray("sid=server; pref=b"));
    QCOMPARE(server.findDOMCookies(url.toString(), 0), QStringLiteral("pref=b"));
}

void TestCookieServer::sizeLimits()
{
    ZCookieServer server;
    const QUrl url(QStringLiteral("http://h.example/"));
    // The value alone fills the limit, and the name pushes the cookie beyond it.
    server.addHttpCookies(url, {"big=" + QByteArray(ZCookieServer::maxCookieSize, 'x')});
    QVERIFY(server.cookies().isEmpty());

    // Ten cookies more than the limit are added one after another, so the store has to drop old
    // ones to take the new.
    for (int i = 0; i < ZCookieServer::maxCookiesPerDomain + 10; ++i)
        server.addHttpCookies(url, {"c" + QByteArray::number(i) + "=v"});
    QCOMPARE(server.cookies().size(), int(ZCookieServer::maxCookiesPerDomain));
    const QByteArray sent = server.findCookiesForHttp(url);
    // "c0=v" cannot match inside "c10=v", since the c must stand directly before the 0.
    QVERIFY(!sent.contains("c0=v"));
    // The last index is the limit plus 9, so c59 is created only if the limit is at least 50.
    QVERIFY(sent.contains("c59=v"));
}

void TestCookieServer::persistence()
{
    QTemporaryDir dir;
    // The directory "sub" does not exist yet, so saving has to create it.
    const QString path = dir.filePath(QStringLiteral("sub/cookies"));
    const QUrl url(QStringLiteral("https://h.example/"));
    {
        ZCookieServer server(path);
        // The three cookies differ in what must survive the file: flags and a path, no lifetime at
        // all, and a percent escape that has to come back undecoded.
        server.addHttpCookies(
            url, {"keep=1; Max-Age=3600; Secure; HttpOnly; Path=/x", "session=2", "tab=a%09b; Max-Age=3600"});
        QVERIFY(server.save());
    }
    QFile file(path);
    QVERIFY(file.exists());
    QCOMPARE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    ZCookieServer reloaded(path);
    QVERIFY(reloaded.load());
    QCOMPARE(reloaded.cookies().size(), 2); // the session cookie ended with its session
    // "keep" has the path "/x" and so precedes "tab", whose default path is "/". The next two
    // queries show that the HttpOnly and Secure flags survived the file too.
    QCOMPARE(
        reloaded.findCookiesForHttp(QUrl(QStringLiteral("https://h.example/x/y"))), QByteArray("keep=1; tab=a%09b"));
    QCOMPARE(reloaded.findDOMCookies(QStringLiteral("https://h.example/x/y"), 0), QStringLiteral("tab=a%09b"));
    QCOMPARE(reloaded.findCookiesForHttp(QUrl(QStringLiteral("http://h.example/x/y"))), QByteArray("tab=a%09b"));

    // A damaged file is ignored, not half-read.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Neither line is a complete record. Loading must report failure and leave the store empty.
    file.write("garbage\nh.example\t1\n");
    file.close();
    ZCookieServer damaged(path);
    QVERIFY(!damaged.load());
    QVERIFY(damaged.cookies().isEmpty());
}

// Nobody calls save() here: the change alone must bring the file about while the macro processes
// events. The cookie has a lifetime, since a session cookie would not be written.
void TestCookieServer::savedSoonAfterAChange()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cookies"));
    ZCookieServer server(path);
    server.addHttpCookies(QUrl(QStringLiteral("http://h.example/")), {"p=1; Max-Age=600"});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 3000);
    ZCookieServer other(path);
    QVERIFY(other.load());
    QCOMPARE(other.findCookiesForHttp(QUrl(QStringLiteral("http://h.example/"))), QByteArray("p=1"));
}

QTEST_GUILESS_MAIN(TestCookieServer)
#include "tst_cookie_server.moc"
