#ifndef ORVEL_PLATFORM_RULO_LOCAL_WORKER_H
#define ORVEL_PLATFORM_RULO_LOCAL_WORKER_H

#include "platform/rulo/worker.h"

#include <QFile>
#include <QString>

#include <memory>

namespace Rulo {

// file: URLs of the local machine. The MIME type comes from the MIME database (name and
// contents); the file is read in chunks, one chunk per event-loop turn.
class FileWorker : public Worker {
    Q_OBJECT
public:
    explicit FileWorker(TransferJob* job);
    ~FileWorker() override;

    void start() override;
    void abort() override;

private:
    void readChunk();

    std::unique_ptr<QFile> m_file;
    bool m_aborted = false;
};

// data: URLs (RFC 2397), base64 or percent-encoded.
class DataWorker : public Worker {
    Q_OBJECT
public:
    explicit DataWorker(TransferJob* job);

    void start() override;

    struct Parsed {
        bool valid = false;
        QString mimeType;
        QString charset; // empty when none was given
        QByteArray data;
    };
    static Parsed parse(const QUrl& url);
};

// about:blank, an empty HTML page.
class AboutWorker : public Worker {
    Q_OBJECT
public:
    explicit AboutWorker(TransferJob* job);

    void start() override;
};

} // namespace Rulo

#endif
