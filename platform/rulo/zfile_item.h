#ifndef ORVEL_PLATFORM_RULO_ZFILE_ITEM_H
#define ORVEL_PLATFORM_RULO_ZFILE_ITEM_H

#include "core/orvel_export.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <sys/types.h>

// What a file browser knows of one URL without opening it: the URL, its MIME type and its file
// mode. A default-constructed item is null ("nothing under the mouse").
class ORVEL_EXPORT ZFileItem {
public:
    // The mode value for "not determined yet".
    static constexpr mode_t Unknown = static_cast<mode_t>(-1);

    ZFileItem() = default;
    // An empty MIME type is guessed from the URL's file name (never from the contents, which
    // may be remote).
    explicit ZFileItem(const QUrl& url, const QString& mimeType = QString(), mode_t mode = Unknown);

    bool isNull() const { return m_url.isEmpty(); }
    QUrl url() const { return m_url; }
    QString name() const;
    QString mimetype() const { return m_mimeType; }
    // The human-readable name of the MIME type; empty when unknown.
    QString mimeComment() const;
    mode_t mode() const { return m_mode; }
    bool isDir() const;
    bool isLocalFile() const { return m_url.isLocalFile(); }

    bool operator==(const ZFileItem& other) const;
    bool operator!=(const ZFileItem& other) const { return !(*this == other); }

private:
    QUrl m_url;
    QString m_mimeType;
    mode_t m_mode = Unknown;
};

using ZFileItemList = QList<ZFileItem>;

Q_DECLARE_METATYPE(ZFileItem)
Q_DECLARE_METATYPE(ZFileItemList)

#endif
