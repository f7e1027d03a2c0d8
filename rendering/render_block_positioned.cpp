#include "rendering/render_block.h"

#include "rendering/inline_box.h"

#include <QSet>

#include <algorithm>

namespace orvel {

namespace {

bool isFixed(const RenderObject* object)
{
    return object->style() && object->style()->position() == RenderStyle::FixedPosition;
}

bool staticInAnAxis(const RenderObject* object)
{
    const RenderStyle* s = object->style();
    return s && ((s->left().isAuto() && s->right().isAuto()) || (s->top().isAuto() && s->bottom().isAuto()));
}

} // namespace

// A list this long is left alone by objects leaving it until someone reads it.
constexpr int kEagerOutOfFlowRemoval = 32;

void RenderBlock::registerOutOfFlow(RenderObject* object)
{
    if (!object)
        return;
    // An object coming back (or another made where a gone one was) goes behind the ones that stayed.
    settleOutOfFlowList();
    if (!m_outOfFlow)
        m_outOfFlow = new OutOfFlowList;
    m_outOfFlow->objects.append(object);
    object->setFlag(InPositionedList, true);
}

void RenderBlock::unregisterOutOfFlow(RenderObject* object)
{
    if (object)
        object->setFlag(InPositionedList, false);
    if (!m_outOfFlow)
        return;
    if (m_outOfFlow->objects.size() > kEagerOutOfFlowRemoval) {
        m_outOfFlow->gone.insert(object);
        return;
    }
    m_outOfFlow->objects.removeAll(object);
    if (m_outOfFlow->objects.isEmpty()) {
        delete m_outOfFlow;
        m_outOfFlow = nullptr;
    }
}

void RenderBlock::settleOutOfFlowList() const
{
    if (!m_outOfFlow || m_outOfFlow->gone.isEmpty())
        return;
    // Only the addresses are compared: a gone object may be freed by now.
    QVector<RenderObject*>& objects = m_outOfFlow->objects;
    const QSet<const RenderObject*>& gone = m_outOfFlow->gone;
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                      [&gone](const RenderObject* object) { return gone.contains(object); }),
        objects.end());
    m_outOfFlow->gone.clear();
    if (objects.isEmpty()) {
        delete m_outOfFlow;
        m_outOfFlow = nullptr;
    }
}

void RenderBlock::layoutOutOfFlowObjects(bool relayoutChildren)
{
    // Objects registered while the pass runs are laid out in the same pass, so the list and its
    // length are read again after every object. One that leaves a long list meanwhile keeps its
    // place there, and is passed over.
    settleOutOfFlowList();
    for (int i = 0; m_outOfFlow && i < m_outOfFlow->objects.size(); ++i) {
        RenderObject* object = m_outOfFlow->objects.at(i);
        if (m_outOfFlow->gone.contains(object))
            continue;
        if (object->flag(PreLayoutRepaintPending)) {
            object->repaintBeforeLayout();
            object->setFlag(PreLayoutRepaintPending, false);
        }
        const bool staticMoved = object->flag(IsOutOfFlowPositioned) && staticInAnAxis(object)
            && object->parent() != this && object->parent() && object->parent()->isBlockFlowObject();
        if (relayoutChildren || staticMoved) {
            object->markChildNeedsLayout(true, false);
            object->markRepaintBeforeLayout(false);
        }
        if (object->needsLayout())
            object->layout();
    }
}

namespace {

enum class Edge { Bottom, Right, Left, Top };

Q_NEVER_INLINE int listedReach(const QVector<RenderObject*>& list, Edge edge)
{
    int reach = 0;
    for (const RenderObject* object : list) {
        // Fixed objects move with the viewport: they never extend a block.
        if (isFixed(object))
            continue;
        switch (edge) {
        case Edge::Bottom:
            reach = qMax(reach, object->yPosition() + object->bottomExtent(false, true));
            break;
        case Edge::Right:
            reach = qMax(reach, object->xPosition() + object->rightExtent(false, true));
            break;
        case Edge::Left:
            reach = qMin(reach, object->xPosition() + object->leftExtent(false, true));
            break;
        case Edge::Top:
            reach = qMin(reach, object->yPosition() + object->topExtent(false, true));
            break;
        }
    }
    return reach;
}

// How far the listed objects reach past one edge, in the block's coordinates: at least 0 for the
// bottom and right, at most 0 for the left and top. Each side of each block a parent stacks asks,
// and most blocks hold no list: that answer stays in the caller.
inline int positionedReach(const QVector<RenderObject*>* list, Edge edge)
{
    return list ? listedReach(*list, edge) : 0;
}

} // namespace

int RenderBlock::outOfFlowBottom() const
{
    return positionedReach(outOfFlowList(), Edge::Bottom);
}

int RenderBlock::outOfFlowRight() const
{
    return positionedReach(outOfFlowList(), Edge::Right);
}

int RenderBlock::outOfFlowLeft() const
{
    return positionedReach(outOfFlowList(), Edge::Left);
}

int RenderBlock::outOfFlowTop() const
{
    return positionedReach(outOfFlowList(), Edge::Top);
}

int RenderBlock::bottomExtent(bool includeOverflowInterior, bool includeSelf) const
{
    int bottom = RenderFlow::bottomExtent(includeOverflowInterior, includeSelf);
    if (!includeOverflowInterior && clipsOverflow())
        return bottom;
    if (includeSelf)
        bottom = qMax(bottom, m_extentBottom);
    if (m_floatList) {
        for (const FloatEntry* entry : qAsConst(*m_floatList)) {
            if (!entry->paintedElsewhere())
                bottom = qMax(
                    bottom, entry->topY + entry->floatBox->marginTop() + entry->floatBox->bottomExtent(false, true));
        }
    }
    bottom = qMax(bottom, outOfFlowBottom());
    if (!includeSelf && lastLineBox())
        bottom = qMax(bottom, lastLineBox()->y() + lastLineBox()->height());
    return bottom;
}

int RenderBlock::rightExtent(bool includeOverflowInterior, bool includeSelf) const
{
    int right = RenderFlow::rightExtent(includeOverflowInterior, includeSelf);
    if (!includeOverflowInterior && clipsOverflow())
        return right;
    if (includeSelf)
        right = qMax(right, m_extentRight);
    if (m_floatList) {
        for (const FloatEntry* entry : qAsConst(*m_floatList)) {
            if (!entry->paintedElsewhere())
                right = qMax(
                    right, entry->leftX + entry->floatBox->marginLeft() + entry->floatBox->rightExtent(false, true));
        }
    }
    right = qMax(right, outOfFlowRight());
    if (!includeSelf) {
        for (const InlineFlowBox* line = firstLineBox(); line;
             line = static_cast<InlineFlowBox*>(line->objectNextBox()))
            right = qMax(right, line->x() + line->width());
    }
    return right;
}

int RenderBlock::leftExtent(bool includeOverflowInterior, bool includeSelf) const
{
    int left = RenderFlow::leftExtent(includeOverflowInterior, includeSelf);
    if (!includeOverflowInterior && clipsOverflow())
        return left;
    if (includeSelf)
        left = qMin(left, m_extentLeft);
    if (m_floatList) {
        for (const FloatEntry* entry : qAsConst(*m_floatList)) {
            if (!entry->paintedElsewhere())
                left = qMin(
                    left, entry->leftX + entry->floatBox->marginLeft() + entry->floatBox->leftExtent(false, true));
        }
    }
    left = qMin(left, outOfFlowLeft());
    if (!includeSelf) {
        for (const InlineFlowBox* line = firstLineBox(); line;
             line = static_cast<InlineFlowBox*>(line->objectNextBox()))
            left = qMin(left, line->x());
    }
    return left;
}

int RenderBlock::topExtent(bool includeOverflowInterior, bool includeSelf) const
{
    int top = RenderFlow::topExtent(includeOverflowInterior, includeSelf);
    if (!includeOverflowInterior && clipsOverflow())
        return top;
    if (includeSelf)
        top = qMin(top, m_extentTop);
    if (m_floatList) {
        for (const FloatEntry* entry : qAsConst(*m_floatList)) {
            if (!entry->paintedElsewhere())
                top = qMin(top, entry->topY + entry->floatBox->marginTop() + entry->floatBox->topExtent(false, true));
        }
    }
    top = qMin(top, outOfFlowTop());
    if (!includeSelf && firstLineBox())
        top = qMin(top, firstLineBox()->y());
    return top;
}

BoxExtents RenderBlock::childExtents() const
{
    BoxExtents e = RenderFlow::childExtents();
    if (clipsOverflow())
        return e;
    e.unite({m_extentBottom, m_extentRight, m_extentLeft, m_extentTop});
    if (m_floatList) {
        for (const FloatEntry* entry : qAsConst(*m_floatList)) {
            if (entry->paintedElsewhere())
                continue;
            const RenderObject* box = entry->floatBox;
            e.unite(box->childExtents(), entry->leftX + box->marginLeft(), entry->topY + box->marginTop());
        }
    }
    // As the one-sided reaches of the list give it: from 0, with fixed objects left out.
    BoxExtents listed;
    if (const QVector<RenderObject*>* list = outOfFlowList()) {
        for (const RenderObject* object : *list) {
            if (!isFixed(object))
                listed.unite(object->childExtents(), object->xPosition(), object->yPosition());
        }
    }
    e.unite(listed);
    return e;
}

} // namespace orvel
