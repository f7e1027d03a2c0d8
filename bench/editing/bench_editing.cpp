// Typing into an editable document: 10,000 characters typed at the end of the content and then
// deleted again with Backspace, in documents of growing size up to 1 MB. The time per keystroke
// must not grow with the document; the summary prints the mean keystroke per size, its ratio to
// the smallest document, and the curve inside each run (mean per tenth of the keystrokes).

#include "bench/gui_main.h"
#include "core/character_data_impl.h"
#include "core/element_impl.h"
#include "editing/editor.h"
#include "html/html_document_impl.h"
#include "part/editing_context.h"
#include "rendering/line_breaker.h"
#include "rendering/render_canvas.h"
#include "tools/common/page_styling.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <cstdio>
#include <map>
#include <vector>

namespace {

// A component that shows the bench's document.
class BenchPart : public OrvelPart {
public:
    ScriptProxy* jScript() override { return nullptr; }
    DOM::NodeImpl* ownerFrameElement() const override { return nullptr; }
    DOM::EventListener* createHTMLEventListener(const QString&, const QString&, DOM::NodeImpl*, bool) override
    {
        return nullptr;
    }
    DOM::DocumentImpl* xmlDocImpl() const override { return shown; }
    DOM::DocumentImpl* shown = nullptr;
};

// Lays the document out whenever an edit asks for it, as the real view does.
class BenchView : public OrvelView {
public:
    OrvelPart* part() const override { return const_cast<BenchPart*>(&m_part); }
    int contentsX() const override { return 0; }
    int contentsY() const override { return 0; }
    int visibleWidth() const override { return 800; }
    int visibleHeight() const override { return 600; }
    void revertTransforms(int&, int&) const override { }
    void contentsToViewport(int x, int y, int& vx, int& vy) const override
    {
        vx = x;
        vy = y;
    }
    void scheduleRelayout(orvel::RenderObject*) override { }
    void scheduleRepaint(int, int, int, int, bool) override { }
    void layout() override
    {
        if (m_part.shown && m_part.shown->renderer())
            m_part.shown->renderer()->layout();
    }
    BenchPart m_part;
};

// An editable page of about `bytes` bytes of text in paragraphs of 100 characters.
class EditablePage {
public:
    explicit EditablePage(int bytes)
        : document(new DOM::HTMLDocumentImpl(&view))
    {
        document->ref();
        view.m_part.shown = document;
        QString markup = QStringLiteral("<body style='margin:0'><div id=e contenteditable style='width:600px'>");
        const QString line = QStringLiteral("a paragraph of editable text that is about one hundred characters long, "
                                            "in words of some length.");
        for (int written = 0; written < bytes; written += line.size())
            markup += QStringLiteral("<p>") + line + QStringLiteral("</p>");
        markup += QStringLiteral("<p id=last>end</p></div>");
        orvelTools::parseMarkupIntoDocument(document, QStringLiteral("http://127.0.0.1:1/editing.html"), markup);
        document->updateLayout();
        view.layout();
        DOM::NodeImpl* text = document->getElementById(DOM::DOMString(QStringLiteral("last")))->firstChild();
        view.m_part.setCaret(DOM::Selection(DOM::Position(text, 3)));
    }
    ~EditablePage()
    {
        view.m_part.editorContext()->reset();
        view.m_part.shown = nullptr;
        orvel::lineLayoutState().reset();
        if (document->attached())
            document->detach();
        document->deref();
    }

    void key(int key, const QString& text = QString())
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        view.m_part.editor()->handleKeyEvent(&event);
    }

    BenchView view;
    DOM::HTMLDocumentImpl* document;
};

constexpr int keystrokes = 10000;

struct Curve {
    double meanNs = 0;
    std::vector<double> tenths;
};
std::map<int, Curve> s_typing;
std::map<int, Curve> s_deleting;

// Times each keystroke and keeps the mean and the mean of every tenth.
template <typename Key> Curve timeKeystrokes(Key key)
{
    std::vector<qint64> times;
    times.reserve(keystrokes);
    QElapsedTimer timer;
    for (int i = 0; i < keystrokes; ++i) {
        timer.start();
        key(i);
        times.push_back(timer.nsecsElapsed());
    }
    Curve curve;
    double total = 0;
    for (int tenth = 0; tenth < 10; ++tenth) {
        double sum = 0;
        const int from = tenth * keystrokes / 10;
        const int to = (tenth + 1) * keystrokes / 10;
        for (int i = from; i < to; ++i)
            sum += double(times[i]);
        curve.tenths.push_back(sum / (to - from));
        total += sum;
    }
    curve.meanNs = total / keystrokes;
    return curve;
}

void BM_TypeThenDelete(benchmark::State& state)
{
    const int bytes = int(state.range(0));
    for (auto _ : state) {
        EditablePage page(bytes);
        s_typing[bytes] = timeKeystrokes([&page](int i) {
            // A space now and then, so the text wraps into lines of words.
            if (i % 7 == 6)
                page.key(Qt::Key_Space, QStringLiteral(" "));
            else
                page.key(Qt::Key_A, QStringLiteral("a"));
        });
        s_deleting[bytes] = timeKeystrokes([&page](int) { page.key(Qt::Key_Backspace); });
    }
    state.counters["bytes"] = bytes;
}

void printCurves(const char* title, const std::map<int, Curve>& curves)
{
    std::printf("\n%s: mean per keystroke (us), ratio to the smallest document, and the mean per tenth\n", title);
    const double base = curves.empty() ? 0 : curves.begin()->second.meanNs;
    for (const auto& [bytes, curve] : curves) {
        std::printf("%9d bytes %10.1f %7.2f  |", bytes, curve.meanNs / 1000, base > 0 ? curve.meanNs / base : 0);
        for (double tenth : curve.tenths)
            std::printf(" %8.1f", tenth / 1000);
        std::printf("\n");
    }
}

} // namespace

BENCHMARK(BM_TypeThenDelete)
    ->Arg(16 * 1024)
    ->Arg(128 * 1024)
    ->Arg(1024 * 1024)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv)
{
    return orvelBench::runWithApplication(argc, argv, [] {
        printCurves("typing 10,000 characters", s_typing);
        printCurves("deleting them with Backspace", s_deleting);
    });
}
