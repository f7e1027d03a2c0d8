/*
 * Finds out what a URL names and fills one entry with the facts. Starting the job branches on the
 * scheme: data and file URLs are answered on the spot, while http and https go through a nested
 * transfer job whose result handler fills the entry later. Each path that ends the job sets an
 * error or the entry first and then emits the result once.
 */
#include "platform/rulo/stat_job.h"

#include "platform/rulo/local_worker.h"
#include "platform/rulo/transfer_job.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMimeDatabase>

namespace Rulo {

StatJob::StatJob(const QUrl& url, QObject* parent)
    : SimpleJob(url, parent)
{
}

StatJob::~StatJob() = default;

void StatJob::startJob()
{
    const QUrl target = url();
    const QString scheme = target.scheme().toLower();
    if (scheme == QLatin1String("data")) {
        const DataWorker::Parsed parsed = DataWorker::parse(target);
        if (!parsed.valid) {
            // A data URL carries its content in itself, so the error text is cut to 200
            // characters.
            setErrorAndText(ERR_MALFORMED_URL, target.toDisplayString().left(200));
        } else {
            m_entry.insert(UDSEntry::UDS_FILE_TYPE, int(UDSEntry::RegularFile));
            m_entry.insert(UDSEntry::UDS_SIZE, qint64(parsed.data.size()));
            m_entry.insert(UDSEntry::UDS_MIME_TYPE, parsed.mimeType);
        }
        emitResult();
        return;
    }
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        statOverHttp();
        return;
    }
    if (scheme != QLatin1String("file")) {
        setErrorAndText(ERR_UNSUPPORTED_PROTOCOL, target.scheme());
        emitResult();
        return;
    }
    const QString host = target.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0) {
        setErrorAndText(ERR_UNSUPPORTED_ACTION, target.toDisplayString());
        emitResult();
        return;
    }
    const QString path = target.toLocalFile();
    const QFileInfo info(path);
    // QFileInfo follows symbolic links, so a link whose target is gone counts as not existing.
    if (path.isEmpty() || !info.exists()) {
        setErrorAndText(ERR_DOES_NOT_EXIST, path.isEmpty() ? target.toDisplayString() : path);
        emitResult();
        return;
    }
    m_entry.insert(UDSEntry::UDS_NAME, info.fileName());
    m_entry.insert(UDSEntry::UDS_LOCAL_PATH, info.absoluteFilePath());
    m_entry.insert(UDSEntry::UDS_FILE_TYPE,
        int(info.isDir()        ? UDSEntry::Directory
                : info.isFile() ? UDSEntry::RegularFile
                                : UDSEntry::Other));
    m_entry.insert(UDSEntry::UDS_SIZE, info.size());
    const QDateTime modified = info.lastModified();
    // An unknown time leaves the field out, so that readers get their default value instead of a
    // false date.
    if (modified.isValid())
        m_entry.insert(UDSEntry::UDS_MODIFICATION_TIME, modified.toSecsSinceEpoch());
    m_entry.insert(UDSEntry::UDS_ACCESS, int(info.permissions()));
    m_entry.insert(UDSEntry::UDS_MIME_TYPE, QMimeDatabase().mimeTypeForFile(info).name());
    emitResult();
}

void StatJob::statOverHttp()
{
    // A HEAD request: the answer's headers say what the URL names.
    m_transfer = get(url(), NoReload, HideProgressInfo);
    m_transfer->addMetaData(outgoingMetaData());
    m_transfer->addMetaData(QStringLiteral("CustomHTTPMethod"), QStringLiteral("HEAD"));
    connect(m_transfer.data(), &ZJob::result, this, [this](ZJob* job) {
        auto* transfer = static_cast<TransferJob*>(job);
        // Cleared before the result goes out, so a kill from a result slot doesn't reach the
        // finished transfer.
        m_transfer = nullptr;
        if (transfer->error()) {
            setErrorAndText(transfer->error(), transfer->errorText());
        } else if (transfer->isErrorPage()) {
            // A status of 400 or more is no job error for a transfer, so it is turned into one
            // here.
            setErrorAndText(ERR_DOES_NOT_EXIST, url().toDisplayString());
        } else {
            // After redirections, the name comes from the address that finally answered.
            const QUrl finalUrl = transfer->redirectUrl().isEmpty() ? url() : transfer->redirectUrl();
            m_entry.insert(UDSEntry::UDS_NAME, finalUrl.fileName());
            m_entry.insert(UDSEntry::UDS_FILE_TYPE, int(UDSEntry::RegularFile));
            m_entry.insert(UDSEntry::UDS_MIME_TYPE, transfer->mimeType());
            const QDateTime modified = parseHttpDate(transfer->queryMetaData(QStringLiteral("modified")).toLatin1());
            if (modified.isValid())
                m_entry.insert(UDSEntry::UDS_MODIFICATION_TIME, modified.toSecsSinceEpoch());
            for (const QString& line :
                transfer->queryMetaData(QStringLiteral("HTTP-Headers")).split(QLatin1Char('\n'))) {
                // The 15 below is the length of "content-length:". Without such a header the size
                // field stays absent.
                if (line.startsWith(QLatin1String("content-length:"), Qt::CaseInsensitive))
                    m_entry.insert(UDSEntry::UDS_SIZE, line.mid(15).trimmed().toLongLong());
            }
        }
        emitResult();
    });
    m_transfer->start();
}

bool StatJob::doKill()
{
    // Only the HTTP path leaves something running; the other schemes finish inside startJob.
    if (m_transfer)
        m_transfer->kill(Quietly);
    m_transfer = nullptr;
    return true;
}

StatJob* stat(const QUrl& url, JobFlags)
{
    return new StatJob(url);
}

} // namespace Rulo
