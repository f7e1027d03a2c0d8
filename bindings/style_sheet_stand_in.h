#ifndef ORVEL_BINDINGS_STYLE_SHEET_STAND_IN_H
#define ORVEL_BINDINGS_STYLE_SHEET_STAND_IN_H

// The script value of a style sheet, one wrapper per interpreter.
//
// FIXME: stand-in until the style-sheet bindings land, which replace this file: the wrapper keeps its sheet
// and its identity but answers no property of its own.

#include "platform/sarv/value.h"

namespace DOM {
class StyleSheetImpl;
} // namespace DOM

namespace Sarv {

class ExecState;

JSValue wrapStyleSheet(ExecState* exec, DOM::StyleSheetImpl* sheet);

} // namespace Sarv

#endif
