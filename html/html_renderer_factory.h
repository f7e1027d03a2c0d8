#ifndef ORVEL_HTML_HTML_RENDERER_FACTORY_H
#define ORVEL_HTML_HTML_RENDERER_FACTORY_H

namespace DOM {
class ElementImpl;
}

namespace orvel {

class RenderArena;
class RenderObject;

// The render objects that HTML elements make for themselves instead of taking the one the style's display
// would choose. The render tree installs its factory; until then none is installed and such elements stay
// without a render object.
class HTMLRendererFactory {
public:
    enum class Kind {
        LineBreak, // br
        InlineFlow, // an empty inline flow, for wbr
        Image, // img, and image-like objects
        Frame, // frame
        PartObject, // iframe and plug-in objects
        FrameSet,
        Media, // audio and video
    };

    virtual ~HTMLRendererFactory();
    // A new render object of the kind for the element, allocated in the arena (which may be null in tests).
    virtual RenderObject* create(Kind kind, DOM::ElementImpl* element, RenderArena* arena) = 0;

    // The installed factory, or null. The caller keeps ownership.
    static HTMLRendererFactory* instance();
    static void setInstance(HTMLRendererFactory* factory);
};

// The attach step of elements that make their own render object: when the parent's render object accepts
// children and (unless consultDisplay is false) the computed display is not none, a render object of the kind
// gets the style and goes into the parent's before the next sibling's. Returns the new object or null.
RenderObject* attachOwnRenderer(DOM::ElementImpl* element, HTMLRendererFactory::Kind kind, bool consultDisplay = true);

} // namespace orvel

#endif
