#include "platform/zservice/zservice_type_trader.h"

ZServiceTypeTrader* ZServiceTypeTrader::self()
{
    static ZServiceTypeTrader trader;
    return &trader;
}

ZService::List ZServiceTypeTrader::query(const QString& serviceType, const QString& constraint) const
{
    ZService::List result;
    if (!constraint.trimmed().isEmpty())
        return result;
    for (const ZService::Ptr& service : m_services) {
        if (service->hasServiceType(serviceType))
            result << service;
    }
    return result;
}

void ZServiceTypeTrader::registerService(const ZService::Ptr& service)
{
    if (service)
        m_services << service;
}

void ZServiceTypeTrader::unregisterAll()
{
    m_services.clear();
}

ZMimeTypeTrader* ZMimeTypeTrader::self()
{
    static ZMimeTypeTrader trader;
    return &trader;
}

ZService::List ZMimeTypeTrader::query(
    const QString& mimeType, const QString& serviceType, const QString& constraint) const
{
    ZService::List result;
    const ZService::List candidates = ZServiceTypeTrader::self()->query(serviceType, constraint);
    for (const ZService::Ptr& service : candidates) {
        if (service->property(QStringLiteral("MimeType")).toStringList().contains(mimeType))
            result << service;
    }
    return result;
}
