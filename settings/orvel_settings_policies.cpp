// Per-host policies for scripts, Java applets, plug-ins and script-driven window changes.

#include "settings/orvel_settings.h"

#include "platform/zconfig/zconfig.h"
#include "settings/orvel_logging.h"
#include "settings/orvel_settings_p.h"

#include <set>

namespace {

// The record that applies to an already lower-cased host: its own, else that of the nearest
// listed parent domain (keys with a leading dot cover everything below a domain), else the
// global one.
const ZPerDomainSettings& policyForHost(const OrvelSettingsData* d, const QString& host)
{
    if (host.isEmpty())
        return d->globalPolicy;
    auto it = d->domainPolicy.constFind(host);
    if (it != d->domainPolicy.constEnd())
        return *it;
    QString name = host;
    for (;;) {
        const int dot = name.indexOf(QLatin1Char('.'));
        if (dot < 0)
            break;
        name.remove(0, dot);
        it = d->domainPolicy.constFind(name);
        if (it != d->domainPolicy.constEnd())
            return *it;
        name.remove(0, 1);
    }
    return d->globalPolicy;
}

ZPerDomainSettings& setup_per_domain_policy(OrvelSettingsData* d, const QString& domain)
{
    if (domain.isEmpty())
        qCWarning(orvelLoggingCategory) << "setup_per_domain_policy: domain is empty";
    const QString key = domain.toLower();
    auto it = d->domainPolicy.find(key);
    if (it == d->domainPolicy.end())
        it = d->domainPolicy.insert(key, d->globalPolicy);
    return *it;
}

} // namespace

bool OrvelSettings::isJavaEnabled(const QString& host) const
{
    return policyForHost(d, host.toLower()).javaEnabled;
}

bool OrvelSettings::isJavaScriptEnabled(const QString& host) const
{
    return policyForHost(d, host.toLower()).javaScriptEnabled;
}

bool OrvelSettings::isPluginsEnabled(const QString& host) const
{
    return policyForHost(d, host.toLower()).pluginsEnabled;
}

OrvelSettings::WindowOpenRule OrvelSettings::windowOpenPolicy(const QString& host) const
{
    return WindowOpenRule(policyForHost(d, host.toLower()).windowOpenPolicy);
}

OrvelSettings::WindowChangeRule OrvelSettings::windowMovePolicy(const QString& host) const
{
    return WindowChangeRule(policyForHost(d, host.toLower()).windowMovePolicy);
}

OrvelSettings::WindowChangeRule OrvelSettings::windowResizePolicy(const QString& host) const
{
    return WindowChangeRule(policyForHost(d, host.toLower()).windowResizePolicy);
}

OrvelSettings::WindowChangeRule OrvelSettings::windowStatusPolicy(const QString& host) const
{
    return WindowChangeRule(policyForHost(d, host.toLower()).windowStatusPolicy);
}

OrvelSettings::WindowChangeRule OrvelSettings::windowFocusPolicy(const QString& host) const
{
    return WindowChangeRule(policyForHost(d, host.toLower()).windowFocusPolicy);
}

void OrvelSettings::readDomainSettings(const ZConfigGroup& group, bool reset, bool global, ZPerDomainSettings& record)
{
    const QString javaPrefix = global ? QString() : QStringLiteral("java.");
    const QString scriptPrefix = global ? QString() : QStringLiteral("javascript.");
    const QString pluginsPrefix = global ? QString() : QStringLiteral("plugins.");
    const ZPerDomainSettings& globalRecord = d->globalPolicy;

    // Read the key when this is the first pass over the global record or the group has it; a
    // domain that lacks it follows the global record; the global record keeps its value.
    auto decide = [&](const QString& key) {
        if ((reset && global) || group.hasKey(key))
            return 1;
        return global ? 0 : -1;
    };

    QString key = javaPrefix + QLatin1String("EnableJava");
    switch (decide(key)) {
    case 1:
        record.javaEnabled = group.readEntry(key, false);
        break;
    case -1:
        record.javaEnabled = globalRecord.javaEnabled;
        break;
    }
    key = pluginsPrefix + QLatin1String("EnablePlugins");
    switch (decide(key)) {
    case 1:
        record.pluginsEnabled = group.readEntry(key, true);
        break;
    case -1:
        record.pluginsEnabled = globalRecord.pluginsEnabled;
        break;
    }
    key = scriptPrefix + QLatin1String("EnableJavaScript");
    switch (decide(key)) {
    case 1:
        record.javaScriptEnabled = group.readEntry(key, true);
        break;
    case -1:
        record.javaScriptEnabled = globalRecord.javaScriptEnabled;
        break;
    }
    key = scriptPrefix + QLatin1String("WindowOpenPolicy");
    switch (decide(key)) {
    case 1:
        record.windowOpenPolicy = group.readEntry(key, 3u) & 3u;
        break;
    case -1:
        record.windowOpenPolicy = globalRecord.windowOpenPolicy;
        break;
    }
    key = scriptPrefix + QLatin1String("WindowMovePolicy");
    switch (decide(key)) {
    case 1:
        record.windowMovePolicy = group.readEntry(key, 0u) & 1u;
        break;
    case -1:
        record.windowMovePolicy = globalRecord.windowMovePolicy;
        break;
    }
    key = scriptPrefix + QLatin1String("WindowResizePolicy");
    switch (decide(key)) {
    case 1:
        record.windowResizePolicy = group.readEntry(key, 0u) & 1u;
        break;
    case -1:
        record.windowResizePolicy = globalRecord.windowResizePolicy;
        break;
    }
    key = scriptPrefix + QLatin1String("WindowStatusPolicy");
    switch (decide(key)) {
    case 1:
        record.windowStatusPolicy = group.readEntry(key, 0u) & 1u;
        break;
    case -1:
        record.windowStatusPolicy = globalRecord.windowStatusPolicy;
        break;
    }
    key = scriptPrefix + QLatin1String("WindowFocusPolicy");
    switch (decide(key)) {
    case 1:
        record.windowFocusPolicy = group.readEntry(key, 0u) & 1u;
        break;
    case -1:
        record.windowFocusPolicy = globalRecord.windowFocusPolicy;
        break;
    }
}

void OrvelSettings::readPolicies(ZConfig* config, const ZConfigGroup& group, bool reset)
{
    readDomainSettings(group, reset, true, d->globalPolicy);

    bool checkOldScriptAdvice = true;
    bool checkOldJavaAdvice = true;
    std::set<QString> domains;
    static const char* const domainLists[] = {"ECMADomains", "JavaDomains", "PluginDomains"};
    for (const char* list : domainLists) {
        const QString key = QLatin1String(list);
        if (!reset && !group.hasKey(key))
            continue;
        const QStringList entries = group.readEntry(key, QStringList());
        for (const QString& entry : entries)
            domains.insert(entry.toLower());
        if (key == QLatin1String("ECMADomains"))
            checkOldScriptAdvice = false;
        else if (key == QLatin1String("JavaDomains"))
            checkOldJavaAdvice = false;
    }

    if (reset)
        d->domainPolicy.clear();

    for (const QString& domain : domains) {
        const ZConfigGroup domainGroup = config->group(domain);
        auto it = d->domainPolicy.find(domain);
        if (it == d->domainPolicy.end())
            it = d->domainPolicy.insert(domain, ZPerDomainSettings());
        readDomainSettings(domainGroup, reset, false, *it);
    }

    const ZJavaScriptAdvice Accept = Vessa::HtmlSettingsInterface::JavaScriptAccept;
    bool javaDone = false;
    bool scriptsDone = false;
    QString domain;
    ZJavaScriptAdvice javaAdvice;
    ZJavaScriptAdvice scriptAdvice;

    const QString javaSettings = QStringLiteral("JavaDomainSettings");
    if (checkOldJavaAdvice && (reset || group.hasKey(javaSettings))) {
        const QStringList entries = group.readEntry(javaSettings, QStringList());
        for (const QString& entry : entries) {
            splitDomainAdvice(entry, domain, javaAdvice, scriptAdvice);
            setup_per_domain_policy(d, domain).javaEnabled = javaAdvice == Accept;
        }
        javaDone = true;
    }

    const QString scriptSettings = QStringLiteral("ECMADomainSettings");
    if (checkOldScriptAdvice && (reset || group.hasKey(scriptSettings))) {
        const QStringList entries = group.readEntry(scriptSettings, QStringList());
        for (const QString& entry : entries) {
            splitDomainAdvice(entry, domain, javaAdvice, scriptAdvice);
            setup_per_domain_policy(d, domain).javaScriptEnabled = scriptAdvice == Accept;
        }
        scriptsDone = true;
    }

    const QString combined = QStringLiteral("JavaScriptDomainAdvice");
    if ((reset || group.hasKey(combined)) && (!javaDone || !scriptsDone)
        && (checkOldJavaAdvice || checkOldScriptAdvice)) {
        const QStringList entries = group.readEntry(combined, QStringList());
        for (const QString& entry : entries) {
            splitDomainAdvice(entry, domain, javaAdvice, scriptAdvice);
            ZPerDomainSettings& record = setup_per_domain_policy(d, domain);
            if (!javaDone)
                record.javaEnabled = javaAdvice == Accept;
            if (!scriptsDone)
                record.javaScriptEnabled = scriptAdvice == Accept;
        }
    }
}

OrvelSettings::ZJavaScriptAdvice OrvelSettings::strToAdvice(const QString& text)
{
    return Vessa::HtmlSettingsInterface::textToJavascriptAdvice(text);
}

QString OrvelSettings::adviceToStr(ZJavaScriptAdvice advice)
{
    return Vessa::HtmlSettingsInterface::javascriptAdviceToText(advice);
}

void OrvelSettings::splitDomainAdvice(
    const QString& entry, QString& domain, ZJavaScriptAdvice& javaAdvice, ZJavaScriptAdvice& javaScriptAdvice)
{
    ZJavaScriptAdvice java = Vessa::HtmlSettingsInterface::JavaScriptDunno;
    ZJavaScriptAdvice script = Vessa::HtmlSettingsInterface::JavaScriptDunno;
    Vessa::HtmlSettingsInterface::splitDomainAdvice(entry, domain, java, script);
    javaAdvice = java;
    javaScriptAdvice = script;
}
