#ifndef ORVEL_PLATFORM_RULO_ZRUN_H
#define ORVEL_PLATFORM_RULO_ZRUN_H

#include <QFlags>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;
class ZJob;

namespace Rulo {
class Job;
class TransferJob;
} // namespace Rulo

// Opens a URL with the application the desktop or the user chose for its MIME type.
//
// A run never executes what it opens, whatever the type (scripts, programs and desktop files
// included): the document is copied into a private temporary folder, without execute
// permission, and that copy is passed as an argument to the chosen application. Programs are
// started with an argument vector, never through a shell.
//
// The run finds the MIME type first (for a local file from its contents, for a remote one from
// the transfer, which is suspended at that point), then calls foundMimeType. Subclasses change
// what happens with the type. A run deletes itself after finished() or error() unless
// auto-delete is off.
class ZRun : public QObject {
    Q_OBJECT
public:
    enum RunFlag { NoFlags = 0, DeleteTemporaryFiles = 0x1 };
    Q_DECLARE_FLAGS(RunFlags, RunFlag)

    ZRun(const QUrl& url, QWidget* window, bool showProgressInfo = true, const QByteArray& asn = QByteArray());
    ~ZRun() override;

    // Stops the run: the transfer is killed, and the run ends with error().
    void abort();

    bool hasError() const { return m_error; }
    bool hasFinished() const { return m_finished; }
    bool autoDelete() const { return m_autoDelete; }
    void setAutoDelete(bool autoDelete) { m_autoDelete = autoDelete; }

    QUrl url() const { return m_url; }
    QWidget* window() const { return m_window; }

    // The application (desktop-entry name) to open the URL with, instead of the desktop's
    // default for the type.
    void setPreferredService(const QString& desktopEntryName) { m_preferredService = desktopEntryName; }
    QString preferredService() const { return m_preferredService; }
    // Whether web pages may be handed to the desktop's browser; off for runs inside a browser.
    void setEnableExternalBrowser(bool enable) { m_externalBrowser = enable; }
    bool isExternalBrowserEnabled() const { return m_externalBrowser; }
    void setSuggestedFileName(const QString& fileName) { m_suggestedFileName = fileName; }
    QString suggestedFileName() const { return m_suggestedFileName; }

    // Opens the URL, known to be of the type, with the desktop's application for the type, or
    // with what the user names in the open-with dialog. DeleteTemporaryFiles removes a local
    // file once the run has its own copy. False when nothing could be started.
    static bool runUrl(const QUrl& url, const QString& mimeType, QWidget* window, RunFlags flags = NoFlags,
        const QString& suggestedFileName = QString(), const QByteArray& asn = QByteArray());
    // Opens local files with the application of that desktop-entry name.
    static bool runService(const QString& desktopEntryName, const QList<QUrl>& urls, QWidget* window,
        RunFlags flags = NoFlags, const QString& suggestedFileName = QString());
    // Starts a command line. It is split into words as a shell would split it (quotes and
    // backslashes), but nothing is expanded; a line that needs a shell (pipes, redirections,
    // variables, command lists ...) is refused.
    static bool runCommand(const QString& command, QWidget* window, const QString& workingDirectory = QString());
    // Asks the user which application should open the URLs, then opens them with it.
    static bool displayOpenWithDialog(const QList<QUrl>& urls, QWidget* window, bool tempFiles = false,
        const QString& suggestedFileName = QString(), const QByteArray& asn = QByteArray());

    // The desktop's application for a MIME type (or one of its parent types), as a desktop-
    // entry name; empty when there is none.
    static QString defaultApplication(const QString& mimeType);
    // Splits a command line as runCommand does; false when it needs a shell or is malformed.
    static bool splitCommand(const QString& command, QStringList* words);

    // A host program that shows some types itself (a browser its pages' source) is asked first by
    // runUrl: true when it took the URL. A local file handed over for deletion is deleted right
    // after the answer, so the handler reads what it needs at once.
    using HostHandler = std::function<bool(const QUrl& url, const QString& mimeType, QWidget* window)>;
    static void setHostHandler(const HostHandler& handler);

    // Tests answer the open-with dialog through this hook: it gets the URLs and the MIME type
    // and answers a desktop-entry name or a command line, empty for Cancel.
    using OpenWithHook = std::function<QString(const QList<QUrl>& urls, const QString& mimeType)>;
    static void setOpenWithTestHook(const OpenWithHook& hook);

Q_SIGNALS:
    void finished();
    void error();

protected:
    // Starts finding the MIME type; called from the event loop after construction.
    virtual void init();
    // Starts the transfer that reveals a remote URL's type.
    virtual void scanFile();
    // Opens the URL with the chosen application; the run then finishes.
    virtual void foundMimeType(const QString& type);
    virtual void killJob();
    virtual void handleInitError(int errorCode, const QString& message);
    virtual void handleError(Rulo::Job* job);

    void setJob(Rulo::Job* job);
    Rulo::Job* job() const;
    void setFinished(bool finished);
    void setError(bool error) { m_error = error; }
    bool isLocalFile() const { return m_url.isLocalFile(); }
    // The type, when the creator knew it already (runUrl).
    void setKnownMimeType(const QString& type) { m_knownMimeType = type; }
    // Makes the transfer the one that reveals the type: its type arrives at foundMimeType.
    void startScan(Rulo::TransferJob* job);
    // The server's "inline" or "attachment" for the scanned document; empty when it said none.
    QString contentDispositionType() const { return m_contentDispositionType; }

protected Q_SLOTS:
    void slotStatResult(ZJob* job);

private:
    void start();
    void scanMimeType(Rulo::Job* job, const QString& type);
    void scanResult(ZJob* job);
    void openDownloaded(const QString& path);
    void emitEnd();

    QUrl m_url;
    QPointer<QWidget> m_window;
    QPointer<Rulo::Job> m_job;
    QString m_preferredService;
    QString m_suggestedFileName;
    QString m_knownMimeType;
    QString m_mimeType;
    QString m_contentDispositionType;
    RunFlags m_flags;
    bool m_externalBrowser = true;
    bool m_autoDelete = true;
    bool m_finished = false;
    bool m_error = false;
    bool m_endScheduled = false;
    bool m_started = false;
    bool m_downloading = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ZRun::RunFlags)

#endif
