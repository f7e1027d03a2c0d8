/*
 * Checks the ways a document finds its nodes and what it reports or keeps about them: tab order,
 * access keys, positions in document order, the node under the mouse, the selection, the title
 * shown as caption, and form state saved for history. Small builders fill a page from short
 * descriptions, and the tests compare names or lists of strings. The form tests share one
 * protocol: controls register with the document, formStateList writes groups of four strings, and
 * after setRestoreState each control asks in turn for its group. Layout never runs here, so boxes
 * that need a place get it by hand.
 */
#include "document_test_support.h"
#include "view/orvel_view_mouse_event.h"

#include "core/element_impl.h"
#include "core/local_name_ids.h"

#include "rendering/render_block.h"
#include "rendering/render_layer.h"

#include <QtTest>

using namespace DOM;

namespace {

// Builds body children from "A2 B1 x N-1": a letter name and a tab index makes a candidate
// (a negative index is focusable by pointer only); a lower-case name alone is not focusable.
QHash<QString, ElementImpl*> buildTabCandidates(RenderedDocument& page, const QString& notation)
{
    // The map is keyed by name, so the letters in one notation have to differ; a repeated one
    // would replace the earlier entry while both elements stayed in the page.
    QHash<QString, ElementImpl*> elements;
    for (const QString& item : notation.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // "N-1" splits into the name "N" and the index -1, "A2" into "A" and 2.
        const QString name = item.left(1);
        auto* element = static_cast<ElementImpl*>(page.element(name, page.body));
        // "x" gets no tab index at all, which is not the same as "A0": an explicit 0 makes the
        // element a candidate.
        if (item.size() > 1)
            element->setTabIndex(short(item.mid(1).toInt()));
        elements.insert(name, element);
    }
    return elements;
}

// Follows the tab order from its start, or from its end when going backward, and returns the names
// met. Starting from null asks for the first or the last candidate, and a null answer ends the
// walk.
QStringList chain(DocumentImpl* document, bool forward)
{
    QStringList names;
    NodeImpl* node = nullptr;
    // The limit keeps the test finite if the order ever ran in a circle; the wrong list then fails
    // the comparison.
    for (int step = 0; step < 10; ++step) {
        node = forward ? document->nextFocusNode(node) : document->previousFocusNode(node);
        if (!node)
            break;
        names << node->nodeName().string();
    }
    return names;
}

// A form control that keeps its state across history navigation.
class FormControl : public XMLElementImpl {
public:
    FormControl(DocumentImpl* document, const QString& type, const QString& name, const QString& state)
        : XMLElementImpl(document, xhtmlNamespace, ID_INPUT, emptyPrefix)
        , state(state)
        , m_type(type)
        , m_name(name)
    {
    }
    // Inserted first: attribute changes take and drop a reference.
    void setUpAttributes()
    {
        // A null string leaves the attribute out, while an empty one would set it empty.
        // formStateRoundTrip uses this for a control without a type.
        int code = 0;
        if (!m_type.isNull())
            setAttribute(DOMString("type"), DOMString(m_type), code);
        if (!m_name.isNull())
            setAttribute(DOMString("name"), DOMString(m_name), code);
        document()->registerMaintainsState(this);
    }
    // The document keeps a list of registered controls, so a control has to leave it before it
    // dies. It may have been taken off already, as formStateOrderAfterRemovals does, and the
    // second call must then do no harm.
    ~FormControl() override
    {
        if (document())
            document()->deregisterMaintainsState(this);
    }
    bool maintainsFormState() const override { return true; }
    bool isGenericFormElement() const override { return true; }
    QString formState() const override { return state; }
    // Stored apart from state, so that a test can tell a restored value from the one the control
    // was made with.
    void restoreFormState(const QString& restoredState) override { restored = restoredState; }
    bool formStateModified() const override { return modified; }

    QString state;
    // Stays null until restoreFormState is called, which is how the tests see that nothing was
    // restored.
    QString restored;
    bool modified = false;

private:
    QString m_type;
    QString m_name;
};

FormControl* addControl(RenderedDocument& page, const QString& type, const QString& name, const QString& state)
{
    auto* control = new FormControl(page.document.get(), type, name, state);
    int code = 0;
    // The tree's reference keeps the control alive from here on. Without it, the reference taken
    // and dropped while an attribute is set would be the last one and delete the control. The
    // returned pointer is valid only while the tree holds the control.
    page.body->appendChild(control, code);
    control->setUpAttributes();
    return control;
}

} // namespace

class TestDocumentNavigation : public QObject {
    Q_OBJECT
private slots:
    void tabOrder_data();
    void tabOrder();
    void tabOrderFromTheMiddle();
    void accessKeys();
    void nodeIndex();
    void mouseEventRecord();
    void readOnlyHitTestLeavesStyleAlone();
    void selection();
    void componentSelectionShown();
    void title_data();
    void title();
    void titleOnlyWhenChanged();
    void formStateRoundTrip();
    void formStateOrderAfterRemovals();
    void formStateRestoreOrder_data();
    void formStateRestoreOrder();
    void modifiedFormState();
};

void TestDocumentNavigation::tabOrder_data()
{
    QTest::addColumn<QString>("nodes");
    QTest::addColumn<QStringList>("forward");
    QTest::addColumn<QStringList>("backward");
    // Positive indexes go in ascending order, so B (1) comes before A (2) although A stands first
    // in the document. The zero-index nodes follow in document order.
    QTest::newRow("positive indexes first")
        << "A2 B1 C0 D0" << QStringList {"B", "A", "C", "D"} << QStringList {"D", "C", "A", "B"};
    QTest::newRow("document order without positive indexes")
        << "A0 x B0 C0" << QStringList {"A", "B", "C"} << QStringList {"C", "B", "A"};
    // Going forward from Y (1), the next index is 2 and the search starts behind Y, so it finds Z.
    // Nothing of index 2 or more follows Z, which ends the walk without X. Going backward from Z,
    // X has the same index and stands before it, so it is visited; backward is not simply forward
    // reversed.
    QTest::newRow("equal index after the current node first")
        << "X2 Y1 Z2" << QStringList {"Y", "Z"} << QStringList {"Z", "X", "Y"};
    // N can take the focus, but the walk passes over it in both directions.
    QTest::newRow("negative index left out") << "A0 N-1 B0" << QStringList {"A", "B"} << QStringList {"B", "A"};
    QTest::newRow("no candidates") << "x y" << QStringList() << QStringList();
}

void TestDocumentNavigation::tabOrder()
{
    QFETCH(QString, nodes);
    QFETCH(QStringList, forward);
    QFETCH(QStringList, backward);
    RenderedDocument page;
    buildTabCandidates(page, nodes);
    QCOMPARE(chain(page.document.get(), true), forward);
    QCOMPARE(chain(page.document.get(), false), backward);
}

void TestDocumentNavigation::tabOrderFromTheMiddle()
{
    RenderedDocument page;
    const QHash<QString, ElementImpl*> nodes = buildTabCandidates(page, QStringLiteral("A3 B1 C0 D3 E2"));
    // From E (2) the next index is 3, found only by wrapping around to A; from D nothing of
    // index 3 or more follows, so the zero-index nodes come next.
    QCOMPARE(page.document->nextFocusNode(nodes.value("B")), nodes.value("E"));
    QCOMPARE(page.document->nextFocusNode(nodes.value("E")), nodes.value("A"));
    // A and D share index 3, and D stands after A, so it comes before any search for a higher
    // index.
    QCOMPARE(page.document->nextFocusNode(nodes.value("A")), nodes.value("D"));
    QCOMPARE(page.document->nextFocusNode(nodes.value("D")), nodes.value("C"));
    // C is the only zero-index node. Before it come the nodes with the highest positive index, and
    // of those the last in the document, D.
    QCOMPARE(page.document->previousFocusNode(nodes.value("C")), nodes.value("D"));
    QCOMPARE(page.document->previousFocusNode(nodes.value("D")), nodes.value("A"));
    // No other node of index 3 stands before A, so the search goes down to the next lower index,
    // which is E's 2.
    QCOMPARE(page.document->previousFocusNode(nodes.value("A")), nodes.value("E"));
    // A node that is not a candidate itself still starts a search.
    NodeImpl* plain = page.element(QStringLiteral("p"), page.body);
    // The node was appended last, so no zero-index node follows it, and the search does not wrap
    // around to the positive indexes. Going back, C is the nearest zero-index node before it.
    QCOMPARE(page.document->nextFocusNode(plain), static_cast<NodeImpl*>(nullptr));
    QCOMPARE(page.document->previousFocusNode(plain), nodes.value("C"));
}

void TestDocumentNavigation::accessKeys()
{
    RenderedDocument page;
    auto withKey = [&page](const QString& name, const QString& key) {
        auto* element = static_cast<ElementImpl*>(page.element(name, page.body));
        int code = 0;
        element->setAttribute(DOMString("accesskey"), DOMString(key), code);
        return element;
    };
    // An access key of two characters matches neither of them, as the last two checks show.
    withKey(QStringLiteral("two"), QStringLiteral("ab"));
    ElementImpl* lower = withKey(QStringLiteral("lower"), QStringLiteral("x"));
    withKey(QStringLiteral("upper"), QStringLiteral("X"));
    ElementImpl* digit = withKey(QStringLiteral("digit"), QStringLiteral("1"));
    // Case does not matter and the first match in document order wins, so "lower" is found even
    // though "upper" has exactly the letter asked for.
    QCOMPARE(page.document->findAccessKeyElement(QLatin1Char('X')), lower);
    QCOMPARE(page.document->findAccessKeyElement(QLatin1Char('x')), lower);
    QCOMPARE(page.document->findAccessKeyElement(QLatin1Char('1')), digit);
    QCOMPARE(page.document->findAccessKeyElement(QLatin1Char('a')), static_cast<ElementImpl*>(nullptr));
    QCOMPARE(page.document->findAccessKeyElement(QLatin1Char('b')), static_cast<ElementImpl*>(nullptr));
}

void TestDocumentNavigation::nodeIndex()
{
    RenderedDocument page;
    page.element(QStringLiteral("p"), page.body);
    page.element(QStringLiteral("q"), page.head);
    // Positions count the steps of a walk in document order that starts at the document itself,
    // which is therefore 0.
    QCOMPARE(page.document->nodeIndexInDocument(page.document.get()), 0u);
    QCOMPARE(page.document->nodeAtIndexInDocument(0), static_cast<NodeImpl*>(page.document.get()));
    unsigned expected = 0;
    for (NodeImpl* node = page.document.get(); node; node = node->traverseNextNode(), ++expected) {
        QCOMPARE(page.document->nodeIndexInDocument(node), expected);
        QCOMPARE(page.document->nodeAtIndexInDocument(expected), node);
    }
    // After the loop, expected equals the number of nodes, which is one past the last valid index.
    QCOMPARE(page.document->nodeAtIndexInDocument(expected), static_cast<NodeImpl*>(nullptr));
    // Outside the document the walk ends at the top of the loose subtree.
    NodeImpl* loose = page.element(QStringLiteral("loose"), page.body);
    NodeImpl* child = page.element(QStringLiteral("child"), loose);
    // Keeps the subtree alive once the body lets go of it; the deref at the end destroys it.
    loose->ref();
    int code = 0;
    page.body->removeChild(loose, code);
    // loose is the top and counts as 0, so its first child is 1.
    QCOMPARE(page.document->nodeIndexInDocument(child), 1u);
    loose->deref();
}

void TestDocumentNavigation::mouseEventRecord()
{
    RenderedDocument page;
    // Boxes with a place of their own (there is no layout yet): the link at (1, 2) of the root, 30 by 40,
    // and the span at (1, 2) inside it.
    auto* link
        = static_cast<BoxElement<TestRenderObject>*>(page.boxElement<TestRenderObject>(QStringLiteral("a"), page.html));
    link->setLink(true);
    NodeImpl* text = page.boxElement<TestRenderObject>(QStringLiteral("span"), link);
    // Block-level boxes wait far above until a layout places them, and the inline link among the
    // root's block children sits in an anonymous block: without a layout, both are placed by hand.
    auto* wrapper = static_cast<orvel::RenderBlock*>(link->renderer()->parent());
    // Guards the cast and the assumption behind it: if the link were a direct child of the root's
    // box, the lines below would move the wrong object.
    QVERIFY(wrapper->isAnonymous());
    page.html->renderer()->setPosition(0, 0);
    wrapper->setPosition(0, 0);
    wrapper->assignWidth(30);
    wrapper->assignHeight(40);
    // Layers keep positions of their own, and hit testing goes through them, so they have to be
    // refreshed after the boxes were moved by hand.
    page.root()->ownLayer()->refreshPositionsAfterLayout(false, false);
    int code = 0;
    // The white space around the address and the line break are stripped from the URL put in the
    // record, leaving "next.html".
    link->setAttribute(DOMString("href"), DOMString("  next.html \n"), code);
    link->setAttribute(DOMString("target"), DOMString("_blank"), code);

    OrvelView::MouseEvent record;
    // Set beforehand to show whether the call overwrites it.
    record.target = DOMString("old");
    // The root element answers for every point outside other boxes.
    QVERIFY(page.document->prepareMouseEvent(false, 100, 100, &record));
    QCOMPARE(record.innerNode.get(), page.html);
    // No link lies under the point, so the URL is null and the target from before the call is left
    // as it was.
    QVERIFY(record.url.isNull());
    QCOMPARE(record.target.string(), QStringLiteral("old"));

    record.kind = 0;
    QVERIFY(page.document->prepareMouseEvent(true, 5, 6, &record));
    // The span starts at (1 + 1, 2 + 2) = (2, 4) of the page, so the point (5, 6) lies in it. The
    // node is the span, while URL and target come from the link around it.
    QCOMPARE(record.innerNode.get(), text);
    QCOMPARE(record.innerNonSharedNode.get(), text);
    QCOMPARE(record.url.string(), QStringLiteral("next.html"));
    QCOMPARE(record.target.string(), QStringLiteral("_blank"));

    // Without a target the record keeps its own; an empty href gives an empty URL.
    link->removeAttribute(DOMString("target"), code);
    link->setAttribute(DOMString("href"), DOMString(""), code);
    record.target = DOMString("kept");
    record.kind = 1;
    page.document->prepareMouseEvent(false, 5, 6, &record);
    QCOMPARE(record.target.string(), QStringLiteral("kept"));
    // Empty but not null: a null URL means that there is no link, as in the first check.
    QVERIFY(!record.url.isNull() && record.url.isEmpty());

    // Without a render tree the record is left alone.
    page.document->detach();
    record.url = DOMString("untouched");
    QVERIFY(!page.document->prepareMouseEvent(false, 1, 1, &record));
    QCOMPARE(record.url.string(), QStringLiteral("untouched"));
}

void TestDocumentNavigation::readOnlyHitTestLeavesStyleAlone()
{
    RenderedDocument page;
    // Clears the updates left over from building the page, so that the mark set below is the only
    // one.
    DocumentImpl::updateDocumentsRendering();
    OrvelView::MouseEvent record;
    page.body->setChanged(true);
    // The first argument makes the test read-only: the pending style change must still be pending
    // afterwards.
    page.document->prepareMouseEvent(true, 0, 0, &record);
    QVERIFY(page.body->changed() && page.document->inChangedList());
    // Without the read-only flag the document brings its style up to date first, and that clears
    // the mark.
    page.document->prepareMouseEvent(false, 0, 0, &record);
    QVERIFY(!page.body->changed());
}

void TestDocumentNavigation::selection()
{
    RenderedDocument page;
    orvel::RenderCanvas* root = page.root();
    QVERIFY(root);
    // The head is not shown (the default sheet hides it): the ends are rendered nodes, and the
    // root object keeps the deepest first and last objects below them as its edges.
    page.document->setSelection(page.html, 1, page.body, 2);
    // The start is not html's own object but the deepest first one below it. The offsets are
    // handed on unchanged, as the checks below show.
    QCOMPARE(root->selectionStart(), page.html->renderer()->deepestFirstChild());
    QCOMPARE(root->selectionEnd(), page.body->renderer()->deepestLastChild());
    int start = 0;
    int end = 0;
    root->selectionOffsets(start, end);
    QCOMPARE(start, 1);
    QCOMPARE(end, 2);
    QVERIFY(page.body->renderer()->deepestLastChild()->flag(orvel::RenderObject::IsSelectionEdge));
    page.document->clearSelection();
    QVERIFY(!root->selectionStart() && !root->selectionEnd());
    // Clearing has to reset the flag on the edge objects too, not just the two pointers in the
    // root.
    QVERIFY(!page.body->renderer()->deepestLastChild()->flag(orvel::RenderObject::IsSelectionEdge));
    // Shown again, so that the next call has something to take away.
    page.document->setSelection(page.html, 1, page.body, 2);
    // The component has no range selection: the shown one goes.
    page.document->updateSelection();
    QVERIFY(!root->selectionStart() && !root->selectionEnd());
}

void TestDocumentNavigation::componentSelectionShown()
{
    class SelectingPart : public RecordingPart {
    public:
        bool selectionRange(NodeImpl*& startNode, long& startOffset, NodeImpl*& endNode, long& endOffset) const override
        {
            // Without nodes the part reports no selection, so the document can attach and take its
            // children before the test sets them.
            if (!start)
                return false;
            startNode = start;
            startOffset = 3;
            endNode = end;
            endOffset = 7;
            return true;
        }
        NodeImpl* start = nullptr;
        NodeImpl* end = nullptr;
    };
    // Declared in this order because the view uses the part and the document uses the view; they
    // are destroyed in reverse, the document first.
    SelectingPart part;
    RecordingView view(&part);
    DocumentHolder document(&view);
    document->attach();
    int code = 0;
    auto* html = new XMLElementImpl(document.get(), xhtmlNamespace, ID_HTML, emptyPrefix);
    auto* div = new XMLElementImpl(document.get(), xhtmlNamespace, ID_DIV, emptyPrefix);
    document->appendChild(html, code);
    html->appendChild(div, code);
    part.start = html;
    part.end = div;
    document->updateSelection();
    auto* root = static_cast<orvel::RenderCanvas*>(document->renderer());
    // div has no children, so it is its own deepest object, and it is also the deepest first
    // object below html. Both edges therefore fall on the same renderer.
    QCOMPARE(root->selectionStart(), div->renderer());
    QCOMPARE(root->selectionEnd(), div->renderer());
    document->detach();
    // Without a render tree nothing is asked.
    document->updateSelection();
}

void TestDocumentNavigation::title_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::newRow("one line, single spaces") << "  A\tB\n\n  C \r"
                                             << "A B C";
    // Characters below the space count as white space: "x", code 1, "y" is shown as "x y".
    QTest::newRow("control characters") << QStringLiteral("x\x01y") << "x y";
    // The address is shown without its query and fragment, though the test sets it with
    // "?q=1#frag".
    QTest::newRow("empty shows the address") << ""
                                             << "http://127.0.0.1:1/dir/page.html";
    QTest::newRow("blank shows the address") << " \t "
                                             << "http://127.0.0.1:1/dir/page.html";
}

void TestDocumentNavigation::title()
{
    QFETCH(QString, title);
    QFETCH(QString, caption);
    RenderedDocument page;
    page.document->setURL(QUrl(QStringLiteral("http://127.0.0.1:1/dir/page.html?q=1#frag")));
    page.document->setTitle(DOMString(title));
    QCOMPARE(page.part.captions, QStringList({caption}));
    // Only the caption is cleaned up; the document hands back the title exactly as it was set.
    QCOMPARE(page.document->title().string(), title);
}

void TestDocumentNavigation::titleOnlyWhenChanged()
{
    RenderedDocument page;
    page.document->setTitle(DOMString(""));
    QCOMPARE(page.part.captions.size(), 1); // a null title always takes the first one
    page.document->setTitle(DOMString("T"));
    // The same title again brings no third caption.
    page.document->setTitle(DOMString("T"));
    QCOMPARE(page.part.captions.size(), 2);

    // Frames never change the caption.
    RecordingPart top;
    // A part with a parent is a frame. Its title is still stored in the document, but it is not
    // passed on as a caption.
    page.part.parent = &top;
    page.document->setTitle(DOMString("frame"));
    QCOMPARE(page.part.captions.size(), 2);
    QCOMPARE(page.document->title().string(), QStringLiteral("frame"));
}

void TestDocumentNavigation::formStateRoundTrip()
{
    QStringList saved;
    {
        // The inner block destroys the first page before the second is built, so that only the
        // saved strings connect them.
        RenderedDocument page;
        addControl(page, QStringLiteral("text"), QStringLiteral("user"), QStringLiteral("alice"));
        addControl(page, QStringLiteral("password"), QStringLiteral("pass"), QStringLiteral("hunter2"));
        addControl(page, QStringLiteral("PassWord"), QStringLiteral("pin"), QStringLiteral("1234"));
        // Has no type attribute, yet it still gets a group of its own in the saved list.
        addControl(page, QString(), QStringLiteral("plain"), QStringLiteral("p"));
        saved = page.document->formStateList();
        const QString id = QString::number(makeCombinedId(xhtmlNamespace, ID_INPUT));
        // Four controls with four strings each: element id, name, type and state.
        QCOMPARE(saved.size(), 16);
        QCOMPARE(saved.mid(0, 4), QStringList({id, "user", "text", "alice"}));
        QCOMPARE(saved.mid(4, 3), QStringList({id, "pass", "password"}));
        // No password reaches the history state, whatever the case of its type.
        QVERIFY(saved.at(7).isNull() && saved.at(11).isNull());
        QVERIFY(!saved.contains(QStringLiteral("hunter2")) && !saved.contains(QStringLiteral("1234")));
    }
    RenderedDocument again;
    // Set before any control asks for its state, since the groups are handed out from this list.
    again.document->setRestoreState(saved);
    FormControl* user = addControl(again, QStringLiteral("text"), QStringLiteral("user"), QString());
    FormControl* pass = addControl(again, QStringLiteral("password"), QStringLiteral("pass"), QString());
    // The controls ask in the order in which they were saved, because groups are taken from the
    // front of the list.
    for (FormControl* control : {user, pass})
        again.document->nextSavedFormState(control);
    QCOMPARE(user->restored, QStringLiteral("alice"));
    QVERIFY(pass->restored.isNull()); // its group is used up, but nothing is restored into it
}

// The saved state lists the controls in the order they were registered, whatever was removed in between, and a
// control registered twice appears once.
void TestDocumentNavigation::formStateOrderAfterRemovals()
{
    RenderedDocument page;
    QVector<FormControl*> controls;
    for (int i = 0; i < 6; ++i)
        controls << addControl(
            page, QStringLiteral("text"), QStringLiteral("c%1").arg(i), QStringLiteral("s%1").arg(i));
    // The control keeps its first place, third in the list below, and does not move to the end.
    page.document->registerMaintainsState(controls[2]);
    auto names = [&page] {
        const QStringList state = page.document->formStateList();
        QStringList result;
        // The name is the second string of each group: positions 1, 5, 9 and so on.
        for (int i = 1; i < state.size(); i += 4)
            result << state.at(i);
        return result;
    };
    QCOMPARE(names(), QStringList({"c0", "c1", "c2", "c3", "c4", "c5"}));
    int code = 0;
    // Taken off the list and removed (the destructor takes it off once more); past half of them gone the list is
    // squeezed.
    for (int i : {3, 0, 4, 1}) {
        // Removal from the tree destroys the control, so its pointer in the vector is dead
        // afterwards. Only indexes 2 and 5 may still be used.
        page.document->deregisterMaintainsState(controls[i]);
        page.body->removeChild(controls[i], code);
    }
    QCOMPARE(code, 0);
    QCOMPARE(names(), QStringList({"c2", "c5"}));
    FormControl* late = addControl(page, QStringLiteral("text"), QStringLiteral("c6"), QStringLiteral("s6"));
    page.document->deregisterMaintainsState(controls[2]);
    // Taking off a control that is no longer on the list has no effect.
    page.document->deregisterMaintainsState(controls[2]);
    page.document->registerMaintainsState(controls[2]);
    // Registered again, c2 goes to the end and does not get its old place back.
    QCOMPARE(names(), QStringList({"c5", "c6", "c2"}));
    late->modified = true;
    QVERIFY(page.document->hasModifiedFormState());
    // A modified control counts only while it is registered, although its flag is still set.
    page.document->deregisterMaintainsState(late);
    QVERIFY(!page.document->hasModifiedFormState());
}

void TestDocumentNavigation::formStateRestoreOrder_data()
{
    QTest::addColumn<QStringList>("savedNames");
    QTest::addColumn<QStringList>("pageNames");
    QTest::addColumn<QStringList>("restored");
    QTest::newRow("same controls") << QStringList {"a", "b", "c"} << QStringList {"a", "b", "c"}
                                   << QStringList {"state-a", "state-b", "state-c"};
    // "a" uses up the first group. "new" does not match the group of "b" and leaves it in place,
    // so "b" still finds it.
    QTest::newRow("new control matches no group")
        << QStringList {"a", "b"} << QStringList {"a", "new", "b"} << QStringList {"state-a", "", "state-b"};
    // The group of "a" is at the front and no control on the page matches it, so it is never used
    // up, and "b" and "c" never reach their own groups.
    QTest::newRow("missing first control blocks the rest")
        << QStringList {"a", "b", "c"} << QStringList {"b", "c"} << QStringList {"", ""};
}

void TestDocumentNavigation::formStateRestoreOrder()
{
    QFETCH(QStringList, savedNames);
    QFETCH(QStringList, pageNames);
    QFETCH(QStringList, restored);
    // Builds the groups by hand in the form that formStateList writes: id, name, type, state.
    const QString id = QString::number(makeCombinedId(xhtmlNamespace, ID_INPUT));
    QStringList saved;
    for (const QString& name : savedNames)
        saved << id << name << QStringLiteral("text") << QStringLiteral("state-") + name;
    RenderedDocument page;
    page.document->setRestoreState(saved);
    QStringList got;
    for (const QString& name : pageNames) {
        FormControl* control = addControl(page, QStringLiteral("text"), name, QString());
        page.document->nextSavedFormState(control);
        // A control that got nothing adds a null string, which Qt compares equal to the empty
        // string expected in the table.
        got << control->restored;
    }
    QCOMPARE(got, restored);
}

void TestDocumentNavigation::modifiedFormState()
{
    RenderedDocument page;
    QVERIFY(!page.document->hasModifiedFormState());
    FormControl* control = addControl(page, QStringLiteral("text"), QStringLiteral("a"), QString());
    QVERIFY(!page.document->hasModifiedFormState());
    control->modified = true;
    QVERIFY(page.document->hasModifiedFormState());

    // A list whose last group is incomplete stops restoring there.
    const QString id = QString::number(makeCombinedId(xhtmlNamespace, ID_INPUT));
    // Seven strings: one full group and one that lacks its state. The control made above has the
    // same name but never asks for its state, so it does not use up the first group.
    page.document->setRestoreState({id, "a", "text", "one", id, "a", "text"});
    FormControl* first = addControl(page, QStringLiteral("text"), QStringLiteral("a"), QString());
    FormControl* second = addControl(page, QStringLiteral("text"), QStringLiteral("a"), QString());
    page.document->nextSavedFormState(first);
    page.document->nextSavedFormState(second);
    QCOMPARE(first->restored, QStringLiteral("one"));
    // The three strings left match this control by id, name and type, but without the fourth
    // nothing is restored.
    QVERIFY(second->restored.isNull());
}

QTEST_MAIN(TestDocumentNavigation)
#include "tst_document_navigation.moc"
