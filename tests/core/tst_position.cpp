/*
 * Checks that Position holds a counted reference to its node, and that sameEditableRoot follows a
 * replaceable test function. The second test installs that function, counts its calls in s_asked
 * and removes it again.
 */
#include "dom_fixture.h"

#include "core/neighbours/position.h"
#include "core/node_impl.h"

#include <QtTest>

using namespace DOM;

namespace {

// What editing would decide: here, only nodes with the same parent share a root.
QList<QPair<NodeImpl*, NodeImpl*>> s_asked;
// Records the pair before answering, so the test can count how often it was asked. Null on either
// side gives false.
bool siblingsShareRoot(NodeImpl* a, NodeImpl* b)
{
    s_asked.append(qMakePair(a, b));
    return a && b && a->parentNode() == b->parentNode();
}

} // namespace

class PositionTest : public QObject {
    Q_OBJECT

private slots:
    void testCountedNode()
    {
        DocumentHolder document;
        NodeImpl* root = buildTree(document.get(), QStringLiteral("html(body(p(#a)))"));
        int code = 0;
        document->appendChild(root, code);
        NodeImpl* text = textNode(root, QStringLiteral("a"));
        QVERIFY(text);
        const int before = text->refCount();
        {
            Position position(text, 1);
            Position copy = position;
            // The position and its copy each hold one reference; assigning to other below adds a
            // third.
            QCOMPARE(text->refCount(), before + 2);
            Position other;
            other = copy;
            QCOMPARE(other.node(), text);
            QCOMPARE(other.offset(), 1L);
            QCOMPARE(text->refCount(), before + 3);
        }
        // Leaving the block destroys the three positions, which must bring the count back to where
        // it began.
        QCOMPARE(text->refCount(), before);
        QVERIFY(Position().isNull());
    }

    void testSameEditableRoot()
    {
        DocumentHolder document;
        NodeImpl* root = buildTree(document.get(), QStringLiteral("html(body(p(#a,#b),div(#c)))"));
        int code = 0;
        document->appendChild(root, code);
        NodeImpl* a = textNode(root, QStringLiteral("a"));
        NodeImpl* b = textNode(root, QStringLiteral("b"));
        NodeImpl* c = textNode(root, QStringLiteral("c"));
        // Outside editable content every node has the same (absent) root.
        QVERIFY(sameEditableRoot(a, c));
        QVERIFY(!sameEditableRoot(a, nullptr));

        // The setter returns the test that was installed before, here none.
        const SameEditableRootTest previous = setSameEditableRootTest(&siblingsShareRoot);
        QVERIFY(!previous);
        QVERIFY(sameEditableRoot(a, b));
        QVERIFY(!sameEditableRoot(a, c));
        QCOMPARE(s_asked.size(), 2);
        // The function is shared state, so it is removed again. The size of s_asked stays at 2
        // afterwards, which proves it is no longer called.
        setSameEditableRootTest(nullptr);
        QVERIFY(sameEditableRoot(a, c));
        QCOMPARE(s_asked.size(), 2);
    }
};

QTEST_MAIN(PositionTest)
#include "tst_position.moc"
