// Growth of whole-page layout with the number of floats, boxes, spans and levels on the page: a page
// of N floats (side by side in the body, in the body between paragraphs, inside a paragraph of text,
// or one in each of N paragraphs), of N absolutely positioned boxes, a paragraph of N spans, and N
// blocks nested in one another by a script must load and lay out in time proportional to N.
//
// In process: each generated page is loaded through a part, as the render tool does (its view sized
// before the load, the part's own timers lay it out while it loads if anyone is to watch), then laid
// out for the dump once; one iteration is a fresh part loading the page; and the loaded page laid out
// afresh, the layout alone. At the end the time per
// float or span is printed by N with the growth exponent between neighbouring sizes (1 is linear,
// 2 quadratic).
//
// Whole programs, the peer in the same run: `orvel-render` against firefox-esr (`--headless
// --screenshot`, a fresh profile) on the same generated pages, both painting a 1024 by 768 window
// (the render tool cut there through ORVEL_RENDER_MAX_HEIGHT) after laying out the whole page.
// ORVEL_BENCH_RENDER names another render tool to run in place of this build's (to compare builds).

#include "bench/gui_main.h"
#include "bench/process_run.h"
#include "bench/step_timing.h"
#include "core/document_impl.h"
#include "part/orvel_part.h"
#include "tools/common/page_layout.h"
#include "tools/common/page_loading.h"
#include "tools/common/page_styling.h"
#include "view/orvel_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

const int s_width = 1024;
const int s_windowHeight = 768;

enum Kind { BlockFloats, BodyFloats, TextFloats, ParagraphFloats, AbsoluteBoxes, Spans, Nesting, KindCount };

const char* const s_kindNames[KindCount] = {
    "floats in the body, no text",
    "floats in the body between paragraphs",
    "floats in a paragraph of text",
    "paragraphs with a float each",
    "absolutely positioned boxes",
    "spans in one paragraph",
    "blocks nested by a script",
};

// Floats of both sides and a few sizes, so that lines and later floats find them at all heights.
QString floatStyle(int i)
{
    return QStringLiteral("float:%1;width:%2px;height:%3px")
        .arg(QLatin1String(i % 3 ? "left" : "right"))
        .arg(40 + i % 7 * 10)
        .arg(10 + i % 5 * 4);
}

QString markupFor(Kind kind, int count)
{
    QString markup = QStringLiteral("<!DOCTYPE html><html><body>");
    markup.reserve(count * 64);
    switch (kind) {
    case BlockFloats:
        for (int i = 0; i < count; ++i)
            markup += QStringLiteral("<div style=\"%1\"></div>\n").arg(floatStyle(i));
        break;
    case BodyFloats:
        // Each paragraph starts a block of its own that the floats before it reach into.
        for (int i = 0; i < count; ++i)
            markup += QStringLiteral("<div style=\"%1\"></div><p>t</p>\n").arg(floatStyle(i));
        break;
    case TextFloats:
        markup += QStringLiteral("<p>");
        for (int i = 0; i < count; ++i)
            markup += QStringLiteral("<span style=\"%1\">f</span>words of text ").arg(floatStyle(i));
        markup += QStringLiteral("</p>");
        break;
    case ParagraphFloats:
        // Most floats are taller than their paragraph: the ones after it flow around them too.
        for (int i = 0; i < count; ++i)
            markup += QStringLiteral("<p><span style=\"float:%1;width:60px;height:%2px\">f</span>Paragraph %3 with "
                                     "some words beside its float.</p>\n")
                          .arg(QLatin1String(i % 2 ? "left" : "right"))
                          .arg(10 + i % 9 * 15)
                          .arg(i);
        break;
    case AbsoluteBoxes:
        for (int i = 0; i < count; ++i)
            markup += QStringLiteral(
                "<div style=\"position:absolute;left:%1px;top:%2px;width:40px;height:12px\">b</div>\n")
                          .arg(i % 97 * 10)
                          .arg(i / 97 * 14);
        break;
    case Spans:
        markup += QStringLiteral("<p>");
        for (int i = 0; i < count; ++i)
            markup += QStringLiteral("<span>w%1 </span>").arg(i % 10);
        markup += QStringLiteral("</p>");
        break;
    case Nesting:
        // Each block is styled as it goes in, below all the ones before it.
        markup += QStringLiteral("<script>var e = document.body; for (var i = 0; i < %1; ++i) { var d = "
                                 "document.createElement('div'); d.className = 'level'; e.appendChild(d); e = d; } "
                                 "e.appendChild(document.createTextNode('deepest'));</script>")
                      .arg(count);
        break;
    case KindCount:
        break;
    }
    return markup + QStringLiteral("</body></html>");
}

QTemporaryDir& generatedDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The page of a kind and size, written once.
QString pagePath(Kind kind, int count)
{
    const QString path = generatedDir().filePath(QStringLiteral("page-%1-%2.html").arg(int(kind)).arg(count));
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(markupFor(kind, count).toUtf8());
    }
    return path;
}

std::map<int, double> s_loadNs[KindCount];

template <Kind K> void BM_Load(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QUrl url = QUrl::fromLocalFile(pagePath(K, count));
    QElapsedTimer timer;
    qint64 total = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        OrvelPart part {static_cast<QWidget*>(nullptr)};
        timer.start();
        orvelTools::prepareViewForLoad(part.view(), s_width);
        orvelTools::loadPage(part, url, 60000);
        if (!part.xmlDocImpl() || !orvelTools::layOutForDump(part.xmlDocImpl(), part.view(), s_width)) {
            state.SkipWithError("the page did not load");
            return;
        }
        const qint64 elapsed = timer.nsecsElapsed();
        state.SetIterationTime(elapsed / 1e9);
        total += elapsed;
        ++runs;
    }
    s_loadNs[K][count] = runs ? double(total) / runs : 0;
    state.counters["count"] = count;
}

std::map<int, double> s_relayoutNs[KindCount];

// The page loaded once, then laid out afresh (the width changes by one pixel each time, so every
// line and every float is placed again): the layout alone, without the load's own layouts.
template <Kind K> void BM_Relayout(benchmark::State& state)
{
    const int count = int(state.range(0));
    OrvelPart part {static_cast<QWidget*>(nullptr)};
    orvelTools::loadPage(part, QUrl::fromLocalFile(pagePath(K, count)), 60000);
    DOM::DocumentImpl* document = part.xmlDocImpl();
    if (!document || !orvelTools::layOutForDump(document, part.view(), s_width)) {
        state.SkipWithError("the page did not load");
        return;
    }
    int width = s_width;
    s_relayoutNs[K][count] = meanStepNs(state, [&] {
        width = width == s_width ? s_width + 1 : s_width;
        orvelTools::layOutForDump(document, part.view(), width);
    });
    state.counters["count"] = count;
}

std::map<int, double> s_toolSeconds[KindCount];
std::map<int, double> s_peerSeconds[KindCount];

template <Kind K, bool Peer> void BM_Program(benchmark::State& state)
{
    const int count = int(state.range(0));
    if (Peer && !orvelBench::firefoxPath()) {
        state.SkipWithError("firefox-esr is not installed");
        return;
    }
    const QString page = pagePath(K, count);
    // Another build of the render tool (an older one, to compare) may be named in the environment.
    const QByteArray other = qgetenv("ORVEL_BENCH_RENDER");
    const std::string render = other.isEmpty() ? std::string(ORVEL_RENDER_PATH) : other.toStdString();
    QTemporaryDir dir;
    const std::string out = dir.filePath(QStringLiteral("render.png")).toStdString();
    double total = 0;
    int runs = 0;
    orvelBench::timeRuns(state, page, [&] {
        const orvelBench::RunResult result = Peer
            ? orvelBench::runFirefoxScreenshot(page, s_width, s_windowHeight)
            : orvelBench::runProgram(
                {render, page.toStdString(), out, "--width", std::to_string(s_width)}, dir.path(), 600000);
        total += result.seconds;
        ++runs;
        return result;
    });
    (Peer ? s_peerSeconds : s_toolSeconds)[K][count] = runs ? total / runs : 0;
    state.counters["count"] = count;
}

// Time per item by N, with the growth exponent between neighbouring sizes.
void printCurve(const char* title, const std::map<int, double>& nsByCount)
{
    if (nsByCount.empty())
        return;
    std::printf("\n%s\n", title);
    std::printf("%10s %14s %14s %10s\n", "N", "total (ms)", "per item (us)", "exponent");
    int lastCount = 0;
    double lastNs = 0;
    for (const auto& [count, ns] : nsByCount) {
        std::printf("%10d %14.1f %14.2f", count, ns / 1e6, ns / 1000 / count);
        if (lastCount && lastNs > 0 && ns > 0)
            std::printf(" %10.2f", std::log(ns / lastNs) / std::log(double(count) / lastCount));
        std::printf("\n");
        lastCount = count;
        lastNs = ns;
    }
}

void printGrowth()
{
    for (int kind = 0; kind < KindCount; ++kind) {
        const std::string name = s_kindNames[kind];
        printCurve((name + ": load and layout through a part").c_str(), s_loadNs[kind]);
        printCurve((name + ": layout afresh of the loaded page").c_str(), s_relayoutNs[kind]);
    }
    for (int kind = 0; kind < KindCount; ++kind) {
        if (s_toolSeconds[kind].empty() && s_peerSeconds[kind].empty())
            continue;
        std::printf("\n%s: whole programs (mean wall time)\n", s_kindNames[kind]);
        std::printf("%10s %14s %14s %10s\n", "N", "orvel (s)", "firefox (s)", "ratio");
        std::map<int, bool> counts;
        for (const auto& entry : s_toolSeconds[kind])
            counts[entry.first] = true;
        for (const auto& entry : s_peerSeconds[kind])
            counts[entry.first] = true;
        for (const auto& entry : counts) {
            const int count = entry.first;
            const double ours = s_toolSeconds[kind].count(count) ? s_toolSeconds[kind][count] : 0;
            const double peer = s_peerSeconds[kind].count(count) ? s_peerSeconds[kind][count] : 0;
            std::printf("%10d %14.2f %14.2f %10.2f\n", count, ours, peer, peer > 0 ? ours / peer : 0);
        }
    }
}

void floatSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(10000)->Arg(30000)->Arg(100000);
}

// The sizes the growth targets are set at.
void targetSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(5000)->Arg(10000)->Arg(20000);
}

void nestingSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1250)->Arg(2500)->Arg(5000);
}

void spanSizes(benchmark::internal::Benchmark* b)
{
    // 60,000 to 90,000 spans once loaded erratically.
    b->Arg(10000)->Arg(30000)->Arg(50000)->Arg(60000)->Arg(70000)->Arg(80000)->Arg(90000)->Arg(100000);
}

} // namespace

BENCHMARK_TEMPLATE(BM_Load, BlockFloats)->Apply(floatSizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Load, BodyFloats)->Apply(targetSizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Load, AbsoluteBoxes)->Apply(targetSizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Load, Nesting)->Apply(nestingSizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Load, TextFloats)->Apply(floatSizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Load, ParagraphFloats)->Apply(floatSizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Load, Spans)->Apply(spanSizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Relayout, BlockFloats)->Apply(floatSizes)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Relayout, BodyFloats)->Apply(targetSizes)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Relayout, AbsoluteBoxes)->Apply(targetSizes)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Relayout, Nesting)->Apply(nestingSizes)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Relayout, TextFloats)->Apply(floatSizes)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Relayout, ParagraphFloats)->Apply(floatSizes)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Relayout, Spans)->Apply(spanSizes)->Iterations(3)->Unit(benchmark::kMillisecond);
// The whole programs, interleaved: ours, then the peer, at each size.
BENCHMARK_TEMPLATE(BM_Program, BlockFloats, false)
    ->Arg(30000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Program, BlockFloats, true)
    ->Arg(30000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Program, BlockFloats, false)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Program, BlockFloats, true)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Program, TextFloats, false)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Program, TextFloats, true)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Program, ParagraphFloats, false)
    ->Arg(30000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Program, ParagraphFloats, true)
    ->Arg(30000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Program, Spans, false)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Program, Spans, true)->Arg(100000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The render tool lays the whole page out but paints only the peer's window.
    qputenv("ORVEL_RENDER_MAX_HEIGHT", QByteArray::number(s_windowHeight));
    return orvelBench::runWithApplication(argc, argv, printGrowth);
}
