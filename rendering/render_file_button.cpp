/*
 * Keeps a file input's value and its path field in step and reports changes to the page.
 * refreshFromElement copies the element's value into the field, and slotTextChanged carries edits
 * back. A change event goes out when a file is picked, or when commitChange finds the field's
 * modified flag set. The widget is fetched through requester and checked for null at each use.
 */
#include "rendering/render_file_button.h"

#include "forms/html_form_element_impl.h"
#include "forms/html_input_element_impl.h"
#include "platform/zcompletion/zline_edit.h"
#include "rendering/render_line_edit.h"
#include "style/render_style.h"

#include <QStandardPaths>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderFileButton);

FileButtonWidget::FileButtonWidget(QWidget* parent)
    : ZUrlRequester(parent)
{
}

FileButtonWidget::~FileButtonWidget() = default;

RenderFileButton::RenderFileButton(DOM::HTMLInputElementImpl* element)
    : RenderFormElement(element, "RenderFileButton")
{
    auto* widget = new FileButtonWidget(widgetParent());
    widget->widgetState()->setOffscreen(true);
    // A single file, which must exist.
    widget->setMode(ZFile::Modes(9));
    widget->lineEdit()->setCompletionBox(new CompletionWidget(widget));
    widget->setStartDir(QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    connect(widget->lineEdit(), &QLineEdit::returnPressed, this, &RenderFileButton::slotReturnPressed);
    connect(widget->lineEdit(), &QLineEdit::textChanged, this, &RenderFileButton::slotTextChanged);
    connect(widget, &ZUrlRequester::urlSelected, this, &RenderFileButton::slotUrlSelected);
    installWidget(widget);
}

RenderFileButton::~RenderFileButton() = default;

FileButtonWidget* RenderFileButton::requester() const
{
    return qobject_cast<FileButtonWidget*>(hostedWidget());
}

DOM::HTMLInputElementImpl* RenderFileButton::inputElement() const
{
    // The cast relies on the constructor, which takes nothing but an input element.
    return static_cast<DOM::HTMLInputElementImpl*>(node());
}

void RenderFileButton::refreshFromElement()
{
    if (FileButtonWidget* widget = requester()) {
        ZLineEdit* edit = widget->lineEdit();
        // Otherwise setText would emit textChanged and slotTextChanged would write the value back
        // as if the user had edited it. The previous blocking state is restored afterwards, not
        // simply switched off.
        const bool blocked = edit->blockSignals(true);
        edit->setText(inputElement()->value().string());
        edit->blockSignals(blocked);
        edit->setModified(false);
    }
    RenderFormElement::refreshFromElement();
}

void RenderFileButton::slotTextChanged(const QString&)
{
    if (FileButtonWidget* widget = requester())
        inputElement()->setValueFromWidget(DOM::DOMString(widget->url().toDisplayString(QUrl::PreferLocalFile)));
}

void RenderFileButton::slotUrlSelected()
{
    inputElement()->dispatchChangeEvent();
}

void RenderFileButton::commitChange()
{
    FileButtonWidget* widget = requester();
    ZLineEdit* edit = widget ? widget->lineEdit() : nullptr;
    if (!edit || !edit->isModified())
        return;
    inputElement()->dispatchChangeEvent();
    // Handlers of the change event can remove the widget, so it is looked up again instead of
    // using the earlier pointer.
    if (FileButtonWidget* still = requester())
        still->lineEdit()->setModified(false);
}

void RenderFileButton::slotReturnPressed()
{
    FileButtonWidget* widget = requester();
    if (!widget)
        return;
    ZCompletionBox* box = widget->lineEdit()->completionBox(false);
    // Return on a chosen completion just closes the list; nothing is committed or submitted.
    if (box && box->isVisible() && box->currentRow() >= 0) {
        box->hide();
        return;
    }
    // The change event and the submit can run page script that drops this object; the reference
    // keeps it alive until the last line.
    ref();
    commitChange();
    if (!isAnonymous()) {
        if (DOM::HTMLFormElementImpl* form = inputElement()->form())
            form->submitByEnterKey();
    }
    deref();
}

void RenderFileButton::computeMinMaxWidths()
{
    if (FileButtonWidget* widget = requester()) {
        ZLineEdit* edit = widget->lineEdit();
        const QSize text = lineEditIntrinsicSize(edit, styleFont(style()), inputElement()->size());
        const QSize whole = widget->minimumSizeHint();
        const QSize field = edit->minimumSizeHint();
        // The width is the text's plus what the widget needs beyond its field: 150 + 200 - 120 =
        // 230.
        setNaturalSize(
            text.width() + whole.width() - field.width(), qMax(text.height(), whole.height() - field.height()));
    }
    RenderFormElement::computeMinMaxWidths();
}

int RenderFileButton::baselinePosition(bool firstLine) const
{
    const QFontMetrics metrics(styleFont(lineStyleOf(this, firstLine)));
    const int top = paddingTop();
    const int bottom = paddingBottom();
    const int t = borderTopWidth();
    const int b = borderBottomWidth();
    // The baseline lies half an ascent below the middle of the content area, less 2. With ascent
    // 12, height 24, borders of 2 and no margin or padding: 2 + 6 + 10 - 2 = 16.
    return qint16(marginTop() + top + t + metrics.ascent() / 2 + (boxHeight() - t - b - top - bottom + 1) / 2 - 2);
}

void RenderFileButton::selectAll()
{
    if (FileButtonWidget* widget = requester())
        widget->lineEdit()->selectAll();
}

} // namespace orvel
