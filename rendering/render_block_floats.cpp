#include "rendering/render_block.h"

#include "rendering/line_breaker.h"
#include "rendering/render_arena.h"
#include "rendering/render_canvas.h"
#include "rendering/render_layer.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <new>
#include <type_traits>

namespace orvel {

namespace {

bool isLeftFloat(int value)
{
    return value == RenderStyle::FloatLeft || value == RenderStyle::FloatOrvelLeft;
}

RenderBlock* asBlock(RenderObject* object)
{
    return object && object->isBlockObject() ? static_cast<RenderBlock*>(object) : nullptr;
}

int clearOf(const RenderObject* object)
{
    return object->style() ? object->style()->clear() : 0;
}

// Most blocks that hold floats hold one or two: a walk of a list this short costs less than
// building and asking the index, and gives what the index gives, a walk in list order.
constexpr int kFloatsWithoutIndex = 8;

bool walkedWithoutIndex(const FloatList& list)
{
    return list.size() <= kFloatsWithoutIndex;
}

} // namespace

// What a block looks up in its float list, kept beside it. The boxes held follow every change to
// the list. The placed entries are filed by vertical position, so that a line asks only the floats
// near it: an entry of height h goes to the level whose buckets are the smallest power of two at
// least h tall, where it touches at most two buckets, so a bucket holds few entries that miss a
// given y. Entries are filed by their position in the list, which decides ties as a walk in list
// order would; removing an entry moves the later ones, so the buckets are filed again.
struct FloatIndex {
    static constexpr int minLevel = 4;

    QSet<const RenderObject*> boxes;
    // Entries [0, indexed) of the list are in the buckets; the rest are walked one by one.
    int indexed = 0;
    quint32 usedLevels[2] = {0, 0};
    QHash<quint64, QVector<int>> buckets[2];
    // The lowest bottom of the indexed entries of each side (0 when none is lower): a block that
    // stacks N children asks for it at each of them.
    int bottoms[2] = {0, 0};
    // The indexed entries by bottom: a child asks for the floats still reaching past its top, and
    // a block of N children would otherwise walk its N floats for each of them.
    std::multimap<int, int> byBottom;

    explicit FloatIndex(const FloatList& list)
    {
        boxes.reserve(list.size());
        for (const FloatEntry* entry : list)
            boxes.insert(entry->floatBox);
    }

    static quint64 key(int level, int y) { return (quint64(level) << 32) | quint32(y >> level); }

    void add(const FloatEntry* entry, int position)
    {
        const int side = entry->rightSide() ? 1 : 0;
        bottoms[side] = qMax(bottoms[side], entry->bottomY);
        byBottom.emplace_hint(byBottom.end(), entry->bottomY, position);
        const qint64 height = qint64(entry->bottomY) - entry->topY;
        if (height <= 0)
            return;
        int level = minLevel;
        while (level < 31 && (qint64(1) << level) < height)
            ++level;
        usedLevels[side] |= 1u << level;
        const int first = entry->topY >> level;
        const int last = (entry->bottomY - 1) >> level;
        for (qint64 bucket = first; bucket <= last; ++bucket)
            buckets[side][(quint64(level) << 32) | quint32(bucket)].append(position);
    }

    void forgetPositions()
    {
        indexed = 0;
        usedLevels[0] = usedLevels[1] = 0;
        bottoms[0] = bottoms[1] = 0;
        buckets[0].clear();
        buckets[1].clear();
        byBottom.clear();
    }
};

FloatIndex& RenderBlock::floatIndex() const
{
    if (!m_floatIndex)
        m_floatIndex = new FloatIndex(*m_floatList);
    return *m_floatIndex;
}

FloatIndex& RenderBlock::indexPlacedFloats() const
{
    const FloatList& list = *m_floatList;
    FloatIndex& index = floatIndex();
    // Only placed entries are indexed: those after the first unplaced one wait to be walked.
    while (index.indexed < list.size() && list.at(index.indexed)->placed()) {
        index.add(list.at(index.indexed), index.indexed);
        ++index.indexed;
    }
    return index;
}

void RenderBlock::appendFloatEntry(FloatEntry* entry)
{
    if (!m_floatList)
        m_floatList = new FloatList;
    m_floatList->append(entry);
    if (m_floatIndex)
        m_floatIndex->boxes.insert(entry->floatBox);
}

void RenderBlock::dropFloatIndex() const
{
    delete m_floatIndex;
    m_floatIndex = nullptr;
}

const FloatEntry* RenderBlock::floatEdgeAt(bool rightSide, int y, int fixedEdge, int& edge) const
{
    edge = fixedEdge;
    const FloatEntry* best = nullptr;
    int bestPosition = 0;
    // The entry a walk in list order keeps: the first with the farthest reaching edge.
    auto consider = [&](const FloatEntry* entry, int position) {
        if (entry->rightSide() != rightSide || entry->topY > y || y >= entry->bottomY)
            return;
        const int value = rightSide ? entry->leftX : entry->leftX + entry->outerWidth;
        const bool farther = rightSide ? value < edge : value > edge;
        if (farther || (best && value == edge && position < bestPosition)) {
            edge = value;
            best = entry;
            bestPosition = position;
        }
    };

    const FloatList& list = *m_floatList;
    if (walkedWithoutIndex(list)) {
        for (int position = 0; position < list.size(); ++position)
            consider(list.at(position), position);
        return best;
    }
    const FloatIndex& index = indexPlacedFloats();
    const int side = rightSide ? 1 : 0;
    for (quint32 levels = index.usedLevels[side]; levels; levels &= levels - 1) {
        const int level = __builtin_ctz(levels);
        const auto found = index.buckets[side].constFind(FloatIndex::key(level, y));
        if (found == index.buckets[side].constEnd())
            continue;
        for (int position : found.value())
            consider(list.at(position), position);
    }
    for (int position = index.indexed; position < list.size(); ++position)
        consider(list.at(position), position);
    return best;
}

FloatEntry* RenderBlock::makeFloatEntry() const
{
    RenderArena* arena = renderArena();
    return arena ? new (arena->allocate(sizeof(FloatEntry))) FloatEntry : new FloatEntry;
}

void RenderBlock::freeFloatEntry(FloatEntry* entry) const
{
    static_assert(std::is_trivially_destructible<FloatEntry>::value, "float entries are freed without a destructor");
    if (RenderArena* arena = renderArena())
        arena->free(sizeof(FloatEntry), entry);
    else
        delete entry;
}

void RenderBlock::freeFloatEntries() const
{
    RenderArena* arena = renderArena();
    for (FloatEntry* entry : *m_floatList) {
        if (arena)
            arena->free(sizeof(FloatEntry), entry);
        else
            delete entry;
    }
}

void RenderBlock::clearFloatList()
{
    dropFloatIndex();
    if (!m_floatList)
        return;
    freeFloatEntries();
    m_floatList->clear();
}

void RenderBlock::registerFloat(RenderObject* object)
{
    if (!object || holdsFloat(object))
        return;
    if (!m_floatList)
        m_floatList = new FloatList;
    if (object->needsLayout())
        object->layout();
    FloatEntry* entry = makeFloatEntry();
    entry->floatBox = object;
    entry->setBit(FloatEntry::RightSide, !(object->style() && isLeftFloat(object->style()->floating())));
    entry->outerWidth = object->boxWidth() + object->marginLeft() + object->marginRight();
    appendFloatEntry(entry);
}

void RenderBlock::unregisterFloat(RenderObject* object)
{
    if (!holdsFloat(object))
        return;
    // A box has one entry at most. A block gives up its floats in the order it took them in (as its
    // children go), so the walk starts at the front.
    for (int i = 0; i < m_floatList->size(); ++i) {
        if (m_floatList->at(i)->floatBox == object) {
            freeFloatEntry(m_floatList->at(i));
            m_floatList->removeAt(i);
            break;
        }
    }
    if (m_floatIndex) {
        m_floatIndex->boxes.remove(object);
        m_floatIndex->forgetPositions();
    }
}

void RenderBlock::placePendingFloats()
{
    if (!m_floatList || m_floatList->isEmpty() || m_floatList->last()->placed())
        return;
    // A float laid out during placement may register floats elsewhere; walk a snapshot.
    const FloatList entries = *m_floatList;
    int first = entries.size() - 1;
    while (first > 0 && !entries.at(first - 1)->placed())
        --first;
    int y = boxHeight();
    if (first > 0)
        y = qMax(y, entries.at(first - 1)->topY);

    RenderCanvas* root = rootObject();
    const bool printing = root && root->isPrinting();
    for (int i = first; i < entries.size(); ++i) {
        FloatEntry* entry = entries.at(i);
        RenderObject* box = entry->floatBox;
        // Entries copied from other blocks are placed by their own block.
        if (box->containingBlock() != this)
            continue;
        if (printing && pageBreakBetween(y, y + box->boxHeight()) && box->boxHeight() < root->pageHeight())
            y = nextPageTop(y);

        const int right = contentRightEdge();
        const int left = contentLeftEdge();
        int needed = entry->outerWidth;
        const bool quirksTable
            = box->isTableObject() && box->style()->quirksDocument() && box->style()->width().isAuto();
        if (quirksTable)
            needed = qMin(needed, box->minimumWidth() + box->marginLeft() + box->marginRight());
        const int clear = clearOf(box);
        if (clear & ClearLeft)
            y = qMax(y, lowestLeftFloatBottom());
        if (clear & ClearRight)
            y = qMax(y, lowestRightFloatBottom());
        needed = qMin(right - left, needed);

        // A quirks table that did not fit at its full width lays out again at the width it gets.
        auto relayoutQuirksTable = [&](int space) {
            if (!quirksTable || space >= entry->outerWidth)
                return;
            box->setPosition(box->xPosition(), y + box->marginTop());
            box->markChildNeedsLayout(true, false);
            box->layout();
            entry->outerWidth = box->boxWidth() + box->marginLeft() + box->marginRight();
        };

        int remainingLeft = 1;
        int remainingRight = 1;
        bool canClear = true;
        if (!entry->rightSide()) {
            int x = leftEdgeAt(y, left, false, &remainingLeft, &canClear);
            if (canClear) {
                while (rightEdgeAt(y, right, false, &remainingRight) - x < needed) {
                    y += qMin(remainingLeft, remainingRight);
                    x = leftEdgeAt(y, left, false, &remainingLeft);
                }
            }
            relayoutQuirksTable(rightEdgeAt(y, right, false) - x);
            entry->leftX = x;
            box->setPosition(x + box->marginLeft(), y + box->marginTop());
        } else {
            int x = rightEdgeAt(y, right, false, &remainingRight, &canClear);
            if (canClear) {
                while (x - leftEdgeAt(y, left, false, &remainingLeft) < needed) {
                    y += qMin(remainingLeft, remainingRight);
                    x = rightEdgeAt(y, right, false, &remainingRight);
                }
            }
            relayoutQuirksTable(x - leftEdgeAt(y, left, false));
            entry->leftX = x - entry->outerWidth;
            box->setPosition(x - box->marginRight() - box->boxWidth(), y + box->marginTop());
        }

        if (ownLayer() && clipsOverflow()) {
            const int boxRight = box->xPosition() + box->boxWidth();
            if (boxRight > m_extentRight)
                m_extentRight = boxRight;
            else if (box->xPosition() < m_extentLeft)
                m_extentLeft = box->xPosition();
        }
        entry->topY = y;
        entry->bottomY = y + box->marginTop() + box->boxHeight() + box->marginBottom();
    }
}

void RenderBlock::placePendingFloatsAfterMargin(const CollapseState& state)
{
    const int pending = state.collapsesWithTop() ? 0 : state.margin();
    const int height = boxHeight();
    assignHeight(height + pending);
    placePendingFloats();
    assignHeight(height);
}

namespace {

// The text-indent of the first line, resolved as the edges apply it.
int textIndentOf(const RenderBlock* block)
{
    const Length indent = block->style()->textIndent();
    if (indent.isFixed())
        return indent.value();
    if (indent.isPercent()) {
        const RenderObject* cb = block->containingBlock();
        const int base = cb && cb != block ? cb->innerContentWidth() : block->innerContentWidth();
        return int(qint64(base) * indent.value() / 12800);
    }
    return 0;
}

} // namespace

int RenderBlock::leftEdgeAt(int y, int fixedLeft, bool applyIndent, int* remaining, bool* canClear) const
{
    if (canClear)
        *canClear = true;
    int left = fixedLeft;
    if (m_floatList) {
        if (remaining)
            *remaining = 1;
        if (const FloatEntry* entry = floatEdgeAt(false, y, fixedLeft, left)) {
            if (remaining)
                *remaining = entry->bottomY - y;
            if (canClear)
                *canClear = !(
                    entry->floatBox->style() && entry->floatBox->style()->floating() == RenderStyle::FloatOrvelLeft);
        }
    }
    if (applyIndent && firstLineActive() && style() && !style()->rightToLeft())
        left += textIndentOf(this);
    return left;
}

int RenderBlock::rightEdgeAt(int y, int fixedRight, bool applyIndent, int* remaining, bool* canClear) const
{
    if (canClear)
        *canClear = true;
    int right = fixedRight;
    if (m_floatList) {
        if (remaining)
            *remaining = 1;
        if (const FloatEntry* entry = floatEdgeAt(true, y, fixedRight, right)) {
            if (remaining)
                *remaining = entry->bottomY - y;
            if (canClear)
                *canClear = !(
                    entry->floatBox->style() && entry->floatBox->style()->floating() == RenderStyle::FloatOrvelRight);
        }
    }
    if (applyIndent && firstLineActive() && style() && style()->rightToLeft())
        right -= textIndentOf(this);
    return right;
}

namespace {

bool scrollbarOnLeft(const RenderBlock* block)
{
    return block->ownLayer()->hasRightToLeftScrollbar();
}

bool hasVerticalScrollArea(const RenderBlock* block)
{
    const RenderStyle* s = block->style();
    return block->ownLayer() && block->clipsOverflow() && s
        && (s->overflowY() == RenderStyle::OverflowScroll || s->overflowY() == RenderStyle::OverflowAuto);
}

} // namespace

int RenderBlock::contentLeftEdge() const
{
    int edge = borderLeftWidth() + paddingLeft();
    if (hasVerticalScrollArea(this) && scrollbarOnLeft(this))
        edge += ownLayer()->verticalScrollbarWidth();
    return edge;
}

int RenderBlock::contentRightEdge() const
{
    int edge = boxWidth() - borderRightWidth() - paddingRight();
    if (hasVerticalScrollArea(this) && !scrollbarOnLeft(this))
        edge -= ownLayer()->verticalScrollbarWidth();
    return edge;
}

int RenderBlock::availableLineWidth(int y, bool* canClear) const
{
    bool leftClear = true;
    bool rightClear = true;
    const LineLayoutState& line = lineLayoutState();
    const bool laidOut = line.edgesOf == this;
    Q_ASSERT(!laidOut || (line.contentLeft == contentLeftEdge() && line.contentRight == contentRightEdge()));
    if (!m_floatList) {
        // No float narrows any line: the width is the content box's, less the first line's indent
        // (which one edge or the other takes, by direction).
        if (canClear)
            *canClear = true;
        int width = laidOut ? line.contentRight - line.contentLeft : contentRightEdge() - contentLeftEdge();
        if (firstLineActive() && style())
            width -= textIndentOf(this);
        return qMax(0, width);
    }
    const int width = rightEdgeAt(y, laidOut ? line.contentRight : contentRightEdge(), true, nullptr, &rightClear)
        - leftEdgeAt(y, laidOut ? line.contentLeft : contentLeftEdge(), true, nullptr, &leftClear);
    if (canClear)
        *canClear = leftClear && rightClear;
    return qMax(0, width);
}

int RenderBlock::availableLineWidthAt(int y) const
{
    return availableLineWidth(y);
}

int RenderBlock::floatBottom(int side) const
{
    int bottom = 0;
    if (!m_floatList)
        return 0;
    const FloatList& list = *m_floatList;
    if (walkedWithoutIndex(list)) {
        for (const FloatEntry* entry : list) {
            if (side == ClearBoth || (side == ClearRight) == entry->rightSide())
                bottom = qMax(bottom, entry->bottomY);
        }
        return bottom;
    }
    const FloatIndex& index = indexPlacedFloats();
    if (side == ClearBoth || side != ClearRight)
        bottom = qMax(bottom, index.bottoms[0]);
    if (side == ClearBoth || side == ClearRight)
        bottom = qMax(bottom, index.bottoms[1]);
    for (int position = index.indexed; position < list.size(); ++position) {
        const FloatEntry* entry = list.at(position);
        if (side == ClearBoth || (side == ClearRight) == entry->rightSide())
            bottom = qMax(bottom, entry->bottomY);
    }
    return bottom;
}

int RenderBlock::lowestFloatBottom() const
{
    return floatBottom(ClearBoth);
}

int RenderBlock::lowestLeftFloatBottom() const
{
    return floatBottom(ClearLeft);
}

int RenderBlock::lowestRightFloatBottom() const
{
    return floatBottom(ClearRight);
}

int RenderBlock::floatBottomAfter(int y) const
{
    int next = 0;
    if (!m_floatList)
        return 0;
    for (const FloatEntry* entry : qAsConst(*m_floatList)) {
        if (entry->bottomY > y && (next == 0 || entry->bottomY < next))
            next = entry->bottomY;
    }
    return next;
}

void RenderBlock::applyPendingClear()
{
    placePendingFloats();
    const int side = pendingClear();
    if (side != ClearNone)
        assignHeight(qMax(boxHeight(), floatBottom(side)));
    setPendingClear(ClearNone);
}

bool RenderBlock::holdsFloat(RenderObject* object) const
{
    if (!m_floatList)
        return false;
    if (!m_floatIndex && walkedWithoutIndex(*m_floatList)) {
        for (const FloatEntry* entry : *m_floatList) {
            if (entry->floatBox == object)
                return true;
        }
        return false;
    }
    return floatIndex().boxes.contains(object);
}

bool RenderBlock::floatsOverhang() const
{
    return boxHeight() < lowestFloatBottom();
}

bool RenderBlock::startsFloatContext() const
{
    // Every block asks at every layout: the flags first, the kinds of box after.
    return flag(IsFloatingBox) || flag(IsOutOfFlowPositioned) || keepsClearOfFloats(this) || isRoot()
        || isCanvasObject() || isTableCellObject();
}

void RenderBlock::inheritFloats()
{
    clearFloatList();
    if (startsFloatContext())
        return;

    RenderBlock* parentBlock = asBlock(parent());
    bool parentHasFloats = false;
    RenderObject* previous = previousSibling();
    while (previous && (!previous->isBlockObject() || previous->isFloatOrOutOfFlow() || keepsClearOfFloats(previous))) {
        if (previous->flag(IsFloatingBox) && parentBlock)
            parentHasFloats = true;
        previous = previous->previousSibling();
    }
    if (parentHasFloats)
        copyIntrudingFloats(
            parentBlock, parentBlock->borderLeftWidth() + parentBlock->paddingLeft(), yPosition(), false);

    RenderBlock* source = nullptr;
    int xOffset = 0;
    int yOffset = 0;
    if (previous) {
        if (previous->isTableCellObject())
            return;
        source = static_cast<RenderBlock*>(previous);
        // Most blocks before have no floats to pass on: nothing of where they are is needed then.
        if (!source->m_floatList)
            return;
        yOffset = yPosition() - previous->yPosition();
    } else {
        if (!parentBlock || !parentBlock->m_floatList)
            return;
        source = parentBlock;
        yOffset = yPosition();
        xOffset = parentBlock->borderLeftWidth() + parentBlock->paddingLeft();
    }
    if (yOffset < source->lowestFloatBottom())
        copyIntrudingFloats(source, xOffset, yOffset, false);
}

namespace {

// A list up to this long is walked whole when its floats are copied.
constexpr int kFloatsWalkedWhole = 32;

} // namespace

void RenderBlock::copyIntrudingFloats(RenderBlock* source, int xOffset, int yOffset, bool childMode)
{
    if (!source || !source->m_floatList)
        return;
    if (childMode && source->isRoot())
        return;
    const int ownClear = clearOf(this);
    if (!childMode && ownClear == ClearBoth)
        return;

    const FloatList entries = *source->m_floatList;
    // From a long list only the entries that reach below yOffset are looked at, in list order.
    QVector<int> reaching;
    const bool filtered = !childMode && entries.size() > kFloatsWalkedWhole;
    if (filtered) {
        const FloatIndex& index = source->indexPlacedFloats();
        for (auto it = index.byBottom.upper_bound(yOffset); it != index.byBottom.end(); ++it)
            reaching.append(it->second);
        std::sort(reaching.begin(), reaching.end());
        for (int position = index.indexed; position < entries.size(); ++position) {
            if (entries.at(position)->bottomY > yOffset)
                reaching.append(position);
        }
    }
    const int count = filtered ? reaching.size() : entries.size();
    for (int i = 0; i < count; ++i) {
        FloatEntry* sourceEntry = entries.at(filtered ? reaching.at(i) : i);
        if (childMode) {
            if (source->yPosition() + sourceEntry->bottomY <= boxHeight())
                continue;
            if (!sourceEntry->fromOtherLayer()) {
                if (source->enclosingLayer() == enclosingLayer())
                    sourceEntry->setBit(FloatEntry::PaintedElsewhere, true);
                else
                    sourceEntry->setBit(FloatEntry::FromOtherLayer, true);
            }
        } else {
            if (!sourceEntry->rightSide() && (ownClear & ClearLeft))
                continue;
            if (sourceEntry->rightSide() && (ownClear & ClearRight))
                continue;
            if (sourceEntry->bottomY <= yOffset)
                continue;
        }
        if (holdsFloat(sourceEntry->floatBox))
            continue;

        FloatEntry* entry = makeFloatEntry();
        entry->floatBox = sourceEntry->floatBox;
        entry->setBit(FloatEntry::RightSide, sourceEntry->rightSide());
        entry->topY = sourceEntry->topY - yOffset;
        entry->bottomY = sourceEntry->bottomY - yOffset;
        entry->outerWidth = sourceEntry->outerWidth;
        int leftX = sourceEntry->leftX - xOffset;
        if (childMode) {
            entry->setBit(
                FloatEntry::PaintedElsewhere, !(sourceEntry->paintedElsewhere() && !sourceEntry->fromOtherLayer()));
            entry->setBit(FloatEntry::FromOtherLayer, sourceEntry->fromOtherLayer());
        } else {
            if (source != parent())
                leftX += source->marginLeft();
            leftX -= marginLeft();
            entry->setBit(FloatEntry::PaintedElsewhere, true);
        }
        entry->leftX = leftX;
        appendFloatEntry(entry);
    }
}

void RenderBlock::markFloatingDescendantsForLayout(RenderObject* floatToRemove)
{
    markRepaintBeforeLayout(false);
    markChildNeedsLayout(true, true);
    if (floatToRemove)
        unregisterFloat(floatToRemove);
    if (inlineContent())
        return;
    for (RenderObject* child = firstChildRenderer(); child; child = child->nextSibling()) {
        if (child->isFloatOrOutOfFlow() || !isBlockFlowObject())
            continue;
        const bool narrows = child->isBoxObject() && static_cast<RenderBox*>(child)->narrowsForFloats();
        const bool recurse = (floatToRemove ? child->holdsFloat(floatToRemove) : child->holdsFloats()) || narrows;
        if (recurse)
            child->markFloatingDescendantsForLayout(floatToRemove);
    }
}

} // namespace orvel
