#ifndef ORVEL_TOOLS_COMMON_REPAINT_RECORDING_VIEW_H
#define ORVEL_TOOLS_COMMON_REPAINT_RECORDING_VIEW_H

#include "view/orvel_view.h"

#include <QRect>
#include <QRegion>

namespace orvelTools {

// A view that keeps the rectangles the render tree asks it to repaint, and still repaints them: what a
// change costs on screen is the area it asks for.
class RepaintRecordingView : public OrvelView {
public:
    using OrvelView::updateContents;
    void scheduleRepaint(int x, int y, int width, int height, bool asap) override
    {
        requested += QRect(x, y, width, height);
        OrvelView::scheduleRepaint(x, y, width, height, asap);
    }
    void updateContents(int x, int y, int width, int height) override
    {
        requested += QRect(x, y, width, height);
        OrvelView::updateContents(x, y, width, height);
    }
    QRegion requested;
};

} // namespace orvelTools

#endif
