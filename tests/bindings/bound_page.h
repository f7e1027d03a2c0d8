#ifndef TESTS_BINDINGS_BOUND_PAGE_H
#define TESTS_BINDINGS_BOUND_PAGE_H

// A part showing a small page, with the page's own interpreter, and functions of the test's making on its
// window: the way into objects that no document or window property reaches yet.

#include "bindings/js_event_listener.h"
#include "bindings/script_interpreter.h"
#include "bindings/script_proxy.h"
#include "bindings/window.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "dom-api/dom_node.h"
#include "part/orvel_part.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/function.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/list.h"

#include <QTest>
#include <QUrl>

#include <functional>

// A window function that runs a C++ callback.
class TestHook : public Sarv::InternalFunctionImp {
public:
    using Callback = std::function<Sarv::JSValue(Sarv::ExecState*, const Sarv::List&)>;
    TestHook(Sarv::ExecState* exec, const char* name, Callback callback)
        : InternalFunctionImp(exec->lexicalInterpreter()->builtinFunctionPrototype(), Sarv::Identifier(name))
        , m_callback(std::move(callback))
    {
    }
    Sarv::JSValue callAsFunction(Sarv::ExecState* exec, Sarv::JSObject*, const Sarv::List& args) override
    {
        return m_callback(exec, args);
    }

private:
    Callback m_callback;
};

struct BoundPage {
    explicit BoundPage(const QString& html, OrvelPart* existing = nullptr,
        const QUrl& url = QUrl(QStringLiteral("http://a.example.org/")))
        : part(existing ? existing : new OrvelPart(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI))
    {
        part->begin(url);
        part->write(html);
        part->end();
        [&] { QTRY_VERIFY(part->xmlDocImpl() && !part->xmlDocImpl()->parsing()); }();
    }
    ~BoundPage() { delete part; }
    BoundPage(const BoundPage&) = delete;
    BoundPage& operator=(const BoundPage&) = delete;

    DOM::DocumentImpl* document() const { return part->xmlDocImpl(); }
    DOM::ElementImpl* element(const char* id) const { return document()->getElementById(QString::fromLatin1(id)); }
    Sarv::ScriptInterpreter* interpreter() const { return part->jScript()->interpreter(); }
    Sarv::ExecState* exec() const { return interpreter()->globalExec(); }

    // The completion value as a string; "<throw: ...>" for an exception.
    QString evaluate(const QString& code) const
    {
        Sarv::EntryScope scope;
        const Sarv::Completion completion = interpreter()->evaluate(Sarv::UString("test.js"), 1, Sarv::UString(code));
        Sarv::ExecState* state = exec();
        if (completion.type == Sarv::Throw)
            return QStringLiteral("<throw: %1>").arg(completion.value.toString(state).qstring());
        return completion.value.toString(state).qstring();
    }

    void define(const char* name, TestHook::Callback callback) const
    {
        Sarv::EntryScope scope;
        setGlobal(name, Sarv::JSValue(new TestHook(exec(), name, std::move(callback))));
    }
    void setGlobal(const char* name, const Sarv::JSValue& value) const
    {
        Sarv::EntryScope scope;
        interpreter()->globalObject()->put(exec(), Sarv::Identifier(name), value, Sarv::DontEnum);
    }

    OrvelPart* part;
};

// Registers the page's global function of that name as a listener of the window target; the window's own
// addEventListener is not what these tests exercise.
inline void listenOnWindow(BoundPage& page, quint16 eventId, const char* function)
{
    Sarv::EntryScope scope;
    Sarv::Window* window = Sarv::Window::retrieveWindow(page.part);
    Sarv::JSEventListener* listener = window->getJSEventListener(
        window->get(window->interpreter()->globalExec(), Sarv::Identifier(function)), false);
    QVERIFY(listener);
    page.document()->addWindowListener(eventId, listener, false);
}

#endif
