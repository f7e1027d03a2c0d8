#ifndef ORVEL_VIEW_ORVEL_VIEW_H
#define ORVEL_VIEW_ORVEL_VIEW_H

// The view that shows a part's document in a scroll area. Its contents widget stays at (0, 0)
// with the size of the laid-out document; scrolling moves the scroll bars and a cached contents
// position, and painting translates by it. The view lays out and repaints from its own timers
// (view_scheduling.cpp) and routes the events of its contents widget and of hosted widgets to
// its own handlers (view_events.cpp).

#include "core/orvel_export.h"
#include "view/orvel_widget.h"

#include <QChar>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QStack>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class FormCompletionStore;
class OrvelPart;
class OrvelSettings;
namespace orvel {
class RenderObject;
class RenderWidget;
} // namespace orvel
namespace DOM {
class DocumentImpl;
class ElementImpl;
class NodeImpl;
} // namespace DOM
class QHelpEvent;
class QDragEnterEvent;
class QDropEvent;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QPainter;
class QPaintDevice;
class QPrinter;
struct OrvelViewState;

class ORVEL_EXPORT OrvelView : public QScrollArea, public orvel::OrvelWidget {
    Q_OBJECT
public:
    // What the view knows of one mouse event (view/orvel_view_mouse_event.h): the document fills in
    // what lies under it before the event is dispatched.
    struct MouseEvent;

    // 0 no smooth scrolling, 1 when efficient, 2 always.
    enum SmoothScrollingMode { SSMDisabled = 0, SSMWhenEfficient = 1, SSMEnabled = 2 };

    // What hosts and tests may read of the requests the view had: the document rectangles of
    // updateContents, clears and completions.
    struct Recorded {
        QVector<QRect> updates;
        int completions = 0;
        bool lastPendingAction = false;
        int clears = 0;
    };

    explicit OrvelView(OrvelPart* part = nullptr, QWidget* parent = nullptr);
    ~OrvelView() override;

    virtual OrvelPart* part() const;
    // Sets the part the view shows; the part's destructor sets null.
    void setPart(OrvelPart* part);
    const Recorded& recorded() const { return m_recorded; }

    // The cached contents position, in contents coordinates (the document scaled by the zoom).
    virtual int contentsX() const;
    virtual int contentsY() const;
    // The contents widget's size; 0 without one.
    virtual int contentsWidth() const;
    virtual int contentsHeight() const;
    // Contents and viewport coordinates differ by the contents position; the zoom is not applied.
    QPoint viewportToContents(const QPoint& point) const;
    void viewportToContents(int x, int y, int& contentsX, int& contentsY) const;
    QPoint contentsToViewport(const QPoint& point) const;
    virtual void contentsToViewport(int x, int y, int& viewportX, int& viewportY) const;
    // A document rectangle to the viewport (zoom, then the contents position) and back.
    void applyTransforms(int& x, int& y, int& width, int& height) const;
    void revertTransforms(int& x, int& y, int& width, int& height) const;
    virtual void revertTransforms(int& x, int& y) const;
    virtual void setContentsPos(int x, int y);
    // Stops key scrolling and moves the scroll bars by (dx, dy).
    void scrollBy(int dx, int dy);
    // Scrolls a document rectangle into view, keeping the scroll margins; true when the whole
    // way was made in this call.
    bool scrollTo(const QRect& rect);
    void resizeContentsToViewport();
    // Ranges and page steps of the scroll bars from the contents and viewport sizes; re-reads
    // the contents position.
    void updateScrollBars();

    // What the part asks of its view.
    // Forgets everything of the old document, for the next one.
    virtual void clear();
    // The part's load is complete: its completion signal goes out once the pending layout and
    // repaint have run.
    virtual void complete(bool pendingAction);
    // Clamped to 20 ... 800 percent.
    virtual void setZoomLevel(int percent);
    void setSmoothScrollingMode(SmoothScrollingMode mode);
    // Ignored once a mode was set explicitly.
    virtual void setSmoothScrollingModeDefault(int mode);
    SmoothScrollingMode smoothScrollingMode() const;
    // Rejects every modal dialog among the view's descendants and forbids new ones until the
    // next clear.
    virtual void closeChildDialogs();
    // False once this view or a view of a parent frame closed its child dialogs.
    bool dialogsAllowed() const;

    // Printing, and painting the document into a host's painter.
    // Prints on a printer of default settings.
    void print(bool quick = false);
    // Asks for the printer's settings (unless quick, which prints with every option on), lays the
    // document out again for the printer's pages and prints them; the view, the document and the
    // style are afterwards as they were, also after a cancel.
    void print(QPrinter* printer, bool quick = false);
    // Paints the slice of the document from document y = top, scaled so that the document's width
    // fills rect's width, into rect; *more tells whether the document goes on below the slice. No
    // layout runs. An empty rectangle or a document without width paints nothing and has no more.
    virtual void paint(QPainter* painter, const QRect& rect, int top = 0, bool* more = nullptr);
    // Paints what the viewport shows in its rectangle rect at rect moved by offset; without a
    // document the rectangle gets the base colour.
    void render(QPainter* painter, const QRect& rect, const QPoint& offset);
    using QWidget::render;
    // The medium the view renders for: "print" while printing.
    virtual QString mediaType() const { return m_mediaType; }
    void setMediaType(const QString& medium) { m_mediaType = medium; }
    // True only while print() runs.
    bool pagedMode() const;

    // Page margins a hosting frame element asks for; -1 when it asks for none.
    virtual int marginWidth() const { return m_marginWidth; }
    virtual int marginHeight() const { return m_marginHeight; }
    virtual void setMarginWidth(int width) { m_marginWidth = width; }
    virtual void setMarginHeight(int height) { m_marginHeight = height; }
    // The native id of the top-level window that shows the view; 0 when there is none.
    virtual long long topLevelWindowId() const { return 0; }

    // The view as the paint device whose resolution sizes fonts; none by default.
    virtual QPaintDevice* paintDevice() const { return nullptr; }
    // The view's own widget.
    virtual QWidget* widget() const { return const_cast<OrvelView*>(this); }
    // Gives the keyboard focus to target, or to the view's own widget when target is null.
    virtual void setKeyboardFocus(QWidget* target, Qt::FocusReason reason)
    {
        QWidget* widget = target ? target : this->widget();
        if (widget)
            widget->setFocus(reason);
    }
    // The form-completion store (FormCompletionStore), opened on first use. Completions are
    // offered and kept only while the part's settings have form completion on.
    QStringList formCompletionItems(const QString& name) const;
    // Offers a value typed into a text field to the field's completion list.
    virtual void addFormCompletionItem(const QString& name, const QString& value);
    // Works whether or not form completion is on.
    void clearCompletionHistory(const QString& name);
    void addNonPasswordStorableSite(const QString& host);
    void delNonPasswordStorableSite(const QString& host);
    // Whether the user asked never to store passwords of the host.
    virtual bool nonPasswordStorableSite(const QString& host) const;

    // Access keys. The key handling arms the mode on a lone Ctrl press, calls showAccessKeys()
    // on its release, and while the labels are shown hands the next key to handleAccessKey().
    bool accessKeysEnabled() const { return m_accessKeys.enabled; }
    bool accessKeysArmed() const { return m_accessKeys.armed; }
    void setAccessKeysArmed(bool armed) { m_accessKeys.armed = armed; }
    bool accessKeysShown() const { return m_accessKeys.shown; }
    // Places the labels and tells the user through the status bar that the mode is on.
    void showAccessKeys();
    // Labels of the own keys of this view and all related frames, then of this view's fallback keys.
    void displayAccessKeys();
    // The keys this view hands out itself, by element.
    QMap<DOM::ElementImpl*, QChar> buildFallbackAccessKeys() const;
    // The key of a press, tried as an access key; false when the press has none or nothing has it.
    bool handleAccessKey(const QKeyEvent* event);
    // Focuses and activates the element with the key, looking through related frames; caller is
    // the view that asks on the user's behalf (null for the one the key was pressed in).
    bool focusNodeWithAccessKey(QChar c, OrvelView* caller = nullptr);
    // Keys and focus traversal (view_keys.cpp, view_focus.cpp, view_caret_keys.cpp). A key goes to
    // the page first; only what the page leaves is the view's: scrolling, key scrolling with
    // Shift, Return on the focus and the access-key mode. Tab moves the focus through the page
    // before it leaves the view.
    // Offers a key event to the document's focus node (the document without one); true when the
    // page consumed it.
    bool dispatchKeyEvent(QKeyEvent* event);
    // One DOM key event: "keypress" when keypress is set, else "keydown" or "keyup" by the Qt
    // event's type; true when its default action was prevented or handled.
    bool dispatchKeyEventHelper(QKeyEvent* event, bool keypress);
    // Moves the focus inside the document; false when it should leave the view.
    bool focusNextPrevNode(bool next);
    // Caret navigation: arrows, Home and End move or, with Shift, extend the component's
    // selection; true (and the event accepted) when the key was one of them.
    virtual bool caretKeyPressEvent(QKeyEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Shift with a direction (0 left, 1 right, 2 up, 3 down) starts, speeds up or slows down
    // the key scroll.
    void keyScroll(int direction);
    void stopKeyScroll();
    // Sets the focus node and tells the component it was activated, unless the page's focus
    // handling dropped the node.
    void focusAndActivate(DOM::NodeImpl* node);

public:
    // What the render tree asks of the view.
    // Starts the relayout timer unless it runs or scheduling is off; the argument is not used.
    virtual void scheduleRelayout(orvel::RenderObject* object);
    void unscheduleRelayout();
    // A relayout timer runs and the first layout is done.
    bool hasLayoutPending() const;
    // Adds a contents rectangle to the pending repaint region and makes sure the repaint timer
    // runs; asap shortens the wait once the document is parsed.
    virtual void scheduleRepaint(int x, int y, int width, int height, bool asap);
    // Stops the repaint timer; the pending region stays.
    virtual void unscheduleRepaint();
    // A paint of a document rectangle at the next paint event; a redirected view passes the
    // request up to the view that shows it.
    virtual void updateContents(int x, int y, int width, int height);
    void updateContents(const QRect& rect);
    // The same, painted at once.
    void repaintContents(int x, int y, int width, int height);
    void repaintContents(const QRect& rect);
    virtual int visibleWidth() const;
    virtual int visibleHeight() const;
    virtual int zoomLevel() const;
    virtual bool needsFullRepaint() const;
    virtual bool isScrollingFromMouseWheel() const;
    void setMouseEventsTarget(QWidget* target);
    QWidget* mouseEventsTarget() const;
    void setClipHolder(QStack<QRegion>* holder);
    QStack<QRegion>* clipHolder() const;
    DOM::NodeImpl* nodeUnderMouse() const;
    DOM::NodeImpl* nonSharedNodeUnderMouse() const;
    // What the mouse handling records of the last event; the tool tip starts at the second.
    void setNodesUnderMouse(DOM::NodeImpl* node, DOM::NodeImpl* nonSharedNode);
    // The number of layouts of a document since the view was cleared.
    int layoutCount() const;
    // The timer ids of the relayout and the repaint timer; 0 when none runs.
    int relayoutTimerId() const;
    int repaintTimerId() const;

    // Mouse input (view_mouse.cpp).
    // Kinds of mouse event the dispatch is told about.
    enum MouseEventKind { MousePress = 0, MouseRelease = 1, MouseDoubleClick = 3, MouseMove = 4, MouseWheel = 5 };
    // Dispatches a DOM mouse event at target (its parent for a text node), first moving the node
    // under the mouse there with "mouseout" and "mouseover" when updateHover is set. True when
    // the event was swallowed: a listener prevented the default, the target is a disabled
    // control, or a layer scroll bar being dragged took the input. orientation: 1 horizontal,
    // 2 vertical, for wheel events only.
    bool dispatchMouseEvent(int eventId, DOM::NodeImpl* targetNode, DOM::NodeImpl* targetNonSharedNode, bool cancelable,
        int detail, QMouseEvent* event, bool updateHover, int kind, int orientation = 0);
    // One step of selection auto-scrolling: scrolls towards a pointer outside the view and
    // extends the part's selection to it.
    void doAutoScroll();

    // Scrolling (view_scrolling.cpp).
    // The state of the background for scrolling: a normal view blits, a partially static one
    // blits around its fixed-position objects, a static one repaints.
    enum BackgroundState { NormalBackground = 0, PartiallyStaticBackground = 1, StaticBackground = 2 };
    // Wheel events of an inline frame's view go to the parent while its scroll bar is hidden.
    void setIgnoreWheelEvents(bool ignore);
    // Adds (dx, dy) to the running animation or starts one; a zero sum ends it.
    void setupSmoothScrolling(int dx, int dy);
    // Ends a running animation at once; the contents position follows the scroll bars again.
    void stopSmoothScrolling();
    bool isSmoothScrolling() const;
    // The next scroll may be animated (wheel and page keys set it).
    void setSmoothScrollRequest(bool on);
    // Re-applies the requested vertical policy and lays out again when that changed the width.
    void restoreScrollBar();
    BackgroundState backgroundState() const;
    // A page background that does not scroll; partial when only some objects are fixed. An
    // inline frame's static view stays static whatever is asked later.
    virtual void setHasStaticBackground(bool partial = false);
    void setHasNormalBackground();
    // Kind 0 an object with a fixed background, 1 a fixed-position object.
    virtual void addStaticObject(int kind);
    virtual void removeStaticObject(int kind);
    // A render widget's hosted widget is shown inside the view (true) or left it (false).
    void setWidgetVisible(orvel::RenderWidget* renderWidget, bool visible);
    bool isWidgetVisible(orvel::RenderWidget* renderWidget) const;
    // The part that shows the view is destroyed and deletes the view right after its document,
    // with every widget inside it.
    void setGoesWithPart(bool goes);
    bool goesWithPart() const;
    // Places a widget at a contents position inside the contents widget.
    void addChild(QWidget* child, int x, int y);
    // Parks the embedded widgets that are no longer inside the visible area out of sight.
    void checkExternalWidgetsPosition();

    // The vertical logical resolution of the view's paint device, in dots per inch.
    virtual int logicalDpiY() const { return 96; }

    // The events of the contents widget: the view's own handlers take input and paint events.
    virtual bool widgetEvent(QEvent* event);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The scroll area's policies, remembered as what the host asked for.
    virtual void setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy);
    virtual void setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy);

Q_SIGNALS:
    void finishedLayout();
    void cleared();
    void zoomView(int delta);
    // Closes (and so deletes) every access-key label the view showed, in all frames.
    void hideAccessKeys();
    // Repaints the labels shown in this view.
    void repaintAccessKeys();

public Q_SLOTS:
    virtual void resizeContents(int width, int height);
    // Lays the document out now.
    virtual void layout();
    // The page's palette follows the application's.
    void slotPaletteChanged();
    // Ends the access-key mode and removes the labels.
    void accessKeysTimeout();
    // Mouse input: the third press of a triple click must come within this timeout.
    void tripleClickTimeout();
    // Scrolling: one animation tick of smooth scrolling; one step of middle-button panning.
    void scrollTick();
    void slotMouseScrollTimer();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // Mouse input.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Scrolling.
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The scroll area's widget (widget() answers the view itself, for the component).
    QWidget* contentsWidget() const { return QScrollArea::widget(); }
    void initWidget();
    DOM::DocumentImpl* viewDocument() const;
    // The component's document is still being parsed.
    bool documentParsing() const;
    void applyOverflowPolicies();
    void settleVerticalScrollBar();
    void repaintFlush();
    void startRelayoutTimer();
    void showToolTip(const QHelpEvent* event);
    void installChildFilter(QWidget* widget, bool recursive);
    // The view whose contents widget shows this one: the parent frame's for a redirected view.
    OrvelView* parentFrameView() const;
    // Mouse input.
    // The Qt event's position in document coordinates.
    QPoint mouseDocumentPoint(const QMouseEvent* event) const;
    void countClick(int x, int y);
    // Sends the part-level event of a mouse event the page did not consume.
    void sendPartMouseEvent(int kind, QMouseEvent* event, const QPoint& point, const MouseEvent& hit);
    void updateMouseCursor(const QPoint& point, const MouseEvent& hit, DOM::NodeImpl* target);
    void startMousePanning(const QPoint& viewPosition);
    void stopMousePanning();
    // Scrolling.
    // The view that shows this one's contents and this view's offset in it.
    OrvelView* showingView(QPoint& offset);
    bool wheelGoesToParent(const QWheelEvent* event) const;
    bool animateScroll();
    struct AccessKeyState {
        bool enabled = false;
        bool armed = false;
        bool shown = false;
    };

    const OrvelSettings* viewSettings() const;
    FormCompletionStore& formCompletionStore() const;
    DOM::DocumentImpl* accessKeyDocument() const;
    void displayAccessKeys(OrvelView* caller, OrvelView* origin, QVector<QChar>& taken, bool useFallback);
    void placeAccessKeyLabel(DOM::ElementImpl* element, const QString& text, OrvelView* origin);

    int m_layoutWidth = 0;
    int m_layoutHeight = 0;
    int m_marginWidth = -1;
    int m_marginHeight = -1;
    QPointer<OrvelPart> m_part;
    std::unique_ptr<OrvelViewState> d;
    QString m_mediaType = QStringLiteral("screen");
    mutable std::unique_ptr<FormCompletionStore> m_formCompletions;
    AccessKeyState m_accessKeys;
    Recorded m_recorded;
};

#endif
