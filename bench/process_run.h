#ifndef ORVEL_BENCH_PROCESS_RUN_H
#define ORVEL_BENCH_PROCESS_RUN_H

// Running a whole program for a benchmark that compares processes: wall time and the peak resident
// set of everything the run started (a browser peer starts several processes), sampled every 5 ms.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orvelBench {

// The fields of a process's stat line after its command name (state ppid pgrp session ... rss is the
// 22nd of them); empty when the process is gone.
inline QList<QByteArray> statFieldsAfterName(int pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

// The processes of a session.
inline std::vector<int> sessionProcesses(pid_t session)
{
    std::vector<int> processes;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const int pid = entry.toInt(&numeric);
        if (!numeric)
            continue;
        const QList<QByteArray> fields = statFieldsAfterName(pid);
        if (fields.size() >= 22 && fields.at(3).toInt() == session)
            processes.push_back(pid);
    }
    return processes;
}

// The resident set of every process of a session, in KiB: pages the processes share count once
// for each of them.
inline long sessionRssKiB(pid_t session)
{
    long total = 0;
    for (const int pid : sessionProcesses(session)) {
        const QList<QByteArray> fields = statFieldsAfterName(pid);
        // rss, in pages.
        if (fields.size() >= 22)
            total += fields.at(21).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
    }
    return total;
}

// The proportional set of every process of a session, in KiB: a page shared by n processes counts
// 1/n for each, so the sum is what the session takes. Dearer to read than the resident set.
inline long sessionPssKiB(pid_t session)
{
    long total = 0;
    for (const int pid : sessionProcesses(session)) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : rollup.readAll().split('\n')) {
            if (line.startsWith("Pss:")) {
                total += line.mid(4).trimmed().split(' ').value(0).toLong();
                break;
            }
        }
    }
    return total;
}

// The middle value, or the mean of the two middle ones; 0 for none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Starts a program (a path, or a name looked up in PATH) with both its streams written to outputPath,
// the variables of setVariables set over this process's, in a session of its own when asked: its
// pid, or -1. Spawned, not forked: a fork marks every page of this process copy-on-write, and each
// first write to one afterwards faults, hundreds of megabytes of them once a benchmark has loaded a
// large page in process; that would fall on whatever the benchmark times next in here. The child
// is the program once this returns, so nothing of this process is ever sampled as the child's.
inline pid_t spawnProgram(const std::vector<std::string>& arguments,
    const std::vector<std::pair<std::string, std::string>>& setVariables, const char* outputPath = "/dev/null",
    bool newSession = true)
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry(*variable);
        const bool replaced = std::any_of(setVariables.begin(), setVariables.end(),
            [&](const auto& set) { return entry.compare(0, set.first.size() + 1, set.first + '=') == 0; });
        if (!replaced)
            environment.push_back(entry);
    }
    for (const auto& [name, value] : setVariables)
        environment.push_back(name + '=' + value);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, outputPath, O_WRONLY | O_APPEND, 0);
    if (newSession)
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child = -1;
    if (posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0)
        child = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

struct RunResult {
    bool ok = false;
    // The program was killed by a signal (a crash, or the time limit).
    bool signalled = false;
    double seconds = 0;
    long peakKiB = 0;
    // Sampled every 50 ms only.
    long peakPssKiB = 0;
};

// How a run ends early: a program that never exits by itself is done once its output (both
// streams, written to outputPath) satisfies finished; the run then counts as a success.
struct RunEnd {
    QString outputPath;
    std::function<bool(const QByteArray& output)> finished;
};

// Runs a program in a session of its own with HOME set to home and waits for it (at most
// limitMs), sampling the session's memory. Whatever the program leaves running is killed.
inline RunResult runProgram(
    const std::vector<std::string>& arguments, const QString& home, int limitMs = 120000, const RunEnd& end = {})
{
    RunResult result;
    QElapsedTimer clock;
    clock.start();
    const QByteArray output = end.outputPath.isEmpty() ? QByteArray("/dev/null") : end.outputPath.toLocal8Bit();
    const pid_t child = spawnProgram(arguments,
        {{"QT_QPA_PLATFORM", "offscreen"}, {"HOME", home.toLocal8Bit().toStdString()}, {"MOZ_HEADLESS", "1"}},
        output.constData());
    if (child < 0)
        return result;
    int status = 0;
    for (int samples = 0;; ++samples) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        result.peakKiB = std::max(result.peakKiB, sessionRssKiB(child));
        if (samples % 10 == 0)
            result.peakPssKiB = std::max(result.peakPssKiB, sessionPssKiB(child));
        if (end.finished) {
            QFile output(end.outputPath);
            if (output.open(QIODevice::ReadOnly) && end.finished(output.readAll())) {
                result.seconds = clock.nsecsElapsed() / 1e9;
                kill(-child, SIGKILL);
                waitpid(child, &status, 0);
                result.ok = true;
                return result;
            }
        }
        if (clock.elapsed() > limitMs) {
            kill(-child, SIGKILL);
            waitpid(child, &status, 0);
            result.signalled = true;
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.seconds = clock.nsecsElapsed() / 1e9;
    // Helper processes the peer left behind belong to the run.
    kill(-child, SIGKILL);
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.signalled = WIFSIGNALED(status);
    return result;
}

// Real pages from the Python documentation package (scripts/bench-packages.txt) that the
// whole-program benchmarks show.
inline const char* const documentationPages[] = {
    "/usr/share/doc/python3-doc/html/tutorial/classes.html",
    "/usr/share/doc/python3-doc/html/library/stdtypes.html",
    "/usr/share/doc/python3-doc/html/reference/datamodel.html",
};

inline const char* firefoxPath()
{
    return access("/usr/bin/firefox-esr", X_OK) == 0 ? "/usr/bin/firefox-esr" : nullptr;
}

// The peer browser's screenshot of a page in a window of the given size, with a fresh profile.
inline RunResult runFirefoxScreenshot(const QString& page, int width, int height)
{
    QTemporaryDir dir;
    const std::string profile = dir.filePath(QStringLiteral("profile")).toStdString();
    QDir().mkpath(QString::fromStdString(profile));
    const std::string out = dir.filePath(QStringLiteral("peer.png")).toStdString();
    const std::string window = std::to_string(width) + "," + std::to_string(height);
    return runProgram({firefoxPath(), "--headless", "--no-remote", "--profile", profile, "--window-size", window,
                          "--screenshot", out, "file://" + page.toStdString()},
        dir.path());
}

// One run per iteration: its wall time is the iteration's time; the peak memory of all runs and
// the page's file name are reported. A failed run ends the benchmark with an error.
template <typename Run> void timeRuns(benchmark::State& state, const QString& page, Run run)
{
    double peakMiB = 0;
    double peakPssMiB = 0;
    for (auto _ : state) {
        const RunResult result = run();
        if (!result.ok) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(result.seconds);
        peakMiB = std::max(peakMiB, result.peakKiB / 1024.0);
        peakPssMiB = std::max(peakPssMiB, result.peakPssKiB / 1024.0);
    }
    state.counters["peak_rss_mib"] = peakMiB;
    state.counters["peak_pss_mib"] = peakPssMiB;
    state.SetLabel(QFileInfo(page).fileName().toStdString());
}

} // namespace orvelBench

#endif
