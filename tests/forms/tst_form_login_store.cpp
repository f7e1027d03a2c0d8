/*
 * Checks how login data is keyed, filled into forms and offered for storing. A test sets up an
 * emptied Store, loads markup into a ControlPage, and puts an entry under the key computed from
 * that page's form. It then either fills the form from the store, or types values and submits. The
 * results are read back from the fields and from page.view.testPart, which records used keys,
 * wallet requests, submissions and offers. The Store is declared before the page, so the page is
 * destroyed first, while a wallet it was lent still exists.
 */
#include "control_doubles.h"

#include "forms/form_login_store.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_input_element_impl.h"
#include "platform/purso/wallet.h"

#include <QtTest>

using namespace DOM;

namespace {

// The action is a relative path, so the form posts to the origin of the page that holds it. The
// ids repeat the names: page.get() looks fields up by id, while stored entries use the names.
const char* const s_loginForm = "<form name=login action=/session><input name=user id=user>"
                                "<input type=password name=pass id=pass></form>";

// The in-memory network store, emptied for each test.
struct Store {
    Store()
    {
        // The backend has to be chosen before openWallet(), which would otherwise open whichever
        // backend was set before.
        Purso::Wallet::setBackend(Purso::Wallet::Backend::Memory);
        wallet = Purso::Wallet::openWallet(Purso::Wallet::NetworkWallet(), 0);
        // Dropping the whole folder and creating it again leaves no entry from an earlier test
        // that a key could match by accident.
        if (wallet->hasFolder(Purso::Wallet::FormDataFolder()))
            wallet->removeFolder(Purso::Wallet::FormDataFolder());
        wallet->createFolder(Purso::Wallet::FormDataFolder());
        // writeMap() in put() names no folder, so the current folder set here decides where the
        // entries land.
        wallet->setFolder(Purso::Wallet::FormDataFolder());
    }
    // The Store owns the wallet. Pages and fillFromStore() are handed the bare pointer and must
    // not delete it.
    ~Store() { delete wallet; }
    void put(const QString& key, const FormLoginStore::LoginMap& entry) { wallet->writeMap(key, entry); }
    Purso::Wallet* wallet = nullptr;
};

// What a submission of the login form stores for user and password.
FormLoginStore::LoginMap entryFor(const QString& user, const QString& pass, const QString& origin)
{
    // The second argument lists which of the fields are passwords. The entry carries that mark and
    // the origin beside the two values; storedFields() gives the values back without them.
    return FormLoginStore::storedEntry(
        {{QStringLiteral("user"), user}, {QStringLiteral("pass"), pass}}, {QStringLiteral("pass")}, origin);
}

void type(ControlPage& page, const char* id, const QString& text)
{
    // This takes the path of a change coming from the widget, as when a user types, and not that
    // of a script setting the value.
    page.get<HTMLInputElementImpl>(id)->setValueFromWidget(DOMString(text));
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending.
class TestFormLoginStore : public QObject {
    Q_OBJECT
private slots:
    void storeKey_data();
    void storeKey();
    void fillMatchingOrigin();
    void fillRefusedForOtherOrigin_data();
    void fillRefusedForOtherOrigin();
    void passwordsOnlyIntoPasswordFields();
    void readOnlyFieldsAreLeftAlone();
    void checkAsksForTheStoreOnlyWithAnEntry();
    void offer_data();
    void offer();
    void offeredEntryCarriesOrigin();
};

void TestFormLoginStore::storeKey_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("formName");
    QTest::addColumn<QString>("key");
    QTest::newRow("query and fragment dropped") << "http://example.org/a/login?next=1#top"
                                                << "login"
                                                << "http://example.org/a/login#login";
    // The address is cut at the first semicolon, so "/b" after it goes too and "/a;jsessionid=1/b"
    // becomes "/a". The form name is trimmed before it is appended.
    QTest::newRow("path parameters cut") << "http://example.org/a;jsessionid=1/b"
                                         << " login "
                                         << "http://example.org/a#login";
    QTest::newRow("unnamed forms share a key") << "http://example.org/p?x"
                                               << ""
                                               << "http://example.org/p#";
    // A comma cuts the path just as a semicolon does: "/a,b" becomes "/a".
    QTest::newRow("comma") << "http://example.org/a,b"
                           << "f"
                           << "http://example.org/a#f";
}

void TestFormLoginStore::storeKey()
{
    QCOMPARE(FormLoginStore::storeKey(QUrl(fetched<QString>("url")), DOMString(fetched<QString>("formName"))),
        fetched<QString>("key"));
}

void TestFormLoginStore::fillMatchingOrigin()
{
    Store store;
    ControlPage page(QString::fromLatin1(s_loginForm));
    // The key comes from the page's address and the form's name. The action "/session" plays no
    // part in it, which is why the origin has to be checked separately.
    const QString key = FormLoginStore::storeKey(page.form());
    QCOMPARE(key, QStringLiteral("http://example.org/login#login"));
    store.put(key, entryFor(QStringLiteral("ann"), QStringLiteral("s3cret"), QStringLiteral("http://example.org")));

    QVERIFY(FormLoginStore::fillFromStore(page.form(), store.wallet));
    QCOMPARE(page.get<HTMLInputElementImpl>("user")->value().string(), QStringLiteral("ann"));
    QCOMPARE(page.get<HTMLInputElementImpl>("pass")->value().string(), QStringLiteral("s3cret"));
    // A successful fill also reports the key it used, so the component knows which entry the form
    // got.
    QCOMPARE(page.view.testPart.usedKeys, QStringList {key});
}

void TestFormLoginStore::fillRefusedForOtherOrigin_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("storedOrigin");
    // A form on the same page (same key) that posts elsewhere must not receive the credentials.
    QTest::newRow("action on another host")
        << "<form name=login action=http://evil.example/steal><input name=user id=user>"
           "<input type=password name=pass id=pass></form>"
        << "http://example.org";
    // The host is the same here, but an origin includes the scheme, so https does not match an
    // entry stored for http.
    QTest::newRow("action on another scheme")
        << "<form name=login action=https://example.org/s><input name=user id=user>"
           "<input type=password name=pass id=pass></form>"
        << "http://example.org";
    QTest::newRow("entry without origin") << QString::fromLatin1(s_loginForm) << "";
}

void TestFormLoginStore::fillRefusedForOtherOrigin()
{
    Store store;
    ControlPage page(fetched<QString>("markup"));
    QFETCH(QString, storedOrigin);
    // An entry stored before origins were kept has none of the marks.
    const FormLoginStore::LoginMap entry = storedOrigin.isEmpty()
        ? FormLoginStore::LoginMap {{QStringLiteral("user"), QStringLiteral("ann")},
            {QStringLiteral("pass"), QStringLiteral("s3cret")}}
        : entryFor(QStringLiteral("ann"), QStringLiteral("s3cret"), storedOrigin);
    // The entry lies under this form's own key, so the lookup succeeds and a refusal can come only
    // from the origin check.
    store.put(FormLoginStore::storeKey(page.form()), entry);
    QVERIFY(!FormLoginStore::fillFromStore(page.form(), store.wallet));
    // Null, not just empty, shows that the field was never written to.
    QVERIFY(page.get<HTMLInputElementImpl>("user")->value().isNull());
    QVERIFY(page.get<HTMLInputElementImpl>("pass")->value().isNull());
    QVERIFY(page.view.testPart.usedKeys.isEmpty());
}

void TestFormLoginStore::passwordsOnlyIntoPasswordFields()
{
    Store store;
    // The same key and origin, but the password's field is a plain text field here.
    ControlPage page(QStringLiteral("<form name=login action=/session><input name=user id=user>"
                                    "<input name=pass id=pass></form>"));
    store.put(FormLoginStore::storeKey(page.form()),
        entryFor(QStringLiteral("ann"), QStringLiteral("s3cret"), QStringLiteral("http://example.org")));
    // The result is still true because the user name was filled. The password is held back because
    // the entry marks "pass" as a password and the field is not of that type.
    QVERIFY(FormLoginStore::fillFromStore(page.form(), store.wallet));
    QCOMPARE(page.get<HTMLInputElementImpl>("user")->value().string(), QStringLiteral("ann"));
    QVERIFY(page.get<HTMLInputElementImpl>("pass")->value().isNull());
}

void TestFormLoginStore::readOnlyFieldsAreLeftAlone()
{
    Store store;
    ControlPage page(QStringLiteral("<form name=login action=/session><input name=user id=user readonly value=fixed>"
                                    "<input type=password name=pass id=pass></form>"));
    store.put(FormLoginStore::storeKey(page.form()),
        entryFor(QStringLiteral("ann"), QStringLiteral("s3cret"), QStringLiteral("http://example.org")));
    // A read-only field is skipped on its own; the password beside it can still be filled, so the
    // call reports success.
    QVERIFY(FormLoginStore::fillFromStore(page.form(), store.wallet));
    QCOMPARE(page.get<HTMLInputElementImpl>("user")->value().string(), QStringLiteral("fixed"));

    // Collecting is called directly, without submit(), because the login data is gone again once a
    // submission ends. The user field holds "fixed" and is still left out.
    type(page, "pass", QStringLiteral("pw"));
    FormLoginStore::collectLoginFields(page.form());
    QCOMPARE(page.form()->loginData().keys(), QStringList {QStringLiteral("pass")});
}

void TestFormLoginStore::checkAsksForTheStoreOnlyWithAnEntry()
{
    Store store;
    ControlPage page(
        QStringLiteral("%1<form name=other><input name=user></form>").arg(QString::fromLatin1(s_loginForm)));
    store.put(FormLoginStore::storeKey(page.form(0)),
        entryFor(QStringLiteral("ann"), QStringLiteral("s3cret"), QStringLiteral("http://example.org")));
    // Both forms are on one page, but their names give different keys, and only the first has an
    // entry. The second must not cause a wallet request.
    FormLoginStore::checkStoredLogin(page.form(0));
    FormLoginStore::checkStoredLogin(page.form(1));
    QCOMPARE(page.view.testPart.walletRequests.size(), 1);
    QCOMPARE(page.view.testPart.walletRequests.first(), page.form(0));
}

void TestFormLoginStore::offer_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("pass");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("storeOpen");
    QTest::addColumn<bool>("offered");

    const QString login = QString::fromLatin1(s_loginForm);
    QTest::newRow("new login") << login << "ann"
                               << "s3cret" << false << true << true;
    QTest::newRow("same as stored") << login << "ann"
                                    << "s3cret" << true << true << false;
    // The stored entry has "s3cret" and the typed password is "n3w", so the difference leads to an
    // offer although the key is known.
    QTest::newRow("changed password") << login << "ann"
                                      << "n3w" << true << true << true;
    // With no open store there is nothing to compare against, so even an unchanged login is
    // offered.
    QTest::newRow("store not open") << login << "ann"
                                    << "s3cret" << true << false << true;
    QTest::newRow("empty password") << login << "ann"
                                    << "" << false << true << false;
    // One text area is enough for the form not to be treated as a login form, even with both
    // fields filled in.
    QTest::newRow("form with a text area")
        << "<form name=login action=/session><input name=user id=user><input type=password name=pass id=pass>"
           "<textarea name=comment></textarea></form>"
        << "ann"
        << "s3cret" << false << true << false;
}

void TestFormLoginStore::offer()
{
    Store store;
    ControlPage page(fetched<QString>("markup"));
    if (fetched<bool>("stored"))
        store.put(FormLoginStore::storeKey(page.form()),
            entryFor(QStringLiteral("ann"), QStringLiteral("s3cret"), QStringLiteral("http://example.org")));
    // Without this the part has no open wallet, even though the entry has been written to the
    // store.
    if (fetched<bool>("storeOpen"))
        page.view.testPart.openedWallet = store.wallet;
    type(page, "user", fetched<QString>("user"));
    type(page, "pass", fetched<QString>("pass"));
    page.form()->submit();
    // The form is sent once in every row; whether a login is offered must not hold back the
    // submission.
    QCOMPARE(page.view.testPart.submissions.size(), 1);
    QCOMPARE(page.view.testPart.offers.size(), fetched<bool>("offered") ? 1 : 0);
    // The login data lives only during the submission.
    QVERIFY(page.form()->loginData().isEmpty());
}

void TestFormLoginStore::offeredEntryCarriesOrigin()
{
    Store store;
    ControlPage page(QString::fromLatin1(s_loginForm));
    // The list names a different host, so it must not stop the offer for example.org.
    page.view.neverStore << QStringLiteral("other.example");
    type(page, "user", QStringLiteral("ann"));
    type(page, "pass", QStringLiteral("s3cret"));
    page.form()->submit();
    QCOMPARE(page.view.testPart.offers.size(), 1);
    const ControlTestPart::Offer offer = page.view.testPart.offers.first();
    // The offer names the bare host, while the origin inside the entry also has the scheme.
    QCOMPARE(offer.host, QStringLiteral("example.org"));
    QCOMPARE(FormLoginStore::storedOrigin(offer.data), QStringLiteral("http://example.org"));
    QVERIFY(FormLoginStore::isStoredPassword(offer.data, QStringLiteral("pass")));
    QVERIFY(!FormLoginStore::isStoredPassword(offer.data, QStringLiteral("user")));
    QCOMPARE(FormLoginStore::storedFields(offer.data),
        (FormLoginStore::LoginMap {
            {QStringLiteral("user"), QStringLiteral("ann")}, {QStringLiteral("pass"), QStringLiteral("s3cret")}}));

    // A site on the never-store list is never offered.
    ControlPage never(QString::fromLatin1(s_loginForm), QUrl(QStringLiteral("http://other.example/login")));
    // This page is loaded from the listed host itself, so the same typed login now yields no
    // offer.
    never.view.neverStore << QStringLiteral("other.example");
    type(never, "user", QStringLiteral("ann"));
    type(never, "pass", QStringLiteral("s3cret"));
    never.form()->submit();
    QVERIFY(never.view.testPart.offers.isEmpty());
}

// The test class is declared in a .cpp file, so the generated moc code has to be included at the
// end, after the class is known.
QTEST_MAIN(TestFormLoginStore)
#include "tst_form_login_store.moc"
