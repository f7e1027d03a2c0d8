// Loading XML content into the document by script: load() and abort(), as the cached resource's
// client.

#include "core/document_impl.h"

#include "core/event_impl.h"
#include "core/page_origin.h"
#include "loader/cached_css_style_sheet.h"
#include "loader/doc_loader.h"
#include "loader/loader.h"
#include "parser/tokenizer.h"
#include "platform/rulo/rulo_global.h"
#include "settings/orvel_logging.h"

#include <QEventLoop>

namespace DOM {

namespace {

// XML by its MIME type: text/xml, application/xml and the "+xml" types.
bool isXMLMimeType(const QString& type)
{
    const QString base = type.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    return base == QLatin1String("text/xml") || base == QLatin1String("application/xml")
        || base.endsWith(QLatin1String("+xml"));
}

} // namespace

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
    // The request was on the document's origin; a redirection may have taken it elsewhere, and
    // what came from there must not reach the script.
    const QUrl finalUrl = m_loadRequest ? m_loadRequest->finalUrl() : QUrl(url.string());
    if (!m_loadError && !origin()->mayLoad(finalUrl)) {
        qCWarning(orvelLoggingCategory) << "load() refused: redirected off the document's origin to"
                                        << orvel::Loader::urlForLog(finalUrl.toString());
        error(0, QStringLiteral("Redirected to another origin: ") + finalUrl.host());
        return;
    }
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

} // namespace DOM
