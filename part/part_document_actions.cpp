// The document actions of the component: view source, page information, the saves, the SSL
// dialog, encodings and style-sheet sets, keeping them enabled as frames come and go, and the
// context menu asked for on a right click.

#include "core/document_impl.h"
#include "core/dom_string.h"
#include "core/element_impl.h"
#include "part/child_frame.h"
#include "part/document_info_form.h"
#include "part/orvel_page_cache.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "platform/rulo/zrun.h"
#include "platform/rulo/zssl_info_dialog.h"
#include "platform/vessa/part_manager.h"
#include "platform/zcoreaddons/zstring_handler.h"
#include "platform/zi18n/zi18n.h"
#include "platform/zwidgetsaddons/zselect_action.h"
#include "view/orvel_popup_gui_client.h"
#include "view/orvel_view.h"

#include <QCursor>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMetaObject>
#include <QMimeDatabase>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QTemporaryFile>
#include <QTreeWidget>

#include <sys/stat.h>

namespace {

// The part's page (or frame) as a private copy from the page cache, or the URL itself when
// the cache cannot give one. The copy lives in the cache's owner-only folder, which goes with
// the process, so a page fetched over a secure connection never sits in the shared temp folder.
QUrl sourceCopy(const QUrl& url, qint64 cacheId, const QString& extension, bool* isTemporary)
{
    *isTemporary = false;
    // Local files are already readable in place. For the rest the URL itself is the fallback when
    // the cache, its folder or a complete entry is lacking, and *isTemporary stays false.
    OrvelPageCache* cache = OrvelPageCache::instance();
    if (url.isLocalFile() || !cache || cache->folder().isEmpty() || !cache->entryComplete(cacheId))
        return url;
    QTemporaryFile file(cache->folder() + QStringLiteral("/XXXXXX") + extension);
    // The file has to outlive this object, since another program opens it by name. Removing it is
    // left to the caller, which learns through *isTemporary that there is a copy.
    file.setAutoRemove(false);
    if (!file.open())
        return url;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        // The inner block ends the stream before the file is closed; closing then writes out what
        // is still buffered, so the viewer finds the whole page.
        QDataStream stream(&file);
        cache->saveData(cacheId, &stream);
    }
    file.close();
    *isTemporary = true;
    return QUrl::fromLocalFile(file.fileName());
}

// Any value besides 1 and 2 reads as "Strict". Mode 0 has to be kept out by the caller, as
// slotViewPageInfo does.
QString parseModeText(int mode)
{
    switch (mode) {
    case 1:
        return zi18nc("HTML rendering mode (see https://en.wikipedia.org/wiki/Quirks_mode)", "Quirks");
    case 2:
        return zi18nc("HTML rendering mode (see https://en.wikipedia.org/wiki/Quirks_mode)", "Almost standards");
    default:
        return zi18nc("HTML rendering mode (see https://en.wikipedia.org/wiki/Quirks_mode)", "Strict");
    }
}

// Gives a URL that ends in a slash a name to save under: the path "/docs/" with ".html" becomes
// "/docs/index.html". One that already has a file name comes back unchanged.
QUrl withIndexFile(QUrl url, const QString& extension)
{
    if (url.fileName().isEmpty())
        url.setPath(url.path() + QStringLiteral("index") + extension);
    return url;
}

// Server-side scripts are turned into HTML by the server, whatever their extension says.
bool isServerScriptType(const QMimeType& type)
{
    static const char* const scripts[] = {"application/x-perl", "application/x-perl-module", "application/x-php",
        "application/x-python-bytecode", "application/x-python", "application/x-shellscript"};
    // inherits() also matches types derived from a listed one, so they need no entry of their own.
    for (const char* script : scripts)
        if (type.inherits(QLatin1String(script)))
            return true;
    return false;
}

} // namespace

// Makes one row for each line that splits into exactly a name and a value. "Content-Type:
// text/html" gives a row, while a status line such as "HTTP/1.1 200 OK" has no separator and gives
// none.
QList<QPair<QString, QString>> OrvelPart::parseHttpHeaders(const QString& headers)
{
    QList<QPair<QString, QString>> rows;
    // At least one space must follow the colon, so the colons within a time such as 10:20:30 do
    // not split the value.
    static const QRegularExpression separator(QStringLiteral(":[ ]+"));
    for (const QString& line : headers.split(QLatin1Char('\n'))) {
        const QStringList pieces = line.split(separator);
        if (pieces.size() == 2)
            rows.append({pieces.at(0), pieces.at(1)});
    }
    return rows;
}

// Supplies the suffix for temporary source copies and for index names when saving. Without a
// document it falls back to ".html".
QString OrvelPart::defaultExtension() const
{
    if (!d->documentImpl)
        return QStringLiteral(".html");
    if (!d->documentImpl->isHTMLDocument())
        return QStringLiteral(".xml");
    return d->documentImpl->htmlMode() == 2 ? QStringLiteral(".xhtml") : QStringLiteral(".html");
}

// For a local file the date is read from disk on the first call and kept in d->lastModifiedText,
// so a later change on disk does not show. For other URLs the text already stored is returned,
// which may be empty.
QString OrvelPart::lastModified() const
{
    if (d->lastModifiedText.isEmpty() && url().isLocalFile()) {
        const QDateTime modified = QFileInfo(url().toLocalFile()).lastModified();
        if (modified.isValid())
            d->lastModifiedText = QLocale::system().toString(modified.date(), QLocale::ShortFormat);
    }
    return d->lastModifiedText;
}

// Resolves the body's background attribute against the part's URL. An empty result means there is
// nothing to save, which slotSaveBackground relies on.
QUrl OrvelPart::backgroundURL() const
{
    if (!d->documentImpl || !d->documentImpl->isHTMLDocument() || !d->documentImpl->body())
        return QUrl();
    const QString relative = d->documentImpl->body()->getAttribute(DOM::DOMString("background")).string();
    // Without the attribute there is no background: resolving nothing would name the page itself.
    if (relative.trimmed().isEmpty())
        return QUrl();
    return url().resolved(QUrl(relative));
}

// Descends through the active parts of nested frame sets and returns the innermost. It starts at
// this part and moves on just to a non-null part, so the result is this part itself when it has no
// frames or none is active.
Vessa::ReadOnlyPart* OrvelPart::currentFrame() const
{
    Vessa::ReadOnlyPart* current = const_cast<OrvelPart*>(this);
    for (;;) {
        auto* engine = qobject_cast<OrvelPart*>(current);
        if (!engine || !engine->hasFrames() || !engine->d->partManagerRef)
            return current;
        auto* active = qobject_cast<Vessa::ReadOnlyPart*>(engine->d->partManagerRef->activePart());
        // A manager that reports the same part again would otherwise keep the loop going forever.
        if (!active || active == current)
            return current;
        current = active;
    }
}

// Just records of the frame kind count; d->frames can be non-empty while this is false.
bool OrvelPart::hasFrames() const
{
    for (const orvel::ChildFrame* record : qAsConst(d->frames))
        if (record->kind == orvel::ChildFrame::KindFrame)
            return true;
    return false;
}

void OrvelPart::slotViewDocumentSource()
{
    bool isTemporary = false;
    const QUrl source = sourceCopy(url(), d->pageCacheId, defaultExtension(), &isTemporary);
    // Deletion is asked for only when a copy was made; otherwise the URL is the page itself, which
    // may be the user's own local file.
    ZRun::runUrl(
        source, QStringLiteral("text/plain"), view(), isTemporary ? ZRun::DeleteTemporaryFiles : ZRun::NoFlags);
}

// The cache entry is taken from the frame's own private data, so this works just for engine
// frames. A part of another component is opened by its URL.
void OrvelPart::slotViewFrameSource()
{
    Vessa::ReadOnlyPart* frame = currentFrame();
    if (!frame)
        return;
    bool isTemporary = false;
    QUrl source = frame->url();
    if (auto* engineFrame = qobject_cast<OrvelPart*>(frame))
        source = sourceCopy(source, engineFrame->d->pageCacheId, defaultExtension(), &isTemporary);
    ZRun::runUrl(
        source, QStringLiteral("text/plain"), view(), isTemporary ? ZRun::DeleteTemporaryFiles : ZRun::NoFlags);
}

// Builds a non-modal window that outlives this call. It has no parent and deletes itself when
// closed, while the form object on the stack merely holds pointers to the widgets.
void OrvelPart::slotViewPageInfo()
{
    auto* dialog = new QDialog(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("Orvel Page Info Dialog"));
    dialog->resize(550, 519);
    orvel::DocumentInfoForm form;
    form.setupUi(dialog);
    form.titleLabel->setObjectName(QStringLiteral("titleLabel"));
    form.titleValue->setObjectName(QStringLiteral("_title"));
    form.urlLabel->setObjectName(QStringLiteral("urlLabel"));
    form.urlValue->setObjectName(QStringLiteral("_url"));
    form.lastModifiedLabel->setObjectName(QStringLiteral("_lmLabel"));
    form.lastModifiedValue->setObjectName(QStringLiteral("_lastModified"));
    form.encodingLabel->setObjectName(QStringLiteral("_eLabel"));
    form.encodingValue->setObjectName(QStringLiteral("_encoding"));
    form.renderModeLabel->setObjectName(QStringLiteral("_modeLabel"));
    form.renderModeValue->setObjectName(QStringLiteral("_mode"));
    form.headersTree->setObjectName(QStringLiteral("_headers"));

    // Just an HTML document inside a parent part gets the frame title; otherwise the title from
    // the form stands.
    if (parentPart() && d->documentImpl && d->documentImpl->isHTMLDocument())
        dialog->setWindowTitle(zi18n("Frame Information"));

    form.titleValue->setText(d->documentImpl ? d->documentImpl->title().string().trimmed() : QString());

    // The page's text goes into rich-text labels: escape it so that a URL cannot add markup.
    const QString target = url().toString().toHtmlEscaped();
    // The link keeps the full address, while the visible text is squeezed to 80 characters.
    // Squeezing comes before escaping, so that an entity such as "&amp;" is not cut in half.
    QString urlText = QStringLiteral("<a href=\"%1\">%2</a>")
                          .arg(target, ZStringHandler::csqueeze(url().toDisplayString(), 80).toHtmlEscaped());
    if (!d->pageServices.isEmpty())
        urlText += QStringLiteral("&nbsp;&nbsp;&nbsp;")
            + zi18n("<a href=\"%1\">[Properties]</a>", d->pageServices.toHtmlEscaped());
    form.urlValue->setText(urlText);
    form.urlValue->setOpenExternalLinks(true);
    form.urlValue->setTextInteractionFlags(Qt::TextBrowserInteraction);

    // Hides the label together with its value when there is no text, so the dialog shows no empty
    // rows.
    const auto showRow = [](QLabel* label, QLabel* value, const QString& text) {
        value->setText(text);
        label->setBuddy(value);
        label->setVisible(!text.isEmpty());
        value->setVisible(!text.isEmpty());
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    };
    showRow(form.lastModifiedLabel, form.lastModifiedValue, lastModified());
    showRow(form.encodingLabel, form.encodingValue, encoding());
    const int mode = d->documentImpl ? d->documentImpl->parseMode() : 0;
    // Mode 0, which also stands in for a missing document, gives an empty text and so hides the
    // row.
    showRow(form.renderModeLabel, form.renderModeValue, mode ? parseModeText(mode) : QString());
    form.titleLabel->setBuddy(form.titleValue);
    form.urlLabel->setBuddy(form.urlValue);

    form.headersTree->setSelectionMode(QAbstractItemView::NoSelection);
    form.headersTree->setAllColumnsShowFocus(true);
    // Each item is owned by the tree it is created in, so it is not deleted here.
    for (const auto& row : parseHttpHeaders(d->httpHeaders))
        new QTreeWidgetItem(form.headersTree, {row.first, row.second});

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("_close"));
    // The Close button reports through rejected, so this is the signal that has to close the
    // dialog.
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::accept);
    dialog->layout()->addWidget(buttons);
    QWidget::setTabOrder(close, form.urlValue);
    QWidget::setTabOrder(form.urlValue, form.headersTree);
    dialog->show();
}

// Sends the page's referrer along with the request for the image. Without a background the slot
// does nothing, even if it is triggered while its action is still enabled.
void OrvelPart::slotSaveBackground()
{
    if (backgroundURL().isEmpty())
        return;
    QMap<QString, QString> metaData;
    metaData.insert(QStringLiteral("referrer"), referrer());
    OrvelPopupGUIClient::saveURL(view(), zi18n("Save Background Image As"), backgroundURL(), metaData);
}

// Passes the page's cache id with the URL, and a URL without a file name is given one for the
// save.
void OrvelPart::slotSaveDocument()
{
    OrvelPopupGUIClient::saveURL(view(), zi18n("Save As"), withIndexFile(url(), defaultExtension()),
        QMap<QString, QString>(), QStringLiteral("text/html"), d->pageCacheId);
}

void OrvelPart::slotSaveFrame()
{
    Vessa::ReadOnlyPart* frame = currentFrame();
    if (!frame)
        return;
    OrvelPopupGUIClient::saveURL(view(), zi18n("Save Frame As"), withIndexFile(frame->url(), defaultExtension()),
        QMap<QString, QString>(), QStringLiteral("text/html"), 0);
}

// The pieces are PEM texts joined by the character U+0001, and empty ones are skipped, so a
// trailing separator adds no certificate. PEM is plain ASCII, so toLatin1 loses nothing. An empty
// text gives an empty chain.
QList<QSslCertificate> OrvelPart::parseSslPeerChain(const QString& text)
{
    QList<QSslCertificate> chain;
    for (const QString& piece : text.split(QChar(0x0001), Qt::SkipEmptyParts)) {
        const QSslCertificate certificate(piece.toLatin1(), QSsl::Pem);
        chain.append(certificate);
        // A damaged piece ends the chain; what was read before it is still shown.
        if (certificate.isNull())
            break;
    }
    return chain;
}

void OrvelPart::slotSecurity()
{
    // exec() blocks until the dialog is closed, which is why it can live on the stack. The cipher
    // sizes are stored as text, and one that is no number is passed as 0.
    ZSslInfoDialog dialog(nullptr);
    dialog.setSslInfo(parseSslPeerChain(d->sslPeerChain), d->sslPeerIp, url().host(), d->sslProtocolVersion,
        d->sslCipher, d->sslCipherUsedBits.toInt(), d->sslCipherBits.toInt(),
        ZSslInfoDialog::errorsFromString(d->sslCertErrors));
    dialog.exec();
}

// The detection language is reset before the user's choice is applied, so that the two do not
// stand side by side.
void OrvelPart::slotSetEncoding(const QString& name)
{
    d->detectionLanguage = 0;
    setEncoding(name, true);
}

// Entry 0 of the list stands for no particular set and is stored as an empty name; for the other
// entries the text itself is the name of the set.
void OrvelPart::slotUseStylesheet()
{
    if (!d->documentImpl || !d->useStylesheetAction)
        return;
    const bool chosen = d->useStylesheetAction->currentItem() != 0;
    d->usedSheetSet = chosen ? d->useStylesheetAction->currentText() : QString();
    // The document asks for the chosen set through selectedStyleSheetSet.
    setSelectedStyleSheetSet(d->usedSheetSet);
    // Has to follow the assignment, because rebuilding the selector is what reads the new choice.
    d->documentImpl->updateStyleSelector();
}

// Brings the actions in line with the frames and the document. It has to be called again when
// these change, as slotActiveFrameChanged does. Each action is tested first, since it may not
// exist.
void OrvelPart::updateActions()
{
    const bool frames = hasFrames();
    if (d->viewFrameSourceAction)
        d->viewFrameSourceAction->setEnabled(frames);
    if (d->saveFrameAction)
        d->saveFrameAction->setEnabled(frames);
    if (d->findAction)
        d->findAction->setText(frames ? zi18n("&Find in Frame...") : zi18n("&Find..."));

    // Without frames, searching works on this part and there is no frame to print. With frames,
    // both depend on the current one: searching and selecting need an engine part, and printing
    // needs an extension with a print() slot, the same test slotPrintFrame makes.
    bool findEnabled = true;
    bool printFrameEnabled = false;
    if (frames) {
        Vessa::ReadOnlyPart* frame = currentFrame();
        findEnabled = qobject_cast<OrvelPart*>(frame) != nullptr;
        Vessa::BrowserExtension* extension = frame ? Vessa::BrowserExtension::childObject(frame) : nullptr;
        printFrameEnabled = extension && extension->metaObject()->indexOfSlot("print()") != -1;
    }
    if (d->findAction)
        d->findAction->setEnabled(findEnabled);
    if (d->selectAllAction)
        d->selectAllAction->setEnabled(findEnabled);
    if (d->printFrameAction)
        d->printFrameAction->setEnabled(printFrameEnabled);

    if (d->saveBackgroundAction) {
        DOM::ElementImpl* body
            = d->documentImpl && d->documentImpl->isHTMLDocument() ? d->documentImpl->body() : nullptr;
        // Stays disabled while the part is being cleared, even if the old body still names a
        // background.
        d->saveBackgroundAction->setEnabled(
            body && !d->clearing && !body->getAttribute(DOM::DOMString("background")).string().isEmpty());
    }
    if (d->debugScriptAction)
        d->debugScriptAction->setEnabled(d->selfFrame && d->selfFrame->scriptProxy);
}

// Picks the type announced for the context menu. No link means the menu is for the page, so it is
// HTML.
QString OrvelPart::popupMimeType(const QUrl& linkUrl)
{
    if (linkUrl.isEmpty())
        return QStringLiteral("text/html");
    const QMimeDatabase database;
    // A local file can be examined on disk, so its type does not rest on the name alone.
    if (linkUrl.isLocalFile())
        return database.mimeTypeForUrl(linkUrl).name();
    // For a remote link the name is the only clue, and it counts just without query or fragment:
    // "photo.png" gives image/png, while "photo.png?size=2" falls through to HTML. Unknown
    // extensions and server scripts such as "index.php" do too.
    if (!linkUrl.fileName().isEmpty() && !linkUrl.hasFragment() && !linkUrl.hasQuery()) {
        const QMimeType guess = database.mimeTypeForFile(linkUrl.fileName(), QMimeDatabase::MatchExtension);
        if (guess.isValid() && !guess.isDefault() && !isServerScriptType(guess))
            return guess.name();
    }
    return QStringLiteral("text/html");
}

// Asks the host for a context menu, then announces the same click through this part's own signal.
// With a link the menu describes that link; without one it describes the top-level page, even when
// the click was in a frame.
void OrvelPart::popupMenu(const QString& linkUrl)
{
    OrvelPart* top = topLevelPart();
    QUrl popupUrl;
    QString popupReferrer;
    Vessa::BrowserArguments browserArguments;
    Vessa::BrowserExtension::PopupFlags flags;
    QUrl link;

    if (!linkUrl.isEmpty()) {
        link = completeURL(linkUrl);
        popupUrl = link;
        popupReferrer = referrer();
        const QString target = d->pressedLinkTarget;
        const QString lowered = target.toLower();
        // The reserved names _top, _self and _parent point to existing frames and need no new
        // window. For _blank, or a name such as "news" that no frame under the top part bears, the
        // link is marked to open in a new one.
        if (!target.isEmpty() && lowered != QLatin1String("_top") && lowered != QLatin1String("_self")
            && lowered != QLatin1String("_parent")) {
            if (lowered == QLatin1String("_blank") || !top->frameExists(target))
                browserArguments.setForcesNewWindow(true);
        }
        flags = Vessa::BrowserExtension::PopupFlags(0x8c);
    } else {
        popupUrl = top->url();
        popupReferrer = top->pageReferrer();
        flags = hasSelection() ? Vessa::BrowserExtension::PopupFlags(0x20) : Vessa::BrowserExtension::PopupFlags(0x0d);
    }

    // The guarded pointer turns null if the client is destroyed while the menu signal is being
    // handled.
    QPointer<OrvelPopupGUIClient> client = new OrvelPopupGUIClient(this, link);

    Vessa::OpenUrlArguments arguments;
    arguments.metaData().insert(QStringLiteral("referrer"), popupReferrer);
    arguments.setMimeType(popupMimeType(link));

    const QPoint position = QCursor::pos();
    if (d->browserExt) {
        // The mode describes the target as a regular file, whatever the URL points to.
        emit d->browserExt->popupMenu(position, popupUrl, static_cast<mode_t>(S_IFREG), arguments, browserArguments,
            flags, client->namedActionLists());
    }

    // The part's members are touched again just if the client survived, since whatever destroyed
    // it may have taken this part along.
    if (client) {
        delete client.data();
        emit popupMenu(linkUrl, position);
        // Forgotten after the signal, so that a later menu does not pick up this link's target.
        d->pressedLinkUrl.clear();
        d->pressedLinkTarget.clear();
    }
}
