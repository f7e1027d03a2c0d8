#ifndef ORVEL_VIEW_ORVEL_PRINT_SETTINGS_H
#define ORVEL_VIEW_ORVEL_PRINT_SETTINGS_H

// The page the view adds to the print dialog. Nothing of it is remembered: every print starts with
// all three options on.

#include <QWidget>

class QCheckBox;

class OrvelPrintSettings : public QWidget {
    Q_OBJECT
public:
    explicit OrvelPrintSettings(QWidget* parent = nullptr);
    ~OrvelPrintSettings() override;

    // Black text, no backgrounds.
    bool friendlyModeChecked() const;
    bool printImagesChecked() const;
    // The date, URL and page number line at the top of each page.
    bool printHeaderChecked() const;

private:
    QCheckBox* m_friendlyMode;
    QCheckBox* m_printImages;
    QCheckBox* m_printHeader;
};

#endif
