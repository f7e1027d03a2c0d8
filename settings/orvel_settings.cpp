/*
 * Loads the engine's settings and answers questions about them. Construction reads two
 * configurations into one data object: first the engine's own orvelrc, with defaults for absent
 * keys, then the host program's configuration, which overrides what it holds. The getters work on
 * that data without going back to the files, while two of the setters also write to the host's
 * configuration. A font slot is looked up in the list of chosen fonts first and then in the
 * default slots, which are filled on first use. settingsToCSS turns the link settings into style
 * rules.
 */
#include "settings/orvel_settings.h"

#include "platform/zconfig/zconfig.h"
#include "platform/zconfig/zshared_config.h"
#include "settings/orvel_settings_p.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>

using Data = OrvelSettingsData;

// Comma-delimited list cached by availableFamilies() and shared by all instances. OrvelGlobal
// deletes it and sets it to null at tear-down, after which a new request builds it again.
QString* OrvelSettings::avFamilies = nullptr;

namespace {

// The family the font system settles on for a request of this name.
QString resolvedFamily(const QString& family)
{
    // -1 leaves size and weight at their defaults. QFontInfo reports the font that was matched and
    // not the name asked for, so an alias such as Serif comes back as a real family.
    const QFont font(family, -1, -1, false);
    return QFontInfo(font).family();
}

// The platform's fixed font, when it is one: without a platform theme (offscreen, minimal) the
// "fixed" system font is the general one, and monospace text would come out proportional. Next the
// font system's answer for monospace (orvel::fixedFamilyFor).
QString systemFixedFamily()
{
    const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (QFontInfo(system).fixedPitch())
        return system.family();
    QFont font(QStringLiteral("Monospace"));
    // The hint and the fixed-pitch request steer the match toward a typewriter face when no family
    // is called Monospace.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return orvel::fixedFamilyFor(QFontInfo(font).family());
}

// In the first pass every key is read, with its default when absent; in the second pass only
// keys the host configuration actually holds.
bool shouldRead(const ZConfigGroup& group, const QString& key, bool reset)
{
    return reset || group.hasKey(key);
}

// aDefault matters in the first pass, where the key may be absent. In the host pass an absent key
// leaves the flag as it was; readInt and readColor treat their targets the same way.
void readFlag(Data* d, const ZConfigGroup& group, const char* key, bool aDefault, Data::Flag flag, bool reset)
{
    const QString name = QLatin1String(key);
    if (shouldRead(group, name, reset))
        d->setFlag(flag, group.readEntry(name, aDefault));
}

void readInt(const ZConfigGroup& group, const char* key, int aDefault, int* target, bool reset)
{
    const QString name = QLatin1String(key);
    if (shouldRead(group, name, reset))
        *target = group.readEntry(name, aDefault);
}

void readColor(const ZConfigGroup& group, const char* key, const QColor& aDefault, QColor* target, bool reset)
{
    const QString name = QLatin1String(key);
    if (shouldRead(group, name, reset))
        *target = group.readEntry(name, aDefault);
}

// Case does not matter: "LoopOnce" gives AnimateOnce. Empty or unknown text gives AnimateAlways,
// which is also how an absent ShowAnimations key gets its default.
OrvelSettings::AnimationPolicy animationPolicy(const QString& text)
{
    const QString value = text.toLower();
    if (value == QLatin1String("disabled"))
        return OrvelSettings::AnimateNever;
    if (value == QLatin1String("looponce"))
        return OrvelSettings::AnimateOnce;
    return OrvelSettings::AnimateAlways;
}

// Unknown text gives SmoothScrollAlways, whereas the caller reads an absent key as
// "whenefficient", so the two cases end differently.
OrvelSettings::SmoothScrollPolicy smoothScrollPolicy(const QString& text)
{
    const QString value = text.toLower();
    if (value == QLatin1String("disabled"))
        return OrvelSettings::SmoothScrollNever;
    if (value == QLatin1String("whenefficient"))
        return OrvelSettings::SmoothScrollWhenEfficient;
    return OrvelSettings::SmoothScrollAlways;
}

// Unknown text switches prefetching off, while the caller turns an absent key into "Enabled",
// which gives PrefetchAlways.
OrvelSettings::PrefetchPolicy prefetchPolicy(const QString& text)
{
    const QString value = text.toLower();
    if (value == QLatin1String("enabled"))
        return OrvelSettings::PrefetchAlways;
    if (value == QLatin1String("onlywwwandsld"))
        return OrvelSettings::PrefetchWwwAndSecondLevel;
    return OrvelSettings::PrefetchNever;
}

// The keys of the default font slots, in slot order.
const char* const s_defaultFontKeys[Data::DefaultFontSlots]
    = {"StandardFont", "FixedFont", "SerifFont", "SansSerifFont", "CursiveFont", "FantasyFont"};

// A configured family is taken as it is; a slot without one gets the font system's answer, asked
// only when the slot is first looked up: each answer is a font match (the first one sets the font
// system up), and most pages use two or three of the slots, or none when their style names
// installed families.
void readDefaultFonts(Data* d, const ZConfigGroup& group)
{
    // List and bit mask are rebuilt together: bit n set means that slot n holds an empty
    // placeholder which lookupFont has still to fill. With only FixedFont configured, bits 0 and 2
    // to 5 are set, which makes 61.
    d->defaultFonts.clear();
    d->unresolvedDefaultFonts = 0;
    for (int slot = 0; slot < Data::DefaultFontSlots; ++slot) {
        const QString key = QLatin1String(s_defaultFontKeys[slot]);
        if (group.hasKey(key)) {
            d->defaultFonts << group.readEntry(key, QString());
        } else {
            d->defaultFonts << QString();
            d->unresolvedDefaultFonts |= 1u << slot;
        }
    }
    // Sits right behind the real slots, so lookupFont(DefaultFontSlots) answers "0" when the Fonts
    // list has no name at that index.
    d->defaultFonts << QStringLiteral("0"); // the slot without a font
}

// The case numbers follow the order of s_defaultFontKeys, and the two must change together.
// lookupFont stores the answer, so the font match is not repeated for the same slot.
QString systemDefaultFamily(int slot)
{
    switch (slot) {
    case 0:
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    case 1:
        return systemFixedFamily();
    case 2:
        return resolvedFamily(QStringLiteral("Serif"));
    case 3:
        return resolvedFamily(QStringLiteral("Sans Serif"));
    case 4:
        return resolvedFamily(QStringLiteral("Cursive"));
    case 5:
        return resolvedFamily(QStringLiteral("Fantasy"));
    }
    return QString();
}

// An entry is one key character, a colon and a text: "1:Home" is stored as the pair (Home, 1).
// Entries without a colon in second place, or with nothing after it such as "1:", are skipped. The
// old list is replaced, not extended.
void readFallbackAccessKeys(Data* d, const QStringList& entries)
{
    d->fallbackAccessKeysAssignments.clear();
    for (const QString& entry : entries) {
        if (entry.size() >= 3 && entry.at(1) == QLatin1Char(':'))
            d->fallbackAccessKeysAssignments.append(qMakePair(entry.mid(2), entry.at(0)));
    }
}

void readHtmlSettings(Data* d, const ZConfigGroup& group, bool reset)
{
    // The default slots come from the first pass alone; a host configuration changes fonts through
    // the Fonts list below.
    if (reset)
        readDefaultFonts(d, group);

    readInt(group, "MinimumFontSize", 7, &d->minFontSize, reset);
    readInt(group, "MediumFontSize", 12, &d->mediumFontSize, reset);

    // The list is replaced as a whole in each pass that gets here. Names are resolved at once to
    // the family the font system uses; empty ones stay empty, because lookupFont takes them as
    // slots without a choice.
    d->fonts = group.readEntry(QStringLiteral("Fonts"), QStringList());
    for (QString& family : d->fonts) {
        if (!family.isEmpty())
            family = resolvedFamily(family);
    }

    if (shouldRead(group, QStringLiteral("DefaultEncoding"), reset))
        d->encoding = group.readEntry(QStringLiteral("DefaultEncoding"), QString());

    readFlag(d, group, "ChangeCursor", true, Data::ChangeCursor, reset);
    readFlag(d, group, "UnderlineLinks", true, Data::UnderlineLink, reset);
    // Read after UnderlineLinks because it wins: with both keys true, HoverLink ends up on and
    // UnderlineLink off, so links are underlined only under the pointer.
    if (shouldRead(group, QStringLiteral("HoverLinks"), reset)) {
        const bool hover = group.readEntry(QStringLiteral("HoverLinks"), false);
        d->setFlag(Data::HoverLink, hover);
        if (hover)
            d->setFlag(Data::UnderlineLink, false);
    }
    readFlag(d, group, "AllowTabulation", false, Data::AllowTabulation, reset);
    readFlag(d, group, "AutoSpellCheck", true, Data::AutoSpellCheck, reset);
    readFlag(d, group, "AutoLoadImages", true, Data::AutoLoadImages, reset);
    readFlag(d, group, "UnfinishedImageFrame", true, Data::UnfinishedImageFrame, reset);

    if (shouldRead(group, QStringLiteral("ShowAnimations"), reset))
        d->showAnimations = animationPolicy(group.readEntry(QStringLiteral("ShowAnimations"), QString()));
    if (shouldRead(group, QStringLiteral("SmoothScrolling"), reset))
        d->smoothScrolling
            = smoothScrollPolicy(group.readEntry(QStringLiteral("SmoothScrolling"), QStringLiteral("whenefficient")));
    if (shouldRead(group, QStringLiteral("DNSPrefetch"), reset))
        d->dnsPrefetch = prefetchPolicy(group.readEntry(QStringLiteral("DNSPrefetch"), QStringLiteral("Enabled")));

    // A disabled user style sheet leaves a URL read earlier in place.
    if (group.readEntry(QStringLiteral("UserStyleSheetEnabled"), false)
        && shouldRead(group, QStringLiteral("UserStyleSheet"), reset))
        d->userStyleSheet = group.readEntry(QStringLiteral("UserStyleSheet"), QString());

    // These keys are read in both passes: a host "HTML Settings" group without them sets them back
    // to their defaults.
    d->setFlag(Data::FormCompletion, group.readEntry(QStringLiteral("FormCompletion"), true));
    d->maxFormCompletionItems = group.readEntry(QStringLiteral("MaxFormCompletionItems"), 10);
    d->setFlag(Data::AutoDelayedActions, group.readEntry(QStringLiteral("AutoDelayedActions"), true));
    d->setFlag(Data::JsErrorsEnabled, group.readEntry(QStringLiteral("ReportJSErrors"), true));
    readFallbackAccessKeys(d, group.readEntry(QStringLiteral("FallbackAccessKeysAssignments"), QStringList()));
}

} // namespace

namespace orvel {

// Tells whether the space and the printable ASCII characters of an installed family share one
// width. Other glyphs are not measured, so a family with wider CJK glyphs can still pass.
bool hasOneAdvance(const QString& family)
{
    QFont font(family);
    // At 100 pixels to the em, the tolerance of 0.01 used below is one ten-thousandth of the em,
    // so small differences in width still show.
    font.setPixelSize(100);
    // A family that is not installed measures the fallback the font system puts in its place.
    if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) != 0)
        return false;
    const QFontMetricsF metrics(font);
    // The space sets the width that the other characters must match; a font that reports none for
    // it is turned down.
    const qreal advance = metrics.horizontalAdvance(QLatin1Char(' '));
    if (advance <= 0)
        return false;
    // Runs from 0x21 to 0x7E. One missing glyph or one deviating width, say 58 against 60 for the
    // space, settles the answer as false.
    for (ushort u = 0x21; u < 0x7F; ++u) {
        const QChar c(u);
        if (!metrics.inFont(c) || qAbs(metrics.horizontalAdvance(c) - advance) > 0.01)
            return false;
    }
    return true;
}

QString fixedFamilyFor(const QString& monospace)
{
    // The font database counts a family as fixed-pitch only when every glyph has one advance, and many
    // monospace families hold some wider ones (CJK, symbols): the text set in the fixed slot lines up all
    // the same, and the family is the one the rest of the system shows monospace text in.
    if (!monospace.isEmpty() && hasOneAdvance(monospace))
        return monospace;
    const QFontDatabase database;
    const QStringList families = database.families();
    for (const QString& family : families) {
        // The database's word is not enough: the font that the name resolves to must be
        // fixed-pitch too. That test comes last because it needs a font match.
        if (database.isFixedPitch(family) && database.isSmoothlyScalable(family)
            && QFontInfo(QFont(family)).fixedPitch())
            return family;
    }
    // No fixed family was found, so the caller's name comes back even if it is proportional or
    // empty.
    return monospace;
}

} // namespace orvel

OrvelSettings::OrvelSettings()
    : d(new OrvelSettingsPrivate)
{
    init();
}

// Copies the values as they stand and does not read the configuration again. Only the
// OrvelSettingsData part is assigned, and each object has a private object of its own to delete.
// Default font slots not yet filled stay marked and are filled separately in each copy.
OrvelSettings::OrvelSettings(const OrvelSettings& other)
    : d(new OrvelSettingsPrivate)
{
    static_cast<OrvelSettingsData&>(*d) = static_cast<const OrvelSettingsData&>(*other.d);
}

OrvelSettings::~OrvelSettings()
{
    delete d;
}

// The order matters, since the host pass only changes what the first one filled in. If orvelrc has
// no MediumFontSize, the size is 12 after the first pass; a host value of 14 then replaces it, and
// a host without the key leaves 12.
void OrvelSettings::init()
{
    {
        ZConfig engine(QStringLiteral("orvelrc"), ZConfig::NoGlobals);
        init(&engine, true);
    }
    ZSharedConfig::Ptr host = ZSharedConfig::openConfig();
    if (host)
        init(host.data(), false);
}

// With reset, groups are read even when they do not exist, so that the defaults are applied.
// Without it, a group that the configuration lacks is passed over and the earlier values stay.
void OrvelSettings::init(ZConfig* config, bool reset)
{
    const ZConfigGroup mainView = config->group(QStringLiteral("MainView Settings"));
    if (reset || mainView.exists())
        readFlag(d, mainView, "OpenMiddleClick", true, Data::OpenMiddleClick, reset);

    const ZConfigGroup accessKeys = config->group(QStringLiteral("Access Keys"));
    // There is no test for the key itself: a host group that lacks Enabled sets the flag to true,
    // whatever the first pass read.
    if (reset || accessKeys.exists())
        d->setFlag(Data::AccessKeysEnabled, accessKeys.readEntry(QStringLiteral("Enabled"), true));

    const ZConfigGroup filter = config->group(QStringLiteral("Filter Settings"));
    if (reset || filter.exists()) {
        // AdFilterEnabled is set first because it decides below whether the rules are loaded. A
        // host group replaces the earlier lists and does not add to them; with the filter off,
        // both stay empty.
        d->setFlag(Data::AdFilterEnabled, filter.readEntry(QStringLiteral("Enabled"), false));
        d->setFlag(Data::HideAdsEnabled, filter.readEntry(QStringLiteral("Shrink"), false));
        d->adBlackList.clear();
        d->adWhiteList.clear();
        if (d->flag(Data::AdFilterEnabled))
            d->readFilterSettings(filter);
    }

    const ZConfigGroup html = config->group(QStringLiteral("HTML Settings"));
    if (reset || html.exists())
        readHtmlSettings(d, html, reset);

    // Needs no exists() test: in the host pass readFlag asks for the key, and an absent group
    // holds none.
    readFlag(d, mainView, "FollowSystemColors", false, Data::FollowSystemColors, reset);

    const ZConfigGroup general = config->group(QStringLiteral("General"));
    if (reset || general.exists()) {
        readColor(general, "foreground", Qt::black, &d->textColor, reset);
        readColor(general, "linkColor", Qt::blue, &d->linkColor, reset);
        readColor(general, "visitedLinkColor", Qt::magenta, &d->vLinkColor, reset);
        readColor(general, "background", Qt::white, &d->baseColor, reset);
    }

    const ZConfigGroup scripts = config->group(QStringLiteral("Java/JavaScript Settings"));
    if (reset || scripts.exists()) {
        readFlag(d, scripts, "EnableJavaScriptDebug", false, Data::JavaScriptDebug, reset);
        readFlag(d, scripts, "ReportJavaScriptErrors", false, Data::JavaScriptErrorReporting, reset);
        readFlag(d, scripts, "PopupBlockerPassivePopup", true, Data::JsPopupBlockerPassivePopup, reset);
        // A host entry of 0 first overwrites an engine value of, say, 8000 and then becomes 5000;
        // the engine value does not come back.
        readInt(scripts, "ScriptTimeLimit", 5000, &d->scriptTimeLimit, reset);
        // No value switches the limit off: zero, negative or unreadable entries mean the default.
        if (d->scriptTimeLimit <= 0)
            d->scriptTimeLimit = 5000;
        readPolicies(config, scripts, reset);
    }
}

bool OrvelSettings::changeCursor() const
{
    return d->flag(Data::ChangeCursor);
}

bool OrvelSettings::underlineLink() const
{
    return d->flag(Data::UnderlineLink);
}

bool OrvelSettings::hoverLink() const
{
    return d->flag(Data::HoverLink);
}

bool OrvelSettings::isOpenMiddleClickEnabled() const
{
    return d->flag(Data::OpenMiddleClick);
}

// No configuration key stands behind this answer.
bool OrvelSettings::isBackRightClickEnabled() const
{
    return false;
}

bool OrvelSettings::accessKeysEnabled() const
{
    return d->flag(Data::AccessKeysEnabled);
}

bool OrvelSettings::allowTabulation() const
{
    return d->flag(Data::AllowTabulation);
}

bool OrvelSettings::isAdFilterEnabled() const
{
    return d->flag(Data::AdFilterEnabled);
}

bool OrvelSettings::isHideAdsEnabled() const
{
    return d->flag(Data::HideAdsEnabled);
}

// The argument does not matter: one flag serves every caller. The same holds for error reporting
// below.
bool OrvelSettings::isJavaScriptDebugEnabled(const QString&) const
{
    return d->flag(Data::JavaScriptDebug);
}

bool OrvelSettings::isJavaScriptErrorReportingEnabled(const QString&) const
{
    return d->flag(Data::JavaScriptErrorReporting);
}

int OrvelSettings::mediumFontSize() const
{
    return d->mediumFontSize;
}

int OrvelSettings::minFontSize() const
{
    return d->minFontSize;
}

// The reference points into this object's data, so it is valid only while the object lives and
// shows later changes. The color getters work the same way.
const QString& OrvelSettings::encoding() const
{
    return d->encoding;
}

QString OrvelSettings::userStyleSheet() const
{
    return d->userStyleSheet;
}

const QColor& OrvelSettings::textColor() const
{
    return d->textColor;
}

const QColor& OrvelSettings::baseColor() const
{
    return d->baseColor;
}

const QColor& OrvelSettings::linkColor() const
{
    return d->linkColor;
}

const QColor& OrvelSettings::vLinkColor() const
{
    return d->vLinkColor;
}

bool OrvelSettings::followSystemColors() const
{
    return d->flag(Data::FollowSystemColors);
}

bool OrvelSettings::autoLoadImages() const
{
    return d->flag(Data::AutoLoadImages);
}

bool OrvelSettings::unfinishedImageFrame() const
{
    return d->flag(Data::UnfinishedImageFrame);
}

OrvelSettings::AnimationPolicy OrvelSettings::showAnimations() const
{
    return d->showAnimations;
}

OrvelSettings::SmoothScrollPolicy OrvelSettings::smoothScrolling() const
{
    return d->smoothScrolling;
}

OrvelSettings::PrefetchPolicy OrvelSettings::dnsPrefetch() const
{
    return d->dnsPrefetch;
}

bool OrvelSettings::isFormCompletionEnabled() const
{
    return d->flag(Data::FormCompletion);
}

int OrvelSettings::maxFormCompletionItems() const
{
    return d->maxFormCompletionItems;
}

bool OrvelSettings::isAutoDelayedActionsEnabled() const
{
    return d->flag(Data::AutoDelayedActions);
}

bool OrvelSettings::jsErrorsEnabled() const
{
    return d->flag(Data::JsErrorsEnabled);
}

// Changes this object and stores the value in the host's configuration, where the second pass of a
// later init finds it and lets it win over orvelrc. Other OrvelSettings objects keep the value
// they have loaded.
void OrvelSettings::setJSErrorsEnabled(bool enabled)
{
    d->setFlag(Data::JsErrorsEnabled, enabled);
    ZSharedConfig::Ptr config = ZSharedConfig::openConfig();
    ZConfigGroup group(config, QStringLiteral("HTML Settings"));
    group.writeEntry(QStringLiteral("ReportJSErrors"), enabled, ZConfigBase::Persistent);
    group.sync();
}

int OrvelSettings::scriptTimeLimit() const
{
    return d->scriptTimeLimit;
}

bool OrvelSettings::jsPopupBlockerPassivePopup() const
{
    return d->flag(Data::JsPopupBlockerPassivePopup);
}

// Stored like the error flag above, but in the group from which init reads the script settings.
// Group and key names must match those in init, or the value would not come back.
void OrvelSettings::setJSPopupBlockerPassivePopup(bool enabled)
{
    d->setFlag(Data::JsPopupBlockerPassivePopup, enabled);
    ZSharedConfig::Ptr config = ZSharedConfig::openConfig();
    ZConfigGroup group(config, QStringLiteral("Java/JavaScript Settings"));
    group.writeEntry(QStringLiteral("PopupBlockerPassivePopup"), enabled, ZConfigBase::Persistent);
    group.sync();
}

bool OrvelSettings::autoSpellCheck() const
{
    return d->flag(Data::AutoSpellCheck);
}

// In each pair the text comes first and the key character second, the reverse of the order in the
// configuration entry.
QVector<QPair<QString, QChar>> OrvelSettings::fallbackAccessKeysAssignments() const
{
    return d->fallbackAccessKeysAssignments;
}

// Font slots.

QString OrvelSettings::lookupFont(int i) const
{
    // A name from the Fonts list or from a setter wins. An empty one counts as unset, so a list
    // that names only slot 3 leaves slots 0 to 2 to the defaults.
    if (i >= 0 && i < d->fonts.size() && !d->fonts.at(i).isEmpty())
        return d->fonts.at(i);
    // The range is tested before the shift, because shifting by a negative or too large count is
    // undefined. For slot 1 the mask bit is 2; once the name is stored the bit is cleared, and a
    // second call goes straight to the stored name. The method is const but still writes through
    // d.
    if (i >= 0 && i < Data::DefaultFontSlots && (d->unresolvedDefaultFonts & (1u << i))) {
        d->defaultFonts[i] = systemDefaultFamily(i);
        d->unresolvedDefaultFonts &= ~(1u << i);
    }
    // value() answers an empty string for an index outside the list, so an i of -1 gives an empty
    // name.
    return d->defaultFonts.value(i);
}

QString OrvelSettings::stdFontName() const
{
    return lookupFont(0);
}

QString OrvelSettings::fixedFontName() const
{
    return lookupFont(1);
}

QString OrvelSettings::serifFontName() const
{
    return lookupFont(2);
}

QString OrvelSettings::sansSerifFontName() const
{
    return lookupFont(3);
}

QString OrvelSettings::cursiveFontName() const
{
    return lookupFont(4);
}

QString OrvelSettings::fantasyFontName() const
{
    return lookupFont(5);
}

// The name is stored as given, without the matching done for configured names, and is not written
// to a configuration. An empty name makes the slot fall back to its default. The font setters
// below work alike.
void OrvelSettings::setStdFontName(const QString& name)
{
    while (d->fonts.size() < 1)
        d->fonts.append(QString());
    d->fonts[0] = name;
}

void OrvelSettings::setFixedFontName(const QString& name)
{
    // Slots below the wanted one are padded with empty names, which lookupFont passes over.
    while (d->fonts.size() < 2)
        d->fonts.append(QString());
    d->fonts[1] = name;
}

void OrvelSettings::setSerifFontName(const QString& name)
{
    while (d->fonts.size() < 3)
        d->fonts.append(QString());
    d->fonts[2] = name;
}

void OrvelSettings::setSansSerifFontName(const QString& name)
{
    while (d->fonts.size() < 4)
        d->fonts.append(QString());
    d->fonts[3] = name;
}

void OrvelSettings::setCursiveFontName(const QString& name)
{
    while (d->fonts.size() < 5)
        d->fonts.append(QString());
    d->fonts[4] = name;
}

void OrvelSettings::setFantasyFontName(const QString& name)
{
    // On an empty list this appends six empty entries, so that index 5 exists while slots 0 to 4
    // keep their defaults.
    while (d->fonts.size() < 6)
        d->fonts.append(QString());
    d->fonts[5] = name;
}

// The result starts and ends with a comma, as in ",Mono,Sans,", so a search for ",Sans," matches a
// whole name and not part of one. Families installed after the first call do not appear until the
// cache is dropped at tear-down, which also ends the life of the returned reference.
const QString& OrvelSettings::availableFamilies()
{
    if (avFamilies)
        return *avFamilies;

    // Cuts off a foundry suffix such as " [abc]". The same family from two foundries then gives
    // two equal names, so duplicates can be removed only after this step.
    static const QRegularExpression foundry(QStringLiteral(" \\[.+\\]"));
    QStringList families = QFontDatabase().families();
    for (QString& family : families)
        family.remove(foundry);
    families.removeDuplicates();
    std::sort(families.begin(), families.end());

    avFamilies = new QString(QLatin1Char(',') + families.join(QLatin1Char(',')) + QLatin1Char(','));
    return *avFamilies;
}

// With blue links, underlining and the pointer on, the first rule sets color #0000ff, the
// underline and the pointer cursor; visited links get the same with their own color.
QString OrvelSettings::settingsToCSS() const
{
    const bool underline = d->flag(Data::UnderlineLink);
    const bool pointer = d->flag(Data::ChangeCursor);

    QString css = QLatin1String("a:link {\ncolor: ") + d->linkColor.name() + QLatin1Char(';');
    if (underline)
        css += QLatin1String("\ntext-decoration: underline;");
    // This text ends the a:link rule early and leaves a second rule open for image inputs. The
    // brace added next closes whichever rule is open, so the two pieces must stay in step.
    if (pointer)
        css += QLatin1String("\ncursor: pointer;\n}\ninput[type=image] { cursor: pointer;");
    css += QLatin1String("\n}\n");
    css += QLatin1String("a:visited {\ncolor: ") + d->vLinkColor.name() + QLatin1Char(';');
    if (underline)
        css += QLatin1String("\ntext-decoration: underline;");
    if (pointer)
        css += QLatin1String("\ncursor: pointer;");
    css += QLatin1String("\n}\n");
    // Reading HoverLinks as true switches UnderlineLink off, so in that case this rule is what
    // supplies the underline.
    if (d->flag(Data::HoverLink))
        css += QLatin1String("a:link:hover, a:visited:hover { text-decoration: underline; }\n");
    return css;
}
