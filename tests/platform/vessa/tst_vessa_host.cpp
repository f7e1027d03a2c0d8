#include "platform/rulo/job.h"
#include "platform/vessa/browser_extension.h"
#include "platform/vessa/browser_host_extension.h"
#include "platform/vessa/browser_interface.h"
#include "platform/vessa/html_extension.h"
#include "platform/vessa/part.h"
#include "platform/vessa/part_manager.h"
#include "platform/vessa/scriptable_extension.h"
#include "platform/vessa/status_bar_extension.h"
#include "platform/vessa/text_extension.h"
#include "platform/vessa/vessa_event.h"

#include <QDataStream>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace Vessa;

namespace {

// Returns false on a failed open or a short write. The QFile closes as it leaves scope, so the
// bytes are on disk before a caller opens the path.
bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// A component that reads its document into a string and counts its GUI activations.
class TextPart : public ReadOnlyPart {
    Q_OBJECT
public:
    explicit TextPart(QObject* parent = nullptr)
        : ReadOnlyPart(parent)
    {
        // Each part gets a widget at once, so tests can delete it, lay it out or send it events
        // without further setup.
        setWidget(new QLabel);
    }
    QByteArray contents;
    QList<bool> activations;
    QByteArray streamed;

protected:
    // Runs once the document is available as a local file, which is why the same code serves file
    // and data URLs. A false return makes the part emit canceled instead of completed; an empty
    // file still counts as success.
    bool openFile() override
    {
        QFile file(localFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        contents = file.readAll();
        return true;
    }
    void guiActivateEvent(GUIActivateEvent* event) override
    {
        // Logged before the base class handles the event, so the list shows activations and
        // deactivations in the order they arrived.
        activations.append(event->activated());
        ReadOnlyPart::guiActivateEvent(event);
    }
    // The answer decides what openStream returns: a refused type means no stream is open and later
    // writes fail.
    bool doOpenStream(const QString& mimeType) override { return mimeType == QLatin1String("text/plain"); }
    bool doWriteStream(const QByteArray& data) override
    {
        // Chunks are appended, so "one " and "two" end up as "one two".
        streamed += data;
        return true;
    }
};

// The part's browser face: a copy action, a scroll position, and a record of what ran.
class TestExtension : public BrowserExtension {
    Q_OBJECT
public:
    // Passing the part to the base class is what lets BrowserExtension::childObject(part) find
    // this object.
    explicit TestExtension(ReadOnlyPart* part)
        : BrowserExtension(part)
    {
    }
    int copies = 0;
    int x = 0;
    int y = 0;
    // saveState reads the scroll position through these two overrides, so a test sets x and y to
    // choose what is saved.
    int xOffset() override { return x; }
    int yOffset() override { return y; }

public Q_SLOTS:
    // The name matters: a slot called copy is what makes the action "copy" available. There is no
    // cut slot, and the action test relies on that.
    void copy() { ++copies; }
};

// The host's side: a history the component can query and move in.
class HostInterface : public BrowserInterface {
    Q_OBJECT
    Q_PROPERTY(uint historyLength READ historyLength)
public:
    uint historyLength() const { return 7; }
    QList<int> moves;
    // Must be invokable, because callMethod finds it by name at run time and converts the QVariant
    // argument to int.
    Q_INVOKABLE void goHistory(int steps) { moves.append(steps); }
};

// Logs the ids passed to acquire and release instead of counting references, so a test can check
// which object was touched and in what order.
class Owner : public ScriptableExtension {
    Q_OBJECT
public:
    QList<quint64> acquired;
    QList<quint64> released;
    void acquire(quint64 id) override { acquired.append(id); }
    void release(quint64 id) override { released.append(id); }
};

// HtmlExtension has to be the first base, as moc expects the QObject one there. The two interfaces
// are not QObjects; listing them in Q_INTERFACES is what makes qobject_cast and qt_metacast reach
// them.
class TestHtmlExtension : public HtmlExtension, public SelectorInterface, public HtmlSettingsInterface {
    Q_OBJECT
    Q_INTERFACES(Vessa::SelectorInterface Vessa::HtmlSettingsInterface)
public:
    explicit TestHtmlExtension(ReadOnlyPart* part)
        : HtmlExtension(part)
    {
    }
    QUrl baseUrl() const override { return QUrl(QStringLiteral("http://example.org/")); }
    Element querySelector(const QString&, QueryMethod) const override { return Element(); }
    QList<Element> querySelectorAll(const QString&, QueryMethod) const override { return {}; }
};

} // namespace

class VessaHostTest : public QObject {
    Q_OBJECT
private slots:
    void eventsAreKnownByName();
    void partAndWidgetDieTogether();
    void openUrlReadsLocalAndRemoteDocuments();
    void openUrlReportsMissingFile();
    void streams();
    void hostReceivesExtensionSignals();
    void newWindowPartMayStayNull();
    void actionsFollowSlotsAndEnableAction();
    void browserInterface();
    void stateRoundTrip();
    void childObjectFindsOnlyDirectExtensions();
    void partManagerFollowsFocus();
    void partManagerNestedParts();
    void partManagerForgetsRemovedParts();
    void statusBarItemsWaitForBar();
    void scriptableValues();
    void htmlExtensionInterfaces();
};

void VessaHostTest::eventsAreKnownByName()
{
    // Events are told apart by name: two made with the same name share a type number, and another
    // name gets a different one.
    Event a("Test/Event/One");
    Event b("Test/Event/One");
    Event c("Test/Event/Two");
    QCOMPARE(a.type(), b.type());
    QVERIFY(a.type() != c.type());
    QVERIFY(Event::test(&a, "Test/Event/One"));
    QVERIFY(!Event::test(&a, "Test/Event/Two"));
    QVERIFY(Event::test(&c));
    // QEvent::User lies in the range open to applications, so checking the number's range alone
    // would not be enough to recognise a Vessa event.
    QEvent plain(QEvent::User);
    QVERIFY(!Event::test(&plain));
    QCOMPARE(QByteArray(c.eventName()), QByteArray("Test/Event/Two"));

    GUIActivateEvent on(true);
    QVERIFY(GUIActivateEvent::test(&on));
    QVERIFY(on.activated());
    QVERIFY(!GUIActivateEvent::test(&a));
}

void VessaHostTest::partAndWidgetDieTogether()
{
    // QPointer turns null when its object is destroyed, which lets the test observe deletions it
    // does not make itself.
    QPointer<TextPart> part = new TextPart;
    QPointer<QWidget> widget = part->widget();
    delete widget.data();
    // The part may go later than its widget, so this keeps processing events until it has gone or
    // the wait times out.
    QTRY_VERIFY(!part);

    auto* kept = new TextPart;
    kept->setAutoDeletePart(false);
    delete kept->widget();
    QCoreApplication::processEvents();
    // Flushes pending deleteLater calls, which processEvents alone may leave queued. A deletion
    // wrongly scheduled for the part would therefore happen before the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!kept->widget());
    QPointer<QWidget> second = new QLabel;
    // The flag cleared above covers one direction only: the part survives its widget, but deleting
    // the part still deletes the widget it holds.
    kept->setWidget(second);
    delete kept;
    QVERIFY(!second);
}

void VessaHostTest::openUrlReadsLocalAndRemoteDocuments()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.txt"));
    QVERIFY(writeFile(path, "local text"));

    TextPart part;
    QSignalSpy started(&part, &ReadOnlyPart::started);
    QSignalSpy completed(&part, QOverload<>::of(&ReadOnlyPart::completed));
    QVERIFY(part.openUrl(QUrl::fromLocalFile(path)));
    QCOMPARE(part.contents, QByteArray("local text"));
    QCOMPARE(started.count(), 1);
    // A local file needs no transfer, so started carries a null job and completed has already been
    // emitted when openUrl returns.
    QCOMPARE(started.at(0).at(0).value<Rulo::Job*>(), nullptr);
    QCOMPARE(completed.count(), 1);
    QCOMPARE(part.url(), QUrl::fromLocalFile(path));

    // A remote document arrives through a transfer into a private file.
    QVERIFY(part.openUrl(QUrl(QStringLiteral("data:text/plain,remote%20text"))));
    QCOMPARE(started.count(), 2);
    // This time there is a job, and the contents arrive only after the event loop has run, hence
    // the waiting comparison that follows.
    QVERIFY(started.at(1).at(0).value<Rulo::Job*>());
    QTRY_COMPARE(completed.count(), 2);
    QCOMPARE(part.contents, QByteArray("remote text"));
    // The path is taken before closing, since closeUrl removes the private copy and the test needs
    // the name to confirm that.
    const QString copy = part.localFilePath();
    QVERIFY(QFile::exists(copy));
    QVERIFY(part.closeUrl());
    QVERIFY(!QFile::exists(copy));
}

void VessaHostTest::openUrlReportsMissingFile()
{
    TextPart part;
    QSignalSpy canceled(&part, &ReadOnlyPart::canceled);
    QSignalSpy completed(&part, QOverload<>::of(&ReadOnlyPart::completed));
    // The return value says whether opening was attempted, not whether it worked: a missing file
    // gives true and then canceled, while an empty URL gives false.
    QVERIFY(part.openUrl(QUrl::fromLocalFile(QStringLiteral("/nonexistent/orvel/file.txt"))));
    QCOMPARE(canceled.count(), 1);
    QCOMPARE(completed.count(), 0);
    QVERIFY(!part.openUrl(QUrl()));
}

void VessaHostTest::streams()
{
    TextPart part;
    QVERIFY(!part.openStream(QStringLiteral("image/png"), QUrl(QStringLiteral("http://a/"))));
    // No stream is open after the refusal, so "lost" is rejected and must be absent from the
    // collected text below.
    QVERIFY(!part.writeStream("lost"));
    QVERIFY(part.openStream(QStringLiteral("text/plain"), QUrl(QStringLiteral("http://a/b"))));
    QVERIFY(part.writeStream("one "));
    QVERIFY(part.writeStream("two"));
    QVERIFY(part.closeStream());
    // Closing succeeds once per opened stream; the second call finds none open.
    QVERIFY(!part.closeStream());
    QCOMPARE(part.streamed, QByteArray("one two"));
    QCOMPARE(part.url(), QUrl(QStringLiteral("http://a/b")));
}

void VessaHostTest::hostReceivesExtensionSignals()
{
    TextPart part;
    auto* extension = new TestExtension(&part);
    QSignalSpy open(extension, &BrowserExtension::openUrlRequest);
    QSignalSpy delayed(extension, &BrowserExtension::openUrlRequestDelayed);
    // popupMenu is an overloaded signal, so the full parameter list is spelled out to pick one.
    // The flags are the sixth parameter, read below as index 5.
    QSignalSpy urlMenu(extension,
        QOverload<const QPoint&, const QUrl&, mode_t, const OpenUrlArguments&, const BrowserArguments&,
            BrowserExtension::PopupFlags, const BrowserExtension::ActionGroupMap&>::of(&BrowserExtension::popupMenu));
    QSignalSpy itemMenu(extension,
        QOverload<const QPoint&, const ZFileItemList&, const OpenUrlArguments&, const BrowserArguments&,
            BrowserExtension::PopupFlags, const BrowserExtension::ActionGroupMap&>::of(&BrowserExtension::popupMenu));
    QSignalSpy hover(extension, &BrowserExtension::mouseOverInfo);

    BrowserArguments browserArguments;
    browserArguments.setFrameName(QStringLiteral("_blank"));
    emit extension->openUrlRequest(QUrl(QStringLiteral("http://a/")), OpenUrlArguments(), browserArguments);
    QCOMPARE(open.count(), 1);
    QCOMPARE(open.at(0).at(2).value<BrowserArguments>().frameName(), QStringLiteral("_blank"));

    // Emitted second but recorded first: the delayed copy of the plain request is still waiting
    // for the event loop. That makes b entry 0 and a entry 1.
    emit extension->openUrlRequestDelayed(QUrl(QStringLiteral("http://b/")), OpenUrlArguments(), BrowserArguments());
    QCOMPARE(delayed.count(), 1);
    // A plain request comes again in the delayed form once the current event is over, with its
    // arguments: what a part holding this one as a frame listens to.
    QTRY_COMPARE(delayed.count(), 2);
    QCOMPARE(delayed.at(1).at(0).toUrl(), QUrl(QStringLiteral("http://a/")));
    QCOMPARE(delayed.at(1).at(2).value<BrowserArguments>().frameName(), QStringLiteral("_blank"));

    // A link menu: link, reload and bookmark.
    const BrowserExtension::PopupFlags linkFlags
        = BrowserExtension::IsLink | BrowserExtension::ShowReload | BrowserExtension::ShowBookmark;
    // Pins the combined number, 128 + 8 + 4, so a change to the flag values that alters the sum is
    // noticed.
    QCOMPARE(int(linkFlags), 140);
    emit extension->popupMenu(QPoint(3, 4), QUrl(QStringLiteral("http://a/l")), mode_t(-1), OpenUrlArguments(),
        BrowserArguments(), linkFlags);
    QCOMPARE(urlMenu.count(), 1);
    QCOMPARE(urlMenu.at(0).at(5).value<BrowserExtension::PopupFlags>(), linkFlags);
    // The file item list selects the other overload, and the arguments left out take their
    // defaults. The URL form must not fire as well, so its count stays at 1.
    emit extension->popupMenu(QPoint(), ZFileItemList {ZFileItem(QUrl(QStringLiteral("http://a/i.png")))});
    QCOMPARE(itemMenu.count(), 1);
    QCOMPARE(urlMenu.count(), 1);

    emit extension->mouseOverInfo(ZFileItem());
    QVERIFY(hover.at(0).at(0).value<ZFileItem>().isNull());
    emit extension->mouseOverInfo(ZFileItem(QUrl(QStringLiteral("http://a/page.html"))));
    // The item was built from a URL alone, yet it has to offer a type: page.html gives text/html,
    // along with a readable description.
    const ZFileItem item = hover.at(1).at(0).value<ZFileItem>();
    QCOMPARE(item.mimetype(), QStringLiteral("text/html"));
    QVERIFY(!item.mimeComment().isEmpty());
}

void VessaHostTest::newWindowPartMayStayNull()
{
    TextPart part;
    TestExtension extension(&part);
    // Starts at a valid but different part, so the later comparison proves that the host replaced
    // it.
    ReadOnlyPart* made = &part;
    // No host answers: the out-pointer keeps what the caller put in.
    ReadOnlyPart* none = nullptr;
    // This has to come before the connect below; with nothing connected, emitting changes nothing.
    emit extension.createNewWindow(QUrl(), OpenUrlArguments(), BrowserArguments(), WindowArgs(), &none);
    QCOMPARE(none, nullptr);

    TextPart newPart;
    // Sender and receiver live in one thread, so the handler runs inside the emit and the result
    // is ready on the next line. A queued connection would write through the pointer too late.
    connect(&extension, &BrowserExtension::createNewWindow, this,
        [&newPart](const QUrl&, const OpenUrlArguments&, const BrowserArguments&, const WindowArgs& windowArgs,
            ReadOnlyPart** result) {
            // A failing QVERIFY returns from the lambda only, not from the test slot, but the
            // failure is still recorded.
            QVERIFY(windowArgs.lowerWindow());
            if (result)
                *result = &newPart;
        });
    WindowArgs lower;
    lower.setLowerWindow(true);
    emit extension.createNewWindow(QUrl(), OpenUrlArguments(), BrowserArguments(), lower, &made);
    QCOMPARE(made, &newPart);
    // Without a pointer the host has nowhere to write.
    emit extension.createNewWindow(QUrl(), OpenUrlArguments(), BrowserArguments(), lower);
}

void VessaHostTest::actionsFollowSlotsAndEnableAction()
{
    TextPart part;
    TestExtension extension(&part);
    // Nothing has been enabled explicitly: the initial state follows from whether the extension
    // has a slot of that name.
    QVERIFY(extension.isActionEnabled("copy"));
    QVERIFY(!extension.isActionEnabled("cut"));
    QVERIFY(extension.metaObject()->indexOfSlot("copy()") >= 0);
    QVERIFY(extension.triggerAction("copy"));
    QCOMPARE(extension.copies, 1);

    // The extension takes note of its own signal, so emitting it is how a component changes what
    // isActionEnabled reports.
    emit extension.enableAction("copy", false);
    QVERIFY(!extension.isActionEnabled("copy"));
    QVERIFY(!extension.triggerAction("copy"));
    QCOMPARE(extension.copies, 1);
    emit extension.enableAction("cut", true);
    QVERIFY(extension.isActionEnabled("cut"));
    // Enabled is not the same as runnable. "cut" was switched on, but without a slot there is
    // nothing to call and the trigger reports false.
    QVERIFY(!extension.triggerAction("cut"));

    QCOMPARE(BrowserExtension::actionSlotMap().value("print"), QByteArray("print()"));
    // Calling the slot directly bypasses the enabled state: "copy" is still disabled, yet the
    // count goes from 1 to 2.
    QVERIFY(QMetaObject::invokeMethod(&extension, "copy"));
    QCOMPARE(extension.copies, 2);
}

void VessaHostTest::browserInterface()
{
    TextPart part;
    TestExtension extension(&part);
    QVERIFY(!extension.browserInterface());
    HostInterface host;
    extension.setBrowserInterface(&host);
    // The component sees only the base class, so it asks for the host's property and method by
    // name.
    QCOMPARE(extension.browserInterface()->property("historyLength").toUInt(), 7u);
    extension.browserInterface()->callMethod("goHistory", QVariant(-2));
    extension.browserInterface()->callMethod("goHistory", QVariant(3));
    QCOMPARE(host.moves, (QList<int> {-2, 3}));
}

void VessaHostTest::stateRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.txt"));
    QVERIFY(writeFile(path, "saved"));

    TextPart source;
    TestExtension sourceExtension(&source);
    QVERIFY(source.openUrl(QUrl::fromLocalFile(path)));
    // Set after opening, so the values are the position at the time of saving and not something
    // the load produced.
    sourceExtension.x = 12;
    sourceExtension.y = 345;
    QByteArray state;
    {
        QDataStream out(&state, QIODevice::WriteOnly);
        sourceExtension.saveState(out);
    }

    TextPart target;
    TestExtension targetExtension(&target);
    QDataStream in(state);
    // Restoring reopens the URL, so the saved file must still exist. The offsets go into the
    // part's arguments rather than into targetExtension.x and y, and the local load is finished
    // when the call returns.
    targetExtension.restoreState(in);
    QCOMPARE(target.url(), QUrl::fromLocalFile(path));
    QCOMPARE(target.arguments().xOffset(), 12);
    QCOMPARE(target.arguments().yOffset(), 345);
    QCOMPARE(target.contents, QByteArray("saved"));

    // A truncated state opens nothing.
    TextPart broken;
    TestExtension brokenExtension(&broken);
    // Three bytes are fewer than QDataStream uses for a single int, so reading runs out of data
    // and the part must stay without a URL.
    QDataStream shortStream(state.left(3));
    brokenExtension.restoreState(shortStream);
    QVERIFY(broken.url().isEmpty());
}

void VessaHostTest::childObjectFindsOnlyDirectExtensions()
{
    TextPart part;
    // Both a part without extensions and a null object give null instead of failing.
    QVERIFY(!BrowserExtension::childObject(&part));
    QVERIFY(!BrowserExtension::childObject(nullptr));
    auto* browser = new TestExtension(&part);
    auto* host = new BrowserHostExtension(&part);
    auto* text = new TextExtension(&part);
    auto* scriptable = new ScriptableExtension(&part);
    auto* statusBar = new StatusBarExtension(&part);
    // Five extensions of different kinds hang on one part, and each lookup has to pick its own
    // kind from among the siblings.
    QCOMPARE(BrowserExtension::childObject(&part), browser);
    QCOMPARE(BrowserHostExtension::childObject(&part), host);
    QCOMPARE(TextExtension::childObject(&part), text);
    QCOMPARE(ScriptableExtension::childObject(&part), scriptable);
    QCOMPARE(StatusBarExtension::childObject(&part), statusBar);
    QVERIFY(!HtmlExtension::childObject(&part));

    // The extension of a part inside the part belongs to that inner part.
    TextPart outer;
    auto* inner = new TextPart(&outer);
    new TestExtension(inner);
    QVERIFY(!BrowserExtension::childObject(&outer));
    QVERIFY(BrowserExtension::childObject(inner));

    // The base class knows no frames: it finds no parent for any frame name asked here and
    // declines to open the URL.
    QCOMPARE(host->findFrameParent(&part, QStringLiteral("frame")), nullptr);
    QVERIFY(!host->openUrlInFrame(QUrl(), OpenUrlArguments(), BrowserArguments()));
}

void VessaHostTest::partManagerFollowsFocus()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    TextPart first;
    TextPart second;
    layout->addWidget(first.widget());
    layout->addWidget(second.widget());
    // The layout makes the window parent of both widgets, so the parts are told not to delete
    // them. The test removes them itself at the end.
    first.setAutoDeleteWidget(false);
    second.setAutoDeleteWidget(false);

    PartManager manager(&window);
    QSignalSpy changed(&manager, &PartManager::activePartChanged);
    manager.addPart(&first);
    // The false keeps this part inactive. The call above, without it, made the first part active,
    // which accounts for the single change signal.
    manager.addPart(&second, false);
    QCOMPARE(manager.activePart(), &first);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(first.activations, QList<bool> {true});
    QCOMPARE(first.manager(), &manager);

    QFocusEvent focusIn(QEvent::FocusIn);
    // sendEvent delivers at once, so no real keyboard focus or visible window is needed. The
    // switch sends a deactivation to the old part and an activation to the new one.
    QApplication::sendEvent(second.widget(), &focusIn);
    QCOMPARE(manager.activePart(), &second);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(first.activations, (QList<bool> {true, false}));
    QCOMPARE(second.activations, QList<bool> {true});

    // A mouse press moves the active part just as focus does.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(first.widget(), &press);
    QCOMPARE(manager.activePart(), &first);

    // Widgets of other windows do not move the active part.
    QLabel elsewhere;
    QApplication::sendEvent(&elsewhere, &focusIn);
    QCOMPARE(manager.activePart(), &first);
    layout->removeWidget(first.widget());
    layout->removeWidget(second.widget());
    first.widget()->setParent(nullptr);
    second.widget()->setParent(nullptr);
    delete first.widget();
    delete second.widget();
}

void VessaHostTest::partManagerNestedParts()
{
    QWidget window;
    auto* outer = new TextPart;
    auto* inner = new TextPart;
    auto* outerWidget = new QWidget(&window);
    outer->setWidget(outerWidget);
    auto* innerWidget = new QLabel(outerWidget);
    inner->setWidget(innerWidget);

    PartManager manager(&window);
    // Both parts are added inactive, so the focus event alone decides which one becomes active.
    manager.addPart(outer, false);
    manager.addPart(inner, false);
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(innerWidget, &focusIn);
    // Focus went to the inner label, but with nesting off the part that contains it is chosen.
    QCOMPARE(manager.activePart(), outer);

    // Clears the earlier result, so the inner part can only become active through the second focus
    // event.
    manager.setActivePart(nullptr);
    manager.setAllowNestedParts(true);
    QApplication::sendEvent(innerWidget, &focusIn);
    QCOMPARE(manager.activePart(), inner);
    // The inner part goes first because its widget is a child of the outer one. Deleting the outer
    // part would take that widget away and, with it, trigger the inner part's own deletion.
    delete inner;
    delete outer;
}

void VessaHostTest::partManagerForgetsRemovedParts()
{
    QWidget window;
    auto* part = new TextPart;
    auto* other = new TextPart;
    PartManager manager(&window);
    QSignalSpy removed(&manager, &PartManager::partRemoved);
    QSignalSpy changed(&manager, &PartManager::activePartChanged);
    manager.addPart(part);
    manager.addPart(other, false);
    // Removing the active part also deactivates it: it receives a false activation, the change
    // signal carries null, and its manager pointer is cleared. The part itself stays alive and is
    // deleted by the test.
    manager.removePart(part);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(manager.activePart(), nullptr);
    QCOMPARE(changed.last().at(0).value<Part*>(), nullptr);
    QVERIFY(!part->manager());
    QCOMPARE(part->activations, (QList<bool> {true, false}));
    delete part;

    // A part deleted while managed leaves the list on its own.
    manager.setActivePart(other);
    // Made active first, so this one deletion checks that both the list and the active pointer let
    // go of the part, and that partRemoved is emitted here too.
    delete other;
    QVERIFY(manager.parts().isEmpty());
    QCOMPARE(manager.activePart(), nullptr);
    QCOMPARE(removed.count(), 2);
}

void VessaHostTest::statusBarItemsWaitForBar()
{
    TextPart part;
    StatusBarExtension extension(&part);
    auto* label = new QLabel(QStringLiteral("kept"));
    extension.addStatusBarItem(label, 0, false);
    // Without a status bar the item is only remembered, not reparented.
    QVERIFY(!label->parent());

    QStatusBar bar;
    // A child widget counts as visible only if its parents are, so the bar must be shown for the
    // visibility checks to mean anything.
    bar.show();
    extension.setStatusBar(&bar);
    QCOMPARE(extension.statusBar(), &bar);
    QCOMPARE(label->parentWidget(), &bar);
    QVERIFY(label->isVisible());

    GUIActivateEvent off(false);
    // The event goes to the part, not the extension, which follows the part's activation and hides
    // or shows its items accordingly.
    QApplication::sendEvent(&part, &off);
    QVERIFY(!label->isVisible());
    GUIActivateEvent on(true);
    QApplication::sendEvent(&part, &on);
    QVERIFY(label->isVisible());

    // Removal hides the label and leaves it to the caller, who deletes it below.
    extension.removeStatusBarItem(label);
    QVERIFY(!label->isVisible());
    delete label;
}

void VessaHostTest::scriptableValues()
{
    Owner owner;
    const QVariant object = QVariant::fromValue(ScriptableExtension::Object(&owner, 42));
    const QVariant function = QVariant::fromValue(
        ScriptableExtension::FunctionRef(ScriptableExtension::Object(&owner, 7), QStringLiteral("call")));
    QCOMPARE(ScriptableExtension::acquireValue(object), object);
    // A function reference holds on to the object it belongs to, so id 7 is acquired. Null, plain
    // numbers and exceptions have no owner, and passing them has no effect on the logs.
    ScriptableExtension::acquireValue(function);
    ScriptableExtension::acquireValue(QVariant::fromValue(ScriptableExtension::Null()));
    ScriptableExtension::acquireValue(QVariant(5));
    ScriptableExtension::releaseValue(object);
    ScriptableExtension::releaseValue(QVariant::fromValue(ScriptableExtension::Exception(QStringLiteral("x"))));
    QCOMPARE(owner.acquired, (QList<quint64> {42, 7}));
    QCOMPARE(owner.released, QList<quint64> {42});

    // The fully qualified names are pinned because string-based metatype lookups, like the one
    // below, depend on the exact spelling.
    QCOMPARE(QByteArray(QMetaType::typeName(qMetaTypeId<ScriptableExtension::Object>())),
        QByteArray("Vessa::ScriptableExtension::Object"));
    QCOMPARE(QMetaType::type("Vessa::ScriptableExtension::Undefined"), qMetaTypeId<ScriptableExtension::Undefined>());

    const ScriptableExtension::Object a(&owner, 1);
    const ScriptableExtension::Object b(&owner, 1);
    const ScriptableExtension::Object c(&owner, 2);
    QCOMPARE(qHash(a), qHash(b));
    // Hashing in general allows collisions, but the test insists that ids 1 and 2 of one owner
    // hash differently, so the id has to enter the hash.
    QVERIFY(qHash(a) != qHash(c));
    QCOMPARE(qHash(ScriptableExtension::FunctionRef(a, QStringLiteral("f"))),
        qHash(ScriptableExtension::FunctionRef(b, QStringLiteral("f"))));
    // Equality needs the same owner and id, so a and b collapse into one entry.
    QSet<ScriptableExtension::Object> set {a, b, c};
    QCOMPARE(set.size(), 2);

    // The base extension answers exceptions; the live-connect adapter answers undefined.
    ScriptableExtension base;
    QVERIFY(base.get(nullptr, 1, QStringLiteral("x")).canConvert<ScriptableExtension::Exception>());
    QVERIFY(base.rootObject().canConvert<ScriptableExtension::Undefined>());
    // With no live-connect object there is nothing to adapt, and the result is null.
    QVERIFY(!ScriptableExtension::adapterFromLiveConnect(&base, nullptr));
    LiveConnectExtension live;
    ScriptableExtension* adapter = ScriptableExtension::adapterFromLiveConnect(&base, &live);
    QVERIFY(adapter);
    QVERIFY(adapter->get(nullptr, 1, QStringLiteral("x")).canConvert<ScriptableExtension::Undefined>());
    adapter->setHost(&base);
    QCOMPARE(adapter->host(), &base);
}

void VessaHostTest::htmlExtensionInterfaces()
{
    TextPart part;
    auto* extension = new TestHtmlExtension(&part);
    HtmlExtension* found = HtmlExtension::childObject(&part);
    QCOMPARE(found, extension);
    QVERIFY(qobject_cast<SelectorInterface*>(found));
    QVERIFY(qobject_cast<HtmlSettingsInterface*>(found));
    // Lookup by string needs the interface identifiers to match these names exactly, namespace
    // included.
    QVERIFY(found->qt_metacast("Vessa::SelectorInterface"));
    QVERIFY(found->qt_metacast("Vessa::HtmlSettingsInterface"));
    // TestHtmlExtension does not override the settings calls, so the defaults answer: an invalid
    // QVariant for reading and false for writing mean "not supported".
    QVERIFY(!extension->htmlSettingsProperty(HtmlSettingsInterface::AutoLoadImages).isValid());
    QVERIFY(!extension->setHtmlSettingsProperty(HtmlSettingsInterface::JavascriptEnabled, true));

    SelectorInterface::Element element;
    QVERIFY(element.isNull());
    element.setTagName(QStringLiteral("svg:rect"));
    element.setAttribute(QStringLiteral("id"), QStringLiteral("r"));
    QCOMPARE(element.attribute(QStringLiteral("id")), QStringLiteral("r"));
    // An attribute that was never set yields the caller's fallback.
    QCOMPARE(element.attribute(QStringLiteral("x"), QStringLiteral("none")), QStringLiteral("none"));
}

// Unlike a guiless main, this creates a QApplication, which the labels, windows and status bar
// above cannot do without.
QTEST_MAIN(VessaHostTest)
#include "tst_vessa_host.moc"
