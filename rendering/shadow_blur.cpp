/*
 * Produces soft shadows in two separate ways that share no state. One blurs an image's alpha in
 * place, with the same line pass over the rows and then the columns, and lays the colour through
 * the result. The other sums integer source values under a disc-shaped weight, sliding a window of
 * moments along each source row instead of visiting every disc cell.
 */
#include "rendering/shadow_blur.h"

#include "rendering/shadow_blur_tables.h"

#include <QPainter>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace orvel {

namespace {

// One stack-blur pass over count alpha values, step apart, starting at first; reads ahead of
// where it writes, so source and destination are the same pixels.
void blurLine(QRgb* first, int count, int step, int radius, QVector<int>& stack)
{
    const int window = 2 * radius + 1;
    const quint64 multiplier = shadowBlurMultipliers[radius];
    const int shift = shadowBlurShifts[radius];
    const int last = count - 1;
    const auto alphaAt = [&](int i) { return int(qAlpha(first[qMin(i, last) * step])); };

    // The weights form a tent: radius + 1 at the centre, 1 at both ends. sumOut holds the centre
    // and left entries, which lose weight at the next step; sumIn holds the right ones, which
    // gain. With radius 1 and alphas 10, 20, 30 the stack starts as 10, 10, 20 and sum as 50; one
    // step gives 50 - 20 + 50 = 80, which is 10 + 2 * 20 + 30.
    quint64 sum = 0;
    quint64 sumOut = 0;
    quint64 sumIn = 0;
    const int edge = alphaAt(0);
    for (int i = 0; i <= radius; ++i) {
        stack[i] = edge;
        sum += quint64(edge) * (i + 1);
        sumOut += edge;
    }
    for (int i = 1; i <= radius; ++i) {
        const int a = alphaAt(i);
        stack[radius + i] = a;
        sum += quint64(a) * (radius + 1 - i);
        sumIn += a;
    }
    int pointer = radius;
    for (int x = 0; x < count; ++x) {
        const int blurred = int(qMin<quint64>((sum * multiplier) >> shift, 255));
        first[x * step] = qRgba(0, 0, 0, blurred);
        sum -= sumOut;
        // The oldest entry leaves and the value r + 1 ahead enters in its place.
        int oldest = pointer + window - radius;
        if (oldest >= window)
            oldest -= window;
        sumOut -= stack[oldest];
        // Before the last pixel the clamped index is still greater than x, so this reads a value
        // that the pass has not yet overwritten.
        const int incoming = alphaAt(x + radius + 1);
        stack[oldest] = incoming;
        sumIn += incoming;
        sum += sumIn;
        if (++pointer >= window)
            pointer = 0;
        sumOut += stack[pointer];
        sumIn -= stack[pointer];
    }
}

} // namespace

void blurShadowImage(QImage& image, const QColor& color, float radius)
{
    // The negated test also turns away a NaN radius.
    if (!(radius >= 0) || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The tables end at 254; callers keep far below, but the bound is kept here too.
    const int r = qMin(qRound(radius), shadowBlurTableSize - 1);
    if (r > 0) {
        const int width = image.width();
        const int height = image.height();
        QVector<int> stack(2 * r + 1);
        QRgb* pixels = reinterpret_cast<QRgb*>(image.bits());
        const int stride = image.bytesPerLine() / int(sizeof(QRgb));
        for (int y = 0; y < height; ++y)
            blurLine(pixels + y * stride, width, 1, r, stack);
        for (int x = 0; x < width; ++x)
            blurLine(pixels + x, height, stride, r, stack);
    }
    QPainter painter(&image);
    // Source-in multiplies the fill by the blurred alpha, so a half-transparent colour also halves
    // the shadow's opacity.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
}

} // namespace orvel

namespace orvel {

namespace {

// Windowed moments T[n] = sum of v(t) * (t - x)^n over the window [x - half, x + half].
struct WindowMoments {
    qint64 t[5] = {};

    void add(qint64 v, qint64 offset)
    {
        qint64 p = v;
        for (qint64& m : t) {
            m += p;
            p *= offset;
        }
    }
    void remove(qint64 v, qint64 offset) { add(-v, offset); }
    // Moves the centre one column to the right: offsets decrease by one.
    void recentre()
    {
        // The old moments are copied because each new one needs the lower ones unchanged. The
        // lines expand (u - 1)^n: a value 5 at offset 3 has moments 5, 15, 45 and then 5, 10, 20,
        // which is 5 * 2^n.
        const qint64 t0 = t[0], t1 = t[1], t2 = t[2], t3 = t[3], t4 = t[4];
        t[1] = t1 - t0;
        t[2] = t2 - 2 * t1 + t0;
        t[3] = t3 - 3 * t2 + 3 * t1 - t0;
        t[4] = t4 - 4 * t3 + 6 * t2 - 4 * t1 + t0;
    }
};

// Gives the largest s with s * s <= n, for n >= 0; the loops correct any rounding of the
// floating-point root.
int integerSqrt(int n)
{
    int s = int(std::sqrt(double(n)));
    while (s * s > n)
        --s;
    while ((s + 1) * (s + 1) <= n)
        ++s;
    return s;
}

} // namespace

// Radius 1 makes d 2, so the centre counts 1 and its four neighbours 3/4 each: the sum is 4.
double discWeightSum(int radius)
{
    if (radius < 0)
        return 0;
    const double d = double(radius) * radius + 1;
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        for (int j = -radius; j <= radius; ++j) {
            const int q = i * i + j * j;
            if (q <= radius * radius)
                sum += 1 - (q / d) * (q / d);
        }
    }
    return sum;
}

QVector<double> spreadOverDisc(const QVector<int>& source, const QRect& sourceRect, int radius, const QRect& area)
{
    QVector<double> out(area.isEmpty() ? 0 : area.width() * area.height(), 0.0);
    if (area.isEmpty() || sourceRect.isEmpty() || radius < 0
        || source.size() < sourceRect.width() * sourceRect.height())
        return out;
    const qint64 r2 = qint64(radius) * radius;
    const qint64 d = r2 + 1;
    const qint64 d2 = d * d;
    const int sw = sourceRect.width();
    QVector<bool> rowUsed(sourceRect.height(), false);
    for (int sy = 0; sy < sourceRect.height(); ++sy) {
        for (int sx = 0; sx < sw && !rowUsed[sy]; ++sx)
            rowUsed[sy] = source[sy * sw + sx] != 0;
    }
    const auto value = [&](int row, int column) -> qint64 {
        const int c = column - sourceRect.left();
        return c < 0 || c >= sw ? 0 : source[row * sw + c];
    };
    QVector<qint64> acc(area.width());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::fill(acc.begin(), acc.end(), 0);
        for (int i = -radius; i <= radius; ++i) {
            // The disc is symmetric, so gathering from the source rows around y gives the same
            // sums as spreading each value outwards.
            const int row = y - i - sourceRect.top();
            if (row < 0 || row >= sourceRect.height() || !rowUsed[row])
                continue;
            const qint64 i2 = qint64(i) * i;
            // The furthest column offset still inside the disc: with radius 5 and i = 3 it is 4.
            const int half = integerSqrt(int(r2 - i2));
            // Weight of offset j on this row: (d² - i⁴ - 2 i² j² - j⁴) / d².
            const qint64 c0 = d2 - i2 * i2;
            const qint64 c2 = 2 * i2;
            WindowMoments m;
            const int x0 = area.left();
            for (int t = x0 - half; t <= x0 + half; ++t) {
                if (const qint64 v = value(row, t))
                    m.add(v, t - x0);
            }
            for (int x = x0;; ++x) {
                acc[x - x0] += c0 * m.t[0] - c2 * m.t[2] - m.t[4];
                if (x == area.right())
                    break;
                // Both updates take offsets from the old centre, so they must come before
                // recentre(): the entering value goes in at half + 1 and ends up at half.
                if (const qint64 v = value(row, x - half))
                    m.remove(v, -half);
                if (const qint64 v = value(row, x + half + 1))
                    m.add(v, half + 1);
                m.recentre();
            }
        }
        double* line = out.data() + (y - area.top()) * area.width();
        for (int x = 0; x < area.width(); ++x)
            line[x] = double(acc[x]) / double(d2);
    }
    return out;
}

} // namespace orvel
