// Line layout of one growing paragraph: appending one line of text to a block of N lines must
// cost the same whatever N is, since relayout starts at the first stale line. The peer in the
// same run is a full layout of the same block (every line rebuilt). At the end the time of an
// append per block size is printed, with its ratio to the full layout.
//
// Then a paragraph laid out once while it is short takes N spans more, as it does while a page
// loads, and is laid out again: the time per span must stay flat as N grows.
//
// Last, one text change in the middle of a table of N rows, relaid out, beside the same change in
// the middle of N paragraphs: a change must cost what it changes, not what the table holds.

#include "bench/gui_main.h"
#include "bench/step_timing.h"
#include "core/character_data_impl.h"
#include "core/element_impl.h"
#include "html/html_document_impl.h"
#include "rendering/line_breaker.h"
#include "rendering/render_block.h"
#include "rendering/render_canvas.h"
#include "style/css_style_selector.h"
#include "tools/common/page_styling.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <map>

namespace {

class BenchView : public orvelTools::HostView {
public:
    int visibleWidth() const override { return 800; }
    int visibleHeight() const override { return 600; }
    void scheduleRelayout(orvel::RenderObject*) override { }
    void scheduleRepaint(int, int, int, int, bool) override { }
};

// A page whose paragraph holds `lines` lines, each a short text ended by a line break.
class LinePage {
public:
    explicit LinePage(int lines)
        : document(new DOM::HTMLDocumentImpl(&view))
    {
        document->ref();
        QString markup = QStringLiteral("<body style='margin:0'><p id=p style='margin:0;width:400px'>");
        for (int i = 0; i < lines; ++i)
            markup += QStringLiteral("line %1 of the paragraph<br>").arg(i);
        markup += QStringLiteral("</p>");
        orvelTools::parseMarkupIntoDocument(document, QStringLiteral("http://127.0.0.1:1/lines.html"), markup);
        paragraph = document->getElementById(DOM::DOMString(QStringLiteral("p")));
        layOut();
    }
    ~LinePage()
    {
        orvel::lineLayoutState().reset();
        if (document->attached())
            document->detach();
        document->deref();
    }

    orvel::RenderBlock* block() const { return static_cast<orvel::RenderBlock*>(paragraph->renderer()); }
    void layOut()
    {
        if (document->renderer())
            static_cast<orvel::RenderCanvas*>(document->renderer())->layout();
    }
    void appendLine()
    {
        int code = 0;
        paragraph->appendChild(new DOM::TextImpl(document, DOM::DOMString(QStringLiteral("one more line"))), code);
        paragraph->appendChild(document->createElement(DOM::DOMString(QStringLiteral("br"))), code);
        document->updateRendering();
        layOut();
    }

    BenchView view;
    DOM::HTMLDocumentImpl* document;
    DOM::ElementImpl* paragraph = nullptr;
};

// Appends `spans` spans of one word each to the page's paragraph, then lays it out.
void appendSpansAndLayOut(LinePage& page, int spans)
{
    int code = 0;
    for (int i = 0; i < spans; ++i) {
        DOM::ElementImpl* span = page.document->createElement(DOM::DOMString(QStringLiteral("span")));
        page.paragraph->appendChild(span, code);
        span->appendChild(new DOM::TextImpl(page.document, DOM::DOMString(QStringLiteral("word "))), code);
    }
    page.document->updateRendering();
    page.layOut();
}

// N rows of one cell (table) or N paragraphs, each of a short text; the middle one's text changes.
class EditPage {
public:
    EditPage(int count, bool table)
        : document(new DOM::HTMLDocumentImpl(&view))
    {
        document->ref();
        QString markup = QStringLiteral("<body style='margin:0'>");
        if (table)
            markup += QStringLiteral("<table>");
        for (int i = 0; i < count; ++i) {
            const QString id = i == count / 2 ? QStringLiteral(" id=t") : QString();
            markup += table ? QStringLiteral("<tr><td%1>row %2</td></tr>").arg(id).arg(i)
                            : QStringLiteral("<p%1>paragraph %2</p>").arg(id).arg(i);
        }
        if (table)
            markup += QStringLiteral("</table>");
        orvelTools::parseMarkupIntoDocument(document, QStringLiteral("http://127.0.0.1:1/edit.html"), markup);
        text = static_cast<DOM::TextImpl*>(document->getElementById(DOM::DOMString(QStringLiteral("t")))->firstChild());
        layOut();
    }
    ~EditPage()
    {
        orvel::lineLayoutState().reset();
        if (document->attached())
            document->detach();
        document->deref();
    }
    void layOut()
    {
        if (document->renderer())
            static_cast<orvel::RenderCanvas*>(document->renderer())->layout();
    }
    void edit()
    {
        int code = 0;
        text->setData(DOM::DOMString(QStringLiteral("changed %1").arg(++edits)), code);
        document->updateRendering();
        layOut();
    }

    BenchView view;
    DOM::HTMLDocumentImpl* document;
    DOM::TextImpl* text = nullptr;
    int edits = 0;
};

std::map<int, double> s_tableEditNs;
std::map<int, double> s_paragraphEditNs;

template <bool Table> void BM_EditOne(benchmark::State& state)
{
    const int count = int(state.range(0));
    EditPage page(count, Table);
    (Table ? s_tableEditNs : s_paragraphEditNs)[count] = meanStepNs(state, [&] { page.edit(); });
    state.counters["count"] = count;
}

std::map<int, double> s_spansNs;
std::map<int, double> s_appendNs;
std::map<int, double> s_fullNs;

// Runs step once per iteration on a page of state.range(0) lines and records its mean time.
template <typename Step> void timeSteps(benchmark::State& state, std::map<int, double>& record, Step step)
{
    const int lines = int(state.range(0));
    LinePage page(lines);
    record[lines] = meanStepNs(state, [&] { step(page); });
    state.counters["lines"] = lines;
}

void BM_AppendLine(benchmark::State& state)
{
    timeSteps(state, s_appendNs, [](LinePage& page) { page.appendLine(); });
}

void BM_FullLayout(benchmark::State& state)
{
    timeSteps(state, s_fullNs, [](LinePage& page) {
        page.block()->markNeedsLayout(true);
        page.layOut();
    });
}

void BM_AppendSpans(benchmark::State& state)
{
    const int spans = int(state.range(0));
    QElapsedTimer timer;
    qint64 total = 0;
    qint64 count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LinePage page(1);
        state.ResumeTiming();
        timer.start();
        appendSpansAndLayOut(page, spans);
        total += timer.nsecsElapsed();
        ++count;
    }
    s_spansNs[spans] = count ? double(total) / count : 0;
    state.counters["spans"] = spans;
}

void printSummary()
{
    std::printf(
        "\nappending one line to a block of N lines (mean per append; full layout of the same block as peer)\n");
    std::printf("%10s %16s %16s %10s\n", "N", "append (us)", "full (us)", "ratio");
    for (const auto& [lines, append] : s_appendNs) {
        const double full = s_fullNs.count(lines) ? s_fullNs[lines] : 0;
        std::printf("%10d %16.1f %16.1f %10.4f\n", lines, append / 1000, full / 1000, full > 0 ? append / full : 0);
    }
    std::printf("\nappending N spans to a paragraph laid out before, then laying it out (mean per span)\n");
    std::printf("%10s %16s %16s\n", "N", "total (ms)", "per span (us)");
    for (const auto& [spans, ns] : s_spansNs)
        std::printf("%10d %16.1f %16.3f\n", spans, ns / 1e6, ns / 1000 / spans);
    std::printf("\none text change in the middle of N table rows, and of N paragraphs as peer (mean per change)\n");
    std::printf("%10s %16s %16s\n", "N", "table (us)", "paragraphs (us)");
    for (const auto& [count, table] : s_tableEditNs) {
        const double paragraphs = s_paragraphEditNs.count(count) ? s_paragraphEditNs[count] : 0;
        std::printf("%10d %16.1f %16.1f\n", count, table / 1000, paragraphs / 1000);
    }
}

} // namespace

BENCHMARK(BM_AppendLine)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_AppendSpans)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(BM_EditOne, true)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Iterations(10);
BENCHMARK_TEMPLATE(BM_EditOne, false)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(10);
BENCHMARK(BM_FullLayout)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Iterations(3);

int main(int argc, char** argv)
{
    return orvelBench::runWithApplication(argc, argv, printSummary);
}
