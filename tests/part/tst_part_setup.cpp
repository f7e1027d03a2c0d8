// How a part is made: its actions by profile, what a child part takes from its parent, its
// switches, its status text and the kinds of documents MIME types make.

#include "core/document_impl.h"
#include "dom-api/dom_document.h"
#include "dom-api/html_element.h"
#include "part/child_frame.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "part_fixture.h"
#include "platform/rulo/host_info.h"
#include "platform/zconfig/zconfig_group.h"
#include "platform/zconfig/zshared_config.h"
#include "platform/zconfigwidgets/zcodec_action.h"
#include "platform/zxmlgui/zaction_collection.h"
#include "view/orvel_view.h"
#include "view/orvel_view_bar.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Makes parts with different parents, profiles and switches and checks the result through the
// public interface and the fields of PartInternals, while static functions of PartInternals are
// tested from tables with no part at all. What a part takes over from its parent or from the
// settings is read when it is constructed, so those tests prepare the source first and make the
// part afterwards. NoScript is an environment that ignores finished events. ScriptedPart hands it
// out so that the test of the local-references switch has scripting to turn off.
class NoScript : public ScriptProxy {
public:
    void finishedWithEvent(const DOM::Event&) override { }
};

// A part with a script environment, so that its scripting switch can read on.
class ScriptedPart : public OrvelPart {
public:
    ScriptedPart()
        : OrvelPart(static_cast<QWidget*>(nullptr))
    {
    }
    // Never null, whatever the switches say, so a jScriptEnabled() that reads false on this part
    // comes from the switches and not from a missing environment.
    ScriptProxy* jScript() override { return &proxy; }
    // Held by value: the pointer handed out by jScript() is good for as long as the part lives.
    NoScript proxy;
};

} // namespace

// The declarations are also the running order, as Qt Test calls the slots from top to bottom.
// Changes that outlive a part, such as the stored detection language or the size of the host
// cache, therefore carry over to the tests further down.
class PartSetupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void documentHandles();
    void browserActionsByProfile_data();
    void browserActionsByProfile();
    void childPartHasNoContainerAndNoShortcuts();
    void childInheritsFromParent();
    void classifyMimeType_data();
    void classifyMimeType();
    void sameUrlIgnoringFragment_data();
    void sameUrlIgnoringFragment();
    void detectionLanguageForCodec_data();
    void detectionLanguageForCodec();
    void decoderDetectionLanguage_data();
    void decoderDetectionLanguage();
    void detectionLanguageSavedWhenChanged_data();
    void detectionLanguageSavedWhenChanged();
    void dnsPrefetchModeForSettings();
    void prefetchingPartSizesTheHostCache();
    void statusPriority_data();
    void statusPriority();
    void statusMessagesOffForgetsTexts();
    void onlyLocalReferencesSwitchesOff();
    void autoloadImagesAction();
    void clearTwiceDoesTheWorkOnce();
    void fontSizeActionsFollowFontScale_data();
    void fontSizeActionsFollowFontScale();
};

void PartSetupTest::browserActionsByProfile_data()
{
    QTest::addColumn<int>("profile");
    QTest::addColumn<bool>("browser");
    QTest::newRow("default") << int(OrvelPart::DefaultGUI) << false;
    QTest::newRow("browser view") << int(OrvelPart::BrowserViewGUI) << true;
    // 7 is none of the profiles. Such a part still gets the common actions, but neither the
    // browser ones nor an XML description.
    QTest::newRow("unknown") << 7 << false;
}

void PartSetupTest::browserActionsByProfile()
{
    QFETCH(int, profile);
    QFETCH(bool, browser);
    OrvelPart part(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::GUIProfile(profile));
    ZActionCollection* actions = part.actionCollection();
    for (const char* name : {"viewDocumentSource", "viewFrameSource", "viewPageInfo", "saveBackground", "saveDocument",
             "saveFrame", "incFontSizes", "decFontSizes"})
        QVERIFY2(bool(actions->action(QLatin1String(name))) == browser, name);
    // These must exist in every profile, the unknown one included.
    for (const char* name : {"security", "debugRenderTree", "debugDOMTree", "debugFrameTree", "stopAnimations",
             "setEncoding", "useStylesheet", "find", "findNext", "findPrevious", "findAheadText", "findAheadLink",
             "printFrame", "selectAll", "caretMode"})
        QVERIFY2(actions->action(QLatin1String(name)), name);
    if (browser)
        QCOMPARE(actions->action(QStringLiteral("viewDocumentSource"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
    QCOMPARE(actions->action(QStringLiteral("caretMode"))->shortcut(), QKeySequence(Qt::Key_F7));
    const bool described = profile == OrvelPart::DefaultGUI || profile == OrvelPart::BrowserViewGUI;
    QCOMPARE(!part.xmlDescription().isEmpty(), described);
    if (browser)
        QVERIFY(part.xmlDescription().contains(QLatin1String("viewDocumentSource")));
}

void PartSetupTest::childPartHasNoContainerAndNoShortcuts()
{
    OrvelPart top(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    // Declared after its parent, so it is destroyed first and has left the parent by the time that
    // goes.
    OrvelPart child(static_cast<QWidget*>(nullptr), &top, OrvelPart::BrowserViewGUI);
    QCOMPARE(child.parentPart(), &top);
    QVERIFY(!top.parentPart());
    // A child's widget is the bare view. The container with the bars above and below it is made
    // for top-level parts, hence the null topViewBar.
    QCOMPARE(child.widget(), static_cast<QWidget*>(child.view()));
    QVERIFY(!child.internals()->topViewBar);
    QVERIFY(top.internals()->topViewBar);
    QVERIFY(top.internals()->bottomViewBar);
    ZActionCollection* actions = child.actionCollection();
    // The actions exist in the child but carry no keys. Parent and child share a window when a
    // page is shown, and Qt treats a key claimed by two actions there as ambiguous and triggers
    // neither; the top-level part keeps the keys.
    for (const char* name : {"saveDocument", "find", "findNext", "findPrevious", "findAheadText", "selectAll",
             "caretMode", "viewDocumentSource", "incFontSizes"})
        QVERIFY2(actions->action(QLatin1String(name))->shortcuts().isEmpty(), name);
    QVERIFY(!top.actionCollection()->action(QStringLiteral("find"))->shortcuts().isEmpty());
    // A child answers with the URL of the page it is in, not with its own.
    QCOMPARE(child.toplevelURL(), top.url());
}

void PartSetupTest::childInheritsFromParent()
{
    OrvelPart top(static_cast<QWidget*>(nullptr));
    // Set before the child is made, because the values are copied by its constructor.
    top.internals()->zoomPercent = 150;
    top.internals()->fontScalePercent = 120;
    top.internals()->encodingName = QStringLiteral("koi8-r");
    top.internals()->encodingForced = true;
    top.internals()->detectionLanguage = 7;
    top.setJScriptEnabled(false);
    top.setOnlyLocalReferences(true);
    top.internals()->caretBrowsing = true;
    OrvelPart child(static_cast<QWidget*>(nullptr), &top);
    PartInternals* d = child.internals();
    QCOMPARE(d->zoomPercent, 150);
    QCOMPARE(d->fontScalePercent, 120);
    QCOMPARE(d->encodingName, QStringLiteral("koi8-r"));
    QVERIFY(d->encodingForced);
    // Two fields carry the script override: scriptForced says that one was set, scriptForceValue
    // which way. Both must arrive, since with the first alone the child could not tell a forced
    // off from a forced on.
    QVERIFY(d->scriptForced);
    QVERIFY(!d->scriptForceValue);
    QVERIFY(d->localRefsOnly);
    QVERIFY(child.isCaretMode());

    // Any other parent gives the defaults.
    QObject other;
    // The parent argument is a plain QObject here. It is accepted as an owner, but being no part
    // it gives nothing to inherit, and parentPart() stays null.
    OrvelPart orphan(static_cast<QWidget*>(nullptr), &other);
    QCOMPARE(orphan.internals()->zoomPercent, 100);
    QCOMPARE(orphan.internals()->fontScalePercent, 100);
    QVERIFY(orphan.internals()->encodingName.isEmpty());
    QVERIFY(!orphan.parentPart());
}

// Each type is asked of three parts. Types the engine knows give the same kind in each; they
// differ on unknown types, where a frame answers DocKindOther and both a top-level part and an
// object's part fall back to HTML.
void PartSetupTest::classifyMimeType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("frame");
    // A child part shown by an object element.
    QTest::addColumn<int>("object");
    QTest::newRow("html") << "text/html" << int(DocKindHTML) << int(DocKindHTML) << int(DocKindHTML);
    // An empty type counts as HTML even in a frame, unlike an unknown one.
    QTest::newRow("empty") << "" << int(DocKindHTML) << int(DocKindHTML) << int(DocKindHTML);
    QTest::newRow("xhtml") << "application/xhtml+xml" << int(DocKindXHTML) << int(DocKindXHTML) << int(DocKindXHTML);
    QTest::newRow("svg") << "image/svg+xml" << int(DocKindSVG) << int(DocKindSVG) << int(DocKindSVG);
    QTest::newRow("xml") << "text/xml" << int(DocKindXML) << int(DocKindXML) << int(DocKindXML);
    QTest::newRow("application xml") << "application/xml" << int(DocKindXML) << int(DocKindXML) << int(DocKindXML);
    QTest::newRow("rss") << "application/rss+xml" << int(DocKindXML) << int(DocKindXML) << int(DocKindXML);
    QTest::newRow("plain") << "text/plain" << int(DocKindText) << int(DocKindText) << int(DocKindText);
    // Other text types end up as text, after the ones with a kind of their own, such as text/html
    // and text/xml.
    QTest::newRow("css is text") << "text/css" << int(DocKindText) << int(DocKindText) << int(DocKindText);
    QTest::newRow("png") << "image/png" << int(DocKindImage) << int(DocKindImage) << int(DocKindImage);
    QTest::newRow("jpeg") << "image/jpeg" << int(DocKindImage) << int(DocKindImage) << int(DocKindImage);
    QTest::newRow("gif") << "image/gif" << int(DocKindImage) << int(DocKindImage) << int(DocKindImage);
    QTest::newRow("pdf") << "application/pdf" << int(DocKindHTML) << int(DocKindOther) << int(DocKindHTML);
    // The comparison is exact, so TEXT/HTML is unknown. Only the frame column shows it, because
    // the fallback of the other two happens to be HTML.
    QTest::newRow("case matters") << "TEXT/HTML" << int(DocKindHTML) << int(DocKindOther) << int(DocKindHTML);
}

void PartSetupTest::classifyMimeType()
{
    QFETCH(QString, type);
    QFETCH(int, top);
    QFETCH(int, frame);
    QFETCH(int, object);
    OrvelPart topPart(static_cast<QWidget*>(nullptr));
    OrvelPart framePart(static_cast<QWidget*>(nullptr), &topPart);
    OrvelPart objectPart(static_cast<QWidget*>(nullptr), &topPart);
    // The record makes the difference between the two children: framePart has none, objectPart is
    // listed as KindObject.
    orvel::ChildFrame* record = topPart.addChildFrame(orvel::ChildFrame::KindObject, QStringLiteral("o"), &objectPart);
    QCOMPARE(int(topPart.internals()->classifyMimeType(type)), top);
    QCOMPARE(int(framePart.internals()->classifyMimeType(type)), frame);
    QCOMPARE(int(objectPart.internals()->classifyMimeType(type)), object);
    // The part finds its record in its parent's list as well as through its own link to it.
    objectPart.internals()->selfFrame = record;
    QCOMPARE(int(objectPart.internals()->classifyMimeType(type)), object);
}

void PartSetupTest::sameUrlIgnoringFragment_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    QTest::newRow("fragment") << "http://a.example/p#x"
                              << "http://a.example/p#y" << true;
    // One slash at the end of the path is ignored along with the fragment, so /p/ and /p are the
    // same page.
    QTest::newRow("trailing slash") << "http://a.example/p/"
                                    << "http://a.example/p#y" << true;
    // The empty path of a bare host equals the root path.
    QTest::newRow("root path") << "http://a.example/"
                               << "http://a.example#top" << true;
    // The fragment must be cut off before comparing: q#p contains the other path's letter but
    // names another page.
    QTest::newRow("other path") << "http://a.example/p"
                                << "http://a.example/q#p" << false;
    QTest::newRow("other query") << "http://a.example/p?a=1"
                                 << "http://a.example/p?a=2" << false;
}

void PartSetupTest::sameUrlIgnoringFragment()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    // The leading colons are needed: inside the class the plain name finds the test method, which
    // hides the free function.
    QCOMPARE(::sameUrlIgnoringFragment(QUrl(first), QUrl(second)), same);
}

// The codec names come in mixed case and from different families, as codecs report them. Several
// codecs share a language, so windows-1251, KOI8-R and ISO-8859-5 all give 7.
void PartSetupTest::detectionLanguageForCodec_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<int>("language");
    QTest::newRow("windows-1251") << "windows-1251" << 7;
    QTest::newRow("koi8-r") << "KOI8-R" << 7;
    QTest::newRow("iso-8859-5") << "ISO-8859-5" << 7;
    QTest::newRow("arabic") << "windows-1256" << 2;
    QTest::newRow("baltic") << "ISO-8859-13" << 3;
    QTest::newRow("central") << "ibm852" << 4;
    QTest::newRow("greek") << "ISO-8859-7" << 8;
    QTest::newRow("hebrew") << "iso-8859-8-i" << 9;
    QTest::newRow("japanese") << "eucJP" << 10;
    QTest::newRow("simplified chinese") << "GB18030" << 5;
    QTest::newRow("traditional chinese") << "Big5" << 6;
    QTest::newRow("korean") << "EUC-KR" << 11;
    QTest::newRow("turkish") << "windows-1254" << 16;
    QTest::newRow("western") << "ISO-8859-15" << 18;
    // A codec that points to no single language gives 1.
    QTest::newRow("utf-8") << "UTF-8" << 1;
}

void PartSetupTest::detectionLanguageForCodec()
{
    QFETCH(QString, codec);
    QFETCH(int, language);
    QCOMPARE(PartInternals::detectionLanguageForCodec(codec), language);
}

// Translates the stored numbering into the decoder's. Up to 12 the two agree; 13 has no number of
// its own there and becomes 1, and the later ones move down by one, so 14 becomes 13, 16 becomes
// 15 and 18 becomes 17. Numbers outside the range, such as 19 and -1, give 1 as well.
void PartSetupTest::decoderDetectionLanguage_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("decoder");
    // Zero is kept as zero and not treated as out of range.
    for (int i = 0; i <= 12; ++i)
        QTest::addRow("%d", i) << i << i;
    QTest::newRow("13") << 13 << 1;
    QTest::newRow("14") << 14 << 13;
    QTest::newRow("16 turkish") << 16 << 15;
    QTest::newRow("18 western") << 18 << 17;
    QTest::newRow("19") << 19 << 1;
    QTest::newRow("negative") << -1 << 1;
}

void PartSetupTest::decoderDetectionLanguage()
{
    QFETCH(int, stored);
    QFETCH(int, decoder);
    QCOMPARE(PartInternals::decoderDetectionLanguage(stored), decoder);
}

void PartSetupTest::detectionLanguageSavedWhenChanged_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("chosen"); // 0: the user picks nothing
    QTest::addColumn<bool>("written");
    QTest::newRow("kept") << 3 << 0 << false;
    QTest::newRow("chosen") << 3 << 5 << true;
    QTest::newRow("chosen again") << 5 << 5 << false;
}

void PartSetupTest::detectionLanguageSavedWhenChanged()
{
    QFETCH(int, stored);
    QFETCH(int, chosen);
    QFETCH(bool, written);
    // The dirty flag checked below is that of this object, so the test depends on the part writing
    // through the same shared configuration.
    const ZSharedConfig::Ptr config = ZSharedConfig::openConfig();
    ZConfigGroup group(config, "HTML Settings");
    group.writeEntry(QStringLiteral("AutomaticDetectionLanguage"), stored);
    // Writes the entry out and leaves the configuration unmodified; otherwise the dirty flag would
    // already be set by the test itself, and the rows that expect no write would fail.
    QVERIFY(config->sync());
    {
        // The part lives in a block of its own, so whatever its destructor saves has happened
        // before the dirty flag is read.
        OrvelPart part(static_cast<QWidget*>(nullptr));
        auto* action = qobject_cast<ZCodecAction*>(part.actionCollection()->action(QStringLiteral("setEncoding")));
        QVERIFY(action);
        QCOMPARE(int(action->currentProberType()), stored);
        // Emitting the action's signal stands in for the user's choice in the menu. With 0 nothing
        // is emitted and the part just comes and goes.
        if (chosen)
            Q_EMIT action->encodingProberTriggered(ZEncodingProber::ProberType(chosen));
    }
    // Nothing to write when the stored value stands: every exit would rewrite and sync the file.
    QCOMPARE(config->isDirty(), written);
    // Checks the value as well as the write: stored 3 and chosen 5 must read back as 5, stored 3
    // and no choice as 3.
    QCOMPARE(group.readEntry(QStringLiteral("AutomaticDetectionLanguage"), 0), chosen ? chosen : stored);
}

void PartSetupTest::prefetchingPartSizesTheHostCache()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    // The sizes are set only for a part that prefetches, so this condition is checked first. The
    // cache is reached through static functions and is shared by the whole process; making the
    // part is all it takes to change it.
    QVERIFY(part.dnsPrefetch() != OrvelPart::PrefetchNever);
    QCOMPARE(Rulo::HostInfo::cacheSize(), 500);
    QCOMPARE(Rulo::HostInfo::ttl(), 400);
}

void PartSetupTest::dnsPrefetchModeForSettings()
{
    // The settings number "www and second level only" 1 and "always" 2; the part the other way.
    QCOMPARE(PartInternals::dnsPrefetchModeForSettings(0), int(OrvelPart::PrefetchNever));
    QCOMPARE(PartInternals::dnsPrefetchModeForSettings(1), int(OrvelPart::PrefetchWwwAndSecondLevel));
    QCOMPARE(PartInternals::dnsPrefetchModeForSettings(2), int(OrvelPart::PrefetchAlways));
}

void PartSetupTest::statusPriority_data()
{
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<QString>("hover");
    QTest::addColumn<QString>("override");
    QTest::addColumn<quint64>("speed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("default only") << "Loading"
                                  << ""
                                  << "" << quint64(0) << "<qt>Loading";
    QTest::newRow("override wins over default") << "Loading"
                                                << ""
                                                << "Script" << quint64(0) << "<qt>Script";
    QTest::newRow("hover wins over override") << "Loading"
                                              << "Link"
                                              << "Script" << quint64(0) << "<qt>Link";
    // The speed is appended in parentheses after a space: 2048 / 1024 gives 2.0 KiB/s. With no
    // text before it, as in the next row, the space goes too.
    QTest::newRow("speed after default") << "Loading"
                                         << ""
                                         << "" << quint64(2048) << "<qt>Loading (2.0 KiB/s)";
    QTest::newRow("speed alone") << ""
                                 << ""
                                 << "" << quint64(512) << "<qt>(512 B/s)";
    QTest::newRow("nothing") << ""
                             << ""
                             << "" << quint64(0) << "<qt>";
}

void PartSetupTest::statusPriority()
{
    QFETCH(QString, defaultText);
    QFETCH(QString, hover);
    QFETCH(QString, override);
    QFETCH(quint64, speed);
    QFETCH(QString, shown);
    OrvelPart part(static_cast<QWidget*>(nullptr));
    // Set before the texts, because the line is put together each time a text is set and would
    // otherwise lack the speed.
    part.internals()->jobSpeed = speed;
    QSignalSpy texts(&part, &Vessa::Part::setStatusBarText);
    // The order of these calls differs from the order of rank on purpose: the default text set
    // after the override must not displace it.
    part.setStatusBarText(override, OrvelPart::PriorityOverride);
    part.setStatusBarText(defaultText, OrvelPart::PriorityDefault);
    part.setStatusBarText(hover, OrvelPart::PriorityHover);
    QCOMPARE(texts.last().at(0).toString(), shown);
    // Clearing the hover text shows what lies beneath it again.
    part.setStatusBarText(QString(), OrvelPart::PriorityHover);
    QVERIFY(texts.last().at(0).toString().startsWith(QLatin1String("<qt>")));
    // Taking the hover text away must bring the override back, so it was kept while covered: the
    // row with Link over Script ends with "<qt>Script".
    if (!override.isEmpty())
        QCOMPARE(texts.last().at(0).toString(), QLatin1String("<qt>") + override);
    // Scripts read back their own text alone, without the markup and whatever lies above it.
    QCOMPARE(part.jsStatusBarText(), override);
}

void PartSetupTest::statusMessagesOffForgetsTexts()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    QSignalSpy texts(&part, &Vessa::Part::setStatusBarText);
    part.setStatusMessagesEnabled(false);
    part.setStatusBarText(QStringLiteral("hidden"), OrvelPart::PriorityOverride);
    QCOMPARE(texts.count(), 0);
    part.setStatusMessagesEnabled(true);
    // Setting an empty default text forces a new line to be put together. If the override given
    // while messages were off had been stored, it would show up here.
    part.setStatusBarText(QString(), OrvelPart::PriorityDefault);
    QCOMPARE(texts.last().at(0).toString(), QStringLiteral("<qt>"));
}

void PartSetupTest::onlyLocalReferencesSwitchesOff()
{
    ScriptedPart part;
    part.setJScriptEnabled(true);
    part.setJavaEnabled(true);
    part.setPluginsEnabled(true);
    // Each switch is turned on explicitly first, so that the off values checked below can only
    // come from setOnlyLocalReferences.
    part.setDNSPrefetch(OrvelPart::PrefetchAlways);
    QVERIFY(part.jScriptEnabled());
    QVERIFY(part.javaEnabled());
    QVERIFY(part.pluginsEnabled());
    QCOMPARE(part.dnsPrefetch(), OrvelPart::PrefetchAlways);
    // An explicit mode clears this flag, which marks the mode as one taken from the settings.
    QVERIFY(!part.internals()->dnsPrefetchDefault);
    part.setOnlyLocalReferences(true);
    QVERIFY(!part.jScriptEnabled());
    QVERIFY(!part.javaEnabled());
    QVERIFY(!part.pluginsEnabled());
    QCOMPARE(part.dnsPrefetch(), OrvelPart::PrefetchNever);
    QVERIFY(part.onlyLocalReferences());
    // The overrides win over the per-host defaults once set.
    part.setOnlyLocalReferences(false);
    // Scripting is off by override while per-host settings are in force; the override must be
    // asked first, and the property must agree with the method.
    part.setJScriptEnabled(false);
    part.internals()->scriptsPerHost = true;
    QVERIFY(!part.jScriptEnabled());
    QVERIFY(!part.property("javaScriptEnabled").toBool());

    // Every part gets a script environment of its own, so the switch alone decides.
    OrvelPart plain(static_cast<QWidget*>(nullptr));
    // This is an ordinary part whose jScript() is not replaced, so the interpreter comes and goes
    // with the switch.
    plain.setJScriptEnabled(true);
    QVERIFY(plain.jScriptEnabled());
    QVERIFY(plain.jScriptInterpreter());
    plain.setJScriptEnabled(false);
    QVERIFY(!plain.jScriptEnabled());
    QVERIFY(!plain.jScriptInterpreter());
}

void PartSetupTest::autoloadImagesAction()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    QVERIFY(part.autoloadImages());
    part.setAutoloadImages(false);
    // The action exists only while automatic loading is off, since only then are there images left
    // to ask for.
    QAction* action = part.actionCollection()->action(QStringLiteral("loadImages"));
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("Display Images on Page"));
    // Repeating the call must not add a second action: the pointer stays the same and the list
    // keeps one entry.
    part.setAutoloadImages(false);
    QCOMPARE(part.actionCollection()->action(QStringLiteral("loadImages")), action);
    QCOMPARE(part.actionList(QStringLiteral("loadImages")).size(), 1);
    part.setAutoloadImages(true);
    // Turning loading on again has to remove the action from both places, the collection and the
    // list plugged into the menus.
    QVERIFY(!part.actionCollection()->action(QStringLiteral("loadImages")));
    QVERIFY(part.actionList(QStringLiteral("loadImages")).isEmpty());
}

void PartSetupTest::clearTwiceDoesTheWorkOnce()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.begin(QUrl(QStringLiteral("http://example.com/")));
    part.write(QStringLiteral("<p>x</p>"));
    part.end();
    // Counted from here, as begin() above has already cleared the view. With n clears so far, the
    // first clear() makes n + 1, the second changes nothing, and the begin() further down makes n
    // + 2.
    const int clears = part.view()->recorded().clears;
    part.clear();
    QVERIFY(!part.xmlDocImpl());
    QCOMPARE(part.view()->recorded().clears, clears + 1);
    part.clear();
    QCOMPARE(part.view()->recorded().clears, clears + 1);
    // begin arms it again.
    part.begin(QUrl(QStringLiteral("http://example.com/")));
    QVERIFY(part.xmlDocImpl());
    QVERIFY(!part.internals()->cleared);
    QCOMPARE(part.view()->recorded().clears, clears + 2);
}

void PartSetupTest::fontSizeActionsFollowFontScale_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("shrink");
    QTest::addColumn<bool>("enlarge");
    QTest::newRow("smallest") << 20 << false << true;
    QTest::newRow("normal") << 100 << true << true;
    QTest::newRow("largest") << 300 << true << false;
}

void PartSetupTest::fontSizeActionsFollowFontScale()
{
    QFETCH(int, scale);
    QFETCH(bool, shrink);
    QFETCH(bool, enlarge);
    OrvelPart part(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    // Writes the field directly and then calls updateZoomFactor(), so the test shows that this
    // call alone brings the actions up to date, without the setter. At 20 nothing smaller is left
    // and at 300 nothing larger.
    part.internals()->fontScalePercent = scale;
    part.updateZoomFactor();
    QCOMPARE(part.actionCollection()->action(QStringLiteral("decFontSizes"))->isEnabled(), shrink);
    QCOMPARE(part.actionCollection()->action(QStringLiteral("incFontSizes"))->isEnabled(), enlarge);
}

// The public accessors hand out handles; the engine's own accessor the document itself.
void PartSetupTest::documentHandles()
{
    OrvelPart empty(static_cast<QWidget*>(nullptr));
    // Without a page the handles are null objects that can be asked with isNull(), not pointers to
    // be tested.
    QVERIFY(empty.document().isNull());
    QVERIFY(empty.htmlDocument().isNull());

    RecordingPart part;
    loadPage(&part, QStringLiteral("http://example.org/"), QStringLiteral("<p id=x>hello</p>"));
    const DOM::Document document = part.document();
    QVERIFY(part.xmlDocImpl());
    // The handle is a pointer to the base class, so the document is cast up before the addresses
    // are compared. Equal addresses mean that the handle refers to the part's own document and not
    // to a copy.
    QCOMPARE(document.handle(), static_cast<DOM::NodeImpl*>(part.xmlDocImpl()));
    QVERIFY(!document.getElementById(DOM::DOMString("x")).isNull());
    QCOMPARE(part.htmlDocument().handle(), document.handle());
}

QTEST_MAIN(PartSetupTest)

#include "tst_part_setup.moc"
