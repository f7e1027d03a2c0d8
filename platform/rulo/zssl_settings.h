#ifndef ORVEL_PLATFORM_RULO_ZSSL_SETTINGS_H
#define ORVEL_PLATFORM_RULO_ZSSL_SETTINGS_H

#include <QString>

// The user's encryption warnings, kept in "cryptodefaults" (group "Warnings"): whether to warn
// before data leaves unencrypted, when entering and leaving secure sites, and on mixed pages.
class ZSSLSettings {
public:
    // Without readConfig the defaults are used until load().
    explicit ZSSLSettings(bool readConfig = true);

    void load();
    void save();
    void defaults();

    bool warnOnUnencrypted() const { return m_warnOnUnencrypted; }
    void setWarnOnUnencrypted(bool warn) { m_warnOnUnencrypted = warn; }
    bool warnOnEnter() const { return m_warnOnEnter; }
    void setWarnOnEnter(bool warn) { m_warnOnEnter = warn; }
    bool warnOnLeave() const { return m_warnOnLeave; }
    void setWarnOnLeave(bool warn) { m_warnOnLeave = warn; }
    bool warnOnMixed() const { return m_warnOnMixed; }
    void setWarnOnMixed(bool warn) { m_warnOnMixed = warn; }

    static QString configName() { return QStringLiteral("cryptodefaults"); }

private:
    bool m_warnOnUnencrypted = true;
    bool m_warnOnEnter = false;
    bool m_warnOnLeave = true;
    bool m_warnOnMixed = true;
};

#endif
