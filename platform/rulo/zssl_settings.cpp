/*
 * Loads and saves the four warning switches as boolean entries of one config group. load and save
 * must use the same config name, group and entry names, or a saved choice is not found again.
 */
#include "platform/rulo/zssl_settings.h"

#include "platform/zconfig/zconfig_group.h"
#include "platform/zconfig/zshared_config.h"

namespace {

const char s_group[] = "Warnings";

} // namespace

ZSSLSettings::ZSSLSettings(bool readConfig)
{
    if (readConfig)
        load();
}

// Resets only this object, by assigning one built without reading the config; the stored entries
// stay as they are until save().
void ZSSLSettings::defaults()
{
    *this = ZSSLSettings(false);
}

void ZSSLSettings::load()
{
    ZSharedConfig::Ptr config = ZSharedConfig::openConfig(configName(), ZConfig::NoGlobals);
    const ZConfigGroup group = config->group(QLatin1String(s_group));
    // The fallbacks for missing entries repeat the member initialisers in the header; change both
    // together, or defaults() and a load() from an empty config will differ.
    m_warnOnUnencrypted = group.readEntry(QStringLiteral("OnUnencrypted"), true);
    m_warnOnEnter = group.readEntry(QStringLiteral("OnEnter"), false);
    m_warnOnLeave = group.readEntry(QStringLiteral("OnLeave"), true);
    m_warnOnMixed = group.readEntry(QStringLiteral("OnMixed"), true);
}

void ZSSLSettings::save()
{
    ZSharedConfig::Ptr config = ZSharedConfig::openConfig(configName(), ZConfig::NoGlobals);
    ZConfigGroup group = config->group(QLatin1String(s_group));
    group.writeEntry(QStringLiteral("OnUnencrypted"), m_warnOnUnencrypted);
    group.writeEntry(QStringLiteral("OnEnter"), m_warnOnEnter);
    group.writeEntry(QStringLiteral("OnLeave"), m_warnOnLeave);
    group.writeEntry(QStringLiteral("OnMixed"), m_warnOnMixed);
    config->sync();
}
