#include "platform/rulo/transfer_job.h"

#include "platform/rulo/network_access.h"
#include "platform/rulo/worker.h"

#include <QPointer>
#include <QTimer>

namespace Rulo {

TransferJob::TransferJob(const QUrl& url, LoadType loadType, JobFlags, QObject* parent)
    : SimpleJob(url, parent)
    , m_loadType(loadType)
{
}

TransferJob::~TransferJob() = default;

void TransferJob::setPostData(const QByteArray& body)
{
    m_postData = body;
    m_isPost = true;
}

void TransferJob::startJob()
{
    if (!url().isValid()) {
        setErrorAndText(ERR_MALFORMED_URL, url().toString());
        emitResult();
        return;
    }
    // What the caller said about the request is part of what it gets back (the part reads its
    // referrer and the parent's security state from the response side).
    static const char* const echoed[] = {"referrer", "ssl_parent_ip", "ssl_parent_cert", "main_frame_request",
        "ssl_was_in_use", "ssl_activate_warnings", "cross-domain"};
    const MetaData out = outgoingMetaData();
    for (const char* key : echoed) {
        const QString name = QLatin1String(key);
        if (out.contains(name))
            setIncomingMetaData(name, out.value(name));
    }
    m_worker = Worker::create(this);
    if (!m_worker) {
        setErrorAndText(ERR_UNSUPPORTED_PROTOCOL, url().scheme());
        emitResult();
        return;
    }
    m_worker->start();
}

bool TransferJob::doKill()
{
    if (m_worker)
        m_worker->abort();
    m_queue.clear();
    return true;
}

bool TransferJob::doResume()
{
    // Delivery picks up from the event loop: resume() is typically called from inside a data
    // slot, and a chunk handed over there would arrive before that slot has finished.
    if (!m_queue.empty() && !m_flushScheduled) {
        m_flushScheduled = true;
        QTimer::singleShot(0, this, &TransferJob::flushQueue);
    }
    return true;
}

bool TransferJob::deliver(Event event)
{
    if (isFinished())
        return false;
    if (isSuspended() || !m_queue.empty()) {
        m_queue.push_back(std::move(event));
        return true;
    }
    return dispatch(event);
}

void TransferJob::flushQueue()
{
    m_flushScheduled = false;
    while (!m_queue.empty()) {
        if (isSuspended() || isFinished())
            return;
        const Event event = m_queue.front();
        m_queue.pop_front();
        if (!dispatch(event))
            return;
    }
}

bool TransferJob::dispatch(const Event& event)
{
    QPointer<TransferJob> guard(this);
    switch (event.kind) {
    case Event::MimeType:
        m_mimeType = event.text;
        m_mimeTypeSent = true;
        Q_EMIT mimetype(this, event.text);
        break;
    case Event::Data:
        Q_EMIT data(this, event.bytes);
        break;
    case Event::Redirection:
        m_redirectUrl = event.url;
        Q_EMIT redirection(this, event.url);
        break;
    case Event::Finish:
        if (event.error == NoError) {
            if (!m_mimeTypeSent) {
                m_mimeType = QStringLiteral("application/octet-stream");
                m_mimeTypeSent = true;
                Q_EMIT mimetype(this, m_mimeType);
                if (!guard || isFinished())
                    return false;
            }
            // The empty chunk marks the end of the body, also for an empty body.
            Q_EMIT data(this, QByteArray());
            if (!guard || isFinished())
                return false;
            setPercent(100);
        } else {
            setErrorAndText(event.error, event.text);
        }
        if (!guard)
            return false;
        emitResult();
        return false;
    }
    return guard && !isFinished();
}

void TransferJob::reportProgress(qint64 received, qint64 total)
{
    if (total > 0 && received >= 0 && received <= total)
        setPercent(static_cast<unsigned long>(received * 100 / total));
}

StoredTransferJob::StoredTransferJob(const QUrl& url, LoadType loadType, JobFlags flags, QObject* parent)
    : TransferJob(url, loadType, flags, parent)
{
    // Connected first, so the body is complete in every other data slot too.
    connect(this, &TransferJob::data, this, [this](Rulo::Job*, const QByteArray& chunk) { m_data += chunk; });
}

StoredTransferJob::~StoredTransferJob() = default;

TransferJob* get(const QUrl& url, LoadType reload, JobFlags flags)
{
    return new TransferJob(url, reload, flags);
}

StoredTransferJob* storedGet(const QUrl& url, LoadType reload, JobFlags flags)
{
    return new StoredTransferJob(url, reload, flags);
}

TransferJob* http_post(const QUrl& url, const QByteArray& postData, JobFlags flags)
{
    auto* job = new TransferJob(url, Reload, flags);
    job->setPostData(postData);
    return job;
}

StoredTransferJob* storedHttpPost(const QByteArray& postData, const QUrl& url, JobFlags flags)
{
    auto* job = new StoredTransferJob(url, Reload, flags);
    job->setPostData(postData);
    return job;
}

namespace {

class UpdateCacheJob : public SimpleJob {
public:
    explicit UpdateCacheJob(const QUrl& url)
        : SimpleJob(url)
    {
    }

protected:
    void startJob() override { emitResult(); }
};

} // namespace

SimpleJob* http_update_cache(const QUrl& url, bool noCache, const QDateTime& expireDate)
{
    // Done at once, so that a request made right after the call already sees the change.
    NetworkAccess::updateCacheEntry(url, noCache, expireDate);
    return new UpdateCacheJob(url);
}

} // namespace Rulo
