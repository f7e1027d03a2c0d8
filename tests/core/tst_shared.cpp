/*
 * Checks the lifetime rules of two reference-counting bases: one destroys its object on the last
 * release, the other spares it while a parent is set. Counters raised in the destructors and in
 * deleteSelf() make each destruction visible.
 */
#include "core/shared.h"

#include <QtTest>

namespace {

int g_destroyed = 0;

struct Counted : orvel::Shared<Counted> {
    ~Counted() { ++g_destroyed; }
};

struct TreeNode : orvel::TreeShared<TreeNode> {
    ~TreeNode() override { ++g_destroyed; }
    void deleteSelf() override
    {
        ++selfDeletes;
        delete this;
    }
    static int selfDeletes;
};
int TreeNode::selfDeletes = 0;

} // namespace

class SharedTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Qt Test runs init() before each test function; without the reset, counts would carry
        // over from one test to the next.
        g_destroyed = 0;
        TreeNode::selfDeletes = 0;
    }

    void sharedStartsAtZeroAndDiesOnLastRelease()
    {
        Counted* fresh = new Counted;
        QCOMPARE(fresh->refCount(), 0);
        fresh->deref(); // an object never referenced dies on its first release
        QCOMPARE(g_destroyed, 1);

        Counted* held = new Counted;
        held->ref();
        held->ref();
        held->deref();
        QCOMPARE(g_destroyed, 1);
        QVERIFY(held->hasOneRef());
        held->deref();
        QCOMPARE(g_destroyed, 2);
    }

    void treeSharedIsOwnedByItsParent()
    {
        TreeNode parent;
        // This reference is kept to the end, because a last release would call delete on an object
        // that lives on the stack.
        parent.ref();
        TreeNode* child = new TreeNode;
        child->setParent(&parent);
        child->ref();
        child->deref();
        QCOMPARE(child->refCount(), 0);
        QCOMPARE(g_destroyed, 0); // a child with a parent survives its last release

        child->deref(); // a release on 0 does not go negative
        QCOMPARE(child->refCount(), 0);

        // With the parent gone, the next drop from 1 to 0 goes through deleteSelf().
        child->setParent(nullptr);
        child->ref();
        child->deref();
        QCOMPARE(TreeNode::selfDeletes, 1);
        QCOMPARE(g_destroyed, 1);
    }
};

QTEST_MAIN(SharedTest)
#include "tst_shared.moc"
