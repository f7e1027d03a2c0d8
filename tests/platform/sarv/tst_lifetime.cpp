#include "platform/sarv/collector.h"
#include "platform/sarv/global_object.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/heap_p.h"
#include "platform/sarv/host_p.h"
#include "platform/sarv/interpreter.h"

#include "sarv_test_support.h"
#include "test_binding.h"

#include <QtTest>

using namespace Sarv;

namespace {

// Collects until a run frees nothing; a finalized object is freed by the run after its finalizer.
int collectAll()
{
    int runs = 0;
    while (Collector::collect() && runs < 20)
        ++runs;
    return runs;
}

JSValue globalValue(Interpreter& interpreter, const char* name)
{
    return interpreter.globalObject()->get(interpreter.globalExec(), Identifier(name));
}

void setGlobal(Interpreter& interpreter, const char* name, const JSValue& value)
{
    interpreter.globalObject()->put(interpreter.globalExec(), Identifier(name), value);
}

} // namespace

// Who keeps host objects alive: the engine owns them, wrappers with expandos live in their interpreter's
// keep-alive set, hidden slots and held values are edges, and cycles through them are collected.
class SarvLifetimeTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void oneWrapperPerImplementationPerInterpreter();
    void expandoKeepsTheWrapperUntilReleased();
    void bareWrapperIsCollectedAndRebuilt();
    void trapsReachTheHostMadeAfterACollectedOne();
    void cyclesThroughExpandosAndHiddenSlotsAreFreed();
    void heldValueLivesExactlyWithItsHolder();
    void placeholdersAndHiddenSlotsDoNotCountAsOwnProperties();
    void lastReferenceHeldByCppGoesWithIt();
    void globalOverwrittenInALoopReleasesEachWrapper();
    void shutdownRunsEveryFinalizer();
};

void SarvLifetimeTest::cleanup()
{
    QCOMPARE(TestNode::s_alive, 0);
    QCOMPARE(TestImpl::alive(), 0);
}

void SarvLifetimeTest::oneWrapperPerImplementationPerInterpreter()
{
    Interpreter first;
    Interpreter second;
    installTestBinding(first);
    installTestBinding(second);
    TestImpl* impl = new TestImpl("shared");
    impl->ref();
    {
        EntryScope scope;
        const JSValue a1 = wrapTestImpl(first.globalExec(), impl);
        const JSValue a2 = wrapTestImpl(first.globalExec(), impl);
        const JSValue b = wrapTestImpl(second.globalExec(), impl);
        QCOMPARE(a1.getObject(), a2.getObject());
        QVERIFY(a1.getObject() != b.getObject());
        // Each wrapper has its own interpreter's prototype, and its instanceof works there.
        QCOMPARE(a1.getObject()->prototype().getObject(), TestNodeProto::self(first.globalExec()));
        QCOMPARE(b.getObject()->prototype().getObject(), TestNodeProto::self(second.globalExec()));
        setGlobal(first, "w", a1);
        setGlobal(second, "w", b);
        QCOMPARE(evaluateToString(first, "w instanceof TestNode && w.label"), QStringLiteral("shared"));
        QCOMPARE(evaluateToString(second, "w instanceof TestNode && w.label"), QStringLiteral("shared"));
        // The same wrapper reaches script again as the same object.
        setGlobal(first, "again", wrapTestImpl(first.globalExec(), impl));
        QCOMPARE(evaluateToString(first, "w === again"), QStringLiteral("true"));
    }
    clearTestWrappers(&first);
    clearTestWrappers(&second);
    impl->deref();
}

void SarvLifetimeTest::expandoKeepsTheWrapperUntilReleased()
{
    TestInterpreter interpreter;
    installTestBinding(interpreter);
    TestImpl* impl = new TestImpl("kept");
    impl->ref();
    {
        EntryScope scope;
        setGlobal(interpreter, "w", wrapTestImpl(interpreter.globalExec(), impl));
    }
    QCOMPARE(evaluateToString(interpreter, "w.note = 'set by script'; w = null; 1"), QStringLiteral("1"));
    collectAll();
    TestNode* wrapper = cachedWrapper(&interpreter, impl);
    QVERIFY(wrapper);
    QVERIFY(interpreter.isKeptAlive(wrapper));
    {
        EntryScope scope;
        setGlobal(interpreter, "w", wrapTestImpl(interpreter.globalExec(), impl));
    }
    QCOMPARE(evaluateToString(interpreter, "w.note"), QStringLiteral("set by script"));

    // Once the map is dropped (a new document), the wrapper goes with the next collections.
    QCOMPARE(evaluateToString(interpreter, "w = null; 1"), QStringLiteral("1"));
    clearTestWrappers(&interpreter);
    collectAll();
    QCOMPARE(TestNode::s_alive, 0);

    // Deleting the last expando leaves the set as well.
    {
        EntryScope scope;
        setGlobal(interpreter, "w", wrapTestImpl(interpreter.globalExec(), impl));
    }
    QCOMPARE(evaluateToString(interpreter, "w.a = 1; w.b = 2; delete w.a; 1"), QStringLiteral("1"));
    QVERIFY(interpreter.isKeptAlive(cachedWrapper(&interpreter, impl)));
    QCOMPARE(evaluateToString(interpreter, "delete w.b; w = null; 1"), QStringLiteral("1"));
    collectAll();
    QCOMPARE(TestNode::s_alive, 0);
    QVERIFY(!cachedWrapper(&interpreter, impl));
    impl->deref();
}

void SarvLifetimeTest::bareWrapperIsCollectedAndRebuilt()
{
    Interpreter interpreter;
    installTestBinding(interpreter);
    TestImpl* impl = new TestImpl("bare");
    impl->ref();
    TestNode::s_entryGoneBeforeRelease = false;
    {
        EntryScope scope;
        setGlobal(interpreter, "w", wrapTestImpl(interpreter.globalExec(), impl));
    }
    QCOMPARE(evaluateToString(interpreter, "w.label + (w = null)"), QStringLiteral("barenull"));
    collectAll();
    QCOMPARE(TestNode::s_alive, 0);
    QVERIFY(TestNode::s_entryGoneBeforeRelease);
    QVERIFY(!cachedWrapper(&interpreter, impl));
    QCOMPARE(TestImpl::alive(), 1);

    // Rebuilt on the next crossing, as good as the first.
    {
        EntryScope scope;
        setGlobal(interpreter, "w", wrapTestImpl(interpreter.globalExec(), impl));
    }
    QCOMPARE(evaluateToString(interpreter, "w.describe('again')"), QStringLiteral("node bare again"));
    QCOMPARE(TestNode::s_alive, 1);
    // The last reference to the implementation goes with the wrapper.
    impl->deref();
    QCOMPARE(TestImpl::alive(), 1);
    QCOMPARE(evaluateToString(interpreter, "w = null; 1"), QStringLiteral("1"));
    collectAll();
    QCOMPARE(TestImpl::alive(), 0);
}

void SarvLifetimeTest::trapsReachTheHostMadeAfterACollectedOne()
{
    Interpreter interpreter;
    installTestBinding(interpreter);
    // The traps find a host through the block of its target: one that was collected must not answer for a
    // newer one the engine may have put at its address. Each wrapper is the this of a script, so the first
    // trap of a round meets it before any other object.
    for (int round = 0; round < 20; ++round) {
        const QString label = QStringLiteral("round %1").arg(round);
        TestImpl* impl = new TestImpl(label);
        impl->ref();
        void* target = nullptr;
        JSObject* host = nullptr;
        {
            EntryScope scope;
            const JSValue wrapper = wrapTestImpl(interpreter.globalExec(), impl);
            host = wrapper.getObject();
            target = host->hostData()->target;
            const Completion completion = interpreter.evaluate(UString("this.js"), 1, UString("this.label"), wrapper);
            QCOMPARE(completion.type, Normal);
            QCOMPARE(completion.value.toString(interpreter.globalExec()).qstring(), label);
            QCOMPARE(EngineHeap::markedHost(target), host);
        }
        impl->deref();
        collectAll();
        QCOMPARE(TestNode::s_alive, 0);
    }
}

void SarvLifetimeTest::cyclesThroughExpandosAndHiddenSlotsAreFreed()
{
    Interpreter interpreter;
    installTestBinding(interpreter);
    // Two wrappers pointing at each other through expandos, and a third one whose hidden slot holds a
    // script object that points back at it.
    QCOMPARE(evaluateToString(interpreter,
                 "var a = new TestMaker('a'), b = new TestMaker('b'), c = new TestMaker('c');"
                 "a.other = b; b.other = a; var back = {owner: c}; 1"),
        QStringLiteral("1"));
    {
        EntryScope scope;
        const JSValue c = globalValue(interpreter, "c");
        c.getObject()->setHiddenSlot(Identifier::hidden("test.back"), globalValue(interpreter, "back"));
        QCOMPARE(c.getObject()->getHiddenSlot(Identifier::hidden("test.back")).getObject(),
            globalValue(interpreter, "back").getObject());
    }
    QCOMPARE(TestNode::s_alive, 3);
    QCOMPARE(evaluateToString(interpreter, "a = b = c = back = null; 1"), QStringLiteral("1"));
    collectAll();
    // a and b carry expandos, so their interpreter keeps them; c's slot is no own property.
    QCOMPARE(TestNode::s_alive, 2);
    clearTestWrappers(&interpreter);
    QVERIFY(collectAll() > 0);
    QCOMPARE(TestNode::s_alive, 0);
    QCOMPARE(TestImpl::alive(), 0);
    QVERIFY(!Collector::collect());
}

void SarvLifetimeTest::heldValueLivesExactlyWithItsHolder()
{
    Interpreter interpreter;
    installTestBinding(interpreter);
    QCOMPARE(evaluateToString(interpreter, "var holder = new TestMaker('holder'); var held = new TestMaker('held'); 1"),
        QStringLiteral("1"));
    {
        EntryScope scope;
        TestNode* holder = static_cast<TestNode*>(globalValue(interpreter, "holder").getObject());
        holder->kept.set(globalValue(interpreter, "held"));
    }
    QCOMPARE(evaluateToString(interpreter, "held = null; 1"), QStringLiteral("1"));
    collectAll();
    QCOMPARE(TestNode::s_alive, 2);
    {
        EntryScope scope;
        TestNode* holder = static_cast<TestNode*>(globalValue(interpreter, "holder").getObject());
        setGlobal(interpreter, "back", holder->kept.get());
        QCOMPARE(evaluateToString(interpreter, "back.label"), QStringLiteral("held"));
        setGlobal(interpreter, "back", JSValue());
        // Cleared, it holds nothing.
        holder->kept.clear();
    }
    collectAll();
    QCOMPARE(TestNode::s_alive, 1);

    // A held value pointing back at its holder is a cycle the collector frees with the holder.
    {
        EntryScope scope;
        TestNode* holder = static_cast<TestNode*>(globalValue(interpreter, "holder").getObject());
        holder->kept.set(JSValue(holder));
    }
    QCOMPARE(evaluateToString(interpreter, "holder = null; 1"), QStringLiteral("1"));
    collectAll();
    QCOMPARE(TestNode::s_alive, 0);
}

void SarvLifetimeTest::placeholdersAndHiddenSlotsDoNotCountAsOwnProperties()
{
    Interpreter interpreter;
    installTestBinding(interpreter);
    QCOMPARE(evaluateToString(interpreter, "var w = new TestMaker('w'); Object.keys(w).join()"),
        QStringLiteral("title,label"));
    EntryScope scope;
    const JSValue w = globalValue(interpreter, "w");
    w.getObject()->setHiddenSlot(Identifier::hidden("test.slot"), jsNumber(1));
    QVERIFY(!w.getObject()->hasOwnProperties());
    QVERIFY(!interpreter.isKeptAlive(w.getObject()));
    // Placeholders read as the table says, not as their stand-in value.
    QCOMPARE(evaluateToString(interpreter, "typeof w.title + ',' + w.hasOwnProperty('title')"),
        QStringLiteral("string,true"));
    QCOMPARE(evaluateToString(interpreter, "w.x = 1; 1"), QStringLiteral("1"));
    QVERIFY(w.getObject()->hasOwnProperties());
    QVERIFY(interpreter.isKeptAlive(w.getObject()));
    clearTestWrappers(&interpreter);
}

void SarvLifetimeTest::lastReferenceHeldByCppGoesWithIt()
{
    // Overwriting a global of a host global drops the wrapper's last reference inside the assignment: the
    // wrapper is finalized there, and the collection frees it.
    std::unique_ptr<Interpreter> interpreter;
    {
        EntryScope scope;
        interpreter = std::make_unique<Interpreter>(new JSGlobalObject);
    }
    installTestBinding(*interpreter);
    TestImpl* impl = new TestImpl("last");
    impl->ref();
    {
        EntryScope scope;
        setGlobal(*interpreter, "w", wrapTestImpl(interpreter->globalExec(), impl));
    }
    QCOMPARE(TestNode::s_alive, 1);
    QCOMPARE(evaluateToString(*interpreter, "w = null; 1"), QStringLiteral("1"));
    collectAll();
    QCOMPARE(TestNode::s_alive, 0);
    clearTestWrappers(interpreter.get());
    impl->deref();
}

void SarvLifetimeTest::globalOverwrittenInALoopReleasesEachWrapper()
{
    // Each assignment replaces the only reference to the wrapper before it; the last one stays reachable.
    Interpreter interpreter;
    installTestBinding(interpreter);
    QCOMPARE(evaluateToString(interpreter, "var g; for (var i = 0; i < 50; ++i) g = new TestMaker('n' + i); typeof g"),
        QStringLiteral("object"));
    collectAll();
    QCOMPARE(TestNode::s_alive, 1);
    QCOMPARE(evaluateToString(interpreter, "g = null; String(g)"), QStringLiteral("null"));
    collectAll();
    QCOMPARE(TestNode::s_alive, 0);
    clearTestWrappers(&interpreter);
}

void SarvLifetimeTest::shutdownRunsEveryFinalizer()
{
    JSValue survivor;
    {
        Interpreter interpreter;
        installTestBinding(interpreter);
        QCOMPARE(evaluateToString(interpreter,
                     "var all = []; for (var i = 0; i < 5; ++i) all.push(new TestMaker('n' + i));"
                     " all[0].x = 1; all.length"),
            QStringLiteral("5"));
        {
            EntryScope scope;
            survivor = globalValue(interpreter, "all").getObject()->get(interpreter.globalExec(), 1u);
        }
        QCOMPARE(TestNode::s_alive, 5);
        Heap::shutdown();
        // Every wrapper but the one C++ still holds went with the heap; that one goes with its value.
        QCOMPARE(TestNode::s_alive, 1);
        clearTestWrappers(&interpreter);
    }
    survivor = JSValue();
    QCOMPARE(TestNode::s_alive, 0);
    QVERIFY(!Heap::exists());
}

QTEST_GUILESS_MAIN(SarvLifetimeTest)
#include "tst_lifetime.moc"
