/*
 * Runs a program inside a local event loop, which the end of the process or a sixty-second timer
 * quits.
 */
#include "tool_run.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

ToolRun runTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    ToolRun result;
    QProcess process;
    process.setProcessEnvironment(environment);
    QEventLoop loop;
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop, &QEventLoop::quit);
    process.start(program, arguments);
    loop.exec();
    // Still running means the timer came first: the result keeps -1 and empty texts, and the wait
    // lets the killed process end before its QProcess is destroyed.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}
