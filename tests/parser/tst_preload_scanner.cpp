/*
 * Checks which resources PreloadScanner asks for while text is fed to it. Each row gives markup
 * and the expected requests, which TestEnvironment collects in order as a kind and an absolute
 * URL. The requests test runs every row twice, as a single write and one character at a time, and
 * both runs must give the same list. busyFlag covers the begin and end calls that frame a run.
 */
#include "parser/preload_scanner.h"
#include "token_recorder.h"

#include <QTest>

using namespace orvel;

class TestPreloadScanner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requests_data();
    void requests();
    void busyFlag();
};

void TestPreloadScanner::requests_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("script then image") << "<script src=a.js></script><img src='b.png'>"
                                       << QStringList {"script http://doc.test/a.js", "image http://doc.test/b.png"};
    QTest::newRow("src trimmed, first wins")
        << "<img src=\"  c.png \" src=d.png>" << QStringList {"image http://doc.test/c.png"};
    QTest::newRow("image tag") << "<IMAGE SRC=e.png>" << QStringList {"image http://doc.test/e.png"};
    QTest::newRow("stylesheet mixed case")
        << "<link REL=\"StyleSheet\" href=s.css>" << QStringList {"sheet http://doc.test/s.css"};
    QTest::newRow("href before rel") << "<link href=s.css rel=stylesheet>"
                                     << QStringList {"sheet http://doc.test/s.css"};
    // An alternate sheet and an icon link make no request even though stylesheet is among the rel
    // words, so finding that word is not enough.
    QTest::newRow("alternate stylesheet") << "<link rel=\"alternate stylesheet\" href=s.css>" << QStringList {};
    QTest::newRow("icon") << "<link rel=\"shortcut icon stylesheet\" href=i.ico>" << QStringList {};
    QTest::newRow("link without rel") << "<link href=s.css>" << QStringList {};
    QTest::newRow("import with url and quotes")
        << "<style>@import url(\"i.css\");\np{}</style>" << QStringList {"sheet http://doc.test/i.css"};
    QTest::newRow("import plain string") << "<style>@import 'j.css';</style>"
                                         << QStringList {"sheet http://doc.test/j.css"};
    QTest::newRow("import in css comment") << "<style>/* @import 'k.css'; */</style>" << QStringList {};
    QTest::newRow("import outside style") << "<p>@import 'k.css';</p>" << QStringList {};
    QTest::newRow("img text inside script")
        << "<script>var s = '<img src=x.png>';</script><img src=y.png>" << QStringList {"image http://doc.test/y.png"};
    // The comment opener inside the script keeps the first script end tag from closing it, so
    // no.png is still script text; the end tag after the comment closes it.
    QTest::newRow("escaped script end")
        << "<script><!-- document.write('</script>'); <img src=no.png> --></script><img src=yes.png>"
        << QStringList {"image http://doc.test/yes.png"};
    QTest::newRow("textarea is text") << "<textarea><img src=no.png></textarea><img src=yes.png>"
                                      << QStringList {"image http://doc.test/yes.png"};
    QTest::newRow("plaintext to the end") << "<plaintext><img src=no.png></plaintext>" << QStringList {};
    QTest::newRow("comment") << "<!-- <img src=no.png> --><img src=yes.png>"
                             << QStringList {"image http://doc.test/yes.png"};
    QTest::newRow("end tag ignored") << "</img src=no.png><img src=yes.png>"
                                     << QStringList {"image http://doc.test/yes.png"};
    QTest::newRow("attribute without value")
        << "<img src><img src=z.png>" << QStringList {"image http://doc.test/z.png"};
    // The references become &, 2 and 3, giving x=1&y=23, and the name that is not known stays as
    // written.
    QTest::newRow("references in value") << "<img src=\"a.png?x=1&amp;y=&#50;&#x33;&unknown;\">"
                                         << QStringList {"image http://doc.test/a.png?x=1&y=23&unknown;"};
    // U+1F600 lies outside the BMP, so the reference must yield two UTF-16 units, a surrogate
    // pair.
    QTest::newRow("astral reference") << "<img src=\"&#x1F600;.png\">"
                                      << QStringList {QString::fromUtf8("image http://doc.test/\xF0\x9F\x98\x80.png")};
    // Zero, a surrogate and a value above 0x10FFFF are not usable characters; each becomes one
    // U+FFFD, hence three of them.
    QTest::newRow("bad reference values")
        << "<img src=\"&#0;&#xD800;&#x110000;\">"
        << QStringList {QStringLiteral("image http://doc.test/") + QString(3, QChar(0xFFFD))};
    QTest::newRow("noscript hides its content")
        << "<noscript><img src=no.png></noscript><img src=yes.png>" << QStringList {"image http://doc.test/yes.png"};
    // Self-closing, they make no element, so what follows is markup.
    QTest::newRow("self-closing noscript")
        << "<noscript/><img src=yes.png>" << QStringList {"image http://doc.test/yes.png"};
    QTest::newRow("self-closing noembed with attribute")
        << "<noembed class=x /><img src=yes.png>" << QStringList {"image http://doc.test/yes.png"};
    // A slash followed by an attribute does not make the tag self-closing, so noscript opens and
    // hides the image.
    QTest::newRow("slash not last") << "<noscript / class=x><img src=no.png>" << QStringList {};
    QTest::newRow("unquoted ends at gt") << "<img src=u.png>" << QStringList {"image http://doc.test/u.png"};
}

void TestPreloadScanner::requests()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    {
        // The block gives the first run its own environment, so its requests cannot mix with those
        // of the second. Neither run calls end(): the requests must be made during write().
        TestEnvironment environment;
        PreloadScanner scanner(&environment);
        scanner.begin();
        scanner.write(text);
        QCOMPARE(environment.requests, expected);
    }
    // One character a write: every construct resumes where the last write stopped.
    TestEnvironment environment;
    PreloadScanner scanner(&environment);
    scanner.begin();
    for (const QChar c : text)
        scanner.write(QString(c));
    QCOMPARE(environment.requests, expected);
}

void TestPreloadScanner::busyFlag()
{
    TestEnvironment environment;
    PreloadScanner scanner(&environment);
    QVERIFY(!scanner.isBusy());
    scanner.begin();
    QVERIFY(scanner.isBusy());
    scanner.write(QStringLiteral("<script>"));
    // The run ends in the middle of a script. If begin() kept that state, the image below would be
    // read as script text and nothing would be requested.
    scanner.end();
    QVERIFY(!scanner.isBusy());
    // A new run starts in markup again.
    scanner.begin();
    scanner.write(QStringLiteral("<img src=n.png>"));
    QCOMPARE(environment.requests, QStringList {"image http://doc.test/n.png"});
}

QTEST_MAIN(TestPreloadScanner)
#include "tst_preload_scanner.moc"
