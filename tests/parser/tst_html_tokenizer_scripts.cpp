/*
 * Checks how the tokenizer interleaves markup with the scripts it meets: what runs, in which
 * order, and where text written by a script lands in the token stream. Each test builds a Page,
 * feeds it markup, sometimes in pieces, and compares the recorded tokens with the log of script
 * runs and resource requests. Script bodies use a small language that the expected results spell
 * out: "w:" writes the text after it into the tokenizer. External scripts added with false stay
 * unloaded until finishLoading() is called, which lets a test look at the blocked state first.
 * Calling finish() only marks the end of input, so finishedParsing may come later, once the last
 * held script has run.
 */
#include "parser/html_tokenizer.h"
#include "parser/preload_scanner.h"
#include "token_recorder.h"

#include <QSignalSpy>
#include <QTest>

using namespace orvel;

namespace {

// A document tokenizer with its recording tree builder and environment.
struct Page {
    // The environment is built before the tokenizer and cannot be given it at construction, so the
    // pointer is filled in here, ahead of begin().
    Page()
        : recorder(new TokenRecorder)
        , tokenizer(recorder, &environment)
        , finished(&tokenizer, &Tokenizer::finishedParsing)
    {
        environment.tokenizer = &tokenizer;
        tokenizer.begin();
    }
    void write(const QString& text) { tokenizer.write(TokenizerInputString(text), true); }
    // The tokens and script runs so far, one a line; runs start with "#".
    QString stream() const
    {
        // Runs are appended after all tokens, so a comparison shows the order among tokens and the
        // order among runs, but not how the two interleave. That shows only through the place
        // where written text turns up. With no runs the "#" part is left out entirely.
        QString s = recorder->stream();
        if (!environment.log.isEmpty())
            s += QStringLiteral("\n#") + environment.log.join(QStringLiteral("\n#"));
        return s;
    }

    // The order of these fields matters, since members are built from top to bottom and destroyed
    // in reverse: the tokenizer takes the recorder and the environment, and the spy connects to
    // the tokenizer.
    TestEnvironment environment; // outlives the tokenizer, which unregisters from its scripts
    TokenRecorder* recorder;
    HTMLTokenizer tokenizer;
    QSignalSpy finished;
};

// Joins with newlines and adds none at the end, the same shape that Page::stream() builds, so the
// two can be compared directly.
QString lines(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* l : list)
        out << QString::fromUtf8(l);
    return out.join(QLatin1Char('\n'));
}

} // namespace

// Qt Test runs the private slots in turn, and a slot with a matching _data function once per row.
// Every test makes its own Page, so no parser state passes between tests or rows.
class TestHTMLTokenizerScripts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void inlineWrites_data();
    void inlineWrites();
    void externalScriptHoldsTheRest();
    void twoExternalScriptsAndPreloads();
    void externalScriptWritingAnExternalScript();
    void cachedScriptRunsInsideRegistration();
    void scriptsNotRun_data();
    void scriptsNotRun();
    void pendingStyleSheetsHoldLoadedScript();
    void streamDataWhileBlocked();
    void inlineScriptLine();
    void eventHandlerLine();
    void eventHandlerLineFollowsScripting();
};

void TestHTMLTokenizerScripts::inlineWrites_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("expected");

    // The written paragraph must come out ahead of "after", though the stream already held that
    // text when the script ran.
    QTest::newRow("depth 1") << "<script>w:<p>x</p></script>after"
                             << lines({"<script>", "\"w:<p>x</p>\"", "</script>", "<p>", "\"x\"", "</p>", "\"after\"",
                                    "#run http://doc.test/page.html:0 w:<p>x</p>"});
    // The ";;" parts two writes within one script. Their text and the stream's "|" end up in a
    // single text token.
    QTest::newRow("two writes in order") << "<script>w:one ;; w: two</script>|"
                                         << lines({"<script>", "\"w:one ;; w: two\"", "</script>", "\"one two|\"",
                                                "#run http://doc.test/page.html:0 w:one ;; w: two"});
    // A literal end tag would close the outer script too early, so "%1" stands in for "<" and is
    // replaced when the text is written. The inner script's output goes in front of the unread
    // "B", which then joins the stream's "end" as "Bend".
    QTest::newRow("depth 2") << "<script>w:A<script>w:<i>deep</i>%1/script>B</script>end"
                             << lines({"<script>", "\"w:A<script>w:<i>deep</i>%1/script>B\"", "</script>", "\"A\"",
                                    "<script>", "\"w:<i>deep</i>\"", "</script>", "<i>", "\"deep\"", "</i>", "\"Bend\"",
                                    "#run http://doc.test/page.html:0 w:A<script>w:<i>deep</i>%1/script>B",
                                    "#run http://doc.test/page.html:0 w:<i>deep</i>"});
    // Each level of writing lowers the placeholder by one: "%2" is "%1" in the second script and
    // becomes "<" when that one writes. The leftovers unwind from the inside out, 4 from the
    // second script, 5 from the first and 6 from the stream, giving "456".
    QTest::newRow("depth 3")
        << "<script>w:1<script>w:2<script>w:<u>3</u>%2/script>4%1/script>5</script>6"
        << lines({"<script>", "\"w:1<script>w:2<script>w:<u>3</u>%2/script>4%1/script>5\"", "</script>", "\"1\"",
               "<script>", "\"w:2<script>w:<u>3</u>%1/script>4\"", "</script>", "\"2\"", "<script>", "\"w:<u>3</u>\"",
               "</script>", "<u>", "\"3\"", "</u>", "\"456\"",
               "#run http://doc.test/page.html:0 w:1<script>w:2<script>w:<u>3</u>%2/script>4%1/script>5",
               "#run http://doc.test/page.html:0 w:2<script>w:<u>3</u>%1/script>4",
               "#run http://doc.test/page.html:0 w:<u>3</u>"});
    // A written script element left open is closed by the stream after the writing script.
    QTest::newRow("written script closed by stream")
        << "<script>w:<script>w:<i>deep</i></script>mid</script>end"
        << lines(
               {"<script>", "\"w:<script>w:<i>deep</i>\"", "</script>", "<script>", "\"w:<i>deep</i>mid\"", "</script>",
                   "<i>", "\"deep\"", "</i>", "\"midend\"", "#run http://doc.test/page.html:0 w:<script>w:<i>deep</i>",
                   "#run http://doc.test/page.html:0 w:<i>deep</i>mid"});
    // Written text and the stream after the script share one tag.
    QTest::newRow("written tag continues in stream")
        << "<script>w:<a href=</script>x.html>link"
        << lines({"<script>", "\"w:<a href=\"", "</script>", "<a href=\"x.html\">", "\"link\"",
               "#run http://doc.test/page.html:0 w:<a href="});
}

// Inline scripts never leave the tokenizer waiting, so finish() is expected to emit
// finishedParsing exactly once in every row.
void TestHTMLTokenizerScripts::inlineWrites()
{
    QFETCH(QString, markup);
    QFETCH(QString, expected);
    Page page;
    page.write(markup);
    page.tokenizer.finish();
    QCOMPARE(page.stream(), expected);
    QCOMPARE(page.finished.count(), 1);
}

void TestHTMLTokenizerScripts::externalScriptHoldsTheRest()
{
    Page page;
    // The script is registered without the spaces that surround the name in the markup: the URL is
    // trimmed for the request, while the token keeps the attribute as written.
    TestScript* a = page.environment.addScript(QStringLiteral("a.js"), QStringLiteral("w:<i>from a</i>"), false);
    page.write(QStringLiteral("<script src=\" a.js \"></script><p>after"));
    QCOMPARE(page.stream(), lines({"<script src=\" a.js \">", "</script>"}));
    QVERIFY(page.tokenizer.hasPendingScripts());
    // Ending the input while a script is awaited must not end parsing. The signal comes from
    // within finishLoading() below, after the script's output and the held paragraph have been
    // tokenized.
    page.tokenizer.finish();
    QCOMPARE(page.finished.count(), 0);

    a->finishLoading();
    QCOMPARE(page.stream(),
        lines({"<script src=\" a.js \">", "</script>", "<i>", "\"from a\"", "</i>", "<p>", "\"after\"",
            "#run http://doc.test/a.js:0 w:<i>from a</i>"}));
    QVERIFY(!page.tokenizer.hasPendingScripts());
    QCOMPARE(page.finished.count(), 1);
}

// Two blocking scripts in one piece of data. The scan ahead also has to decode "&amp;" in the
// image address and to match the rel value without regard to case.
void TestHTMLTokenizerScripts::twoExternalScriptsAndPreloads()
{
    Page page;
    TestScript* a = page.environment.addScript(QStringLiteral("a.js"), QStringLiteral("w:A"), false);
    TestScript* b = page.environment.addScript(QStringLiteral("b.js"), QStringLiteral("w:B"), false);
    page.write(QStringLiteral("<script src=a.js></script>mid<script src=b.js></script>end"
                              "<img src=\"pic.png?x=1&amp;y=2\"><link rel=StyleSheet href=s.css>"));
    // The held text was scanned ahead: b.js, the image and the sheet are asked for before a.js runs.
    QCOMPARE(page.environment.requests,
        QStringList({"script http://doc.test/a.js", "script http://doc.test/b.js",
            "image http://doc.test/pic.png?x=1&y=2", "sheet http://doc.test/s.css"}));
    QCOMPARE(page.environment.preloadsRegistered, 1);
    QVERIFY(page.tokenizer.preloadScanner()->isBusy());

    a->finishLoading();
    QCOMPARE(page.environment.log, QStringList({"run http://doc.test/a.js:0 w:A"}));
    // Running a.js frees the text only as far as the next script: "mid" is tokenized, then b.js
    // blocks again and "end" stays held.
    QCOMPARE(page.stream().count(QStringLiteral("\"end\"")), 0);
    b->finishLoading();
    // Here the input ends after both scripts have run, so nothing is left to wait for.
    page.tokenizer.finish();
    QCOMPARE(page.recorder->stream(),
        lines({"<script src=\"a.js\">", "</script>", "\"Amid\"", "<script src=\"b.js\">", "</script>", "\"Bend\"",
            "<img src=\"pic.png?x=1&y=2\">", "<link rel=\"StyleSheet\" href=\"s.css\">"}));
    QCOMPARE(page.environment.log, QStringList({"run http://doc.test/a.js:0 w:A", "run http://doc.test/b.js:0 w:B"}));
    QCOMPARE(page.finished.count(), 1);
}

void TestHTMLTokenizerScripts::externalScriptWritingAnExternalScript()
{
    Page page;
    // The body holds a literal end tag because it is not part of the page's markup, so no
    // placeholder is needed.
    TestScript* a
        = page.environment.addScript(QStringLiteral("a.js"), QStringLiteral("w:<script src=b.js></script>inA"), false);
    TestScript* b = page.environment.addScript(QStringLiteral("b.js"), QStringLiteral("w:inB"), false);
    page.write(QStringLiteral("<script src=a.js></script>after"));
    page.tokenizer.finish();
    a->finishLoading();
    // The script that a.js wrote now blocks in its turn, holding both the rest of the written text
    // and the stream. Once b.js runs, its output goes first: "inB", then "inA", then "after".
    QCOMPARE(page.finished.count(), 0);
    b->finishLoading();
    QCOMPARE(page.recorder->stream(),
        lines({"<script src=\"a.js\">", "</script>", "<script src=\"b.js\">", "</script>", "\"inBinAafter\""}));
    QCOMPARE(page.finished.count(), 1);
}

void TestHTMLTokenizerScripts::cachedScriptRunsInsideRegistration()
{
    Page page;
    // Passing true makes the script available at once, so it runs during write() and nothing is
    // pending afterwards.
    page.environment.addScript(QStringLiteral("c.js"), QStringLiteral("w:<b>cached</b>"), true);
    page.write(QStringLiteral("x<script src=c.js></script>y"));
    QVERIFY(!page.tokenizer.hasPendingScripts());
    page.tokenizer.finish();
    QCOMPARE(page.stream(),
        lines({"\"x\"", "<script src=\"c.js\">", "</script>", "<b>", "\"cached\"", "</b>", "\"y\"",
            "#run http://doc.test/c.js:0 w:<b>cached</b>"}));
}

// Each row gives markup whose script must be passed over, together with the environment's frameset
// and scripting flags.
void TestHTMLTokenizerScripts::scriptsNotRun_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<bool>("frameset");
    QTest::addColumn<bool>("scripting");

    QTest::newRow("empty src") << "<script src=\"\">w:no</script>" << false << true;
    QTest::newRow("after frameset") << "<script>w:no</script>" << true << true;
    QTest::newRow("after frameset external") << "<script src=a.js></script>" << true << true;
    QTest::newRow("stray end tag") << "</script>" << false << true;
    QTest::newRow("self-closing") << "<script src=a.js />" << false << true;
    QTest::newRow("refused type") << "<script type=text/x-other>w:no</script>" << false << true;
    // No script of this name is added to the environment, so the request yields nothing to wait
    // for.
    QTest::newRow("refused request") << "<script src=unknown.js></script>" << false << true;
}

void TestHTMLTokenizerScripts::scriptsNotRun()
{
    QFETCH(QString, markup);
    QFETCH(bool, frameset);
    QFETCH(bool, scripting);
    Page page;
    page.environment.frameset = frameset;
    page.environment.scripting = scripting;
    // Added as already loaded, so that a wrongly accepted a.js would run at once and show up in
    // the log.
    page.environment.addScript(QStringLiteral("a.js"), QStringLiteral("w:no"), true);
    // The trailing text proves that the tokenizer went on: it must come out as ordinary text,
    // neither held back nor swallowed as script content.
    page.write(markup + QStringLiteral("tail"));
    page.tokenizer.finish();
    QVERIFY(page.environment.log.isEmpty());
    // This restricts only the frameset rows, where a.js must not even be requested. In the other
    // rows it holds whatever was asked for.
    QVERIFY(!page.environment.requests.contains(QStringLiteral("script http://doc.test/a.js")) || !frameset);
    QVERIFY(page.recorder->stream().endsWith(QStringLiteral("\"tail\"")));
    QCOMPARE(page.finished.count(), 1);
}

// A loaded script still waits while style sheets are pending, and parsing stays unfinished with
// it.
void TestHTMLTokenizerScripts::pendingStyleSheetsHoldLoadedScript()
{
    Page page;
    page.environment.pendingSheets = 1;
    TestScript* a = page.environment.addScript(QStringLiteral("a.js"), QStringLiteral("w:A"), false);
    page.write(QStringLiteral("<script src=a.js></script>rest"));
    page.tokenizer.finish();
    a->finishLoading();
    QVERIFY(page.environment.log.isEmpty());
    QVERIFY(page.tokenizer.hasPendingScripts());
    QCOMPARE(page.finished.count(), 0);

    page.environment.pendingSheets = 0;
    // The test lowers the counter itself and then tells the tokenizer, which runs the waiting
    // script and goes on to the end of the input within this call.
    page.tokenizer.resumePendingScripts();
    QCOMPARE(page.environment.log, QStringList({"run http://doc.test/a.js:0 w:A"}));
    QVERIFY(page.recorder->stream().endsWith(QStringLiteral("\"Arest\"")));
    QCOMPARE(page.finished.count(), 1);
}

// The image tag is split as "<im" and "g src=late.png>", so both the scan ahead and the later
// tokenizing must carry a partial tag from one write to the next.
void TestHTMLTokenizerScripts::streamDataWhileBlocked()
{
    Page page;
    TestScript* a = page.environment.addScript(QStringLiteral("a.js"), QStringLiteral("w:[a]"), false);
    page.write(QStringLiteral("<p>one<script src=a.js></script>two<im"));
    page.write(QStringLiteral("g src=late.png>three"));
    page.write(QStringLiteral("<script src=late.js></script>"));
    // Stream data arriving while blocked is held behind and scanned ahead, across the chunk border.
    QCOMPARE(page.environment.requests,
        QStringList(
            {"script http://doc.test/a.js", "image http://doc.test/late.png", "script http://doc.test/late.js"}));
    // late.js was never added to the environment. Its request is logged, but it does not hold up
    // the end of parsing once a.js has run.
    page.tokenizer.finish();
    a->finishLoading();
    QCOMPARE(page.recorder->stream(),
        lines({"<p>", "\"one\"", "<script src=\"a.js\">", "</script>", "\"[a]two\"", "<img src=\"late.png\">",
            "\"three\"", "<script src=\"late.js\">", "</script>"}));
    QCOMPARE(page.finished.count(), 1);
}

void TestHTMLTokenizerScripts::inlineScriptLine()
{
    Page page;
    page.write(QStringLiteral("a\n\n<p\n>b\n<script>x</script>"));
    page.tokenizer.finish();
    QCOMPARE(page.environment.log, QStringList({"run http://doc.test/page.html:4 x"}));
}

void TestHTMLTokenizerScripts::eventHandlerLine()
{
    Page page;
    QStringList seen;
    // Tokens are delivered during write(), so the callback has to be in place first. It notes the
    // line the environment holds at the moment each token arrives.
    page.recorder->onToken = [&seen, &page](const ParserToken* token) {
        seen << QStringLiteral("%1@%2").arg(TokenRecorder::describe(token)).arg(page.environment.eventHandlerLine);
    };
    page.write(QStringLiteral("a\n<body\nonload=x>\n\n<p onclick=y>"));
    page.tokenizer.finish();
    QCOMPARE(seen, QStringList({"\"a\\n\"@1", "<body onload=\"x\">@1", "\"\\n\\n\"@4", "<p onclick=\"y\">@4"}));
}

// Lines are told only while the environment runs scripts (nothing else reads them); scripting
// switched on between two pieces of data counts from the next piece on.
void TestHTMLTokenizerScripts::eventHandlerLineFollowsScripting()
{
    Page page;
    QStringList seen;
    // The tags, whose attributes listeners are made from; lines count from 0 as the tokenizer does.
    page.recorder->onToken = [&seen, &page](const ParserToken* token) {
        const QString described = TokenRecorder::describe(token);
        if (described.startsWith(QLatin1Char('<')))
            seen << QStringLiteral("%1@%2").arg(described).arg(page.environment.eventHandlerLine);
    };
    page.environment.scripting = false;
    // No counted line can be -1, so finding it at the first tag shows that the value was left
    // alone while scripting was off.
    page.environment.eventHandlerLine = -1;
    page.write(QStringLiteral("<p onclick=x>\n"));
    page.environment.scripting = true;
    page.write(QStringLiteral("\n<p\nonclick=y>"));
    page.tokenizer.finish();
    QCOMPARE(seen, QStringList({"<p onclick=\"x\">@-1", "<p onclick=\"y\">@2"}));
}

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included here, after the declaration.
QTEST_MAIN(TestHTMLTokenizerScripts)
#include "tst_html_tokenizer_scripts.moc"
