// HTML parse throughput and peak memory over a corpus of real pages (a packaged HTML manual),
// against libxml2's HTML parser and Gumbo on the same bytes, in the same run.
//
// Each parser goes from the file's bytes to a complete tree that is then freed: Orvel decodes with
// its text decoder and builds an HTMLDocumentImpl through the HTML tokenizer and the tree builder
// (as orvel-dump does, without fetching the page's images: a parse alone loads nothing, and the loads
// would run in the event loop of whichever later page is parsed in slices; the posted events of the
// style-sheet loads it starts and cancels are delivered after each page), libxml2 sniffs the encoding
// itself, Gumbo takes the bytes as UTF-8.
//
// Peak memory is measured in a child process per parser (this program run again with
// --memory-child=NAME), so that no parser inherits another's heap: the child loads the corpus,
// parses one small page to warm up, resets its resident-set high-water mark, parses every page
// once (freeing each tree), and reports how far VmHWM rose above the resident set it started from.
//
// The engine's global registry (settings, caches, name tables) is held for the whole run, as a running
// component holds it: each page then measures parsing, not building and tearing down the engine.
//
// The corpus is every .html and .htm file below the folders and files named on the command line (after the
// benchmark's own flags), else below $ORVEL_BENCH_HTML_DIR, by default /usr/share/doc/python3/html.
//
// Two generated pages are parsed too, of 32,000 form controls and of 32,000 spans in the same markup
// shape: a quadratic cost per control shows as a time per byte far above the spans' one.

#include "html/html_document_impl.h"
#include "loader/doc_loader.h"
#include "settings/orvel_global.h"
#include "tools/common/page_parsing.h"

#include <benchmark/benchmark.h>

#include <gumbo.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const s_defaultCorpus = "/usr/share/doc/python3/html";
const char* const s_memoryChildFlag = "--memory-child=";

struct Page {
    QByteArray bytes;
    QUrl url;
};

struct Corpus {
    QString directory;
    std::vector<Page> pages;
    qint64 bytes = 0;
    qint64 largest = 0;
};

// Folders and files named on the command line.
QStringList& corpusArguments()
{
    static QStringList arguments;
    return arguments;
}

const Corpus& corpus()
{
    static const Corpus loaded = [] {
        Corpus c;
        QStringList roots = corpusArguments();
        if (roots.isEmpty())
            roots << (qEnvironmentVariableIsEmpty("ORVEL_BENCH_HTML_DIR")
                    ? QString::fromLatin1(s_defaultCorpus)
                    : qEnvironmentVariable("ORVEL_BENCH_HTML_DIR"));
        c.directory = roots.join(QLatin1Char(' '));
        QStringList paths;
        for (const QString& root : qAsConst(roots)) {
            if (QFileInfo(root).isFile()) {
                paths.append(root);
                continue;
            }
            QDirIterator it(root, {QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files,
                QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
            while (it.hasNext())
                paths.append(it.next());
        }
        paths.sort(); // the same order on every run
        paths.removeDuplicates();
        for (const QString& path : paths) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            Page page {file.readAll(), QUrl::fromLocalFile(path)};
            c.bytes += page.bytes.size();
            c.largest = std::max<qint64>(c.largest, page.bytes.size());
            c.pages.push_back(std::move(page));
        }
        return c;
    }();
    return loaded;
}

// ---- the three parsers: bytes in, a complete tree built and freed ----

// The road of orvel-dump: decode, then run the tokenizer until it reports the end of parsing (long
// pages continue in time slices from the event loop when a view drives them).
void parseOrvel(const Page& page)
{
    QString text = orvelTools::decodePage(page.bytes, QString());
    auto* document = new DOM::HTMLDocumentImpl(nullptr);
    document->ref();
    document->setURL(page.url);
    // Read as text/html, the way the component reads these pages: a document made without one would take
    // them as served as XHTML.
    document->setHTMLRequested(true);
    // The tree alone, as the other parsers build it: the page's images are not fetched and decoded.
    document->docLoader()->setAutoloadImages(false);
    orvelTools::parseHTMLPage(document, text);
    // As in the component, the decoded text goes once it is parsed, and the document after it.
    text = QString();
    benchmark::DoNotOptimize(document->firstChild());
    document->deref();
    // The loads the page started (its style sheets) are cancelled with the document; their jobs' queued
    // calls and their deletion wait for the event loop, which the benchmark does not run. They are
    // delivered here, as a component's event loop would before the next page, instead of piling up over
    // the pass (in memory, and in a queue that every deletion searches).
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void parseLibxml2(const Page& page)
{
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
    htmlDocPtr document = htmlReadMemory(page.bytes.constData(), page.bytes.size(), nullptr, nullptr, options);
    benchmark::DoNotOptimize(document);
    xmlFreeDoc(document);
}

void parseGumbo(const Page& page)
{
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.bytes.constData(), page.bytes.size());
    benchmark::DoNotOptimize(output->root);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
}

using ParseFunction = void (*)(const Page&);

struct Parser {
    const char* name;
    ParseFunction parse;
};

const Parser s_parsers[] = {
    {"orvel", parseOrvel},
    {"libxml2", parseLibxml2},
    {"gumbo", parseGumbo},
};

// ---- peak memory, in a child process per parser ----

long statusKiB(const char* field)
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long value = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            value = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return value;
}

// Writing 5 to clear_refs resets VmHWM to the current resident set.
bool resetHighWaterMark()
{
    FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs)
        return false;
    const bool written = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && written;
}

// Prints "<growth KiB> <start KiB> <peak KiB>" for the parser; a negative growth means unmeasured.
int runMemoryChild(const char* name)
{
    const Parser* parser = nullptr;
    for (const Parser& candidate : s_parsers)
        if (std::strcmp(candidate.name, name) == 0)
            parser = &candidate;
    const Corpus& c = corpus();
    if (!parser || c.pages.empty()) {
        std::printf("-1 0 0\n");
        return 1;
    }
    auto smallest = std::min_element(
        c.pages.begin(), c.pages.end(), [](const Page& a, const Page& b) { return a.bytes.size() < b.bytes.size(); });
    parser->parse(*smallest);
    if (!resetHighWaterMark()) {
        std::printf("-1 0 0\n");
        return 1;
    }
    const long start = statusKiB("VmRSS");
    for (const Page& page : c.pages)
        parser->parse(page);
    const long peak = statusKiB("VmHWM");
    std::printf("%ld %ld %ld\n", peak - start, start, peak);
    return 0;
}

// The growth of the resident set while the parser went through the corpus, in KiB (-1: unmeasured).
long peakGrowthKiB(const char* name)
{
    static std::map<std::string, long> measured;
    auto found = measured.find(name);
    if (found != measured.end())
        return found->second;
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    long growth = -1;
    if (length > 0) {
        self[length] = '\0';
        std::string command = std::string("'") + self + "' " + s_memoryChildFlag + name;
        for (const QString& argument : qAsConst(corpusArguments())) {
            QString quoted = argument;
            quoted.replace(QLatin1String("'"), QLatin1String("'\\''"));
            command += " '" + quoted.toStdString() + "'";
        }
        if (FILE* child = popen(command.c_str(), "r")) {
            if (std::fscanf(child, "%ld", &growth) != 1)
                growth = -1;
            pclose(child);
        }
    }
    measured[name] = growth;
    return growth;
}

// ---- the benchmarks ----

void BM_Parse(benchmark::State& state, const Parser* parser)
{
    const Corpus& c = corpus();
    if (c.pages.empty()) {
        state.SkipWithError("corpus missing: install the packages of scripts/bench-packages.txt");
        return;
    }
    const long growth = peakGrowthKiB(parser->name);
    for (auto _ : state) {
        for (const Page& page : c.pages)
            parser->parse(page);
    }
    state.SetBytesProcessed(state.iterations() * c.bytes);
    state.counters["pages"] = double(c.pages.size());
    state.counters["peak_rss_growth_MiB"] = growth < 0 ? -1.0 : growth / 1024.0;
}

// A page of 32,000 elements of one kind, each in a paragraph of its own with a little text.
Page generatedPage(bool controls)
{
    QByteArray body;
    for (int i = 0; i < 32000; ++i) {
        body += controls
            ? QByteArray("<p><input name=\"field") + QByteArray::number(i) + "\" value=\"v\"> text</p>\n"
            : QByteArray("<p><span class=\"field") + QByteArray::number(i) + "\" title=\"v\"> text</span></p>\n";
    }
    Page page {QByteArray("<!DOCTYPE html><html><head><meta charset=utf-8><title>generated</title></head><body><form>")
            + body + "</form></body></html>",
        QUrl(QStringLiteral("file:///generated.html"))};
    return page;
}

const Page& generated(bool controls)
{
    static const Page pages[2] = {generatedPage(false), generatedPage(true)};
    return pages[controls ? 1 : 0];
}

// The generated pages, whose time per byte is printed at the end for Orvel: controls against spans.
void BM_Generated(benchmark::State& state, const Parser* parser, bool controls)
{
    const Page& page = generated(controls);
    for (auto _ : state)
        parser->parse(page);
    state.SetBytesProcessed(state.iterations() * page.bytes.size());
}

// Records the throughput of each run, for the closing comparison.
class ComparingReporter : public benchmark::ConsoleReporter {
public:
    ComparingReporter()
        : benchmark::ConsoleReporter(OO_Tabular)
    {
    }

    // Keeps the rate of each run: the mean of the repetitions where there are aggregates, else the
    // average of the runs, so that --benchmark_report_aggregates_only works too.
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            if (run.error_occurred)
                continue;
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if (run.run_type != Run::RT_Iteration && !mean)
                continue;
            auto rate = run.counters.find("bytes_per_second");
            if (rate == run.counters.end())
                continue;
            Measured& measured = m_measured[run.run_name.function_name];
            if (mean) {
                measured.meanRate = rate->second.value;
            } else {
                measured.rateSum += rate->second.value;
                ++measured.runs;
            }
            auto growth = run.counters.find("peak_rss_growth_MiB");
            if (growth != run.counters.end())
                measured.peakMiB = growth->second.value;
        }
        benchmark::ConsoleReporter::ReportRuns(reports);
    }

    void printComparison() const
    {
        const Corpus& c = corpus();
        std::printf("\nCorpus: %s, %zu pages, %.1f MB (largest page %.2f MB)\n", qPrintable(c.directory),
            c.pages.size(), c.bytes / 1e6, c.largest / 1e6);
        std::printf("%-10s %10s %24s\n", "parser", "MB/s", "peak RSS growth (MiB)");
        std::map<std::string, double> speeds;
        for (const Parser& parser : s_parsers) {
            auto found = m_measured.find(std::string("BM_Parse/") + parser.name);
            if (found == m_measured.end())
                continue;
            const Measured& measured = found->second;
            const double rate = measured.meanRate >= 0 ? measured.meanRate
                : measured.runs > 0                    ? measured.rateSum / measured.runs
                                                       : -1;
            if (rate <= 0)
                continue;
            speeds[parser.name] = rate / 1e6;
            std::printf("%-10s %10.2f %24.1f\n", parser.name, speeds[parser.name], measured.peakMiB);
        }
        printGenerated();
        if (!speeds.count("orvel"))
            return;
        for (const char* other : {"libxml2", "gumbo"})
            if (speeds.count(other))
                std::printf("throughput Orvel/%s: %.2f\n", other, speeds["orvel"] / speeds[other]);
    }

    // Time per byte of the page of controls against the page of spans, for each parser.
    void printGenerated() const
    {
        for (const Parser& parser : s_parsers) {
            const double spans = rateOf(std::string("BM_Generated/") + parser.name + "/spans");
            const double controls = rateOf(std::string("BM_Generated/") + parser.name + "/controls");
            if (spans > 0 && controls > 0)
                std::printf("%s: time per byte, 32,000 controls / 32,000 spans: %.2f\n", parser.name, spans / controls);
        }
    }

    double rateOf(const std::string& name) const
    {
        auto found = m_measured.find(name);
        if (found == m_measured.end())
            return -1;
        const Measured& measured = found->second;
        return measured.meanRate >= 0 ? measured.meanRate : measured.runs > 0 ? measured.rateSum / measured.runs : -1;
    }

private:
    struct Measured {
        double meanRate = -1; // bytes a second
        double rateSum = 0;
        int runs = 0;
        double peakMiB = -1;
    };
    std::map<std::string, Measured> m_measured;
};

} // namespace

int main(int argc, char** argv)
{
    // The parser shows no window; the document still expects a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    xmlInitParser();

    if (argc >= 2 && std::strncmp(argv[1], s_memoryChildFlag, std::strlen(s_memoryChildFlag)) == 0) {
        const char* name = argv[1] + std::strlen(s_memoryChildFlag);
        for (int i = 2; i < argc; ++i)
            corpusArguments() << QString::fromLocal8Bit(argv[i]);
        // Only Orvel needs the application; the others' children stay free of it.
        std::unique_ptr<QApplication> app;
        const bool orvel = std::strcmp(name, "orvel") == 0;
        if (orvel) {
            app.reset(new QApplication(argc, argv));
            OrvelGlobal::ref();
        }
        const int status = runMemoryChild(name);
        if (orvel)
            OrvelGlobal::deref();
        return status;
    }

    QApplication app(argc, argv);
    OrvelGlobal::ref();
    for (const Parser& parser : s_parsers)
        benchmark::RegisterBenchmark((std::string("BM_Parse/") + parser.name).c_str(), BM_Parse, &parser)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    for (const Parser& parser : s_parsers) {
        for (bool controls : {false, true}) {
            const std::string name = std::string("BM_Generated/") + parser.name + (controls ? "/controls" : "/spans");
            benchmark::RegisterBenchmark(name.c_str(), BM_Generated, &parser, controls)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    // What is left after the benchmark's flags names the corpus.
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') {
            benchmark::ReportUnrecognizedArguments(argc, argv);
            return 1;
        }
        corpusArguments() << QString::fromLocal8Bit(argv[i]);
    }
    ComparingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printComparison();
    benchmark::Shutdown();
    OrvelGlobal::deref();
    xmlCleanupParser();
    return 0;
}
