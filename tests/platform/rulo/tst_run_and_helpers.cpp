/*
 * Checks program launching, file moves, icon names, search filters, certificate dialogs and URL
 * input by running the RunTest slots through QtTest. The launch tests start separate programs and
 * learn what happened from files: a recorder script such as "viewer" writes a record, and a script
 * that was wrongly run leaves a ".ran" marker beside itself. Questions to the user go to test
 * hooks that answer from members or locals. The init slot resets the open-with answer, its counter
 * and the viewer's record before every data row. Configuration files written through the desktop
 * fixture outlive a test, so tests that write them empty them again or clear them first.
 */
#include "desktop_fixture.h"
#include "tests/common/http_fixture.h"

#include "platform/rulo/file_move_job.h"
#include "platform/rulo/pixmap_for_url.h"
#include "platform/rulo/zfile_item.h"
#include "platform/rulo/zrun.h"
#include "platform/rulo/zssl_info_dialog.h"
#include "platform/rulo/zssl_settings.h"
#include "platform/rulo/zuri_filter.h"
#include "platform/rulo/zurl_mime_data.h"
#include "platform/rulo/zurl_requester.h"
#include "platform/zcompletion/zline_edit.h"
#include "platform/zwidgetsaddons/zmessage_box.h"

#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using Request = HttpFixture::Request;
using Response = HttpFixture::Response;
using SslErrors = QList<QList<QSslError::SslError>>;

namespace {

// Running this creates a file named after the script with ".ran" appended, so install.sh leaves
// install.sh.ran. The absence of that file is the evidence that nothing executed the script.
const QByteArray s_script = "#!/bin/sh\ntouch \"$0.ran\"\n";

// Gives false when the file can't be opened, when fewer bytes than asked were written, or when the
// permissions can't be set. Permissions are set explicitly at the end, so neither the umask nor
// the mode of a leftover file decides them.
bool writeFile(const QString& path, const QByteArray& contents, QFileDevice::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size())
        return false;
    // Closing flushes QFile's buffer, so a program started next reads the whole content.
    file.close();
    return QFile::setPermissions(path, permissions);
}

// A missing file and an empty one both give an empty array, so callers compare with content that
// isn't empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Mode 0750: the source script really is executable, which makes the 600 expected of the opened
// copy a meaningful difference.
const QFileDevice::Permissions s_executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
    | QFileDevice::ReadGroup | QFileDevice::ExeGroup;

} // namespace

// QtTest calls the private slots in the order they are declared, and feeds a slot from the one of
// the same name ending in _data. Declaration order matters where a test expects what an earlier
// one installed.
class RunTest : public QObject {
    Q_OBJECT
public:
    explicit RunTest(DesktopFixture* desktop)
        : m_desktop(desktop)
    {
    }

private slots:
    void initTestCase();
    void init();
    void downloadedScriptNeverRuns_data();
    void downloadedScriptNeverRuns();
    void remoteScriptOpenedAsCopy();
    void hostHandlerComesFirst_data();
    void hostHandlerComesFirst();
    void terminalApplication_data();
    void terminalApplication();
    void splitCommand_data();
    void splitCommand();
    void runCommandStartsNoShell();
    void fileMove_data();
    void fileMove();
    void fileItem();
    void iconNames_data();
    void iconNames();
    void searchFilter_data();
    void searchFilter();
    void searchFilterPreferredProviders();
    void sslErrorsFromString_data();
    void sslErrorsFromString();
    void sslInfoDialog();
    void sslSettingsRoundTrip();
    void urlMimeData();
    void urlRequester_data();
    void urlRequester();
    void urlRequesterDialog();

private:
    // Borrowed from main, where the fixture is declared before this object and so outlives it.
    DesktopFixture* m_desktop;
    HttpFixture m_server;
    // Shared by all tests and removed with this object. A file left by one row is still there in
    // the next, which is why rows overwrite or delete what they use.
    QTemporaryDir m_dir;
    // Read by the open-with hook at the moment it is asked, so a test sets it just before the
    // launch. Left empty, it stands for a user who chose nothing.
    QString m_openWithAnswer;
    int m_openWithAsked = 0;
};

void RunTest::initTestCase()
{
    // Requests to the local test server must go straight to it, whatever proxy the system has
    // configured.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY(m_server.start());
    m_server.route(QStringLiteral("/install.sh"), [](const Request&) {
        Response r;
        r.header("Content-Type", "application/x-shellscript");
        r.body = s_script;
        return r;
    });
    m_desktop->installRecorder(QStringLiteral("viewer"));
    // Installed once for the whole run. Tests steer it through the two members instead of
    // replacing it.
    ZRun::setOpenWithTestHook([this](const QList<QUrl>&, const QString&) {
        ++m_openWithAsked;
        return m_openWithAnswer;
    });
    // Answers with a default value at once, so no message box waits for a user during an
    // unattended run.
    ZMessageBox::setTestHook([](const ZMessageBox::Request&) { return ZMessageBox::Answer(); });
}

void RunTest::init()
{
    m_openWithAnswer.clear();
    m_openWithAsked = 0;
    // Without this, the wait for the record's existence would be satisfied at once by the program
    // started in the preceding row.
    QFile::remove(m_desktop->recordPath(QStringLiteral("viewer")));
}

// The rows cover the ways a program gets picked: by association, by name, by a typed command, or
// not at all. The last column is both the expected result of runUrl and whether the viewer must
// leave a record.
void RunTest::downloadedScriptNeverRuns_data()
{
    QTest::addColumn<bool>("desktopDefault");
    QTest::addColumn<QString>("openWith");
    QTest::addColumn<bool>("opened");
    QTest::newRow("desktop default") << true << QString() << true;
    QTest::newRow("chosen in open-with") << false << QStringLiteral("viewer") << true;
    // The fixture's root is not part of the table, so %1 is filled in by the test. The single
    // quotes keep a root containing spaces together as one word.
    QTest::newRow("typed command") << false << QStringLiteral("'%1/bin/viewer.sh'") << true;
    QTest::newRow("nothing chosen") << false << QString() << false;
    QTest::newRow("command needing a shell") << false << QStringLiteral("viewer; sh") << false;
}

void RunTest::downloadedScriptNeverRuns()
{
    QFETCH(bool, desktopDefault);
    QFETCH(QString, openWith);
    QFETCH(bool, opened);
    const QString mimeType = QStringLiteral("application/x-shellscript");
    // Associations are written once: the default exists only in the first row.
    if (desktopDefault)
        m_desktop->setDefaultApplication(mimeType, QStringLiteral("viewer"));
    else
        m_desktop->writeConfig(QStringLiteral("mimeapps.list"), QString());
    // Only the row with a placeholder goes through arg, because QString warns when there is no
    // marker to replace.
    m_openWithAnswer = openWith.contains(QLatin1String("%1")) ? openWith.arg(m_desktop->root()) : openWith;

    // The file as a browser leaves it after a download the user marked executable.
    const QString script = m_dir.filePath(QStringLiteral("install.sh"));
    QVERIFY(writeFile(script, s_script, s_executable));
    // A marker from an earlier row would otherwise be taken for a run in this one.
    QFile::remove(script + QStringLiteral(".ran"));

    QCOMPARE(ZRun::runUrl(QUrl::fromLocalFile(script), mimeType, nullptr), opened);
    // With an association in place the user isn't asked. Without one the question comes exactly
    // once, even when its answer is then refused.
    QCOMPARE(m_openWithAsked, desktopDefault ? 0 : 1);
    const QString record = m_desktop->recordPath(QStringLiteral("viewer"));
    if (opened) {
        // The viewer is a separate process that may still be starting when runUrl returns, so its
        // record is polled for up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        const auto entries = m_desktop->record(QStringLiteral("viewer"));
        // The record's three entries are the path the viewer was given, that file's mode and its
        // content. The path must differ from the script's but keep the name install.sh, and mode
        // 600 has no execute bit although the source was 0750.
        QCOMPARE(entries.size(), 3);
        QVERIFY(entries.at(0).second != script);
        QVERIFY(entries.at(0).second.endsWith(QStringLiteral("/install.sh")));
        QCOMPARE(entries.at(1).second, QStringLiteral("600"));
        QCOMPARE(entries.at(2).second.toUtf8(), s_script);
    } else {
        // A program that must not start gives nothing to wait for, so a fixed pause lets a wrongly
        // started one leave its record.
        QTest::qWait(300);
        QVERIFY(!QFile::exists(record));
    }
    QVERIFY(!QFile::exists(script + QStringLiteral(".ran")));
    QVERIFY(QFile::exists(script));
}

// The same promise for a script fetched over HTTP, where the type comes from the server's
// Content-Type header. The finished signal and the viewer's record are awaited separately, since
// the viewer runs in its own process.
void RunTest::remoteScriptOpenedAsCopy()
{
    // Emptied first to drop associations left by the preceding test.
    m_desktop->writeConfig(QStringLiteral("mimeapps.list"), QString());
    m_desktop->setDefaultApplication(QStringLiteral("application/x-shellscript"), QStringLiteral("viewer"));
    auto* run = new ZRun(m_server.url(QStringLiteral("/install.sh")), nullptr);
    // The spy is attached before the wait below runs the event loop, so a finished signal sent
    // from that loop is counted.
    QSignalSpy finished(run, &ZRun::finished);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    const QString record = m_desktop->recordPath(QStringLiteral("viewer"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
    const auto entries = m_desktop->record(QStringLiteral("viewer"));
    // Unlike at, value gives an empty pair for an index past the end, so a record that is too
    // short fails the comparison instead of stopping the program.
    QCOMPARE(entries.value(1).second, QStringLiteral("600"));
    QCOMPARE(entries.value(2).second.toUtf8(), s_script);
    // The copy's folder goes with the application; nothing ran the script anywhere.
    QVERIFY(!QFile::exists(entries.value(0).second + QStringLiteral(".ran")));
    QCOMPARE(m_openWithAsked, 0);
}

// Covers whether the host takes the file and, if it does, whether the file is deleted afterwards.
// In the declined row the desktop's viewer must start as usual.
void RunTest::hostHandlerComesFirst_data()
{
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("temporary");
    QTest::newRow("taken, a temporary copy") << true << true;
    QTest::newRow("taken, the user's file") << true << false;
    QTest::newRow("declined") << false << true;
}

void RunTest::hostHandlerComesFirst()
{
    QFETCH(bool, taken);
    QFETCH(bool, temporary);
    m_desktop->setDefaultApplication(QStringLiteral("text/plain"), QStringLiteral("viewer"));
    const QString page = m_dir.filePath(QStringLiteral("handled.txt"));
    QVERIFY(writeFile(page, "<p>source</p>", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QByteArray read;
    // Captures this function's locals by reference, so it must not stay installed after the
    // function returns.
    ZRun::setHostHandler([&](const QUrl& url, const QString& mimeType, QWidget*) {
        // Returning false hands the file on to the desktop's application.
        if (!taken || mimeType != QLatin1String("text/plain"))
            return false;
        // Read inside the handler because a temporary file is already gone by the time runUrl
        // returns.
        read = readFile(url.toLocalFile());
        return true;
    });
    const bool started = ZRun::runUrl(QUrl::fromLocalFile(page), QStringLiteral("text/plain"), nullptr,
        temporary ? ZRun::DeleteTemporaryFiles : ZRun::NoFlags);
    // Removed before the next check, because a failing QVERIFY returns from the function at once
    // and would leave a handler pointing at dead locals.
    ZRun::setHostHandler(ZRun::HostHandler());
    QVERIFY(started);
    const QString record = m_desktop->recordPath(QStringLiteral("viewer"));
    if (taken) {
        // The host read the file before it went; the desktop's application never ran.
        QCOMPARE(read, QByteArray("<p>source</p>"));
        // Checked without waiting: a file the host took is deleted before runUrl returns, while
        // one passed with NoFlags stays.
        QCOMPARE(QFile::exists(page), !temporary);
        QTest::qWait(100);
        QVERIFY(!QFile::exists(record));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
    }
    QCOMPARE(m_openWithAsked, 0);
    // Drops the text/plain association so that it doesn't carry over into later tests.
    m_desktop->writeConfig(QStringLiteral("mimeapps.list"), QString());
}

void RunTest::terminalApplication_data()
{
    QTest::addColumn<bool>("terminalThere");
    QTest::newRow("started in the desktop's terminal") << true;
    QTest::newRow("not offered without a terminal") << false;
}

// Two recorders are installed: "pager", marked as needing a terminal, and "terminal", which writes
// down its arguments. A correct launch therefore shows up in the terminal's record and leaves none
// for the pager, as the recording terminal doesn't start what it is given.
void RunTest::terminalApplication()
{
    QFETCH(bool, terminalThere);
    // A text viewer that runs in a terminal is the desktop's application for plain text.
    m_desktop->installRecorder(QStringLiteral("pager"));
    m_desktop->setNeedsTerminal(QStringLiteral("pager"));
    m_desktop->writeConfig(QStringLiteral("mimeapps.list"), QString());
    m_desktop->setDefaultApplication(QStringLiteral("text/plain"), QStringLiteral("pager"));
    const QString terminal = m_desktop->installArgumentRecorder(QStringLiteral("terminal"));
    const QString record = m_desktop->recordPath(QStringLiteral("terminal"));
    // The init slot clears the viewer's record alone, so the terminal's has to be removed here.
    QFile::remove(record);
    // The second case names a terminal at a path where this test installs nothing, so the
    // configuration is present but its program is missing.
    m_desktop->writeConfig(QStringLiteral("zdeglobals"),
        QStringLiteral("[General]\nTerminalApplication=%1\n")
            .arg(terminalThere ? terminal : m_desktop->path(QStringLiteral("bin/no-terminal"))));

    const QString page = m_dir.filePath(QStringLiteral("source.txt"));
    QVERIFY(writeFile(page, "<p>text</p>", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // An application whose terminal is missing counts as no default at all, which is what leads to
    // the open-with question further down.
    QCOMPARE(
        ZRun::defaultApplication(QStringLiteral("text/plain")), terminalThere ? QStringLiteral("pager") : QString());
    // Named all the same in the question, it cannot start without a terminal, and the user is told.
    m_openWithAnswer = QStringLiteral("pager");
    QStringList errors;
    ZMessageBox::setTestHook([&errors](const ZMessageBox::Request& request) {
        // Other kinds of message are answered too but not collected, so the counts below concern
        // errors alone.
        if (request.type == ZMessageBox::Error)
            errors << request.text;
        return ZMessageBox::Answer();
    });
    const bool started = ZRun::runUrl(QUrl::fromLocalFile(page), QStringLiteral("text/plain"), nullptr);
    // Puts back the hook from initTestCase before the checks, because the one above refers to the
    // local list and a failing check returns early.
    ZMessageBox::setTestHook([](const ZMessageBox::Request&) { return ZMessageBox::Answer(); });
    if (terminalThere) {
        QVERIFY(started);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        // The recorder writes one argument per line; skipping empty parts drops the piece after
        // the last newline. What remains is -e, the pager's script and the file to show.
        const QStringList arguments = QString::fromUtf8(readFile(record)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(arguments.size(), 3);
        QCOMPARE(arguments.at(0), QStringLiteral("-e"));
        QCOMPARE(arguments.at(1), m_desktop->path(QStringLiteral("bin/pager.sh")));
        QVERIFY(arguments.at(2).endsWith(QStringLiteral("/source.txt")));
        QCOMPARE(m_openWithAsked, 0);
        QVERIFY(errors.isEmpty());
    } else {
        // The open-with question comes instead.
        QVERIFY(!started);
        // The hook was asked once and named the pager, which still can't start, so there is
        // exactly one error and runUrl gives false.
        QCOMPARE(m_openWithAsked, 1);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.at(0).contains(QLatin1String("\"pager\" could not be started")), qPrintable(errors.at(0)));
    }
    // The viewer itself never ran outside a terminal.
    QTest::qWait(100);
    QVERIFY(!QFile::exists(m_desktop->recordPath(QStringLiteral("pager"))));
    m_desktop->writeConfig(QStringLiteral("zdeglobals"), QString());
    m_desktop->writeConfig(QStringLiteral("mimeapps.list"), QString());
}

// Accepted rows list the words a shell would produce. Refused rows hold syntax that needs a real
// shell, or a quote left open.
void RunTest::splitCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("plain") << "prog a b" << true << QStringList {"prog", "a", "b"};
    // Without the C++ escapes the last word reads 'it'\''s'. A quoted piece, an escaped quote and
    // another quoted piece stand side by side and join into the single word it's.
    QTest::newRow("single quotes") << "prog 'a b' 'it'\\''s'" << true << QStringList {"prog", "a b", "it's"};
    // Inside single quotes the characters ?, &, $, ;, | and the backtick are plain text, so the
    // whole address stays one word and is accepted.
    QTest::newRow("quoted metacharacters")
        << "dl 'http://x/?a=1&b=$(id);`id`|x'" << true << QStringList {"dl", "http://x/?a=1&b=$(id);`id`|x"};
    QTest::newRow("double quotes") << "prog \"a \\\"b\\\"\"" << true << QStringList {"prog", "a \"b\""};
    QTest::newRow("backslash") << "prog a\\ b" << true << QStringList {"prog", "a b"};
    QTest::newRow("command list") << "prog a; rm -rf x" << false << QStringList();
    QTest::newRow("pipe") << "prog | sh" << false << QStringList();
    QTest::newRow("substitution") << "prog $(id)" << false << QStringList();
    // A shell still substitutes inside double quotes, so this is refused although the same text in
    // single quotes is accepted above.
    QTest::newRow("substitution in double quotes") << "prog \"$(id)\"" << false << QStringList();
    QTest::newRow("backticks") << "prog `id`" << false << QStringList();
    QTest::newRow("redirection") << "prog > /tmp/x" << false << QStringList();
    QTest::newRow("background") << "prog &" << false << QStringList();
    QTest::newRow("unbalanced quote") << "prog 'a" << false << QStringList();
    // To a shell a newline ends a command just as a semicolon does, so it isn't treated as a space
    // between words.
    QTest::newRow("newline") << "prog\nid" << false << QStringList();
}

void RunTest::splitCommand()
{
    QFETCH(QString, command);
    QFETCH(bool, accepted);
    QFETCH(QStringList, words);
    QStringList result;
    QCOMPARE(ZRun::splitCommand(command, &result), accepted);
    // After a refusal the output list is left unchecked, so callers shouldn't count on its
    // content.
    if (accepted)
        QCOMPARE(result, words);
}

// The first three commands must be refused: one is a command list, one is empty and one names a
// program that doesn't exist. The marker would appear if the text after the semicolon were carried
// out.
void RunTest::runCommandStartsNoShell()
{
    const QString marker = m_dir.filePath(QStringLiteral("shell-ran"));
    QVERIFY(!ZRun::runCommand(QStringLiteral("true; touch '%1'").arg(marker), nullptr));
    QVERIFY(!ZRun::runCommand(QString(), nullptr));
    QVERIFY(!ZRun::runCommand(QStringLiteral("/nonexistent/program"), nullptr));
    // The quoted text reaches the program as one argument, not as shell syntax.
    const QString out = m_dir.filePath(QStringLiteral("touched; id"));
    // The file name itself contains a semicolon and a space. A file with exactly that name appears
    // only if the quoted text arrived as one argument.
    QVERIFY(ZRun::runCommand(QStringLiteral("touch '%1'").arg(out), nullptr));
    QTRY_VERIFY(QFile::exists(out));
    QTest::qWait(100);
    QVERIFY(!QFile::exists(marker));
}

void RunTest::fileMove_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("sameFile");
    QTest::addColumn<int>("error");
    QTest::newRow("new target") << false << false << false << 0;
    QTest::newRow("existing, overwrite") << true << true << false << 0;
    QTest::newRow("existing, no overwrite") << true << false << false << int(Rulo::ERR_FILE_ALREADY_EXIST);
    // Overwriting is allowed in this row, so the expected error comes from source and target being
    // the same and not from the target existing.
    QTest::newRow("onto itself") << false << true << true << int(Rulo::ERR_UNSUPPORTED_ACTION);
}

void RunTest::fileMove()
{
    QFETCH(bool, targetExists);
    QFETCH(bool, overwrite);
    QFETCH(bool, sameFile);
    QFETCH(int, error);
    const QString source = m_dir.filePath(QStringLiteral("move-source"));
    const QString target = sameFile ? source : m_dir.filePath(QStringLiteral("move-target"));
    // Must come before the source is written: when both names are the same file, this call would
    // otherwise delete the source.
    QFile::remove(target);
    QVERIFY(writeFile(source, "moved data", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    if (targetExists && !sameFile)
        QVERIFY(writeFile(target, "old", QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    Rulo::FileMoveJob* job = Rulo::file_move(
        QUrl::fromLocalFile(source), QUrl::fromLocalFile(target), -1, overwrite ? Rulo::Overwrite : Rulo::DefaultFlags);
    // Stands for "no result yet", as 0 already means success.
    int reported = -1;
    // Connected after the job was created, which works because the job reports from the event loop
    // that the wait below runs.
    connect(job, &ZJob::result, this, [&reported](ZJob* finished) { reported = finished->error(); });
    QTRY_VERIFY(reported != -1);
    QCOMPARE(reported, error);
    if (error == 0) {
        QVERIFY(!QFile::exists(source));
        QCOMPARE(readFile(target), QByteArray("moved data"));
    } else {
        // A failed move keeps both files as they were.
        QCOMPARE(readFile(source), QByteArray("moved data"));
        if (targetExists)
            QCOMPARE(readFile(target), QByteArray("old"));
    }
    QFile::remove(source);
    QFile::remove(target);
}

// An item built from a URL alone takes its type from the name, so page.html gives text/html while
// the mode stays unknown. A type passed in is kept, as with image/png for a URL without an
// extension.
void RunTest::fileItem()
{
    const ZFileItem none;
    QVERIFY(none.isNull());
    QVERIFY(none.mimeComment().isEmpty());
    const ZFileItem page(QUrl(QStringLiteral("http://example.org/a/page.html")));
    QCOMPARE(page.mimetype(), QStringLiteral("text/html"));
    QVERIFY(!page.mimeComment().isEmpty());
    QCOMPARE(page.name(), QStringLiteral("page.html"));
    QCOMPARE(page.mode(), ZFileItem::Unknown);
    QVERIFY(!page.isDir());
    const ZFileItem given(QUrl(QStringLiteral("http://example.org/x")), QStringLiteral("image/png"));
    QCOMPARE(given.mimetype(), QStringLiteral("image/png"));
    QVERIFY(page != given);
}

// An icon name is the MIME type with a dash for the slash. A path ending in a slash means a folder
// for a local file, but a page for a web site's root.
void RunTest::iconNames_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("icon");
    QTest::newRow("html") << QUrl(QStringLiteral("http://a/b.html")) << "text-html";
    QTest::newRow("site root") << QUrl(QStringLiteral("https://a/")) << "text-html";
    QTest::newRow("png") << QUrl(QStringLiteral("file:///tmp/x.png")) << "image-png";
    QTest::newRow("folder") << QUrl(QStringLiteral("file:///tmp/")) << "folder";
}

void RunTest::iconNames()
{
    QFETCH(QUrl, url);
    QFETCH(QString, icon);
    QCOMPARE(Rulo::iconNameForUrl(url), icon);
    QCOMPARE(Rulo::pixmapForUrl(url, 0, ZIconLoader::Desktop, 32).width(), 32);
}

// An empty expected address means that the filter must find nothing. The alternate default
// provider is "wiki" in all rows, so results naming "Example Search" must come from a shortcut
// key.
void RunTest::searchFilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("types");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("provider");
    const int normal = ZUriFilter::NormalTextFilter;
    const int shortcut = ZUriFilter::WebShortcutFilter;
    QTest::newRow("shortcut") << "gg:orvel engine" << shortcut << "https://search.example/?q=orvel%20engine"
                              << "Example Search";
    QTest::newRow("second key") << "ex:x" << shortcut << "https://search.example/?q=x"
                                << "Example Search";
    // Encoding turns & into %26, = into %3D and # into %23. Left as they are, & would start a
    // second parameter and # would cut the query off as a fragment.
    QTest::newRow("query syntax is encoded") << "gg:a&b=c#d" << shortcut << "https://search.example/?q=a%26b%3Dc%23d"
                                             << "Example Search";
    QTest::newRow("unknown key") << "zz:x" << shortcut << QString() << QString();
    QTest::newRow("no key") << "plain words" << shortcut << QString() << QString();
    QTest::newRow("normal text, alternate default")
        << "plain words" << normal << "https://wiki.example/w?search=plain%20words&lang=en"
        << "Wiki";
    // The shortcut wins when both types are allowed: the query is x, whereas a normal text search
    // would have looked for wp:x.
    QTest::newRow("shortcut with both types")
        << "wp:x" << (normal | shortcut) << "https://wiki.example/w?search=x&lang=en"
        << "Wiki";
    QTest::newRow("empty") << "  " << normal << QString() << QString();
}

void RunTest::searchFilter()
{
    QFETCH(QString, text);
    QFETCH(int, types);
    QFETCH(QString, uri);
    QFETCH(QString, provider);
    // Keys lists the shortcuts separated by commas, and \{@} in Query marks where the encoded
    // search text goes. The test after this one installs no providers itself yet expects these
    // two, so it has to stay later in the order.
    m_desktop->installSearchProvider(QStringLiteral("example"),
        {{"Name", "Example Search"}, {"Keys", "gg,ex"}, {"Query", "https://search.example/?q=\\{@}"}});
    m_desktop->installSearchProvider(QStringLiteral("wiki"),
        {{"Name", "Wiki"}, {"Keys", "wp"}, {"Query", "https://wiki.example/w?search=\\{@}&lang=en"},
            {"Icon", "wiki-icon"}});
    ZUriFilterData data(text);
    data.setAlternateDefaultSearchProvider(QStringLiteral("wiki"));
    const bool found = ZUriFilter::self()->filterSearchUri(data, ZUriFilter::SearchFilterTypes(types));
    QCOMPARE(found, !uri.isEmpty());
    if (!found)
        return;
    QCOMPARE(data.uri().toString(QUrl::FullyEncoded), uri);
    QCOMPARE(data.searchProvider(), provider);
    QCOMPARE(data.uriType(), ZUriFilterData::NetProtocol);
}

void RunTest::searchFilterPreferredProviders()
{
    // The configured default, example, must win over the alternate default set on the data below.
    // The preferred name "missing" has no provider.
    m_desktop->writeConfig(QStringLiteral("zuriikwsfilterrc"),
        QStringLiteral("[General]\nDefaultWebShortcut=example\nPreferredWebShortcuts=wiki,missing\n"));
    ZUriFilterData data(QStringLiteral("some text"));
    data.setAlternateDefaultSearchProvider(QStringLiteral("wiki"));
    QVERIFY(ZUriFilter::self()->filterSearchUri(data, ZUriFilter::NormalTextFilter));
    QCOMPARE(data.searchProvider(), QStringLiteral("Example Search"));
    QCOMPARE(data.searchTerm(), QStringLiteral("some text"));
    // The example provider was installed without an icon, so the general search icon is expected.
    // Wiki brings its own, checked below.
    QCOMPARE(data.iconName(), QStringLiteral("edit-web-search"));
    // "missing" is dropped, and the list gives display names (Wiki) instead of the configuration's
    // names (wiki).
    QCOMPARE(data.preferredSearchProviders(), QStringList {QStringLiteral("Wiki")});
    // Built from the provider's first key and the raw text, giving "wp:some text". Encoding
    // happens when that query is filtered again.
    const QString query = data.queryForPreferredSearchProvider(QStringLiteral("Wiki"));
    QCOMPARE(query, QStringLiteral("wp:some text"));
    QCOMPARE(data.iconNameForPreferredSearchProvider(QStringLiteral("Wiki")), QStringLiteral("wiki-icon"));

    // The preferred provider's query is itself a web shortcut.
    ZUriFilterData again(query);
    QVERIFY(ZUriFilter::self()->filterSearchUri(again, ZUriFilter::WebShortcutFilter));
    QCOMPARE(
        again.uri().toString(QUrl::FullyEncoded), QStringLiteral("https://wiki.example/w?search=some%20text&lang=en"));

    // With shortcuts switched off even the known key gg finds nothing. The file is emptied
    // afterwards to switch them on again.
    m_desktop->writeConfig(QStringLiteral("zuriikwsfilterrc"), QStringLiteral("[General]\nEnableWebShortcuts=false\n"));
    ZUriFilterData off(QStringLiteral("gg:x"));
    QVERIFY(!ZUriFilter::self()->filterSearchUri(off, ZUriFilter::WebShortcutFilter));
    m_desktop->writeConfig(QStringLiteral("zuriikwsfilterrc"), QString());
}

// In the text form a newline separates certificates and a tab separates the error numbers of one
// certificate.
void RunTest::sslErrorsFromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<SslErrors>("errors");
    QTest::newRow("empty") << QString() << SslErrors();
    QTest::newRow("one certificate, two errors")
        << "6\t9" << SslErrors {{QSslError::CertificateExpired, QSslError::SelfSignedCertificate}};
    // Three certificates: the empty middle line is kept as an empty list so that later errors stay
    // with the right certificate, and 0 is kept as NoError.
    QTest::newRow("chain") << "22\n\n0" << SslErrors {{QSslError::HostNameMismatch}, {}, {QSslError::NoError}};
    // A word, a number too large and a negative one are each dropped without losing the valid 10
    // after them.
    QTest::newRow("garbage dropped") << "x\t9999\t-1\t10" << SslErrors {{QSslError::SelfSignedCertificateInChain}};
}

void RunTest::sslErrorsFromString()
{
    QFETCH(QString, text);
    QFETCH(SslErrors, errors);
    QCOMPARE(ZSslInfoDialog::errorsFromString(text), errors);
    // Writes the expected errors out and reads them back. The garbage row, the one containing an
    // x, is left out because its text can't be recovered from its errors.
    if (!text.contains(QLatin1Char('x')))
        QCOMPARE(ZSslInfoDialog::errorsFromString(ZSslInfoDialog::errorsToString(errors)), errors);
}

// One dialog is filled twice, so the second setSslInfo must replace everything from the first. A
// default QSslCertificate is null: its text says that it can't be read but still lists its error.
// Index 5 is past the chain of one and gives empty text.
void RunTest::sslInfoDialog()
{
    ZSslInfoDialog dialog;
    dialog.setSslInfo({QSslCertificate()}, QStringLiteral("127.0.0.1"), QStringLiteral("host.example"),
        QStringLiteral("TLSv1.3"), QStringLiteral("TLS_AES_256_GCM_SHA384"), 256, 256, {{QSslError::HostNameMismatch}});
    QVERIFY(!dialog.isSecure());
    QVERIFY(dialog.summaryText().contains(QStringLiteral("host.example")));
    QVERIFY(dialog.summaryText().contains(QStringLiteral("256 of 256")));
    QVERIFY(dialog.certificateText(0).contains(QStringLiteral("could not be read")));
    QVERIFY(dialog.certificateText(0).contains(QSslError(QSslError::HostNameMismatch).errorString()));
    QVERIFY(dialog.certificateText(5).isEmpty());
    QVERIFY(dialog.headingText().contains(QStringLiteral("certificate chain has problems")));

    // A page that came over no encrypted connection says so, and shows no cipher to speak of.
    dialog.setSslInfo({}, QString(), QString(), QString(), QString(), 0, 0, {});
    QVERIFY(!dialog.isSecure());
    QCOMPARE(dialog.headingText(), QStringLiteral("The page was not received over an encrypted connection."));
    QVERIFY(!dialog.summaryText().contains(QStringLiteral("Cipher")));
}

// Warning is on by default. A new object reads what was saved, while one constructed with false
// ignores it and keeps the default. The last save puts the stored value back to on.
void RunTest::sslSettingsRoundTrip()
{
    ZSSLSettings settings;
    QVERIFY(settings.warnOnUnencrypted());
    settings.setWarnOnUnencrypted(false);
    settings.save();
    QVERIFY(!ZSSLSettings().warnOnUnencrypted());
    QVERIFY(ZSSLSettings(false).warnOnUnencrypted());
    settings.setWarnOnUnencrypted(true);
    settings.save();
    QVERIFY(ZSSLSettings().warnOnUnencrypted());
}

void RunTest::urlMimeData()
{
    QMimeData data;
    QVERIFY(ZUrlMimeData::metaDataFromMimeData(&data).isEmpty());
    ZUrlMimeData::setMetaData({{QStringLiteral("referrer"), QStringLiteral("http://a/")}}, &data);
    QCOMPARE(ZUrlMimeData::metaDataFromMimeData(&data).value(QStringLiteral("referrer")), QStringLiteral("http://a/"));
    // Replaces the stored metadata with bytes that don't form any; reading them must give an empty
    // map.
    data.setData(ZUrlMimeData::metaDataFormat(), "\x01\x02");
    QVERIFY(ZUrlMimeData::metaDataFromMimeData(&data).isEmpty());
}

// Plain text becomes a local file, with ~ standing for the home folder. A relative path is joined
// to the start folder and cleaned, so sub/../f.txt under /start gives /start/f.txt.
void RunTest::urlRequester_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QUrl>("url");
    QTest::newRow("empty") << QString() << QUrl();
    QTest::newRow("absolute") << "/tmp/a b.txt" << QUrl::fromLocalFile(QStringLiteral("/tmp/a b.txt"));
    QTest::newRow("home") << "~/x" << QUrl::fromLocalFile(QDir::homePath() + QStringLiteral("/x"));
    QTest::newRow("relative") << "sub/../f.txt" << QUrl::fromLocalFile(QStringLiteral("/start/f.txt"));
    QTest::newRow("url") << "http://a/b" << QUrl(QStringLiteral("http://a/b"));
}

void RunTest::urlRequester()
{
    QFETCH(QString, text);
    QFETCH(QUrl, url);
    ZUrlRequester requester;
    requester.setStartDir(QUrl::fromLocalFile(QStringLiteral("/start")));
    requester.setText(text);
    QCOMPARE(requester.url(), url);
}

void RunTest::urlRequesterDialog()
{
    ZUrlRequester requester;
    requester.setMode(ZFile::File | ZFile::ExistingOnly);
    // Pins the number the two flags combine to, so changing either flag's value shows up here.
    QCOMPARE(int(requester.mode()), 9);
    QSignalSpy selected(&requester, &ZUrlRequester::urlSelected);
    QSignalSpy changed(&requester, &ZUrlRequester::textChanged);
    QUrl answer;
    // Returns the local by reference, so the test changes the dialog's answer between clicks. An
    // empty URL stands for a cancelled dialog and must emit nothing.
    ZUrlRequester::setFileDialogTestHook([&answer](ZUrlRequester*) { return answer; });
    requester.button()->click();
    QCOMPARE(selected.count(), 0);
    answer = QUrl::fromLocalFile(QStringLiteral("/tmp/chosen.txt"));
    requester.button()->click();
    QCOMPARE(selected.count(), 1);
    QCOMPARE(requester.text(), QStringLiteral("/tmp/chosen.txt"));
    // One change in total: the cancelled first click must not have touched the text.
    QCOMPARE(changed.count(), 1);
    QVERIFY(requester.lineEdit());
    // The hook is static and refers to a local variable, so it has to go before this function
    // returns.
    ZUrlRequester::setFileDialogTestHook(ZUrlRequester::FileDialogHook());
}

// Destruction runs in reverse: the test goes first, then the application, then the desktop that
// both used. The exit code is qExec's, which is 0 when all tests passed.
int main(int argc, char** argv)
{
    DesktopFixture desktop;
    QApplication app(argc, argv);
    RunTest test(&desktop);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_run_and_helpers.moc"
