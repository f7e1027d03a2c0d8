#include "bindings/js_event_listener.h"

#include "bindings/window.h"

namespace Sarv {

JSEventListener::JSEventListener(const JSValue& function, const JSValue& object, Window* window, bool html)
    : m_function(function)
    , m_object(object)
    , m_window(window)
    , m_html(html)
{
    if (m_window)
        m_window->enterListener(m_object.isObject() ? m_object.getObject() : nullptr, m_html, this);
}

JSEventListener::~JSEventListener()
{
    if (m_window)
        m_window->leaveListener(m_object.isObject() ? m_object.getObject() : nullptr, m_html, this);
}

DOM::DOMString JSEventListener::eventListenerType()
{
    // The DOM core tells an attribute's listener from those scripts add by this name.
    return DOM::DOMString(
        m_html ? QStringLiteral("_orvel_HTMLEventListener") : QStringLiteral("_orvel_JSEventListener"));
}

void JSEventListener::detach()
{
    m_function = JSValue();
    m_object = JSValue();
    m_window = nullptr;
}

JSLazyEventListener::JSLazyEventListener(const QString& code, const QString& sourceUrl, int lineNumber,
    const QString& name, DOM::NodeImpl* node, bool svg, Window* window)
    : JSEventListener(JSValue(), JSValue(), window, true)
    , m_code(code)
    , m_sourceUrl(sourceUrl)
    , m_lineNumber(lineNumber)
    , m_name(name)
    , m_node(node)
    , m_svg(svg)
{
}

} // namespace Sarv
