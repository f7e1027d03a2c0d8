#ifndef SARV_HEAP_P_H
#define SARV_HEAP_P_H

// The engine side of the layer; only the layer's own units include it.

#include "platform/sarv/exec_state.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/object.h"

#include "platform/sarv/duktape/duktape.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QVector>

#include <memory>
#include <utility>
#include <vector>

namespace orvel {
class SmallBlockPool;
}

namespace Sarv {

class Interpreter;

void assertGuiThread();

// UTF-16 to the engine's byte form and back: every unit on its own in 1 to 3 bytes, so that a surrogate
// pair stays two units for the engine and lone surrogates and NULs survive the trip.
QByteArray toEngineBytes(const QString& string);
QString fromEngineBytes(const char* bytes, std::size_t length);

// Each block the engine allocates carries its size, so that the heap can count its bytes against the cap.
struct alignas(std::max_align_t) BlockHeader {
    std::size_t size;
    // The host object whose target this block is, until the target's finalizer has run.
    JSObject* host;
};

class EngineHeap {
public:
    static EngineHeap* current() { return s_current; }
    static EngineHeap* instance();
    static int generation() { return s_generation; }
    static int scopeDepth() { return s_scopeDepth; }
    // Entry and local scopes: entering gives the anchor top to unwind to when leaving.
    static int enterScope();
    static void leaveScope(int anchorTop, int generation);
    // Ends the heap once nothing holds it: no interpreter, no pin, no open scope.
    static void destroyIfIdle()
    {
        EngineHeap* heap = s_current;
        if (heap && heap->m_interpreters.isEmpty() && heap->m_pinnedObjects == 0 && s_scopeDepth == 0
            && heap->m_armed.empty())
            destroy(false);
    }
    static void destroy(bool logLeaks);

    duk_context* base() const { return m_base; }

    // Values and strings across the boundary.
    static void pushString(duk_context* ctx, const QString& string);
    static QString getString(duk_context* ctx, duk_idx_t index);
    static void pushKey(duk_context* ctx, const Identifier& name);
    void push(duk_context* ctx, const JSValue& value);
    JSValue toValue(duk_context* ctx, duk_idx_t index);
    // The text of the string at index, as getString gives it, kept for short texts scripts hand over again.
    QString valueText(duk_context* ctx, duk_idx_t index);
    // The handle of the object at index: the one already made for it, or a new NativeObject anchored in
    // the innermost scope.
    JSObject* handleFor(duk_context* ctx, duk_idx_t index);
    template <class Handle> Handle* adopt(duk_context* ctx, duk_idx_t index);

    // Pins and anchors.
    void pinObject(JSObject* object);
    void unpinObject(JSObject* object);
    static void releaseIfUnreferenced(JSObject* object);
    int pinEngineValue(duk_context* ctx, duk_idx_t index); // a slot of the pin array
    void releasePinSlot(int slot);
    int anchorTop() const { return int(m_anchored.size()); }
    void unwindAnchors(int top);
    int pinnedObjects() const { return m_pinnedObjects; }
    void* pinArray() const { return m_pinArray; }

    // Interpreters.
    void addInterpreter(Interpreter* interpreter) { m_interpreters.append(interpreter); }
    void removeInterpreter(Interpreter* interpreter);

    // Threads and entries. The engine calls into a thread only when it is inactive or the current one, so
    // the heap keeps the stack of threads that entries and trampolines run on, and knows which interpreter
    // owns each thread: realm threads and their helpers, which share the realm's globals and built-ins.
    void registerThread(duk_context* thread, Interpreter* owner)
    {
        m_threadOwners.insert(thread, owner);
        m_lastThread = nullptr;
    }
    // Lets the thread (pinned in slot) go once no entry runs on it any more.
    void releaseThread(duk_context* thread, int slot);
    // Every host call asks, nearly always for the thread asked for last.
    Interpreter* ownerOf(duk_context* thread) const
    {
        if (thread != m_lastThread) {
            m_lastOwner = m_threadOwners.value(thread);
            m_lastThread = thread;
        }
        return m_lastOwner;
    }
    // The thread is current or runs no entry.
    bool canEnter(duk_context* thread) const;
    // The thread an entry meant for thread runs on: thread itself when it can be entered, else a free helper
    // of its interpreter.
    duk_context* entryThread(duk_context* thread);
    void enterThread(duk_context* thread) { m_entries.push_back(thread); }
    void leaveThread(duk_context* thread);
    int entryDepth() const { return int(m_entries.size()); }

    // Protected work on ctx: fn(ctx) runs inside the engine's protected call and returns the number of
    // values it leaves (at most nrets). Either way nrets values are left; on an error the first is the error.
    // Entries are refused while the time-limit question is open: DUK_EXEC_ERROR with undefined values.
    template <class Fn> duk_int_t safeCall(duk_context* ctx, duk_idx_t nargs, duk_idx_t nrets, Fn&& fn);
    // After a failed protected operation: the error becomes exec's pending exception, or, when the time
    // limit stopped the script or the entry was refused, exec's completion type becomes Interrupted.
    void reportFailure(ExecState* exec, duk_context* ctx, duk_idx_t errorIndex = -1);
    // The engine reports an allocation it could not make as a plain Error; past the cap that is the page's
    // doing, so the error on top becomes a RangeError.
    void replaceCapFailure(duk_context* ctx);
    bool refusesEntries() const { return m_questionOpen; }
    bool stopping() const { return m_stopping > 0; }

    // The time limit.
    void startTimeoutCheck(Interpreter* interpreter, qint64 limitMs);
    void stopTimeoutCheck(Interpreter* interpreter);
    bool timeoutCheck();
    // Milliseconds of processor time the GUI thread has used: what the limit counts.
    static qint64 busyTime();

    // Allocation.
    static void* allocate(void* udata, duk_size_t size);
    static void* reallocate(void* udata, void* pointer, duk_size_t size);
    static void release(void* udata, void* pointer);
    std::size_t bytes() const { return m_bytes; }
    std::size_t liveHandles() const { return std::size_t(m_handles.size()); }
    static std::size_t s_memoryCap;

    bool collect();

    // While a host object is made, the blocks the engine allocates for it (its target, the target's table,
    // its proxy) come from a pool of their own on huge pages, made one after another: a script that reads
    // wrappers spread through a large document finds the engine side of each in a few neighbouring lines
    // under one translation entry, rather than among the heap's other blocks.
    void openHostBlocks() { ++m_hostBlocksOpen; }
    void closeHostBlocks() { --m_hostBlocksOpen; }

    // Host objects.
    void setUpHostSupport();
    void hostCreated() { ++m_hostObjects; }
    void hostFinalized() { --m_hostObjects; }
    std::size_t hostObjects() const { return m_hostObjects; }
    const QVector<Interpreter*>& interpreters() const { return m_interpreters; }
    enum WellKnown { NoSymbol, ToPrimitiveSymbol, ToStringTagSymbol, HasInstanceSymbol };
    WellKnown wellKnownSymbol(void* key) const;
    // The identifier for the engine string at index: through the table of pinned keys, then a bounded
    // cache of recent names, then by decoding.
    Identifier identifierAt(duk_context* ctx, duk_idx_t index);
    // Pins the engine string of name so that trap keys of that text map back without decoding.
    void pinKey(const Identifier& name);
    static constexpr int keyCacheLimit = 1024;

    // The value a global's raw store holds for a deleted name: it reads as absent.
    void* tombstone() const { return m_tombstone; }
    // The engine string of the host pointer's hidden key.
    void* hostKeyString() const { return m_hostKeyString; }
    // What every host object is made with, held in the stash: its targets' finalizer and the proxy handlers.
    void* hostFinalizer() const { return m_hostFinalizer; }
    void* proxyHandler(bool callable) const { return m_proxyHandlers[callable ? 1 : 0]; }
    // The engine refuses every call past its recursion limit, a finalizer's too, and never calls that
    // finalizer again: the block of a host's target knows its host until the finalizer has run, and a
    // host whose target goes without it is released at the next point outside the engine.
    static void markHostTarget(void* target, JSObject* host) { (static_cast<BlockHeader*>(target) - 1)->host = host; }
    static void unmarkHostTarget(void* target) { (static_cast<BlockHeader*>(target) - 1)->host = nullptr; }
    // The host object whose target the engine block target is, or null: for any live engine object. Every
    // trap and conversion of an object asks.
    static JSObject* markedHost(void* target) { return (static_cast<BlockHeader*>(target) - 1)->host; }
    void releaseOrphanedHosts();

    // Anchors the object at index, whose C++ side is handle, in the innermost scope.
    void anchor(duk_context* ctx, duk_idx_t index, JSObject* handle);

private:
    EngineHeap();
    ~EngineHeap();

    static EngineHeap* s_current;
    static int s_generation;
    static int s_scopeDepth;

    duk_context* m_base = nullptr;
    QHash<void*, JSObject*> m_handles; // handles of script objects; host objects carry their pointer

    void* m_anchorArray = nullptr;
    void* m_pinArray = nullptr;
    std::vector<JSObject*> m_anchored;
    std::vector<int> m_freePinSlots;
    int m_pinSlots = 0;
    int m_pinnedObjects = 0;
    QVector<Interpreter*> m_interpreters;
    QHash<void*, Interpreter*> m_threadOwners;
    // The last answer of ownerOf; every change of the owners forgets it.
    mutable void* m_lastThread = nullptr;
    mutable Interpreter* m_lastOwner = nullptr;
    std::vector<duk_context*> m_entries;
    std::vector<std::pair<duk_context*, int>> m_retiredThreads; // released once no entry runs on them
    std::size_t m_bytes = 0;
    bool m_capRefused = false;
    int m_hostBlocksOpen = 0;

    struct ArmedLimit {
        Interpreter* interpreter;
        qint64 limitMs;
        qint64 busyAtStart;
        bool stopping;
    };
    std::vector<ArmedLimit> m_armed;
    int m_stopping = 0;
    bool m_questionOpen = false;
    // The processor time an entry starts from: a reading taken moments before stands for it. Reading the
    // thread's processor time is a system call, and the listeners of one dispatch arm a limit each.
    qint64 startingBusyTime();
    qint64 m_lastBusy = 0;
    qint64 m_lastBusyClock = -1; // nanoseconds on the monotonic clock; negative before the first reading

    std::size_t m_hostObjects = 0;
    void* m_symbols[3] = {nullptr, nullptr, nullptr};
    void* m_tombstone = nullptr;
    void* m_hostKeyString = nullptr;
    void* m_hostFinalizer = nullptr;
    void* m_proxyHandlers[2] = {nullptr, nullptr};
    std::vector<JSObject*> m_orphanedHosts;
    QHash<void*, Identifier> m_pinnedKeys;
    QHash<const IdentifierRep*, void*> m_pinnedNames; // and their engine strings
    int m_keyCount = 0;
    // Recent names by their engine string. The strings are held in a stash array while cached, and the
    // engine keeps one string per text, so a key's address finds its name without reading its bytes.
    QHash<void*, Identifier> m_keyCache;
    // The same strings by name, so that pushing a cached name needs no conversion; they go with the cache.
    QHash<const IdentifierRep*, void*> m_cachedKeyStrings;
    int m_cachedKeyCount = 0;
    // The names of recent trap keys by their string's address, in front of both tables above: only strings
    // that one of them holds, so an address here cannot have been reused, and it starts over with the cache.
    struct KeyMemo {
        void* string = nullptr;
        Identifier name;
    };
    static constexpr std::size_t keyMemoSize = 256;
    KeyMemo m_keyMemo[keyMemoSize];
    // The texts of recent short string values by their string's address: a script hands the same keyword or
    // colour over again and again, and each conversion made a new text. The engine frees strings and gives
    // their addresses to others, so a hit is checked against the bytes; only ASCII texts are kept, whose
    // units match the bytes one to one.
    struct TextMemo {
        void* string = nullptr;
        QString text;
    };
    static constexpr std::size_t textMemoSize = 64;
    static constexpr duk_size_t textMemoLength = 32;
    TextMemo m_textMemo[textMemoSize];
};

// The blocks of host objects, the C++ objects and the engine's blocks made for them, on huge-page regions:
// a script reading wrappers spread through a large document finds each wrapper's parts close together.
// Never destroyed: a heap may end after every static destructor has run.
orvel::SmallBlockPool& hostPool();

// The blocks of one host object in the making; an engine error that unwinds the construction ends it too.
class HostBlocks {
public:
    explicit HostBlocks(EngineHeap* heap)
        : m_heap(heap)
    {
        m_heap->openHostBlocks();
    }
    ~HostBlocks() { m_heap->closeHostBlocks(); }
    HostBlocks(const HostBlocks&) = delete;
    HostBlocks& operator=(const HostBlocks&) = delete;

private:
    EngineHeap* m_heap;
};

// The stash slots the heap keeps its arrays in.
enum StashSlot {
    AnchorArray = 0,
    PinArray = 1,
    PlainHandler = 2,
    CallableHandler = 3,
    HostFinalizer = 4,
    ToPrimitiveFunction = 5,
    HasInstanceFunction = 6,
    PlaceholderValue = 7,
    WellKnownSymbols = 8,
    KeyArray = 9,
    TombstoneValue = 10,
    CachedKeyArray = 11,
    HostKeyString = 12
};

// One entry on a thread for as long as it lives; unwinding engine errors end it too.
class ThreadEntry {
public:
    ThreadEntry(EngineHeap* heap, duk_context* thread)
        : m_heap(heap)
        , m_thread(thread)
    {
        if (m_heap)
            m_heap->enterThread(thread);
    }
    ~ThreadEntry()
    {
        if (m_heap && EngineHeap::current() == m_heap)
            m_heap->leaveThread(m_thread);
    }
    ThreadEntry(const ThreadEntry&) = delete;
    ThreadEntry& operator=(const ThreadEntry&) = delete;

private:
    EngineHeap* m_heap;
    duk_context* m_thread;
};

template <class Fn> duk_int_t EngineHeap::safeCall(duk_context* ctx, duk_idx_t nargs, duk_idx_t nrets, Fn&& fn)
{
    assertGuiThread();
    if (m_questionOpen) {
        duk_pop_n(ctx, nargs);
        for (duk_idx_t i = 0; i < nrets; ++i)
            duk_push_undefined(ctx);
        return DUK_EXEC_ERROR;
    }
    struct Call {
        Fn* fn;
        static duk_ret_t run(duk_context* ctx, void* udata) { return (*static_cast<Call*>(udata)->fn)(ctx); }
    } call {&fn};
    ThreadEntry entry(this, ctx);
    return duk_safe_call(ctx, &Call::run, &call, nargs, nrets);
}

template <class Handle> Handle* EngineHeap::adopt(duk_context* ctx, duk_idx_t index)
{
    void* pointer = duk_get_heapptr(ctx, index);
    Q_ASSERT(!m_handles.contains(pointer));
    Handle* handle = new Handle;
    handle->m_engineObject = pointer;
    m_handles.insert(pointer, handle);
    anchor(ctx, index, handle);
    return handle;
}

struct InterpreterPrivate {
    Interpreter* q = nullptr;
    JSGlobalObject* hostGlobal = nullptr;
    duk_context* thread = nullptr; // the realm thread; null once the heap has been shut down
    int threadSlot = -1;
    // Helper threads made from the realm thread, for entries while it is busy lower on the stack.
    std::vector<std::pair<duk_context*, int>> helpers;
    std::unique_ptr<ExecState> globalExec;
    JSValue global;
    JSValue object, function, array;
    JSValue objectPrototype, functionPrototype, arrayPrototype;
    JSValue errorPrototypes[7];
    JSValue objectToString; // the realm's own Object.prototype.toString
    // The keep-alive set: an engine array pinned in the heap's pin array, and each object's slot in it.
    int keepAliveSlot = -1;
    QHash<JSObject*, int> keptAlive;
    std::vector<int> freeKeepAliveSlots;
    int keepAliveNext = 0;
    // The budget of recent objects: an engine array pinned like the keep-alive set, used as a ring.
    int recentSlot = -1;
    void* recentArray = nullptr; // the array in that slot
    int recentNext = 0;
    int recentCount = 0;
};

} // namespace Sarv

#endif
