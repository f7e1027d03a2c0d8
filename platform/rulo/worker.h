#ifndef ORVEL_PLATFORM_RULO_WORKER_H
#define ORVEL_PLATFORM_RULO_WORKER_H

#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/rulo/transfer_job.h"

namespace Rulo {

// The transport behind a transfer job, one per scheme. It lives as the job's child and reports
// through the send* operations, each of which answers false once the job has ended (a slot
// killed it): the worker must then return without touching the job again.
class Worker : public QObject {
    Q_OBJECT
public:
    explicit Worker(TransferJob* job);
    ~Worker() override;

    virtual void start() = 0;
    // The job was killed: stop all work and never call back.
    virtual void abort() { }

    // The worker for the job's URL scheme; null for a scheme no transport serves.
    static Worker* create(TransferJob* job);

protected:
    TransferJob* job() const { return m_job; }
    QString outgoing(const QString& key) const { return m_job->outgoingMetaData().value(key); }
    void setMetaData(const QString& key, const QString& value) { m_job->setIncoming(key, value); }
    void setErrorPage(bool errorPage) { m_job->m_errorPage = errorPage; }
    void progress(qint64 received, qint64 total) { m_job->reportProgress(received, total); }

    bool sendMimeType(const QString& type);
    bool sendData(const QByteArray& data);
    bool sendRedirection(const QUrl& url);
    // Ends the transfer; the worker does nothing after it.
    void finish(int error = 0, const QString& errorText = QString());

private:
    bool send(TransferJob::Event event);

    TransferJob* m_job;
};

} // namespace Rulo

#endif
