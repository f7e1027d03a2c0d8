#ifndef ORVEL_PLATFORM_VESSA_PART_H
#define ORVEL_PLATFORM_VESSA_PART_H

#include "core/orvel_export.h"
#include "platform/vessa/open_url_arguments.h"
#include "platform/zcoreaddons/zabout_data.h"
#include "platform/zxmlgui/zxmlgui_client.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class OrvelView;
class QWidget;
class QTemporaryFile;

namespace Rulo {
class Job;
class FileCopyJob;
} // namespace Rulo

namespace Vessa {

class GUIActivateEvent;
class PartManager;

// An embeddable component: a Qt object with a widget and a GUI description. The host places
// the widget; a part manager decides which of several parts is active.
//
// By default the part and its widget die together: deleting the part deletes the widget, and a
// widget destroyed by its parent takes the part along (setAutoDeletePart and
// setAutoDeleteWidget switch either direction off).
class ORVEL_EXPORT Part : public QObject, public ZXMLGUIClient {
    Q_OBJECT
public:
    explicit Part(QObject* parent = nullptr);
    ~Part() override;

    virtual void setWidget(QWidget* widget);
    virtual QWidget* widget();

    virtual void setManager(PartManager* manager);
    PartManager* manager() const { return m_manager; }

    // Who the component is; there are no component plug-ins to load, so loadPlugins is only
    // remembered.
    void setComponentData(const ZAboutData& data, bool loadPlugins = true);
    ZAboutData componentData() const { return m_componentData; }
    void loadPlugins() { }

    void setAutoDeletePart(bool autoDelete) { m_autoDeletePart = autoDelete; }
    bool autoDeletePart() const { return m_autoDeletePart; }
    void setAutoDeleteWidget(bool autoDelete) { m_autoDeleteWidget = autoDelete; }
    bool autoDeleteWidget() const { return m_autoDeleteWidget; }

    void setSelectable(bool selectable) { m_selectable = selectable; }
    bool isSelectable() const { return m_selectable; }

Q_SIGNALS:
    // To the host: the caption of its window and the text of its status bar.
    void setWindowCaption(const QString& caption);
    void setStatusBarText(const QString& text);

protected:
    void customEvent(QEvent* event) override;
    // Called when the part's GUI is merged into or taken out of the host window.
    virtual void guiActivateEvent(GUIActivateEvent* event);

private:
    void widgetDestroyed();

    QPointer<QWidget> m_widget;
    PartManager* m_manager = nullptr;
    ZAboutData m_componentData {QString(), QString(), QString()};
    bool m_autoDeletePart = true;
    bool m_autoDeleteWidget = true;
    bool m_selectable = true;
};

// A part that shows a URL. openUrl fetches remote URLs into a private temporary file and
// hands every document to openFile; a part that reads its own data overrides openUrl, or is
// fed through the stream calls.
class ORVEL_EXPORT ReadOnlyPart : public Part {
    Q_OBJECT
public:
    explicit ReadOnlyPart(QObject* parent = nullptr);
    ~ReadOnlyPart() override;

    QUrl url() const { return m_url; }
    // Sets the URL without loading anything (restoring a saved state).
    void setUrl(const QUrl& url) { m_url = url; }

    OpenUrlArguments arguments() const { return m_arguments; }
    void setArguments(const OpenUrlArguments& arguments) { m_arguments = arguments; }

    // The local file openFile reads; empty while nothing is open.
    QString localFilePath() const { return m_localFilePath; }

    virtual bool openUrl(const QUrl& url);
    // Stops loading and forgets the open document. Answers false when the user refused.
    virtual bool closeUrl();

    // Feeding a document piece by piece instead of through a URL. openStream answers false
    // when the part cannot take the MIME type as a stream.
    bool openStream(const QString& mimeType, const QUrl& url);
    bool writeStream(const QByteArray& data);
    bool closeStream();

Q_SIGNALS:
    // Loading has begun; the job is the transfer, or null when the part fetches by itself.
    void started(Rulo::Job* job);
    void completed();
    // Loading is done, and an action (a redirection) is still to come when pendingAction.
    void completed(bool pendingAction);
    void canceled(const QString& errorMessage);

protected:
    // Reads the document from localFilePath(). The base part reads nothing.
    virtual bool openFile();
    virtual bool doOpenStream(const QString& mimeType);
    virtual bool doWriteStream(const QByteArray& data);
    virtual bool doCloseStream();

    void setLocalFilePath(const QString& path) { m_localFilePath = path; }

private:
    // The view finishes the part's loading after its last layout and repaint: completed(true)
    // when an action is still pending, else completed().
    friend class ::OrvelView;
    void emitCompleted(bool pendingAction);

    void openLocalFile();
    void copyFinished();
    void dropTemporaryFile();

    QUrl m_url;
    OpenUrlArguments m_arguments;
    QString m_localFilePath;
    QPointer<Rulo::FileCopyJob> m_job;
    QTemporaryFile* m_temporaryFile = nullptr;
    bool m_streaming = false;
};

} // namespace Vessa

#endif
