/*
 * Pins down the rules and text conversions around the jobs: which scheme belongs to which class,
 * which redirects are allowed, how cache modes, dates, errors and sizes are read or written, and
 * what the host cache and protocol settings return. The tests call functions directly and compare
 * return values, without starting a transfer. Most need no preparation, but the host cache and
 * user agent tests change settings through static calls, so their steps depend on order.
 */
#include "platform/rulo/host_info.h"
#include "platform/rulo/rulo_global.h"
#include "platform/rulo/zprotocol_info.h"
#include "platform/rulo/zprotocol_manager.h"
#include "platform/rulo/zurl_authorized.h"

#include <QDataStream>
#include <QTest>
#include <QUrl>

class TestPolicy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void protocolClass_data();
    void protocolClass();
    void redirectAuthorization_data();
    void redirectAuthorization();
    void cacheControlStrings();
    void httpDates_data();
    void httpDates();
    void errorTexts();
    void convertSize_data();
    void convertSize();
    void hostInfoPrefetch();
    void protocolManagerDefaults();
};

void TestPolicy::protocolClass_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("protocolClass");
    QTest::newRow("http") << "http"
                          << ":internet";
    QTest::newRow("https") << "https"
                           << ":internet";
    QTest::newRow("ftp") << "ftp"
                         << ":internet";
    // The scheme is matched without regard to case.
    QTest::newRow("upper case") << "HTTP"
                                << ":internet";
    QTest::newRow("file") << "file"
                          << ":local";
    // data: and about: belong to neither class, and the answer for them is an empty string rather
    // than an error.
    QTest::newRow("data") << "data"
                          << "";
    QTest::newRow("about") << "about"
                           << "";
}

void TestPolicy::protocolClass()
{
    QFETCH(QString, scheme);
    QFETCH(QString, protocolClass);
    QCOMPARE(ZProtocolInfo::protocolClass(scheme), protocolClass);
}

void TestPolicy::redirectAuthorization_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("dest");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("web to web") << "http://a.example/"
                                << "https://b.example/x" << true;
    QTest::newRow("web to data") << "http://a.example/"
                                 << "data:,x" << true;
    // A web page must not lead to a local file, while the opposite direction is allowed further
    // down. Pages from data: and about:blank are held to the same rule as web pages.
    QTest::newRow("web to file") << "http://a.example/"
                                 << "file:///etc/passwd" << false;
    QTest::newRow("secure web to file") << "https://a.example/"
                                        << "file:///home/user/x.png" << false;
    QTest::newRow("data page to file") << "data:text/html,x"
                                       << "file:///etc/passwd" << false;
    QTest::newRow("blank page to file") << "about:blank"
                                        << "file:///etc/passwd" << false;
    QTest::newRow("file to file") << "file:///home/user/a.html"
                                  << "file:///home/user/b.png" << true;
    QTest::newRow("file to web") << "file:///home/user/a.html"
                                 << "http://a.example/" << true;
    // An empty base means that no page is behind the request, so the file is allowed. Callers that
    // do have a page must pass its URL for the file rule to apply.
    QTest::newRow("no base to file") << ""
                                     << "file:///home/user/a.html" << true;
    // The bracket of the host is never closed, so QUrl reports the address as invalid, and it is
    // refused even from a web base.
    QTest::newRow("invalid destination") << "http://a.example/"
                                         << "http://[bad" << false;
}

void TestPolicy::redirectAuthorization()
{
    QFETCH(QString, base);
    QFETCH(QString, dest);
    QFETCH(bool, allowed);
    QCOMPARE(ZUrlAuthorized::authorizeUrlAction(QStringLiteral("redirect"), QUrl(base), QUrl(dest)), allowed);
}

void TestPolicy::cacheControlStrings()
{
    // The position in the list is the numeric value of the enum, so index 2 must give "verify" and
    // "verify" must give 2. Reordering the enum breaks this test.
    const QStringList texts = {"cacheonly", "cache", "verify", "refresh", "reload"};
    for (int i = 0; i < texts.size(); ++i) {
        QCOMPARE(Rulo::getCacheControlString(Rulo::CacheControl(i)), texts.at(i));
        QCOMPARE(int(Rulo::parseCacheControl(texts.at(i))), i);
    }
    // Unknown text falls back to a usable mode instead of reporting an error.
    QCOMPARE(Rulo::parseCacheControl(QStringLiteral("nonsense")), Rulo::CC_Verify);
}

void TestPolicy::httpDates_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime when(QDate(1994, 11, 6), QTime(8, 49, 37), Qt::UTC);
    QTest::newRow("rfc 1123") << QByteArray("Sun, 06 Nov 1994 08:49:37 GMT") << when;
    QTest::newRow("rfc 850") << QByteArray("Sunday, 06-Nov-94 08:49:37 GMT") << when;
    // This form names no time zone and pads the day with a second space; it still has to be read
    // as UTC.
    QTest::newRow("asctime") << QByteArray("Sun Nov  6 08:49:37 1994") << when;
    QTest::newRow("cookie style") << QByteArray("Wed, 01-Jan-2031 00:00:00 GMT")
                                  << QDateTime(QDate(2031, 1, 1), QTime(0, 0), Qt::UTC);
    // Together with the rfc 850 row this bounds the two-digit years: 30 becomes 2030 and 94
    // becomes 1994. The weekday must not be checked against the date, since 1 January 2030 is a
    // Tuesday.
    QTest::newRow("two-digit year after 2000")
        << QByteArray("Mon, 01 Jan 30 00:00:00 GMT") << QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC);
    // From here on the expected value is a default QDateTime, which is invalid and stands for
    // rejected text.
    QTest::newRow("zero") << QByteArray("0") << QDateTime();
    QTest::newRow("no time") << QByteArray("Sun, 06 Nov 1994") << QDateTime();
    QTest::newRow("impossible day") << QByteArray("31 Feb 2020 00:00:00") << QDateTime();
    QTest::newRow("hour 24") << QByteArray("06 Nov 1994 24:00:00") << QDateTime();
}

void TestPolicy::httpDates()
{
    QFETCH(QByteArray, text);
    QFETCH(QDateTime, expected);
    const QDateTime parsed = Rulo::parseHttpDate(text);
    QCOMPARE(parsed.isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(parsed, expected);
        // Formatting the parsed date and parsing it again must give the same moment, so the writer
        // has to produce a form that the parser accepts.
        QCOMPARE(Rulo::parseHttpDate(Rulo::formatHttpDate(parsed)), expected);
    }
}

void TestPolicy::errorTexts()
{
    QCOMPARE(Rulo::buildErrorString(Rulo::ERR_DOES_NOT_EXIST, QStringLiteral("/tmp/x")),
        QStringLiteral("The file or folder /tmp/x does not exist."));
    QVERIFY(Rulo::buildErrorString(Rulo::ERR_CANNOT_CONNECT, QStringLiteral("h.example"))
                .contains(QLatin1String("h.example")));
    // A code without a message of its own must still show its number, so that the report can be
    // traced.
    QVERIFY(Rulo::buildErrorString(9999, QStringLiteral("t")).contains(QLatin1String("9999")));

    const QUrl url(QStringLiteral("http://h.example/"));
    QByteArray raw = Rulo::rawErrorDetail(Rulo::ERR_UNKNOWN_HOST, QStringLiteral("h.example"), &url);
    QDataStream stream(raw);
    QString name, tech, description;
    QStringList causes, solutions;
    // The fields are unpacked in the order in which rawErrorDetail() must pack them: three
    // strings, then two lists. Changing the order or a type on one side breaks the other.
    stream >> name >> tech >> description >> causes >> solutions;
    // Checked before the fields, because a stream that ends early leaves values empty without any
    // other sign.
    QCOMPARE(stream.status(), QDataStream::Ok);
    QCOMPARE(name, QStringLiteral("Unknown host"));
    QVERIFY(tech.contains(QLatin1String("h.example")));
    QVERIFY(!description.isEmpty());
    QVERIFY(!causes.isEmpty());
    QVERIFY(!solutions.isEmpty());
}

void TestPolicy::convertSize_data()
{
    QTest::addColumn<quint64>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("bytes") << quint64(512) << "512 B";
    // 1536 / 1024 = 1.5. From KiB upwards one decimal is shown, even for a whole number such as
    // 3.0, while plain bytes have none.
    QTest::newRow("kib") << quint64(1536) << "1.5 KiB";
    QTest::newRow("mib") << quint64(3 * 1024 * 1024) << "3.0 MiB";
}

void TestPolicy::convertSize()
{
    QFETCH(quint64, size);
    QFETCH(QString, text);
    QCOMPARE(Rulo::convertSize(size), text);
}

void TestPolicy::hostInfoPrefetch()
{
    Rulo::HostInfo::setCacheSize(500);
    Rulo::HostInfo::setTTL(400);
    QCOMPARE(Rulo::HostInfo::cacheSize(), 500);
    QCOMPARE(Rulo::HostInfo::ttl(), 400);
    // Drops earlier entries, so that a hit below can only come from the prefetch.
    Rulo::HostInfo::clearCache();
    // localhost comes from the hosts file: no name server is asked.
    Rulo::HostInfo::prefetchHost(QStringLiteral("localhost"));
    // The prefetch finishes in the background, so the cache is polled for up to three seconds
    // while events are processed. A lookupId() of -1 means that the cache has no usable entry.
    QTRY_VERIFY_WITH_TIMEOUT(
        Rulo::HostInfo::lookupCachedHostInfoFor(QStringLiteral("localhost")).lookupId() != -1, 3000);
    const QHostInfo info = Rulo::HostInfo::lookupCachedHostInfoFor(QStringLiteral("localhost"));
    QVERIFY(info.addresses().contains(QHostAddress(QHostAddress::LocalHost)));

    // Expired entries are not handed out.
    Rulo::HostInfo::setTTL(0);
    // Lets some time pass so that the entry is older than the new lifetime of 0. The entry was
    // stored under 400, so the shorter lifetime has to apply to existing entries too.
    QTest::qWait(5);
    QCOMPARE(Rulo::HostInfo::lookupCachedHostInfoFor(QStringLiteral("localhost")).lookupId(), -1);
    Rulo::HostInfo::setTTL(400);
}

void TestPolicy::protocolManagerDefaults()
{
    QCOMPARE(ZProtocolManager::cacheControl(), Rulo::CC_Verify);
    const QString agent = ZProtocolManager::userAgentForHost(QStringLiteral("localhost"));
    QVERIFY(agent.startsWith(QLatin1String("Mozilla/5.0")));
    // Scripts look for "compatible" to stay in the native mode.
    QVERIFY(agent.contains(QLatin1String("compatible")));
    // An empty host name gets the default agent.
    QCOMPARE(ZProtocolManager::userAgentForHost(QString()), agent);
    // An agent that would break the header line is not taken.
    ZProtocolManager::setUserAgentForHost(QStringLiteral("h.example"), QStringLiteral("A\r\nX-Injected: 1"));
    // The line break in the rejected text would end the header line and start a second one. The
    // host therefore keeps the default agent.
    QCOMPARE(ZProtocolManager::userAgentForHost(QStringLiteral("h.example")), agent);
}

// The host lookup above needs the event loop that this main function sets up through
// QCoreApplication.
QTEST_GUILESS_MAIN(TestPolicy)
#include "tst_policy.moc"
