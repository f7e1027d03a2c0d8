// The page's password store: one opening serves every form of the page and its frames, forms
// are filled in the order they asked, saves are written after the fills, and the status-bar icon
// follows the connection.

#include "forms/html_input_element_impl.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "part_fixture.h"
#include "platform/purso/wallet.h"
#include "platform/zwidgetsaddons/zurl_label.h"
#include "store_fixture.h"
#include "tests/common/field_animations.h"
#include "view/orvel_view.h"

#include <QApplication>
#include <QMenu>
#include <QStatusBar>
#include <QTest>

#include <memory>

namespace {

// Only the start of the icon's tool tip, up to the opening quote before the wallet's name, so the
// icon lookups need not know that name. The full text is compared once, in the first test.
const QString s_iconTip = QStringLiteral("The wallet '");

// Opening finishes from the event loop, so tests that expect it poll this through QTRY_VERIFY. A
// plain check straight after a load still sees a null wallet.
bool storeOpen(OrvelPart* part)
{
    return part->wallet() != nullptr;
}

} // namespace

// Each test stores its logins, builds its own part and loads a page whose forms ask for the store
// during loading. The request then sits in walletQueue until the event loop runs, and tests use
// that gap to add saves, switch the store off or replace the page. Q_OBJECT in a .cpp file needs
// the .moc include at the end.
class PasswordStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase() { letFieldAnimationsEnd(); }
    void init();
    void twoFormsShareOneOpeningAndFillInOrder();
    void savesWaitForTheFills();
    void failedOpeningDropsSavesAndFills();
    void closingRemovesTheIconAndTheNextRequestReopens_data();
    void closingRemovesTheIconAndTheNextRequestReopens();
    void childFrameUsesTheTopPage();
    void localReferencesOnlyNeverOpenForFilling();
    void formGoneWhileWaitingIsSkipped();
    void menu_data();
    void menu();
    void removingAStoredForm();
};

// Qt Test calls this before every test function and again before each data row, so no row sees
// logins stored by an earlier one.
void PasswordStoreTest::init()
{
    resetStore();
}

void PasswordStoreTest::twoFormsShareOneOpeningAndFillInOrder()
{
    // The logins go in as b, then a, so the order a, b expected further down cannot come from the
    // order of writing.
    putLogin(QStringLiteral("b"), QStringLiteral("bea"), QStringLiteral("pb-secret"));
    putLogin(QStringLiteral("a"), QStringLiteral("ann"), QStringLiteral("pa-secret"));
    OrvelPart part(static_cast<QWidget*>(nullptr));
    // Declared after the part, so the status bar is destroyed before it when the test ends.
    std::unique_ptr<QStatusBar> bar(giveStatusBar(&part));
    loadPage(&part, QStringLiteral("http://example.org/login"), QString::fromLatin1(s_twoLoginForms));

    // Both forms wait on one opening.
    OrvelWalletQueue* queue = part.internals()->walletQueue;
    QVERIFY(queue);
    QCOMPARE(queue->callers.size(), 2);
    QVERIFY(!storeOpen(&part));

    QTRY_VERIFY(storeOpen(&part));
    // Read afresh from the part: the local queue pointer still holds the old address and must not
    // be used after the opening.
    QCOMPARE(part.internals()->walletQueue, nullptr);
    QCOMPARE(valueOf(&part, "ua"), QStringLiteral("ann"));
    QCOMPARE(valueOf(&part, "pa"), QStringLiteral("pa-secret"));
    QCOMPARE(valueOf(&part, "ub"), QStringLiteral("bea"));
    // The keys are recorded as the forms were filled: in request (document) order.
    QCOMPARE(
        part.internals()->walletForms, (QStringList {loginKey(QStringLiteral("a")), loginKey(QStringLiteral("b"))}));
    ZUrlLabel* icon = statusIcon(bar.get(), s_iconTip);
    QVERIFY(icon);
    QCOMPARE(icon->toolTip(),
        QStringLiteral("The wallet '%1' is open and being used for form data and passwords.")
            .arg(Purso::Wallet::NetworkWallet()));

    // Once open, a further request fills at once, without a new opening.
    input(&part, "ua")->setValue(DOM::DOMString(QStringLiteral("typed")));
    // The field goes from "ann" to "typed" and back to "ann". Without the typed value in between,
    // a request that did nothing would pass as well. There is no QTRY here, so the fill has to
    // happen inside the call.
    part.openWallet(form(&part, "a"));
    QCOMPARE(part.internals()->walletQueue, nullptr);
    QCOMPARE(valueOf(&part, "ua"), QStringLiteral("ann"));
}

void PasswordStoreTest::savesWaitForTheFills()
{
    // Old and new names differ so that the order shows: had the save been written before the fill,
    // the field would read "new".
    putLogin(QStringLiteral("a"), QStringLiteral("old"), QStringLiteral("old-pass"));
    OrvelPart part(static_cast<QWidget*>(nullptr));
    loadPage(&part, QStringLiteral("http://example.org/login"), QString::fromLatin1(s_twoLoginForms));
    QVERIFY(part.internals()->walletQueue);
    part.saveToWallet(loginKey(QStringLiteral("a")), {{QStringLiteral("user"), QStringLiteral("new")}});
    // The save joins the queue that the forms' requests created instead of starting another
    // opening.
    QCOMPARE(part.internals()->walletQueue->savers.size(), 1);

    QTRY_VERIFY(storeOpen(&part));
    // The form got what the store held when it asked; the save came after.
    QCOMPARE(valueOf(&part, "ua"), QStringLiteral("old"));
    QCOMPARE(storedUser(QStringLiteral("a")), QStringLiteral("new"));

    // With the store open, a save is written at once.
    part.saveToWallet(loginKey(QStringLiteral("b")), {{QStringLiteral("user"), QStringLiteral("direct")}});
    QCOMPARE(storedUser(QStringLiteral("b")), QStringLiteral("direct"));
}

void PasswordStoreTest::failedOpeningDropsSavesAndFills()
{
    putLogin(QStringLiteral("a"), QStringLiteral("ann"), QStringLiteral("secret"));
    OrvelPart part(static_cast<QWidget*>(nullptr));
    std::unique_ptr<QStatusBar> bar(giveStatusBar(&part));
    loadPage(&part, QStringLiteral("http://example.org/login"), QString::fromLatin1(s_twoLoginForms));
    QVERIFY(part.internals()->walletQueue);
    // The store is switched off before it answers: the opening fails.
    resetStore(false);
    // Saved while the request is still pending, so this entry depends on an opening that will
    // fail.
    part.saveToWallet(loginKey(QStringLiteral("b")), {{QStringLiteral("user"), QStringLiteral("lost")}});
    QTRY_COMPARE(part.internals()->walletQueue, nullptr);

    QVERIFY(!storeOpen(&part));
    // Both the queue and the opening in progress must be cleared, not just the wallet left null.
    QVERIFY(!part.internals()->walletOpening);
    // QString() compares equal to an empty string, so a field with a null value and one with an
    // empty value both pass.
    QCOMPARE(valueOf(&part, "ua"), QString());
    QVERIFY(!statusIcon(bar.get(), s_iconTip));
    resetStore(true);
    QCOMPARE(storedUser(QStringLiteral("b")), QString());
}

void PasswordStoreTest::closingRemovesTheIconAndTheNextRequestReopens_data()
{
    QTest::addColumn<bool>("byStore");
    QTest::newRow("menu entry") << false;
    QTest::newRow("store closes the connection") << true;
}

void PasswordStoreTest::closingRemovesTheIconAndTheNextRequestReopens()
{
    QFETCH(bool, byStore);
    putLogin(QStringLiteral("a"), QStringLiteral("ann"), QStringLiteral("secret"));
    OrvelPart part(static_cast<QWidget*>(nullptr));
    std::unique_ptr<QStatusBar> bar(giveStatusBar(&part));
    loadPage(&part, QStringLiteral("http://example.org/login"), QString::fromLatin1(s_twoLoginForms));
    QTRY_VERIFY(storeOpen(&part));
    QVERIFY(statusIcon(bar.get(), s_iconTip));

    // Both ways of closing must leave the same state. The checks follow without a QTRY wait, so
    // the wallet and the icon have to be gone by the time either call returns.
    if (byStore)
        part.wallet()->lockWallet();
    else
        part.slotWalletClosed();
    QVERIFY(!storeOpen(&part));
    QVERIFY(!statusIcon(bar.get(), s_iconTip));
    QCOMPARE(part.internals()->walletIcon, nullptr);

    input(&part, "ua")->setValue(DOM::DOMString(QStringLiteral("typed")));
    part.openWallet(form(&part, "a"));
    // With the store closed the same call queues again, whereas with an open store it fills
    // directly and walletQueue stays null.
    QVERIFY(part.internals()->walletQueue);
    QTRY_VERIFY(storeOpen(&part));
    QCOMPARE(valueOf(&part, "ua"), QStringLiteral("ann"));
    QVERIFY(statusIcon(bar.get(), s_iconTip));
}

void PasswordStoreTest::childFrameUsesTheTopPage()
{
    putLogin(QStringLiteral("a"), QStringLiteral("ann"), QStringLiteral("secret"));
    RecordingPart top;
    std::unique_ptr<QStatusBar> bar(giveStatusBar(&top));
    loadPage(&top, QStringLiteral("http://example.org/"));
    auto* child = new RecordingPart(&top);
    // The child is attached before its page loads, because its forms ask during loading and the
    // request has to reach the top page by then.
    top.addChildFrame(orvel::ChildFrame::KindFrame, QStringLiteral("f"), child);
    std::unique_ptr<QStatusBar> childBar(giveStatusBar(child));
    loadPage(child, QStringLiteral("http://example.org/login"), QString::fromLatin1(s_twoLoginForms));

    QVERIFY(top.internals()->walletQueue);
    QCOMPARE(child->internals()->walletQueue, nullptr);
    QTRY_VERIFY(storeOpen(&top));
    QCOMPARE(child->wallet(), top.wallet());
    QCOMPARE(valueOf(child, "ua"), QStringLiteral("ann"));
    // Both forms asked, but only a has a stored login, so one key is recorded, and it is kept on
    // the top page.
    QCOMPARE(top.internals()->walletForms, QStringList {loginKey(QStringLiteral("a"))});
    QVERIFY(statusIcon(bar.get(), s_iconTip));
    // The child has a status bar of its own, so the missing icon is a choice of the code and not
    // for want of a place to put it.
    QVERIFY(!statusIcon(childBar.get(), s_iconTip));
}

void PasswordStoreTest::localReferencesOnlyNeverOpenForFilling()
{
    putLogin(QStringLiteral("a"), QStringLiteral("ann"), QStringLiteral("secret"));
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.setOnlyLocalReferences(true);
    loadPage(&part, QStringLiteral("http://example.org/login"), QString::fromLatin1(s_twoLoginForms));
    // The load has already made its requests; this one asks directly, so both routes are covered.
    part.openWallet(form(&part, "a"));
    QCOMPARE(part.internals()->walletQueue, nullptr);
    // Something that must not happen cannot be polled for, as QTRY would pass on its first look.
    // The short wait gives a wrongly started opening time to show.
    QTest::qWait(20);
    QVERIFY(!storeOpen(&part));
    QCOMPARE(valueOf(&part, "ua"), QString());

    // Saving does not look at the switch.
    part.saveToWallet(loginKey(QStringLiteral("b")), {{QStringLiteral("user"), QStringLiteral("kept")}});
    // Polled because the store is still closed here: the save itself has to open it first.
    QTRY_COMPARE(storedUser(QStringLiteral("b")), QStringLiteral("kept"));
}

void PasswordStoreTest::formGoneWhileWaitingIsSkipped()
{
    putLogin(QStringLiteral("a"), QStringLiteral("ann"), QStringLiteral("secret"));
    // Both forms have logins, so an empty walletForms at the end can only mean that the forms were
    // passed over, not that nothing was stored for them.
    putLogin(QStringLiteral("b"), QStringLiteral("bea"), QStringLiteral("secret"));
    OrvelPart part(static_cast<QWidget*>(nullptr));
    loadPage(&part, QStringLiteral("http://example.org/login"), QString::fromLatin1(s_twoLoginForms));
    QCOMPARE(part.internals()->walletQueue->callers.size(), 2);
    // A new page replaces the forms while the store opens.
    loadPage(&part, QStringLiteral("http://example.org/other"));
    // The old document took its forms along; the opening passes over them.
    QTRY_VERIFY(storeOpen(&part));
    QVERIFY(part.internals()->walletForms.isEmpty());
}

// Expected entries from top to bottom: closing comes first, the "allow" entry appears only for a
// listed site, and then one removal entry follows per recorded key, in fill order.
void PasswordStoreTest::menu_data()
{
    QTest::addColumn<bool>("neverStore");
    QTest::addColumn<QStringList>("texts");
    const QString removeA = QStringLiteral("Remove password for form %1").arg(loginKey(QStringLiteral("a")));
    const QString removeB = QStringLiteral("Remove password for form %1").arg(loginKey(QStringLiteral("b")));
    QTest::newRow("site may store") << false << QStringList {QStringLiteral("&Close Wallet"), removeA, removeB};
    QTest::newRow("site on the never-store list")
        << true
        << QStringList {QStringLiteral("&Close Wallet"), QStringLiteral("&Allow storing passwords for this site"),
               removeA, removeB};
}

void PasswordStoreTest::menu()
{
    QFETCH(bool, neverStore);
    QFETCH(QStringList, texts);
    putLogin(QStringLiteral("a"), QStringLiteral("ann"), QStringLiteral("secret"));
    putLogin(QStringLiteral("b"), QStringLiteral("bea"), QStringLiteral("secret"));
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.widget()->show();
    loadPage(&part, QStringLiteral("http://example.org/login"), QString::fromLatin1(s_twoLoginForms));
    QTRY_VERIFY(storeOpen(&part));
    // The site is listed only after the page has loaded and the store is open, so the menu has to
    // consult the list when it is built.
    if (neverStore)
        part.view()->addNonPasswordStorableSite(QStringLiteral("example.org"));

    part.walletMenu();
    QMenu* menu = openedMenu();
    QVERIFY(menu);
    QStringList shown = actionTexts(menu);
    // The accelerator manager may add its markers; compare the texts without them.
    for (QString& text : shown)
        text.remove(QLatin1Char('&'));
    // The expected texts carry markers of their own, so both sides are stripped: "&Close Wallet"
    // becomes "Close Wallet".
    for (QString& text : texts)
        text.remove(QLatin1Char('&'));
    QCOMPARE(shown, texts);

    if (neverStore) {
        // Index 1 is the "allow" entry only in this row; in the other row it would be the removal
        // of form a.
        menu->actions().at(1)->trigger();
        QVERIFY(!part.view()->nonPasswordStorableSite(QStringLiteral("example.org")));
    }
    // Triggered last, because it drops the connection that the open menu belongs to.
    menu->actions().first()->trigger();
    QVERIFY(!storeOpen(&part));
    // trigger() runs an action without hiding the menu, so it is closed by hand.
    menu->close();
}

void PasswordStoreTest::removingAStoredForm()
{
    putLogin(QStringLiteral("a"), QStringLiteral("ann"), QStringLiteral("secret"));
    OrvelPart part(static_cast<QWidget*>(nullptr));
    loadPage(&part, QStringLiteral("http://example.org/login"), QString::fromLatin1(s_twoLoginForms));
    QTRY_VERIFY(storeOpen(&part));
    const QString key = loginKey(QStringLiteral("a"));
    QCOMPARE(part.internals()->walletForms, QStringList {key});

    QAction unknown;
    unknown.setData(QStringLiteral("http://example.org/login#nothing"));
    // The key is added by hand to have a listed form without a stored entry, which brings the list
    // from one key to two.
    part.addWalletFormKey(unknown.data().toString());
    // The action is the only argument, so the key to remove travels in its data.
    part.removeStoredPasswordForm(&unknown);
    // The store has no such entry: the key stays in the menu.
    QCOMPARE(part.internals()->walletForms.size(), 2);

    QAction remove;
    remove.setData(key);
    part.removeStoredPasswordForm(&remove);
    QCOMPARE(storedUser(QStringLiteral("a")), QString());
    // A successful removal takes the key out of the store and out of the list, leaving just the
    // unknown one.
    QCOMPARE(part.internals()->walletForms, QStringList {unknown.data().toString()});
}

// Written out in place of QTEST_MAIN so that the whole run goes through runInTemporaryHome, whose
// result becomes the exit code.
int main(int argc, char** argv)
{
    return runInTemporaryHome<PasswordStoreTest>(argc, argv);
}

#include "tst_password_store.moc"
