#ifndef ORVEL_PLATFORM_ZSERVICE_ZSERVICE_TYPE_TRADER_H
#define ORVEL_PLATFORM_ZSERVICE_ZSERVICE_TYPE_TRADER_H

#include "platform/zservice/zservice.h"

// Answers which services offer a service type. This system has no desktop service registry,
// so the trader knows only the services registered with it at run time (by a host, or by a
// test); by default every query answers an empty list.
class ZServiceTypeTrader {
public:
    static ZServiceTypeTrader* self();

    // The registered services of the type, in registration order. Constraint expressions are
    // not evaluated: a query with a constraint answers nothing rather than too much.
    ZService::List query(const QString& serviceType, const QString& constraint = QString()) const;

    void registerService(const ZService::Ptr& service);
    void unregisterAll();

private:
    ZServiceTypeTrader() = default;
    friend class ZMimeTypeTrader;

    ZService::List m_services;
};

// Answers which services handle a MIME type: registered services of the service type whose
// "MimeType" property (a string list) names the type.
class ZMimeTypeTrader {
public:
    static ZMimeTypeTrader* self();

    ZService::List query(const QString& mimeType, const QString& serviceType = QStringLiteral("Application"),
        const QString& constraint = QString()) const;

private:
    ZMimeTypeTrader() = default;
};

#endif
