#ifndef ORVEL_PART_ORVEL_PART_H
#define ORVEL_PART_ORVEL_PART_H

// The component a host creates: it opens URLs through transfer jobs, feeds the arriving bytes
// to a new document and decides when the page is complete. The document model, the loader and
// the elements call it through the virtual operations below; test parts derive from it.

#include "core/orvel_export.h"
#include "part/child_frame.h"
#include "part/orvel_browser_extension.h"
#include "platform/vessa/browser_extension.h"
#include "platform/vessa/part.h"
#include "platform/zi18n/zlocalized_string.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

class EditingContext;
class ScriptProxy;
class OrvelFind;
class ZFindDialog;
class OrvelPartBrowserExtension;
class OrvelSettings;
class OrvelView;
class OrvelViewBar;
class PartInternals;
class QAction;
class QCursor;
class QDataStream;
class QKeyEvent;
class QPainter;
class QRect;
class QSslCertificate;
class QTimerEvent;
class QWidget;
class ZJob;

namespace Vessa {
class BrowserHostExtension;
class GUIActivateEvent;
class Part;
class PartManager;
class ScriptableExtension;
} // namespace Vessa

namespace Sarv {
class ScriptInterpreter;
} // namespace Sarv

namespace Purso {
class Wallet;
} // namespace Purso

namespace Rulo {
class Job;
} // namespace Rulo

namespace orvel {
class TextDecoder;
class DocLoader;
class CachedObject;
} // namespace orvel

namespace orvel {
class ChildFrame;
class DrawContentsEvent;
class MouseDoubleClickEvent;
class MouseMoveEvent;
class MousePressEvent;
class MouseReleaseEvent;
} // namespace orvel

namespace DOM {
class Node;
class Document;
class DocumentImpl;
class HTMLDocument;
class Editor;
class Event;
class Node;
class Range;
class Position;
class Selection;
class EventListener;
class ElementImpl;
class HTMLPartContainerElementImpl;
class NodeImpl;
class HTMLFormElementImpl;
} // namespace DOM

class ORVEL_EXPORT OrvelPart : public Vessa::ReadOnlyPart {
    Q_OBJECT
    Q_PROPERTY(bool javaScriptEnabled READ jScriptEnabled WRITE setJScriptEnabled)
    Q_PROPERTY(bool javaEnabled READ javaEnabled WRITE setJavaEnabled)
    Q_PROPERTY(bool dndEnabled READ dndEnabled WRITE setDndEnabled)
    Q_PROPERTY(bool pluginsEnabled READ pluginsEnabled WRITE setPluginsEnabled)
    Q_PROPERTY(DNSPrefetch dnsPrefetch READ dnsPrefetch WRITE setDNSPrefetch)
    Q_PROPERTY(bool modified READ isModified)
    Q_PROPERTY(QString encoding READ encoding WRITE setEncodingName)
    Q_PROPERTY(QString lastModified READ lastModified)
    Q_PROPERTY(bool metaRefreshEnabled READ metaRefreshEnabled WRITE setMetaRefreshEnabled)
public:
    enum GUIProfile { DefaultGUI = 0, BrowserViewGUI = 1 };
    enum DNSPrefetch { PrefetchNever = 0, PrefetchAlways = 1, PrefetchWwwAndSecondLevel = 2 };
    Q_ENUM(DNSPrefetch)
    enum StatusBarPriority { PriorityDefault = 0, PriorityHover = 1, PriorityOverride = 2 };
    enum PageSecurity { NotCrypted = 0, Encrypted = 1, Mixed = 2 };

    // A part with a new view in parentWidget; a part whose parent is a part is a child part
    // (a frame or an object of its parent's page).
    explicit OrvelPart(QWidget* parentWidget, QObject* parent = nullptr, GUIProfile profile = DefaultGUI);
    explicit OrvelPart(OrvelView* view, QObject* parent = nullptr, GUIProfile profile = DefaultGUI);
    ~OrvelPart() override;

    PartInternals* internals() const { return d; }
    // The session-bus object path of the part ("/Orvel/N/widget"); empty without a bus.
    QString busPath() const;
    OrvelView* view() const;
    // The bars above and below the top-level part's view (the store-password bar, the find
    // bar); null once the bar is gone.
    OrvelViewBar* pTopViewBar() const;
    OrvelViewBar* pBottomViewBar() const;
    void hide();
    // Empties the part for the next document.
    void clear();

    // Loading.
    bool openUrl(const QUrl& url) override;
    bool closeUrl() override;
    // Shows the page-cache entry of the page history restores (set before the call).
    bool restoreURL(const QUrl& url);
    bool gotoAnchor(const QString& name);
    void htmlError(int errorCode, const QString& text, const QUrl& url);
    virtual void showError(ZJob* job);
    virtual void begin(const QUrl& url = QUrl(), int xOffset = 0, int yOffset = 0);
    virtual void write(const char* data, int length = -1);
    virtual void write(const QString& text);
    virtual void end();
    orvel::TextDecoder* createDecoder();
    QUrl baseURL() const;
    QUrl completeURL(const QString& url) const;
    void paint(QPainter* painter, const QRect& rect, int top = 0, bool* more = nullptr);
    void updateZoomFactor();
    void checkCompleted();
    // The page's source: from the page cache when it holds the page, else fetched anew (never
    // for the answer to a form post, which a new request would not give back).
    QString documentSource() const;
    qint64 pageCacheId() const;
    bool isComplete() const;

    // Switches.
    virtual bool jScriptEnabled() const;
    void setJScriptEnabled(bool enable);
    virtual bool javaEnabled() const;
    void setJavaEnabled(bool enable);
    bool pluginsEnabled() const;
    void setPluginsEnabled(bool enable);
    virtual bool metaRefreshEnabled() const;
    void setMetaRefreshEnabled(bool enable);
    bool statusMessagesEnabled() const;
    void setStatusMessagesEnabled(bool enable);
    virtual DNSPrefetch dnsPrefetch() const;
    void setDNSPrefetch(DNSPrefetch mode);
    bool autoloadImages() const;
    void setAutoloadImages(bool enable);
    bool dndEnabled() const;
    void setDndEnabled(bool enable);
    bool isModified() const;
    void setOnlyLocalReferences(bool enable);
    void setAlwaysHonourDoctype(bool honour);
    void setDebugScript(bool enable);
    void setStatusBarText(const QString& text, StatusBarPriority priority);
    QString jsStatusBarText() const;
    void setJSDefaultStatusBarText(const QString& text);
    void setPageSecurity(PageSecurity security);
    void setEncodingName(const QString& name);
    Vessa::PartManager* partManager();

    // What the document model, the loader, style and the elements ask of the component.
    virtual ScriptProxy* jScript();
    // The frame, inline frame or object element that shows this component's document in its
    // parent page, or null.
    virtual DOM::NodeImpl* ownerFrameElement() const;
    // A listener compiled lazily from the code of an event-handler attribute.
    virtual DOM::EventListener* createHTMLEventListener(
        const QString& code, const QString& name, DOM::NodeImpl* node, bool svg);
    // The target is passed on as the page gave it; the component checks it before it goes
    // there (no remote page may redirect to a local file, javascript: is refused).
    virtual void scheduleRedirection(int delaySeconds, const QString& url, bool lockHistory);
    virtual QUrl url() const { return ReadOnlyPart::url(); }
    virtual void resetFromScript();
    virtual void checkEmitLoadEvent();
    virtual bool isCaretMode() const;
    virtual bool onlyLocalReferences() const;
    virtual bool forcePermitLocalImages() const;
    virtual QUrl toplevelURL() const;
    virtual QWidget* widget() const { return const_cast<OrvelPart*>(this)->Part::widget(); }
    // The document the component shows, as a handle (a null handle without one). The engine's
    // own code reaches the document itself through xmlDocImpl.
    DOM::Document document() const;
    // The same handle when the document is an HTML document, else a null handle.
    DOM::HTMLDocument htmlDocument() const;
    // The component that shows this one as a frame, or null for a top-level page.
    virtual OrvelPart* parentPart() const;
    // Font scale in percent.
    virtual int fontScaleFactor() const;
    // The style-sheet set the user chose (from the style menu); the document clears it when
    // the page has no such set.
    virtual QString selectedStyleSheetSet() const;
    virtual void setSelectedStyleSheetSet(const QString& name);
    // Design mode: the whole document is editable.
    virtual void setEditable(bool editable);
    virtual bool isEditable() const;
    virtual void setWindowCaption(const QString& caption);
    // The editor acts on a key press in editable content; true when it did.
    virtual bool editorHandleKeyEvent(QKeyEvent* event);
    // The component's selection when it is a range: its start and end as node and offset in
    // the rendered text. False for a caret or no selection.
    virtual bool selectionRange(
        DOM::NodeImpl*& startNode, long& startOffset, DOM::NodeImpl*& endNode, long& endOffset) const;
    virtual QString pageReferrer() const;
    virtual QString lastModified() const;
    virtual QString encoding() const;
    // The target and delay of the redirection scheduleRedirection armed; an empty URL when none is.
    virtual QString scheduledRedirectionURL() const;
    virtual int scheduledRedirectionDelay() const;
    // Passes the page icon of a top-level page to the host through the browser extension.
    virtual void setPageIconUrl(const QUrl& url);
    // The part's own settings; null for a part that was not set up.
    virtual const OrvelSettings* settings() const;

    // What forms ask of the component. method is "get" or "post"; for a get request the content
    // type and boundary are null.
    virtual void submitForm(const QString& method, const QString& url, const QByteArray& formData,
        const QString& target, const QString& contentType, const QString& boundary);
    // Forgets a form that waits for the password store to open.
    virtual void dequeueWallet(DOM::HTMLFormElementImpl* form);
    virtual OrvelPartBrowserExtension* browserExtension() const;
    Vessa::BrowserHostExtension* browserHostExtension() const;
    // The opened password store, or null.
    virtual Purso::Wallet* wallet() const;
    // Opens the store for the form (at once when it is open) and then fills the form from it.
    virtual void openWallet(DOM::HTMLFormElementImpl* form);
    // Remembers a form key used on the page, for the store's menu.
    virtual void addWalletFormKey(const QString& key);
    // Asks the user whether to store the login data under the form key, and stores it when accepted.
    virtual void saveLoginInformation(const QString& host, const QString& key, const QMap<QString, QString>& data);

    // What links, frames and embedded objects ask of the component.
    virtual DOM::DocumentImpl* xmlDocImpl() const;
    // Queues the host name for an early DNS lookup; false when it was refused.
    virtual bool mayPrefetchHostname(const QString& hostName);
    // True when a navigation, a frame load or a new window was asked for.
    virtual bool urlSelected(const QString& url, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
        const QString& target, const Vessa::OpenUrlArguments& arguments,
        const Vessa::BrowserArguments& browserArguments);
    // Finds or makes the child-frame record of the element and requests the URL for it; the
    // element gets the child's widget later through setChildWidget.
    virtual void loadFrameElement(DOM::HTMLPartContainerElementImpl* element, const QString& url,
        const QString& frameName, const QStringList& parameters, bool isIFrame);
    // Adds a child-object record for the element and requests the URL; false when no request
    // started.
    virtual bool loadObjectElement(DOM::HTMLPartContainerElementImpl* element, const QString& url,
        const QString& mimeType, const QStringList& parameters);
    // The engine component shown under a frame name anywhere in the frame tree, or null.
    virtual OrvelPart* findFrame(const QString& name);
    // A frame name that no frame has.
    virtual QString requestFrameName();
    // The child-frame record that belongs to the element takes the name.
    virtual void renameChildFrame(DOM::HTMLPartContainerElementImpl* element, const QString& name);
    // Kept by the top-level component: whether the plug-in download question was asked for a type.
    virtual bool pluginPageQuestionAsked(const QString& mimeType) const;
    virtual void setPluginPageQuestionAsked(const QString& mimeType);
    // The engine view that the widget is, or null.
    virtual OrvelView* engineViewOfWidget(QWidget* widget) const;

    // Mouse and drag handling, and find in page (part_mouse.cpp, orvel_find.cpp).
    // The view's part-level events reach the handlers through customEvent; embedders that derive
    // from the part override the handlers.
    virtual void orvelMousePressEvent(orvel::MousePressEvent* event);
    virtual void orvelMouseDoubleClickEvent(orvel::MouseDoubleClickEvent* event);
    virtual void orvelMouseMoveEvent(orvel::MouseMoveEvent* event);
    virtual void orvelMouseReleaseEvent(orvel::MouseReleaseEvent* event);
    virtual void orvelDrawContentsEvent(orvel::DrawContentsEvent* event);
    void handleMousePressEventSingleClick(orvel::MousePressEvent* event);
    void handleMousePressEventDoubleClick(orvel::MouseDoubleClickEvent* event);
    void handleMousePressEventTripleClick(orvel::MouseDoubleClickEvent* event);
    // True when a drag ran.
    bool handleMouseMoveEventDrag(orvel::MouseMoveEvent* event);
    // True when the move was consumed (the mouse is not pressed).
    bool handleMouseMoveEventOver(orvel::MouseMoveEvent* event);
    void handleMouseMoveEventSelection(orvel::MouseMoveEvent* event);
    bool isPointInsideSelection(int x, int y);
    void startAutoScroll();
    virtual void stopAutoScroll();
    // The view asks these while the mouse drags a selection and while it auto-scrolls.
    virtual bool isExtendingSelection() const;
    virtual void extendSelectionTo(int x, int y, DOM::NodeImpl* innerNode);
    DOM::Node nodeUnderMouse() const;
    DOM::Node nonSharedNodeUnderMouse() const;
    void setDNDEnabled(bool enable);
    // The finder of this part; the search the user starts runs through the top-level one.
    OrvelFind* finder() const;
    void findText();
    void findText(const QString& pattern, long options, QWidget* parent = nullptr, ZFindDialog* dialog = nullptr);
    bool findTextNext(bool reverse = false);
    bool initFindNode(bool selectionOnly, bool reverse, bool fromCursor);
    // How a parent's finder continues a search in this child frame's document.
    bool pFindTextNextInThisFrame(bool reverse);

public Q_SLOTS:
    void slotAutoScroll();
    void slotSelectAll();
    void slotFind();
    void slotFindNext();
    void slotFindPrev();
    void slotFindAheadText();
    void slotFindAheadLink();
    void slotFindDone();
    void slotFindDialogDestroyed();

protected:
    void customEvent(QEvent* event) override;

private:
    OrvelPart* topmostPart() const;
    // The finder of the top-level part, after descending to the current frame and checking that
    // it shows an engine document; null when the search cannot run there.
    OrvelFind* findTarget();
    // End of the mouse and find block.

public:
    // Caret, selection and editable mode (part_caret.cpp).
    enum CaretDisplayPolicy { CaretVisible = 0, CaretInvisible = 1, CaretBlink = 2 };
    EditingContext* editorContext() const;
    DOM::Editor* editor() const;
    void initCaret();
    const DOM::Selection& caret() const;
    const DOM::Selection& dragCaret() const;
    void setCaret(const DOM::Selection& selection, bool closeTyping = true);
    void setDragCaret(const DOM::Selection& selection);
    void clearSelection();
    void notifySelectionChanged(bool closeTyping = true);
    void selectionLayoutChanged();
    void invalidateSelection();
    void setSelectionVisible(bool visible = true);
    void clearCaretRectIfNeeded();
    void setFocusNodeIfNeeded(const DOM::Selection& selection);
    void emitSelectionChanged();
    bool hasSelection() const;
    DOM::Range selection() const;
    void selection(DOM::Node& startNode, long& startOffset, DOM::Node& endNode, long& endOffset) const;
    void setSelection(const DOM::Range& range);
    virtual QString selectedText() const;
    QString simplifiedSelectedText() const;
    QString selectedTextAsHTML() const;
    void paintCaret(QPainter* painter, const QRect& rect) const;
    void paintDragCaret(QPainter* painter, const QRect& rect) const;
    // Kept for the programming interface; they do nothing.
    void setCaretPosition(DOM::Node node, long offset, bool extendSelection = false);
    void setCaretDisplayPolicyNonFocused(CaretDisplayPolicy policy);
    CaretDisplayPolicy caretDisplayPolicyNonFocused() const { return CaretInvisible; }
    void enableFindAheadActions(bool enable);
    // Selects the document's content from its first to its last text or replaced leaf.
    void selectAll();
    // Tells listeners where the caret went, as a range boundary.
    void emitCaretPositionChanged(const DOM::Position& position);

    // Redirection, progress, scripting, links, frames, forms and zoom (part_*.cpp).
    bool setEncoding(const QString& name, bool override = false);
    QString defaultEncoding() const;
    void setUserStyleSheet(const QUrl& url);
    void setUserStyleSheet(const QString& css);
    Sarv::ScriptInterpreter* jScriptInterpreter();
    QVariant executeScript(const DOM::Node& node, const QString& script);
    QVariant executeScript(const QString& fileName, int baseLine, const DOM::Node& node, const QString& script);
    QVariant crossFrameExecuteScript(const QString& target, const QString& script);
    bool checkFrameAccess(OrvelPart* callingPart);
    QWidget* jsErrorExtension();
    // Whether the page may lead to the link; asks the user (message with %1 for the link,
    // continue button) when the platform says no, or refuses at once without a message.
    bool checkLinkSecurity(
        const QUrl& linkUrl, const ZLocalizedString& message = ZLocalizedString(), const QString& button = QString());
    orvel::ChildFrame* recursiveFrameRequest(OrvelPart* callingPart, const QUrl& url,
        const Vessa::OpenUrlArguments& arguments, const Vessa::BrowserArguments& browserArguments, bool askParent);
    // Loads the URL into the frame of the record: true when the request was fully processed now,
    // false when it was refused or waits for the MIME type.
    virtual bool requestObject(orvel::ChildFrame* frame, const QUrl& url, const Vessa::OpenUrlArguments& arguments,
        const Vessa::BrowserArguments& browserArguments);
    orvel::ChildFrame* frame(const QObject* object) const;
    OrvelPart* findFrameParent(
        Vessa::ReadOnlyPart* callingPart, const QString& name, orvel::ChildFrame** record = nullptr);
    Vessa::ReadOnlyPart* findFramePart(const QString& name);
    OrvelPart* opener() const;
    void setOpener(OrvelPart* opener);
    void setOpenedByJS(bool byScript);
    // Whether a script opened the window of this part (a script may close it without asking).
    bool openedByJS() const;
    // The records of the frames and of the embedded objects of the page, in creation order.
    const QList<orvel::ChildFrame*>& frameRecords() const;
    const QList<orvel::ChildFrame*>& objectRecords() const;
    // Lists a child part that was made elsewhere (a host's or a test's) under a new record, without
    // loading anything into it or wiring it.
    orvel::ChildFrame* addChildFrame(orvel::ChildFrame::Kind kind, const QString& name, Vessa::ReadOnlyPart* child);
    void setFormNotification(int mode);
    int formNotification() const;
    QString referrer() const;
    void setZoomFactor(int percent);
    int zoomFactor() const;
    void setFontScaleFactor(int percent);
    void setJSStatusBarText(const QString& text);
    QString jsDefaultStatusBarText() const;

    // Child frames and embedded objects, their components and the page's history state
    // (part_child_frames.cpp, part_children.cpp, part_history.cpp).
    // True when the request was processed (loaded, saved, cancelled or failed and reported).
    bool processObjectRequest(orvel::ChildFrame* frame, const QUrl& url, const QString& mimeType);
    bool navigateChild(orvel::ChildFrame* frame, const QUrl& url);
    bool navigateLocalProtocol(orvel::ChildFrame* frame, Vessa::ReadOnlyPart* child, const QUrl& url);
    void childLoadFailure(orvel::ChildFrame* frame);
    // For the part of an object element whose data failed: completes the object's frame and has
    // the element show its fallback content. False for any other part.
    bool showsObjectFallback();
    // A component for the MIME type from the service registry; serviceName, when not empty, names
    // the only service to use and receives the name of the one used.
    virtual Vessa::ReadOnlyPart* createPart(QWidget* parentWidget, QObject* parent, const QString& mimeType,
        QString& serviceName, QStringList& serviceTypes, const QStringList& parameters);
    void connectToChildPart(orvel::ChildFrame* frame, Vessa::ReadOnlyPart* part, const QString& mimeType);
    Vessa::ScriptableExtension* scriptableExtension(const DOM::NodeImpl* node) const;
    ScriptProxy* framejScript(Vessa::ReadOnlyPart* part);
    virtual void saveState(QDataStream& stream);
    virtual void restoreState(QDataStream& stream);
    qint64 cacheId() const;
    // Whether the current load was started by a full history restore.
    bool restored() const;

    // Hover status and link focus (part_hover.cpp).
    void overURL(const QString& url, const QString& target, bool shiftPressed = false);
    void resetHoverText();
    bool frameExists(const QString& name) const;
    bool nextAnchor();
    bool prevAnchor();
    void setStandardFont(const QString& name);
    void setFixedFont(const QString& name);
    void setURLCursor(const QCursor& cursor);
    QCursor urlCursor() const;
    void setForcePermitLocalImages(bool force);

    // Configuration, ad filter and frame management (part_config.cpp).
    void runAdFilter();
    QStringList frameNames() const;
    const QList<Vessa::ReadOnlyPart*> frames() const;
    bool openUrlInFrame(
        const QUrl& url, const Vessa::OpenUrlArguments& arguments, const Vessa::BrowserArguments& browserArguments);
    DOM::Node activeNode() const;
    void preloadStyleSheet(const QString& url, const QString& text);
    void preloadScript(const QString& url, const QString& text);
    bool inProgress() const;
    void show();

    // Document actions and the context menu (part_document_actions.cpp).
    // Asks the host for the context menu of the link under the pointer (empty for none).
    void popupMenu(const QString& linkUrl);
    // ".html", ".xhtml" or ".xml" by the kind of document shown.
    QString defaultExtension() const;
    // The body's background image, resolved against the page's URL; empty for no HTML body.
    QUrl backgroundURL() const;
    // The frame the user works in: the active part down the frame tree, or this part.
    Vessa::ReadOnlyPart* currentFrame() const;
    // True when the page has frames of a frameset; inline frames do not count.
    bool hasFrames() const;
    // The name and value rows of the page's header text; a line that is not one pair is left out.
    static QList<QPair<QString, QString>> parseHttpHeaders(const QString& headers);
    // The certificates of the peer-chain text; a damaged piece ends the chain as a null certificate.
    static QList<QSslCertificate> parseSslPeerChain(const QString& text);
    // The MIME type a context menu tells the host for the link (text/html for the page).
    static QString popupMimeType(const QUrl& linkUrl);

public Q_SLOTS:
    void slotChildStarted(Rulo::Job* job);
    void slotChildCompleted();
    void slotChildCompleted(bool pendingAction);
    void slotChildDocCreated();
    void slotParentCompleted();
    void slotRequestFocus(Vessa::ReadOnlyPart* part);
    void reparseConfiguration();
    void slotPartRemoved(Vessa::Part* part);
    void slotActiveFrameChanged(Vessa::Part* part);
    void setActiveNode(const DOM::Node& node);

protected:
    void guiActivateEvent(Vessa::GUIActivateEvent* event) override;

private:
    void passOriginToChild(OrvelPart* child);
    // Frames and inline frames show an engine part from the start.
    void giveFrameEnginePart(orvel::ChildFrame* frame);
    // True when the event was one of the DNS prefetch timers.
    bool prefetchTimerEvent(QTimerEvent* event);
    // End of the child frames to frame management block.

Q_SIGNALS:
    void formSubmitNotification(const QString& method, const QString& url, const QByteArray& formData,
        const QString& target, const QString& contentType, const QString& boundary);

public Q_SLOTS:
    QVariant executeScript(const QString& script);
    void launchJSErrorDialog();
    void jsErrorDialogContextMenu();
    void removeJSErrorExtension();
    void disableJSErrorExtension();
    void launchJSConfigDialog();
    void submitFormAgain();
    void submitFormProxy(const QString& method, const QString& url, const QByteArray& formData, const QString& target,
        const QString& contentType = QString(), const QString& boundary = QString());
    void slotChildURLRequest(
        const QUrl& url, const Vessa::OpenUrlArguments& arguments, const Vessa::BrowserArguments& browserArguments);
    void slotIncZoom();
    void slotDecZoom();
    void slotIncZoomFast();
    void slotDecZoomFast();
    void slotIncFontSize();
    void slotDecFontSize();
    void slotLoadImages();
    void slotUserSheetStatDone(ZJob* job);

protected:
    // Where a shift-click saves a link: the context menu's save dialog.
    virtual void saveLinkTarget(const QUrl& url, const QMap<QString, QString>& metaData);

private:
    void zoomIn(const int* steps, int count);
    void zoomOut(const int* steps, int count);
    void incFontSize(const int* steps, int count);
    void decFontSize(const int* steps, int count);
    void updateFontSizeActions();
    // End of the redirection to zoom block.

Q_SIGNALS:
    void onURL(const QString& url);
    void popupMenu(const QString& url, const QPoint& point);
    void selectionChanged();
    // A node was activated by the mouse, a focus move or an access key.
    void nodeActivated(const DOM::Node& node);
    void docCreated();
    void caretPositionChanged(const DOM::Node& node, long offset);
    void configurationChanged();
    // The page's script closed its window: the part goes after the current event. A host lets go of
    // it here and uses it no more.
    void closedByScript();

public Q_SLOTS:
    void stopAnimations();
    void setCaretMode(bool enable);
    void setCaretVisible(bool show);
    void slotClearSelection();

    // Password store, store-password bar and blocked-popup indicator (part_password_store.cpp,
    // part_popups.cpp). Each acts on the topmost part of the page, which keeps the store
    // connection, the indicators and their lists.
public:
    // Writes the entry into the store's form data, at once when the store is open, else once it opened.
    void saveToWallet(const QString& key, const QMap<QString, QString>& values);
    // Shows the indicator, counting a window that the origin part's script was kept from opening;
    // with false, removes the indicator (the count and the parts stay).
    void setSuppressedPopupIndicator(bool enable, OrvelPart* originPart);

public Q_SLOTS:
    void walletOpened(Purso::Wallet* wallet);
    void slotWalletClosed();
    void walletMenu();
    void removeStoredPasswordForm(QAction* action);
    void delNonPasswordStorableSite();
    void launchWalletManager();
    void suppressedPopupMenu();
    void showSuppressedPopups();
    void togglePopupPassivePopup();

private:
    // The bus adaptor forwards to the debugging, source and animation slots.
    friend class OrvelPartIface;
    // End of the password store and blocked-popup block.

protected:
    // A part that is not set up: no view, actions, extensions or bus object, and no settings of
    // its own. Test parts derive from it to answer the document model themselves.
    OrvelPart();

    bool openFile() override;
    bool doOpenStream(const QString& mimeType) override;
    bool doWriteStream(const QByteArray& data) override;
    bool doCloseStream() override;
    virtual void slotFinished(ZJob* job);
    // Called with every transfer job the part starts.
    virtual void jobCreatedHook(Rulo::Job* job) { Q_UNUSED(job); }
    void timerEvent(QTimerEvent* event) override;

private Q_SLOTS:
    void slotData(Rulo::Job* job, const QByteArray& data);
    void slotRestoreData(const QByteArray& data);
    void slotFinishedParsing();
    void slotInfoMessage(ZJob* job, const QString& text);
    void slotJobSpeed(ZJob* job, unsigned long speed);
    void slotJobPercent(ZJob* job, unsigned long percent);
    void slotJobDone(ZJob* job);
    void slotRedirection(Rulo::Job* job, const QUrl& url);
    void slotLoaderRequestStarted(orvel::DocLoader* loader, orvel::CachedObject* object);
    void slotLoaderRequestDone(orvel::DocLoader* loader, orvel::CachedObject* object);
    void slotProgressUpdate();
    void slotRedirect();
    void slotZoomView(int delta);
    void updateActions();
    void restoreScrollPosition();
    void slotDebugDOMTree();
    void slotDebugRenderTree();
    void slotDebugFrameTree();
    void slotStopAnimations();
    void slotSetEncoding(const QString& name);
    void slotAutomaticDetectionLanguage(int proberType);
    void slotUseStylesheet();
    // Document actions (part_document_actions.cpp).
    void slotViewDocumentSource();
    void slotViewFrameSource();
    void slotViewPageInfo();
    void slotSaveBackground();
    void slotSaveDocument();
    void slotSaveFrame();
    void slotSecurity();
    // The actions of font sizes (part_zoom.cpp), frame printing and caret mode (part_config.cpp)
    // and the script debugger (part_scripting.cpp).
    void slotIncFontSizeFast();
    void slotDecFontSizeFast();
    void slotPrintFrame();
    void slotToggleCaretMode();
    void slotDebugScript();

private:
    void init(OrvelView* view, GUIProfile profile);
    void makeActions();
    void readDetectionLanguage();
    void registerOnBus();
    void onFirstData();
    void readFirstChunkMetaData(Rulo::Job* job);
    bool childrenComplete(bool* pendingRedirection) const;
    bool isSamePageJump(const QUrl& url) const;
    void readPerHostSwitches(const QUrl& url);
    void updateUserAgentIndicator(const QUrl& url);
    OrvelPart* topLevelPart();
    // Caret helpers (part_caret.cpp).
    void eraseCaret();
    void stopCaretBlinking();
    void storeModeInChildren(bool caretMode, bool on);
    DOM::NodeImpl* caretNode() const;

    PartInternals* d;
};

#endif
