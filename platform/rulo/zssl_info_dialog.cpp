/*
 * Fills a dialog that tells how a page was secured. setSslInfo stores the chain and its error
 * lists, derives the heading and summary from them and refills the certificate box; picking an
 * entry there runs showCertificate, which puts the text of certificateText into the details.
 * Chain, error lists and box entries are matched by index alone, so all three must keep the same
 * order. The two static functions convert the error lists from and to text.
 */
#include "platform/rulo/zssl_info_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Label for the certificate box. Several common names are joined with commas, and a subject
// without one falls back to its display name.
QString certificateName(const QSslCertificate& certificate)
{
    if (certificate.isNull())
        return QObject::tr("(unreadable certificate)");
    const QStringList names = certificate.subjectInfo(QSslCertificate::CommonName);
    if (!names.isEmpty())
        return names.join(QLatin1String(", "));
    return certificate.subjectDisplayName();
}

// Guards the cast in errorsFromString: a number outside this range of the enum is not turned into
// an SslError.
bool isKnownError(int value)
{
    return value >= QSslError::NoError && value <= QSslError::OcspStatusUnknown;
}

} // namespace

ZSslInfoDialog::ZSslInfoDialog(QWidget* parent)
    : QDialog(parent)
    , m_heading(new QLabel(this))
    , m_summary(new QLabel(this))
    , m_chainBox(new QComboBox(this))
    , m_details(new QTextBrowser(this))
{
    setWindowTitle(tr("Security Information"));
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role in a QDialogButtonBox, so a click arrives as rejected, not as
    // accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // currentIndexChanged is overloaded in Qt 5, so the int version has to be picked explicitly.
    connect(m_chainBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZSslInfoDialog::showCertificate);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_summary);
    layout->addWidget(m_chainBox);
    layout->addWidget(m_details);
    layout->addWidget(buttons);
}

ZSslInfoDialog::~ZSslInfoDialog() = default;

void ZSslInfoDialog::setSslInfo(const QList<QSslCertificate>& certificateChain, const QString& ip, const QString& host,
    const QString& sslProtocol, const QString& cipher, int usedBits, int bits,
    const QList<QList<QSslError::SslError>>& validationErrors)
{
    m_chain = certificateChain;
    m_errors = validationErrors;
    // An empty chain starts as not secure. After that, one null certificate or one error other
    // than NoError makes the result false, and no later entry can make it true again.
    m_secure = !certificateChain.isEmpty();
    for (const QSslCertificate& certificate : certificateChain)
        m_secure = m_secure && !certificate.isNull();
    for (const QList<QSslError::SslError>& errors : validationErrors) {
        for (QSslError::SslError error : errors)
            m_secure = m_secure && error == QSslError::NoError;
    }
    // A page that came over no encrypted connection (a local file, plain http) has no chain and
    // no cipher: it is said so, not reported as a connection with a faulty chain.
    const bool encrypted = !certificateChain.isEmpty() || !cipher.isEmpty();
    if (!encrypted)
        m_heading->setText(tr("The page was not received over an encrypted connection."));
    else
        m_heading->setText(m_secure ? tr("The connection is secured with SSL.")
                                    : tr("The connection is encrypted, but the certificate chain has problems."));

    QStringList lines;
    if (!host.isEmpty())
        lines << tr("Host: %1").arg(host);
    if (encrypted)
        lines << tr("IP address: %1").arg(ip) << tr("Protocol: %1").arg(sslProtocol) << tr("Cipher: %1").arg(cipher)
              << tr("Strength: %1 of %2 bits used").arg(usedBits).arg(bits);
    m_summary->setText(lines.join(QLatin1Char('\n')));

    // clear() and the first addItem() change the current index, which would run showCertificate
    // while the box is only partly filled. Signals stay blocked until the function returns.
    const QSignalBlocker blocker(m_chainBox);
    m_chainBox->clear();
    for (const QSslCertificate& certificate : certificateChain)
        m_chainBox->addItem(certificateName(certificate));
    // With one certificate or none there is nothing to choose, so the box is hidden.
    m_chainBox->setVisible(certificateChain.size() > 1);
    // The blocked signals did not update the details, so this is done by hand. For an empty chain
    // certificateText(0) is empty, which clears the text of an earlier page.
    showCertificate(0);
}

QString ZSslInfoDialog::headingText() const
{
    return m_heading->text();
}

QString ZSslInfoDialog::summaryText() const
{
    return m_summary->text();
}

// Builds the details from the stored chain and errors, not from the widgets. An index outside the
// chain, such as the -1 of a box without a selection, gives an empty string.
QString ZSslInfoDialog::certificateText(int index) const
{
    if (index < 0 || index >= m_chain.size())
        return QString();
    const QSslCertificate& certificate = m_chain.at(index);
    QStringList lines;
    if (certificate.isNull()) {
        lines << tr("The certificate could not be read.");
    } else {
        lines << tr("Subject: %1").arg(certificate.subjectDisplayName())
              << tr("Issuer: %1").arg(certificate.issuerDisplayName())
              << tr("Valid from: %1").arg(certificate.effectiveDate().toString(Qt::ISODate))
              << tr("Valid until: %1").arg(certificate.expiryDate().toString(Qt::ISODate))
              << tr("Serial number: %1").arg(QString::fromLatin1(certificate.serialNumber()))
              << tr("SHA-256 digest: %1")
                     .arg(QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':')));
    }
    // value() gives an empty list when there are fewer error lists than certificates, where at()
    // would fail.
    const QList<QSslError::SslError> errors = m_errors.value(index);
    for (QSslError::SslError error : errors) {
        if (error != QSslError::NoError)
            lines << tr("Problem: %1").arg(QSslError(error, certificate).errorString());
    }
    if (errors.isEmpty() || (errors.size() == 1 && errors.first() == QSslError::NoError))
        lines << tr("No problems were found with this certificate.");
    return lines.join(QLatin1Char('\n'));
}

void ZSslInfoDialog::showCertificate(int index)
{
    m_details->setPlainText(certificateText(index));
}

QList<QList<QSslError::SslError>> ZSslInfoDialog::errorsFromString(const QString& text)
{
    QList<QList<QSslError::SslError>> result;
    // Splitting an empty string would give one empty line, and so one list for a certificate that
    // does not exist.
    if (text.isEmpty())
        return result;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Empty lines are kept so that each list stays at its certificate's index: "6\tx\n\n9" gives
    // {6}, {} and {9}, the "x" being dropped because it is no number.
    for (const QString& line : lines) {
        QList<QSslError::SslError> errors;
        for (const QString& item : line.split(QLatin1Char('\t'), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int value = item.trimmed().toInt(&ok);
            if (ok && isKnownError(value))
                errors.append(static_cast<QSslError::SslError>(value));
        }
        result.append(errors);
    }
    return result;
}

// Inverse of errorsFromString: {6, 7}, {} and {9} become "6\t7\n\n9", where the empty middle line
// holds the place of a certificate without errors.
QString ZSslInfoDialog::errorsToString(const QList<QList<QSslError::SslError>>& errors)
{
    QStringList lines;
    for (const QList<QSslError::SslError>& list : errors) {
        QStringList items;
        for (QSslError::SslError error : list)
            items.append(QString::number(int(error)));
        lines.append(items.join(QLatin1Char('\t')));
    }
    return lines.join(QLatin1Char('\n'));
}
