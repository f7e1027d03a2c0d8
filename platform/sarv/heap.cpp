#include "platform/sarv/heap_p.h"

#include "core/small_block_pool.h"

#include "platform/sarv/engine_raw_access_p.h"
#include "platform/sarv/host_p.h"

#include "platform/sarv/function.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/native_object.h"
#include "settings/orvel_logging.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QVarLengthArray>

#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace Sarv {

EngineHeap* EngineHeap::s_current = nullptr;
int EngineHeap::s_generation = 0;
int EngineHeap::s_scopeDepth = 0;
std::size_t EngineHeap::s_memoryCap = Heap::defaultMemoryCap;

void assertGuiThread()
{
    Q_ASSERT_X(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread(),
        "Sarv", "the script engine runs on the GUI thread only");
}

// ---- Strings ----

QByteArray toEngineBytes(const QString& string)
{
    const int length = string.size();
    const QChar* units = string.constData();
    int i = 0;
    while (i < length && units[i].unicode() < 0x80)
        ++i;
    if (i == length)
        return string.toLatin1();
    QByteArray out;
    out.reserve(length * 3);
    out.append(string.left(i).toLatin1());
    for (; i < length; ++i) {
        const ushort unit = units[i].unicode();
        if (unit < 0x80) {
            out.append(char(unit));
        } else if (unit < 0x800) {
            out.append(char(0xC0 | (unit >> 6)));
            out.append(char(0x80 | (unit & 0x3F)));
        } else {
            // Surrogates too: each half is a 3-byte sequence of its own, never a 4-byte one, which the
            // engine would count as a single character.
            out.append(char(0xE0 | (unit >> 12)));
            out.append(char(0x80 | ((unit >> 6) & 0x3F)));
            out.append(char(0x80 | (unit & 0x3F)));
        }
    }
    return out;
}

QString fromEngineBytes(const char* bytes, std::size_t length)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    while (i < length && p[i] < 0x80)
        ++i;
    if (i == length)
        return QString::fromLatin1(bytes, int(length));
    QString out;
    out.reserve(int(length));
    out.append(QString::fromLatin1(bytes, int(i)));
    while (i < length) {
        const unsigned char lead = p[i];
        auto continuation = [&](std::size_t at) { return at < length ? (p[at] & 0x3F) : 0; };
        if (lead < 0x80) {
            out.append(QChar(lead));
            i += 1;
        } else if (lead < 0xE0) {
            out.append(QChar(ushort(((lead & 0x1F) << 6) | continuation(i + 1))));
            i += 2;
        } else if (lead < 0xF0) {
            out.append(QChar(ushort(((lead & 0x0F) << 12) | (continuation(i + 1) << 6) | continuation(i + 2))));
            i += 3;
        } else if (lead < 0xF8) {
            // The engine keeps a code point above the BMP that C code gave it in this form; C++ sees UTF-16.
            const uint codePoint = ((lead & 0x07) << 18) | (continuation(i + 1) << 12) | (continuation(i + 2) << 6)
                | continuation(i + 3);
            if (codePoint > 0xFFFF && codePoint <= 0x10FFFF) {
                out.append(QChar(QChar::highSurrogate(codePoint)));
                out.append(QChar(QChar::lowSurrogate(codePoint)));
            } else {
                out.append(QChar(QChar::ReplacementCharacter));
            }
            i += 4;
        } else {
            // Longer forms hold values no UTF-16 text can carry.
            out.append(QChar(QChar::ReplacementCharacter));
            i += 1;
            while (i < length && (p[i] & 0xC0) == 0x80)
                ++i;
        }
    }
    return out;
}

void EngineHeap::pushString(duk_context* ctx, const QString& string)
{
    // Most strings that cross here (attribute values, names, short texts) are short and ASCII, whose bytes
    // are their units: they go from a buffer on the stack rather than through an allocated array.
    constexpr int shortLength = 128;
    const int length = string.size();
    if (length <= shortLength) {
        char buffer[shortLength];
        const QChar* units = string.constData();
        int i = 0;
        for (; i < length && units[i].unicode() < 0x80; ++i)
            buffer[i] = char(units[i].unicode());
        if (i == length) {
            duk_push_lstring(ctx, buffer, duk_size_t(length));
            return;
        }
    }
    const QByteArray bytes = toEngineBytes(string);
    duk_push_lstring(ctx, bytes.constData(), duk_size_t(bytes.size()));
}

QString EngineHeap::getString(duk_context* ctx, duk_idx_t index)
{
    duk_size_t length = 0;
    const char* bytes = duk_get_lstring(ctx, index, &length);
    return bytes ? fromEngineBytes(bytes, length) : QString();
}

void EngineHeap::pushKey(duk_context* ctx, const Identifier& name)
{
    if (!name.isHidden()) {
        // Names the heap holds as engine strings need no conversion.
        if (s_current) {
            void* string = s_current->m_pinnedNames.value(name.rep());
            if (!string)
                string = s_current->m_cachedKeyStrings.value(name.rep());
            if (string) {
                duk_push_heapptr(ctx, string);
                return;
            }
        }
        pushString(ctx, name.qstring());
        return;
    }
    // The engine's hidden symbols start with the byte 0xFF, which no script string can produce.
    QByteArray bytes = toEngineBytes(name.qstring());
    bytes.prepend(char(0xFF));
    duk_push_lstring(ctx, bytes.constData(), duk_size_t(bytes.size()));
}

// ---- Values ----

void EngineHeap::push(duk_context* ctx, const JSValue& value)
{
    switch (value.type()) {
    case UnspecifiedType:
    case UndefinedType:
        duk_push_undefined(ctx);
        break;
    case NullType:
        duk_push_null(ctx);
        break;
    case BooleanType:
        duk_push_boolean(ctx, value.getBoolean());
        break;
    case NumberType:
        duk_push_number(ctx, value.getNumber());
        break;
    case StringType:
        pushString(ctx, value.getString().qstring());
        break;
    case ObjectType:
        if (void* pointer = value.getObject()->engineObject())
            duk_push_heapptr(ctx, pointer);
        else
            duk_push_undefined(ctx); // a handle whose heap was shut down
        break;
    }
}

JSValue EngineHeap::toValue(duk_context* ctx, duk_idx_t index)
{
    switch (duk_get_type(ctx, index)) {
    case DUK_TYPE_NULL:
        return jsNull();
    case DUK_TYPE_BOOLEAN:
        return jsBoolean(duk_get_boolean(ctx, index));
    case DUK_TYPE_NUMBER:
        return jsNumber(duk_get_number(ctx, index));
    case DUK_TYPE_STRING:
        // The value model the bindings work with has no symbol type: a symbol reaches C++ as undefined.
        if (duk_is_symbol(ctx, index))
            return jsUndefined();
        return jsString(UString(valueText(ctx, index)));
    case DUK_TYPE_OBJECT:
        return JSValue(handleFor(ctx, index));
    case DUK_TYPE_BUFFER:
    case DUK_TYPE_LIGHTFUNC: {
        // Both act as objects in script; C++ gets the object form.
        duk_dup(ctx, index);
        duk_to_object(ctx, -1);
        JSValue result(handleFor(ctx, -1));
        duk_pop(ctx);
        return result;
    }
    default:
        return jsUndefined();
    }
}

QString EngineHeap::valueText(duk_context* ctx, duk_idx_t index)
{
    duk_size_t length = 0;
    const char* bytes = duk_get_lstring(ctx, index, &length);
    if (!bytes)
        return QString();
    // The empty text keeps its own form, and long texts are seldom handed over twice.
    if (!length || length > textMemoLength)
        return fromEngineBytes(bytes, length);
    void* string = duk_get_heapptr(ctx, index);
    TextMemo& memo = m_textMemo[(reinterpret_cast<quintptr>(string) >> 4) & (textMemoSize - 1)];
    if (memo.string == string && duk_size_t(memo.text.size()) == length) {
        const QChar* units = memo.text.constData();
        duk_size_t i = 0;
        while (i < length && units[i].unicode() == static_cast<unsigned char>(bytes[i]))
            ++i;
        if (i == length)
            return memo.text;
    }
    for (duk_size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return fromEngineBytes(bytes, length);
    }
    memo.string = string;
    // Texts a script builds as it goes (a width, a count) are new strings each time. The text the slot held
    // before is nearly always held by nobody else by then, and its units take the new ones: a new text each
    // time cost an allocation and a free.
    if (memo.text.isDetached()) {
        if (duk_size_t(memo.text.size()) != length)
            memo.text.resize(int(length));
        QChar* units = memo.text.data();
        for (duk_size_t i = 0; i < length; ++i)
            units[i] = QChar(static_cast<unsigned char>(bytes[i]));
    } else {
        memo.text = QString::fromLatin1(bytes, int(length));
    }
    return memo.text;
}

JSObject* EngineHeap::handleFor(duk_context* ctx, duk_idx_t index)
{
    if (JSObject* host = hostAt(ctx, index))
        return host;
    void* pointer = duk_get_heapptr(ctx, index);
    if (JSObject* existing = m_handles.value(pointer))
        return existing;
    if (duk_is_function(ctx, index))
        return adopt<FunctionImp>(ctx, index);
    return adopt<NativeObject>(ctx, index);
}

// ---- Pins and anchors ----

void EngineHeap::anchor(duk_context* ctx, duk_idx_t index, JSObject* handle)
{
    Q_ASSERT_X(s_scopeDepth > 0, "Sarv", "an object made outside every Sarv::EntryScope is not anchored");
    index = duk_normalize_index(ctx, index);
    // The array keeps the length of the deepest nesting seen, so an anchor is mostly written in place.
    if (!rawArrayPut(ctx, m_anchorArray, duk_uarridx_t(m_anchored.size()), index)) {
        duk_push_heapptr(ctx, m_anchorArray);
        duk_dup(ctx, index);
        duk_put_prop_index(ctx, -2, duk_uarridx_t(m_anchored.size()));
        duk_pop(ctx);
    }
    m_anchored.push_back(handle);
    ++handle->m_anchors;
}

void EngineHeap::unwindAnchors(int top)
{
    if (top >= int(m_anchored.size()))
        return;
    const int end = int(m_anchored.size());
    // The slots are emptied rather than the array shortened. Emptying one may finalize its object; a scope
    // that its destructor opens anchors above end and is gone again before the next slot is emptied.
    duk_push_undefined(m_base);
    bool inPlace = true;
    for (int slot = top; slot < end && inPlace; ++slot)
        inPlace = rawArrayPut(m_base, m_anchorArray, duk_uarridx_t(slot), -1);
    duk_pop(m_base);
    if (!inPlace) {
        duk_push_heapptr(m_base, m_anchorArray);
        duk_set_length(m_base, -1, duk_size_t(top));
        duk_pop(m_base);
    }
    QVarLengthArray<JSObject*, 32> released(m_anchored.begin() + top, m_anchored.begin() + end);
    m_anchored.resize(std::size_t(top));
    for (JSObject* handle : released) {
        --handle->m_anchors;
        releaseIfUnreferenced(handle);
    }
}

int EngineHeap::pinEngineValue(duk_context* ctx, duk_idx_t index)
{
    index = duk_normalize_index(ctx, index);
    int slot;
    if (!m_freePinSlots.empty()) {
        slot = m_freePinSlots.back();
        m_freePinSlots.pop_back();
    } else {
        slot = m_pinSlots++;
    }
    // A slot below the array's length is written in place; the engine's general write is many times dearer,
    // and this runs for every value C++ holds.
    if (!rawArrayPut(ctx, m_pinArray, duk_uarridx_t(slot), index)) {
        duk_push_heapptr(ctx, m_pinArray);
        duk_dup(ctx, index);
        duk_put_prop_index(ctx, -2, duk_uarridx_t(slot));
        duk_pop(ctx);
    }
    return slot;
}

void EngineHeap::releasePinSlot(int slot)
{
    if (rawArrayPutObject(m_base, m_pinArray, duk_uarridx_t(slot), nullptr)) {
        m_freePinSlots.push_back(slot);
        return;
    }
    duk_push_undefined(m_base);
    if (!rawArrayPut(m_base, m_pinArray, duk_uarridx_t(slot), -1)) {
        duk_push_heapptr(m_base, m_pinArray);
        duk_push_undefined(m_base);
        duk_put_prop_index(m_base, -2, duk_uarridx_t(slot));
        duk_pop(m_base);
    }
    duk_pop(m_base);
    m_freePinSlots.push_back(slot);
}

void EngineHeap::pinObject(JSObject* object)
{
    // Every first hold of an object from C++ comes here: a free slot below the array's length takes the
    // object straight, without a trip over the value stack.
    if (!m_freePinSlots.empty()) {
        const int slot = m_freePinSlots.back();
        if (rawArrayPutObject(m_base, m_pinArray, duk_uarridx_t(slot), object->m_engineObject)) {
            m_freePinSlots.pop_back();
            object->m_pinSlot = slot;
            ++m_pinnedObjects;
            return;
        }
    }
    duk_push_heapptr(m_base, object->m_engineObject);
    object->m_pinSlot = pinEngineValue(m_base, -1);
    duk_pop(m_base);
    ++m_pinnedObjects;
}

void EngineHeap::unpinObject(JSObject* object)
{
    releasePinSlot(object->m_pinSlot);
    object->m_pinSlot = -1;
    --m_pinnedObjects;
}

void EngineHeap::releaseIfUnreferenced(JSObject* object)
{
    if (object->m_pins || object->m_anchors)
        return;
    if (object->m_hasHost) {
        // The engine owns host objects; one finalized while C++ still held it (at shutdown, or inside the
        // release of its last pin) goes now.
        if (object->m_host.finalized)
            delete object;
        return;
    }
    if (s_current && object->m_engineObject)
        s_current->m_handles.remove(object->m_engineObject);
    object->m_engineObject = nullptr;
    object->lastReferenceGone();
}

// ---- Threads and entries ----

void EngineHeap::removeInterpreter(Interpreter* interpreter)
{
    m_interpreters.removeOne(interpreter);
    // Threads still running for it lower on the stack finish without an owner.
    for (auto owner = m_threadOwners.begin(); owner != m_threadOwners.end(); ++owner) {
        if (owner.value() == interpreter)
            owner.value() = nullptr;
    }
    m_lastThread = nullptr;
}

bool EngineHeap::canEnter(duk_context* thread) const
{
    if (m_entries.empty() || m_entries.back() == thread)
        return true;
    return std::find(m_entries.begin(), m_entries.end(), thread) == m_entries.end();
}

duk_context* EngineHeap::entryThread(duk_context* thread)
{
    if (!thread || canEnter(thread))
        return thread;
    Interpreter* owner = ownerOf(thread);
    if (!owner || !owner->d_func()->thread)
        return thread; // the engine refuses the call, and the caller reports it
    InterpreterPrivate* d = owner->d_func();
    for (const auto& helper : d->helpers) {
        if (canEnter(helper.first))
            return helper.first;
    }
    // A helper shares the realm thread's global environment and built-ins, so program code declares into
    // the same global and [] instanceof Array still holds. Pushing it touches only the realm thread's value
    // stack, which a busy thread allows.
    duk_push_thread(d->thread);
    duk_context* helper = duk_get_context(d->thread, -1);
    const int slot = pinEngineValue(d->thread, -1);
    duk_pop(d->thread);
    d->helpers.emplace_back(helper, slot);
    registerThread(helper, owner);
    return helper;
}

void EngineHeap::leaveThread(duk_context* thread)
{
    Q_ASSERT(!m_entries.empty() && m_entries.back() == thread);
    Q_UNUSED(thread);
    m_entries.pop_back();
    if (!m_entries.empty())
        return;
    if (!m_retiredThreads.empty()) {
        const auto retired = std::move(m_retiredThreads);
        m_retiredThreads.clear();
        for (const auto& entry : retired)
            releaseThread(entry.first, entry.second);
    }
    releaseOrphanedHosts();
}

void EngineHeap::releaseThread(duk_context* thread, int slot)
{
    // A thread still running lower on the stack must stay reachable until its entry returns.
    if (std::find(m_entries.begin(), m_entries.end(), thread) != m_entries.end()) {
        m_retiredThreads.emplace_back(thread, slot);
        return;
    }
    m_threadOwners.remove(thread);
    m_lastThread = nullptr;
    releasePinSlot(slot);
}

// ---- Allocation ----

orvel::SmallBlockPool& hostPool()
{
    static orvel::SmallBlockPool* pool = new orvel::SmallBlockPool;
    return *pool;
}

namespace {

// The size word of a block from the host pool carries this bit.
constexpr std::size_t pooledBlock = std::size_t(1) << (sizeof(std::size_t) * 8 - 1);

std::size_t blockSize(const BlockHeader* header)
{
    return header->size & ~pooledBlock;
}

void freeBlock(BlockHeader* header)
{
    if (header->size & pooledBlock)
        hostPool().free(header);
    else
        std::free(header);
}

} // namespace

void* EngineHeap::allocate(void* udata, duk_size_t size)
{
    EngineHeap* heap = static_cast<EngineHeap*>(udata);
    if (size == 0)
        return nullptr;
    // Past the cap the engine collects and retries, then throws a RangeError: a page that builds a huge
    // structure gets an error, and the process lives.
    if (heap->m_bytes + size > s_memoryCap) {
        heap->m_capRefused = true;
        return nullptr;
    }
    BlockHeader* header = nullptr;
    // Under the address sanitizer every block is a heap block: its leak check does not look into the
    // pool's regions for the pointers they hold.
#ifdef __SANITIZE_ADDRESS__
    const bool pooled = false;
#else
    const bool pooled = heap->m_hostBlocksOpen > 0;
#endif
    if (pooled) {
        try {
            header = static_cast<BlockHeader*>(hostPool().allocate(sizeof(BlockHeader) + size));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        header->size = size | pooledBlock;
    } else {
        header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
        if (!header)
            return nullptr;
        header->size = size;
    }
    header->host = nullptr;
    heap->m_bytes += size;
    return header + 1;
}

void* EngineHeap::reallocate(void* udata, void* pointer, duk_size_t size)
{
    EngineHeap* heap = static_cast<EngineHeap*>(udata);
    if (!pointer)
        return allocate(udata, size);
    BlockHeader* header = static_cast<BlockHeader*>(pointer) - 1;
    const std::size_t oldSize = blockSize(header);
    if (size == 0) {
        release(udata, pointer);
        return nullptr;
    }
    if (size > oldSize && heap->m_bytes + (size - oldSize) > s_memoryCap) {
        heap->m_capRefused = true;
        return nullptr;
    }
    if (header->size & pooledBlock) {
        // A pooled block does not grow in place: a table that grows (a script's expandos) moves to the
        // heap, or to the pool again while a host object is being made.
        void* moved = allocate(udata, size);
        if (!moved)
            return nullptr;
        std::memcpy(moved, pointer, std::min(oldSize, std::size_t(size)));
        static_cast<BlockHeader*>(moved)[-1].host = header->host;
        heap->m_bytes -= oldSize;
        freeBlock(header);
        return moved;
    }
    auto* grown = static_cast<BlockHeader*>(std::realloc(header, sizeof(BlockHeader) + size));
    if (!grown)
        return nullptr;
    grown->size = size;
    heap->m_bytes = heap->m_bytes - oldSize + size;
    return grown + 1;
}

void EngineHeap::release(void* udata, void* pointer)
{
    if (!pointer)
        return;
    EngineHeap* heap = static_cast<EngineHeap*>(udata);
    BlockHeader* header = static_cast<BlockHeader*>(pointer) - 1;
    heap->m_bytes -= blockSize(header);
    if (header->host)
        heap->m_orphanedHosts.push_back(header->host);
    freeBlock(header);
}

void EngineHeap::releaseOrphanedHosts()
{
    // Deleting a host may release others (its values), whose blocks then come here too.
    while (!m_orphanedHosts.empty()) {
        JSObject* host = m_orphanedHosts.back();
        m_orphanedHosts.pop_back();
        HostData* data = host->hostData();
        hostFinalized();
        data->finalized = true;
        data->target = nullptr;
        JSObjectAccess::engineObject(host) = nullptr;
        if (!JSObjectAccess::pins(host) && !JSObjectAccess::anchors(host))
            delete host;
    }
}

namespace {

[[noreturn]] void fatalHandler(void*, const char* message)
{
    // Every entry into the engine is a protected call, so only an internal fault of the engine gets here.
    qCCritical(orvelLoggingCategory, "Script engine fatal error: %s", message ? message : "(no message)");
    std::abort();
}

} // namespace

// ---- Life ----

EngineHeap::EngineHeap()
{
    m_base = duk_create_heap(&EngineHeap::allocate, &EngineHeap::reallocate, &EngineHeap::release, this, &fatalHandler);
    if (!m_base) {
        qCCritical(orvelLoggingCategory, "Script engine: the heap could not be created");
        std::abort();
    }
    // The two arrays every pin and anchor writes are held by the stash and reached by address: a lookup
    // on the stash would turn the slot number into a string key each time.
    duk_push_heap_stash(m_base);
    duk_push_array(m_base);
    m_anchorArray = duk_get_heapptr(m_base, -1);
    duk_put_prop_index(m_base, -2, AnchorArray);
    duk_push_array(m_base);
    m_pinArray = duk_get_heapptr(m_base, -1);
    duk_put_prop_index(m_base, -2, PinArray);
    duk_pop(m_base);
    setUpHostSupport();
}

EngineHeap::~EngineHeap()
{
    duk_destroy_heap(m_base);
    releaseOrphanedHosts();
}

EngineHeap* EngineHeap::instance()
{
    if (!s_current) {
        assertGuiThread();
        s_current = new EngineHeap;
    }
    return s_current;
}

void EngineHeap::destroy(bool logLeaks)
{
    EngineHeap* heap = s_current;
    if (!heap)
        return;
    if (logLeaks && heap->m_pinnedObjects > 0)
        qCWarning(orvelLoggingCategory, "Script engine shut down with %d pinned script objects still held",
            heap->m_pinnedObjects);
    // The C++ sides outlive the heap as detached handles: a value still holding one releases it later
    // without touching the engine.
    const QList<JSObject*> handles = heap->m_handles.values();
    heap->m_handles.clear();
    for (JSObject* handle : handles) {
        handle->m_engineObject = nullptr;
        handle->m_pinSlot = -1;
    }
    for (Interpreter* interpreter : std::as_const(heap->m_interpreters)) {
        interpreter->d_func()->thread = nullptr;
        interpreter->d_func()->threadSlot = -1;
        interpreter->d_func()->helpers.clear();
        interpreter->globalExec()->setContext(nullptr);
    }
    heap->m_threadOwners.clear();
    heap->m_lastThread = nullptr;
    heap->m_retiredThreads.clear();
    heap->m_interpreters.clear();
    heap->m_anchored.clear();
    s_current = nullptr;
    ++s_generation;
    // Runs every finalizer still pending, so nothing the engine holds outlives it.
    delete heap;
    for (JSObject* handle : handles) {
        if (!handle->m_pins && !handle->m_anchors)
            handle->lastReferenceGone();
    }
}

bool EngineHeap::collect()
{
    const std::size_t bytesBefore = m_bytes;
    const std::size_t handlesBefore = liveHandles() + hostObjects();
    // Each interpreter marks what it keeps through the collection first. A copy: marking may free objects
    // whose destructors end interpreters.
    const QVector<Interpreter*> interpreters = m_interpreters;
    for (Interpreter* interpreter : interpreters) {
        if (m_interpreters.contains(interpreter))
            interpreter->mark(true);
    }
    duk_gc(m_base, 0);
    if (m_entries.empty())
        releaseOrphanedHosts();
    return m_bytes < bytesBefore || liveHandles() + hostObjects() < handlesBefore;
}

void EngineHeap::reportFailure(ExecState* exec, duk_context* ctx, duk_idx_t errorIndex)
{
    if (m_questionOpen || m_stopping > 0) {
        exec->setCompletionType(Interrupted);
        return;
    }
    if (errorIndex == -1)
        replaceCapFailure(ctx);
    exec->setException(toValue(ctx, errorIndex));
}

void EngineHeap::replaceCapFailure(duk_context* ctx)
{
    if (!m_capRefused)
        return;
    m_capRefused = false;
    if (!duk_is_error(ctx, -1) || duk_get_error_code(ctx, -1) != DUK_ERR_ERROR)
        return;
    duk_get_prop_string(ctx, -1, "message");
    const char* message = duk_get_string(ctx, -1);
    const bool allocationFailed = message && std::strcmp(message, "alloc failed") == 0;
    duk_pop(ctx);
    if (!allocationFailed)
        return;
    // The page may still hold everything it built, so the new error gets a little room above the cap.
    duk_gc(ctx, 0);
    const std::size_t cap = s_memoryCap;
    s_memoryCap = std::max(cap, m_bytes) + 256 * 1024;
    const duk_int_t rc = duk_safe_call(
        ctx,
        [](duk_context* ctx, void*) -> duk_ret_t {
            duk_push_error_object_raw(
                ctx, DUK_ERR_RANGE_ERROR, nullptr, 0, "out of memory: the script heap reached its limit");
            return 1;
        },
        nullptr, 0, 1);
    s_memoryCap = cap;
    if (rc == DUK_EXEC_SUCCESS)
        duk_replace(ctx, -2);
    else
        duk_pop(ctx);
}

// ---- Native stack ----

namespace {

// Room kept for the engine's own error handling and for the frames of the natives it calls; the
// sanitizers make frames several times larger.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t stackReserve = 1024 * 1024;
#else
constexpr std::size_t stackReserve = 256 * 1024;
#endif

// The engine runs on the GUI thread only, so one record serves; it is not thread-local because the check runs
// at every call and thread-local storage in a shared library costs a lookup each time.
struct StackBounds {
    pthread_t thread {};
    char* low = nullptr;
};

StackBounds s_stack;

} // namespace

} // namespace Sarv

int sarv_native_stack_check(void)
{
    using namespace Sarv;
    if (!s_stack.low || !pthread_equal(s_stack.thread, pthread_self())) {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) != 0)
            return 0;
        void* address = nullptr;
        std::size_t size = 0;
        pthread_attr_getstack(&attributes, &address, &size);
        pthread_attr_destroy(&attributes);
        s_stack.low = static_cast<char*>(address);
        s_stack.thread = pthread_self();
    }
    // The frame address is on the real stack also when the sanitizer moves locals to a fake one.
    char* here = static_cast<char*>(__builtin_frame_address(0));
    return here < s_stack.low + stackReserve ? 1 : 0;
}

namespace Sarv {

// ---- Public face ----

void Heap::shutdown()
{
    EngineHeap::destroy(true);
}

bool Heap::exists()
{
    return EngineHeap::current();
}

void Heap::setMemoryCap(std::size_t bytes)
{
    EngineHeap::s_memoryCap = bytes;
}

std::size_t Heap::memoryCap()
{
    return EngineHeap::s_memoryCap;
}

std::size_t Heap::allocatedBytes()
{
    EngineHeap* heap = EngineHeap::current();
    return heap ? heap->bytes() : 0;
}

int EngineHeap::enterScope()
{
    ++s_scopeDepth;
    return s_current ? s_current->anchorTop() : 0;
}

void EngineHeap::leaveScope(int anchorTop, int generation)
{
    --s_scopeDepth;
    // A heap made inside the scope holds only anchors of this scope and the ones inside it.
    if (s_current)
        s_current->unwindAnchors(generation == s_generation ? anchorTop : 0);
}

EntryScope::EntryScope()
    : m_generation(EngineHeap::generation())
{
    m_anchorTop = EngineHeap::enterScope();
}

EntryScope::~EntryScope()
{
    EngineHeap::leaveScope(m_anchorTop, m_generation);
    if (EngineHeap::scopeDepth() == 0)
        EngineHeap::destroyIfIdle();
}

LocalScope::LocalScope()
    : m_generation(EngineHeap::generation())
{
    m_anchorTop = EngineHeap::enterScope();
}

LocalScope::~LocalScope()
{
    EngineHeap::leaveScope(m_anchorTop, m_generation);
}

} // namespace Sarv
