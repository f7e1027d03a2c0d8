#ifndef ORVEL_VIEW_SARV_ERROR_DLG_H
#define ORVEL_VIEW_SARV_ERROR_DLG_H

#include "view/sarv_error_dlg_base.h"

#include <QDialog>

// Collects the script errors of one page for the user to read. Closing only hides it: the
// errors stay until the user clears them.
class SarvErrorDlg : public QDialog, public Ui_SarvErrorDlgBase {
    Q_OBJECT
public:
    explicit SarvErrorDlg(QWidget* parent = nullptr);
    ~SarvErrorDlg() override;

    // Appends one error as a paragraph of its own, shown as plain text.
    void addError(const QString& text);
    // The heading: the address of the page whose errors these are.
    void setURL(const QString& text);

    // Where the help text sends reports of faults in the engine itself.
    static const char* const issueTrackerAddress;

public Q_SLOTS:
    void clear();
};

#endif
