/*
 * Checks how DOM nodes answer questions about order, traversal, text, namespaces, enclosing blocks
 * and editability. Each test builds a small tree under a document of its own, asks the nodes, and
 * compares the answers with literal results, so no state passes from one test to the next. Nodes
 * are found and reported through short labels, which lets a whole walk be checked as one string. A
 * node kept outside the document tree is referenced by hand for as long as the test uses it.
 */
#include "dom_fixture.h"

#include "core/attr_impl.h"
#include "core/character_data_impl.h"
#include "core/document_fragment_impl.h"
#include "core/node_list_impl.h"
#include "parser/entity_impl.h"
#include "parser/processing_instruction_impl.h"

#include <QtTest>

using namespace DOM;

namespace {

// A text node is shown as # plus its data, so text 1 reads "#1" and can't be mistaken for an
// element named 1. The document also reads "#document", but that comes from its node name.
QString label(const NodeImpl* n)
{
    // Walks that run off the tree return null, so a failed comparison prints "null" instead of
    // crashing here.
    if (!n)
        return QStringLiteral("null");
    return n->isTextNode() ? QLatin1Char('#') + n->nodeValue().string() : n->nodeName().string();
}

// Searches in document order, starting with root itself, and returns the first match. Labels
// therefore have to be unique within a tree, and callers that use the result directly must ask for
// a label that exists.
NodeImpl* byLabel(NodeImpl* root, const QString& name)
{
    for (NodeImpl* n = root; n; n = n->traverseNextNode(root)) {
        if (label(n) == name)
            return n;
    }
    return nullptr;
}

// Marks itself (and so its descendants) editable.
class EditableElement : public TestElement {
public:
    using TestElement::TestElement;
    bool isContentEditable() const override { return true; }
};

// Answers a given element id, for the body stop of the block walks.
class IdElement : public TestElement {
public:
    IdElement(DocumentImpl* document, const QString& name, quint32 id)
        : TestElement(document, name)
        , m_id(id)
    {
    }
    quint32 id() const override { return m_id; }
    // Answers from this element's own flag without asking the parent, so a test can switch each
    // level of the tree on separately.
    bool isContentEditable() const override { return editable; }
    bool editable = false;

private:
    quint32 m_id;
};

// An element in a document with attributes x and y, set in that order, and one child element. The
// order matters because comparing two attributes of one element depends on it.
struct AttributedTree {
    AttributedTree()
    {
        int code = 0;
        owner = makeElement(document.get(), QStringLiteral("owner"));
        document->appendChild(owner, code);
        owner->setAttribute(DOMString("x"), DOMString("1"), code);
        owner->setAttribute(DOMString("y"), DOMString("2"), code);
        child = makeElement(document.get(), QStringLiteral("child"));
        owner->appendChild(child, code);
        x = owner->getAttributeNode(DOMString("x"));
        y = owner->getAttributeNode(DOMString("y"));
        // The fixture holds its own reference to both attribute nodes, so the raw pointers stay
        // usable until the destructor gives them back.
        x->ref();
        y->ref();
    }
    // The destructor body runs before the members are destroyed, so both references are dropped
    // while the document still exists.
    ~AttributedTree()
    {
        x->deref();
        y->deref();
    }
    DocumentHolder document;
    ElementImpl* owner;
    ElementImpl* child;
    AttrImpl* x;
    AttrImpl* y;
};

} // namespace

// Qt Test runs each private slot as a test. The slot ending in _data isn't a test itself: it fills
// the table for the slot of the same name, which then runs once per row.
class TestNodeQueries : public QObject {
    Q_OBJECT

private slots:
    void compareDocumentPosition_data();
    void compareDocumentPosition();
    void compareDisconnected();
    void compareAttributes();
    void traversal();
    void textContent();
    void setTextContent();
    void normalize();
    void lookupNamespaceURI();
    void blockFlowAndEditableRoots();
    void editableLeaves();
};

// Tree top(a(b(#1),c),d): rows give A, B and A.compareDocumentPosition(B).
void TestNodeQueries::compareDocumentPosition_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // The DOM standard's bit mask, describing B as seen from A: 1 disconnected, 2 preceding, 4
    // following, 8 contains, 16 contained by, 32 implementation specific. A descendant gives 16 +
    // 4 = 20 and an ancestor 8 + 2 = 10.
    QTest::addColumn<int>("expected");

    QTest::newRow("same node") << "b"
                               << "b" << 0;
    QTest::newRow("child is contained and follows") << "a"
                                                    << "b" << 20;
    QTest::newRow("deep descendant") << "top"
                                     << "#1" << 20;
    QTest::newRow("ancestor contains and precedes") << "#1"
                                                    << "a" << 10;
    QTest::newRow("next sibling follows") << "b"
                                          << "c" << 4;
    QTest::newRow("previous sibling precedes") << "c"
                                               << "b" << 2;
    // Neither node contains the other, so the order comes from the branches below their common
    // ancestor a: #1 lies under b, and b comes before c, which leaves only the following bit.
    QTest::newRow("cousin follows") << "#1"
                                    << "c" << 4;
    // Here the common ancestor is top. #1 lies in the branch of a, which comes before d, so the
    // answer is 2 without a containment bit.
    QTest::newRow("cousin precedes") << "d"
                                     << "#1" << 2;
    QTest::newRow("uncle follows") << "b"
                                   << "d" << 4;
}

void TestNodeQueries::compareDocumentPosition()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);

    DocumentHolder document;
    NodeImpl* top = buildTree(document.get(), QStringLiteral("top(a(b(#1),c),d)"));
    int code = 0;
    document->appendChild(top, code);
    QCOMPARE(int(byLabel(top, a)->compareDocumentPosition(byLabel(top, b))), expected);
    // The document contains every node of the tree, whatever the row, so the answer is 20 each
    // time. The row that compares a node with itself leaves this out.
    if (a != b)
        QCOMPARE(int(document->compareDocumentPosition(byLabel(top, a))), 20);
}

void TestNodeQueries::compareDisconnected()
{
    DocumentHolder document;
    NodeImpl* left = buildTree(document.get(), QStringLiteral("l(x)"));
    NodeImpl* right = buildTree(document.get(), QStringLiteral("r(y)"));
    // Neither tree is appended to the document, so no parent holds these roots; the test's own
    // references do until the end.
    left->ref();
    right->ref();
    NodeImpl* x = left->firstChild();
    NodeImpl* y = right->firstChild();
    const int xy = x->compareDocumentPosition(y);
    const int yx = y->compareDocumentPosition(x);
    // Nodes without a common root are ordered by address, so the expected value has to be worked
    // out at run time. If y has the lower address it counts as preceding x: 32 + 2 + 1 = 35.
    // Otherwise it follows: 32 + 4 + 1 = 37.
    QCOMPARE(xy, quintptr(y) < quintptr(x) ? 35 : 37);
    QCOMPARE(yx, quintptr(x) < quintptr(y) ? 35 : 37);
    // Swapping the operands must flip the direction, or the ordering would contradict itself.
    QVERIFY(xy != yx);
    // Being created by a document doesn't connect a node to it: x was never inserted, so the
    // disconnected bit is set here too.
    QCOMPARE(int(x->compareDocumentPosition(document.get())), quintptr(document.get()) < quintptr(x) ? 35 : 37);
    left->deref();
    right->deref();
}

void TestNodeQueries::compareAttributes()
{
    AttributedTree t;
    // Two attributes of one element follow the attribute map's order.
    QCOMPARE(int(t.x->compareDocumentPosition(t.y)), 36);
    // The order between attributes is implementation specific, so bit 32 joins the direction: 32 +
    // 2 = 34 here and 32 + 4 = 36 the other way round. The disconnected bit stays clear because
    // they share an owner.
    QCOMPARE(int(t.y->compareDocumentPosition(t.x)), 34);
    // An attribute hangs off its owner: contained by it, and before the owner's children.
    QCOMPARE(int(t.owner->compareDocumentPosition(t.x)), 20);
    QCOMPARE(int(t.x->compareDocumentPosition(t.owner)), 10);
    // The attribute is not an ancestor of the child, so there is only a direction and no
    // containment bit.
    QCOMPARE(int(t.x->compareDocumentPosition(t.child)), 4);
    QCOMPARE(int(t.child->compareDocumentPosition(t.x)), 2);
    // An attribute without an owner is a root of its own.
    int code = 0;
    AttrImpl* loose = t.document->createAttribute(DOMString("z"), &code);
    loose->ref();
    // Only the disconnected bit is tested, which leaves the direction between the two open.
    QCOMPARE(int(loose->compareDocumentPosition(t.x)) & 1, 1);
    loose->deref();
}

void TestNodeQueries::traversal()
{
    DocumentHolder document;
    NodeImpl* top = buildTree(document.get(), QStringLiteral("top(a(b(#1),c),d)"));
    int code = 0;
    document->appendChild(top, code);
    NodeImpl* a = byLabel(top, "a");
    NodeImpl* c = byLabel(top, "c");
    // Bounded by a node, the walk never leaves its subtree.
    QStringList inA;
    for (NodeImpl* n = a; n; n = n->traverseNextNode(a))
        inA << label(n);
    QCOMPARE(inA.join(' '), QStringLiteral("a b #1 c"));
    // c has no children and is also the bound, so the walk ends at once. Without the bound, the
    // next call climbs out of a and reaches d.
    QCOMPARE(c->traverseNextNode(c), static_cast<NodeImpl*>(nullptr));
    QCOMPARE(label(c->traverseNextNode()), QStringLiteral("d"));
    QStringList back;
    // Walking backwards has no bound here, so it visits the exact reverse of document order and
    // goes past top to the document. From d it enters the subtree of a at its last node, c, not at
    // a itself.
    for (NodeImpl* n = byLabel(top, "d"); n; n = n->traversePreviousNode())
        back << label(n);
    QCOMPARE(back.join(' '), QStringLiteral("d c #1 b a top #document"));
    // The leaf walks skip nodes that have children: from top they pass a and b and stop at #1.
    QCOMPARE(label(top->nextLeafNode()), QStringLiteral("#1"));
    QCOMPARE(label(byLabel(top, "#1")->nextLeafNode()), QStringLiteral("c"));
    QCOMPARE(label(byLabel(top, "d")->previousLeafNode()), QStringLiteral("c"));
    QCOMPARE(label(c->previousLeafNode()), QStringLiteral("#1"));
    QCOMPARE(byLabel(top, "d")->nextLeafNode(), static_cast<NodeImpl*>(nullptr));

    QVERIFY(byLabel(top, "#1")->isSelfOrDescendantOf(a));
    QVERIFY(a->isSelfOrDescendantOf(a));
    QVERIFY(!a->isSelfOrDescendantOf(c));
    QVERIFY(!a->isSelfOrDescendantOf(nullptr));
    // The index counts from zero among siblings, so a is 0 and c, the second child of its parent,
    // is 1.
    QCOMPARE(c->nodeIndex(), 1);
    QCOMPARE(a->nodeIndex(), 0);
    QCOMPARE(a->ownerDocument(), document.get());
    QCOMPARE(document->ownerDocument(), static_cast<DocumentImpl*>(nullptr));
}

void TestNodeQueries::textContent()
{
    DocumentHolder document;
    int code = 0;
    ElementImpl* root = makeElement(document.get(), QStringLiteral("root"));
    document->appendChild(root, code);
    ElementImpl* inner = makeElement(document.get(), QStringLiteral("inner"));
    root->appendChild(new TextImpl(document.get(), DOMString("one ")), code);
    root->appendChild(document->createComment(DOMString("not me")), code);
    root->appendChild(inner, code);
    inner->appendChild(new TextImpl(document.get(), DOMString("two")), code);
    inner->appendChild(document->createProcessingInstruction(DOMString("pi"), DOMString("nor me")), code);
    root->appendChild(new CDATASectionImpl(document.get(), DOMString(" three")), code);
    QCOMPARE(code, 0);
    // Collected in document order from nested elements and CDATA as well: "one " + "two" + "
    // three". The comment and the processing instruction add nothing.
    QCOMPARE(root->textContent().string(), QStringLiteral("one two three"));
    QCOMPARE(document->textContent().isNull(), true);
    ElementImpl* empty = makeElement(document.get(), QStringLiteral("empty"));
    root->appendChild(empty, code);
    // An element without text gives an empty string that isn't null, while the document gives
    // null. Callers can tell the two cases apart.
    QVERIFY(!empty->textContent().isNull());
    QVERIFY(empty->textContent().isEmpty());
    QCOMPARE(root->lastChild()->previousSibling()->textContent().string(), QStringLiteral(" three"));
    // A comment is left out of its parent's text but still returns its own data when asked
    // directly.
    QCOMPARE(root->firstChild()->nextSibling()->textContent().string(), QStringLiteral("not me"));
    AttrImpl* attr = nullptr;
    root->setAttribute(DOMString("a"), DOMString("value"), code);
    attr = root->getAttributeNode(DOMString("a"));
    QCOMPARE(attr->textContent().string(), QStringLiteral("value"));
}

void TestNodeQueries::setTextContent()
{
    DocumentHolder document;
    int code = 0;
    NodeImpl* root = buildTree(document.get(), QStringLiteral("root(a(#x),#y)"));
    document->appendChild(root, code);
    // Replaces the whole content: the element a with its text, and the text y beside it, give way
    // to a single new text node.
    root->setTextContent(DOMString("fresh"), code);
    QCOMPARE(code, 0);
    QCOMPARE(describeTree(root), QStringLiteral("root(#fresh)"));
    QCOMPARE(checkTreeIntegrity(root), QString());
    NodeImpl* text = root->firstChild();
    // On a text node the call changes the data in place, and the parent's text shows it straight
    // away.
    text->setTextContent(DOMString("changed"), code);
    QCOMPARE(root->textContent().string(), QStringLiteral("changed"));
    root->setTextContent(DOMString(""), code);
    QCOMPARE(code, 0);
    QVERIFY(!root->firstChild());
    // Documents ignore it.
    document->setTextContent(DOMString("x"), code);
    QCOMPARE(code, 0);
    QCOMPARE(document->firstChild(), root);
}

void TestNodeQueries::normalize()
{
    DocumentHolder document;
    int code = 0;
    ElementImpl* root = makeElement(document.get(), QStringLiteral("root"));
    document->appendChild(root, code);
    // Each call makes a separate node with no parent, so neighbouring texts stay apart until
    // normalize() merges them.
    auto text = [&](const char* data) { return new TextImpl(document.get(), DOMString(data)); };
    root->appendChild(text("a"), code);
    root->appendChild(text("b"), code);
    root->appendChild(text("c"), code);
    root->appendChild(new CDATASectionImpl(document.get(), DOMString("cd")), code);
    root->appendChild(text("d"), code);
    root->appendChild(text(""), code);
    root->appendChild(text("d2"), code);
    ElementImpl* inner = makeElement(document.get(), QStringLiteral("inner"));
    root->appendChild(inner, code);
    inner->appendChild(text("e"), code);
    inner->appendChild(text("f"), code);
    root->appendChild(text(""), code);
    // Remembered to check that merging keeps the first node of a run and extends it, rather than
    // putting a new node in its place.
    NodeImpl* first = root->firstChild();
    root->normalize();
    QCOMPARE(checkTreeIntegrity(root), QString());
    QStringList children;
    // Each child is written as node type, colon, text, where 3 is text, 4 CDATA and 1 an element.
    // The run d, empty, d2 becomes 3:dd2, while the last text has no text neighbour to merge with.
    for (NodeImpl* n = root->firstChild(); n; n = n->nextSibling())
        children << QString::number(n->nodeType()) + QLatin1Char(':') + n->textContent().string();
    // Three texts merge into the first; CDATA stops the merge; the empty text stays.
    QCOMPARE(children.join(' '), QStringLiteral("3:abc 4:cd 3:dd2 1:ef 3:"));
    QCOMPARE(root->firstChild(), first);
    QCOMPARE(root->childNodeCount(), 5ul);
    // The call on root reaches into inner as well, where e and f became one node.
    QCOMPARE(inner->childNodeCount(), 1ul);
}

void TestNodeQueries::lookupNamespaceURI()
{
    DocumentHolder document;
    int code = 0;
    ElementImpl* root = document->createElementNS(DOMString("urn:root"), DOMString("r:root"), &code);
    document->appendChild(root, code);
    // The declarations sit on root alone, so child and its text can only get these answers through
    // their ancestors.
    root->setAttributeNS(DOMString(XMLNS_NAMESPACE), DOMString("xmlns:p"), DOMString("urn:p"), code);
    root->setAttributeNS(DOMString(XMLNS_NAMESPACE), DOMString("xmlns"), DOMString("urn:default"), code);
    ElementImpl* child = makeElement(document.get(), QStringLiteral("child"));
    root->appendChild(child, code);
    NodeImpl* text = new TextImpl(document.get(), DOMString("t"));
    child->appendChild(text, code);
    QCOMPARE(code, 0);

    // The prefixes xml and xmlns have fixed bindings and need no declaration in the tree.
    QCOMPARE(text->lookupNamespaceURI(DOMString("xml")).string(), QString::fromLatin1(XML_NAMESPACE));
    QCOMPARE(document->lookupNamespaceURI(DOMString("xmlns")).string(), QString::fromLatin1(XMLNS_NAMESPACE));
    // No attribute declares r. The binding comes from root's own qualified name, r:root, and its
    // namespace.
    QCOMPARE(child->lookupNamespaceURI(DOMString("r")).string(), QStringLiteral("urn:root"));
    QCOMPARE(text->lookupNamespaceURI(DOMString("p")).string(), QStringLiteral("urn:p"));
    QCOMPARE(child->lookupNamespaceURI(DOMString("")).string(), QStringLiteral("urn:default"));
    QVERIFY(child->lookupNamespaceURI(DOMString("q")).isNull());
    // The document answers for its document element.
    QCOMPARE(document->lookupNamespaceURI(DOMString("p")).string(), QStringLiteral("urn:p"));
    AttrImpl* attr = root->getAttributeNodeNS(DOMString(XMLNS_NAMESPACE), DOMString("p"), code);
    QVERIFY(attr);
    // An attribute has no parent to climb to, so it answers through its owner element.
    QCOMPARE(attr->lookupNamespaceURI(DOMString("r")).string(), QStringLiteral("urn:root"));
    NodeImpl* fragment = document->createDocumentFragment();
    fragment->ref();
    // The fragment isn't part of root's tree, so the declaration of p there can't be found from
    // it.
    QVERIFY(fragment->lookupNamespaceURI(DOMString("p")).isNull());
    fragment->deref();
}

void TestNodeQueries::blockFlowAndEditableRoots()
{
    QStringList log; // outlives the document, whose teardown destroys the renderer
    DocumentHolder document;
    int code = 0;
    auto* body = new IdElement(document.get(), QStringLiteral("body"), 14);
    document->appendChild(body, code);
    auto* block = new IdElement(document.get(), QStringLiteral("block"), 100);
    auto* span = new IdElement(document.get(), QStringLiteral("span"), 101);
    auto* other = new IdElement(document.get(), QStringLiteral("other"), 102);
    body->appendChild(block, code);
    block->appendChild(span, code);
    body->appendChild(other, code);
    document->setRenderArena(new orvel::RenderArena());
    // Only block gets a renderer. The search from span climbs one level to it, while the one from
    // other finds no block flow on its way up to body.
    block->setRenderer(TestRenderObject::make(block, &log, QStringLiteral("block")));
    QCOMPARE(span->enclosingBlockFlowElement(), block);
    QCOMPARE(block->enclosingBlockFlowElement(), block);
    QCOMPARE(other->enclosingBlockFlowElement(), body); // the walk stops at the body
    QVERIFY(span->inSameContainingBlockFlowElement(block));
    QVERIFY(!span->inSameContainingBlockFlowElement(other));
    QVERIFY(!span->inSameContainingBlockFlowElement(nullptr));

    QCOMPARE(span->rootEditableElement(), static_cast<NodeImpl*>(nullptr));
    span->editable = true;
    // Being editable isn't enough for span: it has no renderer to make it a block, so there is no
    // root until an enclosing block is editable too.
    QCOMPARE(span->rootEditableElement(), static_cast<NodeImpl*>(nullptr));
    block->editable = true;
    QCOMPARE(span->rootEditableElement(), block);
    body->editable = true;
    // The outermost editable ancestor wins, so the answer moves from block to body once body is
    // editable.
    QCOMPARE(span->rootEditableElement(), body);
}

void TestNodeQueries::editableLeaves()
{
    DocumentHolder document;
    int code = 0;
    // With the nodes appended below, the tree is root(a(#1),b,e(#2),c), and e is the element that
    // makes its content editable.
    NodeImpl* root = buildTree(document.get(), QStringLiteral("root(a(#1),b)"));
    document->appendChild(root, code);
    auto* editable = new EditableElement(document.get(), QStringLiteral("e"));
    root->appendChild(editable, code);
    editable->appendChild(new TestText(document.get(), QStringLiteral("2")), code);
    root->appendChild(buildTree(document.get(), QStringLiteral("c")), code);
    // Passes the leaves #1 and b, which aren't editable, and stops at #2. The plain leaf walk at
    // the end of this test stops at #1.
    QCOMPARE(label(root->nextEditableLeafNode()), QStringLiteral("#2"));
    QCOMPARE(label(byLabel(root, "c")->previousEditableLeafNode()), QStringLiteral("#2"));
    // The only leaf after #2 is c, which isn't editable, so the walk runs out and returns null.
    QCOMPARE(byLabel(root, "#2")->nextEditableLeafNode(), static_cast<NodeImpl*>(nullptr));
    QCOMPARE(label(root->nextLeafNode()), QStringLiteral("#1"));
}

// Supplies main(). The moc output has to be included afterwards because the Q_OBJECT class is
// declared in this source file and not in a header.
QTEST_MAIN(TestNodeQueries)
#include "tst_node_queries.moc"
