// Parsing, layout and paint of SVG drawings, in process and as whole programs.
//
// In process: generated drawings of 1,000 to 64,000 path elements, each with cubic and quadratic
// curves and an elliptical arc, filled with one of a few shared linear and radial gradients, every
// other one clipped by one of a few shared clip paths; and drawings of 1,000 to 16,000 text elements
// with x, y and rotate lists and a tspan with dx and dy lists. Parse time is the XML parse of the
// file's text into an SVG document of its own (no view, so no renderer is made); layout is the whole
// render tree marked and laid out afresh through the root object; paint goes through the root layer
// (the clippers and gradient chains are rebuilt at every paint). The time per path element (per
// character for the text drawings) should stay flat as the drawing grows; the curves are printed at
// the end.
//
// Whole programs: `orvel-render` against firefox-esr (`--headless --screenshot`, a fresh profile,
// a window of the drawing's size) on the same generated files, with wall time and the peak resident
// set summed over each run's processes. And `orvel-render` against rsvg-convert on a small icon and
// on drawings of plain shapes, at the same size, their runs interleaved: the medians of both, their
// ratios, and the peak resident set of each (the kernel's count for the process, taken when it
// ends).
//
// Repaint per change: 2,000 small rects in one 1000 x 1000 drawing shown in a view of that size; at
// each step one rect's fill changes, the view lays the document out as its timer would, and the
// region the render tree asked the view to repaint is painted through the root layer, clipped to
// it, as the view's flush paints it. The repainted area per change is the figure to watch; the
// paint of one change is the function paintRepaintedRegion, for an instruction count under
// callgrind (--toggle-collect='*paintRepaintedRegion*').

#include "bench/gui_main.h"
#include "bench/process_run.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "part/orvel_part.h"
#include "rendering/render_canvas.h"
#include "rendering/render_layer.h"
#include "svg/svg_document.h"
#include "tools/common/page_layout.h"
#include "tools/common/page_loading.h"
#include "tools/common/page_parsing.h"
#include "tools/common/page_styling.h"
#include "tools/common/repaint_recording_view.h"
#include "view/orvel_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const int s_width = 1024;
// Path elements sit in cells of 16 x 16 pixels, 64 to a row; text elements in cells of 64 x 12.
const int s_pathCell = 16;
const int s_pathColumns = s_width / s_pathCell;
const int s_textCellWidth = 64;
const int s_textCellHeight = 12;
const int s_textColumns = s_width / s_textCellWidth;
// The shared resources of the path drawings: this many of each gradient kind and of clip paths.
const int s_resources = 8;
// Each text element holds this many characters: "abcd", "efgh" in the tspan, "ij".
const int s_charactersPerText = 10;

enum class Kind { Paths, Texts, Icon, Shapes, Grid };

QString pathDrawing(int count)
{
    const int rows = (count + s_pathColumns - 1) / s_pathColumns;
    QString markup = QStringLiteral("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                    "width=\"%1\" height=\"%2\">\n")
                         .arg(s_width)
                         .arg(rows * s_pathCell);
    for (int i = 0; i < s_resources; ++i) {
        markup += QStringLiteral("<linearGradient id=\"l%1\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"%2\">"
                                 "<stop offset=\"0\" stop-color=\"#%3\"/><stop offset=\"0.5\" stop-color=\"gold\" "
                                 "stop-opacity=\"0.8\"/><stop offset=\"1\" stop-color=\"navy\"/></linearGradient>\n")
                      .arg(i)
                      .arg(0.25 * (i % 4))
                      .arg(0x202020 * (i + 1) % 0x1000000, 6, 16, QLatin1Char('0'));
        markup += QStringLiteral("<radialGradient id=\"r%1\" cx=\"0.5\" cy=\"0.5\" r=\"0.%2\" fx=\"0.3\" fy=\"0.3\">"
                                 "<stop offset=\"0\" stop-color=\"white\"/><stop offset=\"1\" stop-color=\"#%3\"/>"
                                 "</radialGradient>\n")
                      .arg(i)
                      .arg(5 + i % 4)
                      .arg(0x403010 * (i + 1) % 0x1000000, 6, 16, QLatin1Char('0'));
        markup += QStringLiteral("<clipPath id=\"c%1\" clipPathUnits=\"objectBoundingBox\">"
                                 "<circle cx=\"0.5\" cy=\"0.5\" r=\"0.%2\"/></clipPath>\n")
                      .arg(i)
                      .arg(3 + i % 3);
    }
    for (int i = 0; i < count; ++i) {
        const int x = (i % s_pathColumns) * s_pathCell + 2;
        const int y = (i / s_pathColumns) * s_pathCell + 8;
        const int resource = i % s_resources;
        const QChar gradient = (i / s_resources) % 2 ? QLatin1Char('r') : QLatin1Char('l');
        markup += QStringLiteral("<path d=\"M%1 %2 c2 -6 6 -6 8 -2 s4 6 4 2 a5 %3 %4 0 1 -6 6 q-4 0 -6 -6 z\" "
                                 "fill=\"url(#%5%6)\" stroke=\"#333\" stroke-width=\"0.5\"")
                      .arg(x)
                      .arg(y)
                      .arg(3 + i % 3)
                      .arg((i * 17) % 90)
                      .arg(gradient)
                      .arg(resource);
        if (i % 2)
            markup += QStringLiteral(" clip-path=\"url(#c%1)\"").arg(resource);
        markup += QStringLiteral("/>\n");
    }
    markup += QStringLiteral("</svg>\n");
    return markup;
}

QString textDrawing(int count)
{
    const int rows = (count + s_textColumns - 1) / s_textColumns;
    QString markup = QStringLiteral("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                    "width=\"%1\" height=\"%2\" style=\"font-family: sans-serif; font-size: 8px\">\n")
                         .arg(s_width)
                         .arg(rows * s_textCellHeight);
    for (int i = 0; i < count; ++i) {
        const int x = (i % s_textColumns) * s_textCellWidth + 2;
        const int y = (i / s_textColumns) * s_textCellHeight + 9;
        markup += QStringLiteral("<text x=\"%1 %2 %3 %4\" y=\"%5 %6\" rotate=\"0 5 -5 10\" fill=\"navy\">abcd"
                                 "<tspan dx=\"1 0.5 0 1\" dy=\"-1 1 0 -1\" fill=\"maroon\">efgh</tspan>ij</text>\n")
                      .arg(x)
                      .arg(x + 5)
                      .arg(x + 10)
                      .arg(x + 15)
                      .arg(y)
                      .arg(y - 1);
    }
    markup += QStringLiteral("</svg>\n");
    return markup;
}

// A small icon as icon sets write them: a viewBox of 24 and no size, a few paths with arcs and
// curves, a stroke, a group with a transform and a gradient; about 1 KB.
QString iconDrawing()
{
    return QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">\n"
        "<defs><linearGradient id=\"g\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#4a90d9\"/>"
        "<stop offset=\"1\" stop-color=\"#1d5fa8\"/></linearGradient></defs>\n"
        "<path fill=\"url(#g)\" d=\"M12 2a10 10 0 1 0 0 20 10 10 0 1 0 0-20zm0 2a8 8 0 1 1 0 16 8 8 0 1 1 0-16z\"/>\n"
        "<g transform=\"translate(12 12) rotate(45)\"><rect x=\"-1\" y=\"-6\" width=\"2\" height=\"12\" rx=\"1\" "
        "fill=\"#333\"/></g>\n"
        "<path fill=\"none\" stroke=\"#e94e1b\" stroke-width=\"1.5\" stroke-linecap=\"round\" "
        "stroke-linejoin=\"round\" d=\"M7 13.5c1.2 1.8 2.9 2.7 5 2.7s3.8-.9 5-2.7M8.5 9h.01M15.5 9h.01\"/>\n"
        "<circle cx=\"12\" cy=\"12\" r=\"1.5\" fill=\"#fff\" stroke=\"#333\"/>\n"
        "</svg>\n");
}

// Plain shapes: rects and circles of a few solid colours in cells of 8 x 8, 128 to a row.
QString shapesDrawing(int count)
{
    const int columns = 128;
    const int rows = (count + columns - 1) / columns;
    QString markup = QStringLiteral("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                    "width=\"%1\" height=\"%2\">\n")
                         .arg(columns * 8)
                         .arg(rows * 8);
    static const char* const colours[] = {"#c0392b", "#27ae60", "#2980b9", "#8e44ad", "#f39c12"};
    for (int i = 0; i < count; ++i) {
        const int x = (i % columns) * 8;
        const int y = (i / columns) * 8;
        if (i % 2)
            markup += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"3\" fill=\"%3\"/>\n")
                          .arg(x + 4)
                          .arg(y + 4)
                          .arg(QLatin1String(colours[i % 5]));
        else
            markup += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"6\" height=\"6\" fill=\"%3\"/>\n")
                          .arg(x + 1)
                          .arg(y + 1)
                          .arg(QLatin1String(colours[i % 5]));
    }
    markup += QStringLiteral("</svg>\n");
    return markup;
}

// 2,000 rects of 10 x 10 in cells of 25 x 20, 40 to a row, in a drawing of 1000 x 1000.
const int s_gridSide = 1000;
const int s_gridShapes = 2000;

QString gridDrawing()
{
    QString markup = QStringLiteral("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                    "width=\"%1\" height=\"%1\">\n")
                         .arg(s_gridSide);
    for (int i = 0; i < s_gridShapes; ++i)
        markup += QStringLiteral("<rect id=\"s%1\" x=\"%2\" y=\"%3\" width=\"10\" height=\"10\" fill=\"teal\"/>\n")
                      .arg(i)
                      .arg((i % 40) * 25 + 5)
                      .arg((i / 40) * 20 + 5);
    markup += QStringLiteral("</svg>\n");
    return markup;
}

QTemporaryDir& generatedDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The generated file of a drawing, written once.
QString drawingFile(Kind kind, int count)
{
    static std::map<std::pair<Kind, int>, QString> files;
    QString& path = files[{kind, count}];
    if (path.isEmpty()) {
        static const char* const names[] = {"paths", "texts", "icon", "shapes", "grid"};
        path = generatedDir().filePath(QStringLiteral("%1-%2.svg").arg(QLatin1String(names[int(kind)])).arg(count));
        QFile file(path);
        QString markup;
        switch (kind) {
        case Kind::Paths:
            markup = pathDrawing(count);
            break;
        case Kind::Texts:
            markup = textDrawing(count);
            break;
        case Kind::Icon:
            markup = iconDrawing();
            break;
        case Kind::Shapes:
            markup = shapesDrawing(count);
            break;
        case Kind::Grid:
            markup = gridDrawing();
            break;
        }
        if (file.open(QIODevice::WriteOnly))
            file.write(markup.toUtf8());
    }
    return path;
}

int objectCount(const orvel::RenderObject* object)
{
    int count = 1;
    for (const orvel::RenderObject* child = object->firstChildRenderer(); child; child = child->nextSibling())
        count += objectCount(child);
    return count;
}

void markForLayout(orvel::RenderObject* object)
{
    object->markNeedsLayout(true, false);
    for (orvel::RenderObject* child = object->firstChildRenderer(); child; child = child->nextSibling())
        markForLayout(child);
}

// One drawing loaded through a part and laid out, kept for all runs that use it.
struct LoadedDrawing {
    explicit LoadedDrawing(const QString& path)
    {
        orvelTools::loadPage(part, QUrl::fromLocalFile(path), 60000);
        document = part.xmlDocImpl();
        if (document && orvelTools::layOutForDump(document, part.view(), s_width))
            objects = objectCount(document->renderer());
    }
    orvel::RenderCanvas* root() const
    {
        return document ? static_cast<orvel::RenderCanvas*>(document->renderer()) : nullptr;
    }
    int height() const { return std::max(1, std::min(root()->computeDocumentHeight(), 16384)); }
    // Every object of the tree marked, so that each one is laid out again.
    void markAll() { markForLayout(root()); }
    void layOut() { root()->layout(); }
    void paint()
    {
        const int h = height();
        QImage image(s_width, h, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        if (orvel::RenderLayer* layer = root()->ownLayer())
            layer->paint(&painter, QRect(0, 0, s_width, h), false);
    }

    OrvelPart part {static_cast<QWidget*>(nullptr)};
    DOM::DocumentImpl* document = nullptr;
    int objects = 0;
};

// The loaded drawings, released before the application goes (a part outliving it crashes at exit).
std::map<std::pair<Kind, int>, std::unique_ptr<LoadedDrawing>> s_drawings;

LoadedDrawing& drawing(Kind kind, int count)
{
    std::unique_ptr<LoadedDrawing>& loaded = s_drawings[{kind, count}];
    if (!loaded)
        loaded = std::make_unique<LoadedDrawing>(drawingFile(kind, count));
    return *loaded;
}

// Per path element (or per character): the curves printed at the end.
std::map<int, double> s_parseNs;
std::map<int, double> s_layoutNs;
std::map<int, double> s_paintNs;
std::map<int, int> s_pathObjects;
std::map<int, double> s_textLayoutNs;
std::map<int, int> s_textObjects;

// Times the step alone at each iteration, after prepare (untimed); the mean in nanoseconds.
template <typename Prepare, typename Step> double meanNs(benchmark::State& state, Prepare prepare, Step step)
{
    QElapsedTimer timer;
    qint64 total = 0;
    qint64 count = 0;
    for (auto _ : state) {
        prepare();
        timer.start();
        step();
        total += timer.nsecsElapsed();
        ++count;
    }
    return count ? double(total) / count : 0;
}

void BM_PathParse(benchmark::State& state)
{
    const int count = int(state.range(0));
    QFile file(drawingFile(Kind::Paths, count));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the drawing was not written");
        return;
    }
    const QString text = QString::fromUtf8(file.readAll());
    Virel::SVGDocument* document = nullptr;
    const auto release = [&] {
        if (document)
            document->deref();
        document = nullptr;
    };
    const double ns = meanNs(state, release, [&] {
        document = new Virel::SVGDocument(nullptr);
        document->ref();
        orvelTools::parseXMLPage(document, text);
        document->close();
    });
    release();
    s_parseNs[count] = ns / count;
    state.counters["ns_per_element"] = ns / count;
}

void BM_PathLayout(benchmark::State& state)
{
    const int count = int(state.range(0));
    LoadedDrawing& loaded = drawing(Kind::Paths, count);
    if (!loaded.root() || !loaded.objects) {
        state.SkipWithError("the drawing did not load");
        return;
    }
    const double ns = meanNs(
        state, [&] { loaded.markAll(); }, [&] { loaded.layOut(); });
    s_pathObjects[count] = loaded.objects;
    s_layoutNs[count] = ns / count;
    state.counters["objects"] = loaded.objects;
    state.counters["ns_per_element"] = ns / count;
}

void BM_PathPaint(benchmark::State& state)
{
    const int count = int(state.range(0));
    LoadedDrawing& loaded = drawing(Kind::Paths, count);
    if (!loaded.root() || !loaded.objects) {
        state.SkipWithError("the drawing did not load");
        return;
    }
    const double ns = meanNs(
        state, [] {}, [&] { loaded.paint(); });
    s_paintNs[count] = ns / count;
    state.counters["height"] = loaded.height();
    state.counters["ns_per_element"] = ns / count;
}

void BM_TextLayout(benchmark::State& state)
{
    const int count = int(state.range(0));
    LoadedDrawing& loaded = drawing(Kind::Texts, count);
    if (!loaded.root() || !loaded.objects) {
        state.SkipWithError("the drawing did not load");
        return;
    }
    const int characters = count * s_charactersPerText;
    const double ns = meanNs(
        state, [&] { loaded.markAll(); }, [&] { loaded.layOut(); });
    s_textObjects[count] = loaded.objects;
    s_textLayoutNs[count] = ns / characters;
    state.counters["characters"] = characters;
    state.counters["ns_per_character"] = ns / characters;
}

using orvelTools::RepaintRecordingView;

qint64 areaOf(const QRegion& region)
{
    qint64 area = 0;
    for (const QRect& rect : region)
        area += qint64(rect.width()) * rect.height();
    return area;
}

// Paints the region of the document through the root layer, clipped to it.
Q_NEVER_INLINE void paintRepaintedRegion(orvel::RenderCanvas* root, const QRegion& region, QImage& image)
{
    QPainter painter(&image);
    painter.setClipRegion(region);
    if (orvel::RenderLayer* layer = root->ownLayer())
        layer->paint(&painter, region.boundingRect(), false);
}

void BM_FillChangeRepaint(benchmark::State& state)
{
    auto* view = new RepaintRecordingView;
    OrvelPart part(view);
    orvelTools::loadPage(part, QUrl::fromLocalFile(drawingFile(Kind::Grid, s_gridShapes)), 60000);
    DOM::DocumentImpl* document = part.xmlDocImpl();
    if (!document || !orvelTools::layOutForDump(document, view, s_gridSide, orvelTools::Relayout::Always, s_gridSide)) {
        state.SkipWithError("the drawing did not load");
        return;
    }
    // The view's own layout, as its timer runs it: past the first one, and at an unchanged size, a
    // layout repaints only what changed.
    view->layout();
    auto* root = static_cast<orvel::RenderCanvas*>(document->renderer());
    std::vector<DOM::ElementImpl*> shapes;
    for (int i = 0; i < s_gridShapes; ++i)
        shapes.push_back(document->getElementById(DOM::DOMString(QStringLiteral("s%1").arg(i))));
    if (std::find(shapes.begin(), shapes.end(), nullptr) != shapes.end()) {
        state.SkipWithError("a shape is missing");
        return;
    }
    QImage image(s_gridSide, s_gridSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    view->requested = QRegion();
    qint64 area = 0;
    qint64 changes = 0;
    int exception = 0;
    for (auto _ : state) {
        // Spread over the drawing, each shape turning back and forth between two colours.
        const int index = int((changes * 7919) % s_gridShapes);
        const bool odd = (changes / s_gridShapes) % 2;
        shapes[index]->setAttribute(
            DOM::DOMString("fill"), DOM::DOMString(odd ? QStringLiteral("teal") : QStringLiteral("orange")), exception);
        document->updateRendering();
        view->layout();
        const QRegion region = view->requested;
        view->requested = QRegion();
        paintRepaintedRegion(root, region, image);
        area += areaOf(region);
        ++changes;
    }
    view->unscheduleRepaint();
    state.counters["repainted_px_per_change"] = changes ? double(area) / changes : 0;
    state.counters["root_box_px"] = double(s_gridSide) * s_gridSide;
}

// Whole programs, on the generated files: range(0) is the kind, range(1) the count.

Kind kindOf(const benchmark::State& state)
{
    return state.range(0) ? Kind::Texts : Kind::Paths;
}

void BM_RenderTool(benchmark::State& state)
{
    const QString page = drawingFile(kindOf(state), int(state.range(1)));
    QTemporaryDir dir;
    const std::string out = dir.filePath(QStringLiteral("render.png")).toStdString();
    orvelBench::timeRuns(state, page, [&] {
        return orvelBench::runProgram(
            {ORVEL_RENDER_PATH, page.toStdString(), out, "--width", std::to_string(s_width)}, dir.path());
    });
}

void BM_PeerScreenshot(benchmark::State& state)
{
    if (!orvelBench::firefoxPath()) {
        state.SkipWithError("firefox-esr is not installed");
        return;
    }
    const Kind kind = kindOf(state);
    const int count = int(state.range(1));
    const QString page = drawingFile(kind, count);
    LoadedDrawing& ours = drawing(kind, count);
    const int height = ours.root() ? ours.height() : 768;
    orvelBench::timeRuns(state, page, [&] { return orvelBench::runFirefoxScreenshot(page, s_width, height); });
    state.counters["height"] = height;
}

// One program run: wall time and the peak resident set of the process, as the kernel counts it.
struct MeasuredRun {
    bool ok = false;
    double seconds = 0;
    double peakMiB = 0;
};

MeasuredRun runMeasured(const std::vector<std::string>& arguments)
{
    MeasuredRun run;
    QElapsedTimer clock;
    clock.start();
    const pid_t child = orvelBench::spawnProgram(arguments, {{"QT_QPA_PLATFORM", "offscreen"}}, "/dev/null", false);
    if (child < 0)
        return run;
    int status = 0;
    rusage usage {};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.peakMiB = usage.ru_maxrss / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// orvel-render and rsvg-convert on the same file at the same size, one run of each per iteration,
// alternating which goes first. range(0) is the kind (2 the icon, 3 plain shapes), range(1) the
// count of shapes. The iteration time is ours.
void BM_VersusRsvg(benchmark::State& state)
{
    const Kind kind = Kind(state.range(0));
    const int count = int(state.range(1));
    const QString page = drawingFile(kind, count);
    // The icon is drawn as an icon is shown large; a drawing of shapes at its own size.
    const int width = kind == Kind::Icon ? 512 : 1024;
    const int height = kind == Kind::Icon ? 512 : ((count + 127) / 128) * 8;
    QTemporaryDir dir;
    const std::string ours = dir.filePath(QStringLiteral("ours.png")).toStdString();
    const std::string theirs = dir.filePath(QStringLiteral("rsvg.png")).toStdString();
    const std::vector<std::string> ourRun {ORVEL_RENDER_PATH, page.toStdString(), ours, "--width",
        std::to_string(width), "--height", std::to_string(std::min(height, 16384))};
    const std::vector<std::string> theirRun {
        "rsvg-convert", "-w", std::to_string(width), "-h", std::to_string(height), "-o", theirs, page.toStdString()};
    std::vector<double> ourSeconds;
    std::vector<double> theirSeconds;
    double ourPeak = 0;
    double theirPeak = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        MeasuredRun mine;
        MeasuredRun peer;
        if (oursFirst) {
            mine = runMeasured(ourRun);
            peer = runMeasured(theirRun);
        } else {
            peer = runMeasured(theirRun);
            mine = runMeasured(ourRun);
        }
        oursFirst = !oursFirst;
        if (!mine.ok || !peer.ok) {
            state.SkipWithError(mine.ok ? "rsvg-convert failed (librsvg2-bin)" : "the render tool failed");
            return;
        }
        state.SetIterationTime(mine.seconds);
        ourSeconds.push_back(mine.seconds);
        theirSeconds.push_back(peer.seconds);
        ourPeak = std::max(ourPeak, mine.peakMiB);
        theirPeak = std::max(theirPeak, peer.peakMiB);
    }
    const double ourMedian = orvelBench::median(ourSeconds);
    const double theirMedian = orvelBench::median(theirSeconds);
    state.counters["ours_ms"] = ourMedian * 1000;
    state.counters["rsvg_ms"] = theirMedian * 1000;
    state.counters["time_ratio"] = theirMedian > 0 ? ourMedian / theirMedian : 0;
    state.counters["ours_peak_mib"] = ourPeak;
    state.counters["rsvg_peak_mib"] = theirPeak;
    state.counters["memory_ratio"] = theirPeak > 0 ? ourPeak / theirPeak : 0;
    state.SetLabel(QFileInfo(page).fileName().toStdString());
}

void pathCounts(benchmark::internal::Benchmark* benchmark)
{
    for (int count = 1000; count <= 64000; count *= 2)
        benchmark->Arg(count);
}

void textCounts(benchmark::internal::Benchmark* benchmark)
{
    for (int count = 1000; count <= 16000; count *= 2)
        benchmark->Arg(count);
}

void programFiles(benchmark::internal::Benchmark* benchmark)
{
    for (int count : {1000, 8000, 64000})
        benchmark->Args({0, count});
    for (int count : {1000, 16000})
        benchmark->Args({1, count});
}

void printCurves()
{
    if (!s_parseNs.empty() || !s_layoutNs.empty() || !s_paintNs.empty()) {
        std::printf("\nparse, layout and paint time per path element (ns) by drawing size\n");
        std::printf("%8s %10s %12s %12s %12s\n", "paths", "objects", "parse", "layout", "paint");
        std::map<int, bool> counts;
        for (const auto* curve : {&s_parseNs, &s_layoutNs, &s_paintNs})
            for (const auto& entry : *curve)
                counts[entry.first] = true;
        const auto value = [](const std::map<int, double>& curve, int count) {
            const auto found = curve.find(count);
            return found == curve.end() ? 0.0 : found->second;
        };
        for (const auto& entry : counts) {
            const int count = entry.first;
            std::printf("%8d %10d %12.1f %12.1f %12.1f\n", count, s_pathObjects.count(count) ? s_pathObjects[count] : 0,
                value(s_parseNs, count), value(s_layoutNs, count), value(s_paintNs, count));
        }
    }
    if (!s_textLayoutNs.empty()) {
        std::printf("\nlayout time per character (ns) by text drawing size (%d characters a text element)\n",
            s_charactersPerText);
        std::printf("%8s %10s %12s %12s\n", "texts", "objects", "characters", "layout");
        for (const auto& [count, layout] : s_textLayoutNs)
            std::printf("%8d %10d %12d %12.1f\n", count, s_textObjects[count], count * s_charactersPerText, layout);
    }
}

} // namespace

BENCHMARK(BM_PathParse)->Apply(pathCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathLayout)->Apply(pathCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathPaint)->Apply(pathCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextLayout)->Apply(textCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillChangeRepaint)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderTool)->Apply(programFiles)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerScreenshot)->Apply(programFiles)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VersusRsvg)
    ->Args({int(Kind::Icon), 1})
    ->Args({int(Kind::Shapes), 100000})
    ->UseManualTime()
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return orvelBench::runWithApplication(argc, argv, [] {
        printCurves();
        s_drawings.clear();
    });
}
