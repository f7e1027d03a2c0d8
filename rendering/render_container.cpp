/*
 * Keeps the ordered child list of a render object, with the bookkeeping that must follow when a
 * child enters or leaves it. Insertion runs from addChild, which may put an anonymous table in
 * between, through linkChildBefore and linkChild to noteLinked, which updates layers and marks
 * layout stale. detachChildLink does its matching work while the child can still reach its parent,
 * and cuts the links last. The generated-content methods build boxes from a style's content list
 * and insert them through the same addChild, with one file-wide flag keeping refreshes from
 * nesting.
 */
#include "rendering/render_container.h"

#include "core/document_impl.h"
#include "core/node_impl.h"
#include "css/css_value_impl.h"
#include "rendering/inline_box.h"
#include "rendering/numbering.h"
#include "rendering/render_arena.h"
#include "rendering/render_block.h"
#include "rendering/render_canvas.h"
#include "rendering/render_counter.h"
#include "rendering/render_flow.h"
#include "rendering/render_glyph.h"
#include "rendering/render_image.h"
#include "rendering/render_layer.h"
#include "rendering/render_quote.h"
#include "rendering/render_replaced.h"
#include "rendering/render_table.h"
#include "rendering/render_text.h"

#include <climits>
#include <cstdlib>

namespace orvel {

namespace {

// An inline-level object leaving its block: its boxes leave their lines, and a line whose next
// line would start at it forgets that start (an object without boxes, such as a line break,
// is found only that way).
void leaveLines(RenderObject* child)
{
    RenderArena* arena = child->renderArena();
    bool hadBoxes = false;
    if (child->isTextObject()) {
        RenderText* text = static_cast<RenderText*>(child);
        // The loop ends only because dropFromLine takes the box off the text's own list, so that
        // firstTextBox() moves on until it is null.
        while (InlineTextBox* box = text->firstTextBox()) {
            hadBoxes = true;
            box->removeFromParentFlow();
            box->dropFromLine(arena);
        }
    } else if (child->isInlineFlowObject() && child->isBoxObject()) {
        RenderFlow* flow = static_cast<RenderFlow*>(child);
        while (InlineFlowBox* box = flow->firstLineBox()) {
            hadBoxes = true;
            box->removeFromParentFlow();
            box->dropFromLine(arena);
        }
    }
    if (hadBoxes)
        return;
    // Nothing of it is on a line (a line break, collapsed white space): the lines around it are.
    child->parent()->noteChildInlineChange(child);
    RenderObject* block = child->parent();
    while (block && !block->isBlockObject())
        block = block->parent();
    if (!block)
        return;
    // A line can break at it only where the content before it ends: on the line of the nearest
    // earlier box or the one after it.
    InlineBox* earlier = nullptr;
    // Walks backwards through the tree, not just the siblings, and stops at the first object that
    // has a box or at the block itself. For a line break after the text "ab", the walk meets the
    // text and takes its last box.
    for (RenderObject* o = child->previousInTreeOrder(); o && o != block && !earlier; o = o->previousInTreeOrder()) {
        if (o->isTextObject())
            earlier = static_cast<RenderText*>(o)->lastTextBox();
        else if (o->isInlineFlowObject() && o->isBoxObject())
            earlier = static_cast<RenderFlow*>(o)->lastLineBox();
        else if (o->isBoxObject() && o->isInlineLevel())
            earlier = static_cast<RenderBox*>(o)->placeholderBox();
    }
    RootInlineBox* line = earlier ? earlier->root() : nullptr;
    // Without any earlier box the child can only be met at the start of the block, so the first
    // line is the one to ask. The first line box is cast only after isRootBox() has confirmed what
    // it is.
    if (!line) {
        InlineFlowBox* first = static_cast<RenderFlow*>(block)->firstLineBox();
        line = first && first->isRootBox() ? static_cast<RootInlineBox*>(first) : nullptr;
    } else if (line->objectNextBox()) {
        line = static_cast<RootInlineBox*>(line->objectNextBox());
    }
    if (line)
        line->forgetBreakObject(child);
}

// Nested refreshes happen while generated children are inserted; only the outer one works.
bool s_refreshingGeneratedContent = false;

// A null style answers false, so callers can pass the style of any child unchecked.
bool isGeneratedPseudo(const RenderStyle* style, int id)
{
    return style && style->pseudoKind() == id;
}

bool hasFixedBackground(const RenderStyle* style)
{
    // One layer is enough, and it needs both an image and the fixed attachment: a layer with a
    // colour alone does not count.
    for (const StyleBackgroundLayer* l = &style->backgroundLayers(); l; l = l->next) {
        if (l->image && l->attachment() == 1)
            return true;
    }
    return false;
}

// Registers (or unregisters) a child with a fixed background or a fixed position as a static object
// of the root. Text shares its parent's style and is never registered itself.
void noteStaticObject(RenderCanvas* root, RenderObject* child, bool add)
{
    const RenderStyle* cs = child->style();
    if (!root || !cs || child->isTextObject())
        return;
    // The kinds are tested independently, so a fixed-position object that also has a fixed
    // background is listed under both. Removal goes by the style the child has at that moment, not
    // by a record of what was added.
    for (int kind = 0; kind < 2; ++kind) {
        const bool applies = kind == 0 ? hasFixedBackground(cs) : cs->position() == RenderStyle::FixedPosition;
        if (!applies)
            continue;
        if (add)
            root->addStaticObject(child, kind);
        else
            root->removeStaticObject(child, kind);
    }
}

bool isAnonymousBlock(const RenderObject* o)
{
    // The display test keeps anonymous tables out: only plain block wrappers pass, into which
    // inline generated content may be put.
    return o && o->isAnonymous() && o->isBlockObject() && o->style() && o->style()->display() == RenderStyle::Block;
}

bool sameContent(const StyleContentItem* a, const StyleContentItem* b)
{
    // When either list is missing the pointers themselves are compared: two missing lists are
    // equal, one missing list differs from any real one. The items are dereferenced only when both
    // exist.
    if (!a || !b)
        return a == b;
    return *a == *b;
}

} // namespace

RenderContainer::RenderContainer(DOM::NodeImpl* node)
    : RenderObject(node)
{
}

bool RenderContainer::acceptsChildren() const
{
    // An object without a style yet refuses nothing. A style with element content turns ordinary
    // children away, and so does a pseudo box with content, as its children come from the content
    // list; buildContentChildren adds those without asking here.
    if (!style())
        return true;
    return style()->pseudoKind() == NoPseudo ? !style()->hasElementContent() : !style()->hasContent();
}

bool RenderContainer::needsTableWrapper(RenderObject* child) const
{
    if (child->isTextObject() || child->flag(IsAtomicInline) || !child->style())
        return false;
    // Goes by the child's display and this object's class. A row in a plain block needs a wrapper,
    // a row in a section does not; displays that are not table parts fall to the default and never
    // need one.
    switch (child->style()->display()) {
    case RenderStyle::TableRowGroup:
    case RenderStyle::TableHeaderGroup:
    case RenderStyle::TableFooterGroup:
    case RenderStyle::TableColumnGroup:
    case RenderStyle::TableCaption:
        return !isTableObject();
    case RenderStyle::TableRow:
        return !isTableSectionObject();
    case RenderStyle::TableColumn:
        return !isTableColumnObject() && !isTableObject();
    case RenderStyle::TableCell:
        if (isTableRowObject())
            return false;
        // In a cell that is still empty the display alone does not decide: the child must also be
        // a cell object. Once the cell has a first child, any child displayed as a cell gets the
        // wrapper.
        if (isTableCellObject() && !firstChild())
            return child->isTableCellObject();
        return true;
    default:
        return false;
    }
}

void RenderContainer::addChild(RenderObject* child, RenderObject* before)
{
    if (!child)
        return;
    // While this is set, unwrapChild refuses to dissolve this container, so it cannot vanish in
    // the middle of an insertion.
    setFlag(IsAddingChild, true);
    // Text, half of what is added, never needs a table around it.
    if (!child->isTextObject() && needsTableWrapper(child))
        addChildWrappedInTable(child, before);
    else
        linkChildBefore(child, before);
    // The child may still have no parent here, when the wrapping table could not be made; it is
    // then not finished. The parent need not be this container: it can be something inside the
    // anonymous table.
    if (child->parent()) {
        // Where a word starts can depend on the text before it, which is known only once the text
        // is linked. Starting from the original text avoids transforming a text that was already
        // transformed.
        if (child->isTextObject() && child->style() && child->style()->textTransform() == RenderStyle::Capitalize) {
            RenderText* text = static_cast<RenderText*>(child);
            text->setText(text->originalText(), true);
        }
        child->finishInsertion();
    }
    setFlag(IsAddingChild, false);
}

void RenderContainer::addChildWrappedInTable(RenderObject* child, RenderObject* before)
{
    // Looks at what stands just before the insertion point, so neighbouring table parts share one
    // table. Of three loose cells appended to a block, the first makes the table and the next two
    // are passed on to it.
    RenderObject* previous = before ? before->previousSibling() : lastChild();
    if (previous && previous->isAnonymous() && previous->isTableObject()) {
        previous->addChild(child, nullptr);
        return;
    }
    RenderArena* arena = renderArena();
    DOM::DocumentImpl* doc = document();
    RenderTable* table = arena && doc ? new (arena) RenderTable(doc) : nullptr;
    if (!table)
        return;
    auto* tableStyle = new RenderStyle();
    tableStyle->inheritFrom(style());
    tableStyle->setDisplay(RenderStyle::Table);
    tableStyle->setFlowAroundFloats(true);
    // Style code looks at the parent while the style is applied.
    table->setParent(this);
    table->setStyle(tableStyle);
    // The parent was lent for styling only; linkChild sets it for good. The addChild below does
    // not wrap again, because a child displayed as a table needs no wrapper. The table is linked
    // before the child goes in, so the child enters a tree that already reaches the root.
    table->setParent(nullptr);
    addChild(table, before);
    table->addChild(child, nullptr);
}

void RenderContainer::linkChildAtEnd(RenderObject* child)
{
    linkChild(child, nullptr);
}

void RenderContainer::linkChildBefore(RenderObject* child, RenderObject* before)
{
    if (before) {
        // The given sibling may sit inside anonymous wrappers of this container. If it is a cell
        // in an anonymous table, the climb goes up to the table, and the new child lands before
        // the whole table. If the climb meets an object that is not anonymous and is not a child
        // of this one, the child is appended instead.
        while (before && before->parent() != this && before->parent() && before->parent()->isAnonymous())
            before = before->parent();
        if (before && before->parent() != this)
            before = nullptr;
    }
    linkChild(child, before);
}

void RenderContainer::linkChild(RenderObject* child, RenderObject* before)
{
    Q_ASSERT_X(!child->isBoxObject() || !static_cast<RenderBox*>(child)->positionShift(), "linkChild",
        "a box came in still in a run of its last parent");
    child->setParent(this);
    // Whether an inline flow is one can change with its style only for blocks; text never changes. Anything but text
    // and the inline flows of an inline is a block or not an inline flow.
    const bool atomic = !(child->flags() & (IsTextObject | IsInlineFlowClass));
    if (atomic)
        setFlag(HasExtentChild, true);
    if (atomic || child->flag(HoldsAtomicInline)) {
        // The flag climbs through the enclosing inline flows and stops after the first object that
        // is not one. An image put in an inline within another inline of a block marks both
        // inlines and the block, and nothing above. An inline that already holds such an object
        // passes the flag on when it is linked itself.
        for (RenderObject* a = this; a; a = a->parent()) {
            a->setFlag(HoldsAtomicInline, true);
            if (!a->isInlineFlowClass())
                break;
        }
    }
    if (before) {
        // Only an insertion in the middle changes the order among the siblings already there; an
        // append leaves remembered walks as they were.
        RenderFlow::invalidateSiblingWalks();
        child->setNextSibling(before);
        child->setPreviousSibling(before->previousSibling());
        if (before->previousSibling())
            before->previousSibling()->setNextSibling(child);
        else
            m_firstChild = child;
        before->setPreviousSibling(child);
    } else {
        child->setPreviousSibling(m_lastChild);
        child->setNextSibling(nullptr);
        if (m_lastChild)
            m_lastChild->setNextSibling(child);
        else
            m_firstChild = child;
        m_lastChild = child;
    }
    // The new child is dirty to the block it lays out in, whatever its own marks say: its width bounds and layout are
    // marked stale there, and each mark tells the block.
    noteLinked(child, !before);
}

// Runs after the links are set, since the layer, root and containing block are all found by going
// up from here.
void RenderContainer::noteLinked(RenderObject* child, bool appended)
{
    RenderStyle* cs = child->style();
    // Text, half of what is linked, holds no children and no layer: the two questions are not asked of it.
    if (!child->isTextObject() && (child->firstChildRenderer() || child->ownLayer())) {
        // This serves a child that arrives with a subtree or a layer of its own, such as one moved
        // up by unwrapChild: its layers have to be hung under the layer that encloses the new
        // place.
        if (RenderLayer* layer = enclosingLayer())
            child->attachSubtreeLayers(layer, child);
        noteStaticObject(rootObject(), child, true);
    }
    // A visible child of a hidden parent paints in the parent's enclosing layer when it has none
    // of its own, so that layer must learn that it has something to show.
    if (style() && style()->visibility() != RenderStyle::Visible && cs && cs->visibility() == RenderStyle::Visible
        && !child->ownLayer()) {
        if (RenderLayer* layer = enclosingLayer())
            layer->setContentVisible(true);
    }
    // Only the blocks and the inline flows hold inline children, as their flags tell without a virtual question.
    const bool inlineChildren
        = isInlineFlowClass() || (isBlockClass() && static_cast<const RenderBlock*>(this)->inlineContent());
    if (inlineChildren && static_cast<RenderFlow*>(this)->inlineChangeMayMarkLines()) {
        // An appended child marks lines only if it is in the flow. In the middle only floats are
        // left out, so a positioned child inserted between others still marks them.
        if (appended ? !child->isFloatOrOutOfFlow() : !child->flag(IsFloatingBox))
            noteChildInlineChange(child);
    }
    child->markStaleAsLinked();
    if (flag(ChildLayoutPending))
        return;
    // At least one side must be set on each axis, so that the box does not take its place from the
    // flow. With left 10 and top 0 it qualifies; with left 10 alone it does not, as top and bottom
    // are both auto. A child that brings children goes the ordinary way.
    if (!child->firstChildRenderer() && child->flag(IsOutOfFlowPositioned) && cs
        && (!cs->left().isAuto() || !cs->right().isAuto()) && (!cs->top().isAuto() || !cs->bottom().isAuto())) {
        // Laid out by its containing block's positioned pass, without relaying out the flow.
        RenderObject* cb = child->containingBlock();
        if (cb && cb->isBlockObject() && !child->flag(InPositionedList))
            static_cast<RenderBlock*>(cb)->registerOutOfFlow(child);
        return;
    }
    markChildNeedsLayout(true);
}

// Takes the child out of the list without destroying it, and returns it so that the caller can
// link it elsewhere; returns null for an object that is not a child of this one. Everything that
// looks upwards or at siblings has to come before the links are cut at the end.
RenderObject* RenderContainer::detachChildLink(RenderObject* child)
{
    if (!child || child->parent() != this)
        return nullptr;
    DOM::DocumentImpl* doc = document();
    // Once the document has no renderer the tree is going away: marks, repaints, layers and lists
    // are skipped, and little more than the unlinking is done.
    const bool live = doc && doc->renderer();
    RenderStyle* cs = child->style();
    if (live) {
        child->invalidateWidthBounds();
        // The first call is for the containers above, which can be reached only while the parent
        // link stands; the second takes the mark off the child itself.
        child->markNeedsLayout(true);
        child->markNeedsLayout(false);
        // The repaint has to come now, while the child can still be located through its parents. A
        // box with no width or no height is passed over.
        if (child->boxWidth() && child->boxHeight())
            child->invalidateDisplay(1);
    }
    // A line must not keep the box of an object that left it; a line discarded before has already
    // let its boxes go.
    if (child->isBoxObject()) {
        static_cast<RenderBox*>(child)->discardPlaceholder();
        // A run of siblings is its parent's: a box that leaves keeps its place out of it.
        static_cast<RenderBox*>(child)->joinShift(nullptr);
    }
    if (live) {
        // The counterpart of noteLinked, but the layer is asked to work its visibility out again
        // rather than told false, since other visible content may remain in it.
        if (style() && style()->visibility() != RenderStyle::Visible && cs && cs->visibility() == RenderStyle::Visible
            && !child->ownLayer()) {
            if (RenderLayer* layer = enclosingLayer())
                layer->invalidateContentVisibility();
        }
        if (child->firstChildRenderer() || child->ownLayer())
            child->detachSubtreeLayers(enclosingLayer());
        child->leaveFloatAndPositionedLists();
        noteStaticObject(rootObject(), child, false);
        if (cs && !child->isTextObject()) {
            // With both sides auto on one axis, the box takes its place on that axis from the
            // lines around it, so those lines are told that it goes.
            if (child->flag(IsOutOfFlowPositioned) && holdsInlineChildren()
                && ((cs->left().isAuto() && cs->right().isAuto()) || (cs->top().isAuto() && cs->bottom().isAuto())))
                noteChildInlineChange(child);
        }
        // leaveLines goes through the child's parent and the objects before it in the tree, so it
        // cannot run after the unlinking.
        if (child->isInlineLevel())
            leaveLines(child);
        // The root keeps plain pointers to the objects at the ends of the selection; clearing it
        // keeps them from outliving the child's place in the tree.
        if (child->flag(IsSelectionEdge)) {
            if (RenderCanvas* root = rootObject())
                root->clearSelection(true);
        }
    }
    if (isBlockObject())
        static_cast<RenderBlock*>(this)->noteChildLeaving(child);
    if (child->previousSibling())
        child->previousSibling()->setNextSibling(child->nextSibling());
    else
        m_firstChild = child->nextSibling();
    if (child->nextSibling())
        child->nextSibling()->setPreviousSibling(child->previousSibling());
    else
        m_lastChild = child->previousSibling();
    child->setParent(nullptr);
    child->setPreviousSibling(nullptr);
    child->setNextSibling(nullptr);
    // Done for every removal, even of the last child, unlike the append in linkChild: a remembered
    // walk may stand on the very child that left.
    RenderFlow::invalidateSiblingWalks();
    return child;
}

// Replaces a child by its own children, at the same place and in the same order. It refuses a
// child that is being added to or whose content goes on in a continuation. The grandchildren are
// linked directly, so no table is put around them.
void RenderContainer::unwrapChild(RenderObject* child)
{
    if (!child || child->parent() != this || child->flag(IsAddingChild) || child->nextContinuation())
        return;
    // With X, W, Y as children and a, b inside W, each grandchild goes before Y: X W a Y, then X W
    // a b Y. W, by then empty, is detached last, which leaves X a b Y.
    RenderObject* next = child->nextSibling();
    while (RenderObject* grandChild = child->firstChildRenderer()) {
        child->detachChildLink(grandChild);
        linkChildBefore(grandChild, next);
    }
    child->detach();
}

void RenderContainer::detachChildren()
{
    // Relies on each child unlinking itself from this container in detach(), which moves
    // m_firstChild on.
    while (m_firstChild)
        m_firstChild->detach();
}

void RenderContainer::detach()
{
    // A container made later at the same address must not inherit what was remembered of this one.
    RenderFlow::invalidateSiblingWalks();
    detachChildren();
    RenderObject::detach();
}

void RenderContainer::layout()
{
    RenderCanvas* root = rootObject();
    for (RenderObject* child = m_firstChild; child; child = child->nextSibling()) {
        // While printing, every child is laid out again, even one whose screen layout is still
        // good.
        if (root && root->isPrinting())
            child->markNeedsLayout(true, false);
        layOutChild(child);
    }
    markNeedsLayout(false);
}

void RenderContainer::layOutChild(RenderObject* child)
{
    // The flags below are read after the child's layout, which may change them. They are only ever
    // set here, so a later child without them does not undo what an earlier one reported.
    if (child->needsLayout())
        child->layout();
    if (child->hasPushedContent())
        setFlag(HasPushedContent, true);
    if (child->hasUnresolvedPageBreak())
        setFlag(HasUnresolvedPageBreak, true);
}

// Hands the question to the child with the nearest edge, and answers for itself only when it has
// no children; an anonymous container then gives a null node.
DOM::Position RenderContainer::positionAtPoint(int x, int y) const
{
    if (!m_firstChild)
        return DOM::Position(isAnonymous() ? nullptr : node(), 0);
    const int bt = borderTopWidth() + paddingTop();
    const int bl = borderLeftWidth() + paddingLeft();
    RenderObject* best = m_firstChild;
    int bestDistance = INT_MAX;
    for (RenderObject* child = m_firstChild; child; child = child->nextSibling()) {
        int cx = 0;
        int cy = 0;
        child->locateInDocument(cx, cy, false);
        const int h = child->innerContentHeight();
        const int w = child->innerContentWidth();
        const int top = std::abs(y - (cy + bt));
        const int bottom = std::abs(y - (cy + bt + h));
        const int left = std::abs(x - (cx + bl));
        const int right = std::abs(x - (cx + bl + w));
        // The measure is the distance to the closest of the four edge lines, even for a point
        // inside. Without border or padding, for a child at 0,0 of 100 by 20 and the point 50,18,
        // the distances are 18, 2, 50 and 50, so 2 counts. On a tie the earlier child stays.
        const int nearest = qMin(qMin(top, bottom), qMin(left, right));
        if (nearest < bestDistance) {
            bestDistance = nearest;
            best = child;
        }
    }
    return best->positionAtPoint(x, y);
}

void RenderContainer::setStyle(RenderStyle* newStyle)
{
    RenderObject::setStyle(newStyle);
    RenderStyle* s = style();
    if (!s || (s->pseudoKind() != Before && s->pseudoKind() != After && s->pseudoKind() != Replaced))
        return;
    // Children of a generated box have no rules of their own, so all share one style inherited
    // from it. The reference taken here holds that style through the loop; if there are no
    // children, the deref at the end lets it go.
    auto* childStyle = new RenderStyle();
    childStyle->inheritFrom(s);
    childStyle->ref();
    for (RenderObject* child = m_firstChild; child; child = child->nextSibling())
        child->setStyle(childStyle);
    childStyle->deref();
}

// Generated content.

void RenderContainer::refreshGeneratedContent()
{
    if (s_refreshingGeneratedContent)
        return;
    // A ::before or ::after box gets no such boxes of its own.
    if (style() && (style()->pseudoKind() == Before || style()->pseudoKind() == After))
        return;
    // A container just inserted has no children, so no generated child to find, and most styles want none: the
    // look for either would answer nothing.
    if (!m_firstChild && (!style() || (!style()->findPseudoStyle(Before) && !style()->findPseudoStyle(After))))
        return;
    s_refreshingGeneratedContent = true;
    refreshGeneratedChild(Before);
    refreshGeneratedChild(After);
    s_refreshingGeneratedContent = false;
}

RenderObject* RenderContainer::findGeneratedChild(int pseudoId) const
{
    // Looks only at the edge where the box would be, and goes down through anonymous blocks. If
    // the last child is an anonymous block holding a text and the ::after box, the first round
    // enters the block and the second finds the box.
    const RenderObject* o = this;
    while (o) {
        RenderObject* candidate = nullptr;
        if (pseudoId == Before) {
            candidate = o->firstChildRenderer();
            // A list item's marker goes ahead of its ::before content.
            if (candidate && candidate->isListMarkerObject())
                candidate = candidate->nextSibling();
        } else if (pseudoId == After) {
            candidate = o->lastChildRenderer();
        } else {
            // Replaced content stands last, or just ahead of the ::after box when there is one.
            candidate = o->lastChildRenderer();
            if (candidate && isGeneratedPseudo(candidate->style(), After))
                candidate = candidate->previousSibling();
        }
        if (!candidate)
            return nullptr;
        // This test comes before the one for anonymous blocks: a generated block carries the
        // anonymous flag too, and would otherwise be entered instead of returned.
        if (isGeneratedPseudo(candidate->style(), pseudoId))
            return candidate;
        if (pseudoId == After && o->nextContinuation())
            o = o->nextContinuation();
        else if (isAnonymousBlock(candidate))
            o = candidate;
        else
            return nullptr;
    }
    return nullptr;
}

void RenderContainer::refreshGeneratedChild(int pseudoId)
{
    if (isContinuationClone() || !style())
        return;
    RenderStyle* pseudo = style()->findPseudoStyle(pseudoId);
    RenderObject* existing = findGeneratedChild(pseudoId);
    const bool wanted = pseudo && !pseudo->isDisplayNone();
    if (!existing && !wanted)
        return;
    // The ::after box of a continued inline belongs at the end of the whole chain, and that end
    // may have moved since, so it is made anew and placed again even when its content is
    // unchanged.
    const bool rebuildAlways = pseudoId == After && isInlineFlowObject() && nextContinuation();
    // With the same content the boxes stay and only take the new style, which setStyle passes on
    // to the children.
    if (existing && wanted && !rebuildAlways && sameContent(existing->style()->contentList(), pseudo->contentList())) {
        existing->setStyle(pseudo);
        return;
    }
    // The old box goes before the new one is placed, since insertGeneratedChild looks at the first
    // and last children to choose the spot.
    if (existing)
        existing->detach();
    if (!wanted)
        return;
    RenderFlow* generated = RenderFlow::makeFlowFor(isAnonymous() ? document() : node(), pseudo, renderArena());
    if (!generated)
        return;
    generated->setFlag(IsAnonymousObject, true);
    generated->setStyle(pseudo);
    generated->buildContentChildren();
    // The content is built before the box is linked, so a box for which no item gave a child is
    // dropped without the tree ever having seen it.
    if (generated->firstChild()) {
        insertGeneratedChild(generated);
        generated->markWidthBoundsStale();
    } else {
        generated->detach();
    }
}

// Bullet types and none draw a glyph; every other list-style type writes the count as text.
static RenderObject* makeCounterObject(RenderArena* arena, DOM::DocumentImpl* doc, DOM::CounterImpl* counter)
{
    if (!counter)
        return nullptr;
    const int type = counter->listStyle();
    // Relies on the bullet types being numbered without a gap from Disc to Diamond; a text style
    // numbered between them would be drawn as a glyph.
    if ((type >= Numbering::Disc && type <= Numbering::Diamond) || type == Numbering::NoListStyle)
        return new (arena) RenderGlyph(doc, type);
    return new (arena) RenderCounter(doc, counter);
}

void RenderContainer::buildContentChildren()
{
    RenderArena* arena = renderArena();
    DOM::DocumentImpl* doc = document();
    if (!arena || !doc || !style())
        return;
    // One style serves all the items; the reference held here keeps it until the last child has
    // taken it.
    auto* shared = new RenderStyle();
    shared->inheritFrom(style());
    shared->ref();
    for (const StyleContentItem* item = style()->contentList(); item; item = item->next) {
        RenderObject* child = nullptr;
        switch (item->kind) {
        case StyleContentItem::Image: {
            auto* image = new (arena) RenderImage(doc);
            image->setContentImage(item->image);
            child = image;
            break;
        }
        case StyleContentItem::Text:
            child = new (arena) RenderTextFragment(doc, item->text);
            break;
        case StyleContentItem::Counter:
            child = makeCounterObject(arena, doc, item->counter);
            break;
        case StyleContentItem::Quote:
            child = new (arena) RenderQuote(doc, item->quote);
            break;
        default:
            break;
        }
        // An unknown kind or a counter item without a counter gives no child; it is skipped and
        // the rest of the list still goes in.
        if (!child)
            continue;
        child->setFlag(IsAnonymousObject, true);
        child->setStyle(shared);
        addChild(child);
    }
    shared->deref();
}

void RenderContainer::insertGeneratedChild(RenderObject* generated)
{
    const int id = generated->style()->pseudoKind();
    const bool inlineChild = generated->isInlineLevel();
    if (id == Before) {
        RenderObject* first = firstChild();
        // Inline content joins the leading anonymous block, so that it shares the first line with
        // the text there instead of standing on a line of its own. A block-level box goes ahead of
        // that block.
        if (inlineChild && isAnonymousBlock(first))
            first->addChild(generated, first->firstChildRenderer());
        else
            addChild(generated, first);
        return;
    }
    if (id == After) {
        RenderObject* last = this;
        // The content of a split inline ends in its last continuation, so ::after goes there and
        // not at the end of this object.
        while (last->nextContinuation())
            last = last->nextContinuation();
        RenderObject* lastChild = last->lastChildRenderer();
        if (inlineChild && isAnonymousBlock(lastChild))
            lastChild->addChild(generated);
        else
            last->addChild(generated);
        return;
    }
    // What remains is replaced content, which must stay ahead of any ::after box. That box may lie
    // deeper, inside an anonymous block; linkChildBefore then climbs from it to the direct child
    // of this container.
    RenderObject* o = this;
    RenderObject* before = nullptr;
    while (o) {
        RenderObject* last = o->lastChildRenderer();
        if (last && isGeneratedPseudo(last->style(), After)) {
            before = last;
            break;
        }
        if (o->nextContinuation())
            o = o->nextContinuation();
        else if (isAnonymousBlock(last))
            o = last;
        else
            break;
    }
    addChild(generated, before);
}

void RenderContainer::refreshReplacedContent()
{
    if (!style() || style()->pseudoKind() != NoPseudo)
        return;
    // A container just inserted has no generated child to find; most styles want none either.
    if (!m_firstChild && !style()->hasElementContent())
        return;
    // Removed before the style is asked, so that content the style no longer has disappears as
    // well. Nothing is compared here: the box is rebuilt on every refresh.
    if (RenderObject* existing = findGeneratedChild(Replaced))
        existing->detach();
    if (!style()->hasElementContent())
        return;
    RenderStyle* pseudo = style()->findPseudoStyle(Replaced);
    if (!pseudo) {
        pseudo = style()->obtainPseudoStyle(Replaced);
        if (!pseudo)
            return;
        pseudo->inheritFrom(style());
        // The kind must be set, since setStyle, findGeneratedChild and insertGeneratedChild all
        // recognise the box by it.
        pseudo->setPseudoKind(Replaced);
    }
    // The element's own content list is used only when the pseudo style has none.
    if (!pseudo->hasContent())
        pseudo->copyContentList(style()->contentList());
    RenderFlow* generated = RenderFlow::makeFlowFor(isAnonymous() ? document() : node(), pseudo, renderArena());
    if (!generated)
        return;
    generated->setFlag(IsAnonymousObject, true);
    generated->setStyle(pseudo);
    generated->buildContentChildren();
    if (generated->firstChild())
        insertGeneratedChild(generated);
    else
        generated->detach();
}

} // namespace orvel
