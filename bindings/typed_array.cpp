/*
 * Gives scripts typed number views over the bytes of an array buffer, as templates instantiated at
 * the end for eight element types. A constructor call checks the requested range or size, makes a
 * buffer where none was passed, and builds the view; subarray builds further views on the same
 * buffer. Access by index goes through element and storeElement, which copy bytes between the
 * buffer and a number, and set copies whole runs. The view only asserts its range, so code that
 * creates one must have checked it first.
 */
#include "bindings/typed_array.h"

#include "core/document_impl.h"
#include "platform/sarv/error.h"
#include "platform/sarv/list.h"
#include "platform/sarv/native_object.h"
#include "platform/sarv/property_slot.h"

#include "typed_array_constructor.table.h"
#include "typed_array_proto.table.h"
#include "typed_array_view.table.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Sarv {

// Defines the class info of a view and of its prototype for one element type. The type checks in
// callAsFunction, set and construct ask for the view's info, so an Int8 view does not pass for a
// Uint8 one.
#define ORVEL_DEFINE_TYPED_ARRAY_INFO(Name)                                                                            \
    const ClassInfo ArrayBufferView##Name::info = {"ArrayBuffer" #Name, nullptr, &ArrayBufferViewTable, nullptr};      \
    const ClassInfo ArrayBufferViewProto##Name::info                                                                   \
        = {"ArrayBuffer" #Name, nullptr, &ArrayBufferViewProtoTable, nullptr};

ORVEL_DEFINE_TYPED_ARRAY_INFO(Int8)
ORVEL_DEFINE_TYPED_ARRAY_INFO(Uint8)
ORVEL_DEFINE_TYPED_ARRAY_INFO(Int16)
ORVEL_DEFINE_TYPED_ARRAY_INFO(Uint16)
ORVEL_DEFINE_TYPED_ARRAY_INFO(Int32)
ORVEL_DEFINE_TYPED_ARRAY_INFO(Uint32)
ORVEL_DEFINE_TYPED_ARRAY_INFO(Float32)
ORVEL_DEFINE_TYPED_ARRAY_INFO(Float64)

#undef ORVEL_DEFINE_TYPED_ARRAY_INFO

namespace {

const Identifier& bufferSlot()
{
    static const Identifier name = Identifier::hidden("ArrayBufferView.buffer");
    return name;
}

// Truncates toward zero and clamps to the 32-bit range; NaN gives 0. The bounds are tested before
// the cast because casting an out-of-range double to an integer is undefined in C++. So -3.9 gives
// -3 and 1e10 gives 2147483647.
int32_t saturatedInt32(double number)
{
    if (std::isnan(number))
        return 0;
    number = std::trunc(number);
    if (number >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (number <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return int32_t(number);
}

// Everything at or below zero gives 0, so -1 is stored as 0 here, while the unsigned 8- and 16-bit
// types, which go through saturatedInt32, turn it into 255 and 65535.
uint32_t saturatedUint32(double number)
{
    if (std::isnan(number) || number <= 0)
        return 0;
    number = std::trunc(number);
    if (number >= 4294967295.0)
        return std::numeric_limits<uint32_t>::max();
    return uint32_t(number);
}

void throwRangeError(ExecState* exec, const QString& message)
{
    throwError(exec, RangeError, UString(message));
}

} // namespace

// Keeps the low byte of the saturated value: 200 becomes -56 and 300 becomes 44. 1e10 saturates to
// 0x7FFFFFFF first, and its low byte 0xFF reads as -1.
template <> signed char typedArrayElementFromNumber<signed char>(double number)
{
    return static_cast<signed char>(uint8_t(uint32_t(saturatedInt32(number)) & 0xFFu));
}
template <> unsigned char typedArrayElementFromNumber<unsigned char>(double number)
{
    return static_cast<unsigned char>(uint32_t(saturatedInt32(number)) & 0xFFu);
}
// The same with the low 16 bits: 40000 becomes -25536 and 70000 becomes 4464.
template <> short typedArrayElementFromNumber<short>(double number)
{
    return static_cast<short>(uint16_t(uint32_t(saturatedInt32(number)) & 0xFFFFu));
}
template <> unsigned short typedArrayElementFromNumber<unsigned short>(double number)
{
    return static_cast<unsigned short>(uint32_t(saturatedInt32(number)) & 0xFFFFu);
}
template <> int typedArrayElementFromNumber<int>(double number)
{
    return saturatedInt32(number);
}
template <> unsigned int typedArrayElementFromNumber<unsigned int>(double number)
{
    return saturatedUint32(number);
}
template <> float typedArrayElementFromNumber<float>(double number)
{
    // Beyond the float range the nearest value is the largest float or, past half a unit above it, the
    // infinity; the plain cast would be undefined there.
    if (std::isfinite(number) && std::fabs(number) > double(FLT_MAX)) {
        // Halfway between FLT_MAX and 2 to the power 128. A tie goes to infinity, hence the >=
        // below; 3.4028235e38 lies under the bound and becomes FLT_MAX.
        const double roundsToInfinity = 3.4028235677973366e38;
        const float magnitude
            = std::fabs(number) >= roundsToInfinity ? std::numeric_limits<float>::infinity() : FLT_MAX;
        return number < 0 ? -magnitude : magnitude;
    }
    return float(number);
}
template <> double typedArrayElementFromNumber<double>(double number)
{
    return number;
}

// ---- View ----

template <class T, class Proto>
ArrayBufferView<T, Proto>::ArrayBufferView(
    ExecState* exec, ArrayBuffer* buffer, uint64_t byteOffset, uint64_t byteLength)
    : JSObject(JSValue(Proto::self(exec)))
    , m_buffer(buffer)
    , m_byteOffset(byteOffset)
    , m_byteLength(byteLength)
    , m_length(byteLength / elementSize)
    , m_data(buffer->data() ? buffer->data() + byteOffset : nullptr)
{
    // The test subtracts instead of adding offset and length, so huge values cannot wrap round and
    // pass.
    Q_ASSERT(byteOffset <= buffer->byteLength() && byteLength <= buffer->byteLength() - byteOffset);
    // m_buffer and m_data are plain pointers; without this slot they would dangle once the buffer
    // was collected.
    setHiddenSlot(bufferSlot(), JSValue(buffer));
}

// Does not check the index: callers test isValidIndex first. The bytes go through memcpy because a
// view may start at any byte, such as an Int32 view at offset 1, where reading through a T pointer
// would be misaligned.
template <class T, class Proto> JSValue ArrayBufferView<T, Proto>::element(uint64_t index) const
{
    T value;
    std::memcpy(&value, m_data + index * elementSize, elementSize);
    return jsNumber(double(value));
}

template <class T, class Proto> void ArrayBufferView<T, Proto>::storeElement(uint64_t index, const JSValue& value)
{
    // Strings and objects are not converted, so a store runs no script and the bound tested here
    // still holds at the copy.
    if (!isValidIndex(index) || !value.isNumber())
        return;
    const T stored = typedArrayElementFromNumber<T>(value.getNumber());
    std::memcpy(m_data + index * elementSize, &stored, elementSize);
}

namespace {

// An element name: an array index in the strict sense, the all-ones value excluded.
bool elementIndex(const Identifier& name, unsigned& index)
{
    bool ok = false;
    index = name.toStrictUInt32(&ok);
    return ok && index != 0xFFFFFFFFu;
}

} // namespace

template <class T, class Proto>
bool ArrayBufferView<T, Proto>::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // Element names come first, then the table, then the own map. A value stored under a name of
    // the table therefore never hides the view's own answer.
    unsigned index = 0;
    if (elementIndex(name, index))
        return getOwnPropertySlot(exec, index, slot);
    if (const HashEntry* entry = Lookup::findEntry(&ArrayBufferViewTable, name)) {
        slot.setValueSlot(this, getValueProperty(exec, entry->value));
        return true;
    }
    return JSObject::getOwnPropertySlot(exec, name, slot);
}

template <class T, class Proto>
bool ArrayBufferView<T, Proto>::getOwnPropertySlot(ExecState*, unsigned index, PropertySlot& slot)
{
    // An index outside the view is no property at all: the own map is not asked for it.
    if (!isValidIndex(index))
        return false;
    slot.setValueSlot(this, element(index));
    return true;
}

template <class T, class Proto>
void ArrayBufferView<T, Proto>::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    // An index outside the view ends here too: the write is dropped instead of becoming an
    // ordinary property that getOwnPropertySlot would not find.
    unsigned index = 0;
    if (elementIndex(name, index)) {
        storeElement(index, value);
        return;
    }
    JSObject::put(exec, name, value, attr);
}

template <class T, class Proto>
void ArrayBufferView<T, Proto>::put(ExecState*, unsigned index, const JSValue& value, int)
{
    storeElement(index, value);
}

template <class T, class Proto>
void ArrayBufferView<T, Proto>::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    for (uint64_t i = 0; i < m_length; ++i)
        names.add(Identifier::from(unsigned(i)));
    JSObject::getOwnPropertyNames(exec, names, mode);
}

// Answers from values fixed when the view was built. ByteLength need not be Length times the
// element size: an Int32 view over all of a 10-byte buffer answers 10 and 2, since the two bytes
// left over make no element.
template <class T, class Proto> JSValue ArrayBufferView<T, Proto>::getValueProperty(ExecState*, int token) const
{
    switch (token) {
    case ArrayBufferViewToken::Buffer:
        return JSValue(m_buffer);
    case ArrayBufferViewToken::ByteLength:
        return jsNumber(double(m_byteLength));
    case ArrayBufferViewToken::ByteOffset:
        return jsNumber(double(m_byteOffset));
    case ArrayBufferViewToken::Length:
        return jsNumber(double(m_length));
    }
    return jsUndefined();
}

// ---- Prototype and methods ----

template <class T, class View>
ArrayBufferViewProto<T, View>::ArrayBufferViewProto(ExecState* exec)
    : JSObject(JSValue(ObjectPrototype::self(exec)))
{
}

// The static name exists once per instantiation, so each element type has a prototype under its
// own key, and the views and constructors of that type meet in the same object.
template <class T, class View> JSObject* ArrayBufferViewProto<T, View>::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden((QByteArray(View::info.className) + ".prototype").constData());
    return cacheGlobalObject<typename View::Prototype>(exec, name);
}

template <class T, class View>
bool ArrayBufferViewProto<T, View>::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<ArrayBufferViewProtoFunc<T, View>, JSObject>(
        exec, &ArrayBufferViewProtoTable, this, name, slot);
}

template <class T, class View>
ArrayBufferViewProtoFunc<T, View>::ArrayBufferViewProtoFunc(
    ExecState* exec, const Identifier& name, int token, int params)
    : DOMFunction(exec, name, token, params)
{
}

// The type check must come before the cast: script can call the function with another object as
// this, and set and subarray use the result as a View without looking again.
template <class T, class View>
JSValue ArrayBufferViewProtoFunc<T, View>::callAsFunction(ExecState* exec, JSObject* thisObj, const List& args)
{
    if (!checkThisObject(exec, thisObj, &View::info))
        return exec->exception();
    View* view = static_cast<View*>(thisObj);
    switch (token()) {
    case ArrayBufferViewToken::Set:
        set(exec, view, args);
        return jsUndefined();
    case ArrayBufferViewToken::Subarray:
        return subarray(exec, view, args);
    }
    return jsUndefined();
}

// Copies from a view of the same type or from a script array; other objects, a view of another
// type included, are ignored. The range is checked before the first write, so a set that does not
// fit changes nothing: with 8 elements in the target, offset 6 and 3 source elements, 9 is over 8
// and the exception is raised.
template <class T, class View>
void ArrayBufferViewProtoFunc<T, View>::set(ExecState* exec, View* target, const List& args)
{
    JSObject* source = args[0].getObject();
    if (!source)
        return;
    // The offset is where writing starts in this view, in elements; the source is read from its start.
    const double offset = positiveCountArgument(args[1]);
    if (source->inherits(&View::info)) {
        const View* from = static_cast<const View*>(source);
        // Compared in double, so a huge offset is refused before it is cast to an integer.
        if (offset + double(from->length()) > double(target->length())) {
            raiseDOMException(exec, 1);
            return;
        }
        // Views may share a buffer and overlap: memmove copies as if through a temporary.
        if (from->length())
            std::memmove(target->data() + uint64_t(offset) * View::elementSize, from->data(),
                from->length() * View::elementSize);
        return;
    }
    if (ArrayInstance::isArray(source)) {
        const unsigned count = ArrayInstance::length(exec, source);
        if (exec->hadException())
            return;
        if (offset + double(count) > double(target->length())) {
            raiseDOMException(exec, 1);
            return;
        }
        const uint64_t start = uint64_t(offset);
        for (unsigned i = 0; i < count; ++i)
            target->storeElement(start + i, ArrayInstance::getItem(exec, source, i));
    }
}

template <class T, class View>
JSValue ArrayBufferViewProtoFunc<T, View>::subarray(ExecState* exec, View* view, const List& args)
{
    // Clamped like a buffer's slice; an empty or reversed range gives an empty view.
    const uint64_t length = view->length();
    // The range counts elements from this view's start, so the view's byte offset is added back
    // below: on an Int16 view at byte 4 with 10 elements, subarray(2, 5) gives a view at byte 8
    // with 6 bytes. The bytes are shared, not copied.
    const uint64_t begin = clampedRangeArgument(args[0], length);
    const uint64_t end = args.size() >= 2 ? clampedRangeArgument(args[1], length) : length;
    // The view is built directly rather than through construct, where a count of 0 means the rest
    // of the buffer.
    const uint64_t count = end > begin ? end - begin : 0;
    return JSValue(
        new View(exec, view->buffer(), view->byteOffset() + begin * View::elementSize, count * View::elementSize));
}

// ---- Constructor ----

template <class T, class View>
ArrayBufferViewConstructorImp<T, View>::ArrayBufferViewConstructorImp(
    ExecState* exec, DOM::DocumentImpl* document, const char* globalName)
    : FunctionPrototype(exec, Identifier(globalName), 0)
    , m_document(document)
{
    if (m_document)
        m_document->ref();
}

template <class T, class View> ArrayBufferViewConstructorImp<T, View>::~ArrayBufferViewConstructorImp()
{
    if (m_document)
        m_document->deref();
}

template <class T, class View>
bool ArrayBufferViewConstructorImp<T, View>::getOwnPropertySlot(
    ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // Every name in this table answers the element size, so a constant with another value would
    // need a case of its own.
    if (Lookup::findEntry(&ArrayBufferViewConstructorTable, name)) {
        slot.setValueSlot(this, jsNumber(double(View::elementSize)));
        return true;
    }
    if (name == ExecState::propertyNames().prototype) {
        slot.setValueSlot(this, JSValue(View::Prototype::self(exec)));
        return true;
    }
    return FunctionPrototype::getOwnPropertySlot(exec, name, slot);
}

// Picks the form by the first argument: a number is a count, an object may be a buffer, a script
// array or a view of the same type, and anything else gives an empty view. Null is returned when
// the size or range is refused, the array's length cannot be read or no buffer is made.
template <class T, class View>
JSObject* ArrayBufferViewConstructorImp<T, View>::construct(ExecState* exec, const List& args)
{
    const JSValue first = args[0];
    const uint64_t size = View::elementSize;
    auto viewOverNewBuffer = [&](double count, const unsigned char* source) -> View* {
        // Tested in double before the cast, so a count whose byte size would overflow 64 bits is
        // refused as well.
        if (count * double(size) > double(ArrayBuffer::maximumByteLength)) {
            throwRangeError(exec,
                QStringLiteral("A typed array of %1 elements is above the limit of %2 bytes")
                    .arg(count, 0, 'f', 0)
                    .arg(ArrayBuffer::maximumByteLength));
            return nullptr;
        }
        const uint64_t byteLength = uint64_t(count) * size;
        ArrayBuffer* buffer = ArrayBuffer::create(exec, byteLength, byteLength ? source : nullptr);
        return buffer ? new View(exec, buffer, 0, byteLength) : nullptr;
    };

    if (first.isNumber())
        return viewOverNewBuffer(positiveCountArgument(first), nullptr);
    JSObject* object = first.getObject();
    if (!object)
        return viewOverNewBuffer(0, nullptr);
    if (ArrayBuffer::isBuffer(object)) {
        ArrayBuffer* buffer = static_cast<ArrayBuffer*>(object);
        // No view reaches outside its buffer: a range that does not fit is refused here rather than cut
        // down, so that every later element access, set and copy stays inside the storage.
        const double offset = positiveCountArgument(args[1]);
        const double count = positiveCountArgument(args[2]);
        const double available = double(buffer->byteLength());
        if (offset > available) {
            throwRangeError(exec,
                QStringLiteral("The offset %1 lies beyond the buffer of %2 bytes")
                    .arg(offset, 0, 'f', 0)
                    .arg(buffer->byteLength()));
            return nullptr;
        }
        // For Int32 on 16 bytes, offset 8 with 2 elements reaches 16 and fits; 3 elements reach 20
        // and are refused. The offset need not be a multiple of the element size.
        if (count > 0 && offset + count * double(size) > available) {
            throwRangeError(exec,
                QStringLiteral("%1 elements from offset %2 reach beyond the buffer of %3 bytes")
                    .arg(count, 0, 'f', 0)
                    .arg(offset, 0, 'f', 0)
                    .arg(buffer->byteLength()));
            return nullptr;
        }
        const uint64_t byteOffset = uint64_t(offset);
        // A length of 0 (absent, negative or no number) means the rest of the buffer.
        const uint64_t byteLength = count > 0 ? uint64_t(count) * size : buffer->byteLength() - byteOffset;
        return new View(exec, buffer, byteOffset, byteLength);
    }
    if (ArrayInstance::isArray(object)) {
        const unsigned count = ArrayInstance::length(exec, object);
        if (exec->hadException())
            return nullptr;
        // The view gets its full length first. Whatever reading the elements does to the array,
        // storeElement checks each index against this view.
        View* view = viewOverNewBuffer(double(count), nullptr);
        if (!view)
            return nullptr;
        for (unsigned i = 0; i < count; ++i)
            view->storeElement(i, ArrayInstance::getItem(exec, object, i));
        return view;
    }
    if (object->inherits(&View::info)) {
        // The element type is the same, so the bytes are copied into a new buffer without
        // conversion.
        const View* source = static_cast<const View*>(object);
        return viewOverNewBuffer(double(source->length()), source->data());
    }
    return viewOverNewBuffer(0, nullptr);
}

// The member templates are defined in this file only, so each type must be instantiated here for
// other files to link. A new element type needs a line here, one in the class info list above, one
// in the header, and its own typedArrayElementFromNumber, which has no general definition.
#define ORVEL_INSTANTIATE_TYPED_ARRAY(Name, Type)                                                                      \
    template class ArrayBufferView<Type, ArrayBufferViewProto##Name>;                                                  \
    template class ArrayBufferViewProto<Type, ArrayBufferView##Name>;                                                  \
    template class ArrayBufferViewProtoFunc<Type, ArrayBufferView##Name>;                                              \
    template class ArrayBufferViewConstructorImp<Type, ArrayBufferView##Name>;

ORVEL_INSTANTIATE_TYPED_ARRAY(Int8, signed char)
ORVEL_INSTANTIATE_TYPED_ARRAY(Uint8, unsigned char)
ORVEL_INSTANTIATE_TYPED_ARRAY(Int16, short)
ORVEL_INSTANTIATE_TYPED_ARRAY(Uint16, unsigned short)
ORVEL_INSTANTIATE_TYPED_ARRAY(Int32, int)
ORVEL_INSTANTIATE_TYPED_ARRAY(Uint32, unsigned int)
ORVEL_INSTANTIATE_TYPED_ARRAY(Float32, float)
ORVEL_INSTANTIATE_TYPED_ARRAY(Float64, double)

#undef ORVEL_INSTANTIATE_TYPED_ARRAY

} // namespace Sarv
