/*
 * Writes small engine and host configuration files through a fixture, builds a settings object
 * from them and compares what it answers. The constructor reads both files, the engine's first and
 * the host's on top, so a test has to write them before it creates the object or calls init() on
 * it again. Both files are emptied before every test function and data row, which keeps the cases
 * apart. The larger tables name the value to check as text, and a shared lookup turns that name
 * into a getter call. Font expectations are mostly asked of the running system, as the installed
 * families differ between machines.
 */
#include "settings/orvel_settings.h"

#include "platform/zconfig/zconfig.h"
#include "settings_fixture.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Each probe reads one value of a settings object, so that a table row can name what it checks.
QVariant probe(const OrvelSettings& s, const QString& name)
{
    // Built once, on the first call. Enum results are cast to int to match the int variants in the
    // tables, and getters that take a host receive an empty one, which selects the global policy.
    static const QMap<QString, std::function<QVariant(const OrvelSettings&)>> probes = {
        {"openMiddleClick", [](const OrvelSettings& s) { return QVariant(s.isOpenMiddleClickEnabled()); }},
        {"accessKeys", [](const OrvelSettings& s) { return QVariant(s.accessKeysEnabled()); }},
        {"adFilter", [](const OrvelSettings& s) { return QVariant(s.isAdFilterEnabled()); }},
        {"hideAds", [](const OrvelSettings& s) { return QVariant(s.isHideAdsEnabled()); }},
        {"minFontSize", [](const OrvelSettings& s) { return QVariant(s.minFontSize()); }},
        {"mediumFontSize", [](const OrvelSettings& s) { return QVariant(s.mediumFontSize()); }},
        {"encoding", [](const OrvelSettings& s) { return QVariant(s.encoding()); }},
        {"changeCursor", [](const OrvelSettings& s) { return QVariant(s.changeCursor()); }},
        {"underline", [](const OrvelSettings& s) { return QVariant(s.underlineLink()); }},
        {"hover", [](const OrvelSettings& s) { return QVariant(s.hoverLink()); }},
        {"tabulation", [](const OrvelSettings& s) { return QVariant(s.allowTabulation()); }},
        {"spellCheck", [](const OrvelSettings& s) { return QVariant(s.autoSpellCheck()); }},
        {"autoLoadImages", [](const OrvelSettings& s) { return QVariant(s.autoLoadImages()); }},
        {"imageFrame", [](const OrvelSettings& s) { return QVariant(s.unfinishedImageFrame()); }},
        {"animations", [](const OrvelSettings& s) { return QVariant(int(s.showAnimations())); }},
        {"smoothScrolling", [](const OrvelSettings& s) { return QVariant(int(s.smoothScrolling())); }},
        {"dnsPrefetch", [](const OrvelSettings& s) { return QVariant(int(s.dnsPrefetch())); }},
        {"userStyleSheet", [](const OrvelSettings& s) { return QVariant(s.userStyleSheet()); }},
        {"formCompletion", [](const OrvelSettings& s) { return QVariant(s.isFormCompletionEnabled()); }},
        {"maxFormCompletion", [](const OrvelSettings& s) { return QVariant(s.maxFormCompletionItems()); }},
        {"delayedActions", [](const OrvelSettings& s) { return QVariant(s.isAutoDelayedActionsEnabled()); }},
        {"jsErrors", [](const OrvelSettings& s) { return QVariant(s.jsErrorsEnabled()); }},
        {"systemColors", [](const OrvelSettings& s) { return QVariant(s.followSystemColors()); }},
        {"textColor", [](const OrvelSettings& s) { return QVariant(s.textColor()); }},
        {"baseColor", [](const OrvelSettings& s) { return QVariant(s.baseColor()); }},
        {"linkColor", [](const OrvelSettings& s) { return QVariant(s.linkColor()); }},
        {"vLinkColor", [](const OrvelSettings& s) { return QVariant(s.vLinkColor()); }},
        {"passivePopup", [](const OrvelSettings& s) { return QVariant(s.jsPopupBlockerPassivePopup()); }},
        {"scriptTimeLimit", [](const OrvelSettings& s) { return QVariant(s.scriptTimeLimit()); }},
        {"jsDebug", [](const OrvelSettings& s) { return QVariant(s.isJavaScriptDebugEnabled(QString())); }},
        {"jsErrorReporting",
            [](const OrvelSettings& s) { return QVariant(s.isJavaScriptErrorReportingEnabled(QString())); }},
        {"java", [](const OrvelSettings& s) { return QVariant(s.isJavaEnabled(QString())); }},
        {"javaScript", [](const OrvelSettings& s) { return QVariant(s.isJavaScriptEnabled(QString())); }},
        {"plugins", [](const OrvelSettings& s) { return QVariant(s.isPluginsEnabled(QString())); }},
        {"windowOpen", [](const OrvelSettings& s) { return QVariant(int(s.windowOpenPolicy(QString()))); }},
        {"windowMove", [](const OrvelSettings& s) { return QVariant(int(s.windowMovePolicy(QString()))); }},
        {"windowResize", [](const OrvelSettings& s) { return QVariant(int(s.windowResizePolicy(QString()))); }},
        {"windowStatus", [](const OrvelSettings& s) { return QVariant(int(s.windowStatusPolicy(QString()))); }},
        {"windowFocus", [](const OrvelSettings& s) { return QVariant(int(s.windowFocusPolicy(QString()))); }},
        {"backRightClick", [](const OrvelSettings& s) { return QVariant(s.isBackRightClickEnabled()); }},
    };
    const auto it = probes.constFind(name);
    // A name missing from the map gives an invalid QVariant and no error of its own, so a new
    // table row needs its probe added here first.
    return it == probes.constEnd() ? QVariant() : (*it)(s);
}

// The style sheet expected with nothing configured: blue is #0000ff, magenta is #ff00ff, and
// underlining and the pointer cursor are on. The comparison is by exact text, so the order of the
// properties and the line breaks count too.
const char defaultCss[] = "a:link {\n"
                          "color: #0000ff;\n"
                          "text-decoration: underline;\n"
                          "cursor: pointer;\n"
                          "}\n"
                          "input[type=image] { cursor: pointer;\n"
                          "}\n"
                          "a:visited {\n"
                          "color: #ff00ff;\n"
                          "text-decoration: underline;\n"
                          "cursor: pointer;\n"
                          "}\n";

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void defaults_data();
    void defaults();
    void twoPasses_data();
    void twoPasses();
    void fallbackAccessKeys();
    void writeBack();
    void copyIsIndependent();

    void fontSlots();
    void defaultFontSlots_data();
    void defaultFontSlots();
    void defaultFontSlotsAfterCopyAndReread();
    void unknownFamilyIsSubstituted();
    void availableFamilies();
    void linkStyleSheet_data();
    void linkStyleSheet();

    void policyForHost_data();
    void policyForHost();
    void domainRecordFollowsGlobal();
    void hostDomainsAddedOnTop();
    void olderAdviceLists_data();
    void olderAdviceLists();
    void adviceTexts();

private:
    std::unique_ptr<SettingsFixture> m_fixture;
};

void TestSettings::initTestCase()
{
    m_fixture.reset(new SettingsFixture);
    QVERIFY(m_fixture->isValid());
}

void TestSettings::init()
{
    // The first argument is the engine's text and the second the host's. QtTest calls init()
    // before every data row as well, so no row sees the files of the one before it.
    m_fixture->writeConfigs(QString(), QString());
}

// The values that hold when neither file sets anything. They matter beyond this test, because
// several rows in twoPasses_data() expect a key to fall back to the default listed here.
void TestSettings::defaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("middle click") << "openMiddleClick" << QVariant(true);
    QTest::newRow("access keys") << "accessKeys" << QVariant(true);
    QTest::newRow("ad filter") << "adFilter" << QVariant(false);
    QTest::newRow("hide ads") << "hideAds" << QVariant(false);
    QTest::newRow("minimum font size") << "minFontSize" << QVariant(7);
    QTest::newRow("medium font size") << "mediumFontSize" << QVariant(12);
    QTest::newRow("encoding") << "encoding" << QVariant(QString());
    QTest::newRow("underline") << "underline" << QVariant(true);
    QTest::newRow("hover") << "hover" << QVariant(false);
    QTest::newRow("cursor") << "changeCursor" << QVariant(true);
    QTest::newRow("images") << "autoLoadImages" << QVariant(true);
    QTest::newRow("image frame") << "imageFrame" << QVariant(true);
    QTest::newRow("animations") << "animations" << QVariant(int(OrvelSettings::AnimateAlways));
    QTest::newRow("smooth scrolling") << "smoothScrolling" << QVariant(int(OrvelSettings::SmoothScrollWhenEfficient));
    QTest::newRow("dns prefetch") << "dnsPrefetch" << QVariant(int(OrvelSettings::PrefetchAlways));
    QTest::newRow("form completion") << "formCompletion" << QVariant(true);
    QTest::newRow("form completion items") << "maxFormCompletion" << QVariant(10);
    QTest::newRow("delayed actions") << "delayedActions" << QVariant(true);
    QTest::newRow("script errors") << "jsErrors" << QVariant(true);
    QTest::newRow("spell check") << "spellCheck" << QVariant(true);
    QTest::newRow("tabulation") << "tabulation" << QVariant(false);
    QTest::newRow("system colours") << "systemColors" << QVariant(false);
    QTest::newRow("text colour") << "textColor" << QVariant(QColor(Qt::black));
    QTest::newRow("background") << "baseColor" << QVariant(QColor(Qt::white));
    QTest::newRow("link colour") << "linkColor" << QVariant(QColor(Qt::blue));
    QTest::newRow("visited colour") << "vLinkColor" << QVariant(QColor(Qt::magenta));
    QTest::newRow("passive popup") << "passivePopup" << QVariant(true);
    QTest::newRow("script time limit") << "scriptTimeLimit" << QVariant(5000);
    QTest::newRow("script debug") << "jsDebug" << QVariant(false);
    QTest::newRow("script error reporting") << "jsErrorReporting" << QVariant(false);
    QTest::newRow("user style sheet") << "userStyleSheet" << QVariant(QString());
    QTest::newRow("java") << "java" << QVariant(false);
    QTest::newRow("plug-ins") << "plugins" << QVariant(true);
    QTest::newRow("scripts") << "javaScript" << QVariant(true);
    QTest::newRow("window open") << "windowOpen" << QVariant(int(OrvelSettings::OpenOnUserAction));
    QTest::newRow("window move") << "windowMove" << QVariant(int(OrvelSettings::ChangeAllow));
    QTest::newRow("window resize") << "windowResize" << QVariant(int(OrvelSettings::ChangeAllow));
    QTest::newRow("window status") << "windowStatus" << QVariant(int(OrvelSettings::ChangeAllow));
    QTest::newRow("window focus") << "windowFocus" << QVariant(int(OrvelSettings::ChangeAllow));
    QTest::newRow("back on right click") << "backRightClick" << QVariant(false);
}

void TestSettings::defaults()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    // Constructing the object is enough to read the configuration; no init() call is needed. Being
    // const, it also shows that the getters used by probe() work on a read-only object.
    const OrvelSettings settings;
    QCOMPARE(probe(settings, name), value);
}

// Covers how the host pass is laid over the engine pass. Some keys keep the engine's value when
// the host has the group but not the key; others return to their default in that case. Which sort
// a key belongs to cannot be told from its name, so the rows pin it down key by key.
void TestSettings::twoPasses_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");

    const QString html = QStringLiteral("[HTML Settings]\n");
    QTest::newRow("engine value") << html + "MinimumFontSize=9\n" << QString() << "minFontSize" << QVariant(9);
    QTest::newRow("host overrides engine") << html + "MinimumFontSize=9\n"
                                           << html + "MinimumFontSize=5\n"
                                           << "minFontSize" << QVariant(5);
    QTest::newRow("host group without the key keeps engine value") << html + "MinimumFontSize=9\n"
                                                                   << html + "AutoLoadImages=false\n"
                                                                   << "minFontSize" << QVariant(9);
    QTest::newRow("host key in another group") << html + "MediumFontSize=16\n"
                                               << "[General]\nMediumFontSize=3\n"
                                               << "mediumFontSize" << QVariant(16);
    // MaxFormCompletionItems is read whenever the group exists. The host has an "HTML Settings"
    // group without the key, so 25 from the engine becomes the default 10. In the next row the
    // host file has only another group, and 25 stays.
    QTest::newRow("always key reset by a host group") << html + "MaxFormCompletionItems=25\n"
                                                      << html + "AutoLoadImages=false\n"
                                                      << "maxFormCompletion" << QVariant(10);
    QTest::newRow("always key kept without a host group") << html + "MaxFormCompletionItems=25\n"
                                                          << "[General]\nforeground=red\n"
                                                          << "maxFormCompletion" << QVariant(25);
    QTest::newRow("always flag reset by a host group") << html + "ReportJSErrors=false\n"
                                                       << html + "ChangeCursor=true\n"
                                                       << "jsErrors" << QVariant(true);
    QTest::newRow("host turns images off") << QString() << html + "AutoLoadImages=false\n"
                                           << "autoLoadImages" << QVariant(false);
    // Hover wins within a pass: with both keys true, underline reads false, since the line is then
    // to appear only under the pointer.
    QTest::newRow("hover clears underline") << html + "UnderlineLinks=true\nHoverLinks=true\n"
                                            << QString() << "underline" << QVariant(false);
    QTest::newRow("hover read") << html + "HoverLinks=true\n" << QString() << "hover" << QVariant(true);
    // The engine pass clears underline because of hover. The host pass then finds
    // UnderlineLinks=true and no HoverLinks of its own, so underline ends up true: the later pass
    // decides.
    QTest::newRow("host underline after engine hover") << html + "HoverLinks=true\n"
                                                       << html + "UnderlineLinks=true\n"
                                                       << "underline" << QVariant(true);
    QTest::newRow("animations loop once in any case")
        << html + "ShowAnimations=LoopOnce\n"
        << QString() << "animations" << QVariant(int(OrvelSettings::AnimateOnce));
    QTest::newRow("animations disabled") << html + "ShowAnimations=disabled\n"
                                         << QString() << "animations" << QVariant(int(OrvelSettings::AnimateNever));
    // An unknown word does not lead to the default in every case. Animations go to AnimateAlways,
    // which is the default, but smooth scrolling goes to SmoothScrollAlways instead of
    // SmoothScrollWhenEfficient, and DNS prefetch goes to PrefetchNever instead of PrefetchAlways.
    QTest::newRow("animations unknown") << html + "ShowAnimations=sometimes\n"
                                        << QString() << "animations" << QVariant(int(OrvelSettings::AnimateAlways));
    QTest::newRow("smooth scrolling disabled") << QString() << html + "SmoothScrolling=Disabled\n"
                                               << "smoothScrolling" << QVariant(int(OrvelSettings::SmoothScrollNever));
    QTest::newRow("smooth scrolling unknown")
        << html + "SmoothScrolling=x\n"
        << QString() << "smoothScrolling" << QVariant(int(OrvelSettings::SmoothScrollAlways));
    QTest::newRow("prefetch www and sld")
        << html + "DNSPrefetch=OnlyWWWAndSLD\n"
        << QString() << "dnsPrefetch" << QVariant(int(OrvelSettings::PrefetchWwwAndSecondLevel));
    QTest::newRow("prefetch other") << html + "DNSPrefetch=sometimes\n"
                                    << QString() << "dnsPrefetch" << QVariant(int(OrvelSettings::PrefetchNever));
    QTest::newRow("user style sheet enabled")
        << html + "UserStyleSheetEnabled=true\nUserStyleSheet=file:///u.css\n"
        << QString() << "userStyleSheet" << QVariant(QStringLiteral("file:///u.css"));
    QTest::newRow("user style sheet disabled") << html + "UserStyleSheetEnabled=false\nUserStyleSheet=file:///u.css\n"
                                               << QString() << "userStyleSheet" << QVariant(QString());
    // A disabled host sheet is skipped, not applied as "no sheet": the host's h.css is ignored and
    // the engine's u.css stays in force. A host file therefore cannot remove the engine's sheet
    // with this flag.
    QTest::newRow("host disabling keeps the engine sheet")
        << html + "UserStyleSheetEnabled=true\nUserStyleSheet=file:///u.css\n"
        << html + "UserStyleSheetEnabled=false\nUserStyleSheet=file:///h.css\n"
        << "userStyleSheet" << QVariant(QStringLiteral("file:///u.css"));
    QTest::newRow("host sheet replaces engine sheet")
        << html + "UserStyleSheetEnabled=true\nUserStyleSheet=file:///u.css\n"
        << html + "UserStyleSheetEnabled=true\nUserStyleSheet=file:///h.css\n"
        << "userStyleSheet" << QVariant(QStringLiteral("file:///h.css"));
    // A key that is present but unreadable is not treated as missing. The bool gives false
    // although the default is true, the number below gives 0 and not 7, and the colour gives an
    // invalid QColor and not black.
    QTest::newRow("unconvertible bool reads false") << html + "AutoLoadImages=maybe\n"
                                                    << QString() << "autoLoadImages" << QVariant(false);
    QTest::newRow("unconvertible int reads 0") << html + "MinimumFontSize=big\n"
                                               << QString() << "minFontSize" << QVariant(0);
    QTest::newRow("unconvertible colour reads invalid") << "[General]\nforeground=notacolour\n"
                                                        << QString() << "textColor" << QVariant(QColor());
    QTest::newRow("host link colour") << QString() << "[General]\nlinkColor=0,255,0\n"
                                      << "linkColor" << QVariant(QColor(Qt::green));
    QTest::newRow("host colours group keeps engine colours") << "[General]\nbackground=0,0,0\n"
                                                             << "[General]\nlinkColor=0,255,0\n"
                                                             << "baseColor" << QVariant(QColor(Qt::black));
    // Contrast with the access keys rows below: here a host group without the key keeps the
    // engine's false, while an "Access Keys" group without Enabled brings back the default true.
    QTest::newRow("middle click kept by host group without key") << "[MainView Settings]\nOpenMiddleClick=false\n"
                                                                 << "[MainView Settings]\nFollowSystemColors=true\n"
                                                                 << "openMiddleClick" << QVariant(false);
    QTest::newRow("system colours from host") << QString() << "[MainView Settings]\nFollowSystemColors=true\n"
                                              << "systemColors" << QVariant(true);
    QTest::newRow("system colours kept without host key") << "[MainView Settings]\nFollowSystemColors=true\n"
                                                          << "[HTML Settings]\nX=1\n"
                                                          << "systemColors" << QVariant(true);
    QTest::newRow("access keys reset by a host group") << "[Access Keys]\nEnabled=false\n"
                                                       << "[Access Keys]\nOther=1\n"
                                                       << "accessKeys" << QVariant(true);
    QTest::newRow("access keys kept without host group") << "[Access Keys]\nEnabled=false\n"
                                                         << QString() << "accessKeys" << QVariant(false);
    QTest::newRow("filter shrink") << "[Filter Settings]\nShrink=true\n" << QString() << "hideAds" << QVariant(true);
    QTest::newRow("script debug from host") << QString() << "[Java/JavaScript Settings]\nEnableJavaScriptDebug=true\n"
                                            << "jsDebug" << QVariant(true);
    QTest::newRow("passive popup kept by host group without key")
        << "[Java/JavaScript Settings]\nPopupBlockerPassivePopup=false\n"
        << "[Java/JavaScript Settings]\nEnableJava=true\n"
        << "passivePopup" << QVariant(false);
    QTest::newRow("script time limit") << "[Java/JavaScript Settings]\nScriptTimeLimit=200\n"
                                       << QString() << "scriptTimeLimit" << QVariant(200);
    QTest::newRow("script time limit from host") << "[Java/JavaScript Settings]\nScriptTimeLimit=200\n"
                                                 << "[Java/JavaScript Settings]\nScriptTimeLimit=900\n"
                                                 << "scriptTimeLimit" << QVariant(900);
    // Nothing switches the limit off.
    QTest::newRow("script time limit of 0") << "[Java/JavaScript Settings]\nScriptTimeLimit=0\n"
                                            << QString() << "scriptTimeLimit" << QVariant(5000);
    QTest::newRow("negative script time limit") << "[Java/JavaScript Settings]\nScriptTimeLimit=-1\n"
                                                << QString() << "scriptTimeLimit" << QVariant(5000);
    // The limit comes out positive whatever the key holds: 0, -1 and a word that is no number all
    // give the default 5000, while 200 and 900 are taken as written.
    QTest::newRow("unreadable script time limit") << "[Java/JavaScript Settings]\nScriptTimeLimit=soon\n"
                                                  << QString() << "scriptTimeLimit" << QVariant(5000);
    QTest::newRow("global java from host") << QString() << "[Java/JavaScript Settings]\nEnableJava=true\n"
                                           << "java" << QVariant(true);
    // Only the two low bits of the number count: 6 is binary 110, the low bits are 10, and 2 is
    // OpenDeny.
    QTest::newRow("global window open low bits") << "[Java/JavaScript Settings]\nWindowOpenPolicy=6\n"
                                                 << QString() << "windowOpen" << QVariant(int(OrvelSettings::OpenDeny));
    QTest::newRow("global window move kept by host") << "[Java/JavaScript Settings]\nWindowMovePolicy=1\n"
                                                     << "[Java/JavaScript Settings]\nEnableJava=true\n"
                                                     << "windowMove" << QVariant(int(OrvelSettings::ChangeIgnore));
}

void TestSettings::twoPasses()
{
    QFETCH(QString, engine);
    QFETCH(QString, host);
    QFETCH(QString, name);
    QFETCH(QVariant, value);

    // Must come before the object is created, because the constructor reads the files at that
    // moment.
    m_fixture->writeConfigs(engine, host);
    OrvelSettings settings;
    QCOMPARE(probe(settings, name), value);

    // Reading again gives the same result: the first pass sets everything afresh.
    settings.init();
    QCOMPARE(probe(settings, name), value);
}

void TestSettings::fallbackAccessKeys()
{
    // An entry counts only if it has a key character, a colon and a name. "k:Search" and "s:Save"
    // qualify; "ab" and "x-y" have no colon and the lone ":" has nothing on either side, so these
    // three are dropped without an error. The resulting pairs hold the name first and the
    // character second.
    m_fixture->writeEngine(QStringLiteral("[HTML Settings]\nFallbackAccessKeysAssignments=k:Search,ab,x-y,s:Save,:\n"));
    OrvelSettings settings;
    const QVector<QPair<QString, QChar>> expected = {
        qMakePair(QStringLiteral("Search"), QLatin1Char('k')),
        qMakePair(QStringLiteral("Save"), QLatin1Char('s')),
    };
    QCOMPARE(settings.fallbackAccessKeysAssignments(), expected);

    // A host "HTML Settings" group without the key empties the list.
    m_fixture->writeHost(QStringLiteral("[HTML Settings]\nMinimumFontSize=8\n"));
    settings.init();
    QVERIFY(settings.fallbackAccessKeysAssignments().isEmpty());
}

void TestSettings::writeBack()
{
    // Gives the host file a key that the setters do not touch, to show further down that writing
    // back keeps what was already there.
    m_fixture->writeHost(QStringLiteral("[HTML Settings]\nMinimumFontSize=8\n"));
    {
        // The object lives in its own block, so that it is gone before the file is opened again
        // and anything it writes as late as its destruction is already on disk.
        OrvelSettings settings;
        settings.setJSErrorsEnabled(false);
        settings.setJSPopupBlockerPassivePopup(false);
        QVERIFY(!settings.jsErrorsEnabled());
        QVERIFY(!settings.jsPopupBlockerPassivePopup());
    }
    ZConfig host(m_fixture->hostFileName(), ZConfig::SimpleConfig);
    // The fallback passed to readEntry() is the opposite of the expected value, so a key that was
    // never written fails the comparison instead of passing by accident. The same holds for the
    // fallback 0 against 8 below.
    QCOMPARE(host.group(QStringLiteral("HTML Settings")).readEntry(QStringLiteral("ReportJSErrors"), true), false);
    QCOMPARE(host.group(QStringLiteral("HTML Settings")).readEntry(QStringLiteral("MinimumFontSize"), 0), 8);
    QCOMPARE(host.group(QStringLiteral("Java/JavaScript Settings"))
                 .readEntry(QStringLiteral("PopupBlockerPassivePopup"), true),
        false);

    // The values written come back at the next read.
    const OrvelSettings reread;
    QVERIFY(!reread.jsErrorsEnabled());
    QVERIFY(!reread.jsPopupBlockerPassivePopup());
}

// A copy has to start with everything the original read, including filters and domain records, and
// then go its own way. The engine file therefore fills one value of each kind.
void TestSettings::copyIsIndependent()
{
    m_fixture->writeEngine(QStringLiteral("[HTML Settings]\nMinimumFontSize=9\n"
                                          "[Filter Settings]\nEnabled=true\nFilter-0=banner\n"
                                          "[Java/JavaScript Settings]\nECMADomains=x.org\n"
                                          "[x.org]\njavascript.EnableJavaScript=false\n"));
    OrvelSettings original;
    OrvelSettings copy(original);
    QCOMPARE(copy.minFontSize(), 9);
    QVERIFY(copy.isAdFiltered(QStringLiteral("http://a/banner.png")));
    QVERIFY(!copy.isJavaScriptEnabled(QStringLiteral("x.org")));

    // Changes only the copy. The checks on the original below would fail if the two objects shared
    // their font list or their filter list.
    copy.setStdFontName(QStringLiteral("Copy Family"));
    copy.addAdFilter(QStringLiteral("tracker"));
    QCOMPARE(copy.stdFontName(), QStringLiteral("Copy Family"));
    QVERIFY(original.stdFontName() != QStringLiteral("Copy Family"));
    QVERIFY(copy.isAdFiltered(QStringLiteral("http://a/tracker.js")));
    QVERIFY(!original.isAdFiltered(QStringLiteral("http://a/tracker.js")));
}

void TestSettings::fontSlots()
{
    // The Fonts list goes before the single keys, slot by slot. Its first entry fills slot 0, so
    // StandardFont=DejaVu Sans is not used; its other two entries are empty, so slot 1 takes the
    // default fixed font and slot 2 takes SerifFont.
    m_fixture->writeEngine(QStringLiteral("[HTML Settings]\nStandardFont=DejaVu Sans\nSerifFont=DejaVu Serif\n"
                                          "Fonts=DejaVu Sans Mono,,\n"));
    OrvelSettings settings;
    QCOMPARE(settings.stdFontName(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(settings.fixedFontName(), settings.lookupFont(1));
    QVERIFY(!settings.fixedFontName().isEmpty());
    // Without a configured fixed font the default is a fixed-pitch one, also where the platform's
    // "fixed" system font is its general one (the offscreen platform the tests run on).
    QFont fixed(settings.fixedFontName());
    QVERIFY2(QFontInfo(fixed).fixedPitch(), qPrintable(settings.fixedFontName()));
    QCOMPARE(settings.lookupFont(2), QStringLiteral("DejaVu Serif"));
    QCOMPARE(settings.serifFontName(), QStringLiteral("DejaVu Serif"));
    // Slot 6 is the last one and answers "0" when nothing sets it. Numbers beyond either end, 7
    // and -1 here, give an empty string and do not read outside the list.
    QCOMPARE(settings.lookupFont(6), QStringLiteral("0"));
    QCOMPARE(settings.lookupFont(7), QString());
    QCOMPARE(settings.lookupFont(-1), QString());

    // The setters change the copy in memory only; the next read replaces them.
    settings.setStdFontName(QStringLiteral("Set In Memory"));
    QCOMPARE(settings.stdFontName(), QStringLiteral("Set In Memory"));
    settings.init();
    QCOMPARE(settings.stdFontName(), QStringLiteral("DejaVu Sans Mono"));

    // Now without a Fonts key, so slot 0 comes from StandardFont. Setting slot 1 must work
    // although no list was configured, and it must leave slot 0 as it was.
    m_fixture->writeEngine(QStringLiteral("[HTML Settings]\nStandardFont=DejaVu Sans\n"));
    settings.init();
    settings.setFixedFontName(QStringLiteral("Fixed In Memory"));
    QCOMPARE(settings.fixedFontName(), QStringLiteral("Fixed In Memory"));
    QCOMPARE(settings.stdFontName(), QStringLiteral("DejaVu Sans"));
}

namespace {
// Resolves a generic name to the family actually used on this machine. QFontInfo reports the match
// that was found, whereas QFont::family() would only return the name asked for. The arguments of
// -1 leave size and weight at their defaults.
QString fontSystemFamily(const char* generic)
{
    return QFontInfo(QFont(QLatin1String(generic), -1, -1, false)).family();
}
} // namespace

// The slot numbers used here are 0 for standard, 2 serif, 3 sans-serif, 4 cursive and 5 fantasy.
// Slot 1, the fixed font, is left to fontSlots(), which checks its pitch and not one particular
// family.
void TestSettings::defaultFontSlots_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("family");

    const QString html = QStringLiteral("[HTML Settings]\n");
    QTest::newRow("standard from the platform")
        << QString() << 0 << QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QTest::newRow("serif from the font system") << QString() << 2 << fontSystemFamily("Serif");
    QTest::newRow("sans-serif from the font system") << QString() << 3 << fontSystemFamily("Sans Serif");
    QTest::newRow("cursive from the font system") << QString() << 4 << fontSystemFamily("Cursive");
    QTest::newRow("fantasy from the font system") << QString() << 5 << fontSystemFamily("Fantasy");
    QTest::newRow("configured family kept") << html + "FantasyFont=DejaVu Serif\n" << 5 << "DejaVu Serif";
    // A key present without a value is a configured empty family, not a missing key.
    QTest::newRow("configured empty family kept") << html + "CursiveFont=\n" << 4 << QString();
    // Configuring slot 2 must not stop slot 4 from being answered by the font system: a default is
    // worked out per slot, not for the list as a whole.
    QTest::newRow("other slot configured") << html + "SerifFont=DejaVu Sans\n" << 4 << fontSystemFamily("Cursive");
}

void TestSettings::defaultFontSlots()
{
    QFETCH(QString, engine);
    QFETCH(int, slot);
    QFETCH(QString, family);
    m_fixture->writeEngine(engine);
    const OrvelSettings settings;
    // lookupFont() is called on a const object, so a default found during the lookup has to be
    // handled without changing what the object appears to hold; the second call below checks that.
    QCOMPARE(settings.lookupFont(slot), family);
    // Asked again, the slot answers the same.
    QCOMPARE(settings.lookupFont(slot), family);
}

void TestSettings::defaultFontSlotsAfterCopyAndReread()
{
    const QString cursive = fontSystemFamily("Cursive");
    OrvelSettings settings;
    // A copy made before any slot was looked up answers as the original does, each on its own.
    const OrvelSettings copy(settings);
    QCOMPARE(copy.cursiveFontName(), cursive);
    QCOMPARE(settings.cursiveFontName(), cursive);
    QCOMPARE(copy.fixedFontName(), settings.fixedFontName());

    // A reread replaces a slot already answered by the configured family, and a later reread
    // without the key gives the font system's answer back.
    m_fixture->writeEngine(QStringLiteral("[HTML Settings]\nCursiveFont=DejaVu Sans\n"));
    settings.init();
    QCOMPARE(settings.cursiveFontName(), QStringLiteral("DejaVu Sans"));
    // The reread reached only the object it was called on. The copy still gives its earlier answer
    // although the file now names another family.
    QCOMPARE(copy.cursiveFontName(), cursive);
    m_fixture->writeEngine(QString());
    settings.init();
    QCOMPARE(settings.cursiveFontName(), cursive);
}

void TestSettings::unknownFamilyIsSubstituted()
{
    m_fixture->writeEngine(QStringLiteral("[HTML Settings]\nFonts=No Such Family Qx\n"));
    const OrvelSettings settings;
    // The expected family is found the same way as in fontSystemFamily(), by letting the font
    // system choose a substitute. The second check below makes sure that a real substitution took
    // place and that the unknown name was not simply handed back.
    const QString expected = QFontInfo(QFont(QStringLiteral("No Such Family Qx"), -1, -1, false)).family();
    QCOMPARE(settings.stdFontName(), expected);
    QVERIFY(settings.stdFontName() != QStringLiteral("No Such Family Qx"));
}

void TestSettings::availableFamilies()
{
    // The cached list is a static, owned through a bare pointer, and an earlier test may have
    // filled it. Deleting it and setting the pointer to null makes the next call build it again.
    delete OrvelSettings::avFamilies;
    OrvelSettings::avFamilies = nullptr;

    const QString& families = OrvelSettings::availableFamilies();
    // With a comma at both ends a family can be looked up as ",Name,", which also finds the first
    // and last entries and does not match a part of a longer name: ",DejaVu Sans," is not found
    // inside ",DejaVu Sans Mono,".
    QVERIFY(families.startsWith(QLatin1Char(',')));
    QVERIFY(families.endsWith(QLatin1Char(',')));
    QVERIFY(families.contains(QStringLiteral(",DejaVu Sans,")));
    // QFontDatabase adds the foundry in brackets, as in "Name [Foundry]", when several foundries
    // supply one family. Such suffixes must be gone from the list.
    QVERIFY(!families.contains(QStringLiteral(" [")));
    // Cuts off the outer commas before splitting, otherwise the list would begin and end with an
    // empty name: ",A,B," has 5 characters, and mid(1, 3) gives "A,B".
    const QStringList names = families.mid(1, families.size() - 2).split(QLatin1Char(','));
    QStringList sorted = names;
    sorted.removeDuplicates();
    std::sort(sorted.begin(), sorted.end());
    // Equal to its own sorted copy without duplicates, so the list is in order and names a family
    // once.
    QCOMPARE(names, sorted);

    // Cached: the same string until the registry drops the cache.
    QCOMPARE(&OrvelSettings::availableFamilies(), &families);
    // From here on the reference families points to a deleted string and must not be used. Setting
    // the pointer to null is needed as well, or the next availableFamilies() call would find the
    // old address.
    delete OrvelSettings::avFamilies;
    OrvelSettings::avFamilies = nullptr;
}

void TestSettings::linkStyleSheet_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("css");

    QTest::newRow("defaults") << QString() << QString::fromLatin1(defaultCss);
    // With hover on, the underline leaves both link rules and moves to one :hover rule at the end.
    // The cursor lines stay, since ChangeCursor is still at its default.
    QTest::newRow("hover underline") << "[HTML Settings]\nHoverLinks=true\n"
                                     << "a:link {\ncolor: #0000ff;\ncursor: pointer;\n}\n"
                                        "input[type=image] { cursor: pointer;\n}\n"
                                        "a:visited {\ncolor: #ff00ff;\ncursor: pointer;\n}\n"
                                        "a:link:hover, a:visited:hover { text-decoration: underline; }\n";
    // Turning the cursor off removes the whole input[type=image] rule and not just one line of it.
    // Colours come out as lower-case hex whatever their form in the file: #12AB34 becomes #12ab34,
    // and 1,2,3 becomes #010203.
    QTest::newRow("plain links") << "[HTML Settings]\nUnderlineLinks=false\nChangeCursor=false\n"
                                    "[General]\nlinkColor=#12AB34\nvisitedLinkColor=1,2,3\n"
                                 << "a:link {\ncolor: #12ab34;\n}\na:visited {\ncolor: #010203;\n}\n";
}

void TestSettings::linkStyleSheet()
{
    QFETCH(QString, engine);
    QFETCH(QString, css);
    m_fixture->writeEngine(engine);
    const OrvelSettings settings;
    QCOMPARE(settings.settingsToCSS(), css);
}

// The expected flags follow from the engine text written in policyForHost(), so the two have to be
// changed together. A host that matches no entry gets the global record: scripts on, Java off.
void TestSettings::policyForHost_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("scripts");
    QTest::addColumn<bool>("java");

    QTest::newRow("below a dotted domain") << "a.b.c" << false << true;
    QTest::newRow("two levels below") << "x.y.b.c" << false << true;
    // An entry with a leading dot covers the hosts below it and not the domain itself. An entry
    // without the dot is the reverse: exact.org matches, while sub.exact.org falls back to the
    // global record.
    QTest::newRow("bare dotted domain is not covered") << "b.c" << true << false;
    QTest::newRow("exact host") << "exact.org" << true << true;
    QTest::newRow("exact host in capitals") << "EXACT.Org" << true << true;
    QTest::newRow("below an exact host") << "sub.exact.org" << true << false;
    // The search goes from the full name upwards and stops at the first entry found, .near.b.c.
    // Records are not merged: Java is on in .b.c further up, but .near.b.c does not set it, so the
    // global "off" applies.
    QTest::newRow("nearest listed parent wins") << "q.near.b.c" << true << false;
    QTest::newRow("empty host is global") << "" << true << false;
    QTest::newRow("unlisted host") << "other.net" << true << false;
}

void TestSettings::policyForHost()
{
    QFETCH(QString, host);
    QFETCH(bool, scripts);
    QFETCH(bool, java);
    // .b.c is in both lists and its group sets both flags. EXACT.org is listed in capitals while
    // its group is written in small letters, so the row for exact.org passes only if case is
    // ignored.
    m_fixture->writeEngine(QStringLiteral("[Java/JavaScript Settings]\n"
                                          "ECMADomains=.b.c,.near.b.c\n"
                                          "JavaDomains=EXACT.org,.b.c\n"
                                          "[.b.c]\njavascript.EnableJavaScript=false\njava.EnableJava=true\n"
                                          "[.near.b.c]\njavascript.EnableJavaScript=true\n"
                                          "[exact.org]\njava.EnableJava=true\n"));
    const OrvelSettings settings;
    QCOMPARE(settings.isJavaScriptEnabled(host), scripts);
    QCOMPARE(settings.isJavaEnabled(host), java);
}

void TestSettings::domainRecordFollowsGlobal()
{
    // A domain record starts as a copy of the global one, and the prefixed keys of its group then
    // replace single values. Both domains are listed under PluginDomains only, yet their
    // javascript. keys count as well: being in one list is enough to have the group read for all
    // kinds.
    m_fixture->writeEngine(QStringLiteral("[Java/JavaScript Settings]\n"
                                          "WindowOpenPolicy=1\nEnablePlugins=false\nWindowFocusPolicy=1\n"
                                          "PluginDomains=own.org,seven.org\n"
                                          "[own.org]\njavascript.WindowOpenPolicy=2\nplugins.EnablePlugins=true\n"
                                          // unprefixed keys do not count in a domain group
                                          "WindowFocusPolicy=0\n"
                                          "[seven.org]\njavascript.WindowOpenPolicy=6\n"
                                          "javascript.WindowResizePolicy=3\n"));
    const OrvelSettings settings;
    QCOMPARE(settings.windowOpenPolicy(QStringLiteral("other.org")), OrvelSettings::OpenAsk);
    QCOMPARE(settings.windowOpenPolicy(QStringLiteral("own.org")), OrvelSettings::OpenDeny);
    // The window policies of a domain are cut to two bits like the global one: 6 gives 2, which is
    // OpenDeny.
    QCOMPARE(settings.windowOpenPolicy(QStringLiteral("seven.org")), OrvelSettings::OpenDeny);
    // The resize policy keeps a single bit: 3 is binary 11, the low bit is 1, and that is
    // ChangeIgnore.
    QCOMPARE(settings.windowResizePolicy(QStringLiteral("seven.org")), OrvelSettings::ChangeIgnore);
    // The global value is 1. The group's WindowFocusPolicy=0 has no javascript. prefix and is
    // passed over, so the copied value stands.
    QCOMPARE(settings.windowFocusPolicy(QStringLiteral("own.org")), OrvelSettings::ChangeIgnore);
    QVERIFY(settings.isPluginsEnabled(QStringLiteral("own.org")));
    QVERIFY(!settings.isPluginsEnabled(QStringLiteral("seven.org")));
    QVERIFY(!settings.isPluginsEnabled(QStringLiteral("other.org")));
}

void TestSettings::hostDomainsAddedOnTop()
{
    // The host's own domain list does not replace the engine's; both domains stay known.
    // EnableJava is set only by the host, which makes visible at what moment a domain record was
    // copied.
    m_fixture->writeConfigs(QStringLiteral("[Java/JavaScript Settings]\nECMADomains=engine.org\n"
                                           "[engine.org]\njavascript.EnableJavaScript=false\n"),
        QStringLiteral("[Java/JavaScript Settings]\nEnableJava=true\nECMADomains=host.org\n"
                       "[host.org]\njavascript.EnableJavaScript=false\n"));
    const OrvelSettings settings;
    QVERIFY(!settings.isJavaScriptEnabled(QStringLiteral("engine.org")));
    QVERIFY(!settings.isJavaScriptEnabled(QStringLiteral("host.org")));
    // The host's domain copies the global record as the host pass left it; the engine's domain
    // was read before and keeps the engine's global value.
    QVERIFY(settings.isJavaEnabled(QStringLiteral("host.org")));
    QVERIFY(!settings.isJavaEnabled(QStringLiteral("engine.org")));
    // A host in no list is answered from the global record as it stands after both passes, so here
    // the host's EnableJava=true applies.
    QVERIFY(settings.isJavaEnabled(QStringLiteral("unlisted.org")));
}

void TestSettings::olderAdviceLists_data()
{
    // The older lists are read from the host configuration (in the first pass the three domain
    // lists are always read, which switches them off). Each row gives the host group's keys and
    // the expected Java and script flags of old.org.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("java");
    QTest::addColumn<bool>("scripts");

    // An entry reads domain:Java advice:script advice. The Java list uses only the first advice
    // and the script list only the second, as the first row shows: "accept:reject" in the Java
    // list leaves scripts at the global "on".
    const QString javaList = QStringLiteral("JavaDomainSettings=old.org:accept:reject\n");
    const QString ecmaList = QStringLiteral("ECMADomainSettings=old.org:reject:reject\n");
    const QString combined = QStringLiteral("JavaScriptDomainAdvice=OLD.org:accept:accept\n");
    QTest::newRow("java list") << javaList << true << true;
    QTest::newRow("script list") << ecmaList << false << false;
    QTest::newRow("combined list sets both") << combined << true << true;
    // The combined list fills only what the single lists left open. Both have set their flag for
    // old.org here, so its accept:accept changes nothing.
    QTest::newRow("java and script lists win over combined") << javaList + ecmaList + combined << true << false;
    // The Java list has set Java to off, so the "accept" in the combined entry is not used for it.
    // Scripts were still open and take the combined entry's "reject".
    QTest::newRow("combined sets what the java list left")
        << "JavaDomainSettings=old.org:reject:accept\nJavaScriptDomainAdvice=old.org:accept:reject\n"
        << false << false;
    // JavaDomainSettings is not read once JavaDomains is present, even though other.org is a
    // different domain. Neither flag of old.org is set, and both follow the global record.
    QTest::newRow("new java list switches the java list off")
        << "JavaDomains=other.org\nJavaDomainSettings=old.org:accept:accept\n"
        << false << true;
    // One new list is not enough to switch off the combined list. As no script list is present
    // either, the combined entry sets both flags.
    QTest::newRow("only java domains: combined still sets java")
        << "JavaDomains=other.org\n" + combined << true << true;
    // The script list has already decided scripts, so the combined entry may add Java only: its
    // second "accept" does not undo the "reject".
    QTest::newRow("only java domains, script list read: combined sets java only")
        << "JavaDomains=other.org\nECMADomainSettings=old.org:reject:reject\n"
           "JavaScriptDomainAdvice=old.org:accept:accept\n"
        << true << false;
    // With JavaDomains and ECMADomains both present, all three older lists are skipped and old.org
    // keeps the global values.
    QTest::newRow("both new lists: no older list")
        << "JavaDomains=other.org\nECMADomains=other.org\n" + javaList + ecmaList + combined << false << true;
}

void TestSettings::olderAdviceLists()
{
    QFETCH(QString, keys);
    QFETCH(bool, java);
    QFETCH(bool, scripts);
    // The keys are put into the same group as the global policies, and the engine file stays
    // empty, so any difference from the defaults comes from these lists.
    m_fixture->writeHost(QStringLiteral("[Java/JavaScript Settings]\n") + keys);
    const OrvelSettings settings;
    QCOMPARE(settings.isJavaEnabled(QStringLiteral("old.org")), java);
    QCOMPARE(settings.isJavaScriptEnabled(QStringLiteral("old.org")), scripts);
    // Other hosts keep the global record.
    QVERIFY(!settings.isJavaEnabled(QStringLiteral("new.org")));
    QVERIFY(settings.isJavaScriptEnabled(QStringLiteral("new.org")));
}

void TestSettings::adviceTexts()
{
    // Advice words are read without regard to case, and "accept" has the value 1. The next check
    // goes from text to value to text and back, so it does not depend on how adviceToStr() spells
    // the word.
    QCOMPARE(int(OrvelSettings::strToAdvice(QStringLiteral("Accept"))), 1);
    QCOMPARE(OrvelSettings::strToAdvice(OrvelSettings::adviceToStr(OrvelSettings::strToAdvice("reject"))),
        OrvelSettings::strToAdvice(QStringLiteral("reject")));
    QString domain;
    // Both start at the "don't know" value, which the text below does not contain, so the checks
    // show that splitDomainAdvice() wrote to both of them. The domain comes back in small letters,
    // with the Java advice before the script advice.
    OrvelSettings::ZJavaScriptAdvice java = Vessa::HtmlSettingsInterface::JavaScriptDunno;
    OrvelSettings::ZJavaScriptAdvice script = Vessa::HtmlSettingsInterface::JavaScriptDunno;
    OrvelSettings::splitDomainAdvice(QStringLiteral("Www.Example.org:reject:accept"), domain, java, script);
    QCOMPARE(domain, QStringLiteral("www.example.org"));
    QCOMPARE(java, Vessa::HtmlSettingsInterface::JavaScriptReject);
    QCOMPARE(script, Vessa::HtmlSettingsInterface::JavaScriptAccept);

    // An entry without a domain warns and is never found by a lookup.
    m_fixture->writeHost(QStringLiteral("[Java/JavaScript Settings]\nJavaScriptDomainAdvice=:accept:reject\n"));
    // Has to stand before the constructor, which reads the host file and gives the warning while
    // doing so.
    QTest::ignoreMessage(QtWarningMsg, "setup_per_domain_policy: domain is empty");
    const OrvelSettings settings;
    // The entry said "accept" for Java. An empty host must still be answered from the global
    // record, so Java stays off.
    QVERIFY(!settings.isJavaEnabled(QString()));
}

// QTEST_MAIN and not the guiless form, because QFont, QFontInfo and QFontDatabase need a GUI
// application object.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
