#include "platform/sarv/interpreter.h"

#include "sarv_test_support.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Sarv;

// Runs every script of scripts/ through the layer, each in a fresh interpreter under the time limit. A
// script passes when it completes normally with the value "ok"; it reports its first failed check as the
// value otherwise.
class SarvScriptFilesTest : public QObject {
    Q_OBJECT

private slots:
    void run_data();
    void run();
};

void SarvScriptFilesTest::run_data()
{
    QTest::addColumn<QString>("path");
    // From the source tree the test run names; the compiled-in source path is relative in
    // builds that share objects between checkouts.
    const QString folder = qEnvironmentVariableIsEmpty("ORVEL_SOURCE_DIR")
        ? QFINDTESTDATA("scripts")
        : qEnvironmentVariable("ORVEL_SOURCE_DIR") + QStringLiteral("/tests/platform/sarv/scripts");
    QVERIFY(!folder.isEmpty());
    const QStringList scripts = QDir(folder).entryList({QStringLiteral("*.js")}, QDir::Files, QDir::Name);
    QVERIFY(!scripts.isEmpty());
    for (const QString& name : scripts)
        QTest::newRow(name.toUtf8().constData()) << QDir(folder).filePath(name);
}

void SarvScriptFilesTest::run()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString code = QString::fromUtf8(file.readAll());

    TestInterpreter interpreter;
    interpreter.setTimeoutTime(20000);
    interpreter.startTimeoutCheck();
    const Completion completion = interpreter.evaluate(UString(path), 1, UString(code));
    interpreter.stopTimeoutCheck();
    ExecState* exec = interpreter.globalExec();
    if (completion.type == Throw) {
        QFAIL(qPrintable(QStringLiteral("%1 at line %2")
                             .arg(completion.value.toString(exec).qstring(),
                                 propertyText(interpreter, completion.value, "lineNumber"))));
    }
    QCOMPARE(completion.type, Normal);
    QCOMPARE(completion.value.toString(exec).qstring(), QStringLiteral("ok"));
}

QTEST_GUILESS_MAIN(SarvScriptFilesTest)
#include "tst_script_files.moc"
