#include "bindings/js_event_listener.h"

#include "bindings/binding_conversions.h"
#include "bindings/dom_event.h"
#include "bindings/dom_node.h"
#include "bindings/script_interpreter.h"
#include "bindings/script_proxy.h"
#include "bindings/window.h"
#include "core/event_impl.h"
#include "core/node_impl.h"
#include "dom-api/dom_event.h"
#include "part/orvel_part.h"
#include "platform/sarv/function.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/list.h"
#include "platform/sarv/native_object.h"

namespace Sarv {

namespace {

// The script environment a listener of window runs in: that of the window's engine part, else none.
ScriptProxy* proxyOf(Window* window)
{
    OrvelPart* part = window ? window->part() : nullptr;
    return part ? part->jScript() : nullptr;
}

// An object stays callable or not for its whole life, so a listener asks once, not on every event.
bool isCallable(const JSValue& function)
{
    JSObject* object = function.getObject();
    return object && object->implementsCall();
}

} // namespace

JSEventListener::JSEventListener(const JSValue& function, const JSValue& object, Window* window, bool html)
    : m_function(function)
    , m_object(object)
    , m_window(window)
    , m_windowValue(window)
    , m_html(html)
    , m_callable(isCallable(function))
{
    if (m_window)
        m_window->enterListener(m_object.getObject(), m_html, this);
}

JSEventListener::~JSEventListener()
{
    if (m_window)
        m_window->leaveListener(m_object.getObject(), m_html, this);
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
    m_callable = false;
    m_object = JSValue();
    m_window = nullptr;
    m_windowValue = JSValue();
}

void JSEventListener::setFunction(const JSValue& function)
{
    if (m_window)
        m_window->leaveListener(m_object.getObject(), m_html, this);
    m_function = function;
    m_callable = isCallable(function);
    m_object = function;
    if (m_window)
        m_window->enterListener(m_object.getObject(), m_html, this);
}

void JSEventListener::handleEvent(DOM::Event& event)
{
    Window* window = m_window;
    ScriptProxy* proxy = proxyOf(window);
    if (!proxy)
        return;
    JSObject* function = m_function.getObject();
    if (!function || !m_callable)
        return;
    // While the time-limit question is open the engine refuses every entry; the call would do nothing.
    if (Interpreter::isScriptBlocked())
        return;

    // The script may remove this listener from its node while it runs.
    ref();
    {
        ScriptInterpreter* interpreter = proxy->interpreter();
        ExecState* exec = interpreter->globalExec();
        EntryScope scope;
        const JSValue keptWindow(window);
        DOM::EventImpl* impl = event.handle();

        const JSValue eventValue = wrapEvent(exec, impl);
        // A registered function sees the node (or window) it was registered on; an object with
        // "handleEvent" sees itself.
        JSValue thisValue = m_object.getObject() == function ? eventTargetValue(exec, impl->currentTarget())
                                                             : (m_object.isObject() ? m_object : keptWindow);
        if (!thisValue.isObject())
            thisValue = keptWindow;

        // Nested dispatches restore the event of the listener they interrupted.
        DOM::EventImpl* outerWindowEvent = window->currentEvent();
        DOM::Event* outerEvent = interpreter->currentEvent();
        window->setCurrentEvent(impl);
        interpreter->setCurrentEvent(&event);
        interpreter->armTimeLimit();
        // Only an attribute's code answers through its result.
        const JSValue result = function->callWithArgument(exec, thisValue.getObject(), eventValue, m_html);
        interpreter->disarmTimeLimit();
        window->setCurrentEvent(outerWindowEvent);
        interpreter->setCurrentEvent(outerEvent);

        if (exec->hadException()) {
            // A listener's errors reach no script: the dispatch and the next listener go on. They are
            // reported as those of the page's scripts are.
            const JSValue thrown = exec->exception();
            exec->clearException();
            // The listener may have closed the page; its part reports, when it is still there.
            if (ScriptProxy* reporting = proxyOf(window))
                reporting->reportUncaught(thrown);
        } else if (m_html) {
            const QVariant answer = valueToVariant(exec, result);
            if (answer.type() == QVariant::Bool && !answer.toBool())
                impl->preventDefault();
        }
        window->executeDelayedActions();
    }
    deref();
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

void JSLazyEventListener::handleEvent(DOM::Event& event)
{
    parseCode();
    JSEventListener::handleEvent(event);
}

JSValue JSLazyEventListener::functionObject()
{
    parseCode();
    return JSEventListener::functionObject();
}

void JSLazyEventListener::releasedAsAttributeListener()
{
    m_node = nullptr;
}

void JSLazyEventListener::parseCode()
{
    if (m_parsed)
        return;
    ScriptProxy* proxy = proxyOf(window());
    // A compile now would be refused and lose the code; the next event compiles it.
    if (proxy && Interpreter::isScriptBlocked())
        return;

    if (proxy) {
        ScriptInterpreter* interpreter = proxy->interpreter();
        ExecState* exec = interpreter->globalExec();
        EntryScope scope;
        List args;
        args.append(jsString(m_svg ? "evt" : "event"));
        args.append(jsString(m_code));
        // The tokenizer counts lines from 0; the engine reports document lines from 1.
        JSObject* compiled = interpreter->builtinFunction()->construct(
            exec, args, Identifier(m_name), UString(m_sourceUrl), m_lineNumber + 1);
        if (exec->hadException()) {
            // Attribute code that does not compile is dropped without a report.
            exec->clearException();
            compiled = nullptr;
        } else if (compiled && !compiled->inherits(&FunctionImp::info)) {
            compiled = nullptr;
        }
        if (compiled && m_node) {
            const JSValue wrapper = getDOMNode(exec, m_node);
            JSObject* node = wrapper.getObject();
            ScopeChain chain;
            if (node && node->inherits(&DOMNode::info))
                static_cast<DOMNode*>(node)->extendHandlerScope(exec, chain);
            if (chain.size() > 0) {
                if (JSObject* scoped = static_cast<FunctionImp*>(compiled)->withScope(exec, chain))
                    compiled = scoped;
                exec->clearException();
            }
        }
        if (compiled)
            setFunction(JSValue(compiled));
    }
    m_code.clear();
    m_parsed = true;
}

} // namespace Sarv
