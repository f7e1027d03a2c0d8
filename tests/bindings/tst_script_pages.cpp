// The script conformance check: every page of pages/MANIFEST is run through `orvel-dump --scripts`
// and the tree its scripts leave is held against the expectation file beside it, written by hand.
//
// An expectation file holds, one a line (blank lines and lines starting "//" are skipped):
//   #id = text      the text content of the element with that id, escaped as the dump escapes it
//   tree #id        followed by indented lines: the dump of the element's subtree, the element first
//   errors text     a script error (or stop) the page must report, matched as a part of its line;
//                   any error the file does not expect fails the page
// The check reports, for a failing page, the first line that does not hold and what was found.

#include "tests/common/http_fixture.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

struct DumpRun {
    // -1 when the tool crashed or did not finish within five minutes: a guard against a hang only, far past
    // the tool's own deadline for a run.
    int exitCode = -1;
    QString out;
    QString err;
};

DumpRun runDump(
    const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    DumpRun run;
    QProcess process;
    process.setProcessEnvironment(environment);
    QEventLoop loop;
    QTimer::singleShot(300000, &loop, &QEventLoop::quit);
    QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop, &QEventLoop::quit);
    process.start(QStringLiteral(ORVEL_DUMP_PATH), arguments);
    if (process.waitForStarted())
        loop.exec();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

const QString s_errorPrefix = QStringLiteral("orvel-dump: script error: ");
const QString s_stopPrefix = QStringLiteral("orvel-dump: script stopped: ");

// The dump's tree as lines with their depths.
struct TreeLine {
    int depth;
    QString text;
};

QVector<TreeLine> treeLines(const QString& out)
{
    QVector<TreeLine> lines;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        int spaces = 0;
        while (spaces < line.size() && line[spaces] == QLatin1Char(' '))
            ++spaces;
        lines.append({spaces / 2, line.mid(spaces)});
    }
    return lines;
}

int findElement(const QVector<TreeLine>& lines, const QString& id)
{
    const QString attribute = QStringLiteral(" id=\"%1\"").arg(id);
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].text.startsWith(QLatin1Char('<')) && lines[i].text.contains(attribute))
            return i;
    }
    return -1;
}

// The lines of the subtree at index, indented relative to it.
QStringList subtree(const QVector<TreeLine>& lines, int index)
{
    QStringList out;
    const int depth = lines[index].depth;
    out << lines[index].text;
    for (int i = index + 1; i < lines.size() && lines[i].depth > depth; ++i)
        out << QString((lines[i].depth - depth) * 2, QLatin1Char(' ')) + lines[i].text;
    return out;
}

// The text content, as escaped in the dump: its text lines under the element, in order.
QString textContent(const QVector<TreeLine>& lines, int index)
{
    QString text;
    const int depth = lines[index].depth;
    for (int i = index + 1; i < lines.size() && lines[i].depth > depth; ++i) {
        const QString& line = lines[i].text;
        if (line.size() >= 2 && line.startsWith(QLatin1Char('"')) && line.endsWith(QLatin1Char('"')))
            text += line.mid(1, line.size() - 2);
    }
    return text;
}

// Empty when every expectation holds; otherwise "name:line: expectation: found ...".
QString firstUnmet(const QString& name, const QString& expectations, const DumpRun& run)
{
    if (run.exitCode != 0) {
        const QStringList said = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The tool's own lines say why; where it said nothing of its own (a sanitizer's report ends
        // a run with exit code 1 too), the first lines of what was said do.
        const QStringList own = said.filter(QStringLiteral("orvel-dump"));
        return QStringLiteral("%1: the run failed (exit code %2): %3")
            .arg(name)
            .arg(run.exitCode)
            .arg(said.isEmpty()     ? QStringLiteral("nothing said")
                    : own.isEmpty() ? said.mid(0, 12).join(QLatin1String(" | "))
                                    : own.join(QLatin1String(" | ")));
    }
    const QVector<TreeLine> tree = treeLines(run.out);
    QStringList reported;
    for (const QString& line : run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(s_errorPrefix) || line.startsWith(s_stopPrefix))
            reported << line;
    }
    const QStringList lines = expectations.split(QLatin1Char('\n'));
    const auto unmet = [&name](int number, const QString& line, const QString& found) {
        return QStringLiteral("%1:%2: %3: found %4").arg(name).arg(number + 1).arg(line.trimmed(), found);
    };
    for (int number = 0; number < lines.size(); ++number) {
        const QString line = lines[number];
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("//")))
            continue;
        if (trimmed.startsWith(QLatin1String("errors "))) {
            const QString wanted = trimmed.mid(7).trimmed();
            int match = -1;
            for (int i = 0; i < reported.size() && match < 0; ++i) {
                if (reported[i].contains(wanted))
                    match = i;
            }
            if (match < 0)
                return unmet(number, line,
                    reported.isEmpty() ? QStringLiteral("no error")
                                       : QStringLiteral("only: ") + reported.join(QLatin1String(" | ")));
            reported.removeAt(match);
        } else if (trimmed.startsWith(QLatin1String("tree #"))) {
            const QString id = trimmed.mid(6).trimmed();
            QStringList wanted;
            int last = number;
            while (last + 1 < lines.size() && lines[last + 1].startsWith(QLatin1Char(' '))
                && !lines[last + 1].trimmed().isEmpty()) {
                wanted << lines[++last];
            }
            int indent = INT_MAX;
            for (const QString& w : qAsConst(wanted)) {
                int spaces = 0;
                while (spaces < w.size() && w[spaces] == QLatin1Char(' '))
                    ++spaces;
                indent = qMin(indent, spaces);
            }
            for (QString& w : wanted) {
                w = w.mid(indent);
                while (w.endsWith(QLatin1Char(' ')))
                    w.chop(1);
            }
            const int at = findElement(tree, id);
            if (at < 0)
                return unmet(number, line, QStringLiteral("no element with that id"));
            const QStringList found = subtree(tree, at);
            for (int i = 0; i < qMax(wanted.size(), found.size()); ++i) {
                const QString w = i < wanted.size() ? wanted[i] : QString();
                const QString f = i < found.size() ? found[i] : QString();
                if (w != f) {
                    return unmet(number + 1 + qMin(i, wanted.size()),
                        i < wanted.size() ? w : QStringLiteral("(end of block)"),
                        f.isNull() ? QStringLiteral("the end of the subtree")
                                   : QLatin1Char('`') + f + QLatin1Char('`'));
                }
            }
            number = last;
        } else if (trimmed.startsWith(QLatin1Char('#')) && trimmed.contains(QLatin1String(" ="))) {
            // "#id =" alone expects no text.
            const int equals = trimmed.indexOf(QLatin1String(" ="));
            const QString id = trimmed.mid(1, equals - 1);
            const QString wanted = trimmed.mid(equals + 2).mid(1);
            const int at = findElement(tree, id);
            if (at < 0)
                return unmet(number, line, QStringLiteral("no element with that id"));
            const QString found = textContent(tree, at);
            if (found != wanted)
                return unmet(number, line, QLatin1Char('`') + found + QLatin1Char('`'));
        } else {
            return QStringLiteral("%1:%2: not an expectation: %3").arg(name).arg(number + 1).arg(trimmed);
        }
    }
    if (!reported.isEmpty())
        return QStringLiteral("%1: an error not expected: %2").arg(name, reported.first());
    return QString();
}

QString pagesDirectory()
{
    return QStringLiteral(ORVEL_SCRIPT_PAGES_DIR);
}

QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Checks one page: empty when it passes, otherwise what fails first. A page whose scripts need an origin of
// their own (requests to where they came from) is served with the files beside it by a loopback server.
QString checkPage(const QString& pagePath, const QString& expectationPath, bool served = false)
{
    if (!QFile::exists(expectationPath))
        return QStringLiteral("%1: no expectation file").arg(QFileInfo(expectationPath).fileName());
    HttpFixture server;
    QString target = pagePath;
    if (served) {
        if (!server.start())
            return QStringLiteral("%1: the page server did not start").arg(QFileInfo(pagePath).fileName());
        const QDir directory = QFileInfo(pagePath).dir();
        for (const QFileInfo& file : directory.entryInfoList(QDir::Files)) {
            const QString path = file.absoluteFilePath();
            QByteArray type = "text/plain; charset=utf-8";
            if (file.suffix() == QLatin1String("html"))
                type = "text/html; charset=utf-8";
            else if (file.suffix() == QLatin1String("xml"))
                type = "application/xml";
            server.route(QLatin1Char('/') + file.fileName(), [path, type](const HttpFixture::Request&) {
                HttpFixture::Response response;
                response.header("Content-Type", type);
                QFile content(path);
                if (content.open(QIODevice::ReadOnly))
                    response.body = content.readAll();
                return response;
            });
        }
        target = server.url(QLatin1Char('/') + QFileInfo(pagePath).fileName()).toString();
    }
    // The run's deadline is the sheet wait and the settling time. A minute of sheet wait, which no page
    // here uses up, leaves a script stopped after its five seconds of processor time the rest of the
    // run on a loaded machine; a page that never settles still gets its five seconds of settling.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVEL_DUMP_SHEET_WAIT_MS"), QStringLiteral("60000"));
    const DumpRun run = runDump({QStringLiteral("--scripts"), target}, environment);
    return firstUnmet(QFileInfo(expectationPath).fileName(), readFile(expectationPath), run);
}

QString expectationPathFor(const QString& pagePath)
{
    const QFileInfo page(pagePath);
    return page.dir().filePath(page.completeBaseName() + QLatin1String(".expected"));
}

} // namespace

class ScriptPagesTest : public QObject {
    Q_OBJECT
private slots:
    void pages_data();
    void pages();
    void checkCatchesFaults_data();
    void checkCatchesFaults();
    void scriptNavigationIsFollowed_data();
    void scriptNavigationIsFollowed();
    void dumpWithoutScriptsShowsTheMarkupTree();
    void aRememberedAnswerDoesNotKeepAScriptRunning();
};

void ScriptPagesTest::pages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("served");
    QTest::addColumn<QString>("knownFailure");
    QTest::addColumn<QStringList>("needed");
    const QString manifest = readFile(QDir(pagesDirectory()).filePath(QStringLiteral("MANIFEST")));
    QVERIFY2(!manifest.isEmpty(), "the pages' manifest is missing");
    for (const QString& raw : manifest.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // "page.html", "page.html served", then "needs PATH" for each file of the system the page reads, then
        // " expected-to-fail: reason"
        int space = line.indexOf(QLatin1Char(' '));
        const QString page = space < 0 ? line : line.left(space);
        bool served = false;
        if (space >= 0 && line.mid(space + 1).trimmed().section(QLatin1Char(' '), 0, 0) == QLatin1String("served")) {
            served = true;
            const int next = line.indexOf(QLatin1Char(' '), line.indexOf(QLatin1String("served"), space));
            space = next;
        }
        QStringList needed;
        while (space >= 0 && line.mid(space + 1).startsWith(QLatin1String("needs "))) {
            const int path = space + 7;
            const int next = line.indexOf(QLatin1Char(' '), path);
            needed << line.mid(path, next < 0 ? -1 : next - path);
            space = next;
        }
        QString reason;
        if (space >= 0) {
            const QString rest = line.mid(space + 1).trimmed();
            QVERIFY2(rest.startsWith(QLatin1String("expected-to-fail: ")) && rest.size() > 18,
                qPrintable(QStringLiteral("manifest: %1: a page marked to fail needs a reason").arg(page)));
            reason = rest.mid(18);
        }
        QTest::newRow(qPrintable(page)) << page << served << reason << needed;
    }
}

void ScriptPagesTest::pages()
{
    QFETCH(QString, page);
    QFETCH(bool, served);
    QFETCH(QString, knownFailure);
    QFETCH(QStringList, needed);
    for (const QString& file : qAsConst(needed)) {
        if (!QFile::exists(file))
            QSKIP(qPrintable(QStringLiteral("%1 is missing (scripts/test-data-packages.txt installs it)").arg(file)));
    }
    const QString path = QDir(pagesDirectory()).filePath(page);
    QVERIFY2(QFile::exists(path), qPrintable(page + QLatin1String(": listed but missing")));
    const QString failure = checkPage(path, expectationPathFor(path), served);
    if (!knownFailure.isEmpty())
        QEXPECT_FAIL("", qPrintable(knownFailure), Continue);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Synthetic pages, so that the check is known to catch what it must.
void ScriptPagesTest::checkCatchesFaults_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expectations");
    // Empty: the page passes; otherwise a part of the failure the check reports.
    QTest::addColumn<QString>("failure");
    const QString out = QStringLiteral("<p id=\"out\">markup</p>");
    QTest::newRow("a wrong expectation names its line")
        << out + QStringLiteral("<script>document.getElementById('out').firstChild.data = 'ran';</script>")
        << QStringLiteral("// the first line holds\n#out = ran\n#out = other\n")
        << QStringLiteral("t.expected:3: #out = other: found `ran`");
    QTest::newRow("a missing element") << out << QStringLiteral("#nowhere = x\n")
                                       << QStringLiteral("t.expected:1: #nowhere = x: found no element");
    QTest::newRow("a subtree as built") << out
            + QStringLiteral("<script>var p = document.getElementById('out'); var b = document.createElement('b');"
                             "b.appendChild(document.createTextNode('x')); p.appendChild(b);</script>")
                                        << QStringLiteral(
                                               "tree #out\n  <p id=\"out\">\n    \"markup\"\n    <b>\n      \"x\"\n")
                                        << QString();
    QTest::newRow("a subtree that differs names the block's line")
        << out << QStringLiteral("tree #out\n  <p id=\"out\">\n    \"other\"\n")
        << QStringLiteral("t.expected:3: \"other\": found `  \"markup\"`");
    QTest::newRow("an uncaught script error fails")
        << out + QStringLiteral("<script>undefinedFunction();</script>") << QStringLiteral("#out = markup\n")
        << QStringLiteral("an error not expected: orvel-dump: script error:");
    QTest::newRow("an expected script error passes")
        << out + QStringLiteral("<script>undefinedFunction();</script>")
        << QStringLiteral("#out = markup\nerrors undefinedFunction\n") << QString();
    QTest::newRow("an expected error that is not reported")
        << out << QStringLiteral("errors ReferenceError\n")
        << QStringLiteral("t.expected:1: errors ReferenceError: found no error");
    QTest::newRow("an endless interval fails as unsettled")
        << out + QStringLiteral("<script>setInterval(function () {}, 50);</script>")
        << QStringLiteral("#out = markup\n") << QStringLiteral("unsettled: still running timers after 5000 ms");
    QTest::newRow("a late timer is waited for") << out
            + QStringLiteral("<script>setTimeout(function () {"
                             "document.getElementById('out').firstChild.data = 'late'; }, 1200);</script>")
                                                << QStringLiteral("#out = late\n") << QString();
    QTest::newRow("an endless loop is stopped and the page goes on")
        << out
            + QStringLiteral("<script>for (;;) {}</script><script>document.getElementById('out').firstChild.data = "
                             "'after';</script>")
        << QStringLiteral("#out = after\nerrors script stopped: ran too long\n") << QString();
    QTest::newRow("a stopped script not expected fails")
        << out + QStringLiteral("<script>while (true) {}</script>") << QStringLiteral("#out = markup\n")
        << QStringLiteral("an error not expected: orvel-dump: script stopped: ran too long");
}

void ScriptPagesTest::checkCatchesFaults()
{
    QFETCH(QString, page);
    QFETCH(QString, expectations);
    QFETCH(QString, failure);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString pagePath = directory.filePath(QStringLiteral("t.html"));
    const QString expectationPath = directory.filePath(QStringLiteral("t.expected"));
    QFile pageFile(pagePath);
    QVERIFY(pageFile.open(QIODevice::WriteOnly));
    pageFile.write(QStringLiteral("<html><body>%1</body></html>").arg(page).toUtf8());
    pageFile.close();
    QFile expectationFile(expectationPath);
    QVERIFY(expectationFile.open(QIODevice::WriteOnly));
    expectationFile.write(expectations.toUtf8());
    expectationFile.close();
    const QString found = checkPage(pagePath, expectationPath);
    if (failure.isEmpty())
        QVERIFY2(found.isEmpty(), qPrintable(found));
    else
        QVERIFY2(found.contains(failure), qPrintable(QStringLiteral("reported: ") + found));
}

// A page whose script navigates, while it loads or later, is followed to where it goes, as a
// window follows it; one that never stops navigating is reported unsettled at the run's deadline;
// a page that asks to be printed gets no dialog and goes on.
void ScriptPagesTest::scriptNavigationIsFollowed_data()
{
    QTest::addColumn<QString>("script");
    // The text the final tree holds, or the message of a run that fails.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("location.replace") << "location.replace('target.html')"
                                      << "\"target page\"" << 0;
    QTest::newRow("location.href") << "location.href = 'target.html'"
                                   << "\"target page\"" << 0;
    QTest::newRow("location.assign") << "location.assign('target.html')"
                                     << "\"target page\"" << 0;
    QTest::newRow("a data URL") << "location.href = 'data:text/html,<p>data page</p>'"
                                << "\"data page\"" << 0;
    QTest::newRow("from a timer, after the load") << "setTimeout(function () { location.href = 'target.html'; }, 20)"
                                                  << "\"target page\"" << 0;
    QTest::newRow("a refresh stub that also navigates")
        << "document.write('<meta http-equiv=refresh content=\"0;URL=target.html\">');"
           "location.replace('target.html' + location.search + location.hash)"
        << "\"target page\"" << 0;
    QTest::newRow("a page that reloads itself for ever") << "location.reload()"
                                                         << "unsettled: still loading after 6000 ms" << 1;
    QTest::newRow("a page that navigates to itself for ever") << "location.href = 't.html?' + Math.random()"
                                                              << "unsettled: still loading after 6000 ms" << 1;
    QTest::newRow("print") << "print(); document.getElementById('out').firstChild.data = 'printed'"
                           << "\"printed\"" << 0;
}

void ScriptPagesTest::scriptNavigationIsFollowed()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    QFETCH(int, exitCode);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const auto write = [&directory](const QString& name, const QString& text) {
        QFile file(directory.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    };
    write(QStringLiteral("t.html"), QStringLiteral("<p id=\"out\">start</p><script>%1</script>").arg(script));
    write(QStringLiteral("target.html"), QStringLiteral("<p>target page</p>"));
    // The run's deadline is the sheet wait and the settling time. A page that never settles is
    // given 1 s and 5 s, which is what its message names; one that settles is given a minute of
    // sheet wait, which it never uses up, so that a loaded machine cannot make it miss the deadline.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(
        QStringLiteral("ORVEL_DUMP_SHEET_WAIT_MS"), exitCode == 0 ? QStringLiteral("60000") : QStringLiteral("1000"));
    const DumpRun run
        = runDump({QStringLiteral("--scripts"), directory.filePath(QStringLiteral("t.html"))}, environment);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2((exitCode == 0 ? run.out : run.err).contains(expected), qPrintable(run.out + run.err));
}

void ScriptPagesTest::dumpWithoutScriptsShowsTheMarkupTree()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString pagePath = directory.filePath(QStringLiteral("t.html"));
    QFile pageFile(pagePath);
    QVERIFY(pageFile.open(QIODevice::WriteOnly));
    pageFile.write("<p id=\"out\">markup</p><script>document.getElementById('out').firstChild.data = 'ran';"
                   "undefinedFunction();</script>");
    pageFile.close();
    const DumpRun run = runDump({pagePath});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(QLatin1String("\"markup\"")), qPrintable(run.out));
    QVERIFY(!run.out.contains(QLatin1String("\"ran\"")));
    QVERIFY2(!run.err.contains(QLatin1String("script error")), qPrintable(run.err));
}

// A person once told the long-script question to let scripts go on and to remember it: the tool
// still stops the script, and leaves the stored answer as it was.
void ScriptPagesTest::aRememberedAnswerDoesNotKeepAScriptRunning()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    QVERIFY(QDir(directory.path()).mkpath(QStringLiteral("config")));
    const QByteArray stored = "[Notification Messages]\nsarvcupguard_alarmhandler=no\n";
    const QString configPath = directory.filePath(QStringLiteral("config/orvel-dumprc"));
    QFile config(configPath);
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(stored);
    config.close();
    const QString pagePath = directory.filePath(QStringLiteral("t.html"));
    QFile pageFile(pagePath);
    QVERIFY(pageFile.open(QIODevice::WriteOnly));
    pageFile.write("<p id=\"out\">markup</p><script>for (;;) {}</script>");
    pageFile.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), directory.filePath(QStringLiteral("config")));
    const DumpRun run = runDump({QStringLiteral("--scripts"), pagePath}, environment);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains(s_stopPrefix + QLatin1String("ran too long")), qPrintable(run.err));
    QVERIFY(config.open(QIODevice::ReadOnly));
    // The engine keeps settings of its own in that file too; the stored answer is untouched.
    QVERIFY(config.readAll().startsWith(stored));
}

QTEST_GUILESS_MAIN(ScriptPagesTest)
#include "tst_script_pages.moc"
