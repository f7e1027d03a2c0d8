// Which URLs the document may show in its frames: the ad filter, the local-only policy, the
// redirect authorisation and the refusal of a frame that would show one of its own ancestors.

#include "core/document_impl.h"

#include "part/orvel_part.h"
#include "platform/rulo/zurl_authorized.h"
#include "settings/orvel_global.h"
#include "settings/orvel_settings.h"

namespace DOM {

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
