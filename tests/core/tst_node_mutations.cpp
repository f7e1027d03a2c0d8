/*
 * Runs insertions, removals and replacements on small trees and checks the resulting tree, the
 * error code, the events sent and the lifetime of the nodes. Page supplies a document holding
 * html(body(a,b,c)), and its text form of the tree is compared before and after an operation. Some
 * tests attach listeners that record events or rearrange the tree in mid-operation, and others use
 * elements that log children-changed notices. The global operator new is replaced for the whole
 * program so that one test can count allocations of a given size. A node that a test looks at
 * after its removal needs a reference taken beforehand.
 */
#include "dom_fixture.h"

#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <new>

using namespace DOM;

// Counts allocations of the size of a mutation event, to show that mutations in a document
// without mutation listeners make no event objects.
static std::atomic<int> g_mutationEventSizedAllocations {0};
// Both variables have constant initializers, so they are ready even for allocations made while
// other static objects are being constructed. They are atomic because operator new may run on any
// thread.
static std::atomic<bool> g_countAllocations {false};

// Replaces the program's ordinary operator new. The default array form forwards here, so new[] is
// covered too.
void* operator new(std::size_t size)
{
    // The size is the one criterion, so another object that happens to be as large is counted as
    // well. The flag should therefore be on just around the calls under test.
    if (g_countAllocations && size == sizeof(MutationEventImpl))
        ++g_mutationEventSizedAllocations;
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // return a valid pointer for size 0. Asking for one byte avoids that.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// Must free with std::free, because the memory came from std::malloc above.
void operator delete(void* p) noexcept
{
    std::free(p);
}

// The compiler may call this sized form where the type is complete, so it has to match the
// replaced operator new too.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// The document owns the tree, while root and body are plain pointers without a reference. A test
// that takes one of them out of the document has to hold it or stop using it.
struct Page {
    Page()
    {
        root = buildTree(document.get(), QStringLiteral("html(body(a,b,c))"));
        int code = 0;
        document->appendChild(root, code);
        body = findNode(root, QStringLiteral("body"));
    }
    NodeImpl* node(const QString& name) { return findNode(root, name); }
    // Makes a listener without a log, so the action is what runs. The last argument of
    // addEventListener is false, so it is no capturing listener and sees events from below as they
    // bubble.
    RecordingListener* listen(EventTargetImpl* target, quint16 id, std::function<void(Event&)> action = {})
    {
        RecordingListener* listener = new RecordingListener(nullptr, QString(), std::move(action));
        target->addEventListener(id, listener, false);
        return listener;
    }
    // Describes the tree from root, so nodes that have left it do not show. The integrity check
    // starts at the document.
    QString tree() const { return describeTree(root); }
    QString integrity() const { return checkTreeIntegrity(document.get()); }

    DocumentHolder document;
    NodeImpl* root;
    NodeImpl* body;
    QStringList log;
};

// An element that hears children-changed notices (as title, select or an SVG group do) and logs each
// it hears; it passes the notice on, as those do.
class HearingElement : public TestElement {
public:
    HearingElement(DocumentImpl* document, const QString& name, QStringList* log)
        : TestElement(document, name)
        , m_log(log)
    {
        // Registers the element for notices on construction, before it has a parent or children,
        // so inserting it later has to make its new ancestors aware of it.
        hearChildrenChanged();
    }
    // Logs before passing the notice on, which is why the nearest hearer comes first in the log.
    void childrenChanged() override
    {
        m_log->append(nodeName().string());
        TestElement::childrenChanged();
    }

private:
    QStringList* m_log;
};

// The notation of buildTree; elements whose name starts with "h" hear children-changed notices.
NodeImpl* buildHearingTree(DocumentImpl* document, const QString& notation, QStringList* log)
{
    return buildTreeWith(
        document, notation,
        [log](DocumentImpl* d, const QString& name) -> NodeImpl* {
            // "html" starts with "h" but is excluded by name. Otherwise the root would hear the
            // changes below it and appear in the expected results. A "head" does become a hearer.
            if (name.startsWith(QLatin1Char('h')) && name != QLatin1String("html"))
                return new HearingElement(d, name, log);
            return new TestElement(d, name);
        },
        [](DocumentImpl* d, const QString& data) -> NodeImpl* { return new TestText(d, data); });
}

QString eventLine(Event& event)
{
    // The target can be null, in which case the line ends after the "@".
    const NodeImpl* target = event.target().handle();
    return event.type().string() + QLatin1Char('@') + (target ? target->nodeName().string() : QString());
}

} // namespace

class NodeMutationsTest : public QObject {
    Q_OBJECT
private slots:
    // A child appended to "target" tells target and every hearing ancestor of it, nearest first, however far up
    // they sit and whether or not the tree is in the document; a hearer the change is not below hears nothing.
    // "removed" names a node taken out of its parent before the append, "extra" a tree appended to the body first.
    void childrenChangedReachesHearers_data()
    {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<bool>("inDocument");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("heard");
        QTest::newRow("the changed node hears") << "html(body(h1(#t)))" << true << ""
                                                << ""
                                                << "h1"
                                                << "h1";
        QTest::newRow("its parent hears") << "html(body(h1(div)))" << true << ""
                                          << ""
                                          << "div"
                                          << "h1";
        QTest::newRow("far above it") << "html(body(h1(div(p(span)))))" << true << ""
                                      << ""
                                      << "span"
                                      << "h1";
        // The append to p passes h2 and then h1 on its way up, hence "h2,h1".
        QTest::newRow("two hearers, nearest first") << "html(body(h1(div(h2(p)))))" << true << ""
                                                    << ""
                                                    << "p"
                                                    << "h2,h1";
        // Both head and h1 are hearers here, but neither lies above p, so the log stays empty.
        QTest::newRow("hearer of text only, beside the change") << "html(head(h1(#t)),body(div(p)))" << true << ""
                                                                << ""
                                                                << "p"
                                                                << "";
        QTest::newRow("outside the document") << "html(body(h1(div(p))))" << false << ""
                                              << ""
                                              << "p"
                                              << "h1";
        // Two h1 elements are in the body, and the first has lost its div. The append to y
        // concerns the second one, so "h1" must appear once.
        QTest::newRow("after the deep child left, another arrives") << "html(body(h1(div(p))))" << true << "h1(x(y))"
                                                                    << "div"
                                                                    << "y"
                                                                    << "h1";
        // Here p left together with div, so the h1 it used to lie in must no longer hear about it.
        QTest::newRow("after the deep child left") << "html(body(h1(div(p))))" << true << ""
                                                   << "div"
                                                   << "p"
                                                   << "";
        QTest::newRow("a hearer inserted with its subtree") << "html(body(div))" << true << "h1(x(y))"
                                                            << ""
                                                            << "y"
                                                            << "h1";
    }
    void childrenChangedReachesHearers()
    {
        QFETCH(QString, tree);
        QFETCH(bool, inDocument);
        QFETCH(QString, extra);
        QFETCH(QString, removed);
        QFETCH(QString, target);
        QFETCH(QString, heard);
        DocumentHolder document;
        QStringList log;
        NodeImpl* root = buildHearingTree(document.get(), tree, &log);
        // This reference lets the rows outside the document work as well, and it is given back in
        // the last line of the test.
        root->ref();
        int code = 0;
        if (inDocument)
            document->appendChild(root, code);
        QCOMPARE(code, 0);
        NodeImpl* extraTree = nullptr;
        if (!extra.isEmpty()) {
            extraTree = buildHearingTree(document.get(), extra, &log);
            extraTree->ref();
            findNode(root, QStringLiteral("body"))->appendChild(extraTree, code);
            QCOMPARE(code, 0);
        }
        // Looked up after the extra tree went in. The reference is taken before removeChild, since
        // the removal may otherwise free the node.
        NodeImpl* gone = removed.isEmpty() ? nullptr : findNode(root, removed);
        if (gone) {
            gone->ref();
            gone->parentNode()->removeChild(gone, code);
            QCOMPARE(code, 0);
        }
        // The target may have left with the removed node, as p does with div, so the detached part
        // is searched when the tree has no match.
        NodeImpl* parent = findNode(root, target);
        if (!parent && gone)
            parent = findNode(gone, target);
        QVERIFY(parent);
        // Building and rearranging the tree can log notices too, so the log is emptied right
        // before the append under test.
        log.clear();
        parent->appendChild(new TestElement(document.get(), QStringLiteral("new")), code);
        QCOMPARE(code, 0);
        QCOMPARE(log.join(QLatin1Char(',')), heard);
        if (gone)
            gone->deref();
        if (extraTree)
            extraTree->deref();
        // Takes the root out of the document first, after which the last deref gives back the
        // test's own hold on it.
        if (inDocument)
            document->removeChild(root, code);
        root->deref();
    }

    void checkOrder_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("child");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<int>("code");
        // The rows pair a code with a kind of refusal: 8 for a null or a node that is not a child
        // of body, 3 for a place the child may not go, 4 for a node of another document and 7 for
        // a read-only parent.
        QTest::newRow("append null") << "append"
                                     << ""
                                     << "" << 8;
        QTest::newRow("append into itself") << "append"
                                            << "body"
                                            << "" << 3;
        QTest::newRow("append an ancestor") << "append"
                                            << "html"
                                            << "" << 3;
        QTest::newRow("append from another document") << "append"
                                                      << "foreign"
                                                      << "" << 4;
        // A document is both the wrong kind of child and foreign to the page. The expected 4 shows
        // that the check for the owning document comes before the one for the place.
        QTest::newRow("append a document") << "append"
                                           << "document"
                                           << "" << 4;
        QTest::newRow("insert before a non-child") << "insert"
                                                   << "x"
                                                   << "html" << 8;
        // Two rules are broken here: html contains body, and html is no child of body. The
        // expected 3 rather than 8 fixes the order of those two checks.
        QTest::newRow("insert an ancestor before a non-child") << "insert"
                                                               << "html"
                                                               << "html" << 3;
        QTest::newRow("replace a non-child") << "replace"
                                             << "x"
                                             << "html" << 8;
        QTest::newRow("replace null") << "replace"
                                      << "x"
                                      << "" << 8;
        QTest::newRow("remove a non-child") << "remove"
                                            << "html"
                                            << "" << 8;
        QTest::newRow("remove null") << "remove"
                                     << ""
                                     << "" << 8;
        QTest::newRow("read-only parent") << "readonly"
                                          << "x"
                                          << "" << 7;
        QTest::newRow("fragment with a refused kind") << "fragment"
                                                      << ""
                                                      << "" << 3;
    }
    void checkOrder()
    {
        QFETCH(QString, operation);
        QFETCH(QString, child);
        QFETCH(QString, reference);
        QFETCH(int, code);
        Page page;
        DocumentHolder other;
        const QString before = page.tree();
        // Held by the test, because the insertions are refused and no parent takes x over.
        NodeImpl* x = new TestElement(page.document.get(), QStringLiteral("x"));
        x->ref();
        NodeImpl* foreign = new TestElement(other.get(), QStringLiteral("foreign"));
        foreign->ref();
        // Turns a name from the row into a node. An empty name gives null, "foreign" and
        // "document" come from the second document, and other names are looked up in the page.
        auto pick = [&](const QString& name) -> NodeImpl* {
            if (name.isEmpty())
                return nullptr;
            if (name == QLatin1String("x"))
                return x;
            if (name == QLatin1String("foreign"))
                return foreign;
            if (name == QLatin1String("document"))
                return other.get();
            return page.node(name);
        };
        // Starts at -1, which no row expects, so a call that leaves the code unset fails the
        // comparison.
        int actual = -1;
        NodeImpl* body = page.body;
        if (operation == QLatin1String("append"))
            QVERIFY(!body->appendChild(pick(child), actual));
        else if (operation == QLatin1String("insert"))
            QVERIFY(!body->insertBefore(pick(child), pick(reference), actual));
        else if (operation == QLatin1String("replace"))
            body->replaceChild(pick(child), pick(reference), actual);
        else if (operation == QLatin1String("remove"))
            body->removeChild(pick(child), actual);
        else if (operation == QLatin1String("readonly")) {
            // The parent under test is inner, a plain element, so its read-only state has to come
            // from the entity reference above it. The addChild call builds this tree without being
            // refused.
            TestEntityReference* entity = new TestEntityReference(page.document.get());
            entity->ref();
            TestElement* inner = new TestElement(page.document.get(), QStringLiteral("inner"));
            entity->addChild(inner);
            QVERIFY(!inner->appendChild(x, actual));
            entity->deref();
        } else if (operation == QLatin1String("fragment")) {
            TestFragment* fragment = new TestFragment(page.document.get());
            fragment->ref();
            // The element would be welcome in an empty document, the text after it would not. If
            // children were moved one by one, the element would already be gone when the text was
            // refused.
            fragment->addChild(new TestElement(page.document.get(), QStringLiteral("ok")));
            fragment->addChild(new TestText(page.document.get(), QStringLiteral("t")));
            int removeCode = -1;
            // A document takes no text: the whole fragment is refused before anything moves.
            page.root->ref();
            page.document->removeChild(page.root, removeCode);
            page.root->deref();
            // With the root released, page.tree() and page.body can no longer be used. This branch
            // therefore does its own checks and cleanup and returns before the shared ones.
            page.root = nullptr;
            QCOMPARE(removeCode, 0);
            QVERIFY(!page.document->appendChild(fragment, actual));
            QCOMPARE(fragment->childNodeCount(), 2ul);
            fragment->deref();
            QCOMPARE(actual, code);
            x->deref();
            foreign->deref();
            return;
        }
        QCOMPARE(actual, code);
        // A refused operation must leave the tree exactly as it was.
        QCOMPARE(page.tree(), before);
        QCOMPARE(page.integrity(), QString());
        x->deref();
        foreign->deref();
    }

    // A nest made the way scripts make one, each new element appended to the last; insertions
    // into its deepest element must still refuse every node the deepest one lies in.
    void hierarchyInDeepNest_data()
    {
        QTest::addColumn<QString>("child");
        QTest::addColumn<int>("code");
        QTest::newRow("the deepest element itself") << "deepest" << 3;
        QTest::newRow("its parent") << "parent" << 3;
        QTest::newRow("the top of the nest") << "top" << 3;
        QTest::newRow("the document's root element") << "html" << 3;
        QTest::newRow("a fragment holding the nest") << "fragment" << 3;
        QTest::newRow("a new element") << "new" << 0;
        QTest::newRow("an element with children elsewhere") << "elsewhere" << 0;
    }
    void hierarchyInDeepNest()
    {
        QFETCH(QString, child);
        QFETCH(int, code);
        Page page;
        DocumentImpl* document = page.document.get();
        // One row builds the nest in this fragment and the others build it in the body. It is held
        // in both cases so that the cleanup is the same.
        TestFragment* fragment = new TestFragment(document);
        fragment->ref();
        const bool inFragment = child == QLatin1String("fragment");
        NodeImpl* top = new TestElement(document, QStringLiteral("top"));
        int actual = -1;
        (inFragment ? static_cast<NodeImpl*>(fragment) : page.body)->appendChild(top, actual);
        QCOMPARE(actual, 0);
        NodeImpl* last = top;
        // Appends from the top down, so each new element goes into one that already has its
        // parents. With top the nest is 51 elements deep.
        for (int i = 0; i < 50; ++i) {
            NodeImpl* next = new TestElement(document, QStringLiteral("level"));
            last->appendChild(next, actual);
            QCOMPARE(actual, 0);
            last = next;
        }
        NodeImpl* elsewhere = page.node(QStringLiteral("a"));
        elsewhere->appendChild(new TestElement(document, QStringLiteral("inner")), actual);
        NodeImpl* added = new TestElement(document, QStringLiteral("new"));
        // Rows that pick another node leave this one without a parent, so the test holds it and
        // frees it at the end.
        added->ref();
        NodeImpl* picked = child == QLatin1String("deepest") ? last
            : child == QLatin1String("parent")               ? last->parentNode()
            : child == QLatin1String("top")                  ? top
            : child == QLatin1String("html")                 ? page.root
            : inFragment                                     ? static_cast<NodeImpl*>(fragment)
            : child == QLatin1String("new")                  ? added
                                                             : elsewhere;
        // Null for the fragment and for the new element. The other picked nodes have a parent,
        // which a refusal must not change.
        NodeImpl* parentBefore = picked->parentNode();
        const QString before = page.tree();
        // In the "elsewhere" row this moves a, together with its child inner, from the body into
        // the deepest element. That is allowed because the deepest element does not lie in a.
        NodeImpl* result = last->appendChild(picked, actual);
        QCOMPARE(actual, code);
        if (code) {
            QVERIFY(!result);
            QCOMPARE(picked->parentNode(), parentBefore);
            QCOMPARE(page.tree(), before);
            QVERIFY(!last->firstChild());
        } else {
            QCOMPARE(result, picked);
            QCOMPARE(last->lastChild(), picked);
        }
        QCOMPARE(page.integrity(), QString());
        added->deref();
        fragment->deref();
    }

    void noOpCases()
    {
        Page page;
        // DOMSubtreeModified bubbles, so one listener on the document notices a change anywhere in
        // the page.
        page.listen(page.document.get(), DOMSUBTREEMODIFIED_EVENT, [&](Event& event) { page.log << eventLine(event); });
        int code = -1;
        NodeImpl* a = page.node(QStringLiteral("a"));
        NodeImpl* b = page.node(QStringLiteral("b"));
        NodeImpl* c = page.node(QStringLiteral("c"));
        // The c is already last, a already stands before b, and b is then put before itself and
        // replaced by itself. These calls must succeed and return the child where they return one,
        // without removing and inserting it again.
        QCOMPARE(page.body->appendChild(c, code), c);
        QCOMPARE(page.body->insertBefore(a, b, code), a);
        QCOMPARE(page.body->insertBefore(b, b, code), b);
        page.body->replaceChild(b, b, code);
        QCOMPARE(code, 0);
        TestFragment* empty = new TestFragment(page.document.get());
        empty->ref();
        QCOMPARE(page.body->appendChild(empty, code), static_cast<NodeImpl*>(empty));
        // An empty fragment is returned but not closed, in contrast to one whose children have
        // been moved out.
        QVERIFY(!empty->closed());
        empty->deref();
        QCOMPARE(page.log, QStringList());
        QCOMPARE(page.tree(), QStringLiteral("html(body(a,b,c))"));
    }

    void moveWithinOneParentSendsBothSequences()
    {
        Page page;
        NodeImpl* c = page.node(QStringLiteral("c"));
        for (quint16 id : {DOMNODEREMOVED_EVENT, DOMNODEINSERTED_EVENT, DOMNODEREMOVEDFROMDOCUMENT_EVENT,
                 DOMNODEINSERTEDINTODOCUMENT_EVENT})
            c->addEventListener(id, new RecordingListener(&page.log, QStringLiteral("c")), false);
        for (quint16 id : {DOMNODEREMOVED_EVENT, DOMNODEINSERTED_EVENT, DOMSUBTREEMODIFIED_EVENT})
            page.body->addEventListener(id, new RecordingListener(&page.log, QStringLiteral("body")), false);
        int code = -1;
        // The move counts as a full removal followed by a full insertion, so the log has four
        // lines for one and four for the other, with a DOMSubtreeModified closing each half. Lines
        // ending in 2 come from the event's own target and those ending in 3 from bubbling, as
        // with body hearing what was sent to c.
        QCOMPARE(page.body->insertBefore(c, page.node(QStringLiteral("a")), code), c);
        QCOMPARE(code, 0);
        QCOMPARE(page.tree(), QStringLiteral("html(body(c,a,b))"));
        // Both DOMNodeRemoved and DOMNodeInserted bubble to the parent; the *Document events do not.
        QCOMPARE(page.log,
            QStringList({"c:DOMNodeRemoved:2", "body:DOMNodeRemoved:3", "c:DOMNodeRemovedFromDocument:2",
                "body:DOMSubtreeModified:2", "c:DOMNodeInserted:2", "body:DOMNodeInserted:3",
                "c:DOMNodeInsertedIntoDocument:2", "body:DOMSubtreeModified:2"}));
        QVERIFY(c->inDocument());
    }

    void insertionFromOutsideTheDocumentReachesTheParent()
    {
        Page page;
        page.body->addEventListener(
            DOMNODEINSERTED_EVENT, new RecordingListener(&page.log, QStringLiteral("body")), false);
        // The tree is built before it has a place in the document, so the append has to mark the
        // inner y as in the document too, not just x.
        NodeImpl* fresh = buildTree(page.document.get(), QStringLiteral("x(y)"));
        int code = -1;
        page.body->appendChild(fresh, code);
        QCOMPARE(page.log, QStringList({"body:DOMNodeInserted:3"}));
        QVERIFY(fresh->firstChild()->inDocument());

        // Under a parent outside the document the event stays at the node.
        NodeImpl* loose = new TestElement(page.document.get(), QStringLiteral("loose"));
        loose->ref();
        loose->addEventListener(
            DOMNODEINSERTED_EVENT, new RecordingListener(&page.log, QStringLiteral("loose")), false);
        loose->appendChild(new TestElement(page.document.get(), QStringLiteral("z")), code);
        // Still the one line from the body: the listener on loose has added nothing.
        QCOMPARE(page.log.size(), 1);
        QVERIFY(!loose->firstChild()->inDocument());
        loose->deref();
    }

    void replaceByOwnNextSibling()
    {
        Page page;
        int code = -1;
        NodeImpl* a = page.node(QStringLiteral("a"));
        // Held so that its state can be checked after it has left the tree.
        a->ref();
        // The new child b is also the next sibling of the child it replaces. A place remembered as
        // "before b" would be lost when b itself is taken out, yet b has to end up before c.
        page.body->replaceChild(page.node(QStringLiteral("b")), a, code);
        QCOMPARE(code, 0);
        QCOMPARE(page.tree(), QStringLiteral("html(body(b,c))"));
        QVERIFY(!a->parentNode() && !a->inDocument());
        a->deref();
        QCOMPARE(page.integrity(), QString());
    }

    void fragmentInsertion()
    {
        Page page;
        TestFragment* fragment = new TestFragment(page.document.get());
        fragment->ref();
        fragment->addChild(new TestElement(page.document.get(), QStringLiteral("x")));
        fragment->addChild(new TestElement(page.document.get(), QStringLiteral("y")));
        int code = -1;
        // The fragment itself is returned, but its children are what goes in: x and y land before
        // b in their own order.
        QCOMPARE(
            page.body->insertBefore(fragment, page.node(QStringLiteral("b")), code), static_cast<NodeImpl*>(fragment));
        QCOMPARE(page.tree(), QStringLiteral("html(body(a,x,y,b,c))"));
        QVERIFY(!fragment->firstChild());
        QVERIFY(fragment->closed());
        QVERIFY(page.node(QStringLiteral("y"))->inDocument());
        fragment->deref();
    }

    void documentElementCanBeReplaced()
    {
        Page page;
        NodeImpl* newRoot = new TestElement(page.document.get(), QStringLiteral("svg"));
        newRoot->ref();
        int code = -1;
        NodeImpl* old = page.root;
        // The document gives up its hold on the old root during the replacement, so the test keeps
        // one while page.root still points there.
        old->ref();
        // The document takes one root element, as the refusal of second below shows. Replacing
        // must therefore not count the old root, which is about to leave, as standing in the way.
        page.document->replaceChild(newRoot, old, code);
        QCOMPARE(code, 0);
        QCOMPARE(page.document->documentElement(), newRoot);
        NodeImpl* second = new TestElement(page.document.get(), QStringLiteral("second"));
        second->ref();
        QVERIFY(!page.document->appendChild(second, code));
        QCOMPARE(code, 3);
        second->deref();
        old->deref();
        newRoot->deref();
    }

    void noEventObjectsWithoutListeners()
    {
        Page page;
        page.listen(page.body, CLICK_EVENT); // not a mutation listener: the mask stays clear
        // Created before counting starts, so its own allocation cannot disturb the result.
        NodeImpl* x = new TestElement(page.document.get(), QStringLiteral("x"));
        int code = 0;
        g_mutationEventSizedAllocations = 0;
        g_countAllocations = true;
        page.body->appendChild(x, code);
        // The x is already in the body, so this call removes and inserts it. Together with the
        // calls around it, the plain append, the move and the plain removal are covered.
        page.body->insertBefore(x, page.node(QStringLiteral("a")), code);
        page.body->removeChild(page.node(QStringLiteral("b")), code);
        // Switched off before the comparison, because a failing QCOMPARE returns from the test and
        // would leave counting on for the tests that follow.
        g_countAllocations = false;
        QCOMPARE(int(g_mutationEventSizedAllocations), 0);

        page.listen(page.body, DOMNODEINSERTED_EVENT);
        g_countAllocations = true;
        // This moves x from the front of the body to its end, so it is a removal and an insertion.
        // One allocation is expected, because a listener exists for the insertion event alone. The
        // counter was not reset, but it stood at 0.
        page.body->appendChild(x, code);
        g_countAllocations = false;
        QCOMPARE(int(g_mutationEventSizedAllocations), 1);
    }

    void lifetime()
    {
        NodeImpl* child;
        DocumentImpl* documentPointer;
        {
            DocumentHolder document;
            documentPointer = document.get();
            NodeImpl* parent = buildTree(document.get(), QStringLiteral("div(span,#t)"));
            parent->ref();
            child = parent->firstChild();
            // The child needs a reference of its own, since giving up the parent below frees it
            // together with the children nobody else holds.
            child->ref();
            parent->deref(); // the parent goes; the child held here stays
            QVERIFY(!child->parentNode());
            QVERIFY(!child->nextSibling() && !child->previousSibling());
            QCOMPARE(child->document(), documentPointer);
        }
        // The node keeps its document alive after the last outside reference went.
        QCOMPARE(child->document(), documentPointer);
        // The one remaining count belongs to child. The document may be used through
        // documentPointer just as long as that node is held.
        QCOMPARE(documentPointer->ownNodeRefCount(), 1u);
        child->deref(); // frees the node and then the document (checked by the sanitizers)
    }

    void documentDropsItsTreeWhenReleased()
    {
        // Made without a holder, so that the test decides when the last outside reference goes.
        DocumentImpl* document = new DocumentImpl;
        document->ref();
        NodeImpl* root = buildTree(document, QStringLiteral("html(body(p))"));
        int code = 0;
        document->appendChild(root, code);
        NodeImpl* p = findNode(root, QStringLiteral("p"));
        p->ref();
        // From here on the document lives through p alone, and the pointer stays usable until p is
        // released.
        document->deref();
        // The tree went with the last outside reference; the node held here keeps the document.
        QVERIFY(!document->firstChild());
        QVERIFY(p->document() == document);
        p->deref();
    }

    void removeChildrenAndAddChild()
    {
        Page page;
        // Attaches the tree so that removeChildren has something to detach. Without this the check
        // of attached() below would prove nothing.
        page.root->attach();
        NodeImpl* a = page.node(QStringLiteral("a"));
        a->ref();
        static_cast<NodeBaseImpl*>(page.body)->removeChildren();
        QVERIFY(!page.body->firstChild() && !page.body->lastChild());
        QVERIFY(!a->parentNode() && !a->attached() && !a->inDocument());
        a->deref();

        NodeImpl* tree = buildTree(page.document.get(), QStringLiteral("x(y)"));
        // For an element addChild returns the node just added, while for the text further down it
        // returns the parent, body.
        QCOMPARE(page.body->addChild(tree), tree);
        QVERIFY(tree->inDocument());
        QVERIFY(!tree->firstChild()->inDocument()); // the parser marks only the added node
        QCOMPARE(page.body->addChild(new TestText(page.document.get(), QStringLiteral("t"))), page.body);
    }

    void setChangedNeedsAttachment()
    {
        Page page;
        NodeImpl* a = page.node(QStringLiteral("a"));
        // On a node that is not attached the request is dropped: neither the node, its parent nor
        // the document takes note of it.
        a->setChanged(true);
        QVERIFY(!a->changed() && !page.body->hasChangedChild());
        QVERIFY(!page.document->inChangedList());
        page.root->attach();
        a->setChanged(true);
        // The mark on a has to reach its ancestors and put the document on the list of changed
        // ones, not just set a flag on a.
        QVERIFY(a->changed() && page.body->hasChangedChild() && page.root->hasChangedChild());
        QVERIFY(page.document->inChangedList());
        DocumentImpl::updateDocumentsRendering();
        QVERIFY(!page.document->inChangedList());
        a->setChanged(true); // can be scheduled again
        QVERIFY(page.document->inChangedList());
        // Empties the list again, so this document is no longer on it when the page goes away.
        DocumentImpl::updateDocumentsRendering();
    }

    void removeOnNodes()
    {
        Page page;
        NodeImpl* loose = new TestElement(page.document.get(), QStringLiteral("loose"));
        loose->ref();
        int code = 0;
        // A node without a parent cannot be removed and gives 3. The later call on a has to set
        // the code back to 0.
        loose->remove(code);
        QCOMPARE(code, 3);
        NodeImpl* a = page.node(QStringLiteral("a"));
        a->ref();
        a->remove(code);
        QCOMPARE(code, 0);
        QCOMPARE(page.tree(), QStringLiteral("html(body(b,c))"));
        a->deref();
        loose->deref();
        QCOMPARE(page.body->childNodeCount(), 2ul);
        // With two children left, index 2 is the first past the end and gives null.
        QVERIFY(!page.body->childNode(2));
    }

    // Listeners that rearrange the tree in the middle of a mutation.
    void reentrantListeners_data()
    {
        // The rows start from html(body(a,b,c),holder(x)). When replaceChild runs, b is removed
        // before x is taken from holder, so a replacement that fails leaves x where it was. When
        // insertBefore fails, x has already left holder and disappears from the tree unless the
        // listener puts it somewhere.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("eventId");
        QTest::addColumn<QString>("listenerMoves");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("tree");
        // insertBefore(x, b), where x is first taken from its holder; the listener acts on the removal.
        QTest::newRow("insert: reference child removed")
            << "insert" << int(DOMNODEREMOVED_EVENT) << "remove b" << 8 << "html(body(a,c),holder)";
        QTest::newRow("insert: reference child moved")
            << "insert" << int(DOMNODEREMOVED_EVENT) << "b to holder" << 8 << "html(body(a,c),holder(b))";
        QTest::newRow("insert: new child put back")
            << "insert" << int(DOMSUBTREEMODIFIED_EVENT) << "x to html" << 8 << "html(body(a,b,c),holder,x)";
        QTest::newRow("insert: parent moved into new child")
            << "insert" << int(DOMNODEREMOVED_EVENT) << "body into x" << 3 << "html(holder)";
        // replaceChild(x, b); the listener acts on the removal of b.
        QTest::newRow("replace: both neighbours moved")
            << "replace" << int(DOMNODEREMOVED_EVENT) << "a and c to holder" << 8 << "html(body,holder(x,a,c))";
        QTest::newRow("replace: previous neighbour moved")
            << "replace" << int(DOMNODEREMOVED_EVENT) << "a to holder" << 0 << "html(body(x,c),holder(a))";
        QTest::newRow("replace: old child taken away")
            << "replace" << int(DOMNODEREMOVED_EVENT) << "b to holder" << 8 << "html(body(a,c),holder(x,b))";
        // removeChild(b)
        QTest::newRow("remove: child removed by listener")
            << "remove" << int(DOMNODEREMOVED_EVENT) << "remove b" << 8 << "html(body(a,c),holder(x))";
        QTest::newRow("remove: child put back into the document")
            << "remove" << int(DOMSUBTREEMODIFIED_EVENT) << "b to html once" << 0 << "html(body(a,c),holder(x),b)";
    }
    void reentrantListeners()
    {
        QFETCH(QString, operation);
        QFETCH(int, eventId);
        QFETCH(QString, listenerMoves);
        QFETCH(int, code);
        QFETCH(QString, tree);
        Page page;
        int ignored = 0;
        NodeImpl* holder = new TestElement(page.document.get(), QStringLiteral("holder"));
        page.root->appendChild(holder, ignored);
        NodeImpl* x = new TestElement(page.document.get(), QStringLiteral("x"));
        holder->appendChild(x, ignored);
        NodeImpl* a = page.node(QStringLiteral("a"));
        NodeImpl* b = page.node(QStringLiteral("b"));
        NodeImpl* c = page.node(QStringLiteral("c"));
        // The listener's own moves send the same kinds of events, so without this flag it would
        // call itself again. It is set before the first move for that reason.
        bool done = false;
        // Listens on the document, which the bubbling events reach wherever in the page the change
        // takes place.
        page.listen(page.document.get(), quint16(eventId), [&](Event&) {
            if (done)
                return;
            done = true;
            // The listener has its own code, so that its moves cannot overwrite the result of the
            // outer operation.
            int inner = 0;
            if (listenerMoves == QLatin1String("remove b"))
                page.body->removeChild(b, inner);
            else if (listenerMoves == QLatin1String("b to holder"))
                holder->appendChild(b, inner);
            else if (listenerMoves == QLatin1String("x to html"))
                page.root->appendChild(x, inner);
            else if (listenerMoves == QLatin1String("body into x")) {
                // The body goes into x while x is being taken from holder. Inserting x into body
                // afterwards would close a circle, so the outer call has to check the hierarchy
                // again and give 3.
                page.root->removeChild(page.body, inner);
                x->appendChild(page.body, inner);
            } else if (listenerMoves == QLatin1String("a and c to holder")) {
                // With a and c both gone, nothing in the body marks where b stood, and the
                // replacement fails with 8. When a alone moves, c still marks the place and x goes
                // in before it.
                holder->appendChild(a, inner);
                holder->appendChild(c, inner);
            } else if (listenerMoves == QLatin1String("a to holder"))
                holder->appendChild(a, inner);
            else if (listenerMoves == QLatin1String("b to html once"))
                page.root->appendChild(b, inner);
        });
        // After this operation the test goes on from page.root and the document, because a node
        // that left the tree, even body, may have been freed.
        int actual = -1;
        if (operation == QLatin1String("insert"))
            page.body->insertBefore(x, b, actual);
        else if (operation == QLatin1String("replace"))
            page.body->replaceChild(x, b, actual);
        else
            page.body->removeChild(b, actual);
        QCOMPARE(actual, code);
        QCOMPARE(page.integrity(), QString());
        QCOMPARE(page.tree(), tree);
        // In-document flags follow the tree.
        for (NodeImpl* n = page.document.get(); n; n = n->traverseNextNode())
            QVERIFY2(n->inDocument(), qPrintable(n->nodeName().string()));
        // Whatever left the tree without a holder was freed (the sanitizers check the rest).
    }
};

// The moc output below has to follow the definition of the Q_OBJECT class in this .cpp file.
QTEST_MAIN(NodeMutationsTest)
#include "tst_node_mutations.moc"
