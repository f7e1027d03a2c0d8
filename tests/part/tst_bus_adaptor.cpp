// The part's bus interface, called from the bus as another program would: every method and
// property reaches the part, running script and saving files wait for the host's permission,
// and a save from the bus never replaces a file. The test runs on a private bus of its own
// (dbus-run-session) and skips when none can be started.

#include "core/document_impl.h"
#include "loader/doc_loader.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "part_fixture.h"
#include "platform/rulo/zrun.h"
#include "platform/vessa/part_manager.h"
#include "platform/zconfig/zconfig_group.h"
#include "platform/zconfig/zshared_config.h"
#include "private_bus.h"
#include "settings/orvel_settings.h"
#include "store_fixture.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Counts the refusal messages seen by countRefusals since init() last reset it, so every test
// function and data row starts from zero.
int s_refusals = 0;
QtMessageHandler s_previousHandler = nullptr;
// The plain debug lines written while set.
QStringList* s_debugLines = nullptr;

// Called for each Qt message in the process once installed. It knows a refusal by its wording, so
// another text in the part would leave the counter at 0 and fail the checks that expect 1. A
// refusal is counted and then handled like any other message.
void countRefusals(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("Refused the bus call")))
        ++s_refusals;
    // While a test has set s_debugLines, debug messages go into its list and are not passed on;
    // warnings and worse still reach the previous handler. The pointer refers to a local list of
    // the test, so it must be null again before that list is destroyed.
    if (s_debugLines && type == QtDebugMsg) {
        *s_debugLines << message;
        return;
    }
    if (s_previousHandler)
        s_previousHandler(type, context, message);
}

// Writes the permission into the configuration shared by the whole process. The part under test
// lives in the same process, and the tests expect a part that already exists to obey the new value
// at its next call.
void allowScriptingAndSaving(bool allow)
{
    ZConfigGroup group(ZSharedConfig::openConfig(), "HTML Settings");
    group.writeEntry(QStringLiteral("AllowBusScriptingAndSaving"), allow);
}

// The service is the unique name of this process's own connection, so the test depends on no
// well-known name. The path comes from the part, so several parts can be addressed separately. The
// caller owns the proxy.
std::unique_ptr<QDBusInterface> remoteOf(OrvelPart& part)
{
    return std::make_unique<QDBusInterface>(
        QDBusConnection::sessionBus().baseService(), part.busPath(), QStringLiteral("org.fenwa.OrvelPart"));
}

// Calls a method with one argument or none; an invalid QVariant, the default, means none. A failed
// call gives a default-constructed T, such as false or an empty string, and the warning tells it
// apart from a real answer of the same value.
template <typename T> T call(QDBusInterface& remote, const char* method, const QVariant& argument = QVariant())
{
    QDBusReply<T> reply
        = argument.isValid() ? remote.call(QLatin1String(method), argument) : remote.call(QLatin1String(method));
    if (!reply.isValid())
        qWarning() << method << reply.error().message();
    return reply.value();
}

// A file that is missing or can't be opened gives empty contents, so QTRY_COMPARE can poll this
// before a save has created its target.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces existing contents. The folder has to exist already: if the file can't be opened,
// nothing is written and nothing is reported.
void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
}

// One on/off setting: its two method names on the bus and the part's own getter, against which the
// bus's answer is checked. The getter's name is also the name of the bus property and of the data
// row.
struct Switch {
    const char* setter;
    const char* getter;
    bool (OrvelPart::*read)() const;
};

// The data rows hold an index into this table, so a line added here is tested without further
// code. The expected lists in interfaceOffersEveryMember are separate and need the new names too.
const Switch s_switches[] = {
    {"setJScriptEnabled", "jScriptEnabled", &OrvelPart::jScriptEnabled},
    {"setMetaRefreshEnabled", "metaRefreshEnabled", &OrvelPart::metaRefreshEnabled},
    {"setDndEnabled", "dndEnabled", &OrvelPart::dndEnabled},
    {"setJavaEnabled", "javaEnabled", &OrvelPart::javaEnabled},
    {"setPluginsEnabled", "pluginsEnabled", &OrvelPart::pluginsEnabled},
    {"setAutoloadImages", "autoloadImages", &OrvelPart::autoloadImages},
    {"setOnlyLocalReferences", "onlyLocalReferences", &OrvelPart::onlyLocalReferences},
};

// Records the key presses a widget receives.
class KeyRecorder : public QObject {
public:
    // One entry per press: whether the key is Return, whether its text is a newline, the
    // modifiers, and whether it is a repeat. A plain Return reads "1|1|0|0".
    QStringList presses;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            presses << QStringLiteral("%1|%2|%3|%4")
                           .arg(key->key() == Qt::Key_Return)
                           .arg(key->text() == QLatin1String("\n"))
                           .arg(int(key->modifiers()))
                           .arg(key->isAutoRepeat());
        }
        // False lets the event go on to the widget, so recording a press doesn't change what it
        // does.
        return false;
    }
};

} // namespace

class BusAdaptorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void interfaceOffersEveryMember();
    void switches_data();
    void switches();
    void queriesAndCommands();
    void activateNodePressesReturnInTheActiveFrame();
    void evalJSNeedsThePermission();
    void savesNeedThePermissionAndNeverOverwrite_data();
    void savesNeedThePermissionAndNeverOverwrite();
    void saveBackgroundWithoutImageDoesNothing();
    void stopAnimationsStopsEveryFrame();
    void treeDumpsCoverEveryFrame();
    void sourceViewsOpenThePageAndTheActiveFrame();
    void printAsksThePrinterOfTheView();

private:
    // Shared by the tests, which stay apart by using a subfolder each. The folder is removed with
    // the test object.
    QTemporaryDir m_files;
    ProxyFactoryScope m_proxies;
};

void BusAdaptorTest::initTestCase()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus (dbus-run-session is missing)");
    QVERIFY(m_files.isValid());
    s_previousHandler = qInstallMessageHandler(countRefusals);
}

// Runs before each test function and each data row, so a permission granted by an earlier one
// never carries over.
void BusAdaptorTest::init()
{
    allowScriptingAndSaving(false);
    s_refusals = 0;
}

// Reads the object's own introspection XML and compares names in both directions: a member missing
// from the interface fails, and so does one that the list doesn't have.
void BusAdaptorTest::interfaceOffersEveryMember()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    QDBusInterface introspectable(QDBusConnection::sessionBus().baseService(), part.busPath(),
        QStringLiteral("org.freedesktop.DBus.Introspectable"));
    QDomDocument description;
    QVERIFY(description.setContent(call<QString>(introspectable, "Introspect")));
    QStringList members;
    QStringList properties;
    const QDomNodeList interfaces = description.elementsByTagName(QStringLiteral("interface"));
    for (int i = 0; i < interfaces.size(); ++i) {
        const QDomElement interface = interfaces.at(i).toElement();
        if (interface.attribute(QStringLiteral("name")) != QLatin1String("org.fenwa.OrvelPart"))
            continue;
        // Methods and signals both land in members. A property is kept with its access, for
        // example "url read", so one that becomes writable fails the comparison too.
        for (QDomElement child = interface.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            const QString name = child.attribute(QStringLiteral("name"));
            if (child.tagName() == QLatin1String("property"))
                properties << name + QLatin1Char(' ') + child.attribute(QStringLiteral("access"));
            else
                members << name;
        }
    }
    // Both sides are sorted, so the order in which the XML names the members doesn't matter. A
    // name exported twice would still fail.
    members.sort();
    properties.sort();
    QStringList expected {QStringLiteral("configurationChanged"), QStringLiteral("url"), QStringLiteral("closeUrl"),
        QStringLiteral("setJScriptEnabled"), QStringLiteral("jScriptEnabled"), QStringLiteral("setMetaRefreshEnabled"),
        QStringLiteral("metaRefreshEnabled"), QStringLiteral("setDndEnabled"), QStringLiteral("dndEnabled"),
        QStringLiteral("setJavaEnabled"), QStringLiteral("javaEnabled"), QStringLiteral("setPluginsEnabled"),
        QStringLiteral("pluginsEnabled"), QStringLiteral("setAutoloadImages"), QStringLiteral("autoloadImages"),
        QStringLiteral("setOnlyLocalReferences"), QStringLiteral("onlyLocalReferences"), QStringLiteral("setEncoding"),
        QStringLiteral("encoding"), QStringLiteral("setUserStyleSheet"), QStringLiteral("setFixedFont"),
        QStringLiteral("gotoAnchor"), QStringLiteral("nextAnchor"), QStringLiteral("prevAnchor"),
        QStringLiteral("activateNode"), QStringLiteral("selectedText"), QStringLiteral("selectAll"),
        QStringLiteral("lastModified"), QStringLiteral("print"), QStringLiteral("debugRenderTree"),
        QStringLiteral("debugDOMTree"), QStringLiteral("viewDocumentSource"), QStringLiteral("viewFrameSource"),
        QStringLiteral("saveBackground"), QStringLiteral("saveDocument"), QStringLiteral("evalJS"),
        QStringLiteral("stopAnimations")};
    QCOMPARE(expected.size(), 37);
    expected.sort();
    QCOMPARE(members, expected);
    QCOMPARE(properties,
        (QStringList {QStringLiteral("autoloadImages readwrite"), QStringLiteral("dndEnabled readwrite"),
            QStringLiteral("encoding readwrite"), QStringLiteral("jScriptEnabled readwrite"),
            QStringLiteral("javaEnabled readwrite"), QStringLiteral("lastModified read"),
            QStringLiteral("metaRefreshEnabled readwrite"), QStringLiteral("onlyLocalReferences readwrite"),
            QStringLiteral("pluginsEnabled readwrite"), QStringLiteral("url read")}));
}

void BusAdaptorTest::switches_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(sizeof(s_switches) / sizeof(s_switches[0])); ++i)
        QTest::newRow(s_switches[i].getter) << i;
}

void BusAdaptorTest::switches()
{
    QFETCH(int, index);
    const Switch& entry = s_switches[index];
    // Image loading is a switch of the page's loader: the part needs a page.
    RecordingPart part;
    loadPage(&part, QStringLiteral("http://example.org/"));
    std::unique_ptr<QDBusInterface> remote = remoteOf(part);
    QVERIFY(remote->isValid());
    // Whatever the initial value, at least two of the three calls change it: starting at true, the
    // second and third do; starting at false, all three do.
    for (bool value : {true, false, true}) {
        remote->call(QLatin1String(entry.setter), value);
        QCOMPARE((part.*entry.read)(), value);
        QCOMPARE(call<bool>(*remote, entry.getter), value);
        QCOMPARE(remote->property(entry.getter).toBool(), value);
    }
    // The loop leaves the switch at true, so this write through the property is a real change and
    // not a repetition.
    QVERIFY(remote->setProperty(entry.getter, false));
    QCOMPARE((part.*entry.read)(), false);
}

void BusAdaptorTest::queriesAndCommands()
{
    RecordingPart part;
    // The one anchor is both a target, by its name, and a link, by its href. So gotoAnchor can
    // find "there", and nextAnchor has a link to move to.
    loadPage(&part, QStringLiteral("http://example.org/page"),
        QStringLiteral("<p>hello <a name=there href=#there>world</a></p>"));
    std::unique_ptr<QDBusInterface> remote = remoteOf(part);
    QCOMPARE(call<QString>(*remote, "url"), QStringLiteral("http://example.org/page"));
    QCOMPARE(remote->property("url").toString(), QStringLiteral("http://example.org/page"));
    QCOMPARE(call<QString>(*remote, "lastModified"), part.lastModified());
    QCOMPARE(remote->property("lastModified").toString(), part.lastModified());

    QVERIFY(call<bool>(*remote, "gotoAnchor", QStringLiteral("there")));
    QVERIFY(!call<bool>(*remote, "gotoAnchor", QStringLiteral("nowhere")));
    QVERIFY(call<bool>(*remote, "nextAnchor"));
    QVERIFY(call<bool>(*remote, "prevAnchor"));
    {
        // With no page loaded there is no link to go to, and both calls must answer false. The
        // inner scope destroys this second part before the checks of the first go on.
        OrvelPart empty(static_cast<QWidget*>(nullptr));
        std::unique_ptr<QDBusInterface> nothingShown = remoteOf(empty);
        QVERIFY(!call<bool>(*nothingShown, "nextAnchor"));
        QVERIFY(!call<bool>(*nothingShown, "prevAnchor"));
    }

    remote->call(QStringLiteral("selectAll"));
    QVERIFY(part.hasSelection());
    QCOMPARE(call<QString>(*remote, "selectedText"), part.selectedText());
    QVERIFY(part.selectedText().contains(QLatin1String("hello")));

    QVERIFY(call<bool>(*remote, "setEncoding", QStringLiteral("ISO-8859-2")));
    QCOMPARE(call<QString>(*remote, "encoding"), part.encoding());
    QCOMPARE(remote->property("encoding").toString(), part.encoding());

    // This command and the next have no getter on the bus, so their effect is read from the part's
    // settings and from its document.
    remote->call(QStringLiteral("setFixedFont"), QStringLiteral("Bus Mono"));
    QCOMPARE(part.settings()->fixedFontName(), QStringLiteral("Bus Mono"));
    remote->call(QStringLiteral("setUserStyleSheet"), QStringLiteral("p { color: red }"));
    QCOMPARE(part.xmlDocImpl()->userStyleSheet(), QStringLiteral("p { color: red }"));

    QVERIFY(call<bool>(*remote, "closeUrl"));
}

void BusAdaptorTest::activateNodePressesReturnInTheActiveFrame()
{
    RecordingPart top;
    loadPage(&top, QStringLiteral("http://example.org/"));
    RecordingPart* child = addFrame(&top, QStringLiteral("f"), QStringLiteral("http://example.org/frame"));
    KeyRecorder topKeys;
    KeyRecorder childKeys;
    top.widget()->installEventFilter(&topKeys);
    child->widget()->installEventFilter(&childKeys);
    std::unique_ptr<QDBusInterface> remote = remoteOf(top);

    remote->call(QStringLiteral("activateNode"));
    QCOMPARE(topKeys.presses, QStringList {QStringLiteral("1|1|0|0")});

    // The second argument makes the added part the active one. From here on the press must go to
    // the frame alone, so the top page's count stays at 1.
    top.partManager()->addPart(child, true);
    QCOMPARE(top.currentFrame(), child);
    remote->call(QStringLiteral("activateNode"));
    QCOMPARE(topKeys.presses.size(), 1);
    QCOMPARE(childKeys.presses, QStringList {QStringLiteral("1|1|0|0")});
}

void BusAdaptorTest::evalJSNeedsThePermission()
{
    RecordingPart part;
    // With script switched on in the part, the missing permission is what holds evalJS back below.
    part.setJScriptEnabled(true);
    loadPage(&part, QStringLiteral("http://example.org/"));
    ProxyDouble* proxy = nullptr;
    // Looks for the script double that belongs to this part's frame. If there is none, proxy stays
    // null and the next check ends the test before the pointer is used.
    for (ProxyDouble* candidate : ProxyDouble::all())
        if (candidate->frame && candidate->frame->childPart == &part)
            proxy = candidate;
    QVERIFY(proxy);
    proxy->result = 3;
    std::unique_ptr<QDBusInterface> remote = remoteOf(part);

    // Two refused calls, but one message: the part is expected to report the refusal once and not
    // at each call. The empty list of codes shows that no script text reached the double.
    QCOMPARE(call<QString>(*remote, "evalJS", QStringLiteral("1 + 2")), QString());
    QCOMPARE(call<QString>(*remote, "evalJS", QStringLiteral("1 + 2")), QString());
    QVERIFY(proxy->codes.isEmpty());
    QCOMPARE(s_refusals, 1);

    allowScriptingAndSaving(true);
    QCOMPARE(call<QString>(*remote, "evalJS", QStringLiteral("1 + 2")), QStringLiteral("3"));
    QCOMPARE(proxy->codes, QStringList {QStringLiteral("1 + 2")});
    QCOMPARE(proxy->nodes, QList<DOM::NodeImpl*> {nullptr});
    // The double's result is still 3, yet a script that throws must give an empty string.
    proxy->thrown = QStringLiteral("boom");
    QCOMPARE(call<QString>(*remote, "evalJS", QStringLiteral("throw 'boom'")), QString());
}

void BusAdaptorTest::savesNeedThePermissionAndNeverOverwrite_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QByteArray>("expected");
    // The page is loaded with the text "shown" while index.html on disk holds "index", so these
    // bytes show that the save takes the page's source and not the markup on display.
    QTest::newRow("document of a directory URL") << "saveDocument" << QByteArray("<p>index</p>");
    QTest::newRow("background image") << "saveBackground" << QByteArray("image bytes");
}

void BusAdaptorTest::savesNeedThePermissionAndNeverOverwrite()
{
    QFETCH(QString, method);
    QFETCH(QByteArray, expected);
    // The method in the folder name keeps the two rows apart. In a shared folder, the file saved
    // by the first row would fail the second row's check that no target exists yet.
    const QString site = m_files.path() + QStringLiteral("/site-") + method;
    QDir().mkpath(site);
    writeFile(site + QStringLiteral("/index.html"), "<p>index</p>");
    writeFile(site + QStringLiteral("/bg.png"), "image bytes");
    RecordingPart part;
    loadPage(&part, QUrl::fromLocalFile(site + QLatin1Char('/')).toString(),
        QStringLiteral("<body background=bg.png><p>shown</p></body>"));
    std::unique_ptr<QDBusInterface> remote = remoteOf(part);
    const QString target = site + QStringLiteral("/saved");

    remote->call(method, QUrl::fromLocalFile(target).toString());
    remote->call(method, QUrl::fromLocalFile(target).toString());
    // A save could go on after the call has returned, so without the wait a file written late
    // would be missed.
    QTest::qWait(50);
    QVERIFY(!QFile::exists(target));
    QCOMPARE(s_refusals, 1);

    allowScriptingAndSaving(true);
    remote->call(method, QUrl::fromLocalFile(target).toString());
    QTRY_COMPARE(contentsOf(target), expected);

    // An existing file stays as it is.
    writeFile(target, "mine");
    remote->call(method, QUrl::fromLocalFile(target).toString());
    QTest::qWait(50);
    QCOMPARE(contentsOf(target), QByteArray("mine"));
}

// Saving is allowed here, so it is the body without a background, and not a refusal, that must
// leave the target unwritten.
void BusAdaptorTest::saveBackgroundWithoutImageDoesNothing()
{
    allowScriptingAndSaving(true);
    RecordingPart part;
    const QString site = m_files.path() + QStringLiteral("/plain");
    QDir().mkpath(site);
    loadPage(&part, QUrl::fromLocalFile(site + QLatin1Char('/')).toString(), QStringLiteral("<body><p>x</p></body>"));
    std::unique_ptr<QDBusInterface> remote = remoteOf(part);
    const QString target = site + QStringLiteral("/saved");
    remote->call(QStringLiteral("saveBackground"), QUrl::fromLocalFile(target).toString());
    QTest::qWait(50);
    QVERIFY(!QFile::exists(target));
}

// On a frameset page the call reaches the loaders of the top page and of every frame.
void BusAdaptorTest::stopAnimationsStopsEveryFrame()
{
    RecordingPart top;
    loadPage(&top, QStringLiteral("http://example.org/"), QStringLiteral("<frameset cols=50%,50%></frameset>"));
    RecordingPart* left = addFrame(&top, QStringLiteral("left"), QStringLiteral("http://example.org/left"));
    RecordingPart* right = addFrame(&top, QStringLiteral("right"), QStringLiteral("http://example.org/right"));
    const QList<OrvelPart*> parts {&top, left, right};
    // The loaders must not be at 0 beforehand, or the check after the call would pass without the
    // call having done anything.
    for (OrvelPart* part : parts)
        QVERIFY(part->xmlDocImpl()->docLoader()->showAnimations() != 0);

    remoteOf(top)->call(QStringLiteral("stopAnimations"));
    for (OrvelPart* part : parts)
        QCOMPARE(part->xmlDocImpl()->docLoader()->showAnimations(), 0);
}

// The document tree dump writes the top page's markup, then each frame's; the render tree dump
// writes nothing.
void BusAdaptorTest::treeDumpsCoverEveryFrame()
{
    RecordingPart top;
    loadPage(&top, QStringLiteral("http://example.org/"), QStringLiteral("<frameset cols=50%,50%></frameset>"));
    addFrame(&top, QStringLiteral("left"), QStringLiteral("http://example.org/left"));
    RecordingPart* right = addFrame(&top, QStringLiteral("right"), QStringLiteral("http://example.org/right"));
    // Gives the right frame a text of its own, so that the three lines can be told apart and their
    // order checked: top, left, right.
    loadPage(right, QStringLiteral("http://example.org/right"), QStringLiteral("<p>right frame</p>"));
    std::unique_ptr<QDBusInterface> remote = remoteOf(top);

    QStringList lines;
    // Collects during the call alone. The pointer is cleared before the checks, so a check that
    // fails and returns can't leave it pointing at a destroyed list.
    s_debugLines = &lines;
    remote->call(QStringLiteral("debugDOMTree"));
    s_debugLines = nullptr;
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.at(0).contains(QLatin1String("<frameset")), qPrintable(lines.at(0)));
    QVERIFY2(!lines.at(1).contains(QLatin1String("<frameset")), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(2).contains(QLatin1String("right frame")), qPrintable(lines.at(2)));

    lines.clear();
    s_debugLines = &lines;
    remote->call(QStringLiteral("debugRenderTree"));
    s_debugLines = nullptr;
    QVERIFY(lines.isEmpty());
}

// The source viewer gets the page's own file, or the active frame's.
void BusAdaptorTest::sourceViewsOpenThePageAndTheActiveFrame()
{
    const QString site = m_files.path() + QStringLiteral("/sources");
    QDir().mkpath(site);
    writeFile(site + QStringLiteral("/top.html"), "<frameset cols=50%,50%></frameset>");
    writeFile(site + QStringLiteral("/frame.html"), "<p>frame</p>");
    const QUrl topUrl = QUrl::fromLocalFile(site + QStringLiteral("/top.html"));
    const QUrl frameUrl = QUrl::fromLocalFile(site + QStringLiteral("/frame.html"));
    RecordingPart top;
    loadPage(&top, topUrl.toString(), QStringLiteral("<frameset cols=50%,50%></frameset>"));
    RecordingPart* child = addFrame(&top, QStringLiteral("f"), frameUrl.toString());
    std::unique_ptr<QDBusInterface> remote = remoteOf(top);

    QList<QUrl> shown;
    // Gets the URLs and the MIME type in place of the question for an application. The empty
    // answer names none, so no viewer starts. The hook refers to the local list and has to be
    // removed before the function returns.
    ZRun::setOpenWithTestHook([&shown](const QList<QUrl>& urls, const QString& mimeType) {
        if (mimeType == QLatin1String("text/plain"))
            shown += urls;
        return QString();
    });
    remote->call(QStringLiteral("viewDocumentSource"));
    // With no active frame the frame source is the page's own.
    remote->call(QStringLiteral("viewFrameSource"));
    top.partManager()->addPart(child, true);
    remote->call(QStringLiteral("viewFrameSource"));
    ZRun::setOpenWithTestHook({});
    QCOMPARE(shown, (QList<QUrl> {topUrl, topUrl, frameUrl}));
}

// A print that is not quick asks for the printer's settings with the view as parent; cancelled,
// nothing is printed.
void BusAdaptorTest::printAsksThePrinterOfTheView()
{
    RecordingPart part;
    loadPage(&part, QStringLiteral("http://example.org/"), QStringLiteral("<p>to print</p>"));
    QVERIFY(part.view());
    QWidget* dialogParent = nullptr;
    QTimer answer;
    // The print call doesn't return while the dialog is open, so the answer has to come from a
    // timer that runs in the dialog's event loop. It repeats every 10 ms because the dialog may
    // not be up at the first tick.
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Read before reject(), since the dialog may be gone afterwards. If no dialog ever
        // appears, the pointer stays null and the comparison with the view fails.
        dialogParent = dialog->parentWidget();
        dialog->reject();
    });
    answer.start();
    remoteOf(part)->call(QStringLiteral("print"), false);
    answer.stop();
    QCOMPARE(dialogParent, static_cast<QWidget*>(part.view()));
    // After the cancelled print the view must not be left in paged mode or with another media type
    // than the screen's.
    QVERIFY(!part.view()->pagedMode());
    QCOMPARE(part.view()->mediaType(), QStringLiteral("screen"));
}

int main(int argc, char** argv)
{
    // Comes before anything uses the session bus, because Qt connects to it on first use, at the
    // address found in the environment.
    runOnPrivateBus(argc, argv);
    // No desktop viewer may be started for a source view: only the test's answer counts. The
    // system's data folders give way to one with their MIME database and no applications; the
    // engine's own data folder stays.
    QTemporaryDir noApplications;
    QFile::link(QStringLiteral("/usr/share/mime"), noApplications.filePath(QStringLiteral("mime")));
    QStringList dataDirs;
    // For example, "/opt/share:/usr/local/share:/usr/share" leaves "/opt/share", and the temporary
    // folder is then added after it.
    for (const QString& dir : qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (!dir.startsWith(QLatin1String("/usr/share")) && !dir.startsWith(QLatin1String("/usr/local/share")))
            dataDirs << dir;
    }
    dataDirs << noApplications.path();
    qputenv("XDG_DATA_DIRS", QFile::encodeName(dataDirs.join(QLatin1Char(':'))));
    return runInTemporaryHome<BusAdaptorTest>(argc, argv);
}

#include "tst_bus_adaptor.moc"
