#ifndef ORVEL_BINDINGS_CANVAS_CONTEXT_2D_H
#define ORVEL_BINDINGS_CANVAS_CONTEXT_2D_H

// The script face of a canvas element's 2D drawing context: the wrapper with the drawing-state
// properties, its prototype with the drawing methods, which check and convert their arguments before the
// context draws, the window's CanvasRenderingContext2D and SVGAngle objects, and the conversions of fill
// and stroke styles between script values and the context's styles.

#include "bindings/dom_wrapper_object.h"
#include "html/canvas_context_2d_impl.h"

namespace Sarv {

class Context2D : public DOMWrapperObject<DOM::CanvasContext2DImpl> {
public:
    enum {
        Canvas = 0,
        Save = 1,
        Restore = 2,
        Scale = 3,
        Rotate = 4,
        Translate = 5,
        Transform = 6,
        SetTransform = 7,
        GlobalAlpha = 8,
        GlobalCompositeOperation = 9,
        StrokeStyle = 10,
        FillStyle = 11,
        CreateLinearGradient = 12,
        CreateRadialGradient = 13,
        CreatePattern = 14,
        LineWidth = 15,
        LineCap = 16,
        LineJoin = 17,
        MiterLimit = 18,
        ShadowOffsetX = 19,
        ShadowOffsetY = 20,
        ShadowBlur = 21,
        ShadowColor = 22,
        ClearRect = 23,
        FillRect = 24,
        StrokeRect = 25,
        BeginPath = 26,
        ClosePath = 27,
        MoveTo = 28,
        LineTo = 29,
        QuadraticCurveTo = 30,
        BezierCurveTo = 31,
        ArcTo = 32,
        Rect = 33,
        Arc = 34,
        Fill = 35,
        Stroke = 36,
        Clip = 37,
        IsPointInPath = 38,
        DrawImage = 39,
        GetImageData = 40,
        PutImageData = 41,
        CreateImageData = 42,
    };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    Context2D(ExecState* exec, DOM::CanvasContext2DImpl* context);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using DOMObject::put;

    JSValue getValueProperty(ExecState* exec, int token) const;
    // Values that do not convert to a finite number, unknown names and colours that do not parse are
    // dropped without an error.
    void putValueProperty(ExecState* exec, int token, const JSValue& value, int attr);
    static JSValue callMethod(ExecState* exec, Context2D* self, int token, const List& args, int& exceptionCode);
};

class Context2DProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit Context2DProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

class Context2DPseudoCtor : public DOMConstructorObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit Context2DPseudoCtor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

// The window's SVGAngle. It has a prototype of its own, empty until SVG angles are bound, so that no
// drawing context passes for an angle.
class SVGAngleProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit SVGAngleProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

class SVGAnglePseudoCtor : public DOMConstructorObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit SVGAnglePseudoCtor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

// The context's one wrapper in the executing interpreter; null for none.
JSValue getCanvasContext2D(ExecState* exec, DOM::CanvasContext2DImpl* context);

// A gradient or pattern wrapper gives its style; any other value is read as colour text (null when it is
// none; a new colour starts with no reference).
DOM::CanvasStyleBaseImpl* canvasStyleFromValue(ExecState* exec, const JSValue& value);
// Colours as their text, gradients and patterns as their wrappers.
JSValue canvasStyleToValue(ExecState* exec, DOM::CanvasStyleBaseImpl* style);

// A number argument narrowed to single precision: numbers beyond its range become infinite, as the
// context's tests expect.
float canvasFloatArgument(ExecState* exec, const JSValue& value);

} // namespace Sarv

#endif
