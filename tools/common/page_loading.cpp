#include "tools/common/page_loading.h"

#include "core/document_impl.h"
#include "part/orvel_part.h"
#include "platform/rulo/transfer_job.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTimer>

namespace orvelTools {

QUrl urlForArgument(const QString& argument)
{
    // One-letter schemes are taken as file names, so that a path is never mistaken for a URL.
    const QUrl url(argument);
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(QFileInfo(argument).absoluteFilePath());
}

QString mimeTypeOf(const QUrl& url)
{
    if (url.isLocalFile()) {
        const QString path = url.toLocalFile();
        if (!QFileInfo(path).isFile())
            return QString();
        return QMimeDatabase().mimeTypeForFile(path).name();
    }
    // As a host's run does: the transfer says what it brings, and is stopped there.
    QString type;
    Rulo::TransferJob* job = Rulo::get(url, Rulo::NoReload, Rulo::HideProgressInfo);
    QEventLoop loop;
    QObject::connect(job, &Rulo::TransferJob::mimetype, &loop, [&](Rulo::Job*, const QString& found) {
        type = found;
        loop.quit();
    });
    QObject::connect(job, &ZJob::result, &loop, [&](ZJob*) { loop.quit(); });
    loop.exec();
    if (!job->isFinished())
        job->kill(ZJob::Quietly);
    return type;
}

LoadResult loadPage(OrvelPart& part, const QUrl& url, int waitMilliseconds, const PageOpener& open)
{
    LoadResult result;
    QEventLoop loop;
    bool completed = false;
    QObject::connect(&part, QOverload<>::of(&OrvelPart::completed), &loop, [&] {
        completed = true;
        loop.quit();
    });
    QObject::connect(&part, QOverload<bool>::of(&OrvelPart::completed), &loop, [&](bool) {
        completed = true;
        loop.quit();
    });
    QObject::connect(&part, &OrvelPart::canceled, &loop, [&](const QString& text) {
        result.failed = true;
        result.errorText = text;
        loop.quit();
    });

    Vessa::OpenUrlArguments arguments;
    arguments.setMimeType(mimeTypeOf(url));
    if (open) {
        open(url, arguments);
    } else {
        part.setArguments(arguments);
        part.openUrl(url);
    }

    // The clock for what is still loading starts once the page itself has parsed.
    QElapsedTimer sinceParsed;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        DOM::DocumentImpl* document = part.document();
        if (!document || document->parsing())
            return;
        if (!sinceParsed.isValid())
            sinceParsed.start();
        if (sinceParsed.elapsed() >= waitMilliseconds) {
            result.timedOut = true;
            loop.quit();
        }
    });
    poll.start();
    if (!completed && !result.failed)
        loop.exec();
    return result;
}

} // namespace orvelTools
