/*
 * Feeds DOM events to a render object that hosts a Qt widget and checks what reaches the widget,
 * the view and the document. Each test builds a HostedPage, whose constructor lays out and paints
 * the host, so that points in the widget become event positions by adding the origin. send() calls
 * the host's handler directly; the focus-out and removal tests go the other way and send Qt events
 * to the widget. The view's mouseEventsTarget() carries the receiving widget from a press to its
 * release, so the order of events matters.
 */
#include "widget_fixture.h"

#include "core/element_impl.h"
#include "core/event_listener.h"
#include "core/event_name_ref.h"
#include "core/key_event_impl.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using orvel::RenderWidget;

namespace {

// Notes what reaches its handlers, with the positions in its own coordinates.
class Recorder : public QWidget {
public:
    // One entry per handler call, in order. Tests compare the whole list, so an extra event fails
    // as surely as a lost one.
    QStringList log;

protected:
    // The handlers here do not call the QWidget versions, which would mark press, move, release
    // and key events as ignored.
    void mousePressEvent(QMouseEvent* e) override { log << QStringLiteral("press %1,%2").arg(e->x()).arg(e->y()); }
    void mouseReleaseEvent(QMouseEvent* e) override { log << QStringLiteral("release %1,%2").arg(e->x()).arg(e->y()); }
    void mouseMoveEvent(QMouseEvent* e) override { log << QStringLiteral("move %1,%2").arg(e->x()).arg(e->y()); }
    // QWidget's own version calls mousePressEvent, which would log a double click as a press.
    void mouseDoubleClickEvent(QMouseEvent*) override { log << QStringLiteral("double"); }
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        log << QStringLiteral("menu %1,%2").arg(e->x()).arg(e->y());
    }
    void keyPressEvent(QKeyEvent* e) override { log << QStringLiteral("keypress %1").arg(e->text()); }
    void keyReleaseEvent(QKeyEvent* e) override { log << QStringLiteral("keyrelease %1").arg(e->text()); }
};

// One DOM event in the widget's coordinates (the test adds the content origin), released with
// the guard.
struct DomEvent {
    DOM::EventImpl* event;
    explicit DomEvent(DOM::EventImpl* e)
        : event(e)
    {
        // Taken before the event is handled, so a handler that refs and derefs the event in turn
        // cannot free it while send() still runs.
        event->ref();
    }
    ~DomEvent() { event->deref(); }
};

// The same point fills all three coordinate pairs, so the outcome does not depend on which pair
// the host reads. The detail argument carries the wheel amount in the combo box test.
DOM::EventImpl* mouseEvent(quint16 id, const QPoint& client, int button = 0, int detail = 0)
{
    return new DOM::MouseEventImpl(id, true, true, nullptr, detail, client.x(), client.y(), client.x(), client.y(),
        client.x(), client.y(), false, false, false, false, button, nullptr, nullptr, false, 0);
}

// The start of the kind picks the classes and the end picks auto-repeat. "keypress-repeat" gives a
// TextEventImpl from a repeating KeyPress, "keyup" a KeyboardEventImpl from a KeyRelease, and
// "keydown" a KeyboardEventImpl from a KeyPress.
DOM::EventImpl* keyEvent(const QString& kind)
{
    const bool repeat = kind.endsWith(QLatin1String("-repeat"));
    QKeyEvent key(kind.startsWith(QLatin1String("keyup")) ? QEvent::KeyRelease : QEvent::KeyPress, Qt::Key_A,
        Qt::NoModifier, QStringLiteral("a"), repeat);
    if (kind.startsWith(QLatin1String("keypress")))
        return new DOM::TextEventImpl(&key, nullptr);
    return new DOM::KeyboardEventImpl(&key, nullptr);
}

// Removes its element from the document when it hears an event.
class RemovingListener : public DOM::EventListener {
public:
    explicit RemovingListener(DOM::NodeImpl* node)
        : m_node(node)
    {
    }
    // An element that has already left the tree has no parent, so a second event changes nothing.
    void handleEvent(DOM::Event&) override
    {
        int code = 0;
        if (m_node->parentNode())
            m_node->parentNode()->removeChild(m_node, code);
    }

private:
    // Not counted here: the test holds its own reference from before the listener is added until
    // after it has run.
    DOM::NodeImpl* m_node;
};

// When the host cannot be made, host stays null and the widget is not installed. Tests therefore
// check host before the first send(), which uses it unchecked.
struct HostedPage {
    RenderPage page {QStringLiteral("<div id=c></div>")};
    TestHost* host = nullptr;
    // Read once at the end of the constructor and not updated, so it holds only while the host
    // stays where the first layout put it.
    QPoint origin;

    // Hosts the widget in an 80 x 20 box, laid out and painted so that it is in place.
    explicit HostedPage(QWidget* widget, const QString& size = QStringLiteral("width: 80px; height: 20px"))
    {
        // The size is appended to the display declaration, so callers pass only further
        // declarations, such as a width and a height.
        host = addHost(page, QStringLiteral("c"), QStringLiteral("display: block; ") + size);
        if (!host)
            return;
        host->installWidget(widget);
        page.root()->layout();
        paintObject(host, orvel::PaintPhaseForeground, QSize(800, 200));
        origin = documentPosition(host);
    }
    // Returns the host's answer, true when it took the event. The guard drops its reference on
    // return, so pass a new event each time and do not use it afterwards.
    bool send(DOM::EventImpl* e)
    {
        DomEvent guard(e);
        return host->handleDomEvent(e);
    }
};

} // namespace

// QtTest runs a slot once for each row of its _data partner and calls cleanup() after each run.
// HostedPage is a local of the test, so its page is already gone by then and the pending deletes
// can be delivered.
class RenderWidgetEventsTest : public QObject {
    Q_OBJECT

private slots:
    // Hosted widgets go through deleteLater when their pages go.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void forwarding_data();
    void forwarding();
    void lineEditButtonTakesThePress();
    void pushButtonTakesThePressOverItsChildren();
    void wheelOverComboBox_data();
    void wheelOverComboBox();
    void focusOutCommitsUnlessPopup_data();
    void focusOutCommitsUnlessPopup();
    void elementRemovedFromItsOwnHandler();
};

void RenderWidgetEventsTest::forwarding_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("expected");
    // Mouse events as "kind x y [button]" in the widget's coordinates.
    QTest::newRow("click") << QStringList {"down 10 5", "up 10 5"} << QStringList {"press 10,5", "release 10,5"};
    // The third number is the button. The menu comes with the press, not the release, hence its
    // place between the two.
    QTest::newRow("right press opens the context menu")
        << QStringList {"down 10 5 2", "up 10 5 2"} << QStringList {"press 10,5", "menu 10,5", "release 10,5"};
    // The box is 80 x 20, so while the button is held 500,300 becomes 80,20 and -40,-9 becomes
    // 0,0. The upper limit is the size itself, not the last pixel. The release and the move after
    // it arrive unclamped.
    QTest::newRow("drag outside is clamped until the release")
        << QStringList {"down 10 5", "move 500 300", "move -40 -9", "up 500 300", "move 500 300"}
        << QStringList {"press 10,5", "move 80,20", "move 0,0", "release 500,300", "move 500,300"};
    // The widget gets its key press from the DOM keypress instead, so one key does not reach it
    // twice.
    QTest::newRow("keydown is never forwarded") << QStringList {"keydown"} << QStringList {};
    QTest::newRow("dblclick is never forwarded") << QStringList {"dblclick 10 5"} << QStringList {};
    QTest::newRow("key press") << QStringList {"keypress"} << QStringList {"keypress a"};
    // A single DOM event turns into two Qt events here, and the release has to come first.
    QTest::newRow("auto-repeat is release then press")
        << QStringList {"keypress-repeat"} << QStringList {"keyrelease a", "keypress a"};
    QTest::newRow("key up") << QStringList {"keyup"} << QStringList {"keyrelease a"};
}

void RenderWidgetEventsTest::forwarding()
{
    QFETCH(QStringList, events);
    QFETCH(QStringList, expected);
    auto* recorder = new Recorder;
    HostedPage hosted(recorder);
    QVERIFY(hosted.host);
    for (const QString& text : events) {
        const QStringList parts = text.split(QLatin1Char(' '));
        const QString& kind = parts.first();
        // Key events carry no position, so they must branch off before the coordinates are read.
        if (kind.startsWith(QLatin1String("key"))) {
            hosted.send(keyEvent(kind));
            continue;
        }
        // value() gives an empty string past the end, and toInt() makes that 0. So "down 10 5 2"
        // is the point 10,5 with button 2, and "down 10 5" has button 0.
        const QPoint at = hosted.origin + QPoint(parts.value(1).toInt(), parts.value(2).toInt());
        const int button = parts.value(3).toInt();
        // Whatever is not down, up or move is sent as a double click, so a misspelt kind in a row
        // would not be reported as such.
        const quint16 id = kind == QLatin1String("down") ? DOM::MOUSEDOWN_EVENT
            : kind == QLatin1String("up")                ? DOM::MOUSEUP_EVENT
            : kind == QLatin1String("move")              ? DOM::MOUSEMOVE_EVENT
                                                         : DOM::DBLCLICK_EVENT;
        hosted.send(mouseEvent(id, at, button));
    }
    QCOMPARE(recorder->log, expected);
    // Each row that presses also releases, so no widget may be left holding the mouse at the end.
    QVERIFY(!hosted.page.view.mouseEventsTarget());
}

void RenderWidgetEventsTest::lineEditButtonTakesThePress()
{
    auto* edit = new QLineEdit(QStringLiteral("text"));
    // The clear button shows only while the field has text, hence the initial text above.
    edit->setClearButtonEnabled(true);
    HostedPage hosted(edit, QStringLiteral("width: 120px; height: 30px"));
    QVERIFY(hosted.host);
    // The field places its buttons once it is shown.
    hosted.page.view.show();
    // and lets its fade-in animation end, which would outlive a field deleted while it runs.
    QTest::qWait(400);
    QToolButton* clear = nullptr;
    // The field may own tool buttons that are hidden; only one that shows can take the press.
    for (QToolButton* button : edit->findChildren<QToolButton*>()) {
        if (!button->isHidden())
            clear = button;
    }
    QVERIFY(clear);
    // geometry() is relative to the line edit, the button's parent, so adding the origin gives a
    // document position.
    const QPoint centre = clear->geometry().center();
    hosted.send(mouseEvent(DOM::MOUSEDOWN_EVENT, hosted.origin + centre));
    QCOMPARE(hosted.page.view.mouseEventsTarget(), static_cast<QWidget*>(clear));
    hosted.send(mouseEvent(DOM::MOUSEUP_EVENT, hosted.origin + centre));
    QVERIFY(!hosted.page.view.mouseEventsTarget());

    // Elsewhere in the field the line edit itself takes the press.
    hosted.send(mouseEvent(DOM::MOUSEDOWN_EVENT, hosted.origin + QPoint(5, 15)));
    QCOMPARE(hosted.page.view.mouseEventsTarget(), static_cast<QWidget*>(edit));
    // The click emptied the field: its button fades out before the field goes.
    QVERIFY(edit->text().isEmpty());
    QTest::qWait(400);
}

void RenderWidgetEventsTest::pushButtonTakesThePressOverItsChildren()
{
    auto* button = new QPushButton;
    auto* label = new QLabel(QStringLiteral("label"), button);
    // The label covers the whole 80 x 20 button, so the press at 10,10 lies over the child. Unlike
    // the line edit's clear button, the label must not become the target.
    label->setGeometry(0, 0, 80, 20);
    HostedPage hosted(button);
    QVERIFY(hosted.host);
    QSignalSpy clicked(button, &QPushButton::clicked);
    hosted.send(mouseEvent(DOM::MOUSEDOWN_EVENT, hosted.origin + QPoint(10, 10)));
    QCOMPARE(hosted.page.view.mouseEventsTarget(), static_cast<QWidget*>(button));
    QVERIFY(button->isDown());
    // The release has to reach the same button for the press to count as a click.
    QVERIFY(hosted.send(mouseEvent(DOM::MOUSEUP_EVENT, hosted.origin + QPoint(10, 10))));
    QCOMPARE(clicked.count(), 1);
}

void RenderWidgetEventsTest::wheelOverComboBox_data()
{
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("index");
    // Without focus send() must return false, which leaves the wheel to the page, and the index
    // stays at 0.
    QTest::newRow("without focus the page scrolls") << false << false << 0;
    QTest::newRow("with focus the value changes") << true << true << 1;
}

void RenderWidgetEventsTest::wheelOverComboBox()
{
    QFETCH(bool, focused);
    QFETCH(bool, taken);
    QFETCH(int, index);
    auto* combo = new QComboBox;
    // The first item added to an empty combo box becomes current, so the index starts at 0. With
    // three items, a wheel that moved two steps would show as 2 instead of 1.
    combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    HostedPage hosted(combo);
    QVERIFY(hosted.host);
    // A page taller than the view can scroll.
    hosted.page.view.resizeContents(800, 3000);
    QVERIFY(hosted.page.view.contentsHeight() > hosted.page.view.visibleHeight());
    if (focused) {
        // This is the document's focus, set on the host's node; Qt focus is not given to the combo
        // box.
        hosted.page.document->setFocusNode(hosted.host->node());
        QCOMPARE(hosted.page.document->focusNode(), hosted.host->node());
    }
    QCOMPARE(hosted.send(mouseEvent(DOM::MOUSESCROLL_EVENT, hosted.origin + QPoint(10, 10), 0, 3)), taken);
    QCOMPARE(combo->currentIndex(), index);
}

void RenderWidgetEventsTest::focusOutCommitsUnlessPopup_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("commits");
    QTest::newRow("tab") << int(Qt::TabFocusReason) << 1;
    // Focus lost to a pop-up, such as the widget's own context menu, does not end the editing, so
    // nothing is committed.
    QTest::newRow("pop-up") << int(Qt::PopupFocusReason) << 0;
}

void RenderWidgetEventsTest::focusOutCommitsUnlessPopup()
{
    QFETCH(int, reason);
    QFETCH(int, commits);
    auto* recorder = new Recorder;
    HostedPage hosted(recorder);
    QVERIFY(hosted.host);
    QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
    // Sent to the widget, not the host, so the count rises only if the host watches its widget.
    // The result of sendEvent is not judged.
    QVERIFY(QCoreApplication::sendEvent(recorder, &out) || true);
    QCOMPARE(hosted.host->commits, commits);
}

void RenderWidgetEventsTest::elementRemovedFromItsOwnHandler()
{
    auto* recorder = new Recorder;
    HostedPage hosted(recorder);
    QVERIFY(hosted.host);
    bool destroyed = false;
    hosted.host->destroyedFlag = &destroyed;
    DOM::NodeImpl* element = hosted.host->node();
    // Removal drops the document's hold on the element; this reference keeps it valid for the
    // parentNode() check below.
    element->ref();
    element->addEventListener(DOM::KEYDOWN_EVENT, new RemovingListener(element), false);

    // The widget's own key press becomes a DOM key-down whose handler removes the element, and so
    // the render object, while the filter still works with both.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // Once this returns, hosted.host points to a destroyed object and must not be used. The
    // recorder can still be read, because its deletion is deferred until cleanup().
    QCoreApplication::sendEvent(recorder, &key);
    QVERIFY(destroyed);
    QVERIFY(!element->parentNode());
    // The filter consumed the event: the widget never saw the key.
    QVERIFY(recorder->log.isEmpty());
    element->deref();
}

QTEST_MAIN(RenderWidgetEventsTest)
#include "tst_render_widget_events.moc"
