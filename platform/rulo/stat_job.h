#ifndef ORVEL_PLATFORM_RULO_STAT_JOB_H
#define ORVEL_PLATFORM_RULO_STAT_JOB_H

#include "platform/rulo/job.h"

#include <QHash>
#include <QPointer>
#include <QVariant>

namespace Rulo {

class TransferJob;

// What a stat job found out about a URL.
class UDSEntry {
public:
    enum Field {
        UDS_NAME = 1,
        UDS_SIZE = 2,
        UDS_FILE_TYPE = 3, // FileType below
        UDS_MODIFICATION_TIME = 4, // seconds since 1970
        UDS_MIME_TYPE = 5,
        UDS_LOCAL_PATH = 6,
        UDS_ACCESS = 7 // permission bits, as st_mode
    };
    enum FileType { RegularFile = 1, Directory = 2, Other = 3 };

    void insert(Field field, const QVariant& value) { m_fields.insert(field, value); }
    bool contains(Field field) const { return m_fields.contains(field); }
    QString stringValue(Field field) const { return m_fields.value(field).toString(); }
    qint64 numberValue(Field field, qint64 defaultValue = -1) const
    {
        return m_fields.contains(field) ? m_fields.value(field).toLongLong() : defaultValue;
    }
    bool isDir() const { return numberValue(UDS_FILE_TYPE) == Directory; }
    bool isFile() const { return numberValue(UDS_FILE_TYPE) == RegularFile; }
    int count() const { return m_fields.size(); }

private:
    QHash<int, QVariant> m_fields;
};

// Looks at a local file or folder (file: URLs), or at what an http(s) URL names (a HEAD
// request); data: URLs answer as regular files.
class StatJob : public SimpleJob {
    Q_OBJECT
public:
    explicit StatJob(const QUrl& url, QObject* parent = nullptr);
    ~StatJob() override;

    UDSEntry statResult() const { return m_entry; }

protected:
    void startJob() override;
    bool doKill() override;

private:
    void statOverHttp();

    UDSEntry m_entry;
    QPointer<TransferJob> m_transfer;
};

StatJob* stat(const QUrl& url, JobFlags flags = DefaultFlags);

} // namespace Rulo

#endif
