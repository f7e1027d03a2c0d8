// The view's scrolling keys on a large page: a 5 MB page of paragraphs with links and inline markup,
// loaded through a part into a shown view, scrolled to its end, then sent back to its top with
// Ctrl+Home, and for comparison with Home alone, which scrolls the same way. Both keys go through
// the page first (keydown, keypress and keyup); the view then scrolls. The two rows should be
// close: Ctrl adds nothing to what the view does, though it is let go before Home, as in quick
// typing. PageUp from the end is the same events with a scroll of one screen. The last row is Ctrl
// pressed alone, which shows the access-key labels with a fallback key for the page's 35,000
// links: its time should stay within a few times that of a key that scrolls.

#include "bench/gui_main.h"
#include "part/orvel_part.h"
#include "tools/common/page_loading.h"
#include "view/orvel_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

// About five megabytes of ordinary text.
QByteArray largePage()
{
    QByteArray markup = "<html><head><title>large</title></head><body>";
    const QByteArray paragraph = "<p>Some words of a paragraph, <a href='#p'>a link</a> and <b>bold</b> and "
                                 "<i>italic</i> words, then more text so that the line wraps once or twice "
                                 "in a window of the usual width.</p>\n";
    while (markup.size() < 5 * 1024 * 1024)
        markup += paragraph;
    return markup + "</body></html>";
}

class LargePage {
public:
    LargePage()
        : part(static_cast<QWidget*>(nullptr))
    {
        const QString path = dir.filePath(QStringLiteral("large.html"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(largePage()) < 0)
            return;
        file.close();
        part.widget()->resize(1024, 768);
        part.widget()->show();
        const orvelTools::LoadResult loaded = orvelTools::loadPage(part, QUrl::fromLocalFile(path), 60000);
        ok = !loaded.failed;
        part.view()->layout();
        QCoreApplication::processEvents();
        ok = ok && part.view()->contentsHeight() > 100000;
    }

    void toEnd()
    {
        QScrollBar* bar = part.view()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
    }

    // As a person types a chord quickly: Ctrl down, the key down, Ctrl up, the key up. A Ctrl key's
    // own event names the modifier state after it, as the window system reports it.
    void type(int key, Qt::KeyboardModifiers modifiers)
    {
        QWidget* target = part.view();
        const auto send = [target](QEvent::Type type, int code, Qt::KeyboardModifiers held) {
            QKeyEvent event(type, code, held);
            QCoreApplication::sendEvent(target, &event);
        };
        const bool control = modifiers & Qt::ControlModifier;
        if (control)
            send(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
        send(QEvent::KeyPress, key, modifiers);
        if (control)
            send(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
        send(QEvent::KeyRelease, key, Qt::NoModifier);
    }

    // Ctrl pressed and let go alone: the access-key labels, fallback keys for every link included.
    void showAccessKeys()
    {
        QWidget* target = part.view();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
        QCoreApplication::sendEvent(target, &release);
    }

    int labels() const { return part.view()->findChildren<QWidget*>(QStringLiteral("OrvelAccessKey")).size(); }

    int position() const { return part.view()->verticalScrollBar()->value(); }

    QTemporaryDir dir;
    OrvelPart part;
    bool ok = false;
};

LargePage& page()
{
    static LargePage shared;
    return shared;
}

void runKey(benchmark::State& state, int key, Qt::KeyboardModifiers modifiers)
{
    LargePage& large = page();
    if (!large.ok) {
        state.SkipWithError("the page did not load");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        large.toEnd();
        const int before = large.position();
        state.ResumeTiming();
        large.type(key, modifiers);
        state.PauseTiming();
        if (large.position() >= before) {
            state.SkipWithError("the key did not scroll");
            return;
        }
        // The repaint the scroll asked for belongs to the scroll.
        state.ResumeTiming();
        QCoreApplication::processEvents();
    }
}

void BM_CtrlHome(benchmark::State& state)
{
    runKey(state, Qt::Key_Home, Qt::ControlModifier);
}

void BM_Home(benchmark::State& state)
{
    runKey(state, Qt::Key_Home, Qt::NoModifier);
}

void BM_PageUp(benchmark::State& state)
{
    runKey(state, Qt::Key_PageUp, Qt::NoModifier);
}

void BM_AccessKeys(benchmark::State& state)
{
    LargePage& large = page();
    if (!large.ok) {
        state.SkipWithError("the page did not load");
        return;
    }
    for (auto _ : state) {
        large.showAccessKeys();
        state.PauseTiming();
        const bool shown = large.labels() > 0;
        large.part.view()->accessKeysTimeout();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("no labels were shown");
            return;
        }
    }
}

} // namespace

BENCHMARK(BM_CtrlHome)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Home)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageUp)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccessKeys)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return orvelBench::runWithApplication(argc, argv);
}
