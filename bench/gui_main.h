#ifndef ORVEL_BENCH_GUI_MAIN_H
#define ORVEL_BENCH_GUI_MAIN_H

// The main of a benchmark whose code needs a GUI application though nothing is shown.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <functional>

namespace orvelBench {

// Offscreen unless the environment names a platform; the benchmarks the arguments select run, then
// report prints what they gathered, while the application still exists.
inline int runWithApplication(int argc, char** argv, const std::function<void()>& report = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (report)
        report();
    return 0;
}

} // namespace orvelBench

#endif
