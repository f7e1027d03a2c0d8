/*
 * Mirrors the state of HTML button inputs in Qt button widgets and computes their sizes and
 * baselines. Element changes arrive through refreshFromElement, which updates the check mark or
 * the label before the shared form-control refresh. In the other direction only the check box
 * reports to the element, and m_updatingWidget stops it from echoing a change that came from
 * there. Push buttons carry their CSS padding and flat border in a style sheet, written by
 * applyPaddingToWidget and adjusted in setStyle.
 */
#include "rendering/render_form_buttons.h"

#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "forms/html_input_element_impl.h"
#include "rendering/render_arena.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyleOptionButton>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderCheckBox);
ORVEL_ARENA_CLASS_FITS(RenderRadioButton);
ORVEL_ARENA_CLASS_FITS(RenderSubmitButton);
ORVEL_ARENA_CLASS_FITS(RenderResetButton);
ORVEL_ARENA_CLASS_FITS(RenderPushButton);

namespace {

// This exact text is appended, searched for and removed by RenderSubmitButton, so every use has to
// go through this constant or the rule would be doubled or left behind.
const QString flatBorderSheet = QStringLiteral("QPushButton{border:none}");

// Sets a style sheet without losing the palette the style gave the widget.
void setSheetKeepingPalette(QWidget* widget, const QString& sheet)
{
    const QPalette palette = widget->palette();
    widget->setStyleSheet(sheet);
    widget->setPalette(palette);
}

// Focus and hover reach a check box or radio widget; clicks and keys stay with the element.
bool forwardedToIndicator(const DOM::EventImpl* event)
{
    const quint16 id = event ? event->id() : quint16(0xFFFF);
    return id == DOM::DOMFOCUSIN_EVENT || id == DOM::DOMFOCUSOUT_EVENT || id == DOM::MOUSEOVER_EVENT
        || id == DOM::MOUSEMOVE_EVENT || id == DOM::MOUSEOUT_EVENT;
}

} // namespace

// Widgets.

CheckBoxWidget::CheckBoxWidget(QWidget* parent)
    : QCheckBox(parent)
{
    widgetState()->setOffscreen(true);
}

RadioButtonWidget::RadioButtonWidget(QWidget* parent)
    : QRadioButton(parent)
{
    widgetState()->setOffscreen(true);
}

PushButtonWidget::PushButtonWidget(QWidget* parent)
    : QPushButton(parent)
{
    widgetState()->setOffscreen(true);
}

// RenderButton

RenderButton::RenderButton(DOM::HTMLInputElementImpl* element, const char* className)
    : RenderFormElement(element, className)
{
}

DOM::HTMLInputElementImpl* RenderButton::inputElement() const
{
    return static_cast<DOM::HTMLInputElementImpl*>(node());
}

void RenderButton::layout()
{
    RenderFormElement::layout();
    const RenderStyle* s = style();
    const QWidget* widget = hostedWidget();
    bool hidden = false;
    // Text can be hidden only when the style sets a height; with an automatic height the flag
    // falls back to false.
    if (s && !s->height().isAuto() && widget) {
        const Length lh = s->lineHeight();
        // Stays 0 for any line height that is neither fixed nor a non-negative percentage, which
        // keeps the text visible in a widget of some height. A fixed line height of 40 on a widget
        // 30 high hides the text, one of 20 does not.
        int height = 0;
        if (lh.isFixed())
            height = lh.value();
        else if (lh.isPercent() && lh.value() >= 0)
            height = int(qint64(lh.value()) * blockContainerWidth() / 12800);
        // "normal" is kept as a negative percentage; taken as a length it would hide the text of
        // every button that has a height, so it counts as 0.
        hidden = qAbs(height) >= widget->height();
    }
    // The flag is stored before the refresh, so that the refresh sees the new value through
    // hidesText. Refreshing only on a change spares every other layout pass the extra work.
    if (hidden != m_textHidden) {
        m_textHidden = hidden;
        // The palette draws the text transparent or visible again.
        refreshFromElement();
    }
}

int RenderButton::buttonBaseline(bool firstLine, int k) const
{
    const RenderStyle* s = style();
    // The first-line style replaces the normal one only when it actually exists; otherwise the
    // button's own font is measured.
    if (firstLine && flag(HasFirstLineStyle) && s && s->findPseudoStyle(FirstLine))
        s = s->findPseudoStyle(FirstLine);
    const int ascent = s ? QFontMetrics(styleFont(s)).ascent() : 0;
    const int top = cssPaddingTop();
    // Half the ascent is added to the middle of the area between the paddings. With margin 2,
    // paddings 4 and 4, ascent 12, box height 30 and k = 1 this is 2 + 4 + 6 + 11 - 1 = 22.
    return qint16(marginTop() + top + ascent / 2 + (boxHeight() - top - cssPaddingBottom() + 1) / 2 - k);
}

int RenderButton::baselinePosition(bool firstLine) const
{
    return buttonBaseline(firstLine, 1);
}

void RenderButton::checkWidgetFromElement(bool onlyWhenDifferent)
{
    auto* button = qobject_cast<QAbstractButton*>(hostedWidget());
    DOM::HTMLInputElementImpl* e = inputElement();
    if (!button || !e || (onlyWhenDifferent && button->isChecked() == e->checked()))
        return;
    // The widget emits its change signal inside setChecked, so the flag has to be up around
    // exactly this call; slotStateChanged would otherwise write the state back to the element.
    m_updatingWidget = true;
    button->setChecked(e->checked());
    m_updatingWidget = false;
}

void RenderButton::computeIndicatorWidths(QStyle::PixelMetric width, QStyle::PixelMetric height, int maxHeight)
{
    const QWidget* widget = hostedWidget();
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The width is held between 14 and 22 and the height between 12 and maxHeight, whatever the
    // style reports: a width metric of 13 becomes 14, one of 25 becomes 22. It is set before the
    // base computes the widths.
    setNaturalSize(qBound(14, style->pixelMetric(width, nullptr, nullptr), 22),
        qBound(12, style->pixelMetric(height, nullptr, nullptr), maxHeight));
    RenderFormElement::computeMinMaxWidths();
}

// Check boxes.

RenderCheckBox::RenderCheckBox(DOM::HTMLInputElementImpl* element)
    : RenderButton(element, "RenderCheckBox")
{
    auto* box = new CheckBoxWidget(widgetParent());
    box->setMouseTracking(true);
    installWidget(box);
    // The initial state is set before the signal is connected, so creating the control sends
    // nothing back to the element.
    box->setChecked(element && element->checked());
    connect(box, &QCheckBox::stateChanged, this, &RenderCheckBox::slotStateChanged);
}

void RenderCheckBox::refreshFromElement()
{
    checkWidgetFromElement(true);
    RenderFormElement::refreshFromElement();
}

bool RenderCheckBox::handleDomEvent(DOM::EventImpl* event)
{
    // Anything but focus and hover returns false without reaching the base handler.
    return forwardedToIndicator(event) && RenderFormElement::handleDomEvent(event);
}

void RenderCheckBox::computeMinMaxWidths()
{
    computeIndicatorWidths(QStyle::PM_IndicatorWidth, QStyle::PM_IndicatorHeight, 22);
}

void RenderCheckBox::slotStateChanged(int state)
{
    if (m_updatingWidget)
        return;
    // A partially checked state counts as unchecked for the element.
    if (DOM::HTMLInputElementImpl* e = inputElement())
        e->setChecked(state == Qt::Checked, false);
}

// Radio buttons.

RenderRadioButton::RenderRadioButton(DOM::HTMLInputElementImpl* element)
    : RenderButton(element, "RenderRadioButton")
{
    auto* radio = new RadioButtonWidget(widgetParent());
    radio->setMouseTracking(true);
    // The element keeps its group exclusive.
    radio->setAutoExclusive(false);
    installWidget(radio);
    radio->setChecked(element && element->checked());
    connect(radio, &QRadioButton::toggled, this, &RenderRadioButton::slotToggled);
}

void RenderRadioButton::refreshFromElement()
{
    // Sets the state on every refresh without comparing first; QAbstractButton ignores a value it
    // already has.
    checkWidgetFromElement(false);
    RenderFormElement::refreshFromElement();
}

bool RenderRadioButton::handleDomEvent(DOM::EventImpl* event)
{
    return forwardedToIndicator(event) && RenderFormElement::handleDomEvent(event);
}

void RenderRadioButton::computeMinMaxWidths()
{
    computeIndicatorWidths(QStyle::PM_ExclusiveIndicatorWidth, QStyle::PM_ExclusiveIndicatorHeight, 20);
}

// Nothing is sent back: the setChecked call of a refresh ends up here too, and the element already
// holds that state.
void RenderRadioButton::slotToggled(bool) { }

// Push buttons.

RenderSubmitButton::RenderSubmitButton(DOM::HTMLInputElementImpl* element, const char* className)
    : RenderButton(element, className)
{
    auto* button = new PushButtonWidget(widgetParent());
    installWidget(button);
    button->setMouseTracking(true);
    // Both are switched off so that the widget does not act as the default button of a surrounding
    // dialog when Enter is pressed.
    button->setDefault(false);
    button->setAutoDefault(false);
}

PushButtonWidget* RenderSubmitButton::pushButton() const
{
    return qobject_cast<PushButtonWidget*>(hostedWidget());
}

QString RenderSubmitButton::buttonLabel() const
{
    DOM::HTMLInputElementImpl* e = inputElement();
    QString label = e ? e->buttonText().string().trimmed() : QString();
    // "Save & Exit" becomes "Save && Exit", which Qt draws with a single ampersand.
    label.replace(QLatin1Char('&'), QLatin1String("&&"));
    return label;
}

void RenderSubmitButton::computeMinMaxWidths()
{
    PushButtonWidget* button = pushButton();
    if (!button || !style()) {
        RenderFormElement::computeMinMaxWidths();
        return;
    }
    const QString label = buttonLabel();
    // Text and font go to the widget first, because the measurements below read its font metrics.
    button->setText(label);
    button->setFont(styleFont(style()));

    // An empty label is measured as one letter, so the button keeps a line's height and some
    // width.
    const QString measured = label.isEmpty() ? QStringLiteral("X") : label;
    const QSize textSize = button->fontMetrics().size(Qt::TextShowMnemonic, measured);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = measured;
    const QStyle* widgetStyle = button->style();
    const QSize styleSize = widgetStyle->sizeFromContents(QStyle::CT_PushButton, &option, textSize, button);
    const QSize strut = QApplication::globalStrut();
    const int margin = widgetStyle->pixelMetric(QStyle::PM_ButtonMargin, nullptr, nullptr);
    const int frame = widgetStyle->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, nullptr);

    // In the native look the style's height covers the whole button, so the CSS paddings are taken
    // off; the base call at the end runs with the padding accessors switched on. In the CSS look
    // the text height alone counts.
    const int height = isNativeLook() ? qMax(styleSize.height(), strut.height()) - cssPaddingTop() - cssPaddingBottom()
                                      : textSize.height();
    // Some room around the text, of which the CSS paddings take their share.
    int width = margin + 2 * frame + textSize.width();
    // The room is 30 percent of the width less the side paddings. A width of 60 gives 78 - 60 =
    // 18; paddings of 4 and 4 leave 10, for a width of 70, while paddings of 10 and 10 leave none
    // and the width stays 60.
    const int extra = width * 13 / 10 - width - cssPaddingLeft() - cssPaddingRight();
    width += qMax(extra, 0);

    setNaturalSize(qMax(width, strut.width()), qMax(height, strut.height()));
    RenderFormElement::computeMinMaxWidths();
}

void RenderSubmitButton::refreshFromElement()
{
    if (PushButtonWidget* button = pushButton()) {
        const QString label = buttonLabel();
        // Both sides hold the doubled ampersands, so an unchanged caption compares equal and
        // causes no new layout.
        if (label != button->text()) {
            button->setText(label);
            markWidthBoundsStale();
            markNeedsLayout(true);
        }
    }
    RenderFormElement::refreshFromElement();
}

void RenderSubmitButton::applyPaddingToWidget()
{
    QWidget* button = hostedWidget();
    if (!widgetAppliesPadding() || !button)
        return;
    const int left = cssPaddingLeft();
    const int right = cssPaddingRight();
    const int top = cssPaddingTop();
    const int bottom = cssPaddingBottom();
    const bool cssLook = !isNativeLook();
    // Stays empty for a native button without padding, and setting the empty sheet then removes
    // whatever an earlier style left on the widget.
    QString sheet;
    if (left || right || top || bottom) {
        sheet = QStringLiteral("QPushButton{padding-left:%1px; padding-right:%2px; padding-top:%3px; "
                               "padding-bottom:%4px}")
                    .arg(left)
                    .arg(right)
                    .arg(top)
                    .arg(bottom);
        if (cssLook)
            sheet += flatBorderSheet;
    } else if (cssLook) {
        sheet = flatBorderSheet;
    }
    setSheetKeepingPalette(button, sheet);
}

void RenderSubmitButton::setStyle(RenderStyle* newStyle)
{
    // The base call already runs applyPaddingToWidget, which rewrites the whole sheet; the steps
    // below start from that result and only bring the flat border in line with the look.
    RenderFormElement::setStyle(newStyle);
    QWidget* button = hostedWidget();
    if (!button || !style())
        return;
    QString sheet = button->styleSheet();
    if (!isNativeLook()) {
        if (!sheet.contains(flatBorderSheet))
            setSheetKeepingPalette(button, sheet + flatBorderSheet);
    } else {
        sheet.remove(flatBorderSheet);
        setSheetKeepingPalette(button, sheet);
    }
}

int RenderSubmitButton::baselinePosition(bool firstLine) const
{
    // Sits one pixel higher than the baseline of the other buttons, which pass 1.
    return buttonBaseline(firstLine, 2);
}

RenderResetButton::RenderResetButton(DOM::HTMLInputElementImpl* element)
    : RenderSubmitButton(element, "RenderResetButton")
{
}

RenderPushButton::RenderPushButton(DOM::HTMLInputElementImpl* element)
    : RenderSubmitButton(element, "RenderSubmitButton")
{
}

} // namespace orvel
