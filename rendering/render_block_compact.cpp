// Compact and run-in children of block layout: a compact block sits in the start margin of the block
// after it when it fits there; a run-in block becomes the first inline content of the block after it.

#include "rendering/render_block.h"

#include "rendering/inline_box.h"
#include "rendering/render_text.h"
#include "style/render_style.h"

namespace orvel {

namespace {

// Tries to take a compact or run-in child out of the normal stacking of its block, and hands it
// back unhandled when it does not qualify. A run-in is settled in one call, which moves it into
// the candidate block. A compact takes three steps that share a CompactSlot: tryPlaceCompact
// records the pair, seatCompact positions the compact against its neighbour, and growForCompact
// makes up the height. The last two ignore a child that is not the slot's neighbour, and
// growForCompact must come last because it empties the slot.
int displayOf(const RenderObject* o)
{
    return o->style() ? o->style()->display() : RenderStyle::Inline;
}

bool isRunInOrCompact(const RenderObject* o)
{
    const int display = displayOf(o);
    return display == RenderStyle::RunIn || display == RenderStyle::Compact;
}

// White space the tree wrapped in an anonymous object: one space and nothing else.
bool isAnonymousSpace(const RenderObject* o)
{
    if (!o->isAnonymous())
        return false;
    const RenderObject* only = o->firstChildRenderer();
    if (!only || only->nextSibling() || !only->isTextObject())
        return false;
    const DOM::DOMString text = static_cast<const RenderText*>(only)->text();
    return text.length() == 1 && text.string().at(0) == QLatin1Char(' ');
}

bool hasInlineContentOrIsAtomic(const RenderObject* o)
{
    return o->holdsInlineChildren() || o->flag(RenderObject::IsAtomicInline);
}

// Lays a compact child out as the block it stands in for: its display is block meanwhile.
void layOutAsBlock(RenderObject* child)
{
    // The display is changed in the style object itself, so it has to be restored before
    // returning. The style cannot be null here: the caller has already read Compact from it, and
    // displayOf gives Inline for a null style.
    RenderStyle* s = const_cast<RenderStyle*>(child->style());
    const int display = s->display();
    s->setDisplay(RenderStyle::Block);
    if (child->needsLayout())
        child->layout();
    s->setDisplay(display);
}

const RootInlineBox* firstLine(const RenderObject* o)
{
    if (!o->isBlockObject())
        return nullptr;
    return static_cast<const RootInlineBox*>(static_cast<const RenderBlock*>(o)->firstLineBox());
}

} // namespace

// The result can be null, an inline, or another run-in or compact, so the callers here test it
// before use.
RenderObject* RenderBlock::compactCandidate(RenderObject* child) const
{
    RenderObject* o = child->nextSibling();
    while (o
        && (o->flag(IsFloatingBox) || o->flag(IsOutOfFlowPositioned) || isAnonymousSpace(o)
            || (o->isAnonymous() && o->isBlockObject())))
        o = o->nextSibling();
    return o;
}

RenderObject* RenderBlock::tryPlaceCompact(RenderObject* child, CompactSlot& slot, CollapseState& state, bool& handled)
{
    handled = false;
    if (displayOf(child) != RenderStyle::Compact)
        return child;
    // A slot holds one compact at a time; a second one met while it is taken is laid out as a
    // block.
    if (!slot.compact && hasInlineContentOrIsAtomic(child)) {
        RenderObject* candidate = compactCandidate(child);
        if (candidate && candidate->isBlockObject() && !isRunInOrCompact(candidate)) {
            candidate->computeWidth();
            RenderStyle* s = const_cast<RenderStyle*>(child->style());
            // Block display is needed only while the width is computed; Compact is back before the
            // width bounds are recomputed.
            s->setDisplay(RenderStyle::Block);
            child->computeWidth();
            s->setDisplay(RenderStyle::Compact);
            child->recomputeWidthBounds();
            const int margin = style()->rightToLeft() ? candidate->marginRight() : candidate->marginLeft();
            // A compact whose maximum width is not known (-1) stays an ordinary block rather than
            // overlap the text beside it.
            const int maxWidth = child->maximumWidth();
            // With a margin of 40 and compact margins of 5 and 5, a maximum width of 30 fits and
            // 31 does not.
            if (maxWidth >= 0 && margin >= child->marginLeft() + child->marginRight() + maxWidth) {
                slot.compact = child;
                slot.neighbour = candidate;
                if (child->needsLayout())
                    child->layout();
                child->resolveVerticalMargins();
                candidate->resolveVerticalMargins();
                // Room is the space the collapsing margins already give above the neighbour. With
                // 10 collected, 8 from the candidate and 3 negative it is 15, so a compact top
                // margin of 20 adds 5 to the height.
                const int room = state.plusMargin + candidate->marginTop() - state.minusMargin;
                if (child->marginTop() > room)
                    assignHeight(boxHeight() + child->marginTop() - room);
                child->setPosition(0, 0);
                handled = true;
                return child->nextSibling();
            }
        }
    }
    layOutAsBlock(child);
    return child;
}

RenderObject* RenderBlock::tryPlaceRunIn(RenderObject* child, bool& handled)
{
    handled = false;
    if (displayOf(child) != RenderStyle::RunIn || !hasInlineContentOrIsAtomic(child))
        return child;
    RenderObject* candidate = compactCandidate(child);
    if (!candidate || !candidate->isBlockObject() || !candidate->holdsInlineChildren() || isRunInOrCompact(candidate))
        return child;
    // Read before the child is unlinked, since relinking it under the candidate changes its
    // siblings.
    RenderObject* next = child->nextSibling();
    child->setFlag(IsInlineLevel, true);
    child->setPosition(0, 0);
    detachChildLink(child);
    candidate->linkChildBefore(child, candidate->firstChildRenderer());
    // The candidate's lines now start with the run-in.
    candidate->invalidateWidthBounds();
    candidate->markNeedsLayout(true, false);
    handled = true;
    return next;
}

void RenderBlock::seatCompact(RenderObject* child, CompactSlot& slot)
{
    if (!slot.compact || slot.neighbour != child)
        return;
    RenderObject* compact = slot.compact;
    int x = borderLeftWidth() + paddingLeft() + compact->marginLeft();
    if (style()->rightToLeft()) {
        compact->computeWidth();
        x = boxWidth() - borderRightWidth() - paddingRight() - compact->boxWidth() - compact->marginRight();
    }
    // Lines up the content tops of the two boxes, so differing borders and padding cancel out.
    int y = child->yPosition() + child->borderTopWidth() + child->paddingTop() - compact->borderTopWidth()
        - compact->paddingTop();

    const RootInlineBox* neighbourLine = firstLine(child);
    const RootInlineBox* compactLine = firstLine(compact);
    if (neighbourLine && compactLine) {
        // The compact's first line lines up with the neighbour's by its vertical-align.
        const int shift = compact->verticalAlignShift(true);
        int offset = shift;
        // The two extreme values select an edge instead of a distance: this one matches line tops,
        // the other line bottoms. Lines at 0 with heights 20 and 14 give an offset of 6 for the
        // bottoms.
        if (shift == -16384) {
            offset = neighbourLine->y() - compactLine->y();
        } else if (shift == 16384) {
            const int neighbourBottom = neighbourLine->y() + neighbourLine->height();
            const int compactBottom = compactLine->y() + compactLine->height();
            offset = neighbourLine->height() > compactLine->height() ? neighbourBottom - compactBottom : 0;
        }
        y += offset;
        // The neighbour's line must also hold the shifted compact: offset 4 with line height 18
        // needs 22, even if the neighbour's own is 20.
        const int lineHeight = qMax(offset + compact->lineHeight(true), child->lineHeight(true));
        const Length fixed(lineHeight, Fixed);
        if (child->style()->lineHeight() != fixed)
            child->takeOwnStyle()->setLineHeight(fixed);
    }
    child->markNeedsLayout(true, false);
    child->layout();
    compact->setPosition(x, y);
}

void RenderBlock::growForCompact(RenderObject* child, CompactSlot& slot)
{
    if (!slot.compact || slot.neighbour != child)
        return;
    // A compact 50 tall beside a neighbour 30 tall adds 20, so that what follows starts below
    // both.
    const int extra = slot.compact->boxHeight() - child->boxHeight();
    if (extra > 0)
        assignHeight(boxHeight() + extra);
    slot = CompactSlot();
}

} // namespace orvel
