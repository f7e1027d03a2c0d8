/*
 * Paints the lines of laid-out pages into images and compares them with images made of filled
 * rectangles. foregroundDifference runs the whole path: build the page, lay it out, paint one
 * phase, draw the expected rectangles and report the first pixel that differs. The painting
 * functions do no layout themselves, so a caller using them directly must lay the page out first.
 */
#include "paint_fixture.h"

#include "rendering/render_flow.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

// A const at namespace scope is normally local to its file; the extern declaration in the included
// header makes this one visible to others.
const QString strictDoctype
    = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">");

StrictPage::StrictPage(const QString& markup, const QString& css)
    : RenderPage(strictDoctype + QStringLiteral("<style>") + css + QStringLiteral("</style>") + markup)
{
}

QImage blankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

void paintLinesInto(const RenderPage& page, QImage& image, const QList<int>& phases, const QRect& damage)
{
    QPainter painter(&image);
    // Phases form the outer loop, so every block finishes one phase before any block starts the
    // next, and later phases paint over earlier ones.
    for (int phase : phases) {
        for (orvel::RenderObject* o = page.root(); o; o = o->nextInTreeOrder()) {
            if (!o->isBlockObject())
                continue;
            int x = 0;
            int y = 0;
            o->locateInDocument(x, y);
            // A default QRect is null and stands for the whole image.
            orvel::PaintInfo info(&painter, damage.isNull() ? image.rect() : damage, phase);
            static_cast<orvel::RenderFlow*>(o)->paintLineList(info, x, y);
            info.releaseOutlineFlows();
        }
    }
}

QImage paintLines(const RenderPage& page, QSize size, const QList<int>& phases, const QRect& damage)
{
    QImage image = blankImage(size.width(), size.height());
    paintLinesInto(page, image, phases, damage);
    return image;
}

QImage drawnImage(QSize size, const QList<FilledRect>& rects)
{
    QImage image = blankImage(size.width(), size.height());
    QPainter painter(&image);
    // Rectangles are filled in list order, so where opaque ones overlap the later one shows.
    for (const FilledRect& r : rects)
        painter.fillRect(r.rect, r.colour);
    return image;
}

QString firstDifference(const QImage& actual, const QImage& expected, int tolerance)
{
    if (actual.size() != expected.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            // The largest of the three channel differences decides; alpha is not compared. With
            // tolerance 64, red 255 against 191 still passes, while 190 is reported.
            const int off = std::max(
                {std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)), std::abs(qBlue(a) - qBlue(e))});
            if (off > tolerance)
                return QStringLiteral("%1,%2: %3 vs %4")
                    .arg(x)
                    .arg(y)
                    .arg(QColor(a).name(QColor::HexArgb), QColor(e).name(QColor::HexArgb));
        }
    }
    return QString();
}

QString foregroundDifference(const QString& doctype, const QString& css, const QString& markup, QSize size,
    const QList<FilledRect>& expected)
{
    RenderPage page(doctype + QStringLiteral("<style>") + css + QStringLiteral("</style>") + markup);
    layOut(page);
    return firstDifference(paintLines(page, size, {orvel::PaintPhaseForeground}), drawnImage(size, expected));
}
