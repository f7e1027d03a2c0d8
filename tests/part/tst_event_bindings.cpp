// What scripts see of DOM events: the wrapper class an event gets, its attributes during a dispatch, the
// legacy writes (returnValue, cancelBubble), the Event methods, the error event's string form and the
// event constructor objects of the window with their constants and instance tests.

#include "bindings/dom_event.h"
#include "bindings/script_interpreter.h"
#include "bindings/window.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/event_impl.h"
#include "core/key_event_impl.h"
#include "part/orvel_part.h"
#include "part_fixture.h"
#include "platform/sarv/collector.h"
#include "platform/sarv/global_object.h"
#include "platform/sarv/heap.h"

#include <QTest>

#include <functional>

using namespace Sarv;

namespace {

// Loads this page into a new part for each test, publishes a C++ event to scripts as the global
// "ev", and compares what scripts report with the expected text. An event goes from a maker
// through expose(), which keeps a reference and stores the wrapper on the global object, and then
// run() evaluates code against it. The paragraph sits inside the div, so an event sent to "p" can
// be captured and bubbled through "outer". Globals set by one run() call are still there for the
// next call in the same test.
const char s_page[] = "<html><body><div id='outer'><p id='p'>text</p></div></body></html>";

using EventMaker = std::function<DOM::EventImpl*()>;

// The new event is handed back as a raw pointer without a reference taken here. Callers pass it to
// expose(), which takes the one that cleanup() later drops.
DOM::EventImpl* plainEvent(const char* type, bool bubbles, bool cancelable)
{
    auto* event = new DOM::EventImpl;
    event->initEvent(DOM::DOMString(type), bubbles, cancelable);
    return event;
}

} // namespace

// Lets std::function travel through a test data column and QFETCH. The macro specializes a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(EventMaker)

class EventBindingsTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init() and cleanup() around each data row as well as each plain test, so
    // listeners and globals from one row cannot reach the next.
    void init();
    void cleanup();
    void wrapperClassFollowsTheEventKind_data();
    void wrapperClassFollowsTheEventKind();
    void attributesDuringADispatch();
    void returnValueWrites_data();
    void returnValueWrites();
    void cancelBubbleWrittenBackLetsPropagationGoOn();
    void eventValues_data();
    void eventValues();
    void constructorObjects_data();
    void constructorObjects();
    void errorEventConvertsToItsMessage();
    void dispatchEventNeedsAnEvent();
    void createdEventKeepsItsWrapper();

private:
    // The result comes back as text, so expected numbers and booleans are written as strings, such
    // as "true" or "0,3,2,3".
    QString run(const QString& code) { return m_part->executeScript(code).toString(); }
    // Makes ev the script's name for the event, which the test keeps for its whole run.
    void expose(DOM::EventImpl* event);

    RecordingPart* m_part = nullptr;
    // Holds one counted reference to the event last given to expose(), or null before the first
    // call.
    DOM::EventImpl* m_event = nullptr;
};

void EventBindingsTest::init()
{
    m_part = new RecordingPart;
    loadPage(m_part, QStringLiteral("http://a.example.org/"), QString::fromLatin1(s_page));
    run(QStringLiteral("var log = [], p = window.p, outer = window.outer;"));
}

void EventBindingsTest::cleanup()
{
    // The part goes first, while the test's own reference still keeps the event alive. Dropping
    // that reference earlier could free an event that the part's script objects still point to.
    delete m_part;
    m_part = nullptr;
    if (m_event)
        m_event->deref();
    // Cleared so that the next expose() does not release the same event twice.
    m_event = nullptr;
}

void EventBindingsTest::expose(DOM::EventImpl* event)
{
    // Taking the new reference before dropping the old one keeps the event alive even if the same
    // event is exposed again.
    event->ref();
    if (m_event)
        m_event->deref();
    m_event = event;
    ScriptInterpreter* interpreter = m_part->jScriptInterpreter();
    // Opened before the wrapper is made and kept open until it is stored on the global object.
    EntryScope scope;
    ExecState* exec = interpreter->globalExec();
    // A later expose() in the same test overwrites "ev", so scripts run after it see the newer
    // event.
    interpreter->globalObject()->put(exec, Identifier("ev"), wrapEvent(exec, event));
}

void EventBindingsTest::wrapperClassFollowsTheEventKind_data()
{
    // Rows carry a function and not an event, because QTest fills the table before it runs the
    // rows. Each row then makes its own event, and expose() takes charge of it at once.
    QTest::addColumn<EventMaker>("make");
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("messageEvent");
    QTest::addColumn<bool>("hashChangeEvent");
    QTest::newRow("event") << EventMaker([] { return plainEvent("x", false, false); }) << "Event" << false << false;
    QTest::newRow("UI event") << EventMaker([] { return new DOM::UIEventImpl; }) << "UIEvent" << false << false;
    QTest::newRow("mouse event") << EventMaker([] { return new DOM::MouseEventImpl; }) << "MouseEvent" << false
                                 << false;
    // Keyboard and text events are UI events too; their own kind decides.
    QTest::newRow("keyboard event") << EventMaker([] { return new DOM::KeyboardEventImpl; }) << "KeyboardEvent" << false
                                    << false;
    QTest::newRow("text event") << EventMaker([] { return new DOM::TextEventImpl; }) << "TextEvent" << false << false;
    QTest::newRow("mutation event") << EventMaker([] { return new DOM::MutationEventImpl; }) << "MutationEvent" << false
                                    << false;
    QTest::newRow("message event") << EventMaker([] { return new DOM::MessageEventImpl; }) << "MessageEvent" << true
                                   << false;
    QTest::newRow("hash-change event") << EventMaker([] { return new DOM::HashChangeEventImpl; }) << "HashChangeEvent"
                                       << false << true;
}

void EventBindingsTest::wrapperClassFollowsTheEventKind()
{
    QFETCH(EventMaker, make);
    QFETCH(QString, className);
    QFETCH(bool, messageEvent);
    QFETCH(bool, hashChangeEvent);
    // Apart from the first row, these events never had initEvent called, so the class name has to
    // follow from the C++ kind and not from the event type.
    expose(make());
    QCOMPARE(run(QStringLiteral("String(ev)")), QStringLiteral("[object %1]").arg(className));
    // Every wrapper is an Event and reaches the Event methods through its prototypes.
    QCOMPARE(run(QStringLiteral("ev instanceof Event && typeof ev.preventDefault")), QStringLiteral("function"));
    // QVariant turns the flag into "true" or "false", the same text that run() gives for a script
    // boolean.
    QCOMPARE(run(QStringLiteral("ev instanceof MessageEvent")), QVariant(messageEvent).toString());
    QCOMPARE(run(QStringLiteral("ev instanceof HashChangeEvent")), QVariant(hashChangeEvent).toString());
    // One wrapper per event.
    ScriptInterpreter* interpreter = m_part->jScriptInterpreter();
    // Needed here as well, since the test now handles script values directly instead of through
    // run().
    EntryScope scope;
    const JSValue again = wrapEvent(interpreter->globalExec(), m_event);
    // Strict equality on objects means identity: wrapping the event again has to find the wrapper
    // that expose() stored, not make an equal-looking second one.
    QVERIFY(again.strictEquals(interpreter->globalObject()->get(interpreter->globalExec(), Identifier("ev"))));
    QCOMPARE(toEvent(again), m_event);
}

void EventBindingsTest::attributesDuringADispatch()
{
    expose(plainEvent("ping", true, true));
    // One function serves three listeners. Since it compares currentTarget with "this", it holds
    // for both elements without knowing which one it runs on.
    run(QStringLiteral("function seen(e) { log.push([e.type, e.target === p, e.srcElement === p,"
                       " e.currentTarget === this, e.eventPhase, e.bubbles, e.cancelable].join(' ')); }"
                       "outer.addEventListener('ping', seen, true); p.addEventListener('ping', seen, false);"
                       "outer.addEventListener('ping', seen, false);"));
    // The result is true because no listener prevented the default, although the event is
    // cancelable.
    QCOMPARE(run(QStringLiteral("p.dispatchEvent(ev)")), QStringLiteral("true"));
    // The fifth word is the phase: 1 while capturing at "outer", 2 at "p", 3 while bubbling back
    // through "outer". The order of the entries therefore checks the order of the calls too.
    QCOMPARE(run(QStringLiteral("log.join('|')")),
        QStringLiteral("ping true true true 1 true true|ping true true true 2 true true|"
                       "ping true true true 3 true true"));
    // After the dispatch the phase is back to none; the target stays.
    QCOMPARE(run(QStringLiteral("[ev.eventPhase, ev.target === p, typeof ev.timeStamp].join()")),
        QStringLiteral("0,true,number"));
}

void EventBindingsTest::returnValueWrites_data()
{
    QTest::addColumn<bool>("cancelable");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("returnValue");
    QTest::addColumn<bool>("prevented");
    QTest::newRow("false on cancelable") << true << "ev.returnValue = false"
                                         << "false" << true;
    // A non-cancelable event ignores the write, so returnValue still reads true.
    QTest::newRow("false on non-cancelable") << false << "ev.returnValue = false"
                                             << "true" << false;
    // The second write takes back the first, so the event ends as if nobody had touched it.
    QTest::newRow("false then true un-prevents") << true << "ev.returnValue = false; ev.returnValue = true"
                                                 << "true" << false;
    QTest::newRow("preventDefault on cancelable") << true << "ev.preventDefault()"
                                                  << "false" << true;
    QTest::newRow("preventDefault on non-cancelable") << false << "ev.preventDefault()"
                                                      << "true" << false;
}

void EventBindingsTest::returnValueWrites()
{
    QFETCH(bool, cancelable);
    QFETCH(QString, code);
    QFETCH(QString, returnValue);
    QFETCH(bool, prevented);
    // The event is never dispatched; the writes act on its state directly.
    expose(plainEvent("x", false, cancelable));
    run(code);
    QCOMPARE(run(QStringLiteral("ev.returnValue")), returnValue);
    // Checks the C++ side as well, where the flag is the opposite of returnValue: "false" in a
    // script goes with prevented being true.
    QCOMPARE(m_event->defaultPrevented(), prevented);
}

void EventBindingsTest::cancelBubbleWrittenBackLetsPropagationGoOn()
{
    expose(plainEvent("ping", true, false));
    // Both writes happen inside one listener, so the flag is already false again when the event
    // moves on from "p" to "outer".
    run(QStringLiteral("p.addEventListener('ping', function (e) { e.cancelBubble = true; log.push(e.cancelBubble);"
                       " e.cancelBubble = false; log.push(e.cancelBubble); }, false);"
                       "outer.addEventListener('ping', function () { log.push('outer') }, false);"));
    run(QStringLiteral("p.dispatchEvent(ev)"));
    QCOMPARE(run(QStringLiteral("log.join()")), QStringLiteral("true,false,outer"));
    // stopPropagation does stop it.
    expose(plainEvent("ping", true, false));
    // The listeners from the first half are still attached. On "p" the older one runs first and
    // logs "true,false", then the new one stops the event, so "outer" adds nothing. In the reverse
    // order the older listener's cancelBubble = false would come after the stop.
    run(QStringLiteral("log = []; p.addEventListener('ping', function (e) { e.stopPropagation() }, false);"
                       "p.dispatchEvent(ev);"));
    QCOMPARE(run(QStringLiteral("log.join() + ' ' + ev.cancelBubble")), QStringLiteral("true,false true"));
}

void EventBindingsTest::eventValues_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // A missing type is converted to the string "undefined", and missing flags count as false.
    QTest::newRow("initEvent without arguments") << "ev.initEvent(); [ev.type, ev.bubbles, ev.cancelable].join()"
                                                 << "undefined,false,false";
    QTest::newRow("initEvent") << "ev.initEvent('go', 1, 0); [ev.type, ev.bubbles, ev.cancelable].join()"
                               << "go,true,false";
    // The event starts as type "x" and not bubbling. With both writes ignored, the sum of string
    // and boolean is "xfalse".
    QTest::newRow("read-only writes are ignored") << "ev.type = 'y'; ev.bubbles = true; ev.type + ev.bubbles"
                                                  << "xfalse";
    QTest::newRow("other names are own properties") << "ev.note = 5; ev.note + ' ' + ev.hasOwnProperty('note')"
                                                    << "5 true";
    // The event has not been dispatched, so both attributes are null rather than undefined.
    QTest::newRow("no target is null") << "ev.target === null && ev.currentTarget === null"
                                       << "true";
    QTest::newRow("constants are not on events") << "typeof ev.CLICK + typeof ev.BUBBLING_PHASE"
                                                 << "undefinedundefined";
    // The && gives the message if the exception is a TypeError and "false" otherwise, so one
    // comparison covers both the class and the text.
    QTest::newRow("method on a non-event")
        << "try { Event.prototype.stopPropagation.call({}) } catch (e) { e instanceof TypeError && e.message }"
        << "Attempt at calling a function that expects a Event on a Object";
    QTest::newRow("method length") << "ev.initEvent.length + ' ' + ev.stopPropagation.length"
                                   << "3 0";
}

void EventBindingsTest::eventValues()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    expose(plainEvent("x", false, false));
    QCOMPARE(run(code), expected);
}

void EventBindingsTest::constructorObjects_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // The constants are inherited by the constructor object, not owned by it. They do not come
    // from Event.prototype, or events would have them too, which the row on constants in
    // eventValues_data() rules out.
    QTest::newRow("CLICK through Event's prototype") << "Event.CLICK + ' ' + Event.BUBBLING_PHASE + ' ' +"
                                                        " Event.hasOwnProperty('CLICK')"
                                                     << "64 3 false";
    QTest::newRow("Event.prototype is the event prototype") << "Event.prototype === Object.getPrototypeOf(ev)"
                                                            << "true";
    QTest::newRow("constants of the other objects")
        << "[EventException.UNSPECIFIED_EVENT_TYPE_ERR, KeyboardEvent.DOM_KEY_LOCATION_NUMPAD,"
           " MutationEvent.ADDITION, MutationEvent.REMOVAL].join()"
        << "0,3,2,3";
    // The sum is 3 + 0. If either write took effect it would be 9, 7 or 13, so the single number
    // covers both objects.
    QTest::newRow("constants are read-only")
        << "MutationEvent.REMOVAL = 9; EventException.UNSPECIFIED_EVENT_TYPE_ERR = 4;"
           " MutationEvent.REMOVAL + EventException.UNSPECIFIED_EVENT_TYPE_ERR"
        << "3";
    QTest::newRow("instanceof Event") << "ev instanceof Event"
                                      << "true";
    QTest::newRow("plain object is no Event") << "({}) instanceof Event"
                                              << "false";
    QTest::newRow("instanceof MessageEvent") << "ev instanceof MessageEvent"
                                             << "false";
    QTest::newRow("instanceof HashChangeEvent") << "ev instanceof HashChangeEvent"
                                                << "false";
    // These three objects throw a TypeError when used on the right of instanceof. Without the
    // throw the script would give the plain answer "false", and the row would fail.
    for (const char* name : {"EventException", "KeyboardEvent", "MutationEvent"}) {
        // The name is a temporary string; newRow() makes its own copy, so it may go away after the
        // statement.
        QTest::newRow(qPrintable(QStringLiteral("instanceof %1 is refused").arg(QLatin1String(name))))
            << QStringLiteral("try { ev instanceof %1 } catch (e) { e instanceof TypeError }").arg(QLatin1String(name))
            << "true";
    }
    // Each TypeError adds 1 to n, once for the plain call and once for "new", so 2 means that both
    // were refused.
    for (const char* name : {"Event", "MessageEvent", "HashChangeEvent", "MutationEvent"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 cannot be called or constructed").arg(QLatin1String(name))))
            << QStringLiteral("var n = 0; try { %1() } catch (e) { n += e instanceof TypeError }"
                              " try { new %1() } catch (e) { n += e instanceof TypeError } n")
                   .arg(QLatin1String(name))
            << "2";
    }
}

void EventBindingsTest::constructorObjects()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    expose(plainEvent("x", false, false));
    QCOMPARE(run(code), expected);
}

void EventBindingsTest::errorEventConvertsToItsMessage()
{
    DOM::EventImpl* error = plainEvent("error", false, false);
    // initEvent() sets the numeric id from the type name. The cast gives both sides the same type,
    // which QCOMPARE requires.
    QCOMPARE(error->id(), quint16(DOM::ERROR_EVENT));
    error->setMessage(DOM::DOMString("The server refused the transfer"));
    expose(error);
    // String(ev) and '' + ev are separate conversions in the language, so both are tried.
    QCOMPARE(run(QStringLiteral("String(ev) + '|' + ('' + ev)")),
        QStringLiteral("The server refused the transfer|The server refused the transfer"));
    // An error event without a message, and other events with one, convert as any object.
    expose(plainEvent("error", false, false));
    QCOMPARE(run(QStringLiteral("'' + ev")), QStringLiteral("[object Event]"));
    DOM::EventImpl* load = plainEvent("load", false, false);
    // Here the message is set but the type is "load", which shows that the message alone does not
    // change the conversion.
    load->setMessage(DOM::DOMString("not an error"));
    expose(load);
    QCOMPARE(run(QStringLiteral("'' + ev")), QStringLiteral("[object Event]"));
}

void EventBindingsTest::dispatchEventNeedsAnEvent()
{
    // If the call did not throw, the script would give the result of dispatchEvent() instead of
    // the code and message, and the comparison would fail.
    QCOMPARE(run(QStringLiteral("try { p.dispatchEvent({}) } catch (e) { e.code + ' ' + e.message }")),
        QStringLiteral("8 NOT_FOUND_ERR"));
    // A missing argument is refused with the same code as an object that is not an event.
    QCOMPARE(run(QStringLiteral("try { p.dispatchEvent() } catch (e) { e.code }")), QStringLiteral("8"));
}

void EventBindingsTest::createdEventKeepsItsWrapper()
{
    // The dispatch's argument is the made event's only reference: every listener and window.event see that
    // one wrapper, with what the first listener set on it.
    run(QStringLiteral("var first = null;"
                       "p.addEventListener('made', function (e) { first = e; e.mark = 'set';"
                       " log.push(e === window.event); }, false);"
                       "outer.addEventListener('made', function (e) { log.push(e === first, e.mark,"
                       " e.target === p, this === outer); }, false);"
                       "function make() { var e = document.createEvent('Events'); e.initEvent('made', true, true);"
                       " return e; }"));
    // The first "true" comes from the listener on "p"; the other four values come from "outer",
    // which the event reaches because make() lets it bubble.
    QCOMPARE(run(QStringLiteral("p.dispatchEvent(make()); log.join()")), QStringLiteral("true,true,set,true,true"));
    // The listeners get the very wrapper the script made and dispatched, and it stays that wrapper past many
    // more made and dropped and full collections.
    QCOMPARE(run(QStringLiteral("var made = make(); log = []; p.dispatchEvent(made);"
                                "[first === made, made.mark, log.join()].join(' ')")),
        QStringLiteral("true set true,true,set,true,true"));
    // Nothing keeps these events, so they become garbage at once, while the global "made" still
    // holds its wrapper. Two interfaces alternate so that more than one kind is made and dropped.
    run(QStringLiteral("for (var i = 0; i < 20000; i++) document.createEvent(i % 2 ? 'Events' : 'UIEvents');"));
    // Collects again for as long as collect() returns true; the counter ends the loop if it never
    // returns false.
    for (int runs = 0; Collector::collect() && runs < 20; ++runs) { }
    // The added listener runs after the older one on "p" and before "outer", so its result is the
    // second "true" of the log. The wrapper that reaches it has to be the one "made" has held
    // since before the collections.
    QCOMPARE(run(QStringLiteral("p.addEventListener('made', function (e) { log.push(e === made); }, false);"
                                "log = []; p.dispatchEvent(made); log.join()")),
        QStringLiteral("true,true,true,set,true,true"));
}

QTEST_MAIN(EventBindingsTest)

#include "tst_event_bindings.moc"
