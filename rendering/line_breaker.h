#ifndef ORVEL_RENDERING_LINE_BREAKER_H
#define ORVEL_RENDERING_LINE_BREAKER_H

// What the line breaker and line building share while one block's lines are laid out. Line
// layout runs on the GUI thread, one block at a time, so this is one process-wide record; the
// direction runs and the collapse marks it also uses live with the direction resolver.

#include "rendering/render_container.h"

namespace orvel {

inline bool isFloatingObject(const RenderObject* o)
{
    return o->flag(RenderObject::IsFloatingBox);
}

inline bool isPositionedObject(const RenderObject* o)
{
    return o->flag(RenderObject::IsOutOfFlowPositioned);
}

// isInlineFlowObject() from the class flags: an inline, or a block at inline level that is not
// atomic, as the two classes answer it, without the virtual call: the line breaker asks it of
// nearly every object it passes.
inline bool isInlineFlowByClass(const RenderObject* o)
{
    const quint32 f = o->flags();
    if (f & RenderObject::IsInlineFlowClass)
        return true;
    constexpr quint32 inlineBlock = RenderObject::IsBlockClass | RenderObject::IsInlineLevel;
    return (f & (inlineBlock | RenderObject::IsAtomicInline)) == inlineBlock;
}

// firstChildRenderer() of a block or an inline flow (a container), without the virtual call: the
// walks of line layout ask it of every inline flow they pass.
inline RenderObject* firstChildOfFlow(const RenderObject* flow)
{
    return static_cast<const RenderContainer*>(flow)->firstChild();
}

// Replaced objects and inline-blocks: one unbreakable piece of a line that the walk never enters.
inline bool isReplacedLike(const RenderObject* o)
{
    return o->isReplacedObject() || o->flag(RenderObject::IsAtomicInline);
}

struct LineLayoutState {
    // Set before each line; the breaker clears it once the line gets content.
    bool lineStillEmpty = true;
    // The previous line ended at a line-break object (true before the first line).
    bool prevLineHardBreak = true;
    // Set by the block for its next line layout only: its float list stands from its last layout.
    bool floatsKept = false;
    // The content edges (RenderBlock::contentLeftEdge and contentRightEdge) of the block whose
    // lines are being laid out, null outside it. They hold for all of its lines, which ask for them
    // twice each: a table cell works its collapsed borders out again at every question.
    const RenderObject* edgesOf = nullptr;
    int contentLeft = 0;
    int contentRight = 0;

    // Back to the state before any layout: the flags, the collapse marks and the run list.
    void reset();
};
LineLayoutState& lineLayoutState();

// Is there content a line could start with from object on, in the block's inline content?
bool hasInlineContentFrom(RenderObject* block, RenderObject* object);

} // namespace orvel

#endif
