#ifndef ORVEL_RENDERING_SHADOW_BLUR_H
#define ORVEL_RENDERING_SHADOW_BLUR_H

#include <QColor>
#include <QImage>
#include <QRect>
#include <QVector>

namespace orvel {

// Turns the alpha of a premultiplied ARGB image into a blurred shadow in place: a stack blur of
// the radius rounded to an integer (at most 254, the size of its tables) over the alpha, edges
// extended, then the whole image coloured with the colour in source-in composition. A negative
// radius leaves the image untouched; a radius that rounds to 0 only colours it.
void blurShadowImage(QImage& image, const QColor& color, float radius);

// The text-shadow spread: every source value v at (sx, sy) adds v * w(i*i + j*j) to (sx + j, sy + i)
// for all i*i + j*j <= radius*radius, with w(q) = 1 - (q / (radius*radius + 1))^2. source holds
// sourceRect.width() x sourceRect.height() values by rows; the answer holds the sums for the cells
// of area (same coordinates), by rows. A disc row is a window of the source row whose weight is a
// polynomial in the column offset, so each row is a few running moment sums: the cost is linear
// in the radius, and the sums are exact integers until the final division.
QVector<double> spreadOverDisc(const QVector<int>& source, const QRect& sourceRect, int radius, const QRect& area);

// The sum of w over the disc's cells (the spread of a single 1).
double discWeightSum(int radius);

} // namespace orvel

#endif
