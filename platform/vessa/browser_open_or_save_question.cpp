/*
 * Builds a Request from the document's data and the desktop's default application, then gets an
 * Answer from the test hook or from a message box. Both answers take the same last step, which
 * turns the application's entry name into the service record that selectedService() returns.
 */
#include "platform/vessa/browser_open_or_save_question.h"

#include "platform/rulo/desktop_entry.h"
#include "platform/rulo/zrun.h"

#include <QApplication>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>

namespace Vessa {

namespace {

BrowserOpenOrSaveQuestion::TestHook& testHook()
{
    // One hook serves the whole process. While it is empty, askOpenOrSave() falls back to the
    // message box, so setting an empty hook brings the box back.
    static BrowserOpenOrSaveQuestion::TestHook hook;
    return hook;
}

} // namespace

BrowserOpenOrSaveQuestion::BrowserOpenOrSaveQuestion(QWidget* parent, const QUrl& url, const QString& mimeType)
    : m_parent(parent)
    , m_url(url)
    , m_mimeType(mimeType)
{
}

BrowserOpenOrSaveQuestion::~BrowserOpenOrSaveQuestion() = default;

void BrowserOpenOrSaveQuestion::setTestHook(const TestHook& hook)
{
    testHook() = hook;
}

ZService::Ptr BrowserOpenOrSaveQuestion::applicationService(const QString& entryName)
{
    const QString path = DesktopEntry::locateApplication(entryName);
    if (path.isEmpty())
        return ZService::Ptr();
    const DesktopEntry entry = DesktopEntry::read(path);
    if (!entry.isValid())
        return ZService::Ptr();
    QVariantMap properties;
    properties.insert(QStringLiteral("Exec"), entry.value(QStringLiteral("Exec")));
    properties.insert(QStringLiteral("MimeType"), entry.list(QStringLiteral("MimeType")));
    const QString name = entry.value(QStringLiteral("Name"));
    // An entry without a Name goes by its entry name: for "viewer" the name is "viewer" and the
    // file name "viewer.desktop".
    return ZService::Ptr(new ZService(name.isEmpty() ? entry.entryName() : name,
        entry.entryName() + QStringLiteral(".desktop"), {QStringLiteral("Application")}, properties));
}

BrowserOpenOrSaveQuestion::Result BrowserOpenOrSaveQuestion::askOpenOrSave()
{
    // Reset first, so that asking again and getting Save or Cancel does not leave the service of
    // an earlier Open behind.
    m_selectedService = ZService::Ptr();
    Request request;
    request.parent = m_parent;
    request.url = m_url;
    request.mimeType = m_mimeType;
    request.suggestedFileName = m_suggestedFileName;
    request.serverSuggestsSave = m_features & ServerSuggestsSave;
    request.defaultApplication = ZRun::defaultApplication(m_mimeType);

    Answer answer;
    if (testHook()) {
        answer = testHook()(request);
    } else if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const ZService::Ptr application = applicationService(request.defaultApplication);
        const QString comment = QMimeDatabase().mimeTypeForName(m_mimeType).comment();
        const QString name = m_suggestedFileName.isEmpty() ? m_url.fileName() : m_suggestedFileName;
        QMessageBox box(QMessageBox::Question, QObject::tr("Open Document"),
            QObject::tr("What should be done with \"%1\"?").arg(name.isEmpty() ? m_url.toDisplayString() : name),
            QMessageBox::NoButton, m_parent);
        box.setInformativeText(QObject::tr("Type: %1").arg(comment.isEmpty() ? m_mimeType : comment));
        // The application is null when its desktop entry cannot be found or read; the button then
        // names none.
        QPushButton* open = box.addButton(
            application ? QObject::tr("&Open with %1").arg(application->name()) : QObject::tr("&Open with..."),
            QMessageBox::AcceptRole);
        QPushButton* save = box.addButton(QObject::tr("&Save"), QMessageBox::AcceptRole);
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(request.serverSuggestsSave ? save : open);
        box.exec();
        // Both buttons have AcceptRole, so the choice is told by the clicked button. Cancelling or
        // closing the box matches neither and keeps the default Cancel.
        if (box.clickedButton() == save) {
            answer.result = Save;
        } else if (box.clickedButton() == open) {
            answer.result = Open;
            answer.application = request.defaultApplication;
        }
    }

    if (answer.result == Open && !answer.application.isEmpty())
        m_selectedService = applicationService(answer.application);
    return answer.result;
}

} // namespace Vessa
