// The single pending redirection of a part (meta refresh, script location changes, server
// redirections), "javascript:" URLs, and re-decoding a page in another encoding.

#include "core/document_impl.h"
#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "platform/rulo/zurl_authorized.h"
#include "settings/orvel_logging.h"
#include "settings/orvel_settings.h"

#include <QTextCodec>

namespace {

// A redirection a day or more away is no redirection a reader waits for.
const int s_longestRedirectDelay = 86399;

} // namespace

bool isJavascriptUrl(const QString& text)
{
    // Only the prefix is compared, ignoring case, so "JavaScript:f()" matches but text with a
    // leading space does not.
    return text.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive);
}

QString scriptCodeOfUrl(const QString& text)
{
    // 11 is the length of "javascript:", so callers must have checked the prefix first.
    // "javascript:a%20b" gives "a b".
    return QUrl::fromPercentEncoding(text.mid(11).toUtf8());
}

bool isErrorUrl(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("error"), Qt::CaseInsensitive) == 0;
}

QString urlForLog(const QUrl& url)
{
    // User info, query and fragment can carry passwords or private data, so they stay out of the
    // log.
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

void PartInternals::jumpWithinPage(const QUrl& url, bool lockHistory)
{
    // Taken before setUrl() below, because the event has to report the old address as well as the
    // new one.
    const QUrl current = ownerPart->url();
    const QString oldFragment = current.fragment(QUrl::FullyEncoded);
    const QString newFragment = url.fragment(QUrl::FullyEncoded);
    DOM::HashChangeEventImpl* hashChange = nullptr;
    // The second condition covers a jump from an address without a fragment to one whose fragment
    // is empty, such as "page" to "page#": both strings are empty, yet it counts as a change.
    // "page#a" to "page#a" does not.
    if (oldFragment != newFragment || (!current.hasFragment() && newFragment.isEmpty())) {
        // Emitted while url() still returns the old address.
        if (!lockHistory && browserExt)
            emit browserExt->openUrlNotify();
        hashChange = new DOM::HashChangeEventImpl;
        // This reference keeps the event alive through the dispatch; the deref() at the end
        // releases it.
        hashChange->ref();
        hashChange->initHashChangeEvent(DOM::DOMString("hashchange"), true, false, DOM::DOMString(current.toString()),
            DOM::DOMString(url.toString()));
    }
    // The anchor is tried as written first and then decoded, so "a%20b" can also find an anchor
    // named "a b".
    if (!ownerPart->gotoAnchor(newFragment))
        ownerPart->gotoAnchor(url.fragment(QUrl::FullyDecoded));
    ownerPart->setUrl(url);
    if (browserExt)
        emit browserExt->setLocationBarUrl(url.toDisplayString());
    // Dispatched last, so that handlers already see the new address and scroll position.
    if (hashChange) {
        if (documentImpl)
            documentImpl->dispatchWindowEventObject(hashChange);
        hashChange->deref();
    }
}

void PartInternals::runScriptUrl(const QString& target)
{
    // Only a string result replaces the page; a script that yields undefined or a number leaves it
    // as it is.
    const QVariant result = ownerPart->executeScript(scriptCodeOfUrl(target));
    // A part the script closed has no page to replace.
    if (result.type() == QVariant::String && documentImpl) {
        ownerPart->begin(ownerPart->url(), 0, 0);
        stringWritesStrict = false;
        ownerPart->write(result.toString());
        ownerPart->end();
    }
    // Emitted whether or not the page was replaced, so that whoever waits for the end of the load
    // hears of it.
    emit ownerPart->completed();
}

void OrvelPart::scheduleRedirection(int delaySeconds, const QString& target, bool lockHistory)
{
    // The target is resolved first, so the check sees the scheme that would really be opened.
    if (isErrorUrl(completeURL(target))) {
        qCWarning(orvelLoggingCategory) << "OrvelPart::scheduleRedirection: a page may not open an error page";
        return;
    }
    // A delay of -1 asks for the change at once: jumps within the page and script addresses are
    // handled inside this call, while other targets become the pending redirection.
    // executeScript() looks for that -1 to stop parsing and start the timer.
    if (delaySeconds == -1) {
        if (d->isSamePageJump(completeURL(target))) {
            d->jumpWithinPage(completeURL(target), lockHistory);
            return;
        }
        if (isJavascriptUrl(target)) {
            d->runScriptUrl(target);
            return;
        }
    }
    if (delaySeconds > s_longestRedirectDelay)
        return;
    // The sooner redirection wins; an equal delay replaces the pending one.
    if (!d->redirectUrl.isEmpty() && d->redirectDelay < delaySeconds)
        return;
    // With 5 seconds pending, a request for 10 has been dropped above, while one for 3 or 5 gets
    // here. A delay of -1 also beats a pending 0.
    d->redirectDelay = delaySeconds;
    d->redirectUrl = target;
    d->redirectLocksHistory = lockHistory;
    // While the page is still loading the redirection is only recorded, and no timer starts here.
    if (d->complete) {
        d->redirectTimer.stop();
        d->redirectTimer.setSingleShot(true);
        // A delay of -1 becomes 0. The longest delay gives 86399000 ms, which fits an int.
        d->redirectTimer.start(qMax(0, delaySeconds) * 1000);
    }
}

void OrvelPart::slotRedirect()
{
    // The record is emptied before anything is done with the target, because a script or event
    // handler run below may schedule a new redirection, which must neither compete with this one
    // nor be wiped.
    const QString target = d->redirectUrl;
    d->redirectDelay = 0;
    d->redirectUrl.clear();
    d->redirectTimer.stop();
    if (target.isEmpty())
        return;

    const QUrl targetUrl = completeURL(target);
    // Targets with a delay were not examined for jumps or script when they were scheduled, so that
    // happens here.
    if (d->isSamePageJump(targetUrl)) {
        d->jumpWithinPage(targetUrl, d->redirectLocksHistory);
        return;
    }
    if (isJavascriptUrl(target)) {
        d->runScriptUrl(target);
        return;
    }

    // A part opened by script is judged by its opener's address as long as the opener exists,
    // otherwise by its own.
    const QUrl source = d->openedByScript && d->openerRef ? d->openerRef->url() : url();
    if (isErrorUrl(targetUrl) || !ZUrlAuthorized::authorizeUrlAction(QStringLiteral("redirect"), source, targetUrl)) {
        qCWarning(orvelLoggingCategory).noquote() << "OrvelPart::scheduleRedirection: Redirection from"
                                                  << urlForLog(source) << "to" << urlForLog(targetUrl) << "REJECTED!";
        emit completed();
        return;
    }

    Vessa::OpenUrlArguments arguments;
    // A page that refreshes itself keeps the referrer it was loaded with instead of becoming its
    // own.
    if (sameUrlIgnoringFragment(targetUrl, url()))
        arguments.metaData().insert(QStringLiteral("referrer"), d->pageReferrerText);
    if (parentPart())
        arguments.metaData().insert(QStringLiteral("cross-domain"), toplevelURL().toString());
    Vessa::BrowserArguments browserArguments;
    browserArguments.setLockHistory(d->redirectLocksHistory);
    if (!urlSelected(target, Qt::NoButton, Qt::NoModifier, QStringLiteral("_self"), arguments, browserArguments))
        emit completed();
}

void OrvelPart::slotRedirection(Rulo::Job* job, const QUrl& target)
{
    Q_UNUSED(job);
    emit d->browserExt->setLocationBarUrl(target.toDisplayString());
    // Only the address being loaded changes here; url() keeps its value.
    d->loadingUrl = target;
}

bool OrvelPart::setEncoding(const QString& name, bool override)
{
    // Stored before the check for a page, so the choice is kept even when there is nothing to
    // decode yet.
    d->encodingName = name;
    d->encodingForced = override;
    const QUrl previous = url();
    if (previous.isEmpty())
        return true;
    // Decoding the page anew: the page cache hands the same bytes back.
    closeUrl();
    setUrl(QUrl());
    // The flag is up only during the openUrl() call, so later loads are not taken for restored
    // pages.
    d->restoredPage = true;
    openUrl(previous);
    d->restoredPage = false;
    return true;
}

QString OrvelPart::defaultEncoding() const
{
    // The configured encoding comes first, then iso-8859-1 for http and https pages, then the
    // locale's codec, so a local file under a UTF-8 locale gets "utf-8". Without a codec the
    // result is empty.
    if (d->settingsCopy && !d->settingsCopy->encoding().isEmpty())
        return d->settingsCopy->encoding();
    if (url().scheme().startsWith(QLatin1String("http")))
        return QStringLiteral("iso-8859-1");
    QTextCodec* codec = QTextCodec::codecForLocale();
    return codec ? QString::fromLatin1(codec->name().constData()).toLower() : QString();
}
