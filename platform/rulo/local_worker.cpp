/*
 * Answers file, data and about URLs without the network: metadata is set first, then the MIME type
 * is announced, then any bytes are sent, and finish() ends the job with or without an error. When
 * sendMimeType() or sendData() returns false, the worker stops there and does not call finish()
 * itself. A file is read over several event-loop turns through the QFile held by its worker, while
 * data and about URLs are answered entirely within start().
 */
#include "platform/rulo/local_worker.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTimer>

namespace Rulo {

namespace {

const qint64 chunkSize = 64 * 1024;
// Data URLs carry their content: nothing can change under them.
const qint64 dataUrlFreshnessSecs = 24 * 3600;

QString nowText(qint64 offsetSecs = 0)
{
    return QString::number(QDateTime::currentSecsSinceEpoch() + offsetSecs);
}

// A local file is typed by its name first: an .html page that opens with an XHTML doctype or an XML
// declaration is still HTML, where content matching would make it XML. The bytes decide only when the
// name says nothing.
QString localFileType(const QFileInfo& info)
{
    const QMimeDatabase types;
    const QMimeType byName = types.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    // The default type, application/octet-stream, is how the database reports that no name pattern
    // matched.
    if (!byName.isDefault())
        return byName.name();
    return types.mimeTypeForFile(info, QMimeDatabase::MatchContent).name();
}

} // namespace

FileWorker::FileWorker(TransferJob* job)
    : Worker(job)
{
}

FileWorker::~FileWorker() = default;

// A readChunk() queued by the timer may still run after this; it finds the flag set and returns
// without sending data or calling finish().
void FileWorker::abort()
{
    m_aborted = true;
    m_file.reset();
}

void FileWorker::start()
{
    const QUrl url = job()->url();
    // A host names another machine's file system, which this transport does not reach;
    // toLocalFile would turn it into a local path.
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0) {
        finish(ERR_UNSUPPORTED_ACTION, url.toDisplayString());
        return;
    }
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        finish(ERR_DOES_NOT_EXIST, path.isEmpty() ? url.toDisplayString() : path);
        return;
    }
    if (info.isDir()) {
        finish(ERR_IS_DIRECTORY, path);
        return;
    }
    m_file = std::make_unique<QFile>(path);
    if (!m_file->open(QIODevice::ReadOnly)) {
        // The file exists at this point, so an unreadable one is reported as denied access and
        // other open failures get the general code.
        finish(info.isReadable() ? ERR_CANNOT_OPEN_FOR_READING : ERR_ACCESS_DENIED, path);
        return;
    }
    // Expiring at the current second gives a file no freshness period, unlike the day granted to
    // data URLs.
    setMetaData(QStringLiteral("expire-date"), nowText());
    setMetaData(QStringLiteral("cache-creation-date"), nowText());
    setMetaData(QStringLiteral("modified"), QString::fromLatin1(formatHttpDate(info.lastModified())));
    setMetaData(QStringLiteral("ssl_in_use"), QStringLiteral("FALSE"));
    if (!sendMimeType(localFileType(info)))
        return;
    readChunk();
}

void FileWorker::readChunk()
{
    if (m_aborted || !m_file)
        return;
    // A 150 KiB file takes reads of 65536, 65536 and 22528 bytes, then an empty fourth read that
    // ends the job. An empty file finishes on its first read, with no data sent.
    const QByteArray bytes = m_file->read(chunkSize);
    if (bytes.isEmpty()) {
        // An empty read means end of file or failure, so the error state and name must be taken
        // before reset() destroys the file.
        const bool failed = m_file->error() != QFileDevice::NoError;
        const QString path = m_file->fileName();
        m_file.reset();
        finish(failed ? ERR_CANNOT_READ : 0, failed ? path : QString());
        return;
    }
    progress(m_file->pos(), m_file->size());
    if (!sendData(bytes))
        return;
    // Passing this as the context drops the pending call if the worker is destroyed first.
    QTimer::singleShot(0, this, &FileWorker::readChunk);
}

DataWorker::DataWorker(TransferJob* job)
    : Worker(job)
{
}

// For data:text/html;charset=utf-8;base64,PGI+ the header splits into three parts, the trailing
// base64 is removed, and the result is text/html, utf-8 and the bytes <b>. Callers must check
// valid first, because a failed parse can still carry a type and charset.
DataWorker::Parsed DataWorker::parse(const QUrl& url)
{
    Parsed result;
    // Everything after "data:" up to a fragment, still percent-encoded.
    QByteArray text = url.adjusted(QUrl::RemoveFragment).toEncoded();
    const int colon = text.indexOf(':');
    text = text.mid(colon + 1);
    // The comma is sought before percent-decoding, so a %2C inside the header is not taken for the
    // separator.
    const int comma = text.indexOf(',');
    if (comma < 0)
        return result;
    const QString header = QString::fromLatin1(QByteArray::fromPercentEncoding(text.left(comma)));
    QStringList params = header.split(QLatin1Char(';'));
    bool base64 = false;
    // The marker counts only as the last parameter after a type slot, which may be empty: ;base64
    // works, but a lone base64 is read as a type.
    if (params.size() > 1 && params.last().trimmed().compare(QLatin1String("base64"), Qt::CaseInsensitive) == 0) {
        base64 = true;
        params.removeLast();
    }
    const QString type = params.first().trimmed().toLower();
    result.mimeType = type.contains(QLatin1Char('/')) ? type : QString();
    for (int i = 1; i < params.size(); ++i) {
        const QString param = params.at(i).trimmed();
        if (param.startsWith(QLatin1String("charset="), Qt::CaseInsensitive)) {
            QString value = param.mid(8).trimmed();
            if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                value = value.mid(1, value.size() - 2);
            result.charset = value;
        }
    }
    if (result.mimeType.isEmpty()) {
        // The default of RFC 2397, text/plain;charset=US-ASCII, when no type is given.
        result.mimeType = QStringLiteral("text/plain");
        // An explicit charset survives a missing type, as in ;charset=utf-8. A type without a
        // slash, such as foo, becomes text/plain with no charset.
        if (result.charset.isEmpty() && type.isEmpty())
            result.charset = QStringLiteral("US-ASCII");
    }
    const QByteArray payload = QByteArray::fromPercentEncoding(text.mid(comma + 1));
    if (base64) {
        QByteArray compact;
        compact.reserve(payload.size());
        // Whitespace has to go first, since the strict decoding below rejects any character
        // outside the base64 alphabet.
        for (char c : payload) {
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f')
                compact.append(c);
        }
        const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return result;
        result.data = decoded.decoded;
    } else {
        result.data = payload;
    }
    result.valid = true;
    return result;
}

void DataWorker::start()
{
    const Parsed parsed = parse(job()->url());
    if (!parsed.valid) {
        // The URL holds the whole content, so the error text is cut to 200 characters.
        finish(ERR_MALFORMED_URL, job()->url().toDisplayString().left(200));
        return;
    }
    if (!parsed.charset.isEmpty())
        setMetaData(QStringLiteral("charset"), parsed.charset);
    setMetaData(QStringLiteral("expire-date"), nowText(dataUrlFreshnessSecs));
    setMetaData(QStringLiteral("cache-creation-date"), nowText());
    setMetaData(QStringLiteral("ssl_in_use"), QStringLiteral("FALSE"));
    if (!sendMimeType(parsed.mimeType))
        return;
    // An empty payload, as in data:, with nothing after the comma, is valid: the type is announced
    // and the job finishes without data.
    if (!parsed.data.isEmpty() && !sendData(parsed.data))
        return;
    finish();
}

AboutWorker::AboutWorker(TransferJob* job)
    : Worker(job)
{
}

void AboutWorker::start()
{
    const QUrl url = job()->url();
    // In about:blank the word after the colon is the URL's path, and letter case is ignored.
    if (url.path().compare(QLatin1String("blank"), Qt::CaseInsensitive) != 0) {
        finish(ERR_DOES_NOT_EXIST, url.toDisplayString());
        return;
    }
    setMetaData(QStringLiteral("expire-date"), nowText());
    setMetaData(QStringLiteral("cache-creation-date"), nowText());
    if (!sendMimeType(QStringLiteral("text/html")))
        return;
    finish();
}

} // namespace Rulo
