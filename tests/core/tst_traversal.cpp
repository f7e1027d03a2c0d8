/*
 * Tests the two ways of walking a DOM tree, node iterators and tree walkers, along with the
 * filters that decide which nodes they show. Trees come from a bracket notation, and walks are
 * turned into lists of labels that are compared as text. Iterators must follow removals from the
 * tree until they are detached, while a walker keeps its current node even after that node is
 * removed. DOM errors and exceptions raised by a filter travel in two separate ints, code and
 * exception, so the tests check them apart.
 */
#include "dom_fixture.h"

#include "core/range_impl.h"
#include "core/traversal_impl.h"
#include "dom-api/dom_traversal.h"

#include <QtTest>

using namespace DOM;

namespace {

// Masks for the node types a walk shows, one bit per type; a node whose bit is missing is passed
// over before any filter is asked.
constexpr unsigned long showAll = 0xFFFFFFFF;
constexpr unsigned long showElements = 0x1;

// Gives null a label of its own, so a step that finds nothing shows up as a readable mismatch.
// Text nodes get a '#' in front, which keeps the text "1" apart from an element name.
QString label(const NodeImpl* n)
{
    if (!n)
        return QStringLiteral("null");
    return n->isTextNode() ? QLatin1Char('#') + n->nodeValue().string() : n->nodeName().string();
}

// A host filter answering from a name -> result table (accept for names not listed); it
// records its own deletion.
class TableFilter : public CustomNodeFilter {
public:
    // The optional counter is raised in the destructor, so it must outlive the filter.
    TableFilter(QHash<QString, short> table, int* deleted = nullptr)
        : m_table(std::move(table))
        , m_deleted(deleted)
    {
    }
    ~TableFilter() override
    {
        if (m_deleted)
            ++*m_deleted;
    }
    short acceptNode(const Node& node) override
    {
        // Counted on each call, which lets a test prove that nodes hidden by the type mask are not
        // passed to the filter.
        ++calls;
        return m_table.value(label(node.handle()), NodeFilterImpl::Accept);
    }
    int calls = 0;

private:
    QHash<QString, short> m_table;
    int* m_deleted;
};

// A filter of the script kind: it raises an exception on the node named "boom".
class RaisingFilter : public NodeFilterImpl {
public:
    short acceptNode(NodeImpl* node, int& exception) override
    {
        if (label(node) == QLatin1String("boom")) {
            // The answer comes along with the exception; a caller that looked at the answer alone
            // would pass over "boom" and go on to the next node.
            exception = 1;
            return Reject;
        }
        return Accept;
    }
};

// Searches root and its subtree in document order and returns the first match, or null. Texts are
// found by their '#' label, as in "#1".
NodeImpl* byLabel(NodeImpl* root, const QString& name)
{
    for (NodeImpl* n = root; n; n = n->traverseNextNode(root)) {
        if (label(n) == name)
            return n;
    }
    return nullptr;
}

// The returned filter has not been referenced yet, so callers put it straight into a Held. The
// custom filter then belongs to it and is deleted with it.
NodeFilterImpl* makeFilter(CustomNodeFilter* custom)
{
    auto* filter = new NodeFilterImpl;
    filter->setCustomNodeFilter(custom);
    return filter;
}

// Collects labels from the iterator's present position until a step returns null. Code and
// exception are dropped, so a walk cut short by an error looks like one that reached its end.
QStringList forward(NodeIteratorImpl* it)
{
    QStringList out;
    int code = 0, exception = 0;
    while (NodeImpl* n = it->nextNode(code, exception))
        out << label(n);
    return out;
}

QStringList backward(NodeIteratorImpl* it)
{
    QStringList out;
    int code = 0, exception = 0;
    while (NodeImpl* n = it->previousNode(code, exception))
        out << label(n);
    return out;
}

// Holds one reference for the length of a scope. Hand on the object pointer and not a copy of the
// Held, because the implicit copy takes no reference while its destructor still gives one back.
template <class T> struct Held {
    explicit Held(T* o)
        : object(o)
    {
        object->ref();
    }
    ~Held() { object->deref(); }
    T* operator->() const { return object; }
    T* object;
};

} // namespace

class TestTraversal : public QObject {
    Q_OBJECT

private slots:
    void documentFactories();
    void iteratorWalksDocumentOrder();
    void iteratorWhatToShowAndFilter();
    void iteratorReferenceOnRemoval_data();
    void iteratorReferenceOnRemoval();
    void iteratorDetach();
    void iteratorsNotifiedUntilDetached();
    void iteratorFilterException();
    void walkerRejectVersusSkip_data();
    void walkerRejectVersusSkip();
    void walkerOutsideRoot();
    void walkerFilterExceptionKeepsCurrent();
    void walkerKeepsRemovedCurrentNode();
    void customFilterReleasedOnReplace();
};

// The document hands out ranges and traversal objects; a missing root is refused with code 9.
void TestTraversal::documentFactories()
{
    DocumentHolder document;
    NodeImpl* root = buildTree(document.get(), QStringLiteral("r(a,b)"));
    int code = 0;
    document->appendChild(root, code);

    RangeImpl* range = document->createRange();
    range->ref();
    // A new range starts out collapsed at offset 0 of the document itself.
    QCOMPARE(range->startContainer(code), static_cast<NodeImpl*>(document.get()));
    QCOMPARE(range->startOffset(code), 0L);
    QVERIFY(range->collapsed(code));
    range->deref();

    Held<NodeIteratorImpl> it(document->createNodeIterator(root, showAll, nullptr, false, code));
    QCOMPARE(code, 0);
    QCOMPARE(forward(it.object).join(' '), QStringLiteral("r a b"));
    TreeWalkerImpl* walker = document->createTreeWalker(root, showAll, nullptr, false, code);
    QVERIFY(walker);
    walker->ref();
    QCOMPARE(walker->root(), root);
    walker->deref();

    QCOMPARE(
        document->createNodeIterator(nullptr, showAll, nullptr, false, code), static_cast<NodeIteratorImpl*>(nullptr));
    QCOMPARE(code, 9);
    // Cleared so that the next check proves createTreeWalker() sets the code itself.
    code = 0;
    QCOMPARE(document->createTreeWalker(nullptr, showAll, nullptr, false, code), static_cast<TreeWalkerImpl*>(nullptr));
    QCOMPARE(code, 9);
}

void TestTraversal::iteratorWalksDocumentOrder()
{
    DocumentHolder document;
    NodeImpl* root = buildTree(document.get(), QStringLiteral("r(a(#1,b),c(d(#2)))"));
    int code = 0;
    document->appendChild(root, code);
    Held<NodeIteratorImpl> it(new NodeIteratorImpl(root, showAll, nullptr, false));
    QCOMPARE(forward(it.object).join(' '), QStringLiteral("r a #1 b c d #2"));
    // The forward walk ends with the position after #2, so the first step back returns #2 again
    // and not d.
    QCOMPARE(backward(it.object).join(' '), QStringLiteral("#2 d c b #1 a r"));
    // A new iterator's first previousNode finds nothing before the root.
    Held<NodeIteratorImpl> fresh(new NodeIteratorImpl(root, showAll, nullptr, false));
    int exception = 0;
    QCOMPARE(fresh->previousNode(code, exception), static_cast<NodeImpl*>(nullptr));
    // The failed step back must not have moved the iterator off its starting position before the
    // root.
    QCOMPARE(label(fresh->nextNode(code, exception)), QStringLiteral("r"));
    // The walk stays inside a subtree root.
    Held<NodeIteratorImpl> inner(new NodeIteratorImpl(findNode(root, "a"), showAll, nullptr, false));
    // Starting at a, the walk ends after b and does not run on into c, although c follows in the
    // document.
    QCOMPARE(forward(inner.object).join(' '), QStringLiteral("a #1 b"));
    QCOMPARE(backward(inner.object).join(' '), QStringLiteral("b #1 a"));
    QCOMPARE(code, 0);
}

void TestTraversal::iteratorWhatToShowAndFilter()
{
    DocumentHolder document;
    NodeImpl* root = buildTree(document.get(), QStringLiteral("r(a(#1,b),c(d(#2)))"));
    Held<NodeIteratorImpl> elements(new NodeIteratorImpl(root, showElements, nullptr, false));
    QCOMPARE(forward(elements.object).join(' '), QStringLiteral("r a b c d"));
    Held<NodeIteratorImpl> texts(new NodeIteratorImpl(root, 0x4, nullptr, false));
    QCOMPARE(forward(texts.object).join(' '), QStringLiteral("#1 #2"));

    // Reject and skip are alike for an iterator; hidden types never reach the filter.
    auto* custom = new TableFilter({{"a", NodeFilterImpl::Reject}, {"c", NodeFilterImpl::Skip}});
    Held<NodeFilterImpl> filter(makeFilter(custom));
    Held<NodeIteratorImpl> filtered(new NodeIteratorImpl(root, showElements, filter.object, false));
    QCOMPARE(forward(filtered.object).join(' '), QStringLiteral("r b d"));
    // The mask drops #1 and #2, which leaves r, a, b, c and d, each asked about once.
    QCOMPARE(custom->calls, 5);
}

// Removing a subtree moves the reference node: rows give the position of the iterator
// (after k calls of nextNode, then j of previousNode), the node removed and the expected
// reference node and position after the removal.
void TestTraversal::iteratorReferenceOnRemoval_data()
{
    QTest::addColumn<int>("nexts");
    QTest::addColumn<int>("previouses");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("before");
    QTest::addColumn<QString>("rest");

    // Tree r(a(#1,b),c(d(#2)),e): order r a #1 b c d #2 e.
    QTest::newRow("after, reference removed") << 3 << 0 << "#1"
                                              << "a" << false << "b c d #2 e";
    // The reference #1 goes along with its parent, so the new one is r, the last node before the
    // whole removed subtree.
    QTest::newRow("after, ancestor removed") << 3 << 0 << "a"
                                             << "r" << false << "c d #2 e";
    // The step back returns b and leaves the position before it. A position before its node moves
    // forward on removal, here to c, which is then the first node read.
    QTest::newRow("before, reference removed") << 4 << 1 << "b"
                                               << "c" << true << "c d #2 e";
    // Going back over b and #1 puts the position before #1. All of a's subtree is passed over, b
    // included, since c is the first node outside it.
    QTest::newRow("before, ancestor removed") << 4 << 2 << "a"
                                              << "c" << true << "c d #2 e";
    // Nothing comes after e, so the reference falls back to #2 and the position flips from before
    // to after.
    QTest::newRow("before, nothing follows") << 8 << 1 << "e"
                                             << "#2" << false << "";
    QTest::newRow("after, last node removed") << 8 << 0 << "e"
                                              << "#2" << false << "";
    // The reference is not inside the removed subtree and stays put; the rest of the walk just
    // lacks c, d and #2.
    QTest::newRow("unrelated subtree") << 3 << 0 << "c"
                                       << "#1" << false << "b e";
    // When the iterator's own root is taken out of a larger tree, reference and position stay as
    // they are and the walk continues inside the detached subtree.
    QTest::newRow("root removed: untouched") << 2 << 0 << "r"
                                             << "a" << false << "#1 b c d #2 e";
}

void TestTraversal::iteratorReferenceOnRemoval()
{
    QFETCH(int, nexts);
    QFETCH(int, previouses);
    QFETCH(QString, removed);
    QFETCH(QString, reference);
    QFETCH(bool, before);
    QFETCH(QString, rest);

    DocumentHolder document;
    // The extra top element gives r a parent, which the row that removes the root needs.
    NodeImpl* top = buildTree(document.get(), QStringLiteral("top(r(a(#1,b),c(d(#2)),e))"));
    int code = 0;
    document->appendChild(top, code);
    NodeImpl* root = findNode(top, "r");
    Held<NodeIteratorImpl> it(new NodeIteratorImpl(root, showAll, nullptr, false));
    int exception = 0;
    for (int i = 0; i < nexts; ++i)
        QVERIFY(it->nextNode(code, exception));
    for (int i = 0; i < previouses; ++i)
        QVERIFY(it->previousNode(code, exception));

    NodeImpl* victim = byLabel(top, removed);
    // Keeps the victim alive across the removal until the checks below are done.
    victim->ref();
    victim->parentNode()->removeChild(victim, code);
    QCOMPARE(code, 0);
    QCOMPARE(checkTreeIntegrity(top), QString());
    QCOMPARE(label(it->referenceNode()), reference);
    QCOMPARE(it->pointerBeforeReferenceNode(), before);
    // Must come after the two state checks, because the walk itself moves the reference node.
    QCOMPARE(forward(it.object).join(' '), rest);
    victim->deref();
}

void TestTraversal::iteratorDetach()
{
    DocumentHolder document;
    NodeImpl* root = buildTree(document.get(), QStringLiteral("r(a,b)"));
    int code = 0, exception = 0;
    document->appendChild(root, code);
    Held<NodeIteratorImpl> it(new NodeIteratorImpl(root, showAll, nullptr, false));
    QVERIFY(it->nextNode(code, exception));
    QVERIFY(it->nextNode(code, exception));
    // The iterator stands after a here; from now on both directions return null and report code
    // 11.
    it->detach();
    QCOMPARE(it->nextNode(code, exception), static_cast<NodeImpl*>(nullptr));
    QCOMPARE(code, 11);
    // Cleared so that the backward step has to set the code on its own.
    code = 0;
    QCOMPARE(it->previousNode(code, exception), static_cast<NodeImpl*>(nullptr));
    QCOMPARE(code, 11);
    // A detached iterator no longer follows removals, yet its reference node stays alive.
    NodeImpl* a = findNode(root, "a");
    code = 0;
    root->removeChild(a, code);
    QCOMPARE(it->referenceNode(), a);
}

void TestTraversal::iteratorsNotifiedUntilDetached()
{
    DocumentHolder document;
    NodeImpl* root = buildTree(document.get(), QStringLiteral("r(a,b,c)"));
    int code = 0, exception = 0;
    document->appendChild(root, code);
    Held<NodeIteratorImpl> first(new NodeIteratorImpl(root, showAll, nullptr, false));
    Held<NodeIteratorImpl> second(new NodeIteratorImpl(root, showAll, nullptr, false));
    Held<NodeIteratorImpl> third(new NodeIteratorImpl(root, showAll, nullptr, false));
    for (auto* it : {first.object, second.object, third.object}) {
        it->nextNode(code, exception);
        it->nextNode(code, exception);
    }
    // The middle one of three is detached, so the check also shows that its neighbours go on being
    // notified.
    second->detach();
    NodeImpl* a = findNode(root, "a");
    root->removeChild(a, code);
    QCOMPARE(code, 0);
    // All three stood after a. The two still attached fall back to r, the detached one keeps a.
    QCOMPARE(label(first->referenceNode()), QStringLiteral("r"));
    QCOMPARE(label(second->referenceNode()), QStringLiteral("a"));
    QCOMPARE(label(third->referenceNode()), QStringLiteral("r"));
    // An iterator destroyed before a removal is gone from the document's list.
    {
        // The inner scope destroys this iterator before b is removed, so the removal must get by
        // without it.
        Held<NodeIteratorImpl> gone(new NodeIteratorImpl(root, showAll, nullptr, false));
        gone->nextNode(code, exception);
    }
    root->removeChild(findNode(root, "b"), code);
    // The reference r lies before b and outside it, so this second removal changes nothing.
    QCOMPARE(label(third->referenceNode()), QStringLiteral("r"));
}

void TestTraversal::iteratorFilterException()
{
    DocumentHolder document;
    NodeImpl* root = buildTree(document.get(), QStringLiteral("r(a,boom,c)"));
    Held<NodeFilterImpl> filter(new RaisingFilter);
    Held<NodeIteratorImpl> it(new NodeIteratorImpl(root, showAll, filter.object, false));
    int code = 0, exception = 0;
    QCOMPARE(label(it->nextNode(code, exception)), QStringLiteral("r"));
    QCOMPARE(label(it->nextNode(code, exception)), QStringLiteral("a"));
    // The step runs into "boom" and must stop there; going on to c would hide the exception from
    // the caller.
    QCOMPARE(it->nextNode(code, exception), static_cast<NodeImpl*>(nullptr));
    QCOMPARE(exception, 1);
    QCOMPARE(code, 0);
    // Reference node and position are back where they were.
    QCOMPARE(label(it->referenceNode()), QStringLiteral("a"));
    QVERIFY(!it->pointerBeforeReferenceNode());
    exception = 0;
    // The position is still after a, so a step back returns a itself.
    QCOMPARE(label(it->previousNode(code, exception)), QStringLiteral("a"));
}

// Tree r(a(x,y),b(z),c): rows say what the filter answers for a and which nodes the walker
// reaches by the child and sibling steps.
void TestTraversal::walkerRejectVersusSkip_data()
{
    QTest::addColumn<short>("forA");
    QTest::addColumn<QString>("firstChild");
    QTest::addColumn<QString>("nextSiblings");
    QTest::addColumn<QString>("nextNodes");
    QTest::addColumn<QString>("previousNodes");

    // With everything shown, the child and sibling steps visit a, b and c, and the node steps
    // visit the whole tree.
    QTest::newRow("accept") << short(NodeFilterImpl::Accept) << "a"
                            << "a b c"
                            << "a x y b z c"
                            << "c z b y x a r";
    // Skip hides a but not its children: x and y take its place as if they were children of r, so
    // the first child is x and the siblings run x, y, b, c.
    QTest::newRow("skip") << short(NodeFilterImpl::Skip) << "x"
                          << "x y b c"
                          << "x y b z c"
                          << "c z b y x r";
    // Reject hides a together with x and y, so the walk begins at b.
    QTest::newRow("reject") << short(NodeFilterImpl::Reject) << "b"
                            << "b c"
                            << "b z c"
                            << "c z b r";
}

void TestTraversal::walkerRejectVersusSkip()
{
    QFETCH(short, forA);
    QFETCH(QString, firstChild);
    QFETCH(QString, nextSiblings);
    QFETCH(QString, nextNodes);
    QFETCH(QString, previousNodes);

    DocumentHolder document;
    NodeImpl* root = buildTree(document.get(), QStringLiteral("r(a(x,y),b(z),c)"));
    Held<NodeFilterImpl> filter(makeFilter(new TableFilter({{"a", forA}})));
    Held<TreeWalkerImpl> walker(new TreeWalkerImpl(root, showAll, filter.object, false));
    int exception = 0;

    QCOMPARE(label(walker->firstChild(exception)), firstChild);
    // firstChild() has already moved the walker, so its node has to be put in by hand before the
    // sibling steps are collected.
    QStringList siblings {label(walker->currentNode())};
    while (NodeImpl* n = walker->nextSibling(exception))
        siblings << label(n);
    QCOMPARE(siblings.join(' '), nextSiblings);
    // The mirror: from the last sibling back.
    QStringList back {label(walker->currentNode())};
    while (NodeImpl* n = walker->previousSibling(exception))
        back.prepend(label(n));
    QCOMPARE(back.join(' '), nextSiblings);

    int code = 0;
    // Back to the root, from which nextNode() returns the node after it; that is why r is missing
    // from the forward rows.
    walker->setCurrentNode(root, code);
    QStringList order;
    while (NodeImpl* n = walker->nextNode(exception))
        order << label(n);
    QCOMPARE(order.join(' '), nextNodes);
    QStringList reverse;
    while (NodeImpl* n = walker->previousNode(exception))
        reverse << label(n);
    // previousNode() does not return its starting node c, which is added in front to match the
    // rows.
    QCOMPARE((QStringList {label(findNode(root, "c"))} + reverse).join(' '), previousNodes);
    // Parent steps pass over the node the filter does not accept.
    walker->setCurrentNode(findNode(root, "x"), code);
    // From x the climb stops at a when a is accepted; otherwise it passes over a and arrives at r
    // at once.
    QCOMPARE(label(walker->parentNode(exception)), forA == NodeFilterImpl::Accept ? QStringLiteral("a") : "r");
    if (forA == NodeFilterImpl::Accept)
        QCOMPARE(label(walker->parentNode(exception)), QStringLiteral("r"));
    // The root is the upper limit: the step returns null and the walker stays on r.
    QCOMPARE(walker->parentNode(exception), static_cast<NodeImpl*>(nullptr));
    QCOMPARE(label(walker->currentNode()), QStringLiteral("r"));
    walker->setCurrentNode(root, code);
    QCOMPARE(label(walker->lastChild(exception)), QStringLiteral("c"));
    QCOMPARE(exception, 0);
}

void TestTraversal::walkerOutsideRoot()
{
    DocumentHolder document;
    NodeImpl* top = buildTree(document.get(), QStringLiteral("top(p(r(a),q))"));
    NodeImpl* root = findNode(top, "r");
    Held<TreeWalkerImpl> walker(new TreeWalkerImpl(root, showAll, nullptr, false));
    int code = 0, exception = 0;
    walker->setCurrentNode(nullptr, code);
    QCOMPARE(code, 9);
    // A null node is refused with code 9, and the walker keeps the node it had.
    QCOMPARE(walker->currentNode(), root);
    code = 0;
    // q is a sibling of the root and so outside its subtree, yet it is accepted as the current
    // node.
    walker->setCurrentNode(findNode(top, "q"), code);
    QCOMPARE(code, 0);
    // The upward walk only stops at the root when it meets it.
    QCOMPARE(label(walker->parentNode(exception)), QStringLiteral("p"));
    QCOMPARE(label(walker->parentNode(exception)), QStringLiteral("top"));
    // The climb from q went through p and top without meeting r, so it ends where the tree does.
    QCOMPARE(walker->parentNode(exception), static_cast<NodeImpl*>(nullptr));
    // Nothing below or beside the root is reached from the root.
    walker->setCurrentNode(root, code);
    // q stands beside the root but must not be reached from there, unlike when it is set directly.
    QCOMPARE(walker->nextSibling(exception), static_cast<NodeImpl*>(nullptr));
    QCOMPARE(walker->parentNode(exception), static_cast<NodeImpl*>(nullptr));
    QCOMPARE(label(walker->nextNode(exception)), QStringLiteral("a"));
    QCOMPARE(walker->nextNode(exception), static_cast<NodeImpl*>(nullptr));
}

void TestTraversal::walkerFilterExceptionKeepsCurrent()
{
    DocumentHolder document;
    NodeImpl* root = buildTree(document.get(), QStringLiteral("r(a,boom,c)"));
    Held<NodeFilterImpl> filter(new RaisingFilter);
    Held<TreeWalkerImpl> walker(new TreeWalkerImpl(root, showAll, filter.object, false));
    int exception = 0;
    QCOMPARE(label(walker->firstChild(exception)), QStringLiteral("a"));
    // The sibling step meets "boom" and returns null; c is not tried, and the walker stays on a.
    QCOMPARE(walker->nextSibling(exception), static_cast<NodeImpl*>(nullptr));
    QCOMPARE(exception, 1);
    QCOMPARE(label(walker->currentNode()), QStringLiteral("a"));
}

void TestTraversal::walkerKeepsRemovedCurrentNode()
{
    DocumentHolder document;
    NodeImpl* root = buildTree(document.get(), QStringLiteral("r(a(b),c)"));
    int code = 0, exception = 0;
    document->appendChild(root, code);
    Held<TreeWalkerImpl> walker(new TreeWalkerImpl(root, showAll, nullptr, false));
    QCOMPARE(label(walker->firstChild(exception)), QStringLiteral("a"));
    NodeImpl* a = walker->currentNode();
    // Unlike an iterator, the walker is not moved to another node by this removal.
    root->removeChild(a, code);
    QCOMPARE(code, 0);
    // Still current and alive (ASan would see a use after free otherwise).
    QCOMPARE(label(walker->currentNode()), QStringLiteral("a"));
    // Walking goes on from the removed node into its own subtree, where b still hangs.
    QCOMPARE(label(walker->firstChild(exception)), QStringLiteral("b"));
}

void TestTraversal::customFilterReleasedOnReplace()
{
    // Declared before the filters, since each of them raises it while being destroyed.
    int deleted = 0;
    auto* filter = new NodeFilterImpl;
    filter->ref();
    filter->setCustomNodeFilter(new TableFilter({}, &deleted));
    filter->setCustomNodeFilter(new TableFilter({}, &deleted));
    // Setting a second custom filter deletes the first one at once.
    QCOMPARE(deleted, 1);
    TableFilter* same = new TableFilter({}, &deleted);
    filter->setCustomNodeFilter(same);
    QCOMPARE(deleted, 2);
    // Setting the filter already in place must not delete it, or the pointer checked below would
    // dangle.
    filter->setCustomNodeFilter(same);
    QCOMPARE(deleted, 2);
    QCOMPARE(filter->customNodeFilter(), static_cast<CustomNodeFilter*>(same));
    // The last release destroys the outer filter, which takes its custom filter along as the third
    // deletion.
    filter->deref();
    QCOMPARE(deleted, 3);
}

QTEST_MAIN(TestTraversal)
#include "tst_traversal.moc"
