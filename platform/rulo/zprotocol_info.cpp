/*
 * Classifies URL schemes by fixed lists, ignoring case. The two answers are independent: ftp has
 * the class :internet but is not a known protocol, while data and about are known and have no
 * class.
 */
#include "platform/rulo/zprotocol_info.h"

QString ZProtocolInfo::protocolClass(const QString& protocol)
{
    const QString scheme = protocol.toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp")
        || scheme == QLatin1String("webdav") || scheme == QLatin1String("webdavs"))
        return QStringLiteral(":internet");
    if (scheme == QLatin1String("file"))
        return QStringLiteral(":local");
    return QString();
}

bool ZProtocolInfo::isKnownProtocol(const QString& protocol)
{
    const QString scheme = protocol.toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file")
        || scheme == QLatin1String("data") || scheme == QLatin1String("about");
}
