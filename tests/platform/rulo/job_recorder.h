#ifndef ORVEL_TESTS_PLATFORM_RULO_JOB_RECORDER_H
#define ORVEL_TESTS_PLATFORM_RULO_JOB_RECORDER_H

#include "platform/rulo/transfer_job.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

// Records the signals of a transfer job in the order they arrive.
class JobRecorder : public QObject {
    Q_OBJECT
public:
    explicit JobRecorder(Rulo::TransferJob* job);

    // Waits (short) for the result; false when none came.
    // Generous: a loaded machine running sanitizer builds can take seconds for one local fetch.
    bool waitForResult(int timeoutMs = 30000);

    QPointer<Rulo::TransferJob> job;
    QStringList events; // "redirection <url>", "mimetype <type>", "data <size>", "result <error>"
    QByteArray body;
    QList<QByteArray> chunks; // non-empty data chunks
    bool gotResult = false;
    int error = -1;
    QString errorText;
    bool errorPage = false;
    Rulo::MetaData metaData;
    // Taken at the result: the job deletes itself soon after.
    QString mimeType;
    QUrl url;
    QUrl redirectUrl;
};

#endif
