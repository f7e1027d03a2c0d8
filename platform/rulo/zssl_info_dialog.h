#ifndef ORVEL_PLATFORM_RULO_ZSSL_INFO_DIALOG_H
#define ORVEL_PLATFORM_RULO_ZSSL_INFO_DIALOG_H

#include <QDialog>
#include <QList>
#include <QSslCertificate>
#include <QSslError>

class QComboBox;
class QLabel;
class QTextBrowser;

// Shows how a page was secured: peer, protocol and cipher, and each certificate of the chain
// with the problems found with it.
class ZSslInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit ZSslInfoDialog(QWidget* parent = nullptr);
    ~ZSslInfoDialog() override;

    // `validationErrors` holds one list per certificate of the chain, in chain order.
    void setSslInfo(const QList<QSslCertificate>& certificateChain, const QString& ip, const QString& host,
        const QString& sslProtocol, const QString& cipher, int usedBits, int bits,
        const QList<QList<QSslError::SslError>>& validationErrors);

    // Whether the chain was accepted without problems (shown in the dialog's heading).
    bool isSecure() const { return m_secure; }
    // The summary shown for the connection, one "name: value" per line.
    QString headingText() const;
    QString summaryText() const;
    // The details shown for the chain's certificate at the index.
    QString certificateText(int index) const;

    // The text form of the transfer's "ssl_cert_errors": one line per certificate, each a
    // tab-separated list of error numbers. Unknown numbers are left out.
    static QList<QList<QSslError::SslError>> errorsFromString(const QString& text);
    static QString errorsToString(const QList<QList<QSslError::SslError>>& errors);

private:
    void showCertificate(int index);

    QList<QSslCertificate> m_chain;
    QList<QList<QSslError::SslError>> m_errors;
    QLabel* m_heading;
    QLabel* m_summary;
    QComboBox* m_chainBox;
    QTextBrowser* m_details;
    bool m_secure = false;
};

#endif
