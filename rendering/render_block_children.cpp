// A block's children: the inline/block invariant kept with anonymous blocks, the merge and rejoin
// when children go, the restyle of anonymous children and the first-letter object.

#include "rendering/render_block.h"

#include "core/document_impl.h"
#include "rendering/render_arena.h"
#include "rendering/render_inline.h"
#include "rendering/render_text.h"

namespace orvel {

namespace {

// Where a block-level child sits until its first layout: nowhere it could paint.
constexpr int notPlacedY = -500000;

// Some callers pass a sibling that may be null, so isAnonymousBlock has to be tested first and
// stop the expression before o is dereferenced.
bool isAnonymousInlineContainer(const RenderObject* o)
{
    return RenderFlow::isAnonymousBlock(o) && o->holdsInlineChildren();
}

// A null or unstyled object counts as not being ::after content, so callers can pass lastChild()
// of an empty block.
bool isAfterContent(const RenderObject* o)
{
    return o && o->style() && o->style()->pseudoKind() == After;
}

// Floats and positioned objects are neither inline nor block-level here. They can sit in inline or
// in block content, so adding one does not force a block to wrap its inline children.
bool isBlockLevel(const RenderObject* o)
{
    return !o->isInlineLevel() && !o->isFloatOrOutOfFlow();
}

void park(RenderObject* o)
{
    o->setPosition(0, notPlacedY);
}

// Moves every child of from to the end of to, in order.
void moveChildren(RenderObject* from, RenderObject* to)
{
    // The first child is read afresh on each pass because detaching it changes the head of the
    // list. Working on the links directly keeps the wrapping in insertIntoFlow and the merging in
    // removeChild from running halfway through a move.
    while (RenderObject* child = from->firstChildRenderer()) {
        from->detachChildLink(child);
        to->linkChildAtEnd(child);
    }
}

// Takes an object out of its parent and destroys it, without asking the parent to merge.
void unlinkAndDestroy(RenderObject* o)
{
    if (RenderObject* p = o->parent())
        p->detachChildLink(o);
    o->detach();
}

// Characters the first letter skips or extends over: punctuation other than connectors and dashes.
bool isLetterPunctuation(QChar c)
{
    // Dashes and connectors reach the default, so in "-A" the dash itself is taken as the first
    // letter, while in "(A" the bracket is skipped and joined to the A.
    switch (c.category()) {
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
        return true;
    default:
        return false;
    }
}

} // namespace

// The first match wins, so the order goes from special to general. The page-break case must
// precede the plain anonymous block, and both must precede isAnonymous(), which is left to name
// the other anonymous objects.
const char* RenderBlock::debugClassName() const
{
    if (flag(IsFloatingBox))
        return "RenderBlock (floating)";
    if (flag(IsOutOfFlowPositioned))
        return "RenderBlock (positioned)";
    if (isAnonymousBlock(this) && blockFlag(AvoidPageBreak))
        return "RenderBlock (avoidPageBreak)";
    if (isAnonymousBlock(this))
        return "RenderBlock (anonymous)";
    if (isAnonymous())
        return "RenderBlock (generated)";
    if (flag(IsRelativelyPositioned))
        return "RenderBlock (relative positioned)";
    if (style() && style()->display() == RenderStyle::Compact)
        return "RenderBlock (compact)";
    if (style() && style()->display() == RenderStyle::RunIn)
        return "RenderBlock (run-in)";
    return "RenderBlock";
}

// Settles the real insertion point first, handing the child to a nested holder if need be, and
// then keeps the invariant: a block's in-flow children are either inline-level or block-level,
// with inline runs among blocks held by anonymous wrappers.
void RenderBlock::insertIntoFlow(RenderObject* newChild, RenderObject* beforeChild)
{
    if (!newChild)
        return;
    // Nothing is appended after ::after content, also when an anonymous block holds it: once a
    // block follows that wrapper, the content would no longer be found as the last child, and a
    // later style change would make a second one beside the stale first.
    if (!beforeChild && isAfterContent(lastChild()))
        beforeChild = lastChild();
    else if (!beforeChild && isAnonymousBlock(lastChild()) && isAfterContent(lastChild()->lastChildRenderer()))
        beforeChild = lastChild()->lastChildRenderer();

    if (beforeChild && beforeChild->parent() != this) {
        RenderObject* holder = beforeChild->parent();
        // A non-inline child going before the first object of an anonymous block can go before the
        // whole wrapper. That spares splitting the wrapper, and the recursive call then has a
        // beforeChild that is a direct child.
        if (!newChild->isInlineLevel() && isAnonymousBlock(holder) && holder->parent() == this
            && holder->firstChildRenderer() == beforeChild) {
            insertIntoFlow(newChild, holder);
            return;
        }
        // Climbs to the direct child that contains beforeChild and lets it do the insertion, since
        // it knows how to divide its own content.
        RenderObject* child = beforeChild;
        while (child && child->parent() != this)
            child = child->parent();
        if (child) {
            child->addChild(newChild, beforeChild);
            return;
        }
        // Not inside this block at all: append.
        beforeChild = nullptr;
    }

    if (!newChild->isInlineLevel())
        park(newChild);

    // The first block-level child among inline content turns the block over to block content. With
    // texts A and B and a block inserted before B, the result is wrapper[A], the new block,
    // wrapper[B].
    if (inlineContent() && isBlockLevel(newChild)) {
        wrapInlineRuns(beforeChild);
        // Wrapping may have moved beforeChild into an anonymous block. A run stops at the
        // insertion point, so beforeChild is then the first object in its wrapper, and inserting
        // before the wrapper keeps the order.
        if (beforeChild && beforeChild->parent() != this)
            beforeChild = beforeChild->parent();
        RenderFlow::insertIntoFlow(newChild, beforeChild);
        // Anonymous blocks do not nest: the parent takes this one's children instead.
        if (isAnonymousBlock(this) && parent() && !parent()->holdsInlineChildren())
            parent()->unwrapChild(this);
        return;
    }

    if (!inlineContent() && !newChild->isFloatOrOutOfFlow()) {
        if (newChild->isInlineLevel()) {
            // An inline child joins the anonymous block just before the insertion point if there
            // is one, so neighbouring inline content shares its lines instead of getting a wrapper
            // each.
            RenderObject* previous = beforeChild ? beforeChild->previousSibling() : lastChild();
            if (isAnonymousBlock(previous)) {
                previous->addChild(newChild);
                return;
            }
            RenderBlock* wrapper = makeAnonymousBlock();
            if (!wrapper)
                return;
            // Goes to the base class directly: the wrapper is already known to be a block among
            // blocks and needs none of the checks above.
            RenderFlow::insertIntoFlow(wrapper, beforeChild);
            wrapper->addChild(newChild);
            park(wrapper);
            return;
        }
        if (lastChild() && lastChild()->isAnonymous())
            lastChild()->markWidthBoundsStale();
    }

    RenderFlow::insertIntoFlow(newChild, beforeChild);
}

// Turns inline content into block content. Each run of inline, floating and positioned children
// that has at least one inline in it moves into its own anonymous block, and a run is cut at
// insertionPoint so that a block can go there. A null insertionPoint cuts nothing.
void RenderBlock::wrapInlineRuns(RenderObject* insertionPoint)
{
    dropAllLineBoxes();
    setInlineContent(false);
    auto inRun = [](const RenderObject* o) { return o->isInlineLevel() || o->isFloatOrOutOfFlow(); };
    RenderObject* child = firstChild();
    while (child) {
        if (!inRun(child)) {
            child = child->nextSibling();
            continue;
        }
        RenderObject* start = child;
        RenderObject* end = child->nextSibling();
        bool hasInline = child->isInlineLevel();
        // The test starts with the object after child, so a run may begin at insertionPoint but
        // does not extend across it.
        while (end && end != insertionPoint && inRun(end)) {
            hasInline = hasInline || end->isInlineLevel();
            end = end->nextSibling();
        }
        // A run of floats and positioned objects only stays among the blocks.
        if (hasInline) {
            RenderBlock* wrapper = makeAnonymousBlock();
            if (!wrapper)
                return;
            // The wrapper is linked while start is still in place, which gives it the run's
            // position among the siblings.
            linkChildBefore(wrapper, start);
            for (RenderObject* moving = start; moving != end;) {
                // The sibling is read before the object is relinked, as its links afterwards
                // belong to the wrapper.
                RenderObject* next = moving->nextSibling();
                detachChildLink(moving);
                wrapper->linkChildAtEnd(moving);
                moving = next;
            }
            wrapper->markWidthBoundsStale();
            park(wrapper);
        }
        child = end;
    }
}

// Undoes wrapping that is no longer needed once child has become floating or positioned. Either no
// block is left and the wrappers are dissolved, or the run around child is gathered into one
// wrapper. It does nothing while child is still in flow or while this block holds inline content.
void RenderBlock::rejoinInlineRunsAround(RenderObject* child)
{
    if (!child || child->parent() != this || inlineContent() || !child->isFloatOrOutOfFlow())
        return;
    // FIXME: a block that split an inline (its anonymous block continues the inline) keeps the
    // split; joining the inline's pieces again is left to its removal.
    if (continuation())
        return;
    auto inRun = [](const RenderObject* o) {
        return o->isInlineLevel() || o->isFloatOrOutOfFlow() || isAnonymousInlineContainer(o);
    };
    auto joinable = [](const RenderObject* o) {
        return isAnonymousInlineContainer(o) && !static_cast<const RenderBlock*>(o)->continuation();
    };
    // A wrapper with a continuation counts as a block here: it belongs to a split inline, so
    // dissolving it would break that chain.
    bool blockLeft = false;
    for (RenderObject* o = firstChild(); o && !blockLeft; o = o->nextSibling())
        blockLeft = !inRun(o) || (isAnonymousInlineContainer(o) && !joinable(o));
    if (!blockLeft) {
        // As though the child had floated from the start: no block among the children, no wrapper.
        RenderObject* o = firstChild();
        while (o) {
            // Read before unwrapChild, which takes o out of the child list.
            RenderObject* next = o->nextSibling();
            if (isAnonymousInlineContainer(o)) {
                static_cast<RenderBlock*>(o)->dropAllLineBoxes();
                unwrapChild(o);
            }
            o = next;
        }
        setInlineContent(true);
        markWidthBoundsStale();
        markNeedsLayout(true);
        return;
    }
    // The run the child now belongs to, and the anonymous block in it that takes all of it.
    RenderObject* start = child;
    while (start->previousSibling() && inRun(start->previousSibling()))
        start = start->previousSibling();
    RenderObject* end = child->nextSibling();
    while (end && inRun(end))
        end = end->nextSibling();
    RenderBlock* wrapper = nullptr;
    for (RenderObject* o = start; o != end && !wrapper; o = o->nextSibling()) {
        if (joinable(o))
            wrapper = static_cast<RenderBlock*>(o);
    }
    // Without a wrapper in the run there is nothing to merge into, and the child stays directly
    // among the blocks.
    if (!wrapper)
        return;
    // Marks where objects go inside the wrapper. Those standing before it go in front of its
    // original first child; once the loop has passed the wrapper, null makes the rest go at the
    // end. For F1, W[a b], F2 the result is W[F1 a b F2].
    RenderObject* firstKept = wrapper->firstChildRenderer();
    for (RenderObject* o = start; o != end;) {
        RenderObject* next = o->nextSibling();
        if (o == wrapper) {
            firstKept = nullptr;
        } else if (joinable(o)) {
            static_cast<RenderBlock*>(o)->dropAllLineBoxes();
            while (RenderObject* moving = o->firstChildRenderer()) {
                o->detachChildLink(moving);
                wrapper->linkChildBefore(moving, firstKept);
            }
            unlinkAndDestroy(o);
        } else {
            detachChildLink(o);
            wrapper->linkChildBefore(o, firstKept);
        }
        o = next;
    }
    // The wrapper's lines were built without the objects it has just taken in, so they are dropped
    // and layout is asked for again.
    wrapper->dropAllLineBoxes();
    wrapper->markWidthBoundsStale();
    wrapper->markNeedsLayout(true);
}

// Removes child and undoes the anonymous structure it made necessary: wrappers on both sides
// merge, a sole remaining wrapper dissolves, and an inline split around this block is joined.
// Returns true when such an inline was joined; this block is then empty but still linked, not
// destroyed here.
bool RenderBlock::removeChild(RenderObject* child)
{
    if (!child || child->parent() != this)
        return false;
    DOM::DocumentImpl* doc = document();
    // During teardown, or when the child is inline or part of a continuation chain, the plain
    // removal is enough or merging would disturb the chain.
    if (m_tearingDown || !doc || !doc->renderer() || isInlineLevel() || child->isInlineLevel()
        || child->nextContinuation())
        return RenderBox::removeChild(child);

    RenderObject* previous = child->previousSibling();
    RenderObject* next = child->nextSibling();
    if (previous) {
        // Past this branch child is either the sole child or stands between two anonymous inline
        // containers. A missing next sibling also takes the plain removal.
        if (!isAnonymousInlineContainer(previous) || !isAnonymousInlineContainer(next))
            return RenderBox::removeChild(child);
        // The block between two anonymous blocks goes: they become one again.
        moveChildren(next, previous);
        static_cast<RenderBlock*>(next)->dropAllLineBoxes();
        unlinkAndDestroy(next);
        next = nullptr;
    } else if (next) {
        return RenderBox::removeChild(child);
    }

    // An inline this anonymous block split is joined again when the block goes; the test looks
    // at the tree as it is before the removal.
    RenderObject* blockPrevious = previousSibling();
    RenderObject* blockNext = nextSibling();
    RenderFlow* splitInline = nullptr;
    if (continuation() && continuation()->isInlineFlowObject() && isAnonymousBlock(this)
        && isAnonymousBlock(blockPrevious)) {
        // Follows last children down to the innermost inline whose continuation may be this block.
        // For a b holding an i that was split, it passes the first piece of b and stops at the
        // first piece of i.
        RenderObject* o = blockPrevious->lastChildRenderer();
        while (o && o->nextContinuation() && o->lastChildRenderer() && o->lastChildRenderer()->nextContinuation())
            o = o->lastChildRenderer();
        if (o && o->isInlineFlowObject() && o->nextContinuation() == this) {
            RenderObject* a = o->parent();
            RenderObject* b = continuation()->parent();
            // Climbs from both halves in step. Each pair of parents must be linked by
            // continuation, and both sides must reach the neighbouring anonymous blocks together;
            // otherwise the halves do not mirror each other and the split is left alone.
            while (a && b && !(a == blockPrevious && b == blockNext) && a->nextContinuation() == b) {
                a = a->parent();
                b = b->parent();
            }
            if (a == blockPrevious && b == blockNext && isAnonymousBlock(blockNext))
                splitInline = static_cast<RenderFlow*>(o);
        }
    }
    const bool hadSiblings = previous || next;

    RenderBox::removeChild(child);

    // The merged wrapper is now the sole child, so its content moves up and the block holds inline
    // children directly again. The flag is set before the children arrive.
    if (previous && firstChild() == previous && lastChild() == previous && isAnonymousInlineContainer(previous)) {
        setInlineContent(true);
        moveChildren(previous, this);
        static_cast<RenderBlock*>(previous)->dropAllLineBoxes();
        unlinkAndDestroy(previous);
    }

    // If blocks remain among the children, they still need the split, so the inline is not joined.
    if (!splitInline || (hadSiblings && !inlineContent()))
        return false;
    RenderFlow* current = splitInline;
    while (current && current->continuation()) {
        // The first piece is this block itself, whose remaining children go into the inline. It is
        // skipped for destruction because this call is still running on it; the next pass takes
        // the inline's second half.
        RenderFlow* piece = current->continuation();
        moveChildren(piece, current);
        current->setContinuation(piece->continuation());
        piece->setContinuation(nullptr);
        if (piece == this)
            continue;
        unlinkAndDestroy(piece);
        // Nested inlines were split level by level; they join level by level.
        RenderObject* up = current->parent();
        current = up && up->isInlineFlowObject() ? static_cast<RenderFlow*>(up) : nullptr;
    }
    // The following anonymous block goes only if joining emptied it. Other content after the
    // inline keeps it alive.
    if (blockNext && blockNext->parent() == parent() && !blockNext->firstChildRenderer())
        unlinkAndDestroy(blockNext);
    dropAllLineBoxes();
    return true;
}

void RenderBlock::setStyle(RenderStyle* newStyle)
{
    const int display = newStyle ? newStyle->display() : RenderStyle::Block;
    const bool atomic = display == RenderStyle::InlineBlock || display == RenderStyle::InlineTable;
    // Set on both sides of the base call, so the flag is right while RenderFlow::setStyle runs and
    // also afterwards, whatever that call does to it. A null style counts as Block and clears it.
    setFlag(IsAtomicInline, atomic);
    RenderFlow::setStyle(newStyle);
    setFlag(IsAtomicInline, atomic);
    if (!style())
        return;
    // Anonymous blocks have no element to get a style from, so each gets a fresh one inheriting
    // from the new style. Without this they would keep the old inherited values, such as font or
    // colour.
    for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
        if (!isAnonymousBlock(child))
            continue;
        auto* childStyle = new RenderStyle();
        childStyle->inheritFrom(style());
        childStyle->setDisplay(RenderStyle::Block);
        child->setStyle(childStyle);
    }
    DOM::DocumentImpl* doc = document();
    if (doc && !doc->parsing())
        refreshFirstLetter();
}

void RenderBlock::markWidthBoundsStale()
{
    if (isAnonymousBlock(lastChild()))
        lastChild()->markWidthBoundsStale();
    // Comes before the base call because it can replace text objects, which changes the widths
    // being invalidated.
    refreshFirstLetter();
    RenderFlow::markWidthBoundsStale();
}

void RenderBlock::detach()
{
    // Must be set before the base call: removeChild checks it and then skips merging while the
    // children are being destroyed.
    m_tearingDown = true;
    RenderFlow::detach();
}

void RenderBlock::dropAllLineBoxes()
{
    discardInlineBoxes(renderArena());
}

// Finds the style that applies, then the first text, and either restyles an existing first-letter
// object or splits the text into a letter and a remainder. A block that is itself a first letter
// is left out, so marking its widths stale does not start this again.
void RenderBlock::refreshFirstLetter()
{
    if (!inlineContent() || !firstChild() || !style() || style()->pseudoKind() == FirstLetter)
        return;
    RenderArena* arena = renderArena();
    if (!arena)
        return;

    RenderStyle* letterStyle = style()->findPseudoStyle(FirstLetter);
    // The block's own style wins. Otherwise an ancestor's applies as long as each step up is from
    // a first child: a p that opens a div takes the div's first-letter style, a second p does not.
    for (const RenderObject *from = this, *a = parent(); !letterStyle && a && a->firstChildRenderer() == from;
         from = a, a = a->parent()) {
        if (a->style())
            letterStyle = a->style()->findPseudoStyle(FirstLetter);
    }
    if (!letterStyle)
        return;

    RenderObject* first = firstChild();
    // Descends through first children of inline containers that still need layout, and stops at
    // text, floats, blocks and replaced objects. Anything but real text ends the search.
    while (first && first->needsLayout() && !first->flag(IsFloatingBox) && !first->isBlockObject()
        && !first->isTextObject() && !first->isReplacedObject() && first->firstChildRenderer())
        first = first->firstChildRenderer();
    if (!first || !first->isTextObject() || first->isLineBreakObject())
        return;
    RenderText* text = static_cast<RenderText*>(first);
    RenderObject* textParent = text->parent();

    letterStyle->setDisplay(letterStyle->isFloating() ? RenderStyle::Block : RenderStyle::Inline);
    letterStyle->setPosition(RenderStyle::StaticPosition);

    // The letter was made on an earlier call, so it gets the new style and no second split takes
    // place. Its text inherits from that style rather than sharing it, so non-inherited properties
    // such as float stay on the letter.
    if (textParent->style() && textParent->style()->pseudoKind() == FirstLetter) {
        textParent->setStyle(letterStyle);
        auto* textStyle = new RenderStyle();
        textStyle->inheritFrom(letterStyle);
        text->setStyle(textStyle);
        return;
    }

    RenderFlow* letter = makeFlowFor(node(), letterStyle, arena);
    if (!letter)
        return;
    letter->setFlag(IsAnonymousObject, true);
    textParent->addChild(letter, textParent->firstChildRenderer());
    text->recomputeWidthBounds();
    DOM::DOMString source = text->sourceText();
    if (source.isEmpty())
        source = text->text();
    if (source.isEmpty()) {
        letter->markWidthBoundsStale();
        return;
    }

    const int length = int(source.length());
    const QChar* chars = source.implementation()->unicode();
    // For the source "A," with its quotes and then a space, lead is 0 and end moves over the
    // opening quote to 1, over A to 2, and over the comma and closing quote to 4. The letter gets
    // 4 characters and the remainder starts at 4. Leading spaces go into neither fragment.
    int lead = 0;
    while (lead < length && chars[lead].isSpace())
        ++lead;
    int end = lead;
    while (end < length && (isLetterPunctuation(chars[end]) || chars[end].isSpace()))
        ++end;
    if (end < length)
        ++end;
    while (end < length && isLetterPunctuation(chars[end]))
        ++end;

    // What the fragments need from the text is read here, because text is destroyed below.
    DOM::NodeImpl* textNode = text->node();
    const bool anonymous = text->isAnonymous();
    RenderStyle* textStyle = text->style();
    auto* remainder = new (arena) RenderTextFragment(textNode, source, end, length - end);
    auto* letterText = new (arena) RenderTextFragment(textNode, source, lead, end - lead);
    if (!remainder || !letterText)
        return;
    remainder->setFlag(IsAnonymousObject, anonymous);
    remainder->setStyle(textStyle);
    // The position must be taken before detach, which removes text from its siblings.
    RenderObject* after = text->nextSibling();
    text->detach();
    textParent->addChild(remainder, after);
    // The DOM node must point to a live renderer, so the remainder takes over from the destroyed
    // text. Anonymous text is not its node's renderer, and the node is left alone.
    if (!anonymous && textNode)
        textNode->setRenderer(remainder);

    letterText->setFlag(IsAnonymousObject, anonymous);
    auto* fragmentStyle = new RenderStyle();
    fragmentStyle->inheritFrom(letterStyle);
    letterText->setStyle(fragmentStyle);
    letter->addChild(letterText);
    // Ties the remainder to its letter text, since the two now render one DOM text node between
    // them.
    remainder->setFirstLetterObject(letterText);
    letter->markWidthBoundsStale();
}

} // namespace orvel
