// The error page: placeholders filled in one pass, every outside value escaped once.

#include "part/error_page.h"

#include <QTest>

// Builds error pages with orvel::buildErrorPage and checks the returned HTML as a plain string, so
// no window or rendering is involved. Most tests pass a tiny template of their own, which makes
// the position of each filled value predictable. The slots ending in _data supply rows for the
// slot of the same name, and the tests share no state.
class ErrorPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void templateIsBuiltIn();
    void hostileValuesStayText_data();
    void hostileValuesStayText();
    void placeholdersFilledInOnePass();
    void optionalSections();
};

void ErrorPageTest::templateIsBuiltIn()
{
    const QString page = orvel::errorPageTemplate();
    // The search is case-sensitive, so a lower-case <title> tag does not count as the TITLE
    // placeholder.
    for (const char* placeholder : {"TITLE", "DIRECTION", "ICON_PATH", "TEXT"})
        QVERIFY2(page.contains(QLatin1String(placeholder)), placeholder);
}

void ErrorPageTest::hostileValuesStayText_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("text");
    QTest::newRow("markup in text") << "http://example.com/"
                                    << "<script>alert(1)</script>";
    QTest::newRow("attribute breakout") << "http://example.com/\"><img src=x onerror=alert(1)>"
                                        << "\" onload=\"alert(2)";
    // The text is already an entity here: it has to come out as "&amp;amp;", so that the reader
    // sees the five characters "&amp;".
    QTest::newRow("entity in url") << "http://example.com/?a=1&b=<2>"
                                   << "&amp;";
}

void ErrorPageTest::hostileValuesStayText()
{
    QFETCH(QString, url);
    QFETCH(QString, text);
    orvel::ErrorPageDetail detail;
    detail.errorName = QStringLiteral("Name <i>x</i>");
    detail.description = QStringLiteral("Description & <b>more</b>");
    detail.causes = QStringList(QStringLiteral("<cause>"));
    detail.solutions = QStringList(QStringLiteral("<solution>"));
    const QUrl target(url);
    // The template brings its own <title> and <body> tags, so the checks below look for tags that
    // come from the values.
    const QString page = orvel::buildErrorPage(QStringLiteral("<title>TITLE</title><body>TEXT</body>"), detail, target,
        text, QStringLiteral("today"), false, QString());
    QVERIFY(!page.contains(QLatin1String("<script")));
    QVERIFY(!page.contains(QLatin1String("<img")));
    QVERIFY(!page.contains(QLatin1String("<i>")));
    QVERIFY(!page.contains(QLatin1String("<b>more")));
    QVERIFY(!page.contains(QLatin1String("<cause>")));
    QVERIFY(page.contains(text.toHtmlEscaped()));
    // Escaped once, so that a reader sees the URL itself and not "&amp;amp;".
    QVERIFY(page.contains(target.toDisplayString().toHtmlEscaped()));
    QVERIFY(!page.contains(target.toDisplayString().toHtmlEscaped().toHtmlEscaped())
        || target.toDisplayString().toHtmlEscaped() == target.toDisplayString());
}

void ErrorPageTest::placeholdersFilledInOnePass()
{
    orvel::ErrorPageDetail detail;
    // These values spell placeholder names. Filling one placeholder after another would replace
    // the TEXT inside the title that had just been inserted.
    detail.errorName = QStringLiteral("TEXT");
    detail.description = QStringLiteral("DIRECTION ICON_PATH TITLE");
    const QString page = orvel::buildErrorPage(QStringLiteral("[TITLE|DIRECTION|ICON_PATH|TEXT]"), detail,
        QUrl(QStringLiteral("http://example.com/TEXT")), QStringLiteral("TITLE"), QStringLiteral("now"), true,
        QStringLiteral("file:///icons/warn.png"));
    QVERIFY(page.startsWith(QLatin1String("[Error: TEXT - http://example.com/TEXT|rtl|file:///icons/warn.png|")));
    QVERIFY(page.contains(QLatin1String("<p>DIRECTION ICON_PATH TITLE</p>")));
    QVERIFY(page.contains(QLatin1String("Additional Information: TITLE")));
    QVERIFY(page.endsWith(QLatin1String("]")));
}

void ErrorPageTest::optionalSections()
{
    orvel::ErrorPageDetail detail
        = orvel::errorPageDetail(111, QStringLiteral("/no/such/file"), QUrl(QStringLiteral("file:///no/such/file")));
    QVERIFY(!detail.errorName.isEmpty());
    const QString page = orvel::buildErrorPage(QStringLiteral("TEXT"), detail,
        QUrl(QStringLiteral("file:///no/such/file")), QString(), QStringLiteral("now"), false, QString());
    QVERIFY(page.startsWith(QLatin1String("<h1>The requested operation could not be completed</h1>")));
    // Compared in both directions, so the check holds whether or not error 111 comes with causes.
    QCOMPARE(page.contains(QLatin1String("Possible Causes:")), !detail.causes.isEmpty());
    // The test is for null, not empty: a reason that is empty but not null still expects its
    // heading.
    QCOMPARE(page.contains(QLatin1String("Technical Reason: ")), !detail.technicalReason.isNull());
    QVERIFY(page.contains(QLatin1String("Protocol: file")));

    // Just the name is set, so the list sections and the technical reason have to leave out their
    // headings too.
    orvel::ErrorPageDetail bare;
    bare.errorName = QStringLiteral("Bare");
    const QString plain
        = orvel::buildErrorPage(QStringLiteral("TEXT"), bare, QUrl(), QString(), QString(), false, QString());
    QVERIFY(!plain.contains(QLatin1String("Possible Causes:")));
    QVERIFY(!plain.contains(QLatin1String("Possible Solutions:")));
    QVERIFY(!plain.contains(QLatin1String("Technical Reason:")));
}

QTEST_GUILESS_MAIN(ErrorPageTest)

#include "tst_error_page.moc"
