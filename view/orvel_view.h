#ifndef ORVEL_VIEW_ORVEL_VIEW_H
#define ORVEL_VIEW_ORVEL_VIEW_H

// The view that shows a document: what the document model and the render tree call on it.
// FIXME: the scroll area, the relayout and repaint timers and painting land with the view; until
// then the operations below record nothing and hosts and tests supply their own view.

#include "core/dom_string.h"
#include "core/node_ref.h"

#include <QString>
#include <QWidget>

class OrvelPart;
namespace orvel {
class RenderObject;
}
class QKeyEvent;
class QPaintDevice;

class OrvelView {
public:
    // What the view knows of one mouse event; the document fills in what lies under it
    // before the event is dispatched.
    struct MouseEvent {
        int button = 0;
        // 0 for a press.
        int kind = 0;
        DOM::DOMString url;
        DOM::DOMString target;
        DOM::NodeRef innerNode;
        DOM::NodeRef innerNonSharedNode;
    };

    virtual ~OrvelView() = default;
    virtual OrvelPart* part() const = 0;
    virtual int contentsX() const = 0;
    virtual int contentsY() const = 0;
    // Undoes the zoom transform: a point in widget coordinates to document coordinates.
    virtual void revertTransforms(int& x, int& y) const = 0;
    virtual void contentsToViewport(int x, int y, int& viewportX, int& viewportY) const = 0;

    // Page margins a hosting frame element asks for; -1 when it asks for none.
    virtual int marginWidth() const { return -1; }
    virtual int marginHeight() const { return -1; }
    virtual void setMarginWidth(int width) { Q_UNUSED(width); }
    virtual void setMarginHeight(int height) { Q_UNUSED(height); }
    // The native id of the top-level window that shows the view; 0 when there is none.
    virtual long long topLevelWindowId() const { return 0; }

    // Lays the document out now.
    virtual void layout() { }
    // The view as the paint device whose resolution sizes fonts; none by default.
    virtual QPaintDevice* paintDevice() const { return nullptr; }
    // The medium the view renders for: "print" while printing.
    virtual QString mediaType() const { return QStringLiteral("screen"); }
    // Caret navigation by keyboard; true when the key was used.
    virtual bool caretKeyPressEvent(QKeyEvent* event)
    {
        Q_UNUSED(event);
        return false;
    }
    // The view's own widget, or null.
    virtual QWidget* widget() const { return nullptr; }
    // Gives the keyboard focus to target, or to the view's own widget when target is null.
    virtual void setKeyboardFocus(QWidget* target, Qt::FocusReason reason)
    {
        QWidget* widget = target ? target : this->widget();
        if (widget)
            widget->setFocus(reason);
    }
    // Offers a value typed into a field to the field's completion list.
    virtual void addFormCompletionItem(const QString& name, const QString& value)
    {
        Q_UNUSED(name);
        Q_UNUSED(value);
    }
    // Whether the user asked never to store passwords of the host.
    virtual bool nonPasswordStorableSite(const QString& host) const
    {
        Q_UNUSED(host);
        return false;
    }
    // What the render tree asks of the view.
    // Starts the relayout timer; the argument is not used.
    virtual void scheduleRelayout(orvel::RenderObject* object) { Q_UNUSED(object); }
    virtual void scheduleRepaint(int x, int y, int width, int height, bool urgent)
    {
        Q_UNUSED(x);
        Q_UNUSED(y);
        Q_UNUSED(width);
        Q_UNUSED(height);
        Q_UNUSED(urgent);
    }
    virtual void unscheduleRepaint() { }
    // An immediate update of a rectangle in document coordinates.
    virtual void updateContents(int x, int y, int width, int height)
    {
        Q_UNUSED(x);
        Q_UNUSED(y);
        Q_UNUSED(width);
        Q_UNUSED(height);
    }
    virtual int visibleWidth() const { return 0; }
    virtual int visibleHeight() const { return 0; }
    virtual int contentsWidth() const { return 0; }
    virtual int contentsHeight() const { return 0; }
    virtual int zoomLevel() const { return 100; }
    virtual bool needsFullRepaint() const { return false; }
    // Kind 0 a fixed background, 1 a fixed-position object.
    virtual void addStaticObject(int kind) { Q_UNUSED(kind); }
    virtual void removeStaticObject(int kind) { Q_UNUSED(kind); }
    virtual void setHasStaticBackground(bool on) { Q_UNUSED(on); }
    virtual bool isScrollingFromMouseWheel() const { return false; }

    // The vertical logical resolution of the view's paint device, in dots per inch.
    virtual int logicalDpiY() const { return 96; }
};

#endif
