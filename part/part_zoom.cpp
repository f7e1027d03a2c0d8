// The two magnifications of a part, stepped through fixed tables: the zoom factor of the whole
// rendering (100 to 300 percent) and the font scale of text sizes (20 to 300 percent). Also the
// script status texts and the load-images action.

#include "core/document_impl.h"
#include "loader/doc_loader.h"
#include "part/child_frame.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "style/css_style_selector.h"
#include "view/orvel_view.h"

#include <QAction>
#include <QGuiApplication>

namespace {

// Both tables must stay in ascending order, because the step functions return the first match they
// meet. Zoom and font scale share them, although zoom uses only the part from 100 up.
const int s_normalSteps[] = {20, 40, 60, 80, 90, 95, 100, 105, 110, 120, 140, 160, 180, 200, 250, 300};
const int s_fastSteps[] = {20, 50, 75, 90, 100, 120, 150, 200, 300};
const int s_normalStepCount = int(sizeof(s_normalSteps) / sizeof(s_normalSteps[0]));
const int s_fastStepCount = int(sizeof(s_fastSteps) / sizeof(s_fastSteps[0]));

const int s_minimumZoom = 100;
const int s_maximumZoom = 300;
const int s_minimumFontScale = 20;
const int s_maximumFontScale = 300;

// The value need not be in the table: with the normal steps 100 gives 105 and 97 gives 100. At or
// above the last step it comes back unchanged.
int nextStepAbove(int value, const int* steps, int count)
{
    for (int i = 0; i < count; ++i) {
        if (steps[i] > value)
            return steps[i];
    }
    return value;
}

// Scans from the large end, so the first smaller step is the nearest: 100 gives 95 and 97 also
// gives 95. At or below the first step the value is returned unchanged.
int nextStepBelow(int value, const int* steps, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        if (steps[i] < value)
            return steps[i];
    }
    return value;
}

// Runs f on every frame whose component is an engine part.
template <typename F> void forEachEngineFrame(const QList<orvel::ChildFrame*>& frames, F f)
{
    for (orvel::ChildFrame* frame : frames) {
        // The cast gives null for a frame that is empty or holds another kind of component, and
        // such frames are skipped.
        if (auto* child = qobject_cast<OrvelPart*>(frame->childPart.data()))
            f(child);
    }
}

// Shows the wait cursor for the lifetime of a scope. Override cursors form a stack, so each one
// set needs exactly one restore; m_shown remembers whether one was set, as a program without a GUI
// application has no cursor.
class WaitCursor {
public:
    WaitCursor()
        : m_shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_shown;
};

} // namespace

void OrvelPart::updateZoomFactor()
{
    if (d->viewRef) {
        const WaitCursor wait;
        d->viewRef->setZoomLevel(d->zoomPercent);
    }
    forEachEngineFrame(d->frames, [this](OrvelPart* child) {
        // A child already at this zoom is skipped together with the frames below it. For the
        // others the value is written directly and the recursion carries it down.
        if (child->d->zoomPercent == d->zoomPercent)
            return;
        child->d->zoomPercent = d->zoomPercent;
        child->updateZoomFactor();
    });
    updateFontSizeActions();
}

void OrvelPart::updateFontSizeActions()
{
    // The font-size actions change the font scale, so its limits decide whether they can go on.
    if (d->guiProfile == BrowserViewGUI && d->incFontSizesAction && d->decFontSizesAction) {
        d->decFontSizesAction->setEnabled(d->fontScalePercent > s_minimumFontScale);
        d->incFontSizesAction->setEnabled(d->fontScalePercent < s_maximumFontScale);
    }
}

void OrvelPart::setZoomFactor(int percent)
{
    // The comparison uses the bounded value, so asking for 350 at 300 does no work.
    const int bounded = qBound(s_minimumZoom, percent, s_maximumZoom);
    if (bounded == d->zoomPercent)
        return;
    d->zoomPercent = bounded;
    updateZoomFactor();
}

int OrvelPart::zoomFactor() const
{
    return d->zoomPercent;
}

void OrvelPart::zoomIn(const int* steps, int count)
{
    if (d->zoomPercent >= s_maximumZoom)
        return;
    setZoomFactor(nextStepAbove(d->zoomPercent, steps, count));
}

void OrvelPart::zoomOut(const int* steps, int count)
{
    // No check for the lower limit is needed: at 100 the next normal step is 95, which
    // setZoomFactor() bounds back to 100 and ignores.
    setZoomFactor(nextStepBelow(d->zoomPercent, steps, count));
}

void OrvelPart::slotIncZoom()
{
    zoomIn(s_normalSteps, s_normalStepCount);
}

void OrvelPart::slotDecZoom()
{
    zoomOut(s_normalSteps, s_normalStepCount);
}

void OrvelPart::slotIncZoomFast()
{
    zoomIn(s_fastSteps, s_fastStepCount);
}

void OrvelPart::slotDecZoomFast()
{
    zoomOut(s_fastSteps, s_fastStepCount);
}

void OrvelPart::slotZoomView(int delta)
{
    // A negative delta enlarges; zero or a positive one reduces.
    if (delta < 0)
        slotIncZoom();
    else
        slotDecZoom();
}

void OrvelPart::setFontScaleFactor(int percent)
{
    const int bounded = qBound(s_minimumFontScale, percent, s_maximumFontScale);
    if (bounded == d->fontScalePercent)
        return;
    // Stored even without a view or document, in which case only the recalculation is skipped.
    d->fontScalePercent = bounded;
    if (d->viewRef && d->documentImpl) {
        // The cursor covers only this part's own recalculation and is restored before the frames
        // are visited. The font sizes are computed before the styles, so that the new styles can
        // pick them up.
        const WaitCursor wait;
        if (orvel::CSSStyleSelector* selector = d->documentImpl->styleSelector())
            selector->computeFontSizes(d->documentImpl->logicalDpiY(), bounded);
        // Change kind 4 forces every node's style to be computed anew.
        d->documentImpl->recalcStyle(4);
    }
    updateFontSizeActions();
    // Frames already at this scale return early from the call, which also ends the descent there.
    forEachEngineFrame(d->frames, [bounded](OrvelPart* child) { child->setFontScaleFactor(bounded); });
}

void OrvelPart::incFontSize(const int* steps, int count)
{
    if (d->fontScalePercent >= s_maximumFontScale)
        return;
    // Unlike zoom, the font scale can use the whole table, down to 20.
    setFontScaleFactor(nextStepAbove(d->fontScalePercent, steps, count));
}

void OrvelPart::decFontSize(const int* steps, int count)
{
    if (d->fontScalePercent <= s_minimumFontScale)
        return;
    setFontScaleFactor(nextStepBelow(d->fontScalePercent, steps, count));
}

void OrvelPart::slotIncFontSize()
{
    incFontSize(s_normalSteps, s_normalStepCount);
}

void OrvelPart::slotDecFontSize()
{
    decFontSize(s_normalSteps, s_normalStepCount);
}

void OrvelPart::slotIncFontSizeFast()
{
    incFontSize(s_fastSteps, s_fastStepCount);
}

void OrvelPart::slotDecFontSizeFast()
{
    decFontSize(s_fastSteps, s_fastStepCount);
}

void OrvelPart::setJSStatusBarText(const QString& text)
{
    // The script's status text has its own slot, so setting it leaves the default text returned
    // below untouched.
    setStatusBarText(text, PriorityOverride);
}

QString OrvelPart::jsDefaultStatusBarText() const
{
    return d->statusTexts[PriorityDefault];
}

void OrvelPart::slotLoadImages()
{
    if (d->documentImpl && d->documentImpl->docLoader()) {
        orvel::DocLoader* loader = d->documentImpl->docLoader();
        loader->setAutoloadImages(!loader->autoloadImages());
    }
    // Frames are visited even when this part has no document of its own.
    forEachEngineFrame(d->frames, [](OrvelPart* child) { child->slotLoadImages(); });
}
