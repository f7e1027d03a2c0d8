#ifndef ORVEL_PLATFORM_ZSERVICE_ZSERVICE_TYPE_TRADER_H
#define ORVEL_PLATFORM_ZSERVICE_ZSERVICE_TYPE_TRADER_H

#include "platform/zservice/zservice.h"

// Answers which services offer a service type. This system has no desktop service registry; the
// trader knows:
// - the engine's own component "orvel" (service types "Vessa/ReadOnlyPart" and "Browser/View",
//   for HTML, XHTML, XML and SVG), always first;
// - the search providers, read at each query from the "*.desktop" files in
//   "zservices5/searchproviders" under the generic data folders (the user's copy of a file wins);
// - services registered at run time (by a host, or by a test), in registration order.
//
// The only constraint understood is DesktopEntryName == 'name' (a backslash escapes a quote or a
// backslash inside the name). Any other constraint matches nothing, so that a query never
// answers more than was asked for.
class ZServiceTypeTrader {
public:
    static ZServiceTypeTrader* self();

    ZService::List query(const QString& serviceType, const QString& constraint = QString()) const;

    void registerService(const ZService::Ptr& service);
    // Forgets the registered services; the built-in component and the provider files stay.
    void unregisterAll();

    // The constraint that selects the service with this desktop-entry name, quotes escaped.
    static QString desktopEntryNameConstraint(const QString& desktopEntryName);
    // Whether the service meets the constraint; an empty constraint is met by every service.
    static bool matchesConstraint(const ZService::Ptr& service, const QString& constraint);

    // The engine's own component.
    static ZService::Ptr orvelComponent();

private:
    ZServiceTypeTrader() = default;

    ZService::List m_services;
};

// Answers which services handle a MIME type: services of the service type whose "MimeType"
// property (a string list) names the type.
class ZMimeTypeTrader {
public:
    static ZMimeTypeTrader* self();

    ZService::List query(const QString& mimeType, const QString& serviceType = QStringLiteral("Application"),
        const QString& constraint = QString()) const;

private:
    ZMimeTypeTrader() = default;
};

#endif
