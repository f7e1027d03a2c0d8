/*
 * Checks how PageOrigin reads a URL, compares itself with other origins and decides on loads.
 * Slots ending in _data fill a table, and Qt Test runs the slot of the same name once per row,
 * which fetches the columns by name and compares them with the answers of fresh origins. The
 * domain and opacity tests have no table because they change origins step by step, so later checks
 * there depend on earlier calls. Origins are reference counted and held in Origin for the length
 * of a scope.
 */
#include "core/page_origin.h"

#include <QtTest>

using namespace DOM;

namespace {

// An origin released at the end of the scope.
class Origin {
public:
    // Takes a reference right after create, and the destructor gives it back, so a check that
    // fails and returns early still releases the origin.
    explicit Origin(const QString& url)
        : m_origin(PageOrigin::create(url))
    {
        m_origin->ref();
    }
    ~Origin() { m_origin->deref(); }
    PageOrigin* operator->() const { return m_origin; }
    PageOrigin& operator*() const { return *m_origin; }

private:
    PageOrigin* m_origin;
};

} // namespace

class TestPageOrigin : public QObject {
    Q_OBJECT

private slots:
    void construction_data();
    void construction();
    void sameOrigin_data();
    void sameOrigin();
    void domainSetByScript();
    void opaqueOriginsMatchNothing();
    void loadsAndImages_data();
    void loadsAndImages();
};

void TestPageOrigin::construction_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("opaque");
    QTest::addColumn<bool>("noScheme");
    QTest::newRow("http default port") << "http://Example.COM:80/a"
                                       << "http://example.com" << false << false;
    QTest::newRow("https default port") << "https://example.com:443/"
                                        << "https://example.com" << false << false;
    QTest::newRow("other port") << "http://example.com:8080/"
                                << "http://example.com:8080" << false << false;
    // Port 80 is not the default for https, so it stays in the text.
    QTest::newRow("https on 80") << "https://example.com:80/"
                                 << "https://example.com:80" << false << false;
    QTest::newRow("about blank") << "about:blank"
                                 << "null" << true << true;
    QTest::newRow("javascript") << "javascript:void(0)"
                                << "null" << true << true;
    QTest::newRow("file") << "file:///home/user/a.html"
                          << "file://" << true << false;
    QTest::newRow("data") << "data:text/html,<p>x"
                          << "null" << true << false;
    // Opaque for want of a host, but the scheme itself was read, so hasNoScheme stays false.
    QTest::newRow("network scheme without host") << "http:"
                                                 << "null" << true << false;
    // The space in the host and the port above 65535 make the URL invalid, and then even its
    // leading "http" does not count as a scheme.
    QTest::newRow("invalid") << "http://exa mple.com:99999"
                             << "null" << true << true;
}

void TestPageOrigin::construction()
{
    QFETCH(QString, url);
    QFETCH(QString, text);
    QFETCH(bool, opaque);
    QFETCH(bool, noScheme);
    Origin origin(url);
    QCOMPARE(origin->toString(), text);
    QCOMPARE(origin->isOpaque(), opaque);
    QCOMPARE(origin->hasNoScheme(), noScheme);
}

void TestPageOrigin::sameOrigin_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("port 80 and none") << "http://a.com:80/x"
                                      << "http://a.com/y" << true;
    QTest::newRow("8080 and none") << "http://a.com:8080/"
                                   << "http://a.com/" << false;
    QTest::newRow("http and https") << "http://a.com/"
                                    << "https://a.com/" << false;
    QTest::newRow("host case") << "http://A.com/"
                               << "http://a.COM/" << true;
    QTest::newRow("subdomain") << "http://www.a.com/"
                               << "http://a.com/" << false;
    QTest::newRow("two local files") << "file:///tmp/a.html"
                                     << "file:///tmp/b.html" << false;
    // Equal URLs do not help: these are two separate origin objects, and a file origin matches
    // itself only as the same object, as opaqueOriginsMatchNothing checks.
    QTest::newRow("the same local file twice") << "file:///tmp/a.html"
                                               << "file:///tmp/a.html" << false;
    QTest::newRow("two data urls") << "data:,a"
                                   << "data:,a" << false;
    QTest::newRow("two blank documents") << "about:blank"
                                         << "about:blank" << false;
    QTest::newRow("blank and http") << "about:blank"
                                    << "http://a.com/" << false;
}

void TestPageOrigin::sameOrigin()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    Origin first(a);
    Origin second(b);
    // Asked from both sides, because the answer must not depend on which origin is the argument.
    QCOMPARE(first->isSameOrigin(*second), same);
    QCOMPARE(second->isSameOrigin(*first), same);
}

void TestPageOrigin::domainSetByScript()
{
    Origin a(QStringLiteral("http://www.example.com/"));
    Origin b(QStringLiteral("http://shop.example.com:8080/"));
    Origin c(QStringLiteral("http://example.com/"));
    QVERIFY(!a->isSameOrigin(*b));
    a->setDomainFromScript(QStringLiteral("Example.com"));
    QCOMPARE(a->domain(), QStringLiteral("example.com"));
    QVERIFY(!a->isSameOrigin(*b));
    // Only one side relaxed, even to the other's own host: no access.
    QVERIFY(!a->isSameOrigin(*c));
    // Once both sides have set the same domain, neither the differing hosts nor the ports (the
    // default and 8080) keep them apart.
    b->setDomainFromScript(QStringLiteral("example.com"));
    QVERIFY(a->isSameOrigin(*b));
    // The host of c is "example.com" already, but it matches a only after a script has set the
    // domain, even to that same text.
    c->setDomainFromScript(QStringLiteral("example.com"));
    QVERIFY(c->isSameOrigin(*a));
    // Loading ignores the relaxed domain.
    QVERIFY(!a->mayLoad(QUrl(QStringLiteral("http://example.com/"))));
    // The relaxed domain of a is left out of this comparison. The temporary origin lives until the
    // end of the full expression, so the reference stays valid during the call.
    QVERIFY(a->equalsIgnoringDomain(*Origin(QStringLiteral("http://www.example.com/x"))));
}

void TestPageOrigin::opaqueOriginsMatchNothing()
{
    Origin network(QStringLiteral("http:"));
    // The same object stands on both sides, so this shows that identity alone does not make an
    // opaque origin match.
    QVERIFY(!network->isSameOrigin(*network));
    Origin data(QStringLiteral("data:,x"));
    QVERIFY(!data->isSameOrigin(*data));
    // A local file's document keeps access to itself.
    Origin file(QStringLiteral("file:///tmp/a.html"));
    QVERIFY(file->isSameOrigin(*file));
    Origin blank(QStringLiteral("about:blank"));
    QVERIFY(!blank->isSameOrigin(*blank));
    // A relaxed domain does not undo opacity.
    network->setDomainFromScript(QStringLiteral("x"));
    Origin other(QStringLiteral("http:"));
    other->setDomainFromScript(QStringLiteral("x"));
    // Both have the scheme http and the domain "x" set by script, and still the missing host keeps
    // them opaque and apart.
    QVERIFY(!network->isSameOrigin(*other));
    Origin plain(QStringLiteral("http://a.com/"));
    // The origin starts as an ordinary one, so the mismatch that follows comes from this call and
    // not from the URL.
    plain->makeOpaque();
    QVERIFY(!plain->isSameOrigin(*Origin(QStringLiteral("http://a.com/"))));
}

void TestPageOrigin::loadsAndImages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("mayLoad");
    // This is a column of its own and not the opposite of mayLoad: for a data image both are
    // false.
    QTest::addColumn<bool>("foreignImage");
    QTest::newRow("same host") << "http://a.com/"
                               << "http://a.com:80/i.png" << true << false;
    QTest::newRow("other host") << "http://a.com/"
                                << "http://b.com/i.png" << false << true;
    QTest::newRow("other port") << "http://a.com/"
                                << "http://a.com:81/i.png" << false << true;
    QTest::newRow("data image") << "http://a.com/"
                                << "data:image/png;base64,AA==" << false << false;
    // Being in the same directory gives no access, since a file origin is opaque.
    QTest::newRow("local file from local file") << "file:///tmp/a.html"
                                                << "file:///tmp/b.txt" << false << true;
    QTest::newRow("local file from the web") << "http://a.com/"
                                             << "file:///etc/passwd" << false << true;
    QTest::newRow("blank document") << "about:blank"
                                    << "http://a.com/" << false << true;
}

void TestPageOrigin::loadsAndImages()
{
    QFETCH(QString, page);
    QFETCH(QString, url);
    QFETCH(bool, mayLoad);
    QFETCH(bool, foreignImage);
    Origin origin(page);
    QCOMPARE(origin->mayLoad(QUrl(url)), mayLoad);
    QCOMPARE(origin->isForeignImageSource(QUrl(url)), foreignImage);
}

QTEST_MAIN(TestPageOrigin)
#include "tst_page_origin.moc"
