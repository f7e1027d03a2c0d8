/*
 * Builds a dialog that gathers script error messages under a heading. The constructor has setupUi
 * create the widgets as children of the dialog, which then owns them, and wires up the buttons
 * afterwards. From then on addError, setURL and clear act directly on those widgets, which hold
 * the only state kept here.
 */
#include "view/sarv_error_dlg.h"

#include "platform/zi18n/zi18n.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

// Decoded as Latin-1 when the help text is put together, so it must keep to that character set.
const char* const SarvErrorDlg::issueTrackerAddress = "https://bugs.orvel.org/";

void Ui_SarvErrorDlgBase::setupUi(QDialog* dialog)
{
    // A name given before setupUi runs is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("SarvErrorDlgBase"));
    dialog->resize(600, 484);

    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);

    _url = new QLabel(dialog);
    _url->setObjectName(QStringLiteral("_url"));
    gridLayout->addWidget(_url, 0, 0);

    _errorText = new QTextBrowser(dialog);
    _errorText->setObjectName(QStringLiteral("_errorText"));
    _errorText->setAcceptRichText(false);
    QSizePolicy expanding(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The other rows have no stretch, so extra height goes to the error text.
    expanding.setVerticalStretch(1);
    _errorText->setSizePolicy(expanding);
    gridLayout->addWidget(_errorText, 1, 0);

    line1 = new QFrame(dialog);
    line1->setObjectName(QStringLiteral("line1"));
    line1->setFrameShape(QFrame::HLine);
    line1->setFrameShadow(QFrame::Sunken);
    gridLayout->addWidget(line1, 2, 0);

    _buttonBox = new QDialogButtonBox(dialog);
    _buttonBox->setObjectName(QStringLiteral("_buttonBox"));
    _buttonBox->setStandardButtons(QDialogButtonBox::Close);
    gridLayout->addWidget(_buttonBox, 3, 0);

    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_SarvErrorDlgBase::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(zi18n("JavaScript Errors"));
    // The address stands between two separately translated pieces, so translators cannot alter it,
    // nor move it within the sentence.
    dialog->setWhatsThis(
        zi18n("This dialog provides you with notification and details of scripting errors that occur on web pages.  "
              "In many cases it is due to an error in the web site as designed by its author.  In other cases it is "
              "the result of a programming error in Brovan.  If you suspect the former, please contact the webmaster "
              "of the site in question.  Conversely if you suspect an error in Brovan, please file a bug report at ")
        + QLatin1String(SarvErrorDlg::issueTrackerAddress)
        + zi18n(".  A test case which illustrates the problem will be appreciated."));
}

SarvErrorDlg::SarvErrorDlg(QWidget* parent)
    : QDialog(parent)
{
    // Must come first: _buttonBox and _errorText are null until it has run.
    setupUi(this);
    // ActionRole neither accepts nor rejects, so clearing leaves the dialog open.
    QPushButton* clearButton = _buttonBox->addButton(zi18n("C&lear"), QDialogButtonBox::ActionRole);
    clearButton->setIcon(QIcon::fromTheme(QStringLiteral("edit-clear-locationbar-ltr")));
    connect(clearButton, &QPushButton::clicked, this, &SarvErrorDlg::clear);
    // The standard Close button has the reject role, so pressing it arrives here.
    connect(_buttonBox, &QDialogButtonBox::rejected, this, &QWidget::hide);
    _errorText->setAcceptRichText(false);
}

SarvErrorDlg::~SarvErrorDlg() = default;

void SarvErrorDlg::addError(const QString& text)
{
    _errorText->append(text);
}

// Replaces the heading only; errors already collected stay listed beneath the new one.
void SarvErrorDlg::setURL(const QString& text)
{
    _url->setText(text);
}

// The heading is left as it was.
void SarvErrorDlg::clear()
{
    _errorText->clear();
    _errorText->setAcceptRichText(false);
}
