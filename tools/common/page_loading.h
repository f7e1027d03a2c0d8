#ifndef ORVEL_TOOLS_COMMON_PAGE_LOADING_H
#define ORVEL_TOOLS_COMMON_PAGE_LOADING_H

// The host programs load a page as a host does: through a part.

#include <QDeadlineTimer>
#include <QString>
#include <QUrl>

#include <functional>

class OrvelPart;
namespace Vessa {
class OpenUrlArguments;
}

namespace orvelTools {

struct LoadResult {
    // The transfer failed; errorText says why.
    bool failed = false;
    QString errorText;
    // The page parsed, but its part had not completed (sheets or images still loading) when
    // the time was up, or the deadline passed before it completed.
    bool timedOut = false;
    bool pastDeadline = false;
};

// A name with a scheme is a URL; anything else names a local file.
QUrl urlForArgument(const QString& argument);

// The MIME type a host's run would find for the URL, before the part opens it.
QString mimeTypeOf(const QUrl& url);

// Opens the URL in the part with its MIME type and runs the event loop until the part has
// completed, the load failed, or, once the page has parsed, waitMilliseconds have passed. With
// followRedirections, a page that completes with a redirection due within a few seconds (a
// refresh stub) is replaced by its target, as a host's window would do, and the wait goes on
// for the target. A host that keeps a history opens the URL itself, through open; it then also
// follows the redirection target, which reaches it as an open request. Whatever the page does
// (a page that navigates to itself for ever, one that never finishes parsing), the wait ends at
// the deadline.
using PageOpener = std::function<void(const QUrl& url, const Vessa::OpenUrlArguments& arguments)>;
LoadResult loadPage(OrvelPart& part, const QUrl& url, int waitMilliseconds, bool followRedirections = false,
    const PageOpener& open = PageOpener(), const QDeadlineTimer& deadline = QDeadlineTimer(QDeadlineTimer::Forever));

// Opens the URL in the part with the MIME type its run would find.
void openWithType(OrvelPart& part, const QUrl& url);

} // namespace orvelTools

#endif
