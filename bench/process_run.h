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
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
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

// In a forked child whose streams are set: becomes the program (a path, or a name looked up in
// PATH), or exits with 127.
[[noreturn]] inline void execProgram(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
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
    // The child's streams are reopened before the exec: what this process still buffers would be
    // written once more from there.
    std::fflush(nullptr);
    // Closed on the child's exec: until then the child is a copy of this process, whose resident
    // set (every page a benchmark has loaded) would be sampled as the program's.
    int execPipe[2];
    if (pipe2(execPipe, O_CLOEXEC) != 0)
        return result;
    const pid_t child = fork();
    if (child == 0) {
        close(execPipe[0]);
        setsid();
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("HOME", home.toLocal8Bit().constData(), 1);
        setenv("MOZ_HEADLESS", "1", 1);
        const QByteArray output = end.outputPath.isEmpty() ? QByteArray("/dev/null") : end.outputPath.toLocal8Bit();
        if (!std::freopen(output.constData(), "w", stdout) || !std::freopen(output.constData(), "a", stderr))
            _exit(126);
        execProgram(arguments);
    }
    close(execPipe[1]);
    if (child < 0) {
        close(execPipe[0]);
        return result;
    }
    char ignored;
    while (read(execPipe[0], &ignored, 1) < 0 && errno == EINTR)
        continue;
    close(execPipe[0]);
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
