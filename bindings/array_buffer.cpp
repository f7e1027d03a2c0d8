/*
 * Creates the byte stores that scripts hold, within a fixed size limit and the page's memory
 * budget. Both script entrances, construction with new and the copying method, first reduce their
 * arguments to whole byte counts, then end in the three-argument create, which does the allocating
 * and charging. The destructor gives the same number of bytes back, so a buffer's length must not
 * change during its life. A refusal leaves an error pending on the ExecState and reaches the
 * caller as null, or as undefined from the copying method.
 */
#include "bindings/array_buffer.h"

#include "bindings/script_interpreter.h"
#include "core/document_impl.h"
#include "core/memory_budget.h"
#include "platform/sarv/error.h"
#include "platform/sarv/list.h"
#include "platform/sarv/property_slot.h"

#include "array_buffer.table.h"
#include "array_buffer_proto.table.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Sarv {

const ClassInfo ArrayBuffer::info = {"ArrayBuffer", nullptr, &ArrayBufferTable, nullptr};
const ClassInfo ArrayBufferProto::info = {"ArrayBuffer", nullptr, &ArrayBufferProtoTable, nullptr};

double positiveCountArgument(const JSValue& value)
{
    if (!value.isNumber())
        return 0;
    const double number = value.getNumber();
    // Written as a negated comparison so that NaN, which compares false with everything, gives 0
    // as well.
    if (!(number > 0) || std::isinf(number))
        return 0;
    // A positive fraction can still end as 0: 2.9 gives 2, 0.5 gives 0.
    return std::trunc(number);
}

uint64_t clampedRangeArgument(const JSValue& value, uint64_t length)
{
    double position = value.isNumber() ? value.getNumber() : 0;
    // NaN has to go before the comparisons below: it would fail both of them and reach the integer
    // cast, which is undefined for it.
    if (std::isnan(position))
        position = 0;
    position = std::trunc(position);
    const double whole = double(length);
    // Against a length of 10, -3 becomes 7, while -20 becomes -10 and is raised to 0.
    if (position < 0)
        position = std::max(0.0, position + whole);
    // The comparison is made in double, so infinity and huge numbers give length and the cast only
    // sees values below it.
    return position >= whole ? length : uint64_t(position);
}

// ---- ArrayBuffer ----

ArrayBuffer::ArrayBuffer(ExecState* exec, uint64_t byteLength, std::unique_ptr<unsigned char[]> data)
    : JSObject(JSValue(ArrayBufferProto::self(exec)))
    , m_byteLength(byteLength)
    , m_data(std::move(data))
{
}

ArrayBuffer* ArrayBuffer::create(ExecState* exec, uint64_t byteLength)
{
    return create(exec, byteLength, nullptr);
}

ArrayBuffer* ArrayBuffer::create(ExecState* exec, uint64_t byteLength, const unsigned char* source)
{
    if (byteLength > maximumByteLength) {
        throwError(exec, RangeError,
            UString(QStringLiteral("Array buffer of %1 bytes is above the limit of %2 bytes")
                        .arg(byteLength)
                        .arg(maximumByteLength)));
        return nullptr;
    }
    ScriptInterpreter* interpreter = ScriptInterpreter::of(exec);
    // Without an interpreter or a budget, only the fixed limit and the allocation itself can
    // refuse.
    DOM::MemoryBudget* budget = interpreter ? interpreter->memoryBudget() : nullptr;
    // Buffers the page let go of may still wait for the collector; they are freed before the page is told no.
    if (budget && !budget->admits(byteLength))
        interpreter->collect();
    // Asked a second time because destroyed buffers release their bytes to the budget. The
    // collection may run while source points into another buffer, as it does for splice, so the
    // caller must keep that buffer alive.
    if (budget && !budget->admits(byteLength)) {
        throwError(exec, RangeError,
            UString(QStringLiteral("Out of memory: an array buffer of %1 bytes is past the page's limit of %2 bytes")
                        .arg(byteLength)
                        .arg(budget->limit())));
        return nullptr;
    }
    std::unique_ptr<unsigned char[]> data;
    if (byteLength) {
        // The trailing parentheses zero the bytes; the copying branch leaves them out since memcpy
        // overwrites the whole block. With nothrow a failure is a null pointer, which becomes a
        // script error below.
        data.reset(
            source ? new (std::nothrow) unsigned char[byteLength] : new (std::nothrow) unsigned char[byteLength]());
        if (!data) {
            throwError(exec, RangeError,
                UString(QStringLiteral("Out of memory for an array buffer of %1 bytes").arg(byteLength)));
            return nullptr;
        }
        if (source)
            std::memcpy(data.get(), source, byteLength);
    }
    ArrayBuffer* buffer = new ArrayBuffer(exec, byteLength, std::move(data));
    // Charged only once the object exists, so the failure paths above have nothing to undo. The
    // reference keeps the budget alive until the destructor runs. Empty buffers take neither
    // charge nor reference.
    if (budget && byteLength) {
        budget->ref();
        budget->charge(byteLength);
        buffer->m_budget = budget;
    }
    return buffer;
}

ArrayBuffer::~ArrayBuffer()
{
    if (m_budget) {
        // Released before the deref, which may drop the last reference to the budget.
        m_budget->release(m_byteLength);
        m_budget->deref();
    }
}

bool ArrayBuffer::isBuffer(const JSObject* object)
{
    return object && object->inherits(&info);
}

bool ArrayBuffer::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<ArrayBuffer, JSObject>(exec, &ArrayBufferTable, this, name, slot);
}

JSValue ArrayBuffer::getValueProperty(ExecState*, int token) const
{
    return token == ByteLength ? jsNumber(double(m_byteLength)) : jsUndefined();
}

JSValue ArrayBuffer::callMethod(ExecState* exec, ArrayBuffer* self, int token, const List& args)
{
    if (token != Splice)
        return jsUndefined();
    // A range reaching past either end is cut to the buffer, as slice does everywhere; an empty or reversed
    // one copies nothing.
    const uint64_t length = self->byteLength();
    const uint64_t begin = clampedRangeArgument(args[0], length);
    // A missing end means the whole length, but an end passed as undefined is no number, gives 0
    // and so copies nothing.
    const uint64_t end = args.size() >= 2 ? clampedRangeArgument(args[1], length) : length;
    const uint64_t count = end > begin ? end - begin : 0;
    // For a length of 10, the arguments 2 and -3 give begin 2, end 7 and a copy of bytes 2 to 6. A
    // count of 0 passes null, which avoids arithmetic on the null data of an empty buffer.
    ArrayBuffer* copy = create(exec, count, count ? self->data() + begin : nullptr);
    return copy ? JSValue(copy) : jsUndefined();
}

// ---- Prototype and methods ----

ArrayBufferProto::ArrayBufferProto(ExecState* exec)
    : JSObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* ArrayBufferProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("ArrayBuffer.prototype");
    return cacheGlobalObject<ArrayBufferProto>(exec, name);
}

bool ArrayBufferProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<ArrayBufferProtoFunc, JSObject>(exec, &ArrayBufferProtoTable, this, name, slot);
}

ArrayBufferProtoFunc::ArrayBufferProtoFunc(ExecState* exec, const Identifier& name, int token, int params)
    : DOMFunction(exec, name, token, params)
{
}

JSValue ArrayBufferProtoFunc::callAsFunction(ExecState* exec, JSObject* thisObj, const List& args)
{
    // Scripts can call the method on any object; this test is what makes the static_cast below
    // valid.
    if (!ArrayBuffer::isBuffer(thisObj)) {
        throwError(exec, TypeError);
        return jsUndefined();
    }
    return ArrayBuffer::callMethod(exec, static_cast<ArrayBuffer*>(thisObj), token(), args);
}

// ---- Constructor ----

ArrayBufferConstructorImp::ArrayBufferConstructorImp(ExecState* exec, DOM::DocumentImpl* document)
    // Callable underneath, so that the engine lets scripts use it with new.
    : JSObject(JSValue(ObjectPrototype::self(exec)), ObjectFace::ExoticCallable)
    , m_document(document)
{
    if (m_document)
        m_document->ref();
}

ArrayBufferConstructorImp::~ArrayBufferConstructorImp()
{
    if (m_document)
        m_document->deref();
}

JSObject* ArrayBufferConstructorImp::construct(ExecState* exec, const List& args)
{
    const double length = positiveCountArgument(args[0]);
    // Compared as double before the cast in the last line, since a length such as 1e300 does not
    // fit uint64_t. The message prints it in plain digits, without an exponent.
    if (length > double(ArrayBuffer::maximumByteLength)) {
        throwError(exec, RangeError,
            UString(QStringLiteral("Array buffer of %1 bytes is above the limit of %2 bytes")
                        .arg(length, 0, 'f', 0)
                        .arg(ArrayBuffer::maximumByteLength)));
        return nullptr;
    }
    return ArrayBuffer::create(exec, uint64_t(length));
}

} // namespace Sarv
