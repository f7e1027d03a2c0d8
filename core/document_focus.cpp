// The document's interaction state (focus, hover, active and target nodes), the loading of XML
// content by scripts, the queue of image load events and the readiness and frame-URL tests.

#include "core/document_impl.h"

#include "core/element_impl.h"
#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "core/neighbours/orvel_part.h"
#include "core/node_ref.h"
#include "core/page_origin.h"
#include "loader/cached_css_style_sheet.h"
#include "loader/doc_loader.h"
#include "parser/tokenizer.h"
#include "platform/rulo/rulo_global.h"
#include "platform/rulo/zurl_authorized.h"
#include "rendering/render_widget.h"
#include "settings/orvel_global.h"
#include "settings/orvel_logging.h"
#include "settings/orvel_settings.h"
#include "view/orvel_view.h"

#include <QEventLoop>
#include <QTimerEvent>

namespace DOM {

namespace {

constexpr Qt::FocusReason otherFocusReason = Qt::OtherFocusReason; // 7

void replaceNode(NodeImpl*& slot, NodeImpl* node)
{
    if (node)
        node->ref();
    NodeImpl* old = slot;
    slot = node;
    if (old)
        old->deref();
}

// XML by its MIME type: text/xml, application/xml and the "+xml" types.
bool isXMLMimeType(const QString& type)
{
    const QString base = type.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    return base == QLatin1String("text/xml") || base == QLatin1String("application/xml")
        || base.endsWith(QLatin1String("+xml"));
}

} // namespace

// ---- Focus, hover, active and target nodes ----

void DocumentImpl::releaseInteractionNodes()
{
    replaceNode(m_cssTargetNode, nullptr);
    replaceNode(m_focusNode, nullptr);
    replaceNode(m_hoverNode, nullptr);
    replaceNode(m_activeNode, nullptr);
}

void DocumentImpl::setFocusNode(NodeImpl* newFocusNode)
{
    if (!renderer())
        return;
    if (newFocusNode && (newFocusNode->document() != this || !newFocusNode->isFocusable(0)))
        return;
    if (newFocusNode == m_focusNode)
        return;

    // Listeners may drop every other hold on the document and on the nodes; all stay alive
    // until the change is over.
    nodeRef();
    const NodeRef newNode(newFocusNode);

    NodeImpl* oldFocusNode = m_focusNode;
    m_focusNode = nullptr;
    if (oldFocusNode) {
        if (oldFocusNode->active())
            oldFocusNode->setActive(false);
        oldFocusNode->setFocus(false);
        orvel::RenderObject* oldRenderer = oldFocusNode->renderer();
        if (oldRenderer && oldRenderer->isWidgetObject()
            && static_cast<orvel::RenderWidget*>(oldRenderer)->isOrvelWidgetActive())
            static_cast<orvel::RenderWidget*>(oldRenderer)->deactivateOrvelWidget();
        oldFocusNode->dispatchHTMLEvent(BLUR_EVENT, false, false);
        oldFocusNode->dispatchUIEvent(DOMFOCUSOUT_EVENT, 0);
        oldFocusNode->deref();
    }

    if (!m_focusNode && newFocusNode) {
        replaceNode(m_focusNode, newFocusNode);
        newFocusNode->dispatchHTMLEvent(FOCUS_EVENT, false, false);
        if (m_focusNode == newFocusNode)
            newFocusNode->dispatchUIEvent(DOMFOCUSIN_EVENT, 0);
        if (m_focusNode == newFocusNode)
            newFocusNode->setFocus(true);
        if (m_focusNode == newFocusNode && m_view) {
            orvel::RenderObject* newRenderer = newFocusNode->renderer();
            if (newRenderer && newRenderer->isWidgetObject()) {
                QWidget* widget = static_cast<orvel::RenderWidget*>(newRenderer)->widget();
                QWidget* viewWidget = m_view->widget();
                if (widget && viewWidget && viewWidget->isVisible())
                    m_view->setKeyboardFocus(widget, otherFocusReason);
            } else {
                m_view->setKeyboardFocus(nullptr, otherFocusReason);
            }
        }
    } else if (m_view) {
        m_view->setKeyboardFocus(nullptr, otherFocusReason);
    }

    updateRendering();
    nodeDeref();
}

void DocumentImpl::resetFocusQuietly()
{
    if (m_focusNode) {
        if (m_focusNode == m_activeNode)
            setActivatedNode(nullptr);
        m_focusNode->setFocus(false);
        replaceNode(m_focusNode, nullptr);
    }
    if (m_view)
        m_view->setKeyboardFocus(nullptr, otherFocusReason);
}

void DocumentImpl::setHoveredNode(NodeImpl* node)
{
    replaceNode(m_hoverNode, node);
}

void DocumentImpl::setActivatedNode(NodeImpl* node)
{
    replaceNode(m_activeNode, node);
}

void DocumentImpl::setTargetNode(NodeImpl* node)
{
    if (node == m_cssTargetNode)
        return;
    if (m_cssTargetNode)
        m_cssTargetNode->setChanged(true);
    if (node)
        node->setChanged(true);
    replaceNode(m_cssTargetNode, node);
}

void DocumentImpl::setDesignMode(bool on)
{
    if (OrvelPart* component = part())
        component->setEditable(on);
}

bool DocumentImpl::designMode() const
{
    OrvelPart* component = part();
    return component && component->isEditable();
}

CSSStyleDeclarationImpl* DocumentImpl::getOverrideStyle(ElementImpl*, const DOMString&)
{
    return nullptr;
}

// ---- Loading by scripts ----

void DocumentImpl::exitLoadLoop()
{
    if (m_syncLoadLoop)
        m_syncLoadLoop->exit();
}

void DocumentImpl::releaseLoadRequest()
{
    if (orvel::CachedObject* request = m_loadRequest) {
        m_loadRequest = nullptr;
        request->removeClient(this);
    }
}

void DocumentImpl::load(const DOMString& url)
{
    exitLoadLoop();
    m_loadError = false;
    releaseLoadRequest();
    m_loadInProgress = true;

    // A script may read what it loads, so it loads only from its own origin.
    const QUrl target(completeURL(url.string()));
    if (!origin()->mayLoad(target)) {
        qCWarning(orvelLoggingCategory) << "load() refused: not the document's origin:" << target.toDisplayString();
        m_loadInProgress = false;
        return;
    }

    orvel::CachedCSSStyleSheet* request
        = m_docLoader ? m_docLoader->requestStyleSheet(DOMString(target.toString()), QString(), "text/xml") : nullptr;
    m_loadRequest = request;
    if (!request) {
        m_loadInProgress = false;
        return;
    }
    // The request may answer at once, inside addClient.
    const bool wasAsync = m_asyncLoad;
    nodeRef();
    request->addClient(this);
    if (!wasAsync && m_loadInProgress && !m_syncLoadLoop) {
        QEventLoop loop;
        m_syncLoadLoop = &loop;
        loop.exec();
        m_syncLoadLoop = nullptr;
    }
    nodeDeref();
}

void DocumentImpl::abort()
{
    exitLoadLoop();
    releaseLoadRequest();
    m_loadInProgress = false;
}

void DocumentImpl::setStyleSheet(
    const DOMString& url, const DOMString& sheet, const DOMString&, const DOMString& mimetype)
{
    nodeRef();
    if (!m_loadError) {
        setURL(QUrl(url.string()));
        // XML types and resources that name no type or an unknown one keep their content; only
        // the media kinds (images, sound, video) are known not to be a document.
        const QString type = mimetype.string().trimmed().toLower();
        const bool media = type.startsWith(QLatin1String("image/")) || type.startsWith(QLatin1String("audio/"))
            || type.startsWith(QLatin1String("video/"));
        const bool keep = isXMLMimeType(type) || orvel::isCSSMimeType(mimetype) || !media;
        loadXML(keep ? sheet : DOMString(""));
    }
    m_loadInProgress = false;
    exitLoadLoop();
    releaseLoadRequest();
    nodeDeref();
}

void DocumentImpl::error(int code, const QString& text)
{
    nodeRef();
    m_loadInProgress = false;
    exitLoadLoop();
    m_loadError = true;
    EventImpl* event = new EventImpl(ERROR_EVENT, false, false);
    event->ref();
    event->setMessage(DOMString(code ? Rulo::buildErrorString(code, text) : text));
    int exceptionCode = 0;
    dispatchEvent(event, exceptionCode, true);
    event->deref();
    releaseLoadRequest();
    nodeDeref();
}

bool DocumentImpl::loadXML(const DOMString& text)
{
    open(false);
    write(text.string());
    if (m_tokenizer)
        m_tokenizer->finish();
    close();
    return dispatchHTMLEvent(LOAD_EVENT, false, false);
}

void DocumentImpl::defaultEventHandler(EventImpl* event)
{
    if (event->id() == DOMCONTENTLOADED_EVENT && !event->propagationStopped() && !event->defaultPrevented())
        contentLoaded();
}

// ---- Image load events ----

void DocumentImpl::dispatchImageLoadEventSoon(ElementImpl* image)
{
    if (!image)
        return;
    m_imageLoadEventsSoon.append(image);
    if (!m_imageLoadEventTimer)
        m_imageLoadEventTimer = startTimer(0, Qt::CoarseTimer);
}

void DocumentImpl::forgetImageLoadEvents(ElementImpl* image)
{
    m_imageLoadEventsSoon.removeAll(image);
    m_imageLoadEventsDispatching.removeAll(image);
    if (m_imageLoadEventsSoon.isEmpty() && m_imageLoadEventTimer) {
        killTimer(m_imageLoadEventTimer);
        m_imageLoadEventTimer = 0;
    }
}

void DocumentImpl::flushImageLoadEvents()
{
    if (!m_imageLoadEventsDispatching.isEmpty())
        return;
    if (m_imageLoadEventTimer) {
        killTimer(m_imageLoadEventTimer);
        m_imageLoadEventTimer = 0;
    }
    m_imageLoadEventsDispatching.swap(m_imageLoadEventsSoon);
    // Handlers may destroy the document's last outside hold.
    nodeRef();
    while (!m_imageLoadEventsDispatching.isEmpty()) {
        ElementImpl* image = m_imageLoadEventsDispatching.takeFirst();
        image->dispatchLoadEvent();
    }
    nodeDeref();
}

void DocumentImpl::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_imageLoadEventTimer)
        flushImageLoadEvents();
}

// ---- Readiness and frame URLs ----

bool DocumentImpl::isReadyForLayout() const
{
    if (!renderer() || (m_pendingSheetCount > 0 && !m_ignorePendingSheets))
        return false;
    if (!isHTMLDocument())
        return true;
    NodeImpl* root = documentElement();
    if (!root)
        return false;
    NodeImpl* body = nullptr;
    for (NodeImpl* child = root->firstChild(); child; child = child->nextSibling()) {
        if (!child->isElementNode())
            continue;
        if (child->id() == makeCombinedId(xhtmlNamespace, ID_FRAMESET)) {
            body = child;
            break;
        }
        if (child->id() == makeCombinedId(xhtmlNamespace, ID_BODY))
            body = child;
    }
    return body && body->renderer();
}

bool DocumentImpl::isURLAllowed(const QString& url) const
{
    QUrl target(completeURL(url));
    target.setFragment(QString());
    OrvelPart* component = part();
    if (!component || OrvelGlobal::defaultHTMLSettings()->isAdFiltered(target.toString()))
        return false;
    const QString scheme = target.scheme().toLower();
    if (component->onlyLocalReferences() && scheme != QLatin1String("file") && scheme != QLatin1String("data"))
        return false;
    if (scheme != QLatin1String("javascript")
        && !ZUrlAuthorized::authorizeUrlAction(QStringLiteral("redirect"), component->url(), target))
        return false;
    bool found = false;
    for (OrvelPart* p = component; p; p = p->parentPart()) {
        QUrl partUrl = p->url();
        partUrl.setFragment(QString());
        if (partUrl == target) {
            if (found)
                return false;
            found = true;
        }
    }
    return true;
}

} // namespace DOM
