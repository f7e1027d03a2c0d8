/*
 * Connects script access on a canvas context to the DOM's context object. Property reads and
 * writes and method calls are found through static tables and arrive as tokens, on which one
 * switch each for reading, writing and calling acts. Numbers pass through canvasFloatArgument and,
 * for most methods, through a test that decides between an error code and a quiet end. A method
 * reports a DOM error by setting its code argument, whereas an exception thrown by a script
 * conversion stays pending on exec and leaves the code alone. The prototype and constructor
 * objects at the end are fetched through their self methods.
 */
#include "bindings/canvas_context_2d.h"

#include "bindings/canvas_objects.h"
#include "bindings/dom_node.h"
#include "core/element_impl.h"
#include "html/canvas_element_interface.h"
#include "html/canvas_image_source.h"
#include "platform/sarv/list.h"
#include "platform/sarv/property_slot.h"

#include "canvas_context_2d.table.h"
#include "canvas_context_2d_proto.table.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace Sarv {

const ClassInfo Context2D::info = {"CanvasRenderingContext2D", nullptr, &Context2DTable, nullptr};
const ClassInfo Context2DProto::info = {"CanvasRenderingContext2DProto", nullptr, &Context2DProtoTable, nullptr};
const ClassInfo Context2DPseudoCtor::info = {"CanvasRenderingContext2D", nullptr, nullptr, nullptr};
// Neither SVGAngle record names a property table, unlike those of the context and its prototype.
const ClassInfo SVGAngleProto::info = {"SVGAngle", nullptr, nullptr, nullptr};
const ClassInfo SVGAnglePseudoCtor::info = {"SVGAngle", nullptr, nullptr, nullptr};

using Context2DFunction = DOMMethod<Context2D>;

// Narrows a script number to the float the context works with. The conversion may run script and
// throw, so callers look at exec->hadException() before trusting the result.
float canvasFloatArgument(ExecState* exec, const JSValue& value)
{
    const double number = value.toNumber(exec);
    // A finite double beyond float's range has no defined conversion to float, so it becomes an
    // infinity of its sign here: 1e300 gives +infinity. The finiteness tests of the callers then
    // catch it like a real infinity. NaN and infinities go straight to the cast, which keeps them.
    if (std::isfinite(number) && std::fabs(number) > double(FLT_MAX))
        return number < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return float(number);
}

namespace {

// How a method treats bad numbers. A: too few arguments or a NaN is code 9, infinities reach the context
// (which then ignores transforms until setTransform). B: too few or any non-finite number is code 9.
// C: too few is code 9, a non-finite number ends the call quietly.
enum class ArgumentTest { A, B, C };

// Reads count numbers from args[first] on. False when the call must end, with the code the test gives.
bool readNumbers(ExecState* exec, const List& args, int first, int count, ArgumentTest test, float* numbers, int& code)
{
    // Stops at the first bad number, so the arguments after it are not converted and script in
    // their conversions does not run. On false the array may be partly filled and must not be
    // used.
    for (int i = 0; i < count; ++i) {
        const float number = canvasFloatArgument(exec, args[first + i]);
        // Tested before the number itself, so that a script's own exception is what remains and no
        // code 9 is added to it.
        if (exec->hadException())
            return false;
        const bool bad = test == ArgumentTest::A ? std::isnan(number) : !std::isfinite(number);
        if (bad) {
            if (test != ArgumentTest::C)
                code = 9;
            return false;
        }
        numbers[i] = number;
    }
    return true;
}

// The numbers of a method that needs at least `needs` arguments, all of them numbers.
bool readArguments(ExecState* exec, const List& args, int needs, ArgumentTest test, float* numbers, int& code)
{
    // Arguments beyond the needed ones are ignored. The count is tested before any conversion, so
    // too few arguments run no script.
    if (args.size() < needs) {
        code = 9;
        return false;
    }
    return readNumbers(exec, args, 0, needs, test, numbers, code);
}

DOM::CanvasImageSource* imageSource(DOM::ElementImpl* element)
{
    // A cast across from the element to its image interface; an element without that interface
    // gives null, which callers hand to the context as it is.
    return dynamic_cast<DOM::CanvasImageSource*>(element);
}

void setTextProperty(ExecState* exec, const JSValue& value, DOM::DOMString& text, bool& ok)
{
    // The text is assigned even when the conversion threw; only ok tells whether it may be used.
    text = value.toString(exec).domString();
    ok = !exec->hadException();
}

} // namespace

// ---- Styles ----

DOM::CanvasStyleBaseImpl* canvasStyleFromValue(ExecState* exec, const JSValue& value)
{
    // Gradients and patterns are recognised by class. Any other object falls through to the string
    // conversion, so one whose toString gives a colour's text is read as that colour.
    if (JSObject* object = value.getObject()) {
        if (object->inherits(&CanvasGradient::info))
            return static_cast<CanvasGradient*>(object)->impl();
        if (object->inherits(&CanvasPattern::info))
            return static_cast<CanvasPattern*>(object)->impl();
    }
    const DOM::DOMString text = value.toString(exec).domString();
    if (exec->hadException())
        return nullptr;
    // The colour comes back without a reference held for the caller, and the gradient or pattern
    // above is borrowed from its wrapper. Callers therefore take a reference around their use of
    // either. Null stands for a thrown conversion as well as for no style.
    return DOM::CanvasColorImpl::fromString(text);
}

JSValue canvasStyleToValue(ExecState* exec, DOM::CanvasStyleBaseImpl* style)
{
    if (!style)
        return jsNull();
    // The type decides which static_cast is valid, so a new kind of style needs its own case here.
    // A type without a case reads as the script null.
    switch (style->type()) {
    case DOM::CanvasStyleBaseImpl::Pattern:
        return findOrMakeWrapper<CanvasPattern>(exec, static_cast<DOM::CanvasPatternImpl*>(style));
    case DOM::CanvasStyleBaseImpl::Gradient:
        return findOrMakeWrapper<CanvasGradient>(exec, static_cast<DOM::CanvasGradientImpl*>(style));
    case DOM::CanvasStyleBaseImpl::Color:
        // A colour goes back as text, patterns and gradients as objects; canvasStyleFromValue
        // accepts all three forms, so a style that was read can be assigned again.
        return jsString(
            UString(DOM::CanvasColorImpl::colorToString(static_cast<DOM::CanvasColorImpl*>(style)->color())));
    }
    return jsNull();
}

// ---- Context ----

JSValue getCanvasContext2D(ExecState* exec, DOM::CanvasContext2DImpl* context)
{
    return findOrMakeWrapper<Context2D>(exec, context);
}

Context2D::Context2D(ExecState* exec, DOM::CanvasContext2DImpl* context)
    : DOMWrapperObject<DOM::CanvasContext2DImpl>(Context2DProto::self(exec), context)
{
}

bool Context2D::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<Context2D, DOMObject>(exec, &Context2DTable, this, name, slot);
}

void Context2D::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    // Internal writes bypass the table and are stored as plain properties. For the others,
    // lookupPut tells whether the table handled the name; if not, the base class stores it.
    if (!(attr & Internal) && lookupPut<Context2D>(exec, name, value, attr, &Context2DTable, this))
        return;
    DOMObject::put(exec, name, value, attr);
}

JSValue Context2D::getValueProperty(ExecState* exec, int token) const
{
    const DOM::CanvasContext2DImpl& context = *impl();
    switch (token) {
    case Canvas: {
        DOM::CanvasElementInterface* canvas = context.canvas();
        // The context knows its canvas only by interface, so the node is reached with a cast
        // across. A context without a canvas hands null to getDOMNode.
        return getDOMNode(exec, canvas ? dynamic_cast<DOM::NodeImpl*>(canvas) : nullptr);
    }
    case GlobalAlpha:
        return jsNumber(double(context.globalAlpha()));
    case GlobalCompositeOperation:
        return jsString(UString(context.globalCompositeOperation()));
    case StrokeStyle:
        return canvasStyleToValue(exec, context.strokeStyle());
    case FillStyle:
        return canvasStyleToValue(exec, context.fillStyle());
    case LineWidth:
        return jsNumber(double(context.lineWidth()));
    case LineCap:
        return jsString(UString(context.lineCap()));
    case LineJoin:
        return jsString(UString(context.lineJoin()));
    case MiterLimit:
        return jsNumber(double(context.miterLimit()));
    case ShadowOffsetX:
        return jsNumber(double(context.shadowOffsetX()));
    case ShadowOffsetY:
        return jsNumber(double(context.shadowOffsetY()));
    case ShadowBlur:
        return jsNumber(double(context.shadowBlur()));
    case ShadowColor:
        return jsString(UString(context.shadowColor()));
    }
    return jsUndefined();
}

void Context2D::putValueProperty(ExecState* exec, int token, const JSValue& value, int)
{
    DOM::CanvasContext2DImpl& context = *impl();
    // Stores the converted number and tells whether the context may have it. A refused number
    // raises no DOM error and leaves the old value: assigning "abc" to lineWidth gives NaN, and
    // 1e300 gives infinity, so neither changes the width.
    auto finite = [&](float& number) {
        number = canvasFloatArgument(exec, value);
        return !exec->hadException() && std::isfinite(number);
    };
    float number = 0;
    DOM::DOMString text;
    bool ok = false;
    switch (token) {
    case GlobalAlpha:
        if (finite(number))
            context.setGlobalAlpha(number);
        break;
    case GlobalCompositeOperation:
        setTextProperty(exec, value, text, ok);
        if (ok)
            context.setGlobalCompositeOperation(text);
        break;
    case StrokeStyle:
    case FillStyle: {
        // Null means that the conversion threw or the value gave no style; either way the current
        // style stays.
        DOM::CanvasStyleBaseImpl* style = canvasStyleFromValue(exec, value);
        if (!style)
            break;
        // A new colour has no holder until the context takes it; a refused one goes here.
        style->ref();
        if (token == StrokeStyle)
            context.setStrokeStyle(style);
        else
            context.setFillStyle(style);
        style->deref();
        break;
    }
    case LineWidth:
        if (finite(number))
            context.setLineWidth(number);
        break;
    case LineCap:
        setTextProperty(exec, value, text, ok);
        if (ok)
            context.setLineCap(text);
        break;
    case LineJoin:
        setTextProperty(exec, value, text, ok);
        if (ok)
            context.setLineJoin(text);
        break;
    case MiterLimit:
        if (finite(number))
            context.setMiterLimit(number);
        break;
    case ShadowOffsetX:
        if (finite(number))
            context.setShadowOffsetX(number);
        break;
    case ShadowOffsetY:
        if (finite(number))
            context.setShadowOffsetY(number);
        break;
    case ShadowBlur:
        if (finite(number))
            context.setShadowBlur(number);
        break;
    case ShadowColor:
        setTextProperty(exec, value, text, ok);
        if (ok)
            context.setShadowColor(text);
        break;
    }
}

JSValue Context2D::callMethod(ExecState* exec, Context2D* self, int token, const List& args, int& code)
{
    DOM::CanvasContext2DImpl& context = *self->impl();
    // Eight is the most any case reads, in the longest form of drawImage. A method with more
    // numbers needs a larger array, as the reading functions do not check its size.
    float n[8];
    using T = ArgumentTest;
    switch (token) {
    case Save:
        context.save();
        break;
    case Restore:
        context.restore();
        break;
    case BeginPath:
        context.beginPath();
        break;
    case ClosePath:
        context.closePath();
        break;
    case Fill:
        context.fill();
        break;
    case Stroke:
        context.stroke();
        break;
    case Clip:
        context.clip();
        break;
    case Scale:
    case Translate:
        // An infinite factor or offset passes this test and goes to the context, while a NaN or a
        // missing argument sets code 9.
        if (!readArguments(exec, args, 2, T::A, n, code))
            break;
        if (token == Scale)
            context.scale(n[0], n[1]);
        else
            context.translate(n[0], n[1]);
        break;
    case Rotate:
        // Milder than the other transforms: rotate(NaN) does nothing and reports nothing, where
        // translate(NaN, 0) sets code 9.
        if (readArguments(exec, args, 1, T::C, n, code))
            context.rotate(n[0]);
        break;
    case Transform:
    case SetTransform:
        if (!readArguments(exec, args, 6, T::A, n, code))
            break;
        if (token == Transform)
            context.transform(n[0], n[1], n[2], n[3], n[4], n[5]);
        else
            context.setTransform(n[0], n[1], n[2], n[3], n[4], n[5]);
        break;
    case CreateLinearGradient:
        // Gradients take the strict test, so an infinite coordinate sets code 9 and no gradient is
        // made.
        if (!readArguments(exec, args, 4, T::B, n, code))
            break;
        return findOrMakeWrapper<CanvasGradient>(exec, context.createLinearGradient(n[0], n[1], n[2], n[3]));
    case CreateRadialGradient:
        if (!readArguments(exec, args, 6, T::B, n, code))
            break;
        return findOrMakeWrapper<CanvasGradient>(
            exec, context.createRadialGradient(n[0], n[1], n[2], n[3], n[4], n[5], code));
    case CreatePattern: {
        // The count comes first here, the reverse of drawImage: createPattern() sets code 9, not
        // 17.
        if (args.size() < 2) {
            code = 9;
            break;
        }
        DOM::ElementImpl* element = toElement(args[0]);
        if (!element) {
            code = 17;
            break;
        }
        // The script null becomes the null DOM string, so the context can tell it from an empty
        // text; undefined becomes the text "undefined".
        const DOM::DOMString repetition = valueToStringWithNullCheck(exec, args[1]);
        if (exec->hadException())
            break;
        // An element that is no image source arrives as null, and the context receives code to
        // report what it refuses.
        return findOrMakeWrapper<CanvasPattern>(exec, context.createPattern(imageSource(element), repetition, code));
    }
    case ClearRect:
    case FillRect:
    case StrokeRect:
    case Rect:
        // fillRect(0, 0, 5) lacks an argument and sets code 9; fillRect(0, 0, NaN, 5) has all four
        // and draws nothing without an error.
        if (!readArguments(exec, args, 4, T::C, n, code))
            break;
        if (token == ClearRect)
            context.clearRect(n[0], n[1], n[2], n[3], code);
        else if (token == FillRect)
            context.fillRect(n[0], n[1], n[2], n[3], code);
        else if (token == StrokeRect)
            context.strokeRect(n[0], n[1], n[2], n[3], code);
        else
            context.rect(n[0], n[1], n[2], n[3], code);
        break;
    case MoveTo:
    case LineTo:
        if (!readArguments(exec, args, 2, T::C, n, code))
            break;
        if (token == MoveTo)
            context.moveTo(n[0], n[1]);
        else
            context.lineTo(n[0], n[1]);
        break;
    case QuadraticCurveTo:
        if (readArguments(exec, args, 4, T::C, n, code))
            context.quadraticCurveTo(n[0], n[1], n[2], n[3]);
        break;
    case BezierCurveTo:
        if (readArguments(exec, args, 6, T::C, n, code))
            context.bezierCurveTo(n[0], n[1], n[2], n[3], n[4], n[5]);
        break;
    case ArcTo:
        if (readArguments(exec, args, 5, T::C, n, code))
            context.arcTo(n[0], n[1], n[2], n[3], n[4], code);
        break;
    case Arc: {
        // Counted here because readNumbers covers only the five numbers. The sixth argument is a
        // flag that takes any type, but it cannot be left out: five arguments set code 9.
        if (args.size() < 6) {
            code = 9;
            break;
        }
        if (!readNumbers(exec, args, 0, 5, T::C, n, code))
            break;
        const bool anticlockwise = args[5].toBoolean(exec);
        context.arc(n[0], n[1], n[2], n[3], n[4], anticlockwise, code);
        break;
    }
    case IsPointInPath: {
        if (args.size() < 2) {
            code = 9;
            break;
        }
        const float x = canvasFloatArgument(exec, args[0]);
        const float y = canvasFloatArgument(exec, args[1]);
        // Unlike the drawing methods, a non-finite point gives an answer, false, and no code.
        if (exec->hadException() || !std::isfinite(x) || !std::isfinite(y))
            return jsBoolean(false);
        return jsBoolean(context.isPointInPath(x, y));
    }
    case DrawImage: {
        // The image is checked before the count, so drawImage() is a type mismatch.
        DOM::ElementImpl* element = toElement(args[0]);
        if (!element) {
            code = 17;
            break;
        }
        if (args.size() < 3) {
            code = 9;
            break;
        }
        DOM::CanvasImageSource* source = imageSource(element);
        // The number of arguments picks the form: 3 or 4 give a position, 5 to 8 a position and
        // size, 9 or more all eight numbers. What a form does not need is ignored, so a call with
        // seven arguments acts like one with five. Reading starts at args[1], which lands in n[0],
        // because args[0] is the image.
        if (args.size() < 5) {
            if (readNumbers(exec, args, 1, 2, T::C, n, code))
                context.drawImage(source, n[0], n[1], code);
        } else if (args.size() < 9) {
            if (readNumbers(exec, args, 1, 4, T::C, n, code))
                context.drawImage(source, n[0], n[1], n[2], n[3], code);
        } else if (readNumbers(exec, args, 1, 8, T::C, n, code)) {
            context.drawImage(source, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], code);
        }
        break;
    }
    case GetImageData:
        if (!readArguments(exec, args, 4, T::B, n, code))
            break;
        return findOrMakeWrapper<CanvasImageData>(exec, context.getImageData(n[0], n[1], n[2], n[3], code));
    case PutImageData: {
        if (args.size() < 3) {
            code = 9;
            break;
        }
        // Read with an offset of 1, as args[0] is the image data; that is why the count is tested
        // separately above. The numbers are converted before the data, so a bad one ends the call
        // without args[0] being looked at.
        if (!readNumbers(exec, args, 1, 2, T::B, n, code))
            break;
        DOM::CanvasImageDataImpl* data = imageDataFromValue(exec, args[0]);
        // The conversion can throw, and then the context must not be touched. Null without an
        // exception is passed on, with code for the context to set.
        if (exec->hadException())
            break;
        // Held for the call only: data made from a plain object goes again afterwards.
        if (data)
            data->ref();
        context.putImageData(data, n[0], n[1], code);
        if (data)
            data->deref();
        break;
    }
    case CreateImageData:
        if (!readArguments(exec, args, 2, T::B, n, code))
            break;
        return findOrMakeWrapper<CanvasImageData>(exec, context.createImageData(n[0], n[1], code));
    }
    // Reached by the calls that have no result and by those that ended early; code and exec's
    // pending exception tell the two apart.
    return jsUndefined();
}

Context2DProto::Context2DProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* Context2DProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("CanvasRenderingContext2DProto.prototype");
    return cacheGlobalObject<Context2DProto>(exec, name);
}

bool Context2DProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<Context2DFunction, DOMObject>(exec, &Context2DProtoTable, this, name, slot);
}

// Fetches the prototype while being made, so the prototype comes into being first.
// Context2DProto's constructor must not fetch this object in turn, or the two would call each
// other without end.
Context2DPseudoCtor::Context2DPseudoCtor(ExecState* exec)
    : DOMConstructorObject(exec, Context2DProto::self(exec))
{
}

JSObject* Context2DPseudoCtor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("CanvasRenderingContext2D.constructor");
    return cacheGlobalObject<Context2DPseudoCtor>(exec, name);
}

SVGAngleProto::SVGAngleProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* SVGAngleProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("SVGAngle.prototype");
    return cacheGlobalObject<SVGAngleProto>(exec, name);
}

// The same order holds here: the SVGAngle prototype is fetched first and must not depend on this
// constructor.
SVGAnglePseudoCtor::SVGAnglePseudoCtor(ExecState* exec)
    : DOMConstructorObject(exec, SVGAngleProto::self(exec))
{
}

JSObject* SVGAnglePseudoCtor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("SVGAngle.constructor");
    return cacheGlobalObject<SVGAnglePseudoCtor>(exec, name);
}

} // namespace Sarv
