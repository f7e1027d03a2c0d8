#ifndef ORVEL_PLATFORM_RULO_FILE_MOVE_JOB_H
#define ORVEL_PLATFORM_RULO_FILE_MOVE_JOB_H

#include "platform/rulo/job.h"

#include <QPointer>
#include <QUrl>

namespace Rulo {

class FileCopyJob;

// Moves a local file to a local destination: renamed when both lie on one file system, else
// copied and the source removed once the copy is complete. A failed move keeps the source.
class FileMoveJob : public Job {
    Q_OBJECT
public:
    FileMoveJob(const QUrl& source, const QUrl& destination, int permissions, JobFlags flags);
    ~FileMoveJob() override;

    QUrl srcUrl() const { return m_source; }
    QUrl destUrl() const { return m_destination; }
    void start() override;

protected:
    bool doKill() override;

private:
    void copyFinished(ZJob* job);
    void fail(int code, const QString& text);

    QUrl m_source;
    QUrl m_destination;
    int m_permissions;
    JobFlags m_flags;
    bool m_started = false;
    QPointer<FileCopyJob> m_copy;
};

// permissions -1 keeps the source's permissions on a rename and the default on a copy.
FileMoveJob* file_move(
    const QUrl& source, const QUrl& destination, int permissions = -1, JobFlags flags = DefaultFlags);

} // namespace Rulo

#endif
