/*
 * Answers script reads, writes and calls on structure elements such as body, title, script and
 * marquee where a plain attribute will not do. The three entry points switch on the element's tag
 * first and on the token second, so a token counts only on its own kind of element. True means the
 * request has been dealt with, even if nothing changed; false leaves it to the caller. Body
 * handlers pass through the wrapper to the window's, text goes to the element itself, and marquee
 * calls reach the animation through the renderer. No state is kept here between calls.
 */
#include "bindings/html_structure_elements.h"

#include "bindings/binding_conversions.h"
#include "bindings/css_style_sheets.h"
#include "bindings/html_element.h"
#include "core/document_impl.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "core/ref_ptr.h"
#include "html/html_base_element_impl.h"
#include "html/html_link_element_impl.h"
#include "html/html_script_element_impl.h"
#include "html/html_style_element_impl.h"
#include "platform/sarv/exec_state.h"
#include "rendering/render_layer.h"
#include "rendering/render_marquee.h"
#include "rendering/render_object.h"

namespace Sarv {

namespace {

// The tokens of the structure and text kinds that have code of their own; every other property of these
// kinds is bound to an attribute.
enum Token {
    LinkSheet = 11,
    TitleText = 12,
    StyleSheet = 22,
    BodyOnLoad = 31,
    BodyOnBlur = 32,
    BodyOnFocus = 33,
    BodyOnError = 34,
    BodyOnMessage = 35,
    BodyFocus = 36,
    BodyOnHashChange = 37,
    ScriptText = 244,
    MarqueeStart = 338,
    MarqueeStop = 339,
    LayerDocument = 349,
};

// Keeps the low 16 bits of the id, the part compared with the DOM::ID_ constants in the switches
// below. Ids 0x10005 and 0x0005 would both give 5, so whatever the upper bits hold cannot make a
// case miss.
unsigned tagOf(const HTMLElement& wrapper)
{
    return wrapper.element()->id() & 0xffff;
}

// The window-level event a body handler property stands for; NO_EVENT for any other token.
quint16 bodyHandlerEvent(int token)
{
    switch (token) {
    case BodyOnLoad:
        return DOM::LOAD_EVENT;
    case BodyOnBlur:
        return DOM::BLUR_EVENT;
    case BodyOnFocus:
        return DOM::FOCUS_EVENT;
    case BodyOnError:
        return DOM::ERROR_EVENT;
    case BodyOnMessage:
        return DOM::MESSAGE_EVENT;
    case BodyOnHashChange:
        return DOM::HASHCHANGE_EVENT;
    }
    // Callers read NO_EVENT as "not a handler token" and fall through to their own false.
    return DOM::NO_EVENT;
}

// The animation of a displayed marquee; null while the element has no box, or its box no marquee.
orvel::Marquee* marqueeOf(DOM::ElementImpl* element)
{
    // The path from element to marquee is walked on each call and not cached, so a box that has
    // come or gone since the last call is seen as it is now.
    orvel::RenderObject* renderer = element->renderer();
    orvel::RenderLayer* layer = renderer ? renderer->ownLayer() : nullptr;
    return layer ? layer->marquee() : nullptr;
}

} // namespace

// Writes result just in the branches that return true. TitleText asked of a script element, for
// example, matches no case under ID_SCRIPT and comes back false with result untouched.
bool getStructureElementProperty(ExecState* exec, const HTMLElement& wrapper, int token, JSValue& result)
{
    DOM::ElementImpl* element = wrapper.element();
    switch (tagOf(wrapper)) {
    case DOM::ID_LINK:
        if (token == LinkSheet) {
            auto* link = dynamic_cast<DOM::HTMLLinkElementImpl*>(element);
            // The tag id alone does not prove the C++ class, so the cast is tested. A mismatch
            // reads as null and still counts as handled.
            result = link ? wrapStyleSheet(exec, link->sheet()) : jsNull();
            return true;
        }
        break;
    case DOM::ID_TITLE:
        if (token == TitleText) {
            auto* title = dynamic_cast<DOM::HTMLTitleElementImpl*>(element);
            result = jsString(UString(title ? title->text() : DOM::DOMString()));
            return true;
        }
        break;
    case DOM::ID_STYLE:
        if (token == StyleSheet) {
            auto* style = dynamic_cast<DOM::HTMLStyleElementImpl*>(element);
            result = style ? wrapStyleSheet(exec, style->sheet()) : jsNull();
            return true;
        }
        break;
    case DOM::ID_BODY: {
        const quint16 event = bodyHandlerEvent(token);
        if (event != DOM::NO_EVENT) {
            result = wrapper.getWindowEventHandler(exec, event);
            return true;
        }
        break;
    }
    case DOM::ID_SCRIPT:
        if (token == ScriptText) {
            auto* script = dynamic_cast<DOM::HTMLScriptElementImpl*>(element);
            result = jsString(UString(script ? script->text() : DOM::DOMString()));
            return true;
        }
        break;
    case DOM::ID_LAYER:
        // The layer's own document was never given to scripts; its clip is left to the unhandled path.
        if (token == LayerDocument) {
            result = jsUndefined();
            return true;
        }
        break;
    }
    return false;
}

// Link, style and layer have no case here, so a write to their sheet or document token returns
// false.
bool putStructureElementProperty(ExecState* exec, HTMLElement& wrapper, int token, const JSValue& value)
{
    DOM::ElementImpl* element = wrapper.element();
    switch (tagOf(wrapper)) {
    case DOM::ID_TITLE:
        if (token == TitleText) {
            // Converting an object can run its script and can throw, so it is done before the
            // element is touched. After a throw the text stays as it was, the exception waits in
            // exec, and the answer is still true.
            const DOM::DOMString text = valueToStringWithNullCheck(exec, value);
            auto* title = dynamic_cast<DOM::HTMLTitleElementImpl*>(element);
            if (!exec->hadException() && title) {
                // Keeps the title alive until setText has returned, even if the change drops the
                // last other reference to it.
                const VirelBase::RefPtr<DOM::HTMLTitleElementImpl> hold(title);
                title->setText(text);
            }
            return true;
        }
        break;
    case DOM::ID_BODY: {
        const quint16 event = bodyHandlerEvent(token);
        if (event != DOM::NO_EVENT) {
            wrapper.putWindowEventHandler(exec, event, value);
            return true;
        }
        break;
    }
    case DOM::ID_SCRIPT:
        if (token == ScriptText) {
            const DOM::DOMString text = valueToStringWithNullCheck(exec, value);
            auto* script = dynamic_cast<DOM::HTMLScriptElementImpl*>(element);
            if (!exec->hadException() && script) {
                // Held for the same reason as the title above: setText works on the element until
                // it returns.
                const VirelBase::RefPtr<DOM::HTMLScriptElementImpl> hold(script);
                script->setText(text);
            }
            return true;
        }
        break;
    }
    return false;
}

// Sets result to undefined before looking at the token, so unlike the getter it overwrites result
// even when it answers false.
bool callStructureElementMethod(ExecState*, HTMLElement& wrapper, int token, const List&, JSValue& result, int&)
{
    DOM::ElementImpl* element = wrapper.element();
    result = jsUndefined();
    switch (tagOf(wrapper)) {
    case DOM::ID_BODY:
        if (token == BodyFocus) {
            // Not a focus of the body: it takes the focus from whatever had it and gives it to nothing.
            if (DOM::DocumentImpl* document = element->document())
                document->setFocusNode(nullptr);
            return true;
        }
        break;
    case DOM::ID_MARQUEE:
        if (token == MarqueeStart || token == MarqueeStop) {
            // With no marquee to drive, start and stop do nothing and still count as handled.
            if (orvel::Marquee* marquee = marqueeOf(element)) {
                if (token == MarqueeStart)
                    marquee->begin();
                else
                    marquee->pause();
            }
            return true;
        }
        break;
    }
    return false;
}

} // namespace Sarv
