#ifndef ORVEL_RENDERING_RENDER_FORM_BUTTONS_H
#define ORVEL_RENDERING_RENDER_FORM_BUTTONS_H

#include "rendering/render_form.h"
#include "view/orvel_widget.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace DOM {
class HTMLInputElementImpl;
} // namespace DOM

namespace orvel {

// The widgets of the button controls: Qt's buttons that the engine parks offscreen and paints.
class CheckBoxWidget : public QCheckBox, public OrvelWidget {
    Q_OBJECT
public:
    explicit CheckBoxWidget(QWidget* parent);
};

class RadioButtonWidget : public QRadioButton, public OrvelWidget {
    Q_OBJECT
public:
    explicit RadioButtonWidget(QWidget* parent);
};

class PushButtonWidget : public QPushButton, public OrvelWidget {
    Q_OBJECT
public:
    explicit PushButtonWidget(QWidget* parent);
};

// The common base of check boxes, radio buttons and push buttons. The element handles the click;
// the render object only mirrors the element's state in its widget.
class RenderButton : public RenderFormElement {
    Q_OBJECT
public:
    explicit RenderButton(DOM::HTMLInputElementImpl* element, const char* className = "RenderButton");

    // Form-control layout, then whether a line height of at least the widget's height hides the
    // text (a common way of showing only a background image on a button).
    void layout() override;
    int baselinePosition(bool firstLine) const override;
    bool isButtonControl() const override { return true; }
    bool hidesText() const override { return m_textHidden; }
    virtual bool textHidden() const { return m_textHidden; }

    DOM::HTMLInputElementImpl* inputElement() const;

protected:
    // The baseline of a button whose label sits centred in its box, lifted by k pixels.
    int buttonBaseline(bool firstLine, int k) const;
    // Check boxes and radio buttons: the widget takes the element's checked state without
    // sending it back (only when it differs, with onlyWhenDifferent).
    void checkWidgetFromElement(bool onlyWhenDifferent);
    // The natural size from the style's indicator metrics, clamped, then the replaced widths.
    void computeIndicatorWidths(QStyle::PixelMetric width, QStyle::PixelMetric height, int maxHeight);

    bool m_textHidden = false;
    // The widget's checked state is being set from the element; its signal is not sent back.
    bool m_updatingWidget = false;
};

class RenderCheckBox : public RenderButton {
    Q_OBJECT
public:
    explicit RenderCheckBox(DOM::HTMLInputElementImpl* element);

    void refreshFromElement() override;
    // Only focus and hover reach the widget; clicks and keys belong to the element.
    bool handleDomEvent(DOM::EventImpl* event) override;
    bool widgetAppliesPadding() const override { return false; }
    void computeMinMaxWidths() override;

public Q_SLOTS:
    virtual void slotStateChanged(int state);
};

class RenderRadioButton : public RenderButton {
    Q_OBJECT
public:
    explicit RenderRadioButton(DOM::HTMLInputElementImpl* element);

    void refreshFromElement() override;
    bool handleDomEvent(DOM::EventImpl* event) override;
    bool widgetAppliesPadding() const override { return false; }
    void computeMinMaxWidths() override;

public Q_SLOTS:
    // The radio widget never changes its state by itself; the element keeps the group.
    virtual void slotToggled(bool on);
};

// Submit buttons, and through their subclasses reset and plain push buttons.
class RenderSubmitButton : public RenderButton {
    Q_OBJECT
public:
    explicit RenderSubmitButton(DOM::HTMLInputElementImpl* element, const char* className = "RenderSubmitButton");

    void setStyle(RenderStyle* style) override;
    void refreshFromElement() override;
    bool acceptsCssBorders() const override { return true; }
    void computeMinMaxWidths() override;
    int baselinePosition(bool firstLine) const override;
    // The CSS paddings and the flat border of the CSS look go to the widget as a style sheet.
    void applyPaddingToWidget() override;

    // The element's caption, trimmed, with every "&" doubled so that it forms no mnemonic.
    QString buttonLabel() const;
    PushButtonWidget* pushButton() const;
};

class RenderResetButton : public RenderSubmitButton {
    Q_OBJECT
public:
    explicit RenderResetButton(DOM::HTMLInputElementImpl* element);
};

// A plain push button reads as a submit button in the render tree.
class RenderPushButton : public RenderSubmitButton {
    Q_OBJECT
public:
    explicit RenderPushButton(DOM::HTMLInputElementImpl* element);
};

} // namespace orvel

#endif
