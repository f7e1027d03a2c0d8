// Layout and paint of whole pages, in process and as whole programs.
//
// In process: generated pages of 1 to 16 copies of one block of ordinary content (headings, wrapped
// paragraphs with inline markup, a float, a list, a table, a preformatted block) and a sample of the
// parse benchmark's corpus (the Python manual of scripts/bench-packages.txt), each loaded once
// through a part as the render tool does, then laid out afresh (the width changes by one pixel each
// time, so every line is rebuilt) or painted through the root layer, either whole into one image
// or as a view scrolled through it paints it, one visible area after the other. The time per
// render object should stay flat as the generated page grows; the curve is printed at the end.
//
// Whole programs: `orvel-render` against firefox-esr on real pages (a small one, one of about 1 MB and
// Node.js's 8.4 MB single-page reference) in the same run, with wall time and the peak resident and
// proportional sets summed over each run's processes. Firefox twice: cold (`--headless --screenshot`,
// a fresh profile, the window as tall as our document) and warm (a browser already running on a
// 15 KB page loads the page: one navigation of its remote control, timed to its answer once the
// page has loaded, with the memory of all its processes meanwhile); and against NetSurf's framebuffer front end
// (netsurf-fb on its memory surface, the same window), which never exits by itself: its run ends
// at the first redraw its verbose log shows after the page is done.
//
// Small changes: one text change in the middle of a table of 1,000 to 100,000 rows (one that keeps
// the row's height, one that changes it; the column widths stay as they are, as a long cell of the
// first row sets them), and in the middle of as many paragraphs, each followed by the layout it
// asks for. The time should follow what the change touches, not the size of the page.
//
// `orvel-bench-layout --compare[=ROUNDS]` instead runs the whole-program comparison only, interleaved
// (5 rounds by default), and prints the medians and the ratios to both Firefox runs; beside them the
// engine warm as well (a new part in the running benchmark loads, lays out and paints the page)
// against the warm browser. There every program shows the page in a window of the usual size, 1024
// by 768: Firefox's windows are that size, and the render tool lays the whole page out but paints
// only that much (cut there through ORVEL_RENDER_MAX_HEIGHT), as does the engine warm.
//
// `orvel-bench-layout --warm=ROUNDS` instead runs only the engine's warm render of the 8.4 MB page, ROUNDS
// times, and prints where each round's time went (load, layout, paint): a driver for profilers.
//
// `orvel-bench-layout --nesting` instead finds the deepest nesting of blocks and of inlines the
// render tool survives (each try in a process of its own, so a crash is a result).

#include "bench/firefox_session.h"
#include "bench/process_run.h"
#include "bench/step_timing.h"
#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "part/orvel_part.h"
#include "rendering/render_canvas.h"
#include "rendering/render_layer.h"
#include "tools/common/page_layout.h"
#include "tools/common/page_loading.h"
#include "tools/common/page_styling.h"
#include "view/orvel_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace {

const char* const s_corpusRoot = "/usr/share/doc/python3-doc/html";

const char* const s_unit = "<h2>Section heading</h2>"
                           "<p>Ordinary text with <b>bold</b>, <i>italic</i> and <a href='#'>a link</a> runs, long "
                           "enough to wrap over several lines of the page at its width, with "
                           "<span style='border: 1px solid #888; padding: 0 2px'>a bordered span</span> inside "
                           "and <span style='text-decoration: underline'>underlined words</span> that go on.</p>"
                           "<div style='float: right; width: 120px; height: 60px; background: #ccd'></div>"
                           "<p style='text-align: justify'>Justified text beside the float: every line but the "
                           "last one is stretched to the full width, so justification shares are handed to "
                           "each space of the line.</p>"
                           "<ul><li>first item</li><li>second item with more words</li><li>third</li></ul>"
                           "<table border=1 cellpadding=2><tr><th>name</th><th>value</th><th>note</th></tr>"
                           "<tr><td>alpha</td><td>1</td><td rowspan=2>a cell over two rows</td></tr>"
                           "<tr><td colspan=2>a cell over two columns</td></tr></table>"
                           "<pre>preformatted   text\n  keeps   its spaces</pre>";

const int s_width = 1024;
// The window of the whole-program comparison.
const int s_windowHeight = 768;

int objectCount(const orvel::RenderObject* object)
{
    int count = 1;
    for (const orvel::RenderObject* child = object->firstChildRenderer(); child; child = child->nextSibling())
        count += objectCount(child);
    return count;
}

// One page loaded through a part and laid out, kept for all runs that use it.
struct LoadedPage {
    explicit LoadedPage(const QUrl& url)
    {
        orvelTools::loadPage(part, url, 10000);
        document = part.xmlDocImpl();
        if (document && orvelTools::layOutForDump(document, part.view(), width))
            objects = objectCount(document->renderer());
    }
    orvel::RenderCanvas* root() const
    {
        return document ? static_cast<orvel::RenderCanvas*>(document->renderer()) : nullptr;
    }
    void layOutAgain()
    {
        width = width == s_width ? s_width + 1 : s_width;
        orvelTools::layOutForDump(document, part.view(), width);
    }
    void paint()
    {
        orvel::RenderCanvas* canvas = root();
        const int height = std::max(1, std::min(canvas->computeDocumentHeight(), 16384));
        // Kept between paints, as a view keeps its backing store, and cleared before each.
        if (image.width() != width || image.height() != height)
            image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        if (orvel::RenderLayer* layer = canvas->ownLayer())
            layer->paint(&painter, QRect(0, 0, width, height), false);
    }
    // The document as a view shows it scrolled from top to bottom: one visible area after the
    // other into a backing store of the view's size, each cleared to the base colour first unless
    // the root background covers it, as the view's paint event does.
    void paintByViewport()
    {
        orvel::RenderCanvas* canvas = root();
        orvel::RenderLayer* layer = canvas->ownLayer();
        OrvelView* view = part.view();
        const int height = std::max(1, std::min(canvas->computeDocumentHeight(), 16384));
        const int areaWidth = std::max(1, view->visibleWidth());
        const int areaHeight = std::max(1, view->visibleHeight());
        if (viewportImage.width() != areaWidth || viewportImage.height() != areaHeight)
            viewportImage = QImage(areaWidth, areaHeight, QImage::Format_ARGB32_Premultiplied);
        const QColor base = view->palette().color(QPalette::Active, QPalette::Base);
        viewportAreas = 0;
        for (int top = 0; top < height; top += areaHeight, ++viewportAreas) {
            const QRect area(0, top, areaWidth, areaHeight);
            QPainter painter(&viewportImage);
            painter.translate(0, -top);
            painter.setClipRect(area);
            if (!canvas->paintsOpaqueBackground(area))
                painter.fillRect(area, base);
            if (layer)
                layer->paint(&painter, area, false);
        }
    }

    OrvelPart part {static_cast<QWidget*>(nullptr)};
    DOM::DocumentImpl* document = nullptr;
    QImage image;
    QImage viewportImage;
    int viewportAreas = 0;
    int width = s_width;
    int objects = 0;
};

QTemporaryDir& generatedDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The loaded pages, released before the application goes (a part outliving it crashes at exit).
std::map<int, std::unique_ptr<LoadedPage>> s_generatedPages;
std::map<QString, std::unique_ptr<LoadedPage>> s_filePages;

LoadedPage& generatedPage(int copies)
{
    std::unique_ptr<LoadedPage>& page = s_generatedPages[copies];
    if (!page) {
        QString markup = QStringLiteral("<!DOCTYPE html><html><body>");
        for (int i = 0; i < copies; ++i)
            markup += QString::fromLatin1(s_unit);
        markup += QStringLiteral("</body></html>");
        const QString path = generatedDir().filePath(QStringLiteral("page-%1.html").arg(copies));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(markup.toUtf8());
        file.close();
        page = std::make_unique<LoadedPage>(QUrl::fromLocalFile(path));
    }
    return *page;
}

// Every so many pages of the sorted corpus, ORVEL_BENCH_LAYOUT_PAGES of them (24 by default).
const QStringList& corpusSample()
{
    static const QStringList sample = [] {
        QStringList paths;
        QDirIterator it(
            QString::fromLatin1(s_corpusRoot), {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            paths.append(it.next());
        paths.sort();
        bool ok = false;
        int wanted = qEnvironmentVariableIntValue("ORVEL_BENCH_LAYOUT_PAGES", &ok);
        if (!ok || wanted < 1)
            wanted = 24;
        QStringList chosen;
        const int step = std::max(1, int(paths.size()) / wanted);
        for (int i = 0; i < paths.size() && chosen.size() < wanted; i += step)
            chosen.append(paths.at(i));
        return chosen;
    }();
    return sample;
}

LoadedPage& filePage(const QString& path)
{
    std::unique_ptr<LoadedPage>& page = s_filePages[path];
    if (!page)
        page = std::make_unique<LoadedPage>(QUrl::fromLocalFile(path));
    return *page;
}

std::map<int, double> s_layoutNsPerObject;
std::map<int, double> s_paintNsPerObject;
std::map<int, double> s_viewportPaintNsPerObject;
std::map<int, int> s_objects;

// Runs step on the page once per iteration; records the mean time per render object.
template <typename Step> void timeSteps(benchmark::State& state, LoadedPage& page, double* nsPerObject, Step step)
{
    if (!page.root() || !page.objects) {
        state.SkipWithError("the page did not load");
        return;
    }
    const double perObject = meanStepNs(state, [&] { step(page); }) / page.objects;
    if (nsPerObject)
        *nsPerObject = perObject;
    state.counters["objects"] = page.objects;
    state.counters["ns_per_object"] = perObject;
}

void BM_GeneratedLayout(benchmark::State& state)
{
    const int copies = int(state.range(0));
    LoadedPage& page = generatedPage(copies);
    s_objects[copies] = page.objects;
    timeSteps(state, page, &s_layoutNsPerObject[copies], [](LoadedPage& p) { p.layOutAgain(); });
}

void BM_GeneratedPaint(benchmark::State& state)
{
    const int copies = int(state.range(0));
    LoadedPage& page = generatedPage(copies);
    timeSteps(state, page, &s_paintNsPerObject[copies], [](LoadedPage& p) { p.paint(); });
    // What clearing the image alone takes of each step: it grows with the page's area, not with
    // its objects.
    if (!page.image.isNull()) {
        QElapsedTimer timer;
        timer.start();
        constexpr int fills = 20;
        for (int i = 0; i < fills; ++i)
            page.image.fill(Qt::white);
        state.counters["fill_ns_per_object"] = double(timer.nsecsElapsed()) / fills / page.objects;
        state.counters["height"] = page.image.height();
    }
}

// The same pages painted as a view scrolled through them paints them. The whole-document paint
// above writes an image of the page's full height, which outgrows the caches as the page grows;
// a view never holds more than its visible area.
void BM_GeneratedPaintViewport(benchmark::State& state)
{
    const int copies = int(state.range(0));
    LoadedPage& page = generatedPage(copies);
    timeSteps(state, page, &s_viewportPaintNsPerObject[copies], [](LoadedPage& p) { p.paintByViewport(); });
    state.counters["areas"] = page.viewportAreas;
}

// The whole sample laid out (or painted) once per iteration; the time per object over all of it.
template <typename Step> void timeCorpus(benchmark::State& state, Step step)
{
    const QStringList& sample = corpusSample();
    std::vector<LoadedPage*> pages;
    int objects = 0;
    for (const QString& path : sample) {
        LoadedPage& page = filePage(path);
        if (page.root() && page.objects) {
            pages.push_back(&page);
            objects += page.objects;
        }
    }
    if (pages.empty()) {
        state.SkipWithError("corpus missing: install the packages of scripts/bench-packages.txt");
        return;
    }
    const double ns = meanStepNs(state, [&] {
        for (LoadedPage* page : pages)
            step(*page);
    });
    state.counters["pages"] = double(pages.size());
    state.counters["objects"] = objects;
    state.counters["ns_per_object"] = ns / objects;
}

void BM_CorpusLayout(benchmark::State& state)
{
    timeCorpus(state, [](LoadedPage& p) { p.layOutAgain(); });
}

void BM_CorpusPaint(benchmark::State& state)
{
    timeCorpus(state, [](LoadedPage& p) { p.paint(); });
}

// Whole programs.

// A small page, one of about 1 MB and an 8 MB one.
const char* const s_wholeProgramPages[] = {
    "/usr/share/doc/python3-doc/html/tutorial/classes.html",
    "/usr/share/doc/python3-doc/html/library/stdtypes.html",
    "/usr/share/doc/python3-doc/html/reference/datamodel.html",
    "/usr/share/doc/nodejs/api/all.html",
};
// What the warm browser shows before each page.
const char* const s_warmUpPage = "/usr/share/doc/python3-doc/html/library/security_warnings.html";

// Our document's height (at most the render tool's cap), so that the peers' windows paint as much.
int documentHeight(const QString& page)
{
    LoadedPage& ours = filePage(page);
    return ours.root() ? std::max(1, std::min(ours.root()->computeDocumentHeight(), 16384)) : 768;
}

void BM_RenderTool(benchmark::State& state)
{
    const QString page = QString::fromLatin1(s_wholeProgramPages[state.range(0)]);
    if (!QFileInfo::exists(page)) {
        state.SkipWithError("the documentation package is not installed");
        return;
    }
    QTemporaryDir dir;
    const std::string out = dir.filePath(QStringLiteral("render.png")).toStdString();
    orvelBench::timeRuns(state, page, [&] {
        return orvelBench::runProgram(
            {ORVEL_RENDER_PATH, page.toStdString(), out, "--width", std::to_string(s_width)}, dir.path());
    });
}

void BM_PeerScreenshot(benchmark::State& state)
{
    const QString page = QString::fromLatin1(s_wholeProgramPages[state.range(0)]);
    if (!orvelBench::firefoxPath() || !QFileInfo::exists(page)) {
        state.SkipWithError("firefox-esr or the documentation package is not installed");
        return;
    }
    const int height = documentHeight(page);
    orvelBench::timeRuns(state, page, [&] { return orvelBench::runFirefoxScreenshot(page, s_width, height); });
    state.counters["height"] = height;
}

// The running browser, started on first use and kept for all pages.
std::unique_ptr<orvelBench::FirefoxSession> s_warmPeer;

orvelBench::FirefoxSession* warmPeer()
{
    static bool tried = false;
    if (!tried) {
        tried = true;
        s_warmPeer = std::make_unique<orvelBench::FirefoxSession>();
        if (!s_warmPeer->start(s_width, 768, QUrl::fromLocalFile(QString::fromLatin1(s_warmUpPage)).toString()))
            s_warmPeer.reset();
    }
    return s_warmPeer.get();
}

void BM_PeerWarm(benchmark::State& state)
{
    const QString page = QString::fromLatin1(s_wholeProgramPages[state.range(0)]);
    if (!orvelBench::firefoxPath() || !QFileInfo::exists(page)
        || !QFileInfo::exists(QString::fromLatin1(s_warmUpPage))) {
        state.SkipWithError("firefox-esr or the documentation packages are not installed");
        return;
    }
    const int height = documentHeight(page);
    orvelBench::FirefoxSession* peer = warmPeer();
    if (!peer) {
        state.SkipWithError("firefox-esr did not start under remote control");
        return;
    }
    const QString warmUp = QUrl::fromLocalFile(QString::fromLatin1(s_warmUpPage)).toString();
    const QString target = QUrl::fromLocalFile(page).toString();
    orvelBench::timeRuns(state, page, [&] {
        // Untimed: the browser is back on the small page, its window as tall as our document.
        if (!peer->setWindowSize(s_width, height) || !peer->navigate(warmUp).ok)
            return orvelBench::RunResult();
        return peer->navigate(target);
    });
    state.counters["height"] = height;
}

const char* netSurfPath()
{
    return access("/usr/bin/netsurf-fb", X_OK) == 0 ? "/usr/bin/netsurf-fb" : nullptr;
}

// NetSurf logs the history update when the page is done, then the redraw that paints it.
bool netSurfPainted(const QByteArray& log)
{
    const int done = log.indexOf("browser_window_history_update: Updating history entry");
    return done >= 0 && log.indexOf("content_scaled_redraw", done) >= 0;
}

void BM_NetSurf(benchmark::State& state)
{
    const QString page = QString::fromLatin1(s_wholeProgramPages[state.range(0)]);
    const char* peer = netSurfPath();
    if (!peer || !QFileInfo::exists(page)) {
        state.SkipWithError("netsurf-fb or the documentation package is not installed");
        return;
    }
    const int height = documentHeight(page);
    orvelBench::timeRuns(state, page, [&] {
        QTemporaryDir dir;
        orvelBench::RunEnd end;
        end.outputPath = dir.filePath(QStringLiteral("netsurf.log"));
        end.finished = netSurfPainted;
        return orvelBench::runProgram({peer, "-v", "-f", "ram", "-w", std::to_string(s_width), "-h",
                                          std::to_string(height), "file://" + page.toStdString()},
            dir.path(), 120000, end);
    });
    state.counters["height"] = height;
}

// Small changes.

enum class ChangedPage { Table, Paragraphs };

std::map<std::pair<int, int>, std::unique_ptr<LoadedPage>> s_changedPages;

// A table of rows rows of three cells, or as many paragraphs; the middle one's text has the id
// "changed". The first row's long third cell sets the column widths, which no change alters.
LoadedPage& changedPage(ChangedPage kind, int rows)
{
    std::unique_ptr<LoadedPage>& page = s_changedPages[{int(kind), rows}];
    if (!page) {
        QByteArray markup = "<!DOCTYPE html><html><body>";
        markup.reserve(rows * 64);
        const int middle = rows / 2;
        if (kind == ChangedPage::Table) {
            markup += "<table border=1><tr><td>first</td><td>row</td><td>";
            for (int i = 0; i < 40; ++i)
                markup += "words that make the third column as wide as the table lets it be ";
            markup += "</td></tr>";
            for (int r = 1; r < rows; ++r) {
                markup += "<tr><td>" + QByteArray::number(r) + "</td><td>cell</td><td";
                markup += r == middle ? " id=changed>" : ">";
                markup += "text</td></tr>";
            }
            markup += "</table>";
        } else {
            for (int r = 0; r < rows; ++r) {
                markup += r == middle ? "<p id=changed>" : "<p>";
                markup += "paragraph " + QByteArray::number(r) + "</p>";
            }
        }
        markup += "</body></html>";
        const QString path = generatedDir().filePath(QStringLiteral("changed-%1-%2.html").arg(int(kind)).arg(rows));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(markup);
        file.close();
        page = std::make_unique<LoadedPage>(QUrl::fromLocalFile(path));
    }
    return *page;
}

// How many changes the run made, printed at its end: a profiler's count of this step alone,
// divided by it, gives the cost of one change whatever iterations the framework chose.
long s_textChanges = 0;

// Out of line, so that a profiler can be told to count this step alone.
Q_NEVER_INLINE void changeTextAndLayOut(LoadedPage& page, DOM::NodeImpl* text, const QString& data)
{
    ++s_textChanges;
    int exceptionCode = 0;
    static_cast<DOM::TextImpl*>(text)->setData(data, exceptionCode);
    page.document->updateRendering();
    page.root()->layout();
}

// Each iteration sets the changed element's text to the next of texts and lays the page out.
void timeTextChanges(benchmark::State& state, ChangedPage kind, const QStringList& texts)
{
    LoadedPage& page = changedPage(kind, int(state.range(0)));
    DOM::ElementImpl* element = page.document ? page.document->getElementById("changed") : nullptr;
    DOM::NodeImpl* text = element ? element->firstChild() : nullptr;
    if (!page.root() || !text || !text->isTextNode()) {
        state.SkipWithError("the page did not load");
        return;
    }
    int next = 0;
    const double ns = meanStepNs(state, [&] {
        changeTextAndLayOut(page, text, texts.at(next));
        next = (next + 1) % texts.size();
    });
    state.counters["objects"] = page.objects;
    state.counters["us_per_change"] = ns / 1000;
}

// The same height: one short word for another.
void BM_TableTextSameHeight(benchmark::State& state)
{
    timeTextChanges(state, ChangedPage::Table, {QStringLiteral("other"), QStringLiteral("text")});
}

// One line, then three: the rows below move.
void BM_TableTextNewHeight(benchmark::State& state)
{
    timeTextChanges(
        state, ChangedPage::Table, {QStringLiteral("text"), QString(QStringLiteral("words ")).repeated(60)});
}

void BM_ParagraphTextChange(benchmark::State& state)
{
    timeTextChanges(
        state, ChangedPage::Paragraphs, {QStringLiteral("paragraph"), QString(QStringLiteral("words ")).repeated(60)});
}

void printCurve()
{
    if (s_layoutNsPerObject.empty())
        return;
    std::printf("\nlayout and paint time per render object (ns) by generated page size\n");
    std::printf("%8s %10s %12s %12s %14s\n", "copies", "objects", "layout", "paint", "paint (view)");
    for (const auto& [copies, layout] : s_layoutNsPerObject) {
        const double paint = s_paintNsPerObject.count(copies) ? s_paintNsPerObject[copies] : 0;
        const double viewPaint = s_viewportPaintNsPerObject.count(copies) ? s_viewportPaintNsPerObject[copies] : 0;
        std::printf("%8d %10d %12.1f %12.1f %14.1f\n", copies, s_objects[copies], layout, paint, viewPaint);
    }
}

// The whole-program comparison, interleaved: for each page, rounds of one render, one cold and one
// warm Firefox load after the other, so that the load of a shared machine falls on all three alike.

// Where a warm render's time went, in seconds, for `--warm`.
struct WarmSteps {
    double load = 0;
    double layout = 0;
    double paint = 0;
};

// The engine warm, as the browser is: a new part in this running process loads the page as the
// render tool does (no scripts), lays it out at the width and paints its first window; seconds.
double orvelWarmSeconds(const QString& path, WarmSteps* steps = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    qint64 mark = 0;
    const auto endStep = [&](double WarmSteps::*step) {
        const qint64 now = clock.nsecsElapsed();
        if (steps)
            steps->*step = (now - mark) / 1e9;
        mark = now;
    };
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.setJScriptEnabled(false);
    // As in the render tool: the window is painted below, once; the view's own paint of it when it
    // is shown for the layout would go to a backing store that nobody sees.
    part.view()->window()->setUpdatesEnabled(false);
    // Sized first, as the render tool sizes its view: a view given its width after the load lays
    // the page out twice.
    orvelTools::prepareViewForLoad(part.view(), s_width);
    orvelTools::loadPage(part, QUrl::fromLocalFile(path), 10000, true);
    endStep(&WarmSteps::load);
    DOM::DocumentImpl* document = part.xmlDocImpl();
    if (!document || !orvelTools::layOutForDump(document, part.view(), s_width, orvelTools::Relayout::WhenStale))
        return 0;
    endStep(&WarmSteps::layout);
    // The form controls are widgets that draw themselves into the image only with updates on.
    part.view()->window()->setUpdatesEnabled(true);
    auto* canvas = static_cast<orvel::RenderCanvas*>(document->renderer());
    const int height = std::max(1, std::min(canvas->computeDocumentHeight(), s_windowHeight));
    QImage image(s_width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (orvel::RenderLayer* layer = canvas->ownLayer())
        layer->paint(&painter, QRect(0, 0, s_width, height), false);
    painter.end();
    endStep(&WarmSteps::paint);
    return clock.nsecsElapsed() / 1e9;
}

// The process's page faults that needed no read, and its processor seconds, user and system.
struct ProcessUsage {
    long faults;
    double cpuSeconds;
};

ProcessUsage processUsage()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + time.tv_usec / 1e6; };
    return {usage.ru_minflt, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// The engine's warm render of the largest page alone, rounds times, each round's steps printed: a
// driver for profilers, without the other programs of the comparison.
int runWarm(int rounds)
{
    const QString page = QString::fromLatin1(s_wholeProgramPages[std::size(s_wholeProgramPages) - 1]);
    if (!QFileInfo::exists(page)) {
        std::fprintf(stderr, "%s is not installed\n", page.toUtf8().constData());
        return 1;
    }
    qputenv("ORVEL_RENDER_MAX_HEIGHT", QByteArray::number(s_windowHeight));
    // The processor time includes the part's teardown, which the wall time leaves out.
    std::printf("%5s %9s %9s %9s %9s %9s %9s\n", "round", "seconds", "load", "layout", "paint", "faults", "cpu");
    std::vector<double> times;
    std::vector<double> cpuTimes;
    for (int round = 0; round < rounds; ++round) {
        WarmSteps steps;
        const ProcessUsage before = processUsage();
        const double seconds = orvelWarmSeconds(page, &steps);
        if (!seconds)
            return 1;
        const ProcessUsage after = processUsage();
        times.push_back(seconds);
        cpuTimes.push_back(after.cpuSeconds - before.cpuSeconds);
        std::printf("%5d %9.3f %9.3f %9.3f %9.3f %9ld %9.3f\n", round, seconds, steps.load, steps.layout, steps.paint,
            after.faults - before.faults, cpuTimes.back());
        std::fflush(stdout);
    }
    std::printf("median %.3f s, processor %.3f s\n", orvelBench::median(times), orvelBench::median(cpuTimes));
    return 0;
}

int runComparison(int rounds)
{
    std::printf("orvel-render against firefox-esr in a %d by %d window, medians of %d interleaved runs: wall seconds, "
                "peak PSS MiB\n",
        s_width, s_windowHeight, rounds);
    std::printf("(orvel warm: a new part in the running benchmark loads, lays out and paints the page)\n");
    std::printf("%-22s %9s %9s %9s %7s %7s %8s %8s %8s %7s %11s %7s\n", "page", "render", "ff cold", "ff warm", "/cold",
        "/warm", "pss", "cold pss", "warm pss", "/warm", "orvel warm", "/warm");
    std::fflush(stdout);
    // The render tool lays the whole page out but paints only the window.
    qputenv("ORVEL_RENDER_MAX_HEIGHT", QByteArray::number(s_windowHeight));
    for (const char* path : s_wholeProgramPages) {
        const QString page = QString::fromLatin1(path);
        if (!QFileInfo::exists(page))
            continue;
        const int height = s_windowHeight;
        orvelBench::FirefoxSession* peer = orvelBench::firefoxPath() ? warmPeer() : nullptr;
        const QString warmUp = QUrl::fromLocalFile(QString::fromLatin1(s_warmUpPage)).toString();
        std::vector<double> times[3];
        std::vector<double> memory[3];
        std::vector<double> orvelWarm;
        QTemporaryDir dir;
        const std::string out = dir.filePath(QStringLiteral("render.png")).toStdString();
        for (int round = 0; round < rounds; ++round) {
            orvelBench::RunResult runs[3];
            runs[0] = orvelBench::runProgram(
                {ORVEL_RENDER_PATH, page.toStdString(), out, "--width", std::to_string(s_width)}, dir.path());
            if (orvelBench::firefoxPath())
                runs[1] = orvelBench::runFirefoxScreenshot(page, s_width, height);
            if (peer && peer->setWindowSize(s_width, height) && peer->navigate(warmUp).ok)
                runs[2] = peer->navigate(QUrl::fromLocalFile(page).toString());
            if (const double seconds = orvelWarmSeconds(page))
                orvelWarm.push_back(seconds);
            for (int i = 0; i < 3; ++i) {
                if (!runs[i].ok)
                    continue;
                times[i].push_back(runs[i].seconds);
                memory[i].push_back(runs[i].peakPssKiB / 1024.0);
            }
        }
        const double render = orvelBench::median(times[0]);
        const double cold = orvelBench::median(times[1]);
        const double warm = orvelBench::median(times[2]);
        const double pss = orvelBench::median(memory[0]);
        const double warmPss = orvelBench::median(memory[2]);
        const double ours = orvelBench::median(orvelWarm);
        std::printf("%-22s %9.3f %9.3f %9.3f %7.2f %7.2f %8.0f %8.0f %8.0f %7.2f %11.3f %7.2f\n",
            QFileInfo(page).fileName().toUtf8().constData(), render, cold, warm, cold > 0 ? render / cold : 0,
            warm > 0 ? render / warm : 0, pss, orvelBench::median(memory[1]), warmPss, warmPss > 0 ? pss / warmPss : 0,
            ours, warm > 0 ? ours / warm : 0);
        std::fflush(stdout);
    }
    return 0;
}

// Nesting.

// How the last failed try ended, for the report.
const char* s_lastFailure = "";

bool renderSurvives(const QString& open, const QString& close, int depth, const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("nested.html"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray markup = "<!DOCTYPE html><html><body>";
    const QByteArray openBytes = open.toLatin1();
    const QByteArray closeBytes = close.toLatin1();
    markup.reserve(markup.size() + depth * (openBytes.size() + closeBytes.size()) + 64);
    for (int i = 0; i < depth; ++i)
        markup += openBytes;
    markup += "deepest";
    for (int i = 0; i < depth; ++i)
        markup += closeBytes;
    markup += "</body></html>";
    file.write(markup);
    file.close();
    const std::string out = dir.filePath(QStringLiteral("nested.png")).toStdString();
    const orvelBench::RunResult run
        = orvelBench::runProgram({ORVEL_RENDER_PATH, path.toStdString(), out, "--width", "1024"}, dir.path(), 60000);
    if (!run.ok)
        s_lastFailure = run.signalled ? (run.seconds > 0 ? "crashed" : "took over 60 s") : "failed";
    return run.ok;
}

// The deepest nesting (up to limit) the render tool paints without failing: doubling, then halving
// the step between the last depth that worked and the first that did not.
int deepestNesting(const QString& open, const QString& close, int limit)
{
    QTemporaryDir dir;
    int good = 0;
    int bad = 0;
    const char* failure = "";
    for (int depth = 1000; depth <= limit; depth *= 2) {
        if (!renderSurvives(open, close, depth, dir)) {
            bad = depth;
            failure = s_lastFailure;
            break;
        }
        good = depth;
    }
    if (!bad) {
        s_lastFailure = "";
        return good;
    }
    while (bad - good > std::max(1, good / 50)) {
        const int middle = good + (bad - good) / 2;
        if (renderSurvives(open, close, middle, dir)) {
            good = middle;
        } else {
            bad = middle;
            failure = s_lastFailure;
        }
    }
    s_lastFailure = failure;
    return good;
}

int runNesting()
{
    const int limit = 512000;
    struct Kind {
        const char* name;
        const char* open;
        const char* close;
    };
    const Kind kinds[] = {
        {"blocks (div)", "<div>", "</div>"},
        {"inlines (span)", "<span>", "</span>"},
        {"table cells", "<table><tr><td>", "</td></tr></table>"},
    };
    std::printf("deepest nesting orvel-render paints in 60 s (at most %d tried; within 2 %%)\n", limit);
    for (const Kind& kind : kinds) {
        const int depth = deepestNesting(QString::fromLatin1(kind.open), QString::fromLatin1(kind.close), limit);
        std::printf("%-16s %d%s%s%s\n", kind.name, depth, depth >= limit ? " (the limit)" : "",
            *s_lastFailure ? "; deeper it " : "", s_lastFailure);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

BENCHMARK(BM_GeneratedLayout)->RangeMultiplier(2)->Range(1, 16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneratedPaint)->RangeMultiplier(2)->Range(1, 16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneratedPaintViewport)->RangeMultiplier(2)->Range(1, 16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableTextSameHeight)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableTextNewHeight)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParagraphTextChange)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CorpusLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTool)->DenseRange(0, 3)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerScreenshot)->DenseRange(0, 3)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerWarm)->DenseRange(0, 3)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetSurf)->DenseRange(0, 3)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Nothing is shown; the part and its view still expect a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bool nesting = false;
    int comparisonRounds = 0;
    int warmRounds = 0;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--nesting") == 0)
            nesting = true;
        else if (std::strncmp(argv[i], "--compare=", 10) == 0)
            comparisonRounds = std::max(1, std::atoi(argv[i] + 10));
        else if (std::strcmp(argv[i], "--compare") == 0)
            comparisonRounds = 5;
        else if (std::strncmp(argv[i], "--warm=", 7) == 0)
            warmRounds = std::max(1, std::atoi(argv[i] + 7));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    QApplication app(argc, argv);
    if (nesting)
        return runNesting();
    if (warmRounds)
        return runWarm(warmRounds);
    if (comparisonRounds) {
        const int status = runComparison(comparisonRounds);
        s_filePages.clear();
        s_warmPeer.reset();
        return status;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printCurve();
    if (s_textChanges)
        std::printf("\ntext changes made: %ld\n", s_textChanges);
    s_generatedPages.clear();
    s_filePages.clear();
    s_warmPeer.reset();
    s_changedPages.clear();
    return 0;
}
