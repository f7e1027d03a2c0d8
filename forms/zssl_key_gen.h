#ifndef ORVEL_FORMS_ZSSL_KEY_GEN_H
#define ORVEL_FORMS_ZSSL_KEY_GEN_H

#include <QStringList>
#include <QWizard>
#include <QWizardPage>

#include <memory>

class ZSSLKeyGenPrivate;
struct ZSSLKeyGenPage2Form;

// The second page of the key generator: the pass phrase, typed twice.
class ZSSLKeyGenWizardPage2 : public QWizardPage {
    Q_OBJECT
public:
    explicit ZSSLKeyGenWizardPage2(QWidget* parent = nullptr);
    ~ZSSLKeyGenWizardPage2() override;

    // Finish is offered only while both fields hold the same text of more than three characters.
    bool isComplete() const override;
    QString password() const;

private Q_SLOTS:
    void slotPassChanged();

private:
    ZSSLKeyGenPage2Form* m_form;
};

// A two-page wizard that creates an RSA key pair and a signed certificate request. Finishing the
// second page generates the key, writes the request (DER) and the private key (PKCS#8, encrypted
// with AES-256-CBC under the UTF-8 pass phrase) into two new files of the user's data folder,
// and closes with "accepted". Any failure removes both files and says what went wrong.
class ZSSLKeyGen : public QWizard {
    Q_OBJECT
public:
    // Results of generateCSR.
    enum GenerateResult {
        Success = 0,
        NoCryptoLibrary = -2, // the library or one of its entry points is missing
        KeyGenerationFailed = -3, // includes sizes below the minimum
        NoKeyObject = -4,
        FileError = -5, // a file could not be created or written
        RequestFailed = -6 // the request could not be built or signed
    };

    // Smaller keys are refused: they no longer protect anything.
    static constexpr int minimumKeyBits = 2048;

    explicit ZSSLKeyGen(QWidget* parent = nullptr);
    ~ZSSLKeyGen() override;

    // An index into supportedKeySizes(); checked only when the wizard finishes.
    void setKeySize(int index);
    int keySize() const;

    // The key-size table's texts, in table order.
    static QStringList supportedKeySizes();
    // The bits of a table row; 0 outside the table.
    static int keySizeBits(int index);

    bool validateCurrentPage() override;

    // Generates a key of `bits` bits with the public `exponent`, a request whose subject holds
    // `name`, and writes both files. Returns Success or a negative GenerateResult.
    int generateCSR(const QString& name, const QString& password, int bits, int exponent);

    // The challenge that the signed public key and challenge carries (a keygen's "challenge"
    // attribute); empty by default.
    void setChallenge(const QString& challenge);
    // The signed public key and challenge (SPKAC, base64) of the key the last successful
    // generateCSR made; empty before.
    QByteArray signedPublicKeyAndChallenge() const;

    // The files the last successful generateCSR wrote.
    QString requestFileName() const;
    QString privateKeyFileName() const;

    // The user-visible text of a generateCSR result.
    static QString errorText(int result);

private:
    std::unique_ptr<ZSSLKeyGenPrivate> d;
};

#endif
