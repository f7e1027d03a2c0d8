#ifndef ORVEL_IMAGELOAD_ANIM_TIMER_H
#define ORVEL_IMAGELOAD_ANIM_TIMER_H

#include <QMap>
#include <QObject>
#include <QTimer>

namespace orvelImLoad {

class AnimProvider;

// Counts down the frame delays of every animation of the process on one 10 ms timer.
class AnimTimer : public QObject {
    Q_OBJECT
public:
    static const int Interval = 10;

    AnimTimer();
    ~AnimTimer() override;

    // A provider already waiting keeps its remaining delay.
    void schedule(AnimProvider* provider, int delayMs);
    void forget(AnimProvider* provider);

    bool isTimerActive() const { return m_timer.isActive(); }
    bool isScheduled(AnimProvider* provider) const { return m_pending.contains(provider); }
    int remainingDelay(AnimProvider* provider) const { return m_pending.value(provider, -1); }
    int waitingCount() const { return m_pending.size(); }

public slots:
    void tick();

private:
    QTimer m_timer;
    QMap<AnimProvider*, int> m_pending;
    qint64 m_previousTick = -1;
};

} // namespace orvelImLoad

#endif
