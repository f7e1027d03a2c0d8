// Parts on the session bus. The test runs itself on a private bus of its own (dbus-run-session),
// so that it never meets another process's parts.

#include "part/orvel_part.h"
#include "private_bus.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QTest>

class PartBusTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoPartsTakeTheFirstFreeNumbers();
};

void PartBusTest::twoPartsTakeTheFirstFreeNumbers()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus (dbus-run-session is missing)");
    {
        OrvelPart first(static_cast<QWidget*>(nullptr));
        OrvelPart second(static_cast<QWidget*>(nullptr));
        QCOMPARE(first.busPath(), QStringLiteral("/Orvel/1/widget"));
        QCOMPARE(second.busPath(), QStringLiteral("/Orvel/2/widget"));
        first.setUrl(QUrl(QStringLiteral("http://example.com/first")));
        QDBusInterface remote(QDBusConnection::sessionBus().baseService(), QStringLiteral("/Orvel/1/widget"),
            QStringLiteral("org.fenwa.OrvelPart"));
        QVERIFY(remote.isValid());
        QDBusReply<QString> reply = remote.call(QStringLiteral("url"));
        QVERIFY(reply.isValid());
        QCOMPARE(reply.value(), QStringLiteral("http://example.com/first"));
    }
    // A path is free again once its part is gone.
    OrvelPart again(static_cast<QWidget*>(nullptr));
    QCOMPARE(again.busPath(), QStringLiteral("/Orvel/1/widget"));
}

int main(int argc, char** argv)
{
    runOnPrivateBus(argc, argv);
    QApplication app(argc, argv);
    PartBusTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_part_bus.moc"
