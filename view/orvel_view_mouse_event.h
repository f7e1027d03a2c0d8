#ifndef ORVEL_VIEW_ORVEL_VIEW_MOUSE_EVENT_H
#define ORVEL_VIEW_ORVEL_VIEW_MOUSE_EVENT_H

// The view's record of one mouse event. It holds references to the nodes under the mouse, so it
// lives apart from the view's public header, which hosts include without the engine's node types.

#include "core/dom_string.h"
#include "core/node_ref.h"
#include "view/orvel_view.h"

struct OrvelView::MouseEvent {
    int button = 0;
    // 0 for a press.
    int kind = 0;
    DOM::DOMString url;
    DOM::DOMString target;
    DOM::NodeRef innerNode;
    DOM::NodeRef innerNonSharedNode;
};

#endif
