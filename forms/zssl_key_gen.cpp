/*
 * Runs a two-page wizard that makes an RSA key and, from it, a certificate request and a signed
 * public key with challenge. QWizard calls validateCurrentPage, which turns the chosen table index
 * into bits and hands the typed password to generateCSR. That method does the cryptography through
 * CryptoLibraryBinding, writes the two files and leaves its results in ZSSLKeyGenPrivate, where
 * the getters find them. The key size and the challenge must be set before the last page is
 * finished, because they are read only then.
 */
#include "forms/zssl_key_gen.h"

// Only for the layout of the signed public key and challenge; every call goes through the binding.
#include <openssl/x509.h>

#include "forms/crypto_library_binding.h"
#include "platform/zcompletion/zline_edit.h"
#include "platform/zi18n/zi18n.h"
#include "platform/zwidgetsaddons/zmessage_box.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace {

// The library's numbers for what the request generation asks of it.
constexpr int evpPkeyRsa = 6;
constexpr int mbstringUtf8 = 0x1000;

// A row's position is the index that setKeySize, keySize and keySizeBits use, so reordering rows
// changes what a stored index means.
struct KeySize {
    int bits;
    const char* text;
};

// The texts are what pages and users see in the keygen list; they keep their two blanks.
const KeySize s_keySizes[] = {
    {2048, "2048 (High Grade)"},
    {1024, "1024 (Medium Grade)"},
    {768, "768  (Low Grade)"},
    {512, "512  (Low Grade)"},
};
// Derived from the table, so a new row needs no second edit; with four rows the valid indexes are
// 0 to 3.
constexpr int s_keySizeCount = int(sizeof(s_keySizes) / sizeof(s_keySizes[0]));

// Every field used gets the same value in generateCSR. For "This CSR", eight characters long, the
// country is skipped and six entries remain, in this order.
const char* const s_subjectFields[] = {"countryName", "organizationName", "organizationalUnitName", "localityName",
    "stateOrProvinceName", "commonName", "emailAddress"};

QString caption()
{
    return zi18n("Zamo SSL Information");
}

// A C stream of its own over an open file, so the file is never opened again by name.
FILE* streamFor(QTemporaryFile& file)
{
    // The duplicate lets fclose close the stream's descriptor while the QTemporaryFile keeps its
    // own.
    const int fd = ::dup(file.handle());
    if (fd < 0)
        return nullptr;
    FILE* stream = ::fdopen(fd, "r+b");
    // Without a stream nothing else owns the duplicate, so it has to be closed here.
    if (!stream)
        ::close(fd);
    return stream;
}

// The public key and the challenge, signed with the key, in base64; empty on any failure.
QByteArray makeSignedPublicKeyAndChallenge(
    CryptoLibraryBinding* crypto, EVP_PKEY* key, const EVP_MD* digest, const QString& challenge)
{
    NETSCAPE_SPKI* spki = crypto->NETSCAPE_SPKI_new();
    if (!spki)
        return QByteArray();
    QByteArray encoded;
    const QByteArray challengeBytes = challenge.toUtf8();
    // The order matters: the signature covers both the challenge and the public key, so both must
    // be in place before signing. The setters report success as 1, while signing returns the
    // signature's length, hence the test for more than 0.
    if (crypto->ASN1_STRING_set(spki->spkac->challenge, challengeBytes.constData(), challengeBytes.size()) == 1
        && crypto->NETSCAPE_SPKI_set_pubkey(spki, key) == 1 && crypto->NETSCAPE_SPKI_sign(spki, key, digest) > 0) {
        if (char* base64 = crypto->NETSCAPE_SPKI_b64_encode(spki)) {
            // The text is copied first, so the library's buffer can go back to the library's own
            // deallocator at once.
            encoded = QByteArray(base64);
            crypto->CRYPTO_free(base64);
        }
    }
    crypto->NETSCAPE_SPKI_free(spki);
    return encoded;
}

} // namespace

// Holds plain pointers only: the page is the parent of the layout and label and deletes them, so
// destroying this struct leaves the widgets alone.
struct ZSSLKeyGenPage1Form {
    QGridLayout* gridLayout = nullptr;
    QLabel* TextLabel1 = nullptr;

    void setupUi(QWidget* page)
    {
        if (page->objectName().isEmpty())
            page->setObjectName(QStringLiteral("ZGWizardPage1"));
        page->resize(621, 98);
        gridLayout = new QGridLayout(page);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setHorizontalSpacing(6);
        gridLayout->setVerticalSpacing(6);
        gridLayout->setContentsMargins(11, 11, 11, 11);
        TextLabel1 = new QLabel(page);
        TextLabel1->setObjectName(QStringLiteral("TextLabel1"));
        TextLabel1->setTextFormat(Qt::RichText);
        TextLabel1->setScaledContents(false);
        TextLabel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        TextLabel1->setWordWrap(true);
        gridLayout->addWidget(TextLabel1, 0, 0);
        TextLabel1->setText(
            zi18n("You have indicated that you wish to obtain or purchase a secure certificate. This wizard is "
                  "intended to guide you through the procedure. You may cancel at any time, and this will abort "
                  "the transaction."));
        QMetaObject::connectSlotsByName(page);
    }
};

// Like the first page's form, it owns none of its widgets. The introduction spans both columns of
// row 0; rows 1 and 2 pair a label with its field.
struct ZSSLKeyGenPage2Form {
    QGridLayout* gridLayout = nullptr;
    QLabel* TextLabel4 = nullptr;
    QLabel* TextLabel6 = nullptr;
    QLabel* TextLabel5 = nullptr;
    ZLineEdit* _password1 = nullptr;
    ZLineEdit* _password2 = nullptr;

    void setupUi(QWidget* page)
    {
        if (page->objectName().isEmpty())
            page->setObjectName(QStringLiteral("ZGWizardPage2"));
        page->resize(492, 156);
        gridLayout = new QGridLayout(page);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setHorizontalSpacing(6);
        gridLayout->setVerticalSpacing(6);
        gridLayout->setContentsMargins(11, 11, 11, 11);
        TextLabel4 = new QLabel(page);
        TextLabel4->setObjectName(QStringLiteral("TextLabel4"));
        TextLabel4->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        TextLabel4->setWordWrap(true);
        gridLayout->addWidget(TextLabel4, 0, 0, 1, 2);
        TextLabel6 = new QLabel(page);
        TextLabel6->setObjectName(QStringLiteral("TextLabel6"));
        gridLayout->addWidget(TextLabel6, 2, 0);
        TextLabel5 = new QLabel(page);
        TextLabel5->setObjectName(QStringLiteral("TextLabel5"));
        gridLayout->addWidget(TextLabel5, 1, 0);
        // Created before the repeat field because Qt's default tab order follows the order of
        // creation.
        _password1 = new ZLineEdit(page);
        _password1->setObjectName(QStringLiteral("_password1"));
        _password1->setEchoMode(QLineEdit::Password);
        gridLayout->addWidget(_password1, 1, 1);
        _password2 = new ZLineEdit(page);
        _password2->setObjectName(QStringLiteral("_password2"));
        _password2->setEchoMode(QLineEdit::Password);
        gridLayout->addWidget(_password2, 2, 1);
        // A buddy is what makes the label's & shortcut move the focus to the field, so both fields
        // must exist by now.
        TextLabel6->setBuddy(_password2);
        TextLabel5->setBuddy(_password1);
        TextLabel4->setText(
            zi18n("You must now provide a password for the certificate request. Please choose a very secure "
                  "password as this will be used to encrypt your private key."));
        TextLabel6->setText(zi18n("&Repeat password:"));
        TextLabel5->setText(zi18n("&Choose password:"));
        QMetaObject::connectSlotsByName(page);
    }
};

// The wizard's state between calls. The index starts at -1, which keySizeBits maps to 0 bits, so a
// wizard whose size was never set is refused at the end. The wizard owns page2 as its Qt parent;
// the pointer here only gives access to the password.
class ZSSLKeyGenPrivate {
public:
    int keySizeIndex = -1;
    std::unique_ptr<ZSSLKeyGenPage1Form> page1Form;
    ZSSLKeyGenWizardPage2* page2 = nullptr;
    QString challenge;
    QByteArray spkac;
    QString requestFileName;
    QString privateKeyFileName;
};

ZSSLKeyGenWizardPage2::ZSSLKeyGenWizardPage2(QWidget* parent)
    : QWizardPage(parent)
    , m_form(new ZSSLKeyGenPage2Form)
{
    m_form->setupUi(this);
    // Both fields report to the same slot, since an edit in either can make or break the match.
    connect(m_form->_password1, &QLineEdit::textChanged, this, &ZSSLKeyGenWizardPage2::slotPassChanged);
    connect(m_form->_password2, &QLineEdit::textChanged, this, &ZSSLKeyGenWizardPage2::slotPassChanged);
}

ZSSLKeyGenWizardPage2::~ZSSLKeyGenWizardPage2()
{
    delete m_form;
}

bool ZSSLKeyGenWizardPage2::isComplete() const
{
    // Once the texts are equal, one length speaks for both: "abc" twice is refused, "abcd" twice
    // is accepted.
    return m_form->_password1->text() == m_form->_password2->text() && m_form->_password1->text().length() > 3;
}

QString ZSSLKeyGenWizardPage2::password() const
{
    return m_form->_password1->text();
}

void ZSSLKeyGenWizardPage2::slotPassChanged()
{
    // QWizard asks isComplete again only on this signal; without it the Finish button would keep
    // its old state while the user types.
    Q_EMIT completeChanged();
}

ZSSLKeyGen::ZSSLKeyGen(QWidget* parent)
    : QWizard(parent)
    , d(std::make_unique<ZSSLKeyGenPrivate>())
{
    auto* page1 = new QWizardPage(this);
    page1->setTitle(zi18n("Zamo Certificate Request"));
    d->page1Form = std::make_unique<ZSSLKeyGenPage1Form>();
    d->page1Form->setupUi(page1);
    addPage(page1);

    d->page2 = new ZSSLKeyGenWizardPage2(this);
    d->page2->setTitle(zi18n("Zamo Certificate Request - Password"));
    addPage(d->page2);
}

// Defined here because unique_ptr needs the complete ZSSLKeyGenPrivate to delete it, and the
// header only declares that class.
ZSSLKeyGen::~ZSSLKeyGen() = default;

void ZSSLKeyGen::setKeySize(int index)
{
    d->keySizeIndex = index;
}

int ZSSLKeyGen::keySize() const
{
    return d->keySizeIndex;
}

QStringList ZSSLKeyGen::supportedKeySizes()
{
    QStringList texts;
    for (const KeySize& size : s_keySizes)
        texts << zi18n(size.text);
    return texts;
}

int ZSSLKeyGen::keySizeBits(int index)
{
    // Index 1 gives 1024, while -1 and 4 give 0. Since 0 lies below the minimum, callers need a
    // single comparison for unknown and too small sizes.
    return index >= 0 && index < s_keySizeCount ? s_keySizes[index].bits : 0;
}

void ZSSLKeyGen::setChallenge(const QString& challenge)
{
    d->challenge = challenge;
}

QByteArray ZSSLKeyGen::signedPublicKeyAndChallenge() const
{
    return d->spkac;
}

QString ZSSLKeyGen::requestFileName() const
{
    return d->requestFileName;
}

QString ZSSLKeyGen::privateKeyFileName() const
{
    return d->privateKeyFileName;
}

// Codes without a case of their own, such as NoKeyObject and RequestFailed, share the text about
// key generation.
QString ZSSLKeyGen::errorText(int result)
{
    switch (result) {
    case Success:
        return QString();
    case NoCryptoLibrary:
        return zi18n("The encryption library could not be loaded.");
    case FileError:
        return zi18n("The key files could not be written.");
    default:
        return zi18n("The encryption keys could not be generated.");
    }
}

// QWizard calls this before it leaves a page forward or finishes; false keeps the user on the
// page. The first page has nothing to check and passes at once.
bool ZSSLKeyGen::validateCurrentPage()
{
    if (currentPage() != d->page2)
        return true;

    // Sizes of the table below the minimum are refused like sizes outside it.
    const int bits = keySizeBits(d->keySizeIndex);
    if (bits < minimumKeyBits) {
        ZMessageBox::error(this, zi18n("Unsupported key size."), caption());
        return false;
    }

    auto* progress = new QProgressDialog(this);
    progress->setObjectName(QStringLiteral("progress dialog"));
    progress->setWindowTitle(zi18n("Zamo"));
    progress->setLabelText(zi18n("Please wait while the encryption keys are generated..."));
    // Generation reports no steps in between, so the value goes from 0 straight to 100, and only
    // on success.
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->show();

    const int result = generateCSR(QStringLiteral("This CSR"), d->page2->password(), bits, 65537);
    if (result == Success)
        progress->setValue(100);
    // Closed before a possible error box, so that the waiting text does not stay up beside it.
    progress->close();
    progress->deleteLater();
    if (result != Success) {
        ZMessageBox::error(this, errorText(result), caption());
        return false;
    }
    return true;
}

// Works in stages: key, request, signed challenge, then files. Every exit after both objects exist
// must run freeBoth once, and every exit after a file was opened must also remove it.
int ZSSLKeyGen::generateCSR(const QString& name, const QString& password, int bits, int exponent)
{
    // Cleared first, so a failed call cannot leave the results of an earlier one behind.
    d->requestFileName.clear();
    d->privateKeyFileName.clear();
    d->spkac.clear();
    if (bits < minimumKeyBits)
        return KeyGenerationFailed;

    CryptoLibraryBinding* crypto = CryptoLibraryBinding::instance();
    crypto->ERR_clear_error();

    X509_REQ* request = crypto->X509_REQ_new();
    if (!request)
        return NoCryptoLibrary;
    EVP_PKEY* key = crypto->EVP_PKEY_new();
    if (!key) {
        crypto->X509_REQ_free(request);
        return NoKeyObject;
    }
    // Once the RSA key is assigned, freeing the key object releases it too, so no path after the
    // assignment may call RSA_free.
    const auto freeBoth = [&] {
        crypto->X509_REQ_free(request);
        crypto->EVP_PKEY_free(key);
    };

    const EVP_MD* digest = crypto->EVP_sha256();
    const EVP_CIPHER* cipher = crypto->EVP_aes_256_cbc();
    if (!digest || !cipher) {
        freeBoth();
        return NoCryptoLibrary;
    }

    // The two null arguments are the progress callback and its data, neither of which is used.
    RSA* rsa = crypto->RSA_generate_key(bits, static_cast<unsigned long>(exponent), nullptr, nullptr);
    if (!rsa) {
        freeBoth();
        return KeyGenerationFailed;
    }
    // The key object owns the RSA key only once the assignment succeeded.
    if (crypto->EVP_PKEY_assign(key, evpPkeyRsa, rsa) != 1) {
        crypto->RSA_free(rsa);
        freeBoth();
        return KeyGenerationFailed;
    }
    if (crypto->X509_REQ_set_pubkey(request, key) != 1) {
        freeBoth();
        return RequestFailed;
    }

    X509_NAME* subject = crypto->X509_NAME_new();
    if (!subject) {
        freeBoth();
        return RequestFailed;
    }
    const QByteArray value = name.toUtf8();
    bool subjectBuilt = true;
    for (const char* field : s_subjectFields) {
        // A country is a two-letter code; the library refuses any other value for it, so a
        // name that is not one leaves the country out instead of failing the request.
        if (qstrcmp(field, "countryName") == 0 && name.length() != 2)
            continue;
        // The first -1 lets the library measure the zero-terminated value, the second appends the
        // entry at the end, and 0 starts a new name component for it.
        if (crypto->X509_NAME_add_entry_by_txt(
                subject, field, mbstringUtf8, reinterpret_cast<const unsigned char*>(value.constData()), -1, -1, 0)
            != 1) {
            subjectBuilt = false;
            break;
        }
    }
    // The request takes a copy of the name, so the name is freed whether or not this worked.
    subjectBuilt = subjectBuilt && crypto->X509_REQ_set_subject_name(request, subject) == 1;
    crypto->X509_NAME_free(subject);
    if (!subjectBuilt || crypto->X509_REQ_sign(request, key, digest) <= 0) {
        freeBoth();
        return RequestFailed;
    }

    // Made before any file exists, so a failure here leaves nothing to remove.
    const QByteArray spkac = makeSignedPublicKeyAndChallenge(crypto, key, digest, d->challenge);
    if (spkac.isEmpty()) {
        freeBoth();
        return RequestFailed;
    }

    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The folder word runs straight into the file names ("zsslcsr_…"), which therefore sit in
    // the data folder itself; existing users find their files there.
    const QString folderText = dataFolder + QStringLiteral("/zssl");
    // QTemporaryFile does not create missing folders.
    QDir().mkpath(dataFolder);

    // Qt replaces the six X with characters that make the name unique, so repeated runs never
    // overwrite earlier files.
    QTemporaryFile requestFile(folderText + QStringLiteral("csr_XXXXXX.der"));
    // With automatic removal the destructor would delete the finished file on return; in exchange,
    // failures must call removeBoth.
    requestFile.setAutoRemove(false);
    QTemporaryFile keyFile(folderText + QStringLiteral("pkey_XXXXXX.p8"));
    keyFile.setAutoRemove(false);
    const auto removeBoth = [&] {
        requestFile.remove();
        keyFile.remove();
    };
    if (!requestFile.open()) {
        freeBoth();
        return FileError;
    }
    if (!keyFile.open()) {
        removeBoth();
        freeBoth();
        return FileError;
    }

    FILE* requestStream = streamFor(requestFile);
    FILE* keyStream = streamFor(keyFile);
    // Each step runs only if the ones before it succeeded. If just one stream could be made,
    // nothing is written, but that stream is still closed below.
    bool written = requestStream && keyStream;
    written = written && crypto->i2d_X509_REQ_fp(requestStream, request) == 1;
    QByteArray passPhrase = password.toUtf8();
    written = written
        && crypto->i2d_PKCS8PrivateKey_fp(
               keyStream, key, cipher, passPhrase.constData(), passPhrase.size(), nullptr, nullptr)
            == 1;
    // Overwrites the UTF-8 copy as soon as the encryption is over, whether or not it succeeded.
    passPhrase.fill('\0');
    // Buffered data reaches the file only here, so the closing is part of writing.
    if (requestStream && std::fclose(requestStream) != 0)
        written = false;
    if (keyStream && std::fclose(keyStream) != 0)
        written = false;
    freeBoth();
    requestFile.close();
    keyFile.close();
    if (!written) {
        removeBoth();
        return FileError;
    }
    // Published only now that both files are complete, so the three results are set together or
    // not at all.
    d->spkac = spkac;
    d->requestFileName = requestFile.fileName();
    d->privateKeyFileName = keyFile.fileName();
    return Success;
}
