/*
 * Builds the widgets of the page-information form in code and gives them their translated texts.
 * Creation and texts are separate steps: setupUi() makes every widget and ends with
 * retranslateUi(), which can run again later without building anything.
 */
#include "part/document_info_form.h"

#include "platform/zi18n/zi18n.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvel {

namespace {

QLabel* valueLabel(QWidget* parent)
{
    // Selectable text lets the user copy a value, and wrapping keeps a long URL from widening the
    // dialog.
    auto* label = new QLabel(parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

} // namespace

void DocumentInfoForm::setupUi(QWidget* form)
{
    auto* layout = new QVBoxLayout(form);

    generalGroup = new QGroupBox(form);
    auto* general = new QFormLayout(generalGroup);
    // Takes the pointers by reference, so each call fills two members of the form. Rows appear in
    // the order of the calls.
    const auto row = [&](QLabel*& label, QLabel*& value) {
        label = new QLabel(generalGroup);
        value = valueLabel(generalGroup);
        general->addRow(label, value);
    };
    row(urlLabel, urlValue);
    row(titleLabel, titleValue);
    row(lastModifiedLabel, lastModifiedValue);
    row(encodingLabel, encodingValue);
    row(renderModeLabel, renderModeValue);
    noteLabel = new QLabel(generalGroup);
    // A row with a single widget spans both the label and the value column.
    general->addRow(noteLabel);
    layout->addWidget(generalGroup);

    headersGroup = new QGroupBox(form);
    auto* headers = new QVBoxLayout(headersGroup);
    headersTree = new QTreeWidget(headersGroup);
    headersTree->setColumnCount(2);
    headersTree->setRootIsDecorated(false);
    headers->addWidget(headersTree);
    // The stretch of 1 gives spare height to the headers, as the general group has none.
    layout->addWidget(headersGroup, 1);

    // Must come last, because it dereferences the labels, groups and tree created above.
    retranslateUi(form);
}

void DocumentInfoForm::retranslateUi(QWidget* form)
{
    // The value labels are left alone, so a second call keeps the values filled in; the note,
    // however, is cleared each time.
    form->setWindowTitle(zi18n("Document Information"));
    generalGroup->setTitle(zi18nc("@title:group Document information", "General"));
    urlLabel->setText(zi18n("URL:"));
    titleLabel->setText(zi18n("Title:"));
    lastModifiedLabel->setText(zi18n("Last modified:"));
    encodingLabel->setText(zi18n("Document encoding:"));
    renderModeLabel->setText(zi18n("Rendering mode:"));
    // An empty text is not a message: it stays empty instead of going through the catalog.
    noteLabel->setText(QString());
    headersGroup->setTitle(zi18n("HTTP Headers"));
    headersTree->setHeaderLabels({zi18n("Property"), zi18n("Value")});
}

} // namespace orvel
