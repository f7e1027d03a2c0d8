/*
 * Tests document nodes together with their renderers: attaching and detaching, state flags, style
 * comparison, rules for children and key events. The rendering tests build a RenderedPage, attach
 * its document and then read the log, in which the boxes record the children they get and their
 * own end, or look at the renderers directly. When something is set up matters: state set before
 * the attach has to be carried over to the new renderer, while a node inserted afterwards is
 * attached by the insertion. The remaining tests need no render tree and use a bare document.
 */
#include "dom_fixture.h"

#include "core/key_event_impl.h"
#include "style/css_style_selector.h"

#include <QKeyEvent>
#include <QtTest>

using namespace DOM;

namespace {

// An html(body) tree whose elements make logging boxes; the document's attach builds the render
// tree under its root object.
struct RenderedPage {
    // Leaves the tree unattached, so a test can still set flags or add children before it attaches
    // the document.
    RenderedPage()
    {
        html = new RenderedElement(document.get(), QStringLiteral("html"), &log);
        body = new RenderedElement(document.get(), QStringLiteral("body"), &log);
        html->addChild(body);
        int code = 0;
        document->appendChild(html, code);
    }
    // Detaches while all members still exist. They are destroyed in reverse order, log before
    // document, so a box that lived on until the document went could write its "destroyed" entry
    // into a list that is already gone. A test that never attached the document has nothing to
    // undo here.
    ~RenderedPage()
    {
        if (document->attached())
            document->detach();
    }
    orvel::RenderObject* root() const { return document->renderer(); }
    DocumentHolder document;
    QStringList log;
    // Plain pointers to nodes that the tree holds. They are good only as long as the nodes stay in
    // it.
    RenderedElement* html;
    RenderedElement* body;
};

// Attached, it first attaches the element two siblings on, as an element that needs a neighbour's box before its own
// would; that one then makes no second renderer when its own turn comes.
class RendersLaterSiblingFirst : public RenderedElement {
public:
    using RenderedElement::RenderedElement;
    void attach() override
    {
        // Either sibling may be missing, as for the last two children of a parent; the element
        // then attaches like a plain RenderedElement.
        if (NodeImpl* later = nextSibling() ? nextSibling()->nextSibling() : nullptr)
            later->attach();
        RenderedElement::attach();
    }
};

// The counterpart of RendersLaterSiblingFirst. Its attach can run twice, once called by the
// earlier sibling and once in its own turn; the check for a renderer keeps the first box, so the
// log has a single entry for it.
class RenderedOnce : public RenderedElement {
public:
    using RenderedElement::RenderedElement;
    void attach() override
    {
        if (!renderer())
            createRendererIfNeeded();
        // Goes past RenderedElement::attach, since the renderer has been dealt with above.
        NodeBaseImpl::attach();
    }
};

// Returns the style with one reference taken for the caller, who has to end with deref().
orvel::RenderStyle* style(int display, int position = 0)
{
    orvel::RenderStyle* s = newStyle(display, position);
    s->ref();
    return s;
}

} // namespace

class NodeBaseTest : public QObject {
    Q_OBJECT
private slots:
    // Attaching computes styles, and the style selector reads the default sheets.
    void initTestCase()
    {
        orvel::CSSStyleSelector::setDataDirectory(qEnvironmentVariable("ORVEL_SOURCE_DIR") + QStringLiteral("/data"));
    }

    // Notices and teardown of a very deep tree run in loops: no depth exhausts the stack.
    void deepTreesNeedNoStack()
    {
        DocumentHolder document;
        const int depth = 200000;
        // Built from the leaf up, so that each append tells only the one new ancestor.
        NodeImpl* leaf = new TestElement(document.get(), QStringLiteral("leaf"));
        NodeImpl* top = leaf;
        // The test holds one reference on the topmost node at any time. The new parent gets its
        // reference before the append, and the old top loses the test's one only afterwards, when
        // its parent keeps it alive.
        top->ref();
        for (int i = 0; i < depth; ++i) {
            NodeImpl* parent = new TestElement(document.get(), QStringLiteral("e"));
            parent->ref();
            int code = 0;
            parent->appendChild(top, code);
            QCOMPARE(code, 0);
            top->deref();
            top = parent;
        }
        // The notice of this append climbs all 200,000 ancestors.
        int code = 0;
        leaf->appendChild(new TestText(document.get(), QStringLiteral("x")), code);
        QCOMPARE(code, 0);
        QCOMPARE(leaf->firstChild()->nodeValue().string(), QStringLiteral("x"));
        // The 200,000 parents, the leaf and its text make up the count. The test's only remaining
        // reference is on top, so dropping it sets off the whole teardown.
        top->deref(); // frees all 200,002 nodes
    }

    void attachBuildsRenderersInOrder()
    {
        RenderedPage page;
        page.document->attach();
        QVERIFY(page.html->attached() && page.body->attached() && page.document->attached());
        // A logging box records the children it gets. The root object is not such a box, so the
        // arrival of html leaves no entry.
        QCOMPARE(page.log, QStringList({"html got body"}));
        QVERIFY(page.root()->isCanvasObject());
        QCOMPARE(page.root()->firstChildRenderer(), page.html->renderer());
        QVERIFY(page.body->renderer());

        // An element inserted under an attached parent is attached at once, before the sibling
        // that already has a renderer.
        page.log.clear();
        RenderedElement* head = new RenderedElement(page.document.get(), QStringLiteral("head"), &page.log);
        int code = 0;
        page.html->insertBefore(head, page.body, code);
        QVERIFY(head->attached());
        QVERIFY(head->closed());
        QCOMPARE(page.log, QStringList({"html got head before body"}));

        page.log.clear();
        // Read after the insertion, so that the rise checked below can come only from the removal.
        const quint32 version = page.document->treeVersion(0);
        page.html->removeChild(head, code);
        QCOMPARE(page.log, QStringList({"head destroyed"}));
        QVERIFY(page.document->treeVersion(0) > version);
    }

    // The children of one parent attached together: each renderer goes before the renderer of any later sibling
    // that already has one, however it got it.
    void attachPlacesRenderersBeforeLaterRenderedSiblings_data()
    {
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("in order") << QStringList({"a", "b", "c"})
                                  << QStringList({"html got body", "body got a", "body got b", "body got c"});
        // "b!" renders the child two on ("d") before itself.
        QTest::newRow("a later sibling rendered first")
            << QStringList({"a", "b!", "c", "d"})
            << QStringList({"html got body", "body got a", "body got d", "body got b before d", "body got c before d"});
        // Here c is made before anything else, so both a and b have to be placed before it.
        QTest::newRow("the last sibling rendered first")
            << QStringList({"a!", "b", "c"})
            << QStringList({"html got body", "body got c", "body got a before c", "body got b before c"});
    }
    void attachPlacesRenderersBeforeLaterRenderedSiblings()
    {
        QFETCH(QStringList, children);
        QFETCH(QStringList, expected);
        RenderedPage page;
        for (const QString& name : children) {
            NodeImpl* child;
            // The mark selects the class and is cut off the name, so "b!" appears as "b" in the
            // log and in the tree.
            if (name.endsWith(QLatin1Char('!')))
                child = new RendersLaterSiblingFirst(page.document.get(), name.chopped(1), &page.log);
            else
                child = new RenderedOnce(page.document.get(), name, &page.log);
            page.body->addChild(child);
        }
        page.document->attach();
        QCOMPARE(page.log, expected);
        // The render tree follows the document order.
        QStringList order;
        // The log tells where each box was asked to go, this walk where it ended up. The cast
        // needs the children of body to make TestRenderObject boxes, as both classes used above
        // do.
        for (orvel::RenderObject* o = page.body->renderer()->firstChildRenderer(); o; o = o->nextSibling())
            order << static_cast<TestRenderObject*>(o)->name();
        QStringList names;
        for (NodeImpl* n = page.body->firstChild(); n; n = n->nextSibling())
            names << n->nodeName().string();
        QCOMPARE(order, names);
    }

    void attachSkipsRefusedOrHiddenRenderers()
    {
        {
            RenderedPage page;
            page.document->attach();
            // This box now turns down children, so head must stay without a renderer.
            static_cast<TestRenderObject*>(page.html->renderer())->accepting = false;
            auto* head = new RenderedElement(page.document.get(), QStringLiteral("head"), &page.log);
            int code = 0;
            page.html->insertBefore(head, page.body, code);
            QVERIFY(!head->renderer());
            // Being attached and having a renderer are separate states: a node whose box was
            // refused has still been attached.
            QVERIFY(head->attached());
        }
        RenderedPage page;
        page.document->attach();
        // Takes down html and body only. The document stays attached, so its root object is still
        // there to be given the display-none style.
        page.html->detach();
        QVERIFY(!page.html->renderer() && !page.body->renderer());
        orvel::RenderStyle* none = style(orvel::RenderStyle::DisplayNone);
        page.root()->setStyle(none);
        none->deref();
        // The elements' rule is seen under the display-none root directly.
        page.html->attach();
        // The document element always gets a renderer; its child under display none does not.
        QVERIFY(page.html->renderer());
        QVERIFY(!page.body->renderer());
    }

    void rectangleFromTheRenderer()
    {
        RenderedPage page;
        QCOMPARE(page.body->getRect(), QRect()); // no renderer: left 0, top 0, right -1, bottom -1
        QCOMPARE(page.body->getRect().right(), -1);
        page.document->attach();
        // Edges are inclusive: right = left + width - 1, bottom = top + height + extras - 1.
        const QRect rect = page.body->getRect();
        // With the box at 11, 22, a size of 30 by 40 and extras of 3 and 4, the right edge is 40
        // and the bottom edge 68.
        QCOMPARE(rect.left(), 11);
        QCOMPARE(rect.top(), 22);
        QCOMPARE(rect.right(), 11 + 30 - 1);
        QCOMPARE(rect.bottom(), 22 + 40 + 3 + 4 - 1);
        // The renderer is still there, yet the result is the same empty rectangle as without one.
        static_cast<TestRenderObject*>(page.body->renderer())->positioned = false;
        QCOMPARE(page.body->getRect(), QRect());
        QCOMPARE(page.body->caretMaxOffset(), 5L);
        QCOMPARE(page.html->caretMaxOffset(), 5L);
        QVERIFY(!page.body->isInline());
        QVERIFY(!page.body->isEditableBlock());
    }

    void hoveredNodeAttachesWithMouseInside()
    {
        RenderedPage page;
        // Set while body has no renderer that could take the flag, so attaching has to pass the
        // state on. It goes to the box of the hovered node alone, not to that of its parent.
        page.body->setHovered(true);
        page.document->attach();
        QVERIFY(page.body->renderer()->flag(orvel::RenderObject::IsUnderMouse));
        QVERIFY(!page.html->renderer()->flag(orvel::RenderObject::IsUnderMouse));
    }

    void containerStateFlags()
    {
        RenderedPage page;
        page.document->attach();
        // Settles what the attach left pending, so that the marks checked next come from setFocus.
        DocumentImpl::updateDocumentsRendering();
        page.body->setFocus(true);
        // One call shows on three levels: body is changed, html knows of a changed child, and the
        // document is in the list of changed ones.
        QVERIFY(page.body->focused() && page.body->changed() && page.html->hasChangedChild());
        QVERIFY(page.document->inChangedList());
        DocumentImpl::updateDocumentsRendering();
        page.body->setChanged(false);
        // Unlike setFocus, these two calls leave the node unmarked here, and the document stays
        // out of the changed list.
        page.body->setActive(true);
        page.body->setHovered(true);
        QVERIFY(page.body->active() && page.body->hovered());
        QVERIFY(!page.body->changed());
        QVERIFY(!page.document->inChangedList());
    }

    // A display of -1 stands for a missing style. The results are 0 for equal styles, 1 for a
    // non-inherited difference, 2 for an inherited one, and 3 for another display or position or
    // for added content.
    void styleChangeKind_data()
    {
        QTest::addColumn<int>("oldDisplay");
        QTest::addColumn<int>("newDisplay");
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("expected");
        // change: 0 none, 1 non-inherited, 2 inherited, 3 position, 4 content, 5 pseudo 2, 6 pseudo 4, 7 pseudo 1
        QTest::newRow("both missing") << -1 << -1 << 0 << 2;
        QTest::newRow("one missing, shown") << -1 << 1 << 0 << 3;
        // When just one style exists, its display decides: a shown one gives 3, display none gives
        // 2, the same as no style on either side.
        QTest::newRow("one missing, none") << -1 << 16 << 0 << 2;
        QTest::newRow("equal") << 1 << 1 << 0 << 0;
        QTest::newRow("display") << 1 << 0 << 0 << 3;
        QTest::newRow("position") << 1 << 1 << 3 << 3;
        QTest::newRow("non-inherited") << 1 << 1 << 1 << 1;
        QTest::newRow("inherited") << 1 << 1 << 2 << 2;
        QTest::newRow("content appears") << 1 << 1 << 4 << 3;
        QTest::newRow("pseudo 2") << 1 << 1 << 5 << 3;
        QTest::newRow("pseudo 4") << 1 << 1 << 6 << 1;
        QTest::newRow("pseudo 1") << 1 << 1 << 7 << 1;
    }
    void styleChangeKind()
    {
        QFETCH(int, oldDisplay);
        QFETCH(int, newDisplay);
        QFETCH(int, change);
        QFETCH(int, expected);
        orvel::RenderStyle* a = oldDisplay >= 0 ? style(oldDisplay) : nullptr;
        orvel::RenderStyle* b = newDisplay >= 0 ? style(newDisplay) : nullptr;
        // Only b is altered; a stays the plain style to compare with. Cases 1 to 7 use b without a
        // check, so a row with a change needs a newDisplay of 0 or more.
        switch (change) {
        case 1:
            b->setMarginTop(orvel::Length(4, orvel::Fixed));
            break;
        case 2:
            b->setColor(Qt::red);
            break;
        case 3:
            b->setPosition(2);
            break;
        case 4:
            b->appendTextContent(DOMString("x"));
            break;
        case 5:
        case 6:
        case 7: {
            // Changes 5, 6 and 7 become the pseudo kinds 2, 4 and 1. Only kind 2 is expected to
            // raise the result to 3; the others give 1.
            const int kind = change == 5 ? 2 : change == 6 ? 4 : 1;
            b->obtainPseudoStyle(kind);
            break;
        }
        }
        QCOMPARE(NodeImpl::styleChangeKind(a, b), expected);
        if (a)
            a->deref();
        if (b)
            b->deref();
    }

    // The numbers are the DOM's node types. The answer for an element, type 1, depends on what the
    // document holds already: a first one is allowed, a second one is not.
    void documentChildTypes_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("first element") << "" << 1 << true;
        QTest::newRow("second element") << "e" << 1 << false;
        QTest::newRow("comment") << "e" << 8 << true;
        QTest::newRow("processing instruction") << "e" << 7 << true;
        QTest::newRow("text") << "" << 3 << false;
        QTest::newRow("fragment") << "" << 11 << false;
        QTest::newRow("document") << "" << 9 << false;
    }
    void documentChildTypes()
    {
        QFETCH(QString, existing);
        QFETCH(int, type);
        QFETCH(bool, allowed);
        DocumentHolder document;
        if (!existing.isEmpty())
            document->addChild(new TestElement(document.get(), existing));
        QCOMPARE(document->childTypeAllowed(ushort(type)), allowed);
    }

    void documentElementCacheFollowsTheChildren()
    {
        DocumentHolder document;
        int code = 0;
        NodeImpl* root = new TestElement(document.get(), QStringLiteral("root"));
        document->appendChild(root, code);
        // Asking here gives the document an answer it could remember. Without this call the check
        // after the removal would not show whether a remembered element is dropped. The test holds
        // no reference on root, so it leaves the pointer alone once the node is removed.
        QCOMPARE(document->documentElement(), root);
        document->removeChild(root, code);
        QVERIFY(!document->documentElement());
    }

    void destroyedDocumentLeavesTheChangedList()
    {
        {
            RenderedPage page;
            page.document->attach();
            page.body->setChanged(true);
            QVERIFY(DocumentImpl::changedDocuments().contains(page.document.get()));
        }
        // The list is shared by all documents and outlives this one. Asking for an empty list also
        // means that earlier tests must have left no document in it.
        QVERIFY(DocumentImpl::changedDocuments().isEmpty());
    }

    void readOnlyAndChildAccess()
    {
        DocumentHolder document;
        TestEntityReference* entity = new TestEntityReference(document.get());
        // The entity reference is not put into the document, so the test's own reference keeps it
        // and the tree below it alive until the deref at the end.
        entity->ref();
        NodeImpl* inner = buildTree(document.get(), QStringLiteral("a(b,c)"));
        entity->addChild(inner);
        // Asked of b, two levels below the entity reference, so the answer has to come from an
        // ancestor further up than the parent.
        QVERIFY(inner->firstChild()->isReadOnly());
        QVERIFY(!document->isReadOnly());
        QCOMPARE(inner->childNodeCount(), 2ul);
        QCOMPARE(inner->childNode(1)->nodeName().string(), QStringLiteral("c"));
        // The two children have the indexes 0 and 1; one past the end gives null.
        QVERIFY(!inner->childNode(2));
        entity->deref();
    }

    void keyEventsFromTheView()
    {
        DocumentHolder document;
        TestElement* target = new TestElement(document.get(), QStringLiteral("input"));
        target->ref();
        QStringList log;
        target->addEventListener(KEYDOWN_EVENT,
            new RecordingListener(&log, QStringLiteral("down"), [](Event& event) { event.preventDefault(); }), false);
        target->addEventListener(KEYPRESS_EVENT, new RecordingListener(&log, QStringLiteral("press")), false);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        // The flag selects the event made from the same key: false sends keydown, true keypress.
        // The result tells whether a listener prevented the default, so it is true for the first
        // call and false for the second, whose listener only records. A prevented keydown does not
        // hold back a keypress sent separately.
        QVERIFY(target->dispatchKeyEvent(&key, false));
        QVERIFY(!target->dispatchKeyEvent(&key, true));
        QCOMPARE(log, QStringList({"down:keydown:2", "press:keypress:2"}));
        target->deref();
    }
};

QTEST_MAIN(NodeBaseTest)
#include "tst_node_base.moc"
