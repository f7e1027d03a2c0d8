#ifndef ORVEL_PLATFORM_VESSA_BROWSER_EXTENSION_H
#define ORVEL_PLATFORM_VESSA_BROWSER_EXTENSION_H

#include "core/orvel_export.h"
#include "platform/rulo/zfile_item.h"
#include "platform/vessa/browser_arguments.h"
#include "platform/vessa/open_url_arguments.h"
#include "platform/vessa/window_args.h"

#include <QAction>
#include <QFlags>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <sys/types.h>

class QDataStream;

namespace Vessa {

class BrowserInterface;
class ReadOnlyPart;

// The browser side of a component: what a browser host can ask of it (clipboard actions,
// printing, its scroll position and saved state) and what it asks of the host (open URLs and
// windows, show menus and texts). The host connects to the signals.
//
// Actions ("cut", "copy", "paste", "print", ...) are slots of the subclass with the action's
// name and no arguments, found through the meta-object; enableAction tells the host whether
// one may be triggered now.
class ORVEL_EXPORT BrowserExtension : public QObject {
    Q_OBJECT
public:
    // Which entries a context menu offers; the values are what hosts and parts exchange.
    enum PopupFlag {
        DefaultPopupItems = 0x0000,
        ShowNavigationItems = 0x0001,
        ShowUp = 0x0002,
        ShowReload = 0x0004,
        ShowBookmark = 0x0008,
        ShowCreateDirectory = 0x0010,
        ShowTextSelectionItems = 0x0020,
        NoDeletion = 0x0040,
        IsLink = 0x0080,
        ShowUrlOperations = 0x0100,
        ShowProperties = 0x0200
    };
    Q_DECLARE_FLAGS(PopupFlags, PopupFlag)

    enum PageSecurity { NotCrypted = 0, Encrypted = 1, Mixed = 2 };

    // Groups of extra actions for a context menu, by name ("editactions", "preview", ...).
    using ActionGroupMap = QMap<QString, QList<QAction*>>;
    // Action name to slot signature, for the actions every host knows.
    using ActionSlotMap = QMap<QByteArray, QByteArray>;

    // The extension is a child of its part.
    explicit BrowserExtension(ReadOnlyPart* parent = nullptr);
    ~BrowserExtension() override;

    ReadOnlyPart* part() const { return m_part; }

    // The browser arguments of the current page, as the host opened it.
    void setBrowserArguments(const BrowserArguments& arguments) { m_browserArguments = arguments; }
    BrowserArguments browserArguments() const { return m_browserArguments; }

    // The scroll position of the page, saved with the history.
    virtual int xOffset();
    virtual int yOffset();

    // The state kept in the host's history: URL, scroll position and MIME type. restoreState
    // opens the saved URL with the saved position.
    virtual void saveState(QDataStream& stream);
    virtual void restoreState(QDataStream& stream);

    bool isURLDropHandlingEnabled() const { return m_urlDropHandling; }
    void setURLDropHandlingEnabled(bool enable) { m_urlDropHandling = enable; }

    // An action the extension has a slot for is enabled until enableAction says otherwise.
    bool isActionEnabled(const char* name) const;
    QString actionText(const char* name) const;

    void setBrowserInterface(BrowserInterface* browserInterface);
    BrowserInterface* browserInterface() const;

    // The standard actions and their slots: "cut", "copy", "paste", "print", ...
    static ActionSlotMap* actionSlotMapPtr();
    static ActionSlotMap actionSlotMap() { return *actionSlotMapPtr(); }

    // The browser extension of a part (its direct child), or null.
    static BrowserExtension* childObject(QObject* object);

    // Invokes the action's slot; false when the extension has none or the action is disabled.
    bool triggerAction(const char* name);

Q_SIGNALS:
    // The host should open the URL (in the named frame of the browser arguments).
    void openUrlRequest(const QUrl& url, const Vessa::OpenUrlArguments& arguments = Vessa::OpenUrlArguments(),
        const Vessa::BrowserArguments& browserArguments = Vessa::BrowserArguments());
    // The same, delivered by the host only after the current event: what child parts send.
    void openUrlRequestDelayed(
        const QUrl& url, const Vessa::OpenUrlArguments& arguments, const Vessa::BrowserArguments& browserArguments);
    // The part is about to open a URL by itself (the host may record history).
    void openUrlNotify();
    void setLocationBarUrl(const QString& url);
    void setIconUrl(const QUrl& url);
    // The host makes a new window; when it made a part there it stores it through `part`,
    // which may also stay null.
    void createNewWindow(const QUrl& url, const Vessa::OpenUrlArguments& arguments = Vessa::OpenUrlArguments(),
        const Vessa::BrowserArguments& browserArguments = Vessa::BrowserArguments(),
        const Vessa::WindowArgs& windowArgs = Vessa::WindowArgs(), Vessa::ReadOnlyPart** part = nullptr);
    void loadingProgress(int percent);
    void speedProgress(int bytesPerSecond);
    void infoMessage(const QString& text);
    // A context menu at the global position, for items or for one URL of a file mode.
    void popupMenu(const QPoint& global, const ZFileItemList& items,
        const Vessa::OpenUrlArguments& arguments = Vessa::OpenUrlArguments(),
        const Vessa::BrowserArguments& browserArguments = Vessa::BrowserArguments(),
        Vessa::BrowserExtension::PopupFlags flags = Vessa::BrowserExtension::DefaultPopupItems,
        const Vessa::BrowserExtension::ActionGroupMap& actionGroups = Vessa::BrowserExtension::ActionGroupMap());
    void popupMenu(const QPoint& global, const QUrl& url, mode_t mode = static_cast<mode_t>(-1),
        const Vessa::OpenUrlArguments& arguments = Vessa::OpenUrlArguments(),
        const Vessa::BrowserArguments& browserArguments = Vessa::BrowserArguments(),
        Vessa::BrowserExtension::PopupFlags flags = Vessa::BrowserExtension::DefaultPopupItems,
        const Vessa::BrowserExtension::ActionGroupMap& actionGroups = Vessa::BrowserExtension::ActionGroupMap());
    void selectionInfo(const ZFileItemList& items);
    void selectionInfo(const QString& text);
    void selectionInfo(const QList<QUrl>& urls);
    // What lies under the mouse; a null item when nothing does.
    void mouseOverInfo(const ZFileItem& item);
    void addWebSideBar(const QUrl& url, const QString& name);
    void moveTopLevelWidget(int x, int y);
    void resizeTopLevelWidget(int width, int height);
    void requestFocus(Vessa::ReadOnlyPart* part);
    void setPageSecurity(int security);
    void itemsRemoved(const ZFileItemList& items);
    // The middle button was released over the page: paste the clipboard as a URL.
    void pasteRequest();
    void enableAction(const char* name, bool enabled);
    void setActionText(const char* name, const QString& text);

private:
    void recordActionEnabled(const char* name, bool enabled);
    void recordActionText(const char* name, const QString& text);

    ReadOnlyPart* m_part;
    BrowserArguments m_browserArguments;
    QHash<QByteArray, bool> m_actionStatus;
    QHash<QByteArray, QString> m_actionText;
    QPointer<BrowserInterface> m_browserInterface;
    bool m_urlDropHandling = false;
};

} // namespace Vessa

Q_DECLARE_OPERATORS_FOR_FLAGS(Vessa::BrowserExtension::PopupFlags)
Q_DECLARE_METATYPE(Vessa::BrowserExtension::ActionGroupMap)
Q_DECLARE_METATYPE(Vessa::BrowserExtension::PopupFlags)

#endif
