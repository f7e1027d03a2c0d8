#ifndef ORVEL_RENDERING_RENDER_MARQUEE_H
#define ORVEL_RENDERING_RENDER_MARQUEE_H

#include <QObject>

class QTimerEvent;

namespace orvel {

class RenderLayer;
class RenderObject;

// Moves the content of a box whose overflow is marquee with a timer: it scrolls, slides or
// alternates the layer's scroll offset along one axis, or unfurls the box's height. Owned by the
// box's layer, which makes it while the box's style asks for a marquee.
class Marquee : public QObject {
    Q_OBJECT
public:
    enum Behaviour { NoBehaviour = 0, Scroll = 1, Slide = 2, Alternate = 3, Unfurl = 4 };
    // Script timers never fire faster than this either; a step delay of 0 would spin the event loop.
    static constexpr int minimumInterval = 10;

    explicit Marquee(RenderLayer* layer);
    ~Marquee() override;

    void takeStyle();
    void afterLayout();
    // Starts, or resumes from where the content stands after pause or halt.
    void begin();
    // Suspends (script stop()); halt stops for good until begin (stop of all animations).
    void pause();
    void halt();
    // One animation step; public so that the owner and tests can drive the steps themselves.
    void timerEvent(QTimerEvent* event) override;

    // The style direction with auto, forwards and backwards made concrete for the box's text
    // direction, negated by a negative increment: 1 left, -1 right, 2 up, -2 down.
    int resolvedDirection() const;
    bool runsHorizontally() const;
    bool unfurls() const;
    // The timer interval in milliseconds: the speed, but never below minimumInterval.
    int effectiveSpeed() const;
    // The scroll offset on the axis of direction d at which a pass starts or ends; with stop the
    // content halts at the box's inner edge instead of leaving the box.
    int endpoint(int direction, bool stop) const;
    // A vertically unfurling box records its computed height as the end of the unfurl and gets
    // back the height it shows now.
    int limitUnfurledHeight(int height);

    int loopsDone() const { return m_loopsDone; }
    int loopTotal() const { return m_loopTotal; }
    int timerId() const { return m_timerId; }
    bool isRunning() const { return m_timerId != 0; }
    int startPosition() const { return m_start; }
    int endPosition() const { return m_end; }
    int speed() const { return m_speed; }
    int unfurlLength() const { return m_unfurlLength; }
    bool isStopped() const { return m_flags & Stopped; }
    bool isSuspended() const { return m_flags & Suspended; }

private:
    enum Flag : quint16 { ResetPending = 1u << 0, Stopped = 1u << 1, Suspended = 1u << 2 };

    RenderObject* box() const;
    int behaviour() const;
    int styleDirection() const;
    int recordedDirection() const;
    void recordDirection(int direction);
    void setFlag(Flag f, bool on) { m_flags = on ? quint16(m_flags | f) : quint16(m_flags & ~f); }
    void startTimer();
    void killTimer();
    // Moves the layer's offset on the marquee's axis, keeping the other one.
    void moveTo(int position, bool notify);
    int scrollPosition() const;
    int clientExtent() const;

    RenderLayer* m_layer;
    qint32 m_loopsDone = 0;
    qint32 m_loopTotal = 0;
    qint32 m_timerId = 0;
    qint32 m_start = 0;
    qint32 m_end = 0;
    qint32 m_speed = 0;
    qint32 m_unfurlLength = 0;
    // Bits 0-2 the flags above, bits 6-9 the style direction last taken (signed).
    quint16 m_flags = 0;
};

} // namespace orvel

#endif
