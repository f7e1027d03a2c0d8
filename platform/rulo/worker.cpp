/*
 * Picks the transport object for a job's URL scheme and turns what that transport reports into
 * events for the job. Each reporting operation builds one event and passes it through send, whose
 * answer tells the transport whether it may go on.
 */
#include "platform/rulo/worker.h"

#include "platform/rulo/http_worker.h"
#include "platform/rulo/local_worker.h"

namespace Rulo {

Worker::Worker(TransferJob* job)
    : QObject(job)
    , m_job(job)
{
}

Worker::~Worker() = default;

Worker* Worker::create(TransferJob* job)
{
    const QString scheme = job->url().scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return new HttpWorker(job);
    if (scheme == QLatin1String("file"))
        return new FileWorker(job);
    if (scheme == QLatin1String("data"))
        return new DataWorker(job);
    if (scheme == QLatin1String("about"))
        return new AboutWorker(job);
    return nullptr;
}

bool Worker::send(TransferJob::Event event)
{
    // Delivery can run slots that delete the job, and this worker with it as its child. The guard
    // is therefore tested after the call, and no member is read from then on.
    QPointer<Worker> guard(this);
    const bool alive = m_job->deliver(std::move(event));
    return guard && alive;
}

bool Worker::sendMimeType(const QString& type)
{
    TransferJob::Event event {TransferJob::Event::MimeType, {}, type, {}, 0};
    return send(std::move(event));
}

bool Worker::sendData(const QByteArray& data)
{
    TransferJob::Event event {TransferJob::Event::Data, data, {}, {}, 0};
    return send(std::move(event));
}

bool Worker::sendRedirection(const QUrl& url)
{
    TransferJob::Event event {TransferJob::Event::Redirection, {}, {}, url, 0};
    return send(std::move(event));
}

void Worker::finish(int error, const QString& errorText)
{
    TransferJob::Event event {TransferJob::Event::Finish, {}, errorText, {}, error};
    send(std::move(event));
}

} // namespace Rulo
