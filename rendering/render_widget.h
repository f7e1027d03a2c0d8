#ifndef ORVEL_RENDERING_RENDER_WIDGET_H
#define ORVEL_RENDERING_RENDER_WIDGET_H

#include "core/shared.h"
#include "rendering/render_replaced.h"

#include <QObject>
#include <QPointer>

class OrvelView;
class QPainter;
class QPixmap;
class QWidget;

namespace orvel {

class OrvelWidget;
class RenderArena;

// A replaced box that hosts a Qt widget: a form control, the view of a child component, a media
// player. The box makes no widget itself; its subclass hands one to installWidget. A plain widget
// is a real child of the host view's contents widget moved over the box; an engine widget marked
// offscreen stays parked above its box and is painted into the page.
//
// Lifetime: delivering an event to the widget can run scripts that remove the element and so this
// object. The object therefore counts references (the render tree holds the first, the event
// filter one more while it handles an event) and keeps the document's render arena alive, so that
// a detach during such an event destroys it only when the filter lets go.
class RenderWidget : public QObject, public RenderReplaced, public Shared<RenderWidget> {
    Q_OBJECT
public:
    // Hosted widgets are never made larger than this, which bounds the off-screen buffers.
    static constexpr int maxWidgetWidth = 2000;
    static constexpr int maxWidgetHeight = 3072;
    // Where widgets wait out of sight: until the first layout, and offscreen widgets always.
    static constexpr int parkedY = -500000;

    explicit RenderWidget(DOM::NodeImpl* node, const char* className = "RenderWidget");
    ~RenderWidget() override;

    // The render tree's parent, not the QObject one (which stays null).
    using RenderReplaced::parent;
    using RenderReplaced::setParent;

    // Qt's handling of the object's own events: only a hosted view's reach QObject.
    bool event(QEvent* event) override;
    // Turns the widget's key and focus events into DOM events; hands wheel events back to a page
    // that is being wheel-scrolled.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Render-object interface, in its fixed order.
    void setStyle(RenderStyle* style) override;
    void paint(PaintInfo& info, int tx, int ty) override;
    bool isWidgetObject() const override { return true; }
    // A hidden widget has nothing the user could find.
    bool skipsInFind() const override;
    // The frame render object of a frame set answers true.
    virtual bool hostsFrame() const { return false; }
    void detach() override;
    void layout() override;
    // Widget palette and native frames from the computed style.
    void refreshFromElement() override;
    // Runs when the widget loses focus for any reason but a pop-up; form controls fire their
    // change events here.
    virtual void commitChange() { }
    // Builds the Qt event for a DOM event dispatched at the element and delivers it to the right
    // widget; true when the widget accepted it.
    bool handleDomEvent(DOM::EventImpl* event) override;
    void paintDecorations(PaintInfo& info, int tx, int ty) override;
    // The page's CSS borders are used (and then replace the widget's own frame).
    virtual bool acceptsCssBorders() const { return false; }
    // The widget draws the CSS padding itself.
    virtual bool widgetAppliesPadding() const { return false; }
    // Key events made by a script reach the widget.
    virtual bool acceptsScriptKeyEvents() const { return true; }
    // Used widths only for sides with a real border style, and only when acceptsCssBorders.
    int borderTopWidth() const override;
    int borderBottomWidth() const override;
    int borderLeftWidth() const override;
    int borderRightWidth() const override;

    // The hosted widget; null when none was installed or it died.
    virtual QWidget* widget() const { return m_hostedWidget; }
    QWidget* hostedWidget() const { return m_hostedWidget; }
    // The engine side of the hosted widget is going (its Qt side goes after it), or another render
    // widget hosts it now.
    void forgetEngineWidget(const OrvelWidget* engine)
    {
        if (m_engineWidget == engine)
            m_engineWidget = nullptr;
    }
    OrvelView* hostView() const { return m_hostView; }
    // Installs (or, with null, removes) the hosted widget.
    void installWidget(QWidget* widget);
    // Hosts a widget that its giver keeps and deletes (a child component's view).
    virtual void setWidget(QWidget* widget)
    {
        m_ownsWidget = false;
        installWidget(widget);
    }
    // Resizes the widget within maxWidgetWidth x maxWidgetHeight.
    void resizeHostedWidget(int width, int height);
    // The widget is deleted (deferred) when replaced or when this object dies, at once when its
    // view goes right after (OrvelView::goesWithPart); part render objects keep their component's
    // view and clear it.
    bool ownsWidget() const { return m_ownsWidget; }
    void setOwnsWidget(bool owns) { m_ownsWidget = owns; }
    bool maskRequested() const { return m_maskRequested; }

    // The hosted widget is an engine widget parked offscreen; the document's focus handling and
    // the frame and object elements ask.
    virtual bool isOrvelWidgetActive() const;
    // Called when focus leaves the node of such an active widget.
    virtual void deactivateOrvelWidget() { }
    // Hands a DOM event to the widget (handleDomEvent); true when the widget consumed it.
    virtual bool forwardEvent(DOM::EventImpl* event);

    // References: the render tree holds the first one. The release that finds one left detaches
    // an attached object (detach releases again) and destroys a detached one in its arena.
    void deref();

    // Calls the widget's own handler for the event's type, past filters and propagation.
    static void deliverToWidgetHandler(QWidget* widget, QEvent* event);
    // Renders an offscreen widget (or a hosted view's scroll bars and document) at the page
    // position (x, y), only where the damage meets it.
    static void renderWidgetInto(PaintInfo& info, QWidget* widget, int x, int y, QPixmap* buffers[2]);
    // Renders one rectangle of the widget through the buffer and draws it at (x, y) + rect's corner.
    static void renderWidgetRegion(
        const QRect& rect, QPainter* painter, QWidget* widget, int x, int y, QPixmap* buffer);
    // The attribute that keeps Qt from painting an offscreen widget tree between renderings.
    static void markWidgetTreePainting(QWidget* widget, bool on, bool recurse);
    // True only while renderWidgetInto runs; the host view's event filter passes paints then.
    static bool paintingOffscreenWidgets();
    // The desktop's contrast setting is read once for all controls; after the settings have been
    // read again, the next control reads it again too.
    static void forgetDesktopContrast();

public Q_SLOTS:
    void slotWidgetDestructed();

    // The widget is an engine widget whose state has the offscreen flag.
    static bool isOffscreenWidget(QWidget* widget);
    // The widget's content origin in document coordinates.
    QPoint widgetContentOrigin() const;

private:
    // Whether this object's end deletes the hosted widget at once, its view going right after.
    bool widgetGoesWithView() const;
    bool cssBordersApply() const;
    bool forwardMouseEvent(DOM::EventImpl* event);
    void placeLargeHostedView(int& x, int& y);
    void prepareBuffers();
    void destroy();
    bool hostsOffscreenWidget() const;

    QWidget* m_hostedWidget = nullptr;
    // The hosted widget as an engine widget, null for a plain Qt one. Every event the widget gets
    // asks for it, and the cast that finds it crosses from the Qt base to a second base.
    OrvelWidget* m_engineWidget = nullptr;
    OrvelView* m_hostView = nullptr;
    QPointer<QWidget> m_widgetUnderMouse;
    QPixmap* m_offscreenBuffers[2] = {nullptr, nullptr};
    int m_savedFrameShape = 0;
    RenderArena* m_arenaRef = nullptr;
    bool m_maskRequested = false;
    bool m_ownsWidget = true;
};

} // namespace orvel

#endif
