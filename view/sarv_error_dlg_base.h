#ifndef ORVEL_VIEW_SARV_ERROR_DLG_BASE_H
#define ORVEL_VIEW_SARV_ERROR_DLG_BASE_H

#include <QDialog>

class QDialogButtonBox;
class QFrame;
class QGridLayout;
class QLabel;
class QTextBrowser;

// The widgets of the script error dialog, laid out in one column: the page address, the
// collected errors, a rule and the buttons.
class Ui_SarvErrorDlgBase {
public:
    QGridLayout* gridLayout = nullptr;
    QLabel* _url = nullptr;
    QTextBrowser* _errorText = nullptr;
    QFrame* line1 = nullptr;
    QDialogButtonBox* _buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

namespace Ui {
class SarvErrorDlgBase : public Ui_SarvErrorDlgBase { };
} // namespace Ui

#endif
