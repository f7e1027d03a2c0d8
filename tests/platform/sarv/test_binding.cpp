/*
 * Exposes a small C++ class, TestImpl, to the script engine through wrapper objects, together with
 * callable and indexed objects that exercise property lookup. wrapTestImpl reuses the wrapper
 * found in a map per interpreter, so a script sees the same object for the same TestImpl. A
 * wrapper holds a reference on its TestImpl and takes its own map entry away when destroyed. Fixed
 * properties and methods are described by tables, with anything not found there passed on to
 * JSObject. installTestBinding makes the constructors and makers reachable from scripts.
 */
#include "test_binding.h"

#include "platform/sarv/error.h"
#include "platform/sarv/list.h"

#include "test_list.table.h"
#include "test_node.table.h"
#include "test_node_proto.table.h"

using namespace Sarv;

int TestImpl::s_alive = 0;
int TestNode::s_alive = 0;
// Set by the destructor of TestNode, so a test can check the order of teardown after the wrapper
// is gone.
bool TestNode::s_entryGoneBeforeRelease = false;
// Tells tests which overload the engine used last, as "name length" or "index 2".
QString TestList::s_lastLookup;

const ClassInfo TestNode::info = {"TestNode", &JSObject::info, &TestNodeTable, nullptr};
const ClassInfo TestNodeProto::info = {"TestNodePrototype", &JSObject::info, &TestNodeProtoTable, nullptr};
const ClassInfo TestList::info = {"TestList", &JSObject::info, &TestListTable, nullptr};

namespace {

// Created on first use. The maps hold plain pointers and keep no wrapper alive, so a dying wrapper
// must remove its entry or a later lookup would return a dangling pointer.
QHash<Interpreter*, QHash<TestImpl*, TestNode*>>& wrapperMaps()
{
    static QHash<Interpreter*, QHash<TestImpl*, TestNode*>> maps;
    return maps;
}

JSValue nodeValueGetter(ExecState* exec, JSObject*, const Identifier&, const PropertySlot& slot)
{
    // The slot's base is the object that owns the property, which may differ from the object the
    // script asked. The cast holds because TestNode's lookup is the one place that hands out this
    // getter.
    return static_cast<TestNode*>(slot.slotBase())->getValueProperty(exec, slot.staticEntry()->value);
}

JSValue listItemGetter(ExecState*, JSObject*, const Identifier&, const PropertySlot& slot)
{
    // Items are computed from their position instead of stored: index 2 reads as 20.
    return jsNumber(slot.index() * 10);
}

void addTableNames(const HashTable& table, PropertyNameArray& names, PropertyMode mode)
{
    for (int i = 0; i < table.size; ++i) {
        const HashEntry& entry = table.entries[i];
        // Table slots may be unused, which a null key shows. Entries marked DontEnum are listed
        // only when the caller asks for them.
        if (entry.key && (mode == IncludeDontEnum || !(entry.attr & DontEnum)))
            names.add(Identifier(entry.key));
    }
}

// A callable constructor with a table of its own, as the typed arrays have.
class TestSizedConstructor : public FunctionPrototype {
public:
    explicit TestSizedConstructor(ExecState* exec)
        : FunctionPrototype(exec, Identifier("Sized"), 1)
    {
    }
    // Answers one name itself and leaves the others to the base class. The using declaration below
    // keeps the base's remaining overloads visible, which this override would otherwise hide.
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override
    {
        if (name == Identifier("BYTES_PER_ELEMENT")) {
            slot.setValueSlot(this, jsNumber(4));
            return true;
        }
        return FunctionPrototype::getOwnPropertySlot(exec, name, slot);
    }
    using FunctionPrototype::getOwnPropertySlot;
    bool implementsConstruct() const override { return true; }
    JSObject* construct(ExecState* exec, const List& args) override
    {
        return new TestList(exec, int(args.at(0).toUInt32(exec)));
    }
};

class TestListMaker : public InternalFunctionImp {
public:
    explicit TestListMaker(ExecState* exec)
        : InternalFunctionImp(exec->interpreter()->builtinFunctionPrototype(), Identifier("makeList"), 1)
    {
    }
    JSValue callAsFunction(ExecState* exec, JSObject*, const List& args) override
    {
        return JSValue(new TestList(exec, int(args.at(0).toUInt32(exec))));
    }
};

} // namespace

// ---- TestNode ----

TestNode::TestNode(ExecState* exec, TestImpl* impl)
    : JSObject(JSValue(TestNodeProto::self(exec)))
    , kept(this)
    , m_impl(impl)
    , m_interpreter(exec->interpreter())
{
    // Balanced by the deref in the destructor, so the implementation stays valid as long as its
    // wrapper.
    impl->ref();
    ++s_alive;
}

TestNode::~TestNode()
{
    // The entry goes first, then the implementation: a rebuilt wrapper must never find this one.
    forgetTestWrapper(m_interpreter, m_impl, this);
    // True when a lookup no longer leads to this object, whether it finds nothing or another
    // wrapper. It has to run before deref, while the reference on m_impl is still held.
    s_entryGoneBeforeRelease = cachedWrapper(m_interpreter, m_impl) != this;
    m_impl->deref();
    --s_alive;
}

bool TestNode::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    if (const HashEntry* entry = Lookup::findEntry(&TestNodeTable, name)) {
        // The slot holds the entry, not a value; nodeValueGetter works the value out when the
        // property is read, so it reflects the current label.
        slot.setStaticEntry(this, entry, &nodeValueGetter);
        return true;
    }
    return JSObject::getOwnPropertySlot(exec, name, slot);
}

JSValue TestNode::getValueProperty(ExecState*, int token) const
{
    switch (token) {
    case Title:
        return jsString("title of " + m_impl->label);
    case Label:
        return jsString(m_impl->label);
    case Secret:
        return jsString("hidden");
    case Kind:
        return jsNumber(7);
    }
    return JSValue();
}

// Names in the table never reach the property storage. Writing a ReadOnly one is ignored without
// an error unless the caller passes Internal, and Label is the one entry whose value is really
// stored.
void TestNode::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    if (const HashEntry* entry = Lookup::findEntry(&TestNodeTable, name)) {
        if ((entry->attr & ReadOnly) && !(attr & Internal))
            return;
        if (entry->value == Label)
            m_impl->label = value.toString(exec).qstring();
        return;
    }
    JSObject::put(exec, name, value, attr);
}

void TestNode::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    addTableNames(TestNodeTable, names, mode);
    JSObject::getOwnPropertyNames(exec, names, mode);
}

UString TestNode::toString(ExecState*) const
{
    return UString("node:" + m_impl->label);
}

// A wrapper rebuilt by wrapTestImpl would start without the script's properties, so collecting
// this one would lose them. Once the last property is gone nothing would be lost, and it is
// released.
void TestNode::ownPropertiesChanged(bool nowEmpty)
{
    // The marking rule of wrappers: one carrying script-set properties lives while its interpreter does.
    if (nowEmpty)
        m_interpreter->releaseKeptAlive(this);
    else
        m_interpreter->keepAlive(this);
}

JSValue TestValueNode::defaultValue(ExecState*, JSType hint) const
{
    // A number hint gives 42 and any other hint gives the text, so a test can tell which
    // conversion the engine asked for.
    return hint == NumberType ? jsNumber(42) : jsString("value of " + impl()->label);
}

// ---- TestNodeProto ----

TestNodeProto::TestNodeProto(ExecState* exec)
    : JSObject(JSValue(exec->interpreter()->builtinObjectPrototype()))
{
}

bool TestNodeProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    if (const HashEntry* entry = Lookup::findEntry(&TestNodeProtoTable, name)) {
        // Made once per prototype and name, then kept with the entry's attributes; a script may replace it.
        int attr = 0;
        // The Function bit is removed because the stored value is now a real function object, no
        // longer a table entry describing one.
        if (!getDirectAttributes(name, attr))
            putDirect(name, JSValue(new TestMethod(exec, name, entry->value, entry->params)), entry->attr & ~Function);
        // Read back from storage, so repeated lookups give the same function object, or the
        // script's replacement.
        slot.setValueSlot(this, getDirect(name));
        return true;
    }
    return JSObject::getOwnPropertySlot(exec, name, slot);
}

void TestNodeProto::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    addTableNames(TestNodeProtoTable, names, mode);
    JSObject::getOwnPropertyNames(exec, names, mode);
}

// Kept in a hidden slot of the global object, which gives each interpreter a single prototype
// shared by its wrappers.
JSObject* TestNodeProto::self(ExecState* exec)
{
    static const Identifier key = Identifier::hidden("TestNode.prototype");
    JSObject* global = exec->interpreter()->globalObject();
    const JSValue existing = global->getHiddenSlot(key);
    if (existing.isObject())
        return existing.getObject();
    JSObject* prototype = new TestNodeProto(exec);
    global->setHiddenSlot(key, JSValue(prototype));
    return prototype;
}

// ---- TestMethod ----

TestMethod::TestMethod(ExecState* exec, const Identifier& name, int token, int params)
    : InternalFunctionImp(exec->interpreter()->builtinFunctionPrototype(), name, params)
    , m_token(token)
{
}

JSValue TestMethod::callAsFunction(ExecState* exec, JSObject* thisObj, const List& args)
{
    // A script can call the method on any object, so the class is checked before the cast below.
    if (!thisObj || !thisObj->inherits(&TestNode::info)) {
        throwError(exec, TypeError, UString("not a TestNode"));
        return JSValue();
    }
    TestNode* node = static_cast<TestNode*>(thisObj);
    switch (m_token) {
    case TestNode::Describe:
        // With label "a" and argument "b" the result is "node a b".
        return jsString("node " + node->impl()->label + " " + args.at(0).toString(exec).qstring());
    case TestNode::Sum:
        return jsNumber(args.at(0).toNumber(exec) + args.at(1).toNumber(exec));
    case TestNode::Fail:
        throwError(exec, RangeError, UString("fail was called"));
        // Returned while an exception is pending; if this text ever reaches a script, the
        // exception was lost on the way.
        return jsString("ignored");
    case TestNode::CallBack: {
        JSObject* function = args.at(0).getObject();
        if (!function || !function->implementsCall()) {
            throwError(exec, TypeError, UString("no function"));
            return JSValue();
        }
        // The node is passed on as the callback's this, with one string as its argument.
        return function->call(exec, thisObj, List {jsString("from C++")});
    }
    }
    return JSValue();
}

// ---- TestPseudoConstructor ----

TestPseudoConstructor::TestPseudoConstructor(ExecState* exec, bool withInstanceTest)
    : JSObject(JSValue(exec->interpreter()->builtinObjectPrototype()))
    , m_instanceTest(withInstanceTest)
{
    // Both variants share the prototype that real nodes use, so they differ only in the instance
    // test flag.
    putDirect(ExecState::propertyNames().prototype, JSValue(TestNodeProto::self(exec)), ReadOnly | DontDelete);
}

// ---- TestList ----

TestList::TestList(ExecState* exec, int length)
    : JSObject(JSValue(exec->interpreter()->builtinFunctionPrototype()), ObjectFace::ExoticCallable)
    , m_length(length)
{
}

bool TestList::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    s_lastLookup = QLatin1String("name ") + name.qstring();
    if (const HashEntry* entry = Lookup::findEntry(&TestListTable, name)) {
        slot.setValueSlot(this, entry->value == Length ? jsNumber(m_length) : jsString("list"));
        return true;
    }
    return JSObject::getOwnPropertySlot(exec, name, slot);
}

// With length 3, index 2 is found and index 3 is not. A miss ends here without asking JSObject.
bool TestList::getOwnPropertySlot(ExecState*, unsigned index, PropertySlot& slot)
{
    s_lastLookup = QStringLiteral("index %1").arg(index);
    if (index >= unsigned(m_length))
        return false;
    slot.setCustomIndex(this, index, &listItemGetter);
    return true;
}

void TestList::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    // Positions come first as the names "0", "1" and so on, then the table's names, then those a
    // script added.
    for (int i = 0; i < m_length; ++i)
        names.add(Identifier::from(i));
    addTableNames(TestListTable, names, mode);
    JSObject::getOwnPropertyNames(exec, names, mode);
}

JSValue TestList::callAsFunction(ExecState* exec, JSObject*, const List& args)
{
    // Calling the list reads the item at that position, so list(2) gives the same as list[2].
    return get(exec, args.at(0).toUInt32(exec));
}

// ---- TestMaker ----

TestMaker::TestMaker(ExecState* exec)
    : InternalFunctionImp(exec->interpreter()->builtinFunctionPrototype(), Identifier("TestMaker"), 1)
{
}

JSObject* TestMaker::construct(ExecState* exec, const List& args)
{
    // The wrapper takes its own reference on the new implementation, and the cache makes later
    // wrapping of it return this same object.
    return wrapTestImpl(exec, new TestImpl(args.at(0).toString(exec).qstring())).getObject();
}

JSValue TestMaker::callAsFunction(ExecState* exec, JSObject*, const List& args)
{
    return JSValue(construct(exec, args));
}

// ---- Factory ----

JSValue wrapTestImpl(ExecState* exec, TestImpl* impl, bool withDefaultValue)
{
    Interpreter* interpreter = exec->interpreter();
    // An existing wrapper is returned as it is, so withDefaultValue matters only when the wrapper
    // is first made.
    if (TestNode* existing = cachedWrapper(interpreter, impl))
        return JSValue(existing);
    TestNode* wrapper = withDefaultValue ? new TestValueNode(exec, impl) : new TestNode(exec, impl);
    // The constructors don't register themselves, so a node created without this function stays
    // unknown to the cache.
    wrapperMaps()[interpreter].insert(impl, wrapper);
    return JSValue(wrapper);
}

TestNode* cachedWrapper(Interpreter* interpreter, TestImpl* impl)
{
    const auto map = wrapperMaps().constFind(interpreter);
    // Gives null both for an interpreter without a map and for an implementation without a
    // wrapper.
    return map == wrapperMaps().constEnd() ? nullptr : map->value(impl);
}

void forgetTestWrapper(Interpreter* interpreter, TestImpl* impl, TestNode* wrapper)
{
    auto map = wrapperMaps().find(interpreter);
    if (map == wrapperMaps().end())
        return;
    const auto entry = map->find(impl);
    // The entry may already belong to a newer wrapper of the same implementation, which must stay.
    if (entry != map->end() && entry.value() == wrapper)
        map->erase(entry);
    // An empty map is dropped so that the address of a finished interpreter doesn't remain as a
    // key.
    if (map->isEmpty())
        wrapperMaps().erase(map);
}

void clearTestWrappers(Interpreter* interpreter)
{
    // The map goes first; wrappers destroyed afterwards find no map in forgetTestWrapper and
    // return early.
    wrapperMaps().remove(interpreter);
    interpreter->releaseAllKeptAlive();
}

void installTestBinding(Interpreter& interpreter)
{
    ExecState* exec = interpreter.globalExec();
    EntryScope scope;
    JSObject* global = interpreter.globalObject();
    // DontEnum keeps these names out of a script's enumeration of the global object. The flag
    // passed to the two pseudo constructors is their one difference.
    global->put(exec, Identifier("TestNode"), JSValue(new TestPseudoConstructor(exec, true)), DontEnum);
    global->put(exec, Identifier("NoInstance"), JSValue(new TestPseudoConstructor(exec, false)), DontEnum);
    global->put(exec, Identifier("TestMaker"), JSValue(new TestMaker(exec)), DontEnum);
    global->put(exec, Identifier("makeList"), JSValue(new TestListMaker(exec)), DontEnum);
    global->put(exec, Identifier("Sized"), JSValue(new TestSizedConstructor(exec)), DontEnum);
}
