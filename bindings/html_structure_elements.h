#ifndef ORVEL_BINDINGS_HTML_STRUCTURE_ELEMENTS_H
#define ORVEL_BINDINGS_HTML_STRUCTURE_ELEMENTS_H

// The own properties and methods of the document structure, head, text, list and legacy kinds (html,
// head, link, title, meta, base, style, body, the lists, the text blocks, basefont, font, hr, ins and del,
// script, marquee and layer), reached from the HTML element wrapper by token; the attribute-bound ones are
// served by the wrapper itself. The body's event-handler properties are the window's handlers.

#include "platform/sarv/value.h"

namespace Sarv {

class ExecState;
class HTMLElement;
class List;

// Each answers false when the token is none of these kinds' own.
bool getStructureElementProperty(ExecState* exec, const HTMLElement& wrapper, int token, JSValue& result);
bool putStructureElementProperty(ExecState* exec, HTMLElement& wrapper, int token, const JSValue& value);
bool callStructureElementMethod(
    ExecState* exec, HTMLElement& wrapper, int token, const List& args, JSValue& result, int& exceptionCode);

} // namespace Sarv

#endif
