#include "platform/rulo/file_copy_job.h"

#include "platform/rulo/transfer_job.h"

#include <QFileInfo>
#include <QTimer>

namespace Rulo {

FileCopyJob::FileCopyJob(const QUrl& source, const QUrl& destination, int permissions, JobFlags flags)
    : m_source(source)
    , m_destination(destination)
    , m_permissions(permissions)
    , m_flags(flags)
{
    QTimer::singleShot(0, this, &FileCopyJob::start);
}

FileCopyJob::~FileCopyJob()
{
    if (m_transfer)
        m_transfer->kill(Quietly);
}

void FileCopyJob::start()
{
    if (m_started || isFinished())
        return;
    m_started = true;
    if (!m_destination.isLocalFile()) {
        fail(ERR_UNSUPPORTED_ACTION, m_destination.toDisplayString());
        return;
    }
    const QString path = m_destination.toLocalFile();
    if (QFile::exists(path) && !(m_flags & Overwrite)) {
        fail(ERR_FILE_ALREADY_EXIST, path);
        return;
    }
    // Opening the destination truncates it: copying a file onto itself would lose it.
    if (m_source.isLocalFile() && QFile::exists(path)
        && QFileInfo(m_source.toLocalFile()).canonicalFilePath() == QFileInfo(path).canonicalFilePath()) {
        fail(ERR_UNSUPPORTED_ACTION, path);
        return;
    }
    m_file = std::make_unique<QFile>(path);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fail(ERR_CANNOT_OPEN_FOR_WRITING, path);
        return;
    }
    m_transfer = get(m_source, NoReload, HideProgressInfo);
    // What the creator asked of the request (referrer, cache policy) goes with the transfer.
    m_transfer->setMetaData(outgoingMetaData());
    connect(m_transfer.data(), &TransferJob::data, this, [this](Rulo::Job*, const QByteArray& d) { onData(d); });
    connect(m_transfer.data(), &ZJob::result, this, &FileCopyJob::onResult);
    m_transfer->start();
}

void FileCopyJob::onData(const QByteArray& data)
{
    if (!m_file || data.isEmpty())
        return;
    if (m_file->write(data) != data.size()) {
        const QString path = m_file->fileName();
        m_file.reset();
        if (m_transfer)
            m_transfer->kill(Quietly);
        fail(ERR_CANNOT_WRITE, path);
    }
}

void FileCopyJob::onResult(ZJob* job)
{
    auto* transfer = static_cast<TransferJob*>(job);
    m_transfer = nullptr;
    if (transfer->error()) {
        fail(transfer->error(), transfer->errorText());
        return;
    }
    if (transfer->isErrorPage()) {
        fail(ERR_DOES_NOT_EXIST, m_source.toDisplayString());
        return;
    }
    if (!m_file)
        return;
    const bool flushed = m_file->flush();
    if (flushed && m_permissions != -1)
        m_file->setPermissions(QFileDevice::Permissions(m_permissions));
    const QString path = m_file->fileName();
    m_file.reset();
    if (!flushed) {
        fail(ERR_CANNOT_WRITE, path);
        return;
    }
    emitResult();
}

void FileCopyJob::fail(int code, const QString& text)
{
    m_file.reset();
    setErrorAndText(code, text);
    emitResult();
}

bool FileCopyJob::doKill()
{
    if (m_transfer)
        m_transfer->kill(Quietly);
    m_transfer = nullptr;
    m_file.reset();
    return true;
}

FileCopyJob* file_copy(const QUrl& source, const QUrl& destination, int permissions, JobFlags flags)
{
    return new FileCopyJob(source, destination, permissions, flags);
}

} // namespace Rulo
