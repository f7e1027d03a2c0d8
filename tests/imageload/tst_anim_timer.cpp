/*
 * Checks the countdown of the shared AnimTimer against a clock moved by hand, so no test waits for
 * real time. Each test installs a FakeClock, schedules providers on the timer and ticks it
 * directly or through runTimer. Results are read from the providers' switch flag and from the
 * repaint requests recorded by the image's owner. The clock is created before the providers and
 * therefore outlives those on the stack.
 */
#include "image_fixtures.h"

#include "imageload/anim_provider.h"
#include "imageload/anim_timer.h"
#include "imageload/decoded_image.h"
#include "imageload/image_registry.h"

#include <QtTest>

using namespace orvelImLoad;

namespace {

// A provider with no behaviour of its own: painting does nothing, so only the flag and requests
// the timer causes remain to be observed.
class CountingProvider : public AnimProvider {
public:
    explicit CountingProvider(DecodedImage* image)
        : AnimProvider(nullptr, image)
    {
    }
    AnimProvider* cloneForFrames(DisplayFrame*) override { return nullptr; }
    void paint(int, int, QPainter*, int, int, int, int) override { }
    void consumeSwitch() { m_frameSwitchDue = false; }
};

// Ticks the timer every 10 ms of the fake clock until it stops or the limit passes; returns the
// clock readings at which each provider asked for a frame switch.
void runTimer(FakeClock& clock, int limitMs, const QVector<CountingProvider*>& providers, QVector<qint64>& firedAt)
{
    AnimTimer* timer = ImageRegistry::animTimer();
    const qint64 start = clock.now;
    // Also sizes the vector to one entry per provider. An entry left at -1 means that the provider
    // was not asked within the limit.
    firedAt.fill(-1, providers.size());
    while (timer->isTimerActive() && clock.now - start < limitMs) {
        // The clock moves before the tick, so each tick sees 10 ms pass.
        clock.advance(10);
        timer->tick();
        for (int i = 0; i < providers.size(); ++i) {
            // Nothing here clears the flag, so the check for a negative entry keeps the first
            // reading instead of overwriting it on later ticks.
            if (providers[i]->isFrameSwitchDue() && firedAt[i] < 0)
                firedAt[i] = clock.now - start;
        }
    }
}

} // namespace

class AnimTimerTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_image.reset(new DecodedImage(&m_owner));
        // Reporting the size records a "size 4x4" event. It is cleared so that the tests see only
        // what the timer causes.
        m_image->reportSize(4, 4);
        m_owner.events.clear();
    }
    void cleanup() { m_image.reset(); }

    void shorterDelayFiresFirstAndTimerStops();
    void schedulingAWaitingProviderKeepsItsDelay();
    void shortTicksStillCountDown();
    void disabledPolicyAsksForNothing();
    void destroyedProviderIsForgotten();

private:
    RecordingOwner m_owner;
    std::unique_ptr<DecodedImage> m_image;
};

void AnimTimerTest::shorterDelayFiresFirstAndTimerStops()
{
    FakeClock clock;
    CountingProvider slow(m_image.get());
    CountingProvider fast(m_image.get());
    AnimTimer* timer = ImageRegistry::animTimer();
    timer->schedule(&slow, 250);
    timer->schedule(&fast, 100);
    QVERIFY(timer->isTimerActive());
    QVector<qint64> firedAt;
    runTimer(clock, 1000, {&slow, &fast}, firedAt);
    // Readings follow the order of the list passed in, not the order of firing, so the slow
    // provider's 250 comes first.
    QCOMPARE(firedAt, (QVector<qint64> {250, 100}));
    QVERIFY(!timer->isTimerActive());
    // Each switch asked the owner to repaint the whole image.
    QCOMPARE(m_owner.events, (QStringList {"area 0,0 4x4", "area 0,0 4x4"}));
}

void AnimTimerTest::schedulingAWaitingProviderKeepsItsDelay()
{
    FakeClock clock;
    CountingProvider provider(m_image.get());
    AnimTimer* timer = ImageRegistry::animTimer();
    timer->schedule(&provider, 100);
    for (int i = 0; i < 6; ++i) {
        clock.advance(10);
        timer->tick();
    }
    // Six ticks of 10 ms leave 40 of the 100 ms. Scheduling again must not restart the wait, so
    // the provider fires 40 ms later, not 100.
    QCOMPARE(timer->remainingDelay(&provider), 40);
    timer->schedule(&provider, 100);
    QCOMPARE(timer->remainingDelay(&provider), 40);
    QVector<qint64> firedAt;
    runTimer(clock, 1000, {&provider}, firedAt);
    QCOMPARE(firedAt, QVector<qint64> {40});
}

void AnimTimerTest::shortTicksStillCountDown()
{
    FakeClock clock;
    CountingProvider provider(m_image.get());
    AnimTimer* timer = ImageRegistry::animTimer();
    timer->schedule(&provider, 3);
    timer->tick(); // no time passed: counts as 1 ms
    QCOMPARE(timer->remainingDelay(&provider), 2);
    clock.advance(1);
    timer->tick();
    QCOMPARE(timer->remainingDelay(&provider), 1);
    // 5 ms is more than the 1 ms left. Overshooting must fire the provider and remove it, not
    // leave a negative delay waiting.
    clock.advance(5);
    timer->tick();
    QVERIFY(!timer->isScheduled(&provider));
    QVERIFY(provider.isFrameSwitchDue());
    QVERIFY(!timer->isTimerActive());
}

void AnimTimerTest::disabledPolicyAsksForNothing()
{
    FakeClock clock;
    CountingProvider provider(m_image.get());
    provider.setPolicy(AnimProvider::Disabled);
    ImageRegistry::animTimer()->schedule(&provider, 20);
    QVector<qint64> firedAt;
    runTimer(clock, 1000, {&provider}, firedAt);
    // The delay of 20 ms runs out well within the limit, yet neither a switch nor a repaint is
    // requested, and the timer still stops.
    QCOMPARE(firedAt, QVector<qint64> {-1});
    QVERIFY(m_owner.events.isEmpty());
    QVERIFY(!ImageRegistry::animTimer()->isTimerActive());
}

void AnimTimerTest::destroyedProviderIsForgotten()
{
    FakeClock clock;
    AnimTimer* timer = ImageRegistry::animTimer();
    auto* provider = new CountingProvider(m_image.get());
    timer->schedule(provider, 50);
    delete provider;
    // The object is gone, so the pointer serves here only as a key to look up.
    QVERIFY(!timer->isScheduled(provider));
    // Goes past the 50 ms delay, so an entry left behind would fire on this tick.
    clock.advance(100);
    timer->tick();
    QVERIFY(m_owner.events.isEmpty());
    QVERIFY(!timer->isTimerActive());
}

QTEST_MAIN(AnimTimerTest)
#include "tst_anim_timer.moc"
