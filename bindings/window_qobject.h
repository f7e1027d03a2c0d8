#ifndef ORVEL_BINDINGS_WINDOW_QOBJECT_H
#define ORVEL_BINDINGS_WINDOW_QOBJECT_H

// The Qt side of a window: the owner of the actions "setTimeout" and "setInterval" schedule, which runs
// them from one coarse Qt timer armed for the earliest due action, and the slot a deferred close reaches
// through the event loop. A new document gets a new owner, whose ids start at 1 again.
//
// Due times are milliseconds on a monotonic clock, so a change of the wall clock or of daylight-saving
// time never moves a timer, and an interval of a day or more is that long.

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Sarv {

class HeldValue;
class JSValue;
class List;
class Window;

// One call of "setTimeout" or "setInterval". Its function and arguments are held by the window, so the
// collector sees them as the window's.
class ScheduledAction {
public:
    ScheduledAction(Window* window, const JSValue& function, const List& arguments, qint64 dueTime, int interval,
        bool singleShot, int timerId);
    ScheduledAction(const QString& code, qint64 dueTime, int interval, bool singleShot, int timerId);
    ~ScheduledAction();
    ScheduledAction(const ScheduledAction&) = delete;
    ScheduledAction& operator=(const ScheduledAction&) = delete;

    // Runs the action in the window's part; false when the part is no engine part or runs no scripts,
    // which drops the action.
    bool execute(Window* window);

    bool isFunction() const { return m_isFunction; }
    const QString& code() const { return m_code; }
    bool isSingleShot() const { return m_singleShot; }
    qint64 dueTime() const { return m_dueTime; }
    void setDueTime(qint64 dueTime) { m_dueTime = dueTime; }
    int interval() const { return m_interval; }
    int timerId() const { return m_timerId; }
    bool isExecuting() const { return m_executing; }
    void setExecuting(bool executing) { m_executing = executing; }

private:
    std::unique_ptr<HeldValue> m_function;
    std::vector<std::unique_ptr<HeldValue>> m_arguments;
    QString m_code;
    bool m_isFunction;
    bool m_singleShot;
    qint64 m_dueTime;
    int m_interval;
    bool m_executing = false;
    int m_timerId;
};

class WindowQObject : public QObject {
    Q_OBJECT
public:
    // The clock due times are read on, in milliseconds. Tests install their own; an empty function puts
    // back the process's monotonic clock.
    using Clock = std::function<qint64()>;
    static void setClock(const Clock& clock);
    static qint64 now();

    explicit WindowQObject(Window* window);
    ~WindowQObject() override;

    int installTimeout(const QString& code, int interval, bool singleShot);
    // 0, and nothing scheduled, when function is not an object.
    int installTimeout(const JSValue& function, const List& arguments, int interval, bool singleShot);
    void clearTimeout(int timerId);
    // Bracket a script dialog; they nest. Afterwards every due time moves by the pause's length, but to no
    // earlier than 5 ms after its end.
    void pauseTimers();
    void resumeTimers();

    const QList<ScheduledAction*>& scheduledActions() const { return m_actions; }
    // The delay of the Qt timer armed last, or -1 while none runs.
    int armedDelay() const { return m_armedTimers.isEmpty() ? -1 : m_lastDelay; }

    // Runs the window's deferred actions from the event loop, unless a script dialog holds its timers:
    // they then wait for the window's next script, as they would have.
    void runDelayedActionsLater();

    // The timer handler: runs every due action. The Qt event is not read, so it may be called with none.
    void timerEvent(QTimerEvent* event) override;

public slots:
    void timeoutClose();
    void parentDestroyed();

private:
    void setNextTimer();
    void armQtTimer(qint64 delay);
    void killTimers();

    Window* m_window;
    QList<ScheduledAction*> m_actions;
    int m_pauseLevel = 0;
    qint64 m_pauseStart = 0;
    int m_lastTimerId = 0;
    QList<int> m_armedTimers;
    int m_lastDelay = -1;
    bool m_inTimerEvent = false;
};

} // namespace Sarv

#endif
