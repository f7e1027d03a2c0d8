#ifndef ORVEL_VIEW_PART_MOUSE_EVENTS_H
#define ORVEL_VIEW_PART_MOUSE_EVENTS_H

// What the view sends its component for mouse input the page did not consume: the component
// selects text, follows links and starts drags from these. Sent synchronously, so the Qt event
// and the node are valid only while the component handles it.

#include "core/dom_string.h"

#include <QEvent>
#include <QString>

class QMouseEvent;
namespace DOM {
class NodeImpl;
}

namespace orvel {

class PartMouseEvent : public QEvent {
public:
    PartMouseEvent(QEvent::Type type, const char* name, QMouseEvent* event, int x, int y, const DOM::DOMString& url,
        const DOM::DOMString& target, DOM::NodeImpl* innerNode)
        : QEvent(type)
        , m_name(name)
        , m_qmouseEvent(event)
        , m_x(x)
        , m_y(y)
        , m_url(url)
        , m_target(target)
        , m_innerNode(innerNode)
    {
    }
    // Whether a Qt event is one of the four.
    static bool test(const QEvent* event);

    const char* name() const { return m_name; }
    QMouseEvent* qmouseEvent() const { return m_qmouseEvent; }
    // The document point.
    int x() const { return m_x; }
    int y() const { return m_y; }
    // The enclosing link's URL and target; null when there is no link.
    DOM::DOMString url() const { return m_url; }
    DOM::DOMString target() const { return m_target; }
    DOM::NodeImpl* innerNode() const { return m_innerNode; }

protected:
    static QEvent::Type registered(int index);

private:
    const char* m_name;
    QMouseEvent* m_qmouseEvent;
    int m_x;
    int m_y;
    DOM::DOMString m_url;
    DOM::DOMString m_target;
    DOM::NodeImpl* m_innerNode;
};

class MousePressEvent : public PartMouseEvent {
public:
    MousePressEvent(QMouseEvent* event, int x, int y, const DOM::DOMString& url, const DOM::DOMString& target,
        DOM::NodeImpl* innerNode)
        : PartMouseEvent(eventType(), "orvel/Events/MousePressEvent", event, x, y, url, target, innerNode)
    {
    }
    static QEvent::Type eventType() { return registered(0); }
};

class MouseDoubleClickEvent : public PartMouseEvent {
public:
    MouseDoubleClickEvent(QMouseEvent* event, int x, int y, const DOM::DOMString& url, const DOM::DOMString& target,
        DOM::NodeImpl* innerNode, int clickCount)
        : PartMouseEvent(eventType(), "orvel/Events/MouseDoubleClickEvent", event, x, y, url, target, innerNode)
        , m_clickCount(clickCount)
    {
    }
    static QEvent::Type eventType() { return registered(1); }
    // 2 for a double click, 3 for a triple click.
    int clickCount() const { return m_clickCount; }

private:
    int m_clickCount;
};

class MouseMoveEvent : public PartMouseEvent {
public:
    MouseMoveEvent(QMouseEvent* event, int x, int y, const DOM::DOMString& url, const DOM::DOMString& target,
        DOM::NodeImpl* innerNode)
        : PartMouseEvent(eventType(), "orvel/Events/MouseMoveEvent", event, x, y, url, target, innerNode)
    {
    }
    static QEvent::Type eventType() { return registered(2); }
};

class MouseReleaseEvent : public PartMouseEvent {
public:
    MouseReleaseEvent(QMouseEvent* event, int x, int y, const DOM::DOMString& url, const DOM::DOMString& target,
        DOM::NodeImpl* innerNode)
        : PartMouseEvent(eventType(), "orvel/Events/MouseReleaseEvent", event, x, y, url, target, innerNode)
    {
    }
    static QEvent::Type eventType() { return registered(3); }
};

inline QEvent::Type PartMouseEvent::registered(int index)
{
    static const QEvent::Type types[4]
        = {QEvent::Type(QEvent::registerEventType()), QEvent::Type(QEvent::registerEventType()),
            QEvent::Type(QEvent::registerEventType()), QEvent::Type(QEvent::registerEventType())};
    return types[index];
}

inline bool PartMouseEvent::test(const QEvent* event)
{
    for (int i = 0; i < 4; ++i) {
        if (event->type() == registered(i))
            return true;
    }
    return false;
}

} // namespace orvel

#endif
