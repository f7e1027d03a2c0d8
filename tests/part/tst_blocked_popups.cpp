// The indicator of windows a page's scripts were kept from opening: it lives in the topmost
// page's status bar, counts the windows, lists each blocking frame once and hands the windows
// back to their own frames.

#include "bindings/script_proxy.h"
#include "bindings/window.h"
#include "part/orvel_browser_extension.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "part_fixture.h"
#include "platform/zconfig/zconfig.h"
#include "platform/znotifications/zpassive_popup.h"
#include "platform/zwidgetsaddons/zurl_label.h"
#include "settings/orvel_settings.h"
#include "store_fixture.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

namespace {

// Compared as the start of the tool tip, so text that follows it does not matter.
const QString s_tip = QStringLiteral("This page was prevented from opening a new window via JavaScript.");

// Under the deny policy of the part's own settings.
void denyPopups(OrvelPart* part)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orvelrc"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Java/JavaScript Settings]\nWindowOpenPolicy=2\n");
    // Closing writes the buffered text out, so that ZConfig finds it when it reads the same path.
    file.close();
    ZConfig config(path, ZConfig::SimpleConfig);
    const_cast<OrvelSettings*>(part->settings())->init(&config, false);
}

// A window.open of the part's page that the deny policy keeps back: the window records it.
void suppressOneWindow(OrvelPart* part)
{
    denyPopups(part);
    Sarv::Window* window = Sarv::Window::retrieveWindow(part);
    QVERIFY(window);
    // Measured against the earlier size, so the helper also works on a window that has already
    // recorded some.
    const int before = window->suppressedWindows().size();
    part->jScript()->evaluate(
        QString(), 1, QStringLiteral("window.open('http://example.org/popup', 'w')"), DOM::Node());
    QCOMPARE(window->suppressedWindows().size(), before + 1);
    QCOMPARE(window->suppressedWindows().last().url, QUrl(QStringLiteral("http://example.org/popup")));
    QCOMPARE(window->suppressedWindows().last().frameName, QStringLiteral("w"));
}

// The windows a part asks its host for, by frame name.
struct WindowRequests {
    // The lambda keeps this object's address and the connection lasts as long as the part, so the
    // object must stay alive for as long as the part can still ask for a window.
    explicit WindowRequests(OrvelPart* part)
    {
        QObject::connect(part->browserExtension(), &Vessa::BrowserExtension::createNewWindow, part,
            [this](const QUrl&, const Vessa::OpenUrlArguments&, const Vessa::BrowserArguments& browserArguments,
                const Vessa::WindowArgs&, Vessa::ReadOnlyPart**) { names.append(browserArguments.frameName()); });
    }
    QStringList names;
};

int suppressedWindowsOf(OrvelPart* part)
{
    Sarv::Window* window = Sarv::Window::retrieveWindow(part);
    // -1 stands for a part without a window, so a check for 0 passes only when there is a window
    // and its list is empty.
    return window ? window->suppressedWindows().size() : -1;
}

int passivePopups()
{
    int count = 0;
    // This looks through the whole application, so popups left by an earlier test are counted too;
    // callers compare the count with one taken before.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* popup = qobject_cast<ZPassivePopup*>(widget);
        if (popup && popup->caption() == QLatin1String("Popup Window Blocked"))
            ++count;
    }
    return count;
}

void setPassivePopup(OrvelPart& part, bool on)
{
    const_cast<OrvelSettings*>(part.settings())->setJSPopupBlockerPassivePopup(on);
}

} // namespace

class BlockedPopupsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menuCountsTheWindows_data();
    void menuCountsTheWindows();
    void childFrameBlocksIntoTheTopPage();
    void passivePopupOnlyWithTheIndicatorAndTheSetting_data();
    void passivePopupOnlyWithTheIndicatorAndTheSetting();
    void destroyedFrameIsSkipped();
    void newPageResetsTheIndicator();
    void toggleSwitchesTheNotification();
};

void BlockedPopupsTest::menuCountsTheWindows_data()
{
    QTest::addColumn<int>("blocked");
    QTest::addColumn<QStringList>("texts");
    const QString notify = QStringLiteral("Show Blocked Window Passive Popup &Notification");
    const QString configure = QStringLiteral("&Configure JavaScript New Window Policies...");
    // The rows list the entries from top to bottom. The notification entry is second from the end
    // in each, which the test relies on: index 0 of two entries, index 1 of three.
    QTest::newRow("none counted") << 0 << QStringList {notify, configure};
    QTest::newRow("one") << 1 << QStringList {QStringLiteral("&Show Blocked Popup Window"), notify, configure};
    QTest::newRow("three") << 3 << QStringList {QStringLiteral("&Show 3 Blocked Popup Windows"), notify, configure};
}

void BlockedPopupsTest::menuCountsTheWindows()
{
    QFETCH(int, blocked);
    QFETCH(QStringList, texts);
    OrvelPart part(static_cast<QWidget*>(nullptr));
    setPassivePopup(part, false);
    std::unique_ptr<QStatusBar> bar(giveStatusBar(&part));
    loadPage(&part, QStringLiteral("http://example.org/"));
    // A null frame shows the icon without counting a window, so the menu lacks its "Show" entry.
    if (blocked == 0)
        part.setSuppressedPopupIndicator(true, nullptr);
    // The same part reports each time, so three calls give a count of 3 but a single entry in the
    // list of frames.
    for (int i = 0; i < blocked; ++i)
        part.setSuppressedPopupIndicator(true, &part);
    QCOMPARE(part.internals()->blockedPopupCount, blocked);
    QCOMPARE(part.internals()->blockedPopups.size(), blocked ? 1 : 0);
    ZUrlLabel* icon = statusIcon(bar.get(), s_tip);
    QVERIFY(icon);
    QCOMPARE(bar->findChildren<ZUrlLabel*>().size(), 1);

    // Emitting the signal stands in for a mouse click. The menu opens without blocking, so it can
    // be looked up right afterwards.
    emit icon->leftClickedUrl();
    QMenu* menu = openedMenu();
    QVERIFY(menu);
    QCOMPARE(actionTexts(menu), texts);
    QVERIFY(menu->actions().at(texts.size() - 2)->isCheckable());
    QVERIFY(!menu->actions().at(texts.size() - 2)->isChecked());
    if (blocked) {
        // The calls above only raised the indicator, and the window itself has recorded nothing
        // yet. One real blocked window is enough for the trigger below to have something to open,
        // so even the "three" row expects one request. It comes after the text check because a
        // blocked window.open raises the count as well.
        suppressOneWindow(&part);
        WindowRequests requests(&part);
        menu->actions().first()->trigger();
        // The window took its list and opened what it held.
        QCOMPARE(suppressedWindowsOf(&part), 0);
        QCOMPARE(requests.names, QStringList {QStringLiteral("w")});
        // The empty start matches any label, so this fails if an icon of any kind is left in the
        // bar.
        QVERIFY(!statusIcon(bar.get(), QString()));
        QCOMPARE(part.internals()->blockedPopupCount, 0);
        QVERIFY(part.internals()->blockedPopups.isEmpty());
    }
    menu->close();
}

void BlockedPopupsTest::childFrameBlocksIntoTheTopPage()
{
    RecordingPart top;
    setPassivePopup(top, false);
    std::unique_ptr<QStatusBar> bar(giveStatusBar(&top));
    loadPage(&top, QStringLiteral("http://example.org/"));
    RecordingPart* child = addFrame(&top, QStringLiteral("f"), QStringLiteral("http://example.org/frame"));
    // The child gets a bar of its own so that the test can show the icon goes to the top part's
    // bar instead.
    std::unique_ptr<QStatusBar> childBar(giveStatusBar(child));

    // Two reports from one frame give the top part a count of 2 with one listed frame, while the
    // child's own count stays 0.
    child->setSuppressedPopupIndicator(true, child);
    child->setSuppressedPopupIndicator(true, child);
    QVERIFY(statusIcon(bar.get(), s_tip));
    QVERIFY(!statusIcon(childBar.get(), s_tip));
    QCOMPARE(top.internals()->blockedPopupCount, 2);
    QCOMPARE(top.internals()->blockedPopups.size(), 1);
    QCOMPARE(child->internals()->blockedPopupCount, 0);

    suppressOneWindow(child);
    // Listening on the child, not on top, shows which part the reopened window is requested from.
    WindowRequests requests(child);
    top.showSuppressedPopups();
    QCOMPARE(suppressedWindowsOf(child), 0);
    // The frame's own window asks for it.
    QCOMPARE(requests.names, QStringList {QStringLiteral("w")});
    QVERIFY(!statusIcon(bar.get(), s_tip));
}

void BlockedPopupsTest::passivePopupOnlyWithTheIndicatorAndTheSetting_data()
{
    QTest::addColumn<bool>("setting");
    QTest::addColumn<int>("popups");
    QTest::newRow("notification on") << true << 1;
    QTest::newRow("notification off") << false << 0;
}

void BlockedPopupsTest::passivePopupOnlyWithTheIndicatorAndTheSetting()
{
    QFETCH(bool, setting);
    QFETCH(int, popups);
    OrvelPart part(static_cast<QWidget*>(nullptr));
    setPassivePopup(part, setting);
    std::unique_ptr<QStatusBar> bar(giveStatusBar(&part));
    // The expected number is a difference, since popups of the previous row may still exist.
    const int before = passivePopups();
    part.setSuppressedPopupIndicator(true, &part);
    // The second report finds the indicator already showing and must not bring up another popup,
    // so the "on" row expects 1 and not 2.
    part.setSuppressedPopupIndicator(true, &part);
    QCOMPARE(passivePopups() - before, popups);
    QVERIFY(statusIcon(bar.get(), s_tip));
}

void BlockedPopupsTest::destroyedFrameIsSkipped()
{
    RecordingPart top;
    setPassivePopup(top, false);
    loadPage(&top, QStringLiteral("http://example.org/"));
    // Made directly with top as its parent instead of through addFrame, so the test can delete it
    // by itself.
    auto* gone = new RecordingPart(&top);
    RecordingPart* kept = addFrame(&top, QStringLiteral("kept"), QStringLiteral("http://example.org/kept"));
    gone->setSuppressedPopupIndicator(true, gone);
    kept->setSuppressedPopupIndicator(true, kept);
    delete gone;
    // Deleting the frame does not take its entry out of the list, so showing the windows has to
    // step over an entry whose frame is gone.
    QCOMPARE(top.internals()->blockedPopups.size(), 2);

    suppressOneWindow(kept);
    WindowRequests requests(kept);
    top.showSuppressedPopups();
    QCOMPARE(suppressedWindowsOf(kept), 0);
    // The one request comes from the frame that is left, and the count still drops to 0 although
    // it included the deleted frame.
    QCOMPARE(requests.names.size(), 1);
    QCOMPARE(top.internals()->blockedPopupCount, 0);
}

void BlockedPopupsTest::newPageResetsTheIndicator()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    setPassivePopup(part, false);
    std::unique_ptr<QStatusBar> bar(giveStatusBar(&part));
    loadPage(&part, QStringLiteral("http://example.org/"));
    // No direct call to setSuppressedPopupIndicator here: the blocked script call has to raise the
    // icon and the count by itself.
    suppressOneWindow(&part);
    QVERIFY(statusIcon(bar.get(), s_tip));
    QCOMPARE(part.internals()->blockedPopupCount, 1);

    // Connected before the next page loads, so a window opened during the load would be noticed
    // too.
    WindowRequests requests(&part);
    loadPage(&part, QStringLiteral("http://example.org/next"));
    QVERIFY(!statusIcon(bar.get(), s_tip));
    QCOMPARE(part.internals()->blockedPopupCount, 0);
    QVERIFY(part.internals()->blockedPopups.isEmpty());
    // The old page's windows are forgotten, never opened over the next one.
    QCOMPARE(suppressedWindowsOf(&part), 0);
    // Asking for the windows after the reset must find nothing to open.
    part.showSuppressedPopups();
    QVERIFY(requests.names.isEmpty());
}

void BlockedPopupsTest::toggleSwitchesTheNotification()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    setPassivePopup(part, true);
    // The spy starts after the setting was prepared, so it sees only what the toggle announces.
    QSignalSpy changed(&part, &OrvelPart::configurationChanged);
    part.togglePopupPassivePopup();
    QVERIFY(!part.settings()->jsPopupBlockerPassivePopup());
    QCOMPARE(changed.size(), 1);
    // A second toggle has to lead back to the starting value, which shows that the first one did
    // not simply switch it off.
    part.togglePopupPassivePopup();
    QVERIFY(part.settings()->jsPopupBlockerPassivePopup());
}

int main(int argc, char** argv)
{
    // The temporary home is set before the application object exists, so settings are looked up
    // there from the start.
    return runInTemporaryHome<BlockedPopupsTest>(argc, argv);
}

#include "tst_blocked_popups.moc"
