/*
 * Tests the select element: which options end up selected after parsing, script calls, reset and
 * restored state, and what the form then submits. Most tests build a page from markup, change the
 * select through its methods and compare the flags that selection() reads from the options. The
 * rule behind many expected values is that a combo box falls back to its first option and keeps
 * only the last selected one, while a list box may have none or several. These rules are applied
 * when the item list is rebuilt, which markListItemsDirty() asks for.
 */
#include "control_doubles.h"

#include "core/character_data_impl.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_option_element_impl.h"
#include "forms/html_select_element_impl.h"

#include <QtTest>

using namespace DOM;

namespace {

// "X" for each selected option, "." for each other option, in option order.
QString selection(HTMLSelectElementImpl* select)
{
    // Only items that pass the id check are cast to options. The others add no character, so the
    // result can be shorter than listItems().
    QString flags;
    for (HTMLGenericFormElementImpl* item : select->listItems()) {
        if (item->id() == 75)
            flags += static_cast<HTMLOptionElementImpl*>(item)->selected() ? QLatin1Char('X') : QLatin1Char('.');
    }
    return flags;
}

} // namespace

class TestSelectElement : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls a slot ending in _data first and then runs the slot of the same name once for
    // each row it added.
    void selectionRules_data();
    void selectionRules();
    void itemsFollowOptgroups();
    void groupChangesReachTheSelect();
    void setSelectedIndexAndValue();
    void addAndRemove();
    void sizeAttribute_data();
    void sizeAttribute();
    void reset_data();
    void reset();
    void savedState_data();
    void savedState();
    void restoreById();
    void formData_data();
    void formData();
    void optionText();
    void selectedAttributeWaitsForRebuild();
};

void TestSelectElement::selectionRules_data()
{
    // The column names are looked up as strings by QFETCH and fetched(), so a renamed column has
    // to be renamed there too, with the same type.
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("selectedIndex");

    QTest::newRow("combo box without selection takes the first") << ""
                                                                 << "<option>a<option>b"
                                                                 << "X." << 0;
    // Two options carry the attribute, but a combo box can show one: the later one wins, giving
    // "..X" and index 2.
    QTest::newRow("combo box keeps the last selected") << ""
                                                       << "<option selected>a<option>b<option selected>c"
                                                       << "..X" << 2;
    // The same options as in the row above, now in a list box, keep both flags. The selected index
    // is that of the first selected option, here 0.
    QTest::newRow("list box keeps both selected") << "size=4"
                                                  << "<option selected>a<option>b<option selected>c"
                                                  << "X.X" << 0;
    QTest::newRow("list box without selection selects nothing") << "size=4"
                                                                << "<option>a<option>b"
                                                                << ".." << -1;
    QTest::newRow("multiple keeps every flag") << "multiple"
                                               << "<option>a<option selected>b<option selected>c"
                                               << ".XX" << 1;
    // With no option to fall back to, even a combo box reports -1.
    QTest::newRow("empty select") << ""
                                  << ""
                                  << "" << -1;
}

void TestSelectElement::selectionRules()
{
    QFETCH(QString, attributes);
    QFETCH(QString, options);
    // The two-argument form of arg() fills both places in one pass, so the options' text is not
    // searched for place markers again.
    ControlPage page(QStringLiteral("<select id=s %1>%2</select>").arg(attributes, options));
    auto* select = page.get<HTMLSelectElementImpl>("s");
    QVERIFY(select);
    QCOMPARE(selection(select), fetched<QString>("expected"));
    QCOMPARE(int(select->selectedIndex()), fetched<int>("selectedIndex"));
}

void TestSelectElement::itemsFollowOptgroups()
{
    ControlPage page(
        QStringLiteral("<select id=s multiple><optgroup label=g><option>a<option>b</optgroup><optgroup></optgroup>"
                       "<option id=c selected>c</select>"));
    auto* select = page.get<HTMLSelectElementImpl>("s");
    // The empty optgroup is no item; the filled one is.
    QCOMPARE(select->listItems().size(), 4);
    // The items are the group, a, b and c at list positions 0 to 3, while the options a, b and c
    // count from 0 to 2. So option 0 is item 1 and option 2 is item 3; the group at item 0 is no
    // option and gives -1, as does option 3, which doesn't exist.
    QCOMPARE(int(select->length()), 3);
    QCOMPARE(select->optionToListIndex(0), 1);
    QCOMPARE(select->optionToListIndex(2), 3);
    QCOMPARE(select->optionToListIndex(3), -1);
    QCOMPARE(select->listToOptionIndex(0), -1);
    QCOMPARE(select->listToOptionIndex(3), 2);
    QCOMPARE(page.get<HTMLOptionElementImpl>("c")->index(), 2L);
    // The saved state has one character for each list item, the group included: four characters
    // for three options.
    QCOMPARE(select->formState(), QStringLiteral("...X"));
}

// An option added to or removed from a group, or a group emptied, is a change below the select, told
// to it through the group (and through a plain element around the select on the way up to the body).
void TestSelectElement::groupChangesReachTheSelect()
{
    ControlPage page(QStringLiteral(
        "<div><select id=s multiple><optgroup id=g label=g><option>a</optgroup><option>b</select></div>"));
    auto* select = page.get<HTMLSelectElementImpl>("s");
    ElementImpl* group = page.byId("g");
    QCOMPARE(int(select->length()), 2);
    int code = 0;
    auto* added = new HTMLOptionElementImpl(page.document);
    // The test needs its own reference, since the option is removed from the group again further
    // down and is still used between the two steps.
    added->ref();
    group->appendChild(added, code);
    QCOMPARE(code, 0);
    QCOMPARE(int(select->length()), 3);
    // The new option is the last in the group but comes before b, which follows the group, so its
    // index is 1 and not 2.
    QCOMPARE(added->index(), 1L);
    // The first child is option a. With it gone, the added option moves from index 1 to 0.
    group->removeChild(group->firstChild(), code);
    QCOMPARE(code, 0);
    QCOMPARE(int(select->length()), 2);
    QCOMPARE(added->index(), 0L);
    group->removeChild(added, code);
    QCOMPARE(code, 0);
    // The emptied group is no item any more.
    QCOMPARE(int(select->length()), 1);
    QCOMPARE(select->listItems().size(), 1);
    added->deref();
}

void TestSelectElement::setSelectedIndexAndValue()
{
    ControlPage page(QStringLiteral("<select id=s><option>a<option value=v2>b<option>c</select>"));
    auto* select = page.get<HTMLSelectElementImpl>("s");
    select->setSelectedIndex(2);
    QCOMPARE(selection(select), QStringLiteral("..X"));
    QCOMPARE(select->value().string(), QStringLiteral("c"));
    // The value attribute wins over the text, and only exact matches count.
    select->setValue(DOMString("v2"));
    QCOMPARE(int(select->selectedIndex()), 1);
    // "b" is the text of the option whose value is v2, so nothing matches and the selection stays
    // where the previous call put it, at index 1.
    select->setValue(DOMString("b"));
    QCOMPARE(int(select->selectedIndex()), 1);
    // -1 deselects everything, even in a combo box, until the list is rebuilt.
    select->setSelectedIndex(-1);
    QCOMPARE(int(select->selectedIndex()), -1);
    QCOMPARE(select->value().string(), QStringLiteral(""));
    // Asking for the index after this call rebuilds the items, and the rebuilt combo box takes its
    // first option again.
    select->markListItemsDirty();
    QCOMPARE(int(select->selectedIndex()), 0);
    // An index past the end acts like -1: option 0 loses its flag and no other option gets one.
    select->setSelectedIndex(17);
    QCOMPARE(int(select->selectedIndex()), -1);
}

void TestSelectElement::addAndRemove()
{
    ControlPage page(QStringLiteral("<select id=s></select><select id=l size=3><option selected>x</select><p id=p>"));
    auto* select = page.get<HTMLSelectElementImpl>("s");
    int code = 0;
    // Only options are added; anything else is ignored without an error.
    select->add(page.byId("p"), nullptr, code);
    QCOMPARE(code, 0);
    QCOMPARE(int(select->length()), 0);

    auto* first = new HTMLOptionElementImpl(page.document);
    // A null reference option means the new one goes to the end. It carries no flag of its own and
    // is selected because it is the only option of a combo box.
    select->add(first, nullptr, code);
    QCOMPARE(code, 0);
    QVERIFY(first->selected());

    auto* chosen = new HTMLOptionElementImpl(page.document);
    // The flag is set while the option is in no select yet. Once added, it is the last selected
    // option of a combo box, so the first one loses its flag and the result is ".X".
    chosen->setSelectedFlag(true);
    select->add(chosen, nullptr, code);
    QCOMPARE(selection(select), QStringLiteral(".X"));

    auto* list = page.get<HTMLSelectElementImpl>("l");
    auto* second = new HTMLOptionElementImpl(page.document);
    // The same step in a list box of size 3 takes nothing from the option x, so both stay
    // selected.
    second->setSelectedFlag(true);
    list->add(second, nullptr, code);
    QCOMPARE(selection(list), QStringLiteral("XX"));

    // A reference that is no child passes the insertion's error on.
    auto* stray = new HTMLOptionElementImpl(page.document);
    // The failed add leaves the option without a parent, so the test's own reference is what keeps
    // it alive until deref().
    stray->ref();
    list->add(stray, page.byId("p"), code);
    QVERIFY(code != 0);
    stray->deref();

    select->remove(0);
    QCOMPARE(int(select->length()), 1);
    // Index 5 is out of range, and the call leaves the remaining option alone.
    select->remove(5);
    QCOMPARE(int(select->length()), 1);
}

void TestSelectElement::sizeAttribute_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<int>("size");
    // Only a missing attribute gives 0. One that is there but is zero, negative or no number gives
    // 1, so the two cases can be told apart.
    QTest::newRow("absent") << "" << 0;
    QTest::newRow("zero") << "size=0" << 1;
    QTest::newRow("negative") << "size=-3" << 1;
    QTest::newRow("no number") << "size=big" << 1;
    QTest::newRow("five") << "size=5" << 5;
}

void TestSelectElement::sizeAttribute()
{
    QFETCH(QString, attribute);
    ControlPage page(QStringLiteral("<select id=s %1><option>a</select>").arg(attribute));
    QCOMPARE(page.get<HTMLSelectElementImpl>("s")->size(), fetched<int>("size"));
}

void TestSelectElement::reset_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("expected");
    QTest::newRow("combo box back to its default") << "<select id=s><option>a<option selected>b<option>c</select>"
                                                   << ".X.";
    QTest::newRow("combo box without default takes the first") << "<select id=s><option>a<option>b</select>"
                                                               << "X.";
    // Without a size attribute, even a multiple select takes its first option on reset. Parsing
    // alone does not do this: the savedState row "dotted string" starts from a multiple select
    // with nothing selected.
    QTest::newRow("multiple combo takes the first too") << "<select id=s multiple><option>a<option>b</select>"
                                                        << "X.";
    QTest::newRow("list box without default selects nothing") << "<select id=s size=3><option>a<option>b</select>"
                                                              << "..";
    QTest::newRow("multiple keeps every default")
        << "<select id=s multiple size=3><option selected>a<option>b<option selected>c</select>"
        << "X.X";
}

void TestSelectElement::reset()
{
    QFETCH(QString, markup);
    ControlPage page(markup);
    auto* select = page.get<HTMLSelectElementImpl>("s");
    // The cast needs markup without optgroups, since listItems() would return those too.
    for (HTMLGenericFormElementImpl* item : select->listItems())
        static_cast<HTMLOptionElementImpl*>(item)->setSelected(false);
    // After the loop only option 1 is selected. In the last row the state is thus ".X." before the
    // reset, and "X.X" can only come from the defaults in the markup.
    select->setSelectedIndex(1);
    select->resetToDefault();
    QCOMPARE(selection(select), fetched<QString>("expected"));
}

void TestSelectElement::savedState_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("restore");
    QTest::addColumn<QString>("expected");
    // A selected option without an id is saved as flags, "X.". The state to restore has the other
    // form: the letter i and then the id of the option, so "io2" selects the option o2.
    QTest::newRow("selected option with id") << "<select id=s><option>a<option id=o2>b</select>"
                                             << "X."
                                             << "io2"
                                             << ".X";
    QTest::newRow("dotted string") << "<select id=s multiple><option>a<option>b<option>c</select>"
                                   << "..."
                                   << "X.X"
                                   << "X.X";
    // Three flags for two items don't fit, so the string is dropped as a whole and a stays
    // selected, though its first two characters could have been applied.
    QTest::newRow("wrong length changes nothing") << "<select id=s multiple><option selected>a<option>b</select>"
                                                  << "X."
                                                  << ".X."
                                                  << "X.";
    // The flags are applied and clear option b, which leaves the combo box with nothing selected;
    // it then takes the first option.
    QTest::newRow("combo box without X takes the first") << "<select id=s><option>a<option selected>b</select>"
                                                         << ".X"
                                                         << ".."
                                                         << "X.";
    // The letter i followed by the id "none", which no option has. The selection must survive, so
    // the option has to be found before the old one is deselected.
    QTest::newRow("unknown id changes nothing") << "<select id=s><option>a<option selected>b</select>"
                                                << ".X"
                                                << "inone"
                                                << ".X";
}

void TestSelectElement::savedState()
{
    QFETCH(QString, markup);
    ControlPage page(markup);
    auto* select = page.get<HTMLSelectElementImpl>("s");
    QVERIFY(select->maintainsFormState());
    QCOMPARE(select->formState(), fetched<QString>("saved"));
    QFETCH(QString, restore);
    // Restoring flags without any X into a combo box logs a warning. It has to be announced before
    // the call, and QtTest fails the test if it never comes.
    if (restore == QLatin1String(".."))
        QTest::ignoreMessage(QtWarningMsg, "should not happen in restoreState!");
    select->restoreFormState(restore);
    QCOMPARE(selection(select), fetched<QString>("expected"));
}

void TestSelectElement::restoreById()
{
    ControlPage page(QStringLiteral("<select id=s><option id=a>a<option id=b selected>b</select>"));
    auto* select = page.get<HTMLSelectElementImpl>("s");
    // The selected option has an id, so the state names it instead of listing flags.
    QCOMPARE(select->formState(), QStringLiteral("ib"));
    select->restoreFormState(QStringLiteral("ia"));
    QCOMPARE(selection(select), QStringLiteral("X."));
}

void TestSelectElement::formData_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("selected value") << "<select name=s><option>a<option value=v selected>b</select>"
                                    << QByteArray("s=v");
    // Each selected option adds its own name and value pair, in document order.
    QTest::newRow("multiple selected in order")
        << "<select name=s multiple><option selected>a<option>b<option selected>c</select>" << QByteArray("s=a&s=c");
    QTest::newRow("disabled selected option left out")
        << "<select name=s multiple><option selected disabled>a<option selected>b</select>" << QByteArray("s=b");
    // Disabling the group is not passed on to its options: a is submitted, while a disabled option
    // in the row above is not.
    QTest::newRow("disabled optgroup does not count")
        << "<select name=s><optgroup disabled><option selected>a</optgroup></select>" << QByteArray("s=a");
    QTest::newRow("no name contributes nothing") << "<select><option selected>a</select>" << QByteArray("");
    QTest::newRow("list box without selection contributes nothing")
        << "<select name=s size=3><option>a</select>" << QByteArray("");
}

void TestSelectElement::formData()
{
    QFETCH(QString, select);
    ControlPage page(QStringLiteral("<form>%1</form>").arg(select));
    bool ok = false;
    QCOMPARE(page.formData(0, &ok), fetched<QByteArray>("data"));
    // Checked in the rows with empty data too: contributing nothing is not a failure.
    QVERIFY(ok);
}

void TestSelectElement::optionText()
{
    ControlPage page(QStringLiteral("<select id=s><option id=a>one<b>bold</b>two<option id=b value=''>x</select>"));
    // Only text directly inside the option counts; the word in the b element is passed over, and
    // the two pieces around it are joined without a space.
    QCOMPARE(page.get<HTMLOptionElementImpl>("a")->text().string(), QStringLiteral("onetwo"));
    // An empty value attribute is a value.
    QCOMPARE(page.get<HTMLOptionElementImpl>("b")->value().string(), QStringLiteral(""));

    // A combo box whose options were all deselected submits its first option unless it is disabled.
    ControlPage form(QStringLiteral("<form><select name=s id=s><option>a<option>b</select>"
                                    "<select name=t id=t><option disabled>a<option>b</select></form>"));
    // Both combo boxes now have no selected option. In s the first option is submitted all the
    // same. In t the first is disabled, and the enabled b does not take its place, so t is absent
    // from the data.
    form.get<HTMLSelectElementImpl>("s")->setSelectedIndex(-1);
    form.get<HTMLSelectElementImpl>("t")->setSelectedIndex(-1);
    QCOMPARE(form.formData(), QByteArray("s=a"));
}

void TestSelectElement::selectedAttributeWaitsForRebuild()
{
    ControlPage page(QStringLiteral("<select id=s><option id=a selected>a<option id=b>b</select>"));
    auto* select = page.get<HTMLSelectElementImpl>("s");
    QCOMPARE(selection(select), QStringLiteral("X."));
    int code = 0;
    // Option a keeps its flag, so for now the combo box has two selected options.
    page.byId("b")->setAttribute(DOMString("selected"), DOMString(""), code);
    // The option's flags change; the select hears nothing until its items are rebuilt, and then a
    // combo box keeps the last selected option.
    QCOMPARE(selection(select), QStringLiteral("XX"));
    QVERIFY(page.get<HTMLOptionElementImpl>("b")->isDefaultChoice());
    // The rebuild goes over the two flags and leaves the later one, turning "XX" into ".X".
    select->markListItemsDirty();
    QCOMPARE(selection(select), QStringLiteral(".X"));
}

QTEST_MAIN(TestSelectElement)
#include "tst_select_element.moc"
