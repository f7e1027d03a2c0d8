#include "sheet_server.h"
#include "tool_run.h"

#include <QRegularExpression>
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
    void dumpsLinkedSheets_data();
    void dumpsLinkedSheets();
    void givesUpOnSheetsThatNeverArrive();
    void plainTreeEndsItsLoads();
    void objectFallsBackWhenItsDataFails_data();
    void objectFallsBackWhenItsDataFails();
    void dumpsLayout_data();
    void dumpsLayout();
    void styleDumpReadsTheLaidOutBoxes_data();
    void styleDumpReadsTheLaidOutBoxes();
    void reportsErrors_data();
    void reportsErrors();
    void errorPageSaysNothing();

private:
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run run(const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    QTemporaryDir m_dir;
};

void DumpTest::initTestCase()
{
#ifndef ORVEL_DUMP_PATH
    QSKIP("the tools are not built in this tree");
#endif
    QVERIFY(m_dir.isValid());
}

// The event loop runs while the tool does, so that a server in this process can answer it.
DumpTest::Run DumpTest::run(const QStringList& arguments, const QProcessEnvironment& environment)
{
    Run result;
#ifdef ORVEL_DUMP_PATH
    const ToolRun tool = runTool(QStringLiteral(ORVEL_DUMP_PATH), arguments, environment);
    result.exitCode = tool.exitCode;
    result.out = tool.out;
    result.err = tool.err;
#else
    Q_UNUSED(arguments);
    Q_UNUSED(environment);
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
    // A page that declares no encoding but whose bytes are UTF-8 is read as UTF-8: in the default
    // encoding its quotes and accents would turn into pairs of Latin letters.
    QTest::newRow("undeclared UTF-8") << QByteArray("<p>Apple\xe2\x80\x99s caf\xc3\xa9 \xe2\x82\xac</p>")
                                      << QStringLiteral("#document\n"
                                                        "  <html>\n"
                                                        "    <body>\n"
                                                        "      <p>\n"
                                                        "        \"Apple\u2019s caf\u00e9 \u20ac\"\n");
    QTest::newRow("UTF-8 bytes in a page that declares Latin-1")
        << QByteArray("<meta charset=\"iso-8859-1\"><p>caf\xc3\xa9")
        << QStringLiteral("#document\n"
                          "  <html>\n"
                          "    <head>\n"
                          "      <meta charset=\"iso-8859-1\">\n"
                          "    <body>\n"
                          "      <p>\n"
                          "        \"caf\u00c3\u00a9\"\n");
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
    // Laid-out widths and heights follow the fonts the machine has: the golden trees leave them
    // out (the boxes of set sizes below pin them).
    QString out = result.out;
    out.remove(QRegularExpression(QStringLiteral("(?:(?<=\\{)|; )(?:width|height): -?\\d+px")));
    out.replace(QLatin1String("{; "), QLatin1String("{"));
    out.replace(QLatin1String(">  {}"), QLatin1String(">"));
    QCOMPARE(out, QString::fromUtf8(expected.readAll()));
}

namespace {

// The dump line of the element with that id.
QString lineOf(const QString& out, const QString& id)
{
    const QString mark = QStringLiteral(" id=\"%1\"").arg(id);
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (line.contains(mark))
            return line;
    }
    return QString();
}

const char* const s_linkedPage
    = "<link rel=stylesheet href=\"a.css\"><link rel=stylesheet href=\"wrong.txt\">"
      "<style>#d { color: olive }</style><p id=a>x</p><p id=b>y</p><p id=c>z</p><p id=d>w</p>";
// a.css and b.css import each other: each is read once.
const char* const s_sheetA = "@import url(b.css);\n#a { color: red }";
const char* const s_sheetB = "@import url(a.css);\n#b { color: lime }";
const char* const s_wrongType = "#c { color: blue }";

} // namespace

// A page with linked sheets, an import chain with a cycle and a sheet served as text/plain, from a
// file and over HTTP: the wrong type is read in quirks mode only.
void DumpTest::dumpsLinkedSheets_data()
{
    QTest::addColumn<bool>("http");
    QTest::addColumn<bool>("quirks");
    QTest::newRow("file, standards") << false << false;
    QTest::newRow("file, quirks") << false << true;
    QTest::newRow("http, standards") << true << false;
    QTest::newRow("http, quirks") << true << true;
}

void DumpTest::dumpsLinkedSheets()
{
    QFETCH(bool, http);
    QFETCH(bool, quirks);
    const QByteArray page = (quirks ? QByteArray() : QByteArray("<!DOCTYPE html>")) + s_linkedPage;
    SheetServer server;
    QString target;
    if (http) {
        QVERIFY(server.isListening());
        server.serve(QStringLiteral("/page.html"), "text/html", page);
        server.serve(QStringLiteral("/a.css"), "text/css", s_sheetA);
        server.serve(QStringLiteral("/b.css"), "text/css", s_sheetB);
        server.serve(QStringLiteral("/wrong.txt"), "text/plain", s_wrongType);
        target = server.url(QStringLiteral("/page.html")).toString();
    } else {
        const QList<QPair<QString, QByteArray>> files {{QStringLiteral("page.html"), page},
            {QStringLiteral("a.css"), s_sheetA}, {QStringLiteral("b.css"), s_sheetB},
            {QStringLiteral("wrong.txt"), s_wrongType}};
        for (const auto& entry : files) {
            QFile file(m_dir.filePath(entry.first));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(entry.second);
        }
        target = m_dir.filePath(QStringLiteral("page.html"));
    }

    const Run result = run({QStringLiteral("--style"), target});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(lineOf(result.out, QStringLiteral("a")).contains(QLatin1String("color: rgb(255, 0, 0)")),
        qPrintable(result.out));
    QVERIFY2(lineOf(result.out, QStringLiteral("b")).contains(QLatin1String("color: rgb(0, 255, 0)")),
        qPrintable(result.out));
    QVERIFY2(lineOf(result.out, QStringLiteral("d")).contains(QLatin1String("color: rgb(128, 128, 0)")),
        qPrintable(result.out));
    QCOMPARE(lineOf(result.out, QStringLiteral("c")).contains(QLatin1String("color: rgb(0, 0, 255)")), quirks);
    QVERIFY2(!result.err.contains(QLatin1String("still loading")), qPrintable(result.err));
}

// A sheet whose server never answers holds the page back only until the time limit; the page is
// then styled with what has arrived and the tool says so.
void DumpTest::givesUpOnSheetsThatNeverArrive()
{
    SheetServer server;
    QVERIFY(server.isListening());
    server.serve(QStringLiteral("/page.html"), "text/html",
        "<!DOCTYPE html><link rel=stylesheet href=\"never.css\"><link rel=stylesheet href=\"a.css\"><p id=a>x</p>");
    server.serve(QStringLiteral("/a.css"), "text/css", "#a { color: red }");
    server.neverAnswer(QStringLiteral("/never.css"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVEL_DUMP_SHEET_WAIT_MS"), QStringLiteral("1500"));
    QElapsedTimer clock;
    clock.start();
    const Run result
        = run({QStringLiteral("--style"), server.url(QStringLiteral("/page.html")).toString()}, environment);
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.err.contains(QLatin1String("style sheets still loading after 1500 ms")), qPrintable(result.err));
    QVERIFY2(lineOf(result.out, QStringLiteral("a")).contains(QLatin1String("color: rgb(255, 0, 0)")),
        qPrintable(result.out));
    QVERIFY(clock.elapsed() < 30000);
}

// The plain tree does not need the sheets, but the tool still ends its loads before it quits:
// it waits for them up to the limit and cancels the rest, silently.
void DumpTest::plainTreeEndsItsLoads()
{
    SheetServer server;
    QVERIFY(server.isListening());
    server.serve(QStringLiteral("/page.html"), "text/html",
        "<!DOCTYPE html><link rel=stylesheet href=\"never.css\"><link rel=stylesheet href=\"a.css\"><p id=a>x</p>");
    server.serve(QStringLiteral("/a.css"), "text/css", "#a { color: red }");
    server.neverAnswer(QStringLiteral("/never.css"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVEL_DUMP_SHEET_WAIT_MS"), QStringLiteral("500"));
    const Run result = run({server.url(QStringLiteral("/page.html")).toString()}, environment);
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(!lineOf(result.out, QStringLiteral("a")).isEmpty(), qPrintable(result.out));
    QVERIFY2(!result.err.contains(QLatin1String("orvel")), qPrintable(result.err));
    QVERIFY2(!result.err.contains(QLatin1String("de-queue")), qPrintable(result.err));
}

void DumpTest::objectFallsBackWhenItsDataFails_data()
{
    QTest::addColumn<bool>("http");
    QTest::addColumn<QString>("object");

    QTest::newRow("a page answered 404") << true << "type=text/html data=missing.html";
    QTest::newRow("a missing file") << false << "type=text/html data=missing.html";
    QTest::newRow("a data URL of an unknown type") << false << "data='data:application/x-unknown,ERROR'";
}

// An object whose data cannot be shown shows its own content instead, and the page still
// completes without waiting for the object.
void DumpTest::objectFallsBackWhenItsDataFails()
{
    QFETCH(bool, http);
    QFETCH(QString, object);
    const QByteArray page = QStringLiteral("<!DOCTYPE html><object %1><p>fallback</p></object>").arg(object).toUtf8();
    SheetServer server;
    QString target;
    if (http) {
        QVERIFY(server.isListening());
        server.serve(QStringLiteral("/page.html"), "text/html", page);
        target = server.url(QStringLiteral("/page.html")).toString();
    } else {
        target = m_dir.filePath(QStringLiteral("object.html"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(page);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVEL_DUMP_SHEET_WAIT_MS"), QStringLiteral("20000"));
    QElapsedTimer clock;
    clock.start();
    const Run result = run({QStringLiteral("--layout"), target}, environment);
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains(QLatin1String("RenderBlock <p>")), qPrintable(result.out));
    QVERIFY2(!result.out.contains(QLatin1String("RenderPartObject")), qPrintable(result.out));
    QVERIFY2(!result.err.contains(QLatin1String("still loading")), qPrintable(result.err));
    QVERIFY(clock.elapsed() < 20000);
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
    // The part hands the text over as it arrives, so the reader stops at the closing bracket of the
    // mismatched tag.
    QVERIFY2(broken.out.contains(QLatin1String("line 1, column 10")), qPrintable(broken.out));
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
    // The default sheets are found as in the other modes: nothing is said about them.
    QVERIFY2(!fromFile.err.contains(QLatin1String("stylesheet")), qPrintable(fromFile.err));

    // The same page as a data URL, and over HTTP without a charset, goes through the same road.
    const Run fromData = run({QStringLiteral("data:text/html;base64,") + QString::fromLatin1(page.toBase64())});
    QCOMPARE(fromData.exitCode, 0);
    QCOMPARE(fromData.out, tree);

    SheetServer server;
    QVERIFY(server.isListening());
    server.serve(QStringLiteral("/page.html"), "text/html", page);
    const Run fromHttp = run({server.url(QStringLiteral("/page.html")).toString()});
    QCOMPARE(fromHttp.exitCode, 0);
    QCOMPARE(fromHttp.out, tree);
    // Where nothing is wrong, nothing is said.
    for (const Run* quiet : {&fromFile, &fromData, &fromHttp})
        QCOMPARE(quiet->err, QString());
}

void DumpTest::dumpsLayout_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("tree");

    // Margins collapse between the blocks, and the float sits below the pending margin.
    const QString page = QStringLiteral(
        "data:text/html,<!DOCTYPE html><body style='margin: 8px'><div style='height: 20px; margin-bottom: 10px'>"
        "</div><div style='float: left; width: 100px; height: 40px'></div><p style='height: 10px; margin: 16px "
        "0'></p>");
    QTest::newRow("default width") << QStringList {QStringLiteral("--layout"), page}
                                   << QStringLiteral("RenderCanvas - 0 0 1024 768\n"
                                                     "  RenderBlock <html> 0 0 1024 70\n"
                                                     "    RenderBody <body> 8 8 1008 46\n"
                                                     "      RenderBlock <div> 0 0 1008 20\n"
                                                     "      RenderBlock (floating) <div> 0 30 100 40\n"
                                                     "      RenderBlock <p> 0 36 1008 10\n");
    QTest::newRow("given width") << QStringList {QStringLiteral("--layout"), QStringLiteral("--width"),
        QStringLiteral("300"), page}
                                 << QStringLiteral("RenderCanvas - 0 0 300 768\n"
                                                   "  RenderBlock <html> 0 0 300 70\n"
                                                   "    RenderBody <body> 8 8 284 46\n"
                                                   "      RenderBlock <div> 0 0 284 20\n"
                                                   "      RenderBlock (floating) <div> 0 30 100 40\n"
                                                   "      RenderBlock <p> 0 36 284 10\n");
    // Only HTML's upper-case names are lowered: an XML element keeps the case it was written in.
    QTest::newRow("XML names as written")
        << QStringList {QStringLiteral("--layout"), QStringLiteral("data:application/xml,<doc><myBlock/></doc>")}
        << QStringLiteral("RenderCanvas - 0 0 1024 768\n"
                          "  RenderBlock <doc> 0 0 1024 0\n"
                          "    RenderInline <myBlock> 0 0 0 0\n");
    // An SVG renderer adds its transform, its box in its own coordinates and its pixels: the
    // circle of radius 5 at the origin, moved to (10,5), with a 2-unit stroke that reaches a hair
    // past 6 at the vertices of its polygon, lands on 4..16 by -1..11.
    QTest::newRow("SVG columns") << QStringList {QStringLiteral("--layout"),
        QStringLiteral("data:image/svg+xml,<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                       "<circle r='5' transform='translate(10 5)' fill='red' stroke='blue' stroke-width='2'/>"
                       "</svg>")}
                                 << QStringLiteral("RenderCanvas - 0 0 1024 768\n"
                                                   "  RenderSVGRoot <svg> 0 0 20 10 transform 1 0 0 1 0 0 box 0 0 "
                                                   "20 10 pixels 0 0 20 10\n"
                                                   "    RenderPath <circle> 0 0 0 0 transform 1 0 0 1 10 5 box -5 "
                                                   "-5 10 10 pixels 4 -1 12 12\n");
    // An SVG text adds, before its children, each character's glyph origin, angle and whether a
    // text path hid it, then each chunk's range of characters and anchor. With the test font at
    // 20 px (advance 20, ascent 16, descent 4): "ab" ends at 100, so it starts at 60; the tspan's
    // x starts a chunk, "c" ending at 120 starts at 100. b turned by -90 about its origin covers
    // 64..84 by 10..30, so the glyphs span 60..120 by 10..34. The text's block keeps the width
    // of the view's first layout (the asked width: the view is sized before the load) and its
    // line's height.
    QTest::newRow("SVG text placements and chunks")
        << QStringList {QStringLiteral("--layout"),
               QStringLiteral("data:image/svg+xml,<svg xmlns='http://www.w3.org/2000/svg' width='200' height='40'>"
                              "<text x='100' y='30' rotate='0 -90 0' text-anchor='end' style='font-family: Orvel "
                              "Test; font-size: 20px'>ab<tspan x='120'>c</tspan></text></svg>")}
        << QStringLiteral("RenderCanvas - 0 0 1024 768\n"
                          "  RenderSVGRoot <svg> 0 0 200 40 transform 1 0 0 1 0 0 box 0 0 200 40 pixels 0 0 200 40\n"
                          "    RenderSVGText <text> 60 30 1024 20 transform 1 0 0 1 0 0 box 60 10 60 24 pixels 60 10 "
                          "60 24\n"
                          "      placement 0 x 60 y 30 angle 0 hidden no\n"
                          "      placement 1 x 80 y 30 angle -90 hidden no\n"
                          "      placement 2 x 100 y 30 angle 0 hidden no\n"
                          "      chunk start 0 end 2 anchor end\n"
                          "      chunk start 2 end 3 anchor end\n"
                          "      RenderSVGInlineText #text 0 0 24 20 transform 1 0 0 1 0 0 box 0 0 0 0 pixels 0 0 0 0\n"
                          "      RenderSVGTSpan <tspan> 0 0 20 20\n"
                          "        RenderSVGInlineText #text 0 0 20 20 transform 1 0 0 1 0 0 box 0 0 0 0 pixels 0 0 0 "
                          "0\n");
}

void DumpTest::dumpsLayout()
{
    QFETCH(QStringList, options);
    QFETCH(QString, tree);
    const Run result = run(options);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, tree);
    // The window laid out offscreen has nothing to say on standard error.
    QCOMPARE(result.err, QString());
}

// The style dump lays the page out first, at the given width: values that need a box read as
// laid out, and a node without a box leaves them out rather than printing them empty.
void DumpTest::styleDumpReadsTheLaidOutBoxes_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("absent");

    const QString page = QStringLiteral(
        "data:text/html,<!DOCTYPE html><body style='margin: 0'><p id=a style='text-indent: 9px; margin: 0'></p>"
        "<div id=b style='width: 50%; height: 12px; position: relative; top: 3px'></div>"
        "<span id=c style='vertical-align: 4px'></span><div id=d style='display: none; text-indent: 9px'></div>");
    const QStringList style {QStringLiteral("--style")};
    QTest::newRow("text indent") << style + QStringList {page} << "a"
                                 << QStringList {QStringLiteral("text-indent: 9px"), QStringLiteral("width: 1024px")}
                                 << QStringList();
    QTest::newRow("sizes and offsets at the default width")
        << style + QStringList {page} << "b"
        << QStringList {QStringLiteral("width: 512px"), QStringLiteral("height: 12px"), QStringLiteral("top: 3px")}
        << QStringList();
    QTest::newRow("sizes at a given width")
        << style + QStringList {QStringLiteral("--width"), QStringLiteral("300"), page} << "b"
        << QStringList {QStringLiteral("width: 150px")} << QStringList();
    QTest::newRow("vertical-align length")
        << style + QStringList {page} << "c" << QStringList {QStringLiteral("vertical-align: 4px")} << QStringList();
    QTest::newRow("not displayed") << style + QStringList {page} << "d" << QStringList {QStringLiteral("display: none")}
                                   << QStringList {
                                          QStringLiteral("text-indent"), QStringLiteral(": ;"), QStringLiteral(": }")};

    // Elements of equal styles, each with its own box: what the box gives is each element's.
    const QString equalStyles = QStringLiteral(
        "data:text/html,<!DOCTYPE html><style>.s { margin: 0 } .f { float: left }</style><body style='margin: 0'>"
        "<div class=s id=e><div style='height: 10px'></div></div><div class=s id=f><div style='height: 30px'></div>"
        "</div><div class=f id=g><div style='width: 40px; height: 1px'></div></div><div class=f id=h><div "
        "style='width: 70px; height: 1px'></div></div>");
    QTest::newRow("equal styles, first height")
        << style + QStringList {equalStyles} << "e" << QStringList {QStringLiteral("height: 10px")} << QStringList();
    QTest::newRow("equal styles, second height")
        << style + QStringList {equalStyles} << "f" << QStringList {QStringLiteral("height: 30px")} << QStringList();
    QTest::newRow("equal styles, first width")
        << style + QStringList {equalStyles} << "g" << QStringList {QStringLiteral("width: 40px")} << QStringList();
    QTest::newRow("equal styles, second width")
        << style + QStringList {equalStyles} << "h" << QStringList {QStringLiteral("width: 70px")} << QStringList();
    // Equal styles and equal sizes, margins from containers of their own widths: the margin is each element's.
    const QString equalSizes = QStringLiteral(
        "data:text/html,<!DOCTYPE html><style>.m { width: 20px; height: 1px; margin: 0 0 0 10%25 }</style>"
        "<body style='margin: 0'><div style='width: 100px'><div class=m id=i></div></div>"
        "<div style='width: 200px'><div class=m id=j></div></div>");
    QTest::newRow("equal styles and sizes, first margin")
        << style + QStringList {equalSizes} << "i" << QStringList {QStringLiteral("margin-left: 10px")}
        << QStringList();
    QTest::newRow("equal styles and sizes, second margin")
        << style + QStringList {equalSizes} << "j" << QStringList {QStringLiteral("margin-left: 20px")}
        << QStringList();
}

void DumpTest::styleDumpReadsTheLaidOutBoxes()
{
    QFETCH(QStringList, options);
    QFETCH(QString, id);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    const Run result = run(options);
    QCOMPARE(result.exitCode, 0);
    const QString mark = QStringLiteral(" id=\"%1\"").arg(id);
    QString line;
    for (const QString& candidate : result.out.split(QLatin1Char('\n'))) {
        if (candidate.contains(mark))
            line = candidate;
    }
    QVERIFY2(!line.isEmpty(), qPrintable(result.out));
    // The computed properties, not the element's own attributes.
    line = line.mid(line.indexOf(QLatin1String(">  {")));
    for (const QString& text : shown)
        QVERIFY2(line.contains(text), qPrintable(line));
    for (const QString& text : absent)
        QVERIFY2(!line.contains(text), qPrintable(line));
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
    QTest::newRow("width without a number") << QStringList {QStringLiteral("--layout"), QStringLiteral("--width"),
        QStringLiteral("wide"), QStringLiteral("a")}
                                            << 2 << QStringLiteral("--width needs a width");
    QTest::newRow("width zero") << QStringList {QStringLiteral("--layout"), QStringLiteral("--width"),
        QStringLiteral("0"), QStringLiteral("a")}
                                << 2 << QStringLiteral("--width needs a width");
    QTest::newRow("style and layout together") << QStringList {QStringLiteral("--style"), QStringLiteral("--layout"),
        QStringLiteral("a")} << 2 << QStringLiteral("usage: orvel-dump");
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

// A server's own page for a missing file is the page shown, and nothing more is said: not even
// where the server closes the connection right after it.
void DumpTest::errorPageSaysNothing()
{
    SheetServer server;
    QVERIFY(server.isListening());
    server.serveStatus(QStringLiteral("/missing.html"), 404, "<p id=a>no such page</p>");
    for (int i = 0; i < 3; ++i) {
        const Run result = run({server.url(QStringLiteral("/missing.html")).toString()});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY2(result.out.contains(QLatin1String("no such page")), qPrintable(result.out));
        QCOMPARE(result.err, QString());
    }
}

QTEST_GUILESS_MAIN(DumpTest)
#include "tst_dump.moc"
