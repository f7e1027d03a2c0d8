#include "binding_test_support.h"

#include "bindings/script_interpreter.h"
#include "core/event_impl.h"
#include "dom-api/dom_event.h"
#include "platform/sarv/heap.h"

#include <QtTest>

using namespace Sarv;

// The interpreter of a frame: its part, the user-gesture test, the interpreter list and the wrapper cache
// with its lifetime rules.
class ScriptInterpreterTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void interpreterListTracksLiveInterpreters();
    void userGesture_data();
    void userGesture();
    void userGestureWithoutEvent();
    void oneWrapperPerInterpreterWithItsOwnPrototypes();
    void expandoSurvivesCollectionBareWrapperIsRebuilt();
    void droppedWrapperStaysCachedUntilCollection();
    void recentWrappersAreBounded();
    void markingKeepsOnlyWrappersCarryingProperties();
    void destroyedWrapperLeavesTheSiblingsEntry();
    void clearingTheMapReleasesExpandoWrappers();
    void forgettingAnImplementationEmptiesEveryMap();
    void wrapperOutlivesItsInterpreter();
    void nullImplementationGivesNull();
};

void ScriptInterpreterTest::cleanup()
{
    collectAll();
    QCOMPARE(SampleWrapper::s_alive, 0);
    QCOMPARE(SampleImpl::s_alive, 0);
    QVERIFY(ScriptInterpreter::interpreters().isEmpty());
}

void ScriptInterpreterTest::interpreterListTracksLiveInterpreters()
{
    auto first = std::make_unique<ScriptFrame>();
    {
        ScriptFrame second;
        QCOMPARE(ScriptInterpreter::interpreters(),
            QList<ScriptInterpreter*>({first->interpreter.get(), second.interpreter.get()}));
        QCOMPARE(ScriptInterpreter::of(second.exec()), second.interpreter.get());
    }
    QCOMPARE(ScriptInterpreter::interpreters(), QList<ScriptInterpreter*>({first->interpreter.get()}));
    first.reset();
    QVERIFY(ScriptInterpreter::interpreters().isEmpty());
    // A plain interpreter is not one of them.
    Interpreter plain;
    QVERIFY(!ScriptInterpreter::of(plain.globalExec()));
}

void ScriptInterpreterTest::userGesture_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("gesture");
    const QSet<int> gestures = {DOM::CLICK_EVENT, DOM::MOUSEDOWN_EVENT, DOM::MOUSEUP_EVENT, DOM::SELECT_EVENT,
        DOM::CHANGE_EVENT, DOM::SUBMIT_EVENT, DOM::KEYDOWN_EVENT, DOM::KEYUP_EVENT, DOM::KEYPRESS_EVENT,
        DOM::DBLCLICK_EVENT, DOM::ATTR_CLICK_EVENT};
    for (int id = 0; id < 40; ++id)
        QTest::addRow("id %d", id) << id << gestures.contains(id);
}

void ScriptInterpreterTest::userGesture()
{
    QFETCH(int, id);
    QFETCH(bool, gesture);
    ScriptFrame script;
    ScriptInterpreter& interpreter = *script.interpreter;
    DOM::Event event(new DOM::EventImpl(quint16(id), true, true));
    interpreter.setCurrentEvent(&event);
    // With an event, only the event decides: neither flag changes the answer.
    for (const bool inlineCode : {false, true}) {
        for (const bool timer : {false, true}) {
            interpreter.setEvaluatingInlineCode(inlineCode);
            interpreter.setRunningTimerAction(timer);
            QCOMPARE(interpreter.isUserGesture(), gesture);
        }
    }
    interpreter.setCurrentEvent(nullptr);
}

void ScriptInterpreterTest::userGestureWithoutEvent()
{
    ScriptFrame script;
    ScriptInterpreter& interpreter = *script.interpreter;
    QVERIFY(!interpreter.isUserGesture());
    interpreter.setEvaluatingInlineCode(true);
    QVERIFY(interpreter.isUserGesture());
    interpreter.setRunningTimerAction(true);
    QVERIFY(!interpreter.isUserGesture());
    interpreter.setEvaluatingInlineCode(false);
    QVERIFY(!interpreter.isUserGesture());
    // A null event handle is no gesture.
    DOM::Event none;
    interpreter.setCurrentEvent(&none);
    interpreter.setEvaluatingInlineCode(true);
    interpreter.setRunningTimerAction(false);
    QVERIFY(!interpreter.isUserGesture());
    interpreter.setCurrentEvent(nullptr);
}

void ScriptInterpreterTest::oneWrapperPerInterpreterWithItsOwnPrototypes()
{
    ScriptFrame a;
    ScriptFrame b;
    SampleImpl* impl = new SampleImpl("shared");
    impl->ref();
    {
        EntryScope scope;
        const JSValue inA = wrapSample(a.exec(), impl);
        const JSValue inB = wrapSample(b.exec(), impl);
        QVERIFY(inA.getObject() != inB.getObject());
        QCOMPARE(wrapSample(a.exec(), impl).getObject(), inA.getObject());
        QCOMPARE(inA.getObject()->prototype().getObject(), SampleProto::self(a.exec()));
        QCOMPARE(inB.getObject()->prototype().getObject(), SampleProto::self(b.exec()));
        QVERIFY(SampleProto::self(a.exec()) != SampleProto::self(b.exec()));
        a.setGlobal("w", inA);
        a.setGlobal("again", wrapSample(a.exec(), impl));
        b.setGlobal("w", inB);
    }
    QCOMPARE(a.evaluate("w === again && w instanceof Sample"), QStringLiteral("true"));
    QCOMPARE(b.evaluate("w instanceof Sample && w.label"), QStringLiteral("shared"));
    // A frame's script changing its wrapper's prototype reaches nothing of the other frame.
    QCOMPARE(
        a.evaluate("w.__proto__.describe = function() { return 'patched'; }; w.describe()"), QStringLiteral("patched"));
    QCOMPARE(b.evaluate("w.describe('x')"), QStringLiteral("shared x"));
    a.evaluate("w = again = null");
    b.evaluate("w = null");
    impl->deref();
}

void ScriptInterpreterTest::expandoSurvivesCollectionBareWrapperIsRebuilt()
{
    ScriptFrame script;
    SampleImpl* kept = new SampleImpl("kept");
    SampleImpl* bare = new SampleImpl("bare");
    kept->ref();
    bare->ref();
    {
        EntryScope scope;
        script.setGlobal("k", wrapSample(script.exec(), kept));
        script.setGlobal("b", wrapSample(script.exec(), bare));
    }
    QCOMPARE(script.evaluate("k.note = 'set by script'; k = b = null; 1"), QStringLiteral("1"));
    collectAll();
    QVERIFY(script.interpreter->cachedWrapper(kept));
    QVERIFY(!script.interpreter->cachedWrapper(bare));
    QCOMPARE(SampleWrapper::s_alive, 1);
    {
        EntryScope scope;
        script.setGlobal("k", wrapSample(script.exec(), kept));
        script.setGlobal("b", wrapSample(script.exec(), bare));
    }
    QCOMPARE(script.evaluate("k.note + ' / ' + b.note + ' / ' + b.label"),
        QStringLiteral("set by script / undefined / bare"));
    // Deleting its last expando makes the wrapper bare again.
    QCOMPARE(script.evaluate("delete k.note; k = b = null; 1"), QStringLiteral("1"));
    collectAll();
    QCOMPARE(SampleWrapper::s_alive, 0);
    kept->deref();
    bare->deref();
}

void ScriptInterpreterTest::droppedWrapperStaysCachedUntilCollection()
{
    // A wrapper that script let go of at once, as the result of one call, is still the cached one for the
    // next call: the same object, not a new one made and dropped on every call.
    ScriptFrame script;
    SampleImpl* impl = new SampleImpl("call");
    impl->ref();
    JSObject* first = nullptr;
    {
        EntryScope scope;
        first = wrapSample(script.exec(), impl).getObject();
    }
    QCOMPARE(script.evaluate("1"), QStringLiteral("1"));
    QCOMPARE(script.interpreter->cachedWrapper(impl), first);
    QCOMPARE(SampleWrapper::s_alive, 1);
    {
        EntryScope scope;
        QCOMPARE(wrapSample(script.exec(), impl).getObject(), first);
    }
    QCOMPARE(SampleWrapper::s_alive, 1);
    // A collection decides on it like on any other unreferenced object.
    collectAll();
    QVERIFY(!script.interpreter->cachedWrapper(impl));
    QCOMPARE(SampleWrapper::s_alive, 0);
    // The collection let every recent wrapper go; one made afterwards is kept among them again.
    JSObject* second = nullptr;
    {
        EntryScope scope;
        second = wrapSample(script.exec(), impl).getObject();
    }
    QCOMPARE(script.evaluate("1"), QStringLiteral("1"));
    QCOMPARE(script.interpreter->cachedWrapper(impl), second);
    QCOMPARE(SampleWrapper::s_alive, 1);
    collectAll();
    QCOMPARE(SampleWrapper::s_alive, 0);
    impl->deref();
}

void ScriptInterpreterTest::recentWrappersAreBounded()
{
    // Wrappers nothing refers to do not pile up between collections: past the budget the oldest go.
    ScriptFrame script;
    const int extra = 10;
    QVector<SampleImpl*> impls;
    for (int i = 0; i < Interpreter::recentBudget + extra; ++i) {
        impls.append(new SampleImpl(QString::number(i)));
        impls.last()->ref();
        EntryScope scope;
        wrapSample(script.exec(), impls.last());
    }
    QCOMPARE(SampleWrapper::s_alive, Interpreter::recentBudget);
    QCOMPARE(script.interpreter->wrapperMap().keyCount(), Interpreter::recentBudget);
    QVERIFY(!script.interpreter->cachedWrapper(impls.first()));
    QVERIFY(script.interpreter->cachedWrapper(impls.last()));
    // One that script holds survives being pushed out of the budget.
    {
        EntryScope scope;
        script.setGlobal("held", wrapSample(script.exec(), impls.first()));
    }
    for (int i = 0; i < Interpreter::recentBudget; ++i) {
        impls.append(new SampleImpl(QStringLiteral("later")));
        impls.last()->ref();
        EntryScope scope;
        wrapSample(script.exec(), impls.last());
    }
    QCOMPARE(SampleWrapper::s_alive, Interpreter::recentBudget + 1);
    QVERIFY(script.interpreter->cachedWrapper(impls.first()));
    QCOMPARE(script.evaluate("held.label"), QStringLiteral("0"));
    script.evaluate("held = null");
    collectAll();
    QCOMPARE(SampleWrapper::s_alive, 0);
    for (SampleImpl* impl : qAsConst(impls))
        impl->deref();
}

void ScriptInterpreterTest::markingKeepsOnlyWrappersCarryingProperties()
{
    // Marking brings the keep-alive set up to the rule: a wrapper whose own map is not empty is kept through
    // the collection, a bare one is not, whatever the set held before.
    ScriptFrame script;
    SampleImpl* carrying = new SampleImpl("carrying");
    SampleImpl* bare = new SampleImpl("bare");
    carrying->ref();
    bare->ref();
    JSObject* carryingWrapper = nullptr;
    JSObject* bareWrapper = nullptr;
    {
        EntryScope scope;
        carryingWrapper = wrapSample(script.exec(), carrying).getObject();
        bareWrapper = wrapSample(script.exec(), bare).getObject();
        carryingWrapper->putDirect(Identifier("note"), jsNumber(1));
        // The set drifted from the rule: the carrying wrapper is out of it and the bare one in.
        script.interpreter->releaseKeptAlive(carryingWrapper);
        script.interpreter->keepAlive(bareWrapper);
    }
    script.interpreter->mark(true);
    QVERIFY(script.interpreter->isKeptAlive(carryingWrapper));
    QVERIFY(!script.interpreter->isKeptAlive(bareWrapper));
    QCOMPARE(script.interpreter->recentCount(), 0);
    collectAll();
    QCOMPARE(script.interpreter->cachedWrapper(carrying), carryingWrapper);
    QVERIFY(!script.interpreter->cachedWrapper(bare));
    QCOMPARE(SampleWrapper::s_alive, 1);
    script.interpreter->clearWrapperMap();
    collectAll();
    carrying->deref();
    bare->deref();
}

void ScriptInterpreterTest::destroyedWrapperLeavesTheSiblingsEntry()
{
    ScriptFrame a;
    ScriptFrame b;
    SampleImpl* impl = new SampleImpl("shared");
    {
        EntryScope scope;
        // The wrappers hold the only references: the implementation goes with the last of them.
        a.setGlobal("w", wrapSample(a.exec(), impl));
        b.setGlobal("w", wrapSample(b.exec(), impl));
    }
    a.evaluate("w = null");
    collectAll();
    QVERIFY(!a.interpreter->cachedWrapper(impl));
    QVERIFY(b.interpreter->cachedWrapper(impl));
    QCOMPARE(SampleImpl::s_alive, 1);
    {
        EntryScope scope;
        QCOMPARE(wrapSample(b.exec(), impl).getObject(), b.interpreter->cachedWrapper(impl));
    }
    QCOMPARE(b.evaluate("w.label"), QStringLiteral("shared"));
    b.evaluate("w = null");
    collectAll();
    QCOMPARE(SampleImpl::s_alive, 0);
    // The entry went before the implementation was let go.
    QVERIFY(!SampleImpl::s_entryLeftAtDeath);
}

void ScriptInterpreterTest::clearingTheMapReleasesExpandoWrappers()
{
    ScriptFrame script;
    SampleImpl* impl = new SampleImpl("page");
    impl->ref();
    {
        EntryScope scope;
        script.setGlobal("w", wrapSample(script.exec(), impl));
    }
    script.evaluate("w.note = 1; w = null");
    collectAll();
    QCOMPARE(SampleWrapper::s_alive, 1);
    script.interpreter->clearWrapperMap();
    QCOMPARE(script.interpreter->wrapperMap().keyCount(), 0);
    collectAll();
    QCOMPARE(SampleWrapper::s_alive, 0);
    impl->deref();
}

void ScriptInterpreterTest::forgettingAnImplementationEmptiesEveryMap()
{
    ScriptFrame a;
    ScriptFrame b;
    SampleImpl* impl = new SampleImpl("event");
    impl->ref();
    {
        EntryScope scope;
        a.setGlobal("w", wrapSample(a.exec(), impl));
        b.setGlobal("w", wrapSample(b.exec(), impl));
    }
    a.evaluate("w.note = 'a'");
    ScriptInterpreter::forgetDOMObject(impl);
    QVERIFY(!a.interpreter->cachedWrapper(impl));
    QVERIFY(!b.interpreter->cachedWrapper(impl));
    // The next read makes a new wrapper; the old one lives on while script holds it, no longer kept.
    {
        EntryScope scope;
        a.setGlobal("fresh", wrapSample(a.exec(), impl));
    }
    QCOMPARE(a.evaluate("fresh !== w && w.note === 'a' && fresh.note === undefined"), QStringLiteral("true"));
    a.evaluate("w = fresh = null");
    b.evaluate("w = null");
    collectAll();
    QCOMPARE(SampleWrapper::s_alive, 0);
    impl->deref();
}

void ScriptInterpreterTest::wrapperOutlivesItsInterpreter()
{
    // A wrapper held by another realm after its own interpreter is gone: changing its properties then must
    // not reach the dead interpreter.
    ScriptFrame holder;
    SampleImpl* impl = new SampleImpl("orphan");
    impl->ref();
    {
        auto owner = std::make_unique<ScriptFrame>();
        EntryScope scope;
        const JSValue wrapper = wrapSample(owner->exec(), impl);
        owner->setGlobal("w", wrapper);
        owner->evaluate("w.note = 'x'");
        holder.setGlobal("w", wrapper);
    }
    QCOMPARE(holder.evaluate("w.other = 2; delete w.note; delete w.other; w.label"), QStringLiteral("orphan"));
    holder.evaluate("w = null");
    collectAll();
    impl->deref();
}

void ScriptInterpreterTest::nullImplementationGivesNull()
{
    ScriptFrame script;
    EntryScope scope;
    QVERIFY(wrapSample(script.exec(), nullptr).isNull());
    QCOMPARE(script.interpreter->wrapperMap().keyCount(), 0);
}

QTEST_MAIN(ScriptInterpreterTest)

#include "tst_script_interpreter.moc"
