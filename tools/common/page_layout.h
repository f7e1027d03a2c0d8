#ifndef ORVEL_TOOLS_COMMON_PAGE_LAYOUT_H
#define ORVEL_TOOLS_COMMON_PAGE_LAYOUT_H

// Laying a loaded page out offscreen through its view, as the dump and render tools do.

#include <QStringList>

class OrvelPart;
class OrvelView;

namespace DOM {
class DocumentImpl;
}

namespace orvelTools {

// The height of the tools' view unless a tool is asked for another.
constexpr int kDefaultViewHeight = 768;

// Sizes the view's viewport to width by height, its window shown nowhere, before or after a page is
// in it.
void prepareViewForDump(OrvelView* view, int width, int height = kDefaultViewHeight);

// Sizes the view as prepareViewForDump does before a page is loaded into it, then hides its window
// until the page is in: nobody watches the load.
void prepareViewForLoad(OrvelView* view, int width, int height = kDefaultViewHeight);

// Whether layOutForDump lays out a document that is laid out already at the view's size with
// nothing pending (a view sized before the load has its layout from the load itself).
enum class Relayout { Always, WhenStale };

// Sizes the view's viewport to width by height, lays the document out through its root object and
// answers whether there was a render tree to lay out.
bool layOutForDump(DOM::DocumentImpl* document, OrvelView* view, int width, Relayout relayout = Relayout::Always,
    int height = kDefaultViewHeight);

// Lays out the documents of the part's frames, and of theirs, as they stand now: a frame gets its
// size from its parent's layout and would lay itself out on its view's timer, after the tool has
// painted.
void layOutFrames(OrvelPart& part);

// Reads the value after "--width" at argv[i] (1 to 30000) and steps i past it; false, with the
// tool's message on standard error, when it is missing or out of range.
bool readWidthOption(int argc, char** argv, int& i, int& width, const char* tool);
// The same for "--height".
bool readHeightOption(int argc, char** argv, int& i, int& height, const char* tool);

// The application's arguments after the program name when there are exactly count of them; -1
// in exitCode otherwise after -h or --help (usage on standard output, exit code 0) or another
// count (usage on standard error, exit code 2).
QStringList toolArguments(const char* usage, int count, int& exitCode);

} // namespace orvelTools

#endif
