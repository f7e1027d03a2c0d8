/*
 * Checks how programs are started through desktop files, the mailer and the password manager, by
 * watching what the started side receives. Each start test writes a desktop file with
 * writeApplication(), launches it through ZToolInvocation and then polls for a file the program
 * leaves behind, because the launched process runs on its own and hands nothing back directly. The
 * mailer test catches the URL in this process instead. The bus test runs this same binary a second
 * time inside a private session bus, and an environment variable tells the two runs apart.
 */
#include "platform/zservice/zdesktop_file.h"
#include "platform/zservice/ztool_invocation.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

namespace {

// Set only for the child run. The parent sees it empty and starts the child; the child sees it set
// and does the real check, which keeps the test from starting itself endlessly.
const char privateBusVariable[] = "ORVEL_TEST_PRIVATE_BUS";

// The password manager's main window as its own process would offer it on the bus.
class FakeMainWindow : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.zamo.ZMainWindow")
public:
    // Slot names in order of arrival, so a test can check the order as well as the fact of the
    // calls.
    QStringList calls;
public slots:
    // Q_SCRIPTABLE is needed because the object is registered with ExportScriptableSlots; without
    // it the slot would not be reachable over the bus.
    Q_SCRIPTABLE void show() { calls << QStringLiteral("show"); }
    Q_SCRIPTABLE void raise() { calls << QStringLiteral("raise"); }
};

// A desktop file whose program writes its arguments, one a line, to a file.
void writeApplication(const QString& desktopName, const QString& exec)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    QDir().mkpath(folder);
    ZDesktopFile file(folder + QLatin1Char('/') + desktopName + QStringLiteral(".desktop"));
    file.desktopGroup().writeEntry("Type", QStringLiteral("Application"));
    file.desktopGroup().writeEntry("Name", desktopName);
    file.desktopGroup().writeEntry("Exec", exec);
    QVERIFY(file.sync());
}

// The programs put their file in place whole (written aside and renamed, or in one write), so
// once it has content it has all of it.
QStringList waitForLines(const QString& path)
{
    QFile file(path);
    // A new QFileInfo is made on each poll, so the size is read afresh. A missing file has size 0
    // and simply keeps the wait going, for at most 30 seconds.
    bool done = QTest::qWaitFor([&] { return QFileInfo(path).size() > 0; }, 30000);
    if (!done || !file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<nothing written>")};
    // Each line ends in a newline, so a plain split would leave an empty last piece. Skipping
    // empty pieces also means an empty argument would not show up here.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class ZToolInvocationTest : public QObject {
    Q_OBJECT
private slots:
    void splitExecLine_data();
    void splitExecLine();
    void startsByDesktopNameWithoutShell();
    void refusesUnknownAndClimbingNames();
    void mailerGetsAMailtoUrl();
    void passwordManagerRaisedOnPrivateBus();
    void passwordManagerStartedWhenNotOnBus();

public slots:
    // This is outside the private slots because QtTest runs those as tests, yet it must still be a
    // slot: QDesktopServices calls it by name.
    void handleMailto(const QUrl& url) { m_mailto = url; }

private:
    QUrl m_mailto;
};

void ZToolInvocationTest::splitExecLine_data()
{
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("ok");

    QTest::newRow("plain") << "manager --tray %U" << QStringList {"manager", "--tray", "%U"} << true;
    QTest::newRow("blanks") << "  a   b  " << QStringList {"a", "b"} << true;
    QTest::newRow("quoted") << "\"/opt/my app/run\" \"one two\"" << QStringList {"/opt/my app/run", "one two"} << true;
    // Without the C++ escapes the line reads run "a \"b\" \\c". Inside the quotes a backslash
    // makes the next quote or backslash literal, giving the second word a "b" \c.
    QTest::newRow("escapes in quotes") << "run \"a \\\"b\\\" \\\\c\"" << QStringList {"run", "a \"b\" \\c"} << true;
    QTest::newRow("shell text stays text")
        << "run ;rm $(x) `y` |z" << QStringList {"run", ";rm", "$(x)", "`y`", "|z"} << true;
    QTest::newRow("empty quotes") << "run \"\"" << QStringList {"run", ""} << true;
    QTest::newRow("unterminated") << "run \"oops" << QStringList() << false;
}

void ZToolInvocationTest::splitExecLine()
{
    QFETCH(QString, exec);
    QFETCH(QStringList, words);
    QFETCH(bool, ok);
    // Starts as the opposite of the expected value, so the last comparison fails if
    // splitExecLine() leaves the flag untouched.
    bool parsed = !ok;
    QCOMPARE(ZToolInvocation::splitExecLine(exec, &parsed), words);
    QCOMPARE(parsed, ok);
}

void ZToolInvocationTest::startsByDesktopNameWithoutShell()
{
    QTemporaryDir dir;
    const QString out = dir.filePath("args");
    const QString script = dir.filePath("record.sh");
    {
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The output goes to a .part file that is then renamed, so waitForLines() can't see a file
        // with only some of the arguments. The enclosing block closes the script before it is run.
        file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$ORVEL_RECORD.part\"\n"
                   "mv \"$ORVEL_RECORD.part\" \"$ORVEL_RECORD\"\n");
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("ORVEL_RECORD", QFile::encodeName(out));
    writeApplication(QStringLiteral("org.orvel.recorder"),
        QStringLiteral("\"%1\" --open %u \"$(touch %2)\" %%done").arg(script, dir.filePath("pwned")));

    QString error;
    QCOMPARE(ZToolInvocation::startServiceByDesktopName(
                 QStringLiteral("org.orvel.recorder"), {QStringLiteral("file:///tmp/a b;c")}, &error),
        0);
    QVERIFY(error.isEmpty());
    // The URL with a blank and a semicolon replaces %u as one argument, the $(touch ...) word
    // arrives literally, and %% has become a single percent sign. Waiting here first also means
    // the program has run before the next check looks for the file that touch would have made.
    QCOMPARE(waitForLines(out),
        (QStringList {
            "--open", "file:///tmp/a b;c", QStringLiteral("$(touch %1)").arg(dir.filePath("pwned")), "%done"}));
    QVERIFY(!QFile::exists(dir.filePath("pwned")));
}

void ZToolInvocationTest::refusesUnknownAndClimbingNames()
{
    QString error;
    QVERIFY(ZToolInvocation::startServiceByDesktopName(QStringLiteral("org.orvel.none"), {}, &error) != 0);
    QVERIFY(!error.isEmpty());
    QVERIFY(ZToolInvocation::startServiceByDesktopName(QStringLiteral("../../etc/x"), {}, &error) != 0);
    QVERIFY(ZToolInvocation::zamoinitExec(QStringLiteral("orvel-no-such-program"), {}, &error) != 0);
}

void ZToolInvocationTest::mailerGetsAMailtoUrl()
{
    // The handler must be in place before invokeMailer(), or the URL would go to the desktop's own
    // mail program. It is removed afterwards because it points to this object.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "handleMailto");
    ZToolInvocation::invokeMailer(QString(), QString(), QString(), QStringLiteral("http://example.org/a&b=c.png"),
        QString(), QString(), {QStringLiteral("http://example.org/a&b=c.png")});
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QCOMPARE(m_mailto.scheme(), QStringLiteral("mailto"));
    const QUrlQuery query(m_mailto);
    QCOMPARE(query.queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("http://example.org/a&b=c.png"));
    QCOMPARE(query.queryItemValue("attach", QUrl::FullyDecoded), QStringLiteral("http://example.org/a&b=c.png"));
    QVERIFY(!query.hasQueryItem("body"));
}

void ZToolInvocationTest::passwordManagerRaisedOnPrivateBus()
{
    if (qEnvironmentVariableIsEmpty(privateBusVariable)) {
        // Run this very test again inside a bus of its own, so the desktop's bus is never used.
        const QString runner = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
        if (runner.isEmpty())
            QSKIP("dbus-run-session is not installed");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(privateBusVariable), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(runner,
            {QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                QStringLiteral("passwordManagerRaisedOnPrivateBus")});
        QVERIFY(child.waitForFinished(60000));
        // A QtTest program exits with the number of failed tests, so 0 means the child run passed.
        // Its merged output becomes the failure message here.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, child.readAll().constData());
        return;
    }

    // The manager's side: its own connection, its window object, its name.
    QDBusConnection manager = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("manager"));
    QVERIFY(manager.isConnected());
    FakeMainWindow window;
    // The object is registered before the service name, so whoever finds the name on the bus also
    // finds the window behind it.
    QVERIFY(manager.registerObject(
        QLatin1String(ZToolInvocation::passwordManagerPath), &window, QDBusConnection::ExportScriptableSlots));
    QVERIFY(manager.registerService(QLatin1String(ZToolInvocation::passwordManagerService)));

    QVERIFY(ZToolInvocation::launchPasswordManager());
    // Bus calls are delivered through the event loop, so the list is polled rather than compared
    // once.
    QTRY_COMPARE(window.calls, (QStringList {"show", "raise"}));
    QDBusConnection::disconnectFromBus(QStringLiteral("manager"));
}

void ZToolInvocationTest::passwordManagerStartedWhenNotOnBus()
{
    // No manager on the bus (or no bus at all): the manager is started by its desktop name.
    QTemporaryDir dir;
    const QString marker = dir.filePath("started");
    // With sh -c, the first argument after the command text becomes $0, which is how the marker's
    // path reaches the redirection. The shell runs here only because Exec names it.
    writeApplication(QLatin1String(ZToolInvocation::passwordManagerDesktopName),
        QStringLiteral("/bin/sh -c \"echo started > \\\"$0\\\"\" %1").arg(marker));
    // The connection is tested first because interface() gives no usable object without one.
    QVERIFY(!QDBusConnection::sessionBus().isConnected()
        || !QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QLatin1String(ZToolInvocation::passwordManagerService)));
    QVERIFY(ZToolInvocation::launchPasswordManager());
    QCOMPARE(waitForLines(marker), QStringList {"started"});
}

QTEST_MAIN(ZToolInvocationTest)
#include "tst_ztool_invocation.moc"
