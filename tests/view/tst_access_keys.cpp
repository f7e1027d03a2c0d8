// Access keys: the fallback keys the view hands out, the labels it shows over its frames, and
// what a key press focuses and activates.

#include "view_test_page.h"

#include "core/dom_event.h"
#include "core/element_impl.h"
#include "core/event_listener.h"
#include "core/event_name_ref.h"
#include "core/node_ref.h"
#include "dom-api/dom_node.h"
#include "part/part_internals.h"

#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Records the events it hears as "type@id"; can take a node out of the page when it hears one.
class RecordingListener : public DOM::EventListener {
public:
    // The log is borrowed and shared by all the listeners given the same pointer, so the list
    // shows the order of events across elements. It must outlive any event that can still reach
    // the listener.
    RecordingListener(QStringList* log, const QString& id)
        : m_log(log)
        , m_id(id)
    {
    }
    // The entry is written before the page is changed, so an event that triggers the removal is
    // logged ahead of the events the removal causes.
    void handleEvent(DOM::Event& event) override
    {
        *m_log << event.type().string() + QLatin1Char('@') + m_id;
        if (removes) {
            int code = 0;
            // Holds a reference until the block ends, so the node does not go away with its
            // parent's reference while it is being taken out.
            DOM::NodeRef keep(removes);
            // Read while the node is still in the tree, because the focus is moved only after the
            // removal.
            DOM::DocumentImpl* document = removes->document();
            removes->parentNode()->removeChild(removes, code);
            // Cleared before the focus moves, so the removal happens once: moving the focus sends
            // further events from inside this handler.
            removes = nullptr;
            document->setFocusNode(thenFocus);
        }
    }
    // Neither pointer is owned. With removes left null the listener only records, and thenFocus is
    // not looked at.
    DOM::NodeImpl* removes = nullptr;
    DOM::NodeImpl* thenFocus = nullptr;

private:
    QStringList* m_log;
    QString m_id;
};

// Listens on every element with an id of a page for clicks and focus, as long as it lives.
class Listening {
public:
    Listening(ViewTestPage& page, QStringList* log);
    // Gives back the one reference per listener that the constructor took. It does not delete them
    // directly, since others may hold references too.
    ~Listening()
    {
        for (RecordingListener* listener : qAsConst(listeners))
            listener->deref();
    }
    // A copy would give back the same references a second time.
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

    // In document order, so value(0) belongs to the first element with an id;
    // elementRemovedWhileFocusedStopsSafely() relies on this.
    QList<RecordingListener*> listeners;
};

Listening::Listening(ViewTestPage& page, QStringList* log)
{
    for (DOM::NodeImpl* node = page.document; node; node = node->traverseNextNode()) {
        // The cast below is valid only for elements; text nodes and the document itself are passed
        // over.
        if (!node->isElementNode())
            continue;
        const QString id = static_cast<DOM::ElementImpl*>(node)->getAttribute(DOM::DOMString("id")).string();
        if (id.isEmpty())
            continue;
        auto* listener = new RecordingListener(log, id);
        // This object's own reference keeps the pointer in the list valid even after the element
        // it listened on has left the page.
        listener->ref();
        node->addEventListener(DOM::CLICK_EVENT, listener, false);
        node->addEventListener(DOM::FOCUS_EVENT, listener, false);
        listeners << listener;
    }
}

// Gives a null string both when nothing has the focus and when the focused element has no id. It
// compares equal to the empty QString() that the data rows expect for no focus.
QString focusedId(const ViewTestPage& page)
{
    DOM::NodeImpl* focus = page.document->focusNode();
    return focus && focus->isElementNode()
        ? static_cast<DOM::ElementImpl*>(focus)->getAttribute(DOM::DOMString("id")).string()
        : QString();
}

} // namespace

// Lets a QVariant carry the node, which value<DOM::Node>() needs when the arguments of
// nodeActivated are read back. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(DOM::Node)

class AccessKeysTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test, so the type is registered by the time a QSignalSpy records
    // a signal that carries it.
    void initTestCase() { qRegisterMetaType<DOM::Node>(); }
    void fallbackKeys_data();
    void fallbackKeys();
    void keysRunOutAfterThirtySix();
    void labelsOfOwnAndFallbackKeys();
    void labelsStayInsideTheContents_data();
    void labelsStayInsideTheContents();
    void keyActivatesItsElement_data();
    void keyActivatesItsElement();
    void elementRemovedWhileFocusedStopsSafely();
    void keysReachAcrossFrames();
};

void AccessKeysTest::fallbackKeys_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("settings");
    // Entries read "key=id" and are sorted by key, not by page order. In the first row Home takes
    // H, Help finds H gone and moves on to E, and About takes A, yet the list starts with A.
    QTest::addColumn<QStringList>("keys");

    QTest::newRow("the first free letter of a text")
        << "<a id=home href=/home>Home</a> <a id=help href=/help>Help</a> <a id=about href=/about>About</a>"
        << QString() << QStringList {"A=about", "E=help", "H=home"};
    // H is gone after the first link. The initial P of the second word is tried before the inner
    // letters of "Help", otherwise the key would be E.
    QTest::newRow("the first free initial of a word")
        << "<a id=one href=/1>Home page</a> <a id=two href=/2>Help pages</a>" << QString()
        << QStringList {"H=one", "P=two"};
    // The spaces around the second address do not count, so Zebra gets X although its text has no
    // such letter.
    QTest::newRow("links to one URL share a key")
        << "<a id=one href=/x>Xylophone</a> <a id=two href=' /x '>Zebra</a> <a id=three href=/y>Yak</a>" << QString()
        << QStringList {"X=one", "X=two", "Y=three"};
    QTest::newRow("javascript: links do not share")
        << "<a id=one href=\"JavaScript:go()\">Go</a> <a id=two href=\"JavaScript:go()\">Go</a>" << QString()
        << QStringList {"G=one", "O=two"};
    QTest::newRow("the words before a text field")
        << "<p>Name: <b>your</b> <input id=name x=0></p>" << QString() << QStringList {"N=name"};
    QTest::newRow("a label beats the words before")
        << "<p>Name <input id=name x=0></p><label id=label for=name>Your name</label>" << QString()
        << QStringList {"A=label", "Y=name"};
    QTest::newRow("the words after a check box")
        << "<p><input type=checkbox id=keep> Remember me</p>" << QString() << QStringList {"R=keep"};
    // "Quite far" would give Q. It sits in another block, so the field has no text and takes the
    // first free key, A.
    QTest::newRow("a block ends the words before")
        << "<p>Quite far</p><div><input id=field></div>" << QString() << QStringList {"A=field"};
    // The configured K leaves S unused by the button, so the link after it can still have S.
    QTest::newRow("a configured text comes first and takes its key")
        << "<a id=link href=/s>Sandbox</a> <button id=find>Search</button>"
        << "FallbackAccessKeysAssignments=K:Search" << QStringList {"K=find", "S=link"};
    QTest::newRow("a configured key in lower case still counts")
        << "<a id=link href=/s>Search</a>"
        << "FallbackAccessKeysAssignments=k:Search" << QStringList {"K=link"};
    // In page order the link would take S. The button is served first and the link falls back to
    // its second letter.
    QTest::newRow("submit buttons before links") << "<a id=link href=/s>Send</a> <input type=submit id=send value=Send>"
                                                 << QString() << QStringList {"E=link", "S=send"};
    QTest::newRow("an empty submit button says Submit")
        << "<button id=b></button> <input type=reset id=r>" << QString() << QStringList {"R=r", "S=b"};
    // The lower case h reserves H, so Home gets O. The element with its own key is not in the
    // list, which holds fallback keys only.
    QTest::newRow("own keys are not handed out again")
        << "<a id=own href=/o accesskey=h>Other</a> <a id=home href=/h>Home</a>" << QString() << QStringList {"O=home"};
    // The address /x can already be reached with Q, so the second link gets no key and P stays
    // free for Play.
    QTest::newRow("links to the place of an own key get none")
        << "<a id=own href=/x accesskey=q>Quit</a> <a id=same href=/x>Pause</a> <a id=other href=/y>Play</a>"
        << QString() << QStringList {"P=other"};
    QTest::newRow("a button's own key leaves the other controls theirs")
        << "<button id=zoom accesskey=z>Zoom</button> <button id=cancel type=button>Cancel</button> "
           "<p>Mail <input id=mail x=0></p>"
        << QString() << QStringList {"C=cancel", "M=mail"};
    QTest::newRow("no text takes the first free key")
        << "<input id=bare> <a id=link href=/a>Away</a>" << QString() << QStringList {"A=bare", "W=link"};
    QTest::newRow("hidden fields and anchors without href are none")
        << "<a id=anchor name=top>Top</a> <input type=hidden id=secret value=Hidden>" << QString() << QStringList();
}

void AccessKeysTest::fallbackKeys()
{
    QFETCH(QString, markup);
    QFETCH(QString, settings);
    QFETCH(QStringList, keys);
    ViewTestPage page(markup, settings);
    QCOMPARE(page.fallbackKeysById(), keys);
}

void AccessKeysTest::keysRunOutAfterThirtySix()
{
    QString markup;
    // Four links more than there are keys, 26 letters and 10 digits. Each has its own address, as
    // links to the same one would share a key.
    for (int i = 0; i < 40; ++i)
        markup += QStringLiteral("<a id=l%1 href=/%1>Link</a> ").arg(i);
    ViewTestPage page(markup);
    const QMap<DOM::ElementImpl*, QChar> keys = page.view.buildFallbackAccessKeys();
    QCOMPARE(keys.size(), 36);
    // The map goes from element to key, so its size alone would not reveal a key given out twice.
    QSet<QChar> distinct;
    for (const QChar key : keys)
        distinct.insert(key);
    QCOMPARE(distinct.size(), 36);
    // Handed out in page order: the last ones go without.
    QVERIFY(keys.contains(page.byId(QStringLiteral("l35"))));
    QVERIFY(!keys.contains(page.byId(QStringLiteral("l36"))));
    QCOMPARE(keys.value(page.byId(QStringLiteral("l0"))), QChar(QLatin1Char('L')));
    // "Link" serves l0 to l3 with L, I, N and K. The 22 letters left go to l4 to l25 and the
    // digits to l26 to l35, so 9 comes last.
    QCOMPARE(keys.value(page.byId(QStringLiteral("l35"))), QChar(QLatin1Char('9')));
}

void AccessKeysTest::labelsOfOwnAndFallbackKeys()
{
    // The two inputs differ only in the case of their key, so they count as one key and the label
    // goes to the first of them.
    ViewTestPage page(
        QStringLiteral("<input id=lower accesskey=x x=100 y=100> <input id=upper accesskey=X x=200 y=100> "
                       "<a id=home href=/home>Home</a>"));
    QVERIFY(page.view.accessKeysEnabled());
    QVERIFY(!page.view.accessKeysShown());
    // Armed beforehand so that the check below proves that showing the keys disarms the view.
    page.view.setAccessKeysArmed(true);
    page.view.showAccessKeys();
    QVERIFY(page.view.accessKeysShown());
    QVERIFY(!page.view.accessKeysArmed());
    QCOMPARE(page.part.internals()->statusTexts[OrvelPart::PriorityOverride], QStringLiteral("Access Keys activated"));

    QStringList texts;
    // An entry has the form "text@x,y"; only the part before the @ is kept here.
    for (const QString& label : page.labels())
        texts << label.section(QLatin1Char('@'), 0, 0);
    // A key shows once over the page; fallback keys in italics.
    QCOMPARE(texts, QStringList({"X", "<qt><i>H</i></qt>"}));
    // The label sits 5 pixels right of and below its element, which is at 100,100.
    QCOMPARE(page.labels().value(0), QStringLiteral("X@105,105"));
    const QLabel* label = page.view.findChild<QLabel*>(QStringLiteral("OrvelAccessKey"));
    QVERIFY(label->testAttribute(Qt::WA_DeleteOnClose));
    // The cast gives both sides the same type, which QCOMPARE requires.
    QCOMPARE(label->frameStyle(), int(QFrame::Box | QFrame::Plain));
    QCOMPARE(label->lineWidth(), 2);

    // Clearing the view ends the mode: the labels go and the status text with them.
    page.view.clear();
    QVERIFY(!page.view.accessKeysShown());
    // Labels that delete themselves on closing do so through a deferred delete, which has to be
    // delivered by hand because no event loop runs here. The label pointer must not be used after
    // this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(page.labels().isEmpty());
    QVERIFY(page.part.internals()->statusTexts[OrvelPart::PriorityOverride].isEmpty());
}

void AccessKeysTest::labelsStayInsideTheContents_data()
{
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<bool>("movedLeft");
    QTest::addColumn<bool>("movedUp");
    // The contents measure 800 by 600. With the offset of 5 this label starts at 305,205 and fits,
    // while a place of 795 would start it at 800, just outside, so it is pushed back by its own
    // width or height.
    QTest::newRow("inside") << QPoint(300, 200) << false << false;
    QTest::newRow("at the right edge") << QPoint(795, 200) << true << false;
    QTest::newRow("at the bottom right") << QPoint(795, 595) << true << true;
}

void AccessKeysTest::labelsStayInsideTheContents()
{
    QFETCH(QPoint, place);
    QFETCH(bool, movedLeft);
    QFETCH(bool, movedUp);
    ViewTestPage page(QStringLiteral("<input id=f accesskey=f x=%1 y=%2>").arg(place.x()).arg(place.y()));
    page.view.displayAccessKeys();
    const QLabel* label = page.view.findChild<QLabel*>(QStringLiteral("OrvelAccessKey"));
    QVERIFY(label);
    QCOMPARE(label->x(), movedLeft ? 800 - label->width() : place.x() + 5);
    QCOMPARE(label->y(), movedUp ? 600 - label->height() : place.y() + 5);
    QSignalSpy hidden(&page.view, &OrvelView::hideAccessKeys);
    page.view.accessKeysTimeout();
    QCOMPARE(hidden.count(), 1);
    // The pointer is still valid here: the label is closed at once, but its deferred delete has
    // not been delivered.
    QVERIFY(label->isHidden());
}

void AccessKeysTest::keyActivatesItsElement_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QStringList>("events");

    // The key code says nothing here, so the match has to come from the text of the event,
    // whatever its case.
    QTest::newRow("own key of a link, typed in lower case")
        << int(Qt::Key_unknown) << "x" << true << "own" << QStringList {"focus@own", "click@own"};
    QTest::newRow("own key by key code") << int(Qt::Key_X) << "x" << true << "own"
                                         << QStringList {"focus@own", "click@own"};
    // The label has a listener as well, so the expected list also shows that it gets neither focus
    // nor click itself.
    QTest::newRow("a label's key goes to its control")
        << int(Qt::Key_N) << "n" << true << "name" << QStringList {"focus@name", "click@name"};
    QTest::newRow("a fallback key") << int(Qt::Key_H) << "h" << true << "home"
                                    << QStringList {"focus@home", "click@home"};
    QTest::newRow("a digit key of a button")
        << int(Qt::Key_1) << "1" << true << "go" << QStringList {"focus@go", "click@go"};
    QTest::newRow("a key nothing has") << int(Qt::Key_Q) << "q" << false << QString() << QStringList();
    QTest::newRow("a press without a character") << int(Qt::Key_F5) << QString() << false << QString() << QStringList();
}

void AccessKeysTest::keyActivatesItsElement()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, found);
    QFETCH(QString, focused);
    QFETCH(QStringList, events);
    ViewTestPage page(
        QStringLiteral("<a id=own href=/x accesskey=X>Exit</a> "
                       "<label id=label accesskey=n for=name>Name</label> <input id=name x=0> "
                       "<a id=home href=/home>Home</a> <button id=go type=button accesskey=1>Go</button>"));
    QStringList log;
    const Listening listening(page, &log);
    QSignalSpy activated(&page.part, &OrvelPart::nodeActivated);

    const QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCOMPARE(page.view.handleAccessKey(&press), found);
    QCOMPARE(focusedId(page), focused);
    QCOMPARE(log, events);
    QCOMPARE(activated.count(), found ? 1 : 0);
    // The spy has an entry to read only when a key was found; the count was checked just before.
    if (found)
        QCOMPARE(activated.at(0).at(0).value<DOM::Node>().handle(), page.byId(focused));
}

void AccessKeysTest::elementRemovedWhileFocusedStopsSafely()
{
    ViewTestPage page(
        QStringLiteral("<p><a id=gone href=/gone accesskey=g>Gone</a> <a id=stay href=/stay>Stay</a></p>"));
    QStringList log;
    const Listening listening(page, &log);
    QSignalSpy activated(&page.part, &OrvelPart::nodeActivated);
    // The page's focus handler takes the link out of the page and focuses another: nothing may
    // touch the link afterwards, neither the part nor a click.
    listening.listeners.value(0)->removes = page.byId(QStringLiteral("gone"));
    listening.listeners.value(0)->thenFocus = page.byId(QStringLiteral("stay"));
    // True although the link is gone by the time the call returns: the key did find an element.
    QVERIFY(page.view.focusNodeWithAccessKey(QLatin1Char('g')));
    // The second entry is written while the handler of the first is still running. No "click@gone"
    // follows.
    QCOMPARE(log, QStringList({"focus@gone", "focus@stay"}));
    QCOMPARE(activated.count(), 0);
    QVERIFY(!page.byId(QStringLiteral("gone")));
    QCOMPARE(focusedId(page), QStringLiteral("stay"));
    QVERIFY(page.part.navigations.isEmpty());
}

void AccessKeysTest::keysReachAcrossFrames()
{
    ViewTestPage top(QStringLiteral("<a id=top href=/top accesskey=t>Top</a> <a id=home href=/home>Home</a>"));
    // Passing the top page makes this one its frame. It is declared later, so it is destroyed
    // first.
    ViewTestPage frame(
        QStringLiteral("<input id=field accesskey=f x=20 y=30> <a id=frameLink href=/fl>Frame</a>"), QString(), &top);
    QStringList log;
    const Listening topListening(top, &log);
    // Both pages write to one log, so the order of events across the frames can be compared at the
    // end.
    const Listening frameListening(frame, &log);

    // Own keys show in every frame; fallback keys only in the view the keys were shown from.
    top.view.showAccessKeys();
    QStringList topTexts;
    for (const QString& label : top.labels())
        topTexts << label.section(QLatin1Char('@'), 0, 0);
    QCOMPARE(topTexts, QStringList({"T", "<qt><i>H</i></qt>"}));
    // The position is 20,30 plus the offset of 5. The frame's link has only a fallback key and
    // therefore shows no label.
    QCOMPARE(frame.labels(), QStringList {"F@25,35"});
    // The frame's labels close with the mode of the view that showed them.
    top.view.accessKeysTimeout();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(frame.labels().isEmpty());

    QVERIFY(top.view.focusNodeWithAccessKey(QLatin1Char('f')));
    QCOMPARE(focusedId(frame), QStringLiteral("field"));
    // The search also goes from a frame up to the page that holds it, and upper case works like
    // the lower case f above.
    QVERIFY(frame.view.focusNodeWithAccessKey(QLatin1Char('T')));
    QCOMPARE(focusedId(top), QStringLiteral("top"));
    // A frame's fallback keys are its own: the top view does not use them.
    QVERIFY(!top.view.focusNodeWithAccessKey(QLatin1Char('R')));
    // F is the field's own key, so the link "Frame" has the next letter of its text, R.
    QVERIFY(frame.view.focusNodeWithAccessKey(QLatin1Char('R')));
    // The failed R from the top view left no trace: only the three successful presses are listed,
    // each as focus and then click.
    QCOMPARE(log,
        QStringList({"focus@field", "click@field", "focus@top", "click@top", "focus@frameLink", "click@frameLink"}));
}

QTEST_MAIN(AccessKeysTest)

#include "tst_access_keys.moc"
