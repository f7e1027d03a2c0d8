#include "rendering/shadow_blur.h"

#include "rendering/shadow_blur_tables.h"

#include <QPainter>
#include <QVector>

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
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
}

} // namespace orvel
