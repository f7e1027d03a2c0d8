// Link activation: where an activated link or a child frame's request goes (script, disk, a new
// window, a named frame, the same page or the host), and the check before a page leads the
// user somewhere.

#include "core/document_impl.h"
#include "dom-api/dom_node.h"
#include "html/html_document_impl.h"
#include "parser/tokenizer.h"
#include "part/child_frame.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "platform/rulo/zurl_authorized.h"
#include "platform/zi18n/zi18n.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "settings/orvel_logging.h"
#include "view/orvel_popup_gui_client.h"
#include "view/orvel_view.h"

namespace {

bool isSpecialTarget(const QString& target)
{
    return target == QLatin1String("_self") || target == QLatin1String("_top") || target == QLatin1String("_blank")
        || target == QLatin1String("_parent");
}

// Inserting replaces what the caller stored under these keys, so the request carries this part's
// own state. The switches are the words TRUE and FALSE since the map holds only strings.
void insertNavigationMetaData(Vessa::OpenUrlArguments& arguments, const OrvelPart* part, const PartInternals* d)
{
    QMap<QString, QString>& metaData = arguments.metaData();
    metaData.insert(
        QStringLiteral("main_frame_request"), part->parentPart() ? QStringLiteral("FALSE") : QStringLiteral("TRUE"));
    metaData.insert(QStringLiteral("ssl_parent_ip"), d->sslParentIp);
    metaData.insert(QStringLiteral("ssl_parent_cert"), d->sslParentCert);
    metaData.insert(QStringLiteral("PropagateHttpHeader"), QStringLiteral("true"));
    metaData.insert(QStringLiteral("ssl_was_in_use"), d->sslInUse ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    metaData.insert(QStringLiteral("ssl_activate_warnings"), QStringLiteral("TRUE"));
}

} // namespace

// The leading "::" below picks the free function; the plain name would find this member, which
// does not take three arguments.
void PartInternals::insertNavigationMetaData(Vessa::OpenUrlArguments& arguments) const
{
    ::insertNavigationMetaData(arguments, ownerPart, this);
}

// Returns true when the URL was passed on to a frame or the host, and false when it was refused,
// run as script, saved or reached by scrolling. The routes are tried in a fixed order and the
// first that returns wins, so moving one changes what a click with several modifiers does.
bool OrvelPart::urlSelected(const QString& urlText, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
    const QString& requestedTarget, const Vessa::OpenUrlArguments& givenArguments,
    const Vessa::BrowserArguments& givenBrowserArguments)
{
    // Local copies, because the steps below add metadata and a frame name that the caller must not
    // see.
    Vessa::OpenUrlArguments arguments = givenArguments;
    Vessa::BrowserArguments browserArguments = givenBrowserArguments;
    QString target = requestedTarget;
    // A link without a target takes the document's base target. The isHTMLDocument test is what
    // makes the cast valid. hasTarget is read afterwards, so a base target counts as a target from
    // here on.
    if (target.isEmpty() && d->documentImpl && d->documentImpl->isHTMLDocument())
        target = static_cast<DOM::HTMLDocumentImpl*>(d->documentImpl)->baseTarget().string();
    const bool hasTarget = !target.isEmpty();

    // Script is taken out before the URL is completed and checked. Its code goes to the target
    // frame, and the modifiers play no part.
    if (isJavascriptUrl(urlText)) {
        crossFrameExecuteScript(target, scriptCodeOfUrl(urlText));
        return false;
    }

    QUrl url = completeURL(urlText);
    if (urlText.isEmpty())
        url = url.adjusted(QUrl::RemoveFilename);
    if (!url.isValid())
        return false;
    if (isErrorUrl(url)) {
        qCWarning(orvelLoggingCategory) << "OrvelPart::urlSelected: a page may not open an error page";
        return false;
    }

    // Saving and new windows are for the user: a click a script made navigates as a plain one.
    if (!arguments.actionRequestedByUser())
        modifiers = Qt::NoModifier;

    // The "%1" stays open here and is filled by checkLinkSecurity, which also takes a non-empty
    // message as the sign to ask instead of refusing outright.
    const ZLocalizedString followMessage = zki18nd(ZLocalizedString::engineCatalog(),
        "<qt>This untrusted page links to<br /><b>%1</b>.<br />Do you want to follow the link?</qt>");
    const QString followButton = zi18n("Follow");

    // Tested before Shift, so Ctrl+Shift with the left button opens a window and does not save.
    if (modifiers & Qt::ControlModifier) {
        if (!checkLinkSecurity(url, followMessage, followButton))
            return false;
        emit d->browserExt->createNewWindow(url, arguments, browserArguments, Vessa::WindowArgs());
        return true;
    }

    // Only the left button saves; Shift with another button goes on to the lowered window further
    // down. The result is false because no navigation takes place.
    if (button == Qt::LeftButton && (modifiers & Qt::ShiftModifier)) {
        // Saving reads the target, so it is checked like following it.
        if (!checkLinkSecurity(url, followMessage, followButton))
            return false;
        QMap<QString, QString> metaData;
        metaData.insert(QStringLiteral("referrer"), referrer());
        saveLinkTarget(url, metaData);
        return false;
    }

    if (!checkLinkSecurity(url, followMessage, followButton))
        return false;

    // Set before the routes below split, since each one that sends a request passes these
    // arguments on.
    browserArguments.setFrameName(target);
    d->insertNavigationMetaData(arguments);

    if (hasTarget && !isSpecialTarget(target)) {
        orvel::ChildFrame* record = nullptr;
        OrvelPart* owner = d->lookupFrame(this, target, &record, false);
        // The frame is in this part's own list, so the part loads it directly. The referrer is
        // added here because the general step comes only after this return.
        if (owner == this && record) {
            arguments.metaData().insert(QStringLiteral("referrer"), referrer());
            requestObject(record, url, arguments, browserArguments);
            return true;
        }
        if (owner && record)
            owner->requestObject(record, url, arguments, browserArguments);
    }

    // A referrer that the caller already supplied is kept.
    if (!referrer().isEmpty() && !arguments.metaData().contains(QStringLiteral("referrer")))
        arguments.metaData().insert(QStringLiteral("referrer"), referrer());

    // Reached with Shift and a button other than the left one, as the left button has returned
    // above.
    if (modifiers & Qt::ShiftModifier) {
        Vessa::WindowArgs windowArgs;
        windowArgs.setLowerWindow(true);
        emit d->browserExt->createNewWindow(url, arguments, browserArguments, windowArgs);
        return true;
    }

    // Limited to links without a target or to "_self", because another target may mean a different
    // page than this one. It stands before closeUrl, so a jump inside a page that is still loading
    // does not stop the load.
    if (url.hasFragment() && (!hasTarget || target == QLatin1String("_self")) && d->isSamePageJump(url)) {
        d->jumpWithinPage(url, browserArguments.lockHistory());
        return false;
    }

    // Stops the running load only when the link has no target. A link with one may open elsewhere,
    // and this page then has to finish.
    if (!d->complete && !hasTarget)
        closeUrl();

    // Takes back the cursor set on the viewport, which would otherwise stay while the host opens
    // the new page.
    if (d->viewRef)
        d->viewRef->viewport()->unsetCursor();
    emit d->browserExt->openUrlRequest(url, arguments, browserArguments);
    return true;
}

// True means the caller may go on. With an empty message a refused link ends in an error box; with
// a message the user decides.
bool OrvelPart::checkLinkSecurity(const QUrl& linkUrl, const ZLocalizedString& message, const QString& button)
{
    // Without a document there is no linking page whose rights could be compared.
    if (!d->documentImpl)
        return true;
    if (ZUrlAuthorized::authorizeUrlAction(QStringLiteral("redirect"), url(), linkUrl))
        return true;

    // The boxes below run their own event loop, in which the tokenizer could go on and change the
    // document under the caller. The hold needs a name: an unnamed temporary would end with its
    // statement and resume the tokenizer before the box opens.
    const TokenizerHold hold(d->documentImpl);
    // Escaped because both texts are rich text, where markup in the URL would be rendered.
    const QString linkText = linkUrl.toDisplayString().toHtmlEscaped();
    if (message.isEmpty()) {
        ZMessageBox::error(nullptr,
            zi18n("<qt>Access by untrusted page to<br /><b>%1</b><br /> denied.</qt>", linkText),
            zi18n("Security Alert"), ZMessageBox::Notify);
        return false;
    }
    const ZMessageBox::ButtonCode answer = ZMessageBox::warningContinueCancel(nullptr,
        message.subs(linkText).toString(), zi18n("Security Warning"), ZGuiItem(button), ZStandardGuiItem::cancel(),
        QString(), ZMessageBox::Options(ZMessageBox::Notify | ZMessageBox::Dangerous));
    // Only an explicit Continue lets the link through; cancelling counts as no.
    return answer == ZMessageBox::Continue;
}

// Looks for the named frame from this part and, if askParent is set, up through the parents. A
// record is returned only when it is in this part's own list; the caller then starts the load
// itself.
orvel::ChildFrame* OrvelPart::recursiveFrameRequest(OrvelPart* callingPart, const QUrl& url,
    const Vessa::OpenUrlArguments& arguments, const Vessa::BrowserArguments& browserArguments, bool askParent)
{
    orvel::ChildFrame* record = nullptr;
    OrvelPart* owner = d->lookupFrame(callingPart, browserArguments.frameName(), &record, false);
    if (owner && record) {
        if (owner == this)
            return record;
        // A frame in another part's list is loaded by that part, since it owns the record, so
        // there is nothing to return.
        owner->requestObject(record, url, arguments, browserArguments);
        return nullptr;
    }
    OrvelPart* up = parentPart();
    if (up && askParent) {
        // callingPart is passed up unchanged, so the lookup at each level still judges access by
        // the part that asked first. A record returned from above belongs to up, which therefore
        // makes the request.
        if (orvel::ChildFrame* found = up->recursiveFrameRequest(callingPart, url, arguments, browserArguments, true))
            up->requestObject(found, url, arguments, browserArguments);
    }
    return nullptr;
}

void OrvelPart::slotChildURLRequest(
    const QUrl& url, const Vessa::OpenUrlArguments& arguments, const Vessa::BrowserArguments& browserArguments)
{
    // The signal comes from an object whose parent is the child part, so the child is found
    // through sender(). Called directly, the slot has no sender, and child, record and callingPart
    // are all null.
    QObject* child = sender() ? sender()->parent() : nullptr;
    orvel::ChildFrame* record = child ? frame(child) : nullptr;
    // Null as well for a child that is some other kind of part; its script requests are then
    // refused below.
    auto* callingPart = qobject_cast<OrvelPart*>(child);

    const QString urlText = url.toString();
    if (isJavascriptUrl(urlText)) {
        // Script a child asks for runs with this page's rights, so only a child this page could
        // script anyway may ask.
        if (callingPart && checkFrameAccess(callingPart)) {
            executeScript(DOM::Node(), scriptCodeOfUrl(urlText));
        } else {
            qCWarning(orvelLoggingCategory) << "OrvelPart::slotChildURLRequest: refused script from a child frame"
                                            << "of another origin";
        }
        return;
    }
    if (isErrorUrl(url)) {
        qCWarning(orvelLoggingCategory) << "OrvelPart::slotChildURLRequest: a frame may not open an error page";
        return;
    }

    // Lower case serves only the comparisons here. The frame lookup reads the name as written from
    // browserArguments.
    const QString name = browserArguments.frameName().toLower();
    // Used where the target has already been resolved to this part: "_parent" seen from the child
    // is this page. Keeping the name would let it be resolved a second time, one level too high.
    Vessa::BrowserArguments withoutName = browserArguments;
    withoutName.setFrameName(QString());
    const auto loadInRecord = [&](orvel::ChildFrame* target) {
        // Set before the request starts, so the flag is in place however soon the load ends.
        target->notifyOnLoad = true;
        requestObject(target, url, arguments, browserArguments);
    };

    if (name == QLatin1String("_top")) {
        emit d->browserExt->openUrlRequest(url, arguments, browserArguments);
    } else if (name == QLatin1String("_blank")) {
        emit d->browserExt->createNewWindow(url, arguments, browserArguments, Vessa::WindowArgs());
    } else if (name == QLatin1String("_parent")) {
        emit d->browserExt->openUrlRequest(url, arguments, withoutName);
    } else if (name == QLatin1String("_self") || name.isEmpty()) {
        // A frame or iframe that names itself or nothing loads in its own place; records of object
        // elements are kept out.
        if (record && record->kind != orvel::ChildFrame::KindObject) {
            loadInRecord(record);
            return;
        }
        // An embedded object that asks to load itself replaces the whole page.
        if (name == QLatin1String("_self"))
            emit d->browserExt->openUrlRequest(url, arguments, withoutName);
    } else if (orvel::ChildFrame* found = recursiveFrameRequest(callingPart, url, arguments, browserArguments, true)) {
        // The record is from this part's own list, as recursiveFrameRequest returns no other, so
        // loading it here is right.
        loadInRecord(found);
    } else {
        emit d->browserExt->openUrlRequest(url, arguments, browserArguments);
    }
}

// Makes no check of its own; urlSelected calls checkLinkSecurity first, and a new caller has to do
// the same. The metadata carries the referrer for the download.
void OrvelPart::saveLinkTarget(const QUrl& url, const QMap<QString, QString>& metaData)
{
    OrvelPopupGUIClient::saveURL(view(), zi18n("Save As"), url, metaData);
}
