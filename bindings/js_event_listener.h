#ifndef ORVEL_BINDINGS_JS_EVENT_LISTENER_H
#define ORVEL_BINDINGS_JS_EVENT_LISTENER_H

// The DOM listeners behind script functions: one per function object (or object with "handleEvent") and
// HTML-attribute flag, kept in its window's table, and the lazily compiled listener of an event-handler
// attribute.
//
// FIXME: calling the function for an event, and compiling the attribute code, come with the event
// bindings; until then handleEvent does nothing.

#include "core/event_listener.h"
#include "platform/sarv/value.h"

#include <QPointer>
#include <QString>

namespace DOM {
class NodeImpl;
}

namespace Sarv {

class Window;

class JSEventListener : public DOM::EventListener {
public:
    // Enters itself into the window's table under (object, html) when an object is given.
    JSEventListener(const JSValue& function, const JSValue& object, Window* window, bool html);
    ~JSEventListener() override;

    DOM::DOMString eventListenerType() override;

    JSValue functionObject() const { return m_function; }
    JSValue object() const { return m_object; }
    Window* window() const { return m_window; }
    bool isHTMLEventListener() const { return m_html; }
    // What the window's clear does: the listener lets its values go and does nothing any more.
    void detach();

private:
    friend class Window;
    JSValue m_function;
    JSValue m_object;
    Window* m_window;
    bool m_html;
};

class JSLazyEventListener : public JSEventListener {
public:
    JSLazyEventListener(const QString& code, const QString& sourceUrl, int lineNumber, const QString& name,
        DOM::NodeImpl* node, bool svg, Window* window);

    const QString& code() const { return m_code; }
    const QString& sourceUrl() const { return m_sourceUrl; }
    // The document line of the attribute's tag, which the code's lines count from.
    int lineNumber() const { return m_lineNumber; }
    const QString& name() const { return m_name; }
    DOM::NodeImpl* node() const { return m_node; }
    bool isSVG() const { return m_svg; }

private:
    QString m_code;
    QString m_sourceUrl;
    int m_lineNumber;
    QString m_name;
    DOM::NodeImpl* m_node;
    bool m_svg;
};

} // namespace Sarv

#endif
