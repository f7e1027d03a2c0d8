// CSS parsing throughput over the packaged style-sheet corpus, and the scanner alone over the same
// bytes, so that the cost of the grammar and the value parsing shows as a ratio; and css-tree (Debian's
// node-css-tree, scripts/bench-packages.txt) parsing the same files into its tree under node, in the
// same run, timed inside node so that the process start-up is left out. The throughput ratio of the
// full parse to css-tree's is printed at the end.

#include "css/css_scanner.h"
#include "css/css_style_sheet_impl.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

const char* const corpusFiles[] = {
    "/usr/share/nodejs/bootstrap/dist/css/bootstrap.css",
    "/usr/share/nodejs/bootstrap/dist/css/bootstrap.min.css",
    "/usr/share/nodejs/bootstrap/dist/css/bootstrap-grid.css",
    "/usr/share/nodejs/bootstrap/dist/css/bootstrap-reboot.css",
    "/usr/share/javascript/jquery-ui/themes/base/jquery-ui.css",
    "/usr/share/javascript/jquery-ui/themes/base/theme.css",
};

struct Corpus {
    QList<DOM::DOMString> sheets;
    QStringList paths;
    qint64 bytes = 0;
};

const Corpus& corpus()
{
    static const Corpus loaded = [] {
        Corpus c;
        for (const char* path : corpusFiles) {
            QFile file(QString::fromLatin1(path));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray data = file.readAll();
            c.bytes += data.size();
            c.sheets.append(DOM::DOMString(QString::fromUtf8(data)));
            c.paths.append(QString::fromLatin1(path));
        }
        return c;
    }();
    return loaded;
}

long peakRssKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_ScannerOnly(benchmark::State& state)
{
    const Corpus& c = corpus();
    if (c.sheets.isEmpty()) {
        state.SkipWithError("corpus missing: install the packages of scripts/test-data-packages.txt");
        return;
    }
    for (auto _ : state) {
        for (const DOM::DOMString& sheet : c.sheets) {
            DOM::CSSScanner scanner;
            scanner.setInput("", sheet, "");
            DOM::CSSTokenValue value;
            int tokens = 0;
            while (scanner.nextToken(&value) != 0)
                ++tokens;
            benchmark::DoNotOptimize(tokens);
        }
    }
    state.SetBytesProcessed(state.iterations() * c.bytes);
}

// Mean seconds of one pass over the corpus, by parser.
double s_fullParseSeconds = 0;
double s_cssTreeSeconds = 0;

void BM_FullParse(benchmark::State& state)
{
    const Corpus& c = corpus();
    if (c.sheets.isEmpty()) {
        state.SkipWithError("corpus missing: install the packages of scripts/test-data-packages.txt");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const DOM::DOMString& sheet : c.sheets) {
            auto* styleSheet = new DOM::CSSStyleSheetImpl(static_cast<DOM::StyleBaseImpl*>(nullptr));
            styleSheet->ref();
            styleSheet->parseString(sheet, true);
            benchmark::DoNotOptimize(styleSheet->length());
            styleSheet->deref();
        }
    }
    s_fullParseSeconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
    state.SetBytesProcessed(state.iterations() * c.bytes);
    state.counters["peak_rss_KiB"] = double(peakRssKiB());
}

const char* const s_cssTreeDirectory = "/usr/share/nodejs/css-tree";

// css-tree parses every sheet of the corpus as many times as the benchmark asks, after 30 passes for its
// compiler to settle, and node prints each pass's time in nanoseconds, one a line. Its collector makes
// the passes uneven on a loaded machine: the median pass goes into the ratio.
void BM_CssTree(benchmark::State& state)
{
    const Corpus& c = corpus();
    if (c.sheets.isEmpty()) {
        state.SkipWithError("corpus missing: install the packages of scripts/test-data-packages.txt");
        return;
    }
    QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        node = QStandardPaths::findExecutable(QStringLiteral("nodejs"));
    if (node.isEmpty() || !QFile::exists(QString::fromLatin1(s_cssTreeDirectory))) {
        state.SkipWithError("node or node-css-tree is not installed (scripts/bench-packages.txt)");
        return;
    }
    const benchmark::IterationCount runs = state.max_iterations;
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("css-tree.js"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write node's script");
        return;
    }
    file.write(QStringLiteral("const csstree = require('%1');\nconst fs = require('fs');\n"
                              "const sheets = process.argv.slice(2).map(f => fs.readFileSync(f, 'utf8'));\n"
                              "for (let w = 0; w < 30; w++) for (const s of sheets) csstree.parse(s);\n"
                              "const times = [];\nfor (let r = 0; r < %2; r++) {\n"
                              "    const start = process.hrtime.bigint();\n"
                              "    for (const s of sheets) csstree.parse(s);\n"
                              "    times.push(Number(process.hrtime.bigint() - start));\n}\n"
                              "console.log(times.join('\\n'));\n")
                   .arg(QString::fromLatin1(s_cssTreeDirectory))
                   .arg(qlonglong(runs))
                   .toUtf8());
    file.close();
    QProcess process;
    // What css-tree needs besides itself is packaged beside it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NODE_PATH"), QStringLiteral("/usr/share/nodejs"));
    process.setProcessEnvironment(environment);
    process.start(node, QStringList {script} + c.paths);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        state.SkipWithError(
            qPrintable(QStringLiteral("node failed: %1").arg(QString::fromLocal8Bit(process.readAllStandardError()))));
        return;
    }
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    if (lines.size() != int(runs)) {
        state.SkipWithError("node printed no time for some passes");
        return;
    }
    int next = 0;
    std::vector<double> passes;
    for (auto _ : state) {
        const double seconds = lines.at(next++).toDouble() * 1e-9;
        passes.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    std::sort(passes.begin(), passes.end());
    s_cssTreeSeconds = passes.empty() ? 0 : passes[passes.size() / 2];
    state.SetBytesProcessed(state.iterations() * c.bytes);
}

// Runs both over the same bytes in one run and reports how many times slower the full parse is.
void BM_FullToScannerRatio(benchmark::State& state)
{
    const Corpus& c = corpus();
    if (c.sheets.isEmpty()) {
        state.SkipWithError("corpus missing: install the packages of scripts/test-data-packages.txt");
        return;
    }
    double scanSeconds = 0;
    double parseSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (const DOM::DOMString& sheet : c.sheets) {
            DOM::CSSScanner scanner;
            scanner.setInput("", sheet, "");
            DOM::CSSTokenValue value;
            while (scanner.nextToken(&value) != 0) { }
        }
        auto middle = std::chrono::steady_clock::now();
        for (const DOM::DOMString& sheet : c.sheets) {
            auto* styleSheet = new DOM::CSSStyleSheetImpl(static_cast<DOM::StyleBaseImpl*>(nullptr));
            styleSheet->ref();
            styleSheet->parseString(sheet, true);
            styleSheet->deref();
        }
        auto end = std::chrono::steady_clock::now();
        scanSeconds += std::chrono::duration<double>(middle - start).count();
        parseSeconds += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["full_to_scanner"] = scanSeconds > 0 ? parseSeconds / scanSeconds : 0;
    state.counters["corpus_bytes"] = double(c.bytes);
}

} // namespace

BENCHMARK(BM_ScannerOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CssTree)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullToScannerRatio)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // For the peer's process.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Throughput against css-tree's: its time for the corpus over ours (2 is twice as fast).
    if (s_fullParseSeconds > 0 && s_cssTreeSeconds > 0)
        std::printf("throughput Orvel/css-tree: %.2f (%.2f ms against %.2f ms a pass over %lld bytes)\n",
            s_cssTreeSeconds / s_fullParseSeconds, s_fullParseSeconds * 1e3, s_cssTreeSeconds * 1e3,
            static_cast<long long>(corpus().bytes));
    return 0;
}
