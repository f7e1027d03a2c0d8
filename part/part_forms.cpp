// Form submission: the host's notice, the transmission and e-mail warnings, GET and POST, mail
// bodies, deferral while the page parses or a script runs; and the part's two referrers.

#include "core/document_impl.h"
#include "html/html_document_impl.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "platform/rulo/zssl_settings.h"
#include "platform/zconfig/zconfig_group.h"
#include "platform/zconfig/zshared_config.h"
#include "platform/zi18n/zi18n.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "settings/orvel_logging.h"

namespace {

// Carries one form submission from the page to the host's openUrlRequest signal, or stops it on
// the way. submitForm notifies the host, resolves the action, puts its questions through the
// helpers below, then packs the data as a mail body, a POST or a query. While the page parses or a
// script runs, the arguments wait in d->pendingSubmit for the completed signal instead, and a pass
// made with d->resubmitting set skips the transmission questions. The two referrer getters stand
// apart: one returns a stored text as it is, the other filters its own by scheme.
const char s_unencryptedKey[] = "WarnOnUnencryptedForm";

// Cancel ends the submission.
bool confirmTransmission(const QString& text, const QString& button, const QString& rememberKey)
{
    return ZMessageBox::warningContinueCancel(nullptr, text, zi18n("Network Transmission"), ZGuiItem(button),
               ZStandardGuiItem::cancel(), rememberKey, ZMessageBox::Notify)
        != ZMessageBox::Cancel;
}

// The unencrypted-transmission question; a remembered "don't ask again" moves into the
// encryption settings, where the question's own switch lives.
bool confirmUnencrypted()
{
    ZSSLSettings settings(true);
    if (!settings.warnOnUnencrypted())
        return true;
    const bool go = confirmTransmission(zi18n("Warning: Your data is about to be transmitted across the network "
                                              "unencrypted.\nAre you sure you wish to continue?"),
        zi18n("&Send Unencrypted"), QLatin1String(s_unencryptedKey));
    ZConfigGroup group(ZSharedConfig::openConfig(), "Notification Messages");
    // An absent entry reads as true, so only a stored false is moved. The entry is deleted so that
    // warnOnUnencrypted() stays the single switch; left behind, it could keep the question silent
    // after the user turned that setting on again.
    if (!group.readEntry(QLatin1String(s_unencryptedKey), true)) {
        group.deleteEntry(QLatin1String(s_unencryptedKey));
        group.sync();
        settings.setWarnOnUnencrypted(false);
        settings.save();
    }
    return go;
}

bool isAttachPair(const QString& pair)
{
    // "attach=f" and "%61ttach=f" both match. A bare "attach" without "=" yields one piece and
    // does not, while further "=" signs in the value make no difference.
    const QStringList pieces = pair.split(QLatin1Char('='));
    // Names are compared as the mail program reads them: decoded and in any letter case.
    return pieces.size() >= 2
        && QUrl::fromPercentEncoding(pieces.first().toUtf8()).compare(QLatin1String("attach"), Qt::CaseInsensitive)
        == 0;
}

// Returns text that is already percent-encoded and can go straight into a query. As text/plain,
// "a=1&b=x+y" becomes the lines "a=1" and "b=x y", encoded as "a%3D1%0Ab%3Dx%20y"; with another
// type the data is encoded whole, separators included.
QString mailBody(const QByteArray& formData, const QString& contentType)
{
    if (contentType.toLower() == QLatin1String("text/plain")) {
        QString text = QString::fromLatin1(formData);
        // Separators are replaced before decoding, so a "%26" or "%2B" typed into a field comes
        // out as a literal "&" or "+" and is not taken for a line break or a space.
        text.replace(QLatin1Char('&'), QLatin1Char('\n'));
        text.replace(QLatin1Char('+'), QLatin1Char(' '));
        return QString::fromLatin1(QUrl::toPercentEncoding(QUrl::fromPercentEncoding(text.toLatin1())));
    }
    return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(formData)));
}

} // namespace

void OrvelPart::submitFormProxy(const QString& method, const QString& url, const QByteArray& formData,
    const QString& target, const QString& contentType, const QString& boundary)
{
    submitForm(method, url, formData, target, contentType, boundary);
}

// Each refusal returns before the pending redirect is touched, so a declined form leaves the page
// as it was. The steps from the redirect reset onwards assume that the URL has passed every check
// above them.
void OrvelPart::submitForm(const QString& method, const QString& action, const QByteArray& formData,
    const QString& target, const QString& contentType, const QString& boundary)
{
    if (d->formNoticeMode == 2 || d->formNoticeMode == 1)
        emit formSubmitNotification(method, action, formData, target, contentType, boundary);
    // Mode 2 leaves the submission to the host entirely; mode 1 notifies it and carries on.
    if (d->formNoticeMode == 2)
        return;

    QUrl url = completeURL(action);
    if (!url.isValid())
        return;
    if (isErrorUrl(url)) {
        qCWarning(orvelLoggingCategory) << "OrvelPart::submitForm: a form may not open an error page";
        return;
    }
    const QString scheme = url.scheme();
    const bool mailto = scheme == QLatin1String("mailto");

    // Only the deferred submission itself, already warned about, goes out without its questions.
    if (!d->resubmitting) {
        // The hold lasts to the end of this block, so it spans both questions and is released
        // before a script runs or a request goes out.
        const TokenizerHold hold(d->documentImpl);
        if (scheme != QLatin1String("https") && !mailto) {
            // A secure page asks on its own path, which does not consult warnOnUnencrypted();
            // switching that setting off silences only forms on pages without SSL.
            if (d->sslInUse) {
                if (!confirmTransmission(zi18n("Warning:  This is a secure form but it is attempting to send your "
                                               "data back unencrypted.\nA third party may be able to intercept and "
                                               "view this information.\nAre you sure you wish to continue?"),
                        zi18n("&Send Unencrypted"), QString()))
                    return;
            } else if (!confirmUnencrypted()) {
                return;
            }
        }
        if (mailto
            && !confirmTransmission(
                zi18n("This site is attempting to submit form data via email.\nDo you want to continue?"),
                zi18n("&Send Email"), QStringLiteral("WarnTriedEmailSubmit")))
            return;
    }

    // The code runs in the target frame and the form data is dropped. This has to come before the
    // request is built, since nothing here is to be loaded.
    if (isJavascriptUrl(url.toString())) {
        crossFrameExecuteScript(target, scriptCodeOfUrl(url.toString()));
        return;
    }

    // Standing outside the resubmitting test, this check also applies to a deferred submission.
    if (!checkLinkSecurity(url,
            zki18nd(ZLocalizedString::engineCatalog(),
                "<qt>The form will be submitted to <br /><b>%1</b><br />on your local filesystem.<br />Do you want "
                "to submit the form?</qt>"),
            zi18n("Submit")))
        return;

    // The form now takes the place of a scheduled redirect, which could otherwise fire and
    // navigate away from the submission.
    d->redirectDelay = 0;
    d->redirectUrl.clear();
    d->redirectTimer.stop();

    Vessa::OpenUrlArguments arguments;
    if (!referrer().isEmpty())
        arguments.metaData().insert(QStringLiteral("referrer"), referrer());
    d->insertNavigationMetaData(arguments);

    Vessa::BrowserArguments browserArguments;
    QString frameName = target;
    // Without a target of its own the form uses the document's base target. The isHTMLDocument()
    // test is what makes the cast below valid.
    if (frameName.isEmpty() && d->documentImpl && d->documentImpl->isHTMLDocument())
        frameName = static_cast<DOM::HTMLDocumentImpl*>(d->documentImpl)->baseTarget().string();
    browserArguments.setFrameName(frameName);

    if (mailto) {
        QStringList pairs;
        // A mailto URL without a query has no pairs; splitting its empty query would add one.
        if (url.hasQuery())
            pairs = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
        // The size difference tells whether something was removed: "subject=Hi&attach=f" goes from
        // 2 pairs to 1, and the user is told.
        const int before = pairs.size();
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(), isAttachPair), pairs.end());
        if (pairs.size() != before) {
            const TokenizerHold hold(d->documentImpl);
            ZMessageBox::information(nullptr,
                zi18n("This site attempted to attach a file from your computer in the form submission. The "
                      "attachment was removed for your protection."),
                zi18n("Zamo"), QStringLiteral("WarnTriedAttach"), ZMessageBox::Notify);
        }
        // The kept pairs were read fully encoded and mailBody() encodes its text, so the joined
        // query suits strict parsing and an "&" inside the body cannot start a new pair.
        pairs << QStringLiteral("body=%1").arg(mailBody(formData, contentType));
        url.setQuery(pairs.join(QLatin1Char('&')), QUrl::StrictMode);
    }

    // The comparison is exact: any method other than lower-case "get" is posted.
    if (method != QLatin1String("get")) {
        browserArguments.setPostData(formData);
        browserArguments.setDoPost(true);
        // Only a null type or the urlencoded one goes without a boundary. The stored value
        // includes the header name, as in "Content-Type: multipart/form-data; boundary=X".
        if (contentType.isNull() || contentType == QLatin1String("application/x-www-form-urlencoded"))
            browserArguments.setContentType(QStringLiteral("Content-Type: application/x-www-form-urlencoded"));
        else
            browserArguments.setContentType(
                QStringLiteral("Content-Type: ") + contentType + QStringLiteral("; boundary=") + boundary);
    } else if (!mailto) {
        // Form data replaces the action's own query: "page?x=1" submitted with "a=2" asks for
        // "page?a=2". A mailto URL is kept out, as this would wipe the body added above.
        url.setQuery(QString::fromLatin1(formData));
    }

    const bool parsing = d->documentImpl && d->documentImpl->parsing();
    if (!parsing && d->scriptNesting == 0) {
        emit d->browserExt->openUrlRequest(url, arguments, browserArguments);
        return;
    }
    // The first deferred submission wins; later ones are dropped while it waits.
    if (d->pendingSubmit)
        return;
    // Keeps the unresolved action and the untouched data, not the URL built above, so a second
    // pass can start from the same input. The braces fill the fields by position, so their order
    // must match the struct. The unique connection keeps one completed signal from calling
    // submitFormAgain twice.
    d->pendingSubmit = new PartInternals::PendingSubmit {method, action, formData, target, contentType, boundary};
    connect(this, QOverload<>::of(&OrvelPart::completed), this, &OrvelPart::submitFormAgain, Qt::UniqueConnection);
}

// The value is stored unchecked; submitForm reacts to 1 and 2 and treats any other as no notice.
void OrvelPart::setFormNotification(int mode)
{
    d->formNoticeMode = mode;
}

int OrvelPart::formNotification() const
{
    return d->formNoticeMode;
}

QString OrvelPart::referrer() const
{
    return d->referrerText;
}

// An http referrer passes on to any page, an https one only when this part's URL is https too;
// other schemes, such as file, give an empty string.
QString OrvelPart::pageReferrer() const
{
    QUrl page(d->pageReferrerText);
    if (!page.isValid())
        return QString();
    const QString scheme = page.scheme();
    if (scheme == QLatin1String("http")
        || (scheme == QLatin1String("https") && url().scheme() == QLatin1String("https"))) {
        // Null strings remove the parts along with their "#" and "@" delimiters, so neither the
        // position in the page nor a login is passed on.
        page.setFragment(QString());
        page.setUserInfo(QString());
        return page.toString();
    }
    return QString();
}
