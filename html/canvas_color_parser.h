#ifndef ORVEL_HTML_CANVAS_COLOR_PARSER_H
#define ORVEL_HTML_CANVAS_COLOR_PARSER_H

#include <QColor>
#include <QString>

namespace DOM {

// The colour a text gives as the value of the CSS "color" property in strict mode: every colour
// syntax the strict CSS parser accepts there (colour names, system colours, "#" with three or six
// hexadecimal digits, the colour functions). Anything else gives an invalid colour.
QColor parseCanvasColorText(const QString& text);

} // namespace DOM

#endif
