#include "rendering/render_list_item.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderListItem);

RenderListItem::RenderListItem(DOM::NodeImpl* node)
    : RenderBlock(node)
{
    setFlag(IsInlineLevel, false);
}

void RenderListItem::setStyle(RenderStyle* newStyle)
{
    RenderBlock::setStyle(newStyle);
    setFlag(IsInlineLevel, false);
}

} // namespace orvel
