#ifndef ORVEL_HTML_CANVAS_COLOR_PARSER_H
#define ORVEL_HTML_CANVAS_COLOR_PARSER_H

#include <QColor>
#include <QString>

namespace DOM {

// The colour a text gives as the value of the CSS "color" property in strict mode: colour keywords
// (named and system colours), other colour names, "#" with three or six hexadecimal digits, and
// the rgb(), rgba(), hsl() and hsla() functions. Anything else gives an invalid colour.
// FIXME: read through a parent-less CSS style declaration once the CSS parser is in; this reader
// implements exactly the syntax the strict parser accepts for that property.
QColor parseCanvasColorText(const QString& text);

} // namespace DOM

#endif
