#include <QtTest>

// The dump tool end to end: a page in, its document tree out, through the real transfer layer,
// decoder, tokenizer and tree builder.
class DumpTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dumpsTree_data();
    void dumpsTree();
    void dumpsXML();
    void dumpsStyles_data();
    void dumpsStyles();
    void reportsErrors_data();
    void reportsErrors();

private:
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run run(const QStringList& arguments);
    QTemporaryDir m_dir;
};

void DumpTest::initTestCase()
{
#ifndef ORVEL_DUMP_PATH
    QSKIP("the tools are not built in this tree");
#endif
    QVERIFY(m_dir.isValid());
}

DumpTest::Run DumpTest::run(const QStringList& arguments)
{
    Run result;
#ifdef ORVEL_DUMP_PATH
    QProcess process;
    process.start(QStringLiteral(ORVEL_DUMP_PATH), arguments);
    if (!process.waitForFinished(60000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
#else
    Q_UNUSED(arguments);
#endif
    return result;
}

void DumpTest::dumpsTree_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("tree");

    QTest::newRow("implicit html, head and body; text escaped")
        << QByteArray("<title>A &amp; B</title><p class=x title='say \"hi\"'>one&nbsp;two\n<!--c-->")
        << QStringLiteral("#document\n"
                          "  <html>\n"
                          "    <head>\n"
                          "      <title>\n"
                          "        \"A & B\"\n"
                          "    <body>\n"
                          "      <p class=\"x\" title=\"say \\\"hi\\\"\">\n"
                          "        \"one\\u00a0two\\n\"\n"
                          "        <!--c-->\n");
    QTest::newRow("doctype and misnested formatting") << QByteArray("<!DOCTYPE html><b>1<i>2</b>3</i>")
                                                      << QStringLiteral("#document\n"
                                                                        "  <!DOCTYPE html>\n"
                                                                        "  <html>\n"
                                                                        "    <body>\n"
                                                                        "      <b>\n"
                                                                        "        \"1\"\n"
                                                                        "        <i>\n"
                                                                        "          \"2\"\n"
                                                                        "      <i>\n"
                                                                        "        \"3\"\n");
    QTest::newRow("charset from the meta tag") << QByteArray("<meta charset=\"utf-8\"><p>\xc3\xa9\xe2\x82\xac")
                                               << QStringLiteral("#document\n"
                                                                 "  <html>\n"
                                                                 "    <head>\n"
                                                                 "      <meta charset=\"utf-8\">\n"
                                                                 "    <body>\n"
                                                                 "      <p>\n"
                                                                 "        \"\u00e9\u20ac\"\n");
    QTest::newRow("undeclared UTF-8") << QByteArray("<p>Apple\xe2\x80\x99s caf\xc3\xa9")
                                      << QStringLiteral("#document\n"
                                                        "  <html>\n"
                                                        "    <body>\n"
                                                        "      <p>\n"
                                                        "        \"Apple\u2019s caf\u00e9\"\n");
    QTest::newRow("undeclared bytes that are not UTF-8")
        << QByteArray("<p>caf\xe9 \xe2\x80\x99")
        << QStringLiteral("#document\n"
                          "  <html>\n"
                          "    <body>\n"
                          "      <p>\n"
                          "        \"caf\u00e9 \u00e2\u20ac\u2122\"\n");
    // Without a doctype the page is read in compatibility mode, where a br end tag is a br; a strict
    // doctype switches that off.
    QTest::newRow("compatibility mode without a doctype") << QByteArray("a<br></br>b")
                                                          << QStringLiteral("#document\n"
                                                                            "  <html>\n"
                                                                            "    <body>\n"
                                                                            "      \"a\"\n"
                                                                            "      <br>\n"
                                                                            "      <br>\n"
                                                                            "      \"b\"\n");
    QTest::newRow("strict mode from the doctype")
        << QByteArray("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">"
                      "a<br></br>b")
        << QStringLiteral("#document\n"
                          "  <!DOCTYPE HTML \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n"
                          "  <html>\n"
                          "    <body>\n"
                          "      \"a\"\n"
                          "      <br>\n"
                          "      \"b\"\n");
    // Named .html, a page written as XHTML is still HTML.
    QTest::newRow("XHTML doctype in an HTML page")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n<html><body><p>x<br>y</body></html>")
        << QStringLiteral("#document\n"
                          "  <!DOCTYPE html \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                          "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
                          "  <html>\n"
                          "    <body>\n"
                          "      <p>\n"
                          "        \"x\"\n"
                          "        <br>\n"
                          "        \"y\"\n");
}

// The golden pages: each page beside the tree with computed styles it must give.
void DumpTest::dumpsStyles_data()
{
    QTest::addColumn<QString>("page");
    const QDir golden(QString::fromLocal8Bit(qgetenv("ORVEL_SOURCE_DIR")) + QLatin1String("/tests/tools/style-golden"));
    const QStringList pages = golden.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    QVERIFY(!pages.isEmpty());
    for (const QString& page : pages)
        QTest::newRow(qPrintable(page)) << golden.filePath(page);
}

void DumpTest::dumpsStyles()
{
    QFETCH(QString, page);
    QFile expected(page.left(page.size() - 5) + QLatin1String(".txt"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    const Run result = run({QStringLiteral("--style"), page});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QString::fromUtf8(expected.readAll()));
}

void DumpTest::dumpsXML()
{
    const Run result = run({QStringLiteral("data:text/xml,<a x=\"1\"><b>t</b><!--c--><?pi d?></a>")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(
        result.out, QStringLiteral("#document\n  <a x=\"1\">\n    <b>\n      \"t\"\n    <!--c-->\n    <?pi d?>\n"));

    // A well-formedness error shows the error document with the line and column.
    const Run broken = run({QStringLiteral("data:text/xml,<a><b></a>")});
    QCOMPARE(broken.exitCode, 0);
    QVERIFY2(broken.out.contains(QLatin1String("line 1, column 11")), qPrintable(broken.out));
}

void DumpTest::dumpsTree()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, tree);
    const QString path = m_dir.filePath(QStringLiteral("page.html"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(page);
    file.close();

    const Run fromFile = run({path});
    QCOMPARE(fromFile.exitCode, 0);
    QCOMPARE(fromFile.out, tree);

    // The same page as a data URL goes through the same road.
    const Run fromData = run({QStringLiteral("data:text/html;base64,") + QString::fromLatin1(page.toBase64())});
    QCOMPARE(fromData.exitCode, 0);
    QCOMPARE(fromData.out, tree);
}

void DumpTest::reportsErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << QStringList {QStringLiteral("/nonexistent/page.html")} << 1
                                  << QStringLiteral("does not exist");
    QTest::newRow("no argument") << QStringList() << 2 << QStringLiteral("usage: orvel-dump");
    QTest::newRow("two arguments") << QStringList {QStringLiteral("a"), QStringLiteral("b")} << 2
                                   << QStringLiteral("usage: orvel-dump");
}

void DumpTest::reportsErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY(result.out.isEmpty());
}

QTEST_GUILESS_MAIN(DumpTest)
#include "tst_dump.moc"
