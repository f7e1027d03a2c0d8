#include "bindings/window_qobject.h"

#include "bindings/script_interpreter.h"
#include "bindings/script_proxy.h"
#include "bindings/window.h"
#include "core/document_impl.h"
#include "dom-api/dom_node.h"
#include "part/child_frame.h"
#include "part/orvel_part.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/held_value.h"
#include "platform/sarv/list.h"
#include "platform/sarv/object.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimerEvent>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace Sarv {

namespace {

// Intervals below this are raised to the minimum, so 0 and 10 behave alike and 11 stays 11.
constexpr int s_minimumInterval = 10;
// After a dialog, no action runs sooner than this after it closed.
constexpr int s_resumeDelay = 5;
// While the engine refuses entries (the time-limit question is open), due actions wait this long.
constexpr int s_blockedRetry = 100;

WindowQObject::Clock& installedClock()
{
    static WindowQObject::Clock clock;
    return clock;
}

qint64 monotonicNow()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

} // namespace

// ---- Scheduled actions ----

ScheduledAction::ScheduledAction(Window* window, const JSValue& function, const List& arguments, qint64 dueTime,
    int interval, bool singleShot, int timerId)
    : m_function(new HeldValue(window))
    , m_isFunction(true)
    , m_singleShot(singleShot)
    , m_dueTime(dueTime)
    , m_interval(interval)
    , m_timerId(timerId)
{
    m_function->set(function);
    m_arguments.reserve(size_t(arguments.size()));
    for (int i = 0; i < arguments.size(); ++i) {
        m_arguments.emplace_back(new HeldValue(window));
        m_arguments.back()->set(arguments.at(i));
    }
}

ScheduledAction::ScheduledAction(const QString& code, qint64 dueTime, int interval, bool singleShot, int timerId)
    : m_code(code)
    , m_isFunction(false)
    , m_singleShot(singleShot)
    , m_dueTime(dueTime)
    , m_interval(interval)
    , m_timerId(timerId)
{
}

ScheduledAction::~ScheduledAction() = default;

bool ScheduledAction::execute(Window* window)
{
    OrvelPart* part = window->part();
    if (!part || !part->jScriptEnabled())
        return false;
    auto* interpreter = dynamic_cast<ScriptInterpreter*>(window->interpreter());
    if (!interpreter)
        return false;
    // Inside a timer action no event runs, so the user-gesture test fails.
    interpreter->setRunningTimerAction(true);
    if (m_isFunction) {
        EntryScope scope;
        const JSValue function = m_function->get();
        JSObject* callee = function.getObject();
        if (callee && callee->implementsCall()) {
            ExecState* exec = interpreter->globalExec();
            List arguments;
            for (const auto& argument : m_arguments)
                arguments.append(argument->get());
            // A function that never returns is stopped by the question, as an evaluation is.
            interpreter->armTimeLimit();
            callee->call(exec, window, arguments);
            interpreter->disarmTimeLimit();
            // What a timer function throws reaches no script; it is reported as the page's scripts' errors are,
            // by the part that is still there.
            OrvelPart* after = window->part();
            if (exec->hadException()) {
                const JSValue thrown = exec->exception();
                exec->clearException();
                if (ScriptProxy* proxy = after ? after->jScript() : nullptr)
                    proxy->reportUncaught(thrown);
            }
            if (DOM::DocumentImpl* document = after ? after->xmlDocImpl() : nullptr)
                document->updateRendering();
        }
    } else {
        // Evaluated as any page code, so its errors are reported as every evaluation's are.
        part->executeScript(DOM::Node(), m_code);
    }
    interpreter->setRunningTimerAction(false);
    return true;
}

// ---- The timer owner ----

void WindowQObject::setClock(const Clock& clock)
{
    installedClock() = clock;
}

qint64 WindowQObject::now()
{
    const Clock& clock = installedClock();
    return clock ? clock() : monotonicNow();
}

WindowQObject::WindowQObject(Window* window)
    : m_window(window)
{
    if (orvel::ChildFrame* frame = window->frame())
        connect(frame, SIGNAL(destroyed()), this, SLOT(parentDestroyed()));
}

WindowQObject::~WindowQObject()
{
    parentDestroyed();
}

int WindowQObject::installTimeout(const QString& code, int interval, bool singleShot)
{
    const int id = ++m_lastTimerId;
    const int delay = interval > s_minimumInterval ? interval : s_minimumInterval;
    m_actions.append(new ScheduledAction(code, now() + delay, delay, singleShot, id));
    setNextTimer();
    return id;
}

int WindowQObject::installTimeout(const JSValue& function, const List& arguments, int interval, bool singleShot)
{
    if (!function.isObject())
        return 0;
    const int id = ++m_lastTimerId;
    const int delay = interval > s_minimumInterval ? interval : s_minimumInterval;
    m_actions.append(new ScheduledAction(m_window, function, arguments, now() + delay, delay, singleShot, id));
    setNextTimer();
    return id;
}

void WindowQObject::clearTimeout(int timerId)
{
    for (int i = 0; i < m_actions.size(); ++i) {
        ScheduledAction* action = m_actions.at(i);
        if (action->timerId() != timerId)
            continue;
        m_actions.removeAt(i);
        // A running action is deleted by the handler once its run ends.
        if (!action->isExecuting())
            delete action;
        return;
    }
}

void WindowQObject::pauseTimers()
{
    if (m_pauseLevel++ == 0)
        m_pauseStart = now();
}

void WindowQObject::resumeTimers()
{
    if (m_pauseLevel > 1) {
        --m_pauseLevel;
        return;
    }
    if (m_pauseLevel <= 0)
        return;
    const qint64 current = now();
    const qint64 limit = current + s_resumeDelay;
    const qint64 pauseLength = current - m_pauseStart;
    for (ScheduledAction* action : qAsConst(m_actions))
        action->setDueTime(qMax(action->dueTime() + pauseLength, limit));
    m_pauseLevel = 0;
    timerEvent(nullptr);
}

void WindowQObject::timerEvent(QTimerEvent*)
{
    killTimers();
    if (m_actions.isEmpty() || m_pauseLevel > 0)
        return;
    if (Interpreter::isScriptBlocked()) {
        armQtTimer(s_blockedRetry);
        return;
    }

    const bool outerRun = m_inTimerEvent;
    m_inTimerEvent = true;
    // A snapshot by id: actions cleared meanwhile are skipped, and those scheduled meanwhile wait for the
    // next run. An action still running in an outer run (a dialog's resume runs this again) is not due.
    // When several came due while the page was busy they run by due time, as they would have had it
    // been idle, and those due at the same moment in the order they were set.
    const qint64 current = now();
    std::vector<std::pair<qint64, int>> due;
    for (const ScheduledAction* action : qAsConst(m_actions)) {
        if (action->dueTime() <= current && !action->isExecuting())
            due.emplace_back(action->dueTime(), action->timerId());
    }
    std::stable_sort(due.begin(), due.end(),
        [](const std::pair<qint64, int>& a, const std::pair<qint64, int>& b) { return a.first < b.first; });
    QPointer<WindowQObject> alive(this);
    for (const auto& entry : due) {
        const int id = entry.second;
        ScheduledAction* action = nullptr;
        for (ScheduledAction* candidate : qAsConst(m_actions)) {
            if (candidate->timerId() == id) {
                action = candidate;
                break;
            }
        }
        if (!action)
            continue;
        action->setExecuting(true);
        bool keep = true;
        if (m_window->frame() && m_window->anyPart())
            keep = action->execute(m_window);
        if (!alive) {
            // The run replaced the window's document and this owner with it; its actions went, but the
            // running one was left to this run.
            delete action;
            return;
        }
        if (!keep || action->isSingleShot())
            m_actions.removeOne(action);
        action->setExecuting(false);
        if (m_actions.contains(action))
            // From the previous due time, so a late run does not push the series back.
            action->setDueTime(action->dueTime() + action->interval());
        else
            delete action;
    }
    m_inTimerEvent = outerRun;
    setNextTimer();
    if (m_pauseLevel == 0)
        m_window->executeDelayedActions();
}

void WindowQObject::runDelayedActionsLater()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_pauseLevel == 0)
                m_window->executeDelayedActions();
        },
        Qt::QueuedConnection);
}

void WindowQObject::setNextTimer()
{
    if (m_inTimerEvent || m_actions.isEmpty())
        return;
    qint64 earliest = m_actions.first()->dueTime();
    for (const ScheduledAction* action : qAsConst(m_actions))
        earliest = qMin(earliest, action->dueTime());
    armQtTimer(qMax<qint64>(earliest - now(), 0));
}

void WindowQObject::armQtTimer(qint64 delay)
{
    m_lastDelay = int(qMin<qint64>(delay, INT_MAX));
    const int id = startTimer(m_lastDelay, Qt::CoarseTimer);
    if (id)
        m_armedTimers.append(id);
}

void WindowQObject::killTimers()
{
    for (int id : qAsConst(m_armedTimers))
        killTimer(id);
    m_armedTimers.clear();
}

void WindowQObject::timeoutClose()
{
    m_window->timeoutClose();
}

void WindowQObject::parentDestroyed()
{
    killTimers();
    const QList<ScheduledAction*> actions = std::move(m_actions);
    m_actions.clear();
    for (ScheduledAction* action : actions) {
        // A running action belongs to the run that finds it gone from the list.
        if (!action->isExecuting())
            delete action;
    }
}

} // namespace Sarv
