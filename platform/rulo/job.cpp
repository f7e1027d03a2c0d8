/*
 * Stores a job's outgoing metadata, builds its error text, and has the constructor queue start()
 * with a zero-delay timer bound to the job.
 */
#include "platform/rulo/job.h"

#include <QTimer>

namespace Rulo {

Job::Job(QObject* parent)
    : ZJob(parent)
{
}

Job::~Job() = default;

void Job::addMetaData(const QString& key, const QString& value)
{
    m_outgoing.insert(key, value);
}

void Job::addMetaData(const QMap<QString, QString>& values)
{
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        m_outgoing.insert(it.key(), it.value());
}

void Job::setMetaData(const MetaData& values)
{
    // Replaces the whole map, whereas addMetaData() overwrites matching keys and keeps the others.
    m_outgoing = values;
}

QString Job::errorString() const
{
    if (error() == NoError)
        return QString();
    return buildErrorString(error(), errorText());
}

SimpleJob::SimpleJob(const QUrl& url, QObject* parent)
    : Job(parent)
    , m_url(url)
{
    QTimer::singleShot(0, this, &SimpleJob::start);
}

SimpleJob::~SimpleJob() = default;

void SimpleJob::start()
{
    // A direct call may come before the queued one, so the later of the two does nothing.
    if (m_started || isFinished())
        return;
    m_started = true;
    startJob();
}

} // namespace Rulo
