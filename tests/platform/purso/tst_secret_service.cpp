#include "platform/purso/secret_service_wallet_backend.h"
#include "platform/purso/wallet.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const char s_childVariable[] = "ORVEL_PURSO_PRIVATE_BUS";

} // namespace

// The secret-service backend against a real secret service on a private session bus: the test
// starts itself again inside a bus of its own with the service running there, so that it never
// touches the user's stores.
class SecretServiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void libraryOpensWithEveryCall();
    void storesEntriesInTheSecretService();

private:
    void runOnPrivateBus();
    void roundTrip();
};

// The backend opens the secret service library itself: a wrong name for it or for one of its
// calls would leave every host's passwords in memory only, with no other sign. Runs without a
// service or a bus.
void SecretServiceTest::libraryOpensWithEveryCall()
{
    QVERIFY(Purso::SecretServiceWalletBackend::hasLibrary());
}

void SecretServiceTest::storesEntriesInTheSecretService()
{
    if (qEnvironmentVariableIsSet(s_childVariable))
        roundTrip();
    else
        runOnPrivateBus();
}

void SecretServiceTest::runOnPrivateBus()
{
    const QString service = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (service.isEmpty())
        QSKIP("no secret service is installed (gnome-keyring-daemon); the secret-service backend is not tested");
    const QString busRunner = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    if (busRunner.isEmpty())
        QSKIP("dbus-run-session is not installed; the secret-service backend is not tested");

    // The service keeps its collections under a home of its own.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("run")));
    QFile::setPermissions(home.path() + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path() + QStringLiteral("/run"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QLatin1String(s_childVariable), QStringLiteral("1"));

    // A pass phrase on standard input creates and unlocks the default collection, so that no
    // prompt is needed; an empty one would leave the collection to a prompt.
    const QString script
        = QStringLiteral("printf 'orvel-test' | \"$1\" --unlock --components=secrets >/dev/null || exit 3; exec \"$2\" "
                         "storesEntriesInTheSecretService");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(busRunner,
        {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"), service,
            QCoreApplication::applicationFilePath()});
    QVERIFY(child.waitForStarted(10000));
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        QFAIL("the test on the private bus did not finish");
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
    QVERIFY2(output.contains(QLatin1String("PASS   : SecretServiceTest::storesEntriesInTheSecretService()")),
        qPrintable(output));
}

void SecretServiceTest::roundTrip()
{
    Purso::Wallet::setBackend(Purso::Wallet::Backend::Automatic);
    QCOMPARE(Purso::Wallet::backend(), Purso::Wallet::Backend::SecretService);

    const QString store = Purso::Wallet::NetworkWallet();
    const QString folder = Purso::Wallet::FormDataFolder();
    const QString key = QStringLiteral("http://example.org/login#form");
    QVERIFY(Purso::Wallet::folderDoesNotExist(store, folder));
    QVERIFY(Purso::Wallet::keyDoesNotExist(store, folder, key));

    std::unique_ptr<Purso::Wallet> wallet(Purso::Wallet::openWallet(store, 0, Purso::Wallet::Asynchronous));
    QSignalSpy opened(wallet.get(), &Purso::Wallet::walletOpened);
    QVERIFY(opened.wait(20000));
    QCOMPARE(opened.at(0).at(0).toBool(), true);

    QVERIFY(!wallet->hasFolder(folder));
    QVERIFY(wallet->createFolder(folder));
    QVERIFY(wallet->setFolder(folder));
    QVERIFY(!Purso::Wallet::folderDoesNotExist(store, folder));
    QVERIFY(wallet->entryList().isEmpty());

    const QMap<QString, QString> login {
        {QStringLiteral("user"), QStringLiteral("anna")}, {QStringLiteral("pass"), QStringLiteral("pä\"ss{}")}};
    QCOMPARE(wallet->writeMap(key, login), 0);
    QVERIFY(!Purso::Wallet::keyDoesNotExist(store, folder, key));
    QVERIFY(Purso::Wallet::keyDoesNotExist(QStringLiteral("elsewhere"), folder, key));
    QMap<QString, QString> read;
    QCOMPARE(wallet->readMap(key, read), 0);
    QCOMPARE(read, login);
    QCOMPARE(wallet->entryList(), QStringList {key});

    // Writing again replaces the entry instead of adding a second one.
    QCOMPARE(wallet->writeMap(key, {{QStringLiteral("user"), QStringLiteral("bob")}}), 0);
    QCOMPARE(wallet->readMap(key, read), 0);
    QCOMPARE(read.value(QStringLiteral("user")), QStringLiteral("bob"));
    QCOMPARE(read.size(), 1);
    QCOMPARE(wallet->entryList().size(), 1);

    QCOMPARE(wallet->removeEntry(key), 0);
    QVERIFY(Purso::Wallet::keyDoesNotExist(store, folder, key));
    QCOMPARE(wallet->readMap(key, read), -1);
    QVERIFY(wallet->removeFolder(folder));
    QVERIFY(Purso::Wallet::folderDoesNotExist(store, folder));
}

QTEST_GUILESS_MAIN(SecretServiceTest)
#include "tst_secret_service.moc"
