#include "platform/zcoreaddons/zjob.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>

ZJob::ZJob(QObject* parent)
    : QObject(parent)
{
}

ZJob::~ZJob()
{
    // A job deleted while exec() waits on it must not leave the loop spinning.
    if (m_eventLoop)
        m_eventLoop->quit();
}

QString ZJob::errorString() const
{
    if (m_error == KilledJobError)
        return m_errorText.isEmpty() ? QStringLiteral("The job was killed.") : m_errorText;
    return m_errorText;
}

bool ZJob::kill(KillVerbosity verbosity)
{
    if (m_finished)
        return true;
    if (!doKill())
        return false;
    setError(KilledJobError);
    finishUp(verbosity == EmitResult);
    return true;
}

bool ZJob::suspend()
{
    if (m_suspended || m_finished)
        return m_suspended;
    if (!doSuspend())
        return false;
    m_suspended = true;
    Q_EMIT suspended(this);
    return true;
}

bool ZJob::resume()
{
    if (!m_suspended)
        return false;
    if (!doResume())
        return false;
    m_suspended = false;
    Q_EMIT resumed(this);
    return true;
}

bool ZJob::exec()
{
    // Deletion is deferred until after the loop: a deleteLater() posted inside the nested loop
    // would be served by that loop and free the job before the caller reads its results.
    const bool wasAutoDelete = m_autoDelete;
    m_autoDelete = false;
    QPointer<ZJob> guard(this);
    QEventLoop loop;
    m_eventLoop = &loop;
    start();
    if (guard && !m_finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!guard)
        return false;
    m_eventLoop = nullptr;
    m_autoDelete = wasAutoDelete;
    if (wasAutoDelete)
        deleteLater();
    return m_error == NoError;
}

void ZJob::setPercent(unsigned long value)
{
    if (m_percent == value)
        return;
    m_percent = value;
    Q_EMIT percent(this, value);
}

void ZJob::emitResult()
{
    if (m_finished)
        return;
    finishUp(true);
}

void ZJob::finishUp(bool emitResultSignal)
{
    m_finished = true;
    QPointer<ZJob> guard(this);
    if (emitResultSignal)
        Q_EMIT result(this);
    if (!guard)
        return;
    Q_EMIT finished(this);
    if (!guard)
        return;
    if (m_eventLoop)
        m_eventLoop->quit();
    if (m_autoDelete)
        deleteLater();
}
