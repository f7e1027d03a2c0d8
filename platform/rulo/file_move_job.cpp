#include "platform/rulo/file_move_job.h"

#include "platform/rulo/file_copy_job.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

namespace Rulo {

FileMoveJob::FileMoveJob(const QUrl& source, const QUrl& destination, int permissions, JobFlags flags)
    : m_source(source)
    , m_destination(destination)
    , m_permissions(permissions)
    , m_flags(flags)
{
    QTimer::singleShot(0, this, &FileMoveJob::start);
}

FileMoveJob::~FileMoveJob()
{
    if (m_copy)
        m_copy->kill(Quietly);
}

void FileMoveJob::start()
{
    if (m_started || isFinished())
        return;
    m_started = true;
    if (!m_source.isLocalFile()) {
        fail(ERR_UNSUPPORTED_ACTION, m_source.toDisplayString());
        return;
    }
    if (!m_destination.isLocalFile()) {
        fail(ERR_UNSUPPORTED_ACTION, m_destination.toDisplayString());
        return;
    }
    const QString from = m_source.toLocalFile();
    const QString to = m_destination.toLocalFile();
    const QFileInfo source(from);
    if (!source.exists()) {
        fail(ERR_DOES_NOT_EXIST, from);
        return;
    }
    if (source.isDir()) {
        fail(ERR_IS_DIRECTORY, from);
        return;
    }
    const QFileInfo target(to);
    if (target.exists()) {
        if (source.canonicalFilePath() == target.canonicalFilePath()) {
            fail(ERR_UNSUPPORTED_ACTION, to);
            return;
        }
        if (!(m_flags & Overwrite)) {
            fail(ERR_FILE_ALREADY_EXIST, to);
            return;
        }
        if (target.isDir()) {
            fail(ERR_IS_DIRECTORY, to);
            return;
        }
    }

    // rename(2) replaces the target atomically; QFile::rename refuses an existing target.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) {
        if (m_permissions != -1)
            QFile::setPermissions(to, QFileDevice::Permissions(m_permissions));
        emitResult();
        return;
    }
    m_copy = file_copy(m_source, m_destination, m_permissions, m_flags | HideProgressInfo);
    connect(m_copy.data(), &ZJob::result, this, &FileMoveJob::copyFinished);
}

void FileMoveJob::copyFinished(ZJob* job)
{
    m_copy = nullptr;
    if (job->error()) {
        fail(job->error(), job->errorText());
        return;
    }
    if (!QFile::remove(m_source.toLocalFile())) {
        // The copy is complete; a source that cannot go is reported, never the copy undone.
        fail(ERR_CANNOT_WRITE, m_source.toLocalFile());
        return;
    }
    emitResult();
}

void FileMoveJob::fail(int code, const QString& text)
{
    setErrorAndText(code, text);
    emitResult();
}

bool FileMoveJob::doKill()
{
    if (m_copy)
        m_copy->kill(Quietly);
    m_copy = nullptr;
    return true;
}

FileMoveJob* file_move(const QUrl& source, const QUrl& destination, int permissions, JobFlags flags)
{
    return new FileMoveJob(source, destination, permissions, flags);
}

} // namespace Rulo
