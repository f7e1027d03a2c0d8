#include "part/orvel_run.h"

#include "part/child_frame.h"
#include "part/orvel_part.h"
#include "platform/rulo/zrun.h"
#include "platform/zi18n/zi18n.h"
#include "view/orvel_popup_gui_client.h"

#include <QWidget>

namespace {

QWidget* topWindowOf(OrvelPart* part)
{
    QWidget* widget = part ? part->widget() : nullptr;
    return widget ? widget->window() : nullptr;
}

} // namespace

OrvelRun::OrvelRun(OrvelPart* part, orvel::ChildFrame* frame, const QUrl& url, const Vessa::OpenUrlArguments& arguments,
    const Vessa::BrowserArguments& browserArguments, bool hideErrorDialog)
    : Vessa::BrowserRun(url, arguments, browserArguments, part, topWindowOf(part), false, false, hideErrorDialog)
    , m_frame(frame)
{
    setEnableExternalBrowser(false);
    emit part->started(nullptr);
}

OrvelRun::~OrvelRun() = default;

OrvelPart* OrvelRun::enginePart() const
{
    return qobject_cast<OrvelPart*>(part());
}

// Whatever the user did with content the page cannot embed, the record is done, so the page
// can complete.
void OrvelRun::settle()
{
    m_frame->complete = true;
    if (OrvelPart* owner = enginePart())
        owner->checkCompleted();
}

void OrvelRun::foundMimeType(const QString& type)
{
    OrvelPart* owner = enginePart();
    if (!owner) {
        setFinished(true);
        return;
    }
    if (owner->processObjectRequest(m_frame, url(), type)) {
        setFinished(true);
        // The request may have completed the record while the run still counted as pending.
        owner->checkCompleted();
        return;
    }
    if (hasFinished())
        return;
    // What an object cannot show inside the page gives way to its fallback content, which the
    // request above has put in place. The page asked for it, not the reader: nothing is asked.
    if (m_frame->kind == orvel::ChildFrame::KindObject) {
        setFinished(true);
        settle();
        return;
    }

    ZService::Ptr selected;
    switch (handleNonEmbeddable(type, &selected)) {
    case Delayed:
        return;
    case Handled:
        setFinished(true);
        settle();
        return;
    case NotHandled:
        break;
    }
    if (selected) {
        setPreferredService(selected->desktopEntryName());
        // The base opens a private, non-executable copy with the chosen application.
        ZRun::foundMimeType(type);
        settle();
        return;
    }
    ZRun::displayOpenWithDialog({url()}, owner->widget(), false, suggestedFileName());
    setFinished(true);
    settle();
}

void OrvelRun::handleError(Rulo::Job* job)
{
    Q_UNUSED(job);
    fail();
    setJob(nullptr);
}

// A URL that fails before any transfer (a local file that is not there, a malformed address) is a
// failed load like any other: the frame or object is told, and no dialog asks the reader about it.
void OrvelRun::handleInitError(int errorCode, const QString& message)
{
    Q_UNUSED(errorCode);
    Q_UNUSED(message);
    fail();
}

void OrvelRun::fail()
{
    // The run is over before the failure is reported, so the page's completion check does not
    // wait for it.
    setError(true);
    setFinished(true);
    // An empty URL and type end in the frame's load failure: its element shows the fallback.
    if (OrvelPart* owner = enginePart())
        owner->processObjectRequest(m_frame, QUrl(), QString());
}

void OrvelRun::save(const QUrl& url, const QString& suggestedFileName)
{
    OrvelPart* owner = enginePart();
    OrvelPopupGUIClient::saveURL(owner ? owner->widget() : nullptr, zi18n("Save As"), url, arguments().metaData(),
        QString(), 0, suggestedFileName);
}
