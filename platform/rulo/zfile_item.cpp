/*
 * Describes a URL by its name, MIME type and mode without opening the file. The constructor
 * settles the type once, and the later lookups and comparisons work from that stored result.
 */
#include "platform/rulo/zfile_item.h"

#include <QMimeDatabase>

#include <sys/stat.h>

ZFileItem::ZFileItem(const QUrl& url, const QString& mimeType, mode_t mode)
    : m_url(url)
    , m_mimeType(mimeType)
    , m_mode(mode)
{
    if (m_mimeType.isEmpty() && !m_url.isEmpty()) {
        const QMimeDatabase db;
        const QString fileName = m_url.fileName();
        // A known mode decides first, so a directory named photos.zip is still inode/directory.
        // With the mode unknown, a local path ending in a slash, such as /tmp/, has no file name
        // and counts as a directory.
        if (isDir() || (fileName.isEmpty() && m_url.path().endsWith(QLatin1Char('/')) && m_url.isLocalFile()))
            m_mimeType = QStringLiteral("inode/directory");
        else if (!fileName.isEmpty())
            m_mimeType = db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name();
        else
            m_mimeType = db.mimeTypeForName(QStringLiteral("application/octet-stream")).name();
    }
}

QString ZFileItem::name() const
{
    const QString fileName = m_url.fileName();
    return fileName.isEmpty() ? m_url.toDisplayString() : fileName;
}

QString ZFileItem::mimeComment() const
{
    if (m_mimeType.isEmpty())
        return QString();
    const QMimeType type = QMimeDatabase().mimeTypeForName(m_mimeType);
    return type.isValid() ? type.comment() : QString();
}

bool ZFileItem::isDir() const
{
    return m_mode != Unknown && S_ISDIR(m_mode);
}

bool ZFileItem::operator==(const ZFileItem& other) const
{
    return m_url == other.m_url && m_mimeType == other.m_mimeType && m_mode == other.m_mode;
}
