// The font-size actions: their menu entries, the scale each entry sets, and that no entry stays
// selected after a choice.

#include "part/orvel_part.h"
#include "platform/zxmlgui/zaction_collection.h"
#include "view/orvel_zoom_factor_action.h"

#include <QActionGroup>
#include <QApplication>
#include <QTest>

// Each function builds its own part on the stack, so no scale carries over between rows. Where a
// test makes an action itself, it declares it after the part, so the action is destroyed first and
// its pointer to the part never dangles.
class ZoomActionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entries_data();
    void entries();
    void choice_data();
    void choice();
    void builtInPartActions();
};

void ZoomActionTest::entries_data()
{
    QTest::addColumn<bool>("enlarge");
    QTest::addColumn<QStringList>("texts");

    // Order matters as well as text: choice_data() picks entries by index, so index 2 has to stay
    // 150% here and 75% in the row below.
    QTest::newRow("enlarge") << true << QStringList {"Default Font Size (100%)", "120%", "150%", "200%", "300%"};
    QTest::newRow("shrink") << false << QStringList {"Default Font Size (100%)", "90%", "75%", "50%", "20%"};
}

void ZoomActionTest::entries()
{
    QFETCH(bool, enlarge);
    QFETCH(QStringList, texts);

    OrvelPart part(static_cast<QWidget*>(nullptr));
    OrvelZoomFactorAction action(&part, enlarge, QStringLiteral("zoom-in"), QStringLiteral("Zoom"), nullptr);
    QCOMPARE(action.items(), texts);
    QCOMPARE(action.text(), QStringLiteral("Zoom"));
    QCOMPARE(action.toolBarMode(), ZSelectAction::MenuMode);
    QCOMPARE(action.toolButtonPopupMode(), QToolButton::DelayedPopup);
    QCOMPARE(action.direction(), enlarge);
}

void ZoomActionTest::choice_data()
{
    QTest::addColumn<bool>("enlarge");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("scale");

    // The scale is the number in the entry's text. The "shrink, third" row triggers index 2,
    // "75%", and expects the part to report 75.
    QTest::newRow("shrink, first") << false << 0 << 100;
    QTest::newRow("shrink, second") << false << 1 << 90;
    QTest::newRow("shrink, third") << false << 2 << 75;
    QTest::newRow("shrink, last") << false << 4 << 20;
    QTest::newRow("enlarge, first") << true << 0 << 100;
    QTest::newRow("enlarge, third") << true << 2 << 150;
    QTest::newRow("enlarge, last") << true << 4 << 300;
}

void ZoomActionTest::choice()
{
    QFETCH(bool, enlarge);
    QFETCH(int, entry);
    QFETCH(int, scale);

    OrvelPart part(static_cast<QWidget*>(nullptr));
    // Away from every entry's value, so that each choice shows.
    part.setFontScaleFactor(60);
    OrvelZoomFactorAction action(&part, enlarge, QString(), QStringLiteral("Zoom"), nullptr);
    action.actions().at(entry)->trigger();
    QCOMPARE(part.fontScaleFactor(), scale);
    QCOMPARE(action.currentAction(), nullptr);
}

// The browser profile's part makes both actions itself and keeps them working.
void ZoomActionTest::builtInPartActions()
{
    OrvelPart part(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    auto* enlarge
        = qobject_cast<OrvelZoomFactorAction*>(part.actionCollection()->action(QStringLiteral("incFontSizes")));
    auto* shrink
        = qobject_cast<OrvelZoomFactorAction*>(part.actionCollection()->action(QStringLiteral("decFontSizes")));
    // qobject_cast gives null for an absent action and for one of another class. QVERIFY then
    // leaves the function, so the calls below run only with two valid pointers.
    QVERIFY(enlarge && shrink);
    QVERIFY(enlarge->direction());
    QVERIFY(!shrink->direction());
    // Index 3 of the shrink list is 50%, the shrink entry that choice_data() has no row for.
    shrink->actions().at(3)->trigger();
    QCOMPARE(part.fontScaleFactor(), 50);
}

QTEST_MAIN(ZoomActionTest)

#include "tst_zoom_action.moc"
