/*
 * Gathers candidate services from the built-in component, the search provider files and the
 * run-time list, then filters them by service type and constraint. The MIME type trader has no
 * list of its own: it asks the service type trader and narrows that answer by the "MimeType"
 * property. Both are single objects reached through self(), so a registered service is seen by
 * every later query.
 */
#include "platform/zservice/zservice_type_trader.h"

#include "platform/zconfig/zconfig.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

namespace {

const QLatin1String searchProviderType("SearchProvider");

// Folders and files are read afresh on each call, so edits to the files take effect at the next
// query.
ZService::List searchProviders()
{
    ZService::List providers;
    QSet<QString> seen;
    const QStringList folders = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
        QStringLiteral("zservices5/searchproviders"), QStandardPaths::LocateDirectory);
    for (const QString& folder : folders) {
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            // The user's folder comes first, so its copy hides the system one of the same name.
            if (seen.contains(file))
                continue;
            // Marked as seen before its type is checked, so a user's file that does not list the
            // SearchProvider type still hides the system file of that name.
            seen.insert(file);
            ZConfig config(folder + QLatin1Char('/') + file, ZConfig::SimpleConfig);
            const ZConfigGroup entry = config.group(QStringLiteral("Desktop Entry"));
            const QStringList types = entry.readEntry(QStringLiteral("ServiceTypes"), QStringList());
            if (!types.contains(searchProviderType))
                continue;
            QVariantMap properties;
            properties.insert(QStringLiteral("Keys"), entry.readEntry(QStringLiteral("Keys"), QStringList()));
            properties.insert(QStringLiteral("Query"), entry.readEntry(QStringLiteral("Query"), QString()));
            properties.insert(QStringLiteral("Icon"), entry.readEntry(QStringLiteral("Icon"), QString()));
            ZService::Ptr provider(
                new ZService(entry.readEntry(QStringLiteral("Name"), QString()), QString(), types, properties));
            // A provider has no library to derive a name from, so it is set here: "wiki.desktop"
            // gives "wiki". The case of the file name is kept.
            provider->setDesktopEntryName(QFileInfo(file).completeBaseName());
            providers << provider;
        }
    }
    return providers;
}

// The name of a DesktopEntryName == '...' constraint, unescaped; false for anything else.
bool desktopEntryNameOf(const QString& constraint, QString* name)
{
    // The whole text must match, and a quote inside the name counts only after a backslash, so a
    // second condition after the closing quote makes the match fail.
    static const QRegularExpression form(QStringLiteral(R"(^\s*DesktopEntryName\s*==\s*'((?:[^'\\]|\\.)*)'\s*$)"));
    const QRegularExpressionMatch match = form.match(constraint);
    if (!match.hasMatch())
        return false;
    const QString quoted = match.captured(1);
    name->clear();
    for (int i = 0; i < quoted.size(); ++i) {
        // The backslash is skipped and the character after it is taken as it is: a\'b becomes a'b.
        if (quoted.at(i) == QLatin1Char('\\') && i + 1 < quoted.size())
            ++i;
        name->append(quoted.at(i));
    }
    return true;
}

} // namespace

ZServiceTypeTrader* ZServiceTypeTrader::self()
{
    static ZServiceTypeTrader trader;
    return &trader;
}

ZService::Ptr ZServiceTypeTrader::orvelComponent()
{
    // Without a set desktop-entry name, the component answers "orvel", taken from its library.
    // Every caller shares this one object, so a change made through the pointer is seen by all.
    static const ZService::Ptr component(new ZService(QStringLiteral("orvel"), QStringLiteral("orvel"),
        {QStringLiteral("Vessa/ReadOnlyPart"), QStringLiteral("Browser/View")},
        {{QStringLiteral("MimeType"),
            QStringList {QStringLiteral("text/html"), QStringLiteral("application/xhtml+xml"),
                QStringLiteral("text/xml"), QStringLiteral("application/xml"), QStringLiteral("image/svg+xml")}}}));
    return component;
}

ZService::List ZServiceTypeTrader::query(const QString& serviceType, const QString& constraint) const
{
    ZService::List candidates {orvelComponent()};
    // The disk is read only when search providers are asked for.
    if (serviceType == searchProviderType)
        candidates << searchProviders();
    candidates << m_services;

    ZService::List result;
    // The built-in component passes the same filter as the others, so it comes first only where it
    // offers the type and meets the constraint.
    for (const ZService::Ptr& service : qAsConst(candidates)) {
        if (service->hasServiceType(serviceType) && matchesConstraint(service, constraint))
            result << service;
    }
    return result;
}

void ZServiceTypeTrader::registerService(const ZService::Ptr& service)
{
    // A null pointer is ignored. Duplicates are not checked for, so a service registered twice is
    // answered twice.
    if (service)
        m_services << service;
}

void ZServiceTypeTrader::unregisterAll()
{
    m_services.clear();
}

QString ZServiceTypeTrader::desktopEntryNameConstraint(const QString& desktopEntryName)
{
    QString escaped = desktopEntryName;
    // Backslashes must be doubled before quotes are escaped. In the other order a'b would turn
    // into a\\'b, where the pair reads as one backslash and the quote ends the name early.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QStringLiteral("DesktopEntryName == '%1'").arg(escaped);
}

bool ZServiceTypeTrader::matchesConstraint(const ZService::Ptr& service, const QString& constraint)
{
    if (!service)
        return false;
    // A constraint of blanks alone counts as empty.
    if (constraint.trimmed().isEmpty())
        return true;
    QString name;
    // The name comparison is case-sensitive, while names derived from a library are in lower case.
    return desktopEntryNameOf(constraint, &name) && service->desktopEntryName() == name;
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
        // The type must be listed literally; there are no wildcards or parent types. A service
        // without the property gives an empty list and is left out. With the default service type
        // "Application" the built-in component does not appear, as it does not offer that type.
        if (service->property(QStringLiteral("MimeType")).toStringList().contains(mimeType))
            result << service;
    }
    return result;
}
