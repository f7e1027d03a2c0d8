/*
 * Builds tables from HTML strings and checks how sections place cells in a grid, how the table
 * groups its columns, and how cells and sections next to each other are found. Most tests lay the
 * page out first, since the grid is read after layout; several then change the document or the
 * columns and check what was marked dirty or updated. gridOf() turns a section's grid into a short
 * string so that whole grids can be compared at once.
 */
#include "table_fixture.h"

#include "core/element_impl.h"
#include "rendering/render_table_cell.h"
#include "rendering/render_table_row.h"

#include <QtTest>

using orvel::RenderTable;
using orvel::RenderTableCell;
using orvel::RenderTableSection;

namespace {

const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0'>");

} // namespace

// The neighbour tests come in two kinds: one compares with cells named by hand, the other compares
// the combined lookup with the single ones over several awkward tables.
class TableGridTest : public QObject {
    Q_OBJECT

private slots:
    void grid_data();
    void grid();
    void spans_data();
    void spans();
    void rowSpanGrowsGridWithoutRowObject();
    void insertionBeforeRowRebuilds();
    void spanChangeMarksGridDirty();
    void columnModel();
    void neighbours();
    void neighboursAtOnce_data();
    void neighboursAtOnce();
};

// In the grid strings a letter is the id of the cell in that slot, + marks a slot covered by a
// cell further left in the row, a dot is an empty slot and / separates rows. The last value counts
// table columns, which can be more than the slots in a row because one slot may stand for several
// columns.
void TableGridTest::grid_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("columns");

    QTest::newRow("plain rows") << "<tr><td id=a><td id=b><tr><td id=c>"
                                << "a b/c ." << 2;
    // The row span reaches past the last tr, so the grid gets a third row that holds only the
    // spanning cell.
    QTest::newRow("row span 3 in 2 rows") << "<tr><td id=a rowspan=3><td id=b><tr><td id=c>"
                                          << "a b/a c/a ." << 2;
    QTest::newRow("column span covers slots") << "<tr><td id=a colspan=2><td id=b><tr><td id=c><td id=d><td id=e>"
                                              << "a + b/c d e" << 3;
    // Span 0 covers the columns known when the cell is placed: the first row has made three, so z
    // takes all three.
    QTest::newRow("column span 0 takes the columns so far") << "<tr><td id=a><td id=b><td id=c><tr><td id=z colspan=0>"
                                                            << "a b c/z + +" << 3;
    // Here z comes first, when there are no further columns to cover. It is widened as the second
    // row adds columns, and ends with the same span of 3.
    QTest::newRow("column span 0 grows with later rows") << "<tr><td id=z colspan=0><tr><td id=a><td id=b><td id=c>"
                                                         << "z + +/a b c" << 3;
    // The group sets four columns before any cell is placed. a takes one and z the other three,
    // but z's three stay together as one effective column, so each row shows two slots.
    QTest::newRow("column span 0 with a column group")
        << "<colgroup span=4></colgroup><tr><td id=a><td id=z colspan=0><tr><td id=b>"
        << "a z/b ." << 4;
    // a covers two of the four columns, which leaves two for z. Three slots therefore stand for
    // four columns.
    QTest::newRow("column span 0 after a wide cell counts its columns")
        << "<colgroup span=4></colgroup><tr><td id=a colspan=2><td id=z colspan=0>"
        << "a + z" << 4;
    // Row span 0 has no fixed end: z is entered again in each row that follows, and the cells of
    // those rows start in the second slot.
    QTest::newRow("row span 0 enters every later row") << "<tr><td id=z rowspan=0><td id=a><tr><td id=b><tr><td id=c>"
                                                       << "z a/z b/z c" << 2;
    // w covers two columns within one slot, so z is in slot 2 but starts at table column 3. The
    // second row holds just x and must still be long enough to take z in slot 2.
    QTest::newRow("row span 0 beside a wide column is bounds-checked")
        << "<tr><td id=a><td id=w colspan=2><td id=z rowspan=0><tr><td id=x>"
        << "a w z/x . z" << 4;
}

void TableGridTest::grid()
{
    QFETCH(QString, markup);
    QFETCH(QString, grid);
    QFETCH(int, columns);
    TestTableLayoutScope layout;
    RenderPage page(standards + "<table id=t>" + markup + "</table>");
    page.root()->layout();
    RenderTable* table = tableById(page, QStringLiteral("t"));
    QVERIFY(table);
    QCOMPARE(gridOf(firstSectionOf(table)), grid);
    int spanSum = 0;
    // Adding up the spans turns effective columns back into table columns.
    for (const orvel::EffectiveColumn& column : table->effectiveColumns())
        spanSum += column.span;
    QCOMPARE(spanSum, columns);
    // There is one more edge than there are columns, since the start of the first column is an
    // edge as well as the end of each one.
    QCOMPARE(table->columnEdges().size(), table->effectiveColumnCount() + 1);
}

// Rows and columns are counted from 0. The expected values are the spans actually in force after
// layout, which for a span of 0 depend on the rest of the table.
void TableGridTest::spans_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("firstColumn");

    // z is the cell measured.
    QTest::newRow("td spans") << "<table><tr><td><td id=z colspan=3 rowspan=2></table>" << 2 << 3 << 0 << 1;
    QTest::newRow("th spans") << "<table><tr><td><tr><td><th id=z colspan=2></table>" << 1 << 2 << 1 << 1;
    // The span attributes count for td and th elements. On a div displayed as a table cell they
    // are ignored, so z measures 1 by 1 and comes second in the row.
    QTest::newRow("other cells have span 1")
        << "<div style='display: table'><div style='display: table-cell' colspan=2></div><div id=z "
           "style='display: table-cell' colspan=3 rowspan=2></div></div>"
        << 1 << 1 << 0 << 1;
    // The second row brings the table to three columns, and the span of 0 follows to 3.
    QTest::newRow("column span 0 grows") << "<table><tr><td id=z colspan=0><tr><td><td><td></table>" << 1 << 3 << 0
                                         << 0;
    QTest::newRow("row span 0 grows") << "<table><tr><td id=z rowspan=0><td><tr><td><tr><td></table>" << 3 << 1 << 0
                                      << 0;
    // The cell before z covers columns 0 to 2, so z starts at 3 although it is the second cell in
    // its row.
    QTest::newRow("first column counts table columns")
        << "<table><tr><td colspan=3><td id=z><tr><td><td><td><td></table>" << 1 << 1 << 0 << 3;
}

void TableGridTest::spans()
{
    QFETCH(QString, markup);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, firstRow);
    QFETCH(int, firstColumn);
    TestTableLayoutScope layout;
    RenderPage page(standards + markup);
    page.root()->layout();
    RenderTableCell* z = cellById(page, QStringLiteral("z"));
    QVERIFY(z);
    QCOMPARE(z->spannedRows(), rows);
    QCOMPARE(z->spannedColumns(), columns);
    QCOMPARE(z->firstRow(), firstRow);
    QCOMPARE(z->firstColumn(), firstColumn);
}

// A row entry can exist with no row renderer behind it, so code that walks the rows has to allow
// for a null rowObject.
void TableGridTest::rowSpanGrowsGridWithoutRowObject()
{
    TestTableLayoutScope layout({40});
    RenderPage page(standards
        + "<table id=t style='border-spacing: 0'><tr><td id=a rowspan=3 style='height: 90px'></td><td "
          "style='height: 20px'></td><tr><td style='height: 20px'></td></table>");
    page.root()->layout();
    RenderTableSection* section = firstSectionOf(tableById(page, QStringLiteral("t")));
    QCOMPARE(section->rowCount(), 3);
    QVERIFY(section->rowEntry(0).rowObject);
    QVERIFY(section->rowEntry(1).rowObject);
    QVERIFY(!section->rowEntry(2).rowObject);
    // The third row's height comes only from the spanning cell.
    QCOMPARE(section->rowEdges(), QVector<int>({0, 20, 40, 90}));
    QCOMPARE(section->boxHeight(), 90);
}

// Puts a new row ahead of one that is already in the grid. The existing entries no longer match
// the row order, so the grid is marked dirty and built again in the next layout.
void TableGridTest::insertionBeforeRowRebuilds()
{
    TestTableLayoutScope layout;
    RenderPage page(standards + "<table id=t><tbody id=b><tr id=r style='height: 30px'><td id=a></table>");
    page.root()->layout();
    RenderTableSection* section = firstSectionOf(tableById(page, QStringLiteral("t")));
    // On the first build the height given on the tr itself reaches the row entry; the last check
    // of this test shows that this does not hold after a rebuild.
    QCOMPARE(section->rowEntry(0).heightLength, orvel::Length(30, orvel::Fixed));

    int code = 0;
    DOM::ElementImpl* row = page.document->createElement(DOM::DOMString("tr"));
    // The test holds its own reference to each new element until the element has been put into a
    // parent, and only then releases it. Releasing earlier could destroy the element while it is
    // still needed.
    row->ref();
    DOM::ElementImpl* cell = page.document->createElement(DOM::DOMString("td"));
    cell->ref();
    cell->setAttribute(DOM::DOMString("id"), DOM::DOMString("n"), code);
    row->appendChild(cell, code);
    cell->deref();
    page.byId(QStringLiteral("b"))->insertBefore(row, page.byId(QStringLiteral("r")), code);
    row->deref();
    QCOMPARE(code, 0);
    page.document->updateRendering();
    // Checked between the renderer update and the layout, the only stretch in which the marks can
    // be seen. The table is marked along with its section.
    QVERIFY(section->cellsDirty());
    QVERIFY(tableById(page, QStringLiteral("t"))->sectionsDirty());

    page.root()->layout();
    QVERIFY(!section->cellsDirty());
    // The new row comes first, as it was inserted before r, and the section renderer is still the
    // one fetched at the start.
    QCOMPARE(gridOf(section), QStringLiteral("n/a"));
    // After a rebuild only cells give rows a specified height.
    QVERIFY(section->rowEntry(1).heightLength.isAuto());
}

// Changing colspan on a laid-out cell must reach the section's grid and the table's layout state
// at once, with no renderer update asked for in between.
void TableGridTest::spanChangeMarksGridDirty()
{
    TestTableLayoutScope layout;
    RenderPage page(standards + "<table id=t><tr><td id=a><td id=b><tr><td id=c><td id=d></table>");
    page.root()->layout();
    page.settle();
    int code = 0;
    page.byId(QStringLiteral("a"))->setAttribute(DOM::DOMString("colspan"), DOM::DOMString("2"), code);
    RenderTable* table = tableById(page, QStringLiteral("t"));
    QVERIFY(firstSectionOf(table)->cellsDirty());
    QVERIFY(table->needsLayout());
    page.root()->layout();
    // a now covers the first two columns and moves b to a third, which the second row does not
    // fill.
    QCOMPARE(gridOf(firstSectionOf(table)), QStringLiteral("a + b/c d ."));
}

// Effective columns group table columns that no cell has yet needed to tell apart. This test
// follows the conversions between the two numberings while columns are added and divided directly,
// without a layout in between.
void TableGridTest::columnModel()
{
    TestTableLayoutScope layout({10, 20, 30});
    RenderPage page(standards
        + "<table id=t style='border-spacing: 2px'><tr><td id=a colspan=3><tr><td id=b><td id=c colspan=2></table>");
    page.root()->layout();
    RenderTable* table = tableById(page, QStringLiteral("t"));
    // The first row fills the table's first column and appends one of span 2 for the rest.
    QCOMPARE(table->effectiveColumnCount(), 2);
    QCOMPARE(table->spanOfColumn(0), 1);
    QCOMPARE(table->spanOfColumn(1), 2);
    QCOMPARE(table->effectiveIndexOf(0), 0);
    QCOMPARE(table->effectiveIndexOf(1), 1);
    // The spans 1 and 2 make three table columns. Column 3, just past the end, and any column
    // beyond it give the number of effective columns.
    QCOMPARE(table->effectiveIndexOf(3), 2);
    QCOMPARE(table->effectiveIndexOf(9), 2);
    QCOMPARE(table->absoluteColumnOf(2), 3);
    QCOMPARE(gridOf(firstSectionOf(table)), QStringLiteral("a +/b c"));

    // Adds one effective column that stands for four table columns, 3 + 4 = 7 in all. The existing
    // rows get an empty slot for it at once, and the width bounds are no longer valid.
    table->appendEffectiveColumn(4);
    QCOMPARE(table->effectiveColumnCount(), 3);
    QCOMPARE(table->columnEdges().size(), 4);
    QCOMPARE(gridOf(firstSectionOf(table)), QStringLiteral("a + ./b c ."));
    QVERIFY(!table->flag(orvel::RenderObject::WidthBoundsValid));
    // The sums asked for before follow every change of the columns.
    QCOMPARE(table->absoluteColumnOf(3), 7);
    QCOMPARE(table->effectiveIndexOf(7), 3);
    // Splits the span of 4 into 1 and 3. The spans are now 1, 2, 1, 3, so the columns start at 0,
    // 1, 3 and 4 and the total stays 7.
    table->divideColumn(2, 1);
    QCOMPARE(table->spanOfColumn(2), 1);
    QCOMPARE(table->spanOfColumn(3), 3);
    QCOMPARE(table->absoluteColumnOf(3), 4);
    QCOMPARE(table->absoluteColumnOf(4), 7);
    QCOMPARE(table->effectiveIndexOf(4), 3);
    // Table column 5 lies inside the last group, which starts at 4. A column inside a group gives
    // the index after that group, here 4, and not the group's own index.
    QCOMPARE(table->effectiveIndexOf(5), 4);
    // An empty slot divides into two empty ones; a cell or a marker gains a marker.
    QCOMPARE(gridOf(firstSectionOf(table)), QStringLiteral("a + . ./b c . ."));
    // Splits the span of 2 that c fills. c keeps its two table columns, which now take a slot for
    // the cell and a covered slot.
    table->divideColumn(1, 1);
    QCOMPARE(gridOf(firstSectionOf(table)), QStringLiteral("a + + . ./b c + . ."));
    QCOMPARE(table->absoluteColumnOf(2), 2);
    QCOMPARE(table->effectiveIndexOf(3), 3);
}

void TableGridTest::neighbours()
{
    TestTableLayoutScope layout;
    RenderPage page(standards
        + "<table id=t><thead><tr><td id=h1><td id=h2></thead><tbody></tbody>"
          "<tbody><tr><td id=a colspan=2><td id=b><tr><td id=c><td id=d><td id=e></tbody></table>");
    page.root()->layout();
    RenderTable* table = tableById(page, QStringLiteral("t"));
    RenderTableCell* a = cellById(page, QStringLiteral("a"));
    RenderTableCell* b = cellById(page, QStringLiteral("b"));
    RenderTableCell* d = cellById(page, QStringLiteral("d"));
    RenderTableCell* e = cellById(page, QStringLiteral("e"));
    // The empty body between the head and a's body is skipped.
    QCOMPARE(table->adjacentCellAbove(a), cellById(page, QStringLiteral("h1")));
    // The head row has two cells and b is in the third column, so there is an empty slot above it.
    QCOMPARE(table->adjacentCellAbove(b), nullptr);
    // For a spanning cell the lookup goes by its first column: both c and d lie under a, and c is
    // the answer.
    QCOMPARE(table->adjacentCellBelow(a), cellById(page, QStringLiteral("c")));
    // The slot above d is one that a covers, and a covered slot leads back to the cell that owns
    // it.
    QCOMPARE(table->adjacentCellAbove(d), a);
    QCOMPARE(table->adjacentCellBefore(b), a);
    QCOMPARE(table->adjacentCellBefore(a), nullptr);
    // The search starts after the whole span, so it finds b and not a's own second slot.
    QCOMPARE(table->adjacentCellAfter(a), b);
    QCOMPARE(table->adjacentCellAfter(e), nullptr);
    QCOMPARE(table->adjacentCellBelow(e), nullptr);
    QCOMPARE(table->adjacentCellBefore(e), d);

    // The tbody without rows is still a section with a renderer. The second argument of
    // sectionAfter() and sectionBefore() tells whether such empty sections are stepped over; past
    // the first or last section the result is null.
    RenderTableSection* empty = static_cast<RenderTableSection*>(table->headSection()->nextSibling());
    QCOMPARE(table->sectionAfter(table->headSection(), false), empty);
    QCOMPARE(table->sectionAfter(table->headSection(), true), a->section());
    QCOMPARE(table->sectionBefore(a->section(), true), table->headSection());
    QCOMPARE(table->sectionBefore(table->headSection(), false), nullptr);
    QCOMPARE(table->sectionAfter(a->section(), false), nullptr);
}

// No cell needs an id here, as the test walks the grid itself. The tables cover the places where a
// combined lookup could differ from the single ones: section borders, crossing spans, missing
// slots and sections out of order.
void TableGridTest::neighboursAtOnce_data()
{
    QTest::addColumn<QString>("markup");

    QTest::newRow("sections, an empty body and a column span")
        << "<table id=t><thead><tr><td><td></thead><tbody></tbody>"
           "<tbody><tr><td colspan=2><td><tr><td><td><td></tbody></table>";
    QTest::newRow("row and column spans cross")
        << "<table id=t><tr><td rowspan=2><td colspan=2><td><tr><td><td rowspan=3 colspan=2><tr><td><td>"
           "<tr><td colspan=4></table>";
    QTest::newRow("short rows and a span past the last column")
        << "<table id=t><tr><td><tr><td><td colspan=3><tr><td colspan=0><td></table>";
    QTest::newRow("a foot section written first") << "<table id=t><tfoot><tr><td><td colspan=2></tfoot>"
                                                     "<tbody><tr><td colspan=2><td></tbody><thead><tr><td></table>";
}

// neighboursOf() answers four questions in one call. The single lookups, checked by hand in the
// test before, serve as the reference for it.
void TableGridTest::neighboursAtOnce()
{
    QFETCH(QString, markup);
    TestTableLayoutScope layout;
    RenderPage page(standards + markup);
    page.root()->layout();
    RenderTable* table = tableById(page, QStringLiteral("t"));
    QVERIFY(table);
    int cells = 0;
    for (orvel::RenderObject* child = table->firstChild(); child; child = child->nextSibling()) {
        // Captions and columns are children of the table too, so the kind is tested before the
        // cast.
        if (!child->isTableSectionObject())
            continue;
        const auto* section = static_cast<RenderTableSection*>(child);
        for (int r = 0; r < section->rowCount(); ++r) {
            for (const orvel::TableSlot& slot : section->rowEntry(r).cellSlots) {
                // Covered slots are left out so that a cell with a column span is not taken twice
                // in one row.
                RenderTableCell* cell = slot.isCovered() ? nullptr : slot.cell();
                // A cell with a row span turns up again in later rows. It is measured only in the
                // row where it starts.
                if (!cell || cell->firstRow() != r)
                    continue;
                ++cells;
                const RenderTable::CellNeighbours found = table->neighboursOf(cell);
                QCOMPARE(found.above, table->adjacentCellAbove(cell));
                QCOMPARE(found.below, table->adjacentCellBelow(cell));
                QCOMPARE(found.before, table->adjacentCellBefore(cell));
                QCOMPARE(found.after, table->adjacentCellAfter(cell));
                // endColumn is the effective column right after the cell. A cell that starts at
                // column 0 with a span of 2 must give the effective index of table column 2.
                QCOMPARE(found.endColumn, table->effectiveIndexOf(cell->firstColumn() + cell->spannedColumns()));
            }
        }
    }
    // Without this the test would also pass if the loops found no cells at all.
    QVERIFY(cells > 3);

    // The effective columns the lookups start from, against the sums counted one by one; asked
    // twice, since the first asks work the sums out.
    for (int pass = 0; pass < 2; ++pass) {
        int effective = 0;
        int sum = 0;
        // absoluteColumnOf() of the column count is the total number of table columns. The loop
        // goes one further to ask for a column beyond the end as well.
        for (int column = 0; column <= table->absoluteColumnOf(table->effectiveColumnCount()) + 1; ++column) {
            // effective and sum carry on from one column to the next. With spans 1 and 2, column 0
            // takes no span and gives 0, column 1 gives 1, and column 2 takes the second span as
            // well and gives 2.
            while (effective < table->effectiveColumnCount() && sum < column)
                sum += table->spanOfColumn(effective++);
            QCOMPARE(table->effectiveIndexOf(column), column <= sum ? effective : table->effectiveColumnCount());
        }
    }
}

// Each test source has its own main() from this macro, so the two are built as separate programs.
QTEST_MAIN(TableGridTest)
#include "tst_table_grid.moc"
