#include "rendering/render_flow.h"

#include "rendering/render_arena.h"
#include "rendering/render_block.h"
#include "rendering/render_inline.h"

namespace orvel {

RenderFlow::RenderFlow(DOM::NodeImpl* node)
    : RenderBox(node)
{
}

RenderFlow* RenderFlow::makeFlowFor(DOM::NodeImpl* node, RenderStyle* style, RenderArena* arena)
{
    if (!node || !style || !arena)
        return nullptr;
    if (style->display() == RenderStyle::Inline)
        return new (arena) RenderInline(node);
    return new (arena) RenderBlock(node);
}

void RenderFlow::finishInsertion()
{
    RenderBox::finishInsertion();
    refreshReplacedContent();
    refreshGeneratedContent();
}

void RenderFlow::setStyle(RenderStyle* newStyle)
{
    RenderBox::setStyle(newStyle);
    if (flag(IsInsertedInTree)) {
        refreshReplacedContent();
        refreshGeneratedContent();
    }
}

void RenderFlow::noteChildInlineChange(RenderObject*)
{
    // FIXME: the line boxes touched by the child are marked dirty once line layout lands.
}

void RenderFlow::detach()
{
    // FIXME: the flow's line boxes and its continuation go here once inline flows land.
    RenderBox::detach();
}

} // namespace orvel
