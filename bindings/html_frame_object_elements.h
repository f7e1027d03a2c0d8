#ifndef ORVEL_BINDINGS_HTML_FRAME_OBJECT_ELEMENTS_H
#define ORVEL_BINDINGS_HTML_FRAME_OBJECT_ELEMENTS_H

// The own properties and methods of the kinds that show another document or component: objects, framesets,
// frames and iframes (the applet's are all bound to attributes, served by the wrapper itself). A document
// shown in a child is handed out only to scripts that may reach it: across origins it reads undefined.

#include "platform/sarv/value.h"

namespace Sarv {

class ExecState;
class HTMLElement;
class List;

// Each answers false when the token is none of these kinds' own, or the element not of the kind it names.
bool getFrameObjectProperty(ExecState* exec, const HTMLElement& wrapper, int token, JSValue& result);
bool putFrameObjectProperty(ExecState* exec, HTMLElement& wrapper, int token, const JSValue& value);
bool callFrameObjectMethod(
    ExecState* exec, HTMLElement& wrapper, int token, const List& args, JSValue& result, int& exceptionCode);

} // namespace Sarv

#endif
