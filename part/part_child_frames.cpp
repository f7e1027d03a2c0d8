// Child frames and embedded objects: the records a page keeps of them, the requests that load
// a URL into one (with the MIME run that finds an unknown type), and the local documents of
// "about:blank" and "javascript:" URLs.

#include "core/document_impl.h"
#include "core/page_origin.h"
#include "dom-api/dom_node.h"
#include "html/html_part_container_element_impl.h"
#include "part/child_frame.h"
#include "part/orvel_part.h"
#include "part/orvel_run.h"
#include "part/part_internals.h"
#include "platform/vessa/browser_open_or_save_question.h"
#include "platform/vessa/browser_run.h"
#include "platform/zi18n/zi18n.h"
#include "view/orvel_popup_gui_client.h"
#include "view/orvel_view.h"

#include <QMimeDatabase>

namespace {

// Loads content into the child frames and embedded objects of a page, with one ChildFrame record
// per child carrying the state. loadFrameElement and loadObjectElement prepare a record and call
// requestObject, which goes straight to processObjectRequest when the type is known and otherwise
// starts an OrvelRun to find it. processObjectRequest makes a part where one is needed and hands
// it the arguments, and navigateChild then opens the URL or has navigateLocalProtocol write the
// document. The record's complete flag has to be set before checkCompleted is called, as the
// page's own completion waits on it.
const QString engineComponent = QStringLiteral("orvel");
const QString aboutBlank = QStringLiteral("about:blank");

bool isLocalProtocolUrl(const QUrl& url)
{
    // Any URL with the javascript scheme counts, but "about:blank" must match as a whole: with a
    // fragment added it is no longer local.
    return url.scheme() == QLatin1String("javascript") || url.toString() == aboutBlank;
}

QWidget* viewport(OrvelPart* part)
{
    OrvelView* view = part->view();
    return view ? view->viewport() : nullptr;
}

// A record restored from history is done once its child is: an engine child may have completed
// before the element asked for it, and would never say so again.
bool childIsDone(const orvel::ChildFrame* frame)
{
    auto* engineChild = qobject_cast<OrvelPart*>(frame->childPart.data());
    // A child of another component, or none at all, counts as done, since only an engine part can
    // be asked.
    return !engineChild || engineChild->isComplete();
}

} // namespace

// Frames and inline frames always show one of the engine's own parts: an empty document until
// their URL's content arrives.
void OrvelPart::giveFrameEnginePart(orvel::ChildFrame* frame)
{
    QString serviceName = engineComponent;
    QStringList serviceTypes;
    Vessa::ReadOnlyPart* child
        = createPart(viewport(this), this, QStringLiteral("text/html"), serviceName, serviceTypes, QStringList());
    if (!child)
        return;
    // The blank document is begun and ended before the child is connected to its record, so the
    // child already holds a document when the connection is made.
    navigateLocalProtocol(frame, child, QUrl(aboutBlank));
    connectToChildPart(frame, child, QStringLiteral("text/html"));
}

void OrvelPart::loadFrameElement(DOM::HTMLPartContainerElementImpl* element, const QString& urlText,
    const QString& frameName, const QStringList& parameters, bool isIFrame)
{
    orvel::ChildFrame* frame = nullptr;
    // Frames are found again by name, so a record that already exists, with its child part, is
    // reused. loadObjectElement makes a new record on every call.
    for (orvel::ChildFrame* record : qAsConst(d->frames)) {
        if (record->frameName == frameName) {
            frame = record;
            break;
        }
    }
    if (!frame) {
        frame = new orvel::ChildFrame;
        frame->frameName = frameName;
        d->frames.append(frame);
    }
    frame->kind = isIFrame ? orvel::ChildFrame::KindIFrame : orvel::ChildFrame::KindFrame;
    frame->element = element;
    frame->parameters = parameters;

    if (!frame->childPart)
        giveFrameEnginePart(frame);

    const QUrl url = urlText.isEmpty() ? QUrl() : completeURL(urlText);
    // Cleared before the request, which may finish at once and set the flag itself; clearing it
    // afterwards would lose that.
    frame->complete = false;
    if (!requestObject(frame, url, Vessa::OpenUrlArguments(), Vessa::BrowserArguments())) {
        // A false result means either failure or a type still being looked up. Only without a
        // running lookup is the frame finished, and the page must not wait for it.
        if (!frame->mimeRun || frame->mimeRun->hasFinished())
            frame->complete = true;
    }
}

bool OrvelPart::loadObjectElement(DOM::HTMLPartContainerElementImpl* element, const QString& urlText,
    const QString& serviceType, const QStringList& parameters)
{
    auto* frame = new orvel::ChildFrame;
    d->objects.append(frame);
    frame->element = element;
    frame->kind = orvel::ChildFrame::KindObject;
    frame->parameters = parameters;

    Vessa::OpenUrlArguments arguments;
    arguments.setMimeType(serviceType);
    const QUrl url = completeURL(urlText);
    if (requestObject(frame, url, arguments, Vessa::BrowserArguments()))
        return true;
    // A lookup in progress counts as success for the element, as the object may still appear. Only
    // a definite failure returns false.
    if (frame->mimeRun && !frame->mimeRun->hasFinished())
        return true;
    frame->complete = true;
    return false;
}

bool OrvelPart::requestObject(orvel::ChildFrame* frame, const QUrl& url, const Vessa::OpenUrlArguments& openArguments,
    const Vessa::BrowserArguments& browserArguments)
{
    if (!frame)
        return false;
    // An empty URL leads nowhere (the frame gets an empty document), so there is nothing to check.
    if (!url.isEmpty() && !isJavascriptUrl(url.toString()) && !checkLinkSecurity(url))
        return false;
    if (d->clearing)
        return false;

    // A restored frame gets its old widget back and loads nothing. The flag is dropped here, so
    // the next request for this record loads normally.
    if (frame->restoredFromHistory) {
        if (frame->element && frame->childPart)
            frame->element->setChildWidget(frame->childPart->widget());
        frame->restoredFromHistory = false;
        frame->complete = childIsDone(frame);
        return true;
    }

    Vessa::OpenUrlArguments request = openArguments;
    // A lookup still running for the previous URL has to stop, or its late answer would be applied
    // to the new request.
    if (frame->mimeRun)
        frame->mimeRun->abort();

    // Moving within the same document, say from page.html to page.html#notes, reuses the known
    // type and spares the lookup. A reload does not take this shortcut, as the content may have
    // changed its type.
    if (frame->childPart && !request.reload() && sameUrlIgnoringFragment(frame->childPart->url(), url))
        request.setMimeType(frame->contentType);

    frame->browsingArguments = browserArguments;
    frame->openArguments = request;
    // Reload and soft reload are taken from the page itself, so reloading the page reloads its
    // children too.
    frame->openArguments.setReload(arguments().reload());
    frame->browsingArguments.setSoftReload(d->browserExt && d->browserExt->browserArguments().softReload());
    frame->componentName.clear();

    QMap<QString, QString>& metaData = frame->openArguments.metaData();
    const QString pageReferrer = referrer();
    // A referrer that the caller has already put in is kept; the page's own is only the default.
    if (!pageReferrer.isEmpty() && !metaData.contains(QStringLiteral("referrer")))
        metaData.insert(QStringLiteral("referrer"), pageReferrer);
    d->insertNavigationMetaData(frame->openArguments);
    metaData.insert(QStringLiteral("cross-domain"), toplevelURL().toString());

    if (request.mimeType().isEmpty() && (url.isEmpty() || isLocalProtocolUrl(url)))
        request.setMimeType(QStringLiteral("text/html"));
    if (!request.mimeType().isEmpty())
        return processObjectRequest(frame, url, request.mimeType());

    // The request goes on later, once the run has found the type. Until then the page is marked
    // incomplete, and the false returned here is told from a failure by the pending run.
    frame->mimeRun = new OrvelRun(this, frame, url, frame->openArguments, frame->browsingArguments, true);
    d->complete = false;
    return false;
}

bool OrvelPart::processObjectRequest(orvel::ChildFrame* frame, const QUrl& url, const QString& mimeType)
{
    if (!frame)
        return false;
    if (d->localRefsOnly || (url.isEmpty() && mimeType.isEmpty())) {
        // The failure is dealt with in full here, the element being told and the record completed,
        // so the caller gets true and has nothing left to do.
        childLoadFailure(frame);
        return true;
    }
    if (d->clearing)
        return false;

    if (frame->notifyOnLoad) {
        // Reset before the signal goes out, so one request announces the new URL at most once.
        frame->notifyOnLoad = false;
        if (!frame->browsingArguments.lockHistory())
            if (d->browserExt)
                emit d->browserExt->openUrlNotify();
    }

    OrvelRun* run = frame->mimeRun;
    const bool serverSuggestsSave = run && run->serverSuggestsSave();
    // An existing child is kept as long as the type stays the same and the server does not ask for
    // the content to be saved.
    if (!frame->childPart || frame->contentType != mimeType || serverSuggestsSave) {
        if (frame->element && frame->element->handlesTypeItself(mimeType)) {
            frame->complete = true;
            checkCompleted();
            return true;
        }
        // A frame rebuilt from history shows what it showed before; nothing is asked again.
        if (frame->kind == orvel::ChildFrame::KindFrame && !frame->restoredFromHistory) {
            Vessa::BrowserOpenOrSaveQuestion question(widget(), url, mimeType);
            if (run)
                question.setSuggestedFileName(run->suggestedFileName());
            if (serverSuggestsSave)
                question.setFeatures(Vessa::BrowserOpenOrSaveQuestion::ServerSuggestsSave);
            const Vessa::BrowserOpenOrSaveQuestion::Result answer = question.askOpenOrSave();
            if (answer == Vessa::BrowserOpenOrSaveQuestion::Save) {
                OrvelPopupGUIClient::saveURL(widget(), zi18n("Save As"), url, frame->openArguments.metaData(),
                    QString(), 0, run ? run->suggestedFileName() : QString());
            }
            // Save and cancel both end here: the frame counts as complete and keeps what it
            // showed. Only Open goes on to load the URL into it.
            if (answer != Vessa::BrowserOpenOrSaveQuestion::Open) {
                frame->complete = true;
                checkCompleted();
                return true;
            }
        }
        // Only objects get a new part here. Frames and inline frames stay with the engine part
        // that loadFrameElement gave them.
        if (frame->kind == orvel::ChildFrame::KindObject) {
            const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
            // Types derived from HTML or XML are included, such as application/xhtml+xml. They get
            // the engine's component even with plugins disabled; other types need plugins enabled.
            if (type.isValid()
                && (type.inherits(QStringLiteral("text/html")) || type.inherits(QStringLiteral("application/xml")))) {
                // The engine's own component keeps the document reachable from the page's scripts.
                frame->componentName = engineComponent;
            } else if (!pluginsEnabled()) {
                childLoadFailure(frame);
                return false;
            }
            QStringList serviceTypes;
            Vessa::ReadOnlyPart* child
                = createPart(viewport(this), this, mimeType, frame->componentName, serviceTypes, frame->parameters);
            if (!child) {
                frame->complete = true;
                if (frame->element)
                    frame->element->childLoadFailed();
                checkCompleted();
                return false;
            }
            connectToChildPart(frame, child, mimeType);
        }
    }

    checkEmitLoadEvent();
    if (!frame->childPart)
        return false;

    if (frame->restoredFromHistory) {
        if (frame->element)
            frame->element->setChildWidget(frame->childPart->widget());
        frame->restoredFromHistory = false;
        return true;
    }

    frame->openArguments.setReload(arguments().reload());
    frame->browsingArguments.setSoftReload(d->browserExt && d->browserExt->browserArguments().softReload());
    frame->openArguments.setMimeType(mimeType);
    frame->childPart->setArguments(frame->openArguments);
    // An object counts as complete before its URL is opened, so it does not hold up the page. A
    // frame stays incomplete until its child has finished.
    frame->complete = frame->kind == orvel::ChildFrame::KindObject;
    if (frame->browserExtension)
        frame->browserExtension->setBrowserArguments(frame->browsingArguments);
    return navigateChild(frame, url);
}

bool OrvelPart::navigateChild(orvel::ChildFrame* frame, const QUrl& url)
{
    // Local URLs are sorted out first, as they are written into the child and not fetched. An
    // empty URL then leaves the child's present document in place and is complete at once.
    if (isLocalProtocolUrl(url))
        return navigateLocalProtocol(frame, frame->childPart, url);
    if (url.isEmpty()) {
        frame->complete = true;
        checkCompleted();
        return true;
    }
    const bool opened = frame->childPart->openUrl(url);
    if (frame->complete)
        checkCompleted();
    return opened;
}

bool OrvelPart::navigateLocalProtocol(orvel::ChildFrame* frame, Vessa::ReadOnlyPart* child, const QUrl& url)
{
    Q_UNUSED(frame);
    auto* engineChild = qobject_cast<OrvelPart*>(child);
    if (!engineChild)
        return false;
    engineChild->begin(QUrl(), 0, 0);
    // Has to come after begin, which creates the document that receives the origin, and before the
    // script below, which should already run with the page's origin.
    passOriginToChild(engineChild);

    const QString text = url.toString();
    if (!isJavascriptUrl(text)) {
        engineChild->setUrl(url);
        engineChild->write(QStringLiteral("<HTML><TITLE></TITLE><BODY></BODY></HTML>"));
    } else {
        const QVariant result = engineChild->executeScript(DOM::Node(), scriptCodeOfUrl(text));
        // Only a string replaces the document: javascript:'hello' shows hello, while a script
        // without a string result leaves the empty document. If the script has scheduled a
        // redirection, its result is dropped in favour of that.
        if (result.type() == QVariant::String && engineChild->scheduledRedirectionURL().isEmpty()) {
            engineChild->begin(QUrl());
            engineChild->setAlwaysHonourDoctype(true);
            // The second begin made another document, so the origin has to be passed again.
            passOriginToChild(engineChild);
            engineChild->write(result.toString());
        }
    }
    engineChild->end();
    return true;
}

void OrvelPart::childLoadFailure(orvel::ChildFrame* frame)
{
    // Set before checkCompleted, which otherwise would still find this child unfinished. The
    // element may be gone by now, hence the test.
    frame->complete = true;
    if (frame->element)
        frame->element->childLoadFailed();
    checkCompleted();
}

// A document begun without a URL (an empty frame, a script's result) belongs to the page that
// made it.
void OrvelPart::passOriginToChild(OrvelPart* child)
{
    DOM::DocumentImpl* document = d->documentImpl;
    DOM::DocumentImpl* childDocument = child ? child->xmlDocImpl() : nullptr;
    if (!document || !childDocument)
        return;
    DOM::PageOrigin* childOrigin = childDocument->origin();
    // A child whose origin has a scheme has loaded something of its own and keeps that origin;
    // only one without a scheme takes over the page's.
    if (childOrigin && !childOrigin->hasNoScheme())
        return;
    childDocument->setOrigin(document->origin());
    // Relative links in the child resolve as they do in the page: against its base URL, or against
    // its own URL when no base is set.
    childDocument->setBaseURL(document->baseURL().isEmpty() ? document->url() : document->baseURL());
}

QString OrvelPart::requestFrameName()
{
    // The serial grows with each call, so generated names differ within this part. This matters
    // because loadFrameElement finds records by name, and two frames sharing one would share a
    // record.
    return QStringLiteral("<!--frame %1-->").arg(d->frameNameSerial++);
}

void OrvelPart::renameChildFrame(DOM::HTMLPartContainerElementImpl* element, const QString& name)
{
    for (orvel::ChildFrame* record : qAsConst(d->frames)) {
        // The record is matched by its element, since the name is what changes. Objects are not
        // searched, and an element without a frame record changes nothing.
        if (record->element == element) {
            record->frameName = name;
            return;
        }
    }
}
