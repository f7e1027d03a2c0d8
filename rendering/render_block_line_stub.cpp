#include "rendering/render_block.h"

namespace orvel {

// FIXME: lays out no lines until line layout lands; the block keeps only its borders and paddings.
void RenderBlock::layoutLineContent(bool, int)
{
    setExtentBottom(0);
    assignHeight(borderTopWidth() + paddingTop() + borderBottomWidth() + paddingBottom());
}

} // namespace orvel
