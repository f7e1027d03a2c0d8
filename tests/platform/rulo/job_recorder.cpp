/*
 * Turns a transfer job's signals into lines of text in arrival order and copies the job's final
 * state when the result comes, so tests can compare both after the job has gone. The signals need
 * a running event loop, which waitForResult() provides.
 */
#include "job_recorder.h"

#include <QElapsedTimer>
#include <QTest>

JobRecorder::JobRecorder(Rulo::TransferJob* j)
    : job(j)
{
    connect(j, &Rulo::TransferJob::redirection, this,
        [this](Rulo::Job*, const QUrl& url) { events << QStringLiteral("redirection ") + url.toString(); });
    connect(j, &Rulo::TransferJob::mimetype, this,
        [this](Rulo::Job*, const QString& type) { events << QStringLiteral("mimetype ") + type; });
    connect(j, &Rulo::TransferJob::data, this, [this](Rulo::Job*, const QByteArray& data) {
        // The empty block is logged as "data 0" but stays out of chunks.
        events << QStringLiteral("data %1").arg(data.size());
        body += data;
        if (!data.isEmpty())
            chunks << data;
    });
    connect(j, &ZJob::result, this, [this](ZJob* z) {
        // The signal passes the base type; the cast holds because the connected sender is a
        // Rulo::TransferJob.
        auto* t = static_cast<Rulo::TransferJob*>(z);
        events << QStringLiteral("result %1").arg(z->error());
        gotResult = true;
        error = z->error();
        errorText = z->errorText();
        errorPage = t->isErrorPage();
        metaData = t->metaData();
        mimeType = t->mimeType();
        url = t->url();
        redirectUrl = t->redirectUrl();
    });
}

bool JobRecorder::waitForResult(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!gotResult && timer.elapsed() < timeoutMs)
        QTest::qWait(5);
    return gotResult;
}
