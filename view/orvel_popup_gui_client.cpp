/*
 * Builds the context menu for what lies under the mouse and carries out the commands chosen from
 * it. The constructor decides once which actions exist, from the selection, the link URL, the node
 * under the mouse and the part's place in a frame, and sorts them into named lists. What it finds
 * on the way is kept in Private, where the slots read it later. Saving runs from a slot through
 * saveURL, which settles the destination, to transferUrl, which picks the means of transfer.
 * Opening in another window, tab or frame goes out as a signal of the part's browser extension.
 */
#include "view/orvel_popup_gui_client.h"

#include "core/dom_string.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "html/html_image_element_impl.h"
#include "loader/cached_image.h"
#include "part/child_frame.h"
#include "part/orvel_page_cache.h"
#include "part/orvel_part.h"
#include "platform/rulo/file_move_job.h"
#include "platform/rulo/zuri_filter.h"
#include "platform/vessa/browser_run.h"
#include "platform/zconfig/zconfig_group.h"
#include "platform/zconfig/zshared_config.h"
#include "platform/zconfigwidgets/zstandard_action.h"
#include "platform/zcoreaddons/zstring_handler.h"
#include "platform/zi18n/zi18n.h"
#include "platform/zservice/ztool_invocation.h"
#include "platform/zwidgetsaddons/zaction_menu.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "platform/zwidgetsaddons/zstandard_gui_item.h"
#include "platform/zxmlgui/zaction_collection.h"
#include "rendering/render_image.h"
#include "settings/orvel_global.h"
#include "settings/orvel_logging.h"
#include "settings/orvel_settings.h"
#include "view/orvel_view.h"

#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QInputDialog>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// One hook shared by all instances. It starts out empty, which saveURL takes to mean that the real
// file dialog is to be shown.
OrvelPopupGUIClient::SaveDialogHook& saveDialogHook()
{
    static OrvelPopupGUIClient::SaveDialogHook hook;
    return hook;
}

// Only what a user would type into a location bar is offered for opening: page text naming a
// script or inline-data URL must not become a one-click way to run the page's own code.
bool isOpenableScheme(const QUrl& url)
{
    static const QStringList schemes
        = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"), QStringLiteral("file")};
    return schemes.contains(url.scheme().toLower());
}

// The result is never longer than 18 characters: a text of 18 is shown whole, one of 19 becomes
// its first 15 plus three dots. It is for the label only; openSelection reads the full text again.
QString shownSelectionUrl(const QString& text)
{
    return text.length() > 18 ? text.left(15) + QStringLiteral("...") : text;
}

// The cached copy goes straight to a local file; a remote destination gets it through a
// temporary file moved there. False when no file could be opened, so the caller fetches instead.
bool saveFromPageCache(const QUrl& destination, long cacheId)
{
    OrvelPageCache* cache = OrvelPageCache::instance();
    if (!cache || !cache->entryComplete(cacheId))
        return false;
    if (destination.isLocalFile()) {
        // QSaveFile writes to a temporary file and replaces the destination only in commit(), so
        // an existing file keeps its old contents until all data is written. A failed commit also
        // returns false, and transferUrl then goes on to the next means of transfer.
        QSaveFile file(destination.toLocalFile());
        if (!file.open(QIODevice::WriteOnly))
            return false;
        QDataStream stream(&file);
        cache->saveData(cacheId, &stream);
        return file.commit();
    }
    QTemporaryFile file;
    if (!file.open())
        return false;
    // The move job works on the file by name, so the file has to outlast this object, whose
    // destructor would otherwise delete it.
    file.setAutoRemove(false);
    {
        QDataStream stream(&file);
        cache->saveData(cacheId, &stream);
    }
    // Closing flushes what is still buffered, so the job finds the complete data under the file
    // name. The true returned below means that the move was handed over, not that it has finished.
    file.close();
    Rulo::file_move(QUrl::fromLocalFile(file.fileName()), destination, -1, Rulo::Overwrite);
    return true;
}

// True when the configured download manager took the transfer. The program gets the two URLs
// as separate arguments, never through a shell, so nothing in a page-chosen URL can act as
// shell syntax; user names and passwords stay off the command line other local users can read.
bool startDownloadManager(const QUrl& url, const QUrl& destination)
{
    if (url.isLocalFile())
        return false;
    ZSharedConfig::Ptr config = ZSharedConfig::openConfig(
        QStringLiteral("brovanrc"), ZConfig::NoGlobals, QStandardPaths::GenericConfigLocation);
    ZConfigGroup group(config, QStringLiteral("HTML Settings"));
    const QString manager = group.readPathEntry(QStringLiteral("DownloadManager"), QString());
    if (manager.isEmpty())
        return false;
    const QString program = QStandardPaths::findExecutable(manager);
    // A configured program that cannot be found is reported once: its entry is blanked and synced,
    // so later transfers leave at the isEmpty test above without a message. The false result lets
    // the current transfer go on by the ordinary way.
    if (program.isEmpty()) {
        ZMessageBox::detailedError(nullptr,
            zi18n("The Download Manager (%1) could not be found in your $PATH ", manager),
            zi18n("Try to reinstall it  \n\nThe integration with Brovan will be disabled."));
        group.writeEntry(QStringLiteral("DownloadManager"), QString());
        group.sync();
        return false;
    }
    const QStringList arguments = {url.toString(QUrl::RemoveUserInfo), destination.toString(QUrl::RemoveUserInfo)};
    if (!QProcess::startDetached(program, arguments))
        qCWarning(orvelLoggingCategory) << "The download manager" << program << "did not start";
    return true;
}

// Fills both the clipboard and the mouse selection, so the URL can be pasted either way. A null
// pixmap means that only the URL is offered; otherwise the receiving program can choose between
// URL and image.
void putOnClipboard(const QUrl& url, const QPixmap& pixmap)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    const QUrl safeUrl = url.adjusted(QUrl::RemovePassword);
    for (QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        // The clipboard takes ownership of the data object it is given, so each mode needs one of
        // its own; sharing one would leave two owners.
        auto* data = new QMimeData;
        data->setUrls({safeUrl});
        if (!pixmap.isNull())
            data->setImageData(pixmap.toImage());
        clipboard->setMimeData(data, mode);
    }
}

} // namespace

class OrvelPopupGUIClient::Private {
public:
    // Turns null when the part is destroyed. The slots can run long after the constructor, so they
    // test it before calling into the part.
    QPointer<OrvelPart> part;
    QUrl linkUrl;
    QUrl imageUrl;
    QPixmap pixmap;
    QString suggestedFileName;
    ZActionCollection* actionCollection = nullptr;
    ActionLists actionLists;
};

// Sets up the whole menu in one go; nothing is added or removed later. The groups are not
// exclusive: an image inside a link gets link actions and image actions, and a selection adds the
// edit actions to either. The client is a child of the part and goes away with it at the latest.
OrvelPopupGUIClient::OrvelPopupGUIClient(OrvelPart* part, const QUrl& linkUrl)
    : QObject(part)
    , d(new Private)
{
    d->part = part;
    d->linkUrl = linkUrl;
    d->actionCollection = new ZActionCollection(this);

    const bool hasSelection = part->hasSelection();
    const bool isLink = !linkUrl.isEmpty();

    DOM::NodeImpl* node = part->view() ? part->view()->nodeUnderMouse() : nullptr;
    // The node may be a text node, so the cast is made only after isElementNode. Without a view or
    // an element the pointer is null and isImage stays false, which is what allows the image block
    // further down to use element unchecked.
    DOM::ElementImpl* element = node && node->isElementNode() ? static_cast<DOM::ElementImpl*>(node) : nullptr;
    DOM::HTMLImageElementImpl* imageElement = nullptr;
    bool isImage = false;
    if (element && element->id() == DOM::ID_IMG) {
        isImage = true;
        imageElement = static_cast<DOM::HTMLImageElementImpl*>(element);
        // The renderer can be missing or of another kind, hence the checked cast. A name found
        // here takes precedence over the one in the URL, both in the "View Image" label and as the
        // proposal when saving.
        auto* renderImage = dynamic_cast<orvel::RenderImage*>(element->renderer());
        if (renderImage && renderImage->cachedImage())
            d->suggestedFileName = renderImage->cachedImage()->suggestedFilename();
    } else if (element && element->id() == DOM::ID_INPUT
        && !element->getAttribute(DOM::DOMString("src")).string().isEmpty()) {
        // An input element with a src counts as an image, but imageElement stays null. No pixmap
        // is fetched for it, so "Copy Image" is disabled and "Copy Image Location" is offered in
        // its place.
        isImage = true;
    }

    if (hasSelection) {
        QList<QAction*> editActions;
        QAction* copy = ZStandardAction::copy(nullptr, nullptr, this);
        copy->setText(zi18n("&Copy Text"));
        OrvelPartBrowserExtension* extension = part->browserExtension();
        if (extension) {
            // With the extension as context object, Qt drops the connection when the extension is
            // destroyed, so the captured pointer is not used after that.
            connect(copy, &QAction::triggered, extension, [extension] { extension->copy(); });
            copy->setEnabled(extension->isActionEnabled("copy"));
        }
        d->actionCollection->addAction(QStringLiteral("copy"), copy);
        editActions.append(copy);
        if (QAction* selectAll = part->actionCollection()->action(QStringLiteral("selectAll")))
            editActions.append(selectAll);
        editActions += addSearchProviderActions();

        const QString urlText = selectedTextForUrl();
        const QUrl selectionUrl(urlText);
        // A single selected word would also pass as a valid, relative QUrl, so the text must
        // contain "://" before the entry is offered. The scheme check then narrows this to the few
        // schemes meant for opening.
        if (urlText.contains(QLatin1String("://")) && selectionUrl.isValid() && isOpenableScheme(selectionUrl)) {
            QAction* open = addAction(QStringLiteral("openSelection"), zi18n("Open '%1'", shownSelectionUrl(urlText)),
                &OrvelPopupGUIClient::openSelection);
            open->setIcon(QIcon::fromTheme(QStringLiteral("window-new")));
            editActions.append(open);
        }
        editActions.append(addSeparator());
        d->actionLists.insert(QStringLiteral("editactions"), editActions);
    }

    if (isLink) {
        QList<QAction*> linkActions;
        if (linkUrl.scheme() == QLatin1String("mailto")) {
            linkActions.append(addAction(QStringLiteral("copylinklocation"), zi18n("&Copy Email Address"),
                &OrvelPopupGUIClient::slotCopyLinkLocation));
        } else {
            linkActions.append(addAction(
                QStringLiteral("savelinkas"), zi18n("&Save Link As..."), &OrvelPopupGUIClient::slotSaveLinkAs));
            linkActions.append(addAction(QStringLiteral("copylinklocation"), zi18n("&Copy Link Address"),
                &OrvelPopupGUIClient::slotCopyLinkLocation));
        }
        d->actionLists.insert(QStringLiteral("linkactions"), linkActions);
    }

    QList<QAction*> partActions;
    const bool adFilter = OrvelGlobal::defaultHTMLSettings()->isAdFilterEnabled();
    // Frame commands appear only for a part that has a parent part, and not while text is
    // selected. They act on this part, the frame itself, and not on the page around it.
    if (!hasSelection && part->parentPart()) {
        auto* menu = new ZActionMenu(zi18nc("@title:menu HTML frame/iframe", "Frame"), this);
        d->actionCollection->addAction(QStringLiteral("frame"), menu);
        QAction* inWindow = addAction(
            QStringLiteral("frameinwindow"), zi18n("Open in New &Window"), &OrvelPopupGUIClient::slotFrameInWindow);
        inWindow->setIcon(QIcon::fromTheme(QStringLiteral("window-new")));
        menu->addAction(inWindow);
        menu->addAction(addAction(
            QStringLiteral("frameintop"), zi18n("Open in &This Window"), &OrvelPopupGUIClient::slotFrameInTop));
        QAction* inTab
            = addAction(QStringLiteral("frameintab"), zi18n("Open in &New Tab"), &OrvelPopupGUIClient::slotFrameInTab);
        inTab->setIcon(QIcon::fromTheme(QStringLiteral("tab-new")));
        menu->addAction(inTab);
        menu->addAction(addSeparator());
        menu->addAction(
            addAction(QStringLiteral("reloadframe"), zi18n("Reload Frame"), &OrvelPopupGUIClient::slotReloadFrame));
        auto* printFrame
            = new QAction(QIcon::fromTheme(QStringLiteral("document-print-frame")), zi18n("Print Frame..."), this);
        if (OrvelPartBrowserExtension* extension = part->browserExtension())
            connect(printFrame, &QAction::triggered, extension, [extension] { extension->print(); });
        d->actionCollection->addAction(QStringLiteral("printFrame"), printFrame);
        menu->addAction(printFrame);
        auto* saveFrame = new QAction(zi18n("Save &Frame As..."), this);
        // This and the next two connections name their slots as strings, which Qt looks up at run
        // time. Renaming such a slot in the part still compiles; the connection then fails with
        // only a warning, and the menu entry does nothing.
        connect(saveFrame, SIGNAL(triggered()), part, SLOT(slotSaveFrame()));
        d->actionCollection->addAction(QStringLiteral("saveFrame"), saveFrame);
        menu->addAction(saveFrame);
        auto* viewSource = new QAction(zi18n("View Frame Source"), this);
        connect(viewSource, SIGNAL(triggered()), part, SLOT(slotViewDocumentSource()));
        d->actionCollection->addAction(QStringLiteral("viewFrameSource"), viewSource);
        menu->addAction(viewSource);
        auto* viewInfo = new QAction(zi18n("View Frame Information"), this);
        connect(viewInfo, SIGNAL(triggered()), part, SLOT(slotViewPageInfo()));
        d->actionCollection->addAction(QStringLiteral("viewFrameInfo"), viewInfo);
        menu->addAction(viewInfo);
        menu->addAction(addSeparator());
        // The parent keeps a record for each child part, and its kind tells an inline frame from a
        // frame of a frameset. Blocking is offered for the inline kind only, and only while the ad
        // filter is on.
        const orvel::ChildFrame* record = part->parentPart()->frame(part);
        if (adFilter && record && record->kind == orvel::ChildFrame::KindIFrame) {
            menu->addAction(addAction(
                QStringLiteral("blockiframe"), zi18n("Block IFrame..."), &OrvelPopupGUIClient::slotBlockIFrame));
        }
        partActions.append(menu);
    }

    if (isImage) {
        d->imageUrl = part->completeURL(element->getAttribute(DOM::DOMString("src")).string());
        // Until the image has loaded completely the pixmap stays null. This is decided when the
        // menu is built: an image that finishes loading while the menu is open does not enable
        // "Copy Image".
        if (imageElement && imageElement->complete())
            d->pixmap = imageElement->currentPixmap();
        partActions.append(
            addAction(QStringLiteral("saveimageas"), zi18n("Save Image As..."), &OrvelPopupGUIClient::slotSaveImageAs));
        partActions.append(
            addAction(QStringLiteral("sendimage"), zi18n("Send Image..."), &OrvelPopupGUIClient::slotSendImage));
        QAction* copyImage
            = addAction(QStringLiteral("copyimage"), zi18n("Copy Image"), &OrvelPopupGUIClient::slotCopyImage);
        copyImage->setEnabled(!d->pixmap.isNull());
        partActions.append(copyImage);
        if (d->pixmap.isNull()) {
            partActions.append(addAction(QStringLiteral("copyimagelocation"), zi18n("Copy Image Location"),
                &OrvelPopupGUIClient::slotCopyImageLocation));
        }
        QString name = d->suggestedFileName;
        if (name.isEmpty()) {
            // With no suggested name the label uses the last part of the URL's path plus any
            // query, such as "pic.png?w=200", squeezed to 25 characters. Squeezing has to come
            // before the "&" is doubled below, or the doubled marks would count towards the length
            // and a pair could be cut in two.
            name = d->imageUrl.fileName();
            if (d->imageUrl.hasQuery())
                name += QLatin1Char('?') + d->imageUrl.query();
            name = ZStringHandler::csqueeze(name, 25);
        }
        // A menu takes "&" for a shortcut marker; doubled it shows as itself.
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        partActions.append(addAction(
            QStringLiteral("viewimage"), zi18n("View Image (%1)", name), &OrvelPopupGUIClient::slotViewImage));
        if (adFilter) {
            partActions.append(
                addAction(QStringLiteral("blockimage"), zi18n("Block Image..."), &OrvelPopupGUIClient::slotBlockImage));
            // slotBlockHost builds its rule from exactly these two parts without asking the user,
            // so the entry is left out when either is empty, as the host is for a local file or
            // inline data.
            if (!d->imageUrl.host().isEmpty() && !d->imageUrl.scheme().isEmpty()) {
                partActions.append(addAction(QStringLiteral("blockhost"),
                    zi18n("Block Images From %1", d->imageUrl.host()), &OrvelPopupGUIClient::slotBlockHost));
            }
        }
        partActions.append(addSeparator());
    }

    // Left out only for a link without an image. On a plain page background it is offered too,
    // since the command stops the animations of the whole part.
    if (isImage || !isLink) {
        partActions.append(addAction(
            QStringLiteral("stopanimations"), zi18n("Stop Animations"), &OrvelPopupGUIClient::slotStopAnimations));
        partActions.append(addSeparator());
    }

    // Commands for the whole document come only when neither text nor a link was hit. Over an
    // image the source entry remains but the encoding entry is dropped. Both actions belong to the
    // part's own collection and are merely listed here, so an absent one is skipped.
    if (!hasSelection && !isLink) {
        if (QAction* viewSource = part->actionCollection()->action(QStringLiteral("viewDocumentSource")))
            partActions.append(viewSource);
        if (!isImage) {
            if (QAction* setEncoding = part->actionCollection()->action(QStringLiteral("setEncoding")))
                partActions.append(setEncoding);
        }
    }

    // A group without actions gets no key at all, here as with the edit and link lists, so a
    // reader of namedActionLists has to expect missing names.
    if (!partActions.isEmpty())
        d->actionLists.insert(QStringLiteral("partactions"), partActions);
}

// The collection is a child of this object, but deleting it here is sound: a deleted QObject takes
// itself off its parent's list, so the base destructor does not delete it again. It has to go
// before d, which holds the only pointer to it.
OrvelPopupGUIClient::~OrvelPopupGUIClient()
{
    delete d->actionCollection;
    delete d;
}

OrvelPopupGUIClient::ActionLists OrvelPopupGUIClient::namedActionLists() const
{
    return d->actionLists;
}

ZActionCollection* OrvelPopupGUIClient::actionCollection() const
{
    return d->actionCollection;
}

// Creates an action wired to a slot of this class. The client owns it as its parent, and the
// collection makes it available under its name; adding it to a list or menu is left to the caller.
QAction* OrvelPopupGUIClient::addAction(const QString& name, const QString& text, void (OrvelPopupGUIClient::*slot)())
{
    auto* action = new QAction(text, this);
    connect(action, &QAction::triggered, this, slot);
    d->actionCollection->addAction(name, action);
    return action;
}

// Separators are children of the collection and so go away with it. They are not registered under
// a name, as nothing needs to look them up.
QAction* OrvelPopupGUIClient::addSeparator()
{
    auto* separator = new QAction(d->actionCollection);
    separator->setSeparator(true);
    return separator;
}

// Joins a URL that was selected across several lines: each run of line breaks is removed together
// with the blanks around it, so "exam", a line break, two blanks and "ple" give "example". Blanks
// within a line stay. Without a part the result is empty.
QString OrvelPopupGUIClient::selectedTextForUrl() const
{
    QString text = d->part ? d->part->simplifiedSelectedText() : QString();
    text.remove(QRegularExpression(QStringLiteral("[\\s]*\\n+[\\s]*")));
    return text;
}

// Called only from the constructor, where the part has just been set, so it is used without a
// test. Unlike selectedTextForUrl, line breaks become blanks here, since words on separate lines
// must stay separate in a search. Blank text, or text the filter does not accept, yields no
// actions.
QList<QAction*> OrvelPopupGUIClient::addSearchProviderActions()
{
    QList<QAction*> actions;
    QString text = d->part->simplifiedSelectedText();
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text = text.trimmed();
    if (text.isEmpty())
        return actions;

    ZUriFilterData data(text);
    data.setAlternateSearchProviders({QStringLiteral("google"), QStringLiteral("google_groups"),
        QStringLiteral("google_news"), QStringLiteral("webster"), QStringLiteral("dmoz"), QStringLiteral("wikipedia")});
    data.setAlternateDefaultSearchProvider(QStringLiteral("google"));
    if (!ZUriFilter::self()->filterSearchUri(data, ZUriFilter::NormalTextFilter))
        return actions;

    // The shortened text is for the labels only; the queries are built from data, which holds the
    // full text.
    const QString squeezed = ZStringHandler::rsqueeze(text, 21);
    OrvelPartBrowserExtension* extension = d->part->browserExtension();
    auto connectSearch = [extension](QAction* action) {
        // The extension's search slot reads the query from the sending action's data.
        if (extension)
            QObject::connect(action, SIGNAL(triggered()), extension, SLOT(searchProvider()));
    };

    auto* defaultSearch = new QAction(
        QIcon::fromTheme(data.iconName()), zi18n("Search for '%1' with %2", squeezed, data.searchProvider()), this);
    defaultSearch->setData(data.uri());
    connectSearch(defaultSearch);
    d->actionCollection->addAction(QStringLiteral("defaultSearchProvider"), defaultSearch);
    actions.append(defaultSearch);

    const QStringList preferred = data.preferredSearchProviders();
    if (!preferred.isEmpty()) {
        auto* menu = new ZActionMenu(zi18n("Search for '%1' with", squeezed), this);
        d->actionCollection->addAction(QStringLiteral("searchProviderList"), menu);
        for (const QString& provider : preferred) {
            // The default provider already has its own entry above the submenu, so it is not
            // listed a second time.
            if (provider == data.searchProvider())
                continue;
            auto* action
                = new QAction(QIcon::fromTheme(data.iconNameForPreferredSearchProvider(provider)), provider, this);
            action->setData(data.queryForPreferredSearchProvider(provider));
            connectSearch(action);
            d->actionCollection->addAction(provider, action);
            menu->addAction(action);
        }
        actions.append(menu);
    }
    return actions;
}

// The selection is read afresh here and may differ from what the menu label showed, so the URL is
// validated again and not taken from the constructor. The frame name "_blank" asks for a new
// window, leaving the current page in place.
void OrvelPopupGUIClient::openSelection()
{
    OrvelPartBrowserExtension* extension = d->part ? d->part->browserExtension() : nullptr;
    const QUrl url(selectedTextForUrl());
    // The menu offered it only for these schemes; a slot may be triggered by other means.
    if (!extension || !url.isValid() || !isOpenableScheme(url))
        return;
    Vessa::BrowserArguments browserArguments;
    browserArguments.setFrameName(QStringLiteral("_blank"));
    emit extension->openUrlRequest(url, Vessa::OpenUrlArguments(), browserArguments);
}

void OrvelPopupGUIClient::slotSaveLinkAs()
{
    if (!d->part)
        return;
    QMap<QString, QString> metaData;
    metaData.insert(QStringLiteral("referrer"), d->part->referrer());
    saveURL(d->part->widget(), zi18n("Save Link As"), d->linkUrl, metaData);
}

// Passes on the file name found by the constructor, so an image served by a script is saved under
// its suggested name and not under the script's. An empty name makes saveURL fall back to the URL.
void OrvelPopupGUIClient::slotSaveImageAs()
{
    if (!d->part)
        return;
    QMap<QString, QString> metaData;
    metaData.insert(QStringLiteral("referrer"), d->part->referrer());
    saveURL(d->part->widget(), zi18n("Save Image As"), d->imageUrl, metaData, QString(), 0, d->suggestedFileName);
}

// Serves both the "Copy Email Address" and the "Copy Link Address" entry; the null pixmap keeps
// image data off the clipboard.
void OrvelPopupGUIClient::slotCopyLinkLocation()
{
    putOnClipboard(d->linkUrl, QPixmap());
}

void OrvelPopupGUIClient::slotCopyImageLocation()
{
    putOnClipboard(d->imageUrl, QPixmap());
}

void OrvelPopupGUIClient::slotCopyImage()
{
    putOnClipboard(d->imageUrl, d->pixmap);
}

void OrvelPopupGUIClient::slotSendImage()
{
    ZToolInvocation::invokeMailer(
        QString(), QString(), QString(), d->imageUrl.url(), QString(), QString(), {d->imageUrl.url()});
}

void OrvelPopupGUIClient::slotStopAnimations()
{
    if (d->part)
        d->part->stopAnimations();
}

void OrvelPopupGUIClient::slotViewImage()
{
    OrvelPartBrowserExtension* extension = d->part ? d->part->browserExtension() : nullptr;
    if (extension)
        emit extension->createNewWindow(d->imageUrl);
}

// Arguments and URL are copied before closeUrl, so reopening does not depend on what closing
// leaves behind. The changed arguments must be set before openUrl, or the load would start without
// the reload flag and the referrer.
void OrvelPopupGUIClient::slotReloadFrame()
{
    if (!d->part)
        return;
    Vessa::OpenUrlArguments arguments = d->part->arguments();
    arguments.setReload(true);
    arguments.metaData().insert(QStringLiteral("referrer"), d->part->pageReferrer());
    const QUrl url = d->part->url();
    d->part->closeUrl();
    d->part->setArguments(arguments);
    d->part->openUrl(url);
}

// This and the next two slots share one pattern: copy the part's arguments, add the page referrer,
// then change one browser argument that decides where the frame's URL opens. The part's URL is
// read when the slot runs, so a frame that has moved on since the menu opened is opened at its
// current page.
void OrvelPopupGUIClient::slotFrameInWindow()
{
    OrvelPartBrowserExtension* extension = d->part ? d->part->browserExtension() : nullptr;
    if (!extension)
        return;
    Vessa::OpenUrlArguments arguments = d->part->arguments();
    arguments.metaData().insert(QStringLiteral("referrer"), d->part->pageReferrer());
    Vessa::BrowserArguments browserArguments = extension->browserArguments();
    browserArguments.setForcesNewWindow(true);
    emit extension->createNewWindow(d->part->url(), arguments, browserArguments);
}

// Unlike its neighbours this sends openUrlRequest: "_top" names the outermost frame, so the
// frame's document replaces the whole page and no window is created.
void OrvelPopupGUIClient::slotFrameInTop()
{
    OrvelPartBrowserExtension* extension = d->part ? d->part->browserExtension() : nullptr;
    if (!extension)
        return;
    Vessa::OpenUrlArguments arguments = d->part->arguments();
    arguments.metaData().insert(QStringLiteral("referrer"), d->part->pageReferrer());
    Vessa::BrowserArguments browserArguments = extension->browserArguments();
    browserArguments.setFrameName(QStringLiteral("_top"));
    emit extension->openUrlRequest(d->part->url(), arguments, browserArguments);
}

void OrvelPopupGUIClient::slotFrameInTab()
{
    OrvelPartBrowserExtension* extension = d->part ? d->part->browserExtension() : nullptr;
    if (!extension)
        return;
    Vessa::OpenUrlArguments arguments = d->part->arguments();
    arguments.metaData().insert(QStringLiteral("referrer"), d->part->pageReferrer());
    Vessa::BrowserArguments browserArguments = extension->browserArguments();
    browserArguments.setNewTab(true);
    emit extension->createNewWindow(d->part->url(), arguments, browserArguments);
}

namespace {

// The preset is only a proposal that the user can edit, for instance to shorten it to a wider
// pattern. Cancelling leaves ok false and the filter list unchanged. The part rereads its
// configuration after the rule is added, as the other order would miss the new rule.
void askAndAddAdFilter(OrvelPart* part, const QString& preset)
{
    bool ok = false;
    const QString rule = QInputDialog::getText(part ? part->widget() : nullptr, zi18n("Add URL to Filter"),
        zi18n("Enter the URL:"), QLineEdit::Normal, preset, &ok);
    if (!ok)
        return;
    OrvelGlobal::defaultHTMLSettings()->addAdFilter(rule);
    if (part)
        part->reparseConfiguration();
}

} // namespace

void OrvelPopupGUIClient::slotBlockImage()
{
    askAndAddAdFilter(d->part, d->imageUrl.toString());
}

// Proposes the URL of the document now shown in the frame, which after navigation can differ from
// the one the page first gave it.
void OrvelPopupGUIClient::slotBlockIFrame()
{
    askAndAddAdFilter(d->part, d->part ? d->part->url().toString() : QString());
}

void OrvelPopupGUIClient::slotBlockHost()
{
    OrvelGlobal::defaultHTMLSettings()->addAdFilter(
        d->imageUrl.scheme() + QStringLiteral("://") + d->imageUrl.host() + QStringLiteral("/*"));
    if (d->part)
        d->part->reparseConfiguration();
}

// Applies to all clients from the next dialog on. Passing an empty hook brings back the real file
// dialog.
void OrvelPopupGUIClient::setSaveDialogTestHook(const SaveDialogHook& hook)
{
    saveDialogHook() = hook;
}

// Proposes a file name in three steps: the suggested one, else the last part of the URL's path,
// else "index.html". A path "/docs/a.pdf" gives "a.pdf", while "/docs/" has no last part and ends
// at "index.html". Nothing is transferred until the user has settled on a destination.
void OrvelPopupGUIClient::saveURL(QWidget* parent, const QString& caption, const QUrl& url,
    const QMap<QString, QString>& metaData, const QString& filter, long cacheId, const QString& suggestedFileName)
{
    QString name = suggestedFileName;
    if (name.isEmpty())
        name = url.fileName();
    if (name.isEmpty())
        name = QStringLiteral("index.html");

    QUrl destination;
    for (;;) {
        const QUrl start = QUrl::fromLocalFile(name);
        destination = saveDialogHook() ? saveDialogHook()(caption, start, filter)
                                       : QFileDialog::getSaveFileUrl(parent, caption, start, filter);
        // Only an existing local file needs the question below. A cancelled dialog returns an
        // empty URL, which is not local either, so it leaves the loop here and is then stopped by
        // the isValid test. Refusing to overwrite does not end the save but shows the dialog again
        // with the same proposal.
        if (!destination.isLocalFile() || !QFileInfo::exists(destination.toLocalFile()))
            break;
        const ZMessageBox::ButtonCode answer = ZMessageBox::warningContinueCancel(parent,
            zi18n("A file named \"%1\" already exists. Are you sure you want to overwrite it?",
                QFileInfo(destination.toLocalFile()).fileName()),
            zi18n("Overwrite File?"), ZStandardGuiItem::overwrite(), ZStandardGuiItem::cancel(), QString(),
            ZMessageBox::Notify);
        if (answer == ZMessageBox::Continue)
            break;
    }

    if (destination.isValid())
        transferUrl(parent, url, destination, metaData, cacheId);
}

// Tries three ways in turn and stops at the first that takes the job: the copy in the page cache,
// which needs no new request, then the configured download manager, then an ordinary transfer job.
// The metadata, and with it the referrer, reaches only the last of them.
void OrvelPopupGUIClient::transferUrl(
    QWidget* parent, const QUrl& url, const QUrl& destination, const QMap<QString, QString>& metaData, long cacheId)
{
    if (!destination.isValid())
        return;
    if (saveFromPageCache(destination, cacheId))
        return;
    if (startDownloadManager(url, destination))
        return;
    Vessa::BrowserRun::saveUrlUsingRulo(url, destination, parent, metaData);
}
