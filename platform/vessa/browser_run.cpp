/*
 * Runs a browser's request for a URL of unknown type. init() sends remote URLs to scanFile(),
 * which starts the transfer that finds the type. For a type that cannot be shown,
 * handleNonEmbeddable() asks the user and then saves, stops, or leaves the opening to the caller
 * or, for a posted form, to ZRun. Saving is a separate copy job that does not depend on the run.
 * With hideErrorDialog set, failures only mark the run as failed and finished.
 */
#include "platform/vessa/browser_run.h"

#include "platform/rulo/file_copy_job.h"
#include "platform/rulo/transfer_job.h"
#include "platform/vessa/browser_open_or_save_question.h"
#include "platform/vessa/part.h"
#include "platform/zwidgetsaddons/zmessage_box.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace Vessa {

namespace {

BrowserRun::SaveDestinationHook& saveDestinationHook()
{
    // Shared by the whole process; while it is empty, saveUrl() uses the file dialog.
    static BrowserRun::SaveDestinationHook hook;
    return hook;
}

} // namespace

BrowserRun::BrowserRun(const QUrl& url, const OpenUrlArguments& arguments, const BrowserArguments& browserArguments,
    ReadOnlyPart* part, QWidget* window, bool removeReferrer, bool trustedSource, bool hideErrorDialog)
    : ZRun(url, window, false)
    , m_arguments(arguments)
    , m_browserArguments(browserArguments)
    , m_part(part)
    , m_removeReferrer(removeReferrer)
    , m_trustedSource(trustedSource)
    , m_hideErrorDialog(hideErrorDialog)
{
}

BrowserRun::~BrowserRun() = default;

bool BrowserRun::serverSuggestsSave() const
{
    // The comparison ignores case, so "Attachment" counts too; an empty or different disposition
    // type does not.
    return contentDispositionType().compare(QLatin1String("attachment"), Qt::CaseInsensitive) == 0;
}

void BrowserRun::init()
{
    // A remote document's type is what its server says, so it is always fetched to find out.
    if (!url().isLocalFile() && url().isValid() && !url().scheme().isEmpty()) {
        scanFile();
        return;
    }
    // Local files, invalid URLs and URLs without a scheme are left to the base class.
    ZRun::init();
}

void BrowserRun::scanFile()
{
    Rulo::TransferJob* job;
    // The prefix matches both http and https. Form data for a URL of another scheme is not posted;
    // such a URL is fetched with a plain get.
    if (m_browserArguments.doPost() && url().scheme().startsWith(QLatin1String("http"))) {
        job = Rulo::http_post(url(), m_browserArguments.postData(), Rulo::HideProgressInfo);
        job->addMetaData(QStringLiteral("content-type"), m_browserArguments.contentType());
    } else {
        job = Rulo::get(url(), m_arguments.reload() ? Rulo::Reload : Rulo::NoReload, Rulo::HideProgressInfo);
    }
    Rulo::MetaData metaData = m_arguments.metaData();
    if (m_removeReferrer)
        metaData.remove(QStringLiteral("referrer"));
    job->addMetaData(metaData);
    startScan(job);
}

BrowserRun::NonEmbeddableResult BrowserRun::handleNonEmbeddable(const QString& mimeType, ZService::Ptr* selectedService)
{
    // Cleared before any return, so the caller reads null after Save, Cancel or a run that had
    // already finished.
    if (selectedService)
        *selectedService = ZService::Ptr();
    if (hasFinished())
        return Handled;

    BrowserOpenOrSaveQuestion question(window(), url(), mimeType);
    question.setSuggestedFileName(suggestedFileName());
    question.setFeatures(serverSuggestsSave() ? BrowserOpenOrSaveQuestion::ServerSuggestsSave
                                              : BrowserOpenOrSaveQuestion::BasicFeatures);
    switch (question.askOpenOrSave()) {
    case BrowserOpenOrSaveQuestion::Save:
        // save() fetches the document with a job of its own, so the scanning transfer is no longer
        // needed.
        killJob();
        save(url(), suggestedFileName());
        return Handled;
    case BrowserOpenOrSaveQuestion::Cancel:
        killJob();
        return Handled;
    case BrowserOpenOrSaveQuestion::Open:
        break;
    }
    const ZService::Ptr service = question.selectedService();
    if (selectedService)
        *selectedService = service;
    if (m_browserArguments.doPost()) {
        // An empty name stands for no chosen application. The call below names ZRun explicitly to
        // bypass a subclass's foundMimeType(), which could lead back here and ask the question
        // again.
        setPreferredService(service ? service->desktopEntryName() : QString());
        ZRun::foundMimeType(mimeType);
        return Delayed;
    }
    return NotHandled;
}

void BrowserRun::save(const QUrl& url, const QString& suggestedFileName)
{
    saveUrl(url, suggestedFileName, window(), m_arguments);
}

void BrowserRun::saveUrl(
    const QUrl& url, const QString& suggestedFileName, QWidget* window, const OpenUrlArguments& arguments)
{
    QUrl destination;
    // With neither a hook nor a QApplication to show a dialog, the destination stays empty and
    // nothing is saved, just as when the user cancels.
    if (saveDestinationHook()) {
        destination = saveDestinationHook()(url, suggestedFileName);
    } else if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const QString name = suggestedFileName.isEmpty() ? url.fileName() : suggestedFileName;
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        destination = QFileDialog::getSaveFileUrl(
            window, QObject::tr("Save As"), QUrl::fromLocalFile(QDir(folder).filePath(name)));
    }
    if (destination.isEmpty())
        return;
    saveUrlUsingRulo(url, destination, window, arguments.metaData());
}

Rulo::FileCopyJob* BrowserRun::saveUrlUsingRulo(
    const QUrl& source, const QUrl& destination, QWidget* window, const QMap<QString, QString>& metaData)
{
    Rulo::FileCopyJob* job = Rulo::file_copy(source, destination, -1, Rulo::Overwrite);
    job->addMetaData(metaData);
    // The copy may outlast the window, so the handler holds a QPointer, which turns null when the
    // window is deleted instead of dangling.
    QPointer<QWidget> parent = window;
    QObject::connect(job, &ZJob::result, [parent](ZJob* finished) {
        // A killed job was stopped on purpose and is not reported as a failure.
        if (finished->error() && finished->error() != ZJob::KilledJobError)
            ZMessageBox::error(parent, finished->errorString());
    });
    return job;
}

void BrowserRun::setSaveDestinationTestHook(const SaveDestinationHook& hook)
{
    saveDestinationHook() = hook;
}

void BrowserRun::handleError(Rulo::Job* job)
{
    if (!m_hideErrorDialog) {
        ZRun::handleError(job);
        return;
    }
    // The base handler is skipped on this path, so the run has to record its failure and its end
    // itself.
    setError(true);
    setFinished(true);
}

void BrowserRun::handleInitError(int errorCode, const QString& message)
{
    if (!m_hideErrorDialog) {
        ZRun::handleInitError(errorCode, message);
        return;
    }
    setError(true);
    setFinished(true);
}

} // namespace Vessa
