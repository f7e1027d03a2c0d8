/*
 * Exercises the small widgets and actions of the add-on library directly, without a main window.
 * The action tests change state through one route, such as a trigger, a setter or the window
 * itself, and check that text, check marks, signals, menus and tool bar widgets agree afterwards.
 * The longest part covers selections that fetch their entries late: whichever use comes first must
 * list them exactly once and keep their order. The remaining tests cover mouse clicks, text
 * shortening, accelerator choice and cursor hiding.
 */
#include "platform/zwidgetsaddons/zaccelerator_manager.h"
#include "platform/zwidgetsaddons/zaction_menu.h"
#include "platform/zwidgetsaddons/zcursor.h"
#include "platform/zwidgetsaddons/zselect_action.h"
#include "platform/zwidgetsaddons/zsqueezed_text_label.h"
#include "platform/zwidgetsaddons/ztoggle_action.h"
#include "platform/zwidgetsaddons/ztoggle_full_screen_action.h"
#include "platform/zwidgetsaddons/zurl_label.h"

#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QtTest>

namespace {

// A selection whose entries are costly to list: they are listed when first needed.
class DeferredSelectAction : public ZSelectAction {
public:
    DeferredSelectAction()
        : ZSelectAction(QStringLiteral("Encoding"), nullptr)
    {
        // Only hands over the function; calling it is left to the first real use, and listings
        // counts how often that happens.
        setDeferredItems([this] {
            ++listings;
            return QStringList {QStringLiteral("A"), QStringLiteral("B")};
        });
    }
    int listings = 0;
};

// Writes separators as "-", so one list comparison covers both the entries and their positions.
QStringList entryTexts(const QList<QAction*>& actions)
{
    QStringList result;
    for (const QAction* action : actions)
        result << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

} // namespace

class ZWidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void toggleActionSwapsLook();
    void fullScreenFollowsWindow();
    void selectActionReportsChoice();
    void selectActionInMenuAndToolBar();
    void deferredEntriesWhenFirstNeeded_data();
    void deferredEntriesWhenFirstNeeded();
    void actionMenuOwnsItsMenu();
    void urlLabelClicks();
    void squeezedLabel();
    void accelerators_data();
    void accelerators();
    void cursorHidesWhileTyping();
};

void ZWidgetsTest::toggleActionSwapsLook()
{
    ZToggleAction action(QStringLiteral("Show &Bar"), nullptr);
    QVERIFY(action.isCheckable());
    action.setCheckedState(ZGuiItem(QStringLiteral("Hide &Bar")));
    action.setChecked(true);
    QCOMPARE(action.text(), QStringLiteral("Hide &Bar"));
    action.setChecked(false);
    // The unchecked text must be remembered when the checked look is applied, or it could not be
    // restored here.
    QCOMPARE(action.text(), QStringLiteral("Show &Bar"));
}

void ZWidgetsTest::fullScreenFollowsWindow()
{
    QWidget window;
    ZToggleFullScreenAction action(&window, nullptr);
    QVERIFY(!action.isChecked());
    QVERIFY(!action.shortcut().isEmpty());
    action.setChecked(true);
    // The window is never shown; its state flags can be set and read all the same.
    QVERIFY(window.windowState() & Qt::WindowFullScreen);
    QVERIFY(action.text().contains(QLatin1String("Exit")));

    // Someone else leaves full screen: the action follows without switching again.
    window.setWindowState(window.windowState() & ~Qt::WindowFullScreen);
    // No event loop runs in between, so the action has to follow the state change immediately.
    QVERIFY(!action.isChecked());
    QVERIFY(!(window.windowState() & Qt::WindowFullScreen));
    QVERIFY(!action.text().contains(QLatin1String("Exit")));

    window.setWindowState(Qt::WindowMaximized);
    ZToggleFullScreenAction::setFullScreen(&window, true);
    // Full screen is added to the other state bits rather than replacing them. If it were
    // assigned, Maximized would be lost and leaving full screen below would give a normal window.
    QCOMPARE(window.windowState(), Qt::WindowMaximized | Qt::WindowFullScreen);
    QVERIFY(action.isChecked());
    ZToggleFullScreenAction::setFullScreen(&window, false);
    QCOMPARE(window.windowState(), Qt::WindowMaximized);
}

void ZWidgetsTest::selectActionReportsChoice()
{
    ZSelectAction action(QStringLiteral("Use S&tylesheet"), nullptr);
    action.setItems({QStringLiteral("Automatic Detection"), QStringLiteral("Basic"), QStringLiteral("Fancy")});
    QCOMPARE(action.items(), (QStringList {"Automatic Detection", "Basic", "Fancy"}));
    QCOMPARE(action.currentItem(), -1);

    QSignalSpy byIndex(&action, &ZSelectAction::indexTriggered);
    QSignalSpy byText(&action, &ZSelectAction::textTriggered);
    // The signature in text form picks the int version, as QAction has a triggered(bool) of its
    // own.
    QSignalSpy byInt(&action, SIGNAL(triggered(int)));
    action.actions().at(2)->trigger();
    QCOMPARE(action.currentItem(), 2);
    QCOMPARE(action.currentText(), QStringLiteral("Fancy"));
    // takeFirst() also empties the spy, which the check for a quiet setCurrentItem() below relies
    // on.
    QCOMPARE(byIndex.takeFirst().at(0).toInt(), 2);
    QCOMPARE(byText.takeFirst().at(0).toString(), QStringLiteral("Fancy"));
    QCOMPARE(byInt.takeFirst().at(0).toInt(), 2);

    // Setting the current item is quiet; none checks nothing.
    QVERIFY(action.setCurrentItem(1));
    QVERIFY(byIndex.isEmpty());
    QCOMPARE(action.currentText(), QStringLiteral("Basic"));
    // False reports that no entry is current afterwards, even though clearing worked.
    QVERIFY(!action.setCurrentAction(nullptr));
    QCOMPARE(action.currentItem(), -1);
    // The group forgets the entry too, and stays exclusive: a new choice is the only one checked.
    QCOMPARE(action.selectableActionGroup()->checkedAction(), nullptr);
    QVERIFY(action.selectableActionGroup()->isExclusive());
    QVERIFY(action.setCurrentItem(0));
    QCOMPARE(action.selectableActionGroup()->checkedAction(), action.actions().at(0));
    QVERIFY(!action.actions().at(1)->isChecked());
    // An index outside the list clears the choice instead of keeping entry 0, so callers can't
    // assume that a refused index changes nothing.
    QVERIFY(!action.setCurrentItem(7));
    QCOMPARE(action.currentItem(), -1);

    action.setItems({});
    QVERIFY(action.actions().isEmpty());
    // With no entries there is nothing to choose, so the action disables itself.
    QVERIFY(!action.isEnabled());
}

void ZWidgetsTest::selectActionInMenuAndToolBar()
{
    ZSelectAction action(QStringLiteral("Zoom"), nullptr);
    action.addAction(QStringLiteral("100%"));
    action.addAction(QStringLiteral("120%"));
    // The mode decides which widget a tool bar gets, so it is set before the action is added to
    // one.
    action.setToolBarMode(ZSelectAction::MenuMode);
    action.setToolButtonPopupMode(QToolButton::InstantPopup);

    // In a menu it is one entry with a submenu, not an embedded widget.
    QMenu menu;
    menu.addAction(&action);
    QCOMPARE(menu.actions().size(), 1);
    QVERIFY(menu.actions().first()->menu());
    QCOMPARE(menu.actions().first()->menu()->actions().size(), 2);

    QToolBar bar;
    bar.addAction(&action);
    // The cast gives null if the bar made some other widget, such as a combo box.
    auto button = qobject_cast<QToolButton*>(bar.widgetForAction(&action));
    QVERIFY(button);
    QCOMPARE(button->popupMode(), QToolButton::InstantPopup);
}

void ZWidgetsTest::deferredEntriesWhenFirstNeeded_data()
{
    // Each row names one way of touching the entries first; the test runs with a fresh action for
    // each.
    QTest::addColumn<QString>("firstUse");
    QTest::newRow("the menu opens") << "menu";
    QTest::newRow("entry texts") << "items";
    QTest::newRow("entry actions") << "actions";
    QTest::newRow("current entry") << "current";
    QTest::newRow("choosing an entry") << "choose";
    QTest::newRow("the group") << "group";
    QTest::newRow("a combo box in a tool bar") << "combo";
    QTest::newRow("an entry added") << "add";
}

void ZWidgetsTest::deferredEntriesWhenFirstNeeded()
{
    QFETCH(QString, firstUse);
    DeferredSelectAction action;
    // Creating the action must not list anything.
    QCOMPARE(action.listings, 0);
    // Getting the menu and adding to it must not trigger the listing either. This entry has to
    // stay in front of the deferred ones.
    action.menu()->addAction(QStringLiteral("Default"));

    QToolBar bar;
    if (firstUse == QLatin1String("menu")) {
        // Emitting the signal by hand stands in for opening the menu, so no popup is needed.
        emit action.menu()->aboutToShow();
    } else if (firstUse == QLatin1String("items")) {
        QCOMPARE(action.items(), (QStringList {"A", "B"}));
    } else if (firstUse == QLatin1String("actions")) {
        QCOMPARE(action.actions().size(), 2);
    } else if (firstUse == QLatin1String("current")) {
        // Nothing is chosen yet, but answering that still requires the entries to be listed.
        QCOMPARE(action.currentItem(), -1);
    } else if (firstUse == QLatin1String("choose")) {
        QVERIFY(action.setCurrentItem(1));
        QCOMPARE(action.currentText(), QStringLiteral("B"));
    } else if (firstUse == QLatin1String("group")) {
        QCOMPARE(action.selectableActionGroup()->actions().size(), 2);
    } else if (firstUse == QLatin1String("combo")) {
        action.setToolBarMode(ZSelectAction::ComboBoxMode);
        bar.addAction(&action);
        auto combo = qobject_cast<QComboBox*>(bar.widgetForAction(&action));
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(1), QStringLiteral("B"));
    } else if (firstUse == QLatin1String("add")) {
        // The deferred entries have to be listed before this one is appended; otherwise C would
        // end up ahead of A and B.
        action.addAction(QStringLiteral("C"));
    }
    QCOMPARE(action.listings, 1);

    // Listed once, in front of what is added later, and in the menu after what was already there.
    action.addAction(QStringLiteral("Z"));
    // By now the entries are known, so opening the menu again must leave the count at 1.
    emit action.menu()->aboutToShow();
    QCOMPARE(action.listings, 1);
    const QStringList expected
        = firstUse == QLatin1String("add") ? QStringList {"A", "B", "C", "Z"} : QStringList {"A", "B", "Z"};
    QCOMPARE(action.items(), expected);
    QCOMPARE(entryTexts(action.menu()->actions()), QStringList {"Default"} + expected);

    // The index reported is the entry's place in the list.
    QSignalSpy byIndex(&action, &ZSelectAction::indexTriggered);
    // B is third in the menu, after "Default" and A, but the index is counted among the selectable
    // entries only, which gives 1.
    action.actions().at(1)->trigger();
    QCOMPARE(byIndex.takeFirst().at(0).toInt(), 1);
    QCOMPARE(action.currentText(), QStringLiteral("B"));
}

void ZWidgetsTest::actionMenuOwnsItsMenu()
{
    // QPointer turns null when its object is destroyed, so after the block it shows whether the
    // menu went with its action.
    QPointer<QMenu> menu;
    {
        ZActionMenu frame(QStringLiteral("Frame"), nullptr);
        QAction reload(QStringLiteral("Reload Frame"));
        frame.addAction(&reload);
        frame.addSeparator();
        menu = frame.menu();
        // The separator counts as an action too, hence 2.
        QCOMPARE(frame.menu()->actions().size(), 2);
        QCOMPARE(frame.menu()->title(), QStringLiteral("Frame"));
    }
    QVERIFY(!menu);
}

void ZWidgetsTest::urlLabelClicks()
{
    QWidget bar;
    ZUrlLabel label(&bar);
    // A fixed size makes (5, 5) lie inside the label and (100, 100) outside it.
    label.resize(40, 20);
    label.setUseCursor(false);
    QVERIFY(!label.testAttribute(Qt::WA_SetCursor));
    label.setUseCursor(true);
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);

    QSignalSpy left(&label, SIGNAL(leftClickedUrl()));
    QSignalSpy right(&label, SIGNAL(rightClickedUrl()));
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(&label, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseClick(&label, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(left.count(), 1);
    QCOMPARE(right.count(), 2);
    // Released outside: no click.
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(100, 100));
    // The count is still the 1 from the earlier click: pressing inside isn't enough, the button
    // must be released there too.
    QCOMPARE(left.count(), 1);
}

void ZWidgetsTest::squeezedLabel()
{
    ZSqueezedTextLabel label;
    // Shown first because a visible widget gets its resize event at once, while a hidden one gets
    // it only when shown, and the shortening depends on the width.
    label.show();
    const QString text = QStringLiteral("Not found: a rather long status text for a very small bar");
    label.setText(text);
    // The width is measured from the label's own font, so the text fits whichever font the machine
    // uses.
    label.resize(label.fontMetrics().horizontalAdvance(text) + 20, 20);
    QCOMPARE(label.text(), text);
    QVERIFY(!label.isSqueezed());
    QVERIFY(label.toolTip().isEmpty());

    label.resize(80, 20);
    QVERIFY(label.isSqueezed());
    QCOMPARE(label.fullText(), text);
    // The tool tip appears only while text is cut off, and then carries the full text.
    QCOMPARE(label.toolTip(), text);
    QVERIFY(label.fontMetrics().horizontalAdvance(label.text()) <= 80);
    // It never asks for more room than it has been given.
    QVERIFY(label.minimumSizeHint().width() <= 0);

    label.clear();
    QVERIFY(label.fullText().isEmpty());
    QVERIFY(!label.isSqueezed());
}

void ZWidgetsTest::accelerators_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("managed");
    // Letters are given out in order and case is ignored. "Open" takes O, so "Options" moves on to
    // p, which in turn pushes "Print" to r.
    QTest::newRow("first free letters") << QStringList {"Open", "Options", "Print"}
                                        << QStringList {"&Open", "O&ptions", "P&rint"};
    QTest::newRow("own markers kept") << QStringList {"&Print", "Paste", "&Copy"}
                                      << QStringList {"&Print", "P&aste", "&Copy"};
    // The first entry keeps its marker; the second wanted the same S and gets its next free
    // letter, e.
    QTest::newRow("clash resolved") << QStringList {"&Save", "&Send"} << QStringList {"&Save", "S&end"};
    // The doubled ampersand stays as literal text, and the new marker goes in front of the A. "AB"
    // then finds A taken and uses B.
    QTest::newRow("ampersand text") << QStringList {"A&&B", "AB"} << QStringList {"&A&&B", "A&B"};
    // The first two entries use up a and b, so the third stays without a marker rather than
    // sharing one.
    QTest::newRow("no free letter") << QStringList {"ab", "ba", "a"} << QStringList {"&ab", "&ba", "a"};
    // A digit can serve as an accelerator but a symbol can't, so the marker skips the percent sign
    // and "-" gets none.
    QTest::newRow("digits and symbols") << QStringList {"%1 zoom", "-"} << QStringList {"%&1 zoom", "-"};
}

void ZWidgetsTest::accelerators()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, managed);
    QMenu menu;
    for (const QString& text : texts)
        menu.addAction(text);
    // Separators have no text to mark; this one checks that the manager copes with them, and the
    // loop below leaves it out.
    menu.addSeparator();
    ZAcceleratorManager::manage(&menu);
    QStringList result;
    const QList<QAction*> actions = menu.actions();
    for (const QAction* action : actions) {
        if (!action->isSeparator())
            result << action->text();
    }
    QCOMPARE(result, managed);
}

void ZWidgetsTest::cursorHidesWhileTyping()
{
    QPlainTextEdit edit;
    edit.resize(200, 100);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    ZCursor::setAutoHideCursor(&edit, true);
    // Switching it on twice must leave one helper object, not two. The helper is found by name
    // among the editor's direct children.
    ZCursor::setAutoHideCursor(&edit, true);
    QCOMPARE(edit.findChildren<QObject*>(QStringLiteral("ZCursorAutoHide"), Qt::FindDirectChildrenOnly).size(), 1);
    ZCursor::setAutoHideCursor(&edit, false);
    // No event loop turn lies between, so the helper must be gone at once and not merely scheduled
    // for deletion.
    QVERIFY(edit.findChildren<QObject*>(QStringLiteral("ZCursorAutoHide"), Qt::FindDirectChildrenOnly).isEmpty());
    // A null widget is accepted and ignored; the check is simply that the call returns.
    ZCursor::setAutoHideCursor(nullptr, true);
}

QTEST_MAIN(ZWidgetsTest)
#include "tst_zwidgets.moc"
