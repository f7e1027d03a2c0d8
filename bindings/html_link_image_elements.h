#ifndef ORVEL_BINDINGS_HTML_LINK_IMAGE_ELEMENTS_H
#define ORVEL_BINDINGS_HTML_LINK_IMAGE_ELEMENTS_H

// The own properties and methods of links and images (a, area, img, canvas), reached from the HTML
// element wrapper by token: the URL parts of anchors and areas, the displayed size and position of
// images, the canvas's size, 2D context and data URL. Maps and params are attribute-bound only and are
// served by the wrapper itself.

#include "platform/sarv/value.h"

namespace Sarv {

class ExecState;
class HTMLElement;
class List;

// Each answers false when the token is none of these kinds' own.
bool getLinkImageProperty(ExecState* exec, const HTMLElement& wrapper, int token, JSValue& result);
bool putLinkImageProperty(ExecState* exec, HTMLElement& wrapper, int token, const JSValue& value);
bool callLinkImageMethod(
    ExecState* exec, HTMLElement& wrapper, int token, const List& args, JSValue& result, int& exceptionCode);

} // namespace Sarv

#endif
