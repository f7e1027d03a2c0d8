/*
 * Builds small trees from a short notation, asks them for node lists, and checks both what the
 * lists hold and how long their caches stay valid. The trees consist of ClassElement nodes, whose
 * class and name changes move numbered version counters of the document, and a cache made for one
 * of those counters has to be refilled once that counter has moved. Results are compared as text,
 * one name per list entry. Lists are declared after the document holder, so they are let go before
 * it.
 */
#include "dom_fixture.h"

#include "core/character_data_impl.h"
#include "core/named_attr_map_impl.h"
#include "core/node_list_impl.h"

#include <QtTest>

using namespace DOM;

namespace {

// A generic element that reacts to class and name attributes the way the HTML elements do.
class ClassElement : public XMLElementImpl {
public:
    ClassElement(DocumentImpl* document, quint16 localNameId)
        : XMLElementImpl(document, emptyNamespace, localNameId, emptyPrefix)
    {
    }
    // Moves the counter that class lists (2) or name lists (1) depend on. Without the bump, a
    // class list that had already answered 0 would go on answering 0 after a matching class was
    // set. The base class handles the attribute first, and other attributes get nothing beyond
    // that.
    void handleAttribute(AttributeEntry* entry) override
    {
        XMLElementImpl::handleAttribute(entry);
        if (entry->id() == attributeId(QStringLiteral("class"))) {
            const DOMString value(entry->value());
            // A value of white space alone counts as having no class: "  " trims to nothing, so
            // the flag is cleared although the attribute is there. The flag and the split names
            // are updated before the version moves, so a list that walks again finds the new
            // state.
            setFlag(HasClassFlag, !value.string().trimmed().isEmpty());
            attributes()->updateClassNames(value);
            document()->incDOMTreeVersion(2);
        } else if (entry->id() == attributeId(QStringLiteral("name"))) {
            document()->incDOMTreeVersion(1);
        }
    }
};

// Builds "a(b,c(#t,b))" from elements of the empty namespace (and text nodes for "#x").
NodeImpl* buildElements(DocumentImpl* document, const QString& notation)
{
    // Element names go through attributeId as well, and the local part of that id names the
    // element. ClassElement adds the empty namespace and prefix itself.
    NodeImpl* root = buildTreeWith(
        document, notation,
        [](DocumentImpl* d, const QString& name) -> NodeImpl* {
            return new ClassElement(d, localNamePart(attributeId(name)));
        },
        [](DocumentImpl* d, const QString& data) -> NodeImpl* { return new TextImpl(d, DOMString(data)); });
    // The root goes into the document, which keeps it alive from here on. The returned pointer
    // carries no reference of its own.
    int code = 0;
    document->appendChild(root, code);
    return root;
}

// The first element with this name below root, counting from 0, in document order.
ElementImpl* nth(NodeImpl* root, const QString& name, int index = 0)
{
    // The walk starts at root itself, so root counts too if its name matches.
    for (NodeImpl* n = root; n; n = n->traverseNextNode(root)) {
        // The index goes down on a name match and not on other nodes, because && stops earlier.
        // With index 1 in "r(a(b,a))", the first a lowers it to 0 and the second a is returned.
        if (n->isElementNode() && n->nodeName().string() == name && index-- == 0)
            return static_cast<ElementImpl*>(n);
    }
    // Fewer matches than index + 1 give null, and the tests use the result unchecked, so their
    // notation must contain the name they ask for.
    return nullptr;
}

// Walks the list through length() and item() alone, so it exercises the cache as callers do. Text
// nodes show as "#" and their data, so the children of "r(c,#t)" read "c #t".
QString names(NodeListImpl* list)
{
    QStringList out;
    for (unsigned long i = 0; i < list->length(); ++i) {
        NodeImpl* n = list->item(i);
        out << (n->isElementNode() ? n->nodeName().string() : QLatin1Char('#') + n->nodeValue().string());
    }
    return out.join(QLatin1Char(' '));
}

// Holds a list with a reference for the test's scope.
struct ListRef {
    // Takes a reference at once, so a list fresh from new or from a getter lives until the end of
    // the scope. The destructor gives that reference back, which may delete the list.
    explicit ListRef(NodeListImpl* l)
        : list(l)
    {
        list->ref();
    }
    ~ListRef() { list->deref(); }
    NodeListImpl* operator->() const { return list; }
    NodeListImpl* list;
};

} // namespace

// Qt Test runs the private slots as tests, and a slot with the suffix _data supplies the rows for
// the slot of the same name. A new test therefore has to be declared here, and renaming one of
// such a pair means renaming both.
class TestNodeLists : public QObject {
    Q_OBJECT

private slots:
    void cacheInvalidation_data();
    void cacheInvalidation();
    void listsFollowTreeChanges();
    void tagNameLists();
    void classLists_data();
    void classLists();
    void nameLists();
    void sequentialAndBackwardAccess();
    void itemPastEnd();
    void childListsShareOneCache();
    void documentCacheTable();
    void staticListNormalize_data();
    void staticListNormalize();
    void staticListTruncate();
};

// Counts how often the rule runs, so a test can tell a cached answer from a recomputed one.
class CountingList : public DynamicNodeListImpl {
public:
    // UnsharedCache keeps this list's cache its own, so calls reflects walks made for this list.
    CountingList(NodeImpl* root, CacheFactory factory)
        : DynamicNodeListImpl(root, factory, UnsharedCache)
    {
    }
    // Elements match and text does not. The bool reference is left untouched.
    bool nodeMatches(NodeImpl* node, bool&) const override
    {
        ++calls;
        return node->isElementNode();
    }
    // Mutable because nodeMatches is const and still has to count.
    mutable int calls = 0;
};

// This factory and the two after it differ in the number of the document counter their cache
// depends on. They are plain functions so that a test can pick one by index, and the new cache
// passes to the caller.
DynamicNodeListImpl::Cache* treeCache()
{
    return new DynamicNodeListImpl::Cache(0);
}
DynamicNodeListImpl::Cache* nameCache()
{
    return new DynamicNodeListImpl::Cache(1);
}
DynamicNodeListImpl::Cache* classCache()
{
    return new DynamicNodeListImpl::Cache(2);
}

// Each row: the document counter the list depends on, a change, and whether the next
// length has to walk the tree again.
void TestNodeLists::cacheInvalidation_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("recount");

    // The order here must match the columns of the table below, since both are read with the same
    // index. Changes to the tree itself drop the cache for all three counters, while "title" and
    // "nothing" drop it for none.
    const char* const changes[] = {"appendChild", "removeChild", "title", "class", "name", "id", "nothing"};
    // Rows of the table: for counters 0, 1 and 2, which changes drop the cache.
    const bool drops[3][7] = {
        {true, true, false, false, false, false, false},
        {true, true, false, false, true, true, false},
        {true, true, false, true, false, false, false},
    };
    for (int selector = 0; selector < 3; ++selector) {
        for (int i = 0; i < 7; ++i) {
            QTest::addRow("counter %d / %s", selector, changes[i])
                << selector << QString::fromLatin1(changes[i]) << drops[selector][i];
        }
    }
}

void TestNodeLists::cacheInvalidation()
{
    QFETCH(int, selector);
    QFETCH(QString, change);
    QFETCH(bool, recount);

    DocumentHolder document;
    NodeImpl* root = buildElements(document.get(), QStringLiteral("r(b,c(b),#t)"));
    ElementImpl* c = nth(root, QStringLiteral("c"));
    const DynamicNodeListImpl::CacheFactory factories[] = {treeCache, nameCache, classCache};
    auto* list = new CountingList(root, factories[selector]);
    ListRef held(list);
    // The first length fills the cache. In "r(b,c(b),#t)" the matches are b, c and the inner b, so
    // 3: root is not part of its own list and the text does not match.
    const unsigned long before = list->length();
    QCOMPARE(before, 3ul);
    QVERIFY(list->item(1));
    // Reset after the cache holds both a length and a position, so any later call comes from the
    // length asked for after the change.
    list->calls = 0;

    int code = 0;
    unsigned long expected = before;
    if (change == QLatin1String("appendChild")) {
        c->appendChild(new ClassElement(document.get(), localNamePart(attributeId(QStringLiteral("d")))), code);
        expected = before + 1;
    } else if (change == QLatin1String("removeChild")) {
        root->removeChild(c, code);
        // Removing c takes its inner b along, so the count falls from 3 to 1.
        expected = before - 2;
    } else if (change != QLatin1String("nothing")) {
        // The remaining changes are attribute names and are used as they stand. They leave the
        // number of elements alone, so expected stays 3.
        c->setAttribute(DOMString(change), DOMString("v"), code);
    }
    QCOMPARE(code, 0);
    QCOMPARE(list->length(), expected);
    // The length is right whether or not it was cached, so the number of calls tells the two
    // apart. For counter 0 and "class" it must still be 0, for counter 2 and "class" it must be
    // above 0.
    QCOMPARE(list->calls > 0, recount);
    QCOMPARE(checkTreeIntegrity(root), QString());
}

// The real lists follow the changes that concern them.
void TestNodeLists::listsFollowTreeChanges()
{
    DocumentHolder document;
    NodeImpl* root = buildElements(document.get(), QStringLiteral("r(b,c(b),#t)"));
    ElementImpl* c = nth(root, QStringLiteral("c"));
    ElementImpl* firstB = nth(root, QStringLiteral("b"));
    int code = 0;
    // The lists are made and asked once before any change, so the later answers must come from
    // lists that already had something cached.
    ListRef children(root->childNodes());
    ListRef tags(root->getElementsByTagName(DOMString("b")));
    ListRef classes(root->getElementsByClassName(DOMString("x")));
    ListRef named(new NameNodeListImpl(root, DOMString("n")));
    QCOMPARE(children->length(), 3ul);
    QCOMPARE(tags->length(), 2ul);
    QCOMPARE(classes->length(), 0ul);
    QCOMPARE(named->length(), 0ul);

    c->appendChild(new ClassElement(document.get(), localNamePart(attributeId(QStringLiteral("b")))), code);
    // "y x" has to match a query for "x", so the class is found by name within the value and not
    // by comparing the whole value.
    firstB->setAttribute(DOMString("class"), DOMString("y x"), code);
    c->setAttribute(DOMString("name"), DOMString("n"), code);
    QCOMPARE(tags->length(), 3ul);
    QCOMPARE(classes->length(), 1ul);
    QCOMPARE(named->length(), 1ul);

    // This takes away one of three b elements and the one element of class x at once. The test
    // holds no reference to firstB, so it must not be used after this call.
    root->removeChild(firstB, code);
    QCOMPARE(code, 0);
    QCOMPARE(children->length(), 2ul);
    QCOMPARE(names(children.list), QStringLiteral("c #t"));
    QCOMPARE(tags->length(), 2ul);
    QCOMPARE(classes->length(), 0ul);
}

void TestNodeLists::tagNameLists()
{
    DocumentHolder document;
    NodeImpl* root = buildElements(document.get(), QStringLiteral("r(a(b,a(#t)),b,c)"));
    ElementImpl* firstA = nth(root, QStringLiteral("a"));

    // The list covers what lies below firstA: neither firstA itself nor the text inside the inner
    // a appears.
    ListRef all(firstA->getElementsByTagName(DOMString("*")));
    QCOMPARE(names(all.list), QStringLiteral("b a"));
    ListRef as(root->getElementsByTagName(DOMString("a")));
    QCOMPARE(names(as.list), QStringLiteral("a a"));
    ListRef bs(document->getElementsByTagName(DOMString("b")));
    QCOMPARE(names(bs.list), QStringLiteral("b b"));
    ListRef none(root->getElementsByTagName(DOMString("zz")));
    QCOMPARE(none->length(), 0ul);

    ListRef nsAny(root->getElementsByTagNameNS(DOMString("*"), DOMString("b")));
    QCOMPARE(names(nsAny.list), QStringLiteral("b b"));
    ListRef nsEmpty(root->getElementsByTagNameNS(DOMString(""), DOMString("*")));
    QCOMPARE(nsEmpty->length(), 5ul); // the empty namespace is the no-namespace of these elements
    // The five are a, b, a, b and c. The text and the root r are left out.
    ListRef nsAll(root->getElementsByTagNameNS(DOMString("*"), DOMString("*")));
    QCOMPARE(nsAll->length(), 5ul);
    ListRef nsOther(root->getElementsByTagNameNS(DOMString("urn:x"), DOMString("*")));
    QCOMPARE(nsOther->length(), 0ul);

    // An HTML-names element folds the requested name.
    firstA->setFlag(NodeImpl::HTMLNamesFlag, true);
    // The one match is the inner a, since firstA is the root of this list and does not count.
    ListRef folded(firstA->getElementsByTagName(DOMString("A")));
    QCOMPARE(names(folded.list), QStringLiteral("a"));
}

void TestNodeLists::classLists_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected");

    // The rows run against a with class "x", b with "y", c with "y x z" and d with blanks. "x"
    // finds a and c, while "x y" leaves c as the one element that has both names.
    QTest::newRow("one name") << "x"
                              << "a c";
    QTest::newRow("two names, all required") << "x y"
                                             << "c";
    QTest::newRow("order does not matter") << "y  x"
                                           << "c";
    QTest::newRow("unknown name") << "q"
                                  << "";
    QTest::newRow("empty string") << ""
                                  << "";
    QTest::newRow("white space only") << " \t\n"
                                      << "";
    QTest::newRow("case matters in strict mode") << "X"
                                                 << "";
}

void TestNodeLists::classLists()
{
    QFETCH(QString, query);
    QFETCH(QString, expected);

    DocumentHolder document;
    NodeImpl* root = buildElements(document.get(), QStringLiteral("r(a,b(c,#t),d)"));
    int code = 0;
    nth(root, QStringLiteral("a"))->setAttribute(DOMString("class"), DOMString("x"), code);
    nth(root, QStringLiteral("b"))->setAttribute(DOMString("class"), DOMString("y"), code);
    nth(root, QStringLiteral("c"))->setAttribute(DOMString("class"), DOMString("y x z"), code);
    nth(root, QStringLiteral("d"))->setAttribute(DOMString("class"), DOMString("  "), code);
    ListRef l(root->getElementsByClassName(DOMString(query)));
    QCOMPARE(names(l.list), expected);
}

void TestNodeLists::nameLists()
{
    DocumentHolder document;
    NodeImpl* root = buildElements(document.get(), QStringLiteral("r(a,b(c))"));
    int code = 0;
    nth(root, QStringLiteral("a"))->setAttribute(DOMString("name"), DOMString("n"), code);
    nth(root, QStringLiteral("c"))->setAttribute(DOMString("name"), DOMString("n"), code);
    // The capital N must not match "n", so b is left out and names compare with case.
    nth(root, QStringLiteral("b"))->setAttribute(DOMString("name"), DOMString("N"), code);
    ListRef l(new NameNodeListImpl(root, DOMString("n")));
    QCOMPARE(names(l.list), QStringLiteral("a c"));
}

void TestNodeLists::sequentialAndBackwardAccess()
{
    DocumentHolder document;
    // The x elements sit at different depths and as first, last and nested children, so stepping
    // from one to the next has to climb as well as descend.
    NodeImpl* root = buildElements(document.get(), QStringLiteral("r(x(x,y(x)),y,x(y(x,x)))"));
    ListRef l(root->getElementsByTagName(DOMString("x")));
    QCOMPARE(l->length(), 6ul);
    QVector<NodeImpl*> forward;
    for (unsigned long i = 0; i < 6; ++i)
        forward << l->item(i);
    for (int i = 5; i >= 0; --i)
        QCOMPARE(l->item(unsigned(i)), forward[i]);
    // Random jumps in both directions from wherever the cache stands.
    const int order[] = {3, 1, 5, 4, 0, 2, 5, 0};
    // From 3 the jumps go back two, on four, back one, back four, on two, on three and back five,
    // so both directions and both ends are reached from a cached position.
    for (int i : order)
        QCOMPARE(l->item(unsigned(i)), forward[i]);
    // The answers are the elements in document order.
    NodeImpl* expected = root;
    // Finds the same six nodes by a plain walk that uses no list. It steps before it compares,
    // which skips root and moves past the match found in the round before.
    for (int i = 0; i < 6; ++i) {
        do
            expected = expected->traverseNextNode(root);
        while (expected->nodeName().string() != QLatin1String("x"));
        QCOMPARE(forward[i], expected);
    }
}

void TestNodeLists::itemPastEnd()
{
    DocumentHolder document;
    NodeImpl* root = buildElements(document.get(), QStringLiteral("r(a,b)"));
    ListRef l(root->childNodes());
    QVERIFY(l->item(1));
    // Index 2 is the first past the end and 7 is far past it. Both give null.
    QCOMPARE(l->item(2), static_cast<NodeImpl*>(nullptr));
    QCOMPARE(l->item(7), static_cast<NodeImpl*>(nullptr));
    // The null position cached past the end does not spoil later lookups.
    QCOMPARE(l->item(1)->nodeName().string(), QStringLiteral("b"));
    QCOMPARE(l->item(0)->nodeName().string(), QStringLiteral("a"));
    ListRef empty(nth(root, QStringLiteral("a"))->childNodes());
    QCOMPARE(empty->length(), 0ul);
    QCOMPARE(empty->item(0), static_cast<NodeImpl*>(nullptr));
}

void TestNodeLists::childListsShareOneCache()
{
    DocumentHolder document;
    NodeImpl* root = buildElements(document.get(), QStringLiteral("r(a,b,c)"));
    ListRef first(root->childNodes());
    ListRef second(root->childNodes());
    // Two list objects come back, so whatever the lists share lies in the cache behind them.
    QVERIFY(first.list != second.list);
    auto* a = static_cast<DynamicNodeListImpl*>(first.list);
    auto* b = static_cast<DynamicNodeListImpl*>(second.list);
    QCOMPARE(a->length(), 3ul);
    QCOMPARE(a->item(2)->nodeName().string(), QStringLiteral("c"));
    // The second list sees the first one's cached position and length.
    QCOMPARE(b->item(1)->nodeName().string(), QStringLiteral("b"));
    QCOMPARE(b->length(), 3ul);
    // Tag lists get a private cache each time.
    ListRef t1(root->getElementsByTagName(DOMString("a")));
    ListRef t2(root->getElementsByTagName(DOMString("a")));
    QCOMPARE(t1->length(), 1ul);
    QCOMPARE(t2->length(), 1ul);
}

void TestNodeLists::documentCacheTable()
{
    DocumentHolder document;
    NodeImpl* root = buildElements(document.get(), QStringLiteral("r(a,b)"));
    NodeImpl* a = root->firstChild();
    // Each nodeListFor call here is paired with a releaseNodeList further down, also when it
    // returns a cache that was handed out before.
    auto* shared1 = document->nodeListFor(treeCache, root, 1);
    auto* shared2 = document->nodeListFor(treeCache, root, 1);
    QCOMPARE(shared1, shared2);
    QCOMPARE(shared1->root, root);
    QCOMPARE(shared1->kind, 1);
    // Root and kind both belong to the key: changing either one gives another cache.
    auto* otherRoot = document->nodeListFor(treeCache, a, 1);
    auto* otherKind = document->nodeListFor(treeCache, root, 2);
    QVERIFY(otherRoot != shared1);
    QVERIFY(otherKind != shared1);
    // Kind 0 is not shared, so the same arguments give a new cache on each call.
    auto* private1 = document->nodeListFor(treeCache, root, 0);
    auto* private2 = document->nodeListFor(treeCache, root, 0);
    QVERIFY(private1 != private2);
    // A cache that only the table holds starts over when it is handed out again.
    {
        ListRef children(root->childNodes());
        QVERIFY(children->item(1));
    }
    // The list above is gone, but shared1 and shared2 still hold the cache, so the same one comes
    // back. It now has three holders here, and the three releases that follow leave it to the
    // table.
    auto* again = document->nodeListFor(treeCache, root, 1);
    QCOMPARE(again, shared1);
    document->releaseNodeList(again);
    for (auto* cache : {shared1, shared2})
        document->releaseNodeList(cache);
    auto* fresh = document->nodeListFor(treeCache, root, 1);
    // The position and length left from earlier use must be gone. This has to be checked before
    // the release, after which the pointer is no longer held here.
    QCOMPARE(fresh->position, static_cast<NodeImpl*>(nullptr));
    QVERIFY(!fresh->hasLength);
    document->releaseNodeList(fresh);
    // Releasing the callers' references leaves the table's own; the document frees those.
    for (auto* cache : {otherRoot, otherKind, private1, private2})
        document->releaseNodeList(cache);
}

void TestNodeLists::staticListNormalize_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("state");

    QTest::newRow("0 changes nothing") << 0 << "c a c b a" << 0;
    QTest::newRow("1 sorts and drops duplicates") << 1 << "a b c" << 2;
    QTest::newRow("2 sorts and drops duplicates") << 2 << "a b c" << 2;
}

void TestNodeLists::staticListNormalize()
{
    QFETCH(int, requested);
    QFETCH(QString, expected);
    QFETCH(int, state);

    DocumentHolder document;
    // The b lies one level deeper than a and c, so sorting has to follow document order and not
    // just compare siblings.
    NodeImpl* root = buildElements(document.get(), QStringLiteral("r(a,x(b),c)"));
    NodeImpl* a = nth(root, QStringLiteral("a"));
    NodeImpl* b = nth(root, QStringLiteral("b"));
    NodeImpl* c = nth(root, QStringLiteral("c"));
    auto* list = new StaticNodeListImpl;
    ListRef held(list);
    // An empty list reports 2, the same state as a sorted one without duplicates. Appending c, a,
    // c, b, a takes it to 0.
    QCOMPARE(list->orderState(), 2);
    for (NodeImpl* n : {c, a, c, b, a})
        list->append(n);
    QCOMPARE(list->orderState(), 0);
    list->normalize(requested);
    QCOMPARE(names(list), expected);
    QCOMPARE(list->orderState(), state);
    // After the first row this does the sorting that 0 left undone. After the other rows the list
    // is already sorted and has to stay as it is.
    list->normalize(1);
    QCOMPARE(names(list), QStringLiteral("a b c"));
    QCOMPARE(list->orderState(), 2);
}

void TestNodeLists::staticListTruncate()
{
    DocumentHolder document;
    NodeImpl* root = buildElements(document.get(), QStringLiteral("r(a,b,c)"));
    auto* list = new StaticNodeListImpl;
    ListRef held(list);
    for (NodeImpl* n = root->firstChild(); n; n = n->nextSibling())
        list->append(n);
    // A detached node kept only by the list goes when the list drops it.
    int code = 0;
    NodeImpl* c = root->lastChild();
    // The list now holds the one reference to c that the test knows of.
    root->removeChild(c, code);
    QCOMPARE(code, 0);
    // Keeps the first entry and drops b and c. The b lives on in the tree, but c may be freed
    // here, so the pointer must not be used again.
    list->truncate(1);
    QCOMPARE(names(list), QStringLiteral("a"));
    QCOMPARE(list->item(1), static_cast<NodeImpl*>(nullptr));
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here,
// after the class definition.
QTEST_MAIN(TestNodeLists)
#include "tst_node_lists.moc"
