/*
 * Forwards the static create calls of RenderObject to one process-wide factory. Until setInstance
 * installs a factory, each create call returns null, so callers must handle a missing render
 * object.
 */
#include "core/neighbours/render_object.h"

namespace orvel {

namespace {
RenderObjectFactory* g_factory = nullptr;
} // namespace

RenderObjectFactory* RenderObjectFactory::setInstance(RenderObjectFactory* factory)
{
    // The previous pointer is handed back and not deleted, so a caller can restore it later.
    RenderObjectFactory* previous = g_factory;
    g_factory = factory;
    return previous;
}

RenderObjectFactory* RenderObjectFactory::instance()
{
    return g_factory;
}

RenderObject* RenderObject::createCanvas(DOM::DocumentImpl* document, OrvelView* view, RenderArena* arena)
{
    return g_factory ? g_factory->createCanvas(document, view, arena) : nullptr;
}

RenderObject* RenderObject::createBlock(DOM::NodeImpl* node, RenderArena* arena)
{
    return g_factory ? g_factory->createBlock(node, arena) : nullptr;
}

RenderObject* RenderObject::createForStyle(DOM::NodeImpl* node, RenderStyle* style, RenderArena* arena)
{
    return g_factory ? g_factory->createForStyle(node, style, arena) : nullptr;
}

} // namespace orvel
