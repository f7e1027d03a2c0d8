// The script layer against the plain engine it is built on, in the same run: each Sarv benchmark has a
// Duktape twin doing the same work with the engine's own objects. The differences are what the layer adds:
// the window global behind traps, table and expando reads answered in C++, method calls through the
// trampoline, host object creation, and strings crossing between UTF-16 and the engine's form.
#include "platform/sarv/function.h"
#include "platform/sarv/global_object.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/list.h"
#include "platform/sarv/lookup.h"

#include "platform/sarv/duktape/duktape.h"

#include <QCoreApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Sarv;

namespace {

const int loopLength = 100000;

// A window with nothing but its own properties.
class BenchWindow : public JSGlobalObject { };

} // namespace

// A wrapper with one table value, as a DOM node wrapper has its attributes.
class BenchNode : public JSObject {
public:
    enum { Title };
    explicit BenchNode(const JSValue& prototype)
        : JSObject(prototype)
    {
    }
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using JSObject::getOwnPropertySlot;
};

#include "bench_node.table.h"

namespace {

JSValue titleGetter(ExecState*, JSObject*, const Identifier&, const PropertySlot&)
{
    return jsNumber(1);
}

} // namespace

bool BenchNode::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    if (const HashEntry* entry = Lookup::findEntry(&BenchNodeTable, name)) {
        slot.setStaticEntry(this, entry, &titleGetter);
        return true;
    }
    return JSObject::getOwnPropertySlot(exec, name, slot);
}

namespace {

class BenchFunction : public InternalFunctionImp {
public:
    enum Kind { Method, Make };
    BenchFunction(ExecState* exec, const char* name, Kind kind)
        : InternalFunctionImp(exec->interpreter()->builtinFunctionPrototype(), Identifier(name))
        , m_kind(kind)
    {
    }
    JSValue callAsFunction(ExecState* exec, JSObject*, const List&) override
    {
        if (m_kind == Make)
            return JSValue(new BenchNode(JSValue(exec->interpreter()->builtinObjectPrototype())));
        return jsNumber(1);
    }

private:
    Kind m_kind;
};

// One window realm with a wrapper "node" (table value "title", expando "extra", method "method") and a
// native "make" that creates wrappers.
struct SarvSetup {
    std::unique_ptr<Interpreter> interpreter;

    SarvSetup()
    {
        EntryScope scope;
        interpreter = std::make_unique<Interpreter>(new BenchWindow);
        ExecState* exec = interpreter->globalExec();
        JSObject* global = interpreter->globalObject();
        JSObject* node = new BenchNode(JSValue(interpreter->builtinObjectPrototype()));
        node->put(exec, Identifier("extra"), jsNumber(1));
        node->put(exec, Identifier("method"), JSValue(new BenchFunction(exec, "method", BenchFunction::Method)));
        global->put(exec, Identifier("node"), JSValue(node));
        global->put(exec, Identifier("make"), JSValue(new BenchFunction(exec, "make", BenchFunction::Make)));
    }
    ~SarvSetup()
    {
        interpreter.reset();
        Heap::shutdown();
    }
    void run(benchmark::State& state, const char* code)
    {
        const UString source(code);
        for (auto _ : state) {
            const Completion completion = interpreter->evaluate(UString("bench.js"), 1, source);
            if (completion.type != Normal) {
                state.SkipWithError("the script failed");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations() * loopLength);
    }
};

// ---- The plain engine's side ----

duk_ret_t plainMethod(duk_context* ctx)
{
    duk_push_int(ctx, 1);
    return 1;
}

duk_ret_t plainMake(duk_context* ctx)
{
    duk_push_object(ctx);
    return 1;
}

// A plain heap with the same objects: a plain object "node" and C functions for the method and maker.
struct PlainSetup {
    duk_context* ctx = duk_create_heap(nullptr, nullptr, nullptr, nullptr, nullptr);

    PlainSetup()
    {
        duk_push_global_object(ctx);
        duk_push_object(ctx);
        duk_push_int(ctx, 1);
        duk_put_prop_string(ctx, -2, "title");
        duk_push_int(ctx, 1);
        duk_put_prop_string(ctx, -2, "extra");
        duk_push_c_function(ctx, &plainMethod, 0);
        duk_put_prop_string(ctx, -2, "method");
        duk_put_prop_string(ctx, -2, "node");
        duk_push_c_function(ctx, &plainMake, 0);
        duk_put_prop_string(ctx, -2, "make");
        duk_pop(ctx);
    }
    ~PlainSetup() { duk_destroy_heap(ctx); }
    void run(benchmark::State& state, const char* code)
    {
        for (auto _ : state) {
            if (duk_peval_string(ctx, code) != 0) {
                state.SkipWithError("the script failed");
                break;
            }
            duk_pop(ctx);
        }
        state.SetItemsProcessed(state.iterations() * loopLength);
    }
};

#define LOOP "for (var i = 0; i < 100000; i++) "

// Globals: the loop variable and the sum are both window properties.
const char* const globalLoop = "var sum = 0; " LOOP "{ sum = sum + i; }";
// The same reads inside a function: locals for the loop, the object a local too.
const char* const tableRead = "(function() { var n = node, s = 0; " LOOP "s += n.title; })()";
const char* const expandoRead = "(function() { var n = node, s = 0; " LOOP "s += n.extra; })()";
const char* const methodCall = "(function() { var n = node, s = 0; " LOOP "s += n.method(); })()";
const char* const creation = "(function() { var m = make; " LOOP "m(); })()";

void sarvGlobals(benchmark::State& state)
{
    SarvSetup().run(state, globalLoop);
}
void plainGlobals(benchmark::State& state)
{
    PlainSetup().run(state, globalLoop);
}
void sarvTableRead(benchmark::State& state)
{
    SarvSetup().run(state, tableRead);
}
void sarvExpandoRead(benchmark::State& state)
{
    SarvSetup().run(state, expandoRead);
}
void plainPropertyRead(benchmark::State& state)
{
    PlainSetup().run(state, expandoRead);
}
void sarvMethodCall(benchmark::State& state)
{
    SarvSetup().run(state, methodCall);
}
void plainMethodCall(benchmark::State& state)
{
    PlainSetup().run(state, methodCall);
}
void sarvWrapperCreation(benchmark::State& state)
{
    SarvSetup().run(state, creation);
}
void plainObjectCreation(benchmark::State& state)
{
    PlainSetup().run(state, creation);
}

// A DOM string into script and back: an argument of a script function that returns it, converted to a
// QString, against the plain engine's push and read with the same UTF-16 conversion done by Qt.
const QString& domText()
{
    static const QString text = QStringLiteral("Une phrase ordinaire, avec des accents : déjà vu, 123.");
    return text;
}

void sarvStringRoundTrip(benchmark::State& state)
{
    SarvSetup setup;
    setup.interpreter->evaluate(UString("bench.js"), 1, UString("function same(s) { return s; }"));
    ExecState* exec = setup.interpreter->globalExec();
    EntryScope scope;
    const JSValue sameValue = setup.interpreter->globalObject()->get(exec, Identifier("same"));
    JSObject* same = sameValue.getObject();
    for (auto _ : state) {
        const JSValue result = same->call(exec, nullptr, List {jsString(domText())});
        benchmark::DoNotOptimize(result.toString(exec).qstring());
    }
    state.SetItemsProcessed(state.iterations());
}

void plainStringRoundTrip(benchmark::State& state)
{
    PlainSetup setup;
    duk_context* ctx = setup.ctx;
    duk_peval_string_noresult(ctx, "function same(s) { return s; }");
    for (auto _ : state) {
        duk_get_global_string(ctx, "same");
        const QByteArray bytes = domText().toUtf8();
        duk_push_lstring(ctx, bytes.constData(), duk_size_t(bytes.size()));
        duk_pcall(ctx, 1);
        duk_size_t length = 0;
        const char* out = duk_get_lstring(ctx, -1, &length);
        benchmark::DoNotOptimize(QString::fromUtf8(out, int(length)));
        duk_pop(ctx);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(plainGlobals)->Unit(benchmark::kMillisecond);
BENCHMARK(sarvGlobals)->Unit(benchmark::kMillisecond);
BENCHMARK(plainPropertyRead)->Unit(benchmark::kMillisecond);
BENCHMARK(sarvTableRead)->Unit(benchmark::kMillisecond);
BENCHMARK(sarvExpandoRead)->Unit(benchmark::kMillisecond);
BENCHMARK(plainMethodCall)->Unit(benchmark::kMillisecond);
BENCHMARK(sarvMethodCall)->Unit(benchmark::kMillisecond);
BENCHMARK(plainObjectCreation)->Unit(benchmark::kMillisecond);
BENCHMARK(sarvWrapperCreation)->Unit(benchmark::kMillisecond);
BENCHMARK(plainStringRoundTrip);
BENCHMARK(sarvStringRoundTrip);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
