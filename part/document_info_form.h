#ifndef ORVEL_PART_DOCUMENT_INFO_FORM_H
#define ORVEL_PART_DOCUMENT_INFO_FORM_H

// The form of the page-information dialog: the page's general facts and its HTTP headers. The
// dialog fills in the values; the form holds the widgets and their texts.

class QGroupBox;
class QLabel;
class QTreeWidget;
class QWidget;

namespace orvel {

class DocumentInfoForm {
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QGroupBox* generalGroup = nullptr;
    QLabel* urlLabel = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* lastModifiedLabel = nullptr;
    QLabel* encodingLabel = nullptr;
    QLabel* renderModeLabel = nullptr;
    // Beside the rendering mode: the dialog's own remark, empty until it has one.
    QLabel* noteLabel = nullptr;
    QLabel* urlValue = nullptr;
    QLabel* titleValue = nullptr;
    QLabel* lastModifiedValue = nullptr;
    QLabel* encodingValue = nullptr;
    QLabel* renderModeValue = nullptr;
    QGroupBox* headersGroup = nullptr;
    QTreeWidget* headersTree = nullptr;
};

} // namespace orvel

#endif
