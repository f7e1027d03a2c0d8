/*
 * Answers lookups on a test global object from three sources in turn: its own stored properties,
 * then a static table, then two fixed names resolved by the same getter. Writes take the matching
 * path, so a table value without an own property over it lands in a C++ member, and other writes
 * go to the base class store. The guard flag cuts in ahead of both paths. A small function class
 * wraps a C++ callable so that script can call back into a test.
 */
#include "test_window.h"

#include "platform/sarv/heap.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/list.h"
#include "platform/sarv/lookup.h"

#include "test_window.table.h"

using namespace Sarv;

const ClassInfo TestWindow::info = {"TestWindow", &JSGlobalObject::info, &TestWindowTable, nullptr};
const char* const TestWindow::frameName = "myFrame";
const char* const TestWindow::itemName = "myItem";

namespace {

// Serves both the table's value entry and the dynamic names. Whatever is neither the frame nor the
// item name falls through to the status text, so a new value entry in the table needs its own
// branch here.
JSValue windowValueGetter(ExecState* exec, JSObject*, const Identifier& name, const PropertySlot& slot)
{
    TestWindow* window = static_cast<TestWindow*>(slot.slotBase());
    if (name == Identifier(TestWindow::frameName))
        return jsString("the frame");
    if (name == Identifier(TestWindow::itemName))
        return jsString("the item");
    Q_UNUSED(exec);
    return jsString(window->status);
}

} // namespace

TestWindow::TestWindow()
    : m_open(this)
{
}

bool TestWindow::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // Hidden names pass the guard, so C++ can still reach its internal slots while script reads
    // get the fixed text.
    if (guarded && !name.isHidden()) {
        slot.setValueSlot(this, Sarv::jsString(QStringLiteral("guarded")));
        return true;
    }
    // Same-frame script: an own property wins over the table and the dynamic names.
    if (JSGlobalObject::getOwnPropertySlot(exec, name, slot))
        return true;
    if (const HashEntry* entry = Lookup::findEntry(&TestWindowTable, name)) {
        if (entry->value == Open) {
            // Made on the first lookup and then kept, so repeated reads of the method give the
            // same function object.
            if (!m_open.get().isObject()) {
                m_open = JSValue(
                    new TestNative(exec, "open", [](ExecState*, const List&) { return jsString("the table's open"); }));
            }
            slot.setValueSlot(this, m_open.get());
            return true;
        }
        slot.setStaticEntry(this, entry, &windowValueGetter);
        return true;
    }
    if (name == Identifier(frameName) || name == Identifier(itemName)) {
        slot.setCustom(this, &windowValueGetter);
        return true;
    }
    return false;
}

void TestWindow::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    if (guarded && !name.isHidden())
        return;
    // An own property of the name takes the write; otherwise the table's setter does.
    const HashEntry* entry = Lookup::findEntry(&TestWindowTable, name);
    int ownAttr = None;
    // An assignment with plain attributes reaches the member; one carrying attributes, or one over
    // an existing own property, goes to the base store.
    if (attr == None && entry && entry->value == Status && !getDirectAttributes(name, ownAttr)) {
        status = value.toString(exec).qstring();
        return;
    }
    JSGlobalObject::put(exec, name, value, attr);
}

void TestWindow::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    // The frame and item names are left out, so they can be read but do not show up in a listing.
    JSGlobalObject::getOwnPropertyNames(exec, names, mode);
    for (int i = 0; i < TestWindowTable.size; ++i) {
        const HashEntry& entry = TestWindowTable.entries[i];
        if (entry.key && (mode == IncludeDontEnum || !(entry.attr & DontEnum)))
            names.add(Identifier(entry.key));
    }
}

TestNative::TestNative(ExecState* exec, const char* name, Body body)
    : InternalFunctionImp(exec->interpreter()->builtinFunctionPrototype(), Identifier(name))
    , m_body(std::move(body))
{
}

JSValue TestNative::callAsFunction(ExecState* exec, JSObject*, const List& args)
{
    return m_body(exec, args);
}

void TestNative::install(Interpreter& interpreter, const char* name, Body body)
{
    ExecState* exec = interpreter.globalExec();
    EntryScope scope;
    interpreter.globalObject()->put(exec, Identifier(name), JSValue(new TestNative(exec, name, std::move(body))));
}
