/*
 * Runs the built view tool, and for one comparison the render tool, as separate processes, and
 * judges them by exit code, error output and the PNG they write. Markup from a data row goes to a
 * file in a temporary directory, the tool is started on that file, and the test then reads back
 * the image or the messages. The directory is shared by the tests of the run, so a file name used
 * by several rows is overwritten row after row. The tools' paths are compile-time macros; where
 * the view tool's is absent, the whole suite is skipped.
 */
#include <QtTest>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

// The view tool end to end: a page in a window with its part, grabbed once the part completed.
class ViewToolTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void grabsThePaintedView_data();
    void grabsThePaintedView();
    void grabMatchesTheRenderTool_data();
    void grabMatchesTheRenderTool();
    void reportsErrors_data();
    void reportsErrors();
    void runsThePagesScripts_data();
    void runsThePagesScripts();
    void opensTheWindowsOfScripts();
    void saysWhenThePageClosesItsWindow();

private:
    // What a finished tool left behind. The -1 stays when the process did not start, ran out of
    // time or crashed, so a check for 0, 1 or 2 fails in those cases too.
    struct Run {
        int exitCode = -1;
        QString err;
    };
    static Run run(const QString& program, const QStringList& arguments);
    QString page(const QString& name, const QByteArray& markup);
    // Holds the pages and the grabs, and is removed with its contents when the test object goes.
    // Relative links between pages work because page() puts them side by side here.
    QTemporaryDir m_dir;
};

namespace {

// Pages whose painting the tools must agree on: text, boxes with backgrounds and borders, a
// page taller than the view.
void addFixturePages()
{
    // The column is declared here, so a data function that calls this must not add a second
    // "markup" column of its own.
    QTest::addColumn<QByteArray>("markup");
    QTest::newRow("text") << QByteArray("<body style='margin:8px'><h1>Heading</h1><p>Some text in a paragraph.</p>");
    QTest::newRow("boxes") << QByteArray("<body style='margin:0;background:#eee'>"
                                         "<div style='width:200px;height:100px;background:#36c;border:4px solid red'>"
                                         "</div><div style='margin:20px;height:50px;background:green'></div>");
    QTest::newRow("taller than the view")
        << QByteArray("<body style='margin:0'><div style='height:3000px;background:#fc0'></div>");
}

// The share of pixels, over the common top-left area, that differ by more than a few levels
// in any channel.
double differingShare(const QImage& a, const QImage& b)
{
    // Images of different sizes are compared over the part they share: a 380x300 view against a
    // 400x3000 page looks at 380x300 pixels. With no shared area the result is 1.0, so an empty
    // image counts as wholly different and not as a match.
    const int width = qMin(a.width(), b.width());
    const int height = qMin(a.height(), b.height());
    if (width <= 0 || height <= 0)
        return 1.0;
    // Both images get the same 32-bit layout first, because the loop reads the scan lines as QRgb
    // values; a PNG may load in another format.
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int y = 0; y < height; ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const QRgb* q = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // A difference of exactly 8 still passes: red 160 against 168 is equal here, 160
            // against 169 is not. One channel over the limit is enough to count the pixel, and it
            // counts once.
            if (qAbs(qRed(p[x]) - qRed(q[x])) > 8 || qAbs(qGreen(p[x]) - qGreen(q[x])) > 8
                || qAbs(qBlue(p[x]) - qBlue(q[x])) > 8)
                ++differing;
        }
    }
    // The product is taken in 64 bits and the division in floating point; whole numbers would
    // round any share below 1 down to 0.
    return double(differing) / (qint64(width) * height);
}

} // namespace

void ViewToolTest::initTestCase()
{
#ifndef ORVEL_VIEW_PATH
    // A skip in initTestCase() leaves out the whole suite, which is why the tests below can have
    // empty bodies when the macro is missing.
    QSKIP("the tools are not built in this tree");
#endif
    QVERIFY(m_dir.isValid());
}

// Starts a program, waits for its end and returns its exit code and error output. The environment
// is read anew at each call, so a variable set with qputenv() just before reaches the tool;
// opensTheWindowsOfScripts() depends on that.
ViewToolTest::Run ViewToolTest::run(const QString& program, const QStringList& arguments)
{
    Run result;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The tool opens a real window; the offscreen platform lets it do so on a machine with no
    // display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Two minutes is the limit for one run. After it the process is killed and waited for, so none
    // is left running when the QProcess goes, and the caller gets -1 with no error text.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // The exit code of a crashed process has no meaning, so a crash is reported as -1 as well.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Writes the markup to the named file, replacing what an earlier row put there, and returns its
// path. The file is closed when the function returns, so the tool started next reads it complete.
QString ViewToolTest::page(const QString& name, const QByteArray& markup)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(markup);
    return path;
}

void ViewToolTest::grabsThePaintedView_data()
{
    addFixturePages();
}

void ViewToolTest::grabsThePaintedView()
{
#ifdef ORVEL_VIEW_PATH
    QFETCH(QByteArray, markup);
    const QString input = page(QStringLiteral("grab.html"), markup);
    const QString output = m_dir.filePath(QStringLiteral("grab.png"));
    // The rows share one output name. Without the removal, a tool that wrote nothing would leave
    // the image of the row before, and the checks below would pass on it.
    QFile::remove(output);
    const Run grabbed = run(QStringLiteral(ORVEL_VIEW_PATH),
        {QStringLiteral("--width"), QStringLiteral("320"), QStringLiteral("--height"), QStringLiteral("240"),
            QStringLiteral("--grab"), output, input});
    QCOMPARE(grabbed.exitCode, 0);
    const QImage image(output);
    QVERIFY2(!image.isNull(), qPrintable(grabbed.err));
    // The grab has exactly the size asked for, also for the page 3000 pixels tall: it shows the
    // view and not the whole page.
    QCOMPARE(image.size(), QSize(320, 240));
#endif
}

void ViewToolTest::grabMatchesTheRenderTool_data()
{
    addFixturePages();
}

void ViewToolTest::grabMatchesTheRenderTool()
{
#if !defined(ORVEL_VIEW_PATH) || !defined(ORVEL_RENDER_PATH)
    QSKIP("the render tool is not built in this tree");
#else
    QFETCH(QByteArray, markup);
    const QString input = page(QStringLiteral("compare.html"), markup);
    const QString grabOut = m_dir.filePath(QStringLiteral("view.png"));
    const QString renderOut = m_dir.filePath(QStringLiteral("render.png"));
    // The view without scroll bars in the way is as wide as the render tool's page.
    const Run grabbed = run(QStringLiteral(ORVEL_VIEW_PATH),
        {QStringLiteral("--width"), QStringLiteral("400"), QStringLiteral("--height"), QStringLiteral("300"),
            QStringLiteral("--grab"), grabOut, input});
    QCOMPARE(grabbed.exitCode, 0);
    const Run rendered
        = run(QStringLiteral(ORVEL_RENDER_PATH), {input, renderOut, QStringLiteral("--width"), QStringLiteral("400")});
    QCOMPARE(rendered.exitCode, 0);
    const QImage view(grabOut);
    const QImage render(renderOut);
    QVERIFY(!view.isNull() && !render.isNull());
    // The vertical scroll bar of a taller page covers the right edge of the view.
    const QImage viewPage = view.copy(0, 0, view.width() - 20, view.height());
    // The strip cut off leaves 380 of the 400 columns. Over the full 300 rows that is 114000
    // pixels, so up to 1140 may differ, which leaves room for small differences in drawing.
    const double share = differingShare(viewPage, render);
    QVERIFY2(share <= 0.01, qPrintable(QStringLiteral("%1% of the pixels differ").arg(share * 100)));
#endif
}

// Exit code 2 stands for a command line the tool can't use, 1 for a page it can't load. The rows
// with a bad size still name a page, so the size is the one thing wrong with them.
void ViewToolTest::reportsErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("no page") << QStringList() << 2 << QStringLiteral("usage:");
    QTest::newRow("width not a number") << QStringList({QStringLiteral("--width"), QStringLiteral("wide"),
        QStringLiteral("x.html")}) << 2 << QStringLiteral("--width needs a size");
    QTest::newRow("height zero") << QStringList(
        {QStringLiteral("--height"), QStringLiteral("0"), QStringLiteral("x.html")})
                                 << 2 << QStringLiteral("--height needs a size");
    // The option comes last here, with nothing after it to take as the file name.
    QTest::newRow("grab without a file") << QStringList({QStringLiteral("x.html"), QStringLiteral("--grab")}) << 2
                                         << QStringLiteral("--grab needs a file name");
    QTest::newRow("missing page") << QStringList(
        {QStringLiteral("--grab"), QStringLiteral("out.png"), QStringLiteral("/nonexistent/page.html")})
                                  << 1 << QStringLiteral("/nonexistent/page.html");
}

void ViewToolTest::reportsErrors()
{
#ifdef ORVEL_VIEW_PATH
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // The message is looked for as a part of the error output, so other lines printed around it do
    // no harm.
    const Run result = run(QStringLiteral(ORVEL_VIEW_PATH), arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
#endif
}

void ViewToolTest::runsThePagesScripts_data()
{
    QTest::addColumn<QByteArray>("markup");
    QTest::addColumn<QString>("message");
    // The result x1 shows that the expression was evaluated: a string and a number are joined
    // before they are printed.
    QTest::newRow("debug") << QByteArray("<body><script>debug('x' + 1)</script>") << QStringLiteral("--> x1\n");
    QTest::newRow("an error") << QByteArray("<body><script>missing()</script><p>after</p>")
                              << QStringLiteral("ReferenceError");
    QTest::newRow("a new location") << QByteArray("<body><script>location = 'other.html'</script>")
                                    << QStringLiteral("--> the other page\n");
    QTest::newRow("a script URL") << QByteArray(
        "<body><script>location = \"javascript:debug('from the URL')\"</script>")
                                  << QStringLiteral("--> from the URL\n");
    // No one answers under --grab: the dialogs show nothing and answer undefined.
    QTest::newRow("dialogs") << QByteArray("<body><script>debug([typeof alert('a'), typeof confirm('b'),"
                                           " typeof prompt('c', 'd')].join())</script>")
                             << QStringLiteral("--> undefined,undefined,undefined\n");
    // No one answers the question under --grab: the tool stops the script and says so.
    QTest::newRow("an endless loop") << QByteArray("<body><script>while (true) {}</script><p>after</p>")
                                     << QStringLiteral("a script ran too long and was stopped");
}

void ViewToolTest::runsThePagesScripts()
{
#ifdef ORVEL_VIEW_PATH
    QFETCH(QByteArray, markup);
    QFETCH(QString, message);
    // Written for each row, though one row alone goes there. It lies beside scripted.html, so the
    // relative address in that row's script finds it.
    page(QStringLiteral("other.html"), QByteArray("<body><script>debug('the other page')</script>"));
    const QString input = page(QStringLiteral("scripted.html"), markup);
    const QString output = m_dir.filePath(QStringLiteral("scripted.png"));
    const Run result = run(QStringLiteral(ORVEL_VIEW_PATH), {QStringLiteral("--grab"), output, input});
    // A script that fails or is stopped does not fail the tool: the exit code is 0 and an image is
    // written in those rows too.
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY(!QImage(output).isNull());
#endif
}

void ViewToolTest::opensTheWindowsOfScripts()
{
#ifdef ORVEL_VIEW_PATH
    // A script of a page that is loading acts for no user; the engine's settings allow it a window.
    QTemporaryDir config;
    QVERIFY(config.isValid());
    QFile settings(QDir(config.path()).filePath(QStringLiteral("orvelrc")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[Java/JavaScript Settings]\nWindowOpenPolicy=0\n");
    settings.close();
    // A null array means the variable was not set at all, which is different from set but empty;
    // the restoring code below tells the two apart.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    page(QStringLiteral("opened.html"), QByteArray("<body><script>debug('opened ' + (opener !== null))</script>"));
    const QString input = page(QStringLiteral("opener.html"),
        "<body><script>var w = window.open('opened.html', 'child', 'width=300,height=200');"
        " debug('window ' + (w.opener === window) + ' ' + w.name)</script>");
    const Run result = run(QStringLiteral(ORVEL_VIEW_PATH),
        {QStringLiteral("--grab"), m_dir.filePath(QStringLiteral("opener.png")), input});
    // The variable is put back before the first check on the result, because a failing check
    // returns at once and would leave the tests after it with this configuration.
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
    QCOMPARE(result.exitCode, 0);
    // The line shows two things at once: the new window knows its opener, and it carries the name
    // given to window.open().
    QVERIFY2(result.err.contains(QLatin1String("--> window true child\n")), qPrintable(result.err));
#endif
}

void ViewToolTest::saysWhenThePageClosesItsWindow()
{
#ifdef ORVEL_VIEW_PATH
    // The window's part goes after the load event, while the tool still lays out the page's frames.
    const QString input = page(QStringLiteral("closing.html"),
        QByteArray("<body onload='window.close()'><iframe srcdoc='<p>in a frame'></iframe><p>x</p>"));
    const QString output = m_dir.filePath(QStringLiteral("closing.png"));
    const Run result = run(QStringLiteral(ORVEL_VIEW_PATH), {QStringLiteral("--grab"), output, input});
    // The page loaded, yet there is nothing left to grab: the tool has to report that as a failure
    // and leave no image file behind.
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(QStringLiteral("the page closed its window")), qPrintable(result.err));
    QVERIFY(!QFile::exists(output));
#endif
}

// This process needs no GUI application object: the windows live in the tools it starts, and
// QImage works without one.
QTEST_GUILESS_MAIN(ViewToolTest)

#include "tst_view.moc"
