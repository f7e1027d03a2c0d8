// Time to first paint and peak memory of the view tool (`orvel-view --grab`, the whole process)
// against a headless peer browser taking a screenshot of the same pages in the same run. Each
// run reports its wall time; the counters give the peak resident set in MiB, summed over all
// processes of the run (the peer starts several), sampled every 5 ms.
//
// The pages are real ones from the Python documentation package (scripts/bench-packages.txt).
// The peer is firefox-esr with a fresh profile per run; its benchmarks are skipped when it is
// not installed. Compare the two lines of a page for the ratios.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace {

const char* const kPages[] = {
    "/usr/share/doc/python3-doc/html/tutorial/classes.html",
    "/usr/share/doc/python3-doc/html/library/stdtypes.html",
    "/usr/share/doc/python3-doc/html/reference/datamodel.html",
};

const char* peerPath()
{
    return access("/usr/bin/firefox-esr", X_OK) == 0 ? "/usr/bin/firefox-esr" : nullptr;
}

// The resident set of a process and every descendant, in KiB: the processes of the session
// the run started.
long sessionRssKiB(pid_t session)
{
    long total = 0;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        entry.toInt(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // Fields after the command name: state ppid pgrp session ...
        const int close = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() < 22 || fields.at(3).toInt() != session)
            continue;
        // rss is field 24 of the line, 22 after the name; in pages.
        total += fields.at(21).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
    }
    return total;
}

struct RunResult {
    bool ok = false;
    double seconds = 0;
    long peakKiB = 0;
};

// Runs a program in a session of its own and waits for it, sampling the session's memory.
RunResult runProgram(const std::vector<std::string>& arguments, const QString& home)
{
    RunResult result;
    QElapsedTimer clock;
    clock.start();
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("HOME", home.toLocal8Bit().constData(), 1);
        setenv("MOZ_HEADLESS", "1", 1);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (child < 0)
        return result;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        result.peakKiB = std::max(result.peakKiB, sessionRssKiB(child));
        if (clock.elapsed() > 120000) {
            kill(-child, SIGKILL);
            waitpid(child, &status, 0);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.seconds = clock.nsecsElapsed() / 1e9;
    // Helper processes the peer left behind belong to the run.
    kill(-child, SIGKILL);
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

void report(benchmark::State& state, const RunResult& run, double& peakMiB)
{
    if (!run.ok) {
        state.SkipWithError("the program failed");
        return;
    }
    state.SetIterationTime(run.seconds);
    peakMiB = std::max(peakMiB, run.peakKiB / 1024.0);
}

void BM_ViewGrab(benchmark::State& state)
{
    const QString page = QString::fromLatin1(kPages[state.range(0)]);
    if (!QFileInfo::exists(page)) {
        state.SkipWithError("the documentation package is not installed");
        return;
    }
    QTemporaryDir dir;
    double peakMiB = 0;
    for (auto _ : state) {
        const std::string out = dir.filePath(QStringLiteral("view.png")).toStdString();
        report(state,
            runProgram(
                {ORVEL_VIEW_PATH, "--width", "1024", "--height", "768", "--grab", out, page.toStdString()}, dir.path()),
            peakMiB);
    }
    state.counters["peak_rss_mib"] = peakMiB;
    state.SetLabel(QFileInfo(page).fileName().toStdString());
}

void BM_PeerScreenshot(benchmark::State& state)
{
    const QString page = QString::fromLatin1(kPages[state.range(0)]);
    const char* peer = peerPath();
    if (!peer || !QFileInfo::exists(page)) {
        state.SkipWithError("firefox-esr or the documentation package is not installed");
        return;
    }
    double peakMiB = 0;
    for (auto _ : state) {
        // A fresh profile each run.
        QTemporaryDir dir;
        const std::string profile = dir.filePath(QStringLiteral("profile")).toStdString();
        QDir().mkpath(QString::fromStdString(profile));
        const std::string out = dir.filePath(QStringLiteral("peer.png")).toStdString();
        report(state,
            runProgram({peer, "--headless", "--no-remote", "--profile", profile, "--window-size", "1024,768",
                           "--screenshot", out, "file://" + page.toStdString()},
                dir.path()),
            peakMiB);
    }
    state.counters["peak_rss_mib"] = peakMiB;
    state.SetLabel(QFileInfo(page).fileName().toStdString());
}

} // namespace

BENCHMARK(BM_ViewGrab)->DenseRange(0, 2)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerScreenshot)->DenseRange(0, 2)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
