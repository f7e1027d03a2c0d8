#ifndef ORVEL_PART_SCRIPT_PROXY_H
#define ORVEL_PART_SCRIPT_PROXY_H

// The script environment of one frame, as the component sees it. The script runtime owns the
// real class; until it lands this is the interface the component calls and an installable
// factory that makes proxies for frame records (none installed: parts run no script).

#include <QString>
#include <QVariant>

#include <functional>

namespace DOM {
class Event;
class EventListener;
class NodeImpl;
} // namespace DOM

namespace orvel {
class ChildFrame;
}

// How an evaluation ended and with what value.
struct ScriptCompletion {
    enum Type { Normal = 0, ReturnValue = 3, Throw = 4 };
    int type = Normal;
    QVariant value;
};

class ScriptProxy {
public:
    virtual ~ScriptProxy() = default;
    // Drops the script wrapper of a temporary event once its dispatch is over.
    virtual void finishedWithEvent(const DOM::Event& event) = 0;
    // Runs script text; a null node makes the window the this-object and a null file name marks
    // the code as inline. The completion, when asked for, is written to completion.
    virtual QVariant evaluate(const QString& fileName, int baseLine, const QString& code, DOM::NodeImpl* node,
        ScriptCompletion* completion = nullptr)
    {
        Q_UNUSED(fileName);
        Q_UNUSED(baseLine);
        Q_UNUSED(code);
        Q_UNUSED(node);
        Q_UNUSED(completion);
        return QVariant();
    }
    // The text of a thrown value, as the error dialog shows it. The real environment converts
    // through its interpreter's global execution state; this plain conversion serves the doubles.
    virtual QString exceptionText(const QVariant& value) { return value.toString(); }
    virtual void clear() { }
    // A listener compiled on first use from the code of an event-handler attribute; null when the
    // environment makes none.
    virtual DOM::EventListener* createHTMLEventListener(
        const QString& sourceUrl, const QString& name, const QString& code, DOM::NodeImpl* node, bool svg)
    {
        Q_UNUSED(sourceUrl);
        Q_UNUSED(name);
        Q_UNUSED(code);
        Q_UNUSED(node);
        Q_UNUSED(svg);
        return nullptr;
    }
    // The interpreter, or null while none was made.
    virtual void* interpreter() { return nullptr; }
    virtual bool isPaused() const { return false; }
    virtual void setDebugEnabled(bool enabled) { Q_UNUSED(enabled); }
    virtual void showDebugger() { }

    // What makes the proxy of a frame record; the record owns the proxy made.
    using Factory = std::function<ScriptProxy*(orvel::ChildFrame* frame)>;
    static void setFactory(const Factory& factory) { s_factory() = factory; }
    static bool hasFactory() { return bool(s_factory()); }
    static ScriptProxy* create(orvel::ChildFrame* frame) { return s_factory() ? s_factory()(frame) : nullptr; }

private:
    static Factory& s_factory()
    {
        static Factory factory;
        return factory;
    }
};

#endif
