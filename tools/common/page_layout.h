#ifndef ORVEL_TOOLS_COMMON_PAGE_LAYOUT_H
#define ORVEL_TOOLS_COMMON_PAGE_LAYOUT_H

// Laying a loaded page out offscreen through its view, as the dump and render tools do.

class OrvelView;

namespace DOM {
class DocumentImpl;
}

namespace orvelTools {

// Sizes the view's viewport to width, lays the document out through its root object and answers
// whether there was a render tree to lay out.
bool layOutForDump(DOM::DocumentImpl* document, OrvelView* view, int width);

} // namespace orvelTools

#endif
