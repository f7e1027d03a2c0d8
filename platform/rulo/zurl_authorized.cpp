/*
 * Looks at the destination's class first and at the base only for a local destination: file to
 * http passes, http to file is refused, an invalid destination is refused.
 */
#include "platform/rulo/zurl_authorized.h"

#include "platform/rulo/zprotocol_info.h"

#include <QUrl>

bool ZUrlAuthorized::authorizeUrlAction(const QString& action, const QUrl& baseUrl, const QUrl& destUrl)
{
    if (action != QLatin1String("redirect") && action != QLatin1String("open"))
        return true;
    if (!destUrl.isValid())
        return false;
    if (ZProtocolInfo::protocolClass(destUrl.scheme()) != QLatin1String(":local"))
        return true;
    if (baseUrl.isEmpty())
        return true;
    return ZProtocolInfo::protocolClass(baseUrl.scheme()) == QLatin1String(":local");
}
