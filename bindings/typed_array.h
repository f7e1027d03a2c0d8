#ifndef ORVEL_BINDINGS_TYPED_ARRAY_H
#define ORVEL_BINDINGS_TYPED_ARRAY_H

// Typed-array views: Int8Array and its seven siblings, one template over the element type. A view shows a
// fixed range of one array buffer's bytes as numbers of its type; every range lies inside its buffer, which
// the constructors check, so element access, set and subarray never reach outside a buffer's storage.

#include "bindings/array_buffer.h"

namespace Sarv {

struct ArrayBufferViewToken {
    enum { Buffer = 0, ByteLength = 1, ByteOffset = 2, Subarray = 3, Length = 4, Set = 5, BytesPerElement = 6 };
};

// One view. Proto is the per-type prototype class; the view keeps its buffer alive through a hidden slot,
// so a buffer shared by views that are otherwise unreachable is collected with them.
template <class T, class Proto> class ArrayBufferView : public JSObject {
public:
    using Prototype = Proto;
    using Element = T;
    static constexpr uint64_t elementSize = sizeof(T);

    // The range [byteOffset, byteOffset + byteLength) must lie inside the buffer.
    ArrayBufferView(ExecState* exec, ArrayBuffer* buffer, uint64_t byteOffset, uint64_t byteLength);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    bool getOwnPropertySlot(ExecState* exec, unsigned index, PropertySlot& slot) override;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    void put(ExecState* exec, unsigned index, const JSValue& value, int attr = None) override;
    void getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode) override;

    JSValue getValueProperty(ExecState* exec, int token) const;

    ArrayBuffer* buffer() const { return m_buffer; }
    uint64_t byteOffset() const { return m_byteOffset; }
    uint64_t byteLength() const { return m_byteLength; }
    uint64_t length() const { return m_length; }
    unsigned char* data() const { return m_data; }

    bool isValidIndex(uint64_t index) const { return index < m_length; }
    JSValue element(uint64_t index) const;
    // Stores a number converted to the element type; a non-number or an invalid index stores nothing.
    void storeElement(uint64_t index, const JSValue& value);

private:
    ArrayBuffer* m_buffer;
    uint64_t m_byteOffset;
    uint64_t m_byteLength;
    uint64_t m_length;
    unsigned char* m_data;
};

template <class T, class View> class ArrayBufferViewProto : public JSObject {
public:
    explicit ArrayBufferViewProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using JSObject::getOwnPropertySlot;
};

// set and subarray. A this of another type raises the binding base's type error.
template <class T, class View> class ArrayBufferViewProtoFunc : public DOMFunction {
public:
    ArrayBufferViewProtoFunc(ExecState* exec, const Identifier& name, int token, int params);
    JSValue callAsFunction(ExecState* exec, JSObject* thisObj, const List& args) override;

private:
    static void set(ExecState* exec, View* target, const List& args);
    static JSValue subarray(ExecState* exec, View* view, const List& args);
};

// The window's Int8Array and its siblings: constructed with new in the forms of a count, a buffer with an
// offset and a length, a script array or a view of the same type.
template <class T, class View> class ArrayBufferViewConstructorImp : public FunctionPrototype {
public:
    ~ArrayBufferViewConstructorImp() override;
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using JSObject::getOwnPropertySlot;
    bool implementsConstruct() const override { return true; }
    JSObject* construct(ExecState* exec, const List& args) override;
    using JSObject::construct;
    // Each read of the window's property makes a new constructor: instanceof goes through the shared
    // per-type prototype its "prototype" answers, so a view made by any of them is an instance of all.
    bool implementsHasInstance() const override { return true; }

protected:
    ArrayBufferViewConstructorImp(ExecState* exec, DOM::DocumentImpl* document, const char* globalName);

private:
    DOM::DocumentImpl* m_document;
};

#define ORVEL_DECLARE_TYPED_ARRAY(Name, Type)                                                                          \
    class ArrayBufferViewProto##Name;                                                                                  \
    class ArrayBufferView##Name : public ArrayBufferView<Type, ArrayBufferViewProto##Name> {                           \
    public:                                                                                                            \
        static const ClassInfo info;                                                                                   \
        const ClassInfo* classInfo() const override { return &info; }                                                  \
        using ArrayBufferView::ArrayBufferView;                                                                        \
    };                                                                                                                 \
    class ArrayBufferViewProto##Name : public ArrayBufferViewProto<Type, ArrayBufferView##Name> {                      \
    public:                                                                                                            \
        static const ClassInfo info;                                                                                   \
        const ClassInfo* classInfo() const override { return &info; }                                                  \
        using ArrayBufferViewProto::ArrayBufferViewProto;                                                              \
    };                                                                                                                 \
    class ArrayBufferConstructorImp##Name : public ArrayBufferViewConstructorImp<Type, ArrayBufferView##Name> {        \
    public:                                                                                                            \
        ArrayBufferConstructorImp##Name(ExecState* exec, DOM::DocumentImpl* document)                                  \
            : ArrayBufferViewConstructorImp(exec, document, #Name "Array")                                             \
        {                                                                                                              \
        }                                                                                                              \
    };

ORVEL_DECLARE_TYPED_ARRAY(Int8, signed char)
ORVEL_DECLARE_TYPED_ARRAY(Uint8, unsigned char)
ORVEL_DECLARE_TYPED_ARRAY(Int16, short)
ORVEL_DECLARE_TYPED_ARRAY(Uint16, unsigned short)
ORVEL_DECLARE_TYPED_ARRAY(Int32, int)
ORVEL_DECLARE_TYPED_ARRAY(Uint32, unsigned int)
ORVEL_DECLARE_TYPED_ARRAY(Float32, float)
ORVEL_DECLARE_TYPED_ARRAY(Float64, double)

#undef ORVEL_DECLARE_TYPED_ARRAY

// The number an element store keeps, converted as the element type stores it: integers truncated and
// saturated (the 8- and 16-bit types then keep the low bits of the saturated 32-bit value), floats rounded
// to the nearest value of the type.
template <class T> T typedArrayElementFromNumber(double number);

} // namespace Sarv

#endif
