#ifndef ORVEL_BENCH_STEP_TIMING_H
#define ORVEL_BENCH_STEP_TIMING_H

// The mean wall time of one step over a benchmark's iterations, timed around the step alone so
// that the framework's own bookkeeping stays out of the figure.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

template <typename Step> double meanStepNs(benchmark::State& state, Step step)
{
    QElapsedTimer timer;
    qint64 total = 0;
    qint64 count = 0;
    for (auto _ : state) {
        timer.start();
        step();
        total += timer.nsecsElapsed();
        ++count;
    }
    return count ? double(total) / count : 0;
}

#endif
