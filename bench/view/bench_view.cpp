// Time to first paint and peak memory of the view tool (`orvel-view --grab`, the whole process)
// against a headless peer browser taking a screenshot of the same pages in the same run. Each
// run reports its wall time; the counters give the peak resident set in MiB, summed over all
// processes of the run (the peer starts several), sampled every 5 ms.
//
// The pages are real ones from the Python documentation package (scripts/bench-packages.txt).
// The peer is firefox-esr with a fresh profile per run; its benchmarks are skipped when it is
// not installed. Compare the two lines of a page for the ratios.

#include "bench/process_run.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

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

using orvelBench::RunResult;
using orvelBench::runProgram;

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
