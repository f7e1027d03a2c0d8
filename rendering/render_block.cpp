#include "rendering/render_block.h"

#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "forms/html_form_element_impl.h"
#include "rendering/bidi.h"
#include "rendering/inline_box.h"
#include "rendering/line_breaker.h"
#include "rendering/render_canvas.h"
#include "rendering/render_layer.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderBlock);

const RenderObject* RenderBlock::s_widthChangedChild = nullptr;

namespace {

RenderBlock* asBlock(RenderObject* object)
{
    return object && object->isBlockObject() ? static_cast<RenderBlock*>(object) : nullptr;
}

// page-break-before and -after: 0 auto, 1 always (left and right too), 2 avoid.
constexpr int pageBreakAlways = 1;

// Where a line's baseline lies in its block: the root box keeps its baseline as an offset from its own top.
int lineBaseline(const InlineFlowBox* line)
{
    return line->y() + line->baseline();
}

bool isQuirks(const RenderObject* object)
{
    return object->style() && object->style()->quirksDocument();
}

// A positioned object is static in an axis when both of its offsets in that axis are auto.
bool staticHorizontally(const RenderStyle* s)
{
    return s->left().isAuto() && s->right().isAuto();
}

bool staticVertically(const RenderStyle* s)
{
    return s->top().isAuto() && s->bottom().isAuto();
}

bool percentHeight(const RenderObject* object)
{
    return object->style() && object->style()->height().isPercent();
}

bool percentWidthOrHeight(const RenderObject* object)
{
    return object->style() && (object->style()->width().isPercent() || object->style()->height().isPercent());
}

// The form the markup parser had to close for itself gives no bottom margin to its block.
bool isMalformedForm(const RenderObject* object)
{
    if (object->isAnonymous() || object->elementTagId() != DOM::ID_FORM)
        return false;
    return static_cast<const DOM::HTMLFormElementImpl*>(object->node())->isMalformed();
}

} // namespace

RenderBlock::RenderBlock(DOM::NodeImpl* node)
    : RenderFlow(node)
{
    setFlag(IsBlockClass, true);
}

RenderBlock::~RenderBlock()
{
    dropFloatIndex();
    if (m_floatList)
        freeFloatEntries();
    delete m_floatList;
    delete m_outOfFlow;
    // From here on the object answers as a flow.
    setFlag(IsBlockClass, false);
}

bool RenderBlock::keepsClearOfFloats(const RenderObject* object)
{
    return object->isReplacedObject() || object->isInlineBlockOrOverflowClip();
}

bool RenderBlock::narrowsForFloats() const
{
    if (!keepsClearOfFloats(this) || !style() || !style()->width().isAuto() || flag(IsFloatingBox))
        return false;
    return !isInlineLevel() || isMarqueeObject();
}

void RenderBlock::layout()
{
    doBlockLayout(false);
}

int RenderBlock::horizontalScrollbarEdge() const
{
    const RenderStyle* s = style();
    if (!ownLayer() || !clipsOverflow() || !s || !s->height().isAuto())
        return 0;
    if (s->overflowX() != RenderStyle::OverflowScroll && s->overflowX() != RenderStyle::OverflowAuto)
        return 0;
    return ownLayer()->horizontalScrollbarHeight();
}

void RenderBlock::doBlockLayout(bool relayoutChildren)
{
    const RenderStyle* s = style();
    if (!s || (isInlineLevel() && !(flag(IsAtomicInline) && isBlockObject()))) {
        markNeedsLayout(false);
        return;
    }
    if (flag(PreLayoutRepaintPending)) {
        repaintBeforeLayout();
        setFlag(PreLayoutRepaintPending, false);
    }

    RenderCanvas* root = rootObject();
    const bool paged = root && root->isPrinting();
    const quint32 pending = flags() & anyLayoutPending;
    if (!paged && !relayoutChildren && pending == PositionedChildLayoutPending) {
        layoutOutOfFlowObjects(false);
        if (clipsOverflow() && ownLayer())
            ownLayer()->refreshScrollbarsAfterLayout();
        markNeedsLayout(false);
        return;
    }

    // A horizontal bar that came or went below lines that keep their width (the layout the
    // refresh after layout asks for, RenderLayer::refreshScrollbarsAfterLayout) leaves the floats
    // of the lines that are not built again where the last layout put them. The block starts its
    // own float context, so its list holds its lines' floats only, in the order the lines met
    // them. A float is placed no higher than the line it is met on: one above the top of the lines
    // built again was met before them, and so was any other float that is not in their part of
    // the content; those meet the lines as they would in a full layout. The floats of that part
    // are the list's tail: they go, and the lines meet them again. Answers how many go, or -1
    // when the floats cannot stay.
    auto floatsMetAgainBelowBar = [&]() -> int {
        const RenderLayer* layer = ownLayer();
        if (!m_floatList || !layer || !layer->layerFlag(RenderLayer::InScrollbarRefresh) || !inlineContent()
            || !startsFloatContext() || flag(SelfLayoutPending) || (m_outOfFlow && !m_outOfFlow->objects.isEmpty())
            || !firstChildRenderer() || firstStaleLine())
            return -1;
        const auto* last = static_cast<const RootInlineBox*>(lastLineBox());
        if (!last)
            return -1;
        // The line the layout resumes after, as locateFirstDirtyLine finds it with no line stale.
        const auto* resumed = last->endsAtHardBreak() ? last : static_cast<const RootInlineBox*>(last->objectPrevBox());
        if (!resumed || !resumed->breakObject())
            return m_floatList->isEmpty() ? 0 : -1;
        // The object after the block's content in tree order, where a walk of that part ends.
        const RenderObject* end = nullptr;
        for (const RenderObject* a = this; a && !end; a = a->parent())
            end = a->nextSibling();
        // A clearing break that ended that line (it has no box of its own: it sits between the line's
        // last box and where the next line starts) moves the next line below the floats it clears, a
        // step the resumed layout does not take.
        const InlineBox* lastLeaf = resumed;
        while (lastLeaf->isFlowBox() && static_cast<const InlineFlowBox*>(lastLeaf)->lastChildBox())
            lastLeaf = static_cast<const InlineFlowBox*>(lastLeaf)->lastChildBox();
        const RenderObject* between = lastLeaf->object();
        for (; between != resumed->breakObject(); between = between->nextInTreeOrder()) {
            if (!between || between == end)
                return -1;
            const RenderStyle* style = between->style();
            if (between->isLineBreakObject() && style && style->clear() != ClearNone)
                return -1;
        }
        const int top = resumed->blockHeightAfter();
        auto metAgain = [&](const RenderObject* box) {
            for (const RenderObject* o = resumed->breakObject(); o && o != end; o = o->nextInTreeOrder()) {
                if (o == box)
                    return true;
            }
            return false;
        };
        int tail = 0;
        for (int i = m_floatList->size() - 1; i >= 0; --i) {
            const FloatEntry* entry = m_floatList->at(i);
            if (!entry->placed())
                return -1;
            if (entry->topY < top || !metAgain(entry->floatBox))
                break;
            ++tail;
        }
        // Whatever is before the tail stays; a float met again that came earlier in the list cannot be.
        for (int i = m_floatList->size() - tail - 1; i >= 0; --i) {
            const FloatEntry* entry = m_floatList->at(i);
            if (!entry->placed() || (entry->topY >= top && metAgain(entry->floatBox)))
                return -1;
        }
        return tail;
    };
    const int oldWidth = boxWidth();
    computeWidth();
    const int floatsMetAgain = !relayoutChildren && !paged && oldWidth == boxWidth() ? floatsMetAgainBelowBar() : -1;
    const bool floatsKept = floatsMetAgain >= 0;
    const int keptExtentRight = m_extentRight;
    const int keptExtentLeft = m_extentLeft;
    if (floatsKept) {
        for (int i = 0; i < floatsMetAgain; ++i)
            unregisterFloat(m_floatList->last()->floatBox);
    } else {
        m_extentRight = boxWidth();
        m_extentLeft = 0;
        if (!s->rightToLeft()) {
            const Length indent = s->textIndent();
            int value = 0;
            if (indent.isPercent()) {
                const RenderObject* cb = containingBlock();
                const int base = cb && cb != this ? cb->innerContentWidth() : 0;
                value = int(qint64(base) * indent.value() / 12800);
            } else if (indent.isFixed()) {
                value = indent.value();
            }
            m_extentLeft = qMin(0, value);
        }
        inheritFloats();
    }

    const int previousHeight = boxHeight();
    assignHeight(0);
    m_extentBottom = 0;
    setPendingClear(ClearNone);
    // The top extent is deliberately kept across layouts: it only ever grows upward during the
    // block's life, which keeps earlier repaint areas covered.

    if (!isTableCellObject()) {
        const int top = marginTop();
        const int bottom = marginBottom();
        // Both fields of a pair are rewritten: a negative margin left from an earlier layout would
        // otherwise go on pulling the block up after its margin changed.
        m_topPlusMargin = qint16(qMax(0, top));
        m_topMinusMargin = qint16(qMax(0, -top));
        m_bottomPlusMargin = qint16(qMax(0, bottom));
        m_bottomMinusMargin = qint16(qMax(0, -bottom));
        setBlockFlag(TopMarginQuirky, s->marginTop().isQuirk());
        setBlockFlag(BottomMarginQuirky, s->marginBottom().isQuirk());
        if ((m_bottomPlusMargin || m_bottomMinusMargin) && isMalformedForm(this)) {
            m_bottomPlusMargin = 0;
            m_bottomMinusMargin = 0;
        }
    }

    // Bars for overflow scroll are there before the children lay out, so that they take their
    // room; bars for overflow auto come and go in the refresh after layout.
    if (clipsOverflow() && ownLayer()) {
        if (s->overflowX() == RenderStyle::OverflowScroll)
            ownLayer()->showScrollbar(Qt::Horizontal, true);
        if (s->overflowY() == RenderStyle::OverflowScroll)
            ownLayer()->showScrollbar(Qt::Vertical, true);
    }
    setFlag(HasPushedContent, false);
    relayoutChildren = relayoutChildren || paged || oldWidth != boxWidth();

    if (inlineContent()) {
        // Records of stacked children would outlive the children going into lines.
        m_stackRecords.reset();
        lineLayoutState().floatsKept = floatsKept;
        layoutLineContent(relayoutChildren, 0);
        // The floats placed again widened the side extents as they did the last time, but from
        // the extents the last layout ended with: those are what a full layout ends with.
        if (floatsKept) {
            m_extentRight = keptExtentRight;
            m_extentLeft = keptExtentLeft;
        }
    } else {
        stackBlockChildren(relayoutChildren);
    }

    const int edge = borderBottomWidth() + paddingBottom() + horizontalScrollbarEdge();
    if (boxHeight() < edge + lowestFloatBottom()
        && (flag(IsFloatingBox) || flag(IsOutOfFlowPositioned) || keepsClearOfFloats(this))) {
        assignHeight(edge + lowestFloatBottom());
        m_extentBottom = boxHeight();
    }

    const int contentHeight = boxHeight();
    computeHeight();
    if (boxHeight() != contentHeight) {
        m_extentBottom -= edge;
        if (ownLayer() && clipsOverflow()
            && (s->overflowY() == RenderStyle::OverflowScroll || s->overflowY() == RenderStyle::OverflowAuto))
            m_extentBottom += paddingBottom();
        m_extentBottom = qMax(m_extentBottom, boxHeight());
    }

    if (isTableCellObject()) {
        RenderObject* last = lastChildRenderer();
        if (last && last->floatsOverhang() && !last->clipsOverflow())
            assignHeight(
                last->yPosition() + asBlock(last)->lowestFloatBottom() + borderBottomWidth() + paddingBottom());
        if (boxHeight() < m_extentBottom && !clipsOverflow())
            assignHeight(m_extentBottom + borderBottomWidth() + paddingBottom());
    }
    if (floatsOverhang() && (isTableCellObject() || (flag(IsFloatingBox) && s->height().isAuto())))
        assignHeight(lowestFloatBottom() + borderBottomWidth() + paddingBottom());

    if (paged && pageBreakBetween(0, boxHeight()) && !flag(HasPushedContent))
        setFlag(HasUnresolvedPageBreak, true);

    layoutOutOfFlowObjects(relayoutChildren || previousHeight != boxHeight());

    m_extentBottom = qMax(m_extentBottom, boxHeight());
    m_extentRight = qMax(m_extentRight, boxWidth());

    if (clipsOverflow() && ownLayer())
        ownLayer()->refreshScrollbarsAfterLayout();
    markNeedsLayout(false);
}

CollapseState RenderBlock::buildCollapseState(int top, int bottom) const
{
    CollapseState state;
    const RenderStyle* s = style();
    const bool isolated = isCanvasObject() || isRoot() || flag(IsOutOfFlowPositioned) || flag(IsFloatingBox)
        || isTableCellObject() || clipsOverflow() || isAtomicInlineBlock();
    state.set(CollapseState::CollapsesWithChildren, !isolated);
    state.set(CollapseState::CanCollapseTop, !isolated && top == 0);
    state.set(CollapseState::CanCollapseBottom,
        !isolated && bottom == 0 && s->height().isAuto() && s->height().value() == 0 && !s->height().isQuirk());
    state.set(CollapseState::DropsQuirkyMargins, isTableCellObject() || isBodyObject());
    if (state.has(CollapseState::CanCollapseTop)) {
        state.plusMargin = m_topPlusMargin;
        state.minusMargin = m_topMinusMargin;
    }
    return state;
}

StackStart RenderBlock::currentStackStart(int top, int bottom, const CollapseState& state) const
{
    StackStart start;
    start.top = top;
    start.bottom = bottom;
    start.leftEdge = contentLeftEdge();
    start.rightEdge = contentRightEdge();
    start.extentRight = m_extentRight;
    start.extentLeft = m_extentLeft;
    start.state = state;
    start.topPlusMargin = m_topPlusMargin;
    start.topMinusMargin = m_topMinusMargin;
    start.bottomPlusMargin = m_bottomPlusMargin;
    start.bottomMinusMargin = m_bottomMinusMargin;
    start.quirkFlags = quint8(m_blockFlags & (TopMarginQuirky | BottomMarginQuirky));
    return start;
}

int StackRecords::indexOf(const RenderObject* child) const
{
    // Edits come in runs in one child (typing): the one found last is looked at first.
    if (lastFound >= 0 && lastFound < valid && entries[size_t(lastFound)].child == child)
        return lastFound;
    // Otherwise they mostly happen near the end of the content: look from the back.
    for (int i = valid - 1; i >= 0; --i) {
        if (entries[size_t(i)].child == child) {
            lastFound = i;
            return i;
        }
    }
    return -1;
}

void StackRecords::forget(const RenderObject* child)
{
    const int i = indexOf(child);
    if (i >= 0)
        valid = i;
}

void StackRecords::shiftRecord(StackRecord& record, int delta)
{
    record.height += delta;
    record.floatReach += delta;
    record.extentBottom += delta;
    record.reach.bottom = movedBottom(record.reach.bottom, delta);
}

StackRecord StackRecords::at(int i) const
{
    StackRecord record = entries[size_t(i)];
    if (const int shift = shiftOf(i))
        shiftRecord(record, shift);
    return record;
}

void StackRecords::noteRunMember(int i, RenderBox* child, bool movable, int top)
{
    Run& run = runs[size_t(i / shiftRun)];
    if (!movable) {
        lastImmovableRun = qMax(lastImmovableRun, i / shiftRun);
        child->joinShift(nullptr);
        return;
    }
    PositionShift* shift = run.shift.get();
    child->joinShift(shift);
    run.lowestTop = qMin(run.lowestTop, top - shift->delta);
}

void StackRecords::makeRuns(int from, int to)
{
    const int first = runsFrom < runsTo ? qMin(from, runsFrom) : from;
    const int last = runsFrom < runsTo ? qMax(to, runsTo) : to;
    if (runs.size() < size_t((last - 1) / shiftRun + 1))
        runs.resize(size_t((last - 1) / shiftRun + 1));
    for (int i = first; i < last; ++i) {
        if (inRuns(i))
            continue;
        Run& run = runs[size_t(i / shiftRun)];
        if (!run.shift)
            run.shift = new PositionShift;
        StackRecord& entry = entries[size_t(i)];
        shiftRecord(entry, -run.shift.get()->delta);
        if (!entry.child)
            continue;
        // Only a block is ever movable: its y is read without asking its class.
        auto* box = static_cast<RenderBox*>(entry.child);
        if (!entry.own.movable) {
            lastImmovableRun = qMax(lastImmovableRun, i / shiftRun);
            if (entry.child->isBoxObject())
                box->joinShift(nullptr);
            continue;
        }
        const int y = box->RenderBox::yPosition();
        noteRunMember(i, box, true, y + qMin(entry.own.reach.top, entry.own.extentTop));
    }
    runsFrom = first;
    runsTo = last;
}

void StackRecords::dropRuns(const RenderObject* block)
{
    if (runs.empty())
        return;
    // A box is only ever in its parent's runs; the pass that drops them places every child again.
    RenderBox::childrenLeaveShifts(block);
    runs.clear();
    runsFrom = 0;
    runsTo = 0;
    lastImmovableRun = -1;
}

bool RenderBlock::resumeStacking(const StackStart& start, StackRecord& resume, int& index)
{
    StackRecords* records = m_stackRecords.get();
    const DirtyChildren& dirty = m_dirtyChildren[false];
    if (!records || records->valid == 0 || records->start != start || flag(SelfLayoutPending)
        || dirty.state == DirtyChildren::Any || (m_floatList && !m_floatList->isEmpty()))
        return false;
    RenderObject* from = dirty.state == DirtyChildren::From ? dirty.from : nullptr;
    if (from && from->parent() != this)
        return false;
    // A child that came in since the last pass has no record: it starts where the first older
    // child after it started (or where the end was).
    int at = -1;
    RenderObject* o = from;
    for (int steps = 0; at < 0 && steps < 16; ++steps) {
        at = records->indexOf(o);
        if (!o)
            break;
        o = o->nextSibling();
    }
    if (at < 0)
        return false;
#ifndef QT_NO_DEBUG
    {
        int i = 0;
        for (RenderObject* c = firstChildRenderer(); c && c != from; c = c->nextSibling(), ++i) {
            Q_ASSERT_X(
                i < at && records->entries[size_t(i)].child == c, "resumeStacking", "a child came or went unnoticed");
            Q_ASSERT_X(!(c->flags() & anyLayoutPending), "resumeStacking", "a child went dirty without telling");
        }
    }
#endif
    resume = records->at(at);
    takeUpStackRecord(resume);
    resume.child = from;
    index = at;
    records->validBeforeResume = records->valid;
    records->valid = at;
    return true;
}

void RenderBlock::takeUpStackRecord(const StackRecord& record)
{
    assignHeight(record.height);
    m_extentBottom = record.extentBottom;
    m_extentRight = record.extentRight;
    m_extentLeft = record.extentLeft;
    m_topPlusMargin = record.topPlusMargin;
    m_topMinusMargin = record.topMinusMargin;
    setBlockFlag(TopMarginQuirky, record.topMarginQuirky);
}

void RenderBlock::stackBlockChildren(bool relayoutChildren)
{
    const int top = borderTopWidth() + paddingTop();
    const int bottom = borderBottomWidth() + paddingBottom() + horizontalScrollbarEdge();
    assignHeight(top);
    m_extentBottom = top;

    CollapseState state = buildCollapseState(top, bottom);
    RenderObject* legend = placeLegend(relayoutChildren);
    RenderCanvas* root = rootObject();
    const bool paged = root && root->isPrinting();
    const StackStart start = currentStackStart(top, bottom, state);

    // Children before the first one that went dirty since the last pass are where that pass left
    // them, and so is the state the stacking had reached at it: the pass starts there.
    StackRecord from;
    from.child = firstChildRenderer();
    from.state = state;
    int index = 0;
    m_stackResumed = !relayoutChildren && !paged && !legend && resumeStacking(start, from, index);
    if (!m_stackResumed) {
        if (!m_stackRecords)
            m_stackRecords = std::make_unique<StackRecords>();
        m_stackRecords->start = start;
        m_stackRecords->valid = 0;
        m_stackRecords->validBeforeResume = 0;
        m_stackRecords->dropRuns(this);
    }
    // Paged passes move children to page tops; a fieldset's legend is placed outside the stacking.
    stackFrom(from, index, top, bottom, relayoutChildren, legend, !paged && !legend);
#ifndef QT_NO_DEBUG
    if (m_stackResumed)
        checkResumedStacking(relayoutChildren);
#endif
}

void RenderBlock::stackFrom(const StackRecord& from, int index, int top, int bottom, bool relayoutChildren,
    RenderObject* legend, bool recording)
{
    RenderObject* child = from.child;
    const int firstIndex = index;
    CollapseState state = from.state;
    int floatReach = from.floatReach;
    int h = floatReach;
    ChildReach reach = from.reach;
    RenderCanvas* root = rootObject();
    const bool paged = root && root->isPrinting();
    PageCursor cursor;
    CompactSlot slot;
    if (paged)
        cursor.pageTop = nextPageTop(0);
    const bool quirks = isQuirks(this);
    // Nothing the children do moves the block's content edges: they are read once, at the first
    // child placed.
    int contentStart = 0;
    bool contentStartKnown = false;

    // The children ask for the block's content width one after another; a block of their own
    // stacking inside takes over until it is done.
    const StackingWidth outerStacking = s_stackingWidth;
    s_stackingWidth = {this, false, 0};

    // While every child so far was plain, each one gets the record of the state before it; the
    // float reach recorded is the one a later pass finds, with the children at their final places.
    StackRecords* records = m_stackRecords.get();
    bool plain = recording && !(m_floatList && !m_floatList->isEmpty());
    auto record = [&](RenderObject* c) {
        const StackRecord r {c, state, boxHeight(), floatReach, m_extentBottom, m_extentRight, m_extentLeft,
            m_topPlusMargin, m_topMinusMargin, blockFlag(TopMarginQuirky), reach, {}};
        // A pass from the top records one child after another: appending spares the default
        // record a resize would make first.
        if (size_t(index) < records->entries.size()) {
            records->entries[size_t(index)] = r;
        } else {
            records->entries.resize(size_t(index));
            records->entries.push_back(r);
        }
        if (const int shift = records->shiftOf(index))
            StackRecords::shiftRecord(records->entries[size_t(index)], -shift);
        records->valid = index + 1;
    };
    // The first pass over a block's children takes the room for a record per child at once.
    if (plain && records && records->entries.capacity() == 0) {
        size_t count = size_t(index) + 1;
        for (const RenderObject* c = child; c; c = c->nextSibling())
            ++count;
        records->entries.reserve(count);
    }

    while (child) {
        if (child == legend) {
            child = child->nextSibling();
            continue;
        }
        if (plain && m_stackResumed && m_moveCleanChildren && index > firstIndex) {
            child = moveCleanChildren(child, index, state, floatReach, h, reach);
            if (!child)
                break;
        }
        const qint16 savedTopPlus = m_topPlusMargin;
        const qint16 savedTopMinus = m_topMinusMargin;
        const RenderStyle* cs = child->style();

        const bool fullyPositioned
            = child->flag(IsOutOfFlowPositioned) && cs && !staticHorizontally(cs) && !staticVertically(cs);
        const bool forced = (child->flag(IsAtomicInline) && percentWidthOrHeight(child))
            || (percentHeight(child) && child->isBlockObject()) || (quirks && child->isBodyObject());
        if (!fullyPositioned && (relayoutChildren || forced))
            child->markChildNeedsLayout(true);

        const int recordedAt = plain ? index : -1;
        if (plain) {
            const int display = cs ? cs->display() : RenderStyle::Block;
            plain = !forced && !child->isFloatOrOutOfFlow() && display != RenderStyle::Compact
                && display != RenderStyle::RunIn;
            if (plain)
                record(child);
        }
        ++index;

        bool handled = false;
        RenderObject* next = takeSpecialChild(child, state, slot, handled);
        if (handled) {
            child = next;
            continue;
        }

        child->resolveVerticalMargins();
        int estimate = boxHeight();
        if (!state.collapsesWithTop()) {
            const int m = child->needsLayout() ? child->marginTop()
                                               : child->collapsedTopMargin(true) - child->collapsedTopMargin(false);
            estimate += qMax(state.margin(), m);
        }
        estimate += clearanceFor(child, estimate);

        RenderBlock* childBlock = asBlock(child);
        const bool childKeepsClear = keepsClearOfFloats(child);
        // Only a box that keeps clear of floats narrows for them.
        const bool childNarrows
            = childKeepsClear && child->isBoxObject() && static_cast<RenderBox*>(child)->narrowsForFloats();
        const bool moved = estimate != child->yPosition();
        if (childBlock) {
            if (moved && !childKeepsClear && child->holdsFloats())
                childBlock->markFloatingDescendantsForLayout(nullptr);
            else if ((!childKeepsClear || childNarrows) && estimate < qMax(h, lowestFloatBottom()))
                childBlock->markFloatingDescendantsForLayout(nullptr);
            h = qMax(h, child->yPosition() + childBlock->lowestFloatBottom());
        }

        child->setPosition(child->xPosition(), estimate);
        if (child->needsLayout())
            child->layout();

        int y = collapseChildMargins(child, state);
        const int c = clearanceFor(child, y);
        if (c != 0) {
            if (child->collapsesThrough()) {
                state.plusMargin = qMax(0, child->yPosition() - boxHeight());
                state.minusMargin = 0;
                state.set(CollapseState::ClearedSelfCollapsing, true);
            } else {
                assignHeight(boxHeight() + c);
            }
            if (state.collapsesWithTop()) {
                m_topPlusMargin = savedTopPlus;
                m_topMinusMargin = savedTopMinus;
                state.set(CollapseState::AtTop, false);
            }
        }
        y += c;

        child->setPosition(child->xPosition(), y);
        if (y != estimate) {
            if (childNarrows)
                child->markChildNeedsLayout(true, false);
            if (!childKeepsClear && child->holdsFloats())
                child->markFloatingDescendantsForLayout(nullptr);
            if (child->needsLayout())
                child->layout();
        }

        if (state.has(CollapseState::AtTop) && !child->collapsesThrough())
            state.set(CollapseState::AtTop, false);

        if (!contentStartKnown) {
            contentStart = style()->rightToLeft() ? contentRightEdge() : contentLeftEdge();
            contentStartKnown = true;
        }
        placeChildHorizontally(child, contentStart);
        seatCompact(child, slot);
        growForCompact(child, slot);
        assignHeight(boxHeight() + child->boxHeight());

        if (paged)
            checkPageBreak(child, cursor);

        if (childBlock && child->floatsOverhang() && !childKeepsClear)
            copyIntrudingFloats(childBlock, -child->xPosition(), -child->yPosition(), true);

        const QRect box = addChildExtents(child);
        if (childBlock)
            floatReach = qMax(floatReach, child->yPosition() + childBlock->lowestFloatBottom());
        if (plain && recordedAt >= 0) {
            StackRecord& entry = records->entries[size_t(recordedAt)];
            const int y = child->yPosition();
            const bool contributes = contributesToExtents(child);
            if (contributes) {
                ChildReach childReach;
                childReach.add(child);
                reach.unite(childReach);
                entry.own.reach = childReach;
                entry.own.reach.bottom -= y;
                entry.own.reach.top -= y;
            }
            // A child moves as a whole when nothing of its layout depends on where it is: it keeps
            // no floats that could meet others, and does not fit itself beside floats.
            entry.own.movable = childBlock && contributes && !childKeepsClear && !childNarrows && !child->holdsFloats();
            if (records->inRuns(recordedAt) && child->isBoxObject()) {
                const bool movable = entry.own.movable;
                records->noteRunMember(recordedAt, static_cast<RenderBox*>(child), movable,
                    movable ? qMin(y + entry.own.reach.top, box.top()) : 0);
            }
            entry.own.extentTop = box.top() - y;
            entry.own.extentBottom = box.top() + box.height() - y;
            entry.own.extentLeft = box.left();
            entry.own.extentRight = box.left() + box.width();
        }
        // A float in the block makes what comes after it depend on where the float went.
        if (plain && m_floatList && !m_floatList->isEmpty())
            plain = false;
        child = child->nextSibling();
    }
    s_stackingWidth = outerStacking;
    if (plain)
        record(nullptr);
    if (records)
        records->reachFresh = plain;
    m_childrenCollapse = everyChildCollapsesThrough() ? ChildrenCollapse::Yes : ChildrenCollapse::No;

    if (paged && cursor.forceBreak)
        assignHeight(cursor.pageTop);
    finishBottomEdge(top, bottom, state);
    forgetDirtyChildren(false);
    markNeedsLayout(false);
}

#ifndef QT_NO_DEBUG
// A pass that started at a child must leave the block exactly as stacking every child does.
void RenderBlock::checkResumedStacking(bool relayoutChildren)
{
    auto geometry = [this]() {
        QVector<int> g {boxHeight(), m_extentBottom, m_extentRight, m_extentLeft, m_extentTop, m_topPlusMargin,
            m_topMinusMargin, m_bottomPlusMargin, m_bottomMinusMargin, m_blockFlags};
        for (const RenderObject* c = firstChildRenderer(); c; c = c->nextSibling())
            g << c->xPosition() << c->yPosition() << c->boxWidth() << c->boxHeight();
        return g;
    };
    // The reach the resumed pass leaves for the children, when it got to the end.
    auto endReach = [this]() {
        const StackRecords& records = *m_stackRecords;
        if (!records.reachFresh || records.valid == 0 || records.entries[size_t(records.valid - 1)].child)
            return QVector<int>();
        const ChildReach reach = records.at(records.valid - 1).reach;
        return QVector<int> {reach.bottom, reach.right, reach.left, reach.top};
    };
    const QVector<int> resumed = geometry();
    const QVector<int> resumedReach = endReach();
    // The check leaves the block as the resumed pass did, so that a debug build goes on as a release build.
    const StackRecords kept = *m_stackRecords;
    const StackStart start = m_stackRecords->start;
    m_moveCleanChildren = false;
    clearFloatList();
    const StackRecord from {firstChildRenderer(), start.state, start.top, 0, start.top, start.extentRight,
        start.extentLeft, start.topPlusMargin, start.topMinusMargin, bool(start.quirkFlags & TopMarginQuirky), {}, {}};
    takeUpStackRecord(from);
    m_bottomPlusMargin = start.bottomPlusMargin;
    m_bottomMinusMargin = start.bottomMinusMargin;
    setBlockFlag(BottomMarginQuirky, start.quirkFlags & BottomMarginQuirky);
    m_stackRecords->valid = 0;
    stackFrom(from, 0, start.top, start.bottom, relayoutChildren, nullptr, true);
    Q_ASSERT_X(geometry() == resumed, "stackBlockChildren", "starting at a dirty child stacked differently");
    Q_ASSERT_X(resumedReach.isEmpty() || endReach() == resumedReach, "stackBlockChildren",
        "starting at a dirty child kept a stale reach of the children");
    *m_stackRecords = kept;
    m_moveCleanChildren = true;
}
#endif

void RenderBlock::forgetChildReach(const RenderObject* child)
{
    StackRecords* records = m_stackRecords.get();
    if (!records)
        return;
    records->reachFresh = false;
    const int at = records->indexOf(child);
    if (at >= 0)
        records->valid = qMin(records->valid, at + 1);
}

void RenderBlock::forgetStackFrom(const RenderObject* child)
{
    forgetChildReach(child);
    if (m_stackRecords)
        m_stackRecords->forget(child);
}

const ChildReach* RenderBlock::knownChildReach() const
{
    // Known while nothing among the children changed since the pass that stacked them all.
    const StackRecords* records = m_stackRecords.get();
    if (!records || !records->reachFresh || records->valid == 0 || needsLayout()
        || m_dirtyChildren[false].state != DirtyChildren::None)
        return nullptr;
    const StackRecord& end = records->entries[size_t(records->valid - 1)];
    if (end.child)
        return nullptr;
    const int shift = records->shiftOf(records->valid - 1);
    if (shift == 0)
        return &end.reach;
    records->knownReach = end.reach;
    records->knownReach.bottom = StackRecords::movedBottom(end.reach.bottom, shift);
    return &records->knownReach;
}

void RenderBlock::recordChildReach(const ChildReach& reach)
{
    if (!m_stackRecords)
        m_stackRecords = std::make_unique<StackRecords>();
    StackRecord end;
    end.reach = reach;
    m_stackRecords->dropRuns(this);
    m_stackRecords->entries.assign(1, end);
    m_stackRecords->valid = 1;
    m_stackRecords->reachFresh = true;
}

QRect RenderBlock::childExtentBox(RenderObject* child)
{
    const bool clip = child->clipsOverflow();
    const int t = child->cellExtraTop();
    const int boxHeight = child->boxHeight() + t + child->cellExtraBottom();
    if (clip)
        return QRect(child->xPosition(), child->yPosition() - t, child->boxWidth(), boxHeight);
    const int extentLeft = child->overflowExtentLeft();
    const int extentTop = child->overflowExtentTop();
    return QRect(child->xPosition() + extentLeft, child->yPosition() + qMin(extentTop, -t),
        child->overflowExtentWidth() - extentLeft, qMax(child->overflowExtentHeight() - extentTop, boxHeight));
}

QRect RenderBlock::addChildExtents(RenderObject* child)
{
    const QRect box = childExtentBox(child);
    m_extentRight = qMax(m_extentRight, box.left() + box.width());
    m_extentLeft = qMin(m_extentLeft, box.left());
    m_extentBottom = qMax(m_extentBottom, box.top() + box.height());
    m_extentTop = qMin(m_extentTop, box.top());
    return box;
}

RenderObject* RenderBlock::moveCleanChildren(
    RenderObject* child, int& index, CollapseState& state, int& floatReach, int& h, ChildReach& reach)
{
    StackRecords& records = *m_stackRecords;
    const int end = records.validBeforeResume;
    // Each child needs the record after its own too: that one holds the state the stacking is in
    // after the child, which the last pass found and this one would find again.
    if (index + 1 >= end)
        return child;
    const StackRecord& first = records.entries[size_t(index)];
    if (first.child != child || first.state.bits != state.bits || first.state.plusMargin != state.plusMargin
        || first.state.minusMargin != state.minusMargin || first.topPlusMargin != m_topPlusMargin
        || first.topMinusMargin != m_topMinusMargin || first.topMarginQuirky != blockFlag(TopMarginQuirky))
        return child;
    const int firstShift = records.shiftOf(index);
    const int delta = boxHeight() - (first.height + firstShift);

    // Nothing above them changed height or reach, and none of them went dirty: the rest of the
    // children stay as the last pass left them, and so does what it reached at the end.
    const DirtyChildren& dirty = m_dirtyChildren[false];
    const bool othersClean = dirty.state == DirtyChildren::From && dirty.onlyFrom;
    const bool reachesEnd = !records.entries[size_t(end - 1)].child;
    if (delta == 0 && reachesEnd && othersClean) {
        const StackRecord at = records.at(index);
        if (at.floatReach == floatReach && at.extentBottom == m_extentBottom && at.extentRight == m_extentRight
            && at.extentLeft == m_extentLeft && at.reach.bottom == reach.bottom && at.reach.right == reach.right
            && at.reach.left == reach.left && at.reach.top == reach.top) {
            // The top extent is kept across passes: the children below are already in it.
            const StackRecord last = records.at(end - 1);
            state = last.state;
            floatReach = last.floatReach;
            reach = last.reach;
            takeUpStackRecord(last);
            index = end - 1;
            records.valid = index;
            return nullptr;
        }
    }

    // Each child that has not changed moves by the change in height above it; everything it
    // contributes moves with it, so it is added from its record instead of being asked again.
    const int firstMoved = index;
    while (index + 1 < end) {
        // Past the first run start, the rest may move a run at a time.
        if (index % StackRecords::shiftRun == 0 && index > firstMoved && reachesEnd && othersClean
            && index - firstMoved <= StackRecords::shiftRun) {
            if (moveRemainingRuns(index, end, delta, state, floatReach, reach)) {
                index = end - 1;
                return nullptr;
            }
        }
        StackRecord& entry = records.entries[size_t(index)];
        if (entry.child != child || !entry.own.movable || (child->flags() & anyLayoutPending))
            break;
        const int shift = records.shiftOf(index);
        const StackRecord& next = records.entries[size_t(index + 1)];
        const int nextShift = records.shiftOf(index + 1);
        entry.height = boxHeight() - shift;
        entry.floatReach = floatReach - shift;
        entry.extentBottom = m_extentBottom - shift;
        entry.extentRight = m_extentRight;
        entry.extentLeft = m_extentLeft;
        entry.reach = reach;
        entry.reach.bottom = StackRecords::movedBottom(reach.bottom, -shift);
        records.valid = index + 1;

        // A movable child is a block: its position is read and set without asking its class.
        RenderBox* box = static_cast<RenderBox*>(child);
        const int oldY = box->RenderBox::yPosition();
        const int y = oldY + delta;
        // The child holds no floats: its float bottom is 0, taken where it was before it moved.
        h = qMax(h, oldY);
        box->RenderBox::setPosition(box->RenderBox::xPosition(), y);
        m_extentRight = qMax(m_extentRight, entry.own.extentRight);
        m_extentLeft = qMin(m_extentLeft, entry.own.extentLeft);
        m_extentBottom = qMax(m_extentBottom, y + entry.own.extentBottom);
        m_extentTop = qMin(m_extentTop, y + entry.own.extentTop);
        floatReach = qMax(floatReach, y);
        reach.unite(entry.own.reach, 0, y);
        if (records.inRuns(index)) {
            StackRecords::Run& run = records.runs[size_t(index / StackRecords::shiftRun)];
            run.lowestTop = qMin(run.lowestTop, y + qMin(entry.own.reach.top, entry.own.extentTop) - shift);
        }

        state = next.state;
        assignHeight(next.height + nextShift + delta);
        m_topPlusMargin = next.topPlusMargin;
        m_topMinusMargin = next.topMinusMargin;
        setBlockFlag(TopMarginQuirky, next.topMarginQuirky);
        ++index;
        child = child->nextSibling();
    }
    return child;
}

bool RenderBlock::moveRemainingRuns(
    int index, int end, int delta, CollapseState& state, int& floatReach, ChildReach& reach)
{
    StackRecords& records = *m_stackRecords;
    // The stacking must stand here as the last pass had it, moved by delta: the same margins and
    // sides, and every bottom moved. Then each later record is the old one moved too, as a
    // largest bottom moves with everything it is taken over.
    const StackRecord here = records.at(index);
    if (here.state.bits != state.bits || here.state.plusMargin != state.plusMargin
        || here.state.minusMargin != state.minusMargin || here.topPlusMargin != m_topPlusMargin
        || here.topMinusMargin != m_topMinusMargin || here.topMarginQuirky != blockFlag(TopMarginQuirky)
        || here.height + delta != boxHeight() || here.floatReach + delta != floatReach
        || here.extentBottom + delta != m_extentBottom || here.extentRight != m_extentRight
        || here.extentLeft != m_extentLeft || here.reach.right != reach.right || here.reach.left != reach.left
        || here.reach.top != reach.top || StackRecords::movedBottom(here.reach.bottom, delta) != reach.bottom)
        return false;
    // The first time, the runs are made for the children from here on; afterwards the writes keep them.
    if (!records.inRuns(index) || !records.inRuns(end - 1))
        records.makeRuns(index, end);
    const int firstRun = index / StackRecords::shiftRun;
    const int lastRun = (end - 1) / StackRecords::shiftRun;
    const StackRecord& last = records.entries[size_t(end - 1)];
    // A top is the lowest one so far, which the children above set, and the end's is still the
    // one here: none of the children from here on reached above it. Moved down, they still do
    // not, nor above the top extent, which only ever takes lower tops in; moved up, each run's
    // lowest tops must stay below both. A run that fails puts the ones moved before it back.
    if (records.lastImmovableRun >= firstRun || last.reach.top != here.reach.top)
        return false;
    if (delta > 0) {
        for (int r = firstRun; r <= lastRun; ++r)
            records.runs[size_t(r)].shift.get()->delta += delta;
    } else {
        const qint64 floor = qMax(qint64(reach.top), qint64(m_extentTop)) - delta;
        for (int r = firstRun; r <= lastRun; ++r) {
            const StackRecords::Run& run = records.runs[size_t(r)];
            PositionShift* shift = run.shift.get();
            if (run.lowestTop + qint64(shift->delta) < floor) {
                for (int back = firstRun; back < r; ++back)
                    records.runs[size_t(back)].shift.get()->delta -= delta;
                return false;
            }
            shift->delta += delta;
        }
    }
    const StackRecord moved = records.at(end - 1);
    state = moved.state;
    floatReach = moved.floatReach;
    reach = moved.reach;
    takeUpStackRecord(moved);
    records.valid = end - 1;
    return true;
}

RenderObject* RenderBlock::takeSpecialChild(RenderObject* child, CollapseState& state, CompactSlot& slot, bool& handled)
{
    handled = true;
    if (child->flag(IsOutOfFlowPositioned)) {
        if (!child->flag(InPositionedList)) {
            if (RenderBlock* cb = asBlock(child->containingBlock()))
                cb->registerOutOfFlow(child);
        }
        assignStaticPosition(child, state);
        return child->nextSibling();
    }
    if (child->flag(IsFloatingBox)) {
        registerFloat(child);
        placePendingFloatsAfterMargin(state);
        return child->nextSibling();
    }
    // Nearly every child is neither compact nor run-in: neither placement needs to look at it.
    const RenderStyle* cs = child->style();
    const int display = cs ? cs->display() : RenderStyle::Inline;
    if (display != RenderStyle::Compact && display != RenderStyle::RunIn) {
        handled = false;
        return child;
    }
    RenderObject* next = tryPlaceCompact(child, slot, state, handled);
    if (handled)
        return next;
    return tryPlaceRunIn(child, handled);
}

void RenderBlock::assignStaticPosition(RenderObject* child, const CollapseState& state)
{
    if (!child->isBoxObject() || !child->style())
        return;
    RenderBox* box = static_cast<RenderBox*>(child);
    const RenderStyle* cs = child->style();
    if (staticHorizontally(cs)) {
        if (style()->rightToLeft())
            box->setStaticLeft(borderRightWidth() + paddingRight());
        else
            box->setStaticLeft(borderLeftWidth() + paddingLeft());
    }
    if (staticVertically(cs)) {
        int offset = 0;
        if (!state.collapsesWithTop()) {
            child->resolveVerticalMargins();
            const int m = child->marginTop();
            const int p = m > 0 ? qMax(state.plusMargin, m) : state.plusMargin;
            const int n = m > 0 ? state.minusMargin : qMax(state.minusMargin, -m);
            offset = p - n - m;
        }
        box->setStaticTop(boxHeight() + offset);
    }
}

int RenderBlock::collapseChildMargins(RenderObject* child, CollapseState& state)
{
    const bool quirks = isQuirks(this);
    int p = child->collapsedTopMargin(true);
    int n = child->collapsedTopMargin(false);
    const int topP = p;
    const int topN = n;
    const bool through = child->collapsesThrough();
    if (through) {
        p = qMax(p, child->collapsedBottomMargin(true));
        n = qMax(n, child->collapsedBottomMargin(false));
    }
    const bool q = child->quirkyTopMargin();

    if (state.collapsesWithTop()) {
        if (!(quirks && state.has(CollapseState::DropsQuirkyMargins) && q)) {
            m_topPlusMargin = qint16(qMax<int>(m_topPlusMargin, p));
            m_topMinusMargin = qint16(qMax<int>(m_topMinusMargin, n));
        }
        if (!state.has(CollapseState::TopMarginQuirkSettled) && !q && p != n) {
            setBlockFlag(TopMarginQuirky, false);
            state.set(CollapseState::TopMarginQuirkSettled, true);
        }
        if (!state.has(CollapseState::TopMarginQuirkSettled) && q && marginTop() == 0)
            setBlockFlag(TopMarginQuirky, true);
    }
    if (state.has(CollapseState::DropsQuirkyMargins) && state.has(CollapseState::AtTop) && p != n)
        state.set(CollapseState::TopMarginFromQuirk, q);

    if (through) {
        state.plusMargin = qMax(state.plusMargin, topP);
        state.minusMargin = qMax(state.minusMargin, topN);
        const int rememberedPlus = state.plusMargin;
        const int rememberedMinus = state.minusMargin;
        state.plusMargin = qMax(state.plusMargin, child->collapsedBottomMargin(true));
        state.minusMargin = qMax(state.minusMargin, child->collapsedBottomMargin(false));
        if (state.collapsesWithTop())
            return boxHeight();
        return boxHeight() + rememberedPlus - rememberedMinus;
    }

    const bool skipsTop = state.has(CollapseState::AtTop)
        && (state.has(CollapseState::CanCollapseTop)
            || (quirks && state.has(CollapseState::DropsQuirkyMargins)
                && state.has(CollapseState::TopMarginFromQuirk)));
    if (!skipsTop)
        assignHeight(boxHeight() + qMax(state.plusMargin, p) - qMax(state.minusMargin, n));
    const int y = boxHeight();
    state.plusMargin = child->collapsedBottomMargin(true);
    state.minusMargin = child->collapsedBottomMargin(false);
    if (state.plusMargin != state.minusMargin)
        state.set(CollapseState::BottomMarginFromQuirk, child->quirkyBottomMargin());
    state.set(CollapseState::ClearedSelfCollapsing, false);
    return y;
}

int RenderBlock::clearanceFor(RenderObject* child, int y)
{
    if (!m_floatList)
        return 0;
    int bottom = 0;
    switch (child->style() ? child->style()->clear() : 0) {
    case ClearLeft:
        bottom = lowestLeftFloatBottom();
        break;
    case ClearRight:
        bottom = lowestRightFloatBottom();
        break;
    case ClearBoth:
        bottom = lowestFloatBottom();
        break;
    default:
        break;
    }
    if (bottom - y > 0)
        return bottom - y;
    if (!keepsClearOfFloats(child))
        return 0;

    const bool narrows = child->isBoxObject() && static_cast<RenderBox*>(child)->narrowsForFloats();
    int at = y;
    int childWidth = -1;
    for (;;) {
        bool canClear = true;
        const int lineWidth = availableLineWidth(at, &canClear);
        if (!canClear || lineWidth == innerContentWidth())
            break;
        if (childWidth < 0 || narrows) {
            const int oldY = child->yPosition();
            const int oldWidth = child->boxWidth();
            child->setPosition(child->xPosition(), at);
            child->computeWidth();
            childWidth = child->boxWidth();
            child->setPosition(child->xPosition(), oldY);
            child->assignWidth(oldWidth);
        }
        if (lineWidth >= childWidth)
            break;
        const int next = floatBottomAfter(at);
        if (next == 0)
            return 0;
        at = next;
    }
    return at - y;
}

void RenderBlock::placeChildHorizontally(RenderObject* child, int start)
{
    const RenderStyle* cs = child->style();
    const bool keepsClear = keepsClearOfFloats(child);
    const bool centred = style()->textAlign() == RenderStyle::TextAlignOrvelCenter;
    RenderBox* box = child->isBoxObject() ? static_cast<RenderBox*>(child) : nullptr;
    int x = 0;
    if (!style()->rightToLeft()) {
        x = start + child->marginLeft();
        if (keepsClear) {
            int left = leftEdgeAt(boxHeight(), start, true);
            if (!centred && cs && !cs->marginLeft().isAuto()) {
                if (child->marginLeft() < 0)
                    left += child->marginLeft();
                x = qMax(x, left);
            } else if (left != start && box) {
                box->computeHorizontalMargins(cs->marginLeft(), cs->marginRight(), availableLineWidth(boxHeight()));
                x = left + child->marginLeft();
            }
        }
    } else {
        x = start - child->marginRight() - child->boxWidth();
        if (keepsClear) {
            int right = rightEdgeAt(boxHeight(), start, true);
            if (!centred && cs && !cs->marginRight().isAuto()) {
                if (child->marginRight() < 0)
                    right -= child->marginRight();
                x = qMin(x, right - child->boxWidth());
            } else if (right != start && box) {
                box->computeHorizontalMargins(cs->marginLeft(), cs->marginRight(), availableLineWidth(boxHeight()));
                x = right - child->marginRight() - child->boxWidth();
            }
        }
    }
    child->setPosition(x, child->yPosition());
}

void RenderBlock::finishBottomEdge(int top, int bottom, CollapseState& state)
{
    if (!state.has(CollapseState::ClearedSelfCollapsing))
        state.set(CollapseState::AtBottom, true);
    const bool quirks = isQuirks(this);
    if (!state.collapsesWithBottom() && !state.collapsesWithTop()
        && !(quirks && state.has(CollapseState::DropsQuirkyMargins) && state.has(CollapseState::BottomMarginFromQuirk)))
        assignHeight(boxHeight() + state.margin());
    // Negative margins never shrink the block below its borders and paddings.
    assignHeight(qMax(boxHeight() + bottom, top + bottom));
    m_extentBottom = qMax(m_extentBottom, boxHeight());
    if (state.collapsesWithBottom() && !state.collapsesWithTop()) {
        m_bottomPlusMargin = qint16(qMax<int>(m_bottomPlusMargin, state.plusMargin));
        m_bottomMinusMargin = qint16(qMax<int>(m_bottomMinusMargin, state.minusMargin));
        if (!state.has(CollapseState::BottomMarginFromQuirk))
            setBlockFlag(BottomMarginQuirky, false);
        else if (marginBottom() == 0)
            setBlockFlag(BottomMarginQuirky, true);
    }
}

RenderObject* RenderBlock::placeLegend(bool)
{
    return nullptr;
}

bool RenderBlock::collapsesThrough() const
{
    const RenderStyle* s = style();
    if (!s || boxHeight() > 0 || isTableObject())
        return false;
    if (borderTopWidth() + paddingTop() + borderBottomWidth() + paddingBottom() != 0)
        return false;
    if (s->minHeight().isFixed() && s->minHeight().value() > 0)
        return false;
    const Length height = s->height();
    bool autoLike = height.isAuto();
    if (height.isPercent() && !s->quirksDocument()) {
        autoLike = true;
        for (const RenderObject* cb = containingBlock(); cb && !cb->isCanvasObject(); cb = cb->containingBlock()) {
            if (cb->isTableCellObject() || (cb->style() && cb->style()->height().isFixed())) {
                autoLike = false;
                break;
            }
            if (cb == cb->containingBlock())
                break;
        }
    }
    if ((height.isPercent() || height.isFixed()) && height.value() == 0)
        autoLike = true;
    if (!autoLike)
        return false;
    if (inlineContent())
        return !firstLineBox();
    if (!needsLayout() && m_childrenCollapse != ChildrenCollapse::Unknown)
        return m_childrenCollapse == ChildrenCollapse::Yes;
    return everyChildCollapsesThrough();
}

bool RenderBlock::everyChildCollapsesThrough() const
{
    for (const RenderObject* child = firstChildRenderer(); child; child = child->nextSibling()) {
        if (!child->isFloatOrOutOfFlow() && !child->collapsesThrough())
            return false;
    }
    return true;
}

int RenderBlock::firstLineBaseline() const
{
    if (const InlineFlowBox* line = firstLineBox())
        return lineBaseline(line);
    if (isInlineLevel())
        return -1;
    for (const RenderObject* child = firstChildRenderer(); child; child = child->nextSibling()) {
        const int base = child->firstLineBaseline();
        if (base != -1)
            return base + child->yPosition();
    }
    return -1;
}

RootInlineBox* RenderBlock::firstRootLine() const
{
    if (InlineFlowBox* line = firstLineBox())
        return line->isRootBox() ? static_cast<RootInlineBox*>(line) : nullptr;
    if (isInlineLevel())
        return nullptr;
    for (const RenderObject* child = firstChildRenderer(); child; child = child->nextSibling()) {
        if (RootInlineBox* root = child->firstRootLine())
            return root;
    }
    return nullptr;
}

int RenderBlock::lastLineBaseline() const
{
    if (!isBlockFlowObject())
        return -1;
    if (inlineContent()) {
        const InlineFlowBox* line = lastLineBox();
        return line ? lineBaseline(line) : -1;
    }
    for (const RenderObject* child = lastChildRenderer(); child; child = child->previousSibling()) {
        if (child->isFloatOrOutOfFlow() || !child->isBlockFlowObject() || !child->isBlockObject())
            continue;
        const int base = static_cast<const RenderBlock*>(child)->lastLineBaseline();
        if (base != -1)
            return base + child->yPosition();
    }
    return -1;
}

int RenderBlock::baselinePosition(bool firstLine) const
{
    if (flag(IsAtomicInline) && !needsLayout() && !clipsOverflow()) {
        const int base = lastLineBaseline();
        if (base != -1)
            return qint16(base + marginTop());
    }
    return RenderFlow::baselinePosition(firstLine);
}

// Paged layout.

int RenderBlock::canBreakBefore(RenderObject* child, int level) const
{
    const RenderStyle* cs = child ? child->style() : nullptr;
    if (!cs || cs->position() != RenderStyle::StaticPosition)
        return false;
    RenderObject* up = parent();
    if (level == 0 && style() && !style()->pageBreakInsideAuto()) {
        if (!up || !up->canBreakBefore(const_cast<RenderBlock*>(this), 0))
            return false;
    }
    if ((level == 0 || level == 1) && blockFlag(AvoidPageBreak)) {
        if (!up || !up->canBreakBefore(const_cast<RenderBlock*>(this), level))
            return false;
    }
    if (level < 0 || level > 2)
        return false;
    RenderCanvas* root = rootObject();
    return root && child->boxHeight() <= root->pageHeight();
}

void RenderBlock::checkPageBreak(RenderObject* child, PageCursor& cursor)
{
    const RenderStyle* cs = child->style();
    const bool forced = cursor.forceBreak || (cs && cs->pageBreakBefore() == pageBreakAlways);
    const int level = blockFlag(AvoidPageBreak) ? 1 : 0;
    const bool avoidInside = (style() && !style()->pageBreakInsideAuto()) || blockFlag(AvoidPageBreak);
    RenderObject* up = parent();
    bool advance = true;
    if (forced) {
        pushToPageTop(child, cursor.pageTop);
        setFlag(HasPushedContent, true);
        child->setFlag(HasUnresolvedPageBreak, false);
    } else if (pageBreakBetween(child->yPosition(), child->yPosition() + child->boxHeight())) {
        if (child->hasPushedContent() && !child->hasUnresolvedPageBreak()) {
            setFlag(HasPushedContent, true);
        } else if ((avoidInside || child == firstChildRenderer()) && up && up->canBreakBefore(this, level)) {
            setFlag(HasUnresolvedPageBreak, true);
            child->setFlag(HasUnresolvedPageBreak, false);
        } else {
            pushToPageTop(child, cursor.pageTop);
            setFlag(HasPushedContent, true);
            child->setFlag(HasUnresolvedPageBreak, false);
        }
    } else if (child->yPosition() >= cursor.pageTop) {
        if (avoidInside && up && up->canBreakBefore(this, level)) {
            setFlag(HasUnresolvedPageBreak, true);
            child->setFlag(HasUnresolvedPageBreak, false);
        } else {
            setFlag(HasPushedContent, true);
        }
    } else {
        advance = false;
    }
    RenderCanvas* root = rootObject();
    if (advance && root)
        cursor.pageTop += root->pageHeight();
    cursor.forceBreak = cs && cs->pageBreakAfter() == pageBreakAlways;
}

void RenderBlock::pushToPageTop(RenderObject* child, int pageTop)
{
    RenderCanvas* root = rootObject();
    if (!root || child->yPosition() >= pageTop || child->boxHeight() > root->pageHeight())
        return;
    assignHeight(boxHeight() + pageTop - child->yPosition());
    child->setPosition(child->xPosition(), pageTop);
    const bool fixedWidth = child->style() && child->style()->width().isFixed();
    if (!fixedWidth && child->isBoxObject() && static_cast<RenderBox*>(child)->narrowsForFloats())
        child->markChildNeedsLayout(true);
    if (!keepsClearOfFloats(child) && child->holdsFloats())
        child->markFloatingDescendantsForLayout(nullptr);
    if (child->hasPushedContent())
        child->markChildNeedsLayout(true);
    if (child->needsLayout())
        child->layout();
    child->setFlag(MovedToPageTop, true);
}

void RenderBlock::noteChildTouched(RenderObject* child, bool widthBounds)
{
    DirtyChildren& dirty = m_dirtyChildren[widthBounds];
    switch (dirty.state) {
    case DirtyChildren::Any:
        return;
    case DirtyChildren::None:
        dirty.state = DirtyChildren::From;
        dirty.from = child;
        dirty.onlyFrom = true;
        return;
    case DirtyChildren::From:
        break;
    }
    if (child != dirty.from)
        dirty.onlyFrom = false;
    // Content grows at its end, so the marked child is nearly always the first dirty one or after
    // it; a short look either way settles the order, anything farther gives up on knowing.
    if (child == dirty.from || child == lastChildRenderer())
        return;
    constexpr int reach = 16;
    int n = 0;
    for (RenderObject* o = dirty.from->nextSibling(); o && n < reach; o = o->nextSibling(), ++n) {
        if (o == child)
            return;
    }
    n = 0;
    for (RenderObject* o = dirty.from->previousSibling(); o && n < reach; o = o->previousSibling(), ++n) {
        if (o == child) {
            dirty.from = child;
            return;
        }
    }
    dirty = DirtyChildren {nullptr, DirtyChildren::Any};
}

void RenderBlock::noteChildLeaving(RenderObject* child)
{
    if (m_stackRecords) {
        if (m_tearingDown)
            m_stackRecords->valid = 0;
        else
            m_stackRecords->forget(child);
    }
    // Whatever was known of the one child that changed held with this child still there.
    if (m_stackRecords)
        m_stackRecords->widthSplit = WidthSplit {};
    for (DirtyChildren& dirty : m_dirtyChildren) {
        dirty.onlyFrom = false;
        if (dirty.state == DirtyChildren::From && dirty.from == child) {
            dirty.from = child->nextSibling();
            if (!dirty.from)
                dirty.state = DirtyChildren::None;
        }
    }
}

bool RenderBlock::cleanAfterOnlyDirtyChild(bool widthBounds, bool unmeasuredClean) const
{
    const RenderObject* only = onlyDirtyChild(widthBounds);
    const quint32 marks = widthBounds ? quint32(DescendantWidthBoundsStale) : layoutTouchingFlags;
    const quint32 measured = unmeasuredClean ? WidthBoundsValid | WidthBoundsUnmeasured : WidthBoundsValid;
    for (const RenderObject* o = only ? only->nextSibling() : nullptr; o; o = o->nextSibling()) {
        if ((o->flags() & marks) || (widthBounds && !(o->flags() & measured)))
            return false;
    }
    return true;
}

bool RenderBlock::cleanBeforeFirstDirtyChild(bool widthBounds, bool unmeasuredClean) const
{
    const RenderObject* stop = firstDirtyChild(widthBounds);
    if (widthBounds) {
        const quint32 measured = unmeasuredClean ? WidthBoundsValid | WidthBoundsUnmeasured : WidthBoundsValid;
        for (const RenderObject* o = firstChildRenderer(); o && o != stop; o = o->nextSibling()) {
            if (!(o->flags() & measured) || o->flag(DescendantWidthBoundsStale))
                return false;
        }
        return true;
    }
    quint8 endOfInline = 0;
    for (RenderObject* o = firstChildRenderer(); o && o != stop;
         o = nextLeafObject(const_cast<RenderBlock*>(this), o, nullptr, false, &endOfInline)) {
        if (o->flags() & layoutTouchingFlags)
            return false;
    }
    return true;
}

} // namespace orvel
