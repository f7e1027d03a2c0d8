#include "form_control_fixture.h"

#include "forms/html_form_element_impl.h"
#include "forms/html_input_element_impl.h"
#include "forms/html_select_element_impl.h"
#include "forms/html_text_area_element_impl.h"
#include "rendering/render_file_button.h"
#include "rendering/render_form.h"
#include "rendering/render_select.h"
#include "rendering/render_text_area.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QtTest>

class TestFormControlsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void boxesHoldTheirWidgets_data();
    void boxesHoldTheirWidgets();
    void userInputReachesElements();
};

namespace {

const char everyControl[] = "<form id=form>"
                            "<input id=text name=t>"
                            "<input id=pass type=password name=p>"
                            "<input id=box type=checkbox name=c>"
                            "<input id=radio type=radio name=r value=1>"
                            "<input id=submit type=submit>"
                            "<input id=reset type=reset>"
                            "<input id=button type=button value=Push>"
                            "<input id=file type=file name=f>"
                            "<select id=combo name=s><option>a<option>b</select>"
                            "<select id=list name=l size=3><option>x<option>y<option>z</select>"
                            "<textarea id=area name=ta></textarea>"
                            "</form>";

const char controlCss[] = "input, select, textarea { padding: 3px 4px 5px 6px; border: 2px solid black; margin: 1px }";

// The page's focus goes to the element and then leaves it.
void typeAndLeave(FormControlPage& page, const char* id, const QString& text)
{
    DOM::ElementImpl* element = page.byId(QLatin1String(id));
    page.document->setFocusNode(element);
    typeInto(element, text);
    page.document->setFocusNode(nullptr);
}

} // namespace

void TestFormControlsPage::boxesHoldTheirWidgets_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("renderName");

    QTest::newRow("text") << "text"
                          << "RenderLineEdit";
    QTest::newRow("password") << "pass"
                              << "RenderLineEdit";
    QTest::newRow("check box") << "box"
                               << "RenderCheckBox";
    QTest::newRow("radio") << "radio"
                           << "RenderRadioButton";
    QTest::newRow("submit") << "submit"
                            << "RenderSubmitButton";
    QTest::newRow("reset") << "reset"
                           << "RenderResetButton";
    QTest::newRow("push button") << "button"
                                 << "RenderSubmitButton";
    QTest::newRow("file") << "file"
                          << "RenderFileButton";
    QTest::newRow("combo box") << "combo"
                               << "RenderSelect";
    QTest::newRow("list box") << "list"
                              << "RenderSelect";
    QTest::newRow("text area") << "area"
                               << "RenderTextArea";
}

void TestFormControlsPage::boxesHoldTheirWidgets()
{
    QFETCH(QString, id);
    for (const char* css : {"", controlCss}) {
        FormControlPage page(everyControl, QLatin1String(css));
        auto* object = page.renderer<orvel::RenderFormElement>(id);
        QVERIFY(object);
        QTEST(QString(object->debugClassName()), "renderName");
        QWidget* widget = object->hostedWidget();
        QVERIFY(widget);
        QVERIFY(widget->width() > 0);
        QCOMPARE(object->boxWidth(),
            widget->width() + object->borderLeftWidth() + object->borderRightWidth() + object->paddingLeft()
                + object->paddingRight());
        QCOMPARE(object->boxHeight(),
            widget->height() + object->borderTopWidth() + object->borderBottomWidth() + object->paddingTop()
                + object->paddingBottom());
    }
}

void TestFormControlsPage::userInputReachesElements()
{
    FormControlPage page(everyControl, QLatin1String(controlCss));
    const auto widget = [&page](const char* id) {
        return static_cast<orvel::RenderWidget*>(page.rendererById(QLatin1String(id)))->hostedWidget();
    };
    const auto element
        = [&page](const char* id) { return static_cast<DOM::HTMLInputElementImpl*>(page.byId(QLatin1String(id))); };

    // Typed text: keys go to the widget through the element's key events; the change comes when
    // the page's focus leaves the control.
    typeAndLeave(page, "text", QStringLiteral("typed"));
    typeAndLeave(page, "pass", QStringLiteral("secret"));
    QCOMPARE(element("text")->value().string(), QStringLiteral("typed"));
    QCOMPARE(element("pass")->value().string(), QStringLiteral("secret"));

    // Toggles: a click at the element; the widget follows.
    element("box")->click();
    element("radio")->click();
    QVERIFY(element("box")->checked());
    QVERIFY(element("radio")->checked());
    page.relayout();
    QVERIFY(static_cast<QAbstractButton*>(widget("box"))->isChecked());
    QVERIFY(static_cast<QAbstractButton*>(widget("radio"))->isChecked());

    // Choices.
    auto* combo = static_cast<QComboBox*>(widget("combo"));
    emit combo->activated(1);
    auto* list = static_cast<QListWidget*>(widget("list"));
    list->setCurrentRow(2);
    auto* comboElement = static_cast<DOM::HTMLSelectElementImpl*>(page.byId(QStringLiteral("combo")));
    auto* listElement = static_cast<DOM::HTMLSelectElementImpl*>(page.byId(QStringLiteral("list")));
    QCOMPARE(comboElement->selectedIndex(), 1L);
    QCOMPARE(listElement->selectedIndex(), 2L);

    typeAndLeave(page, "area", QStringLiteral("notes"));
    QCOMPARE(static_cast<DOM::HTMLTextAreaElementImpl*>(page.byId(QStringLiteral("area")))->value().string(),
        QStringLiteral("notes"));

    QCOMPARE(page.events,
        (QStringList {
            "text:change", "pass:change", "box:change", "radio:change", "combo:change", "list:change", "area:change"}));
    // The form submits what reached the elements.
    bool ok = false;
    const QByteArray data
        = static_cast<DOM::HTMLFormElementImpl*>(page.byId(QStringLiteral("form")))->buildFormData(ok);
    QVERIFY(ok);
    QCOMPARE(data, QByteArray("t=typed&p=secret&c=on&r=1&f=&s=b&l=z&ta=notes"));
}

QTEST_MAIN(TestFormControlsPage)
#include "tst_form_controls_page.moc"
