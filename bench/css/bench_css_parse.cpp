// CSS parsing throughput over the packaged style-sheet corpus, and the scanner alone over the same
// bytes, so that the cost of the grammar and the value parsing shows as a ratio.

#include "css/css_scanner.h"
#include "css/css_style_sheet_impl.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringList>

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

void BM_FullParse(benchmark::State& state)
{
    const Corpus& c = corpus();
    if (c.sheets.isEmpty()) {
        state.SkipWithError("corpus missing: install the packages of scripts/test-data-packages.txt");
        return;
    }
    for (auto _ : state) {
        for (const DOM::DOMString& sheet : c.sheets) {
            auto* styleSheet = new DOM::CSSStyleSheetImpl(static_cast<DOM::StyleBaseImpl*>(nullptr));
            styleSheet->ref();
            styleSheet->parseString(sheet, true);
            benchmark::DoNotOptimize(styleSheet->length());
            styleSheet->deref();
        }
    }
    state.SetBytesProcessed(state.iterations() * c.bytes);
    state.counters["peak_rss_KiB"] = double(peakRssKiB());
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
BENCHMARK(BM_FullToScannerRatio)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
