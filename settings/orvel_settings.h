#ifndef ORVEL_SETTINGS_ORVEL_SETTINGS_H
#define ORVEL_SETTINGS_ORVEL_SETTINGS_H

#include "core/orvel_export.h"
#include "platform/vessa/html_settings_interface.h"

#include <QChar>
#include <QColor>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class ZConfig;
class ZConfigGroup;
class OrvelSettingsPrivate;
struct OrvelSettingsData;

// The policy of one host, packed into 16 bits.
struct ZPerDomainSettings {
    quint16 javaEnabled : 1;
    quint16 javaScriptEnabled : 1;
    quint16 pluginsEnabled : 1;
    quint16 windowOpenPolicy : 2; // OrvelSettings::WindowOpenRule
    quint16 windowStatusPolicy : 1; // OrvelSettings::WindowChangeRule
    quint16 windowFocusPolicy : 1;
    quint16 windowMovePolicy : 1;
    quint16 windowResizePolicy : 1;
    quint16 unused : 7;
};
static_assert(sizeof(ZPerDomainSettings) == 2, "a domain policy is a 16-bit record");

// The engine's settings: fonts, link look and behaviour, images, scrolling, prefetching, forms,
// script error reporting, access keys, the ad filter and the per-host policies. One shared
// default instance lives in the registry; every component keeps its own copy.
class ORVEL_EXPORT OrvelSettings {
public:
    enum AnimationPolicy { AnimateNever = 0, AnimateOnce = 1, AnimateAlways = 2 };
    enum SmoothScrollPolicy { SmoothScrollNever = 0, SmoothScrollWhenEfficient = 1, SmoothScrollAlways = 2 };
    enum PrefetchPolicy { PrefetchNever = 0, PrefetchWwwAndSecondLevel = 1, PrefetchAlways = 2 };
    enum WindowOpenRule { OpenAllow = 0, OpenAsk = 1, OpenDeny = 2, OpenOnUserAction = 3 };
    enum WindowChangeRule { ChangeAllow = 0, ChangeIgnore = 1 };
    // The advice values of the older per-domain lists; only accept enables anything.
    using ZJavaScriptAdvice = Vessa::HtmlSettingsInterface::JavaScriptAdvice;

    OrvelSettings();
    OrvelSettings(const OrvelSettings& other);
    OrvelSettings& operator=(const OrvelSettings&) = delete;
    virtual ~OrvelSettings();

    // Reads the engine's file "orvelrc", then the host application's configuration on top.
    void init();
    // Reads one configuration. With reset every key is read and absent keys take their
    // defaults; without it most keys are read only when present.
    void init(ZConfig* config, bool reset);

    // Links and navigation.
    bool changeCursor() const;
    bool underlineLink() const;
    bool hoverLink() const;
    bool isOpenMiddleClickEnabled() const;
    bool isBackRightClickEnabled() const;
    bool accessKeysEnabled() const;
    bool allowTabulation() const;

    // Ad filter.
    bool isAdFilterEnabled() const;
    bool isHideAdsEnabled() const;
    bool isAdFiltered(const QString& url) const;
    QString adFilteredBy(const QString& url, bool* isWhiteListed = nullptr) const;
    void addAdFilter(const QString& url);

    // Scripts and plug-ins, per host.
    bool isJavaScriptDebugEnabled(const QString& host = QString()) const;
    bool isJavaScriptErrorReportingEnabled(const QString& host = QString()) const;
    bool isJavaEnabled(const QString& host = QString()) const;
    bool isJavaScriptEnabled(const QString& host = QString()) const;
    bool isPluginsEnabled(const QString& host = QString()) const;
    WindowOpenRule windowOpenPolicy(const QString& host = QString()) const;
    WindowChangeRule windowMovePolicy(const QString& host = QString()) const;
    WindowChangeRule windowResizePolicy(const QString& host = QString()) const;
    WindowChangeRule windowStatusPolicy(const QString& host = QString()) const;
    WindowChangeRule windowFocusPolicy(const QString& host = QString()) const;

    static ZJavaScriptAdvice strToAdvice(const QString& text);
    static QString adviceToStr(ZJavaScriptAdvice advice);
    static void splitDomainAdvice(
        const QString& entry, QString& domain, ZJavaScriptAdvice& javaAdvice, ZJavaScriptAdvice& javaScriptAdvice);
    void readDomainSettings(const ZConfigGroup& group, bool reset, bool global, ZPerDomainSettings& record);

    // Fonts.
    int mediumFontSize() const;
    int minFontSize() const;
    QString stdFontName() const;
    QString fixedFontName() const;
    QString serifFontName() const;
    QString sansSerifFontName() const;
    QString cursiveFontName() const;
    QString fantasyFontName() const;
    QString lookupFont(int i) const;
    void setStdFontName(const QString& name);
    void setFixedFontName(const QString& name);
    void setSerifFontName(const QString& name);
    void setSansSerifFontName(const QString& name);
    void setCursiveFontName(const QString& name);
    void setFantasyFontName(const QString& name);
    static const QString& availableFamilies();

    // Colours and style.
    const QString& encoding() const;
    QString userStyleSheet() const;
    const QColor& textColor() const;
    const QColor& baseColor() const;
    const QColor& linkColor() const;
    const QColor& vLinkColor() const;
    bool followSystemColors() const;
    QString settingsToCSS() const;

    // Images, scrolling, prefetching.
    bool autoLoadImages() const;
    bool unfinishedImageFrame() const;
    AnimationPolicy showAnimations() const;
    SmoothScrollPolicy smoothScrolling() const;
    PrefetchPolicy dnsPrefetch() const;

    // Forms, scripts and editing.
    bool isFormCompletionEnabled() const;
    int maxFormCompletionItems() const;
    bool isAutoDelayedActionsEnabled() const;
    bool jsErrorsEnabled() const;
    void setJSErrorsEnabled(bool enabled);
    bool jsPopupBlockerPassivePopup() const;
    // Milliseconds of busy time a script evaluation or listener call may take before the user is asked
    // whether to stop it; 5000 unless configured. The limit cannot be switched off.
    int scriptTimeLimit() const;
    void setJSPopupBlockerPassivePopup(bool enabled);
    bool autoSpellCheck() const;
    QVector<QPair<QString, QChar>> fallbackAccessKeysAssignments() const;

    // Cache of the installed families; deleted by the registry's tear-down.
    static QString* avFamilies;

private:
    friend class OrvelGlobal;
    void readPolicies(ZConfig* config, const ZConfigGroup& group, bool reset);

    OrvelSettingsPrivate* const d;
};

#endif
