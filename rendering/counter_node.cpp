#include "rendering/counter_node.h"

#include "rendering/render_object.h"

#include <QVarLengthArray>

#include <limits>

namespace orvel {

CounterNode::CounterNode(RenderObject* owner, int value)
    : m_ownValue(value)
    , m_currentCount(value)
    , m_owner(owner)
{
}

CounterNode::~CounterNode()
{
    if (m_scope)
        m_scope->unlinkMember(this);
}

int CounterNode::addCounts(int a, int b)
{
    const qint64 sum = qint64(a) + qint64(b);
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(sum);
}

void CounterNode::linkAfter(CounterNode*, CounterNode*) { }

void CounterNode::unlinkMember(CounterNode*) { }

void CounterNode::recomputeCount(bool first)
{
    // A loop rather than the natural recursion: a list of many thousand items would otherwise
    // recurse once per item.
    for (CounterNode* node = this; node && node->countStep(first); node = node->m_following)
        first = false;
}

int CounterNode::countBefore() const
{
    return m_prior ? m_prior->m_currentCount : m_scope ? m_scope->m_ownValue : 0;
}

bool CounterNode::countStep(bool first)
{
    const int before = countBefore();
    const int count = addCounts(before, m_ownValue);
    const bool changed = count != m_currentCount;
    m_currentCount = count;
    if (!first) {
        if (!changed)
            return false;
        invalidateOwnText();
    }
    if (m_scope)
        m_scope->raiseHighestCount(count);
    return true;
}

void CounterNode::invalidateOwnText()
{
    if (m_displaysValue)
        markOwner();
}

void CounterNode::invalidateScopeText()
{
    if (m_displaysValue && m_wantsEnclosingCounts)
        markOwner();
}

void CounterNode::markOwner()
{
    if (!m_owner)
        return;
    m_owner->invalidateWidthBounds();
    m_owner->markNeedsLayout(true);
}

void CounterNode::leaveTree(bool recount)
{
    if (m_scope) {
        m_scope->removeMember(this, recount);
        return;
    }
    if (opensScope())
        static_cast<CounterReset*>(this)->orphanMembers();
}

void CounterNode::markWantsEnclosingCounts()
{
    m_wantsEnclosingCounts = true;
    // A marked reset has its whole chain marked already.
    for (CounterReset* reset = m_scope; reset && !reset->m_wantsEnclosingCounts; reset = reset->m_scope)
        reset->m_wantsEnclosingCounts = true;
}

CounterReset::CounterReset(RenderObject* owner, int value)
    : CounterNode(owner, value)
    , m_highestCount(value)
{
    // A reset carries the enclosing count at its place, none while it has no place.
    m_currentCount = 0;
}

CounterReset::~CounterReset()
{
    leaveTree();
}

void CounterReset::linkAfter(CounterNode* node, CounterNode* after)
{
    // Never link what would corrupt a list: a node that has a place, or a neighbour from elsewhere.
    if (!node || node == this || node->m_scope || (after && after->m_scope != this))
        return;
    node->m_scope = this;
    node->m_prior = after;
    node->m_following = after ? after->m_following : m_firstMember;
    if (after)
        after->m_following = node;
    else
        m_firstMember = node;
    if (node->m_following)
        node->m_following->m_prior = node;
    else
        m_lastMember = node;
    node->recomputeCount(true);
}

void CounterReset::unlinkMember(CounterNode* node)
{
    removeMember(node, true);
}

void CounterReset::removeMember(CounterNode* node, bool recount)
{
    if (!node || node->m_scope != this)
        return;
    CounterNode* prior = node->m_prior;
    CounterNode* following = node->m_following;
    node->m_scope = nullptr;
    node->m_prior = nullptr;
    node->m_following = nullptr;

    CounterNode* first = node->firstMember();
    if (!first) {
        if (prior)
            prior->m_following = following;
        else
            m_firstMember = following;
        if (following)
            following->m_prior = prior;
        else
            m_lastMember = prior;
        if (recount && following)
            following->recomputeCount(false);
        return;
    }

    // The members of a removed reset take its place here.
    auto* removed = static_cast<CounterReset*>(node);
    CounterNode* last = removed->m_lastMember;
    removed->m_firstMember = nullptr;
    removed->m_lastMember = nullptr;
    for (CounterNode* member = first; member; member = member->m_following)
        member->m_scope = this;
    first->m_prior = prior;
    if (prior)
        prior->m_following = first;
    else
        m_firstMember = first;
    last->m_following = following;
    if (following)
        following->m_prior = last;
    else
        m_lastMember = last;
    if (!recount)
        return;
    const int oldCount = first->m_currentCount;
    first->recomputeCount(true);
    // The first of them counts from another base now: its own text is stale too when that moved it.
    if (first->m_currentCount != oldCount)
        first->invalidateOwnText();
    // counters() texts below the moved nodes lost a level.
    for (CounterNode* member = first; member; member = member->m_following) {
        member->invalidateScopeText();
        if (member == last)
            break;
    }
}

void CounterReset::orphanMembers()
{
    CounterNode* member = m_firstMember;
    m_firstMember = nullptr;
    m_lastMember = nullptr;
    while (member) {
        CounterNode* next = member->m_following;
        member->m_scope = nullptr;
        member->m_prior = nullptr;
        member->m_following = nullptr;
        member = next;
    }
}

bool CounterReset::countStep(bool first)
{
    const int before = countBefore();
    const bool changed = before != m_currentCount;
    m_currentCount = before;
    raiseHighestCount(m_ownValue);
    if (!first) {
        if (!changed)
            return false;
        invalidateOwnText();
    }
    return true;
}

void CounterReset::invalidateOwnText()
{
    invalidateScopeText();
}

void CounterReset::invalidateScopeText()
{
    // Nested scopes are walked with a list of their own: a chain of list items with value
    // attributes nests one scope per item.
    QVarLengthArray<CounterReset*, 16> pending;
    pending.append(this);
    while (!pending.isEmpty()) {
        CounterReset* reset = pending.last();
        pending.removeLast();
        if (!reset->m_wantsEnclosingCounts)
            continue;
        if (reset->m_displaysValue)
            reset->markOwner();
        for (CounterNode* member = reset->m_firstMember; member; member = member->m_following) {
            if (member->opensScope())
                pending.append(static_cast<CounterReset*>(member));
            else
                member->invalidateScopeText();
        }
    }
}

} // namespace orvel
