// Check boxes, radio buttons and push buttons: their sizes from the widget style, labels,
// baselines, the padding style sheet, text hidden by tall line heights, and the element and the
// widget kept in step.

#include "render_fixture.h"

#include "core/document_impl.h"
#include "core/dom_event.h"
#include "core/event_impl.h"
#include "core/event_listener.h"
#include "core/event_name_ref.h"
#include "core/key_event_impl.h"
#include "forms/html_input_element_impl.h"
#include "rendering/render_form_buttons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QtTest>

using orvel::RenderButton;
using orvel::RenderSubmitButton;

namespace {

// The application style with the metrics the tests choose.
class MetricStyle : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the fusion style made here. Naming that base keeps the
    // metrics not overridden below independent of the platform's default style.
    MetricStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("fusion")))
    {
    }
    // Check boxes ask for the plain indicator metrics and radio buttons for the exclusive ones.
    // Both get the same two numbers here, so any size difference between them in the tests comes
    // from the control and not from the style. The fixed margin 6 and frame 2 feed the push button
    // widths.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_ExclusiveIndicatorWidth:
            return indicatorWidth;
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorHeight:
            return indicatorHeight;
        case PM_ButtonMargin:
            return 6;
        case PM_DefaultFrameWidth:
            return 2;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
    // Static, so a test can change the metrics without reaching the style object installed in the
    // application. They outlive a single test, so whoever changes them has to put 16 back.
    static inline int indicatorWidth = 16;
    static inline int indicatorHeight = 16;
};

// The cast is unchecked: the id must belong to an input element, or using the result is undefined
// behaviour.
DOM::HTMLInputElementImpl* input(const RenderPage& page, const QString& id)
{
    return static_cast<DOM::HTMLInputElementImpl*>(page.byId(id));
}

// Gives null when the element has no renderer or one of another class. Callers therefore check the
// result with QVERIFY, which leaves the test function on failure before the pointer is used.
template <class T> T* controlOf(const RenderPage& page, const QString& id)
{
    return dynamic_cast<T*>(page.rendererById(id));
}

// Counts whatever events it is registered for without looking at their type. One instance per
// element keeps the counts apart.
class CountingListener : public DOM::EventListener {
public:
    void handleEvent(DOM::Event&) override { ++count; }
    int count = 0;
};

// Replaces the whole style attribute, so declarations from an earlier inline style are gone unless
// css repeats them, while rules from the page's style sheet still apply. Styles are brought up to
// date before layout, so the new geometry is computed from the new values.
void restyle(RenderPage& page, const QString& id, const QString& css)
{
    int code = 0;
    page.byId(id)->setAttribute(DOM::DOMString("style"), DOM::DOMString(css), code);
    page.document->updateRendering();
    page.root()->layout();
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data, and QFETCH
// finds a column by its exact name and type. The tests build their own page and share no members;
// what they do share is the application style and its static metrics.
class FormButtonsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so pages are built with the chosen metrics in place. The
    // application takes ownership of the style.
    void initTestCase() { QApplication::setStyle(new MetricStyle); }
    // Runs after each test and each data row. Objects released with deleteLater() wait for an
    // event loop, which does not run between tests, so their deletion is forced here and nothing
    // lingers into the next page.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void indicatorSizes_data();
    void indicatorSizes();
    void pushButtonWidth_data();
    void pushButtonWidth();
    void pushButtonHeightInCssLook();
    void label_data();
    void label();
    void labelChangeRelayouts();
    void baseline_data();
    void baseline();
    void paddingStyleSheet_data();
    void paddingStyleSheet();
    void lookSwitchKeepsOneFlatBorder();
    void tallLineHeightHidesText_data();
    void tallLineHeightHidesText();
    void checkBoxFollowsElement();
    void widgetChangesReachElement();
    void radioFollowsElement();
    void onlyFocusAndHoverReachIndicators_data();
    void onlyFocusAndHoverReachIndicators();
    void pageOfButtons();
};

// The rows pin the limits on both sides. A metric of 60 is cut to 22, or to 20 for the height of a
// radio button, and metrics of 2 or 0 are raised to 14 wide and 12 high. Values in between, such
// as 16 by 15, pass through unchanged.
void FormButtonsTest::indicatorSizes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("metricWidth");
    QTest::addColumn<int>("metricHeight");
    QTest::addColumn<QSize>("size");
    QTest::newRow("check box, style size") << "checkbox" << 16 << 15 << QSize(16, 15);
    QTest::newRow("check box, huge indicator") << "checkbox" << 60 << 60 << QSize(22, 22);
    QTest::newRow("check box, tiny indicator") << "checkbox" << 2 << 2 << QSize(14, 12);
    QTest::newRow("radio, style size") << "radio" << 17 << 18 << QSize(17, 18);
    QTest::newRow("radio, huge indicator: at most 20 high") << "radio" << 60 << 60 << QSize(22, 20);
    QTest::newRow("radio, tiny indicator") << "radio" << 0 << 0 << QSize(14, 12);
}

void FormButtonsTest::indicatorSizes()
{
    QFETCH(QString, type);
    QFETCH(int, metricWidth);
    QFETCH(int, metricHeight);
    QFETCH(QSize, size);
    // Set before the page exists, because the control may read the metrics as soon as it is
    // created.
    MetricStyle::indicatorWidth = metricWidth;
    MetricStyle::indicatorHeight = metricHeight;
    RenderPage page(QStringLiteral("<input id=x type=%1>").arg(type), QStringLiteral("#x { padding: 2px 3px }"));
    auto* control = controlOf<RenderButton>(page, QStringLiteral("x"));
    QVERIFY(control);
    page.root()->layout();
    // Back to the shared default once layout is done. The baseline test counts on an indicator 16
    // high.
    MetricStyle::indicatorWidth = MetricStyle::indicatorHeight = 16;
    QCOMPARE(QSize(control->naturalWidth(), control->naturalHeight()), size);
    // The padding stays outside the indicator widget.
    QCOMPARE(control->boxWidth(), size.width() + 6);
    // Vertical padding is 2px on each side, horizontal 3px, hence 4 here and 6 for the width. A 16
    // by 15 indicator gives a 22 by 19 box.
    QCOMPARE(control->boxHeight(), size.height() + 4);
    QCOMPARE(control->hostedWidget()->size(), size);
}

// The widths fit (text + margin 6 + two frames of 2) * 1.3. Five glyphs give 50 + 10 = 60, and the
// 30% room adds 18, so 78. Horizontal padding is taken out of that room and never out of the 60: 4
// + 4 leaves 70, while 9 + 9 = 18 and 20 + 0 both leave 60.
void FormButtonsTest::pushButtonWidth_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("paddingLeft");
    QTest::addColumn<int>("paddingRight");
    QTest::addColumn<int>("width");
    // Test font at 10px: every glyph 10 wide. Margin 6 and frame 2 from the style.
    QTest::newRow("no padding: 30% room") << "XXXXX" << 0 << 0 << 78;
    QTest::newRow("padding takes its share of the room") << "XXXXX" << 4 << 4 << 70;
    QTest::newRow("padding uses up the room") << "XXXXX" << 9 << 9 << 60;
    QTest::newRow("padding beyond the room") << "XXXXX" << 20 << 0 << 60;
    // The text counts as one glyph: (10 + 10) * 1.3 = 26. An empty label thus still gives a button
    // with some width.
    QTest::newRow("empty label measured as X") << "" << 0 << 0 << 26;
    // The label holds the ampersand twice, yet only three glyphs are measured: (30 + 10) * 1.3 =
    // 52. Counting both ampersands would give 65.
    QTest::newRow("ampersand shown once") << "A&B" << 0 << 0 << 52;
}

void FormButtonsTest::pushButtonWidth()
{
    QFETCH(QString, value);
    QFETCH(int, paddingLeft);
    QFETCH(int, paddingRight);
    QFETCH(int, width);
    RenderPage page(QStringLiteral("<input id=b type=button>"),
        QStringLiteral("#b { font-size: 10px; padding: 0 %2px 0 %1px }").arg(paddingLeft).arg(paddingRight));
    // The value is set through the DOM and not written into the markup, so the HTML parser never
    // sees the bare ampersand.
    int code = 0;
    input(page, QStringLiteral("b"))->setAttribute(DOM::DOMString("value"), DOM::DOMString(value), code);
    page.document->updateRendering();
    auto* button = controlOf<RenderSubmitButton>(page, QStringLiteral("b"));
    QVERIFY(button);
    page.root()->layout();
    // The natural width leaves the CSS padding out. With 4 + 4 it is 70 and the box is 78 again,
    // so small paddings do not widen the box; only beyond 18 in total does it grow, as with 20 +
    // 0, where it is 60 + 20 = 80.
    QCOMPARE(button->naturalWidth(), width);
    // The box is the width plus the CSS paddings; the widget takes it all.
    QCOMPARE(button->boxWidth(), width + paddingLeft + paddingRight);
    QCOMPARE(button->hostedWidget()->width(), button->boxWidth());
}

void FormButtonsTest::pushButtonHeightInCssLook()
{
    // In the CSS look the button is as high as its text (the test font's line is 1 em).
    RenderPage page(QStringLiteral("<input id=b type=submit value=Go>"),
        QStringLiteral("#b { font-size: 10px; padding: 3px; border: none; background: none }"));
    auto* button = controlOf<RenderSubmitButton>(page, QStringLiteral("b"));
    QVERIFY(button);
    page.root()->layout();
    QVERIFY(!button->isNativeLook());
    QCOMPARE(button->naturalHeight(), 10);
    QCOMPARE(button->boxHeight(), 16);
}

// Only submit and reset fall back to a default text; a plain button without a value stays empty.
// The expected QString() compares equal to any empty string, null or not.
void FormButtonsTest::label_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("label");
    QTest::newRow("submit without value") << "<input id=b type=submit>"
                                          << "Submit";
    QTest::newRow("reset without value") << "<input id=b type=reset>"
                                         << "Reset";
    QTest::newRow("button without value") << "<input id=b type=button>" << QString();
    QTest::newRow("white space trimmed") << "<input id=b type=submit value='  Go on  '>"
                                         << "Go on";
    // Qt reads a single & in button text as the mark of a shortcut letter and draws && as one
    // ampersand, so the label has to double it.
    QTest::newRow("ampersand forms no mnemonic") << "<input id=b type=submit value='R&D'>"
                                                 << "R&&D";
}

void FormButtonsTest::label()
{
    QFETCH(QString, markup);
    QFETCH(QString, label);
    RenderPage page(markup);
    auto* button = controlOf<RenderSubmitButton>(page, QStringLiteral("b"));
    QVERIFY(button);
    page.root()->layout();
    QCOMPARE(button->buttonLabel(), label);
    auto* widget = qobject_cast<QPushButton*>(button->hostedWidget());
    QVERIFY(widget);
    QCOMPARE(widget->text(), label);
}

void FormButtonsTest::labelChangeRelayouts()
{
    RenderPage page(QStringLiteral("<input id=b type=submit value=Go>"), QStringLiteral("#b { font-size: 10px }"));
    auto* button = controlOf<RenderSubmitButton>(page, QStringLiteral("b"));
    QVERIFY(button);
    page.root()->layout();
    page.settle();
    const int before = button->boxWidth();
    // Refreshing with an unchanged label must not ask for layout. This also shows that the layout
    // flag is clear, so the check after the value change really proves that the new label set it.
    button->refreshFromElement();
    QVERIFY(!button->needsLayout());

    // Changing the value alone is not what the test relies on: the explicit refresh that follows
    // carries the new label to the widget and marks the layout dirty.
    input(page, QStringLiteral("b"))->setValue(DOM::DOMString("Go further"));
    button->refreshFromElement();
    QVERIFY(button->needsLayout());
    QCOMPARE(qobject_cast<QPushButton*>(button->hostedWidget())->text(), QStringLiteral("Go further"));
    page.root()->layout();
    QVERIFY(button->boxWidth() > before);
}

// The divisions are integer divisions, so (36 - 6 + 1) / 2 is 15 and the push button gives 4 + 8 +
// 15 - 2 = 25. For the indicators (22 - 6 + 1) / 2 is 8, which gives 4 + 8 + 8 - 1 = 19. The box
// height includes both paddings, which is why 6 is subtracted again.
void FormButtonsTest::baseline_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("baseline");
    // Font 20px (ascent 16), padding-top 4, bottom 2, box height 30 + 6 in the CSS look:
    // 4 + 16 / 2 + (36 - 6 + 1) / 2 - k.
    QTest::newRow("push button, k = 2") << "submit" << 25;
    // Check box box height: 16 + 6.
    QTest::newRow("check box, k = 1") << "checkbox" << 4 + 8 + (22 - 6 + 1) / 2 - 1;
    QTest::newRow("radio button, k = 1") << "radio" << 4 + 8 + (22 - 6 + 1) / 2 - 1;
}

void FormButtonsTest::baseline()
{
    QFETCH(QString, type);
    QFETCH(int, baseline);
    // Only the push button gets a fixed height. Check boxes and radio buttons keep the height of
    // their indicator, 16 from the style.
    const QString height = type == QLatin1String("submit") ? QStringLiteral("height: 30px;") : QString();
    RenderPage page(QStringLiteral("<input id=b type=%1>").arg(type),
        QStringLiteral("#b { font-size: 20px; padding: 4px 0 2px; border: none; background: none; %1 }").arg(height));
    auto* control = controlOf<RenderButton>(page, QStringLiteral("b"));
    QVERIFY(control);
    page.root()->layout();
    QCOMPARE(control->baselinePosition(false), baseline);
}

// CSS lists paddings as top, right, bottom, left, while the expected sheet names left, right, top,
// bottom; four different values expose any mix-up. Zero padding yields no padding rule at all, and
// the flat border rule comes after the padding rule. The strings are compared exactly, spaces
// included.
void FormButtonsTest::paddingStyleSheet_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("sheet");
    const QString native = QStringLiteral("border: 2px -orvel-native; background: yellow;");
    const QString flat = QStringLiteral("border: none; background: none;");
    QTest::newRow("default sheet: native look") << "padding: 0" << QString();
    QTest::newRow("native look, no padding") << native + "padding: 0" << QString();
    QTest::newRow("CSS look, no padding") << flat + "padding: 0"
                                          << "QPushButton{border:none}";
    QTest::newRow("native look, padding")
        << native + "padding: 1px 2px 3px 4px"
        << "QPushButton{padding-left:4px; padding-right:2px; padding-top:1px; padding-bottom:3px}";
    QTest::newRow("CSS look, padding") << flat + "padding: 1px 2px 3px 4px"
                                       << "QPushButton{padding-left:4px; padding-right:2px; padding-top:1px; "
                                          "padding-bottom:3px}QPushButton{border:none}";
}

void FormButtonsTest::paddingStyleSheet()
{
    QFETCH(QString, css);
    QFETCH(QString, sheet);
    RenderPage page(QStringLiteral("<input id=b type=submit>"), QStringLiteral("#b { ") + css + QStringLiteral(" }"));
    auto* button = controlOf<RenderSubmitButton>(page, QStringLiteral("b"));
    QVERIFY(button);
    QCOMPARE(button->hostedWidget()->styleSheet(), sheet);
    // Push buttons carry their padding in the sheet, not in a proxy style.
    QVERIFY(!button->proxyStyle());
}

void FormButtonsTest::lookSwitchKeepsOneFlatBorder()
{
    RenderPage page(QStringLiteral("<input id=b type=submit style='border: 2px -orvel-native; background: yellow'>"));
    auto* button = controlOf<RenderSubmitButton>(page, QStringLiteral("b"));
    QVERIFY(button);
    QVERIFY(button->isNativeLook());
    QCOMPARE(button->hostedWidget()->styleSheet(), QString());
    // A copy taken before any switch, so the colours after the way back can be compared with the
    // starting ones.
    const QPalette palette = button->hostedWidget()->palette();

    restyle(page, QStringLiteral("b"), QStringLiteral("border: 2px solid"));
    QVERIFY(!button->isNativeLook());
    // Exactly one: none would leave the native frame on a flat button, and more would mean that
    // restyling piles up rules.
    QCOMPARE(button->hostedWidget()->styleSheet().count(QStringLiteral("QPushButton{border:none}")), 1);

    restyle(page, QStringLiteral("b"), QStringLiteral("border: 2px -orvel-native; background: yellow"));
    QVERIFY(button->isNativeLook());
    // On the way back the border rule has to go and the button colour must match the first native
    // state. A leftover from the flat look would show up in one of these two checks.
    QCOMPARE(button->hostedWidget()->styleSheet(), QString());
    QCOMPARE(button->hostedWidget()->palette().color(QPalette::Button), palette.color(QPalette::Button));
}

// Text is hidden once an explicit line height reaches the set height, equality included: 20px in
// 20px hides, 10px in 20px does not. With a normal line height or an automatic height the text
// stays visible, even at 100px.
void FormButtonsTest::tallLineHeightHidesText_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("line height above the height") << "height: 20px; line-height: 100px" << true;
    QTest::newRow("line height equal to the height") << "height: 20px; line-height: 20px" << true;
    QTest::newRow("line height below the height") << "height: 20px; line-height: 10px" << false;
    QTest::newRow("normal line height") << "height: 20px" << false;
    QTest::newRow("auto height") << "line-height: 100px" << false;
}

void FormButtonsTest::tallLineHeightHidesText()
{
    QFETCH(QString, css);
    QFETCH(bool, hidden);
    // The flat look keeps the widget as high as the box, so the line height meets the widget height.
    RenderPage page(QStringLiteral("<input id=b type=submit>"),
        QStringLiteral("#b { padding: 0; border: none; background: none; ") + css + QStringLiteral(" }"));
    auto* button = controlOf<RenderSubmitButton>(page, QStringLiteral("b"));
    QVERIFY(button);
    page.root()->layout();
    QCOMPARE(button->textHidden(), hidden);
    QCOMPARE(button->hidesText(), hidden);
    // Hidden text is drawn in a fully transparent colour, so the alpha in the palette shows
    // whether the flag has reached the widget.
    const QColor text = button->hostedWidget()->palette().color(QPalette::Active, QPalette::ButtonText);
    QCOMPARE(text.alpha() == 0, hidden);

    // Back to a line height that fits: the text shows again.
    if (hidden) {
        // The inline line height overrides the one from the style sheet, while the 20px height
        // from the sheet remains, so 5px is below the height.
        restyle(page, QStringLiteral("b"), QStringLiteral("line-height: 5px"));
        QVERIFY(!button->textHidden());
        QVERIFY(button->hostedWidget()->palette().color(QPalette::Active, QPalette::ButtonText).alpha() != 0);
    }
}

void FormButtonsTest::checkBoxFollowsElement()
{
    RenderPage page(QStringLiteral("<input id=c type=checkbox checked>"));
    auto* control = controlOf<orvel::RenderCheckBox>(page, QStringLiteral("c"));
    QVERIFY(control);
    auto* box = qobject_cast<QCheckBox*>(control->hostedWidget());
    QVERIFY(box);
    QVERIFY(box->isChecked());

    // The element changes first; the widget follows without sending its state back.
    DOM::HTMLInputElementImpl* element = input(page, QStringLiteral("c"));
    // The spy is connected before the change so that it sees each state signal. A single signal
    // shows that the widget moved once and was not toggled back and forth.
    QSignalSpy states(box, &QCheckBox::stateChanged);
    element->setChecked(false);
    QVERIFY(!element->checked());
    QVERIFY(!box->isChecked());
    QCOMPARE(states.count(), 1);
    // Read again after the widget has sent its signal: had the widget's change been passed back as
    // a toggle, the element would be checked again.
    QVERIFY(!element->checked());
}

void FormButtonsTest::widgetChangesReachElement()
{
    RenderPage page(QStringLiteral("<input id=c type=checkbox>"));
    auto* control = controlOf<orvel::RenderCheckBox>(page, QStringLiteral("c"));
    QVERIFY(control);
    auto* box = qobject_cast<QCheckBox*>(control->hostedWidget());
    DOM::HTMLInputElementImpl* element = input(page, QStringLiteral("c"));
    box->setChecked(true);
    QVERIFY(element->checked());
    // For the partial state QCheckBox still reports isChecked() as true. The element must end up
    // unchecked all the same, so the control has to go by the check state and count only
    // Qt::Checked as checked.
    box->setCheckState(Qt::PartiallyChecked);
    QVERIFY(!element->checked());
}

// Unlike a check box, a radio widget is a pure follower: changes go from the element to the widget
// and not back.
void FormButtonsTest::radioFollowsElement()
{
    RenderPage page(QStringLiteral("<input id=a type=radio name=g checked><input id=b type=radio name=g>"));
    auto* first = controlOf<orvel::RenderRadioButton>(page, QStringLiteral("a"));
    auto* second = controlOf<orvel::RenderRadioButton>(page, QStringLiteral("b"));
    QVERIFY(first && second);
    auto* a = qobject_cast<QRadioButton*>(first->hostedWidget());
    auto* b = qobject_cast<QRadioButton*>(second->hostedWidget());
    QVERIFY(a->isChecked());
    QVERIFY(!b->isChecked());
    // The element keeps the group exclusive; both widgets follow it.
    input(page, QStringLiteral("b"))->setChecked(true);
    QVERIFY(!input(page, QStringLiteral("a"))->checked());
    QVERIFY(b->isChecked());
    QVERIFY(!a->isChecked());
    // A widget that toggles by itself does not reach the element.
    a->setChecked(true);
    // The element stays unchecked although its widget was just switched on, so the group's state
    // in the document is untouched.
    QVERIFY(!input(page, QStringLiteral("a"))->checked());
}

// Each row holds a complete gesture, press then release, because a Qt button toggles on the
// release and only if the press came first.
void FormButtonsTest::onlyFocusAndHoverReachIndicators_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("check box, click") << "checkbox" << QStringList {"mousedown", "mouseup"};
    QTest::newRow("check box, space key") << "checkbox" << QStringList {"keypress", "keyup"};
    QTest::newRow("radio button, click") << "radio" << QStringList {"mousedown", "mouseup"};
}

void FormButtonsTest::onlyFocusAndHoverReachIndicators()
{
    QFETCH(QString, type);
    QFETCH(QStringList, events);
    RenderPage page(QStringLiteral("<input id=c type=%1>").arg(type), QStringLiteral("body { margin: 0 }"));
    auto* control = controlOf<RenderButton>(page, QStringLiteral("c"));
    QVERIFY(control);
    page.root()->layout();
    paintObject(control, orvel::PaintPhaseForeground, QSize(200, 100));
    auto* button = qobject_cast<QAbstractButton*>(control->hostedWidget());
    QVERIFY(button);
    // Aims at the middle of the indicator in document coordinates, so that the widget host takes
    // the click as one inside the widget.
    const QPoint centre = documentPosition(control) + button->rect().center();

    // Sends the events through the control, or through the plain widget host for comparison.
    auto send = [&](bool throughHost) {
        // True if at least one event of the sequence was handled.
        bool handled = false;
        for (const QString& kind : events) {
            DOM::EventImpl* event = nullptr;
            if (kind.startsWith(QLatin1String("key"))) {
                const bool press = kind == QLatin1String("keypress");
                QKeyEvent key(
                    press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                event = press ? static_cast<DOM::EventImpl*>(new DOM::TextEventImpl(&key, nullptr))
                              : new DOM::KeyboardEventImpl(&key, nullptr);
            } else {
                const quint16 id = kind == QLatin1String("mousedown") ? DOM::MOUSEDOWN_EVENT : DOM::MOUSEUP_EVENT;
                event = new DOM::MouseEventImpl(id, true, true, nullptr, 1, centre.x(), centre.y(), centre.x(),
                    centre.y(), centre.x(), centre.y(), false, false, false, false, 0, nullptr, nullptr, false, 0);
            }
            event->ref();
            // The qualified name bypasses virtual dispatch and runs the RenderWidget version even
            // though the control has its own. The call stands before || on purpose: with handled
            // first, a handled press would short-circuit and the release would never be sent.
            handled
                = (throughHost ? control->orvel::RenderWidget::handleDomEvent(event) : control->handleDomEvent(event))
                || handled;
            // Balances the ref() above, which keeps the event alive while it is being handled.
            event->deref();
        }
        return handled;
    };

    // Clicks and keys stay with the element: the widget does not toggle by itself.
    QVERIFY(!send(false));
    // These checks have to come before the events go through the host, since that run toggles the
    // widget.
    QVERIFY(!button->isChecked());
    QVERIFY(!input(page, QStringLiteral("c"))->checked());
    // The same events given to the widget would have toggled it.
    send(true);
    // Without this counter-check the first half could pass merely because the events missed the
    // widget or were badly formed.
    QVERIFY(button->isChecked());
}

void FormButtonsTest::pageOfButtons()
{
    // Every kind in one page: each box is its widget plus the CSS borders and the paddings the
    // widget does not draw, and a click on an element toggles it with one change event.
    RenderPage page(QStringLiteral("<form><input id=c type=checkbox><input id=r1 type=radio name=g checked>"
                                   "<input id=r2 type=radio name=g><input id=s type=submit>"
                                   "<input id=t type=reset value=Clear><input id=b type=button value=Go></form>"),
        QStringLiteral("input { padding: 2px 3px; margin: 1px } #s, #b { border: 3px solid }"));
    page.root()->layout();
    const QStringList ids {"c", "r1", "r2", "s", "t", "b"};
    for (const QString& id : ids) {
        auto* control = controlOf<RenderButton>(page, id);
        QVERIFY2(control, qPrintable(id));
        const QWidget* widget = control->hostedWidget();
        // Controls differ in who draws the padding. If the widget does, its own size already
        // contains it; otherwise the box adds 3 + 3 across and 2 + 2 down.
        const bool outside = !control->widgetAppliesPadding();
        const int borders = control->borderLeftWidth() + control->borderRightWidth();
        // Only s and b have a 3px border on each side, so 6 in total; the others must report none,
        // the reset button in its default look included. The 1px margin is not part of the box.
        QCOMPARE(borders, id == QLatin1String("s") || id == QLatin1String("b") ? 6 : 0);
        QCOMPARE(control->boxWidth(), widget->width() + borders + (outside ? 6 : 0));
        QCOMPARE(control->boxHeight(),
            widget->height() + control->borderTopWidth() + control->borderBottomWidth() + (outside ? 4 : 0));
    }

    // Looking up an id that was not inserted would add a null pointer, so only c, r1 and r2 may be
    // used as keys.
    QMap<QString, CountingListener*> changes;
    for (const QString& id : {QStringLiteral("c"), QStringLiteral("r1"), QStringLiteral("r2")}) {
        changes[id] = new CountingListener;
        input(page, id)->addEventListener(DOM::CHANGE_EVENT, changes[id], false);
    }
    // Reads the state from the widget, not from the element, so the checks below show that a click
    // on the element has reached the widget.
    auto checkedOf = [&](const QString& id) {
        return qobject_cast<QAbstractButton*>(controlOf<RenderButton>(page, id)->hostedWidget())->isChecked();
    };
    input(page, QStringLiteral("c"))->click();
    QVERIFY(input(page, QStringLiteral("c"))->checked());
    QVERIFY(checkedOf(QStringLiteral("c")));
    QCOMPARE(changes["c"]->count, 1);
    input(page, QStringLiteral("r2"))->click();
    QVERIFY(checkedOf(QStringLiteral("r2")));
    QVERIFY(!checkedOf(QStringLiteral("r1")));
    QCOMPARE(changes["r2"]->count, 1);
    // r1 loses its check because r2 joined the selection, not because it was clicked, so it gets
    // no change event.
    QCOMPARE(changes["r1"]->count, 0);
    // The listeners come off while the page still exists, after the last count has been read.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        input(page, it.key())->removeEventListener(DOM::CHANGE_EVENT, it.value(), false);
}

// Creates a QApplication, which widgets and styles need, and runs the slots. The moc output has to
// be included after the class because Q_OBJECT is used in a source file and not in a header.
QTEST_MAIN(FormButtonsTest)
#include "tst_form_buttons.moc"
