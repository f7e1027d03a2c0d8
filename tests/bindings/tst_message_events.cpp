/*
 * Runs scripts in a test page to check how values are copied for a message, and how mutation,
 * message and hash-change events are initialised and read. The table-driven tests hand one row's
 * script to a new MessagePage and compare the text it evaluates to; the others mix scripts with
 * direct calls on the interpreter. DOM errors arrive as text by two routes: clone() turns the
 * pending exception into "error N" in C++, while the script helper code() catches a thrown one as
 * "code N". Script variables last as long as their page, so a later evaluate() in the same test
 * can go on with an event made by an earlier one.
 */
#include "bound_page.h"

#include "bindings/dom_event.h"
#include "bindings/message_value.h"
#include "bindings/window.h"
#include "core/event_impl.h"
#include "core/ref_ptr.h"
#include "platform/sarv/interpreter.h"

#include <QTest>

#include <memory>

using namespace Sarv;

namespace {

// A page whose window has "clone(value)", the message copy within the page's interpreter, answering the
// copy or the code of the DOM error it raised as "error N"; and events of the three kinds made fresh.
struct MessagePage : BoundPage {
    MessagePage()
        : BoundPage(QStringLiteral("<!DOCTYPE html><html><body><p id='p'></p></body></html>"))
    {
        // The error is turned into an ordinary string here, so a script can go on after a refused
        // copy and look at its side effects.
        define("clone", [](ExecState* exec, const List& args) -> JSValue {
            const JSValue copy = cloneMessageValue(exec, args[0]);
            // Success is judged by the pending exception, not by the value returned with it.
            if (!exec->hadException())
                return copy;
            return errorText(exec);
        });
        // Message and hash-change events come straight from the C++ constructors, so scripts see
        // them before any init call; mutation events come from createEvent() in the script below.
        define(
            "messageEvent", [](ExecState* exec, const List&) { return wrapEvent(exec, new DOM::MessageEventImpl()); });
        define("hashChangeEvent",
            [](ExecState* exec, const List&) { return wrapEvent(exec, new DOM::HashChangeEventImpl()); });
        evaluate(
            QStringLiteral("function code(f) { try { f(); return 'none'; } catch (e) { return 'code ' + e.code; } }"
                           "function mutation() { return document.createEvent('MutationEvent'); }"));
    }

    // Takes the pending exception off the interpreter and gives its code as text. An exception
    // that is no object gives "error -1", which cannot be mistaken for one of the codes expected
    // here.
    static JSValue errorText(ExecState* exec)
    {
        JSObject* error = exec->exception().getObject();
        const double code = error ? error->get(exec, Identifier("code")).toNumber(exec) : -1;
        // Cleared only after the code has been read; left pending, the exception would stop the
        // calling script instead of handing it the text.
        exec->clearException();
        // The code is a double, but a whole number prints without a fraction: 25.0 gives "error
        // 25".
        return jsString(UString(QStringLiteral("error %1").arg(code)));
    }
};

} // namespace

// Message values copied for another document, and the mutation, message and hash-change event wrappers
// with their init methods.
class MessageEventsTest : public QObject {
    Q_OBJECT

private slots:
    void cloning_data();
    void cloning();
    void aPendingExceptionStopsTheCopyAtOnce();
    void copiesBelongToTheTargetInterpreter();
    void initMutationEvent_data();
    void initMutationEvent();
    void initMessageEvent_data();
    void initMessageEvent();
    void messageSourceGoesWithItsPart();
    void messageDataOfAnotherKindReadsUndefined();
    void initHashChangeEvent();
    void methodsCheckTheirInterface_data();
    void methodsCheckTheirInterface();
};

void MessageEventsTest::cloning_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("string") << "clone('text')"
                            << "text";
    QTest::newRow("number") << "clone(2.5)"
                            << "2.5";
    QTest::newRow("null") << "String(clone(null))"
                          << "null";
    // The comparison c !== o shows that a new object was made; the two fields show that its
    // contents came along.
    QTest::newRow("plain object copied") << "var o = {a: 1, b: 'x'}; var c = clone(o); [c !== o, c.a, c.b].join()"
                                         << "true,1,x";
    QTest::newRow("nested arrays and objects")
        << "var c = clone({list: [1, {deep: [2, 3]}]}); [Array.isArray(c.list), c.list[1].deep.join('+')].join()"
        << "true,2+3";
    // A cycle has to be noticed and refused, since following it would never end.
    QTest::newRow("array containing itself") << "var a = [1]; a.push(a); clone(a)"
                                             << "error 25";
    QTest::newRow("object containing itself deeper") << "var o = {x: {}}; o.x.back = o; clone(o)"
                                                     << "error 25";
    // Sharing is not a cycle. Having met an object before is therefore no reason to refuse it;
    // what counts is whether it is still being copied further up. Nor is the sharing kept: both
    // elements become separate copies with n equal to 1.
    QTest::newRow("one object reached twice is copied twice")
        << "var o = {n: 1}; var c = clone([o, o]); [c[0] !== c[1], c[0] !== o, c[0].n, c[1].n].join()"
        << "true,true,1,1";
    QTest::newRow("function at the top") << "clone(function() {})"
                                         << "error 25";
    // The function sits three levels down (object, array, object), so one refusal inside must fail
    // the whole copy and not just leave a hole in it.
    QTest::newRow("function deep inside") << "clone({a: [1, {f: function() {}}]})"
                                          << "error 25";
    QTest::newRow("node wrapper inside") << "clone([document.getElementById('p')])"
                                         << "error 25";
    QTest::newRow("window") << "clone(window)"
                            << "error 25";
    QTest::newRow("date") << "clone(new Date(0))"
                          << "error 25";
    QTest::newRow("regular expression") << "clone({r: /x/})"
                                        << "error 25";
    // The array has two elements and a named property: the copy must still be a real array of
    // length 2, with the label beside the elements and not counted among them.
    QTest::newRow("array's named extra properties kept")
        << "var a = [1, 2]; a.label = 'L'; var c = clone(a); [Array.isArray(c), c.length, c[1], c.label].join()"
        << "true,2,2,L";
    // Own properties are copied but the prototype is not: v stays 3, while the copy is no longer
    // an instance of K.
    QTest::newRow("object of a script constructor copied plainly")
        << "function K() { this.v = 3; } var c = clone(new K()); [c instanceof K, c.v].join()"
        << "false,3";
}

void MessageEventsTest::cloning()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    MessagePage page;
    QCOMPARE(page.evaluate(code), expected);
}

// Getters are the probe here: each one counts its calls in hits, so the test can tell whether the
// copy went on reading properties after it should have stopped.
void MessageEventsTest::aPendingExceptionStopsTheCopyAtOnce()
{
    MessagePage page;
    // The function refuses the copy; the getter behind it must not run any more.
    QCOMPARE(page.evaluate(QStringLiteral("var hits = 0; var o = {f: function() {}};"
                                          "Object.defineProperty(o, 'g', {enumerable: true,"
                                          " get: function() { ++hits; return 1; }});"
                                          "[clone(o), hits].join()")),
        QStringLiteral("error 25,0"));
    // A copy asked for while an exception is pending answers undefined and reads nothing.
    page.evaluate(QStringLiteral("var p = {}; Object.defineProperty(p, 'g', {enumerable: true,"
                                 " get: function() { ++hits; return 1; }}); hits = 0;"));
    {
        EntryScope scope;
        ExecState* exec = page.exec();
        // Fetched before the exception is raised, so that the lookup itself runs with nothing
        // pending.
        const JSValue p = page.interpreter()->globalObject()->get(exec, Identifier("p"));
        QVERIFY(p.isObject());
        // Which code is raised does not matter, as it is not compared; it only has to leave an
        // exception pending.
        raiseDOMException(exec, 8);
        QVERIFY(cloneMessageValue(exec, p).isUndefined());
        // The copy function leaves the earlier exception alone, so the test has to clear it before
        // the page evaluates again.
        exec->clearException();
    }
    QCOMPARE(page.evaluate(QStringLiteral("hits")), QStringLiteral("0"));
}

// The value is read with the sender's execution state, but the new objects must be built on the
// receiver's built-in prototypes.
void MessageEventsTest::copiesBelongToTheTargetInterpreter()
{
    MessagePage sender;
    BoundPage receiver(QStringLiteral("<p>b</p>"), nullptr, QUrl(QStringLiteral("http://b.example.org/")));
    EntryScope scope;
    ExecState* exec = sender.exec();
    sender.evaluate(QStringLiteral("var payload = {list: [1, 2], inner: {s: 'x'}};"));
    const JSValue payload = sender.interpreter()->globalObject()->get(exec, Identifier("payload"));
    // The reference is held to the end of the test, so the data outlives the value taken from it
    // below.
    VirelBase::RefPtr<DOM::MessageEventImpl::Data> data(JSMessageData::create(exec, receiver.interpreter(), payload));
    QVERIFY(data);
    QVERIFY(!exec->hadException());
    const JSValue copy = messageDataValue(data.get());
    QVERIFY(copy.isObject());
    QVERIFY(copy.getObject() != payload.getObject());
    // Each interpreter has its own Object.prototype and Array.prototype, so the comparison has to
    // run in the receiver. Objects built with the sender's prototypes would give "false,false" for
    // the first two parts.
    receiver.setGlobal("copy", copy);
    QCOMPARE(receiver.evaluate(QStringLiteral("[Object.getPrototypeOf(copy) === Object.prototype,"
                                              " Object.getPrototypeOf(copy.list) === Array.prototype,"
                                              " copy.list.join('+'), copy.inner.s].join()")),
        QStringLiteral("true,true,1+2,x"));

    // A refused value makes no data and leaves the refusal pending.
    sender.evaluate(QStringLiteral("var bad = [function() {}];"));
    const JSValue bad = sender.interpreter()->globalObject()->get(exec, Identifier("bad"));
    QVERIFY(!JSMessageData::create(exec, receiver.interpreter(), bad));
    QVERIFY(exec->hadException());
    // Reading the text also clears the exception, so nothing stays pending when the test ends.
    QCOMPARE(MessagePage::errorText(exec).toString(exec).qstring(), QStringLiteral("error 25"));
}

void MessageEventsTest::initMutationEvent_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // %1 takes the last five arguments in this order: relatedNode, prevValue, newValue, attrName,
    // attrChange.
    const QString init = QStringLiteral("var e = mutation(); e.initMutationEvent('DOMAttrModified', true, false, %1);");
    QTest::newRow("all fields") << init.arg("document.getElementById('p'), 'old', 'new', 'title', 1")
            + "[e.type, e.bubbles, e.cancelable, e.relatedNode === document.getElementById('p'),"
              " e.prevValue, e.newValue, e.attrName, e.attrChange].join()"
                                << "DOMAttrModified,true,false,true,old,new,title,1";
    QTest::newRow("attrChange 2") << init.arg("null, '', '', '', 2") + "e.attrChange"
                                  << "2";
    // The fraction is cut off, not rounded: 2.7 gives 2, not 3.
    QTest::newRow("attrChange 2.7") << init.arg("null, '', '', '', 2.7") + "e.attrChange"
                                    << "2";
    // The field keeps 16 bits: 65538 is 65536 + 2, so 2 is left.
    QTest::newRow("attrChange 65538, low 16 bits") << init.arg("null, '', '', '', 65538") + "e.attrChange"
                                                   << "2";
    // Wraps round the same 16 bits: 65536 - 1 is 65535.
    QTest::newRow("attrChange -1") << init.arg("null, '', '', '', -1") + "e.attrChange"
                                   << "65535";
    // Having a nodeType does not make an object a node. It is taken as no node, without an error.
    QTest::newRow("plain object as relatedNode") << init.arg("{nodeType: 1}, '', '', '', 1") + "String(e.relatedNode)"
                                                 << "null";
    QTest::newRow("null prevValue stored as text") << init.arg("null, null, 'n', 'a', 1") + "e.prevValue"
                                                   << "null";
    // join() writes an undefined value as nothing, so the word in the result proves that the
    // missing argument was stored as the string "undefined". The missing number becomes 0 and the
    // missing flag false.
    QTest::newRow("missing strings read undefined") << "var e = mutation(); e.initMutationEvent('x');"
                                                       "[e.prevValue, e.attrChange, e.bubbles].join()"
                                                    << "undefined,0,false";
    // The brackets make an empty string visible; null or undefined would show up as a word between
    // them.
    QTest::newRow("no previous value reads empty") << "'[' + mutation().prevValue + ']'"
                                                   << "[]";
    // The assignments are ignored without an exception, otherwise the script would not reach its
    // last expression.
    QTest::newRow("attributes are read-only")
        << init.arg("null, 'p', '', '', 3") + "e.attrChange = 9; e.prevValue = 'q'; [e.attrChange, e.prevValue].join()"
        << "3,p";
    // The listener gets the event through a real dispatch, so the fields must survive the way from
    // the init call to the handler.
    QTest::newRow("init reaches dispatch") << "var seen = ''; var p = document.getElementById('p');"
                                              "p.addEventListener('DOMAttrModified', function(ev) {"
                                              " seen = [ev.attrName, ev.attrChange, ev.newValue].join(); }, false);"
                                              "var e = mutation(); e.initMutationEvent('DOMAttrModified', true, false,"
                                              " p, '', 'v', 'title', 2); p.dispatchEvent(e); seen"
                                           << "title,2,v";
}

void MessageEventsTest::initMutationEvent()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    MessagePage page;
    QCOMPARE(page.evaluate(code), expected);
}

void MessageEventsTest::initMessageEvent_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // typeof shows that the data keeps its type: 42 stays a number, whereas the origin is
    // converted to text.
    QTest::newRow("all fields")
        << "var e = messageEvent(); e.initMessageEvent('message', true, true, 42, 7, 'id', window);"
           "[e.type, e.bubbles, e.data, typeof e.data, e.origin, e.lastEventId,"
           " e.source === window].join()"
        << "message,true,42,number,7,id,true";
    // The argument count has to be checked before anything is stored: type, bubbles, data and
    // origin all still read as on a new event.
    QTest::newRow("six arguments raise 17, event untouched")
        << "var e = messageEvent(); var c = code(function() { e.initMessageEvent('message', true, true, 1, 'o', 'i'); "
           "});"
           "[c, '[' + e.type + ']', e.bubbles, String(e.data), '[' + e.origin + ']'].join()"
        << "code 17,[],false,undefined,[]";
    QTest::newRow("a plain object as source raises 17")
        << "var e = messageEvent(); code(function() { e.initMessageEvent('m', 0, 0, 1, '', '', {}); })"
        << "code 17";
    // The copy is made once, at init, and handed out on each read. Copying on every read would
    // make e.data differ from itself.
    QTest::newRow("data read twice is one object")
        << "var e = messageEvent(); var o = {k: 1}; e.initMessageEvent('message', 0, 0, o, '', '', window);"
           "[e.data === e.data, e.data !== o, e.data.k].join()"
        << "true,true,1";
    // Unlike a missing argument, refused data does not undo the call: the exception is raised, yet
    // type and origin hold the new values. String() is needed because join() would show undefined
    // as nothing.
    QTest::newRow("refused data raises 25 and reads undefined, event initialised")
        << "var e = messageEvent();"
           "var c = code(function() { e.initMessageEvent('message', 0, 0, [function() {}], 'o', 'i', window); });"
           "[c, e.type, String(e.data), e.origin].join()"
        << "code 25,message,undefined,o";
    // The trailing comma is the null source, which join() writes as an empty string.
    QTest::newRow("no data reads undefined, no source null")
        << "var e = messageEvent(); [typeof e.data, e.source].join()"
        << "undefined,";
}

void MessageEventsTest::initMessageEvent()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    MessagePage page;
    QCOMPARE(page.evaluate(code), expected);
}

void MessageEventsTest::messageSourceGoesWithItsPart()
{
    MessagePage page;
    // Held by pointer so that the second page can be destroyed halfway through, while the first
    // page's script still holds its window.
    auto other = std::make_unique<BoundPage>(
        QStringLiteral("<p>other</p>"), nullptr, QUrl(QStringLiteral("http://b.example.org/")));
    {
        EntryScope scope;
        page.setGlobal("otherWindow", Window::retrieve(other->part));
    }
    QCOMPARE(page.evaluate(QStringLiteral("var e = messageEvent();"
                                          "e.initMessageEvent('message', 0, 0, 'x', 'o', '', otherWindow);"
                                          "e.source === otherWindow")),
        QStringLiteral("true"));
    // Takes the second page's part away. The event has to notice this and answer null for its
    // source, while its data, which does not depend on that page, stays readable.
    other.reset();
    QCOMPARE(page.evaluate(QStringLiteral("String(e.source) + ',' + e.data")), QStringLiteral("null,x"));
    // Its window no longer passes as a live source.
    QCOMPARE(page.evaluate(QStringLiteral(
                 "code(function() { messageEvent().initMessageEvent('m', 0, 0, 1, '', '', otherWindow); })")),
        QStringLiteral("code 17"));
}

void MessageEventsTest::messageDataOfAnotherKindReadsUndefined()
{
    // A data class the bindings know nothing about. Reading it must give undefined rather than
    // treat it as a script value; the event's other fields are unaffected.
    struct OtherData : DOM::MessageEventImpl::Data { };
    MessagePage page;
    EntryScope scope;
    auto* event = new DOM::MessageEventImpl();
    event->initMessageEvent(
        DOM::DOMString("message"), false, false, new OtherData, DOM::DOMString("o"), DOM::DOMString(), page.part);
    page.setGlobal("other", wrapEvent(page.exec(), event));
    QCOMPARE(page.evaluate(QStringLiteral("[typeof other.data, other.origin, other.source === window].join()")),
        QStringLiteral("undefined,o,true"));
}

void MessageEventsTest::initHashChangeEvent()
{
    MessagePage page;
    QCOMPARE(page.evaluate(QStringLiteral("var e = hashChangeEvent(); e.initHashChangeEvent('hashchange', false, false,"
                                          " 'a', 'b'); [e.type, e.bubbles, e.cancelable, e.oldURL, e.newURL,"
                                          " e instanceof HashChangeEvent].join()")),
        QStringLiteral("hashchange,false,false,a,b,true"));
    // As with mutation events, missing strings are stored as the word "undefined"; undefined
    // values would leave just a comma after join().
    QCOMPARE(page.evaluate(QStringLiteral("var f = hashChangeEvent(); f.initHashChangeEvent('hashchange');"
                                          " [f.oldURL, f.newURL].join()")),
        QStringLiteral("undefined,undefined"));
}

// Each row takes a method from the right prototype and calls it on an object of another kind,
// where the wrapped event would have the wrong class.
void MessageEventsTest::methodsCheckTheirInterface_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("initMutationEvent on a message event")
        << "Object.getPrototypeOf(mutation()).initMutationEvent.call(messageEvent(), 'x')";
    QTest::newRow("initMessageEvent on a plain object")
        << "Object.getPrototypeOf(messageEvent()).initMessageEvent.call({}, 'x', 0, 0, 1, '', '', window)";
    QTest::newRow("initHashChangeEvent on a mutation event")
        << "Object.getPrototypeOf(hashChangeEvent()).initHashChangeEvent.call(mutation(), 'x')";
}

void MessageEventsTest::methodsCheckTheirInterface()
{
    QFETCH(QString, code);
    MessagePage page;
    // If the call does not throw, the script ends in 'none' and the comparison fails, so a
    // silently accepted object is caught too.
    QVERIFY(page.evaluate("try { " + code + "; 'none' } catch (e) { e.name }") == QLatin1String("TypeError"));
}

// The test class is declared in a .cpp file, so moc's output has to be included below; without it
// the class's meta-object code is missing at link time.
QTEST_MAIN(MessageEventsTest)
#include "tst_message_events.moc"
