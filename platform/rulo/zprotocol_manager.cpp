/*
 * Keeps the transfer settings in one object that the whole process shares. Getters and setters
 * reach it through settings(), and host names are lowercased both when stored and when looked up,
 * so Example.org and example.org share an entry.
 */
#include "platform/rulo/zprotocol_manager.h"

#include <QHash>

namespace {

// "compatible" keeps scripts in the engine's native mode (they look for it in the agent).
const char builtinUserAgent[] = "Mozilla/5.0 (compatible; Orvel/0.1; X11; Linux)";

struct ProtocolSettings {
    Rulo::CacheControl cacheControl = Rulo::CC_Verify;
    QString defaultAgent = QLatin1String(builtinUserAgent);
    QHash<QString, QString> agentsByHost;
};

ProtocolSettings& settings()
{
    // Created on first use, so callers do not depend on the order in which static objects are
    // initialised.
    static ProtocolSettings instance;
    return instance;
}

// Only characters that can go into a header line unchanged.
bool isValidAgent(const QString& agent)
{
    // Refusing control characters keeps a line break in the agent from starting another header
    // line.
    for (const QChar c : agent) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

} // namespace

Rulo::CacheControl ZProtocolManager::cacheControl()
{
    return settings().cacheControl;
}

void ZProtocolManager::setCacheControl(Rulo::CacheControl policy)
{
    settings().cacheControl = policy;
}

QString ZProtocolManager::userAgentForHost(const QString& host)
{
    const ProtocolSettings& s = settings();
    const auto it = s.agentsByHost.constFind(host.toLower());
    return it != s.agentsByHost.constEnd() ? it.value() : s.defaultAgent;
}

QString ZProtocolManager::defaultUserAgent()
{
    return settings().defaultAgent;
}

void ZProtocolManager::setUserAgentForHost(const QString& host, const QString& userAgent)
{
    // An agent that fails the check is ignored, and the host keeps the entry it had.
    if (userAgent.isEmpty())
        settings().agentsByHost.remove(host.toLower());
    else if (isValidAgent(userAgent))
        settings().agentsByHost.insert(host.toLower(), userAgent);
}

void ZProtocolManager::setDefaultUserAgent(const QString& userAgent)
{
    if (userAgent.isEmpty())
        settings().defaultAgent = QLatin1String(builtinUserAgent);
    else if (isValidAgent(userAgent))
        settings().defaultAgent = userAgent;
}
