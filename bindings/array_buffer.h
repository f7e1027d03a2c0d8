#ifndef ORVEL_BINDINGS_ARRAY_BUFFER_H
#define ORVEL_BINDINGS_ARRAY_BUFFER_H

// Raw binary storage for scripts: the ArrayBuffer objects, their prototype with the copying method and the
// window's ArrayBuffer constructor. A buffer's bytes are read and written only through typed-array views.

#include "bindings/dom_object.h"

#include <cstdint>
#include <memory>

namespace DOM {
class DocumentImpl;
class MemoryBudget;
} // namespace DOM

namespace Sarv {

class ArrayBuffer : public JSObject {
public:
    enum { ByteLength = 0, Splice = 1 };

    // No buffer grows past this: a page asking for more gets a RangeError, never a half-made object or an
    // allocation that takes the process down.
    static constexpr uint64_t maximumByteLength = uint64_t(256) * 1024 * 1024;

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    // A zero-filled buffer, or a copy of source's byteLength bytes. Null with a RangeError pending on exec
    // when the length is above the limit, when the page's memory budget cannot take it (all the buffers a
    // page holds count against it) or when it cannot be allocated.
    static ArrayBuffer* create(ExecState* exec, uint64_t byteLength);
    static ArrayBuffer* create(ExecState* exec, uint64_t byteLength, const unsigned char* source);
    // Whether object is a buffer (its class record is the buffers' or one below it).
    static bool isBuffer(const JSObject* object);

    uint64_t byteLength() const { return m_byteLength; }
    // Fixed for the buffer's life, so views may keep pointers into it; null for an empty buffer.
    unsigned char* data() const { return m_data.get(); }

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using JSObject::getOwnPropertySlot;
    JSValue getValueProperty(ExecState* exec, int token) const;

    // The copy of the byte range [begin, end) clamped to the buffer, as splice and slice make it.
    static JSValue callMethod(ExecState* exec, ArrayBuffer* self, int token, const List& args);

    ~ArrayBuffer() override;

private:
    ArrayBuffer(ExecState* exec, uint64_t byteLength, std::unique_ptr<unsigned char[]> data);

    uint64_t m_byteLength;
    std::unique_ptr<unsigned char[]> m_data;
    DOM::MemoryBudget* m_budget = nullptr; // charged with the bytes, referenced while they live
};

class ArrayBufferProto : public JSObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit ArrayBufferProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using JSObject::getOwnPropertySlot;
};

// A buffer method; a this that is no buffer is a TypeError without a message.
class ArrayBufferProtoFunc : public DOMFunction {
public:
    ArrayBufferProtoFunc(ExecState* exec, const Identifier& name, int token, int params);
    JSValue callAsFunction(ExecState* exec, JSObject* thisObj, const List& args) override;
};

// The window's ArrayBuffer: constructed with new, it makes a buffer of the length its first argument gives
// when that is a positive finite number, else an empty one.
class ArrayBufferConstructorImp : public JSObject {
public:
    ArrayBufferConstructorImp(ExecState* exec, DOM::DocumentImpl* document);
    ~ArrayBufferConstructorImp() override;
    bool implementsConstruct() const override { return true; }
    JSObject* construct(ExecState* exec, const List& args) override;
    using JSObject::construct;

private:
    DOM::DocumentImpl* m_document;
};

// The count a length, size or offset argument gives: a positive finite number truncated, anything else
// (other types included: there is no conversion) 0.
double positiveCountArgument(const JSValue& value);

// A begin or end argument of a copy or sub-range against a length: truncated (NaN and other types 0),
// counted from the end when negative, and clamped to 0..length.
uint64_t clampedRangeArgument(const JSValue& value, uint64_t length);

} // namespace Sarv

#endif
