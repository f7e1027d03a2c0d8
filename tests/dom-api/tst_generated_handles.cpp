// The checked-in HTML handle classes and their accessor table match the generator's input.

#include <QtTest>

// The generator script does the comparing in its check mode; the test runs it and judges by its
// exit code.
class GeneratedHandlesTest : public QObject {
    Q_OBJECT
private slots:
    void generatedFilesAreUpToDate();
};

void GeneratedHandlesTest::generatedFilesAreUpToDate()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    const QString source = qEnvironmentVariable("ORVEL_SOURCE_DIR");
    // The script's path is built from this variable, so an unset one fails here and not as a
    // puzzling generator error.
    QVERIFY(!source.isEmpty());
    QProcess generator;
    generator.start(
        python, {source + QStringLiteral("/tools/html_handles/generate_html_handles.py"), QStringLiteral("--check")});
    // False after 30 seconds or when the process could not start; the exit code means something
    // once this has succeeded.
    QVERIFY(generator.waitForFinished(30000));
    QVERIFY2(generator.exitCode() == 0,
        qPrintable(QString::fromUtf8(generator.readAllStandardError())
            + QStringLiteral(" (run tools/html_handles/generate_html_handles.py)")));
}

QTEST_GUILESS_MAIN(GeneratedHandlesTest)
#include "tst_generated_handles.moc"
