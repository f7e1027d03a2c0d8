/*
 * Exercises Purso::Wallet, mostly on its in-memory backend: opening with and without waiting,
 * folders and maps of strings, the static questions that need no connection, locking, and the
 * switch in the settings file. A Wallet object is one connection with its own current folder,
 * while the entries belong to the named store behind it and are shared by its connections. The
 * environment is pointed at a temporary home first, and each test then starts with empty settings
 * and an empty store. Failing operations report -1 or false, and the tests pin those results down
 * as firmly as the successful ones.
 */
#include "platform/purso/wallet.h"
#include "tests/common/form_data_wallet.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Plain ASCII, so it has the same bytes in Latin-1 and UTF-8 and the byte search through the files
// can find it in either encoding.
const char s_secret[] = "s3cr3t-Pa55word";

// Global, because a Qt message handler is a plain function pointer and cannot carry state of its
// own.
QStringList s_messages;

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    s_messages << message;
}

using WalletPtr = std::unique_ptr<Purso::Wallet>;

} // namespace

class WalletTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void withoutSessionBusTheStoreIsInMemory();
    void asynchronousOpenReportsFromEventLoop();
    void mapsRoundTripThroughFolders();
    void keyDoesNotExistWithoutOpening_data();
    void keyDoesNotExistWithoutOpening();
    void operationsNeedOpenStoreAndFolder();
    void lockingClosesTheConnection();
    void switchedOffStore();
    void secretsReachNoFileAndNoLog();

private:
    void writeSettings(const QByteArray& text);

    // Deleted together with the test object. Home, settings, data and cache all lie below it, so a
    // search of this one directory covers them.
    QTemporaryDir m_home;
};

void WalletTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path() + QStringLiteral("/data")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home.path() + QStringLiteral("/cache")));
    // writeSettings() opens a file in this directory, and QFile does not create missing
    // directories.
    QDir(m_home.path()).mkpath(QStringLiteral("config"));
    Purso::Wallet::setBackend(Purso::Wallet::Backend::Memory);
}

// Qt Test calls this before each test function and each data row, so the store name "web" that
// switchedOffStore() leaves in the settings does not reach another test.
void WalletTest::init()
{
    writeSettings(QByteArray());
    // A fresh, empty store for every test.
    Purso::Wallet::setBackend(Purso::Wallet::Backend::Memory);
}

void WalletTest::writeSettings(const QByteArray& text)
{
    QFile file(m_home.path() + QStringLiteral("/config/pursorc"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

void WalletTest::withoutSessionBusTheStoreIsInMemory()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Clearing the address is not enough, since D-Bus libraries can also find the bus through a
    // socket in XDG_RUNTIME_DIR; the temporary home has none.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_home.path()));
    Purso::Wallet::setBackend(Purso::Wallet::Backend::Automatic);
    const Purso::Wallet::Backend chosen = Purso::Wallet::backend();
    // The environment is put back before the result is checked, because a failing QCOMPARE returns
    // at once and would leave later tests with the changed values.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qputenv("XDG_RUNTIME_DIR", runtime);
    QCOMPARE(chosen, Purso::Wallet::Backend::Memory);
    WalletPtr wallet = openFormDataWallet();
    QVERIFY(wallet);
    QCOMPARE(wallet->writeMap(QStringLiteral("k"), {{QStringLiteral("a"), QStringLiteral("b")}}), 0);
}

void WalletTest::asynchronousOpenReportsFromEventLoop()
{
    WalletPtr wallet(Purso::Wallet::openWallet(Purso::Wallet::NetworkWallet(), 0, Purso::Wallet::Asynchronous));
    QVERIFY(wallet);
    QSignalSpy opened(wallet.get(), &Purso::Wallet::walletOpened);
    // Not before the caller could connect.
    QCOMPARE(opened.count(), 0);
    QVERIFY(!wallet->isOpen());
    // The spy is attached after openWallet() has returned, so a signal sent inside that call would
    // be missed and this wait would time out.
    QVERIFY(opened.wait(1000));
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toBool(), true);
    QVERIFY(wallet->isOpen());
    QCOMPARE(wallet->walletName(), Purso::Wallet::NetworkWallet());
}

void WalletTest::mapsRoundTripThroughFolders()
{
    WalletPtr wallet = openFormDataWallet();
    QVERIFY(wallet);
    QCOMPARE(wallet->currentFolder(), Purso::Wallet::FormDataFolder());
    const QMap<QString, QString> login {{QStringLiteral("user"), QStringLiteral("anna")},
        {QStringLiteral("pass"), QString::fromLatin1(s_secret)}, {QStringLiteral("ünïcode"), QStringLiteral("€")}};
    const QString key = QStringLiteral("http://example.org/login#form");
    QCOMPARE(wallet->writeMap(key, login), 0);

    // A second connection to the same store sees the entry.
    WalletPtr other(Purso::Wallet::openWallet(Purso::Wallet::NetworkWallet(), 0));
    QVERIFY(other->setFolder(Purso::Wallet::FormDataFolder()));
    QMap<QString, QString> read;
    QCOMPARE(other->readMap(key, read), 0);
    QCOMPARE(read, login);
    QCOMPARE(other->entryList(), QStringList {key});
    QVERIFY(other->hasEntry(key));

    // Overwriting replaces the whole map.
    QCOMPARE(wallet->writeMap(key, {{QStringLiteral("user"), QStringLiteral("bob")}}), 0);
    QCOMPARE(other->readMap(key, read), 0);
    QCOMPARE(read.size(), 1);

    // Another store and another folder do not share entries.
    WalletPtr local(Purso::Wallet::openWallet(QStringLiteral("elsewhere"), 0));
    QVERIFY(!local->setFolder(Purso::Wallet::FormDataFolder()));
    QVERIFY(wallet->createFolder(Purso::Wallet::PasswordFolder()));
    QVERIFY(wallet->setFolder(Purso::Wallet::PasswordFolder()));
    // The entry still exists in the form data folder; the read fails because a connection looks
    // only in its current folder.
    QCOMPARE(wallet->readMap(key, read), -1);
    QCOMPARE(wallet->folderList(), (QStringList {Purso::Wallet::FormDataFolder(), Purso::Wallet::PasswordFolder()}));

    QVERIFY(wallet->setFolder(Purso::Wallet::FormDataFolder()));
    QCOMPARE(wallet->removeEntry(key), 0);
    QCOMPARE(wallet->removeEntry(key), -1);
    // The other connection still has the form data folder selected, yet it sees the removal made
    // through the first one without opening again.
    QCOMPARE(other->readMap(key, read), -1);
    QVERIFY(wallet->removeFolder(Purso::Wallet::FormDataFolder()));
    QCOMPARE(wallet->currentFolder(), QString());
    QVERIFY(!other->setFolder(Purso::Wallet::FormDataFolder()));
}

void WalletTest::keyDoesNotExistWithoutOpening_data()
{
    QTest::addColumn<QString>("wallet");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("missing");
    const QString network = QStringLiteral("purso");
    const QString forms = QStringLiteral("Form Data");
    const QString key = QStringLiteral("http://example.org/#");
    QTest::newRow("stored") << network << forms << key << false;
    QTest::newRow("other key") << network << forms << QStringLiteral("http://example.org/#login") << true;
    QTest::newRow("other folder") << network << QStringLiteral("Passwords") << key << true;
    QTest::newRow("other store") << QStringLiteral("elsewhere") << forms << key << true;
}

void WalletTest::keyDoesNotExistWithoutOpening()
{
    QFETCH(QString, wallet);
    QFETCH(QString, folder);
    QFETCH(QString, key);
    QFETCH(bool, missing);
    QCOMPARE(Purso::Wallet::NetworkWallet(), QStringLiteral("purso"));
    QVERIFY(Purso::Wallet::keyDoesNotExist(Purso::Wallet::NetworkWallet(), Purso::Wallet::FormDataFolder(), key));
    {
        WalletPtr store = openFormDataWallet();
        QCOMPARE(
            store->writeMap(QStringLiteral("http://example.org/#"), {{QStringLiteral("a"), QStringLiteral("b")}}), 0);
    }
    // The connection that wrote the entry was destroyed with the inner block, so both static
    // questions are answered with no connection open.
    QCOMPARE(Purso::Wallet::keyDoesNotExist(wallet, folder, key), missing);
    // The folder exists only if both names match. In the row "other key" the key is missing but
    // the folder is there, so missing is true while this expects false.
    QCOMPARE(Purso::Wallet::folderDoesNotExist(wallet, folder),
        wallet != QLatin1String("purso") || folder != QLatin1String("Form Data"));
}

void WalletTest::operationsNeedOpenStoreAndFolder()
{
    WalletPtr wallet(Purso::Wallet::openWallet(Purso::Wallet::NetworkWallet(), 0));
    QVERIFY(wallet);
    QMap<QString, QString> value;
    // No current folder yet.
    QCOMPARE(wallet->writeMap(QStringLiteral("k"), {{QStringLiteral("a"), QStringLiteral("b")}}), -1);
    QCOMPARE(wallet->readMap(QStringLiteral("k"), value), -1);
    QCOMPARE(wallet->removeEntry(QStringLiteral("k")), -1);
    QVERIFY(!wallet->setFolder(QStringLiteral("missing")));
    QVERIFY(wallet->entryList().isEmpty());

    // Still opening: nothing works until walletOpened(true).
    WalletPtr opening(Purso::Wallet::openWallet(Purso::Wallet::NetworkWallet(), 0, Purso::Wallet::Asynchronous));
    // Nothing here runs the event loop, so this connection stays pending to the end of the test
    // and is also destroyed in that state. That the first connection to the same store is already
    // open does not help it.
    QVERIFY(!opening->createFolder(QStringLiteral("f")));
    QVERIFY(!opening->hasFolder(QStringLiteral("f")));
    QCOMPARE(opening->writeMap(QStringLiteral("k"), {}), -1);
}

void WalletTest::lockingClosesTheConnection()
{
    WalletPtr wallet = openFormDataWallet();
    QSignalSpy closed(wallet.get(), &Purso::Wallet::walletClosed);
    QCOMPARE(wallet->lockWallet(), 0);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!wallet->isOpen());
    QCOMPARE(wallet->currentFolder(), QString());
    QCOMPARE(wallet->writeMap(QStringLiteral("k"), {}), -1);
    // A second lock finds nothing to close: it returns -1 and must not send walletClosed again.
    QCOMPARE(wallet->lockWallet(), -1);
    QCOMPARE(closed.count(), 1);
    // The entries outlive the connection.
    WalletPtr again = openFormDataWallet();
    QVERIFY(again->isOpen());
    QVERIFY(again->hasFolder(Purso::Wallet::FormDataFolder()));
}

void WalletTest::switchedOffStore()
{
    {
        WalletPtr wallet = openFormDataWallet();
        QCOMPARE(wallet->writeMap(QStringLiteral("k"), {{QStringLiteral("a"), QStringLiteral("b")}}), 0);
    }
    writeSettings("[Wallet]\nEnabled=false\n");
    QVERIFY(!Purso::Wallet::isEnabled());
    // With the store switched off, a waiting open returns null, while an asynchronous one returns
    // an object that later sends walletOpened(false). Callers have to handle both forms of
    // refusal.
    QVERIFY(!Purso::Wallet::openWallet(Purso::Wallet::NetworkWallet(), 0));
    // A switched-off store knows no entries.
    QVERIFY(Purso::Wallet::keyDoesNotExist(
        Purso::Wallet::NetworkWallet(), Purso::Wallet::FormDataFolder(), QStringLiteral("k")));
    WalletPtr wallet(Purso::Wallet::openWallet(Purso::Wallet::NetworkWallet(), 0, Purso::Wallet::Asynchronous));
    QSignalSpy opened(wallet.get(), &Purso::Wallet::walletOpened);
    QVERIFY(opened.wait(1000));
    QCOMPARE(opened.at(0).at(0).toBool(), false);
    QVERIFY(!wallet->isOpen());

    // The settings change while the process runs, and the static calls must follow at once.
    // "Network Wallet" sets the name that NetworkWallet() returns, which is "purso" when the
    // settings are empty.
    writeSettings("[Wallet]\nEnabled=true\nNetwork Wallet=web\n");
    QVERIFY(Purso::Wallet::isEnabled());
    QCOMPARE(Purso::Wallet::NetworkWallet(), QStringLiteral("web"));
}

void WalletTest::secretsReachNoFileAndNoLog()
{
    s_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    {
        // The inner block destroys the wallet while messages are still being recorded, and reading
        // a missing key brings in the failure path as well.
        WalletPtr wallet = openFormDataWallet();
        QCOMPARE(wallet->writeMap(QStringLiteral("k"), {{QStringLiteral("pass"), QString::fromLatin1(s_secret)}}), 0);
        QMap<QString, QString> value;
        QCOMPARE(wallet->readMap(QStringLiteral("k"), value), 0);
        QCOMPARE(wallet->readMap(QStringLiteral("missing"), value), -1);
        wallet->lockWallet();
    }
    qInstallMessageHandler(previous);
    for (const QString& message : qAsConst(s_messages))
        QVERIFY2(!message.contains(QLatin1String(s_secret)), qPrintable(message));

    // Hidden is needed to list names with a leading dot too, which are common for files in a home
    // directory.
    QDirIterator files(m_home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(!file.readAll().contains(s_secret), qPrintable(file.fileName()));
    }
}

QTEST_GUILESS_MAIN(WalletTest)
#include "tst_wallet.moc"
