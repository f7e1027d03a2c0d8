#ifndef ORVEL_PLATFORM_RULO_TRANSFER_JOB_H
#define ORVEL_PLATFORM_RULO_TRANSFER_JOB_H

#include "platform/rulo/job.h"

#include <QByteArray>
#include <QDateTime>
#include <QUrl>

#include <deque>

namespace Rulo {

class Worker;

// Fetches one URL (http, https, file, data, about:blank). Signals, in this order: redirection
// (zero or more, each before any data of the new location), mimetype (once), data (every chunk
// of the body, then one empty chunk marking its end), result. Incoming metadata is complete
// when mimetype is emitted. A server error answer with a body (HTTP status 400 or more) is
// delivered like a page, with isErrorPage() true and no job error.
class TransferJob : public SimpleJob {
    Q_OBJECT
public:
    TransferJob(const QUrl& url, LoadType loadType, JobFlags flags, QObject* parent = nullptr);
    ~TransferJob() override;

    bool isErrorPage() const { return m_errorPage; }
    // The URL after the last redirection; empty when the job was not redirected.
    QUrl redirectUrl() const { return m_redirectUrl; }
    QString mimeType() const { return m_mimeType; }
    bool reload() const { return m_loadType == Reload; }

    // The request body; a job with one is sent as a POST unless "CustomHTTPMethod" says otherwise.
    void setPostData(const QByteArray& body);
    bool hasPostData() const { return m_isPost; }
    QByteArray postData() const { return m_postData; }

Q_SIGNALS:
    void data(Rulo::Job* job, const QByteArray& data);
    void mimetype(Rulo::Job* job, const QString& type);
    void redirection(Rulo::Job* job, const QUrl& url);

protected:
    void startJob() override;
    bool doKill() override;
    bool doSuspend() override { return true; }
    bool doResume() override;

private:
    friend class Worker;
    struct Event {
        enum Kind { MimeType, Data, Redirection, Finish } kind;
        QByteArray bytes;
        QString text;
        QUrl url;
        int error = 0;
    };

    // Called by the transport. Each returns false when the job has ended (killed from a slot);
    // the transport must then stop at once.
    bool deliver(Event event);
    bool dispatch(const Event& event);
    void flushQueue();
    void setIncoming(const QString& key, const QString& value) { setIncomingMetaData(key, value); }
    void reportProgress(qint64 received, qint64 total);

    LoadType m_loadType;
    QUrl m_redirectUrl;
    QString m_mimeType;
    QByteArray m_postData;
    bool m_isPost = false;
    bool m_errorPage = false;
    bool m_mimeTypeSent = false;
    bool m_flushScheduled = false;
    Worker* m_worker = nullptr;
    std::deque<Event> m_queue;
};

// A transfer job that also keeps the whole body.
class StoredTransferJob : public TransferJob {
    Q_OBJECT
public:
    StoredTransferJob(const QUrl& url, LoadType loadType, JobFlags flags, QObject* parent = nullptr);
    ~StoredTransferJob() override;

    QByteArray data() const { return m_data; }

private:
    QByteArray m_data;
};

TransferJob* get(const QUrl& url, LoadType reload = NoReload, JobFlags flags = DefaultFlags);
StoredTransferJob* storedGet(const QUrl& url, LoadType reload = NoReload, JobFlags flags = DefaultFlags);
TransferJob* http_post(const QUrl& url, const QByteArray& postData, JobFlags flags = DefaultFlags);
StoredTransferJob* storedHttpPost(const QByteArray& postData, const QUrl& url, JobFlags flags = DefaultFlags);

// Changes the HTTP cache entry of a URL: its expiry date, and with noCache set, marks it as
// needing revalidation on every use. An uncached URL is left alone. The job ends by itself.
SimpleJob* http_update_cache(const QUrl& url, bool noCache, const QDateTime& expireDate);

} // namespace Rulo

#endif
