#include "bindings/html_frame_object_elements.h"

#include "bindings/dom_core_objects.h"
#include "bindings/dom_node.h"
#include "bindings/html_element.h"
#include "bindings/window.h"
#include "core/document_impl.h"
#include "core/event_name_ref.h"
#include "core/ref_ptr.h"
#include "html/html_frame_element_impl.h"
#include "html/html_frameset_element_impl.h"
#include "html/html_object_element_impl.h"
#include "part/orvel_part.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"
#include "rendering/render_object.h"

namespace Sarv {

namespace {

// The tokens of these kinds that have code of their own; the rest of their tables is bound.
enum Token {
    ObjectForm = 200,
    ObjectGetSVGDocument = 204,
    ObjectContentDocument = 209,
    FrameSetOnMessage = 311,
    FrameLocation = 313,
    FrameContentDocument = 320,
    FrameContentWindow = 321,
    FrameWidth = 323,
    FrameHeight = 324,
    IFrameContentDocument = 335,
    IFrameContentWindow = 336,
    IFrameGetSVGDocument = 337,
};

// The frame element of a frame or iframe wrapper (an iframe is a frame to the implementation), matched to
// the kind the token belongs to.
DOM::HTMLFrameElementImpl* frameOf(const HTMLElement& wrapper, bool inlineFrame)
{
    auto* frame = dynamic_cast<DOM::HTMLFrameElementImpl*>(wrapper.element());
    if (!frame || (dynamic_cast<DOM::HTMLIFrameElementImpl*>(frame) != nullptr) != inlineFrame)
        return nullptr;
    return frame;
}

DOM::HTMLObjectElementImpl* objectOf(const HTMLElement& wrapper)
{
    return dynamic_cast<DOM::HTMLObjectElementImpl*>(wrapper.element());
}

// A child's document for the running script: undefined when it may not reach it, null when there is none.
JSValue contentDocumentValue(ExecState* exec, DOM::DocumentImpl* document)
{
    if (!mayAccessNode(exec, document))
        return jsUndefined();
    return document ? getDOMNode(exec, document) : jsNull();
}

// The same document, handed out only when it is an SVG document (or one with an svg root) the script may
// reach; anything else is undefined, never null.
JSValue svgDocumentValue(ExecState* exec, DOM::DocumentImpl* document)
{
    if (!document || !mayAccessNode(exec, document) || !document->hasSVGRoot())
        return jsUndefined();
    return getDOMNode(exec, document);
}

// The window of the part a frame shows; undefined without one. The window checks cross-origin access to its
// own names, so it is handed out as it is.
JSValue contentWindowValue(DOM::HTMLFrameElementImpl* frame)
{
    Window* window = Window::retrieveWindow(frame->childPart());
    return window ? JSValue(window) : jsUndefined();
}

// The frame's box, with the document's style and layout brought up to date first; 0 without a box.
JSValue frameBoxSize(DOM::HTMLFrameElementImpl* frame, bool width)
{
    const VirelBase::RefPtr<DOM::HTMLFrameElementImpl> hold(frame);
    if (DOM::DocumentImpl* document = frame->document())
        document->updateLayout();
    const orvel::RenderObject* box = frame->renderer();
    if (!box)
        return jsNumber(0);
    return jsNumber(double(width ? box->boxWidth() : box->boxHeight()));
}

} // namespace

bool getFrameObjectProperty(ExecState* exec, const HTMLElement& wrapper, int token, JSValue& result)
{
    switch (token) {
    case ObjectForm:
    case ObjectContentDocument: {
        DOM::HTMLObjectElementImpl* object = objectOf(wrapper);
        if (!object)
            return false;
        // An object element belongs to no form of its own.
        result = token == ObjectForm ? jsNull() : contentDocumentValue(exec, object->contentDocument());
        return true;
    }
    case FrameSetOnMessage:
        if (!dynamic_cast<DOM::HTMLFrameSetElementImpl*>(wrapper.element()))
            return false;
        result = wrapper.getWindowEventHandler(exec, DOM::MESSAGE_EVENT);
        return true;
    case FrameContentDocument:
    case IFrameContentDocument: {
        DOM::HTMLFrameElementImpl* frame = frameOf(wrapper, token == IFrameContentDocument);
        if (!frame)
            return false;
        result = contentDocumentValue(exec, frame->contentDocument());
        return true;
    }
    case FrameContentWindow:
    case IFrameContentWindow: {
        DOM::HTMLFrameElementImpl* frame = frameOf(wrapper, token == IFrameContentWindow);
        if (!frame)
            return false;
        result = contentWindowValue(frame);
        return true;
    }
    case FrameWidth:
    case FrameHeight: {
        DOM::HTMLFrameElementImpl* frame = frameOf(wrapper, false);
        if (!frame)
            return false;
        result = frameBoxSize(frame, token == FrameWidth);
        return true;
    }
    default:
        return false;
    }
}

bool putFrameObjectProperty(ExecState* exec, HTMLElement& wrapper, int token, const JSValue& value)
{
    switch (token) {
    case FrameSetOnMessage:
        if (!dynamic_cast<DOM::HTMLFrameSetElementImpl*>(wrapper.element()))
            return false;
        wrapper.putWindowEventHandler(exec, DOM::MESSAGE_EVENT, value);
        return true;
    case FrameLocation: {
        DOM::HTMLFrameElementImpl* frame = frameOf(wrapper, false);
        if (!frame)
            return false;
        const UString location = value.toString(exec);
        if (exec->hadException())
            return true;
        // Reads keep giving the src attribute: the new location is the frame's own, not the markup's.
        const VirelBase::RefPtr<DOM::HTMLFrameElementImpl> hold(frame);
        frame->changeSource(location.qstring());
        return true;
    }
    default:
        return false;
    }
}

bool callFrameObjectMethod(ExecState* exec, HTMLElement& wrapper, int token, const List&, JSValue& result, int&)
{
    switch (token) {
    case ObjectGetSVGDocument:
        if (DOM::HTMLObjectElementImpl* object = objectOf(wrapper)) {
            result = svgDocumentValue(exec, object->contentDocument());
            return true;
        }
        return false;
    case IFrameGetSVGDocument:
        if (DOM::HTMLFrameElementImpl* frame = frameOf(wrapper, true)) {
            result = svgDocumentValue(exec, frame->contentDocument());
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace Sarv
