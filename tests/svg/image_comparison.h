#ifndef ORVEL_TESTS_SVG_IMAGE_COMPARISON_H
#define ORVEL_TESTS_SVG_IMAGE_COMPARISON_H

// Our rendering of an SVG drawing against a second renderer's, with a tolerance for anti-aliasing
// and for edges that the two place a pixel apart.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

struct ImageComparison {
    bool passed = false;
    // What failed, for a person: the first pixel that broke a rule and how many did.
    QString reason;
    // Our image, faded, with the pixels that differ marked: red where they break a rule, yellow
    // where they are let pass on an edge.
    QImage difference;
    int differing = 0;
    int offEdge = 0;
    int outside = 0;
};

// Two channel values further apart than this count as a different colour.
constexpr int kChannelTolerance = 32;
// The share of the svg box's pixels that may differ, all of them on edges.
constexpr double kDefaultPixelBound = 0.005;

// `ours` holds the drawing in `svgBox`, on `background` everywhere else; `reference` is the
// drawing alone, as large as the box. Inside the box at most `bound` of the pixels may differ by
// more than kChannelTolerance in a channel, each of them on an edge of the reference (a pixel with
// a neighbour more than that away from it); outside it every pixel of ours must be the background.
ImageComparison compareWithReference(const QImage& ours, const QImage& reference, const QRect& svgBox,
    const QColor& background = Qt::white, double bound = kDefaultPixelBound);

#endif
