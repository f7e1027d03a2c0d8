// Loading a page through a part, as `orvel dump` does before it prints, against parsing the same
// bytes alone (decode, tokenize, build the tree, no view: what bench/parse measures), in the same
// run; and the dump tool as a whole process, plain and with --style, on the same page.
//
// The page is /usr/share/doc/nodejs/api/all.html (8.4 MB, Debian's nodejs package) unless files
// are named on the command line after the benchmark's own flags. The ratios are printed at the
// end: the load should stay within 3x the parse, `dump --style` within 2x the plain dump.
//
// Wall time on a shared machine is noisy; instruction counts are not. One step can be run alone
// under callgrind, after a warm-up on a small page so that first-use tables stay out of it:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*measuredStep*' \
//       build-bench/bench/orvel-bench-load --step=load|parse PAGE

#include "bench/process_run.h"
#include "bench/step_timing.h"
#include "core/document_impl.h"
#include "html/html_document_impl.h"
#include "part/orvel_part.h"
#include "settings/orvel_global.h"
#include "tools/common/page_loading.h"
#include "tools/common/page_parsing.h"
#include "tools/common/page_styling.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

const char* const s_defaultPage = "/usr/share/doc/nodejs/api/all.html";

QStringList& pagePaths()
{
    static QStringList paths;
    return paths;
}

const QByteArray& pageBytes(const QString& path)
{
    static std::map<QString, QByteArray> loaded;
    auto found = loaded.find(path);
    if (found == loaded.end()) {
        QFile file(path);
        found = loaded.emplace(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()).first;
    }
    return found->second;
}

// The parse alone: the road of the parse benchmark, bytes to a complete tree that is then freed.
void parseAlone(const QString& path)
{
    QString text = orvelTools::decodePage(pageBytes(path), QString());
    auto* document = new DOM::HTMLDocumentImpl(nullptr);
    document->ref();
    document->setURL(QUrl::fromLocalFile(path));
    // Read as text/html, the way the component reads these pages: a document made without one would take
    // them as served as XHTML.
    document->setHTMLRequested(true);
    orvelTools::parseHTMLPage(document, text);
    text = QString();
    benchmark::DoNotOptimize(document->firstChild());
    document->deref();
}

// The load as the dump tool makes it: a part with scripts off opens the file and runs until it has
// completed; the part goes with its document.
void loadThroughPart(const QString& path)
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.setJScriptEnabled(false);
    orvelTools::loadPage(part, QUrl::fromLocalFile(path), 10000);
    benchmark::DoNotOptimize(part.xmlDocImpl());
}

std::map<std::string, double> s_parseMs;
std::map<std::string, double> s_loadMs;
std::map<std::string, double> s_dumpMs;
std::map<std::string, double> s_styleDumpMs;

std::string pageName(const QString& path)
{
    return QFileInfo(path).fileName().toStdString();
}

void BM_ParseAlone(benchmark::State& state, const QString& path)
{
    if (pageBytes(path).isEmpty()) {
        state.SkipWithError("the page is missing");
        return;
    }
    s_parseMs[pageName(path)] = meanStepNs(state, [&] { parseAlone(path); }) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * pageBytes(path).size());
}

void BM_LoadThroughPart(benchmark::State& state, const QString& path)
{
    if (pageBytes(path).isEmpty()) {
        state.SkipWithError("the page is missing");
        return;
    }
    s_loadMs[pageName(path)] = meanStepNs(state, [&] { loadThroughPart(path); }) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * pageBytes(path).size());
}

// The dump tool as a whole process, its tree printed to nowhere.
void BM_DumpTool(benchmark::State& state, const QString& path, bool style)
{
    if (!QFileInfo::exists(path)) {
        state.SkipWithError("the page is missing");
        return;
    }
    QTemporaryDir home;
    std::vector<std::string> arguments {ORVEL_DUMP_PATH};
    if (style)
        arguments.push_back("--style");
    arguments.push_back(path.toStdString());
    double total = 0;
    orvelBench::timeRuns(state, path, [&] {
        const orvelBench::RunResult result = orvelBench::runProgram(arguments, home.path(), 600000);
        total += result.seconds;
        return result;
    });
    if (state.iterations())
        (style ? s_styleDumpMs : s_dumpMs)[pageName(path)] = total * 1e3 / double(state.iterations());
}

void printRatios()
{
    if (!s_parseMs.empty())
        std::printf("\n%-28s %12s %12s %8s\n", "page", "parse ms", "load ms", "ratio");
    for (const auto& [page, parse] : s_parseMs) {
        if (s_loadMs.count(page) && parse > 0)
            std::printf("%-28s %12.1f %12.1f %8.2f\n", page.c_str(), parse, s_loadMs[page], s_loadMs[page] / parse);
    }
    if (!s_dumpMs.empty())
        std::printf("\n%-28s %12s %12s %8s\n", "page", "dump ms", "--style ms", "ratio");
    for (const auto& [page, dump] : s_dumpMs) {
        if (s_styleDumpMs.count(page) && dump > 0)
            std::printf(
                "%-28s %12.1f %12.1f %8.2f\n", page.c_str(), dump, s_styleDumpMs[page], s_styleDumpMs[page] / dump);
    }
}

// One step, alone, for an instruction count (see the top of the file).
__attribute__((noinline)) void measuredStep(bool load, const QString& path)
{
    if (load)
        loadThroughPart(path);
    else
        parseAlone(path);
}

int runOneStep(const char* step)
{
    const bool load = std::strcmp(step, "load") == 0;
    if (!load && std::strcmp(step, "parse") != 0) {
        std::fprintf(stderr, "orvel-bench-load: --step takes load or parse\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString warmUp = dir.filePath(QStringLiteral("warm-up.html"));
    QFile file(warmUp);
    if (file.open(QIODevice::WriteOnly))
        file.write("<!DOCTYPE html><title>t</title><style>p { color: red }</style><p>text <b>bold</b>");
    file.close();
    // Not through measuredStep: callgrind counts every call of the function it toggles on.
    if (load)
        loadThroughPart(warmUp);
    else
        parseAlone(warmUp);
    for (const QString& path : qAsConst(pagePaths()))
        measuredStep(load, path);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const char* step = nullptr;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--step=", 7) == 0)
            step = argv[i] + 7;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    QApplication app(argc, argv);
    // Held for the whole run, as a running host holds it: each load measures the page, not the
    // engine's start-up.
    OrvelGlobal global;
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i)
        pagePaths().append(QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath());
    if (pagePaths().isEmpty())
        pagePaths().append(QString::fromLatin1(s_defaultPage));
    if (step)
        return runOneStep(step);
    for (const QString& path : qAsConst(pagePaths())) {
        const std::string name = pageName(path);
        benchmark::RegisterBenchmark(("BM_ParseAlone/" + name).c_str(), BM_ParseAlone, path)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_LoadThroughPart/" + name).c_str(), BM_LoadThroughPart, path)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_DumpTool/" + name).c_str(), BM_DumpTool, path, false)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_DumpToolStyle/" + name).c_str(), BM_DumpTool, path, true)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatios();
    return 0;
}
