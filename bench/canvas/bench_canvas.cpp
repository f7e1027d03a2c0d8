// Filling and stroking 10,000 small paths on a 1000 x 1000 canvas through the 2D context, against
// the same drawing done directly with QPainter on an image of the same format. The difference is
// what the context adds: state upkeep, painter set-up and outlines built in user space.
#include "html/canvas_context_2d_impl.h"
#include "html/canvas_element_interface.h"
#include "html/canvas_style_base_impl.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const int canvasSize = 1000;
const int pathCount = 10000;

// The element side of the context, with nothing to do.
class BenchCanvas : public DOM::CanvasElementInterface {
public:
    // The same constant sizes the element, the context and the comparison images, so both sides
    // fill equally large bitmaps.
    int canvasWidth() const override { return canvasSize; }
    int canvasHeight() const override { return canvasSize; }
    bool isOriginUnclean() const override { return false; }
    void setOriginUnclean() override { }
    void canvasContentChanged() override { }
    // Each benchmark creates and holds its context itself, so the element has none to hand out.
    DOM::CanvasContext2DImpl* canvasContext2D() override { return nullptr; }
};

// One path: a triangle with a curved side, 10 to 40 pixels across.
struct Shape {
    // Corners are (x0, y0), (x1, y1) and (x2, y2); (cx, cy) is the control point of the curve from
    // the second corner to the third.
    float x0, y0, x1, y1, cx, cy, x2, y2;
};

const std::vector<Shape>& shapes()
{
    // Built on the first call and then shared, so all four benchmarks draw identical shapes in the
    // same order.
    static const std::vector<Shape> list = [] {
        std::vector<Shape> result;
        quint32 seed = 2024;
        auto next = [&seed](int range) {
            // Unsigned arithmetic wraps modulo 2^32, and the fixed seed repeats the sequence on
            // every run. The shift below drops the low bits, which have short periods in such a
            // generator.
            seed = seed * 1103515245u + 12345u;
            return float((seed >> 8) % quint32(range));
        };
        for (int i = 0; i < pathCount; ++i) {
            // Corners start at 0 to 959 and sizes run from 10 to 39, so the farthest coordinate is
            // 959 + 39 = 998 and every shape stays on the canvas.
            const float x = next(canvasSize - 40);
            const float y = next(canvasSize - 40);
            const float s = 10 + next(30);
            // Braced initialisers are evaluated left to right, which fixes the order of the two
            // random draws. The size is at least 10, so the modulo in next never divides by zero.
            result.push_back({x, y, x + s, y + next(int(s)), x + s, y + s, x + next(int(s)), y + s});
        }
        return result;
    }();
    return list;
}

QPainterPath painterPath(const Shape& s)
{
    QPainterPath path;
    path.moveTo(s.x0, s.y0);
    path.lineTo(s.x1, s.y1);
    path.quadTo(s.cx, s.cy, s.x2, s.y2);
    path.closeSubpath();
    return path;
}

// Makes the same four segments as painterPath, but leaves them as the context's current path for
// the caller to fill or stroke. Without beginPath, each draw would include the earlier shapes
// again.
void contextPath(DOM::CanvasContext2DImpl* context, const Shape& s)
{
    context->beginPath();
    context->moveTo(s.x0, s.y0);
    context->lineTo(s.x1, s.y1);
    context->quadraticCurveTo(s.cx, s.cy, s.x2, s.y2);
    context->closePath();
}

void setCounters(benchmark::State& state)
{
    // Call this after the timing loop, when the iteration count is final. The library divides the
    // total by elapsed time: 50 iterations are 500,000 paths, which over 2 seconds gives 250,000
    // per second.
    state.counters["paths_per_s"]
        = benchmark::Counter(double(state.iterations()) * pathCount, benchmark::Counter::kIsRate);
}

void contextFill(benchmark::State& state)
{
    // The context receives a pointer to this stack object, so the context is released before the
    // function returns.
    BenchCanvas canvas;
    auto* context = new DOM::CanvasContext2DImpl(&canvas, canvasSize, canvasSize);
    context->ref();
    context->setFillStyle(DOM::CanvasColorImpl::fromString(DOM::DOMString("rgba(200, 40, 40, 0.8)")));
    for (auto _ : state) {
        for (const Shape& s : shapes()) {
            contextPath(context, s);
            context->fill();
        }
        // Inside the loop, so that the cost of flushing counts towards each iteration.
        context->flush();
    }
    benchmark::DoNotOptimize(context->bitmapImage().constBits());
    context->clearCanvas();
    context->deref();
    setCounters(state);
}

void qpainterFill(benchmark::State& state)
{
    QImage image(canvasSize, canvasSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    // Alpha 204 is 0.8 x 255, matching the context's fill colour.
    const QBrush brush(QColor(200, 40, 40, 204));
    for (auto _ : state) {
        // Set up and destroyed once per iteration, so its start and end are timed too.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // drawPath strokes as well as fills, and a painter's default pen would add an outline.
        painter.setPen(Qt::NoPen);
        painter.setBrush(brush);
        for (const Shape& s : shapes())
            painter.drawPath(painterPath(s));
    }
    benchmark::DoNotOptimize(image.constBits());
    setCounters(state);
}

void contextStroke(benchmark::State& state)
{
    BenchCanvas canvas;
    auto* context = new DOM::CanvasContext2DImpl(&canvas, canvasSize, canvasSize);
    context->ref();
    context->setStrokeStyle(DOM::CanvasColorImpl::fromString(DOM::DOMString("rgba(40, 40, 200, 0.8)")));
    context->setLineWidth(2);
    for (auto _ : state) {
        for (const Shape& s : shapes()) {
            contextPath(context, s);
            context->stroke();
        }
        context->flush();
    }
    benchmark::DoNotOptimize(context->bitmapImage().constBits());
    context->clearCanvas();
    context->deref();
    setCounters(state);
}

void qpainterStroke(benchmark::State& state)
{
    QImage image(canvasSize, canvasSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    // Width 2 matches setLineWidth above. The cap, join and miter limit below spell out the canvas
    // defaults, since a QPen otherwise starts with square caps and bevel joins.
    QPen pen(QColor(40, 40, 200, 204), 2);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::SvgMiterJoin);
    pen.setMiterLimit(10);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        for (const Shape& s : shapes())
            painter.drawPath(painterPath(s));
    }
    benchmark::DoNotOptimize(image.constBits());
    setCounters(state);
}

} // namespace

BENCHMARK(contextFill)->Unit(benchmark::kMillisecond);
BENCHMARK(qpainterFill)->Unit(benchmark::kMillisecond);
BENCHMARK(contextStroke)->Unit(benchmark::kMillisecond);
BENCHMARK(qpainterStroke)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows from argv, so whatever remains besides the program
    // name is reported and ends the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
