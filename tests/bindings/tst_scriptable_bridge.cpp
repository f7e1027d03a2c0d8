// The host scripting bridge: values both ways across the component boundary, the export table of
// shared engine objects with its counts and opaque ids, the wrappers of foreign objects, and the
// checks that keep another site's component away from a page's objects.

#include "bound_page.h"

#include "bindings/scriptable_bridge.h"
#include "part/child_frame.h"
#include "platform/sarv/collector.h"
#include "platform/sarv/property_slot.h"
#include "platform/vessa/part.h"

#include <QTest>

#include <memory>

using namespace Sarv;
using Vessa::ScriptableExtension;

namespace {

// A foreign component's extension: a few properties, and a record of what it was asked.
class FakeExtension : public ScriptableExtension {
    Q_OBJECT
public:
    // Object id 1 is the root. The foreign frame test counts releases under this id to see that
    // its roots were let go.
    QVariant rootObject() override { return QVariant::fromValue(Object(this, 1)); }
    // Looks the name up in one table whatever the id, so the objects of this component share their
    // properties. A missing name is answered with an Exception value, not an invalid QVariant. The
    // wrapper has to turn that into undefined for the script.
    QVariant get(ScriptableExtension* principal, quint64 objId, const QString& name) override
    {
        // Recorded before the lookup, so a failed read also shows which component asked.
        lastPrincipal = principal;
        if (!properties.contains(name))
            return QVariant::fromValue(Exception(QStringLiteral("no such property")));
        Q_UNUSED(objId);
        return properties.value(name);
    }
    // Accepts any name and value and reports success. What the script wrote can then be read
    // straight from the properties table.
    bool put(ScriptableExtension* principal, quint64 objId, const QString& name, const QVariant& value) override
    {
        lastPrincipal = principal;
        Q_UNUSED(objId);
        properties.insert(name, value);
        return true;
    }
    // Logs the id and the number of arguments but not their values: two arguments on object 8 give
    // "call 8 2". The answer is a fixed double, which the script sees as 42.
    QVariant callAsFunction(ScriptableExtension* principal, quint64 objId, const ArgList& args) override
    {
        lastPrincipal = principal;
        calls.append(QStringLiteral("call %1 %2").arg(objId).arg(args.size()));
        return QVariant(42.0);
    }
    // Logs the id, the member name and the first argument as text, for example "member 8 play
    // now". With no arguments, value(0) gives an invalid QVariant and the text ends in an empty
    // string.
    QVariant callFunctionReference(
        ScriptableExtension* principal, quint64 objId, const QString& f, const ArgList& args) override
    {
        lastPrincipal = principal;
        calls.append(QStringLiteral("member %1 %2 %3").arg(objId).arg(f).arg(args.value(0).toString()));
        return QVariant(QStringLiteral("done"));
    }
    // Acquire and release count separately per id instead of keeping one balance, so a test can
    // tell "taken once, released three times" from "balanced".
    void acquire(quint64 objId) override { ++acquired[objId]; }
    void release(quint64 objId) override { ++released[objId]; }

    QHash<QString, QVariant> properties;
    QStringList calls;
    QHash<quint64, int> acquired;
    QHash<quint64, int> released;
    // The extension passed as the caller by the latest get, put or call. The other overrides leave
    // it alone.
    ScriptableExtension* lastPrincipal = nullptr;
};

// The extension that stands for a page's part. The tests use it both as the principal of a call
// and as the target of one.
ScriptableExtension* extensionOf(const BoundPage& page)
{
    return ScriptableExtension::childObject(page.part);
}

// The value of an expression in the page; to be called inside an entry scope.
JSValue valueOf(const BoundPage& page, const QString& code)
{
    // The parentheses make the code an expression, so an anonymous function or an object literal
    // is accepted. The value also stays in the global probe__, which keeps the object reachable
    // after the returned handle is gone, until the next valueOf on the same page overwrites it.
    page.evaluate(QStringLiteral("var probe__ = (%1);").arg(code));
    return page.interpreter()->globalObject()->get(page.exec(), Identifier("probe__"));
}

// The script's view of a value: its type and its text.
QString shown(const BoundPage& page, const JSValue& value)
{
    // Goes through a global so that the page's own script judges the value. Null is named apart
    // because typeof null is 'object'; the number 7 gives "number:7" and null gives "null:null".
    page.setGlobal("shown__", value);
    return page.evaluate(QStringLiteral("(shown__ === null ? 'null' : typeof shown__) + ':' + String(shown__)"));
}

// A variant of another type yields a default-constructed Object, so tests that care about the kind
// compare userType() first.
ScriptableExtension::Object objectOf(const QVariant& value)
{
    return value.value<ScriptableExtension::Object>();
}

void collectAll()
{
    // Runs until a pass reports false, so a test need not depend on what a single pass achieves.
    while (Collector::collect()) { }
}

// The first two addresses differ in their path alone and so count as one site; the third has
// another host.
const QUrl s_siteA(QStringLiteral("http://a.example.org/"));
const QUrl s_siteAOther(QStringLiteral("http://a.example.org/other.html"));
const QUrl s_siteB(QStringLiteral("http://b.example.org/"));

} // namespace

// The tests share the single ScriptableOperations instance and its export table. A test that
// exports an object with a count therefore releases that count before it ends, so that its entry
// does not outlive it.
class ScriptableBridgeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scriptValuesToVariants_data();
    void scriptValuesToVariants();
    void variantsToScriptValues_data();
    void variantsToScriptValues();
    void sharingTwiceGivesOneIdCountedTwice();
    void idsAreOpaqueAndUnknownOnesAreRefused();
    void sharedObjectsRefuseCallersOfAnotherSite_data();
    void sharedObjectsRefuseCallersOfAnotherSite();
    void rootObjectOnlyForCallersThatMayReachThePart();
    void scriptErrorsBecomeExceptions_data();
    void scriptErrorsBecomeExceptions();
    void getOfAMethodGivesAFunctionReference();
    void importedObjectsAreCachedAndReleasedPerAcquisition();
    void foreignObjectsForwardReadsWritesAndCalls();
    void wrapperOfADestroyedOwnerIsDetached();
    void aForeignFrameOffersItsNamesThroughItsExtension();
    void evaluateScriptChecksInOrder_data();
    void evaluateScriptChecksInOrder();
};

// The type column holds the expected userType(). An invalid QVariant in the plain column means
// that there is no plain value to compare and the type alone decides, as for null, undefined and
// objects.
void ScriptableBridgeTest::scriptValuesToVariants_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("plain");
    QTest::newRow("number") << "1.5" << int(QMetaType::Double) << QVariant(1.5);
    QTest::newRow("boolean") << "true" << int(QMetaType::Bool) << QVariant(true);
    QTest::newRow("string") << "'text'" << int(QMetaType::QString) << QVariant(QStringLiteral("text"));
    QTest::newRow("null") << "null" << qMetaTypeId<ScriptableExtension::Null>() << QVariant();
    QTest::newRow("undefined") << "undefined" << qMetaTypeId<ScriptableExtension::Undefined>() << QVariant();
    QTest::newRow("object") << "({a: 1})" << qMetaTypeId<ScriptableExtension::Object>() << QVariant();
    QTest::newRow("function") << "(function () {})" << qMetaTypeId<ScriptableExtension::Object>() << QVariant();
}

void ScriptableBridgeTest::scriptValuesToVariants()
{
    QFETCH(QString, code);
    QFETCH(int, type);
    QFETCH(QVariant, plain);
    BoundPage page(QStringLiteral("<p>x</p>"));
    // Entered after the page is built, so it is left before the page is destroyed.
    EntryScope scope;
    // With false the export takes no count for the receiver, which is why nothing is released at
    // the end of this test.
    const QVariant value = toHostValue(valueOf(page, code), false);
    QCOMPARE(value.userType(), type);
    if (plain.isValid())
        QCOMPARE(value, plain);
    // An object leaves as a pair of owner and id. For an engine object the owner is the engine's
    // own operations instance, through which a foreign component has to come back.
    if (type == qMetaTypeId<ScriptableExtension::Object>())
        QCOMPARE(objectOf(value).owner, static_cast<ScriptableExtension*>(ScriptableOperations::instance()));
}

// Expected texts are in the form that shown() builds. The three numeric types of the host all
// arrive as a script number. A string list and an Exception have no script counterpart here and
// arrive as null, without an error.
void ScriptableBridgeTest::variantsToScriptValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("int") << QVariant(7) << "number:7";
    QTest::newRow("double") << QVariant(2.5) << "number:2.5";
    QTest::newRow("unsigned long") << QVariant(qulonglong(9)) << "number:9";
    QTest::newRow("bool") << QVariant(false) << "boolean:false";
    QTest::newRow("string") << QVariant(QStringLiteral("s")) << "string:s";
    QTest::newRow("null") << QVariant::fromValue(ScriptableExtension::Null()) << "null:null";
    QTest::newRow("undefined") << QVariant::fromValue(ScriptableExtension::Undefined()) << "undefined:undefined";
    QTest::newRow("string list") << QVariant(QStringList {QStringLiteral("a")}) << "null:null";
    QTest::newRow("exception") << QVariant::fromValue(ScriptableExtension::Exception(QStringLiteral("e")))
                               << "null:null";
}

void ScriptableBridgeTest::variantsToScriptValues()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    BoundPage page(QStringLiteral("<p>x</p>"));
    EntryScope scope;
    QCOMPARE(shown(page, fromHostValue(page.exec(), value, false)), expected);
}

void ScriptableBridgeTest::sharingTwiceGivesOneIdCountedTwice()
{
    BoundPage page(QStringLiteral("<p>x</p>"));
    EntryScope scope;
    // A handle of a script object lives while a value holds it.
    const JSValue held = valueOf(page, QStringLiteral("({kept: 1})"));
    // A raw pointer that does not keep the object alive by itself; held does that for the rest of
    // the test.
    JSObject* object = held.getObject();
    QVERIFY(object);
    // True asks for a count on behalf of the receiver. Two exports of one object therefore share
    // an id and leave a count of 2, and two releases are owed.
    const ScriptableExtension::Object first = objectOf(toHostValue(JSValue(object), true));
    const ScriptableExtension::Object second = objectOf(toHostValue(JSValue(object), true));
    QCOMPARE(first.objId, second.objId);
    QCOMPARE(exportCountOf(object), 2);
    // Coming back, the id is the engine's own object, not a wrapper of it.
    const JSValue back = fromHostValue(page.exec(), QVariant::fromValue(first), false);
    QCOMPARE(back.getObject(), object);

    // The first release takes the count from 2 to 1 and the id still resolves. The second removes
    // the entry, after which the count reads as -1, the answer for an object that is not in the
    // table, and the id resolves to null.
    ScriptableOperations::instance()->release(first.objId);
    QCOMPARE(exportCountOf(object), 1);
    QCOMPARE(sharedObjectById(first.objId), object);
    ScriptableOperations::instance()->release(first.objId);
    QCOMPARE(exportCountOf(object), -1);
    QVERIFY(!sharedObjectById(first.objId));
    // A release of an id no longer in the table changes nothing.
    ScriptableOperations::instance()->release(first.objId);
    QCOMPARE(exportCountOf(object), -1);
}

void ScriptableBridgeTest::idsAreOpaqueAndUnknownOnesAreRefused()
{
    BoundPage page(QStringLiteral("<p>x</p>"));
    EntryScope scope;
    // Names the page's part as the owner of what is shared while this object lives, which gives
    // the later calls a part to check the caller against.
    SharedObjectOwner owner(page.part);
    // A handle of a script object lives while a value holds it.
    const JSValue held = valueOf(page, QStringLiteral("({kept: 1})"));
    JSObject* object = held.getObject();
    const ScriptableExtension::Object shared = objectOf(toHostValue(JSValue(object), true));
    // If ids were plain addresses, a component could name any object by guessing one. The address
    // is therefore tried as an id below and has to be refused.
    const quint64 address = quint64(reinterpret_cast<quintptr>(object));
    QVERIFY(shared.objId != address);

    ScriptableOperations* operations = ScriptableOperations::instance();
    ScriptableExtension* caller = extensionOf(page);
    // Three ids that were not handed out: the object's address, zero, and a number well past the
    // real id. Operations that return a variant answer with an Exception message, while those that
    // return bool just say false.
    for (const quint64 id : {address, quint64(0), shared.objId + 1000}) {
        const QVariant got = operations->get(caller, id, QStringLiteral("kept"));
        QCOMPARE(got.value<ScriptableExtension::Exception>().message, QStringLiteral("get on a non-object"));
        const QVariant called = operations->callAsFunction(caller, id, {});
        QCOMPARE(called.value<ScriptableExtension::Exception>().message,
            QStringLiteral("Call on a non-object or non-calleable"));
        QVERIFY(!operations->put(caller, id, QStringLiteral("kept"), QVariant(2.0)));
        QVERIFY(!operations->hasProperty(caller, id, QStringLiteral("kept")));
        QStringList names;
        QVERIFY(!operations->enumerateProperties(caller, id, &names));
        QVERIFY(!sharedObjectById(id));
    }
    // The id handed out works.
    QCOMPARE(operations->get(caller, shared.objId, QStringLiteral("kept")), QVariant(1.0));
    operations->release(shared.objId);
}

void ScriptableBridgeTest::sharedObjectsRefuseCallersOfAnotherSite_data()
{
    QTest::addColumn<QUrl>("callerUrl");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("same site") << s_siteAOther << true;
    QTest::newRow("another site") << s_siteB << false;
}

void ScriptableBridgeTest::sharedObjectsRefuseCallersOfAnotherSite()
{
    QFETCH(QUrl, callerUrl);
    QFETCH(bool, allowed);
    BoundPage owner(QStringLiteral("<p>owner</p>"), nullptr, s_siteA);
    BoundPage caller(QStringLiteral("<p>caller</p>"), nullptr, callerUrl);
    EntryScope scope;
    ScriptableExtension::Object shared;
    {
        // The owner is set for the export alone. It is gone again before the calls below, so their
        // checks cannot lean on an owner that happens to be set while they run.
        SharedObjectOwner sharing(owner.part);
        shared = objectOf(
            toHostValue(valueOf(owner, QStringLiteral("({secret: 1, f: function (x) { return x + 1; }})")), true));
    }
    ScriptableOperations* operations = ScriptableOperations::instance();
    ScriptableExtension* principal = extensionOf(caller);
    const QString refused = QStringLiteral("XSS check failed");

    // Result and error are both checked in either row. When allowed, the text is "1" and reading
    // the number as an Exception gives an empty message. When refused, the Exception has no text
    // form, so toString() is empty and the message is the refusal.
    const QVariant got = operations->get(principal, shared.objId, QStringLiteral("secret"));
    QCOMPARE(got.toString(), allowed ? QStringLiteral("1") : QString());
    QCOMPARE(got.value<ScriptableExtension::Exception>().message, allowed ? QString() : refused);
    QCOMPARE(operations->put(principal, shared.objId, QStringLiteral("secret"), QVariant(5.0)), allowed);
    QCOMPARE(operations->hasProperty(principal, shared.objId, QStringLiteral("secret")), allowed);
    // Calls the member f by name on the shared object. With the argument 2 an allowed caller gets
    // 2 + 1, shown as "3".
    const QVariant called
        = operations->callFunctionReference(principal, shared.objId, QStringLiteral("f"), {QVariant(2.0)});
    QCOMPARE(called.toString(), allowed ? QStringLiteral("3") : QString());
    QCOMPARE(called.value<ScriptableExtension::Exception>().message, allowed ? QString() : refused);
    QStringList names;
    QCOMPARE(operations->enumerateProperties(principal, shared.objId, &names), allowed);
    QCOMPARE(names.contains(QStringLiteral("secret")), allowed);
    // Removal comes last because the calls above need the property in place.
    QCOMPARE(operations->removeProperty(principal, shared.objId, QStringLiteral("secret")), allowed);
    // The owner's object saw only what the caller was allowed to do.
    QCOMPARE(owner.evaluate(QStringLiteral("String(probe__.secret)")),
        allowed ? QStringLiteral("undefined") : QStringLiteral("1"));
    // A caller that is no component at all is refused too.
    QCOMPARE(operations->get(nullptr, shared.objId, QStringLiteral("secret"))
                 .value<ScriptableExtension::Exception>()
                 .message,
        QStringLiteral("No scripting context or frame"));
    operations->release(shared.objId);
}

void ScriptableBridgeTest::rootObjectOnlyForCallersThatMayReachThePart()
{
    BoundPage target(QStringLiteral("<p>target</p>"), nullptr, s_siteA);
    BoundPage sameSite(QStringLiteral("<p>same</p>"), nullptr, s_siteAOther);
    BoundPage otherSite(QStringLiteral("<p>other</p>"), nullptr, s_siteB);
    target.evaluate(QStringLiteral("var secret = 'kept';"));
    EntryScope scope;
    ScriptableExtension* targetExtension = extensionOf(target);

    PropertySlot slot;
    // The exec state passed in tells who is asking: the script of the same site page reaches into
    // the target through the target's extension.
    QVERIFY(getRootProperty(sameSite.exec(), targetExtension, Identifier("secret"), slot));
    QCOMPARE(
        shown(sameSite, slot.getValue(sameSite.exec(), nullptr, Identifier("secret"))), QStringLiteral("string:kept"));
    QVERIFY(putRootProperty(sameSite.exec(), targetExtension, Identifier("planted"), jsNumber(3)));
    QCOMPARE(target.evaluate(QStringLiteral("typeof planted")), QStringLiteral("number"));

    // A fresh slot, so that the value found by the allowed read cannot be taken for an answer to
    // the refused one.
    PropertySlot refused;
    QVERIFY(!getRootProperty(otherSite.exec(), targetExtension, Identifier("secret"), refused));
    // Uses another name than the allowed write. The first planted variable already exists in the
    // target and would hide whether this write was stopped.
    QVERIFY(!putRootProperty(otherSite.exec(), targetExtension, Identifier("planted2"), jsNumber(3)));
    QCOMPARE(target.evaluate(QStringLiteral("typeof planted2")), QStringLiteral("undefined"));
    // Asked by no script at all, the part does not hand out its window.
    QCOMPARE(targetExtension->rootObject().userType(), qMetaTypeId<ScriptableExtension::Null>());
}

// The function texts are anonymous and become expressions through the parentheses that valueOf
// adds. A thrown Error passes on its message, whereas an object without a message or a plain value
// such as 5 gives a fixed text, and the thrown value itself is not handed over.
void ScriptableBridgeTest::scriptErrorsBecomeExceptions_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("message");
    QTest::newRow("an error") << "function () { throw new Error('broken'); }"
                              << "broken";
    QTest::newRow("an object without a message") << "function () { throw {code: 1}; }"
                                                 << "Sarv exception";
    QTest::newRow("a plain value") << "function () { throw 5; }"
                                   << "Sarv exception";
}

void ScriptableBridgeTest::scriptErrorsBecomeExceptions()
{
    QFETCH(QString, function);
    QFETCH(QString, message);
    BoundPage page(QStringLiteral("<p>x</p>"));
    EntryScope scope;
    SharedObjectOwner owner(page.part);
    // The temporary handle ends with this statement, but the function stays reachable through
    // probe__ for the call that follows.
    const ScriptableExtension::Object shared = objectOf(toHostValue(valueOf(page, function), true));
    const QVariant answer = ScriptableOperations::instance()->callAsFunction(extensionOf(page), shared.objId, {});
    QCOMPARE(answer.value<ScriptableExtension::Exception>().message, message);
    // Nothing is left pending for the next script.
    QCOMPARE(page.evaluate(QStringLiteral("1 + 1")), QStringLiteral("2"));
    ScriptableOperations::instance()->release(shared.objId);
}

void ScriptableBridgeTest::getOfAMethodGivesAFunctionReference()
{
    BoundPage page(QStringLiteral("<p>x</p>"));
    EntryScope scope;
    SharedObjectOwner owner(page.part);
    // Held for the whole test, since the counts below are read through this handle.
    const JSValue held = valueOf(page, QStringLiteral("({n: 4, twice: function (x) { return 2 * x; }})"));
    const ScriptableExtension::Object shared = objectOf(toHostValue(held, true));
    ScriptableOperations* operations = ScriptableOperations::instance();
    // A function found by get is not exported as an object of its own. The answer is a
    // FunctionRef, the base object's id together with the member's name, so a later call still
    // knows the object that the member belongs to.
    const QVariant method = operations->get(extensionOf(page), shared.objId, QStringLiteral("twice"));
    QCOMPARE(method.userType(), qMetaTypeId<ScriptableExtension::FunctionRef>());
    const ScriptableExtension::FunctionRef reference = method.value<ScriptableExtension::FunctionRef>();
    QCOMPARE(reference.base.objId, shared.objId);
    QCOMPARE(reference.field, QStringLiteral("twice"));
    // The reference counts on its base.
    QCOMPARE(exportCountOf(held.getObject()), 2);
    // Reading a plain member takes no count: it is 2 before this line, and the takeover below
    // still brings it to 1. Script numbers leave as doubles, so the expected value is written as a
    // double too.
    QCOMPARE(operations->get(extensionOf(page), shared.objId, QStringLiteral("n")), QVariant(1.0 * 4));
    // A reference to an engine object's member reads the member itself; taking it over lets its
    // count go.
    page.setGlobal("member__", fromHostValue(page.exec(), method, true));
    QCOMPARE(exportCountOf(held.getObject()), 1);
    QCOMPARE(page.evaluate(QStringLiteral("member__(5)")), QStringLiteral("10"));
    operations->release(shared.objId);
    QCOMPARE(exportCountOf(held.getObject()), -1);
}

void ScriptableBridgeTest::importedObjectsAreCachedAndReleasedPerAcquisition()
{
    BoundPage page(QStringLiteral("<p>x</p>"));
    FakeExtension foreign;
    // The same owner and id serve for all three imports, because the cache of wrappers is expected
    // to recognise them as one foreign object.
    const QVariant value = QVariant::fromValue(ScriptableExtension::Object(&foreign, 5));
    {
        // The block ends the handles before the collection below. While one of them was alive, the
        // wrapper would not be collected.
        EntryScope scope;
        const JSValue first = fromHostValue(page.exec(), value, true);
        const JSValue second = fromHostValue(page.exec(), value, true);
        QCOMPARE(first.getObject(), second.getObject());
        auto* wrapper = static_cast<WrapScriptableObject*>(first.getObject());
        QVERIFY(wrapper->inherits(&WrapScriptableObject::info));
        // The wrapper acquired once for itself when it was made, and each of the two imports
        // passed true and so handed over a count that the sender had taken. That makes 3, although
        // the owner saw a single acquire call.
        QCOMPARE(wrapper->acquisitionCount(), 3);
        QCOMPARE(foreign.acquired.value(5), 1);
        QCOMPARE(foreign.released.value(5), 0);
    }
    collectAll();
    // On its end the wrapper gives back all it stands for, its own acquisition and the two handed
    // over, as three separate release calls.
    QCOMPARE(foreign.released.value(5), 3);
    // The cache let go of the wrapper with it: the next import makes a new one.
    {
        EntryScope scope;
        fromHostValue(page.exec(), value, false);
        // The total goes from 1 to 2 because a new wrapper acquires for itself. Passing false
        // means that there is no count to take over.
        QCOMPARE(foreign.acquired.value(5), 2);
    }
}

void ScriptableBridgeTest::foreignObjectsForwardReadsWritesAndCalls()
{
    BoundPage page(QStringLiteral("<p>x</p>"));
    // Declared after the page and so destroyed before it, while the script's variable plugin still
    // refers to the wrapper.
    FakeExtension foreign;
    foreign.properties.insert(QStringLiteral("size"), QVariant(12));
    // A member that can be called is offered as a reference to "play" on object 8. The script's
    // plugin.play(...) then comes back as callFunctionReference with that id and name.
    foreign.properties.insert(QStringLiteral("play"),
        QVariant::fromValue(ScriptableExtension::FunctionRef(ScriptableExtension::Object(&foreign, 8), "play")));
    {
        EntryScope scope;
        page.setGlobal(
            "plugin", fromHostValue(page.exec(), QVariant::fromValue(ScriptableExtension::Object(&foreign, 8)), false));
    }
    QCOMPARE(page.evaluate(QStringLiteral("plugin.size")), QStringLiteral("12"));
    // The foreign side is told which page is asking, through that page's own extension, so it can
    // make its own checks.
    QCOMPARE(foreign.lastPrincipal, extensionOf(page));
    // The Exception that the component returns for a missing name is not thrown into the script;
    // the read gives undefined.
    QCOMPARE(page.evaluate(QStringLiteral("typeof plugin.missing")), QStringLiteral("undefined"));
    page.evaluate(QStringLiteral("plugin.volume = 'loud'"));
    QCOMPARE(foreign.properties.value(QStringLiteral("volume")), QVariant(QStringLiteral("loud")));
    QCOMPARE(page.evaluate(QStringLiteral("plugin.play('now')")), QStringLiteral("done"));
    // Calling the wrapper itself goes to callAsFunction, unlike the member call above. The log
    // then holds exactly one entry for each of the two, in order.
    QCOMPARE(page.evaluate(QStringLiteral("plugin(1, 2)")), QStringLiteral("42"));
    QCOMPARE(foreign.calls, (QStringList {QStringLiteral("member 8 play now"), QStringLiteral("call 8 2")}));
    QCOMPARE(page.evaluate(QStringLiteral("String(plugin) + ' ' + String(plugin.play)")),
        QStringLiteral("[object ImportedScriptable:FakeExtension] [function ImportedScriptable:FakeExtension/play]"));
}

void ScriptableBridgeTest::wrapperOfADestroyedOwnerIsDetached()
{
    BoundPage page(QStringLiteral("<p>x</p>"));
    // Held by a pointer so that the owner can be destroyed in the middle of the test while the
    // wrapper lives on in the script.
    auto foreign = std::make_unique<FakeExtension>();
    {
        EntryScope scope;
        page.setGlobal("plugin",
            fromHostValue(page.exec(), QVariant::fromValue(ScriptableExtension::Object(foreign.get(), 3)), false));
    }
    foreign.reset();
    // With its owner gone the wrapper has to answer by itself. Its text says detached, a call
    // throws an error that the script can catch, and a read gives undefined without throwing.
    QCOMPARE(page.evaluate(QStringLiteral("String(plugin)")), QStringLiteral("[object ImportedScriptable:detached]"));
    QCOMPARE(page.evaluate(QStringLiteral("try { plugin(); 'called' } catch (e) { e.message }")),
        QStringLiteral("Call to plugin function failed"));
    QCOMPARE(page.evaluate(QStringLiteral("typeof plugin.size")), QStringLiteral("undefined"));
    // Sending it out again gives null, not a dangling owner.
    EntryScope scope;
    const JSValue wrapper = page.interpreter()->globalObject()->get(page.exec(), Identifier("plugin"));
    QCOMPARE(toHostValue(wrapper, true).userType(), qMetaTypeId<ScriptableExtension::Null>());
}

void ScriptableBridgeTest::aForeignFrameOffersItsNamesThroughItsExtension()
{
    BoundPage page(QStringLiteral("<p>x</p>"));
    auto* foreign = new Vessa::ReadOnlyPart(page.part);
    foreign->setObjectName(QStringLiteral("plug"));
    FakeExtension extension;
    extension.properties.insert(QStringLiteral("volume"), QVariant(7));
    // Hooks the fake up as the scripting extension of the frame named plug. The script then finds
    // the frame under that name as a global.
    page.part->addChildFrame(orvel::ChildFrame::KindFrame, QStringLiteral("plug"), foreign)->scriptingExtension
        = &extension;
    // The extension has no property called closed and would answer with an Exception, so the true
    // comes from the frame's side and not from the component. The other two names do go to the
    // extension.
    QCOMPARE(page.evaluate(QStringLiteral("[plug.volume, typeof plug.missing, plug.closed].join()")),
        QStringLiteral("7,undefined,true"));
    page.evaluate(QStringLiteral("plug.volume = 'loud'"));
    QCOMPARE(extension.properties.value(QStringLiteral("volume")), QVariant(QStringLiteral("loud")));
    QCOMPARE(extension.lastPrincipal, extensionOf(page));
    // Every root object asked for was let go again.
    QCOMPARE(extension.released.value(1), 3);
}

// The first row fails the language, caller and object checks together, so its answer shows that
// the language is looked at first. The other failing rows break one condition each and pin down
// the message that belongs to it.
void ScriptableBridgeTest::evaluateScriptChecksInOrder_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caller");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("answer");
    QTest::newRow("another language first") << 1 << "none"
                                            << "unknown"
                                            << "unsupported language";
    QTest::newRow("no calling component") << 0 << "none"
                                          << "node"
                                          << "failed to resolve principal";
    QTest::newRow("unknown id") << 0 << "same"
                                << "unknown"
                                << "invalid object";
    QTest::newRow("not a node") << 0 << "same"
                                << "object"
                                << "non-Node context";
    QTest::newRow("another site") << 0 << "other"
                                  << "node"
                                  << "XSS check failed";
    QTest::newRow("same site runs") << 0 << "same"
                                    << "node"
                                    << "";
}

void ScriptableBridgeTest::evaluateScriptChecksInOrder()
{
    QFETCH(int, language);
    QFETCH(QString, caller);
    QFETCH(QString, context);
    QFETCH(QString, answer);
    BoundPage target(QStringLiteral("<p id=p>target</p>"), nullptr, s_siteA);
    BoundPage sameSite(QStringLiteral("<p>same</p>"), nullptr, s_siteAOther);
    BoundPage otherSite(QStringLiteral("<p>other</p>"), nullptr, s_siteB);
    EntryScope scope;
    // Stays as it is in the "unknown" rows, as a number that the export table is not expected to
    // have given out.
    quint64 id = 999999;
    {
        // The node or object is shared with the target's part as its owner; the later check
        // compares the caller with that part.
        SharedObjectOwner owner(target.part);
        if (context == QLatin1String("node"))
            id = objectOf(toHostValue(valueOf(target, QStringLiteral("document.getElementById('p')")), true)).objId;
        else if (context == QLatin1String("object"))
            id = objectOf(toHostValue(valueOf(target, QStringLiteral("({})")), true)).objId;
    }
    // The value "none" becomes a null principal, a call that no component stands behind.
    ScriptableExtension* principal = caller == QLatin1String("same") ? extensionOf(sameSite)
        : caller == QLatin1String("other")                           ? extensionOf(otherSite)
                                                                     : nullptr;
    const QVariant result = extensionOf(target)->evaluateScript(
        principal, id, QStringLiteral("var ran = 1;"), ScriptableExtension::ScriptLanguage(language));
    // An empty answer in the table means success. The script's variable ran tells whether the code
    // was executed: it is a number after the allowed run and undefined after each refusal, so a
    // refused script leaves no trace in the page.
    if (answer.isEmpty()) {
        QCOMPARE(result.userType(), qMetaTypeId<ScriptableExtension::Null>());
        QCOMPARE(target.evaluate(QStringLiteral("typeof ran")), QStringLiteral("number"));
    } else {
        QCOMPARE(result.value<ScriptableExtension::Exception>().message, answer);
        QCOMPARE(target.evaluate(QStringLiteral("typeof ran")), QStringLiteral("undefined"));
    }
    // The "unknown" rows exported nothing and so owe no release.
    if (context != QLatin1String("unknown"))
        ScriptableOperations::instance()->release(id);
}

// The moc output is included below because classes with Q_OBJECT are defined in this source file
// itself.
QTEST_MAIN(ScriptableBridgeTest)
#include "tst_scriptable_bridge.moc"
