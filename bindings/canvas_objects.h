#ifndef ORVEL_BINDINGS_CANVAS_OBJECTS_H
#define ORVEL_BINDINGS_CANVAS_OBJECTS_H

// What the 2D context hands scripts besides itself: gradients with addColorStop, opaque patterns, and
// image data with the pixel array behind its data property, whose elements are single 8-bit colour
// components; and the conversions of script values to image data and to one pixel component.

#include "bindings/dom_wrapper_object.h"
#include "html/canvas_image_data_impl.h"
#include "html/canvas_style_base_impl.h"

namespace Sarv {

class CanvasGradient : public DOMWrapperObject<DOM::CanvasGradientImpl> {
public:
    enum { AddColorStop = 0 };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    CanvasGradient(ExecState* exec, DOM::CanvasGradientImpl* gradient);
    static JSValue callMethod(ExecState* exec, CanvasGradient* self, int token, const List& args, int& exceptionCode);
};

class CanvasGradientProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit CanvasGradientProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

class CanvasPattern : public DOMWrapperObject<DOM::CanvasPatternImpl> {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    CanvasPattern(ExecState* exec, DOM::CanvasPatternImpl* pattern);
};

class CanvasPatternProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit CanvasPatternProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

class CanvasImageDataArray;

// Image data. Its width, height and data come from its table, so a wrapper carries no own properties
// from birth and an interpreter keeps it only while scripts refer to it: pages that read pixels every
// frame do not pile up image data. The wrapper and its pixel array hold each other through hidden slots
// and are collected together.
class CanvasImageData : public DOMWrapperObject<DOM::CanvasImageDataImpl> {
public:
    enum { Width = 0, Height = 1, Data = 2 };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    CanvasImageData(ExecState* exec, DOM::CanvasImageDataImpl* data);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using DOMObject::put;
    void getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode) override;
    JSValue getValueProperty(ExecState* exec, int token) const;
    // For posted messages: a wrapper in the target interpreter over a copy of the pixels.
    JSObject* valueClone(Interpreter* target) const override;

    CanvasImageDataArray* pixelArray() const { return m_array; }

private:
    CanvasImageDataArray* m_array;
};

// The pixel array: element i is component i mod 4 (red, green, blue, alpha) of pixel i div 4.
class CanvasImageDataArray : public JSObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    CanvasImageDataArray(ExecState* exec, CanvasImageData* owner);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    bool getOwnPropertySlot(ExecState* exec, unsigned index, PropertySlot& slot) override;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    void put(ExecState* exec, unsigned index, const JSValue& value, int attr = None) override;

    unsigned length() const { return m_length; }
    JSValue component(unsigned index) const;

private:
    unsigned m_length;
    CanvasImageData* m_owner;
};

// The byte a pixel array stores for a value: undefined, null, false and NaN 0, true 1, other values by
// their number, clamped to 0..255 and rounded with halves upward.
unsigned char clampPixelComponent(ExecState* exec, const JSValue& value);

// The image data a value stands for: the implementation behind an image data wrapper, a new one (count 0,
// the caller takes it) filled from an object with a suitable width, height and data, else null.
DOM::CanvasImageDataImpl* imageDataFromValue(ExecState* exec, const JSValue& value);

} // namespace Sarv

#endif
