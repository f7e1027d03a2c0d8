/*
 * Scans our image once, pixel by pixel, and sorts each pixel by place: outside the svg box it must
 * equal the background, inside it is measured against the reference at the box-relative position.
 * Differences on an edge of the reference are only counted against the bound, while one off an
 * edge fails the comparison outright. Mismatched or missing images return early with a reason,
 * because the scan relies on the sizes fitting. Every broken rule adds a reason, and the
 * comparison passes when there is none.
 */
#include "image_comparison.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// Both renderers paint on an opaque background: colours are compared without alpha.
int channelDistance(QRgb a, QRgb b)
{
    // The largest channel gap counts, not the sum: (20, 20, 255) against (0, 0, 255) gives 20,
    // within the tolerance of 32, while (40, 0, 255) gives 40 and differs.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Looks at up to eight neighbours, three in a corner. With a shape in columns 50 to 79, columns
// 49, 50, 79 and 80 are edges: a shift by one pixel changes 50 and 80 and is excused, a shift by
// two also changes 51 and 81 and is not.
bool onEdge(const QImage& image, int x, int y)
{
    const QRgb here = image.pixel(x, y);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            // The range checks come before pixel(), which has no defined result outside the image.
            if ((dx || dy) && nx >= 0 && ny >= 0 && nx < image.width() && ny < image.height()
                && channelDistance(here, image.pixel(nx, ny)) > kChannelTolerance)
                return true;
        }
    }
    return false;
}

QImage fadedCopy(const QImage& image)
{
    QImage faded = image.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&faded);
    // White at alpha 192 of 255 covers about three quarters, so black becomes a light grey and the
    // red and yellow marks stand out.
    painter.fillRect(faded.rect(), QColor(255, 255, 255, 192));
    return faded;
}

QString describe(QRgb colour)
{
    return QColor(colour).name();
}

} // namespace

ImageComparison compareWithReference(
    const QImage& oursIn, const QImage& referenceIn, const QRect& svgBox, const QColor& background, double bound)
{
    ImageComparison result;
    const QImage ours = oursIn.convertToFormat(QImage::Format_RGB32);
    const QImage reference = referenceIn.convertToFormat(QImage::Format_RGB32);
    // Made before the checks, so that the early returns carry a picture too.
    result.difference = fadedCopy(ours);
    if (ours.isNull() || reference.isNull()) {
        result.reason = QStringLiteral("an image is missing");
        return result;
    }
    // The scan reads the reference at box-relative positions without a range check, so the sizes
    // must agree exactly.
    if (reference.size() != svgBox.size()) {
        result.reason = QStringLiteral("the reference is %1 x %2, the svg box %3 x %4")
                            .arg(reference.width())
                            .arg(reference.height())
                            .arg(svgBox.width())
                            .arg(svgBox.height());
        return result;
    }
    // Box pixels beyond our image would never be visited by the scan, and their absence would go
    // unnoticed.
    if (!ours.rect().contains(svgBox)) {
        result.reason = QStringLiteral("our image (%1 x %2) does not hold the svg box at %3,%4")
                            .arg(ours.width())
                            .arg(ours.height())
                            .arg(svgBox.x())
                            .arg(svgBox.y());
        return result;
    }
    const QRgb backgroundPixel = background.rgb();
    const QRgb red = qRgb(255, 0, 0);
    const QRgb yellow = qRgb(255, 200, 0);
    // Empty means none found yet. The scan goes row by row, so the topmost offender is kept, and
    // the leftmost within its row.
    QString firstOffEdge;
    QString firstOutside;
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb mine = ours.pixel(x, y);
            if (!svgBox.contains(x, y)) {
                // Nothing may paint past the box: the background stays as it is, exactly.
                if ((mine & 0xffffff) != (backgroundPixel & 0xffffff)) {
                    ++result.outside;
                    result.difference.setPixel(x, y, red);
                    if (firstOutside.isEmpty())
                        firstOutside = QStringLiteral("%1,%2 (%3)").arg(x).arg(y).arg(describe(mine));
                }
                continue;
            }
            const int rx = x - svgBox.x();
            const int ry = y - svgBox.y();
            const QRgb theirs = reference.pixel(rx, ry);
            if (channelDistance(mine, theirs) <= kChannelTolerance)
                continue;
            ++result.differing;
            if (onEdge(reference, rx, ry)) {
                result.difference.setPixel(x, y, yellow);
                continue;
            }
            ++result.offEdge;
            result.difference.setPixel(x, y, red);
            if (firstOffEdge.isEmpty()) {
                firstOffEdge = QStringLiteral("%1,%2 (%3,%4 in the svg) off any edge: ours %5, reference %6")
                                   .arg(x)
                                   .arg(y)
                                   .arg(rx)
                                   .arg(ry)
                                   .arg(describe(mine), describe(theirs));
            }
        }
    }
    // Widened before multiplying, so a large box cannot overflow int. A 200 x 150 box has 30000
    // pixels; at a bound of 0.005, 150 may differ and the 151st fails.
    const qint64 area = qint64(svgBox.width()) * svgBox.height();
    const double allowed = bound * double(area);
    QStringList reasons;
    if (result.outside)
        reasons << QStringLiteral("%1 pixels painted outside the svg box, first at %2")
                       .arg(result.outside)
                       .arg(firstOutside);
    // The bound does not apply here: a single pixel off the edges is enough to fail.
    if (result.offEdge)
        reasons
            << QStringLiteral("%1 differing pixels off the edges, first at %2").arg(result.offEdge).arg(firstOffEdge);
    if (double(result.differing) > allowed) {
        reasons << QStringLiteral("%1 of %2 pixels differ, more than %3 %")
                       .arg(result.differing)
                       .arg(area)
                       .arg(bound * 100);
    }
    result.passed = reasons.isEmpty();
    result.reason = reasons.join(QStringLiteral("; "));
    return result;
}
