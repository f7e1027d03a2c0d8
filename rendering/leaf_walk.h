#ifndef ORVEL_RENDERING_LEAF_WALK_H
#define ORVEL_RENDERING_LEAF_WALK_H

// The step of the leaf walk (nextLeafObject) as an inline function, for the walks of line layout
// itself: they take a step for every leaf and every inline flow of every line, and a call costs
// them as much again as the step.

#include "rendering/bidi.h"
#include "rendering/line_breaker.h"
#include "rendering/render_object.h"
#include "style/render_style.h"

namespace orvel {

namespace leafWalk {

// What the leaf walk neither enters nor passes through: floats, positioned objects, and replaced
// objects with inline-blocks (which count as replaced). The flags answer for most of them before a
// virtual question is asked.
constexpr quint32 unenteredFlags
    = RenderObject::IsFloatingBox | RenderObject::IsOutOfFlowPositioned | RenderObject::IsAtomicInline;

// Where the leaf walk stops: a leaf (text, a line break, a float, a positioned or replaced object,
// a glyph, an inline flow without children), or with skipInlineFlows false any inline flow. No
// inline flow is a line break, a replaced object or a glyph, so a flow is asked only about its
// children: the walk passes inline flows more often than anything but text.
inline bool stopsLeafWalk(const RenderObject* o, bool skipInlineFlows)
{
    if (o->isTextObject() || (o->flags() & unenteredFlags))
        return true;
    if (isInlineFlowByClass(o))
        return !skipInlineFlows || !firstChildOfFlow(o);
    return o->isLineBreakObject() || o->isReplacedObject() || o->isGlyphObject();
}

} // namespace leafWalk

// The next leaf after object, as nextLeafObject (bidi.h) answers it.
inline RenderObject* stepToNextLeafObject(
    RenderObject* block, RenderObject* object, LineDirectionState* state, bool skipInlineFlows, quint8* endOfInline)
{
    if (!object)
        return nullptr;
    bool descend = true;
    if (endOfInline && *endOfInline) {
        *endOfInline = 0;
        descend = false;
    }
    RenderObject* current = object;
    for (;;) {
        RenderObject* next = nullptr;
        // A text has no children and is no inline flow: most steps start at one, and it is
        // told by a flag, not by the virtual questions below.
        const bool text = current->isTextObject();
        // Nor is a flow (a block or an inline) ever replaced: its children are read without a
        // virtual question either.
        const quint32 flags = current->flags();
        const bool flow = flags & (RenderObject::IsInlineFlowClass | RenderObject::IsBlockClass);
        if (descend && !text && !(flags & leafWalk::unenteredFlags) && (flow || !current->isReplacedObject())) {
            next = flow ? firstChildOfFlow(current) : current->firstChildRenderer();
            if (next && state && lineRuns().runOpen && next->style() && next->style()->unicodeBidi()) {
                const bool rtl = next->style()->rightToLeft();
                if (next->style()->unicodeBidi() == 1)
                    state->applyEmbeddingCode(rtl ? QChar::DirRLE : QChar::DirLRE);
                else
                    state->applyEmbeddingCode(rtl ? QChar::DirRLO : QChar::DirLRO);
            }
        }
        if (!next) {
            if (descend && !text && !skipInlineFlows && current != object && isInlineFlowByClass(current)
                && endOfInline) {
                *endOfInline = 1;
                return current;
            }
            if (descend && !text && !skipInlineFlows && current == object && isInlineFlowByClass(current)
                && !firstChildOfFlow(current) && endOfInline) {
                *endOfInline = 1;
                return current;
            }
            while (!next) {
                if (current == block || !current)
                    return nullptr;
                next = current->nextSibling();
                if (next)
                    break;
                if (state && lineRuns().runOpen && current->style() && current->style()->unicodeBidi())
                    state->applyEmbeddingCode(QChar::DirPDF);
                current = current->parent();
                if (!skipInlineFlows && current && current != block && isInlineFlowByClass(current) && endOfInline) {
                    *endOfInline = 1;
                    return current;
                }
            }
        }
        if (leafWalk::stopsLeafWalk(next, skipInlineFlows))
            return next;
        current = next;
        descend = true;
    }
}

} // namespace orvel

#endif
