#ifndef ORVEL_VIEW_ORVEL_POPUP_GUI_CLIENT_H
#define ORVEL_VIEW_ORVEL_POPUP_GUI_CLIENT_H

// The actions of one context menu. The component builds a client for the situation under the
// pointer (selection, link, image, frame, page), hands its named action lists to the host with the
// popup request and deletes it when the request returns. The client also owns the routine that
// saves a URL to a file the user picks, which the component's own save commands use too.

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class OrvelPart;
class QAction;
class QWidget;
class ZActionCollection;

class OrvelPopupGUIClient : public QObject {
    Q_OBJECT
public:
    using ActionLists = QMap<QString, QList<QAction*>>;

    OrvelPopupGUIClient(OrvelPart* part, const QUrl& linkUrl);
    ~OrvelPopupGUIClient() override;

    // "editactions", "linkactions" and "partactions", each present only when it has actions.
    ActionLists namedActionLists() const;
    ZActionCollection* actionCollection() const;

    // Asks for a destination (again while the user refuses to overwrite an existing local file)
    // and transfers the URL there. A cancelled dialog does nothing.
    static void saveURL(QWidget* parent, const QString& caption, const QUrl& url,
        const QMap<QString, QString>& metaData = QMap<QString, QString>(), const QString& filter = QString(),
        long cacheId = 0, const QString& suggestedFileName = QString());

    // Writes the page cache's copy when it holds a complete entry for the id, else hands a
    // remote source to the configured download manager, else starts a transfer job.
    static void transferUrl(QWidget* parent, const QUrl& url, const QUrl& destination,
        const QMap<QString, QString>& metaData = QMap<QString, QString>(), long cacheId = 0);

    // Tests answer the save dialog through this hook: it gets the caption, the proposed start
    // URL and the filter and returns the destination (empty for a cancel). An empty function
    // shows the real dialog.
    using SaveDialogHook = std::function<QUrl(const QString& caption, const QUrl& start, const QString& filter)>;
    static void setSaveDialogTestHook(const SaveDialogHook& hook);

    // The selected text as a URL candidate: the simplified selection with line breaks and the
    // blanks around them removed.
    QString selectedTextForUrl() const;

public Q_SLOTS:
    void slotSaveLinkAs();
    void slotSaveImageAs();
    void slotCopyLinkLocation();
    void slotSendImage();
    void slotStopAnimations();
    void slotCopyImageLocation();
    void slotCopyImage();
    void slotViewImage();
    void slotReloadFrame();
    void slotFrameInWindow();
    void slotFrameInTop();
    void slotFrameInTab();
    void slotBlockImage();
    void slotBlockHost();
    void slotBlockIFrame();
    void openSelection();

private:
    class Private;
    Private* const d;

    QList<QAction*> addSearchProviderActions();
    QAction* addAction(const QString& name, const QString& text, void (OrvelPopupGUIClient::*slot)());
    QAction* addSeparator();
};

#endif
