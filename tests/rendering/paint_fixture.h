#ifndef ORVEL_TESTS_RENDERING_PAINT_FIXTURE_H
#define ORVEL_TESTS_RENDERING_PAINT_FIXTURE_H

// Painting a laid-out page's lines into an image, and images drawn by hand to compare with.

#include "line_fixture.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QRect>

extern const QString strictDoctype;

// A standards-mode page: the doctype first, then the style sheet, then the markup.
class StrictPage : public RenderPage {
public:
    explicit StrictPage(const QString& markup, const QString& css = QString());
};

// A white ARGB image of the size.
QImage blankImage(int width, int height);
// Every block's lines painted in each phase in turn (the flows' own line loop), damage the whole
// image unless given.
QImage paintLines(const RenderPage& page, QSize size, const QList<int>& phases, const QRect& damage = QRect());
// The same into an existing image.
void paintLinesInto(const RenderPage& page, QImage& image, const QList<int>& phases, const QRect& damage);
// The rectangles filled in colour on a white image.
struct FilledRect {
    QRect rect;
    QColor colour;
};
Q_DECLARE_METATYPE(FilledRect)
QImage drawnImage(QSize size, const QList<FilledRect>& rects);
// The first pixel where two images differ by more than tolerance in a colour channel, as
// "x,y: actual vs expected", or an empty string. Qt places the test font's glyphs up to a quarter
// pixel before the whole pixel that layout gives them, so glyph edges are partly covered; the
// default tolerance allows for that and still tells a glyph, a line or a colour from its absence.
QString firstDifference(const QImage& actual, const QImage& expected, int tolerance = 64);

// The page (doctype, then the style sheet, then the markup) laid out and its lines painted in
// the foreground phase, against the rectangles drawn by hand: firstDifference's answer.
QString foregroundDifference(const QString& doctype, const QString& css, const QString& markup, QSize size,
    const QList<FilledRect>& expected);

#endif
