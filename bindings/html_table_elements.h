#ifndef ORVEL_BINDINGS_HTML_TABLE_ELEMENTS_H
#define ORVEL_BINDINGS_HTML_TABLE_ELEMENTS_H

// The own properties and methods of tables and their parts (table, thead, tbody, tfoot, tr, td, th),
// reached from the HTML element wrapper by token: the caption, head and foot the table keeps, the row and
// cell indices, and the operations that make and remove captions, sections, rows and cells. The
// attribute-bound properties and the rows, tBodies and cells collections are served by the wrapper itself.

#include "platform/sarv/value.h"

namespace Sarv {

class ExecState;
class HTMLElement;
class List;

// Each answers false, leaving result alone, when the token is none of these kinds' own.
bool getTablePartProperty(ExecState* exec, const HTMLElement& wrapper, int token, JSValue& result);
bool putTablePartProperty(ExecState* exec, HTMLElement& wrapper, int token, const JSValue& value);
bool callTablePartMethod(
    ExecState* exec, HTMLElement& wrapper, int token, const List& args, JSValue& result, int& exceptionCode);

} // namespace Sarv

#endif
