// Host subclasses of EventListener and CustomNodeFilter called from dispatch and traversal,
// the event handles around them, and the typed assignments of node and event handles.

#include "handle_fixture.h"

#include "core/event_impl.h"
#include "core/node_impl.h"
#include "core/traversal_impl.h"

#include <QtTest>

using namespace DOM;

namespace {

// Logs "label:type:phase:currentTarget>target" and runs an optional action.
class LoggingListener : public EventListener {
public:
    // Both pointers are borrowed and may be null: without a log nothing is recorded, without a
    // counter the deletion goes uncounted.
    LoggingListener(
        QStringList* log, const QString& label, std::function<void(Event&)> action = {}, int* deleted = nullptr)
        : m_log(log)
        , m_label(label)
        , m_action(std::move(action))
        , m_deleted(deleted)
    {
    }
    ~LoggingListener() override
    {
        if (m_deleted)
            ++*m_deleted;
    }
    void handleEvent(Event& event) override
    {
        // The entry is written before the action runs, so a call is on record even when the action
        // throws. A listener "body" on the body element, reached by a ping sent to p1, logs
        // "body:ping:3:body>p".
        if (m_log) {
            *m_log << QStringLiteral("%1:%2:%3:%4>%5")
                          .arg(m_label, event.type().string())
                          .arg(event.eventPhase())
                          .arg(nodeLabel(event.currentTarget()), nodeLabel(event.target()));
        }
        if (m_action)
            m_action(event);
    }
    bool keepAlive = false;
    // While keepAlive is set the answer is false, which lets a listener live on the stack: nobody
    // deletes it when its last registration goes. Otherwise the base class decides.
    bool deleteMe() override { return !keepAlive && EventListener::deleteMe(); }

private:
    QStringList* m_log;
    QString m_label;
    std::function<void(Event&)> m_action;
    int* m_deleted;
};

// Rejects or skips elements by name; counts its calls and its deletion.
class NameFilter : public CustomNodeFilter {
public:
    NameFilter(QHash<QString, short> answers, int* deleted = nullptr)
        : m_answers(std::move(answers))
        , m_deleted(deleted)
    {
    }
    ~NameFilter() override
    {
        if (m_deleted)
            ++*m_deleted;
    }
    // Answers are looked up by label, so a text node would be keyed by its data in quotes. A label
    // without an entry is accepted, which makes an empty table accept every node.
    short acceptNode(const Node& n) override
    {
        ++calls;
        return m_answers.value(nodeLabel(n), NodeFilter::FILTER_ACCEPT);
    }
    DOMString customNodeFilterType() override { return DOMString("names"); }
    int calls = 0;

private:
    QHash<QString, short> m_answers;
    int* m_deleted;
};

// Drains the iterator from wherever it stands, so the labels cover only what is still ahead, and a
// second call on the same iterator starts from its end.
QStringList collect(NodeIterator& it)
{
    QStringList out;
    for (Node n = it.nextNode(); !n.isNull(); n = it.nextNode())
        out << nodeLabel(n);
    return out;
}

// Gives a fresh event that is ready for dispatch. initEvent has to come first, since it is what
// sets the type that listeners are matched by.
Event pingEvent(Document& doc, bool bubbles = true, bool cancelable = true)
{
    Event event = doc.createEvent("Events");
    event.initEvent("ping", bubbles, cancelable);
    return event;
}

using NodeMaker = std::function<Node(Page&)>;
using HandleTest = std::function<bool(const Node&)>;

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace. addColumn and QFETCH need it to carry a NodeMaker in a test table.
Q_DECLARE_METATYPE(NodeMaker)
Q_DECLARE_METATYPE(HandleTest)

class CallbacksTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls these slots by itself. One whose name ends in _data is no test: it fills the
    // table for the slot named before the suffix, which then runs once for each row. Tests share
    // no state, as each builds its own Page.
    void listenersRunInPhaseOrder();
    void listenerStopsAndPrevents_data();
    void listenerStopsAndPrevents();
    void removedListenerIsNotCalled();
    void listenerLifetime();
    void mutationEventsReachTypedHandles();
    void eventInitRoundTrips();
    void eventTypedAssignment_data();
    void eventTypedAssignment();
    void hostFilterDrivesTraversal();
    void hostFilterLifetime();
    void hostExceptionsLeaveCountsRight();
    void nodeTypedAssignment_data();
    void nodeTypedAssignment();
    void wrongKindReleasesOldObject();
    void assignmentMovesTheReference();
    void referenceCounting();
};

// The bubble listeners are registered from the root down, the reverse of the order in which they
// must run. The log can therefore match only if dispatch follows the path: phase 1 on the way
// down, 2 at the target, 3 on the way up.
void CallbacksTest::listenersRunInPhaseOrder()
{
    Page page;
    QStringList log;
    page.root.addEventListener("ping", new LoggingListener(&log, "capture"), true);
    page.root.addEventListener("ping", new LoggingListener(&log, "root"), false);
    page.body.addEventListener("ping", new LoggingListener(&log, "body"), false);
    page.p1.addEventListener("ping", new LoggingListener(&log, "target"), false);
    // Sits on the target but listens for another type, so it must not show up in the log.
    page.p1.addEventListener("other", new LoggingListener(&log, "other"), false);

    Event event = pingEvent(page.doc);
    QVERIFY(event.target().isNull());
    // True, because no listener called preventDefault.
    QVERIFY(page.p1.dispatchEvent(event));
    QCOMPARE(
        log, QStringList({"capture:ping:1:root>p", "target:ping:2:p>p", "body:ping:3:body>p", "root:ping:3:root>p"}));
    // The event still names its target after dispatch has ended.
    QCOMPARE(event.target(), Node(page.p1));

    // Without bubbling, the ancestors' bubble listeners stay silent.
    log.clear();
    page.p1.dispatchEvent(pingEvent(page.doc, false));
    QCOMPARE(log, QStringList({"capture:ping:1:root>p", "target:ping:2:p>p"}));
}

// notPrevented is the expected return value of dispatchEvent. It is false when preventDefault
// meets a cancelable event; on the fixed event the same call has no effect, so the result stays
// true and the log is the same.
void CallbacksTest::listenerStopsAndPrevents_data()
{
    QTest::addColumn<bool>("cancelable");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("notPrevented");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("prevent a cancelable event")
        << true << false << false << QStringList({"body:ping:3:body>p", "root:ping:3:root>p"});
    QTest::newRow("prevent a fixed event")
        << false << false << true << QStringList({"body:ping:3:body>p", "root:ping:3:root>p"});
    QTest::newRow("stop at body") << true << true << false << QStringList({"body:ping:3:body>p"});
}

void CallbacksTest::listenerStopsAndPrevents()
{
    QFETCH(bool, cancelable);
    QFETCH(bool, stop);
    QFETCH(bool, notPrevented);
    QFETCH(QStringList, log);
    Page page;
    QStringList seen;
    // Written only in the row that stops the event, where bubbles() must still say true after
    // stopPropagation. In the other rows it stays false, so one comparison with stop serves them
    // all.
    bool bubblesAfterStop = false;
    page.body.addEventListener("ping",
        new LoggingListener(&seen, "body",
            [&](Event& event) {
                event.preventDefault();
                if (stop) {
                    event.stopPropagation();
                    bubblesAfterStop = event.bubbles();
                }
            }),
        false);
    page.root.addEventListener("ping", new LoggingListener(&seen, "root"), false);
    // The event is sent to p1, which has no listener of its own, so body and root are reached by
    // bubbling. That is why the stop at body can keep root out of the log.
    QCOMPARE(page.p1.dispatchEvent(pingEvent(page.doc, true, cancelable)), notPrevented);
    QCOMPARE(seen, log);
    QCOMPARE(bubblesAfterStop, stop);
}

void CallbacksTest::removedListenerIsNotCalled()
{
    Page page;
    QStringList log;
    int deleted = 0;
    auto* listener = new LoggingListener(&log, "l", {}, &deleted);
    page.body.addEventListener("ping", listener, false);
    // The capture flag is part of a registration's identity, so this adds a second one instead of
    // being dropped as a duplicate, and a removal has to name the same flag.
    page.body.addEventListener("ping", listener, true); // a second registration, for capture
    page.body.removeEventListener("ping", listener, true);
    // One registration is left, the one without capture, so the listener is still alive and is
    // called once, at its target in phase 2.
    page.body.dispatchEvent(pingEvent(page.doc));
    QCOMPARE(log, QStringList({"l:ping:2:body>body"}));
    // The last registration goes: the listener with it.
    page.body.removeEventListener("ping", listener, false);
    // The listener pointer dangles from here on and must not be used again.
    QCOMPARE(deleted, 1);
}

void CallbacksTest::listenerLifetime()
{
    int deleted = 0;
    // Declared outside the block so that it outlives the page, whose destruction still has to give
    // back its reference to this listener.
    LoggingListener kept(nullptr, "kept", {}, nullptr);
    kept.keepAlive = true;
    {
        Page page;
        page.body.addEventListener("ping", new LoggingListener(nullptr, "owned", {}, &deleted), false);
        page.body.addEventListener("ping", &kept, false);
        // A null listener is not registered.
        page.body.addEventListener("ping", nullptr, false);
        // The single reference is the registration's own: the test takes none for kept.
        QCOMPARE(kept.refCount(), 1);
    }
    // The node took its listeners with it; the one whose deleteMe refuses is the host's.
    QCOMPARE(deleted, 1);
    QCOMPARE(kept.refCount(), 0);

    EventListener base;
    base.ref(); // the host's own reference: registrations never delete it
    QVERIFY(!base.eventListenerType().isNull());
    QVERIFY(base.eventListenerType().isEmpty());
    Page page;
    page.body.addEventListener("ping", &base, false);
    Event event = pingEvent(page.doc);
    base.handleEvent(event);
    // The base handler was called directly above and is called again here through dispatch; it
    // prevents nothing, so the result is true.
    QVERIFY(page.body.dispatchEvent(event));
    page.body.removeEventListener("ping", &base, false);
}

void CallbacksTest::mutationEventsReachTypedHandles()
{
    Page page;
    QStringList seen;
    // Both typed handles are assigned from the same generic event. The matching kind keeps it and
    // the other becomes null. A failing QVERIFY returns only from this lambda, but the entry is
    // then missing and the comparison at the end fails too.
    auto record = [&](Event& event) {
        MutationEvent mutation = event;
        UIEvent ui = event;
        QVERIFY(ui.isNull());
        // All five values go in with one arg call, so a percent sign inside an inserted text is
        // not taken for a place marker.
        seen << QStringLiteral("%1 %2>%3 related %4 @%5")
                    .arg(event.type().string(), mutation.prevValue().string(), mutation.newValue().string(),
                        nodeLabel(mutation.relatedNode()), nodeLabel(event.target()));
    };
    page.body.addEventListener("DOMCharacterDataModified", new LoggingListener(nullptr, "m", record), false);
    page.body.addEventListener("DOMNodeInserted", new LoggingListener(nullptr, "m", record), false);
    // The listeners sit on body, so both events have to bubble up from below. The target's label
    // already reads "Hello!" when the listener runs, which shows that the event comes after the
    // change, while prevValue still carries "Hello".
    page.hello.appendData("!");
    // An insertion has no old or new value, hence the bare ">" in the expected entry; relatedNode
    // is the parent that received the new element.
    page.p2.appendChild(page.doc.createElement("x"));
    QCOMPARE(seen,
        QStringList(
            {"DOMCharacterDataModified Hello>Hello! related null @\"Hello!\"", "DOMNodeInserted > related p @x"}));
}

void CallbacksTest::eventInitRoundTrips()
{
    Page page;
    AbstractView view = page.doc.defaultView();
    QVERIFY(!view.isNull());
    QCOMPARE(view.document(), page.doc);

    // createEvent returns a generic Event. The typed handle keeps it only if the kind fits, so the
    // null check has to come before the typed init call.
    MouseEvent mouse = page.doc.createEvent("MouseEvents");
    QVERIFY(!mouse.isNull());
    // The client coordinates differ from each other, so a swap of 30 and 40 would show; the screen
    // pair is checked by its sum, 10 + 20 = 30. The four booleans are ctrl, alt, shift and meta in
    // that order, so the first and third are held down.
    mouse.initMouseEvent("click", true, true, view, 2, 10, 20, 30, 40, true, false, true, false, 1, page.tail);
    QCOMPARE(mouse.type().string(), QStringLiteral("click"));
    QCOMPARE(mouse.detail(), 2l);
    QCOMPARE(mouse.screenX() + mouse.screenY(), 30l);
    QCOMPARE(mouse.clientX(), 30l);
    QCOMPARE(mouse.clientY(), 40l);
    QVERIFY(mouse.ctrlKey() && mouse.shiftKey() && !mouse.altKey() && !mouse.metaKey());
    QCOMPARE(mouse.button(), (unsigned short)1);
    QCOMPARE(mouse.relatedTarget(), Node(page.tail));
    // Compares the objects behind the handles, so the event has to return the very view it was
    // given.
    QCOMPARE(mouse.view().handle(), view.handle());
    QVERIFY(mouse.timeStamp() > 0);
    QVERIFY(mouse.bubbles() && mouse.cancelable());

    KeyboardEvent key = page.doc.createEvent("KeyboardEvent");
    // Modifiers are passed as names separated by spaces. "Shift Alt" must set exactly those two,
    // and getModifierState has to agree with the plain flags.
    key.initKeyboardEvent("keydown", true, false, view, "F5", KeyboardEvent::DOM_KEY_LOCATION_LEFT, "Shift Alt");
    QCOMPARE(key.keyIdentifier().string(), QStringLiteral("F5"));
    QCOMPARE(key.keyLocation(), 1ul);
    QVERIFY(key.shiftKey() && key.altKey() && !key.ctrlKey() && !key.metaKey());
    QVERIFY(key.getModifierState("Shift"));
    QVERIFY(!key.getModifierState("Control"));
    // A second init on the same event overwrites the first. An identifier that is not known is not
    // stored as given but reads back as "Unidentified".
    key.initKeyboardEvent("keydown", true, false, view, "NoSuchKey", 0, "");
    QCOMPARE(key.keyIdentifier().string(), QStringLiteral("Unidentified"));

    TextEvent text = page.doc.createEvent("TextEvent");
    text.initTextEvent("textInput", true, true, view, "z");
    QCOMPARE(text.type().string(), QStringLiteral("textInput"));
    // The data is one character, which comes back as its character code.
    QCOMPARE(text.charCode(), long('z'));

    MutationEvent mutation = page.doc.createEvent("MutationEvents");
    mutation.initMutationEvent("DOMAttrModified", true, false, page.body, "old", "new", "id", 1);
    QCOMPARE(mutation.relatedNode(), Node(page.body));
    QCOMPARE(mutation.prevValue().string() + mutation.newValue().string(), QStringLiteral("oldnew"));
    QCOMPARE(mutation.attrName().string(), QStringLiteral("id"));
    QCOMPARE(mutation.attrChange(), (unsigned short)1);

    UIEvent ui = page.doc.createEvent("UIEvents");
    // A null view is accepted and reads back as null, and an event that comes from no key reports
    // key code 0.
    ui.initUIEvent("DOMActivate", true, true, AbstractView(), 3);
    QVERIFY(ui.view().isNull());
    QCOMPARE(ui.detail(), 3l);
    QCOMPARE(ui.keyCode(), 0l);
}

// kept lists the handle types that must still hold the event, joined by spaces. The names have to
// stand in the order in which the test tries them.
void CallbacksTest::eventTypedAssignment_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("kept");
    QTest::newRow("Events") << "Events"
                            << "Event";
    QTest::newRow("UIEvents") << "UIEvents"
                              << "Event UIEvent";
    QTest::newRow("MouseEvents") << "MouseEvents"
                                 << "Event UIEvent MouseEvent";
    QTest::newRow("KeyboardEvent") << "KeyboardEvent"
                                   << "Event UIEvent KeyboardEvent";
    QTest::newRow("TextEvent") << "TextEvent"
                               << "Event UIEvent TextEvent";
    QTest::newRow("MutationEvents") << "MutationEvents"
                                    << "Event MutationEvent";
}

void CallbacksTest::eventTypedAssignment()
{
    QFETCH(QString, module);
    QFETCH(QString, kept);
    Page page;
    Event event = page.doc.createEvent(DOMString(module));
    QStringList keeps;
    keeps << QStringLiteral("Event");
    // Assignment onto a handle that holds another event: the old one is let go either way.
    Event other = page.doc.createEvent("MouseEvents");
    // A mouse event is also a UI event, so ui really holds something before the next line replaces
    // it.
    UIEvent ui = other;
    ui = event;
    if (!ui.isNull())
        keeps << QStringLiteral("UIEvent");
    // The temporaries here go through the converting constructors, while ui and mutation go
    // through assignment, so both ways of narrowing an event are covered.
    if (!MouseEvent(event).isNull())
        keeps << QStringLiteral("MouseEvent");
    if (!KeyboardEvent(event).isNull())
        keeps << QStringLiteral("KeyboardEvent");
    if (!TextEvent(event).isNull())
        keeps << QStringLiteral("TextEvent");
    MutationEvent mutation;
    mutation = event;
    if (!mutation.isNull()) {
        keeps << QStringLiteral("MutationEvent");
        // Narrowing shares the event object and makes no copy of it.
        QCOMPARE(mutation.handle(), event.handle());
    }
    QCOMPARE(keeps.join(' '), kept);
    // A null source makes the handle null.
    ui = Event();
    QVERIFY(ui.isNull());
}

// Host code may throw anything out of a listener or a filter. Whatever the engine had referenced
// for the call is released on the way out (LeakSanitizer checks the rest at exit), the tree
// stays as it was and an iterator stays where the step began.
void CallbacksTest::hostExceptionsLeaveCountsRight()
{
    struct HostError { };
    Page page;
    page.p1.addEventListener("ping", new LoggingListener(nullptr, "thrower", [](Event&) { throw HostError(); }), false);
    // Read after the listener is registered and before any event exists, so that these counts are
    // the ones to return to.
    const int targetRefs = page.p1.handle()->refCount();
    const int bodyRefs = page.body.handle()->refCount();
    {
        // The event names its target for as long as it lives; what dispatch held goes with the throw.
        Event event = pingEvent(page.doc);
        QVERIFY_EXCEPTION_THROWN(page.p1.dispatchEvent(event), HostError);
        // Only the local handle is left. A higher count would mean that dispatch kept its
        // reference when the exception passed through.
        QCOMPARE(event.handle()->refCount(), 1);
        QCOMPARE(page.body.handle()->refCount(), bodyRefs);
    }
    // Has to wait for the end of the block: until the event dies, its own reference to the target
    // is part of the count.
    QCOMPARE(page.p1.handle()->refCount(), targetRefs);
    QCOMPARE(page.p1.parentNode(), Node(page.body));

    // Lets root and head through and throws at body, so each traversal below makes at least one
    // good step before the failing one.
    class ThrowingFilter : public CustomNodeFilter {
    public:
        short acceptNode(const Node& n) override
        {
            if (nodeLabel(n) == QLatin1String("body"))
                throw HostError();
            return NodeFilter::FILTER_ACCEPT;
        }
    };
    NodeIterator it = page.doc.createNodeIterator(
        page.root, NodeFilter::SHOW_ELEMENT, NodeFilter::createCustom(new ThrowingFilter), false);
    QCOMPARE(nodeLabel(it.nextNode()), QStringLiteral("root"));
    QCOMPARE(nodeLabel(it.nextNode()), QStringLiteral("head"));
    // Taken while the iterator stands on head, so the count includes whatever the iterator itself
    // holds there.
    const int headRefs = page.head.handle()->refCount();
    QVERIFY_EXCEPTION_THROWN(it.nextNode(), HostError);
    QCOMPARE(page.head.handle()->refCount(), headRefs);
    QCOMPARE(page.body.handle()->refCount(), bodyRefs);
    // The failed step must leave the iterator just behind head. Going back from that position
    // returns head itself; had the pointer moved before it, previousNode would give root instead.
    QCOMPARE(it.handle()->referenceNode(), page.head.handle());
    QVERIFY(!it.handle()->pointerBeforeReferenceNode());
    QCOMPARE(nodeLabel(it.previousNode()), QStringLiteral("head"));

    TreeWalker walker = page.doc.createTreeWalker(
        page.root, NodeFilter::SHOW_ELEMENT, NodeFilter::createCustom(new ThrowingFilter), false);
    QCOMPARE(nodeLabel(walker.firstChild()), QStringLiteral("head"));
    // The step from head meets body, where the filter throws. The walker must not have moved, so
    // its current node is still head.
    QVERIFY_EXCEPTION_THROWN(walker.nextSibling(), HostError);
    QCOMPARE(page.body.handle()->refCount(), bodyRefs);
    QCOMPARE(nodeLabel(walker.currentNode()), QStringLiteral("head"));
}

void CallbacksTest::hostFilterDrivesTraversal()
{
    Page page;
    // The raw pointer is kept for reading the call count. It stays valid because the handle below
    // holds the filter to the end of the test.
    auto* filter = new NameFilter({{"head", NodeFilter::FILTER_REJECT}, {"body", NodeFilter::FILTER_SKIP}});
    NodeFilter handle = NodeFilter::createCustom(filter);
    QCOMPARE(handle.customNodeFilter(), static_cast<CustomNodeFilter*>(filter));
    QCOMPARE(handle.customNodeFilter()->customNodeFilterType().string(), QStringLiteral("names"));
    QCOMPARE(handle.acceptNode(page.head), short(NodeFilter::FILTER_REJECT));

    // For an iterator reject and skip are alike; the what-to-show mask is applied first.
    NodeIterator it = page.doc.createNodeIterator(page.root, NodeFilter::SHOW_ELEMENT, handle, false);
    // The direct acceptNode call above has already been counted, so the counter starts again from
    // 0.
    filter->calls = 0;
    QCOMPARE(collect(it).join(' '), QStringLiteral("root p p tail"));
    // Six elements reach the filter: root, head, body, two p and tail. It turns down head and
    // body, which leaves four in the result. The text and the comment are masked out beforehand
    // and cost no call.
    QCOMPARE(filter->calls, 6);
    QCOMPARE(it.filter().customNodeFilter(), static_cast<CustomNodeFilter*>(filter));

    // A walker leaves a rejected subtree out and looks into a skipped one.
    TreeWalker walker = page.doc.createTreeWalker(page.root, NodeFilter::SHOW_ALL, handle, false);
    // head is rejected and body is skipped, so the first child of root, as the walker sees it, is
    // the first p inside body.
    QCOMPARE(nodeLabel(walker.firstChild()), QStringLiteral("p"));
    QCOMPARE(nodeLabel(walker.nextSibling()), QStringLiteral("p"));
    QCOMPARE(nodeLabel(walker.nextSibling()), QStringLiteral("#comment"));
    // The comment is the last node in body. As body is skipped, the walker climbs out through it
    // and goes on with its next sibling, so tail counts as a sibling of the comment.
    QCOMPARE(nodeLabel(walker.nextSibling()), QStringLiteral("tail"));
    QCOMPARE(nodeLabel(walker.parentNode()), QStringLiteral("root"));

    // The base class accepts everything and names no kind.
    CustomNodeFilter plain;
    plain.ref(); // the host's own reference: the filter never deletes it
    NodeFilter accepting = NodeFilter::createCustom(&plain);
    QCOMPARE(accepting.acceptNode(page.head), short(NodeFilter::FILTER_ACCEPT));
    QVERIFY(!plain.isNull());
    QVERIFY(!plain.customNodeFilterType().isNull());
    QVERIFY(plain.customNodeFilterType().isEmpty());
    accepting = NodeFilter();
    // Clearing the handle gave back its reference, which leaves the one taken by hand.
    QCOMPARE(plain.refCount(), 1);
}

void CallbacksTest::hostFilterLifetime()
{
    int deleted = 0;
    {
        Page page;
        // Declared outside the inner block, so that the iterator lives on after the filter handle
        // is gone and is then what keeps the filter alive.
        NodeIterator it;
        {
            NodeFilter filter = NodeFilter::createCustom(new NameFilter({}, &deleted));
            it = page.doc.createNodeIterator(page.root, NodeFilter::SHOW_ALL, filter, false);
        }
        QCOMPARE(nodeLabel(it.nextNode()), QStringLiteral("root"));
        QCOMPARE(deleted, 0);
    }
    // Page and iterator are both gone by now, and the filter with them.
    QCOMPARE(deleted, 1);

    // Replacing the custom filter lets the old one go.
    NodeFilter filter = NodeFilter::createCustom(new NameFilter({}, &deleted));
    filter.setCustomNodeFilter(new NameFilter({}, &deleted));
    QCOMPARE(deleted, 2);
    filter = NodeFilter();
    QCOMPARE(deleted, 3);
}

// The rows hold functions instead of nodes because no Page exists while the table is filled; each
// row's run calls its maker on a Page of its own. No row expects Entity or Notation, so those two
// handles are only tested for refusing a node.
void CallbacksTest::nodeTypedAssignment_data()
{
    QTest::addColumn<NodeMaker>("make");
    QTest::addColumn<QString>("kept");

    QTest::newRow("element") << NodeMaker([](Page& p) -> Node { return p.body; }) << "Element";
    QTest::newRow("attribute") << NodeMaker([](Page& p) -> Node { return p.body.getAttributeNode("id"); }) << "Attr";
    QTest::newRow("text") << NodeMaker([](Page& p) -> Node { return p.hello; }) << "CharacterData Text";
    // CDATASection derives from Text and Text from CharacterData, so one node is kept by three
    // handle types.
    QTest::newRow("CDATA") << NodeMaker([](Page& p) -> Node { return p.doc.createCDATASection("c"); })
                           << "CharacterData Text CDATASection";
    QTest::newRow("comment") << NodeMaker([](Page& p) -> Node { return p.note; }) << "CharacterData Comment";
    QTest::newRow("document") << NodeMaker([](Page& p) -> Node { return p.doc; }) << "Document";
    QTest::newRow("fragment") << NodeMaker([](Page& p) -> Node { return p.doc.createDocumentFragment(); })
                              << "DocumentFragment";
    QTest::newRow("doctype") << NodeMaker([](Page& p) -> Node {
        return p.doc.implementation().createDocumentType("d", "", "");
    }) << "DocumentType";
    QTest::newRow("processing instruction")
        << NodeMaker([](Page& p) -> Node { return p.doc.createProcessingInstruction("t", "d"); })
        << "ProcessingInstruction";
    QTest::newRow("entity reference") << NodeMaker([](Page& p) -> Node { return p.doc.createEntityReference("e"); })
                                      << "EntityReference";
    // A null node must leave every typed handle null, so nothing is collected.
    QTest::newRow("null") << NodeMaker([](Page&) { return Node(); }) << "";
}

void CallbacksTest::nodeTypedAssignment()
{
    QFETCH(NodeMaker, make);
    QFETCH(QString, kept);
    Page page;
    // Holds the only lasting reference to a node that was made outside the tree, such as the
    // fragment, so the node survives all the checks below.
    const Node node = make(page);
    QStringList keeps;
    // A handle that accepts the node must refer to that same node. The names are collected in the
    // order of the calls below, which is the order the kept column uses.
    auto check = [&](const Node& typed, const char* name) {
        if (!typed.isNull()) {
            QCOMPARE(typed, node);
            keeps << QLatin1String(name);
        }
    };
    check(Element(node), "Element");
    check(Attr(node), "Attr");
    check(CharacterData(node), "CharacterData");
    check(Text(node), "Text");
    check(Comment(node), "Comment");
    check(CDATASection(node), "CDATASection");
    check(Document(node), "Document");
    check(DocumentFragment(node), "DocumentFragment");
    check(DocumentType(node), "DocumentType");
    check(Entity(node), "Entity");
    check(EntityReference(node), "EntityReference");
    check(Notation(node), "Notation");
    check(ProcessingInstruction(node), "ProcessingInstruction");
    QCOMPARE(keeps.join(' '), kept);
}

void CallbacksTest::wrongKindReleasesOldObject()
{
    Page page;
    // Read before the refused assignment: a handle that turns a node down must not leave a
    // reference on it.
    const int textCount = page.hello.handle()->refCount();
    Element element = page.p2;
    element = Node(page.hello);
    QVERIFY(element.isNull());
    QCOMPARE(page.hello.handle()->refCount(), textCount);
    // Assigning the held object again changes nothing.
    Element same = page.p2;
    // Taken with the new handle already holding p2, so neither of the two assignments that follow
    // may change it.
    const int count = page.p2.handle()->refCount();
    same = Node(page.p2);
    same = same;
    QCOMPARE(page.p2.handle()->refCount(), count);
}

void CallbacksTest::assignmentMovesTheReference()
{
    Page page;
    // These raw pointers hold no reference. The page's own handles keep both nodes alive, so the
    // counts can still be read after slot has let go.
    NodeImpl* first = page.p2.handle();
    NodeImpl* second = page.hello.handle();
    const int firstCount = first->refCount();
    const int secondCount = second->refCount();
    Node slot = page.p2;
    // While slot held p2 the first count stood one higher. Now that reference is given back and
    // the second node gains one.
    slot = page.hello;
    QCOMPARE(first->refCount(), firstCount);
    QCOMPARE(second->refCount(), secondCount + 1);
    // A typed handle refusing the new object lets go of the one it held.
    Element typed = page.p2;
    typed = slot;
    QVERIFY(typed.isNull());
    QCOMPARE(first->refCount(), firstCount);
    QCOMPARE(second->refCount(), secondCount + 1);
    // Clearing the slot returns the last extra reference, so both nodes are back at the counts
    // they began with.
    slot = Node();
    QCOMPARE(second->refCount(), secondCount);
}

void CallbacksTest::referenceCounting()
{
    Page page;
    int deleted = 0;
    {
        // A parentless node dies with its last handle (and its listeners with it) ...
        Element loose = page.doc.createElement("loose");
        // The node cannot be asked about its own end, so the deletion of its listener stands in as
        // the sign.
        loose.addEventListener("ping", new LoggingListener(nullptr, "l", {}, &deleted), false);
        Node copy = loose;
        // One reference for each of the two handles: neither the document nor a parent adds to the
        // count of a loose node.
        QCOMPARE(loose.handle()->refCount(), 2);
    }
    QCOMPARE(deleted, 1);
    {
        // ... a node in the tree does not.
        Element inTree = page.body.appendChild(page.doc.createElement("kept"));
        inTree.addEventListener("ping", new LoggingListener(nullptr, "l", {}, &deleted), false);
    }
    QCOMPARE(deleted, 1);
    // No handle of the test refers to the node any more, yet it is still found through its parent.
    QCOMPARE(page.body.lastChild().nodeName().string(), QStringLiteral("kept"));
}

// Generates main, which runs the slots above. As the Q_OBJECT class is defined in a .cpp, its moc
// output has to be included here, after the class.
QTEST_MAIN(CallbacksTest)
#include "tst_callbacks.moc"
