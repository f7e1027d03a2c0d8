#include "platform/zcompletion/zline_edit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

class ZLineEditTest : public QObject {
    Q_OBJECT
private slots:
    void clearButtonIsNamed();

private:
    void clearButtonChecks(ZLineEdit& edit);

private slots:
    void contextMenuIsAnnounced();
    void passwordField();
};

void ZLineEditTest::clearButtonIsNamed()
{
    auto edit = std::make_unique<ZLineEdit>();
    clearButtonChecks(*edit);
    edit.reset();
    // Qt's clear button fades in with an animation that deletes itself only once it has run
    // on the event loop; let it finish so that it is not left behind at exit.
    QTest::qWait(400);
}

void ZLineEditTest::clearButtonChecks(ZLineEdit& edit)
{
    QVERIFY(!edit.isClearButtonShown());
    QVERIFY(edit.clearButtonUsedSize().isEmpty());
    QVERIFY(!edit.findChild<QWidget*>("ZLineEditButton"));

    edit.setClearButtonShown(true);
    edit.setText(QStringLiteral("text"));
    edit.resize(200, 30);
    edit.show();
    QVERIFY(edit.isClearButtonShown());
    auto* button = edit.findChild<QWidget*>("ZLineEditButton");
    QVERIFY(button);
    QVERIFY(!button->isWindow());
    QVERIFY(edit.clearButtonUsedSize().width() > 0);

    edit.setClearButtonShown(false);
    QVERIFY(edit.clearButtonUsedSize().isEmpty());
}

void ZLineEditTest::contextMenuIsAnnounced()
{
    ZLineEdit edit(QStringLiteral("some text"));
    edit.show();
    QMenu* announced = nullptr;
    int actions = 0;
    connect(&edit, &ZLineEdit::aboutToShowContextMenu, this, [&](QMenu* menu) {
        announced = menu;
        actions = menu->actions().size();
        menu->addAction(QStringLiteral("Clear History"));
        // Close the menu once it runs, so the test does not wait for a click.
        QTimer::singleShot(0, menu, &QMenu::close);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&edit, &event);
    QVERIFY(announced);
    QVERIFY(actions > 0);
}

void ZLineEditTest::passwordField()
{
    ZLineEdit edit;
    edit.setObjectName(QStringLiteral("_password1"));
    edit.setEchoMode(QLineEdit::Password);
    QTest::keyClicks(&edit, QStringLiteral("secret"));
    QCOMPARE(edit.text(), QStringLiteral("secret"));
    QVERIFY(edit.displayText() != edit.text());
}

QTEST_MAIN(ZLineEditTest)
#include "tst_zline_edit.moc"
