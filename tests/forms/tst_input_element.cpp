/*
 * Checks the state an input element keeps: its type, value, checked flag, saved form state and
 * captions, and how these follow or part from the attributes. The tests parse markup into a
 * ControlPage, change the element through the script, widget or history route, and compare what
 * its getters return. Those routes differ on purpose: setValue() acts for scripts,
 * setValueFromWidget() for the user and restoreFormState() for page history, and they have
 * different rights and side effects. A test builds its own page, so no element state passes from
 * one to the next.
 */
#include "control_doubles.h"

#include "core/local_name_ids.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_input_element_impl.h"

#include <QtTest>

using namespace DOM;

// Table-driven tests come in pairs, where the slot ending in _data fills the rows and its partner
// runs once per row.
class TestInputElement : public QObject {
    Q_OBJECT
private slots:
    void typeChange_data();
    void typeChange();
    void valueByType_data();
    void valueByType();
    void firstAttachStripsControlCharacters();
    void maxLength_data();
    void maxLength();
    void radioGroups();
    void checkedStateFollowsDefaultUntilSet();
    void indeterminateIsItsOwnState();
    void passwordFieldMarksTheDocument_data();
    void passwordFieldMarksTheDocument();
    void savedState_data();
    void savedState();
    void restore_data();
    void restore();
    void autocompleteOffKeepsNoHistory();
    void reset();
    void cloneKeepsState();
    void isIndex();
    void captions();
};

// An empty scriptValue or newType makes typeChange() skip that step, so rows with both empty test
// just the parsed markup. The type in force and the type attribute have separate columns because
// they can differ.
void TestInputElement::typeChange_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("scriptValue");
    QTest::addColumn<QString>("newType");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("typeAttribute");
    QTest::addColumn<QString>("value");

    // Keywords match in any case. The type reads back in lower case, while the attribute keeps its
    // spelling.
    QTest::newRow("capitals") << "type=CHECKBOX"
                              << ""
                              << ""
                              << "checkbox"
                              << "CHECKBOX"
                              << "on";
    // The attribute still says "colour" although the element acts as a text input.
    QTest::newRow("unknown keyword is text") << "type=colour"
                                             << ""
                                             << ""
                                             << "text"
                                             << "colour"
                                             << "";
    QTest::newRow("empty keyword is text") << "type=''"
                                           << ""
                                           << ""
                                           << "text"
                                           << ""
                                           << "";
    QTest::newRow("text to password keeps the value") << "type=text"
                                                      << "abc"
                                                      << "password"
                                                      << "password"
                                                      << "password"
                                                      << "abc";
    // An input whose type was handled never becomes a file input: the page could choose the file.
    QTest::newRow("text to file refused") << "type=text"
                                          << "/etc/passwd"
                                          << "file"
                                          << "text"
                                          << "text"
                                          << "/etc/passwd";
    // The type reads back as an empty string here, though the attribute still holds the keyword.
    // The refused change leaves both as they were.
    QTest::newRow("isindex type to file refused") << "type=orvel_isindex value=q"
                                                  << ""
                                                  << "file"
                                                  << ""
                                                  << "orvel_isindex"
                                                  << "q";
    // The new type is in capitals to show that the refusal, too, ignores case. The attribute also
    // stays "password", so a refused change leaves no trace.
    QTest::newRow("password to file refused") << "type=password value=p"
                                              << ""
                                              << "FILE"
                                              << "password"
                                              << "password"
                                              << "p";
    // Without a type attribute the first type change takes effect, but the value set as a text
    // input is dropped: a file value comes only from the file widget or page history.
    QTest::newRow("untyped to file clears the value") << ""
                                                      << "/etc/passwd"
                                                      << "file"
                                                      << "file"
                                                      << "file"
                                                      << "";
    // The opposite direction is open: a file input may become a text input.
    QTest::newRow("file to text") << "type=file"
                                  << ""
                                  << "text"
                                  << "text"
                                  << "text"
                                  << "";
}

// The value is set before the type, because the rows ask what a type change does to a value
// already there.
void TestInputElement::typeChange()
{
    QFETCH(QString, markup);
    QFETCH(QString, scriptValue);
    QFETCH(QString, newType);
    ControlPage page(QStringLiteral("<input id=i %1>").arg(markup));
    auto* input = page.get<HTMLInputElementImpl>("i");
    if (!scriptValue.isEmpty())
        input->setValue(DOMString(scriptValue));
    if (!newType.isEmpty())
        input->setType(DOMString(newType));
    QCOMPARE(input->type().string(), fetched<QString>("type"));
    // Read separately from type(), since a refused change must restore or keep the attribute as
    // well as the type in force.
    QCOMPARE(input->getAttribute(htmlAttr(ATTR_TYPE)).string(), fetched<QString>("typeAttribute"));
    QCOMPARE(input->value().string(), fetched<QString>("value"));
    // Script cannot give a file input a value either.
    if (input->inputType() == HTMLInputElementImpl::FILE) {
        input->setValue(DOMString("/etc/shadow"));
        QVERIFY(input->value().isEmpty());
    }
}

// A null and an empty QString compare equal, so the value column alone cannot tell a missing value
// from an empty one. The nullValue column makes that difference visible.
void TestInputElement::valueByType_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("nullValue");
    QTest::newRow("checkbox without value") << "type=checkbox"
                                            << "on" << false;
    QTest::newRow("radio with value") << "type=radio value=r"
                                      << "r" << false;
    QTest::newRow("text without value is null") << "type=text"
                                                << "" << true;
    QTest::newRow("text falls back to the attribute") << "type=text value=v"
                                                      << "v" << false;
    // The value attribute could name a path chosen by the page, so it must not show through as the
    // file's value.
    QTest::newRow("file ignores the attribute") << "type=file value=/tmp/x"
                                                << "" << true;
    QTest::newRow("hidden") << "type=hidden value=h"
                            << "h" << false;
}

void TestInputElement::valueByType()
{
    QFETCH(QString, markup);
    ControlPage page(QStringLiteral("<input id=i %1>").arg(markup));
    auto* input = page.get<HTMLInputElementImpl>("i");
    QCOMPARE(input->value().string(), fetched<QString>("value"));
    QCOMPARE(input->value().isNull(), fetched<bool>("nullValue"));

    // Setting the value of a box also sets its value attribute.
    if (input->inputType() == HTMLInputElementImpl::CHECKBOX || input->inputType() == HTMLInputElementImpl::RADIO) {
        // A text input behaves differently: its value can change while the attribute stays the
        // same, as firstAttachStripsControlCharacters() shows.
        input->setValue(DOMString("x"));
        QCOMPARE(input->getAttribute(htmlAttr(ATTR_VALUE)).string(), QStringLiteral("x"));
        QCOMPARE(input->value().string(), QStringLiteral("x"));
    }
}

// The markup's &#10; is parsed into a line feed. Attaching turns the value "a\nb" into "ab", but
// the attribute keeps the original text, so the cleaning works on the element's value alone.
void TestInputElement::firstAttachStripsControlCharacters()
{
    ControlPage page(
        QStringLiteral("<input id=i type=text value='a&#10;b'><input id=c type=checkbox value='a&#10;b'>"));
    auto* input = page.get<HTMLInputElementImpl>("i");
    input->attach();
    QCOMPARE(input->value().string(), QStringLiteral("ab"));
    QCOMPARE(input->getAttribute(htmlAttr(ATTR_VALUE)).string(), QStringLiteral("a\nb"));
    // Only the first attach cleans, and only single-line fields.
    input->setValue(DOMString(QStringLiteral("x\ny")));
    // Detaching and attaching again gives a second attach. The line feed set by script in between
    // must survive it.
    input->detach();
    input->attach();
    QCOMPARE(input->value().string(), QStringLiteral("x\ny"));
    // The checkbox has the same attribute and is attached too, yet its value keeps the line feed.
    auto* box = page.get<HTMLInputElementImpl>("c");
    box->attach();
    QCOMPARE(box->value().string(), QStringLiteral("a\nb"));
}

// -1 means that no limit applies. Spaces around the number are ignored, a negative number becomes
// 0, and 32766 is the largest limit accepted: 32767 counts as no limit instead of being cut down
// to 32766.
void TestInputElement::maxLength_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<int>("maxLength");
    QTest::newRow("absent") << "" << -1;
    QTest::newRow("ten") << "maxlength=' 10 '" << 10;
    QTest::newRow("zero") << "maxlength=0" << 0;
    QTest::newRow("negative") << "maxlength=-4" << 0;
    QTest::newRow("limit") << "maxlength=32766" << 32766;
    QTest::newRow("above the limit") << "maxlength=32767" << -1;
    QTest::newRow("no number") << "maxlength=many" << -1;
}

void TestInputElement::maxLength()
{
    QFETCH(QString, attribute);
    ControlPage page(QStringLiteral("<input id=i %1>").arg(attribute));
    // QCOMPARE needs both sides to have the same type, hence the cast to int.
    QCOMPARE(int(page.get<HTMLInputElementImpl>("i")->maxLength()), fetched<int>("maxLength"));
}

// A group is made up of the radio buttons that share a name and a form. The name "a" is used in
// two forms and outside any form, so a lookup by name alone would fail here.
void TestInputElement::radioGroups()
{
    ControlPage page(
        QStringLiteral("<form><input type=radio name=a id=a1 checked><input type=radio name=a id=a2 checked>"
                       "<input type=radio name=b id=b1 checked></form>"
                       "<form><input type=radio name=a id=f2 checked></form>"
                       "<input type=radio name=a id=n1><input type=radio name=a id=n2 checked>"
                       "<input type=radio name='' id=e1 checked><input type=radio name='' id=e2 checked>"));
    // Looks the element up by id on each call, so the checks below read the current state.
    auto radio = [&](const char* id) { return page.get<HTMLInputElementImpl>(id); };
    // After attaching one after another only the last default-checked button of a group keeps it.
    QVERIFY(!radio("a1")->checked());
    QVERIFY(radio("a2")->checked());
    QVERIFY(radio("b1")->checked());
    QVERIFY(radio("f2")->checked());
    QVERIFY(radio("n2")->checked());
    // Buttons without a name form no group.
    QVERIFY(radio("e1")->checked());
    QVERIFY(radio("e2")->checked());

    // Checking a1 must uncheck a2, its one partner in the group, and leave b1 alone because of its
    // other name.
    radio("a1")->setChecked(true);
    QVERIFY(radio("a1")->checked());
    QVERIFY(!radio("a2")->checked());
    QVERIFY(radio("b1")->checked());
    // Another form and the buttons without a form are other groups.
    QVERIFY(radio("f2")->checked());
    QVERIFY(radio("n2")->checked());

    // The same in the group without a form: n2 gives way to n1, while a1 and f2 share the name but
    // belong to forms.
    radio("n1")->setChecked(true);
    QVERIFY(!radio("n2")->checked());
    QVERIFY(radio("a1")->checked());
    QVERIFY(radio("f2")->checked());
}

void TestInputElement::checkedStateFollowsDefaultUntilSet()
{
    ControlPage page(QStringLiteral("<input id=i type=checkbox>"));
    auto* box = page.get<HTMLInputElementImpl>("i");
    // The attribute's presence is what checks the box, so an empty value is enough.
    box->setAttributeById(htmlAttr(ATTR_CHECKED), DOMString(""));
    QVERIFY(box->checked());
    // From this call on the box has a state of its own and no longer follows the attribute.
    box->setChecked(false);
    QVERIFY(!box->checked());
    int code = 0;
    // Removing the attribute and adding it back gives two real changes. A box that still followed
    // its default would end up checked.
    box->removeAttributeById(htmlAttr(ATTR_CHECKED), code);
    box->setAttributeById(htmlAttr(ATTR_CHECKED), DOMString(""));
    // Once set, the attribute only changes the default.
    QVERIFY(!box->checked());
    // The default did follow the attribute, so it now differs from the current state.
    QVERIFY(box->isDefaultChoice());
}

// Indeterminate and checked are two independent flags: setting either one must leave the other as
// it was.
void TestInputElement::indeterminateIsItsOwnState()
{
    ControlPage page(QStringLiteral("<input id=i type=checkbox checked>"));
    auto* box = page.get<HTMLInputElementImpl>("i");
    QVERIFY(!box->indeterminate());
    box->setIndeterminate(true);
    QVERIFY(box->indeterminate());
    // It leaves the checked state alone, and a clone takes it over with the rest of the state.
    QVERIFY(box->checked());
    auto* clone = static_cast<HTMLInputElementImpl*>(box->cloneNode(false));
    QVERIFY(clone->indeterminate());
    // The clone is not in the document, so the test gives up its reference here once it has
    // finished with it.
    clone->deref();
    // A change of the checked state must not end the indeterminate state; that takes a call of its
    // own.
    box->setChecked(false);
    QVERIFY(box->indeterminate());
    box->setIndeterminate(false);
    QVERIFY(!box->indeterminate());
    QVERIFY(!box->checked());
}

// An attached password input tells the HTML document, which then asks its forms to fill from
// the password store once the page has loaded.
void TestInputElement::passwordFieldMarksTheDocument_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<bool>("marked");
    QTest::newRow("password") << "<form><input type=password></form>" << true;
    // The mark depends on neither a surrounding form nor the case of the keyword.
    QTest::newRow("password outside a form") << "<input type=PASSWORD>" << true;
    // Guards against marking documents for just any input, which would send pages without a
    // password field to the password store.
    QTest::newRow("text only") << "<form><input type=text><input type=hidden></form>" << false;
}

void TestInputElement::passwordFieldMarksTheDocument()
{
    QFETCH(QString, markup);
    QFETCH(bool, marked);
    ControlPage page(markup);
    QCOMPARE(page.document->hasPasswordField(), marked);
}

// Boxes save "on" or "off". Text-like inputs save the value followed by two flag characters: M if
// the user edited it, then N if the value is null, with a dot for a flag that is not set. So
// "abcM." is the edited text "abc", and ".N" is a null value that was not edited.
void TestInputElement::savedState_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("state");
    QTest::newRow("checked checkbox") << "type=checkbox checked"
                                      << ""
                                      << "on";
    QTest::newRow("unchecked radio") << "type=radio"
                                     << ""
                                     << "off";
    // Neither the attribute nor the typed text may appear in the saved state; a single dot takes
    // their place.
    QTest::newRow("password never saved") << "type=password value=secret"
                                          << "typed-secret"
                                          << ".";
    QTest::newRow("unchanged text") << "type=text value=v"
                                    << ""
                                    << "v..";
    QTest::newRow("null text") << "type=text"
                               << ""
                               << ".N";
    QTest::newRow("edited text") << "type=text"
                                 << "abc"
                                 << "abcM.";
    QTest::newRow("hidden") << "type=hidden value=h"
                            << ""
                            << "h..";
}

void TestInputElement::savedState()
{
    QFETCH(QString, markup);
    QFETCH(QString, typed);
    ControlPage page(QStringLiteral("<input id=i name=n %1>").arg(markup));
    auto* input = page.get<HTMLInputElementImpl>("i");
    // Entering the text through the widget is what sets the M flag, as it counts as an edit by the
    // user.
    if (!typed.isEmpty())
        input->setValueFromWidget(DOMString(typed));
    // Holds for the password row as well: the element takes part in saving but writes no content.
    QVERIFY(input->maintainsFormState());
    QCOMPARE(input->formState(), fetched<QString>("state"));
}

// The states use the format described for savedState_data(). The "changed" column expects the M
// flag to come back as an unsubmitted change.
void TestInputElement::restore_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("changed");
    // The saved "off" wins over the checked attribute. The value column reads "on" because that is
    // the value of a box without a value attribute, not its state.
    QTest::newRow("checkbox off") << "type=checkbox checked"
                                  << "off"
                                  << "on" << false << false;
    QTest::newRow("radio on") << "type=radio"
                              << "on"
                              << "on" << true << false;
    // "abcM." splits into the text "abc", M for edited and a dot for not null, so the value is
    // "abc" and the change is still unsubmitted.
    QTest::newRow("edited text") << "type=text value=v"
                                 << "abcM."
                                 << "abc" << false << true;
    // Restoring null differs from restoring an empty text: with no value of its own, the input
    // falls back to its attribute.
    QTest::newRow("null text shows the attribute") << "type=text value=v"
                                                   << ".N"
                                                   << "v" << false << false;
    // Since no password is ever written to the state, text found there is not taken over.
    QTest::newRow("password ignores the state") << "type=password value=p"
                                                << "stolen.."
                                                << "p" << false << false;
    QTest::newRow("hidden ignores the state") << "type=hidden value=h"
                                              << "x.."
                                              << "h" << false << false;
    // History may set a file path, whereas setValue() may not.
    QTest::newRow("file takes its path from history") << "type=file"
                                                      << "/tmp/f.txt.."
                                                      << "/tmp/f.txt" << false << false;
}

void TestInputElement::restore()
{
    QFETCH(QString, markup);
    ControlPage page(QStringLiteral("<input id=i name=n %1>").arg(markup));
    auto* input = page.get<HTMLInputElementImpl>("i");
    input->restoreFormState(fetched<QString>("state"));
    QCOMPARE(input->value().string(), fetched<QString>("value"));
    QCOMPARE(input->checked(), fetched<bool>("checked"));
    QCOMPARE(input->hasUnsubmittedChange(), fetched<bool>("changed"));
}

// Input a switches completion off itself, in capitals, and b inherits it from its form. Input c
// has an empty attribute, which does not count as off, so it shows the normal behaviour for
// comparison.
void TestInputElement::autocompleteOffKeepsNoHistory()
{
    ControlPage page(QStringLiteral("<input id=a name=a autocomplete=OFF><form autocomplete=off><input id=b name=b>"
                                    "</form><input id=c name=c autocomplete=''>"));
    // The text goes in through the widget, the route that feeds the completion list.
    for (const char* id : {"a", "b", "c"})
        page.get<HTMLInputElementImpl>(id)->setValueFromWidget(DOMString("4111111111111111"));
    // Card numbers and one-time codes stay out of the history stream and the completion list.
    QCOMPARE(page.get<HTMLInputElementImpl>("a")->formState(), QStringLiteral(".N"));
    // The state is that of an untouched null text, without even the M flag, so it does not reveal
    // that something was typed.
    QCOMPARE(page.get<HTMLInputElementImpl>("b")->formState(), QStringLiteral(".N"));
    QCOMPARE(page.get<HTMLInputElementImpl>("c")->formState(), QStringLiteral("4111111111111111M."));
    // Comparing the whole list proves that a and b added nothing. An entry has the form
    // name=value.
    QCOMPARE(page.view.completions, QStringList {QStringLiteral("c=4111111111111111")});
}

// All three inputs are first moved away from their defaults, by the widget or by script, so a
// reset that did nothing would fail.
void TestInputElement::reset()
{
    ControlPage page(QStringLiteral("<input id=f type=file><input id=t value=d><input id=c type=checkbox checked>"));
    auto* file = page.get<HTMLInputElementImpl>("f");
    file->setValueFromWidget(DOMString("/tmp/chosen"));
    auto* text = page.get<HTMLInputElementImpl>("t");
    text->setValueFromWidget(DOMString("typed"));
    auto* box = page.get<HTMLInputElementImpl>("c");
    box->setChecked(false);
    for (auto* input : {file, text, box})
        input->resetToDefault();
    // A file input has no default to return to, so its value becomes null rather than empty.
    QVERIFY(file->value().isNull());
    // The typed text is dropped and the value attribute shows again.
    QCOMPARE(text->value().string(), QStringLiteral("d"));
    QVERIFY(box->checked());
    // Following the default again, the attribute shows at once.
    int code = 0;
    // resetToDefault() also ends the state set by setChecked(false), so removing the attribute
    // unchecks the box. Otherwise the box would ignore it, as in
    // checkedStateFollowsDefaultUntilSet().
    box->removeAttributeById(htmlAttr(ATTR_CHECKED), code);
    QVERIFY(!box->checked());
}

// In both cases the current state differs from the attribute, so a clone built from attributes
// alone would give the wrong answer.
void TestInputElement::cloneKeepsState()
{
    ControlPage page(QStringLiteral("<input id=c type=checkbox checked><input id=t value=d>"));
    auto* box = page.get<HTMLInputElementImpl>("c");
    box->setChecked(false);
    auto* boxClone = static_cast<HTMLInputElementImpl*>(box->cloneNode(false));
    QVERIFY(!boxClone->checked());
    // The attribute is copied as well: the clone is unchecked, but its default is still checked.
    QVERIFY(boxClone->isDefaultChoice());
    // Releases the reference the test holds on the clone.
    boxClone->deref();

    auto* text = page.get<HTMLInputElementImpl>("t");
    text->setValue(DOMString("now"));
    auto* textClone = static_cast<HTMLInputElementImpl*>(text->cloneNode(false));
    QCOMPARE(textClone->value().string(), QStringLiteral("now"));
    textClone->deref();
}

// The type is given once in the markup and once by script, and neither may turn the element into a
// checkbox.
void TestInputElement::isIndex()
{
    ControlPage page(QStringLiteral("<p>Search: <isindex id=i type=checkbox prompt=x></p>"));
    // The static_cast checks nothing at run time, so the lookup by tag name has to yield an
    // isindex element; the next line rules out just a null result.
    auto* isindex = static_cast<HTMLIsIndexElementImpl*>(page.nth("isindex"));
    QVERIFY(isindex);
    // The name is built in, as the markup gives no name attribute.
    QCOMPARE(isindex->name().string(), QStringLiteral("isindex"));
    isindex->setAttributeById(htmlAttr(ATTR_TYPE), DOMString("checkbox"));
    // It stays a text field for its whole life.
    QCOMPARE(isindex->inputType(), HTMLInputElementImpl::TEXT);
}

// Submit and reset buttons without a value attribute get a default caption, but a plain button
// gets none. An image button takes its alternative text from the title if it has no alt attribute.
void TestInputElement::captions()
{
    ControlPage page(QStringLiteral("<input id=s type=submit><input id=r type=reset><input id=e type=submit value=''>"
                                    "<input id=b type=button><input id=img type=image title=t>"
                                    "<input id=img2 type=image alt=''>"));
    QCOMPARE(page.get<HTMLInputElementImpl>("s")->buttonText().string(), QStringLiteral("Submit"));
    QCOMPARE(page.get<HTMLInputElementImpl>("r")->buttonText().string(), QStringLiteral("Reset"));
    // An empty value attribute counts as a caption, so "Submit" does not replace it.
    QCOMPARE(page.get<HTMLInputElementImpl>("e")->buttonText().string(), QStringLiteral(""));
    // A null caption, not just an empty one, tells callers that the button has no text at all.
    QVERIFY(page.get<HTMLInputElementImpl>("b")->buttonText().isNull());
    QCOMPARE(page.get<HTMLInputElementImpl>("img")->altText().string(), QStringLiteral("t"));
    // Unlike an empty value on a submit button, an empty alt with no title falls back to the
    // default caption.
    QCOMPARE(page.get<HTMLInputElementImpl>("img2")->altText().string(), QStringLiteral("Submit"));
    // Text-only operations answer -1 for other types and without a widget.
    QCOMPARE(page.get<HTMLInputElementImpl>("s")->selectionStart(), -1L);
}

// Provides main() and the application object for this test program; the include below it brings in
// the meta-object code Qt Test uses to find the slots.
QTEST_MAIN(TestInputElement)
#include "tst_input_element.moc"
