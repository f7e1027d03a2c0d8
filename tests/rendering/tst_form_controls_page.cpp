/*
 * Builds small pages of form controls and checks that the DOM elements, their renderers and the Qt
 * widgets they host agree. A test reaches one control by id from three sides: the element for
 * values and focus, the renderer for box sizes, the hosted widget for what a user would touch.
 * Text goes in through the page's focus, because a text control reports its change when the focus
 * leaves it. The slots ending in _data supply the rows for the slots they are named after, and
 * each test builds its own page, so rows share no page state.
 */
#include "form_control_fixture.h"

#include "core/event_name_ref.h"
#include "forms/form_login_store.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_input_element_impl.h"
#include "forms/html_select_element_impl.h"
#include "forms/html_text_area_element_impl.h"
#include "platform/purso/wallet.h"
#include "rendering/render_file_button.h"
#include "rendering/render_form.h"
#include "rendering/render_select.h"
#include "rendering/render_text_area.h"
#include "tests/common/form_data_wallet.h"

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
    void labelFocusesItsControl_data();
    void labelFocusesItsControl();
    void storedLoginLeavesTheFocusOnTheLastFilledField();
    void tabIndexLeavesItToTheElementRule_data();
    void tabIndexLeavesItToTheElementRule();
};

namespace {

// The ids are the handles the tests look controls up by, while the names, values and order of the
// controls fix the form data expected at the end of userInputReachesElements(). The three buttons
// have no name and so add nothing to that data. A new named control here changes the expected
// string.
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

// The four paddings differ, so mixing up the axes shows. A control that takes all of this gains 6
// + 4 + 2 + 2 = 14 pixels in width and 3 + 5 + 2 + 2 = 12 in height; the margin lies outside the
// box and is not counted.
const char controlCss[] = "input, select, textarea { padding: 3px 4px 5px 6px; border: 2px solid black; margin: 1px }";

// The page's focus goes to the element and then leaves it.
void typeAndLeave(FormControlPage& page, const char* id, const QString& text)
{
    DOM::ElementImpl* element = page.byId(QLatin1String(id));
    page.document->setFocusNode(element);
    typeInto(element, text);
    // Taking the focus away is what brings the change event; without this step the control's entry
    // would be missing from page.events.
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
    // A plain push button shares its renderer class with the submit button; only the reset button
    // has one of its own.
    QTest::newRow("push button") << "button"
                                 << "RenderSubmitButton";
    QTest::newRow("file") << "file"
                          << "RenderFileButton";
    QTest::newRow("combo box") << "combo"
                               << "RenderSelect";
    // Both kinds of select use one renderer class. The size=3 in the markup makes this one host a
    // list instead of a combo box.
    QTest::newRow("list box") << "list"
                              << "RenderSelect";
    QTest::newRow("text area") << "area"
                               << "RenderTextArea";
}

void TestFormControlsPage::boxesHoldTheirWidgets()
{
    QFETCH(QString, id);
    // The page lives for one pass of the loop, so the renderer and widget of the first style sheet
    // are gone before the second is tried.
    for (const char* css : {"", controlCss}) {
        FormControlPage page(everyControl, QLatin1String(css));
        auto* object = page.renderer<orvel::RenderFormElement>(id);
        QVERIFY(object);
        // QTEST compares with the named column of the current row, which is why renderName is not
        // fetched above.
        QTEST(QString(object->debugClassName()), "renderName");
        QWidget* widget = object->hostedWidget();
        QVERIFY(widget);
        // The sums below would also hold for a widget of no size, so an empty one is ruled out
        // first.
        QVERIFY(widget->width() > 0);
        // The box includes borders and paddings, and the widget fills what is left inside them.
        // The values are read from the renderer rather than written out, so the sum also holds for
        // a control that does not take every rule of the style sheet.
        QCOMPARE(object->boxWidth(),
            widget->width() + object->borderLeftWidth() + object->borderRightWidth() + object->paddingLeft()
                + object->paddingRight());
        QCOMPARE(object->boxHeight(),
            widget->height() + object->borderTopWidth() + object->borderBottomWidth() + object->paddingTop()
                + object->paddingBottom());
    }
}

// All steps act on one page, because the event log and the form data are compared once, after the
// last of them. Moving a step changes the order expected in the log.
void TestFormControlsPage::userInputReachesElements()
{
    FormControlPage page(everyControl, QLatin1String(controlCss));
    // The cast is unchecked: the id must belong to a control whose renderer hosts a widget.
    const auto widget = [&page](const char* id) {
        return static_cast<orvel::RenderWidget*>(page.rendererById(QLatin1String(id)))->hostedWidget();
    };
    // For input elements only; the selects and the text area have other classes and are cast
    // separately below.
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
    // The elements are checked before this layout and their widgets after it: the click acts on
    // the element, and the widget is not required to follow until the page is laid out again.
    page.relayout();
    QVERIFY(static_cast<QAbstractButton*>(widget("box"))->isChecked());
    QVERIFY(static_cast<QAbstractButton*>(widget("radio"))->isChecked());

    // Choices.
    auto* combo = static_cast<QComboBox*>(widget("combo"));
    // QComboBox sends activated() for a choice made by the user, not for setCurrentIndex(), so the
    // signal is emitted by hand. Index 1 is the second option, b, which is later submitted as s=b.
    emit combo->activated(1);
    auto* list = static_cast<QListWidget*>(widget("list"));
    // Unlike the combo box, the list reports a row change made from code, so setting the row is
    // enough. Row 2 is the third option, z.
    list->setCurrentRow(2);
    auto* comboElement = static_cast<DOM::HTMLSelectElementImpl*>(page.byId(QStringLiteral("combo")));
    auto* listElement = static_cast<DOM::HTMLSelectElementImpl*>(page.byId(QStringLiteral("list")));
    QCOMPARE(comboElement->selectedIndex(), 1L);
    QCOMPARE(listElement->selectedIndex(), 2L);

    typeAndLeave(page, "area", QStringLiteral("notes"));
    QCOMPARE(static_cast<DOM::HTMLTextAreaElementImpl*>(page.byId(QStringLiteral("area")))->value().string(),
        QStringLiteral("notes"));

    // The whole list is compared, so a second change event from one control fails the test as much
    // as a missing one. The extra parentheses keep the commas in the braces from splitting the
    // macro's arguments.
    QCOMPARE(page.events,
        (QStringList {
            "text:change", "pass:change", "box:change", "radio:change", "combo:change", "list:change", "area:change"}));
    // The form submits what reached the elements.
    bool ok = false;
    const QByteArray data
        = static_cast<DOM::HTMLFormElementImpl*>(page.byId(QStringLiteral("form")))->buildFormData(ok);
    QVERIFY(ok);
    // The pairs follow document order. The check box has no value attribute and sends "on", the
    // radio button sends its own value 1, and the file field, where nothing was chosen, still
    // sends its name with an empty value.
    QCOMPARE(data, QByteArray("t=typed&p=secret&c=on&r=1&f=&s=b&l=z&ta=notes"));
}

void TestFormControlsPage::labelFocusesItsControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("boxChecked");

    QTest::newRow("check box: focused, then clicked") << "box"
                                                      << "box" << true;
    QTest::newRow("select: only focused") << "combo"
                                          << "combo" << false;
    // Here the expected holder is the text field, which the test focuses before the click: a label
    // for a disabled control must leave the focus where it was.
    QTest::newRow("disabled check box: neither") << "off"
                                                 << "text" << false;
}

void TestFormControlsPage::labelFocusesItsControl()
{
    QFETCH(QString, control);
    QFETCH(QString, focused);
    // The row's control id goes into the label's for attribute; all three possible targets are
    // present in each row.
    FormControlPage page(QStringLiteral("<input id=text><label id=label for=%1>Label</label>"
                                        "<input id=box type=checkbox><input id=off type=checkbox disabled>"
                                        "<select id=combo><option>a</select>")
                             .arg(control));
    DOM::ElementImpl* text = page.byId(QStringLiteral("text"));
    // A known element holds the focus first, so that a click that moves nothing can be told from
    // one that does.
    page.document->setFocusNode(text);
    QCOMPARE(page.document->focusNode(), text);

    DOM::dispatchSyntheticRelease(page.byId(QStringLiteral("label")), DOM::CLICK_EVENT);
    // The document's focus moves, so the control loses it again when another one takes it.
    QCOMPARE(page.document->focusNode(), page.byId(focused));
    QVERIFY(page.byId(focused)->focused());
    // The text field may keep its own focused flag only in the row that expects the focus to stay;
    // in the others it must have lost it.
    QCOMPARE(focused == QLatin1String("text"), text->focused());
    QTEST(static_cast<DOM::HTMLInputElementImpl*>(page.byId(QStringLiteral("box")))->checked(), "boxChecked");
    QVERIFY(!static_cast<DOM::HTMLInputElementImpl*>(page.byId(QStringLiteral("off")))->checked());
}

void TestFormControlsPage::storedLoginLeavesTheFocusOnTheLastFilledField()
{
    // The backend is chosen before the wallet is opened, so that the entry written below goes to
    // memory.
    Purso::Wallet::setBackend(Purso::Wallet::Backend::Memory);
    std::unique_ptr<Purso::Wallet> wallet = openFormDataWallet();
    QVERIFY(wallet);
    // The field "other" gets no stored value. It is there to show that filling does not touch the
    // focus of a field it has nothing for.
    FormControlPage page(QStringLiteral("<form id=form name=login action=/session><input id=user name=user>"
                                        "<input id=pass type=password name=pass><input id=other name=other></form>"));
    auto* form = static_cast<DOM::HTMLFormElementImpl*>(page.byId(QStringLiteral("form")));
    // Key and origin are computed from the form itself, so the page has to exist before the entry
    // can be written.
    wallet->writeMap(DOM::FormLoginStore::storeKey(form),
        DOM::FormLoginStore::storedEntry(
            {{QStringLiteral("user"), QStringLiteral("ann")}, {QStringLiteral("pass"), QStringLiteral("s3cret")}},
            {QStringLiteral("pass")}, DOM::FormLoginStore::actionOrigin(form)));
    QStringList focusLog;
    for (const char* id : {"user", "pass", "other"}) {
        page.byId(QLatin1String(id))->addEventListener(DOM::FOCUS_EVENT, new EventLog(&focusLog), false);
    }

    QVERIFY(DOM::FormLoginStore::fillFromStore(form, wallet.get()));
    // Each filled field takes the focus in turn, in the order of the form, and "other" is absent
    // from the log.
    QCOMPARE(focusLog, (QStringList {"user:focus", "pass:focus"}));
    QCOMPARE(page.document->focusNode(), page.byId(QStringLiteral("pass")));
    QCOMPARE(static_cast<DOM::HTMLInputElementImpl*>(page.byId(QStringLiteral("pass")))->value().string(),
        QStringLiteral("s3cret"));
    // The filled fields' clear buttons fade in; the animation would outlive fields deleted while it runs.
    QTest::qWait(400);
}

void TestFormControlsPage::tabIndexLeavesItToTheElementRule_data()
{
    QTest::addColumn<QString>("markup");
    // Passed to isFocusable() as it stands: the rows use 2 for the Tab key and 1 for the pointer.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("focusable");

    // A box that scrolls takes the focus whatever its tab index says: the keys scroll it.
    QTest::newRow("scrolling fieldset, negative index, Tab")
        << "<fieldset id=c tabindex=-1 style='overflow:auto;height:20px'>x</fieldset>" << 2 << true;
    QTest::newRow("scrolling label, negative index, Tab")
        << "<label id=c tabindex=-1 style='display:block;overflow:scroll;height:20px'>x</label>" << 2 << true;
    // This row and the next share their markup and differ only in kind: a negative index takes the
    // box out of the Tab order but leaves it open to the pointer. Compared with the first row, it
    // also shows that the scrolling is what lets Tab in.
    QTest::newRow("fieldset, negative index, Tab") << "<fieldset id=c tabindex=-1>x</fieldset>" << 2 << false;
    QTest::newRow("fieldset, negative index, pointer") << "<fieldset id=c tabindex=-1>x</fieldset>" << 1 << true;
    QTest::newRow("disabled button, index 0, Tab") << "<button id=c tabindex=0 disabled>x</button>" << 2 << true;
}

void TestFormControlsPage::tabIndexLeavesItToTheElementRule()
{
    QFETCH(QString, markup);
    QFETCH(int, kind);
    FormControlPage page(markup);
    QTEST(page.byId(QStringLiteral("c"))->isFocusable(kind), "focusable");
}

// The test class is defined in this source file, so its moc output has to be included here as
// well; otherwise the code behind Q_OBJECT would not be linked in.
QTEST_MAIN(TestFormControlsPage)
#include "tst_form_controls_page.moc"
