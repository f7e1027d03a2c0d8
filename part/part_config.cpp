// Keeping a loaded part in step with its settings and surroundings: configuration re-read, the
// advertisement filter, the host's frame operations, the active frame of a frame set, focus and
// scroll restoration, and small forwarding operations.

#include "bindings/script_proxy.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "dom-api/dom_node.h"
#include "html/html_part_container_element_impl.h"
#include "loader/cache.h"
#include "loader/cached_image.h"
#include "loader/doc_loader.h"
#include "part/child_frame.h"
#include "part/orvel_part.h"
#include "part/orvel_run.h"
#include "part/part_internals.h"
#include "platform/vessa/browser_extension.h"
#include "platform/vessa/part_manager.h"
#include "platform/vessa/vessa_event.h"
#include "platform/zwidgetsaddons/ztoggle_action.h"
#include "platform/zxmlgui/zxmlgui_factory.h"
#include "rendering/render_widget.h"
#include "settings/orvel_global.h"
#include "settings/orvel_logging.h"
#include "settings/orvel_settings.h"
#include "style/css_style_selector.h"
#include "view/orvel_view.h"

#include <QApplication>
#include <QFrame>
#include <QMetaObject>

namespace {

// Decides which elements runAdFilter may remove from the page: images, inline frames and image
// buttons. The type attribute is compared without regard to case, so "IMAGE" counts as well.
bool isAdCandidate(DOM::ElementImpl* element)
{
    switch (element->id()) {
    case DOM::ID_IMG:
    case DOM::ID_IFRAME:
        return true;
    case DOM::ID_INPUT:
        return element->getAttribute(DOM::DOMString("type"))
                   .string()
                   .compare(QLatin1String("image"), Qt::CaseInsensitive)
            == 0;
    default:
        return false;
    }
}

// Climbs until some ancestor, or the node itself, has a next sibling. With a div holding one img
// and followed by a p, the img has no sibling, the div does, and the result is the p. Null means
// the subtree was the last in the document.
DOM::NodeImpl* nextAfterSubtree(DOM::NodeImpl* node)
{
    for (; node; node = node->parentNode())
        if (node->nextSibling())
            return node->nextSibling();
    return nullptr;
}

// A style of 0 means the widget has neither shape nor shadow, and it is left that way, so
// borderless frames do not gain a border when they become active. Null parts and widgets that are
// not a QFrame are ignored.
void setFrameStyleOf(Vessa::Part* part, int style)
{
    auto* frame = part ? qobject_cast<QFrame*>(part->widget()) : nullptr;
    if (frame && frame->frameStyle() != 0) {
        frame->setFrameStyle(style);
        frame->repaint();
    }
}

} // namespace

// Re-reads the shared settings and pushes them into this part, its document and its view. The
// per-host switches are looked up for the host of the current URL, so they hold for the page shown
// now.
void OrvelPart::reparseConfiguration()
{
    OrvelSettings* settings = OrvelGlobal::defaultHTMLSettings();
    // Must come first: the values read below, and the copy taken from this object, are the ones
    // loaded here.
    settings->init();
    orvel::RenderWidget::forgetDesktopContrast();

    setAutoloadImages(settings->autoLoadImages());
    if (d->documentImpl && d->documentImpl->docLoader())
        d->documentImpl->docLoader()->setShowAnimations(int(settings->showAnimations()));

    d->openMiddleClick = settings->isOpenMiddleClickEnabled();
    const QString host = url().host(QUrl::FullyDecoded);
    d->scriptsPerHost = settings->isJavaScriptEnabled(host);
    setDebugScript(settings->isJavaScriptDebugEnabled(QString()));
    d->javaPerHost = settings->isJavaEnabled(host);
    d->pluginsPerHost = settings->isPluginsEnabled(host);
    d->metaRefreshOn = settings->isAutoDelayedActionsEnabled();

    // The part keeps its own copy, which guiActivateEvent reads later; a further change to the
    // shared object reaches it with the next call.
    delete d->settingsCopy;
    d->settingsCopy = new OrvelSettings(*settings);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The default sheets are dropped before the selector is updated, so that the update does not
    // work from the ones cached under the old settings.
    orvel::CSSStyleSelector::forgetDefaultSheets();
    if (d->documentImpl)
        d->documentImpl->updateStyleSelector(true);
    QApplication::restoreOverrideCursor();

    if (OrvelView* view = d->viewRef) {
        const int smooth = int(settings->smoothScrolling());
        // Values 0 and 1 pass through unchanged; anything else becomes 2.
        view->setSmoothScrollingModeDefault(smooth == 0 || smooth == 1 ? smooth : 2);
    }
    if (settings->isAdFilterEnabled())
        runAdFilter();
}

// Applies the current filter in two passes: loaded images are blocked or unblocked, then, if
// hiding is on, matching elements are taken out of the tree. The parent chain is handled first, so
// a call from an inner frame covers the documents above it, but not its sibling frames.
void OrvelPart::runAdFilter()
{
    if (OrvelPart* up = parentPart())
        up->runAdFilter();
    DOM::DocumentImpl* document = d->documentImpl;
    if (!document)
        return;
    const OrvelSettings* settings = OrvelGlobal::defaultHTMLSettings();

    if (orvel::DocLoader* loader = document->docLoader()) {
        for (orvel::CachedObject* object : loader->objects()) {
            if (object->type() != orvel::CachedObject::Image)
                continue;
            auto* image = static_cast<orvel::CachedImage*>(object);
            const bool filtered = settings->isAdFiltered(document->completeURL(image->url().string()));
            // Just images whose state changes are touched. This works both ways: an address no
            // longer filtered is unblocked again.
            if (filtered == image->isBlocked())
                continue;
            image->setBlocked(filtered);
            // The whole image is reported as changed, so what displays it can redraw.
            image->notifyUpdate(QRect(QPoint(0, 0), image->imageSize()));
        }
    }

    // Removal from the tree cannot be undone by a later run, unlike the blocking above.
    if (!settings->isHideAdsEnabled())
        return;
    DOM::NodeImpl* node = document;
    while (node) {
        // Fetched before the element may be removed, because a removed node no longer leads on to
        // the rest of the tree.
        DOM::NodeImpl* next = node->traverseNextNode();
        if (node->isElementNode()) {
            auto* element = static_cast<DOM::ElementImpl*>(node);
            if (isAdCandidate(element)) {
                // An empty or blank src is skipped, since resolving it would test the page's own
                // address against the filter.
                const QString source = element->getAttribute(DOM::DOMString("src")).string().trimmed();
                if (!source.isEmpty() && settings->isAdFiltered(document->completeURL(source))) {
                    // The walk goes on after the element's whole subtree, which goes with it.
                    next = nextAfterSubtree(element);
                    if (DOM::NodeImpl* parent = element->parentNode()) {
                        // The parent may hold the last reference, so the extra one keeps the
                        // element alive until removeChild has returned.
                        element->ref();
                        int exceptionCode = 0;
                        parent->removeChild(element, exceptionCode);
                        element->deref();
                    }
                }
            }
        }
        node = next;
    }
}

// Uses the same order and the same conditions as frames(), so the entries of both lists match by
// index. A change to one condition has to be made in both.
QStringList OrvelPart::frameNames() const
{
    QStringList names;
    for (const orvel::ChildFrame* record : qAsConst(d->frames))
        if (record->childPart && !record->restoredFromHistory)
            names << record->frameName;
    return names;
}

// Records whose part is gone, or that are marked as restored from history, are left out, so the
// list can be shorter than d->frames and holds no null.
const QList<Vessa::ReadOnlyPart*> OrvelPart::frames() const
{
    QList<Vessa::ReadOnlyPart*> parts;
    for (const orvel::ChildFrame* record : qAsConst(d->frames))
        if (record->childPart && !record->restoredFromHistory)
            parts << record->childPart.data();
    return parts;
}

// Loads the URL into the first direct child frame with the requested name; nested frames are not
// searched. False means no such frame exists and nothing was started.
bool OrvelPart::openUrlInFrame(
    const QUrl& url, const Vessa::OpenUrlArguments& arguments, const Vessa::BrowserArguments& browserArguments)
{
    orvel::ChildFrame* target = nullptr;
    for (orvel::ChildFrame* record : qAsConst(d->frames)) {
        if (record->frameName == browserArguments.frameName()) {
            target = record;
            break;
        }
    }
    if (!target)
        return false;
    // Sent before the request, while the frame still has its old content; a request that locks the
    // history sends no notice.
    if (!browserArguments.lockHistory())
        if (d->browserExt)
            emit d->browserExt->openUrlNotify();
    requestObject(target, url, arguments, browserArguments);
    return true;
}

// The base class sees both activation and deactivation; the rest is for activation. The
// image-loading action is plugged in just when this part's settings copy has automatic loading
// off.
void OrvelPart::guiActivateEvent(Vessa::GUIActivateEvent* event)
{
    ReadOnlyPart::guiActivateEvent(event);
    if (!event || !event->activated())
        return;
    emitSelectionChanged();
    if (d->browserExt)
        emit d->browserExt->enableAction("print", d->documentImpl != nullptr);
    if (d->settingsCopy && !d->settingsCopy->autoLoadImages() && d->loadImagesAction)
        plugActionList(QStringLiteral("loadImages"), {d->loadImagesAction});
}

// Follows the active part down through nested frame sets and prints the last one reached. The walk
// stops at a part without frames, without a manager, or whose active part is missing or is itself.
void OrvelPart::slotPrintFrame()
{
    if (d->frames.isEmpty())
        return;
    Vessa::ReadOnlyPart* current = this;
    while (auto* engine = qobject_cast<OrvelPart*>(current)) {
        if (engine->d->frames.isEmpty())
            break;
        Vessa::PartManager* manager = engine->partManager();
        auto* active = manager ? qobject_cast<Vessa::ReadOnlyPart*>(manager->activePart()) : nullptr;
        if (!active || active == current)
            break;
        current = active;
    }
    Vessa::BrowserExtension* extension = Vessa::BrowserExtension::childObject(current);
    // print() is looked up by name because not every extension has that slot. The direct
    // connection runs it before this method returns.
    if (extension && extension->metaObject()->indexOfSlot("print()") >= 0)
        QMetaObject::invokeMethod(extension, "print", Qt::DirectConnection);
}

// Forgets the active frame when that very part is removed. Engine children are not merged as GUI
// clients by slotActiveFrameChanged, so for them there is nothing further to undo.
void OrvelPart::slotPartRemoved(Vessa::Part* part)
{
    if (!part || part != d->activeFrame)
        return;
    d->activeFrame = nullptr;
    if (qobject_cast<OrvelPart*>(part))
        return;
    if (factory())
        factory()->removeClient(part);
    // Checked first, as the part may no longer be among the child clients.
    if (childClients().contains(part))
        removeChildClient(part);
}

// Moves the border, the merged GUI and the proxied browser extension from the old active frame to
// the new one. Null means that no frame is active.
void OrvelPart::slotActiveFrameChanged(Vessa::Part* part)
{
    if (part == this) {
        qCCritical(orvelLoggingCategory) << "strange error! we activated ourselves";
        return;
    }
    auto* previous = qobject_cast<Vessa::Part*>(d->activeFrame.data());
    setFrameStyleOf(previous, QFrame::StyledPanel | QFrame::Sunken);
    // The previous part is unmerged before the new one is merged, so the two sets of actions are
    // not in the GUI together. Engine parts are skipped on both sides.
    if (previous && !qobject_cast<OrvelPart*>(previous)) {
        if (factory())
            factory()->removeClient(previous);
        removeChildClient(previous);
    }
    if (part) {
        if (!qobject_cast<OrvelPart*>(part)) {
            if (factory())
                factory()->addClient(part);
            insertChildClient(part);
        }
        d->activeFrame = part;
        setFrameStyleOf(part, QFrame::StyledPanel | QFrame::Plain);
    } else {
        d->activeFrame = nullptr;
    }
    updateActions();
    // Attaching null detaches the previous frame's extension when there is no active frame, or
    // when the new one has no extension.
    if (OrvelPartBrowserExtension* extension = browserExtension())
        extension->attachProxyExtension(part ? Vessa::BrowserExtension::childObject(part) : nullptr);
}

// A null node clears the focus and scrolls nothing. Without a document or a view the call has no
// effect.
void OrvelPart::setActiveNode(const DOM::Node& node)
{
    DOM::DocumentImpl* document = d->documentImpl;
    OrvelView* view = d->viewRef;
    if (!document || !view)
        return;
    DOM::NodeImpl* impl = node.handle();
    document->setFocusNode(impl);
    if (!impl)
        return;
    const QRect rect = impl->getRect();
    // The top-left corner goes last, so it wins when the node is larger than the view.
    view->ensureVisible(rect.right(), rect.bottom(), 50, 50);
    view->ensureVisible(rect.left(), rect.top(), 50, 50);
}

DOM::Node OrvelPart::activeNode() const
{
    return DOM::Node(d->documentImpl ? d->documentImpl->focusNode() : nullptr);
}

// Runs on finished layouts until the position can be reached, then disconnects itself. A URL
// fragment takes precedence over the stored offsets, except on a reload or when coming from
// history.
void OrvelPart::restoreScrollPosition()
{
    OrvelView* view = d->viewRef;
    if (!view)
        return;
    const Vessa::OpenUrlArguments args = arguments();
    if (url().hasFragment() && !d->historyLoad && !args.reload()) {
        // While the document is parsing the connection stays, so the jump is repeated as layout
        // moves the anchor or first brings it in.
        if (!d->documentImpl || !d->documentImpl->parsing())
            disconnect(view, &OrvelView::finishedLayout, this, &OrvelPart::restoreScrollPosition);
        // An anchor may be written either way in the page: for "#caf%C3%A9" the text "caf%C3%A9"
        // is tried first, then "café".
        if (!gotoAnchor(url().fragment(QUrl::FullyEncoded)))
            gotoAnchor(url().fragment(QUrl::FullyDecoded));
        return;
    }
    // With a stored offset of 1500, a 1000 pixel page in an 800 pixel view scrolls just 200, so it
    // waits; at 3000 the range is 2200 and the position is set. Once the part is complete it is
    // set regardless, as the page may not grow further.
    if (view->contentsHeight() - view->visibleHeight() >= args.yOffset() || d->complete) {
        view->setContentsPos(args.xOffset(), args.yOffset());
        disconnect(view, &OrvelView::finishedLayout, this, &OrvelPart::restoreScrollPosition);
    }
}

// Returns null when the part has no script proxy, so callers must expect to get no listener.
DOM::EventListener* OrvelPart::createHTMLEventListener(
    const QString& code, const QString& name, DOM::NodeImpl* node, bool svg)
{
    ScriptProxy* proxy = jScript();
    if (!proxy)
        return nullptr;
    return proxy->createHTMLEventListener(url().toString(), name, code, node, svg);
}

void OrvelPart::preloadStyleSheet(const QString& url, const QString& text)
{
    orvel::Cache::preloadStyleSheet(url, text);
}

void OrvelPart::preloadScript(const QString& url, const QString& text)
{
    orvel::Cache::preloadScript(url, text);
}

void OrvelPart::slotToggleCaretMode()
{
    if (d->caretModeAction)
        setCaretMode(d->caretModeAction->isChecked());
}

void OrvelPart::slotDebugFrameTree()
{
    orvel::ChildFrame::dumpFrameTree(this);
}

// True while anything could still change the page: this part's load, a running script, the parser,
// a child frame, a pending form submission, a redirect or a transfer. Object children are not
// looked at.
bool OrvelPart::inProgress() const
{
    if (!d->complete || d->scriptNesting > 0 || (d->documentImpl && d->documentImpl->parsing()))
        return true;
    for (const orvel::ChildFrame* record : qAsConst(d->frames))
        if ((record->mimeRun && !record->mimeRun->hasFinished()) || !record->complete)
            return true;
    return d->pendingSubmit || !d->redirectUrl.isEmpty() || d->redirectTimer.isActive() || d->transferJob;
}

void OrvelPart::show()
{
    if (QWidget* shown = widget())
        shown->show();
}
