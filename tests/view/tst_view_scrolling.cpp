// Scrolling: the wheel (zoom with Ctrl, nothing before the first layout, the hand-over at a
// frame's edge, a page cancelling "DOMMouseScroll"), the steps of smooth scrolling with its
// catch-up and its end, the static-background states with the inline-frame lock, and embedded
// widgets parked once they leave the view.

#include "view_test_page.h"

#include "core/dom_event.h"
#include "core/element_impl.h"
#include "core/event_impl.h"
#include "core/event_listener.h"
#include "core/event_name_ref.h"
#include "dom-api/dom_event.h"
#include "rendering/render_frames.h"
#include "rendering/render_widget.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

namespace {

// Records the wheel events the document hears as "DOMMouseScroll:<detail>", cancelling them
// when asked.
class WheelLog : public DOM::EventListener {
public:
    explicit WheelLog(DOM::DocumentImpl* document)
        : m_document(document)
    {
        ref();
        document->addEventListener(DOM::MOUSESCROLL_EVENT, this, false);
    }
    ~WheelLog() override { m_document->removeEventListener(DOM::MOUSESCROLL_EVENT, this, false); }
    void handleEvent(DOM::Event& event) override
    {
        DOM::EventImpl* impl = event.handle();
        auto* mouse = static_cast<DOM::MouseEventImpl*>(impl);
        entries << impl->type().string() + QLatin1Char(':') + QString::number(mouse->detail()) + QLatin1Char('/')
                + QString::number(mouse->orientation());
        if (cancel)
            impl->preventDefault();
    }
    QStringList entries;
    bool cancel = false;

private:
    DOM::DocumentImpl* m_document;
};

const char kTallPage[] = "<body style='margin:0'><div style='width:3000px;height:5000px'></div></body>";

QWidget* contentsOf(OrvelView& view)
{
    return view.QScrollArea::widget();
}

// One notch of the wheel at a point of the view, towards the user for a negative delta.
bool sendWheel(OrvelView& view, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
    Qt::Orientation orientation = Qt::Vertical)
{
    const QPoint at(50, 50);
    const QPoint angle = orientation == Qt::Vertical ? QPoint(0, delta) : QPoint(delta, 0);
    QWheelEvent wheel(QPointF(at), QPointF(contentsOf(view)->mapToGlobal(at)), QPoint(), angle, Qt::NoButton, modifiers,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(contentsOf(view), &wheel);
    return wheel.isAccepted();
}

void showLaidOut(ViewTestPage& page)
{
    page.view.show();
    page.view.layout();
}

// The moves of the contents position, one per tick, until the animation ends (at most 20).
QVector<int> runTicks(OrvelView& view, int start)
{
    QVector<int> steps;
    int last = start;
    for (int i = 0; i < 20 && view.isSmoothScrolling(); ++i) {
        QMetaObject::invokeMethod(&view, "scrollTick");
        steps << view.contentsY() - last;
        last = view.contentsY();
    }
    return steps;
}

} // namespace

class ViewScrollingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wheel_data();
    void wheel();
    void wheelAtAFrameEdgeGoesToTheParent();
    void inlineFrameWithoutBarsLeavesTheWheel();
    void smoothScrollSteps_data();
    void smoothScrollSteps();
    void lateTickCatchesUp();
    void addedScrollSpreadsAtTheRunningSpeed();
    void staticBackgroundStates_data();
    void staticBackgroundStates();
    void staticBackgroundScrollsWithoutAnimation();
    void embeddedWidgetsParkedWhenTheyLeave_data();
    void embeddedWidgetsParkedWhenTheyLeave();
    void aBarThatFlipsTheLayoutStays();
};

void ViewScrollingTest::wheel_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("laidOut");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("zoomSignal");
    QTest::addColumn<QStringList>("domEvents");
    QTest::addColumn<bool>("scrolls");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("a notch towards the user scrolls down")
        << -120 << 0 << true << false << 0 << QStringList {QStringLiteral("DOMMouseScroll:3/2")} << true << true;
    QTest::newRow("Ctrl zooms and does not scroll")
        << 120 << int(Qt::ControlModifier) << true << false << -120 << QStringList() << false << true;
    QTest::newRow("Ctrl away from the user zooms the other way")
        << -120 << int(Qt::ControlModifier) << true << false << 120 << QStringList() << false << true;
    QTest::newRow("nothing before the first layout")
        << -120 << 0 << false << false << 0 << QStringList() << false << true;
    QTest::newRow("a page cancelling DOMMouseScroll")
        << -120 << 0 << true << true << 0 << QStringList {QStringLiteral("DOMMouseScroll:3/2")} << false << true;
    QTest::newRow("top-level view at the top keeps the wheel")
        << 120 << 0 << true << false << 0 << QStringList {QStringLiteral("DOMMouseScroll:-3/2")} << false << false;
}

void ViewScrollingTest::wheel()
{
    QFETCH(int, delta);
    QFETCH(int, modifiers);
    QFETCH(bool, laidOut);
    QFETCH(bool, cancel);
    QFETCH(int, zoomSignal);
    QFETCH(QStringList, domEvents);
    QFETCH(bool, scrolls);
    QFETCH(bool, accepted);
    ViewTestPage page(QString::fromLatin1(kTallPage));
    page.view.setSmoothScrollingMode(OrvelView::SSMDisabled);
    page.view.show();
    page.view.layout();
    // A cleared view waits for its next document's first layout. Its scroll bars stay as they
    // are, so that no resize lays the old document out again.
    if (!laidOut) {
        page.view.setVerticalScrollBarPolicy(page.view.verticalScrollBarPolicy());
        page.view.setHorizontalScrollBarPolicy(page.view.horizontalScrollBarPolicy());
        page.view.clear();
    }
    WheelLog log(page.document);
    log.cancel = cancel;
    QSignalSpy zoom(&page.view, &OrvelView::zoomView);
    // At the top the scroll bar has nothing to do and leaves the event unaccepted.
    QCOMPARE(sendWheel(page.view, delta, Qt::KeyboardModifiers(modifiers)), accepted);
    QCOMPARE(log.entries, domEvents);
    if (zoomSignal) {
        QCOMPARE(zoom.count(), 1);
        QCOMPARE(zoom.at(0).at(0).toInt(), zoomSignal);
    } else {
        QCOMPARE(zoom.count(), 0);
    }
    QCOMPARE(page.view.contentsY() > 0, scrolls);
    QCOMPARE(page.view.contentsY(), page.view.verticalScrollBar()->value());
    // The wheel position is kept for every wheel that got past the page.
    QCOMPARE(page.view.isScrollingFromMouseWheel(), scrolls || !accepted);
}

void ViewScrollingTest::wheelAtAFrameEdgeGoesToTheParent()
{
    ViewTestPage top(QString::fromLatin1(kTallPage));
    top.view.setSmoothScrollingMode(OrvelView::SSMDisabled);
    showLaidOut(top);
    top.view.setContentsPos(0, 400);
    ViewTestPage frame(QString::fromLatin1(kTallPage), QString(), &top);
    frame.view.setSmoothScrollingMode(OrvelView::SSMDisabled);
    // A frame's view is a widget inside the parent's contents, as the frame renderer places it:
    // an event it leaves ignored travels on to the parent view.
    frame.view.setParent(contentsOf(top.view));
    frame.view.setGeometry(0, 0, 300, 200);
    showLaidOut(frame);
    WheelLog topLog(top.document);
    WheelLog frameLog(frame.document);

    // One notch on the top-level view alone, for comparison.
    const int notch = 400 - [&] {
        top.view.setContentsPos(0, 400);
        sendWheel(top.view, 120);
        const int y = top.view.contentsY();
        top.view.setContentsPos(0, 400);
        topLog.entries.clear();
        return y;
    }();
    QVERIFY(notch > 0);

    // At the frame's top a wheel towards the top is the parent's: it hears the event once and
    // scrolls one notch, and the frame's event is done with.
    QVERIFY(sendWheel(frame.view, 120));
    QVERIFY(frameLog.entries.isEmpty());
    QCOMPARE(topLog.entries, QStringList {QStringLiteral("DOMMouseScroll:-3/2")});
    QCOMPARE(top.view.contentsY(), 400 - notch);
    QCOMPARE(frame.view.contentsY(), 0);

    // Away from the edge the frame scrolls itself.
    topLog.entries.clear();
    const int topY = top.view.contentsY();
    QVERIFY(sendWheel(frame.view, -120));
    QCOMPARE(frameLog.entries, QStringList {QStringLiteral("DOMMouseScroll:3/2")});
    QVERIFY(topLog.entries.isEmpty());
    QVERIFY(frame.view.contentsY() > 0);
    QCOMPARE(top.view.contentsY(), topY);

    // An inline frame's view without a vertical bar hands over in both directions.
    frame.view.setIgnoreWheelEvents(true);
    frame.view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frameY = frame.view.contentsY();
    QVERIFY(sendWheel(frame.view, -120));
    QCOMPARE(frame.view.contentsY(), frameY);
    QCOMPARE(topLog.entries, QStringList {QStringLiteral("DOMMouseScroll:3/2")});
    QCOMPARE(top.view.contentsY(), topY + notch);
}

// An iframe element set up with a child view tells it to leave the wheel to the page when it has
// no bar to scroll with: once Qt shows the view (widget masking ends its offscreen hosting), a
// wheel in the middle of the frame scrolls the page around it.
void ViewScrollingTest::inlineFrameWithoutBarsLeavesTheWheel()
{
    ViewTestPage top(QStringLiteral("<body style='margin:0'><iframe id=f scrolling=no></iframe>"
                                    "<div style='height:5000px'></div></body>"));
    top.view.setSmoothScrollingMode(OrvelView::SSMDisabled);
    showLaidOut(top);
    top.view.setContentsPos(0, 400);
    ViewTestPage frame(QString::fromLatin1(kTallPage), QString(), &top);
    frame.view.setSmoothScrollingMode(OrvelView::SSMDisabled);
    auto* host = dynamic_cast<orvel::RenderPartObject*>(top.byId(QStringLiteral("f"))->renderer());
    QVERIFY(host);
    host->setPartWidget(&frame.view);
    frame.view.widgetState()->setOffscreen(false);
    showLaidOut(frame);
    frame.view.setContentsPos(0, 1000);
    WheelLog topLog(top.document);
    WheelLog frameLog(frame.document);

    const int frameY = frame.view.contentsY();
    QVERIFY(sendWheel(frame.view, -120));
    QVERIFY(frameLog.entries.isEmpty());
    QCOMPARE(topLog.entries, QStringList {QStringLiteral("DOMMouseScroll:3/2")});
    QCOMPARE(frame.view.contentsY(), frameY);
    host->setPartWidget(nullptr);
}

void ViewScrollingTest::smoothScrollSteps_data()
{
    QTest::addColumn<int>("distance");
    QTest::addColumn<QVector<int>>("steps");
    // 8 steps from rest: 2 x (120 / 9), 2 x (94 / 8), ...
    QTest::newRow("120 pixels") << 120 << QVector<int> {26, 22, 20, 16, 14, 10, 8, 4};
    QTest::newRow("120 pixels up") << -120 << QVector<int> {-26, -22, -20, -16, -14, -10, -8, -4};
    // Below 24 pixels the speed of 3 sets the count; the last pixel the rule leaves is taken whole.
    QTest::newRow("9 pixels") << 9 << QVector<int> {4, 2, 2, 1};
    QTest::newRow("one pixel") << 1 << QVector<int> {1};
}

void ViewScrollingTest::smoothScrollSteps()
{
    QFETCH(int, distance);
    QFETCH(QVector<int>, steps);
    ViewTestPage page(QString::fromLatin1(kTallPage));
    showLaidOut(page);
    page.view.setSmoothScrollingMode(OrvelView::SSMWhenEfficient);
    page.view.setContentsPos(0, 1000);
    QCOMPARE(page.view.contentsY(), 1000);

    page.view.setSmoothScrollRequest(true);
    page.view.verticalScrollBar()->setValue(1000 + distance);
    // The first step runs at once; the rest on the ticks.
    QVERIFY(page.view.contentsY() != 1000);
    QVector<int> seen {page.view.contentsY() - 1000};
    seen += runTicks(page.view, page.view.contentsY());
    QCOMPARE(seen, steps);
    QVERIFY(!page.view.isSmoothScrolling());
    QCOMPARE(page.view.contentsY(), 1000 + distance);
    QCOMPARE(page.view.contentsY(), page.view.verticalScrollBar()->value());
}

void ViewScrollingTest::lateTickCatchesUp()
{
    ViewTestPage page(QString::fromLatin1(kTallPage));
    showLaidOut(page);
    page.view.setSmoothScrollingMode(OrvelView::SSMWhenEfficient);
    page.view.setSmoothScrollRequest(true);
    page.view.verticalScrollBar()->setValue(120);
    QCOMPARE(page.view.contentsY(), 26);

    // 50 ms after the first step: three steps (22 + 20 + 16) in one scroll.
    QElapsedTimer waited;
    waited.start();
    QThread::msleep(50);
    QMetaObject::invokeMethod(&page.view, "scrollTick");
    if (waited.elapsed() >= 60)
        QSKIP("the machine took too long for a 50 ms tick");
    QCOMPARE(page.view.contentsY(), 26 + 58);
    const QVector<int> rest = runTicks(page.view, page.view.contentsY());
    QCOMPARE(rest, (QVector<int> {14, 10, 8, 4}));
    QCOMPARE(page.view.contentsY(), 120);
}

void ViewScrollingTest::addedScrollSpreadsAtTheRunningSpeed()
{
    ViewTestPage page(QString::fromLatin1(kTallPage));
    showLaidOut(page);
    page.view.setSmoothScrollingMode(OrvelView::SSMWhenEfficient);
    page.view.setSmoothScrollRequest(true);
    page.view.verticalScrollBar()->setValue(120);
    QMetaObject::invokeMethod(&page.view, "scrollTick");
    QCOMPARE(page.view.contentsY(), 48);
    // A second notch while 72 pixels in 6 steps are left: the running timer carries on, and the
    // 192 pixels now left are spread over 8 steps again.
    page.view.setSmoothScrollRequest(true);
    page.view.verticalScrollBar()->setValue(240);
    QVERIFY(page.view.isSmoothScrolling());
    QCOMPARE(page.view.contentsY(), 48);
    const QVector<int> rest = runTicks(page.view, page.view.contentsY());
    QCOMPARE(rest, (QVector<int> {42, 36, 32, 26, 22, 16, 12, 6}));
    QCOMPARE(page.view.contentsY(), 240);
    QCOMPARE(page.view.contentsY(), page.view.verticalScrollBar()->value());
}

void ViewScrollingTest::staticBackgroundStates_data()
{
    // Calls: a/A add a fixed background / fixed-position object, r/R remove one, s static,
    // p partially static, n normal.
    QTest::addColumn<bool>("inlineFrame");
    QTest::addColumn<QString>("calls");
    QTest::addColumn<int>("state");
    QTest::newRow("fixed object added and removed") << false << "AR" << int(OrvelView::NormalBackground);
    QTest::newRow("fixed background still counted") << false << "aAR" << int(OrvelView::PartiallyStaticBackground);
    QTest::newRow("both removed") << false << "aArR" << int(OrvelView::NormalBackground);
    QTest::newRow("static background") << false << "s" << int(OrvelView::StaticBackground);
    QTest::newRow("partially static background") << false << "p" << int(OrvelView::PartiallyStaticBackground);
    QTest::newRow("static, then normal") << false << "sn" << int(OrvelView::NormalBackground);
    QTest::newRow("an unmatched removal cannot pin the state")
        << false << "RA" << int(OrvelView::PartiallyStaticBackground);
    QTest::newRow("unmatched removal, then a matched pair") << false << "RAR" << int(OrvelView::NormalBackground);
    QTest::newRow("inline frame: static stays static") << true << "sn" << int(OrvelView::StaticBackground);
    QTest::newRow("inline frame: objects cannot undo it") << true << "sAR" << int(OrvelView::StaticBackground);
    QTest::newRow("inline frame: partial until static") << true << "Ap" << int(OrvelView::PartiallyStaticBackground);
    QTest::newRow("inline frame: the counts still change") << true << "Asn" << int(OrvelView::StaticBackground);
}

void ViewScrollingTest::staticBackgroundStates()
{
    QFETCH(bool, inlineFrame);
    QFETCH(QString, calls);
    QFETCH(int, state);
    OrvelView view;
    view.widgetState()->setOffscreen(inlineFrame);
    QCOMPARE(view.backgroundState(), OrvelView::NormalBackground);
    for (const QChar call : calls) {
        switch (call.toLatin1()) {
        case 'a':
            view.addStaticObject(0);
            break;
        case 'A':
            view.addStaticObject(1);
            break;
        case 'r':
            view.removeStaticObject(0);
            break;
        case 'R':
            view.removeStaticObject(1);
            break;
        case 's':
            view.setHasStaticBackground();
            break;
        case 'p':
            view.setHasStaticBackground(true);
            break;
        case 'n':
            view.setHasNormalBackground();
            break;
        }
    }
    QCOMPARE(int(view.backgroundState()), state);
}

void ViewScrollingTest::staticBackgroundScrollsWithoutAnimation()
{
    ViewTestPage page(QString::fromLatin1(kTallPage));
    showLaidOut(page);
    page.view.setSmoothScrollingMode(OrvelView::SSMWhenEfficient);
    page.view.setHasStaticBackground();
    page.view.setSmoothScrollRequest(true);
    page.view.verticalScrollBar()->setValue(120);
    QVERIFY(!page.view.isSmoothScrolling());
    QCOMPARE(page.view.contentsY(), 120);

    // Mode "always" animates whatever the background.
    page.view.setSmoothScrollingMode(OrvelView::SSMEnabled);
    page.view.setSmoothScrollRequest(true);
    page.view.verticalScrollBar()->setValue(240);
    QVERIFY(page.view.isSmoothScrolling());
    QCOMPARE(page.view.contentsY(), 146);
    page.view.stopSmoothScrolling();
    QCOMPARE(page.view.contentsY(), 240);
}

void ViewScrollingTest::embeddedWidgetsParkedWhenTheyLeave_data()
{
    QTest::addColumn<bool>("staticBackground");
    QTest::newRow("fixed background: parked") << true;
    QTest::newRow("normal background: moves with the contents") << false;
}

void ViewScrollingTest::embeddedWidgetsParkedWhenTheyLeave()
{
    QFETCH(bool, staticBackground);
    // The input's box sits at the page's origin (the factory double places every box there).
    ViewTestPage page(QStringLiteral("<body style='margin:0'><input id=i x=0 y=0>"
                                     "<div style='width:3000px;height:5000px'></div></body>"));
    showLaidOut(page);
    page.view.setSmoothScrollingMode(OrvelView::SSMDisabled);
    auto* box = dynamic_cast<orvel::RenderWidget*>(page.byId(QStringLiteral("i"))->renderer());
    QVERIFY(box && box->widget());
    QWidget* widget = box->widget();
    // The double's box has no size of its own; the widget is what the view tests against.
    widget->resize(100, 20);
    page.view.addChild(widget, 0, 0);
    QCOMPARE(widget->parentWidget(), contentsOf(page.view));
    QCOMPARE(widget->pos(), QPoint(0, 0));
    page.view.setWidgetVisible(box, true);
    if (staticBackground)
        page.view.addStaticObject(0);

    // Still partly in view: it stays.
    page.view.setContentsPos(0, 10);
    QVERIFY(page.view.isWidgetVisible(box));
    page.view.setContentsPos(0, 600);
    if (staticBackground) {
        QVERIFY(!page.view.isWidgetVisible(box));
        QCOMPARE(widget->pos(), QPoint(0, -500000));
    } else {
        QVERIFY(page.view.isWidgetVisible(box));
        QCOMPARE(widget->pos(), QPoint(0, -600));
        // The repaint flush after the next layout parks it.
        page.view.layout();
        QVERIFY(page.view.repaintTimerId());
        QTimerEvent flush(page.view.repaintTimerId());
        QCoreApplication::sendEvent(&page.view, &flush);
        QVERIFY(!page.view.isWidgetVisible(box));
        QCOMPARE(widget->pos(), QPoint(0, -500000));
    }
}

// A page that needs the vertical bar at the width it has without the bar, and not at the width the
// bar leaves (a width query between the two), keeps the bar: it used to come and go for ever, each
// change laying the page out again. The work is counted in layouts.
void ViewScrollingTest::aBarThatFlipsTheLayoutStays()
{
    ViewTestPage page(QStringLiteral("<!DOCTYPE html><style>body { margin: 0 } .long { display: none }"
                                     "@media (min-width: 790px) { .long { display: block; height: 3000px } }</style>"
                                     "<p>short</p><div class=long></div>"));
    page.view.show();
    const int withoutBar = page.view.viewport()->width();
    const int barWidth = page.view.verticalScrollBar()->sizeHint().width();
    QVERIFY2(withoutBar >= 790 && withoutBar - barWidth < 790, "the query must lie between the two widths");
    page.view.layout();
    // Each change of the bar resizes the viewport, and the view lays the page out again.
    int settled = -1;
    for (int round = 0; round < 200 && settled != page.view.layoutCount(); ++round) {
        settled = page.view.layoutCount();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    QCOMPARE(page.view.layoutCount(), settled);
    QVERIFY2(settled < 10, qPrintable(QString::number(settled)));
    QVERIFY(page.view.verticalScrollBar()->isVisible());

    // At another size the bar is asked for again: wide enough, the page is long and needs it anyway.
    page.view.resize(1000, 600);
    page.view.layout();
    QCoreApplication::processEvents();
    QVERIFY(page.view.contentsHeight() > 3000);
    QVERIFY(page.view.verticalScrollBar()->isVisible());
    // And where the page fits at either width, the bar goes.
    page.view.resize(700, 600);
    page.view.layout();
    QCoreApplication::processEvents();
    page.view.layout();
    QCoreApplication::processEvents();
    QVERIFY(!page.view.verticalScrollBar()->isVisible());
}

QTEST_MAIN(ViewScrollingTest)

#include "tst_view_scrolling.moc"
