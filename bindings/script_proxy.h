#ifndef ORVEL_BINDINGS_SCRIPT_PROXY_H
#define ORVEL_BINDINGS_SCRIPT_PROXY_H

// The script environment of one component or frame: the only way it runs script text. It makes the
// window and the interpreter on first use, runs code under the time limit, resets both for a new document
// and makes the lazily compiled listeners of event-handler attributes.
//
// The component's tests replace the entry points they watch (evaluate, clear, finishedWithEvent and the
// text of a thrown value), so those stay virtual, and a proxy can be made without a frame.

#include "platform/sarv/exec_state.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace DOM {
class Event;
class EventListener;
class Node;
class NodeImpl;
} // namespace DOM

namespace orvel {
class ChildFrame;
}

namespace Sarv {
class ScriptInterpreter;
}

class ScriptProxy {
public:
    explicit ScriptProxy(orvel::ChildFrame* frame = nullptr);
    virtual ~ScriptProxy();
    ScriptProxy(const ScriptProxy&) = delete;
    ScriptProxy& operator=(const ScriptProxy&) = delete;

    // Runs script text with the node's wrapper as this (the window for a null handle); a null file name
    // marks the code as inline. The result is the script's value as a variant, invalid for a throw, an
    // interrupted script or no value; the whole completion goes to completion when one is asked for.
    virtual QVariant evaluate(const QString& fileName, int baseLine, const QString& code, const DOM::Node& node,
        Sarv::Completion* completion = nullptr);
    // The text of a thrown value, as the error reports show it.
    virtual QString exceptionText(const Sarv::JSValue& value);
    // An exception that a listener or a timer function left: reported as the component reports those of
    // the scripts it runs, on its log and in its script-error dialog. It reaches no script.
    void reportUncaught(const Sarv::JSValue& exception);
    // A new document: the window and the wrappers of the old one go.
    virtual void clear();
    // Drops the wrappers of a dispatched event in every interpreter.
    virtual void finishedWithEvent(const DOM::Event& event);
    // A listener compiled on first use from the code of an event-handler attribute.
    DOM::EventListener* createHTMLEventListener(
        const QString& sourceUrl, const QString& name, const QString& code, DOM::NodeImpl* node, bool svg);

    // The interpreter, made with the window on first use.
    Sarv::ScriptInterpreter* interpreter();
    orvel::ChildFrame* frame() const { return m_frame; }

    // The tokenizer's line of the tag whose attribute code comes next.
    void setEventHandlerLineNumber(int line) { m_eventHandlerLine = line; }
    int eventHandlerLineNumber() const { return m_eventHandlerLine; }

    bool isEvaluating() const { return m_depth > 0; }
    bool isPaused() const { return false; }
    // There is no script debugger.
    void setDebugEnabled(bool enabled) { Q_UNUSED(enabled); }
    void showDebugger() { }

    // What makes the proxy of a frame record; the record owns the proxy made. Tests install one; without
    // one every frame gets this class.
    using Factory = std::function<ScriptProxy*(orvel::ChildFrame* frame)>;
    static void setFactory(const Factory& factory);
    static bool hasFactory();
    static ScriptProxy* create(orvel::ChildFrame* frame);

    // The compatibility mode a user-agent string asks for, or -1 for none.
    static int compatibilityModeFor(const QString& userAgent);

    // While one lives, the proxies that go leave the collection of the shared script heap to it, and
    // the outermost one collects as it ends: a page's frames go together at the cost of one
    // collection of everything, not one each.
    class CollectionBatch {
    public:
        CollectionBatch();
        ~CollectionBatch();
        CollectionBatch(const CollectionBatch&) = delete;
        CollectionBatch& operator=(const CollectionBatch&) = delete;
    };

private:
    void createEnvironment();
    void installDebugFunction();
    void applyCompatibilityMode();

    orvel::ChildFrame* m_frame;
    int m_eventHandlerLine = 0;
    std::unique_ptr<Sarv::ScriptInterpreter> m_interpreter;
    int m_depth = 0;
};

// The proxy of a part (its own, or that of the frame holding a foreign part), as the host bridge asks.
class OrvelPart;
ScriptProxy* scriptProxyOfPart(OrvelPart* part);

#endif
