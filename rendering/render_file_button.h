#ifndef ORVEL_RENDERING_RENDER_FILE_BUTTON_H
#define ORVEL_RENDERING_RENDER_FILE_BUTTON_H

#include "platform/rulo/zurl_requester.h"
#include "rendering/render_form.h"
#include "view/orvel_widget.h"

namespace DOM {
class HTMLInputElementImpl;
}

namespace orvel {

// The path field with its browse button of a file input.
class FileButtonWidget : public ZUrlRequester, public OrvelWidget {
    Q_OBJECT
public:
    explicit FileButtonWidget(QWidget* parent);
    ~FileButtonWidget() override;
};

// A file input: sized like a line edit plus the browse button, and always in the native look.
class RenderFileButton : public RenderFormElement {
    Q_OBJECT
public:
    explicit RenderFileButton(DOM::HTMLInputElementImpl* element);
    ~RenderFileButton() override;

    void refreshFromElement() override;
    void commitChange() override;
    // The page's focus left the control: its widget, parked out of sight, never had Qt's focus.
    void deactivateOrvelWidget() override { commitChange(); }
    bool widgetAppliesPadding() const override { return false; }
    // Scripts cannot type a path into the field: the page must never choose what is uploaded.
    bool acceptsScriptKeyEvents() const override { return false; }
    void computeMinMaxWidths() override;
    int baselinePosition(bool firstLine) const override;
    bool canHoldCaret() const override { return true; }

    void selectAll();

    FileButtonWidget* requester() const;
    DOM::HTMLInputElementImpl* inputElement() const;

public Q_SLOTS:
    void slotReturnPressed();
    void slotTextChanged(const QString& text);
    void slotUrlSelected();
};

} // namespace orvel

#endif
