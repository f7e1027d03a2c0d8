/*
 * Runs an inline box whose geometry comes from its line boxes, and keeps the tree valid when a
 * block-level child is put into it. insertIntoFlow then calls splitAroundBlock, which breaks the
 * containing block into a part before, the new block and a part after, and moveTailToClones moves
 * the content behind the insertion point into clones. The pieces stay linked through continuation:
 * this inline, the block, the clone, then whatever followed before. setStyle and positionAtPoint
 * walk that chain, so each split has to keep it whole and in order.
 */
#include "rendering/render_inline.h"

#include "core/document_impl.h"
#include "rendering/inline_box.h"
#include "rendering/render_arena.h"
#include "rendering/render_block.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderInline);

namespace {

// Parks a block made by a split until layout places it; RenderImage::paint draws nothing at this y
// or a smaller one.
constexpr int notPlacedY = -500000;

bool isAfterContent(const RenderObject* o)
{
    return o && o->style() && o->style()->pseudoKind() == After;
}

// Moves child and every later sibling from their parent to the end of to.
void moveSiblingsFrom(RenderObject* child, RenderObject* to)
{
    while (child) {
        RenderObject* next = child->nextSibling();
        child->parent()->detachChildLink(child);
        to->linkChildAtEnd(child);
        child = next;
    }
}

} // namespace

RenderInline::RenderInline(DOM::NodeImpl* node)
    : RenderFlow(node)
{
    setFlag(IsInlineFlowClass, true);
}

RenderInline::~RenderInline()
{
    // From here on the object answers as a flow.
    setFlag(IsInlineFlowClass, false);
}

RenderInline* RenderInline::cloneForContinuation(const RenderInline* source)
{
    RenderArena* arena = source ? source->renderArena() : nullptr;
    if (!arena || !source->node())
        return nullptr;
    // An anonymous inline's clone carries the document, as every anonymous object does.
    DOM::NodeImpl* node = source->isAnonymous() ? static_cast<DOM::NodeImpl*>(source->document()) : source->node();
    auto* clone = new (arena) RenderInline(node);
    if (!clone)
        return nullptr;
    clone->m_isContinuationClone = true;
    if (source->isAnonymous())
        clone->setFlag(IsAnonymousObject, true);
    clone->setStyle(source->style());
    return clone;
}

const char* RenderInline::debugClassName() const
{
    if (flag(IsRelativelyPositioned))
        return "RenderInline (relative positioned)";
    if (isAnonymous())
        return "RenderInline (anonymous)";
    return "RenderInline";
}

bool RenderInline::needsOwnLayer() const
{
    return flag(IsRelativelyPositioned);
}

void RenderInline::setStyle(RenderStyle* newStyle)
{
    RenderFlow::setStyle(newStyle);
    // Inline flows neither float nor take the block's out-of-flow place.
    setFlag(IsInlineLevel, true);
    // Every inline part of the element looks the same; the anonymous blocks between keep theirs.
    for (RenderFlow* part = continuation(); part; part = part->continuation()) {
        if (!part->isInlineLevel())
            continue;
        // part->setStyle walks its own continuation, so the chain is cut for the call and restored
        // after. With two clones B and C behind this inline, C is styled once from here and not
        // again through B.
        RenderFlow* after = part->continuation();
        part->setContinuation(nullptr);
        part->setStyle(newStyle);
        part->setContinuation(after);
    }
}

void RenderInline::insertIntoFlow(RenderObject* newChild, RenderObject* beforeChild)
{
    if (!newChild)
        return;
    // Appending means ahead of generated after-content, which must stay the last child.
    if (!beforeChild && isAfterContent(lastChild()))
        beforeChild = lastChild();
    if (newChild->isInlineLevel() || newChild->isFloatOrOutOfFlow()) {
        // Linking the child marked it stale for its width bounds and layout, and told the block.
        RenderFlow::insertIntoFlow(newChild, beforeChild);
        return;
    }
    RenderBlock* newBlock = makeAnonymousBlock();
    if (!newBlock)
        return;
    // Kept before it is overwritten: the chain has to go on behind the clone of this inline, where
    // moveTailToClones attaches it.
    RenderFlow* oldContinuation = continuation();
    setContinuation(newBlock);
    splitAroundBlock(beforeChild, newBlock, newChild, oldContinuation);
}

void RenderInline::splitAroundBlock(
    RenderObject* beforeChild, RenderBlock* newBlock, RenderObject* newChild, RenderFlow* oldContinuation)
{
    RenderObject* cb = containingBlock();
    if (!cb || !cb->isBlockObject())
        return;
    RenderBlock* block = static_cast<RenderBlock*>(cb);
    // Line boxes refer to the inline objects that are about to move, so they go before the tree
    // changes.
    block->dropAllLineBoxes();

    RenderBlock* pre = nullptr;
    RenderBlock* post = nullptr;
    RenderObject* insertionPlace = nullptr;
    bool madePre = false;
    // Content already in an anonymous block is split beside it: that block becomes pre. Otherwise
    // the block's whole content moves into a new pre. A block holding text a, an inline with b and
    // c, and text d, given a block child before c, ends as pre with a and the inline holding b,
    // then newBlock, then post with a clone holding c, and d.
    if (isAnonymousBlock(block) && block->parent() && block->parent()->isBlockObject()) {
        pre = block;
        block = static_cast<RenderBlock*>(block->parent());
        post = block->makeAnonymousBlock();
        insertionPlace = pre->nextSibling();
    } else {
        pre = block->makeAnonymousBlock();
        post = block->makeAnonymousBlock();
        insertionPlace = block->firstChild();
        madePre = true;
        if (pre)
            block->linkChildBefore(pre, insertionPlace);
    }
    if (!pre || !post)
        return;
    block->linkChildBefore(newBlock, insertionPlace);
    block->linkChildBefore(post, insertionPlace);
    block->setInlineContent(false);

    if (madePre) {
        // insertionPlace is the first of the old children and the three new blocks sit in front of
        // it, so the loop moves old content only.
        for (RenderObject* child = insertionPlace; child;) {
            RenderObject* next = child->nextSibling();
            block->detachChildLink(child);
            pre->linkChildAtEnd(child);
            child->markWidthBoundsStale();
            child = next;
        }
    }

    // Needs the inline already under pre, because the climb through its ancestors ends at that
    // block.
    moveTailToClones(pre, post, newBlock, beforeChild, oldContinuation);

    newBlock->setInlineContent(false);
    newBlock->insertIntoFlow(newChild, nullptr);

    for (RenderBlock* part : {pre, newBlock, post}) {
        part->markWidthBoundsStale();
        part->setPosition(0, notPlacedY);
        part->markNeedsLayout(true);
    }
    pre->invalidateWidthBounds();
    post->invalidateWidthBounds();
    refreshGeneratedContent();
    block->invalidateWidthBounds();
    block->markNeedsLayout(true);
}

void RenderInline::moveTailToClones(RenderBlock* fromBlock, RenderBlock* toBlock, RenderBlock* middleBlock,
    RenderObject* beforeChild, RenderFlow* oldContinuation)
{
    RenderFlow* clone = cloneForContinuation(this);
    if (!clone)
        return;
    clone->setContinuation(oldContinuation);
    // beforeChild may lie deeper than a direct child, so it is raised to the child of this inline
    // that holds it. If none does, or it was null, nothing moves and the clone starts empty.
    while (beforeChild && beforeChild->parent() && beforeChild->parent() != this)
        beforeChild = beforeChild->parent();
    if (beforeChild && beforeChild->parent() != this)
        beforeChild = nullptr;
    for (RenderObject* child = beforeChild; child;) {
        RenderObject* next = child->nextSibling();
        detachChildLink(child);
        clone->insertIntoFlow(child, nullptr);
        child->markWidthBoundsStale();
        child = next;
    }
    // The chain now reads this inline, middleBlock, clone, old continuation.
    middleBlock->setContinuation(clone);

    // Every inline between this one and the block is split the same way, each with its own clone.
    RenderObject* current = this;
    while (current->parent() && current->parent() != fromBlock && current->parent()->isInlineObject()) {
        auto* level = static_cast<RenderInline*>(current->parent());
        RenderInline* levelClone = cloneForContinuation(level);
        if (!levelClone)
            break;
        // The inner clone goes in first and the siblings that stood after current follow, which
        // keeps document order; siblings before current stay in level.
        levelClone->insertIntoFlow(clone, nullptr);
        levelClone->setContinuation(level->continuation());
        level->setContinuation(levelClone);
        for (RenderObject* sibling = current->nextSibling(); sibling;) {
            RenderObject* next = sibling->nextSibling();
            level->detachChildLink(sibling);
            levelClone->linkChildAtEnd(sibling);
            sibling->markWidthBoundsStale();
            sibling = next;
        }
        current = level;
        clone = levelClone;
    }
    toBlock->addChild(clone);
    if (current->parent() == fromBlock)
        moveSiblingsFrom(current->nextSibling(), toBlock);
}

void RenderInline::layout()
{
    // Inline content is laid out by its block's lines.
    markNeedsLayout(false);
}

void RenderInline::computeMinMaxWidths()
{
    // The block measures inline content itself.
    setIntrinsicWidths(0, 0);
    setFlag(WidthBoundsValid, true);
}

void RenderInline::paint(PaintInfo& info, int tx, int ty)
{
    paintLineList(info, tx, ty);
}

int RenderInline::boxWidth() const
{
    if (!firstLineBox())
        return 0;
    int left = firstLineBox()->x();
    int right = left + firstLineBox()->width();
    // Lines may start at different places: one at x 50 with width 100 and one at 0 with width 80
    // span 0 to 150.
    for (InlineRunBox* box = firstLineBox(); box; box = box->objectNextBox()) {
        left = qMin(left, box->x());
        right = qMax(right, box->x() + box->width());
    }
    return right - left;
}

int RenderInline::boxHeight() const
{
    if (!firstLineBox())
        return 0;
    return lastLineBox()->y() + lastLineBox()->height() - firstLineBox()->y();
}

int RenderInline::inlineLeft() const
{
    if (!firstLineBox())
        return 0;
    int left = firstLineBox()->x();
    for (InlineRunBox* box = firstLineBox(); box; box = box->objectNextBox())
        left = qMin(left, box->x());
    return left;
}

int RenderInline::inlineTop() const
{
    return firstLineBox() ? firstLineBox()->y() : 0;
}

int RenderInline::offsetLeft() const
{
    // Uses the first line's x, not the smallest one as inlineLeft does: lines at 50 and 0 add 50
    // here.
    return RenderFlow::offsetLeft() + (firstLineBox() ? firstLineBox()->x() : 0);
}

int RenderInline::offsetTop() const
{
    return RenderFlow::offsetTop() + (firstLineBox() ? firstLineBox()->y() : 0);
}

bool RenderInline::hitTestPoint(HitTestRecord& record, int x, int y, int tx, int ty, int, bool inside)
{
    if (!inside && !hitTestLineList(record, x, y, tx, ty))
        return false;
    DOM::NodeImpl* element = isAnonymous() ? nullptr : node();
    if (!element || (style() && style()->visibility() == RenderStyle::Hidden))
        return true;
    if (record.innerNode) {
        // Within one layer inlines lie above blocks.
        RenderObject* inner = record.innerNode->renderer();
        // A block recorded earlier gives way to this inline; the two related fields are cleared
        // with it so that they cannot describe the old node.
        if (!inner || !inner->isInlineLevel()) {
            record.innerNonSharedNode = nullptr;
            record.urlElement = nullptr;
            record.innerNode = element;
        }
    } else {
        record.innerNode = element;
    }
    if (!record.innerNonSharedNode)
        record.innerNonSharedNode = element;
    return true;
}

DOM::Position RenderInline::positionAtPoint(int x, int y) const
{
    for (RenderObject* part = continuation(); part; part = part->nextContinuation()) {
        // An empty block in the chain is passed over; the first part that is inline or has a child
        // answers in place of this object.
        if (part->isInlineLevel() || part->firstChildRenderer())
            return part->positionAtPoint(x, y);
    }
    return RenderFlow::positionAtPoint(x, y);
}

void RenderInline::caretGeometry(int offset, int flags, int& x, int& y, int& width, int& height) const
{
    x = -1;
    const RenderObject* cb = containingBlock();
    const bool blockRtl = cb && cb->style() && cb->style()->rightToLeft();
    // Flag 4 asks for the last line box, and a right-to-left block swaps the choice.
    const bool useLast = bool(flags & 4) != blockRtl;
    InlineFlowBox* box = useLast ? lastLineBox() : firstLineBox();
    if (!box) {
        RenderFlow::caretGeometry(offset, flags, x, y, width, height);
        return;
    }
    x = box->x();
    width = 1;
    const RenderStyle* fontStyle = style();
    if (flags & 2) {
        DOM::NodeImpl* parentNode = node() ? node()->parentNode() : nullptr;
        RenderObject* outer = parentNode ? parentNode->renderer() : nullptr;
        if (!isAnonymous() && outer && outer->style())
            fontStyle = outer->style();
    }
    const QFontMetrics& metrics = fontStyle->fontData().metrics();
    y = box->y() + box->baseline() - metrics.ascent();
    height = metrics.height();
    // Flag 2 puts the caret outside the inline's edge, with the parent's font where there is one:
    // a box at 30 with width 100 and a right edge of 5 gives 135, a left edge of 4 gives 26.
    if (flags & 2)
        x = useLast ? box->x() + box->width() + box->rightEdgeWidth() : x - box->leftEdgeWidth();
    int cx = 0;
    int cy = 0;
    // The line box's position is relative to the containing block; without a place in the
    // document, x and y of -1 report that there is none.
    if (!cb || !cb->locateInDocument(cx, cy)) {
        x = y = -1;
        return;
    }
    x += cx;
    y += cy;
}

} // namespace orvel
