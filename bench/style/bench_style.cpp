// Style resolution of generated documents against 500 rules taken from the packaged style-sheet
// corpus: the time per element must stay flat as the document grows.
//
// Two shapes: a page of nested sections (BM_StyleResolution), and a single-page API reference of 10,000 to
// 200,000 elements, most of them children of one element, as large generated references are
// (BM_ReferenceStyle styles every element as the document does; BM_ReferenceQueries reads every element's
// computed style as `orvel dump --style` does; BM_ReferenceParse parses the same page, to set styling against).
// At the end the median time per element and the marginal cost per element between two sizes are printed:
// the fixed set-up of the sheet hides the latter in small sizes. BM_ReferenceMemory weighs the heap the page
// takes unstyled, styled, and styled with every computed-style query answered, and prints the ratios.

#include "core/document_impl.h"
#include "css/css_rule_impl.h"
#include "css/css_style_sheet_impl.h"
#include "html/html_document_impl.h"
#include "part/orvel_part.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "style/css_style_selector.h"
#include "tools/common/page_layout.h"
#include "tools/common/page_loading.h"
#include "tools/common/page_parsing.h"
#include "tools/common/page_styling.h"
#include "view/orvel_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const corpusFiles[] = {
    "/usr/share/nodejs/bootstrap/dist/css/bootstrap.css",
    "/usr/share/javascript/jquery-ui/themes/base/jquery-ui.css",
};
constexpr int ruleCount = 500;

// The first 500 style rules of the corpus (as written, selectors and declarations), and the
// class names their selectors use, which the generated documents draw from.
struct Rules {
    QString text;
    QStringList classes;
};

const Rules& rules()
{
    static const Rules loaded = [] {
        Rules r;
        QString corpus;
        for (const char* path : corpusFiles) {
            QFile file(QString::fromLatin1(path));
            if (file.open(QIODevice::ReadOnly))
                corpus += QString::fromUtf8(file.readAll());
        }
        if (corpus.isEmpty())
            return r;
        auto* sheet = new DOM::CSSStyleSheetImpl(static_cast<DOM::StyleBaseImpl*>(nullptr));
        sheet->ref();
        sheet->parseString(DOM::DOMString(corpus), true);
        QSet<QString> classes;
        int taken = 0;
        static const QRegularExpression className(QStringLiteral("\\.([A-Za-z][A-Za-z0-9_-]*)"));
        for (unsigned i = 0; i < sheet->length() && taken < ruleCount; ++i) {
            DOM::StyleBaseImpl* item = sheet->item(i);
            if (!item->isRule() || static_cast<DOM::CSSRuleImpl*>(item)->type() != DOM::CSSRuleImpl::STYLE_RULE)
                continue;
            const QString ruleText = static_cast<DOM::CSSRuleImpl*>(item)->cssText().string();
            r.text += ruleText + QLatin1Char('\n');
            auto matches = className.globalMatch(ruleText.left(ruleText.indexOf(QLatin1Char('{'))));
            while (matches.hasNext())
                classes.insert(matches.next().captured(1));
            ++taken;
        }
        sheet->deref();
        r.classes = classes.values();
        std::sort(r.classes.begin(), r.classes.end());
        return r;
    }();
    return loaded;
}

// A page of the given number of elements: sections of nested divs, lists, paragraphs, links
// and inputs, with classes of the corpus spread over them, the same shape at every size.
QString generatedPage(int elements)
{
    const Rules& r = rules();
    QString body;
    int made = 0;
    int next = 0;
    auto cls = [&] { return r.classes.isEmpty() ? QString() : r.classes.at((next++ * 7) % r.classes.size()); };
    while (made < elements) {
        body += QStringLiteral("<div class=\"%1\"><div class=\"%2\"><ul class=\"%3\">").arg(cls(), cls(), cls());
        for (int i = 0; i < 4; ++i)
            body += QStringLiteral("<li class=\"%1\"><a href=\"#%2\" class=\"%3\">x</a></li>")
                        .arg(cls())
                        .arg(made + i)
                        .arg(cls());
        body += QStringLiteral("</ul><p class=\"%1\">text <span class=\"%2\">y</span></p>"
                               "<input class=\"%3\" type=text><button class=\"%4 %5\">b</button></div></div>")
                    .arg(cls(), cls(), cls(), cls(), cls());
        made += 16;
    }
    return QStringLiteral("<!DOCTYPE html><html><head><style>") + r.text + QStringLiteral("</style></head><body>")
        + body + QStringLiteral("</body></html>");
}

// A single-page API reference: a navigation bar, then one entry after the other as siblings in the main
// block: a heading with its anchor, a definition list with the signature, the description and a code sample.
// Thirteen elements an entry.
QString referencePage(int elements)
{
    const Rules& r = rules();
    int next = 0;
    auto cls = [&] { return r.classes.isEmpty() ? QString() : r.classes.at((next++ * 11) % r.classes.size()); };
    QString body = QStringLiteral("<nav class=\"%1\"><ul class=\"%2\"><li><a href=\"#top\">Index</a></li></ul></nav>"
                                  "<main class=\"%3\">")
                       .arg(cls(), cls(), cls());
    for (int made = 0, entry = 0; made < elements; made += 13, ++entry) {
        body += QStringLiteral("<h3 id=\"f%1\" class=\"%2\"><code>function%1</code><a class=\"%3\" href=\"#f%1\">#</a>"
                               "</h3><dl class=\"%4\"><dt><code class=\"%5\">function%1(value, options)</code> "
                               "<em>returns</em></dt><dd><p class=\"%6\">Takes <code>value</code> and gives it back, "
                               "see <a href=\"#f%7\">function%7</a>.</p><pre class=\"%8\"><span class=\"%9\">call()"
                               "</span></pre></dd></dl>\n")
                    .arg(entry)
                    .arg(cls(), cls(), cls(), cls(), cls())
                    .arg(entry / 2)
                    .arg(cls(), cls());
    }
    return QStringLiteral("<!DOCTYPE html><html><head><style>") + r.text + QStringLiteral("</style></head><body>")
        + body + QStringLiteral("</main></body></html>");
}

// Seconds per iteration of each benchmark family and size, for the closing summary.
std::map<std::string, std::map<int, std::vector<double>>>& samples()
{
    static std::map<std::string, std::map<int, std::vector<double>>> all;
    return all;
}

int elementCount(DOM::NodeImpl* node)
{
    int count = 0;
    for (DOM::NodeImpl* n = node; n; n = n->traverseNextNode(node))
        count += n->isElementNode() ? 1 : 0;
    return count;
}

// Whether the corpus is there (else the benchmark is skipped); the default sheets are made findable.
bool readyToStyle(benchmark::State& state)
{
    if (rules().text.isEmpty()) {
        state.SkipWithError("corpus missing: install the packages of scripts/test-data-packages.txt");
        return false;
    }
    return true;
}

void BM_StyleResolution(benchmark::State& state)
{
    if (!readyToStyle(state))
        return;
    orvelTools::HostView view;
    auto* document = new DOM::HTMLDocumentImpl(&view);
    document->ref();
    document->chooseParseMode();
    orvelTools::parseHTMLPage(document, generatedPage(int(state.range(0))));
    const int elements = elementCount(document);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The document's selector is dropped so that each pass builds it again from the sheets.
        document->recreateStyleSelector();
        orvelTools::PageStyles styles(document);
        const auto end = std::chrono::steady_clock::now();
        seconds += std::chrono::duration<double>(end - start).count();
        benchmark::DoNotOptimize(styles.selector());
    }
    state.counters["elements"] = elements;
    state.counters["rules"] = ruleCount;
    state.counters["ns_per_element"] = seconds * 1e9 / (double(state.iterations()) * elements);
    document->deref();
}

// A page whose script makes levels divs, each appended to the one made before it.
QByteArray nestingPage(int levels)
{
    return "<!DOCTYPE html><html><head><title>nest</title></head><body><div id=top></div><script>\n"
           "var last = document.getElementById('top');\n"
           "for (var i = 0; i < "
        + QByteArray::number(levels)
        + "; i++) { var d = document.createElement('div'); last.appendChild(d); last = d; }\n"
          "last.appendChild(document.createTextNode('deep'));\n"
          "</script></body></html>\n";
}

// The whole load as the dump tool's script run does it: parse, the script's insertions, style and
// layout. Out of line, so that a profiler can be told to count this step alone.
Q_NEVER_INLINE std::unique_ptr<OrvelPart> loadScriptedPage(const QString& path)
{
    auto part = std::make_unique<OrvelPart>(static_cast<QWidget*>(nullptr));
    part->view()->closeChildDialogs();
    orvelTools::prepareViewForLoad(part->view(), 1024);
    orvelTools::loadPage(*part, QUrl::fromLocalFile(path), 10000);
    if (DOM::DocumentImpl* document = part->xmlDocImpl())
        orvelTools::layOutForDump(document, part->view(), 1024, orvelTools::Relayout::WhenStale);
    return part;
}

// Style resolution alone is flat in the depth of the tree; this row shows what a deep tree costs
// the rest of a load, the part's teardown left out.
void BM_ScriptNestingLoad(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nesting.html"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(nestingPage(int(state.range(0)))) < 0) {
        state.SkipWithError("the page could not be written");
        return;
    }
    file.close();
    // A run slowed down by a profiler would ask whether to stop the long script and wait for a
    // person: it goes on, so that the insertions measured are all made.
    ZMessageBox::setTestHook([](const ZMessageBox::Request&) {
        ZMessageBox::Answer answer;
        answer.button = ZMessageBox::SecondaryAction;
        return answer;
    });
    int elements = 0;
    for (auto _ : state) {
        std::unique_ptr<OrvelPart> part = loadScriptedPage(path);
        state.PauseTiming();
        elements = part->xmlDocImpl() ? elementCount(part->xmlDocImpl()) : 0;
        part.reset();
        state.ResumeTiming();
    }
    ZMessageBox::setTestHook(ZMessageBox::TestHook());
    state.counters["elements"] = elements;
}

enum class ReferencePass { Parse, Style, Queries };

// The reference page of the given size; made once per size, as making it takes longer than styling it.
const QString& referenceText(int elements)
{
    static std::map<int, QString> pages;
    QString& page = pages[elements];
    if (page.isEmpty())
        page = referencePage(elements);
    return page;
}

DOM::HTMLDocumentImpl* parsedReference(orvelTools::HostView* view, int size)
{
    auto* document = new DOM::HTMLDocumentImpl(view);
    document->ref();
    document->chooseParseMode();
    orvelTools::parseHTMLPage(document, referenceText(size));
    return document;
}

void BM_Reference(benchmark::State& state, ReferencePass pass, const char* family)
{
    if (!readyToStyle(state))
        return;
    orvelTools::HostView view;
    const int size = int(state.range(0));
    DOM::HTMLDocumentImpl* document = pass == ReferencePass::Parse ? nullptr : parsedReference(&view, size);
    int elements = document ? elementCount(document) : 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (pass == ReferencePass::Parse) {
            // Parsed and freed, as the dump tool does; the count is taken out of the time.
            DOM::HTMLDocumentImpl* parsed = parsedReference(&view, size);
            const auto counting = std::chrono::steady_clock::now();
            elements = elementCount(parsed);
            const auto counted = std::chrono::steady_clock::now();
            parsed->deref();
            const auto end = std::chrono::steady_clock::now();
            samples()[family][elements].push_back(
                std::chrono::duration<double>(end - start - (counted - counting)).count());
            continue;
        } else {
            document->recreateStyleSelector();
            orvelTools::PageStyles styles(document);
            if (pass == ReferencePass::Queries) {
                for (DOM::NodeImpl* n = document; n; n = n->traverseNextNode(document)) {
                    if (n->isElementNode())
                        benchmark::DoNotOptimize(styles.queryStyleOf(n));
                }
            }
            benchmark::DoNotOptimize(styles.selector());
        }
        const auto end = std::chrono::steady_clock::now();
        samples()[family][elements].push_back(std::chrono::duration<double>(end - start).count());
    }
    state.counters["elements"] = elements;
    state.counters["bytes"] = double(referenceText(size).size());
    if (document)
        document->deref();
}

// Bytes the allocator has handed out and not had back.
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

struct MemorySample {
    int elements = 0;
    double unstyled = 0;
    double styled = 0;
    double queried = 0;
};

std::vector<MemorySample>& memorySamples()
{
    static std::vector<MemorySample> all;
    return all;
}

// The heap of the parsed page, then of the page with every element styled, then with every computed-style
// query answered as well; each measured from before the page was parsed. The sheets are made (and the
// default sheets loaded) once beforehand, so that what is weighed is what the page costs.
void BM_ReferenceMemory(benchmark::State& state)
{
    if (!readyToStyle(state))
        return;
    orvelTools::HostView view;
    const int size = int(state.range(0));
    referenceText(size);
    {
        DOM::HTMLDocumentImpl* warm = parsedReference(&view, 10000);
        {
            orvelTools::PageStyles styles(warm);
        }
        warm->deref();
    }
    malloc_trim(0);
    MemorySample sample;
    for (auto _ : state) {
        const double before = heapInUse();
        DOM::HTMLDocumentImpl* document = parsedReference(&view, size);
        sample.elements = elementCount(document);
        sample.unstyled = heapInUse() - before;
        {
            orvelTools::PageStyles styles(document);
            sample.styled = heapInUse() - before;
            for (DOM::NodeImpl* n = document; n; n = n->traverseNextNode(document)) {
                if (n->isElementNode())
                    benchmark::DoNotOptimize(styles.queryStyleOf(n));
            }
            sample.queried = heapInUse() - before;
        }
        document->deref();
    }
    state.counters["elements"] = sample.elements;
    state.counters["unstyled_MB"] = sample.unstyled / 1e6;
    state.counters["styled_ratio"] = sample.styled / sample.unstyled;
    state.counters["queried_ratio"] = sample.queried / sample.unstyled;
    memorySamples().push_back(sample);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void printSummary()
{
    for (const auto& family : samples()) {
        std::printf("\n%s: elements, median ms, ns per element, marginal ns per element since the size before\n",
            family.first.c_str());
        int lastElements = 0;
        double lastSeconds = 0;
        for (const auto& size : family.second) {
            const double seconds = median(size.second);
            std::printf("  %8d %10.1f %10.0f", size.first, seconds * 1e3, seconds * 1e9 / size.first);
            if (lastElements)
                std::printf(" %10.0f", (seconds - lastSeconds) * 1e9 / (size.first - lastElements));
            std::printf("\n");
            lastElements = size.first;
            lastSeconds = seconds;
        }
    }
    if (!memorySamples().empty()) {
        std::printf("\nreference memory: elements, unstyled MB, styled MB, styled/unstyled, with queries MB, "
                    "with queries/unstyled\n");
        for (const MemorySample& m : memorySamples()) {
            std::printf("  %8d %8.1f %8.1f %8.2f %8.1f %8.2f\n", m.elements, m.unstyled / 1e6, m.styled / 1e6,
                m.styled / m.unstyled, m.queried / 1e6, m.queried / m.unstyled);
        }
    }
    const auto& all = samples();
    const auto parse = all.find("reference parse");
    const auto style = all.find("reference style");
    const auto queries = all.find("reference queries");
    if (parse == all.end())
        return;
    std::printf("\nelements, style/parse, queries/parse\n");
    for (const auto& size : parse->second) {
        const double parsed = median(size.second);
        std::printf("  %8d", size.first);
        for (const auto& other : {style, queries}) {
            if (other != all.end() && other->second.count(size.first))
                std::printf(" %8.2f", median(other->second.at(size.first)) / parsed);
            else
                std::printf(" %8s", "-");
        }
        std::printf("\n");
    }
}

} // namespace

BENCHMARK(BM_StyleResolution)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptNestingLoad)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);
// 260,000 elements make a page of about 8 MB.
BENCHMARK(BM_ReferenceMemory)->Arg(50000)->Arg(260000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Nothing is shown; the document still expects a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const struct {
        const char* benchmark;
        const char* name;
        ReferencePass pass;
    } passes[] = {
        {"BM_ReferenceParse", "reference parse", ReferencePass::Parse},
        {"BM_ReferenceStyle", "reference style", ReferencePass::Style},
        {"BM_ReferenceQueries", "reference queries", ReferencePass::Queries},
    };
    for (const auto& pass : passes) {
        auto* registered = benchmark::RegisterBenchmark(pass.benchmark, BM_Reference, pass.pass, pass.name);
        for (int size : {10000, 25000, 50000, 100000, 200000})
            registered->Arg(size);
        // A single pass moves by tens of percent on a shared machine: the medians are taken over eleven.
        registered->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(11)->ReportAggregatesOnly(true);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
