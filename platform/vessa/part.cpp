/*
 * Ties a part to its widget and manager, and loads documents into a read-only part. openUrl()
 * hands a local file straight to openFile(), while a remote one is first copied to a temporary
 * file and opened in copyFinished(). Streams go from openStream() through writeStream() to
 * closeStream(), with m_streaming as the gate. Both ways in call closeUrl() first, which ends the
 * previous load.
 */
#include "platform/vessa/part.h"

#include "platform/rulo/file_copy_job.h"
#include "platform/vessa/part_manager.h"
#include "platform/vessa/vessa_event.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QWidget>

namespace Vessa {

Part::Part(QObject* parent)
    : QObject(parent)
{
}

Part::~Part()
{
    if (m_manager)
        m_manager->removePart(this);
    if (m_widget) {
        // Disconnected before the delete below, so that widgetDestroyed() does not run on a part
        // that is itself being destroyed.
        disconnect(m_widget, &QObject::destroyed, this, nullptr);
        if (m_autoDeleteWidget)
            delete m_widget.data();
    }
}

void Part::setWidget(QWidget* widget)
{
    if (m_widget)
        disconnect(m_widget, &QObject::destroyed, this, nullptr);
    m_widget = widget;
    if (widget)
        connect(widget, &QObject::destroyed, this, &Part::widgetDestroyed);
}

QWidget* Part::widget()
{
    return m_widget;
}

void Part::setManager(PartManager* manager)
{
    m_manager = manager;
}

void Part::setComponentData(const ZAboutData& data, bool loadPlugins)
{
    m_componentData = data;
    // The parameter hides the method of the same name, hence the explicit this.
    if (loadPlugins)
        this->loadPlugins();
}

void Part::customEvent(QEvent* event)
{
    if (GUIActivateEvent::test(event)) {
        guiActivateEvent(static_cast<GUIActivateEvent*>(event));
        return;
    }
    QObject::customEvent(event);
}

void Part::guiActivateEvent(GUIActivateEvent*) { }

void Part::widgetDestroyed()
{
    m_widget = nullptr;
    // This runs inside the widget's destroyed signal, so the part is deleted later, from the event
    // loop, and not under its caller.
    if (m_autoDeletePart)
        deleteLater();
}

ReadOnlyPart::ReadOnlyPart(QObject* parent)
    : Part(parent)
{
    qRegisterMetaType<Rulo::Job*>("Rulo::Job*");
}

ReadOnlyPart::~ReadOnlyPart()
{
    // The copy writes to the temporary file, so it is stopped before the file is removed.
    if (m_job)
        m_job->kill();
    dropTemporaryFile();
}

bool ReadOnlyPart::openUrl(const QUrl& url)
{
    if (!url.isValid())
        return false;
    if (!closeUrl())
        return false;
    // Set only after closeUrl() has agreed; a refused close keeps the old URL.
    m_url = url;
    if (url.isLocalFile()) {
        m_localFilePath = url.toLocalFile();
        openLocalFile();
        // True means that the URL was taken up, not that it opened: a failing openFile() is
        // reported through canceled.
        return true;
    }

    // Remote documents are copied into a file only this user can read, named after the URL's
    // file so that openFile may guess its type from the name.
    const QString suffix = QFileInfo(url.fileName()).completeSuffix();
    // The complete suffix starts at the first dot, so "notes.tar.gz" gives a name ending in
    // ".tar.gz". QTemporaryFile replaces the XXXXXX with a unique part.
    m_temporaryFile = new QTemporaryFile(QDir::tempPath() + QStringLiteral("/vessa-part-XXXXXX")
        + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
    if (!m_temporaryFile->open()) {
        dropTemporaryFile();
        emit canceled(tr("Could not create a temporary file."));
        return false;
    }
    m_localFilePath = m_temporaryFile->fileName();
    // Closing keeps the file on disk until the QTemporaryFile is deleted. The job then writes to
    // it by name, which needs Overwrite because the file already exists.
    m_temporaryFile->close();
    Rulo::FileCopyJob* job = Rulo::file_copy(url, QUrl::fromLocalFile(m_localFilePath), -1, Rulo::Overwrite);
    m_job = job;
    connect(job, &ZJob::result, this, &ReadOnlyPart::copyFinished);
    emit started(job);
    return true;
}

void ReadOnlyPart::openLocalFile()
{
    emit started(nullptr);
    if (openFile()) {
        emit completed();
    } else {
        emit canceled(tr("Could not open %1.").arg(m_url.toDisplayString(QUrl::PreferLocalFile)));
    }
}

void ReadOnlyPart::copyFinished()
{
    Rulo::FileCopyJob* job = m_job;
    // Cleared before openFile() and the signals, so that a slot which opens another URL does not
    // have closeUrl() kill this finished job.
    m_job = nullptr;
    if (!job)
        return;
    if (job->error()) {
        const QString message = job->errorString();
        dropTemporaryFile();
        m_localFilePath.clear();
        emit canceled(message);
        return;
    }
    if (openFile()) {
        emit completed();
    } else {
        emit canceled(tr("Could not open %1.").arg(m_url.toDisplayString()));
    }
}

bool ReadOnlyPart::closeUrl()
{
    if (m_job) {
        m_job->kill();
        m_job = nullptr;
    }
    dropTemporaryFile();
    m_localFilePath.clear();
    m_streaming = false;
    return true;
}

void ReadOnlyPart::dropTemporaryFile()
{
    delete m_temporaryFile;
    m_temporaryFile = nullptr;
}

bool ReadOnlyPart::openStream(const QString& mimeType, const QUrl& url)
{
    // Copied before closeUrl() and put back after it, so the arguments set for this stream survive
    // whatever closing does to them.
    OpenUrlArguments args = arguments();
    if (!closeUrl())
        return false;
    setArguments(args);
    m_url = url;
    m_streaming = doOpenStream(mimeType);
    return m_streaming;
}

bool ReadOnlyPart::writeStream(const QByteArray& data)
{
    return m_streaming && doWriteStream(data);
}

bool ReadOnlyPart::closeStream()
{
    if (!m_streaming)
        return false;
    // Cleared before doCloseStream(), so writes or a second close arriving during it are refused.
    m_streaming = false;
    return doCloseStream();
}

bool ReadOnlyPart::openFile()
{
    // A part that shows files must override this; with the base answer each load ends in canceled.
    return false;
}

bool ReadOnlyPart::doOpenStream(const QString&)
{
    return false;
}

bool ReadOnlyPart::doWriteStream(const QByteArray&)
{
    // The data is accepted and dropped, so a subclass that takes streams in doOpenStream() must
    // override this too in order to receive them.
    return true;
}

bool ReadOnlyPart::doCloseStream()
{
    return true;
}

void ReadOnlyPart::emitCompleted(bool pendingAction)
{
    if (pendingAction)
        emit completed(true);
    else
        emit completed();
}

} // namespace Vessa
