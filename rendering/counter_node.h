#ifndef ORVEL_RENDERING_COUNTER_NODE_H
#define ORVEL_RENDERING_COUNTER_NODE_H

namespace orvel {

class CounterReset;
class RenderObject;

// One render object's place in the tree of one counter name. A plain node adds its value to the
// running count; a reset (CounterReset) opens a scope whose members are the nodes after it in
// document order. Nodes are owned by the document's counter table and die with their render object.
//
// Counts are 32-bit and saturate at the ends of the range: long lists and large start values count
// on instead of wrapping round to negative numbers.
class CounterNode {
public:
    CounterNode(RenderObject* owner, int value);
    CounterNode(const CounterNode&) = delete;
    CounterNode& operator=(const CounterNode&) = delete;

    // Unlinks a node that still has a scope.
    virtual ~CounterNode();
    virtual CounterNode* firstMember() const { return nullptr; }
    virtual CounterNode* lastMember() const { return nullptr; }
    // Only a reset has members; a plain node ignores both.
    virtual void linkAfter(CounterNode* node, CounterNode* after);
    virtual void unlinkMember(CounterNode* node);
    virtual bool opensScope() const { return false; }
    // Counts this node and the following ones as far as counts change. first is set for a node
    // that has just taken its place: its own text is not marked, and the walk goes on regardless.
    virtual void recomputeCount(bool first);
    // Marks the owners whose text shows this count.
    virtual void invalidateOwnText();
    // Marks the owners that print this node's count as an enclosing level (counters()).
    virtual void invalidateScopeText();

    // Leaves the tree before the node is deleted: unlinked from its scope, or, without a scope, its
    // members are left without one. recount false skips recounting the nodes left behind, for a
    // tree that is going as a whole.
    void leaveTree(bool recount = true);
    // The node and every reset up its scope chain need to hear of enclosing count changes.
    void markWantsEnclosingCounts();

    bool displaysValue() const { return m_displaysValue; }
    void setDisplaysValue(bool on) { m_displaysValue = on; }
    bool wantsEnclosingCounts() const { return m_wantsEnclosingCounts; }
    // For a plain node the increment; for a reset the value its scope starts from.
    int ownValue() const { return m_ownValue; }
    // The count at this node: after the increment for a plain node, the enclosing count just before
    // it for a reset.
    int currentCount() const { return m_currentCount; }
    CounterReset* scope() const { return m_scope; }
    CounterNode* priorNode() const { return m_prior; }
    CounterNode* followingNode() const { return m_following; }
    RenderObject* ownerObject() const { return m_owner; }
    // A list marker takes its item's node to be told of changes.
    void setOwnerObject(RenderObject* owner) { m_owner = owner; }

    // The sum of two counts, held at the ends of the 32-bit range.
    static int addCounts(int a, int b);

protected:
    // Counts this node alone; false when the walk stops here.
    virtual bool countStep(bool first);
    // The count just before this node: the prior node's, or the scope's start for the first member.
    int countBefore() const;
    // Clears the owner's width bounds and marks it for layout, so that it makes its text anew.
    void markOwner();

private:
    friend class CounterReset;

    bool m_displaysValue = false;
    bool m_wantsEnclosingCounts = false;
    int m_ownValue = 0;
    int m_currentCount = 0;
    CounterReset* m_scope = nullptr;
    CounterNode* m_prior = nullptr;
    CounterNode* m_following = nullptr;
    RenderObject* m_owner = nullptr;
};

class CounterReset : public CounterNode {
public:
    CounterReset(RenderObject* owner, int value);
    ~CounterReset() override;

    CounterNode* firstMember() const override { return m_firstMember; }
    CounterNode* lastMember() const override { return m_lastMember; }
    // Puts node into the scope after after (at the start for null) and counts from it.
    void linkAfter(CounterNode* node, CounterNode* after) override;
    // Takes node out; the members of a reset node take its place in this scope.
    void unlinkMember(CounterNode* node) override;
    bool opensScope() const override { return true; }
    void invalidateOwnText() override;
    void invalidateScopeText() override;

    // The largest value seen in the scope, never lowered: pads decimal-leading-zero numbers.
    int highestCount() const { return m_highestCount; }
    void raiseHighestCount(int count)
    {
        if (count > m_highestCount)
            m_highestCount = count;
    }

protected:
    bool countStep(bool first) override;

private:
    friend class CounterNode;

    void removeMember(CounterNode* node, bool recount);
    // Leaves every member without a scope or neighbours.
    void orphanMembers();

    int m_highestCount = 0;
    CounterNode* m_firstMember = nullptr;
    CounterNode* m_lastMember = nullptr;
};

} // namespace orvel

#endif
