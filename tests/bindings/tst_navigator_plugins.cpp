// The navigator's identity values for the user agent configured for the page's host, and the plug-in and
// MIME-type lists read from the plug-in information files of the browser-view services a test registers.

#include "binding_test_support.h"
#include "bindings/navigator.h"
#include "bound_page.h"
#include "platform/rulo/zprotocol_manager.h"
#include "platform/zservice/zservice_type_trader.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTest>

using namespace Sarv;

namespace {

// Relative to the generic data folder. The same name serves as the path to write, through
// dataPath(), and as the value of the service property, so both must lead to one file.
const char s_infoName[] = "orvel-tests/pluginsinfo";

// Two plug-ins: the first with an upper-case type, a two-part item that is skipped and an item with a part
// too many; the second with an empty suffix list.
const char s_twoPlugins[] = "number=2\n"
                            "[0]\n"
                            "name=Viewer One\n"
                            "file=/usr/lib/viewers/one.so\n"
                            "description=The first viewer\n"
                            "mime=application/X-One:one,on1:One document;text/x-two-part:two;"
                            "application/x-more:mo:More:dropped\n"
                            "[1]\n"
                            "name=Viewer Two\n"
                            "file=/usr/lib/viewers/two.so\n"
                            "description=The second viewer\n"
                            "mime=application/x-second::Second type\n";

// Leads into Qt's test folders only after initTestCase() has switched test mode on; before that it
// would name the user's own data folder.
QString dataPath(const QString& name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + name;
}

// A failing QVERIFY returns from this helper alone: the test is marked as failed, but the caller
// still runs on without the file.
void writeFile(const QString& path, const QByteArray& contents)
{
    // The folder has to be made every time, because cleanup() removes it together with the files
    // after each test.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Closed by its destructor on return, which flushes the contents, so the page can read the
    // whole file right after the call.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

// The application's settings file, its name followed by "rc". It matters to one test, which fills
// it with a plug-in entry that must not be picked up.
QString applicationConfigPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
        + QCoreApplication::applicationName() + QLatin1String("rc");
}

// Only what the tests write, in the test-mode folders.
void removeWrittenFiles()
{
    // Removes the whole folder with everything in it, so this may run only after test mode has
    // been switched on.
    QDir(dataPath(QStringLiteral("orvel-tests"))).removeRecursively();
    QDir(dataPath(QStringLiteral("pluvins"))).removeRecursively();
    QFile::remove(applicationConfigPath());
}

// The registration is global and outlives the page; cleanup() takes it back. The service type is
// what makes the service a browser view to the plug-in search.
void registerViewer(const QString& library, const QVariantMap& properties)
{
    ZServiceTypeTrader::self()->registerService(ZService::Ptr(
        new ZService(QStringLiteral("Test viewer"), library, {QStringLiteral("Browser/View")}, properties)));
}

// Points a service at an information file by its relative name. The file itself is not written
// here, so a test has to call writeFile() for the same name.
void registerInfoFile(const char* name = s_infoName)
{
    registerViewer(QStringLiteral("libtestviewer"),
        {{QStringLiteral("X-Zamo-BrowserView-PluginsInfo"), QString::fromLatin1(name)}});
}

} // namespace

// The tests share state outside their pages: the service registry, the user agents set per host,
// the files in the test folders, and the plug-in lists held in PluginBase. cleanup() resets all
// four, so a test that changes a further host or writes elsewhere must extend it as well.
class NavigatorPluginsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void identityForUserAgent_data();
    void identityForUserAgent();
    void fixedValues();
    void pageWithoutHostUsesLocalhost();
    void javaEnabled();
    void navigatorOfAGonePart();

    void pluginLists_data();
    void pluginLists();
    void listsReadOnceAndAgainAfterTheLastObject();
    void pluginsDisabledReadsNoFile();
    void servicesWithoutAUsableFile_data();
    void servicesWithoutAUsableFile();
    void missingNumberGivesNoPlugins();
};

void NavigatorPluginsTest::initTestCase()
{
    // Has to come first: the paths removed on the next line are worked out from the standard
    // locations, which are the user's real folders until test mode is on.
    QStandardPaths::setTestModeEnabled(true);
    // An earlier run that was broken off may have left files behind, since its cleanup() did not
    // run.
    removeWrittenFiles();
}

// Runs after each test and after each row of the data-driven ones. The test's page is a local and
// already destroyed by then, so script variables no longer hold plug-in objects.
void NavigatorPluginsTest::cleanup()
{
    ZServiceTypeTrader::self()->unregisterAll();
    // These two hosts are the ones whose agent the tests set: the first goes with the default test
    // page, the second with a page that has no host.
    ZProtocolManager::setUserAgentForHost(QStringLiteral("a.example.org"), QString());
    ZProtocolManager::setUserAgentForHost(QStringLiteral("localhost"), QString());
    removeWrittenFiles();
    // The lists go with the last plug-in object; every test starts without them.
    collectAll();
    // Guards the next test as well: a surviving object would keep the old lists alive, and the
    // next test would then see them instead of its own file.
    QCOMPARE(PluginBase::objectCount(), 0);
}

void NavigatorPluginsTest::identityForUserAgent_data()
{
    // Worked out at run time because agents that name no known system report the machine itself.
    // On 64-bit x86 Linux this is "linux x86_64".
    const QString ownPlatform = QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::currentCpuArchitecture();
    QTest::addColumn<QString>("agent");
    QTest::addColumn<QString>("appName");
    QTest::addColumn<QString>("appVersion");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("productSub");
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("platform");

    // appVersion is the part after the first slash, so later slashes stay in it. productSub is the
    // eight digits right after "Gecko/".
    QTest::newRow("Mozilla with a Gecko date") << "Mozilla/5.0 (X11; Linux x86_64) Gecko/20100101 Test/1.0"
                                               << "Netscape"
                                               << "5.0 (X11; Linux x86_64) Gecko/20100101 Test/1.0"
                                               << "Gecko"
                                               << "20100101"
                                               << "Zamo" << ownPlatform;
    // The boundary case: exactly eight digits are left after "Gecko/" and nothing follows them,
    // which must still count as a date.
    QTest::newRow("Gecko date ending the agent") << "Mozilla/5.0 Gecko/20121212"
                                                 << "Netscape"
                                                 << "5.0 Gecko/20121212"
                                                 << "Gecko"
                                                 << "20121212"
                                                 << "Zamo" << ownPlatform;
    // "compatible" and "MSIE" together outweigh the leading "Mozilla". With this name product
    // reads undefined, and with no Gecko date in the agent productSub falls back to 20030107.
    QTest::newRow("compatible MSIE") << "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)"
                                     << "Microsoft Internet Explorer"
                                     << "4.0 (compatible; MSIE 6.0; Windows NT 5.1)"
                                     << "undefined"
                                     << "20030107"
                                     << "Zamo"
                                     << "Win32";
    // The other way to the same name: "Microsoft" in an agent without "Mozilla". The platform is
    // decided separately and stays the machine's own.
    QTest::newRow("Microsoft without Mozilla") << "Microsoft Agent/3"
                                               << "Microsoft Internet Explorer"
                                               << "3"
                                               << "undefined"
                                               << "20030107"
                                               << "Zamo" << ownPlatform;
    // Together with the next row this shows that both words are needed: either one alone leaves
    // the name at Netscape.
    QTest::newRow("Mozilla wins over MSIE without compatible") << "Mozilla/5.0 (MSIE)"
                                                               << "Netscape"
                                                               << "5.0 (MSIE)"
                                                               << "Gecko"
                                                               << "20030107"
                                                               << "Zamo" << ownPlatform;
    QTest::newRow("compatible without MSIE") << "Mozilla/5.0 (compatible; Orvel/0.1; X11)"
                                             << "Netscape"
                                             << "5.0 (compatible; Orvel/0.1; X11)"
                                             << "Gecko"
                                             << "20030107"
                                             << "Zamo" << ownPlatform;
    // The vendor and the platform both change here, while name and product stay as for any other
    // Mozilla agent.
    QTest::newRow("Safari") << "Mozilla/5.0 (Macintosh; PPC) Safari/85"
                            << "Netscape"
                            << "5.0 (Macintosh; PPC) Safari/85"
                            << "Gecko"
                            << "20030107"
                            << "Apple Computer, Inc."
                            << "MacPPC";
    // The vendor test minds the case: "safari" does not count as "Safari". The platform words
    // further down are matched in any case.
    QTest::newRow("safari in lower case") << "Mozilla/5.0 (X11) safari/85"
                                          << "Netscape"
                                          << "5.0 (X11) safari/85"
                                          << "Gecko"
                                          << "20030107"
                                          << "Zamo" << ownPlatform;
    // Without a slash there is nothing to cut off, so the whole agent serves as the version.
    // Netscape is also the name for agents that match nothing.
    QTest::newRow("no slash, no Mozilla") << "PlainAgent 2.8"
                                          << "Netscape"
                                          << "PlainAgent 2.8"
                                          << "Gecko"
                                          << "20030107"
                                          << "Zamo" << ownPlatform;
    // Eight characters do follow "Gecko/", but the eighth is a space. Counting characters is not
    // enough; they all have to be digits.
    QTest::newRow("fewer than eight digits") << "Mozilla/5.0 Gecko/2010010 and more text"
                                             << "Netscape"
                                             << "5.0 Gecko/2010010 and more text"
                                             << "Gecko"
                                             << "20030107"
                                             << "Zamo" << ownPlatform;
    // Seven digits and then the end of the string: the check must not look for an eighth character
    // that is not there.
    QTest::newRow("agent ends too soon after Gecko") << "Mozilla/5.0 Gecko/2010010"
                                                     << "Netscape"
                                                     << "5.0 Gecko/2010010"
                                                     << "Gecko"
                                                     << "20030107"
                                                     << "Zamo" << ownPlatform;
    // An eight-digit number elsewhere in the agent is not taken for the date; it has to follow
    // "Gecko/" directly.
    QTest::newRow("Gecko without a slash") << "Mozilla/5.0 (like Gecko) 20100101"
                                           << "Netscape"
                                           << "5.0 (like Gecko) 20100101"
                                           << "Gecko"
                                           << "20030107"
                                           << "Zamo" << ownPlatform;
    QTest::newRow("windows in any case") << "Mozilla/5.0 (WINDOWS)"
                                         << "Netscape"
                                         << "5.0 (WINDOWS)"
                                         << "Gecko"
                                         << "20030107"
                                         << "Zamo"
                                         << "Win32";
    QTest::newRow("mac_powerpc in lower case") << "Mozilla/4.0 (mac_powerpc)"
                                               << "Netscape"
                                               << "4.0 (mac_powerpc)"
                                               << "Gecko"
                                               << "20030107"
                                               << "Zamo"
                                               << "MacPPC";
}

void NavigatorPluginsTest::identityForUserAgent()
{
    QFETCH(QString, agent);
    QFETCH(QString, appName);
    QFETCH(QString, appVersion);
    QFETCH(QString, product);
    QFETCH(QString, productSub);
    QFETCH(QString, vendor);
    QFETCH(QString, platform);
    BoundPage page(QStringLiteral("<p>page</p>"));
    // Set after the page exists, which works because the agent is looked up when a property is
    // read and not when the page is made.
    ZProtocolManager::setUserAgentForHost(QStringLiteral("a.example.org"), agent);
    QCOMPARE(page.evaluate(QStringLiteral("navigator.userAgent")), agent);
    QCOMPARE(page.evaluate(QStringLiteral("navigator.appName")), appName);
    QCOMPARE(page.evaluate(QStringLiteral("navigator.appVersion")), appVersion);
    // String() turns the undefined product of the Microsoft rows into a word that can be compared
    // with the table.
    QCOMPARE(page.evaluate(QStringLiteral("String(navigator.product)")), product);
    QCOMPARE(page.evaluate(QStringLiteral("navigator.productSub")), productSub);
    QCOMPARE(page.evaluate(QStringLiteral("navigator.vendor")), vendor);
    QCOMPARE(page.evaluate(QStringLiteral("navigator.platform")), platform);
}

void NavigatorPluginsTest::fixedValues()
{
    BoundPage page(QStringLiteral("<p>page</p>"));
    // The language's English name, such as "German", and not a code such as "de". It follows the
    // default locale, so the expected text is worked out here instead of written down.
    const QString language = QLocale::languageToString(QLocale().language());
    QCOMPARE(page.evaluate(QStringLiteral("navigator.appCodeName")), QStringLiteral("Mozilla"));
    QCOMPARE(page.evaluate(QStringLiteral("'[' + navigator.vendorSub + ']'")), QStringLiteral("[]"));
    // The strict comparison shows that the value is a real boolean and not the text "true".
    QCOMPARE(page.evaluate(QStringLiteral("navigator.cookieEnabled === true")), QStringLiteral("true"));
    QCOMPARE(page.evaluate(QStringLiteral("navigator.language")), language);
    QCOMPARE(page.evaluate(QStringLiteral("navigator.userLanguage")), language);
    QCOMPARE(page.evaluate(QStringLiteral("navigator.browserLanguage")), language);
    QCOMPARE(page.evaluate(QStringLiteral("navigator.cpuClass")), QSysInfo::currentCpuArchitecture());
    // The table wins over what a script assigns.
    QCOMPARE(page.evaluate(QStringLiteral("navigator.appCodeName = 'Other'; navigator.appCodeName")),
        QStringLiteral("Mozilla"));
    // The agent is asked again on every read.
    ZProtocolManager::setUserAgentForHost(QStringLiteral("a.example.org"), QStringLiteral("Later/2"));
    QCOMPARE(page.evaluate(QStringLiteral("navigator.userAgent")), QStringLiteral("Later/2"));
}

// A file URL has no host to look an agent up by, so the one set for "localhost" is used. The
// derived values follow from it: the text after the slash is "1.0 (Windows)", and "Windows" gives
// Win32.
void NavigatorPluginsTest::pageWithoutHostUsesLocalhost()
{
    ZProtocolManager::setUserAgentForHost(QStringLiteral("localhost"), QStringLiteral("Local/1.0 (Windows)"));
    BoundPage page(QStringLiteral("<p>page</p>"), nullptr, QUrl::fromLocalFile(QStringLiteral("/tmp/page.html")));
    QCOMPARE(page.evaluate(QStringLiteral("navigator.userAgent")), QStringLiteral("Local/1.0 (Windows)"));
    QCOMPARE(page.evaluate(QStringLiteral("navigator.appVersion")), QStringLiteral("1.0 (Windows)"));
    QCOMPARE(page.evaluate(QStringLiteral("navigator.platform")), QStringLiteral("Win32"));
}

void NavigatorPluginsTest::javaEnabled()
{
    BoundPage page(QStringLiteral("<p>page</p>"));
    page.part->setJavaEnabled(true);
    QCOMPARE(page.evaluate(QStringLiteral("navigator.javaEnabled()")), QStringLiteral("true"));
    // The setting is changed on a living page, so the method has to ask the part at each call and
    // not remember an earlier answer.
    page.part->setJavaEnabled(false);
    QCOMPARE(page.evaluate(QStringLiteral("navigator.javaEnabled()")), QStringLiteral("false"));
    QCOMPARE(page.evaluate(QStringLiteral("navigator.javaEnabled.length")), QStringLiteral("0"));
    // The text is compared word for word and ends with the class of the object actually passed.
    QCOMPARE(page.evaluate(QStringLiteral("try { navigator.javaEnabled.call({}) } catch (e) { e.name + ': ' + "
                                          "e.message }")),
        QStringLiteral("TypeError: Attempt at calling a function that expects a Navigator on a Object"));
}

// A script can keep a navigator object longer than the part it describes, so every access has to
// cope with the part being gone.
void NavigatorPluginsTest::navigatorOfAGonePart()
{
    BoundPage page(QStringLiteral("<p>page</p>"));
    auto* other = new OrvelPart(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    // Switched on so that the false after the deletion can come only from the missing part and not
    // from the setting.
    other->setJavaEnabled(true);
    // Becomes null by itself when the part is deleted; the function defined below checks it before
    // making a Navigator.
    QPointer<OrvelPart> guard(other);
    page.define("navigatorOfOther",
        [guard](ExecState* exec, const List&) { return guard ? JSValue(new Navigator(exec, guard)) : JSValue(); });
    QCOMPARE(page.evaluate(QStringLiteral("var kept = navigatorOfOther(); kept.javaEnabled() + ' ' + "
                                          "kept.appCodeName")),
        QStringLiteral("true Mozilla"));
    // The navigator stays reachable through the script variable kept, which is the situation under
    // test.
    delete other;
    // map(String) is needed because join() alone would write the undefined values as nothing. The
    // properties give undefined, whereas the method still answers with a boolean.
    QCOMPARE(page.evaluate(QStringLiteral("[kept.appCodeName, kept.userAgent, kept.plugins, kept.javaEnabled()]"
                                          ".map(String).join(' ')")),
        QStringLiteral("undefined undefined undefined false"));
}

// The rows rely on the text in s_twoPlugins. Its usable types are numbered across both plug-ins: 0
// is application/x-one, 1 is application/x-more, and 2 is application/x-second, the sole type of
// the second plug-in.
void NavigatorPluginsTest::pluginLists_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("result");
    QTest::newRow("plug-in count") << "navigator.plugins.length"
                                   << "2";
    // The file lists four items, but text/x-two-part has no description part and is left out,
    // which leaves three.
    QTest::newRow("usable MIME types only") << "navigator.mimeTypes.length"
                                            << "3";
    // The length of a plug-in counts its own usable types, here 2, not the three known in all. The
    // array turns into comma-separated text when it is evaluated.
    QTest::newRow("plug-in fields") << "var p = navigator.plugins[0]; [p.name, p.filename, p.description, p.length]"
                                    << "Viewer One,/usr/lib/viewers/one.so,The first viewer,2";
    QTest::newRow("type lowered, fields in order")
        << "var m = navigator.mimeTypes[0]; [m.type, m.suffixes, m.description]"
        << "application/x-one,one,on1,One document";
    // The item reads application/x-more:mo:More:dropped. A fourth part does not spoil it: the
    // first three are used as they stand.
    QTest::newRow("parts past the third dropped") << "navigator.mimeTypes[1].description"
                                                  << "More";
    // In "application/x-second::Second type" the middle part is empty but present, so the item
    // still has three parts and is kept.
    QTest::newRow("empty suffixes kept") << "'[' + navigator.mimeTypes[2].suffixes + ']'"
                                         << "[]";
    QTest::newRow("two-part item skipped") << "String(navigator.mimeTypes['text/x-two-part'])"
                                           << "undefined";
    QTest::newRow("plug-in by name") << "navigator.plugins['Viewer Two'].description"
                                     << "The second viewer";
    QTest::newRow("namedItem") << "navigator.plugins.namedItem('Viewer Two').filename"
                               << "/usr/lib/viewers/two.so";
    // "Viewer" begins both names, so this row shows that the whole name must match.
    QTest::newRow("namedItem of nothing") << "String(navigator.plugins.namedItem('Viewer'))"
                                          << "undefined";
    QTest::newRow("item with a string and a number")
        << "navigator.plugins.item('1').name + ' ' + navigator.plugins.item(1).name"
        << "Viewer Two Viewer Two";
    QTest::newRow("item past the end") << "String(navigator.plugins.item(2))"
                                       << "undefined";
    QTest::newRow("item without an argument") << "String(navigator.plugins.item())"
                                              << "undefined";
    // "0.5" is not cut down to 0, which would have answered the first plug-in.
    QTest::newRow("item of no index") << "String(navigator.plugins.item('0.5'))"
                                      << "undefined";
    // 4294967295 is 2^32 - 1, one above the highest array index. It is therefore an ordinary
    // property name, and a script may store its own value under it.
    QTest::newRow("largest unsigned number is no index")
        << "var list = navigator.plugins; list[4294967295] = 'own'; list[4294967295]"
        << "own";
    // Types are lowered when the file is read, but the name asked for is not. Even the spelling
    // used in the file, application/X-One, finds nothing.
    QTest::newRow("type found only in lower case")
        << "[navigator.mimeTypes['application/X-One'], navigator.mimeTypes.namedItem('application/X-One'), "
           "navigator.mimeTypes.namedItem('application/x-one').suffixes].map(String).join(' ')"
        << "undefined undefined one,on1";
    QTest::newRow("MIME type item") << "navigator.mimeTypes.item('2').type"
                                    << "application/x-second";
    // A plug-in numbers its types from 0 on its own, and the four ways of asking must all reach
    // the same type.
    QTest::newRow("a plug-in's second type by index and by name")
        << "var p = navigator.plugins[0]; p[1].type + ' ' + p['application/x-more'].suffixes + ' ' + "
           "p.item(1).description + ' ' + p.namedItem('application/x-more').type"
        << "application/x-more mo More application/x-more";
    // application/x-second exists in the navigator's list, at index 2, but this plug-in has only
    // indexes 0 and 1 and must not answer for another one's type.
    QTest::newRow("another plug-in's type not answered")
        << "var p = navigator.plugins[0]; String(p['application/x-second']) + ' ' + "
           "String(p.namedItem('application/x-second')) + ' ' + String(p[2])"
        << "undefined undefined undefined";
    QTest::newRow("enabledPlugin") << "navigator.mimeTypes[2].enabledPlugin.name"
                                   << "Viewer Two";
    // The wrappers are made anew on each read, so scripts cannot compare them by identity, and
    // properties set on one do not show on the next.
    QTest::newRow("every read a new object")
        << "[navigator.plugins === navigator.plugins, navigator.plugins[0] === navigator.plugins[0], "
           "navigator.mimeTypes.item(0) === navigator.mimeTypes.item(0)].join(' ')"
        << "false false false";
    QTest::newRow("refresh") << "String(navigator.plugins.refresh()) + ' ' + navigator.plugins.length"
                             << "undefined 2";
    QTest::newRow("class names") << "[navigator, navigator.plugins, navigator.mimeTypes, navigator.plugins[0], "
                                    "navigator.mimeTypes[0]].map(function (o) { return "
                                    "Object.prototype.toString.call(o); }).join(' ')"
                                 << "[object Navigator] [object PluginArray] [object MimeTypeArray] [object Plugin] "
                                    "[object MimeType]";
    QTest::newRow("plugins method on another object")
        << "try { navigator.plugins.item.call({}, 0) } catch (e) { e.message }"
        << "Attempt at calling a function that expects a PluginArray on a Object";
    // The two lists have methods of the same names, so being some kind of plug-in object is not
    // enough; the exact class is checked.
    QTest::newRow("mimeTypes method on the plug-in list")
        << "try { navigator.mimeTypes.namedItem.call(navigator.plugins, 'x') } catch (e) { e.message }"
        << "Attempt at calling a function that expects a MimeTypeArray on a PluginArray";
    QTest::newRow("plug-in method on a MIME type")
        << "try { navigator.plugins[0].item.call(navigator.mimeTypes[0], 0) } catch (e) { e.message }"
        << "Attempt at calling a function that expects a Plugin on a MimeType";
}

void NavigatorPluginsTest::pluginLists()
{
    QFETCH(QString, code);
    QFETCH(QString, result);
    // The file and the service must be in place before the script first touches the lists, because
    // that is when they are read.
    writeFile(dataPath(QLatin1String(s_infoName)), s_twoPlugins);
    registerInfoFile();
    BoundPage page(QStringLiteral("<p>page</p>"));
    QCOMPARE(page.evaluate(code), result);
}

// Follows the life of the shared lists: read at first use, kept as long as one plug-in object
// lives, dropped with the last, and then read anew.
void NavigatorPluginsTest::listsReadOnceAndAgainAfterTheLastObject()
{
    writeFile(dataPath(QLatin1String(s_infoName)), s_twoPlugins);
    registerInfoFile();
    BoundPage page(QStringLiteral("<p>page</p>"));
    // A MIME type alone keeps the lists, and the records it points to, alive.
    QCOMPARE(page.evaluate(QStringLiteral("var kept = navigator.mimeTypes[2]; kept.type")),
        QStringLiteral("application/x-second"));
    // Collects the temporary list object but not the MIME type, which the script variable still
    // holds.
    collectAll();
    QVERIFY(PluginBase::objectCount() > 0);

    // The replacement has one plug-in instead of two, so the length alone tells which version of
    // the file is being shown.
    writeFile(dataPath(QLatin1String(s_infoName)), "number=1\n[0]\nname=Replacement\n");
    // Installed plug-ins are seen only once every plug-in object has gone: refresh does not reread.
    QCOMPARE(page.evaluate(QStringLiteral("navigator.plugins.refresh(); navigator.plugins.length + ' ' + "
                                          "kept.enabledPlugin.name")),
        QStringLiteral("2 Viewer Two"));

    // Gives up the last reference. The string is there just to have a result to check.
    QCOMPARE(page.evaluate(QStringLiteral("kept = null; 'dropped'")), QStringLiteral("dropped"));
    // Dropping the variable is not enough: the object counts until it has been collected, and only
    // then may the lists be emptied.
    collectAll();
    QCOMPARE(PluginBase::objectCount(), 0);
    QVERIFY(PluginBase::plugins().isEmpty());
    QCOMPARE(page.evaluate(QStringLiteral("navigator.plugins.length + ' ' + navigator.plugins[0].name")),
        QStringLiteral("1 Replacement"));
}

void NavigatorPluginsTest::pluginsDisabledReadsNoFile()
{
    writeFile(dataPath(QLatin1String(s_infoName)), s_twoPlugins);
    registerInfoFile();
    BoundPage page(QStringLiteral("<p>page</p>"));
    // Comes before the script makes its list objects, because they are to be created while
    // plug-ins are off.
    page.part->setPluginsEnabled(false);
    QCOMPARE(page.evaluate(QStringLiteral(
                 "var p = navigator.plugins, m = navigator.mimeTypes; [p.length, m.length, p[0], p.item(0), "
                 "p.namedItem('Viewer One'), p['Viewer One'], m[0], m.item(0), m['application/x-one'], "
                 "p.refresh()].map(String).join(' ')")),
        QStringLiteral("0 0 undefined undefined undefined undefined undefined undefined undefined undefined"));
    // The objects live, and no list was read for them.
    QCOMPARE(PluginBase::objectCount(), 2);
    // The two objects counted above are the script's p and m. Both lists being empty shows that
    // the file was not read, and not merely that its contents were hidden.
    QVERIFY(PluginBase::plugins().isEmpty());
    QVERIFY(PluginBase::mimeTypes().isEmpty());

    // Switched on again, a new list object reads the files; the old ones still show nothing.
    page.part->setPluginsEnabled(true);
    // The variable p was made while plug-ins were off and stays empty, whereas navigator.plugins
    // makes a new object that shows both entries.
    QCOMPARE(page.evaluate(QStringLiteral("navigator.plugins.length + ' ' + p.length + ' ' + String(p[0])")),
        QStringLiteral("2 0 undefined"));
}

// A row with an empty library registers no service, one with an empty property leaves the property
// out, and one with an empty file name writes no information file.
void NavigatorPluginsTest::servicesWithoutAUsableFile_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("plugins");
    // The engine's own component is a browser view too; it has no plug-in information and is skipped.
    QTest::newRow("only the engine's own component") << QString() << QString() << QString() << 0;
    // The default file exists, but a service that neither names a file nor is the plug-in host's
    // library gets nothing from it.
    QTest::newRow("no property, another library") << "libotherview" << QString() << "pluvins/pluginsinfo" << 0;
    // The same file and again no property, yet both plug-ins appear: for this library
    // pluvins/pluginsinfo is read by default.
    QTest::newRow("no property, the plug-in host's library") << "libpluvin" << QString() << "pluvins/pluginsinfo" << 2;
    QTest::newRow("the file is not there") << "libtestviewer"
                                           << "orvel-tests/absent" << QString() << 0;
    QTest::newRow("the property names the file") << "libtestviewer"
                                                 << "orvel-tests/present"
                                                 << "orvel-tests/present" << 2;
}

void NavigatorPluginsTest::servicesWithoutAUsableFile()
{
    QFETCH(QString, library);
    QFETCH(QString, property);
    QFETCH(QString, file);
    QFETCH(int, plugins);
    if (!file.isEmpty())
        writeFile(dataPath(file), s_twoPlugins);
    // Opened with no name, the configuration library would read the application's own file: a missing
    // information file must not turn that into plug-ins.
    writeFile(applicationConfigPath(), "number=1\n[0]\nname=Application settings\n");
    if (!library.isEmpty()) {
        QVariantMap properties;
        // The key is left out altogether instead of being set to an empty text, as the rows are
        // about services without the property.
        if (!property.isEmpty())
            properties.insert(QStringLiteral("X-Zamo-BrowserView-PluginsInfo"), property);
        registerViewer(library, properties);
    }
    BoundPage page(QStringLiteral("<p>page</p>"));
    QCOMPARE(page.evaluate(QStringLiteral("navigator.plugins.length")), QString::number(plugins));
}

// The number entry decides how many groups are read. Without it the group [0] is not looked for,
// although it is there and complete.
void NavigatorPluginsTest::missingNumberGivesNoPlugins()
{
    writeFile(dataPath(QLatin1String(s_infoName)), "[0]\nname=Unlisted\nmime=application/x-unlisted:u:Unlisted\n");
    registerInfoFile();
    // A second service's file is still read.
    writeFile(dataPath(QStringLiteral("orvel-tests/second")), "number=1\n[0]\nname=Listed\n");
    // Registered next to the first service, not in its place: a file that yields nothing must not
    // end the search.
    registerInfoFile("orvel-tests/second");
    BoundPage page(QStringLiteral("<p>page</p>"));
    // The four values are one plug-in, no MIME types, the name from the second file, and no types
    // of its own, since that entry has no mime line.
    QCOMPARE(page.evaluate(QStringLiteral("navigator.plugins.length + ' ' + navigator.mimeTypes.length + ' ' + "
                                          "navigator.plugins[0].name + ' ' + navigator.plugins[0].length")),
        QStringLiteral("1 0 Listed 0"));
}

// As the class with Q_OBJECT is declared in this .cpp file, the moc output has to be included
// after it.
QTEST_MAIN(NavigatorPluginsTest)

#include "tst_navigator_plugins.moc"
