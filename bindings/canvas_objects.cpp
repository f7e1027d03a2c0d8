/*
 * Exposes canvas gradients, patterns and image data to scripts, and turns script values into image
 * data. Gradient methods are looked up through a shared prototype, and callMethod converts the
 * arguments before the implementation object sees them. An image data wrapper builds its pixel
 * array in its own constructor; the array stores no pixels, so its reads and writes go straight
 * through the owner to the implementation. Wrapper and array point at each other with raw
 * pointers, and matching hidden slots make those links visible to the collector. Writes to the
 * array and copies from plain objects share one clamping conversion.
 */
#include "bindings/canvas_objects.h"

#include "bindings/script_interpreter.h"
#include "imageload/image_registry.h"
#include "platform/sarv/list.h"
#include "platform/sarv/property_slot.h"

#include "canvas_gradient_proto.table.h"
#include "canvas_image_data.table.h"

#include <cmath>

namespace Sarv {

namespace {

// A table without entries: CanvasPatternProto offers scripts no methods of its own.
const HashTable s_emptyTable = {2, 0, nullptr, 0};

const Identifier& pixelArraySlot()
{
    static const Identifier name = Identifier::hidden("ImageData.data");
    return name;
}

const Identifier& ownerSlot()
{
    static const Identifier name = Identifier::hidden("ImageDataArray.owner");
    return name;
}

// Tells an element index from an ordinary property name. 4294967295 parses as an unsigned 32-bit
// number but is rejected, because the largest array index is 4294967294; it is then handled as a
// plain name.
bool pixelIndex(const Identifier& name, unsigned& index)
{
    bool ok = false;
    index = name.toStrictUInt32(&ok);
    return ok && index != 0xFFFFFFFFu;
}

// The unsigned 32-bit value of a width, height or length property; false for anything that is not one,
// for 0 and when reading it raised.
bool positiveUInt32Property(ExecState* exec, JSObject* object, const Identifier& name, uint32_t& result)
{
    // The read can run a script getter, so the exception check has to come before the value is
    // used. The exception stays pending for the caller.
    const JSValue value = object->get(exec, name);
    if (exec->hadException())
        return false;
    return value.getUInt32(result) && result != 0;
}

} // namespace

const ClassInfo CanvasGradient::info = {"CanvasGradient", nullptr, nullptr, nullptr};
const ClassInfo CanvasGradientProto::info = {"CanvasGradientProto", nullptr, &CanvasGradientProtoTable, nullptr};
const ClassInfo CanvasPattern::info = {"CanvasPattern", nullptr, nullptr, nullptr};
const ClassInfo CanvasPatternProto::info = {"CanvasPatternProto", nullptr, &s_emptyTable, nullptr};
// The address of this object is the type test in imageDataFromValue: the cast there relies on
// inherits() matching it.
const ClassInfo CanvasImageData::info = {"ImageData", nullptr, &CanvasImageDataTable, nullptr};
const ClassInfo CanvasImageDataArray::info = {"ImageDataArray", nullptr, nullptr, nullptr};

using CanvasGradientFunction = DOMMethod<CanvasGradient>;

// ---- Gradient ----

CanvasGradient::CanvasGradient(ExecState* exec, DOM::CanvasGradientImpl* gradient)
    : DOMWrapperObject<DOM::CanvasGradientImpl>(CanvasGradientProto::self(exec), gradient)
{
}

JSValue CanvasGradient::callMethod(
    ExecState* exec, CanvasGradient* self, int token, const List& args, int& exceptionCode)
{
    if (token != AddColorStop)
        return jsUndefined();
    // Too few arguments are reported before any conversion, so no script code runs from the
    // arguments in that case.
    if (args.size() < 2) {
        exceptionCode = 9;
        return jsUndefined();
    }
    const double offset = args[0].toNumber(exec);
    const DOM::DOMString color = args[1].toString(exec).domString();
    // One check covers both conversions above; if either raised, the gradient is left without a
    // new stop.
    if (exec->hadException())
        return jsUndefined();
    // Out of the float range the offset is out of 0..1 all the same; no cast that could overflow.
    const float stop = std::isfinite(offset) && std::fabs(offset) <= 2.0 ? float(offset) : float(NAN);
    // An offset such as 1.5 still arrives here as 1.5, while 3 or infinity arrives as NaN. This
    // method does not judge the 0..1 range itself; it hands exceptionCode on with the call.
    self->impl()->addColorStop(stop, color, exceptionCode);
    return jsUndefined();
}

CanvasGradientProto::CanvasGradientProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* CanvasGradientProto::self(ExecState* exec)
{
    // The key under which cacheGlobalObject keeps the prototype. It must differ from the pattern
    // prototype's key, or the two would share one entry.
    static const Identifier name = Identifier::hidden("CanvasGradientProto.prototype");
    return cacheGlobalObject<CanvasGradientProto>(exec, name);
}

bool CanvasGradientProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<CanvasGradientFunction, DOMObject>(exec, &CanvasGradientProtoTable, this, name, slot);
}

// ---- Pattern ----

CanvasPattern::CanvasPattern(ExecState* exec, DOM::CanvasPatternImpl* pattern)
    : DOMWrapperObject<DOM::CanvasPatternImpl>(CanvasPatternProto::self(exec), pattern)
{
}

CanvasPatternProto::CanvasPatternProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* CanvasPatternProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("CanvasPatternProto.prototype");
    return cacheGlobalObject<CanvasPatternProto>(exec, name);
}

// ---- Image data ----

CanvasImageData::CanvasImageData(ExecState* exec, DOM::CanvasImageDataImpl* data)
    : DOMWrapperObject<DOM::CanvasImageDataImpl>(ObjectPrototype::self(exec), data)
    , m_array(nullptr)
{
    // The array's constructor reads the size through impl(), so the base class has to be
    // initialised with the data first, as it is here.
    m_array = new CanvasImageDataArray(exec, this);
    // m_array is a plain pointer that the collector does not follow; this slot is what keeps the
    // array alive as long as the wrapper.
    setHiddenSlot(pixelArraySlot(), JSValue(m_array));
}

bool CanvasImageData::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<CanvasImageData, DOMObject>(exec, &CanvasImageDataTable, this, name, slot);
}

void CanvasImageData::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    // The three are read-only: a script's write changes nothing and adds no own property.
    if (!(attr & Internal) && Lookup::findEntry(&CanvasImageDataTable, name))
        return;
    DOMObject::put(exec, name, value, attr);
}

void CanvasImageData::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    // The table's names are not stored as own properties, so the base class would not list them;
    // they are added here, ahead of the stored ones.
    addTableNames(&CanvasImageDataTable, names, mode);
    DOMObject::getOwnPropertyNames(exec, names, mode);
}

JSValue CanvasImageData::getValueProperty(ExecState*, int token) const
{
    switch (token) {
    case Width:
        return jsNumber(impl()->width());
    case Height:
        return jsNumber(impl()->height());
    case Data:
        // The same array object on every read, so a script that compares image.data with itself
        // gets true and properties it added to the array remain.
        return JSValue(m_array);
    }
    return jsUndefined();
}

JSObject* CanvasImageData::valueClone(Interpreter* target) const
{
    if (!target)
        return nullptr;
    DOM::CanvasImageDataImpl* copy = impl()->clone();
    // This reference holds the copy while the wrapper is made. After the deref below, the
    // wrapper's own reference keeps it.
    copy->ref();
    JSObject* wrapper = findOrMakeWrapper<CanvasImageData>(target->globalExec(), copy).getObject();
    copy->deref();
    return wrapper;
}

// ---- Pixel array ----

CanvasImageDataArray::CanvasImageDataArray(ExecState* exec, CanvasImageData* owner)
    : JSObject(JSValue(exec->lexicalInterpreter()->builtinArrayPrototype()))
    , m_length(unsigned(owner->impl()->width()) * unsigned(owner->impl()->height()) * 4u)
    , m_owner(owner)
{
    // Length is fixed at creation: a 300 by 150 image gives 300 * 150 * 4 = 180000.
    putDirect(ExecState::propertyNames().length, jsNumber(double(m_length)), ReadOnly | DontDelete);
    // The counterpart of the wrapper's slot: a script that keeps only the array still keeps
    // m_owner, which every element access goes through.
    setHiddenSlot(ownerSlot(), JSValue(owner));
}

// Expects index below m_length; the callers check that. Index 6, for example, is pixel 1 (6 / 4)
// and component 2 (6 % 4), its blue value.
JSValue CanvasImageDataArray::component(unsigned index) const
{
    const QColor color = m_owner->impl()->pixel(int(index / 4));
    switch (index % 4) {
    case 0:
        return jsNumber(color.red());
    case 1:
        return jsNumber(color.green());
    case 2:
        return jsNumber(color.blue());
    }
    return jsNumber(color.alpha());
}

bool CanvasImageDataArray::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    unsigned index = 0;
    // An index at or past the length goes on to the base lookup, where a property stored by put
    // under that number can be found.
    if (pixelIndex(name, index) && index < m_length) {
        slot.setValueSlot(this, component(index));
        return true;
    }
    return JSObject::getOwnPropertySlot(exec, name, slot);
}

bool CanvasImageDataArray::getOwnPropertySlot(ExecState* exec, unsigned index, PropertySlot& slot)
{
    if (index < m_length) {
        slot.setValueSlot(this, component(index));
        return true;
    }
    return JSObject::getOwnPropertySlot(exec, Identifier::from(index), slot);
}

void CanvasImageDataArray::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    unsigned index = 0;
    if (pixelIndex(name, index)) {
        put(exec, index, value, attr);
        return;
    }
    JSObject::put(exec, name, value, attr);
}

void CanvasImageDataArray::put(ExecState* exec, unsigned index, const JSValue& value, int attr)
{
    if (index < m_length) {
        // The conversion may run script code, so it is finished before the pixel is touched. The
        // stored byte is what a later read returns, not the value assigned.
        const unsigned char byte = clampPixelComponent(exec, value);
        m_owner->impl()->setChannel(int(index / 4), int(index % 4), byte);
        return;
    }
    // Past the end the array does not grow: the value becomes an ordinary property and m_length
    // stays as it is.
    JSObject::put(exec, Identifier::from(index), value, attr);
}

// ---- Conversions ----

unsigned char clampPixelComponent(ExecState* exec, const JSValue& value)
{
    if (value.isUndefined())
        return 0;
    const double number = value.toNumber(exec);
    if (std::isnan(number) || number < 0)
        return 0;
    if (number > 255)
        return 255;
    // Here number lies in 0..255, so the result fits a byte: 127.5 gives floor(128.0) = 128, 0.4
    // gives 0, and 255 gives floor(255.5) = 255.
    return static_cast<unsigned char>(std::floor(number + 0.5));
}

DOM::CanvasImageDataImpl* imageDataFromValue(ExecState* exec, const JSValue& value)
{
    JSObject* object = value.getObject();
    if (!object)
        return nullptr;
    // A real wrapper yields its own implementation, not a copy, so changes made through the result
    // show in the script's object.
    if (object->inherits(&CanvasImageData::info))
        return static_cast<CanvasImageData*>(object)->impl();
    uint32_t width = 0;
    uint32_t height = 0;
    // A null result may come with a pending exception from a getter, here and in the reads below;
    // a caller has to tell that from a value that is merely unsuitable.
    if (!positiveUInt32Property(exec, object, Identifier("width"), width))
        return nullptr;
    if (!positiveUInt32Property(exec, object, Identifier("height"), height))
        return nullptr;
    // Checked before anything is allocated. With both sides at most 16384, width * height * 4 is
    // at most 2^30, so the int and unsigned arithmetic in the loop below cannot overflow.
    if (width > 16384 || height > 16384 || !orvelImLoad::ImageRegistry::isSizeAllowed(int(width), int(height)))
        return nullptr;
    const JSValue dataValue = object->get(exec, Identifier("data"));
    JSObject* data = dataValue.getObject();
    if (exec->hadException() || !data)
        return nullptr;
    uint32_t length = 0;
    if (!positiveUInt32Property(exec, data, ExecState::propertyNames().length, length))
        return nullptr;
    // The length must match exactly: 10 by 5 needs 200, and 199 or 201 is refused. The product is
    // taken in 64 bits.
    if (uint64_t(length) != uint64_t(width) * height * 4)
        return nullptr;
    auto* result = new DOM::CanvasImageDataImpl(int(width), int(height));
    const int pixels = int(width * height);
    for (int p = 0; p < pixels; ++p) {
        unsigned char bytes[4];
        for (int c = 0; c < 4; ++c) {
            bytes[c] = clampPixelComponent(exec, data->get(exec, unsigned(4 * p + c)));
            // A throwing element reads as 0 and does not stop the copy.
            if (exec->hadException())
                exec->clearException();
        }
        result->setPixel(p, QColor(bytes[0], bytes[1], bytes[2], bytes[3]));
    }
    return result;
}

} // namespace Sarv
