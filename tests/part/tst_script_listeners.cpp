// Script listeners on the nodes of a loaded page: attribute handlers compiled on first use, the "on…"
// properties, addEventListener and removeEventListener, what a listener sees as this, what its result
// and its errors do, the handler's scope and line, and a handler whose element went before it ever ran.

#include "bindings/dom_event.h"
#include "bindings/dom_node.h"
#include "bindings/js_event_listener.h"
#include "bindings/script_interpreter.h"
#include "bindings/script_proxy.h"
#include "bindings/window.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/event_impl.h"
#include "dom-api/dom_event.h"
#include "laid_out_page.h"
#include "part/orvel_part.h"
#include "part_fixture.h"
#include "platform/sarv/function.h"
#include "platform/sarv/global_object.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/interpreter.h"
#include "questioning_interpreter.h"
#include "view/orvel_view.h"

#include <QTest>

#include <functional>

using namespace Sarv;

namespace {

// The handlers use log, p and outer as script globals, which init() declares after the page has
// loaded. p lies inside outer, so a click on p bubbles to outer. The names a and b in the scoped
// handler exist only when a test puts them into its scope.
const char s_page[] = "<html><body>\n"
                      "<div id='outer'>\n"
                      "<p id='p' onclick='log.push(\"attr:\" + (this === p) + \":\" + event.type)'>text</p>\n"
                      "<span id='bad' onclick='this is not code'>x</span>\n"
                      "<b id='gone' onclick='log.push(\"gone\")'>y</b>\n"
                      "<i id='scoped' onclick='log.push(a + b)'>z</i>\n"
                      "</div></body></html>";

// A left click, as the view dispatches it; true when a listener prevented its default.
bool click(DOM::NodeImpl* target, bool cancelable = true)
{
    // The click is sent as a bubbling event, which the tests with listeners on outer depend on.
    // Its cancelable flag comes from the caller.
    auto* event = new DOM::MouseEventImpl(DOM::CLICK_EVENT, true, cancelable, nullptr, 1, 0, 0, 0, 0, 0, 0, false,
        false, false, false, 0, nullptr, nullptr, false, 0);
    // This reference keeps the event alive past the dispatch, so defaultPrevented() can still be
    // read before deref() gives it up.
    event->ref();
    int code = 0;
    target->dispatchEvent(event, code);
    const bool prevented = event->defaultPrevented();
    event->deref();
    return prevented;
}

// A node wrapper whose handlers see two more objects: an outer one with a and b, an inner one with b.
JSObject* s_outerScope = nullptr;
// Both pointers own nothing. handlerScopeIsSearchedInnermostFirst() sets them while its own
// JSValues hold the objects, and clears them at its end.
JSObject* s_innerScope = nullptr;

class ScopedNode : public DOMNode {
public:
    ScopedNode(ExecState* exec, DOM::NodeImpl* node)
        : DOMNode(DOMNodeProto::self(exec), node)
    {
    }
    void extendHandlerScope(ExecState*, ScopeChain& scope) const override
    {
        // The object pushed last is searched first: b is found as "inner-b" in the inner object,
        // while a is missing there and comes from the outer one. Both pointers must be set before
        // a handler of this node compiles.
        scope.push(s_outerScope);
        scope.push(s_innerScope);
    }
};

// The factory that cacheWrapper() calls when the node has no wrapper yet. It gets the node as an
// untyped pointer, hence the cast.
DOMObject* makeScopedNode(ExecState* exec, void* node)
{
    return new ScopedNode(exec, static_cast<DOM::NodeImpl*>(node));
}

JSLazyEventListener* lazyListenerOf(DOM::NodeImpl* node)
{
    // The result is null when the click slot is empty and also when it holds a listener of another
    // class.
    return dynamic_cast<JSLazyEventListener*>(node->htmlEventListener(quint16(DOM::ATTR_CLICK_EVENT)));
}

// The list outlives a single test, so a test clears it before it installs recordMessage().
QStringList s_messages;

// Qt takes a plain function pointer as message handler, which is why the messages go to a
// file-level list. The severity is ignored, so a test that expects an empty list rules out debug
// output as well as warnings.
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    s_messages.append(message);
}

} // namespace

class ScriptListenersTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each data row, so a row starts with a freshly
    // loaded page and an empty log.
    void init();
    void cleanup();
    void thisValue_data();
    void thisValue();
    void thisIsTheWindowWithoutAScriptTarget();
    void returnFalse_data();
    void returnFalse();
    void throwingListenerIsReportedAndLeavesNothingPending();
    void attributeCodeCompilesOnce();
    void syntaxErrorNeverRunsNorReports();
    void eventWhileTheQuestionIsOpenKeepsTheCode();
    void eventParameterName_data();
    void eventParameterName();
    void sameFunctionTwiceIsOneListener();
    void listenerTypes();
    void handlerScopeIsSearchedInnermostFirst();
    void handlerReportsTheLineOfItsTag();
    void releasedHandlerForgetsItsElement_data();
    void releasedHandlerForgetsItsElement();
    void handlerProperties_data();
    void handlerProperties();
    void handlerPropertyWrites();
    void listenerMethods_data();
    void listenerMethods();
    void listenerMethodOnANonNode();
    void clickInTheViewRunsTheHandler();

private:
    // The result passes through QVariant, so true becomes "true" and 4 becomes "4". A script null
    // arrives as an empty string; a test that must see null compares inside the script or wraps
    // the value in String().
    QString run(const QString& code) { return m_part->executeScript(code).toString(); }
    DOM::ElementImpl* byId(const char* id) const { return m_part->xmlDocImpl()->getElementById(DOM::DOMString(id)); }

    RecordingPart* m_part = nullptr;
};

void ScriptListenersTest::init()
{
    m_part = new RecordingPart;
    loadPage(m_part, QStringLiteral("http://a.example.org/"), QString::fromLatin1(s_page));
    // Reading p and outer here creates their wrappers. The elements gone and scoped are left out
    // on purpose of two tests: one needs an element that no wrapper holds, the other must supply
    // the first wrapper itself.
    run(QStringLiteral("var log = [], p = window.p, outer = window.outer;"));
}

void ScriptListenersTest::cleanup()
{
    // This runs after a failed check too, so a test may return early without leaving its part
    // behind.
    delete m_part;
    m_part = nullptr;
}

void ScriptListenersTest::thisValue_data()
{
    QTest::addColumn<QString>("registration");
    // The empty registration adds nothing, so the row sees only the handler from the markup.
    QTest::newRow("attribute handler is its element") << "";
    QTest::newRow("function on the target") << "p.addEventListener('click', function () { log.push(this === p) })";
    QTest::newRow("function on an ancestor is the ancestor")
        << "outer.addEventListener('click', function () { log.push(this === outer) })";
    QTest::newRow("handleEvent object is itself")
        << "var o = { handleEvent: function () { log.push(this === o) } }; p.addEventListener('click', o)";
    QTest::newRow("property handler is its element") << "outer.onclick = function () { log.push(this === outer) }";
}

void ScriptListenersTest::thisValue()
{
    QFETCH(QString, registration);
    run(registration);
    // Each row clicks p, so a listener on outer is reached by bubbling and logs after the
    // attribute handler of p.
    click(byId("p"));
    // join() puts commas between the entries: "attr:true:click" followed by the boolean true reads
    // "attr:true:click,true".
    QCOMPARE(run(QStringLiteral("log.join()")),
        registration.isEmpty() ? QStringLiteral("attr:true:click") : QStringLiteral("attr:true:click,true"));
}

void ScriptListenersTest::thisIsTheWindowWithoutAScriptTarget()
{
    Window* window = Window::retrieveWindow(m_part);
    JSEventListener* listener = nullptr;
    {
        EntryScope scope;
        // A top-level var becomes a property of the window, which is how the lookup below finds f.
        // Its push() adds two entries, the comparison and the type, and these join to "true,ping".
        run(QStringLiteral("var f = function (e) { log.push(this === window, e.type) }"));
        listener = window->getJSEventListener(window->get(window->interpreter()->globalExec(), Identifier("f")), false);
    }
    QVERIFY(listener);
    // The listener is attached to no node, so the test holds its own reference while handleEvent()
    // runs.
    listener->ref();
    auto* event = new DOM::EventImpl;
    event->initEvent(DOM::DOMString("ping"), false, false);
    DOM::Event handle(event);
    // The event goes straight to the listener without being dispatched to a node, so it has no
    // target that could serve as this.
    listener->handleEvent(handle);
    listener->deref();
    QCOMPARE(run(QStringLiteral("log.join()")), QStringLiteral("true,ping"));
}

void ScriptListenersTest::returnFalse_data()
{
    // A registration is script, or "attribute:" and the code of an onclick attribute given to the element.
    QTest::addColumn<QString>("registration");
    QTest::addColumn<bool>("cancelable");
    QTest::addColumn<bool>("prevented");
    QTest::newRow("attribute, cancelable") << "attribute:return false" << true << true;
    QTest::newRow("attribute, not cancelable") << "attribute:return false" << false << false;
    // Only the boolean false prevents the default; 0 is falsy but does not count.
    QTest::newRow("attribute returning 0") << "attribute:return 0" << true << false;
    QTest::newRow("attribute returning nothing") << "attribute:log.push(1)" << true << false;
    QTest::newRow("property handler") << "p.onclick = function () { return false }" << true << true;
    // The attribute handler is removed first, so the only listener left is the one whose false
    // result must be ignored.
    QTest::newRow("addEventListener") << "p.onclick = null; p.addEventListener('click', function () { return false })"
                                      << true << false;
}

void ScriptListenersTest::returnFalse()
{
    QFETCH(QString, registration);
    QFETCH(bool, cancelable);
    QFETCH(bool, prevented);
    DOM::ElementImpl* p = byId("p");
    const QString attribute = QStringLiteral("attribute:");
    // For "attribute:return false" the prefix is cut off and "return false" becomes the handler's
    // code. Other registrations run as script.
    if (registration.startsWith(attribute)) {
        // The new listener takes the click slot and so replaces the handler from the markup; only
        // the row's code decides the result.
        p->setHTMLEventListener(quint16(DOM::ATTR_CLICK_EVENT),
            m_part->createHTMLEventListener(registration.mid(attribute.size()), QStringLiteral("onclick"), p, false));
    } else {
        run(registration);
    }
    QCOMPARE(click(p, cancelable), prevented);
}

void ScriptListenersTest::throwingListenerIsReportedAndLeavesNothingPending()
{
    // The throwing listener is registered ahead of the second one, so an entry "second" proves
    // that the error did not end the dispatch.
    run(QStringLiteral("p.addEventListener('click', function () { throw new Error('first') });"
                       "p.addEventListener('click', function () { log.push('second') });"));
    s_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(&recordMessage);
    click(byId("p"));
    // The earlier handler is back before the checks, so what they print is not swallowed by
    // recordMessage().
    qInstallMessageHandler(previous);
    // An exception left on the global state would be taken for an error of whatever script runs
    // next.
    QVERIFY(!m_part->jScriptInterpreter()->globalExec()->hadException());
    QCOMPARE(run(QStringLiteral("log.join()")), QStringLiteral("attr:true:click,second"));
    // Reported once, as the errors of the page's scripts are.
    QCOMPARE(s_messages.filter(QStringLiteral("Script error")).size(), 1);
    // A failed QCOMPARE leaves the test, so first() is reached only when the list has an entry.
    QVERIFY2(s_messages.first().contains(QStringLiteral("Error: first")), qPrintable(s_messages.first()));
}

void ScriptListenersTest::attributeCodeCompilesOnce()
{
    JSLazyEventListener* listener = lazyListenerOf(byId("p"));
    QVERIFY(listener);
    // Until its first use the listener holds only the source text. Compiling sets isParsed() and
    // empties code(), and the checks after the click rely on both.
    QVERIFY(!listener->isParsed());
    QVERIFY(!listener->code().isEmpty());
    click(byId("p"));
    QVERIFY(listener->isParsed());
    QVERIFY(listener->code().isEmpty());
    // The same compiled function from now on, for every event and every read.
    QCOMPARE(
        run(QStringLiteral("var first = p.onclick; first === p.onclick && typeof first")), QStringLiteral("function"));
    click(byId("p"));
    // The && gives the log only if p.onclick is still the same function; otherwise the result is
    // "false" and the comparison fails.
    QCOMPARE(
        run(QStringLiteral("p.onclick === first && log.join()")), QStringLiteral("attr:true:click,attr:true:click"));
    // Compiling changes the listener in place; the element keeps the same object in its slot.
    QCOMPARE(lazyListenerOf(byId("p")), listener);
}

void ScriptListenersTest::syntaxErrorNeverRunsNorReports()
{
    JSLazyEventListener* listener = lazyListenerOf(byId("bad"));
    QVERIFY(listener);
    s_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(&recordMessage);
    click(byId("bad"));
    // The first click tries to compile the code. The second shows that the failed attempt is
    // neither repeated with a message nor left as an error.
    click(byId("bad"));
    qInstallMessageHandler(previous);
    QVERIFY2(s_messages.isEmpty(), qPrintable(s_messages.join(QLatin1Char('\n'))));
    // A failed compilation also counts as parsed and drops the source, so the listener stays
    // without a function from then on.
    QVERIFY(listener->isParsed());
    QVERIFY(listener->code().isEmpty());
    QVERIFY(!m_part->jScriptInterpreter()->globalExec()->hadException());
    // String() tells null from an empty result, which run() would otherwise show alike.
    QCOMPARE(run(QStringLiteral("String(window.bad.onclick)")), QStringLiteral("null"));
}

void ScriptListenersTest::eventWhileTheQuestionIsOpenKeepsTheCode()
{
    JSLazyEventListener* listener = lazyListenerOf(byId("p"));
    QVERIFY(listener);
    bool refused = false;
    QuestioningInterpreter busy;
    // The click arrives while the endless script below is suspended in its time-limit question.
    busy.whileAsking = [&] {
        click(byId("p"));
        // The state is only noted here, because a failing QVERIFY would return from the lambda and
        // not from the test.
        refused = !listener->isParsed() && !listener->code().isEmpty();
    };
    busy.setTimeoutTime(50);
    busy.startTimeoutCheck();
    // The loop cannot end by itself, so Interrupted shows that the limit was reached and the
    // question was asked.
    QCOMPARE(busy.evaluate(UString("busy.js"), 1, UString("while (true) {}")).type, Interrupted);
    busy.stopTimeoutCheck();
    // The engine refused the click's handler; its code waits for the next event instead of being lost.
    QVERIFY(refused);
    // The refused click logged nothing, and the one after it logs exactly one entry, so the
    // handler is not run late for the first.
    QCOMPARE(run(QStringLiteral("log.length")), QStringLiteral("0"));
    click(byId("p"));
    QCOMPARE(run(QStringLiteral("log.join()")), QStringLiteral("attr:true:click"));
}

void ScriptListenersTest::eventParameterName_data()
{
    QTest::addColumn<bool>("svg");
    // The text is the type of event, a space and the type of evt. An HTML handler has event as its
    // parameter and knows no evt; an SVG handler gets evt.
    QTest::addColumn<QString>("seen");
    QTest::newRow("HTML") << false << "object undefined";
    // An SVG handler's "event" is no parameter: it finds the window's current event.
    QTest::newRow("SVG") << true << "object object";
}

void ScriptListenersTest::eventParameterName()
{
    QFETCH(bool, svg);
    QFETCH(QString, seen);
    DOM::ElementImpl* p = byId("p");
    // The listener is made through the proxy, where the last argument chooses between the HTML and
    // the SVG parameter name.
    DOM::EventListener* listener = m_part->jScript()->createHTMLEventListener(QStringLiteral("http://a.example.org/"),
        QStringLiteral("onclick"), QStringLiteral("log.push(typeof event + ' ' + typeof evt)"), p, svg);
    QVERIFY(listener);
    p->setHTMLEventListener(quint16(DOM::ATTR_CLICK_EVENT), listener);
    click(p);
    QCOMPARE(run(QStringLiteral("log.join()")), seen);
}

void ScriptListenersTest::sameFunctionTwiceIsOneListener()
{
    // f logs which element it was called on, so one shared function can be told apart in the log.
    run(QStringLiteral("function f() { log.push(this === p ? 'p' : 'outer') }"
                       "p.addEventListener('click', f); p.addEventListener('click', f);"
                       "outer.addEventListener('click', f)"));
    DOM::ElementImpl* p = byId("p");
    DOM::ElementImpl* outer = byId("outer");
    // The attribute listener and f's one listener on p; the same listener object on outer.
    QCOMPARE(p->listenerList()->size(), 2);
    QCOMPARE(outer->listenerList()->size(), 1);
    // Listeners are shared per function and not per node, so the pointers are equal and not merely
    // equivalent.
    QCOMPARE(p->listenerList()->last().listener(), outer->listenerList()->first().listener());
    click(p);
    QCOMPARE(run(QStringLiteral("log.join()")), QStringLiteral("attr:true:click,p,outer"));
}

void ScriptListenersTest::listenerTypes()
{
    // The three listeners cover an attribute, addEventListener() and an assigned property. The
    // property's listener reports the same type as the attribute's, although it was given a
    // function and no source text.
    run(QStringLiteral("p.addEventListener('click', function () {}); outer.onclick = function () {}"));
    DOM::ElementImpl* p = byId("p");
    QCOMPARE(lazyListenerOf(p)->eventListenerType(), DOM::DOMString("_orvel_HTMLEventListener"));
    QCOMPARE(p->listenerList()->last().listener()->eventListenerType(), DOM::DOMString("_orvel_JSEventListener"));
    QCOMPARE(byId("outer")->htmlEventListener(quint16(DOM::ATTR_CLICK_EVENT))->eventListenerType(),
        DOM::DOMString("_orvel_HTMLEventListener"));
}

void ScriptListenersTest::handlerScopeIsSearchedInnermostFirst()
{
    ScriptInterpreter* interpreter = m_part->jScriptInterpreter();
    ExecState* exec = interpreter->globalExec();
    EntryScope scope;
    const JSValue outerScope(interpreter->constructEmptyObject(exec));
    const JSValue innerScope(interpreter->constructEmptyObject(exec));
    // a exists only in the outer object and b in both, so the handler's a + b tests the
    // fall-through and the hiding together. The trailing space separates the two parts in the log.
    outerScope.getObject()->put(exec, Identifier("a"), jsString("outer-a "));
    outerScope.getObject()->put(exec, Identifier("b"), jsString("outer-b"));
    innerScope.getObject()->put(exec, Identifier("b"), jsString("inner-b"));
    s_outerScope = outerScope.getObject();
    s_innerScope = innerScope.getObject();
    DOM::ElementImpl* scoped = byId("scoped");
    // The element's wrapper is the scoped one before its handler first compiles.
    const JSValue wrapper = ScriptInterpreter::cacheWrapper(exec, scoped, &makeScopedNode);
    // The cast fails if the element already had an ordinary wrapper, since cacheWrapper() then
    // returns that one and the factory is not used.
    QVERIFY(dynamic_cast<ScopedNode*>(wrapper.getObject()));
    click(scoped);
    QCOMPARE(run(QStringLiteral("log.join()")), QStringLiteral("outer-a inner-b"));
    // The objects are held by this function's values, so the pointers must not remain set for a
    // handler compiled later.
    s_outerScope = s_innerScope = nullptr;
}

void ScriptListenersTest::handlerReportsTheLineOfItsTag()
{
    // The handler attribute stands on the fifth line while its tag opens on the fourth, so the
    // result tells which of the two is used. The name missing is undefined and throws, which
    // supplies the lineNumber.
    loadPage(m_part, QStringLiteral("http://a.example.org/lines"),
        QStringLiteral("<html><body>\n<p>text</p>\n\n<div id='d'\n onclick='try { missing } catch (e) {"
                       " log.push(e.lineNumber) }'>x</div></body></html>"));
    // Loading another page discards the globals from init(), so log has to be declared again.
    run(QStringLiteral("var log = []"));
    click(byId("d"));
    // The tag starts on the fourth line of the document.
    QCOMPARE(run(QStringLiteral("log.join()")), QStringLiteral("4"));
}

void ScriptListenersTest::releasedHandlerForgetsItsElement_data()
{
    QTest::addColumn<QString>("code");
    // An empty code stands for removal through the DOM; the other rows change the slot while the
    // element stays in the tree.
    QTest::newRow("element removed and destroyed") << "";
    QTest::newRow("replaced by a function") << "window.gone.onclick = function () {}";
    QTest::newRow("removed by null") << "window.gone.onclick = null";
}

void ScriptListenersTest::releasedHandlerForgetsItsElement()
{
    QFETCH(QString, code);
    DOM::ElementImpl* gone = byId("gone");
    JSLazyEventListener* listener = lazyListenerOf(gone);
    QVERIFY(listener);
    QCOMPARE(listener->node(), static_cast<DOM::NodeImpl*>(gone));
    // The element drops its own reference when the handler is replaced or the element dies.
    // Without this one, the checks below would read a destroyed listener.
    listener->ref();
    if (code.isEmpty()) {
        // No wrapper holds the element, so taking it out of the tree destroys it.
        int exceptionCode = 0;
        gone->parentNode()->removeChild(gone, exceptionCode);
        QCOMPARE(exceptionCode, 0);
    } else {
        run(code);
    }
    // From here on gone may point to a destroyed element, so only the listener is used.
    QVERIFY(!listener->node());
    // Compiling afterwards reaches no element (the sanitizers watch the old one's memory).
    const JSValue function = listener->functionObject();
    Q_UNUSED(function);
    listener->deref();
}

void ScriptListenersTest::handlerProperties_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("eventId");
    // The ids are written out as numbers, so renumbering the events in the engine makes the
    // matching row fail here.
    const struct {
        const char* name;
        int id;
    } handlers[] = {{"onabort", 18}, {"onblur", 25}, {"onchange", 21}, {"onclick", 33}, {"ondblclick", 32},
        {"ondragdrop", 34}, {"onerror", 19}, {"onfocus", 24}, {"onkeydown", 29}, {"onkeypress", 31}, {"onkeyup", 30},
        {"onload", 16}, {"onmousedown", 4}, {"onmousemove", 7}, {"onmouseout", 8}, {"onmouseover", 6}, {"onmouseup", 5},
        {"onmove", 35}, {"onreset", 23}, {"onresize", 26}, {"onscroll", 27}, {"onselect", 20}, {"onsubmit", 22},
        {"onunload", 17}};
    for (const auto& handler : handlers)
        QTest::newRow(handler.name) << QString::fromLatin1(handler.name) << handler.id;
}

void ScriptListenersTest::handlerProperties()
{
    QFETCH(QString, name);
    QFETCH(int, eventId);
    DOM::ElementImpl* outer = byId("outer");
    // outer has no handler in the markup, so a property starts out as null. The strict comparison
    // would not accept undefined, which a property unknown to the engine would give.
    QCOMPARE(run(QStringLiteral("outer.%1 === null").arg(name)), QStringLiteral("true"));
    // arg() replaces both places of %1, so the same property is written and read back.
    QCOMPARE(
        run(QStringLiteral("var h = function () {}; outer.%1 = h; outer.%1 === h").arg(name)), QStringLiteral("true"));
    DOM::EventListener* listener = outer->htmlEventListener(quint16(eventId));
    QVERIFY(listener);
    QCOMPARE(listener->eventListenerType(), DOM::DOMString("_orvel_HTMLEventListener"));
    // Only that event's slot took it.
    QCOMPARE(outer->listenerList()->size(), 1);
}

void ScriptListenersTest::handlerPropertyWrites()
{
    DOM::ElementImpl* p = byId("p");
    // From markup: a function.
    QCOMPARE(run(QStringLiteral("typeof p.onclick")), QStringLiteral("function"));
    // A string gives no listener, so it removes the attribute's.
    QCOMPARE(run(QStringLiteral("p.onclick = 'log.push(1)'; p.onclick")), QStringLiteral(""));
    QVERIFY(!p->htmlEventListener(quint16(DOM::ATTR_CLICK_EVENT)));
    run(QStringLiteral("p.onclick = function (e) { log.push('prop:' + e.type) }"));
    // The attribute's listener is gone by now, so the log holds "prop:click" and no "attr:" entry.
    click(p);
    QCOMPARE(run(QStringLiteral("log.join()")), QStringLiteral("prop:click"));
    run(QStringLiteral("p.onclick = null"));
    QVERIFY(!p->htmlEventListener(quint16(DOM::ATTR_CLICK_EVENT)));
    click(p);
    // The log is unchanged from before, which shows that the click after the null assignment ran
    // nothing.
    QCOMPARE(run(QStringLiteral("log.join()")), QStringLiteral("prop:click"));
}

void ScriptListenersTest::listenerMethods_data()
{
    QTest::addColumn<QString>("code");
    // The attribute handler of p stays in place, so its entry appears in each expected text. A "|"
    // splits the text into what the first and the second click log.
    QTest::addColumn<QString>("logged");
    QTest::newRow("capture on the ancestor first, then target, then bubbling")
        << "outer.addEventListener('click', function () { log.push('capture') }, true);"
           "outer.addEventListener('click', function () { log.push('bubble') }, false);"
        << "capture,attr:true:click,bubble";
    QTest::newRow("removed") << "function f() { log.push('f') } p.addEventListener('click', f);"
                                "p.removeEventListener('click', f)"
                             << "attr:true:click";
    QTest::newRow("removal needs the same capture flag")
        << "function f() { log.push('f') } p.addEventListener('click', f, false);"
           "p.removeEventListener('click', f, true)"
        << "attr:true:click,f";
    QTest::newRow("removing what was never added") << "p.removeEventListener('click', function () {})"
                                                   << "attr:true:click";
    // 'Click' and 'click' are two different types, so the listener is registered but a click does
    // not reach it.
    QTest::newRow("the type keeps its letter case") << "p.addEventListener('Click', function () { log.push('C') })"
                                                    << "attr:true:click";
    QTest::newRow("not an object adds nothing") << "p.addEventListener('click', 'log.push(1)');"
                                                   "p.addEventListener('click', null)"
                                                << "attr:true:click";
    QTest::newRow("stopPropagation at the target")
        << "p.addEventListener('click', function (e) { e.stopPropagation() });"
           "outer.addEventListener('click', function () { log.push('outer') })"
        << "attr:true:click";
    // The first click logs "once" because the listener is already running when it removes itself;
    // the second finds only the attribute handler.
    QTest::newRow("a listener removing itself")
        << "function once() { log.push('once'); p.removeEventListener('click', once) }"
           "p.addEventListener('click', once)"
        << "attr:true:click,once|attr:true:click";
}

void ScriptListenersTest::listenerMethods()
{
    QFETCH(QString, code);
    QFETCH(QString, logged);
    run(code);
    click(byId("p"));
    if (logged.contains(QLatin1Char('|'))) {
        // The marker is an array entry of its own, so join() gives
        // "attr:true:click,once,|,attr:true:click". Replacing ",|," with "|" yields the form used
        // in the table; replace() takes a string pattern literally, so the bar has no special
        // meaning.
        run(QStringLiteral("log.push('|')"));
        click(byId("p"));
        QCOMPARE(run(QStringLiteral("log.join().replace(',|,', '|')")), logged);
        return;
    }
    QCOMPARE(run(QStringLiteral("log.join()")), logged);
}

void ScriptListenersTest::listenerMethodOnANonNode()
{
    // An error of another kind makes the && yield "false" and not a message, so the comparison
    // checks the error's type as well as its text.
    QCOMPARE(run(QStringLiteral("try { p.addEventListener.call({}, 'click', function () {}) } catch (e) {"
                                " e instanceof TypeError && e.message }")),
        QStringLiteral("Attempt at calling a function that expects a Node on a Object"));
    QCOMPARE(run(QStringLiteral("p.addEventListener.length + ' ' + p.dispatchEvent.length")), QStringLiteral("3 1"));
}

void ScriptListenersTest::clickInTheViewRunsTheHandler()
{
    // This test needs a laid-out view and so brings its own page. With no margin the div fills 100
    // by 40 pixels from the body's corner, and an offset of (50, 20) is its middle.
    LaidOutPage page(QStringLiteral("<html><body style='margin:0'><div id='d' style='width:100px;height:40px'"
                                    " onclick='this.firstChild.nodeValue = \"clicked\"'>x</div></body></html>"));
    QWidget* contents = page.activateView();
    QVERIFY(contents);
    DOM::ElementImpl* div = page.byId(QStringLiteral("d"));
    OrvelView* view = page.part->view();
    // The corner is in document coordinates and the mouse event in those of the widget, so the
    // scroll offset is subtracted.
    const QPoint inside = page.cornerOf(div) + QPoint(50, 20) - QPoint(view->contentsX(), view->contentsY());
    QTest::mouseClick(contents, Qt::LeftButton, Qt::NoModifier, inside);
    // The handler changes the text node itself, so its effect is read from the DOM without running
    // another script.
    QCOMPARE(div->firstChild()->nodeValue().string(), QStringLiteral("clicked"));
}

QTEST_MAIN(ScriptListenersTest)

#include "tst_script_listeners.moc"
