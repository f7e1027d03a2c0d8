#ifndef ORVEL_PLATFORM_ZCOREADDONS_ZJOB_H
#define ORVEL_PLATFORM_ZCOREADDONS_ZJOB_H

#include <QObject>
#include <QString>

class QEventLoop;

// Base of every asynchronous job. A job ends exactly once: either it finishes by itself and
// emits result(), or it is killed. A quiet kill ends it without result(); the job then deletes
// itself like a finished one (when auto-delete is on, the default).
class ZJob : public QObject {
    Q_OBJECT
public:
    enum KillVerbosity { Quietly = 0, EmitResult = 1 };
    enum { NoError = 0, KilledJobError = 1, UserDefinedError = 100 };

    explicit ZJob(QObject* parent = nullptr);
    ~ZJob() override;

    // Starts the job; called by whoever created it (or by exec()).
    virtual void start() { }

    int error() const { return m_error; }
    QString errorText() const { return m_errorText; }
    // The human-readable message for error() and errorText().
    virtual QString errorString() const;

    bool kill(KillVerbosity verbosity = Quietly);
    bool suspend();
    bool resume();
    bool isSuspended() const { return m_suspended; }
    bool isFinished() const { return m_finished; }

    bool isAutoDelete() const { return m_autoDelete; }
    void setAutoDelete(bool autoDelete) { m_autoDelete = autoDelete; }

    // Runs the job to its end in a nested event loop (user input excluded); true when it
    // succeeded. The job is still alive when exec() returns and is deleted later.
    bool exec();

    // Named apart from the percent() signal, so that connecting to the signal needs no cast.
    unsigned long processedPercent() const { return m_percent; }

Q_SIGNALS:
    void result(ZJob* job);
    // Emitted on every end, also after a quiet kill, before the job deletes itself.
    void finished(ZJob* job);
    void infoMessage(ZJob* job, const QString& plain, const QString& rich = QString());
    void percent(ZJob* job, unsigned long percent);
    void speed(ZJob* job, unsigned long bytesPerSecond);
    void suspended(ZJob* job);
    void resumed(ZJob* job);

protected:
    void setError(int code) { m_error = code; }
    void setErrorText(const QString& text) { m_errorText = text; }
    void setPercent(unsigned long value);
    void emitSpeed(unsigned long bytesPerSecond) { Q_EMIT speed(this, bytesPerSecond); }
    // Ends the job: result(), finished(), then deletion when auto-delete is on. Does nothing
    // when the job has ended already.
    void emitResult();

    // Stop the work; true when the job could be stopped.
    virtual bool doKill() { return true; }
    virtual bool doSuspend() { return false; }
    virtual bool doResume() { return false; }

private:
    void finishUp(bool emitResultSignal);

    int m_error = NoError;
    QString m_errorText;
    unsigned long m_percent = 0;
    bool m_suspended = false;
    bool m_finished = false;
    bool m_autoDelete = true;
    QEventLoop* m_eventLoop = nullptr;
};

#endif
