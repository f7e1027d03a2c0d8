#ifndef ORVEL_VIEW_ORVEL_VIEW_H
#define ORVEL_VIEW_ORVEL_VIEW_H

// The view that shows a part's document in a scroll area: what the part, the document model and
// the render tree call on it.
// FIXME: relayout and repaint timers, painting, input and the zoom land with the view; until then
// the view records what it is asked (recorded()) and lays nothing out.

#include "core/dom_string.h"
#include "core/node_ref.h"
#include "view/orvel_widget.h"

#include <QChar>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class FormCompletionStore;
class OrvelPart;
class OrvelSettings;
namespace orvel {
class RenderObject;
}
namespace DOM {
class DocumentImpl;
class ElementImpl;
} // namespace DOM
class QKeyEvent;
class QPainter;
class QPaintDevice;

class OrvelView : public QScrollArea, public orvel::OrvelWidget {
    Q_OBJECT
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

    // What the view was asked that it does not do yet.
    struct Recorded {
        int relayouts = 0;
        QVector<QRect> repaints;
        QVector<QRect> updates;
        int staticObjects[2] = {0, 0};
        bool staticBackground = false;
        int completions = 0;
        bool lastPendingAction = false;
        int clears = 0;
        int smoothScrollingMode = 0;
    };

    explicit OrvelView(OrvelPart* part = nullptr, QWidget* parent = nullptr);
    ~OrvelView() override;

    virtual OrvelPart* part() const;
    // Sets the part the view shows; the part's destructor sets null.
    void setPart(OrvelPart* part);
    const Recorded& recorded() const { return m_recorded; }

    virtual int contentsX() const;
    virtual int contentsY() const;
    // Undoes the zoom transform: a point in widget coordinates to document coordinates.
    virtual void revertTransforms(int& x, int& y) const;
    virtual void contentsToViewport(int x, int y, int& viewportX, int& viewportY) const;
    virtual void setContentsPos(int x, int y);
    virtual void resizeContents(int width, int height);

    // What the part asks of its view.
    // Forgets everything of the old document, for the next one.
    virtual void clear();
    // The part's load is complete; the part tells its host once the page is shown.
    virtual void complete(bool pendingAction);
    virtual void setZoomLevel(int percent);
    virtual void setSmoothScrollingModeDefault(int mode);
    virtual void closeChildDialogs() { }
    virtual void paint(QPainter* painter, const QRect& rect, int top = 0, bool* more = nullptr);

    // Page margins a hosting frame element asks for; -1 when it asks for none.
    virtual int marginWidth() const { return m_marginWidth; }
    virtual int marginHeight() const { return m_marginHeight; }
    virtual void setMarginWidth(int width) { m_marginWidth = width; }
    virtual void setMarginHeight(int height) { m_marginHeight = height; }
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
    // What the render tree asks of the view.
    // Starts the relayout timer; the argument is not used.
    virtual void scheduleRelayout(orvel::RenderObject* object)
    {
        Q_UNUSED(object);
        ++m_recorded.relayouts;
    }
    virtual void scheduleRepaint(int x, int y, int width, int height, bool urgent)
    {
        Q_UNUSED(urgent);
        m_recorded.repaints.append(QRect(x, y, width, height));
    }
    virtual void unscheduleRepaint() { m_recorded.repaints.clear(); }
    // An immediate update of a rectangle in document coordinates.
    virtual void updateContents(int x, int y, int width, int height)
    {
        m_recorded.updates.append(QRect(x, y, width, height));
    }
    virtual int visibleWidth() const;
    virtual int visibleHeight() const;
    virtual int contentsWidth() const { return m_contentsWidth; }
    virtual int contentsHeight() const { return m_contentsHeight; }
    virtual int zoomLevel() const { return m_zoomLevel; }
    virtual bool needsFullRepaint() const { return false; }
    // Kind 0 a fixed background, 1 a fixed-position object.
    virtual void addStaticObject(int kind)
    {
        if (kind == 0 || kind == 1)
            ++m_recorded.staticObjects[kind];
    }
    virtual void removeStaticObject(int kind)
    {
        if ((kind == 0 || kind == 1) && m_recorded.staticObjects[kind] > 0)
            --m_recorded.staticObjects[kind];
    }
    virtual void setHasStaticBackground(bool on) { m_recorded.staticBackground = on; }
    virtual bool isScrollingFromMouseWheel() const { return false; }

    // The vertical logical resolution of the view's paint device, in dots per inch.
    virtual int logicalDpiY() const { return 96; }

Q_SIGNALS:
    void finishedLayout();
    void zoomView(int delta);
    void cleared();
    // Closes (and so deletes) every access-key label the view showed, in all frames.
    void hideAccessKeys();
    // Repaints the labels shown in this view.
    void repaintAccessKeys();

public Q_SLOTS:
    // Ends the access-key mode and removes the labels.
    void accessKeysTimeout();

private:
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

    mutable std::unique_ptr<FormCompletionStore> m_formCompletions;
    AccessKeyState m_accessKeys;
    QPointer<OrvelPart> m_part;
    Recorded m_recorded;
    int m_zoomLevel = 100;
    int m_contentsWidth = 0;
    int m_contentsHeight = 0;
    int m_marginWidth = -1;
    int m_marginHeight = -1;
};

#endif
