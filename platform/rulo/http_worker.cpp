#include "platform/rulo/http_worker.h"

#include "platform/cookies/zcookie_server.h"
#include "platform/rulo/network_access.h"
#include "platform/rulo/zprotocol_manager.h"
#include "platform/rulo/zurl_authorized.h"

#include <QCoreApplication>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslError>

namespace Rulo {

namespace {

const int maximumRedirections = 20;
// Body bytes held back to guess the type of an answer without Content-Type.
const int sniffLength = 512;
const qint64 defaultFreshnessSecs = 60;
const qint64 maximumHeuristicSecs = 24 * 3600;

const char defaultAccept[] = "text/html, text/*;q=0.9, image/jpeg;q=0.9, image/png;q=0.9, image/*;q=0.9, */*;q=0.8";

bool isTokenChar(char c)
{
    if (c <= 32 || c >= 127)
        return false;
    return !QByteArray("()<>@,;:\\\"/[]?={}").contains(c);
}

bool isToken(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

bool hasControlChars(const QByteArray& text)
{
    for (char c : text) {
        const uchar u = uchar(c);
        if ((u < 32 && u != '\t') || u == 127)
            return true;
    }
    return false;
}

QByteArray headerValue(const QList<QNetworkReply::RawHeaderPair>& headers, const char* name)
{
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return QByteArray();
}

// Directives of a Cache-Control value, names lower-cased; values without quotes.
QMap<QByteArray, QByteArray> cacheDirectives(const QByteArray& value)
{
    QMap<QByteArray, QByteArray> directives;
    for (const QByteArray& part : value.split(',')) {
        const int eq = part.indexOf('=');
        QByteArray name = (eq < 0 ? part : part.left(eq)).trimmed().toLower();
        QByteArray arg = eq < 0 ? QByteArray() : part.mid(eq + 1).trimmed();
        if (arg.size() >= 2 && arg.startsWith('"') && arg.endsWith('"'))
            arg = arg.mid(1, arg.size() - 2);
        if (!name.isEmpty())
            directives.insert(name, arg);
    }
    return directives;
}

// The value of a parameter ("charset", "filename") of a header value, or a null string.
QString headerParameter(const QByteArray& value, const QByteArray& name)
{
    // Parameters after the first ';', each name=token or name="quoted string" (a quoted
    // string may hold ';' and backslash escapes).
    int i = value.indexOf(';');
    if (i < 0)
        return QString();
    ++i;
    const int n = value.size();
    while (i < n) {
        while (i < n && (value.at(i) == ' ' || value.at(i) == '\t' || value.at(i) == ';'))
            ++i;
        const int nameStart = i;
        while (i < n && value.at(i) != '=' && value.at(i) != ';')
            ++i;
        const QByteArray paramName = value.mid(nameStart, i - nameStart).trimmed().toLower();
        QByteArray arg;
        if (i < n && value.at(i) == '=') {
            ++i;
            while (i < n && (value.at(i) == ' ' || value.at(i) == '\t'))
                ++i;
            if (i < n && value.at(i) == '"') {
                ++i;
                while (i < n && value.at(i) != '"') {
                    if (value.at(i) == '\\' && i + 1 < n)
                        ++i;
                    arg.append(value.at(i++));
                }
                ++i; // closing quote
                while (i < n && value.at(i) != ';')
                    ++i;
            } else {
                const int argStart = i;
                while (i < n && value.at(i) != ';')
                    ++i;
                arg = value.mid(argStart, i - argStart).trimmed();
            }
        }
        if (paramName == name)
            return QString::fromLatin1(arg);
    }
    return QString();
}

// The file name a server suggests. Only the last path component is kept: the name is offered
// for saving, and a name such as "../../.profile" must not lead out of the chosen folder.
QString dispositionFilename(const QByteArray& value)
{
    QString name;
    // RFC 5987 form first: filename*=UTF-8''percent-encoded
    const QString extended = headerParameter(value, "filename*");
    const int quote = extended.indexOf(QLatin1String("''"));
    if (quote > 0) {
        const QByteArray encoded = extended.mid(quote + 2).toLatin1();
        const QByteArray decoded = QByteArray::fromPercentEncoding(encoded);
        name = extended.left(quote).compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0
            ? QString::fromUtf8(decoded)
            : QString::fromLatin1(decoded);
    }
    if (name.isEmpty())
        name = headerParameter(value, "filename");
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

int errorForStatus(int status)
{
    switch (status) {
    case 401:
    case 403:
    case 407:
        return ERR_ACCESS_DENIED;
    case 404:
    case 410:
        return ERR_DOES_NOT_EXIST;
    case 408:
    case 504:
        return ERR_SERVER_TIMEOUT;
    default:
        return status >= 500 ? ERR_INTERNAL_SERVER : ERR_UNKNOWN;
    }
}

} // namespace

namespace {

// Lets a reply go once its answer is taken. Its transport thread may still have reports for it
// on the way: a server that closes the connection right after an error status gets that status
// reported again, and the reply warns that it was told of an error twice. Nothing is listening
// any more, so those reports go with the reply.
void discardReply(QNetworkReply* reply)
{
    QCoreApplication::removePostedEvents(reply, QEvent::MetaCall);
    reply->deleteLater();
}

} // namespace

HttpWorker::HttpWorker(TransferJob* job)
    : Worker(job)
    , m_currentUrl(job->url())
{
}

HttpWorker::~HttpWorker()
{
    dropReply();
}

void HttpWorker::dropReply()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    discardReply(reply);
}

void HttpWorker::abort()
{
    dropReply();
}

void HttpWorker::start()
{
    const QByteArray custom = outgoing(QStringLiteral("CustomHTTPMethod")).trimmed().toLatin1();
    if (!custom.isEmpty() && !isToken(custom)) {
        finish(ERR_UNSUPPORTED_ACTION, QString::fromLatin1(custom));
        return;
    }
    m_sendBody = job()->hasPostData();
    m_body = job()->postData();
    m_method = !custom.isEmpty() ? custom : QByteArray(m_sendBody ? "POST" : "GET");
    m_cookiesEnabled = outgoing(QStringLiteral("cookies")).compare(QLatin1String("none"), Qt::CaseInsensitive) != 0;
    sendRequest();
}

QNetworkRequest HttpWorker::buildRequest()
{
    QNetworkRequest request(m_currentUrl);
    request.setTransferTimeout(NetworkAccess::transferTimeout());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    if (m_method == "GET" && !m_sendBody) {
        CacheControl cc = parseCacheControl(outgoing(QStringLiteral("cache")));
        if (job()->reload() && outgoing(QStringLiteral("cache")).isEmpty())
            cc = CC_Reload;
        switch (cc) {
        case CC_CacheOnly:
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysCache);
            break;
        case CC_Cache:
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
            break;
        case CC_Verify:
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
            break;
        case CC_Refresh:
            // A stale entry is revalidated with a conditional request; a 304 then serves it.
            NetworkAccess::markStale(m_currentUrl);
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
            break;
        case CC_Reload:
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
            break;
        }
    } else {
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    }

    const int priority = job()->priority();
    request.setPriority(priority < 0 ? QNetworkRequest::HighPriority
            : priority > 0           ? QNetworkRequest::LowPriority
                                     : QNetworkRequest::NormalPriority);

    QByteArray userAgent = outgoing(QStringLiteral("UserAgent")).toLatin1();
    if (userAgent.isEmpty() || hasControlChars(userAgent))
        userAgent = ZProtocolManager::userAgentForHost(m_currentUrl.host()).toLatin1();
    request.setRawHeader("User-Agent", userAgent);

    const QByteArray accept = outgoing(QStringLiteral("accept")).toLatin1();
    request.setRawHeader("Accept", !accept.isEmpty() && !hasControlChars(accept) ? accept : QByteArray(defaultAccept));

    // The referrer goes only to web addresses, never from a secure page to an insecure one,
    // and without user name, password or fragment.
    const QUrl referrer(outgoing(QStringLiteral("referrer")));
    const QString refScheme = referrer.scheme().toLower();
    if (referrer.isValid() && (refScheme == QLatin1String("http") || refScheme == QLatin1String("https"))
        && !(refScheme == QLatin1String("https") && m_currentUrl.scheme().toLower() == QLatin1String("http"))) {
        request.setRawHeader("Referer", referrer.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment).toEncoded());
    }

    QByteArray contentType = outgoing(QStringLiteral("content-type")).toLatin1().trimmed();
    if (contentType.toLower().startsWith("content-type:"))
        contentType = contentType.mid(13).trimmed();
    if (!contentType.isEmpty() && !hasControlChars(contentType))
        request.setRawHeader("Content-Type", contentType);
    else if (m_sendBody && m_method == "POST")
        request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");

    // Extra header lines; those that frame the message belong to the transport alone.
    const QByteArray custom = outgoing(QStringLiteral("customHTTPHeader")).toLatin1();
    for (QByteArray line : custom.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        const QByteArray lower = name.toLower();
        if (!isToken(name) || hasControlChars(value) || lower == "host" || lower == "content-length"
            || lower == "transfer-encoding" || lower == "connection")
            continue;
        request.setRawHeader(name, value);
    }

    if (m_cookiesEnabled) {
        const QByteArray cookies = ZCookieServer::instance()->findCookiesForHttp(m_currentUrl);
        if (!cookies.isEmpty())
            request.setRawHeader("Cookie", cookies);
    }
    return request;
}

void HttpWorker::sendRequest()
{
    m_headersDone = false;
    m_status = 0;
    m_needSniff = false;
    m_sniffBuffer.clear();
    m_bodyBytes = 0;
    m_sslErrorText.clear();

    const QNetworkRequest request = buildRequest();
    QNetworkAccessManager* manager = NetworkAccess::manager();
    if (m_method == "GET" && !m_sendBody)
        m_reply = manager->get(request);
    else if (m_method == "HEAD" && !m_sendBody)
        m_reply = manager->head(request);
    else if (m_method == "POST")
        m_reply = manager->post(request, m_body);
    else
        m_reply = manager->sendCustomRequest(request, m_method, m_body);

    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpWorker::onMetaDataChanged);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpWorker::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &HttpWorker::onFinished);
    connect(m_reply, &QNetworkReply::downloadProgress, this,
        [this](qint64 received, qint64 total) { progress(received, total); });
    // Certificate problems are never ignored: the handshake fails and so does the job.
    connect(m_reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& errors) {
        QStringList texts;
        for (const QSslError& error : errors)
            texts << error.errorString();
        m_sslErrorText = texts.join(QLatin1String("; "));
    });
}

void HttpWorker::onMetaDataChanged()
{
    if (!m_headersDone)
        handleHeaders();
}

void HttpWorker::onReadyRead()
{
    if (!m_reply)
        return;
    if (!m_headersDone && !handleHeaders())
        return;
    if (!m_headersDone || !m_reply)
        return; // status not known yet: leave the bytes in the reply
    deliverBody(m_reply->readAll());
}

bool HttpWorker::handleHeaders()
{
    QNetworkReply* reply = m_reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status <= 0)
        return true;
    m_headersDone = true;
    m_status = status;

    const bool fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
    if (m_cookiesEnabled && !fromCache) {
        const QByteArray setCookie = reply->rawHeader("Set-Cookie");
        if (!setCookie.isEmpty())
            ZCookieServer::instance()->addHttpCookies(m_currentUrl, setCookie.split('\n'));
    }

    if ((status == 301 || status == 302 || status == 303 || status == 307 || status == 308)
        && reply->hasRawHeader("Location")) {
        const QUrl location = QUrl::fromEncoded(reply->rawHeader("Location").trimmed());
        return followRedirect(m_currentUrl.resolved(location));
    }

    setResponseMetaData();
    setErrorPage(status >= 400);
    const QByteArray contentType = reply->rawHeader("Content-Type");
    const QString type = QString::fromLatin1(contentType.split(';').first().trimmed().toLower());
    if (type.isEmpty()) {
        m_needSniff = true;
        return true;
    }
    return sendMimeType(type);
}

bool HttpWorker::followRedirect(const QUrl& target)
{
    const QUrl from = m_currentUrl;
    dropReply();
    if (++m_redirects > maximumRedirections) {
        finish(ERR_TOO_MANY_REDIRECTS, job()->url().toDisplayString());
        return false;
    }
    if (!target.isValid()) {
        finish(ERR_MALFORMED_URL, target.toString());
        return false;
    }
    const QString scheme = target.scheme().toLower();
    if (!ZUrlAuthorized::authorizeUrlAction(QStringLiteral("redirect"), from, target)
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        finish(ERR_ACCESS_DENIED, target.toDisplayString());
        return false;
    }
    if ((m_status == 303 && m_method != "HEAD") || ((m_status == 301 || m_status == 302) && m_method == "POST")) {
        m_method = "GET";
        m_sendBody = false;
        m_body.clear();
    }
    m_currentUrl = target;
    if (!sendRedirection(target))
        return false;
    sendRequest();
    return false;
}

void HttpWorker::setResponseMetaData()
{
    QNetworkReply* reply = m_reply;
    const QList<QNetworkReply::RawHeaderPair> headers = reply->rawHeaderPairs();
    const QDateTime now = QDateTime::currentDateTimeUtc();

    setMetaData(QStringLiteral("responsecode"), QString::number(m_status));

    const bool http2 = reply->attribute(QNetworkRequest::Http2WasUsedAttribute).toBool();
    QString block = QStringLiteral("%1 %2 %3")
                        .arg(QLatin1String(http2 ? "HTTP/2" : "HTTP/1.1"))
                        .arg(m_status)
                        .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    for (const auto& header : headers) {
        // The manager joins repeated Set-Cookie headers with line feeds; give each its own line.
        for (const QByteArray& value : header.second.split('\n'))
            block += QLatin1Char('\n') + QString::fromLatin1(header.first) + QLatin1String(": ")
                + QString::fromLatin1(value);
    }
    setMetaData(QStringLiteral("HTTP-Headers"), block);

    const QByteArray contentType = headerValue(headers, "Content-Type");
    if (!contentType.isEmpty()) {
        setMetaData(QStringLiteral("content-type"), QString::fromLatin1(contentType));
        const QString charset = headerParameter(contentType, "charset").trimmed();
        if (!charset.isEmpty())
            setMetaData(QStringLiteral("charset"), charset);
    }
    const QByteArray disposition = headerValue(headers, "Content-Disposition");
    if (!disposition.isEmpty()) {
        setMetaData(QStringLiteral("content-disposition-type"),
            QString::fromLatin1(disposition.split(';').first().trimmed().toLower()));
        const QString name = dispositionFilename(disposition);
        if (!name.isEmpty())
            setMetaData(QStringLiteral("content-disposition-filename"), name);
    }
    const QByteArray lastModified = headerValue(headers, "Last-Modified");
    if (!lastModified.isEmpty())
        setMetaData(QStringLiteral("modified"), QString::fromLatin1(lastModified));
    const QByteArray language = headerValue(headers, "Content-Language");
    if (!language.isEmpty())
        setMetaData(QStringLiteral("content-language"), QString::fromLatin1(language));
    const QByteArray refresh = headerValue(headers, "Refresh");
    if (!refresh.isEmpty())
        setMetaData(QStringLiteral("http-refresh"), QString::fromLatin1(refresh));

    setMetaData(QStringLiteral("expire-date"), QString::number(expireDate(headers, now).toSecsSinceEpoch()));
    const QDateTime date = parseHttpDate(headerValue(headers, "Date"));
    setMetaData(QStringLiteral("cache-creation-date"),
        QString::number((date.isValid() && date <= now ? date : now).toSecsSinceEpoch()));

    const bool secure = m_currentUrl.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    setMetaData(QStringLiteral("ssl_in_use"), QLatin1String(secure ? "TRUE" : "FALSE"));
    if (secure) {
        const QSslConfiguration ssl = reply->sslConfiguration();
        const QSslCipher cipher = ssl.sessionCipher();
        setMetaData(QStringLiteral("ssl_cipher"), cipher.name());
        setMetaData(QStringLiteral("ssl_protocol_version"), cipher.protocolString());
        setMetaData(QStringLiteral("ssl_cipher_used_bits"), QString::number(cipher.usedBits()));
        setMetaData(QStringLiteral("ssl_cipher_bits"), QString::number(cipher.supportedBits()));
        QByteArray chain;
        for (const QSslCertificate& certificate : ssl.peerCertificateChain())
            chain += certificate.toPem();
        setMetaData(QStringLiteral("ssl_peer_chain"), QString::fromLatin1(chain));
        setMetaData(QStringLiteral("ssl_cert_errors"), QString());
    }
}

QDateTime HttpWorker::expireDate(const QList<QNetworkReply::RawHeaderPair>& headers, const QDateTime& now)
{
    const QDateTime date = parseHttpDate(headerValue(headers, "Date"));
    const QDateTime base = date.isValid() && date <= now ? date : now;

    const QMap<QByteArray, QByteArray> cc = cacheDirectives(headerValue(headers, "Cache-Control"));
    if (cc.contains("no-store") || cc.contains("no-cache"))
        return now;
    if (cc.contains("max-age")) {
        bool ok = false;
        const qint64 maxAge = cc.value("max-age").toLongLong(&ok);
        if (ok)
            return base.addSecs(qMax<qint64>(0, maxAge));
    }
    const QByteArray expires = headerValue(headers, "Expires");
    if (!expires.isEmpty()) {
        // An unreadable Expires ("0", "-1") means already expired.
        const QDateTime when = parseHttpDate(expires);
        return when.isValid() ? when : now;
    }
    if (headerValue(headers, "Pragma").toLower().contains("no-cache"))
        return now;
    const QDateTime lastModified = parseHttpDate(headerValue(headers, "Last-Modified"));
    if (lastModified.isValid() && lastModified < base)
        return base.addSecs(qMin(lastModified.secsTo(base) / 10, maximumHeuristicSecs));
    return base.addSecs(defaultFreshnessSecs);
}

bool HttpWorker::deliverBody(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return true;
    m_bodyBytes += bytes.size();
    if (m_needSniff) {
        m_sniffBuffer += bytes;
        if (m_sniffBuffer.size() < sniffLength)
            return true;
        return flushSniffed();
    }
    return sendData(bytes);
}

bool HttpWorker::flushSniffed()
{
    m_needSniff = false;
    const QByteArray held = m_sniffBuffer;
    m_sniffBuffer.clear();
    const QString type = QMimeDatabase().mimeTypeForFileNameAndData(m_currentUrl.fileName(), held).name();
    if (!sendMimeType(type))
        return false;
    return held.isEmpty() || sendData(held);
}

void HttpWorker::onFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    if (!m_headersDone && !handleHeaders())
        return;
    if (m_reply != reply)
        return;
    if (m_headersDone && !deliverBody(reply->readAll()))
        return;
    const QNetworkReply::NetworkError error = reply->error();
    m_reply = nullptr;
    reply->disconnect(this);
    discardReply(reply);

    if (!m_headersDone) {
        finishWithNetworkError(error);
        return;
    }
    // A transport failure after the headers (a connection cut in the middle of the body) is
    // an error even though a status arrived; content and server errors are the page itself.
    if ((error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
        || (error >= QNetworkReply::ProtocolUnknownError && error <= QNetworkReply::ProtocolFailure)) {
        finishWithNetworkError(error);
        return;
    }
    if (m_needSniff && !m_sniffBuffer.isEmpty() && !flushSniffed())
        return;
    if (m_status >= 400 && m_bodyBytes == 0) {
        finish(errorForStatus(m_status), m_currentUrl.toDisplayString());
        return;
    }
    // No content: the page stays as it is. Script requests (which name their method) get the
    // empty answer as a success.
    if ((m_status == 204 || m_status == 205) && outgoing(QStringLiteral("CustomHTTPMethod")).isEmpty()) {
        finish(ERR_NO_CONTENT, m_currentUrl.toDisplayString());
        return;
    }
    finish();
}

void HttpWorker::finishWithNetworkError(QNetworkReply::NetworkError error)
{
    const QString host = m_currentUrl.host();
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        finish(ERR_CANNOT_CONNECT, host);
        return;
    case QNetworkReply::HostNotFoundError:
        finish(ERR_UNKNOWN_HOST, host);
        return;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::OperationCanceledError: // what the transfer timeout reports
        finish(ERR_SERVER_TIMEOUT, host);
        return;
    case QNetworkReply::SslHandshakeFailedError:
        finish(ERR_SSL_FAILED, m_sslErrorText.isEmpty() ? host : host + QLatin1String(": ") + m_sslErrorText);
        return;
    case QNetworkReply::ProtocolUnknownError:
        finish(ERR_UNSUPPORTED_PROTOCOL, m_currentUrl.scheme());
        return;
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
        // Without a status these come from the cache: a cache-only request of an uncached URL.
        finish(ERR_DOES_NOT_EXIST_IN_CACHE, m_currentUrl.toDisplayString());
        return;
    case QNetworkReply::NoError:
        finish(ERR_UNKNOWN, m_currentUrl.toDisplayString());
        return;
    default:
        finish(ERR_CONNECTION_BROKEN, host);
        return;
    }
}

} // namespace Rulo
