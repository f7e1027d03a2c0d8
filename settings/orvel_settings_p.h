#ifndef ORVEL_SETTINGS_ORVEL_SETTINGS_P_H
#define ORVEL_SETTINGS_ORVEL_SETTINGS_P_H

#include "settings/orvel_settings.h"
#include "settings/url_rule_set.h"

#include <QMap>
#include <QObject>
#include <QUrl>

class ZJob;

namespace orvel {
// The family of the fixed slot when the platform names no fixed-pitch font, from the font system's
// answer for monospace: that family when its glyphs have one advance, else the first fixed-pitch
// scalable family installed (and the answer when there is none).
QString fixedFamilyFor(const QString& monospace);
// Whether the family is installed and every printable ASCII character of it has the advance of
// the space.
bool hasOneAdvance(const QString& family);
} // namespace orvel

struct OrvelSettingsData {
    // One bit each in the flag word.
    enum Flag : quint32 {
        ChangeCursor = 1u << 0,
        OpenMiddleClick = 1u << 1,
        UnderlineLink = 1u << 2,
        HoverLink = 1u << 3,
        JavaScriptDebug = 1u << 4,
        JavaScriptErrorReporting = 1u << 5,
        AutoLoadImages = 1u << 6,
        UnfinishedImageFrame = 1u << 7,
        FormCompletion = 1u << 8,
        AutoDelayedActions = 1u << 9,
        JsErrorsEnabled = 1u << 10,
        FollowSystemColors = 1u << 11,
        AllowTabulation = 1u << 12,
        AutoSpellCheck = 1u << 13,
        AdFilterEnabled = 1u << 14,
        HideAdsEnabled = 1u << 15,
        JsPopupBlockerPassivePopup = 1u << 16,
        AccessKeysEnabled = 1u << 17,
    };

    bool flag(Flag f) const { return (flags & f) != 0; }
    void setFlag(Flag f, bool on) { flags = on ? (flags | f) : (flags & ~quint32(f)); }

    quint32 flags = 0;
    ZPerDomainSettings globalPolicy = {};
    int mediumFontSize = 0;
    int minFontSize = 0;
    int maxFormCompletionItems = 0;
    int scriptTimeLimit = 5000;
    OrvelSettings::AnimationPolicy showAnimations = OrvelSettings::AnimateNever;
    OrvelSettings::SmoothScrollPolicy smoothScrolling = OrvelSettings::SmoothScrollNever;
    OrvelSettings::PrefetchPolicy dnsPrefetch = OrvelSettings::PrefetchNever;
    QString encoding;
    QString userStyleSheet;
    QColor textColor;
    QColor baseColor;
    QColor linkColor;
    QColor vLinkColor;
    QMap<QString, ZPerDomainSettings> domainPolicy;
    QStringList fonts;
    // The six slots of readDefaultFonts and the empty seventh; a slot whose bit is set in
    // unresolvedDefaultFonts is empty until its first lookup asks the font system.
    enum { DefaultFontSlots = 6 };
    QStringList defaultFonts;
    quint8 unresolvedDefaultFonts = 0;
    orvel::UrlRuleSet adBlackList;
    orvel::UrlRuleSet adWhiteList;
    QVector<QPair<QString, QChar>> fallbackAccessKeysAssignments;
};

class OrvelSettingsPrivate : public QObject, public OrvelSettingsData {
    Q_OBJECT
public:
    OrvelSettingsPrivate() = default;

    void readFilterSettings(const ZConfigGroup& group);
    void loadRuleFile(const QString& path);
    void addRule(const QString& rule);

    // Where the local copy of a subscribed list lives, or an empty string when the configured
    // name is not a plain file name.
    static QString subscriptionPath(const QString& configuredName);

public Q_SLOTS:
    void adblockFilterResult(ZJob* job);

private:
    void startListDownload(const QUrl& url, const QString& path);
};

#endif
