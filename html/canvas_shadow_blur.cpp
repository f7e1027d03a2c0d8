#include "html/canvas_shadow_blur.h"

#include <QPainter>
#include <QVector>

#include <cmath>

namespace DOM {

namespace {

// One pass over a line of alpha values (stride apart): a running triangle-weighted sum over a
// window of 2r + 1 values, the ends extended.
void blurLine(uchar* alpha, int count, int stride, int r, QVector<int>& window)
{
    if (count <= 0)
        return;
    const int size = 2 * r + 1;
    const int divisor = (r + 1) * (r + 1);
    auto at = [&](int i) { return int(alpha[qBound(0, i, count - 1) * stride]); };
    int sum = 0;
    int sumIn = 0;
    int sumOut = 0;
    for (int i = -r; i <= r; ++i) {
        const int v = at(i);
        window[i + r] = v;
        const int weight = r + 1 - qAbs(i);
        sum += v * weight;
        if (i <= 0)
            sumOut += v;
        else
            sumIn += v;
    }
    int oldest = 0; // index in window of the value at x - r
    for (int x = 0; x < count; ++x) {
        alpha[x * stride] = uchar(sum / divisor);
        // Advance: the value at x - r leaves, the value at x + r + 1 enters.
        sum -= sumOut;
        sumOut -= window[oldest];
        const int incoming = at(x + r + 1);
        window[oldest] = incoming;
        oldest = (oldest + 1) % size;
        sumIn += incoming;
        sum += sumIn;
        const int centre = window[(oldest + r) % size];
        sumOut += centre;
        sumIn -= centre;
    }
}

} // namespace

void blurCanvasShadow(QImage& image, const QColor& color, float radius)
{
    if (radius < 0 || image.isNull())
        return;
    const int r = int(std::lround(radius));
    if (r > 0) {
        QVector<int> window(2 * r + 1);
        const int width = image.width();
        const int height = image.height();
        const int bpl = image.bytesPerLine();
        uchar* bits = image.bits();
        // Alpha is the high byte of each 32-bit pixel.
        const int alphaOffset = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 3 : 0;
        for (int y = 0; y < height; ++y)
            blurLine(bits + y * bpl + alphaOffset, width, 4, r, window);
        for (int x = 0; x < width; ++x)
            blurLine(bits + x * 4 + alphaOffset, height, bpl, r, window);
        // The colour channels are refilled from the alpha below; clear them so that the image is
        // valid premultiplied data meanwhile.
        for (int y = 0; y < height; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(bits + y * bpl);
            for (int x = 0; x < width; ++x)
                line[x] &= 0xFF000000u;
        }
    }
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
}

} // namespace DOM
