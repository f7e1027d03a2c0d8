#include "rendering/render_flow.h"

#include "core/document_impl.h"
#include "rendering/inline_box.h"
#include "rendering/line_breaker.h"
#include "rendering/render_arena.h"
#include "rendering/render_block.h"
#include "rendering/render_canvas.h"
#include "rendering/render_inline.h"
#include "rendering/render_text.h"
#include "view/orvel_view.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderFlow);

namespace {

// The vertical extent of a line box's line: its root's visual extent, or the box itself outside
// a line tree.
int lineTop(InlineBox* box)
{
    if (RootInlineBox* root = box->root())
        return root->visualTop();
    return box->y();
}

int lineBottom(InlineBox* box)
{
    if (RootInlineBox* root = box->root())
        return root->visualBottom();
    return box->y() + box->height();
}

int outlineExtentOf(const RenderStyle* style)
{
    if (!style || style->outline().style() <= StyleBorderEdge::Hidden)
        return 0;
    return style->outline().storedWidth() + style->outlineOffset();
}

} // namespace

RenderFlow::RenderFlow(DOM::NodeImpl* node)
    : RenderBox(node)
{
}

RenderFlow* RenderFlow::makeFlowFor(DOM::NodeImpl* node, RenderStyle* style, RenderArena* arena)
{
    if (!node || !style || !arena)
        return nullptr;
    RenderFlow* flow = nullptr;
    if (style->display() == RenderStyle::Inline)
        flow = new (arena) RenderInline(node);
    else
        flow = new (arena) RenderBlock(node);
    if (flow)
        flow->setStyle(style);
    return flow;
}

RenderBlock* RenderFlow::makeAnonymousBlockFor(const RenderObject* source)
{
    RenderArena* arena = source ? source->renderArena() : nullptr;
    DOM::DocumentImpl* document = source ? source->document() : nullptr;
    if (!arena || !document || !source->style())
        return nullptr;
    RenderStyle* style = new RenderStyle();
    style->inheritFrom(source->style());
    style->setDisplay(RenderStyle::Block);
    RenderBlock* block = new (arena) RenderBlock(document);
    if (!block) {
        style->ref();
        style->deref();
        return nullptr;
    }
    block->setStyle(style);
    return block;
}

bool RenderFlow::isAnonymousBlock(const RenderObject* o)
{
    return o && o->isAnonymous() && o->isBlockObject() && o->node() && o->node()->isDocumentNode() && o->style()
        && o->style()->display() == RenderStyle::Block;
}

void RenderFlow::finishInsertion()
{
    RenderBox::finishInsertion();
    // Nearly every flow is inserted before its children, with a style that wants neither its content replaced nor
    // generated content around it: both refreshes would look and find nothing to do.
    const RenderStyle* s = style();
    if (!firstChild() && (!s || (!s->hasElementContent() && !s->findPseudoStyle(Before) && !s->findPseudoStyle(After))))
        return;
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

// Children and continuations.

void RenderFlow::insertIntoFlow(RenderObject* child, RenderObject* before)
{
    RenderBox::addChild(child, before);
}

void RenderFlow::addChild(RenderObject* child, RenderObject* before)
{
    if (!m_continuationFlow)
        insertIntoFlow(child, before);
    else
        addChildAcrossContinuations(child, before);
}

RenderFlow* RenderFlow::findContinuationFor(RenderObject* before)
{
    if (before && before->parent() == this)
        return this;
    RenderFlow* previous = nullptr;
    RenderFlow* last = this;
    for (RenderFlow* flow = this; flow; flow = flow->m_continuationFlow) {
        if (before && before->parent() == flow) {
            if (before == flow->firstChild() && previous)
                return previous;
            return flow;
        }
        previous = flow;
        last = flow;
    }
    if (!before) {
        // The last piece, or the one before it while the last one is still empty.
        RenderFlow* beforeLast = nullptr;
        for (RenderFlow* flow = this; flow && flow != last; flow = flow->m_continuationFlow)
            beforeLast = flow;
        if (!last->firstChild() && beforeLast)
            return beforeLast;
    }
    return last;
}

void RenderFlow::addChildAcrossContinuations(RenderObject* child, RenderObject* before)
{
    RenderFlow* piece = findContinuationFor(before);
    RenderObject* containerObject = nullptr;
    if (before) {
        for (RenderObject* a = before->parent(); a; a = a->parent()) {
            if (a == piece) {
                containerObject = piece;
                break;
            }
            if (a->isAnonymous() && a->isBlockObject() && a->node() && a->node()->isDocumentNode() && a->style()
                && a->style()->display() == RenderStyle::Block) {
                containerObject = a;
                break;
            }
        }
    }
    if (!containerObject)
        containerObject = piece->m_continuationFlow ? piece->m_continuationFlow : piece;
    // Only flows hold continuation pieces.
    RenderFlow* c = static_cast<RenderFlow*>(containerObject);
    if (before && before->parent() != c && before->parent() != piece)
        before = nullptr;
    if (child->isFloatOrOutOfFlow()) {
        c->insertIntoFlow(child, before && before->parent() == c ? before : nullptr);
        return;
    }
    if (piece == c) {
        piece->insertIntoFlow(child, before);
        return;
    }
    if (child->isInlineLevel() == c->isInlineLevel())
        c->insertIntoFlow(child, before && before->parent() == c ? before : nullptr);
    else if (child->isInlineLevel() == piece->isInlineLevel())
        piece->insertIntoFlow(child, nullptr);
    else
        c->insertIntoFlow(child, before && before->parent() == c ? before : nullptr);
}

// The line-box list.

InlineBox* RenderFlow::makeInlineBox(bool placeholder, bool rootLine)
{
    return makeInlineBoxIn(renderArena(), placeholder, rootLine);
}

InlineBox* RenderFlow::makeInlineBoxIn(RenderArena* arena, bool placeholder, bool rootLine)
{
    if (!rootLine && (isReplacedObject() || flag(IsAtomicInline) || placeholder))
        return RenderBox::makeInlineBox(placeholder, rootLine);
    if (!arena)
        return nullptr;
    InlineFlowBox* box = makeLineBox(arena);
    if (!box)
        return nullptr;
    if (!isInlineFlowByClass(this)) {
        const InlineFlowBox* last = m_lineBoxTail;
        static_cast<RootInlineBox*>(box)->setLineIndex(
            last && last->isRootBox() ? static_cast<const RootInlineBox*>(last)->lineIndex() + 1 : 0);
    }
    if (!m_lineBoxTail) {
        m_lineBoxHead = m_lineBoxTail = box;
    } else {
        m_lineBoxTail->setObjectNextBox(box);
        box->setObjectPrevBox(m_lineBoxTail);
        m_lineBoxTail = box;
    }
    return box;
}

InlineFlowBox* RenderFlow::makeLineBox(RenderArena* arena)
{
    if (isInlineFlowByClass(this))
        return new (arena) InlineFlowBox(this);
    return new (arena) RootInlineBox(this);
}

void RenderFlow::cutLineBoxesFrom(InlineFlowBox* box)
{
    if (!box)
        return;
    InlineRunBox* previous = box->objectPrevBox();
    if (box == m_lineBoxHead || !previous) {
        m_lineBoxHead = m_lineBoxTail = nullptr;
    } else {
        m_lineBoxTail = static_cast<InlineFlowBox*>(previous);
        m_lineBoxTail->setObjectNextBox(nullptr);
    }
    box->setObjectPrevBox(nullptr);
    for (InlineRunBox* b = box; b; b = b->objectNextBox())
        b->setDetached(true);
}

void RenderFlow::appendLineBoxChain(InlineFlowBox* box)
{
    invalidateSiblingWalks();
    if (!box) {
        if (!m_lineBoxTail)
            m_lineBoxHead = nullptr;
        return;
    }
    if (m_lineBoxTail) {
        m_lineBoxTail->setObjectNextBox(box);
        box->setObjectPrevBox(m_lineBoxTail);
    } else {
        m_lineBoxHead = box;
    }
    InlineRunBox* last = box;
    for (InlineRunBox* b = box; b; b = b->objectNextBox()) {
        b->setDetached(false);
        last = b;
    }
    m_lineBoxTail = static_cast<InlineFlowBox*>(last);
}

void RenderFlow::forgetInlineBox(InlineBox* box)
{
    if (!box)
        return;
    if (box->isFlowBox()) {
        InlineFlowBox* flowBox = static_cast<InlineFlowBox*>(box);
        InlineRunBox* previous = flowBox->objectPrevBox();
        InlineRunBox* next = flowBox->objectNextBox();
        if (box == m_lineBoxHead)
            m_lineBoxHead = static_cast<InlineFlowBox*>(next);
        if (box == m_lineBoxTail)
            m_lineBoxTail = static_cast<InlineFlowBox*>(previous);
        if (previous)
            previous->setObjectNextBox(next);
        if (next)
            next->setObjectPrevBox(previous);
        flowBox->setObjectPrevBox(nullptr);
        flowBox->setObjectNextBox(nullptr);
        return;
    }
    RenderBox::forgetInlineBox(box);
}

void RenderFlow::discardInlineBoxes(RenderArena* arena)
{
    // A full line layout asks this of every inline flow first, before any has a box.
    if (!m_lineBoxHead) {
        m_lineBoxTail = nullptr;
        return;
    }
    if (!arena)
        arena = renderArena();
    InlineRunBox* box = m_lineBoxHead;
    m_lineBoxHead = m_lineBoxTail = nullptr;
    while (box) {
        InlineRunBox* next = box->objectNextBox();
        // A box still inside another flow's box on its line leaves it first.
        box->discard(arena, false);
        box = next;
    }
}

int RenderFlow::percentPadding(RenderStyle::Side side) const
{
    switch (side) {
    case RenderStyle::TopSide:
        return RenderObject::paddingTop();
    case RenderStyle::BottomSide:
        return RenderObject::paddingBottom();
    case RenderStyle::LeftSide:
        return RenderObject::paddingLeft();
    default:
        return RenderObject::paddingRight();
    }
}

void RenderFlow::discardInlineBoxesWithTree()
{
    InlineRunBox* first = m_lineBoxHead;
    m_lineBoxHead = m_lineBoxTail = nullptr;
    InlineRunBox::discardListWithTree(first, this);
}

void RenderFlow::markInlineBoxesStale(bool fullLayout, bool rootLine)
{
    if (!rootLine && (flag(IsOutOfFlowPositioned) || isReplacedObject() || flag(IsAtomicInline))) {
        RenderBox::markInlineBoxesStale(fullLayout, rootLine);
        return;
    }
    if (fullLayout) {
        discardInlineBoxes(nullptr);
        return;
    }
    for (InlineRunBox* box = m_lineBoxHead; box; box = box->objectNextBox())
        box->markStale();
}

void RenderFlow::dropLastLineBox(RenderArena* arena)
{
    InlineFlowBox* box = m_lineBoxTail;
    if (!box)
        return;
    if (m_lineBoxHead == box) {
        m_lineBoxHead = m_lineBoxTail = nullptr;
    } else {
        m_lineBoxTail = static_cast<InlineFlowBox*>(box->objectPrevBox());
        m_lineBoxTail->setObjectNextBox(nullptr);
    }
    box->setObjectPrevBox(nullptr);
    // The box leaves the flow box above it on its line, then goes.
    box->discard(arena ? arena : renderArena(), false);
}

namespace {

// The last look back over a flow's children: from `start`, nothing had a box on the lines up to
// `source` (null: up to the first child). It holds while the epoch stands still; the epoch moves
// whenever a child may have gained a box, the children changed order or a flow went away.
// Past this many siblings without boxes a look back gives up and the lines are laid out afresh,
// so that a long run of new boxes appended with no look to build on stays linear.
constexpr int maxBoxlessSiblingsWalked = 64;

struct SiblingWalk {
    const RenderFlow* flow = nullptr;
    RenderObject* start = nullptr;
    RenderObject* source = nullptr;
    quint64 epoch = 0;
};
SiblingWalk s_lastSiblingWalk;

// What a sibling leaves on the lines for the walk below; floats and out-of-flow objects count
// as having nothing there.
InlineBox* lastBoxOnLines(RenderObject* sibling)
{
    if (sibling->isReplacedObject() || sibling->flag(RenderObject::IsAtomicInline))
        return sibling->isBoxObject() ? static_cast<RenderBox*>(sibling)->placeholderBox() : nullptr;
    if (sibling->isInlineFlowObject())
        return static_cast<RenderFlow*>(sibling)->lastLineBox();
    if (sibling->isTextObject())
        return static_cast<RenderText*>(sibling)->lastTextBox();
    return nullptr;
}

} // namespace

RenderObject* RenderFlow::lastBoxedSiblingFrom(RenderObject* start, InlineBox*& found, bool& gaveUp)
{
    // Children appended one by one while the lines above them stay (a page still loading) all
    // look back over the same boxless run: where the last look started, its answer is reused, so
    // each look costs only the siblings added since.
    found = nullptr;
    RenderObject* source = nullptr;
    bool passedFloatOrOutOfFlow = false;
    const SiblingWalk& last = s_lastSiblingWalk;
    const bool rememberedHolds = last.epoch == s_siblingWalkEpoch && last.flow == this;
    int walked = 0;
    for (RenderObject* sibling = start; sibling; sibling = sibling->previousSibling()) {
        if (++walked > maxBoxlessSiblingsWalked) {
            gaveUp = true;
            return nullptr;
        }
        if (rememberedHolds && sibling == last.start) {
            sibling = last.source;
            if (!sibling)
                break;
            // The remembered source may have lost its boxes since: the walk goes on before it.
        }
        if (sibling->isFloatOrOutOfFlow()) {
            // One of these can become a positioned child with a box of its own by a style change
            // alone; a walk over one is not remembered.
            passedFloatOrOutOfFlow = true;
            continue;
        }
        if ((found = lastBoxOnLines(sibling))) {
            source = sibling;
            break;
        }
    }
    if (start && !passedFloatOrOutOfFlow)
        s_lastSiblingWalk = {this, start, source, s_siblingWalkEpoch};
    return source;
}

void RenderFlow::noteChildInlineChange(RenderObject* child)
{
    // Only the block's own mark means a full layout of its lines is coming (line layout starts
    // over exactly then); a block that only has children to lay out relays out from its stale lines.
    if (!parent() || (flag(SelfLayoutPending) && !isInlineFlowObject()) || isTableObject())
        return;
    if (m_lineBoxHead) {
        InlineBox* found = nullptr;
        bool gaveUp = false;
        RenderObject* source = lastBoxedSiblingFrom(child ? child->previousSibling() : nullptr, found, gaveUp);
        if (gaveUp) {
            RenderObject* block = isInlineFlowObject() ? containingBlock() : this;
            if (block)
                block->markNeedsLayout(true);
            return;
        }
        RootInlineBox* line = found ? found->root() : m_lineBoxHead->root();
        if (!line)
            return;
        line->markStale();
        if (InlineBox* previous = line->objectPrevBox())
            previous->markStale();
        const bool lineBreak = (child && child->isLineBreakObject()) || (source && source->isLineBreakObject());
        if (lineBreak) {
            if (InlineBox* next = line->objectNextBox())
                next->markStale();
        }
        return;
    }
    // An inline without boxes of its own (empty so far) has its parent find the lines around it,
    // whether that parent is another inline or the block.
    if (isInlineLevel() && !parent()->flag(SelfLayoutPending))
        parent()->noteChildInlineChange(this);
}

// Painting, hit testing, repaint and extents of the lines.

QList<QRectF> RenderFlow::ownLineRects() const
{
    return runBoxRects(this, m_lineBoxHead);
}

QList<QRectF> RenderFlow::clientRectList() const
{
    QList<QRectF> rects;
    if (isInlineObject() && isInlineFlowObject()) {
        for (const RenderFlow* piece = this; piece; piece = piece->m_continuationFlow) {
            if (piece->isInlineObject())
                rects << piece->ownLineRects();
        }
    }
    if (rects.isEmpty())
        return RenderBox::clientRectList();
    return rects;
}

void RenderFlow::paintLineList(PaintInfo& info, int tx, int ty)
{
    if (info.phase != PaintPhaseForeground && info.phase != PaintPhaseOutline && info.phase != PaintPhaseSelection)
        return;
    if (!m_lineBoxHead)
        return;
    const RenderCanvas* canvas = rootObject();
    const int o = info.phase == PaintPhaseOutline && canvas ? canvas->largestOutlineExtent() : 0;
    const int top = info.damage.top();
    const int bottom = info.damage.top() + info.damage.height();
    if (ty + lineTop(m_lineBoxHead) - o >= bottom || top >= ty + lineBottom(m_lineBoxTail) + o)
        return;
    for (InlineRunBox* box = m_lineBoxHead; box; box = box->objectNextBox()) {
        if (ty + lineTop(box) - o < bottom && ty + lineBottom(box) + o > top)
            box->paintBox(info, tx, ty);
    }
    if (info.phase == PaintPhaseOutline && info.outlineFlows) {
        // Every line of an outlined inline queued its box; the inline draws all its lines once.
        QList<const RenderInline*> drawn;
        for (const InlineFlowBox* flow : qAsConst(*info.outlineFlows)) {
            const auto* inlineFlow = dynamic_cast<const RenderInline*>(flow->object());
            if (!inlineFlow || drawn.contains(inlineFlow))
                continue;
            drawn << inlineFlow;
            inlineFlow->paintOutlinePath(info.painter, tx, ty);
        }
        info.outlineFlows->clear();
    }
}

bool RenderFlow::hitTestLineList(HitTestRecord& record, int x, int y, int tx, int ty)
{
    if (!m_lineBoxHead)
        return false;
    if (y >= ty + lineBottom(m_lineBoxTail) || y < ty + lineTop(m_lineBoxHead))
        return false;
    for (InlineRunBox* box = m_lineBoxTail; box; box = box->objectPrevBox()) {
        if (y >= ty + lineTop(box) && y < ty + lineBottom(box) && box->hitBox(record, x, y, tx, ty)) {
            setHitTestInnerNode(record);
            return true;
        }
    }
    return false;
}

void RenderFlow::invalidateDisplay(int kind)
{
    const int o = outlineExtentOf(style());
    if (isInlineFlowObject()) {
        const bool awaitsLayout = needsLayout();
        int left = 0;
        for (InlineRunBox* box = m_lineBoxHead; box; box = box->objectNextBox())
            left = box == m_lineBoxHead ? box->x() : qMin(left, box->x());
        int top = 0;
        if (m_lineBoxHead)
            top = awaitsLayout ? m_lineBoxHead->y() : lineTop(m_lineBoxHead);
        const int height = awaitsLayout || !m_lineBoxTail ? boxHeight() : lineBottom(m_lineBoxTail) - top;
        const int width = boxWidth();
        const RenderObject* cb = containingBlock();
        for (const RenderObject* a = this; a && a != cb; a = a->parent()) {
            if (a == this || (a->isInlineFlowObject() && a->ownLayer())) {
                if (a->flag(IsRelativelyPositioned) && a->isBoxObject())
                    static_cast<const RenderBox*>(a)->relativeShift(left, top);
            }
        }
        if (cb && cb != this)
            const_cast<RenderObject*>(cb)->invalidateArea(
                left - o, top - o, width + 2 * o, height + 2 * o, kind, false);
        return;
    }
    if (!m_lineBoxHead || lineTop(m_lineBoxHead) >= 0) {
        RenderBox::invalidateDisplay(kind);
        return;
    }
    const int extras = cellExtraTop() + cellExtraBottom();
    const int width = clipsOverflow() ? boxWidth() : overflowExtentWidth() - overflowExtentLeft();
    const int height = clipsOverflow() ? boxHeight() + extras
                                       : qMax(overflowExtentHeight() - overflowExtentTop(), boxHeight() + extras);
    invalidateArea(-o, lineTop(m_lineBoxHead) - o, width + 2 * o, height + 2 * o, kind, false);
}

RootInlineBox* RenderFlow::firstStaleLine() const
{
    if (!m_staleLinesUnknown)
        return m_firstStaleLine;
    for (InlineRunBox* l = m_lineBoxHead; l; l = l->objectNextBox()) {
        if (l->isStale() && l->isRootBox())
            return static_cast<RootInlineBox*>(l);
    }
    return nullptr;
}

void RenderFlow::noteStaleLine(RootInlineBox* line)
{
    if (!m_staleLinesUnknown && (!m_firstStaleLine || line->lineIndex() < m_firstStaleLine->lineIndex()))
        m_firstStaleLine = line;
}

void RenderFlow::forgetStaleLine(RootInlineBox* line)
{
    if (line == m_firstStaleLine) {
        m_firstStaleLine = nullptr;
        m_staleLinesUnknown = true;
    }
}

bool RenderFlow::contributesToExtents(const RenderObject* child) const
{
    return !child->flag(IsFloatingBox) && !child->flag(IsOutOfFlowPositioned) && !child->isTextObject()
        && !child->isInlineFlowObject();
}

namespace {

// One side of the children's reach: the known one when the flow has it, else the walk over the
// children, which debug builds also take to check the known one.
#ifndef QT_NO_DEBUG
// Set while a known reach is being checked: the children's own known reaches are taken as they
// are then, or every check would walk the whole subtree and a deep page would be quadratic.
bool g_checkingReach = false;
#endif

template <typename Walk> int sideOfReach(const ChildReach* known, int ChildReach::*side, Walk walk)
{
    if (!known)
        return walk();
#ifndef QT_NO_DEBUG
    if (!g_checkingReach) {
        g_checkingReach = true;
        const int walked = walk();
        g_checkingReach = false;
        Q_ASSERT_X(walked == known->*side, "RenderFlow", "the children's known reach went stale");
    }
#endif
    return known->*side;
}

} // namespace

// Each side is asked of every child a block stacks: the relative offset is looked up only for a
// relatively positioned flow, the one that has any.
int RenderFlow::bottomExtent(bool includeOverflowInterior, bool includeSelf) const
{
    int lowest = includeSelf && boxWidth() > 0 ? boxHeight() : 0;
    if ((includeOverflowInterior || !clipsOverflow()) && flag(HasExtentChild)) {
        lowest = qMax(lowest, sideOfReach(knownChildReach(), &ChildReach::bottom, [this] {
            int reach = std::numeric_limits<int>::min();
            for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
                if (contributesToExtents(child))
                    reach = qMax(reach, child->yPosition() + child->bottomExtent(false, true));
            }
            return reach;
        }));
    }
    if (includeSelf && flag(IsRelativelyPositioned))
        lowest += relativeOffset().y();
    return lowest;
}

int RenderFlow::rightExtent(bool includeOverflowInterior, bool includeSelf) const
{
    int rightmost = includeSelf && boxHeight() > 0 ? boxWidth() : 0;
    if ((includeOverflowInterior || !clipsOverflow()) && flag(HasExtentChild)) {
        rightmost = qMax(rightmost, sideOfReach(knownChildReach(), &ChildReach::right, [this] {
            int reach = std::numeric_limits<int>::min();
            for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
                if (contributesToExtents(child))
                    reach = qMax(reach, child->xPosition() + child->rightExtent(false, true));
            }
            return reach;
        }));
    }
    if (includeSelf && flag(IsRelativelyPositioned))
        rightmost += relativeOffset().x();
    return rightmost;
}

int RenderFlow::leftExtent(bool includeOverflowInterior, bool includeSelf) const
{
    int leftmost = includeSelf && boxHeight() > 0 ? 0 : boxWidth();
    if ((includeOverflowInterior || !clipsOverflow()) && flag(HasExtentChild)) {
        leftmost = qMin(leftmost, sideOfReach(knownChildReach(), &ChildReach::left, [this] {
            int reach = std::numeric_limits<int>::max();
            for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
                if (contributesToExtents(child))
                    reach = qMin(reach, child->xPosition() + child->leftExtent(false, true));
            }
            return reach;
        }));
    }
    if (includeSelf && flag(IsRelativelyPositioned))
        leftmost += relativeOffset().x();
    return leftmost;
}

int RenderFlow::topExtent(bool includeOverflowInterior, bool includeSelf) const
{
    int topmost = includeSelf ? 0 : boxHeight();
    if ((includeOverflowInterior || !clipsOverflow()) && flag(HasExtentChild)) {
        topmost = qMin(topmost, sideOfReach(knownChildReach(), &ChildReach::top, [this] {
            int reach = std::numeric_limits<int>::max();
            for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
                if (contributesToExtents(child))
                    reach = qMin(reach, child->yPosition() + child->topExtent(false, true));
            }
            return reach;
        }));
    }
    if (includeSelf && flag(IsRelativelyPositioned))
        topmost += relativeOffset().y();
    return topmost;
}

// The four functions above with no overflow interior and the flow itself included: the children
// are walked, or their known reach looked up, once for all four sides.
BoxExtents RenderFlow::childExtents() const
{
    const bool drawn = boxHeight() > 0;
    BoxExtents e {boxWidth() > 0 ? boxHeight() : 0, drawn ? boxWidth() : 0, drawn ? 0 : boxWidth(), 0};
    if (!clipsOverflow() && flag(HasExtentChild)) {
        auto walk = [this] {
            ChildReach reach;
            for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
                if (contributesToExtents(child))
                    reach.add(child);
            }
            return reach;
        };
        const ChildReach* known = knownChildReach();
        ChildReach reach;
        if (known) {
            reach = *known;
#ifndef QT_NO_DEBUG
            if (!g_checkingReach) {
                g_checkingReach = true;
                const ChildReach walked = walk();
                g_checkingReach = false;
                Q_ASSERT_X(walked.bottom == reach.bottom && walked.right == reach.right && walked.left == reach.left
                        && walked.top == reach.top,
                    "RenderFlow", "the children's known reach went stale");
            }
#endif
        } else {
            reach = walk();
        }
        e.unite(reach);
    }
    if (flag(IsRelativelyPositioned)) {
        const QPoint offset = relativeOffset();
        e.bottom += offset.y();
        e.right += offset.x();
        e.left += offset.x();
        e.top += offset.y();
    }
    return e;
}

void RenderFlow::detach()
{
    // A flow made later at the same address must not inherit the remembered look.
    invalidateSiblingWalks();
    const bool treeGoes = renderTreeGoes();
    if (m_continuationFlow) {
        RenderFlow* continuation = m_continuationFlow;
        m_continuationFlow = nullptr;
        // A tree torn down from its root meets every piece in its place, in tree order: a piece
        // followed here too could be met again after it went.
        if (!treeGoes)
            continuation->detach();
    }
    destroyChildren();
    if (treeGoes) {
        // The lines go with the tree: nothing is left on them to tell, nor a selection to clear.
        discardInlineBoxesWithTree();
        RenderBox::detach();
        return;
    }
    RenderCanvas* canvas = document() ? rootObject() : nullptr;
    if (canvas) {
        if (m_lineBoxHead && (canvas->selectionStart() == this || canvas->selectionEnd() == this))
            canvas->clearSelection();
        if (m_lineBoxHead && m_lineBoxHead->parentFlow()) {
            for (InlineRunBox* box = m_lineBoxHead; box; box = box->objectNextBox()) {
                if (InlineFlowBox* above = box->parentFlow())
                    above->removeChildBox(box);
            }
        }
        if (isAnonymous() && node() && node()->isDocumentNode()) {
            for (InlineRunBox* box = m_lineBoxHead; box; box = box->objectNextBox())
                static_cast<InlineFlowBox*>(box)->releaseChildren();
        }
        if (!m_lineBoxHead && isInlineLevel() && parent())
            parent()->noteChildInlineChange(this);
    }
    discardInlineBoxes(nullptr);
    RenderBox::detach();
}

} // namespace orvel
