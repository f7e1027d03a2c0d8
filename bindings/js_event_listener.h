#ifndef ORVEL_BINDINGS_JS_EVENT_LISTENER_H
#define ORVEL_BINDINGS_JS_EVENT_LISTENER_H

// The DOM listeners behind script functions: one per function object (or object with "handleEvent") and
// HTML-attribute flag, kept in its window's table, and the lazily compiled listener of an event-handler
// attribute.

#include "core/event_listener.h"
#include "platform/sarv/value.h"

#include <QString>

namespace DOM {
class NodeImpl;
}

namespace Sarv {

class Window;

class JSEventListener : public DOM::EventListener {
public:
    // Enters itself into the window's table under (object, html) when an object is given. The function,
    // the object and the window stay alive while the listener holds them.
    JSEventListener(const JSValue& function, const JSValue& object, Window* window, bool html);
    ~JSEventListener() override;

    // Calls the function with the event's wrapper. Whatever the script throws stays here; for an
    // attribute listener a result of false prevents the event's default action.
    void handleEvent(DOM::Event& event) override;
    DOM::DOMString eventListenerType() override;

    virtual JSValue functionObject() { return m_function; }
    JSValue object() const { return m_object; }
    Window* window() const { return m_window; }
    bool isHTMLEventListener() const { return m_html; }
    // What the window's clear does: the listener lets its values go and does nothing any more.
    void detach();

protected:
    // Replaces the function and the object under which the window's table knows this listener.
    void setFunction(const JSValue& function);

private:
    friend class Window;
    JSValue m_function;
    JSValue m_object;
    Window* m_window;
    JSValue m_windowValue;
    bool m_html;
    bool m_callable;
};

class JSLazyEventListener : public JSEventListener {
public:
    JSLazyEventListener(const QString& code, const QString& sourceUrl, int lineNumber, const QString& name,
        DOM::NodeImpl* node, bool svg, Window* window);

    void handleEvent(DOM::Event& event) override;
    JSValue functionObject() override;
    // Compiles the code the first time it is asked, never again.
    void parseCode();
    // The node lets this listener go: it must not be reached through the listener afterwards.
    void releasedAsAttributeListener() override;

    // Emptied once the code has been compiled (or failed to).
    const QString& code() const { return m_code; }
    const QString& sourceUrl() const { return m_sourceUrl; }
    // The document line of the attribute's tag, from 0, which the code's lines count from.
    int lineNumber() const { return m_lineNumber; }
    const QString& name() const { return m_name; }
    DOM::NodeImpl* node() const { return m_node; }
    bool isSVG() const { return m_svg; }
    bool isParsed() const { return m_parsed; }

private:
    QString m_code;
    QString m_sourceUrl;
    int m_lineNumber;
    QString m_name;
    // The node owns the listener, so it holds no reference; the node clears it when it lets go.
    DOM::NodeImpl* m_node;
    bool m_svg;
    bool m_parsed = false;
};

} // namespace Sarv

#endif
