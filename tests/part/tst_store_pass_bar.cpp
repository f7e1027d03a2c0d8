// The bar that offers to store a submitted login: its question, its three answers and the
// setting that switches it off.

#include "part/orvel_part.h"
#include "part/orvel_store_pass_bar.h"
#include "part/part_internals.h"
#include "platform/zconfig/zconfig_group.h"
#include "platform/zconfig/zshared_config.h"
#include "store_fixture.h"
#include "view/orvel_view.h"
#include "view/orvel_view_bar.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace {

// The values each offer carries unless a test passes its own. The store tests look for "ann" again
// through storedUser() to tell whether this login was written.
const QMap<QString, QString> s_login {{QStringLiteral("user"), QStringLiteral("ann")}};

// Writes to the shared configuration, which outlives any one part. Tests call it before they build
// the part, so the setting is in place whenever the part reads it.
void setOffer(bool offer)
{
    ZConfigGroup group(ZSharedConfig::openConfig(), "HTML Settings");
    group.writeEntry(QStringLiteral("OfferToSaveWebsitePassword"), offer);
}

// The reference points into the part's internals, so it must not be used once the part is gone.
StorePass& controller(OrvelPart& part)
{
    return part.internals()->storePassController;
}

// Asks isHidden() and not isVisible(): most tests here never show the part's widget, and a child
// of an unshown parent is not visible even when nothing has hidden it. The bar pointer may be
// null, and the surrounding top view bar must not be hidden either.
bool barShown(OrvelPart& part)
{
    StorePassBar* bar = controller(part).bar();
    return bar && !bar->isHidden() && !part.pTopViewBar()->isHidden();
}

} // namespace

class StorePassBarTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void offerShowsTheQuestion_data();
    void offerShowsTheQuestion();
    void switchedOffShowsNothing();
    void answers_data();
    void answers();
    void newOfferReplacesThePendingOne();
    void closeButtonKeepsThePendingOffer();
};

// Qt Test calls this before every test function and every data row, so the setting switched off by
// one test and the logins stored by another do not reach the next.
void StorePassBarTest::init()
{
    resetStore();
    setOffer(true);
}

void StorePassBarTest::offerShowsTheQuestion_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("question");
    QTest::newRow("host") << "example.org"
                          << "Do you want to store this password for example.org?";
    // With an empty host the question drops its "for ..." part altogether.
    QTest::newRow("no host") << ""
                             << "Do you want to store this password?";
}

void StorePassBarTest::offerShowsTheQuestion()
{
    QFETCH(QString, host);
    QFETCH(QString, question);
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.saveLoginInformation(host, loginKey(QStringLiteral("a")), s_login);
    QVERIFY(barShown(part));
    StorePassBar* bar = controller(part).bar();
    QCOMPARE(bar->text(), question);
    QCOMPARE(bar->parentWidget(), part.pTopViewBar());
    QStringList buttons;
    for (const char* name : {"m_store", "m_neverForThisSite", "m_doNotStore"})
        buttons << bar->findChild<QToolButton*>(QLatin1String(name))->text();
    // The ampersands are part of the button texts: they mark the keyboard shortcuts, so they have
    // to be in the expected strings too.
    QCOMPARE(buttons,
        (QStringList {QStringLiteral("&Store"), QStringLiteral("Ne&ver store for this site"),
            QStringLiteral("Do &not store this time")}));
}

void StorePassBarTest::switchedOffShowsNothing()
{
    setOffer(false);
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.saveLoginInformation(QStringLiteral("example.org"), loginKey(QStringLiteral("a")), s_login);
    QVERIFY(!barShown(part));
    // An empty key shows that the offer was not kept pending behind a hidden bar.
    QVERIFY(controller(part).key().isEmpty());
    // Storing finishes later through the event loop, as the polling in the other tests shows. A
    // comparison made at once would find nothing in any case, so the loop runs for a moment first.
    QTest::qWait(20);
    QCOMPARE(storedUser(QStringLiteral("a")), QString());
}

void StorePassBarTest::answers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("neverListed");
    QTest::newRow("store") << "m_store" << true << false;
    QTest::newRow("never for this site") << "m_neverForThisSite" << false << true;
    QTest::newRow("not this time") << "m_doNotStore" << false << false;
}

void StorePassBarTest::answers()
{
    QFETCH(QString, button);
    QFETCH(bool, stored);
    QFETCH(bool, neverListed);
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.widget()->show();
    part.setUrl(QUrl(QStringLiteral("http://example.org/login")));
    // The never-store list outlives the part; an earlier row may have filled it.
    part.view()->delNonPasswordStorableSite(QStringLiteral("example.org"));
    part.saveLoginInformation(QStringLiteral("example.org"), loginKey(QStringLiteral("a")), s_login);
    QVERIFY(barShown(part));

    // click() calls the connected slots before it returns, so the bar and the controller can be
    // checked without waiting.
    controller(part).bar()->findChild<QToolButton*>(button)->click();
    QVERIFY(!barShown(part));
    QCOMPARE(controller(part).host(), QString());
    QCOMPARE(controller(part).key(), QString());
    QVERIFY(controller(part).values().isEmpty());
    // With the host cleared, the text is back to the question without a site, and the old host
    // does not linger in the hidden bar.
    QCOMPARE(controller(part).bar()->text(), QStringLiteral("Do you want to store this password?"));
    QCOMPARE(part.view()->nonPasswordStorableSite(QStringLiteral("example.org")), neverListed);
    QTRY_COMPARE(storedUser(QStringLiteral("a")), stored ? QStringLiteral("ann") : QString());

    if (neverListed) {
        // The store's menu now offers to allow the site again.
        part.saveToWallet(QStringLiteral("open"), {});
        QTRY_VERIFY(part.wallet());
        part.walletMenu();
        QMenu* menu = openedMenu();
        QVERIFY(menu);
        QVERIFY(actionTexts(menu).contains(QStringLiteral("&Allow storing passwords for this site")));
        menu->close();
    }
}

// The two offers differ in both key and user, so the store itself shows which one was written:
// "bea" under b, and nothing under a.
void StorePassBarTest::newOfferReplacesThePendingOne()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.saveLoginInformation(QStringLiteral("one.example"), loginKey(QStringLiteral("a")), s_login);
    part.saveLoginInformation(QStringLiteral("example.org"), loginKey(QStringLiteral("b")),
        {{QStringLiteral("user"), QStringLiteral("bea")}});
    QCOMPARE(controller(part).bar()->text(), QStringLiteral("Do you want to store this password for example.org?"));
    // One bar in the view bar, however many offers.
    QCOMPARE(part.pTopViewBar()->findChildren<StorePassBar*>().size(), 1);
    controller(part).slotStoreClicked();
    QTRY_COMPARE(storedUser(QStringLiteral("b")), QStringLiteral("bea"));
    // Checked only after the second login has arrived, so the store has demonstrably been written
    // to by then.
    QCOMPARE(storedUser(QStringLiteral("a")), QString());
}

void StorePassBarTest::closeButtonKeepsThePendingOffer()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.saveLoginInformation(QStringLiteral("example.org"), loginKey(QStringLiteral("a")), s_login);
    // Emits the bar's own signal in place of a click on its close button.
    emit controller(part).bar()->hideMe();
    QVERIFY(!barShown(part));
    // Unlike the three answers, which clear the key, closing only hides the bar. The offer can
    // still be accepted afterwards, as the next lines do.
    QCOMPARE(controller(part).key(), loginKey(QStringLiteral("a")));
    controller(part).slotStoreClicked();
    QTRY_COMPARE(storedUser(QStringLiteral("a")), QStringLiteral("ann"));
}

int main(int argc, char** argv)
{
    return runInTemporaryHome<StorePassBarTest>(argc, argv);
}

#include "tst_store_pass_bar.moc"
