#include "tools/common/page_loading.h"

#include "core/document_impl.h"
#include "part/orvel_browser_extension.h"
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

namespace {

// A redirection due later than this is a page's own periodic refresh, not a stub to follow.
constexpr int kFollowedRedirectionDelaySeconds = 2;
// Stubs that lead to stubs are followed this often at most.
constexpr int kMaximumRedirections = 5;

} // namespace

void openWithType(OrvelPart& part, const QUrl& url)
{
    Vessa::OpenUrlArguments arguments;
    arguments.setMimeType(mimeTypeOf(url));
    part.setArguments(arguments);
    part.openUrl(url);
}

LoadResult loadPage(OrvelPart& part, const QUrl& url, int waitMilliseconds, bool followRedirections,
    const PageOpener& open, const QDeadlineTimer& deadline)
{
    LoadResult result;
    QEventLoop loop;
    bool completed = false;
    int redirections = 0;
    // A redirection target waits to be opened; the part may complete the old page meanwhile.
    bool openPending = false;
    // The clock for what is still loading starts once the page itself has parsed.
    QElapsedTimer sinceParsed;
    // Whether the page that completes now is only a stub to replace.
    auto redirects = [&](bool pendingAction) {
        if (!followRedirections)
            return false;
        if (openPending)
            return true;
        // The part's redirection timer runs now; its target arrives as an open request.
        return pendingAction && redirections < kMaximumRedirections && !part.scheduledRedirectionURL().isEmpty()
            && part.scheduledRedirectionDelay() <= kFollowedRedirectionDelaySeconds;
    };
    QObject::connect(&part, QOverload<>::of(&OrvelPart::completed), &loop, [&] {
        if (redirects(false))
            return;
        completed = true;
        loop.quit();
    });
    QObject::connect(&part, QOverload<bool>::of(&OrvelPart::completed), &loop, [&](bool pendingAction) {
        if (redirects(pendingAction))
            return;
        completed = true;
        loop.quit();
    });
    QObject::connect(&part, &OrvelPart::canceled, &loop, [&](const QString& text) {
        result.failed = true;
        result.errorText = text;
        loop.quit();
    });
    // A page's script may close its window, and the part goes with it.
    QObject::connect(&part, &QObject::destroyed, &loop, [&] {
        result.failed = true;
        result.errorText = QStringLiteral("the page closed its window");
        loop.quit();
    });
    if (followRedirections && part.browserExtension()) {
        QObject::connect(part.browserExtension(), &Vessa::BrowserExtension::openUrlRequest, &loop,
            [&](const QUrl& target, const Vessa::OpenUrlArguments&, const Vessa::BrowserArguments&) {
                if (completed || result.failed || openPending || ++redirections > kMaximumRedirections)
                    return;
                openPending = true;
                // Not from inside the part's own redirection step.
                QTimer::singleShot(0, &loop, [&, target] {
                    openPending = false;
                    sinceParsed.invalidate();
                    // A host with its own history has taken the request itself.
                    if (!open)
                        openWithType(part, target);
                });
            });
    }

    if (open) {
        Vessa::OpenUrlArguments arguments;
        arguments.setMimeType(mimeTypeOf(url));
        open(url, arguments);
    } else {
        openWithType(part, url);
    }

    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (deadline.hasExpired()) {
            result.timedOut = true;
            result.pastDeadline = true;
            loop.quit();
            return;
        }
        DOM::DocumentImpl* document = part.xmlDocImpl();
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
    poll.stop();
    return result;
}

} // namespace orvelTools
