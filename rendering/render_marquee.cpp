/*
 * Animates a box with a timer that changes either the layer's scroll offset or the height the box
 * shows. takeStyle() copies loop count, direction and speed from the style, afterLayout() settles
 * both ends of a pass and calls begin(), and timerEvent() then moves one step per tick. The parity
 * of m_loopsDone tells alternating and unfurling passes which way to go; reaching m_loopTotal ends
 * the timer, while a total below 1 sets no limit. For an unfurling box, limitUnfurledHeight() has
 * to record the end before afterLayout() clamps against it.
 */
#include "rendering/render_marquee.h"

#include "html/html_div_element_impl.h"
#include "rendering/render_layer.h"
#include "rendering/render_object.h"

#include <QTimerEvent>

#include <cstdlib>

namespace orvel {

namespace {

constexpr int directionShift = 6;
constexpr quint16 directionMask = 0xf << directionShift;

bool isForward(int direction)
{
    return direction == 1 || direction == 2;
}

} // namespace

Marquee::Marquee(RenderLayer* layer)
    : m_layer(layer)
{
}

Marquee::~Marquee()
{
    killTimer();
}

RenderObject* Marquee::box() const
{
    return m_layer->renderer();
}

int Marquee::behaviour() const
{
    const RenderStyle* s = box()->style();
    return s ? int(s->marquee().behaviour) : int(NoBehaviour);
}

int Marquee::styleDirection() const
{
    const RenderStyle* s = box()->style();
    return s ? s->marquee().direction : 0;
}

int Marquee::recordedDirection() const
{
    // Four bits, sign-extended.
    const int bits = (m_flags & directionMask) >> directionShift;
    return bits & 0x8 ? bits - 16 : bits;
}

// Stores the low four bits only: -3 is kept as 13, and recordedDirection() turns it back with 13 -
// 16. The flags in the other bits are left alone.
void Marquee::recordDirection(int direction)
{
    m_flags = quint16((m_flags & ~directionMask) | ((quint16(direction) & 0xf) << directionShift));
}

void Marquee::takeStyle()
{
    RenderObject* r = box();
    RenderStyle* s = r->style();
    if (!s)
        return;
    const StyleMarqueeGroup& m = s->marquee();
    // With the direction unchanged, a new loop count restarts the counting only if the old one is
    // used up: going from 3 to 5 after one pass keeps that pass, after three passes it counts from
    // 0 again.
    if (m.direction == recordedDirection()) {
        if (m.loops != m_loopTotal && m_loopTotal <= m_loopsDone)
            m_loopsDone = 0;
    } else {
        m_loopsDone = 0;
    }
    m_loopTotal = m.loops;
    recordDirection(m.direction);

    int speed = m.speed;
    if (r->isMarqueeObject()) {
        // A marquee element without a loop count slides or unfurls once.
        if (m_loopTotal < 1 && (m.behaviour == Slide || m.behaviour == Unfurl))
            m_loopTotal = 1;
        if (runsHorizontally() && r->holdsInlineChildren()) {
            s->setWhiteSpace(RenderStyle::NoWrap);
            s->setTextAlign(RenderStyle::TextAlignAuto);
        }
        if (const auto* element = dynamic_cast<const DOM::HTMLMarqueeElementImpl*>(r->node()))
            speed = qMax(speed, element->minimumDelay());
    }
    // A running timer keeps the interval it was started with, so a new speed needs a new timer.
    if (speed != m_speed) {
        m_speed = speed;
        if (m_timerId) {
            killTimer();
            startTimer();
        }
    }

    // begin() is not called from here, because the end points depend on sizes that afterLayout()
    // reads.
    if (m_loopTotal >= 1 && m_loopsDone >= m_loopTotal)
        killTimer();
    else if (!m_timerId)
        r->markNeedsLayout(true);
}

void Marquee::afterLayout()
{
    if (m_loopTotal >= 1 && m_loopsDone >= m_loopTotal)
        return;
    if (unfurls()) {
        // The box's full height may have changed since the last step: with an end now at 120, a
        // length of 150 drops to 120.
        const int clamped = qMax(m_start, qMin(m_end, m_unfurlLength));
        if (clamped != m_unfurlLength) {
            m_unfurlLength = clamped;
            box()->markChildNeedsLayout(true);
        }
    } else {
        const int direction = resolvedDirection();
        const int b = behaviour();
        // For content 300 wide in a client width of 200, left to right and moving left, Scroll
        // runs from -200 to 300, Slide from -200 to 100 and Alternate from 0 to 100.
        m_start = endpoint(direction, b == Alternate);
        m_end = endpoint(-direction, b == Slide || b == Alternate);
    }
    if (!isSuspended())
        begin();
}

void Marquee::begin()
{
    const RenderStyle* s = box()->style();
    // A zero increment must not start the timer, since timerEvent() raises every step to at least
    // 1.
    if (m_timerId || !s || s->marquee().increment.value() == 0)
        return;
    if (isStopped() || isSuspended()) {
        // Resumes where the content stands.
        setFlag(Stopped, false);
    } else if (unfurls()) {
        // Must agree with the choice in timerEvent(): an even pass in direction 1 or 2 starts at
        // m_end and shrinks, one in direction -1 or -2 starts at m_start and grows.
        const bool oddLoop = m_loopsDone % 2;
        m_unfurlLength = oddLoop != isForward(resolvedDirection()) ? m_end : m_start;
        box()->markChildNeedsLayout(true);
    } else if (runsHorizontally()) {
        m_layer->moveScrollOffset(m_start, 0, false, false, false);
    } else {
        m_layer->moveScrollOffset(0, m_start, false, false, false);
    }
    setFlag(Suspended, false);
    startTimer();
}

// The offset stays where it is, and the Suspended flag keeps afterLayout() from starting the timer
// again.
void Marquee::pause()
{
    killTimer();
    setFlag(Suspended, true);
}

void Marquee::halt()
{
    killTimer();
    setFlag(Stopped, true);
}

void Marquee::timerEvent(QTimerEvent*)
{
    RenderObject* r = box();
    const RenderStyle* s = r->style();
    // The end points may be out of date while a layout is due, so the tick is dropped without
    // counting.
    if (!s || r->needsLayout())
        return;
    // The jump back takes a tick of its own, so the content rests at its end for one interval.
    if (m_flags & ResetPending) {
        setFlag(ResetPending, false);
        moveTo(m_start, true);
        return;
    }

    const bool unfurling = unfurls();
    int target = m_end;
    int range = m_end - m_start;
    int next = target;
    if (range) {
        const bool oddLoop = m_loopsDone % 2;
        bool forward = isForward(resolvedDirection());
        int base = clientExtent();
        if (behaviour() == Alternate) {
            // Odd passes run back from m_end to m_start, so target, sign of the range and
            // direction turn together.
            if (oddLoop) {
                target = m_start;
                range = -range;
                forward = !forward;
            }
        } else if (unfurling) {
            if (oddLoop == forward) {
                forward = true;
            } else {
                target = m_start;
                range = -range;
                forward = false;
            }
            base = std::abs(range);
        }
        // A percentage is taken of the client extent, or of the whole range when unfurling: a base
        // of 300 and a stored value of 640 give 300 * 640 / 12800 = 15. The 64-bit product cannot
        // overflow.
        const Length increment = s->marquee().increment;
        int step = -1;
        if (increment.isAuto())
            step = base;
        else if (increment.isPercent())
            step = int(qint64(base) * increment.value() / 12800);
        else if (increment.isFixed())
            step = increment.value();
        // The sign has already gone into resolvedDirection(). A step of 0, as from a small
        // percentage, would never finish the pass.
        step = qMax(1, std::abs(step));

        const int position = unfurling ? m_unfurlLength : scrollPosition();
        next = forward ? position + step : position - step;
        // Stops exactly on the target, which the comparison below relies on: from 95 with a step
        // of 10 and a target of 100, next is 100, not 105.
        next = range > 0 ? qMin(next, target) : qMax(next, target);
    }

    if (next == target) {
        ++m_loopsDone;
        if (m_loopTotal >= 1 && m_loopsDone >= m_loopTotal) {
            killTimer();
        } else {
            // Alternating and unfurling passes turn round where they stand and need no reset.
            const int b = behaviour();
            if (b == NoBehaviour || b == Scroll || b == Slide)
                setFlag(ResetPending, true);
        }
    }

    if (unfurling) {
        m_unfurlLength = next;
        r->markChildNeedsLayout(true);
    } else {
        moveTo(next, true);
    }
}

// For example, direction 3 in left-to-right text gives -1, and an increment of -5 turns that into
// 1. Without a style the answer is 1.
int Marquee::resolvedDirection() const
{
    const RenderStyle* s = box()->style();
    if (!s)
        return 1;
    int direction = s->marquee().direction;
    const bool rtl = s->rightToLeft();
    if (direction == 0 || direction == -3)
        direction = rtl ? -1 : 1;
    else if (direction == 3)
        direction = rtl ? 1 : -1;
    return s->marquee().increment.value() < 0 ? -direction : direction;
}

bool Marquee::runsHorizontally() const
{
    const int direction = resolvedDirection();
    return direction == 1 || direction == -1;
}

bool Marquee::unfurls() const
{
    return behaviour() == Unfurl;
}

int Marquee::effectiveSpeed() const
{
    return qMax(m_speed, int(minimumInterval));
}

int Marquee::endpoint(int direction, bool stop) const
{
    const RenderObject* r = box();
    if (direction == 1 || direction == -1) {
        const int client = r->clientWidth();
        if (r->style() && r->style()->rightToLeft()) {
            // Right to left, offset 0 shows the content's right end and negative offsets reach
            // further left. With a client width of 200 and an extent of 300, direction 1 gives
            // -300, or -100 with stop; direction -1 gives 200, or 0 with stop.
            const int extent = r->paddingLeft() + r->boxWidth() - r->borderRightWidth() - r->leftExtent(true, false);
            const int over = client - extent;
            if (direction == -1)
                return stop ? qMax(over, 0) : client;
            return stop ? qMin(over, 0) : -extent;
        }
        const int contentWidth = r->paddingRight() + r->rightExtent(true, false) - r->borderLeftWidth();
        const int over = contentWidth - client;
        if (direction == -1)
            return stop ? qMax(over, 0) : contentWidth;
        return stop ? qMin(over, 0) : -client;
    }
    const int client = r->clientHeight();
    const int contentHeight = r->paddingBottom() + r->bottomExtent(true, false) - r->borderTopWidth();
    const int over = contentHeight - client;
    if (direction == 2)
        return stop ? qMin(over, 0) : -client;
    return stop ? qMax(over, 0) : contentHeight;
}

// With a full height of 200 and an unfurled length of 50 the box gets 50, while m_end becomes 200
// for the following steps.
int Marquee::limitUnfurledHeight(int height)
{
    m_end = height;
    return qMin(height, m_unfurlLength);
}

// The caller makes sure that no timer is running: a second one would overwrite the id, and the
// first could no longer be killed through it.
void Marquee::startTimer()
{
    m_timerId = QObject::startTimer(effectiveSpeed(), Qt::CoarseTimer);
}

void Marquee::killTimer()
{
    if (m_timerId)
        QObject::killTimer(m_timerId);
    // A zero id is what isRunning() reports as idle and what lets begin() start again.
    m_timerId = 0;
}

void Marquee::moveTo(int position, bool notify)
{
    if (runsHorizontally())
        m_layer->moveScrollOffset(position, m_layer->scrollY(), notify, notify, notify);
    else
        m_layer->moveScrollOffset(m_layer->scrollX(), position, notify, notify, notify);
}

int Marquee::scrollPosition() const
{
    return runsHorizontally() ? m_layer->scrollX() : m_layer->scrollY();
}

int Marquee::clientExtent() const
{
    return runsHorizontally() ? box()->clientWidth() : box()->clientHeight();
}

} // namespace orvel
