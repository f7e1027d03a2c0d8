#ifndef ORVEL_PLATFORM_RULO_FILE_COPY_JOB_H
#define ORVEL_PLATFORM_RULO_FILE_COPY_JOB_H

#include "platform/rulo/job.h"

#include <QFile>
#include <QPointer>

#include <memory>

namespace Rulo {

class TransferJob;

// Copies any URL a transfer job can read onto a local file. The destination is written in
// place (an open handle on it sees the new contents); a failed copy leaves it truncated.
class FileCopyJob : public Job {
    Q_OBJECT
public:
    FileCopyJob(const QUrl& source, const QUrl& destination, int permissions, JobFlags flags);
    ~FileCopyJob() override;

    QUrl srcUrl() const { return m_source; }
    QUrl destUrl() const { return m_destination; }

    void start() override;

protected:
    bool doKill() override;

private:
    void onData(const QByteArray& data);
    void onResult(ZJob* job);
    void fail(int code, const QString& text);

    QUrl m_source;
    QUrl m_destination;
    int m_permissions;
    JobFlags m_flags;
    bool m_started = false;
    std::unique_ptr<QFile> m_file;
    QPointer<TransferJob> m_transfer;
};

// permissions -1 leaves the destination's permissions as they are (or the default for a new file).
FileCopyJob* file_copy(
    const QUrl& source, const QUrl& destination, int permissions = -1, JobFlags flags = DefaultFlags);

} // namespace Rulo

#endif
