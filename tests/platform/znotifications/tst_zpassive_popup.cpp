/*
 * Checks when a passive popup appears and disappears: after its timeout, on a click, and together
 * with the widget it is anchored to. Popups made through message() delete themselves, so the tests
 * hold them in guarded pointers that turn null at that moment.
 */
#include "platform/znotifications/zpassive_popup.h"

#include <QLabel>
#include <QtTest>

class ZPassivePopupTest : public QObject {
    Q_OBJECT
private slots:
    void messageShowsAndGoesAway();
    void clickHidesAndTextStaysText();
    void goesWithItsAnchor();
};

void ZPassivePopupTest::messageShowsAndGoesAway()
{
    QWidget bar;
    bar.resize(300, 30);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QPointer<ZPassivePopup> popup = ZPassivePopup::message(QStringLiteral("Popup Window Blocked"),
        QStringLiteral("This page has attempted to open a popup window but was blocked.\nYou can click on this icon"),
        QPixmap(16, 16), &bar, 50);
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->caption(), QStringLiteral("Popup Window Blocked"));
    QCOMPARE(popup->timeout(), 50);
    // The popup must not take the focus from the window the user is working in.
    QVERIFY(!popup->isActiveWindow());
    QTRY_VERIFY(!popup);

    QPointer<ZPassivePopup> standard = ZPassivePopup::message(QStringLiteral("x"), &bar);
    QCOMPARE(standard->timeout(), int(ZPassivePopup::DefaultTimeout));
    // Deleted by hand, so the test need not wait out the default timeout.
    delete standard.data();
}

void ZPassivePopupTest::clickHidesAndTextStaysText()
{
    ZPassivePopup popup;
    popup.setTimeout(0);
    popup.setView(QStringLiteral("<i>caption</i>"), QStringLiteral("<b>not bold</b>"));
    popup.show();
    QVERIFY(popup.isVisible());
    auto text = popup.findChild<QLabel*>(QStringLiteral("text"));
    QVERIFY(text);
    QCOMPARE(text->textFormat(), Qt::PlainText);
    auto caption = popup.findChild<QLabel*>(QStringLiteral("caption"));
    // The label text holds the caption's markup in escaped form, so it is displayed as typed and
    // not as italics.
    QVERIFY(caption->text().contains(QLatin1String("&lt;i&gt;")));

    QSignalSpy clicked(&popup, &ZPassivePopup::clicked);
    QTest::mouseClick(&popup, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!popup.isVisible());
}

void ZPassivePopupTest::goesWithItsAnchor()
{
    auto anchor = new QWidget;
    QPointer<ZPassivePopup> popup
        = ZPassivePopup::message(QStringLiteral("t"), QStringLiteral("x"), QPixmap(), anchor, 0);
    QVERIFY(popup);
    delete anchor;
    // Waits, so the popup may also be deleted later by the event loop.
    QTRY_VERIFY(!popup);
}

QTEST_MAIN(ZPassivePopupTest)
#include "tst_zpassive_popup.moc"
