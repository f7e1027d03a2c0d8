/*
 * Checks RangeImpl on small trees written as text such as "r(a,b(#x))", where "#" marks a text
 * node. A typical test builds a tree with buildReal, places a range with setRange, runs one
 * operation and compares the tree, the result and the boundary points as text. Nodes are found and
 * printed by their label, which follows the current text, so a node that is shortened also changes
 * its name in the expected points. Error codes pass through an int reference, which the tests
 * clear before they look for the next one.
 */
#include "dom_fixture.h"

#include "core/attr_impl.h"
#include "core/character_data_impl.h"
#include "core/document_fragment_impl.h"
#include "core/range_impl.h"

#include <QtTest>

using namespace DOM;

namespace {

// "a(#hello,b(#x))" from generic elements and real text nodes (which the content operations
// split and shorten).
NodeImpl* buildReal(DocumentImpl* document, const QString& notation)
{
    // The two functions tell buildTreeWith how to make an element and a text node. The root is
    // then appended to the document, so a test that calls this twice on one document gets two
    // top-level nodes.
    NodeImpl* root = buildTreeWith(
        document, notation, [](DocumentImpl* d, const QString& name) -> NodeImpl* { return makeElement(d, name); },
        [](DocumentImpl* d, const QString& data) -> NodeImpl* { return new TextImpl(d, DOMString(data)); });
    int code = 0;
    document->appendChild(root, code);
    return root;
}

QString label(const NodeImpl* n)
{
    if (!n)
        return QStringLiteral("null");
    if (n->isDocumentNode())
        return QStringLiteral("doc");
    // The "#" keeps a text "a" apart from an element a.
    return n->isTextNode() ? QLatin1Char('#') + n->nodeValue().string() : n->nodeName().string();
}

NodeImpl* byLabel(NodeImpl* root, const QString& name)
{
    // Begins with the root itself and returns the first match in traversal order, so labels in a
    // test tree should be unique if a certain node is meant.
    for (NodeImpl* n = root; n; n = n->traverseNextNode(root)) {
        if (label(n) == name)
            return n;
    }
    return nullptr;
}

QString points(RangeImpl* range)
{
    // The four getters share this code and it is not looked at; the callers check their own. A
    // result reads like "r,0-r,2", start before end.
    int code = 0;
    return QStringLiteral("%1,%2-%3,%4")
        .arg(label(range->startContainer(code)))
        .arg(range->startOffset(code))
        .arg(label(range->endContainer(code)))
        .arg(range->endOffset(code));
}

QString describeFragment(NodeImpl* fragment)
{
    // Lists only the children, so an empty fragment gives an empty string and a fragment with b
    // and c gives "b,c".
    QStringList children;
    for (NodeImpl* n = fragment->firstChild(); n; n = n->nextSibling())
        children << describeTree(n);
    return children.join(QLatin1Char(','));
}

// Holds one reference to a range for the length of a scope. The raw pointer stays reachable for
// functions that take a RangeImpl.
struct RangeRef {
    explicit RangeRef(RangeImpl* r)
        : range(r)
    {
        range->ref();
    }
    ~RangeRef() { range->deref(); }
    RangeImpl* operator->() const { return range; }
    RangeImpl* range;
};

// Sets a range from "node:offset" texts.
void setRange(RangeImpl* range, NodeImpl* root, const QString& start, const QString& end)
{
    int code = 0;
    const QStringList s = start.split(QLatin1Char(':'));
    const QStringList e = end.split(QLatin1Char(':'));
    // A start beyond the old end first collapses the range there, and setEnd then moves the end
    // out. An end before the new start would collapse the range onto the end and lose the start.
    range->setStart(byLabel(root, s[0]), s[1].toLong(), code);
    range->setEnd(byLabel(root, e[0]), e[1].toLong(), code);
    // A label that is not in the tree gives a null node, which the range refuses with 8. A failed
    // check here returns from this helper only, not from the test that called it.
    QCOMPARE(code, 0);
}

} // namespace

class TestRange : public QObject {
    Q_OBJECT

private slots:
    void newRangeIsCollapsedAtDocument();
    void boundaries_data();
    void boundaries();
    void beforeAndAfter();
    void selectNodeAndContents();
    void comparePoints_data();
    void comparePoints();
    void compareBoundaryPoints();
    void toString_data();
    void toString();
    void detachedRangeAnswers11();
    void contentOperations_data();
    void contentOperations();
    void insertNode();
    void surroundContents_data();
    void surroundContents();
    void contentsOfReadOnlyNodes();
};

void TestRange::newRangeIsCollapsedAtDocument()
{
    DocumentHolder document;
    RangeRef range(new RangeImpl(document.get()));
    int code = 0;
    QVERIFY(range->collapsed(code));
    QCOMPARE(points(range.range), QStringLiteral("doc,0-doc,0"));
    QCOMPARE(range->toString(code).string(), QString());
    // An empty range gives an empty string and not a null one, which the comparison above would
    // let pass.
    QVERIFY(!range->toString(code).isNull());
    QCOMPARE(code, 0);
}

// Rows: a setStart or setEnd (s/e, node, offset) on the range (r,0)-(r,2) of r(#hello,b,#x) and
// the code and points that follow.
void TestRange::boundaries_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("expected");

    QTest::newRow("start in text") << "s"
                                   << "#hello" << 2 << 0 << "#hello,2-r,2";
    // The offset may equal the length: 5 is the end of "hello", and 6 in the next row is refused
    // with 1.
    QTest::newRow("start at text end") << "s"
                                       << "#hello" << 5 << 0 << "#hello,5-r,2";
    QTest::newRow("start past text end") << "s"
                                         << "#hello" << 6 << 1 << "r,0-r,2";
    QTest::newRow("negative offset") << "s"
                                     << "#hello" << -1 << 1 << "r,0-r,2";
    // For an element the offset counts children. r has three, so 3 is the last valid offset and 4
    // is refused.
    QTest::newRow("start past child count") << "s"
                                            << "r" << 4 << 1 << "r,0-r,2";
    // The text #x is child 2 of r, so a point inside it lies after the old end (r,2), and the end
    // is pulled along to the new start.
    QTest::newRow("start after end collapses") << "s"
                                               << "#x" << 1 << 0 << "#x,1-#x,1";
    QTest::newRow("end before start collapses") << "e"
                                                << "r" << 0 << 0 << "r,0-r,0";
    // The node loose belongs to the same document but has no parent, so its root differs from that
    // of r. The point is accepted, and the other end moves to it because a range cannot span two
    // trees.
    QTest::newRow("end in another tree collapses") << "e"
                                                   << "loose" << 0 << 0 << "loose,0-loose,0";
    QTest::newRow("start in another tree collapses") << "s"
                                                     << "loose" << 0 << 0 << "loose,0-loose,0";
    QTest::newRow("null node") << "s"
                               << "none" << 0 << 8 << "r,0-r,2";
    // A node of another document is refused with 4, and as in the other refused rows the range
    // keeps both points.
    QTest::newRow("other document") << "e"
                                    << "foreign" << 0 << 4 << "r,0-r,2";
    QTest::newRow("end at child count") << "e"
                                        << "r" << 3 << 0 << "r,0-r,3";
}

void TestRange::boundaries()
{
    QFETCH(QString, which);
    QFETCH(QString, node);
    QFETCH(int, offset);
    QFETCH(int, code);
    QFETCH(QString, expected);

    DocumentHolder document;
    DocumentHolder other;
    NodeImpl* root = buildReal(document.get(), QStringLiteral("r(#hello,b,#x)"));
    NodeImpl* loose = makeElement(document.get(), QStringLiteral("loose"));
    // No tree holds loose or foreign, so the test keeps its own reference to each until the end.
    loose->ref();
    NodeImpl* foreign = makeElement(other.get(), QStringLiteral("foreign"));
    foreign->ref();
    RangeRef range(new RangeImpl(document.get()));
    setRange(range.range, root, QStringLiteral("r:0"), QStringLiteral("r:2"));
    // These three names do not occur in the tree under r, so they are resolved here and the rest
    // through byLabel.
    NodeImpl* target = node == QLatin1String("loose") ? loose
        : node == QLatin1String("foreign")            ? foreign
        : node == QLatin1String("none")               ? nullptr
                                                      : byLabel(root, node);
    int result = 0;
    if (which == QLatin1String("s"))
        range->setStart(target, offset, result);
    else
        range->setEnd(target, offset, result);
    QCOMPARE(result, code);
    QCOMPARE(points(range.range), expected);
    // Also checked for the rows that are refused, since a failed call must not leave a
    // half-changed range.
    QVERIFY(range->boundaryPointsValid());
    // The range may have loose as its container, so it lets go of its points before the node is
    // released.
    range->detach(result);
    loose->deref();
    foreign->deref();
}

void TestRange::beforeAndAfter()
{
    DocumentHolder document;
    NodeImpl* root = buildReal(document.get(), QStringLiteral("r(a,b(c),d)"));
    RangeRef range(new RangeImpl(document.get()));
    int code = 0;
    // Both calls turn the node into a point in its parent: b is child 1 of r, so before it is
    // (r,1) and after it is (r,2).
    range->setStartBefore(byLabel(root, "b"), code);
    range->setEndAfter(byLabel(root, "b"), code);
    QCOMPARE(code, 0);
    QCOMPARE(points(range.range), QStringLiteral("r,1-r,2"));
    // The same two points reached from the neighbours: after a is (r,1), and before d, which is
    // child 2, is (r,2).
    range->setStartAfter(byLabel(root, "a"), code);
    range->setEndBefore(byLabel(root, "d"), code);
    QCOMPARE(points(range.range), QStringLiteral("r,1-r,2"));
    // A node in a detached subtree (its top is an element) is refused.
    NodeImpl* loose = buildReal(document.get(), QStringLiteral("x(y)"));
    // buildReal put x into the document, so it is taken out again to get a subtree whose top is an
    // element.
    int removeCode = 0;
    document->removeChild(loose, removeCode);
    loose->ref();
    range->setStartBefore(loose->firstChild(), code);
    QCOMPARE(code, 2002);
    code = 0;
    // The document has no parent, so there is no container for a point after it.
    range->setEndAfter(document.get(), code);
    QCOMPARE(code, 2002);
    code = 0;
    range->setStartBefore(nullptr, code);
    QCOMPARE(code, 8);
    QCOMPARE(points(range.range), QStringLiteral("r,1-r,2"));
    loose->deref();
}

void TestRange::selectNodeAndContents()
{
    DocumentHolder document;
    DocumentHolder other;
    NodeImpl* root = buildReal(document.get(), QStringLiteral("r(a,b(#text,c),d)"));
    RangeRef range(new RangeImpl(document.get()));
    int code = 0;
    // selectNode puts the points in the parent around b, while selectNodeContents below puts them
    // inside b, from 0 to its child count of 2.
    range->selectNode(byLabel(root, "b"), code);
    QCOMPARE(points(range.range), QStringLiteral("r,1-r,2"));
    range->selectNodeContents(byLabel(root, "b"), code);
    QCOMPARE(points(range.range), QStringLiteral("b,0-b,2"));
    // For a text node the contents run over its characters, so the end offset is the length of
    // "text", 4.
    range->selectNodeContents(byLabel(root, "#text"), code);
    QCOMPARE(points(range.range), QStringLiteral("#text,0-#text,4"));
    QCOMPARE(code, 0);
    range->selectNode(document.get(), code);
    QCOMPARE(code, 2002);
    // Contents of a node of another document would give the range foreign containers.
    NodeImpl* foreign = buildReal(other.get(), QStringLiteral("f(g)"));
    code = 0;
    range->selectNodeContents(foreign, code);
    QCOMPARE(code, 4);
    // The refused call left the points of the last successful selection in place.
    QCOMPARE(points(range.range), QStringLiteral("#text,0-#text,4"));
    code = 0;
    range->selectNodeContents(nullptr, code);
    QCOMPARE(code, 8);
}

// Tree r(a(#t1,b),c(#t2)): rows give two points and comparePoints.
void TestRange::comparePoints_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // Holds -1 when the first point comes before the second, 0 when they are equal and 1 when it
    // comes after.
    QTest::addColumn<int>("expected");

    QTest::newRow("same container, before") << "#t1:1"
                                            << "#t1:3" << -1;
    QTest::newRow("same container, equal") << "a:1"
                                           << "a:1" << 0;
    QTest::newRow("same container, after") << "r:2"
                                           << "r:1" << 1;
    // The offset 0 of r lies before its child a, and thus before whatever is inside a.
    QTest::newRow("ancestor offset before child") << "r:0"
                                                  << "#t1:1" << -1;
    // The offset 1 of r lies behind a, which is child 0, so it comes after a point inside a.
    QTest::newRow("ancestor offset after child") << "r:1"
                                                 << "#t1:1" << 1;
    QTest::newRow("descendant before ancestor offset") << "#t1:2"
                                                       << "r:1" << -1;
    // The text #t2 is inside c, which is child 1 of r. The point (r,1) lies just before c, so the
    // text comes after it.
    QTest::newRow("descendant after ancestor offset") << "#t2:0"
                                                      << "r:1" << 1;
    // Neither container holds the other, so the order of a and c under their common parent r
    // decides and the offsets 4 and 0 do not matter.
    QTest::newRow("cousins in order") << "#t1:4"
                                      << "#t2:0" << -1;
    QTest::newRow("cousins reversed") << "#t2:0"
                                      << "b:0" << 1;
}

void TestRange::comparePoints()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    DocumentHolder document;
    NodeImpl* root = buildReal(document.get(), QStringLiteral("r(a(#t1,b),c(#t2))"));
    const QStringList pa = a.split(QLatin1Char(':'));
    const QStringList pb = b.split(QLatin1Char(':'));
    QCOMPARE(int(RangeImpl::comparePoints(byLabel(root, pa[0]), pa[1].toLong(), byLabel(root, pb[0]), pb[1].toLong())),
        expected);
}

void TestRange::compareBoundaryPoints()
{
    DocumentHolder document;
    NodeImpl* root = buildReal(document.get(), QStringLiteral("r(a,b,c,d)"));
    RangeRef first(new RangeImpl(document.get()));
    RangeRef second(new RangeImpl(document.get()));
    setRange(first.range, root, QStringLiteral("r:0"), QStringLiteral("r:2"));
    setRange(second.range, root, QStringLiteral("r:1"), QStringLiteral("r:3"));
    int code = 0;
    // The ranges are 0 to 2 and 1 to 3 in the same parent, so they overlap and the four
    // comparisons can be read off the offsets. Here the starts are compared, 0 with 1.
    QCOMPARE(int(first->compareBoundaryPoints(RangeImpl::StartToStart, second.range, code)), -1);
    // The second word of the name is the point of the range that is called: its end 2 against the
    // start 1 of the argument gives 1.
    QCOMPARE(int(first->compareBoundaryPoints(RangeImpl::StartToEnd, second.range, code)), 1);
    QCOMPARE(int(first->compareBoundaryPoints(RangeImpl::EndToEnd, second.range, code)), -1);
    // The other way round, the start 0 of the called range against the end 3 of the argument gives
    // -1.
    QCOMPARE(int(first->compareBoundaryPoints(RangeImpl::EndToStart, second.range, code)), -1);
    QCOMPARE(code, 0);
    // 4 is none of the four comparisons, so the result is 0 and the code tells that it has no
    // meaning.
    QCOMPARE(int(first->compareBoundaryPoints(4, second.range, code)), 0);
    QCOMPARE(code, 12);
    code = 0;
    first->compareBoundaryPoints(0, nullptr, code);
    QCOMPARE(code, 8);
    // A range in a detached subtree lies under another root.
    NodeImpl* loose = makeElement(document.get(), QStringLiteral("loose"));
    loose->ref();
    // Both points are in loose, which has no parent. The document is the same but the roots
    // differ, and such ranges have no order.
    RangeRef elsewhere(new RangeImpl(document.get(), loose, 0, loose, 0));
    code = 0;
    first->compareBoundaryPoints(0, elsewhere.range, code);
    QCOMPARE(code, 4);
    // Detaching the argument is enough to get 11, even though the called range is still in use. It
    // also makes the range give up loose before that is released.
    elsewhere->detach(code);
    code = 0;
    first->compareBoundaryPoints(0, elsewhere.range, code);
    QCOMPARE(code, 11);
    loose->deref();
}

void TestRange::toString_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("expected");

    // Tree r(e(#A,#B),p(#hello,!,i(#deep)),#tail); "!" is a comment.
    QTest::newRow("first child") << "e:0"
                                 << "e:1"
                                 << "A";
    QTest::newRow("both children") << "e:0"
                                   << "e:2"
                                   << "AB";
    // The end offset is exclusive: characters 1 and 2 of "hello" are "el".
    QTest::newRow("inside one text") << "#hello:1"
                                     << "#hello:3"
                                     << "el";
    // Takes the first text from its start offset, the texts between whole and the last one up to
    // its end offset: "B", "hello" and "de".
    QTest::newRow("across elements") << "#B:0"
                                     << "#deep:2"
                                     << "Bhellode";
    QTest::newRow("comments add nothing") << "p:0"
                                          << "r:3"
                                          << "hellodeeptail";
    // The end lies before the first character of #tail, so that text adds nothing.
    QTest::newRow("end offset 0 stops") << "r:0"
                                        << "#tail:0"
                                        << "ABhellodeep";
    QTest::newRow("reversed in one node is empty") << "#hello:3"
                                                   << "#hello:3"
                                                   << "";
    // e has two children, so offset 2 is behind both, and the text begins with the node that
    // follows e.
    QTest::newRow("start past children") << "e:2"
                                         << "r:3"
                                         << "hellodeeptail";
}

void TestRange::toString()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, expected);
    DocumentHolder document;
    NodeImpl* root = buildReal(document.get(), QStringLiteral("r(e(#A,#B),p(#hello,i(#deep)),#tail)"));
    int code = 0;
    NodeImpl* p = byLabel(root, "p");
    // The tree text has no comment node, so one is put between #hello and i by hand. Its data must
    // not show up in a result.
    p->insertBefore(document->createComment(DOMString("skip me")), p->lastChild(), code);
    RangeRef range(new RangeImpl(document.get()));
    setRange(range.range, root, start, end);
    QCOMPARE(range->toString(code).string(), expected);
    QCOMPARE(code, 0);
}

void TestRange::detachedRangeAnswers11()
{
    DocumentHolder document;
    NodeImpl* root = buildReal(document.get(), QStringLiteral("r(a)"));
    RangeRef range(new RangeImpl(document.get()));
    int code = 0;
    // The range is detached but still referenced by its holder, so the calls below reach a live
    // object that has no points left.
    range->detach(code);
    QVERIFY(range->isDetached());
    // One entry per operation, each writing its code to the argument it gets. The last ones would
    // change the tree if they ran, and the functions that return a fragment must return null.
    const std::function<void(int&)> operations[] = {
        [&](int& c) { range->startContainer(c); },
        [&](int& c) { range->endOffset(c); },
        [&](int& c) { range->collapsed(c); },
        [&](int& c) { range->commonAncestorContainer(c); },
        [&](int& c) { range->setStart(root, 0, c); },
        [&](int& c) { range->setEndAfter(root, c); },
        [&](int& c) { range->collapse(true, c); },
        [&](int& c) { range->selectNode(root, c); },
        [&](int& c) { range->selectNodeContents(root, c); },
        [&](int& c) { range->compareBoundaryPoints(0, range.range, c); },
        [&](int& c) { range->toString(c); },
        [&](int& c) { range->cloneRange(c); },
        [&](int& c) { range->detach(c); },
        [&](int& c) { range->deleteContents(c); },
        [&](int& c) { QVERIFY(!range->extractContents(c)); },
        [&](int& c) { QVERIFY(!range->cloneContents(c)); },
        [&](int& c) { range->insertNode(root->firstChild(), c); },
        [&](int& c) { range->surroundContents(root->firstChild(), c); },
    };
    for (const auto& operation : operations) {
        // A fresh code for each call, so that an 11 left by one operation cannot hide another that
        // reports nothing.
        int c = 0;
        operation(c);
        QCOMPARE(c, 11);
    }
    QCOMPARE(describeTree(root), QStringLiteral("r(a)"));
}

// Rows: a tree, a range, an operation, the tree after it, the fragment and the points after.
void TestRange::contentOperations_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // 0 deletes, 1 extracts and 2 clones; contentOperations compares the number with the values of
    // RangeImpl.
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("points");

    const QString text = QStringLiteral("r(#hello)");
    // Characters 1 to 3 move out, "ell", and "ho" remains in the same node. The range collapses at
    // offset 1, where the text was cut, and the node is now labelled "#ho".
    QTest::newRow("extract inside text") << text << "#hello:1"
                                         << "#hello:4" << 1 << "r(#ho)"
                                         << "#ell"
                                         << "#ho,1-#ho,1";
    QTest::newRow("clone inside text") << text << "#hello:1"
                                       << "#hello:4" << 2 << "r(#hello)"
                                       << "#ell"
                                       << "#hello,1-#hello,4";
    QTest::newRow("delete inside text") << text << "#hello:1"
                                        << "#hello:4" << 0 << "r(#ho)"
                                        << ""
                                        << "#ho,1-#ho,1";

    const QString paragraphs = QStringLiteral("r(p(#first),q,s(#x),p2(#second))");
    // The partly selected paragraphs stay with what lies outside the range, "fi" and "ond", while
    // q and s go as a whole. The range collapses between the two, in their common parent at offset
    // 1.
    QTest::newRow("delete across paragraphs") << paragraphs << "#first:2"
                                              << "#second:3" << 0 << "r(p(#fi),p2(#ond))"
                                              << ""
                                              << "r,1-r,1";
    // The paragraphs p and p2 appear in the tree and in the fragment, because a partly selected
    // element is copied to hold its selected part, "rst" or "sec".
    QTest::newRow("extract across paragraphs") << paragraphs << "#first:2"
                                               << "#second:3" << 1 << "r(p(#fi),p2(#ond))"
                                               << "p(#rst),q,s(#x),p2(#sec)"
                                               << "r,1-r,1";
    // The same fragment as for extract, but tree and points stay as they were.
    QTest::newRow("clone across paragraphs") << paragraphs << "#first:2"
                                             << "#second:3" << 2 << paragraphs << "p(#rst),q,s(#x),p2(#sec)"
                                             << "#first,2-#second,3";

    const QString children = QStringLiteral("r(a,b,c,d)");
    QTest::newRow("extract children") << children << "r:1"
                                      << "r:3" << 1 << "r(a,d)"
                                      << "b,c"
                                      << "r,1-r,1";
    QTest::newRow("clone children") << children << "r:1"
                                    << "r:3" << 2 << children << "b,c"
                                    << "r,1-r,3";
    QTest::newRow("delete children") << children << "r:0"
                                     << "r:4" << 0 << "r"
                                     << ""
                                     << "r,0-r,0";

    const QString deep = QStringLiteral("r(a(b(#one),c),d(e(#two)),f)");
    // The copying goes down along the ancestors of each end: a and b are copied for "ne", d and e
    // for "tw". The element c is wholly selected and moves, and f after the range is untouched.
    QTest::newRow("extract deep to deep") << deep << "#one:1"
                                          << "#two:2" << 1 << "r(a(b(#o)),d(e(#o)),f)"
                                          << "a(b(#ne),c),d(e(#tw))"
                                          << "r,1-r,1";
    // The start is in the common ancestor itself, so only the end side has a partly selected
    // branch and a moves as a whole.
    QTest::newRow("extract from root to deep") << deep << "r:0"
                                               << "#two:1" << 1 << "r(d(e(#wo)),f)"
                                               << "a(b(#one),c),d(e(#t))"
                                               << "r,0-r,0";
    // The start is at the end of the text "one", so no character goes, yet c behind it and the
    // whole of d are deleted.
    QTest::newRow("delete from deep to root") << deep << "#one:3"
                                              << "r:2" << 0 << "r(a(b(#one)),f)"
                                              << ""
                                              << "r,1-r,1";
    // The start (a,1) leaves b out, so the copy of a holds c alone. The end (d,1) is behind the
    // only child e, which is copied with its text.
    QTest::newRow("clone element boundaries") << deep << "a:1"
                                              << "d:1" << 2 << deep << "a(c),d(e(#two))"
                                              << "a,1-d,1";
    // Nothing is selected, but the result is still a fragment, an empty one, and not null.
    QTest::newRow("collapsed range") << deep << "a:1"
                                     << "a:1" << 1 << deep << ""
                                     << "a,1-a,1";
}

void TestRange::contentOperations()
{
    QFETCH(QString, tree);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, action);
    QFETCH(QString, after);
    QFETCH(QString, fragment);
    QFETCH(QString, points);

    DocumentHolder document;
    NodeImpl* root = buildReal(document.get(), tree);
    RangeRef range(new RangeImpl(document.get()));
    setRange(range.range, root, start, end);
    int code = 0;
    DocumentFragmentImpl* result = nullptr;
    if (action == RangeImpl::Delete)
        range->deleteContents(code);
    else if (action == RangeImpl::Extract)
        result = range->extractContents(code);
    else
        result = range->cloneContents(code);
    QCOMPARE(code, 0);
    QCOMPARE(checkTreeIntegrity(root), QString());
    QCOMPARE(describeTree(root), after);
    // The fetched column points hides the function of that name, so the function is called with
    // "::".
    QCOMPARE(::points(range.range), points);
    // Deleting returns nothing, so there is no fragment to look at in that case.
    if (action == RangeImpl::Delete) {
        QVERIFY(!result);
    } else {
        QVERIFY(result);
        // The test takes a reference so that the deref below releases the fragment.
        result->ref();
        QCOMPARE(checkTreeIntegrity(result), QString());
        QCOMPARE(describeFragment(result), fragment);
        result->deref();
    }
}

void TestRange::insertNode()
{
    DocumentHolder document;
    NodeImpl* root = buildReal(document.get(), QStringLiteral("r(a,#hello,b)"));
    RangeRef range(new RangeImpl(document.get()));
    int code = 0;
    // Inside a text node: the text is split and the node goes between the halves.
    setRange(range.range, root, QStringLiteral("#hello:2"), QStringLiteral("#hello:4"));
    range->insertNode(makeElement(document.get(), QStringLiteral("n")), code);
    QCOMPARE(code, 0);
    QCOMPARE(describeTree(root), QStringLiteral("r(a,#he,n,#llo,b)"));
    QCOMPARE(checkTreeIntegrity(root), QString());
    // The start keeps its node, now "he". The end was at character 4 of "hello", which after the
    // split is character 4 - 2 = 2 of "llo".
    QCOMPARE(::points(range.range), QStringLiteral("#he,2-#llo,2"));
    // A collapsed range in an element grows over the inserted node.
    setRange(range.range, root, QStringLiteral("r:1"), QStringLiteral("r:1"));
    range->insertNode(makeElement(document.get(), QStringLiteral("m")), code);
    QCOMPARE(::points(range.range), QStringLiteral("r,1-r,2"));
    // A fragment counts its children.
    NodeImpl* fragment = document->createDocumentFragment();
    // Two children, so the range at (r,0) must end at (r,2) after the insertion. The fragment
    // itself does not become a child of r.
    fragment->addChild(makeElement(document.get(), QStringLiteral("f1")));
    fragment->addChild(makeElement(document.get(), QStringLiteral("f2")));
    setRange(range.range, root, QStringLiteral("r:0"), QStringLiteral("r:0"));
    range->insertNode(fragment, code);
    QCOMPARE(code, 0);
    QCOMPARE(::points(range.range), QStringLiteral("r,0-r,2"));
    QCOMPARE(describeTree(root), QStringLiteral("r(f1,f2,a,m,#he,n,#llo,b)"));
    QCOMPARE(checkTreeIntegrity(root), QString());
    // Refusals leave the tree alone.
    range->insertNode(document.get(), code);
    QCOMPARE(code, 3); // a document cannot go below an element
    code = 0;
    // The point is moved into b, which is below root, so that inserting root there would make it
    // its own descendant.
    setRange(range.range, root, QStringLiteral("b:0"), QStringLiteral("b:0"));
    range->insertNode(root, code);
    QCOMPARE(code, 3);
    code = 0;
    range->insertNode(nullptr, code);
    QCOMPARE(code, 8);
    code = 0;
    // An attribute cannot be a child of an element. It is not set on one either, so the test holds
    // the reference.
    AttrImpl* attr = document->createAttribute(DOMString("x"));
    attr->ref();
    range->insertNode(attr, code);
    QCOMPARE(code, 3);
    attr->deref();
    DocumentHolder other;
    NodeImpl* foreign = makeElement(other.get(), QStringLiteral("foreign"));
    foreign->ref();
    code = 0;
    range->insertNode(foreign, code);
    QCOMPARE(code, 4);
    foreign->deref();
    // The five refused insertions have changed nothing since the fragment went in.
    QCOMPARE(describeTree(root), QStringLiteral("r(f1,f2,a,m,#he,n,#llo,b)"));
}

// Rows: tree r(a,b(#text,c),d,#tail): a range and whether surroundContents takes it.
void TestRange::surroundContents_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("after");

    QTest::newRow("one whole child") << "r:1"
                                     << "r:2" << 0 << "r(a,w(b(#text,c)),d,#tail)";
    QTest::newRow("two whole children") << "r:0"
                                        << "r:2" << 0 << "r(w(a,b(#text,c)),d,#tail)";
    // The text is cut at both ends: "t" stays before the wrapper, "ex" goes into it and "t" stays
    // behind it.
    QTest::newRow("inside one text") << "#text:1"
                                     << "#text:3" << 0 << "r(a,b(#t,w(#ex),#t,c),d,#tail)";
    // A partly selected text is allowed, because it can be split. The "il" of #tail is wrapped,
    // and r:4 is the end of the parent.
    QTest::newRow("from text to its parent's end") << "#tail:2"
                                                   << "r:4" << 0 << "r(a,b(#text,c),d,#ta,w(#il))";
    QTest::newRow("text partly selected with siblings") << "#text:2"
                                                        << "b:2" << 0 << "r(a,b(#te,w(#xt,c)),d,#tail)";
    // The range starts inside b and ends outside it. An element cannot be split as a text can, so
    // the call is refused with 2001 before the tree changes.
    QTest::newRow("element partly selected") << "#text:1"
                                             << "r:3" << 2001 << "r(a,b(#text,c),d,#tail)";
    QTest::newRow("element partly selected at end") << "r:0"
                                                    << "b:1" << 2001 << "r(a,b(#text,c),d,#tail)";
}

void TestRange::surroundContents()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, code);
    QFETCH(QString, after);

    DocumentHolder document;
    NodeImpl* root = buildReal(document.get(), QStringLiteral("r(a,b(#text,c),d,#tail)"));
    RangeRef range(new RangeImpl(document.get()));
    setRange(range.range, root, start, end);
    NodeImpl* wrapper = makeElement(document.get(), QStringLiteral("w"));
    // The wrapper has no parent in the refused rows, so the test keeps it alive itself.
    wrapper->ref();
    // A child that was there before; surroundContents must empty the wrapper before it takes the
    // selected contents.
    wrapper->addChild(makeElement(document.get(), QStringLiteral("old")));
    int result = 0;
    range->surroundContents(wrapper, result);
    QCOMPARE(result, code);
    QCOMPARE(checkTreeIntegrity(root), QString());
    if (code == 0) {
        QCOMPARE(wrapper->parentNode() != nullptr, true);
        QVERIFY(!byLabel(root, "old"));
        int c = 0;
        // Afterwards the range selects the wrapper itself: from its index in the parent to that
        // index plus one.
        QCOMPARE(range->startContainer(c), wrapper->parentNode());
        QCOMPARE(range->startOffset(c), long(wrapper->nodeIndex()));
        QCOMPARE(range->endOffset(c), long(wrapper->nodeIndex() + 1));
    }
    // Checked for the refused rows too, where the tree must look as it did at the start.
    QCOMPARE(describeTree(root), after);
    wrapper->deref();
}

void TestRange::contentsOfReadOnlyNodes()
{
    DocumentHolder document;
    NodeImpl* root = buildReal(document.get(), QStringLiteral("r(a)"));
    int code = 0;
    auto* reference = new TestEntityReference(document.get());
    root->appendChild(reference, code);
    // Gives the reference a child, so that the range below has contents that could be removed.
    reference->addChild(makeElement(document.get(), QStringLiteral("inner")));
    RangeRef range(new RangeImpl(document.get()));
    range->selectNodeContents(reference, code);
    QCOMPARE(code, 0);
    // The rest needs contents that are read-only. Where they are not, the test is skipped, because
    // the code 7 cannot be expected.
    if (!reference->firstChild()->isReadOnly())
        QSKIP("entity reference contents are not read-only here");
    range->deleteContents(code);
    QCOMPARE(code, 7);
    // Cleared so that the 7 checked below comes from extractContents and not from the call before.
    code = 0;
    QVERIFY(!range->extractContents(code));
    QCOMPARE(code, 7);
    // Exactly one "inner" is left, so the refused calls neither removed the node nor doubled it.
    QCOMPARE(describeTree(root).count(QStringLiteral("inner")), 1);
}

QTEST_MAIN(TestRange)
#include "tst_range.moc"
