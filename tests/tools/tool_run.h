#ifndef ORVEL_TESTS_TOOLS_TOOL_RUN_H
#define ORVEL_TESTS_TOOLS_TOOL_RUN_H

// Running a host program of tools/ and collecting what it says.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ToolRun {
    // -1 when the program crashed or did not finish within the minute.
    int exitCode = -1;
    QString out;
    QString err;
};

// The event loop runs while the program does, so that a server in this process can answer it.
ToolRun runTool(const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

#endif
