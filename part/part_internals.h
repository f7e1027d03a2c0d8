#ifndef ORVEL_PART_PART_INTERNALS_H
#define ORVEL_PART_PART_INTERNALS_H

// The private state of every OrvelPart. Fields keep the names that all of the component's code
// uses; the pieces of the component that have not landed yet (frames, find, editing, the
// password store, popups) add theirs when they do.

#include "core/node_ref.h"
#include "part/editing_context.h"
#include "part/orvel_store_pass_bar.h"

#include <QCursor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <memory>

class OrvelFind;
class OrvelPart;
class OrvelSettings;
class OrvelView;
class OrvelViewBar;
class QAction;
class ZCodecAction;
class ZSelectAction;
class ZToggleAction;
class ZUrlLabel;
class SarvErrorDlg;
class QObject;

namespace DOM {
class DocumentImpl;
class HTMLFormElementImpl;
} // namespace DOM
namespace Purso {
class Wallet;
}
namespace orvel {
class ChildFrame;
class PartStyleSheetLoader;
class TextDecoder;
class Tokenizer;
} // namespace orvel
namespace Rulo {
class TransferJob;
}
namespace Vessa {
class OpenUrlArguments;
class BrowserExtension;
class BrowserHostExtension;
class StatusBarExtension;
class PartManager;
} // namespace Vessa
namespace Sarv {
class OrvelPartScriptable;
}

// What a MIME type makes of a document.
enum DocKind {
    DocKindHTML = 0,
    DocKindSVG = 1,
    DocKindXHTML = 2,
    DocKindXML = 3,
    DocKindImage = 4,
    DocKindText = 5,
    DocKindOther = 6
};

// A text is a script URL when it starts with "javascript:" in any letter case; its code is
// the rest, percent-decoded as UTF-8.
bool isJavascriptUrl(const QString& text);
QString scriptCodeOfUrl(const QString& text);
// Whether a URL asks for the engine's own error page; only the engine itself may open one.
bool isErrorUrl(const QUrl& url);
// A URL as logs show it: user name, password and query left out, since they may hold secrets.
QString urlForLog(const QUrl& url);

// Whether two URLs name one page: fragments, a trailing slash and a root path of "/" do not count.
bool sameUrlIgnoringFragment(const QUrl& first, const QUrl& second);

// Puts the part's selected text, no-break spaces as spaces, on the clipboard's selection buffer,
// as a desktop expects of what the user selected; nothing when no text is selected. The part's
// own write does not clear the selection it comes from.
void copySelectionToSelectionBuffer(OrvelPart* part);

// Keeps a document's tokenizer from running while a modal question's event loop runs.
class TokenizerHold {
public:
    explicit TokenizerHold(DOM::DocumentImpl* document);
    ~TokenizerHold();
    TokenizerHold(const TokenizerHold&) = delete;
    TokenizerHold& operator=(const TokenizerHold&) = delete;

private:
    QPointer<orvel::Tokenizer> m_tokenizer;
};

// Password store: the requests of a page's forms that wait while the store opens.
class OrvelWalletQueue : public QObject {
    Q_OBJECT
public:
    using Save = QPair<QString, QMap<QString, QString>>;

    OrvelWalletQueue(Purso::Wallet* wallet, QObject* parent);
    // Deletes a connection it still holds (the part went away while the store opened).
    ~OrvelWalletQueue() override;

    // A waiting form and its document. A form dequeues itself when it is destroyed, but only
    // through its document's part: a document torn down with its page reaches none, so a form
    // counts only while its document lives and still shows in a part.
    struct Caller {
        DOM::HTMLFormElementImpl* form;
        QPointer<DOM::DocumentImpl> document;
        bool alive() const;
    };

    // Held until the store answers; the part takes it over then.
    Purso::Wallet* wallet;
    QList<Caller> callers;
    QList<Save> savers;

Q_SIGNALS:
    void walletOpened(Purso::Wallet* wallet);

public Q_SLOTS:
    void walletOpened(bool success);
};

class PartInternals {
public:
    PartInternals(OrvelPart* owner, QObject* parent);
    ~PartInternals();
    PartInternals(const PartInternals&) = delete;
    PartInternals& operator=(const PartInternals&) = delete;

    // The kind of document a MIME type makes in this part: a type the engine does not show
    // becomes HTML at top level and a foreign object inside a frame.
    DocKind classifyMimeType(const QString& mimeType) const;
    bool isSamePageJump(const QUrl& url) const;
    // The decoder's detection language for a stored prober type (the two number the groups apart).
    static int decoderDetectionLanguage(int proberType);
    // The prober type that the locale's codec suggests.
    static int detectionLanguageForCodec(const QString& codecName);
    // The part's DNS prefetch mode for the settings' value (the two number the modes apart).
    static int dnsPrefetchModeForSettings(int settingsValue);

    // Frame lookup. Runs on this part: finds the record of the named frame in the part tree
    // below it, through parts that share the caller's origin; with navigationTest, only frames
    // the caller may navigate. The result is the part whose frame list holds the record.
    OrvelPart* lookupFrame(QObject* callingPart, const QString& name, orvel::ChildFrame** record, bool navigationTest);
    // Both parts show documents of one security origin.
    static bool sameOrigin(const OrvelPart* first, const OrvelPart* second);
    // Whether actor may navigate candidate.
    static bool mayNavigate(OrvelPart* actor, QObject* candidate);
    // Whether the part's scripting switches are on (its script environment aside).
    bool scriptSwitchOn() const
    {
        if (localRefsOnly || errorPageShown)
            return false;
        return scriptForced ? scriptForceValue : scriptsPerHost;
    }
    // The navigation metadata of link and form requests.
    void insertNavigationMetaData(Vessa::OpenUrlArguments& arguments) const;
    // Scrolls to the URL's fragment and makes it the part's URL.
    void jumpWithinPage(const QUrl& url, bool lockHistory);
    // Runs the code of a "javascript:" URL; a string result becomes the page.
    void runScriptUrl(const QString& target);

    // A form submission that waits for parsing or scripts to end. It keeps copies of what the
    // form passed, the method text included.
    struct PendingSubmit {
        QString method;
        QString url;
        QByteArray formData;
        QString target;
        QString contentType;
        QString boundary;
    };

    // Ownership and children
    OrvelPart* ownerPart;
    QPointer<OrvelView> viewRef;
    QPointer<OrvelViewBar> topViewBar;
    QPointer<OrvelViewBar> bottomViewBar;
    Vessa::BrowserExtension* browserExt = nullptr;
    Vessa::StatusBarExtension* statusBarExt = nullptr;
    Vessa::BrowserHostExtension* hostExt = nullptr;
    Sarv::OrvelPartScriptable* scriptableExt = nullptr;
    ZUrlLabel* userAgentIcon = nullptr;

    // Frames, scripting and forms
    QList<orvel::ChildFrame*> frames;
    QList<orvel::ChildFrame*> objects;
    QPointer<orvel::ChildFrame> selfFrame;
    QPointer<OrvelPart> openerRef;
    QPointer<ZUrlLabel> scriptErrorIcon;
    SarvErrorDlg* scriptErrorDialog = nullptr;
    PendingSubmit* pendingSubmit = nullptr;
    // Set while the deferred submission itself is sent again: only then are its warnings,
    // already answered, not shown again.
    bool resubmitting = false;
    int formNoticeMode = 0;
    // User style sheets on their way; the part ends them when it goes.
    QSet<orvel::PartStyleSheetLoader*> sheetLoaders;

    // Document and decoding
    DOM::DocumentImpl* documentImpl = nullptr;
    int detectionLanguage = 1;
    orvel::TextDecoder* textDecoder = nullptr;
    QString encodingName;
    QString usedSheetSet;
    qint64 pageCacheId = 0;
    QStringList walletForms;
    int scriptNesting = 0;

    // Switches
    bool openMiddleClick = false;
    bool scriptsPerHost = false;
    bool scriptDebugOn = false;
    bool javaPerHost = false;
    bool pluginsPerHost = false;
    bool scriptForceValue = false;
    bool scriptForced = false;
    bool javaForceValue = false;
    bool javaForced = false;
    bool pluginsForceValue = false;
    bool pluginsForced = false;
    bool metaRefreshOn = true;
    bool restoredPage = false;
    bool historyLoad = false;
    // Set while a page rebuilt from history begins: the frames made from the saved state wait
    // for their elements instead of being cleared.
    bool keepRestoredFrames = false;
    bool statusMessagesOn = true;
    bool dnsPrefetchDefault = true;
    bool sslInUse = false;
    bool complete = true;
    bool loadEventSent = true;
    bool encodingForced = false;
    bool localRefsOnly = false;
    bool localImagesForced = false;
    bool redirectLocksHistory = false;
    bool dragEnabled = true;
    bool firstDataPending = true;
    bool stringWritesStrict = true;
    bool clearing = false;
    bool cleared = false;
    bool focusRestored = false;
    bool editableDoc = false;
    bool caretBrowsing = false;
    // Caret, selection and editor of the component.
    EditingContext editContext;
    // The child frame that has focus, when one has.
    QPointer<QObject> activeFrame;
    bool openedByScript = false;
    bool mousePressed = false;
    // The link under the last mouse press and its target; the context menu reads and clears them.
    QString pressedLinkUrl;
    QString pressedLinkTarget;
    // The error page keeps scripting off for its whole life, not only while it is built.
    bool errorPageShown = false;
    // The current document has heard its "unload".
    bool unloadSent = false;

    // Hover status: the link under the mouse and the cursor shown over links.
    QString hoverUrl;
    QString hoverTarget;
    QCursor anchorCursor {Qt::PointingHandCursor};

    // DNS prefetch
    int dnsTimerId = -1;
    int dnsExpiryTimerId = -1;
    int prefetchCount = 0;
    QStringList prefetchQueue;
    int dnsPrefetchMode = 0;
    int frameNameSerial = 1;
    QSet<QString> lookedUpHosts;

    // Settings, job and status
    OrvelSettings* settingsCopy = nullptr;
    Rulo::TransferJob* transferJob = nullptr;
    QString statusTexts[3];
    quint64 jobSpeed = 0;
    QString lastModifiedText;
    QString httpHeaders;
    QString pageServices;
    QString sslPeerChain;
    QString sslPeerIp;
    QString sslCipher;
    QString sslProtocolVersion;
    QString sslCipherUsedBits;
    QString sslCipherBits;
    QString sslCertErrors;
    QString sslParentIp;
    QString sslParentCert;
    QUrl loadingUrl;
    int cachePolicy = 2;
    QTimer redirectTimer;
    int redirectDelay = 0;
    QString redirectUrl;

    // Actions, null until made
    QAction* viewDocumentSourceAction = nullptr;
    QAction* viewFrameSourceAction = nullptr;
    QAction* viewPageInfoAction = nullptr;
    QAction* saveBackgroundAction = nullptr;
    QAction* saveDocumentAction = nullptr;
    QAction* saveFrameAction = nullptr;
    QAction* securityAction = nullptr;
    ZCodecAction* setEncodingAction = nullptr;
    ZSelectAction* useStylesheetAction = nullptr;
    QAction* incFontSizesAction = nullptr;
    QAction* decFontSizesAction = nullptr;
    QAction* loadImagesAction = nullptr;
    QAction* findAction = nullptr;
    QAction* findNextAction = nullptr;
    QAction* findPreviousAction = nullptr;
    QAction* findAheadTextAction = nullptr;
    QAction* findAheadLinkAction = nullptr;
    QAction* printFrameAction = nullptr;
    QAction* selectAllAction = nullptr;
    QAction* debugScriptAction = nullptr;
    QAction* debugDOMTreeAction = nullptr;
    QAction* debugRenderTreeAction = nullptr;
    QAction* stopAnimationsAction = nullptr;
    ZToggleAction* caretModeAction = nullptr;

    // View state
    Vessa::PartManager* partManagerRef = nullptr;
    int guiProfile = 0;
    int zoomPercent = 100;
    int fontScalePercent = 100;
    QString referrerText;
    QString pageReferrerText;
    int savedFocusIndex = -1;
    quint64 loadedObjects = 0;
    quint64 totalObjects = 0;
    unsigned jobPercent = 0;
    QTimer progressTimer;
    QStringList pluginPagesAsked;
    QDateTime userSheetTime;
    bool dndEnabled = true;
    // The bus object path the part registered at; empty without one.
    QString busPath;
    QString selectedStyleSheetSet;

    // Password store, store-password bar and blocked popups; the store and the indicators are
    // kept by the topmost part of a page.
    Purso::Wallet* walletHandle = nullptr;
    // The connection in walletHandle is open and usable.
    bool walletOpening = false;
    OrvelWalletQueue* walletQueue = nullptr;
    QPointer<ZUrlLabel> walletIcon;
    StorePass storePassController;
    QPointer<ZUrlLabel> popupIcon;
    int blockedPopupCount = 0;
    QList<QPointer<OrvelPart>> blockedPopups;

    // Mouse handling and find in page. The press node and position (the link pressed and its
    // target, null without one, are pressedLinkUrl and pressedLinkTarget above), and the granularity a double or triple
    // click chose for the drag and the shift-clicks that follow; the extending-selection flag is MouseFlag of the caret
    // flags.
    DOM::NodeRef pressNode;
    int pressX = 0;
    int pressY = 0;
    int granularity = 0;
    QTimer autoScrollTimer;
    std::unique_ptr<OrvelFind> finder;
};

#endif
