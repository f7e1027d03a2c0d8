// Child components: finding one for a MIME type, wiring it into its frame record, and following
// it as it loads.

#include "bindings/script_proxy.h"
#include "bindings/scriptable_bridge.h"
#include "html/html_part_container_element_impl.h"
#include "part/child_frame.h"
#include "part/orvel_factory.h"
#include "part/orvel_part.h"
#include "part/orvel_part_extensions.h"
#include "part/orvel_run.h"
#include "part/part_internals.h"
#include "platform/vessa/browser_extension.h"
#include "platform/vessa/part_manager.h"
#include "platform/vessa/scriptable_extension.h"
#include "platform/vessa/status_bar_extension.h"
#include "platform/zservice/zplugin_factory.h"
#include "platform/zservice/zplugin_loader.h"
#include "platform/zservice/zservice_type_trader.h"
#include "settings/orvel_logging.h"

#include <QTimer>

namespace {

// These two names serve createPart: the first limits the trader query, the second is looked for
// among the types an offer declares.
const QString readOnlyPartType = QStringLiteral("Vessa/ReadOnlyPart");
const QString browserViewType = QStringLiteral("Browser/View");

} // namespace

// Tries the trader's offers in order and returns the first whose factory yields a read-only part,
// or null when none does. serviceName is input and output: a non-empty name narrows the query, and
// on success it becomes the chosen service's name, with serviceTypes filled to match. On failure
// both keep the caller's values.
Vessa::ReadOnlyPart* OrvelPart::createPart(QWidget* parentWidget, QObject* parent, const QString& mimeType,
    QString& serviceName, QStringList& serviceTypes, const QStringList& parameters)
{
    OrvelFactory::ensureRegistered();
    // The name may come from a page or a history stream: it only ever reaches the trader quoted.
    const QString constraint
        = serviceName.isEmpty() ? QString() : ZServiceTypeTrader::desktopEntryNameConstraint(serviceName);
    ZService::List offers = ZMimeTypeTrader::self()->query(mimeType, readOnlyPartType, constraint);
    // For "application/x-foo-plugin" the index is 17, so the second query asks for left(17),
    // "application/x-foo". It runs just when the full type had no offers.
    const int plugin = mimeType.indexOf(QLatin1String("-plugin"));
    if (offers.isEmpty() && plugin >= 0)
        offers = ZMimeTypeTrader::self()->query(mimeType.left(plugin), readOnlyPartType, constraint);

    for (const ZService::Ptr& service : qAsConst(offers)) {
        ZPluginLoader loader(service);
        ZPluginFactory* factory = loader.factory();
        // A module that cannot be loaded is logged and passed over, so that it does not hide the
        // offers behind it.
        if (!factory) {
            qCWarning(orvelLoggingCategory).noquote()
                << QStringLiteral("There was an error loading the module %1.\nThe diagnostics is:\n%2")
                       .arg(service->name(), loader.errorString());
            continue;
        }
        QVariantList args;
        for (const QString& parameter : parameters)
            args << QVariant(parameter);
        // Appended after the caller's parameters, so those keep their positions in the list.
        if (service->serviceTypes().contains(browserViewType))
            args << QVariant(browserViewType);
        QObject* made
            = factory->create(Vessa::ReadOnlyPart::staticMetaObject.className(), parentWidget, parent, args, QString());
        auto* part = qobject_cast<Vessa::ReadOnlyPart*>(made);
        // The factory can return an object of another class. It is deleted here, as the pointer is
        // dropped on the next turn; with null the delete does nothing.
        if (!part) {
            delete made;
            continue;
        }
        serviceTypes = service->serviceTypes();
        serviceName = service->name();
        return part;
    }
    return nullptr;
}

// Puts part into the record in place of the child it held. The old child is taken down first, then
// the record is filled, and the signals come last, because the slots for started and completed
// look the record up by their sender.
void OrvelPart::connectToChildPart(orvel::ChildFrame* frame, Vessa::ReadOnlyPart* part, const QString& mimeType)
{
    part->setObjectName(frame->frameName);

    // The old part leaves the manager before it is deleted, while its pointer is still valid. The
    // script proxy is cleared just for a child that is not an engine part, the kind framejScript
    // creates one for.
    if (Vessa::ReadOnlyPart* old = frame->childPart) {
        if (!qobject_cast<OrvelPart*>(old) && frame->scriptProxy)
            frame->scriptProxy->clear();
        if (Vessa::PartManager* manager = partManager())
            manager->removePart(old);
        delete old;
        // Reset here because the code below sets it just for a non-engine child with an element;
        // an engine child would otherwise keep the old part's extension in its record.
        frame->scriptingExtension = nullptr;
    }

    frame->childPart = part;
    frame->contentType = mimeType;

    if (frame->element && part->widget())
        frame->element->setChildWidget(part->widget());

    // Object children stay out of the part manager, so it does not report one of them as the
    // active part.
    if (frame->kind != orvel::ChildFrame::KindObject)
        if (Vessa::PartManager* manager = partManager())
            manager->addPart(part, false);

    // An engine child gets a pointer back to its record, which its updateActions reads to find the
    // script proxy. Other parts are scripted through an extension instead.
    if (auto* engineChild = qobject_cast<OrvelPart*>(part)) {
        engineChild->d->selfFrame = frame;
    } else if (frame->element) {
        Vessa::ScriptableExtension* scriptable = Vessa::ScriptableExtension::childObject(part);
        // A part with just the older live-connect interface is wrapped in an adapter, so
        // scriptableExtension has one type to return. The record holds null if the part offers
        // neither.
        if (!scriptable)
            if (Vessa::LiveConnectExtension* old = Vessa::LiveConnectExtension::childObject(part))
                scriptable = Vessa::ScriptableExtension::adapterFromLiveConnect(part, old);
        if (scriptable)
            scriptable->setHost(d->scriptableExt);
        frame->scriptingExtension = scriptable;
    }

    if (Vessa::StatusBarExtension* statusBar = Vessa::StatusBarExtension::childObject(part))
        if (d->statusBarExt)
            statusBar->setStatusBar(d->statusBarExt->statusBar());

    connect(part, &Vessa::ReadOnlyPart::started, this, &OrvelPart::slotChildStarted);
    connect(
        part, QOverload<>::of(&Vessa::ReadOnlyPart::completed), this, QOverload<>::of(&OrvelPart::slotChildCompleted));
    connect(part, QOverload<bool>::of(&Vessa::ReadOnlyPart::completed), this,
        QOverload<bool>::of(&OrvelPart::slotChildCompleted));
    connect(part, &Vessa::Part::setStatusBarText, this, &Vessa::Part::setStatusBarText);

    // An engine child hears when this part completes, since that is what starts its own delayed
    // redirect in slotParentCompleted.
    if (part->inherits("OrvelPart")) {
        auto* engineChild = static_cast<OrvelPart*>(part);
        connect(this, QOverload<>::of(&Vessa::ReadOnlyPart::completed), engineChild, &OrvelPart::slotParentCompleted);
        connect(
            this, QOverload<bool>::of(&Vessa::ReadOnlyPart::completed), engineChild, &OrvelPart::slotParentCompleted);
        // The unique connection keeps slotChildDocCreated from running twice for one signal if the
        // same part is wired again.
        connect(engineChild, &OrvelPart::docCreated, this, &OrvelPart::slotChildDocCreated, Qt::UniqueConnection);
    }

    Vessa::BrowserExtension* childExtension = Vessa::BrowserExtension::childObject(part);
    frame->browserExtension = childExtension;
    Vessa::BrowserExtension* own = d->browserExt;
    // Parts without a browser extension stop here, after load tracking and status text are
    // connected; what follows just forwards between two extensions.
    if (!childExtension || !own)
        return;
    connect(childExtension, &Vessa::BrowserExtension::openUrlNotify, own, &Vessa::BrowserExtension::openUrlNotify);
    connect(childExtension, &Vessa::BrowserExtension::createNewWindow, own, &Vessa::BrowserExtension::createNewWindow);
    // popupMenu is overloaded on a file list and on a URL with a mode, so each signature has to be
    // spelled out to pick one.
    connect(childExtension,
        QOverload<const QPoint&, const ZFileItemList&, const Vessa::OpenUrlArguments&, const Vessa::BrowserArguments&,
            Vessa::BrowserExtension::PopupFlags,
            const Vessa::BrowserExtension::ActionGroupMap&>::of(&Vessa::BrowserExtension::popupMenu),
        own,
        QOverload<const QPoint&, const ZFileItemList&, const Vessa::OpenUrlArguments&, const Vessa::BrowserArguments&,
            Vessa::BrowserExtension::PopupFlags,
            const Vessa::BrowserExtension::ActionGroupMap&>::of(&Vessa::BrowserExtension::popupMenu));
    connect(childExtension,
        QOverload<const QPoint&, const QUrl&, mode_t, const Vessa::OpenUrlArguments&, const Vessa::BrowserArguments&,
            Vessa::BrowserExtension::PopupFlags,
            const Vessa::BrowserExtension::ActionGroupMap&>::of(&Vessa::BrowserExtension::popupMenu),
        own,
        QOverload<const QPoint&, const QUrl&, mode_t, const Vessa::OpenUrlArguments&, const Vessa::BrowserArguments&,
            Vessa::BrowserExtension::PopupFlags,
            const Vessa::BrowserExtension::ActionGroupMap&>::of(&Vessa::BrowserExtension::popupMenu));
    connect(childExtension, &Vessa::BrowserExtension::infoMessage, own, &Vessa::BrowserExtension::infoMessage);
    connect(childExtension, &Vessa::BrowserExtension::openUrlRequestDelayed, this, &OrvelPart::slotChildURLRequest);
    connect(childExtension, &Vessa::BrowserExtension::requestFocus, this, &OrvelPart::slotRequestFocus);
    childExtension->setBrowserInterface(own->browserInterface());
}

// Marks the sender's record as loading. If this part had already completed, it goes back to
// incomplete and announces a new start; further children starting before it completes again emit
// nothing more.
void OrvelPart::slotChildStarted(Rulo::Job* job)
{
    if (orvel::ChildFrame* record = frame(sender()))
        record->complete = false;
    if (d->complete) {
        d->complete = false;
        emit started(job);
    }
}

void OrvelPart::slotChildCompleted()
{
    // Called directly, so sender() still names the child inside the other overload.
    slotChildCompleted(false);
}

// Closes the child's record and then checks whether this part is complete too. The stored
// arguments are reset so that the finished request's values do not carry over into a later one.
void OrvelPart::slotChildCompleted(bool pendingAction)
{
    if (orvel::ChildFrame* record = frame(sender())) {
        record->complete = true;
        record->redirectPending = pendingAction;
        record->openArguments = Vessa::OpenUrlArguments();
        record->browsingArguments = Vessa::BrowserArguments();
        // For a child of another component the element's load event is raised here, from the event
        // loop and not inside the child's signal. With the element as receiver, nothing is called
        // if it is destroyed first.
        if (!qobject_cast<OrvelPart*>(record->childPart.data()) && record->element)
            QTimer::singleShot(0, record->element.data(), SLOT(slotEmitLoadEvent()));
    }
    checkCompleted();
}

// Hands this part's origin to an engine child once its document exists.
void OrvelPart::slotChildDocCreated()
{
    auto* child = qobject_cast<OrvelPart*>(sender());
    if (!child)
        return;
    passOriginToChild(child);
    // The origin is passed once per connection; later documents of the same child do not come back
    // here until connectToChildPart wires it again.
    disconnect(child, &OrvelPart::docCreated, this, &OrvelPart::slotChildDocCreated);
}

// Starts a waiting redirect once the parent is done. A delay of 5 gives 5000 ms and a negative one
// gives 0. A timer already running is left alone, so its countdown does not begin anew.
void OrvelPart::slotParentCompleted()
{
    if (!d->redirectUrl.isEmpty() && !d->redirectTimer.isActive())
        d->redirectTimer.start(qMax(0, 1000 * d->redirectDelay));
}

// Replaces the child with this part in the request, so the request climbs one level at a time
// through nested parts.
void OrvelPart::slotRequestFocus(Vessa::ReadOnlyPart*)
{
    if (d->browserExt)
        emit d->browserExt->requestFocus(this);
}

// Searches the object records, not the frames. The result is also null when the element is found
// but its part has no scripting extension.
Vessa::ScriptableExtension* OrvelPart::scriptableExtension(const DOM::NodeImpl* node) const
{
    for (const orvel::ChildFrame* record : qAsConst(d->objects)) {
        if (record->element && static_cast<const DOM::NodeImpl*>(record->element.data()) == node)
            return record->scriptingExtension;
    }
    return nullptr;
}

// An engine child supplies its own proxy. For another part, the frame record owns one, created on
// the first request and reused afterwards; a part that is in no frame record gives null.
ScriptProxy* OrvelPart::framejScript(Vessa::ReadOnlyPart* part)
{
    if (auto* engineChild = qobject_cast<OrvelPart*>(part))
        return engineChild->jScript();
    for (orvel::ChildFrame* record : qAsConst(d->frames)) {
        if (record->childPart == part) {
            if (!record->scriptProxy)
                record->scriptProxy.reset(ScriptProxy::create(record));
            return record->scriptProxy.get();
        }
    }
    return nullptr;
}
