#ifndef ORVEL_VIEW_ORVEL_VIEW_STATE_H
#define ORVEL_VIEW_ORVEL_VIEW_STATE_H

// The view's private state record: what the input handling, the timers, scrolling and the
// access keys keep between events. reset() gives the values of a freshly cleared view; the
// constructor starts from those and sets the few that differ at construction.

#include "core/node_ref.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QStack>
#include <QTimer>
#include <QWidget>

#include <memory>

class OrvelView;
class QKeyEvent;
namespace orvel {
class RenderWidget;
}

struct OrvelViewState {
    // Bits of the view-flag word.
    enum ViewFlag : quint32 {
        KeyScrollDirectionMask = 0x7u, // bits 0 to 2
        KeyScrollPaused = 1u << 3,
        LoneShiftHeld = 1u << 4,
        SmoothModeShift = 5, // bits 5 to 7
        SmoothModeMask = 0x7u << 5,
        SmoothRunning = 1u << 8,
        SmoothModeIsDefault = 1u << 9,
        SmoothRequest = 1u << 10,
        Frameset = 1u << 11,
        LoadComplete = 1u << 12,
        FirstLayoutPending = 1u << 13,
        RelayoutSchedulingEnabled = 1u << 14,
        NeedsFullRepaint = 1u << 15,
        Painting = 1u << 16,
        PossibleTripleClick = 1u << 17,
        CheckWidgetsAfterRepaint = 1u << 18,
        DialogsAllowed = 1u << 19,
        // A relayout was asked for while the document was parsed and nobody watched the view: it
        // waits for the view to be shown or for the load to complete.
        RelayoutHeld = 1u << 20,
        // The view's part is destroyed and deletes the view, with every widget inside it, right
        // after the document.
        GoesWithPart = 1u << 21,
    };
    // Bits of the traversal-flag byte.
    enum TraversalFlag : quint8 {
        TabMovePending = 1u << 0,
        LastDirectionForward = 1u << 1,
        PseudoFocusMask = 0x7u << 2,
        FocusFromVisible = 1u << 5,
        HoverUpdate = 1u << 6,
    };

    explicit OrvelViewState(OrvelView* owner);
    ~OrvelViewState();
    OrvelViewState(const OrvelViewState&) = delete;
    OrvelViewState& operator=(const OrvelViewState&) = delete;

    // The values of a view readied for a new document.
    void reset();

    bool flag(quint32 bit) const { return viewFlags & bit; }
    void setFlag(quint32 bit, bool on) { viewFlags = on ? (viewFlags | bit) : (viewFlags & ~bit); }

    DOM::NodeRef nodeUnderMouse;
    DOM::NodeRef nonSharedNodeUnderMouse;
    DOM::NodeRef previousNodeUnderMouse;
    quint8 traversalFlags = LastDirectionForward;
    Qt::ScrollBarPolicy requestedVerticalPolicy = Qt::ScrollBarAsNeeded;
    Qt::ScrollBarPolicy requestedHorizontalPolicy = Qt::ScrollBarAsNeeded;
    quint8 backgroundFlags = 1;
    int fixedBackgroundCount = 0;
    int fixedPositionCount = 0;
    int zoomLevel = 100;
    int scrollMarginX = 30;
    int scrollMarginY = 30;
    int remainingDx = 0;
    int remainingDy = 0;
    int stepsLeft = 0;
    int clickX = -1;
    int clickY = -1;
    int clickCount = 0;
    bool lastPressWasDoubleClick = false;
    bool pagedMode = false;
    bool scrollingToRect = false;
    int contentsX = 0;
    int contentsY = 0;
    int relayoutTimer = 0;
    std::unique_ptr<QKeyEvent> postponedKeyRelease;
    int repaintTimer = 0;
    int keyScrollTimer = 0;
    int keyScrollSpeedLevel = 0;
    int keyScrollStep = 0;
    quint32 viewFlags = 0;
    qint16 lateTicks = 0;
    int layoutCount = 0;
    // The page needed the vertical bar at the view's size and the width without it: at the next
    // layout, the first with the bar, see whether it still does.
    QSize verticalBarNeededAt;
    int verticalBarNeededLayout = -1;
    // The view's size at which the vertical bar is kept although the page fits with it: without it,
    // it would not (a width query that the bar's width crosses), and the bar would come and go.
    QSize verticalBarKeptAt;
    int firstLayoutDeferrals = 0;
    int timerLayouts = 0;
    QRegion pendingRepaint;
    QTimer smoothScrollTimer;
    QElapsedTimer smoothScrollStopwatch;
    QHash<orvel::RenderWidget*, QWidget*> visibleWidgets;
    // 0 none, 1 completed(), 2 completed(true) at the end of the next repaint flush.
    int completionMode = 0;
    qint16 mouseScrollSpeedX = 0;
    qint16 mouseScrollSpeedY = 0;
    QPoint wheelPosition = QPoint(-1, -1);
    int wheelSettleTimer = 0;
    QPointer<QWidget> mouseEventsTarget;

    // Mouse input: middle-button panning. The timer and the indicator are children of the view
    // and are deleted with the record.
    QPointer<QTimer> mouseScrollTimer;
    QPointer<QWidget> mouseScrollIndicator;
    // Scrolling: bits of the background-flag byte.
    enum BackgroundFlag : quint8 {
        VerticalBarVisible = 1u << 0,
        IgnoreWheel = 1u << 2,
        BackgroundStateShift = 3, // bits 3 to 5
        BackgroundStateMask = 0x7u << 3,
    };
    QStack<QRegion>* clipHolder = nullptr;
    OrvelView* view;
};

#endif
