/*
 * Reduces a URL to scheme, host and port and decides what a page of that origin may reach. The
 * constructor does the normalising and sets the opaque mark, and the create functions all go
 * through it. Comparisons first look at that mark and then at the fields, so two origins match
 * only if both were normalised the same way. A domain set by script changes isSameOrigin but not
 * the load and read checks.
 */
#include "core/page_origin.h"

#include "platform/rulo/zprotocol_info.h"

namespace DOM {

PageOrigin::PageOrigin(const QUrl& url)
{
    if (!url.isValid()) {
        // The origin of an empty URL: no scheme, so nothing to share.
        m_opaque = true;
        return;
    }
    m_scheme = url.scheme();
    m_host = url.host(QUrl::FullyDecoded).toLower();
    int port = url.port();
    // With the scheme cleared, these URLs end in the empty-scheme branch below and become opaque.
    if (m_scheme == QLatin1String("about") || m_scheme == QLatin1String("javascript"))
        m_scheme.clear();
    if (m_host.isEmpty() && !m_scheme.isEmpty() && ZProtocolInfo::protocolClass(m_scheme) == QLatin1String(":internet"))
        m_opaque = true;
    m_domain = m_host;
    // Default ports are stored as 0, so http with port 80 equals http without a port, and toString
    // leaves the port out.
    if (port < 0 || (port == 80 && m_scheme == QLatin1String("http"))
        || (port == 443 && m_scheme == QLatin1String("https")))
        port = 0;
    m_port = quint16(port);

    // A local file may not reach any other local file through its origin, and data URLs
    // carry no origin of their own at all.
    if (m_scheme == QLatin1String("file")) {
        m_opaque = true;
        m_perDocument = true;
    } else if (m_scheme == QLatin1String("data")) {
        m_opaque = true;
    } else if (m_scheme.isEmpty()) {
        m_opaque = true;
    }
}

PageOrigin* PageOrigin::create(const QUrl& url)
{
    return new PageOrigin(url);
}

PageOrigin* PageOrigin::create(const QString& urlText)
{
    return new PageOrigin(QUrl(urlText, QUrl::TolerantMode));
}

PageOrigin* PageOrigin::create()
{
    return new PageOrigin(QUrl());
}

bool PageOrigin::isSameOrigin(const PageOrigin& other) const
{
    // An opaque origin fails even against itself unless it is per-document.
    if (m_opaque || other.m_opaque)
        return this == &other && m_perDocument;
    if (m_scheme != other.m_scheme)
        return false;
    // Once both sides have set a domain, host and port no longer count; if only one has, the
    // origins differ.
    if (m_domainSetByScript && other.m_domainSetByScript)
        return m_domain == other.m_domain;
    if (m_domainSetByScript || other.m_domainSetByScript)
        return false;
    return m_host == other.m_host && m_port == other.m_port;
}

bool PageOrigin::mayLoad(const QUrl& url) const
{
    if (m_opaque)
        return false;
    // Building a full origin from the target gives it the same port and case normalising as this
    // one.
    const PageOrigin target(url);
    return !target.m_opaque && target.m_host == m_host && target.m_scheme == m_scheme && target.m_port == m_port;
}

bool PageOrigin::equalsIgnoringDomain(const PageOrigin& other) const
{
    return m_host == other.m_host && m_scheme == other.m_scheme && m_port == other.m_port;
}

bool PageOrigin::mayReadResource(const QUrl& url) const
{
    return mayLoad(url) || url.scheme() == QLatin1String("data");
}

void PageOrigin::setDomainFromScript(const QString& domain)
{
    // m_host stays as it was, so mayLoad and equalsIgnoringDomain keep using the URL's host.
    m_domain = domain.toLower();
    m_domainSetByScript = true;
}

QString PageOrigin::toString() const
{
    // Local files keep their customary text even though each is an origin of its own.
    if (m_scheme == QLatin1String("file"))
        return QStringLiteral("file://");
    if (m_scheme.isEmpty() || m_opaque)
        return QStringLiteral("null");
    QString text = m_scheme + QLatin1String("://") + m_host;
    if (m_port)
        text += QLatin1Char(':') + QString::number(m_port);
    return text;
}

} // namespace DOM
