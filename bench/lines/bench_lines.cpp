// Line layout of one growing paragraph: appending one line of text to a block of N lines must
// cost the same whatever N is, since relayout starts at the first stale line. The peer in the
// same run is a full layout of the same block (every line rebuilt). At the end the time of an
// append per block size is printed, with its ratio to the full layout.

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

void printSummary()
{
    std::printf(
        "\nappending one line to a block of N lines (mean per append; full layout of the same block as peer)\n");
    std::printf("%10s %16s %16s %10s\n", "N", "append (us)", "full (us)", "ratio");
    for (const auto& [lines, append] : s_appendNs) {
        const double full = s_fullNs.count(lines) ? s_fullNs[lines] : 0;
        std::printf("%10d %16.1f %16.1f %10.4f\n", lines, append / 1000, full / 1000, full > 0 ? append / full : 0);
    }
}

} // namespace

BENCHMARK(BM_AppendLine)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_FullLayout)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Iterations(3);

int main(int argc, char** argv)
{
    // Nothing is shown; the document still expects a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
