// The form-control render base: the native and CSS looks, the padding that the widget applies
// itself, the widget style, the background inside the native frame and the element's state
// handed to the widget. Submit buttons (which take CSS borders and apply the padding) and check
// boxes (which do neither) stand for the controls.

#include "render_fixture.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "forms/html_input_element_impl.h"
#include "rendering/render_fieldset.h"
#include "rendering/render_form_buttons.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QtTest>

using orvel::RenderFormElement;

namespace {

// Gives null both for an id without a renderer and for a renderer that is not a form control,
// since a dynamic_cast of null is null. The tests check the result with QVERIFY before they use
// it.
RenderFormElement* formControl(const RenderPage& page, const QString& id)
{
    return dynamic_cast<RenderFormElement*>(page.rendererById(id));
}

// The frame is read from the style the widget has at the moment of the call, so expected sizes
// follow whatever style the test runs under instead of a fixed number. The control must already
// host a widget.
int nativeFrameWidth(const RenderFormElement* control)
{
    QWidget* widget = control->hostedWidget();
    return widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget);
}

// A base style that records the combo-box labels and complex controls it is asked to draw.
class RecordingStyle : public QProxyStyle {
public:
    // A combo-box label is recorded and swallowed: nothing of it reaches the painter. Placed as
    // the base of an OrvelProxyStyle, this sees the option as the proxy hands it down, after its
    // changes to text, rectangle and state. Other elements go on to the real style.
    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        if (element == CE_ComboBoxLabel) {
            const auto* combo = static_cast<const QStyleOptionComboBox*>(option);
            labels << combo->currentText;
            rects << combo->rect;
            states << int(combo->state);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget) const override
    {
        // Counts the call and still draws, so a test can tell a combo box painted by the base from
        // one the proxy painted without it.
        ++complexDrawn;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    // QStyle's drawing functions are const, so the records have to be mutable to be filled from
    // them.
    mutable QStringList labels;
    mutable QList<QRect> rects;
    mutable QList<int> states;
    mutable int complexDrawn = 0;
};

// The application style under another object name while alive.
class StyleName {
public:
    // The old name is saved in the initializer list, before the body overwrites it. The
    // application style is shared by the whole process, so a name left behind would carry over
    // into later tests.
    explicit StyleName(const QString& name)
        : m_saved(QApplication::style()->objectName())
    {
        QApplication::style()->setObjectName(name);
    }
    ~StyleName() { QApplication::style()->setObjectName(m_saved); }

private:
    QString m_saved;
};

} // namespace

// Qt Test pairs each slot with the slot of the same name ending in _data and runs it once per row,
// with a new RenderPage or style built inside the test body. No state is kept in the class itself.
class FormBaseTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test row. Objects released with deleteLater wait for an event loop that
    // does not turn between tests, so their deletion events are delivered here; the null receiver
    // means those of all objects.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void renderObjects_data();
    void renderObjects();
    void lookAndPadding_data();
    void lookAndPadding();
    void paddingOutsideWidgetStaysReported();
    void proxyStyleContentsRect_data();
    void proxyStyleContentsRect();
    void proxyStyleFollowsWidget();
    void comboLabelTrimmedAndShifted_data();
    void comboLabelTrimmedAndShifted();
    void flatComboInCssLook();
    void comboPopupFitsWidestItem();
    void backgroundInsideNativeFrame_data();
    void backgroundInsideNativeFrame();
    void baseBaseline();
    void textAlignment_data();
    void textAlignment();
    void disabledElement_data();
    void disabledElement();
    void controlIsNoEditableLeaf();
};

void FormBaseTest::renderObjects_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("renderName");
    // An empty class name marks a row whose renderer must not be a form control at all; the test
    // then stops before the widget checks.
    QTest::addColumn<QString>("widgetClass");
    QTest::addColumn<bool>("buttonControl");
    QTest::newRow("check box") << "<input id=x type=checkbox>"
                               << "RenderCheckBox"
                               << "orvel::CheckBoxWidget" << true;
    QTest::newRow("radio button") << "<input id=x type=radio>"
                                  << "RenderRadioButton"
                                  << "orvel::RadioButtonWidget" << true;
    QTest::newRow("submit") << "<input id=x type=submit>"
                            << "RenderSubmitButton"
                            << "orvel::PushButtonWidget" << true;
    QTest::newRow("reset") << "<input id=x type=reset>"
                           << "RenderResetButton"
                           << "orvel::PushButtonWidget" << true;
    // A plain push button reads as a submit button.
    QTest::newRow("button") << "<input id=x type=button>"
                            << "RenderSubmitButton"
                            << "orvel::PushButtonWidget" << true;
    QTest::newRow("fieldset") << "<fieldset id=x></fieldset>"
                              << "RenderFieldSet" << QString() << false;
    QTest::newRow("legend") << "<fieldset><legend id=x>L</legend></fieldset>"
                            << "RenderLegend" << QString() << false;
}

void FormBaseTest::renderObjects()
{
    QFETCH(QString, markup);
    QFETCH(QString, renderName);
    QFETCH(QString, widgetClass);
    QFETCH(bool, buttonControl);
    RenderPage page(markup);
    orvel::RenderObject* object = page.rendererById(QStringLiteral("x"));
    QVERIFY(object);
    QCOMPARE(QString::fromLatin1(object->debugClassName()), renderName);
    // Null for the fieldset and legend rows, which is what they expect. The name check above has
    // already passed by then, so a wrong renderer is reported by its name first.
    auto* control = dynamic_cast<RenderFormElement*>(object);
    if (widgetClass.isEmpty()) {
        QVERIFY(!control);
        QVERIFY(!object->isWidgetObject());
        return;
    }
    QVERIFY(control);
    QVERIFY(control->isFormElementObject());
    QCOMPARE(control->isButtonControl(), buttonControl);
    QWidget* widget = control->hostedWidget();
    QVERIFY(widget);
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), widgetClass);
    QCOMPARE(widget->objectName(), QStringLiteral("RenderFormElementWidget"));
    QVERIFY(control->isOrvelWidgetActive());
    QVERIFY(widget->hasMouseTracking());
    // QPushButton turns on auto-default by itself inside a dialog, where Enter would then press
    // the button. Both flags must be off so that the page, not the surrounding window, decides
    // what Enter does.
    if (auto* push = qobject_cast<QPushButton*>(widget)) {
        QVERIFY(!push->isDefault());
        QVERIFY(!push->autoDefault());
    }
    // Qt makes radio buttons with the same parent widget exclude each other by default. Controls
    // of separate groups in a page could share a parent, so that grouping has to be switched off.
    if (auto* radio = qobject_cast<QRadioButton*>(widget))
        QVERIFY(!radio->autoExclusive());
}

void FormBaseTest::lookAndPadding_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<bool>("nativeLook");
    // Box width beyond the 100px content: CSS borders, padding, native frames (counted twice).
    QTest::addColumn<int>("borders");
    // Number of native frame widths added to the box: 2 for left and right, or 0 where CSS decides
    // the width.
    QTest::addColumn<int>("frames");
    QTest::newRow("default sheet: native look") << "" << true << 0 << 2;
    QTest::newRow("no border, no background: flat CSS look") << "border: none; background: none" << false << 0 << 0;
    QTest::newRow("native borders with a background: native look")
        << "border: 2px -orvel-native; background: yellow" << true << 0 << 2;
    // A native side has no width, so without a background nothing decorates the box.
    QTest::newRow("native borders without background: CSS look")
        << "border: 2px -orvel-native; background: none" << false << 0 << 0;
    // A single real side is enough to leave the native look, and the three native sides add
    // nothing: 100 + 10 + 3 gives a box 113 wide.
    QTest::newRow("one real side among native ones: CSS look")
        << "border: 2px -orvel-native; border-left: 3px solid; background: yellow" << false << 3 << 0;
    QTest::newRow("solid borders: CSS look") << "border: 4px solid" << false << 8 << 0;
    // The -10 cancels the padding that the test adds to every row: 100 + 10 - 10 + 0 frames is
    // 100, the width given in the CSS. The frame and the padding then take their room from the
    // content.
    QTest::newRow("border-box sizing keeps the box at its size")
        << "border: 2px -orvel-native; background: yellow; box-sizing: border-box" << true << -10 << 0;
}

// Checks one box width from two sides: the sum of its parts must match what layout produced, and
// the widget must fill that box up to the CSS borders. The row's CSS comes after the fixed
// declarations in the same rule, so it can override them.
void FormBaseTest::lookAndPadding()
{
    QFETCH(QString, css);
    QFETCH(bool, nativeLook);
    QFETCH(int, borders);
    QFETCH(int, frames);
    RenderPage page(QStringLiteral("<input id=b type=submit value=Go>"),
        QStringLiteral("#b { width: 100px; height: 30px; padding: 5px; ") + css + QStringLiteral(" }"));
    RenderFormElement* control = formControl(page, QStringLiteral("b"));
    QVERIFY(control);
    page.root()->layout();
    QCOMPARE(control->isNativeLook(), nativeLook);
    const int frame = nativeFrameWidth(control);
    // Content, 5 px of padding on both sides, CSS borders and native frames. With "border: 4px
    // solid" this is 100 + 10 + 8 + 0 = 118; with the default sheet it is 110 plus twice the
    // frame.
    const int width = 100 + 10 + borders + frames * frame;
    QCOMPARE(control->boxWidth(), width);
    // Outside size computation the padding is inside the widget: the widget fills the box within
    // the CSS borders.
    QCOMPARE(control->paddingLeft(), 0);
    QCOMPARE(control->paddingTop(), 0);
    // The padding from the style remains readable here while paddingLeft() answers 0. Code that
    // needs the author's value must ask for this one, or it will see no padding on such a control.
    QCOMPARE(control->cssPaddingLeft(), 5);
    QCOMPARE(control->hostedWidget()->width(),
        control->boxWidth() - control->borderLeftWidth() - control->borderRightWidth());
    QCOMPARE(control->hostedWidget()->height(),
        control->boxHeight() - control->borderTopWidth() - control->borderBottomWidth());
}

// The counterpart of lookAndPadding: these controls leave the padding to the render box, so it is
// reported by paddingLeft() and paddingTop() and lies around the widget instead of within it.
void FormBaseTest::paddingOutsideWidgetStaysReported()
{
    RenderPage page(QStringLiteral("<input id=c type=checkbox><input id=r type=radio>"),
        QStringLiteral("input { padding: 4px 6px }"));
    page.root()->layout();
    for (const QString id : {QStringLiteral("c"), QStringLiteral("r")}) {
        RenderFormElement* control = formControl(page, id);
        QVERIFY(control);
        QVERIFY(!control->widgetAppliesPadding());
        QVERIFY(!control->acceptsCssBorders());
        QCOMPARE(control->paddingLeft(), 6);
        QCOMPARE(control->paddingTop(), 4);
        // No proxy style carries the padding into these widgets.
        QVERIFY(!control->proxyStyle());
        // 12 is the 6 px of padding on the left and on the right. If the widget took the padding
        // in as well, it would be counted twice.
        QCOMPARE(control->hostedWidget()->width(), control->boxWidth() - 12);
    }
}

// The expected rectangles are given by their corner points, and QRect includes both corners. A 100
// x 40 rectangle at the origin therefore ends at (99, 39), and the paddings 7 and 2 bring that to
// (92, 37).
void FormBaseTest::proxyStyleContentsRect_data()
{
    QTest::addColumn<int>("element");
    QTest::addColumn<int>("clearButton");
    QTest::addColumn<QRect>("expected");
    // Base contents rectangle (0, 0, 100, 40); paddings left 5, right 7, top 3, bottom 2.
    QTest::newRow("line edit") << int(QStyle::SE_LineEditContents) << 0 << QRect(QPoint(5, 3), QPoint(92, 37));
    QTest::newRow("push button") << int(QStyle::SE_PushButtonContents) << 0 << QRect(QPoint(5, 3), QPoint(92, 37));
    QTest::newRow("frame") << int(QStyle::SE_ShapedFrameContents) << 0 << QRect(QPoint(5, 3), QPoint(92, 37));
    // The button's 4 px are taken off the right padding of 7, leaving 3: the right edge is 99 - 3
    // = 96.
    QTest::newRow("clear button takes part of the right padding")
        << int(QStyle::SE_LineEditContents) << 4 << QRect(QPoint(5, 3), QPoint(96, 37));
    // A button of 20 px uses up the padding of 7 but no more than that. The right edge stops at
    // 99, the edge of the base rectangle, and does not go beyond it.
    QTest::newRow("clear button wider than the padding")
        << int(QStyle::SE_LineEditContents) << 20 << QRect(QPoint(5, 3), QPoint(99, 37));
    // The null rectangle stands for "same as the option's rectangle"; the test replaces it before
    // comparing.
    QTest::newRow("other elements unchanged") << int(QStyle::SE_CheckBoxContents) << 0 << QRect();
}

void FormBaseTest::proxyStyleContentsRect()
{
    QFETCH(int, element);
    QFETCH(int, clearButton);
    QFETCH(QRect, expected);
    // The base answers with the whole option rectangle for the elements that matter here.
    class WholeRect : public QProxyStyle {
    public:
        // Ignoring which element is asked for makes the base answer the same for all of them, so a
        // difference in the result can come only from the proxy.
        QRect subElementRect(SubElement, const QStyleOption* option, const QWidget*) const override
        {
            return option->rect;
        }
    };
    OrvelProxyStyle style(new WholeRect);
    // The order is left, right, top, bottom, not the order of the CSS shorthand.
    style.setPaddings(5, 7, 3, 2);
    style.setClearButtonWidth(clearButton);
    QStyleOption option;
    option.rect = QRect(0, 0, 100, 40);
    const QRect result = style.subElementRect(QStyle::SubElement(element), &option, nullptr);
    QCOMPARE(result, expected.isNull() ? option.rect : expected);

    // A negative width is clamped to 0; otherwise it would add to the right padding instead of
    // reducing it.
    style.setClearButtonWidth(-3);
    QCOMPARE(style.clearButtonWidth(), 0);
}

void FormBaseTest::proxyStyleFollowsWidget()
{
    // The padding reaches the widget through its proxy style, made over a style of its own; a new
    // widget gets a new proxy style. (Push buttons carry their padding in a style sheet instead, so
    // the base hand-over is called directly here.)
    RenderPage page(QStringLiteral("<input id=b type=submit>"),
        QStringLiteral("#b { padding: 3px 4px; border: 2px -orvel-native; background: yellow }"));
    RenderFormElement* control = formControl(page, QStringLiteral("b"));
    QVERIFY(control);
    // While a widget has a style sheet, Qt wraps its style in an internal one and style() returns
    // the wrapper. Clearing the sheet first lets the comparison with the proxy style below hold.
    control->hostedWidget()->setStyleSheet(QString());
    // The first call creates the proxy style and puts it on the widget; the next one must return
    // the same object, or the paddings already set would be lost.
    OrvelProxyStyle* first = control->proxyStyleForWidget();
    QVERIFY(first);
    QCOMPARE(control->proxyStyleForWidget(), first);
    QCOMPARE(control->hostedWidget()->style(), static_cast<QStyle*>(first));
    // A QProxyStyle takes ownership of its base. Over the application's own style, the end of one
    // widget could take the style of the whole application with it.
    QVERIFY(first->baseStyle() != QApplication::style());
    // The qualified name bypasses virtual dispatch, so the base version runs even though the
    // control is a submit button. From "3px 4px" it must hand over 4 for left and right and 3 for
    // top and bottom.
    control->RenderFormElement::applyPaddingToWidget();
    QCOMPARE(first->paddingLeft(), 4);
    QCOMPARE(first->paddingRight(), 4);
    QCOMPARE(first->paddingTop(), 3);
    QCOMPARE(first->paddingBottom(), 3);

    // A QPointer turns null when its object is destroyed, so it can show the end of the old style
    // after the plain pointer has become unusable.
    QPointer<OrvelProxyStyle> watched(first);
    auto* replacement = new QPushButton;
    control->installWidget(replacement);
    QCOMPARE(replacement->objectName(), QStringLiteral("RenderFormElementWidget"));
    // Replacing the widget must drop the reference to the old proxy style at once, before the old
    // widget is deleted. A new proxy comes into being on the next request.
    QVERIFY(!control->proxyStyle());
    OrvelProxyStyle* second = control->proxyStyleForWidget();
    QVERIFY(second && second != first);
    // The old proxy style goes with its widget.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!watched);
}

void FormBaseTest::comboLabelTrimmedAndShifted_data()
{
    QTest::addColumn<bool>("cssLook");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("on");
    // Option rectangle (0, 0, 80, 20); paddings left 6, top 5, bottom 2: shifted by (6, 1).
    QTest::newRow("native look") << false << QRect(6, 1, 80, 20) << true;
    // Compared with the native row, the rectangle grows by 1 px left and right and by 2 px above
    // and below: x 6 - 1 = 5, y 1 - 2 = -1, width 80 + 2 = 82, height 20 + 4 = 24. The On state is
    // taken out as well.
    QTest::newRow("CSS look: grown, not pressed") << true << QRect(5, -1, 82, 24) << false;
}

void FormBaseTest::comboLabelTrimmedAndShifted()
{
    QFETCH(bool, cssLook);
    QFETCH(QRect, rect);
    QFETCH(bool, on);
    auto* recorder = new RecordingStyle;
    OrvelProxyStyle style(recorder);
    style.setPaddings(6, 0, 5, 2);
    style.setCssLook(cssLook);
    QStyleOptionComboBox option;
    option.rect = QRect(0, 0, 80, 20);
    // Blanks at the ends are trimmed, while the two between the words stay; collapsing them would
    // change the item's text.
    option.currentText = QStringLiteral("  two  words ");
    option.state |= QStyle::State_On;
    QImage image(100, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    style.drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, nullptr);
    QCOMPARE(recorder->labels, QStringList {QStringLiteral("two  words")});
    // value(0) gives a default rectangle when nothing was recorded, so a label that was never
    // drawn ends in a failed comparison and not in an access beyond the list.
    QCOMPARE(recorder->rects.value(0), rect);
    QCOMPARE(bool(recorder->states.value(0) & QStyle::State_On), on);
}

void FormBaseTest::flatComboInCssLook()
{
    auto* recorder = new RecordingStyle;
    OrvelProxyStyle style(recorder);
    QStyleOptionComboBox option;
    option.rect = QRect(0, 0, 80, 20);
    option.state = QStyle::State_Enabled;
    // A blue that occurs neither in the white image nor in grey style parts, so pixels of the
    // arrow can be told by their colour.
    option.palette.setColor(QPalette::ButtonText, QColor(0, 0, 255));
    option.subControls = QStyle::SC_All;
    QImage image(100, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is filled again or read.
        QPainter painter(&image);
        style.drawComplexControl(QStyle::CC_ComboBox, &option, &painter, nullptr);
    }
    QCOMPARE(recorder->complexDrawn, 1);

    // In the CSS look the base draws nothing: no frame, no background, only the arrow in the
    // text colour, within the arrow's area.
    style.setCssLook(true);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        style.drawComplexControl(QStyle::CC_ComboBox, &option, &painter, nullptr);
    }
    // Still 1 from the native drawing above: the CSS look must not have called the base's
    // drawComplexControl at all.
    QCOMPARE(recorder->complexDrawn, 1);
    const QRect painted = paintedArea(image);
    QVERIFY(!painted.isEmpty());
    // The arrow's area is asked of the base style, which makes it a reference independent of the
    // proxy under test.
    const QRect arrow = recorder->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, nullptr);
    QVERIFY(painted.left() >= arrow.left());
    // A frame or background would cover most of the 20 px height, so a limit of 6 rules both out.
    QVERIFY(painted.height() <= 6);
    int inTextColour = 0;
    for (int y = painted.top(); y <= painted.bottom(); ++y) {
        for (int x = painted.left(); x <= painted.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // White has full blue too, hence the limit on red: (255, 255, 255) is not counted and
            // (0, 0, 255) is. A smoothed edge pixel halfway between them has red near 128 and is
            // left out, so at least one nearly pure pixel is needed.
            inTextColour += c.blue() > 200 && c.red() < 100 ? 1 : 0;
        }
    }
    QVERIFY(inTextColour > 0);
}

void FormBaseTest::comboPopupFitsWidestItem()
{
    QComboBox combo;
    combo.addItem(QStringLiteral("a"));
    combo.addItem(QStringLiteral("a rather long item of text"));
    OrvelProxyStyle style(QStyleFactory::create(QStringLiteral("fusion")));
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    const int widest = combo.fontMetrics().horizontalAdvance(QStringLiteral("a rather long item of text"));

    // 40 px is narrower than the long item, which forces the pop-up to be widened. Its left edge
    // must stay where the base style puts it, so the growth goes to the right.
    option.rect = QRect(0, 0, 40, 20);
    const QRect narrow = style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxListBoxPopup, &combo);
    QVERIFY(narrow.width() > widest);
    QCOMPARE(narrow.left(),
        style.baseStyle()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxListBoxPopup, &combo)
            .left());

    // An icon widens the widest item by its width and 4.
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    // The icon goes on item 1, the longest; on the short item it need not change the widest width.
    // The width is worked out anew from the combo box's items on each request, so the same option
    // can be used again.
    combo.setItemIcon(1, QIcon(icon));
    const QRect withIcon = style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxListBoxPopup, &combo);
    // What counts is the icon size of the combo box, not the size of the pixmap.
    QCOMPARE(withIcon.width(), narrow.width() + combo.iconSize().width() + 4);

    // A pop-up already wide enough stays as the base style makes it.
    option.rect = QRect(0, 0, 2000, 20);
    QCOMPARE(style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxListBoxPopup, &combo),
        style.baseStyle()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxListBoxPopup, &combo));
}

void FormBaseTest::backgroundInsideNativeFrame_data()
{
    QTest::addColumn<QString>("styleName");
    QTest::addColumn<int>("inset");
    QTest::newRow("other styles") << "fusion" << 1;
    QTest::newRow("tessel style") << "tessel" << 3;
}

void FormBaseTest::backgroundInsideNativeFrame()
{
    QFETCH(QString, styleName);
    QFETCH(int, inset);
    // Set before the page is built, so the controls are created under the changed name. Locals are
    // destroyed in reverse order, so the page is gone before the name is restored.
    StyleName name(styleName);
    RenderPage page(QStringLiteral("<input id=b type=submit>"),
        QStringLiteral("body { margin: 0 } #b { width: 40px; height: 20px; padding: 0; margin: 0;"
                       " border: 2px -orvel-native; background: rgb(255, 0, 0) }"));
    RenderFormElement* control = formControl(page, QStringLiteral("b"));
    QVERIFY(control);
    page.root()->layout();
    QVERIFY(control->isNativeLook());
    // The inset of 3 also identifies the row with the tessel name, so no further column is needed.
    QCOMPARE(control->tesselStyle(), inset == 3);
    // The page background of a native-look control stops at the padding box, inside the frame.
    const orvel::StyleBackgroundLayer& layer = control->style()->backgroundLayers();
    QCOMPARE(layer.clip(), 1);
    QVERIFY(layer.isSet(orvel::StyleBackgroundLayer::ClipSet));
    QImage image(100, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The layer is painted directly, without the control's frame or widget, so the red area in
        // the image is the background alone. The box is at (10, 5) and is 40 x 20.
        control->paintBackgroundLayer(&painter, QColor(255, 0, 0), &layer, image.rect(), 10, 5, 40, 20);
    }
    // The inset counts on all four sides: with 1 the red area is 38 x 18 at (11, 6), with 3 it is
    // 34 x 14 at (13, 8).
    QCOMPARE(paintedArea(image), QRect(10, 5, 40, 20).adjusted(inset, inset, -inset, -inset));
}

void FormBaseTest::baseBaseline()
{
    // The base baseline: the replaced box's bottom less the font's descent and 2. The test font's
    // descent is a fifth of the em.
    RenderPage page(QStringLiteral("<input id=b type=submit>"), QStringLiteral("#b { font-size: 20px }"));
    auto* button = dynamic_cast<orvel::RenderSubmitButton*>(page.rendererById(QStringLiteral("b")));
    QVERIFY(button);
    orvel::RenderArena* arena = page.document->renderArena();
    // A plain RenderFormElement is made by hand for the button's element, so the base calculation
    // is tested and not one a subclass may put in its place. It is allocated in the document's
    // arena, so it is released through deref() and not with delete.
    auto* base = new (arena) RenderFormElement(static_cast<DOM::HTMLInputElementImpl*>(page.byId("b")));
    base->setStyle(button->style());
    base->assignHeight(30);
    base->setMarginTop(3);
    // Height 30 plus top margin 3, less the descent 4 (a fifth of 20 px) and 2, is 27. The margin
    // counts because the distance is measured from the top of the margin box.
    QCOMPARE(base->baselinePosition(false), 30 + 3 - 4 - 2);
    base->deref();
}

// The automatic value and justify follow the direction of the text, while an explicit left, right
// or center keeps its side in right-to-left text too.
void FormBaseTest::textAlignment_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<int>("alignment");
    QTest::newRow("auto") << "text-align: -orvel-auto" << int(Qt::AlignLeft);
    QTest::newRow("auto, right to left") << "text-align: -orvel-auto; direction: rtl" << int(Qt::AlignRight);
    QTest::newRow("justify, right to left") << "text-align: justify; direction: rtl" << int(Qt::AlignRight);
    QTest::newRow("right") << "text-align: right" << int(Qt::AlignRight);
    QTest::newRow("-orvel-right") << "text-align: -orvel-right" << int(Qt::AlignRight);
    QTest::newRow("center") << "text-align: center" << int(Qt::AlignHCenter);
    QTest::newRow("-orvel-center") << "text-align: -orvel-center" << int(Qt::AlignHCenter);
    QTest::newRow("left, right to left") << "text-align: left; direction: rtl" << int(Qt::AlignLeft);
}

void FormBaseTest::textAlignment()
{
    QFETCH(QString, css);
    QFETCH(int, alignment);
    RenderPage page(QStringLiteral("<input id=b type=submit>"), QStringLiteral("#b { ") + css + QStringLiteral(" }"));
    RenderFormElement* control = formControl(page, QStringLiteral("b"));
    QVERIFY(control);
    QCOMPARE(int(control->textAlignmentFlags()), alignment);
}

void FormBaseTest::disabledElement_data()
{
    QTest::addColumn<bool>("focused");
    QTest::newRow("focused control loses the focus") << true;
    QTest::newRow("unfocused control is only disabled") << false;
}

void FormBaseTest::disabledElement()
{
    QFETCH(bool, focused);
    RenderPage page(QStringLiteral("<input id=c type=checkbox><input id=o type=checkbox>"));
    auto* element = static_cast<DOM::HTMLInputElementImpl*>(page.byId(QStringLiteral("c")));
    DOM::ElementImpl* other = page.byId(QStringLiteral("o"));
    RenderFormElement* control = formControl(page, QStringLiteral("c"));
    QVERIFY(control);
    // In the second row the focus is put on the other check box, so the test can show that
    // disabling a control leaves a focus elsewhere untouched.
    page.document->setFocusNode(focused ? element : other);
    QVERIFY(control->hostedWidget()->isEnabled());
    element->setDisabled(true);
    // Disabling reaches the widget within setDisabled() itself, with no refresh in between; the
    // way back below is checked after an explicit refresh.
    QVERIFY(!control->hostedWidget()->isEnabled());
    // The cast gives both branches of the conditional a common pointer type, which a bare nullptr
    // would not give QCOMPARE in this form.
    QCOMPARE(page.document->focusNode(), focused ? static_cast<DOM::NodeImpl*>(nullptr) : other);
    element->setDisabled(false);
    // As the element's style recalculation does.
    control->refreshFromElement();
    QVERIFY(control->hostedWidget()->isEnabled());
}

void FormBaseTest::controlIsNoEditableLeaf()
{
    // In editable content an image is a leaf the editing code may delete; a form control is not.
    RenderPage page(QStringLiteral("<div contenteditable><input id=c type=checkbox><img id=i width=5 height=5>"
                                   "<input id=s type=submit></div>"));
    QVERIFY(page.rendererById(QStringLiteral("i")));
    // The image is the control sample: it shows that the content really counts as editable.
    // Without it the two negative checks would also pass in a page where nothing can hold the
    // caret.
    QVERIFY(page.rendererById(QStringLiteral("i"))->canHoldCaret());
    QVERIFY(!page.rendererById(QStringLiteral("c"))->canHoldCaret());
    QVERIFY(!page.rendererById(QStringLiteral("s"))->canHoldCaret());
}

// Creates the QApplication that the widgets and styles need before any test runs. The moc output
// is included after it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(FormBaseTest)
#include "tst_form_base.moc"
