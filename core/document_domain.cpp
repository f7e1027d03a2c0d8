// The script-settable document domain. Relaxing it makes frames of sibling hosts
// same-origin, so only a suffix that still names one registrable site is taken: never a
// public suffix (a top-level domain or "co.uk"), never a single label, never a piece of an
// IP address, never the empty string.
#include "core/document_impl.h"
#include "core/page_origin.h"

#include <QHostAddress>
#include <QUrl>

namespace DOM {

namespace {

bool isPublicSuffix(const QString& name)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QString suffix = QUrl(QStringLiteral("http://") + name + QLatin1Char('/')).topLevelDomain();
    QT_WARNING_POP
    // For a name that is itself a public suffix the suffix covers all of it.
    return suffix.isEmpty() || suffix.compare(QLatin1Char('.') + name, Qt::CaseInsensitive) == 0;
}

bool hasTwoLabels(const QString& name)
{
    const QStringList labels = name.split(QLatin1Char('.'));
    if (labels.size() < 2)
        return false;
    for (const QString& label : labels) {
        if (label.isEmpty())
            return false;
    }
    return true;
}

bool isIPAddress(const QString& host)
{
    QString bare = host;
    if (bare.startsWith(QLatin1Char('[')) && bare.endsWith(QLatin1Char(']')))
        bare = bare.mid(1, bare.size() - 2);
    return !QHostAddress(bare).isNull();
}

} // namespace

DOMString DocumentImpl::domain()
{
    return DOMString(origin()->domain());
}

void DocumentImpl::setDomain(const DOMString& newDomain)
{
    const QString current = domain().string().toLower();
    const QString requested = newDomain.string().toLower();
    if (requested.isEmpty() || requested.size() > current.size())
        return;
    if (requested == current) {
        origin()->setDomainFromScript(requested);
        return;
    }
    if (!current.endsWith(QLatin1Char('.') + requested))
        return;
    if (isIPAddress(current) || !hasTwoLabels(requested) || isPublicSuffix(requested))
        return;
    origin()->setDomainFromScript(requested);
}

} // namespace DOM
