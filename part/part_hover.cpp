// What the status bar says about the link under the mouse, the early DNS lookups of the page's
// link hosts, keyboard moves between links and a few plain settings of the part.

#include "core/document_impl.h"
#include "html/html_part_container_element_impl.h"
#include "part/child_frame.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "platform/rulo/host_info.h"
#include "platform/rulo/zfile_item.h"
#include "platform/zcoreaddons/zstring_handler.h"
#include "platform/zi18n/zi18n.h"
#include "settings/orvel_settings.h"
#include "view/orvel_view.h"

#include <QCursor>
#include <QFileInfo>
#include <QLocale>
#include <QTimerEvent>

namespace {

// Caps the names one part accepts over its lifetime; the refresh rounds queue the same names again
// without counting them.
const int prefetchLimit = 42;
// Milliseconds between two lookups. One name leaves the queue per tick, so a full set of 42 names
// takes about 8.4 seconds.
const int lookupInterval = 200;
// Just above the host-name cache's time-to-live, so the accepted names are looked up anew.
const int refreshInterval = 400001;

// Gives the suffix that tells where the link will open. A named target is judged from the topmost
// part, because a link in a frame can name a frame of the page around it.
QString hoverTargetHint(OrvelPart* part, const QString& target)
{
    const QString lower = target.toLower();
    if (lower == QLatin1String("_blank"))
        return zi18n(" (In new window)");
    // These targets stay in the current window, so nothing is added to the text.
    if (target.isEmpty() || lower == QLatin1String("_top") || lower == QLatin1String("_self")
        || lower == QLatin1String("_parent"))
        return QString();
    OrvelPart* top = part;
    while (OrvelPart* up = top->parentPart())
        top = up;
    return top->frameExists(target) ? zi18n(" (In other frame)") : zi18n(" (In new window)");
}

// The query is split while still percent-encoded and each piece is decoded afterwards. In
// "subject=a%26b&cc=c" only the bare "&" separates fields, so the subject reads "a&b".
QString mailtoText(const QUrl& url)
{
    QString text = zi18n("Email to: ") + QUrl::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    const QStringList pieces = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
    const auto decoded
        = [](const QString& piece, int from) { return QUrl::fromPercentEncoding(piece.mid(from).toLatin1()); };
    if (url.hasQuery()) {
        for (const QString& piece : pieces) {
            // The numbers passed to decoded are the prefix lengths: 8 for "subject=", 3 for "cc="
            // and 4 for "bcc=". Other fields, such as a body, are not shown.
            if (piece.startsWith(QLatin1String("subject=")))
                text += zi18n(" - Subject: ") + decoded(piece, 8);
            else if (piece.startsWith(QLatin1String("cc=")))
                text += zi18n(" - CC: ") + decoded(piece, 3);
            else if (piece.startsWith(QLatin1String("bcc=")))
                text += zi18n(" - BCC: ") + decoded(piece, 4);
        }
    }
    // Escaping has to follow the decoding, or markup written as %3C and %3E would reach the rich
    // text as tags.
    text = text.toHtmlEscaped();
    text.remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).remove(QLatin1Char('\t'));
    // Runs of ten spaces are dropped so that padding cannot push the rest out of view; a run of 23
    // leaves 3. Line breaks and tabs go first, since removing them can join shorter runs.
    text.remove(QString(10, QLatin1Char(' ')));
    return text;
}

QString localFileText(const QUrl& url, const QString& typeText)
{
    const QString base = url.toDisplayString().toHtmlEscaped();
    const QFileInfo info(url.toLocalFile());
    // Links are tested first because exists() and isFile() follow a link and would describe it as
    // the file it points to.
    if (info.isSymLink()) {
        const QString linkText = typeText.isEmpty() ? zi18n("Symbolic Link") : zi18n("%1 (Link)", typeText);
        const QString target = info.symLinkTarget();
        if (!target.isEmpty())
            return base + QLatin1String(" -> ") + target + QLatin1String("  ") + linkText;
        return base + QLatin1String("  ") + linkText;
    }
    if (info.exists() && info.isFile()) {
        const qint64 size = info.size();
        QString sized;
        // The size is in bytes below 1024 and in units of 1024 bytes from there on: 1023 shows as
        // bytes, 1536 as 1.50 K with the locale's decimal sign.
        if (size < 1024)
            sized = zi18np("%2 (%1 byte)", "%2 (%1 bytes)", size, base);
        else
            sized = zi18n("%2 (%1 K)", QLocale().toString(float(size) / 1024.0f, 'f', 2), base);
        return sized + QLatin1String("  ") + typeText;
    }
    // Directories and paths that do not exist end up here, without a size.
    return base + QLatin1String("  ") + typeText;
}

} // namespace

// Announces the raw link text through onURL, then picks one status text. The cases run from
// special to general: empty link, script, invalid URL, local file, mail, and last the plain URL
// with its target hint.
void OrvelPart::overURL(const QString& urlText, const QString& target, bool shiftPressed)
{
    Q_UNUSED(shiftPressed);
    QUrl url = completeURL(urlText);
    // An empty link shows the folder of the completed URL: dir/page.html becomes dir/. urlSelected
    // does the same, so the text matches where a click leads.
    if (urlText.isEmpty())
        url = url.adjusted(QUrl::RemoveFilename);
    emit onURL(urlText);

    if (urlText.isEmpty()) {
        setStatusBarText(url.toDisplayString().toHtmlEscaped(), PriorityHover);
        return;
    }
    if (isJavascriptUrl(urlText)) {
        // The code is squeezed to 80 characters before the hint is added, so the hint is not cut,
        // and escaped last, so no entity is split.
        QString code = ZStringHandler::rsqueeze(scriptCodeOfUrl(urlText), 80);
        if (urlText.startsWith(QLatin1String("javascript:window.open")))
            code += zi18n(" (In new window)");
        setStatusBarText(code.toHtmlEscaped(), PriorityHover);
        return;
    }

    // The host hears of the item before the validity test, so invalid URLs are reported to it too.
    const ZFileItem item(url, QString(), ZFileItem::Unknown);
    if (d->browserExt)
        emit d->browserExt->mouseOverInfo(item);
    const QString typeText = item.mimeComment();

    if (!url.isValid()) {
        setStatusBarText(url.toDisplayString().toHtmlEscaped(), PriorityHover);
        return;
    }
    if (url.isLocalFile()) {
        setStatusBarText(localFileText(url, typeText), PriorityHover);
        return;
    }
    const QString hint = hoverTargetHint(this, target);
    if (url.scheme() == QLatin1String("mailto")) {
        // The status bar marks the text as rich text itself.
        setStatusBarText(mailtoText(url), PriorityHover);
        return;
    }
    setStatusBarText(url.toDisplayString().toHtmlEscaped() + hint, PriorityHover);
}

void OrvelPart::resetHoverText()
{
    // Without a remembered link nothing is emitted, so repeated calls while the mouse is off links
    // stay silent.
    if (d->hoverUrl.isEmpty())
        return;
    d->hoverUrl.clear();
    d->hoverTarget.clear();
    emit onURL(QString());
    setStatusBarText(QString(), PriorityHover);
    if (d->browserExt)
        emit d->browserExt->mouseOverInfo(ZFileItem());
}

// Looks only at this part's own list, not at frames nested deeper. A record without an element
// does not count.
bool OrvelPart::frameExists(const QString& name) const
{
    for (const orvel::ChildFrame* record : qAsConst(d->frames))
        if (record->frameName == name && record->element)
            return true;
    return false;
}

// Does more than answer: an accepted host is queued, remembered and counted, and the timers are
// started if needed. False means nothing changed.
bool OrvelPart::mayPrefetchHostname(const QString& host)
{
    if (d->dnsPrefetchMode == PrefetchNever || d->prefetchCount >= prefetchLimit)
        return false;
    if (d->dnsPrefetchMode == PrefetchWwwAndSecondLevel) {
        const int dots = host.count(QLatin1Char('.'));
        if (dots > 2 || (dots == 2 && !host.startsWith(QLatin1String("www."))))
            return false;
    }
    if (d->lookedUpHosts.contains(host))
        return false;
    d->prefetchQueue.append(host);
    d->lookedUpHosts.insert(host);
    ++d->prefetchCount;
    // An id below 1 means no timer runs: -1 is the idle value and startTimer gives 0 on failure,
    // so the next accepted host tries again.
    if (d->dnsTimerId < 1)
        d->dnsTimerId = startTimer(lookupInterval, Qt::CoarseTimer);
    if (d->dnsExpiryTimerId < 1)
        d->dnsExpiryTimerId = startTimer(refreshInterval, Qt::CoarseTimer);
    return true;
}

// Returns true when the event belonged to one of the two prefetch timers, so the caller can handle
// its other timers on false.
bool OrvelPart::prefetchTimerEvent(QTimerEvent* event)
{
    if (d->dnsTimerId > 0 && event->timerId() == d->dnsTimerId) {
        if (!d->prefetchQueue.isEmpty())
            Rulo::HostInfo::prefetchHost(d->prefetchQueue.takeFirst());
        // Stops the ticking once the queue is empty; the next accepted host or the refresh starts
        // it again.
        if (d->prefetchQueue.isEmpty()) {
            killTimer(d->dnsTimerId);
            d->dnsTimerId = -1;
        }
        return true;
    }
    if (d->dnsExpiryTimerId > 0 && event->timerId() == d->dnsExpiryTimerId) {
        // Names are appended directly because mayPrefetchHostname would refuse each of them as
        // already looked up.
        for (const QString& host : qAsConst(d->lookedUpHosts))
            d->prefetchQueue.append(host);
        if (d->dnsTimerId < 1)
            d->dnsTimerId = startTimer(lookupInterval, Qt::CoarseTimer);
        return true;
    }
    return false;
}

// The view walks the focus as Tab does, with its stops at the top and the bottom of the page.
bool OrvelPart::nextAnchor()
{
    // The result tells whether there is a document, not whether the focus moved; it is true even
    // when the view is gone.
    if (!d->documentImpl)
        return false;
    if (OrvelView* view = d->viewRef.data())
        view->focusNextPrevNode(true);
    return true;
}

bool OrvelPart::prevAnchor()
{
    if (!d->documentImpl)
        return false;
    if (OrvelView* view = d->viewRef.data())
        view->focusNextPrevNode(false);
    return true;
}

void OrvelPart::setStandardFont(const QString& name)
{
    // Until the part has its settings copy, the name is dropped, not kept for later.
    if (d->settingsCopy)
        d->settingsCopy->setStdFontName(name);
}

void OrvelPart::setFixedFont(const QString& name)
{
    if (d->settingsCopy)
        d->settingsCopy->setFixedFontName(name);
}

void OrvelPart::setURLCursor(const QCursor& cursor)
{
    d->anchorCursor = cursor;
}

QCursor OrvelPart::urlCursor() const
{
    return d->anchorCursor;
}

void OrvelPart::setForcePermitLocalImages(bool force)
{
    // Child parts copy this flag when they are made, so a change here does not reach those that
    // already exist.
    d->localImagesForced = force;
}
