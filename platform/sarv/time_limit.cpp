#include "platform/sarv/heap_p.h"
#include "platform/sarv/interpreter.h"

#include <time.h>

// Called by the engine every 16K instructions with the heap it runs in. A heap made without our
// allocator (a plain engine heap, as the benchmarks' peer uses) has no limit.
int sarv_exec_timeout_check(void* udata)
{
    return udata && static_cast<Sarv::EngineHeap*>(udata)->timeoutCheck() ? 1 : 0;
}

namespace Sarv {

// The limit counts the processor time of the thread that runs the engine, not the time on the clock. Waiting
// in a dialog, a synchronous request or the blocking cookie read is not the script's doing and costs no
// processor time, whichever event loop waits and whether or not it says so; and a script is not asked about
// sooner because the machine is busy with other work.
qint64 EngineHeap::busyTime()
{
    timespec used {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
}

qint64 EngineHeap::startingBusyTime()
{
    // The thread's processor time grows no faster than the clock on the wall, which is cheap to read: a
    // reading taken less than a tenth of a millisecond ago is at most that much early, well inside the
    // millisecond the limit counts in.
    constexpr qint64 reuseNs = 100000;
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const qint64 clock = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    if (m_lastBusyClock < 0 || clock - m_lastBusyClock >= reuseNs) {
        m_lastBusy = busyTime();
        m_lastBusyClock = clock;
    }
    return m_lastBusy;
}

void EngineHeap::startTimeoutCheck(Interpreter* interpreter, qint64 limitMs)
{
    m_armed.push_back(ArmedLimit {interpreter, limitMs, startingBusyTime(), false});
}

void EngineHeap::stopTimeoutCheck(Interpreter* interpreter)
{
    Q_ASSERT_X(!m_armed.empty() && m_armed.back().interpreter == interpreter, "Sarv",
        "startTimeoutCheck and stopTimeoutCheck are paired");
    Q_UNUSED(interpreter);
    if (m_armed.empty())
        return;
    const bool stopped = m_armed.back().stopping;
    m_armed.pop_back();
    if (!stopped)
        return;
    --m_stopping;
    // The user stopped the inner script; the time it ran is no reason to ask about the ones around it at
    // once, so each gets its limit anew.
    if (m_stopping == 0) {
        const qint64 now = busyTime();
        for (ArmedLimit& outer : m_armed)
            outer.busyAtStart = now;
    }
}

bool EngineHeap::timeoutCheck()
{
    // Once stopped, the check answers true at every instruction until the stopped entry has returned, so
    // neither catch nor finally can go on running the script.
    if (m_stopping > 0)
        return true;
    if (m_armed.empty() || m_questionOpen)
        return false;
    const std::size_t innermost = m_armed.size() - 1;
    if (busyTime() - m_armed[innermost].busyAtStart < m_armed[innermost].limitMs)
        return false;
    // The question runs inside the engine's interrupt handler, where the engine ignores its own interrupts:
    // a script started from the question's event loop would run with no limit, so entries are refused
    // until it returns.
    m_questionOpen = true;
    const bool stop = m_armed[innermost].interpreter->shouldInterruptScript();
    m_questionOpen = false;
    if (innermost >= m_armed.size())
        return false;
    if (stop) {
        m_armed[innermost].stopping = true;
        ++m_stopping;
        return true;
    }
    m_armed[innermost].busyAtStart = busyTime();
    return false;
}

} // namespace Sarv
