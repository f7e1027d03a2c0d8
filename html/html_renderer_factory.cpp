#include "html/html_renderer_factory.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/neighbours/render_object.h"

namespace orvel {

namespace {
HTMLRendererFactory* s_factory = nullptr;
}

HTMLRendererFactory::~HTMLRendererFactory() = default;

HTMLRendererFactory* HTMLRendererFactory::instance()
{
    return s_factory;
}

void HTMLRendererFactory::setInstance(HTMLRendererFactory* factory)
{
    s_factory = factory;
}

RenderObject* attachOwnRenderer(DOM::ElementImpl* element, HTMLRendererFactory::Kind kind, bool consultDisplay)
{
    DOM::NodeImpl* parent = element->parentNode();
    RenderObject* parentRenderer = parent ? parent->renderer() : nullptr;
    if (!parentRenderer || !parentRenderer->childAllowed() || !s_factory)
        return nullptr;
    RenderStyle* style = element->styleForRenderer(parentRenderer);
    if (!style)
        return nullptr;
    style->ref();
    RenderObject* renderer = nullptr;
    if (!consultDisplay || !style->isDisplayNone()) {
        DOM::DocumentImpl* document = element->document();
        renderer = s_factory->create(kind, element, document ? document->renderArena() : nullptr);
        if (renderer) {
            element->setRenderer(renderer);
            renderer->setStyle(style);
            parentRenderer->addChild(renderer, element->nextRenderer());
        }
    }
    style->deref();
    return renderer;
}

} // namespace orvel
