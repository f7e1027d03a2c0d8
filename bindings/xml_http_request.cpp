/*
 * Gives scripts the XMLHttpRequest object: its constructor, prototype, properties and methods,
 * over transfer jobs of the Rulo layer. A script call enters through callAsFunction, is converted
 * by callMethod, and lands in open, setRequestHeader, send or abort. An asynchronous send leaves
 * the rest to job signals, which the receiver object forwards to slotRedirection, slotData and
 * slotFinished; a synchronous send runs the job to its end and then drives the same slots itself
 * with a null job. Both paths report progress through setReadyState, which calls the listeners,
 * and any listener may abort or reopen the request before it returns. Code after a state change
 * therefore has to compare m_transferJob, m_readyState or m_wasAborted again before it goes on.
 */
#include "bindings/xml_http_request.h"

#include "bindings/binding_conversions.h"
#include "bindings/dom_event.h"
#include "bindings/dom_node.h"
#include "bindings/js_event_listener.h"
#include "bindings/window.h"
#include "bindings/xml_serialization.h"
#include "core/document_impl.h"
#include "core/event_impl.h"
#include "core/node_impl.h"
#include "core/page_origin.h"
#include "dom-api/dom_event.h"
#include "parser/text_decoder.h"
#include "part/orvel_part.h"
#include "platform/rulo/scheduler.h"
#include "platform/rulo/transfer_job.h"
#include "platform/sarv/error.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"
#include "platform/zcoreaddons/zjob.h"
#include "settings/orvel_logging.h"
#include "view/orvel_view.h"

#include <QHash>
#include <QSet>

#include "xml_http_request.table.h"
#include "xml_http_request_proto.table.h"

namespace Sarv {

const ClassInfo XMLHttpRequest::info = {"XMLHttpRequest", nullptr, &XMLHttpRequestTable, nullptr};
const ClassInfo XMLHttpRequestProto::info = {"XMLHttpRequest", nullptr, &XMLHttpRequestProtoTable, nullptr};

namespace {

// The methods hand these DOM exception codes back through their exceptionCode argument, which
// starts at 0 for no exception and which callAsFunction passes to raiseDOMException.
enum {
    INVALID_STATE_ERR = 11,
    SYNTAX_ERR = 12,
    INVALID_ACCESS_ERR = 15,
    SECURITY_ERR = 18,
};

} // namespace

// Upper-case method to whether scripts may use it.
const QHash<QByteArray, bool>& httpMethodPolicy()
{
    // A method missing here is not refused: open sends it as the script spelled it. The keys have
    // to stay upper-case, since open looks up the upper-cased name.
    static const QHash<QByteArray, bool> policy = {
        {"CONNECT", false},
        {"DELETE", true},
        {"GET", true},
        {"HEAD", true},
        {"OPTIONS", true},
        {"POST", true},
        {"PUT", true},
        {"TRACE", false},
        {"TRACK", false},
    };
    return policy;
}

// Headers the transport or the browser owns; lower-cased.
const QSet<QString>& refusedRequestHeaders()
{
    // setRequestHeader looks names up after lower-casing them, so an entry with a capital would
    // match nothing. Names starting with "sec-" or "proxy-" are refused there by prefix and need
    // no entry.
    static const QSet<QString> names = {
        QStringLiteral("accept-charset"),
        QStringLiteral("accept-encoding"),
        QStringLiteral("access-control-request-headers"),
        QStringLiteral("access-control-request-method"),
        QStringLiteral("connection"),
        QStringLiteral("content-length"),
        QStringLiteral("content-transfer-encoding"),
        QStringLiteral("cookie"),
        QStringLiteral("cookie2"),
        QStringLiteral("date"),
        QStringLiteral("dnt"),
        QStringLiteral("expect"),
        QStringLiteral("host"),
        QStringLiteral("keep-alive"),
        QStringLiteral("origin"),
        QStringLiteral("referer"),
        QStringLiteral("te"),
        QStringLiteral("trailer"),
        QStringLiteral("transfer-encoding"),
        QStringLiteral("upgrade"),
        QStringLiteral("user-agent"),
        QStringLiteral("via"),
    };
    return names;
}

namespace {

// Cookies set by the answer stay with the cookie store: scripts never read them from the headers.
bool isCookieHeader(const QString& name)
{
    return name.compare(QLatin1String("set-cookie"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("set-cookie2"), Qt::CaseInsensitive) == 0;
}

// The name of a header line, or an empty string for a line without a colon.
QString headerLineName(const QString& line)
{
    const int colon = line.indexOf(QLatin1Char(':'));
    // A line without a colon gives an empty name, which isCookieHeader does not match, so
    // getAllResponseHeaders keeps such a line.
    return colon < 0 ? QString() : line.left(colon).trimmed();
}

// The value of the first header line of block named name (the status line included in the search), or
// a null string.
QString headerValue(const QString& block, const QString& name)
{
    // The colon belongs to the prefix, so asking for "Content" does not find a "Content-Type:"
    // line.
    const QString prefix = name + QLatin1Char(':');
    int start = 0;
    while (start <= block.size()) {
        int end = block.indexOf(QLatin1Char('\n'), start);
        // The last line may lack a newline. Its end is then the block's size, start becomes size +
        // 1, and the loop stops.
        if (end < 0)
            end = block.size();
        const QStringRef line = block.midRef(start, end - start);
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size()).trimmed().toString();
        start = end + 1;
    }
    // Null stands for a missing header; getResponseHeader turns it into the script's null, and
    // responseXML falls back to text/xml on it.
    return QString();
}

} // namespace

// Used for methods and header names, which are written into the request as they are. Characters 33
// to 126 pass unless they are separators, so "X-Test" is a token while "X Test", "X:Test" and an
// empty name are not.
bool isHttpToken(const QString& name)
{
    if (name.isEmpty())
        return false;
    static const QString separators = QStringLiteral(" \"(),/:;<=>?@[\\]{}");
    for (const QChar c : name) {
        if (c.unicode() < 33 || c.unicode() > 126 || separators.contains(c))
            return false;
    }
    return true;
}

// Returns an empty string when no charset is given, which slotData takes as a cue to try its next
// source. For `text/xml; a=1; charset="koi8-r"` the parameters are ` a=1` and ` charset="koi8-r"`;
// the first is skipped by name, and the second yields koi8-r without its quotes.
QString charsetFromContentType(const QString& contentType)
{
    // The parameters one by one: the charset one wins whatever stands around it, and its value may be quoted.
    const int semicolon = contentType.indexOf(QLatin1Char(';'));
    if (semicolon < 0)
        return QString();
    const QStringList parameters = contentType.mid(semicolon + 1).split(QLatin1Char(';'));
    for (const QString& parameter : parameters) {
        const int equals = parameter.indexOf(QLatin1Char('='));
        if (equals < 0 || parameter.left(equals).trimmed().compare(QLatin1String("charset"), Qt::CaseInsensitive))
            continue;
        QString value = parameter.mid(equals + 1).trimmed();
        // The size test keeps a value of one lone quote, which both starts and ends with a quote,
        // from being cut to a negative length.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2).trimmed();
        return value;
    }
    return QString();
}

// ---- Job receiver ----

void XMLHttpRequestQObject::slotData(Rulo::Job* job, const QByteArray& data)
{
    // These forwarders serve asynchronous sends. A synchronous one connects no signals and calls
    // the request's own slots directly.
    m_request->slotData(job, data);
}

void XMLHttpRequestQObject::slotFinished(ZJob* job)
{
    m_request->slotFinished(job);
}

void XMLHttpRequestQObject::slotRedirection(Rulo::Job* job, const QUrl& url)
{
    m_request->slotRedirection(job, url);
}

// ---- Request ----

XMLHttpRequest::XMLHttpRequest(ExecState* exec, DOM::DocumentImpl* ownerDocument)
    : DOMObject(JSValue(XMLHttpRequestProto::self(exec)))
    , m_jobReceiver(new XMLHttpRequestQObject(this))
    , m_ownerDocument(ownerDocument)
    , m_receivedText(QLatin1String(""))
{
    // Events hold their target; this reference, never given back, keeps them from deleting the request,
    // whose life is the script object's.
    DOM::EventTargetImpl::ref();
}

XMLHttpRequest::~XMLHttpRequest()
{
    // A POST left running finishes on its own; its signals die with the receiver.
    if (m_transferJob && m_requestMethod != QLatin1String("POST"))
        killTransfer();
    m_jobReceiver.reset();
}

DOM::DocumentImpl* XMLHttpRequest::ownerDocument() const
{
    return m_ownerDocument;
}

bool XMLHttpRequest::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<XMLHttpRequest, DOMObject>(exec, &XMLHttpRequestTable, this, name, slot);
}

void XMLHttpRequest::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    // Names outside the property table become ordinary properties of the object, so scripts can
    // store their own values on a request.
    if (!lookupPut<XMLHttpRequest>(exec, name, value, attr, &XMLHttpRequestTable, this))
        DOMObject::put(exec, name, value, attr);
}

JSValue XMLHttpRequest::getValueProperty(ExecState* exec, int token) const
{
    switch (token) {
    case Onload:
    case Onreadystatechange: {
        // A listener whose function object is gone reads as null, the same as one that was not
        // set.
        JSEventListener* listener = (token == Onload ? m_loadListener : m_readyStateChangeListener).get();
        const JSValue object = listener ? listener->object() : JSValue();
        return object.isObject() ? object : jsNull();
    }
    case ReadyState:
        return jsNumber(m_readyState);
    case ResponseText:
        return m_receivedText.isNull() ? jsNull() : jsString(UString(m_receivedText));
    case ResponseXML:
        return responseXML(exec);
    case Status:
        // A failed transfer answers 0 and an empty text whatever the header block holds.
        return m_transferFailed ? jsNumber(0) : statusFromHeaders(m_responseHeaderBlock, false);
    case StatusText:
        return m_transferFailed ? jsString(UString(QLatin1String(""))) : statusFromHeaders(m_responseHeaderBlock, true);
    }
    return jsUndefined();
}

void XMLHttpRequest::putValueProperty(ExecState* exec, int token, const JSValue& value, int)
{
    if (token != Onload && token != Onreadystatechange)
        return;
    // There is one listener for each of the two events, so an assignment replaces the one before
    // it. Without an active window the listener becomes null, which removes it.
    Window* window = Window::retrieveActive(exec);
    JSEventListener* listener = window ? window->getJSEventListener(value, true) : nullptr;
    (token == Onload ? m_loadListener : m_readyStateChangeListener) = listener;
}

// For "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, so the code is the three characters
// from 9, 404, and the text is "Not Found". For "HTTP/1.1 200" there is no second space: the code
// runs to the end of the line and the text is empty. A code that is no number gives the empty
// result for both.
JSValue XMLHttpRequest::statusFromHeaders(const QString& headerBlock, bool wantText)
{
    // Without a status line to read (no response yet, a failed or refused one) the status is 0 and its text
    // empty, as scripts test them; a line without a reason has a code all the same.
    const JSValue none = wantText ? jsString(UString(QLatin1String(""))) : jsNumber(0);
    if (headerBlock.isEmpty())
        return none;
    const int lineEnd = headerBlock.indexOf(QLatin1Char('\n'));
    const QString statusLine = (lineEnd < 0 ? headerBlock : headerBlock.left(lineEnd)).trimmed();
    const int first = statusLine.indexOf(QLatin1Char(' '));
    if (first < 0)
        return none;
    const int second = statusLine.indexOf(QLatin1Char(' '), first + 1);
    bool ok = false;
    const int code = statusLine.mid(first + 1, second < 0 ? -1 : second - first - 1).toInt(&ok, 10);
    if (!ok)
        return none;
    if (wantText)
        return second < 0 ? none : jsString(UString(statusLine.mid(second + 1).trimmed()));
    return jsNumber(code);
}

// Asked three times in a request's life: by open for the requested URL, by slotRedirection for
// each redirect of an asynchronous job, and by finishSynchronousTransfer for the URL the job ended
// at. Scheme, host and port must all agree, so an http page does not reach https on its own host.
bool XMLHttpRequest::isSameOriginUrl(const QUrl& url) const
{
    // With its document gone a request belongs to no origin at all.
    if (!url.isValid() || !m_ownerDocument)
        return false;
    const QUrl documentUrl = m_ownerDocument->url();
    // A local file's origin is its own and opaque: it reaches nothing, neither the network nor other files.
    if (documentUrl.isLocalFile())
        return m_ownerDocument->origin()->mayLoad(url);
    return documentUrl.scheme() == url.scheme()
        && documentUrl.host(QUrl::FullyDecoded).toLower() == url.host(QUrl::FullyDecoded).toLower()
        && documentUrl.port(-1) == url.port(-1);
}

// The way to change state so that scripts hear of it; open and abort assign m_readyState directly
// where they must stay silent. Without a document no state changes and no listener runs; a
// transfer still going is then killed, unless it is a POST.
void XMLHttpRequest::setReadyState(int state)
{
    if (!m_ownerDocument) {
        if (m_transferJob && m_requestMethod != QLatin1String("POST"))
            killTransfer();
        return;
    }
    // Setting the same state again calls no listener. A body that arrives in ten pieces therefore
    // gives one readystatechange for Loading, not ten.
    if (state == m_readyState)
        return;
    m_readyState = state;
    // The listeners may drop every script reference to the request while they run.
    pin();
    if (m_readyStateChangeListener)
        callListener(m_readyStateChangeListener.get(), "readystatechange");
    // The state is read again, not taken from the argument: a readystatechange listener that
    // reopened the request has moved it away from Done, and load must not fire for the old
    // response. m_transferFailed has to be set before Done is, or a failed request would report a
    // load.
    if (m_readyState == Done && m_loadListener && !m_transferFailed)
        callListener(m_loadListener.get(), "load");
    unpin();
}

void XMLHttpRequest::callListener(JSEventListener* listener, const char* type)
{
    // The listener may assign another handler to its own property while it runs, which drops the
    // request's reference to it; this one keeps it alive until the call returns.
    const VirelBase::RefPtr<JSEventListener> hold(listener);
    DOM::DocumentImpl* owner = m_ownerDocument;
    OrvelView* view = owner ? owner->view() : nullptr;
    OrvelPart* part = view ? view->part() : nullptr;
    // The event is made by the document now shown in the part that the owner's view belongs to.
    // With no view, part or document there, the listener is not called.
    DOM::DocumentImpl* eventDocument = part ? part->xmlDocImpl() : nullptr;
    if (!eventDocument)
        return;
    int exceptionCode = 0;
    const VirelBase::RefPtr<DOM::EventImpl> event
        = eventDocument->createEvent(DOM::DOMString(QStringLiteral("HTMLEvents")), exceptionCode);
    if (!event)
        return;
    event->initEvent(DOM::DOMString(QString::fromLatin1(type)), true, true);
    event->setTarget(this);
    event->setCurrentTarget(this);
    DOM::Event handle(event.get());
    listener->handleEvent(handle);
    // A script may keep the event after the call. Its reference to the target does not prolong the
    // request's life, so the target is cleared before the event can outlive the request.
    event->setTarget(nullptr);
    event->setCurrentTarget(nullptr);
}

void XMLHttpRequest::killTransfer()
{
    if (Rulo::TransferJob* job = m_transferJob) {
        // The pointer is cleared before the kill, so whatever the dying job still signals fails
        // the comparison with m_transferJob in the slots and is ignored.
        m_transferJob = nullptr;
        job->kill(ZJob::Quietly);
    }
}

void XMLHttpRequest::dropDecoder()
{
    // Both members are cleared together because slotData chooses a decoding when neither is set; a
    // flag left behind would carry the old response's choice into the next one.
    m_textDecoder.reset();
    m_binaryResponse = false;
}

// Unlike the silent reset in open, this one reports Unsent to the listener. The flag is set first,
// so that code waiting further up, such as slotData or finishSynchronousTransfer, sees the abort
// once the listener returns.
void XMLHttpRequest::resetToUnsent()
{
    killTransfer();
    m_wasAborted = true;
    dropDecoder();
    setReadyState(Unsent);
}

void XMLHttpRequest::abort()
{
    // This must be worked out before killTransfer clears the pointer. The pointer covers a request
    // sent but still in Opened; the two states cover a synchronous response being delivered, when
    // the pointer is already null. From Loading, the listener hears Done and the request then
    // drops to Unsent silently; a request opened but not sent keeps its state.
    const bool inFlight = m_transferJob || m_readyState == HeadersReceived || m_readyState == Loading;
    killTransfer();
    m_wasAborted = true;
    dropDecoder();
    if (inFlight) {
        // A request under way ends as a failed one: done with no response, which its readystatechange
        // listener hears (its load listener does not).
        m_transferFailed = true;
        m_responseHeaderBlock = QString();
        m_receivedText = QLatin1String("");
        setReadyState(Done);
    }
    // Then it is unsent again, without a word and without the response; unless a listener opened it anew
    // meanwhile. One opened and not sent stays opened.
    if (m_readyState == Done) {
        m_transferFailed = true;
        m_responseHeaderBlock = QString();
        m_receivedText = QLatin1String("");
        m_readyState = Unsent;
    }
}

// On a refusal the request stays Unsent, so a following send fails with INVALID_STATE_ERR instead
// of repeating the earlier request. An overridden MIME type is not reset here and carries over to
// the next response.
void XMLHttpRequest::open(const QString& method, const QUrl& url, bool async, int& exceptionCode)
{
    // Whatever ran before ends without a word: the only state the script hears of is the new one.
    killTransfer();
    dropDecoder();
    // Assigned directly to keep the listener from hearing it. It also makes the later change to
    // Opened a real one: reopening a request already in Opened would otherwise be swallowed by the
    // equal-state test in setReadyState.
    m_readyState = Unsent;
    m_wasAborted = false;
    m_requestHeaders.clear();
    m_requestContentType = QString();
    m_responseCharset.clear();
    m_responseHeaderBlock = QString();
    m_receivedText = QLatin1String("");
    m_transferFailed = false;
    m_responseDocumentMade = false;
    m_responseDocument = nullptr;

    if (!isSameOriginUrl(url)) {
        exceptionCode = SECURITY_ERR;
        return;
    }
    // The method goes into the request line as it stands: nothing but a token may get there.
    if (!isHttpToken(method)) {
        exceptionCode = SYNTAX_ERR;
        return;
    }
    const QByteArray upper = method.toUpper().toUtf8();
    const auto policy = httpMethodPolicy().constFind(upper);
    if (policy == httpMethodPolicy().constEnd()) {
        // Methods outside the table keep their case, known ones are upper-cased: "get" is sent as
        // "GET", while "patch" stays "patch". The comparisons with "POST", "GET" and "HEAD"
        // elsewhere rely on this.
        m_requestMethod = method;
    } else if (!policy.value()) {
        exceptionCode = SECURITY_ERR;
        return;
    } else {
        m_requestMethod = QString::fromUtf8(upper);
    }
    m_requestUrl = url;
    m_async = async;
    setReadyState(Opened);
}

void XMLHttpRequest::setRequestHeader(const QString& name, const QString& value, int& exceptionCode)
{
    // After send the state remains Opened until the first data comes, so the job pointer is what
    // tells a sent request from one that still takes headers.
    if (m_readyState != Opened || m_transferJob) {
        exceptionCode = INVALID_STATE_ERR;
        return;
    }
    // requestMetaData joins the headers with line breaks, so a break inside a value would begin a
    // header of its own and get round the refusal list below.
    if (!isHttpToken(name) || value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'))) {
        exceptionCode = SYNTAX_ERR;
        return;
    }
    const QString trimmed = value.trimmed();
    const QString key = name.toLower();
    if (key == QLatin1String("content-type")) {
        // The whole header line is stored, as requestMetaData passes it on unchanged. A second
        // content type replaces the first instead of being joined to it.
        m_requestContentType = QLatin1String("Content-type: ") + trimmed;
        return;
    }
    if (key.startsWith(QLatin1String("sec-")) || key.startsWith(QLatin1String("proxy-"))
        || refusedRequestHeaders().contains(key)) {
        // The script gets no exception for a refused header; the request goes out without it and
        // the log has the warning.
        qCWarning(orvelLoggingCategory).noquote() << "Refusing to set unsafe XMLHttpRequest header" << name;
        return;
    }
    // Headers set twice are joined under the first spelling: "X-A" with 1 and then "x-a" with 2
    // are sent as "X-A: 1, 2".
    auto existing = m_requestHeaders.find(key);
    if (existing == m_requestHeaders.end())
        m_requestHeaders.insert(key, qMakePair(name, trimmed));
    else
        existing->second += QLatin1String(", ") + trimmed;
}

JSValue XMLHttpRequest::getResponseHeader(const QString& name, int& exceptionCode) const
{
    // Headers can be read from Loading on; in HeadersReceived the call still raises the exception.
    if (m_readyState < Loading) {
        exceptionCode = INVALID_STATE_ERR;
        return jsUndefined();
    }
    if (!isHttpToken(name))
        return jsString(UString(QLatin1String("")));
    // The answers differ on purpose for scripts that test them: an invalid name gives an empty
    // string, a response without headers undefined, and a cookie header or one that is absent
    // null.
    if (m_responseHeaderBlock.isEmpty())
        return jsUndefined();
    if (isCookieHeader(name))
        return jsNull();
    const QString value = headerValue(m_responseHeaderBlock, name);
    return value.isNull() ? jsNull() : jsString(UString(value));
}

JSValue XMLHttpRequest::getAllResponseHeaders(int& exceptionCode) const
{
    if (m_readyState < Loading) {
        exceptionCode = INVALID_STATE_ERR;
        return jsUndefined();
    }
    // The first line is the status line and is left out. A block of that line alone, with no
    // newline, has no headers to list and gives undefined.
    const int lineEnd = m_responseHeaderBlock.indexOf(QLatin1Char('\n'));
    if (m_responseHeaderBlock.isEmpty() || lineEnd < 0)
        return jsUndefined();
    QString text;
    for (const QString& line : m_responseHeaderBlock.mid(lineEnd + 1).split(QLatin1Char('\n'))) {
        if (!isCookieHeader(headerLineName(line)))
            text += line + QLatin1Char('\n');
    }
    return jsString(UString(text));
}

JSValue XMLHttpRequest::responseXML(ExecState* exec) const
{
    if (m_readyState != Done)
        return jsNull();
    // Parsing waits for the first read and happens once per response. The made flag is set even
    // when nothing came of it, so a body that is not XML is not parsed again on each read.
    if (!m_responseDocumentMade) {
        QString type = m_overriddenMimeType;
        if (type.isEmpty()) {
            const QString header = m_responseHeaderBlock.isEmpty()
                ? QString()
                : headerValue(m_responseHeaderBlock, QStringLiteral("Content-Type"));
            // With neither an overriding type nor a Content-Type header the body is tried as XML.
            // A header such as "application/xml; charset=utf-8" is cut at the semicolon to
            // "application/xml" before the test.
            type = header.isNull() ? QStringLiteral("text/xml") : header.section(QLatin1Char(';'), 0, 0).trimmed();
        }
        m_responseIsXml = isXMLMimeType(type);
        m_responseDocument
            = m_responseIsXml ? parseXMLDocument(m_ownerDocument, m_receivedText, m_requestUrl) : nullptr;
        // A body of an XML type that does not give a document ends up here as not XML, and the
        // script reads null.
        m_responseIsXml = m_responseDocument.get() != nullptr;
        m_responseDocumentMade = true;
    }
    return m_responseIsXml ? getDOMNode(exec, m_responseDocument.get()) : jsNull();
}

// The transfer job takes the method, headers and referrer as named text entries. Accept gets an
// entry of its own, and the other headers share one, as "X-A: 1" and "X-B: 2" joined by a line
// break. A body without a content type set by the script goes out as text/plain.
QList<QPair<QString, QString>> XMLHttpRequest::requestMetaData(const QString& body) const
{
    QList<QPair<QString, QString>> metaData;
    metaData.append(qMakePair(QStringLiteral("CustomHTTPMethod"), m_requestMethod));
    if (!m_requestContentType.isNull())
        metaData.append(qMakePair(QStringLiteral("content-type"), m_requestContentType));
    else if (!body.isEmpty())
        metaData.append(qMakePair(QStringLiteral("content-type"), QStringLiteral("Content-type: text/plain")));
    if (!m_requestHeaders.isEmpty()) {
        QStringList lines;
        for (auto header = m_requestHeaders.cbegin(); header != m_requestHeaders.cend(); ++header) {
            if (header.key() == QLatin1String("accept"))
                metaData.append(qMakePair(QStringLiteral("accept"), header->second));
            else
                lines << header->first + QLatin1String(": ") + header->second;
        }
        metaData.append(qMakePair(QStringLiteral("customHTTPHeader"), lines.join(QLatin1String("\r\n"))));
    }
    metaData.append(qMakePair(QStringLiteral("PropagateHttpHeader"), QStringLiteral("true")));
    // A user name or password in the page's address must not reach the server in the referrer.
    const QUrl referrer = m_ownerDocument ? m_ownerDocument->url().adjusted(QUrl::RemoveUserInfo) : QUrl();
    metaData.append(qMakePair(QStringLiteral("referrer"), referrer.toString()));
    return metaData;
}

void XMLHttpRequest::send(const QString& body, int& exceptionCode)
{
    m_wasAborted = false;
    // A request sent once waits in state 1 for its first data; a second send must not start another job.
    if (m_readyState != Opened || m_transferJob) {
        exceptionCode = INVALID_STATE_ERR;
        return;
    }
    const QString scheme = m_requestUrl.scheme();
    // A prefix test, so https and webdavs pass along with http and webdav. Any other scheme raises
    // the exception and also moves the request to Unsent, which its listener hears.
    if (!scheme.startsWith(QLatin1String("http")) && !scheme.startsWith(QLatin1String("webdav"))) {
        exceptionCode = INVALID_ACCESS_ERR;
        resetToUnsent();
        return;
    }
    // The choice of job depends on whether there is something to upload, not on the method, which
    // travels in the CustomHTTPMethod entry. A PUT with a body thus uses the post job, and a
    // DELETE without one the get job.
    Rulo::StoredTransferJob* job = m_requestMethod == QLatin1String("POST") || !body.isEmpty()
        ? Rulo::storedHttpPost(body.toUtf8(), m_requestUrl, Rulo::HideProgressInfo)
        : Rulo::storedGet(m_requestUrl, Rulo::NoReload, Rulo::HideProgressInfo);
    m_transferJob = job;
    for (const auto& entry : requestMetaData(body))
        job->addMetaData(entry.first, entry.second);

    if (m_async) {
        QObject::connect(job, &ZJob::result, m_jobReceiver.get(), &XMLHttpRequestQObject::slotFinished);
        QObject::connect(job, &Rulo::TransferJob::data, m_jobReceiver.get(), &XMLHttpRequestQObject::slotData);
        QObject::connect(
            job, &Rulo::TransferJob::redirection, m_jobReceiver.get(), &XMLHttpRequestQObject::slotRedirection);
        Rulo::Scheduler::setJobPriority(job, 1);
        return;
    }

    // Timers, other transfers and their scripts run meanwhile, and may abort or reopen this request, or
    // destroy its document.
    const QPointer<Rulo::StoredTransferJob> running(job);
    // The scripts that run inside exec may drop their last reference to this request, which is
    // still needed when exec returns.
    pin();
    const bool succeeded = job->exec();
    unpin();
    // The job may be deleted by now, so the guarded pointer is tested before anything is read from
    // it. If m_transferJob differs, an abort or open has taken over and the result is discarded.
    if (!running || m_transferJob != job)
        return;
    QByteArray data;
    QUrl finalUrl;
    QString headerBlock;
    if (succeeded) {
        data = job->data();
        finalUrl = job->redirectUrl().isEmpty() ? job->url() : job->redirectUrl();
        headerBlock = job->queryMetaData(QStringLiteral("HTTP-Headers"));
    }
    // Cleared once the results are copied out, so that a reset or an abort during the delivery
    // does not kill a job that has already ended.
    m_transferJob = nullptr;
    if (!m_ownerDocument) {
        resetToUnsent();
        return;
    }
    if (!succeeded) {
        failTransfer();
        return;
    }
    finishSynchronousTransfer(data, finalUrl, headerBlock);
}

// Replays a finished transfer as the steps an asynchronous one goes through, so listeners hear the
// same states. Redirects were not watched while the job ran, which is why the final URL is checked
// before any of the response is stored.
void XMLHttpRequest::finishSynchronousTransfer(const QByteArray& data, const QUrl& finalUrl, const QString& headerBlock)
{
    if (!isSameOriginUrl(finalUrl)) {
        resetToUnsent();
        return;
    }
    m_responseHeaderBlock = headerBlock;
    setReadyState(HeadersReceived);
    // There is no job pointer to compare on this path; m_wasAborted is how a listener's abort is
    // noticed, here and after the data.
    if (m_wasAborted)
        return;
    slotData(nullptr, data);
    if (m_wasAborted)
        return;
    slotFinished(nullptr);
}

void XMLHttpRequest::failTransfer()
{
    m_transferJob = nullptr;
    dropDecoder();
    m_responseHeaderBlock = QString();
    m_receivedText = QLatin1String("");
    m_responseDocument = nullptr;
    // Marking the document as made, with none there, lets responseXML answer null without parsing
    // the empty text.
    m_responseDocumentMade = true;
    m_responseIsXml = false;
    m_transferFailed = true;
    setReadyState(Done);
}

void XMLHttpRequest::slotData(Rulo::Job* job, const QByteArray& data)
{
    // Data of a job that was replaced or killed is ignored; a null job comes from the synchronous
    // path and passes.
    if (job && job != m_transferJob)
        return;
    // The first data moves the request on from Opened, and the header block is read from the job
    // at that moment; later pieces skip this.
    if (m_readyState == Unsent || m_readyState == Opened) {
        m_responseHeaderBlock = job ? job->queryMetaData(QStringLiteral("HTTP-Headers")) : m_responseHeaderBlock;
        // What a revalidated cache entry answers is, for the script, the entry itself.
        const int lineEnd = m_responseHeaderBlock.indexOf(QLatin1Char('\n'));
        if (lineEnd >= 0) {
            // "HTTP/1.1 304 Not Modified" has its code at 9 and ends at 25; those 16 characters
            // are replaced, which leaves "HTTP/1.1 200 OK" and the headers after it untouched.
            const int code = m_responseHeaderBlock.leftRef(lineEnd).indexOf(QLatin1String("304"));
            if (code >= 0)
                m_responseHeaderBlock.replace(code, lineEnd - code, QStringLiteral("200 OK"));
        }
        setReadyState(HeadersReceived);
        // A listener that aborted or reopened the request has killed this job.
        if (job && job != m_transferJob)
            return;
    }
    // The decoding is settled at the first piece and kept for the rest of the response. The
    // charset of the overriding MIME type comes first, then that of the Content-Type header, then
    // UTF-8.
    if (!m_textDecoder && !m_binaryResponse) {
        if (!m_overriddenMimeType.isEmpty())
            m_responseCharset = charsetFromContentType(m_overriddenMimeType);
        if (m_responseCharset.isEmpty()) {
            const int at = m_responseHeaderBlock.indexOf(QLatin1String("content-type:"), 0, Qt::CaseInsensitive);
            if (at >= 0) {
                // 13 is the length of "content-type:", so the value starts right after the colon.
                // Without a following newline it runs to the end of the block.
                const int start = at + 13;
                const int end = m_responseHeaderBlock.indexOf(QLatin1Char('\n'), start);
                m_responseCharset
                    = charsetFromContentType(m_responseHeaderBlock.mid(start, end < 0 ? -1 : end - start));
            }
        }
        if (m_responseCharset == QLatin1String("x-user-defined")) {
            // With this charset each byte becomes the character of the same number, 0xFF turning
            // into U+00FF, so a script can read binary data from responseText byte by byte.
            m_binaryResponse = true;
        } else {
            m_textDecoder.reset(new orvel::TextDecoder);
            if (!m_responseCharset.isEmpty())
                m_textDecoder->setEncoding(
                    m_responseCharset.toLatin1().constData(), orvel::TextDecoder::SourceTransferHeader);
            else
                m_textDecoder->setEncoding("UTF-8", orvel::TextDecoder::SourceDefault);
        }
    }
    // An empty piece still brings the headers and settles the decoding, but does not move the
    // state to Loading.
    if (data.isEmpty())
        return;
    m_receivedText += m_binaryResponse ? QString::fromLatin1(data.constData(), data.size())
                                       : m_textDecoder->decode(data.constData(), data.size());
    if (!m_wasAborted)
        setReadyState(Loading);
}

void XMLHttpRequest::slotFinished(ZJob* job)
{
    if (job) {
        // A finish signal of an earlier job must not complete the request that has replaced it.
        if (job != m_transferJob)
            return;
        if (job->error()) {
            failTransfer();
            return;
        }
    }
    // The end of the text is added before Done is reported, so a listener that reads responseText
    // there gets all of it.
    if (m_textDecoder)
        m_receivedText += m_textDecoder->flush();
    // Cleared before the listeners run, so one that calls open or abort on Done does not kill the
    // job whose signal is being handled.
    m_transferJob = nullptr;
    setReadyState(Done);
    dropDecoder();
}

void XMLHttpRequest::slotRedirection(Rulo::Job* job, const QUrl& url)
{
    // A redirect within the origin is left to the job. One that leaves it ends the request in
    // Unsent, without a Done and so without a load event.
    if (job != m_transferJob || isSameOriginUrl(url))
        return;
    killTransfer();
    m_wasAborted = true;
    dropDecoder();
    setReadyState(Unsent);
}

// Converting an argument can run script code that throws, so the conversions in most cases are
// followed by a check before the request is touched. Refusals by the request itself travel in
// exceptionCode; too few arguments raise a SyntaxError directly.
JSValue XMLHttpRequest::callMethod(
    ExecState* exec, XMLHttpRequest* self, int token, const List& args, int& exceptionCode)
{
    if (!self->m_ownerDocument) {
        exceptionCode = INVALID_STATE_ERR;
        return jsUndefined();
    }
    const auto enough = [&](int count) {
        if (args.size() >= count)
            return true;
        throwError(exec, SyntaxError, UString(QStringLiteral("Not enough arguments")));
        return false;
    };
    switch (token) {
    case Abort:
        self->abort();
        return jsUndefined();
    case GetAllResponseHeaders:
        return self->getAllResponseHeaders(exceptionCode);
    case GetResponseHeader: {
        if (!enough(1))
            return jsUndefined();
        const QString name = args[0].toString(exec).qstring();
        if (exec->hadException())
            return jsUndefined();
        return self->getResponseHeader(name, exceptionCode);
    }
    case Open: {
        if (!enough(2))
            return jsUndefined();
        const QString method = args[0].toString(exec).qstring();
        const DOM::DOMString urlText = args[1].toString(exec).domString().trimSpaces();
        if (exec->hadException())
            return jsUndefined();
        QUrl url(self->m_ownerDocument->completeURL(urlText.string()), QUrl::TolerantMode);
        // Leaving the third argument out means asynchronous; one that is given counts by its truth
        // value.
        const bool async = args.size() < 3 ? true : args[2].toBoolean(exec);
        if (args.size() > 3 && !args[3].isUndefinedOrNull()) {
            const QString user = args[3].toString(exec).qstring();
            // An empty user name leaves the URL as it is, and the password argument is then not
            // looked at.
            if (!user.isEmpty()) {
                url.setUserName(user, QUrl::DecodedMode);
                if (args.size() > 4 && !args[4].isUndefinedOrNull())
                    url.setPassword(args[4].toString(exec).qstring(), QUrl::DecodedMode);
            }
        }
        if (exec->hadException())
            return jsUndefined();
        self->open(method, url, async, exceptionCode);
        return jsUndefined();
    }
    case Send: {
        QString body;
        // GET and HEAD drop their body here, so send takes the get job for them. The test relies
        // on open having upper-cased these names.
        if (args.size() >= 1 && !args[0].isUndefinedOrNull() && self->m_requestMethod != QLatin1String("GET")
            && self->m_requestMethod != QLatin1String("HEAD")) {
            DOM::NodeImpl* node = toNode(args[0]);
            // A document is sent as its markup; any other value, other nodes included, is sent as
            // its string form.
            body = node && node->isDocumentNode() ? node->toMarkup().string() : args[0].toString(exec).qstring();
            if (exec->hadException())
                return jsUndefined();
        }
        self->send(body, exceptionCode);
        return jsUndefined();
    }
    case SetRequestHeader: {
        if (!enough(2))
            return jsUndefined();
        const QString name = args[0].toString(exec).qstring();
        const QString value = args[1].toString(exec).qstring();
        if (exec->hadException())
            return jsUndefined();
        self->setRequestHeader(name, value, exceptionCode);
        return jsUndefined();
    }
    case OverrideMimeType:
        if (!enough(1))
            return jsUndefined();
        self->overrideMimeType(args[0].toString(exec).qstring());
        return jsUndefined();
    }
    return jsUndefined();
}

JSValue XMLHttpRequestProtoFunc::callAsFunction(ExecState* exec, JSObject* thisObj, const List& args)
{
    // A script can take a method off the prototype and call it on any object, so the class is
    // checked before the cast below.
    if (!thisObj || !thisObj->inherits(&XMLHttpRequest::info))
        return JSValue(throwError(exec, TypeError));
    int exceptionCode = 0;
    const JSValue result
        = XMLHttpRequest::callMethod(exec, static_cast<XMLHttpRequest*>(thisObj), token(), args, exceptionCode);
    raiseDOMException(exec, exceptionCode);
    return result;
}

// ---- Prototype and constructor ----

XMLHttpRequestProto::XMLHttpRequestProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* XMLHttpRequestProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("XMLHttpRequest.prototype");
    return cacheGlobalObject<XMLHttpRequestProto>(exec, name);
}

bool XMLHttpRequestProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<XMLHttpRequestProtoFunc, DOMObject>(exec, &XMLHttpRequestProtoTable, this, name, slot);
}

XMLHttpRequestConstructorImp::XMLHttpRequestConstructorImp(ExecState* exec, DOM::DocumentImpl* document)
    : DOMObject(JSValue(ObjectPrototype::self(exec)), ObjectFace::ExoticCallable)
    , m_document(document)
{
    // The document may be null. Requests made by such a constructor have no owner, and callMethod
    // answers every call on them with INVALID_STATE_ERR. The reference taken here is given back in
    // the destructor.
    if (m_document)
        m_document->ref();
    putDirect(ExecState::propertyNames().prototype, JSValue(XMLHttpRequestProto::self(exec)), ReadOnly | DontDelete);
}

XMLHttpRequestConstructorImp::~XMLHttpRequestConstructorImp()
{
    if (m_document)
        m_document->deref();
}

JSObject* XMLHttpRequestConstructorImp::construct(ExecState* exec, const List&)
{
    return new XMLHttpRequest(exec, m_document);
}

} // namespace Sarv
