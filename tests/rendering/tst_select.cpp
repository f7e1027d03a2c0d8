/*
 * Checks that a select element and its RenderSelect renderer agree on rows, selection flags and
 * enabled state with the Qt widget on show, a combo box or a list box. Each test builds a page
 * from markup through FormControlPage, finds the renderer by id and drives one side: the widget
 * through its items and signals, or the element through attributes and setSelectedIndex. The
 * outcome is read from the other side with selectedFlags, widgetRows or the event log page.events.
 * A change made straight on the element is followed by page.relayout() before the widget is read.
 */
#include "form_control_fixture.h"

#include "core/local_name_ids.h"
#include "forms/html_option_element_impl.h"
#include "forms/html_select_element_impl.h"
#include "rendering/render_select.h"

#include <QStandardItemModel>
#include <QtTest>

using orvel::RenderSelect;

// QTest pairs slots by name: a slot ending in _data fills a table, and the slot of the same name
// without that ending runs once for each row. Renaming one of a pair breaks the link.
class TestSelect : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void widgetKind_data();
    void widgetKind();
    void kindSwitchKeepsItems();
    void comboSelectionNormalised_data();
    void comboSelectionNormalised();
    void rows_data();
    void rows();
    void comboChoice_data();
    void comboChoice();
    void listBoxChangeOnlyWhenChanged();
    void elementSelectionReachesWidget();
    void listBoxRowCount_data();
    void listBoxRowCount();
    void widgetEnabled_data();
    void widgetEnabled();
};

namespace {

// The cast is unchecked, so the id s must belong to a select element on any page passed in.
DOM::HTMLSelectElementImpl* select(const FormControlPage& page)
{
    return static_cast<DOM::HTMLSelectElementImpl*>(page.byId(QStringLiteral("s")));
}

// The selected flags of the options, as "1" and "0" in order.
QString selectedFlags(const FormControlPage& page)
{
    QString flags;
    for (DOM::HTMLGenericFormElementImpl* item : select(page)->listItems()) {
        // Group labels are list items too but carry no flag here, so positions in the string count
        // options, not rows. An option, a group label and another option make three rows but two
        // characters.
        if (item->id() == DOM::ID_OPTION)
            flags += static_cast<DOM::HTMLOptionElementImpl*>(item)->selectedFlag() ? '1' : '0';
    }
    return flags;
}

// The widget's rows: "text", with "[-]" for rows that cannot be chosen and "[x]" for disabled ones.
QStringList widgetRows(RenderSelect* object)
{
    QStringList rows;
    const auto describe = [](const QString& text, Qt::ItemFlags flags) {
        QString row = text;
        // Disabled is tested before not selectable, so the label of a disabled group reads "g [x]"
        // and not "g [-]".
        if (!(flags & Qt::ItemIsEnabled))
            row += QStringLiteral(" [x]");
        else if (!(flags & Qt::ItemIsSelectable))
            row += QStringLiteral(" [-]");
        return row;
    };
    if (orvel::ListBoxWidget* list = object->listBox()) {
        for (int i = 0; i < list->count(); ++i)
            rows << describe(list->item(i)->text(), list->item(i)->flags());
    } else if (orvel::ComboBoxWidget* combo = object->comboBox()) {
        // QComboBox has no accessor for the flags of one item; they come from its model, which by
        // default is a QStandardItemModel. The cast relies on that default.
        auto* model = static_cast<QStandardItemModel*>(combo->model());
        for (int i = 0; i < combo->count(); ++i)
            rows << describe(combo->itemText(i), model->item(i)->flags());
    }
    return rows;
}

} // namespace

void TestSelect::widgetKind_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<bool>("listBox");

    QTest::newRow("no size") << "" << false;
    QTest::newRow("size 1") << "size=1" << false;
    QTest::newRow("size 2") << "size=2" << true;
    // The attribute multiple decides for a list box by itself, and the next row shows that size=1
    // does not turn it back into a combo box.
    QTest::newRow("multiple") << "multiple" << true;
    QTest::newRow("multiple, size 1") << "multiple size=1" << true;
}

void TestSelect::widgetKind()
{
    QFETCH(QString, attributes);
    QFETCH(bool, listBox);
    FormControlPage page(QStringLiteral("<select id=s %1><option>a<option>b</select>").arg(attributes));
    RenderSelect* object = page.renderer<RenderSelect>("s");
    QVERIFY(object);
    QCOMPARE(QString(object->debugClassName()), QStringLiteral("RenderSelect"));
    QCOMPARE(object->usesListBox(), listBox);
    // Together with the next check this pins that exactly one of the two accessors is non-null,
    // which widgetRows relies on when it picks its branch.
    QCOMPARE(object->listBox() != nullptr, listBox);
    QCOMPARE(object->comboBox() != nullptr, !listBox);
    QCOMPARE(object->hostedWidget()->objectName(), QStringLiteral("RenderFormElementWidget"));
    // A combo box gets its proxy style at once (its pop-up width needs it).
    if (!listBox)
        QVERIFY(object->proxyStyle());
}

// Takes one renderer from combo box to single-selection list, to extended-selection list and back
// to combo box. The rows and the selected b must survive both changes of widget.
void TestSelect::kindSwitchKeepsItems()
{
    FormControlPage page(QStringLiteral("<select id=s><option>a<option selected>b<option>c</select>"));
    RenderSelect* object = page.renderer<RenderSelect>("s");
    QVERIFY(object->comboBox());
    page.setAttribute(QStringLiteral("s"), QStringLiteral("size"), QStringLiteral("3"));
    // The renderer stays the same object while its widget changes kind, so object remains usable
    // below. The widget pointers are fetched anew for each check instead of being kept.
    QCOMPARE(page.renderer<RenderSelect>("s"), object);
    QVERIFY(object->listBox());
    // The parentheses are needed: QCOMPARE is a macro, and the commas inside the braces would
    // otherwise split the list into several macro arguments.
    QCOMPARE(widgetRows(object), (QStringList {"a", "b", "c"}));
    QCOMPARE(object->listBox()->selectedItems().size(), 1);
    QCOMPARE(object->listBox()->selectedItems().first()->text(), QStringLiteral("b"));
    QCOMPARE(object->listBox()->selectionMode(), QAbstractItemView::SingleSelection);

    page.setAttribute(QStringLiteral("s"), QStringLiteral("multiple"), QStringLiteral("multiple"));
    QCOMPARE(object->listBox()->selectionMode(), QAbstractItemView::ExtendedSelection);

    page.setAttribute(QStringLiteral("s"), QStringLiteral("size"), QStringLiteral("1"));
    int code = 0;
    // Setting size to 1 is not enough while multiple is still there; only with both changes made
    // does the select qualify for a combo box again.
    select(page)->removeAttribute(DOM::DOMString("multiple"), code);
    page.relayout();
    QVERIFY(object->comboBox());
    QCOMPARE(widgetRows(object), (QStringList {"a", "b", "c"}));
    QCOMPARE(object->comboBox()->currentText(), QStringLiteral("b"));
}

void TestSelect::comboSelectionNormalised_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("current");

    QTest::newRow("two selected: the later stays") << "<option selected>a<option>b<option selected>c"
                                                   << "001"
                                                   << "c";
    // The default choice must show in the element's own flags, not just in the widget: the
    // expected "10" is read from the options.
    QTest::newRow("none selected: the first") << "<option>a<option>b"
                                              << "10"
                                              << "a";
    // Row 0 is the label g, so the first option sits in row 1. The current text keeps the four
    // spaces that indent options of a group.
    QTest::newRow("group label before the first option") << "<optgroup label=g><option>a</optgroup>"
                                                         << "1"
                                                         << "    a";
}

void TestSelect::comboSelectionNormalised()
{
    QFETCH(QString, options);
    FormControlPage page(QStringLiteral("<select id=s>%1</select>").arg(options));
    // QTEST compares with the data column it names, which is why flags and current are not fetched
    // beforehand.
    QTEST(selectedFlags(page), "flags");
    QTEST(page.renderer<RenderSelect>("s")->comboBox()->currentText(), "current");
}

void TestSelect::rows_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("group and indented options")
        << "<optgroup label='Fruit'><option>apple<option>pear</option></optgroup><option>other"
        << QStringList {"Fruit [-]", "    apple", "    pear", "other"};
    // Each run of white space becomes one space, but the ends are not trimmed: the label turns
    // into " A B ", and the marker " [-]" adds the second space before the bracket.
    QTest::newRow("white space collapsed")
        << "<optgroup label='\tA\n\nB '><option>x\r\n\ty</optgroup>" << QStringList {" A B  [-]", "    x y"};
    // An empty label attribute counts as none, so the second option falls back on its text.
    QTest::newRow("label attribute wins")
        << "<option label='short'>a long text<option label=''>kept" << QStringList {"short", "kept"};
    QTest::newRow("disabled group") << "<optgroup label=g disabled><option>a<option>b</option></optgroup><option>c"
                                    << QStringList {"g [x]", "    a [x]", "    b [x]", "c"};
    QTest::newRow("disabled option") << "<option>a<option disabled>b" << QStringList {"a", "b [x]"};
}

void TestSelect::rows()
{
    QFETCH(QString, options);
    // The same rows are expected from both widgets: no attributes give a combo box, size=5 a list
    // box.
    for (const char* attributes : {"", "size=5"}) {
        FormControlPage page(QStringLiteral("<select id=s %1>%2</select>").arg(QLatin1String(attributes), options));
        QTEST(widgetRows(page.renderer<RenderSelect>("s")), "rows");
    }
}

void TestSelect::comboChoice_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("changes");

    const QString grouped = QStringLiteral("<option>a<optgroup label=g><option>b</optgroup>");
    QTest::newRow("another option") << "<option>a<option>b" << 1 << "01" << 1;
    QTest::newRow("the selected option again") << "<option>a<option>b" << 0 << "10" << 0;
    // The rows are a, g and b. Row 1 is the label, so the choice moves on to b and the flags
    // become "01".
    QTest::newRow("group label: the next option") << grouped << 1 << "01" << 1;
    // The rows are a, b, g, h and c. Row 3 is the label h, and the option that ends up selected is
    // c, hence "001".
    QTest::newRow("group label last: the option before")
        << "<option>a<option>b<optgroup label=g></optgroup><optgroup label=h><option>c</optgroup>" << 3 << "001" << 1;
    // A row past the end changes nothing: a keeps the selection it got by default and no event is
    // sent.
    QTest::newRow("out of range") << "<option>a<option>b" << 7 << "10" << 0;
}

void TestSelect::comboChoice()
{
    QFETCH(QString, options);
    QFETCH(int, row);
    QFETCH(int, changes);
    FormControlPage page(QStringLiteral("<select id=s>%1</select>").arg(options));
    RenderSelect* object = page.renderer<RenderSelect>("s");
    // What the user's choice in the pop-up signals.
    emit object->comboBox()->activated(row);
    QTEST(selectedFlags(page), "flags");
    QCOMPARE(page.events.count(QStringLiteral("s:change")), changes);
}

void TestSelect::listBoxChangeOnlyWhenChanged()
{
    FormControlPage page(QStringLiteral("<select id=s multiple><option>a<option selected>b<option>c</select>"));
    orvel::ListBoxWidget* list = page.renderer<RenderSelect>("s")->listBox();
    // Selecting an item makes QListWidget emit itemSelectionChanged, so the element is updated
    // from the signal. The list allows several selections, so b stays selected beside a.
    list->item(0)->setSelected(true);
    QCOMPARE(selectedFlags(page), QStringLiteral("110"));
    QCOMPARE(page.events, QStringList {"s:change"});
    // Qt signals a selection set again to what it is; that is no change for the page.
    emit list->itemSelectionChanged();
    QCOMPARE(page.events, QStringList {"s:change"});
    // Two options lose their selection at once, yet the page gets a single further change event.
    list->clearSelection();
    QCOMPARE(selectedFlags(page), QStringLiteral("000"));
    QCOMPARE(page.events, (QStringList {"s:change", "s:change"}));
}

void TestSelect::elementSelectionReachesWidget()
{
    FormControlPage page(QStringLiteral("<select id=s size=3><option>a<option>b<option>c</select>"
                                        "<select id=c><option>x<option>y</select>"));
    select(page)->setSelectedIndex(2);
    // The new index is looked for in the widget only after this layout.
    page.relayout();
    orvel::ListBoxWidget* list = page.renderer<RenderSelect>("s")->listBox();
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->selectedItems().first()->text(), QStringLiteral("c"));
    static_cast<DOM::HTMLSelectElementImpl*>(page.byId(QStringLiteral("c")))->setSelectedIndex(1);
    page.relayout();
    QCOMPARE(page.renderer<RenderSelect>("c")->comboBox()->currentText(), QStringLiteral("y"));
    // Updates from the element send nothing back.
    QCOMPARE(page.events, QStringList());
}

void TestSelect::listBoxRowCount_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("rows");

    // Without a size the height follows the number of options up to a limit: 3 options give 3
    // rows, 30 give 10.
    QTest::newRow("30 options without size") << "" << 30 << 10;
    QTest::newRow("3 options without size") << "" << 3 << 3;
    QTest::newRow("size 4") << "size=4" << 30 << 4;
}

void TestSelect::listBoxRowCount()
{
    QFETCH(QString, size);
    QFETCH(int, options);
    QFETCH(int, rows);
    QString markup = QStringLiteral("<select id=s multiple %1>").arg(size);
    for (int i = 0; i < options; ++i)
        markup += QStringLiteral("<option>o%1").arg(i);
    FormControlPage page(markup + QStringLiteral("</select><select id=one multiple><option>o</select>"));
    // The one-row list serves as a measure: subtracting its height cancels whatever both lists add
    // around their rows. For size=4 the difference must be 3 row heights.
    const int one = page.renderer<RenderSelect>("one")->naturalHeight();
    const int rowHeight = page.renderer<RenderSelect>("one")->listBox()->sizeHintForRow(0);
    // With a row height of 0 the comparison below would accept two lists of equal height whatever
    // their row counts.
    QVERIFY(rowHeight > 0);
    QCOMPARE(page.renderer<RenderSelect>("s")->naturalHeight() - one, (rows - 1) * rowHeight);
}

void TestSelect::widgetEnabled_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("options") << "<select id=s><option>a</select>" << true;
    QTest::newRow("no options") << "<select id=s></select>" << false;
    // A group label is a row but not a choice, so a select with nothing else is disabled like an
    // empty one.
    QTest::newRow("only a group") << "<select id=s><optgroup label=g></optgroup></select>" << false;
    QTest::newRow("disabled") << "<select id=s disabled><option>a</select>" << false;
    QTest::newRow("list box without options") << "<select id=s size=3></select>" << false;
}

void TestSelect::widgetEnabled()
{
    QFETCH(QString, markup);
    FormControlPage page(markup);
    QTEST(page.renderer<RenderSelect>("s")->hostedWidget()->isEnabled(), "enabled");
}

// QTEST_MAIN supplies main(). The moc file is included after it because a Q_OBJECT class defined
// in a .cpp file needs its generated code in the same translation unit.
QTEST_MAIN(TestSelect)
#include "tst_select.moc"
