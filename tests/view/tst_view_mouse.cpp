// Mouse input through the view: click series and their details, the synthetic click and its
// double-click flag, "mouseout"/"mouseover" with related targets, disabled controls swallowing a
// press, focus on press, middle-button panning speeds, and the cursor a page's style asks for.

#include "view_test_page.h"

#include "core/dom_event.h"
#include "core/element_impl.h"
#include "core/event_impl.h"
#include "core/event_listener.h"
#include "core/event_name_ref.h"
#include "dom-api/dom_event.h"
#include "forms/html_generic_form_element_impl.h"
#include "part/part_internals.h"
#include "rendering/render_layer.h"
#include "rendering/render_object.h"
#include "rendering/scroll_bar_widget.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// Turns an event target into a short word the expected lists can name. A null target, or one that
// is not a node, gives "-"; a node that is no element gives "#" and its type number, such as "#3"
// for a text node; an element without an id gives "?". The first hover on a page is therefore
// logged as "mouseover@a<-".
QString idOf(DOM::EventTargetImpl* target)
{
    // The cast accepts a null target and gives null back, so the related target of an event that
    // has none can be passed straight in.
    auto* node = dynamic_cast<DOM::NodeImpl*>(target);
    if (!node)
        return QStringLiteral("-");
    if (!node->isElementNode())
        return QStringLiteral("#") + QString::number(node->nodeType());
    const QString id = static_cast<DOM::ElementImpl*>(node)->getAttribute(DOM::DOMString("id")).string();
    return id.isEmpty() ? QStringLiteral("?") : id;
}

// Records the mouse events that reach the document: "type@target" with the detail of presses,
// releases and clicks, "!" on a click marked as a double click, and the related target of
// "mouseover"/"mouseout" after '<'.
class MouseLog : public DOM::EventListener {
public:
    // Registers for the bubbling phase at the document, so an event is logged after the elements
    // below have had it. The log takes a reference on itself and never gives it back: the tests
    // keep it as a local variable, which must not be deleted through its reference count.
    explicit MouseLog(DOM::DocumentImpl* document)
        : m_document(document)
    {
        ref();
        for (quint16 id : {DOM::MOUSEDOWN_EVENT, DOM::MOUSEUP_EVENT, DOM::CLICK_EVENT, DOM::MOUSEOVER_EVENT,
                 DOM::MOUSEOUT_EVENT, DOM::MOUSEMOVE_EVENT})
            document->addEventListener(id, this, false);
    }
    // The list has to match the one in the constructor, or the document would keep a listener that
    // no longer exists. The document must still be alive here, so tests declare the page before
    // the log and locals are destroyed in reverse order.
    ~MouseLog() override
    {
        for (quint16 id : {DOM::MOUSEDOWN_EVENT, DOM::MOUSEUP_EVENT, DOM::CLICK_EVENT, DOM::MOUSEOVER_EVENT,
                 DOM::MOUSEOUT_EVENT, DOM::MOUSEMOVE_EVENT})
            m_document->removeEventListener(id, this, false);
    }
    void handleEvent(DOM::Event& event) override
    {
        DOM::EventImpl* impl = event.handle();
        if (!impl->isMouseEvent())
            return;
        auto* mouse = static_cast<DOM::MouseEventImpl*>(impl);
        const quint16 id = impl->id();
        // Hover traffic is dropped before the cancel check below, so while withMoves is off these
        // three types can be neither logged nor cancelled.
        if ((id == DOM::MOUSEMOVE_EVENT || id == DOM::MOUSEOVER_EVENT || id == DOM::MOUSEOUT_EVENT) && !withMoves)
            return;
        QString text = impl->type().string() + QLatin1Char('@') + idOf(impl->target());
        // Only presses, releases and clicks carry the place in the click series, as in
        // "mousedown@a:2". Moves are written without a number.
        if (id == DOM::MOUSEDOWN_EVENT || id == DOM::MOUSEUP_EVENT || id == DOM::CLICK_EVENT)
            text += QLatin1Char(':') + QString::number(mouse->detail());
        if (id == DOM::CLICK_EVENT && mouse->isDoubleClick())
            text += QLatin1Char('!');
        // For "mouseout" this is the element being entered, for "mouseover" the one being left:
        // going from a to b gives "mouseout@a<b" and then "mouseover@b<a".
        if (id == DOM::MOUSEOVER_EVENT || id == DOM::MOUSEOUT_EVENT)
            text += QLatin1Char('<') + idOf(mouse->relatedTarget());
        entries << text;
        // The entry is already stored at this point, so a cancelled event still shows in the log.
        if (cancel.contains(impl->type().string()))
            impl->preventDefault();
    }
    // In order of delivery. Tests clear it between steps to compare only what the next action
    // causes.
    QStringList entries;
    // Type names, such as "mousedown", whose default action the log prevents. Empty unless a test
    // fills it before sending input.
    QStringList cancel;
    // Moves, "mouseover" and "mouseout" too.
    bool withMoves = false;

private:
    // Not owned; used again in the destructor.
    DOM::DocumentImpl* m_document;
};

// The qualified call picks the scroll area's own accessor whatever the view declares under that
// name. The tests send mouse input to this widget and not to the view, so their points count from
// its top-left corner.
QWidget* contentsOf(OrvelView& view)
{
    return view.QScrollArea::widget();
}

// Two 100-pixel squares side by side at the page's top-left corner, over a large page.
// The page's settings with middle-click opening off, and on.
const char kPanning[] = "\n[MainView Settings]\nOpenMiddleClick=false";
// The leading newline puts the group header on a line of its own should other settings text come
// before it.
const char kOpening[] = "\n[MainView Settings]\nOpenMiddleClick=true";

// With no margin, page and widget coordinates agree: x 0 to 99 hits a, 100 to 199 hits b, and a
// point such as (300,300) hits the large box. The squares are positioned, so they lie above that
// box, whose 3000 pixels leave room to scroll both ways.
const char kTwoBoxes[] = "<body style='margin:0'><div id=page style='width:3000px;height:3000px'></div>"
                         "<div id=a style='position:absolute;left:0;top:0;width:100px;height:100px'></div>"
                         "<div id=b style='position:absolute;left:100px;top:0;width:100px;height:100px'></div>"
                         "</body>";

// A move with no button held, as the pointer hovers.
void hover(QWidget* contents, const QPoint& at, Qt::MouseButtons buttons = Qt::NoButton)
{
    // A move has no button that caused it, so that argument stays empty and the held buttons go in
    // the next one; passing the left button makes the move a drag. The event is delivered before
    // sendEvent returns, so callers can check its effects at once.
    QMouseEvent move(QEvent::MouseMove, at, contents->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(contents, &move);
}

// Hit testing needs boxes with positions. Laying out explicitly gives them right away, without
// waiting for the event loop, so a test must call this before it sends a point that has to land on
// an element.
void showLaidOut(ViewTestPage& page)
{
    page.view.show();
    page.view.layout();
}

} // namespace

// Each test builds its own page, so no click series, focus or scroll position carries over. Qt
// Test pairs a slot with the one of the same name ending in "_data" and runs it once per row.
class ViewMouseTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row. The distance is a platform setting otherwise, and
    // the click series rows depend on it: 2 and 1 pixels off must count as the same place, 10
    // pixels as another.
    void init() { QApplication::setStartDragDistance(4); }
    void clickSeries_data();
    void clickSeries();
    void hoverMoveFromAToB();
    void disabledControlSwallowsThePress();
    void layerScrollBarTakesTheInput();
    void focusOnPress_data();
    void focusOnPress();
    void panningSpeeds_data();
    void panningSpeeds();
    void middleButtonPressesInsteadOfPanning_data();
    void middleButtonPressesInsteadOfPanning();
    void cursorTable_data();
    void cursorTable();
    void frameSetBorderCursor_data();
    void frameSetBorderCursor();
    void leavingTheViewResetsTheHoverText();
    void withoutDocumentOnlyTheReleaseReachesThePart();
    void autoScrollFollowsAPointerOutsideTheView();
};

void ViewMouseTest::clickSeries_data()
{
    // Actions: p press, r release, d double click (Qt's double-click event then its release),
    // m move, t the triple-click timeout; each with a point.
    QTest::addColumn<QString>("actions");
    // The entries expected in MouseLog, which leaves moves out here.
    QTest::addColumn<QStringList>("dom");
    // What the part is handed, by event class; a double-click event adds its click count after the
    // colon.
    QTest::addColumn<QStringList>("partEvents");
    // The start shared by the rows whose first press and release make a complete click.
    const QStringList single {
        QStringLiteral("mousedown@a:1"), QStringLiteral("mouseup@a:1"), QStringLiteral("click@a:1")};
    QTest::newRow("single click") << "p10,10 r10,10" << single
                                  << QStringList {
                                         QStringLiteral("MousePressEvent"), QStringLiteral("MouseReleaseEvent")};
    // The second press is 2 pixels right and 1 down from the first, so the count goes on to 2. Its
    // click has no "!" because the press arrived as an ordinary press and not as Qt's double-click
    // event.
    QTest::newRow("second press within the drag distance")
        << "p10,10 r10,10 p12,11 r12,11"
        << (single
               + QStringList {QStringLiteral("mousedown@a:2"), QStringLiteral("mouseup@a:2"),
                   QStringLiteral("click@a:2")})
        << QStringList {QStringLiteral("MousePressEvent"), QStringLiteral("MouseReleaseEvent"),
               QStringLiteral("MousePressEvent"), QStringLiteral("MouseReleaseEvent")};
    // Both presses hit a, yet the count starts again at 1: the distance decides, not the element.
    QTest::newRow("presses 10 pixels apart start two series")
        << "p10,10 r10,10 p20,10 r20,10"
        << (single
               + QStringList {QStringLiteral("mousedown@a:1"), QStringLiteral("mouseup@a:1"),
                   QStringLiteral("click@a:1")})
        << QStringList {QStringLiteral("MousePressEvent"), QStringLiteral("MouseReleaseEvent"),
               QStringLiteral("MousePressEvent"), QStringLiteral("MouseReleaseEvent")};
    // The release is 20 pixels from the press. It still reaches the page, but with a detail of 0,
    // and no click follows. The move named for the part is documentation only, since the test
    // strips moves from both lists.
    QTest::newRow("release beyond the drag distance gives no click")
        << "p10,10 m30,10 r30,10" << QStringList {QStringLiteral("mousedown@a:1"), QStringLiteral("mouseup@a:0")}
        << QStringList {QStringLiteral("MousePressEvent"), QStringLiteral("MouseMoveEvent"),
               QStringLiteral("MouseReleaseEvent")};
    // Qt sends a double-click event in place of the second press. The page still gets a
    // "mousedown" with detail 2, while the part gets the event as a double click.
    QTest::newRow("double click marks its click")
        << "p10,10 r10,10 d10,10"
        << (single
               + QStringList {QStringLiteral("mousedown@a:2"), QStringLiteral("mouseup@a:2"),
                   QStringLiteral("click@a:2!")})
        << QStringList {QStringLiteral("MousePressEvent"), QStringLiteral("MouseReleaseEvent"),
               QStringLiteral("MouseDoubleClickEvent:2"), QStringLiteral("MouseReleaseEvent")};
    // The third press comes in as a plain press while the triple-click time is still running. The
    // page sees detail 3 with the "!" kept, and the part gets a double-click event with count 3
    // instead of a press.
    QTest::newRow("triple click") << "p10,10 r10,10 d10,10 p10,10 r10,10"
                                  << (single
                                         + QStringList {QStringLiteral("mousedown@a:2"), QStringLiteral("mouseup@a:2"),
                                             QStringLiteral("click@a:2!"), QStringLiteral("mousedown@a:3"),
                                             QStringLiteral("mouseup@a:3"), QStringLiteral("click@a:3!")})
                                  << QStringList {QStringLiteral("MousePressEvent"),
                                         QStringLiteral("MouseReleaseEvent"), QStringLiteral("MouseDoubleClickEvent:2"),
                                         QStringLiteral("MouseReleaseEvent"), QStringLiteral("MouseDoubleClickEvent:3"),
                                         QStringLiteral("MouseReleaseEvent")};
    // The same input as the triple click, with the timeout in between: the last press is back to
    // detail 1 and reaches the part as an ordinary press. The point after t is not used.
    QTest::newRow("third press after the timeout starts again")
        << "p10,10 r10,10 d10,10 t0,0 p10,10 r10,10"
        << (single
               + QStringList {QStringLiteral("mousedown@a:2"), QStringLiteral("mouseup@a:2"),
                   QStringLiteral("click@a:2!")}
               + single)
        << QStringList {QStringLiteral("MousePressEvent"), QStringLiteral("MouseReleaseEvent"),
               QStringLiteral("MouseDoubleClickEvent:2"), QStringLiteral("MouseReleaseEvent"),
               QStringLiteral("MousePressEvent"), QStringLiteral("MouseReleaseEvent")};
}

// Plays the actions one after another on a fresh page, then compares what the page heard and what
// the part heard.
void ViewMouseTest::clickSeries()
{
    QFETCH(QString, actions);
    QFETCH(QStringList, dom);
    QFETCH(QStringList, partEvents);
    ViewTestPage page(QString::fromLatin1(kTwoBoxes));
    showLaidOut(page);
    MouseLog log(page.document);
    QWidget* contents = contentsOf(page.view);
    const QStringList steps = actions.split(QLatin1Char(' '));
    for (const QString& step : steps) {
        // "p12,11" splits into the action p and the point (12,11). Each step needs both numbers,
        // even one that ignores them, or the second lookup would be out of range.
        const QStringList xy = step.mid(1).split(QLatin1Char(','));
        const QPoint at(xy.at(0).toInt(), xy.at(1).toInt());
        switch (step.at(0).toLatin1()) {
        case 'p':
            QTest::mousePress(contents, Qt::LeftButton, Qt::NoModifier, at);
            break;
        case 'r':
            QTest::mouseRelease(contents, Qt::LeftButton, Qt::NoModifier, at);
            break;
        case 'm':
            hover(contents, at, Qt::LeftButton);
            break;
        case 'd': {
            // Sent by hand so that it does not depend on timing. No press comes before it: Qt's
            // sequence is press, release, double click, release.
            QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, contents->mapToGlobal(at), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(contents, &doubleClick);
            QTest::mouseRelease(contents, Qt::LeftButton, Qt::NoModifier, at);
            break;
        }
        case 't':
            // Called by name, and directly as the view lives in this thread, so the series has
            // ended before the next step runs.
            QMetaObject::invokeMethod(&page.view, "tripleClickTimeout");
            break;
        }
    }
    QCOMPARE(log.entries, dom);
    // Moves are removed from both lists, so the test does not depend on how many of them reach the
    // part.
    page.part.partMouseEvents.removeAll(QStringLiteral("MouseMoveEvent"));
    partEvents.removeAll(QStringLiteral("MouseMoveEvent"));
    QCOMPARE(page.part.partMouseEvents, partEvents);
}

void ViewMouseTest::hoverMoveFromAToB()
{
    ViewTestPage page(QString::fromLatin1(kTwoBoxes));
    showLaidOut(page);
    MouseLog log(page.document);
    log.withMoves = true;
    QWidget* contents = contentsOf(page.view);
    // Nothing was under the pointer before, so "mouseover" has no related target and no "mouseout"
    // comes first.
    hover(contents, QPoint(50, 50));
    QCOMPARE(log.entries, QStringList({QStringLiteral("mouseover@a<-"), QStringLiteral("mousemove@a")}));
    // A move inside a, whose entries are thrown away; the next list then holds only the crossing.
    hover(contents, QPoint(60, 50));
    log.entries.clear();
    // Leaving is reported before entering, and the move itself goes last, to the new element.
    hover(contents, QPoint(150, 50));
    QCOMPARE(log.entries,
        QStringList({QStringLiteral("mouseout@a<b"), QStringLiteral("mouseover@b<a"), QStringLiteral("mousemove@b")}));
    QCOMPARE(page.view.nodeUnderMouse(), page.byId(QStringLiteral("b")));
}

void ViewMouseTest::disabledControlSwallowsThePress()
{
    // The button's box is 10 by 10 pixels at the page's origin (the widget factory double).
    ViewTestPage page(QStringLiteral("<body style='margin:0'><input id=f type=button disabled x=0 y=0>"
                                     "<div style='height:200px'></div></body>"));
    showLaidOut(page);
    MouseLog log(page.document);
    QTest::mousePress(contentsOf(page.view), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The press stops at the control: neither the document's listeners nor the part hear of it,
    // though the view still records the button as the node under the mouse.
    QVERIFY(log.entries.isEmpty());
    QVERIFY(page.part.partMouseEvents.isEmpty());
    QCOMPARE(page.view.nodeUnderMouse(), page.byId(QStringLiteral("f")));

    // Enabled, the same press reaches the page (the second of the series: the swallowed press
    // still counted).
    static_cast<DOM::HTMLGenericFormElementImpl*>(page.byId(QStringLiteral("f")))->setDisabled(false);
    QTest::mousePress(contentsOf(page.view), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(log.entries, QStringList {QStringLiteral("mousedown@f:2")});
}

void ViewMouseTest::layerScrollBarTakesTheInput()
{
    ViewTestPage page(
        QStringLiteral("<body style='margin:0'><div id=box style='width:100px;height:100px;"
                       "overflow:scroll'><div id=inner style='width:300px;height:300px'></div></div></body>"));
    showLaidOut(page);
    // The bars belong to the box's layer, so they exist only once the page has been laid out with
    // "overflow:scroll".
    orvel::RenderLayer* layer = page.byId(QStringLiteral("box"))->renderer()->ownLayer();
    QVERIFY(layer && layer->verticalScrollbar());
    // Sets the bars' places for a box of 100 by 100 pixels at the origin. The position check and
    // the groove point below rely on it.
    layer->placeScrollbars(QRect(0, 0, 100, 100));
    orvel::ScrollBarWidget* bar = layer->verticalScrollbar();
    // The bar's width depends on the style, so points are worked out from it. With a width of 16,
    // the bar would start at x 84 and the groove point would be at x 92.
    const int e = layer->verticalScrollbarWidth();
    QCOMPARE(bar->contentPosition(), QPoint(100 - e, 0));
    MouseLog log(page.document);

    // A press on the bar's groove below the handle pages down, and the page hears nothing of
    // the press or of its release (the synthetic click still follows a release in place).
    const QPoint onGroove(100 - e / 2, 80);
    QTest::mousePress(contentsOf(page.view), Qt::LeftButton, Qt::NoModifier, onGroove);
    // While the button is down the view keeps the bar as the target of mouse input; the release
    // ends that, as the check after it shows.
    QCOMPARE(page.view.mouseEventsTarget(), static_cast<QWidget*>(bar));
    QTest::mouseRelease(contentsOf(page.view), Qt::LeftButton, Qt::NoModifier, onGroove);
    QVERIFY(bar->value() > 0);
    QVERIFY(!page.view.mouseEventsTarget());
    // The click's target is the box that owns the bar, not the inner element that fills it. No
    // "mousedown" or "mouseup" is logged with it.
    QCOMPARE(log.entries, QStringList {QStringLiteral("click@box:1")});
    log.entries.clear();

    // Elsewhere in the box the page has the press again.
    QTest::mousePress(contentsOf(page.view), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // The detail is 1 because this point is far from the press on the groove, so a new series
    // starts.
    QCOMPARE(log.entries, QStringList {QStringLiteral("mousedown@inner:1")});
}

// An empty name means that nothing has the focus, before or after the press.
void ViewMouseTest::focusOnPress_data()
{
    QTest::addColumn<QString>("focusedBefore");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("focusedAfter");
    // f is focusable (tab index), its child c is not, and p is a plain box.
    QTest::newRow("focusable box takes the focus") << "" << QPoint(10, 10) << false << "f";
    // x 60 lies in c, which covers 50 to 89 inside f. The focus goes up to the nearest ancestor
    // that can take it.
    QTest::newRow("a child focuses its focusable ancestor") << "p" << QPoint(60, 10) << false << "f";
    // For this row the test removes p's tab index, so nothing at x 150 can take the focus and f
    // loses it.
    QTest::newRow("a plain box clears the focus") << "f" << QPoint(150, 10) << false << "";
    QTest::newRow("the focused box keeps it") << "f" << QPoint(10, 10) << false << "f";
    // Without the cancel this press would give f the focus, as in the first row; preventing
    // "mousedown" prevents the change.
    QTest::newRow("a cancelled press leaves the focus") << "p" << QPoint(10, 10) << true << "p";
}

void ViewMouseTest::focusOnPress()
{
    QFETCH(QString, focusedBefore);
    QFETCH(QPoint, press);
    QFETCH(bool, cancelled);
    QFETCH(QString, focusedAfter);
    ViewTestPage page(QStringLiteral(
        "<body style='margin:0'>"
        "<div id=f tabindex=0 style='position:absolute;left:0;top:0;width:100px;height:100px'>"
        "<div id=c style='position:absolute;left:50px;top:0;width:40px;height:40px'></div></div>"
        "<div id=p tabindex=0 style='position:absolute;left:100px;top:0;width:100px;height:100px'></div></body>"));
    showLaidOut(page);
    MouseLog log(page.document);
    // Must be set before the press is sent, as the log looks at the list while handling the event.
    if (cancelled)
        log.cancel << QStringLiteral("mousedown");
    if (focusedBefore == QLatin1String("p")) {
        page.document->setFocusNode(page.byId(QStringLiteral("p")));
    } else if (focusedBefore == QLatin1String("f")) {
        page.document->setFocusNode(page.byId(QStringLiteral("f")));
    }
    // Take p's tab index away unless it must hold the focus first: then it is a plain box.
    if (focusedBefore != QLatin1String("p")) {
        // Receives the DOM exception code that the call reports through its last argument.
        int code = 0;
        page.byId(QStringLiteral("p"))->removeAttribute(DOM::DOMString("tabindex"), code);
    }
    // No release follows: the focus has to change on the press itself.
    QTest::mousePress(contentsOf(page.view), Qt::LeftButton, Qt::NoModifier, press);
    DOM::NodeImpl* focus = page.document->focusNode();
    // With no focused node this is a null string, which Qt treats as equal to the empty string in
    // the table.
    QCOMPARE(focus ? idOf(focus) : QString(), focusedAfter);
}

// Each axis is worked out on its own from the distance to the centre: 54 - 24 = 30 pixels gives 1
// per tick, 84 - 24 = 60 gives 4. The step is what one tick adds to the scroll bars.
void ViewMouseTest::panningSpeeds_data()
{
    QTest::addColumn<QPoint>("fromIndicator");
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<bool>("timerRuns");
    // The distance from the indicator's top-left corner; its centre is 24 pixels in.
    QTest::newRow("54 right: 1 per tick") << QPoint(54, 24) << QPoint(1, 0) << true;
    QTest::newRow("84 right, 54 down") << QPoint(84, 54) << QPoint(4, 1) << true;
    // The pointer is still where the button went down, so there is nothing to scroll and the timer
    // must not start.
    QTest::newRow("at the centre: still") << QPoint(24, 24) << QPoint(0, 0) << false;
    // 16 pixels right and 14 up from the centre: too near on both axes to move anything.
    QTest::newRow("within the dead zone") << QPoint(40, 10) << QPoint(0, 0) << false;
    // -36 - 24 = -60 and -6 - 24 = -30, so the steps mirror those of the second row with their
    // signs turned.
    QTest::newRow("left and up") << QPoint(-36, -6) << QPoint(-4, -1) << true;
}

void ViewMouseTest::panningSpeeds()
{
    QFETCH(QPoint, fromIndicator);
    QFETCH(QPoint, step);
    QFETCH(bool, timerRuns);
    ViewTestPage page(QString::fromLatin1(kTwoBoxes), QString::fromLatin1(kPanning));
    showLaidOut(page);
    // Starts away from the edges, so that the negative steps are not cut off at 0: 500 - 4 = 496
    // is a valid position.
    page.view.setContentsPos(500, 500);
    QWidget* contents = contentsOf(page.view);
    MouseLog log(page.document);
    // On the large box, clear of the two squares and not on a link or input, where a middle press
    // would go to the page instead.
    const QPoint pressAt(300, 300);
    QTest::mousePress(contents, Qt::MiddleButton, Qt::NoModifier, pressAt);
    // Panning takes the press: the page hears nothing of it.
    QVERIFY(log.entries.isEmpty());
    // Panning gives the view a timer as a child object, and that is how the tests tell whether
    // panning is on. It stays stopped until the pointer moves away.
    auto* timer = page.view.findChild<QTimer*>();
    QVERIFY(timer);
    QVERIFY(!timer->isActive());

    // The indicator is centred on the press, so its corner is 24 pixels up and left of it. For
    // (54,24) the pointer goes to (330,300), 30 pixels right of the centre.
    hover(contents, pressAt - QPoint(24, 24) + fromIndicator, Qt::MiddleButton);
    QCOMPARE(timer->isActive(), timerRuns);
    if (timerRuns)
        QCOMPARE(timer->interval(), 20);
    const QPoint before(page.view.horizontalScrollBar()->value(), page.view.verticalScrollBar()->value());
    // One tick is run by hand, so exactly one step lies between the two readings and the test need
    // not wait for the timer.
    QMetaObject::invokeMethod(&page.view, "slotMouseScrollTimer");
    const QPoint after(page.view.horizontalScrollBar()->value(), page.view.verticalScrollBar()->value());
    QCOMPARE(after - before, step);

    // The next press ends panning and is an ordinary press again.
    QTest::mousePress(contents, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The timer object is gone, not merely stopped, and the one entry in the log is the
    // "mousedown" of the left press.
    QVERIFY(!page.view.findChild<QTimer*>());
    QCOMPARE(log.entries.size(), 1);
}

// The first two rows use the settings under which panning is possible, so it is the element under
// the pointer that prevents it. The last row presses on the plain box, where only the setting
// makes the difference.
void ViewMouseTest::middleButtonPressesInsteadOfPanning_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("target");
    QTest::newRow("on a link") << QPoint(210, 10) << kPanning << "l";
    QTest::newRow("on an input") << QPoint(5, 5) << kPanning << "i";
    QTest::newRow("with open-middle-click on") << QPoint(300, 300) << kOpening << "page";
}

void ViewMouseTest::middleButtonPressesInsteadOfPanning()
{
    QFETCH(QPoint, at);
    QFETCH(QString, settings);
    QFETCH(QString, target);
    // The input's box is the first thing on the page, at its origin.
    ViewTestPage page(QStringLiteral("<body style='margin:0'><input id=i x=0 y=0>"
                                     "<div id=page style='width:3000px;height:3000px'></div>"
                                     "<a id=l href='next.html' style='position:absolute;display:block;left:200px;top:0;"
                                     "width:50px;height:50px'></a></body>"),
        settings);
    showLaidOut(page);
    MouseLog log(page.document);
    QTest::mousePress(contentsOf(page.view), Qt::MiddleButton, Qt::NoModifier, at);
    QCOMPARE(log.entries, QStringList {QStringLiteral("mousedown@") + target + QStringLiteral(":1")});
    // No timer child means that panning did not begin.
    QVERIFY(!page.view.findChild<QTimer*>());
}

// A shape of -1 stands for the part's own link cursor, which the test can ask for only once it has
// a page.
void ViewMouseTest::cursorTable_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<int>("shape");
    QTest::newRow("none") << "none" << int(Qt::ForbiddenCursor);
    QTest::newRow("cell") << "cell" << int(Qt::ArrowCursor);
    QTest::newRow("default") << "default" << int(Qt::ArrowCursor);
    QTest::newRow("crosshair") << "crosshair" << int(Qt::CrossCursor);
    QTest::newRow("text") << "text" << int(Qt::IBeamCursor);
    QTest::newRow("wait") << "wait" << int(Qt::WaitCursor);
    QTest::newRow("help") << "help" << int(Qt::WhatsThisCursor);
    QTest::newRow("all-scroll") << "all-scroll" << int(Qt::SizeAllCursor);
    QTest::newRow("nesw-resize") << "nesw-resize" << int(Qt::SizeBDiagCursor);
    QTest::newRow("se-resize") << "se-resize" << int(Qt::SizeFDiagCursor);
    QTest::newRow("w-resize") << "w-resize" << int(Qt::SizeHorCursor);
    QTest::newRow("n-resize") << "n-resize" << int(Qt::SizeVerCursor);
    QTest::newRow("col-resize") << "col-resize" << int(Qt::SplitHCursor);
    QTest::newRow("row-resize") << "row-resize" << int(Qt::SplitVCursor);
    QTest::newRow("pointer: the part's link cursor") << "pointer" << -1;
}

void ViewMouseTest::cursorTable()
{
    QFETCH(QString, css);
    QFETCH(int, shape);
    ViewTestPage page(QStringLiteral("<body style='margin:0'><div id=a style='position:absolute;left:0;top:0;"
                                     "width:100px;height:100px;cursor:%1'></div></body>")
                          .arg(css));
    showLaidOut(page);
    // The view puts the cursor on the viewport, although the move is sent to the contents widget
    // inside it.
    QWidget* viewport = page.view.viewport();
    // Something else first, so that an arrow result has a cursor to unset.
    viewport->setCursor(Qt::PointingHandCursor);
    hover(contentsOf(page.view), QPoint(50, 50));
    const int expected = shape == -1 ? int(page.part.urlCursor().shape()) : shape;
    // The arrow is expected as no cursor set at all. Comparing shapes would not tell an unset
    // cursor from an arrow set explicitly, so the widget attribute is checked instead.
    if (expected == Qt::ArrowCursor)
        QVERIFY(!viewport->testAttribute(Qt::WA_SetCursor));
    else
        QCOMPARE(int(viewport->cursor().shape()), expected);
}

// With the first column 100 pixels wide, the border covers 100 to 103, so 102 is on it and 300 is
// well inside the second frame.
void ViewMouseTest::frameSetBorderCursor_data()
{
    QTest::addColumn<QString>("frameSet");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("shape");
    // The borders are 4 pixels wide and follow the first 100 pixel column or row.
    QTest::newRow("column border") << "cols='100,*'" << QPoint(102, 50) << int(Qt::SizeHorCursor);
    QTest::newRow("row border") << "rows='100,*'" << QPoint(50, 102) << int(Qt::SizeVerCursor);
    QTest::newRow("inside a frame") << "cols='100,*'" << QPoint(300, 50) << int(Qt::ArrowCursor);
    // The same point as in the first row, so only the attribute can change the result.
    QTest::newRow("frame set that may not be resized")
        << "cols='100,*' noresize" << QPoint(102, 50) << int(Qt::ArrowCursor);
}

void ViewMouseTest::frameSetBorderCursor()
{
    QFETCH(QString, frameSet);
    QFETCH(QPoint, at);
    QFETCH(int, shape);
    ViewTestPage page(QStringLiteral("<frameset %1><frame><frame></frameset>").arg(frameSet));
    showLaidOut(page);
    QWidget* viewport = page.view.viewport();
    // Starting from a hand makes the arrow rows fail if the move leaves the cursor untouched.
    viewport->setCursor(Qt::PointingHandCursor);
    hover(contentsOf(page.view), at);
    if (shape == Qt::ArrowCursor)
        QVERIFY(!viewport->testAttribute(Qt::WA_SetCursor));
    else
        QCOMPARE(int(viewport->cursor().shape()), shape);
}

void ViewMouseTest::leavingTheViewResetsTheHoverText()
{
    ViewTestPage page(QString::fromLatin1(kTwoBoxes));
    // Set directly, as if a link had been hovered, so no mouse move is needed.
    page.part.internals()->hoverUrl = QStringLiteral("http://example.org/next.html");
    // Has to exist before the leave event, since a spy records only what is emitted after it
    // connects.
    QSignalSpy onUrl(&page.part, &OrvelPart::onURL);
    QEvent leave(QEvent::Leave);
    // Goes to the view itself, unlike the mouse input of the other tests.
    QCoreApplication::sendEvent(&page.view, &leave);
    QCOMPARE(onUrl.count(), 1);
    // Leaving is announced as an empty address, and the stored one is cleared as well.
    QCOMPARE(onUrl.first().first().toString(), QString());
    QVERIFY(page.part.internals()->hoverUrl.isEmpty());
}

void ViewMouseTest::withoutDocumentOnlyTheReleaseReachesThePart()
{
    ViewTestPage page(QString::fromLatin1(kTwoBoxes));
    showLaidOut(page);
    // Makes the part report no document while the page still holds it; the pointer is put back at
    // the end, before the page is destroyed.
    page.part.shownDocument = nullptr;
    QWidget* contents = contentsOf(page.view);
    QTest::mousePress(contents, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    hover(contents, QPoint(20, 10), Qt::LeftButton);
    QTest::mouseRelease(contents, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    // The press and the drag are dropped, but the release is still passed on.
    QCOMPARE(page.part.partMouseEvents, QStringList {QStringLiteral("MouseReleaseEvent")});
    page.part.shownDocument = page.document;
}

void ViewMouseTest::autoScrollFollowsAPointerOutsideTheView()
{
    ViewTestPage page(QString::fromLatin1(kTwoBoxes));
    showLaidOut(page);
    QWidget* viewport = page.view.viewport();
    // Automatic scrolling gets no event to take a position from, so the real pointer is moved and
    // then read back, as some platforms do not allow it.
    QCursor::setPos(viewport->mapToGlobal(QPoint(50, 50)));
    if (QCursor::pos() != viewport->mapToGlobal(QPoint(50, 50)))
        QSKIP("the platform does not move the pointer");
    // Inside the view nothing moves.
    page.view.doAutoScroll();
    QCOMPARE(page.view.contentsY(), 0);

    // 40 pixels below the view: scrolled until that point is 5 pixels inside.
    QCursor::setPos(viewport->mapToGlobal(QPoint(50, page.view.visibleHeight() + 40)));
    page.view.doAutoScroll();
    QCOMPARE(page.view.contentsY(), 45);
    QCOMPARE(page.view.contentsX(), 0);
}

// Creates the QApplication that widgets need and runs the slots. The moc output is included after
// it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(ViewMouseTest)

#include "tst_view_mouse.moc"
