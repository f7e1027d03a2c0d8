#include "platform/sarv/heap_p.h"
#include "platform/sarv/interpreter.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

// Called by the engine every 256K instructions with the heap it runs in. A heap made without our
// allocator (a plain engine heap, as the benchmarks' peer uses) has no limit.
int sarv_exec_timeout_check(void* udata)
{
    return udata && static_cast<Sarv::EngineHeap*>(udata)->timeoutCheck() ? 1 : 0;
}

namespace Sarv {

// Waiting in a dialog, a synchronous request or the blocking cookie read is not the script's doing, so
// time the GUI thread's event dispatcher spends blocked does not count against the limit. A dispatcher
// does not always say when the wait is over: the glib one announces aboutToBlock, then polls and runs
// the timers, input and posted events it found before it reports awake. Script that runs is never
// waiting, so arming a limit and checking it both end a wait still open (scriptRunning).
void EngineHeap::watchDispatcher()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(application->thread());
    if (!dispatcher)
        return;
    m_dispatcherWatch = std::make_unique<QObject>();
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, m_dispatcherWatch.get(),
        [this] { dispatcherAboutToBlock(); });
    QObject::connect(
        dispatcher, &QAbstractEventDispatcher::awake, m_dispatcherWatch.get(), [this] { dispatcherAwake(); });
}

void EngineHeap::dispatcherAboutToBlock()
{
    if (m_blockedSince < 0)
        m_blockedSince = m_clock.elapsed();
}

void EngineHeap::dispatcherAwake()
{
    if (m_blockedSince >= 0) {
        m_blockedTotal += m_clock.elapsed() - m_blockedSince;
        m_blockedSince = -1;
    }
}

void EngineHeap::scriptRunning()
{
    dispatcherAwake();
}

qint64 EngineHeap::busyTime() const
{
    const qint64 now = m_clock.elapsed();
    const qint64 blocked = m_blockedTotal + (m_blockedSince >= 0 ? now - m_blockedSince : 0);
    return now - blocked;
}

void EngineHeap::startTimeoutCheck(Interpreter* interpreter, qint64 limitMs)
{
    scriptRunning();
    m_armed.push_back(ArmedLimit {interpreter, limitMs, busyTime(), false});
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
    scriptRunning();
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
