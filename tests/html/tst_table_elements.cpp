/*
 * Checks the table elements' row and section methods and how their attributes turn into values and
 * styles. One helper builds a table from a short layout string and another writes the tree back in
 * a similar form, so a data row can state the whole expected structure as text. Rows carry ids
 * that tell where they began, and a row made by the code under test has none and shows as "*". Row
 * numbers follow table order, which is the first head, then the other sections, then the foot,
 * whatever the order of the children.
 */
#include "element_page.h"

#include "core/local_name_ids.h"
#include "html/html_table_element_impl.h"

#include <QtTest>

using namespace DOM;

namespace {

// A table from a list of sections with row counts ("thead:2 tbody:1"); row k of section s is named "s.k".
HTMLTableElementImpl* buildTable(ElementPage& page, const QString& layout)
{
    auto* table = static_cast<HTMLTableElementImpl*>(page.add("table"));
    int s = 0;
    // Empty parts are skipped, so the layout "" gives a table without any section.
    for (const QString& item : layout.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char(':'));
        HTMLElementImpl* section = page.add(parts[0].toLatin1().constData(), table);
        // A part without a number yields 0 rows. For "thead:1 tbody:2" the ids are 0.0, 1.0 and
        // 1.1.
        for (int r = 0; r < parts.value(1).toInt(); ++r)
            ElementPage::set(page.add("tr", section), "id", QStringLiteral("%1.%2").arg(s).arg(r));
        // Counts sections of all kinds in the order written, so in "tfoot:1 tbody:1" the foot's
        // row is 0.0 and the body's 1.0.
        ++s;
    }
    return table;
}

// "thead[0.0 0.1] tbody[* 1.0]": each child section with its rows; "*" is a row without id.
QString describe(NodeImpl* table)
{
    QStringList sections;
    // Walks children in tree order, not table order, so the text shows where a section really
    // stands. A caption would appear as well, as "caption[]".
    for (NodeImpl* child = table->firstChild(); child; child = child->nextSibling()) {
        QStringList rows;
        for (NodeImpl* row = child->firstChild(); row; row = row->nextSibling()) {
            // The cast is unchecked: what stands below a section has to be an element, as it is in
            // the tables built here.
            const QString id = ElementPage::get(static_cast<ElementImpl*>(row), "id");
            rows << (id.isEmpty() ? QStringLiteral("*") : id);
        }
        sections << child->nodeName().string().toLower() + QLatin1Char('[') + rows.join(QLatin1Char(' '))
                + QLatin1Char(']');
    }
    return sections.join(QLatin1Char(' '));
}

} // namespace

class TableElementsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void insertRow_data();
    void insertRow();
    void deleteRow_data();
    void deleteRow();
    void rowIndices();
    void sectionRowsBelowNestedElements();
    void sectionReferences();
    void createAndDeleteParts();
    void cellSpans_data();
    void cellSpans();
    void borderAttribute_data();
    void borderAttribute();
    void frameAndBorderColour();
    void partAttributes();
};

// An index from 0 up to the row count is valid, and -1 means the end. "code" is the expected DOM
// exception code, 0 for success and 1 for an index out of range.
void TableElementsTest::insertRow_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("after");

    QTest::newRow("empty table, 0") << "" << 0 << 0 << "tbody[*]";
    QTest::newRow("empty table, -1") << "" << -1 << 0 << "tbody[*]";
    // A refused index leaves the table as it was: no empty body behind.
    QTest::newRow("empty table, past the end") << "" << 1 << 1 << "";
    QTest::newRow("empty table, below -1") << "" << -2 << 1 << "";
    QTest::newRow("head only, -1 appends to the head") << "thead:2" << -1 << 0 << "thead[0.0 0.1 *]";
    // There are 1 + 2 + 1 = 4 rows, so index 4 is the place after the last one, which lies in the
    // foot.
    QTest::newRow("total count appends to the foot")
        << "thead:1 tbody:2 tfoot:1" << 4 << 0 << "thead[0.0] tbody[1.0 1.1] tfoot[2.0 *]";
    QTest::newRow("one past the total") << "thead:1 tbody:2 tfoot:1" << 5 << 1
                                        << "thead[0.0] tbody[1.0 1.1] tfoot[2.0]";
    // Row 0 is the head's, so index 1 is the first body row. The new row goes before it in the
    // body and not at the end of the head.
    QTest::newRow("first body row") << "thead:1 tbody:2 tfoot:1" << 1 << 0 << "thead[0.0] tbody[* 1.0 1.1] tfoot[2.0]";
    QTest::newRow("inside a body") << "thead:1 tbody:2 tfoot:1" << 2 << 0 << "thead[0.0] tbody[1.0 * 1.1] tfoot[2.0]";
    // The foot stands first among the children but its rows come after the body's.
    QTest::newRow("the foot counts last") << "tfoot:1 tbody:1" << 1 << 0 << "tfoot[* 0.0] tbody[1.0]";
    // The new row joins the section of the row now at that index, here the second body, and not
    // the body that ends just before it.
    QTest::newRow("second body") << "tbody:1 tbody:1" << 1 << 0 << "tbody[0.0] tbody[* 1.0]";
    // Only the first head leads the order; a further one takes its turn among the bodies.
    QTest::newRow("second head counts among the bodies")
        << "thead:1 thead:1 tbody:1" << 1 << 0 << "thead[0.0] thead[* 1.0] tbody[2.0]";
    QTest::newRow("below -1") << "tbody:1" << -2 << 1 << "tbody[0.0]";
}

void TableElementsTest::insertRow()
{
    QFETCH(QString, layout);
    QFETCH(int, index);
    QFETCH(int, code);
    QFETCH(QString, after);

    ElementPage page;
    HTMLTableElementImpl* table = buildTable(page, layout);
    int exceptionCode = 0;
    HTMLTableRowElementImpl* row = table->insertRow(index, exceptionCode);
    QCOMPARE(exceptionCode, code);
    // A row is returned exactly when no error code is set.
    QCOMPARE(row == nullptr, code != 0);
    // The new row's grandparent is the table: rows go into a section, never straight below the
    // table itself.
    if (row)
        QCOMPARE(row->parentNode()->parentNode(), static_cast<NodeImpl*>(table));
    QCOMPARE(describe(table), after);
}

// Unlike insertion, deletion needs an existing row, so an index equal to the row count is refused,
// and so is -1 on a table without rows.
void TableElementsTest::deleteRow_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("after");

    // -1 is the last row in table order, also when the foot section is empty.
    QTest::newRow("-1 with an empty foot") << "thead:1 tbody:2 tfoot:0" << -1 << 0 << "thead[0.0] tbody[1.0] tfoot[]";
    QTest::newRow("-1 takes the foot's row") << "tbody:1 tfoot:1" << -1 << 0 << "tbody[0.0] tfoot[]";
    QTest::newRow("-1 without foot") << "tbody:1 tbody:2" << -1 << 0 << "tbody[0.0] tbody[1.0]";
    QTest::newRow("-1 without rows") << "tbody:0 tfoot:0" << -1 << 1 << "tbody[] tfoot[]";
    // The head loses its only row but stays in the table as an empty section.
    QTest::newRow("head row") << "thead:1 tbody:1" << 0 << 0 << "thead[] tbody[1.0]";
    // Index 0 is row 0.0 and index 1 is row 1.0, so index 2 is 1.1 in the second body.
    QTest::newRow("row in the second body") << "tbody:1 tbody:2" << 2 << 0 << "tbody[0.0] tbody[1.0]";
    QTest::newRow("past the end") << "tbody:2" << 2 << 1 << "tbody[0.0 0.1]";
    QTest::newRow("below -1") << "tbody:2" << -2 << 1 << "tbody[0.0 0.1]";
}

void TableElementsTest::deleteRow()
{
    QFETCH(QString, layout);
    QFETCH(int, index);
    QFETCH(int, code);
    QFETCH(QString, after);

    ElementPage page;
    HTMLTableElementImpl* table = buildTable(page, layout);
    int exceptionCode = 0;
    table->deleteRow(index, exceptionCode);
    QCOMPARE(exceptionCode, code);
    // Compared for refused indices too, where the table must come out unchanged.
    QCOMPARE(describe(table), after);
}

void TableElementsTest::rowIndices()
{
    ElementPage page;
    // The foot comes first among the children but counts after the bodies.
    HTMLTableElementImpl* table = buildTable(page, "tfoot:1 thead:1 tbody:2");
    // Finds a row by its place in the tree, with the section counted among the table's children.
    // There are no bounds checks, so both positions must exist.
    auto row = [table](int section, int index) {
        NodeImpl* s = table->firstChild();
        for (int i = 0; i < section; ++i)
            s = s->nextSibling();
        NodeImpl* r = s->firstChild();
        for (int i = 0; i < index; ++i)
            r = r->nextSibling();
        return static_cast<HTMLTableRowElementImpl*>(r);
    };
    // In tree order the foot is child 0, the head 1 and the body 2. In table order the head's row
    // is 0, the body's rows are 1 and 2, and the foot's is 3.
    QCOMPARE(row(1, 0)->rowIndex(), 0L);
    QCOMPARE(row(2, 0)->rowIndex(), 1L);
    QCOMPARE(row(2, 1)->rowIndex(), 2L);
    QCOMPARE(row(0, 0)->rowIndex(), 3L);
    // This number starts again in each section, so the second body row has 1 here although its
    // index in the table is 2.
    QCOMPARE(row(2, 1)->sectionRowIndex(), 1L);

    // A row whose section is not in a table, and a row straight below a div inside a table.
    ElementPage other;
    HTMLElementImpl* section = other.add("tbody");
    auto* loose = static_cast<HTMLTableRowElementImpl*>(other.add("tr", section));
    QCOMPARE(loose->rowIndex(), -1L);
    HTMLElementImpl* otherTable = other.add("table");
    // The table is an ancestor of this row, but its parent is a div and not a section, so the row
    // has no place in the table order.
    auto* underDiv = static_cast<HTMLTableRowElementImpl*>(other.add("tr", other.add("div", otherTable)));
    QCOMPARE(underDiv->rowIndex(), -1L);
}

void TableElementsTest::sectionRowsBelowNestedElements()
{
    ElementPage page;
    auto* section = static_cast<HTMLTableSectionElementImpl*>(page.add("tbody", page.add("table")));
    page.add("tr", section);
    HTMLElementImpl* div = page.add("div", section);
    page.add("tr", div);
    // Rows inside a nested table are not the section's.
    page.add("tr", page.add("tbody", page.add("table", section)));
    // The direct row and the one below the div count, the nested table's row does not, which makes
    // 2.
    QCOMPARE(section->rowCount(), 2L);

    // The collection finds the row below the div, but it is no child: inserting before it fails with 8.
    int code = 0;
    // Index 1 is the row below the div. It is found, but it cannot serve as the reference child of
    // an insertion into the section.
    QVERIFY(!section->insertRow(1, code));
    QCOMPARE(code, 8);
    // Reset before each call, so that an old 8 is not taken for the result of the next one.
    code = 0;
    section->deleteRow(1, code);
    QCOMPARE(code, 8);
    code = 0;
    // Index 2 equals the row count and means appending, which needs no row to insert before and so
    // succeeds.
    QVERIFY(section->insertRow(2, code));
    QCOMPARE(code, 0);
    QCOMPARE(section->rowCount(), 3L);
}

void TableElementsTest::sectionReferences()
{
    ElementPage page;
    auto* table = static_cast<HTMLTableElementImpl*>(page.add("table"));
    HTMLElementImpl* first = page.add("thead", table);
    QCOMPARE(table->tHead(), static_cast<NodeImpl*>(first));

    // A head inserted before the known one becomes the first one.
    HTMLElementImpl* earlier = page.make("thead");
    int code = 0;
    table->insertBefore(earlier, first, code);
    QCOMPARE(table->tHead(), static_cast<NodeImpl*>(earlier));

    // Once the first head is gone, the table must fall back to the one that is left instead of
    // reporting none.
    table->removeChild(earlier, code);
    QCOMPARE(table->tHead(), static_cast<NodeImpl*>(first));

    HTMLElementImpl* replacement = page.make("thead");
    // The replacement takes over at once, although the head that was known has left the table in
    // the same step.
    table->replaceChild(replacement, first, code);
    QCOMPARE(code, 0);
    QCOMPARE(table->tHead(), static_cast<NodeImpl*>(replacement));

    table->removeChildren();
    QVERIFY(!table->tHead());
    QVERIFY(!table->firstBody());
}

void TableElementsTest::createAndDeleteParts()
{
    ElementPage page;
    HTMLTableElementImpl* table = buildTable(page, "tbody:1 tfoot:1");
    NodeImpl* head = table->createTHead();
    QVERIFY(head);
    // A second call hands back the existing head and adds no other.
    QCOMPARE(table->createTHead(), head);
    // The new head goes before the foot section, and a caption always comes first.
    QCOMPARE(describe(table), QStringLiteral("tbody[0.0] thead[] tfoot[1.0]"));
    QVERIFY(head->flag(NodeImpl::ImplicitFlag));
    NodeImpl* caption = table->createCaption();
    // The caption is put before the body, although the table had children already.
    QCOMPARE(table->firstChild(), caption);
    table->deleteCaption();
    table->deleteTFoot();
    // The foot went together with its row 1.0, while the created head stays where it was placed.
    QCOMPARE(describe(table), QStringLiteral("tbody[0.0] thead[]"));
    // A new foot goes at the end, after the bodies.
    NodeImpl* foot = table->createTFoot();
    QCOMPARE(describe(table), QStringLiteral("tbody[0.0] thead[] tfoot[]"));
    QCOMPARE(table->tFoot(), foot);

    HTMLElementImpl* newFoot = page.make("tfoot");
    // The table already has a foot; the new one must become the known foot and also the last
    // child.
    table->setTFoot(newFoot);
    QCOMPARE(table->tFoot(), static_cast<NodeImpl*>(newFoot));
    QCOMPARE(table->lastChild(), static_cast<NodeImpl*>(newFoot));
}

// Zero is a valid span in standards mode (3) but becomes 1 in quirks mode (1). A value that is too
// large is not cut to a limit but falls back to 1, like a negative or unreadable one.
void TableElementsTest::cellSpans_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("parseMode");
    QTest::addColumn<int>("span");

    QTest::newRow("number") << "3" << 3 << 3;
    QTest::newRow("zero in standards mode") << "0" << 3 << 0;
    QTest::newRow("zero in quirks mode") << "0" << 1 << 1;
    QTest::newRow("too large") << "2000" << 3 << 1;
    QTest::newRow("negative") << "-2" << 3 << 1;
    QTest::newRow("not a number") << "x" << 3 << 1;
    QTest::newRow("removed") << QString() << 3 << 1;
}

void TableElementsTest::cellSpans()
{
    QFETCH(QString, value);
    QFETCH(int, parseMode);
    QFETCH(int, span);

    ElementPage page;
    // Set before the attributes, so that they are handled under the mode of this row.
    page.document->setParseMode(parseMode);
    auto* cell = static_cast<HTMLTableCellElementImpl*>(page.add("td"));
    // Starts the row span at 5, so that an expected 1 shows a real reset and not just the
    // untouched default.
    ElementPage::set(cell, "rowspan", "5");
    ElementPage::set(cell, "rowspan", value);
    ElementPage::set(cell, "colspan", value);
    QCOMPARE(cell->rowSpan(), span);
    QCOMPARE(cell->colSpan(), span);
}

// The attribute reads back as the width in use, not as written. "2px" is not a plain number, so it
// counts as 1, the same as an empty value, and only "0" leaves the table without a frame.
void TableElementsTest::borderAttribute_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<QString>("width");
    QTest::addColumn<bool>("framed");

    QTest::newRow("number") << "3"
                            << "3"
                            << "3px" << true;
    QTest::newRow("unit after the digits") << "2px"
                                           << "1"
                                           << "1px" << true;
    QTest::newRow("empty") << ""
                           << "1"
                           << "1px" << true;
    QTest::newRow("zero") << "0"
                          << "0"
                          << "0px" << false;
}

void TableElementsTest::borderAttribute()
{
    QFETCH(QString, value);
    QFETCH(QString, readBack);
    QFETCH(QString, width);
    QFETCH(bool, framed);

    ElementPage page;
    auto* table = static_cast<HTMLTableElementImpl*>(page.add("table"));
    ElementPage::set(table, "border", value);
    QCOMPARE(ElementPage::get(table, "border"), readBack);
    QCOMPARE(ElementPage::style(table, "border-width"), width);
    QCOMPARE(table->frameTop() && table->frameLeft(), framed);
    QCOMPARE(table->rules() == 15, framed);

    // Removal must take back the width, the frame and the rules together, whatever value came
    // before.
    ElementPage::remove(table, "border");
    QCOMPARE(ElementPage::style(table, "border-width"), QStringLiteral("0px"));
    QVERIFY(!table->frameTop());
    QCOMPARE(table->rules(), 0);
}

void TableElementsTest::frameAndBorderColour()
{
    ElementPage page;
    auto* table = static_cast<HTMLTableElementImpl*>(page.add("table"));
    page.root->attach();
    // Attach applies the frame borders: without frame or border every side is none.
    QCOMPARE(ElementPage::style(table, "border-top-style"), QStringLiteral("none"));

    ElementPage::set(table, "frame", "box");
    // "above" follows "box" on purpose: it has to switch off the three sides that "box" had turned
    // on, which the bottom side shows.
    ElementPage::set(table, "frame", "above");
    QCOMPARE(ElementPage::style(table, "border-top-style"), QStringLiteral("outset"));
    QCOMPARE(ElementPage::style(table, "border-bottom-style"), QStringLiteral("none"));
    // An unknown word changes nothing, so the sides from "above" stay: top on, bottom off.
    ElementPage::set(table, "frame", "sideways");
    QVERIFY(table->frameTop());
    QVERIFY(!table->frameBottom());

    // A border colour makes the frame solid, and it stays solid once the colour is gone.
    ElementPage::set(table, "bordercolor", "red");
    QCOMPARE(ElementPage::style(table, "border-top-style"), QStringLiteral("solid"));
    ElementPage::remove(table, "bordercolor");
    // "hsides" draws top and bottom only. The bottom side was off while the colour was set, yet it
    // is solid too, so the style belongs to the frame as a whole.
    ElementPage::set(table, "frame", "hsides");
    QCOMPARE(ElementPage::style(table, "border-bottom-style"), QStringLiteral("solid"));
    QCOMPARE(ElementPage::style(table, "border-left-style"), QStringLiteral("none"));

    // A negative padding becomes 0, while an empty value, in the next step, gives 1.
    ElementPage::set(table, "cellpadding", "-4");
    QCOMPARE(table->cellPadding(), 0);
    ElementPage::set(table, "cellpadding", "");
    QCOMPARE(table->cellPadding(), 1);
}

void TableElementsTest::partAttributes()
{
    ElementPage page;
    HTMLElementImpl* row = page.add("tr");
    // The two words differ in effect: "center", in any case, maps to the engine's own keyword, and
    // "absmiddle" to the plain CSS "center".
    ElementPage::set(row, "align", "Center");
    QCOMPARE(ElementPage::style(row, "text-align"), QStringLiteral("-orvel-center"));
    ElementPage::set(row, "align", "absmiddle");
    QCOMPARE(ElementPage::style(row, "text-align"), QStringLiteral("center"));
    ElementPage::set(row, "valign", "TOP");
    QCOMPARE(ElementPage::style(row, "vertical-align"), QStringLiteral("top"));

    HTMLElementImpl* cell = page.add("td", row);
    // The presence of the attribute is enough, even with an empty value. Removing it takes the
    // declaration away, so the style reads back as an empty string.
    ElementPage::set(cell, "nowrap", "");
    QCOMPARE(ElementPage::style(cell, "white-space"), QStringLiteral("-orvel-nowrap"));
    ElementPage::remove(cell, "nowrap");
    QCOMPARE(ElementPage::style(cell, "white-space"), QString());

    auto* col = static_cast<HTMLTableColElementImpl*>(page.add("col"));
    // A column covers at least one column, so 0 is raised to 1.
    ElementPage::set(col, "span", "0");
    QCOMPARE(col->span(), 1);
    ElementPage::set(col, "span", "4");
    QCOMPARE(col->span(), 4);

    HTMLElementImpl* caption = page.add("caption");
    ElementPage::set(caption, "align", "BOTTOM");
    QCOMPARE(ElementPage::style(caption, "caption-side"), QStringLiteral("bottom"));
}

QTEST_MAIN(TableElementsTest)
#include "tst_table_elements.moc"
