/*
 * Checks how forms submit and reset, how buttons, the Enter key and labels act on controls, and
 * how a form tracks its name and radio groups. A test builds a FormDocument, adds elements below
 * its body and acts on them. fixture.part() then holds the requests that reached the component,
 * and FunctionListener logs events as "label:event". Two paths are kept apart: dispatchSubmit()
 * fires the submit event first, while submit() goes to the component without one. Both share flags
 * on the form, so state left behind by one submission could change the next.
 */
#include "form_test_doubles.h"

#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "core/key_event_impl.h"
#include "core/local_name_ids.h"
#include "core/node_ref.h"
#include "forms/html_button_element_impl.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_label_element_impl.h"
#include "forms/html_text_area_element_impl.h"

#include <QKeyEvent>
#include <QtTest>

using namespace DOM;

namespace {

// A form in the body with a text area named "t" holding "x".
struct SimpleForm {
    // The attributes are a flat list of name, value, name, value. The two pointers are borrowed
    // from the document tree, so a SimpleForm must not be used after its fixture is gone.
    explicit SimpleForm(FormDocument& fixture, const QStringList& formAttributes = {})
    {
        form = static_cast<HTMLFormElementImpl*>(fixture.add(fixture.body(), "form", formAttributes));
        area = static_cast<HTMLTextAreaElementImpl*>(fixture.add(form, "textarea", {"name", "t"}));
        // The text child gives the area its default value, which a reset restores. It also makes
        // the encoded form data "t=x".
        fixture.addText(area, QStringLiteral("x"));
    }
    HTMLFormElementImpl* form;
    HTMLTextAreaElementImpl* area;
};

void listen(NodeImpl* node, quint16 id, EventListener* listener)
{
    // The last argument registers the listener for the bubbling phase, not for capture, so a
    // listener on the body hears events from the form after the form's own.
    node->addEventListener(id, listener, false);
}

} // namespace

// The tests build their own FormDocument, so recorded submissions and listener requests start out
// empty and can be compared as absolute counts.
class TestFormSubmission : public QObject {
    Q_OBJECT
private slots:
    void attributes_data();
    void attributes();
    void handlersFromAttributes();
    void getAndPostRequests_data();
    void getAndPostRequests();
    void submitEventCancels();
    void listenerSubmitDuringSubmitEventSubmitsOnce();
    void scriptSubmitSkipsTheEvent();
    void localOnlyComponentSubmitsNothing();
    void noViewNoUserSubmission();
    void resetSequence();
    void resetFromResetListenerIsIgnored();
    void buttons_data();
    void buttons();
    void onlyTheSubmittingButtonContributes();
    void buttonByKeyboard();
    void enterKey_data();
    void enterKey();
    void radioGroup();
    void renameMovesNamedItem();
    void formRemovedBySubmitListener();
    void labelForwarding();
    void labelledControl_data();
    void labelledControl();
};

void TestFormSubmission::attributes_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<bool>("post");
    QTest::addColumn<bool>("autocomplete");
    QTest::addColumn<QString>("enctype");
    QTest::addColumn<bool>("multipart");

    const QString url = QStringLiteral("application/x-www-form-urlencoded");
    const QString multipart = QStringLiteral("multipart/form-data");
    QTest::newRow("defaults") << QStringList() << false << true << url << false;
    QTest::newRow("POST in capitals") << QStringList {"method", "POST"} << true << true << url << false;
    // Any method other than post falls back to get; "put" is not passed on.
    QTest::newRow("other method") << QStringList {"method", "put"} << false << true << url << false;
    QTest::newRow("OFF in capitals") << QStringList {"autocomplete", "OFF"} << false << false << url << false;
    QTest::newRow("empty autocomplete") << QStringList {"autocomplete", ""} << false << true << url << false;
    // The value is matched without regard to case and reported in its lower-case form.
    QTest::newRow("multipart any case") << QStringList {"enctype", "Multipart/Form-Data"} << false << true << multipart
                                        << true;
    QTest::newRow("text/plain") << QStringList {"enctype", "TEXT/PLAIN"} << false << true << "text/plain" << false;
    QTest::newRow("unknown enctype") << QStringList {"enctype", "foo/bar"} << false << true << url << false;
    // Attributes are applied in order, so the second enctype wins. The multipart flag has to be
    // cleared again with it, or the form would claim text/plain while still counting as multipart.
    QTest::newRow("multipart then other") << QStringList {"enctype", "multipart/form-data", "enctype", "text/plain"}
                                          << false << true << "text/plain" << false;
}

void TestFormSubmission::attributes()
{
    QFETCH(QStringList, attributes);
    QFETCH(bool, post);
    QFETCH(bool, autocomplete);
    QFETCH(QString, enctype);
    QFETCH(bool, multipart);
    FormDocument fixture;
    auto* form = static_cast<HTMLFormElementImpl*>(fixture.add(fixture.body(), "form", attributes));
    QCOMPARE(form->isPost(), post);
    QCOMPARE(form->autoComplete(), autocomplete);
    QCOMPARE(form->enctype().string(), enctype);
    QCOMPARE(form->isMultipart(), multipart);
    // With no accept-charset attribute the form reports this word and not an empty string.
    QCOMPARE(form->acceptCharset().string(), QStringLiteral("UNKNOWN"));
    // The boundary exists on every form, including those that use get, and does not wait for a
    // multipart enctype.
    QCOMPARE(form->boundary().size(), 65);
    QVERIFY(form->boundary().startsWith(QLatin1String("----------")));
}

void TestFormSubmission::handlersFromAttributes()
{
    FormDocument fixture;
    fixture.add(fixture.body(), "form", {"onsubmit", "a()", "onreset", "b()"});
    // The form passes the attribute's name and script text to the component, which makes the
    // listener. Requests arrive in the order the attributes were set.
    QCOMPARE(fixture.part().listenerRequests, (QStringList {"onsubmit=a()", "onreset=b()"}));
}

void TestFormSubmission::getAndPostRequests_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<bool>("withBoundary");

    // Without an action the form goes to the page's own address. A get request carries no content
    // type and no boundary.
    QTest::newRow("get to the page") << QStringList() << "get"
                                     << "http://example.org/dir/page.html" << QString() << false;
    QTest::newRow("get, action trimmed") << QStringList {"action", "  /search  ", "target", "w"} << "get"
                                         << "/search" << QString() << false;
    // The action "x" is handed over as written, not resolved against the page's address. The
    // boundary goes along with every post, even when the content type is not multipart.
    QTest::newRow("post") << QStringList {"method", "post", "action", "x"} << "post"
                          << "x"
                          << "application/x-www-form-urlencoded" << true;
    QTest::newRow("post multipart") << QStringList {"method", "post", "enctype", "multipart/form-data"} << "post"
                                    << "http://example.org/dir/page.html"
                                    << "multipart/form-data" << true;
    QTest::newRow("post text/plain") << QStringList {"method", "post", "enctype", "text/plain"} << "post"
                                     << "http://example.org/dir/page.html"
                                     << "text/plain" << true;
}

void TestFormSubmission::getAndPostRequests()
{
    QFETCH(QStringList, attributes);
    QFETCH(QString, method);
    QFETCH(QString, url);
    QFETCH(QString, contentType);
    QFETCH(bool, withBoundary);
    FormDocument fixture;
    SimpleForm simple(fixture, attributes);
    // dispatchSubmit() returns false even when the form was sent, so its result says nothing about
    // success. The recorded submissions have to be counted instead.
    QVERIFY(!simple.form->dispatchSubmit());
    QCOMPARE(fixture.part().submissions.size(), 1);
    const SubmittedForm& sent = fixture.part().submissions.first();
    QCOMPARE(sent.method, method);
    QCOMPARE(sent.url, url);
    QCOMPARE(sent.contentType, contentType);
    // QCOMPARE treats a null and an empty QString as equal, so the null state is compared on its
    // own: a get request must pass a null content type.
    QCOMPARE(sent.contentType.isNull(), contentType.isNull());
    QCOMPARE(sent.boundary, withBoundary ? simple.form->boundary() : QString());
    QCOMPARE(sent.target, simple.form->target().string());
    // A multipart body contains the boundary and part headers, so only the other encodings can be
    // compared with "t=x".
    if (!contentType.startsWith(QLatin1String("multipart")))
        QCOMPARE(sent.data, QByteArray("t=x"));
    // Both flags must be clear once dispatchSubmit() returns, or the form would still look busy to
    // the next submission.
    QCOMPARE(
        simple.form->formFlags() & (HTMLFormElementImpl::InSubmitFlag | HTMLFormElementImpl::SubmitRequestedFlag), 0);
}

void TestFormSubmission::submitEventCancels()
{
    FormDocument fixture;
    SimpleForm simple(fixture);
    QStringList log;
    listen(simple.form, SUBMIT_EVENT, new FunctionListener(&log, "form", [](EventImpl* e) {
        // QVERIFY returns from the lambda only. A failure is recorded, but the code that
        // dispatched the event carries on.
        QVERIFY(e->bubbles());
        QVERIFY(e->cancelable());
        e->preventDefault();
    }));
    // preventDefault() stops the submission but not the propagation, so the body must still see
    // the event.
    listen(fixture.body(), SUBMIT_EVENT, new FunctionListener(&log, "body"));
    QVERIFY(!simple.form->dispatchSubmit());
    QCOMPARE(log, (QStringList {"form:submit", "body:submit"}));
    QVERIFY(fixture.part().submissions.isEmpty());
}

void TestFormSubmission::listenerSubmitDuringSubmitEventSubmitsOnce()
{
    FormDocument fixture;
    SimpleForm simple(fixture);
    QStringList log;
    HTMLFormElementImpl* form = simple.form;
    listen(form, SUBMIT_EVENT, new FunctionListener(&log, "form", [&](EventImpl* e) {
        // While the submit event runs, submit() just leaves a request on the form. Two calls
        // therefore still make one submission, sent after the listeners have finished.
        form->submit();
        form->submit();
        // Nothing goes while the event runs.
        QVERIFY(fixture.part().submissions.isEmpty());
        e->preventDefault();
    }));
    form->dispatchSubmit();
    // The script's request survives preventDefault(), which cancels only the submission that
    // belongs to the event. The log has one entry because submit() fires no event of its own.
    QCOMPARE(fixture.part().submissions.size(), 1);
    QCOMPARE(log, QStringList {"form:submit"});
}

void TestFormSubmission::scriptSubmitSkipsTheEvent()
{
    FormDocument fixture;
    SimpleForm simple(fixture);
    QStringList log;
    listen(simple.form, SUBMIT_EVENT, new FunctionListener(&log, "form"));
    simple.form->submit();
    QVERIFY(log.isEmpty());
    QCOMPARE(fixture.part().submissions.size(), 1);
    // A second submission from inside the component's request is dropped.
    fixture.part().onSubmit = [&]() { simple.form->submit(); };
    // The earlier call made one submission, this one adds a second, and the nested call from
    // onSubmit adds none, hence 2. Without the drop, callback and submit() would call each other
    // without end.
    simple.form->submit();
    QCOMPARE(fixture.part().submissions.size(), 2);
}

void TestFormSubmission::localOnlyComponentSubmitsNothing()
{
    FormDocument fixture;
    SimpleForm simple(fixture);
    // The rule is checked before the event is fired: the log stays empty for dispatchSubmit() as
    // well as for submit().
    fixture.part().localOnly = true;
    QStringList log;
    listen(simple.form, SUBMIT_EVENT, new FunctionListener(&log, "form"));
    QVERIFY(!simple.form->dispatchSubmit());
    // A script is held to the same rule as the user.
    simple.form->submit();
    QVERIFY(log.isEmpty());
    QVERIFY(fixture.part().submissions.isEmpty());
}

void TestFormSubmission::noViewNoUserSubmission()
{
    // Passing false builds the document without a view. Neither submit nor reset then reaches a
    // listener, and a script's submit() sends nothing either.
    FormDocument fixture(false);
    SimpleForm simple(fixture);
    QStringList log;
    listen(simple.form, SUBMIT_EVENT, new FunctionListener(&log, "form"));
    listen(simple.form, RESET_EVENT, new FunctionListener(&log, "form"));
    QVERIFY(!simple.form->dispatchSubmit());
    simple.form->reset();
    simple.form->submit();
    QVERIFY(log.isEmpty());
    QVERIFY(fixture.part().submissions.isEmpty());
}

void TestFormSubmission::resetSequence()
{
    FormDocument fixture;
    SimpleForm simple(fixture);
    // This changes the current value and leaves the default "x" alone, so the two outcomes of a
    // reset can be told apart.
    simple.area->setValue(DOMString("changed"));
    QStringList log;
    // The listener captures this by reference, so changing it between the two resets switches the
    // same listener from cancelling to letting the reset through.
    bool cancel = true;
    listen(simple.form, RESET_EVENT, new FunctionListener(&log, "form", [&](EventImpl* e) {
        QVERIFY(e->bubbles());
        if (cancel)
            e->preventDefault();
    }));
    simple.form->reset();
    // The event comes before the controls are touched, so a cancelled reset leaves "changed" in
    // place.
    QCOMPARE(simple.area->value().string(), QStringLiteral("changed"));
    cancel = false;
    simple.form->reset();
    QCOMPARE(simple.area->value().string(), QStringLiteral("x"));
    QCOMPARE(log, (QStringList {"form:reset", "form:reset"}));
}

void TestFormSubmission::resetFromResetListenerIsIgnored()
{
    FormDocument fixture;
    SimpleForm simple(fixture);
    QStringList log;
    HTMLFormElementImpl* form = simple.form;
    // The inner reset() must return without firing the event, or the listener would call itself
    // without end. One log entry proves that it does.
    listen(form, RESET_EVENT, new FunctionListener(&log, "form", [&](EventImpl*) { form->reset(); }));
    form->reset();
    QCOMPARE(log, QStringList {"form:reset"});
}

void TestFormSubmission::buttons_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("submissions");
    QTest::addColumn<int>("resets");

    // A button with no type, or with an unknown one, acts as a submit button; type() reports the
    // type in effect, not the attribute's text.
    QTest::newRow("no type submits") << QStringList() << "submit" << 1 << 0;
    QTest::newRow("unknown type submits") << QStringList {"type", "foo"} << "submit" << 1 << 0;
    QTest::newRow("RESET in capitals") << QStringList {"type", "RESET"} << "reset" << 0 << 1;
    QTest::newRow("button does nothing") << QStringList {"type", "button"} << "button" << 0 << 0;
    // Disabling leaves the reported type as it is and only stops the click from having an effect.
    QTest::newRow("disabled submit") << QStringList {"disabled", ""} << "submit" << 0 << 0;
    QTest::newRow("disabled reset") << QStringList {"type", "reset", "disabled", ""} << "reset" << 0 << 0;
}

void TestFormSubmission::buttons()
{
    QFETCH(QStringList, attributes);
    QFETCH(QString, type);
    QFETCH(int, submissions);
    QFETCH(int, resets);
    FormDocument fixture;
    SimpleForm simple(fixture);
    auto* button = static_cast<HTMLButtonElementImpl*>(fixture.add(simple.form, "button", attributes));
    QCOMPARE(button->type().string(), type);
    QStringList log;
    // A reset leaves no record in the component, so it is counted through its event.
    listen(simple.form, RESET_EVENT, new FunctionListener(&log, "form"));
    button->click();
    QCOMPARE(fixture.part().submissions.size(), submissions);
    QCOMPARE(log.size(), resets);
}

void TestFormSubmission::onlyTheSubmittingButtonContributes()
{
    FormDocument fixture;
    SimpleForm simple(fixture);
    auto* a = static_cast<HTMLButtonElementImpl*>(fixture.add(simple.form, "button", {"name", "a", "value", "1"}));
    fixture.add(simple.form, "button", {"name", "b", "value", "2"});
    // This button has a value but no name, so it submits the form and adds nothing to the data.
    // The next one is the reverse: a name without a value gives "e=".
    auto* unnamed = static_cast<HTMLButtonElementImpl*>(fixture.add(simple.form, "button", {"value", "3"}));
    auto* empty = static_cast<HTMLButtonElementImpl*>(fixture.add(simple.form, "button", {"name", "e"}));
    a->click();
    unnamed->click();
    empty->click();
    QCOMPARE(fixture.part().submissions.size(), 3);
    // The button that was clicked adds its pair after the text area's; "b" is absent because it
    // did not start the submission.
    QCOMPARE(fixture.part().submissions[0].data, QByteArray("t=x&a=1"));
    // The mark for the submitting button must be taken back after each submission, otherwise "a=1"
    // would turn up again here.
    QCOMPARE(fixture.part().submissions[1].data, QByteArray("t=x"));
    QCOMPARE(fixture.part().submissions[2].data, QByteArray("t=x&e="));
    // Not submitting, no button contributes.
    simple.form->submit();
    QCOMPARE(fixture.part().submissions[3].data, QByteArray("t=x"));
}

void TestFormSubmission::buttonByKeyboard()
{
    FormDocument fixture;
    SimpleForm simple(fixture);
    auto* button = static_cast<HTMLButtonElementImpl*>(fixture.add(simple.form, "button"));
    auto key = [&](QEvent::Type type, int qtKey) {
        QKeyEvent qt(type, qtKey, Qt::NoModifier);
        auto* event = new KeyboardEventImpl(&qt, nullptr);
        // This reference keeps the event alive through the dispatch, and the deref() after it lets
        // the event go.
        event->ref();
        int code = 0;
        button->dispatchEvent(event, code);
        event->deref();
    };
    // A key released over a button that never saw it pressed does nothing.
    key(QEvent::KeyRelease, Qt::Key_Return);
    QCOMPARE(fixture.part().submissions.size(), 0);
    // The press only makes the button active. The submission comes with the release, and it also
    // ends the active state.
    key(QEvent::KeyPress, Qt::Key_Space);
    QVERIFY(button->active());
    key(QEvent::KeyRelease, Qt::Key_Space);
    QCOMPARE(fixture.part().submissions.size(), 1);
    QVERIFY(!button->active());
    // Other keys do not activate the button, so the count stays at the 1 reached with the space
    // key.
    key(QEvent::KeyPress, Qt::Key_A);
    key(QEvent::KeyRelease, Qt::Key_A);
    QCOMPARE(fixture.part().submissions.size(), 1);
}

void TestFormSubmission::enterKey_data()
{
    QTest::addColumn<QString>("controls"); // below the form; text inputs are type 0, submit 5, image 9
    QTest::addColumn<bool>("submitted");
    QTest::addColumn<QString>("clicked"); // id of the control that got the click, or empty

    // A control is written as element, colon, input type, then "#" and the id. A lone text field
    // submits on Enter without any submit button.
    QTest::newRow("one text field") << "input:0#t" << true << "";
    QTest::newRow("one password field") << "input:1#t" << true << "";
    // With no submit button to click, a second text or password field stops Enter from submitting.
    // The next row shows that a text area does not count as such a field.
    QTest::newRow("two text fields") << "input:0#t,input:1#u" << false << "";
    QTest::newRow("text field and text area") << "input:0#t,textarea" << true << "";
    // Once there is a usable submit button the number of text fields no longer matters: the button
    // is clicked, and that click submits the form.
    QTest::newRow("two fields and a submit input") << "input:0#t,input:0,input:5#s" << true << "s";
    // A disabled submit button is passed over and the next usable one gets the click, here "s" and
    // not "d".
    QTest::newRow("first submit disabled") << "input:0#t,button#d,input:5#s" << true << "s";
    QTest::newRow("button element") << "input:0#t,input:0,button#b" << true << "b";
    QTest::newRow("button of type button is skipped") << "input:0#t,input:0,button#bb" << false << "";
    QTest::newRow("image input") << "input:0#t,input:0,input:9#i" << true << "i";
}

void TestFormSubmission::enterKey()
{
    QFETCH(QString, controls);
    QFETCH(bool, submitted);
    QFETCH(QString, clicked);
    FormDocument fixture;
    auto* form = static_cast<HTMLFormElementImpl*>(fixture.add(fixture.body(), "form"));
    buildFormTree(fixture, form, controls);
    // The ids "d" and "bb" act as markers: rows that use them get the matching attribute here,
    // after the tree is built.
    if (ElementImpl* disabledButton = elementById(form, QStringLiteral("d")))
        fixture.setAttribute(disabledButton, QStringLiteral("disabled"), QString(""));
    if (ElementImpl* plainButton = elementById(form, QStringLiteral("bb")))
        fixture.setAttribute(plainButton, QStringLiteral("type"), QStringLiteral("button"));
    QStringList log;
    // Listening on the form catches the click as it bubbles up from whichever control was chosen.
    // The click must look like a real single one: a mouse event with a detail of 1.
    listen(form, CLICK_EVENT, new FunctionListener(&log, "form", [](EventImpl* e) {
        auto* target = static_cast<ElementImpl*>(static_cast<NodeImpl*>(e->target()));
        QVERIFY(e->isMouseEvent());
        QCOMPARE(static_cast<MouseEventImpl*>(e)->detail(), 1);
        Q_UNUSED(target);
    }));
    form->submitByEnterKey();
    // One submission is expected even where a button was clicked, so the Enter path must not
    // submit again after the click has done it.
    QCOMPARE(fixture.part().submissions.size(), submitted ? 1 : 0);
    QCOMPARE(log.size(), clicked.isEmpty() ? 0 : 1);
    // The cast to TestInput holds only for inputs. In the "button element" row the clicked control
    // is a button, so the element id is tested first.
    if (!clicked.isEmpty() && elementById(form, clicked)->id() == ID_INPUT) {
        auto* input = static_cast<TestInput*>(elementById(form, clicked));
        // The input gets the mouse release before the click, in the same order as with a real
        // mouse.
        QCOMPARE(input->seen, (QStringList {"mouseup", "click"}));
    }
}

void TestFormSubmission::radioGroup()
{
    FormDocument fixture;
    auto* form = static_cast<HTMLFormElementImpl*>(fixture.add(fixture.body(), "form"));
    buildFormTree(fixture, form, QStringLiteral("input:4#r1,input:4#r2,input:4#r3,input:3#c"));
    buildFormTree(fixture, fixture.body(), QStringLiteral("input:4#outside"));
    // The search starts at the body, so it finds the radio button outside the form as well as
    // those inside.
    auto named = [&](const QString& id, const QString& name) {
        auto* input = static_cast<TestInput*>(elementById(fixture.body(), id));
        fixture.setAttribute(input, QStringLiteral("name"), name);
        return input;
    };
    TestInput* r1 = named("r1", "a");
    TestInput* r2 = named("r2", "a");
    TestInput* r3 = named("r3", "b");
    TestInput* checkbox = named("c", "a");
    TestInput* outside = named("outside", "a");
    // The button passed in is itself left alone, and the rest of its group is unchecked. This call
    // reaches r2 with "current"; the next one, with true, reaches r1 with "default".
    form->uncheckRadioGroup(r1, false);
    form->uncheckRadioGroup(r2, true);
    QCOMPARE(r1->unchecks, QStringList {"default"});
    QCOMPARE(r2->unchecks, QStringList {"current"});
    // r3 is a radio button with another name, and the checkbox has the right name but is no radio
    // button. Both conditions must hold for a control to belong to the group.
    QVERIFY(r3->unchecks.isEmpty());
    QVERIFY(checkbox->unchecks.isEmpty());
    // A radio button outside any form is not in the form's group.
    QCOMPARE(outside->form(), nullptr);
    QVERIFY(outside->unchecks.isEmpty());
}

void TestFormSubmission::renameMovesNamedItem()
{
    FormDocument fixture;
    auto* form = static_cast<HTMLFormElementImpl*>(fixture.add(fixture.body(), "form", {"name", "one"}));
    // The document keeps a count of elements per name. The record is looked up afresh at each use,
    // since it may appear or vanish as names change.
    auto recordOf = [&](const char* name) { return fixture.document()->namedElements().get(DOMString(name)); };
    QVERIFY(recordOf("one") && recordOf("one")->count == 1);
    fixture.setAttribute(form, QStringLiteral("name"), QStringLiteral("two"));
    // Once the old name is released, its record may either be gone or remain with a count of zero;
    // both are accepted.
    QVERIFY(!recordOf("one") || recordOf("one")->count == 0);
    QCOMPARE(recordOf("two")->count, 1);
    // Setting the same name again must not count the form twice, or a later removal would leave
    // the count at 1.
    fixture.setAttribute(form, QStringLiteral("name"), QStringLiteral("two"));
    QCOMPARE(recordOf("two")->count, 1);
    // Its id is a named item as well.
    fixture.setAttribute(form, QStringLiteral("id"), QStringLiteral("fid"));
    QCOMPARE(recordOf("fid")->count, 1);
    // The tree may hold the last reference to the form, so this one keeps it alive through the
    // removal.
    NodeRef hold(form);
    int code = 0;
    fixture.body()->removeChild(form, code);
    // Removal from the document has to release both the name and the id, including the id that was
    // added after the form was inserted.
    QVERIFY(!recordOf("two") || recordOf("two")->count == 0);
    QVERIFY(!recordOf("fid") || recordOf("fid")->count == 0);
}

void TestFormSubmission::formRemovedBySubmitListener()
{
    FormDocument fixture;
    SimpleForm simple(fixture);
    HTMLFormElementImpl* form = simple.form;
    // With no log passed, the listener just runs its function, which takes the form out of the
    // document in the middle of its own submission.
    listen(form, SUBMIT_EVENT, new FunctionListener(nullptr, "form", [&](EventImpl*) {
        int code = 0;
        fixture.body()->removeChild(form, code);
    }));
    // The form stays alive until its submission is done; its controls left it with the document.
    form->dispatchSubmit();
    // Removing the form does not cancel the submission. It still goes out, but without the "t=x"
    // that the text area would have supplied.
    QCOMPARE(fixture.part().submissions.size(), 1);
    QCOMPARE(fixture.part().submissions.first().data, QByteArray());
}

void TestFormSubmission::labelForwarding()
{
    // Where the focus goes needs a shown page: the rendering tests follow it. Here the clicks.
    FormDocument fixture;
    // The label names "box" before any such element exists, so the control has to be looked up
    // when the label is clicked, not when the attribute is set.
    auto* label = static_cast<HTMLLabelElementImpl*>(fixture.add(fixture.body(), "label", {"for", "box"}));
    fixture.addText(label, QStringLiteral("Check"));
    // The input is made directly as a TestInput, so that the mouse events it receives can be read
    // from its seen list.
    auto* box = new TestInput(fixture.document(), 3);
    fixture.setAttribute(box, QStringLiteral("id"), QStringLiteral("box"));
    int code = 0;
    fixture.body()->appendChild(box, code);
    fixture.add(fixture.body(), "textarea", {"id", "area"});

    dispatchSyntheticRelease(label, CLICK_EVENT);
    QCOMPARE(box->seen, (QStringList {"mouseup", "click"}));

    // A label for a control that is no input clicks nothing.
    box->seen.clear();
    // The label now leads to a text area. The box must not be clicked merely because it was the
    // label's earlier target.
    fixture.setAttribute(label, QStringLiteral("for"), QStringLiteral("area"));
    dispatchSyntheticRelease(label, CLICK_EVENT);
    QVERIFY(box->seen.isEmpty());

    // A disabled input is not clicked.
    box->setDisabled(true);
    // The label points back at the box, so the empty list below is due to the disabled state and
    // not to a different target.
    fixture.setAttribute(label, QStringLiteral("for"), QStringLiteral("box"));
    dispatchSyntheticRelease(label, CLICK_EVENT);
    QVERIFY(box->seen.isEmpty());
}

void TestFormSubmission::labelledControl_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("forAttribute");
    QTest::addColumn<QString>("expected");

    // A null QString leaves the "for" attribute unset, so the control is looked for among the
    // label's own children.
    QTest::newRow("text and input") << "span,input:0#i" << QString() << "i";
    // An input that is the label's sole content is not taken as its control, although the same
    // input after a span is.
    QTest::newRow("only an input") << "input:0#i" << QString() << "";
    QTest::newRow("input inside a span is not direct") << "span(input:0),b" << QString() << "";
    // The first control among the direct children wins: the text area "a" comes before the input
    // "i", and the leading "b" element is passed over.
    QTest::newRow("first of several") << "b,textarea#a,input:0#i" << QString() << "a";
    QTest::newRow("for wins") << "span,input:0#i"
                              << "outer"
                              << "outer";
    // A "for" that matches no element gives no control at all; the lookup does not fall back to
    // the input inside the label.
    QTest::newRow("for naming nothing") << "span,input:0#i"
                                        << "missing"
                                        << "";
}

void TestFormSubmission::labelledControl()
{
    QFETCH(QString, content);
    QFETCH(QString, forAttribute);
    QFETCH(QString, expected);
    FormDocument fixture;
    // This text area lies outside the label, so it can be found only through the "for" attribute.
    buildFormTree(fixture, fixture.body(), QStringLiteral("textarea#outer"));
    auto* label = static_cast<HTMLLabelElementImpl*>(fixture.add(fixture.body(), "label"));
    buildFormTree(fixture, label, content);
    if (!forAttribute.isNull())
        fixture.setAttribute(label, QStringLiteral("for"), forAttribute);
    ElementImpl* found = label->labelledControl();
    // The expected id is searched from the body, because the control may lie either inside the
    // label or beside it.
    QCOMPARE(found, expected.isEmpty() ? nullptr : elementById(fixture.body(), expected));
}

QTEST_MAIN(TestFormSubmission)
#include "tst_form_submission.moc"
