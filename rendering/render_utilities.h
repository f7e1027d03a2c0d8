#ifndef ORVEL_RENDERING_RENDER_UTILITIES_H
#define ORVEL_RENDERING_RENDER_UTILITIES_H

#include <QColor>
#include <QtGlobal>

class QChar;
class QPainter;

namespace orvel {

class RenderObject;

// The painter of the print job in progress, or null. While it is set, style resolution and CSS
// value conversion compute lengths and font sizes for the printer instead of the screen.
void setPrintingPainter(QPainter* painter);
QPainter* printingPainter();

// The word, run of spaces or run of punctuation around pos in text[0, length), as the
// half-open range [start, end). A position at or past the end answers for the last character;
// an empty text gives (0, 0).
void wordBoundaryAt(const QChar* text, int length, int pos, int& start, int& end);

// The colour of a colour keyword (a CSS value id): the named colours, then the system colours
// of the application palette and the desktop colour scheme. Invalid for "invert" and for
// keywords without a colour.
QColor colorForCSSValue(int valueId);

// CSS HSL with alpha (each 0..1) to a packed ARGB value, each channel truncated toward zero.
QRgb hslToRgba(double hue, double saturation, double lightness, double alpha);
double hueComponent(double m1, double m2, double hue);

// The background colour behind an object: the first valid background colour of it and its
// containers below the root object, else the base colour of the root object's palette.
QColor effectiveBackgroundColor(const RenderObject* object);

// Whether text in one colour stays readable on the other, judged in HSV.
bool hasSufficientContrast(const QColor& a, const QColor& b);

} // namespace orvel

#endif
