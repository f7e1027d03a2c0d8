/*
 * Exercises listener registration and event dispatch on a small in-memory document, using Qt Test.
 * Every test body builds its own Page, hangs recording listeners on nodes or on the window target,
 * fires an event and then usually compares the shared log with an expected list. A log entry reads
 * label:type:phase, where phase 1 is capturing, 2 is at the target and 3 is bubbling, so one
 * string comparison checks who ran, in what order and when. Default actions are collected apart
 * from the log, through a static pointer on TestElement that belongs to the Page currently alive.
 */
#include "dom_fixture.h"

#include "core/event_target_impl.h"

#include <QMouseEvent>
#include <QtTest>

using namespace DOM;

namespace {

// A document with html(body(p)) and a log shared by the listeners of a test.
struct Page {
    // The document is given the address of the view while the members are still being initialised.
    // The view is tied to its part only in the body, before any node is added.
    Page()
        : document(&view)
    {
        view.m_part = &part;
        root = buildTree(document.get(), QStringLiteral("html(body(p))"));
        document->addChild(root);
        // Walks html, body and p in tree order and tells each one that it is now in the document.
        // Tests that rely on the path reaching the window need this state; nodes added later
        // through appendChild get it without such a loop, as deepPath checks with inDocument().
        for (NodeImpl* n = root; n; n = n->traverseNextNode(root))
            n->insertedIntoDocument();
        body = findNode(root, QStringLiteral("body"));
        p = findNode(root, QStringLiteral("p"));
        // The pointer is static, so two Pages alive at once would share the list of the one built
        // last, and destroying either would switch recording off for both.
        TestElement::defaultActions = &defaults;
    }
    // Runs before the members are destroyed, so elements torn down with the document no longer see
    // a pointer to this Page's list.
    ~Page() { TestElement::defaultActions = nullptr; }

    // The returned pointer is borrowed. A test that uses it after the target may have let the
    // listener go must take its own reference first, as the callers that remove and add again do.
    RecordingListener* listen(EventTargetImpl* target, const QString& label, quint16 id, bool capture,
        std::function<void(Event&)> action = {})
    {
        RecordingListener* listener = new RecordingListener(&log, label, std::move(action));
        target->addEventListener(id, listener, capture);
        return listener;
    }

    TestPart part;
    // Declared before document because the document's constructor takes its address; members are
    // destroyed in reverse order, so the view also outlives the document.
    TestView view;
    DocumentHolder document;
    NodeImpl* root;
    NodeImpl* body;
    NodeImpl* p;
    QStringList log;
    QStringList defaults;
};

// Counts the times a target let it go as an attribute listener.
class ReleaseCountingListener : public RecordingListener {
public:
    // With attribute set, the listener gets the same type string that the other tests give to
    // listeners passed to setHTMLEventListener; otherwise it keeps the type of an ordinary script
    // listener. The counter belongs to the caller and is written through the pointer.
    ReleaseCountingListener(QStringList* log, int* releases, bool attribute)
        : RecordingListener(log, QStringLiteral("counted"))
        , m_releases(releases)
    {
        if (attribute)
            m_type = DOMString("_orvel_HTMLEventListener");
    }
    void releasedAsAttributeListener() override { ++*m_releases; }

private:
    int* m_releases;
};

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot of the same name without the suffix, which then runs once per row and reads its columns
// with QFETCH.
class EventDispatchTest : public QObject {
    Q_OBJECT
private slots:
    void registrationRules()
    {
        Page page;
        RecordingListener* listener = page.listen(page.p, QStringLiteral("a"), CLICK_EVENT, false);
        // Same id, same listener, same capture flag: the second registration is dropped and the
        // size stays 1.
        page.p->addEventListener(CLICK_EVENT, listener, false);
        QCOMPARE(page.p->listenerList()->size(), 1);
        // The capture flag is part of a registration's identity, so this adds a second entry, and
        // the removal below takes out only the capturing one.
        page.p->addEventListener(CLICK_EVENT, listener, true);
        QCOMPARE(page.p->listenerList()->size(), 2);
        page.p->removeEventListener(CLICK_EVENT, listener, true);
        QCOMPARE(page.p->listenerList()->size(), 1);
        // A null listener is ignored rather than stored, so the size does not change.
        page.p->addEventListener(CLICK_EVENT, nullptr, false);
        QCOMPARE(page.p->listenerList()->size(), 1);

        // The click listeners above leave the mask at 0; it is the mutation event registered next
        // that sets a bit.
        QCOMPARE(int(page.document->listenerKindMask()), 0);
        page.listen(page.p, QStringLiteral("m"), DOMNODEINSERTED_EVENT, false);
        QCOMPARE(int(page.document->listenerKindMask()), 2);
        page.p->removeEventListener(DOMNODEINSERTED_EVENT, listener, false);
        QCOMPARE(int(page.document->listenerKindMask()), 2);

        RecordingListener* window = new RecordingListener(&page.log, QStringLiteral("w"));
        // A window listener goes into a registry of its own: hasWindowListener finds it, but the
        // mask keeps the value 2 that it had from the node listener.
        page.document->addWindowListener(DOMSUBTREEMODIFIED_EVENT, window, true);
        QCOMPARE(int(page.document->listenerKindMask()), 2);
        QVERIFY(page.document->hasWindowListener(DOMSUBTREEMODIFIED_EVENT));

        // The fixture's part returns no listener but records the request as name=code, which shows
        // that the document passed it on.
        QVERIFY(!page.document->createHTMLEventListener(QStringLiteral("go()"), QStringLiteral("onclick"), page.p));
        QCOMPARE(page.part.lastListenerRequest, QStringLiteral("onclick=go()"));
        // Without a view there is no part to ask, and the call must return null instead of
        // following a missing pointer.
        DocumentHolder viewless;
        QVERIFY(!viewless->createHTMLEventListener(QStringLiteral("go()"), QStringLiteral("onclick"), nullptr));
    }

    void attributeListenerSlot()
    {
        Page page;
        RecordingListener* script = page.listen(page.p, QStringLiteral("script"), CLICK_EVENT, false);
        page.p->setHTMLEventListener(CLICK_EVENT, nullptr); // nothing to remove
        QCOMPARE(page.p->listenerList()->size(), 1);
        RecordingListener* first = new RecordingListener(&page.log, QStringLiteral("first"));
        // This type string is what makes a listener count as the attribute listener of its id; the
        // listener named script lacks it and is left alone by setHTMLEventListener.
        first->m_type = DOMString("_orvel_HTMLEventListener");
        RecordingListener* second = new RecordingListener(&page.log, QStringLiteral("second"));
        second->m_type = DOMString("_orvel_HTMLEventListener");
        page.p->setHTMLEventListener(CLICK_EVENT, first);
        page.listen(page.p, QStringLiteral("later"), CLICK_EVENT, false);
        // The replacement takes over the place of the old listener instead of going to the end.
        // Since "later" was registered after "first", the log below must read script, second,
        // later; a remove followed by an append would give script, later, second.
        page.p->setHTMLEventListener(CLICK_EVENT, second);
        QCOMPARE(page.p->htmlEventListener(CLICK_EVENT), second);
        QCOMPARE(page.p->listenerList()->size(), 3);
        page.p->dispatchHTMLEvent(CLICK_EVENT, false, false);
        QCOMPARE(page.log, QStringList({"script:click:2", "second:click:2", "later:click:2"}));
        // Clears only the attribute listener, so the list goes from 3 entries to 2, script and
        // later.
        page.p->setHTMLEventListener(CLICK_EVENT, nullptr);
        QVERIFY(!page.p->htmlEventListener(CLICK_EVENT));
        QCOMPARE(page.p->listenerList()->size(), 2);
        Q_UNUSED(script);
    }

    // An attribute listener that remembers its node hears of every way the node lets it go; a script
    // listener, or the same listener set again, hears nothing.
    void attributeListenerIsToldWhenLetGo_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("attribute");
        QTest::addColumn<int>("releases");
        QTest::newRow("replaced") << "replace" << true << 1;
        QTest::newRow("set again") << "same" << true << 0;
        QTest::newRow("removed") << "null" << true << 1;
        QTest::newRow("all dropped") << "all" << true << 1;
        QTest::newRow("target destroyed") << "destroy" << true << 1;
        QTest::newRow("script listener, all dropped") << "all" << false << 0;
        QTest::newRow("script listener, target destroyed") << "destroy" << false << 0;
    }

    void attributeListenerIsToldWhenLetGo()
    {
        QFETCH(QString, how);
        QFETCH(bool, attribute);
        QFETCH(int, releases);
        Page page;
        int released = 0;
        auto* listener = new ReleaseCountingListener(&page.log, &released, attribute);
        // The test's own reference keeps the listener valid after the node drops its reference, so
        // that it can still be passed again and released at the end.
        listener->ref();
        if (attribute)
            page.p->setHTMLEventListener(CLICK_EVENT, listener);
        else
            page.p->addEventListener(CLICK_EVENT, listener, false);
        if (how == QLatin1String("replace")) {
            auto* next = new RecordingListener(&page.log, QStringLiteral("next"));
            next->m_type = DOMString("_orvel_HTMLEventListener");
            page.p->setHTMLEventListener(CLICK_EVENT, next);
        } else if (how == QLatin1String("same")) {
            page.p->setHTMLEventListener(CLICK_EVENT, listener);
        } else if (how == QLatin1String("null")) {
            page.p->setHTMLEventListener(CLICK_EVENT, nullptr);
        } else if (how == QLatin1String("all")) {
            page.p->removeAllEventListeners();
        } else {
            int code = 0;
            // Nothing but the tree holds p here, so taking it out of body destroys it, and page.p
            // must not be used afterwards. pathIsFixedBeforeListenersRun takes a reference first
            // to avoid just that.
            page.body->removeChild(page.p, code);
            QCOMPARE(code, 0);
        }
        QCOMPARE(released, releases);
        listener->deref();
    }

    void listenersChangedDuringDispatch()
    {
        Page page;
        RecordingListener* later = nullptr;
        RecordingListener* again = nullptr;
        // The lambda captures later and again by reference because they are assigned only after
        // this listener is registered; it must be first in the list so that it runs before both.
        // In the expected log, "later" is gone because it was removed before its turn, "added" is
        // missing because it joined during the dispatch, and "again" runs once since it is
        // registered when its turn comes.
        page.listen(page.p, QStringLiteral("first"), CLICK_EVENT, false, [&](Event&) {
            page.p->removeEventListener(CLICK_EVENT, later, false);
            page.listen(page.p, QStringLiteral("added"), CLICK_EVENT, false);
            page.p->removeEventListener(CLICK_EVENT, again, false);
            page.p->addEventListener(CLICK_EVENT, again, false);
        });
        again = page.listen(page.p, QStringLiteral("again"), CLICK_EVENT, false);
        later = page.listen(page.p, QStringLiteral("later"), CLICK_EVENT, false);
        again->ref(); // survives its removal inside the listener
        page.p->dispatchHTMLEvent(CLICK_EVENT, false, false);
        QCOMPARE(page.log, QStringList({"first:click:2", "again:click:2"}));
        again->deref();
    }

    // The listeners of one target after the first has run: all of them while the registry stands as it
    // was, only those still registered once it has changed.
    void registryAsTheFirstListenerLeftIt_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("heard");
        const QStringList all = {"first:click:2", "second:click:2", "third:click:2"};
        // The empty string matches no branch in the test, so the first listener changes nothing
        // and all three run.
        QTest::newRow("unchanged") << "" << all;
        QTest::newRow("another target's registry changed") << "body" << all;
        QTest::newRow("a later one removed") << "remove" << QStringList({"first:click:2", "third:click:2"});
        QTest::newRow("a later one removed and added again") << "readd" << all;
        // Only the listener that was already running is heard, since the other two are no longer
        // registered when their turn comes.
        QTest::newRow("all removed") << "all" << QStringList({"first:click:2"});
    }
    void registryAsTheFirstListenerLeftIt()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, heard);
        Page page;
        RecordingListener* second = nullptr;
        page.listen(page.p, QStringLiteral("first"), CLICK_EVENT, false, [&](Event&) {
            if (change == QLatin1String("body")) {
                page.listen(page.body, QStringLiteral("body"), CLICK_EVENT, false);
            } else if (change == QLatin1String("remove")) {
                page.p->removeEventListener(CLICK_EVENT, second, false);
            } else if (change == QLatin1String("readd")) {
                page.p->removeEventListener(CLICK_EVENT, second, false);
                page.p->addEventListener(CLICK_EVENT, second, false);
            } else if (change == QLatin1String("all")) {
                page.p->removeAllEventListeners();
            }
        });
        // Must be registered after the first listener and before the dispatch: the lambda reads
        // this variable when it runs.
        second = page.listen(page.p, QStringLiteral("second"), CLICK_EVENT, false);
        page.listen(page.p, QStringLiteral("third"), CLICK_EVENT, false);
        second->ref(); // survives its removal inside the listener
        page.p->dispatchHTMLEvent(CLICK_EVENT, false, false);
        QCOMPARE(page.log, heard);
        second->deref();
    }

    void propagationPath_data()
    {
        QTest::addColumn<QString>("stopAt");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("defaults");
        // The complete route of a bubbling click on p: inwards from the window, both listeners at
        // the target, then outwards again. The rows cut this list off after the listener that
        // stops the event, for example mid(0, 2) keeps window-capture and body-capture.
        const QStringList all = {"window-capture:click:1", "body-capture:click:1", "p-capture:click:2",
            "p-bubble:click:2", "body-bubble:click:3", "window-bubble:click:3"};
        const QStringList allDefaults = {"p:click", "body:click", "html:click"};
        QTest::newRow("nowhere") << "" << all << allDefaults;
        QTest::newRow("ancestor capture") << "body-capture" << QStringList(all.mid(0, 2)) << allDefaults;
        // The one row without default actions. Stopping in a capturing listener of the target
        // itself suppresses them, while stopping on an ancestor or in the target's bubbling
        // listener leaves p, body and html to act.
        QTest::newRow("target capture") << "p-capture" << QStringList(all.mid(0, 3)) << QStringList();
        QTest::newRow("target bubble") << "p-bubble" << QStringList(all.mid(0, 4)) << allDefaults;
        QTest::newRow("ancestor bubble") << "body-bubble" << QStringList(all.mid(0, 5)) << allDefaults;
    }
    void propagationPath()
    {
        QFETCH(QString, stopAt);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, defaults);
        Page page;
        // Builds an action that stops the event only when its label is the one named by the row.
        // Label and stopAt are captured by value because the action is called after stopper has
        // returned.
        auto stopper = [&](const QString& label) {
            return [label, stopAt](Event& event) {
                if (label == stopAt)
                    event.stopPropagation();
            };
        };
        EventTargetImpl* window = page.document->windowTarget();
        // Both window listeners are registered first, yet window-bubble is expected last, so the
        // order in the log comes from the path and not from the order of registration.
        page.listen(window, QStringLiteral("window-capture"), CLICK_EVENT, true, stopper("window-capture"));
        page.listen(window, QStringLiteral("window-bubble"), CLICK_EVENT, false, stopper("window-bubble"));
        page.listen(page.body, QStringLiteral("body-capture"), CLICK_EVENT, true, stopper("body-capture"));
        page.listen(page.body, QStringLiteral("body-bubble"), CLICK_EVENT, false, stopper("body-bubble"));
        page.listen(page.p, QStringLiteral("p-capture"), CLICK_EVENT, true, stopper("p-capture"));
        page.listen(page.p, QStringLiteral("p-bubble"), CLICK_EVENT, false, stopper("p-bubble"));
        page.p->dispatchHTMLEvent(CLICK_EVENT, true, true);
        QCOMPARE(page.log, calls);
        QCOMPARE(page.defaults, defaults);
    }

    // Every level in order, capture from the window in and bubbling back out, for a path that fits the
    // dispatcher's own room and for one that has to go beyond it.
    void deepPath_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("a few levels") << 3;
        QTest::newRow("more levels than are kept inline") << 70;
    }
    void deepPath()
    {
        QFETCH(int, depth);
        Page page;
        QString notation = QStringLiteral("div");
        // Wraps one more div around the notation in each round; depth 3 gives div(div(div)).
        for (int i = 1; i < depth; ++i)
            notation = QStringLiteral("div(%1)").arg(notation);
        NodeImpl* chain = buildTree(page.document.get(), notation);
        int code = 0;
        // The chain hangs below p, so html, body and p are on the path as well. They have no
        // listeners here and leave no trace in the log.
        page.p->appendChild(chain, code);
        QCOMPARE(code, 0);
        EventTargetImpl* window = page.document->windowTarget();
        page.listen(window, QStringLiteral("window-capture"), CLICK_EVENT, true);
        page.listen(window, QStringLiteral("window-bubble"), CLICK_EVENT, false);
        QStringList capture = {"window-capture:click:1"};
        QStringList bubble = {"window-bubble:click:3"};
        NodeImpl* innermost = chain;
        // Level 0 is the outermost div. Capture entries are appended and bubble entries prepended,
        // because bubbling visits the same levels in reverse. For depth 3 this gives c0:1, c1:1,
        // c2:2 and then b2:2, b1:3, b0:3, with the window at both ends.
        for (int level = 0; level < depth; ++level) {
            const QString c = QStringLiteral("c%1").arg(level);
            const QString b = QStringLiteral("b%1").arg(level);
            page.listen(innermost, c, CLICK_EVENT, true);
            page.listen(innermost, b, CLICK_EVENT, false);
            const bool target = level == depth - 1;
            capture << QStringLiteral("%1:click:%2").arg(c).arg(target ? 2 : 1);
            bubble.prepend(QStringLiteral("%1:click:%2").arg(b).arg(target ? 2 : 3));
            // Stays put on the last level, so that after the loop innermost is the target and not
            // null.
            if (!target)
                innermost = innermost->firstChild();
        }
        QVERIFY(innermost->inDocument());
        innermost->dispatchHTMLEvent(CLICK_EVENT, true, false);
        QCOMPARE(page.log, capture + bubble);
    }

    void pathIsFixedBeforeListenersRun()
    {
        Page page;
        page.listen(page.p, QStringLiteral("p"), CLICK_EVENT, false, [&](Event&) {
            int code = 0;
            page.body->removeChild(page.p, code); // p stays alive until the dispatch ends
            QCOMPARE(code, 0);
        });
        page.listen(page.body, QStringLiteral("body"), CLICK_EVENT, false);
        // Without this reference p would be destroyed once the dispatch is over, and neither the
        // parentNode() check nor the deref below would be valid.
        page.p->ref();
        page.p->dispatchHTMLEvent(CLICK_EVENT, true, false);
        // body is heard although p was already detached from it when its turn came: the path was
        // collected before the first listener ran.
        QCOMPARE(page.log, QStringList({"p:click:2", "body:click:3"}));
        QVERIFY(!page.p->parentNode());
        page.p->deref(); // freed here, not leaked
    }

    void defaultHandledStopsDefaultActions()
    {
        Page page;
        // body marks the event as handled in its default action, so html, next on the way out,
        // gets no turn. Without the flag the list would end with html:submit.
        static_cast<TestElement*>(page.body)->handlesDefault = true;
        page.p->dispatchHTMLEvent(SUBMIT_EVENT, true, true);
        QCOMPARE(page.defaults, QStringList({"p:submit", "body:submit"}));
    }

    void nodeOutsideTheDocument()
    {
        Page page;
        NodeImpl* loose = buildTree(page.document.get(), QStringLiteral("div(span)"));
        // The loose tree has no parent to own it; this reference keeps it alive, and the matching
        // deref lets the div and its span go.
        loose->ref();
        NodeImpl* span = loose->firstChild();
        page.listen(loose, QStringLiteral("div"), CLICK_EVENT, true);
        page.listen(page.document->windowTarget(), QStringLiteral("window"), CLICK_EVENT, true);
        page.listen(span, QStringLiteral("span"), CLICK_EVENT, false);
        span->dispatchHTMLEvent(CLICK_EVENT, true, false);
        // Outside the document the path shrinks to the target. Neither the window nor the parent
        // div hears the click, although both have capturing listeners and the event bubbles.
        QCOMPARE(page.log, QStringList({"span:click:2"}));
        loose->deref();
    }

    void loadEvents()
    {
        Page page;
        // The frame element is never put into a tree. It matters only as the owner of the part, to
        // which a load event of the window is passed on.
        TestElement* frame = new TestElement(page.document.get(), QStringLiteral("iframe"));
        frame->ref();
        page.part.owner = frame;
        page.listen(frame, QStringLiteral("frame"), LOAD_EVENT, false);
        EventTargetImpl* window = page.document->windowTarget();
        NodeImpl* target = nullptr;
        // The lambda notes which node the event reports as its target; it runs twice, and the
        // second call overwrites the first. The document is expected although the listener sits on
        // the window.
        page.listen(window, QStringLiteral("window"), LOAD_EVENT, true, [&](Event& event) {
            target = event.handle()->target()->eventTargetKind() == 0 ? event.target().handle() : nullptr;
        });
        // A load event at a node must stay away from the window, even from its capturing listener,
        // which would hear a click sent to p.
        page.p->dispatchHTMLEvent(LOAD_EVENT, false, false);
        QCOMPARE(page.log, QStringList());

        page.document->dispatchWindowEvent(LOAD_EVENT, false, false);
        // Capturing listeners of the window run in the capturing phase and again at the target.
        QCOMPARE(page.log, QStringList({"window:load:1", "window:load:2", "frame:load:2"}));
        QCOMPARE(target, static_cast<NodeImpl*>(page.document.get()));
        // The owner is cleared before the reference is given up, so the part is not left pointing
        // at a freed element.
        page.part.owner = nullptr;
        frame->deref();
        QVERIFY(page.part.proxy.finished > 0);
    }

    void activation_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("bubbles");
        QTest::addColumn<bool>("prevent");
        QTest::addColumn<bool>("activates");
        // Activation follows only from a bubbling left click that nobody prevented; each later row
        // breaks one of these conditions and expects none.
        QTest::newRow("left click") << 0 << true << false << true;
        QTest::newRow("prevented") << 0 << true << true << false;
        QTest::newRow("middle") << 1 << true << false << false;
        QTest::newRow("right") << 2 << true << false << false;
        QTest::newRow("not bubbling") << 0 << false << false << false;
    }
    void activation()
    {
        QFETCH(int, button);
        QFETCH(bool, bubbles);
        QFETCH(bool, prevent);
        QFETCH(bool, activates);
        Page page;
        // Starts at a value that the click does not carry, so the comparison with 2 proves that
        // the activation listener ran and set it.
        qint64 detail = -1;
        page.listen(page.p, QStringLiteral("click"), CLICK_EVENT, false, [&](Event& event) {
            if (prevent)
                event.preventDefault();
        });
        page.listen(page.p, QStringLiteral("activate"), DOMACTIVATE_EVENT, false,
            [&](Event& event) { detail = static_cast<UIEventImpl*>(event.handle())->detail(); });
        // The 2 after the view is the click's detail, which the resulting DOMActivate event has to
        // carry too.
        MouseEventImpl* click = new MouseEventImpl(CLICK_EVENT, bubbles, true, page.document->defaultView(), 2, 0, 0, 0,
            0, 0, 0, false, false, false, false, ushort(button), nullptr, nullptr, false, 0);
        // The test holds the event across the dispatch and gives it up afterwards, so it does not
        // depend on references taken in between.
        click->ref();
        int code = 0;
        page.p->dispatchEvent(click, code);
        click->deref();
        QCOMPARE(page.log.contains(QStringLiteral("activate:DOMActivate:2")), activates);
        if (activates)
            QCOMPARE(detail, qint64(2));
        // An event that does not bubble triggers no default actions at all, not even at its
        // target.
        if (!bubbles)
            QVERIFY(page.defaults.isEmpty());
    }

    void plainClickHasNoButton()
    {
        Page page;
        page.listen(page.p, QStringLiteral("activate"), DOMACTIVATE_EVENT, false);
        page.listen(page.p, QStringLiteral("attr"), ATTR_CLICK_EVENT, false);
        page.listen(page.p, QStringLiteral("script"), CLICK_EVENT, false);
        int code = 0;
        // A generic event has no button, even when initEvent names it click. It therefore reaches
        // the script listener but neither the attribute id nor activation, unlike the mouse events
        // with button 0 in the neighbouring tests.
        EventImpl* event = page.document->createEvent(DOMString("Events"), code);
        event->ref();
        event->initEvent(DOMString("click"), true, true);
        page.p->dispatchEvent(event, code);
        event->deref();
        QCOMPARE(page.log, QStringList({"script:click:2"}));
    }

    void clickDeliveryToAttributeIds_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("left") << 0 << false << QStringList({"script:click:2", "onclick:click:2"});
        // The double-click flag selects the ondblclick id in place of onclick, not in addition to
        // it. The logged type is click in both cases, because it is still the same event.
        QTest::newRow("left double") << 0 << true << QStringList({"script:click:2", "ondblclick:click:2"});
        // With a button other than the left one, neither attribute id is served and only the
        // script listener hears the click.
        QTest::newRow("middle") << 1 << false << QStringList({"script:click:2"});
    }
    void clickDeliveryToAttributeIds()
    {
        QFETCH(int, button);
        QFETCH(bool, doubleClick);
        QFETCH(QStringList, heard);
        Page page;
        page.listen(page.p, QStringLiteral("script"), CLICK_EVENT, false);
        page.listen(page.p, QStringLiteral("onclick"), ATTR_CLICK_EVENT, false);
        page.listen(page.p, QStringLiteral("ondblclick"), DBLCLICK_EVENT, false);
        MouseEventImpl* click = new MouseEventImpl(CLICK_EVENT, false, true, nullptr, 1, 0, 0, 0, 0, 0, 0, false, false,
            false, false, ushort(button), nullptr, nullptr, doubleClick, 0);
        click->ref();
        int code = 0;
        page.p->dispatchEvent(click, code);
        click->deref();
        QCOMPARE(page.log, heard);
    }

    void dispatchHTMLEventReportsPrevention()
    {
        Page page;
        page.listen(page.p, QStringLiteral("x"), SUBMIT_EVENT, false, [](Event& event) { event.preventDefault(); });
        QVERIFY(!page.p->dispatchHTMLEvent(SUBMIT_EVENT, true, true));
        // The listener calls preventDefault again, but the event is not cancelable, so the call
        // has no effect and the result is true. The result is false only when a cancelable event
        // was prevented.
        QVERIFY(page.p->dispatchHTMLEvent(SUBMIT_EVENT, true, false));
        QVERIFY(page.p->dispatchHTMLEvent(RESET_EVENT, true, true));
    }

    void mouseEventsFromQt_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("eventType");
        QTest::addColumn<int>("domButton");
        QTest::addColumn<bool>("cancelable");
        QTest::addColumn<qint64>("detail");
        // A move has no button, reported as 65535, the largest 16-bit value, because 0 already
        // means the left button.
        QTest::newRow("move") << int(QEvent::MouseMove) << int(Qt::NoButton) << "mousemove" << 65535 << false
                              << qint64(5);
        QTest::newRow("press") << int(QEvent::MouseButtonPress) << int(Qt::RightButton) << "mousedown" << 2 << true
                               << qint64(5);
        // A Qt double click is delivered as a DOM click with a detail of 1, whereas the other rows
        // keep the count of 5 passed to dispatchMouseEvent.
        QTest::newRow("double click") << int(QEvent::MouseButtonDblClick) << int(Qt::LeftButton) << "click" << 0 << true
                                      << qint64(1);
    }
    void mouseEventsFromQt()
    {
        QFETCH(int, type);
        QFETCH(int, button);
        QFETCH(QString, eventType);
        QFETCH(int, domButton);
        QFETCH(bool, cancelable);
        QFETCH(qint64, detail);
        Page page;
        // Scroll and zoom are set so that page and client coordinates differ from the widget's.
        // The x position 40.5 rounds to 41, is halved at 200 percent zoom and cut to 20 for pageX;
        // subtracting the scroll of 100 gives a clientX of -80.
        page.view.scrollX = 100;
        page.view.zoom = 200;
        MouseEventImpl* seen = nullptr;
        page.listen(page.p, QStringLiteral("m"), EventNameRef(DOMString(eventType)).id(), false, [&](Event& event) {
            seen = static_cast<MouseEventImpl*>(event.handle());
            // The event may be released when the dispatch ends, so the reference taken here is
            // what allows the checks afterwards to read it.
            seen->ref();
        });
        // The last of the three points is the global position. It is rounded but neither scaled
        // nor scrolled: 400.5 becomes 401 and 300.49 becomes 300.
        QMouseEvent qtEvent(QEvent::Type(type), QPointF(40.5, 20.4), QPointF(40.5, 20.4), QPointF(400.5, 300.49),
            Qt::MouseButton(button), Qt::MouseButtons(button), Qt::ShiftModifier);
        page.p->dispatchMouseEvent(&qtEvent, 0, 5);
        QVERIFY(seen);
        QCOMPARE(int(seen->button()), domButton);
        QCOMPARE(seen->cancelable(), cancelable);
        QCOMPARE(seen->detail(), detail);
        QCOMPARE(seen->screenX(), qint64(401));
        QCOMPARE(seen->screenY(), qint64(300));
        QCOMPARE(seen->pageX(), qint64(20)); // 41 at zoom 200
        QCOMPARE(seen->clientX(), qint64(20 - 100));
        QVERIFY(seen->shiftKey() && !seen->ctrlKey());
        seen->deref();
    }
};

// The Q_OBJECT class is defined in a source file, so its generated moc code has to be included
// here, after the class.
QTEST_MAIN(EventDispatchTest)
#include "tst_event_dispatch.moc"
