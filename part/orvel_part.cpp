/*
 * Loads a web page into a view and reports when it and its frames are finished. openUrl starts a
 * transfer job, slotData calls begin at the first data and write for each chunk with content, and
 * slotFinished calls end. The parser's finished signal then leads through slotFinishedParsing to
 * checkCompleted. A page from history takes the same path, with chunks from the page cache
 * arriving in slotRestoreData. State is kept in the record d, where a non-empty loadingUrl marks a
 * load whose begin is still to come. clear takes the old page apart, and begin calls it before
 * building the next document.
 */
#include "part/orvel_part.h"

#include "bindings/script_proxy.h"
#include "bindings/window.h"
#include "dom-api/dom_document.h"
#include "dom-api/html_element.h"

#include "bindings/scriptable_bridge.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "core/tokenizer_input_string.h"
#include "core/xml_document_impl.h"
#include "html/html_collection_impl.h"
#include "html/html_document_impl.h"
#include "html/html_part_container_element_impl.h"
#include "html/html_text_document_impl.h"
#include "loader/cache.h"
#include "loader/doc_loader.h"
#include "loader/loader.h"
#include "parser/text_decoder.h"
#include "parser/tokenizer.h"
#include "part/child_frame.h"
#include "part/error_page.h"
#include "part/orvel_find.h"
#include "part/orvel_page_cache.h"
#include "part/orvel_part_extensions.h"
#include "part/orvel_part_iface.h"
#include "part/orvel_run.h"
#include "part/part_internals.h"
#include "part/part_style_sheet_loader.h"
#include "platform/purso/wallet.h"
#include "platform/rulo/file_copy_job.h"
#include "platform/rulo/host_info.h"
#include "platform/rulo/job.h"
#include "platform/rulo/stat_job.h"
#include "platform/rulo/transfer_job.h"
#include "platform/rulo/zprotocol_manager.h"
#include "platform/vessa/history_provider.h"
#include "platform/vessa/part_manager.h"
#include "platform/vessa/status_bar_extension.h"
#include "platform/zconfig/zconfig_group.h"
#include "platform/zconfig/zshared_config.h"
#include "platform/zconfigwidgets/zcodec_action.h"
#include "platform/zconfigwidgets/zstandard_action.h"
#include "platform/zi18n/zi18n.h"
#include "platform/ziconthemes/zicon_loader.h"
#include "platform/zwidgetsaddons/zselect_action.h"
#include "platform/zwidgetsaddons/ztoggle_action.h"
#include "platform/zwidgetsaddons/zurl_label.h"
#include "platform/zxmlgui/zaction_collection.h"
#include "settings/orvel_global.h"
#include "settings/orvel_logging.h"
#include "settings/orvel_settings.h"
#include "svg/svg_document.h"
#include "view/orvel_view.h"
#include "view/orvel_view_bar.h"
#include "view/orvel_zoom_factor_action.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDataStream>
#include <QDateTime>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextCodec>
#include <QVBoxLayout>

#include <utility>

namespace {

// The last bus number tried before a part gives up on a bus object of its own.
const int s_lastBusNumber = 65535;

// Compares the first four letters, so http and https both match; an empty URL has an empty scheme
// and gives false.
bool schemeIsHttp(const QUrl& url)
{
    return url.scheme().startsWith(QLatin1String("http"));
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Construction

OrvelPart::OrvelPart(QWidget* parentWidget, QObject* parent, GUIProfile profile)
    : ReadOnlyPart(parent)
    , d(nullptr)
{
    OrvelGlobal::registerPart(this);
    setComponentData(*OrvelGlobal::aboutData(), false);
    // The view is built while d is still null, since init makes the record. Part methods that read
    // d must not be called from the view's constructor.
    init(new OrvelView(this, parentWidget), profile);
}

// Takes a view made by the caller. A view that already belongs to a part keeps that tie, and this
// part then merely refers to it.
OrvelPart::OrvelPart(OrvelView* view, QObject* parent, GUIProfile profile)
    : ReadOnlyPart(parent)
    , d(nullptr)
{
    OrvelGlobal::registerPart(this);
    setComponentData(*OrvelGlobal::aboutData(), false);
    if (view && !view->part())
        view->setPart(this);
    init(view, profile);
}

// Makes a part that is neither registered nor passed through init, so settingsCopy stays unset.
// The destructor takes that as its sign to delete the record and skip everything else,
// deregistration included.
OrvelPart::OrvelPart()
    : ReadOnlyPart(nullptr)
    , d(new PartInternals(this, nullptr))
{
}

// Shared second half of the two constructors that take a view or its parent widget. The record
// comes first because all later steps fill or read it; the bus object and the plugins come last,
// when actions, extensions and signal connections are in place.
void OrvelPart::init(OrvelView* view, GUIProfile profile)
{
    if (profile == BrowserViewGUI)
        setXMLFile(QStringLiteral("orvel_browser.rc"));
    else if (profile == DefaultGUI)
        setXMLFile(QStringLiteral("orvel.rc"));

    d = new PartInternals(this, parent());
    d->viewRef = view;
    // Each part has its own copy of the settings. That the copy exists also tells the destructor
    // that the part was fully set up.
    d->settingsCopy = new OrvelSettings(*OrvelGlobal::defaultHTMLSettings());

    // A child part shows the bare view. A top-level part wraps it in a container with one bar
    // above and one below, which is why pTopViewBar and pBottomViewBar climb to the top-level
    // part.
    if (parentPart()) {
        setWidget(view);
    } else if (view) {
        auto* container = new QWidget(view->parentWidget());
        container->setObjectName(QStringLiteral("orvel_part_widget"));
        auto* layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        d->topViewBar = new OrvelViewBar(OrvelViewBar::Top, view, container);
        layout->addWidget(d->topViewBar);
        layout->addWidget(view);
        d->bottomViewBar = new OrvelViewBar(OrvelViewBar::Bottom, view, container);
        layout->addWidget(d->bottomViewBar);
        // Focus given to the container passes on to the view, or key presses would end at a plain
        // widget that does nothing with them.
        container->setFocusProxy(view);
        setWidget(container);
    }
    // makeActions reads the profile from the record, so it has to be stored before that call.
    d->guiProfile = profile;

    d->browserExt = new OrvelPartBrowserExtension(this);
    d->browserExt->setObjectName(QStringLiteral("OrvelBrowserExtension"));
    d->hostExt = new OrvelPartBrowserHostExtension(this);
    d->statusBarExt = new Vessa::StatusBarExtension(this);
    d->scriptableExt = new Sarv::OrvelPartScriptable(this);
    new OrvelTextExtension(this);
    new OrvelHtmlExtension(this);

    makeActions();

    const OrvelSettings* settings = d->settingsCopy;
    // No address is known yet, so the switches are read for an empty host name.
    // readPerHostSwitches asks again for scripts, Java and plugins with the URL's host when a page
    // is opened.
    d->openMiddleClick = settings->isOpenMiddleClickEnabled();
    d->scriptsPerHost = settings->isJavaScriptEnabled(QString());
    setDebugScript(settings->isJavaScriptDebugEnabled(QString()));
    d->javaPerHost = settings->isJavaEnabled(QString());
    d->pluginsPerHost = settings->isPluginsEnabled(QString());
    d->metaRefreshOn = settings->isAutoDelayedActionsEnabled();
    if (view) {
        const int smooth = int(settings->smoothScrolling());
        // The view receives 0, 1 or 2 and nothing else: 1 stays 1, while 5 or -1 becomes 2.
        view->setSmoothScrollingModeDefault(smooth == 0 || smooth == 1 ? smooth : 2);
    }

    if (d->dnsPrefetchDefault && !d->localRefsOnly)
        d->dnsPrefetchMode = PartInternals::dnsPrefetchModeForSettings(int(settings->dnsPrefetch()));
    // Names looked up ahead of a click stay cached while the parts' refresh (every 400 s) asks
    // for them again.
    static bool hostCacheSized = false;
    // Done once per process, by the first part whose prefetch mode is not zero; the static flag
    // keeps later parts from repeating it.
    if (!hostCacheSized && d->dnsPrefetchMode != 0) {
        hostCacheSized = true;
        Rulo::HostInfo::setCacheSize(500);
        Rulo::HostInfo::setTTL(400);
    }

    // With this context a shortcut fires when focus is in a widget the action was added to, or in
    // a child of it. Several parts in one window can thus use the same keys, but the actions must
    // be added to the view as well, or they would have no widget to fire from.
    const QList<QAction*> actions = actionCollection()->actions();
    for (QAction* action : actions)
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    if (view)
        view->addActions(actions);

    if (view)
        connect(view, &OrvelView::zoomView, this, &OrvelPart::slotZoomView);
    // completed exists without an argument and with a bool, and checkCompleted may emit either, so
    // both overloads are connected.
    connect(this, QOverload<>::of(&OrvelPart::completed), this, &OrvelPart::updateActions);
    connect(this, QOverload<bool>::of(&OrvelPart::completed), this, &OrvelPart::updateActions);
    connect(this, &OrvelPart::started, this, &OrvelPart::updateActions);
    // The loader can be null, which the destructor allows for too. A failed request goes to the
    // same slot as a finished one, because either way it is no longer outstanding.
    if (orvel::Loader* loader = orvel::Cache::loader()) {
        connect(loader, &orvel::Loader::requestStarted, this, &OrvelPart::slotLoaderRequestStarted);
        connect(loader, &orvel::Loader::requestDone, this, &OrvelPart::slotLoaderRequestDone);
        connect(loader, &orvel::Loader::requestFailed, this, &OrvelPart::slotLoaderRequestDone);
    }
    connect(&d->progressTimer, &QTimer::timeout, this, &OrvelPart::slotProgressUpdate);
    connect(&d->redirectTimer, &QTimer::timeout, this, &OrvelPart::slotRedirect);

    registerOnBus();
    if (!parentPart() && profile == BrowserViewGUI)
        loadPlugins();
}

void OrvelPart::registerOnBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // ExportAdaptors exposes the adaptors that are children of the registered object, so this one
    // must exist before the loop registers the part.
    new OrvelPartIface(this);
    // Takes the first free path. If /Orvel/1/widget is already registered on this connection the
    // call fails and /Orvel/2/widget is tried, so several parts in a process get different
    // numbers.
    for (int number = 1; number <= s_lastBusNumber; ++number) {
        const QString path = QStringLiteral("/Orvel/%1/widget").arg(number);
        if (bus.registerObject(path, this, QDBusConnection::ExportAdaptors)) {
            d->busPath = path;
            return;
        }
    }
    // A library must not stop its host: the part goes on without a bus object.
    qCCritical(orvelLoggingCategory) << "Something is very wrong in OrvelPart!";
}

// Empty when the session bus was not connected or no number was free.
QString OrvelPart::busPath() const
{
    return d->busPath;
}

// Builds the actions and files them in the collection by name. Those inside the browser blocks are
// made for BrowserViewGUI alone, so code that uses them must not assume they exist under another
// profile.
void OrvelPart::makeActions()
{
    const bool topLevel = !parentPart();
    const bool browser = d->guiProfile == BrowserViewGUI;
    ZActionCollection* collection = actionCollection();
    // The slot takes no argument, so the checked flag that triggered carries is dropped.
    const auto plain = [&](const char* name, const QString& text, void (OrvelPart::*slot)()) {
        auto* action = new QAction(text, this);
        collection->addAction(QLatin1String(name), action);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // For actions that start without keys: a top-level part assigns them, a child leaves them
    // unset. clearedInChild is the counterpart for actions that already have keys, such as the
    // standard ones, and takes them away in a child.
    const auto topLevelShortcut = [&](QAction* action, const QList<QKeySequence>& keys) {
        if (topLevel)
            action->setShortcuts(keys);
    };
    // A child part's frame must not take the page's shortcuts.
    const auto clearedInChild = [&](QAction* action) {
        if (!topLevel)
            action->setShortcuts(QList<QKeySequence>());
    };

    if (browser) {
        d->viewDocumentSourceAction
            = plain("viewDocumentSource", zi18n("View Do&cument Source"), &OrvelPart::slotViewDocumentSource);
        topLevelShortcut(d->viewDocumentSourceAction, {QKeySequence(Qt::CTRL | Qt::Key_U)});
        d->viewFrameSourceAction
            = plain("viewFrameSource", zi18n("View Frame Source"), &OrvelPart::slotViewFrameSource);
        topLevelShortcut(d->viewFrameSourceAction, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U)});
        d->viewPageInfoAction = plain("viewPageInfo", zi18n("View Document Information"), &OrvelPart::slotViewPageInfo);
        topLevelShortcut(d->viewPageInfoAction, {QKeySequence(Qt::CTRL | Qt::Key_I)});
        d->saveBackgroundAction
            = plain("saveBackground", zi18n("Save &Background Image As..."), &OrvelPart::slotSaveBackground);
        // The slot is passed as a SLOT() string, which Qt looks up at run time. Renaming
        // slotSaveDocument would still compile, and the action would then do nothing but leave a
        // warning; the other standard actions below work the same way.
        d->saveDocumentAction = ZStandardAction::saveAs(this, SLOT(slotSaveDocument()), this);
        collection->addAction(QStringLiteral("saveDocument"), d->saveDocumentAction);
        clearedInChild(d->saveDocumentAction);
        d->saveFrameAction = plain("saveFrame", zi18n("Save &Frame As..."), &OrvelPart::slotSaveFrame);
    }
    d->securityAction = plain("security", zi18n("SSL"), &OrvelPart::slotSecurity);
    d->debugRenderTreeAction
        = plain("debugRenderTree", zi18n("Print Rendering Tree to STDOUT"), &OrvelPart::slotDebugRenderTree);
    d->debugDOMTreeAction = plain("debugDOMTree", zi18n("Print DOM Tree to STDOUT"), &OrvelPart::slotDebugDOMTree);
    plain("debugFrameTree", zi18n("Print frame tree to STDOUT"), &OrvelPart::slotDebugFrameTree);
    d->stopAnimationsAction = plain("stopAnimations", zi18n("Stop Animated Images"), &OrvelPart::slotStopAnimations);

    d->setEncodingAction
        = new ZCodecAction(QIcon::fromTheme(QStringLiteral("character-set")), zi18n("Set &Encoding"), this, true);
    collection->addAction(QStringLiteral("setEncoding"), d->setEncodingAction);
    // The action reports two kinds of choice: a named codec goes to slotSetEncoding, a detection
    // language to slotAutomaticDetectionLanguage.
    connect(d->setEncodingAction, &ZCodecAction::codecNameTriggered, this, &OrvelPart::slotSetEncoding);
    connect(d->setEncodingAction, &ZCodecAction::encodingProberTriggered, this,
        [this](ZEncodingProber::ProberType type) { slotAutomaticDetectionLanguage(int(type)); });
    // Has to follow the creation of setEncodingAction, whose current entry it sets.
    readDetectionLanguage();

    d->useStylesheetAction = new ZSelectAction(zi18n("Use S&tylesheet"), this);
    collection->addAction(QStringLiteral("useStylesheet"), d->useStylesheetAction);
    // The index is dropped because the slot takes none. checkCompleted calls the same slot
    // directly after it has set the current item itself.
    connect(d->useStylesheetAction, QOverload<int>::of(&ZSelectAction::triggered), this,
        [this](int) { slotUseStylesheet(); });

    if (browser) {
        d->incFontSizesAction = new OrvelZoomFactorAction(
            this, true, QStringLiteral("format-font-size-more"), zi18n("Enlarge Font"), this);
        collection->addAction(QStringLiteral("incFontSizes"), d->incFontSizesAction);
        connect(d->incFontSizesAction, &QAction::triggered, this, &OrvelPart::slotIncFontSizeFast);
        // On many keyboards the plus sign needs Shift, so the equals key is accepted as a second
        // way to enlarge.
        topLevelShortcut(
            d->incFontSizesAction, {QKeySequence(QStringLiteral("CTRL++")), QKeySequence(QStringLiteral("CTRL+="))});
        d->incFontSizesAction->setWhatsThis(
            zi18n("<qt>Enlarge Font<br /><br />Make the font in this window bigger. Click and hold down the mouse "
                  "button for a menu with all available font sizes.</qt>"));
        d->decFontSizesAction = new OrvelZoomFactorAction(
            this, false, QStringLiteral("format-font-size-less"), zi18n("Shrink Font"), this);
        collection->addAction(QStringLiteral("decFontSizes"), d->decFontSizesAction);
        connect(d->decFontSizesAction, &QAction::triggered, this, &OrvelPart::slotDecFontSizeFast);
        topLevelShortcut(d->decFontSizesAction, {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
        d->decFontSizesAction->setWhatsThis(
            zi18n("<qt>Shrink Font<br /><br />Make the font in this window smaller. Click and hold down the mouse "
                  "button for a menu with all available font sizes.</qt>"));
    }

    d->findAction = ZStandardAction::find(this, SLOT(slotFind()), this);
    collection->addAction(QStringLiteral("find"), d->findAction);
    clearedInChild(d->findAction);
    d->findAction->setWhatsThis(zi18n("<qt>Find text<br /><br />Shows a dialog that allows you to find text on the "
                                      "displayed page.</qt>"));
    d->findNextAction = ZStandardAction::findNext(this, SLOT(slotFindNext()), this);
    collection->addAction(QStringLiteral("findNext"), d->findNextAction);
    clearedInChild(d->findNextAction);
    d->findNextAction->setWhatsThis(zi18n("<qt>Find next<br /><br />Find the next occurrence of the text that you "
                                          "have found using the <b>Find Text</b> function.</qt>"));
    d->findPreviousAction = ZStandardAction::findPrev(this, SLOT(slotFindPrev()), this);
    collection->addAction(QStringLiteral("findPrevious"), d->findPreviousAction);
    clearedInChild(d->findPreviousAction);
    d->findPreviousAction->setWhatsThis(
        zi18n("<qt>Find previous<br /><br />Find the previous occurrence of the text that you have found using the "
              "<b>Find Text</b> function.</qt>"));
    d->findAheadTextAction = plain("findAheadText", zi18n("Find Text as You Type"), &OrvelPart::slotFindAheadText);
    d->findAheadTextAction->setShortcut(QKeySequence(QStringLiteral("/")));
    clearedInChild(d->findAheadTextAction);
    const QString findAheadTextTip = zi18n("This shortcut shows the find bar, for finding text in the displayed page. "
                                           "It cancels the effect of \"Find Links as You Type\", which sets the "
                                           "\"Find links only\" option.");
    d->findAheadTextAction->setToolTip(findAheadTextTip);
    d->findAheadTextAction->setStatusTip(findAheadTextTip);
    // Unlike the text search, which has the slash key, the link search starts without a shortcut.
    d->findAheadLinkAction = plain("findAheadLink", zi18n("Find Links as You Type"), &OrvelPart::slotFindAheadLink);
    d->findAheadLinkAction->setShortcuts(QList<QKeySequence>());
    const QString findAheadLinkTip
        = zi18n("This shortcut shows the find bar, and sets the option \"Find links only\".");
    d->findAheadLinkAction->setToolTip(findAheadLinkTip);
    d->findAheadLinkAction->setStatusTip(findAheadLinkTip);

    d->printFrameAction = plain("printFrame", zi18n("Print Frame..."), &OrvelPart::slotPrintFrame);
    d->printFrameAction->setIcon(QIcon::fromTheme(QStringLiteral("document-print-frame")));
    d->printFrameAction->setWhatsThis(
        zi18n("<qt>Print Frame<br /><br />Some pages have several frames. To print only a single frame, click on it "
              "and then use this function.</qt>"));

    d->selectAllAction = ZStandardAction::selectAll(this, SLOT(slotSelectAll()), this);
    collection->addAction(QStringLiteral("selectAll"), d->selectAllAction);
    clearedInChild(d->selectAllAction);

    d->caretModeAction = new ZToggleAction(zi18n("Toggle Caret Mode"), this);
    collection->addAction(QStringLiteral("caretMode"), d->caretModeAction);
    d->caretModeAction->setShortcut(QKeySequence(Qt::Key_F7));
    clearedInChild(d->caretModeAction);
    connect(d->caretModeAction, &QAction::triggered, this, &OrvelPart::slotToggleCaretMode);
    // setChecked emits toggled but not triggered, so matching the action to the stored state does
    // not run slotToggleCaretMode.
    d->caretModeAction->setChecked(d->caretBrowsing);
}

// Without the settings group neither the record's value nor the action's current entry is touched.
void OrvelPart::readDetectionLanguage()
{
    const ZConfigGroup group(ZSharedConfig::openConfig(), "HTML Settings");
    if (!group.exists())
        return;
    d->detectionLanguage = group.readEntry("AutomaticDetectionLanguage", 0);
    // Zero stands for a missing entry as well as a stored zero. In both cases the language is
    // derived from the locale's codec, or from an empty name if there is no codec.
    if (d->detectionLanguage == 0) {
        QTextCodec* codec = QTextCodec::codecForLocale();
        d->detectionLanguage
            = PartInternals::detectionLanguageForCodec(codec ? QString::fromLatin1(codec->name()) : QString());
    }
    d->setEncodingAction->setCurrentProberType(ZEncodingProber::ProberType(d->detectionLanguage));
}

// Takes the part down in a fixed order: settings saved, load stopped, page cleared, view detached,
// script frame and record deleted, registration given back. The earlier steps still use the record
// and the shared engine state, so neither may go sooner.
OrvelPart::~OrvelPart()
{
    // Before the engine's shared state, the cache with it, may go with this part.
    qDeleteAll(QSet<orvel::PartStyleSheetLoader*>(d->sheetLoaders));
    if (!d->settingsCopy) {
        // A part that was never set up holds nothing but its record.
        delete d;
        return;
    }
    // Saved only when it differs from what is stored: rewriting the file with the value it holds costs
    // every run a synced write at exit and tells the user's file nothing new.
    ZConfigGroup group(ZSharedConfig::openConfig(), "HTML Settings");
    const QString detectionKey = QStringLiteral("AutomaticDetectionLanguage");
    // The key's presence is tested as well as its value: a missing key reads as 0 and would
    // otherwise look equal to a detectionLanguage of 0, which would then not be stored.
    if (!group.hasKey(detectionKey) || group.readEntry(detectionKey, 0) != d->detectionLanguage)
        group.writeEntry(detectionKey, d->detectionLanguage);
    slotWalletClosed();
    if (!parentPart())
        removeJSErrorExtension();
    d->redirectTimer.stop();
    // Kills a transfer that is still running, so that its signals do not arrive while the part is
    // being taken apart.
    if (!d->complete)
        closeUrl();
    // Comes before clear, so requests that end during the teardown no longer call the progress
    // slots.
    if (orvel::Loader* loader = orvel::Cache::loader())
        disconnect(loader, nullptr, this, nullptr);
    // The part's widget is the view or holds it, and goes with the part.
    if (QWidget* shown = widget(); d->viewRef && shown && autoDeleteWidget()
        && (shown == d->viewRef.data() || shown->isAncestorOf(d->viewRef.data())))
        d->viewRef->setGoesWithPart(true);
    clear();
    if (QWidget* shown = widget())
        shown->hide();
    // The view can outlive this call when something else owns it, so its pointer back to the part
    // is cut before the record goes.
    if (d->viewRef)
        d->viewRef->setPart(nullptr);
    // The part's own script environment goes before the script heap, which may go with the engine's
    // shared state below; as a Qt child it would go only afterwards.
    if (d->selfFrame && d->selfFrame->parent() == this)
        delete d->selfFrame.data();
    delete d;
    d = nullptr;
    OrvelGlobal::deregisterPart(this);
}

// Takes the current page apart and returns the per-page state to its starting values. A second
// call in a row does nothing, because cleared stays true until begin resets it.
void OrvelPart::clear()
{
    if (d->cleared)
        return;
    // Both flags are set before any teardown, so a nested call made on the way returns at once.
    // clearing is true just for the length of this call.
    d->clearing = true;
    d->cleared = true;
    // Runs still under way are aborted first; the records they belong to are deleted further down.
    for (const QList<orvel::ChildFrame*>* records : {&d->frames, &d->objects})
        for (orvel::ChildFrame* record : *records)
            if (record->mimeRun)
                record->mimeRun->abort();
    stopCaretBlinking();
    stopAutoScroll();
    if (d->finder)
        d->finder->resetFindState();
    // These refer to the document that is about to go, so they are dropped before it is detached.
    d->pressNode = nullptr;
    d->editContext.reset();
    if (d->documentImpl && d->documentImpl->attached())
        d->documentImpl->detach();
    if (d->selfFrame && d->selfFrame->scriptProxy)
        d->selfFrame->scriptProxy->clear();
    if (d->viewRef)
        d->viewRef->clear();
    if (d->documentImpl) {
        // The document may live on if something else holds a reference, so its signals are
        // disconnected before the reference taken in begin is given back.
        disconnect(d->documentImpl, nullptr, this, nullptr);
        d->documentImpl->deref();
        d->documentImpl = nullptr;
    }
    // write makes a new decoder when there is none, so the next page starts with an encoding of
    // its own and without leftover bytes.
    delete d->textDecoder;
    d->textDecoder = nullptr;

    // Removing child parts can change the active part. The slot is disconnected meanwhile, so it
    // is not called for a child that is being deleted, and is connected again after the block.
    if (d->partManagerRef)
        disconnect(d->partManagerRef, &Vessa::PartManager::activePartChanged, this, &OrvelPart::slotActiveFrameChanged);
    {
        // The frames' script environments go together, with one collection of the script heap after
        // the last of them.
        const ScriptProxy::CollectionBatch collection;
        // The member list is emptied before the records are deleted, so code that runs from a
        // child's destructor finds no pointer to a deleted record. Frames restored from history
        // are put back into it.
        const QList<orvel::ChildFrame*> frames = std::exchange(d->frames, {});
        for (orvel::ChildFrame* record : frames) {
            if (d->keepRestoredFrames && record->restoredFromHistory) {
                d->frames.append(record);
                continue;
            }
            if (Vessa::ReadOnlyPart* child = record->childPart) {
                // The child is taken out of the manager before it is deleted, so the manager is
                // not left with a part that is gone.
                if (Vessa::PartManager* manager = partManager())
                    manager->removePart(child);
                delete child;
            }
            delete record;
        }
        d->blockedPopups.clear();
        const QList<orvel::ChildFrame*> objects = std::exchange(d->objects, {});
        for (orvel::ChildFrame* record : objects) {
            delete record->childPart.data();
            delete record;
        }
    }
    if (d->partManagerRef)
        connect(d->partManagerRef, &Vessa::PartManager::activePartChanged, this, &OrvelPart::slotActiveFrameChanged,
            Qt::UniqueConnection);

    d->redirectDelay = 0;
    d->redirectUrl.clear();
    d->redirectTimer.stop();
    d->redirectLocksHistory = true;
    d->clearing = false;
    d->frameNameSerial = 1;
    d->firstDataPending = true;
    d->mousePressed = false;
    d->jobPercent = 0;
    // A forced encoding outlives the page. Otherwise the name becomes null again, which
    // createDecoder reads as no encoding given.
    if (!d->encodingForced)
        d->encodingName.clear();
    d->prefetchQueue.clear();
    // An id of -1 marks a timer that is not running; killTimer is called for positive ids alone.
    if (d->dnsTimerId > 0)
        killTimer(d->dnsTimerId);
    d->dnsTimerId = -1;
    d->lookedUpHosts.clear();
    if (d->dnsExpiryTimerId > 0)
        killTimer(d->dnsExpiryTimerId);
    d->dnsExpiryTimerId = -1;
    d->prefetchCount = 0;
}

void OrvelPart::hide()
{
    if (QWidget* shown = widget())
        shown->hide();
}

// Null when there is no parent or when it is some other kind of object, such as one of the host
// program's. A part like that counts as top-level throughout.
OrvelPart* OrvelPart::parentPart() const
{
    return qobject_cast<OrvelPart*>(parent());
}

// A part without a parent part returns itself, so the result is never null.
OrvelPart* OrvelPart::topLevelPart()
{
    OrvelPart* part = this;
    while (OrvelPart* up = part->parentPart())
        part = up;
    return part;
}

// Can be null, since init accepts a part without a view; callers have to test it.
OrvelView* OrvelPart::view() const
{
    return d->viewRef.data();
}

// The cast is there because topLevelPart is not const; nothing is changed through it.
OrvelViewBar* OrvelPart::pTopViewBar() const
{
    return const_cast<OrvelPart*>(this)->topLevelPart()->d->topViewBar.data();
}

OrvelViewBar* OrvelPart::pBottomViewBar() const
{
    return const_cast<OrvelPart*>(this)->topLevelPart()->d->bottomViewBar.data();
}

// The list is unplugged first, so enabling twice does not plug the entry in twice. The action is
// made when first needed and kept when debugging is switched off.
void OrvelPart::setDebugScript(bool enable)
{
    unplugActionList(QStringLiteral("debugScriptList"));
    if (enable) {
        if (!d->debugScriptAction) {
            d->debugScriptAction = new QAction(zi18n("JavaScript &Debugger"), this);
            actionCollection()->addAction(QStringLiteral("debugScript"), d->debugScriptAction);
            connect(d->debugScriptAction, &QAction::triggered, this, &OrvelPart::slotDebugScript);
        }
        // There is something to debug only while the part's own frame holds a script proxy.
        d->debugScriptAction->setEnabled(d->selfFrame && d->selfFrame->scriptProxy);
        plugActionList(QStringLiteral("debugScriptList"), {d->debugScriptAction});
    }
    d->scriptDebugOn = enable;
}

// ---------------------------------------------------------------------------------------------------------------
// Opening and closing URLs

bool OrvelPart::isSamePageJump(const QUrl& url) const
{
    return d->isSamePageJump(url);
}

// Reads the shared settings rather than the part's copy. The debugger switch does not depend on
// the host, so it is asked for with an empty name, as in init.
void OrvelPart::readPerHostSwitches(const QUrl& url)
{
    const OrvelSettings* shared = OrvelGlobal::defaultHTMLSettings();
    const QString host = url.host();
    d->scriptsPerHost = shared->isJavaScriptEnabled(host);
    d->javaPerHost = shared->isJavaEnabled(host);
    d->pluginsPerHost = shared->isPluginsEnabled(host);
    setDebugScript(shared->isJavaScriptDebugEnabled(QString()));
}

// The agent for an empty host name serves as the default. The icon is shown while the agent for
// this host differs from it, and removed when a page with the default agent follows. Frames leave
// this to the top-level part.
void OrvelPart::updateUserAgentIndicator(const QUrl& url)
{
    if (parentPart())
        return;
    const QString host = url.isLocalFile() ? QStringLiteral("localhost") : url.host(QUrl::FullyDecoded);
    const QString agent = ZProtocolManager::userAgentForHost(host);
    if (agent != ZProtocolManager::userAgentForHost(QString())) {
        if (!d->userAgentIcon) {
            d->userAgentIcon = new ZUrlLabel(widget());
            d->userAgentIcon->setFixedWidth(16);
            d->userAgentIcon->setUseCursor(false);
            d->userAgentIcon->setPixmap(
                QIcon::fromTheme(QStringLiteral("preferences-web-browser-identification")).pixmap(16, 16));
            d->statusBarExt->addStatusBarItem(d->userAgentIcon, 0, false);
        }
        // Set on every call, because an icon that is already there may show the agent of the page
        // before.
        d->userAgentIcon->setToolTip(zi18n("The fake user-agent '%1' is in use.", agent));
    } else if (d->userAgentIcon) {
        // Taken out of the status bar before it is deleted, so the bar does not keep a pointer to
        // a deleted label.
        d->statusBarExt->removeStatusBarItem(d->userAgentIcon);
        delete d->userAgentIcon;
        d->userAgentIcon = nullptr;
    }
}

// Deals first with what needs no transfer: an error address, a soft reload of a frameset, a jump
// within the page, and a wrapper for an image or embedded object. What remains starts a job. The
// result is true in every case; a failed transfer shows up later in slotFinished.
bool OrvelPart::openUrl(const QUrl& url)
{
    if (!parentPart())
        d->walletForms.clear();
    // A redirect still waiting from the old page must not fire into the new load.
    d->redirectTimer.stop();

    // Such an address carries the failure in its query and the page that was wanted in its
    // fragment. If the fragment is no valid URL, loading goes on as for other addresses, though
    // the old page has been closed.
    if (url.scheme() == QLatin1String("error")) {
        closeUrl();
        if (d->scriptsPerHost) {
            d->statusTexts[PriorityOverride].clear();
            d->statusTexts[PriorityDefault].clear();
        }
        const QUrl inner(url.fragment(QUrl::PrettyDecoded), QUrl::TolerantMode);
        if (inner.isValid()) {
            static const QRegularExpression pattern(QStringLiteral("error=(\\d+)&errText=(.*)"));
            const QRegularExpressionMatch match = pattern.match(url.query(QUrl::FullyDecoded));
            // A query of error=404&errText=gone gives code 404 and the text gone. No match, a
            // zero, or a number too large for an int all end as ERR_UNKNOWN.
            int code = match.hasMatch() ? match.captured(1).toInt() : 0;
            if (code == 0)
                code = Rulo::ERR_UNKNOWN;
            const QString text = match.hasMatch() ? match.captured(2) : QString();
            d->loadingUrl = inner;
            emit d->browserExt->setLocationBarUrl(inner.toDisplayString());
            htmlError(code, text, d->loadingUrl);
            return true;
        }
    }

    updateUserAgentIndicator(url);

    const Vessa::BrowserArguments browserArgs = d->browserExt->browserArguments();
    Vessa::OpenUrlArguments args = arguments();

    auto* html = d->documentImpl && d->documentImpl->isHTMLDocument()
        ? static_cast<DOM::HTMLDocumentImpl*>(d->documentImpl)
        : nullptr;
    DOM::ElementImpl* body = html ? html->body() : nullptr;
    const bool frameSet = body && body->id() == DOM::ID_FRAMESET;
    // A soft reload of the same frameset keeps the frames and reloads what each one shows.
    // Children that are not an OrvelPart are passed over.
    if (frameSet && isSamePageJump(url) && browserArgs.softReload()) {
        for (orvel::ChildFrame* record : qAsConst(d->frames)) {
            if (auto* child = qobject_cast<OrvelPart*>(record->childPart.data())) {
                Vessa::OpenUrlArguments childArgs = child->arguments();
                childArgs.setReload(true);
                child->setArguments(childArgs);
                child->openUrl(child->url());
            }
        }
        return true;
    }

    // A jump within the page needs neither a transfer nor a new document. Reloads, redirected
    // requests and posts are excluded even when just the fragment differs, because they ask for a
    // fresh answer.
    if (!frameSet && url.hasFragment() && !args.reload() && !browserArgs.redirectedRequest() && !browserArgs.doPost()
        && isSamePageJump(url)) {
        setUrl(url);
        emit started(nullptr);
        // Pages may write an anchor name in either form, so for the fragment caf%C3%A9 the encoded
        // text is tried first and café second.
        if (!gotoAnchor(url.fragment(QUrl::FullyEncoded)))
            gotoAnchor(url.fragment(QUrl::FullyDecoded));
        d->complete = true;
        if (d->documentImpl)
            d->documentImpl->setParsing(false);
        // Sent because started was emitted above; a host that shows a busy state would otherwise
        // wait for an end that does not come.
        emit completed();
        return true;
    }

    // The scroll position is read while the old page is still shown. slotData later hands these
    // offsets to begin, so a reloaded page can return to the same place.
    if (args.reload() && d->viewRef) {
        args.setXOffset(d->viewRef->contentsX());
        args.setYOffset(d->viewRef->contentsY());
        setArguments(args);
    }

    if (!d->restoredPage)
        closeUrl();
    // begin looks at this flag to decide whether clear keeps the frames that were restored from
    // history.
    d->historyLoad = d->restoredPage;
    if (d->viewRef) {
        // Removing the connection before making it leaves exactly one, however many loads came
        // before.
        disconnect(d->viewRef, &OrvelView::finishedLayout, this, &OrvelPart::restoreScrollPosition);
        connect(d->viewRef, &OrvelView::finishedLayout, this, &OrvelPart::restoreScrollPosition);
    }

    // Images and types without a document class of their own are shown inside a small HTML page,
    // which begin builds as an ordinary HTML document.
    const DocKind kind = d->classifyMimeType(args.mimeType());
    if (kind == DocKindImage || kind == DocKindOther) {
        begin(url, args.xOffset(), args.yOffset());
        // The wrapper's element is made through the document, so nothing in the URL is read as markup.
        write(QStringLiteral("<html><head></head><body>"));
        end();
        if (d->documentImpl) {
            DOM::ElementImpl* wrapperBody = d->documentImpl->body();
            if (wrapperBody) {
                DOM::ElementImpl* element
                    = d->documentImpl->createElement(DOM::DOMString(kind == DocKindImage ? "img" : "embed"));
                if (element) {
                    // The reference keeps the element alive while it is being filled. Once it is
                    // given back, the body alone keeps the element.
                    element->ref();
                    int exceptionCode = 0;
                    element->setAttribute(DOM::DOMString("src"), DOM::DOMString(url.toString()), exceptionCode);
                    wrapperBody->appendChild(element, exceptionCode);
                    element->deref();
                }
            }
        }
        return true;
    }

    // From here until the first data arrives the old document stays on show. This must come after
    // closeUrl, which empties loadingUrl.
    d->loadingUrl = url;
    // An http address with a host but no path gets a single slash as its path, and the location
    // bar is told of the change.
    if (schemeIsHttp(url) && !url.host().isEmpty() && url.path().isEmpty()) {
        d->loadingUrl.setPath(QStringLiteral("/"));
        emit d->browserExt->setLocationBarUrl(d->loadingUrl.toDisplayString());
    }
    setUrl(d->loadingUrl);

    d->insertNavigationMetaData(args);
    // This refers into the local copy args, so the entries added below reach the part through the
    // setArguments call that follows.
    QMap<QString, QString>& metaData = args.metaData();
    // setUrl has already run, so a top-level part gives the new address here, while a frame gives
    // that of its outermost page.
    metaData.insert(QStringLiteral("cross-domain"), toplevelURL().toString());
    if (d->restoredPage)
        metaData.insert(QStringLiteral("referrer"), d->pageReferrerText);
    setArguments(args);

    // A restored page uses CC_Cache and a hard reload CC_Reload. Everything else, a soft reload
    // included, follows the protocol manager's policy.
    if (d->restoredPage)
        d->cachePolicy = Rulo::CC_Cache;
    else if (args.reload() && !browserArgs.softReload())
        d->cachePolicy = Rulo::CC_Reload;
    else
        d->cachePolicy = ZProtocolManager::cacheControl();

    Rulo::TransferJob* job = nullptr;
    // Posting is limited to http and https; with another scheme the data is left out and the
    // address is fetched with a plain get.
    if (browserArgs.doPost() && schemeIsHttp(url)) {
        job = Rulo::http_post(url, browserArgs.postData(), Rulo::HideProgressInfo);
        job->addMetaData(QStringLiteral("content-type"), browserArgs.contentType());
    } else {
        job = Rulo::get(url, Rulo::NoReload, Rulo::HideProgressInfo);
        job->addMetaData(QStringLiteral("cache"), Rulo::getCacheControlString(Rulo::CacheControl(d->cachePolicy)));
    }
    job->addMetaData(metaData);
    d->transferJob = job;

    connect(job, &ZJob::result, this, &OrvelPart::slotFinished);
    connect(job, &Rulo::TransferJob::data, this, &OrvelPart::slotData);
    connect(job, &ZJob::infoMessage, this,
        [this](ZJob* source, const QString& text, const QString&) { slotInfoMessage(source, text); });
    connect(job, &Rulo::TransferJob::redirection, this, &OrvelPart::slotRedirection);

    // closeUrl set both flags to true. They must be false again for checkCompleted to report the
    // end of this load and for the load event to be sent.
    d->complete = false;
    d->loadEventSent = false;
    if (d->scriptsPerHost) {
        d->statusTexts[PriorityOverride].clear();
        d->statusTexts[PriorityDefault].clear();
    }
    // Comes after the status texts are dealt with, since those are judged by the old page's script
    // switch.
    readPerHostSwitches(url);

    connect(job, &ZJob::speed, this, &OrvelPart::slotJobSpeed);
    connect(job, &ZJob::percent, this, &OrvelPart::slotJobPercent);
    // The result signal now has two slots. Qt calls them in the order of connection, so
    // slotFinished has done its work when slotJobDone runs.
    connect(job, &ZJob::result, this, &OrvelPart::slotJobDone);
    d->jobSpeed = 0;
    if (args.reload() && !d->settingsCopy->userStyleSheet().isEmpty()) {
        Rulo::StatJob* statJob = Rulo::stat(QUrl(d->settingsCopy->userStyleSheet()), Rulo::HideProgressInfo);
        connect(statJob, &ZJob::result, this, &OrvelPart::slotUserSheetStatDone);
    }

    jobCreatedHook(job);
    emit started(nullptr);
    return true;
}

// Counterpart of openUrl for a page whose bytes are in the page cache: there is no job, and
// slotRestoreData receives the chunks. pageCacheId must already name the entry, and closeUrl is
// not called here.
bool OrvelPart::restoreURL(const QUrl& url)
{
    d->redirectTimer.stop();
    d->complete = false;
    d->loadEventSent = false;
    d->loadingUrl = url;
    readPerHostSwitches(url);
    setUrl(url);
    d->historyLoad = true;
    if (d->viewRef) {
        disconnect(d->viewRef, &OrvelView::finishedLayout, this, &OrvelPart::restoreScrollPosition);
        connect(d->viewRef, &OrvelView::finishedLayout, this, &OrvelPart::restoreScrollPosition);
    }
    if (OrvelPageCache* cache = OrvelPageCache::instance())
        cache->deliverData(d->pageCacheId, this, SLOT(slotRestoreData(QByteArray)));
    emit started(nullptr);
    return true;
}

// Stops what the page has under way but leaves the document in place; removing it is the work of
// clear. The result is true in every case.
bool OrvelPart::closeUrl()
{
    if (d->transferJob) {
        if (OrvelPageCache* cache = OrvelPageCache::instance())
            cache->dropEntry(d->pageCacheId);
        Rulo::TransferJob* job = d->transferJob;
        // Forgotten before it is killed, so a signal the job might still send fails the test
        // against transferJob in slotData and slotFinished.
        d->transferJob = nullptr;
        job->kill(ZJob::Quietly);
    }
    // closeUrl marks the load event as sent, so a page closed twice would hear "unload" twice
    // without a flag of its own.
    if (d->documentImpl && d->documentImpl->isHTMLDocument() && d->loadEventSent && !d->unloadSent) {
        if (DOM::ElementImpl* body = d->documentImpl->body()) {
            // Set before the event goes out, so a handler that closes the page again does not
            // receive a second unload.
            d->unloadSent = true;
            body->dispatchWindowEvent(DOM::UNLOAD_EVENT, false, false);
            // The handlers have just run and may have removed the document, so the pointer is
            // tested again.
            if (d->documentImpl)
                d->documentImpl->updateRendering();
            d->loadEventSent = false;
        }
    }
    // Set before slotFinishedParsing is called below. With both flags true, checkEmitLoadEvent
    // sends no load event and checkCompleted emits no completed signal for a load that was
    // stopped.
    d->complete = true;
    d->loadEventSent = true;
    d->cachePolicy = ZProtocolManager::cacheControl();
    if (d->viewRef)
        disconnect(d->viewRef, &OrvelView::finishedLayout, this, &OrvelPart::restoreScrollPosition);
    // A page being restored is fed by the cache and not by a job, so that source has to be stopped
    // separately.
    if (OrvelPageCache* cache = OrvelPageCache::instance())
        cache->stopDelivery(this);
    if (d->documentImpl && d->documentImpl->parsing()) {
        slotFinishedParsing();
        if (d->documentImpl)
            d->documentImpl->setParsing(false);
    }
    // Still set when the load ended before its first data. Emptying it keeps a later chunk from
    // starting begin for an address that was given up.
    if (!d->loadingUrl.isEmpty()) {
        emit d->browserExt->setLocationBarUrl(url().toDisplayString());
        d->loadingUrl = QUrl();
    }
    // Cancels the requests made through this document's loader; those of other pages go on.
    if (d->documentImpl && d->documentImpl->docLoader())
        if (orvel::Loader* loader = orvel::Cache::loader())
            loader->cancelRequests(d->documentImpl->docLoader());
    for (orvel::ChildFrame* record : qAsConst(d->frames)) {
        if (record->mimeRun)
            record->mimeRun->abort();
        if (record->childPart)
            record->childPart->closeUrl();
    }
    for (orvel::ChildFrame* record : qAsConst(d->objects))
        if (record->childPart)
            record->childPart->closeUrl();
    d->redirectTimer.stop();
    if (d->viewRef)
        d->viewRef->closeChildDialogs();
    return true;
}

namespace {

// Brings the anchor's top to the top of the view. Horizontally the view moves only when the
// anchor starts left of it (keeping a 10 pixel margin) or too far right to be seen; an anchor
// without a box stands at the page's top left.
void scrollToAnchorNode(OrvelView* view, DOM::NodeImpl* node)
{
    // An empty named anchor has a box of no size, which is still a place on the page.
    const QRect box = node->renderer() ? node->getRect() : QRect();
    // The box is in unzoomed coordinates and the zoom level is a percentage: an x of 200 at level
    // 150 becomes 300.
    const int zoom = view->zoomLevel();
    const int left = box.x() * zoom / 100;
    const int top = box.y() * zoom / 100;
    const int right = (box.x() + box.width()) * zoom / 100;
    const int shownX = view->contentsX();
    // Take a view at x 100 that is 500 wide. An anchor at 95 moves it to 85, and one at 300 leaves
    // it alone. One reaching from 595 to 645 moves it to 155, which puts the right edge 10 pixels
    // inside the view.
    int x = shownX;
    if (left <= shownX)
        x = left - 10;
    else if (left + 10 > shownX + view->visibleWidth())
        x = right - view->visibleWidth() + 10;
    view->setContentsPos(x, top);
}

} // namespace

// Looks among the named anchors of an HTML page first, then for an element with that id. The
// result says whether a place was found, which openUrl uses to try the other spelling of the name.
bool OrvelPart::gotoAnchor(const QString& name)
{
    DOM::DocumentImpl* document = d->documentImpl;
    if (!document)
        return false;
    DOM::NodeImpl* node = nullptr;
    if (document->isHTMLDocument()) {
        DOM::HTMLCollectionImpl* anchors = static_cast<DOM::HTMLDocumentImpl*>(document)->anchors();
        anchors->ref();
        node = anchors->namedItem(DOM::DOMString(name));
        anchors->deref();
    }
    if (!node)
        node = document->getElementById(DOM::DOMString(name));
    // Called with null as well, so the target of an earlier jump does not stay set when the name
    // is not found.
    document->setTargetNode(node);
    OrvelView* shown = d->viewRef;
    if (node) {
        if (shown)
            scrollToAnchorNode(shown, node);
        return true;
    }
    // An empty name, or "top" in any case, means the top of the page, but just when no element
    // bears the name. The horizontal position is kept.
    if (name.isEmpty() || name.compare(QLatin1String("top"), Qt::CaseInsensitive) == 0) {
        if (shown)
            shown->setContentsPos(shown->contentsX(), 0);
        return true;
    }
    return false;
}

QUrl OrvelPart::toplevelURL() const
{
    const OrvelPart* part = this;
    while (const OrvelPart* up = part->parentPart())
        part = up;
    return part->url();
}

// Replaces the page with a generated error page that stands under the address that failed. Callers
// need no begin or end of their own, and started and completed are both emitted here.
void OrvelPart::htmlError(int errorCode, const QString& text, const QUrl& requestUrl)
{
    // Copied because openUrl and showError pass d->loadingUrl itself by reference, and this method
    // resets it.
    const QUrl pageUrl = requestUrl;
    const bool savedValue = d->scriptForceValue;
    const bool savedForced = d->scriptForced;
    d->scriptForceValue = false;
    // The force flag makes the false above win over the host's own setting while the page is
    // built; both old values are put back afterwards.
    d->scriptForced = true;
    // The empty URL keeps the error page out of the history and leaves no referrer. errorPageShown
    // has to be set after this call, because begin resets it.
    begin(QUrl(), 0, 0);
    // Scripting stays off for as long as the error page is shown, not only while it is built.
    d->errorPageShown = true;

    const orvel::ErrorPageDetail detail = orvel::errorPageDetail(errorCode, text, pageUrl);
    const QString page = orvel::buildErrorPage(orvel::errorPageTemplate(), detail, pageUrl, text,
        QLocale().toString(QDateTime::currentDateTime(), QLocale::LongFormat),
        QApplication::layoutDirection() == Qt::RightToLeft, orvel::errorPageIconUrl());
    write(page);
    end();

    d->scriptForceValue = savedValue;
    d->scriptForced = savedForced;
    setUrl(pageUrl);
    d->loadingUrl = QUrl();
    emit started(nullptr);
    emit completed();
}

void OrvelPart::showError(ZJob* job)
{
    // An answer without content is no failure to show: the current page stays as it is.
    if (job->error() == Rulo::ERR_NO_CONTENT)
        return;
    // An empty loadingUrl means begin has already run, so part of the page may be on show. The
    // error is then logged instead of replacing what has arrived.
    if ((d->documentImpl && d->documentImpl->parsing()) || d->loadingUrl.isEmpty()) {
        qCWarning(orvelLoggingCategory) << job->errorString();
        return;
    }
    htmlError(job->error(), job->errorText(), d->loadingUrl);
}

// ---------------------------------------------------------------------------------------------------------------
// Loading pipeline

void OrvelPart::slotData(Rulo::Job* job, const QByteArray& data)
{
    // Data from a job that closeUrl gave up or a later openUrl replaced must not end up in the
    // current page.
    if (job != d->transferJob)
        return;
    OrvelPageCache* cache = OrvelPageCache::instance();
    // True for the first signal of a load alone. The old page is replaced here, not in openUrl, so
    // it stays visible until the server answers.
    if (!d->loadingUrl.isEmpty()) {
        // Held back so that no more data comes in while the old page is torn down and the new
        // document built.
        job->suspend();
        const Vessa::OpenUrlArguments args = arguments();
        begin(d->loadingUrl, args.xOffset(), args.yOffset());
        job->resume();
        if (d->documentImpl && d->documentImpl->docLoader()) {
            int policy = d->cachePolicy;
            // Loads made through the document's loader use CC_Refresh during a soft reload;
            // otherwise it is replaced by CC_Verify.
            if (policy == Rulo::CC_Refresh && !d->browserExt->browserArguments().softReload())
                policy = Rulo::CC_Verify;
            d->documentImpl->docLoader()->setCachePolicy(policy);
        }
        d->loadingUrl = QUrl();
        // Opened after begin, which resets the id to 0. The cache counts its ids from 1, so 0
        // names no entry.
        d->pageCacheId = cache ? cache->openEntry() : 0;
        // Must run between begin and the first write: it needs the new document, begin would clear
        // the charset it stores, and write makes the decoder from that charset.
        readFirstChunkMetaData(job);
    }
    // An empty chunk is enough to start the page but adds nothing to it.
    if (data.isEmpty())
        return;
    // The bytes are stored as they came, before decoding, so documentSource can decode them with
    // whatever encoding holds later.
    if (cache)
        cache->appendData(d->pageCacheId, data);
    write(data.constData(), data.size());
}

void OrvelPart::readFirstChunkMetaData(Rulo::Job* job)
{
    d->httpHeaders = job->queryMetaData(QStringLiteral("HTTP-Headers"));
    const QString created = job->queryMetaData(QStringLiteral("cache-creation-date"));
    if (d->documentImpl && d->documentImpl->docLoader()) {
        // A page that did not come from the transfer cache was made now, not at the start of 1970.
        bool ok = false;
        const qint64 seconds = created.toLongLong(&ok);
        d->documentImpl->docLoader()->setCreationDate(
            ok ? QDateTime::fromSecsSinceEpoch(seconds) : QDateTime::currentDateTime());
    }
    d->pageServices = job->queryMetaData(QStringLiteral("PageServices"));
    d->pageReferrerText = job->queryMetaData(QStringLiteral("referrer"));
    d->sslInUse = job->queryMetaData(QStringLiteral("ssl_in_use")) == QLatin1String("TRUE");
    if (OrvelPart* up = parentPart()) {
        // When a frame and its parent differ in encryption, in either direction, the whole page is
        // reported as not encrypted.
        if (up->d->sslInUse != d->sslInUse)
            emit topLevelPart()->d->browserExt->setPageSecurity(NotCrypted);
    }
    emit d->browserExt->setPageSecurity(d->sslInUse ? Encrypted : NotCrypted);
    d->sslParentIp = job->queryMetaData(QStringLiteral("ssl_parent_ip"));
    d->sslParentCert = job->queryMetaData(QStringLiteral("ssl_parent_cert"));
    d->sslPeerChain = job->queryMetaData(QStringLiteral("ssl_peer_chain"));
    d->sslPeerIp = job->queryMetaData(QStringLiteral("ssl_peer_ip"));
    d->sslCipher = job->queryMetaData(QStringLiteral("ssl_cipher"));
    d->sslProtocolVersion = job->queryMetaData(QStringLiteral("ssl_protocol_version"));
    d->sslCipherUsedBits = job->queryMetaData(QStringLiteral("ssl_cipher_used_bits"));
    d->sslCipherBits = job->queryMetaData(QStringLiteral("ssl_cipher_bits"));
    d->sslCertErrors = job->queryMetaData(QStringLiteral("ssl_cert_errors"));
    const QString charset = job->queryMetaData(QStringLiteral("charset"));
    // An encoding the user has forced wins over the one the server names.
    if (!charset.isEmpty() && !d->encodingForced)
        d->encodingName = charset;
    // This and the content language from the transfer are handled as if the page had stated them
    // in a meta http-equiv tag.
    const QString refresh = job->queryMetaData(QStringLiteral("http-refresh"));
    if (!refresh.isEmpty() && d->documentImpl)
        d->documentImpl->processHttpEquiv(DOM::DOMString("refresh"), DOM::DOMString(refresh));
    const QString language = job->queryMetaData(QStringLiteral("content-language"));
    if (!language.isEmpty() && d->documentImpl)
        d->documentImpl->processHttpEquiv(DOM::DOMString("content-language"), DOM::DOMString(language));
    d->lastModifiedText = url().isLocalFile() ? QString() : job->queryMetaData(QStringLiteral("modified"));
}

// Receives a page from the cache chunk by chunk; the empty chunk that closes the delivery ends the
// document.
void OrvelPart::slotRestoreData(const QByteArray& data)
{
    if (!d->loadingUrl.isEmpty()) {
        // begin resets the cache id and the referrer, and its clear drops an encoding that is not
        // forced. They belong to the page being restored, so they are saved here and put back.
        const QString encodingName = d->encodingName;
        const QString pageReferrer = d->pageReferrerText;
        const qint64 pageCacheId = d->pageCacheId;
        const Vessa::OpenUrlArguments args = arguments();
        begin(d->loadingUrl, args.xOffset(), args.yOffset());
        d->encodingName = encodingName;
        d->pageReferrerText = pageReferrer;
        d->pageCacheId = pageCacheId;
        d->loadingUrl = QUrl();
    }
    write(data.constData(), data.size());
    // The parsing test keeps end from running for a document that has already finished or been
    // stopped.
    if (data.isEmpty() && d->documentImpl && d->documentImpl->parsing())
        end();
}

void OrvelPart::slotFinished(ZJob* job)
{
    if (job != d->transferJob)
        return;
    // Forgotten at once, so a closeUrl reached from the calls below does not kill a job that has
    // already ended.
    d->transferJob = nullptr;
    d->jobSpeed = 0;
    OrvelPageCache* cache = OrvelPageCache::instance();
    if (job->error()) {
        if (cache)
            cache->dropEntry(d->pageCacheId);
        // The part does not list directories, so the host is asked to open the address in some
        // other way.
        if (job->error() == Rulo::ERR_IS_DIRECTORY) {
            emit canceled(job->errorString());
            emit d->browserExt->openUrlRequest(d->loadingUrl);
            return;
        }
        emit canceled(job->errorString());
        checkCompleted();
        // An object whose data cannot be had shows its fallback content, not an error page.
        if (showsObjectFallback())
            return;
        showError(job);
        return;
    }
    auto* transfer = qobject_cast<Rulo::TransferJob*>(job);
    if (transfer && transfer->isErrorPage() && d->selfFrame && d->selfFrame->element) {
        // showsObjectFallback tells an object's element of the failure itself, so the element
        // hears of it exactly once whichever way the test goes.
        if (!showsObjectFallback())
            d->selfFrame->element->childLoadFailed();
        checkCompleted();
    }
    // A page that arrived as an error answer (a 404 with a body) is a page like any other: its
    // entry is finished and its document ended, or the load would never complete.
    if (cache)
        cache->finishEntry(d->pageCacheId);
    if (d->documentImpl && d->documentImpl->docLoader()) {
        // By now the document's loader may know an expiry date; for http pages it is passed on to
        // the transfer cache.
        const QDateTime expiry = d->documentImpl->docLoader()->expireDate();
        if (expiry.isValid() && schemeIsHttp(url()))
            Rulo::http_update_cache(url(), false, expiry);
    }
    d->loadingUrl = QUrl();
    if (d->documentImpl && d->documentImpl->parsing())
        end();
}

// Returns true when the part fills an object element that can show its own content instead. For an
// ordinary frame or a top-level page it returns false and changes nothing.
bool OrvelPart::showsObjectFallback()
{
    orvel::ChildFrame* frame = d->selfFrame;
    if (!frame || frame->kind != orvel::ChildFrame::KindObject || !frame->element)
        return false;
    // The parent waits for this frame no longer: the element shows its own content instead.
    frame->complete = true;
    frame->element->childLoadFailed();
    // This frame may have been the last thing the parent was waiting for, so the parent checks its
    // own completion again.
    if (OrvelPart* parent = parentPart())
        parent->checkCompleted();
    return true;
}

// Puts an empty document in place of the old page, ready for write and then end. doOpenStream uses
// it without openUrl, so nothing here may depend on a transfer job.
void OrvelPart::begin(const QUrl& pageUrl, int xOffset, int yOffset)
{
    if (!parentPart()) {
        removeJSErrorExtension();
        setSuppressedPopupIndicator(false, nullptr);
        d->blockedPopupCount = 0;
        // The windows a page kept from opening are not opened over the next page; the list
        // itself is emptied by clear().
        for (const QPointer<OrvelPart>& blocking : qAsConst(d->blockedPopups))
            if (Sarv::Window* window = blocking ? Sarv::Window::retrieveWindow(blocking) : nullptr)
                window->forgetSuppressedWindows();
    }
    d->cleared = false;
    d->pageCacheId = 0;
    d->complete = false;
    d->loadEventSent = false;
    d->errorPageShown = false;
    d->unloadSent = false;
    // Passes historyLoad to clear for this one call. It is reset right after, so a later clear,
    // such as the destructor's, removes restored frames too.
    d->keepRestoredFrames = d->historyLoad;
    clear();
    d->keepRestoredFrames = false;
    // clear has just set the flag. It must be false again, or the next clear would return early
    // and leave the document made below in place.
    d->cleared = false;

    if (pageUrl.isValid()) {
        const QString text = pageUrl.toString();
        Vessa::HistoryProvider::self()->insert(text);
        const QString display = pageUrl.toDisplayString();
        if (display != text)
            Vessa::HistoryProvider::self()->insert(display);
    }

    Vessa::OpenUrlArguments args = arguments();
    args.setXOffset(xOffset);
    args.setYOffset(yOffset);
    setArguments(args);
    d->pageReferrerText.clear();
    // Pages that are not http or https, such as local files, give no referrer.
    d->referrerText = schemeIsHttp(pageUrl) ? pageUrl.toString() : QString();
    setUrl(pageUrl);

    OrvelView* shown = d->viewRef;
    // The type picks the document class. Images and types of no known kind fall through to HTML,
    // which the wrapper page in openUrl relies on.
    const DocKind kind = d->classifyMimeType(args.mimeType());
    DOM::DocumentImpl* document = nullptr;
    if (kind == DocKindSVG) {
        document = new Virel::SVGDocument(shown);
    } else if (kind == DocKindXML) {
        document = new DOM::XMLDocumentImpl(shown);
    } else if (kind == DocKindText) {
        document = new DOM::HTMLTextDocumentImpl(shown);
    } else {
        auto* html = new DOM::HTMLDocumentImpl(shown);
        // XHTML uses the HTML class too, and this flag tells the document which of the two was
        // asked for.
        html->setHTMLRequested(kind != DocKindXHTML);
        document = html;
    }
    d->documentImpl = document;
    document->ref();
    document->setURL(QUrl(pageUrl.toString()));
    document->open(true);
    if (!document->attached())
        document->attach();
    // Nobody sees this page being built and no script of it can look: its render tree is made
    // once, when it has parsed (or when it is shown or laid out sooner).
    if (shown && !shown->isVisible() && !jScriptEnabled())
        document->holdRenderers();
    // With an empty base, baseURL answers with the document's own address until the page sets
    // another.
    document->setBaseURL(QUrl());
    if (document->docLoader())
        document->docLoader()->setShowAnimations(int(OrvelGlobal::defaultHTMLSettings()->showAnimations()));

    emit docCreated();
    // The sheets of the new page are not known yet; checkCompleted fills the list when the page is
    // done.
    if (d->useStylesheetAction) {
        d->useStylesheetAction->setItems(QStringList());
        d->useStylesheetAction->setEnabled(false);
    }
    setAutoloadImages(OrvelGlobal::defaultHTMLSettings()->autoLoadImages());
    const QString userSheet = OrvelGlobal::defaultHTMLSettings()->userStyleSheet();
    if (!userSheet.isEmpty())
        setUserStyleSheet(QUrl(userSheet));
    document->setRestoreState(d->browserExt->browserArguments().docState());
    // slotFinishedParsing removes this connection when it has run, and resetFromScript may make it
    // again; the unique flag prevents a doubled call.
    connect(document, &DOM::DocumentImpl::finishedParsing, this, &OrvelPart::slotFinishedParsing, Qt::UniqueConnection);
    d->browserExt->enableAction("print", true);
    // From here on childrenComplete answers false, until slotFinishedParsing takes the mark away.
    document->setParsing(true);
}

// Picks the encoding for a new page: the stored name if there is one, else the one the parent's
// page is using, else the one from the settings. The decoder is also told which of these sources
// the name came from.
orvel::TextDecoder* OrvelPart::createDecoder()
{
    auto* decoder = new orvel::TextDecoder;
    if (d->encodingName.isNull()) {
        QByteArray name;
        OrvelPart* up = parentPart();
        if (up && up->d->textDecoder && up->d->textDecoder->encoding())
            name = up->d->textDecoder->encoding();
        else if (d->settingsCopy)
            name = d->settingsCopy->encoding().toLatin1();
        if (!name.isEmpty())
            decoder->setEncoding(name.constData(), orvel::TextDecoder::SourceDefault);
    } else {
        decoder->setEncoding(d->encodingName.toLatin1().constData(),
            d->encodingForced ? orvel::TextDecoder::SourceUserChoice : orvel::TextDecoder::SourceTransferHeader);
    }
    decoder->setScriptHint(PartInternals::decoderDetectionLanguage(d->detectionLanguage));
    return decoder;
}

// Runs once per document, before its first text reaches the tokenizer, because the parse mode has
// to be settled by then. clear sets firstDataPending again for the next page.
void OrvelPart::onFirstData()
{
    DOM::DocumentImpl* document = d->documentImpl;
    document->chooseParseMode();
    d->firstDataPending = false;
    if (d->textDecoder && d->textDecoder->isVisuallyOrdered())
        document->markVisuallyOrdered();
    updateZoomFactor();
    document->recalcStyle(4);
}

// Decodes a chunk and passes the text to the tokenizer. The decoder is kept between calls, so a
// character split across two chunks can be joined; a chunk may therefore yield no text yet, and
// nothing further happens for it.
void OrvelPart::write(const char* data, int length)
{
    // A host that writes before begin has nowhere to put the bytes.
    if (!d->documentImpl)
        return;
    // Made as late as this so that a charset stored between begin and the first write still
    // counts.
    if (!d->textDecoder)
        d->textDecoder = createDecoder();
    // A length of -1 means the data is a string ending in a zero byte; a null pointer then counts
    // as empty.
    if (length == -1)
        length = data ? int(qstrlen(data)) : 0;
    if (length == 0)
        return;
    const QString text = d->textDecoder->decode(data, length);
    if (text.isEmpty())
        return;
    if (d->firstDataPending)
        onFirstData();
    if (d->documentImpl->tokenizer())
        d->documentImpl->tokenizer()->write(orvel::TokenizerInputString(text), true);
}

// For text that is already decoded, such as the generated error page; it goes past the decoder.
void OrvelPart::write(const QString& text)
{
    if (text.isNull() || !d->documentImpl)
        return;
    if (d->firstDataPending) {
        // While this flag is set, an HTML document gets a fixed parse mode instead of one chosen
        // from the page. setAlwaysHonourDoctype(true) clears the flag, and string writes then go
        // through onFirstData as bytes do.
        if (d->stringWritesStrict) {
            if (d->documentImpl->isHTMLDocument()) {
                auto* html = static_cast<DOM::HTMLDocumentImpl*>(d->documentImpl);
                html->resetParseModes();
                html->changeModes(3, html->htmlMode());
            } else {
                d->documentImpl->chooseParseMode();
            }
            d->firstDataPending = false;
        } else {
            onFirstData();
        }
    }
    if (d->documentImpl->tokenizer())
        d->documentImpl->tokenizer()->write(orvel::TokenizerInputString(text), true);
}

// Hands over what the decoder still holds, such as an unfinished character, and tells the document
// that no more will come. Without a document it does nothing.
void OrvelPart::end()
{
    if (!d->documentImpl)
        return;
    if (d->textDecoder) {
        const QString flushed = d->textDecoder->flush();
        // The bytes may have given no text at all, and an empty page needs its parse mode too.
        if (d->firstDataPending)
            onFirstData();
        if (!flushed.isEmpty())
            write(flushed);
    }
    d->documentImpl->finishParsing();
}

// openUrl does the loading itself, so this hook of the base class has nothing left to do but
// report success.
bool OrvelPart::openFile()
{
    return true;
}

bool OrvelPart::doOpenStream(const QString& mimeType)
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    // inherits also accepts types derived from these two; for others the stream is refused and the
    // current page stays.
    if (type.inherits(QStringLiteral("text/html")) || type.inherits(QStringLiteral("text/xml"))) {
        begin(url(), 0, 0);
        return true;
    }
    return false;
}

bool OrvelPart::doWriteStream(const QByteArray& data)
{
    write(data.constData(), data.size());
    return true;
}

bool OrvelPart::doCloseStream()
{
    end();
    return true;
}

// Tells whether nothing is still loading: child frames, objects, the parser and the document's own
// requests, in that order. pendingRedirection may be null. It is set to true but never to false,
// so callers must initialise it, and it may be set even when the result is false.
bool OrvelPart::childrenComplete(bool* pendingRedirection) const
{
    for (const orvel::ChildFrame* record : qAsConst(d->frames)) {
        // A run that has finished is only waiting to be deleted.
        if (!record->complete || (record->mimeRun && !record->mimeRun->hasFinished()))
            return false;
        if (record->redirectPending && pendingRedirection)
            *pendingRedirection = true;
    }
    for (const orvel::ChildFrame* record : qAsConst(d->objects))
        if (!record->complete)
            return false;
    if (!d->documentImpl)
        return true;
    if (d->documentImpl->parsing())
        return false;
    orvel::Loader* loader = orvel::Cache::loader();
    return !loader || !d->documentImpl->docLoader() || loader->numRequests(d->documentImpl->docLoader()) < 1;
}

// Called whenever something the page was waiting for may have ended. The completion part runs once
// per load, because it sets d->complete and returns early when that is already true.
void OrvelPart::checkCompleted()
{
    DOM::DocumentImpl* document = d->documentImpl;
    // Putting back the focus waits for the parser but not for images or frames. A negative index
    // means no focus was saved.
    if (document && !document->parsing() && !d->focusRestored) {
        if (d->savedFocusIndex >= 0)
            if (DOM::NodeImpl* node = document->nodeAtIndexInDocument(unsigned(d->savedFocusIndex)))
                document->setFocusNode(node);
        d->focusRestored = true;
    }
    bool pendingRedirection = false;
    if (!childrenComplete(&pendingRedirection) || d->complete)
        return;
    d->complete = true;
    // A reload's policy was meant for this load; what is requested later follows the normal one
    // again.
    d->cachePolicy = ZProtocolManager::cacheControl();
    d->loadedObjects = 0;
    d->totalObjects = 0;
    OrvelPart* top = topLevelPart();
    // Progress is kept by the top-level part for all its frames. A delay of 0 fires on the next
    // pass of the event loop.
    if (!top->d->progressTimer.isActive())
        top->d->progressTimer.start(0);

    pendingRedirection = false;
    const bool done = childrenComplete(&pendingRedirection);
    if (!d->loadEventSent && d->documentImpl && done) {
        d->loadEventSent = true;
        // The page's load handlers may run from here and remove the document, so the code below
        // tests the pointer again.
        d->documentImpl->close();
    }

    bool pendingAction = pendingRedirection;
    // The delay is in seconds and the timer takes milliseconds: 3 becomes 3000, and a negative
    // delay becomes 0. A frame does not start its timer here; it just reports that a redirect is
    // pending.
    if (!d->redirectUrl.isEmpty()) {
        if (!parentPart())
            d->redirectTimer.start(qMax(0, d->redirectDelay * 1000));
        pendingAction = true;
    }
    // With a view the news goes through it. Without one the signal is emitted here, using the bool
    // overload when a redirect is pending.
    if (d->viewRef)
        d->viewRef->complete(pendingAction);
    else
        emit pendingAction ? completed(true) : completed();

    if (d->documentImpl && d->useStylesheetAction) {
        QStringList sets = d->documentImpl->availableStyleSheets();
        sets.prepend(zi18n("Automatic Detection"));
        d->useStylesheetAction->setItems(sets);
        // The automatic entry was put in front, so more than two entries means at least two real
        // sets. A page with one set gives two entries, and the menu stays disabled.
        d->useStylesheetAction->setEnabled(sets.count() > 2);
        if (sets.count() > 2) {
            // A set this page does not offer gives -1, and the automatic entry at index 0 is
            // selected instead.
            const int index = sets.indexOf(d->usedSheetSet);
            d->useStylesheetAction->setCurrentItem(index < 0 ? 0 : index);
            slotUseStylesheet();
        }
    }
    setStatusBarText(QString(), PriorityDefault);
}

// Sends the load event as soon as nothing is outstanding. The flag is set before close, so a
// nested call from a load handler cannot send it twice.
void OrvelPart::checkEmitLoadEvent()
{
    bool pendingRedirection = false;
    if (!d->loadEventSent && d->documentImpl && childrenComplete(&pendingRedirection)) {
        d->loadEventSent = true;
        d->documentImpl->close();
    }
}

// Keeps the document but makes it count as loading again, so new content can be written into it.
// The two flags are reset after closeUrl, which has set them to true.
void OrvelPart::resetFromScript()
{
    closeUrl();
    d->complete = false;
    d->loadEventSent = false;
    if (d->documentImpl) {
        // slotFinishedParsing cut this connection when the first parse ended, so it is needed
        // again for the second.
        connect(d->documentImpl, &DOM::DocumentImpl::finishedParsing, this, &OrvelPart::slotFinishedParsing,
            Qt::UniqueConnection);
        d->documentImpl->setParsing(true);
    }
    emit started(nullptr);
}

void OrvelPart::slotFinishedParsing()
{
    DOM::DocumentImpl* document = d->documentImpl;
    if (!document)
        return;
    // Must come before the completion checks below, as childrenComplete answers false while the
    // document is parsing.
    document->setParsing(false);
    document->dispatchHTMLEvent(DOM::DOMCONTENTLOADED_EVENT, true, false);
    // The event's listeners may have closed the page.
    if (d->documentImpl != document)
        return;
    checkEmitLoadEvent();
    // The end of parsing is handled once; resetFromScript connects the signal again if the
    // document is written anew.
    if (d->documentImpl)
        disconnect(d->documentImpl, &DOM::DocumentImpl::finishedParsing, this, &OrvelPart::slotFinishedParsing);
    if (d->viewRef)
        checkCompleted();
}

QUrl OrvelPart::baseURL() const
{
    if (!d->documentImpl)
        return QUrl();
    const QUrl base = d->documentImpl->baseURL();
    return base.isEmpty() ? d->documentImpl->url() : base;
}

QUrl OrvelPart::completeURL(const QString& text) const
{
    // Without a document there is no base to resolve against, so the text is taken as it stands.
    if (!d->documentImpl)
        return QUrl(text);
    return QUrl(d->documentImpl->completeURL(text));
}

void OrvelPart::paint(QPainter* painter, const QRect& rect, int top, bool* more)
{
    if (d->viewRef)
        d->viewRef->paint(painter, rect, top, more);
}

// Gives the page's text from its cached bytes, or from a fresh copy of the address when there is
// no complete entry. An empty result can mean a failed copy as well as an empty page.
QString OrvelPart::documentSource() const
{
    // The codec can be null for a name Qt does not know; the bytes are then read as Latin-1, which
    // accepts any byte.
    QTextCodec* codec = QTextCodec::codecForName(encoding().toLatin1());
    auto decoded
        = [codec](const QByteArray& bytes) { return codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes); };
    // A local file is read from the disk, not from the cache.
    OrvelPageCache* cache = OrvelPageCache::instance();
    // An entry that is still being filled would give a cut-off source, so it must be complete.
    if (!url().isLocalFile() && cache && cache->entryComplete(d->pageCacheId)) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        cache->saveData(d->pageCacheId, &stream);
        return decoded(bytes);
    }
    // The copy writes into the open file, which is removed when this call ends.
    QTemporaryFile copy;
    if (!copy.open())
        return QString();
    Rulo::FileCopyJob* job = Rulo::file_copy(
        url(), QUrl::fromLocalFile(copy.fileName()), -1, Rulo::JobFlags(Rulo::Overwrite | Rulo::HideProgressInfo));
    // The file must be read from its start, hence the return to position 0 once the copy has
    // succeeded.
    if (!job->exec() || !copy.seek(0))
        return QString();
    return decoded(copy.readAll());
}

qint64 OrvelPart::pageCacheId() const
{
    return d->pageCacheId;
}

bool OrvelPart::isComplete() const
{
    return d->complete;
}

// ---------------------------------------------------------------------------------------------------------------
// Switches, status bar and accessors

bool OrvelPart::jScriptEnabled() const
{
    // A part without a script environment runs no script, so its pages show their noscript
    // content.
    return d->scriptSwitchOn() && const_cast<OrvelPart*>(this)->jScript();
}

// The pair of value and force flag is the one htmlError sets for a while and then restores.
void OrvelPart::setJScriptEnabled(bool enable)
{
    d->scriptForceValue = enable;
    d->scriptForced = true;
    // The environment is cleared, not deleted: the page's script objects may still be referred to.
    if (!enable && d->selfFrame && d->selfFrame->scriptProxy)
        d->selfFrame->scriptProxy->clear();
}

// Three levels: a part limited to local references says no whatever else is set, then a value
// given by setJavaEnabled counts, and last the host's setting. pluginsEnabled works the same way.
bool OrvelPart::javaEnabled() const
{
    if (d->localRefsOnly)
        return false;
    return d->javaForced ? d->javaForceValue : d->javaPerHost;
}

void OrvelPart::setJavaEnabled(bool enable)
{
    d->javaForceValue = enable;
    d->javaForced = true;
}

bool OrvelPart::pluginsEnabled() const
{
    if (d->localRefsOnly)
        return false;
    return d->pluginsForced ? d->pluginsForceValue : d->pluginsPerHost;
}

void OrvelPart::setPluginsEnabled(bool enable)
{
    d->pluginsForceValue = enable;
    d->pluginsForced = true;
}

bool OrvelPart::metaRefreshEnabled() const
{
    return d->metaRefreshOn;
}

void OrvelPart::setMetaRefreshEnabled(bool enable)
{
    d->metaRefreshOn = enable;
}

bool OrvelPart::statusMessagesEnabled() const
{
    return d->statusMessagesOn;
}

void OrvelPart::setStatusMessagesEnabled(bool enable)
{
    d->statusMessagesOn = enable;
}

OrvelPart::DNSPrefetch OrvelPart::dnsPrefetch() const
{
    return d->localRefsOnly ? PrefetchNever : DNSPrefetch(d->dnsPrefetchMode);
}

// Clears the default flag, which init tests before it takes the mode from the settings.
void OrvelPart::setDNSPrefetch(DNSPrefetch mode)
{
    d->dnsPrefetchMode = mode;
    d->dnsPrefetchDefault = false;
}

bool OrvelPart::autoloadImages() const
{
    if (d->documentImpl && d->documentImpl->docLoader())
        return d->documentImpl->docLoader()->autoloadImages();
    return true;
}

// The action for showing images exists just while automatic loading is off. If the document
// already has the wanted value nothing changes; without a document the action alone is updated.
void OrvelPart::setAutoloadImages(bool enable)
{
    if (d->documentImpl && d->documentImpl->docLoader()) {
        if (d->documentImpl->docLoader()->autoloadImages() == enable)
            return;
        d->documentImpl->docLoader()->setAutoloadImages(enable);
    }
    // Unplugged before the action may be deleted below, and so that a repeated call does not plug
    // it in twice.
    unplugActionList(QStringLiteral("loadImages"));
    if (enable) {
        delete d->loadImagesAction;
        d->loadImagesAction = nullptr;
        return;
    }
    if (!d->loadImagesAction) {
        d->loadImagesAction = new QAction(zi18n("Display Images on Page"), this);
        actionCollection()->addAction(QStringLiteral("loadImages"), d->loadImagesAction);
        d->loadImagesAction->setIcon(QIcon::fromTheme(QStringLiteral("image-loading")));
        connect(d->loadImagesAction, &QAction::triggered, this, &OrvelPart::slotLoadImages);
    }
    plugActionList(QStringLiteral("loadImages"), {d->loadImagesAction});
}

bool OrvelPart::dndEnabled() const
{
    return d->dndEnabled;
}

void OrvelPart::setDndEnabled(bool enable)
{
    d->dndEnabled = enable;
}

bool OrvelPart::isModified() const
{
    return d->documentImpl && d->documentImpl->hasModifiedFormState();
}

// While this is on, Java, plugins and host name prefetching are reported as off. Their stored
// values are kept and count again when it is turned off.
void OrvelPart::setOnlyLocalReferences(bool enable)
{
    d->localRefsOnly = enable;
}

// Stored the other way round: honouring the doctype means string writes no longer force a mode.
void OrvelPart::setAlwaysHonourDoctype(bool honour)
{
    d->stringWritesStrict = !honour;
}

// Keeps one text per priority and shows the first that is not empty: hover, then override, then
// default. Clearing the hover text thus brings the one beneath it back. While messages are off,
// texts are not even stored.
void OrvelPart::setStatusBarText(const QString& text, StatusBarPriority priority)
{
    if (!d->statusMessagesOn)
        return;
    d->statusTexts[priority] = text;
    QString shown = d->statusTexts[PriorityHover];
    if (shown.isEmpty())
        shown = d->statusTexts[PriorityOverride];
    if (shown.isEmpty()) {
        shown = d->statusTexts[PriorityDefault];
        // The speed is added to the default text alone; a speed of 0 adds nothing.
        if (d->jobSpeed) {
            if (!shown.isEmpty())
                shown += QLatin1Char(' ');
            shown += zi18n("(%1/s)", Rulo::convertSize(d->jobSpeed));
        }
    }
    emit Part::setStatusBarText(QLatin1String("<qt>") + shown);
}

QString OrvelPart::jsStatusBarText() const
{
    return d->statusTexts[PriorityOverride];
}

void OrvelPart::setJSDefaultStatusBarText(const QString& text)
{
    setStatusBarText(text, PriorityDefault);
}

void OrvelPart::setPageSecurity(PageSecurity security)
{
    emit d->browserExt->setPageSecurity(security);
}

// An empty name lifts the force, so the next page follows its own charset again. With any other
// name, clear keeps it from page to page.
void OrvelPart::setEncodingName(const QString& name)
{
    d->encodingName = name;
    d->encodingForced = !name.isEmpty();
}

// Made on first use, because it needs the window the view sits in. The result is null when no
// manager exists yet and the part has no view.
Vessa::PartManager* OrvelPart::partManager()
{
    if (!d->partManagerRef && d->viewRef) {
        d->partManagerRef = new Vessa::PartManager(d->viewRef->window(), this);
        d->partManagerRef->setObjectName(QStringLiteral("orvel part manager"));
        d->partManagerRef->setAllowNestedParts(true);
        connect(d->partManagerRef, &Vessa::PartManager::activePartChanged, this, &OrvelPart::slotActiveFrameChanged);
        connect(d->partManagerRef, &Vessa::PartManager::partRemoved, this, &OrvelPart::slotPartRemoved);
    }
    return d->partManagerRef;
}

// Goes down through the child frames; children of another kind are passed over.
void OrvelPart::stopAnimations()
{
    if (d->documentImpl && d->documentImpl->docLoader())
        d->documentImpl->docLoader()->setShowAnimations(0);
    for (const orvel::ChildFrame* record : qAsConst(d->frames)) {
        if (auto* child = qobject_cast<OrvelPart*>(record->childPart.data()))
            child->stopAnimations();
    }
}

void OrvelPart::slotInfoMessage(ZJob* job, const QString& text)
{
    Q_UNUSED(job);
    // Messages from a frame's transfer are dropped, so they do not replace those about the page
    // itself.
    if (parentPart())
        return;
    setStatusBarText(text, PriorityDefault);
}

void OrvelPart::slotDebugDOMTree()
{
    if (d->documentImpl)
        qDebug("%s", d->documentImpl->toMarkup().string().toLatin1().constData());
    for (const orvel::ChildFrame* record : qAsConst(d->frames)) {
        if (auto* child = qobject_cast<OrvelPart*>(record->childPart.data()))
            child->slotDebugDOMTree();
    }
}

void OrvelPart::slotDebugRenderTree() { }

void OrvelPart::slotStopAnimations()
{
    stopAnimations();
}

void OrvelPart::slotAutomaticDetectionLanguage(int proberType)
{
    // createDecoder passes this value to each new decoder, and the destructor stores it in the
    // user's settings.
    d->detectionLanguage = proberType;
    setEncoding(QString(), false);
}

// What the rest of the engine asks of the component, where the pieces of the component that
// answer have not landed: the answers of a page without scripts, frames, forms or a password store.

DOM::NodeImpl* OrvelPart::ownerFrameElement() const
{
    return nullptr;
}

bool OrvelPart::isCaretMode() const
{
    return d->caretBrowsing;
}

bool OrvelPart::onlyLocalReferences() const
{
    return d->localRefsOnly;
}

bool OrvelPart::forcePermitLocalImages() const
{
    return d->localImagesForced;
}

DOM::Document OrvelPart::document() const
{
    return DOM::Document(xmlDocImpl());
}

// The cast is valid for HTML documents alone, so any other document, or none, gives a wrapper
// around null.
DOM::HTMLDocument OrvelPart::htmlDocument() const
{
    DOM::DocumentImpl* document = xmlDocImpl();
    return DOM::HTMLDocument(
        document && document->isHTMLDocument() ? static_cast<DOM::HTMLDocumentImpl*>(document) : nullptr);
}

DOM::DocumentImpl* OrvelPart::xmlDocImpl() const
{
    return d->documentImpl;
}

int OrvelPart::fontScaleFactor() const
{
    return d->fontScalePercent;
}

QString OrvelPart::selectedStyleSheetSet() const
{
    return d->selectedStyleSheetSet;
}

void OrvelPart::setSelectedStyleSheetSet(const QString& name)
{
    d->selectedStyleSheetSet = name;
}

bool OrvelPart::isEditable() const
{
    return d->editableDoc;
}

void OrvelPart::setWindowCaption(const QString& caption)
{
    emit Part::setWindowCaption(caption);
}

// A forced name comes first, then what the decoder is really using, then the setting. Before the
// first write there is no decoder, so the setting is the answer unless a name is forced.
QString OrvelPart::encoding() const
{
    if (d->encodingForced && !d->encodingName.isEmpty())
        return d->encodingName;
    if (d->textDecoder && d->textDecoder->encoding())
        return QString::fromLatin1(d->textDecoder->encoding());
    return d->settingsCopy ? d->settingsCopy->encoding() : QString();
}

QString OrvelPart::scheduledRedirectionURL() const
{
    return d->redirectUrl;
}

int OrvelPart::scheduledRedirectionDelay() const
{
    return d->redirectDelay;
}

void OrvelPart::setPageIconUrl(const QUrl&) { }

const OrvelSettings* OrvelPart::settings() const
{
    return d->settingsCopy;
}

OrvelPartBrowserExtension* OrvelPart::browserExtension() const
{
    // The cast relies on init, which puts an OrvelPartBrowserExtension into this member.
    return static_cast<OrvelPartBrowserExtension*>(d->browserExt);
}

Vessa::BrowserHostExtension* OrvelPart::browserHostExtension() const
{
    return d->hostExt;
}

// The list is kept by the top-level part, so one answer covers the page and all its frames.
bool OrvelPart::pluginPageQuestionAsked(const QString& mimeType) const
{
    const OrvelPart* top = this;
    while (const OrvelPart* up = top->parentPart())
        top = up;
    return top->d->pluginPagesAsked.contains(mimeType);
}

void OrvelPart::setPluginPageQuestionAsked(const QString& mimeType)
{
    OrvelPart* top = topLevelPart();
    // Each type is stored once, however often it is reported.
    if (!top->d->pluginPagesAsked.contains(mimeType))
        top->d->pluginPagesAsked.append(mimeType);
}

OrvelView* OrvelPart::engineViewOfWidget(QWidget* widget) const
{
    return qobject_cast<OrvelView*>(widget);
}
