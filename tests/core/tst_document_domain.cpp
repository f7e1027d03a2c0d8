/*
 * Checks which values a script may assign to a document's domain. Each test gives the document a
 * URL, calls setDomain() and reads domain() back. A refused value raises no error the test could
 * see, so refusal shows only as an unchanged domain. The table covers single sets on a new
 * document, and the last test covers several sets in a row.
 */
#include "dom_fixture.h"

#include "core/page_origin.h"

#include <QtTest>

using namespace DOM;

class TestDocumentDomain : public QObject {
    Q_OBJECT

private slots:
    void setDomain_data();
    void setDomain();
    void domainFollowsEarlierSets();
};

// Rows: the page URL, the value a script sets, and the domain read afterwards.
void TestDocumentDomain::setDomain_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    // Accepted because "example.org" starts right after a full stop in "a.b.example.org". More
    // than one label may be dropped at once.
    QTest::newRow("last two labels") << "http://a.b.example.org/"
                                     << "example.org"
                                     << "example.org";
    QTest::newRow("one label fewer") << "http://a.b.example.org/"
                                     << "b.example.org"
                                     << "b.example.org";
    // Matching ignores case, and the domain reads back in lower case whatever the script wrote.
    QTest::newRow("same name in upper case") << "http://www.example.org/"
                                             << "WWW.Example.ORG"
                                             << "www.example.org";
    QTest::newRow("suffix upper case") << "http://www.example.org/"
                                       << "EXAMPLE.org"
                                       << "example.org";
    QTest::newRow("not at a full stop") << "http://www.example.org/"
                                        << "ample.org"
                                        << "www.example.org";
    QTest::newRow("longer name") << "http://example.org/"
                                 << "www.example.org"
                                 << "example.org";
    QTest::newRow("other site") << "http://www.example.org/"
                                << "other.org"
                                << "www.example.org";
    // "org" does follow a full stop, so the label boundary alone is not enough to accept a value.
    QTest::newRow("top-level domain") << "http://www.example.org/"
                                      << "org"
                                      << "www.example.org";
    // "co.uk" contains a full stop and still has to be refused, so counting labels cannot replace
    // knowledge of public suffixes. The next row keeps one label more and is accepted.
    QTest::newRow("public suffix of two labels") << "http://www.example.co.uk/"
                                                 << "co.uk"
                                                 << "www.example.co.uk";
    QTest::newRow("registrable under co.uk") << "http://www.example.co.uk/"
                                             << "example.co.uk"
                                             << "example.co.uk";
    QTest::newRow("empty value") << "http://www.example.org./"
                                 << ""
                                 << "www.example.org.";
    // The final full stop leaves an empty last label, so "org." is still just a top-level domain
    // despite containing a dot.
    QTest::newRow("trailing dot host, empty label") << "http://www.example.org./"
                                                    << "org."
                                                    << "www.example.org.";
    // "1.10" sits at a full stop, but the parts of an IP address are not a hierarchy of names, so
    // no shorter tail is accepted.
    QTest::newRow("part of an IP address") << "http://192.168.1.10/"
                                           << "1.10"
                                           << "192.168.1.10";
    QTest::newRow("three parts of an IP address") << "http://192.168.1.10/"
                                                  << "168.1.10"
                                                  << "192.168.1.10";
    QTest::newRow("whole IP address") << "http://192.168.1.10/"
                                      << "192.168.1.10"
                                      << "192.168.1.10";
}

void TestDocumentDomain::setDomain()
{
    QFETCH(QString, url);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    DocumentHolder document;
    // The URL comes first because it supplies the host that the new domain is compared with.
    document->setURL(QUrl(url));
    document->setDomain(DOMString(value));
    QCOMPARE(document->domain().string(), expected);
}

void TestDocumentDomain::domainFollowsEarlierSets()
{
    DocumentHolder document;
    document->setURL(QUrl(QStringLiteral("http://a.b.c.example.org/")));
    document->setDomain(DOMString("c.example.org"));
    QCOMPARE(document->domain().string(), QStringLiteral("c.example.org"));
    QVERIFY(document->origin()->domainSetByScript());
    // The next set compares with the relaxed domain, not with the host.
    document->setDomain(DOMString("b.c.example.org"));
    // Refused, although "b.c.example.org" is a proper suffix of the host: it is longer than the
    // current domain, "c.example.org". Relaxing therefore goes one way, and the shorter
    // "example.org" is still accepted next.
    QCOMPARE(document->domain().string(), QStringLiteral("c.example.org"));
    document->setDomain(DOMString("example.org"));
    QCOMPARE(document->domain().string(), QStringLiteral("example.org"));
    // Only the domain was relaxed. The origin keeps the full host from the URL through all three
    // calls.
    QCOMPARE(document->origin()->host(), QStringLiteral("a.b.c.example.org"));
}

QTEST_MAIN(TestDocumentDomain)
#include "tst_document_domain.moc"
