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

#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

namespace {

using orvelBench::documentationPages;

void BM_ViewGrab(benchmark::State& state)
{
    const QString page = QString::fromLatin1(documentationPages[state.range(0)]);
    if (!QFileInfo::exists(page)) {
        state.SkipWithError("the documentation package is not installed");
        return;
    }
    QTemporaryDir dir;
    const std::string out = dir.filePath(QStringLiteral("view.png")).toStdString();
    orvelBench::timeRuns(state, page, [&] {
        return orvelBench::runProgram(
            {ORVEL_VIEW_PATH, "--width", "1024", "--height", "768", "--grab", out, page.toStdString()}, dir.path());
    });
}

void BM_PeerScreenshot(benchmark::State& state)
{
    const QString page = QString::fromLatin1(documentationPages[state.range(0)]);
    if (!orvelBench::firefoxPath() || !QFileInfo::exists(page)) {
        state.SkipWithError("firefox-esr or the documentation package is not installed");
        return;
    }
    orvelBench::timeRuns(state, page, [&] { return orvelBench::runFirefoxScreenshot(page, 1024, 768); });
}

} // namespace

BENCHMARK(BM_ViewGrab)->DenseRange(0, 2)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerScreenshot)->DenseRange(0, 2)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
