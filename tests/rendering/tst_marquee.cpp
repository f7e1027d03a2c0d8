/*
 * Tests the marquee animation by laying out small pages, sending the marquee timer events by hand
 * and comparing the scroll offsets its layer reaches. MarqueePage owns the page and looks up the
 * box, its layer and the layer's marquee afresh on each call, since a style change can remove the
 * marquee. Attribute changes update the style but leave layout to the test, because several cases
 * depend on what happens between the two. Timer speeds are checked against what Qt's event
 * dispatcher has registered, not by waiting. Each test builds its own page, so no state passes
 * between them.
 */
#include "render_fixture.h"

#include "core/element_impl.h"
#include "rendering/render_box.h"
#include "rendering/render_layer.h"
#include "rendering/render_marquee.h"

#include <QAbstractEventDispatcher>
#include <QTimerEvent>
#include <QtTest>

using orvel::Marquee;
using orvel::RenderBox;
using orvel::RenderLayer;

namespace {

const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0; font-size: 10px'>");

// A block child of a given size, so that the content's extent does not depend on text.
QString content(int width, int height = 10)
{
    return QStringLiteral("<div style='width: %1px; height: %2px'></div>").arg(width).arg(height);
}

// A laid-out page whose marquee box has the id "box"; the steps are driven by hand.
class MarqueePage {
public:
    // Laying out here means a test starts with the marquee already placed at its start position,
    // and running unless its increment is zero.
    explicit MarqueePage(const QString& markup, const QString& css = QString())
        : page(standards + markup, css)
    {
        layOut();
    }

    void layOut() { page.root()->layout(); }

    // Null when the id has no renderer or the renderer is not a box. layer() and marquee() pass
    // that null on, so a test can check for absence with a plain QVERIFY.
    RenderBox* box(const QString& id = QStringLiteral("box")) const
    {
        orvel::RenderObject* object = page.rendererById(id);
        return object && object->isBoxObject() ? static_cast<RenderBox*>(object) : nullptr;
    }
    RenderLayer* layer(const QString& id = QStringLiteral("box")) const
    {
        return box(id) ? box(id)->ownLayer() : nullptr;
    }
    Marquee* marquee(const QString& id = QStringLiteral("box")) const
    {
        return layer(id) ? layer(id)->marquee() : nullptr;
    }

    // The id must exist in the page. Only the style is brought up to date; a test that needs new
    // geometry calls layOut() afterwards.
    void setAttribute(const QString& id, const QString& name, const QString& value)
    {
        int code = 0;
        page.byId(id)->setAttribute(DOM::DOMString(name), DOM::DOMString(value), code);
        page.document->updateRendering();
    }

    // One timer tick, as the event loop would deliver it.
    void tick(const QString& id = QStringLiteral("box"))
    {
        // The marquee must exist, as it is used without a check. The event carries the marquee's
        // own timer id, so it looks like that timer firing, and no test has to wait for real time
        // to pass.
        Marquee* m = marquee(id);
        QTimerEvent event(m->timerId());
        m->timerEvent(&event);
    }

    // The position on the marquee's axis after each of n ticks.
    QList<int> ticks(int n, bool vertical = false)
    {
        // Always drives and reads the element with id "box". The list holds the offset after each
        // tick, not the starting one: from -100 with a step of 50, ticks(2) gives -50, 0.
        QList<int> positions;
        for (int i = 0; i < n; ++i) {
            tick();
            positions << (vertical ? layer()->scrollY() : layer()->scrollX());
        }
        return positions;
    }

    RenderPage page;
};

// The interval the event loop holds for the marquee's timer; -1 when none is registered.
int registeredInterval(const Marquee* marquee)
{
    // The dispatcher takes a non-const object, hence the cast; the marquee is only looked up.
    // Asking the dispatcher proves that a changed speed reached the real timer and not just the
    // marquee's own fields.
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(const_cast<Marquee*>(marquee));
    for (const auto& timer : timers) {
        if (timer.timerId == marquee->timerId())
            return timer.interval;
    }
    return -1;
}

// The caller's style comes after the fixed declarations, so it can override them, and an empty one
// leaves the defaults in force.
QString marqueeBox(const QString& style, const QString& inner)
{
    return QStringLiteral("<div id=box style='overflow: marquee; width: 100px; height: 20px; %1'>%2</div>")
        .arg(style, inner);
}

} // namespace

// Qt Test runs the private slots as test cases; a slot whose name ends in _data supplies the rows
// for the slot named without that ending.
class MarqueeTest : public QObject {
    Q_OBJECT

private slots:
    void styleStoresSignedDirections_data();
    void styleStoresSignedDirections();
    void layerMakesAndDropsTheMarquee();
    void endpoints_data();
    void endpoints();
    void scrollPassEndsBeyondTheEdgeThenJumpsBack();
    void marqueeElementSlidesOnceWithoutWrapping();
    void alternateBouncesBetweenTheInnerEdges();
    void loopCountStopsAndNewCountRestarts();
    void stepSize_data();
    void stepSize();
    void interval_data();
    void interval();
    void speedChangeRestartsTheTimer();
    void zeroIncrementNeverStarts();
    void pauseThenBeginContinuesInPlace();
    void haltMarqueesStopsTheSubtree();
    void noStepWhileTheBoxNeedsLayout();
    void downwardUnfurlGrowsTheHeight();
};

void MarqueeTest::styleStoresSignedDirections_data()
{
    // Opposite directions differ only in sign, so a direction is reversed by negating it. The
    // value 0 leaves the choice to the writing direction.
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("stored");
    QTest::newRow("auto") << "auto" << 0;
    QTest::newRow("left") << "left" << 1;
    QTest::newRow("right") << "right" << -1;
    QTest::newRow("up") << "up" << 2;
    QTest::newRow("ahead") << "ahead" << 2;
    QTest::newRow("down") << "down" << -2;
    QTest::newRow("reverse") << "reverse" << -2;
    QTest::newRow("forwards") << "forwards" << 3;
    QTest::newRow("backwards") << "backwards" << -3;
}

void MarqueeTest::styleStoresSignedDirections()
{
    QFETCH(QString, keyword);
    QFETCH(int, stored);
    // This reads the value as the style stores it, before it is resolved: auto is still 0 here,
    // while the endpoint rows see it become 1 or -1.
    MarqueePage page(marqueeBox(QStringLiteral("-orvel-marquee-direction: ") + keyword, content(10)));
    QCOMPARE(int(page.box()->style()->marquee().direction), stored);
}

void MarqueeTest::layerMakesAndDropsTheMarquee()
{
    MarqueePage page(marqueeBox(QString(), content(300)));
    QVERIFY(page.marquee());
    QVERIFY(page.marquee()->isRunning());
    // Replacing the style attribute keeps overflow: marquee but turns the animation off, so the
    // layer must stay while its marquee goes.
    page.setAttribute(QStringLiteral("box"), QStringLiteral("style"),
        QStringLiteral("overflow: marquee; width: 100px; -orvel-marquee-style: none"));
    QVERIFY(page.layer());
    QVERIFY(!page.marquee());
    page.setAttribute(
        QStringLiteral("box"), QStringLiteral("style"), QStringLiteral("overflow: marquee; width: 100px"));
    QVERIFY(page.marquee());
    // A clipping box that is no marquee keeps its layer but loses the running animator.
    page.setAttribute(QStringLiteral("box"), QStringLiteral("style"), QStringLiteral("overflow: hidden; width: 100px"));
    QVERIFY(page.layer());
    QVERIFY(!page.marquee());
    // One more layout checks that the box can still be laid out once its marquee is gone.
    page.layOut();
}

void MarqueeTest::endpoints_data()
{
    // Positions are scroll offsets, so offset s draws the content at -s. In the first row, -100
    // puts its left edge at 100, just past the right edge of the box, and 300 puts it at -300,
    // with its right edge at 0: wholly gone on the left.
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("contentWidth");
    QTest::addColumn<int>("resolved");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    // The box is 100 x 20 inside; content 300 x 10 or 40 x 10, or 40 x 50 for the vertical rows.
    QTest::newRow("scroll auto") << "" << 300 << 1 << -100 << 300;
    // The start depends on the box width and the end on the content width, so narrow content only
    // brings the end closer.
    QTest::newRow("scroll left, narrow") << "-orvel-marquee-direction: left" << 40 << 1 << -100 << 40;
    QTest::newRow("scroll right") << "-orvel-marquee-direction: right" << 300 << -1 << 300 << -100;
    QTest::newRow("backwards is left") << "-orvel-marquee-direction: backwards" << 300 << 1 << -100 << 300;
    QTest::newRow("forwards is right") << "-orvel-marquee-direction: forwards" << 300 << -1 << 300 << -100;
    QTest::newRow("negative increment reverses") << "-orvel-marquee-increment: -6px" << 300 << -1 << 300 << -100;
    // Right to left the content stands at -200..100: it starts just beyond the left inner edge.
    QTest::newRow("rtl auto is right") << "direction: rtl" << 300 << -1 << 100 << -300;
    // The content ends where it naturally stands, at offset 0. At -300 it covers 100..400, just
    // beyond the right edge.
    QTest::newRow("rtl slide left") << "direction: rtl; -orvel-marquee-style: slide; -orvel-marquee-direction: left"
                                    << 300 << 1 << -300 << 0;
    // A slide stops once the far edge of the content meets the box: 300 - 100 = 200.
    QTest::newRow("slide left") << "-orvel-marquee-style: slide" << 300 << 1 << -100 << 200;
    QTest::newRow("slide right") << "-orvel-marquee-style: slide; -orvel-marquee-direction: right" << 300 << -1 << 300
                                 << 0;
    // Alternate keeps narrow content inside the box: 40 - 100 = -60 touches the right edge and 0
    // the left. Wide content instead moves between showing its beginning and its end, 0 and 200.
    QTest::newRow("alternate, narrow") << "-orvel-marquee-style: alternate" << 40 << 1 << -60 << 0;
    QTest::newRow("alternate, wide") << "-orvel-marquee-style: alternate" << 300 << 1 << 0 << 200;
    QTest::newRow("up") << "-orvel-marquee-direction: up" << -50 << 2 << -20 << 50;
    QTest::newRow("down") << "-orvel-marquee-direction: down" << -50 << -2 << 50 << -20;
    // The same rule on the vertical axis: content of 50 in a box of 20 leaves 50 - 20 = 30 to
    // travel.
    QTest::newRow("alternate up") << "-orvel-marquee-direction: up; -orvel-marquee-style: alternate" << -50 << 2 << 0
                                  << 30;
}

void MarqueeTest::endpoints()
{
    QFETCH(QString, style);
    QFETCH(int, contentWidth);
    QFETCH(int, resolved);
    QFETCH(int, start);
    QFETCH(int, end);
    // A negative width asks for a 40 px wide content of that height.
    const QString inner = contentWidth > 0 ? content(contentWidth) : content(40, -contentWidth);
    MarqueePage page(marqueeBox(style, inner));
    Marquee* m = page.marquee();
    QVERIFY(m);
    QCOMPARE(m->resolvedDirection(), resolved);
    QCOMPARE(m->startPosition(), start);
    QCOMPARE(m->endPosition(), end);
    // Layout placed the content at the start, off the box where the pass begins there.
    const bool vertical = resolved == 2 || resolved == -2;
    QCOMPARE(vertical ? page.layer()->scrollY() : page.layer()->scrollX(), start);
    QCOMPARE(vertical ? page.layer()->scrollX() : page.layer()->scrollY(), 0);
    QVERIFY(m->isRunning());
    // The first step moves 6 px (the default, or the size of a negative increment) toward the end.
    page.tick();
    // The shortest distance in the table is 30, so a first step of 6 is not cut short by the end
    // position in any row.
    QCOMPARE(vertical ? page.layer()->scrollY() : page.layer()->scrollX(), start + (end > start ? 6 : -6));
}

void MarqueeTest::scrollPassEndsBeyondTheEdgeThenJumpsBack()
{
    MarqueePage page(marqueeBox(QStringLiteral("-orvel-marquee-increment: 50px"), content(40)));
    QCOMPARE(page.layer()->scrollX(), -100);
    // The last step stops at the content width (the content has left at the left), one tick
    // shows it there, and the next jumps back to the start.
    QCOMPARE(page.ticks(5), QList<int>({-50, 0, 40, -100, -50}));
    // The third tick would reach 50 and is held at 40, which completes the pass; the jump and the
    // step after it belong to the second pass.
    QCOMPARE(page.marquee()->loopsDone(), 1);
    QVERIFY(page.marquee()->isRunning());
}

void MarqueeTest::marqueeElementSlidesOnceWithoutWrapping()
{
    // 17 characters of 10 px: the element keeps them on one line although the box is 100 wide.
    MarqueePage page(QStringLiteral("<marquee id=box behavior=slide scrollamount=60 style='width: 100px'>"
                                    "xxxxx xxxxx xxxxx</marquee>"));
    Marquee* m = page.marquee();
    QVERIFY(m);
    QCOMPARE(page.box()->style()->whiteSpace(), orvel::RenderStyle::NoWrap);
    // No loop attribute is given; the slide behaviour alone limits it to one pass.
    QCOMPARE(m->loopTotal(), 1);
    QCOMPARE(m->startPosition(), -100);
    // 170 px of text in a box of 100 leaves 170 - 100 = 70.
    QCOMPARE(m->endPosition(), 70);
    // The third step would land on 80 and is held at 70, where the only pass ends and the timer
    // stops.
    QCOMPARE(page.ticks(3), QList<int>({-40, 20, 70}));
    QVERIFY(!m->isRunning());
    // Finished: a new layout does not start it again.
    page.box()->markNeedsLayout(true);
    page.layOut();
    QVERIFY(!m->isRunning());
    QCOMPARE(page.layer()->scrollX(), 70);
}

void MarqueeTest::alternateBouncesBetweenTheInnerEdges()
{
    MarqueePage page(
        marqueeBox(QStringLiteral("-orvel-marquee-style: alternate; -orvel-marquee-increment: 25px"), content(40)));
    QCOMPARE(page.layer()->scrollX(), -60);
    // Steps are cut at both edges: -10 + 25 becomes 0 and -50 - 25 becomes -60. The next tick
    // already moves back, with no jump. Each arrival at an edge counts as a loop, so the two turns
    // give 2.
    QCOMPARE(page.ticks(8), QList<int>({-35, -10, 0, -25, -50, -60, -35, -10}));
    QCOMPARE(page.marquee()->loopsDone(), 2);
}

void MarqueeTest::loopCountStopsAndNewCountRestarts()
{
    MarqueePage page(QStringLiteral("<marquee id=box loop=2 scrollamount=100 style='width: 100px'>xxxx</marquee>"));
    Marquee* m = page.marquee();
    QCOMPARE(m->loopTotal(), 2);
    // Start -100, end 40: two steps and a jump back per pass.
    QCOMPARE(page.ticks(5), QList<int>({0, 40, -100, 0, 40}));
    // The count rises on reaching the end, at the second and fifth ticks, so the last pass stops
    // at 40 without jumping back.
    QCOMPARE(m->loopsDone(), 2);
    QVERIFY(!m->isRunning());

    // A new count after the old one was used up counts from nothing.
    page.setAttribute(QStringLiteral("box"), QStringLiteral("loop"), QStringLiteral("3"));
    // The pointer fetched before the change is still used: a new loop count updates the existing
    // marquee and does not replace it.
    QCOMPARE(m->loopsDone(), 0);
    QCOMPARE(m->loopTotal(), 3);
    // The attribute change only asks for a layout; the layout is what starts the marquee again.
    QVERIFY(page.box()->needsLayout());
    page.layOut();
    QVERIFY(m->isRunning());
}

void MarqueeTest::stepSize_data()
{
    QTest::addColumn<QString>("increment");
    QTest::addColumn<int>("step");
    QTest::newRow("default") << "" << 6;
    QTest::newRow("small") << "small" << 1;
    QTest::newRow("medium") << "medium" << 6;
    QTest::newRow("large") << "large" << 36;
    QTest::newRow("pixels") << "17px" << 17;
    // The client width is 100, so 30% is 30 px. In the next row 0.5% would be half a pixel, which
    // is raised to 1 so that the marquee still moves.
    QTest::newRow("percent of the client width") << "30%" << 30;
    QTest::newRow("tiny percent is still one pixel") << "0.5%" << 1;
}

void MarqueeTest::stepSize()
{
    QFETCH(QString, increment);
    QFETCH(int, step);
    const QString style = increment.isEmpty() ? QString() : QStringLiteral("-orvel-marquee-increment: ") + increment;
    MarqueePage page(marqueeBox(style, content(300)));
    // Two ticks show that the step is the same each time: with the default of 6 the offsets are
    // -94 and -88.
    QCOMPARE(page.ticks(2), QList<int>({-100 + step, -100 + 2 * step}));
}

void MarqueeTest::interval_data()
{
    // speed is what the marquee reports as its setting, interval what the timer really gets. They
    // differ only where the floor of 10 applies.
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("interval");
    const QString box = QStringLiteral("<div id=box style='overflow: marquee; width: 100px; %1'>x</div>");
    const QString element = QStringLiteral("<marquee id=box style='width: 100px' %1>x</marquee>");
    QTest::newRow("default") << box.arg(QString()) << 85 << 85;
    QTest::newRow("slow") << box.arg(QStringLiteral("-orvel-marquee-speed: slow")) << 500 << 500;
    QTest::newRow("fast") << box.arg(QStringLiteral("-orvel-marquee-speed: fast")) << 10 << 10;
    QTest::newRow("seconds") << box.arg(QStringLiteral("-orvel-marquee-speed: 0.2s")) << 200 << 200;
    // A zero delay would spin the event loop: the floor holds.
    QTest::newRow("speed 0") << box.arg(QStringLiteral("-orvel-marquee-speed: 0")) << 0 << 10;
    // Here the element raises the setting itself, so both columns read 60. The floor of 10 works
    // differently: it changes the interval and leaves the speed at 0.
    QTest::newRow("element raises to 60") << element.arg(QStringLiteral("scrolldelay=10")) << 60 << 60;
    QTest::newRow("element slower than 60") << element.arg(QStringLiteral("scrolldelay=200")) << 200 << 200;
    QTest::newRow("truespeed") << element.arg(QStringLiteral("scrolldelay=10 truespeed")) << 10 << 10;
    QTest::newRow("truespeed 0") << element.arg(QStringLiteral("scrolldelay=0 truespeed")) << 0 << 10;
}

void MarqueeTest::interval()
{
    QFETCH(QString, markup);
    QFETCH(int, speed);
    QFETCH(int, interval);
    MarqueePage page(markup);
    Marquee* m = page.marquee();
    QVERIFY(m);
    QCOMPARE(m->speed(), speed);
    QCOMPARE(m->effectiveSpeed(), interval);
    QCOMPARE(registeredInterval(m), interval);
}

void MarqueeTest::speedChangeRestartsTheTimer()
{
    MarqueePage page(QStringLiteral("<marquee id=box style='width: 100px'>x</marquee>"));
    Marquee* m = page.marquee();
    QCOMPARE(registeredInterval(m), 85);
    page.setAttribute(QStringLiteral("box"), QStringLiteral("scrolldelay"), QStringLiteral("300"));
    QVERIFY(m->isRunning());
    // No layOut() has run since the change, so the running timer was restarted by the style update
    // alone.
    QCOMPARE(registeredInterval(m), 300);
    // truespeed has to be set first, as otherwise the element would raise a delay of 1 to 60. With
    // it, only the floor of 10 applies.
    page.setAttribute(QStringLiteral("box"), QStringLiteral("truespeed"), QStringLiteral("truespeed"));
    page.setAttribute(QStringLiteral("box"), QStringLiteral("scrolldelay"), QStringLiteral("1"));
    QCOMPARE(registeredInterval(m), 10);
}

void MarqueeTest::zeroIncrementNeverStarts()
{
    MarqueePage page(marqueeBox(QStringLiteral("-orvel-marquee-increment: 0"), content(300)));
    Marquee* m = page.marquee();
    QVERIFY(m);
    QVERIFY(!m->isRunning());
    // A marquee that cannot move is not placed at -100 either, since its content would then stay
    // out of sight beyond the edge.
    QCOMPARE(page.layer()->scrollX(), 0);
    // An explicit begin() must refuse as well, not only the start made by layout.
    m->begin();
    QVERIFY(!m->isRunning());
}

void MarqueeTest::pauseThenBeginContinuesInPlace()
{
    MarqueePage page(marqueeBox(QStringLiteral("-orvel-marquee-increment: 10px"), content(300)));
    Marquee* m = page.marquee();
    page.ticks(2);
    QCOMPARE(page.layer()->scrollX(), -80);
    m->pause();
    QVERIFY(!m->isRunning());
    QVERIFY(m->isSuspended());
    // A layout while suspended neither restarts nor repositions it.
    page.box()->markNeedsLayout(true);
    page.layOut();
    QVERIFY(!m->isRunning());
    QCOMPARE(page.layer()->scrollX(), -80);
    m->begin();
    QVERIFY(m->isRunning());
    QVERIFY(!m->isSuspended());
    QCOMPARE(page.layer()->scrollX(), -80);
    QCOMPARE(page.ticks(1), QList<int>({-70}));
}

void MarqueeTest::haltMarqueesStopsTheSubtree()
{
    // The relative position gives the outer div a layer of its own, on which haltMarquees() can be
    // called. Both marquees sit inside it.
    MarqueePage page(QStringLiteral("<div id=outer style='position: relative'>")
        + marqueeBox(QStringLiteral("-orvel-marquee-increment: 10px"), content(300))
        + QStringLiteral("<div id=second style='overflow: marquee; width: 50px'>") + content(300)
        + QStringLiteral("</div></div>"));
    QVERIFY(page.marquee()->isRunning());
    QVERIFY(page.marquee(QStringLiteral("second"))->isRunning());
    // One step away from the start makes the later check meaningful: resuming at -90 can be told
    // apart from restarting at -100.
    page.ticks(1);
    page.layer(QStringLiteral("outer"))->haltMarquees();
    for (const QString& id : {QStringLiteral("box"), QStringLiteral("second")}) {
        QVERIFY(!page.marquee(id)->isRunning());
        QVERIFY(page.marquee(id)->isStopped());
    }
    // Resumed without going back to the start.
    page.marquee()->begin();
    QVERIFY(!page.marquee()->isStopped());
    QCOMPARE(page.layer()->scrollX(), -90);
    QCOMPARE(page.ticks(1), QList<int>({-80}));
}

void MarqueeTest::noStepWhileTheBoxNeedsLayout()
{
    MarqueePage page(marqueeBox(QString(), content(300)));
    page.box()->markNeedsLayout(true);
    page.tick();
    // The tick was ignored, not saved up: after the layout a single tick gives -94, one step and
    // not two.
    QCOMPARE(page.layer()->scrollX(), -100);
    page.layOut();
    page.tick();
    QCOMPARE(page.layer()->scrollX(), -94);
}

void MarqueeTest::downwardUnfurlGrowsTheHeight()
{
    MarqueePage page(marqueeBox(QStringLiteral("-orvel-marquee-style: unfurl; -orvel-marquee-direction: down; "
                                               "-orvel-marquee-increment: 8px; height: 20px"),
        content(40, 50)));
    Marquee* m = page.marquee();
    QVERIFY(m->unfurls());
    // An unfurl ends at the height of the box, 20, not at the content's height of 50.
    QCOMPARE(m->endPosition(), 20);
    QCOMPARE(page.box()->boxHeight(), 0);
    // Placing the unfurl at its start asked for the layout a real tick would come after.
    page.layOut();
    QCOMPARE(page.box()->boxHeight(), 0);
    QList<int> heights;
    for (int i = 0; i < 3; ++i) {
        // The height is read after a layout, because that is when the box takes the new size. A
        // tick on a box still waiting for layout would also do nothing.
        page.tick();
        page.layOut();
        heights << page.box()->boxHeight();
    }
    // The third step would give 24 and is held at 20, which completes the first pass.
    QCOMPARE(heights, QList<int>({8, 16, 20}));
    QCOMPARE(m->loopsDone(), 1);
    // Without a loop count it folds back up again.
    page.tick();
    page.layOut();
    // The direction has turned, so one step from full height gives 20 - 8 = 12.
    QCOMPARE(page.box()->boxHeight(), 12);
}

// The generated main() creates the application object, whose event dispatcher registeredInterval()
// queries. The class is declared in a source file, so the moc output has to be included below.
QTEST_MAIN(MarqueeTest)
#include "tst_marquee.moc"
