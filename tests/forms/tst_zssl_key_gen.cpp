/*
 * Drives the key wizard without a user and checks what it leaves behind: error texts, return
 * codes, files in a data folder and, through the openssl command-line tool, the contents of those
 * files. A wizard subclass fills in the password page and records error boxes, and the tests then
 * call validateCurrentPage() themselves to start the generation. The tests share one temporary
 * data folder and the process-wide crypto library binding. Before a test function or data row
 * runs, init() empties that folder and resets the binding, so the tests don't depend on their
 * order.
 */
#include "forms/crypto_library_binding.h"
#include "forms/zssl_key_gen.h"
#include "platform/zwidgetsaddons/zmessage_box.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// The wizard on its password page; its message boxes are caught, so that no test waits for a
// click.
class TestKeyGen : public ZSSLKeyGen {
public:
    QStringList texts;
    QStringList captions;

    TestKeyGen()
    {
        // The lambda holds this and writes to both lists, so it must not outlive the wizard; the
        // destructor sets an empty hook before the lists go.
        ZMessageBox::setTestHook([this](const ZMessageBox::Request& request) {
            // Only errors whose parent is this wizard are recorded. Other boxes are answered with
            // Ok and leave no trace, so empty lists mean no error here, not that no box came up.
            if (request.type == ZMessageBox::Error && request.parent == this) {
                texts << request.text;
                captions << request.title;
            }
            return ZMessageBox::Answer {ZMessageBox::Ok, false};
        });
    }
    ~TestKeyGen() override { ZMessageBox::setTestHook(ZMessageBox::TestHook()); }

    // Leaves the wizard on the password page with two equal entries. Nothing is generated until
    // the test calls validateCurrentPage(), so the key size and challenge can be set before this.
    void enterPassword(const QString& password)
    {
        // A wizard that was never shown has no current page; restart() enters the first one, from
        // which next() can move on.
        restart();
        next();
        // The fields are found by object name. If the form renames them, findChild() returns null
        // and this call crashes.
        findChild<QLineEdit*>(QStringLiteral("_password1"))->setText(password);
        findChild<QLineEdit*>(QStringLiteral("_password2"))->setText(password);
    }
};

} // namespace

class ZSSLKeyGenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void keySizeTable_data();
    void keySizeTable();
    void finishNeedsMatchingPasswords_data();
    void finishNeedsMatchingPasswords();
    void unsupportedKeySizesAreRefused_data();
    void unsupportedKeySizesAreRefused();
    void generatesVerifiableRequestAndEncryptedKey();
    void failedWriteRemovesBothFiles();
    void missingLibraryShowsError();

private:
    // Kept out of the slots section, because QTest would run private slots as tests.
    QStringList keyFiles() const;
    QString openssl(const QStringList& arguments, bool* ok, const QByteArray& input = QByteArray()) const;

    QTemporaryDir m_dir;
    QString m_dataFolder;
    // Empty when the tool is not in the search path; checks that need it are then skipped.
    QString m_openssl;
};

void ZSSLKeyGenTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_dataFolder = m_dir.path() + QStringLiteral("/data");
    // Must be set before a wizard asks for its folder. The comparison below proves that the
    // redirection works; if it fails, QTest runs none of the tests, so no key lands in the user's
    // own data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataFolder));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/config")));
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), m_dataFolder);
    m_openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
}

void ZSSLKeyGenTest::init()
{
    for (const QString& file : keyFiles())
        QFile::remove(m_dataFolder + QLatin1Char('/') + file);
    // Repeats the clean-up at the end of missingLibraryShowsError(), since a failed check there
    // returns early and would leave the empty search list to the next test.
    CryptoLibraryBinding::cleanup();
    CryptoLibraryBinding::resetSearchFolders();
}

QStringList ZSSLKeyGenTest::keyFiles() const
{
    // The pattern has to match the names of both the request and the key file, or the checks for
    // leftover files would pass without looking at anything. A folder that does not exist yet
    // gives an empty list.
    return QDir(m_dataFolder).entryList(QStringList {QStringLiteral("zssl*")}, QDir::Files, QDir::Name);
}

QString ZSSLKeyGenTest::openssl(const QStringList& arguments, bool* ok, const QByteArray& input) const
{
    QProcess process;
    process.start(m_openssl, arguments);
    process.write(input);
    // Ends the tool's standard input, so that a command reading it sees the end instead of waiting
    // out the 30 seconds.
    process.closeWriteChannel();
    *ok = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // Both streams are joined, so callers can search the result wherever the tool printed it and
    // show it when a check fails.
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

void ZSSLKeyGenTest::keySizeTable_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << 2048 << QStringLiteral("2048 (High Grade)");
    QTest::newRow("1") << 1 << 1024 << QStringLiteral("1024 (Medium Grade)");
    // Compared to the character, including the two spaces after a three-digit size.
    QTest::newRow("2") << 2 << 768 << QStringLiteral("768  (Low Grade)");
    QTest::newRow("3") << 3 << 512 << QStringLiteral("512  (Low Grade)");
}

void ZSSLKeyGenTest::keySizeTable()
{
    QFETCH(int, index);
    QFETCH(int, bits);
    QFETCH(QString, text);
    const QStringList sizes = ZSSLKeyGen::supportedKeySizes();
    // Checked first because at() must not be given an index past the end of the list.
    QCOMPARE(sizes.size(), 4);
    QCOMPARE(sizes.at(index), text);
    QCOMPARE(ZSSLKeyGen::keySizeBits(index), bits);
}

void ZSSLKeyGenTest::finishNeedsMatchingPasswords_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("complete");
    QTest::newRow("both empty") << QString() << QString() << false;
    // This row and the next mark the boundary: equal passwords of three characters are refused, of
    // four accepted.
    QTest::newRow("three characters") << QStringLiteral("abc") << QStringLiteral("abc") << false;
    QTest::newRow("four characters") << QStringLiteral("abcd") << QStringLiteral("abcd") << true;
    // Both entries are long enough, so only the comparison can refuse them. The next row covers a
    // first entry that is merely the start of the second.
    QTest::newRow("different") << QStringLiteral("abcde") << QStringLiteral("abcdf") << false;
    QTest::newRow("second longer") << QStringLiteral("abcd") << QStringLiteral("abcde") << false;
    QTest::newRow("non-ASCII") << QStringLiteral("pâß€") << QStringLiteral("pâß€") << true;
}

void ZSSLKeyGenTest::finishNeedsMatchingPasswords()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, complete);
    TestKeyGen wizard;
    wizard.restart();
    wizard.next();
    QWizardPage* page = wizard.currentPage();
    QCOMPARE(wizard.currentId(), 1);
    // Attached between reaching the page and the first edit, which is why enterPassword() is not
    // used here.
    QSignalSpy changed(page, &QWizardPage::completeChanged);
    wizard.findChild<QLineEdit*>(QStringLiteral("_password1"))->setText(first);
    wizard.findChild<QLineEdit*>(QStringLiteral("_password2"))->setText(second);
    QCOMPARE(page->isComplete(), complete);
    // The signal follows edits, not changes of the result: "abc" twice gives 2 although the page
    // stays incomplete. Setting an empty text on an empty field changes nothing, so two empty
    // entries give 0.
    QCOMPARE(changed.count(), int(!first.isEmpty()) + int(!second.isEmpty()));
    QVERIFY(wizard.texts.isEmpty());
}

void ZSSLKeyGenTest::unsupportedKeySizesAreRefused_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("setSize");
    QTest::newRow("never set") << -1 << false;
    QTest::newRow("past the table") << 4 << true;
    QTest::newRow("negative") << -2 << true;
    // Indexes 1 to 3 are in the size table and still refused; of the four entries, only index 0 is
    // used to generate keys in these tests.
    QTest::newRow("1024 bits") << 1 << true;
    QTest::newRow("768 bits") << 2 << true;
    QTest::newRow("512 bits") << 3 << true;
}

void ZSSLKeyGenTest::unsupportedKeySizesAreRefused()
{
    QFETCH(int, index);
    QFETCH(bool, setSize);
    TestKeyGen wizard;
    if (setSize)
        wizard.setKeySize(index);
    // The setter keeps even an index outside the table; the refusal comes only when the page is
    // validated.
    QCOMPARE(wizard.keySize(), index);
    wizard.enterPassword(QStringLiteral("secret phrase"));
    QVERIFY(!wizard.validateCurrentPage());
    QCOMPARE(wizard.texts, QStringList {QStringLiteral("Unsupported key size.")});
    QCOMPARE(wizard.captions, QStringList {QStringLiteral("Zamo SSL Information")});
    QVERIFY(keyFiles().isEmpty());
    // The generator itself refuses small keys too, whoever calls it.
    QCOMPARE(wizard.generateCSR(QStringLiteral("This CSR"), QStringLiteral("secret"), 1024, 65537),
        int(ZSSLKeyGen::KeyGenerationFailed));
    QVERIFY(keyFiles().isEmpty());
}

void ZSSLKeyGenTest::generatesVerifiableRequestAndEncryptedKey()
{
    if (!CryptoLibraryBinding::instance()->hasCryptoLibrary())
        QSKIP("the crypto library is not installed");
    const QString password = QStringLiteral("pässwörd €");

    TestKeyGen wizard;
    wizard.setKeySize(0);
    wizard.setChallenge(QStringLiteral("server-challenge-42"));
    wizard.enterPassword(password);
    QVERIFY(wizard.signedPublicKeyAndChallenge().isEmpty());
    QVERIFY(wizard.validateCurrentPage());
    QVERIFY2(wizard.texts.isEmpty(), qPrintable(wizard.texts.join(QLatin1Char('\n'))));
    QVERIFY(!wizard.signedPublicKeyAndChallenge().isEmpty());
    const QString request = wizard.requestFileName();
    const QString key = wizard.privateKeyFileName();
    QVERIFY(QFileInfo(request).size() > 0);
    QVERIFY(QFileInfo(key).size() > 0);
    QCOMPARE(QFileInfo(request).absolutePath(), m_dataFolder);
    QVERIFY(QRegularExpression(QStringLiteral("^zsslcsr_.{6}\\.der$")).match(QFileInfo(request).fileName()).hasMatch());
    QVERIFY(QRegularExpression(QStringLiteral("^zsslpkey_.{6}\\.p8$")).match(QFileInfo(key).fileName()).hasMatch());
    // Only the owner may read the private key.
    QCOMPARE(QFileInfo(key).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    // A second run makes a second pair.
    TestKeyGen again;
    again.setKeySize(0);
    again.enterPassword(password);
    QVERIFY(again.validateCurrentPage());
    // Two files from each run: the first pair must survive, as the checks below still read it.
    QCOMPARE(keyFiles().size(), 4);
    QVERIFY(again.requestFileName() != request);

    // Placed after the checks that need no tool, so those have run even where the rest is skipped.
    if (m_openssl.isEmpty())
        QSKIP("the openssl command-line tool is not installed");
    bool ok = false;
    QString output = openssl({QStringLiteral("req"), QStringLiteral("-inform"), QStringLiteral("DER"),
                                 QStringLiteral("-in"), request, QStringLiteral("-verify"), QStringLiteral("-noout")},
        &ok);
    QVERIFY2(ok, qPrintable(output));
    output = openssl({QStringLiteral("req"), QStringLiteral("-inform"), QStringLiteral("DER"), QStringLiteral("-in"),
                         request, QStringLiteral("-noout"), QStringLiteral("-text")},
        &ok);
    QVERIFY2(ok, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("sha256WithRSAEncryption")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("2048 bit")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("CN = This CSR")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("O = This CSR")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("emailAddress = This CSR")), qPrintable(output));

    // The signed public key and challenge: a valid signature over the challenge and the very key
    // of the request.
    const QString spkacFile = m_dir.path() + QStringLiteral("/spkac.txt");
    QFile spkac(spkacFile);
    QVERIFY(spkac.open(QIODevice::WriteOnly));
    spkac.write("SPKAC=" + wizard.signedPublicKeyAndChallenge() + "\n");
    // Closing flushes the buffered line to disk before another process reads the file.
    spkac.close();
    output = openssl({QStringLiteral("spkac"), QStringLiteral("-in"), spkacFile, QStringLiteral("-verify"),
                         QStringLiteral("-pubkey")},
        &ok);
    QVERIFY2(ok, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("Challenge String: server-challenge-42")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("Signature OK")), qPrintable(output));
    const QString requestKey
        = openssl({QStringLiteral("req"), QStringLiteral("-inform"), QStringLiteral("DER"), QStringLiteral("-in"),
                      request, QStringLiteral("-noout"), QStringLiteral("-pubkey")},
            &ok);
    // An empty key text would be found in any output, so the key has to be proved present before
    // the next check means something.
    QVERIFY(ok && requestKey.contains(QStringLiteral("BEGIN PUBLIC KEY")));
    QVERIFY2(output.contains(requestKey.trimmed()), qPrintable(output + requestKey));

    // The private key: AES-256-CBC, opened by the UTF-8 bytes of the pass phrase and by nothing
    // else, such as its Latin-1 form with "?" for the euro sign.
    output = openssl(
        {QStringLiteral("asn1parse"), QStringLiteral("-inform"), QStringLiteral("DER"), QStringLiteral("-in"), key},
        &ok);
    QVERIFY2(ok && output.contains(QStringLiteral("aes-256-cbc")), qPrintable(output));
    const QStringList decrypt {QStringLiteral("pkcs8"), QStringLiteral("-inform"), QStringLiteral("DER"),
        QStringLiteral("-in"), key, QStringLiteral("-passin"), QStringLiteral("stdin"), QStringLiteral("-out"),
        QStringLiteral("/dev/null")};
    // With -passin stdin the tool takes the first line as the pass phrase, hence the newline.
    output = openssl(decrypt, &ok, password.toUtf8() + '\n');
    QVERIFY2(ok, qPrintable(output));
    // The phrase is 10 bytes in Latin-1 and 14 in UTF-8. A key encrypted from the narrowed text
    // would open here and set ok to true.
    openssl(decrypt, &ok, password.toLatin1() + '\n');
    QVERIFY(!ok);
}

void ZSSLKeyGenTest::failedWriteRemovesBothFiles()
{
    if (!CryptoLibraryBinding::instance()->hasCryptoLibrary())
        QSKIP("the crypto library is not installed");
    TestKeyGen wizard;
    wizard.setKeySize(0);
    wizard.enterPassword(QStringLiteral("secret phrase"));

    // Files may grow to 64 bytes: both are created, and writing either fails.
    rlimit previous {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit tiny = previous;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise it again
    // afterwards. A 2048-bit modulus alone takes 256 bytes, so neither file fits into 64.
    tiny.rlim_cur = 64;
    // By default this signal ends the process. Ignored, it lets the write fail with an error the
    // wizard can handle, so it has to come before the limit.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const bool accepted = wizard.validateCurrentPage();
    // Restored before the result is checked, because a failing check returns at once and would
    // leave the limit on the test's own log and later tests.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!accepted);
    QCOMPARE(wizard.texts, QStringList {QStringLiteral("The key files could not be written.")});
    QCOMPARE(wizard.captions, QStringList {QStringLiteral("Zamo SSL Information")});
    QVERIFY2(keyFiles().isEmpty(), qPrintable(keyFiles().join(QLatin1Char(' '))));
    QVERIFY(wizard.requestFileName().isEmpty());
}

void ZSSLKeyGenTest::missingLibraryShowsError()
{
    CryptoLibraryBinding::setSearchFolders(QStringList());
    TestKeyGen wizard;
    // A usable size, so that only the absent library can be the reason for the refusal.
    wizard.setKeySize(0);
    wizard.enterPassword(QStringLiteral("secret phrase"));
    QVERIFY(!wizard.validateCurrentPage());
    QCOMPARE(wizard.texts, QStringList {QStringLiteral("The encryption library could not be loaded.")});
    QCOMPARE(wizard.generateCSR(QStringLiteral("This CSR"), QStringLiteral("secret"), 2048, 65537),
        int(ZSSLKeyGen::NoCryptoLibrary));
    QVERIFY(keyFiles().isEmpty());
    CryptoLibraryBinding::cleanup();
    CryptoLibraryBinding::resetSearchFolders();
}

// Creates the QApplication that the wizard's widgets need.
QTEST_MAIN(ZSSLKeyGenTest)
#include "tst_zssl_key_gen.moc"
