#ifndef ORVEL_CORE_PAGE_ORIGIN_H
#define ORVEL_CORE_PAGE_ORIGIN_H

#include "core/shared.h"

#include <QString>
#include <QUrl>

namespace DOM {

// The security origin of a document: scheme, host and port of its URL, the domain a script
// may relax it to, and an opaque mark for origins that equal nothing else.
//
// Local files, data URLs and network URLs without host are opaque. A local file's origin is
// its document's own: it matches only itself, so unrelated files never share an origin.
// Documents without a scheme (about:blank, script-made documents) are opaque unless their
// creator or parent gives them its origin.
class PageOrigin : public orvel::Shared<PageOrigin> {
public:
    static PageOrigin* create(const QUrl& url);
    static PageOrigin* create(const QString& urlText);
    static PageOrigin* create();

    bool isSameOrigin(const PageOrigin& other) const;
    bool mayLoad(const QUrl& url) const;
    bool equalsIgnoringDomain(const PageOrigin& other) const;
    // Whether this origin's pages may read what was fetched from url (where the data finally came
    // from, after redirections): their own origin's data, or a data URL's, which the page wrote.
    bool mayReadResource(const QUrl& url) const;
    bool isForeignImageSource(const QUrl& url) const { return !mayReadResource(url); }
    void setDomainFromScript(const QString& domain);
    void makeOpaque() { m_opaque = true; }
    bool hasNoScheme() const { return m_scheme.isEmpty(); }
    QString toString() const;

    QString scheme() const { return m_scheme; }
    QString host() const { return m_host; }
    QString domain() const { return m_domain; }
    quint16 port() const { return m_port; }
    bool domainSetByScript() const { return m_domainSetByScript; }
    bool isOpaque() const { return m_opaque; }
    // Opaque, but equal to itself: the origin of one local file's document.
    bool isPerDocument() const { return m_perDocument; }

private:
    explicit PageOrigin(const QUrl& url);

    QString m_scheme;
    QString m_host;
    QString m_domain;
    quint16 m_port = 0;
    bool m_domainSetByScript = false;
    bool m_opaque = false;
    bool m_perDocument = false;
};

} // namespace DOM

#endif
