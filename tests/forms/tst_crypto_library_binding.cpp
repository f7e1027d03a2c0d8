// The library's own type declarations must agree with the binding's opaque ones.
#include <openssl/types.h>

#include "forms/crypto_library_binding.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

namespace {

// The system's copy, found the way the binding finds it.
QString systemCryptoLibrary()
{
    // The binding lives just for this lookup. The path is empty when no library was found, and the
    // tests that need one skip on that.
    CryptoLibraryBinding binding(CryptoLibraryBinding::defaultSearchFolders());
    return binding.cryptoLibraryPath();
}

} // namespace

// Most cases put symbolic links to the system's libraries, or a fake file, into temporary folders
// and build a binding over exactly those folders, so the outcome depends on the folder list and
// not on where the machine keeps its libraries.
class CryptoLibraryBindingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void missingLibraryGivesNeutralAnswers();
    void relativeFoldersAreNeverSearched_data();
    void relativeFoldersAreNeverSearched();
    void checkedPathIsLoadedPath();
    void notALibraryIsSkipped();
    void configuredFolderComesFirst_data();
    void configuredFolderComesFirst();
    void systemLibrariesResolve();
    void sslLibraryWithoutCryptoLibrary();
    void instanceFollowsSearchFolders();

private:
    QTemporaryDir m_dir;
    QString m_systemCrypto;
};

void CryptoLibraryBindingTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Both variables are set before the first lookup, so the user's own configuration does not
    // affect the search folders, and configuredFolderComesFirst can place its file below m_dir.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/config")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_dir.path() + QStringLiteral("/etc")));
    m_systemCrypto = systemCryptoLibrary();
}

void CryptoLibraryBindingTest::missingLibraryGivesNeutralAnswers()
{
    // The braces matter: with parentheses around QStringList() this line would declare a function
    // instead of an object.
    CryptoLibraryBinding binding {QStringList()};
    QVERIFY(!binding.hasCryptoLibrary());
    QVERIFY(!binding.hasSSLLibrary());
    QVERIFY(binding.cryptoLibraryPath().isEmpty());

    // One or more of each kind of neutral answer.
    QCOMPARE(binding.X509_REQ_new(), nullptr);
    QCOMPARE(binding.EVP_PKEY_new(), nullptr);
    QCOMPARE(binding.EVP_bf_cbc(), nullptr);
    QCOMPARE(binding.EVP_aes_256_cbc(), nullptr);
    QCOMPARE(binding.SSLv23_client_method(), nullptr);
    QCOMPARE(binding.RSA_generate_key(2048, 65537, nullptr, nullptr), nullptr);
    QCOMPARE(binding.SSL_new(nullptr), nullptr);
    QCOMPARE(binding.X509_NAME_oneline(nullptr, nullptr, 0), nullptr);
    QCOMPARE(binding.ASN1_d2i_fp(stdin, nullptr), nullptr);
    // Zero is also what X509_cmp answers for equal certificates, so the result means something
    // only when hasCryptoLibrary is true.
    QCOMPARE(binding.X509_cmp(nullptr, nullptr), 0);
    QCOMPARE(binding.ASN1_STRING_length(nullptr), 0);
    QCOMPARE(binding.BIO_ctrl(nullptr, 0, 0, nullptr), 0L);
    QCOMPARE(binding.i2d_X509_REQ_fp(stdout, nullptr), -1);
    QCOMPARE(binding.i2d_PKCS8PrivateKey_fp(stdout, nullptr, nullptr, "", 0, nullptr, nullptr), -1);
    QCOMPARE(binding.X509_REQ_sign(nullptr, nullptr, nullptr), -1);
    QCOMPARE(binding.EVP_PKEY_assign(nullptr, 6, nullptr), -1);
    QCOMPARE(binding.SSL_read(nullptr, nullptr, 0), -1);
    QCOMPARE(binding.SSL_ctrl(nullptr, 0, 0, nullptr), -1L);
    QCOMPARE(binding.sk_num(nullptr), -1);
    QCOMPARE(binding.PEM_ASN1_write_bio(nullptr, nullptr), -1);
    QCOMPARE(binding.ASN1_item_i2d_fp(stdout, nullptr), -1);
    // The return type is unsigned, so -1 shows up as ULONG_MAX. The real call answers 0 for an
    // empty error queue, which keeps the two apart.
    QCOMPARE(binding.ERR_get_error(), ULONG_MAX);
    // Releases do nothing, even with arguments that the library would choke on.
    binding.X509_free(reinterpret_cast<X509*>(0x1));
    binding.RSA_free(reinterpret_cast<RSA*>(0x1));
    binding.CRYPTO_free(reinterpret_cast<void*>(0x1));
    binding.ERR_clear_error();
}

void CryptoLibraryBindingTest::relativeFoldersAreNeverSearched_data()
{
    // Resolved against the working folder, "." would lead to the first planted link and "planted"
    // or "./planted/" to the second.
    QTest::addColumn<QString>("folder");
    QTest::newRow("bare name") << QString();
    QTest::newRow("current directory") << QStringLiteral(".");
    QTest::newRow("relative folder") << QStringLiteral("planted");
    QTest::newRow("dot slash") << QStringLiteral("./planted/");
}

void CryptoLibraryBindingTest::relativeFoldersAreNeverSearched()
{
    if (m_systemCrypto.isEmpty())
        QSKIP("no crypto library on this machine to plant");
    QFETCH(QString, folder);
    // A library planted in the working folder and in a folder below it.
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkdir(QStringLiteral("planted")));
    // The links carry the system library's own file name, since that is a name the binding is
    // known to look for.
    const QString name = QFileInfo(m_systemCrypto).fileName();
    QVERIFY(QFile::link(m_systemCrypto, work.path() + QLatin1Char('/') + name));
    QVERIFY(QFile::link(m_systemCrypto, work.path() + QStringLiteral("/planted/") + name));
    const QString previous = QDir::currentPath();
    // The working folder is changed around the constructor alone. It is restored before the
    // checks, because a failing QVERIFY returns at once and would leave the later tests in a
    // temporary folder.
    QVERIFY(QDir::setCurrent(work.path()));
    CryptoLibraryBinding binding {QStringList {folder}};
    QDir::setCurrent(previous);
    QVERIFY(!binding.hasCryptoLibrary());
    QCOMPARE(binding.X509_REQ_new(), nullptr);
}

void CryptoLibraryBindingTest::checkedPathIsLoadedPath()
{
    if (m_systemCrypto.isEmpty())
        QSKIP("no crypto library on this machine");
    QTemporaryDir folder;
    const QString name = QFileInfo(m_systemCrypto).fileName();
    QVERIFY(QFile::link(m_systemCrypto, folder.path() + QLatin1Char('/') + name));

    CryptoLibraryBinding plain {QStringList {folder.path()}};
    // The expected path is that of the link in the folder, not of the library it points to.
    QCOMPARE(plain.cryptoLibraryPath(), folder.path() + QLatin1Char('/') + name);

    // A parenthesised part is taken out, and what was checked is what is loaded: the folder
    // "<path>(member)" does not exist, "<path>" does.
    CryptoLibraryBinding parenthesised {QStringList {folder.path() + QStringLiteral("(member)")}};
    QCOMPARE(parenthesised.cryptoLibraryPath(), folder.path() + QLatin1Char('/') + name);
}

void CryptoLibraryBindingTest::notALibraryIsSkipped()
{
    if (m_systemCrypto.isEmpty())
        QSKIP("no crypto library on this machine");
    // The junk file has the right name, so it is found by name and fails only when it is loaded.
    const QString name = QFileInfo(m_systemCrypto).fileName();
    QTemporaryDir junk;
    QFile file(junk.path() + QLatin1Char('/') + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a shared library");
    // Closing writes the buffered text to disk before a binding tries the file.
    file.close();
    QTemporaryDir good;
    QVERIFY(QFile::link(m_systemCrypto, good.path() + QLatin1Char('/') + name));

    CryptoLibraryBinding onlyJunk {QStringList {junk.path()}};
    QVERIFY(!onlyJunk.hasCryptoLibrary());
    // The junk folder is listed first, so a result from the second folder shows that the search
    // goes on after a failed load.
    CryptoLibraryBinding junkThenGood {QStringList {junk.path(), good.path()}};
    QCOMPARE(junkThenGood.cryptoLibraryPath(), good.path() + QLatin1Char('/') + name);
}

void CryptoLibraryBindingTest::configuredFolderComesFirst_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("used");
    // The folder need not exist, because the test looks at the list of search folders and loads
    // nothing.
    QTest::newRow("absolute") << QStringLiteral("/opt/crypto/lib") << true;
    QTest::newRow("relative") << QStringLiteral("crypto/lib") << false;
    QTest::newRow("empty") << QString() << false;
}

void CryptoLibraryBindingTest::configuredFolderComesFirst()
{
    QFETCH(QString, path);
    QFETCH(bool, used);
    const QString configFolder = m_dir.path() + QStringLiteral("/config");
    QVERIFY(QDir().mkpath(configFolder));
    QFile config(configFolder + QStringLiteral("/cryptodefaults"));
    QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // For the first row the file holds the group OpenSSL with the entry Path=/opt/crypto/lib.
    config.write("[OpenSSL]\nPath=" + path.toUtf8() + "\n");
    config.close();

    const QStringList folders = CryptoLibraryBinding::defaultSearchFolders();
    // This check must come before first(), which may not be called on an empty list.
    QVERIFY(!folders.isEmpty());
    QCOMPARE(folders.first() == path, used);
    // The comparison above covers just the first place; this loop also rules out a relative path
    // further down the list.
    for (const QString& folder : folders)
        QVERIFY2(QDir::isAbsolutePath(folder), qPrintable(folder));
    // Later tests ask for the default folders again, and a file left here would change their
    // search.
    QFile::remove(config.fileName());
}

void CryptoLibraryBindingTest::systemLibrariesResolve()
{
    CryptoLibraryBinding binding(CryptoLibraryBinding::defaultSearchFolders());
    if (!binding.hasCryptoLibrary() || !binding.hasSSLLibrary())
        QSKIP("the crypto and SSL libraries are not installed");
    QVERIFY(QFileInfo(binding.cryptoLibraryPath()).isAbsolute());
    QVERIFY(QFileInfo(binding.sslLibraryPath()).isAbsolute());

    X509_REQ* request = binding.X509_REQ_new();
    QVERIFY(request);
    // The request is released through the same binding, and so by the library that allocated it.
    binding.X509_REQ_free(request);
    QVERIFY(binding.EVP_sha256());
    QVERIFY(binding.EVP_aes_256_cbc());
    // Entry points that newer versions export under another name.
    QVERIFY(binding.SSLv23_client_method());
    // Newer libraries export this family with the prefix OPENSSL_sk_, and the client method above
    // as TLS_client_method.
    OPENSSL_STACK* stack = binding.sk_new(nullptr);
    QVERIFY(stack);
    // A new stack holds 0 items, while the neutral answer for a function that was not found is -1.
    QCOMPARE(binding.sk_num(stack), 0);
    binding.sk_free(stack);
}

void CryptoLibraryBindingTest::sslLibraryWithoutCryptoLibrary()
{
    CryptoLibraryBinding system(CryptoLibraryBinding::defaultSearchFolders());
    if (!system.hasSSLLibrary())
        QSKIP("the SSL library is not installed");
    // The folder holds a link to the SSL library alone, so a search limited to it cannot find the
    // crypto library.
    QTemporaryDir folder;
    const QString name = QFileInfo(system.sslLibraryPath()).fileName();
    QVERIFY(QFile::link(system.sslLibraryPath(), folder.path() + QLatin1Char('/') + name));

    CryptoLibraryBinding binding {QStringList {folder.path()}};
    QVERIFY(binding.hasSSLLibrary());
    QVERIFY(!binding.hasCryptoLibrary());
    QVERIFY(binding.SSLv23_client_method());
    // The SSL library brings in the crypto library as its own dependency, yet the binding does not
    // count that as found and keeps giving the neutral answer.
    QCOMPARE(binding.X509_REQ_new(), nullptr);
}

void CryptoLibraryBindingTest::instanceFollowsSearchFolders()
{
    // An instance left from earlier would keep its old folders, so it is dropped before the new
    // list is set.
    CryptoLibraryBinding::cleanup();
    CryptoLibraryBinding::setSearchFolders(QStringList());
    CryptoLibraryBinding* absent = CryptoLibraryBinding::instance();
    QVERIFY(!absent->hasCryptoLibrary());
    // The second call returns the same object, so a binding that found nothing is kept as well.
    QCOMPARE(CryptoLibraryBinding::instance(), absent);
    QCOMPARE(absent->X509_REQ_new(), nullptr);

    // After this call absent must not be used any more; the next instance() builds a new object
    // from the default folders.
    CryptoLibraryBinding::cleanup();
    CryptoLibraryBinding::resetSearchFolders();
    QCOMPARE(CryptoLibraryBinding::instance()->hasCryptoLibrary(), !m_systemCrypto.isEmpty());
    // The shared instance is dropped again, so this test leaves none behind.
    CryptoLibraryBinding::cleanup();
}

QTEST_GUILESS_MAIN(CryptoLibraryBindingTest)
#include "tst_crypto_library_binding.moc"
