// Keys in the view: what the page hears of them, what the view scrolls when the page leaves a key,
// the continuous key scroll with Shift and its speed levels, Return on the focused element and the
// lone Ctrl that arms the access keys.

#include "view_test_page.h"

#include "core/dom_event.h"
#include "core/element_impl.h"
#include "core/event_listener.h"
#include "core/event_name_ref.h"
#include "dom-api/dom_event.h"

#include <QAbstractEventDispatcher>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QtTest>

namespace {

// Records the types of the key events that reach the document; cancels those it is told to.
class KeyLog : public DOM::EventListener {
public:
    // The type is logged before the cancel check, so an event that the page cancels still shows up
    // in the log. That is why the row that cancels "keypress" expects all three types.
    void handleEvent(DOM::Event& event) override
    {
        const QString type = event.type().string();
        log << type;
        if (cancelled.contains(type))
            event.preventDefault();
    }
    QStringList log;
    // Read anew at each event, so a test may change it between two keys.
    QStringList cancelled;
};

// Listens on a page's document for its key events while it lives.
class ListeningDocument {
public:
    explicit ListeningDocument(ViewTestPage& page)
        : m_document(page.document)
    {
        // The reference is taken before the document gets the listener and given back only after
        // the listener is removed, so the log stays readable for as long as this object lives.
        listener->ref();
        for (const quint16 id : {DOM::KEYDOWN_EVENT, DOM::KEYPRESS_EVENT, DOM::KEYUP_EVENT})
            m_document->addEventListener(id, listener, false);
    }
    // Works on the document, so the object must go before the page does. The tests declare it
    // after the page, which gives that order.
    ~ListeningDocument()
    {
        for (const quint16 id : {DOM::KEYDOWN_EVENT, DOM::KEYPRESS_EVENT, DOM::KEYUP_EVENT})
            m_document->removeEventListener(id, listener, false);
        listener->deref();
    }
    // A copy would remove the same listeners and give back a reference that was taken only once.
    ListeningDocument(const ListeningDocument&) = delete;
    ListeningDocument& operator=(const ListeningDocument&) = delete;

    KeyLog* listener = new KeyLog;

private:
    DOM::DocumentImpl* m_document;
};

// Hands the event straight to the widget, so the widget needs no keyboard focus, and the key has
// been dealt with in full when the call returns.
void sendKey(QWidget* widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
    bool autoRepeat = false)
{
    // Only Space and the letters carry text. A letter is lower case even with Shift held, so
    // Qt::Key_H comes with "h"; for the arrows, Home or Return the text stays empty.
    QString text;
    if (key == Qt::Key_Space)
        text = QStringLiteral(" ");
    else if (key >= Qt::Key_A && key <= Qt::Key_Z)
        text = QChar(key).toLower();
    QKeyEvent event(type, key, modifiers, text, autoRepeat);
    QCoreApplication::sendEvent(widget, &event);
}

// One full keystroke that is not auto-repeated, with the same modifiers on both events.
void click(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendKey(widget, QEvent::KeyPress, key, modifiers);
    sendKey(widget, QEvent::KeyRelease, key, modifiers);
}

// A page of 3000 by 3000 pixels shown in a view of the size, with no scroll bars taking a share.
struct ScrollPage {
    explicit ScrollPage(const QSize& size, const QString& extra = QString())
        : page(QStringLiteral("<body style='margin:0'><div style='width:3000px;height:3000px'>") + extra
            + QStringLiteral("</div></body>"))
    {
        // Without bars the visible area is the whole size asked for, which the expected positions
        // count on: a view of 500 pixels can scroll to 3000 - 500 = 2500 both ways.
        page.view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        page.view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Every scroll lands at once.
        page.view.setSmoothScrollingMode(OrvelView::SSMDisabled);
        // The tests set a contents position right after construction, so the page must be shown
        // and laid out by then.
        page.view.resize(size);
        page.view.show();
        page.view.layout();
    }
    QPoint position() const { return QPoint(page.view.contentsX(), page.view.contentsY()); }
    ViewTestPage page;
};

// The key-scroll timer: the one timer of the view that is not the relayout or repaint timer.
int keyScrollTimer(OrvelView& view)
{
    // Lists only timers registered for the view itself, not those of its child widgets. The first
    // one left over is returned, so a further timer running on the view would be taken for the key
    // scroll. Timer ids are positive, which leaves 0 free to mean that there is none.
    const QList<QAbstractEventDispatcher::TimerInfo> timers
        = QAbstractEventDispatcher::instance()->registeredTimers(&view);
    for (const QAbstractEventDispatcher::TimerInfo& info : timers) {
        if (info.timerId != view.relayoutTimerId() && info.timerId != view.repaintTimerId())
            return info.timerId;
    }
    return 0;
}

// How far one tick of the key scroll moves the view.
QPoint keyScrollTick(ScrollPage& page)
{
    // Without a timer the result is (0, 0), the same as for a tick of a paused scroll. A test that
    // has to tell the two apart must check keyScrollTimer() as well.
    const int id = keyScrollTimer(page.page.view);
    if (!id)
        return QPoint();
    const QPoint before = page.position();
    // The tick is delivered by hand under the running timer's id, so no test waits for an
    // interval, which can be as long as 320 ms, and exactly one tick is measured.
    QTimerEvent tick(id);
    QCoreApplication::sendEvent(&page.page.view, &tick);
    return page.position() - before;
}

// An unknown word gives key 0. "tap" is not in the table, as shiftKeys() deals with it before
// asking.
int keyOfWord(const QString& word)
{
    static const QHash<QString, int> keys {{"down", Qt::Key_Down}, {"up", Qt::Key_Up}, {"left", Qt::Key_Left},
        {"right", Qt::Key_Right}, {"j", Qt::Key_J}, {"k", Qt::Key_K}, {"h", Qt::Key_H}, {"l", Qt::Key_L}};
    return keys.value(word, 0);
}

// Presses with Shift held as the user does: Shift down, the keys, Shift up; "tap" is a lone Shift.
// A modifier key's own event carries the modifiers from before it, as the platform sends them.
void shiftKeys(QWidget* view, const QStringList& words)
{
    // Neighbouring keys share one press of Shift, so no lone tap slips in between them. "down",
    // "tap", "up" becomes Shift press, Down, Shift release, Shift press and release, Shift press,
    // Up, Shift release.
    bool shiftDown = false;
    const auto pressShift = [view] { sendKey(view, QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier); };
    const auto releaseShift = [view] { sendKey(view, QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier); };
    for (const QString& word : words) {
        if (word == QLatin1String("tap")) {
            // A Shift still held from the keys before is let go first; the tap has to be a press
            // and a release with nothing in between.
            if (shiftDown)
                releaseShift();
            pressShift();
            releaseShift();
            shiftDown = false;
            continue;
        }
        if (!shiftDown)
            pressShift();
        shiftDown = true;
        click(view, keyOfWord(word), Qt::ShiftModifier);
    }
    // Each sequence ends with Shift up. After a "tap" it is up already, and a second release would
    // be one too many.
    if (shiftDown)
        releaseShift();
}

} // namespace

// The functions ending in _data fill the rows for the test of the same name. Each test function
// builds its own view, so no scroll, focus or timer is carried from one row to the next.
class ViewKeysTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keys_data();
    void keys();
    void autoRepeatScrollsOncePerRepetition();
    void withoutDocumentKeysStillScroll();
    void pageKeysAskForSmoothScrolling_data();
    void pageKeysAskForSmoothScrolling();
    void keyScroll_data();
    void keyScroll();
    void plainKeysAndTheKeyScroll_data();
    void plainKeysAndTheKeyScroll();
    void keyScrollStopsAtTheEdge();
    void returnPressesTheFocusedElement();
    void loneCtrlArmsAccessKeys_data();
    void loneCtrlArmsAccessKeys();
};

// Keys and modifiers travel as plain int, and the rows cast them, because the type of a value must
// match its column exactly.
void ViewKeysTest::keys_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("cancelled");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<QStringList>("events");
    const QStringList none;
    const QStringList all {"keydown", "keypress", "keyup"};
    const int shift = Qt::ShiftModifier;
    // Far enough from every edge that no expected step is cut short: a page up ends at 1000 - 470
    // = 530 and a page down at 1470, short of the last position 2500.
    const QPoint middle(500, 1000);
    QTest::newRow("Down") << 500 << int(Qt::Key_Down) << 0 << none << middle << QPoint(500, 1010) << all;
    QTest::newRow("Up") << 500 << int(Qt::Key_Up) << 0 << none << middle << QPoint(500, 990) << all;
    QTest::newRow("Left") << 500 << int(Qt::Key_Left) << 0 << none << middle << QPoint(490, 1000) << all;
    QTest::newRow("Right") << 500 << int(Qt::Key_Right) << 0 << none << middle << QPoint(510, 1000) << all;
    QTest::newRow("J is Down") << 500 << int(Qt::Key_J) << 0 << none << middle << QPoint(500, 1010) << all;
    QTest::newRow("K is Up") << 500 << int(Qt::Key_K) << 0 << none << middle << QPoint(500, 990) << all;
    QTest::newRow("H is Left") << 500 << int(Qt::Key_H) << 0 << none << middle << QPoint(490, 1000) << all;
    QTest::newRow("L is Right") << 500 << int(Qt::Key_L) << 0 << none << middle << QPoint(510, 1000) << all;
    // A page keeps 30 pixels (or all of a smaller view) of the old page in view.
    QTest::newRow("Page Down in 500 pixels")
        << 500 << int(Qt::Key_PageDown) << 0 << none << middle << QPoint(500, 1470) << all;
    // The part kept in view is the whole 25 pixels here, so the step is 25 - 25 = 0. The page
    // still hears all three events.
    QTest::newRow("Page Down in 25 pixels")
        << 25 << int(Qt::Key_PageDown) << 0 << none << middle << QPoint(500, 1000) << all;
    QTest::newRow("Page Up") << 500 << int(Qt::Key_PageUp) << 0 << none << middle << QPoint(500, 530) << all;
    QTest::newRow("Space") << 500 << int(Qt::Key_Space) << 0 << none << middle << QPoint(500, 1470) << all;
    QTest::newRow("Shift+Space pages up")
        << 500 << int(Qt::Key_Space) << shift << none << middle << QPoint(500, 530) << all;
    QTest::newRow("Home goes to the top-left corner")
        << 500 << int(Qt::Key_Home) << 0 << none << middle << QPoint(0, 0) << all;
    // The last position is 3000 - 500 = 2500. Unlike Home, End leaves the horizontal position at
    // 500.
    QTest::newRow("End goes down only") << 500 << int(Qt::Key_End) << 0 << none << middle << QPoint(500, 2500) << all;
    QTest::newRow("Up at the top stays") << 500 << int(Qt::Key_Up) << 0 << none << QPoint(0, 0) << QPoint(0, 0) << all;
    QTest::newRow("a key the view has no use for") << 500 << int(Qt::Key_A) << 0 << none << middle << middle << all;
    // The page's cancelled "keydown" takes the key: no "keypress" and no scrolling.
    QTest::newRow("the page cancels keydown") << 500 << int(Qt::Key_Down) << 0 << QStringList {"keydown"} << middle
                                              << middle << QStringList {"keydown", "keyup"};
    QTest::newRow("the page cancels keypress")
        << 500 << int(Qt::Key_PageDown) << 0 << QStringList {"keypress"} << middle << middle << all;
}

void ViewKeysTest::keys()
{
    QFETCH(int, height);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, cancelled);
    QFETCH(QPoint, start);
    QFETCH(QPoint, end);
    QFETCH(QStringList, events);
    ScrollPage page(QSize(500, height));
    ListeningDocument listening(page.page);
    listening.listener->cancelled = cancelled;
    page.page.view.setContentsPos(start.x(), start.y());
    // Makes sure that the start was taken as given; had it been clamped, the end position would
    // say nothing about the key.
    QCOMPARE(page.position(), start);

    click(&page.page.view, key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(page.position(), end);
    QCOMPARE(listening.listener->log, events);
}

void ViewKeysTest::autoRepeatScrollsOncePerRepetition()
{
    // A held key: the platform sends a release and a press, both auto-repeated, per repetition.
    ScrollPage page(QSize(500, 500));
    ListeningDocument listening(page.page);
    OrvelView* view = &page.page.view;
    sendKey(view, QEvent::KeyPress, Qt::Key_Down);
    // Each round adds one "keypress" and neither a "keydown" nor a "keyup". With the first press
    // that makes four "keypress" events and 4 * 10 = 40 pixels.
    for (int i = 0; i < 3; ++i) {
        sendKey(view, QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, true);
        sendKey(view, QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, true);
    }
    // The only release that is not auto-repeated, and so the one that the page hears as "keyup".
    sendKey(view, QEvent::KeyRelease, Qt::Key_Down);
    QCOMPARE(
        listening.listener->log, QStringList({"keydown", "keypress", "keypress", "keypress", "keypress", "keyup"}));
    QCOMPARE(page.position(), QPoint(0, 40));

    // The page takes the repetitions: only the first press scrolls.
    listening.listener->log.clear();
    // Each press is decided by its own "keypress". Cancelled here, the first press leaves the
    // position at 40; the repetition after the list is cleared moves it to 50; the last
    // repetition, cancelled again, leaves it there.
    listening.listener->cancelled = QStringList {"keypress"};
    sendKey(view, QEvent::KeyPress, Qt::Key_Down);
    QCOMPARE(page.position(), QPoint(0, 40));
    listening.listener->cancelled.clear();
    sendKey(view, QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, true);
    sendKey(view, QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, true);
    QCOMPARE(page.position(), QPoint(0, 50));
    listening.listener->cancelled = QStringList {"keypress"};
    sendKey(view, QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, true);
    sendKey(view, QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, true);
    sendKey(view, QEvent::KeyRelease, Qt::Key_Down);
    QCOMPARE(page.position(), QPoint(0, 50));
    QCOMPARE(listening.listener->log, QStringList({"keydown", "keypress", "keypress", "keypress", "keyup"}));
}

void ViewKeysTest::withoutDocumentKeysStillScroll()
{
    OrvelView view;
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(200, 100);
    view.show();
    // No document means no layout to size the contents, so the size is set by hand. Page Down then
    // moves 100 - 30 = 70 pixels, and End reaches 2000 - 100 = 1900.
    view.resizeContents(1000, 2000);
    click(&view, Qt::Key_PageDown);
    QCOMPARE(view.contentsY(), 70);
    click(&view, Qt::Key_End);
    QCOMPARE(view.contentsY(), 1900);
}

void ViewKeysTest::pageKeysAskForSmoothScrolling_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("smooth");
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << true;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << true;
    // Pages up like Page Up, yet is expected to jump at once.
    QTest::newRow("Shift+Space") << int(Qt::Key_Space) << int(Qt::ShiftModifier) << false;
    QTest::newRow("Down") << int(Qt::Key_Down) << 0 << false;
    QTest::newRow("End") << int(Qt::Key_End) << 0 << false;
}

void ViewKeysTest::pageKeysAskForSmoothScrolling()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, smooth);
    ScrollPage page(QSize(500, 500));
    page.page.view.setContentsPos(0, 1000);
    // Switched on only after the start position is set, so that a smooth scroll found below can
    // come only from the key.
    page.page.view.setSmoothScrollingMode(OrvelView::SSMEnabled);
    click(&page.page.view, key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(page.page.view.isSmoothScrolling(), smooth);
    // Ends what the key has started before the page is destroyed.
    page.page.view.stopSmoothScrolling();
}

// "interval" is the time between two ticks in milliseconds and "tick" is how far one tick moves
// the contents, so both together give the speed.
void ViewKeysTest::keyScroll_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QPoint>("tick");
    QTest::newRow("Shift+Down starts at 40 ms a pixel") << QStringList {"down"} << 40 << QPoint(0, 1);
    QTest::newRow("Shift+Down again speeds up") << QStringList {"down", "down"} << 28 << QPoint(0, 1);
    QTest::newRow("Shift+Up then slows down, still downwards")
        << QStringList {"down", "down", "up"} << 40 << QPoint(0, 1);
    QTest::newRow("braking below the start level") << QStringList {"down", "up"} << 56 << QPoint(0, 1);
    // The seven Ups would lead from level 6 to -1; the scroll stays at level 0 and keeps its
    // direction instead of stopping or turning.
    QTest::newRow("braking at the slowest level goes on")
        << QStringList {"down", "up", "up", "up", "up", "up", "up", "up"} << 320 << QPoint(0, 1);
    // The first Down starts at level 6 and eight more would reach 14; the scroll stays at the last
    // level, 13.
    QTest::newRow("the fastest level stays")
        << QStringList {"down", "down", "down", "down", "down", "down", "down", "down", "down"} << 20 << QPoint(0, 8);
    QTest::newRow("a perpendicular key starts anew") << QStringList {"down", "down", "right"} << 40 << QPoint(1, 0);
    QTest::newRow("vi letters") << QStringList {"h", "h"} << 28 << QPoint(-1, 0);
    // Pausing keeps the timer and its interval; only the ticks move nothing.
    QTest::newRow("a lone Shift tap pauses") << QStringList {"down", "down", "tap"} << 28 << QPoint(0, 0);
    QTest::newRow("a second tap resumes") << QStringList {"down", "down", "tap", "tap"} << 28 << QPoint(0, 1);
    QTest::newRow("the same key while paused only resumes")
        << QStringList {"down", "down", "tap", "down"} << 28 << QPoint(0, 1);
    // Braking would give 40 ms as well, from level 7 back to 6. The direction tells them apart: a
    // new scroll moves up, a braked one would still move down.
    QTest::newRow("the opposite key while paused starts anew")
        << QStringList {"down", "down", "tap", "up"} << 40 << QPoint(0, -1);

    // The 14 speed levels: the scroll starts at level 6; each further Down goes one up, each Up
    // one down.
    const int intervals[] = {320, 224, 160, 112, 80, 56, 40, 28, 20, 20, 20, 20, 20, 20};
    // Up to level 8 the interval shrinks while the step stays one pixel; from there the interval
    // stays at 20 ms and the step grows. Level 8 makes 50 pixels a second, level 13 makes 400.
    const int steps[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 6, 8};
    for (int level = 0; level < 14; ++level) {
        // The first Down alone gives level 6, and at most one of the two loops adds keys: level 9
        // takes three more Downs, level 2 takes four Ups.
        QStringList keys {"down"};
        for (int i = 6; i < level; ++i)
            keys << "down";
        for (int i = level; i < 6; ++i)
            keys << "up";
        QTest::newRow(qPrintable(QStringLiteral("level %1").arg(level)))
            << keys << intervals[level] << QPoint(0, steps[level]);
    }
}

void ViewKeysTest::keyScroll()
{
    QFETCH(QStringList, keys);
    QFETCH(int, interval);
    QFETCH(QPoint, tick);
    ScrollPage page(QSize(500, 500));
    page.page.view.setContentsPos(1000, 1000);
    shiftKeys(&page.page.view, keys);
    const int id = keyScrollTimer(page.page.view);
    // Needed for the paused row, whose expected tick of (0, 0) would also come out if no timer ran
    // at all.
    QVERIFY(id);
    QCOMPARE(timerIntervalOf(&page.page.view, id), interval);
    QCOMPARE(keyScrollTick(page), tick);
    // The shifted keys themselves scrolled nothing.
    QCOMPARE(page.position(), QPoint(1000, 1000) + tick);
}

void ViewKeysTest::plainKeysAndTheKeyScroll_data()
{
    QTest::addColumn<bool>("paused");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<QPoint>("moved");
    // A running key scroll: an arrow only stops it; a paused one lets the arrow move.
    QTest::newRow("Down stops a running scroll") << false << int(Qt::Key_Down) << false << QPoint(0, 0);
    QTest::newRow("Left stops a running scroll") << false << int(Qt::Key_Left) << false << QPoint(0, 0);
    QTest::newRow("Down moves past a paused scroll") << true << int(Qt::Key_Down) << false << QPoint(0, 10);
    // The 500 - 30 = 470 pixels come from the key alone, as the test delivers no tick of the
    // scroll that goes on running.
    QTest::newRow("Page Down leaves a running scroll") << false << int(Qt::Key_PageDown) << true << QPoint(0, 470);
    QTest::newRow("Page Down stops a paused scroll") << true << int(Qt::Key_PageDown) << false << QPoint(0, 470);
    QTest::newRow("Home stops a paused scroll") << true << int(Qt::Key_Home) << false << QPoint(-1000, -1000);
    QTest::newRow("another key stops it") << false << int(Qt::Key_A) << false << QPoint(0, 0);
    QTest::newRow("Return leaves it") << false << int(Qt::Key_Return) << true << QPoint(0, 0);
}

void ViewKeysTest::plainKeysAndTheKeyScroll()
{
    QFETCH(bool, paused);
    QFETCH(int, key);
    QFETCH(bool, runs);
    QFETCH(QPoint, moved);
    ScrollPage page(QSize(500, 500));
    page.page.view.setContentsPos(1000, 1000);
    shiftKeys(&page.page.view, paused ? QStringList {"down", "tap"} : QStringList {"down"});
    // The timer runs in the paused case too, so its absence at the end is the doing of the key
    // under test.
    QVERIFY(keyScrollTimer(page.page.view));
    click(&page.page.view, key);
    QCOMPARE(page.position(), QPoint(1000, 1000) + moved);
    QCOMPARE(keyScrollTimer(page.page.view) != 0, runs);
}

void ViewKeysTest::keyScrollStopsAtTheEdge()
{
    ScrollPage page(QSize(500, 500));
    // One pixel short of the last position, 3000 - 500 = 2500: the first tick still moves and the
    // second has nowhere to go.
    page.page.view.setContentsPos(0, 2499);
    shiftKeys(&page.page.view, {"down"});
    QCOMPARE(keyScrollTick(page), QPoint(0, 1));
    QCOMPARE(keyScrollTick(page), QPoint(0, 0));
    // The second tick reads (0, 0) whether or not a timer is left, so only this check shows that
    // the scroll has ended.
    QCOMPARE(keyScrollTimer(page.page.view), 0);
}

void ViewKeysTest::returnPressesTheFocusedElement()
{
    ViewTestPage page(QStringLiteral("<span id=item tabindex=0>Item</span> <span id=other tabindex=0>Other</span> "
                                     "<a id=link href=/next>Next</a>"));
    page.view.show();
    page.view.layout();
    DOM::ElementImpl* item = page.byId(QStringLiteral("item"));
    // Nothing has the focus: Return does nothing.
    click(&page.view, Qt::Key_Return);
    QVERIFY(!item->active());
    page.document->setFocusNode(item);
    QCOMPARE(page.document->focusNode(), item);
    // Press and release are sent apart because the element is looked at while Return is still
    // down.
    sendKey(&page.view, QEvent::KeyPress, Qt::Key_Return);
    QVERIFY(item->active());
    QVERIFY(!page.byId(QStringLiteral("other"))->active());
    sendKey(&page.view, QEvent::KeyRelease, Qt::Key_Return);

    // A link takes Return itself and follows its target.
    page.document->setFocusNode(page.byId(QStringLiteral("link")));
    click(&page.view, Qt::Key_Return);
    // A count of one also shows that the Returns before, without a focus and on the span, led
    // nowhere.
    QCOMPARE(page.part.navigations.size(), 1);
    QVERIFY(page.part.navigations.constFirst().endsWith(QLatin1String("/next")));
}

void ViewKeysTest::loneCtrlArmsAccessKeys_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("focused");
    // No labels at any step, not only at the end.
    QTest::addColumn<bool>("neverShown");
    // "+key" presses, "-key" releases; Ctrl counts as held between its press and release.
    QTest::newRow("Ctrl alone shows the labels") << QStringList {"+ctrl", "-ctrl"} << true << QString() << false;
    QTest::newRow("a key in between cancels")
        << QStringList {"+ctrl", "+x", "-x", "-ctrl"} << false << QString() << true;
    QTest::newRow("a chord let go Ctrl first cancels")
        << QStringList {"+ctrl", "+home", "-ctrl", "-home"} << false << QString() << true;
    QTest::newRow("a chord whose key's release never comes cancels")
        << QStringList {"+ctrl", "+home", "-ctrl"} << false << QString() << true;
    // The labels do show after Ctrl is let go, hence the false in the last column. The link has no
    // accesskey attribute, so the row relies on the view giving it the letter h.
    QTest::newRow("the next key takes its element")
        << QStringList {"+ctrl", "-ctrl", "+h", "-h"} << false << QStringLiteral("home") << false;
    QTest::newRow("Ctrl again hides them")
        << QStringList {"+ctrl", "-ctrl", "+ctrl", "-ctrl"} << false << QString() << false;
    QTest::newRow("Shift keeps them up") << QStringList {"+ctrl", "-ctrl", "+shift"} << true << QString() << false;
}

void ViewKeysTest::loneCtrlArmsAccessKeys()
{
    QFETCH(QStringList, keys);
    QFETCH(bool, shown);
    QFETCH(QString, focused);
    QFETCH(bool, neverShown);
    ViewTestPage page(QStringLiteral("<a id=home href=/home>Home</a>"));
    page.view.show();
    page.view.layout();
    QVERIFY(page.view.accessKeysEnabled());
    const QHash<QString, int> codes {{"ctrl", Qt::Key_Control}, {"shift", Qt::Key_Shift}, {"x", Qt::Key_X},
        {"h", Qt::Key_H}, {"home", Qt::Key_Home}};
    // Every event carries the modifiers held before it, as the platform sends them.
    Qt::KeyboardModifiers held;
    for (const QString& step : keys) {
        const bool press = step.startsWith(QLatin1Char('+'));
        const int key = codes.value(step.mid(1));
        // Sent before "held" is updated. For "+ctrl", "+home", "-ctrl", "-home" the events carry
        // no modifier, Ctrl, Ctrl and no modifier.
        sendKey(&page.view, press ? QEvent::KeyPress : QEvent::KeyRelease, key, held);
        const Qt::KeyboardModifier modifier = key == Qt::Key_Control ? Qt::ControlModifier
            : key == Qt::Key_Shift                                   ? Qt::ShiftModifier
                                                                     : Qt::NoModifier;
        held = press ? held | modifier : held & ~Qt::KeyboardModifiers(modifier);
        // Checked after every step, since labels that came up and went again would go unnoticed at
        // the end.
        if (neverShown)
            QVERIFY2(!page.view.accessKeysShown(), qPrintable(step));
    }
    // Labels dropped with deleteLater() remain children of the view until this event is delivered,
    // and no event loop runs here to do it; findChildren() would still count them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(page.view.accessKeysShown(), shown);
    QCOMPARE(page.view.findChildren<QLabel*>(QStringLiteral("OrvelAccessKey")).isEmpty(), !shown);
    DOM::NodeImpl* focus = page.document->focusNode();
    QCOMPARE(focus ? static_cast<DOM::ElementImpl*>(focus)->getAttribute(DOM::DOMString("id")).string() : QString(),
        focused);
    // Ctrl has been let go by the end of every row, so the view must no longer be armed, even
    // where the labels are still up.
    QVERIFY(!page.view.accessKeysArmed());
}

QTEST_MAIN(ViewKeysTest)
#include "tst_view_keys.moc"
