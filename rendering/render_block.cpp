#include "rendering/render_block.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderBlock);

RenderBlock::RenderBlock(DOM::NodeImpl* node)
    : RenderFlow(node)
{
}

const char* RenderBlock::debugClassName() const
{
    if (isAnonymous())
        return "RenderBlock (anonymous)";
    return "RenderBlock";
}

void RenderBlock::addChild(RenderObject* child, RenderObject* before)
{
    // FIXME: the anonymous blocks that keep block and inline children apart land with block layout;
    // until then a block holds inline children until its first block-level child arrives.
    if (child && !child->isInlineLevel() && !child->isFloatOrOutOfFlow())
        m_childrenInline = false;
    RenderFlow::addChild(child, before);
}

void RenderBlock::setStyle(RenderStyle* newStyle)
{
    RenderFlow::setStyle(newStyle);
}

} // namespace orvel
