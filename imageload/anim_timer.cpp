/*
 * Counts down the frame delays of the waiting providers with one shared timer. schedule() enters a
 * provider and starts the timer if it is idle; tick() takes the elapsed time off each delay and
 * calls the providers whose delay ran out. An entry serves for one switch, so a provider has to be
 * scheduled again for the next.
 */
#include "imageload/anim_timer.h"

#include "imageload/anim_provider.h"
#include "imageload/image_clock.h"
#include "imageload/image_registry.h"

#include <QVector>

namespace orvelImLoad {

AnimTimer::AnimTimer()
    : m_timer(this)
{
    connect(&m_timer, &QTimer::timeout, this, &AnimTimer::tick);
}

AnimTimer::~AnimTimer() = default;

void AnimTimer::schedule(AnimProvider* provider, int delayMs)
{
    // A repeated call leaves the delay that is already running as it is.
    if (m_pending.contains(provider))
        return;
    m_pending.insert(provider, delayMs);
    if (!m_timer.isActive()) {
        m_timer.start(Interval);
        m_previousTick = ImageRegistry::clock()->nowMs();
    }
}

void AnimTimer::forget(AnimProvider* provider)
{
    m_pending.remove(provider);
}

void AnimTimer::tick()
{
    const qint64 now = ImageRegistry::clock()->nowMs();
    const qint64 elapsed = m_previousTick < 0 ? 0 : now - m_previousTick;
    m_previousTick = now;
    // A late or coalesced timer still moves every delay on.
    const int step = elapsed < 2 ? 1 : int(qMin<qint64>(elapsed, 1 << 30));

    // Collected first, because requestFrameSwitch() may lead to changes of the map, which must not
    // happen during the iteration.
    QVector<AnimProvider*> due;
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        // With 40 ms gone since the last tick, a delay of 100 drops to 60.
        it.value() -= step;
        if (it.value() < 1)
            due.append(it.key());
    }
    for (AnimProvider* provider : due) {
        // An earlier provider's repaint request may have destroyed a later one.
        if (m_pending.remove(provider) == 0)
            continue;
        provider->requestFrameSwitch();
    }
    // Checked after the calls, so that providers scheduled during them keep the timer running.
    if (m_pending.isEmpty())
        m_timer.stop();
}

} // namespace orvelImLoad
