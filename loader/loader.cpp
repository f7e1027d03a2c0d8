/*
 * Runs the transfers that fill cached objects. load wraps the object in a LoadRequest and either
 * makes its job at once or queues it until the event loop runs; startJob then files the request in
 * m_requests under its job. The job's signals find the request there: slotMimetype and slotData
 * pass on what arrives, and slotFinished delivers the result and deletes the request. A pending
 * request sits in m_waiting or in m_requests, so counting and cancelling go through both.
 */
#include "loader/loader.h"

#include "imageload/image_registry.h"
#include "loader/cache.h"
#include "loader/cached_image.h"
#include "loader/cached_object.h"
#include "loader/doc_loader.h"
#include "loader/document_access.h"
#include "platform/rulo/scheduler.h"
#include "platform/rulo/transfer_job.h"
#include "platform/zjobwidgets/zjob_widgets.h"
#include "settings/orvel_logging.h"

#include <QUrl>
#include <QWidget>

namespace orvel {

LoadRequest::LoadRequest(DocLoader* docLoader_, CachedObject* object_, bool incremental_, int priority_)
    : incremental(incremental_)
    , priority(priority_)
    , object(object_)
    , docLoader(docLoader_)
{
    // The object points back at its request until the destructor clears the link, so the object
    // must outlive the request.
    object->setRequest(this);
}

LoadRequest::~LoadRequest()
{
    object->setRequest(nullptr);
}

// The image types are read once, here. A DocumentAccess that adds types has to be installed before
// the loader is made.
Loader::Loader()
    : m_supportedImageTypes(DocumentAccess::instance()->supportedImageMimeTypes())
{
    // Creating the decoder database registers the built-in decoders.
    orvelImLoad::ImageRegistry::loaderDatabase();
}

Loader::~Loader()
{
    // The jobs run on and end by themselves; their signals die with this object.
    qDeleteAll(m_requests);
    qDeleteAll(m_waiting);
}

bool Loader::mayRefer(const QUrl& page, const QUrl& dest)
{
    // A document without an address sends no referrer; the default DocumentAccess gives such an
    // invalid URL.
    if (!page.isValid())
        return false;
    // Refuses the one case of an https page and an http destination; https to https and http to
    // either are allowed.
    return page.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0
        || dest.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0;
}

QString Loader::referrerFor(const QUrl& page, const QUrl& dest)
{
    return mayRefer(page, dest) ? page.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment).toString() : QString();
}

QString Loader::referrerOf(const QUrl& page, const QUrl& dest)
{
    // Has to run on each call, before the kept text is used: the answer depends on dest, while the
    // text depends on the page alone.
    if (!mayRefer(page, dest))
        return QString();
    // A page makes its requests one after the other: the referrer text of the last page serves them all.
    if (page != m_referrerPage || m_referrerText.isNull()) {
        m_referrerText = referrerFor(page, dest);
        m_referrerPage = page;
    }
    return m_referrerText;
}

QString Loader::urlForLog(const QString& url)
{
    const QUrl parsed(url);
    if (!parsed.isValid() || parsed.userInfo().isEmpty())
        return url;
    return parsed.adjusted(QUrl::RemoveUserInfo).toString();
}

void Loader::load(DocLoader* docLoader, CachedObject* object, bool incremental, int priority)
{
    LoadRequest* request = new LoadRequest(docLoader, object, incremental, priority);
    // A repeated load must not keep the address that an earlier one was redirected to.
    object->setFinalUrl(QUrl());
    // A component follows its document's loads and shows them as they arrive, in an order its pages and
    // hosts see: its jobs are made at once, as they always were.
    if (!docLoader || docLoader->part()) {
        startJob(request);
        emit requestStarted(docLoader, object);
        return;
    }
    m_waiting.push_back(request);
    // One posted call serves all the requests queued before it runs: three loads in a row post one
    // event.
    if (!m_waitingJobsPosted) {
        m_waitingJobsPosted = true;
        QMetaObject::invokeMethod(this, &Loader::waitingJobsDue, Qt::QueuedConnection);
    }
    // Emitted last, so that a slot which counts or cancels requests already finds this one.
    emit requestStarted(docLoader, object);
}

void Loader::waitingJobsDue()
{
    // Cleared before the jobs are made, so a load during their setup posts a new call. jobForURL
    // may have emptied the queue already; then there is nothing left to do.
    m_waitingJobsPosted = false;
    startWaitingJobs();
}

void Loader::startWaitingJobs()
{
    // One at a time from the front: whatever a job's setup reaches may cancel the requests still waiting.
    while (!m_waiting.empty()) {
        LoadRequest* request = m_waiting.front();
        m_waiting.pop_front();
        startJob(request);
    }
}

void Loader::startJob(LoadRequest* request)
{
    CachedObject* object = request->object;
    const QUrl url(object->url().string());
    Rulo::TransferJob* job = Rulo::get(url, Rulo::NoReload, Rulo::HideProgressInfo);

    job->addMetaData(
        QStringLiteral("cache"), Rulo::getCacheControlString(static_cast<Rulo::CacheControl>(object->cachePolicy())));
    if (!object->accept().isEmpty())
        job->addMetaData(QStringLiteral("accept"), object->accept());
    // A request without a document loader goes out with no referrer, no cross-domain entry and no
    // window.
    if (DocLoader* docLoader = request->docLoader) {
        const DocumentAccess* access = DocumentAccess::instance();
        const QString referrer = referrerOf(access->documentURL(docLoader->document()), url);
        if (!referrer.isEmpty())
            job->addMetaData(QStringLiteral("referrer"), referrer);
        if (const OrvelPart* part = docLoader->part()) {
            const QUrl top = access->toplevelURL(part);
            job->addMetaData(
                QStringLiteral("cross-domain"), top.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment).toString());
            if (QWidget* widget = access->widget(part))
                ZJobWidgets::setWindow(job, widget->window());
        }
    }

    // The job starts from the event loop, so connecting it and filing it in m_requests after its
    // creation loses no signal.
    connect(job, &ZJob::result, this, &Loader::slotFinished);
    connect(job, &Rulo::TransferJob::mimetype, this, &Loader::slotMimetype);
    connect(job, &Rulo::TransferJob::data, this, &Loader::slotData);
    Rulo::Scheduler::setJobPriority(job, request->priority);
    m_requests.insert(job, request);
}

void Loader::slotData(Rulo::Job* job, const QByteArray& data)
{
    LoadRequest* request = m_requests.value(job);
    if (!request) {
        qCDebug(orvelLoggingCategory) << "got data for unknown request!";
        return;
    }
    // Opened by the first data. A reply without data leaves the buffer unopened, and dataReceived
    // gets it that way at the end.
    if (!request->buffer.isOpen())
        request->buffer.open(QIODevice::WriteOnly);
    request->buffer.write(data);
    // The object is handed the whole buffer so far, not just the new piece: after chunks of 100
    // and 50 bytes it sees 100, then 150.
    if (request->incremental)
        request->object->dataReceived(request->buffer, false);
}

void Loader::slotMimetype(Rulo::Job* job, const QString& type)
{
    LoadRequest* request = m_requests.value(job);
    if (!request)
        return;
    // Redirections all come before the type, so clients that read data as it arrives already
    // know where it ends.
    recordFinalUrl(request->object, job);
    // A type without a slash, such as "html", is stored as empty. slotFinished looks the stored
    // type up when an error page arrives for an image.
    request->object->setMimetype(type.contains(QLatin1Char('/')) ? type : QString());
}

void Loader::recordFinalUrl(CachedObject* object, ZJob* job)
{
    auto* transfer = qobject_cast<Rulo::TransferJob*>(job);
    if (transfer && !transfer->redirectUrl().isEmpty())
        object->setFinalUrl(transfer->redirectUrl());
}

void Loader::slotFinished(ZJob* job)
{
    // Taken out before any client is notified, so that a cancelRequests reached from a client
    // cannot delete this request a second time.
    LoadRequest* request = m_requests.take(job);
    if (!request)
        return;
    CachedObject* object = request->object;
    DocLoader* docLoader = request->docLoader;
    Rulo::TransferJob* transfer = qobject_cast<Rulo::TransferJob*>(job);
    // Recorded again for a job that ends without having reported a type.
    recordFinalUrl(object, job);

    bool failed = job->error() != 0;
    if (!failed && transfer && transfer->isErrorPage()) {
        // An error page that carries an image we can show is shown.
        failed = object->type() != CachedObject::Image || !m_supportedImageTypes.contains(object->mimetype());
    }

    if (failed) {
        // Error texts may hold host names and server messages in any script: they stay UTF-8.
        const QByteArray text = job->errorText().toUtf8();
        // For an error page the code is 0, since the job itself did not fail: the call marks the
        // failure, not the code. The text is valid only during the call.
        object->loadFailed(job->error(), text.constData());
        emit requestFailed(docLoader, object);
    } else {
        // The charset is set before the data is delivered, so that the object has it when it
        // handles the bytes.
        const QString charset = transfer ? transfer->queryMetaData(QStringLiteral("charset")) : QString();
        if (!charset.isEmpty())
            object->setCharset(charset);
        object->dataReceived(request->buffer, true);
        emit requestDone(docLoader, object);
        // Without a readable expiry the object has none, so that it is reused, not fetched
        // again by every document.
        bool ok = false;
        const qint64 seconds
            = transfer ? transfer->queryMetaData(QStringLiteral("expire-date")).toLongLong(&ok, 10) : 0;
        // An invalid date is what mustReload reads as no expiry.
        object->setExpireDate(ok ? QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC) : QDateTime());
        if (auto* image = dynamic_cast<CachedImage*>(object); image && transfer)
            image->setSuggestedFilename(transfer->queryMetaData(QStringLiteral("content-disposition-filename")));
    }
    // The request goes last: its buffer was lent to dataReceived, and an object that keeps the
    // bytes must hold them itself by now.
    object->finish();
    delete request;
}

// Drops the loader's requests without emitting requestFailed. Waiting ones have no job yet, so
// there is nothing to kill for them.
void Loader::cancelRequests(DocLoader* docLoader)
{
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        LoadRequest* request = *it;
        if (request->docLoader != docLoader) {
            ++it;
            continue;
        }
        Cache::removeObject(request->object);
        delete request;
        it = m_waiting.erase(it);
    }
    for (auto it = m_requests.begin(); it != m_requests.end();) {
        LoadRequest* request = it.value();
        if (request->docLoader != docLoader) {
            ++it;
            continue;
        }
        ZJob* job = it.key();
        Cache::removeObject(request->object);
        delete request;
        // The entry is erased before the job is killed, so a signal the job might still send finds
        // no request and the slots ignore it.
        it = m_requests.erase(it);
        job->kill(ZJob::Quietly);
    }
}

int Loader::numRequests(DocLoader* docLoader) const
{
    int count = 0;
    for (const LoadRequest* request : m_requests) {
        if (request->docLoader == docLoader)
            ++count;
    }
    for (const LoadRequest* request : m_waiting) {
        if (request->docLoader == docLoader)
            ++count;
    }
    return count;
}

ZJob* Loader::jobForURL(const DOM::DOMString& url)
{
    startWaitingJobs();
    // Compares the URL as requested, not the one a redirect led to. If several requests share a
    // URL, the order of the hash decides which job is returned.
    for (auto it = m_requests.cbegin(); it != m_requests.cend(); ++it) {
        if (it.value()->object->url() == url)
            return it.key();
    }
    return nullptr;
}

} // namespace orvel
